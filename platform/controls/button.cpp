// "BUTTON": push buttons, check boxes, three-state boxes, radio buttons,
// group boxes and owner-drawn buttons.

#include <algorithm>

#include "ctlint.h"

namespace tavo::controls {

namespace {

// Implements the BUTTON window class. Each window's Button state is attached at WM_NCCREATE and
// detached at WM_NCDESTROY. ButtonProc turns mouse presses and the space bar into a pressed look
// through SetPushed, and a completed press into Clicked. Clicked advances the check state for the
// auto styles, unchecks auto radio siblings and sends BN_CLICKED. Paint picks one of four looks
// from the style type: owner-drawn, push button, group box, or check and radio box. BM_* messages
// read and change the check and pressed state.
struct Button {
  // A BST_* value, which is only reported for check and radio types.
  UINT check = BST_UNCHECKED;
  bool pushed = false;  // drawn pressed
  bool tracking = false;  // a mouse press or the space bar is in progress
  // Set by a space press and cleared on release, where the click happens. It also filters out key
  // auto-repeat.
  bool spaceDown = false;
  // 0 until WM_SETFONT; Paint passes it through FontOr.
  HFONT font = 0;
};

// The style's type bits, read fresh each time so that BM_SETSTYLE takes effect at once.
UINT Type(HWND h) { return (UINT)(GetWindowLongA(h, GWL_STYLE) & BS_TYPEMASK); }

bool IsCheckType(UINT t) {
  return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE ||
         t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}
bool IsRadio(UINT t) { return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON; }

void Redraw(HWND h) { InvalidateRect(h, nullptr, TRUE); }

// The siblings of a radio button's group: from the nearest WS_GROUP at or
// before it to the next WS_GROUP after it.
void UncheckGroup(HWND h) {
  HWND first = h;
  // Walks back to the nearest WS_GROUP sibling, or to the first sibling when none has the flag.
  while (!(GetWindowLongA(first, GWL_STYLE) & WS_GROUP)) {
    HWND prev = GetWindow(first, GW_HWNDPREV);
    if (!prev) break;
    first = prev;
  }
  for (HWND c = first; c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (c != first && (GetWindowLongA(c, GWL_STYLE) & WS_GROUP)) break;
    if (c == h) continue;
    if (!IsClass(c, WC_BUTTON)) continue;
    // Only auto radio buttons are cleared, and through BM_SETCHECK so that their tab stop is
    // dropped too.
    if (Type(c) == BS_AUTORADIOBUTTON && SendMessageA(c, BM_GETCHECK, 0, 0) != BST_UNCHECKED)
      SendMessageA(c, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

void Clicked(HWND h) {
  Button *b = Data<Button>(h);
  if (!b) return;
  switch (Type(h)) {
    case BS_AUTOCHECKBOX:
      SendMessageA(h, BM_SETCHECK, b->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
      break;
    case BS_AUTO3STATE:
      // Cycles unchecked, checked, indeterminate: 0→1→2→0.
      SendMessageA(h, BM_SETCHECK, (b->check + 1) % 3, 0);
      break;
    case BS_AUTORADIOBUTTON:
      // Checks this button before clearing the others, so the group is never left with none
      // checked.
      SendMessageA(h, BM_SETCHECK, BST_CHECKED, 0);
      UncheckGroup(h);
      break;
  }
  // Sent for every type, including plain check boxes that change nothing themselves.
  NotifyParent(h, BN_CLICKED);
}

void DrawCheckMark(HDC dc, const RECT &box, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  // Each of the three passes draws two strokes: down from (x, y) to (x+2, y+2), then up to (x+7,
  // y-3), one row lower each pass. In a 13-pixel box at top 0 that spans rows 2 to 9.
  int x = box.left + 3, y = box.top + 5;
  for (int i = 0; i < 3; ++i) {  // a classic 7-pixel tick, three pixels thick
    MoveToEx(dc, x, y + i, nullptr);
    LineTo(dc, x + 2, y + 2 + i);
    LineTo(dc, x + 7, y - 3 + i);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

void FillCircle(HDC dc, int cx, int cy, int r, COLORREF c) {
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x)
      if (x * x + y * y <= r * r + r / 2) SetPixel(dc, cx + x, cy + y, c);
}

void Paint(HWND h, HDC dc) {
  Button *b = Data<Button>(h);
  if (!b) return;
  RECT rc;
  GetClientRect(h, &rc);
  DWORD style = (DWORD)GetWindowLongA(h, GWL_STYLE);
  UINT t = style & BS_TYPEMASK;
  bool enabled = IsWindowEnabled(h);
  std::string text = TextOf(h);
  // The old font is put back at the end.
  HGDIOBJ oldFont = SelectObject(dc, FontOr(b->font));

  if (t == BS_OWNERDRAW) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = (UINT)GetDlgCtrlID(h);
    dis.itemAction = ODA_DRAWENTIRE;
    // The parent draws the button from these flags when it receives WM_DRAWITEM.
    dis.itemState = (b->pushed ? ODS_SELECTED : 0) | (IsFocused(h) ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
    dis.hwndItem = h;
    dis.hDC = dc;
    dis.rcItem = rc;
    SendMessageA(GetParent(h), WM_DRAWITEM, dis.CtlID, (LPARAM)&dis);
  } else if (t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || (style & BS_PUSHLIKE)) {
    HBRUSH brush = ParentBrush(h, dc, WM_CTLCOLORBTN);
    (void)brush;  // a push button keeps the button face whatever the parent says
    SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    RECT r = rc;
    // A push-like check box or radio button stays drawn pressed while it is checked.
    bool pushed = b->pushed || (IsCheckType(t) && b->check == BST_CHECKED);
    // A default button gets a black frame, and the bevel is drawn one pixel inside it.
    if (t == BS_DEFPUSHBUTTON) {
      FrameRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
      Inflate(&r, -1, -1);
    }
    DrawButtonFrame(dc, r, pushed);
    SetBkMode(dc, TRANSPARENT);
    RECT tr = r;
    // Pressed text shifts one pixel right and down.
    if (pushed) Offset(&tr, 1, 1);
    DrawTextA(dc, text.c_str(), (int)text.size(), &tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (IsFocused(h)) {
      RECT f = r;
      Inflate(&f, -4, -4);
      DrawFocusRect(dc, &f);
    }
  } else if (t == BS_GROUPBOX) {
    HBRUSH brush = ParentBrush(h, dc, WM_CTLCOLORSTATIC);
    int lh = LineHeight(b->font);
    RECT frame = rc;
    // The etched frame starts half a line down so that its top edge runs through the middle of the
    // caption. For example, a 16-pixel line starts the frame 8 pixels down.
    frame.top += lh / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (!text.empty()) {
      SIZE sz{};
      GetTextExtentPoint32A(dc, text.c_str(), (int)text.size(), &sz);
      RECT tr{rc.left + 8, rc.top, rc.left + 8 + sz.cx + 4, rc.top + lh};
      // The caption area, starting 8 pixels in with 2 pixels of padding on each side, is filled
      // with the parent's brush to cut the frame line.
      FillRect(dc, &tr, brush);
      SetBkMode(dc, TRANSPARENT);
      tr.left += 2;
      DrawTextA(dc, text.c_str(), (int)text.size(), &tr, DT_LEFT | DT_SINGLELINE);
    }
  } else {
    HBRUSH brush = ParentBrush(h, dc, WM_CTLCOLORSTATIC);
    FillRect(dc, &rc, brush);
    const int box = 13;
    bool left = (style & BS_LEFTTEXT) != 0;
    // Centres the 13-pixel box. For example, a 20-pixel-high client area gives top = 3; an area
    // lower than the box is pinned to its top.
    int top = rc.top + std::max(0, (rc.bottom - rc.top - box) / 2);
    RECT br = left ? RECT{rc.right - box, top, rc.right, top + box} : RECT{rc.left, top, rc.left + box, top + box};
    COLORREF mark = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    if (IsRadio(t)) {
      int cx = (br.left + br.right) / 2, cy = (br.top + br.bottom) / 2;
      FillCircle(dc, cx, cy, 6, GetSysColor(COLOR_BTNSHADOW));
      // The centre is greyed while pressed or disabled. Any non-zero check, indeterminate
      // included, draws the dot.
      FillCircle(dc, cx, cy, 5, GetSysColor(b->pushed || !enabled ? COLOR_BTNFACE : COLOR_WINDOW));
      if (b->check) FillCircle(dc, cx, cy, 2, mark);
    } else {
      RECT inner = br;
      DrawEdge(dc, &inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
      // An indeterminate box gets a grey face and a grey tick.
      bool grey = b->pushed || !enabled || b->check == BST_INDETERMINATE;
      FillRect(dc, &inner, GetSysColorBrush(grey ? COLOR_BTNFACE : COLOR_WINDOW));
      if (b->check == BST_CHECKED) DrawCheckMark(dc, br, mark);
      if (b->check == BST_INDETERMINATE) DrawCheckMark(dc, br, GetSysColor(COLOR_GRAYTEXT));
    }
    RECT tr = rc;
    if (left)
      tr.right = br.left - 4;
    else
      tr.left = br.right + 4;
    SetBkMode(dc, TRANSPARENT);
    if (style & BS_MULTILINE) {
      // Wrapped at spaces, the lines together centred on the box.
      RECT calc = tr;
      // DT_CALCRECT measures the wrapped height without drawing. For example, 28 pixels of text in
      // a 40-pixel area moves the top down 6.
      DrawTextA(dc, text.c_str(), (int)text.size(), &calc, DT_LEFT | DT_WORDBREAK | DT_CALCRECT);
      const int hoejde = calc.bottom - calc.top;
      if (hoejde < tr.bottom - tr.top) tr.top += (tr.bottom - tr.top - hoejde) / 2;
      DrawTextA(dc, text.c_str(), (int)text.size(), &tr, DT_LEFT | DT_WORDBREAK);
      if (IsFocused(h) && !text.empty()) {
        RECT f{tr.left - 1, tr.top - 1, tr.left + (calc.right - calc.left) + 1, tr.top + hoejde + 1};
        DrawFocusRect(dc, &f);
      }
    } else {
      DrawTextA(dc, text.c_str(), (int)text.size(), &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    if (IsFocused(h) && !text.empty() && !(style & BS_MULTILINE)) {
      // The single-line focus rectangle is measured, then centred on the middle of the text area,
      // one pixel out on each side.
      RECT calc = tr;
      DrawTextA(dc, text.c_str(), (int)text.size(), &calc, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
      int lh = calc.bottom - calc.top;
      RECT f{tr.left - 1, (tr.top + tr.bottom - lh) / 2 - 1, calc.right + 1, (tr.top + tr.bottom + lh) / 2 + 1};
      DrawFocusRect(dc, &f);
    }
  }
  SelectObject(dc, oldFont);
}

void SetPushed(HWND h, bool pushed) {
  Button *b = Data<Button>(h);
  // Redraws only when the pressed look actually changes.
  if (!b || b->pushed == pushed) return;
  b->pushed = pushed;
  Redraw(h);
}

}  // namespace

LRESULT CALLBACK ButtonProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  Button *b = Data<Button>(h);
  switch (m) {
    case WM_NCCREATE:
      // Attaching here, before any other message, lets later messages find the state. Messages
      // before this point or after the detach go to DefWindowProcA.
      Attach<Button>(h);
      return DefWindowProcA(h, m, wp, lp);
    case WM_NCDESTROY:
      Detach<Button>(h);
      return DefWindowProcA(h, m, wp, lp);
  }
  if (!b) return DefWindowProcA(h, m, wp, lp);
  UINT t = Type(h);
  switch (m) {
    case WM_PAINT:
      PaintMessage(h, wp, Paint);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint fills everything
    case WM_SETFONT:
      b->font = (HFONT)wp;
      // The low word of lParam asks for a redraw.
      if (LOWORD(lp)) Redraw(h);
      return 0;
    case WM_GETFONT:
      return (LRESULT)b->font;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProcA(h, m, wp, lp);
      Redraw(h);
      return r;
    }
    case WM_ENABLE:
      Redraw(h);
      return 0;
    case WM_GETDLGCODE:
      if (t == BS_GROUPBOX) return DLGC_STATIC;
      if (t == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (t == BS_PUSHBUTTON || t == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      if (IsRadio(t)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      return DLGC_BUTTON;
    case WM_NCHITTEST:
      // Clicks pass through a group box to whatever lies under it.
      if (t == BS_GROUPBOX) return HTTRANSPARENT;
      return DefWindowProcA(h, m, wp, lp);
    case WM_SETFOCUS:
      Redraw(h);
      if (GetWindowLongA(h, GWL_STYLE) & BS_NOTIFY) NotifyParent(h, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // Losing focus cancels a space press, but a mouse press that still holds the capture keeps
      // going.
      if (b->tracking && GetCapture() != h) b->tracking = false;
      b->spaceDown = false;
      if (!b->tracking) b->pushed = false;
      Redraw(h);
      if (GetWindowLongA(h, GWL_STYLE) & BS_NOTIFY) NotifyParent(h, BN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    // A double click counts as one more press.
    case WM_LBUTTONDBLCLK:
      if (t == BS_GROUPBOX) return 0;
      SetFocus(h);
      SetCapture(h);
      b->tracking = true;
      SetPushed(h, true);
      return 0;
    case WM_MOUSEMOVE:
      if (b->tracking && GetCapture() == h) {
        RECT rc;
        GetClientRect(h, &rc);
        POINT pt = PointOf(lp);
        // The pressed look follows whether the pointer is inside the button.
        SetPushed(h, Contains(rc, pt.x, pt.y));
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!b->tracking) return 0;
      bool was = b->pushed;
      b->tracking = false;
      SetPushed(h, false);
      if (GetCapture() == h) ReleaseCapture();
      // A click happens only when the release comes while the button is drawn pressed, that is,
      // inside it. IsWindow covers a button destroyed by the capture release.
      if (was && IsWindow(h)) Clicked(h);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // lParam is the window taking the capture. Losing it to another window ends the press
      // without a click.
      if (b->tracking && (HWND)lp != h) {
        b->tracking = false;
        SetPushed(h, false);
      }
      return 0;
    case WM_KEYDOWN:
      if (wp == VK_SPACE && t != BS_GROUPBOX && !b->spaceDown) {
        b->spaceDown = true;
        SetPushed(h, true);
        return 0;
      }
      return DefWindowProcA(h, m, wp, lp);
    case WM_KEYUP:
      if (wp == VK_SPACE && b->spaceDown) {
        b->spaceDown = false;
        SetPushed(h, false);
        Clicked(h);
        return 0;
      }
      return DefWindowProcA(h, m, wp, lp);
    case WM_CHAR:
      return 0;
    case BM_GETCHECK:
      return IsCheckType(t) ? b->check : 0;
    case BM_SETCHECK: {
      if (!IsCheckType(t)) return 0;
      UINT v = (UINT)wp;
      // Out-of-range values become checked. So does indeterminate on a type without three states;
      // for example, 5 and 2 on a plain check box both become 1.
      if (v > BST_INDETERMINATE) v = BST_CHECKED;
      if (v == BST_INDETERMINATE && t != BS_3STATE && t != BS_AUTO3STATE) v = BST_CHECKED;
      if (v != b->check) {
        b->check = v;
        Redraw(h);
      }
      // A checked radio button is the one the Tab key stops at.
      if (IsRadio(t)) {
        LONG s = GetWindowLongA(h, GWL_STYLE);
        SetWindowLongA(h, GWL_STYLE, v ? (s | WS_TABSTOP) : (s & ~WS_TABSTOP));
      }
      return 0;
    }
    case BM_GETSTATE:
      // Combines the check state with the BST_PUSHED and BST_FOCUS bits.
      return (IsCheckType(t) ? b->check : 0) | (b->pushed ? BST_PUSHED : 0) | (IsFocused(h) ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPushed(h, wp != 0);
      return 0;
    case BM_SETSTYLE: {
      LONG s = GetWindowLongA(h, GWL_STYLE);
      // Replaces only the low word, which keeps the WS_ flags. For example, 0x50010000 with
      // BS_CHECKBOX (2) becomes 0x50010002.
      SetWindowLongA(h, GWL_STYLE, (LONG)(((DWORD)s & 0xFFFF0000u) | (DWORD)LOWORD(wp)));
      if (lp) Redraw(h);
      return 0;
    }
    case BM_CLICK:
      // Clicks at once, with no pressed look, and does nothing on a disabled button or a group
      // box.
      if (IsWindowEnabled(h) && t != BS_GROUPBOX) Clicked(h);
      return 0;
  }
  return DefWindowProcA(h, m, wp, lp);
}

}  // namespace tavo::controls
