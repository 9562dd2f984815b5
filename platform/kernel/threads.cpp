// Threads under the Windows names: a handle per thread that becomes
// signalled when the thread ends and keeps its exit code; and the threads
// the program keeps (resting most of their life), which a fork waits to
// find at rest.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <pthread.h>
#include <thread>

#include "tavo/traade.h"
#include "waitable.h"
#include "win/kernel.h"

namespace tavo {
namespace {

class ThreadObj : public Completion {
 public:
  ThreadObj() : Completion(KType::Thread) {}
};

// Every thread started here is kept joinable: its handle is signalled before
// it has gone (it still closes handles and frees its state, and the C
// library and the sanitizer still tear it down), and a fork in that moment
// would hand the child a lock that no thread of the child ever lets go.
// Joined, a thread has left every lock. Ended threads are joined when the
// next one starts, so the list stays as long as the threads that run.
//
// A kept thread (a pool's worker, a process's reaper, the display's thread)
// is in the same list; it is not waited to end, but to rest: at rest it
// holds no lock, and the fork's own preparation holds it there (it cannot
// leave its rest without the list's lock) until the child is made.
struct Traadliste {
  std::mutex m;
  std::condition_variable endt;  // a thread ended or came to rest
  struct Post {
    std::thread t;
    bool faerdig = false;
    bool beholdt = false;
    bool hviler = false;
  };
  std::list<Post> poster;
  Traadliste *arvet = nullptr;  // the parent's list, in a forked child

  // Under m: the threads neither ended nor at rest (with kunBeholdte, only
  // the kept ones among them).
  size_t Travle(bool kunBeholdte) const {
    size_t n = 0;
    for (const Post &p : poster) n += !p.faerdig && !p.hviler && (p.beholdt || !kunBeholdte);
    return n;
  }

  // Under m: runs body on a new thread listed here, which marks itself
  // ended once body has returned; nullptr when no thread could be made.
  // Body lets go of what it holds before it returns: a waiter that sees the
  // thread ended must see its objects released.
  template <class Body>
  Post *Start(bool kept, Body body) {
    SamlEndte();
    try {
      poster.emplace_back();
      Post *post = &poster.back();
      post->beholdt = kept;
      post->t = std::thread([body = std::move(body), post, this]() mutable {
        body(post);
        std::lock_guard<std::mutex> g(m);
        post->faerdig = true;
        endt.notify_all();
      });
      return post;
    } catch (...) {
      if (!poster.empty() && !poster.back().t.joinable()) poster.pop_back();
      return nullptr;
    }
  }

  // Under m.
  void SamlEndte() {
    for (auto i = poster.begin(); i != poster.end();) {
      if (!i->faerdig) {
        ++i;
        continue;
      }
      i->t.join();
      i = poster.erase(i);
    }
  }
};

// A forked child has none of its parent's threads: the list it inherits
// names threads that are not its own (joining one fails) and its lock may
// be held by a thread that is gone. The child starts on a list of its own;
// the inherited one is kept reachable, never touched.
Traadliste *g_traade = nullptr;

// The fork waits until no kept thread is busy and keeps the list's lock
// through it. Only kept threads: a started one may run for good, and the
// caller that forks waits for those itself (VentPaaTraadene), with a limit.
// The lock of the kernel objects' waits is held through it too: a thread
// that waits on one (even one left running on purpose) takes it each time
// it wakes, and the child must not get it held. It is taken last, as a
// kept thread on its way to rest may still need it.
void FoerFork() {
  std::unique_lock<std::mutex> l(g_traade->m);
  g_traade->endt.wait(l, [] { return g_traade->Travle(true) == 0; });
  l.release();
  SyncLock().lock();
}

void EfterForkIForaelderen() {
  SyncLock().unlock();
  g_traade->m.unlock();
}

void NyListeIBarnet() {
  SyncLock().unlock();
  auto *ny = new Traadliste;
  ny->arvet = g_traade;
  g_traade = ny;
}

Traadliste &Traade() {
  static const bool klar = [] {
    g_traade = new Traadliste;  // never destroyed: threads may outlive main
    pthread_atfork(FoerFork, EfterForkIForaelderen, NyListeIBarnet);
    return true;
  }();
  (void)klar;
  return *g_traade;
}

// The calling thread's post, when it is a kept thread.
thread_local Traadliste::Post *t_beholdt = nullptr;

// Starts body on a new thread and returns its handle (0 on failure, with the
// last error set). The new thread's id is known before this returns.
HANDLE StartThread(std::function<DWORD()> body, DWORD *threadId, bool closeAtEnd) {
  auto obj = std::make_shared<ThreadObj>();
  HANDLE h = NewHandle(obj);
  if (!h) return 0;

  struct Start {
    std::mutex m;
    std::condition_variable cv;
    DWORD tid = 0;
  };
  auto start = std::make_shared<Start>();
  Traadliste &liste = Traade();
  {
    std::lock_guard<std::mutex> g(liste.m);
    auto run = [obj, body = std::move(body), start, h, closeAtEnd](Traadliste::Post *) mutable {
      {
        std::lock_guard<std::mutex> g(start->m);
        start->tid = GetCurrentThreadId();
      }
      start->cv.notify_one();
      DWORD code = body();
      // Mutexes left held are abandoned before anyone can see the thread
      // as ended, so a waiter that saw the end also sees them free.
      AbandonOwnedMutexes();
      obj->Finish(code);
      if (closeAtEnd) CloseKernelHandle(h);
      obj.reset();
      body = nullptr;
      start.reset();
    };
    if (!liste.Start(false, std::move(run))) {
      CloseKernelHandle(h);
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return 0;
    }
  }
  std::unique_lock<std::mutex> lk(start->m);
  start->cv.wait(lk, [&] { return start->tid != 0; });
  if (threadId) *threadId = start->tid;
  return h;
}

}  // namespace

size_t VentPaaTraadene(DWORD millisekunder) {
  Traadliste &liste = Traade();
  std::unique_lock<std::mutex> l(liste.m);
  const auto alle = [&] { return liste.Travle(false) == 0; };
  if (millisekunder == INFINITE)
    liste.endt.wait(l, alle);
  else
    liste.endt.wait_for(l, std::chrono::milliseconds(millisekunder), alle);
  liste.SamlEndte();
  return liste.Travle(false);
}

bool StartBeholdt(std::function<void()> fn, const char *navn) {
  Traadliste &liste = Traade();
  std::lock_guard<std::mutex> g(liste.m);
  Traadliste::Post *post = liste.Start(true, [fn = std::move(fn)](Traadliste::Post *egen) mutable {
    t_beholdt = egen;
    fn();
    fn = nullptr;
    t_beholdt = nullptr;
  });
  if (!post) return false;
  if (navn) pthread_setname_np(post->t.native_handle(), navn);
  return true;
}

Hvile::Hvile() : post_(t_beholdt) {
  if (!post_) return;
  Traadliste &liste = Traade();
  std::lock_guard<std::mutex> g(liste.m);
  static_cast<Traadliste::Post *>(post_)->hviler = true;
  liste.endt.notify_all();
}

Hvile::~Hvile() {
  if (!post_) return;
  Traadliste &liste = Traade();
  std::lock_guard<std::mutex> g(liste.m);
  static_cast<Traadliste::Post *>(post_)->hviler = false;
}

}  // namespace tavo

using namespace tavo;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES sa, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID param,
                    DWORD flags, LPDWORD threadId) {
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (flags & CREATE_SUSPENDED) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
  }
  HANDLE h = StartThread([start, param] { return start(param); }, threadId, false);
  if (h && sa && sa->bInheritHandle) SetHandleInheritable(h, true);
  return h;
}

uintptr_t _beginthreadex(void *security, unsigned, unsigned(WINAPI *start)(void *), void *arg,
                         unsigned flags, unsigned *threadId) {
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (flags & CREATE_SUSPENDED) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
  }
  DWORD tid = 0;
  HANDLE h = StartThread([start, arg] { return (DWORD)start(arg); }, &tid, false);
  auto *sa = (LPSECURITY_ATTRIBUTES)security;
  if (h && sa && sa->bInheritHandle) SetHandleInheritable(h, true);
  if (h && threadId) *threadId = tid;
  return h;
}

uintptr_t _beginthread(void (*start)(void *), unsigned, void *arg) {
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return (uintptr_t)-1;
  }
  HANDLE h = StartThread(
      [start, arg] {
        start(arg);
        return (DWORD)0;
      },
      nullptr, true);
  return h ? h : (uintptr_t)-1;
}

BOOL GetExitCodeThread(HANDLE h, LPDWORD exitCode) {
  auto t = LookupHandle(h);
  if (!t || t->Type() != KType::Thread || !exitCode) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *exitCode = std::static_pointer_cast<Completion>(t)->ExitCode();
  return TRUE;
}

void Sleep(DWORD milliseconds) {
  if (milliseconds == INFINITE) {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
  }
  if (milliseconds == 0)
    std::this_thread::yield();
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
