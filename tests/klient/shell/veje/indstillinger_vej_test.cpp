// The settings road: System > Installations oplysning, one change on each
// page that has one to make (the school number, the lessons a day, the
// calendar in the windows, the AutoSkema runs), the installation and period
// pages visited without a change, OK. The files hold exactly those changes
// after the close (every key that was there keeps its value, none goes,
// the keys written anew hold what the program ran on), and the next
// start's sheet, visited page by page and closed with OK, writes nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "vej.h"

namespace {

using veje::Vej;

// "[section]key" -> value, the names lower-cased, of an ini file.
std::map<std::string, std::string> Noegler(const veje::fs::path &fil) {
  std::map<std::string, std::string> ud;
  std::istringstream in(veje::Laes(fil));
  std::string linje, sektion;
  auto smaa = [](std::string s) {
    for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  while (std::getline(in, linje)) {
    if (!linje.empty() && linje.back() == '\r') linje.pop_back();
    if (!linje.empty() && linje[0] == '[') {
      sektion = smaa(linje.substr(0, linje.find(']') + 1));
      continue;
    }
    const size_t lig = linje.find('=');
    if (lig != std::string::npos) ud[sektion + smaa(linje.substr(0, lig))] = linje.substr(lig + 1);
  }
  return ud;
}

// The sheet's tabs and fields where it lies on the 1280 x 1024 screen.
constexpr const char *kArk = R"VEJ(
ark_aabn() {
  skridt "System > Installations oplysning"
  xdotool mousemove 640 600 click 1
  rolig 5
  # On a loaded machine the first keys after the start can meet a main
  # window not yet taking them: a System menu still not open after its keys
  # and a quiet spell is asked for once more.
  local foer
  foer=$("$xvindue" sum)
  xdotool key alt+y
  "$xvindue" rolig 20 "$foer" || tast alt+y
  xdotool key Return
  vent_vindue "Installationsoplysninger"
}
fane() {  # $1: x of the tab, $2: its name
  skridt "the page $2"
  klik "$1" 300
}
ark_ok() {
  skridt "OK"
  xdotool mousemove 668 713 click 1
  vent_vaek "Installationsoplysninger" 20
  rolig 5
}
)VEJ";

// The AutoSkema settings the school comes with, none at its default, so
// that a sheet that writes a default instead of the value it read is seen.
constexpr const char *kAutoSkema =
    "[global]\r\nantalkoersler=2\r\nlektionsblokke=4\r\nlektionsafstand=1\r\nregn_i_minutter=0\r\n"
    "antal_minutter_der_ikke_giver_mellemtid=40\r\nsene_lektioner_for_undervisning=8\r\n"
    "[straffaktorer]\r\nmellemtime_elev=7\r\nmellemtime_medarbejder=2\r\nlektioner_med_for_faa_dages_mellemrum=5\r\n"
    "usammenhaengende_blok=9\r\nsene_lektioner=2\r\nundervisning_uden_for_stamlokale=4\r\n"
    "undervisning_i_sene_lektioner=3\r\ndaarlige_lektioner_medarbejder=8\r\n";

// The differences of two key maps, for a failure's message.
std::string Forskelle(const std::map<std::string, std::string> &a, const std::map<std::string, std::string> &b) {
  std::string ud;
  for (const auto &[n, v] : a)
    if (!b.count(n)) ud += "\n  " + n + "=" + v + " is gone";
    else if (b.at(n) != v) ud += "\n  " + n + "=" + v + " became " + b.at(n);
  for (const auto &[n, v] : b)
    if (!a.count(n)) ud += "\n  " + n + "=" + v + " is new";
  return ud;
}

TEST(IndstillingerVej, AChangeOnEachPageIsKeptAndAPageVisitedWritesNothing) {
  VEJ_MED_SKOLE(v, "indstillinger");
  const veje::fs::path ini = v.Data() / "ini" / "tavo.ini", autoske = v.Data() / "ini" / "autoske.ini";
  std::ofstream(autoske, std::ios::binary) << kAutoSkema;
  // The job-server settings the road itself writes before the start.
  auto foer = Noegler(ini);
  foer["[kontakt]server"] = "127.0.0.1";
  foer["[kontakt]database"] = "demo";
  foer["[kontakt]bruger"] = "demo";
  const auto autoFoer = Noegler(autoske);
  ASSERT_EQ(autoFoer.size(), 14u);

  ASSERT_TRUE(v.Koer(std::string(kArk) + R"VEJ(
vej_start
ark_aabn
fane 497 Server
skridt "the school number"
xdotool mousemove 595 469 click 1
skriv 123
fane 543 Periode
fane 624 "Dage/Lektioner/Tider"
skridt "nine lessons a day"
xdotool mousemove 602 372 click 1
xdotool key End BackSpace BackSpace
skriv 9
fane 703 Diverse
skridt "the calendar in the windows"
klik 661 391
fane 763 "Auto Skema"
skridt "five runs"
skriv 5
fane 444 Installation
ark_ok
vej_luk
)VEJ")) << v.log;
  // The files hold exactly the road's changes: each changed key holds what
  // was typed, every other key that was there keeps its value, and none
  // goes but what every run takes: [elevplan] is read and removed at the
  // start, only its file number written back at the close. The keys the
  // school lacked are written with the values the program ran on: the
  // sheet's own (its defaults) and the version check's flag.
  auto ventet = foer;
  for (auto i = ventet.begin(); i != ventet.end();)
    i = i->first.rfind("[elevplan]", 0) == 0 && i->first != "[elevplan]ep_filnummer" ? ventet.erase(i) : std::next(i);
  for (const auto &[n, vaerdi] : std::map<std::string, std::string>{
           {"[global]skolenr", "123"}, {"[global]antaltimer", "9"}, {"[global]kalender", "ja"},
           {"[flag]extpostimport", "nej"}, {"[flag]extskemaimport", "nej"}, {"[global]hentstam", "nej"},
           {"[global]springgant", "ja"}, {"[kontakt]logintype", "u"}, {"[menu]untis", "nej"}, {"[flag]zintel", "0"}})
    ventet[n] = vaerdi;
  auto autoVentet = autoFoer;
  autoVentet["[global]antalkoersler"] = "5";
  const auto efter = Noegler(ini), autoEfter = Noegler(autoske);
  EXPECT_EQ(autoEfter, autoVentet) << "ini\\autoske.ini:" << Forskelle(autoVentet, autoEfter);
  EXPECT_EQ(efter, ventet) << "ini\\tavo.ini:" << Forskelle(ventet, efter);

  const std::string tavoEfter = veje::Laes(ini), autoskeEfter = veje::Laes(autoske);
  ASSERT_TRUE(v.Koer(std::string(kArk) + R"VEJ(
vej_start
ark_aabn
fane 497 Server
fane 543 Periode
fane 624 "Dage/Lektioner/Tider"
fane 703 Diverse
fane 763 "Auto Skema"
fane 444 Installation
ark_ok
vej_luk
)VEJ")) << v.log;
  EXPECT_EQ(Noegler(ini), efter) << "the sheet visited without a change wrote settings:" << Forskelle(efter, Noegler(ini));
  EXPECT_EQ(Noegler(autoske), autoVentet) << Forskelle(autoVentet, Noegler(autoske));
  EXPECT_EQ(veje::Laes(autoske), autoskeEfter);
}

// Leaving the Server page without a school number shows "Skolenr SKAL
// udfyldes." over the sheet; clicks on the sheet's tabs behind the box do
// nothing (the sheet is disabled while the box is up), so one box stays,
// and Enter closes it.
TEST(IndstillingerVej, ClicksBehindTheSchoolNumbersBoxOpenNoMoreBoxes) {
  VEJ_ELLER_SPRING(v, "indstillinger_boks");
  ASSERT_TRUE(v.Koer(std::string(kArk) + R"VEJ(
bokse() { "$xvindue" titler | grep -c ' Fejl$' || true; }
vej_start
ark_aabn
fane 497 Server
skridt "the page Periode without a school number"
xdotool mousemove 543 300 click 1
vent_vindue "=Fejl" 20
skridt "clicks on two tabs behind the box"
xdotool mousemove 624 300 click 1
rolig 5
xdotool mousemove 703 300 click 1
rolig 5
[ "$(bokse)" = 1 ] || fejl "$(bokse) boxes after clicks behind the first"
skridt "the box closed"
xdotool key Return
vent_vaek "=Fejl"
skridt "the sheet cancelled"
xdotool mousemove 749 713 click 1
vent_vaek "Installationsoplysninger" 20
vej_luk
)VEJ")) << v.log;
}

}  // namespace
