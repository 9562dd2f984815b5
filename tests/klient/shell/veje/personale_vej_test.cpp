// The staff-time road: F12 opens the posting window of an activity; two
// hours posted on its first employee in the current month are in
// data\timoak.dat after the close; the keys go on working after the entry
// (the timesheet opens with Shift+F2 and the employee Gantt with F9).
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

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

}  // namespace
