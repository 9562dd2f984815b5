// The plan window in the running program on a made school, with the main
// window's focus protocol as a user meets it: a number typed into a cell
// opens the edit box, which takes the keys and the activation; Enter closes
// it, and the plan window's caption is the active one again.
#include "ENS.h"
#include "PLAN.h"
#include "PlanVindue.h"
#include "VINDUER.h"
#include "opstart_support.h"
#include "tavo/test_gdi.h"
#include "tavo/test_user.h"

namespace opstarttest {
namespace {

class PlanVindueProgram : public OpstartTest {
 protected:
  static void Tast(UINT vk, int mods = 0) {
    tavo::test::PressKey(vk, mods);
    tavo::test::PumpUntilIdle();
  }
};

TEST_F(PlanVindueProgram, AfterTheEditBoxTheCaptionIsActiveAgain) {
  ASSERT_EQ(Start(), kOpstartFortsaet);
  SetForegroundWindow(hwndHoved);
  SetFocus(hwndHoved);
  tavo::test::PumpUntilIdle();
  tavo::test::AnswerNextDialog([](const tavo::test::ShownDialog &) -> INT_PTR { return 0; });  // the load
  Tast(VK_F2, tavo::test::ModAlt);
  const HWND vindue = FindVindueType(kPlanVindueType);
  ASSERT_NE(vindue, 0u);
  Plan *plan = PlanAfVindue(vindue);
  ASSERT_NE(plan, nullptr);
  // A point of the caption bar, left of its title.
  const int x = GetSystemMetrics(SM_CXFRAME) + 2, y = GetSystemMetrics(SM_CYFRAME) + 2;
  const COLORREF aktiv = GetSysColor(COLOR_ACTIVECAPTION), inaktiv = GetSysColor(COLOR_INACTIVECAPTION);
  ASSERT_EQ(tavo::test::WindowPixel(vindue, x, y), aktiv);
  // The first subject row of the second activity, in a week column.
  for (UINT vk : std::initializer_list<UINT>{VK_DOWN, 'Y', VK_DOWN, VK_RIGHT, VK_RIGHT}) Tast(vk);
  const uint32_t raekke = plan->StyrY.Pos.Aktuel;
  Tast('5');
  ASSERT_NE(plan->hwndRediger, 0u) << "no edit box opened on row " << raekke;
  EXPECT_EQ(GetActiveWindow(), plan->hwndRediger);
  EXPECT_EQ(tavo::test::WindowPixel(vindue, x, y), inaktiv);
  Tast(VK_RETURN);
  EXPECT_EQ(plan->hwndRediger, 0u);
  EXPECT_EQ(GetActiveWindow(), hwndHoved);
  EXPECT_EQ(tavo::test::WindowPixel(vindue, x, y), aktiv);
  // The keys are the plan's again.
  Tast(VK_DOWN);
  EXPECT_EQ(plan->StyrY.Pos.Aktuel, raekke + 1);
}

}  // namespace
}  // namespace opstarttest
