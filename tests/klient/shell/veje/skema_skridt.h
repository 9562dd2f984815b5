// What the schedule roads share: the steps that place a lesson with the
// keys, what the windows showed the user as chosen (read from the text
// they drew), and the live events of data\skemabeg.dat read whole with the
// file's own layout after the program has ended.
#pragma once

#include <algorithm>
#include <chrono>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "../skemabeg_fil.h"
#include "KATALOG.h"
#include "vej.h"
#include "vej_dato.h"
#include "vej_filer.h"
#include "vej_sendt.h"
#include "vej_tabeller.h"
#include "vej_tekst.h"

namespace veje {

// F5 opens the week of all activities with the cursor on the first
// activity's first lesson; Down Right Right is Monday's second lesson of
// the third activity, where Enter opens the entry window. The first
// employee and the first room are chosen, the lesson marked, and Alt+O
// then Enter approve it. A whole day is placed the same way with Shift+D.
constexpr const char *kPlacer = R"VEJ(
skema_f5() {
  skridt "F5: all activities in a week"
  xdotool mousemove 640 600 click 1
  tast F5
  # A slow machine paints the window before it takes the keys: a second
  # quiet spell before the first key, or it goes to no window.
  rolig 10
}
placer() {
  skema_f5
  skridt "the entry window on Monday's second lesson"
  tast Down Right Right
  tekst_merke celle
  xdotool key Return
  vent_vindue "Ny skemabegivenhed"
  skridt "an employee, a room and the lesson marked"
  tekst_merke ansat
  tast alt+m Down space
  tekst_merke lokale
  tast alt+l Down space
  tekst_merke lektion
  tast alt+e space
  skridt "the event approved"
  tast alt+o
  xdotool key Return
  vent_vaek "Ny skemabegivenhed"
  rolig 10
}
# Shift+D on Monday of the same activity opens the entry window for a
# whole day; the first employee and the first room are chosen, the day is
# marked in the day view of its strip, and Alt+O then Enter approve it.
placer_hel_dag() {
  skema_f5
  skridt "the entry window for a whole day on Monday"
  tast Down Right Right
  tekst_merke celle
  xdotool key shift+d
  vent_vindue "Ny skemabegivenhed"
  skridt "an employee, a room and the day marked"
  tekst_merke ansat
  tast alt+m Down space
  tekst_merke lokale
  tast alt+l Down space
  tekst_merke lektion
  tast alt+d space
  skridt "the whole day approved"
  tast alt+o
  xdotool key Return
  vent_vaek "Ny skemabegivenhed"
  rolig 10
}
# Ctrl+R on the lesson at the cursor: the find dialog's OK marks it, Enter
# opens it in the change window, where the event is chosen on its grid and
# the next room is added to it before Alt+O and Enter approve the change.
ret_lokale() {
  skridt "Ctrl+R: the lesson marked for change"
  tast ctrl+r
  vent_vindue "Find begivenheder der skal rettes"
  xdotool key Return
  vent_vaek "Find begivenheder der skal rettes"
  rolig 10
  skridt "the change window"
  xdotool key Return
  vent_vindue "Ret skemabegivenhed"
  skridt "a room added"
  tast_stille alt+e space
  tekst_merke lokale2
  tast alt+l Down space
  tekst_merke rettet
  skridt "the change approved"
  tast alt+o
  xdotool key Return
  vent_vaek "Ret skemabegivenhed"
  rolig 10
}
# F11: the export written, the server contacted and the central system's
# answer fetched and imported. The stand-in's log runs on from start to
# start, so only its lines after the keys count.
eksporter() {
  local jlog=$rod/standins/jobserver/log foer
  foer=$(cat "$jlog" 2>/dev/null | wc -l)
  skridt "F11: the export dialog"
  tast F11
  vent_vindue "Eksport til server"
  skridt "the export written"
  xdotool key Return
  vent_vindue "=Eksport"
  skridt "the server's login"
  xdotool key Return
  vent_vindue "Server-logon"
  skridt "the export sent"
  xdotool type demo
  xdotool key Return
  for _ in $(seq 600); do tail -n "+$((foer + 1))" "$jlog" | grep -q "del job/" && break; sleep 0.1; done
  tail -n "+$((foer + 1))" "$jlog" | grep -q "#central svar" || fejl "the central system did not answer"
  tail -n "+$((foer + 1))" "$jlog" | grep -q "del job/" || fejl "the answer was not fetched"
  for _ in $(seq 600); do [ -e "$data/data/imp.dat" ] || [ -e "$data/data/imp.dat.gz" ] || break; sleep 0.1; done
  rolig 10
}
)VEJ";

// The live events of the file, whole: week, day, lesson, owner, status,
// times, id, the activity, employee and room of the first row, and the
// participants of all its rows (record numbers).
struct Begivenhed {
  uint32_t uge, nr;
  uint8_t dag, lektion, ejer;
  uint32_t status, akti, anfo, loka;
  uint32_t start = 0, slut = 0, id = 0;
  std::multiset<uint32_t> aktier, ansatte, lokaler;
  bool operator<(const Begivenhed &o) const { return std::tie(uge, nr) < std::tie(o.uge, o.nr); }
};

inline std::vector<Begivenhed> Levende(const fs::path &data) {
  std::vector<Begivenhed> ud;
  const std::vector<SkemabegFilRaekke> alle = LaesSkemabegFil((data / "data" / "skemabeg.dat").string());
  for (const SkemabegFilRaekke &r : alle)
    if (r.rec.Forste == r.nr && r.rec.Status != 0 && (r.rec.Status & SKE_SLETTET) == 0) {
      Begivenhed b{r.uge, r.nr, r.rec.Dag, r.rec.Lektion, r.rec.Ejer, r.rec.Status, r.rec.akti_id, r.rec.anfo_id,
                   r.rec.loka_id};
      b.start = r.rec.Starttid, b.slut = r.rec.Sluttid, b.id = r.rec.id;
      for (const SkemabegFilRaekke &d : alle)
        if (d.uge == r.uge && d.rec.Forste == r.nr && d.rec.Status != 0) {
          if (d.rec.akti_id) b.aktier.insert(d.rec.akti_id);
          if (d.rec.anfo_id) b.ansatte.insert(d.rec.anfo_id);
          if (d.rec.loka_id) b.lokaler.insert(d.rec.loka_id);
        }
      ud.push_back(b);
    }
  return ud;
}

// What the user chose, read from what the windows showed: the program's
// date, the activity whose column the cursor stood on in the week of all
// activities (its heading drawn white), and the cursor rows of the entry
// window's employee list (initials, number) and room list when Space
// marked them.
struct Valgt {
  long dato = 0;
  std::string akti, initialer, nr;
  std::multiset<std::string> lokaler;
};

// The texts of the last row the cursor stood on (drawn white) in a list
// of the entry or change window while its title named the list.
inline std::set<std::string> Markeret(const std::vector<Tegnet> &t, const std::string &liste) {
  return Raekke(t, "BrikIndRudeWndClass", "FFFFFF", liste);
}

// The marks are "celle", "ansat", "lokale" and "lektion" with the suffix
// given: set before the cell's keys end, before the employee's, the room's
// and the lesson's keys.
inline Valgt LaesValgt(const Vej &v, const std::string &n = "") {
  Valgt ud;
  const std::vector<Tegnet> foer = TegnetMellem(v, "start", "celle" + n);
  ud.dato = ProgramDato(foer);
  const auto kol = Sidst(foer, "DummyWndClass", [](const Tegnet &x) {
    return x.y == 1 && x.farve == "FFFFFF" && x.titel.find("TAVO-skema") != std::string::npos && !Trim(x.tekst).empty();
  });
  if (kol) ud.akti = Trim(kol->tekst);
  // The employee's row: the initials and the employment's number.
  const auto ansat = Markeret(TegnetMellem(v, "ansat" + n, "lokale" + n), "medarbejder");
  ud.initialer = Navngiver(v, "meda", &MedaRec::Initialer, ansat);
  ud.nr = Loebenummer(ansat);
  const std::string lokale =
      Navngiver(v, "loka", &LokaRec::Lokalenr, Markeret(TegnetMellem(v, "lokale" + n, "lektion" + n), "lokale"));
  if (!lokale.empty()) ud.lokaler.insert(lokale);
  return ud;
}

// The names of an event's participants as the windows show them: the
// activities, the employees as "INITIALS NUMBER" and the rooms.
struct Navne {
  std::multiset<std::string> aktier, ansatte, lokaler;
  bool operator==(const Navne &) const = default;
};
inline Navne NavneAf(const Vej &v, const Begivenhed &b) {
  const auto akti = Tabel<AktiRec>(v, "akti");
  const auto anfo = Tabel<AnfoRec>(v, "anfo");
  const auto meda = Tabel<MedaRec>(v, "meda");
  const auto loka = Tabel<LokaRec>(v, "loka");
  Navne n;
  for (uint32_t a : b.aktier) n.aktier.insert(a < akti.size() ? Felt(akti[a].Aktivitet) : "?");
  for (uint32_t a : b.ansatte)
    n.ansatte.insert(a < anfo.size() && anfo[a].meda_id < meda.size()
                         ? Felt(meda[anfo[a].meda_id].Initialer) + " " + Felt(anfo[a].Loebenummer)
                         : "?");
  for (uint32_t l : b.lokaler) n.lokaler.insert(l < loka.size() ? Felt(loka[l].Lokalenr) : "?");
  return n;
}
inline std::ostream &operator<<(std::ostream &o, const Navne &n) {
  auto liste = [&](const char *hvad, const std::multiset<std::string> &m) {
    o << hvad << ":";
    for (const std::string &s : m) o << " " << s;
  };
  liste("activities", n.aktier);
  liste("; employees", n.ansatte);
  liste("; rooms", n.lokaler);
  return o;
}

// The events of the second list that the first does not hold.
inline std::vector<Begivenhed> Nye(const std::vector<Begivenhed> &foer, const std::vector<Begivenhed> &efter) {
  std::vector<Begivenhed> ud;
  for (const Begivenhed &b : efter)
    if (std::none_of(foer.begin(), foer.end(), [&](const Begivenhed &f) {
          return f.uge == b.uge && f.dag == b.dag && f.lektion == b.lektion && f.akti == b.akti;
        }))
      ud.push_back(b);
  return ud;
}


// The event is the one the user placed: in the week the schedule showed on
// the program's date, on the day and lesson given, at its ring system's
// times for that lesson (a whole day, lesson 0: a span of the day), with
// the activity, employee and room chosen, the installation's own with the
// status given (not yet sent, unless the server has confirmed it).
inline void TjekPlaceret(const Vej &v, const Begivenhed &b, const Valgt &valgt, int dag, int lektion,
                         uint32_t status = SKE_EGEN) {
  SCOPED_TRACE("the event of week " + std::to_string(b.uge) + " row " + std::to_string(b.nr));
  ASSERT_NE(valgt.dato, 0) << "no date in the status bar";
  EXPECT_EQ(b.uge, VistUge(valgt.dato)) << "the program's date " << valgt.dato;
  EXPECT_EQ(b.dag, dag);
  EXPECT_EQ(b.lektion, lektion);
  EXPECT_EQ(b.ejer, 1) << "not the installation's own";
  EXPECT_EQ(b.status & (SKE_EGEN | SKE_KENDT | SKE_SLETTET | SKE_AUTOSKEMA | SKE_UNTIS), status);
  Navne valgte;
  valgte.aktier = {valgt.akti};
  valgte.ansatte = {valgt.initialer + " " + valgt.nr};
  valgte.lokaler = valgt.lokaler;
  EXPECT_EQ(NavneAf(v, b), valgte) << "not the participants chosen";
  const auto akti = Tabel<AktiRec>(v, "akti");
  const auto risy = Tabel<RisyRec>(v, "risy");
  ASSERT_TRUE(b.akti < akti.size() && akti[b.akti].risy_id < risy.size());
  const RisyRec &ring = risy[akti[b.akti].risy_id];
  if (lektion > 0) {
    EXPECT_EQ(b.start, ring.Starttid[lektion - 1]) << "not the lesson's start";
    EXPECT_EQ(b.slut, ring.Sluttid[lektion - 1]) << "not the lesson's end";
  } else {
    EXPECT_LT(b.start, b.slut) << "a whole day without its span";
  }
}

// How an export must send an event: "N" (placed by lesson) or "T" (by
// time, lesson 0) with the date of its week and day, its row, its lesson or
// times, and the central ids of all its participants.
inline SendtBegivenhed SomSendt(const Vej &v, const Begivenhed &b) {
  const auto akti = Tabel<AktiRec>(v, "akti");
  const auto anfo = Tabel<AnfoRec>(v, "anfo");
  const auto loka = Tabel<LokaRec>(v, "loka");
  SendtBegivenhed s{b.lektion ? 'N' : 'T', UgeDagDato(b.uge, b.dag), static_cast<long>(b.uge % 100),
                    static_cast<long>(b.nr), b.lektion, b.lektion ? 0L : static_cast<long>(b.start),
                    b.lektion ? 0L : static_cast<long>(b.slut), {}, {}, {}};
  for (uint32_t a : b.aktier) s.akti.insert(a < akti.size() ? akti[a].id : -1L);
  for (uint32_t a : b.ansatte) s.anfo.insert(a < anfo.size() ? anfo[a].id : -1L);
  for (uint32_t l : b.lokaler) s.loka.insert(l < loka.size() ? loka[l].id : -1L);
  return s;
}

inline std::string Vis(const SendtBegivenhed &s) {
  std::string ud = std::string(1, s.art) + " date " + std::to_string(s.dato) + " week " + std::to_string(s.uge) +
                   " row " + std::to_string(s.raekke) + " lesson " + std::to_string(s.lektion) + " " +
                   std::to_string(s.start) + "-" + std::to_string(s.slut);
  for (const auto &[hvad, ids] : {std::pair{" activities", &s.akti}, {" employees", &s.anfo}, {" rooms", &s.loka}}) {
    ud += hvad;
    for (long id : *ids) ud += " " + std::to_string(id);
  }
  return ud;
}

}  // namespace veje
