// The Gantt road: F9 opens the activities' Gantt; Right and Left move the
// current week and the status bar's date follows it there and back; Down
// and Up move the current row and the line under the chart follows it.
// Ctrl+Delete on the next row sends its activity to the archive group: it
// leaves the chart, the group word in data\akti.dat holds only the archive
// group after the close, [flag] exportergrupper is set, and the next start's
// Gantt shows the rows as the first start left them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "KATALOG.h"
#include "tabel_fil.h"
#include "vej.h"
#include "vej_filer.h"

namespace {

using veje::LaesTabelFil;
using veje::Vej;

constexpr uint32_t kArkiv = 1u << 31;

// The activities whose group word holds the archive group.
std::vector<std::string> Arkiverede(const Vej &v) {
  std::vector<std::string> ud;
  for (const AktiRec &a : LaesTabelFil<AktiRec>(v.Data() / "data" / "akti.DAT"))
    if (a.Status != 0 && (a.Gruppe & kArkiv))
      ud.push_back(std::string(a.Aktivitet, strnlen(a.Aktivitet, sizeof a.Aktivitet)) +
                   (a.Gruppe == kArkiv ? "" : " (other groups kept)"));
  return ud;
}

// The status bar's date pane, the Gantt's line of the current row and its
// rows' names and dates, as they lie on the 1280 x 1024 screen, compared by
// their pixels.
constexpr const char *kGantt = R"VEJ(
dato() { "$xvindue" sum 946 979 84 14; }
linje() { "$xvindue" sum 228 372 524 13; }
raekker() { "$xvindue" sum 228 155 255 175; }
gantt() {
  skridt "F9: the activities' Gantt"
  xdotool mousemove 640 600 click 1
  "$xvindue" rolig 5
  tast F9
}
)VEJ";

TEST(GanttVej, TheDateAndTheRowLineFollowTheKeysAndAnArchivedRowStaysOutAfterARestart) {
  if (!Vej::Muligt()) GTEST_SKIP() << "no displays for roads";
  Vej v("gantt");
  ASSERT_TRUE(v.LavData());
  ASSERT_TRUE(Arkiverede(v).empty());
  ASSERT_TRUE(v.Koer(std::string(kGantt) + R"VEJ(
vej_start
gantt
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
r0=$(raekker)
skridt "Ctrl+Delete on the next row: its activity archived"
tast Down
tast ctrl+Delete
[ "$(raekker)" != "$r0" ] || fejl "the archived row is still in the chart"
[ "$(linje)" = "$l0" ] || fejl "the row before the archived one is not current"
raekker >"$rod/raekker"
vej_luk
)VEJ")) << v.log;
  const auto arkiv = Arkiverede(v);
  ASSERT_EQ(arkiv.size(), 1u) << "not one activity in the archive group";
  EXPECT_EQ(arkiv[0].find("(other groups kept)"), std::string::npos) << arkiv[0];
  EXPECT_EQ(veje::IniVaerdi(v.Data() / "ini" / "tavo.ini", "flag", "exportergrupper"), "1");

  ASSERT_TRUE(v.Koer(std::string(kGantt) + R"VEJ(
vej_start
gantt
[ "$(raekker)" = "$(cat "$rod/raekker")" ] || fejl "the chart's rows are not as the first start left them"
d0=$(dato)
skridt "Right: the next week"
tast Right
[ "$(dato)" != "$d0" ] || fejl "the date did not follow the week"
vej_luk
)VEJ")) << v.log;
  EXPECT_EQ(Arkiverede(v), arkiv);
}

}  // namespace
