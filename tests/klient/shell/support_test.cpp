// The support package: the folder listing, the archive names, the packing
// of a folder, and command 40265 end to end against the web-server
// stand-in, whose stored body is taken apart and unpacked with minizip.
#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <set>

#include "DIRLISTE.h"
#include "SUPPORT.h"
#include "ZIPPAK.h"
#include "../program/opstart_support.h"
#include "smaadialoger.h"
#include "tavo/clock.h"
#include "webserver_proces.h"

namespace {

using opstarttest::Laes;
using opstarttest::Skriv;
namespace fs = std::filesystem;

// Entry name -> bytes of a zip archive, read with minizip itself.
std::map<std::string, std::string> Udpak(const fs::path &arkiv) {
  // Collects every entry of the archive into a map keyed by its stored name, so a repeated name
  // keeps only its last contents; an archive that cannot be opened gives an empty map.
  std::map<std::string, std::string> ud;
  unzFile uf = unzOpen64(arkiv.c_str());
  if (!uf) return ud;
  for (int r = unzGoToFirstFile(uf); r == UNZ_OK; r = unzGoToNextFile(uf)) {
    char navn[1024];
    unz_file_info64 info;
    unzGetCurrentFileInfo64(uf, &info, navn, sizeof navn, nullptr, 0, nullptr, 0);
    // The buffer is sized from the entry's stated uncompressed size, so one read call is meant to
    // fetch the whole entry.
    std::string indhold(info.uncompressed_size, '\0');
    unzOpenCurrentFile(uf);
    const int n = unzReadCurrentFile(uf, indhold.data(), static_cast<unsigned>(indhold.size()));
    unzCloseCurrentFile(uf);
    // Trims the buffer to the bytes actually read; a negative result from minizip leaves the
    // contents empty rather than padded with zeros.
    indhold.resize(n < 0 ? 0 : static_cast<size_t>(n));
    ud[navn] = indhold;
  }
  unzClose(uf);
  return ud;
}

// The time as a file's last write time, in UTC.
void SaetTid(const fs::path &p, int aar, int md, int dag, int time, int minut) {
  // Fields are 1-based as written in the calls (month 3 is March), so year and month are shifted
  // into std::tm's ranges: 2026, 3 becomes tm_year 126, tm_mon 2.
  std::tm t{};
  t.tm_year = aar - 1900;
  t.tm_mon = md - 1;
  t.tm_mday = dag;
  t.tm_hour = time;
  t.tm_min = minut;
  // timegm reads the fields as UTC, so the listing's expected times do not depend on the machine's
  // time zone.
  const std::time_t s = timegm(&t);
  // Sets access and modification time to the same instant.
  utimbuf u{s, s};
  // An ASSERT inside a void helper only leaves this helper; the calling test carries on.
  ASSERT_EQ(utime(p.c_str(), &u), 0);
}

class SupportMapper : public ::testing::Test {
 protected:
  void SetUp() override {
    char skabelon[] = "/tmp/support_XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so each test gets its own fresh folder, which TearDown
    // removes with everything in it.
    ASSERT_NE(mkdtemp(skabelon), nullptr);
    rod_ = skabelon;
  }
  void TearDown() override { fs::remove_all(rod_); }
  fs::path rod_;
};

TEST_F(SupportMapper, WriteDirListingGivesTheHeadingLinesAndTotals) {
  fs::create_directories(rod_ / "m/under");
  fs::create_directories(rod_ / "tom");
  Skriv(rod_ / "m/a.dat", std::string(1234, 'a'));
  Skriv(rod_ / "m/b.txt", "");
  SaetTid(rod_ / "m/a.dat", 2026, 3, 9, 7, 5);
  SaetTid(rod_ / "m/b.txt", 1999, 12, 31, 23, 59);
  SaetTid(rod_ / "m/under", 2026, 1, 2, 0, 0);
  const std::string liste = (rod_ / "liste.txt").string();
  Skriv(liste, "[version]\r\n");

  const std::string m = (rod_ / "m").string() + "/*.*";
  // The three entries counted are a.dat, b.txt and the folder under, so folders count alongside
  // files.
  EXPECT_EQ(WriteDirListing(m.c_str(), liste.c_str()), 3);
  const std::string t = (rod_ / "tom").string() + "/*.*";
  // An empty folder and a pattern that matches nothing both give 254, yet each still appends its
  // heading, as the expected tail shows.
  EXPECT_EQ(WriteDirListing(t.c_str(), liste.c_str()), 254);
  const std::string ingen = (rod_ / "m").string() + "/*.xyz";
  EXPECT_EQ(WriteDirListing(ingen.c_str(), liste.c_str()), 254);
  // A listing file in a folder that does not exist gives -1 and adds no section, which is why the
  // tail holds only the headings for t and ingen.
  EXPECT_EQ(WriteDirListing(m.c_str(), (rod_ / "findes/ikke/liste.txt").c_str()), -1);

  // The entries in whatever order the folder gives them; the rest exactly.
  const std::string tekst = Laes(liste);
  // The existing "[version]" line is kept and each call appends a blank line, the heading with the
  // pattern as given, and another blank line.
  const std::string hoved = "[version]\r\n\r\nIndhold af : " + m + "\r\n\r\n";
  ASSERT_EQ(tekst.rfind(hoved, 0), 0u) << tekst;
  const std::set<std::string> linjer = {
      "09-03-2026   07:05             1234   a.dat\r\n",
      "31-12-1999   23:59                0   b.txt\r\n",
      "02-01-2026   00:00     <DIR>          under\r\n",
  };
  // The totals line ends only the non-empty folder's section: 3 entries and 1234 bytes, since
  // b.txt is empty and the folder adds no bytes.
  const std::string slut = "             3 fil(er)        1234 bytes\r\n"
                           "\r\nIndhold af : " + t + "\r\n\r\n" +
                           "\r\nIndhold af : " + ingen + "\r\n\r\n";
  // Guarantees there is a middle part between heading and tail before it is cut out.
  ASSERT_GT(tekst.size(), hoved.size() + slut.size());
  ASSERT_EQ(tekst.substr(tekst.size() - slut.size()), slut) << tekst;
  std::string midt = tekst.substr(hoved.size(), tekst.size() - hoved.size() - slut.size());
  std::set<std::string> fundet;
  // Splits the middle on CRLF, keeping each terminator, into a set so the comparison ignores the
  // folder's order; a duplicated line would be hidden.
  for (size_t p; (p = midt.find("\r\n")) != std::string::npos; midt.erase(0, p + 2)) fundet.insert(midt.substr(0, p + 2));
  EXPECT_EQ(fundet, linjer);
}

TEST(SupportNavne, OnlyCharactersAFileNameMayHold) {
  struct {
    const char *database, *server;
    int insnr;
    const char *del;
  } tilfaelde[] = {
      {"tavo", "skole.domaene.dk", 3, "tavoskole3"},
      {"", "", 12, "12"},
      // Typed values that would lead out of the temporary folder.
      {"..\\..\\x", "op/../x", 1, ".._.._xop_1"},
      {"a:b*c?d", "\"e<f>|g", 7, "a_b_c_d_e_f__g7"},
      // Cut to their widths: 9 and 49 characters.
      {"databasenavn", "sssssssssssssssssssssssssssssssssssssssssssssssssss", 2,
       "databasensssssssssssssssssssssssssssssssssssssssssssssssss2"},
  };
  char skabelon[] = "/tmp/support_navn_XXXXXX";
  ASSERT_NE(mkdtemp(skabelon), nullptr);
  const std::string ini = std::string(skabelon) + "/tavo.ini";
  // Points the program at a private ini file, so the values written below are the ones the name
  // part is built from.
  std::snprintf(StiTab.szini, sizeof StiTab.szini, "%s", ini.c_str());
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.del);
    WritePrivateProfileStringA("kontakt", "database", t.database, ini.c_str());
    WritePrivateProfileStringA("kontakt", "server", t.server, ini.c_str());
    // insnr is stored as a uint8_t, so the table's numbers must stay below 256.
    GlobalIndstillinger.insnr = static_cast<uint8_t>(t.insnr);
    EXPECT_EQ(SupportNavnDel(), t.del);
  }
  // Resets the shared global so later tests start from the number the start-up gives.
  GlobalIndstillinger.insnr = 0;
  fs::remove_all(skabelon);
}

// ZipAddFile's failures as PakFil sees them (the archive written well is
// checked with the start menu's packing).
TEST_F(SupportMapper, ZipAddFileFailureCodes) {
  Skriv(rod_ / "f.txt", "f");
  struct {
    const char *hvad;
    std::string arkiv, fil;
    int kode;
    const char *tekst;
  } tilfaelde[] = {
      {"an archive that cannot be created", (rod_ / "ingen/a.zip").string(), (rod_ / "f.txt").string(), -3,
       "Error opening zip file"},
      {"a file that cannot be opened", (rod_ / "b.zip").string(), (rod_ / "mangler.txt").string(), -6,
       "Error in opening file for reading"},
      // Memory that cannot be read: the first read fails before the end.
      {"a short read", (rod_ / "c.zip").string(), "/proc/self/mem", -7, "Error in reading file"},
  };
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.hvad);
    const int kode = ZipAddFile(t.arkiv.c_str(), t.fil.c_str());
    EXPECT_EQ(kode, t.kode);
    EXPECT_STREQ(ZipFejlTekst(kode), t.tekst);
  }
}

// Returns TRUE only for WM_INITDIALOG, so the dialog keeps the default focus and every other
// message gets default handling.
INT_PTR CALLBACK IntetDlgProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// A folder packed by full paths: no lock file, the current folder kept, and
// a file that cannot be read stopping the folder with the box and the log.
TEST_F(SupportMapper, PakMappePacksByFullPathsAndStopsAtAFailure) {
  RegistrerOrvaneRessourcer();
  // The dialog script captures message boxes, so MessageBoxesShown can be checked after each
  // PakMappe call.
  tavo::test::StartDialogScript();
  fs::create_directories(rod_ / "d/ini");
  fs::create_directories(rod_ / "d/log");
  Skriv(rod_ / "d/ini/tavo.ini", "[global]\r\n");
  Skriv(rod_ / "d/ini/TAVO.LCK", "laas");
  Skriv(rod_ / "d/ini/skrm.ini", "x");
  fs::create_directories(rod_ / "d/ini/under");
  std::snprintf(StiTab.szdata, sizeof StiTab.szdata, "%s/d/", rod_.c_str());
  // The progress-bar dialog serves as PakMappe's owner window.
  HWND dlg = CreateDialogParamA(kOrvaneInstans, MAKEINTRESOURCEA(IDD_PAKBJAELKE), 0, IntetDlgProc, 0);
  ASSERT_NE(dlg, 0u);
  const fs::path foer = fs::current_path();
  const std::string mappe = (rod_ / "d").string() + "/";
  const std::string arkiv = (rod_ / "p.zip").string();
  // The pattern uses a backslash separator; the result shows TAVO.LCK and the subfolder under are
  // left out of the archive.
  EXPECT_EQ(PakMappe(dlg, mappe.c_str(), "ini\\*.*", arkiv.c_str()), 0);
  EXPECT_EQ(fs::current_path(), foer);
  // Entry names are the full folder path without its leading slash plus the pattern's folder:
  // mappe "/tmp/support_ab/d/" gives "tmp/support_ab/d/ini\\skrm.ini".
  const std::string sti = mappe.substr(1) + "ini\\";
  EXPECT_EQ(Udpak(rod_ / "p.zip"),
            (std::map<std::string, std::string>{{sti + "skrm.ini", "x"}, {sti + "tavo.ini", "[global]\r\n"}}));
  EXPECT_TRUE(tavo::test::MessageBoxesShown().empty());

  // A link to nothing is listed but cannot be read.
  fs::create_symlink(rod_ / "ingen", rod_ / "d/log/a.log");
  Skriv(rod_ / "d/log/b.log", "b");
  // The dangling link gives the same -6 as a file that cannot be opened for reading.
  EXPECT_EQ(PakMappe(dlg, mappe.c_str(), "log\\*.*", arkiv.c_str()), -6);
  const auto bokse = tavo::test::MessageBoxesShown();
  ASSERT_EQ(bokse.size(), 1u);
  EXPECT_EQ(bokse[0].caption, "Fejl");
  EXPECT_EQ(bokse[0].text.rfind("Fejl ved pakning af filen '" + mappe + "log\\a.log'\n\nFejlkode: ", 0), 0u)
      << bokse[0].text;
  // Still only the two ini entries: the second call adds to the existing p.zip rather than
  // recreating it, and nothing from log is stored.
  EXPECT_EQ(Udpak(rod_ / "p.zip").size(), 2u);
  // PakMappe leaves its owner dialog open after a failure.
  EXPECT_TRUE(IsWindowVisible(dlg));
  DestroyWindow(dlg);
  tavo::test::StopDialogScript();
}

// Command 40265 on a started installation of the made-up school.
class SupportKommando : public opstarttest::OpstartTest {
 protected:
  void SetUp() override {
    OpstartTest::SetUp();
    // The stand-in and its certificate first: they live in the
    // temporary folder of the whole run.
    ASSERT_TRUE(server_.Start());
    // Called before any request, so the certificate exists when its path is handed on below.
    webtest::Certifikat();
    fs::create_directories(rod_ / "temp");
    // Saved so TearDown can restore TMPDIR; an empty value is restored as unset.
    gammelTemp_ = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    // Redirects the temporary folder, so the packages land where Temp() can inspect them.
    setenv("TMPDIR", (rod_ / "temp").c_str(), 1);
    setenv("TAVO_WEB_TAVOSIDE", server_.Adresse().c_str(), 1);
    setenv("TAVO_WEB_SUPPORT", "127.0.0.1", 1);
    setenv("TAVO_WEB_SUPPORTPORT", std::to_string(server_.Port()).c_str(), 1);
    setenv("TAVO_WEB_CERTIFIKAT", webtest::Certifikat().c_str(), 1);
    // Together with the server setting, the name part becomes "tavoskole" plus the installation
    // number.
    SaetIndstilling("kontakt", "database", "tavo");
    SaetIndstilling("kontakt", "server", "skole.dk");
    // 10 March 2026, noon UTC.
    tavo::SetFakeClock(1773144000);
    ASSERT_EQ(Start(), kOpstartFortsaet);
    // opdat.lck must end up in the package, while Tavo.lck must not, in any letter case.
    Skriv(Prog() / "opdat.lck", "opdatering");
    Skriv(Prog() / "Tavo.lck", "ikke med");
  }
  void TearDown() override {
    tavo::ClearFakeClock();
    for (const char *v : {"TAVO_WEB_TAVOSIDE", "TAVO_WEB_SUPPORT", "TAVO_WEB_SUPPORTPORT", "TAVO_WEB_CERTIFIKAT"})
      unsetenv(v);
    if (gammelTemp_.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", gammelTemp_.c_str(), 1);
    server_.Stop();
    OpstartTest::TearDown();
  }
  void Svar(int status) {
    server_.Script("answer /cgi-bin/adm/tavodata.pl " + std::to_string(status) + " ok\n");
  }
  // Runs the command, the save's wait dialog (unless `gemmer` is false)
  // and the packing dialog let alone; the boxes shown.
  std::vector<std::string> Koer(bool gemmer = true) {
    // Restarts the script so earlier answers and boxes do not carry over into this run.
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript(30000);
    // Static so the captureless lambdas below can reach it.
    static std::vector<std::string> dialoger;
    dialoger.clear();
    // Registers two answers when the save's wait dialog is expected and one otherwise; each
    // records the packing dialog's caption, or "anden" for any other dialog.
    for (int i = gemmer ? 0 : 1; i < 2; ++i)
      tavo::test::AnswerNextDialog([](const tavo::test::ShownDialog &d) {
        const bool pakning = GetWindowLongPtrA(d.hwnd, DWLP_DLGPROC) == reinterpret_cast<LONG_PTR>(SendSupportDlgProc);
        dialoger.push_back(pakning && d.Control(IDC_PAKBJAELKE) ? d.caption : "anden");
        // Returning 0 leaves the dialog to run on its own.
        return 0;
      });
    SendSupportKommando(hwndHoved);
    EXPECT_TRUE(tavo::test::DialogFailures().empty());
    if (gemmer) {
      EXPECT_EQ(dialoger, (std::vector<std::string>{"anden", "Send data til support..."}));
    }
    else
      EXPECT_EQ(dialoger, (std::vector<std::string>{"Send data til support..."}));
    return Bokse();
  }
  // The number of the one upload request; 0 when there is not one.
  int Post() {
    int n = 0, antal = 0;
    for (const std::string &l : server_.Log())
      if (l.find("\tPOST /cgi-bin/adm/tavodata.pl\t") != std::string::npos) {
        // Each log line starts with the request number, which atoi reads up to the first
        // non-digit.
        n = std::atoi(l.c_str());
        ++antal;
      }
    // Zero or several uploads both give 0, so ASSERT_GT catches either.
    return antal == 1 ? n : 0;
  }
  std::set<std::string> Temp() {
    std::set<std::string> s;
    for (const auto &e : fs::directory_iterator(rod_ / "temp")) s.insert(e.path().filename().string());
    return s;
  }
  // The archive of the upload's stored body, taken out of its one part.
  std::map<std::string, std::string> Sendt(int n, std::string *filnavn) {
    const std::string krop = server_.Krop(n);
    // Body lines carry two more dashes than the boundary in the Content-Type header, since
    // multipart delimiters are "--" followed by the boundary.
    const std::string graense = "------7d47d430424----";
    const std::string hoved = graense + "\r\nContent-Disposition: form-data; name=\"filnavn\"; filename=\"";
    EXPECT_EQ(krop.rfind(hoved, 0), 0u) << krop.substr(0, 200);
    // slutNavn is the closing quote of the filename, where the part's headers continue.
    const size_t slutNavn = krop.find('"', hoved.size());
    *filnavn = krop.substr(hoved.size(), slutNavn - hoved.size());
    const std::string type = "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
    EXPECT_EQ(krop.compare(slutNavn, type.size(), type), 0);
    const std::string hale = "\r\n" + graense + "--\r\n";
    EXPECT_EQ(krop.substr(krop.size() - hale.size()), hale);
    const size_t fra = slutNavn + type.size();
    // The bytes between the part's headers and the closing delimiter are the archive itself.
    Skriv(rod_ / "sendt.zip", krop.substr(fra, krop.size() - hale.size() - fra));
    EXPECT_NE(server_.Hoved(n).find("multipart/form-data; boundary=----7d47d430424----"), std::string::npos);
    return Udpak(rod_ / "sendt.zip");
  }

  webtest::WebServer server_;
  std::string gammelTemp_;
};

TEST_F(SupportKommando, SavesPacksUploadsAndLeavesNothingBehind) {
  Svar(200);
  const fs::path foer = fs::current_path();
  EXPECT_EQ(Koer(), (std::vector<std::string>{"Information|Data'ene er nu sendt til TAVO-support!"}));
  // The command leaves the current folder as it found it, though packing works by folders.
  EXPECT_EQ(fs::current_path(), foer);
  const int n = Post();
  ASSERT_GT(n, 0);
  std::string filnavn;
  const auto arkiv = Sendt(n, &filnavn);
  // The final name: database, server before its first dot, installation
  // number, local time.
  EXPECT_NE(filnavn.find("tavoskole" + std::to_string(GlobalIndstillinger.insnr) + "-2026.03.10-"),
            std::string::npos)
      << filnavn;
  std::set<std::string> navne;
  std::string listning;
  for (const auto &[navn, indhold] : arkiv) {
    std::string n = navn;
    for (char &c : n)
      if (c == '\\') c = '/';
    std::string lille = n;
    for (char &c : lille) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(lille.find("tavo.lck"), std::string::npos) << navn;
    EXPECT_NE(n[0], '/');
    // Keeps the last two path components: "tmp/x/d/ini/tavo.ini" gives "ini/tavo.ini".
    const size_t p = n.rfind('/', n.rfind('/') - 1);
    navne.insert(n.substr(p + 1));
    if (n.size() >= 14 && n.substr(n.size() - 14) == "log/dirlst.txt") listning = indhold;
  }
  for (const char *skal : {"prog/opdat.lck", "ini/tavo.ini", "data/akti.DAT", "log/dirlst.txt"})
    EXPECT_TRUE(navne.count(skal)) << skal;
  for (const auto &e : fs::directory_iterator(Data() / "data"))
    EXPECT_TRUE(navne.count("data/" + e.path().filename().string())) << e.path();
  // The listing file starts with a version section written before the folders are listed.
  EXPECT_EQ(listning.rfind("[version]\r\nFileVersion=", 0), 0u) << listning.substr(0, 200);
  // The program folder is listed with "*.*"; the others are listed under the data folder.
  for (const char *m : {"*.*", "data\\*.*", "ini\\*.*", "log\\*.*"})
    EXPECT_NE(listning.find(std::string("Indhold af : ") + (std::string(m) == "*.*" ? StiTab.szprog : StiTab.szdata) + m),
              std::string::npos)
        << m;
  // After a successful upload neither the package nor the listing file remains.
  EXPECT_TRUE(Temp().empty());
  EXPECT_FALSE(fs::exists(Data() / "log/dirlst.txt"));
}

TEST_F(SupportKommando, AFailedUploadIsToldAndKeepsTheArchive) {
  const std::string del = "tavoskole" + std::to_string(GlobalIndstillinger.insnr);
  // Refused, then absent: told each time, the archive of the minute kept
  // (the second replacing the first); an older package of another
  // installation number is not touched.
  Skriv(rod_ / "temp" / (del + "2-2026.01.01-10.00.zip"), "anden");
  Svar(500);
  std::vector<std::string> b = Koer();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].rfind("Fejl|Data'ene kunne ikke sendes til TAVO-support!\nPakken er gemt som:\n", 0), 0u) << b[0];
  auto temp = Temp();
  // The old package plus this minute's one; find_if below relies on the latter being there.
  ASSERT_EQ(temp.size(), 2u);
  const std::string arkiv = *std::find_if(temp.begin(), temp.end(), [&](const std::string &f) {
    return f.rfind(del + "-2026.03.10-", 0) == 0;
  });
  EXPECT_NE(b[0].find(arkiv), std::string::npos);
  // Overwritten so the next run can be seen to replace it.
  Skriv(rod_ / "temp" / arkiv, "forrige");
  server_.Stop();
  b = Koer();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].rfind("Fejl|Data'ene kunne ikke sendes", 0), 0u) << b[0];
  // The frozen clock gives the same minute, so the second failure writes the same name.
  EXPECT_EQ(Temp(), temp);
  EXPECT_NE(Laes(rod_ / "temp" / arkiv), "forrige");
  EXPECT_FALSE(Udpak(rod_ / "temp" / arkiv).empty());
  ASSERT_TRUE(server_.Start());
  setenv("TAVO_WEB_TAVOSIDE", server_.Adresse().c_str(), 1);
  setenv("TAVO_WEB_SUPPORTPORT", std::to_string(server_.Port()).c_str(), 1);
  Svar(200);
  EXPECT_EQ(Koer(), (std::vector<std::string>{"Information|Data'ene er nu sendt til TAVO-support!"}));
  // A successful upload removes this minute's kept package and leaves the other one.
  EXPECT_EQ(Temp(), (std::set<std::string>{del + "2-2026.01.01-10.00.zip"}));
}

// A read-only run sends without saving first.
TEST_F(SupportKommando, AReadOnlyRunDoesNotSave) {
  Svar(200);
  // With the read-only flag set no save happens, so Koer expects only the packing dialog.
  StiTab.laastOenske = 1;
  EXPECT_EQ(Koer(false), (std::vector<std::string>{"Information|Data'ene er nu sendt til TAVO-support!"}));
  StiTab.laastOenske = 0;
  EXPECT_GT(Post(), 0);
}

// A file that cannot be read stops its folder's packing with the box and
// the log line; the rest is packed and sent.
TEST_F(SupportKommando, AnUnreadableFileStopsItsFolderOnly) {
  Svar(200);
  // A dangling link is listed in the data folder but cannot be read.
  fs::create_symlink(rod_ / "ingen", Data() / "data" / "zz.dat");
  const std::vector<std::string> b = Koer();
  // The error box comes first, then the success box, since the other folders are still sent.
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].rfind("Fejl|Fejl ved pakning af filen '", 0), 0u) << b[0];
  EXPECT_NE(b[0].find("zz.dat'\n\nFejlkode: "), std::string::npos) << b[0];
  EXPECT_EQ(b[1], "Information|Data'ene er nu sendt til TAVO-support!");
  EXPECT_NE(Laes(Log()).find("** Fejl ved pakning af filen: "), std::string::npos);
  std::string filnavn;
  std::set<std::string> slut;
  for (const auto &[navn, indhold] : Sendt(Post(), &filnavn)) slut.insert(navn.substr(navn.find_last_of("\\/") + 1));
  EXPECT_TRUE(slut.count("tavo.ini"));
  EXPECT_TRUE(slut.count("dirlst.txt"));
  EXPECT_FALSE(slut.count("zz.dat"));
}

}  // namespace
