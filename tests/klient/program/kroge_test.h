// The program's hook slots kept for one test: what fills them when the test
// starts is given back at its end, so a later test of the same process
// meets the slots as they were, whatever the test wired.
#pragma once

#include <functional>
#include <vector>

class GemteKroge {
 public:
  GemteKroge();
  ~GemteKroge();
  GemteKroge(const GemteKroge &) = delete;
  GemteKroge &operator=(const GemteKroge &) = delete;

 private:
  std::vector<std::function<void()>> gendan_;
};

// Every slot filled as the running program fills it, for the test's time.
class ProgrammetsKroge : GemteKroge {
 public:
  ProgrammetsKroge();
};
