// The Elevplan contact run for real: the contact pane as a child of a test
// main window, the contact program's stand-in started as a child process
// from the test's program folder, the login and role dialogs answered on
// the contact thread. Each contact is driven as the program drives it: 1937
// to the pane, the main thread pumping until the thread has sent 1026.
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "EPDLG.h"
#include "EPKONTAKT.h"
#include "elevdialoger.h"
#include "elevplan_proces.h"
#include "epimport_fixture.h"
#include "tavo/test_file.h"
#include "tavo/test_gdi.h"
#include "tavo/test_user.h"

using namespace eleventest;

namespace {

using Ord = std::vector<std::string>;

// Counts HOVED_EP_IMPORT messages that reach the test main window. SetUp sets it to 0, and the
// tests expect exactly 1 after a contact that ended in an exchange and 0 otherwise.
std::atomic<int> gImportBeskeder{0};
// Off by default, so the message is only counted and the answer file stays on disk for the branch
// checks. The end-to-end test sets it so the answer is imported as the main window imports it.
bool gImporterVedBesked = false;

// The only message this procedure handles is HOVED_EP_IMPORT; every other message goes to
// DefWindowProcA.
LRESULT CALLBACK TestHovedProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == HOVED_EP_IMPORT) {
    ++gImportBeskeder;
    if (gImporterVedBesked) ImportElevplan();
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

// The dialog answers as a user gives them, on the contact thread.
tavo::test::DialogHandler Login(const char *bruger, const char *kode) {
  // The handler runs later on the contact thread, so it copies the strings instead of holding the
  // caller's pointers.
  std::string b = bruger, k = kode;
  return [b, k](const tavo::test::ShownDialog &d) -> INT_PTR {
    SetDlgItemTextA(d.hwnd, IDC_EP_BRUGER, b.c_str());
    SetDlgItemTextA(d.hwnd, IDC_EP_KODEORD, k.c_str());
    // Both edit controls are filled before OK is sent, so the dialog reads the fields just as it
    // would after typing.
    SendMessageA(d.hwnd, WM_COMMAND, IDOK, 0);
    return 0;
  };
}

tavo::test::DialogHandler Annuller() {
  return [](const tavo::test::ShownDialog &d) -> INT_PTR {
    // Used for the login dialog, where the contact ends with an empty text and no run, and for the
    // role dialog, where it ends with "Elevplan-kontakt afbrudt".
    SendMessageA(d.hwnd, WM_COMMAND, IDCANCEL, 0);
    return 0;
  };
}

tavo::test::DialogHandler VaelgRolle(int nr) {
  return [nr](const tavo::test::ShownDialog &d) -> INT_PTR {
    // LB_SETCURSEL raises no LBN_SELCHANGE, so the notification is sent by hand before OK; without
    // it the dialog would not see the choice. With kToRoller, VaelgRolle(1) picks the second row,
    // whose key reaches RolleValg as "MEDA:22".
    SendDlgItemMessageA(d.hwnd, IDC_EP_ROLLER, LB_SETCURSEL, nr, 0);
    SendMessageA(d.hwnd, WM_COMMAND, MAKEWPARAM(IDC_EP_ROLLER, LBN_SELCHANGE),
                 static_cast<LPARAM>(GetDlgItem(d.hwnd, IDC_EP_ROLLER)));
    SendMessageA(d.hwnd, WM_COMMAND, IDOK, 0);
    return 0;
  };
}

// The words are database, user and password, as the logon arguments checked later show. Only
// Login("lise", "hemmelig") passes, and "forkert" is refused.
constexpr char kBruger[] = "bruger drift lise hemmelig\n";
// The role text is quoted, and with a single role no role dialog is shown: the "one role" row
// answers only the login.
constexpr char kEnRolle[] = "rolle 11;\"Skoleleder\"\n";
// The second role's text is padded with spaces, which the pane trims, so Roller[1].Tekst reads
// "Vejleder".
constexpr char kToRoller[] = "rolle 11;Skoleleder\nrolle 22;  Vejleder \n";

}  // namespace

// Each test gets a program folder holding the contact program, a test main window and a visible
// pane as its child. Forfra runs TearDown and SetUp again, so each table row starts with a new
// pane, new counters and no kept logon.
class EpKontaktMappe : public EpImportMappe {
 protected:
  // top is the pane's parent, and its procedure TestHovedProc receives the import message. rude is
  // the pane under test.
  HWND top = 0, rude = 0;
  std::string prog;

  void SetUp() override {
    EpImportMappe::SetUp();
    prog = (rod / "prog").string();
    // The trailing slash is needed so that paths built on szprog stay inside the folder.
    // InitStiTab runs only after szprog is set.
    snprintf(StiTab.szprog, sizeof StiTab.szprog, "%s/", prog.c_str());
    InitStiTab();
    // The placed program is named ep<version>.exe, as ProgramKoerer and the "no contact program"
    // case expect. Its default script holds the known user and one role.
    ASSERT_TRUE(elevplantest::Placer(prog, version, std::string(kBruger) + kEnRolle));
    RegistrerElevDialoger();
    ASSERT_TRUE(RegistrerElevplanKontaktKlasse(0));
    WNDCLASSA wc{};
    wc.lpfnWndProc = TestHovedProc;
    wc.lpszClassName = "EpTestHoved";
    RegisterClassA(&wc);
    // These globals outlive Forfra, so they are reset for every row.
    gImportBeskeder = 0;
    gImporterVedBesked = false;
    top = CreateWindowExA(0, "EpTestHoved", "", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, 0, 0, 0, nullptr);
    // The pane is a 400x22 strip at y=300 inside the 600x400 main window. The hover test points at
    // (50,10) in it.
    rude = CreateWindowExA(0, WC_ELEVPLAN_KONTAKT, "", WS_CHILD | WS_VISIBLE, 0, 300, 400, 22, top, 0, 0,
                           nullptr);
    ASSERT_NE(rude, 0u);
    ShowWindow(top, SW_SHOWNORMAL);
    tavo::test::StartDialogScript(10000);
    // A pending request must exist, or every contact stops at "Der skal eksporteres først!". The
    // "no request" case removes this file to reach that stop.
    SkrivFil(Fil("ep_exp.dat"), "@HentAlt\n");
  }

  void TearDown() override {
    // Destroying the main window also destroys the pane, its child, which ends any contact still
    // running.
    if (top) DestroyWindow(top);
    // Undoes the "no runtime" case, so the next row or test finds the runtime again.
    tavo::test::HideSystemModule("mscoree.dll", false);
    EXPECT_TRUE(tavo::test::DialogFailures().empty());
    EpKontaktMappe::EpImportMappe::TearDown();
  }

  // The pane keeps its EpKontakt record in GWLP_USERDATA. The pointer is only valid while rude
  // exists.
  EpKontakt *Rec() const { return reinterpret_cast<EpKontakt *>(GetWindowLongPtrA(rude, GWLP_USERDATA)); }
  std::string Tekst() const {
    char b[300] = {};
    GetWindowTextA(rude, b, sizeof b);
    return b;
  }

  // Pumps until the contact thread has ended (or the limit), then until
  // idle so that the import request it posts last has arrived. The pane
  // forgets its thread at the end message, before that post, so the test
  // waits on a copy of the thread's handle.
  bool VentPaaKontakt(int ms = 20000) const {
    HANDLE traad = 0;
    // When a thread is running, a copy of its handle is taken. When no thread was ever started,
    // for example when a precondition stopped the contact, traad stays 0.
    if (Rec()->hTraad && !DuplicateHandle(GetCurrentProcess(), Rec()->hTraad, GetCurrentProcess(), &traad, 0,
                                          FALSE, DUPLICATE_SAME_ACCESS))
      return false;
    // No thread to wait on: the queue is only pumped, so that a post already made still arrives.
    if (!traad) {
      tavo::test::PumpUntilIdle();
      return true;
    }
    const auto slut = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    bool endt = false;
    while (!endt) {
      if (std::chrono::steady_clock::now() > slut) break;
      MSG m;
      while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
      // The contact counts as ended only when the thread handle is signalled and the pane has also
      // cleared hTraad. The 2 ms wait also wakes on input (QS_ALLINPUT), so messages the thread
      // sends to the pane are served; a thread blocked in SendMessage could not end otherwise.
      endt = MsgWaitForMultipleObjects(1, &traad, FALSE, 2, QS_ALLINPUT) == WAIT_OBJECT_0 && !Rec()->hTraad;
    }
    // The copy is closed on both exits, after an end or after the time limit.
    CloseHandle(traad);
    // After a real end the queue is drained until idle, so the import request posted last is
    // counted before the checks.
    if (endt) tavo::test::PumpUntilIdle();
    return endt;
  }

  // One contact with the dialog answers queued; false when it did not end.
  bool Kontakt(const std::vector<tavo::test::DialogHandler> &svar = {}) const {
    // Handlers answer dialogs in queue order: the first answers the login dialog, the second the
    // role dialog.
    for (const auto &h : svar) tavo::test::AnswerNextDialog(h);
    // Returns 1 whenever the pane accepts the request, even when a precondition then stops it.
    // While a contact runs it returns 0, which makes Kontakt fail.
    if (SendMessageA(rude, WM_EP_KONTAKT, 0, 0) != 1) return false;
    return VentPaaKontakt();
  }

  // One entry per run of the contact program. Word 0 is the verb and the rest are its arguments,
  // for example {"RolleValg", "NOEGLE-1", "MEDA:22", "drift"}.
  std::vector<Ord> Koersler() const { return elevplantest::LaesLog(prog); }
  std::vector<std::string> Verber() const {
    std::vector<std::string> v;
    for (const Ord &o : Koersler()) v.push_back(o[0]);
    return v;
  }
  // Logon is given szdata + "log/elevplan.tmp" as its output file. Every contact must remove it
  // again.
  fs::path TmpFil() const { return rod / "log" / "elevplan.tmp"; }

  void Script(const std::string &s) const { ASSERT_TRUE(elevplantest::SkrivScript(prog, s)); }

  // TearDown before SetUp destroys the old pane with its logon and checks the dialog failures of
  // the finished row.
  void Forfra() {
    TearDown();
    SetUp();
  }

  // Whether a contact program started from the test's program folder is
  // still running.
  bool ProgramKoerer() const {
    // The same name that SetUp placed and the "no contact program" case removes.
    const fs::path exe = fs::path(prog) / ("ep" + std::to_string(version) + ".exe");
    std::error_code ec;
    // Each process entry in /proc has an exe link to its program. Entries whose link cannot be
    // read set ec2 and are passed over.
    for (const auto &e : fs::directory_iterator("/proc", ec)) {
      std::error_code ec2;
      const fs::path l = fs::read_symlink(e.path() / "exe", ec2);
      if (!ec2 && l == exe) return true;
    }
    return false;
  }

  // Pumps until the condition holds or the limit passes.
  static bool PumpIndtil(const std::function<bool()> &betingelse, int ms = 10000) {
    // Unlike VentPaaKontakt, this loop has no thread handle to wait on. It checks the condition
    // between 2 ms waits and dispatches without TranslateMessage.
    const auto slut = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!betingelse()) {
      if (std::chrono::steady_clock::now() > slut) return false;
      MSG m;
      while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
    }
    return true;
  }
};

// ---- The thread's branches ----

struct Gren {
  // The row's name, shown by SCOPED_TRACE when a check fails.
  const char *navn;
  std::string script;  // after the known user; empty: one role
  // Queued in order: login first, then the role dialog when there is one.
  std::vector<tavo::test::DialogHandler> svar;
  std::string tekst;   // "*": not checked
  // Expected verbs of the logged runs, in order; empty when no program ran.
  std::vector<std::string> verber;
  // Whether one import message and a remaining ep_imp.dat are expected.
  bool import;
  bool logget;  // the logon is kept for the next contact
};

TEST_F(EpKontaktMappe, EachBranchEndsWithItsText) {
  const std::string v = std::to_string(version);
  // A maker rather than one handler, so each row gets its own handler.
  const auto ok = [] { return Login("lise", "hemmelig"); };
  // The full run sequence of a contact that reaches the exchange.
  const std::vector<std::string> alle = {"Logon", "RolleValg", "BehandlExpFil"};
  const std::vector<Gren> grene = {
      {"login cancelled", kEnRolle, {Annuller()}, "", {}, false, false},
      {"login refused", kEnRolle, {Login("lise", "forkert")}, "Elevplan-login fejlede", {"Logon"}, false, false},
      {"logon exits 2", std::string(kEnRolle) + "fejl Logon kode 2\n", {ok()}, "Elevplan-login fejlede",
       {"Logon"}, false, false},
      {"logon crashes", std::string(kEnRolle) + "fejl Logon signal\n", {ok()}, "Elevplan-login fejlede",
       {"Logon"}, false, false},
      {"logon without output", std::string(kEnRolle) + "fejl Logon tomt\n", {ok()}, "sti", {"Logon"}, false, false},
      {"only a key", "", {ok()}, "*", {"Logon"}, false, false},
      {"empty key line", std::string("noegle \"\"\n") + kEnRolle, {ok()}, "Elevplan-login fejlede", {"Logon"},
       false, false},
      {"one role", kEnRolle, {ok()}, "Dataudveksling gennemført", alle, true, true},
      {"several roles", kToRoller, {ok(), VaelgRolle(1)}, "Dataudveksling gennemført", alle, true, true},
      {"role dialog cancelled", kToRoller, {ok(), Annuller()}, "Elevplan-kontakt afbrudt", {"Logon"}, false, true},
      {"role refused", std::string(kEnRolle) + "fejl RolleValg kode 1\n", {ok()}, "Rollevalg fejlede!",
       {"Logon", "RolleValg"}, false, true},
      {"exchange fails", std::string(kEnRolle) + "fejl BehandlExpFil kode 2\n", {ok()},
       "Dataudveksling fejlede!", alle, false, true},
      {"exchange crashes", std::string(kEnRolle) + "fejl BehandlExpFil signal\n", {ok()},
       "Dataudveksling fejlede!", alle, false, true},
      {"exchange without answer file", std::string(kEnRolle) + "fejl BehandlExpFil tomt\n", {ok()},
       "Dataudveksling fejlede!", alle, false, true},
      {"text on standard error", std::string(kEnRolle) + "fejl Logon stderr\n", {ok()},
       "Dataudveksling gennemført", alle, true, true},
  };
  for (const Gren &g : grene) {
    SCOPED_TRACE(g.navn);
    // Starting fresh matters because rows with logget set keep a logon that would skip the login
    // of the next row.
    Forfra();
    // The row's lines follow the known user. A "fejl <verb> ..." line makes that verb's run fail
    // in the way the row's name describes.
    Script(kBruger + g.script);
    // ASSERT, so a contact that never ends stops the loop instead of checking a pane that is still
    // working.
    ASSERT_TRUE(Kontakt(g.svar));
    // "sti": the output file's path and why it could not be opened.
    if (g.tekst == "sti") {
      // rfind(prefix, 0) == 0 tests whether the text starts with the path followed by ": ".
      EXPECT_EQ(Tekst().rfind(std::string(StiTab.szdata) + "log/elevplan.tmp: ", 0), 0u) << Tekst();
    } else if (g.tekst != "*") {
      EXPECT_EQ(Tekst(), g.tekst);
    }
    EXPECT_EQ(Verber(), g.verber);
    // Exactly 1 even for "text on standard error", which still counts as a good exchange.
    EXPECT_EQ(gImportBeskeder.load(), g.import ? 1 : 0);
    // Nothing imports here because gImporterVedBesked is false. The answer file therefore exists
    // exactly when an exchange was answered.
    EXPECT_EQ(fs::exists(Fil("ep_imp.dat")), g.import);
    // Only a logon that brought a key and a role is kept for the next one.
    EXPECT_EQ(Rec()->LogonNoegle[0] != '\0', g.logget);
    // The key never stays in the log folder.
    EXPECT_FALSE(fs::exists(TmpFil()));
    EXPECT_TRUE(tavo::test::DialogFailures().empty());
  }
}

TEST_F(EpKontaktMappe, PreconditionsStopBeforeAnyProgramRuns) {
  const std::string v = std::to_string(version);
  const struct {
    const char *navn;
    std::function<void()> forbered;
    std::string tekst;
  } tilfaelde[] = {
      {"no request", [&] { fs::remove(Fil("ep_exp.dat")); }, "Der skal eksporteres først!"},
      {"answer waits", [&] { SkrivFil(Fil("ep_imp.dat"), "x"); }, "Der skal importeres først!"},
      {"packed answer waits", [&] { SkrivFil(Fil("ep_imp.dat.gz"), "x"); }, "Der skal importeres først!"},
      {"no contact program", [&] { fs::remove(fs::path(prog) / ("ep" + v + ".exe")); },
       "Kontaktprogram (ep" + v + ".exe) mangler!"},
      {"no runtime", [] { tavo::test::HideSystemModule("mscoree.dll", true); }, ".net runtime mangler!"},
  };
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    Forfra();
    // Runs after Forfra, so each row changes a fresh folder and only its own precondition fails.
    t.forbered();
    // The pane accepts the request and ends without a thread, so Kontakt still returns true.
    ASSERT_TRUE(Kontakt());
    EXPECT_EQ(Tekst(), t.tekst);
    // An empty log proves the stop came before any program was started.
    EXPECT_TRUE(Koersler().empty());
    EXPECT_EQ(gImportBeskeder.load(), 0);
  }
}

TEST_F(EpKontaktMappe, TheLogonOutlivesAContactUnlessItHeldNoRole) {
  // Counts this process's open descriptors, so pipes and process handles left behind by the runs
  // show up as a difference.
  const auto aabne = [] {
    size_t n = 0;
    for (const auto &e : fs::directory_iterator("/proc/self/fd")) n += e.path().empty() ? 0 : 1;
    return n;
  };
  const size_t foer = aabne();
  // The key alone: forgotten, so the next contact logs on again.
  Script(kBruger);
  ASSERT_TRUE(Kontakt({Login("lise", "hemmelig")}));
  // No roles, so the key is forgotten and the next contact must log on again.
  EXPECT_EQ(Rec()->RolleAntal, 0u);
  Script(std::string(kBruger) + kToRoller + "fejl BehandlExpFil kode 2\n");
  ASSERT_TRUE(Kontakt({Login("lise", "hemmelig"), VaelgRolle(1)}));
  EXPECT_EQ(Tekst(), "Dataudveksling fejlede!");
  // The four runs are Logon, Logon again, RolleValg and the failed BehandlExpFil.
  ASSERT_EQ(Koersler().size(), 4u);
  // The arguments are the key from the logon, the key of the chosen row 1 and the database.
  EXPECT_EQ(Koersler()[2], (Ord{"RolleValg", "NOEGLE-1", "MEDA:22", "drift"}));
  EXPECT_EQ(std::string(Rec()->Roller[1].Tekst), "Vejleder");

  // A failed exchange keeps logon and role: the next contact goes straight
  // to the exchange, and a second 1937 while it runs starts nothing.
  Script(std::string(kBruger) + kToRoller + "fejl BehandlExpFil haeng 700\n");
  // The exchange is scripted to hang, so the first contact is still running when the second
  // request arrives.
  ASSERT_EQ(SendMessageA(rude, WM_EP_KONTAKT, 0, 0), 1);
  // 0 while a thread runs: no second contact is started.
  EXPECT_EQ(SendMessageA(rude, WM_EP_KONTAKT, 0, 0), 0);
  ASSERT_TRUE(VentPaaKontakt());
  Script(std::string(kBruger) + kToRoller);
  // No dialog handlers are queued; the kept logon and role must carry this contact straight to the
  // exchange.
  ASSERT_TRUE(Kontakt());
  EXPECT_EQ(Tekst(), "Dataudveksling gennemført");
  // Six runs in all: two logons, one role choice and three exchanges (failed, hung, successful).
  EXPECT_EQ(Verber(), (std::vector<std::string>{"Logon", "Logon", "RolleValg", "BehandlExpFil", "BehandlExpFil",
                                                "BehandlExpFil"}));
  // An exchange gets the key, the request path szepexp and the database.
  EXPECT_EQ(Koersler().back(), (Ord{"BehandlExpFil", "NOEGLE-1", StiTab.szepexp, "drift"}));
  // Only the last, successful exchange posted the import request.
  EXPECT_EQ(gImportBeskeder.load(), 1);
  // Five runs left no pipe or process open.
  EXPECT_EQ(aabne(), foer);
}

TEST_F(EpKontaktMappe, OutputAndPasswordPassUnchanged) {
  // A space, quotes and a trailing backslash check that the password reaches the program's
  // arguments unchanged.
  const std::string kode = "a \"b\" c\\";
  Script("bruger drift lise " + kode + "\n" + kEnRolle + "fejl Logon stor\n");
  // Cleared so that only this contact's drawing is searched.
  tavo::test::ClearDrawnTexts();
  ASSERT_TRUE(Kontakt({Login("lise", kode.c_str())}));
  EXPECT_EQ(Tekst(), "Dataudveksling gennemført");
  ASSERT_FALSE(Koersler().empty());
  const Ord logon = Koersler()[0];
  // Logon's arguments are the key output path, the user, the password and the database.
  EXPECT_EQ(logon, (Ord{"Logon", std::string(StiTab.szdata) + "log/elevplan.tmp", "lise", kode, "drift"}));
  // A block of the megabyte was shown whole up to the pane's 127 characters.
  bool blok = false;
  // A block of 127 'x' drawn whole shows that the pane cut the output to its own length rather
  // than at a line or buffer edge.
  for (const auto &d : tavo::test::DrawnTexts())
    if (d.hwnd == rude && d.text == std::string(127, 'x')) blok = true;
  EXPECT_TRUE(blok);
  // The record still holds the password after the contact.
  EXPECT_EQ(std::string(Rec()->Kodeord), kode);
}

TEST_F(EpKontaktMappe, ClosingThePaneEndsARunningContact) {
  // A hanging contact program.
  Script(std::string(kBruger) + kEnRolle + "fejl Logon haeng 30000\n");
  tavo::test::AnswerNextDialog(Login("lise", "hemmelig"));
  ASSERT_EQ(SendMessageA(rude, WM_EP_KONTAKT, 0, 0), 1);
  // Waits until Logon is logged and its process is alive, so destroying the pane meets a running
  // child.
  ASSERT_TRUE(PumpIndtil([&] { return !Koersler().empty() && ProgramKoerer(); }));
  auto start = std::chrono::steady_clock::now();
  // Destroying the pane must not wait for the hanging program; it has to return within 5 seconds.
  DestroyWindow(rude);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // The program must be gone soon after, not left running on its own.
  EXPECT_TRUE(PumpIndtil([&] { return !ProgramKoerer(); }, 3000));
  EXPECT_FALSE(IsWindow(rude));

  // An open login dialog is cancelled.
  rude = CreateWindowExA(0, WC_ELEVPLAN_KONTAKT, "", WS_CHILD | WS_VISIBLE, 0, 300, 400, 22, top, 0, 0, nullptr);
  // Returning 0 without sending a command leaves the login dialog open.
  tavo::test::AnswerNextDialog([](const tavo::test::ShownDialog &) -> INT_PTR { return 0; });
  ASSERT_EQ(SendMessageA(rude, WM_EP_KONTAKT, 0, 0), 1);
  // Taken before DestroyWindow and used only while the pane still exists.
  EpKontakt *k = Rec();
  ASSERT_TRUE(PumpIndtil([&] {
    // hDialog is shared with the contact thread, so it is read under the record's Laas.
    std::lock_guard<std::mutex> lock(k->Laas);
    return k->hDialog != 0;
  }));
  start = std::chrono::steady_clock::now();
  // Destroying the pane must close the open dialog; the contact ends without waiting for an
  // answer.
  DestroyWindow(rude);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // The log still holds only the first part's Logon: the cancelled login started no program.
  EXPECT_EQ(Koersler().size(), 1u);
}

// ---- The pane ----

TEST_F(EpKontaktMappe, SettingsAndTheShownLine) {
  // Only the exact lowercase values "test" and "kursus" are taken. "Test" and unknown values fall
  // back to "drift".
  const struct {
    const char *ini, *database;
  } tilfaelde[] = {
      {"", "drift"},
      {"epdatabase=test\r\n", "test"},
      {"epdatabase=kursus\r\n", "kursus"},
      {"epdatabase=Test\r\n", "drift"},
      {"epdatabase=produktion\r\n", "drift"},
  };
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.ini);
    SkrivIni("tavo.ini", std::string("[kontakt]\r\nepbruger=lise\r\n") + t.ini);
    // A separate hidden pane, so it reads the ini written just above.
    HWND h = CreateWindowExA(0, WC_ELEVPLAN_KONTAKT, "", WS_CHILD, 0, 0, 100, 20, top, 0, 0, nullptr);
    auto *k = reinterpret_cast<EpKontakt *>(GetWindowLongPtrA(h, GWLP_USERDATA));
    EXPECT_STREQ(k->Database, t.database);
    EXPECT_STREQ(k->Bruger, "lise");
    EXPECT_EQ(k->ValgtRolle, -1);
    // Both fields are changed before destroying the pane: only Bruger may be written back to
    // tavo.ini.
    snprintf(k->Bruger, sizeof k->Bruger, "anders");
    snprintf(k->Kodeord, sizeof k->Kodeord, "hemmelig");
    DestroyWindow(h);
    char b[64];
    GetPrivateProfileStringA("kontakt", "epbruger", "", b, sizeof b, StiTab.szini);
    EXPECT_STREQ(b, "anders");
    // The password never reaches the ini file.
    EXPECT_EQ(LaesIni("tavo.ini").find("hemmelig"), std::string::npos);
  }

  // A read-only run writes nothing.
  SkrivIni("tavo.ini", "[kontakt]\r\nepbruger=lise\r\n");
  // With skemalaast set, destroying the pane writes nothing, even though Bruger changed.
  GlobalIndstillinger.skemalaast = 1;
  HWND h = CreateWindowExA(0, WC_ELEVPLAN_KONTAKT, "", WS_CHILD, 0, 0, 100, 20, top, 0, 0, nullptr);
  snprintf(reinterpret_cast<EpKontakt *>(GetWindowLongPtrA(h, GWLP_USERDATA))->Bruger, 64, "anders");
  DestroyWindow(h);
  // Reset before the check, so later tests see a writable run.
  GlobalIndstillinger.skemalaast = 0;
  EXPECT_EQ(LaesIni("tavo.ini"), "[kontakt]\r\nepbruger=lise\r\n");

  // The line: the first 127 characters, trimmed, drawn at once.
  tavo::test::ClearDrawnTexts();
  // 200 characters starting with a quote. The first 127 are kept, and trimming the leading quote
  // leaves 126 'a'.
  const std::string lang = "\"" + std::string(199, 'a');
  SetWindowTextA(rude, lang.c_str());
  EXPECT_EQ(std::string(Rec()->StatusTekst), std::string(126, 'a'));
  // Leading spaces, the surrounding quotes and the trailing CR LF are all trimmed.
  SetWindowTextA(rude, "  \"Logger på\"\r\n");
  EXPECT_EQ(Tekst(), "Logger på");
  bool tegnet = false;
  for (const auto &d : tavo::test::DrawnTexts())
    if (d.hwnd == rude && d.text == "Logger på" && d.x == 4) tegnet = true;
  EXPECT_TRUE(tegnet);
}

TEST_F(EpKontaktMappe, HoverNamesThePaneInTheStatusBar) {
  HWND tekst = CreateWindowExA(0, "STATIC", "Klar", WS_CHILD | WS_VISIBLE, 0, 340, 400, 20, top, 0, 0, nullptr);
  // The pane writes its help text into the window that hwndEpTekstRude names.
  hwndEpTekstRude = tekst;
  POINT p = tavo::test::ScreenPoint(rude, 50, 10);
  tavo::test::MouseMove(p.x, p.y);
  tavo::test::PumpUntilIdle();
  char b[128] = {};
  GetWindowTextA(tekst, b, sizeof b);
  EXPECT_STREQ(b, "Viser elevplan kontakt forløbet (til serveren) i form af beskeder.");
  // Leaving the pane for the main window restores the earlier text "Klar".
  p = tavo::test::ScreenPoint(top, 50, 50);
  tavo::test::MouseMove(p.x, p.y);
  tavo::test::PumpUntilIdle();
  GetWindowTextA(tekst, b, sizeof b);
  EXPECT_STREQ(b, "Klar");
  // Reset, so later tests do not write into a destroyed window.
  hwndEpTekstRude = 0;
}

// ---- The roles of a logon output ----

TEST(EpKontaktRoller, RoleLinesAreSplitAndCut) {
  // Lines without an uppercase "MEDA:" prefix or without a semicolon are skipped. The key is cut
  // to 32 characters ("MEDA:" plus 27 'k') and the text to 64. The split is at the first
  // semicolon, so "a;b" stays whole. An empty text is kept. After a 600-character line, the next
  // line is still read.
  const std::string tekst =
      "ignoreret\n"
      "MEDA:1;  \"Leder\"  \n"
      "MEDA:uden semikolon\n"
      "meda:2;små bogstaver\n"
      "MEDA:" + std::string(40, 'k') + ";" + std::string(80, 't') + "\n"
      "MEDA:3;a;b\n"
      "MEDA:4;\n"
      "MEDA:5;x\nMEDA:6;y\n" + "MEDA:7;" + std::string(600, 'z') + "\nMEDA:8;efter lang\n";
  // fmemopen lets LaesEpRoller read the string as a FILE.
  FILE *f = fmemopen(const_cast<char *>(tekst.data()), tekst.size(), "r");
  ASSERT_NE(f, nullptr);
  EpKontakt k{};
  // -1 is the value the pane starts with, as SettingsAndTheShownLine checks.
  k.ValgtRolle = -1;
  // true when at least one role was read.
  EXPECT_TRUE(LaesEpRoller(f, &k));
  fclose(f);
  const std::vector<std::pair<std::string, std::string>> forventet = {
      {"MEDA:1", "Leder"},
      {"MEDA:" + std::string(27, 'k'), std::string(64, 't')},
      {"MEDA:3", "a;b"},
      {"MEDA:4", ""},
      {"MEDA:5", "x"},
      {"MEDA:6", "y"},
      {"MEDA:7", std::string(64, 'z')},
      {"MEDA:8", "efter lang"},
  };
  ASSERT_EQ(k.RolleAntal, forventet.size());
  for (size_t i = 0; i < forventet.size(); ++i) {
    EXPECT_EQ(k.Roller[i].Noegle, forventet[i].first) << i;
    EXPECT_EQ(k.Roller[i].Tekst, forventet[i].second) << i;
  }
  // Clears the roles before the record is reused.
  GlemEpRoller(&k);

  // A key line and no role lines: LaesEpRoller returns false.
  FILE *tom = fmemopen(const_cast<char *>("noegle\n"), 7, "r");
  EXPECT_FALSE(LaesEpRoller(tom, &k));
  fclose(tom);
}

// ---- End to end ----

TEST_F(EpKontaktMappe, ARequestIsAnsweredAndImported) {
  // Removed so that SkrivEpExportFil writes the request anew.
  fs::remove(Fil("ep_exp.dat"));
  // The program answers with this file ("svar ep_svar.dat" in the script).
  EpImportMappe::SkrivFil(fs::path(prog) / "ep_svar.dat", Fixture("ep_tabeller.dat"));
  Script(std::string(kBruger) + kToRoller + "svar ep_svar.dat\n");
  gImporterVedBesked = true;
  tavo::test::AnswerNextDialog(Login("lise", "hemmelig"));
  tavo::test::AnswerNextDialog(VaelgRolle(0));

  // The request written for the HentAlt step tells the pane.
  EpTilstand.Trin = 7;
  ASSERT_TRUE(SkrivEpExportFil());
  // Writing the request starts a contact at once, so the thread already exists.
  ASSERT_NE(Rec()->hTraad, 0u);
  ASSERT_TRUE(VentPaaKontakt());
  EXPECT_EQ(gImportBeskeder.load(), 1);
  EXPECT_EQ(Verber(), (std::vector<std::string>{"Logon", "RolleValg", "BehandlExpFil"}));
  // Row 0 of kToRoller was chosen, so RolleValg received "MEDA:11".
  EXPECT_EQ(Koersler()[1][2], "MEDA:11");

  // Records from the imported answer are now in the tables.
  EXPECT_NE(FindElevRec(&tdtg, &tvtg, 502), 0u);
  EXPECT_NE(FindElevRec(&tdla, &tvla, 702), 0u);
  // The answer to the fetch of every group ends the exchange.
  EXPECT_EQ(+EpTilstand.Trin, 0);
  // The import used up the answer file.
  EXPECT_FALSE(fs::exists(Fil("ep_imp.dat")));
  EXPECT_FALSE(fs::exists(TmpFil()));
  // The password reached no file of the data folder.
  for (const auto &e : fs::recursive_directory_iterator(rod)) {
    // The program folder is passed over because its script holds the password itself.
    if (!e.is_regular_file() || e.path().parent_path() == fs::path(prog)) continue;
    EXPECT_EQ(LaesFil(e.path()).find("hemmelig"), std::string::npos) << e.path();
  }
}
