#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "FINDREC.h"
#include "RECPRED.h"
#include "SIDEFIL.h"
#include "TABOPER.h"
#include "loadall_fixture.h"
#include "tom_datalager.h"
#include "tavo/test_dialog.h"

namespace loadall {
namespace {

namespace fs = std::filesystem;

const char *const kSideFiler[] = {"skemabeg.dat", "timoak.dat", "udplatim.dat", "hontim.dat"};

// Every file of the data folder with its last change, to see what a save
// wrote.
std::set<std::string> DataFiler(const fs::path &data) {
  std::set<std::string> s;
  for (auto &e : fs::directory_iterator(data)) s.insert(e.path().filename().string());
  return s;
}

TEST_F(HentGemMappe, EmptyFolderLoadsReservedRecordsAndFirstSaveCreatesEveryFile) {
  ASSERT_EQ(HentAlleData(0), 0);
  EXPECT_TRUE(AlleDataHentet());
  for (uint32_t id : {RESERVERET_ID_UKENDT, RESERVERET_ID_OMSORG, RESERVERET_ID_AFSPADSER})
    EXPECT_NE(FindRec(&tdakti, &tvakti, &id, KLASSE_AKTUEL), 0u) << id;
  for (const TabRegEntry *e = TabRegister; e->Navn; ++e)
    EXPECT_EQ(e->pTabVar->LoadMaerke, LOADMAERKE_START) << e->Navn;
  EXPECT_NE(PlanTalUgeTab, nullptr);
  EXPECT_NE(PlanTalMndTab, nullptr);

  DataAendret = 1;
  GemAlleData(0, 0);
  EXPECT_EQ(DataAendret.load(), 0u);
  std::set<std::string> filer = DataFiler(rod / "data");
  // The store leaves a table without a file empty when its type letter is
  // 'B' or 'S' (sphp), and an empty table has nothing to write.
  size_t tabelFiler = 0;
  for (const TabRegEntry *e = TabRegister; e->Navn; ++e) {
    bool findes = filer.count(std::string(e->Navn) + ".DAT") > 0;
    EXPECT_EQ(findes, e->TypeBogstav != 'B' && e->TypeBogstav != 'S') << e->Navn;
    tabelFiler += findes;
  }
  EXPECT_EQ(TabRegisterAntal, 88u);
  EXPECT_EQ(tabelFiler, 87u);
  for (const char *s : kSideFiler) EXPECT_TRUE(filer.count(s)) << s;
  EXPECT_TRUE(filer.count("CntLokaleBeg.dat"));
  EXPECT_TRUE(fs::exists(IniFil("ElvRelLokal.dat")));
  // Nothing of the writing is left behind.
  for (const auto &f : filer) EXPECT_EQ(f.find("tmp"), std::string::npos) << f;

  // The data set loads back.
  storetest::TomAlleTabeller();
  ASSERT_EQ(HentAlleData(0), 0);
  EXPECT_TRUE(AlleDataHentet());
}

// The start menu warns by this file before it deletes the data, so it holds
// the own events and postings that the next export would carry, counted
// from the rows saved: whatever the change counters of this run say.
TEST_F(HentGemMappe, TheCountLineHoldsTheOwnEventsAndPostingsNotYetSentAndTheTime) {
  ASSERT_EQ(HentAlleData(0), 0);
  constexpr uint8_t kEgen = 7, kAnden = 9;
  GlobalIndstillinger.insnr = kEgen;
  const struct {
    uint32_t status;
    uint8_t ejer;
    char maerke;
    bool talt;  // lost by a deletion of the data
  } raekker[] = {
      {64, kEgen, 0, true},             // new
      {64 | 16, kEgen, 0, false},       // sent
      {64 | 8, kEgen, 0, true},         // deleted, the deletion not sent
      {64 | 8 | 16, kEgen, 0, false},   // the deletion sent
      {64, kEgen, '<', true},           // changed in a locked period
      {96, kEgen, 0, false},            // confirmed by the central system
      {64, kAnden, 0, false},           // another installation's
      {8, kEgen, 0, false},             // not live
  };
  TabVar *uge = SkemabegBucket(IndeksTilUge(3));
  TabVar *mnd = TimoakBucket(SkemaPeriode.FoersteMaaned + 1);
  ASSERT_NE(uge, nullptr);
  ASSERT_NE(mnd, nullptr);
  unsigned long ventet = 0;
  for (const auto &r : raekker) {
    // An event of two rows, counted once.
    uge->FoersteLedige = uge->wRecCnt;
    const uint32_t forste = NewRec(&tdske, uge);
    for (uint32_t k = 0; k < 2; ++k) {
      uge->FoersteLedige = uge->wRecCnt;
      const uint32_t n = k ? NewRec(&tdske, uge) : forste;
      SkeRec s{};
      s.id = 100 + forste;
      s.Status = r.status;
      s.Ejer = r.ejer;
      s.Fejl = static_cast<uint8_t>(r.maerke);
      s.Forste = forste;
      memcpy(GetRec(&tdske, uge, n), &s, sizeof s);
    }
    mnd->FoersteLedige = mnd->wRecCnt;
    const uint32_t n = NewRec(&tdtimoak, mnd);
    TimoakRaekke t{};
    t.id = 200 + n;
    t.Status = static_cast<uint8_t>(r.status);
    t.Ejer = r.ejer;
    t.Fejl = static_cast<uint8_t>(r.maerke);
    memcpy(GetRec(&tdtimoak, mnd, n), &t, sizeof t);
    ventet += r.talt;
  }
  for (int i = 0; i < 8; ++i) AendringsTaellere[i] = static_cast<uint32_t>(i + 1);
  const long long foer = time(nullptr);
  GemAlleData(0, 0);
  GlobalIndstillinger.insnr = 0;
  unsigned long a = 0, b = 0;
  unsigned long long t = 0;
  const std::string linje = LaesTekst(Fil("CntLokaleBeg.dat").string());
  ASSERT_EQ(sscanf(linje.c_str(), "%lu, %lu, %llu", &a, &b, &t), 3) << linje;
  EXPECT_EQ(a, ventet);
  EXPECT_EQ(b, ventet);
  EXPECT_GE(static_cast<long long>(t), foer);
}

// The dirty word, set by the main window's data-changed message that every
// changing road sends, starts the save; the change counters do not count
// every road (postings, imports), so a run they miss is saved all the same.
TEST_F(HentGemMappe, BackgroundSaveRunsOnTheDirtyWordAlone) {
  ASSERT_EQ(HentAlleData(0), 0);
  AutoGemBlok blok{};
  // Counted changes without the dirty word: nothing.
  DataAendret = 0;
  AendringsTaellere[5] = 1;
  EXPECT_EQ(StartAutoGemAlleData(&blok), 0u);
  EXPECT_TRUE(DataFiler(rod / "data").empty());
  EXPECT_EQ(blok.Traad.load(), 0u);
  AendringsTaellere[5] = 0;

  // While the block's save runs, no second one starts and the dirty word
  // stays for the next.
  DataAendret = 1;
  blok.Traad = 1;
  EXPECT_EQ(StartAutoGemAlleData(&blok), 0u);
  EXPECT_EQ(DataAendret.load(), 1u);
  blok.Traad = 0;

  // While a plan job holds the plan mutex it changes the plan tables: no
  // copy is taken then, the dirty word stays, and the mutex's release lets
  // a waiting recount start.
  hPlanMutex = CreateMutexA(nullptr, FALSE, nullptr);
  HANDLE holdt = CreateEventA(nullptr, TRUE, FALSE, nullptr), slip = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::thread job([&] {
    WaitForSingleObject(hPlanMutex, INFINITE);
    SetEvent(holdt);
    WaitForSingleObject(slip, INFINITE);
    ReleaseMutex(hPlanMutex);
  });
  WaitForSingleObject(holdt, INFINITE);
  EXPECT_EQ(StartAutoGemAlleData(&blok), 0u);
  EXPECT_EQ(DataAendret.load(), 1u);
  EXPECT_TRUE(DataFiler(rod / "data").empty());
  SetEvent(slip);
  job.join();
  static int sluppet;
  sluppet = 0;
  PlanMutexKrog.Sluppet = [] { ++sluppet; };
  HANDLE h = StartAutoGemAlleData(&blok);
  PlanMutexKrog.Sluppet = nullptr;
  EXPECT_EQ(sluppet, 1);
  CloseHandle(hPlanMutex);
  hPlanMutex = 0;
  CloseHandle(holdt);
  CloseHandle(slip);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(DataAendret.load(), 0u);  // cleared when the snapshot is taken
  ASSERT_EQ(WaitForSingleObject(h, 10000), WAIT_OBJECT_0);
  CloseHandle(h);
  EXPECT_EQ(blok.Traad.load(), 0u);
  std::set<std::string> filer = DataFiler(rod / "data");
  EXPECT_TRUE(filer.count("akti.DAT"));
  for (const char *s : kSideFiler) EXPECT_TRUE(filer.count(s)) << s;
}

// The background save's copy of a table holds every block the save writes
// from memory: besides the changed ones, those the file no longer holds
// whole (another program cut it short, or removed it), whose rows would
// otherwise be written as zeros; the file written holds every record as
// memory does.
TEST_F(HentGemMappe, BackgroundSaveCopiesTheBlocksTheFileNoLongerHolds) {
  ASSERT_EQ(HentAlleData(0), 0);
  for (uint32_t i = 0; i < 2 * tdakti.RecPrBlok + 5; ++i) NyAkti(1000 + i);
  ASSERT_TRUE(GemAlleData(0, 0));
  const fs::path fil = rod / "data" / "akti.DAT";
  const size_t blok = size_t{tdakti.RecPrBlok} * tdakti.RecSize;
  struct Tilfaelde {
    const char *hvad;
    void (*ram)(const fs::path &, size_t);
  } const tilfaelde[] = {
      {"the file cut short after its first block",
       [](const fs::path &f, size_t b) { fs::resize_file(f, DATHEADER_NY + b); }},
      {"the file removed", [](const fs::path &f, size_t) { fs::remove(f); }},
  };
  uint8_t status = 11;
  for (const Tilfaelde &c : tilfaelde) {
    SCOPED_TRACE(c.hvad);
    // Loaded again: no block is marked changed.
    storetest::TomAlleTabeller();
    ASSERT_EQ(HentAlleData(0), 0);
    c.ram(fil, blok);
    reinterpret_cast<AktiRec *>(GetRec(&tdakti, &tvakti, 5))->Status = status++;
    tvakti.pfSave[0] = 1;
    ASSERT_TRUE(BaggrundsGem());
    const std::string disk = LaesTekst(fil.string());
    const size_t bytes = size_t{tvakti.wRecCnt} * tdakti.RecSize;
    ASSERT_EQ(disk.size(), DATHEADER_NY + bytes);
    for (uint32_t r = 1; r < tvakti.wRecCnt; ++r)
      ASSERT_EQ(disk.compare(DATHEADER_NY + size_t{r} * tdakti.RecSize, tdakti.RecSize,
                             reinterpret_cast<const char *>(GetRec(&tdakti, &tvakti, r)), tdakti.RecSize),
                0)
          << "record " << r;
  }
}

// A background save of one changed block copies that block alone (its
// bytes as a number, the short last block by its rows), yet the file it
// writes holds the whole table as memory does, the unchanged last block
// included, under the header the table was loaded with (the stamp an
// import left in it kept).
TEST_F(HentGemMappe, BackgroundSaveOfOneBlockWritesTheWholeTableUnderItsHeader) {
  ASSERT_EQ(HentAlleData(0), 0);
  const uint32_t rpb = tdakti.RecPrBlok;
  for (uint32_t i = 0; i < 3 * rpb + 5; ++i) NyAkti(1000 + i);
  tvakti.FilOrd = 4242;
  ASSERT_TRUE(BaggrundsGem());
  const fs::path fil = rod / "data" / "akti.DAT";
  const uint32_t sidsteBlok = tvakti.wRecCnt / rpb;
  ASSERT_GT(tvakti.wRecCnt % rpb, 1u);
  struct Tilfaelde {
    const char *hvad;
    uint32_t raekke;
    uint64_t kopieret;  // records
  } const tilfaelde[] = {
      {"a record of the first block", 3, rpb},
      {"a record of the middle block", rpb + 2, rpb},
      {"a record of the short last block", sidsteBlok * rpb + 1, tvakti.wRecCnt % rpb},
  };
  uint8_t status = 11;
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(t.hvad);
    SetRecStatus(&tdakti, &tvakti, t.raekke, ++status);
    ASSERT_TRUE(BaggrundsGem());
    EXPECT_EQ(SidsteSnapshotKopi.Blokke, 1u);
    EXPECT_EQ(SidsteSnapshotKopi.BlokBytes, t.kopieret * tdakti.RecSize);
    const std::string disk = LaesTekst(fil.string());
    ASSERT_EQ(disk.size(), DATHEADER_NY + size_t{tvakti.wRecCnt} * tdakti.RecSize);
    DatHeader hdr;
    memcpy(&hdr, disk.data(), sizeof hdr);
    EXPECT_EQ(hdr.FilOrd, 4242u);
    EXPECT_EQ(hdr.RecSize, tdakti.RecSize);
    for (uint32_t r = 1; r < tvakti.wRecCnt; ++r)
      ASSERT_EQ(disk.compare(DATHEADER_NY + size_t{r} * tdakti.RecSize, tdakti.RecSize,
                             reinterpret_cast<const char *>(GetRec(&tdakti, &tvakti, r)), tdakti.RecSize),
                0)
          << "record " << r;
  }
}

// A committed save's marks are settled to the table's end, also when a
// record early in the table is free (the free-slot hint points there): the
// next edit's save copies its own block alone.
TEST_F(HentGemMappe, ACommittedSaveSettlesTheMarksOfTheWholeTable) {
  ASSERT_EQ(HentAlleData(0), 0);
  const uint32_t rpb = tdakti.RecPrBlok;
  for (uint32_t i = 0; i < 3 * rpb + 5; ++i) NyAkti(1000 + i);
  DelRec(&tdakti, &tvakti, 2);
  ASSERT_EQ(tvakti.FoersteLedige, 2u);
  ASSERT_TRUE(BaggrundsGem());
  SetRecStatus(&tdakti, &tvakti, 2 * rpb + 1, 12);
  ASSERT_TRUE(BaggrundsGem());
  EXPECT_EQ(SidsteSnapshotKopi.Blokke, 1u) << "blocks the first save wrote were copied again";
}

// A table's blocks are marked changed until a save has written them: the
// background save copies those changed since the last one that was
// committed (the block count and bytes as numbers), a block changed again
// while a save runs is copied by the next, and a save that fails keeps its
// blocks marked, so the next save (in the background or of all data)
// writes them. Every change is read back from the file.
TEST_F(HentGemMappe, BackgroundSaveCopiesOnlyTheBlocksChangedSinceTheLastSave) {
  ASSERT_EQ(HentAlleData(0), 0);
  const uint32_t rpb = tdakti.RecPrBlok;
  for (uint32_t i = 0; i < 3 * rpb + 5; ++i) NyAkti(1000 + i);
  ASSERT_TRUE(GemAlleData(0, 0));
  const fs::path fil = rod / "data" / "akti.DAT";
  const uint64_t blok = uint64_t{rpb} * tdakti.RecSize;
  auto start = [] {
    DataAendret = 1;
    auto *b = new AutoGemBlok{};
    HANDLE h = StartAutoGemAlleData(b);
    EXPECT_NE(h, HANDLE{});
    return std::make_pair(h, std::unique_ptr<AutoGemBlok>(b));
  };
  auto vent = [](std::pair<HANDLE, std::unique_ptr<AutoGemBlok>> g) {
    EXPECT_EQ(WaitForSingleObject(g.first, 30000), WAIT_OBJECT_0);
    CloseHandle(g.first);
    return g.second->Fejlet.load() == 0;
  };
  // Record r holds status s in memory, and the file holds it so.
  auto somFilen = [&](uint32_t r, uint8_t s, const char *hvornaar) {
    EXPECT_EQ(reinterpret_cast<AktiRec *>(GetRec(&tdakti, &tvakti, r))->Status, s) << hvornaar;
    const std::string disk = LaesTekst(fil.string());
    ASSERT_GE(disk.size(), DATHEADER_NY + size_t{r + 1} * tdakti.RecSize) << hvornaar;
    EXPECT_EQ(disk.compare(DATHEADER_NY + size_t{r} * tdakti.RecSize, tdakti.RecSize,
                           reinterpret_cast<const char *>(GetRec(&tdakti, &tvakti, r)), tdakti.RecSize),
              0)
        << hvornaar << ": record " << r;
  };

  SetRecStatus(&tdakti, &tvakti, 3, 11);
  ASSERT_TRUE(vent(start()));
  somFilen(3, 11, "block 0 changed");
  SetRecStatus(&tdakti, &tvakti, rpb + 3, 11);
  ASSERT_TRUE(vent(start()));
  EXPECT_EQ(SidsteSnapshotKopi.Blokke, 1u) << "the blocks saved before were copied again";
  EXPECT_EQ(SidsteSnapshotKopi.BlokBytes, blok);
  somFilen(rpb + 3, 11, "block 1 changed");

  // A change of a block the running save has copied.
  SetRecStatus(&tdakti, &tvakti, 4, 11);
  auto koerer = start();
  SetRecStatus(&tdakti, &tvakti, 5, 11);
  ASSERT_TRUE(vent(std::move(koerer)));
  ASSERT_TRUE(vent(start()));
  EXPECT_EQ(SidsteSnapshotKopi.Blokke, 1u);
  EXPECT_EQ(SidsteSnapshotKopi.BlokBytes, blok);
  somFilen(5, 11, "block 0 changed while its save ran");

  // A save that fails: the new version of the file cannot be made.
  struct Tilfaelde {
    const char *naeste;
    bool baggrund;
  } const tilfaelde[] = {{"a background save", true}, {"a save of all data", false}};
  uint8_t status = 11;
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(t.naeste);
    ++status;
    SetRecStatus(&tdakti, &tvakti, 2 * rpb + 1, status);
    fs::create_directory(fil.string() + ".gemny");
    tavo::test::StartDialogScript();
    EXPECT_FALSE(vent(start()));
    tavo::test::StopDialogScript();
    fs::remove(fil.string() + ".gemny");
    if (t.baggrund) {
      ASSERT_TRUE(vent(start()));
      EXPECT_EQ(SidsteSnapshotKopi.Blokke, 1u);
      EXPECT_EQ(SidsteSnapshotKopi.BlokBytes, blok);
    } else {
      ASSERT_TRUE(GemAlleData(0, 0));
    }
    somFilen(2 * rpb + 1, status, t.naeste);
  }
}

// A save is one commit: a table that cannot be replaced fails the whole
// save, which changes no file, says so and keeps the data marked changed.
TEST_F(HentGemMappe, FailedTableSaveChangesNoFileAndIsReported) {
  ASSERT_EQ(HentAlleData(0), 0);
  ASSERT_TRUE(GemAlleData(0, 0));
  for (const char *s : kSideFiler) Skriv(s, {'g', 'a', 'm', 'm', 'e', 'l'});
  // A record file that cannot be replaced.
  fs::remove(Fil("loka.DAT"));
  fs::create_directory(Fil("loka.DAT"));
  for (const TabRegEntry *e = TabRegister; e->Navn; ++e)
    if (std::string(e->Navn) != "loka") fs::remove(Fil(std::string(e->Navn) + ".DAT"));
  // The start copies go too: the failed save must not make them.
  for (const char *s : {"skemabegkopi.dat", "timoakkopi.dat", "StartTid.dat"}) fs::remove(Fil(s));

  tavo::test::StartDialogScript();
  DataAendret = 1;
  EXPECT_FALSE(GemAlleData(0, 0));
  const auto bokse = tavo::test::MessageBoxesShown();
  tavo::test::StopDialogScript();
  ASSERT_EQ(bokse.size(), 1u);
  EXPECT_EQ(bokse[0].caption, "Gem");
  EXPECT_NE(bokse[0].text.find("loka.DAT"), std::string::npos) << bokse[0].text;
  EXPECT_NE(bokse[0].text.find("Adgang nægtet"), std::string::npos) << bokse[0].text;
  EXPECT_EQ(DataAendret.load(), 1u);
  EXPECT_EQ(DataFiler(rod / "data"), (std::set<std::string>{"loka.DAT", "skemabeg.dat", "timoak.dat",
                                                            "udplatim.dat", "hontim.dat", "CntLokaleBeg.dat"}));
  for (const char *s : kSideFiler) EXPECT_EQ(Laes(s), (storetest::Bytes{'g', 'a', 'm', 'm', 'e', 'l'})) << s;

  fs::remove(Fil("loka.DAT"));
  EXPECT_TRUE(GemAlleData(0, 0));
  EXPECT_EQ(DataAendret.load(), 0u);
  for (const TabRegEntry *e = TabRegister; e->Navn; ++e)
    if (std::string(e->Navn) != "sphp") {
      EXPECT_TRUE(fs::is_regular_file(Fil(std::string(e->Navn) + ".DAT"))) << e->Navn;
    }
  // The good save made the start copies of the event files it wrote.
  for (const char *s : {"skemabeg", "timoak"}) {
    EXPECT_FALSE(Laes(std::string(s) + ".dat").empty()) << s;
    EXPECT_EQ(Laes(std::string(s) + "kopi.dat"), Laes(std::string(s) + ".dat")) << s;
  }
  EXPECT_TRUE(Findes("StartTid.dat"));
}

std::vector<std::string> *pKald;

TEST_F(HentGemMappe, StartersRunTheDialogAndTheNeighbourServicesInOrder) {
  std::vector<std::string> kald;
  pKald = &kald;
  HentGemKrog.SendTilAlleVinduer = [](UINT msg, WPARAM, LPARAM) {
    pKald->push_back("send " + std::to_string(msg));
  };
  HentGemKrog.HentGruppeValgStjerne = [] { pKald->push_back("grupper"); };
  HentGemKrog.GemGruppeValg = [] { pKald->push_back("gem grupper"); };
  HentGemKrog.ImportData = [](HWND h) { pKald->push_back(h ? "import i dialog" : "import"); };
  HentGemKrog.ImportElevplan = [] {
    pKald->push_back(tvakti.wRecCnt > 1 ? "elevplan efter hent" : "elevplan");
  };
  StartHentAlleData();
  EXPECT_EQ(kald, (std::vector<std::string>{"grupper", "import i dialog", "elevplan efter hent"}));
  kald.clear();
  StartGemAlleData(0, 1);
  // The group files are part of the save's commit.
  EXPECT_EQ(kald, (std::vector<std::string>{"send 1027", "gem grupper"}));
  kald.clear();
  GemAlleData(0, 0);
  EXPECT_EQ(kald, (std::vector<std::string>{"send 1027"}));
}

TEST_F(HentGemMappe, VersionShiftIsRaisedToTheProgramVersion) {
  SkrivIni("[global]\r\nversionskift=100\r\n");
  ASSERT_EQ(HentAlleData(0), 0);
  EXPECT_EQ(GetPrivateProfileIntA("global", "versionskift", 0, StiTab.szini), version);
  SkrivIni("[global]\r\nversionskift=9999999\r\n");
  ASSERT_EQ(HentAlleData(0), 0);
  EXPECT_EQ(GetPrivateProfileIntA("global", "versionskift", 0, StiTab.szini), 9999999u);
}

TEST_F(HentGemMappe, WaitDialogShowsCaptionTextAndMarquee) {
  VenteBlok blok{};
  HWND h = AabnVenteDialog(&blok);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(blok.hDlg.load(), h);
  SendMessageA(h, WM_VENTE_CAPTION, 0, reinterpret_cast<LPARAM>("Gemmer"));
  SendMessageA(h, ELEMENT_NY_BREDDE, 0, reinterpret_cast<LPARAM>("GEMMER DATA  - ET \xD8JEBLIK"));
  tavo::test::ShownDialog d = tavo::test::CaptureDialog(h);
  EXPECT_EQ(d.caption, "Gemmer");
  ASSERT_NE(d.Control(IDC_VENTE_TEKST), nullptr);
  EXPECT_EQ(d.Control(IDC_VENTE_TEKST)->text, "GEMMER DATA  - ET \xD8JEBLIK");
  ASSERT_NE(d.Control(IDC_VENTE_BAR), nullptr);
  EXPECT_TRUE(d.Control(IDC_VENTE_BAR)->style & PBS_MARQUEE);
  RECT rc{}, bar{};
  GetClientRect(h, &rc);
  GetWindowRect(d.Control(IDC_VENTE_BAR)->hwnd, &bar);
  EXPECT_EQ(bar.right - bar.left, rc.right - rc.left - 20);
  LukVenteDialogTraad(&blok);
  EXPECT_FALSE(IsWindow(h));
}

// A wrong record size ends the program: the message, the lock file gone and
// a non-zero exit code.
TEST_F(HentGemMappe, WrongRecordSizeEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const TabDesc *pTd;
  TabVar *pTv;
  storetest::Tabel('L', pTd, pTv);
  storetest::Bytes b = storetest::NyHeader(version, 0, pTd->RecSize + 3);
  b.resize(b.size() + 2 * (pTd->RecSize + 3));
  Skriv(std::string(pTd->Navn) + ".DAT", b);
  // The child runs this body again in a folder of its own; the lock file it
  // must delete is the parent's.
  std::string lck = IniFil("tavo.lck");
  if (const char *p = getenv("LOADALL_TEST_LCK")) lck = p;
  setenv("LOADALL_TEST_LCK", lck.c_str(), 1);
  SkrivTekst(lck, "1");
  snprintf(StiTab.szlck, sizeof StiTab.szlck, "%s", lck.c_str());
  EXPECT_EXIT(
      {
        tavo::test::StartDialogScript(5000);
        tavo::test::AnswerNextDialog([](const tavo::test::ShownDialog &) -> INT_PTR { return 0; });
        tavo::test::AnswerNextDialog([](const tavo::test::ShownDialog &d) -> INT_PTR {
          fprintf(stderr, "boks[%s|%s|%u]\n", d.caption.c_str(), d.text.c_str(), d.type);
          return IDOK;
        });
        StartHentAlleData();
      },
      ::testing::ExitedWithCode(kDataFejlExitKode),
      "boks\\[OBS! Data fejl\\|Fejl i data filerne. Datastrukturen har en forkert st.rrelse.\n"
      "Kontakt TAVO-support!\\|16\\]");
  EXPECT_FALSE(fs::exists(lck));
  unsetenv("LOADALL_TEST_LCK");
  StiTab.szlck[0] = 0;
}

}  // namespace
}  // namespace loadall
