// The student-planning road: the saved screen layout "Planlægning" opens
// the planning window of the made-up school's enrolment group; Ctrl+K
// places its students automatically by their wishes, and the placements
// are in the wish records once the program has ended; the next start opens
// the window on them and leaves them as they were. A second road moves one
// activity's wishes to another first, and reads the placement as values in
// the student wish window the saved screen opens beside the planning
// window: each learning activity's fill, from the text the window draws.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "KATALOG.h"
#include "vej_filer.h"
#include "vej_tabeller.h"
#include "vej_tekst.h"

namespace {

using veje::Tabel;
using veje::Vej;

// Diverse > Egne vinduer > the first saved layout; Ctrl+K asks for the
// method (1st and 2nd priority) and the number of runs, and OK places.
// Ctrl+F4 closes the window, which writes the plan back.
constexpr const char *kPlanlaegning = R"VEJ(
planlaegning() {
  skridt "Diverse > Egne vinduer > 1: the planning window"
  klik 684 27
  tast e
  tast 1
  vent_vindue "- TAVO-skema"
  rolig 20
}
placer() {
  skridt "Ctrl+K: the automatic placement"
  tast ctrl+k
  vent_vindue "Automatisk placering" 30
  skridt "placed"
  xdotool key Return
  vent_vaek "Automatisk placering" 120
  rolig 20
  ingen_vindue "Kommando ikke udført"
}
luk_planlaegning() {
  skridt "Ctrl+F4: the planning window closed"
  tast ctrl+F4
}
)VEJ";

// The wishes' placements: wish record number to the learning activity it
// was placed on (0: not placed), and how many of the wishes that the school
// came with (the keys of the map given) were placed on an activity they did
// not ask for. Records the placement adds itself carry no wish.
struct Placeringer {
  std::map<uint32_t, uint32_t> la;
  int placerede = 0, forkerte = 0;
};
Placeringer LaesPlaceringer(const Vej &v, const std::map<uint32_t, uint32_t> *oensker = nullptr) {
  Placeringer p;
  const auto ev = Tabel<EvRec>(v, "ev");
  for (uint32_t i = 1; i < ev.size(); ++i) {
    if (ev[i].Status < 10 || ev[i].Status >= 30) continue;
    p.la[i] = ev[i].placerings_la_id;
    if (!ev[i].placerings_la_id) continue;
    ++p.placerede;
    if (!oensker || !oensker->count(i)) continue;
    const uint32_t oensket = ev[i].konverteret_onske_la ? ev[i].konverteret_onske_la : ev[i].elevplan_onske_la_id;
    if (ev[i].placerings_la_id != oensket) ++p.forkerte;
  }
  return p;
}

TEST(ElevplanVej, StudentsPlacedAutomaticallyByTheirWishesAreKeptAcrossARestart) {
  VEJ_MED_SKOLE(v, "elevplan");
  const Placeringer foer = LaesPlaceringer(v);
  ASSERT_FALSE(foer.la.empty()) << "the made-up school has no wishes";

  ASSERT_TRUE(v.Koer(std::string(kPlanlaegning) + "vej_start\nplanlaegning\nplacer\nluk_planlaegning\nvej_luk\n"))
      << v.log;
  const Placeringer efter = LaesPlaceringer(v, &foer.la);
  EXPECT_GT(efter.placerede, foer.placerede) << "no student was placed";
  EXPECT_EQ(efter.forkerte, 0) << "a student was placed on an activity not wished";

  ASSERT_TRUE(v.Koer(std::string(kPlanlaegning) + "vej_start\nplanlaegning\nluk_planlaegning\nvej_luk\n")) << v.log;
  EXPECT_EQ(LaesPlaceringer(v).la, efter.la) << "the placements changed when the window was opened again";
}

// A structure value of a profile: its bytes in hex, then their sum.
std::string StrukturVaerdi(const void *data, size_t n) {
  std::string ud;
  unsigned sum = 0;
  char hex[3];
  for (size_t i = 0; i < n; ++i) {
    const unsigned b = static_cast<const unsigned char *>(data)[i];
    std::snprintf(hex, sizeof hex, "%02X", b);
    ud += hex;
    sum += b;
  }
  std::snprintf(hex, sizeof hex, "%02X", sum & 0xFF);
  return ud + hex;
}

// The made-up school's saved screen "Planlægning" with the student wish
// window (" Elev vindue", the student's own plan against the group's
// activities) saved to the right of the planning window, as a user saves
// it from "Egne vinduer".
bool MedElevVindue(const Vej &v) {
  const veje::fs::path fil = v.Data() / "ini" / "skrm.ini";
  std::string ini = veje::Laes(fil);
  const int32_t type = 40225;
  const std::string planvindue = "desk0_id=" + StrukturVaerdi(&type, sizeof type) + "\r\n";
  const size_t p = ini.find(planvindue);
  if (p == std::string::npos) return false;
  const int32_t elevvindue = 40228, sted[4] = {665, 0, 1275, 820};
  ini.insert(p + planvindue.size(), "desk1_id=" + StrukturVaerdi(&elevvindue, sizeof elevvindue) + "\r\ndesk1_rect=" +
                                        StrukturVaerdi(sted, sizeof sted) + "\r\n");
  std::ofstream(fil, std::ios::binary) << ini;
  return true;
}

// The wishes of one activity moved to another in the planning window:
// Ctrl+M marks the first activity's wishes, Down and Ctrl+O move them to
// the second.
constexpr const char *kFlytOensker = R"VEJ(
flyt_oensker() {
  skridt "Ctrl+M: the first activity's wishes marked"
  tast ctrl+m
  ingen_vindue "kan ikke markeres"
  skridt "Ctrl+O: the wishes moved to the second activity"
  tast Down
  tast ctrl+o
  ingen_vindue "kan ikke overf"
}
)VEJ";

// The fill mark the student wish window shows beside each learning
// activity, by the activity's name: how many students are placed on it
// against its least and greatest number (" " below the least, "<" below
// the greatest, "=" at it, ">" above it; "L" closed to new students).
std::map<std::string, char> VistFyldning(const Vej &v, const std::vector<veje::Tegnet> &t) {
  std::set<std::string> navne;
  for (const LaRec &l : Tabel<LaRec>(v, "la"))
    if (l.Status >= 10 && l.Status < 30) navne.insert(veje::Felt(l.Navn));
  std::map<std::tuple<std::string, int, int>, veje::Tegnet> tilstand;
  for (const veje::Tegnet &d : t)
    if (d.klasse == "DummyWndClass") tilstand[{d.vindue, d.x, d.y}] = d;
  // The fill is the first one-letter column right of the name.
  std::map<std::string, char> ud;
  for (const auto &[sted, navn] : tilstand) {
    if (!navne.count(veje::Trim(navn.tekst))) continue;
    int x = 1 << 30;
    for (const auto &[s2, m] : tilstand)
      if (m.vindue == navn.vindue && m.y == navn.y && m.x > navn.x && m.x < x && m.tekst.size() == 1 &&
          std::string(" <=>L").find(m.tekst[0]) != std::string::npos) {
        x = m.x;
        ud[veje::Trim(navn.tekst)] = m.tekst[0];
      }
  }
  return ud;
}

// The same marks worked out from the wish records as they lie: the
// students placed on each activity counted anew.
std::map<std::string, char> Fyldning(const Vej &v, const std::map<std::string, char> &vist) {
  const auto la = Tabel<LaRec>(v, "la");
  const auto ev = Tabel<EvRec>(v, "ev");
  std::map<std::string, char> ud;
  for (uint32_t i = 1; i < la.size(); ++i) {
    const std::string navn = veje::Felt(la[i].Navn);
    if (la[i].Status < 10 || la[i].Status >= 30 || !vist.count(navn)) continue;
    std::set<uint32_t> elever;
    for (const EvRec &e : ev)
      if (e.Status >= 10 && e.Status < 30 && e.placerings_la_id == i) elever.insert(e.elev_id);
    const uint64_t p = elever.size();
    ud[navn] = la[i].LukForNyeElever ? 'L'
               : p < la[i].min_elevantal ? ' '
               : p < la[i].max_elevantal ? '<'
               : p == la[i].max_elevantal ? '=' : '>';
  }
  return ud;
}

TEST(ElevplanVej, AWishMovedToAnotherActivityIsPlacedThereAndTheWishWindowShowsTheFill) {
  VEJ_MED_SKOLE(v, "elevoensker");
  ASSERT_TRUE(MedElevVindue(v)) << "no planning window in the saved screen";
  const Placeringer foer = LaesPlaceringer(v);
  ASSERT_TRUE(v.Koer(std::string(kPlanlaegning) + kFlytOensker + R"VEJ(
vej_start
planlaegning
flyt_oensker
tekst_merke foer
placer
tekst_merke efter
luk_planlaegning
vej_luk
)VEJ")) << v.log;

  // The moved wishes name the second activity, and the placement followed
  // them there.
  const auto la = Tabel<LaRec>(v, "la");
  const auto ev = Tabel<EvRec>(v, "ev");
  uint32_t fra = 0, til = 0;
  for (uint32_t i = 1; i < la.size(); ++i)
    if (la[i].Status >= 10 && la[i].Status < 30 && la[i].overfoer_til_la_id) {
      EXPECT_EQ(fra, 0u) << "more than one activity gave its wishes away";
      fra = i;
      til = la[i].overfoer_til_la_id;
    }
  ASSERT_NE(fra, 0u) << "no activity's wishes were moved\n" << v.log;
  int flyttede = 0, paaTil = 0;
  for (uint32_t i = 1; i < ev.size(); ++i) {
    if (ev[i].Status < 10 || ev[i].Status >= 30) continue;
    EXPECT_NE(ev[i].placerings_la_id, fra) << "wish " << i << ": a student is placed on the activity that gave its wishes away";
    if (ev[i].elevplan_onske_la_id != fra) continue;
    ++flyttede;
    EXPECT_EQ(ev[i].konverteret_onske_la, til) << "wish " << i;
    paaTil += ev[i].placerings_la_id == til;
  }
  EXPECT_GT(flyttede, 0);
  EXPECT_GT(paaTil, 0) << "no moved wish was placed on the activity it was moved to";
  EXPECT_EQ(LaesPlaceringer(v, &foer.la).forkerte, 0) << "a student was placed on an activity not wished";

  // The wish window shows each activity's fill as the placements give it,
  // before the placement, after it, and after a restart.
  const auto vistFoer = VistFyldning(v, veje::TegnetMellem(v, "start", "foer"));
  const auto vistEfter = VistFyldning(v, veje::TegnetMellem(v, "start", "efter"));
  ASSERT_FALSE(vistEfter.empty()) << "the wish window shows no learning activity";
  EXPECT_EQ(vistEfter, Fyldning(v, vistEfter)) << "the wish window does not show the placement";
  EXPECT_NE(vistFoer, vistEfter) << "the placement changed no activity's fill";
  ASSERT_TRUE(v.Koer(std::string(kPlanlaegning) + R"VEJ(
vej_start
planlaegning
tekst_merke igen
luk_planlaegning
vej_luk
)VEJ")) << v.log;
  EXPECT_EQ(VistFyldning(v, veje::TegnetMellem(v, "start", "igen")), vistEfter)
      << "the wish window shows another fill after a restart";
}

}  // namespace
