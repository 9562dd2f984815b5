// The threads started under the Windows names (CreateThread, _beginthread,
// _beginthreadex) and the threads the program keeps, for a process that is
// about to fork: a thread that is still running, or still leaving after its
// end was signalled, or busy between two rests, may hold a lock the child
// would wait for forever.
#pragma once

#include <cstddef>
#include <functional>

#include "win/types.h"

namespace tavo {

// Waits at most millisekunder (INFINITE: for good) until every such thread
// has ended, and until each ended one has gone. The number still running.
size_t VentPaaTraadene(DWORD millisekunder);

// Starts fn on a thread the program keeps for as long as it has work of its
// kind (a pool's worker, the reaper of a started process, the display's
// thread), named navn for a look at the process. Such a thread is waited
// for only until it rests (see Hvile); a fork waits for that too, and holds
// it at rest until the child is made. False when no thread could start.
bool StartBeholdt(std::function<void()> fn, const char *navn = nullptr);

// Around the wait a kept thread spends most of its life in (for work, for a
// process, for the display): while it lasts the thread holds no lock and
// touches nothing shared. Leaving it waits while a fork is under way. On a
// thread not started by StartBeholdt it does nothing.
class Hvile {
 public:
  Hvile();
  ~Hvile();
  Hvile(const Hvile &) = delete;
  Hvile &operator=(const Hvile &) = delete;

 private:
  void *post_;
};

}  // namespace tavo
