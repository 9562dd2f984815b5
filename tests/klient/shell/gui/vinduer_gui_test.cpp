// Windows over windows in the running program on the made school, as a user
// meets them on the private X server (the screen of 1280 x 1024): the
// deletion window opened over the week schedule and left behind by a click
// into the schedule leaves nothing of itself over it; the close button of
// the docked "HUSK !!!" panel takes the panel off the screen; the "Aktuel"
// panel dragged across the status bar and dropped where no desk takes it
// leaves the status bar as it was; and a click on "DataView" in the menu bar
// opens its 56 tables below the title, cut at the screen's bottom, without
// choosing one; and on a smaller screen the main window fits it. The
// photographs are kept beside the test in the build as vinduer_*.png.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../../../egen_xserver.h"
#include "billede.h"
#include "demo_koersel.h"
#include "windows.h"

namespace fs = std::filesystem;

namespace {

using guitest::KoerDemo;
using guitest::Laes;

// Points on the screen of the week schedule's F5 layout (the steps click
// the same ones): the schedule window on the left, the docked panels
// "Aktuel" and "HUSK !!!" stacked on the right (the close button of "HUSK
// !!!" at 1269, 366), the status bar at the bottom, "DataView" in the menu
// bar at 527, 27.
constexpr int kHuskBaandY = 366;  // the caption band of "HUSK !!!"
constexpr int kHuskBaandX = 1150;  // on the band, right of its caption text
constexpr int kDataViewX = 527;

constexpr const char *kSkridt = R"(
xdotool key F5
sleep 3
"$xvindue" vent "- TAVO-skema" 30
xdotool key alt+s
sleep 0.5
xdotool key a
sleep 3
"$xvindue" vent "- TAVO-skema" 30
xdotool mousemove 800 300 click 1
sleep 2
"$xvindue" vent "- TAVO-skema" 30
"$xvindue" foto "$FOTO/bag.png"
xdotool key ctrl+F4
sleep 2
"$xvindue" vent "- TAVO-skema" 30
"$xvindue" foto "$FOTO/foer.png"
xdotool mousemove 1269 366 click 1
sleep 2
"$xvindue" vent "- TAVO-skema" 30
"$xvindue" foto "$FOTO/husk.png"
xdotool mousemove 1045 78 mousedown 1
sleep 0.3
xdotool mousemove 1000 200
sleep 0.3
xdotool mousemove 700 900
sleep 0.3
xdotool mousemove 640 985
sleep 0.3
xdotool mousemove 300 990
sleep 0.3
xdotool mousemove 500 600
sleep 0.3
xdotool mouseup 1
sleep 2
xdotool mousemove 640 500
"$xvindue" vent "- TAVO-skema" 30
"$xvindue" foto "$FOTO/traek.png"
xdotool mousemove 527 27 click 1
sleep 2
"$xvindue" foto "$FOTO/dataview.png"
xdotool key Escape
sleep 0.3
xdotool key Escape
sleep 2
"$xvindue" vent "- TAVO-skema" 30
"$xvindue" foto "$FOTO/efter.png"
)";

int Antal(const Billede &b, int x0, int y0, int x1, int y1, COLORREF farve) {
  int n = 0;
  for (int y = y0; y < y1; ++y) n += b.Antal(y, x0, x1, farve);
  return n;
}

bool Ens(const Billede &a, const Billede &b, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

TEST(VinduerGui, WindowsBehindAndWindowsGoneLeaveNothingOnTheScreen) {
  const char *server = std::getenv("TAVO_XVFB_DISPLAY");
  if (!server || !*server) GTEST_SKIP() << "no private X server";
  char skabelon[] = "/tmp/vinduer_gui_XXXXXX";
  ASSERT_NE(mkdtemp(skabelon), nullptr);
  const fs::path rod = skabelon;

  const int status = KoerDemo(server, rod, kSkridt, {{"FOTO", rod.string()}});
  const std::string log = Laes(rod / "demo.log");
  ASSERT_TRUE(WIFEXITED(status)) << log;
  EXPECT_EQ(WEXITSTATUS(status), 0) << log;
  EXPECT_NE(log.find("the main program has ended"), std::string::npos) << log;
  for (const char *navn : {"bag", "foer", "husk", "traek", "dataview", "efter"}) {
    std::error_code ec;
    fs::copy_file(rod / (std::string(navn) + ".png"),
                  std::string(TAVO_BINARY_DIR "/tests/klient/shell/gui/vinduer_") + navn + ".png",
                  fs::copy_options::overwrite_existing, ec);
  }
  Billede bag((rod / "bag.png").string()), foer((rod / "foer.png").string()), husk((rod / "husk.png").string()),
      traek((rod / "traek.png").string()), dataview((rod / "dataview.png").string()),
      efter((rod / "efter.png").string());
  for (const Billede *b : {&bag, &foer, &husk, &traek, &dataview, &efter}) ASSERT_EQ(b->w, 1280);

  const COLORREF inaktiv = GetSysColor(COLOR_INACTIVECAPTION), aktiv = GetSysColor(COLOR_ACTIVECAPTION);
  // The deletion window, now behind the schedule window, draws none of its
  // caption over the schedule's row below the schedule's own caption.
  EXPECT_EQ(Antal(bag, 40, 97, 560, 111, inaktiv) + Antal(bag, 40, 97, 560, 111, aktiv), 0)
      << "the deletion window's caption shows through the schedule window";

  // The close button of "HUSK !!!" takes its caption band off the screen;
  // the "Aktuel" panel above it takes the desk's length.
  ASSERT_EQ(foer.Pixel(kHuskBaandX, kHuskBaandY), inaktiv) << "no HUSK panel where the F5 screen docks it";
  EXPECT_NE(husk.Pixel(kHuskBaandX, kHuskBaandY), inaktiv) << "the closed panel stays on the screen";

  // The dragged panel went back to its desk; what it passed over is as it was.
  EXPECT_TRUE(Ens(husk, traek, 0, 960, 1280, 995)) << "the status bar keeps pieces of the dragged panel";
  EXPECT_TRUE(Ens(husk, traek, 0, 60, 975, 960)) << "the dragged panel left pieces on the screen";

  // The tables' pop-up lies below its title: the main window's caption over
  // the title shows as before, and the pop-up's face shows below the bar.
  EXPECT_TRUE(Ens(husk, dataview, kDataViewX - 20, 0, kDataViewX + 200, 16)) << "the pop-up covers the caption";
  EXPECT_EQ(dataview.Pixel(kDataViewX + 100, 500), GetSysColor(COLOR_MENU));
  // The release of the opening click chose nothing: no table window came.
  EXPECT_TRUE(Ens(husk, efter, 0, 60, 975, 960)) << "a table window opened";

  fs::remove_all(rod);
}

}  // namespace

namespace {

// On a screen of 1024 x 768 (an X server of the test's own) the maximised
// main window fills the screen's width and its work area's height, so its
// status bar and caption buttons are on the screen. The photograph is kept
// beside the test in the build as vinduer_1024.png.
TEST(VinduerGui, TheMainWindowFillsAScreenOf1024x768) {
  if (!std::getenv("TAVO_XVFB_DISPLAY")) GTEST_SKIP() << "no private X server";
  EgenXServer x(1024, 768);
  if (x.Navn().empty()) GTEST_SKIP() << "no Xvfb";
  char skabelon[] = "/tmp/vinduer_gui_XXXXXX";
  ASSERT_NE(mkdtemp(skabelon), nullptr);
  const fs::path rod = skabelon;
  const int status = KoerDemo(x.Navn().c_str(), rod, "\"$xvindue\" sted \"- TAVO-skema\" > \"$FOTO/sted.txt\"\n",
                              {{"FOTO", rod.string()}});
  const std::string log = Laes(rod / "demo.log");
  ASSERT_TRUE(WIFEXITED(status)) << log;
  EXPECT_EQ(WEXITSTATUS(status), 0) << log;
  std::error_code ec;
  fs::copy_file(rod / "skaerm.png", TAVO_BINARY_DIR "/tests/klient/shell/gui/vinduer_1024.png",
                fs::copy_options::overwrite_existing, ec);
  // The frame lies just outside the screen, as a maximised window's does;
  // the classic taskbar keeps its 28 pixels at the bottom.
  const int ramme = 4;
  const std::string forventet = std::to_string(-ramme) + " " + std::to_string(-ramme) + " " +
                                std::to_string(1024 + 2 * ramme) + " " + std::to_string(768 - 28 + 2 * ramme) + "\n";
  EXPECT_EQ(Laes(rod / "sted.txt"), forventet);
  fs::remove_all(rod);
}

}  // namespace
