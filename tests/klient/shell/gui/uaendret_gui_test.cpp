// The real program started from the start menu and closed as a window
// manager closes it, twice on one made-up school: the second run, with no
// change, leaves every file of the data folder as the first left it,
// contents, inode and time, but for the start copy's time and the save's
// time beside the start menu's counts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "demo_koersel.h"

namespace fs = std::filesystem;

namespace {

struct Fil {
  std::string b;
  ino_t ino;
  int64_t tid;
};

// data\ and ini\ without the settings file, which the demo itself rewrites
// before each start.
std::map<std::string, Fil> Tilstand(const fs::path &mappe) {
  std::map<std::string, Fil> m;
  for (const char *under : {"data", "ini"}) {
    for (auto &e : fs::directory_iterator(mappe / under)) {
      std::string navn = e.path().filename().string();
      for (char &c : navn) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
      if (!e.is_regular_file() || navn == "tavo.ini" || navn[0] == '.') continue;
      struct stat st{};
      EXPECT_EQ(stat(e.path().c_str(), &st), 0);
      m[std::string(under) + "/" + navn] = {guitest::Laes(e.path()), st.st_ino,
                                            int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    }
  }
  return m;
}

TEST(UaendretGui, ASecondStartAndCloseWithoutChangeLeaveTheDataAsTheyWere) {
  const char *server = std::getenv("TAVO_XVFB_DISPLAY");
  if (!server || !*server) GTEST_SKIP() << "no private X server";
  char skabelon[] = "/tmp/uaendret_gui_XXXXXX";
  ASSERT_NE(mkdtemp(skabelon), nullptr);
  const fs::path rod = skabelon;

  int status = guitest::KoerDemo(server, rod, "", {});
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << guitest::Laes(rod / "demo.log");
  const auto foer = Tilstand(rod / "data");
  ASSERT_GT(foer.size(), 90u);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));

  status = guitest::KoerDemo(server, rod, "", {});
  const std::string log = guitest::Laes(rod / "demo.log");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
  EXPECT_NE(log.find("the main program has ended"), std::string::npos) << log;
  const auto efter = Tilstand(rod / "data");

  std::set<std::string> navne;
  for (const auto *m : {&foer, &efter})
    for (const auto &[n, _] : *m) navne.insert(n);
  std::string aendrede;
  for (const auto &n : navne) {
    auto a = foer.find(n), b = efter.find(n);
    if (a == foer.end() || b == efter.end() || a->second.b != b->second.b || a->second.ino != b->second.ino ||
        a->second.tid != b->second.tid)
      aendrede += n + " ";
  }
  EXPECT_EQ(aendrede, "data/cntlokalebeg.dat data/starttid.dat ");
  EXPECT_FALSE(fs::exists(rod / "data" / "ini" / "tavo.lck"));
  fs::remove_all(rod);
}

}  // namespace
