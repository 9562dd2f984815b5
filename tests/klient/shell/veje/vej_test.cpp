// The road machinery itself (tools/vej.sh): a road that stops says which
// step, which line of its steps and which command stopped it, keeps the
// step's picture under a name a file can have (a step named with "/" too),
// and a wait for a quiet screen that times out names itself; whatever step
// it stopped at, none of the programs it started outlives it, nor outlives
// the test that runs it when a timeout kills that.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "../../../barn.h"
#include "vej.h"

namespace {

using veje::Vej;

TEST(VejMaskine, AStoppedRoadNamesItsStepItsLineItsWaitAndItsPicture) {
  VEJ_ELLER_SPRING(v, "vejmaskine");
  // A blank screen settles at once; one look cannot show it settled.
  EXPECT_FALSE(v.Koer("skridt \"Dage/Lektioner/Tider\"\nrolig 5\nrolig 0.05\necho efter\n")) << v.log;
  EXPECT_NE(v.log.find("step 1 (Dage/Lektioner/Tider) failed: the screen did not settle within 0.05 s"),
            std::string::npos)
      << v.log;
  EXPECT_NE(v.log.find("line 3 of the steps: rolig 0.05"), std::string::npos) << v.log;
  EXPECT_EQ(v.log.find("efter"), std::string::npos) << "the road went on after the stop";
  const veje::fs::path foto = v.rod / "skridt" / "01-Dage_Lektioner_Tider.png";
  EXPECT_NE(v.log.find(foto.string()), std::string::npos) << v.log;
  EXPECT_TRUE(veje::fs::exists(foto)) << "no picture of the step";
  // A plain command that fails is named as it stands.
  EXPECT_FALSE(v.Koer("skridt \"a step\"\ntest -e \"$rod/ingen\"\n")) << v.log;
  EXPECT_NE(v.log.find("step 1 (a step) at: test -e \"$rod/ingen\"; line 2 of the steps"), std::string::npos)
      << v.log;
  // The road was meant to stop: its folder goes when the test holds.
  v.holdt = true;
}

// The processes whose program lies in the folder given, as /proc names
// them: the command line's first word starts with the folder.
std::vector<std::string> Koerende(const veje::fs::path &mappe) {
  std::vector<std::string> ud;
  std::error_code ec;
  for (const auto &p : veje::fs::directory_iterator("/proc", ec)) {
    // A process that ends while its line is read fails the read (the file
    // buffer throws on it): it no longer runs.
    std::string linje;
    try {
      std::ifstream f(p.path() / "cmdline", std::ios::binary);
      linje.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure &) {
      continue;
    }
    const std::string foran = mappe.string();
    if (linje.size() > foran.size() && linje.compare(0, foran.size(), foran) == 0 &&
        (linje[foran.size()] == '/' || linje[foran.size()] == '\\'))
      ud.push_back(p.path().filename().string() + " " + linje.substr(0, linje.find('\0')));
  }
  return ud;
}

// A road that stops after the main window is up and before its pid is
// known (a wait that timed out in vej_start) ends the starter's programs
// with it: a program left running would hold the data folder's lock and
// spend the machine's cores on the next road.
TEST(VejMaskine, AStopBeforeTheProgramsPidIsKnownLeavesNoneOfItsProgramsRunning) {
  VEJ_ELLER_SPRING(v, "vejmaskine_slut");
  EXPECT_FALSE(v.Koer(R"VEJ(
vej_hovedvindue
pgrep -f "^$program[/\\]" >"$rod/koerte"
skridt "stopped before the pid"
false
)VEJ")) << v.log;
  EXPECT_NE(v.log.find("step 3 (stopped before the pid) at: false"), std::string::npos) << v.log;
  EXPECT_FALSE(veje::Laes(v.rod / "koerte").empty()) << "no program of the road ran when it stopped\n" << v.log;
  const auto rest = Koerende(v.Program());
  EXPECT_TRUE(rest.empty()) << "left running: " << rest.front() << "\n" << v.log;
  v.holdt = rest.empty();
}

// The test that runs a road killed as ctest's timeout kills it (SIGKILL,
// nothing of it runs on): the road's programs, its stand-ins and its shell
// end with it, within a bounded time.
TEST(VejMaskine, ATestKilledMidRoadLeavesNoneOfItsProgramsRunning) {
  VEJ_ELLER_SPRING(v, "vejmaskine_draebt");
  const veje::fs::path oppe = v.rod / "oppe";
  barn::Barn test([&](int) {
    v.Koer("vej_start\ntouch \"$rod/oppe\"\nsleep 600\n");
    return 0;
  });
  ASSERT_GT(test.Pid(), 0) << test.Fejl();
  for (int i = 0; i < 3000 && !veje::fs::exists(oppe); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(veje::fs::exists(oppe)) << "the road did not start its programs\n" << veje::Laes(v.rod / "vej.log");
  ASSERT_FALSE(Koerende(v.Program()).empty()) << "no program of the road runs";
  test.Draeb();
  auto rest = barn::Naevner(v.rod);
  for (int i = 0; i < 300 && !rest.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    rest = barn::Naevner(v.rod);
  }
  std::string tekst;
  for (const auto &[pid, linje] : rest) {
    tekst += "\n  " + std::to_string(pid) + " " + linje;
    kill(pid, SIGKILL);
  }
  EXPECT_TRUE(rest.empty()) << "left running 30 s after the test was killed:" << tekst;
  // Its X server has gone and freed its display for the next road. A road
  // running beside this one may take the freed number at once, so the lock
  // is ours only while it names our server.
  const std::string log = veje::Laes(v.rod / "vej.log");
  const size_t x = log.find("vej: X server :");
  ASSERT_NE(x, std::string::npos) << log;
  const int skaerm = std::atoi(log.c_str() + x + 15);
  const size_t p = log.find(" pid ", x);
  ASSERT_NE(p, std::string::npos) << log;
  const std::string xpid = std::to_string(std::atoi(log.c_str() + p + 5));
  const std::string laas = "/tmp/.X" + std::to_string(skaerm) + "-lock";
  const auto vores = [&] {
    std::string i = veje::Laes(laas);
    i.erase(std::remove_if(i.begin(), i.end(), [](unsigned char c) { return std::isspace(c); }), i.end());
    return i == xpid;
  };
  for (int i = 0; i < 100 && vores(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(vores()) << "the road's X server (pid " << xpid << ") left " << laas;
  v.holdt = rest.empty();
}

}  // namespace
