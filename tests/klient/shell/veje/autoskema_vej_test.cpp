// The AutoSkema road: from the plan window the current week goes to the
// automatic timetabling behind the job-server stand-in, its answer comes
// back through the same contact and is imported as the week's AutoSkema
// events; the next export of the week, after a restart, takes them away
// again and does not hand them to AutoSkema as fixed events.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "KATALOG.h"
#include "skema_skridt.h"
#include "vej_tabeller.h"

namespace {

using veje::Begivenhed;
using veje::Laes;
using veje::Levende;
using veje::Nye;
using veje::Tabel;
using veje::Vej;

// Alt+F2 opens the plan window; Shift+Ctrl+E exports the week with the
// other plan groups offered, up to the server's login. Then either the
// login is answered and, once the answer has come (the contact asks for it
// after the 30 seconds it gives the module), Shift+Ctrl+I imports it; a
// copy of the answer is kept as rod/svar.json for the test. Or the login
// is cancelled, leaving the export in data\as_exp.json.
constexpr const char *kRundtur = R"VEJ(
eksport() {
  skridt "Alt+F2: the plan window"
  xdotool mousemove 640 600 click 1
  tast alt+F2
  rolig 20
  skridt "Shift+Ctrl+E: the week to AutoSkema"
  tast shift+ctrl+e
  vent_vindue "Medarbejder i andre plan grupper"
  xdotool key Return
  vent_vindue "Eksport afsluttet!"
  skridt "the server's login"
  xdotool key Return
  vent_vindue "Server-logon" 30
}
eksport_uden_kontakt() {
  eksport
  skridt "the login cancelled"
  xdotool key Escape
  vent_vaek "Server-logon"
  rolig 10
}
autoskema() {
  eksport
  skridt "the answer fetched"
  xdotool type demo
  xdotool key Return
  vent_fil "$data/data/as_imp.json" 60
  cp "$data/data/as_imp.json" "$rod/svar.json"
  rolig 10
  skridt "Shift+Ctrl+I: the answer imported"
  tast shift+ctrl+i
  vent_vindue "Import afsluttet!" 60
  xdotool key Return
  vent_vaek "Import afsluttet!"
  rolig 10
}
)VEJ";

// An AutoSkema event whole, as the answer places it and as the schedule
// file holds it: its date, lesson and times, and the central ids of its
// activities, teachers and rooms.
struct AutoBeg {
  long dato, lektion, start, slut;
  std::set<long> akti, anfo, loka;
  bool operator<(const AutoBeg &o) const {
    return std::tie(dato, lektion, start, slut, akti, anfo, loka) <
           std::tie(o.dato, o.lektion, o.start, o.slut, o.akti, o.anfo, o.loka);
  }
  bool operator==(const AutoBeg &o) const { return !(*this < o) && !(o < *this); }
};
std::ostream &operator<<(std::ostream &o, const AutoBeg &b) {
  o << "date " << b.dato << " lesson " << b.lektion << " " << b.start << "-" << b.slut;
  for (const auto &[hvad, ids] : {std::pair{" activities", &b.akti}, {" teachers", &b.anfo}, {" rooms", &b.loka}}) {
    o << hvad;
    for (long id : *ids) o << " " << id;
  }
  return o;
}

// The numbers of a JSON list in the text ("[1,2]" or "[{"anfo_id":1}]").
std::set<long> Liste(const std::string &tekst) {
  std::set<long> ud;
  const std::regex tal(R"RE((\d+))RE");
  for (std::sregex_iterator i(tekst.begin(), tekst.end(), tal), slut; i != slut; ++i) ud.insert(std::stol((*i)[1]));
  return ud;
}

// The events of an answer, one object a line as the stand-in writes it.
std::multiset<AutoBeg> Svar(const Vej &v) {
  std::multiset<AutoBeg> ud;
  std::stringstream s(Laes(v.rod / "svar.json"));
  auto tal = [](const std::string &l, const char *navn) {
    std::smatch m;
    return std::regex_search(l, m, std::regex(std::string("\"") + navn + "\":(-?\\d+)")) ? std::stol(m[1]) : -1L;
  };
  auto liste = [](const std::string &l, const char *navn) {
    std::smatch m;
    return std::regex_search(l, m, std::regex(std::string("\"") + navn + "\":\\[([^\\]]*)\\]")) ? Liste(m[1])
                                                                                                 : std::set<long>{};
  };
  for (std::string l; std::getline(s, l);)
    if (l.find("\"skemabeg_id\"") != std::string::npos)
      ud.insert({tal(l, "dato"), tal(l, "lektion"), tal(l, "start"), tal(l, "slut"), liste(l, "akti"),
                 liste(l, "undervisere"), liste(l, "loka")});
  return ud;
}

// The AutoSkema events of the schedule file, whole, each with the central
// ids of its participants; their records are given back in ejede.
std::multiset<AutoBeg> AutoSkemaBeg(const Vej &v, const std::vector<Begivenhed> &foer, std::vector<Begivenhed> *ejede) {
  const auto akti = Tabel<AktiRec>(v, "akti");
  const auto anfo = Tabel<AnfoRec>(v, "anfo");
  const auto loka = Tabel<LokaRec>(v, "loka");
  std::multiset<AutoBeg> ud;
  for (const Begivenhed &b : Nye(foer, Levende(v.Data())))
    if (b.status & SKE_AUTOSKEMA) {
      AutoBeg a{veje::UgeDagDato(b.uge, b.dag), b.lektion, b.start, b.slut, {}, {}, {}};
      for (uint32_t r : b.aktier) a.akti.insert(r < akti.size() ? akti[r].id : -1L);
      for (uint32_t r : b.ansatte) a.anfo.insert(r < anfo.size() ? anfo[r].id : -1L);
      for (uint32_t r : b.lokaler) a.loka.insert(r < loka.size() ? loka[r].id : -1L);
      ud.insert(a);
      ejede->push_back(b);
    }
  return ud;
}

TEST(AutoSkemaVej, TheWeeksAnswerIsImportedAsOwnEventsAndTheNextExportAfterARestartTakesThemAway) {
  VEJ_MED_SKOLE(v, "autoskema");
  const auto foer = Levende(v.Data());

  ASSERT_TRUE(v.Koer(std::string(kRundtur) + "vej_start\nautoskema\nvej_luk\n")) << v.log;
  const auto svar1 = Svar(v);
  ASSERT_FALSE(svar1.empty()) << "the stand-in placed nothing";
  std::vector<Begivenhed> nye;
  EXPECT_EQ(AutoSkemaBeg(v, foer, &nye), svar1);
  for (const Begivenhed &b : nye) {
    EXPECT_EQ(b.uge, 202632u);
    EXPECT_EQ(b.ejer, 1) << "an AutoSkema event that is not the installation's own";
  }
  for (const char *fil : {"as_exp.json", "as_imp.json"})
    EXPECT_FALSE(veje::fs::exists(v.Data() / "data" / fil)) << fil << " is left";

  ASSERT_TRUE(v.Koer(std::string(kRundtur) + "vej_start\neksport_uden_kontakt\nvej_luk\n")) << v.log;
  nye.clear();
  EXPECT_TRUE(AutoSkemaBeg(v, foer, &nye).empty()) << "the week's AutoSkema events outlived its next export";
  const std::string eksport = Laes(v.Data() / "data" / "as_exp.json");
  const size_t fra = eksport.find("\"skemabegivenheder\":[");
  ASSERT_NE(fra, std::string::npos) << eksport.substr(0, 400);
  const std::string faste = eksport.substr(fra, eksport.find(']', fra) - fra);
  EXPECT_EQ(faste.find('{'), std::string::npos) << "the export hands AutoSkema its own events back: " << faste;
}

}  // namespace
