// Files through the Windows calls and the C run-time: what lands on disk,
// the exclusive START.LOG lock, and the errors Windows code tests for.
#include <gtest/gtest.h>

#include "../../barn.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "pathmap.h"
#include "skrabmappe.h"
#include "tavo/test_file.h"
#include "windows.h"

namespace {

// The base class provides Put, Get, Mkdir, Exists and dir_. The tests pass slash paths to these
// helpers and Windows-style names to the calls under test.
class FilesTest : public SkrabMappe {};

TEST_F(FilesTest, FopenFindsExistingNamesAndCreatesNewOnesAsGiven) {
  Mkdir("data");
  Put("data/akti.DAT", "record");
  // The stored name akti.DAT is found through a backslash and a different case.
  FILE *f = fopen("data\\AKTI.dat", "r+b");
  ASSERT_NE(f, nullptr);
  char buf[16] = {};
  ASSERT_EQ(fread(buf, 1, 6, f), 6u);
  EXPECT_STREQ(buf, "record");
  fclose(f);

  // The folder part resolves to the existing "data", while the new file keeps the case it was
  // given, Ny.TXT.
  f = fopen("Data\\Ny.TXT", "wb");
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_TRUE(Exists("data/Ny.TXT"));

  errno = 0;
  EXPECT_EQ(fopen("data\\mangler.dat", "r+b"), nullptr);
  EXPECT_EQ(errno, ENOENT);
  errno = 0;
  EXPECT_EQ(fopen("data", "rb"), nullptr);  // a folder is no stream
  // A folder is refused with EACCES rather than ENOENT.
  EXPECT_EQ(errno, EACCES);
}

TEST_F(FilesTest, TextModeKeepsCrLfOnDiskAndBinaryIsUntouched) {
  FILE *f = fopen("t.txt", "w");
  ASSERT_NE(f, nullptr);
  fprintf(f, "linje 1\nlinje %d\n", 2);
  // The count is 18 because "linje 1\n" takes 9 bytes once CR is added, and "linje 2\n" takes 9
  // more.
  EXPECT_EQ(ftell(f), 18);  // file offsets, CR counted
  fputs("sidste\n", f);
  fclose(f);
  EXPECT_EQ(Get("t.txt"), "linje 1\r\nlinje 2\r\nsidste\r\n");

  f = fopen("t.txt", "a");
  ASSERT_NE(f, nullptr);
  // The length is 9 + 9 + 8 ("sidste\r\n") = 26 bytes.
  EXPECT_EQ(_filelength(_fileno(f)), 26);
  fputc('\n', f);
  fflush(f);  // on disk at once, for a log that a crash may cut short
  // The single '\n' became two bytes (26 to 28), and fflush makes them visible before fclose.
  EXPECT_EQ(Get("t.txt").size(), 28u);
  fclose(f);
  EXPECT_EQ(Get("t.txt"), "linje 1\r\nlinje 2\r\nsidste\r\n\r\n");

  f = fopen("b.bin", "wb");
  ASSERT_NE(f, nullptr);
  fputs("a\nb\r\n", f);
  fclose(f);
  EXPECT_EQ(Get("b.bin"), "a\nb\r\n");

  // In binary mode reading, each CR is handed back as it stands.
  f = fopen("b.bin", "rb");
  ASSERT_NE(f, nullptr);
  char line[32];
  ASSERT_NE(fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "a\n");
  ASSERT_NE(fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "b\r\n");
  fclose(f);
}

TEST_F(FilesTest, TextModeReadsCrLfAsNewlineWithFileOffsets) {
  // A lone CR stays; Ctrl+Z ends the text as for the Windows run-time.
  Put("r.txt", "ab\r\ncd\rx\r\n\r\nslut\x1A" "efter");
  // The content is split after \x1A so that the e of "efter" is not read into the hex escape. The
  // name is opened in upper case and found case-insensitively.
  FILE *f = fopen("R.TXT", "r");
  ASSERT_NE(f, nullptr);
  char line[32];
  ASSERT_NE(fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "ab\n");
  EXPECT_EQ(ftell(f), 4);  // a file offset, CR counted
  ASSERT_NE(fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "cd\rx\n");
  EXPECT_EQ(fgetc(f), '\n');
  // mark is 12: "ab\r\n" (4) + "cd\rx\r\n" (6) + "\r\n" (2).
  long mark = ftell(f);
  ASSERT_NE(fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "slut");
  EXPECT_EQ(fgetc(f), EOF);
  ASSERT_EQ(fseek(f, mark, SEEK_SET), 0);
  EXPECT_EQ(fgetc(f), 's');
  ASSERT_EQ(fseek(f, 0, SEEK_END), 0);
  // SEEK_END counts the bytes after Ctrl+Z too: 12 + "slut" (4) + \x1A (1) + "efter" (5) = 22.
  EXPECT_EQ(ftell(f), 22);
  fclose(f);

  // "a+" reads from the start and appends at the end.
  f = fopen("r.txt", "a+");
  ASSERT_NE(f, nullptr);
  rewind(f);
  EXPECT_EQ(fgetc(f), 'a');
  fseek(f, 0, SEEK_END);
  fputs("ny\n", f);
  fclose(f);
  // The append lands after "efter", past the Ctrl+Z, at byte 22.
  EXPECT_EQ(Get("r.txt").substr(22), "ny\r\n");
}

TEST_F(FilesTest, ExclusiveOpenHoldsTheFileUntilClosed) {
  HANDLE h = CreateFile("START.LOG", GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, NULL);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // With OPEN_ALWAYS, ERROR_SUCCESS means the file was created; ERROR_ALREADY_EXISTS (checked
  // below) means it was opened.
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);  // newly made

  // Same process, another case of the name.
  HANDLE h2 = CreateFile("start.log", GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, NULL);
  EXPECT_EQ(h2, INVALID_HANDLE_VALUE);
  // A name in another case is the same file, so the share mode of 0 refuses it.
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
  errno = 0;
  EXPECT_EQ(fopen("START.LOG", "w"), nullptr);
  EXPECT_EQ(errno, EACCES);

  // Another process.
  const barn::Udfald u = barn::Koer([](int) {
    HANDLE c = CreateFile("START.LOG", GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, NULL);
    // The child returns 0 only when it is refused with a sharing violation; the parent reads that
    // result through u.kode.
    return c == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION ? 0 : 1;
  });
  EXPECT_EQ(u.kode, 0) << u.fejl;

  // Rewrite: seek 0, write, cut at the position.
  DWORD put = 0;
  // The 19 bytes are "gammel lang linje" (17) plus CRLF.
  ASSERT_TRUE(WriteFile(h, "gammel lang linje\r\n", 19, &put, NULL));
  EXPECT_EQ(put, 19u);
  EXPECT_EQ(SetFilePointer(h, 0, NULL, FILE_BEGIN), 0u);
  ASSERT_TRUE(WriteFile(h, "ny\r\n", 4, &put, NULL));
  // Without this call, bytes 4 to 18 of the old line would remain after "ny\r\n".
  ASSERT_TRUE(SetEndOfFile(h));
  EXPECT_EQ(GetFileSize(h, NULL), 4u);
  EXPECT_EQ(SetFilePointer(h, 0, NULL, FILE_BEGIN), 0u);
  char buf[8] = {};
  DWORD got = 0;
  ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &got, NULL));
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(std::string(buf, got), "ny\r\n");
  // Reading at end of file succeeds with zero bytes; it does not fail.
  ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &got, NULL));  // end of file
  EXPECT_EQ(got, 0u);
  ASSERT_TRUE(CloseHandle(h));

  // Once the exclusive handle is closed, the name opens again.
  h2 = CreateFile("start.log", GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_ALWAYS,
                  FILE_ATTRIBUTE_NORMAL, NULL);
  ASSERT_NE(h2, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
  CloseHandle(h2);
  EXPECT_EQ(Get("START.LOG"), "ny\r\n");
}

TEST_F(FilesTest, CreateFileDispositionsAndErrors) {
  Put("fil.dat", "12345");
  struct Case {
    const char *name;
    DWORD disposition;
    bool ok;
    DWORD error;
    // Cases run in order on the same fil.dat. The TRUNCATE_EXISTING case empties it, so the later
    // case with disposition 99 expects "" only to show that nothing was written.
    const char *after;  // content afterwards, or null
  } cases[] = {
      {"fil.dat", CREATE_NEW, false, ERROR_FILE_EXISTS, "12345"},
      {"FIL.DAT", OPEN_EXISTING, true, ERROR_SUCCESS, "12345"},
      {"fil.dat", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "12345"},
      {"fil.dat", TRUNCATE_EXISTING, true, ERROR_SUCCESS, ""},
      {"mangler.dat", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
      {"mangler.dat", TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
      {"ingen\\mappe.dat", CREATE_ALWAYS, false, ERROR_PATH_NOT_FOUND, nullptr},
      {"Q:\\x.dat", OPEN_ALWAYS, false, ERROR_INVALID_DRIVE, nullptr},
      {"fil.dat", 99, false, ERROR_INVALID_PARAMETER, ""},
      {"ny.dat", CREATE_NEW, true, ERROR_SUCCESS, ""},
  };
  for (const Case &c : cases) {
    // 12345 is planted so that a call which leaves the last error untouched shows up, instead of
    // passing as ERROR_SUCCESS.
    SetLastError(12345);
    HANDLE h = CreateFile(c.name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, NULL,
                          c.disposition, FILE_ATTRIBUTE_NORMAL, NULL);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.ok) << c.name << " " << c.disposition;
    EXPECT_EQ(GetLastError(), c.error) << c.name << " " << c.disposition;
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    if (c.after) {
      std::string linux;
      // The content is read through the path tavo::MapPath gives for the name, without using the
      // calls under test.
      ASSERT_TRUE(tavo::MapPath(c.name, linux));
      std::ifstream in(linux, std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      EXPECT_EQ(ss.str(), c.after) << c.name << " " << c.disposition;
    }
  }
  // A folder, and a read-only file for writing, are refused.
  Mkdir("mappe");
  // A folder is refused with ERROR_ACCESS_DENIED even for read access.
  EXPECT_EQ(CreateFile("mappe", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
  ASSERT_TRUE(SetFileAttributes("fil.dat", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(CreateFile("fil.dat", GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
  // Handles that are no files.
  DWORD got;
  char b;
  EXPECT_FALSE(ReadFile(0x7FFFFFF0u, &b, 1, &got, NULL));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
  // INVALID_SET_FILE_POINTER is the failure value of SetFilePointer.
  EXPECT_EQ(SetFilePointer(0x7FFFFFF0u, 0, NULL, FILE_BEGIN), INVALID_SET_FILE_POINTER);
}

TEST_F(FilesTest, SeeksAndSizesBeyond32Bits) {
  HANDLE h = CreateFile("stor.dat", GENERIC_READ | GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  LONG high = 1;
  // high = 1 with low = 16 asks for 2^32 + 16. The call returns the low half and leaves high at 1.
  EXPECT_EQ(SetFilePointer(h, 16, &high, FILE_BEGIN), 16u);
  EXPECT_EQ(high, 1);
  ASSERT_TRUE(SetEndOfFile(h));  // sparse on Linux
  DWORD sizeHigh = 0;
  // GetFileSize returns the low 32 bits and puts the high half in sizeHigh.
  EXPECT_EQ(GetFileSize(h, &sizeHigh), 16u);
  EXPECT_EQ(sizeHigh, 1u);
  EXPECT_EQ(SetFilePointer(h, -20, NULL, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_NEGATIVE_SEEK);
  // 2^32 + 16 - 6 = 2^32 + 10 cannot be returned with no high part, so the call fails.
  EXPECT_EQ(SetFilePointer(h, -6, NULL, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);  // 4 GB + 10 does not fit
  LARGE_INTEGER far, pos;
  far.QuadPart = INT64_MAX;
  // INT64_MAX added to a size of 2^32 + 16 would overflow, so the move is refused.
  EXPECT_FALSE(SetFilePointerEx(h, far, &pos, FILE_END));  // no overflow past the end
  far.QuadPart = 100;
  ASSERT_TRUE(SetFilePointerEx(h, far, &pos, FILE_BEGIN));
  EXPECT_EQ(pos.QuadPart, 100);
  CloseHandle(h);
}

TEST_F(FilesTest, NamesInFolders) {
  Put("a.txt", "A");
  Put("b.txt", "B");
  Mkdir("mappe");

  // "MAPPE" matches the existing "mappe" despite the different case.
  EXPECT_FALSE(CreateDirectory("MAPPE", NULL));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
  EXPECT_FALSE(CreateDirectory("ingen\\under", NULL));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
  EXPECT_TRUE(CreateDirectory("mappe\\Under", NULL));

  // Moves: no replacing without the flag; the flag replaces.
  EXPECT_FALSE(MoveFileEx("a.txt", "B.TXT", 0));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
  EXPECT_TRUE(MoveFileEx("a.txt", "B.TXT", MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED));
  // The replaced entry keeps its on-disk spelling b.txt, which is why Get finds it under that
  // name.
  EXPECT_EQ(Get("b.txt"), "A");
  EXPECT_FALSE(Exists("a.txt"));
  // A change of case only renames in place.
  EXPECT_TRUE(MoveFile("b.txt", "B.txt"));
  EXPECT_TRUE(Exists("B.txt"));
  EXPECT_FALSE(Exists("b.txt"));

  // rename onto an existing name fails as on Windows; remove of a missing
  // file fails harmlessly.
  Put("c.txt", "C");
  errno = 0;
  // "b.TXT" matches the existing B.txt, and tavo_rename refuses to replace it.
  EXPECT_EQ(tavo_rename("c.txt", "b.TXT"), -1);
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(tavo_rename("c.txt", "mappe\\d.txt"), 0);
  EXPECT_EQ(Get("mappe/d.txt"), "C");
  EXPECT_FALSE(DeleteFile("findes.ikke"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
  errno = 0;
  EXPECT_EQ(tavo_remove("findes.ikke"), -1);
  EXPECT_EQ(errno, ENOENT);

  // Copy keeps the bytes; bFailIfExists guards the target; never onto itself.
  EXPECT_TRUE(CopyFile("mappe\\D.TXT", "kopi.txt", TRUE));
  EXPECT_EQ(Get("kopi.txt"), "C");
  // bFailIfExists set to TRUE refuses an existing target with ERROR_FILE_EXISTS; FALSE overwrites
  // it.
  EXPECT_FALSE(CopyFile("B.txt", "kopi.txt", TRUE));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_EXISTS);
  EXPECT_TRUE(CopyFile("B.txt", "kopi.txt", FALSE));
  EXPECT_EQ(Get("kopi.txt"), "A");
  // KOPI.TXT is the same file as kopi.txt, so the copy fails and the bytes stay.
  EXPECT_FALSE(CopyFile("kopi.txt", "KOPI.TXT", FALSE));
  EXPECT_EQ(Get("kopi.txt"), "A");

  // Attributes and the read-only flag.
  EXPECT_EQ(GetFileAttributes("MAPPE") & FILE_ATTRIBUTE_DIRECTORY, (DWORD)FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributes("kopi.txt") & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY), 0u);
  // A missing file gives FILE_NOT_FOUND and a missing folder on the way gives PATH_NOT_FOUND.
  EXPECT_EQ(GetFileAttributes("ingen.txt"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(GetFileAttributes("ingen\\x.txt"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
  ASSERT_TRUE(SetFileAttributes("kopi.txt", FILE_ATTRIBUTE_READONLY));
  EXPECT_TRUE(GetFileAttributes("kopi.txt") & FILE_ATTRIBUTE_READONLY);
  // The _access modes are 0 for existence, 2 for write, 4 for read and 6 for both. READONLY makes
  // only the write check fail.
  EXPECT_EQ(_access("kopi.txt", 0), 0);
  EXPECT_EQ(_access("kopi.txt", 2), -1);
  EXPECT_EQ(_access("kopi.txt", 4), 0);
  EXPECT_EQ(_access("ingen.txt", 0), -1);
  EXPECT_FALSE(DeleteFile("kopi.txt"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
  ASSERT_TRUE(SetFileAttributes("kopi.txt", FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(_access("kopi.txt", 6), 0);
  EXPECT_TRUE(DeleteFile("KOPI.txt"));

  // Folders.
  EXPECT_FALSE(RemoveDirectory("mappe"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_DIR_NOT_EMPTY);
  EXPECT_FALSE(RemoveDirectory("B.txt"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_DIRECTORY);
  // The folder was made as "mappe\\Under" and is found here in other cases.
  EXPECT_TRUE(RemoveDirectory("Mappe\\UNDER"));
  EXPECT_EQ(_mkdir("mappe"), -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(_mkdir("ny"), 0);
  EXPECT_EQ(_rmdir("NY"), 0);

  struct _stat st;
  ASSERT_EQ(_stat("mappe\\d.TXT", &st), 0);
  EXPECT_EQ(st.st_size, 1);
  EXPECT_EQ(st.st_mode & _S_IFMT, _S_IFREG);
  EXPECT_GT(st.st_mtime, 0);
  EXPECT_EQ(_stat("ingen", &st), -1);
}

TEST_F(FilesTest, CurrentFolderFullNamesAndTempPath) {
  Mkdir("prog");
  Put("prog/10413.exe", "x");
  ASSERT_TRUE(SetCurrentDirectory("PROG"));
  char buf[MAX_PATH];
  // dir_ is written under C: with backslashes; a dir_ of /tmp/s gives C:\tmp\s\prog.
  std::string cwdWin = "C:" + dir_ + "\\prog";
  for (char &c : cwdWin)
    if (c == '/') c = '\\';
  // On success the call returns the length without the terminating zero.
  EXPECT_EQ(GetCurrentDirectory(sizeof buf, buf), cwdWin.size());
  EXPECT_EQ(std::string(buf), cwdWin);
  EXPECT_EQ(GetCurrentDirectory(5, buf), cwdWin.size() + 1);  // too small: size needed
  char *got = _getcwd(buf, sizeof buf);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(std::string(got), cwdWin);

  // ".." above the root stays at the root. A leading backslash takes the current drive C:. A
  // trailing separator leaves no file part. "." is dropped, and drive D: is kept.
  struct Case {
    const char *name;
    std::string full;
    const char *filePart;
  } cases[] = {
      {"ini\\tavo.ini", cwdWin + "\\ini\\tavo.ini", "tavo.ini"},
      {"..\\data/x.dat", "C:" + std::string(dir_) + "\\data\\x.dat", "x.dat"},
      {"C:\\a\\..\\..\\b", "C:\\b", "b"},
      {"\\tmp\\", "C:\\tmp\\", nullptr},
      {"D:\\x\\.\\y", "D:\\x\\y", "y"},
  };
  for (Case &c : cases) {
    // The expected names built from dir_ contain slashes, which become backslashes before
    // comparing.
    for (char &ch : c.full)
      if (ch == '/') ch = '\\';
    char *part = nullptr;
    DWORD n = GetFullPathName(c.name, sizeof buf, buf, &part);
    EXPECT_EQ(n, c.full.size()) << c.name;
    EXPECT_EQ(std::string(buf), c.full) << c.name;
    if (c.filePart) {
      ASSERT_NE(part, nullptr) << c.name;
      EXPECT_STREQ(part, c.filePart) << c.name;
    } else {
      EXPECT_EQ(part, nullptr) << c.name;
    }
  }
  // The relative name finds the file through the current folder.
  EXPECT_NE(GetFileAttributes("10413.EXE"), INVALID_FILE_ATTRIBUTES);
  // Naming a file as the current folder fails with ERROR_DIRECTORY.
  EXPECT_FALSE(SetCurrentDirectory("10413.exe"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_DIRECTORY);
  EXPECT_EQ(_chdir("findes-ikke"), -1);

  // TMPDIR is saved and restored because setenv changes it for the whole test process.
  const char *old = getenv("TMPDIR");
  std::string saved = old ? old : "";
  setenv("TMPDIR", dir_.c_str(), 1);
  DWORD n = GetTempPath(sizeof buf, buf);
  std::string tmpWin = "C:" + dir_ + "\\";
  for (char &c : tmpWin)
    if (c == '/') c = '\\';
  EXPECT_EQ(n, tmpWin.size());
  EXPECT_EQ(std::string(buf), tmpWin);
  // A TMPDIR that names no folder falls back to C:\tmp\.
  setenv("TMPDIR", "/findes/ikke", 1);
  GetTempPath(sizeof buf, buf);
  EXPECT_STREQ(buf, "C:\\tmp\\");
  if (old)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");

  ASSERT_GT(GetWindowsDirectory(buf, sizeof buf), 0u);
  EXPECT_EQ(GetFileAttributes(buf) & FILE_ATTRIBUTE_DIRECTORY, (DWORD)FILE_ATTRIBUTE_DIRECTORY);

  char *part = nullptr;
  // ".exe" is added to "10413", and the file is found in the current folder; part points at the
  // name inside buf.
  n = SearchPath(NULL, "10413", ".exe", sizeof buf, buf, &part);
  EXPECT_EQ(std::string(buf), cwdWin + "\\10413.exe");
  ASSERT_NE(part, nullptr);
  EXPECT_STREQ(part, "10413.exe");
  EXPECT_GT(SearchPath(NULL, "kernel32.dll", NULL, sizeof buf, buf, NULL), 0u);
  EXPECT_GT(SearchPath(NULL, "mscoree.dll", NULL, sizeof buf, buf, NULL), 0u);
  // A name that cannot be found returns 0 and sets ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(SearchPath(NULL, "findes-ikke.dll", NULL, sizeof buf, buf, NULL), 0u);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
}

}  // namespace

namespace {

// A buffer exactly as long as the name has no room for its zero: each call
// answers the size it needs and writes nothing; one byte more takes the
// name.
TEST_F(FilesTest, NamesIntoABufferAtItsEdge) {
  Mkdir("prog");
  Put("prog/10413.exe", "x");
  ASSERT_TRUE(SetCurrentDirectory("prog"));
  const char *old = getenv("TMPDIR");
  const std::string saved = old ? old : "";
  setenv("TMPDIR", dir_.c_str(), 1);
  const struct {
    const char *navn;
    // The five calls share one shape so that each is driven the same way. The GetWindowsDirectory
    // lambda swaps its arguments and casts the result to match.
    DWORD (*kald)(DWORD n, char *buf, char **del);
    const char *del;  // the file part a call with room points at
  } tilfaelde[] = {
      {"GetCurrentDirectory", [](DWORD n, char *b, char **) { return GetCurrentDirectory(n, b); }, nullptr},
      {"GetTempPath", [](DWORD n, char *b, char **) { return GetTempPath(n, b); }, nullptr},
      {"GetFullPathName", [](DWORD n, char *b, char **d) { return GetFullPathName("ini\\tavo.ini", n, b, d); },
       "tavo.ini"},
      {"GetWindowsDirectory", [](DWORD n, char *b, char **) { return (DWORD)GetWindowsDirectory(b, n); }, nullptr},
      {"SearchPath", [](DWORD n, char *b, char **d) { return SearchPath(NULL, "10413.exe", NULL, n, b, d); },
       "10413.exe"},
  };
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    char stor[MAX_PATH];
    // A call with ample room gives the length len, used as the edge.
    const DWORD len = t.kald(sizeof stor, stor, nullptr);
    ASSERT_GT(len, 0u);
    ASSERT_EQ(strlen(stor), len);
    char buf[MAX_PATH];
    // '#' marks every byte, so any write into the too-small buffer shows.
    memset(buf, '#', sizeof buf);
    // del starts as non-null, so calls with a file part must be seen to set it to nullptr.
    char *del = buf;
    EXPECT_EQ(t.kald(len, buf, &del), len + 1);
    EXPECT_EQ(std::string(buf, sizeof buf), std::string(sizeof buf, '#'));
    if (t.del) {
      EXPECT_EQ(del, nullptr);
    }
    EXPECT_EQ(t.kald(len + 1, buf, &del), len);
    EXPECT_STREQ(buf, stor);
    // buf[len + 1] still holds '#', so nothing was written past the zero.
    EXPECT_EQ(buf[len + 1], '#');
    if (t.del) {
      EXPECT_STREQ(del, t.del);
    }
  }
  if (old)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");

  // A full name takes at most MAX_PATH - 1 characters.
  char buf[MAX_PATH + 8];
  // "C:\\" (3) plus MAX_PATH - 4 letters gives MAX_PATH - 1, i.e. 259 when MAX_PATH is 260; the
  // next case is one letter over.
  const std::string stoerst = "C:\\" + std::string(MAX_PATH - 4, 'a');
  EXPECT_EQ(GetFullPathName(stoerst.c_str(), sizeof buf, buf, nullptr), (DWORD)MAX_PATH - 1);
  SetLastError(0);
  EXPECT_EQ(GetFullPathName((stoerst + "a").c_str(), sizeof buf, buf, nullptr), 0u);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILENAME_EXCED_RANGE);
}

TEST_F(FilesTest, EveryFopenModeTheProgramsUse) {
  struct Case {
    const char *mode;
    bool createsMissing;
    // For "r+b", "ny\n" overwrites "old" and leaves the original "\r\n", giving "ny\n\r\n".
    std::string afterWriteOnExisting;  // "old\r\n", then "ny\n" written; "" reads only
    bool reads;
  } cases[] = {
      {"r+b", false, "ny\n\r\n", true},
      {"wb", true, "ny\n", false},
      {"rb", false, "", true},
      {"w", true, "ny\r\n", false},
      {"a", true, "old\r\nny\r\n", false},
      {"a+", true, "old\r\nny\r\n", true},
      {"ab", true, "old\r\nny\n", false},
      {"r", false, "", true},
      {"w+b", true, "ny\n", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mode);
    // ENOENT from _unlink is fine, so each mode first meets a missing name.
    EXPECT_TRUE(_unlink("m.dat") == 0 || errno == ENOENT);
    FILE *f = fopen("m.dat", c.mode);
    EXPECT_EQ(f != nullptr, c.createsMissing);
    if (f) fclose(f);

    Put("m.dat", "old\r\n");
    // The file is opened in upper case to show that an existing name is found whatever the mode.
    f = fopen("M.DAT", c.mode);
    ASSERT_NE(f, nullptr);
    // The "w" modes have already truncated, so only modes that keep content are read. Text mode
    // turns CRLF into "\n".
    if (c.reads && c.mode[0] != 'w') {
      char buf[8] = {};
      ASSERT_NE(fgets(buf, sizeof buf, f), nullptr);
      EXPECT_STREQ(buf, strchr(c.mode, 'b') ? "old\r\n" : "old\n");
      // rewind puts the write for "r+b" at offset 0, and gives an update stream the positioning
      // call that C requires between a read and a write.
      rewind(f);
    }
    if (!c.afterWriteOnExisting.empty()) {
      EXPECT_GE(fputs("ny\n", f), 0);
    }
    fclose(f);
    // The read-only modes leave "old\r\n" as it was.
    EXPECT_EQ(Get("m.dat"), c.afterWriteOnExisting.empty() ? "old\r\n" : c.afterWriteOnExisting);
  }
}

}  // namespace

namespace {

TEST_F(FilesTest, ExclusiveCreateTakesOnlyANewName) {
  FILE *f = fopen("ny.lck", "wx");
  ASSERT_NE(f, nullptr);
  EXPECT_GE(fputs("a\n", f), 0);
  fclose(f);
  // "wx" is still text mode, so the newline is stored as CRLF.
  EXPECT_EQ(Get("ny.lck"), "a\r\n");
  errno = 0;
  // The name in another case is taken, so the exclusive create fails with EEXIST and the content
  // stays.
  EXPECT_EQ(fopen("NY.LCK", "wx"), nullptr);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(Get("ny.lck"), "a\r\n");
  EXPECT_EQ(fopen("x.lck", "ax"), nullptr);  // only with "w"
}

TEST_F(FilesTest, MovesAcrossFileSystemsOnlyWhenCopyingIsAllowed) {
  struct stat a, b;
  // The cross-device case exists only when /dev/shm is on a different st_dev from the scratch
  // folder.
  if (stat("/dev/shm", &a) != 0 || stat(dir_.c_str(), &b) != 0 || a.st_dev == b.st_dev)
    GTEST_SKIP() << "needs /dev/shm on another file system";
  char tmpl[] = "/dev/shm/tavo_move_XXXXXX";
  int fd = mkstemp(tmpl);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "data", 4), 4);
  close(fd);
  // "C:" before the Linux path names the temporary file as a Windows name.
  std::string src = std::string("C:") + tmpl;
  EXPECT_FALSE(MoveFileEx(src.c_str(), "flyttet.dat", 0));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_NOT_SAME_DEVICE);
  Put("flyttet.dat", "gammel");
  EXPECT_TRUE(MoveFileEx(src.c_str(), "FLYTTET.DAT", MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED));
  EXPECT_EQ(Get("flyttet.dat"), "data");
  // With copying allowed the source is removed after the copy; the unlink below only tidies up if
  // it is still there.
  EXPECT_NE(access(tmpl, F_OK), 0);
  unlink(tmpl);
}

// A second name of a file: one file under both names (a change through one
// is seen through the other, a rename over one leaves the other), never of
// a folder or of a link, never over a name that is taken, and refused as
// Windows refuses it across volumes; the test hooks count it as an open
// that makes a name.
TEST_F(FilesTest, ASecondNameIsTheSameFileUntilOneIsReplaced) {
  Mkdir("data");
  Put("data/a.dat", "en");
  // The new name comes first and the existing file second; equal st_ino below means one file under
  // two names.
  ASSERT_TRUE(CreateHardLinkA("DATA\\b.dat", "data\\A.DAT", nullptr));
  struct stat a{}, b{};
  ASSERT_EQ(stat((dir_ + "/data/a.dat").c_str(), &a), 0);
  ASSERT_EQ(stat((dir_ + "/data/b.dat").c_str(), &b), 0);
  EXPECT_EQ(a.st_ino, b.st_ino);
  Put("data/ny.dat", "to");
  ASSERT_TRUE(MoveFileEx("data\\ny.dat", "data\\a.dat", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(Get("data/a.dat"), "to");
  // Replacing the name a.dat leaves b.dat holding the first file's bytes.
  EXPECT_EQ(Get("data/b.dat"), "en");
  // One name of the file moved over another replaces it, as a move over any
  // file does: the moved name goes (a rename would leave both here).
  ASSERT_TRUE(CreateHardLinkA("data\\l.dat", "data\\b.dat", nullptr));
  SetLastError(0);
  EXPECT_FALSE(MoveFileEx("data\\l.dat", "data\\b.dat", 0));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
  EXPECT_TRUE(Exists("data/l.dat"));
  // Read-only, it is not replaced, as no read-only file is.
  ASSERT_TRUE(SetFileAttributesA("data\\b.dat", FILE_ATTRIBUTE_READONLY));
  SetLastError(0);
  EXPECT_FALSE(MoveFileEx("data\\l.dat", "data\\b.dat", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
  EXPECT_TRUE(Exists("data/l.dat"));
  ASSERT_TRUE(SetFileAttributesA("data\\b.dat", FILE_ATTRIBUTE_NORMAL));
  ASSERT_TRUE(MoveFileEx("data\\l.dat", "data\\B.DAT", MOVEFILE_REPLACE_EXISTING));
  EXPECT_FALSE(Exists("data/l.dat"));
  EXPECT_EQ(Get("data/b.dat"), "en");
  ASSERT_EQ(stat((dir_ + "/data/b.dat").c_str(), &b), 0);
  // One link remains: a.dat was replaced at 895 and l.dat went with the move.
  EXPECT_EQ(b.st_nlink, 1u);
  // The same name in another folder is another entry, though one file.
  Mkdir("andet");
  ASSERT_TRUE(CreateHardLinkA("andet\\B.DAT", "data\\b.dat", nullptr));
  ASSERT_TRUE(MoveFileEx("andet\\B.DAT", "data\\b.dat", MOVEFILE_REPLACE_EXISTING));
  EXPECT_FALSE(Exists("andet/B.DAT"));
  EXPECT_EQ(Get("data/b.dat"), "en");

  // Each refusal sets a distinct error: a name that is taken, a missing source, and a folder as
  // source.
  const struct {
    const char *hvad, *ny, *fra;
    DWORD fejl;
  } afvist[] = {
      {"a name that is taken", "data\\a.dat", "data\\b.dat", ERROR_ALREADY_EXISTS},
      {"a missing file", "data\\c.dat", "data\\mangler.dat", ERROR_FILE_NOT_FOUND},
      {"a folder", "data\\d", "data", ERROR_ACCESS_DENIED},
  };
  for (const auto &t : afvist) {
    SetLastError(0);
    EXPECT_FALSE(CreateHardLinkA(t.ny, t.fra, nullptr)) << t.hvad;
    EXPECT_EQ(GetLastError(), t.fejl) << t.hvad;
  }
  // The refused link over a.dat left its content unchanged.
  EXPECT_EQ(Get("data/a.dat"), "to");
  ASSERT_EQ(symlink((dir_ + "/data/a.dat").c_str(), (dir_ + "/data/s.dat").c_str()), 0);
  // s.dat is made with symlink directly; a second name for a link is refused and leaves no entry
  // behind.
  EXPECT_FALSE(CreateHardLinkA("data\\e.dat", "data\\s.dat", nullptr));
  EXPECT_FALSE(Exists("data/e.dat"));

  tavo::test::FileFault f;
  f.kinds = tavo::test::kFileOpenForWrite;
  f.nth = 1;
  f.error = ERROR_DISK_FULL;
  // The fault makes the first open for write fail with ERROR_DISK_FULL.
  tavo::test::SetFileFault(f);
  EXPECT_FALSE(CreateHardLinkA("data\\f.dat", "data\\a.dat", nullptr));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_DISK_FULL);
  // FileFaultHappened shows that the hook fired, not that the call failed for some other reason;
  // the fault is cleared before Exists runs.
  EXPECT_TRUE(tavo::test::FileFaultHappened());
  tavo::test::ClearFileFault();
  EXPECT_FALSE(Exists("data/f.dat"));

  struct stat shm{}, her{};
  if (stat("/dev/shm", &shm) == 0 && stat(dir_.c_str(), &her) == 0 && shm.st_dev != her.st_dev) {
    Put("data/g.dat", "x");
    // The name includes the pid and is written as a C: name for a path on the other file system.
    const std::string ude = std::string("C:/dev/shm/tavo_link_") + std::to_string(getpid());
    EXPECT_FALSE(CreateHardLinkA(ude.c_str(), "data\\g.dat", nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NOT_SAME_DEVICE);
  }
}

}  // namespace
