// An X server of a test's own, of a screen size the test chooses: Xvfb
// picks a free display number itself (-displayfd), so tests on a shared
// machine never meet. It ends with the test's process.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

class EgenXServer {
 public:
  EgenXServer(int bredde, int hoejde) {
    char skabelon[] = "/tmp/egen_xserver_XXXXXX";
    if (!mkdtemp(skabelon)) return;
    mappe_ = skabelon;
    const std::string fd = mappe_ + "/display";
    // The server ends with the test's process: the program's display may
    // keep its connection until then.
    const std::string kommando = "command -v Xvfb >/dev/null 2>&1 && { ( Xvfb -displayfd 5 -noreset -screen 0 " +
                                 std::to_string(bredde) + "x" + std::to_string(hoejde) + "x24 -nolisten tcp 5>'" +
                                 fd + "' & x=$!; while kill -0 " + std::to_string(getpid()) +
                                 "; do sleep 0.5; done; kill $x ) >/dev/null 2>&1 & }";
    if (std::system(kommando.c_str()) != 0) return;
    const auto slut = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < slut) {
      std::ifstream f(fd);
      std::string n;
      if (f >> n && f.peek() != EOF) {
        navn_ = ":" + n;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~EgenXServer() {
    std::error_code ec;
    if (!mappe_.empty()) std::filesystem::remove_all(mappe_, ec);
  }
  EgenXServer(const EgenXServer &) = delete;
  EgenXServer &operator=(const EgenXServer &) = delete;

  // ":N", or "" when no server could be started.
  const std::string &Navn() const { return navn_; }

 private:
  std::string mappe_, navn_;
};
