// The start menu's support upload as a user starts it on the private X
// server: "Avanceret", "Send data til support", OK. While the installation
// is packed (the program folder's programs make that take seconds) the
// dialog shows its headline "SENDER DATA TIL SUPPORT" and the file it
// packs; the support host of the made school cannot be reached, which the
// box after the packing says. The photograph is kept beside the test in the
// build as support_pakker.png.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "billede.h"
#include "demo_koersel.h"
#include "windows.h"

namespace fs = std::filesystem;

namespace {

using guitest::KoerDemo;
using guitest::Laes;

// Run after the demo: the start menu once more, its advanced dialog, the
// support upload; the dialog is photographed while it packs, with its place.
constexpr const char *kSupport = R"(
x="$XVINDUE"
"$PROGRAM/Tavo.exe" "-p$PROGRAM/" "-d$DATA/" &
"$x" vent "TAVO-skema     Prog. sti" 60 >/dev/null || exit 1
sleep 3
xdotool key alt+v
for i in $(seq 100); do "$x" findes "Avanceret" && break; sleep 0.1; done
sleep 1
xdotool key s Return
for i in $(seq 300); do "$x" findes "Send data til support" && break; sleep 0.1; done
sleep 1
"$x" sted "Send data til support" > "$FOTO/sted.txt"
"$x" foto "$FOTO/pakker.png"
for i in $(seq 1200); do "$x" findes "Fejl" && break; sleep 0.1; done
sleep 1
xdotool key Return
sleep 2
"$x" luk "TAVO-skema     Prog. sti"
for i in $(seq 100); do "$x" findes "TAVO-skema     Prog. sti" || break; sleep 0.1; done
# A box still up keeps the start menu from a window manager's close; nothing
# this test started may outlive it and take the next test's keys.
pkill -f -- "$DATA/" || true
)";

TEST(SupportGui, TheDialogShowsItsTextsWhileItPacks) {
  const char *server = std::getenv("TAVO_XVFB_DISPLAY");
  if (!server || !*server) GTEST_SKIP() << "no private X server";
  char skabelon[] = "/tmp/support_gui_XXXXXX";
  ASSERT_NE(mkdtemp(skabelon), nullptr);
  const fs::path rod = skabelon;
  int status = KoerDemo(server, rod, "", {});
  const std::string log = Laes(rod / "demo.log");
  ASSERT_TRUE(WIFEXITED(status)) << log;
  ASSERT_EQ(WEXITSTATUS(status), 0) << log;

  std::ofstream(rod / "support.sh") << kSupport;
  const std::string kommando = "DISPLAY='" + std::string(server) + "' XVINDUE='" TAVO_BINARY_DIR
                               "/tools/xvindue/xvindue' PROGRAM='" + (rod / "program").string() + "' DATA='" +
                               (rod / "data").string() + "' FOTO='" + rod.string() + "' bash '" +
                               (rod / "support.sh").string() + "' > '" + (rod / "support.log").string() + "' 2>&1";
  status = std::system(kommando.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Laes(rod / "support.log");
  std::error_code ec;
  fs::copy_file(rod / "pakker.png", TAVO_BINARY_DIR "/tests/klient/shell/gui/support_pakker.png",
                fs::copy_options::overwrite_existing, ec);

  // The headline is black text in the dialog's upper part, the status line
  // below it; an unpainted dialog is its face colour only.
  int x = 0, y = 0, b = 0, h = 0;
  std::istringstream(Laes(rod / "sted.txt")) >> x >> y >> b >> h;
  ASSERT_GT(b, 100) << Laes(rod / "sted.txt");
  Billede foto((rod / "pakker.png").string());
  ASSERT_GT(foto.w, 0);
  const COLORREF sort = RGB(0, 0, 0);
  int overskrift = 0, status_linje = 0;
  const int titel = 4 + GetSystemMetrics(SM_CYCAPTION);
  // Rows of the client area: the headline in 10..46, the status line in
  // 55..72, the bar's border from 81 on.
  for (int yy = y + titel + 5; yy < y + titel + 50; ++yy) overskrift += foto.Antal(yy, x + 10, x + b - 10, sort);
  for (int yy = y + titel + 52; yy < y + titel + 76; ++yy) status_linje += foto.Antal(yy, x + 10, x + b - 10, sort);
  EXPECT_GT(overskrift, 50) << "no headline while packing";
  EXPECT_GT(status_linje, 20) << "no status line while packing";
  fs::remove_all(rod);
}

}  // namespace
