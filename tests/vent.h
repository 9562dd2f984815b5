// A wait of a test for a flag another thread sets, with a limit: a code
// path that never sets it fails its test by name, where a bare loop would
// hang the whole test program until ctest kills it and names nothing.
#pragma once

#include <chrono>
#include <thread>

namespace vent {

// A minute: far beyond what any flag of the tests takes, under any load.
inline constexpr std::chrono::milliseconds kFrist{60000};

// True once ok() holds, false when the limit passed first.
template <class F>
bool Til(F ok, std::chrono::milliseconds frist = kFrist) {
  const auto slut = std::chrono::steady_clock::now() + frist;
  while (!ok()) {
    if (std::chrono::steady_clock::now() >= slut) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace vent
