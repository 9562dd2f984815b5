// The import of data\imp.dat: the framing and dispatch of its sections, the
// sections read here, what happens to the exchange files and settings after
// an import, the fatal stop, the saves that fail, and the import inside the
// start-up load. A plain window stands in for a wait dialog, so the dialog
// script answers only the message boxes.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "../../barn.h"
#include "BESKEDER.h"
#include "KROGE.h"
#include "FINDREC.h"
#include "GEMNING.h"
#include "GZIP.h"
#include "HENTGEM.h"
#include "ImpData.h"
#include "ImpBehandl.h"
#include "KONTAKT.h"
#include "RECPRED.h"
#include "ROLLEFORSLAG.h"
#include "SIDEFIL.h"
#include "TIMOAK.h"
#include "eksport_fixture.h"
#include "import_tekst.h"
#include "tavo/clock.h"
#include "tavo/test_dialog.h"
#include "tavo/test_file.h"

namespace {

using namespace eksporttest;
using tavo::test::MessageBoxRecord;
using tavo::test::ShownDialog;

// A proposal no settings file holds: the rebuild that reads the proposals
// again replaces it.
constexpr uint32_t kUlaestForslag = 0xDEAD;
void ForslagUlaest() { RolleForslagene[RF_ANFO] = kUlaestForslag; }
bool ForslagLaest() { return RolleForslagene[RF_ANFO] != kUlaestForslag; }

// A person no import file brings: gone once the data set was emptied.
constexpr uint32_t kMaerkePerson = 4242;
void SaetMaerke() {
  PersRec p{};
  p.id = kMaerkePerson, p.Status = 10;
  Ny(tdpers, tvpers, p);
}
bool MaerkeFindes() {
  for (uint32_t r = 1; tvpers.pbTab && r < tvpers.wRecCnt; ++r) {
    PersRec p;
    memcpy(&p, GetRec(&tdpers, &tvpers, r), sizeof p);
    if (p.Status && p.id == kMaerkePerson) return true;
  }
  return false;
}

class ImportTest : public EksportSkole {
 public:
  HWND vente = 0;

  void SetUp() override {
    EksportSkole::SetUp();
    VenteDialogLukPause = 0;
    HentGemKrog = HentGemKroge{};
    HentGemKrog.DeleteLockFile = SletLaaseFil;
    InstallerImportData();
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "ImportTestVente";
    RegisterClassA(&wc);
    vente = CreateWindowExA(0, "ImportTestVente", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    tavo::test::StartDialogScript(5000);
  }
  void TearDown() override {
    tavo::test::StopDialogScript();
    tavo::test::ClearFileFault();
    tavo::ClearFakeClock();
    DestroyWindow(vente);
    HentGemKrog = HentGemKroge{};
    HentGemKrog.DeleteLockFile = SletLaaseFil;
    GlobalIndstillinger.skemalaast = 0;
    EksportSkole::TearDown();
  }

  void Imp(const std::string &indhold) const { Skriv(Data("imp.dat"), indhold); }
  static void Skriv(const fs::path &p, const std::string &indhold) {
    std::ofstream(p, std::ios::binary) << indhold;
  }
  std::string Log() const { return LaesFil(rod / "log" / "IMPORT.LOG"); }

  // Each box the import shows is answered OK; the boxes as shown.
  std::vector<MessageBoxRecord> Koer(int bokse = 0) {
    for (int i = 0; i < bokse; ++i) tavo::test::AnswerNextDialog([](const ShownDialog &) { return INT_PTR{IDOK}; });
    ImportData(vente);
    EXPECT_EQ(tavo::test::DialogFailures(), std::vector<std::string>{});
    auto v = tavo::test::MessageBoxesShown();
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript(5000);
    return v;
  }
  static std::vector<std::string> Titler(const std::vector<MessageBoxRecord> &v) {
    std::vector<std::string> t;
    for (const auto &b : v) t.push_back(b.caption);
    return t;
  }

  static uint32_t Levende(const TabDesc &td, const TabVar &tv, size_t statusOff) {
    uint32_t n = 0;
    for (uint32_t r = 1; r < tv.wRecCnt; ++r) n += GetRec(&td, &tv, r)[statusOff] != 0;
    return n;
  }
  static uint32_t Planer() { return Levende(tdffpg, tvffpg, offsetof(FfpgRec, Status)); }
};

// ---- Sections ----

class ImportAfsnitTest : public ImportTest {};

TEST_F(ImportAfsnitTest, FramingDispatchAndTheSectionsReadHere) {
  Stamdata();
  Imp(Fixture("afsnit_ramme.dat"));
  const auto bokse = Koer(1);
  // Lines before the first header are skipped ("!FEJLER" is no "!FEJL");
  // an unknown name is logged and skipped; two "message" sections are both
  // read, in file order, and shown after the import.
  EXPECT_NE(Log().find("ukendt afsnitsm\xE6rke"), std::string::npos);
  EXPECT_NE(Log().find("ukendt_afsnit"), std::string::npos);
  ASSERT_EQ(bokse.size(), 1u);
  EXPECT_EQ(bokse[0].caption, "Import besked!");
  EXPECT_EQ(bokse[0].text, "F\xF8rste besked\nAnden besked\n");
  EXPECT_EQ(ImportBesked, nullptr);
  // minusakti: the quoted key is found; a key beginning with '0' is skipped.
  auto slettet = [](uint32_t r) { return GetRec(&tdakti, &tvakti, r)[offsetof(AktiRec, Slettet_i_EASY)]; };
  EXPECT_EQ(slettet(s.k1), 1);
  EXPECT_EQ(slettet(s.k2), 0);
  EXPECT_EQ(Planer(), 1u);
  EXPECT_EQ(SidsteImportUdfald, IMPORT_INDLAEST);
  EXPECT_FALSE(Findes("imp.dat"));
}

TEST_F(ImportAfsnitTest, PlanRecordsEmptiedByAtAndAddedByHash) {
  Stamdata();
  FfpgRec pg{};
  pg.id = 1, pg.Status = 10, pg.Ejer = kIns;
  Ny(tdffpg, tvffpg, pg);
  SortTab(&tdffpg, &tvffpg);
  FfpgrelRec gl{};
  gl.Id = 9, gl.Plangruppe_id = 1, gl.Status = 10, gl.Ejer = kIns;
  Ny(tdffpgrel, tvffpgrel, gl);
  struct Tilfaelde {
    const char *navn, *afsnit;
    uint32_t levende;
    uint8_t status;  // of the record read
  } tabel[] = {
      {"@ empties first", "@ffpgrel", 1, 32},
      // 'F' reads 230, which the re-sort after the import makes current.
      {"# adds", "#ffpgrel", 2, 30},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    Imp(std::string("K;20240801;20240801;20250731;1733835600;1;A;0;0\n") + t.afsnit +
        "\n\"5;1;1001;2001;7\"\nikke en post\n");
    Koer();
    EXPECT_EQ(Levende(tdffpgrel, tvffpgrel, offsetof(FfpgrelRec, Status)), t.levende);
    bool fundet = false;
    for (uint32_t r = 1; r < tvffpgrel.wRecCnt; ++r) {
      FfpgrelRec p;
      memcpy(&p, GetRec(&tdffpgrel, &tvffpgrel, r), sizeof p);
      if (p.Id != 5) continue;
      fundet = true;
      EXPECT_EQ(p.Status, t.status);
    }
    EXPECT_TRUE(fundet);
    // The line that does not parse leaves no record and no log entry.
    EXPECT_EQ(Log(), "");
    // Back to the one old record for the next case.
    ResetTab(&tdffpgrel, &tvffpgrel, 1);
    Ny(tdffpgrel, tvffpgrel, gl);
  }
}

// A section's name may come quoted and padded: blanks, control characters
// and '"' around it are no part of it, inside it they are.
TEST_F(ImportAfsnitTest, SectionNamesAreReadWithoutTheirPadding) {
  struct {
    const char *navn, *hoved;
    bool laest;
  } const tabel[] = {
      {"plain", "@message", true},
      {"hash", "#message", true},
      {"blanks", "@   message   ", true},
      {"quoted", "@\"message\"", true},
      {"tab and delete", "@\t\"message\"\x7f\x7f", true},
      {"control characters", "@\x01message\x1f", true},
      {"a blank inside", "@mes sage", false},
      {"a longer name", "@messages", false},
      {"a letter beyond", "@\"message\"x", false},
      {"no name", "@ \"\" ", false},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    ASSERT_EQ(LaesImportTekst(std::string("K;20240801;20240801;20250731;1733835600;1;A;0;0\n") + t.hoved +
                              "\nbesked\n@message\nsidst\n"),
              1);
    ASSERT_NE(ImportBesked, nullptr);
    EXPECT_STREQ(ImportBesked, t.laest ? "besked\nsidst\n" : "sidst\n");
    free(ImportBesked);
    ImportBesked = nullptr;
  }
}

// minusakti marks the activity deleted in the central system, by its key
// trimmed of blanks, control characters and quotes; an empty key or one
// beginning with '0' names none. The block of a marked record is saved.
TEST_F(ImportAfsnitTest, MinusaktiKeysAreTrimmed) {
  Stamdata();
  struct {
    const char *linje;
    uint32_t akti;  // the record marked, 0 for none
  } const tabel[] = {
      {"1001", s.k1}, {"  1002\t", s.k2}, {"\"1003\"", s.k3}, {"\" 1004 \"\r", s.k4}, {"01001", 0},
      {"0", 0},       {"", 0},            {"\"\"", 0},        {"4242", 0},
  };
  const auto slettet = [](uint32_t r) { return GetRec(&tdakti, &tvakti, r)[offsetof(AktiRec, Slettet_i_EASY)]; };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.linje);
    for (uint32_t r = 1; r < tvakti.wRecCnt; ++r) GetRec(&tdakti, &tvakti, r)[offsetof(AktiRec, Slettet_i_EASY)] = 0;
    memset(tvakti.pfSave, 0, tvakti.wRecCnt / tdakti.RecPrBlok + 1);
    ASSERT_EQ(LaesImportTekst(std::string("K;20240801;20240801;20250731;1733835600;1;A;0;0\n@minusakti\n") +
                              t.linje + "\n"),
              1);
    for (uint32_t r = 1; r < tvakti.wRecCnt; ++r) EXPECT_EQ(slettet(r), r == t.akti ? 1 : 0) << r;
    if (t.akti) {
      EXPECT_EQ(tvakti.pfSave[t.akti / tdakti.RecPrBlok], 1);
    }
  }
}

// An unknown section is logged with the number of its header line in the
// file, the status line being the first.
TEST_F(ImportAfsnitTest, AnUnknownSectionIsLoggedWithItsLineNumber) {
  struct {
    const char *foran;
    const char *ventet;
  } const tabel[] = {
      {"", "\"nix\":2."},
      {"foran\n", "\"nix\":3."},
      {"foran\n\nogsaa foran\n", "\"nix\":5."},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.ventet);
    FILE *log = tmpfile();
    std::string tekst = std::string("K;20240801;20240801;20250731;1733835600;1;A;0;0\n") + t.foran + "@nix\nx\n";
    FILE *f = fmemopen(tekst.data(), tekst.size(), "r");
    std::vector<char> linje(IMPORT_LINJE_LEN + 1);
    ImportStatus st{};
    ASSERT_EQ(LaesImportStatus(f, linje.data(), &st), 0);
    EXPECT_EQ(LaesImportAfsnit(f, log, linje.data(), &st), 1);
    fclose(f);
    rewind(log);
    std::string ud;
    for (int c; (c = fgetc(log)) != EOF;) ud += static_cast<char>(c);
    fclose(log);
    EXPECT_NE(ud.find(t.ventet), std::string::npos) << ud;
  }
}

// A plan line that does not parse gives its record back: the next line
// takes the same place.
TEST_F(ImportAfsnitTest, ADroppedPlanLineLeavesNoHole) {
  Stamdata();
  FfpgRec pg{};
  pg.id = 1, pg.Status = 10, pg.Ejer = kIns;
  Ny(tdffpg, tvffpg, pg);
  SortTab(&tdffpg, &tvffpg);
  const std::string status = "K;20240801;20240801;20250731;1733835600;1;A;0;0\n@ffpgrel\n";
  ASSERT_EQ(LaesImportTekst(status + "\"5;1;1001;2001;7\"\n"), 1);
  const uint32_t raekker = tvffpgrel.wRecCnt;
  ASSERT_EQ(LaesImportTekst(status + "ikke en post\nheller ikke\n\"5;1;1001;2001;7\"\n"), 1);
  EXPECT_EQ(tvffpgrel.wRecCnt, raekker);
  EXPECT_EQ(Levende(tdffpgrel, tvffpgrel, offsetof(FfpgrelRec, Status)), 1u);
}

// ---- The driver ----

class ImportDriverTest : public ImportTest {};

TEST_F(ImportDriverTest, FejlBeforeTheFirstSectionStopsTheProgram) {
  Imp(Fixture("fejl_foran.dat"));
  Skriv(rod / "ini" / "tavo.lck", "laas");
  EXPECT_EXIT(
      {
        tavo::test::AnswerNextDialog([](const ShownDialog &d) {
          fprintf(stderr, "[%s|%s]\n", d.caption.c_str(), d.text.c_str());
          return INT_PTR{IDOK};
        });
        ImportData(vente);
      },
      ::testing::ExitedWithCode(kDataFejlExitKode),
      "\\[Data fejl\\|Fejl i data import filen! Programmet stopper.\n\nKontakt TAVO support.\\]");
  EXPECT_FALSE(fs::exists(rod / "ini" / "tavo.lck"));
  // Kept aside for the support: the next start is not stopped by it again.
  EXPECT_FALSE(fs::exists(Data("imp.dat")));
  EXPECT_EQ(LaesFil(Data("imp.fejl")), Fixture("fejl_foran.dat"));
}

// The lock date a file brings is written in the commit that saves its
// data: a file that stops the program leaves the settings file as it was.
TEST_F(ImportDriverTest, AFailedWholeImportLeavesTheLockDate) {
  WritePrivateProfileStringA("global", "lasdato", "20260801", StiTab.szini);
  Imp("G;20240801;20240801;20250731;1733835600;1;A;0;0\n!FEJL\n");
  EXPECT_EXIT(
      {
        tavo::test::AnswerNextDialog([](const ShownDialog &) { return INT_PTR{IDOK}; });
        ImportData(vente);
      },
      ::testing::ExitedWithCode(kDataFejlExitKode), "");
  EXPECT_EQ(Indstilling("global", "lasdato"), "20260801");
}

TEST_F(ImportDriverTest, WhatIsKeptAndWhatIsDeleted) {
  const std::string status = Fixture("kun_status.dat");
  struct Tilfaelde {
    const char *navn;
    std::string fil;
    bool laast;
    std::vector<std::string> bokse;
    bool bevaret;
  } tabel[] = {
      {"only a status line", status, false, {}, false},
      {"empty file", "", false, {"Data fejl"}, true},
      {"status of 3 fields", "K;20240801;20240801\n@message\nx\n", false, {"Data fejl"}, true},
      {"locked schedule", status, true, {}, true},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    ForslagUlaest();
    GlobalIndstillinger.skemalaast = t.laast;
    Imp(t.fil);
    // An export the server queued goes with an import, and only then.
    Skriv(Data("exp.dat.gz"), "x");
    Skriv(Data("exp.sendt"), "sendt\n");
    EXPECT_EQ(Titler(Koer(static_cast<int>(t.bokse.size()))), t.bokse);
    EXPECT_EQ(Findes("imp.dat"), t.bevaret);
    EXPECT_EQ(Findes("exp.dat.gz"), t.bevaret);
    EXPECT_TRUE(ForslagLaest()) << "the data were not rebuilt";
  }
}

// Another installation's events and postings go with an import only when
// the announced version ([global] nyversion) has a higher main version (the
// number / 100) than the running one ([global] version); the own rows stay.
TEST_F(ImportDriverTest, OnlyAHigherMainVersionTakesTheOtherInstallationsRows) {
  struct Tilfaelde {
    const char *navn;
    const char *ny;
    bool slettet;
  } tilfaelde[] = {
      {"no announced version", nullptr, false},
      {"the same version", "40500", false},
      {"a higher version of the same main version", "40599", false},
      {"a lower main version", "40499", false},
      {"the next main version", "40600", true},
  };
  const Uge uge = SkemaPeriode.FoersteUge;
  auto levende = [&](uint8_t ejer) {
    int n = 0;
    for (uint32_t r = 1; r < SkemabegBucket(uge)->wRecCnt; ++r)
      n += Ske(uge, r).Status != 0 && Ske(uge, r).Ejer == ejer;
    for (uint32_t r = 1; r < TimoakBucket(202408)->wRecCnt; ++r)
      n += Tim(202408, r).Status != 0 && Tim(202408, r).Ejer == ejer;
    return n;
  };
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    TomSkemabeg();
    TomTimoak();
    Faelles egen, fremmed;
    fremmed.ejer = kFremmed;
    Begivenhed(uge, egen, {Deltager{}});
    Begivenhed(uge, fremmed, {Deltager{}});
    Postering(202408, 1, 0x40, 0, 0, 5, 100);
    Postering(202408, 2, 0x40, 0, 0, 6, 200, kFremmed);
    WritePrivateProfileStringA("global", "version", "40500", StiTab.szini);
    WritePrivateProfileStringA("global", "nyversion", t.ny, StiTab.szini);
    Imp(Fixture("kun_status.dat"));
    Koer();
    EXPECT_FALSE(Findes("imp.dat"));
    EXPECT_EQ(levende(kIns), 2);
    EXPECT_EQ(levende(kFremmed), t.slettet ? 0 : 2);
  }
}

TEST_F(ImportDriverTest, AnExportNotQueuedSurvives) {
  Imp(Fixture("kun_status.dat"));
  Skriv(Data("exp.dat"), "eksport");
  Koer();
  EXPECT_FALSE(Findes("imp.dat"));
  EXPECT_EQ(LaesFil(Data("exp.dat")), "eksport");
}

TEST_F(ImportDriverTest, KindGAndSuperTavoEmptyTheDataSetFirst) {
  struct Tilfaelde {
    char art;
    bool super;
    int nulstillet;
  } tabel[] = {{'G', false, 1}, {'K', true, 1}, {'K', false, 0}};
  for (const auto &t : tabel) {
    SCOPED_TRACE(std::string(1, t.art) + (t.super ? " super" : ""));
    SaetMaerke();
    GlobalIndstillinger.supertavo = t.super;
    Imp(std::string(1, t.art) + ";20240801;20240801;20250731;1733835600;1;A;0;0\n");
    Koer();
    EXPECT_EQ(MaerkeFindes(), t.nulstillet == 0);
    EXPECT_EQ(GFlag, t.art == 'G');
  }
}

TEST_F(ImportDriverTest, SuperTavoPeriodStartMovesOnlyForward) {
  GlobalIndstillinger.supertavo = 1;
  tavo::SetFakeClock(1772323200);  // 1 March 2026
  struct Tilfaelde {
    Dato start, ventet;
  } tabel[] = {{20240801, 20250101}, {20250601, 20250601}};
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.start);
    InitPeriode(t.start, 20260731, t.start);
    WritePrivateProfileStringA("global", "fradato", nullptr, StiTab.szini);
    // A file whose period starts two years back.
    Imp("K;20250901;20240101;20260731;1733835600;1;A;0;0\n");
    Koer();
    EXPECT_EQ(SkemaPeriode.FraDato, t.ventet);
    EXPECT_EQ(SkemaPeriode.LaasDato, 20250901u);
    EXPECT_EQ(Indstilling("global", "lasdato"), "20250901");
    EXPECT_EQ(Indstilling("global", "fradato"), t.ventet == t.start ? "" : "20250101");
    EXPECT_EQ(Indstilling("tider", "fremmedkontakt"), "20260301");
  }
}

TEST_F(ImportDriverTest, EndOfImportTidiesSettingsAndFiles) {
  for (const char *n : {"exportergrupper", "exporteralrel", "exporterskfalokarel", "planexport"}) SaetFlag(n, "1");
  SaetFlag("exportermedaskeprior", "1");
  MedaskepriorRec m{};
  m.Ejer = kIns, m.Status = 0x48;
  const uint32_t sendt = Ny(tdmedaskeprior, tvmedaskeprior, m);
  m.Status = 0x40;
  const uint32_t levende = Ny(tdmedaskeprior, tvmedaskeprior, m);
  m.Ejer = kFremmed, m.Status = 0x48;
  const uint32_t fremmed = Ny(tdmedaskeprior, tvmedaskeprior, m);
  tvmedaskeprior.FoersteLedige = tvmedaskeprior.wRecCnt;
  Skriv(Data("aktiprioriteter.dat"), "x");
  Imp(Fixture("kun_status.dat"));
  Koer();
  for (const char *n : {"exportergrupper", "exporteralrel", "exporterskfalokarel", "planexport"})
    EXPECT_EQ(Indstilling("flag", n), "") << n;
  auto status = [](uint32_t r) { return GetRec(&tdmedaskeprior, &tvmedaskeprior, r)[offsetof(MedaskepriorRec, Status)]; };
  EXPECT_EQ(status(sendt), 0);
  EXPECT_EQ(status(levende), 0x40);
  EXPECT_EQ(status(fremmed), 0x48);
  EXPECT_EQ(tvmedaskeprior.FoersteLedige, sendt);
  EXPECT_FALSE(Findes("aktiprioriteter.dat"));
  EXPECT_TRUE(Findes("skemabegkopi.dat"));
  // Not SuperTavo and no foreign data: the foreign contact date stays.
  EXPECT_EQ(Indstilling("tider", "fremmedkontakt"), "");

  // Without the flag the key goes and the records stay.
  SaetFlag("exportermedaskeprior", "0");
  m.Ejer = kIns, m.Status = 0x48;
  const uint32_t igen = Ny(tdmedaskeprior, tvmedaskeprior, m);
  Imp(Fixture("kun_status.dat"));
  Koer();
  EXPECT_EQ(Indstilling("flag", "exportermedaskeprior"), "");
  EXPECT_EQ(status(igen), 0x48);
}

// A SuperTavo period moves its start only to a later day that still lies
// before the file's end; the same day, or the end itself, leaves it.
TEST_F(ImportDriverTest, SuperTavoPeriodStartAtItsBounds) {
  GlobalIndstillinger.supertavo = 1;
  tavo::SetFakeClock(1772323200);  // 1 March 2026
  struct {
    const char *navn;
    Dato fra, til, ventet;
  } const tabel[] = {
      {"the same start", 20260101, 20260731, 20260101},
      {"a day later", 20260102, 20260731, 20260102},
      {"the start on the end", 20260102, 20260102, 20260101},
      {"the day before the end", 20260730, 20260731, 20260730},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    InitPeriode(20260101, 20260731, 20260101);
    WritePrivateProfileStringA("global", "fradato", nullptr, StiTab.szini);
    WritePrivateProfileStringA("global", "tildato", nullptr, StiTab.szini);
    Imp("K;20260201;" + std::to_string(t.fra) + ";" + std::to_string(t.til) + ";1733835600;1;A;0;0\n");
    Koer();
    EXPECT_EQ(SkemaPeriode.FraDato, t.ventet);
    const bool flyttet = t.ventet != 20260101;
    EXPECT_EQ(SkemaPeriode.TilDato, flyttet ? t.til : 20260731u);
    EXPECT_EQ(Indstilling("global", "fradato"), flyttet ? std::to_string(t.fra) : "");
    EXPECT_EQ(Indstilling("global", "tildato"), flyttet ? std::to_string(t.til) : "");
  }
}

// An import whose log cannot be made waits: nothing is read or emptied, the
// file stays for the next import, and the user is told which file.
TEST_F(ImportDriverTest, AnImportWhoseLogCannotBeMadeWaits) {
  Stamdata();
  SaetMaerke();
  const std::string imp = "G;20240801;20240801;20250731;1733835600;1;A;0;0\n#ffpg\n1;Plan A;20240801;20250731;0;7\n";
  Imp(imp);
  tavo::test::FileFault f;
  f.kinds = tavo::test::kFileOpenForWrite;
  f.nth = 1;
  f.error = ERROR_ACCESS_DENIED;
  f.under = (rod / "log").string();
  f.profiles = false;
  tavo::test::SetFileFault(f);
  const auto bokse = Koer(1);
  const auto ramt = tavo::test::LastFileFaultHit();
  tavo::test::ClearFileFault();
  ASSERT_NE(ramt.path.find("IMPORT.LOG"), std::string::npos) << ramt.path;
  EXPECT_EQ(SidsteImportUdfald, IMPORT_VENTER);
  ASSERT_EQ(bokse.size(), 1u);
  EXPECT_EQ(bokse[0].caption, "Import");
  EXPECT_NE(bokse[0].text.find("IMPORT.LOG"), std::string::npos) << bokse[0].text;
  EXPECT_NE(bokse[0].text.find("(5)"), std::string::npos) << bokse[0].text;
  EXPECT_TRUE(MaerkeFindes()) << "emptied";
  EXPECT_EQ(Planer(), 0u);
  EXPECT_EQ(LaesFil(Data("imp.dat")), imp);
}

// The report of the last import's generation errors becomes the old one
// when an import begins.
TEST_F(ImportDriverTest, TheGenerationReportBecomesTheOldOne) {
  Skriv(rod / "log" / "genfejl.log", "sidste\n");
  Skriv(rod / "log" / "genfejl.old", "forrige\n");
  Imp(Fixture("kun_status.dat"));
  Koer();
  EXPECT_FALSE(fs::exists(rod / "log" / "genfejl.log"));
  EXPECT_EQ(LaesFil(rod / "log" / "genfejl.old"), "sidste\n");
}

// An arriving file is imported at once only with automatic import on, an
// open schedule and the file there.
TEST_F(ImportDriverTest, AnArrivingFileIsImportedOnlyWhenAllowed) {
  Stamdata();
  const std::string plan = "K;20240801;20240801;20250731;1733835600;1;A;0;0\n#ffpg\n1;Plan A;20240801;20250731;0;7\n";
  struct {
    const char *navn;
    bool auto_, laast, fil, svar;
  } const tabel[] = {
      {"allowed", true, false, true, true},
      {"automatic import off", false, false, true, false},
      {"schedule locked", true, true, true, false},
      {"no file", true, false, false, false},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    ResetTab(&tdffpg, &tvffpg, 1);
    fs::remove(Data("imp.dat"));
    if (t.fil) Imp(plan);
    GlobalIndstillinger.autoimport = t.auto_;
    GlobalIndstillinger.skemalaast = t.laast;
    tavo::test::StopDialogScript();
    EXPECT_EQ(ImportVedAnkomst(0), t.svar);
    tavo::test::StartDialogScript(5000);
    EXPECT_EQ(Planer(), t.svar ? 1u : 0u);
    EXPECT_EQ(Findes("imp.dat"), t.fil && !t.svar);
  }
  GlobalIndstillinger.autoimport = 0;
}

// The shared students are counted again once the sections are in, from
// the links the import brought.
TEST_F(ImportDriverTest, TheRecountOfSharedStudentsRunsOnTheImportedLinks) {
  Stamdata();
  for (uint32_t id : {7001u, 7002u}) {
    PersRec p{};
    p.id = id, p.Status = 10;
    Ny(tdpers, tvpers, p);
  }
  SortTab(&tdpers, &tvpers);
  // Each live pair of activities by their ids, with its count of shared
  // students.
  auto faelles = [] {
    std::vector<std::vector<uint32_t>> ud;
    for (uint32_t n = 1; tvfagelv.pbTab && n < tvfagelv.wRecCnt; ++n) {
      FagelvRec f;
      memcpy(&f, GetRec(&tdfagelv, &tvfagelv, n), sizeof f);
      if (!f.Status || !f.Faelles_Elever) continue;
      const uint32_t a = TabRec<AktiRec>(tvakti, f.akti1_id)->id, b = TabRec<AktiRec>(tvakti, f.akti2_id)->id;
      ud.push_back({std::min(a, b), std::max(a, b), f.Faelles_Elever});
    }
    return ud;
  };
  Imp("K;20240801;20240801;20250731;1733835600;1;A;0;0\n@akpl\n"
      "7001;1001;20240801;20250731\n7001;1002;20240801;20250731\n");
  Koer();
  EXPECT_EQ(faelles(), (std::vector<std::vector<uint32_t>>{{1001, 1002, 1}})) << "the links were in when the count ran";
  EXPECT_EQ(Log(), "");
  // No file, no import, no recount: a count set by hand stays.
  for (uint32_t n = 1; n < tvfagelv.wRecCnt; ++n) {
    FagelvRec f;
    memcpy(&f, GetRec(&tdfagelv, &tvfagelv, n), sizeof f);
    f.Faelles_Elever = 5;
    memcpy(GetRec(&tdfagelv, &tvfagelv, n), &f, sizeof f);
  }
  Koer();
  EXPECT_EQ(faelles(), (std::vector<std::vector<uint32_t>>{{1001, 1002, 5}}));
}

TEST_F(ImportDriverTest, ShowLastErrorNamesTheCode) {
  tavo::test::AnswerNextDialog([](const ShownDialog &) { return INT_PTR{IDOK}; });
  tavo::test::AnswerNextDialog([](const ShownDialog &) { return INT_PTR{IDOK}; });
  SetLastError(ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(ShowLastError("Filen kan ikke sendes", MB_OK), IDOK);
  SetLastError(ERROR_FILE_NOT_FOUND);
  ShowLastError(nullptr, MB_OK);
  const auto bokse = tavo::test::MessageBoxesShown();
  ASSERT_EQ(bokse.size(), 2u);
  EXPECT_EQ(bokse[0].caption, "Fejl");
  EXPECT_EQ(bokse[0].text, "Filen kan ikke sendes\nFejlkode: 2");
  EXPECT_EQ(bokse[1].text.rfind("Fejlede p\xE5 kode: 2, ", 0), 0u);
  EXPECT_GT(bokse[1].text.size(), std::string("Fejlede p\xE5 kode: 2, ").size());
}

// ---- Saves that fail ----

class ImportDataTest : public ImportTest {
 public:
  const std::string plan = "K;20240801;20240801;20250731;1733835600;1;A;0;0\n#ffpg\n1;Plan A;20240801;20250731;0;7\n";

  // An import whose save fails before it is decided: a disk that fills up
  // at the first write of the save that would take the 'G' file.
  void ImportMedFejletGemning() {
    Stamdata();
    ASSERT_TRUE(StartGemAlleData(vente, 0));
    Imp("G" + plan.substr(1));
    // The disk fills up once the import has begun: from the moment it says
    // so in its wait window, after the group files' own save.
    static WNDPROC gammel = nullptr;
    gammel = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        vente, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
          if (m == WM_VENTE_CAPTION && l && strcmp(reinterpret_cast<const char *>(l), "Importerer data...") == 0) {
            tavo::test::FileFault f;
            f.kinds = tavo::test::kFileWrite;
            f.nth = 1;
            f.error = ERROR_DISK_FULL;
            f.profiles = false;
            tavo::test::SetFileFault(f);
          }
          return CallWindowProcA(gammel, h, m, w, l);
        })));
    const auto bokse = Koer(2);
    const auto ramt = tavo::test::LastFileFaultHit();
    tavo::test::ClearFileFault();
    SetWindowLongPtrA(vente, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gammel));
    EXPECT_NE(ramt.kind, 0u) << "the disk never filled";
    EXPECT_EQ(Titler(bokse), (std::vector<std::string>{"Gem", "Import"}));
    EXPECT_EQ(SidsteImportUdfald, IMPORT_IKKE_GEMT);
    EXPECT_TRUE(Findes("imp.dat"));
    EXPECT_EQ(Planer(), 1u);
  }
  // A new start: the tables from their files, a waiting import with them.
  void Genstart() {
    TomAlt();
    ASSERT_EQ(HentAlleData(vente), 0);
  }
};

TEST_F(ImportDataTest, AFailedSaveKeepsTheFileForTheNextStart) {
  ImportMedFejletGemning();
  Genstart();
  EXPECT_EQ(Planer(), 1u);
  EXPECT_FALSE(Findes("imp.dat"));
}

// The save that fails keeps the file's lock date out of the settings
// file as well; the save that takes the import writes it.
TEST_F(ImportDataTest, TheLockDateGoesWithTheSaveOfTheImport) {
  WritePrivateProfileStringA("global", "lasdato", "20260801", StiTab.szini);
  ImportMedFejletGemning();
  EXPECT_EQ(Indstilling("global", "lasdato"), "20260801");
  ASSERT_TRUE(StartGemAlleData(vente, 0));
  EXPECT_FALSE(Findes("imp.dat"));
  EXPECT_EQ(Indstilling("global", "lasdato"), "20240801");
}

TEST_F(ImportDataTest, ALaterSaveOfTheRunDeletesTheFile) {
  ImportMedFejletGemning();
  // The file kept is in the tables already: announced again in this run,
  // it is not read a second time.
  Koer();
  EXPECT_EQ(Planer(), 1u);
  EXPECT_TRUE(Findes("imp.dat"));
  ASSERT_TRUE(StartGemAlleData(vente, 0));
  EXPECT_FALSE(Findes("imp.dat"));
  Genstart();
  EXPECT_EQ(Planer(), 1u);
}

// The import run in a child process that the file layer ends, as a kill
// would, at each call of the import and its save that renames or removes a
// file, in turn.
// Whatever call it dies at, the next start (the recovery, the load and the
// import inside it) holds the imported plan exactly once, and neither the
// import nor the export the server queued is left to be read again.
TEST_F(ImportDataTest, AKillAtAnyStepImportsTheFileExactlyOnce) {
  // A kill is no power cut: what reaches the disk is not the question here.
  GemningFsync = false;
  Stamdata();
  ASSERT_TRUE(StartGemAlleData(vente, 0));
  tavo::test::StopDialogScript();
  const fs::path ren = rod.string() + "_ren";
  fs::copy(rod, ren, fs::copy_options::recursive);
  // fn in a child process, so this one keeps the tables as saved: its exit
  // code, and the number it wrote to *pTal.
  auto barn = [&](auto fn, uint64_t *pTal) {
    const barn::Udfald u = barn::Koer([&](int ud) {
      uint64_t tal = 0;
      const int kode = fn(&tal);
      (void)!write(ud, &tal, sizeof tal);
      return kode;
    });
    EXPECT_EQ(u.fejl, "");
    *pTal = 0;
    if (u.data.size() == sizeof *pTal) std::memcpy(pTal, u.data.data(), sizeof *pTal);
    return u.kode;
  };
  constexpr int kDraebt = 77;
  // The import with the hook set to end it at call nth (0: never); the
  // calls it counted.
  auto importer = [&](uint64_t nth) {
    return [&, nth](uint64_t *pKald) {
      Imp(plan);
      Skriv(Data("exp.dat.gz"), "x");
      Skriv(Data("exp.sendt"), "sendt\n");
      // The folder's files change at these calls; the ones between them
      // fill temporary files that only a commit makes the folder's.
      tavo::test::FileFault f;
      f.kinds = tavo::test::kFileRename | tavo::test::kFileRemove;
      f.nth = nth;
      f.exitCode = kDraebt;
      f.under = rod.string();
      tavo::test::SetFileFault(f);
      ImportData(vente);
      *pKald = tavo::test::FileCallsCounted();
      return SidsteImportUdfald == IMPORT_INDLAEST ? 0 : 1;
    };
  };
  // The next start: each fault found is a bit of the exit code.
  auto start = [&](uint64_t *) {
    if (!GendanAfbrudtGemning()) return 1;
    TomAlt();
    if (HentAlleData(vente) != 0) return 2;
    return (Planer() != 1 ? 4 : 0) | (Findes("imp.dat") ? 8 : 0) |
           (Findes("exp.dat.gz") || Findes("exp.sendt") ? 16 : 0);
  };
  auto nulstil = [&] {
    fs::remove_all(rod);
    fs::copy(ren, rod, fs::copy_options::recursive);
  };
  nulstil();
  uint64_t kald = 0, intet = 0;
  ASSERT_EQ(barn(importer(0), &kald), 0) << "the uninterrupted import";
  ASSERT_GT(kald, 10u);
  for (uint64_t n = 1; n <= kald; ++n) {
    SCOPED_TRACE("killed at call " + std::to_string(n) + " of " + std::to_string(kald));
    nulstil();
    ASSERT_EQ(barn(importer(n), &intet), kDraebt);
    // 1 not recovered, 2 not loaded, 4 the plan not there once, 8 the
    // import left, 16 the export left.
    EXPECT_EQ(barn(start, &intet), 0);
  }
  fs::remove_all(ren);
  GemningFsync = true;
}

TEST_F(ImportDataTest, StartUpImportsInsideLoadAll) {
  Stamdata();
  ASSERT_TRUE(StartGemAlleData(vente, 0));
  TomAlt();
  Imp(plan);
  tavo::test::StopDialogScript();
  ForslagUlaest();
  StartHentAlleData();
  EXPECT_EQ(Planer(), 1u);
  EXPECT_FALSE(Findes("imp.dat"));
  EXPECT_TRUE(ForslagLaest()) << "the data were not rebuilt";
}

TEST_F(ImportDataTest, CtrlF11RefusesWhenLockedAndUnpacksAPackedFile) {
  Stamdata();
  Skriv(Data("imp.dat.pak"), plan);
  ASSERT_EQ(GzipFile((std::string(StiTab.szdata) + "data\\imp.dat.pak").c_str(), StiTab.szzipimp), 0);
  GlobalIndstillinger.skemalaast = 1;
  tavo::test::AnswerNextDialog([](const ShownDialog &) { return INT_PTR{IDOK}; });
  ImportKommando(0);
  const auto bokse = tavo::test::MessageBoxesShown();
  ASSERT_EQ(bokse.size(), 1u);
  EXPECT_EQ(bokse[0].caption, "Import");
  EXPECT_EQ(bokse[0].text, "Der kan ikke importeres i et l\xE5st skema");
  EXPECT_TRUE(Findes("imp.dat.gz"));

  GlobalIndstillinger.skemalaast = 0;
  // Its own wait dialog, which the dialog script would take for a box.
  tavo::test::StopDialogScript();
  ImportKommando(0);
  EXPECT_FALSE(Findes("imp.dat.gz"));
  EXPECT_FALSE(Findes("imp.dat"));
  EXPECT_EQ(Planer(), 1u);
}

// A packed file that does not unpack: nothing is imported, not even an
// import file lying beside it, and both are kept.
TEST_F(ImportDataTest, CtrlF11ImportsNothingAfterAFailedUnpack) {
  Stamdata();
  Imp(plan);
  Skriv(Data("imp.dat.gz"), "\x1f\x8b ikke pakket");
  tavo::test::StopDialogScript();
  ImportKommando(0);
  EXPECT_EQ(Planer(), 0u);
  EXPECT_TRUE(Findes("imp.dat"));
  EXPECT_TRUE(Findes("imp.dat.gz"));
}

}  // namespace
