// The settings sheet of the running program on the made school, as a new
// user meets it on the private X server: System > Installations oplysning,
// the tab "Dage/Lektioner/Tider", the tab "Diverse" and back, without a key
// typed, must leave the times as they were; OK, with no school number yet,
// must keep the sheet open on the Server page with the typing going into
// the school number; typed, OK closes the sheet. ini\tavo.ini then holds
// the number and the times unchanged, and a second start takes OK at once.
// The sheet is photographed beside the test in the build as
// indstillinger_dage.png and indstillinger_server.png.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "billede.h"
#include "demo_koersel.h"
#include "windows.h"

namespace fs = std::filesystem;

namespace {

using guitest::KoerDemo;
using guitest::Laes;

// The tabs are clicked at their place in the sheet: the row of tabs starts
// 13 pixels into the window (the frame and the margin) and 34 down (the
// caption, the frame and the margin), each tab as wide as its title + 12.
#define ARK_AABN                                                                  \
  "xdotool mousemove 640 500 click 1\n"                                           \
  "sleep 1\n"                                                                     \
  "xdotool key alt+y\n"                                                           \
  "sleep 1\n"                                                                     \
  "xdotool key i\n"                                                               \
  "\"$xvindue\" vent \"Installationsoplysninger\" 30 >/dev/null || return 1\n"     \
  "read -r wx wy _ _ < <(\"$xvindue\" sted \"Installationsoplysninger\")\n"

#define ARK_LUKKET                                                                \
  "for _ in $(seq 100); do\n"                                                     \
  "  \"$xvindue\" findes \"Installationsoplysninger\" >/dev/null || break\n"      \
  "  sleep 0.2\n"                                                                 \
  "done\n"

constexpr const char *kSkridt = ARK_AABN R"(
xdotool mousemove $((wx + FANE_DAGE)) $((wy + FANE_Y)) click 1
sleep 1
"$xvindue" foto "$ARK_FOTO/dage1.png"
xdotool mousemove $((wx + FANE_DIVERSE)) $((wy + FANE_Y)) click 1
sleep 1
xdotool mousemove $((wx + FANE_DAGE)) $((wy + FANE_Y)) click 1
sleep 1
"$xvindue" foto "$ARK_FOTO/dage2.png"
xdotool key Return
sleep 2
"$xvindue" foto "$ARK_FOTO/server.png"
"$xvindue" findes "Installationsoplysninger" >/dev/null || { echo "the sheet closed without a school number" >&2; return 1; }
xdotool type 4711
sleep 1
xdotool key Return
)" ARK_LUKKET R"(
if "$xvindue" findes "Installationsoplysninger" >/dev/null; then echo "the sheet is still open" >&2; return 1; fi
xdotool key alt+F4
for _ in $(seq 100); do "$xvindue" findes "- TAVO-skema" >/dev/null || break; sleep 0.1; done
)";

// The second start: OK closes the sheet at once, the number being there.
constexpr const char *kIgen = ARK_AABN R"(
xdotool key Return
)" ARK_LUKKET R"(
if "$xvindue" findes "Installationsoplysninger" >/dev/null; then echo "the sheet is still open" >&2; return 1; fi
xdotool key alt+F4
for _ in $(seq 100); do "$xvindue" findes "- TAVO-skema" >/dev/null || break; sleep 0.1; done
)";

std::string Ini(const fs::path &fil, const char *sektion, const char *noegle) {
  char v[64];
  GetPrivateProfileStringA(sektion, noegle, "<ingen>", v, sizeof v, fil.c_str());
  return v;
}

TEST(IndstillingerGui, TheTimesStayAndOKWithoutASchoolNumberAsksForIt) {
  const char *server = std::getenv("TAVO_XVFB_DISPLAY");
  if (!server || !*server) GTEST_SKIP() << "no private X server";
  char skabelon[] = "/tmp/indstil_gui_XXXXXX";
  ASSERT_NE(mkdtemp(skabelon), nullptr);
  const fs::path rod = skabelon;
  const fs::path ini = rod / "data" / "ini" / "tavo.ini";
  const std::vector<std::pair<std::string, std::string>> miljoe = {
      {"ARK_FOTO", rod.string()}, {"FANE_DAGE", "225"}, {"FANE_DIVERSE", "310"}, {"FANE_Y", "41"}};

  int status = KoerDemo(server, rod, kSkridt, miljoe);
  std::string log = Laes(rod / "demo.log");
  std::error_code ec;
  for (const char *navn : {"dage1", "dage2", "server"})
    fs::copy_file(rod / (std::string(navn) + ".png"),
                  TAVO_BINARY_DIR "/tests/klient/shell/gui/indstillinger_" + std::string(navn) + ".png",
                  fs::copy_options::overwrite_existing, ec);
  ASSERT_TRUE(WIFEXITED(status)) << log;
  EXPECT_EQ(WEXITSTATUS(status), 0) << log;
  EXPECT_NE(log.find("the main program has ended"), std::string::npos) << log;
  EXPECT_EQ(Ini(ini, "global", "skolenr"), "4711");
  EXPECT_EQ(Ini(ini, "tider", "starttid"), "800");
  EXPECT_EQ(Ini(ini, "tider", "sluttid"), "1700");
  EXPECT_EQ(Ini(ini, "tider", "lektionerprdag"), "740");

  status = KoerDemo(server, rod, kIgen, miljoe);
  log = Laes(rod / "demo.log");
  ASSERT_TRUE(WIFEXITED(status)) << log;
  EXPECT_EQ(WEXITSTATUS(status), 0) << log;
  EXPECT_EQ(Ini(ini, "global", "skolenr"), "4711");
  EXPECT_EQ(Ini(ini, "tider", "sluttid"), "1700");
  EXPECT_EQ(Ini(ini, "tider", "lektionerprdag"), "740");
  fs::remove_all(rod);
}

}  // namespace
