// The road machinery itself (tools/vej.sh): a road that stops says which
// step, which line of its steps and which command stopped it, keeps the
// step's picture under a name a file can have (a step named with "/" too),
// and a wait for a quiet screen that times out names itself.
#include <gtest/gtest.h>

#include <string>

#include "vej.h"

namespace {

using veje::Vej;

TEST(VejMaskine, AStoppedRoadNamesItsStepItsLineItsWaitAndItsPicture) {
  if (!Vej::Muligt()) GTEST_SKIP() << "no displays for roads";
  Vej v("vejmaskine");
  // A blank screen settles at once; one look cannot show it settled.
  EXPECT_FALSE(v.Koer("skridt \"Dage/Lektioner/Tider\"\nrolig 5\nrolig 0.05\necho efter\n")) << v.log;
  EXPECT_NE(v.log.find("step 1 (Dage/Lektioner/Tider) failed: the screen did not settle within 0.05 s"),
            std::string::npos)
      << v.log;
  EXPECT_NE(v.log.find("line 3 of the steps: rolig 0.05"), std::string::npos) << v.log;
  EXPECT_EQ(v.log.find("efter"), std::string::npos) << "the road went on after the stop";
  const veje::fs::path foto = v.rod / "skridt" / "01-Dage_Lektioner_Tider.png";
  EXPECT_NE(v.log.find(foto.string()), std::string::npos) << v.log;
  EXPECT_TRUE(veje::fs::exists(foto)) << "no picture of the step";
  // A plain command that fails is named as it stands.
  EXPECT_FALSE(v.Koer("skridt \"a step\"\ntest -e \"$rod/ingen\"\n")) << v.log;
  EXPECT_NE(v.log.find("step 1 (a step) at: test -e \"$rod/ingen\"; line 2 of the steps"), std::string::npos)
      << v.log;
  // The road was meant to stop: its folder goes when the test holds.
  v.holdt = true;
}

}  // namespace
