// The display going while the program runs, as when the X session of the
// user ends: a new event entered as a user enters it (F5, an activity, a
// teacher, a room, a lesson, Alt+O), then the X server is killed. The
// program ends by itself through the end of its session, with the event in
// the schedule file and its lock file gone, so the next start finds the
// folder free; it neither aborts nor waits forever for a screen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../../../barn.h"
#include "../skemabeg_fil.h"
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
kill -KILL "$SESSION_XVFB"
for _ in $(seq 600); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "demo: the main program did not end without its display" >&2
  return 1
fi
echo "demo: the main program ended without its display"
exit 0
)";

TEST(SessionSlutGui, TheDisplaysLossEndsTheProgramWithItsSaveAndItsLockGone) {
  if (!std::getenv("TAVO_XVFB_DISPLAY")) GTEST_SKIP() << "no private X server";
  // An X server of this test's own, to be taken away: Xvfb picks a free
  // display and names it on the pipe.
  int roer[2];
  ASSERT_EQ(pipe(roer), 0);
  barn::Barn xvfb([&](int) {
    close(roer[0]);
    const std::string fd = std::to_string(roer[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
           static_cast<char *>(nullptr));
    return 127;
  });
  close(roer[1]);
  std::string nr;
  char c;
  while (read(roer[0], &c, 1) == 1 && c != '\n') nr += c;
  close(roer[0]);
  ASSERT_FALSE(nr.empty()) << "Xvfb named no display";
  const std::string server = ":" + nr;

  char skabelon[] = "/tmp/sessionslut_gui_XXXXXX";
  ASSERT_NE(mkdtemp(skabelon), nullptr);
  const fs::path rod = skabelon;
  const fs::path data = rod / "data";
  const std::string lav = "'" TAVO_BINARY_DIR "/tools/mkdata/mkdata' '" + data.string() + "' --size small > '" +
                          (rod / "mkdata.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(lav.c_str()), 0) << Laes(rod / "mkdata.log");
  const fs::path skemabeg = data / "data" / "skemabeg.dat";
  const auto foer = SkemabegFoersteRaekker(LaesSkemabegFil(skemabeg.string()), 1, 2);

  const int status = KoerDemo(server.c_str(), rod, kSkridt, {{"SESSION_XVFB", std::to_string(xvfb.Pid())}});
  // The road took the server away; one it left is ended here.
  xvfb.Vent(std::chrono::seconds(30));
  const std::string log = Laes(rod / "demo.log");
  ASSERT_TRUE(WIFEXITED(status)) << log;
  EXPECT_EQ(WEXITSTATUS(status), 0) << log;
  EXPECT_NE(log.find("the main program ended without its display"), std::string::npos) << log;

  std::vector<std::pair<uint32_t, uint32_t>> nye;
  for (const auto &f : SkemabegFoersteRaekker(LaesSkemabegFil(skemabeg.string()), 1, 2))
    if (std::find(foer.begin(), foer.end(), f) == foer.end()) nye.push_back(f);
  EXPECT_FALSE(nye.empty()) << "no new event in the schedule file\n" << log;
  EXPECT_FALSE(fs::exists(data / "ini" / "tavo.lck")) << "the next start would find the folder in use";
  EXPECT_FALSE(fs::exists(data / "data" / "gemning.jnl"));
  std::string programLog;
  for (const auto &e : fs::directory_iterator(data / "log")) programLog += Laes(e.path());
  EXPECT_NE(programLog.find("rmen er forsvundet; programmet slutter"), std::string::npos) << programLog;
  EXPECT_EQ(programLog.find("Assertion"), std::string::npos) << programLog;

  fs::remove_all(rod);
}

}  // namespace
