// The Gantt road: F9 opens the activities' Gantt; Right and Left move the
// current week and the status bar's date follows it there and back; Down
// and Up move the current row and the line under the chart follows it.
#include <gtest/gtest.h>

#include <string>

#include "vej.h"

namespace {

using veje::Vej;

// The status bar's date pane and the Gantt's line of the current row, as
// they lie on the 1280 x 1024 screen, compared by their pixels.
TEST(GanttVej, TheDateAndTheRowLineFollowTheKeys) {
  if (!Vej::Muligt()) GTEST_SKIP() << "no displays for roads";
  Vej v("gantt");
  ASSERT_TRUE(v.Koer(R"VEJ(
dato() { "$xvindue" sum 946 979 84 14; }
linje() { "$xvindue" sum 228 372 524 13; }
vej_start
skridt "F9: the activities' Gantt"
xdotool mousemove 640 600 click 1
"$xvindue" rolig 5
tast F9
d0=$(dato)
l0=$(linje)
skridt "Right: the next week"
tast Right
[ "$(dato)" != "$d0" ] || fejl "the date did not follow the week"
[ "$(linje)" = "$l0" ] || fejl "the row's line changed with the week"
skridt "Left: back"
tast Left
[ "$(dato)" = "$d0" ] || fejl "the date did not come back with the week"
skridt "Down: the next row"
tast Down
[ "$(linje)" != "$l0" ] || fejl "the line did not follow the row"
skridt "Up: back"
tast Up
[ "$(linje)" = "$l0" ] || fejl "the line did not come back with the row"
vej_luk
)VEJ")) << v.log;
}

}  // namespace
