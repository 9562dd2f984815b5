// The student-planning road: the saved screen layout "Planlægning" opens
// the planning window of the made-up school's enrolment group; Ctrl+K
// places its students automatically by their wishes, and the placements
// are in the wish records once the program has ended; the next start opens
// the window on them and leaves them as they were.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "KATALOG.h"
#include "vej_tabeller.h"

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
  "$xvindue" rolig 20
}
placer() {
  skridt "Ctrl+K: the automatic placement"
  tast ctrl+k
  vent_vindue "Automatisk placering" 30
  skridt "placed"
  xdotool key Return
  vent_vaek "Automatisk placering" 120
  "$xvindue" rolig 20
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
  if (!Vej::Muligt()) GTEST_SKIP() << "no displays for roads";
  Vej v("elevplan");
  ASSERT_TRUE(v.LavData());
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

}  // namespace
