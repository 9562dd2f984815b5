// Wildcard searches as Windows answers them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "pathmap.h"
#include "skrabmappe.h"
#include "windows.h"

namespace {

// Each test starts from a fresh set of two subfolders and eight files of five bytes each, named in
// mixed case so that patterns are matched without regard to case while results keep the case on
// disk.
class FilesFind : public SkrabMappe {
 protected:
  void SetUp() override {
    SkrabMappe::SetUp();
    // The relative paths below depend on the base SetUp having set the current folder, so nothing
    // is made if it failed.
    if (HasFatalFailure()) return;
    for (const char *d : {"data", "sub"}) ASSERT_EQ(mkdir(d, 0755), 0);
    for (const char *f : {"Opd10400.EXE", "opd10413.exe", "README", "Tavo.ex_", "data/A.DAT",
                          "data/b.dat", "data/c.txt", "\xC3\xA6" "ble.txt"}) {
      int fd = open(f, O_CREAT | O_WRONLY, 0644);
      ASSERT_GE(fd, 0);
      // The five bytes are what EntriesCarryFlagsSizesAndTimes expects as the size.
      ASSERT_EQ(write(fd, "12345", 5), 5);
      close(fd);
    }
  }
  // Returns an empty vector both for no match and for a failed search, so tests that need the
  // error code call FindFirstFile directly.
  std::vector<std::string> Names(const char *pattern) {
    std::vector<std::string> out;
    WIN32_FIND_DATA fd;
    HANDLE h = FindFirstFile(pattern, &fd);
    if (h == INVALID_HANDLE_VALUE) return out;
    // A do-while loop, because FindFirstFile has already filled in the first entry.
    do out.push_back(fd.cFileName);
    while (FindNextFile(h, &fd));
    // A search that ran out normally leaves ERROR_NO_MORE_FILES, not some other failure.
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(h));
    return out;
  }
};

// The lists are compared as ordered vectors, so each case also fixes the order: "." and ".."
// first, then the names without regard to case, e.g. data, Opd10400.EXE, opd10413.exe, README.
// "*.*" also matches names with no dot, such as README and data.
TEST_F(FilesFind, PatternsMatchAsOnWindows) {
  using V = std::vector<std::string>;
  struct Case {
    const char *pattern;
    V names;
  } cases[] = {
      {"opd*.exe", {"Opd10400.EXE", "opd10413.exe"}},
      {"OPD?04??.*", {"Opd10400.EXE", "opd10413.exe"}},
      {"*.*", {".", "..", "data", "Opd10400.EXE", "opd10413.exe", "README", "sub", "Tavo.ex_",
               "æble.txt"}},
      {"*", {".", "..", "data", "Opd10400.EXE", "opd10413.exe", "README", "sub", "Tavo.ex_",
             "æble.txt"}},
      {"readme.*", {"README"}},
      {"data\\*.dat", {"A.DAT", "b.dat"}},
      {"DATA/*.*", {".", "..", "A.DAT", "b.dat", "c.txt"}},
      {"tavo.ex_", {"Tavo.ex_"}},
      {"ÆBLE.TXT", {"æble.txt"}},
      {"*.zip", {}},
  };
  for (const Case &c : cases) EXPECT_EQ(Names(c.pattern), c.names) << c.pattern;
}

TEST_F(FilesFind, EntriesCarryFlagsSizesAndTimes) {
  WIN32_FIND_DATA fd;
  // The pattern is given in lower case, and the entry comes back in its on-disk case, A.DAT.
  HANDLE h = FindFirstFile("data\\a.dat", &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(fd.cFileName, "A.DAT");
  EXPECT_EQ(fd.nFileSizeLow, 5u);
  EXPECT_EQ(fd.nFileSizeHigh, 0u);
  EXPECT_EQ(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  // Last write in UTC, as FILETIME: within a day of now.
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  // FILETIME counts 100 ns ticks, so 864000000000 is 86400 seconds × 10^7, which is one day.
  uint64_t t = ((uint64_t)fd.ftLastWriteTime.dwHighDateTime << 32) | fd.ftLastWriteTime.dwLowDateTime;
  uint64_t n = ((uint64_t)now.dwHighDateTime << 32) | now.dwLowDateTime;
  // The difference is taken as larger minus smaller, so that a write time slightly ahead of now
  // does not wrap around as an unsigned value.
  EXPECT_LT(n > t ? n - t : t - n, 864000000000ULL);
  FindClose(h);

  // A name with no wildcard that names a folder gives that folder's own entry, not its contents.
  h = FindFirstFile("sub", &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  FindClose(h);
}

// A missing match in an existing folder gives FILE_NOT_FOUND. A missing folder, or a file used as
// a folder, gives PATH_NOT_FOUND. A wildcard in the folder part gives INVALID_NAME.
TEST_F(FilesFind, FailuresAndTheDriveRoot) {
  WIN32_FIND_DATA fd;
  struct Case {
    const char *pattern;
    DWORD error;
  } cases[] = {
      {"*.zip", ERROR_FILE_NOT_FOUND},
      {"ingen\\*.*", ERROR_PATH_NOT_FOUND},
      {"README\\*.*", ERROR_PATH_NOT_FOUND},
      {"Q:\\*.*", ERROR_INVALID_DRIVE},
      {"d*\\*.dat", ERROR_INVALID_NAME},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(FindFirstFile(c.pattern, &fd), INVALID_HANDLE_VALUE) << c.pattern;
    EXPECT_EQ(GetLastError(), c.error) << c.pattern;
  }
  // 0x7FFFFFF0 stands for a handle value that was never handed out.
  EXPECT_FALSE(FindNextFile(0x7FFFFFF0u, &fd));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);

  // A drive's root lists no "." and "..".
  tavo::SetDrive('F', dir_ + "/data", DRIVE_REMOVABLE);
  EXPECT_EQ(Names("F:\\*.*"), (std::vector<std::string>{"A.DAT", "b.dat", "c.txt"}));
}

// Symbolic links: a search and GetFileAttributes mark them, with the
// target's kind beside the mark; changing or removing one acts on the link,
// never on its target.
TEST_F(FilesFind, SymbolicLinksAreEntriesOfTheirOwn) {
  ASSERT_EQ(mkdir("ude", 0755), 0);
  // Link targets are relative to sub. The third link points at a name that does not exist.
  ASSERT_EQ(symlink("../ude", "sub/mappelink"), 0);
  ASSERT_EQ(symlink("../README", "sub/fillink"), 0);
  ASSERT_EQ(symlink("../mangler", "sub/doed"), 0);
  ASSERT_TRUE(SetFileAttributes("README", FILE_ATTRIBUTE_READONLY));

  // Each entry carries the reparse mark. File links take ARCHIVE and the target's READONLY, the
  // folder link takes DIRECTORY, and the dangling link takes ARCHIVE alone.
  const struct {
    const char *navn;
    DWORD attributter;
  } tilfaelde[] = {
      {"doed", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_REPARSE_POINT},
      {"fillink", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_REPARSE_POINT},
      {"mappelink", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT},
  };
  WIN32_FIND_DATA fd;
  HANDLE h = FindFirstFile("sub\\*", &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  std::vector<std::pair<std::string, DWORD>> fundet;
  do fundet.emplace_back(fd.cFileName, fd.dwFileAttributes);
  while (FindNextFile(h, &fd));
  FindClose(h);
  // Indices i + 2 skip "." and "..". The three links then come in name order: doed, fillink,
  // mappelink.
  ASSERT_EQ(fundet.size(), 5u);  // ".", ".." and the three links
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(fundet[i + 2].first, tilfaelde[i].navn);
    EXPECT_EQ(fundet[i + 2].second, tilfaelde[i].attributter) << tilfaelde[i].navn;
    EXPECT_EQ(GetFileAttributes((std::string("sub\\") + tilfaelde[i].navn).c_str()), tilfaelde[i].attributter)
        << tilfaelde[i].navn;
  }
  // The folder that holds the links is not marked itself.
  EXPECT_EQ(GetFileAttributes("sub") & FILE_ATTRIBUTE_REPARSE_POINT, 0u);

  // Clearing read-only through the link leaves the target read-only.
  EXPECT_TRUE(SetFileAttributes("sub\\fillink", FILE_ATTRIBUTE_NORMAL));
  EXPECT_NE(GetFileAttributes("README") & FILE_ATTRIBUTE_READONLY, 0u);
  // A folder link goes with RemoveDirectory, its target stays.
  EXPECT_TRUE(RemoveDirectory("sub\\mappelink"));
  EXPECT_EQ(GetFileAttributes("ude"), (DWORD)FILE_ATTRIBUTE_DIRECTORY);
  // RemoveDirectory refuses a link to a file with ERROR_DIRECTORY; DeleteFile removes it instead.
  EXPECT_FALSE(RemoveDirectory("sub\\fillink"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_DIRECTORY);
  EXPECT_TRUE(DeleteFile("sub\\fillink"));
  EXPECT_TRUE(DeleteFile("sub\\doed"));
  // README still exists with its ARCHIVE flag, so deleting the link did not touch its target.
  EXPECT_EQ(GetFileAttributes("README") & FILE_ATTRIBUTE_ARCHIVE, (DWORD)FILE_ATTRIBUTE_ARCHIVE);
  SetFileAttributes("README", FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
