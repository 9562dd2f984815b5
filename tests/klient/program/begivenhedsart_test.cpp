// The group buttons and the event being entered, as the program wires them:
// while the event's kind letter is 'P' or 'F' no group of activities may be
// chosen, not even all of them; other kinds, and the groups of employments
// and rooms, are not held back.
#include <gtest/gtest.h>

#include "GRUPPER.h"
#include "KROGE.h"
#include "kroge_test.h"
#include "SKEBEG.h"

namespace {

TEST(GrupperBegivenhedsArt, NoActivityGroupWhileTheEventIsOfKindPOrF) {
  ProgrammetsKroge kroge;
  const struct {
    char art;      // the kind letter of the event being entered
    char bogstav;  // the group button's kind
    bool tilladt;
  } tilfaelde[] = {
      {'P', 'K', false}, {'F', 'K', false}, {'S', 'K', true}, {'H', 'K', true},
      {'P', 'M', true},  {'F', 'L', true},  {' ', 'K', true},
  };
  const char foer = AktuelAVS.Art;
  for (const auto &t : tilfaelde) {
    AktuelAVS.Art = t.art;
    // "All" is there whatever the members: only the event's kind holds it back.
    EXPECT_EQ(GruppeHarMedlemmer(kGrupper, t.bogstav), t.tilladt) << t.art << " " << t.bogstav;
  }
  AktuelAVS.Art = foer;
}

}  // namespace
