// Keyboard, mouse, focus, capture, tracking and the move/size loop.

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "user_support.h"

using namespace usertest;
using tavo::test::ModAlt;
using tavo::test::ModCtrl;
using tavo::test::ModShift;
using tavo::test::PumpUntilIdle;

namespace {

// One recorded message: its id and both parameters exactly as the window procedure got them, so
// tests can check raw key data and coordinates.
struct Seen {
  UINT msg;
  WPARAM w;
  LPARAM l;
};

// Records what the window gets, except the messages of the machinery around input.
Handler Recorder(std::vector<Seen> &out, HWND only = 0) {
  // The lambda holds `out` by reference, so the vector must outlive every dispatch that can reach
  // this handler; `only` set to 0 records messages for any window.
  return [&out, only](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT *) {
    if ((!only || h == only) && (m == WM_KEYDOWN || m == WM_KEYUP || m == WM_CHAR || m == WM_SYSKEYDOWN ||
                                 m == WM_SYSKEYUP || m == WM_SYSCHAR || m == WM_SYSCOMMAND ||
                                 (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || m == WM_MOUSEHOVER ||
                                 m == WM_MOUSELEAVE || m == WM_NCLBUTTONDOWN || m == WM_NCLBUTTONDBLCLK))
      out.push_back({m, w, l});
    // Returning false leaves the message to normal processing, so recording never changes what the
    // window does.
    return false;
  };
}

// Keeps the recorded order, which several tests rely on when they index the first, second or third
// match.
std::vector<Seen> Only(const std::vector<Seen> &v, UINT msg) {
  std::vector<Seen> r;
  for (auto &s : v)
    if (s.msg == msg) r.push_back(s);
  return r;
}

}  // namespace

TEST_F(UserTest, KeysBecomeDanishCharacters) {
  struct Case {
    UINT vk;
    int mods;
    UINT msg;  // 0: no character
    BYTE ch;
  };
  // Each case is one key press with modifiers; `msg` and `ch` give the single character message
  // expected, and a zero `msg` means the press must produce no character message at all.
  const Case cases[] = {
      {'A', 0, WM_CHAR, 'a'},
      {'A', ModShift, WM_CHAR, 'A'},
      {VK_OEM_3, 0, WM_CHAR, 0xE6},          // æ
      {VK_OEM_7, ModShift, WM_CHAR, 0xD8},   // Ø
      {VK_OEM_6, 0, WM_CHAR, 0xE5},          // å
      {VK_OEM_5, 0, WM_CHAR, 0xBD},          // ½
      {'2', ModCtrl | ModAlt, WM_CHAR, '@'},  // AltGr
      {'E', ModCtrl | ModAlt, WM_CHAR, 0x80},
      {VK_OEM_102, ModCtrl | ModAlt, WM_CHAR, '\\'},
      {'C', ModCtrl, WM_CHAR, 3},
      {VK_OEM_MINUS, ModShift, WM_CHAR, '_'},
      {VK_OEM_PLUS, ModShift, WM_CHAR, '?'},
      {VK_DECIMAL, 0, WM_CHAR, ','},
      {VK_RETURN, 0, WM_CHAR, '\r'},
      {'F', ModAlt, WM_SYSCHAR, 'f'},
      {VK_F5, 0, 0, 0},
      {VK_LEFT, 0, 0, 0},
  };
  HWND h = Top();
  PumpUntilIdle();
  // Each case gets a fresh vector and handler, so messages from one press cannot leak into the
  // next case's count.
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "vk 0x" << std::hex << c.vk << " mods " << c.mods);
    std::vector<Seen> seen;
    g_handler = Recorder(seen, h);
    tavo::test::PressKey(c.vk, c.mods);
    PumpUntilIdle();
    auto chars = Only(seen, WM_CHAR);
    auto sys = Only(seen, WM_SYSCHAR);
    // WM_CHAR and WM_SYSCHAR are merged so a case can demand exactly one character message of
    // either kind; for example 'F' with Alt must give one WM_SYSCHAR and no WM_CHAR.
    chars.insert(chars.end(), sys.begin(), sys.end());
    if (c.msg == 0) {
      EXPECT_TRUE(chars.empty());
    } else {
      ASSERT_EQ(chars.size(), 1u);
      EXPECT_EQ(chars[0].msg, c.msg);
      EXPECT_EQ(chars[0].w, (WPARAM)c.ch);
    }
  }
}

TEST_F(UserTest, KeyMessagesCarryWindowsKeyData) {
  HWND h = Top();
  PumpUntilIdle();
  std::vector<Seen> seen;
  g_handler = Recorder(seen, h);
  // The second KeyDown without a KeyUp between is an auto-repeat, so its lParam should differ from
  // the first only in the previous-state bit 30: 0x001E0001 becomes 0x401E0001.
  tavo::test::KeyDown('A');
  tavo::test::KeyDown('A');  // auto-repeat
  tavo::test::KeyUp('A');
  tavo::test::PressKey(VK_LEFT);
  tavo::test::PressKey(VK_F10);
  tavo::test::PressKey('X', ModAlt);
  PumpUntilIdle();
  auto downs = Only(seen, WM_KEYDOWN);
  // Only the first three downs are checked: the first and repeated 'A', then the left arrow, whose
  // lParam also has bit 24 set for an extended key.
  ASSERT_GE(downs.size(), 3u);
  EXPECT_EQ((DWORD)downs[0].l, 0x001E0001u);
  EXPECT_EQ((DWORD)downs[1].l, 0x401E0001u);
  EXPECT_EQ((DWORD)downs[2].l, 0x014B0001u);  // extended arrow
  auto ups = Only(seen, WM_KEYUP);
  ASSERT_FALSE(ups.empty());
  // The release carries both bit 30 (was down) and bit 31 (going up), hence 0xC0 in the top byte
  // over the same scan code and repeat count.
  EXPECT_EQ((DWORD)ups[0].l, 0xC01E0001u);
  auto sysdowns = Only(seen, WM_SYSKEYDOWN);
  // F10 alone, then Alt and X with the context bit.
  ASSERT_EQ(sysdowns.size(), 3u);
  EXPECT_EQ(sysdowns[0].w, (WPARAM)VK_F10);
  EXPECT_EQ(sysdowns[1].w, (WPARAM)VK_MENU);
  EXPECT_EQ(sysdowns[2].w, (WPARAM)'X');
  // Bit 29 is the context bit, set on X because Alt is held; the other system key downs are not
  // checked for it.
  EXPECT_TRUE(sysdowns[2].l & (1L << 29));
  // F10 and Alt+X reach the window as the key menu command.
  auto cmds = Only(seen, WM_SYSCOMMAND);
  ASSERT_EQ(cmds.size(), 2u);
  // The low four bits of an SC_ value are masked off before comparing, as the command id only
  // lives in the upper bits.
  EXPECT_EQ(cmds[0].w & 0xFFF0, (WPARAM)SC_KEYMENU);
  EXPECT_EQ(cmds[0].l, 0);
  // F10 alone gives lParam 0, while Alt+X gives the lowercase character 'x' as the menu key.
  EXPECT_EQ(cmds[1].l, (LPARAM)'x');
}

TEST_F(UserTest, SetKeyboardStateShowsInsideASentKey) {
  HWND h = Top();
  PumpUntilIdle();
  SHORT shiftInside = 0, ctrlInside = 0, altInside = 0;
  // The key state is read inside the handler because SendMessageA runs it synchronously, while the
  // state set just before the send is still in force.
  g_handler = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT *) {
    if (m == WM_KEYDOWN && w == VK_F5) {
      shiftInside = GetKeyState(VK_SHIFT);
      ctrlInside = GetKeyState(VK_CONTROL);
      altInside = GetKeyState(VK_MENU);
    }
    return false;
  };
  BYTE keys[256] = {};
  keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  SendMessageA(h, WM_KEYDOWN, VK_F5, 0);
  // The state is cleared right after the send, so the later check on VK_SHIFT proves the earlier
  // reading came from the call-time state and not from a lasting change.
  std::memset(keys, 0, sizeof keys);
  SetKeyboardState(keys);
  EXPECT_LT(shiftInside, 0);
  EXPECT_GE(ctrlInside, 0);
  EXPECT_GE(altInside, 0);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  BYTE back[256];
  // 0x81 sets both the down bit (0x80) and the toggle bit (0x01); GetKeyState must then return a
  // negative value with its low bit set, and GetKeyboardState must hand back the byte unchanged.
  keys[VK_CONTROL] = 0x81;
  SetKeyboardState(keys);
  GetKeyboardState(back);
  EXPECT_EQ(back[VK_CONTROL], 0x81);
  EXPECT_LT(GetKeyState(VK_CONTROL), 0);
  EXPECT_EQ(GetKeyState(VK_CONTROL) & 1, 1);
}

TEST_F(UserTest, AsyncKeyStateIsThePhysicalKey) {
  Top();
  PumpUntilIdle();
  tavo::test::KeyDown(VK_F6);
  // Right after the injected key, the async state already shows it down, but the thread's own key
  // state lags until its queue is pumped.
  EXPECT_LT(GetAsyncKeyState(VK_F6), 0);
  EXPECT_GE(GetKeyState(VK_F6), 0);  // the thread has not taken the key yet
  PumpUntilIdle();
  EXPECT_LT(GetKeyState(VK_F6), 0);
  BYTE none[256] = {};
  // Clearing the thread's keyboard state must not touch the async state, which follows only the
  // physical key.
  SetKeyboardState(none);
  EXPECT_LT(GetAsyncKeyState(VK_F6), 0);
  tavo::test::KeyUp(VK_F6);
  EXPECT_EQ(GetAsyncKeyState(VK_F6), 0);
}

TEST_F(UserTest, KeyNamesAreDanishAndBounded) {
  struct Case {
    LONG lParam;
    const char *name;
  };
  // Each lParam puts a scan code in bits 16 to 23, and bit 24 marks an extended key; the expected
  // name strings are compared byte for byte.
  const Case cases[] = {
      {0x1E << 16, "A"},
      {0x27 << 16, "\xC6"},
      {0x39 << 16, "MELLEMRUM"},
      {0x2A << 16, "SKIFT"},
      {(0x48 << 16) | (1 << 24), "PIL OP"},
      {(0x1C << 16) | (1 << 24), "NUM ENTER"},
      {0x3F << 16, "F5"},
      {0x36 << 16, "H\xD8JRE SKIFT"},
  };
  for (const Case &c : cases) {
    char buf[51];
    // The return value is the name's length without the terminator, so it must equal strlen of the
    // expected name.
    EXPECT_EQ(GetKeyNameTextA(c.lParam, buf, sizeof buf), (int)std::strlen(c.name));
    EXPECT_STREQ(buf, c.name);
  }
  // A three-byte buffer holds two characters and the terminator, so the name is cut to its first
  // two characters and 2 is returned; lParam 0 names no key and gives 0.
  char small[3];
  EXPECT_EQ(GetKeyNameTextA(0x39 << 16, small, sizeof small), 2);
  EXPECT_STREQ(small, "ME");
  EXPECT_EQ(GetKeyNameTextA(0, small, sizeof small), 0);
}

TEST_F(UserTest, TypedTextArrivesAsCharacters) {
  Top();
  PumpUntilIdle();
  std::string typed;
  g_handler = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT *) {
    // Each WM_CHAR's wParam is cut to one byte and appended, so the rebuilt string can be compared
    // byte for byte with the typed text, high-byte characters included.
    if (m == WM_CHAR) typed += (char)w;
    return false;
  };
  const char *text = "Gr\xF8n \xC5r 5\x80 #7 \xE9";
  tavo::test::TypeText(text);
  PumpUntilIdle();
  EXPECT_EQ(typed, text);
}

TEST_F(UserTest, DoubleClicksOnlyForClassesThatAskForThem) {
  struct Case {
    const char *cls;
    std::vector<UINT> expected;
  };
  // Both classes get the same double click; with "TestWnd" the second press must come as
  // WM_LBUTTONDBLCLK, with "PlainWnd" as a plain second WM_LBUTTONDOWN.
  const Case cases[] = {
      {"TestWnd", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
      {"PlainWnd", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
  };
  // Each class gets its own window, destroyed at the end of the iteration, so a later case never
  // sees the earlier window's messages.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.cls);
    HWND h = Top(WS_POPUP | WS_VISIBLE, 50, 50, 200, 100, 0, c.cls);
    PumpUntilIdle();
    std::vector<Seen> seen;
    g_handler = Recorder(seen, h);
    tavo::test::DoubleClick(100, 80);
    PumpUntilIdle();
    std::vector<UINT> got;
    // Mouse moves are dropped because DoubleClick may produce any number of them; only the button
    // sequence is compared.
    for (auto &s : seen)
      if (s.msg != WM_MOUSEMOVE) got.push_back(s.msg);
    EXPECT_EQ(got, c.expected);
    DestroyWindow(h);
  }
}

TEST_F(UserTest, ClicksActivateAndGiveClientCoordinates) {
  HWND a = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
  HWND b = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 0, 300, 200);
  PumpUntilIdle();
  // The window created last is active, so the click on `a` has to activate it.
  EXPECT_EQ(GetActiveWindow(), b);
  std::vector<Seen> seen;
  std::vector<UINT> activation;
  auto rec = Recorder(seen, a);
  g_handler = [&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT *r) {
    if (h == a && (m == WM_MOUSEACTIVATE || m == WM_ACTIVATE)) activation.push_back(m);
    // The WM_ACTIVATE must say the activation came from a click, not from code or the keyboard.
    if (h == a && m == WM_ACTIVATE) {
      EXPECT_EQ(LOWORD(w), WA_CLICKACTIVE);
    }
    return rec(h, m, w, l, r);
  };
  POINT p = tavo::test::ScreenPoint(a, 10, 20);
  tavo::test::Click(p.x, p.y);
  PumpUntilIdle();
  // WM_MOUSEACTIVATE has to come before WM_ACTIVATE, and each exactly once.
  EXPECT_EQ(activation, (std::vector<UINT>{WM_MOUSEACTIVATE, WM_ACTIVATE}));
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetFocus(), a);
  auto downs = Only(seen, WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  // ScreenPoint turned client (10, 20) into screen coordinates; the message must carry them back
  // as client coordinates, with MK_LBUTTON as the only key state.
  EXPECT_EQ(downs[0].l, MAKELPARAM(10, 20));
  EXPECT_EQ(downs[0].w, (WPARAM)MK_LBUTTON);
  // The caption is not the client area.
  seen.clear();
  RECT wr;
  GetWindowRect(a, &wr);
  // 40 right and 10 down from the window's top-left corner lies in the caption, so the press
  // arrives as a non-client message with hit test HTCAPTION.
  tavo::test::Click(wr.left + 40, wr.top + 10);
  PumpUntilIdle();
  auto nc = Only(seen, WM_NCLBUTTONDOWN);
  ASSERT_EQ(nc.size(), 1u);
  EXPECT_EQ(nc[0].w, (WPARAM)HTCAPTION);
}

// A window disabled under a modal box takes no click, and neither do its
// children: a click on a tab of a settings sheet behind its error box must
// not reach the tab. Enabled again, the child takes the click.
TEST_F(UserTest, ChildrenOfADisabledWindowTakeNoClicks) {
  HWND a = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
  HWND c = Child(a, 1, 10, 10, 100, 50);
  HWND b = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 0, 300, 200);
  PumpUntilIdle();
  EXPECT_EQ(GetActiveWindow(), b);
  std::vector<Seen> seen;
  auto rec = Recorder(seen, c);
  // Records every press, mouse activation or activation that reaches the disabled parent itself;
  // the list must stay empty.
  std::vector<UINT> ikkeA;
  g_handler = [&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT *r) {
    if (h == a && (m == WM_LBUTTONDOWN || m == WM_MOUSEACTIVATE || m == WM_ACTIVATE)) ikkeA.push_back(m);
    return rec(h, m, w, l, r);
  };
  // Only the parent is disabled; the child keeps its own enabled style, so the test checks that
  // the parent's state alone blocks the child.
  EnableWindow(a, FALSE);
  POINT p = tavo::test::ScreenPoint(c, 5, 5);
  tavo::test::Click(p.x, p.y);
  PumpUntilIdle();
  EXPECT_TRUE(Only(seen, WM_LBUTTONDOWN).empty()) << "a child of a disabled window took the click";
  EXPECT_EQ(Names(ikkeA), Names({}));
  // The click must not activate anything either: `b` stays active.
  EXPECT_EQ(GetActiveWindow(), b);
  EnableWindow(a, TRUE);
  tavo::test::Click(p.x, p.y);
  PumpUntilIdle();
  // Enabled again, the same point gives exactly one press, counted across both clicks, so the
  // first click really gave none.
  EXPECT_EQ(Only(seen, WM_LBUTTONDOWN).size(), 1u);
}

TEST_F(UserTest, WheelGoesToTheFocusWindowWithExactKeyState) {
  HWND h = Top();
  PumpUntilIdle();
  std::vector<Seen> seen;
  g_handler = Recorder(seen, h);
  // The keys are released before the queue is pumped, yet the wheel messages must carry the state
  // held when each wheel event was injected, not the state at dispatch time.
  tavo::test::KeyDown(VK_CONTROL);
  tavo::test::Wheel(-120, 5, 5);  // outside the window: still to the focus window
  tavo::test::KeyDown(VK_SHIFT);
  tavo::test::Wheel(120, 5, 5);
  tavo::test::KeyUp(VK_SHIFT);
  tavo::test::KeyUp(VK_CONTROL);
  PumpUntilIdle();
  auto wheels = Only(seen, WM_MOUSEWHEEL);
  ASSERT_EQ(wheels.size(), 2u);
  EXPECT_EQ(LOWORD(wheels[0].w), MK_CONTROL);
  // The wheel delta sits in the high word of wParam; -120 is one notch toward the user.
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[0].w), -120);
  EXPECT_EQ(LOWORD(wheels[1].w), MK_CONTROL | MK_SHIFT);
}

TEST_F(UserTest, HoverAtOnceAndOneLeaveUntilReArmed) {
  HWND h = Top(WS_POPUP | WS_VISIBLE, 100, 100, 200, 100);
  PumpUntilIdle();
  std::vector<Seen> seen;
  g_handler = Recorder(seen, h);
  tavo::test::MouseMove(150, 150);
  PumpUntilIdle();
  // Hover time 0 with the pointer already resting inside asks for the hover at once.
  TRACKMOUSEEVENT tme{sizeof tme, TME_HOVER | TME_LEAVE, h, 0};
  ASSERT_TRUE(TrackMouseEvent(&tme));
  PumpUntilIdle();
  auto hovers = Only(seen, WM_MOUSEHOVER);
  ASSERT_EQ(hovers.size(), 1u);
  // The pointer at screen (150, 150) over a window at (100, 100) is client (50, 50).
  EXPECT_EQ(hovers[0].l, MAKELPARAM(50, 50));
  tavo::test::MouseMove(160, 150);
  PumpUntilIdle();
  // A move that stays inside the window must not end tracking.
  EXPECT_TRUE(Only(seen, WM_MOUSELEAVE).empty());
  tavo::test::MouseMove(500, 500);
  PumpUntilIdle();
  EXPECT_EQ(Only(seen, WM_MOUSELEAVE).size(), 1u);
  // Not re-armed: in and out again gives no second leave.
  tavo::test::MouseMove(150, 150);
  tavo::test::MouseMove(500, 500);
  PumpUntilIdle();
  EXPECT_EQ(Only(seen, WM_MOUSELEAVE).size(), 1u);
  // Re-armed while inside, then cancelled: no leave either.
  tavo::test::MouseMove(150, 150);
  PumpUntilIdle();
  tme = TRACKMOUSEEVENT{sizeof tme, TME_LEAVE, h, 0};
  TrackMouseEvent(&tme);
  // TME_CANCEL with TME_LEAVE removes the request just made, so the move outside afterward adds
  // nothing to the count of one.
  tme.dwFlags = TME_LEAVE | TME_CANCEL;
  TrackMouseEvent(&tme);
  tavo::test::MouseMove(500, 500);
  PumpUntilIdle();
  EXPECT_EQ(Only(seen, WM_MOUSELEAVE).size(), 1u);
  // Asking while the pointer is already outside gives the leave at once.
  tme.dwFlags = TME_LEAVE;
  TrackMouseEvent(&tme);
  PumpUntilIdle();
  EXPECT_EQ(Only(seen, WM_MOUSELEAVE).size(), 2u);
}

TEST_F(UserTest, CaptureTakesTheMouseAndSaysWhenLost) {
  HWND a = Top(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND b = Top(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
  PumpUntilIdle();
  std::vector<Seen> seen;
  std::vector<LPARAM> lost;
  auto rec = Recorder(seen, a);
  g_handler = [&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT *r) {
    if (h == a && m == WM_CAPTURECHANGED) lost.push_back(l);
    return rec(h, m, w, l, r);
  };
  SetCapture(a);
  EXPECT_EQ(GetCapture(), a);
  // Screen x 250 lies over `b`, but with the capture held the press goes to `a`; `a` sits at the
  // screen origin, so the client x equals the screen x, 250.
  tavo::test::Click(250, 50);  // over b, but a has the capture
  PumpUntilIdle();
  auto downs = Only(seen, WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(GET_X_LPARAM(downs[0].l), 250);
  // WM_CANCELMODE makes default processing release the capture, which `a` then hears about as
  // WM_CAPTURECHANGED with lParam 0, since no window takes the capture over.
  SendMessageA(a, WM_CANCELMODE, 0, 0);
  EXPECT_EQ(GetCapture(), 0u);
  PumpUntilIdle();
  EXPECT_EQ(lost, (std::vector<LPARAM>{0}));
  (void)b;
}

TEST_F(UserTest, FocusMovesWithKillBeforeSetAndSkipsDisabledWindows) {
  HWND p = Top();
  HWND c1 = Child(p, 1, 0, 0, 50, 50);
  HWND c2 = Child(p, 2, 60, 0, 50, 50);
  HWND off = Child(p, 3, 120, 0, 50, 50, WS_CHILD | WS_VISIBLE | WS_DISABLED);
  PumpUntilIdle();
  std::vector<std::pair<HWND, UINT>> seen;
  g_handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT *) {
    if (m == WM_SETFOCUS || m == WM_KILLFOCUS) seen.push_back({h, m});
    return false;
  };
  SetFocus(c1);
  EXPECT_EQ(SetFocus(c2), c1);
  EXPECT_EQ(GetFocus(), c2);
  // The parent held the focus before, so the first change takes it from `p`; every change sends
  // WM_KILLFOCUS to the old window before WM_SETFOCUS to the new one.
  std::vector<std::pair<HWND, UINT>> want = {
      {p, WM_KILLFOCUS}, {c1, WM_SETFOCUS}, {c1, WM_KILLFOCUS}, {c2, WM_SETFOCUS}};
  EXPECT_EQ(seen, want);
  // SetFocus on a disabled window fails, returns 0 and leaves the focus where it was.
  EXPECT_EQ(SetFocus(off), 0u);
  EXPECT_EQ(GetFocus(), c2);
  EnableWindow(c2, FALSE);  // disabling the focus window takes the focus away
  EXPECT_EQ(GetFocus(), 0u);
  EXPECT_FALSE(IsWindowEnabled(c2));
  DestroyWindow(c1);
}

// A worker thread's window (a wait dialog, say) takes the foreground while it
// is up; when it goes, hidden or destroyed, the foreground comes back to the
// main thread's window, and typed keys reach its focus again. A worker that
// had lost the foreground meanwhile gives nothing away.
TEST_F(UserTest, TheForegroundComesBackFromAWorkerThreadsWindowWhenItGoes) {
  enum Gaar { Skjules, Lukkes, LukkesBagved };
  for (Gaar gaar : {Skjules, Lukkes, LukkesBagved}) {
    SCOPED_TRACE(gaar);
    // A fresh main window, a second top-level window and a focused field are made on each pass,
    // and all are destroyed at the end of the pass, so the three cases do not share state.
    HWND main = Top(), other = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 100);
    HWND field = Child(main, 1, 10, 10, 50, 20);
    SetActiveWindow(main);
    SetFocus(field);
    PumpUntilIdle();
    // `vent` hands the worker's window to the main thread; `gaa` tells the worker to hide or
    // destroy it, `gaaet` says it has done so, and `gaa` turning false again lets the worker
    // finish.
    std::atomic<HWND> vent{0};
    std::atomic<bool> gaa{false}, gaaet{false};
    std::thread worker([&] {
      vent = CreateWindowExA(0, "PlainWnd", "Vent", WS_POPUP | WS_CAPTION | WS_VISIBLE, 200, 200, 150, 60, 0, 0, 0,
                             nullptr);
      // The worker pumps its own queue while it waits, because its window's messages can only be
      // handled on the thread that created it.
      for (; !gaa; Sleep(5)) PumpUntilIdle();
      if (gaar == Skjules) ShowWindow(vent, SW_HIDE);
      else DestroyWindow(vent);
      gaaet = true;
      for (; gaa; Sleep(5)) PumpUntilIdle();
      // In the hidden case the window still exists, so the worker destroys it before the thread
      // ends.
      if (IsWindow(vent)) DestroyWindow(vent);
    });
    // The main thread keeps pumping while it waits, so messages sent to it during the worker's
    // window creation and activation are answered.
    for (; !vent; Sleep(5)) PumpUntilIdle();
    EXPECT_EQ(GetForegroundWindow(), (HWND)vent);
    // In the LukkesBagved case the foreground moves to `other` before the worker's window goes, so
    // its destruction must not give the foreground back to `main`.
    if (gaar == LukkesBagved) SetForegroundWindow(other);
    gaa = true;
    // The extra PumpUntilIdle after the handshake lets the activation messages from the hide or
    // destroy reach the main thread before the foreground is checked.
    for (; !gaaet; Sleep(5)) PumpUntilIdle();
    PumpUntilIdle();
    if (gaar == LukkesBagved) {
      EXPECT_EQ(GetForegroundWindow(), other);
    } else {
      EXPECT_EQ(GetForegroundWindow(), main);
      std::vector<WPARAM> keys;
      g_handler = [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT *) {
        if (h == field && m == WM_KEYDOWN) keys.push_back(w);
        return false;
      };
      tavo::test::PressKey('A');
      PumpUntilIdle();
      EXPECT_EQ(keys, std::vector<WPARAM>{'A'});
    }
    gaa = false;
    // `gaa` turned false lets the worker leave its second loop, so join returns; without it the
    // join would wait forever.
    worker.join();
    g_handler = nullptr;
    DestroyWindow(main);
    DestroyWindow(other);
  }
}

TEST_F(UserTest, SizingAChildFollowsTheHandlersRectangleWithinMinMax) {
  HWND parent = Top(WS_POPUP | WS_VISIBLE, 100, 100, 600, 400);
  HWND child = Child(parent, 5, 50, 50, 200, 150);
  PumpUntilIdle();
  std::vector<WPARAM> edges;
  std::vector<RECT> sizing;
  std::vector<UINT> bracket;
  g_handler = [&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT *r) {
    if (h != child) return false;
    switch (m) {
      case WM_LBUTTONDOWN:
        // Starting the size loop from the button press makes the loop's mouse tracking begin at
        // the pressed point, the bottom-right corner of the child.
        SendMessageA(h, WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT, 0);
        *r = 0;
        return true;
      case WM_GETMINMAXINFO: {
        auto *mmi = (MINMAXINFO *)l;
        // The size limits hold the tracked size to 100 by 80 at least and 300 by 250 at most.
        mmi->ptMinTrackSize = POINT{100, 80};
        mmi->ptMaxTrackSize = POINT{300, 250};
        *r = 0;
        return true;
      }
      case WM_SIZING: {
        auto *rc = (RECT *)l;
        edges.push_back(w);
        sizing.push_back(*rc);
        // The handler rounds the width down to a multiple of 10 and returns TRUE; the loop must
        // use the changed rectangle from then on.
        rc->right = rc->left + (rc->right - rc->left) / 10 * 10;  // snapping
        *r = TRUE;
        return true;
      }
      case WM_ENTERSIZEMOVE:
      case WM_EXITSIZEMOVE:
        bracket.push_back(m);
        return false;
    }
    return false;
  };
  // The child's client (190, 140) is screen (340, 290), 10 pixels inside its bottom-right corner
  // at (350, 300).
  POINT p = tavo::test::ScreenPoint(child, 190, 140);
  tavo::test::MouseMove(p.x, p.y);
  tavo::test::MouseDown(0, p.x, p.y);
  tavo::test::MouseMove(p.x + 37, p.y + 23);
  tavo::test::MouseMove(p.x + 500, p.y + 500);
  tavo::test::MouseUp(0, p.x + 500, p.y + 500);
  PumpUntilIdle();
  // The second move goes 500 pixels further, well past the largest tracking size, and the button
  // up ends the loop without another WM_SIZING.
  ASSERT_EQ(sizing.size(), 2u);
  EXPECT_EQ(edges, (std::vector<WPARAM>{WMSZ_BOTTOMRIGHT, WMSZ_BOTTOMRIGHT}));
  // Screen coordinates, a child's too: the parent's client area starts at (100, 100).
  EXPECT_EQ(sizing[0].left, 150);
  EXPECT_EQ(sizing[0].top, 150);
  // The corner moved by (37, 23): right 350 + 37 = 387, bottom 300 + 23 = 323, before the
  // handler's rounding turns the width 237 into 230.
  EXPECT_EQ(sizing[0].right, 387);
  EXPECT_EQ(sizing[0].bottom, 323);
  // 350 + 537 would pass the limit, so the right edge is held at 150 + 300 = 450 and the bottom at
  // 150 + 250 = 400.
  EXPECT_EQ(sizing[1].right, 450);  // held to the largest tracking size
  EXPECT_EQ(sizing[1].bottom, 400);
  EXPECT_EQ(bracket, (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
  RECT cr;
  GetClientRect(child, &cr);
  // The final client size is the largest tracking size, 300 by 250, as the child has no border.
  EXPECT_EQ(cr.right, 300);
  EXPECT_EQ(cr.bottom, 250);
  RECT wr;
  GetWindowRect(child, &wr);
  EXPECT_EQ(wr.left, 150);  // placed back in the parent's client coordinates
  EXPECT_EQ(wr.top, 150);
  EXPECT_EQ(GetCapture(), 0u);

  // Esc puts the window back; ClipCursor holds the pointer meanwhile.
  sizing.clear();
  // The child is now 300 by 250, so client (290, 240) is screen (440, 390), again 10 pixels inside
  // the bottom-right corner.
  p = tavo::test::ScreenPoint(child, 290, 240);
  RECT clip{0, 0, p.x + 60, 1024};
  ClipCursor(&clip);
  tavo::test::MouseMove(p.x, p.y);
  tavo::test::MouseDown(0, p.x, p.y);
  // Moving 200 left and 300 up would make the child 100 wide and -50 high; the height is raised to
  // the smallest tracking size, 80.
  tavo::test::MouseMove(p.x - 200, p.y - 300);
  tavo::test::KeyDown(VK_ESCAPE);
  PumpUntilIdle();
  ASSERT_EQ(sizing.size(), 1u);
  EXPECT_EQ(sizing[0].right - sizing[0].left, 100);  // held to the smallest tracking size
  EXPECT_EQ(sizing[0].bottom - sizing[0].top, 80);
  GetClientRect(child, &cr);
  // Esc ends the loop and restores the child's size from before the drag, 300 wide.
  EXPECT_EQ(cr.right, 300);
  tavo::test::KeyUp(VK_ESCAPE);
  tavo::test::MouseUp(0, p.x, p.y);
  tavo::test::MouseMove(5000, 5000);
  POINT cur;
  GetCursorPos(&cur);
  // The clip rectangle's right edge is exclusive, so the pointer sent to (5000, 5000) stops at x =
  // clip.right - 1.
  EXPECT_EQ(cur.x, clip.right - 1);
  ClipCursor(nullptr);
  PumpUntilIdle();
}

TEST_F(UserTest, CaptionDragMovesTheWindow) {
  HWND h = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  PumpUntilIdle();
  std::vector<UINT> seen;
  g_handler = [&](HWND w, UINT m, WPARAM, LPARAM l, LRESULT *) {
    if (m == WM_MOVING || m == WM_ENTERSIZEMOVE || m == WM_EXITSIZEMOVE) seen.push_back(m);
    return false;
  };
  // The drag starts 100 across and 10 down inside the window, in the caption, and moves by (60,
  // 40) in two steps, one WM_MOVING per step.
  tavo::test::Drag(200, 110, 260, 150, 2);
  PumpUntilIdle();
  RECT wr;
  GetWindowRect(h, &wr);
  // The window's top-left moves by the same (60, 40): from (100, 100) to (160, 140).
  EXPECT_EQ(wr.left, 160);
  EXPECT_EQ(wr.top, 140);
  EXPECT_EQ(Names(seen), (std::vector<std::string>{"WM_ENTERSIZEMOVE", "WM_MOVING", "WM_MOVING", "WM_EXITSIZEMOVE"}));
}

TEST_F(UserTest, HoverAfterTheHoverTimeWhenThePointerRests) {
  HWND h = Top(WS_POPUP | WS_VISIBLE, 100, 100, 200, 100);
  tavo::test::MouseMove(150, 150);
  PumpUntilIdle();
  std::vector<Seen> seen;
  g_handler = Recorder(seen, h);
  TRACKMOUSEEVENT tme{sizeof tme, TME_HOVER, h, 20};
  ASSERT_TRUE(TrackMouseEvent(&tme));
  PumpUntilIdle();
  EXPECT_TRUE(Only(seen, WM_MOUSEHOVER).empty());  // not yet
  const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Only(seen, WM_MOUSEHOVER).empty() && std::chrono::steady_clock::now() < frist) {
    MSG m;
    while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  ASSERT_EQ(Only(seen, WM_MOUSEHOVER).size(), 1u) << "no WM_MOUSEHOVER within 10 s of the request";
  TRACKMOUSEEVENT q{sizeof q, TME_QUERY, 0, 0};
  TrackMouseEvent(&q);
  EXPECT_EQ(q.dwFlags & TME_HOVER, 0u);  // one hover per request
}

// A child of a window away from the screen origin: the rectangle of WM_MOVING
// is on the screen, and the handler's change lands where it says.
TEST_F(UserTest, MovingAChildGivesScreenRectanglesAndKeepsTheHandlersChange) {
  HWND parent = Top(WS_POPUP | WS_VISIBLE, 200, 150, 500, 400);
  HWND child = Child(parent, 6, 10, 20, 100, 80);
  PumpUntilIdle();
  std::vector<RECT> moving;
  g_handler = [&](HWND h, UINT m, WPARAM, LPARAM l, LRESULT *r) {
    if (h != child) return false;
    if (m == WM_LBUTTONDOWN) {
      // SC_MOVE with HTCAPTION starts the move loop as if the child's caption had been pressed,
      // even though the child has no caption.
      SendMessageA(h, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, 0);
      *r = 0;
      return true;
    }
    if (m == WM_MOVING) {
      auto *rc = (RECT *)l;
      moving.push_back(*rc);
      // Snaps the left edge to screen x 250.
      int b = rc->right - rc->left;
      rc->left = 250;
      rc->right = 250 + b;
      *r = TRUE;
      return true;
    }
    return false;
  };
  // The parent is a borderless popup at (200, 150), so the child at (10, 20) is at screen (210,
  // 170) and client (5, 5) is screen (215, 175).
  POINT p = tavo::test::ScreenPoint(child, 5, 5);
  tavo::test::Drag(p.x, p.y, p.x + 30, p.y + 40, 1);
  PumpUntilIdle();
  ASSERT_EQ(moving.size(), 1u);
  // The single drag step of (30, 40) gives the screen rectangle (240, 210, 340, 290) for the 100
  // by 80 child.
  EXPECT_EQ(moving[0].left, 240);
  EXPECT_EQ(moving[0].top, 210);
  EXPECT_EQ(moving[0].right, 340);
  EXPECT_EQ(moving[0].bottom, 290);
  RECT wr;
  GetWindowRect(child, &wr);
  // The handler's change is kept: left 250 while top stays 210, which in the parent's client
  // coordinates is (50, 60).
  EXPECT_EQ(wr.left, 250);
  EXPECT_EQ(wr.top, 210);
  POINT tl{wr.left, wr.top};
  ScreenToClient(parent, &tl);
  EXPECT_EQ(tl.x, 50);
  EXPECT_EQ(tl.y, 60);
}

TEST_F(UserTest, MoveLoopWithoutAHeldButtonEndsAtTheFirstMove) {
  HWND h = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  PumpUntilIdle();
  int exits = 0;
  g_handler = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT *) {
    if (m == WM_EXITSIZEMOVE) ++exits;
    return false;
  };
  tavo::test::MouseMove(400, 400);
  // No button is held when the move loop starts, so it ends at its first mouse event; this
  // SendMessageA returns only after that, so the exit count is already final.
  SendMessageA(h, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, 0);
  EXPECT_EQ(exits, 1);
  RECT wr;
  GetWindowRect(h, &wr);
  // Ending this way must neither move the window nor leave the capture set.
  EXPECT_EQ(wr.left, 100);
  EXPECT_EQ(GetCapture(), 0u);
}

TEST_F(UserTest, TheWindowMenuKeyOpensAChildsOwnSystemMenuAndOtherKeysGoUp) {
  HWND top = Top();
  HWND medMenu = Child(top, 1, 10, 10, 150, 100, WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU);
  HWND udenMenu = Child(top, 2, 200, 10, 150, 100);
  PumpUntilIdle();
  struct Case {
    HWND til;
    LPARAM tast;
    HWND aabner;  // the window whose system menu opens; 0: none
    HWND op;      // the window the key goes up to; 0: none
  };
  // Space on the child with a system menu opens that child's own menu; space on the child without
  // one goes up to `top`, which opens its menu; 'x' on the child with a menu opens nothing and
  // goes up to `top`.
  const Case cases[] = {
      {medMenu, ' ', medMenu, 0},
      {udenMenu, ' ', top, top},
      {medMenu, 'x', 0, top},
  };
  for (const Case &c : cases) {
    std::vector<std::pair<HWND, UINT>> seen;
    g_handler = [&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT *) {
      // The high word of lParam in WM_INITMENUPOPUP is nonzero for a system menu, so only system
      // menus opening are recorded.
      if (m == WM_INITMENUPOPUP && HIWORD(l) == 1) seen.push_back({h, m});
      if (m == WM_SYSCOMMAND && (w & 0xFFF0) == SC_KEYMENU && h == top) seen.push_back({h, m});
      return false;
    };
    // The Esc is posted before the send, so it waits in the queue and closes a menu as soon as the
    // menu starts reading messages; if no menu opens, the pump dispatches it.
    PostMessageA(c.til, WM_KEYDOWN, VK_ESCAPE, 0);  // ends a menu that opens
    SendMessageA(c.til, WM_SYSCOMMAND, SC_KEYMENU, c.tast);
    PumpUntilIdle();
    g_handler = nullptr;
    std::vector<std::pair<HWND, UINT>> ventet;
    // When the key goes up it reaches `top` as a WM_SYSCOMMAND before any menu opens, so the
    // expected pair order is command first, then menu.
    if (c.op) ventet.push_back({c.op, WM_SYSCOMMAND});
    if (c.aabner) ventet.push_back({c.aabner, WM_INITMENUPOPUP});
    EXPECT_EQ(seen, ventet) << c.til << " " << c.tast;
  }
}
