// The update and new-data checks against the recording program placed as
// the version check (Zintel.exe) and as update packages (opd<N>.exe): what
// ran with which command line, the answer, and what is left in the
// settings file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../datamappe.h"
#include "BESKEDER.h"
#include "INDSTIL.h"
#include "OPDAT.h"
#include "OPDPAKKE.h"
#include "PROGVINDUER.h"
#include "STATUSBAR.h"
#include "STITAB.h"
#include "optager_proces.h"
#include "tavo/clock.h"
#include "tavo/test_dialog.h"
#include "windows.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary mode, so the CR LF line ends written by SkrivFil and by the
// settings calls come back unchanged for byte-for-byte comparison.
std::string LaesFil(const fs::path &p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Any existing file is replaced, and the temporary stream is closed at the end of this statement,
// so the file is complete before the next line runs the code under test against it.
void SkrivFil(const fs::path &p, const std::string &tekst) { std::ofstream(p, std::ios::binary) << tekst; }

// A program folder and a data folder in a temporary folder, named as the
// program gets them.
class OpdatMapper : public ::testing::Test {
 protected:
  // mkdtemp gives each test its own folder. The folder names go into StiTab before InitStiTab
  // runs, because the tests write Ini() directly and read it back through StiTab.szini, so both
  // must name the same file.
  void SetUp() override {
    char skabelon[] = "/tmp/opdat_test_XXXXXX";
    ASSERT_NE(mkdtemp(skabelon), nullptr);
    rod_ = skabelon;
    fs::create_directories(Prog());
    fs::create_directories(Data() / "ini");
    std::snprintf(StiTab.szprog, sizeof StiTab.szprog, "%s", DataMappeNavn(Prog()).c_str());
    std::snprintf(StiTab.szdata, sizeof StiTab.szdata, "%s", DataMappeNavn(Data()).c_str());
    // The read-only test sets this to 1, so each test starts from a writable run here.
    StiTab.laastOenske = 0;
    InitStiTab();
    StandardIndstillinger();
    // This is the running version that the tables compare package numbers with, unless a row sets
    // its own.
    version = 10413;
    // The recording programs write one line per run into this file, and Koersler reads the lines
    // back in the order the programs ran.
    setenv("TAVO_OPTAGER_LOG", OptagerLog().c_str(), 1);
    // The dialog script is started so that MessageBoxesShown can list the boxes the code under
    // test shows. TearDown stops it.
    tavo::test::StartDialogScript(30000);
  }
  // The settings are global, so they are reset to their defaults again so that one test's values
  // cannot reach the next. The temporary folder is removed last.
  void TearDown() override {
    tavo::test::StopDialogScript();
    unsetenv("TAVO_OPTAGER_LOG");
    StandardIndstillinger();
    fs::remove_all(rod_);
  }
  fs::path Prog() const { return rod_ / "prog"; }
  fs::path Data() const { return rod_ / "data"; }
  fs::path Ini() const { return Data() / "ini" / "tavo.ini"; }
  fs::path OptagerLog() const { return rod_ / "optager.log"; }
  // A folder as the other programs get it: without its trailing separator.
  static std::string Uden(const char *mappe) {
    std::string m = mappe;
    // The StiTab folders end with a separator, which is dropped here: for example "/tmp/x/prog/"
    // becomes "/tmp/x/prog". An empty name must not be passed.
    m.pop_back();
    return m;
  }
  std::vector<optagertest::Koersel> Koersler() const { return optagertest::LaesLog(OptagerLog().string()); }
  // A package is not waited for: its line comes when it has run.
  std::vector<optagertest::Koersel> VentPaaKoersler(size_t antal) const {
    // Polls every 10 ms up to 1000 times, about 10 s in all. If fewer runs arrive, it returns what
    // is there, so the count check fails instead of hanging.
    for (int i = 0; i < 1000 && Koersler().size() < antal; ++i) usleep(10000);
    return Koersler();
  }
  std::string IniVaerdi(const char *sektion, const char *noegle) const {
    char v[64];
    // "-" is returned when the key is missing, which is why the tables use "-" to mean no key.
    // Values are cut to the 64-byte buffer.
    GetPrivateProfileStringA(sektion, noegle, "-", v, sizeof v, StiTab.szini);
    return v;
  }
  fs::path rod_;
};

class OpdatCheckTest : public OpdatMapper {};

// The rows cover these cases: a package equal to the version is not above it, names match in any
// case, leading zeros keep the file's own name, and numbers compare as numbers. With version 900,
// opd950 wins over opd1200. Digits stop at the first non-digit, so opd10417x gives 10417.
TEST_F(OpdatCheckTest, FindOpdPakkePicksTheSmallestAbove) {
  const struct {
    std::vector<std::string> filer;
    uint32_t version;
    uint32_t nr;
    const char *navn;
  } tabel[] = {
      {{}, 10413, 0, ""},
      {{"opd10413.exe"}, 10413, 0, ""},
      {{"opd10300.exe", "opd10413.exe", "opd10415.exe", "opd10414.exe", "opd20000.exe"}, 10413, 10414,
       "opd10414.exe"},
      {{"OPD10416.EXE", "Opd10415.Exe"}, 10413, 10415, "Opd10415.Exe"},
      {{"opd010414.exe", "opd10420.exe"}, 10413, 10414, "opd010414.exe"},
      {{"opd950.exe", "opd1200.exe"}, 900, 950, "opd950.exe"},
      {{"opd10414.1.exe"}, 10413, 10414, "opd10414.1.exe"},  // cut at the last dot
      // No number after "opd", or one too large: not a package.
      {{"opd.exe", "opdx10414.exe", "opd-10414.exe", "opd99999999999.exe", "opd10414.txt"}, 10413, 0, ""},
      {{"opd10417x.exe", "opd10418.exe"}, 10413, 10417, "opd10417x.exe"},
  };
  // Each row starts from an empty program folder, so files from the rows before cannot be picked.
  for (const auto &t : tabel) {
    fs::remove_all(Prog());
    fs::create_directories(Prog());
    std::string liste;
    for (const auto &f : t.filer) {
      SkrivFil(Prog() / f, "");
      liste += f + " ";
    }
    // A folder whose name looks like a package sits beside every row's files, to show that only
    // files are counted.
    fs::create_directories(Prog() / "opd10413.5.exe");  // a folder is no package
    // The buffer starts as "x", so an expected "" proves that the name is also written when
    // nothing is found.
    char navn[MAX_PATH] = "x";
    EXPECT_EQ(FindOpdPakke(StiTab.szprog, t.version, navn, sizeof navn), t.nr) << liste;
    EXPECT_STREQ(navn, t.navn) << liste;
    // The overload without a name buffer must give the same number as the overload with one.
    EXPECT_EQ(FindOpdPakke(StiTab.szprog, t.version), t.nr) << liste;
  }
}

// The table over what the program folder holds and what the version check
// does.
TEST_F(OpdatCheckTest, CheckOpdateringTable) {
  const struct {
    const char *hvad;
    bool opdatLck;
    const char *koropd;                 // nullptr: no key
    std::vector<std::string> pakker;    // recording programs placed as packages
    const char *zintel;                 // the version check's script; nullptr: no Zintel.exe
    uint32_t version;
    int resultat;
    bool zintelKoerte;
    const char *pakkeKoerte;            // the package started; nullptr: none
    const char *koropdEfter;            // "-": no key
    uint8_t nyVersion;
  } tabel[] = {
      {"opdat.lck present: nothing else is tried", true, "1", {"opd10414.exe"}, "slut 1\n", 10413, OPDAT_KOERER,
       false, nullptr, "1", 0},
      {"nothing to run", false, nullptr, {}, nullptr, 10413, OPDAT_GAA_VIDERE, false, nullptr, "-", 0},
      {"two packages and koropd: the smaller, without the version check", false, "1",
       {"opd10415.exe", "opd10414.exe", "opd10413.exe"}, "slut 0\n", 10413, OPDAT_PAKKE_STARTET, false,
       "opd10414.exe", "-", 0},
      {"only the running version's own package", false, "1", {"opd10413.exe"}, "slut 0\n", 10413, OPDAT_INTET,
       true, nullptr, "1", 0},
      {"koropd without a package or a version check", false, "1", {}, nullptr, 10413, OPDAT_GAA_VIDERE, false,
       nullptr, "1", 0},
      {"a package without koropd: the version check asks and accepts", false, nullptr, {"opd10414.exe"},
       "ini %INI% flag koropd 1\nini %INI% global nyversion 10414\nslut 1\n", 10413, OPDAT_PAKKE_STARTET, true,
       "opd10414.exe", "-", 0},
      {"the version check ends above 0 without koropd", false, nullptr, {"opd10414.exe"}, "slut 1\n", 10413,
       OPDAT_GAA_VIDERE, true, nullptr, "-", 0},
      {"the version check finds a newer version", false, "0", {}, "ini %INI% global nyversion 10500\nslut 0\n",
       10413, OPDAT_INTET, true, nullptr, "0", 1},
      {"a newer patch is no new version", false, nullptr, {}, "ini %INI% global nyversion 10499\nslut 0\n", 10413,
       OPDAT_INTET, true, nullptr, "-", 0},
      {"the download left a package that cannot run", false, nullptr, {},
       "ini %INI% flag koropd 1\nfil %PROG%opd10414.exe ikke et program\nslut 1\n", 10413, OPDAT_PAKKE_FEJLEDE,
       true, nullptr, "1", 0},
      {"leading zeros: the file found is the file started", false, "1", {"opd010414.exe"}, nullptr, 10413,
       OPDAT_PAKKE_STARTET, false, "opd010414.exe", "-", 0},
      {"another case", false, "1", {"OPD10414.EXE"}, nullptr, 10413, OPDAT_PAKKE_STARTET, false, "OPD10414.EXE",
       "-", 0},
      {"a number below 10000", false, "1", {"opd950.exe"}, nullptr, 900, OPDAT_PAKKE_STARTET, false, "opd950.exe",
       "-", 0},
  };
  // Everything is reset for each row: the program folder, the settings file, the run log, StiTab,
  // the settings and the version. Otherwise one row's files or keys would steer the next row.
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.hvad);
    fs::remove_all(Prog());
    fs::create_directories(Prog());
    fs::remove(Ini());
    fs::remove(OptagerLog());
    InitStiTab();
    StandardIndstillinger();
    version = t.version;
    // Every row starts with zintel=0, so the row's check at the end can see whether the check
    // removed this mark.
    SkrivFil(Ini(), "[global]\r\ninsnr=1\r\n[flag]\r\nzintel=0\r\n");
    if (t.koropd) WritePrivateProfileStringA("flag", "koropd", t.koropd, StiTab.szini);
    // A lock file holding one lock record, in the same form LockFileMessage parses.
    if (t.opdatLck) SkrivFil(Prog() / "opdat.lck", "03,10414,bo,pc3,20260105,08:00,\r\n");
    // Each package name gets a copy of the recording program, so a start shows up as a line in the
    // run log.
    for (const auto &p : t.pakker) ASSERT_TRUE(optagertest::Placer(Prog().string(), p));
    if (t.zintel) {
      std::string script = t.zintel;
      // Every %INI% and %PROG% in the script is replaced with the real path. %PROG% carries a
      // trailing slash, so "%PROG%opd10414.exe" names a file inside the program folder.
      for (const auto &[mærke, vaerdi] : {std::pair<std::string, std::string>{"%INI%", Ini().string()},
                                          std::pair<std::string, std::string>{"%PROG%", Prog().string() + "/"}})
        for (size_t p; (p = script.find(mærke)) != std::string::npos;) script.replace(p, mærke.size(), vaerdi);
      ASSERT_TRUE(optagertest::Placer(Prog().string(), "Zintel.exe", script));
    }
    // CheckOpdatering runs here, with the program folder and settings file prepared by this row.
    EXPECT_EQ(CheckOpdatering(), t.resultat);

    // The expected number of runs is counted from the row: a version check plus a package gives 2,
    // and neither gives 0.
    const auto koersler = VentPaaKoersler((t.zintelKoerte ? 1 : 0) + (t.pakkeKoerte ? 1 : 0));
    size_t i = 0;
    if (t.zintelKoerte) {
      ASSERT_GT(koersler.size(), i);
      EXPECT_EQ(koersler[i].navn, "Zintel.exe");
      // Zintel.exe gets the program and data folders without their trailing separators, plus -v
      // and the running version. A package gets the same arguments without -v.
      EXPECT_EQ(koersler[i].argumenter, "-p" + Uden(StiTab.szprog) + " -d" + Uden(StiTab.szdata) + " -v" +
                                            std::to_string(t.version));
      ++i;
    }
    if (t.pakkeKoerte) {
      ASSERT_GT(koersler.size(), i);
      EXPECT_EQ(koersler[i].navn, t.pakkeKoerte);
      EXPECT_EQ(koersler[i].argumenter, "-p" + Uden(StiTab.szprog) + " -d" + Uden(StiTab.szdata));
      ++i;
    }
    // No run beyond the expected ones may appear in the log.
    EXPECT_EQ(koersler.size(), i);
    EXPECT_EQ(IniVaerdi("flag", "koropd"), t.koropdEfter);
    EXPECT_EQ(nyVersionFindes, t.nyVersion);
    // The version check's mark goes whenever the check gets as far as
    // looking for the version check program.
    bool pakkeOver = false;
    // pakkeOver is true when any placed package's number is above the row's version, counted with
    // the same parser the check uses.
    for (const auto &p : t.pakker) pakkeOver = pakkeOver || OpdPakkeNummer(p.c_str()) > t.version;
    // The zintel mark must be gone unless a lock file stopped the check or a package above the
    // version was started because koropd was set. For example, "two packages and koropd" gives
    // pakkeOver true and koropd 1, so the mark stays "0". "Only the running version's own package"
    // gives pakkeOver false, so the mark is "-".
    const bool zintelTrin = !t.opdatLck && !(pakkeOver && t.koropd && std::atoi(t.koropd) != 0);
    EXPECT_EQ(IniVaerdi("flag", "zintel"), zintelTrin ? "-" : "0");
    const auto bokse = tavo::test::MessageBoxesShown();
    // Only a failed package start or a lock file shows a box. All other results must show none.
    const bool fejlBoks = t.resultat == OPDAT_PAKKE_FEJLEDE || t.resultat == OPDAT_KOERER;
    ASSERT_EQ(bokse.size(), fejlBoks ? 1u : 0u);
    if (t.resultat == OPDAT_PAKKE_FEJLEDE) {
      EXPECT_EQ(bokse[0].caption, "Opdatering");
      EXPECT_EQ(bokse[0].text, "Opdateringen opd10414.exe kunne ikke startes.\nKontakt TAVO support!");
    }
    // Restarting the script clears the recorded boxes so the next row counts only its own.
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript(30000);
  }
}

// The server pane shows the check while it runs, and is emptied after.
TEST_F(OpdatCheckTest, ServerPaneDuringTheCheck) {
  // The window procedure is a lambda with no captures, so it can only reach this static vector. It
  // is cleared because a static vector outlives a single run of the test.
  static std::vector<std::string> vist;
  vist.clear();
  // A pane that keeps what it is told to show.
  WNDCLASSA wc{};
  wc.lpszClassName = "OpdatServerRude";
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    // Only ENS_HOEJDE is recorded, with lParam taken as a pointer to the text to show. Every other
    // message goes to the default handling.
    if (m != ENS_HOEJDE) return DefWindowProcA(h, m, w, l);
    vist.push_back(reinterpret_cast<const char *>(l));
    return 0;
  };
  RegisterClassA(&wc);
  // CheckOpdatering writes its text to the pane through this global, so the test window must be in
  // place before the check runs.
  StatusFelter.Server = CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_NE(StatusFelter.Server, 0u);
  SkrivFil(Ini(), "[global]\r\ninsnr=1\r\n");
  EXPECT_EQ(CheckOpdatering(), OPDAT_GAA_VIDERE);
  // With nothing to run, the pane first shows the checking text and is then emptied.
  EXPECT_EQ(vist, (std::vector<std::string>{"Tjekker for opdatering...", ""}));
  vist.clear();
  SkrivFil(Prog() / "opdat.lck", "");
  EXPECT_EQ(CheckOpdatering(), OPDAT_KOERER);
  // With a lock file, the checking text is never shown, and the pane is only emptied.
  EXPECT_EQ(vist, (std::vector<std::string>{""}));
  DestroyWindow(StatusFelter.Server);
  // The global is reset so that later code does not send text to the destroyed window.
  StatusFelter.Server = 0;
  UnregisterClassA(wc.lpszClassName, 0);
}

// A read-only run starts what it must but writes no settings.
TEST_F(OpdatCheckTest, ReadOnlyRunWritesNoSettings) {
  // koropd=1 with package 10414 above version 10413 starts the package without the version check.
  // In a writable run that would remove koropd, as in the table's rows.
  const std::string ini = "[flag]\r\nkoropd=1\r\nzintel=0\r\n";
  SkrivFil(Ini(), ini);
  ASSERT_TRUE(optagertest::Placer(Prog().string(), "opd10414.exe"));
  // This marks the run as read-only.
  StiTab.laastOenske = 1;
  EXPECT_EQ(CheckOpdatering(), OPDAT_PAKKE_STARTET);
  EXPECT_EQ(VentPaaKoersler(1).size(), 1u);
  // The settings file must be byte for byte as written: koropd and zintel both stay.
  EXPECT_EQ(LaesFil(Ini()), ini);
}

TEST_F(OpdatCheckTest, LockFileMessage) {
  // In the second row the user name is cut to its first 19 characters, and insnr takes two columns
  // (" 3", "12"). A line that is not a lock record, or an empty file, gives only the first
  // sentence.
  const std::string kun = "Opdatering er under afvikling. Prøv igen om lidt.\n";
  const struct {
    const char *indhold;
    std::string tekst;
  } tabel[] = {
      {"03,10414,bo,pc3,20260105,08:00,\r\n",
       kun + "  Insnr:    \t\t 3\n  Bruger:     \tbo\n  PC-navn:    \tpc3\n  Startdato:  \t20260105\n"
             "  Starttid:   \t08:00\n"},
      {"12,10414,en meget lang brugers navn,pc,20260105,08:00,20260105,09:00;\r\n",
       kun + "  Insnr:    \t\t12\n  Bruger:     \ten meget lang bruge\n  PC-navn:    \tpc\n"
             "  Startdato:  \t20260105\n  Starttid:   \t08:00\n"},
      {"ikke en post\r\n", kun},
      {"", kun},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.indhold);
    SkrivFil(Prog() / "opdat.lck", t.indhold);
    EXPECT_TRUE(CheckOpdatLck());
    const auto bokse = tavo::test::MessageBoxesShown();
    ASSERT_EQ(bokse.size(), 1u);
    EXPECT_EQ(bokse[0].caption, "Opdatering");
    EXPECT_EQ(bokse[0].text, t.tekst);
    // The box must be a stop box with only OK, shown system-modal.
    EXPECT_EQ(bokse[0].type, static_cast<UINT>(MB_OK | MB_ICONSTOP | MB_SYSTEMMODAL));
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript(30000);
  }
  // With the lock file gone, CheckOpdatLck answers false and shows no box.
  fs::remove(Prog() / "opdat.lck");
  EXPECT_FALSE(CheckOpdatLck());
  EXPECT_TRUE(tavo::test::MessageBoxesShown().empty());
}

// The new-data check under a fixed clock (10 March 2026, noon), with a main
// window that records the keys it is sent.
class NyeDataCheckTest : public OpdatMapper {
 protected:
  void SetUp() override {
    OpdatMapper::SetUp();
    // tm_mon counts from 0, so 2 is March. tm_isdst = -1 lets mktime decide daylight saving. The
    // fake clock then makes "today" 20260310.
    struct tm t = {};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 10;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    tavo::SetFakeClock(static_cast<int64_t>(mktime(&t)));
    WNDCLASSA wc{};
    wc.lpfnWndProc = HovedProc;
    wc.lpszClassName = "NyeDataHoved";
    RegisterClassA(&wc);
    // The main window must exist before the tests run, because the "Yes" answer sends its key to
    // hwndHoved.
    hwndHoved = CreateWindowExA(0, "NyeDataHoved", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 0, nullptr);
    Taster().clear();
  }
  void TearDown() override {
    // The window is destroyed and its class removed before the clock and the folders are cleaned
    // up, the reverse of SetUp.
    DestroyWindow(hwndHoved);
    hwndHoved = 0;
    UnregisterClassA("NyeDataHoved", 0);
    tavo::ClearFakeClock();
    OpdatMapper::TearDown();
  }
  // Each key-down the main window got, with "+Shift" when Shift was held.
  static std::vector<std::string> &Taster() {
    static std::vector<std::string> t;
    return t;
  }
  static LRESULT CALLBACK HovedProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // F11 is named and every other key is written as its number. Shift is read when the message
    // arrives, so Shift+F11 shows as "F11+Shift".
    if (m == WM_KEYDOWN)
      Taster().push_back((w == VK_F11 ? std::string("F11") : std::to_string(w)) +
                         (GetKeyState(VK_SHIFT) < 0 ? "+Shift" : ""));
    return DefWindowProcA(h, m, w, l);
  }
};

// The rows give 1 when the night job is later than the last contact, or when the last contact is
// before today (20260310). The question and its box appear only when supertavo=ja, asking is
// allowed and there is something new. Only the answer Yes sends Shift+F11.
TEST_F(NyeDataCheckTest, DatesAndTheQuestion) {
  const char *kSpoergsmaal = "Der er nye data til din SuperTavo!\nØnsker du at hente dem?";
  const struct {
    const char *hvad;
    const char *ini;
    bool spoerg;
    int svar;  // the answer to the question; 0: no question expected
    int resultat;
    std::vector<std::string> taster;
  } tabel[] = {
      {"night job a day after the last contact", "[global]\r\nnatjobtid=20260311\r\n[tider]\r\nfremmedkontakt=20260310\r\n",
       true, 0, 1, {}},
      {"no night job, last contact before today", "[tider]\r\nfremmedkontakt=20260309\r\n", true, 0, 1, {}},
      {"last contact today, night job not later", "[global]\r\nnatjobtid=20260310\r\n[tider]\r\nfremmedkontakt=20260310\r\n",
       true, 0, 0, {}},
      {"SuperTavo, nothing new: no question",
       "[global]\r\nsupertavo=ja\r\nnatjobtid=20260301\r\n[tider]\r\nfremmedkontakt=20260310\r\n", true, 0, 0, {}},
      {"SuperTavo answers Yes", "[global]\r\nsupertavo=ja\r\nnatjobtid=20260311\r\n[tider]\r\nfremmedkontakt=20260310\r\n",
       true, IDYES, 1, {"F11+Shift"}},
      {"SuperTavo answers No", "[global]\r\nsupertavo=ja\r\n[tider]\r\nfremmedkontakt=20260309\r\n", true, IDNO, 1, {}},
      {"the export dialog does not ask", "[global]\r\nsupertavo=ja\r\n[tider]\r\nfremmedkontakt=20260309\r\n", false,
       0, 1, {}},
      {"default last contact, natjobtid not a number", "[global]\r\nnatjobtid=x\r\n", true, 0, 1, {}},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.hvad);
    SkrivFil(Ini(), t.ini);
    StandardIndstillinger();
    // The row's settings file is loaded after the defaults, so keys the row leaves out keep their
    // default values.
    LaesIndstillinger(false);
    Taster().clear();
    // The scripted answer is given only to rows that expect the question. In every other row a box
    // would show up as an extra entry and fail the count.
    if (t.svar) tavo::test::AnswerNextDialog([&](const tavo::test::ShownDialog &) { return t.svar; });
    EXPECT_EQ(NyeDataCheck(t.spoerg), t.resultat);
    const auto bokse = tavo::test::MessageBoxesShown();
    ASSERT_EQ(bokse.size(), t.svar ? 1u : 0u);
    if (t.svar) {
      EXPECT_EQ(bokse[0].caption, "OBS! Nye data!");
      EXPECT_EQ(bokse[0].text, kSpoergsmaal);
      EXPECT_EQ(bokse[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    }
    EXPECT_EQ(Taster(), t.taster);
    // The keyboard is let go again.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    // Any dialog the script could not handle would be listed here.
    EXPECT_TRUE(tavo::test::DialogFailures().empty());
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript(30000);
  }
}

}  // namespace
