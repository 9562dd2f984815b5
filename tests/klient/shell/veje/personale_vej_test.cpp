// The staff-time roads: F12 opens the posting window of an activity; two
// hours posted on its current employee on the day the month pane's cursor
// stands on (the status bar's date pane shows that day) are in
// data\timoak.dat after the close as one whole posting of that activity,
// employment, date and size; the keys go on working after the entry (the
// timesheet opens with Shift+F2 and the employee Gantt with F9). A second
// road reads the posting's figures as numbers from the text that the hours
// statement and the timesheet below the posting window draw: each grows by
// exactly the two hours, in the posting's month and week, and shows the
// same after a restart.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "KATALOG.h"
#include "tabel_fil.h"
#include "vej.h"
#include "vej_dato.h"
#include "vej_filer.h"
#include "vej_tabeller.h"
#include "vej_tekst.h"

namespace {

using veje::Tegnet;
using veje::TegnetMellem;
using veje::Trim;
using veje::Vej;

// A posting whole, as data\timoak.dat holds it.
struct Postering {
  unsigned long maaned;
  uint32_t dato, dag;
  int32_t timer;
  uint32_t akti, anfo;
  int ejer, status;
  bool operator==(const Postering &) const = default;
  bool operator<(const Postering &o) const {
    return std::tie(maaned, dato, akti, anfo, timer) < std::tie(o.maaned, o.dato, o.akti, o.anfo, o.timer);
  }
};
std::ostream &operator<<(std::ostream &o, const Postering &p) {
  return o << "month " << p.maaned << " date " << p.dato << " day " << p.dag << " hours x 100 " << p.timer
           << " activity " << p.akti << " employment " << p.anfo << " owner " << p.ejer << " status " << p.status;
}

std::multiset<Postering> Posteringer(const Vej &v) {
  std::multiset<Postering> ud;
  for (const auto &r : veje::LaesSideFil<TimoakRaekke>(v.Data() / "data" / "timoak.dat"))
    if (r.r.Status != 0)
      ud.insert({r.spand, r.r.Dato, r.r.Maaneddag, r.r.Timer, r.r.akti_id, r.r.anfo_id, r.r.Ejer, r.r.Status});
  return ud;
}

std::vector<Postering> Nye(const std::multiset<Postering> &foer, const std::multiset<Postering> &efter) {
  std::vector<Postering> ud;
  std::multiset<Postering> rest = foer;
  for (const Postering &p : efter) {
    const auto i = rest.find(p);
    if (i != rest.end()) rest.erase(i);
    else ud.push_back(p);
  }
  return ud;
}

// What the posting window showed when the hours were typed: its activity
// (the main-object line, in the activity colour), its current employee (the
// partner row drawn in the cursor's grey: initials and number) and the date
// the date pane showed for the month pane's cursor.
struct Postet {
  std::string akti, initialer, nr;
  long dato = 0;
};

Postet LaesPostet(const Vej &v, const char *fra, const char *dag) {
  Postet p;
  const std::vector<Tegnet> t = TegnetMellem(v, fra, dag);
  const auto akti = veje::Sidst(t, "DummyWndClass", [](const Tegnet &x) {
    return x.x == 2 && x.farve == "0000C0" && x.titel.find("TAVO-skema") != std::string::npos;
  });
  if (akti) p.akti = Trim(akti->tekst);
  const auto raekke = veje::Raekke(t, "DummyWndClass", "D4D0C8", "TAVO-skema");
  p.initialer = veje::Navngiver(v, "meda", &MedaRec::Initialer, raekke);
  p.nr = veje::Loebenummer(raekke);
  p.dato = veje::ProgramDato(t);
  return p;
}

// The posting is the one the user made: two hours of the window's
// activity on its current employment, on the day the cursor stood on, the
// installation's own and not yet sent.
void TjekPostering(const Vej &v, const Postering &p, const Postet &postet) {
  ASSERT_NE(postet.dato, 0) << "the date pane showed no date";
  EXPECT_EQ(p.dato, static_cast<uint32_t>(postet.dato)) << "not the day the cursor stood on";
  EXPECT_EQ(p.dag, static_cast<uint32_t>(postet.dato % 100));
  EXPECT_EQ(p.maaned, static_cast<unsigned long>(postet.dato / 100));
  EXPECT_EQ(p.timer, 200) << "not two hours";
  EXPECT_EQ(p.ejer, 1) << "not the installation's own";
  EXPECT_EQ(p.status & (64 | 32 | 8), 64) << "not an own posting waiting to be sent";
  const auto akti = veje::Tabel<AktiRec>(v, "akti");
  const auto anfo = veje::Tabel<AnfoRec>(v, "anfo");
  const auto meda = veje::Tabel<MedaRec>(v, "meda");
  ASSERT_TRUE(p.akti < akti.size() && p.anfo < anfo.size() && anfo[p.anfo].meda_id < meda.size());
  EXPECT_EQ(veje::Felt(akti[p.akti].Aktivitet), postet.akti) << "not the posting window's activity";
  EXPECT_EQ(veje::Felt(meda[anfo[p.anfo].meda_id].Initialer) + " " + veje::Felt(anfo[p.anfo].Loebenummer),
            postet.initialer + " " + postet.nr)
      << "not the current employee";
}

// Tab goes to the month's day list, Down Down two days on, Enter opens the
// day's hours cell; 2 and Enter post two hours. Marks: "dag" once the
// cursor stands on the day, "postet" after the posting.
constexpr const char *kPoster = R"VEJ(
poster() {
  skridt "two hours on the current employee"
  tast Tab
  tast Down
  tast Down
  tekst_merke dag
  tast Return
  skriv 2
  tast Return
  rolig 10
  tekst_merke postet
}
)VEJ";

// The posting window's first employee row, where the made-up school's
// first activity with postings lists it on the 1280 x 1024 screen (the
// window opens on it, so the click need not change the screen).
TEST(PersonaleVej, HoursPostedInThePostingWindowAreKeptAndTheKeysGoOnWorking) {
  VEJ_MED_SKOLE(v, "personale");
  const auto foer = Posteringer(v);
  ASSERT_TRUE(v.Koer(std::string(kPoster) + R"VEJ(
vej_start
skridt "F12: the posting window"
xdotool mousemove 640 600 click 1
rolig 5
tast F12
tekst_merke f12
skridt "the first employee"
xdotool mousemove 150 182 click 1
rolig 5
poster
skridt "Shift+F2: the timesheet"
tast shift+F2
skridt "F9: the Gantt"
tast F9
vej_luk
)VEJ")) << v.log;
  const auto efter = Posteringer(v);
  const auto nye = Nye(foer, efter);
  ASSERT_EQ(nye.size(), 1u) << "not one new posting\n" << v.log;
  EXPECT_EQ(Nye(efter, foer).size(), 0u) << "a posting that was there is gone";
  TjekPostering(v, nye[0], LaesPostet(v, "f12", "dag"));
  // The next start loads it and its close keeps it.
  ASSERT_TRUE(v.Koer("vej_start\nskridt \"F12\"\nxdotool mousemove 640 600 click 1\nrolig 5\ntast F12\nvej_luk\n"))
      << v.log;
  EXPECT_EQ(Posteringer(v), efter);
}

// The texts as they stand after the texts given: the last drawn at each
// place of each window.
std::map<std::tuple<std::string, int, int>, Tegnet> Tilstand(const std::vector<Tegnet> &t) {
  std::map<std::tuple<std::string, int, int>, Tegnet> ud;
  for (const Tegnet &d : t) ud[{d.vindue, d.x, d.y}] = d;
  return ud;
}

bool Tal(const std::string &t, double *v) {
  std::string s = Trim(t);
  for (char &c : s)
    if (c == ',') c = '.';
  char *slut = nullptr;
  *v = std::strtod(s.c_str(), &slut);
  return !s.empty() && slut && *slut == 0;
}

// The hours statement's figures by its rows: each row's name as the window
// writes it at its left, and the figures on the same screen line between
// it and the names at the right (the month, its plan and difference, the
// period, its plan and difference), left to right.
std::map<std::string, std::vector<double>> Opgoerelse(const std::vector<Tegnet> &t) {
  const auto tilstand = Tilstand(t);
  std::map<std::string, std::vector<double>> ud;
  for (const auto &[sted, navn] : tilstand) {
    if (navn.klasse != "MedOpgWndClass" || navn.x != 4 || Trim(navn.tekst).empty()) continue;
    int hoejre = 1 << 30;
    for (const auto &[s2, h] : tilstand)
      if (h.klasse == "MedOpgWndClass" && h.vindue == navn.vindue && h.y == navn.y && h.x > navn.x) hoejre = std::min(hoejre, h.sx);
    std::map<int, double> tal;
    double v;
    for (const auto &[s2, f] : tilstand)
      if (f.klasse == "DummyWndClass" && std::abs(f.sy - navn.sy) <= 4 && f.sx > navn.sx && f.sx < hoejre && Tal(f.tekst, &v))
        tal[f.sx] = v;
    for (const auto &[x, tv] : tal) ud[Trim(navn.tekst)].push_back(tv);
  }
  return ud;
}

// The timesheet's lines: the pane that writes "Ialt" on its first line,
// read by the columns its heading names; each line's week carried down
// from the line that writes it. The totals line has week 0.
struct Linje {
  int uge;
  std::string akti;
  double timer;
};
std::vector<Linje> Timeseddel(const std::vector<Tegnet> &t) {
  const auto tilstand = Tilstand(t);
  std::map<std::string, int> kol;
  std::string rude;
  for (const auto &[sted, d] : tilstand) {
    if (d.klasse != "DummyWndClass") continue;
    const std::string navn = Trim(d.tekst);
    if (navn == "UgeNr" || navn == "Aktivitet" || navn == "Timer") kol[navn] = d.x;
    if (navn == "Ialt" && d.x == 0) rude = d.vindue;
  }
  std::map<int, std::map<int, std::string>> linjer;
  for (const auto &[sted, d] : tilstand)
    if (d.vindue == rude) linjer[d.y][d.x] = Trim(d.tekst);
  std::vector<Linje> ud;
  int uge = 0;
  for (const auto &[y, l] : linjer) {
    auto felt = [&](const char *navn) {
      const auto k = kol.find(navn);
      const auto f = k == kol.end() ? l.end() : l.find(k->second);
      return f == l.end() ? std::string() : f->second;
    };
    if (!felt("UgeNr").empty() && felt("UgeNr") != "Ialt") uge = std::atoi(felt("UgeNr").c_str());
    double timer = 0;
    if (!Tal(felt("Timer"), &timer)) continue;
    ud.push_back({felt("UgeNr") == "Ialt" ? 0 : uge, felt("Aktivitet"), timer});
  }
  return ud;
}

// The hours of the totals line (week 0) or of the lines of an activity in
// a week.
double Timer(const std::vector<Linje> &linjer, int uge, const std::string &akti) {
  double sum = 0;
  for (const Linje &l : linjer)
    if (l.uge == uge && l.akti == akti) sum += l.timer;
  return sum;
}

// F12's screen holds, below the posting window, the hours statement
// (bottom left) and the timesheet (bottom right), both following the
// program's current employment. A click on the posting window's second
// employee row and then on its first make the first one current; the two
// windows' figures are read before and after two hours are posted on that
// employee, and again after a restart, the same steps taken.
constexpr const char *kOpgoerelser = R"VEJ(
opgoerelser() {
  skridt "F12: the posting window over the hours statement and the timesheet"
  xdotool mousemove 640 600 click 1
  rolig 5
  tast F12
  tekst_merke f12
  skridt "the first employee current"
  xdotool mousemove 150 194 click 1
  rolig 10
  xdotool mousemove 150 182 click 1
  rolig 10
  tekst_merke foer
}
)VEJ";

TEST(PersonaleVej, HoursPostedShowInTheHoursStatementAndTheTimesheetAlsoAfterARestart) {
  VEJ_MED_SKOLE(v, "opgoerelser");
  const auto foerPoster = Posteringer(v);
  ASSERT_TRUE(v.Koer(std::string(kOpgoerelser) + kPoster + R"VEJ(
vej_start
opgoerelser
poster
vej_luk
)VEJ")) << v.log;
  const auto nye = Nye(foerPoster, Posteringer(v));
  ASSERT_EQ(nye.size(), 1u) << "not one new posting\n" << v.log;
  const Postet postet = LaesPostet(v, "f12", "dag");
  TjekPostering(v, nye[0], postet);
  const auto foer = TegnetMellem(v, "start", "foer"), efter = TegnetMellem(v, "start", "postet");
  const auto opgFoer = Opgoerelse(foer), opgEfter = Opgoerelse(efter);
  const auto tidFoer = Timeseddel(foer), tidEfter = Timeseddel(efter);

  ASSERT_TRUE(v.Koer(std::string(kOpgoerelser) + R"VEJ(
vej_start
opgoerelser
vej_luk
)VEJ")) << v.log;
  const auto igen = TegnetMellem(v, "start", "foer");
  const auto opgIgen = Opgoerelse(igen);
  const auto tidIgen = Timeseddel(igen);

  // Both windows show the posted employee.
  for (const auto *t : {&foer, &efter, &igen}) {
    const auto ansat = veje::Sidst(*t, "DummyWndClass", [&](const Tegnet &x) {
      return x.x == 2 && x.farve == "800000" && Trim(x.tekst) == postet.initialer;
    });
    EXPECT_TRUE(ansat.has_value()) << "the windows do not show " << postet.initialer;
  }
  // The statement: the month's and the period's total grow by the two
  // hours, and the restart shows the same.
  ASSERT_TRUE(opgFoer.count("Ialt") && opgEfter.count("Ialt")) << "no totals row in the hours statement";
  ASSERT_GE(opgFoer.at("Ialt").size(), 4u);
  ASSERT_EQ(opgEfter.at("Ialt").size(), opgFoer.at("Ialt").size());
  EXPECT_EQ(opgEfter.at("Ialt")[0] - opgFoer.at("Ialt")[0], 2) << "the month's total";
  EXPECT_EQ(opgEfter.at("Ialt")[3] - opgFoer.at("Ialt")[3], 2) << "the period's total";
  EXPECT_EQ(opgIgen, opgEfter) << "the hours statement is another after a restart";
  // The timesheet: its total and the activity's line in the posting's
  // week grow by 2.00 hours.
  const int uge = static_cast<int>(veje::DatoUge(postet.dato) % 100);
  EXPECT_DOUBLE_EQ(Timer(tidEfter, 0, "") - Timer(tidFoer, 0, ""), 2.0) << "the timesheet's total";
  EXPECT_DOUBLE_EQ(Timer(tidEfter, uge, postet.akti) - Timer(tidFoer, uge, postet.akti), 2.0)
      << "the timesheet's line of " << postet.akti << " in week " << uge;
  EXPECT_DOUBLE_EQ(Timer(tidIgen, 0, ""), Timer(tidEfter, 0, "")) << "the timesheet is another after a restart";
  EXPECT_DOUBLE_EQ(Timer(tidIgen, uge, postet.akti), Timer(tidEfter, uge, postet.akti));
}

}  // namespace
