// The X11 display under a private X server: a window's surface reaches the
// screen, and X input reaches the window as Windows messages.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "../../../barn.h"
#include "../../../egen_xserver.h"
#include "gdiwin.h"
#include "tavo/test_gdi.h"
#include "win/gdi.h"
#include "win/user.h"

// Last: Xlib's macros (None, Bool, Status) clash with names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

std::string g_log;

LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  char b[64];
  if (m == WM_LBUTTONDOWN) {
    std::snprintf(b, sizeof b, "down %d,%d;", (int)(short)LOWORD(l), (int)(short)HIWORD(l));
    g_log += b;
  }
  if (m == WM_KEYDOWN) {
    std::snprintf(b, sizeof b, "key %X;", (unsigned)w);
    g_log += b;
  }
  return DefWindowProcA(h, m, w, l);
}

void Pump(int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  MSG msg;
  while (std::chrono::steady_clock::now() < end) {
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

unsigned long RootPixel(Display *d, int x, int y) {
  XImage *img = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!img) return 0xFFFFFFFF;
  unsigned long p = XGetPixel(img, 0, 0) & 0xFFFFFF;
  XDestroyImage(img);
  return p;
}

TEST(X11Display, ShowsSurfacesAndDeliversInput) {
  const char *server = std::getenv("TAVO_XVFB_DISPLAY");
  if (!server || !*server) GTEST_SKIP() << "no private X server";
  setenv("DISPLAY", server, 1);
  setenv("TAVO_DISPLAY", "x11", 1);

  WNDCLASSA wc{};
  wc.lpfnWndProc = Proc;
  wc.lpszClassName = "X11DisplayTest";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND w = CreateWindowExA(0, "X11DisplayTest", "", WS_POPUP | WS_VISIBLE, 40, 50, 120, 80, 0, 0,
                           0, nullptr);
  ASSERT_NE(w, 0u);
  HDC dc = GetDC(w);
  RECT all{0, 0, 120, 80}, sq{10, 10, 20, 20};
  FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &sq, red);
  ReleaseDC(w, dc);

  Display *d = XOpenDisplay(server);
  ASSERT_NE(d, nullptr);
  unsigned long p = 0;
  for (int i = 0; i < 100 && p != 0xFF0000; ++i) {
    Pump(20);
    p = RootPixel(d, 40 + 15, 50 + 15);
  }
  EXPECT_EQ(p, 0xFF0000u);
  EXPECT_EQ(RootPixel(d, 40 + 60, 50 + 60), 0u);

  // A click and a key sent to the window's X window.
  Window xw = 0;
  {
    Window root, parent, *kids = nullptr;
    unsigned n = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &n);
    for (unsigned i = 0; i < n; ++i) {
      XWindowAttributes a;
      if (XGetWindowAttributes(d, kids[i], &a) && a.x == 40 && a.y == 50 && a.width == 120)
        xw = kids[i];
    }
    if (kids) XFree(kids);
  }
  ASSERT_NE(xw, 0u);
  XEvent e{};
  e.xbutton.type = ButtonPress;
  e.xbutton.display = d;
  e.xbutton.window = xw;
  e.xbutton.root = DefaultRootWindow(d);
  e.xbutton.x = 25;
  e.xbutton.y = 30;
  e.xbutton.x_root = 40 + 25;
  e.xbutton.y_root = 50 + 30;
  e.xbutton.button = Button1;
  e.xbutton.same_screen = True;
  XSendEvent(d, xw, True, ButtonPressMask, &e);
  XEvent k{};
  k.xkey.type = KeyPress;
  k.xkey.display = d;
  k.xkey.window = xw;
  k.xkey.root = DefaultRootWindow(d);
  k.xkey.keycode = XKeysymToKeycode(d, XK_a);
  k.xkey.same_screen = True;
  XSendEvent(d, xw, True, KeyPressMask, &k);
  XFlush(d);
  for (int i = 0; i < 100 && g_log.find("key") == std::string::npos; ++i) Pump(20);
  EXPECT_NE(g_log.find("down 25,30;"), std::string::npos) << g_log;
  EXPECT_NE(g_log.find("key 41;"), std::string::npos) << g_log;

  XCloseDisplay(d);
  DestroyWindow(w);
  DeleteObject(red);
}

}  // namespace

namespace {

std::string g_childLog;

LRESULT CALLBACK ChildProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  char b[64];
  switch (m) {
    case WM_LBUTTONDOWN:
      std::snprintf(b, sizeof b, "down %d,%d;", (int)(short)LOWORD(l), (int)(short)HIWORD(l));
      g_childLog += b;
      break;
    case WM_KEYDOWN:
      std::snprintf(b, sizeof b, "key %X;", (unsigned)w);
      g_childLog += b;
      break;
    case WM_CHAR:
      std::snprintf(b, sizeof b, "char %X;", (unsigned)w);
      g_childLog += b;
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT r;
      GetClientRect(h, &r);
      HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
      FillRect(dc, &r, blue);
      DeleteObject(blue);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, RGB(255, 255, 255));
      TextOutA(dc, 4, 4, "Barn æøå", 8);
      EndPaint(h, &ps);
      return 0;
    }
  }
  return DefWindowProcA(h, m, w, l);
}

bool Shell(const std::string &cmd) { return std::system(cmd.c_str()) == 0; }

// Points the program at the private X server that xdotool drives; what is
// missing for it, or null.
const char *TagXServeren() {
  const char *server = std::getenv("TAVO_XVFB_DISPLAY");
  if (!server || !*server) return "no private X server";
  if (!Shell("command -v xdotool >/dev/null 2>&1")) return "no xdotool";
  setenv("DISPLAY", server, 1);
  setenv("TAVO_DISPLAY", "x11", 1);
  return nullptr;
}

}  // namespace

// A window with a child on the X server, driven as a user drives it: xdotool
// types into it and clicks the child.
TEST(X11Display, WindowWithChildTakesTypedKeysAndClicks) {
  if (const char *mangler = TagXServeren()) GTEST_SKIP() << mangler;

  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = "X11TopTest";
  ASSERT_NE(RegisterClassA(&wc), 0);
  wc.lpfnWndProc = ChildProc;
  wc.hbrBackground = 0;
  wc.lpszClassName = "X11ChildTest";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND top = CreateWindowExA(0, "X11TopTest", "Xvindue", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150, 320, 240,
                             0, 0, 0, nullptr);
  ASSERT_NE(top, 0u);
  HWND child = CreateWindowExA(0, "X11ChildTest", "", WS_CHILD | WS_VISIBLE, 20, 20, 160, 100, top, 0, 0, nullptr);
  ASSERT_NE(child, 0u);
  SetFocus(child);

  std::string find = "xdotool search --name '^Xvindue$' >/dev/null 2>&1";
  for (int i = 0; i < 200 && !Shell(find); ++i) Pump(25);
  Pump(300);  // mapped and painted

  // Type "a" into the window, then click the child 30,40 in from its corner.
  ASSERT_TRUE(Shell("xdotool search --name '^Xvindue$' windowactivate --sync key --delay 50 a >/dev/null 2>&1") ||
              Shell("xdotool search --name '^Xvindue$' key --window %1 --delay 50 a >/dev/null 2>&1"));
  for (int i = 0; i < 100 && g_childLog.find("char") == std::string::npos; ++i) Pump(20);
  POINT p{30, 40};
  ClientToScreen(child, &p);
  ASSERT_TRUE(Shell("xdotool mousemove --sync " + std::to_string(p.x) + " " + std::to_string(p.y) +
                    " click 1 >/dev/null 2>&1"));
  for (int i = 0; i < 100 && g_childLog.find("down") == std::string::npos; ++i) Pump(20);

  EXPECT_NE(g_childLog.find("key 41;"), std::string::npos) << g_childLog;
  EXPECT_NE(g_childLog.find("char 61;"), std::string::npos) << g_childLog;
  EXPECT_NE(g_childLog.find("down 30,40;"), std::string::npos) << g_childLog;

  std::string png = std::string(TAVO_BINARY_DIR) + "/x11_window_child.png";
  EXPECT_TRUE(tavo::test::SaveScreenPng(png.c_str()));
  DestroyWindow(top);
}

namespace {

std::string g_mainLog;

LRESULT CALLBACK MainFieldProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  char b[64];
  if (m == WM_KEYDOWN || m == WM_CHAR) {
    std::snprintf(b, sizeof b, "%s %X;", m == WM_KEYDOWN ? "key" : "char", (unsigned)w);
    g_mainLog += b;
  }
  return DefWindowProcA(h, m, w, l);
}

// A main window of the title given, its field holding the focus and logging
// its keys, once the X server shows it.
HWND MainWithField(const char *title) {
  static const bool registered = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = "X11MainTest";
    if (!RegisterClassA(&wc)) return false;
    wc.lpfnWndProc = MainFieldProc;
    wc.lpszClassName = "X11FieldTest";
    return RegisterClassA(&wc) != 0;
  }();
  if (!registered) return 0;
  HWND main =
      CreateWindowExA(0, "X11MainTest", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, 0, 0, 0, nullptr);
  if (!main) return 0;
  HWND field = CreateWindowExA(0, "X11FieldTest", "", WS_CHILD | WS_VISIBLE, 20, 20, 160, 40, main, 0, 0, nullptr);
  SetFocus(field);
  const std::string find = std::string("xdotool search --name '^") + title + "$' >/dev/null 2>&1";
  for (int i = 0; i < 200 && !Shell(find); ++i) Pump(25);
  return main;
}

}  // namespace

// The keyboard as a user has it on a bare X server: a wait dialog of a worker
// thread comes up over the main window and goes again, and what is typed then
// (through the server's own keyboard, with the pointer resting on the bare
// desktop beside the window) reaches the main window's focused field.
TEST(X11Display, TypedKeysReachTheMainWindowAfterAWorkersDialogWent) {
  if (const char *mangler = TagXServeren()) GTEST_SKIP() << mangler;

  HWND main = MainWithField("Hovedvindue");
  ASSERT_NE(main, 0u);

  std::atomic<bool> shown{false}, gone{false};
  std::thread worker([&] {
    HWND vent = CreateWindowExA(0, "X11MainTest", "Henter", WS_POPUP | WS_CAPTION | WS_VISIBLE, 500, 400, 200, 80, 0,
                                0, 0, nullptr);
    for (int i = 0; i < 200 && !Shell("xdotool search --name '^Henter$' >/dev/null 2>&1"); ++i) Pump(25);
    shown = true;
    Pump(300);
    DestroyWindow(vent);
    gone = true;
  });
  while (!gone) Pump(20);
  worker.join();
  EXPECT_TRUE(shown);
  Pump(300);

  ASSERT_TRUE(Shell("xdotool mousemove --sync 1200 1000 >/dev/null 2>&1"));
  ASSERT_TRUE(Shell("xdotool key --delay 50 b >/dev/null 2>&1"));
  for (int i = 0; i < 100 && g_mainLog.find("char") == std::string::npos; ++i) Pump(20);
  EXPECT_NE(g_mainLog.find("key 42;"), std::string::npos) << g_mainLog;
  EXPECT_NE(g_mainLog.find("char 62;"), std::string::npos) << g_mainLog;
  DestroyWindow(main);
}

// Two programs on one bare X server, as the start menu and the main program
// are: after the other program has taken the X focus for a window of its
// own, a click on this program's window gives it the keys again, though its
// own foreground never changed.
TEST(X11Display, AClickTakesTheKeysBackFromAnotherProgram) {
  if (const char *mangler = TagXServeren()) GTEST_SKIP() << mangler;

  HWND main = MainWithField("Klikvindue");
  ASSERT_NE(main, 0u);

  Display *d = XOpenDisplay(std::getenv("DISPLAY"));
  ASSERT_NE(d, nullptr);
  auto fokus = [&] {
    Window f = 0;
    int revert = 0;
    XGetInputFocus(d, &f, &revert);
    return f;
  };
  // The window's own X window, by its title.
  auto vindue = [&] {
    Window root, parent, *kids = nullptr, w = 0;
    unsigned n = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &n);
    for (unsigned i = 0; i < n && !w; ++i) {
      char *navn = nullptr;
      if (XFetchName(d, kids[i], &navn) && navn) {
        if (std::string(navn) == "Klikvindue") w = kids[i];
        XFree(navn);
      }
    }
    if (kids) XFree(kids);
    return w;
  };
  Window vores = vindue();
  for (int i = 0; i < 200 && (!vores || fokus() != vores); ++i) {
    Pump(20);
    vores = vindue();
  }
  ASSERT_TRUE(vores && fokus() == vores) << "the program never took the X focus";

  // The other program: a window of its own, mapped and given the focus.
  XSetWindowAttributes a{};
  a.event_mask = StructureNotifyMask;
  Window anden = XCreateWindow(d, DefaultRootWindow(d), 700, 500, 200, 100, 0, CopyFromParent, InputOutput,
                               CopyFromParent, CWEventMask, &a);
  XMapWindow(d, anden);
  for (XEvent e;;) {
    XNextEvent(d, &e);
    if (e.type == MapNotify && e.xmap.window == anden) break;
  }
  XSetInputFocus(d, anden, RevertToParent, CurrentTime);
  XSync(d, False);
  Pump(200);
  ASSERT_EQ(fokus(), anden) << "this program took the focus back by itself";

  POINT p{200, 5};
  ClientToScreen(main, &p);
  ASSERT_TRUE(Shell("xdotool mousemove --sync " + std::to_string(p.x) + " " + std::to_string(p.y) +
                    " click 1 >/dev/null 2>&1"));
  for (int i = 0; i < 100 && fokus() != vores; ++i) Pump(20);
  EXPECT_EQ(fokus(), vores) << "the click left the keys with the other program";
  g_mainLog.clear();
  ASSERT_TRUE(Shell("xdotool key --delay 50 c >/dev/null 2>&1"));
  for (int i = 0; i < 100 && g_mainLog.find("char") == std::string::npos; ++i) Pump(20);
  EXPECT_NE(g_mainLog.find("char 63;"), std::string::npos) << g_mainLog;

  XDestroyWindow(d, anden);
  XCloseDisplay(d);
  DestroyWindow(main);
}

namespace {

int g_lukket = 0;
std::string g_tastLog;

LRESULT CALLBACK LukProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_CLOSE) {
    ++g_lukket;
    return 0;
  }
  if (m == WM_KEYDOWN || m == WM_KEYUP) {
    char b[32];
    std::snprintf(b, sizeof b, "%s %X;", m == WM_KEYDOWN ? "ned" : "op", (unsigned)w);
    g_tastLog += b;
  }
  return DefWindowProcA(h, m, w, l);
}

// The window manager's close: WM_DELETE_WINDOW sent to the X window of the
// title given.
bool SendLuk(Display *d, const char *titel) {
  Window root, parent, *kids = nullptr, w = 0;
  unsigned n = 0;
  XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &n);
  for (unsigned i = 0; i < n && !w; ++i) {
    char *navn = nullptr;
    if (XFetchName(d, kids[i], &navn) && navn) {
      if (std::string(navn) == titel) w = kids[i];
      XFree(navn);
    }
  }
  if (kids) XFree(kids);
  if (!w) return false;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XSync(d, False);
  return true;
}

}  // namespace

// A window manager's close reaches a window as WM_CLOSE only while the
// window is enabled when its thread takes it: a window disabled by a modal
// box of its own (also one that came up after the close was asked for)
// takes none, as its own close button takes no click then.
TEST(X11Display, AWindowManagersCloseReachesNoDisabledWindow) {
  if (const char *mangler = TagXServeren()) GTEST_SKIP() << mangler;
  WNDCLASSA wc{};
  wc.lpfnWndProc = LukProc;
  wc.lpszClassName = "X11LukTest";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND w = CreateWindowExA(0, "X11LukTest", "Lukvindue", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 150, 150, 300, 200, 0, 0,
                           0, nullptr);
  ASSERT_NE(w, 0u);
  for (int i = 0; i < 200 && !Shell("xdotool search --name '^Lukvindue$' >/dev/null 2>&1"); ++i) Pump(25);
  Display *d = XOpenDisplay(std::getenv("DISPLAY"));
  ASSERT_NE(d, nullptr);

  const struct {
    const char *navn;
    bool foer, efter;  // disabled when the close is asked for; when the thread takes it
    int lukket;
  } fald[] = {
      {"enabled", false, false, 1},
      {"disabled", true, true, 0},
      {"disabled after the close was asked for", false, true, 0},
      {"enabled again before the thread took it", true, false, 1},
  };
  for (const auto &f : fald) {
    SCOPED_TRACE(f.navn);
    EnableWindow(w, f.foer ? FALSE : TRUE);
    g_lukket = 0;
    ASSERT_TRUE(SendLuk(d, "Lukvindue"));
    // The display thread queues the close; the window's thread has not
    // taken it yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EnableWindow(w, f.efter ? FALSE : TRUE);
    Pump(200);
    EXPECT_EQ(g_lukket, f.lukket);
  }
  EnableWindow(w, TRUE);

  // The context-menu key is the Apps key.
  SetForegroundWindow(w);
  SetFocus(w);
  Pump(200);
  g_tastLog.clear();
  ASSERT_TRUE(Shell("xdotool key --delay 50 Menu >/dev/null 2>&1"));
  for (int i = 0; i < 100 && g_tastLog.find("op") == std::string::npos; ++i) Pump(20);
  EXPECT_EQ(g_tastLog, "ned 5D;op 5D;");
  XCloseDisplay(d);
  DestroyWindow(w);
}

namespace {

// On an X server whose screen is not the layer's classic 1280 x 1024, the
// screen is the server's from the first question on, and a maximised
// window fills it.
TEST(X11Display, TheScreenIsTheServersAndAMaximisedWindowFillsIt) {
  // The display connects once in a process, at its first window: after
  // another test's windows it is that test's server's.
  if (std::string(tavo::gdi::DisplayName()) == "x11") GTEST_SKIP() << "the display started before this test";
  EgenXServer x(1024, 768);
  if (x.Navn().empty()) GTEST_SKIP() << "no Xvfb";
  setenv("DISPLAY", x.Navn().c_str(), 1);
  setenv("TAVO_DISPLAY", "x11", 1);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  RECT arbejde{};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &arbejde, 0));
  EXPECT_EQ(arbejde.right, 1024);
  EXPECT_LE(arbejde.bottom, 768);

  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "X11Skaerm";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND w = CreateWindowExA(0, "X11Skaerm", "Skaerm", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, 0, 0, 0, nullptr);
  ASSERT_NE(w, 0u);
  ShowWindow(w, SW_SHOWMAXIMIZED);
  RECT r;
  GetWindowRect(w, &r);
  const int ramme = GetSystemMetrics(SM_CXFRAME);
  EXPECT_EQ(r.left, -ramme);
  EXPECT_EQ(r.right, 1024 + ramme);
  EXPECT_EQ(r.bottom, arbejde.bottom + ramme);
  DestroyWindow(w);
}

}  // namespace

namespace {

// The display's thread, by the name it is given, as the system counts it:
// how often it went to sleep (each a wake-up to come) and the bytes it has
// written (what it sent the X server).
struct TraadTal {
  long vaekninger = -1;
  long skrevet = -1;
};

TraadTal DisplayTraad() {
  TraadTal t;
  for (const auto &e : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(e.path() / "comm");
    std::string navn;
    if (!std::getline(comm, navn) || navn != "tavo-x11") continue;
    std::ifstream status(e.path() / "status"), io(e.path() / "io");
    for (std::string linje; std::getline(status, linje);)
      if (linje.rfind("voluntary_ctxt_switches:", 0) == 0) t.vaekninger = std::stol(linje.substr(24));
    for (std::string linje; std::getline(io, linje);)
      if (linje.rfind("wchar:", 0) == 0) t.skrevet = std::stol(linje.substr(6));
  }
  return t;
}

int g_maling = 0;
COLORREF g_felt = RGB(0, 128, 0);

LRESULT CALLBACK RoligProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    ++g_maling;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r;
    GetClientRect(h, &r);
    HBRUSH b = CreateSolidBrush(g_felt);
    FillRect(dc, &r, b);
    DeleteObject(b);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

}  // namespace

// A main window that nobody touches costs nothing: the display's thread
// sleeps (a handful of wake-ups in 2 s at most, where it once looked every
// 30 ms) and sends nothing. A repaint that draws what is there already
// sends nothing either, and one that changes a small field sends that field,
// not the window.
TEST(X11Display, AnIdleWindowSleepsAndARepaintSendsOnlyWhatChanged) {
  if (const char *mangler = TagXServeren()) GTEST_SKIP() << mangler;

  HWND main = MainWithField("Rolig");
  ASSERT_NE(main, 0u);
  WNDCLASSA wc{};
  wc.lpfnWndProc = RoligProc;
  wc.lpszClassName = "X11RoligFelt";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND felt = CreateWindowExA(0, "X11RoligFelt", "", WS_CHILD | WS_VISIBLE, 200, 20, 12, 10, main, 0, 0, nullptr);
  ASSERT_NE(felt, 0u);
  Display *d = XOpenDisplay(std::getenv("DISPLAY"));
  ASSERT_NE(d, nullptr);
  POINT p{205, 25};
  ClientToScreen(main, &p);
  for (int i = 0; i < 100 && RootPixel(d, p.x, p.y) != 0x008000; ++i) Pump(20);
  ASSERT_EQ(RootPixel(d, p.x, p.y), 0x008000u);
  Pump(500);  // every paint of the start shown

  const TraadTal foer = DisplayTraad();
  ASSERT_GE(foer.vaekninger, 0) << "no display thread";
  const int malinger = g_maling;
  Pump(2000);
  const TraadTal efter = DisplayTraad();
  EXPECT_EQ(g_maling, malinger);
  EXPECT_LE(efter.vaekninger - foer.vaekninger, 3) << "the display's thread woke while nothing happened";
  EXPECT_EQ(efter.skrevet - foer.skrevet, 0) << "bytes sent while nothing happened";

  // The same colour painted again.
  InvalidateRect(felt, nullptr, TRUE);
  UpdateWindow(felt);
  Pump(300);
  const TraadTal igen = DisplayTraad();
  EXPECT_GT(g_maling, malinger);
  EXPECT_EQ(igen.skrevet - efter.skrevet, 0) << "a repaint that changed nothing was sent";

  // A new colour: the field's 12 x 10 pixels and the request around them,
  // far from the window's 300 x 200.
  g_felt = RGB(0, 0, 255);
  InvalidateRect(felt, nullptr, TRUE);
  UpdateWindow(felt);
  for (int i = 0; i < 100 && RootPixel(d, p.x, p.y) != 0x0000FF; ++i) Pump(20);
  EXPECT_EQ(RootPixel(d, p.x, p.y), 0x0000FFu);
  const TraadTal ny = DisplayTraad();
  EXPECT_GE(ny.skrevet - igen.skrevet, 12 * 10 * 4);
  EXPECT_LT(ny.skrevet - igen.skrevet, 12 * 10 * 4 + 256);

  XCloseDisplay(d);
  DestroyWindow(main);
}

namespace {

std::string g_skrevet;

// A field that shows what was typed into it, repainting only the letter
// that came.
LRESULT CALLBACK SkriveFeltProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_CHAR) {
    const int x = 4 + 9 * static_cast<int>(g_skrevet.size());
    g_skrevet += static_cast<char>(w);
    RECT r{x, 2, x + 9, 20};
    InvalidateRect(h, &r, TRUE);
    return 0;
  }
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 160));
    for (size_t i = 0; i < g_skrevet.size(); ++i) TextOutA(dc, 4 + 9 * static_cast<int>(i), 4, &g_skrevet[i], 1);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

// A main window with a picture of its own: stripes that show any band left
// out or put in the wrong place.
LRESULT CALLBACK StribeProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT c;
    GetClientRect(h, &c);
    for (int y = 0; y < c.bottom; y += 6) {
      RECT r{0, y, c.right, y + 6};
      HBRUSH b = CreateSolidBrush(RGB((y * 7) & 255, 200 - (y & 127), (y * 3) & 255));
      FillRect(dc, &r, b);
      DeleteObject(b);
    }
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

// How many pixels of the window's client area the X server shows other than
// its surface holds, with the first of them, once the display has had time
// to catch up.
struct Forskel {
  long antal = 0;
  std::string foerste;
};
Forskel SkaermMod(Display *d, HWND h) {
  RECT c;
  GetClientRect(h, &c);
  POINT o{0, 0};
  ClientToScreen(h, &o);
  Forskel f;
  for (int forsoeg = 0; forsoeg < 150; ++forsoeg) {
    Pump(20);
    XImage *img = XGetImage(d, DefaultRootWindow(d), o.x, o.y, c.right, c.bottom, AllPlanes, ZPixmap);
    if (!img) return {-1, "no picture from the X server"};
    f = {};
    for (int y = 0; y < c.bottom; ++y)
      for (int x = 0; x < c.right; ++x) {
        const unsigned long p = XGetPixel(img, x, y) & 0xFFFFFF;
        const COLORREF s = tavo::test::WindowPixel(h, x, y);
        const unsigned long v = (GetRValue(s) << 16) | (GetGValue(s) << 8) | GetBValue(s);
        if (p == v) continue;
        if (f.antal++ == 0) {
          char b[96];
          std::snprintf(b, sizeof b, "%d,%d shows %06lX, the surface holds %06lX", x, y, p, v);
          f.foerste = b;
        }
      }
    XDestroyImage(img);
    if (f.antal == 0) break;
  }
  return f;
}

}  // namespace

// What the X server shows of a window is its surface after every kind of
// partial repaint a user causes: a dialog moved over it and away, letters
// typed into a field, a dialog closed over it, a part of it repainted while
// a dialog covered it.
TEST(X11Display, TheScreenShowsTheWholeSurfaceAfterPartialRepaints) {
  if (const char *mangler = TagXServeren()) GTEST_SKIP() << mangler;
  WNDCLASSA wc{};
  wc.lpfnWndProc = StribeProc;
  wc.lpszClassName = "X11Stribet";
  ASSERT_NE(RegisterClassA(&wc), 0);
  wc.lpfnWndProc = SkriveFeltProc;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "X11SkriveFelt";
  ASSERT_NE(RegisterClassA(&wc), 0);
  wc.lpfnWndProc = DefWindowProcA;
  wc.hbrBackground = CreateSolidBrush(RGB(255, 200, 0));
  wc.lpszClassName = "X11Dialog";
  ASSERT_NE(RegisterClassA(&wc), 0);

  HWND main = CreateWindowExA(0, "X11Stribet", "Stribet", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 100,
                              100, 400, 300, 0, 0, 0, nullptr);
  ASSERT_NE(main, 0u);
  HWND felt = CreateWindowExA(0, "X11SkriveFelt", "", WS_CHILD | WS_VISIBLE, 30, 40, 200, 24, main, 0, 0, nullptr);
  ASSERT_NE(felt, 0u);
  for (int i = 0; i < 200 && !Shell("xdotool search --name '^Stribet$' >/dev/null 2>&1"); ++i) Pump(25);
  Display *d = XOpenDisplay(std::getenv("DISPLAY"));
  ASSERT_NE(d, nullptr);
  auto tjek = [&](const char *efter) {
    const Forskel f = SkaermMod(d, main);
    EXPECT_EQ(f.antal, 0) << "after " << efter << ": " << f.foerste;
  };
  tjek("the window opened");

  HWND dialog = CreateWindowExA(0, "X11Dialog", "Dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, 600, 500, 180, 120,
                                main, 0, 0, nullptr);
  ASSERT_NE(dialog, 0u);
  for (int i = 0; i < 200 && !Shell("xdotool search --name '^Dialog$' >/dev/null 2>&1"); ++i) Pump(25);
  for (POINT p : {POINT{150, 150}, POINT{260, 220}, POINT{120, 300}}) {
    SetWindowPos(dialog, 0, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump(100);
  }
  SetWindowPos(dialog, 0, 600, 500, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  tjek("a dialog moved over it and away");

  for (char c : std::string("Skema 42")) {
    SendMessageA(felt, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 0);
    Pump(30);
  }
  tjek("letters typed into its field");

  // Covered, a band of it repainted with another picture; then the dialog
  // goes.
  SetWindowPos(dialog, 0, 140, 160, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump(200);
  RECT baand{0, 150, 400, 200};
  InvalidateRect(main, &baand, FALSE);
  SetWindowPos(felt, 0, 30, 180, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  UpdateWindow(main);
  Pump(100);
  DestroyWindow(dialog);
  tjek("a dialog closed over it");

  XCloseDisplay(d);
  DestroyWindow(main);
}

// A child forked while the display runs has no display thread: it ends
// through exit (the display's exit handler does not wait for a thread that
// did not come along), and the parent's display goes on showing.
TEST(X11Display, AForkedChildEndsThroughExitAndTheParentsDisplayGoesOn) {
  const char *server = std::getenv("TAVO_XVFB_DISPLAY");
  if (!server || !*server) GTEST_SKIP() << "no private X server";
  setenv("DISPLAY", server, 1);
  setenv("TAVO_DISPLAY", "x11", 1);
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "X11ForkTest";
  RegisterClassA(&wc);
  HWND w = CreateWindowExA(0, "X11ForkTest", "", WS_POPUP | WS_VISIBLE, 60, 70, 100, 60, 0, 0, 0, nullptr);
  ASSERT_NE(w, 0u);
  Display *d = XOpenDisplay(server);
  ASSERT_NE(d, nullptr);
  auto fyld = [&](COLORREF farve) {
    HDC dc = GetDC(w);
    RECT r{0, 0, 100, 60};
    HBRUSH b = CreateSolidBrush(farve);
    FillRect(dc, &r, b);
    DeleteObject(b);
    ReleaseDC(w, dc);
    unsigned long p = 0;
    const unsigned long ventet = (GetRValue(farve) << 16) | (GetGValue(farve) << 8) | GetBValue(farve);
    for (int i = 0; i < 200 && (p = RootPixel(d, 60 + 50, 70 + 30)) != ventet; ++i) Pump(20);
    return p == ventet;
  };
  ASSERT_TRUE(fyld(RGB(255, 0, 0)));

  const barn::Udfald u = barn::Koer(
      [](int) {
        HWND b = CreateWindowExA(0, "X11ForkTest", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0, 0, 0, nullptr);
        DestroyWindow(b);
        std::exit(b ? 0 : 1);
        return 1;
      },
      std::chrono::seconds(30));
  EXPECT_EQ(u.kode, 0) << u.fejl;

  EXPECT_TRUE(fyld(RGB(0, 255, 0))) << "the parent's drawing no longer reaches the screen";
  XCloseDisplay(d);
  DestroyWindow(w);
}
