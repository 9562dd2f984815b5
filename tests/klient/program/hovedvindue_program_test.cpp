// The main window of the running program on a small school: the
// background save started by a change, the closing with and without saving
// (also while a slowed background save is still writing), the end of the
// Windows session, and the server entries greyed from the start.
#include <atomic>
#include <cstring>
#include <thread>

#include "GEMNING.h"
#include "HOVEDVIN.h"
#include "KATALOG.h"
#include "KONTAKT.h"
#include "TABOPER.h"
#include "INDSTIL.h"
#include "opstart_support.h"
#include "optager_proces.h"
#include "tavo/test_file.h"
#include "tavo/test_user.h"
#include "win/ksession.h"
#include "../../vent.h"

namespace opstarttest {
namespace {

// A load of the data folder on a thread of its own: a save's commit waits
// for it while it holds on, until let go and then for the pause set.
std::atomic<bool> slip{true};
std::thread laeser;

class Lukning : public OpstartTest {
 protected:
  void TearDown() override {
    slip = true;
    if (laeser.joinable()) laeser.join();
    OpstartTest::TearDown();
  }
  // After the start: the background save made slow by a load that holds
  // the folder, until slip and then pauseMs longer.
  void Langsom(int pauseMs = 0) {
    std::atomic<bool> holder{false};
    laeser = std::thread([&holder, pauseMs] {
      DataLaesning l;
      holder = true;
      for (int i = 0; !slip.load() && i < 2000; ++i) Sleep(5);
      if (pauseMs) Sleep(static_cast<DWORD>(pauseMs));
    });
    EXPECT_TRUE(vent::Til([&holder] { return holder.load(); })) << "the load never took the folder";
  }
  static void Ret(const char *navn) {
    auto *akti = reinterpret_cast<AktiRec *>(GetRec(&tdakti, &tvakti, 1));
    std::memcpy(akti->Aktivitet, navn, std::strlen(navn) + 1);
    SetRecStatus(&tdakti, &tvakti, 1, akti->Status);
    // As an edit of the events counts itself.
    ++AendringsTaellere[AENDRING_RETTEDE_BEGIVENHEDER];
  }
  bool Gemt(const char *navn) const { return Laes(Data() / "data" / "akti.DAT").find(navn) != std::string::npos; }
  // The event and posting files, each beside its start copy.
  std::vector<std::pair<std::string, std::string>> Kopier() const {
    std::vector<std::pair<std::string, std::string>> v;
    for (const char *n : {"skemabeg", "timoak"})
      v.emplace_back(Laes(Data() / "data" / (std::string(n) + ".dat")),
                     Laes(Data() / "data" / (std::string(n) + "kopi.dat")));
    return v;
  }
  // The event files changed on disk behind the program's back, so that
  // putting the start copies back shows.
  void RoerFilerne() {
    for (const char *n : {"skemabeg", "timoak"}) {
      const fs::path p = Data() / "data" / (std::string(n) + ".dat");
      ASSERT_TRUE(fs::exists(p));
      Skriv(p, Laes(p) + "rørt");
    }
  }
  static bool Ens(const std::vector<std::pair<std::string, std::string>> &v) {
    for (const auto &[fil, kopi] : v)
      if (fil != kopi || kopi.empty()) return false;
    return true;
  }
  std::string StartLogSlut() const {
    const std::string s = Laes(StartLog());
    return s.size() >= 3 ? s.substr(s.size() - 3) : s;
  }
};

// A burst of changes while a save runs starts no second save: the running
// one took the first change, the next save takes the last.
TEST_F(Lukning, TheBackgroundSaveRunsOneAtATime) {
  ASSERT_EQ(Start(), kOpstartFortsaet);
  GlobalIndstillinger.autogem = 1;
  slip = false;
  Langsom();
  Ret("FOERSTE");
  SendMessageA(hwndHoved, HOVED_DATA_AENDRET, 0, 0);
  ASSERT_TRUE(AutoGemKoerer());
  Ret("SIDSTE");
  for (int i = 0; i < 3; ++i) SendMessageA(hwndHoved, HOVED_DATA_AENDRET, 0, 0);
  EXPECT_EQ(DataAendret.load(), 1u) << "the running save did not take the last change";
  slip = true;
  VentPaaAutoGem();
  EXPECT_TRUE(Gemt("FOERSTE"));
  EXPECT_FALSE(Gemt("SIDSTE"));
  SendMessageA(hwndHoved, HOVED_DATA_AENDRET, 0, 0);
  VentPaaAutoGem();
  EXPECT_TRUE(Gemt("SIDSTE"));
  EXPECT_EQ(Luk(), 0);
}

TEST_F(Lukning, NoBackgroundSaveLockedInSuperTavoOrWithoutAutogem) {
  ASSERT_EQ(Start(), kOpstartFortsaet);
  const struct {
    const char *navn;
    uint8_t laast, supertavo, autogem;
  } fald[] = {{"locked", 1, 0, 1}, {"SuperTavo", 0, 1, 1}, {"autogem off", 0, 0, 0}};
  for (const auto &f : fald) {
    SCOPED_TRACE(f.navn);
    GlobalIndstillinger.skemalaast = f.laast;
    GlobalIndstillinger.supertavo = f.supertavo;
    GlobalIndstillinger.autogem = f.autogem;
    DataAendret = 0;
    Ret("IKKEAUTO");
    SendMessageA(hwndHoved, HOVED_DATA_AENDRET, 0, 0);
    EXPECT_FALSE(AutoGemKoerer());
    EXPECT_EQ(DataAendret.load(), 0u);
    EXPECT_FALSE(Gemt("IKKEAUTO"));
  }
  GlobalIndstillinger.skemalaast = GlobalIndstillinger.supertavo = 0;
  // Nothing is saved on closing either: autogem is off and the answer is Yes.
  tavo::test::AnswerNextDialog([](const tavo::test::ShownDialog &) { return INT_PTR{IDYES}; });
  EXPECT_EQ(Luk(), 0);
  EXPECT_FALSE(Gemt("IKKEAUTO"));
}

// Closing: autogem on saves without a question; autogem off asks, and Yes
// puts the start copies back while No saves; 1934 puts them back without
// asking. Each also while a slowed background save still writes: the
// closing waits for it before it saves or puts anything back.
TEST_F(Lukning, ClosingSavesOrPutsTheStartCopiesBack) {
  enum Vej { Autogem, Ja, Nej, UdenGem };
  const struct {
    const char *navn;
    Vej vej;
    bool gemt, gendannet;
    std::vector<std::string> bokse;
  } fald[] = {
      {"autogem on", Autogem, true, false, {}},
      {"Yes to the quit question", Ja, false, true, {"Gemme data"}},
      {"No to the quit question", Nej, true, false, {"Gemme data"}},
      {"quit without saving", UdenGem, false, true, {}},
  };
  for (bool underGemning : {false, true}) {
    for (const auto &f : fald) {
      SCOPED_TRACE(std::string(f.navn) + (underGemning ? ", with a save running" : ""));
      TearDown();
      SetUp();
      ASSERT_EQ(Start(), kOpstartFortsaet);
      GlobalIndstillinger.autogem = 1;
      if (underGemning) {
        Langsom(400);
        Ret("AUTOGEMT");
        SendMessageA(hwndHoved, HOVED_DATA_AENDRET, 0, 0);
        ASSERT_TRUE(AutoGemKoerer());
      }
      Ret("LUKKET");
      if (f.gendannet) RoerFilerne();
      GlobalIndstillinger.autogem = f.vej == Autogem;
      if (f.vej == Ja || f.vej == Nej)
        tavo::test::AnswerNextDialog([&](const tavo::test::ShownDialog &d) {
          EXPECT_EQ(d.caption, "Gemme data");
          return INT_PTR{f.vej == Ja ? IDYES : IDNO};
        });
      if (f.vej == UdenGem) {
        SendMessageA(hwndHoved, HOVED_LUK_UDEN_GEM, 0, 0);
        EXPECT_FALSE(AutoGemKoerer()) << "the closing returned while the save still wrote";
        EXPECT_TRUE(Ens(Kopier()));
        EXPECT_EQ(Nedluk(KoerBeskedLoekke()), 0);
      } else {
        EXPECT_EQ(Luk(), 0);
      }
      EXPECT_FALSE(AutoGemKoerer());
      std::vector<std::string> bokse;
      for (const auto &b : tavo::test::MessageBoxesShown()) bokse.push_back(b.caption);
      EXPECT_EQ(bokse, f.bokse);
      EXPECT_EQ(Gemt("LUKKET"), f.gemt);
      if (f.gendannet) { EXPECT_TRUE(Ens(Kopier())); }
    }
  }
}

// The end of the Windows session never asks and never puts the start
// copies back: with autogem on it saves; the lock file goes and the
// START.LOG line is closed either way.
TEST_F(Lukning, TheEndOfTheSessionSavesWithoutAsking) {
  for (bool autogem : {true, false}) {
    SCOPED_TRACE(autogem ? "autogem on" : "autogem off");
    TearDown();
    SetUp();
    ASSERT_EQ(Start(), kOpstartFortsaet);
    GlobalIndstillinger.autogem = autogem;
    Ret("SESSION");
    RoerFilerne();
    const auto roert = Kopier();
    EXPECT_EQ(SendMessageA(hwndHoved, WM_ENDSESSION, TRUE, 0), 0);
    EXPECT_EQ(Gemt("SESSION"), autogem);
    EXPECT_FALSE(fs::exists(Laasefil()));
    EXPECT_EQ(StartLogSlut(), ";\r\n");
    if (!autogem) { EXPECT_EQ(Kopier(), roert) << "the start copies were put back"; }
    // The windows that go after it save and ask nothing more.
    EXPECT_EQ(Luk(), 0);
    EXPECT_TRUE(Bokse().empty());
    EXPECT_EQ(Gemt("SESSION"), autogem);
  }
}

// With the server switch in the data folder at the start, export and
// server contact are greyed in the menu.
TEST_F(Lukning, TheServerSwitchGreysTheServerEntries) {
  Skriv(Data() / "disableserver.lck", "");
  ASSERT_EQ(Start(), kOpstartFortsaet);
  for (UINT id : {40249u, 40250u})
    EXPECT_TRUE(GetMenuState(GetMenu(hwndHoved), id, MF_BYCOMMAND) & MF_GRAYED) << id;
  EXPECT_EQ(Luk(), 0);
}

// "Tjek for opdatering" with an update package waiting: the run's changes
// are saved and its lock and START.LOG line let go before the process ends;
// a read-only run saves nothing and keeps the other run's lock file.
TEST_F(Lukning, AnUpdatePackageEndsTheRunAfterSaving) {
  static std::vector<UINT> afsluttet;
  for (bool laast : {false, true}) {
    SCOPED_TRACE(laast ? "read-only run" : "the run holds the data");
    TearDown();
    SetUp();
    afsluttet.clear();
    const std::string anden = "07,10413,anden,pc7,20260105,08:00,\r\n";
    if (laast) Skriv(Laasefil(), anden);
    ASSERT_EQ(Start(laast ? std::vector<std::string>{"-l"} : std::vector<std::string>{}), kOpstartFortsaet);
    AfslutProces = [](UINT kode) { afsluttet.push_back(kode); };
    Ret("OPDATERET");
    SaetIndstilling("flag", "koropd", "1");
    ASSERT_TRUE(optagertest::Placer(Prog().string(), "opd" + std::to_string(version + 1) + ".exe"));
    SendMessageA(hwndHoved, WM_COMMAND, 40285, 0);
    EXPECT_EQ(afsluttet, std::vector<UINT>{0});
    EXPECT_EQ(Gemt("OPDATERET"), !laast);
    if (laast) {
      EXPECT_EQ(Laes(Laasefil()), anden);
    } else {
      EXPECT_FALSE(fs::exists(Laasefil()));
      EXPECT_EQ(StartLogSlut(), ";\r\n");
    }
    AfslutProces = ExitProcess;
    if (laast) fs::remove(Laasefil());
    tavo::test::AnswerNextDialog([](const tavo::test::ShownDialog &) { return INT_PTR{IDYES}; });
    Luk();
  }
}

// A save that fails at an ending: its box, then the question whether to
// end without saving, No by default. No keeps the program and its changes
// (with the lock file), and the next ending saves them once the disk takes
// them; Yes ends without them. Each ending that saves: closing with
// autogem on, closing after No to the quit question, the end of the
// session, and an update package.
class LukningGemFejl : public Lukning {};

TEST_F(LukningGemFejl, TheProgramStaysUntilTheUserGivesUpTheChanges) {
  static std::vector<UINT> afsluttet;
  struct Tilbage {
    ~Tilbage() { AfslutProces = ExitProcess; }
  } tilbage;
  enum Vej { Luk_, Spurgt, Session, Opdatering };
  const struct {
    const char *navn;
    Vej vej;
  } veje[] = {{"closing, autogem on", Luk_}, {"closing after the quit question", Spurgt},
              {"end of the session", Session}, {"update package", Opdatering}};
  const std::string spoergsmaal =
      "Gemme data|Gemningen mislykkedes.\n\nVil du afslutte uden at gemme? Ændringerne går da tabt.";
  for (const auto &v : veje) {
    for (bool opgiv : {false, true}) {
      SCOPED_TRACE(std::string(v.navn) + (opgiv ? ", Yes" : ", the default answer"));
      TearDown();
      SetUp();
      afsluttet.clear();
      ASSERT_EQ(Start(), kOpstartFortsaet);
      AfslutProces = [](UINT kode) { afsluttet.push_back(kode); };
      GlobalIndstillinger.autogem = v.vej != Spurgt;
      if (v.vej == Opdatering) {
        SaetIndstilling("flag", "koropd", "1");
        ASSERT_TRUE(optagertest::Placer(Prog().string(), "opd" + std::to_string(version + 1) + ".exe"));
      }
      Ret("MISLYKKET");
      // Without a handler each box takes its default button. The save's
      // wait dialog takes a handler too, and runs on.
      if (opgiv)
        for (int i = 0; i < 6; ++i)
          tavo::test::AnswerNextDialog([](const tavo::test::ShownDialog &d) -> INT_PTR {
            if (!d.messageBox) return 0;
            if (d.caption == "Gem") return IDOK;
            return d.text.rfind("Gemningen mislykkedes", 0) == 0 ? IDYES : IDNO;
          });
      tavo::test::FileFault f;
      f.kinds = tavo::test::kFileWrite;
      f.nth = 1;
      f.error = ERROR_DISK_FULL;
      f.under = (Data() / "data").string();
      f.profiles = false;
      tavo::test::SetFileFault(f);
      LRESULT svar = 0;
      switch (v.vej) {
        case Luk_:
        case Spurgt: SendMessageA(hwndHoved, WM_CLOSE, 0, 0); break;
        case Session:
          svar = SendMessageA(hwndHoved, WM_QUERYENDSESSION, 0, 0);
          if (svar) SendMessageA(hwndHoved, WM_ENDSESSION, TRUE, 0);
          break;
        case Opdatering: SendMessageA(hwndHoved, WM_COMMAND, 40285, 0); break;
      }
      const tavo::test::FileFaultHit ramt = tavo::test::LastFileFaultHit();
      tavo::test::ClearFileFault();
      EXPECT_NE(ramt.path.find(kGemTmpEndelse), std::string::npos) << ramt.path;

      std::vector<std::string> bokse;
      for (const auto &b : Bokse()) bokse.push_back(b.substr(0, b.find('|')));
      std::vector<std::string> ventet = {"Gem", "Gemme data"};
      if (v.vej == Spurgt) ventet.insert(ventet.begin(), "Gemme data");
      EXPECT_EQ(bokse, ventet);
      if (!Bokse().empty()) { EXPECT_EQ(Bokse().back(), spoergsmaal); }
      EXPECT_FALSE(Gemt("MISLYKKET"));
      EXPECT_EQ(afsluttet.size(), v.vej == Opdatering && opgiv ? 1u : 0u);
      if (v.vej == Session) { EXPECT_EQ(svar != 0, opgiv); }
      const bool vinduetLukket = opgiv && (v.vej == Luk_ || v.vej == Spurgt);
      if (vinduetLukket) {
        ASSERT_FALSE(IsWindow(hwndHoved));
        EXPECT_EQ(Nedluk(KoerBeskedLoekke()), 0);
        EXPECT_FALSE(Gemt("MISLYKKET"));
        EXPECT_FALSE(fs::exists(Laasefil()));
        continue;
      }
      ASSERT_TRUE(IsWindow(hwndHoved));
      // The run keeps the data's lock while it keeps the changes.
      EXPECT_EQ(fs::exists(Laasefil()), !opgiv);
      if (!opgiv && v.vej != Spurgt) {
        // The program runs on as before: the next change starts the
        // background save.
        SendMessageA(hwndHoved, HOVED_DATA_AENDRET, 0, 0);
        VentPaaAutoGem();
        EXPECT_TRUE(Gemt("MISLYKKET"));
      }
      // Closed again with the disk mended: saved, unless the session's end
      // or the update package already let the changes go.
      EXPECT_EQ(Luk(), 0);
      EXPECT_EQ(Gemt("MISLYKKET"), !opgiv || v.vej == Opdatering);
      EXPECT_FALSE(fs::exists(Laasefil()));
    }
  }
}

// A save whose renames failed (skemabeg.dat held open by another program),
// a change, and the close while the file is still held: the closing save
// cannot finish the earlier save and writes nothing of its own, so the
// program asks (No by default) instead of ending on the earlier save's
// decision, and the change is saved once the file is free.
TEST_F(LukningGemFejl, AnEarlierSavesDecisionEndsNoClosingSave) {
  ASSERT_EQ(Start(), kOpstartFortsaet);
  GlobalIndstillinger.autogem = 1;
  tavo::test::FileFault f;
  f.kinds = tavo::test::kFileRename;
  f.nth = 1;
  f.error = ERROR_SHARING_VIOLATION;
  f.under = (Data() / "data").string();
  f.profiles = false;
  Ret("FOERSTE");
  tavo::test::SetFileFault(f);
  EXPECT_FALSE(StartGemAlleData(0, 1));
  GemFejl fejl{};
  ASSERT_TRUE(SidsteGemFejl(&fejl));
  ASSERT_TRUE(fejl.Besluttet);
  Ret("ANDEN");
  tavo::test::SetFileFault(f);
  SendMessageA(hwndHoved, WM_CLOSE, 0, 0);
  tavo::test::ClearFileFault();
  ASSERT_FALSE(Bokse().empty());
  EXPECT_EQ(Bokse().back(), "Gemme data|Gemningen mislykkedes.\n\nVil du afslutte uden at gemme? Ændringerne går "
                            "da tabt.");
  ASSERT_TRUE(IsWindow(hwndHoved));
  EXPECT_TRUE(fs::exists(Laasefil()));
  EXPECT_EQ(Luk(), 0);
  EXPECT_TRUE(Gemt("ANDEN"));
  EXPECT_FALSE(fs::exists(Data() / "data" / "gemning.jnl"));
}

// An end of the session that cannot be refused (the display gone) asks
// nothing: the save is tried, and when it fails the log says what was lost.
TEST_F(LukningGemFejl, AnEndOfTheSessionThatCannotBeRefusedAsksNothing) {
  ASSERT_EQ(Start(), kOpstartFortsaet);
  GlobalIndstillinger.autogem = 1;
  Ret("KRITISK");
  tavo::test::FileFault f;
  f.kinds = tavo::test::kFileWrite;
  f.nth = 1;
  f.error = ERROR_DISK_FULL;
  f.under = (Data() / "data").string();
  f.profiles = false;
  tavo::test::SetFileFault(f);
  const LPARAM hvorfor = static_cast<LPARAM>(ENDSESSION_CRITICAL | ENDSESSION_LOGOFF);
  EXPECT_EQ(SendMessageA(hwndHoved, WM_QUERYENDSESSION, 0, hvorfor), TRUE);
  tavo::test::ClearFileFault();
  SendMessageA(hwndHoved, WM_ENDSESSION, TRUE, hvorfor);
  for (const auto &b : Bokse()) EXPECT_EQ(b.substr(0, b.find('|')), "Gem") << b;
  EXPECT_FALSE(fs::exists(Laasefil()));
  EXPECT_EQ(Luk(), 0);
  EXPECT_FALSE(Gemt("KRITISK"));
  EXPECT_NE(Laes(Log()).find("Sessionen sluttede uden skærm, og data blev ikke gemt"), std::string::npos);
}

using HovedVindueProgram = Lukning;

// The toolbar's buttons name themselves from the start-up's list.
TEST_F(HovedVindueProgram, TheToolbarButtonsHaveTheirTooltips) {
  ASSERT_EQ(Start(), kOpstartFortsaet);
  for (const auto &[id, tekst] : {std::pair<int, std::string>{40170, "Gem data"}, {40156, "Arranger i kaskade"}}) {
    NMTTDISPINFOA di{};
    di.hdr.code = TTN_NEEDTEXTA;
    di.hdr.idFrom = static_cast<UINT_PTR>(id);
    EXPECT_EQ(SendMessageA(hwndHoved, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&di)), 0);
    EXPECT_EQ(std::string(di.szText), tekst);
  }
  EXPECT_EQ(Luk(), 0);
}

// Without a newer version the check says which version runs.
TEST_F(Lukning, TheUpdateCheckNamesTheRunningVersion) {
  ASSERT_EQ(Start(), kOpstartFortsaet);
  SaetIndstilling("global", "nyversion", "0");
  SendMessageA(hwndHoved, WM_COMMAND, 40285, 0);
  char forventet[80];
  std::snprintf(forventet, sizeof forventet, "Versions tjek|Du er på den nyeste version! (%u.%02u.%02u)",
                version / 10000, version / 100 % 100, version % 100);
  EXPECT_EQ(Bokse(), std::vector<std::string>{forventet});
  EXPECT_EQ(Luk(), 0);
}

// A question open in a window the main window owns holds the program:
// closing it then, by its close button or by "quit without saving", would
// free the asking window's data under the question. Once answered, the
// closing goes as usual.
TEST_F(Lukning, AQuestionOpenInAnOwnedWindowHoldsTheClosing) {
  ASSERT_EQ(Start(), kOpstartFortsaet);
  HWND vindue = CreateWindowExA(0, "STATIC", "Indtastning", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, hwndHoved, 0, 0,
                                nullptr);
  ASSERT_TRUE(vindue);
  for (UINT luk : {UINT{WM_CLOSE}, UINT{HOVED_LUK_UDEN_GEM}}) {
    SCOPED_TRACE(luk);
    bool stod = false;
    tavo::test::AnswerNextDialog([&](const tavo::test::ShownDialog &) {
      SendMessageA(hwndHoved, luk, 0, 0);
      stod = IsWindow(hwndHoved) && IsWindow(vindue);
      return INT_PTR{IDOK};
    });
    MessageBoxA(vindue, "Opmærk de begivenheder, som skal rettes!", "Indtastning", MB_OK);
    EXPECT_TRUE(stod);
  }
  // A box of the whole program, with no owner, holds it too.
  bool stod = false;
  tavo::test::AnswerNextDialog([&](const tavo::test::ShownDialog &) {
    SendMessageA(hwndHoved, WM_CLOSE, 0, 0);
    stod = IsWindow(hwndHoved);
    return INT_PTR{IDOK};
  });
  MessageBoxA(0, "Opmærk de begivenheder, som skal rettes!", "Indtastning", MB_OK | MB_TASKMODAL);
  EXPECT_TRUE(stod);
  ASSERT_TRUE(IsWindow(vindue));
  EXPECT_EQ(Luk(), 0);
  EXPECT_FALSE(IsWindow(vindue));
}

}  // namespace
}  // namespace opstarttest

namespace opstarttest {
namespace {

// The contact's worker tells the main window that an auto-schedule file has
// come; the main thread, which owns the menu, enables the import entry.
TEST_F(Lukning, AnAutoScheduleFileEnablesItsImportOnTheMainThread) {
  ASSERT_EQ(Start(), kOpstartFortsaet);
  HMENU menu = GetMenu(hwndHoved);
  EnableMenuItem(menu, kImportAutoSkemaKommando, MF_BYCOMMAND | MF_GRAYED);
  // The worker tells only once the answer is there; the start's own menu
  // pass, which may land during the pump, then leaves the entry as well.
  Skriv(Data() / "data" / "as_imp.json", "{}");
  std::thread arbejder([] { PostMessageA(hwndHoved, WM_AUTOSKEMA_KOMMET, 0, 0); });
  arbejder.join();
  EXPECT_TRUE(GetMenuState(menu, kImportAutoSkemaKommando, MF_BYCOMMAND) & MF_GRAYED);
  tavo::test::PumpUntilIdle();
  EXPECT_FALSE(GetMenuState(menu, kImportAutoSkemaKommando, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_EQ(Luk(), 0);
}

}  // namespace
}  // namespace opstarttest
