// The activity Gantt chart on a demo data folder, opened by its menu command
// through the shell's factory, switched to its statement by a digit key and
// back by its switch button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../program/objektvindue_support.h"
#include "../ui/switch_fixture.h"
#include "FARVER.h"
#include "GANT.h"
#include "NYBUTTON.h"
#include "SWITCH.h"
#include "medtime_fixture.h"
#include "tavo/test_gdi.h"

namespace {

using namespace objvin_test;

// Fixture for the end-to-end test, built on ObjektvindueTest. skole holds the demo school folder
// that the test builds, so TearDown can delete it whatever the test's outcome.
class GantEndeTilEnde : public ObjektvindueTest {
 protected:
  // Frees the switch table before the base class tears down, then empties every table. The folder
  // is removed only when a path was stored, and the error_code overload keeps a failed removal
  // from throwing out of TearDown.
  void TearDown() override {
    FrigivSwitchTab();
    ObjektvindueTest::TearDown();
    storetest::TomAlleTabeller();
    std::error_code ec;
    if (!skole.empty()) std::filesystem::remove_all(skole, ec);
  }
  // Writes a PNG of the window only when TAVO_SNAPSHOT_DIR is set in the environment; otherwise it
  // does nothing, so ordinary runs leave no files behind.
  static void Snapshot(HWND h, const char *navn) {
    if (const char *ud = std::getenv("TAVO_SNAPSHOT_DIR"))
      tavo::test::SaveWindowPng(h, (std::string(ud) + "/" + navn).c_str());
  }
  std::filesystem::path skole;
};

TEST_F(GantEndeTilEnde, TheMenuCommandOpensTheActivityChartAndItsStatement) {
  // The folder's path is stored in skole before any later assertion can stop the test, so TearDown
  // still deletes it.
  ASSERT_NO_FATAL_FAILURE(switchtest::LavLilleSkole("gant", &skole));
  LaesSwitchIni();
  farver_intern::InitPaletteDybde(32);
  ASSERT_TRUE(RegistrerGantKlasse(0));
  medtimetest::RammeKlasser();

  // The window is opened by its menu number through the shell's factory. The same number comes
  // back from VINDUE_ART, and the new window's parent is expected to be the desktop, not hoved.
  HWND h = OpretObjektVindue(hoved, 40146, 0, nullptr);
  ASSERT_NE(h, 0u);
  PumpUntilIdle();
  auto *ws = reinterpret_cast<GANTWS *>(GetWindowLongPtrA(h, GWLP_USERDATA));
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(GetParent(h), desktop);
  EXPECT_EQ(SendMessageA(h, VINDUE_ART, 0, 0), 40146);
  EXPECT_GT(uint32_t{ws->ens.ObjTabAntal}, 0u);
  EXPECT_STREQ(ws->ens.Titel, "Aktivitets gantkort");
  // Some row of the demo carries a bar.
  bool bjaelke = false;
  // Rows and weeks are both counted from 1. The !bjaelke in each condition stops both loops at the
  // first week whose character is nonzero.
  for (uint32_t r = 1; r <= ws->ens.ObjTabAntal && !bjaelke; ++r)
    for (uint32_t w = 1; w <= ws->UgeAntal && !bjaelke; ++w) bjaelke = GantTegn(ws, ws->ens.ObjTab[r], w) != 0;
  EXPECT_TRUE(bjaelke);
  Snapshot(h, "gant_kort.png");

  SendMessageA(h, VINDUE_AKTIVER, 1, 0);
  // Digit '6' selects view 5: the switch index is the digit minus one.
  SendMessageA(h, WM_KEYDOWN, '6', 0);
  PumpUntilIdle();
  EXPECT_EQ(ws->Switch, 5);
  EXPECT_EQ(ws->Opgoerelse, 1);
  EXPECT_STREQ(ws->ens.Titel, "Aktivitets opgørelse");
  Snapshot(h, "gant_opgoerelse.png");

  // The switch button at offset 0 brings back view 0, the chart, together with its title.
  SendMessageA(h, NYB_KLIK, ENS_SKIFT_ID + 0, 0);
  PumpUntilIdle();
  EXPECT_EQ(ws->Switch, 0);
  EXPECT_EQ(ws->Opgoerelse, 0);
  EXPECT_STREQ(ws->ens.Titel, "Aktivitets gantkort");
  DestroyWindow(h);
}

}  // namespace
