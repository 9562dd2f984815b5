// The crash-safe save's recovery at start-up: a committed save is finished,
// one that was not committed is undone, and nothing of either is left.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include <sys/stat.h>

#include "GEMNING.h"
#include "LOGFIL.h"
#include "store_fixture.h"
#include "tavo/clock.h"
#include "tavo/test_dialog.h"
#include "tavo/test_file.h"

namespace {

namespace fs = std::filesystem;

class NedbrudGendan : public storetest::DataMappe {
 protected:
  void TearDown() override {
    tavo::test::ClearFileFault();
    DataMappe::TearDown();
  }

  std::string Sti(const std::string &rel) const { return std::string(StiTab.szdata) + rel; }
  void Tekst(const std::string &rel, const std::string &t) const {
    std::ofstream(rod / rel, std::ios::binary | std::ios::trunc) << t;
  }
  std::string Tekst(const std::string &rel) const {
    std::ifstream i(rod / rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(i), std::istreambuf_iterator<char>());
  }
  bool Der(const std::string &rel) const { return fs::exists(rod / rel); }

  // The nth call of the kinds fails as a file held open by another program.
  static void Optaget(unsigned kinds, uint64_t nth) {
    tavo::test::FileFault f;
    f.kinds = kinds;
    f.nth = nth;
    f.error = ERROR_SHARING_VIOLATION;
    tavo::test::SetFileFault(f);
  }

  // A save of two files whose second rename fails: committed, half done.
  void HalvtGemt() {
    Tekst("data/x.dat", "gammel x");
    Tekst("ini/y.dat", "gammel y");
    Optaget(tavo::test::kFileRename, 2);
    {
      Gemning g;
      GemFil x, y;
      ASSERT_TRUE(x.Aabn(Sti("data/x.dat").c_str()) && x.Printf("ny x") && x.Luk());
      ASSERT_TRUE(y.Aabn(Sti("ini/y.dat").c_str()) && y.Printf("ny y") && y.Luk());
      EXPECT_FALSE(g.Fuldfoer());
    }
    tavo::test::ClearFileFault();
    GemFejl fejl{};
    ASSERT_TRUE(SidsteGemFejl(&fejl));
    EXPECT_TRUE(fejl.Besluttet);
    EXPECT_EQ(fejl.Fejl, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_NE(std::string(fejl.Fil).find("y.dat"), std::string::npos) << fejl.Fil;
    ASSERT_EQ(Tekst("data/x.dat"), "ny x");
    ASSERT_EQ(Tekst("ini/y.dat"), "gammel y");
    ASSERT_TRUE(Der("data/gemning.jnl"));
  }

  void IntetTilbage() const {
    for (const char *u : {"data", "ini"})
      for (auto &e : fs::directory_iterator(rod / u)) {
        const std::string n = e.path().filename().string();
        EXPECT_EQ(n.find(kGemTmpEndelse), std::string::npos) << n;
        EXPECT_NE(n, "gemning.jnl");
      }
  }
};

TEST_F(NedbrudGendan, ACommittedSaveIsFinished) {
  HalvtGemt();
  ASSERT_TRUE(GendanAfbrudtGemning());
  EXPECT_EQ(Tekst("data/x.dat"), "ny x");
  EXPECT_EQ(Tekst("ini/y.dat"), "ny y");
  IntetTilbage();
}

// The record names the files below the data folder, so a folder copied
// elsewhere after the crash is finished where it now lies.
TEST_F(NedbrudGendan, AMovedFolderIsFinishedWhereItLies) {
  HalvtGemt();
  const fs::path gammel = rod;
  rod = rod.string() + "_flyttet";
  fs::rename(gammel, rod);
  const std::string d = DataMappeNavn(rod);
  snprintf(StiTab.szdata, sizeof StiTab.szdata, "%s", d.c_str());
  ASSERT_TRUE(GendanAfbrudtGemning());
  EXPECT_EQ(Tekst("ini/y.dat"), "ny y");
  IntetTilbage();
}

TEST_F(NedbrudGendan, TheNextSaveFinishesTheRecordFirst) {
  HalvtGemt();
  GemFil z;
  ASSERT_TRUE(z.Aabn(Sti("data/z.dat").c_str()) && z.Printf("z") && z.Luk());
  EXPECT_EQ(Tekst("ini/y.dat"), "ny y");
  EXPECT_EQ(Tekst("data/z.dat"), "z");
  IntetTilbage();
}

// A save that meets an earlier save's record and cannot finish it (the file
// still held by another program) writes nothing of its own: its failure is
// not decided, so a closing save asks before the program ends instead of
// taking the earlier save's decision for its own and losing the changes.
TEST_F(NedbrudGendan, ASaveStoppedByAnEarlierRecordIsNotDecided) {
  HalvtGemt();
  Optaget(tavo::test::kFileRename, 1);
  {
    Gemning g;
    GemFil z;
    EXPECT_FALSE(z.Aabn(Sti("data/z.dat").c_str()) && z.Printf("z") && z.Luk());
    EXPECT_FALSE(g.Fuldfoer());
    EXPECT_FALSE(g.Besluttet());
  }
  tavo::test::ClearFileFault();
  GemFejl fejl{};
  ASSERT_TRUE(SidsteGemFejl(&fejl));
  EXPECT_FALSE(fejl.Besluttet);
  EXPECT_FALSE(Der("data/z.dat"));
  // The earlier save is still finished by the next start.
  ASSERT_TRUE(GendanAfbrudtGemning());
  EXPECT_EQ(Tekst("ini/y.dat"), "ny y");
  IntetTilbage();
}

// A record cut short or damaged was never finished being written, so no
// rename was done: the new files go and the old ones stay.
TEST_F(NedbrudGendan, ARecordCutShortOrDamagedUndoesTheSave) {
  HalvtGemt();
  const std::string hel = Tekst("data/gemning.jnl");
  std::string skadet = hel;
  skadet[skadet.find("ini/y.dat")] = 'I';
  for (const std::string &journal : {hel.substr(0, hel.size() - 3), hel.substr(0, hel.size() / 2), skadet}) {
    Tekst("data/x.dat", "gammel x");
    Tekst("data/x.dat.gemny", "ny x");
    Tekst("ini/y.dat.gemny", "ny y");
    Tekst("data/gemning.jnl", journal);
    ASSERT_TRUE(GendanAfbrudtGemning());
    EXPECT_EQ(Tekst("data/x.dat"), "gammel x");
    EXPECT_EQ(Tekst("ini/y.dat"), "gammel y");
    IntetTilbage();
  }
}

TEST_F(NedbrudGendan, ARecordThatCannotBeFinishedIsKeptAndReported) {
  HalvtGemt();
  fs::remove(rod / "ini" / "y.dat");
  fs::create_directory(rod / "ini" / "y.dat");
  EXPECT_FALSE(GendanAfbrudtGemning());
  GemFejl fejl{};
  ASSERT_TRUE(SidsteGemFejl(&fejl));
  EXPECT_TRUE(fejl.Besluttet);
  EXPECT_NE(std::string(fejl.Fil).find("y.dat"), std::string::npos) << fejl.Fil;
  EXPECT_TRUE(Der("data/gemning.jnl"));
  EXPECT_TRUE(Der("ini/y.dat.gemny"));
  fs::remove(rod / "ini" / "y.dat");
  ASSERT_TRUE(GendanAfbrudtGemning());
  EXPECT_EQ(Tekst("ini/y.dat"), "ny y");
}

// A file the save removes goes with its commit and only with it: an
// abandoned save keeps it, a save refused before its commit keeps it, and a
// removal cut off after the commit is done by the next start.
TEST_F(NedbrudGendan, ARemovalGoesWithTheCommitAndOnlyWithIt) {
  Tekst("data/x.dat", "gammel x");
  Tekst("data/imp.dat", "import");
  const std::string imp = Sti("data/imp.dat");
  auto skrivX = [&] {
    GemFil x;
    ASSERT_TRUE(x.Aabn(Sti("data/x.dat").c_str()) && x.Printf("ny x") && x.Luk());
  };
  {
    Gemning g;
    skrivX();
    ASSERT_TRUE(GemSlet(imp.c_str()));
    EXPECT_FALSE(GemFindes(imp.c_str()));
  }
  EXPECT_EQ(Tekst("data/imp.dat"), "import");
  EXPECT_EQ(Tekst("data/x.dat"), "gammel x");
  IntetTilbage();

  // A folder cannot be removed as a file: refused before the commit.
  fs::create_directory(rod / "data" / "mappe");
  {
    Gemning g;
    skrivX();
    GemSlet(imp.c_str());
    GemSlet(Sti("data/mappe").c_str());
    EXPECT_FALSE(g.Fuldfoer());
    EXPECT_FALSE(g.Besluttet());
  }
  EXPECT_EQ(Tekst("data/imp.dat"), "import");
  EXPECT_EQ(Tekst("data/x.dat"), "gammel x");
  IntetTilbage();

  Optaget(tavo::test::kFileRemove, 1);
  {
    Gemning g;
    skrivX();
    GemSlet(Sti("data/ingen.dat").c_str());
    GemSlet(imp.c_str());
    EXPECT_FALSE(g.Fuldfoer());
    EXPECT_TRUE(g.Besluttet());
  }
  tavo::test::ClearFileFault();
  EXPECT_EQ(Tekst("data/x.dat"), "ny x");
  EXPECT_TRUE(Der("data/imp.dat"));
  ASSERT_TRUE(Der("data/gemning.jnl"));
  ASSERT_TRUE(GendanAfbrudtGemning());
  EXPECT_FALSE(Der("data/imp.dat"));
  IntetTilbage();
}

// A save that could not do all of its renames fails before its commit, with
// every file as it was, and the next start finds nothing to finish: no
// record that would leave the first file new and the second old.
TEST_F(NedbrudGendan, ASaveThatCannotReplaceEveryFileFailsBeforeItsCommit) {
  enum Hindring { Skrivebeskyttet, SkrivebeskyttetSlettes, MappeIStedet, TmpFjernet };
  const struct {
    Hindring hindring;
    const char *navn;
  } tilfaelde[] = {
      {Skrivebeskyttet, "a read-only data file"},
      {SkrivebeskyttetSlettes, "a read-only data file removed"},
      {MappeIStedet, "a folder where the file lies"},
      {TmpFjernet, "a temporary file removed behind the save's back"},
  };
  const fs::path y = rod / "data" / "y.dat";
  for (const auto &c : tilfaelde) {
    SCOPED_TRACE(c.navn);
    Tekst("data/x.dat", "gammel x");
    if (c.hindring == MappeIStedet) {
      fs::create_directory(y);
    } else {
      Tekst("data/y.dat", "gammel y");
    }
    if (c.hindring == Skrivebeskyttet || c.hindring == SkrivebeskyttetSlettes)
      fs::permissions(y, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
    {
      Gemning g;
      GemFil x;
      ASSERT_TRUE(x.Aabn(Sti("data/x.dat").c_str()) && x.Printf("ny x") && x.Luk());
      if (c.hindring == SkrivebeskyttetSlettes) {
        GemSlet(Sti("data/y.dat").c_str());
      } else {
        GemFil f;
        ASSERT_TRUE(f.Aabn(Sti("data/y.dat").c_str()) && f.Printf("ny y") && f.Luk());
      }
      if (c.hindring == TmpFjernet) fs::remove(rod / "data" / "y.dat.gemny");
      EXPECT_FALSE(g.Fuldfoer());
      EXPECT_FALSE(g.Besluttet());
    }
    GemFejl fejl{};
    ASSERT_TRUE(SidsteGemFejl(&fejl));
    EXPECT_FALSE(fejl.Besluttet);
    EXPECT_NE(std::string(fejl.Fil).find("y.dat"), std::string::npos) << fejl.Fil;
    EXPECT_FALSE(Der("data/gemning.jnl"));
    IntetTilbage();
    ASSERT_TRUE(GendanAfbrudtGemning());
    EXPECT_EQ(Tekst("data/x.dat"), "gammel x");
    if (c.hindring != MappeIStedet) {
      EXPECT_EQ(Tekst("data/y.dat"), "gammel y");
    }
    fs::permissions(y, fs::perms::owner_write, fs::perm_options::add);
    fs::remove_all(y);
    fs::remove(rod / "data" / "gemning.jnl");
  }
}

// Each file call of a save over two folders and a folder outside (written
// and removed, an outside file replaced and a missing one removed) fails in
// turn, of each kind: the save says so with the call's error, and the
// folder is as before the save, or, when it failed after its commit, as
// after it once the next start has finished it.
TEST_F(NedbrudGendan, EachFailingCallFailsTheSaveAndLeavesTheOldOrTheNewFiles) {
  using namespace tavo::test;
  using Filer = std::map<std::string, std::string>;
  const Filer gammel = {{"data/x.dat", "gammel x"}, {"data/z.dat", "gammel z"}, {"ini/y.dat", "gammel y"}};
  const Filer ny = {{"data/x.dat", "ny x"}, {"ini/y.dat", "ny y"}};
  const fs::path ude = rod.string() + "_ude";
  fs::create_directories(ude);
  const std::string u = DataMappeNavn(ude) + "u.txt", v = DataMappeNavn(ude) + "v.txt";
  // The file outside goes too: one that already held the new bytes would
  // be left as it is, and the save would make fewer calls.
  auto laeg = [&] {
    for (const char *rel : {"data/x.dat", "data/z.dat", "ini/y.dat"}) fs::remove(rod / rel);
    fs::remove(ude / "u.txt");
    for (const auto &[rel, t] : gammel) Tekst(rel, t);
  };
  auto nu = [&] {
    Filer f;
    for (const char *rel : {"data/x.dat", "data/z.dat", "ini/y.dat"})
      if (Der(rel)) f[rel] = Tekst(rel);
    return f;
  };
  bool besluttet = false;
  auto gem = [&] {
    Gemning g;
    GemFil x, y, ud;
    bool ok = x.Aabn(Sti("data/x.dat").c_str()) && x.Printf("ny x") && x.Luk();
    ok = GemSlet(Sti("data/z.dat").c_str()) && ok;
    ok = ud.Aabn(u.c_str()) && ud.Printf("ny u") && ud.Luk() && ok;
    ok = GemSlet(v.c_str()) && ok;
    ok = y.Aabn(Sti("ini/y.dat").c_str()) && y.Printf("ny y") && y.Luk() && ok;
    const bool gemt = g.Fuldfoer();
    EXPECT_FALSE(gemt && !ok);
    besluttet = g.Besluttet();
    return gemt;
  };
  const struct {
    unsigned kind;
    DWORD fejl;
  } arter[] = {
      {kFileOpenForWrite, ERROR_ACCESS_DENIED}, {kFileWrite, ERROR_DISK_FULL},
      {kFileFlush, ERROR_GEN_FAILURE},          {kFileRename, ERROR_SHARING_VIOLATION},
      {kFileRemove, ERROR_ACCESS_DENIED},
  };
  for (const auto &a : arter) {
    laeg();
    FileFault taelling;
    taelling.kinds = a.kind;
    SetFileFault(taelling);
    ASSERT_TRUE(gem());
    const uint64_t antal = FileCallsCounted();
    ClearFileFault();
    ASSERT_EQ(nu(), ny);
    ASSERT_GT(antal, 0u) << a.kind;
    for (uint64_t n = 1; n <= antal; ++n) {
      SCOPED_TRACE("kind " + std::to_string(a.kind) + ", call " + std::to_string(n) + " of " + std::to_string(antal));
      laeg();
      FileFault f = taelling;
      f.nth = n;
      f.error = a.fejl;
      SetFileFault(f);
      EXPECT_FALSE(gem());
      ClearFileFault();
      GemFejl fejl{};
      ASSERT_TRUE(SidsteGemFejl(&fejl));
      EXPECT_EQ(fejl.Fejl, a.fejl);
      EXPECT_EQ(fejl.Besluttet, besluttet);
      if (!besluttet) {
        EXPECT_FALSE(Der("data/gemning.jnl"));
        EXPECT_EQ(nu(), gammel);
        IntetTilbage();
      }
      ASSERT_TRUE(GendanAfbrudtGemning());
      EXPECT_EQ(nu(), besluttet ? ny : gammel);
      IntetTilbage();
      for (auto &e : fs::directory_iterator(ude)) EXPECT_EQ(e.path().extension(), ".txt") << e.path();
    }
  }
  fs::remove_all(ude);
}

// A file of the save comes out with exactly the bytes its writer gave, in
// text form with CR LF, across the writer's buffer and past it.
TEST_F(NedbrudGendan, AFileHoldsExactlyWhatItsWriterGave) {
  const std::string stor(300 * 1024 + 7, 'b');
  std::string linjer, linjerCrLf;
  for (int i = 0; i < 70000; ++i) {
    linjer += "ab\n";
    linjerCrLf += "ab\r\n";
  }
  Tekst("data/kilde.dat", "0123456789");
  const struct {
    const char *hvad;
    bool tekst;
    std::function<bool(GemFil &)> skriv;
    std::string forventet;
  } tilfaelde[] = {
      {"text lines", true, [](GemFil &f) { return f.Printf("a\nb\n"); }, "a\r\nb\r\n"},
      {"text lines past the buffer", true, [&](GemFil &f) { return f.Skriv(linjer.data(), linjer.size()); },
       linjerCrLf},
      {"an empty text", false, [](GemFil &f) { return f.Printf("%s", ""); }, ""},
      {"511 formatted bytes", false, [](GemFil &f) { return f.Printf("%s", std::string(511, 'p').c_str()); },
       std::string(511, 'p')},
      {"512 formatted bytes", false, [](GemFil &f) { return f.Printf("%s", std::string(512, 'p').c_str()); },
       std::string(512, 'p')},
      {"513 formatted bytes", false, [](GemFil &f) { return f.Printf("%s", std::string(513, 'p').c_str()); },
       std::string(513, 'p')},
      {"a piece larger than the buffer after a small one", false,
       [&](GemFil &f) { return f.Skriv("hd", 2) && f.Skriv(stor.data(), stor.size()) && f.Skriv("ft", 2); },
       "hd" + stor + "ft"},
      {"small pieces past the buffer", false,
       [](GemFil &f) {
         bool ok = true;
         for (int i = 0; i < 70000 && ok; ++i) ok = f.Skriv("abcd", 4);
         return ok;
       },
       [] {
         std::string t;
         for (int i = 0; i < 70000; ++i) t += "abcd";
         return t;
       }()},
      {"a part of another file", false,
       [&](GemFil &f) {
         HANDLE h = CreateFileA(Sti("data/kilde.dat").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                0, 0);
         const bool ok = h != INVALID_HANDLE_VALUE && f.KopierFra(h, 2, 5) && f.KopierFra(h, 0, 0);
         CloseHandle(h);
         return ok;
       },
       "23456"},
      {"a length set shorter", false, [](GemFil &f) { return f.Printf("abcdef") && f.SaetLaengde(3); }, "abc"},
  };
  for (const auto &c : tilfaelde) {
    SCOPED_TRACE(c.hvad);
    GemFil f;
    ASSERT_TRUE(f.Aabn(Sti("data/x.dat").c_str(), c.tekst));
    EXPECT_TRUE(c.skriv(f));
    EXPECT_TRUE(f.Luk());
    EXPECT_TRUE(Tekst("data/x.dat") == c.forventet) << Tekst("data/x.dat").size() << " bytes";
  }
}

// A file that would come out byte for byte as it is stays untouched (its
// inode and time), and its save names nothing; any other old content,
// however close, is replaced by exactly what the writer gave.
TEST_F(NedbrudGendan, AFileThatWouldComeOutTheSameIsLeftAsItIs) {
  std::string stor(3 * 1024 * 1024 + 11, 's');
  for (size_t i = 0; i < stor.size(); i += 4093) stor[i] = static_cast<char>('a' + i % 26);
  const std::string ny = "hd" + stor + "ft";
  const auto skriv = [&](GemFil &f) {
    return f.Skriv("hd", 2) && f.Skriv(stor.data(), stor.size()) && f.Skriv("ft", 2) &&
           f.SaetLaengde(ny.size());
  };
  const auto med = [&](size_t pos, char c) {
    std::string t = ny;
    t[pos] = c;
    return t;
  };
  const struct {
    const char *hvad;
    std::string gammel;
  } tilfaelde[] = {
      {"the same bytes", ny},
      {"one byte more", ny + "x"},
      {"one byte less", ny.substr(0, ny.size() - 1)},
      {"the first byte other", med(0, 'X')},
      {"a byte other past the first megabyte", med(1024 * 1024 + 5, 'X')},
      {"the last byte other", med(ny.size() - 1, 'X')},
      {"empty", ""},
  };
  for (const auto &c : tilfaelde) {
    SCOPED_TRACE(c.hvad);
    Tekst("data/x.dat", c.gammel);
    const auto tid = fs::last_write_time(rod / "data" / "x.dat");
    struct stat foer{};
    ASSERT_EQ(stat((rod / "data" / "x.dat").c_str(), &foer), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    GemFil f;
    ASSERT_TRUE(f.Aabn(Sti("data/x.dat").c_str()));
    ASSERT_TRUE(skriv(f));
    ASSERT_TRUE(f.Luk());
    EXPECT_TRUE(Tekst("data/x.dat") == ny);
    struct stat efter{};
    ASSERT_EQ(stat((rod / "data" / "x.dat").c_str(), &efter), 0);
    const bool samme = c.gammel == ny;
    EXPECT_EQ(f.Uaendret(), samme);
    EXPECT_EQ(efter.st_ino == foer.st_ino && fs::last_write_time(rod / "data" / "x.dat") == tid, samme);
    IntetTilbage();
  }
  // A copy equal to its source is kept; one that differs is made.
  Tekst("data/kilde.dat", "kilde");
  for (const char *gammel : {"kilde", "kildE"}) {
    Tekst("data/kopi.dat", gammel);
    bool skrevet = true;
    ASSERT_TRUE(GemKopi(Sti("data/kilde.dat").c_str(), Sti("data/kopi.dat").c_str(), &skrevet));
    EXPECT_EQ(skrevet, std::string(gammel) != "kilde") << gammel;
    EXPECT_EQ(Tekst("data/kopi.dat"), "kilde");
  }
}

// A file whose writing failed answers false to every later call, and its
// save fails; so does one opened twice.
TEST_F(NedbrudGendan, AFailedFileAnswersFalseAfterwards) {
  using namespace tavo::test;
  Tekst("data/x.dat", "gammel x");
  HANDLE kilde = CreateFileA(Sti("data/x.dat").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
  ASSERT_NE(kilde, INVALID_HANDLE_VALUE);
  const struct {
    const char *hvad;
    unsigned kind;  // the call that fails
  } tilfaelde[] = {
      {"its open", kFileOpenForWrite},
      {"its write at the close", kFileWrite},
  };
  for (const auto &c : tilfaelde) {
    SCOPED_TRACE(c.hvad);
    FileFault ff;
    ff.kinds = c.kind;
    ff.nth = 1;
    ff.error = ERROR_ACCESS_DENIED;
    ff.under = (rod / "data").string();
    SetFileFault(ff);
    GemFil f;
    if (f.Aabn(Sti("data/x.dat").c_str())) {
      EXPECT_TRUE(f.Printf("ny x"));
      EXPECT_FALSE(f.Luk());
    }
    ClearFileFault();
    EXPECT_EQ(f.Fejl(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(f.Skriv("y", 1));
    EXPECT_FALSE(f.Printf("y"));
    EXPECT_FALSE(f.KopierFra(kilde, 0, 1));
    EXPECT_FALSE(f.SaetLaengde(0));
    EXPECT_FALSE(f.Luk());
    EXPECT_EQ(Tekst("data/x.dat"), "gammel x");
    IntetTilbage();
  }
  CloseHandle(kilde);
  {
    Gemning g;
    GemFil f;
    ASSERT_TRUE(f.Aabn(Sti("data/x.dat").c_str()));
    EXPECT_FALSE(f.Aabn(Sti("data/y.dat").c_str()));
    EXPECT_TRUE(f.Printf("ny x") && f.Luk());
    EXPECT_TRUE(g.Fuldfoer());
  }
  EXPECT_EQ(Tekst("data/x.dat"), "ny x");
  EXPECT_FALSE(Der("data/y.dat"));
  // A save that writes nothing has nothing to fail.
  Gemning tom;
  EXPECT_TRUE(tom.Fuldfoer());
}

// Each writer that makes a save of its own reports that save's failure (a
// read-only file it would replace or remove, a source it cannot read);
// a copy inside a running save copies the file as that save leaves it.
TEST_F(NedbrudGendan, AWriterAloneAnswersForItsOwnSave) {
  Tekst("data/x.dat", "gammel x");
  Tekst("data/r.dat", "gammel r");
  fs::permissions(rod / "data" / "r.dat", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const std::string r = Sti("data/r.dat");
  const struct {
    const char *hvad;
    std::function<bool()> skriv;
  } tilfaelde[] = {
      {"a file", [&] {
         GemFil f;
         return f.Aabn(r.c_str()) && f.Printf("ny r") && f.Luk();
       }},
      {"a removal", [&] { return GemSlet(r.c_str()); }},
      {"a copy", [&] { return GemKopi(Sti("data/x.dat").c_str(), r.c_str()); }},
      {"a copy of a missing file", [&] { return GemKopi(Sti("data/mangler.dat").c_str(), Sti("data/y.dat").c_str()); }},
  };
  for (const auto &c : tilfaelde) {
    SCOPED_TRACE(c.hvad);
    EXPECT_FALSE(c.skriv());
    EXPECT_EQ(Tekst("data/r.dat"), "gammel r");
    EXPECT_FALSE(Der("data/y.dat"));
    IntetTilbage();
  }
  {
    Gemning g;
    GemFil f;
    ASSERT_TRUE(f.Aabn(Sti("data/x.dat").c_str()) && f.Printf("ny x") && f.Luk());
    EXPECT_TRUE(GemKopi(Sti("data/x.dat").c_str(), Sti("data/y.dat").c_str()));
    ASSERT_TRUE(g.Fuldfoer());
  }
  EXPECT_EQ(Tekst("data/y.dat"), "ny x");
}

// A save ends for this thread with its commit, and with its hand-over to
// another thread: a save started afterwards on this thread is its own, not
// a share of the one before, whose files were already decided.
TEST_F(NedbrudGendan, ASaveCommittedOrHandedOnIsNoLongerTheThreadsOwn) {
  {
    Gemning g;
    GemFil x;
    ASSERT_TRUE(x.Aabn(Sti("data/x.dat").c_str()) && x.Printf("ny x") && x.Luk());
    ASSERT_TRUE(g.Fuldfoer());
    Gemning naeste;
    GemFil y;
    ASSERT_TRUE(y.Aabn(Sti("data/y.dat").c_str()) && y.Printf("ny y") && y.Luk());
    EXPECT_TRUE(naeste.Fuldfoer());
    EXPECT_EQ(Tekst("data/y.dat"), "ny y");
  }
  {
    Gemning g;
    g.Slip();
    // The handed-on save keeps the process's lock: one started here now
    // waits for it, and without waiting is not had at all.
    Gemning her(false);
    EXPECT_FALSE(her.Aktiv());
  }
  IntetTilbage();
}

// A power cut after any call of a save over two folders, writing and
// removing, and of the next save: every state the disk may be left in
// holds, after the next start, the files of before, between or after the
// saves, and a cut after the last save has said so holds its files. (A
// record whose removal was lost would replay the first save over the
// second's temporary files.)
TEST_F(NedbrudGendan, APowerCutAtEveryCallOfTwoSavesLeavesTheFilesOfOneOfThem) {
  using Filer = std::map<std::string, std::string>;
  const Filer gammel = {{"data/x.dat", "gammel x"}, {"data/z.dat", "gammel z"}, {"ini/y.dat", "gammel y"}};
  const Filer ny = {{"data/x.dat", "ny x"}, {"ini/y.dat", "ny y"}};
  const Filer nyere = {{"data/x.dat", "nyere x"}, {"ini/y.dat", "nyere y"}};
  for (const auto &[rel, t] : gammel) Tekst(rel, t);
  tavo::test::StartPowerCutRecording(rod.string());
  {
    Gemning g;
    GemFil x, y;
    ASSERT_TRUE(x.Aabn(Sti("data/x.dat").c_str()) && x.Printf("ny x") && x.Luk());
    ASSERT_TRUE(GemSlet(Sti("data/z.dat").c_str()));
    ASSERT_TRUE(y.Aabn(Sti("ini/y.dat").c_str()) && y.Printf("ny y") && y.Luk());
    EXPECT_TRUE(g.Fuldfoer());
  }
  {
    Gemning g;
    GemFil x, y;
    EXPECT_TRUE(x.Aabn(Sti("data/x.dat").c_str()) && x.Printf("nyere x") && x.Luk());
    EXPECT_TRUE(y.Aabn(Sti("ini/y.dat").c_str()) && y.Printf("nyere y") && y.Luk());
    EXPECT_TRUE(g.Fuldfoer());
  }
  const tavo::test::PowerCutRecording r = tavo::test::StopPowerCutRecording();
  ASSERT_GT(r.afterCall.size(), 8u);
  const fs::path data = rod;
  rod = rod.string() + "_svigt";
  const std::string d = DataMappeNavn(rod);
  snprintf(StiTab.szdata, sizeof StiTab.szdata, "%s", d.c_str());
  for (size_t n = 0; n < r.afterCall.size(); ++n) {
    for (const uint32_t id : r.afterCall[n]) {
      const tavo::test::PowerCutState &s = r.states[id];
      SCOPED_TRACE("after call " + std::to_string(n) + ": " + s.what);
      fs::remove_all(rod);
      fs::create_directories(rod);
      for (const auto &m : s.folders) fs::create_directories(rod / m);
      for (const auto &[rel, i] : s.files) Tekst(rel, r.contents[i]);
      ASSERT_TRUE(GendanAfbrudtGemning());
      Filer nu;
      for (const char *u : {"data", "ini"})
        for (auto &e : fs::directory_iterator(rod / u)) {
          const std::string rel = std::string(u) + "/" + e.path().filename().string();
          if (rel != "ini/tavo.ini") nu[rel] = Tekst(rel);
        }
      if (n + 1 == r.afterCall.size()) {
        EXPECT_EQ(nu, nyere);
      } else {
        EXPECT_TRUE(nu == gammel || nu == ny || nu == nyere) << ::testing::PrintToString(nu);
      }
    }
  }
  fs::remove_all(rod);
  rod = data;
}

// Another program on the folder, as its lock file shows it: a save of its
// own (the savers' byte), a load (the commit's byte shared), a commit (that
// byte alone) or a save at the gate before its commit. A save here waits
// its time and fails with the folder as it was; a load waits only for a
// commit. Let go, the folder is free again, also of a load that has ended.
TEST_F(NedbrudGendan, AnotherProgramsLockKeepsASaveOrALoadOutForItsTime) {
  const struct {
    DWORD byte;
    bool alene;
    DWORD laesning;  // what a load here meets
    const char *navn;
  } tilfaelde[] = {
      {0, true, 0, "another program's save"},
      {1, false, 0, "another program's load"},
      {1, true, ERROR_LOCK_VIOLATION, "another program's commit"},
      {2, true, ERROR_LOCK_VIOLATION, "another program's save at the gate"},
  };
  struct Ventetid {
    DWORD foer = GemningVentetid;
    Ventetid() { GemningVentetid = 50; }
    ~Ventetid() { GemningVentetid = foer; }
  } kort;
  char laas[kStiLaengde];
  ASSERT_TRUE(GemLaasSti(laas, sizeof laas));
  const std::string x = Sti("data/x.dat");
  Tekst("data/x.dat", "gammel x");
  for (const auto &c : tilfaelde) {
    SCOPED_TRACE(c.navn);
    HANDLE h = CreateFileA(laas, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, 0);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    OVERLAPPED ov{};
    ov.Offset = c.byte;
    ASSERT_TRUE(LockFileEx(h, (c.alene ? LOCKFILE_EXCLUSIVE_LOCK : 0) | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov));
    {
      Gemning g;
      GemFil f;
      if (f.Aabn(x.c_str()) && f.Printf("ny x")) f.Luk();
      EXPECT_FALSE(g.Fuldfoer());
      EXPECT_FALSE(g.Besluttet());
    }
    GemFejl fejl{};
    ASSERT_TRUE(SidsteGemFejl(&fejl));
    EXPECT_EQ(fejl.Fejl, static_cast<DWORD>(ERROR_LOCK_VIOLATION));
    EXPECT_STREQ(fejl.Fil, laas);
    EXPECT_EQ(Tekst("data/x.dat"), "gammel x");
    IntetTilbage();
    tavo::test::StartDialogScript();
    VisGemFejl(0, fejl);
    const auto bokse = tavo::test::MessageBoxesShown();
    tavo::test::StopDialogScript();
    ASSERT_EQ(bokse.size(), 1u);
    EXPECT_NE(bokse[0].text.find("et andet program gemmer i datamappen"), std::string::npos) << bokse[0].text;
    const std::string fejlTekst = WindowsFejlTekst(fejl.Fejl);
    ASSERT_FALSE(fejlTekst.empty());
    EXPECT_EQ(std::string("\r\n ").find(fejlTekst.back()), std::string::npos) << fejlTekst;
    EXPECT_NE(bokse[0].text.find("Fejl: " + fejlTekst + " (33)"), std::string::npos) << bokse[0].text;
    {
      DataLaesning l;
      EXPECT_EQ(l.Fejl(), c.laesning);
    }
    if (c.byte == 0) {
      Gemning uden(false);
      EXPECT_FALSE(uden.Aktiv());
      EXPECT_FALSE(uden.Fuldfoer());
      EXPECT_FALSE(GendanAfbrudtGemning());
    }
    CloseHandle(h);
  }
  // Another program's save that ends within the wait is waited for.
  {
    HANDLE h = CreateFileA(laas, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, 0);
    OVERLAPPED ov{};
    ASSERT_TRUE(LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov));
    GemningVentetid = 20000;
    std::thread slip([h] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      CloseHandle(h);
    });
    GemFil f;
    EXPECT_TRUE(f.Aabn(x.c_str()) && f.Printf("ventet x") && f.Luk());
    slip.join();
    GemningVentetid = 50;
    EXPECT_EQ(Tekst("data/x.dat"), "ventet x");
  }
  {
    DataLaesning l;
    ASSERT_EQ(l.Fejl(), 0u);
  }
  std::thread([&] {
    GemFil f;
    EXPECT_TRUE(f.Aabn(x.c_str()) && f.Printf("ny x") && f.Luk());
  }).join();
  EXPECT_EQ(Tekst("data/x.dat"), "ny x");

  // A save inside a load commits, and the load holds its share again.
  HANDLE h = CreateFileA(laas, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, 0);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  OVERLAPPED ov{};
  ov.Offset = 1;
  {
    DataLaesning l;
    ASSERT_EQ(l.Fejl(), 0u);
    GemFil f;
    EXPECT_TRUE(f.Aabn(x.c_str()) && f.Printf("nyere x") && f.Luk());
    EXPECT_FALSE(LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov));
  }
  EXPECT_EQ(Tekst("data/x.dat"), "nyere x");

  // A committed save's renames wait for another program's load, and are
  // done by the next start after it.
  HalvtGemt();
  ASSERT_TRUE(LockFileEx(h, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov));
  EXPECT_FALSE(GendanAfbrudtGemning());
  GemFejl fejl{};
  ASSERT_TRUE(SidsteGemFejl(&fejl));
  EXPECT_EQ(fejl.Fejl, static_cast<DWORD>(ERROR_LOCK_VIOLATION));
  EXPECT_TRUE(fejl.Besluttet);
  EXPECT_EQ(Tekst("ini/y.dat"), "gammel y");
  CloseHandle(h);
  ASSERT_TRUE(GendanAfbrudtGemning());
  EXPECT_EQ(Tekst("ini/y.dat"), "ny y");
}

// The names of the lock file and of the commit record are refused, not cut
// short, by a buffer without room for their terminator.
TEST_F(NedbrudGendan, ANameIsRefusedByABufferOneTooShort) {
  const struct {
    bool (*sti)(char *, size_t);
    std::string navn;
  } tilfaelde[] = {
      {GemLaasSti, std::string(StiTab.szdata) + "gemning.laas"},
      {GemJournalSti, std::string(StiTab.szdata) + "data/gemning.jnl"},
  };
  for (const auto &c : tilfaelde) {
    SCOPED_TRACE(c.navn);
    char buf[kStiLaengde];
    EXPECT_FALSE(c.sti(buf, c.navn.size()));
    ASSERT_TRUE(c.sti(buf, c.navn.size() + 1));
    EXPECT_EQ(std::string(buf), c.navn);
  }
}

// The save benchmark's run without flushes saves all the same.
TEST_F(NedbrudGendan, WithoutFlushesASaveStillSaves) {
  GemningFsync = false;
  GemFil f;
  const bool ok = f.Aabn(Sti("data/x.dat").c_str()) && f.Printf("ny x") && f.Luk();
  GemningFsync = true;
  EXPECT_TRUE(ok);
  EXPECT_EQ(Tekst("data/x.dat"), "ny x");
}

// A file written after its removal in the same save is written; one
// removed after it was written goes, its new version too.
TEST_F(NedbrudGendan, TheLastOfARemovalAndAWriteOfOneFileHolds) {
  Tekst("data/x.dat", "gammel x");
  const std::string x = Sti("data/x.dat");
  {
    Gemning g;
    GemSlet(x.c_str());
    GemFil f;
    ASSERT_TRUE(f.Aabn(x.c_str()) && f.Printf("ny x") && f.Luk());
    EXPECT_TRUE(GemFindes(x.c_str()));
    ASSERT_TRUE(g.Fuldfoer());
  }
  EXPECT_EQ(Tekst("data/x.dat"), "ny x");
  {
    Gemning g;
    GemFil f;
    ASSERT_TRUE(f.Aabn(x.c_str()) && f.Printf("nyere x") && f.Luk());
    GemSlet(x.c_str());
    ASSERT_TRUE(g.Fuldfoer());
  }
  EXPECT_FALSE(Der("data/x.dat"));
  IntetTilbage();
}

// Temporary files of this program's earlier versions go too, and the
// scratch files a writer fills beside its file (a kill before they are put
// in place leaves them); other files stay.
TEST_F(NedbrudGendan, LeftoversOfEarlierVersionsAreRemoved) {
  for (const char *rel : {"data/skemabeg.tmp", "data/timoak.tmp", "data/CntLokaleBeg.tmp", "data/akti.konv",
                          "data/skemabegkopi.dat.tmp", "data/hontim.gemtmp", "data/akti.DAT.gemny",
                          "data/exp.dat.gemtmp", "ini/skrm.ini.gemtmp",
                          "ini/ElvRelLokal.tmp", "ini/kopi.ini", "ini/group.ini.tmp", "ini/grupper.ini.gemny",
                          "ini/.grupper.ini.Ab12Cd"})
    Tekst(rel, "rest");
  for (const char *rel : {"data/akti.DAT", "data/noter.tmp", "ini/grupper.ini", "ini/.grupper.ini.lock", "ini/tavo.ini"})
    Tekst(rel, "bliver");
  ASSERT_TRUE(GendanAfbrudtGemning());
  std::set<std::string> tilbage;
  for (const char *u : {"data", "ini"})
    for (auto &e : fs::directory_iterator(rod / u)) tilbage.insert(std::string(u) + "/" + e.path().filename().string());
  // The profile layer's lock file goes with the leftover it guarded.
  EXPECT_EQ(tilbage, (std::set<std::string>{"data/akti.DAT", "data/noter.tmp", "ini/grupper.ini", "ini/tavo.ini"}));
}

// A save abandoned before its commit (a writer's failure, or never
// committed) leaves nothing behind and changes nothing.
TEST_F(NedbrudGendan, AnAbandonedSaveLeavesNothing) {
  Tekst("data/x.dat", "gammel x");
  {
    Gemning g;
    GemFil x, y;
    ASSERT_TRUE(x.Aabn(Sti("data/x.dat").c_str()) && x.Printf("ny x") && x.Luk());
    ASSERT_TRUE(y.Aabn(Sti("ini/y.dat").c_str()) && y.Printf("ny y"));
    // y is dropped unclosed: the save fails; g is never committed.
  }
  EXPECT_EQ(Tekst("data/x.dat"), "gammel x");
  EXPECT_FALSE(Der("ini/y.dat"));
  IntetTilbage();
  // A writer's failure fails the save it is part of, and later files are
  // not even started. The log has the first failure, which the save
  // reports.
  ASSERT_EQ(AabnLog(), 1);
  {
    Gemning g;
    GemMislykket(Sti("data/w.dat").c_str(), ERROR_ACCESS_DENIED);
    GemMislykket(Sti("data/v.dat").c_str(), ERROR_SHARING_VIOLATION);
    GemFil x;
    EXPECT_FALSE(x.Aabn(Sti("data/x.dat").c_str()));
    EXPECT_EQ(x.Fejl(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(g.Fuldfoer());
  }
  LukLog();
  EXPECT_EQ(Tekst("data/x.dat"), "gammel x");
  IntetTilbage();
  const std::string log = Tekst("log/tavo.log");
  EXPECT_NE(log.find("w.dat"), std::string::npos) << log;
  EXPECT_EQ(log.find("v.dat"), std::string::npos) << log;
}

}  // namespace

namespace {

// A file's identity on the disk: a replaced file is a new inode.
std::pair<ino_t, int64_t> Identitet(const fs::path &p) {
  struct stat st {};
  if (stat(p.c_str(), &st) != 0) return {0, 0};
  return {st.st_ino, static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

}  // namespace

// A file the save writes exactly as it lies on the disk is left there, its
// time and inode too, so a save of unchanged data rewrites nothing; any
// difference, at any place or in the length, replaces it.
TEST_F(NedbrudGendan, AFileWrittenAsItLiesIsLeftAloneAndAnyDifferenceReplacesIt) {
  struct Tilfaelde {
    const char *navn;
    bool findes;  // a file lies there before
    std::string gammel, ny;
    bool tekst;
    int64_t laengde;  // -1: no SaetLaengde
    bool efterlades;
  };
  const std::string stor(3 * (1 << 18) + 17, 'q');  // more than the write buffer holds
  std::string storAendret = stor;
  storAendret[(1 << 18) + 5] = 'r';
  const Tilfaelde tilfaelde[] = {
      {"same bytes", true, "abc", "abc", false, -1, true},
      {"one byte differs", true, "abc", "abd", false, -1, false},
      {"the new is shorter", true, "abcd", "abc", false, -1, false},
      {"the new is longer", true, "abc", "abcd", false, -1, false},
      {"cut shorter by its length", true, "abc", "abcd", false, 3, false},
      {"the same length set", true, "abcd", "abcd", false, 4, true},
      {"text mode writes CR LF", true, "a\r\nb", "a\nb", true, -1, true},
      {"no file before", false, "", "abc", false, -1, false},
      {"a large file the same", true, stor, stor, false, -1, true},
      {"a large file differing past the buffer", true, stor, storAendret, false, -1, false},
  };
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    fs::remove(rod / "data/x.dat");
    if (t.findes) Tekst("data/x.dat", t.gammel);
    const auto foer = Identitet(rod / "data/x.dat");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    {
      Gemning g;
      GemFil f;
      ASSERT_TRUE(f.Aabn(Sti("data/x.dat").c_str(), t.tekst) && f.Skriv(t.ny.data(), t.ny.size()));
      if (t.laengde >= 0) {
        ASSERT_TRUE(f.SaetLaengde(static_cast<uint64_t>(t.laengde)));
      }
      ASSERT_TRUE(f.Luk());
      ASSERT_TRUE(g.Fuldfoer());
    }
    std::string forventet = t.tekst ? "a\r\nb" : t.ny;
    if (t.laengde >= 0) forventet.resize(static_cast<size_t>(t.laengde));
    EXPECT_EQ(Tekst("data/x.dat"), forventet);
    EXPECT_EQ(Identitet(rod / "data/x.dat") == foer, t.efterlades);
    IntetTilbage();
  }
  // Written twice in one save, the second time as it lies: the second
  // version holds, not the first.
  Tekst("data/x.dat", "gammel");
  {
    Gemning g;
    GemFil a, b;
    ASSERT_TRUE(a.Aabn(Sti("data/x.dat").c_str()) && a.Printf("ny") && a.Luk());
    ASSERT_TRUE(b.Aabn(Sti("data/x.dat").c_str()) && b.Printf("gammel") && b.Luk());
    ASSERT_TRUE(g.Fuldfoer());
  }
  EXPECT_EQ(Tekst("data/x.dat"), "gammel");
  // Removed and then written as it lies: it stays.
  {
    Gemning g;
    GemSlet(Sti("data/x.dat").c_str());
    GemFil f;
    ASSERT_TRUE(f.Aabn(Sti("data/x.dat").c_str()) && f.Printf("gammel") && f.Luk());
    ASSERT_TRUE(g.Fuldfoer());
  }
  EXPECT_EQ(Tekst("data/x.dat"), "gammel");
  IntetTilbage();
}

// The box of a failed save tells whether the last saved data stand (nothing
// was decided) or the save is finished at the next start (it was), for a
// name that is no plain file as for any other error; a refused record and
// another program's lock have boxes of their own.
TEST_F(NedbrudGendan, TheBoxOfAFailedSaveSaysWhetherItWasDecided) {
  const struct {
    DWORD fejl;
    bool besluttet, afvist;
    const char *start;
  } tabel[] = {
      {ERROR_CANT_ACCESS_FILE, false, false, "Data blev ikke gemt; de sidst gemte data er uændrede.\n\nFilen\n"},
      {ERROR_CANT_ACCESS_FILE, true, false, "Gemningen kunne ikke gøres helt færdig.\n\nFilen\n"},
      {ERROR_DISK_FULL, false, false, "Data blev ikke gemt.\n\nFil: "},
      {ERROR_DISK_FULL, true, false, "Gemningen kunne ikke gøres helt færdig.\n\nFil: "},
      {ERROR_BAD_PATHNAME, false, true, "Datamappen har en journal over en afbrudt gemning"},
      {ERROR_LOCK_VIOLATION, false, false, "Data blev ikke gemt: et andet program gemmer i datamappen."},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(testing::Message() << t.fejl << (t.besluttet ? " decided" : "") << (t.afvist ? " refused" : ""));
    GemFejl f{};
    snprintf(f.Fil, sizeof f.Fil, "%s", Sti("data/akti.DAT").c_str());
    f.Fejl = t.fejl;
    f.Besluttet = t.besluttet;
    f.Afvist = t.afvist;
    tavo::test::StartDialogScript();
    VisGemFejl(0, f);
    const auto bokse = tavo::test::MessageBoxesShown();
    tavo::test::StopDialogScript();
    ASSERT_EQ(bokse.size(), 1u);
    EXPECT_EQ(bokse[0].caption, "Gem");
    EXPECT_EQ(bokse[0].text.rfind(t.start, 0), 0u) << bokse[0].text;
    EXPECT_NE(bokse[0].text.find(f.Fil), std::string::npos) << bokse[0].text;
  }
}

// The file memory keeps a file only once its last write is two whole
// seconds older than the clock: a write in place within the same tick of the
// file system's clock would keep its time. The bytes kept are no more than
// the file holds.
TEST_F(NedbrudGendan, AFileIsRememberedOnlyOnceItsLastWriteIsTwoSecondsOld) {
  const std::string sti = Sti("data/husk.dat");
  Tekst("data/husk.dat", "0123456789");
  // A whole second, so that the clock (whole seconds when faked) can stand
  // exactly on the boundary; 2011 puts it far from the real clock too.
  constexpr int64_t kSkrevet = 1'300'000'000;
  const struct timespec tider[2] = {{kSkrevet, 0}, {kSkrevet, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (rod / "data/husk.dat").c_str(), tider, 0), 0);
  FilId id;
  ASSERT_TRUE(HentFilId(sti.c_str(), &id));
  ASSERT_EQ(id.Stoerrelse, 10u);
  const struct {
    int64_t nu;
    std::string begyndelse;
    bool husket;
  } tabel[] = {
      {kSkrevet + 1, "0123", false},
      {kSkrevet + 2, "0123", true},
      {kSkrevet + 3600, "0123456789", true},
      {kSkrevet + 3600, "0123456789x", false},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(testing::Message() << t.nu - kSkrevet << " s, " << t.begyndelse.size() << " bytes");
    GlemFil(sti.c_str());
    tavo::SetFakeClock(t.nu);
    HuskFil(sti.c_str(), id, t.begyndelse);
    tavo::ClearFakeClock();
    KendtFil k;
    ASSERT_EQ(FilKendt(sti.c_str(), &k), t.husket);
    if (t.husket) {
      EXPECT_EQ(k.Begyndelse, t.begyndelse);
    }
  }
  // A record that can no longer be trusted is dropped, not left standing.
  KendtFil k;
  tavo::SetFakeClock(kSkrevet + 3600);
  HuskFil(sti.c_str(), id, "0123");
  tavo::ClearFakeClock();
  ASSERT_TRUE(FilKendt(sti.c_str(), &k));
  tavo::SetFakeClock(kSkrevet + 1);
  HuskFil(sti.c_str(), id, "0123");
  tavo::ClearFakeClock();
  EXPECT_FALSE(FilKendt(sti.c_str(), &k));
}
