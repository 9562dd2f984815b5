// The AutoSkema cycle as a user runs it, against the job-server stand-in:
// the export from the menu, the pane's contact that uploads and queues the
// document, the poll that fetches the module's answer, the import that
// places it, and the next export of the week that takes those events away;
// and after each failure on the way (a cut upload, an answer that cannot be
// read, a document the module refuses) the way on to a round trip that
// succeeds, with nothing done to the files by hand.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../serverrude.h"
#include "ASJOB.h"
#include "DATAKONTROL.h"
#include "GEMNING.h"
#include "GZIP.h"
#include "HENTGEM.h"
#include "ImpAutoSkema.h"
#include "NULSTIL.h"
#include "SIDEFIL.h"
#include "LOGFIL.h"
#include "MENUKOMMANDO.h"
#include "WCSERVER.h"
#include "autoskema_fixture.h"
#include "eksportdlg.h"
#include "ressourcer.h"
#include "win/menu.h"

namespace {

using namespace autotest;
using tavo::test::ShownDialog;

int gPrikSkema = 0;
std::vector<std::string> gLinjer;
WNDPROC gRudeProc = nullptr;

// The pane's progress lines, recorded before the pane takes them.
LRESULT CALLBACK RudeOptager(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == ENS_HOEJDE) gLinjer.push_back(l ? reinterpret_cast<const char *>(l) : "");
  return CallWindowProcA(gRudeProc, h, m, w, l);
}

LRESULT CALLBACK RundTurHoved(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_AUTOSKEMA_KOMMET) {
    if (HMENU menu = GetMenu(h)) EnableMenuItem(menu, kImportAutoSkemaKommando, MF_BYCOMMAND | MF_ENABLED);
    return 0;
  }
  if (m == HOVED_PRIKSKEMA) {
    ++gPrikSkema;
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

class AutoRundTurTest : public AutoSkole {
 public:
  jobtest::JobServer js;
  serverrudetest::HovedMedRude vindue;
  HMENU menu = 0;
  uint32_t akti = 0, anfo = 0, fag = 0, risy = 0, loka = 0, egen = 0;

  void SetUp() override {
    AutoSkole::SetUp();
    DestroyWindow(StatusFelter.Server);
    StatusFelter.Server = 0;
    gPrikSkema = 0;
    ServerTidsfrist = 5000;
    LoginTilstand = 1;
    serverrudetest::KontaktIndstillinger();
    RegistrerOrvaneRessourcer();
    vindue.Opret(RundTurHoved, "AutoRundTurHoved", rod);
    menu = CreateMenu();
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 40281, "&Import fra AutoSkema");
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 40286, "&Åbn Autoske log for ikke placerede brikker");
    SetMenu(vindue.hoved, menu);
    gLinjer.clear();
    gRudeProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(vindue.rude, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RudeOptager)));
    tavo::test::StartDialogScript(10000);

    risy = Ring(401, "STD", {{800, 845, 1.0f}, {845, 930, 1.0f}, {940, 1025, 1.0f}});
    // A name with a quote: the document must still be JSON.
    akti = Aktivitet(101, "1\"a", risy);
    anfo = AnfoMed(601, Meda(501, "AB"));
    fag = Fag(301, "DAN", "Dansk");
    loka = Lokale(701, 1, "28");
    AktiLokale(akti, loka);
    // Monday's first lesson is taken: 6 lessons to place, one a day, find
    // room for three (Christmas Day and Boxing Day are holidays).
    egen = Begivenhed(9001, 0x50, 1, 1, 800, 845, risy, fag, {{akti, anfo, loka}});
    const uint32_t g = Gruppe(1, "Gruppe A");
    PlanRaekke(g, akti, fag, anfo, 0, 2, 700, 70);
    AabnPlan(g);
  }

  void TearDown() override {
    tavo::test::StopDialogScript();
    vindue.Luk();
    unsetenv("TAVO_SERVICES");
    ServerTidsfrist = SERVER_TIDSFRIST_STANDARD;
    AutoSkole::TearDown();
  }

  KontaktState *St() const { return ServerKontakt(vindue.rude); }
  bool Faerdig() const {
    return serverrudetest::Indtil([this] { return St()->traad == 0; });
  }
  void Logon() {
    tavo::test::AnswerNextDialog([](const ShownDialog &d) {
      SetDlgItemTextA(d.hwnd, IDC_LOGON_PASSWORD, "hemmelig");
      SendMessageA(d.hwnd, WM_COMMAND, IDOK, 0);
      return INT_PTR{0};
    });
  }
  void OK() {
    tavo::test::AnswerNextDialog([](const ShownDialog &) { return INT_PTR{IDOK}; });
  }
  bool Graa(UINT id) { return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0; }

  // The export from the menu, answered "Eksport afsluttet!", and the
  // contact it asks for (with the login first when logon).
  void Eksporter(bool logon) {
    OK();
    if (logon) Logon();
    MainMenuCommand(vindue.hoved, 40282, 0);
    ASSERT_TRUE(Faerdig());
  }
  // The pane's timer until the answer has come.
  void HentSvar() {
    for (int i = 0; i < 3 && !fs::exists(Svar()); ++i) {
      SendMessageA(vindue.rude, WM_TIMER, kServerTimer, 0);
      ASSERT_TRUE(Faerdig());
    }
    ASSERT_TRUE(fs::exists(Svar()));
  }
  // The import from the menu: its box, then, for an answer that was read,
  // the log of what found no place.
  void Importer(bool laest = true) {
    OK();
    if (laest)
      tavo::test::AnswerNextDialog([](const ShownDialog &d) {
        EndDialog(d.hwnd, IDOK);
        return INT_PTR{0};
      });
    MainMenuCommand(vindue.hoved, 40281, 0);
  }
  void LogAf() { SendMessageA(vindue.rude, WM_KONTAKT_LOGOFF, 0, 0); }
  bool Logget(const std::string &tekst) const {
    const auto l = js.Log();
    return std::any_of(l.begin(), l.end(), [&](const std::string &x) { return x.find(tekst) != std::string::npos; });
  }
  bool Vist(const std::string &tekst) const {
    return std::find(gLinjer.begin(), gLinjer.end(), tekst) != gLinjer.end();
  }
  const std::vector<std::pair<int, int>> kPlaceret = {{1, 2}, {2, 1}, {5, 1}};

  // The program ended and started again: a commit it left is finished,
  // and the events and the job's record are read from the folder.
  void Genstart() {
    ASSERT_TRUE(GendanAfbrudtGemning());
    GlemFoelgeFiler();
    TomSkemabeg();
    ASSERT_EQ(LoadSkemabeg(), 0);
  }
  long Antal(const std::string &kommando) const {
    const auto l = js.Log();
    return std::count_if(l.begin(), l.end(), [&](const std::string &x) { return x.find("\t" + kommando) != std::string::npos; });
  }
  std::vector<std::string> Bokstekster() const {
    std::vector<std::string> v;
    for (const auto &b : tavo::test::MessageBoxesShown()) v.push_back(b.text);
    return v;
  }
  // The contact the pane's timer starts.
  void Timer() {
    SendMessageA(vindue.rude, WM_TIMER, kServerTimer, 0);
    ASSERT_TRUE(Faerdig());
  }

  // The AutoSkema events of the week: (day, lesson).
  std::vector<std::pair<int, int>> AutoBegivenheder() {
    std::vector<std::pair<int, int>> v;
    const TabVar *b = SkemabegBucket(kUge);
    for (uint32_t n = 1; b && n < b->wRecCnt; ++n) {
      const SkeRec s = Ske(kUge, n);
      if (s.Forste == n && s.Status && (s.Status & 448) == 128) v.push_back({s.Dag, s.Lektion});
    }
    return v;
  }
};

TEST_F(AutoRundTurTest, ExportContactImportAndTheNextExport) {
  ASSERT_TRUE(serverrudetest::StartServer(&js));
  OK();  // "Data for uge ... er nu eksporteret"
  Logon();
  MainMenuCommand(vindue.hoved, 40282, 0);
  ASSERT_TRUE(Faerdig());
  // Uploaded whole (the contact keeps only the packed form) and queued;
  // the pane polls again in 30 seconds.
  const std::string dokument = jobtest::LaesFil(js.SpoolFil("job/skoleautoind7"));
  ASSERT_FALSE(dokument.empty());
  EXPECT_TRUE(GyldigJson(dokument));
  EXPECT_NE(dokument.find("\"aktivitet\":\"1\\\"a\""), std::string::npos) << dokument;
  EXPECT_EQ(St()->autoTravl, 1);
  EXPECT_EQ(St()->timer, 30000u);
  EXPECT_TRUE(Graa(40281));

  // The poll finds the job done and fetches the answer.
  for (int i = 0; i < 3 && !fs::exists(Svar()); ++i) {
    SendMessageA(vindue.rude, WM_TIMER, kServerTimer, 0);
    ASSERT_TRUE(Faerdig());
  }
  ASSERT_TRUE(fs::exists(Svar()));
  serverrudetest::Indtil([this] { return !Graa(40281); }, 2000);
  EXPECT_FALSE(Graa(40281));

  // The import places the answer and lists what did not fit.
  std::string logTitel;
  OK();  // "Importfil er nu indlæst"
  tavo::test::AnswerNextDialog([&logTitel](const ShownDialog &d) {
    logTitel = d.caption;
    EndDialog(d.hwnd, IDOK);
    return INT_PTR{0};
  });
  MainMenuCommand(vindue.hoved, 40281, 0);
  // The holidays reached the module: nothing on Wednesday and Thursday.
  EXPECT_NE(dokument.find("\"skolefridage\":[\n{\"dagnr\":3},\n{\"dagnr\":4}\n]"), std::string::npos) << dokument;
  EXPECT_EQ(AutoBegivenheder(), kPlaceret);
  EXPECT_EQ(logTitel, "Auto Skema import log!");
  EXPECT_NE(LaesFil(rod / "log" / "AutoSkemaIkkePlaceret.log")
                .find("Aktivitet: 1\"a; Skolefag: DAN - Dansk; Underviser: AB;  Antal ikke placerede: 1 ud af 3."),
            std::string::npos);
  EXPECT_FALSE(fs::exists(Svar()));
  EXPECT_FALSE(fs::exists(Eksport()));
  EXPECT_FALSE(fs::exists(rod / "data" / "as_exp.json.gz"));
  EXPECT_TRUE(Graa(40281));
  EXPECT_FALSE(Graa(40286));
  EXPECT_EQ(gPrikSkema, 1);
  EXPECT_TRUE(tavo::test::DialogFailures().empty());

  // The next export of the week takes the placed events away and asks for
  // the lessons again.
  OK();
  MainMenuCommand(vindue.hoved, 40282, 0);
  ASSERT_TRUE(Faerdig());
  EXPECT_TRUE(AutoBegivenheder().empty());
  EXPECT_EQ(Ske(kUge, egen).Status, 0x50u);
  EXPECT_NE(jobtest::LaesFil(js.SpoolFil("job/skoleautoind7")).find("\"uger\":[{\"ugenr\":202452,\"lektioner\":6}]"),
            std::string::npos);
}

TEST_F(AutoRundTurTest, TheModuleRefusesADocumentThatIsNotJson) {
  ASSERT_TRUE(serverrudetest::StartServer(&js));
  std::ofstream(Eksport(), std::ios::binary) << "{\"aktivitet\":\"1\"a\"}";
  Logon();
  SendMessageA(vindue.rude, WM_KONTAKT_NU, 0, 1);
  ASSERT_TRUE(Faerdig());
  // The contact shows the module's refusal as the server gave it.
  bool vist = false;
  for (const std::string &l : gLinjer) vist = vist || l.rfind("-ERR autojob afvist", 0) == 0;
  EXPECT_TRUE(vist);
  EXPECT_FALSE(fs::exists(js.SpoolFil("job/skoleautoind7")));
  EXPECT_FALSE(fs::exists(Svar()));
  // The refused document is withdrawn in both its forms, and the pane and
  // a box say why.
  EXPECT_FALSE(fs::exists(Eksport()));
  EXPECT_FALSE(fs::exists(rod / "data" / "as_exp.json.gz"));
  EXPECT_EQ(St()->tekst, std::string("Fejl: Autoskemafil afvist af AutoSkema"));
  const auto b = tavo::test::MessageBoxesShown();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].caption, "AutoSkema Eksport!");
  EXPECT_EQ(b[0].text.rfind("AutoSkema har afvist eksportfilen:\n", 0), 0u) << b[0].text;
}

// A cut upload ends the contact with its failure; the document waits, and
// the next contact, a timer's too, sends it.
TEST_F(AutoRundTurTest, ACutUploadIsSentByTheNextContact) {
  ASSERT_TRUE(serverrudetest::StartServer(&js));
  js.Fejl("cut-body 10\n");
  const int gemtFlush = LogFlush;
  LogFlush = 1;
  ASSERT_EQ(AabnLog(), 1);
  Eksporter(true);
  EXPECT_EQ(St()->tekst, std::string("Fejl: Afsendelse af autoskemafil afbrudt"));
  EXPECT_FALSE(Vist("Kontakt gennemført"));
  EXPECT_FALSE(Logget("stat ins"));
  LukLog();
  LogFlush = gemtFlush;
  EXPECT_NE(LaesFil(rod / "log" / "tavo.log").find("Serverkontakten fejlede: Fejl: Afsendelse af autoskemafil afbrudt"),
            std::string::npos);
  EXPECT_TRUE(fs::exists(rod / "data" / "as_exp.json.gz"));

  js.Fejl("");
  Logon();
  SendMessageA(vindue.rude, WM_TIMER, kServerTimer, 0);
  ASSERT_TRUE(Faerdig());
  EXPECT_EQ(St()->tekst, std::string("Autoskemajob sat i kø"));
  HentSvar();
  Importer();
  EXPECT_EQ(AutoBegivenheder(), kPlaceret);
  EXPECT_FALSE(fs::exists(Svar()));
  EXPECT_FALSE(fs::exists(rod / "data" / "as_exp.json.gz"));
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
}

// An answer that cannot be read is reported and moved aside; the next
// export and its answer come as usual.
TEST_F(AutoRundTurTest, AnUnreadableAnswerMakesWayForTheNextExport) {
  const fs::path daarlig = rod / "daarlig.json";
  std::ofstream(daarlig) << "{\"skemabegivenheder\":[{\"dato\":20241223,";
  ASSERT_TRUE(serverrudetest::StartServer(&js));
  js.Fejl("auto-result " + daarlig.string() + "\n");
  Eksporter(true);
  HentSvar();
  Importer(false);
  EXPECT_TRUE(AutoBegivenheder().empty());
  EXPECT_EQ(LaesFil(rod / "data" / "as_imp.fejl"), LaesFil(daarlig));
  EXPECT_FALSE(fs::exists(Svar()));
  EXPECT_FALSE(fs::exists(Eksport()));
  EXPECT_TRUE(Graa(40281));

  js.Fejl("");
  LogAf();
  Eksporter(true);
  EXPECT_EQ(St()->tekst, std::string("Autoskemajob sat i kø"));
  HentSvar();
  Importer();
  EXPECT_EQ(AutoBegivenheder(), kPlaceret);
  EXPECT_FALSE(fs::exists(Svar()));
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
  const auto b = tavo::test::MessageBoxesShown();
  ASSERT_GE(b.size(), 2u);
  EXPECT_EQ(b[1].text, "Importfilen indeholder ugyldige data. Kontakt TAVO support for hjælp");
}

// A document the module refuses is withdrawn; the next export is made and
// goes the whole way.
TEST_F(AutoRundTurTest, ARefusedDocumentMakesWayForTheNextExport) {
  ASSERT_TRUE(serverrudetest::StartServer(&js));
  js.Fejl("refuse-autojob Ingen plads i uge 52\n");
  // The refusal's box is answered as it comes.
  Eksporter(true);
  EXPECT_TRUE(Logget("#autojob afvist: Ingen plads i uge 52"));
  EXPECT_EQ(St()->tekst, std::string("Fejl: Autoskemafil afvist af AutoSkema"));
  const auto b = tavo::test::MessageBoxesShown();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[1].text,
            "AutoSkema har afvist eksportfilen:\nIngen plads i uge 52.\n\nEksportfilen er trukket tilbage, og der kan "
            "laves en ny eksport.");
  EXPECT_FALSE(fs::exists(Eksport()));
  EXPECT_FALSE(fs::exists(rod / "data" / "as_exp.json.gz"));

  // Neither the next contact nor the one after sends it again.
  for (int i = 0; i < 2; ++i) {
    SendMessageA(vindue.rude, WM_TIMER, kServerTimer, 0);
    ASSERT_TRUE(Faerdig());
  }
  const auto k = js.Log();
  EXPECT_EQ(std::count_if(k.begin(), k.end(), [](const std::string &l) { return l.find("\tqueue autojob") != std::string::npos; }),
            1);

  js.Fejl("");
  LogAf();
  Eksporter(true);
  EXPECT_EQ(St()->tekst, std::string("Autoskemajob sat i kø"));
  HentSvar();
  Importer();
  EXPECT_EQ(AutoBegivenheder(), kPlaceret);
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
}

TEST_F(AutoRundTurTest, AScriptedAnswerThatFoundNoTimetable) {
  const fs::path svar = rod / "svar.json";
  std::ofstream(svar) << "{\"skema_fundet\":false,\"fejlmeddelelser\":[\"Ingen plads\"]}";
  ASSERT_TRUE(serverrudetest::StartServer(&js, {"--fault", "auto-result " + svar.string()}));
  OK();
  Logon();
  MainMenuCommand(vindue.hoved, 40282, 0);
  ASSERT_TRUE(Faerdig());
  for (int i = 0; i < 3 && !fs::exists(Svar()); ++i) {
    SendMessageA(vindue.rude, WM_TIMER, kServerTimer, 0);
    ASSERT_TRUE(Faerdig());
  }
  ASSERT_TRUE(fs::exists(Svar()));
  OK();
  tavo::test::AnswerNextDialog([](const ShownDialog &d) {
    EndDialog(d.hwnd, IDOK);
    return INT_PTR{0};
  });
  ImpAutoSkema();
  EXPECT_TRUE(AutoBegivenheder().empty());
  EXPECT_EQ(LaesFil(rod / "log" / "AutoSkemaIkkePlaceret.log"), "\r\nFejlmeddelelser!\r\n\r\nIngen plads\r\n");
  EXPECT_EQ(gPrikSkema, 0);
}

// The save of the placed answer is decided but cannot finish its renames:
// the answer stays on the disk until the next start finishes them, yet it
// is placed, and neither the next contact nor the menu offers it again.
TEST_F(AutoRundTurTest, AnAnswerWhoseSaveWasDecidedIsNotOfferedAgain) {
  ASSERT_TRUE(serverrudetest::StartServer(&js));
  Eksporter(true);
  HentSvar();
  tavo::test::FileFault f;
  f.kinds = tavo::test::kFileRename;
  f.nth = 1;
  f.error = ERROR_ACCESS_DENIED;
  f.under = (rod / "data").string();
  tavo::test::SetFileFault(f);
  Importer();
  tavo::test::ClearFileFault();
  GemFejl fejl{};
  ASSERT_TRUE(SidsteGemFejl(&fejl));
  ASSERT_TRUE(fejl.Besluttet);
  ASSERT_TRUE(fs::exists(Svar()));
  ASSERT_EQ(AutoBegivenheder(), kPlaceret);

  gLinjer.clear();
  Timer();
  EXPECT_FALSE(Vist("Autoskema modtaget"));
  EXPECT_NE(St()->tekst, std::string("Autoskema modtaget"));
  EXPECT_TRUE(Graa(40281));
  OK();  // "Svaret fra AutoSkema er allerede indlæst."
  MainMenuCommand(vindue.hoved, 40281, 0);
  EXPECT_EQ(AutoBegivenheder(), kPlaceret);

  Genstart();
  EXPECT_EQ(AutoBegivenheder(), kPlaceret);
  EXPECT_FALSE(fs::exists(Svar()));
  EXPECT_FALSE(fs::exists(Eksport()));
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
}

// The server keeps an answer whose "del" failed. The next export's contact
// clears it and sends the new document, whose answer is the one placed.
TEST_F(AutoRundTurTest, AnAnswerTheServerKeptIsNotTakenForTheNextOne) {
  ASSERT_TRUE(serverrudetest::StartServer(&js));
  Eksporter(true);
  js.Fejl("answer del|-ERR ikke slettet\n");
  LogAf();
  Logon();
  HentSvar();
  ASSERT_TRUE(fs::exists(js.SpoolFil("job/skoleautoud7.gz")));
  Importer();
  ASSERT_EQ(AutoBegivenheder(), kPlaceret);

  js.Fejl("");
  LogAf();
  Eksporter(true);
  EXPECT_FALSE(fs::exists(Svar()));
  EXPECT_EQ(Antal("queue autojob"), 2);
  EXPECT_EQ(St()->tekst, std::string("Autoskemajob sat i kø"));
  HentSvar();
  Importer();
  EXPECT_EQ(AutoBegivenheder(), kPlaceret);
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
}

// An export whose save failed waits to be written by the next save; a new
// export made before it takes its place, and the next save does not write
// the older document over it.
TEST_F(AutoRundTurTest, AWaitingDocumentDoesNotOverwriteANewerExport) {
  ASSERT_TRUE(serverrudetest::StartServer(&js));
  Eksporter(true);
  HentSvar();
  Importer();
  ASSERT_EQ(AutoBegivenheder(), kPlaceret);
  // The week's AutoSkema events go, with the document, in a save that fails.
  FuldDiskIDataMappen();
  MainMenuCommand(vindue.hoved, 40282, 0);
  tavo::test::ClearFileFault();
  ASSERT_FALSE(fs::exists(Eksport()));

  SaetAktuelDato(20250107);
  Eksporter(false);
  ASSERT_TRUE(StartGemAlleData(vindue.hoved, 0));
  if (fs::exists(Eksport())) {
    EXPECT_NE(LaesFil(Eksport()).find("\"ugenr\":202502"), std::string::npos);
  }
  EXPECT_EQ(LaesFil(Eksport()).find("\"ugenr\":202452"), std::string::npos);
  EXPECT_NE(jobtest::LaesFil(js.SpoolFil("job/skoleautoind7")).find("\"ugenr\":202502"), std::string::npos);
  // Nothing of the older week waits to be sent.
  Timer();
  EXPECT_EQ(jobtest::LaesFil(js.SpoolFil("job/skoleautoind7")).find("\"ugenr\":202452"), std::string::npos);
}

// A server that refuses the upload keeps the document waiting, but the
// ordinary exchange with the central system runs on every contact.
TEST_F(AutoRundTurTest, ARefusedUploadLeavesTheOrdinaryExchangeRunning) {
  ASSERT_TRUE(serverrudetest::StartServer(&js));
  js.Fejl("refuse-body -ERR ingen plads\n");
  Eksporter(true);
  EXPECT_EQ(Antal("stat ins"), 1);
  for (int i = 0; i < 2; ++i) Timer();
  EXPECT_EQ(Antal("stat ins"), 3);
  EXPECT_EQ(St()->tekst, std::string("-ERR ingen plads"));

  js.Fejl("");
  LogAf();
  Logon();
  Timer();
  EXPECT_EQ(St()->tekst, std::string("Autoskemajob sat i kø"));
  HentSvar();
  Importer();
  EXPECT_EQ(AutoBegivenheder(), kPlaceret);
}

// An answer that cannot be unpacked goes at the server as well; its
// document is withdrawn, the ordinary contact runs, and a new export goes
// the whole way.
TEST_F(AutoRundTurTest, AnAnswerThatCannotBeUnpackedMakesWayForTheNextExport) {
  ASSERT_TRUE(serverrudetest::StartServer(&js));
  Eksporter(true);
  // The server is restarted (its queue lost) with the module's answer
  // broken on its way.
  js.Stop();
  jobtest::SkrivFil(js.SpoolFil("job/skoleautoud7.gz"), "\x1f\x8b ikke gzip");
  ASSERT_TRUE(serverrudetest::StartServer(&js));
  LogAf();
  Logon();
  gLinjer.clear();
  Timer();
  EXPECT_TRUE(Vist("Udpakning af autoskemafil fejlede"));
  EXPECT_FALSE(fs::exists(js.SpoolFil("job/skoleautoud7.gz")));
  EXPECT_GE(Antal("stat ins"), 1);
  EXPECT_FALSE(fs::exists(Svar()));
  EXPECT_FALSE(fs::exists(rod / "data" / "as_imp.json.gz"));

  js.Fejl("");
  Eksporter(false);
  EXPECT_EQ(St()->tekst, std::string("Autoskemajob sat i kø"));
  HentSvar();
  Importer();
  EXPECT_EQ(AutoBegivenheder(), kPlaceret);
}

// A packed answer left beside its unpacked form (a kill between the two)
// goes with the save of the placed answer; no contact unpacks it again.
TEST_F(AutoRundTurTest, APackedAnswerLeftBehindIsNotUnpackedAgain) {
  ASSERT_TRUE(serverrudetest::StartServer(&js));
  Eksporter(true);
  HentSvar();
  const std::string svar = LaesFil(Svar());
  const fs::path kopi = rod / "data" / "svar.kopi";
  std::ofstream(kopi, std::ios::binary) << svar;
  ASSERT_EQ(GzipFile((std::string(StiTab.szdata) + "data\\svar.kopi").c_str(),
                     (std::string(StiTab.szasimp) + ".gz").c_str()),
            0);
  Importer();
  EXPECT_FALSE(fs::exists(rod / "data" / "as_imp.json.gz"));
  // The next export's contact sends the new document.
  Eksporter(false);
  EXPECT_FALSE(fs::exists(Svar()));
  EXPECT_EQ(Antal("queue autojob"), 2);
  EXPECT_EQ(St()->tekst, std::string("Autoskemajob sat i kø"));
}

// What the boxes say is where the job stands: after a failed upload the
// server has nothing, and a new export takes the waiting one's place; after
// a failed save of the placed answer the export says it is placed, as the
// import does.
TEST_F(AutoRundTurTest, TheBoxesSayWhereTheJobStands) {
  ASSERT_TRUE(serverrudetest::StartServer(&js));
  js.Fejl("cut-body 10\n");
  Eksporter(true);
  ASSERT_TRUE(fs::exists(rod / "data" / "as_exp.json.gz"));
  js.Fejl("");
  Eksporter(true);
  auto b = Bokstekster();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[1].rfind("Data for uge 202452 er nu eksporteret til ", 0), 0u) << b[1];
  EXPECT_EQ(St()->tekst, std::string("Autoskemajob sat i kø"));

  HentSvar();
  FuldDiskIDataMappen();
  Importer();
  tavo::test::ClearFileFault();
  ASSERT_EQ(AutoBegivenheder(), kPlaceret);
  MainMenuCommand(vindue.hoved, 40282, 0);
  MainMenuCommand(vindue.hoved, 40281, 0);
  b = Bokstekster();
  ASSERT_GE(b.size(), 2u);
  const std::string eksport = b[b.size() - 2], import = b.back();
  EXPECT_EQ(eksport.rfind("Svaret fra AutoSkema er allerede indlæst.", 0), 0u) << eksport;
  EXPECT_EQ(import.rfind("Svaret fra AutoSkema er allerede indlæst.", 0), 0u) << import;
  EXPECT_EQ(AutoBegivenheder(), kPlaceret);
}

// The whole round trip (export, contact, import and the save of the placed
// answer) run in a child process that the file layer ends, as a kill
// would, at each file call in the data folder (data, ini, log) in turn. After each kill a
// second child starts the program again (the recovery, the events and the
// job's record read from the folder) and walks on to a completed round
// trip, with the server as the kill left it and nothing done to the files
// by hand: every lesson is placed exactly once, no exchange file or
// temporary file is left, and an answer the server kept is not taken for
// the next export's.
TEST_F(AutoRundTurTest, AKillAtAnyFileCallIsWalkedOnToOneRoundTrip) {
  // The school as saved is where every run starts from. A kill is no power
  // cut: the flushes count as calls, but what reaches the disk is not the
  // question here. Its settings name its installation and period, as a
  // folder the program saved does, so the integrity check reads it so.
  for (const auto &[noegle, vaerdi] : {std::pair<const char *, uint32_t>{"insnr", GlobalIndstillinger.insnr},
                                       {"fradato", SkemaPeriode.FraDato}, {"tildato", SkemaPeriode.TilDato}})
    ASSERT_TRUE(WritePrivateProfileStringA("global", noegle, std::to_string(vaerdi).c_str(), StiTab.szini));
  ASSERT_TRUE(GemAlleData(0, 0));
  const fs::path ren = rod.string() + "_ren";
  fs::remove_all(ren);
  fs::copy(rod, ren, fs::copy_options::recursive);
  constexpr int kDraebt = 77;
  // One step of the round trip after where the record says the job stands;
  // false when it is done.
  auto skridt = [this]() -> bool {
    const AsJob job = LaesAsJob();
    switch (job.Trin) {
      case AsTrin::Faerdig:
        return false;
      case AsTrin::Ingen:
        OK();  // "Data for uge ... er nu eksporteret"
        if (!St()->logget) Logon();
        MainMenuCommand(vindue.hoved, 40282, 0);
        break;
      case AsTrin::Indlaest:
        GemAlleData(0, 0);
        return true;
      case AsTrin::Hentet:
        Importer();
        return true;
      default:
        if (!St()->logget) Logon();
        SendMessageA(vindue.rude, WM_TIMER, kServerTimer, 0);
        break;
    }
    return Faerdig();
  };
  // fn in a child process, so this one keeps its state: the exit code, and
  // the number fn wrote to *pTal.
  auto barn = [](auto fn, uint64_t *pTal) {
    int roer[2];
    EXPECT_EQ(pipe(roer), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      close(roer[0]);
      uint64_t tal = 0;
      const int kode = fn(&tal);
      (void)!write(roer[1], &tal, sizeof tal);
      _exit(kode);
    }
    close(roer[1]);
    if (read(roer[0], pTal, sizeof *pTal) != sizeof *pTal) *pTal = 0;
    close(roer[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  // The round trip with the hook set to end it at call nth (0: never); the
  // calls it counted.
  auto rundtur = [&](uint64_t nth) {
    return [&, nth](uint64_t *pKald) {
      tavo::test::FileFault f;
      f.nth = nth;
      f.exitCode = kDraebt;
      f.under = rod.string();
      tavo::test::SetFileFault(f);
      for (int i = 0; i < 12 && skridt(); ++i) {
      }
      *pKald = tavo::test::FileCallsCounted();
      tavo::test::ClearFileFault();
      return LaesAsJob().Trin == AsTrin::Faerdig ? 0 : 1;
    };
  };
  // The next start, and the way on: each fault found is a bit of the exit
  // code.
  // The facts across the folder's files (the integrity check); the
  // breaks go to the test's output.
  auto holder = [&] {
    const std::vector<Brud> brud = KontrollerDataMappe(rod);
    if (!brud.empty()) std::fprintf(stderr, "%s", BrudTekst(brud).c_str());
    return brud.empty();
  };
  auto videre = [&](uint64_t *) {
    if (!GendanAfbrudtGemning()) return 1;
    const int holdt = holder() ? 0 : 128;
    GlemFoelgeFiler();
    TomSkemabeg();
    if (LoadSkemabeg() != 0) return 2;
    for (int i = 0; i < 12 && skridt(); ++i) {
    }
    if (LaesAsJob().Trin != AsTrin::Faerdig) return 4;
    // Read back as the next start reads it.
    GlemFoelgeFiler();
    TomSkemabeg();
    if (LoadSkemabeg() != 0) return 2;
    int fejl = (AutoBegivenheder() == kPlaceret ? 0 : 8) | holdt | (holder() ? 0 : 128);
    for (const char *navn : {"as_exp.json", "as_exp.json.gz", "as_imp.json", "as_imp.json.gz", "gemning.jnl"})
      if (fs::exists(rod / "data" / navn)) fejl |= 16;
    for (const auto &e : fs::directory_iterator(rod / "data")) {
      const std::string n = e.path().filename().string();
      if (n.find(kGemTmpEndelse) != std::string::npos || n.find(".tmp") != std::string::npos) fejl |= 32;
    }
    // An answer the server kept (the kill came before its "del") is no
    // later document's: the next export's contact clears it and sends.
    if (fs::exists(js.SpoolFil("job/skoleautoud7.gz"))) {
      OK();
      if (!St()->logget) Logon();
      MainMenuCommand(vindue.hoved, 40282, 0);
      if (!Faerdig() || LaesAsJob().Trin != AsTrin::Sendt || fs::exists(Svar()) ||
          fs::exists(js.SpoolFil("job/skoleautoud7.gz")))
        fejl |= 64;
    }
    return fejl;
  };
  auto nulstil = [&] {
    js.Stop();
    fs::remove_all(js.Spool());
    fs::create_directories(js.Spool());
    fs::remove_all(rod);
    fs::copy(ren, rod, fs::copy_options::recursive);
    return serverrudetest::StartServer(&js);
  };
  // The pane holds no connection across the fork: each child logs in.
  LogAf();
  ASSERT_TRUE(nulstil());
  uint64_t kald = 0, intet = 0;
  ASSERT_EQ(barn(rundtur(0), &kald), 0) << "the uninterrupted round trip";
  ASSERT_GT(kald, 20u);
  std::printf("round trip: %lu file calls\n", static_cast<unsigned long>(kald));
  for (uint64_t n = 1; n <= kald; ++n) {
    SCOPED_TRACE("killed at call " + std::to_string(n) + " of " + std::to_string(kald));
    ASSERT_TRUE(nulstil());
    ASSERT_EQ(barn(rundtur(n), &intet), kDraebt);
    // 1 not recovered, 2 not loaded, 4 no round trip completed, 8 the
    // lessons not placed once each, 16 an exchange file left, 32 a
    // temporary file left, 64 an answer the server kept taken for the next
    // export's, 128 a fact across the folder broken after the kill or at
    // the end.
    EXPECT_EQ(barn(videre, &intet), 0);
  }
  fs::remove_all(ren);
}

}  // namespace
