// The session's end on Linux, as Windows ends a session: SIGTERM, SIGHUP and
// the display's loss become WM_QUERYENDSESSION and WM_ENDSESSION for the
// windows of the thread that asked for them, sent from a thread of its own
// so that the program handles them where it handles every message.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "userint.h"
#include "win/ksession.h"
#include "win/user.h"

namespace {

int Roer[2] = {-1, -1};
std::atomic<DWORD> Traad{0};
std::atomic<bool> Tabt{false};
std::atomic<bool> Sluttet{false};

constexpr char kTerm = 't', kHup = 'h', kSkaerm = 'x';

// Only what a signal handler may do: one byte into the pipe.
void VedSignal(int signal) {
  const int gemt = errno;
  const char c = signal == SIGHUP ? kHup : kTerm;
  (void)!write(Roer[1], &c, 1);
  errno = gemt;
}

BOOL CALLBACK Saml(HWND h, LPARAM lp) {
  reinterpret_cast<std::vector<HWND> *>(lp)->push_back(h);
  return TRUE;
}

void Vagt() {
  for (;;) {
    char c = 0;
    const ssize_t n = read(Roer[0], &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    // Once ended, the session stays ended until a thread takes the end over
    // anew: a second signal must not start a second end during the first.
    if (Sluttet.load()) continue;
    const bool kritisk = c == kSkaerm;
    const LPARAM lp = kritisk ? static_cast<LPARAM>(ENDSESSION_CRITICAL | ENDSESSION_LOGOFF)
                      : c == kHup ? static_cast<LPARAM>(ENDSESSION_LOGOFF)
                                  : 0;
    const DWORD traad = Traad.load();
    std::vector<HWND> vinduer;
    EnumThreadWindows(traad, Saml, reinterpret_cast<LPARAM>(&vinduer));
    bool ja = true;
    for (HWND h : vinduer)
      if (IsWindow(h) && !SendMessageA(h, WM_QUERYENDSESSION, 0, lp)) ja = ja && kritisk;
    for (HWND h : vinduer)
      if (IsWindow(h)) SendMessageA(h, WM_ENDSESSION, ja ? TRUE : FALSE, lp);
    if (ja) {
      Sluttet.store(true);
      PostThreadMessageA(traad, WM_QUIT, 0, 0);
    }
  }
}

}  // namespace

namespace tavo::user {

bool SkaermTabtNu() {
  Tabt.store(true);
  if (Roer[1] < 0) return false;
  (void)!write(Roer[1], &kSkaerm, 1);
  return true;
}

}  // namespace tavo::user

void tavo_sessionslut_til_traad(void) {
  Traad.store(GetCurrentThreadId());
  // A write to the socket of a display that has gone raises SIGPIPE, which
  // would end the program before the loss is seen as the session's end.
  signal(SIGPIPE, SIG_IGN);
  // A child made by fork has the pipe but not the thread that reads it.
  static pid_t ejer = 0;
  if (Roer[0] < 0 || ejer != getpid()) {
    if (Roer[0] >= 0) {
      close(Roer[0]);
      close(Roer[1]);
    }
    ejer = getpid();
    if (pipe2(Roer, O_CLOEXEC) != 0) {
      Roer[0] = Roer[1] = -1;
      return;
    }
    std::thread(Vagt).detach();
  }
  Sluttet.store(false);
  struct sigaction sa {};
  sa.sa_handler = VedSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
}

BOOL tavo_skaerm_tabt(void) { return Tabt.load() ? TRUE : FALSE; }

BOOL tavo_session_sluttet(void) { return Sluttet.load() ? TRUE : FALSE; }
