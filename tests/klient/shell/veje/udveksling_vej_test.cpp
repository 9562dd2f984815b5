// The exchange road: F11 writes the export, "Eksportfil oprettet. Skal
// serveren kontaktes?" is answered OK, the login is given, and the
// job-server stand-in receives the export; its central system's answer is
// fetched and imported: the exchange files are gone, and the own postings
// the export carried come back confirmed.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tabel_fil.h"
#include "vej.h"

namespace {

using veje::Vej;

std::map<int, int> PosteringsStatus(const Vej &v) {
  std::map<int, int> ud;
  for (const auto &r : veje::LaesSideFil<TimoakRaekke>(v.Data() / "data" / "timoak.dat"))
    if (r.r.Ejer == 1) ++ud[r.r.Status];
  return ud;
}

TEST(UdvekslingVej, AnExportIsSentToTheJobServerAndItsAnswerImported) {
  if (!Vej::Muligt()) GTEST_SKIP() << "no displays for roads";
  Vej v("udveksling");
  ASSERT_TRUE(v.LavData());
  const auto foer = PosteringsStatus(v);
  ASSERT_TRUE(v.Koer(R"VEJ(
vej_start
skridt "F11: the export dialog"
xdotool mousemove 640 600 click 1
"$xvindue" rolig 5
tast F11
vent_vindue "Eksport til server"
skridt "the export written"
xdotool key Return
vent_vindue "=Eksport"
skridt "the server's login"
xdotool key Return
vent_vindue "Server-logon"
skridt "sent, answered and imported"
xdotool type demo
xdotool key Return
vent_linje "$rod/standins/jobserver/log" "#central svar" 60
vent_linje "$rod/standins/jobserver/log" "del job/" 60
for _ in $(seq 600); do [ -e "$data/data/imp.dat" ] || [ -e "$data/data/imp.dat.gz" ] || break; sleep 0.1; done
"$xvindue" rolig 10
vej_luk
)VEJ")) << v.log;
  const std::string log = veje::Laes(v.rod / "standins" / "jobserver" / "log");
  EXPECT_NE(log.find("recv job/"), std::string::npos) << log;
  for (const char *f : {"exp.dat", "imp.dat", "imp.dat.gz"}) EXPECT_FALSE(veje::fs::exists(v.Data() / "data" / f)) << f;
  // Status 64: an own posting not yet known to the server; 64 + 32: known.
  const auto efter = PosteringsStatus(v);
  auto antal = [](const std::map<int, int> &m, int s) { return m.count(s) ? m.at(s) : 0; };
  ASSERT_GT(antal(foer, 64), 0);
  EXPECT_EQ(antal(efter, 64), 0) << "own postings left unconfirmed";
  EXPECT_EQ(antal(efter, 96), antal(foer, 64) + antal(foer, 96));
  // The next start loads the confirmed postings and keeps them.
  ASSERT_TRUE(v.Koer("vej_start\nvej_luk\n")) << v.log;
  EXPECT_EQ(PosteringsStatus(v), efter);
}

}  // namespace
