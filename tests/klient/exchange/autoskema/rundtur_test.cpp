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
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <thread>
#include <string>
#include <vector>

#include "../../../barn.h"
#include "../serverrude.h"
#include "ASJOB.h"
#include "DATAKONTROL.h"
#include "FLYT.h"
#include "GEMNING.h"
#include "GZIP.h"
#include "HENTGEM.h"
#include "HOVEDVIN.h"
#include "ImpAutoSkema.h"
#include "NULSTIL.h"
#include "SIDEFIL.h"
#include "LOGFIL.h"
#include "MENU.h"
#include "MENUKOMMANDO.h"
#include "WCSERVER.h"
#include "autoskema_fixture.h"
#include "pathmap.h"
#include "eksportdlg.h"
#include "FULDIMPORT.h"
#include "ImpData.h"
#include "KROGE.h"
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
  // The program's own main window sets the import from the job's record.
  if (m == WM_AUTOSKEMA_KOMMET) return MainWndProc(h, m, w, l);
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
  uint32_t akti = 0, anfo = 0, fag = 0, risy = 0, loka = 0, egen = 0, gruppe = 0;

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
    gruppe = Gruppe(1, "Gruppe A");
    PlanRaekke(gruppe, akti, fag, anfo, 0, 2, 700, 70);
    AabnPlan(gruppe);
  }

  void TearDown() override {
    GlobalIndstillinger.skemalaast = 0;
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
  std::vector<std::pair<int, int>> AutoBegivenheder(Uge uge = kUge) {
    std::vector<std::pair<int, int>> v;
    const TabVar *b = SkemabegBucket(uge);
    for (uint32_t n = 1; b && n < b->wRecCnt; ++n) {
      const SkeRec s = Ske(uge, n);
      if (s.Forste == n && s.Status && (s.Status & 448) == 128) v.push_back({s.Dag, s.Lektion});
    }
    return v;
  }
  // The server lost everything it held: started again on an empty spool.
  void TomServer() {
    js.Stop();
    fs::remove_all(js.Spool());
    fs::create_directories(js.Spool());
    ASSERT_TRUE(serverrudetest::StartServer(&js));
  }
  // The contact the pane's timer starts, logged in anew.
  void NyKontakt() {
    LogAf();
    Logon();
    Timer();
  }
  // A contact the user asks for (it is an AutoSkema contact first).
  void Kontakt() {
    SendMessageA(vindue.rude, WM_KONTAKT_NU, 0, 1);
    ASSERT_TRUE(Faerdig());
  }
  // The AutoSkema files the server holds for the installation, and the
  // files its writes left half done.
  std::vector<std::string> ServerFiler() const {
    std::vector<std::string> v;
    std::error_code ec;
    for (auto i = fs::recursive_directory_iterator(js.Spool(), ec); !ec && i != fs::recursive_directory_iterator();
         i.increment(ec)) {
      const std::string n = i->path().filename().string();
      if (n.rfind("skoleauto", 0) == 0 || n.find(".tmp") != std::string::npos) v.push_back(n);
    }
    return v;
  }
  // The exchange files of the job and what a save leaves half done.
  std::vector<std::string> UdvekslingsFiler() const {
    std::vector<std::string> v;
    for (const auto &e : fs::directory_iterator(rod / "data")) {
      const std::string n = e.path().filename().string();
      if (n.rfind("as_exp.json", 0) == 0 || n.rfind("as_imp.json", 0) == 0 || n == "gemning.jnl" ||
          n.find(kGemTmpEndelse) != std::string::npos || n.find(".tmp") != std::string::npos)
        v.push_back(n);
    }
    return v;
  }
  // Every file of data\ and ini\, and the log of unplaced lessons, with its
  // size and a hash of its bytes.
  std::map<std::string, std::string> Mappen() const {
    std::map<std::string, std::string> m;
    auto tag = [&m, this](const std::string &navn, const fs::path &fil) {
      const std::string b = LaesFil(fil);
      m[navn] = std::to_string(b.size()) + "/" + std::to_string(std::hash<std::string>{}(b));
    };
    for (const char *del : {"data", "ini"})
      for (const auto &e : fs::directory_iterator(rod / del))
        if (e.is_regular_file() && e.path().filename() != "gemning.laas")
          tag(std::string(del) + "/" + e.path().filename().string(), e.path());
    const fs::path log = rod / "log" / "AutoSkemaIkkePlaceret.log";
    if (fs::exists(log)) tag("log/AutoSkemaIkkePlaceret.log", log);
    return m;
  }
};

// A text packed with gzip into a file of the test's own.
void Pak(const fs::path &til, const std::string &tekst) {
  gzFile gz = gzopen(til.c_str(), "wb");
  ASSERT_NE(gz, nullptr);
  ASSERT_EQ(gzwrite(gz, tekst.data(), static_cast<unsigned>(tekst.size())), static_cast<int>(tekst.size()));
  ASSERT_EQ(gzclose(gz), Z_OK);
}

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
  NyKontakt();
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

// What the module places of the fixture's plan in a week without holidays
// or other lessons of the teacher: a lesson at the start of each day.
const std::vector<std::pair<int, int>> kHeleUgen = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}};

// The server keeps week 52's answer (it refuses "del") and is restarted on
// its spool, its queue lost. The next week's document is not sent over the
// kept answer, which is never taken for it; once the server deletes again,
// the next week's own answer comes, and each week's lessons stand once.
TEST_F(AutoRundTurTest, AKeptAnswerIsNeverTakenForTheNextWeeksDocument) {
  // The school as saved is what a start of the program reads.
  ASSERT_TRUE(GemAlleData(0, 0));
  PlanRaekke(gruppe, akti, fag, anfo, 0, 2, 700, 70, 202502);
  ASSERT_TRUE(serverrudetest::StartServer(&js));
  js.Fejl("answer del|-ERR ikke slettet\n");
  Eksporter(true);
  HentSvar();
  ASSERT_TRUE(fs::exists(js.SpoolFil("job/skoleautoud7.gz")));
  Importer();
  ASSERT_EQ(AutoBegivenheder(), kPlaceret);

  SaetAktuelDato(20250107);
  Eksporter(false);
  EXPECT_EQ(St()->tekst, std::string("Autoskemafil venter: en gammel fil kan ikke slettes på serveren"));
  EXPECT_EQ(Antal("queue autojob"), 1);
  ASSERT_TRUE(js.Genstart());
  NyKontakt();
  EXPECT_FALSE(fs::exists(Svar())) << "the kept answer was taken for week 2's";
  EXPECT_EQ(Antal("queue autojob"), 1);

  js.Fejl("");
  NyKontakt();
  EXPECT_EQ(St()->tekst, std::string("Autoskemajob sat i kø"));
  EXPECT_NE(jobtest::LaesFil(js.SpoolFil("job/skoleautoind7")).find("\"ugenr\":202502"), std::string::npos);
  HentSvar();
  Importer();
  Genstart();
  EXPECT_EQ(AutoBegivenheder(), kPlaceret);
  EXPECT_EQ(AutoBegivenheder(202502), kHeleUgen);
  EXPECT_EQ(UdvekslingsFiler(), std::vector<std::string>{});
  EXPECT_EQ(ServerFiler(), std::vector<std::string>{});
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
}

// An answer the server holds for the document at the server is taken only
// when it is that document's: one of another week, or one that names no
// week and was made before the document came, goes at the server, and the
// document is sent again; its own answer is then placed.
TEST_F(AutoRundTurTest, AnAnswerThatIsNotTheDocumentsGoesAndTheDocumentIsSentAgain) {
  const struct {
    const char *navn;
    std::string svar;
    int alder;  // seconds before now of the answer's time at the server
  } tilfaelde[] = {
      {"another week's",
       R"({"skema_fundet":true,"skemabegivenheder":[{"dato":20241216,"lektion":3,"start":940,"slut":1025,)"
       R"("risy_id":401,"skfa_id":301,"akti":[101],"undervisere":[{"anfo_id":601}],"loka":[701]}]})",
       0},
      {"made before the upload", R"({"skema_fundet":false,"fejlmeddelelser":["Ingen plads"]})", 3600},
  };
  ASSERT_TRUE(serverrudetest::StartServer(&js));
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    Eksporter(!St()->logget);
    ASSERT_EQ(St()->tekst, std::string("Autoskemajob sat i kø"));
    // The server restarts, its queue lost, with an answer that is not the
    // document's.
    const fs::path ud = js.SpoolFil("job/skoleautoud7.gz");
    Pak(ud, t.svar);
    fs::last_write_time(ud, fs::file_time_type::clock::now() - std::chrono::seconds(t.alder));
    ASSERT_TRUE(js.Genstart());
    NyKontakt();
    EXPECT_FALSE(fs::exists(Svar()));
    EXPECT_EQ(St()->tekst, std::string("Autoskemajob sat i kø"));
    HentSvar();
    Importer();
    EXPECT_EQ(AutoBegivenheder(), kPlaceret);
    EXPECT_TRUE(AutoBegivenheder(202451).empty());
  }
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
}

// An answer is the document's when made in the very second the document
// reached the server, and when the server gives it no time at all: it is
// fetched and offered for import, and the document is not sent again.
TEST_F(AutoRundTurTest, AnAnswerOfTheUploadsSecondOrWithoutATimeIsTheDocuments) {
  const struct {
    const char *navn;
    bool utid;  // no time at the server (the start of its clock)
  } tilfaelde[] = {{"made in the upload's second", false}, {"without a time", true}};
  ASSERT_TRUE(serverrudetest::StartServer(&js));
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    Eksporter(!St()->logget);
    ASSERT_EQ(St()->tekst, std::string("Autoskemajob sat i kø"));
    const AsJob job = LaesAsJob();
    ASSERT_EQ(job.Trin, AsTrin::Sendt);
    ASSERT_NE(job.Tid, 0u);
    // The server restarts, its queue lost, with the answer.
    const fs::path ud = js.SpoolFil("job/skoleautoud7.gz");
    Pak(ud, R"({"skema_fundet":false,"fejlmeddelelser":["Ingen plads"]})");
    const auto tid = std::chrono::system_clock::from_time_t(t.utid ? 0 : static_cast<time_t>(job.Tid));
    fs::last_write_time(ud, std::chrono::file_clock::from_sys(tid));
    const long koe = Antal("queue autojob");
    ASSERT_TRUE(js.Genstart());
    NyKontakt();
    EXPECT_TRUE(fs::exists(Svar()));
    EXPECT_EQ(LaesAsJob().Trin, AsTrin::Hentet);
    EXPECT_EQ(Antal("queue autojob"), koe);
    Importer();
  }
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
}

// A folder from before the job's record (no data\as_job.dat): its document
// at the server, an older answer packed beside it, and the job lost at the
// server. The packed answer, which no contact fetched for the document, is
// not taken: the document is sent again and its own answer placed.
TEST_F(AutoRundTurTest, AnOlderFoldersPackedAnswerIsNotTakenForItsDocument) {
  // The school as saved is what a start of the program reads.
  ASSERT_TRUE(GemAlleData(0, 0));
  ASSERT_TRUE(serverrudetest::StartServer(&js));
  Eksporter(true);
  ASSERT_TRUE(fs::exists(rod / "data" / "as_exp.json.gz"));
  Pak(rod / "data" / "as_imp.json.gz",
      R"({"skema_fundet":true,"skemabegivenheder":[{"dato":20241227,"lektion":3,"start":940,"slut":1025,)"
      R"("risy_id":401,"skfa_id":301,"akti":[101],"undervisere":[{"anfo_id":601}],"loka":[701]}]})");
  fs::remove(rod / "data" / "as_job.dat");
  TomServer();
  Genstart();
  NyKontakt();
  EXPECT_FALSE(fs::exists(Svar())) << "the packed answer was taken";
  EXPECT_FALSE(fs::exists(rod / "data" / "as_imp.json.gz"));
  EXPECT_EQ(St()->tekst, std::string("Autoskemajob sat i kø"));
  HentSvar();
  Importer();
  EXPECT_EQ(AutoBegivenheder(), kPlaceret);
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
}

// The start menu moves the data folder with a job at the server to another
// PC, whose data folder is replaced by it; the server meanwhile lost the
// job. The document travelled with the job's record, so the contact there
// sends it again and its answer is placed.
TEST_F(AutoRundTurTest, AJobMovedWithTheDataFolderGoesOnWhereItLands) {
  ASSERT_TRUE(GemAlleData(0, 0));
  // The other PC's data folder: the school as saved, without the job.
  const fs::path andenPc = rod.string() + "_b", disk = rod.string() + "_disk", prog = rod.string() + "_prog";
  fs::remove_all(andenPc);
  fs::copy(rod, andenPc, fs::copy_options::recursive);
  fs::create_directories(disk);
  fs::create_directories(prog);
  ASSERT_TRUE(serverrudetest::StartServer(&js));
  Eksporter(true);
  ASSERT_EQ(LaesAsJob().Trin, AsTrin::Sendt);

  const std::string cwd = fs::current_path().string();
  g_Menu = MenuTilstand{};
  snprintf(g_Menu.ProgramMappe, sizeof g_Menu.ProgramMappe, "%s/", prog.c_str());
  snprintf(g_Menu.DataMappe, sizeof g_Menu.DataMappe, "%s", StiTab.szdata);
  snprintf(g_Menu.IniFil, sizeof g_Menu.IniFil, "%s", StiTab.szini);
  g_Menu.Insnr = GlobalIndstillinger.insnr;
  g_Menu.Version = 10413;
  snprintf(g_Menu.SuperTavo, sizeof g_Menu.SuperTavo, "nej");
  snprintf(g_Menu.FlytDrev, sizeof g_Menu.FlytDrev, "a:");
  tavo::SetDrive('A', disk.string(), DRIVE_REMOVABLE, 1457664, 1457664);
  ASSERT_TRUE(PakFlytData(0));
  ASSERT_TRUE(KopierFlytData(0));
  fs::remove_all(rod);
  fs::copy(andenPc, rod, fs::copy_options::recursive);
  EXPECT_TRUE(FlytDataTilbage(0));
  tavo::ResetDrives();
  fs::current_path(cwd);
  ASSERT_EQ(LaesFil(rod / "data" / "as_job.dat").substr(0, 2), "2 ");

  TomServer();
  Genstart();
  NyKontakt();
  EXPECT_EQ(St()->tekst, std::string("Autoskemajob sat i kø"));
  HentSvar();
  Importer();
  EXPECT_EQ(AutoBegivenheder(), kPlaceret);
  EXPECT_EQ(UdvekslingsFiler(), std::vector<std::string>{});
  for (const fs::path &m : {andenPc, disk, prog}) fs::remove_all(m);
}

// A "sent" record whose document is gone from the folder (a move of the
// folder could leave it so) while the server knows neither the job nor its
// document: the contact gives the job up, and a new export goes the whole
// way.
TEST_F(AutoRundTurTest, ASentJobWithoutItsDocumentIsGivenUp) {
  // The school as saved is what a start of the program reads.
  ASSERT_TRUE(GemAlleData(0, 0));
  ASSERT_TRUE(serverrudetest::StartServer(&js));
  Eksporter(true);
  fs::remove(rod / "data" / "as_exp.json.gz");
  TomServer();
  Genstart();
  NyKontakt();
  EXPECT_EQ(St()->tekst, std::string("Autoskemajob opgivet: eksportfilen findes ikke længere"));
  EXPECT_EQ(LaesAsJob().Trin, AsTrin::Ingen);
  Eksporter(false);
  EXPECT_EQ(Bokstekster().back().rfind("Data for uge 202452 er nu eksporteret til ", 0), 0u) << Bokstekster().back();
  EXPECT_EQ(St()->tekst, std::string("Autoskemajob sat i kø"));
  HentSvar();
  Importer();
  EXPECT_EQ(AutoBegivenheder(), kPlaceret);
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
}

// A locked run changes nothing in the data folder through AutoSkema, in
// whatever step the job stands: the export and the import refuse with a
// box, and the pane's contact neither sends the waiting document nor
// fetches the answer the server has.
TEST_F(AutoRundTurTest, ALockedRunChangesNothingThroughAutoSkema) {
  ASSERT_TRUE(serverrudetest::StartServer(&js));
  auto laast = [this](const char *trin, const std::function<void()> &gjort) {
    SCOPED_TRACE(trin);
    GlobalIndstillinger.skemalaast = 1;
    const auto foer = Mappen();
    const size_t bokse = Bokstekster().size();
    const auto logFoer = js.Log().size();
    gjort();
    EXPECT_EQ(Mappen(), foer);
    const auto log = js.Log();
    for (size_t i = logFoer; i < log.size(); ++i)
      for (const char *k : {"\trecv", "\tsend", "\tstat autojob", "\tqueue autojob", "\tdel", "\tunzip"})
        EXPECT_EQ(log[i].find(k), std::string::npos) << log[i];
    GlobalIndstillinger.skemalaast = 0;
    return Bokstekster().size() > bokse ? Bokstekster().back() : std::string();
  };
  // Week 52's answer placed, so the next export of the week would delete
  // its events; then a document that waits to be sent (a cut upload).
  Eksporter(true);
  HentSvar();
  Importer();
  ASSERT_EQ(AutoBegivenheder(), kPlaceret);
  js.Fejl("cut-body 10\n");
  LogAf();
  Eksporter(true);
  ASSERT_EQ(LaesAsJob().Trin, AsTrin::Eksporteret);
  js.Fejl("");
  LogAf();
  EXPECT_EQ(laast("a document waits",
                  [this] {
                    OK();
                    MainMenuCommand(vindue.hoved, 40282, 0);
                    Logon();
                    Kontakt();
                    Timer();
                  }),
            "Der kan ikke eksporteres fra et låst skema.");
  // Sent: the next poll finds the job done and fetches its answer.
  Kontakt();
  ASSERT_EQ(LaesAsJob().Trin, AsTrin::Sendt);
  laast("the job is at the server", [this] { Kontakt(); });
  HentSvar();
  EXPECT_EQ(laast("the answer has come",
                  [this] {
                    OK();
                    MainMenuCommand(vindue.hoved, 40281, 0);
                  }),
            "Der kan ikke importeres i et låst skema");
  EXPECT_TRUE(AutoBegivenheder().empty());
  Importer();
  EXPECT_EQ(AutoBegivenheder(), kPlaceret);
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
}

// The export's box for a document at the server says what the run knows:
// that the server works on it while the last contact saw its job there;
// after a contact that found neither its job nor its answer and could not
// send it again, that it was sent and what the next contact does.
TEST_F(AutoRundTurTest, TheExportBoxOfASentDocumentSaysWhatTheRunKnows) {
  ASSERT_TRUE(serverrudetest::StartServer(&js));
  Eksporter(true);
  OK();
  MainMenuCommand(vindue.hoved, 40282, 0);
  EXPECT_EQ(Bokstekster().back(),
            "Der er allerede oprettet en eksportfil.\nOg serveren behandler den i øjeblikket, vent til serveren har "
            "færdigbehandlet exporten.\nDu kan ikke lave en ny eksport før den eksistende er behandlet færdig.");
  // The server restarts with nothing and refuses the upload.
  TomServer();
  js.Fejl("refuse-body -ERR ingen plads\n");
  NyKontakt();
  ASSERT_EQ(St()->tekst, std::string("-ERR ingen plads"));
  OK();
  MainMenuCommand(vindue.hoved, 40282, 0);
  EXPECT_EQ(Bokstekster().back(),
            "Der er allerede sendt en eksportfil for uge 202452 til AutoSkema.\nSvaret hentes ved næste kontakt med "
            "serveren; har serveren ikke eksportfilen, sendes den igen.\nDu kan ikke lave en ny eksport, før svaret "
            "er hentet.");
  js.Fejl("");
  NyKontakt();
  HentSvar();
  Importer();
  EXPECT_EQ(AutoBegivenheder(), kPlaceret);
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
}

// A placed answer waits for its save when an ordinary import of a whole
// data set empties the data: the job's record stands at "answer fetched"
// again, and the import of the answer is offered at once, as the export's
// box says.
TEST_F(AutoRundTurTest, AnAnswerPutBackByAWholeDataSetIsOfferedForImportAgain) {
  // The ordinary exchange's files of the folder.
  InitStiTab();
  // The school whole as the central system holds it.
  const std::string fuld = (rod / "fuld.dat").string();
  std::string fejl;
  ASSERT_EQ(SkrivFuldImport(fuld.c_str(), &fejl), 0) << fejl;
  ASSERT_TRUE(serverrudetest::StartServer(&js));
  Eksporter(true);
  HentSvar();
  FuldDiskIDataMappen();
  Importer();
  tavo::test::ClearFileFault();
  ASSERT_EQ(LaesAsJob().Trin, AsTrin::Indlaest);
  ASSERT_TRUE(Graa(40281));
  // The central system answers with it, as a finished job.
  Pak(js.SpoolFil("job/skoleud7.gz"), LaesFil(fuld));
  Timer();
  ASSERT_TRUE(fs::exists(rod / "data" / "imp.dat"));
  const HentGemKroge gemt = HentGemKrog;
  InstallerImportData();
  ImportKommando(vindue.hoved);
  HentGemKrog = gemt;
  EXPECT_EQ(LaesAsJob().Trin, AsTrin::Hentet);
  serverrudetest::Indtil([this] { return !Graa(40281); }, 2000);
  EXPECT_FALSE(Graa(40281));
  // The import closed the plan window.
  if (!IsWindow(planVindue)) planVindue = 0;
  if (!planVindue) AabnPlan(gruppe);
  OK();
  MainMenuCommand(vindue.hoved, 40282, 0);
  EXPECT_EQ(Bokstekster().back().rfind("Der ligger et svar fra AutoSkema, som endnu ikke er indlæst.", 0), 0u)
      << Bokstekster().back();
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
}

// A current date outside the schedule period (a change of the period makes
// it today) exports nothing: the box says so, and neither the folder nor
// the server gets a document.
TEST_F(AutoRundTurTest, AWeekOutsideThePeriodIsNotExported) {
  ASSERT_TRUE(serverrudetest::StartServer(&js));
  const struct {
    Dato dato;
    const char *tekst;
  } tilfaelde[] = {
      {20250804, "Uge 202532 ligger uden for skemaperioden (uge 202431 til 202531)."},
      {20240728, "Uge 202430 ligger uden for skemaperioden (uge 202431 til 202531)."},
      {20261209, "Uge 202650 ligger uden for skemaperioden (uge 202431 til 202531)."},
  };
  const auto foer = Mappen();
  ASSERT_EQ(AabnLog(), 1);
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.dato);
    SaetAktuelDato(t.dato);
    OK();
    MainMenuCommand(vindue.hoved, 40282, 0);
    ASSERT_TRUE(Faerdig());
    EXPECT_EQ(Bokstekster().back().rfind(t.tekst, 0), 0u) << Bokstekster().back();
    EXPECT_EQ(Mappen(), foer);
  }
  LukLog();
  // The log, which support reads, names each week refused.
  const std::string log = LaesFil(rod / "log" / "tavo.log");
  for (const auto &t : tilfaelde)
    EXPECT_NE(log.find("ExpAutoSkema(): uge " + std::string(t.tekst + 4, 6) + " ligger uden for skemaperioden"),
              std::string::npos)
        << log;
  EXPECT_EQ(Antal("recv"), 0);
  // The period's last week is the export's own.
  SaetAktuelDato(20250731);
  Eksporter(true);
  EXPECT_NE(jobtest::LaesFil(js.SpoolFil("job/skoleautoind7")).find("\"ugenr\":202531"), std::string::npos);
}

// A folder whose answer an older version placed and saved but left behind
// (no record of the job; the answer beside the events that hold it): the
// answer is not placed a second time, and it goes.
TEST_F(AutoRundTurTest, AnAnswerTheScheduleHoldsAlreadyIsNotPlacedAgain) {
  // The school as saved is what a start of the program reads.
  ASSERT_TRUE(GemAlleData(0, 0));
  ASSERT_TRUE(serverrudetest::StartServer(&js));
  Eksporter(true);
  HentSvar();
  const std::string svar = LaesFil(Svar());
  Importer();
  ASSERT_EQ(AutoBegivenheder(), kPlaceret);
  std::ofstream(Svar(), std::ios::binary) << svar;
  fs::remove(rod / "data" / "as_job.dat");
  Genstart();
  ASSERT_EQ(LaesAsJob().Trin, AsTrin::Hentet);
  OK();
  MainMenuCommand(vindue.hoved, 40281, 0);
  EXPECT_EQ(Bokstekster().back(), "Svaret fra AutoSkema er allerede indlæst.");
  EXPECT_EQ(AutoBegivenheder(), kPlaceret);
  Genstart();
  EXPECT_EQ(AutoBegivenheder(), kPlaceret);
  EXPECT_EQ(UdvekslingsFiler(), std::vector<std::string>{});
  // The week's next export and its answer go as ever.
  Eksporter(false);
  HentSvar();
  Importer();
  EXPECT_EQ(AutoBegivenheder(), kPlaceret);
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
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
  // the number fn wrote to *pTal. A child that hangs fails the test.
  auto barn = [](auto fn, uint64_t *pTal) {
    const barn::Udfald u = barn::Koer([&fn](int ud) {
      uint64_t tal = 0;
      const int kode = fn(&tal);
      (void)!write(ud, &tal, sizeof tal);
      return kode;
    });
    EXPECT_TRUE(u.fejl.empty()) << u.fejl;
    *pTal = 0;
    if (u.data.size() == sizeof *pTal) memcpy(pTal, u.data.data(), sizeof *pTal);
    return u.kode;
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


// A user at the keyboard of a program run the soak drives: every box is
// answered OK, the login given its password (after a moment, as a server
// being started again may still be on its way), every other dialog closed.
INT_PTR SomBrugeren(const ShownDialog &d) {
  if (d.messageBox) return IDOK;
  if (d.Control(IDC_LOGON_PASSWORD)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    SetDlgItemTextA(d.hwnd, IDC_LOGON_PASSWORD, "hemmelig");
    SendMessageA(d.hwnd, WM_COMMAND, IDOK, 0);
    return 0;
  }
  EndDialog(d.hwnd, IDOK);
  return 0;
}

// The soak of the round trip: chains of weeks in a row, each exported,
// answered, placed and saved by runs of the program, each run from its
// start. In the chain's rounds the program is killed at a random file call
// of the run, the job server is killed at a random moment and started again
// on its spool (its queue lost), and some rounds the server refuses "del".
// However a chain went, every week's lessons stand once, as a chain without
// faults places them, and nothing is left in data\ or at the server.
// TAVO_AUTOSKEMA_SOAK="<chains> [<seed>]" makes a long run of it.
TEST_F(AutoRundTurTest, SoakOfWeeksInARowWithKillsOfTheProgramAndTheServer) {
  const std::vector<Uge> uger = {kUge, 202501, 202502, 202503};
  for (size_t i = 1; i < uger.size(); ++i) PlanRaekke(gruppe, akti, fag, anfo, 0, 2, 700, 70, uger[i]);
  ASSERT_TRUE(GemAlleData(0, 0));
  int kaeder = 4;
  unsigned kilde = static_cast<unsigned>(time(nullptr));
  if (const char *e = getenv("TAVO_AUTOSKEMA_SOAK")) sscanf(e, "%d %u", &kaeder, &kilde);
  std::printf("soak: %d chains of %zu weeks, seed %u\n", kaeder, uger.size(), kilde);
  std::mt19937 tilfaeldig(kilde);
  const fs::path ren = rod.string() + "_soak";
  fs::remove_all(ren);
  fs::copy(rod, ren, fs::copy_options::recursive);
  constexpr int kDraebt = 77;

  // One step of the chain after where the job's record says it stands;
  // false when every week is placed and saved and the server holds nothing.
  auto skridt = [&]() -> bool {
    const AsJob job = LaesAsJob();
    const auto i = static_cast<size_t>(std::find(uger.begin(), uger.end(), job.Uge) - uger.begin());
    auto eksport = [&](Uge uge) {
      SaetAktuelDato(UgeDagTilDato(uge, 3));
      MainMenuCommand(vindue.hoved, 40282, 0);
    };
    switch (job.Trin) {
      case AsTrin::Faerdig:
        if (i + 1 < uger.size())
          eksport(uger[i + 1]);
        else if (!ServerFiler().empty())
          SendMessageA(vindue.rude, WM_KONTAKT_NU, 0, 1);
        else
          return false;
        break;
      case AsTrin::Ingen:
        eksport(i < uger.size() ? uger[i] : uger[0]);
        break;
      case AsTrin::Indlaest:
        GemAlleData(0, 0);
        return true;
      case AsTrin::Hentet:
        MainMenuCommand(vindue.hoved, 40281, 0);
        return true;
      default:
        SendMessageA(vindue.rude, WM_KONTAKT_NU, 0, 1);
        break;
    }
    // A contact that has not ended takes no new request; the next step
    // asks again.
    Faerdig();
    return true;
  };
  // What a run of the program did: the file calls counted and its steps.
  struct Gjort {
    uint64_t kald = 0, skridt = 0;
  };
  // A run of the program in a child process: its start (the recovery, the
  // events and the record read from the folder), then up to the given
  // steps of the chain, the file layer ending it at call nth (0: never).
  // 0 when the chain is done, 1 when not, kDraebt when killed.
  auto koersel = [&](uint64_t nth, int skridtene) {
    return [&, nth, skridtene](Gjort *pGjort) {
      for (int i = 0; i < 400; ++i) tavo::test::AnswerNextDialog(SomBrugeren);
      tavo::test::FileFault f;
      f.nth = nth;
      f.exitCode = kDraebt;
      f.under = rod.string();
      tavo::test::SetFileFault(f);
      if (!GendanAfbrudtGemning()) return 2;
      GlemFoelgeFiler();
      TomSkemabeg();
      if (LoadSkemabeg() != 0) return 2;
      bool mere = true;
      for (int i = 0; i < skridtene && mere; ++i, ++pGjort->skridt) mere = skridt();
      pGjort->kald = tavo::test::FileCallsCounted();
      tavo::test::ClearFileFault();
      return mere ? 1 : 0;
    };
  };
  // fn in a child process, the job server killed draeb milliseconds after
  // the child's start (-1: not) and started again on its spool. The killer
  // is a thread of this process from after the fork only: a thread that
  // holds a lock of the allocator at the fork would leave the child stuck.
  // A child that hangs fails the test.
  auto barn = [&](auto fn, Gjort *pGjort, long draeb = -1) {
    std::thread draeber;
    const barn::Udfald u = barn::Koer(
        [&fn](int ud) {
          Gjort gjort;
          const int kode = fn(&gjort);
          (void)!write(ud, &gjort, sizeof gjort);
          return kode;
        },
        std::chrono::minutes(5),
        [&](pid_t) {
          if (draeb >= 0)
            draeber = std::thread([&, draeb] {
              std::this_thread::sleep_for(std::chrono::milliseconds(draeb));
              EXPECT_TRUE(js.Genstart());
            });
        });
    if (draeber.joinable()) draeber.join();
    EXPECT_TRUE(u.fejl.empty()) << u.fejl;
    *pGjort = Gjort{};
    if (u.data.size() == sizeof *pGjort) memcpy(pGjort, u.data.data(), sizeof *pGjort);
    return u.kode;
  };
  auto nulstil = [&] {
    js.Stop();
    fs::remove_all(js.Spool());
    fs::create_directories(js.Spool());
    js.Fejl("");
    fs::remove_all(rod);
    fs::copy(ren, rod, fs::copy_options::recursive);
    return serverrudetest::StartServer(&js);
  };
  // The lessons of each week as the folder holds them.
  auto ugerne = [&] {
    GlemFoelgeFiler();
    TomSkemabeg();
    EXPECT_EQ(LoadSkemabeg(), 0);
    std::vector<std::vector<std::pair<int, int>>> v;
    for (Uge u : uger) v.push_back(AutoBegivenheder(u));
    return v;
  };
  using Ur = std::chrono::steady_clock;

  // The chain without faults in one run: what every chain must come to,
  // and the file calls and milliseconds of a step.
  LogAf();
  ASSERT_TRUE(nulstil());
  Gjort ref;
  const auto t0 = Ur::now();
  ASSERT_EQ(barn(koersel(0, 100), &ref), 0) << "the chain without faults";
  ASSERT_GT(ref.skridt, 8u);
  const double msPrSkridt =
      std::chrono::duration<double, std::milli>(Ur::now() - t0).count() / static_cast<double>(ref.skridt);
  const uint64_t kald = std::max<uint64_t>(ref.kald / ref.skridt, 1);
  const auto forventet = ugerne();
  for (size_t i = 0; i < uger.size(); ++i) ASSERT_FALSE(forventet[i].empty()) << uger[i];
  ASSERT_EQ(forventet[0], kPlaceret);

  long runder = 0, programDraebt = 0, serverDraebt = 0, delAfvist = 0;
  const auto start = Ur::now();
  for (int k = 0; k < kaeder; ++k) {
    SCOPED_TRACE("chain " + std::to_string(k) + ", seed " + std::to_string(kilde));
    ASSERT_TRUE(nulstil());
    bool faerdig = false;
    // Each run takes a few steps, and faults come in the first rounds;
    // the chain then runs out without them.
    for (int r = 0; r < 120 && !faerdig; ++r) {
      const bool fejl = r < 80;
      const int skridtene = 1 + static_cast<int>(tilfaeldig() % 8);
      const uint64_t nth = fejl && tilfaeldig() % 10 < 6 ? 1 + tilfaeldig() % (kald * skridtene) : 0;
      const long draeb =
          fejl && tilfaeldig() % 10 < 4 ? static_cast<long>(tilfaeldig() % (1 + long(msPrSkridt * skridtene))) : -1;
      const bool afvis = fejl && tilfaeldig() % 10 < 3;
      js.Fejl(afvis ? "answer del|-ERR ikke slettet\n" : "");
      Gjort gjort;
      const int rc = barn(koersel(nth, fejl ? skridtene : 100), &gjort, draeb);
      ++runder;
      serverDraebt += draeb >= 0;
      delAfvist += afvis;
      if (rc == kDraebt) ++programDraebt;
      else ASSERT_TRUE(rc == 0 || rc == 1) << "round " << r << ": " << rc;
      faerdig = rc == 0;
    }
    ASSERT_TRUE(faerdig) << "the chain did not come to its end";
    const auto efter = ugerne();
    for (size_t i = 0; i < uger.size(); ++i) EXPECT_EQ(efter[i], forventet[i]) << "week " << uger[i];
    EXPECT_EQ(UdvekslingsFiler(), std::vector<std::string>{});
    EXPECT_EQ(ServerFiler(), std::vector<std::string>{});
    if (HasFailure()) break;
  }
  const double sek = std::chrono::duration<double>(Ur::now() - start).count();
  std::printf("soak: %d chains, %ld rounds, %ld program kills, %ld server kills, %ld rounds refusing del, %.1f s\n",
              kaeder, runder, programDraebt, serverDraebt, delAfvist, sek);
  fs::remove_all(ren);
}

}  // namespace
