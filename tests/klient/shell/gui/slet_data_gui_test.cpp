// The start menu's "Slet data" warns of what has not reached the server: the
// made school is opened and closed as a user does it (the close saves), then
// the start menu is started again on the same folders, "A&vanceret", "S&let
// data" and OK ask the question, which is photographed and answered No. The
// count file must hold the own events and postings not sent, as counted
// apart from the program from data\skemabeg.dat and data\timoak.dat, and the
// data must still be there.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../skemabeg_fil.h"
#include "SIDEFIL.h"
#include "billede.h"
#include "demo_koersel.h"

namespace fs = std::filesystem;

namespace {

using guitest::KoerDemo;
using guitest::Laes;

// The main program is closed as a window manager closes it, and the steps
// wait until it has ended, so that the save of the close is done.
constexpr const char *kLuk = R"(
xdotool mousemove 640 500 click 1
sleep 1
"$xvindue" luk "- TAVO-skema"
for _ in $(seq 600); do
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
)";

// The start menu on the same folders: Avanceret, Slet data, OK; the question
// is photographed and answered No, then the dialogs are left.
constexpr const char *kMenu = R"(
set -u
"$TAVO" "-p$PROGRAM" "-d$DATA"
"$XVINDUE" vent "TAVO-skema     Prog. sti" 60 >/dev/null || exit 1
sleep 3
xdotool mousemove 640 512 key alt+v
"$XVINDUE" vent "Avanceret" 30 >/dev/null || exit 1
sleep 1
xdotool key alt+l
sleep 1
xdotool key Return
"$XVINDUE" vent "Advarsel!" 30 >/dev/null || exit 1
sleep 1
"$XVINDUE" foto "$FOTO"
# No is the default button.
xdotool key Return
sleep 1
if "$XVINDUE" findes "Advarsel!" >/dev/null; then xdotool key Return; sleep 1; fi
if "$XVINDUE" findes "Avanceret" >/dev/null; then xdotool key Escape; sleep 1; fi
xdotool key alt+l
for _ in $(seq 100); do
  "$XVINDUE" findes "TAVO-skema     Prog. sti" >/dev/null || exit 0
  sleep 0.2
done
exit 1
)";

// The rows of a side file: the header, then per bucket "<key> <rows>\n" and
// its rows from row 0.
template <class R>
std::vector<R> LaesSidefil(const fs::path &fil) {
  const std::string s = Laes(fil);
  std::vector<R> ud;
  size_t p = sizeof(DatHeader);
  while (p < s.size()) {
    long noegle = 0;
    unsigned antal = 0;
    int laest = 0;
    if (std::sscanf(s.c_str() + p, "%ld %u\n%n", &noegle, &antal, &laest) != 2 || laest == 0) break;
    p += static_cast<size_t>(laest);
    for (unsigned i = 0; i < antal && p + sizeof(R) <= s.size(); ++i, p += sizeof(R)) {
      R r;
      std::memcpy(&r, s.data() + p, sizeof r);
      ud.push_back(r);
    }
  }
  return ud;
}

// Not sent and lost with the data: own, live, neither sent nor confirmed, or
// carrying a change mark.
bool IkkeSendt(uint32_t status, uint8_t ejer, uint8_t maerke, unsigned insnr) {
  if (ejer != insnr || !(status & 0x40)) return false;
  if (status & 0x08) return !(status & 0x10);
  return maerke != 0 || !(status & 0x30);
}

TEST(SletDataGui, TheDeleteQuestionCountsWhatWasNotSent) {
  const char *server = std::getenv("TAVO_XVFB_DISPLAY");
  if (!server || !*server) GTEST_SKIP() << "no private X server";
  char skabelon[] = "/tmp/slet_data_gui_XXXXXX";
  ASSERT_NE(mkdtemp(skabelon), nullptr);
  const fs::path rod = skabelon;
  const fs::path data = rod / "data", foto = rod / "slet_data.png";
  const std::string lav = "'" TAVO_BINARY_DIR "/tools/mkdata/mkdata' '" + data.string() + "' --size small > '" +
                          (rod / "mkdata.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(lav.c_str()), 0) << Laes(rod / "mkdata.log");

  const int status = KoerDemo(server, rod, kLuk, {});
  const std::string log = Laes(rod / "demo.log");
  ASSERT_TRUE(WIFEXITED(status)) << log;
  ASSERT_EQ(WEXITSTATUS(status), 0) << log;

  // What the close saved, counted apart from the program.
  unsigned insnr = 0;
  {
    const std::string ini = Laes(data / "ini" / "tavo.ini");
    const size_t p = ini.find("insnr=");
    ASSERT_NE(p, std::string::npos);
    insnr = static_cast<unsigned>(std::stoul(ini.substr(p + 6)));
  }
  unsigned long begivenheder = 0, posteringer = 0;
  for (const SkemabegFilRaekke &r : LaesSkemabegFil((data / "data" / "skemabeg.dat").string()))
    if (r.rec.Forste == r.nr && IkkeSendt(r.rec.Status, r.rec.Ejer, r.rec.Fejl, insnr)) ++begivenheder;
  for (const TimoakRaekke &t : LaesSidefil<TimoakRaekke>(data / "data" / "timoak.dat"))
    if (IkkeSendt(t.Status, t.Ejer, t.Fejl, insnr)) ++posteringer;
  EXPECT_GT(posteringer, 0u) << "the made school has no unsent postings to warn of";
  unsigned long b = 0, p = 0;
  const std::string linje = Laes(data / "data" / "CntLokaleBeg.dat");
  ASSERT_EQ(std::sscanf(linje.c_str(), "%lu, %lu", &b, &p), 2) << linje;
  EXPECT_EQ(b, begivenheder);
  EXPECT_EQ(p, posteringer);

  // The start menu asks, and No keeps the data.
  const std::string menuSkridt = (rod / "menu.sh").string();
  std::ofstream(menuSkridt, std::ios::binary) << kMenu;
  const std::string kommando = "DISPLAY='" + std::string(server) + "' TAVO='" +
                               (rod / "program" / "Tavo.exe").string() + "' PROGRAM='" + (rod / "program").string() +
                               "' DATA='" + data.string() + "' XVINDUE='" TAVO_BINARY_DIR
                               "/tools/xvindue/xvindue' FOTO='" + foto.string() + "' bash '" + menuSkridt +
                               "' > '" + (rod / "menu.log").string() + "' 2>&1";
  EXPECT_EQ(std::system(kommando.c_str()), 0) << Laes(rod / "menu.log");
  Billede billede(foto.string());
  ASSERT_GT(billede.w, 0) << foto;
  std::error_code ec;
  fs::copy_file(foto, TAVO_BINARY_DIR "/tests/klient/shell/gui/slet_data.png", fs::copy_options::overwrite_existing,
                ec);
  EXPECT_TRUE(fs::exists(data / "data" / "skemabeg.dat"));
  EXPECT_TRUE(fs::exists(data / "data" / "CntLokaleBeg.dat"));

  fs::remove_all(rod);
}

}  // namespace
