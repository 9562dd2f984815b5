// The master-data road through the deletion windows (Slet): an activity and
// a room that carry the installation's own events cannot be marked for
// deletion ("Kan ikke slettes - idet der findes egne poster og/eller egne
// begivenheder på objektet"); a room without them is marked, the mark is in
// data\loka.dat after the close, and the next start takes it back. And the
// activity/room relation window (Alt+F10), the one place where a user
// changes what an activity may use: Space relates the second activity to
// the first room, the pair is in data\alrel.dat after the close with the export
// flag set, and it is the pair of the cell the window's line named; Space
// on the same cell after a restart takes it away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "skema_skridt.h"
#include "tabel_fil.h"
#include "vej.h"
#include "vej_filer.h"
#include "vej_tabeller.h"
#include "vej_tekst.h"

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

// Every room's and activity's status by its name.
std::map<std::string, int> Statusser(const Vej &v) {
  std::map<std::string, int> ud;
  for (const LokaRec &r : LaesTabelFil<LokaRec>(v.Data() / "data" / "loka.DAT"))
    if (r.Status) ud["room " + veje::Felt(r.Lokalenr)] = r.Status;
  for (const AktiRec &r : LaesTabelFil<AktiRec>(v.Data() / "data" / "akti.DAT"))
    if (r.Status) ud["activity " + veje::Felt(r.Aktivitet)] = r.Status;
  return ud;
}

// The activities and rooms of the installation's own live events, one
// entry per event, by name.
std::multiset<std::string> EgneBegivenheder(const Vej &v) {
  const auto akti = LaesTabelFil<AktiRec>(v.Data() / "data" / "akti.DAT");
  const auto loka = LaesTabelFil<LokaRec>(v.Data() / "data" / "loka.DAT");
  std::multiset<std::string> ud;
  for (const veje::Begivenhed &b : veje::Levende(v.Data())) {
    if (b.ejer != 1) continue;
    for (uint32_t a : std::set<uint32_t>(b.aktier.begin(), b.aktier.end()))
      if (a < akti.size()) ud.insert("activity " + veje::Felt(akti[a].Aktivitet));
    for (uint32_t l : std::set<uint32_t>(b.lokaler.begin(), b.lokaler.end()))
      if (l < loka.size()) ud.insert("room " + veje::Felt(loka[l].Lokalenr));
  }
  return ud;
}

// The deletion windows list by name: the made school's first activity
// (H2-TØM-0001) and first room (A0.01) carry own events, the third room
// (C0.01) none. Space in the "Slettet" column marks or refuses.
constexpr const char *kSlet = R"VEJ(
slet_vindue() {  # $1: Down presses to the entry in the Slet menu
  skridt "Slet: $2"
  xdotool mousemove 640 600 click 1
  rolig 5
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
  rolig 5
}
)VEJ";

TEST(StamdataVej, ObjectsWithOwnEventsAreRefusedAndAFreeRoomsMarkIsKeptAndTakenBack) {
  VEJ_MED_SKOLE(v, "stamdata");
  ASSERT_EQ(LokaleStatus(v, "C0.01"), 10);
  ASSERT_EQ(LokaleStatus(v, "A0.01"), 10);
  ASSERT_EQ(AktivitetStatus(v, "H2-TØM-0001"), 10);
  // What the refusals stand on, read from the schedule file: the activity
  // and the first room carry live events of the installation's own, the
  // free room none.
  const auto egne = EgneBegivenheder(v);
  ASSERT_GT(egne.count("activity H2-TØM-0001"), 0u);
  ASSERT_GT(egne.count("room A0.01"), 0u);
  ASSERT_EQ(egne.count("room C0.01"), 0u);
  const auto statusFoer = Statusser(v);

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
  auto ventet = statusFoer;
  ventet["room C0.01"] = 31;
  EXPECT_EQ(Statusser(v), ventet) << "another object's status changed";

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
  EXPECT_EQ(Statusser(v), statusFoer) << "the statuses are not as before the mark";
}

// The live activity/room pairs of data\alrel.dat, by record numbers.
std::set<std::pair<uint32_t, uint32_t>> Relationer(const Vej &v) {
  std::set<std::pair<uint32_t, uint32_t>> ud;
  const auto r = LaesTabelFil<AlrelRec>(v.Data() / "data" / "alrel.DAT");
  for (size_t i = 1; i < r.size(); ++i)
    if (r[i].Status != 0) ud.insert({r[i].akti_id, r[i].loka_id});
  return ud;
}

// The window's line names the current cell's pair: the activity (in the
// activity colour) and the room (in the room colour) it writes at its top
// left, as they stood when Space was pressed (the mark "celle").
constexpr const char *kRelation = R"VEJ(
vej_start
skridt "Alt+F10: the activity/room relations"
xdotool mousemove 640 600 click 1
rolig 5
tast alt+F10
skridt "Space on the second activity and the first room"
tast Down
tekst_merke celle
tast space
tast ctrl+F4
vej_luk
)VEJ";

std::pair<std::string, std::string> Cellen(const Vej &v) {
  const auto t = veje::TegnetMellem(v, "start", "celle");
  auto linje = [&](const char *farve) {
    const auto d = veje::Sidst(t, "DummyWndClass", [&](const veje::Tegnet &x) {
      return x.y == 0 && x.farve == farve && x.titel.find("TAVO-skema") != std::string::npos;
    });
    return d ? veje::Trim(d->tekst) : std::string();
  };
  return {linje("0000C0"), linje("008000")};
}

TEST(StamdataVej, ARelationOfAnActivityToARoomIsKeptAndTakenAwayAfterARestart) {
  VEJ_MED_SKOLE(v, "relation");
  const auto foer = Relationer(v);

  ASSERT_TRUE(v.Koer(kRelation)) << v.log;
  const auto efter = Relationer(v);
  std::vector<std::pair<uint32_t, uint32_t>> nye;
  for (const auto &p : efter)
    if (!foer.count(p)) nye.push_back(p);
  EXPECT_TRUE(std::includes(efter.begin(), efter.end(), foer.begin(), foer.end())) << "a relation that was there is gone";
  ASSERT_EQ(nye.size(), 1u) << "not one new relation";
  const auto akti = LaesTabelFil<AktiRec>(v.Data() / "data" / "akti.DAT");
  const auto loka = LaesTabelFil<LokaRec>(v.Data() / "data" / "loka.DAT");
  const auto [a, l] = nye[0];
  ASSERT_TRUE(a < akti.size() && l < loka.size());
  const auto [aktivitet, lokale] = Cellen(v);
  ASSERT_FALSE(aktivitet.empty() || lokale.empty()) << "the window's line named no pair";
  EXPECT_EQ(veje::Felt(akti[a].Aktivitet), aktivitet) << "not the activity of the cell";
  EXPECT_EQ(veje::Felt(loka[l].Lokalenr), lokale) << "not the room of the cell";
  EXPECT_EQ(std::string(akti[a].Type, 4), "HOLD") << "the rows are the team activities";
  EXPECT_TRUE(akti[a].Status >= 10 && akti[a].Status <= 29);
  EXPECT_TRUE(loka[l].Status >= 10 && loka[l].Status <= 29);
  EXPECT_EQ(veje::IniVaerdi(v.Data() / "ini" / "tavo.ini", "flag", "exporteralrel"), "1");

  ASSERT_TRUE(v.Koer(kRelation)) << v.log;
  EXPECT_EQ(Cellen(v), std::make_pair(aktivitet, lokale)) << "the same keys reach another cell after a restart";
  EXPECT_EQ(Relationer(v), foer) << "the relation was not taken away on the same cell";
}

}  // namespace
