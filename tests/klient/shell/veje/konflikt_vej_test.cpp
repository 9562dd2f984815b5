// The conflict road: a lesson placed with the keys over an employee who is
// busy then asks "Vil du afbryde rettelsen?"; Yes gives the placing up and
// writes nothing, No places it all the same, and the next start finds it.
#include <gtest/gtest.h>

#include <string>

#include "skema_skridt.h"

namespace {

using veje::Begivenhed;
using veje::kPlacer;
using veje::Levende;
using veje::Nye;
using veje::Vej;

// In the activity right of the placed lesson (the same lesson), the same
// first employee is chosen and the lesson marked; Alt+O and Enter ask the
// conflict question, answered with the key given ($1: j or n).
constexpr const char *kOverOptaget = R"VEJ(
over_optaget() {
  skridt "the entry window beside the placed lesson"
  tast Right
  tekst_merke cellek
  xdotool key Return
  vent_vindue "Ny skemabegivenhed"
  skridt "the busy employee and the same lesson"
  tekst_merke ansatk
  tast alt+m Down space
  tekst_merke lokalek
  tekst_merke lektionk
  tast alt+e space
  skridt "the conflict question"
  tast alt+o
  xdotool key Return
  vent_vindue "Begivenhed ikke OK"
  skridt "answered $1"
  xdotool key "$1"
  vent_vaek "Begivenhed ikke OK"
  if [ "$1" = j ]; then
    # Given up, the entry window stays for another lesson; it is cancelled.
    skridt "the entry window cancelled"
    rolig 10
    tast alt+n
    xdotool key Return
  fi
  vent_vaek "Ny skemabegivenhed"
  rolig 10
}
)VEJ";

TEST(KonfliktVej, YesToTheConflictPlacesNothingAndNoPlacesTheLessonOverTheBusyEmployee) {
  VEJ_MED_SKOLE(v, "konflikt");
  const std::string skridt = std::string(kPlacer) + kOverOptaget;
  const auto foer = Levende(v.Data());

  ASSERT_TRUE(v.Koer(skridt + "vej_start\nplacer\nover_optaget j\nvej_luk\n")) << v.log;
  auto nye = Nye(foer, Levende(v.Data()));
  ASSERT_EQ(nye.size(), 1u) << "Yes to the conflict placed the second lesson\n" << v.log;
  const Begivenhed foerste = nye[0];
  const veje::Valgt valgt = veje::LaesValgt(v);
  veje::TjekPlaceret(v, foerste, valgt, 1, 2);

  ASSERT_TRUE(v.Koer(skridt + "vej_start\nskema_f5\ntast Down Right Right\nover_optaget n\nvej_luk\n")) << v.log;
  nye = Nye(foer, Levende(v.Data()));
  ASSERT_EQ(nye.size(), 2u) << "No to the conflict did not place the lesson\n" << v.log;
  // The first stays as it was; the second is the lesson of the activity
  // right of it, at the same time, with the busy employee chosen again and
  // no room.
  const Begivenhed &anden = nye[0].akti == foerste.akti ? nye[1] : nye[0];
  const Begivenhed &igen = nye[0].akti == foerste.akti ? nye[0] : nye[1];
  veje::TjekPlaceret(v, igen, valgt, 1, 2);
  const veje::Valgt valgtAnden = veje::LaesValgt(v, "k");
  EXPECT_EQ(valgtAnden.initialer + " " + valgtAnden.nr, valgt.initialer + " " + valgt.nr) << "not the busy employee";
  EXPECT_NE(valgtAnden.akti, valgt.akti);
  veje::TjekPlaceret(v, anden, valgtAnden, 1, 2);
}

}  // namespace
