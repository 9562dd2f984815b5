// Buttons and edits, driven by mouse and keyboard as a user would.

#include <cstring>

#include "controls_support.h"

using namespace ctltest;
using tavo::test::Click;
using tavo::test::PressKey;
using tavo::test::TypeText;

// Each case makes a fresh box and clicks it three times. The auto box toggles, the auto
// three-state box steps checked, indeterminate, unchecked, and the plain BS_CHECKBOX never changes
// its own state.
TEST_F(ControlsTest, CheckBoxesCycleTheirStatesOnClicks) {
  struct Case {
    DWORD style;
    std::vector<LRESULT> after;  // BM_GETCHECK after each of three clicks
  };
  const Case cases[] = {
      {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
      {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
      {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},  // the parent checks it itself
  };
  // Pre-incremented in the loop, the ids are 101, 102 and 103. Commands(id) is read after the
  // clicks with that same value, so each case's notifications are counted apart.
  int id = 100;
  for (const Case &c : cases) {
    HWND b = Make("BUTTON", c.style, ++id, 10, 10, 120, 20, "Vælg");
    for (size_t i = 0; i < c.after.size(); ++i) {
      // A point 5 pixels in from the left and halfway down the 20-pixel-high box.
      POINT p = At(b, 5, 10);
      Click(p.x, p.y);
      Pump();
      EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), c.after[i]) << "style " << c.style << " click " << i;
    }
    // Every style sends BN_CLICKED on every click, even BS_CHECKBOX, which reports the click
    // without checking itself.
    EXPECT_EQ(Commands(id), (std::vector<int>{BN_CLICKED, BN_CLICKED, BN_CLICKED}));
    DestroyWindow(b);
  }
}

TEST_F(ControlsTest, ThreeStateBoxKeepsIndeterminateOnlyWhereItCan) {
  HWND three = Make("BUTTON", BS_3STATE, 1, 10, 10, 100, 20, "Tre");
  HWND two = Make("BUTTON", BS_CHECKBOX, 2, 10, 40, 100, 20, "To");
  // Both calls succeed, but only the three-state box can hold BST_INDETERMINATE; the two-state box
  // reads back as BST_CHECKED.
  EXPECT_TRUE(CheckDlgButton(parent, 1, BST_INDETERMINATE));
  EXPECT_TRUE(CheckDlgButton(parent, 2, BST_INDETERMINATE));
  EXPECT_EQ(IsDlgButtonChecked(parent, 1), (UINT)BST_INDETERMINATE);
  EXPECT_EQ(IsDlgButtonChecked(parent, 2), (UINT)BST_CHECKED);
  // No child has id 99, so CheckDlgButton fails and IsDlgButtonChecked gives 0.
  EXPECT_FALSE(CheckDlgButton(parent, 99, BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(parent, 99), 0u);
  (void)three;
  (void)two;
}

// WS_GROUP on a1 and b1 starts two groups: a1..a3 and b1..b2. Clicking a3 and then a2 must leave
// only a2 checked in the first group and leave b1 checked in the second.
TEST_F(ControlsTest, AutoRadioButtonsUncheckOnlyTheirOwnGroup) {
  HWND a1 = Make("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 11, 10, 10, 100, 20, "A1");
  HWND a2 = Make("BUTTON", BS_AUTORADIOBUTTON, 12, 10, 30, 100, 20, "A2");
  HWND a3 = Make("BUTTON", BS_AUTORADIOBUTTON, 13, 10, 50, 100, 20, "A3");
  HWND b1 = Make("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 21, 200, 10, 100, 20, "B1");
  HWND b2 = Make("BUTTON", BS_AUTORADIOBUTTON, 22, 200, 30, 100, 20, "B2");
  SendMessageA(b1, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(a1, BM_SETCHECK, BST_CHECKED, 0);
  for (HWND target : {a3, a2}) {
    POINT p = At(target, 5, 10);
    Click(p.x, p.y);
    Pump();
  }
  EXPECT_EQ(SendMessageA(a1, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageA(a2, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(a3, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageA(b1, BM_GETCHECK, 0, 0), BST_CHECKED);  // the other group is left alone
  EXPECT_EQ(SendMessageA(b2, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  // a2 was clicked once, so id 12 has exactly one BN_CLICKED; the a3 click is reported under id
  // 13.
  EXPECT_EQ(Commands(12), std::vector<int>{BN_CLICKED});

  // The range 21..22 covers both B buttons: 22 is checked and 21 is cleared.
  EXPECT_TRUE(CheckRadioButton(parent, 21, 22, 22));
  EXPECT_EQ(SendMessageA(b1, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageA(b2, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(ControlsTest, AClickOnAGroupBoxReachesTheControlBeneathIt) {
  // Made first, the group box lies above the buttons inside it.
  Make("BUTTON", BS_GROUPBOX, 30, 5, 5, 200, 80, "Ramme");
  HWND radio = Make("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 31, 15, 25, 120, 20, "Inde");
  POINT p = At(radio, 5, 10);
  Click(p.x, p.y);
  Pump();
  EXPECT_EQ(SendMessageA(radio, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(Commands(31), std::vector<int>{BN_CLICKED});
  // On the frame itself the click goes to the parent, and the box says nothing.
  p = At(parent, 100, 75);
  Click(p.x, p.y);
  Pump();
  EXPECT_TRUE(Commands(30).empty());
}

// The first Click gives one BN_CLICKED. The press, drag out and release give none, though the
// button holds the capture and shows pushed while down. Space and BM_CLICK each add one more.
TEST_F(ControlsTest, PushButtonClicksByMouseAndSpaceButNotWhenReleasedOutside) {
  HWND b = Make("BUTTON", BS_PUSHBUTTON, 7, 10, 10, 80, 24, "OK");
  // (200, 200) relative to the button is beyond its 80 by 24 size.
  POINT in = At(b, 40, 12), out = At(b, 200, 200);
  Click(in.x, in.y);
  Pump();
  tavo::test::MouseDown(0, in.x, in.y);
  Pump();
  EXPECT_EQ(GetCapture(), b);
  EXPECT_TRUE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  tavo::test::MouseMove(out.x, out.y);
  tavo::test::MouseUp(0, out.x, out.y);
  Pump();
  // Releasing outside still frees the capture.
  EXPECT_EQ(GetCapture(), 0u);
  SetFocus(b);
  PressKey(VK_SPACE);
  Pump();
  EXPECT_EQ(Commands(7), (std::vector<int>{BN_CLICKED, BN_CLICKED}));
  SendMessageA(b, BM_CLICK, 0, 0);
  EXPECT_EQ(Commands(7).size(), 3u);
}

TEST_F(ControlsTest, SetStyleMakesAButtonTheDefault) {
  HWND b = Make("BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 7, 10, 10, 80, 24, "OK");
  // WM_GETDLGCODE tells a plain push button from the default one by DLGC_UNDEFPUSHBUTTON or
  // DLGC_DEFPUSHBUTTON. BM_SETSTYLE with TRUE in lParam swaps it and asks for a redraw.
  EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  SendMessageA(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  // Masking with BS_TYPEMASK keeps only the button type, so this shows BS_PUSHBUTTON was replaced
  // by BS_DEFPUSHBUTTON while WS_CHILD and WS_TABSTOP stayed.
  EXPECT_EQ(GetWindowLongA(b, GWL_STYLE) & (WS_CHILD | WS_TABSTOP | BS_TYPEMASK),
            WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON);
}

TEST_F(ControlsTest, ButtonsAskTheParentForColours) {
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // The handler answers only WM_CTLCOLORSTATIC, giving blue text and the red brush; every other
  // message falls through.
  g_handler = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT *r) {
    if (m != WM_CTLCOLORSTATIC) return false;
    SetTextColor((HDC)w, RGB(0, 0, 255));
    *r = (LRESULT)red;
    return true;
  };
  HWND b = Make("BUTTON", BS_AUTOCHECKBOX, 5, 10, 10, 120, 20, "Farvet");
  Pump();
  // (118, 1) is the top-right corner of the 120 by 20 box, away from the text, so it shows the
  // background fill.
  EXPECT_EQ(tavo::test::WindowPixel(b, 118, 1), RGB(255, 0, 0));
  bool blue = false;
  for (auto &t : tavo::test::DrawnTexts())
    if (t.hwnd == b && t.text == "Farvet") blue = t.text_color == RGB(0, 0, 255);
  EXPECT_TRUE(blue);
  // The lambda captures red by reference, so it is cleared before the brush is deleted and before
  // the local goes out of scope.
  g_handler = nullptr;
  DestroyWindow(b);
  DeleteObject(red);
}

// A check box or radio button marked multiline wraps a text too long for
// one line onto the next, at a space, every word shown; without the mark
// the text stays on one line.
TEST_F(ControlsTest, MultilineBoxesWrapTheirText) {
  // Too long for one line of a 200-pixel-wide box.
  const char *tekst = "Ignorerer skemabegivenhed fra importen, hvis der ligger skema i forvejen.";
  for (DWORD stil : {static_cast<DWORD>(BS_AUTOCHECKBOX), static_cast<DWORD>(BS_AUTORADIOBUTTON)}) {
    SCOPED_TRACE(stil);
    tavo::test::ClearDrawnTexts();
    HWND flere = Make("BUTTON", stil | BS_MULTILINE, 6, 10, 10, 200, 40, tekst);
    HWND en = Make("BUTTON", stil, 7, 10, 60, 200, 40, tekst);
    Pump();
    std::vector<int> y;
    std::string samlet, enLinje;
    for (auto &t : tavo::test::DrawnTexts()) {
      if (t.hwnd == flere) {
        y.push_back(t.y);
        // The drawn lines are joined with single spaces, so equality with tekst proves the breaks
        // fell only at spaces and no word was lost.
        samlet += (samlet.empty() ? "" : " ") + t.text;
      }
      if (t.hwnd == en) enLinje = t.text;
    }
    ASSERT_GE(y.size(), 2u);
    // Each line is drawn strictly lower than the one before.
    for (size_t i = 1; i < y.size(); ++i) EXPECT_LT(y[i - 1], y[i]);
    EXPECT_EQ(samlet, tekst);
    // Without BS_MULTILINE the whole text is drawn as one string.
    EXPECT_EQ(enLinje, tekst);
    DestroyWindow(flere);
    DestroyWindow(en);
  }
}

// ---------------------------------------------------------------- edits

namespace {
std::string Text(HWND h) {
  // 512 bytes is more than any text these tests read back; a longer text would be cut by
  // GetWindowTextA.
  char buf[512] = {};
  GetWindowTextA(h, buf, sizeof buf);
  return buf;
}
}  // namespace

TEST_F(ControlsTest, PasswordEditKeepsTheTextAndShowsStars) {
  HWND e = Make("EDIT", ES_PASSWORD | ES_AUTOHSCROLL, 30, 10, 10, 150, 20);
  SetFocus(e);
  TypeText("hemmelig");
  Pump();
  EXPECT_EQ(Text(e), "hemmelig");
  EXPECT_EQ(SendMessageA(e, EM_GETPASSWORDCHAR, 0, 0), '*');
  std::string shown;
  for (auto &t : tavo::test::DrawnTexts()) {
    // Checks every drawn text, from any window, so the clear text appears nowhere on screen.
    EXPECT_EQ(t.text.find("hem"), std::string::npos) << t.text;
    if (t.hwnd == e) shown = t.text;
  }
  EXPECT_EQ(shown, "********");
  // Copying a password gives nothing away.
  SendMessageA(e, EM_SETSEL, 0, -1);
  PressKey('C', tavo::test::ModCtrl);
  Pump();
  // Ctrl+C on a password edit must put no CF_TEXT on the clipboard.
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  SendMessageA(e, EM_SETPASSWORDCHAR, 0, 0);
  // Setting the password character to 0 also clears the ES_PASSWORD style bit.
  EXPECT_EQ(GetWindowLongA(e, GWL_STYLE) & ES_PASSWORD, 0);
}

TEST_F(ControlsTest, EditLimitCutsTypedPastedAndReplacedText) {
  HWND e = Make("EDIT", ES_AUTOHSCROLL, 31, 10, 10, 150, 20);
  SendMessageA(e, EM_LIMITTEXT, 5, 0);
  EXPECT_EQ(SendMessageA(e, EM_GETLIMITTEXT, 0, 0), 5);
  SetFocus(e);
  // Eight typed characters against a limit of 5 keep "abcde" and raise EN_MAXTEXT.
  TypeText("abcdefgh");
  Pump();
  EXPECT_EQ(Text(e), "abcde");
  auto codes = Commands(31);
  EXPECT_NE(std::find(codes.begin(), codes.end(), EN_MAXTEXT), codes.end());
  std::string huge(100000, 'x');
  // The selection 1..3 covers "bc", leaving 3 characters. With a limit of 5, only 2 of the 100000
  // fit, so the result is "a" + "xx" + "de".
  SendMessageA(e, EM_SETSEL, 1, 3);
  SendMessageA(e, EM_REPLACESEL, TRUE, (LPARAM)huge.c_str());
  EXPECT_EQ(Text(e), "axxde");
  char small[4];
  // A 4-byte buffer takes 3 characters plus the terminator, and the call returns 3.
  EXPECT_EQ(GetWindowTextA(e, small, sizeof small), 3);
  EXPECT_STREQ(small, "axx");
}

TEST_F(ControlsTest, EditKeysSelectDeleteAndUseTheClipboard) {
  HWND e = Make("EDIT", ES_AUTOHSCROLL, 32, 10, 10, 200, 20);
  SetFocus(e);
  // Nine characters. Shift+Home then selects all of them, so Ctrl+X leaves the edit empty.
  TypeText("Skole æøå");
  PressKey(VK_HOME, tavo::test::ModShift);  // select all backwards
  PressKey('X', tavo::test::ModCtrl);
  Pump();
  EXPECT_EQ(Text(e), "");
  // Two pastes give "Skole æøåSkole æøå" (18 characters). Home and Delete drop the first S (17),
  // End and Backspace drop the last å (16), and two Shift+Left select 14..16, which is "æø".
  PressKey('V', tavo::test::ModCtrl);
  PressKey('V', tavo::test::ModCtrl);
  PressKey(VK_HOME);
  PressKey(VK_DELETE);
  PressKey(VK_END);
  PressKey(VK_BACK);
  PressKey(VK_LEFT, tavo::test::ModShift);
  PressKey(VK_LEFT, tavo::test::ModShift);
  Pump();
  EXPECT_EQ(Text(e), "kole æøåSkole æø");
  DWORD s = 0, en = 0;
  SendMessageA(e, EM_GETSEL, (WPARAM)&s, (LPARAM)&en);
  EXPECT_EQ(s, 14u);
  EXPECT_EQ(en, 16u);
  // Typing replaces the selected "æø" with Z.
  TypeText("Z");
  Pump();
  EXPECT_EQ(Text(e), "kole æøåSkole Z");
  auto codes = Commands(32);
  // SetFocus came first, so EN_SETFOCUS heads the list.
  EXPECT_EQ(codes.front(), EN_SETFOCUS);
  EXPECT_NE(std::find(codes.begin(), codes.end(), EN_CHANGE), codes.end());
  EXPECT_NE(std::find(codes.begin(), codes.end(), EN_UPDATE), codes.end());
}

TEST_F(ControlsTest, PasteIntoSingleLineStopsAtTheFirstReturn) {
  struct Case {
    DWORD style;
    const char *expect;
  };
  // A single-line edit keeps the paste only up to the first CR; a multiline edit keeps both lines.
  const Case cases[] = {{ES_AUTOHSCROLL, "linje 1"}, {ES_MULTILINE | ES_AUTOVSCROLL, "linje 1\r\nlinje 2"}};
  int id = 40;
  for (const Case &c : cases) {
    HWND e = Make("EDIT", c.style, ++id, 10, 10, 200, 60);
    const char text[] = "linje 1\r\nlinje 2";
    ASSERT_TRUE(OpenClipboard(parent));
    EmptyClipboard();
    // sizeof text counts the terminating zero, so the clipboard block holds a complete C string.
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof text);
    std::memcpy(GlobalLock(g), text, sizeof text);
    GlobalUnlock(g);
    SetClipboardData(CF_TEXT, g);
    CloseClipboard();
    SendMessageA(e, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(e), c.expect);
    EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), (c.style & ES_MULTILINE) ? 2 : 1);
    DestroyWindow(e);
  }
}

TEST_F(ControlsTest, MultiLineEditTakesReturnAndReportsLines) {
  HWND e = Make("EDIT", ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, 50, 10, 10, 200, 80);
  SetFocus(e);
  TypeText("et");
  PressKey(VK_RETURN);
  TypeText("to");
  PressKey(VK_UP);
  PressKey(VK_END);
  TypeText("!");
  Pump();
  EXPECT_EQ(Text(e), "et!\r\nto");
  EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, 1, 0), 5);
  EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, 7, 0), -1);
  EXPECT_EQ(SendMessageA(e, EM_LINELENGTH, 6, 0), 2);
}

TEST_F(ControlsTest, ReadOnlyAndNumberEditsRefuseWhatTheyMust) {
  HWND ro = Make("EDIT", ES_READONLY, 60, 10, 10, 100, 20, "fast");
  HWND num = Make("EDIT", ES_NUMBER | ES_UPPERCASE, 61, 10, 40, 100, 20);
  SetFocus(ro);
  TypeText("x");
  PressKey(VK_BACK);
  SetFocus(num);
  TypeText("1a2");
  Pump();
  EXPECT_EQ(Text(ro), "fast");
  // ES_NUMBER refuses the 'a'. Digits pass unchanged through ES_UPPERCASE.
  EXPECT_EQ(Text(num), "12");
  // Once read-only is cleared, typing at the end works again.
  SendMessageA(ro, EM_SETREADONLY, FALSE, 0);
  SetFocus(ro);
  PressKey(VK_END);
  TypeText("e");
  Pump();
  EXPECT_EQ(Text(ro), "faste");
}

TEST_F(ControlsTest, SubclassedEditSeesKeysFirst) {
  // The lambda converted to WNDPROC cannot capture, so it reaches the old procedure and the
  // counter through statics; swallowed is reset on each run.
  static WNDPROC original;
  static int swallowed;
  swallowed = 0;
  HWND e = Make("EDIT", ES_AUTOHSCROLL, 70, 10, 10, 100, 20);
  original = (WNDPROC)SetWindowLongPtrA(e, GWLP_WNDPROC, (LONG_PTR)(WNDPROC)[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    // A 'q' is consumed here and never reaches the edit; every other message is passed on to the
    // original procedure.
    if (m == WM_CHAR && w == 'q') {
      ++swallowed;
      return 0;
    }
    return CallWindowProcA(original, h, m, w, l);
  });
  ASSERT_NE(original, nullptr);
  SetFocus(e);
  TypeText("aqb");
  Pump();
  EXPECT_EQ(Text(e), "ab");
  EXPECT_EQ(swallowed, 1);
  std::vector<int> codes = Commands(70);
  // 'b' was the last edit, so EN_CHANGE is the latest code; moving focus to the parent then adds
  // EN_KILLFOCUS.
  EXPECT_EQ(codes.back(), EN_CHANGE);
  SetFocus(parent);
  EXPECT_EQ(Commands(70).back(), EN_KILLFOCUS);
}

TEST_F(ControlsTest, ControlsPaintWithTheParentsBrushAndTextColour) {
  HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
  std::vector<UINT> asked;
  g_handler = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT *r) {
    // Answers the whole WM_CTLCOLOR range and records which one each control asks for. A read-only
    // edit must ask with WM_CTLCOLORSTATIC, not WM_CTLCOLOREDIT.
    if (m < WM_CTLCOLORMSGBOX || m > WM_CTLCOLORSTATIC) return false;
    asked.push_back(m);
    SetTextColor((HDC)w, RGB(128, 0, 128));
    *r = (LRESULT)green;
    return true;
  };
  struct Case {
    const char *cls;
    DWORD style;
    UINT expect;
  };
  const Case cases[] = {
      {"EDIT", ES_AUTOHSCROLL, WM_CTLCOLOREDIT},
      {"EDIT", ES_READONLY, WM_CTLCOLORSTATIC},
      {"STATIC", SS_LEFT, WM_CTLCOLORSTATIC},
      {"LISTBOX", LBS_NOTIFY, WM_CTLCOLORLISTBOX},
  };
  int id = 80;
  for (const Case &c : cases) {
    HWND h = Make(c.cls, c.style, ++id, 10, 10, 150, 60, "Tekst");
    if (!strcmp(c.cls, "LISTBOX")) SendMessageA(h, LB_ADDSTRING, 0, (LPARAM) "Tekst");
    asked.clear();
    tavo::test::ClearDrawnTexts();
    Pump();
    ASSERT_FALSE(asked.empty()) << c.cls;
    EXPECT_EQ(asked.back(), c.expect) << c.cls;
    // (145, 55) is near the bottom-right of the 150 by 60 control, away from the text, so it shows
    // the brush fill.
    EXPECT_EQ(tavo::test::WindowPixel(h, 145, 55), RGB(0, 128, 0)) << c.cls;
    bool purple = false;
    for (auto &t : tavo::test::DrawnTexts())
      if (t.hwnd == h && t.text == "Tekst") purple = t.text_color == RGB(128, 0, 128);
    EXPECT_TRUE(purple) << c.cls;
    DestroyWindow(h);
  }
  g_handler = nullptr;
  DeleteObject(green);
}

TEST_F(ControlsTest, StaticRepaintsNewTextAndKeepsAmpersandsWithNoPrefix) {
  HWND plain = Make("STATIC", SS_LEFT, 90, 10, 10, 200, 20, "Gem &alt");
  HWND raw = Make("STATIC", SS_LEFT | SS_NOPREFIX, -1, 10, 40, 200, 20, "A & B");
  Pump();
  tavo::test::ClearDrawnTexts();
  // The repaint must draw only the new text once, with none of the old text left.
  SetWindowTextA(plain, "Henter ny version");
  Pump();
  std::vector<std::string> drawn;
  for (auto &t : tavo::test::DrawnTexts())
    if (t.hwnd == plain) drawn.push_back(t.text);
  EXPECT_EQ(drawn, std::vector<std::string>{"Henter ny version"});
  InvalidateRect(raw, nullptr, TRUE);
  Pump();
  bool kept = false;
  for (auto &t : tavo::test::DrawnTexts())
    if (t.hwnd == raw) kept = t.text == "A & B";
  EXPECT_TRUE(kept);
  // A static made with id -1 reports -1. GetDlgItem finds plain by 90 and gives 0 for an unused
  // id.
  EXPECT_EQ(GetDlgCtrlID(raw), -1);
  EXPECT_EQ(GetDlgItem(parent, 90), plain);
  EXPECT_EQ(GetDlgItem(parent, 12345), 0u);
}

TEST_F(ControlsTest, MouseOnAnEditPlacesTheCaretAndDragSelects) {
  HWND e = Make("EDIT", ES_AUTOHSCROLL, 95, 10, 10, 200, 20, "mandag");
  // Measures the prefix in DEFAULT_GUI_FONT and adds 1 pixel, giving the point just after that
  // prefix if the edit draws in that font from 1 pixel in.
  auto at = [&](const char *prefix) {
    HDC dc = GetDC(e);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE sz{};
    GetTextExtentPoint32A(dc, prefix, (int)strlen(prefix), &sz);
    SelectObject(dc, old);
    ReleaseDC(e, dc);
    return At(e, 1 + sz.cx, 10);
  };
  POINT a = at("man");
  // The click after "man" gives focus and puts the caret at 3, so "-" yields "man-dag".
  Click(a.x, a.y);
  Pump();
  EXPECT_EQ(GetFocus(), e);
  TypeText("-");
  Pump();
  EXPECT_EQ(Text(e), "man-dag");
  // Dragging from after "man-da" (6) back to after "man" (3) still reports the selection as 3..6,
  // lower end first.
  POINT from = at("man-da"), to = at("man");  // dragged leftwards over "-da"
  tavo::test::Drag(from.x, from.y, to.x, to.y, 3);
  Pump();
  DWORD s = 0, en = 0;
  SendMessageA(e, EM_GETSEL, (WPARAM)&s, (LPARAM)&en);
  EXPECT_EQ(s, 3u);
  EXPECT_EQ(en, 6u);
  std::string big(20000, 'w');
  SetWindowTextA(e, big.c_str());
  POINT far = At(e, 150, 10);
  Click(far.x, far.y);  // a long text stays quick to hit-test
  Pump();
  SendMessageA(e, EM_GETSEL, (WPARAM)&s, (LPARAM)&en);
  EXPECT_GT(s, 0u);
  // With 20000 equal characters, a click 150 pixels in must land somewhere within the first
  // hundred characters.
  EXPECT_LT(s, 100u);
}

TEST_F(ControlsTest, ControlsDrawWithTheFontTheyAreGiven) {
  // A height of -13 asks for a character height of 13 pixels, in a fixed-pitch face that is easy
  // to tell from the default.
  HFONT courier = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FIXED_PITCH, "Courier New");
  struct Case {
    const char *cls;
    DWORD style;
  };
  const Case cases[] = {{"BUTTON", BS_PUSHBUTTON}, {"BUTTON", BS_AUTOCHECKBOX}, {"EDIT", ES_AUTOHSCROLL},
                        {"STATIC", SS_LEFT},       {"LISTBOX", LBS_NOTIFY},     {"COMBOBOX", CBS_DROPDOWNLIST}};
  int id = 200;
  for (const Case &c : cases) {
    HWND h = Make(c.cls, c.style, ++id, 10, 10, 200, 80, "Skrift");
    if (!strcmp(c.cls, "LISTBOX")) SendMessageA(h, LB_ADDSTRING, 0, (LPARAM) "Skrift");
    if (!strcmp(c.cls, "COMBOBOX")) {
      SendMessageA(h, CB_ADDSTRING, 0, (LPARAM) "Skrift");
      // The combo box shows only its selected item, so item 0 is selected to get "Skrift" drawn.
      SendMessageA(h, CB_SETCURSEL, 0, 0);
    }
    // WM_GETFONT returns 0 until a font is set.
    EXPECT_EQ(SendMessageA(h, WM_GETFONT, 0, 0), 0) << c.cls;  // the default GUI font until told
    // TRUE asks for a redraw, and the texts drawn after the pump must name the new face.
    SendMessageA(h, WM_SETFONT, (WPARAM)courier, TRUE);
    EXPECT_EQ((HFONT)SendMessageA(h, WM_GETFONT, 0, 0), courier) << c.cls;
    tavo::test::ClearDrawnTexts();
    Pump();
    std::string face;
    for (auto &t : tavo::test::DrawnTexts())
      if (t.hwnd == h && t.text == "Skrift") face = t.face;
    EXPECT_EQ(face, "Courier New") << c.cls << " " << c.style;
    DestroyWindow(h);
  }
  DeleteObject(courier);
}
