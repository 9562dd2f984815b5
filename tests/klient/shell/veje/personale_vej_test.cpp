// The staff-time road: F12 opens the posting window of an activity; two
// hours posted on its first employee in the current month are in
// data\timoak.dat after the close; the keys go on working after the entry
// (the timesheet opens with Shift+F2 and the employee Gantt with F9). A
// second road reads the posting back from the screen, in the hours
// statement and the timesheet that F12's screen shows below the posting
// window.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "../gui/billede.h"
#include "tabel_fil.h"
#include "vej.h"

namespace {

using veje::Vej;

// The own postings of two hours, each as (month, date, employment).
std::vector<std::tuple<unsigned long, uint32_t, uint32_t>> ToTimer(const Vej &v) {
  std::vector<std::tuple<unsigned long, uint32_t, uint32_t>> ud;
  for (const auto &r : veje::LaesSideFil<TimoakRaekke>(v.Data() / "data" / "timoak.dat"))
    if (r.r.Status != 0 && r.r.Timer == 200 && r.r.Ejer == 1) ud.emplace_back(r.spand, r.r.Dato, r.r.anfo_id);
  return ud;
}

// The posting window's first employee row, where the made-up school's
// first activity with postings lists it on the 1280 x 1024 screen (the
// window opens on it, so the click need not change the screen); Tab goes
// to the month's day list, Down Down to the day, Enter opens its hours
// cell.
TEST(PersonaleVej, HoursPostedInThePostingWindowAreKeptAndTheKeysGoOnWorking) {
  if (!Vej::Muligt()) GTEST_SKIP() << "no displays for roads";
  Vej v("personale");
  ASSERT_TRUE(v.LavData());
  const auto foer = ToTimer(v);
  ASSERT_TRUE(v.Koer(R"VEJ(
vej_start
skridt "F12: the posting window"
xdotool mousemove 640 600 click 1
"$xvindue" rolig 5
tast F12
skridt "two hours on the first employee"
xdotool mousemove 150 182 click 1
"$xvindue" rolig 5
tast Tab
tast Down
tast Down
tast Return
skriv 2
tast Return
skridt "Shift+F2: the timesheet"
tast shift+F2
skridt "F9: the Gantt"
tast F9
vej_luk
)VEJ")) << v.log;
  const auto efter = ToTimer(v);
  EXPECT_EQ(efter.size(), foer.size() + 1) << "no new posting of two hours\n" << v.log;
  // The next start loads it and its close keeps it.
  ASSERT_TRUE(v.Koer("vej_start\nskridt \"F12\"\nxdotool mousemove 640 600 click 1\n\"$xvindue\" rolig 5\ntast F12\nvej_luk\n"))
      << v.log;
  EXPECT_EQ(ToTimer(v), efter);
}

// F12's screen holds, below the posting window, the hours statement
// (bottom left) and the timesheet (bottom right), both following the
// program's current employment. A click on the posting window's second
// employee row and then on its first make the first one current; both
// windows are photographed before and after two hours are posted on that
// employee, and again after a restart, the same steps taken.
constexpr const char *kOpgoerelser = R"VEJ(
opgoerelser() {
  skridt "F12: the posting window over the hours statement and the timesheet"
  xdotool mousemove 640 600 click 1
  "$xvindue" rolig 5
  tast F12
  skridt "the first employee current"
  xdotool mousemove 150 194 click 1
  "$xvindue" rolig 10
  xdotool mousemove 150 182 click 1
  "$xvindue" rolig 10
}
poster() {
  skridt "two hours on the first employee"
  tast Tab
  tast Down
  tast Down
  tast Return
  skriv 2
  tast Return
  "$xvindue" rolig 10
}
)VEJ";

// The parts of the screen that the two windows show an employment's
// figures in, and the lines that name the employment shown.
struct Felt {
  const char *navn;
  int x0, y0, x1, y1;
};
constexpr Felt kTal[] = {
    {"the hours statement's figures", 20, 868, 420, 972},
    {"the timesheet's lines", 668, 895, 1276, 972},
};
constexpr Felt kNavne[] = {
    {"the hours statement's employment", 20, 838, 420, 852},
    {"the timesheet's employment", 446, 854, 900, 870},
};

int Forskel(const Billede &a, const Billede &b, const Felt &f) {
  int n = 0;
  for (int y = f.y0; y < f.y1; ++y)
    for (int x = f.x0; x < f.x1; ++x) n += a.Pixel(x, y) != b.Pixel(x, y);
  return n;
}

TEST(PersonaleVej, HoursPostedShowInTheHoursStatementAndTheTimesheetAlsoAfterARestart) {
  if (!Vej::Muligt()) GTEST_SKIP() << "no displays for roads";
  Vej v("opgoerelser");
  ASSERT_TRUE(v.LavData());
  ASSERT_TRUE(v.Koer(std::string(kOpgoerelser) + R"VEJ(
vej_start
opgoerelser
"$xvindue" foto "$rod/foer.png"
poster
"$xvindue" foto "$rod/efter.png"
vej_luk
)VEJ")) << v.log;
  ASSERT_TRUE(v.Koer(std::string(kOpgoerelser) + R"VEJ(
vej_start
opgoerelser
"$xvindue" foto "$rod/igen.png"
vej_luk
)VEJ")) << v.log;
  const Billede foer((v.rod / "foer.png").string()), efter((v.rod / "efter.png").string()),
      igen((v.rod / "igen.png").string());
  ASSERT_EQ(foer.w, 1280);
  ASSERT_EQ(efter.w, 1280);
  ASSERT_EQ(igen.w, 1280);
  for (const Felt &f : kNavne) EXPECT_EQ(Forskel(foer, efter, f), 0) << f.navn << " changed with the posting";
  for (const Felt &f : kTal) {
    EXPECT_GT(Forskel(foer, efter, f), 0) << f.navn << " do not show the posting";
    EXPECT_EQ(Forskel(efter, igen, f), 0) << f.navn << " are not the same after a restart";
  }
  for (const Felt &f : kNavne) EXPECT_EQ(Forskel(efter, igen, f), 0) << f.navn << " is another after a restart";
}

}  // namespace
