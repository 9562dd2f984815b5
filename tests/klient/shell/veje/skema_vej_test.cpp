// Schedule roads: a lesson placed with the keys in the week schedule of all
// activities (F5), read back from data\skemabeg.dat after the program has
// ended, and seen by the next start.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <string>

#include "skema_skridt.h"

namespace {

using veje::Begivenhed;
using veje::kPlacer;
using veje::Levende;
using veje::Nye;
using veje::Vej;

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

// A whole day placed with Shift+D is marked in the day view of the entry
// window's strip; the file after the run holds it on Monday with the
// employee and the room chosen.
TEST(SkemaVej, AWholeDayPlacedByTheKeysIsSavedOnItsDay) {
  if (!Vej::Muligt()) GTEST_SKIP() << "no displays for roads";
  Vej v("skema_dag");
  ASSERT_TRUE(v.LavData());
  const auto foer = Levende(v.Data());
  ASSERT_TRUE(v.Koer(std::string(kPlacer) + "vej_start\nplacer_hel_dag\nvej_luk\n")) << v.log;
  const auto nye = Nye(foer, Levende(v.Data()));
  ASSERT_EQ(nye.size(), 1u) << "not one new event in the schedule file\n" << v.log;
  EXPECT_EQ(nye[0].dag, 1);
  EXPECT_EQ(nye[0].lektion, 0) << "a whole day has no lesson";
  EXPECT_NE(nye[0].anfo, 0u) << "no employee";
  EXPECT_NE(nye[0].loka, 0u) << "no room";
}

// The whole road of a lesson: placed with the keys, copied (Ctrl+plus) and
// pasted (Ctrl+Insert) on Tuesday, the copy moved to Wednesday (Delete puts
// it in the copy buffer, Ctrl+Insert places it), then F11 exports it and
// the job-server stand-in's central system confirms it; after the import
// of its answer the events are the installation's own and known to the
// server, and a second start exports nothing more of them.
TEST(SkemaVej, ALessonPlacedCopiedAndMovedIsExportedAsOwn) {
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

// The rooms of the events, each event named by its week and first row.
std::map<std::pair<uint32_t, uint32_t>, std::set<uint32_t>> Lokaler(const veje::fs::path &data) {
  std::map<std::pair<uint32_t, uint32_t>, std::set<uint32_t>> ud;
  for (const SkemabegFilRaekke &r : LaesSkemabegFil((data / "data" / "skemabeg.dat").string()))
    if (r.rec.Status != 0 && r.rec.loka_id) ud[{r.uge, r.rec.Forste}].insert(r.rec.loka_id);
  return ud;
}

// A lesson placed with the keys gets a second room through Ctrl+R and the
// change window, and F11 sends it: the central system confirms it as the
// installation's own with both rooms. The next start finds it where it was
// placed and deletes it with Delete; as it is known to the server, the
// deletion is sent with F11 too, and once the server has confirmed it no
// row of the lesson is left, not even one waiting to be sent.
TEST(SkemaVej, ALessonChangedWithCtrlRIsExportedAndItsDeletionAfterARestart) {
  if (!Vej::Muligt()) GTEST_SKIP() << "no displays for roads";
  Vej v("skema_ret");
  ASSERT_TRUE(v.LavData());
  const auto foer = Levende(v.Data());
  ASSERT_TRUE(v.Koer(std::string(kPlacer) + "vej_start\nplacer\nret_lokale\neksporter\nvej_luk\n")) << v.log;
  const auto nye = Nye(foer, Levende(v.Data()));
  ASSERT_EQ(nye.size(), 1u) << "not one new event in the schedule file\n" << v.log;
  EXPECT_EQ(std::make_pair(int(nye[0].dag), int(nye[0].lektion)), std::make_pair(1, 2));
  EXPECT_EQ(nye[0].ejer, 1) << "not the installation's own";
  EXPECT_TRUE(nye[0].status & SKE_KENDT) << "not confirmed by the server";
  EXPECT_EQ(Lokaler(v.Data())[std::make_pair(nye[0].uge, nye[0].nr)].size(), 2u) << "the change added no room\n" << v.log;

  ASSERT_TRUE(v.Koer(std::string(kPlacer) + R"VEJ(
vej_start
skema_f5
skridt "Delete on the changed lesson"
tast Down Right Right
tast Delete
eksporter
vej_luk
)VEJ")) << v.log;
  EXPECT_TRUE(Nye(foer, Levende(v.Data())).empty()) << "the lesson is still in the schedule file\n" << v.log;
  for (const SkemabegFilRaekke &r : LaesSkemabegFil((v.Data() / "data" / "skemabeg.dat").string()))
    EXPECT_FALSE(r.uge == nye[0].uge && r.rec.Forste == nye[0].nr && (r.rec.Status & SKE_SLETTET))
        << "the deletion of row " << r.nr << " waits to be sent";
}

}  // namespace
