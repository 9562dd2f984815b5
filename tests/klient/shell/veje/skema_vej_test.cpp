// Schedule roads: a lesson placed with the keys in the week schedule of all
// activities (F5), read back from data\skemabeg.dat after the program has
// ended, and seen by the next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "../skemabeg_fil.h"
#include "vej.h"

namespace {

using veje::Vej;

// F5 opens the week of all activities with the cursor on the first
// activity's first lesson; Down Right Right is Monday's second lesson of
// the third activity, where Enter opens the entry window. The first
// employee and the first room are chosen, the lesson marked, and Alt+O
// then Enter approve it.
constexpr const char *kPlacer = R"VEJ(
skema_f5() {
  skridt "F5: all activities in a week"
  xdotool mousemove 640 600 click 1
  tast F5
}
placer() {
  skema_f5
  skridt "the entry window on Monday's second lesson"
  tast Down Right Right
  xdotool key Return
  vent_vindue "Ny skemabegivenhed"
  skridt "an employee, a room and the lesson marked"
  tast alt+m Down space
  tast alt+l Down space
  tast alt+e space
  skridt "the event approved"
  tast alt+o
  xdotool key Return
  vent_vaek "Ny skemabegivenhed"
  "$xvindue" rolig 10
}
)VEJ";

// The live events of the file, each by its first row: week, day, lesson,
// owner, status, and the activity, employee and room of the first row.
struct Begivenhed {
  uint32_t uge, nr;
  uint8_t dag, lektion, ejer;
  uint32_t status, akti, anfo, loka;
  bool operator<(const Begivenhed &o) const { return std::tie(uge, nr) < std::tie(o.uge, o.nr); }
};

std::vector<Begivenhed> Levende(const veje::fs::path &data) {
  std::vector<Begivenhed> ud;
  for (const SkemabegFilRaekke &r : LaesSkemabegFil((data / "data" / "skemabeg.dat").string()))
    if (r.rec.Forste == r.nr && r.rec.Status != 0 && (r.rec.Status & SKE_SLETTET) == 0)
      ud.push_back({r.uge, r.nr, r.rec.Dag, r.rec.Lektion, r.rec.Ejer, r.rec.Status, r.rec.akti_id, r.rec.anfo_id,
                    r.rec.loka_id});
  return ud;
}

// The events of the second list that the first does not hold.
std::vector<Begivenhed> Nye(const std::vector<Begivenhed> &foer, const std::vector<Begivenhed> &efter) {
  std::vector<Begivenhed> ud;
  for (const Begivenhed &b : efter)
    if (std::none_of(foer.begin(), foer.end(), [&](const Begivenhed &f) {
          return f.uge == b.uge && f.dag == b.dag && f.lektion == b.lektion && f.akti == b.akti;
        }))
      ud.push_back(b);
  return ud;
}

// Placed in one run; the next start finds it where it was placed, deletes
// it with Delete, and the file after that run holds it no more.
TEST(SkemaVej, ALessonPlacedByTheKeysIsDeletedAfterARestart) {
  if (!Vej::Muligt()) GTEST_SKIP() << "no displays for roads";
  Vej v("skema");
  ASSERT_TRUE(v.LavData());
  const auto foer = Levende(v.Data());
  ASSERT_TRUE(v.Koer(std::string(kPlacer) + "vej_start\nplacer\nvej_luk\n")) << v.log;
  const auto nye = Nye(foer, Levende(v.Data()));
  ASSERT_EQ(nye.size(), 1u) << "not one new event in the schedule file\n" << v.log;
  EXPECT_EQ(nye[0].dag, 1);
  EXPECT_EQ(nye[0].lektion, 2);
  EXPECT_NE(nye[0].anfo, 0u) << "no employee";
  EXPECT_NE(nye[0].loka, 0u) << "no room";

  ASSERT_TRUE(v.Koer(std::string(kPlacer) + R"VEJ(
vej_start
skema_f5
skridt "Delete on the placed lesson"
tast Down Right Right
tast Delete
vej_luk
)VEJ")) << v.log;
  EXPECT_TRUE(Nye(foer, Levende(v.Data())).empty()) << "the lesson is still in the schedule file\n" << v.log;
}

// The whole road of a lesson: placed with the keys, copied (Ctrl+plus) and
// pasted (Ctrl+Insert) on Tuesday, the copy moved to Wednesday (Delete puts
// it in the copy buffer, Ctrl+Insert places it), then F11 exports it and
// the job-server stand-in's central system confirms it; after the import
// of its answer the events are the installation's own and known to the
// server, and a second start exports nothing more of them.
TEST(SkemaVej, DISABLED_ALessonPlacedCopiedAndMovedIsExportedAsOwn) {
  if (!Vej::Muligt()) GTEST_SKIP() << "no displays for roads";
  Vej v("skema_eksport");
  ASSERT_TRUE(v.LavData());
  const auto foer = Levende(v.Data());
  ASSERT_TRUE(v.Koer(std::string(kPlacer) + R"VEJ(
vej_start
placer
skridt "copied and pasted on Tuesday's second lesson"
tast_stille ctrl+KP_Add
tast Down Down Down Down Down Down Down Down Down Down
tast ctrl+Insert
ingen_vindue "begivenheder"
skridt "the copy moved to Wednesday"
tast Left
tast Delete
tast Down Down Down Down Down Down Down Down Down Down
tast ctrl+Insert
ingen_vindue "begivenheder"
skridt "F11: the export dialog"
tast F11
vent_vindue "Eksport til server"
skridt "the export written"
xdotool key Return
vent_vindue "=Eksport"
skridt "the server's login"
xdotool key Return
vent_vindue "Server-logon"
skridt "the export sent"
xdotool type demo
xdotool key Return
vent_linje "$rod/standins/jobserver/log" "#central svar" 60
vent_linje "$rod/standins/jobserver/log" "del job/" 60
"$xvindue" rolig 10
vej_luk
)VEJ")) << v.log;
  const auto nye = Nye(foer, Levende(v.Data()));
  std::set<std::pair<int, int>> steder;
  for (const Begivenhed &b : nye) {
    steder.insert({b.dag, b.lektion});
    EXPECT_EQ(b.ejer, 1) << "day " << int(b.dag) << ": not the installation's own";
    EXPECT_TRUE(b.status & SKE_EGEN) << "day " << int(b.dag);
    EXPECT_TRUE(b.status & SKE_KENDT) << "day " << int(b.dag) << ": not confirmed by the server";
  }
  EXPECT_EQ(steder, (std::set<std::pair<int, int>>{{1, 2}, {3, 2}})) << v.log;
}

}  // namespace
