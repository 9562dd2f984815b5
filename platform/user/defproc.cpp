// The default window procedure, the frame's hit codes and the modal move and
// size loop.

#include <algorithm>
#include <cstring>

#include "state.h"
#include "menuint.h"

// Weak: the window layer works without the drawing layer linked in.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) __attribute__((weak));
// Both declarations are weak, so either address reads as null when the drawing layer is absent;
// WM_PAINT below tests both before calling either.
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT *ps) __attribute__((weak));

namespace tavo::user {

namespace {

// Returns the outer frame's thickness from the style bits. A modal-frame extended style, or a
// dialog frame without a thick frame, gives the dialog frame; WS_DLGFRAME together with
// WS_THICKFRAME gives the sizing frame. Only the X metric is read, and HitTest uses it on all four
// sides.
int OuterFrame(DWORD style, DWORD ex) {
  if ((ex & WS_EX_DLGMODALFRAME) || ((style & WS_DLGFRAME) && !(style & WS_THICKFRAME)))
    return MetricL(SM_CXDLGFRAME);
  if (style & WS_THICKFRAME) return MetricL(SM_CXFRAME);
  if (style & WS_BORDER) return MetricL(SM_CXBORDER);
  return 0;
}

// True for sizable windows and for overlapped top-level windows. WM_WINDOWPOSCHANGING clamps sizes
// only for these.
bool UsesMinMax(DWORD style) { return (style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD)); }

// Half-open test: with r = {0,0,10,10}, x = 9 is inside and x = 10 is outside, so two touching
// rectangles never both claim a point.
bool In(const RECT &r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

// Under the state lock, offsets the window and client rectangles by the parent origin so they can
// be compared with the screen point. It then tests in order: outside, minimised, client, frame,
// caption, menu bar, scroll bars, remaining edge. The first match wins.
LRESULT HitTest(HWND h, POINT pt) {
  Lock l(S().mx);
  Wnd *w = W(h);
  if (!w) return HTERROR;
  POINT po = ParentOriginL(w);
  RECT wr{w->rect.left + po.x, w->rect.top + po.y, w->rect.right + po.x, w->rect.bottom + po.y};
  if (!In(wr, pt)) return HTNOWHERE;
  // A minimised window answers caption everywhere, so pressing on it starts a move.
  if (w->iconic) return HTCAPTION;
  RECT cr{w->client.left + po.x, w->client.top + po.y, w->client.right + po.x, w->client.bottom + po.y};
  if (In(cr, pt)) return HTCLIENT;
  int f = OuterFrame(w->style, w->exStyle);
  bool onFrame = pt.x < wr.left + f || pt.x >= wr.right - f || pt.y < wr.top + f || pt.y >= wr.bottom - f;
  if (onFrame) {
    // A maximised window is not resized, so its frame answers only HTBORDER.
    if ((w->style & WS_THICKFRAME) && !w->zoomed) {
      // c is the corner zone measured along each edge. With f = 4 and SM_CXSIZE = 18, c = 22, so a
      // point on the left frame within 22 pixels of the top is HTTOPLEFT.
      int c = MetricL(SM_CXSIZE) + f;
      bool left = pt.x < wr.left + f, right = pt.x >= wr.right - f;
      bool top = pt.y < wr.top + f, bottom = pt.y >= wr.bottom - f;
      if (left) return pt.y < wr.top + c ? HTTOPLEFT : pt.y >= wr.bottom - c ? HTBOTTOMLEFT : HTLEFT;
      if (right) return pt.y < wr.top + c ? HTTOPRIGHT : pt.y >= wr.bottom - c ? HTBOTTOMRIGHT : HTRIGHT;
      if (top) return pt.x < wr.left + c ? HTTOPLEFT : pt.x >= wr.right - c ? HTTOPRIGHT : HTTOP;
      if (bottom) return pt.x < wr.left + c ? HTBOTTOMLEFT : pt.x >= wr.right - c ? HTBOTTOMRIGHT : HTBOTTOM;
    }
    return HTBORDER;
  }
  // y walks down through the bands below the top frame: the caption first, then the menu bar.
  int y = wr.top + f;
  // WS_CAPTION is WS_BORDER plus WS_DLGFRAME, so both bits must be set.
  if ((w->style & WS_CAPTION) == WS_CAPTION) {
    int capH = MetricL((w->exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    if (pt.y >= y && pt.y < y + capH) {
      int bw = MetricL((w->exStyle & WS_EX_TOOLWINDOW) ? SM_CXSMSIZE : SM_CXSIZE);
      int right = wr.right - f;
      // Buttons are laid out from the right edge, each bw wide: close, then maximise, then
      // minimise. With right = 400 and bw = 18, close covers 382 to 399, maximise 364 to 381 and
      // minimise 346 to 363.
      if (w->style & WS_SYSMENU) {
        if (!(w->exStyle & WS_EX_TOOLWINDOW) && pt.x < wr.left + f + bw) return HTSYSMENU;
        if (pt.x >= right - bw) return HTCLOSE;
        right -= bw;
        // Either box style reserves both slots.
        if (w->style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
          if (pt.x >= right - bw) return HTMAXBUTTON;
          right -= bw;
          if (pt.x >= right - bw) return HTMINBUTTON;
        }
      }
      return HTCAPTION;
    }
    y += capH;
  }
  // The menu bar band belongs only to non-child windows that have a menu.
  if (!(w->style & WS_CHILD) && w->menu) {
    int mh = MetricL(SM_CYMENU);
    if (pt.y >= y && pt.y < y + mh) return HTMENU;
  }
  // The scroll bars sit just outside the client rectangle: the vertical one to its right, the
  // horizontal one below it.
  if ((w->style & WS_VSCROLL) && pt.x >= cr.right && pt.x < cr.right + MetricL(SM_CXVSCROLL) &&
      pt.y >= cr.top && pt.y < cr.bottom)
    return HTVSCROLL;
  if ((w->style & WS_HSCROLL) && pt.y >= cr.bottom && pt.y < cr.bottom + MetricL(SM_CYHSCROLL) &&
      pt.x >= cr.left && pt.x < cr.right)
    return HTHSCROLL;
  // This is the square where both bars meet. It is a size grip only on a sizable window.
  if ((w->style & WS_VSCROLL) && (w->style & WS_HSCROLL) && pt.x >= cr.right && pt.y >= cr.bottom)
    return (w->style & WS_THICKFRAME) ? HTGROWBOX : HTNOWHERE;
  // Whatever is left is the client edge when one of the edge styles is set.
  return (w->exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) ? HTBORDER : HTNOWHERE;
}

// Modal loop for a frame drag. The low four bits of cmd carry the WMSZ edge, which
// WM_NCLBUTTONDOWN adds to SC_SIZE. Each mouse move is applied as an offset from the starting
// rectangle, and the loop ends on button up, Enter, Escape, loss of capture or destruction of the
// window.
void SizeMoveLoop(HWND h, UINT cmd) {
  UINT sc = cmd & 0xFFF0;
  int edge = (int)(cmd & 0x0F);
  bool moving = sc == SC_MOVE;
  // Sizing from the keyboard, which picks its edge with the arrows, is not offered.
  if (!moving && (edge < WMSZ_LEFT || edge > WMSZ_BOTTOMRIGHT)) return;
  // WM_MOVING and WM_SIZING carry the rectangle in screen coordinates, a
  // child's too; the window is placed in its parent's client coordinates.
  RECT orig;
  POINT po;
  {
    Lock l(S().mx);
    Wnd *w = W(h);
    // A maximised window may be moved but not sized; a minimised one is neither.
    if (!w || w->iconic || (w->zoomed && !moving)) return;
    po = ParentOriginL(w);
    orig = RECT{w->rect.left + po.x, w->rect.top + po.y, w->rect.right + po.x, w->rect.bottom + po.y};
  }
  // Deltas are measured from where the triggering message happened, not from the cursor's current
  // place. The SHORT casts keep negative screen coordinates.
  DWORD mp = GetMessagePos();
  POINT start{(SHORT)LOWORD(mp), (SHORT)HIWORD(mp)};
  MINMAXINFO mmi;
  // Track limits are read once, before the loop.
  MinMaxInfo(h, &mmi);
  // Capture makes moves outside the window reach this loop. Anyone taking the capture away ends
  // the loop at the next check.
  SetCapture(h);
  Send(h, WM_ENTERSIZEMOVE, 0, 0);
  bool cancel = false;
  RECT cur = orig;
  for (;;) {
    if (!IsWindow(h) || GetCapture() != h) break;
    MSG m;
    if (!PeekCore(&m, 0, 0, 0, PM_REMOVE, true, INFINITE)) continue;
    if (m.message == WM_QUIT) {
      // The quit message is posted again, so the outer message loop still ends.
      PostQuitMessage((int)m.wParam);
      break;
    }
    bool done = false;
    switch (m.message) {
      case WM_MOUSEMOVE:
      case WM_NCMOUSEMOVE: {
        // The button went up without us seeing it: the drag is over.
        if (GetKeyState(VK_LBUTTON) >= 0) {
          done = true;
          break;
        }
        // The offset is always applied to orig, never accumulated, so rounding or clamping in one
        // step cannot drift into the next.
        int dx = m.pt.x - start.x, dy = m.pt.y - start.y;
        RECT r = orig;
        if (moving) {
          r = RECT{orig.left + dx, orig.top + dy, orig.right + dx, orig.bottom + dy};
          Send(h, WM_MOVING, 0, (LPARAM)&r);
        } else {
          bool left = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
          bool right = edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
          bool top = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
          bool bottom = edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
          if (left) r.left += dx;
          if (right) r.right += dx;
          if (top) r.top += dy;
          if (bottom) r.bottom += dy;
          // After clamping, the dragged edge is placed again and the opposite edge stays put. Left
          // edge, orig 100..400, min width 200, dx = +150: r.left becomes 250, width 150 clamps to
          // 200, so r.left = 200.
          int wdt = std::clamp((int)(r.right - r.left), (int)mmi.ptMinTrackSize.x, (int)mmi.ptMaxTrackSize.x);
          int hgt = std::clamp((int)(r.bottom - r.top), (int)mmi.ptMinTrackSize.y, (int)mmi.ptMaxTrackSize.y);
          if (left) r.left = r.right - wdt;
          else r.right = r.left + wdt;
          if (top) r.top = r.bottom - hgt;
          else r.bottom = r.top + hgt;
          // WM_SIZING comes after the clamp, so any change the window makes to r is what gets
          // applied.
          Send(h, WM_SIZING, (WPARAM)edge, (LPARAM)&r);
        }
        // The window is moved only when the rectangle differs from the last one applied.
        if (std::memcmp(&r, &cur, sizeof r) != 0) {
          UINT f = SWP_NOZORDER | SWP_NOACTIVATE | (moving ? SWP_NOSIZE : 0);
          // Screen coordinates go back to the parent's client coordinates with the origin taken at
          // the start.
          SetWindowPosCore(h, 0, r.left - po.x, r.top - po.y, r.right - r.left, r.bottom - r.top, f);
          cur = r;
        }
        break;
      }
      case WM_LBUTTONUP:
      case WM_NCLBUTTONUP:
        done = true;
        break;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        // Escape ends the loop and restores orig; Enter keeps the current rectangle.
        if (m.wParam == VK_ESCAPE) cancel = done = true;
        else if (m.wParam == VK_RETURN) done = true;
        break;
      case WM_KEYUP:
      case WM_SYSKEYUP:
      case WM_CHAR:
      case WM_SYSCHAR:
      // Other input is swallowed while dragging; every remaining message is dispatched, so
      // painting and timers go on.
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_RBUTTONUP:
      case WM_MBUTTONDOWN:
      case WM_MBUTTONUP:
      case WM_LBUTTONDBLCLK:
      case WM_NCLBUTTONDOWN:
        break;
      default:
        DispatchMessageA(&m);
    }
    if (done) break;
  }
  // Cancelling restores both position and size.
  if (cancel && IsWindow(h))
    SetWindowPosCore(h, 0, orig.left - po.x, orig.top - po.y, orig.right - orig.left, orig.bottom - orig.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
  if (GetCapture() == h) ReleaseCapture();
  // WM_EXITSIZEMOVE pairs with WM_ENTERSIZEMOVE, cancelled or not, unless the window is gone.
  if (IsWindow(h)) Send(h, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace tavo::user

using namespace tavo::user;

LRESULT DefWindowProcA(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_NCCREATE: {
      auto *cs = (CREATESTRUCTA *)lp;
      // A name given as an integer resource is not stored as text.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
        Lock l(S().mx);
        if (Wnd *w = W(h)) w->text = cs->lpszName;
      }
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      Lock l(S().mx);
      Wnd *w = W(h);
      if (!w || !lp) return 0;
      // A nonzero wp means NCCALCSIZE_PARAMS, whose first rectangle is replaced by the client
      // rectangle; otherwise lp is a single RECT.
      if (wp) {
        auto *p = (NCCALCSIZE_PARAMS *)lp;
        p->rgrc[0] = DefaultClientL(w, p->rgrc[0]);
      } else {
        auto *r = (RECT *)lp;
        *r = DefaultClientL(w, *r);
      }
      return 0;
    }
    case WM_NCHITTEST:
      // lp packs screen coordinates; the SHORT casts sign-extend them.
      return HitTest(h, POINT{(SHORT)LOWORD(lp), (SHORT)HIWORD(lp)});
    case WM_SETTEXT: {
      bool caption;
      {
        Lock l(S().mx);
        Wnd *w = W(h);
        if (!w) return FALSE;
        // A null lp clears the text.
        w->text = lp ? (const char *)lp : "";
        caption = (w->style & WS_CAPTION) == WS_CAPTION;
      }
      // The lock is released before WakeDisplay and Send, because the painted window procedure may
      // take it again.
      WakeDisplay();  // a top-level window's title is shown by the display too
      if (caption) Send(h, WM_NCPAINT, 1, 0);
      return TRUE;
    }
    case WM_NCPAINT:
      PaintNonClient(h);
      PaintScrollBars(h);
      return 0;
    case WM_GETTEXT: {
      if (!wp || !lp) return 0;
      Lock l(S().mx);
      Wnd *w = W(h);
      char *buf = (char *)lp;
      if (!w) {
        buf[0] = 0;
        return 0;
      }
      // wp counts the terminator. For "Hello" and wp = 4, "Hel" is copied and 3 is returned.
      size_t n = std::min(w->text.size(), (size_t)wp - 1);
      std::memcpy(buf, w->text.data(), n);
      buf[n] = 0;
      return (LRESULT)n;
    }
    case WM_GETTEXTLENGTH: {
      Lock l(S().mx);
      Wnd *w = W(h);
      return w ? (LRESULT)w->text.size() : 0;
    }
    case WM_CLOSE:
      DestroyWindow(h);
      return 0;
    case WM_ERASEBKGND: {
      HBRUSH b = ClassBackground(h);
      EraseHandler e;
      {
        Lock l(S().mx);
        e = S().eraseHandler;
      }
      // Without both a class brush and an erase handler, 0 reports the background as not erased.
      return (b && e) ? e(h, (HDC)wp, b) : 0;
    }
    case WM_PAINT:
      // As on Windows: BeginPaint erases the background with the class
      // brush. The drawing layer provides it; a program without one only
      // validates.
      if (BeginPaint && EndPaint) {
        PAINTSTRUCT ps;
        // When BeginPaint fails, the window is still validated, so WM_PAINT does not come back at
        // once.
        if (BeginPaint(h, &ps)) EndPaint(h, &ps);
        else ValidateRect(h, nullptr);
      } else {
        ValidateRect(h, nullptr);
      }
      return 0;
    case WM_SETCURSOR: {
      HWND parent = (Style(h) & WS_CHILD) ? ParentOf(h) : 0;
      // A child asks its parent first; a TRUE from the parent ends the handling.
      if (parent && Send(parent, WM_SETCURSOR, wp, lp)) return TRUE;
      // LOWORD of lp is the hit code, HIWORD the mouse message.
      SHORT hit = (SHORT)LOWORD(lp);
      if (hit == HTCLIENT) {
        HCURSOR c = (HCURSOR)GetClassLongPtrA(h, GCLP_HCURSOR);
        if (c) {
          SetCursor(c);
          return TRUE;
        }
      }
      if (hit == HTERROR && (HIWORD(lp) == WM_LBUTTONDOWN || HIWORD(lp) == WM_RBUTTONDOWN)) MessageBeep(0);
      return FALSE;
    }
    case WM_MOUSEACTIVATE: {
      HWND parent = (Style(h) & WS_CHILD) ? ParentOf(h) : 0;
      if (parent) {
        // A nonzero answer from the parent wins; zero falls back to activation.
        LRESULT r = Send(parent, WM_MOUSEACTIVATE, wp, lp);
        if (r) return r;
      }
      return MA_ACTIVATE;
    }
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
    case WM_HELP: {
      HWND parent = (Style(h) & WS_CHILD) ? ParentOf(h) : 0;
      // Each parent's default procedure forwards again, so the message climbs to the first window
      // that handles it or to a top-level window, which answers 0.
      if (parent) return Send(parent, m, wp, lp);
      return 0;
    }
    case WM_ACTIVATE:
      // HIWORD of wp is nonzero for a minimised window, which does not take the focus.
      if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp)) SetFocus(h);
      return 0;
    case WM_NCACTIVATE:
      // The caption changes colour; the window is not told its state yet,
      // so the painter is given it by the queue's active window afterwards.
      PostMessageA(h, WM_NCPAINT, 1, 0);
      return TRUE;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_DISPLAYCHANGE:
      // A maximised window fills the screen it now has.
      if (!(Style(h) & WS_CHILD) && IsZoomed(h)) {
        MINMAXINFO mmi;
        MinMaxInfo(h, &mmi);
        SetWindowPos(h, 0, mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x, mmi.ptMaxSize.y,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    case WM_WINDOWPOSCHANGING: {
      auto *p = (WINDOWPOS *)lp;
      // Only a size change is clamped.
      if (!p || (p->flags & SWP_NOSIZE)) return 0;
      DWORD st = Style(h);
      // Minimised and maximised windows keep their size unclamped.
      if (!UsesMinMax(st) || IsIconic(h) || IsZoomed(h)) return 0;
      MINMAXINFO mmi;
      MinMaxInfo(h, &mmi);
      p->cx = std::clamp(p->cx, (int)mmi.ptMinTrackSize.x, (int)mmi.ptMaxTrackSize.x);
      p->cy = std::clamp(p->cy, (int)mmi.ptMinTrackSize.y, (int)mmi.ptMaxTrackSize.y);
      return 0;
    }
    case WM_WINDOWPOSCHANGED: {
      auto *p = (WINDOWPOS *)lp;
      if (!p) return 0;
      RECT c;
      WPARAM type;
      {
        Lock l(S().mx);
        Wnd *w = W(h);
        if (!w) return 0;
        c = w->client;
        type = w->iconic ? SIZE_MINIMIZED : w->zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED;
      }
      // The client origin is packed into 16 bits each, through SHORT so negative values survive.
      if (!(p->flags & SWP_NOMOVE)) Send(h, WM_MOVE, 0, MAKELPARAM((WORD)(SHORT)c.left, (WORD)(SHORT)c.top));
      // A frame change can change the client size without the window size changing, so it also
      // sends WM_SIZE.
      if (!(p->flags & SWP_NOSIZE) || (p->flags & SWP_FRAMECHANGED))
        Send(h, WM_SIZE, type, MAKELPARAM(c.right - c.left, c.bottom - c.top));
      return 0;
    }
    case WM_SYSCOMMAND:
      // The low four bits carry extra data, such as the edge added for sizing, and are masked off
      // before matching.
      switch (wp & 0xFFF0) {
        case SC_CLOSE:
          Send(h, WM_CLOSE, 0, 0);
          return 0;
        case SC_MINIMIZE:
          ShowWindow(h, SW_MINIMIZE);
          return 0;
        case SC_MAXIMIZE:
          ShowWindow(h, SW_MAXIMIZE);
          return 0;
        case SC_RESTORE:
          ShowWindow(h, SW_RESTORE);
          return 0;
        case SC_MOVE:
        case SC_SIZE:
          SizeMoveLoop(h, (UINT)wp);
          return 0;
        case SC_MOUSEMENU:
          MenuMouseLoop(h, POINT{(SHORT)LOWORD(lp), (SHORT)HIWORD(lp)});
          return 0;
        case SC_KEYMENU: {
          // ' ' asks for the window menu: a child window with one of its
          // own (a window on a desktop with caption and system menu) opens
          // that; other keys go to the menu bar of the window above.
          const bool egetMenu = lp == ' ' && (Style(h) & WS_SYSMENU);
          HWND parent = (Style(h) & WS_CHILD) && !egetMenu ? ParentOf(h) : 0;
          if (parent) return Send(parent, WM_SYSCOMMAND, wp, lp);
          if (GetMenu(h) || (lp == ' ' && (Style(h) & WS_SYSMENU))) {
            MenuKeyLoop(h, lp);
            return 0;
          }
          // No menu takes the key: Windows answers with a beep.
          if (lp && lp != ' ') MessageBeep(0);
          return 0;
        }
      }
      return 0;
    case WM_SYSKEYDOWN:
      // Bit 29 of lp is set when Alt is down. Alt+F4 closes the root window.
      if (wp == VK_F4 && (lp & (1L << 29))) {
        HWND top = GetAncestor(h, GA_ROOT);
        Send(top ? top : h, WM_SYSCOMMAND, SC_CLOSE, 0);
      } else if (wp == VK_F10) {
        Send(h, WM_SYSCOMMAND, SC_KEYMENU, 0);
      }
      return 0;
    case WM_SYSKEYUP: {
      bool alone;
      {
        Lock l(S().mx);
        // The flag is read and cleared in one step under the lock, so it applies to this key-up
        // only.
        alone = SelfQueue()->altAlone;
        SelfQueue()->altAlone = false;
      }
      if (wp == VK_MENU && alone) Send(h, WM_SYSCOMMAND, SC_KEYMENU, 0);
      return 0;
    }
    case WM_SYSCHAR:
      // Alt+Enter does not open a menu.
      if (wp != '\r') Send(h, WM_SYSCOMMAND, SC_KEYMENU, (LPARAM)wp);
      return 0;
    case WM_NCLBUTTONDOWN:
      switch ((int)wp) {
        case HTCAPTION:
          Send(h, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lp);
          break;
        case HTMENU:
          Send(h, WM_SYSCOMMAND, SC_MOUSEMENU + HTMENU, lp);
          break;
        case HTLEFT: case HTRIGHT: case HTTOP: case HTTOPLEFT:
        case HTTOPRIGHT: case HTBOTTOM: case HTBOTTOMLEFT: case HTBOTTOMRIGHT:
          // The hit codes from HTLEFT to HTBOTTOMRIGHT run in the same order as WMSZ_LEFT to
          // WMSZ_BOTTOMRIGHT, so HTTOP gives 12 - 10 + 1 = 3, which is WMSZ_TOP.
          Send(h, WM_SYSCOMMAND, SC_SIZE + (wp - HTLEFT + WMSZ_LEFT), lp);
          break;
        case HTCLOSE:
          Send(h, WM_SYSCOMMAND, SC_CLOSE, lp);
          break;
        case HTVSCROLL:
        case HTHSCROLL:
          TrackScrollBar(h, wp == HTVSCROLL, POINT{(SHORT)LOWORD(lp), (SHORT)HIWORD(lp)});
          break;
        case HTMINBUTTON:
          Send(h, WM_SYSCOMMAND, SC_MINIMIZE, lp);
          break;
        case HTMAXBUTTON:
          Send(h, WM_SYSCOMMAND, IsZoomed(h) ? SC_RESTORE : SC_MAXIMIZE, lp);
          break;
      }
      return 0;
    case WM_NCLBUTTONDBLCLK:
      if (wp == HTCAPTION && (Style(h) & WS_MAXIMIZEBOX))
        Send(h, WM_SYSCOMMAND, (IsZoomed(h) || IsIconic(h)) ? SC_RESTORE : SC_MAXIMIZE, lp);
      return 0;
    case WM_SHOWWINDOW: {
      // Only the owner's closing and opening notifications are handled.
      if (lp != SW_PARENTCLOSING && lp != SW_PARENTOPENING) return 0;
      bool act = false;
      {
        Lock l(S().mx);
        Wnd *w = W(h);
        if (!w || !(w->style & WS_POPUP)) return 0;
        if (lp == SW_PARENTCLOSING && (w->style & WS_VISIBLE)) {
          // hiddenByOwner marks popups hidden by their owner, so that only those are shown again
          // when it reopens.
          w->hiddenByOwner = true;
          act = true;
        } else if (lp == SW_PARENTOPENING && w->hiddenByOwner) {
          w->hiddenByOwner = false;
          act = true;
        }
      }
      if (act)
        SetWindowPosCore(h, 0, 0, 0, 0, 0,
                         SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                             (lp == SW_PARENTCLOSING ? SWP_HIDEWINDOW : SWP_SHOWWINDOW));
      return 0;
    }
    case WM_CANCELMODE:
      if (GetCapture() == h) ReleaseCapture();
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
      // Dialog-type controls get the button face brush.
      return (LRESULT)GetSysColorBrush(COLOR_BTNFACE);
    case WM_CTLCOLORSCROLLBAR:
      return (LRESULT)GetSysColorBrush(COLOR_SCROLLBAR);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      return (LRESULT)GetSysColorBrush(COLOR_WINDOW);
  }
  return 0;
}
