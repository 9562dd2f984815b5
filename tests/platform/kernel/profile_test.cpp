// Profile strings: what the programs rely on when they share ini files.
#include <gtest/gtest.h>

#include "../../barn.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "tavo/test_file.h"
#include "win/kernel.h"

namespace {

class Profile : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tavo_profile_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ini_ = dir_ + "/tavo.ini";
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  void Put(const std::string &text) { std::ofstream(ini_, std::ios::binary) << text; }
  std::string Contents() {
    std::ifstream f(ini_, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  }
  std::string Get(const char *section, const char *key, const char *def = "Ikke fundet",
                  DWORD size = 200) {
    char buf[200];
    DWORD n = GetPrivateProfileString(section, key, def, buf, size, ini_.c_str());
    EXPECT_EQ(n, std::strlen(buf));
    return buf;
  }

  std::string dir_, ini_;
};

TEST_F(Profile, DanishNamesMatchWithoutRegardToCase) {
  EXPECT_TRUE(WritePrivateProfileString("global", "skemalåst", "1", ini_.c_str()));
  EXPECT_TRUE(WritePrivateProfileString("Global", "tælaktibooking", "nej", ini_.c_str()));
  EXPECT_TRUE(WritePrivateProfileString("GLOBAL", " SKEMALÅST ", "2", ini_.c_str()));
  EXPECT_EQ(Get("GLOBAL", "SKEMALÅST"), "2");
  EXPECT_EQ(Get("global", "TÆLAKTIBOOKING"), "nej");
  EXPECT_EQ(Get("global", "mangler"), "Ikke fundet");
  EXPECT_EQ(Get("andet", "skemalåst", "standard   "), "standard");
  EXPECT_EQ(Contents(), "[global]\r\nSKEMALÅST=2\r\ntælaktibooking=nej\r\n");
}

TEST_F(Profile, ValuesAndNumbersAsWindowsReadsThem) {
  Put("[v]\n  spaced  =  a b  \nquoted=\" x \"\nsingle='y'\nhalf=\"z\nempty=\n"
      "n1=12abc\nn2=-5\nn3=abc\nn4= 42 \ndup=first\ndup=second\n");
  EXPECT_EQ(Get("v", "spaced"), "a b");
  EXPECT_EQ(Get("v", "quoted"), " x ");
  EXPECT_EQ(Get("v", "single"), "y");
  EXPECT_EQ(Get("v", "half"), "\"z");
  EXPECT_EQ(Get("v", "empty"), "");
  EXPECT_EQ(Get("v", "dup"), "first");
  const struct {
    const char *key;
    int expect;
  } ints[] = {{"n1", 12}, {"n2", -5}, {"n3", 0}, {"n4", 42}, {"empty", 77}, {"none", 77}};
  for (const auto &c : ints)
    EXPECT_EQ((int)GetPrivateProfileInt("v", c.key, 77, ini_.c_str()), c.expect) << c.key;
  EXPECT_EQ(GetPrivateProfileInt("v", "n1", 7, (dir_ + "/missing.ini").c_str()), 7u);
}

TEST_F(Profile, WritesKeepEverythingElse) {
  Put("; kommentar\n[a]\nx=1\nukendt=behold\n\n[b]\ny=2");
  EXPECT_TRUE(WritePrivateProfileString("a", "ny", "3", ini_.c_str()));
  EXPECT_TRUE(WritePrivateProfileString("b", "z", "4", ini_.c_str()));
  EXPECT_TRUE(WritePrivateProfileString("a", "x", "5", ini_.c_str()));
  EXPECT_TRUE(WritePrivateProfileString("c", "w", "6", ini_.c_str()));
  EXPECT_EQ(Contents(),
            "; kommentar\n[a]\nx=5\r\nukendt=behold\nny=3\r\n\n[b]\ny=2\r\nz=4\r\n[c]\r\nw=6\r\n");
  // Deleting a key and a whole section.
  EXPECT_TRUE(WritePrivateProfileString("A", "UKENDT", NULL, ini_.c_str()));
  EXPECT_TRUE(WritePrivateProfileString("b", NULL, NULL, ini_.c_str()));
  EXPECT_EQ(Contents(), "; kommentar\n[a]\nx=5\r\nny=3\r\n\n[c]\r\nw=6\r\n");
  EXPECT_EQ(Get("b", "y"), "Ikke fundet");
  // Deleting what is not there changes nothing and creates nothing.
  EXPECT_TRUE(WritePrivateProfileString("b", "y", NULL, (dir_ + "/new.ini").c_str()));
  EXPECT_NE(access((dir_ + "/new.ini").c_str(), F_OK), 0);
  // Lines a value could break are refused.
  EXPECT_FALSE(WritePrivateProfileString("a", "k", "1\r\n[x]", ini_.c_str()));
  EXPECT_FALSE(WritePrivateProfileString("a", "k=", "1", ini_.c_str()));
  EXPECT_FALSE(WritePrivateProfileString("a]", "k", "1", ini_.c_str()));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
  // A file in a folder that does not exist is not written.
  EXPECT_FALSE(WritePrivateProfileString("a", "k", "1", (dir_ + "/none/x.ini").c_str()));
}

// A run that writes back what it read leaves the file as it was, its time
// and inode too: a start without a change rewrites no ini file.
TEST_F(Profile, AValueWrittenAsItStandsLeavesTheFileAlone) {
  Put("[a]\r\nx=5\r\ny=ja\r\n");
  auto identitet = [&] {
    struct stat st {};
    stat(ini_.c_str(), &st);
    return std::make_pair(st.st_ino, static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec);
  };
  const auto foer = identitet();
  usleep(5000);
  EXPECT_TRUE(WritePrivateProfileString("a", "x", "5", ini_.c_str()));
  EXPECT_TRUE(WritePrivateProfileString("a", "y", "ja", ini_.c_str()));
  EXPECT_TRUE(WritePrivateProfileString("a", "mangler", NULL, ini_.c_str()));
  EXPECT_EQ(identitet(), foer);
  EXPECT_TRUE(WritePrivateProfileString("a", "x", "6", ini_.c_str()));
  EXPECT_NE(identitet(), foer);
  EXPECT_EQ(Contents(), "[a]\r\nx=6\r\ny=ja\r\n");
}

TEST_F(Profile, BuffersAreCutAsWindowsCutsThem) {
  Put("[s1]\nabc=abcdef\nde=1\n[s2]\n[S1]\nzz=2\n");
  char buf[16];
  std::memset(buf, 'X', sizeof buf);
  EXPECT_EQ(GetPrivateProfileString("s1", "abc", "", buf, 4, ini_.c_str()), 3u);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(buf[4], 'X');
  EXPECT_EQ(GetPrivateProfileString("s1", "none", "default", buf, 4, ini_.c_str()), 3u);
  EXPECT_STREQ(buf, "def");

  // Lists: each name ended by a zero, the list by one more.
  EXPECT_EQ(GetPrivateProfileString(NULL, NULL, "", buf, sizeof buf, ini_.c_str()), 6u);
  EXPECT_EQ(std::string(buf, 7), std::string("s1\0s2\0\0", 7));
  EXPECT_EQ(GetPrivateProfileString("S1", NULL, "", buf, sizeof buf, ini_.c_str()), 7u);
  EXPECT_EQ(std::string(buf, 8), std::string("abc\0de\0\0", 8));
  std::memset(buf, 'X', sizeof buf);
  EXPECT_EQ(GetPrivateProfileString("s1", NULL, "", buf, 7, ini_.c_str()), 5u);
  EXPECT_EQ(std::string(buf, 8), std::string("abc\0d\0\0X", 8));
  EXPECT_EQ(GetPrivateProfileString("tom", NULL, "", buf, sizeof buf, ini_.c_str()), 0u);
  EXPECT_EQ(std::string(buf, 2), std::string("\0\0", 2));
}

TEST_F(Profile, AValueAtTheEdgeOfTheBufferAndAKeyOnlyInTheNextSection) {
  Put("[a]\nv2=ab\nv3=abc\nv4=abcd\nv5=abcde\n[b]\nk=naabo\n[c]\nsidst=x");
  // A buffer of 4: three characters and the zero; never a byte past it.
  const struct {
    const char *section, *key, *def;
    DWORD size;
    const char *expect;
    DWORD returned;
  } cases[] = {
      {"a", "v2", "", 4, "ab", 2},       {"a", "v3", "", 4, "abc", 3},   {"a", "v4", "", 4, "abc", 3},
      {"a", "v5", "", 4, "abc", 3},      {"a", "v3", "", 1, "", 0},      {"a", "k", "std", 4, "std", 3},
      {"a", "k", "stdx", 4, "std", 3},   {"b", "k", "", 6, "naabo", 5},  {"b", "k", "", 5, "naab", 4},
      {"c", "k", "-", 8, "-", 1},        {"c", "sidst", "", 2, "x", 1},  {"b", "v2", "-", 8, "-", 1},
  };
  for (const auto &c : cases) {
    char buf[16];
    std::memset(buf, 'X', sizeof buf);
    const DWORD n = GetPrivateProfileString(c.section, c.key, c.def, buf, c.size, ini_.c_str());
    const std::string hvad = std::string(c.section) + "/" + c.key + " in " + std::to_string(c.size);
    EXPECT_EQ(n, c.returned) << hvad;
    EXPECT_STREQ(buf, c.expect) << hvad;
    EXPECT_EQ(buf[c.size], 'X') << hvad << ": written past the buffer";
  }
}

TEST_F(Profile, StructsWithChecksum) {
  unsigned char rec[3] = {0x01, 0x02, 0xFF};
  EXPECT_TRUE(WritePrivateProfileStruct("skrm1", "array", rec, 3, ini_.c_str()));
  EXPECT_EQ(Get("skrm1", "array"), "0102FF02");
  unsigned char back[3] = {};
  EXPECT_TRUE(GetPrivateProfileStruct("skrm1", "ARRAY", back, 3, ini_.c_str()));
  EXPECT_EQ(std::memcmp(back, rec, 3), 0);

  const char *bad[] = {"0102FF03", "0102FF0", "0102FF0200", "0102FG02", ""};
  for (const char *v : bad) {
    WritePrivateProfileString("skrm1", "array", v, ini_.c_str());
    unsigned char keep[3] = {9, 9, 9};
    EXPECT_FALSE(GetPrivateProfileStruct("skrm1", "array", keep, 3, ini_.c_str())) << v;
    EXPECT_EQ(keep[0] + keep[1] + keep[2], 27) << v;
  }
  unsigned char keep[3] = {9, 9, 9};
  EXPECT_FALSE(GetPrivateProfileStruct("skrm1", "missing", keep, 3, ini_.c_str()));
  EXPECT_EQ(keep[0], 9);
}

TEST_F(Profile, DamagedFileReadsAsFarAsValid) {
  std::string text = "[g]\na=1\n";
  text += std::string("\x01\xff\xfe\0\0junk=\0x\n", 13);
  text += "b=" + std::string(100000, 'v') + "\n";
  text += "no equals sign\n=nokey\n";
  text += std::string("c=2\0tail\n", 9);
  text += "[h\nd=3\n[i]\ne=4";  // no final newline
  Put(text);
  EXPECT_EQ(Get("g", "a"), "1");
  EXPECT_EQ(Get("g", "b"), std::string(199, 'v'));
  EXPECT_EQ(Get("g", "c"), "2");
  EXPECT_EQ(Get("h", "d"), "3");
  EXPECT_EQ(Get("i", "e"), "4");
  EXPECT_TRUE(WritePrivateProfileString("i", "f", "5", ini_.c_str()));
  EXPECT_EQ(Get("i", "e"), "4");
  EXPECT_EQ(Get("i", "f"), "5");
  EXPECT_EQ(Contents().substr(0, text.size()), text.substr(0, text.size()));
}

// A name in the file that holds a zero byte is listed as far as the zero;
// every listed name must read its own entry (the first of that name), not
// another one that shares the name in full.
TEST_F(Profile, EveryListedNameReadsItsOwnEntry) {
  Put(std::string("[s]\nab\0x=1\nab=2\ncd=3\n[t\0u]\nk=4\n[t]\nk=5\n", 39));
  char buf[200];
  const DWORD n = GetPrivateProfileString("s", nullptr, "", buf, sizeof buf, ini_.c_str());
  EXPECT_EQ(std::string(buf, n), std::string("ab\0ab\0cd\0", 9));
  EXPECT_EQ(Get("s", "ab"), "1");
  EXPECT_EQ(Get("s", "cd"), "3");
  const DWORD m = GetPrivateProfileString(nullptr, nullptr, "", buf, sizeof buf, ini_.c_str());
  EXPECT_EQ(std::string(buf, m), std::string("s\0t\0", 4));
  EXPECT_EQ(Get("t", "k"), "4");
}

// A file that is there and cannot be read answers the default, as a missing
// or an empty one does, but its last error tells it apart from both; it is
// never written over, and its other values are not lost. Unreadable: no
// read permission for the user (root reads every file, so the test lends
// its rights to another user for the call), a folder at its name, a FIFO.
TEST_F(Profile, AFileThatCannotBeReadIsToldApartFromAMissingOrEmptyOne) {
  chmod(dir_.c_str(), 0777);
  const struct {
    const char *name;
    std::function<void()> make;
    DWORD error;  // of a value not read, and of the list of sections
    bool written;
  } cases[] = {
      {"missing", [] {}, ERROR_FILE_NOT_FOUND, true},
      {"empty", [this] { Put(""); }, ERROR_FILE_NOT_FOUND, true},
      {"no read permission",
       [this] {
         Put("[g]\r\na=1\r\n");
         chmod(ini_.c_str(), 0222);
       },
       ERROR_ACCESS_DENIED, false},
      {"a folder", [this] { mkdir(ini_.c_str(), 0777); }, ERROR_CANT_ACCESS_FILE, false},
      {"a FIFO", [this] { mkfifo(ini_.c_str(), 0666); }, ERROR_CANT_ACCESS_FILE, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::system(("rm -rf '" + ini_ + "'").c_str());
    c.make();
    struct stat foer {};
    lstat(ini_.c_str(), &foer);
    // As a user without root's rights to every file.
    const uid_t gammel = geteuid();
    if (gammel == 0) {
      ASSERT_EQ(seteuid(65534), 0);
    }
    char buf[16] = "x";
    SetLastError(0);
    const DWORD n = GetPrivateProfileString("g", "a", "std", buf, sizeof buf, ini_.c_str());
    const DWORD vaerdiFejl = GetLastError();
    const UINT tal = GetPrivateProfileInt("g", "a", 7, ini_.c_str());
    const DWORD talFejl = GetLastError();
    SetLastError(0);
    GetPrivateProfileString(nullptr, nullptr, "", buf + 8, 8, ini_.c_str());
    const DWORD listeFejl = GetLastError();
    SetLastError(0);
    const BOOL skrevet = WritePrivateProfileString("g", "b", "2", ini_.c_str());
    const DWORD skrivFejl = GetLastError();
    if (gammel == 0) {
      ASSERT_EQ(seteuid(0), 0);
    }
    EXPECT_EQ(std::string(buf, n), "std");
    EXPECT_EQ(vaerdiFejl, c.error);
    EXPECT_EQ(tal, 7u);
    EXPECT_EQ(talFejl, c.error);
    EXPECT_EQ(listeFejl, c.error == ERROR_FILE_NOT_FOUND ? (DWORD)ERROR_SUCCESS : c.error);
    EXPECT_EQ(skrevet, c.written ? TRUE : FALSE);
    if (!c.written) {
      EXPECT_EQ(skrivFejl, c.error);
      struct stat efter {};
      lstat(ini_.c_str(), &efter);
      EXPECT_EQ(efter.st_ino, foer.st_ino);
      EXPECT_EQ(efter.st_mode, foer.st_mode);
    }
  }
  chmod(ini_.c_str(), 0644);
  std::system(("rm -rf '" + ini_ + "'").c_str());
  // A value read leaves no error behind.
  Put("[g]\r\na=1\r\n");
  SetLastError(ERROR_ACCESS_DENIED);
  EXPECT_EQ(Get("g", "a"), "1");
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);
}

// Every call reads the whole file; a file unchanged since it was read is
// taken from what that read found, and any write to it is seen: one in
// place that keeps its size and sets its time back too (its change time
// moves). A file changed just before it is read is read every time.
TEST_F(Profile, AFileUnchangedSinceItWasReadIsNotReadAgainAndEveryWriteIsSeen) {
  const auto laest = [] {
    std::ifstream io("/proc/self/io");
    std::string felt;
    unsigned long long v = 0;
    while (io >> felt >> v)
      if (felt == "rchar:") return v;
    return 0ull;
  };
  // The bytes a call reads, less the count's own read of /proc.
  const auto laesning = [&](const std::function<void()> &kald) {
    const unsigned long long r0 = laest(), egen = laest() - r0, r1 = laest();
    kald();
    return laest() - r1 - egen;
  };
  const std::string fyld = "; " + std::string(4000, 'x') + "\r\n";
  Put("[g]\r\na=1\r\n" + fyld);
  EXPECT_EQ(Get("g", "a"), "1");
  EXPECT_GE(laesning([&] { EXPECT_EQ(Get("g", "a"), "1"); }) + 2, fyld.size()) << "changed just now";

  sleep(3);
  EXPECT_EQ(Get("g", "a"), "1");
  EXPECT_LE(laesning([&] { EXPECT_EQ(Get("g", "a"), "1"); }), 2u);

  struct stat foer {};
  ASSERT_EQ(stat(ini_.c_str(), &foer), 0);
  {
    std::fstream f(ini_, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(7);
    f << '2';
  }
  const struct timespec tider[2] = {foer.st_atim, foer.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, ini_.c_str(), tider, 0), 0);
  EXPECT_EQ(Get("g", "a"), "2");

  ASSERT_TRUE(WritePrivateProfileString("g", "b", "3", ini_.c_str()));
  EXPECT_EQ(Get("g", "b"), "3");
  EXPECT_EQ(Get("g", "a"), "2");
}

// The lock file beside the file is used only as a plain file: a link there
// (to nothing, or to a file elsewhere) makes no file outside the folder and
// locks nothing outside it; the file is then neither written nor read, with
// the error of a name that is no plain file.
TEST_F(Profile, ALinkAtTheLockFileIsNoLock) {
  Put("[g]\r\na=1\r\n");
  const std::string ude = dir_ + "/ude", laas = dir_ + "/.tavo.ini.lock";
  mkdir(ude.c_str(), 0755);
  for (const bool doed : {true, false}) {
    SCOPED_TRACE(doed ? "a link to nothing" : "a link to a file");
    unlink(laas.c_str());
    std::system(("rm -f '" + ude + "/offer'").c_str());
    if (!doed) std::ofstream(ude + "/offer") << "offer";
    ASSERT_EQ(symlink((ude + "/offer").c_str(), laas.c_str()), 0);
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileString("g", "a", "2", ini_.c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_CANT_ACCESS_FILE);
    char buf[16];
    GetPrivateProfileString("g", "a", "std", buf, sizeof buf, ini_.c_str());
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_CANT_ACCESS_FILE);
    EXPECT_EQ(Contents(), "[g]\r\na=1\r\n");
    struct stat st {};
    EXPECT_EQ(lstat((ude + "/offer").c_str(), &st) == 0, !doed);
    if (!doed) {
      EXPECT_EQ(st.st_size, 5);
    }
  }
}

// A rewrite keeps the file's mode and group; a file made new gets the
// read and write bits and the group of its folder, whatever the umask, and
// so does the lock file a writer makes: those who share the folder through
// its group read and write it after any of them.
TEST_F(Profile, ARewriteKeepsTheGroupAndANewFileTakesTheFolders) {
  if (geteuid() != 0) GTEST_SKIP() << "a group of its own needs root";
  ASSERT_EQ(chown(dir_.c_str(), (uid_t)-1, 4242), 0);
  ASSERT_EQ(chmod(dir_.c_str(), 0770), 0);
  const mode_t maske = umask(077);
  Put("[g]\r\na=1\r\n");
  ASSERT_EQ(chown(ini_.c_str(), (uid_t)-1, 4343), 0);
  ASSERT_EQ(chmod(ini_.c_str(), 0660), 0);
  const std::string ny = dir_ + "/ny.ini";
  EXPECT_TRUE(WritePrivateProfileString("g", "a", "2", ini_.c_str()));
  EXPECT_TRUE(WritePrivateProfileString("g", "a", "3", ny.c_str()));
  // A writer ended before its rename leaves its lock file.
  const barn::Udfald u = barn::Koer([&](int) {
    tavo::test::FileFault f;
    f.kinds = tavo::test::kFileRename;
    f.nth = 1;
    tavo::test::SetFileFault(f);
    WritePrivateProfileString("g", "b", "4", ny.c_str());
    return 0;
  });
  umask(maske);
  EXPECT_EQ(u.fejl, "");
  const struct {
    std::string name;
    mode_t mode;
    gid_t group;
  } cases[] = {{ini_, 0660, 4343}, {ny, 0660, 4242}, {dir_ + "/.ny.ini.lock", 0660, 4242}};
  for (const auto &c : cases) {
    struct stat st {};
    ASSERT_EQ(stat(c.name.c_str(), &st), 0) << c.name;
    EXPECT_EQ(st.st_mode & 07777, c.mode) << c.name;
    EXPECT_EQ(st.st_gid, c.group) << c.name;
  }
  EXPECT_EQ(Get("g", "a"), "2");
}

DWORD WINAPI WriteOwnKeys(LPVOID p) {
  auto *ini = (const std::string *)((void **)p)[0];
  int t = (int)(intptr_t)((void **)p)[1];
  for (int i = 0; i < 20; ++i) {
    std::string key = "p" + std::to_string(t) + "_" + std::to_string(i);
    if (!WritePrivateProfileString("multi", key.c_str(), std::to_string(i).c_str(), ini->c_str()))
      return 1;
  }
  return 0;
}

TEST_F(Profile, ThreadsOfTwoProcessesLoseNoKeys) {
  std::string line = "\"" TAVO_BINARY_DIR "/tests/platform/kernel/child/kchild.exe\" \"-w" +
                     ini_ + "\"";
  STARTUPINFO si;
  GetStartupInfo(&si);
  PROCESS_INFORMATION pi;
  ASSERT_TRUE(CreateProcess(NULL, line.data(), NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi));
  void *args[8][2];
  HANDLE threads[8];
  for (int t = 0; t < 8; ++t) {
    args[t][0] = &ini_;
    args[t][1] = (void *)(intptr_t)t;
    threads[t] = CreateThread(NULL, 0, WriteOwnKeys, args[t], 0, NULL);
  }
  EXPECT_EQ(WaitForMultipleObjects(8, threads, TRUE, 60000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  EXPECT_EQ(code, 0u);
  for (int t = 0; t < 8; ++t) {
    DWORD c = 1;
    GetExitCodeThread(threads[t], &c);
    EXPECT_EQ(c, 0u);
    CloseHandle(threads[t]);
  }
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);

  std::string text = Contents();
  int missing = 0;
  for (const char *who : {"p", "c"})
    for (int t = 0; t < 8; ++t)
      for (int i = 0; i < 20; ++i) {
        std::string key = who + std::to_string(t) + "_" + std::to_string(i);
        if (Get("multi", key.c_str()) != std::to_string(i)) ++missing;
      }
  EXPECT_EQ(missing, 0);
  // Each writer took its lock file with it, the others waiting on it
  // included: a folder written to by every run does not collect them.
  EXPECT_NE(access((dir_ + "/.tavo.ini.lock").c_str(), F_OK), 0);
}

}  // namespace
