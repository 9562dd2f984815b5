// The Export command and its undo, driven by the dialog script from the
// main window's entry functions: the refusals with their texts, captions
// and icons, each leaving files and tables as they were; the dialog with its
// boxes; the question after the writing; the old-export check.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "EKSPKMD.h"
#include "GZIP.h"
#include "STATUSBAR.h"
#include "eksport_fixture.h"
#include "eksportdlg.h"
#include "tavo/test_dialog.h"
#include "tavo/test_file.h"
#include "tavo/test_gdi.h"
#include "win/controls.h"

namespace {

using namespace eksporttest;
using tavo::test::ShownDialog;

// The button and icon values the command's boxes are expected to carry; Bokse masks each shown
// type down to these two groups, so the comparison is exact.
constexpr UINT kInfo = MB_OK | MB_ICONINFORMATION;
constexpr UINT kSpoerg = MB_OKCANCEL | MB_ICONQUESTION;
constexpr UINT kAdvar = MB_OK | MB_ICONEXCLAMATION;

// One message box as shown; the defaulted == lets EXPECT_EQ compare whole vectors of boxes, and
// operator<< prints a mismatching box readably.
struct Boks {
  std::string tekst, titel;
  UINT type;
  bool operator==(const Boks &) const = default;
};
std::ostream &operator<<(std::ostream &o, const Boks &b) {
  return o << "{" << b.tekst << " | " << b.titel << " | " << b.type << "}";
}

// Collects every box the dialog script recorded, in the order shown, keeping only the button-group
// and icon bits of its type so that default-button or modality flags never decide a comparison.
std::vector<Boks> Bokse() {
  std::vector<Boks> v;
  for (const auto &m : tavo::test::MessageBoxesShown())
    v.push_back({m.text, m.caption, static_cast<UINT>(m.type & (MB_TYPEMASK | MB_ICONMASK))});
  return v;
}

// The server-contact pane until it lands: it only records what it gets.
std::vector<UINT> &Modtaget() {
  // Function-local static, so it outlives each test; SetUp clears it, and tests that run the
  // command more than once clear it per case.
  static std::vector<UINT> v;
  return v;
}
// Records only WM_KONTAKT_NU; every message still goes on to DefWindowProcA, so the window
// otherwise behaves as a plain window.
LRESULT CALLBACK RudeProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_KONTAKT_NU) Modtaget().push_back(m);
  return DefWindowProcA(h, m, w, l);
}

class EksportKommandoTest : public EksportSkole {
 public:
  // Registers the class and makes the pane the command talks to; RegisterClassA's result is
  // ignored, so a class left registered by an earlier test does not stop CreateWindowExA.
  void SetUp() override {
    EksportSkole::SetUp();
    WNDCLASSA wc{};
    wc.lpfnWndProc = RudeProc;
    wc.lpszClassName = "EksportKontaktRude";
    RegisterClassA(&wc);
    StatusFelter.Server = CreateWindowExA(0, "EksportKontaktRude", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
    Modtaget().clear();
    // No new data of the other installations, unless a test says so.
    WritePrivateProfileStringA("tider", "fremmedkontakt", "99991231", StiTab.szini);
    // These are globals that outlive a test, and several tests below set them, so each test starts
    // from 0.
    GlobalIndstillinger.skemalaast = 0;
    GlobalIndstillinger.autoimport = 0;
  }
  void TearDown() override {
    // Stopping the script first drops answers still queued by a test that ended early, so they
    // cannot answer a later test's dialogs.
    tavo::test::StopDialogScript();
    DestroyWindow(StatusFelter.Server);
    StatusFelter.Server = 0;
    EksportSkole::TearDown();
  }

  // The names of the files in the data folder, compared before and after a refusal to show that
  // nothing was created or deleted there.
  std::set<std::string> DataFiler() const {
    std::set<std::string> s;
    for (const auto &e : fs::directory_iterator(rod / "data")) s.insert(e.path().filename().string());
    return s;
  }
  // Binary mode writes the content byte for byte; the default "x" serves where only the file's
  // existence matters.
  void Laeg(const std::string &navn, const std::string &indhold = "x") const {
    std::ofstream(Data(navn), std::ios::binary) << indhold;
  }

  // The export dialog: the boxes as shown, then OK after `valg` has set them.
  ShownDialog vist;
  // Queues the answer to the next dialog; `vist` is taken before `valg` is applied, so Tjek and
  // Aktiv report the boxes as the dialog opened, not as clicked.
  void SvarDialog(std::vector<std::pair<int, bool>> valg = {}) {
    tavo::test::AnswerNextDialog([this, valg](const ShownDialog &d) {
      vist = d;
      for (auto [id, til] : valg) CheckDlgButton(d.hwnd, id, til ? BST_CHECKED : BST_UNCHECKED);
      SendMessageA(d.hwnd, WM_COMMAND, IDOK, 0);
      return INT_PTR{0};
    });
  }
  // Queues a fixed return for the next dialog or box; answers are used in the order queued, so a
  // test queues the export dialog before the question that follows it.
  static void Svar(INT_PTR svar) {
    tavo::test::AnswerNextDialog([svar](const ShownDialog &) { return svar; });
  }
  // -1 when the snapshot has no such control, so a missing box fails apart from an unticked one
  // (0).
  int Tjek(int id) const {
    const auto *c = vist.Control(id);
    return c ? c->checked : -1;
  }
  // False both for a missing control and for a disabled one.
  bool Aktiv(int id) const {
    const auto *c = vist.Control(id);
    return c && !(c->style & WS_DISABLED);
  }

  // An export file as an earlier program version left it.
  void Gammel(const std::string &hoved) const { Laeg("exp.dat", hoved + "\n@S+\n"); }
};

// Each row sets up one reason to refuse; the command must then show exactly that box, run no
// dialog, leave the data folder and tables unchanged and not tell the pane, before the row's setup
// is undone.
TEST_F(EksportKommandoTest, RefusalsChangeNothing) {
  HeleSkolen();
  const char *importfil = "Datakataloget indeholder en importfil, hvorfor der ikke\nkan eksporteres.\n\n"
                          "Indlæs først importfilen og vælg derefter eksport igen.";
  struct Tilfaelde {
    const char *navn;
    std::function<void(EksportKommandoTest &)> saet;
    Boks boks;
  };
  // The rows with 0 and 100 are both refused with the same text.
  const std::vector<Tilfaelde> tabel = {
      {"installation 0", [](auto &) { GlobalIndstillinger.insnr = 0; },
       {"Der kan ikke eksporteres, idet installationsnummeret ikke er korrekt.", "Eksport", kInfo}},
      {"installation 100", [](auto &) { GlobalIndstillinger.insnr = 100; },
       {"Der kan ikke eksporteres, idet installationsnummeret ikke er korrekt.", "Eksport", kInfo}},
      {"locked by the setting",
       [](auto &) {
         WritePrivateProfileStringA("global", "skemalåst", "ja", StiTab.szini);
         // A valid installation number is written too, so the number check, which the trace shows
         // running before the lock check, passes when LaesIndstillinger reads the file again.
         WritePrivateProfileStringA("global", "insnr", "7", StiTab.szini);
         LaesIndstillinger(false);
       },
       {"Der kan ikke eksporteres fra et låst skema.", "Eksport", kInfo}},
      {"a read-only start",
       [](auto &) {
         WritePrivateProfileStringA("global", "insnr", "7", StiTab.szini);
         // Set only for the reread, so the read-only start applies to this row alone.
         StiTab.laastOenske = 1;
         LaesIndstillinger(false);
         StiTab.laastOenske = 0;
       },
       {"Der kan ikke eksporteres fra et låst skema.", "Eksport", kInfo}},
      {"a waiting import", [](auto &t) { t.Laeg("imp.dat"); }, {importfil, "Eksport", kInfo}},
      {"a waiting packed import alone", [](auto &t) { t.Laeg("imp.dat.gz"); }, {importfil, "Eksport", kInfo}},
      {"SuperTavo", [](auto &) { GlobalIndstillinger.supertavo = 1; },
       {"Der kan ikke eksporteres fra et SuperTavo-skema", "Eksport", kAdvar}},
      {"server contact barred", [](auto &t) { t.Laeg("../disableserver.lck"); },
       {"Der er spærret for server kontakt for denne installation", "Eksport/Kontakt", kAdvar}},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    
    t.saet(*this);
    const auto filer = DataFiler();
    // Taken after the row's setup, so only changes made by the command count.
    const Billede foer = Billede::Nu();
    tavo::test::StartDialogScript();
    EksportKommando(0);
    EXPECT_EQ(Bokse(), std::vector<Boks>{t.boks});
    EXPECT_TRUE(tavo::test::DialogFailures().empty());
    tavo::test::StopDialogScript();
    EXPECT_EQ(DataFiler(), filer);
    EXPECT_TRUE(Forskelle(foer, Billede::Nu()).empty());
    EXPECT_TRUE(Modtaget().empty());
    // Back to an installation that may export.
    for (const char *f : {"imp.dat", "imp.dat.gz"}) fs::remove(Data(f));
    fs::remove(rod / "disableserver.lck");
    WritePrivateProfileStringA("global", "skemalåst", nullptr, StiTab.szini);
    GlobalIndstillinger.insnr = kIns;
    GlobalIndstillinger.skemalaast = 0;
    GlobalIndstillinger.supertavo = 0;
  }
}

// A waiting export, plain or packed, skips the dialog: one question, and only OK tells the pane;
// either answer leaves the export's content unchanged.
TEST_F(EksportKommandoTest, WaitingExportOnlyAsksForTheServer) {
  const Boks spoerg = {"Der er allerede oprettet en eksportfil.\nSkal serveren kontaktes?", "Eksport", kSpoerg};
  for (const char *fil : {"exp.dat", "exp.dat.gz"}) {
    for (INT_PTR svar : {IDCANCEL, IDOK}) {
      SCOPED_TRACE(std::string(fil) + (svar == IDOK ? " OK" : " Cancel"));
      Modtaget().clear();
      // The current version: the old-export check keeps it.
      const std::string indhold = "K;N;7;10413;20240801;20250731;0;0;0;0;0;0\n";
      if (std::string(fil) == "exp.dat") {
        Laeg(fil, indhold);
      } else {
        // The packed case exists only as exp.dat.gz, made by gzipping a file of the same content.
        Laeg("ny", indhold);
        // GzipFile returns 0 on success here.
        ASSERT_EQ(GzipFile((StiTab.szdata + std::string("data\\ny")).c_str(), StiTab.szzipexp), 0);
      }
      tavo::test::StartDialogScript();
      Svar(svar);
      EksportKommando(0);
      EXPECT_EQ(Bokse(), std::vector<Boks>{spoerg});
      tavo::test::StopDialogScript();
      EXPECT_EQ(Modtaget(), svar == IDOK ? std::vector<UINT>{WM_KONTAKT_NU} : std::vector<UINT>{});
      // The old-export check unpacked a packed one; either way it stays.
      EXPECT_EQ(Eksport(), indhold);
      // Removes the unpacked file so the next case starts with nothing waiting.
      fs::remove(Data("exp.dat"));
    }
  }
}

// First the question is cancelled: the written file is removed and the tables match the snapshot
// again; then with OK the file stays and the tables keep their marks.
TEST_F(EksportKommandoTest, DialogWritesTheExportAndCancelWithdrawsIt) {
  HeleSkolen();
  GemOgHent();
  const Billede foer = Billede::Nu(false);
  tavo::test::StartDialogScript();
  // Queue order matters: the dialog's answer is used first, the question's second.
  SvarDialog({{IDC_EKS_POSTERINGER, false}});
  Svar(IDCANCEL);
  EksportKommando(0);
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
  // The extra parentheses keep the brace list's commas from splitting the macro's arguments.
  EXPECT_EQ(Bokse(), (std::vector<Boks>{{"Eksportfil oprettet. Skal serveren kontaktes?", "Eksport", kSpoerg}}));
  tavo::test::StopDialogScript();
  EXPECT_EQ(vist.caption, "Eksport til server");
  EXPECT_FALSE(Findes("exp.dat"));
  EXPECT_EQ(Forskelle(foer, Billede::Nu(false)), std::vector<std::string>{});
  EXPECT_TRUE(Modtaget().empty());
  // The options as the dialog left them; the third has no box.
  EXPECT_EQ(EksportValg.skema, 1);
  // The options keep the dialog's values although the export itself was withdrawn.
  EXPECT_EQ(EksportValg.posteringer, 0);
  EXPECT_EQ(EksportValg.ubrugt, 0);

  // OK: the file stays, marked, and the pane is told to contact.
  tavo::test::StartDialogScript();
  SvarDialog();
  Svar(IDOK);
  EksportKommando(0);
  tavo::test::StopDialogScript();
  ASSERT_TRUE(Findes("exp.dat"));
  // The tables now differ from the snapshot: the export's marks stay.
  EXPECT_NE(Forskelle(foer, Billede::Nu(false)), std::vector<std::string>{});
  EXPECT_EQ(Modtaget(), std::vector<UINT>{WM_KONTAKT_NU});
}

TEST_F(EksportKommandoTest, DialogBoxesFollowTheSettings) {
  struct Tilfaelde {
    const char *navn;
    const char *hentstam, *fremmedkontakt;
    std::vector<std::pair<int, bool>> klik;
    int fremmed, allestam;
    bool allestamAktiv;
    const char *autoimport;  // [kontakt] autoimport afterwards, "<ingen>" unwritten
  };
  const std::vector<Tilfaelde> tabel = {
      {"defaults", "nej", "99991231", {}, 0, 0, true, "<ingen>"},
      {"all master data asked for", "ja", "99991231", {}, 0, 1, false, "<ingen>"},
      {"new data of the others", "nej", "19970701", {}, 1, 0, true, "<ingen>"},
      {"automatic import ticked", "nej", "99991231", {{IDC_EKS_AUTOIMPORT, true}}, 0, 0, true, "ja"},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    WritePrivateProfileStringA("global", "hentstam", t.hentstam, StiTab.szini);
    WritePrivateProfileStringA("tider", "fremmedkontakt", t.fremmedkontakt, StiTab.szini);
    // Deleting the key first means a value read afterwards was written by this run.
    WritePrivateProfileStringA("kontakt", "autoimport", nullptr, StiTab.szini);
    GlobalIndstillinger.autoimport = 0;
    tavo::test::StartDialogScript();
    SvarDialog(t.klik);
    Svar(IDCANCEL);
    StartExport();
    tavo::test::StopDialogScript();
    EXPECT_EQ(Tjek(IDC_EKS_SKEMA), BST_CHECKED);
    EXPECT_EQ(Tjek(IDC_EKS_POSTERINGER), BST_CHECKED);
    EXPECT_EQ(Tjek(IDC_EKS_FREMMED), t.fremmed);
    EXPECT_EQ(Tjek(IDC_EKS_ALLESTAM), t.allestam);
    EXPECT_EQ(Aktiv(IDC_EKS_ALLESTAM), t.allestamAktiv);
    // 0 even in the row that ticks it, since `vist` was taken before the click.
    EXPECT_EQ(Tjek(IDC_EKS_AUTOIMPORT), 0);
    EXPECT_EQ(Indstilling("kontakt", "autoimport").empty() ? "<ingen>" : Indstilling("kontakt", "autoimport"),
              t.autoimport);
  }
  // Unticking a ticked automatic import writes "nej"; leaving it writes nothing.
  GlobalIndstillinger.autoimport = 1;
  // With the global set to 1, the box opens ticked in both runs.
  for (bool klik : {false, true}) {
    WritePrivateProfileStringA("kontakt", "autoimport", nullptr, StiTab.szini);
    tavo::test::StartDialogScript();
    if (klik)
      SvarDialog({{IDC_EKS_AUTOIMPORT, false}});
    else
      SvarDialog();
    Svar(IDCANCEL);
    StartExport();
    tavo::test::StopDialogScript();
    EXPECT_EQ(Tjek(IDC_EKS_AUTOIMPORT), BST_CHECKED);
    EXPECT_EQ(Indstilling("kontakt", "autoimport"), klik ? "nej" : "");
  }
  // The last run unticked the box, which sets the global back to 0.
  EXPECT_EQ(GlobalIndstillinger.autoimport, 0);
}

// The footnote of "&ALLE stamdata *" stands on two lines that start at the
// same place, its run of spaces the break between them, not a gap in a line.
TEST(EksportDialogLayout, TheFootnoteStandsOnTwoLinesWithoutAGap) {
  // The dialog is shown directly with a procedure that only returns TRUE to WM_INITDIALOG, so no
  // command code runs; the script finds the footnote by its "*)" prefix, redraws it and keeps the
  // text lines drawn for it.
  RegistrerEksportDialoger();
  std::vector<tavo::test::DrawnText> linjer;
  tavo::test::StartDialogScript();
  tavo::test::AnswerNextDialog([&](const ShownDialog &d) {
    for (HWND c = GetWindow(d.hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      // Eight bytes are enough: GetWindowTextA truncates, and only the two-character prefix is
      // tested by rfind at position 0.
      char t[8] = "";
      GetWindowTextA(c, t, sizeof t);
      if (std::string(t).rfind("*)", 0) != 0) continue;
      // Cleared before the redraw, and filtered by window, so only this control's lines are kept.
      tavo::test::ClearDrawnTexts();
      RedrawWindow(c, nullptr, 0, RDW_INVALIDATE | RDW_UPDATENOW);
      for (const tavo::test::DrawnText &l : tavo::test::DrawnTexts())
        if (l.hwnd == c) linjer.push_back(l);
    }
    // The dialog's picture is saved beside the test's build output for a look at the layout.
    tavo::test::SaveWindowPng(d.hwnd, TAVO_BINARY_DIR "/tests/klient/exchange/eksportdialog.png");
    return IDCANCEL;
  });
  DialogBoxParamA(0, MAKEINTRESOURCE(IDD_EKSPORT), 0,
                  [](HWND, UINT m, WPARAM, LPARAM) -> INT_PTR { return m == WM_INITDIALOG; }, 0);
  tavo::test::StopDialogScript();
  ASSERT_EQ(linjer.size(), 2u);
  // Spaces at a line's end show nothing.
  EXPECT_EQ(linjer[0].text.substr(0, linjer[0].text.find_last_not_of(' ') + 1), "*) Bør kun benyttes i særlige");
  EXPECT_EQ(linjer[1].text, "tilfælde, hvis noget mangler.");
  // Both lines begin at the same x, the second below the first.
  EXPECT_EQ(linjer[0].x, linjer[1].x);
  EXPECT_LT(linjer[0].y, linjer[1].y);
}

// Ticks and unticks boxes, then cancels: no box follows, no file is written, the options keep
// their preset values and autoimport stays unwritten.
TEST_F(EksportKommandoTest, CancelledDialogKeepsNothing) {
  EksportValg = {1, 1, 0, 1, 0, 0};
  tavo::test::StartDialogScript();
  tavo::test::AnswerNextDialog([](const ShownDialog &d) {
    CheckDlgButton(d.hwnd, IDC_EKS_AUTOIMPORT, BST_CHECKED);
    CheckDlgButton(d.hwnd, IDC_EKS_SKEMA, BST_UNCHECKED);
    SendMessageA(d.hwnd, WM_COMMAND, IDCANCEL, 0);
    return INT_PTR{0};
  });
  StartExport();
  EXPECT_TRUE(Bokse().empty());
  tavo::test::StopDialogScript();
  EXPECT_FALSE(Findes("exp.dat"));
  EXPECT_EQ(EksportValg.skema, 1);
  EXPECT_EQ(EksportValg.fremmedskema, 1);
  EXPECT_EQ(Indstilling("kontakt", "autoimport"), "");
}

// The export dialog is answered with OK, but the writing fails; exactly one warning box must
// follow, with no question, no file, unchanged tables and no word to the pane.
TEST_F(EksportKommandoTest, FailedWritingIsShownAndNothingMarked) {
  HeleSkolen();
  const Billede foer = Billede::Nu(false);
  tavo::test::StartDialogScript();
  SvarDialog();
  // The writer's temporary file cannot be made: a folder holds its name.
  fs::create_directories(Data("exp.dat.gemtmp"));
  tavo::test::AnswerNextDialog([](const ShownDialog &) {
    // The question must not come; this answers the failure box.
    return INT_PTR{IDOK};
  });
  StartExport();
  const auto b = Bokse();
  tavo::test::StopDialogScript();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].titel, "Eksport");
  EXPECT_EQ(b[0].type, kAdvar);
  // The text begins with the fixed line, and the next check requires something after it.
  EXPECT_EQ(b[0].tekst.rfind("Eksportfilen kunne ikke skrives.\n", 0), 0u) << b[0].tekst;
  EXPECT_GT(b[0].tekst.size(), std::string("Eksportfilen kunne ikke skrives.\n").size());
  EXPECT_FALSE(Findes("exp.dat"));
  EXPECT_EQ(Forskelle(foer, Billede::Nu(false)), std::vector<std::string>{});
  EXPECT_TRUE(Modtaget().empty());
}

// Undo with nothing written only says so; each refusal row leaves exp.dat and the tables as they
// were; finally OK takes the export back and the tables match the state from before the writing.
TEST_F(EksportKommandoTest, UndoOfTheExport) {
  HeleSkolen();
  GemOgHent();
  const Billede foer = Billede::Nu(false);
  const char *titel = "Fortryd eksport";
  // Nothing written: nothing is taken back.
  tavo::test::StartDialogScript();
  FortrydEksportKommando(0);
  EXPECT_EQ(Bokse(), (std::vector<Boks>{{"Der er ingen eksport at fortryde.", titel, kInfo}}));
  tavo::test::StopDialogScript();

  // Writes the export without the dialog, so the undo has something to take back.
  ASSERT_TRUE(EksportSkriv());
  struct Tilfaelde {
    const char *navn, *fil;
    INT_PTR svar;
    std::vector<Boks> bokse;
  };
  const std::vector<Tilfaelde> tabel = {
      {"packed for sending", "exp.dat.gz", IDOK,
       {{"Eksporten er sendt til serveren og kan ikke fortrydes. Kontakt istedet serveren !", titel, kInfo}}},
      {"an import waits", "imp.dat", IDOK,
       {{"Import filen er modtaget, men ikke indlæst. Istedet indlæs import filen (Ctrl + F11) !", titel, kInfo}}},
      {"the question cancelled", nullptr, IDCANCEL, {{"Ønsker du at fortryde eksport ?", titel, kSpoerg}}},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    if (t.fil) Laeg(t.fil);
    // Taken after the row's file is laid, so each row compares against the state with the export
    // and its marks still in place.
    const Billede efter = Billede::Nu(false);
    tavo::test::StartDialogScript();
    Svar(t.svar);
    FortrydEksportKommando(0);
    EXPECT_EQ(Bokse(), t.bokse);
    tavo::test::StopDialogScript();
    EXPECT_TRUE(Findes("exp.dat"));
    EXPECT_EQ(Forskelle(efter, Billede::Nu(false)), std::vector<std::string>{});
    // The row's file is removed so the next row sees only its own.
    if (t.fil) fs::remove(Data(t.fil));
  }
  tavo::test::StartDialogScript();
  Svar(IDOK);
  FortrydEksportKommando(0);
  EXPECT_EQ(Bokse(), (std::vector<Boks>{{"Ønsker du at fortryde eksport ?", titel, kSpoerg},
                                        {"Eksporten er nu annulleret !", titel, kInfo}}));
  tavo::test::StopDialogScript();
  EXPECT_FALSE(Findes("exp.dat"));
  // Compared with the snapshot from before EksportSkriv: the marks are withdrawn.
  EXPECT_EQ(Forskelle(foer, Billede::Nu(false)), std::vector<std::string>{});
}

TEST_F(EksportKommandoTest, TracingWritesTheSteps) {
  // Tracing on: each step of the command, from the checks to the contact timer after the OK
  // question, is written to the log as a line.
  GlobalIndstillinger.trace = 1;
  tavo::test::StartDialogScript();
  SvarDialog();
  Svar(IDOK);
  StartExport();
  tavo::test::StopDialogScript();
  GlobalIndstillinger.trace = 0;
  std::string log;
  // Both spellings of the log's name are accepted.
  for (const auto &e : fs::directory_iterator(rod / "log"))
    if (e.path().filename().string() == "STDERR.LOG" || e.path().filename().string() == "stderr.log")
      log = LaesFil(e.path());
  const std::string streg = "--------------------------------------------------";
  const std::string forventet = "\nStart Export " + streg + "\n\nTjek-TavoNr\nTjek-LastSkema\n" +
                                "Tjek-szimp+szzipimp " + StiTab.szimp + "," + StiTab.szzipimp + "\n" +
                                "Tjek-szexp+szzipexp " + StiTab.szexp + "," + StiTab.szzipexp + "\n" +
                                "ExportDialog\nExportDialog - Init - Done\nExportDialog - IDOK - Init - Done\n" +
                                "GemGruppeValg\nExport\nSend Kontakt Timer\n\nSlut  Export " + streg + "\n\n";
  std::string uden = log;
  // Carriage returns are removed, so the comparison holds whichever line ends the log writer used.
  uden.erase(std::remove(uden.begin(), uden.end(), '\r'), uden.end());
  EXPECT_EQ(uden, forventet);
}

class GammelEksport : public EksportKommandoTest {};

TEST_F(GammelEksport, OlderExportsAreDeletedAndTheirMarksWithdrawn) {
  const Boks gammel = {"Der var lavet en eksport med en gammel version og denne er blevet slettet. Lav en ny "
                       "eksport inden du kontakter igen!",
                       "FEJL Gammel eksportfil", kAdvar};
  struct Tilfaelde {
    const char *navn;
    const char *hoved;  // nullptr: the export the program writes now
    bool pakket;
    int resultat;
    bool slettet;
    std::vector<Boks> bokse;
  };
  // Both the ini and the global say 10203, so a header with 10000 is older and one written now is
  // the same.
  WritePrivateProfileStringA("global", "version", "10203", StiTab.szini);
  version = 10203;
  const std::vector<Tilfaelde> tabel = {
      {"version 10000 under 10203", "K;N;7;10000;20240801;20250731;0;0;0;0;0;0", false, 0, true, {gammel}},
      {"a packed one is unpacked first", "K;N;7;10000;20240801;20250731;0;0;0;0;0;0", true, 0, true, {gammel}},
      {"version 0", "K;N;7;0;20240801;20250731", false, 0, true, {}},
      {"no version field", "K;N;7", false, 0, true, {}},
      {"an empty file", "", false, 0, true, {}},
      {"the same version", nullptr, false, 1, false, {}},
      {"the same version packed", nullptr, true, 1, false, {}},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    HeleSkolen();
    GemOgHent();
    const Billede foer = Billede::Nu(false);
    ASSERT_TRUE(EksportSkriv());
    std::string indhold = Eksport();
    if (t.hoved) {
      // The marks stay those of the export just written; only its header
      // line says which version wrote it.
      indhold = std::string(t.hoved) + (t.hoved[0] ? "\n" : "");
      Laeg("exp.dat", indhold);
    }
    if (t.pakket) { ASSERT_EQ(GzipFile(StiTab.szexp, StiTab.szzipexp), 0); }
    tavo::test::StartDialogScript();
    EXPECT_EQ(CheckGammelEksport(), t.resultat);
    EXPECT_EQ(Bokse(), t.bokse);
    tavo::test::StopDialogScript();
    // No packed file is left in any row: a packed one is unpacked before the check.
    EXPECT_FALSE(Findes("exp.dat.gz"));
    EXPECT_EQ(Findes("exp.dat"), !t.slettet);
    if (t.slettet) {
      // Deleting the export also withdraws its marks, so the tables match the state before
      // EksportSkriv.
      EXPECT_EQ(Forskelle(foer, Billede::Nu(false)), std::vector<std::string>{});
    } else {
      EXPECT_EQ(Eksport(), indhold);
    }
    fs::remove(Data("exp.dat"));
    // Marks, tables and data are emptied, so the next row's HeleSkolen starts from nothing.
    GlemEksportMarker();
    TomAlt();
    predtest::TommeTabeller();
  }
}

TEST_F(GammelEksport, SuperTavoIsNotChecked) {
  // With SuperTavo set, the check returns 1 and keeps even a header with version 10000.
  GlobalIndstillinger.supertavo = 1;
  Gammel("K;N;7;10000;1;2");
  EXPECT_EQ(CheckGammelEksport(), 1);
  EXPECT_TRUE(Findes("exp.dat"));
}

TEST_F(GammelEksport, AnOlderExportDoesNotBlockTheCommand) {
  // 10300 is under 10413: the box comes first, then the command goes on to the dialog and the
  // question.
  WritePrivateProfileStringA("global", "version", "10413", StiTab.szini);
  Gammel("K;N;7;10300;20240801;20250731;0;0;0;0;0;0");
  tavo::test::StartDialogScript();
  Svar(IDOK);  // the old-export box
  SvarDialog();
  Svar(IDCANCEL);
  EksportKommando(0);
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
  const auto b = Bokse();
  tavo::test::StopDialogScript();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].titel, "FEJL Gammel eksportfil");
  EXPECT_EQ(b[1].tekst, "Eksportfil oprettet. Skal serveren kontaktes?");
  EXPECT_EQ(vist.caption, "Eksport til server");
}

TEST_F(GammelEksport, SuperTavoWritesTheShortHeader) {
  GlobalIndstillinger.supertavo = 1;
  tavo::test::StartDialogScript();
  SvarDialog();
  Svar(IDOK);
  StartExport();
  tavo::test::StopDialogScript();
  // Only the header's first line is compared, up to the first newline.
  EXPECT_EQ(Eksport().substr(0, Eksport().find('\n')), "S;J;7;10413;20240801;20250731;");
  EXPECT_EQ(Modtaget(), std::vector<UINT>{WM_KONTAKT_NU});
}

}  // namespace
