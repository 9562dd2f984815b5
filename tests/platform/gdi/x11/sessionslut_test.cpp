// The display's loss on Linux is the end of a session that no window can
// refuse: the program's windows are asked and told on their own thread,
// a message box that nobody can see answers its default at once, and the
// program ends through its own message loop instead of Xlib's exit, which
// once made the display thread wait for itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "../../../barn.h"
#include "win/ksession.h"
#include "win/user.h"

namespace {

std::string g_logSti;

void Log(const std::string &linje) { std::ofstream(g_logSti, std::ios::app) << linje << "\n"; }

LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  char b[64];
  if (m == WM_QUERYENDSESSION) {
    std::snprintf(b, sizeof b, "query %08lX", static_cast<unsigned long>(l));
    Log(b);
    const int svar = MessageBoxA(h, "Vil du afslutte uden at gemme?", "Gemme data", MB_YESNO | MB_DEFBUTTON2);
    Log("box " + std::to_string(svar));
    return FALSE;  // refused: an end that cannot be refused goes on all the same
  }
  if (m == WM_ENDSESSION) {
    std::snprintf(b, sizeof b, "end %d", static_cast<int>(w));
    Log(b);
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

// The program in the child: a window on the display, the session's end
// asked for, its message loop; what it got is logged.
TEST(SessionSlutBarn, Program) {
  const char *log = std::getenv("TAVO_SESSION_LOG");
  if (!log) GTEST_SKIP() << "run by SessionSlut only";
  g_logSti = log;
  setenv("TAVO_DISPLAY", "x11", 1);
  WNDCLASSA wc{};
  wc.lpfnWndProc = Proc;
  wc.lpszClassName = "SessionSlut";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND w = CreateWindowExA(0, "SessionSlut", "", WS_POPUP | WS_VISIBLE, 10, 10, 100, 60, 0, 0, 0, nullptr);
  ASSERT_NE(w, 0u);
  tavo_sessionslut_til_traad();
  Log("klar");
  MSG msg;
  while (GetMessageA(&msg, 0, 0, 0) > 0) DispatchMessageA(&msg);
  Log(std::string("quit ") + (tavo_skaerm_tabt() ? "uden skaerm" : "med skaerm"));
}

std::string Laes(const std::string &sti) {
  std::ifstream i(sti, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(i), std::istreambuf_iterator<char>());
}

TEST(SessionSlut, TheDisplaysLossEndsTheSessionWithoutAQuestion) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
  // An X server of this test's own, which it can take away: Xvfb picks a
  // free display and names it on the pipe.
  int roer[2];
  ASSERT_EQ(pipe(roer), 0);
  barn::Barn xvfb([&](int) {
    close(roer[0]);
    const std::string fd = std::to_string(roer[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", "320x240x24", "-nolisten", "tcp",
           static_cast<char *>(nullptr));
    return 127;
  });
  close(roer[1]);
  std::string nr;
  char c;
  while (read(roer[0], &c, 1) == 1 && c != '\n') nr += c;
  close(roer[0]);
  ASSERT_FALSE(nr.empty()) << "Xvfb named no display";

  char skabelon[] = "/tmp/tavo_session_XXXXXX";
  ASSERT_NE(mkdtemp(skabelon), nullptr);
  const std::string log = std::string(skabelon) + "/log";
  barn::Barn program([&](int) {
    // A process of its own from the start: this one's display may be chosen.
    setenv("DISPLAY", (":" + nr).c_str(), 1);
    setenv("TAVO_SESSION_LOG", log.c_str(), 1);
    execl("/proc/self/exe", "sessionslut", "--gtest_filter=SessionSlutBarn.Program", static_cast<char *>(nullptr));
    return 127;
  });
  for (int i = 0; i < 3000 && Laes(log).find("klar") == std::string::npos; ++i) usleep(10000);
  ASSERT_NE(Laes(log).find("klar"), std::string::npos);
  usleep(200000);  // the window on the screen
  xvfb.Draeb();
  const barn::Udfald u = program.Vent(std::chrono::seconds(30));
  if (!u.fejl.empty()) ADD_FAILURE() << "the program did not end " << u.fejl;
  const std::string slut = u.kode == -1 ? "ended by signal " + std::to_string(u.signal) : "exit code " + std::to_string(u.kode);
  EXPECT_EQ(u.kode, 0) << slut;
  EXPECT_EQ(Laes(log), "klar\nquery C0000000\nbox 7\nend 1\nquit uden skaerm\n");
  std::system(("rm -rf '" + std::string(skabelon) + "'").c_str());
}

}  // namespace
