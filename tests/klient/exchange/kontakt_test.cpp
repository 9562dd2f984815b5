// The server contact's worker routines against the job-server stand-in on a
// free loopback port: each runs on a thread of its own while the test thread
// answers what it sends (the pane's progress lines and end, the main
// window's import notice) and the dialog script answers the login.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "../../standins/jobserver_proces.h"
#include "../../standins/webserver_proces.h"
#include "EKSPKMD.h"
#include "GZIP.h"
#include "KONTAKT.h"
#include "PROGVINDUER.h"
#include "eksport_fixture.h"
#include "eksportdlg.h"
#include "tavo/clock.h"
#include "tavo/test_dialog.h"
#include "tavo/test_net.h"
#include "win/menu.h"
#include "win/wininet.h"

namespace {

using namespace eksporttest;
using tavo::test::ShownDialog;

// One line the worker showed in the pane: its text and the busy flag that came as wParam.
struct Linje {
  std::string tekst;
  int travl;
};

// What the two test windows were told, reset for each test in SetUp; Koer also clears the lines
// and the end flag before each run.
struct Modtaget {
  std::vector<Linje> linjer;
  int importfil = 0;       // 1933 to the main window
  bool slut = false;       // 1026 to the pane
  bool impVed1933 = false; // data\imp.dat was there when 1933 came
  int autoskema = 0;       // 1940 to the main window
  DWORD autoskemaTraad = 0; // the thread that handled it
};
// Global because RudeProc is a plain window procedure with no way to reach the fixture. Both
// windows are created on the test thread, so messages the worker sends are handled there while
// Koer pumps.
Modtaget gM;

LRESULT CALLBACK RudeProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == ENS_HOEJDE) {
    // The text is copied at once, because the pointer in lParam belongs to the sender.
    gM.linjer.push_back({reinterpret_cast<const char *>(l), static_cast<int>(w)});
    return 0;
  }
  if (m == WM_KONTAKT_SLUT) {
    gM.slut = true;
    return 0;
  }
  if (m == WM_AUTOSKEMA_KOMMET) {
    // What the main window does with it, on the thread that owns its menu.
    ++gM.autoskema;
    // Recorded so AFinishedJobIsFetched can prove the menu was changed on the test thread and not
    // on the worker's.
    gM.autoskemaTraad = GetCurrentThreadId();
    // Enables the item that SetUp added grayed; the test reads it back with GetMenuState.
    if (HMENU menu = GetMenu(h)) EnableMenuItem(menu, kImportAutoSkemaKommando, MF_BYCOMMAND | MF_ENABLED);
    return 0;
  }
  if (m == HOVED_IMPORTFIL) {
    ++gM.importfil;
    // Checked at the moment the notice arrives, so a test can tell that the import file was
    // already written before the main window was told.
    gM.impVed1933 = GetFileAttributesA(StiTab.szimp) != INVALID_FILE_ATTRIBUTES;
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

class KontaktTest : public EksportSkole {
 public:
  jobtest::JobServer js;
  // Handed to every worker run. TearDown logs off through it and closes its auto-schedule socket.
  KontaktState st{};
  HWND rude = 0;
  HMENU menu = 0;

  void SetUp() override {
    EksportSkole::SetUp();
    // Shortens the wait for server answers to 5 s; TearDown puts back the standard.
    ServerTidsfrist = 5000;
    WNDCLASSA wc{};
    wc.lpfnWndProc = RudeProc;
    wc.lpszClassName = "KontaktTestRude";
    // Both windows use this class, so both are handled by RudeProc.
    RegisterClassA(&wc);
    rude = CreateWindowExA(0, "KontaktTestRude", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
    // hwndHoved is the main window that the import and AutoSkema notices go to.
    hwndHoved = CreateWindowExA(0, "KontaktTestRude", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
    menu = CreateMenu();
    // Starts grayed, so AFinishedJobIsFetched can see the AutoSkema notice enable it.
    AppendMenuA(menu, MF_STRING | MF_GRAYED, kImportAutoSkemaKommando, "&Import fra AutoSkema");
    SetMenu(hwndHoved, menu);
    gM = {};
    // With 1 the worker may ask for a login. CancelStopsAutomaticContactsUntilAsked shows that a
    // cancelled login leaves 2, under which a contact asks nothing and connects nowhere.
    LoginTilstand = 1;
    NulstilKontaktState(&st);
    st.hwnd = rude;
    // The server, database and user name the worker reads; the login dialog shows this user name.
    WritePrivateProfileStringA("kontakt", "server", "127.0.0.1", StiTab.szini);
    WritePrivateProfileStringA("kontakt", "database", "skole", StiTab.szini);
    WritePrivateProfileStringA("kontakt", "bruger", "bruger", StiTab.szini);
    WritePrivateProfileStringA("global", "version", "10413", StiTab.szini);
    WritePrivateProfileStringA("tider", "fremmedkontakt", "99991231", StiTab.szini);
  }
  void TearDown() override {
    // Logs off while js, a member, is still running.
    ServerLogoff(&st);
    // The auto-schedule connection is closed only if it is still open.
    if (st.autoS != INVALID_SOCKET) ServerAfslut(&st.autoS);
    tavo::test::StopDialogScript();
    tavo::ClearFakeClock();
    DestroyWindow(rude);
    DestroyWindow(hwndHoved);
    hwndHoved = 0;
    unsetenv("TAVO_SERVICES");
    ServerTidsfrist = SERVER_TIDSFRIST_STANDARD;
    EksportSkole::TearDown();
  }

  void Start(const std::vector<std::string> &ekstra = {}) {
    ASSERT_TRUE(js.Start(ekstra));
    setenv("TAVO_SERVICES", ("tavo/tcp=" + std::to_string(js.Port())).c_str(), 1);
  }

  // The login dialog answered with a password; the dialog as shown kept.
  std::vector<ShownDialog> logon;
  // Queues the answer for one login dialog. Call it once for each dialog expected, in the order
  // they will show. The password is copied into the lambda because the dialog shows later, on the
  // pump in Koer.
  void Logon(const char *password = "hemmelig") {
    std::string p = password;
    tavo::test::AnswerNextDialog([this, p](const ShownDialog &d) {
      logon.push_back(d);
      SetDlgItemTextA(d.hwnd, IDC_LOGON_PASSWORD, p.c_str());
      SendMessageA(d.hwnd, WM_COMMAND, IDOK, 0);
      return INT_PTR{0};
    });
  }

  // Runs a worker on its own thread and answers its messages here.
  void Koer(void (*traad)(KontaktState *)) {
    // Without this reset the loop below could stop at the previous run's end message.
    gM.linjer.clear();
    gM.slut = false;
    // The worker runs on its own thread while this thread pumps messages. That lets the worker's
    // progress messages and the login dialog be handled here, as they would be on the main thread.
    std::thread t(traad, &st);
    // A 30 s limit, so a worker that never sends its end message fails the test instead of hanging
    // it; join still waits for the worker to finish.
    const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!gM.slut && std::chrono::steady_clock::now() < frist) {
      MSG m;
      while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    t.join();
    EXPECT_TRUE(gM.slut);
  }
  // Answers a login only when the state is not yet logged in, because a logged-in contact shows no
  // dialog.
  void Kontakt(void (*traad)(KontaktState *) = KontaktTraad) {
    tavo::test::StartDialogScript(10000);
    if (!st.logget) Logon();
    Koer(traad);
    // Any dialog the script met but could not match or answer is listed here.
    EXPECT_EQ(tavo::test::DialogFailures(), std::vector<std::string>{});
    tavo::test::StopDialogScript();
  }

  std::vector<std::string> Tekster() const {
    std::vector<std::string> v;
    for (const Linje &l : gM.linjer) v.push_back(l.tekst);
    return v;
  }
  bool Vist(const std::string &t) const {
    const auto v = Tekster();
    return std::find(v.begin(), v.end(), t) != v.end();
  }
  // The commands the stand-in has logged, without the connection numbers
  // and its own events.
  std::vector<std::string> Kommandoer() const {
    std::vector<std::string> v;
    for (const std::string &l : js.Log()) {
      // Keeps what follows the first tab, which drops the connection number.
      const std::string k = l.substr(l.find('\t') + 1);
      if (k[0] != '#') v.push_back(k.rfind("auth", 0) == 0 ? "auth" : k);
    }
    return v;
  }
  int Antal(const std::string &k) const {
    const auto v = Kommandoer();
    return static_cast<int>(std::count(v.begin(), v.end(), k));
  }
  bool Fundet(const std::string &praefiks) const {
    for (const std::string &k : Kommandoer())
      if (k.rfind(praefiks, 0) == 0) return true;
    return false;
  }
  std::string Fil(const char *sti) const { return jobtest::LaesFil(sti); }
  // Gives back the gzip bytes of data, made by the program's own GzipFile, so a test can put a
  // packed answer in the spool.
  std::string Pak(const std::string &data) const {
    const std::string p = js.Mappe() + "/pak";
    jobtest::SkrivFil(p, data);
    const std::string w = "C:" + p;
    EXPECT_EQ(GzipFile(w.c_str(), (w + ".gz").c_str()), 0);
    return Fil((p + ".gz").c_str());
  }
  static std::string Klokken(long sekunder) {
    const time_t t = time(nullptr) + sekunder;
    tm l{};
    localtime_r(&t, &l);
    char b[8];
    // "HH:MM" and its terminator need 6 bytes, so the 8-byte buffer is enough. The result matches
    // the finish time the pane shows for a wait of that many seconds from now.
    strftime(b, sizeof b, "%H:%M", &l);
    return b;
  }
};

// ---- Login ----

class ServerLogonTest : public KontaktTest {};

// After a cancelled login, contacts stay silent until LoginTilstand is set back to 1, as
// contact-now does.
TEST_F(ServerLogonTest, CancelStopsAutomaticContactsUntilAsked) {
  Start();
  tavo::test::StartDialogScript();
  tavo::test::AnswerNextDialog([](const ShownDialog &d) {
    EXPECT_EQ(d.caption, "Server-logon");
    EXPECT_EQ(d.Control(IDC_LOGON_BRUGER)->text, "bruger");
    // The user name comes from the ini, so focus goes straight to the password field.
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_LOGON_PASSWORD);
    return INT_PTR{IDCANCEL};
  });
  Koer(KontaktTraad);
  tavo::test::StopDialogScript();
  EXPECT_EQ(Tekster(), std::vector<std::string>{"Logon afbrudt"});
  EXPECT_EQ(LoginTilstand, 2);
  // The timer's contacts ask nothing and connect nowhere.
  tavo::test::StartDialogScript();
  // No answer is queued this time. An empty failure list shows that no dialog appeared.
  Koer(KontaktTraad);
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
  tavo::test::StopDialogScript();
  EXPECT_TRUE(gM.linjer.empty());
  EXPECT_TRUE(Kommandoer().empty());
  // Contact-now lets it log in again.
  LoginTilstand = 1;
  Kontakt();
  EXPECT_TRUE(st.logget);
  EXPECT_EQ(Antal("auth"), 1);
}

// The first password is refused. The server's refusal line is shown, the dialog comes again with
// the same user name, and the second password logs in. Two auth commands reach the server, and the
// user name in the ini is unchanged.
TEST_F(ServerLogonTest, RefusedPasswordAsksAgainWithTheUserName) {
  Start();
  tavo::test::StartDialogScript(10000);
  Logon("forkert");
  Logon("hemmelig");
  Koer(KontaktTraad);
  tavo::test::StopDialogScript();
  ASSERT_EQ(logon.size(), 2u);
  EXPECT_EQ(logon[1].Control(IDC_LOGON_BRUGER)->text, "bruger");
  EXPECT_TRUE(Vist("-ERR login afvist"));
  EXPECT_TRUE(st.logget);
  EXPECT_EQ(Antal("auth"), 2);
  EXPECT_EQ(Indstilling("kontakt", "bruger"), "bruger");
}

TEST_F(ServerLogonTest, AServerThatDoesNotResolve) {
  WritePrivateProfileStringA("kontakt", "server", "ingen-server.invalid", StiTab.szini);
  tavo::test::StartDialogScript(10000);
  Logon();
  // The second login dialog, shown after the failed connection, is cancelled.
  tavo::test::AnswerNextDialog([](const ShownDialog &) { return INT_PTR{IDCANCEL}; });
  // Makes the next name lookup fail with the given error code.
  tavo::test::NetFejlNaeste("gethostbyname", 11001);
  Koer(KontaktTraad);
  tavo::test::StopDialogScript();
  EXPECT_EQ(Tekster(), (std::vector<std::string>{"Kontakter server...", "Ingen forbindelse til server",
                                                 "Logon afbrudt"}));
  EXPECT_FALSE(st.logget);
}

// ---- The ordinary contact ----

class ServerKontaktTest : public KontaktTest {};

// Nothing was exported and the spool holds no result, so nothing is uploaded or queued, no timer
// is set, and no import notice is sent.
TEST_F(ServerKontaktTest, NothingToDoSendsNothingAndSetsNoTimer) {
  Start();
  Kontakt();
  EXPECT_FALSE(Fundet("recv"));
  EXPECT_FALSE(Fundet("queue"));
  EXPECT_EQ(st.timer, 0u);
  ASSERT_FALSE(gM.linjer.empty());
  // The pane then says "Kontakt gennemført".
  EXPECT_EQ(gM.linjer.back().travl, 1);
  EXPECT_EQ(gM.importfil, 0);
}

// The first contact uploads the export and queues the job. The second fetches the answer that the
// result fault names.
TEST_F(ServerKontaktTest, RoundTripUploadsQueuesAndFetchesTheAnswer) {
  HeleSkolen();
  ASSERT_TRUE(EksportSkriv());
  const std::string eksport = Eksport();
  const std::string svar = "K;N;7;svar\n" + std::string(5000, 'x') + "\n";
  jobtest::SkrivFil(js.Mappe() + "/svar.dat", svar);
  // queue-seconds 20 should give a 20000 ms timer and a finish time 20 s from now.
  Start({"--fault", "queue-seconds 20", "--fault", "result " + js.Mappe() + "/svar.dat"});
  tavo::SetFakeClock(1733835600);
  Kontakt();
  EXPECT_TRUE(Fundet("recv job/skoleind7.gz"));
  EXPECT_EQ(Antal("unzip job/skoleind7"), 1);
  EXPECT_EQ(Antal("queue"), 1);
  EXPECT_EQ(Fil(js.SpoolFil("job/skoleind7").c_str()), eksport);
  EXPECT_FALSE(Findes("exp.dat"));
  EXPECT_TRUE(Findes("exp.dat.gz"));
  EXPECT_TRUE(EksportErSendt());
  EXPECT_EQ(gM.linjer.back().tekst, "Job sat i kø; færdigt " + Klokken(20));
  EXPECT_EQ(st.timer, 20000u);

  // The runner has finished: the next contact fetches the answer.
  Kontakt();
  EXPECT_EQ(LaesFil(Data("imp.dat")), svar);
  EXPECT_FALSE(Findes("imp.dat.gz"));
  EXPECT_EQ(Antal("done"), 1);
  EXPECT_EQ(gM.importfil, 1);
  EXPECT_TRUE(gM.impVed1933);
  // The fetched result is removed from the spool after done.
  EXPECT_FALSE(jobtest::Findes(js.SpoolFil("job/skoleud7.gz")));
  // The uploaded export came back beside it, still recorded as sent.
  EXPECT_TRUE(Findes("exp.dat"));
  // Deleting succeeds because the export is recorded as sent.
  EXPECT_TRUE(SletSendtEksport());
  EXPECT_FALSE(Findes("exp.dat"));
}

// A server's promised wait is shown and waited for within a week, however
// large: multiplied into milliseconds it would otherwise overflow.
TEST_F(ServerKontaktTest, AnOverlongQueueWaitIsHeldWithinAWeek) {
  HeleSkolen();
  ASSERT_TRUE(EksportSkriv());
  Start({"--fault", "queue-seconds 7777777777777777777"});
  tavo::SetFakeClock(1733835600);
  Kontakt();
  EXPECT_TRUE(EksportErSendt());
  // Held at one week: 7 × 24 × 3600 × 1000 = 604,800,000 ms, which fits a DWORD.
  EXPECT_EQ(st.timer, 7u * 24 * 3600 * 1000);
}

// Each step after the data went out may be refused by the server: the
// export is then not sent, the pane ends with the refusal rather than say
// the job was queued, and the next contact the server accepts sends it.
TEST_F(ServerKontaktTest, ARefusalAtEachStepAfterTheUploadLeavesTheExportUnsent) {
  HeleSkolen();
  ASSERT_TRUE(EksportSkriv());
  const std::string eksport = Eksport();
  Start();
  // The literals are split after \xF8 because a following "e" would otherwise be read as part of
  // the hex escape.
  const struct {
    const char *navn, *fejl, *linje;
  } trin[] = {
      {"the upload refused once received", "refuse-body -ERR disken er fuld", "-ERR disken er fuld"},
      {"the unpacking refused", "answer unzip|-ERR kan ikke pakke ud", "-ERR kan ikke pakke ud"},
      {"the queueing refused", "answer queue|-ERR k\xF8" "en er lukket", "-ERR k\xF8" "en er lukket"},
  };
  for (const auto &t : trin) {
    SCOPED_TRACE(t.navn);
    js.Fejl(std::string(t.fejl) + "\n");
    // Each run starts logged off, so Kontakt queues a login answer and the run goes through a full
    // contact under the new fault.
    ServerLogoff(&st);
    Kontakt();
    EXPECT_FALSE(EksportErSendt());
    for (const std::string &linje : Tekster())
      EXPECT_EQ(linje.rfind("Job sat i k\xF8", 0), std::string::npos) << linje;
    EXPECT_EQ(gM.linjer.back().tekst, t.linje);
    // The fejlet field ends at 1 after each refusal.
    EXPECT_EQ(st.fejlet, 1);
  }
  // The server takes it now.
  js.Fejl("");
  ServerLogoff(&st);
  Kontakt();
  EXPECT_TRUE(EksportErSendt());
  EXPECT_EQ(Fil(js.SpoolFil("job/skoleind7").c_str()), eksport);
  EXPECT_EQ(gM.linjer.back().tekst.rfind("Job sat i k\xF8", 0), 0u);
}

// Without a contact the export is not recorded as sent, so SletSendtEksport refuses and the file
// stays.
TEST_F(ServerKontaktTest, AnExportNotQueuedIsNotDeletedByTheImport) {
  HeleSkolen();
  ASSERT_TRUE(EksportSkriv());
  EXPECT_FALSE(EksportErSendt());
  EXPECT_FALSE(SletSendtEksport());
  EXPECT_TRUE(Findes("exp.dat"));
}

TEST_F(ServerKontaktTest, PlainResultIsZippedBeforeTheDownload) {
  Start({"--fault", "result-plain"});
  jobtest::SkrivFil(js.SpoolFil("job/skoleud7"), "svar\n");
  Kontakt();
  const auto k = Kommandoer();
  const auto zip = std::find(k.begin(), k.end(), "zip job/skoleud7");
  const auto send = std::find(k.begin(), k.end(), "send job/skoleud7.gz");
  ASSERT_NE(zip, k.end());
  ASSERT_NE(send, k.end());
  EXPECT_LT(zip, send);
  EXPECT_EQ(LaesFil(Data("imp.dat")), "svar\n");
}

// A promised wait of 0 s sets no timer.
TEST_F(ServerKontaktTest, QueueAnsweringZeroSetsNoTimer) {
  HeleSkolen();
  ASSERT_TRUE(EksportSkriv());
  Start({"--fault", "queue-seconds 0"});
  Kontakt();
  EXPECT_EQ(Antal("queue"), 1);
  EXPECT_EQ(st.timer, 0u);
}

TEST_F(ServerKontaktTest, AnOlderExportIsDeletedNotSent) {
  // The version is raised before the export is written. The worker then shows "FEJL Gammel
  // eksportfil", and after OK the export is deleted without an upload or a queueing.
  WritePrivateProfileStringA("global", "version", "10500", StiTab.szini);
  HeleSkolen();
  ASSERT_TRUE(EksportSkriv());
  Start();
  tavo::test::StartDialogScript(10000);
  Logon();
  tavo::test::AnswerNextDialog([](const ShownDialog &d) {
    EXPECT_EQ(d.caption, "FEJL Gammel eksportfil");
    return INT_PTR{IDOK};
  });
  Koer(KontaktTraad);
  tavo::test::StopDialogScript();
  EXPECT_FALSE(Findes("exp.dat"));
  EXPECT_FALSE(Fundet("recv"));
  EXPECT_FALSE(Fundet("queue"));
}

// Bytes that do not pack much smaller.
std::string Stoej(size_t n) {
  std::string s(n, 0);
  uint32_t x = 12345;
  // A linear congruential step with a fixed seed, keeping the top byte of each value, so every run
  // gets the same bytes. Packed, they stay close to n bytes, so a cut at 3000 falls inside the
  // body.
  for (char &c : s) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  return s;
}

TEST_F(ServerKontaktTest, ACutDownloadLeavesNothingAndIsCompletedNextTime) {
  const std::string svar = Stoej(20000);
  Start();
  jobtest::SkrivFil(js.SpoolFil("job/skoleud7.gz"), Pak(svar));
  js.Fejl("cut-body 3000\n");
  Kontakt();
  EXPECT_FALSE(Findes("imp.dat"));
  EXPECT_FALSE(Findes("imp.dat.gz"));
  EXPECT_EQ(Antal("done"), 0);
  EXPECT_FALSE(Fundet("del"));
  EXPECT_TRUE(jobtest::Findes(js.SpoolFil("job/skoleud7.gz")));
  EXPECT_EQ(gM.importfil, 0);
  // Nothing more went out on the broken connection.
  EXPECT_EQ(Kommandoer().back(), "send job/skoleud7.gz");
  EXPECT_FALSE(st.logget);

  js.Fejl("");
  Kontakt();
  EXPECT_EQ(LaesFil(Data("imp.dat")), svar);
  EXPECT_EQ(Antal("done"), 1);
  EXPECT_EQ(gM.importfil, 1);
}

TEST_F(ServerKontaktTest, ADamagedAnswerIsFetchedAgain) {
  Start();
  std::string pakket = Pak(Stoej(20000));
  // The last eight bytes of a gzip file are its CRC-32 and its length, so this flips a bit in the
  // CRC's last byte and unpacking fails its check.
  pakket[pakket.size() - 5] ^= 0x40;
  jobtest::SkrivFil(js.SpoolFil("job/skoleud7.gz"), pakket);
  Kontakt();
  EXPECT_TRUE(Vist("Udpakning af importfil fejlede"));
  EXPECT_FALSE(Findes("imp.dat"));
  EXPECT_FALSE(Findes("imp.dat.gz"));
  EXPECT_EQ(Antal("done"), 0);
  // The result stays in the spool for a later fetch.
  EXPECT_TRUE(jobtest::Findes(js.SpoolFil("job/skoleud7.gz")));
  EXPECT_EQ(gM.importfil, 0);
}

TEST_F(ServerKontaktTest, SuperTavoFetchesItsDataSet) {
  // The super contact fetches its packed set from fre/ and logs off afterwards, setting no timer.
  GlobalIndstillinger.supertavo = 1;
  WritePrivateProfileStringA("global", "version", "20304", StiTab.szini);
  Start();
  jobtest::SkrivFil(js.SpoolFil("fre/skole_super_7_203.gz"), Pak("super\n"));
  Kontakt(SuperKontaktTraad);
  EXPECT_EQ(LaesFil(Data("imp.dat")), "super\n");
  EXPECT_EQ(gM.importfil, 1);
  EXPECT_FALSE(st.logget);
  EXPECT_EQ(st.timer, 0u);

  // Without the packed set the plain one is zipped.
  fs::remove(Data("imp.dat"));
  jobtest::SkrivFil(js.SpoolFil("fre/skolesuper7"), "plain\n");
  fs::remove(js.SpoolFil("fre/skole_super_7_203.gz"));
  Kontakt(SuperKontaktTraad);
  EXPECT_EQ(Antal("zip fre/skolesuper7"), 1);
  EXPECT_EQ(LaesFil(Data("imp.dat")), "plain\n");
}

// ---- The job state ----

class ServerJobTest : public KontaktTest {};

TEST_F(ServerJobTest, JobStatusAddsTheQueueAndShowsTheEnd) {
  tavo::SetFakeClock(1733835600);
  struct Tilfaelde {
    const char *navn;
    std::vector<std::string> fejl;
    std::string linje;
    DWORD timer;
  };
  // 40 s own, 100 s and 50 s of others: 190 less half of the last line's 50.
  const std::vector<std::string> koe = {"--fault", "queue-job 3 100 10", "--fault", "queue-job 7 999 10",
                                        "--fault", "queue-job 4 50 20"};
  auto med = [&](std::vector<std::string> v, const char *svar) {
    v.insert(v.end(), {"--fault", std::string("answer stat ins|") + svar});
    return v;
  };
  const std::vector<Tilfaelde> tabel = {
      {"waiting", med(koe, "+OK 1 7 job/skoleind7 0 0 0 0 0 0 40 10"), "Job venter; færdigt " + Klokken(165),
       30000},
      {"running", med(koe, "+OK 1 7 job/skoleind7 0 0 0 0 0 0 40 20"), "Job afvikles; færdigt " + Klokken(165),
       30000},
      {"nothing known", med({}, "+OK 1 7 job/skoleind7 0 0 0 0 0 0 0 20"), "Job afvikles; færdigt " + Klokken(30),
       30000},
      {"runner stopped", med({"--fault", "sched-stopped"}, "+OK 1 7 job/skoleind7 0 0 0 0 0 0 12 10"),
       "Job venter; afvikler kører ikke", 12000},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    js.Stop();
    NulstilKontaktState(&st);
    st.hwnd = rude;
    Start(t.fejl);
    Kontakt();
    EXPECT_EQ(gM.linjer.back().tekst, t.linje);
    EXPECT_EQ(st.timer, t.timer);
    // No export was written, so nothing is uploaded.
    EXPECT_FALSE(Fundet("recv"));
    ServerLogoff(&st);
  }
}

TEST_F(ServerJobTest, TheRunnerKeepsTheJobForItsPolls) {
  HeleSkolen();
  ASSERT_TRUE(EksportSkriv());
  // The runner keeps the job through one poll. The second contact therefore sees it still waiting
  // with a 5000 ms timer, and the third fetches it without queueing it again.
  Start({"--fault", "runner-polls 1", "--fault", "queue-seconds 5"});
  Kontakt();
  EXPECT_EQ(Antal("queue"), 1);
  Kontakt();
  EXPECT_EQ(gM.linjer.back().tekst.rfind("Job venter; færdigt ", 0), 0u) << gM.linjer.back().tekst;
  EXPECT_EQ(st.timer, 5000u);
  Kontakt();
  EXPECT_TRUE(Findes("imp.dat"));
  EXPECT_EQ(Antal("done"), 1);
  EXPECT_EQ(Antal("queue"), 1);
}

// ---- AutoSkema ----

class AutoKontaktTest : public KontaktTest {
 public:
  // The document is at the server: its packed form is kept beside the
  // record that says so.
  void Sendt() {
    jobtest::SkrivFil((rod / "data" / "as_exp.json.gz").string(), Pak("{}"));
    // The record next to the packed document, which tells the worker that a job was sent.
    jobtest::SkrivFil((rod / "data" / "as_job.dat").string(), "2 1 202452\n");
  }
};

// Each state of a sent auto-schedule job gives its own pane line, a 30 s timer and autoTravl 1.
TEST_F(AutoKontaktTest, PendingJobIsFollowed) {
  struct Tilfaelde {
    const char *navn;
    std::vector<std::string> fejl;
    const char *linje;
  };
  const std::vector<Tilfaelde> tabel = {
      {"waiting", {"--fault", "answer stat autojob|+OK 1 7 job/skoleautoind7 10"}, "Autoskemajob venter"},
      {"running", {"--fault", "answer stat autojob|+OK 1 7 job/skoleautoind7 20"}, "Autoskemajob afvikles"},
      {"runner stopped",
       {"--fault", "answer stat autojob|+OK 1 7 job/skoleautoind7 10", "--fault", "sched-stopped"},
       "Autoskemajob venter; afvikler kører ikke"},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    js.Stop();
    NulstilKontaktState(&st);
    st.hwnd = rude;
    Start(t.fejl);
    Sendt();
    Kontakt(AutoKontaktTraad);
    EXPECT_EQ(gM.linjer.back().tekst, t.linje);
    EXPECT_EQ(st.timer, 30000u);
    EXPECT_EQ(st.autoTravl, 1);
    // Without a server of its own the auto-schedule login is the job server's.
    EXPECT_EQ(st.autoS, st.s);
    ServerLogoff(&st);
  }
}

TEST_F(AutoKontaktTest, AFinishedJobIsFetched) {
  Start();
  jobtest::SkrivFil(js.SpoolFil("job/skoleautoud7.gz"), Pak("{\"skema\":1}"));
  Sendt();
  // Grayed before the contact, to prove that the notice enables the item.
  ASSERT_TRUE(GetMenuState(menu, kImportAutoSkemaKommando, MF_BYCOMMAND) & MF_GRAYED);
  Kontakt(AutoKontaktTraad);
  // The fetched answer is unpacked to as_imp.json, and the done autojob command is sent once.
  EXPECT_EQ(LaesFil(Data("as_imp.json")), "{\"skema\":1}");
  // The document is unpacked beside its answer, in the same commit.
  EXPECT_EQ(LaesFil(Data("as_exp.json")), "{}");
  EXPECT_FALSE(fs::exists(Data("as_exp.json.gz")));
  EXPECT_FALSE(fs::exists(Data("as_imp.json.gz")));
  EXPECT_EQ(Antal("done autojob"), 1);
  EXPECT_EQ(gM.linjer.back().tekst, "Autoskema modtaget");
  EXPECT_FALSE(GetMenuState(menu, kImportAutoSkemaKommando, MF_BYCOMMAND) & MF_GRAYED);
  // The worker only told the main window; the main thread changed its menu.
  EXPECT_EQ(gM.autoskema, 1);
  EXPECT_EQ(gM.autoskemaTraad, GetCurrentThreadId());
  EXPECT_EQ(st.autoTravl, 0);
  EXPECT_EQ(st.timer, 0u);
}

TEST_F(AutoKontaktTest, AWaitingFileIsUploadedAndQueued) {
  Start();
  const std::string json = "{\"data\":[1,2,3]}";
  jobtest::SkrivFil((rod / "data" / "as_exp.json").string(), json);
  Kontakt(AutoKontaktTraad);
  EXPECT_TRUE(Fundet("recv job/skoleautoind7.gz"));
  EXPECT_EQ(Antal("queue autojob"), 1);
  EXPECT_EQ(Fil(js.SpoolFil("job/skoleautoind7").c_str()), json);
  EXPECT_EQ(gM.linjer.back().tekst, "Autoskemajob sat i kø");
  EXPECT_EQ(st.timer, 30000u);
  EXPECT_EQ(st.autoTravl, 1);
}

}  // namespace

namespace {

// The connection data of the maker's web service names an auto-schedule
// server of its own: the second stand-in on 127.0.0.2.
TEST_F(AutoKontaktTest, AServerOfItsOwnFromTheConnectionData) {
  webtest::WebServer web;
  ASSERT_TRUE(web.Start());
  WritePrivateProfileStringA("global", "skolenr", "417", StiTab.szini);
  web.Script("answer /tavoskema/serverkontakt.php?skolenr=417 200 easyserver=127.0.0.1\\ndatabase=skole\\n"
             "autoserver=127.0.0.2\\nhumanus=auto\\ntessara=kode\\n\n");
  setenv("TAVO_WEB_TAVOSIDE", web.Adresse().c_str(), 1);
  setenv("TAVO_WEB_CERTIFIKAT", webtest::Certifikat().c_str(), 1);
  tavo::SaetInternetTimeout(3000);
  Start();
  jobtest::JobServer autoserver;
  ASSERT_TRUE(autoserver.Start({"--user", "auto:kode:skole", "--fault",
                                "answer stat autojob|+OK 1 7 job/skoleautoind7 10"},
                               "127.0.0.2", js.Port()));
  Sendt();
  Kontakt(AutoKontaktTraad);
  // Cleared here, because TearDown clears only TAVO_SERVICES.
  for (const char *v : {"TAVO_WEB_TAVOSIDE", "TAVO_WEB_CERTIFIKAT"}) unsetenv(v);
  tavo::SaetInternetTimeout(0);
  EXPECT_TRUE(st.autoLogget);
  EXPECT_NE(st.autoS, st.s);
  EXPECT_EQ(gM.linjer.back().tekst, "Autoskemajob venter");
  const auto log = autoserver.Log();
  auto har = [&](const std::string &k) {
    // Looks for "\t" + k, so only the command after the connection number is matched.
    return std::any_of(log.begin(), log.end(), [&](const std::string &l) { return l.find("\t" + k) != std::string::npos; });
  };
  EXPECT_TRUE(har("auth u auto "));
  EXPECT_TRUE(har("stat autojob"));
  // The status question went only to the second server, never to the first.
  EXPECT_FALSE(Fundet("stat autojob"));
  ServerAfslut(&st.autoS);
}

}  // namespace
