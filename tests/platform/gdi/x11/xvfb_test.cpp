// The private X server the tests and the demo start (tools/xvfb.sh) keeps
// running as it was when its last client leaves. A server that resets then
// refuses a connection made in that moment: a screenshot taken right after
// the main program ended failed with "no X server" now and then.
#include <gtest/gtest.h>
#include <signal.h>
// After the test framework: Xlib's macros (None, Bool) would rename its
// identifiers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Sets (or, without a value, reads) a property of the root window on its
// own connection, closed at once: the server has no client left after it.
std::string RodMerke(const std::string &display, const char *vaerdi) {
  Display *d = XOpenDisplay(display.c_str());
  if (!d) return "no connection";
  const Atom merke = XInternAtom(d, "TAVO_XVFB_PROEVE", False);
  std::string ud;
  if (vaerdi) {
    XChangeProperty(d, DefaultRootWindow(d), merke, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(vaerdi), static_cast<int>(std::string(vaerdi).size()));
    XSync(d, False);
  } else {
    Atom type;
    int format;
    unsigned long n, efter;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(d, DefaultRootWindow(d), merke, 0, 64, False, XA_STRING, &type, &format, &n, &efter,
                           &data) == Success &&
        data)
      ud.assign(reinterpret_cast<const char *>(data), n);
    if (data) XFree(data);
  }
  XCloseDisplay(d);
  return ud;
}

TEST(XvfbScript, TheServerKeepsItsStateWhenItsLastClientLeaves) {
  const std::string kommando = "bash -c 'source \"" TAVO_SOURCE_DIR
                               "/tools/xvfb.sh\" && start_xvfb 231 249 && echo \"$xvfb_display $xvfb_pid\"'";
  FILE *p = popen(kommando.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char display[32] = "";
  int pid = 0;
  const int felter = std::fscanf(p, "%31s %d", display, &pid);
  pclose(p);
  if (felter != 2) GTEST_SKIP() << "no Xvfb could be started";

  RodMerke(display, "sat");
  // A reset would have cleared the root window's properties; whatever
  // comes after the last client is the same server with the same state.
  EXPECT_EQ(RodMerke(display, nullptr), "sat");
  kill(pid, SIGTERM);
}

}  // namespace
