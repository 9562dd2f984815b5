// The program's hook slots kept for one test: what fills them when the test
// starts is given back at its end, so a later test of the same process
// meets the slots as they were, whatever the test wired.
#pragma once

#include <functional>
#include <vector>

// A slot of the hook table.
struct KrogSlot {
  const char *navn;    // "<instance>.<member>"
  const char *fylder;  // what fills it in the running program
  bool (*fyldt)();
  bool (*rigtig)();    // null where the filler is a lambda of the wiring
  std::function<void()> (*gem)();  // what puts the slot's present filler back
};
// Every slot of every hook struct of the program.
const std::vector<KrogSlot> &KrogTabel();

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
