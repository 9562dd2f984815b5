// Frames and client areas, coordinates, z-order, show states, metrics and
// the clipboard.

#include <cstring>
#include <thread>

#include "user_support.h"
#include "userint.h"

using namespace usertest;
using tavo::test::PumpUntilIdle;

TEST_F(UserTest, FramesFollowTheStyle) {
  struct Case {
    const char *name;
    DWORD style, ex;
    BOOL menu;
    RECT nc;  // what AdjustWindowRectEx adds on each side
  };
  // The top values are frame plus caption: 4 + 19 = 23; a menu adds another 19 for 42; a dialog
  // frame gives 3 + 19 = 22.
  const Case cases[] = {
      {"overlapped window", WS_OVERLAPPEDWINDOW, 0, FALSE, {4, 23, 4, 4}},
      {"with menu", WS_OVERLAPPEDWINDOW, 0, TRUE, {4, 42, 4, 4}},
      {"dialog frame and caption", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, FALSE, {3, 22, 3, 3}},
      {"thick frame without caption", WS_POPUP | WS_THICKFRAME, 0, FALSE, {4, 4, 4, 4}},
      {"border", WS_CHILD | WS_BORDER, 0, FALSE, {1, 1, 1, 1}},
      {"client edge", WS_CHILD, WS_EX_CLIENTEDGE, FALSE, {2, 2, 2, 2}},
      {"plain child", WS_CHILD, 0, FALSE, {0, 0, 0, 0}},
      {"tool window caption", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, FALSE, {3, 18, 3, 3}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RECT r{100, 100, 200, 200};
    // AdjustWindowRectEx grows the rect outward, so the distance from 100 and 200 on each side is
    // what the style adds there.
    AdjustWindowRectEx(&r, c.style, c.menu, c.ex);
    EXPECT_EQ(100 - r.left, c.nc.left);
    EXPECT_EQ(100 - r.top, c.nc.top);
    EXPECT_EQ(r.right - 200, c.nc.right);
    EXPECT_EQ(r.bottom - 200, c.nc.bottom);
  }
  // Scroll bars come off the client area.
  HWND h = Top(WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, 0, 0, 400, 300);
  RECT cr;
  GetClientRect(h, &cr);
  // 400 minus two 4 px frames minus the 16 px vertical scroll bar.
  EXPECT_EQ(cr.right, 400 - 8 - 16);
  // 300 minus the 23 px top and 4 px bottom minus the 16 px horizontal scroll bar.
  EXPECT_EQ(cr.bottom, 300 - 27 - 16);
  // WM_NCCALCSIZE lets the window choose its own client area.
  g_handler = [](HWND, UINT m, WPARAM w, LPARAM l, LRESULT *r) {
    if (m != WM_NCCALCSIZE) return false;
    // With wParam nonzero lParam points to NCCALCSIZE_PARAMS, whose first rect is the one to
    // shrink; otherwise lParam is the rect itself.
    RECT *rc = w ? &((NCCALCSIZE_PARAMS *)l)->rgrc[0] : (RECT *)l;
    // The window takes 10 px off its client's top; a frameless popup of 100 then has a client 90
    // high.
    rc->top += 10;
    *r = 0;
    return true;
  };
  HWND own = Top(WS_POPUP, 0, 0, 100, 100);
  GetClientRect(own, &cr);
  EXPECT_EQ(cr.bottom, 90);
  // Resizing asks WM_NCCALCSIZE again: height 60 leaves a client 50 high.
  SetWindowPos(own, 0, 0, 0, 100, 60, SWP_NOMOVE | SWP_NOZORDER);
  GetClientRect(own, &cr);
  EXPECT_EQ(cr.bottom, 50);
}

TEST_F(UserTest, CoordinatesMapThroughNestedWindows) {
  HWND top = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 500, 400);
  HWND c = Child(top, 1, 10, 20, 200, 200, WS_CHILD | WS_VISIBLE | WS_BORDER);
  HWND gc = Child(c, 2, 5, 6, 50, 50);
  POINT p{0, 0};
  ClientToScreen(gc, &p);
  // Screen x = 100 window + 4 frame + 10 child offset + 1 child border + 5 grandchild offset =
  // 120; y likewise comes to 100.
  EXPECT_EQ(p.x, 100 + 4 + 10 + 1 + 5);
  EXPECT_EQ(p.y, 50 + 23 + 20 + 1 + 6);
  ScreenToClient(top, &p);
  // Back in top's client: 120 - 104 = 16 and 100 - 73 = 27.
  EXPECT_EQ(p.x, 16);
  EXPECT_EQ(p.y, 27);
  POINT q{0, 0};
  MapWindowPoints(gc, top, &q, 1);
  EXPECT_EQ(q.x, 16);
  RECT wr;
  GetWindowRect(c, &wr);
  // The child's window rect starts at 100 + 4 + 10 = 114, and its width of 200 gives 314; its
  // border is inside that rect.
  EXPECT_EQ(wr.left, 114);
  EXPECT_EQ(wr.right, 314);
  // Back on screen this is (121, 101), one pixel inside the grandchild's client, which starts at
  // (120, 100).
  POINT s{p.x + 100 + 4 + 1, p.y + 50 + 23 + 1};
  EXPECT_EQ(WindowFromPoint(s), gc);
  // (12, 22) in top's client falls inside c, which starts at (10, 20).
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{12, 22}), c);
  // (400, 300) is past c's far corner at (210, 220), so top itself is returned.
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{400, 300}), top);
  // A point outside top's client gives no window.
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{-5, 3}), 0u);
  EXPECT_EQ(GetAncestor(gc, GA_ROOT), top);
  EXPECT_EQ(GetAncestor(top, GA_PARENT), GetDesktopWindow());
  RECT ts;
  ASSERT_TRUE(tavo::user::ClientRectOnScreen(gc, &ts));
  EXPECT_EQ(ts.left, 120);
}

TEST_F(UserTest, ZOrderKeepsTopmostWindowsAbove) {
  HWND a = Top(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  // Made between a and b, yet the topmost window stays first even though it is disabled.
  HWND tip = Top(WS_POPUP | WS_VISIBLE | WS_DISABLED, 0, 0, 50, 50, WS_EX_TOPMOST);
  HWND b = Top(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  EXPECT_EQ(GetTopWindow(0), tip);
  EXPECT_EQ(GetWindow(tip, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
  // Raising a puts it first among the windows that are not topmost, still below tip.
  BringWindowToTop(a);
  EXPECT_EQ(GetWindow(tip, GW_HWNDNEXT), a);
  SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(GetWindow(tip, GW_HWNDLAST), a);
  HWND p = Top();
  // Children join at the bottom: the sibling list runs in creation order.
  HWND c1 = Child(p, 1, 0, 0, 10, 10), c2 = Child(p, 2, 0, 0, 10, 10), c3 = Child(p, 3, 0, 0, 10, 10);
  EXPECT_EQ(GetWindow(p, GW_CHILD), c1);
  EXPECT_EQ(GetWindow(c1, GW_HWNDNEXT), c2);
  EXPECT_EQ(GetWindow(c2, GW_HWNDNEXT), c3);
  EXPECT_EQ(GetWindow(c3, GW_HWNDNEXT), (HWND)0);
  EXPECT_EQ(GetWindow(c2, GW_HWNDPREV), c1);
  std::vector<HWND> seen;
  EnumChildWindows(p, [](HWND h, LPARAM l) -> BOOL { ((std::vector<HWND> *)l)->push_back(h); return TRUE; },
                   (LPARAM)&seen);
  EXPECT_EQ(seen, (std::vector<HWND>{c1, c2, c3}));
  // c3 moves to the front of its siblings; c1 and c2 follow it in their old order.
  BringWindowToTop(c3);
  EXPECT_EQ(GetWindow(p, GW_CHILD), c3);
  EXPECT_EQ(GetWindow(c3, GW_HWNDNEXT), c1);
  // A later top-level window still comes up on top.
  HWND q = Top();
  // q was made after p and sits directly above it.
  EXPECT_EQ(GetWindow(p, GW_HWNDPREV), q);
}

TEST_F(UserTest, ShowStatesSizeTheWindow) {
  HWND h = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300);
  PumpUntilIdle();
  std::vector<WPARAM> sizes;
  g_handler = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT *) {
    if (m == WM_SIZE) sizes.push_back(w);
    return false;
  };
  ShowWindow(h, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(h));
  RECT wr;
  GetWindowRect(h, &wr);
  // Maximised, the 4 px frames hang off the screen, so the width is 1280 + 8 and the client is
  // exactly 1280 wide.
  EXPECT_EQ(wr.left, -4);
  EXPECT_EQ(wr.right - wr.left, 1280 + 8);
  ShowWindow(h, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(h));
  EXPECT_FALSE(IsZoomed(h));
  RECT cr;
  GetClientRect(h, &cr);
  // A minimised window's client rect is empty.
  EXPECT_EQ(cr.right, 0);
  ShowWindow(h, SW_RESTORE);
  EXPECT_FALSE(IsIconic(h));
  GetWindowRect(h, &wr);
  EXPECT_EQ(wr.left, 100);
  // Restored to the old place: top 100 plus height 300 puts the bottom at 400.
  EXPECT_EQ(wr.bottom, 400);
  // Each of the three changes sends one WM_SIZE carrying its kind.
  EXPECT_EQ(sizes, (std::vector<WPARAM>{SIZE_MAXIMIZED, SIZE_MINIMIZED, SIZE_RESTORED}));
  // ShowWindow returns the earlier visibility: TRUE the first time, FALSE once already hidden.
  EXPECT_TRUE(ShowWindow(h, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(h));
  EXPECT_FALSE(ShowWindow(h, SW_HIDE));
}

// When the display changes size, a maximised window fills the new screen
// (and hears its new size); a restored one keeps its place.
TEST_F(UserTest, AMaximisedWindowFollowsAChangeOfTheScreen) {
  HWND stor = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300);
  HWND lille = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 300, 200);
  ShowWindow(stor, SW_MAXIMIZE);
  PumpUntilIdle();
  std::vector<LPARAM> sizes;
  g_handler = [&](HWND h, UINT m, WPARAM, LPARAM l, LRESULT *) {
    if (m == WM_SIZE && h == stor) sizes.push_back(l);
    return false;
  };
  tavo::user::SetScreenSize(1024, 768);
  // The test posts WM_DISPLAYCHANGE itself, with the bit depth in wParam and the new size in
  // lParam.
  for (HWND h : {stor, lille}) PostMessageA(h, WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
  PumpUntilIdle();
  RECT wr;
  GetWindowRect(stor, &wr);
  EXPECT_EQ(wr.left, -4);
  // Like the left edge at -4, the right frame hangs 4 px past the new width of 1024.
  EXPECT_EQ(wr.right, 1024 + 4);
  EXPECT_EQ(wr.bottom, 768 - 28 + 4);
  RECT cr;
  GetClientRect(stor, &cr);
  ASSERT_FALSE(sizes.empty());
  // The last WM_SIZE carries the new client size packed as MAKELPARAM(width, height).
  EXPECT_EQ(sizes.back(), MAKELPARAM(cr.right, cr.bottom));
  GetWindowRect(lille, &wr);
  // The window that is not maximised keeps left 50 and right 50 + 300.
  EXPECT_EQ(wr.left, 50);
  EXPECT_EQ(wr.right, 350);
}

TEST_F(UserTest, HidingTheActiveWindowActivatesAnother) {
  HWND a = Top();
  HWND b = Top();
  // The newest top-level window is active and in the foreground.
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_EQ(GetForegroundWindow(), b);
  ShowWindow(b, SW_HIDE);
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetFocus(), a);
  DestroyWindow(a);
  // With both windows gone nothing is active or has focus.
  EXPECT_EQ(GetActiveWindow(), 0u);
  EXPECT_EQ(GetFocus(), 0u);
}

TEST_F(UserTest, MetricsAndColoursOfAClassicDesktop) {
  struct Case {
    int index, value;
  };
  const Case metrics[] = {{SM_CXSCREEN, 1280}, {SM_CYSCREEN, 1024}, {SM_CXFRAME, 4}, {SM_CYFRAME, 4},
                          {SM_CYCAPTION, 19},  {SM_CXVSCROLL, 16}, {SM_CYHSCROLL, 16}, {SM_CYMENU, 19},
                          {SM_CXBORDER, 1},    {SM_CXDLGFRAME, 3}, {SM_CXICON, 32},    {SM_CXSMICON, 16},
                          {SM_CXDOUBLECLK, 4}, {SM_CXEDGE, 2}};
  // The streamed index names the metric that failed.
  for (auto &c : metrics) EXPECT_EQ(GetSystemMetrics(c.index), c.value) << c.index;
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(COLOR_INFOBK), RGB(255, 255, 225));
  EXPECT_NE(GetSysColorBrush(COLOR_BTNFACE), 0u);
  // Each colour hands out one brush, the same handle on every call.
  EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), GetSysColorBrush(COLOR_BTNFACE));
  EXPECT_NE(GetSysColorBrush(COLOR_BTNFACE), GetSysColorBrush(COLOR_WINDOW));
  RECT wa;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &wa, 0));
  EXPECT_EQ(wa.right, 1280);
  EXPECT_LT(wa.bottom, 1024);
  tavo::user::SetScreenSize(800, 600);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  GetWindowRect(GetDesktopWindow(), &wa);
  EXPECT_EQ(wa.bottom, 600);
}

TEST_F(UserTest, ClipboardHoldsTextForTheProcess) {
  const char text[] = "Hold 1a \xE6\xF8\xE5";
  // sizeof text counts the terminating zero; GMEM_ZEROINIT makes the last byte 0 before the copy,
  // as the check below confirms.
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, sizeof text);
  ASSERT_NE(mem, 0u);
  EXPECT_EQ(GlobalSize(mem), sizeof text);
  char *p = (char *)GlobalLock(mem);
  EXPECT_EQ(p[sizeof text - 1], 0);
  std::memcpy(p, text, sizeof text);
  GlobalUnlock(mem);
  HWND h = Top();
  // Setting data without the clipboard open fails with 0.
  EXPECT_EQ(SetClipboardData(CF_TEXT, mem), 0u);  // not open
  ASSERT_TRUE(OpenClipboard(h));
  // While the main thread holds the clipboard open, another thread cannot open it.
  std::thread other([] { EXPECT_FALSE(OpenClipboard(0)); });
  other.join();
  EmptyClipboard();
  // Once the clipboard is open and emptied, SetClipboardData returns the handle it was given.
  EXPECT_EQ(SetClipboardData(CF_TEXT, mem), mem);
  CloseClipboard();
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
  std::string got;
  std::thread reader([&] {
    // After CloseClipboard another thread can open it and read the same bytes back; a failed
    // ASSERT here leaves only the lambda.
    ASSERT_TRUE(OpenClipboard(0));
    HGLOBAL d = GetClipboardData(CF_TEXT);
    got = (const char *)GlobalLock(d);
    GlobalUnlock(d);
    CloseClipboard();
  });
  reader.join();
  EXPECT_EQ(got, text);
  // A value that is no block is returned unchanged by GlobalFree, and GlobalLock gives nullptr for
  // it.
  EXPECT_EQ(GlobalFree(0x12345678u), 0x12345678u);  // not a block: handed back
  EXPECT_EQ(GlobalLock(0x12345678u), nullptr);
}

TEST_F(UserTest, BeepsAreCounted) {
  MessageBeep(0);
  // MessageBeep and Beep both add to the same count.
  Beep(440, 10);
  EXPECT_EQ(tavo::test::BeepCount(), 2);
}

TEST_F(UserTest, HooksSeeTheWindowsLife) {
  // Static so the hook lambda, which has no captures, can reach it; cleared for each run.
  static std::vector<std::pair<HWND, tavo::user::WindowEvent>> events;
  events.clear();
  int id = tavo::user::AddWindowHook([](HWND h, tavo::user::WindowEvent e, void *) { events.push_back({h, e}); },
                                     nullptr);
  HWND h = Top(WS_POPUP, 0, 0, 10, 10);
  int slot = 7;
  // The value 7 does not matter; the slot's address is what is checked at destroy.
  tavo::user::SetSlot(h, tavo::user::SlotDC, &slot);
  ShowWindow(h, SW_SHOW);
  // MoveWindow changes both place and size, which gives Moved then Sized.
  MoveWindow(h, 5, 5, 20, 20, TRUE);
  void *atDestroy = nullptr;
  // The first hook is removed before the destroy, so events holds no Destroyed entry.
  tavo::user::RemoveWindowHook(id);
  id = tavo::user::AddWindowHook(
      [](HWND h, tavo::user::WindowEvent e, void *ctx) {
        // The slot is still set while the Destroyed event runs, so its value can be read there.
        if (e == tavo::user::WindowEvent::Destroyed) *(void **)ctx = tavo::user::GetSlot(h, tavo::user::SlotDC);
      },
      &atDestroy);
  DestroyWindow(h);
  tavo::user::RemoveWindowHook(id);
  using E = tavo::user::WindowEvent;
  std::vector<std::pair<HWND, E>> want = {{h, E::Created}, {h, E::Shown}, {h, E::Moved}, {h, E::Sized}};
  EXPECT_EQ(events, want);
  EXPECT_EQ(atDestroy, &slot);
  std::vector<RECT> rects;
  bool erase;
  // After the destroy, TakeUpdateRegion fails for h.
  EXPECT_FALSE(tavo::user::TakeUpdateRegion(h, &rects, &erase));
}

TEST_F(UserTest, OwnedPopupsStayAboveTheirOwner) {
  HWND owner = Top();
  // A WS_POPUP given owner as its parent is owned by it.
  HWND box = CreateWindowExA(0, "TestWnd", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 20, owner, 0, 0, 0);
  HWND other = Top();
  // other is the newest window and is on top.
  EXPECT_EQ(GetTopWindow(0), other);
  SetActiveWindow(owner);
  // Activating the owner brings its owned popup up with it, directly above it.
  EXPECT_EQ(GetTopWindow(0), box);
  EXPECT_EQ(GetWindow(box, GW_HWNDNEXT), owner);
  EXPECT_EQ(GetWindow(owner, GW_HWNDNEXT), other);
}

TEST_F(UserTest, OwnedPopupsHideWithAMinimisedOwner) {
  HWND owner = Top();
  HWND shown = CreateWindowExA(0, "TestWnd", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 20, owner, 0, 0, 0);
  HWND hidden = CreateWindowExA(0, "TestWnd", "", WS_POPUP, 0, 0, 50, 20, owner, 0, 0, 0);
  // Minimising the owner hides its visible owned popup.
  ShowWindow(owner, SW_MINIMIZE);
  EXPECT_FALSE(IsWindowVisible(shown));
  ShowWindow(owner, SW_RESTORE);
  EXPECT_TRUE(IsWindowVisible(shown));
  EXPECT_FALSE(IsWindowVisible(hidden));  // only what the minimise hid comes back
}
