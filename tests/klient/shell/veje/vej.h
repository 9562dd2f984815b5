// A road run from a test: tools/vej.sh with the steps, in a root folder of
// its own under /tmp that is removed when the road held and kept (with the
// picture of every step in skridt/) when it did not.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace veje {

namespace fs = std::filesystem;

inline std::string Laes(const fs::path &fil) {
  std::ifstream f(fil, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

struct Vej {
  fs::path rod;
  bool holdt = false;
  std::string log;

  // Skips the test when no displays are given for roads.
  static bool Muligt() {
    const char *s = std::getenv("TAVO_VEJ_SKAERME");
    return s && *s;
  }

  explicit Vej(const char *navn) {
    std::string skabelon = std::string("/tmp/vej_") + navn + "_XXXXXX";
    if (mkdtemp(skabelon.data())) rod = skabelon;
  }
  ~Vej() {
    std::error_code ec;
    if (holdt && !::testing::Test::HasFailure()) fs::remove_all(rod, ec);
    else if (!rod.empty()) std::printf("the road's folder with its step pictures: %s\n", rod.c_str());
  }
  Vej(const Vej &) = delete;
  Vej &operator=(const Vej &) = delete;

  fs::path Data() const { return rod / "data"; }
  fs::path Program() const { return rod / "program"; }

  // Makes the data folder before the road, for a road that needs to see
  // the school as it was.
  bool LavData() const {
    const std::string k = "'" TAVO_BINARY_DIR "/tools/mkdata/mkdata' '" + Data().string() + "' --size small > '" +
                          (rod / "mkdata.log").string() + "' 2>&1";
    return std::system(k.c_str()) == 0;
  }

  // Runs the steps (with HOME set to hjem when given); true when the
  // road held. The output is in log. The road's programs end with this
  // process, also when a timeout kills it.
  bool Koer(const std::string &skridt, const fs::path &hjem = {}) {
    std::ofstream(rod / "vej.sh") << skridt;
    const std::string k = (hjem.empty() ? std::string() : "HOME='" + hjem.string() + "' ") +
                          "TAVO_VAGT_PID=" + std::to_string(getpid()) + " bash '" TAVO_SOURCE_DIR_DEMO "/tools/vej.sh' --build '" TAVO_BINARY_DIR "' --rod '" +
                          rod.string() + "' --vej '" + (rod / "vej.sh").string() + "' > '" + (rod / "vej.log").string() +
                          "' 2>&1";
    const int status = std::system(k.c_str());
    log = Laes(rod / "vej.log");
    holdt = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return holdt;
  }
};

}  // namespace veje

// A road's test opens with one of these: skipped where no displays are
// given for roads, else the road v of that name; VEJ_MED_SKOLE also makes
// the made-up school's data folder first and names why it could not.
#define VEJ_ELLER_SPRING(v, navn)                                      \
  if (!::veje::Vej::Muligt()) GTEST_SKIP() << "no displays for roads"; \
  ::veje::Vej v(navn)
#define VEJ_MED_SKOLE(v, navn) \
  VEJ_ELLER_SPRING(v, navn);   \
  ASSERT_TRUE(v.LavData()) << ::veje::Laes(v.rod / "mkdata.log")
