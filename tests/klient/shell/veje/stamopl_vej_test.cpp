// The master-data road: "Stamoplysninger - Lokale" (F7, the week of all
// rooms, then F2) steps with Down through the rooms; the deletion window
// marks a room without events of the installation's own, and from then on
// the master-data window steps past it, also after a restart. The room
// table on disk is compared whole, record by record and byte by byte: the
// marked room's record is as before apart from the mark (status 31, group
// word 1), every other record as before, and a session that changes
// nothing leaves the file as it was.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "tabel_fil.h"
#include "vej_filer.h"
#include "vej.h"
#include "vej_tabeller.h"
#include "vej_tekst.h"

namespace {

using veje::Vej;

// The records of data\loka.dat as the file holds them, byte for byte.
std::vector<std::string> LokaRaa(const Vej &v) {
  const std::string s = veje::Laes(v.Data() / "data" / "loka.DAT");
  std::vector<std::string> ud;
  for (size_t p = sizeof(DatHeader); p + sizeof(LokaRec) <= s.size(); p += sizeof(LokaRec))
    ud.push_back(s.substr(p, sizeof(LokaRec)));
  return ud;
}

constexpr int kTrin = 7;  // the Downs through the master data

// F7 (the week of all rooms), F2 ("Stamoplysninger - Lokale"), Alt+Up to
// its first room and Down kTrin times (the last room keeps the cursor, so a
// Down may change nothing); the mark "<navn><k>" before the keys
// that show room k, and "<navn><kTrin+1>" after the last.
std::string Stamopl(const std::string &navn) {
  std::string s = "skridt \"F7: the week of all rooms (" + navn +
                  ")\"\nxdotool mousemove 640 600 click 1\nrolig 5\ntast F7\n"
                  "tekst_merke " + navn + "0\nskridt \"F2: Stamoplysninger - Lokale (" + navn +
                  ")\"\ntast F2\nskridt \"Alt+Up: the first room (" + navn + ")\"\ntast_stille alt+Up\n";
  for (int k = 1; k <= kTrin; ++k)
    s += "tekst_merke " + navn + std::to_string(k) + "\nskridt \"Down to room " + std::to_string(k) + " (" + navn +
         ")\"\ntast_stille Down\n";
  return s + "tekst_merke " + navn + std::to_string(kTrin + 1) + "\nskridt \"Esc closes the master data (" + navn +
         ")\"\ntast Escape\n";
}

// The rooms the master-data window's header named, one after each key:
// the last room-coloured text its header row drew.
std::vector<std::string> Vist(const Vej &v, const std::string &navn) {
  std::vector<std::string> ud;
  for (int k = 0; k <= kTrin; ++k) {
    const auto d = veje::Sidst(veje::TegnetMellem(v, navn + std::to_string(k), navn + std::to_string(k + 1)),
                               "DummyWndClass", [](const veje::Tegnet &x) {
                                 return x.x == 133 && x.y == 1 && x.farve == "008000" &&
                                        x.titel.find("TAVO-skema") != std::string::npos;
                               });
    ud.push_back(d ? veje::Trim(d->tekst) : std::string());
  }
  return ud;
}

// The deletion window of rooms, from the empty desktop as the session
// starts: its third room, C0.01, carries no events of the installation's
// own; Space marks it.
constexpr const char *kMarker = R"VEJ(
skridt "Slet: Lokale sletning"
xdotool mousemove 640 600 click 1
rolig 5
tast alt+s
tast Down Down
tast Return
skridt "Space marks C0.01"
tast Down Down
tast space
ingen_vindue "=Sletning"
tast ctrl+F4
)VEJ";

TEST(StamoplVej, ARoomMarkedForDeletionLeavesTheMasterDataAndOnlyItsMarkChangesOnDisk) {
  VEJ_MED_SKOLE(v, "stamopl");
  const auto foer = LokaRaa(v);
  const auto loka = veje::LaesTabelFil<LokaRec>(v.Data() / "data" / "loka.DAT");
  uint32_t fri = 0;
  for (uint32_t i = 1; i < loka.size(); ++i)
    if (veje::Felt(loka[i].Lokalenr) == "C0.01") fri = i;
  ASSERT_NE(fri, 0u);
  ASSERT_EQ(loka[fri].Status, 10);

  // The rooms as the window steps through them.
  ASSERT_TRUE(v.Koer("vej_start\n" + Stamopl("foer") + "vej_luk\n")) << v.log;
  const auto raekke = Vist(v, "foer");
  for (size_t k = 0; k < raekke.size(); ++k) ASSERT_FALSE(raekke[k].empty()) << "room " << k << " was not shown";
  EXPECT_EQ(LokaRaa(v), foer) << "data\\loka.dat changed in a session that changed nothing";
  // What the user expects after the mark: the same rooms without C0.01.
  std::vector<std::string> uden;
  for (const std::string &r : raekke)
    if (r != "C0.01") uden.push_back(r);
  ASSERT_EQ(uden.size() + 1, raekke.size()) << "C0.01 is not among the first rooms of the master data";

  ASSERT_TRUE(v.Koer("vej_start\n" + std::string(kMarker) + Stamopl("efter") + "vej_luk\n")) << v.log;
  auto efter = Vist(v, "efter");
  efter.resize(uden.size());
  EXPECT_EQ(efter, uden) << "the master data does not step past the marked room";

  // The whole table as before, apart from the mark on C0.01's record.
  auto ventet = foer;
  ventet[fri][offsetof(LokaRec, Status)] = 31;
  const uint32_t en = 1;
  ventet[fri].replace(offsetof(LokaRec, Gruppe), sizeof en, reinterpret_cast<const char *>(&en), sizeof en);
  const auto disk = LokaRaa(v);
  ASSERT_EQ(disk.size(), foer.size());
  for (size_t i = 0; i < disk.size(); ++i)
    EXPECT_EQ(disk[i], ventet[i]) << "record " << i << " (" << veje::Felt(loka[i].Lokalenr) << ") of data\\loka.dat";

  // After a restart: the window still steps past it, and the table is as
  // the session with the mark left it.
  ASSERT_TRUE(v.Koer("vej_start\n" + Stamopl("igen") + "vej_luk\n")) << v.log;
  auto igen = Vist(v, "igen");
  igen.resize(uden.size());
  EXPECT_EQ(igen, uden) << "after a restart the master data steps through the marked room";
  EXPECT_EQ(LokaRaa(v), disk) << "data\\loka.dat changed in a session that changed nothing";
}

}  // namespace
