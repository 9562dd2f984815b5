// The demo run by a gui test, the test killed as ctest's timeout kills it
// (SIGKILL, nothing of it runs on): the programs the demo started end with
// it, within a bounded time, rather than stay on the X server holding the
// data folder and the cores for the tests after it.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../../../barn.h"
#include "demo_koersel.h"

namespace {

namespace fs = std::filesystem;

TEST(DemoGui, ATestKilledMidDemoLeavesNoneOfItsProgramsRunning) {
  const char *server = std::getenv("TAVO_XVFB_DISPLAY");
  if (!server || !*server) GTEST_SKIP() << "no private X server";
  char skabelon[] = "/tmp/demo_draebt_XXXXXX";
  ASSERT_NE(mkdtemp(skabelon), nullptr);
  const fs::path rod = skabelon;
  barn::Barn test([&](int) {
    guitest::KoerDemo(server, rod, "touch \"$DEMO_ROD/oppe\"\nsleep 600\n", {{"DEMO_ROD", rod.string()}});
    return 0;
  });
  ASSERT_GT(test.Pid(), 0) << test.Fejl();
  for (int i = 0; i < 3000 && !fs::exists(rod / "oppe"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(fs::exists(rod / "oppe")) << "the main window did not come up\n" << guitest::Laes(rod / "demo.log");
  ASSERT_FALSE(barn::Naevner(rod / "program").empty()) << "no program of the demo runs";
  test.Draeb();
  auto rest = barn::Naevner(rod);
  for (int i = 0; i < 300 && !rest.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    rest = barn::Naevner(rod);
  }
  std::string tekst;
  for (const auto &[pid, linje] : rest) {
    tekst += "\n  " + std::to_string(pid) + " " + linje;
    kill(pid, SIGKILL);
  }
  EXPECT_TRUE(rest.empty()) << "left running 30 s after the test was killed:" << tekst;
  if (rest.empty()) fs::remove_all(rod);
}

}  // namespace
