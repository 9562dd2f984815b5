// Windows paths reach the Linux files the program means: either separator,
// any case, drive letters, and bad paths refused with a Windows error.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "pathmap.h"
#include "skrabmappe.h"
#include "tavo/cp1252.h"
#include "windows.h"

namespace {

// PathMap adds Touch to SkrabMappe's dir_ and Mkdir; every path a test creates lies under dir_, so
// each expected Linux path is dir_ plus the suffix given in the case.
class PathMap : public SkrabMappe {
 protected:
  // Creates an empty file below dir_, or leaves an existing one as it is, since there is no
  // O_TRUNC; a failed ASSERT here returns only from Touch, and the test goes on.
  void Touch(const std::string &rel) {
    int fd = open((dir_ + "/" + rel).c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0) << rel;
    close(fd);
  }
};

TEST_F(PathMap, MatchesExistingNamesWithoutRegardToCase) {
  Mkdir("data");
  Touch("data/akti.DAT");
  Mkdir("LOG");
  Touch("LOG/STDERR.LOG");
  // UTF-8 on disk, Windows-1252 in the program.
  Touch("data/\xC3\xA6\xC3\xB8\xC3\xA5.txt");
  // The linux field is relative to dir_; "." and ".." are folded before lookup, so
  // "data\\..\\data\\akti.dat" ends at /data/akti.DAT, and a trailing backslash is dropped.
  struct Case {
    const char *win;
    const char *linux;
  } cases[] = {
      {"data\\AKTI.dat", "/data/akti.DAT"},
      {"data/akti.dat", "/data/akti.DAT"},
      {"DATA\\akti.DAT", "/data/akti.DAT"},
      {"log/stderr.log", "/LOG/STDERR.LOG"},
      {"LOG\\STDERR.LOG", "/LOG/STDERR.LOG"},
      {".\\data\\.\\Akti.dat", "/data/akti.DAT"},
      {"data\\..\\data\\akti.dat", "/data/akti.DAT"},
      {"data\\ÆØÅ.TXT", "/data/\xC3\xA6\xC3\xB8\xC3\xA5.txt"},
      {"Data\\Ny.TXT", "/data/Ny.TXT"},           // new file keeps its spelling
      {"Ny\\Under\\Fil.txt", "/Ny/Under/Fil.txt"},  // missing folders too
      {"data\\", "/data"},
  };
  // ASSERT stops at the first path that fails to map, so EXPECT_EQ never compares an out left over
  // from the previous case.
  for (const Case &c : cases) {
    std::string out;
    ASSERT_TRUE(tavo::MapPath(c.win, out)) << c.win;
    EXPECT_EQ(out, dir_ + c.linux) << c.win;
  }
}

TEST_F(PathMap, DriveLettersMapThroughTheTable) {
  Mkdir("d");
  Touch("d/Fil.txt");
  // The letter is set in lowercase, yet "D:" below finds it, so drive letters match without regard
  // to case; "d:/" gives the root without its trailing slash.
  tavo::SetDrive('d', dir_ + "/d/", 2);
  std::string out;
  ASSERT_TRUE(tavo::MapPath("D:\\fil.TXT", out));
  EXPECT_EQ(out, dir_ + "/d/Fil.txt");
  ASSERT_TRUE(tavo::MapPath("d:/", out));
  EXPECT_EQ(out, dir_ + "/d");
  // C: is not set in this test, yet it maps onto the Linux root: "C:\\tmp" gives "/tmp".
  ASSERT_TRUE(tavo::MapPath("C:\\tmp", out));
  EXPECT_EQ(out, "/tmp");
  // The current directory is on C: here: "C:" and "C:name" start from it,
  // a root-relative name from C:'s root.
  ASSERT_TRUE(tavo::MapPath("C:", out));
  EXPECT_EQ(out, dir_);
  ASSERT_TRUE(tavo::MapPath("c:D\\FIL.txt", out));
  EXPECT_EQ(out, dir_ + "/d/Fil.txt");
  ASSERT_TRUE(tavo::MapPath("\\tmp", out));
  EXPECT_EQ(out, "/tmp");
  // Back from Linux to Windows, through the closest drive.
  std::string win;
  // dir_/d lies under D:, so that drive is chosen and the on-disk spelling "Fil.txt" is returned;
  // /opt/x is under no other drive and falls back to C:.
  ASSERT_TRUE(tavo::UnmapPath(dir_ + "/d/Fil.txt", win));
  EXPECT_EQ(win, "D:\\Fil.txt");
  ASSERT_TRUE(tavo::UnmapPath("/opt/x/10413.exe", win));
  EXPECT_EQ(win, "C:\\opt\\x\\10413.exe");
  ASSERT_TRUE(tavo::MapPath(win.c_str(), out));
  EXPECT_EQ(out, "/opt/x/10413.exe");
  // With C: removed, no drive covers /opt/x and UnmapPath fails; the letter is given in uppercase
  // here.
  tavo::RemoveDrive('C');
  EXPECT_FALSE(tavo::UnmapPath("/opt/x", win));
}

TEST_F(PathMap, BadPathsFailWithWindowsErrors) {
  // E: is rooted at dir_ so that climbing above a drive root can be tried: both ".." cases go past
  // E:'s root and are refused, not clamped.
  tavo::SetDrive('E', dir_, 3);
  std::string longName(300, 'a');
  // A name of exactly MAX_PATH characters is refused too, so an accepted name is shorter than
  // MAX_PATH.
  std::string exactlyMax(MAX_PATH, 'b');
  struct Case {
    std::string path;
    DWORD error;
  } cases[] = {
      {"", ERROR_PATH_NOT_FOUND},
      {"E:\\..\\etc\\passwd", ERROR_PATH_NOT_FOUND},
      {"E:\\a\\..\\..\\x", ERROR_PATH_NOT_FOUND},
      {"Q:\\fil.txt", ERROR_INVALID_DRIVE},
      {longName, ERROR_FILENAME_EXCED_RANGE},
      {exactlyMax, ERROR_FILENAME_EXCED_RANGE},
      {"data\\a*b.txt", ERROR_INVALID_NAME},
      {"1:\\x", ERROR_INVALID_NAME},
      {"\\\\server\\share\\x", ERROR_BAD_PATHNAME},
  };
  for (const Case &c : cases) {
    std::string out = "unchanged";
    // Cleared first so that a code left by an earlier call cannot satisfy the check.
    SetLastError(0);
    EXPECT_FALSE(tavo::MapPath(c.path.c_str(), out)) << c.path;
    EXPECT_EQ(GetLastError(), c.error) << c.path;
  }
  std::string out;
  EXPECT_FALSE(tavo::MapPath(nullptr, out));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
}

// An error is never reported as success either way, and success is no
// error: every errno the C library has, and every Windows error below
// 2000.
TEST(FileErrors, NoErrorBecomesSuccess) {
  EXPECT_EQ(tavo::WinErrorFromErrno(0), (DWORD)ERROR_SUCCESS);
  EXPECT_EQ(tavo::ErrnoFromWinError(ERROR_SUCCESS), 0);
  // errno values 1 to 133 and Windows codes 1 to 1999 must each map to something nonzero; strerror
  // names the errno that fails.
  for (int e = 1; e < 134; ++e) EXPECT_NE(tavo::WinErrorFromErrno(e), (DWORD)ERROR_SUCCESS) << strerror(e);
  for (DWORD w = 1; w < 2000; ++w) EXPECT_NE(tavo::ErrnoFromWinError(w), 0) << w;
  tavo::SetLastErrorFromErrno(ENOENT);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
}

TEST_F(PathMap, MissingNamesAndAttributes) {
  Mkdir("mappe");
  const struct {
    std::string linux;
    DWORD fejl;
  } mangler[] = {
      {"fil", ERROR_FILE_NOT_FOUND},
      {"/fil", ERROR_FILE_NOT_FOUND},
      {dir_ + "/fil", ERROR_FILE_NOT_FOUND},
      {dir_ + "/mappe/fil", ERROR_FILE_NOT_FOUND},
      {dir_ + "/ingen/fil", ERROR_PATH_NOT_FOUND},
  };
  // A missing last component gives ERROR_FILE_NOT_FOUND, and a missing folder on the way gives
  // ERROR_PATH_NOT_FOUND: in dir_/ingen/fil it is "ingen" that is absent.
  for (const auto &m : mangler) EXPECT_EQ(tavo::MissingError(m.linux), m.fejl) << m.linux;

  // A dot name is hidden, but not the folder's own entries "." and "..".
  const mode_t mappe = S_IFDIR | 0755, fil = S_IFREG | 0644, skrivebeskyttet = S_IFREG | 0444;
  const struct {
    mode_t mode;
    const char *navn;
    DWORD attributter;
  } tilfaelde[] = {
      {mappe, "mappe", FILE_ATTRIBUTE_DIRECTORY},
      {mappe, ".", FILE_ATTRIBUTE_DIRECTORY},
      {mappe, "..", FILE_ATTRIBUTE_DIRECTORY},
      {mappe, ".git", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN},
      {fil, "fil.dat", FILE_ATTRIBUTE_ARCHIVE},
      {fil, ".skjult", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN},
      {fil, nullptr, FILE_ATTRIBUTE_ARCHIVE},
      {skrivebeskyttet, "fil.dat", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY},
  };
  for (const auto &t : tilfaelde) {
    struct stat st {};
    // Only st_mode is set, so AttributesOf decides from the mode bits and the name: 0444 lacks the
    // owner write bit and gives READONLY, and a null name skips the dot check.
    st.st_mode = t.mode;
    EXPECT_EQ(tavo::AttributesOf(st, t.navn), t.attributter) << (t.navn ? t.navn : "(none)");
  }
  // Through the file's full name: the last component decides.
  Touch("mappe/.skjult");
  // The relative Windows name resolves from the current directory, which the drive test shows is
  // dir_.
  EXPECT_EQ(GetFileAttributes("mappe\\.skjult"), (DWORD)(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN));
  EXPECT_EQ(GetFileAttributes("mappe"), (DWORD)FILE_ATTRIBUTE_DIRECTORY);
}

TEST(Cp1252, ConvertsBothWays) {
  // Every byte survives a round trip, the 0x80-0x9F block included.
  std::string all;
  for (int c = 1; c < 256; ++c) all += (char)c;
  std::string back;
  ASSERT_TRUE(tavo::ToCp1252(tavo::ToUtf8(all), back));
  EXPECT_EQ(back, all);
  EXPECT_EQ(tavo::ToUtf8("\x80"), "\xE2\x82\xAC");  // euro sign
  EXPECT_EQ(tavo::ToUtf8("æ"), "\xC3\xA6");
  struct Bad {
    const char *utf8;
  } bad[] = {{"\xE2\x88\x9E"},   // infinity: not in Windows-1252
             {"\xC3"},           // cut short
             {"\xC0\xAF"},       // overlong '/'
             {"\xFF"},
             {"a\x80"}};
  // Each input makes ToCp1252 return false; 0xFF never occurs in UTF-8, and in "a\x80" the 0x80 is
  // a continuation byte with no lead byte.
  for (const Bad &b : bad) {
    std::string out;
    EXPECT_FALSE(tavo::ToCp1252(b.utf8, out)) << b.utf8;
  }
  EXPECT_TRUE(tavo::Cp1252EqualNoCase("æøå straße", "ÆØÅ STRAßE"));
  EXPECT_FALSE(tavo::Cp1252EqualNoCase("a", "b"));
  // 0xF7 lies among the lowercase letters, but subtracting 0x20 would give 0xD7, a different sign,
  // so it must come back unchanged.
  EXPECT_EQ(tavo::Cp1252Upper((unsigned char)'\xF7'), 0xF7);  // division sign
}

}  // namespace

namespace {

// A fixed seed gives the same 3000 paths on every run; the alphabet mixes separators, dots,
// colons, wildcards, the set drive E and the unset Q, a blank, high bytes and a control byte.
TEST_F(PathMap, ArbitraryPathsNeverCrashTheLookups) {
  Mkdir("Data");
  Touch("Data/A.dat");
  tavo::SetDrive('E', dir_ + "/Data", 2);
  const char alphabet[] = "\\/.:*?aAdDeEqQ \xE6\xC6\x81\x9F\x01";
  uint32_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  char buf[MAX_PATH];
  for (int i = 0; i < 3000; ++i) {
    std::string p;
    // Every tenth path may be up to 299 characters long, past MAX_PATH; the others are under 24.
    size_t len = next() % (i % 10 == 0 ? 300 : 24);
    // The minus one keeps the terminating NUL out of the choice, since a NUL would cut p short at
    // c_str().
    for (size_t k = 0; k < len; ++k) p += alphabet[next() % (sizeof alphabet - 1)];
    std::string out;
    if (!tavo::MapPath(p.c_str(), out)) {
      EXPECT_NE(GetLastError(), 0u) << p;
    }
    GetFileAttributes(p.c_str());
    char *part = nullptr;
    DWORD n = GetFullPathName(p.c_str(), sizeof buf, buf, &part);
    // A return of sizeof buf or more is the size the call needs, and buf then holds no valid
    // result, so only a shorter return is compared with strlen.
    if (n > 0 && n < sizeof buf) {
      EXPECT_EQ(strlen(buf), n) << p;
    }
    WIN32_FIND_DATA fd;
    HANDLE h = FindFirstFile(p.c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
      // cFileName must end with its terminator inside the array.
      EXPECT_LT(strlen(fd.cFileName), sizeof fd.cFileName);
      FindClose(h);
    }
  }
}

}  // namespace
