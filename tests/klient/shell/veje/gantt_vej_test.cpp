// The Gantt road: F9 opens the activities' Gantt; Right and Left move the
// current week and the status bar's date follows it there and back, always
// a date of the week the chart's current column shows; Down and Up move
// the current row and the line under the chart names it. Ctrl+Delete on
// the next row sends that row's activity to the archive group: it leaves
// the chart, the group word in data\akti.dat holds only the archive group
// after the close, [flag] exportergrupper is set, and the next start's
// Gantt shows the rows as the first start left them. What the chart and
// the date pane showed is read from the text they drew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "KATALOG.h"
#include "tabel_fil.h"
#include "vej.h"
#include "vej_dato.h"
#include "vej_filer.h"
#include "vej_tekst.h"

namespace {

using veje::LaesTabelFil;
using veje::Tegnet;
using veje::TegnetMellem;
using veje::Trim;
using veje::Vej;

constexpr uint32_t kArkiv = 1u << 31;

// The activities whose group word holds the archive group.
std::vector<std::string> Arkiverede(const Vej &v) {
  std::vector<std::string> ud;
  for (const AktiRec &a : LaesTabelFil<AktiRec>(v.Data() / "data" / "akti.DAT"))
    if (a.Status != 0 && (a.Gruppe & kArkiv))
      ud.push_back(std::string(a.Aktivitet, strnlen(a.Aktivitet, sizeof a.Aktivitet)) +
                   (a.Gruppe == kArkiv ? "" : " (other groups kept)"));
  return ud;
}

// What the chart showed as the texts given leave it: the status bar's
// date, the week number over the current column (its two digits drawn on
// the cursor's colour), the activity the line under the chart names, and
// the rows' activities by their place in the pane of the row names (the
// pane that names the most).
struct Gantt {
  long dato = 0;
  int uge = 0;
  std::string linje;
  std::map<int, std::string> raekker;
};

Gantt Laes(const Vej &v, const std::vector<Tegnet> &t) {
  std::set<std::string> aktiviteter;
  for (const AktiRec &a : LaesTabelFil<AktiRec>(v.Data() / "data" / "akti.DAT"))
    aktiviteter.insert(std::string(a.Aktivitet, strnlen(a.Aktivitet, sizeof a.Aktivitet)));
  Gantt g;
  g.dato = veje::ProgramDato(t);
  std::map<std::string, std::map<int, std::string>> ruder;
  std::map<int, std::string> tiere, enere;
  int x = -1;
  for (const Tegnet &d : t) {
    if (d.klasse == "DummyWndClass" && d.bund == "0A246A" && (d.y == 12 || d.y == 23) && d.tekst.size() == 1) {
      (d.y == 12 ? tiere : enere)[d.x] = d.tekst;
      x = d.x;
    }
    if (d.klasse == "GantWndClass" && d.x == 6 && aktiviteter.count(Trim(d.tekst))) g.linje = Trim(d.tekst);
    if (d.klasse == "DummyWndClass" && d.x == 2 && aktiviteter.count(Trim(d.tekst))) ruder[d.vindue][d.y] = Trim(d.tekst);
  }
  for (const auto &[vindue, raekker] : ruder)
    if (raekker.size() > g.raekker.size()) g.raekker = raekker;
  if (x >= 0 && tiere.count(x) && enere.count(x)) g.uge = std::atoi((tiere[x] + enere[x]).c_str());
  return g;
}

std::vector<std::string> Navne(const std::map<int, std::string> &raekker) {
  std::vector<std::string> ud;
  for (const auto &[y, navn] : raekker) ud.push_back(navn);
  return ud;
}

constexpr const char *kGantt = R"VEJ(
gantt() {
  skridt "F9: the activities' Gantt"
  xdotool mousemove 640 600 click 1
  rolig 5
  tast F9
  tekst_merke gantt
}
)VEJ";

TEST(GanttVej, TheDateAndTheRowLineFollowTheKeysAndAnArchivedRowStaysOutAfterARestart) {
  VEJ_MED_SKOLE(v, "gantt");
  ASSERT_TRUE(Arkiverede(v).empty());
  ASSERT_TRUE(v.Koer(std::string(kGantt) + R"VEJ(
vej_start
gantt
skridt "Right: the next week"
tast Right
tekst_merke hoejre
skridt "Left: back"
tast Left
tekst_merke venstre
skridt "Down: the next row"
tast Down
tekst_merke ned
skridt "Up: back"
tast Up
tekst_merke op
skridt "Ctrl+Delete on the next row: its activity archived"
tast Down
tekst_merke naeste
tast ctrl+Delete
tekst_merke arkiveret
vej_luk
)VEJ")) << v.log;
  auto ved = [&](const char *merke) { return Laes(v, TegnetMellem(v, "start", merke)); };
  const Gantt aaben = ved("gantt"), hoejre = ved("hoejre"), venstre = ved("venstre"), ned = ved("ned"), op = ved("op"),
              naeste = ved("naeste"), arkiveret = ved("arkiveret");
  ASSERT_NE(aaben.dato, 0) << "no date in the status bar";
  ASSERT_NE(aaben.uge, 0) << "no current week over the chart";
  ASSERT_FALSE(aaben.linje.empty()) << "no line under the chart";
  struct Skridt {
    const char *navn;
    const Gantt &g;
    long dato;
  };
  for (const Skridt &s : {Skridt{"F9", aaben, aaben.dato}, Skridt{"Right", hoejre, veje::PlusDage(aaben.dato, 7)},
                          Skridt{"Left", venstre, aaben.dato}}) {
    SCOPED_TRACE(s.navn);
    EXPECT_EQ(s.g.dato, s.dato) << "the date did not follow the week";
    EXPECT_EQ(s.g.uge, static_cast<int>(veje::DatoUge(s.g.dato) % 100))
        << "the date " << s.g.dato << " is not in the week of the current column";
    EXPECT_EQ(s.g.linje, aaben.linje) << "the row's line changed with the week";
  }
  // The rows in the chart's order: Down makes the one after the current
  // row current, Up the current one again.
  const std::vector<std::string> raekker = Navne(aaben.raekker);
  const auto efter = std::find(raekker.begin(), raekker.end(), aaben.linje);
  ASSERT_TRUE(efter != raekker.end() && efter + 1 != raekker.end()) << "the current row is not in the chart";
  EXPECT_EQ(ned.linje, *(efter + 1)) << "the line did not follow the row";
  EXPECT_EQ(op.linje, aaben.linje) << "the line did not come back with the row";
  EXPECT_EQ(naeste.linje, *(efter + 1));
  EXPECT_EQ(arkiveret.linje, aaben.linje) << "the row before the archived one is not current";
  const Gantt efterArkiv = Laes(v, TegnetMellem(v, "naeste", "arkiveret"));
  for (const auto &[y, navn] : efterArkiv.raekker) EXPECT_NE(navn, naeste.linje) << "the archived row is still in the chart";

  const auto arkiv = Arkiverede(v);
  EXPECT_EQ(arkiv, std::vector<std::string>{naeste.linje}) << "not the row's activity alone in the archive group";
  EXPECT_EQ(veje::IniVaerdi(v.Data() / "ini" / "tavo.ini", "flag", "exportergrupper"), "1");

  ASSERT_TRUE(v.Koer(std::string(kGantt) + R"VEJ(
vej_start
gantt
skridt "Right: the next week"
tast Right
tekst_merke hoejre
vej_luk
)VEJ")) << v.log;
  const Gantt igen = Laes(v, TegnetMellem(v, "start", "gantt"));
  EXPECT_EQ(igen.raekker, efterArkiv.raekker) << "the chart's rows are not as the first start left them";
  const Gantt igenHoejre = Laes(v, TegnetMellem(v, "start", "hoejre"));
  EXPECT_EQ(igenHoejre.dato, veje::PlusDage(igen.dato, 7)) << "the date did not follow the week";
  EXPECT_EQ(igenHoejre.uge, static_cast<int>(veje::DatoUge(igenHoejre.dato) % 100));
  EXPECT_EQ(Arkiverede(v), arkiv);
}

}  // namespace
