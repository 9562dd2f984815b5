// The server contact road: F11 writes the export, the job server's login
// takes it, the central system behind the job-server stand-in confirms what
// it carries, and the answer is imported in the same run; the next start's
// export then sends nothing of it again.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "SIDEFIL.h"
#include "TAVODATA.h"
#include "vej_filer.h"

namespace {

using veje::Laes;
using veje::Vej;

// F11 on the main window, the export written, the server's login answered
// with the stand-in's password; then until the central system has answered
// the $1-th export of the road and the contact has fetched and deleted the
// answer, and the import of it has gone (data\imp.dat away again).
constexpr const char *kKontakt = R"VEJ(
joblog=$rod/standins/jobserver/log
antal() { grep -c -- "$2" "$1" 2>/dev/null || true; }
vent_antal() {
  local t=$((${4:-60} * 10))
  for _ in $(seq "$t"); do
    [ "$(antal "$1" "$2")" -ge "$3" ] && return 0
    sleep 0.1
  done
  fejl "fewer than $3 lines \"$2\" in $1"
}
eksport_og_kontakt() {
  skridt "F11: the export dialog"
  xdotool mousemove 640 600 click 1
  tast F11
  vent_vindue "Eksport til server"
  skridt "the export written"
  xdotool key Return
  vent_vindue "=Eksport"
  skridt "the server's login"
  xdotool key Return
  vent_vindue "Server-logon"
  skridt "the export sent and the answer fetched"
  xdotool type demo
  xdotool key Return
  vent_antal "$joblog" "#central svar" "$1"
  vent_antal "$joblog" "del job/demoud" "$1"
  skridt "the answer imported"
  for _ in $(seq 600); do
    [ -e "$data/data/imp.dat" ] || [ -e "$data/data/imp.dat.gz" ] || break
    sleep 0.1
  done
  "$xvindue" rolig 10
  ingen_vindue "Fejl"
}
)VEJ";

// The central system's counts: the next id it gives, the events and the
// postings it has taken.
struct Central {
  long naeste = 0, begivenheder = 0, posteringer = 0;
};
Central LaesCentral(const Vej &v) {
  Central c;
  std::istringstream(Laes(v.rod / "standins" / "jobserver" / "spool" / "central" / "tilstand")) >> c.naeste >>
      c.begivenheder >> c.posteringer;
  return c;
}

// The own live postings of data\timoak.dat, read as the file lays them out
// (the header, then per month "<month> <rows>\n" and the month's rows):
// how many are not sent yet, and how many the server has confirmed.
struct Posteringer {
  long usendte = 0, bekraeftet = 0;
};
Posteringer LaesPosteringer(const Vej &v) {
  const std::string s = Laes(v.Data() / "data" / "timoak.dat");
  Posteringer p;
  size_t i = sizeof(DatHeader);
  while (i < s.size()) {
    long maaned = 0;
    unsigned antal = 0;
    int laest = 0;
    if (std::sscanf(s.c_str() + i, "%ld %u\n%n", &maaned, &antal, &laest) != 2 || laest == 0) break;
    i += static_cast<size_t>(laest);
    for (unsigned n = 0; n < antal && i + sizeof(TimoakRaekke) <= s.size(); ++n, i += sizeof(TimoakRaekke)) {
      TimoakRaekke r;
      std::memcpy(&r, s.data() + i, sizeof r);
      if (n == 0 || !(r.Status & 64) || (r.Status & 8) || r.Ejer != 1) continue;
      if ((r.Status & (16 | 32)) == 0) ++p.usendte;
      if (r.Status & 32) ++p.bekraeftet;
    }
  }
  return p;
}

TEST(KontaktVej, TheServersReceiptsAreTakenInAndAfterARestartNothingIsSentAgain) {
  if (!Vej::Muligt()) GTEST_SKIP() << "no displays for roads";
  Vej v("kontakt");
  ASSERT_TRUE(v.LavData());
  const Posteringer foer = LaesPosteringer(v);
  ASSERT_GT(foer.usendte, 0) << "the made-up school has no postings to send";
  ASSERT_TRUE(v.Koer(std::string(kKontakt) + "vej_start\neksport_og_kontakt 1\nvej_luk\n")) << v.log;
  const Central foerste = LaesCentral(v);
  EXPECT_EQ(foerste.posteringer, foer.usendte) << "not every unsent posting was exported";
  const Posteringer efter = LaesPosteringer(v);
  EXPECT_EQ(efter.usendte, 0);
  EXPECT_EQ(efter.bekraeftet, foer.bekraeftet + foer.usendte) << "the server's receipts were not taken in";
  for (const char *fil : {"exp.dat", "exp.dat.gz", "imp.dat", "imp.dat.gz"})
    EXPECT_FALSE(veje::fs::exists(v.Data() / "data" / fil)) << fil << " is left after the import";

  ASSERT_TRUE(v.Koer(std::string(kKontakt) + "vej_start\neksport_og_kontakt 2\nvej_luk\n")) << v.log;
  const Central anden = LaesCentral(v);
  EXPECT_EQ(anden.posteringer, foerste.posteringer) << "postings the server confirmed were sent again";
  EXPECT_EQ(anden.begivenheder, foerste.begivenheder) << "events the server confirmed were sent again";
  EXPECT_EQ(LaesPosteringer(v).bekraeftet, efter.bekraeftet);
}

}  // namespace
