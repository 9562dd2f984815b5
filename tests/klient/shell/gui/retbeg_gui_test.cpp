// A change of marked events as a user makes it on the made school: a lesson
// is entered from F5 (as the entry test does), Ctrl+R on it, OK in the find
// dialog and Enter open "Ret skemabegivenhed" with the event on its grid;
// Alt+E and Space choose it there, a second room is added (Alt+L, Down,
// Space), Alt+O and Enter save the change and the System menu's "Gem data"
// writes it. The program is then started again on the same folder and
// closed, and data\skemabeg.dat must hold the lesson with both rooms. The
// change window is photographed beside the test in the build as
// retbeg.png.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../skemabeg_fil.h"
#include "billede.h"
#include "demo_koersel.h"

namespace fs = std::filesystem;

namespace {

using guitest::KoerDemo;
using guitest::Laes;

constexpr const char *kSkridt = R"(
xdotool mousemove 640 500 click 1
sleep 1
xdotool key F5
sleep 2
"$xvindue" vent "- TAVO-skema" 30 >/dev/null
xdotool key Down Right Right
sleep 1
xdotool key Return
"$xvindue" vent "Ny skemabegivenhed" 30 >/dev/null
sleep 2
xdotool key alt+m Down space
sleep 1
xdotool key alt+l Down space
sleep 1
xdotool key alt+e space
sleep 1
xdotool key alt+o Return
for _ in $(seq 100); do
  "$xvindue" findes "Ny skemabegivenhed" >/dev/null || break
  sleep 0.2
done
if "$xvindue" findes "Ny skemabegivenhed" >/dev/null; then return 1; fi
sleep 2
xdotool key ctrl+r
"$xvindue" vent "Find begivenheder der skal rettes" 30 >/dev/null || return 1
sleep 1
xdotool key Return
sleep 2
xdotool key Return
"$xvindue" vent "Ret skemabegivenhed" 30 >/dev/null || return 1
sleep 2
xdotool key alt+e space
sleep 1
xdotool key alt+l
sleep 1
xdotool key Down space
sleep 1
"$xvindue" foto "$RET_FOTO"
xdotool key alt+o Return
for _ in $(seq 100); do
  "$xvindue" findes "Ret skemabegivenhed" >/dev/null || break
  sleep 0.2
done
if "$xvindue" findes "Ret skemabegivenhed" >/dev/null; then return 1; fi
xdotool mousemove 469 27 click 1
sleep 1
xdotool mousemove 500 134 click 1
sleep 3
)";

// The second start: the program loads the folder and is closed.
constexpr const char *kIgen = R"(
sleep 2
)";

// The first rows of live events on the first day's second lesson, with the
// rooms of each event.
std::vector<std::pair<std::pair<uint32_t, uint32_t>, std::set<uint32_t>>> Lektioner(const fs::path &fil) {
  const auto raekker = LaesSkemabegFil(fil.string());
  std::vector<std::pair<std::pair<uint32_t, uint32_t>, std::set<uint32_t>>> ud;
  for (const auto &f : SkemabegFoersteRaekker(raekker, 1, 2)) {
    std::set<uint32_t> lokaler;
    for (const SkemabegFilRaekke &r : raekker)
      if (r.uge == f.first && r.rec.Forste == f.second && r.rec.Status && r.rec.loka_id) lokaler.insert(r.rec.loka_id);
    ud.push_back({f, lokaler});
  }
  return ud;
}

TEST(RetBegGui, AChangeOfAMarkedLessonIsSavedAndLoadedAgain) {
  const char *server = std::getenv("TAVO_XVFB_DISPLAY");
  if (!server || !*server) GTEST_SKIP() << "no private X server";
  char skabelon[] = "/tmp/retbeg_gui_XXXXXX";
  ASSERT_NE(mkdtemp(skabelon), nullptr);
  const fs::path rod = skabelon;
  const fs::path data = rod / "data", foto = rod / "retbeg.png";
  const std::string lav = "'" TAVO_BINARY_DIR "/tools/mkdata/mkdata' '" + data.string() + "' --size small > '" +
                          (rod / "mkdata.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(lav.c_str()), 0) << Laes(rod / "mkdata.log");
  const fs::path skemabeg = data / "data" / "skemabeg.dat";
  std::set<std::pair<uint32_t, uint32_t>> foer;
  for (const auto &[f, l] : Lektioner(skemabeg)) foer.insert(f);

  int status = KoerDemo(server, rod, kSkridt, {{"RET_FOTO", foto.string()}});
  std::string log = Laes(rod / "demo.log");
  ASSERT_TRUE(WIFEXITED(status)) << log;
  ASSERT_EQ(WEXITSTATUS(status), 0) << log;
  Billede b(foto.string());
  ASSERT_GT(b.w, 0) << foto;
  std::error_code ec;
  fs::copy_file(foto, TAVO_BINARY_DIR "/tests/klient/shell/gui/retbeg.png", fs::copy_options::overwrite_existing, ec);

  status = KoerDemo(server, rod, kIgen, {});
  log = Laes(rod / "demo.log");
  ASSERT_TRUE(WIFEXITED(status)) << log;
  EXPECT_EQ(WEXITSTATUS(status), 0) << log;
  EXPECT_NE(log.find("the main program has ended"), std::string::npos) << log;

  // The lesson entered is there once, now with the room it had and the one
  // added by the change.
  std::vector<std::set<uint32_t>> nye;
  for (const auto &[f, lokaler] : Lektioner(skemabeg))
    if (!foer.count(f)) nye.push_back(lokaler);
  ASSERT_EQ(nye.size(), 1u) << "the changed lesson should stand once on the day";
  EXPECT_EQ(nye[0].size(), 2u) << "the change added no room";

  fs::remove_all(rod);
}

}  // namespace
