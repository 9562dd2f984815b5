// The master-data road through the deletion windows (Slet): an activity and
// a room that carry the installation's own events cannot be marked for
// deletion ("Kan ikke slettes - idet der findes egne poster og/eller egne
// begivenheder på objektet"); a room without them is marked, the mark is in
// data\loka.dat after the close, and the next start takes it back. And the
// activity/room relation window (Alt+F10), the one place where a user
// changes what an activity may use: Space relates the second activity to
// the first room, the pair is in data\alrel.dat after the close with the export
// flag set, and Space on the same cell after a restart takes it away.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "tabel_fil.h"
#include "vej.h"
#include "vej_filer.h"

namespace {

using veje::LaesTabelFil;
using veje::Vej;

// Status of the room or activity named, -1 when there is none.
int LokaleStatus(const Vej &v, const char *nr) {
  for (const LokaRec &r : LaesTabelFil<LokaRec>(v.Data() / "data" / "loka.DAT"))
    if (std::strncmp(r.Lokalenr, nr, sizeof r.Lokalenr) == 0) return r.Status;
  return -1;
}
int AktivitetStatus(const Vej &v, const char *navn) {
  for (const AktiRec &r : LaesTabelFil<AktiRec>(v.Data() / "data" / "akti.DAT"))
    if (std::strncmp(r.Aktivitet, navn, sizeof r.Aktivitet) == 0) return r.Status;
  return -1;
}

// The deletion windows list by name: the made school's first activity
// (H2-TØM-0001) and first room (A0.01) carry own events, the third room
// (C0.01) none. Space in the "Slettet" column marks or refuses.
constexpr const char *kSlet = R"VEJ(
slet_vindue() {  # $1: Down presses to the entry in the Slet menu
  skridt "Slet: $2"
  xdotool mousemove 640 600 click 1
  "$xvindue" rolig 5
  tast alt+s
  local i
  for ((i = 0; i < $1; i++)); do tast Down; done
  tast Return
}
afvist() {
  skridt "Space on an object with own events"
  tast space
  vent_vindue "=Sletning" 20
  skridt "the refusal closed"
  xdotool key Return
  vent_vaek "=Sletning"
  "$xvindue" rolig 5
}
)VEJ";

TEST(StamdataVej, ObjectsWithOwnEventsAreRefusedAndAFreeRoomsMarkIsKeptAndTakenBack) {
  if (!Vej::Muligt()) GTEST_SKIP() << "no displays for roads";
  Vej v("stamdata");
  ASSERT_TRUE(v.LavData());
  ASSERT_EQ(LokaleStatus(v, "C0.01"), 10);
  ASSERT_EQ(LokaleStatus(v, "A0.01"), 10);
  ASSERT_EQ(AktivitetStatus(v, "H2-TØM-0001"), 10);

  ASSERT_TRUE(v.Koer(std::string(kSlet) + R"VEJ(
vej_start
slet_vindue 0 "Aktivitets sletning"
afvist
tast ctrl+F4
slet_vindue 2 "Lokale sletning"
afvist
skridt "the free room marked"
tast Down Down
tast space
ingen_vindue "=Sletning"
tast ctrl+F4
vej_luk
)VEJ")) << v.log;
  EXPECT_EQ(LokaleStatus(v, "C0.01"), 31) << "the free room is not marked for deletion";
  EXPECT_EQ(LokaleStatus(v, "A0.01"), 10);
  EXPECT_EQ(AktivitetStatus(v, "H2-TØM-0001"), 10);

  ASSERT_TRUE(v.Koer(std::string(kSlet) + R"VEJ(
vej_start
slet_vindue 2 "Lokale sletning"
skridt "the mark taken back"
tast Down Down
tast space
ingen_vindue "=Sletning"
tast ctrl+F4
vej_luk
)VEJ")) << v.log;
  EXPECT_EQ(LokaleStatus(v, "C0.01"), 10) << "the mark was not taken back";
}

// The live activity/room pairs of data\alrel.dat, by record numbers.
std::set<std::pair<uint32_t, uint32_t>> Relationer(const Vej &v) {
  std::set<std::pair<uint32_t, uint32_t>> ud;
  const auto r = LaesTabelFil<AlrelRec>(v.Data() / "data" / "alrel.DAT");
  for (size_t i = 1; i < r.size(); ++i)
    if (r[i].Status != 0) ud.insert({r[i].akti_id, r[i].loka_id});
  return ud;
}

constexpr const char *kRelation = R"VEJ(
vej_start
skridt "Alt+F10: the activity/room relations"
xdotool mousemove 640 600 click 1
"$xvindue" rolig 5
tast alt+F10
# The first room's name lies as a tooltip over the first row's cell.
skridt "Space on the second activity and the first room"
tast Down
tast space
tast ctrl+F4
vej_luk
)VEJ";

TEST(StamdataVej, ARelationOfAnActivityToARoomIsKeptAndTakenAwayAfterARestart) {
  if (!Vej::Muligt()) GTEST_SKIP() << "no displays for roads";
  Vej v("relation");
  ASSERT_TRUE(v.LavData());
  const auto foer = Relationer(v);

  ASSERT_TRUE(v.Koer(kRelation)) << v.log;
  const auto efter = Relationer(v);
  ASSERT_EQ(efter.size(), foer.size() + 1) << "not one new relation";
  const auto akti = LaesTabelFil<AktiRec>(v.Data() / "data" / "akti.DAT");
  const auto loka = LaesTabelFil<LokaRec>(v.Data() / "data" / "loka.DAT");
  for (const auto &[a, l] : efter) {
    if (foer.count({a, l})) continue;
    ASSERT_TRUE(a < akti.size() && l < loka.size());
    EXPECT_EQ(std::string(akti[a].Type, 4), "HOLD") << "the rows are the team activities";
    EXPECT_TRUE(akti[a].Status >= 10 && akti[a].Status <= 29);
    EXPECT_TRUE(loka[l].Status >= 10 && loka[l].Status <= 29);
  }
  EXPECT_EQ(veje::IniVaerdi(v.Data() / "ini" / "tavo.ini", "flag", "exporteralrel"), "1");

  ASSERT_TRUE(v.Koer(kRelation)) << v.log;
  EXPECT_EQ(Relationer(v), foer) << "the relation was not taken away on the same cell";
}

}  // namespace
