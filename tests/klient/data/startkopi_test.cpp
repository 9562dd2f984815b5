// The start copies of the two event files and the quit-without-saving restore.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <sstream>

#include "GEMNING.h"
#include "INDSTIL.h"
#include "SIDEFIL.h"
#include "SKEREC.h"
#include "TAVODATA.h"
#include "TIMOAK.h"
#include "store_fixture.h"
#include "tavo/clock.h"
#include "tavo/test_file.h"

namespace {

using storetest::Bytes;

class StartKopi : public storetest::DataMappe {
 protected:
  void Tekst(const std::string &navn, const std::string &t) { Skriv(navn, Bytes(t.begin(), t.end())); }
  std::string Tekst(const std::string &navn) {
    Bytes b = Laes(navn);
    return std::string(b.begin(), b.end());
  }
  // The next file opened for writing, anywhere or only in the data folder,
  // fails with this error.
  void FoersteSkrivningFejler(DWORD fejl, bool iData) const {
    tavo::test::FileFault f;
    f.kinds = tavo::test::kFileOpenForWrite;
    f.nth = 1;
    f.error = fejl;
    if (iData) f.under = (rod / "data").string();
    tavo::test::SetFileFault(f);
  }
  // The disk fills at the next file opened for writing.
  void DiskFuldVedFoersteSkrivning() const { FoersteSkrivningFejler(ERROR_DISK_FULL, false); }
  void TearDown() override {
    memset(AendringsTaellere, 0, sizeof AendringsTaellere);
    DataMappe::TearDown();
  }
  // A side file: "<week or month> <rows>" and the rows of each part, after
  // the part's empty row 0.
  template <class Afsnit>
  static Bytes SideFil(uint32_t recSize, const Afsnit &afsnit) {
    Bytes b = storetest::NyHeader(1, 0, recSize);
    for (const auto &[vaerdi, raekker] : afsnit) {
      const std::string linje = std::to_string(vaerdi) + " " + std::to_string(raekker.size() + 1) + "\n";
      b.insert(b.end(), linje.begin(), linje.end());
      b.insert(b.end(), recSize, 0);
      for (const auto &r : raekker) {
        const auto *p = reinterpret_cast<const uint8_t *>(&r);
        b.insert(b.end(), p, p + sizeof r);
      }
    }
    return b;
  }
};

// The background save writes the event files too, so what is on disk at quit
// is not what the user saved; leaving without saving goes back to the last
// complete save, not to the state at start.
TEST_F(StartKopi, QuitWithoutSavingRestoresTheLastSave) {
  Tekst("skemabeg.dat", "start-s");
  Tekst("timoak.dat", "start-t");
  GemStartKopi();  // after start-up loading
  Tekst("skemabeg.dat", "auto-s");
  Tekst("timoak.dat", "auto-t");
  Tekst("skemabeg.dat", "gemt-s");  // save all ...
  Tekst("timoak.dat", "gemt-t");
  GemStartKopi();                   // ... refreshes the copies
  Tekst("skemabeg.dat", "senere-s");
  Tekst("timoak.dat", "senere-t");
  GendanStartKopi();
  EXPECT_EQ(Tekst("skemabeg.dat"), "gemt-s");
  EXPECT_EQ(Tekst("timoak.dat"), "gemt-t");
  EXPECT_EQ(Tekst("skemabegkopi.dat"), "gemt-s");
}

TEST_F(StartKopi, StartTidHoldsTheChangeSumsAndTheTime) {
  for (int i = 0; i < kAntalAendringsTaellere; ++i) AendringsTaellere[i] = static_cast<uint32_t>(i + 1);
  Tekst("skemabeg.dat", "s");
  Tekst("timoak.dat", "t");
  time_t foer = time(nullptr);
  GemStartKopi();
  unsigned long a = 0, b = 0;
  uint64_t t = 0;
  ASSERT_EQ(sscanf(Tekst("StartTid.dat").c_str(), "%lu, %lu, %" SCNu64, &a, &b, &t), 3);
  EXPECT_EQ(a, 1u + 2 + 3 + 4);
  EXPECT_EQ(b, 5u + 6 + 7 + 8);
  EXPECT_GE(t, static_cast<uint64_t>(foer));
  EXPECT_LE(t, static_cast<uint64_t>(time(nullptr)));
}

// Inside a save the copies follow the event files that save writes: the
// other copy stays as it is, and a save that writes neither leaves the
// copies and their time alone. A copy of its own that failed leaves its
// pair unknown, so the next save copies both.
TEST_F(StartKopi, ASaveCopiesWhatItWritesAndWhatAFailedCopyLeftBehind) {
  const auto ino = [this](const char *navn) {
    struct stat st{};
    EXPECT_EQ(stat((rod / "data" / navn).c_str(), &st), 0) << navn;
    return st.st_ino;
  };
  const auto gem = [](const char *skemabeg) {
    Gemning g;
    if (skemabeg) {
      GemFil f;
      char sti[kStiLaengde];
      ASSERT_TRUE(DataFilSti(sti, sizeof sti, "skemabeg", ".dat"));
      ASSERT_TRUE(f.Aabn(sti) && f.Printf("%s", skemabeg) && f.Luk());
    }
    EXPECT_TRUE(GemStartKopi());
    EXPECT_TRUE(g.Fuldfoer());
  };
  // The time file's line holds the time: each step at another second.
  struct Ur {
    ~Ur() { tavo::ClearFakeClock(); }
  } ur;
  tavo::SetFakeClock(1767268800);
  Tekst("skemabeg.dat", "s1");
  Tekst("timoak.dat", "t1");
  ASSERT_TRUE(GemStartKopi());
  const ino_t s1 = ino("skemabegkopi.dat"), t1 = ino("timoakkopi.dat"), tid1 = ino("StartTid.dat");

  tavo::SetFakeClock(1767268900);
  gem(nullptr);
  EXPECT_EQ(ino("skemabegkopi.dat"), s1);
  EXPECT_EQ(ino("timoakkopi.dat"), t1);
  EXPECT_EQ(ino("StartTid.dat"), tid1);

  gem("s2");
  EXPECT_EQ(Tekst("skemabegkopi.dat"), "s2");
  EXPECT_EQ(ino("timoakkopi.dat"), t1);
  EXPECT_NE(ino("StartTid.dat"), tid1);

  // The postings file changed since the copy, and its copy fails.
  Tekst("timoak.dat", "t3");
  DiskFuldVedFoersteSkrivning();
  EXPECT_FALSE(GemStartKopi());
  tavo::test::ClearFileFault();
  EXPECT_EQ(Tekst("timoakkopi.dat"), "t1");
  gem(nullptr);
  EXPECT_EQ(Tekst("timoakkopi.dat"), "t3");
  EXPECT_EQ(Tekst("skemabegkopi.dat"), "s2");
}

// Where the file system makes links, a copy is its file under a second name
// from the commit that wrote the file on: its bytes are neither read nor
// written again, and a start that finds the pair so reads neither. A file
// replaced later (every writer renames a new file over the old) leaves the
// copy holding the version it had, for the restore. Where a link is
// refused (a share without links), the bytes are copied as before.
TEST_F(StartKopi, ACopyIsItsFileUnderASecondNameWhereLinksCanBeMade) {
  const auto id = [this](const char *navn) {
    struct stat st{};
    EXPECT_EQ(stat(Fil(navn).c_str(), &st), 0) << navn;
    return st.st_ino;
  };
  const auto laest = storetest::LaestAfProcessen;
  const std::string stor(1 << 20, 's');
  Tekst("skemabeg.dat", stor);
  Tekst("timoak.dat", "t1");
  // A folder copied file by file: the copies are files of their own.
  Tekst("skemabegkopi.dat", stor);
  Tekst("timoakkopi.dat", "t1");
  uint64_t foer = laest();
  ASSERT_TRUE(GemStartKopi());
  EXPECT_LT(laest() - foer, stor.size()) << "the pairs were compared";
  EXPECT_EQ(id("skemabegkopi.dat"), id("skemabeg.dat"));
  EXPECT_EQ(id("timoakkopi.dat"), id("timoak.dat"));
  foer = laest();
  ASSERT_TRUE(GemStartKopi());
  EXPECT_LT(laest() - foer, stor.size()) << "the next start read the pair";

  // A save writes the event file: its copy is the new version.
  {
    Gemning g;
    GemFil f;
    const std::string sti = std::string(StiTab.szdata) + "data/skemabeg.dat";
    ASSERT_TRUE(f.Aabn(sti.c_str()) && f.Printf("s2") && f.Luk());
    ASSERT_TRUE(g.Fuldfoer());
  }
  EXPECT_EQ(Tekst("skemabegkopi.dat"), "s2");
  EXPECT_EQ(id("skemabegkopi.dat"), id("skemabeg.dat"));
  // Another program's save replaces it; leaving without saving goes back.
  Tekst("skemabeg.dat", "anden");
  EXPECT_EQ(Tekst("skemabegkopi.dat"), "s2");
  ASSERT_TRUE(GendanStartKopi());
  EXPECT_EQ(Tekst("skemabeg.dat"), "s2");
  EXPECT_FALSE(Findes("skemabeg.dat.gemny"));

  // The event file's link refused as a share without links refuses it:
  // that copy is made of bytes, the other is still a link.
  Tekst("skemabeg.dat", "s3");
  Tekst("timoak.dat", "t3");
  FoersteSkrivningFejler(ERROR_NOT_SUPPORTED, true);
  EXPECT_TRUE(GemStartKopi());
  EXPECT_TRUE(tavo::test::FileFaultHappened());
  tavo::test::ClearFileFault();
  EXPECT_EQ(Tekst("skemabegkopi.dat"), "s3");
  EXPECT_NE(id("skemabegkopi.dat"), id("skemabeg.dat"));
  EXPECT_EQ(Tekst("timoakkopi.dat"), "t3");
  EXPECT_EQ(id("timoakkopi.dat"), id("timoak.dat"));
}

// Only a file system without links refuses a link for want of them (a
// network share, FAT, another user's file): there the copy is made of
// bytes and the save goes on. Any other refusal fails the save as a failed
// copy would, and it changes nothing.
TEST_F(StartKopi, ALinkRefusedForWantOfLinksIsACopyAnyOtherRefusalFailsTheSave) {
  struct Ur {
    ~Ur() { tavo::ClearFakeClock(); }
  } ur;
  const auto id = [this](const char *navn) {
    struct stat st{};
    EXPECT_EQ(stat(Fil(navn).c_str(), &st), 0) << navn;
    return st.st_ino;
  };
  Tekst("skemabeg.dat", "s0");
  Tekst("timoak.dat", "t0");
  ASSERT_TRUE(GemStartKopi());
  const struct {
    DWORD fejl;
    bool kopi;  // a copy of bytes and the save done; else the save failed
  } tabel[] = {{ERROR_NOT_SUPPORTED, true},
               {ERROR_NOT_SAME_DEVICE, true},
               {ERROR_INVALID_FUNCTION, true},
               {ERROR_ACCESS_DENIED, false}};
  int64_t sekund = 1767268800;
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.fejl);
    tavo::SetFakeClock(++sekund);
    const std::string ny = "s" + std::to_string(sekund);
    const std::string fil = Tekst("skemabeg.dat"), kopi = Tekst("skemabegkopi.dat"), tid = Tekst("StartTid.dat");
    {
      Gemning g;
      GemFil f;
      const std::string sti = std::string(StiTab.szdata) + "data/skemabeg.dat";
      ASSERT_TRUE(f.Aabn(sti.c_str()) && f.Printf("%s", ny.c_str()) && f.Luk());
      FoersteSkrivningFejler(t.fejl, true);
      EXPECT_EQ(g.Fuldfoer(), t.kopi);
      ASSERT_TRUE(tavo::test::FileFaultHappened());
      EXPECT_EQ(std::filesystem::path(tavo::test::LastFileFaultHit().path).filename(), "skemabegkopi.dat.gemny");
      tavo::test::ClearFileFault();
    }
    if (t.kopi) {
      EXPECT_EQ(Tekst("skemabeg.dat"), ny);
      EXPECT_EQ(Tekst("skemabegkopi.dat"), ny);
      EXPECT_NE(id("skemabegkopi.dat"), id("skemabeg.dat"));
      EXPECT_NE(Tekst("StartTid.dat"), tid);
    } else {
      EXPECT_EQ(Tekst("skemabeg.dat"), fil);
      EXPECT_EQ(Tekst("skemabegkopi.dat"), kopi);
      EXPECT_EQ(Tekst("StartTid.dat"), tid);
      GemFejl fejl{};
      ASSERT_TRUE(SidsteGemFejl(&fejl));
      EXPECT_EQ(fejl.Fejl, static_cast<DWORD>(ERROR_ACCESS_DENIED));
      EXPECT_NE(strstr(fejl.Fil, "skemabegkopi.dat"), nullptr) << fejl.Fil;
    }
  }
}

// A copy's temporary name left by another program is removed before the
// link takes it; one that cannot be removed fails the save with the error
// of that removal, and the copy is as before.
TEST_F(StartKopi, AStaleTemporaryNameOfACopyIsRemovedOrFailsTheSave) {
  Tekst("skemabeg.dat", "s1");
  Tekst("timoak.dat", "t1");
  Tekst("skemabegkopi.dat", "s0");
  Tekst("skemabegkopi.dat.gemny", "gammel");
  tavo::test::FileFault f;
  f.kinds = tavo::test::kFileRemove;
  f.nth = 1;
  f.error = ERROR_ACCESS_DENIED;
  f.under = (rod / "data").string();
  tavo::test::SetFileFault(f);
  EXPECT_FALSE(GemStartKopi());
  ASSERT_TRUE(tavo::test::FileFaultHappened());
  EXPECT_EQ(std::filesystem::path(tavo::test::LastFileFaultHit().path).filename(), "skemabegkopi.dat.gemny");
  tavo::test::ClearFileFault();
  GemFejl fejl{};
  ASSERT_TRUE(SidsteGemFejl(&fejl));
  EXPECT_EQ(fejl.Fejl, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_NE(strstr(fejl.Fil, "skemabegkopi.dat"), nullptr) << fejl.Fil;
  EXPECT_EQ(Tekst("skemabegkopi.dat"), "s0");

  EXPECT_TRUE(GemStartKopi());
  EXPECT_FALSE(Findes("skemabegkopi.dat.gemny"));
  EXPECT_EQ(Tekst("skemabegkopi.dat"), "s1");
  EXPECT_EQ(Tekst("skemabeg.dat"), "s1");
}

// A pair that already is one file is left alone: a start makes no new name
// for it (an empty file too), and the save after a failed copy of such
// pairs writes neither the copies nor their time again.
TEST_F(StartKopi, PairsThatAreOneFileAreLeftAlone) {
  // Each step at another second, so that a time file written anew differs.
  struct Ur {
    ~Ur() { tavo::ClearFakeClock(); }
  } ur;
  int64_t sekund = 1767268800;
  tavo::SetFakeClock(sekund);
  Tekst("skemabeg.dat", std::string(4096, 's'));
  Tekst("timoak.dat", "");
  ASSERT_TRUE(GemStartKopi());
  const auto aabninger = [&](const std::function<bool()> &gem) {
    tavo::SetFakeClock(++sekund);
    tavo::test::FileFault f;
    f.kinds = tavo::test::kFileOpenForWrite;
    f.under = (rod / "data").string();
    tavo::test::SetFileFault(f);
    EXPECT_TRUE(gem());
    const uint64_t n = tavo::test::FileCallsCounted();
    tavo::test::ClearFileFault();
    return n;
  };
  EXPECT_EQ(aabninger(GemStartKopi), 2u) << "only the time file and the commit record are written";

  tavo::SetFakeClock(++sekund);
  FoersteSkrivningFejler(ERROR_DISK_FULL, true);
  EXPECT_FALSE(GemStartKopi());
  ASSERT_TRUE(tavo::test::FileFaultHappened());
  EXPECT_EQ(std::filesystem::path(tavo::test::LastFileFaultHit().path).filename(), "StartTid.dat.gemny");
  tavo::test::ClearFileFault();
  EXPECT_EQ(aabninger([] {
              Gemning g;
              return g.Fuldfoer();
            }),
            0u);
  EXPECT_EQ(aabninger([] {
              Gemning g;
              return g.Fuldfoer();
            }),
            0u);
}

// A restore inside a save that wrote the event file already puts the copy
// back in place of that version, and keeps the save's other files.
TEST_F(StartKopi, ARestoreInsideASaveReplacesWhatThatSaveWrote) {
  Tekst("skemabeg.dat", "s1");
  Tekst("timoak.dat", "t1");
  ASSERT_TRUE(GemStartKopi());
  {
    Gemning g;
    for (const auto &[navn, tekst] : {std::pair{"data/skemabeg.dat", "s2"}, std::pair{"data/akti.DAT", "a2"}}) {
      GemFil f;
      const std::string sti = std::string(StiTab.szdata) + navn;
      ASSERT_TRUE(f.Aabn(sti.c_str()) && f.Printf("%s", tekst) && f.Luk());
    }
    EXPECT_TRUE(GendanStartKopi());
    EXPECT_TRUE(g.Fuldfoer());
  }
  EXPECT_EQ(Tekst("skemabeg.dat"), "s1");
  EXPECT_EQ(Tekst("skemabegkopi.dat"), "s1");
  EXPECT_EQ(Tekst("akti.DAT"), "a2");
  EXPECT_FALSE(Findes("skemabeg.dat.gemny"));
}

// A save that fails keeps a failed copy's pair unknown: only a save that is
// decided takes both copies, so the next one still copies both, and quitting
// without saving then goes back to what the file holds.
TEST_F(StartKopi, ASaveThatFailsLeavesAFailedCopyToTheNext) {
  Tekst("skemabeg.dat", "s1");
  Tekst("timoak.dat", "t1");
  ASSERT_TRUE(GemStartKopi());
  Tekst("timoak.dat", "t2");
  DiskFuldVedFoersteSkrivning();
  EXPECT_FALSE(GemStartKopi());
  // The next save fails at its first file, past the folder's lock.
  FoersteSkrivningFejler(ERROR_DISK_FULL, true);
  {
    Gemning g;
    EXPECT_FALSE(g.Fuldfoer());
  }
  EXPECT_TRUE(tavo::test::FileFaultHappened());
  tavo::test::ClearFileFault();
  EXPECT_EQ(Tekst("timoakkopi.dat"), "t1");
  {
    Gemning g;
    EXPECT_TRUE(g.Fuldfoer());
  }
  EXPECT_EQ(Tekst("timoakkopi.dat"), "t2");
  Tekst("timoak.dat", "t3");
  EXPECT_TRUE(GendanStartKopi());
  EXPECT_EQ(Tekst("timoak.dat"), "t2");
}

// A restore that failed leaves the event files and their copies unknown to
// each other: the next save copies both, though it writes neither.
TEST_F(StartKopi, AFailedRestoreLeavesTheCopiesToTheNextSave) {
  Tekst("skemabeg.dat", "s1");
  Tekst("timoak.dat", "t1");
  ASSERT_TRUE(GemStartKopi());
  Tekst("timoak.dat", "t2");
  DiskFuldVedFoersteSkrivning();
  EXPECT_FALSE(GendanStartKopi());
  tavo::test::ClearFileFault();
  EXPECT_EQ(Tekst("timoak.dat"), "t2");
  EXPECT_EQ(Tekst("timoakkopi.dat"), "t1");
  {
    Gemning g;
    EXPECT_TRUE(GemStartKopi());
    EXPECT_TRUE(g.Fuldfoer());
  }
  EXPECT_EQ(Tekst("timoakkopi.dat"), "t2");
  EXPECT_EQ(Tekst("skemabegkopi.dat"), "s1");
}

// Without copies (nothing was ever copied) the event files are kept, not lost;
// a missing file is no failure of the copy or the restore.
TEST_F(StartKopi, RestoreWithoutCopiesKeepsTheEventFiles) {
  Tekst("skemabeg.dat", "s");
  Tekst("timoak.dat", "t");
  EXPECT_TRUE(GendanStartKopi());
  EXPECT_EQ(Tekst("skemabeg.dat"), "s");
  EXPECT_EQ(Tekst("timoak.dat"), "t");
  EXPECT_FALSE(Findes("skemabegkopi.dat"));
  EXPECT_FALSE(Findes("skemabeg.dat.tmp"));

  // A school without postings has no postings file to copy.
  std::filesystem::remove(Fil("timoak.dat"));
  EXPECT_TRUE(GemStartKopi());
  EXPECT_EQ(Tekst("skemabegkopi.dat"), "s");
  EXPECT_FALSE(Findes("timoakkopi.dat"));
  {
    Gemning g;  // inside a save too
    EXPECT_TRUE(GemStartKopi());
    EXPECT_TRUE(g.Fuldfoer());
  }
  EXPECT_FALSE(Findes("timoakkopi.dat"));
}

// Every commit that writes or removes an event file keeps its copy equal to
// it, whoever the writer and however it spells the name (the file layer
// takes either case and either slash): a file written on its own, one
// removed, and a commit that touches neither leaves the copies and their
// time alone. A restore then puts back exactly what the last commit left.
TEST_F(StartKopi, EveryCommitOfAnEventFileKeepsItsCopy) {
  struct Ur {
    ~Ur() { tavo::ClearFakeClock(); }
  } ur;
  tavo::SetFakeClock(1767268800);
  Tekst("skemabeg.dat", "s1");
  Tekst("timoak.dat", "t1");
  ASSERT_TRUE(GemStartKopi());
  const auto skriv = [](const char *navn, const char *tekst) {
    GemFil f;
    const std::string sti = std::string(StiTab.szdata) + navn;
    return f.Aabn(sti.c_str()) && f.Printf("%s", tekst) && f.Luk();
  };
  const struct {
    const char *hvad;
    std::function<bool()> gem;
    const char *skemabegKopi, *timoakKopi;  // null: no copy
    bool tid;                               // the time file written anew
  } tabel[] = {
      {"the events file written on its own", [&] { return skriv("data/skemabeg.dat", "s2"); }, "s2", "t1", true},
      {"the postings file spelled otherwise", [&] { return skriv("DATA\\TimOak.DAT", "t2"); }, "s2", "t2", true},
      {"another file", [&] { return skriv("data/akti.DAT", "a"); }, "s2", "t2", false},
      {"the postings file removed",
       [&] {
         const std::string sti = std::string(StiTab.szdata) + "data\\timoak.dat";
         return GemSlet(sti.c_str());
       },
       "s2", nullptr, true},
      {"the postings file removed again",
       [&] {
         const std::string sti = std::string(StiTab.szdata) + "data\\timoak.dat";
         return GemSlet(sti.c_str());
       },
       "s2", nullptr, false},
      {"both in one commit",
       [&] {
         Gemning g;
         return skriv("data/timoak.dat", "t3") && skriv("data/skemabeg.dat", "s3") && g.Fuldfoer();
       },
       "s3", "t3", true},
  };
  int64_t ur2 = 1767268800;
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.hvad);
    tavo::SetFakeClock(++ur2);
    const std::string tidFoer = Tekst("StartTid.dat");
    ASSERT_TRUE(t.gem());
    for (const auto &[fil, kopi] : {std::pair{"skemabeg.dat", t.skemabegKopi}, std::pair{"timoak.dat", t.timoakKopi}}) {
      const std::string k = std::string(fil).replace(std::string(fil).find(".dat"), 4, "kopi.dat");
      EXPECT_EQ(Findes(k), kopi != nullptr) << k;
      if (kopi) {
        EXPECT_EQ(Tekst(k), kopi) << k;
      }
      EXPECT_EQ(Findes(fil), kopi != nullptr) << fil;
    }
    EXPECT_EQ(Tekst("StartTid.dat") != tidFoer, t.tid);
  }
  Tekst("skemabeg.dat", "senere");
  EXPECT_TRUE(GendanStartKopi());
  EXPECT_EQ(Tekst("skemabeg.dat"), "s3");
  EXPECT_EQ(Tekst("timoak.dat"), "t3");
}

// The count of what waits to be sent is written by every commit that writes
// or removes an event or a posting file, counted in the two files as that
// commit leaves them: the rows of the schedule period only, an event once
// however many rows it has, the own installation's rows new, deleted or
// changed and not sent. A commit of neither file leaves the count as it is;
// a file that cannot be counted fails the commit, which then changes
// nothing.
TEST_F(StartKopi, EveryCommitOfAnEventFileCountsWhatWaitsToBeSent) {
  struct Ur {
    ~Ur() { tavo::ClearFakeClock(); }
  } ur;
  const uint8_t gemtInsnr = GlobalIndstillinger.insnr;
  struct Insnr {
    uint8_t v;
    ~Insnr() { GlobalIndstillinger.insnr = v; }
  } insnr{gemtInsnr};
  GlobalIndstillinger.insnr = 7;
  const auto ske = [](uint32_t status, uint8_t ejer, uint32_t forste) {
    SkeRec r{};
    r.Status = status;
    r.Ejer = ejer;
    r.Forste = forste;
    return r;
  };
  const auto tim = [](uint8_t status, uint8_t ejer, uint8_t maerke) {
    TimoakRaekke r{};
    r.Status = status;
    r.Ejer = ejer;
    r.Fejl = maerke;
    return r;
  };
  using SkeAfsnit = std::vector<std::pair<uint32_t, std::vector<SkeRec>>>;
  using TimAfsnit = std::vector<std::pair<uint32_t, std::vector<TimoakRaekke>>>;
  // Two events wait: a new one of two rows and a deleted one; one is sent,
  // one is another installation's, and the week before the period is not
  // read at all.
  const Bytes begivenheder = SideFil(sizeof(SkeRec), SkeAfsnit{{201901, {ske(0x40, 7, 1)}},
                                                               {202440,
                                                                {ske(0x40, 7, 1), ske(0x40, 7, 1), ske(0x50, 7, 3),
                                                                 ske(0x40, 3, 4), ske(0x48, 7, 5)}}});
  // Two postings wait: a new one and a changed one; one is exported.
  const Bytes posteringer = SideFil(sizeof(TimoakRaekke),
                                    TimAfsnit{{202410, {tim(0x40, 7, 0), tim(0x60, 7, 0), tim(0x60, 7, 'R')}}});
  const auto skriv = [](const char *navn, const Bytes &b) {
    GemFil f;
    const std::string sti = std::string(StiTab.szdata) + navn;
    return f.Aabn(sti.c_str()) && f.Skriv(b.data(), b.size()) && f.Luk();
  };
  Skriv("timoak.dat", posteringer);
  const struct {
    const char *hvad;
    std::function<void()> foer;
    std::function<bool()> gem;
    bool ok, skrevet;      // the commit succeeded; it wrote the count anew
    const char *taelling;  // the two numbers the count file holds after
  } tabel[] = {
      {"the events file written, the postings file counted as it stands", [] {},
       [&] { return skriv("data/skemabeg.dat", begivenheder); }, true, true, "2, 2"},
      {"another file", [] {}, [&] { return skriv("data/akti.DAT", {1}); }, true, false, "2, 2"},
      {"the postings file removed", [] {},
       [] {
         const std::string sti = std::string(StiTab.szdata) + "data\\timoak.dat";
         return GemSlet(sti.c_str());
       },
       true, true, "2, 0"},
      {"the postings file, spelled otherwise, written again", [] {},
       [&] { return skriv("DATA\\TimOak.DAT", posteringer); }, true, true, "2, 2"},
      {"the events file cannot be counted: rows of another size",
       [&] { Skriv("skemabeg.dat", storetest::NyHeader(1, 0, 98)); },
       [&] { return skriv("data/timoak.dat", storetest::NyHeader(1, 0, sizeof(TimoakRaekke))); }, false, false,
       "2, 2"},
  };
  int64_t sekund = 1767268800;
  std::string sidst;
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.hvad);
    t.foer();
    tavo::SetFakeClock(++sekund);
    const Bytes timoakFoer = Laes("timoak.dat");
    EXPECT_EQ(t.gem(), t.ok);
    ASSERT_TRUE(Findes("CntLokaleBeg.dat"));
    const std::string linje = Tekst("CntLokaleBeg.dat");
    EXPECT_EQ(linje.substr(0, linje.rfind(", ")), t.taelling) << linje;
    EXPECT_EQ(linje != sidst, t.skrevet) << linje;
    if (t.skrevet) {
      EXPECT_EQ(linje.substr(linje.rfind(", ") + 2), std::to_string(sekund)) << linje;
    }
    if (!t.ok) {
      EXPECT_EQ(Laes("timoak.dat"), timoakFoer);
    }
    sidst = linje;
  }
}

// A save all that writes neither event file keeps the counts of the commit
// that last wrote them, with its own time, as long as the count file is no
// older than either file; a file written since, or a count that does not
// read whole, is counted afresh. A file deleted since holds nothing to send,
// the other keeps its count. One new posting waits, so a fresh count is
// "0, 1" and a kept one "5, 6".
TEST_F(StartKopi, ASaveAllKeepsTheLastCountsOnlyWhileNoEventFileIsNewer) {
  struct Ur {
    ~Ur() { tavo::ClearFakeClock(); }
  } ur;
  struct Insnr {
    uint8_t v;
    ~Insnr() { GlobalIndstillinger.insnr = v; }
  } insnr{GlobalIndstillinger.insnr};
  GlobalIndstillinger.insnr = 7;
  TimoakRaekke ny{};
  ny.Status = 0x40;
  ny.Ejer = 7;
  using TimAfsnit = std::vector<std::pair<uint32_t, std::vector<TimoakRaekke>>>;
  const Bytes posteringer = SideFil(sizeof(TimoakRaekke), TimAfsnit{{202410, {ny}}});
  namespace fs = std::filesystem;
  const struct {
    const char *hvad;
    const char *taelling;  // the count file before, nullptr: none
    int begivenheder, posteringer;  // each file's age against the count's, in seconds
    const char *efter;
    const char *slettet = nullptr;  // a file another program deleted since
  } tabel[] = {
      {"both files older", "5, 6, 100", -60, -60, "5, 6"},
      {"a file written in the same instant as the count", "5, 6, 100", 0, 0, "5, 6"},
      {"the events file written since", "5, 6, 100", 60, -60, "0, 1"},
      {"the postings file written since", "5, 6, 100", -60, 60, "0, 1"},
      {"no count file", nullptr, -60, -60, "0, 1"},
      {"no numbers", "x", -60, -60, "0, 1"},
      {"one number", "5", -60, -60, "0, 1"},
      {"the time cut off", "5, 6", -60, -60, "0, 1"},
      {"the largest counts of 32 bits", "4294967295, 4294967295, 100", -60, -60, "4294967295, 4294967295"},
      {"an events count beyond 32 bits", "4294967296, 6, 100", -60, -60, "0, 1"},
      {"a postings count beyond 32 bits", "5, 4294967296, 100", -60, -60, "0, 1"},
      {"the events file deleted since", "5, 6, 100", -60, -60, "0, 6", "skemabeg.dat"},
      {"the postings file deleted since", "5, 6, 100", -60, -60, "5, 0", "timoak.dat"},
      {"both files deleted since", "5, 6, 100", -60, -60, "0, 0", "*"},
  };
  int64_t sekund = 1767268800;
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.hvad);
    Skriv("skemabeg.dat", storetest::NyHeader(1, 0, sizeof(SkeRec)));
    Skriv("timoak.dat", posteringer);
    fs::remove(Fil("CntLokaleBeg.dat"));
    if (t.taelling) Tekst("CntLokaleBeg.dat", t.taelling);
    const auto tid = fs::file_time_type::clock::now() - std::chrono::hours(1);
    std::error_code ingen;  // no count file to date
    fs::last_write_time(Fil("CntLokaleBeg.dat"), tid, ingen);
    fs::last_write_time(Fil("skemabeg.dat"), tid + std::chrono::seconds(t.begivenheder));
    fs::last_write_time(Fil("timoak.dat"), tid + std::chrono::seconds(t.posteringer));
    for (const char *fil : {"skemabeg.dat", "timoak.dat"})
      if (t.slettet && (t.slettet == std::string("*") || t.slettet == std::string(fil))) fs::remove(Fil(fil));
    tavo::SetFakeClock(++sekund);
    ASSERT_TRUE(GemCntLokaleBeg());
    EXPECT_EQ(Tekst("CntLokaleBeg.dat"), std::string(t.efter) + ", " + std::to_string(sekund));
  }
}

}  // namespace
