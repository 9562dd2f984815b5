// The file calls on their error paths and at their edges: a handle that is
// no handle, a handle used against its access, a descriptor that fails
// under its handle, the positions and sizes where the 32-bit answers end, a
// file on descriptor 0, names that are no plain file (a FIFO, a link), the
// group of what is made new, and the name calls refusing what the system
// refuses (the entries of /proc stand for files
// that cannot be changed, since the tests may run as root).
#include <gtest/gtest.h>

#include "../../barn.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "pathmap.h"
#include "skrabmappe.h"
#include "tavo/test_file.h"
#include "windows.h"

namespace {

class FileEdges : public SkrabMappe {
 protected:
  static HANDLE Open(const char *name, DWORD access, DWORD disposition = OPEN_EXISTING) {
    return CreateFile(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, disposition, 0, NULL);
  }
};

// What a call answered and the last error it left.
struct Answer {
  DWORD value;
  DWORD error;
};
bool operator==(const Answer &a, const Answer &b) { return a.value == b.value && a.error == b.error; }
std::ostream &operator<<(std::ostream &o, const Answer &a) { return o << a.value << " (error " << a.error << ")"; }

// The last error before each call, to see which calls set it.
constexpr DWORD kUntouched = 0xBEEF;

Answer Call(const std::function<DWORD()> &call) {
  SetLastError(kUntouched);
  const DWORD v = call();
  return {v, GetLastError()};
}

TEST_F(FileEdges, HandleCallsOnABadHandleAndWithBadParameters) {
  Put("fil.dat", "abc");
  HANDLE h = Open("fil.dat", GENERIC_READ | GENERIC_WRITE);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  HANDLE lukket = Open("fil.dat", GENERIC_READ);
  ASSERT_TRUE(CloseHandle(lukket));
  char buf[8];
  DWORD n = 0;
  LARGE_INTEGER li{}, pos{};
  const struct {
    const char *name;
    std::function<DWORD()> call;
    Answer answer;
  } cases[] = {
      {"ReadFile, closed handle", [&] { return (DWORD)ReadFile(lukket, buf, 3, &n, NULL); },
       {FALSE, ERROR_INVALID_HANDLE}},
      {"WriteFile, closed handle", [&] { return (DWORD)WriteFile(lukket, "x", 1, &n, NULL); },
       {FALSE, ERROR_INVALID_HANDLE}},
      {"SetFilePointer, closed handle", [&] { return SetFilePointer(lukket, 1, NULL, FILE_BEGIN); },
       {INVALID_SET_FILE_POINTER, ERROR_INVALID_HANDLE}},
      {"SetFilePointerEx, closed handle", [&] { return (DWORD)SetFilePointerEx(lukket, li, &pos, FILE_BEGIN); },
       {FALSE, ERROR_INVALID_HANDLE}},
      {"SetEndOfFile, closed handle", [&] { return (DWORD)SetEndOfFile(lukket); }, {FALSE, ERROR_INVALID_HANDLE}},
      {"GetFileSize, closed handle", [&] { return GetFileSize(lukket, NULL); },
       {INVALID_FILE_SIZE, ERROR_INVALID_HANDLE}},
      {"GetFileSizeEx, closed handle", [&] { return (DWORD)GetFileSizeEx(lukket, &li); },
       {FALSE, ERROR_INVALID_HANDLE}},
      {"FlushFileBuffers, closed handle", [&] { return (DWORD)FlushFileBuffers(lukket); },
       {FALSE, ERROR_INVALID_HANDLE}},
      {"ReadFile into no buffer", [&] { return (DWORD)ReadFile(h, NULL, 3, &n, NULL); },
       {FALSE, ERROR_INVALID_PARAMETER}},
      {"ReadFile of nothing into no buffer", [&] { return (DWORD)ReadFile(h, NULL, 0, &n, NULL); },
       {TRUE, kUntouched}},
      {"WriteFile from no buffer", [&] { return (DWORD)WriteFile(h, NULL, 3, &n, NULL); },
       {FALSE, ERROR_INVALID_PARAMETER}},
      {"SetFilePointer, unknown method", [&] { return SetFilePointer(h, 0, NULL, 3); },
       {INVALID_SET_FILE_POINTER, ERROR_INVALID_PARAMETER}},
      {"GetFileSizeEx into nothing", [&] { return (DWORD)GetFileSizeEx(h, NULL); }, {FALSE, ERROR_INVALID_PARAMETER}},
      {"GetFileSizeEx", [&] { return GetFileSizeEx(h, &li) ? (DWORD)li.QuadPart : 99u; }, {3, kUntouched}},
  };
  for (const auto &c : cases) EXPECT_EQ(Call(c.call), c.answer) << c.name;
  EXPECT_EQ(n, 0u);
  CloseHandle(h);
  EXPECT_EQ(Get("fil.dat"), "abc");
}

// Windows answers a handle used against its access with a denial, and a
// write the test hook refuses fails as the disk would; no byte moves.
TEST_F(FileEdges, AHandleUsedAgainstItsAccess) {
  Put("fil.dat", "abc");
  HANDLE laes = Open("fil.dat", GENERIC_READ), skriv = Open("fil.dat", GENERIC_WRITE);
  ASSERT_NE(laes, INVALID_HANDLE_VALUE);
  ASSERT_NE(skriv, INVALID_HANDLE_VALUE);
  char buf[8];
  DWORD n = 7;
  EXPECT_EQ(Call([&] { return (DWORD)ReadFile(skriv, buf, 3, &n, NULL); }), (Answer{FALSE, ERROR_ACCESS_DENIED}));
  EXPECT_EQ(n, 0u);
  n = 7;
  EXPECT_EQ(Call([&] { return (DWORD)WriteFile(laes, "xyz", 3, &n, NULL); }), (Answer{FALSE, ERROR_ACCESS_DENIED}));
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(Call([&] { return (DWORD)SetEndOfFile(laes); }), (Answer{FALSE, ERROR_ACCESS_DENIED}));

  tavo::test::FileFault fejl;
  fejl.kinds = tavo::test::kFileWrite;
  fejl.nth = 1;
  fejl.error = ERROR_DISK_FULL;
  tavo::test::SetFileFault(fejl);
  n = 7;
  EXPECT_EQ(Call([&] { return (DWORD)WriteFile(skriv, "xyz", 3, &n, NULL); }), (Answer{FALSE, ERROR_DISK_FULL}));
  EXPECT_EQ(n, 0u);
  tavo::test::ClearFileFault();
  CloseHandle(laes);
  CloseHandle(skriv);
  EXPECT_EQ(Get("fil.dat"), "abc");
}

// A descriptor that fails under its handle, as a failing disk makes it:
// each call says so.
TEST_F(FileEdges, ADescriptorThatFailsUnderItsHandle) {
  Put("fil.dat", "abc");
  HANDLE h = Open("fil.dat", GENERIC_READ | GENERIC_WRITE);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_EQ(close(tavo::FileDescriptorOf(h)), 0);
  char buf[8];
  DWORD n = 0;
  LARGE_INTEGER li{};
  const struct {
    const char *name;
    std::function<DWORD()> call;
    Answer answer;
  } cases[] = {
      {"FlushFileBuffers", [&] { return (DWORD)FlushFileBuffers(h); }, {FALSE, ERROR_INVALID_HANDLE}},
      {"GetFileSize", [&] { return GetFileSize(h, NULL); }, {INVALID_FILE_SIZE, ERROR_INVALID_HANDLE}},
      {"GetFileSizeEx", [&] { return (DWORD)GetFileSizeEx(h, &li); }, {FALSE, ERROR_INVALID_HANDLE}},
      {"SetFilePointer from the end", [&] { return SetFilePointer(h, 0, NULL, FILE_END); },
       {INVALID_SET_FILE_POINTER, ERROR_INVALID_HANDLE}},
      {"SetFilePointer from the start", [&] { return SetFilePointer(h, 1, NULL, FILE_BEGIN); },
       {INVALID_SET_FILE_POINTER, ERROR_INVALID_HANDLE}},
      {"ReadFile", [&] { return (DWORD)ReadFile(h, buf, 3, &n, NULL); }, {FALSE, ERROR_ACCESS_DENIED}},
      {"WriteFile", [&] { return (DWORD)WriteFile(h, "x", 1, &n, NULL); }, {FALSE, ERROR_ACCESS_DENIED}},
  };
  for (const auto &c : cases) EXPECT_EQ(Call(c.call), c.answer) << c.name;
  CloseHandle(h);
}

// What a call answered in a child process, which is ended should the call
// wait for good: {0, 0} then.
Answer InAChild(const std::function<Answer()> &call) {
  const barn::Udfald u = barn::Koer(
      [&](int fd) {
        const Answer a = call();
        (void)!write(fd, &a, sizeof a);
        return 0;
      },
      std::chrono::seconds(5));
  Answer a{0, 0};
  if (u.kode == 0 && u.data.size() == sizeof a) std::memcpy(&a, u.data.data(), sizeof a);
  return a;
}

// Only a plain file is opened: a FIFO (which would keep an open for
// reading waiting for a writer for good), a link to a file and a link to
// nothing (through which a file would be made wherever it points) are
// refused at once, by CreateFile and by the streams alike, and nothing is
// made at the link's target.
TEST_F(FileEdges, OnlyPlainFilesAreOpened) {
  ASSERT_EQ(mkfifo((dir_ + "/roer").c_str(), 0644), 0);
  Put("maal.dat", "maal");
  ASSERT_EQ(symlink("maal.dat", (dir_ + "/link").c_str()), 0);
  ASSERT_EQ(symlink((dir_ + "/ude.dat").c_str(), (dir_ + "/doed").c_str()), 0);
  const auto open = [](const char *name, DWORD access, DWORD disposition) {
    return InAChild([=] {
      SetLastError(kUntouched);
      HANDLE h = CreateFile(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, disposition, 0, NULL);
      const Answer a{h == INVALID_HANDLE_VALUE ? 0u : 1u, GetLastError()};
      if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
      return a;
    });
  };
  const auto stream = [](const char *name, const char *mode) {
    return InAChild([=] {
      SetLastError(kUntouched);
      FILE *f = fopen(name, mode);
      const Answer a{f ? 1u : 0u, GetLastError()};
      if (f) fclose(f);
      return a;
    });
  };
  const Answer refused{0, ERROR_CANT_ACCESS_FILE};
  const struct {
    const char *name;
    std::function<Answer()> call;
  } cases[] = {
      {"CreateFile reading a FIFO", [&] { return open("roer", GENERIC_READ, OPEN_EXISTING); }},
      {"CreateFile writing a FIFO", [&] { return open("roer", GENERIC_WRITE, OPEN_ALWAYS); }},
      {"fopen reading a FIFO", [&] { return stream("roer", "rb"); }},
      {"fopen appending to a FIFO", [&] { return stream("roer", "a"); }},
      {"CreateFile reading through a link", [&] { return open("link", GENERIC_READ, OPEN_EXISTING); }},
      {"fopen reading through a link", [&] { return stream("link", "r"); }},
      {"CreateFile making a file through a link to nothing",
       [&] { return open("doed", GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS); }},
      {"CreateFile replacing through a link to nothing", [&] { return open("doed", GENERIC_WRITE, CREATE_ALWAYS); }},
      {"fopen making a file through a link to nothing", [&] { return stream("doed", "w"); }},
  };
  for (const auto &c : cases) EXPECT_EQ(c.call(), refused) << c.name;
  EXPECT_FALSE(Exists("ude.dat"));
  EXPECT_EQ(Get("maal.dat"), "maal");
  // The names report what they are.
  EXPECT_EQ(GetFileAttributes("roer") & (FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_ARCHIVE), FILE_ATTRIBUTE_DEVICE);
  EXPECT_NE(GetFileAttributes("doed") & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
}

// A file or folder made new takes its folder's group, as a folder with the
// setgid bit gives it (the folder here has none), so that those who share
// the folder through its group can use it; a file replaced keeps its own.
TEST_F(FileEdges, NewFilesTakeTheFoldersGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "a group of its own needs root";
  Mkdir("delt");
  ASSERT_EQ(chown((dir_ + "/delt").c_str(), (uid_t)-1, 4242), 0);
  ASSERT_EQ(chmod((dir_ + "/delt").c_str(), 0770), 0);
  Put("delt/gammel.dat", "x");
  ASSERT_EQ(chown((dir_ + "/delt/gammel.dat").c_str(), (uid_t)-1, 4343), 0);
  const auto gid = [this](const std::string &rel) {
    struct stat st {};
    EXPECT_EQ(lstat((dir_ + "/" + rel).c_str(), &st), 0) << rel;
    return st.st_gid;
  };
  HANDLE h = CreateFile("delt\\ny.dat", GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  FILE *f = fopen("delt\\strøm.txt", "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  ASSERT_TRUE(CreateDirectory("delt\\under", NULL));
  h = CreateFile("delt\\gammel.dat", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  const struct {
    const char *name;
    gid_t group;
  } cases[] = {{"delt/ny.dat", 4242}, {"delt/str\xC3\xB8m.txt", 4242}, {"delt/under", 4242}, {"delt/gammel.dat", 4343}};
  for (const auto &c : cases) EXPECT_EQ(gid(c.name), c.group) << c.name;
}

// Seeks to the first byte from either end succeed, one further fails; and
// where the single 32-bit answers end, they say so through the last error.
TEST_F(FileEdges, SeeksAtTheirEdges) {
  Put("fil.dat", "abc");
  HANDLE h = Open("fil.dat", GENERIC_READ | GENERIC_WRITE);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  LONG high = 0;
  DWORD sizeHigh = 7;
  const struct {
    const char *name;
    std::function<DWORD()> call;
    Answer answer;
  } steps[] = {
      {"back to the start from the end", [&] { return SetFilePointer(h, -3, NULL, FILE_END); }, {0, kUntouched}},
      {"one further", [&] { return SetFilePointer(h, -4, NULL, FILE_END); },
       {INVALID_SET_FILE_POINTER, ERROR_NEGATIVE_SEEK}},
      {"on from the start", [&] { return SetFilePointer(h, 2, NULL, FILE_CURRENT); }, {2, kUntouched}},
      {"back from where it is", [&] { return SetFilePointer(h, -2, NULL, FILE_CURRENT); }, {0, kUntouched}},
      {"to the end", [&] { return SetFilePointer(h, 0, NULL, FILE_END); }, {3, kUntouched}},
      {"to the last position one answer holds",
       [&] {
         LARGE_INTEGER d, p;
         d.QuadPart = 0xFFFFFFFELL;
         SetFilePointerEx(h, d, &p, FILE_BEGIN);
         return SetFilePointer(h, 0, NULL, FILE_CURRENT);
       },
       {0xFFFFFFFEu, kUntouched}},
      {"to 0xFFFFFFFF in two halves: no error",
       [&] { return SetFilePointer(h, (LONG)0xFFFFFFFFu, &high, FILE_BEGIN); }, {0xFFFFFFFFu, NO_ERROR}},
      {"a size of 0xFFFFFFFF: no error",
       [&] {
         SetEndOfFile(h);
         return GetFileSize(h, &sizeHigh);
       },
       {0xFFFFFFFFu, NO_ERROR}},
  };
  for (const auto &s : steps) EXPECT_EQ(Call(s.call), s.answer) << s.name;
  EXPECT_EQ(high, 0);
  EXPECT_EQ(sizeHigh, 0u);
  CloseHandle(h);
}

// The largest position a file system takes is no overflow; one beyond is.
TEST_F(FileEdges, TheLargestPosition) {
  struct stat a, b;
  if (stat("/dev/shm", &a) != 0 || stat(dir_.c_str(), &b) != 0 || a.st_dev == b.st_dev)
    GTEST_SKIP() << "needs /dev/shm on a file system of its own";
  char tmpl[] = "/dev/shm/tavo_edges_XXXXXX";
  const int fd = mkstemp(tmpl);
  ASSERT_GE(fd, 0);
  close(fd);
  HANDLE h = Open((std::string("C:") + tmpl).c_str(), GENERIC_READ);
  LARGE_INTEGER d, p{};
  d.QuadPart = INT64_MAX;
  const BOOL ok = SetFilePointerEx(h, d, &p, FILE_BEGIN);
  off_t linux = -1;
  if (ok) linux = lseek(tavo::FileDescriptorOf(h), 0, SEEK_CUR);
  d.QuadPart = 1;
  const Answer videre = Call([&] { return (DWORD)SetFilePointerEx(h, d, &p, FILE_CURRENT); });
  CloseHandle(h);
  unlink(tmpl);
  // tmpfs takes every position a signed 64-bit offset holds.
  EXPECT_TRUE(ok);
  EXPECT_EQ(linux, INT64_MAX);
  EXPECT_EQ(videre, (Answer{FALSE, ERROR_INVALID_PARAMETER}));
}

// A process started without standard input gives the first file it opens
// descriptor 0: that file works and is closed as any other, also with the
// errno an interrupted call left behind.
TEST_F(FileEdges, AFileOnDescriptorZero) {
  Put("fil.dat", "");
  Put("kilde.dat", "kilde");
  const int stdinKopi = dup(0);
  ASSERT_GE(stdinKopi, 0);
  close(0);
  errno = EINTR;
  HANDLE h = Open("fil.dat", GENERIC_READ | GENERIC_WRITE);
  const int fd = tavo::FileDescriptorOf(h);
  DWORD n = 0, hoej = 0;
  LARGE_INTEGER li{};
  const bool virker = WriteFile(h, "abc", 3, &n, NULL) && FlushFileBuffers(h) &&
                      SetFilePointer(h, 2, NULL, FILE_BEGIN) == 2 && SetEndOfFile(h) &&
                      GetFileSize(h, &hoej) == 2 && GetFileSizeEx(h, &li) && li.QuadPart == 2;
  // A flush the test hook refuses is refused on descriptor 0 too.
  tavo::test::FileFault fejl;
  fejl.kinds = tavo::test::kFileFlush;
  fejl.nth = 1;
  fejl.error = ERROR_DISK_FULL;
  tavo::test::SetFileFault(fejl);
  const BOOL naegtet = FlushFileBuffers(h);
  tavo::test::ClearFileFault();
  CloseHandle(h);
  const bool lukket = fcntl(0, F_GETFD) == -1;
  // A copy whose source takes descriptor 0.
  const BOOL kopieret = CopyFile("kilde.dat", "kopi.dat", FALSE);
  dup2(stdinKopi, 0);
  close(stdinKopi);
  EXPECT_EQ(fd, 0);
  EXPECT_TRUE(virker);
  EXPECT_FALSE(naegtet);
  EXPECT_TRUE(lukket);
  EXPECT_EQ(Get("fil.dat"), "ab");
  EXPECT_TRUE(kopieret);
  EXPECT_EQ(Get("kopi.dat"), "kilde");
}

// Each name call refuses a name on no drive, a name that is missing and a
// name of the wrong kind, with the error Windows gives, and changes nothing.
TEST_F(FileEdges, NameCallsRefuseWhatTheyCannotDo) {
  Put("a.dat", "a");
  Put("ro.dat", "ro");
  chmod((dir_ + "/ro.dat").c_str(), 0444);
  ASSERT_EQ(mkdir((dir_ + "/mappe").c_str(), 0755), 0);
  ASSERT_EQ(symlink("loekke", (dir_ + "/loekke").c_str()), 0);  // a link to itself
  const struct {
    const char *name;
    std::function<DWORD()> call;
    Answer answer;
  } cases[] = {
      {"CreateFile, a link to itself",
       [] {
         HANDLE h = CreateFile("loekke", GENERIC_WRITE, 0, NULL, OPEN_ALWAYS, 0, NULL);
         return h == INVALID_HANDLE_VALUE ? 0u : (CloseHandle(h), 1u);
       },
       {0, ERROR_CANT_ACCESS_FILE}},
      {"SetFileAttributes, no drive", [] { return (DWORD)SetFileAttributes("Q:\\a.dat", 0); },
       {FALSE, ERROR_INVALID_DRIVE}},
      {"SetFileAttributes, missing", [] { return (DWORD)SetFileAttributes("ingen.dat", 0); },
       {FALSE, ERROR_FILE_NOT_FOUND}},
      {"tavo_saet_koerbar, no drive", [] { return (DWORD)tavo_saet_koerbar("Q:\\a.dat"); },
       {FALSE, ERROR_INVALID_DRIVE}},
      {"tavo_saet_koerbar, missing", [] { return (DWORD)tavo_saet_koerbar("ingen.dat"); },
       {FALSE, ERROR_FILE_NOT_FOUND}},
      {"tavo_saet_koerbar, a folder", [] { return (DWORD)tavo_saet_koerbar("mappe"); },
       {FALSE, ERROR_ACCESS_DENIED}},
      {"DeleteFile, no drive", [] { return (DWORD)DeleteFile("Q:\\a.dat"); }, {FALSE, ERROR_INVALID_DRIVE}},
      {"CopyFile, no drive", [] { return (DWORD)CopyFile("Q:\\a.dat", "b.dat", FALSE); },
       {FALSE, ERROR_INVALID_DRIVE}},
      {"CopyFile, from a missing folder", [] { return (DWORD)CopyFile("ingen\\a.dat", "b.dat", FALSE); },
       {FALSE, ERROR_PATH_NOT_FOUND}},
      {"CopyFile, from a folder", [] { return (DWORD)CopyFile("mappe", "b.dat", FALSE); },
       {FALSE, ERROR_ACCESS_DENIED}},
      {"CopyFile, over a read-only file", [] { return (DWORD)CopyFile("a.dat", "ro.dat", FALSE); },
       {FALSE, ERROR_ACCESS_DENIED}},
      {"CopyFile, into a missing folder", [] { return (DWORD)CopyFile("a.dat", "ingen\\b.dat", FALSE); },
       {FALSE, ERROR_PATH_NOT_FOUND}},
      {"CopyFile, from a link to itself", [] { return (DWORD)CopyFile("loekke", "b.dat", FALSE); },
       {FALSE, ERROR_CANT_ACCESS_FILE}},
      {"CopyFile, onto a link to itself", [] { return (DWORD)CopyFile("a.dat", "loekke", FALSE); },
       {FALSE, ERROR_CANT_ACCESS_FILE}},
      {"MoveFileEx, no drive", [] { return (DWORD)MoveFileEx("Q:\\a.dat", "b.dat", 0); },
       {FALSE, ERROR_INVALID_DRIVE}},
      {"MoveFileEx, missing", [] { return (DWORD)MoveFileEx("ingen.dat", "b.dat", 0); },
       {FALSE, ERROR_FILE_NOT_FOUND}},
      {"MoveFileEx, to nothing", [] { return (DWORD)MoveFileEx("a.dat", NULL, 0); }, {FALSE, ERROR_INVALID_PARAMETER}},
      {"CreateDirectory, no drive", [] { return (DWORD)CreateDirectory("Q:\\ny", NULL); },
       {FALSE, ERROR_INVALID_DRIVE}},
      {"RemoveDirectory, no drive", [] { return (DWORD)RemoveDirectory("Q:\\mappe"); },
       {FALSE, ERROR_INVALID_DRIVE}},
      {"RemoveDirectory, missing", [] { return (DWORD)RemoveDirectory("ingen"); }, {FALSE, ERROR_FILE_NOT_FOUND}},
      {"SetCurrentDirectory, no drive", [] { return (DWORD)SetCurrentDirectory("Q:\\mappe"); },
       {FALSE, ERROR_INVALID_DRIVE}},
  };
  for (const auto &c : cases) EXPECT_EQ(Call(c.call), c.answer) << c.name;
  EXPECT_EQ(Get("a.dat"), "a");
  EXPECT_EQ(Get("ro.dat"), "ro");
  EXPECT_FALSE(Exists("b.dat"));
  EXPECT_TRUE(Exists("mappe"));
  char cwd[4096];
  EXPECT_EQ(std::string(getcwd(cwd, sizeof cwd)), dir_);

  // What succeeds: the owner may run a file afterwards, and a name moved
  // onto itself stays.
  struct stat foer, efter;
  ASSERT_EQ(stat((dir_ + "/a.dat").c_str(), &foer), 0);
  EXPECT_EQ(Call([] { return (DWORD)tavo_saet_koerbar("a.dat"); }), (Answer{TRUE, kUntouched}));
  ASSERT_EQ(stat((dir_ + "/a.dat").c_str(), &efter), 0);
  EXPECT_EQ(efter.st_mode & 07777, (foer.st_mode & 07777) | ((foer.st_mode & 0444) >> 2));
  EXPECT_EQ(Call([] { return (DWORD)MoveFileEx("a.dat", "a.dat", 0); }).value, (DWORD)TRUE);
  EXPECT_EQ(Get("a.dat"), "a");
}

// The entries of /proc cannot change their mode, cannot go and cannot be
// read whole (mem), or take only certain bytes (oom_score_adj): the calls
// fail with the system's error and leave no half copy.
TEST_F(FileEdges, FilesThatCannotChange) {
  Put("tekst.dat", "tekst");
  const struct {
    const char *name;
    std::function<DWORD()> call;
    Answer answer;
  } cases[] = {
      {"SetFileAttributes", [] { return (DWORD)SetFileAttributes("C:\\proc\\self\\status", 0); },
       {FALSE, ERROR_ACCESS_DENIED}},
      {"tavo_saet_koerbar", [] { return (DWORD)tavo_saet_koerbar("C:\\proc\\self\\status"); },
       {FALSE, ERROR_ACCESS_DENIED}},
      {"DeleteFile", [] { return (DWORD)DeleteFile("C:\\proc\\self\\comm"); }, {FALSE, ERROR_ACCESS_DENIED}},
      {"RemoveDirectory", [] { return (DWORD)RemoveDirectory("C:\\proc\\self\\fd"); },
       {FALSE, ERROR_ACCESS_DENIED}},
      {"RemoveDirectory, a link to a folder", [] { return (DWORD)RemoveDirectory("C:\\proc\\self\\cwd"); },
       {FALSE, ERROR_ACCESS_DENIED}},
      // /proc makes no new name: the rename finds none.
      {"MoveFileEx to another case",
       [] { return (DWORD)MoveFileEx("C:\\proc\\self\\comm", "C:\\proc\\self\\COMM", 0); },
       {FALSE, ERROR_FILE_NOT_FOUND}},
      // The bytes are no number: the kernel refuses the write.
      {"CopyFile onto a file that refuses the bytes",
       [&] { return (DWORD)CopyFile("tekst.dat", "C:\\proc\\self\\oom_score_adj", FALSE); },
       {FALSE, ERROR_INVALID_PARAMETER}},
      {"CopyFile of a file that cannot be read",
       [] { return (DWORD)CopyFile("C:\\proc\\self\\mem", "kopi.dat", FALSE); }, {FALSE, ERROR_GEN_FAILURE}},
      {"MoveFile of a file that cannot be read",
       [] { return (DWORD)MoveFile("C:\\proc\\self\\mem", "kopi.dat"); }, {FALSE, ERROR_GEN_FAILURE}},
  };
  for (const auto &c : cases) EXPECT_EQ(Call(c.call), c.answer) << c.name;
  EXPECT_FALSE(Exists("kopi.dat"));

  // Moved across file systems, a file that cannot go once it is copied
  // stays where it was, and the move has succeeded, as on Windows.
  std::ifstream comm("/proc/self/comm");
  const std::string navn((std::istreambuf_iterator<char>(comm)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(MoveFile("C:\\proc\\self\\comm", "flyttet.dat"));
  EXPECT_EQ(Get("flyttet.dat"), navn);
}

// A rename that only changes the case of a name gives the name as spelled,
// in a folder too; an errno left by an earlier call changes nothing.
TEST_F(FileEdges, RenamesOfTheSameEntry) {
  ASSERT_EQ(mkdir((dir_ + "/mappe").c_str(), 0755), 0);
  Put("mappe/a.dat", "a");
  ASSERT_TRUE(MoveFileEx("mappe\\a.dat", "mappe\\A.DAT", 0));
  EXPECT_EQ(Get("mappe/A.DAT"), "a");
  EXPECT_FALSE(Exists("mappe/a.dat"));
  errno = EINVAL;
  ASSERT_TRUE(MoveFileEx("mappe\\A.DAT", "b.dat", 0));
  EXPECT_EQ(Get("b.dat"), "a");
  EXPECT_FALSE(Exists("mappe/A.DAT"));
}

TEST_F(FileEdges, FullNames) {
  std::string cwd = "C:" + dir_;
  for (char &c : cwd)
    if (c == '/') c = '\\';
  const struct {
    const char *name;
    std::string full;
  } cases[] = {
      {"\\\\server\\share\\x", "\\\\server\\share\\x"},
      {"//server/share/x", "\\\\server\\share\\x"},
      {"\\\\", "\\\\"},
      {"C:", cwd},
      {"c:x", cwd + "\\x"},
      {"a:\\x", "A:\\x"},
      {"z:\\x", "Z:\\x"},
      {"D:x\\y", "D:\\x\\y"},
  };
  char buf[MAX_PATH];
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const DWORD n = GetFullPathName(c.name, sizeof buf, buf, NULL);
    EXPECT_EQ(n, c.full.size());
    EXPECT_EQ(std::string(buf, n < sizeof buf ? n : 0), c.full);
  }
  EXPECT_EQ(Call([&] { return GetFullPathName("", sizeof buf, buf, NULL); }), (Answer{0, ERROR_INVALID_NAME}));
}

// Without a drive for the current folder, the temporary folder or the
// Windows folder, and with the current folder gone, the calls answer 0.
TEST_F(FileEdges, FoldersOutsideEveryDrive) {
  char buf[MAX_PATH];
  const char *old = getenv("TMPDIR");
  const std::string saved = old ? old : "";
  setenv("TMPDIR", dir_.c_str(), 1);
  tavo::RemoveDrive('C');
  const Answer cwd = Call([&] { return GetCurrentDirectory(sizeof buf, buf); });
  const Answer tmp = Call([&] { return GetTempPath(sizeof buf, buf); });
  const Answer win = Call([&] { return (DWORD)GetWindowsDirectory(buf, sizeof buf); });
  tavo::ResetDrives();
  if (old)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
  EXPECT_EQ(cwd, (Answer{0, ERROR_PATH_NOT_FOUND}));
  EXPECT_EQ(tmp, (Answer{0, ERROR_PATH_NOT_FOUND}));
  EXPECT_EQ(win, (Answer{0, ERROR_PATH_NOT_FOUND}));

  ASSERT_EQ(mkdir((dir_ + "/weg").c_str(), 0755), 0);
  ASSERT_TRUE(SetCurrentDirectory("weg"));
  ASSERT_EQ(rmdir((dir_ + "/weg").c_str()), 0);
  EXPECT_EQ(Call([&] { return GetCurrentDirectory(sizeof buf, buf); }), (Answer{0, ERROR_FILE_NOT_FOUND}));
  ASSERT_EQ(chdir(dir_.c_str()), 0);
}

// The folders SearchPath looks in, in turn, and the names it refuses.
TEST_F(FileEdges, SearchPathFolders) {
  ASSERT_EQ(mkdir((dir_ + "/bin").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((dir_ + "/mappe.d").c_str(), 0755), 0);
  Put("bin/vaerktoej.exe", "x");
  Put("mappe.d/prog.exe", "x");
  Put("her.txt", "x");
  std::string win;
  ASSERT_TRUE(tavo::UnmapPath(dir_, win));
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  exe[n] = 0;
  std::string program;
  ASSERT_TRUE(tavo::UnmapPath(exe, program));
  const std::string programNavn = program.substr(program.find_last_of('\\') + 1);
  const char *gammelSti = getenv("PATH");
  const std::string gemtSti = gammelSti ? gammelSti : "";
  setenv("PATH", ("/findes/ikke:" + dir_ + "/bin").c_str(), 1);
  const std::string sti = "ingen;" + win + "\\bin";
  char buf[MAX_PATH];
  const struct {
    const char *name;
    std::function<DWORD()> call;
    std::string found;  // empty: not found
  } cases[] = {
      {"beside the program", [&] { return SearchPath(NULL, programNavn.c_str(), NULL, sizeof buf, buf, NULL); },
       program},
      {"in the second folder of PATH", [&] { return SearchPath(NULL, "vaerktoej.exe", NULL, sizeof buf, buf, NULL); },
       win + "\\bin\\vaerktoej.exe"},
      {"in the second folder of the list",
       [&] { return SearchPath(sti.c_str(), "vaerktoej.exe", NULL, sizeof buf, buf, NULL); },
       win + "\\bin\\vaerktoej.exe"},
      {"not in an empty folder of the list",
       [&] { return SearchPath("ingen;;", "her.txt", NULL, sizeof buf, buf, NULL); }, ""},
      {"the extension after a folder with a dot",
       [&] { return SearchPath(NULL, "mappe.d\\prog", ".exe", sizeof buf, buf, NULL); },
       win + "\\mappe.d\\prog.exe"},
      {"a name on no drive", [&] { return SearchPath(NULL, "Q:\\kernel32.dll", NULL, sizeof buf, buf, NULL); }, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const DWORD r = c.call();
    EXPECT_EQ(r, c.found.size());
    if (!c.found.empty()) {
      EXPECT_EQ(std::string(buf), c.found);
    }
  }
  setenv("PATH", gemtSti.c_str(), 1);
  EXPECT_EQ(Call([&] { return SearchPath(NULL, "", NULL, sizeof buf, buf, NULL); }),
            (Answer{0, ERROR_INVALID_PARAMETER}));

  // A hidden system module is not found until it is shown again, however
  // often it was hidden.
  auto kernel32 = [&] { return SearchPath(NULL, "kernel32.dll", NULL, sizeof buf, buf, NULL) > 0; };
  EXPECT_TRUE(kernel32());
  tavo::test::HideSystemModule("kernel32.dll", true);
  EXPECT_FALSE(kernel32());
  tavo::test::HideSystemModule("KERNEL32.DLL", true);
  tavo::test::HideSystemModule("kernel32.dll", false);
  EXPECT_TRUE(kernel32());
}

}  // namespace
