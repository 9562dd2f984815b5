// The installation settings sheet's page checks on typed texts: the message
// and the field each wrong value gets, and the counts behind the warnings.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../exchange/skole_fixture.h"
#include "HENTGEM.h"
#include "INDSTIL.h"
#include "INSTARK.h"
#include "tavo/test_dialog.h"
#include "win/prsht.h"
#include "PROGVINDUER.h"
#include "STATUSBAR.h"
#include "WCSERVER.h"
#include "windows.h"

namespace {

using namespace skoletest;

// Turns a missing text into an empty string so that failure messages can stream it; an ArkSvar
// without a message carries a null Tekst, which the tests below check with !s.Tekst.
std::string Tekst(const ArkSvar &s) { return s.Tekst ? s.Tekst : ""; }

// True only when the answer has a text whose first strlen(start) characters equal start, so the
// tables can give just the opening of a long message; a null Tekst is always false.
bool Begynder(const ArkSvar &s, const char *start) {
  return s.Tekst && std::strncmp(s.Tekst, start, std::strlen(start)) == 0;
}

// Spaces inside or around the digits are dropped ("1 2" gives 12, " 7 " gives 7). 0 and 99 are the
// accepted ends. A value past 99, a minus sign, a trailing letter, an empty or blank text, and a
// digit string too long for any count are all refused.
TEST(InstallationsarkInsnr, KunHeleTalFraNulTil99) {
  struct Tilfaelde {
    const char *tekst;
    bool ok;
    uint8_t nr;
  };
  const Tilfaelde tab[] = {{"1 2", true, 12}, {"0", true, 0},    {"99", true, 99}, {" 7 ", true, 7},
                           {"100", false, 0}, {"-5", false, 0},  {"7a", false, 0}, {"", false, 0},
                           {"  ", false, 0},  {"99999999999", false, 0}};
  for (const Tilfaelde &t : tab) {
    // Starts at 255, outside 0..99, so an accepted case that never wrote nr would show up as a
    // wrong number; nr is compared only when the case is accepted.
    uint8_t nr = 255;
    EXPECT_EQ(LaesInstallationsnr(t.tekst, &nr), t.ok) << '"' << t.tekst << '"';
    if (t.ok) { EXPECT_EQ(nr, t.nr) << t.tekst; }
  }
}

// Each case gives the page's fields to CheckInstallationSide and compares the kind of answer, the
// opening of its text, the field it points at and the reset flag it sets.
TEST(InstallationsarkInstallation, BeskedOgFeltPrTilfaelde) {
  const std::string for99 = "Installationsnr kan ikke være større end 99.";
  struct Tilfaelde {
    const char *navn;
    InstallationsFelter f;
    ArkArt art;
    std::string start;  // the beginning of the text
    ArkFelt felt;
    // The reset flag expected back; it is compared only for answers that are not Fejl.
    bool nulstil;
  };
  // Both "100" and "-5" get the same message about 99. The SuperTavo-set warning points at
  // kArkSuperTavo, every other message at kArkInsnr. "changed, nothing" is Ok with no text but
  // still sets the reset flag.
  const Tilfaelde tab[] = {
      {"unchanged", {"7", false, 7, false, true, true, true, true}, ArkArt::Ok, "", kArkIngen, false},
      {"1 2 is 12", {"1 2", false, 12, false, false, false, false, false}, ArkArt::Ok, "", kArkIngen, false},
      {"100", {"100", false, 7, false, false, false, false, false}, ArkArt::Fejl, for99, kArkInsnr, false},
      {"-5", {"-5", false, 7, false, false, false, false, false}, ArkArt::Fejl, for99, kArkInsnr, false},
      {"import file", {"8", false, 7, false, true, false, false, false}, ArkArt::Fejl, "Datakataloget indeholder",
       kArkInsnr, false},
      {"export file", {"8", false, 7, false, false, true, false, false}, ArkArt::Fejl, "Der er oprettet en eksportfil",
       kArkInsnr, false},
      {"changed, own data", {"8", false, 7, false, false, false, true, true}, ArkArt::Advarsel,
       "BEMÆRK!!!\n\nHer skal man være opmærksom på, at hvis installationsnummeret skiftes\nvil det resultere i at det "
       "nuværende skema",
       kArkInsnr, true},
      {"changed, master data", {"8", false, 7, false, false, false, false, true}, ArkArt::Advarsel,
       "BEMÆRK!!!\n\nHer skal man være opmærksom på, at hvis installationsnummeret skiftes\nvil det resultere i at de "
       "nuværende aktiviteter",
       kArkInsnr, true},
      {"changed, nothing", {"8", false, 7, false, false, false, false, false}, ArkArt::Ok, "", kArkIngen, true},
      {"SuperTavo cleared", {"7", false, 7, true, false, false, true, false}, ArkArt::Advarsel,
       "BEMÆRK!!!\n\nHer skal man være opmærksom på, at hvis installationen ændres til en almindelig", kArkInsnr, true},
      {"SuperTavo set", {"7", true, 7, false, false, false, true, false}, ArkArt::Advarsel,
       "BEMÆRK!!!\n\nHer skal man være opmærksom på, at hvis installationen ændres til en \nSuperTavo", kArkSuperTavo,
       true},
      {"SuperTavo set, no own data", {"7", true, 7, false, false, false, false, true}, ArkArt::Ok, "", kArkIngen, true},
  };
  for (const Tilfaelde &t : tab) {
    // Both outputs start at zero and false, so a case that expects the flag true proves the check
    // wrote it.
    uint8_t nr = 0;
    bool nulstil = false;
    const ArkSvar s = CheckInstallationSide(t.f, &nr, &nulstil);
    EXPECT_EQ(s.Art, t.art) << t.navn;
    // An empty start means the answer must carry no text at all (a null pointer), not merely an
    // empty one.
    EXPECT_TRUE(t.start.empty() ? !s.Tekst : Begynder(s, t.start.c_str())) << t.navn << ": " << Tekst(s);
    EXPECT_EQ(s.Felt, t.felt) << t.navn;
    if (s.Art != ArkArt::Fejl) { EXPECT_EQ(nulstil, t.nulstil) << t.navn; }
  }
}

// Dates are typed as yyyymmdd and checked against the current period F0..T0. The import and export
// flags block a change of either date with an error pointed at the start field. A date that does
// not exist (20240231, month 13) gets the "skal angives" message rather than the range one. A
// period that ends on its start day or covers under two months is refused at the end field.
TEST(InstallationsarkPeriode, BeskedOgFeltPrTilfaelde) {
  struct Tilfaelde {
    const char *fra, *til;
    bool importFil, eksportFil;
    ArkArt art;
    const char *start;
    ArkFelt felt;
    bool info;
  };
  // The last PeriodeFelter value is the installation number; the loop below passes zero there.
  const Dato F0 = 20240801, T0 = 20250731;
  // "2024 0901" is read as 20240901, so spaces are dropped as in the number field. An earlier
  // start than F0 gives a warning, not an error, pointed at the end field. The two short periods
  // in 2025 come back Ok with the info flag set.
  const Tilfaelde tab[] = {
      {"20240801", "20250731", true, true, ArkArt::Ok, nullptr, kArkIngen, false},
      {"20240901", "20250731", true, false, ArkArt::Fejl, "Datakataloget", kArkFraDato, false},
      {"20240801", "20250630", false, true, ArkArt::Fejl, "Der er oprettet", kArkFraDato, false},
      {"19891231", "20250731", false, false, ArkArt::Fejl, "Startdato skal ligge mellem", kArkFraDato, false},
      {"20240231", "20250731", false, false, ArkArt::Fejl, "Startdato skal angives", kArkFraDato, false},
      {"20240801", "21000101", false, false, ArkArt::Fejl, "Slutdato skal ligge mellem", kArkTilDato, false},
      {"20240801", "20251301", false, false, ArkArt::Fejl, "Slutdato skal angives", kArkTilDato, false},
      {"20240801", "20240801", false, false, ArkArt::Fejl, "Slutdato skal ligge efter", kArkTilDato, false},
      {"20240101", "20240229", false, false, ArkArt::Fejl, "Skemaet skal mindst dække 2 måneder.", kArkTilDato, false},
      {"20250101", "20250301", false, false, ArkArt::Ok, nullptr, kArkIngen, true},
      {"20241215", "20250115", false, false, ArkArt::Ok, nullptr, kArkIngen, true},
      {"2024 0901", "20250731", false, false, ArkArt::Ok, nullptr, kArkIngen, false},
      {"20240701", "20250731", false, false, ArkArt::Advarsel, "BEMÆRK!!!\n\nHer skal man være opmærksom på, at hvis "
       "startdatoen sættes tilbage", kArkTilDato, false},
  };
  // Each case sends fresh outputs, so a stale info flag from the case before cannot pass.
  for (const Tilfaelde &t : tab) {
    const PeriodeFelter f{t.fra, t.til, F0, T0, t.importFil, t.eksportFil, 7};
    Dato fra = 0, til = 0;
    bool info = false;
    const ArkSvar s = CheckPeriodeSide(f, &fra, &til, &info);
    const std::string navn = std::string(t.fra) + ".." + t.til;
    EXPECT_EQ(s.Art, t.art) << navn << ": " << Tekst(s);
    EXPECT_TRUE(t.start ? Begynder(s, t.start) : !s.Tekst) << navn << ": " << Tekst(s);
    EXPECT_EQ(s.Felt, t.felt) << navn;
    if (s.Art != ArkArt::Fejl) { EXPECT_EQ(info, t.info) << navn; }
  }
  // An earlier first date asks nothing of a run without a period or number.
  for (auto [aktuelFra, insnr] : {std::pair<Dato, uint8_t>{0, 7}, {F0, 0}}) {
    Dato fra = 0, til = 0;
    bool info = false;
    EXPECT_EQ(CheckPeriodeSide({"20240701", "20250731", aktuelFra, T0, false, false, insnr}, &fra, &til, &info).Art,
              ArkArt::Ok);
  }
}

// Fields are days, lessons per day, start time, end time and standard lessons with a decimal
// comma. Too few lessons in all is refused at the days field: 2 x 2 = 4 fails the minimum of 5,
// while 7 x 1 = 7 passes. Every time fault gets the start-time message: 24:00, an end before the
// start, 75 or 60 minutes. Standard lessons take up to two decimals and at most 10: "7,45" and
// "10" pass, "7,455" and "10,5" do not.
TEST(InstallationsarkDage, BeskedOgFeltPrTilfaelde) {
  const char *tid = "Starttid må ikke være før end 1:00";
  const char *std = "Antal std.lekt. kan ikke angives";
  struct Tilfaelde {
    DageFelter f;
    const char *start;
    ArkFelt felt;
  };
  const Tilfaelde tab[] = {
      {{"5", "10", "8:00", "16:00", "7,4"}, nullptr, kArkIngen},
      {{"7", "1", "8:00", "16:00", "7,4"}, nullptr, kArkIngen},
      {{"2", "2", "8:00", "16:00", "7,4"}, "Skemaet skal vise mindst 5 lektioner.", kArkDage},
      {{"5", "0", "8:00", "16:00", "7,4"}, "Antal timer skal ligge mellem 1 og 48.", kArkLektioner},
      {{"5", "49", "8:00", "16:00", "7,4"}, "Antal timer skal ligge mellem 1 og 48.", kArkLektioner},
      {{"8", "10", "8:00", "16:00", "7,4"}, "Antal dage skal ligge mellem 1 og 7.", kArkDage},
      {{"5", "10", "0:30", "16:00", "7,4"}, tid, kArkStarttid},
      {{"5", "10", "8:00", "24:00", "7,4"}, tid, kArkStarttid},
      {{"5", "10", "16:00", "8:00", "7,4"}, tid, kArkStarttid},
      {{"5", "10", "8:75", "16:00", "7,4"}, tid, kArkStarttid},
      {{"5", "10", "8:00", "16:60", "7,4"}, tid, kArkStarttid},
      {{"5", "10", "8:00", "16:00", "7,45"}, nullptr, kArkIngen},
      {{"5", "10", "8:00", "16:00", "7,455"}, std, kArkStdLektioner},
      {{"5", "10", "8:00", "16:00", "10,5"}, std, kArkStdLektioner},
      {{"5", "10", "8:00", "16:00", "10"}, nullptr, kArkIngen},
  };
  for (const Tilfaelde &t : tab) {
    DageVaerdier v{};
    const ArkSvar s = CheckDageSide(t.f, &v);
    const std::string navn = std::string(t.f.Dage) + " x " + t.f.Lektioner + " " + t.f.Starttid + "-" + t.f.Sluttid +
                             " " + t.f.StdLektioner;
    EXPECT_TRUE(t.start ? Begynder(s, t.start) : !s.Tekst) << navn << ": " << Tekst(s);
    EXPECT_EQ(s.Felt, t.felt) << navn;
    // The page only gives errors or Ok, never a warning, so the kind follows from whether a text
    // is expected.
    EXPECT_EQ(s.Art, t.start ? ArkArt::Fejl : ArkArt::Ok) << navn;
  }
  // The parsed values: spaces dropped from " 5" and "1 0", times turned into hhmm numbers (08:00
  // gives 800, 16:30 gives 1630), and "7,4" read as 7.4.
  DageVaerdier v{};
  ASSERT_EQ(CheckDageSide({" 5", "1 0", "08:00", "16:30", "7,4"}, &v).Art, ArkArt::Ok);
  EXPECT_EQ(v.Dage, 5u);
  EXPECT_EQ(v.Lektioner, 10u);
  EXPECT_EQ(v.Starttid, 800u);
  EXPECT_EQ(v.Sluttid, 1630u);
  EXPECT_DOUBLE_EQ(v.StdLektioner, 7.4);
}

class InstallationsarkTael : public Skole {};

// Nothing of kEgen is counted before the rows are made. The second kEgen row of 202442 gets its
// Forste pointed at the first, and the expected count of 1 shows the linked pair counts once. The
// kAnden rows count only for kAnden. Of the two Akti records, only the one left without status 30
// raises TaelLevendeStamdata.
TEST_F(InstallationsarkTael, EgneOgLevendeData) {
  EXPECT_EQ(TaelEgneBegivenheder(kEgen) + TaelEgneTimoak(kEgen), 0u);
  const uint32_t f = SkeRaekke(202442, 64, kEgen);
  const uint32_t deltager = SkeRaekke(202442, 64, kEgen);
  reinterpret_cast<SkeRec *>(GetRec(&tdske, SkemabegBucket(202442), deltager))->Forste = f;
  SkeRaekke(202442, 64, kAnden);
  SkeRaekke(202443, 32, kEgen);  // not written by an installation
  TimRaekke(20241016, 64, kEgen);
  TimRaekke(20241016, 64, kAnden);
  EXPECT_EQ(TaelEgneBegivenheder(kEgen), 1u);
  EXPECT_EQ(TaelEgneBegivenheder(kAnden), 1u);
  EXPECT_EQ(TaelEgneTimoak(kEgen), 1u);
  const uint32_t foer = TaelLevendeStamdata();
  Akti(1);
  const uint32_t arkiv = Akti(2);
  reinterpret_cast<AktiRec *>(GetRec(&tdakti, &tvakti, arkiv))->Status = 30;
  EXPECT_EQ(TaelLevendeStamdata(), foer + 1);
}

}  // namespace

namespace {

// Collects every WM_KONTAKT_LOGOFF the test's server window receives, so the tests can count how
// often saving tells the server.
std::vector<UINT> gServer;
// Records only the logoff message; everything goes on to DefWindowProcA so that creating and
// destroying the window still work.
LRESULT CALLBACK ServerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_KONTAKT_LOGOFF) gServer.push_back(m);
  return DefWindowProcA(h, m, w, l);
}

class InstallationsarkGem : public Skole {
 protected:
  void SetUp() override {
    Skole::SetUp();
    // Saved before szautoske is changed, so TearDown puts back the paths the rest of the suite
    // expects.
    gemt = StiTab;
    const std::string d = DataMappeNavn(rod);
    snprintf(StiTab.szautoske, sizeof StiTab.szautoske, "%sini\\autoske.ini", d.c_str());
    std::ofstream(rod / "ini" / "tavo.ini") << "[global]\r\ninsnr=7\r\nandet=bevares\r\n";
    std::ofstream(rod / "ini" / "autoske.ini") << "[global]\r\nregn_i_minutter=0\r\n";
    WNDCLASSA wc{};
    wc.lpfnWndProc = ServerProc;
    wc.lpszClassName = "InstarkServer";
    RegisterClassA(&wc);
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "InstarkHoved";
    RegisterClassA(&wc);
    // The menu ids are what the save test looks up: 40200 gets greyed or enabled, while 40201 and
    // 40272 appear or go away.
    HMENU bar = CreateMenu(), filer = CreatePopupMenu(), imp = CreatePopupMenu();
    AppendMenuA(imp, MF_STRING, 40200, "&Untis import");
    AppendMenuA(filer, MF_POPUP, static_cast<UINT_PTR>(imp), "Import");
    AppendMenuA(bar, MF_POPUP, static_cast<UINT_PTR>(filer), "&Filer");
    hwndHoved = CreateWindowExA(0, "InstarkHoved", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, bar, 0, nullptr);
    StatusFelter.Server = CreateWindowExA(0, "InstarkServer", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
    gServer.clear();
  }
  // The windows are destroyed and their globals zeroed before StiTab is restored and the school is
  // taken down, so nothing later reaches a dead handle.
  void TearDown() override {
    DestroyWindow(StatusFelter.Server);
    StatusFelter.Server = 0;
    DestroyWindow(hwndHoved);
    hwndHoved = 0;
    StiTab = gemt;
    Skole::TearDown();
  }
  // Returns "<ingen>" for a missing key, so absence is told apart from an empty value; values are
  // cut to 127 characters.
  std::string Ini(const char *fil, const char *sektion, const char *noegle) {
    char v[128];
    GetPrivateProfileStringA(sektion, noegle, "<ingen>", v, sizeof v, fil);
    return v;
  }
  StiTabData gemt;
};

// The read gives regnIMinutter 0 from autoske.ini and a start time of "8:00" although tavo.ini has
// no [tider] section. Saving writes every value in its stored form: "1 2" as 12, " 123 " as 123,
// times as hhmm (08:00 gives 800), "7,4" as hundredths (740), and the flags as ja/nej or 1 as
// shown below. One save sends exactly one logoff message.
TEST_F(InstallationsarkGem, SkriverNoeglerneIDeresFormer) {
  InstallationsKopi k;
  LaesInstallationsoplysninger(&k);
  EXPECT_EQ(k.regnIMinutter, 0);
  EXPECT_STREQ(k.starttid, "8:00");
  std::snprintf(k.insnr, sizeof k.insnr, "1 2");
  std::snprintf(k.starttid, sizeof k.starttid, "08:00");
  std::snprintf(k.sluttid, sizeof k.sluttid, "15:30");
  std::snprintf(k.lektionerprdag, sizeof k.lektionerprdag, "7,4");
  std::snprintf(k.skolenr, sizeof k.skolenr, " 123 ");
  k.supertavo = true;
  k.untis = false;
  k.extpostimport = true;
  k.extskemaimport = false;
  k.normsystem = true;
  k.straf[0] = 9;
  ASSERT_TRUE(GemInstallationsoplysninger(k));

  const char *ini = StiTab.szini, *aut = StiTab.szautoske;
  EXPECT_EQ(Ini(ini, "global", "insnr"), "12");
  EXPECT_EQ(Ini(ini, "global", "supertavo"), "ja");
  EXPECT_EQ(Ini(ini, "global", "skolenr"), "123");
  EXPECT_EQ(Ini(ini, "kontakt", "logintype"), "u");
  EXPECT_EQ(Ini(ini, "tider", "starttid"), "800");
  EXPECT_EQ(Ini(ini, "tider", "sluttid"), "1530");
  EXPECT_EQ(Ini(ini, "tider", "lektionerprdag"), "740");
  EXPECT_EQ(Ini(ini, "flag", "normsystem"), "1");
  EXPECT_EQ(Ini(ini, "menu", "untis"), "nej");
  EXPECT_EQ(Ini(ini, "global", "andet"), "bevares");
  EXPECT_EQ(Ini(aut, "global", "regn_i_minutter"), "0") << "kept as read";
  // antalkoersler is written as 3 although the copy never set it.
  EXPECT_EQ(Ini(aut, "global", "antalkoersler"), "3");
  EXPECT_EQ(Ini(aut, "straffaktorer", "mellemtime_elev"), "9");
  EXPECT_EQ(gServer.size(), 1u);

  // GetMenuState returns -1 for an id not in the menu. After the second save, with the three
  // import flags turned over, 40200 is enabled, 40201 is gone and 40272 is present.
  HMENU bar = GetMenu(hwndHoved);
  EXPECT_TRUE(GetMenuState(bar, 40200, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_NE(GetMenuState(bar, 40201, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_EQ(GetMenuState(bar, 40272, MF_BYCOMMAND), static_cast<UINT>(-1));
  k.extpostimport = false;
  k.extskemaimport = true;
  k.untis = true;
  ASSERT_TRUE(GemInstallationsoplysninger(k));
  EXPECT_FALSE(GetMenuState(bar, 40200, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_EQ(GetMenuState(bar, 40201, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_NE(GetMenuState(bar, 40272, MF_BYCOMMAND), static_cast<UINT>(-1));
}

// Either lock on its own, laastOenske or skemalaast, makes the save return false with both files
// left byte for byte and no logoff sent.
TEST_F(InstallationsarkGem, EnSkrivebeskyttetKoerselSkriverIntet) {
  const std::string foerIni = LaesFil(rod / "ini" / "tavo.ini"), foerAuto = LaesFil(rod / "ini" / "autoske.ini");
  InstallationsKopi k;
  LaesInstallationsoplysninger(&k);
  std::snprintf(k.insnr, sizeof k.insnr, "9");
  for (auto [laast, skemalaast] : {std::pair{1, 0}, std::pair{0, 1}}) {
    StiTab.laastOenske = static_cast<uint8_t>(laast);
    GlobalIndstillinger.skemalaast = static_cast<uint8_t>(skemalaast);
    EXPECT_FALSE(GemInstallationsoplysninger(k));
    EXPECT_EQ(LaesFil(rod / "ini" / "tavo.ini"), foerIni);
    EXPECT_EQ(LaesFil(rod / "ini" / "autoske.ini"), foerAuto);
  }
  // skemalaast lives in a global that TearDown does not restore, unlike laastOenske in StiTab, so
  // it is cleared here.
  GlobalIndstillinger.skemalaast = 0;
  EXPECT_TRUE(gServer.empty());
}

}  // namespace

namespace {

using tavo::test::ShownDialog;

// The sheet's page in front.
HWND Side(HWND ark) { return PropSheet_GetCurrentPageHwnd(ark); }
// Reads at most 63 characters; a control that does not exist leaves the text empty.
std::string Felt(HWND side, int id) {
  char t[64] = "";
  GetDlgItemTextA(side, id, t, sizeof t);
  return t;
}

// Writes tavo.ini with times 800 to 1600 and 800 standard lessons, keeps both files' contents for
// comparison, and loads the settings into the running globals. The dialog script then answers each
// dialog, in order, with the handlers queued by AnswerNextDialog. TearDown fails the test if the
// script recorded any failure.
class Installationsark : public InstallationsarkGem {
 protected:
  void SetUp() override {
    InstallationsarkGem::SetUp();
    std::ofstream(rod / "ini" / "tavo.ini") << "[global]\r\ninsnr=7\r\nskolenr=123\r\n[tider]\r\nstarttid=800\r\n"
                                               "sluttid=1600\r\nlektionerprdag=800\r\n";
    foerIni = LaesFil(rod / "ini" / "tavo.ini");
    foerAuto = LaesFil(rod / "ini" / "autoske.ini");
    // The sheet shows the times the run works with: those of this ini.
    LaesIndstillinger(false);
    // Set after the read so the cancel test can check that a refused number never reaches the
    // globals.
    GlobalIndstillinger.insnr = 7;
    tavo::test::StartDialogScript();
  }
  void TearDown() override {
    EXPECT_TRUE(tavo::test::DialogFailures().empty());
    tavo::test::StopDialogScript();
    GlobalIndstillinger.skemalaast = 0;
    InstallationsarkGem::TearDown();
  }
  std::string foerIni, foerAuto;
};

// The first handler gets the sheet, types -5 into the number field and presses OK. The check
// refuses it, so the next dialog is the message box, whose handler presses Cancel on the sheet and
// closes the box with IDOK. Cancel makes the dialog return 0 and write nothing.
TEST_F(Installationsark, EtForkertInsnrHolderSidenOgCancelSkriverIntet) {
  HWND ark = 0;
  std::string side;
  tavo::test::AnswerNextDialog([&](const ShownDialog &d) -> INT_PTR {
    ark = d.hwnd;
    side = d.caption;
    SetDlgItemTextA(Side(ark), 1001, "-5");
    PropSheet_PressButton(ark, PSBTN_OK);
    return 0;
  });
  std::string boks;
  UINT type = 0;
  tavo::test::AnswerNextDialog([&](const ShownDialog &d) -> INT_PTR {
    boks = d.text;
    type = d.type;
    PropSheet_PressButton(ark, PSBTN_CANCEL);
    return IDOK;
  });
  EXPECT_EQ(InstallationsoplysningerDialog(hwndHoved), 0);
  EXPECT_EQ(side, "Installationsoplysninger");
  // The box text is the check's message followed by "\nFejlkode: " and a code.
  EXPECT_EQ(boks.rfind("Installationsnr kan ikke være større end 99.\nFejlkode: ", 0), 0u) << boks;
  EXPECT_EQ(type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
  EXPECT_EQ(LaesFil(rod / "ini" / "tavo.ini"), foerIni);
  EXPECT_EQ(LaesFil(rod / "ini" / "autoske.ini"), foerAuto);
  EXPECT_EQ(GlobalIndstillinger.insnr, 7);
}

// Page 3 holds the times. EN_KILLFOCUS is sent by hand because the script moves no real focus.
// Leaving the start field "9" formats it "09:00" and gives 7,00 standard lessons up to the end of
// 16:00. Typing 4 then moves the end to 13:00, and OK writes 900, 1300 and 400.
TEST_F(Installationsark, DeKaededeFelterOgOKSkriverTiderne) {
  std::string start, std1, slut, std2;
  tavo::test::AnswerNextDialog([&](const ShownDialog &d) -> INT_PTR {
    HWND ark = d.hwnd;
    PropSheet_SetCurSel(ark, 0, 3);
    HWND s = Side(ark);
    SetDlgItemTextA(s, 1033, "9");
    SendMessageA(s, WM_COMMAND, MAKEWPARAM(1033, EN_KILLFOCUS), 0);
    start = Felt(s, 1033);
    std1 = Felt(s, 1035);
    SetDlgItemTextA(s, 1035, "4");
    SendMessageA(s, WM_COMMAND, MAKEWPARAM(1035, EN_KILLFOCUS), 0);
    std2 = Felt(s, 1035);
    slut = Felt(s, 1034);
    PropSheet_PressButton(ark, PSBTN_OK);
    return 0;
  });
  EXPECT_EQ(InstallationsoplysningerDialog(hwndHoved), 1);
  EXPECT_EQ(start, "09:00");
  EXPECT_EQ(std1, "7,00") << "seven hours to 16:00";
  EXPECT_EQ(std2, "4,00");
  EXPECT_EQ(slut, "13:00");
  EXPECT_EQ(Ini(StiTab.szini, "tider", "starttid"), "900");
  EXPECT_EQ(Ini(StiTab.szini, "tider", "sluttid"), "1300");
  EXPECT_EQ(Ini(StiTab.szini, "tider", "lektionerprdag"), "400");
}

// The times page as the settings were read at start, looked at and left
// without a key typed: nothing on it changes, and OK writes the times and
// the standard lessons the program runs on. A count below one lesson is
// refused by the reader, so the page shows and writes the 7,40 used instead.
TEST_F(Installationsark, EnSideDerKunVisesAendrerIngenTider) {
  // Each case gives the ini value, the standard lessons the page shows, and what OK writes; below
  // one lesson ("10") the page falls back to 7,40.
  struct Tilfaelde {
    const char *ini, *vist, *skrevet;
  } const tilfaelde[] = {{"10", "7,40", "740"}, {"740", "7,40", "740"}, {"733", "7,33", "733"}, {"1000", "10,00", "1000"}};
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(t.ini);
    std::ofstream(rod / "ini" / "tavo.ini") << "[global]\r\ninsnr=7\r\nskolenr=123\r\n[tider]\r\nstarttid=800\r\n"
                                               "sluttid=1700\r\nlektionerprdag="
                                            << t.ini << "\r\n";
    LaesIndstillinger(false);
    GlobalIndstillinger.insnr = 7;
    std::string std1, slut1, slut2;
    tavo::test::AnswerNextDialog([&](const ShownDialog &d) -> INT_PTR {
      PropSheet_SetCurSel(d.hwnd, 0, 3);
      std1 = Felt(Side(d.hwnd), 1035);
      slut1 = Felt(Side(d.hwnd), 1034);
      // Going to page 4 and back must not work the end time out again: the second reading must
      // equal the first 17:00.
      PropSheet_SetCurSel(d.hwnd, 0, 4);
      PropSheet_SetCurSel(d.hwnd, 0, 3);
      slut2 = Felt(Side(d.hwnd), 1034);
      PropSheet_PressButton(d.hwnd, PSBTN_OK);
      return 0;
    });
    EXPECT_EQ(InstallationsoplysningerDialog(hwndHoved), 1);
    EXPECT_EQ(std1, t.vist);
    EXPECT_EQ(slut1, "17:00");
    EXPECT_EQ(slut2, "17:00");
    EXPECT_EQ(Ini(StiTab.szini, "tider", "starttid"), "800");
    EXPECT_EQ(Ini(StiTab.szini, "tider", "sluttid"), "1700");
    EXPECT_EQ(Ini(StiTab.szini, "tider", "lektionerprdag"), t.skrevet);
    // The script is stopped and started again between cases so each sheet gets a fresh queue and
    // record.
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript();
  }
}

// What the sheet's own loop has waiting: the posted clicks and what they post.
void Pump() {
  MSG m;
  while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
}

// OK without a school number, from the first page or another, says nothing
// and leaves the sheet open on the Server page with the school number to
// type; typed, OK closes the sheet and writes it. With a school number the
// Server page starts in the login.
TEST_F(Installationsark, OKUdenSkolenrStaarPaaServersidenIFeltet) {
  // The sheet is opened once on the first page and once on page 3. tavo.ini has no school number,
  // so OK must show no box and land on the page with field 1015 focused; typing 4711 and pressing
  // OK then closes it with 1 and writes the number.
  for (int start : {0, 3}) {
    SCOPED_TRACE(start);
    std::ofstream(rod / "ini" / "tavo.ini") << "[global]\r\ninsnr=7\r\n";
    bool server = false, fokus = false;
    tavo::test::AnswerNextDialog([&](const ShownDialog &d) -> INT_PTR {
      if (start) PropSheet_SetCurSel(d.hwnd, 0, start);
      PropSheet_PressButton(d.hwnd, PSBTN_OK);
      Pump();
      HWND s = Side(d.hwnd);
      server = GetDlgItem(s, 1015) != 0;
      fokus = server && GetFocus() == GetDlgItem(s, 1015);
      SetDlgItemTextA(s, 1015, "4711");
      // Off the Server page the handler presses Cancel, so the sheet still closes and the failure
      // shows in the expectations instead of a sheet left open.
      PropSheet_PressButton(d.hwnd, server ? PSBTN_OK : PSBTN_CANCEL);
      return 0;
    });
    const INT_PTR svar = InstallationsoplysningerDialog(hwndHoved);
    EXPECT_EQ(svar, 1);
    EXPECT_TRUE(server) << "not on the Server page";
    EXPECT_TRUE(fokus) << "the focus is not in the school number";
    EXPECT_TRUE(tavo::test::MessageBoxesShown().empty());
    EXPECT_EQ(Ini(StiTab.szini, "global", "skolenr"), "4711");
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript();
  }
  // With a school number, opening the Server page (index 1) puts the focus on field 1011.
  std::ofstream(rod / "ini" / "tavo.ini") << "[global]\r\ninsnr=7\r\nskolenr=123\r\n";
  bool login = false;
  tavo::test::AnswerNextDialog([&](const ShownDialog &d) -> INT_PTR {
    PropSheet_SetCurSel(d.hwnd, 0, 1);
    Pump();
    login = GetFocus() == GetDlgItem(Side(d.hwnd), 1011);
    PropSheet_PressButton(d.hwnd, PSBTN_CANCEL);
    return 0;
  });
  EXPECT_EQ(InstallationsoplysningerDialog(hwndHoved), 0);
  EXPECT_TRUE(login) << "the Server page does not start in the login";
}

// Every page shown in turn: each label and box shows its whole text (a
// multiline box on as many lines as its height holds) inside the page.
TEST_F(Installationsark, IngenTekstSkaeresAf) {
  // The period written is the one the school already runs on, so the Periode page opens on valid
  // dates.
  std::ofstream(rod / "ini" / "tavo.ini") << "[global]\r\ninsnr=7\r\nskolenr=123\r\nfradato=" << SkemaPeriode.FraDato
                                          << "\r\ntildato=" << SkemaPeriode.TilDato << "\r\n";
  std::vector<std::string> afskaaret;
  std::vector<int> vist;
  tavo::test::AnswerNextDialog([&](const ShownDialog &d) -> INT_PTR {
    // A page counts as shown when its field 1001 + 10 * index (or 1061) exists; otherwise -1 is
    // recorded. Only texted Static controls and check or radio Buttons are measured, in the page's
    // own font, which is restored afterwards.
    for (int side = 0; side < 6; ++side) {
      PropSheet_SetCurSel(d.hwnd, 0, side);
      HWND s = Side(d.hwnd);
      vist.push_back(GetDlgItem(s, 1001 + 10 * side) || GetDlgItem(s, 1061) ? side : -1);
      RECT sideRect;
      GetClientRect(s, &sideRect);
      HDC dc = GetDC(s);
      HGDIOBJ gl = SelectObject(dc, static_cast<HGDIOBJ>(SendMessageA(s, WM_GETFONT, 0, 0)));
      for (HWND c = GetWindow(s, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char klasse[32] = "", tekst[256] = "";
        GetClassNameA(c, klasse, sizeof klasse);
        GetWindowTextA(c, tekst, sizeof tekst);
        const LONG stil = GetWindowLongA(c, GWL_STYLE);
        const UINT type = stil & BS_TYPEMASK;
        const bool boks = std::string(klasse) == "Button" || std::string(klasse) == "BUTTON";
        if (!*tekst || (!boks && std::string(klasse) != "Static" && std::string(klasse) != "STATIC")) continue;
        if (boks && type != BS_AUTOCHECKBOX && type != BS_CHECKBOX && type != BS_AUTORADIOBUTTON) continue;
        RECT r;
        GetWindowRect(c, &r);
        // Turns the screen rectangle into page coordinates by mapping its two corners as points.
        MapWindowPoints(0, s, reinterpret_cast<POINT *>(&r), 2);
        // 17 pixels of a check box's width go to its box, not its text.
        const int plads = (r.right - r.left) - (boks ? 17 : 0);
        RECT calc{0, 0, plads, 0};
        const bool flere = boks && (stil & BS_MULTILINE);
        DrawTextA(dc, tekst, -1, &calc, DT_CALCRECT | (flere ? DT_WORDBREAK : DT_SINGLELINE));
        // A multiline box is measured wrapped to its width and must fit its height; every other
        // control must fit on one line. Any control reaching past the page's right edge counts as
        // cut too.
        const bool passer = flere ? calc.bottom <= r.bottom - r.top && calc.right <= plads : calc.right <= plads;
        if (!passer || r.right > sideRect.right) afskaaret.push_back(std::to_string(side) + ": " + tekst);
      }
      SelectObject(dc, gl);
      ReleaseDC(s, dc);
    }
    PropSheet_PressButton(d.hwnd, PSBTN_CANCEL);
    return 0;
  });
  InstallationsoplysningerDialog(hwndHoved);
  EXPECT_EQ(vist, (std::vector<int>{0, 1, 2, 3, 4, 5})) << "a page could not be shown";
  EXPECT_TRUE(afskaaret.empty()) << ::testing::PrintToString(afskaaret);
}

// While skemalaast is set the sheet still opens and OK still returns 1, but neither file changes.
TEST_F(Installationsark, EnSkrivebeskyttetKoerselKanSeMenIkkeGemme) {
  GlobalIndstillinger.skemalaast = 1;
  tavo::test::AnswerNextDialog([&](const ShownDialog &d) -> INT_PTR {
    PropSheet_SetCurSel(d.hwnd, 0, 3);
    SetDlgItemTextA(Side(d.hwnd), 1033, "9:00");
    PropSheet_PressButton(d.hwnd, PSBTN_OK);
    return 0;
  });
  EXPECT_EQ(InstallationsoplysningerDialog(hwndHoved), 1);
  EXPECT_EQ(LaesFil(rod / "ini" / "tavo.ini"), foerIni);
  EXPECT_EQ(LaesFil(rod / "ini" / "autoske.ini"), foerAuto);
}

}  // namespace

namespace {

// True only when the path can be built and a file exists there.
bool DataFil(const char *navn, const char *endelse) {
  char sti[kStiLaengde];
  return DataFilSti(sti, sizeof sti, navn, endelse) && GetFileAttributesA(sti) != INVALID_FILE_ATTRIBUTES;
}
// Makes an empty data file; a failed ASSERT here leaves only this helper, and the calling test
// goes on.
void LavDataFil(const char *navn, const char *endelse) {
  char sti[kStiLaengde];
  ASSERT_TRUE(DataFilSti(sti, sizeof sti, navn, endelse));
  FILE *f = AabnDataFil(sti, "wb");
  ASSERT_NE(f, nullptr);
  fclose(f);
}

// Every test here starts from the period 20240801 to 20250731.
class InstallationsarkPeriodeSkift : public Installationsark {
 protected:
  void SetUp() override {
    Installationsark::SetUp();
    std::ofstream(rod / "ini" / "tavo.ini") << "[global]\r\ninsnr=7\r\nskolenr=123\r\nfradato=20240801\r\n"
                                               "tildato=20250731\r\n";
  }
  // The Periode page's dates typed and OK pressed; a warning is accepted.
  INT_PTR Aendr(const char *fra, const char *til, std::vector<std::string> *bokse) {
    // The first handler types both dates on the Periode page (index 2) and presses OK. The second
    // records the one box that follows as "caption: text" and accepts it with IDOK. Everything is
    // captured by value, since the handlers run inside InstallationsoplysningerDialog.
    tavo::test::AnswerNextDialog([=](const ShownDialog &d) -> INT_PTR {
      PropSheet_SetCurSel(d.hwnd, 0, 2);
      SetDlgItemTextA(Side(d.hwnd), 1021, fra);
      SetDlgItemTextA(Side(d.hwnd), 1022, til);
      PropSheet_PressButton(d.hwnd, PSBTN_OK);
      return 0;
    });
    tavo::test::AnswerNextDialog([=](const ShownDialog &d) -> INT_PTR {
      bokse->push_back(d.caption + ": " + d.text);
      return IDOK;
    });
    const INT_PTR svar = InstallationsoplysningerDialog(hwndHoved);
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript();
    return svar;
  }
};

// An earlier end date gives one Information box, and writes the new date to the ini and
// SkemaPeriode. It removes the ansk data file but keeps the akti table, whose record 4711 and
// event status 64 are read back after the change.
TEST_F(InstallationsarkPeriodeSkift, EnNySlutdatoFlytterPeriodenUdenAtToemme) {
  const uint32_t okt = SkeRaekke(202442, 64, kEgen);
  ASSERT_EQ(SaveSkemabeg(), 0);
  LavDataFil("ansk", ".DAT");
  Akti(4711);
  ASSERT_EQ(GemTabelNu(&tdakti, &tvakti), 0);
  std::vector<std::string> bokse;
  EXPECT_EQ(Aendr("20240801", "20250630", &bokse), 1);
  ASSERT_EQ(bokse.size(), 1u);
  EXPECT_EQ(bokse[0].rfind("Information: BEMÆRK!!!\n\nEfter ændring af datoen", 0), 0u) << bokse[0];
  EXPECT_EQ(Ini(StiTab.szini, "global", "tildato"), "20250630");
  EXPECT_EQ(SkemaPeriode.TilDato, 20250630u);
  EXPECT_FALSE(DataFil("ansk", ".DAT"));
  EXPECT_TRUE(DataFil(tdakti.Navn, ".DAT")) << "akti is kept";
  bool fundet = false;
  for (uint32_t n = 0; n < tvakti.wRecCnt; ++n) fundet |= Laes<AktiRec>(tdakti, tvakti, n).id == 4711;
  EXPECT_TRUE(fundet) << "and read back";
  EXPECT_EQ(Ske(202442, okt).Status, 64u) << "the event was read back";
}

// An earlier start date gives the Fejl-captioned warning, and once it is accepted the start moves.
// The akti data file is removed and the events of 202442 go with the data set.
TEST_F(InstallationsarkPeriodeSkift, EnTidligereStartdatoToemmerDatasaettetFoerst) {
  SkeRaekke(202442, 64, kEgen);
  ASSERT_EQ(SaveSkemabeg(), 0);
  LavDataFil(tdakti.Navn, ".DAT");
  std::vector<std::string> bokse;
  EXPECT_EQ(Aendr("20240701", "20250731", &bokse), 1);
  ASSERT_EQ(bokse.size(), 1u);
  EXPECT_EQ(bokse[0].rfind("Fejl: BEMÆRK!!!\n\nHer skal man være opmærksom på, at hvis startdatoen sættes tilbage", 0),
            0u)
      << bokse[0];
  EXPECT_EQ(SkemaPeriode.FraDato, 20240701u);
  EXPECT_FALSE(DataFil(tdakti.Navn, ".DAT"));
  const TabVar *b = SkemabegBucket(202442);
  // A bucket that is missing, has no table, or holds at most one record all count as emptied.
  EXPECT_TRUE(!b || !b->pbTab || b->wRecCnt <= 1) << "the events went with the data set";
}

}  // namespace
