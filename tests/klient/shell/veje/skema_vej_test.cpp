// Schedule roads: a lesson placed with the keys in the week schedule of all
// activities (F5), read back whole from data\skemabeg.dat after the program
// has ended and compared with what the windows showed the user as chosen,
// seen by the next start, and, exported, compared with what the job-server
// stand-in was sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "skema_skridt.h"
#include "vej_sendt.h"

namespace {

using veje::Begivenhed;
using veje::kPlacer;
using veje::LaesValgt;
using veje::Levende;
using veje::Nye;
using veje::SendtBegivenhed;
using veje::SomSendt;
using veje::Vis;
using veje::Tabel;
using veje::TjekPlaceret;
using veje::Valgt;
using veje::Vej;

// Placed in one run; the next start finds it where it was placed, deletes
// it with Delete, and the file after that run holds it no more.
TEST(SkemaVej, ALessonPlacedByTheKeysIsDeletedAfterARestart) {
  VEJ_MED_SKOLE(v, "skema");
  const auto foer = Levende(v.Data());
  ASSERT_TRUE(v.Koer(std::string(kPlacer) + "vej_start\nplacer\nvej_luk\n")) << v.log;
  const auto nye = Nye(foer, Levende(v.Data()));
  ASSERT_EQ(nye.size(), 1u) << "not one new event in the schedule file\n" << v.log;
  TjekPlaceret(v, nye[0], LaesValgt(v), 1, 2);

  ASSERT_TRUE(v.Koer(std::string(kPlacer) + R"VEJ(
vej_start
skema_f5
skridt "Delete on the placed lesson"
tast Down Right Right
tast Delete
vej_luk
)VEJ")) << v.log;
  EXPECT_TRUE(Nye(foer, Levende(v.Data())).empty()) << "the lesson is still in the schedule file\n" << v.log;
  EXPECT_EQ(Levende(v.Data()).size(), foer.size()) << "the deletion took another event along";
  // Never sent, it leaves no row behind: not its first, not a participant's.
  for (const SkemabegFilRaekke &r : LaesSkemabegFil((v.Data() / "data" / "skemabeg.dat").string()))
    EXPECT_FALSE(r.uge == nye[0].uge && r.rec.Forste == nye[0].nr && r.rec.Status != 0)
        << "row " << r.nr << " of the deleted lesson is left, status " << r.rec.Status;
}

// A whole day placed with Shift+D is marked in the day view of the entry
// window's strip; the file after the run holds it on Monday with the
// employee and the room chosen, over the school's day.
TEST(SkemaVej, AWholeDayPlacedByTheKeysIsSavedOnItsDay) {
  VEJ_MED_SKOLE(v, "skema_dag");
  const auto foer = Levende(v.Data());
  ASSERT_TRUE(v.Koer(std::string(kPlacer) + "vej_start\nplacer_hel_dag\nvej_luk\n")) << v.log;
  const auto nye = Nye(foer, Levende(v.Data()));
  ASSERT_EQ(nye.size(), 1u) << "not one new event in the schedule file\n" << v.log;
  TjekPlaceret(v, nye[0], LaesValgt(v), 1, 0);
  // No day's times typed this session: the day spans the school's day as
  // the settings give it.
  const veje::fs::path ini = v.Data() / "ini" / "tavo.ini";
  EXPECT_EQ(nye[0].start, std::stoul(veje::IniVaerdi(ini, "tider", "starttid").value_or("800")))
      << "not the start of the school's day";
  EXPECT_EQ(nye[0].slut, std::stoul(veje::IniVaerdi(ini, "tider", "sluttid").value_or("1600")))
      << "not the end of the school's day";
}

// The new events an export sent, each as it reads.
std::multiset<std::string> Sendte(const veje::Eksport &e) {
  std::multiset<std::string> ud;
  for (const SendtBegivenhed &s : e.skema) ud.insert(Vis(s));
  return ud;
}

// The lesson under the cursor copied (Ctrl+plus) and pasted (Ctrl+Insert)
// ten rows down, on Tuesday's second lesson.
constexpr const char *kKopierTilTirsdag = R"VEJ(skridt "copied and pasted on Tuesday's second lesson"
tast_stille ctrl+KP_Add
tast Down Down Down Down Down Down Down Down Down Down
tast ctrl+Insert
ingen_vindue "begivenheder"
)VEJ";

// The whole road of a lesson: placed with the keys, copied (Ctrl+plus) and
// pasted (Ctrl+Insert) on Tuesday, the copy moved to Wednesday (Delete puts
// it in the copy buffer, Ctrl+Insert places it), then F11 exports it and
// the job-server stand-in's central system confirms it; the stand-in was
// sent both lessons as they lie, on their dates with their participants,
// and after the import of its answer the events are the installation's own
// and known to the server. A second start's export sends nothing more of
// them.
TEST(SkemaVej, ALessonPlacedCopiedAndMovedIsExportedAsOwn) {
  VEJ_MED_SKOLE(v, "skema_eksport");
  const auto foer = Levende(v.Data());
  ASSERT_TRUE(v.Koer(std::string(kPlacer) + "vej_start\nplacer\n" + kKopierTilTirsdag + R"VEJ(
skridt "the copy moved to Wednesday"
tast Left
tast Delete
tast Down Down Down Down Down Down Down Down Down Down
tast ctrl+Insert
ingen_vindue "begivenheder"
eksporter
vej_luk
)VEJ")) << v.log;
  const auto nye = Nye(foer, Levende(v.Data()));
  ASSERT_EQ(nye.size(), 2u) << "not two new events in the schedule file\n" << v.log;
  const Valgt valgt = LaesValgt(v);
  std::set<std::pair<int, int>> steder;
  std::multiset<std::string> placeret;
  for (const Begivenhed &b : nye) {
    steder.insert({b.dag, b.lektion});
    TjekPlaceret(v, b, valgt, b.dag, 2, SKE_EGEN | SKE_KENDT);
    EXPECT_NE(b.id, 0u) << "day " << int(b.dag) << ": no central id";
    placeret.insert(Vis(SomSendt(v, b)));
  }
  EXPECT_EQ(steder, (std::set<std::pair<int, int>>{{1, 2}, {3, 2}})) << v.log;
  auto eksporter = veje::SendteEksporter(v);
  ASSERT_EQ(eksporter.size(), 1u) << "not one export sent";
  EXPECT_EQ(Sendte(eksporter[0]), placeret) << "the export did not send the lessons as they were placed";
  EXPECT_TRUE(eksporter[0].skemaSlet.empty()) << "the export sent deletions";

  ASSERT_TRUE(v.Koer(std::string(kPlacer) + "vej_start\neksporter\nvej_luk\n")) << v.log;
  eksporter = veje::SendteEksporter(v);
  ASSERT_EQ(eksporter.size(), 2u) << "the second start's export was not sent";
  EXPECT_TRUE(eksporter[1].skema.empty()) << "the second export sent events again";
  EXPECT_TRUE(eksporter[1].skemaSlet.empty()) << "the second export sent deletions";
  const auto igen = Nye(foer, Levende(v.Data()));
  ASSERT_EQ(igen.size(), 2u);
  for (size_t i = 0; i < igen.size(); ++i) {
    EXPECT_EQ(igen[i].id, nye[i].id) << "the second export changed the confirmed event";
    EXPECT_EQ(igen[i].status, nye[i].status);
  }
}

// The rows of an event as the file holds them, each shown with every field
// but those that say where and when it was written (its day, its first
// row, its change stamps), so a copy reads as its source.
std::multiset<std::string> RaekkerUdenSted(const veje::Vej &v, const Begivenhed &b) {
  std::multiset<std::string> ud;
  for (const SkemabegFilRaekke &r : LaesSkemabegFil((v.Data() / "data" / "skemabeg.dat").string())) {
    if (r.uge != b.uge || r.rec.Forste != b.nr || r.rec.Status == 0) continue;
    const SkeRec &s = r.rec;
    char t[400];
    std::snprintf(t, sizeof t,
                  "id %u status %u akti %u anfo %u role %u norm %.2f loka %u lokrolle %u skfa %u bem %u risy %u "
                  "lesson %u %u-%u std %.2f owner %u mark %u conflict %u beregn %.2f hvorfra %d by '%.9s'",
                  s.id, s.Status, s.akti_id, s.anfo_id, s.skemarol_id, double{s.Minutnorm}, s.loka_id,
                  s.lokrolle_id, s.skfa_id, s.bem_id, s.risy_id, unsigned{s.Lektion}, s.Starttid, s.Sluttid,
                  double{s.Antal_std_lektioner}, unsigned{s.Ejer}, unsigned{s.Fejl}, unsigned{s.Konflikt},
                  double{s.Beregn}, int{s.Hvorfra}, s.AEndret_af);
    ud.insert(t);
  }
  return ud;
}

// A lesson typed in the entry window gives its employee no minute norm
// (-1, "none given": the figures then take the norm the rules give), and
// a copy of it pasted with Ctrl+Insert is the same event on another day:
// its rows, read back whole, hold the same values, the minute norm too.
TEST(SkemaVej, ALessonTypedAndItsPastedCopyGiveTheEmployeeNoMinuteNorm) {
  VEJ_MED_SKOLE(v, "skema_minutnorm");
  const auto foer = Levende(v.Data());
  ASSERT_TRUE(v.Koer(std::string(kPlacer) + "vej_start\nplacer\n" + kKopierTilTirsdag + "vej_luk\n")) << v.log;
  auto nye = Nye(foer, Levende(v.Data()));
  ASSERT_EQ(nye.size(), 2u) << "not two new events in the schedule file\n" << v.log;
  std::sort(nye.begin(), nye.end(), [](const Begivenhed &a, const Begivenhed &b) { return a.dag < b.dag; });
  ASSERT_EQ(nye[0].dag, 1) << "the typed lesson is not on Monday";
  ASSERT_EQ(nye[1].dag, 2) << "the pasted copy is not on Tuesday";
  ASSERT_EQ(nye[0].ansatte.size(), 1u) << "the typed lesson has not one employee";
  for (const SkemabegFilRaekke &r : LaesSkemabegFil((v.Data() / "data" / "skemabeg.dat").string()))
    for (const Begivenhed &b : nye)
      if (r.uge == b.uge && r.rec.Forste == b.nr && r.rec.Status != 0 && r.rec.anfo_id != 0) {
        EXPECT_EQ(r.rec.Minutnorm, -1.0f) << "day " << int(b.dag) << ": the employee's minute norm";
      }
  EXPECT_EQ(RaekkerUdenSted(v, nye[1]), RaekkerUdenSted(v, nye[0]))
      << "the pasted copy's rows are not the typed lesson's";
}

// A lesson placed with the keys gets a second room through Ctrl+R and the
// change window, and F11 sends it: the stand-in is sent the lesson with
// both rooms, and its central system confirms it as the installation's own
// with both. The next start finds it where it was placed and deletes it
// with Delete; as it is known to the server, the deletion is sent with F11
// too, naming the lesson by its place and central id, and once the server
// has confirmed it no row of the lesson is left, not even one waiting to
// be sent.
TEST(SkemaVej, ALessonChangedWithCtrlRIsExportedAndItsDeletionAfterARestart) {
  VEJ_MED_SKOLE(v, "skema_ret");
  const auto foer = Levende(v.Data());
  ASSERT_TRUE(v.Koer(std::string(kPlacer) + "vej_start\nplacer\nret_lokale\neksporter\nvej_luk\n")) << v.log;
  const auto nye = Nye(foer, Levende(v.Data()));
  ASSERT_EQ(nye.size(), 1u) << "not one new event in the schedule file\n" << v.log;
  const Begivenhed &b = nye[0];
  Valgt valgt = LaesValgt(v);
  const std::string andet = veje::Navngiver(v, "loka", &LokaRec::Lokalenr,
                                            veje::Markeret(veje::TegnetMellem(v, "lokale2", "rettet"), "lokale"));
  ASSERT_FALSE(andet.empty()) << "no room marked in the change window";
  EXPECT_EQ(valgt.lokaler.count(andet), 0u) << "the change window marked the first room again";
  valgt.lokaler.insert(andet);
  TjekPlaceret(v, b, valgt, 1, 2, SKE_EGEN | SKE_KENDT);
  auto eksporter = veje::SendteEksporter(v);
  ASSERT_EQ(eksporter.size(), 1u) << "not one export sent";
  EXPECT_EQ(Sendte(eksporter[0]), std::multiset<std::string>{Vis(SomSendt(v, b))})
      << "the export did not send the lesson as it lies, with both its rooms";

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
    EXPECT_FALSE(r.uge == b.uge && r.rec.Forste == b.nr && r.rec.Status != 0)
        << "row " << r.nr << " of the deleted lesson is left, status " << r.rec.Status;
  eksporter = veje::SendteEksporter(v);
  ASSERT_EQ(eksporter.size(), 2u) << "the deletion's export was not sent";
  EXPECT_EQ(eksporter[1].skemaSlet,
            (std::vector<veje::SendtSletning>{{static_cast<long>(b.uge / 100), static_cast<long>(b.uge % 100),
                                               static_cast<long>(b.nr), static_cast<long>(b.id)}}))
      << "the export did not send the deletion of the lesson by its place and id";
  EXPECT_TRUE(eksporter[1].skema.empty()) << "the deletion's export sent new events";
}

}  // namespace
