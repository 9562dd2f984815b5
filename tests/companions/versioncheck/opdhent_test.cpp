// The update download against the web-server stand-in: the list fetched,
// the files put in place only when all came, and the program folder left as
// it was by every failure.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "INDSTIL.h"
#include "OPDAT.h"
#include "OPDHENT.h"
#include "STITAB.h"
#include "ZINTEL.h"
#include "pathmap.h"
#include "tavo/test_dialog.h"
#include "tavo/test_file.h"
#include "optager_proces.h"
#include "webserver_proces.h"
#include "win/controls.h"
#include "zintelressourcer.h"

namespace {

namespace fs = std::filesystem;

const std::string kPc = "/tavoskema/opd/pc";

std::string WinForm(const fs::path &p) {
  std::string s = p.string();
  for (char &c : s)
    if (c == '/') c = '\\';
  return s;
}

std::string Laes(const fs::path &p) {
  std::ifstream ind(p, std::ios::binary);
  std::stringstream s;
  s << ind.rdbuf();
  return s.str();
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> Indhold(const fs::path &mappe) {
  std::map<std::string, std::string> m;
  for (const auto &e : fs::directory_iterator(mappe)) m[e.path().filename().string()] = Laes(e.path());
  return m;
}

INT_PTR CALLBACK IntetDlgProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// The process's open file descriptors: a file or connection left open by a
// download shows here.
size_t AabneFiler() {
  size_t n = 0;
  for ([[maybe_unused]] const auto &e : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// What the dialog's controls were told while the files came: the texts of
// the line above the bar, and the bar's position after each step.
std::vector<std::string> gForloeb;
WNDPROC gTekstProc, gBjaelkeProc;
LRESULT CALLBACK TekstSpion(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_SETTEXT) gForloeb.push_back(reinterpret_cast<const char *>(lp));
  return CallWindowProcA(gTekstProc, w, msg, wp, lp);
}
LRESULT CALLBACK BjaelkeSpion(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  const LRESULT r = CallWindowProcA(gBjaelkeProc, w, msg, wp, lp);
  if (msg == PBM_STEPIT) gForloeb.push_back(std::to_string(SendMessageA(w, PBM_GETPOS, 0, 0)));
  return r;
}

TEST(OpdHentNavne, OnlyPlainNamesAreFetched) {
  struct {
    std::string navn;
    bool rent;
  } tilfaelde[] = {
      {"", false},       {".", false},      {"..", false},      {"a/b", false},    {"a\\b", false},
      {"C:x", false},    {"a\x1f", false}, {"\x01", false},   {"a b", true},     {"...", true},
      {".a", true},      {"a..b", true},    {"nyver.txt", true}, {"\xE6\xF8\xE5.dll", true},
  };
  for (const auto &t : tilfaelde) EXPECT_EQ(ZintelRentNavn(t.navn), t.rent) << "\"" << t.navn << "\"";
}

TEST(OpdHentNavne, TheListIsTakenWholeOrRefused) {
  std::string fuld, overfuld;
  for (int i = 0; i < 255; ++i) fuld += "f" + std::to_string(i) + ".dll\n";
  overfuld = fuld + "sidste.dll\n";
  struct {
    const char *hvad;
    std::string krop;
    ZintelListe udfald;
    size_t antal;
    const char *fejlNavn;
  } tilfaelde[] = {
      {"a name that begins another", "ab\nabc\nABC\nAb\n", ZintelListe::God, 2, ""},
      {"255 names, as many as it holds", fuld, ZintelListe::God, 255, ""},
      {"256 names", overfuld, ZintelListe::ForMange, 0, ""},
      {"a bad name after good ones", "a.exe\nb/c\nd.dll", ZintelListe::UgyldigtNavn, 0, "b/c"},
      {"nothing", "\r\n\r\n", ZintelListe::God, 0, ""},
  };
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.hvad);
    // Left over from an earlier list: none of it may remain.
    std::vector<std::string> navne{"gammel.exe"};
    std::string fejlNavn = "gammel";
    EXPECT_EQ(ZintelFilListe(t.krop, &navne, &fejlNavn), t.udfald);
    EXPECT_EQ(navne.size(), t.antal);
    EXPECT_EQ(fejlNavn, t.fejlNavn);
    if (t.antal == 2) {
      EXPECT_EQ(navne, (std::vector<std::string>{"ab", "abc"}));
    }
  }
}

// Run in a process of its own (as the test runner runs each test), where
// nothing else has made the download's dialog known.
TEST(OpdHentDialog, TheDownloadShowsItsOwnDialog) {
  tavo::test::StartDialogScript();
  std::string vist;
  tavo::test::AnswerNextDialog([&vist](const tavo::test::ShownDialog &d) {
    vist = d.caption;
    return 0;
  });
  // Without a connection nothing is fetched, and the dialog still stays
  // up for the pause before it ends.
  ZintelPauseMs = 300;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ZintelHentFiler(nullptr, 10400), 0);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
  ZintelPauseMs = 0;
  EXPECT_EQ(vist, "Henter filer");
  tavo::test::StopDialogScript();
}

class OpdHent : public ::testing::Test {
 protected:
  void SetUp() override {
    char skabelon[] = "/tmp/opdhent_XXXXXX";
    ASSERT_NE(mkdtemp(skabelon), nullptr);
    rod_ = skabelon;
    prog_ = rod_ / "prog";
    fs::create_directories(prog_);
    fs::create_directories(rod_ / "data/ini");
    fs::create_directories(rod_ / "data/LOG");
    fs::create_directories(rod_ / "server/10400");
    ASSERT_TRUE(server_.Start());
    std::strcpy(ZintelProgMappe, (WinForm(prog_) + "\\").c_str());
    const std::string data = WinForm(rod_ / "data") + "\\";
    std::strcpy(ZintelDataMappe, data.c_str());
    std::snprintf(ZintelIni, sizeof ZintelIni, "%sini\\tavo.ini", data.c_str());
    std::strcpy(StiTab.szdata, data.c_str());
    std::snprintf(ZintelAdresse, sizeof ZintelAdresse, "%s", server_.Adresse().c_str());
    tavo::SaetInternetCertifikater(webtest::Certifikat().c_str());
    // Short for the silent stand-in, long enough for a TLS handshake on a
    // loaded machine.
    tavo::SaetInternetTimeout(4000);
    ZintelPauseMs = 0;
    ZintelHentVersion = ZintelHentFiler;
    // An older installation: a file the new version replaces and one it
    // does not know.
    std::ofstream(prog_ / "a.exe", std::ios::binary) << "gammel a";
    std::ofstream(prog_ / "nyver.txt", std::ios::binary) << "gammel nyver";
    std::ofstream(prog_ / "tavo.ini", std::ios::binary) << "[x]";
    Version("a.exe", std::string("MZ\x00\x01ny a", 8));
    Version("b.dll", std::string(40000, 'b'));
    Version("nyver.txt", "Version 1.4:\r\nRettelser.");
    tavo::test::StartDialogScript();
    RegistrerZintelRessourcer();
    internet_ = InternetOpenA("TAVO check ny version", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr,
                              INTERNET_FLAG_NO_CACHE_WRITE);
    ASSERT_NE(internet_, nullptr);
    dlg_ = CreateDialogParamA(0, MAKEINTRESOURCEA(IDD_HENTFILER), 0, IntetDlgProc, 0);
    ASSERT_NE(dlg_, 0u);
  }
  void TearDown() override {
    DestroyWindow(dlg_);
    InternetCloseHandle(internet_);
    tavo::test::StopDialogScript();
    tavo::SaetInternetCertifikater(nullptr);
    tavo::SaetInternetTimeout(0);
    ZintelHentVersion = ZintelHentFiler;
    server_.Stop();
    std::error_code ec;
    fs::remove_all(rod_, ec);
  }

  void Version(const std::string &navn, const std::string &bytes) {
    std::ofstream(rod_ / "server/10400" / navn, std::ios::binary) << bytes;
  }
  // The rules first, then the version's folder.
  void Script(const std::string &regler) {
    server_.Script(regler + "serve " + kPc + " " + (rod_ / "server").string() + "\n");
  }
  static std::string Svar(const std::string &sti, int status, const std::string &krop) {
    return "answer " + kPc + sti + " " + std::to_string(status) + " " + webtest::Flugt(krop) + "\n";
  }
  // The files requested below the version, in order, from the request
  // numbered `fra` on.
  std::vector<std::string> Hentet(size_t fra = 0) {
    std::vector<std::string> ud;
    const std::string foran = "GET " + kPc + "/10400/";
    const auto log = server_.Log();
    for (size_t i = fra; i < log.size(); ++i) {
      const std::string &l = log[i];
      const size_t p = l.find(foran);
      if (p == std::string::npos) continue;
      std::string navn = l.substr(p + foran.size());
      navn.resize(navn.find('\t'));
      if (navn != "filelist.txt") ud.push_back(navn);
    }
    return ud;
  }
  std::pair<int, int> Bjaelke() {
    HWND b = GetDlgItem(dlg_, IDC_HENT_BJAELKE);
    return {static_cast<int>(SendMessageA(b, PBM_GETPOS, 0, 0)), static_cast<int>(SendMessageA(b, PBM_GETRANGE, FALSE, 0))};
  }
  std::string StdErr() { return Laes(rod_ / "data/LOG/STDERR.LOG"); }
  std::string Ini(const char *s, const char *k) {
    char buf[256];
    GetPrivateProfileStringA(s, k, "", buf, sizeof buf, ZintelIni);
    return buf;
  }

  fs::path rod_, prog_;
  webtest::WebServer server_;
  HINTERNET internet_ = nullptr;
  HWND dlg_ = 0;
};

TEST_F(OpdHent, FetchesTheListFromTheLastNameAndInstallsIt) {
  // Blanks around a name, CR LF line ends, a name listed again and a blank
  // last line.
  Script(Svar("/10400/filelist.txt", 200, "a.exe\r\n  b.d ll \r\nnyver.txt\r\nA.EXE\r\n\r\n"));
  Version("b.dll", std::string(40000, 'b'));
  EXPECT_EQ(HTTPHentOpdFiler(dlg_, internet_, 10400), 1);
  EXPECT_EQ(Hentet(), (std::vector<std::string>{"nyver.txt", "b.dll", "a.exe"}));
  const auto nu = Indhold(prog_);
  EXPECT_EQ(nu, (std::map<std::string, std::string>{{"a.exe", std::string("MZ\x00\x01ny a", 8)},
                                                    {"b.dll", std::string(40000, 'b')},
                                                    {"nyver.txt", "Version 1.4:\r\nRettelser."},
                                                    {"tavo.ini", "[x]"}}));
  struct stat st;
  ASSERT_EQ(stat((prog_ / "a.exe").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  ASSERT_EQ(stat((prog_ / "b.dll").c_str(), &st), 0);
  EXPECT_FALSE(st.st_mode & S_IXUSR);
  EXPECT_EQ(Bjaelke(), std::make_pair(4, 4));
  char tekst[100];
  GetWindowTextA(GetDlgItem(dlg_, IDC_HENT_TEKST), tekst, sizeof tekst);
  EXPECT_STREQ(tekst, "Færdig");
  const auto bokse = tavo::test::MessageBoxesShown();
  ASSERT_EQ(bokse.size(), 1u);
  EXPECT_EQ(bokse[0].caption, "Ny version info");
  EXPECT_EQ(bokse[0].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
  EXPECT_EQ(bokse[0].text, "Version 1.4:\r\nRettelser.\n\nAlle filer er nu hentet. Installation påbegyndes...");
}

TEST_F(OpdHent, EveryFailureLeavesTheProgramFolderAsItWas) {
  const std::string tre = Svar("/10400/filelist.txt", 200, "a.exe\nb.dll\nnyver.txt\n");
  std::string mange;
  for (int i = 0; i < 256; ++i) mange += "f" + std::to_string(i) + ".dll\n";
  struct {
    const char *hvad;
    std::string script;
    std::vector<std::string> hentet;  // the files requested
    const char *boks, *boksTekst;     // caption and a part of the text; "" none
    const char *log;                  // a part of what the error log gained
  } tilfaelde[] = {
      {"the second file missing", tre + Svar("/10400/b.dll", 404, "nej"), {"nyver.txt", "b.dll"}, "Hent fil fejl",
       "Fejl ved hentning af filen: https://", "HTTPHentOpdFiler: Fejlkode 404 ved åbning af https://"},
      {"a file cut off before its announced length", tre + "cut " + kPc + "/10400/b.dll 5000\n",
       {"nyver.txt", "b.dll"}, "Hent fil fejl", "/10400/b.dll\n\nKontakt TAVO-support!",
       "HTTPHentOpdFiler: Afbrudt hentning af https://"},
      {"an empty file", tre + Svar("/10400/b.dll", 200, ""), {"nyver.txt", "b.dll"}, "Hent fil fejl", "/b.dll", ""},
      {"a name above the folder", Svar("/10400/filelist.txt", 200, "a.exe\n../x.exe\nnyver.txt"), {},
       "Hent fil fejl", "/10400/../x.exe", "HTTPHentOpdFiler: Ugyldigt filnavn i fillisten: ../x.exe\r\n"},
      {"a name in a folder", Svar("/10400/filelist.txt", 200, "a.exe\nnyver.txt\nsub/x.exe"), {}, "Hent fil fejl",
       "sub/x.exe", "Ugyldigt filnavn i fillisten: sub/x.exe\r\n"},
      {"a name with a drive", Svar("/10400/filelist.txt", 200, "C:\\x.exe\na.exe"), {}, "Hent fil fejl", "C:\\x.exe",
       "Ugyldigt filnavn i fillisten: C:\\x.exe\r\n"},
      {"more names than the list holds", Svar("/10400/filelist.txt", 200, mange), {}, "Hent fil fejl",
       "/10400/filelist.txt", "/10400/filelist.txt har over 255 navne\r\n"},
      {"the list failing", Svar("/10400/filelist.txt", 500, "x"), {}, "Ny version fejl",
       "Fejlkode 500 ved åbning af filen: ", ""},
  };
  const auto foer = Indhold(prog_);
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.hvad);
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript();
    const size_t fra = server_.Log().size();
    const size_t logFra = StdErr().size();
    Script(t.script);
    EXPECT_EQ(HTTPHentOpdFiler(dlg_, internet_, 10400), 0);
    EXPECT_EQ(Hentet(fra), t.hentet);
    const std::string log = StdErr().substr(logFra);
    EXPECT_NE(log.find(t.log), std::string::npos) << log;
    EXPECT_EQ(Indhold(prog_), foer);
    const auto bokse = tavo::test::MessageBoxesShown();
    ASSERT_EQ(bokse.size(), 1u);
    EXPECT_EQ(bokse[0].caption, t.boks);
    EXPECT_NE(bokse[0].text.find(t.boksTekst), std::string::npos) << bokse[0].text;
    if (std::string(t.boks) == "Hent fil fejl") {
      const auto b = Bjaelke();
      EXPECT_EQ(b.first, b.second);
    }
  }
}

// The program folder's own failures: a write of a fetched file (a full
// disk, also one found only when the file is closed), and each move into
// place, whose moves made before are taken back.
TEST_F(OpdHent, AFailingWriteOrMoveLeavesTheFolderAsItWas) {
  Script(Svar("/10400/filelist.txt", 200, "a.exe\nb.dll\nnyver.txt\n"));
  const auto foer = Indhold(prog_);
  const std::string prog = ZintelProgMappe;
  struct {
    const char *hvad;
    unsigned kinds;
    uint64_t nth;
    const char *fil;  // the file the box names
    std::string log;
  } tilfaelde[] = {
      // nyver.txt comes first, and is written out when it is closed.
      {"the first file's write at its close", tavo::test::kFileWrite, 1, "nyver.txt",
       "HTTPHentOpdFiler: Fejlkode ved skrivning af lokalfil " + prog + "nyver.txt.~opd\r\n"},
      {"the second file's write", tavo::test::kFileWrite, 2, "b.dll",
       "HTTPHentOpdFiler: Fejlkode ved skrivning af lokalfil " + prog + "b.dll.~opd\r\n"},
      // In the list's order: a.exe aside and in place, b.dll in place (it
      // is new), nyver.txt aside and in place.
      {"the move of the first old file aside", tavo::test::kFileRename, 1, "a.exe",
       "HTTPHentOpdFiler: Fejlkode ved åbning af lokalfil " + prog + "a.exe\r\n"},
      {"the move of the first file", tavo::test::kFileRename, 2, "a.exe", "lokalfil " + prog + "a.exe\r\n"},
      {"the move of the second file", tavo::test::kFileRename, 3, "b.dll", "lokalfil " + prog + "b.dll\r\n"},
      {"the move of the last old file aside", tavo::test::kFileRename, 4, "nyver.txt",
       "lokalfil " + prog + "nyver.txt\r\n"},
      {"the move of the last file", tavo::test::kFileRename, 5, "nyver.txt", "lokalfil " + prog + "nyver.txt\r\n"},
  };
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.hvad);
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript();
    const size_t logFra = StdErr().size();
    tavo::test::FileFault fejl;
    fejl.kinds = t.kinds;
    fejl.under = prog_.string();
    fejl.nth = t.nth;
    fejl.error = ERROR_DISK_FULL;
    tavo::test::SetFileFault(fejl);
    EXPECT_EQ(HTTPHentOpdFiler(dlg_, internet_, 10400), 0);
    EXPECT_TRUE(tavo::test::FileFaultHappened());
    tavo::test::ClearFileFault();
    EXPECT_EQ(Indhold(prog_), foer);
    const auto bokse = tavo::test::MessageBoxesShown();
    ASSERT_EQ(bokse.size(), 1u);
    EXPECT_EQ(bokse[0].caption, "Hent fil fejl");
    EXPECT_NE(bokse[0].text.find(std::string("/10400/") + t.fil + "\n"), std::string::npos) << bokse[0].text;
    const std::string log = StdErr().substr(logFra);
    EXPECT_NE(log.find(t.log), std::string::npos) << log;
    EXPECT_EQ(log.find("Afbrudt"), std::string::npos) << log;
  }
}

// A full disk found only when a fetched file is closed (its bytes wait in
// the stream's buffer until then) stops the download like any failed write.
TEST_F(OpdHent, AFullDiskFoundAtTheCloseLeavesTheFolderAsItWas) {
  Script(Svar("/10400/filelist.txt", 200, "a.exe\nb.dll\nnyver.txt\n"));
  const auto foer = Indhold(prog_);
  const size_t logFra = StdErr().size();
  tavo::SetDrive('Q', prog_.string(), DRIVE_FIXED);
  ASSERT_TRUE(tavo::SetDriveQuota('Q', 10));
  EXPECT_EQ(HTTPHentOpdFiler(dlg_, internet_, 10400), 0);
  tavo::ResetDrives();
  EXPECT_EQ(Hentet(), std::vector<std::string>{"nyver.txt"});
  EXPECT_EQ(Indhold(prog_), foer);
  const auto bokse = tavo::test::MessageBoxesShown();
  ASSERT_EQ(bokse.size(), 1u);
  EXPECT_NE(bokse[0].text.find("/10400/nyver.txt\n"), std::string::npos) << bokse[0].text;
  const std::string log = StdErr().substr(logFra);
  EXPECT_NE(log.find("Fejlkode ved skrivning af lokalfil " + std::string(ZintelProgMappe) + "nyver.txt.~opd\r\n"),
            std::string::npos)
      << log;
}

// One file fetched alone: its bytes, or 0 with nothing left behind and the
// cause in the error log, and no file or connection left open.
TEST_F(OpdHent, OneFileIsFetchedWholeOrNotAtAll) {
  Script("cut " + kPc + "/10400/kort.dll 5000\n" + Svar("/10400/tom.dll", 200, ""));
  Version("kort.dll", std::string(20000, 'k'));
  const std::string lokal = WinForm(prog_ / "hentet.~opd");
  const std::string url = ZintelUrl(10400, "/b.dll");
  struct {
    const char *hvad;
    std::string url, lokal;
    DWORD bytes;
    std::string log;
  } tilfaelde[] = {
      {"the whole file", url, lokal, 40000, ""},
      {"no connection", "https://127.0.0.1:1/b.dll", lokal, 0,
       "HTTPHentOpdFiler: Kunne ikke åbne netforbindelse til https://127.0.0.1:1/b.dll!\r\n"},
      {"a file the server does not have", ZintelUrl(10400, "/c.dll"), lokal, 0,
       "HTTPHentOpdFiler: Fejlkode 404 ved åbning af " + ZintelUrl(10400, "/c.dll") + "\r\n"},
      {"a local file that cannot be made", url, WinForm(prog_ / "ingen/hentet.~opd"), 0,
       "HTTPHentOpdFiler: Fejlkode ved åbning af lokalfil " + WinForm(prog_ / "ingen/hentet.~opd") + "\r\n"},
      {"a file cut off", ZintelUrl(10400, "/kort.dll"), lokal, 0,
       "HTTPHentOpdFiler: Afbrudt hentning af " + ZintelUrl(10400, "/kort.dll") + "!\r\n"},
      {"an empty file", ZintelUrl(10400, "/tom.dll"), lokal, 0, ""},
  };
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.hvad);
    const size_t logFra = StdErr().size();
    const size_t aabne = AabneFiler();
    EXPECT_EQ(HTTPHentFil(internet_, t.url.c_str(), t.lokal.c_str()), t.bytes);
    EXPECT_EQ(AabneFiler(), aabne);
    const std::string log = StdErr().substr(logFra);
    if (t.log.empty())
      EXPECT_EQ(log, "");
    else
      EXPECT_NE(log.find(t.log), std::string::npos) << log;
    EXPECT_EQ(fs::exists(prog_ / "hentet.~opd"), t.bytes != 0);
    if (t.bytes) {
      EXPECT_EQ(Laes(prog_ / "hentet.~opd"), std::string(40000, 'b'));
    }
    fs::remove(prog_ / "hentet.~opd");
  }
}

// The list itself out of reach: nothing is fetched and nothing changes.
TEST_F(OpdHent, AListOutOfReachIsNoNewVersion) {
  Version("filelist.txt", std::string((4u << 20) + 1, 'x'));
  Script("");
  const auto foer = Indhold(prog_);
  struct {
    const char *hvad;
    std::string adresse;
    const char *log;
  } tilfaelde[] = {
      {"no connection", "https://127.0.0.1:1", ""},
      {"a list larger than 4 MB", ZintelAdresse, "HTTPHentOpdFiler: Fejlkode ved allokering af hukommelse til filen "},
  };
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.hvad);
    std::snprintf(ZintelAdresse, sizeof ZintelAdresse, "%s", t.adresse.c_str());
    const size_t logFra = StdErr().size();
    const size_t fra = server_.Log().size();
    EXPECT_EQ(HTTPHentOpdFiler(dlg_, internet_, 10400), 0);
    EXPECT_EQ(Hentet(fra), std::vector<std::string>{});
    EXPECT_EQ(Indhold(prog_), foer);
    EXPECT_TRUE(tavo::test::MessageBoxesShown().empty());
    const std::string log = StdErr().substr(logFra);
    EXPECT_NE(log.find(t.log), std::string::npos) << log;
  }
}

// What the user sees while the files come: each name above the bar as it
// is fetched, the bar a step further for each, "Færdig" and a full bar at
// the end, the pause, and the dialog hidden before the information box. A
// second download in the same dialog starts its bar from the beginning.
TEST_F(OpdHent, TheDialogFollowsTheDownload) {
  Script(Svar("/10400/filelist.txt", 200, "a.exe\nb.dll\nnyver.txt\n"));
  gTekstProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(GetDlgItem(dlg_, IDC_HENT_TEKST), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TekstSpion)));
  gBjaelkeProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(GetDlgItem(dlg_, IDC_HENT_BJAELKE), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BjaelkeSpion)));
  ZintelPauseMs = 300;
  for (int gang = 0; gang < 2; ++gang) {
    SCOPED_TRACE(gang);
    gForloeb.clear();
    ShowWindow(dlg_, SW_SHOW);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(HTTPHentOpdFiler(dlg_, internet_, 10400), 1);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(gForloeb, (std::vector<std::string>{"Henter ny version (nyver.txt)", "1", "Henter ny version (b.dll)",
                                                  "2", "Henter ny version (a.exe)", "3", "Færdig"}));
    EXPECT_EQ(Bjaelke(), std::make_pair(4, 4));
    EXPECT_FALSE(IsWindowVisible(dlg_));
  }
  ZintelPauseMs = 0;
}

// The information text as the box shows it: up to the file's first NUL, and
// an empty file gives the closing line alone. Only names ending in ".exe"
// are made programs.
TEST_F(OpdHent, TheInformationTextAndThePrograms) {
  struct {
    const char *hvad;
    std::string nyver;
    const char *tekst;
  } tilfaelde[] = {
      {"a NUL in the text", std::string("Version 1.4\0skjult", 19), "Version 1.4\n\nAlle filer er nu hentet."},
      {"an empty text", "", "\n\nAlle filer er nu hentet. Installation påbegyndes..."},
  };
  Version(".exe", "MZ punktum");
  Version("x", "x");
  Version("c.EXE", "MZ c");
  Script(Svar("/10400/filelist.txt", 200, "x\n.exe\nc.EXE\n"));
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.hvad);
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript();
    std::ofstream(prog_ / "nyver.txt", std::ios::binary) << t.nyver;
    const size_t aabne = AabneFiler();
    EXPECT_EQ(HTTPHentOpdFiler(dlg_, internet_, 10400), 1);
    EXPECT_EQ(AabneFiler(), aabne);
    const auto bokse = tavo::test::MessageBoxesShown();
    ASSERT_EQ(bokse.size(), 1u);
    EXPECT_EQ(bokse[0].text.rfind(t.tekst, 0), 0u) << bokse[0].text;
    struct {
      const char *navn;
      bool program;
    } filer[] = {{"x", false}, {".exe", false}, {"c.EXE", true}};
    for (const auto &f : filer) {
      struct stat st;
      ASSERT_EQ(stat((prog_ / f.navn).c_str(), &st), 0) << f.navn;
      EXPECT_EQ((st.st_mode & S_IXUSR) != 0, f.program) << f.navn;
    }
  }
}

// The accepted version through the dialog: the keys, the exit code, and a
// list without nyver.txt counting as failed although its files arrived.
TEST_F(OpdHent, TheDialogAfterTheAcceptedVersion) {
  const std::string check = Svar("/version.txt", 200, "10400") + Svar("/10400/opdskoler.txt", 200, "*") +
                            Svar("/10400/ver-besked.txt", 200, "Besked");
  fs::remove(prog_ / "nyver.txt");
  struct {
    const char *hvad, *liste;
    int exitkode;
    const char *koropd;
  } tilfaelde[] = {
      {"without nyver.txt", "b.dll", 0, ""},
      {"every file", "a.exe\nb.dll\nnyver.txt", 1, "1"},
  };
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.hvad);
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript();
    Script(check + Svar("/10400/filelist.txt", 200, t.liste));
    ZintelVersion = 10300;
    WritePrivateProfileStringA("flag", "koropd", nullptr, ZintelIni);
    std::vector<std::string> vist;
    tavo::test::AnswerNextDialog([](const tavo::test::ShownDialog &) { return IDYES; });
    tavo::test::AnswerNextDialog([&vist](const tavo::test::ShownDialog &d) {
      vist.push_back(d.caption);
      if (const auto *c = d.Control(IDC_HENT_TEKST)) vist.push_back(c->text);
      return 0;
    });
    EXPECT_EQ(WebTavoVersionCheck(), t.exitkode);
    EXPECT_EQ(vist, (std::vector<std::string>{"Henter filer", "Henter filer! Vent venligst...."}));
    EXPECT_EQ(Ini("flag", "koropd"), t.koropd);
    EXPECT_EQ(Ini("flag", "zintel"), "0");
    EXPECT_EQ(Laes(prog_ / "b.dll"), std::string(40000, 'b'));
    const auto bokse = tavo::test::MessageBoxesShown();
    ASSERT_EQ(bokse.size(), t.exitkode == 1 ? 2u : 1u);
    if (t.exitkode == 1) {
      EXPECT_EQ(bokse[1].caption, "Ny version info");
    }
    EXPECT_TRUE(tavo::test::DialogFailures().empty());
  }
}

// The main program's update check after the download finds the package
// that came and starts it.
TEST_F(OpdHent, TheMainProgramStartsTheDownloadedPackage) {
  const std::string log = (rod_ / "optager.log").string();
  setenv("TAVO_OPTAGER_LOG", log.c_str(), 1);
  Version("opd10400.exe", Laes(optagertest::Program()));
  Script(Svar("/10400/filelist.txt", 200, "opd10400.exe\nnyver.txt"));
  EXPECT_EQ(HTTPHentOpdFiler(dlg_, internet_, 10400), 1);
  WritePrivateProfileStringA("flag", "koropd", "1", ZintelIni);

  std::strcpy(StiTab.szprog, ZintelProgMappe);
  StiTab.laastOenske = 0;
  InitStiTab();
  StandardIndstillinger();
  version = 10300;
  EXPECT_EQ(CheckOpdatering(), OPDAT_PAKKE_STARTET);
  std::vector<optagertest::Koersel> k;
  for (int i = 0; i < 1000 && k.empty(); ++i) {
    k = optagertest::LaesLog(log);
    if (k.empty()) usleep(10000);
  }
  unsetenv("TAVO_OPTAGER_LOG");
  ASSERT_EQ(k.size(), 1u);
  EXPECT_EQ(k[0].navn, "opd10400.exe");
  std::string prog = ZintelProgMappe, data = ZintelDataMappe;
  prog.pop_back();
  data.pop_back();
  EXPECT_EQ(k[0].argumenter, "-p" + prog + " -d" + data);
  StandardIndstillinger();
}

}  // namespace
