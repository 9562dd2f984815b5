// The non-client area drawn as the classic desktop draws it: the frame, the
// caption with the title and a close box, and the menu bar. Drawing goes
// through the drawing layer when it is linked in; without it nothing is
// drawn.

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "menuint.h"
#include "state.h"
#include "win/gdi.h"
#include "win/gdi_win.h"

// Weak: the window layer works without the drawing layer.
HDC GetWindowDC(HWND hwnd) __attribute__((weak));
HDC GetDC(HWND hwnd) __attribute__((weak));
int ReleaseDC(HWND hwnd, HDC hdc) __attribute__((weak));
int FillRect(HDC hdc, const RECT *rc, HBRUSH brush) __attribute__((weak));
BOOL DrawEdge(HDC hdc, LPRECT rc, UINT edge, UINT flags) __attribute__((weak));
int DrawTextA(HDC hdc, LPCSTR text, int n, LPRECT rc, UINT format) __attribute__((weak));
int SetBkMode(HDC hdc, int mode) __attribute__((weak));
COLORREF SetTextColor(HDC hdc, COLORREF color) __attribute__((weak));
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) __attribute__((weak));
HGDIOBJ GetStockObject(int which) __attribute__((weak));
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int n, LPSIZE size) __attribute__((weak));

// A window's own scroll bars are drawn and tracked by the controls library,
// which links this layer and not the other way round.
namespace tavo::controls {
void PaintStandardBars(HWND hwnd, HDC windowDC) __attribute__((weak));
void TrackStandardBar(HWND hwnd, int bar, POINT screen) __attribute__((weak));
}  // namespace tavo::controls

namespace tavo::user {

// Drawing needs every weak drawing entry point to resolve; if any one is missing, the callers
// below draw nothing and return early.
bool CanDraw() {
  return GetWindowDC && GetDC && ReleaseDC && FillRect && DrawEdge && DrawTextA && SetBkMode && SetTextColor &&
         SelectObject && GetStockObject && GetTextExtentPoint32A;
}

// Measures text as a menu shows it, with each ampersand that has a character after it dropped and
// that character kept, so "&File" is measured as "File" and "a&&b" as "a&b". A trailing lone
// ampersand is kept.
int TextWidth(HDC dc, const std::string &text) {
  std::string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  SIZE sz{};
  GetTextExtentPoint32A(dc, shown.c_str(), (int)shown.size(), &sz);
  return sz.cx;
}

namespace {

struct Frame {
  RECT window{};  // window coordinates (0, 0 at the top left)
  RECT nc{};      // thickness of each side, caption not counted
  DWORD style = 0, exStyle = 0;
  // Caption height in pixels, 0 when the style lacks the full WS_CAPTION bits.
  int caption = 0;
  bool active = false;
  HMENU menu = 0;
  std::string title;
};

// Copies what painting needs under the lock, so drawing can run after the lock is let go. Returns
// false for a missing, hidden or non-frame-painting window, and the caller then draws nothing.
bool FrameOf(HWND h, Frame *f) {
  Lock l(S().mx);
  Wnd *w = W(h);
  if (!w || !PaintsNonClient(w->style) || !IsShownL(w)) return false;
  f->window = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  f->style = w->style;
  f->exStyle = w->exStyle;
  RECT nc;
  FrameNcL(w->style, w->exStyle, &nc);
  // Tool windows take the small caption height; only a style holding every WS_CAPTION bit counts
  // as having a caption.
  f->caption = (w->style & WS_CAPTION) == WS_CAPTION ? MetricL((w->exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION) : 0;
  // FrameNcL counts the caption in the top side; taking it out leaves the frame alone, so a top of
  // 22 with an 18-pixel caption becomes 4.
  nc.top -= f->caption;
  f->nc = nc;
  f->menu = w->menu;
  f->title = w->text;
  Queue *q = QueueOf(w->tid);
  // Only top-level windows are activated; a child's caption stays inactive.
  f->active = q && q->active == h;
  return true;
}

}  // namespace

// Lays the menu bar items out left to right from the left frame edge, just under the caption. With
// a frame of 4 and a first text 30 pixels wide, the first item spans x 4 to 50 and the next starts
// at 50.
std::vector<RECT> MenuBarRects(HWND h, HDC dc) {
  std::vector<RECT> out;
  Frame f;
  if (!CanDraw() || !FrameOf(h, &f) || !f.menu) return out;
  int top = f.nc.top + f.caption, height = GetSystemMetrics(SM_CYMENU);
  int x = f.nc.left;
  // A null dc means the function gets and releases its own; a caller that is already painting
  // passes its dc, and that dc is not released here.
  bool own = !dc;
  if (own) dc = GetWindowDC(h);
  if (!dc) return out;
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  for (const std::string &t : MenuItemTexts(f.menu)) {
    // Each item is its text width plus 8 pixels of padding on each side.
    int w = TextWidth(dc, t) + 16;
    // The bottom stops one pixel short of the bar height.
    out.push_back(RECT{x, top, x + w, top + height - 1});
    x += w;
  }
  SelectObject(dc, old);
  if (own) ReleaseDC(h, dc);
  return out;
}

void PaintScrollBars(HWND h) {
  // The bars are drawn by the controls library; without it or the DC functions, nothing is
  // painted.
  if (!tavo::controls::PaintStandardBars || !GetWindowDC || !ReleaseDC) return;
  {
    Lock l(S().mx);
    Wnd *w = W(h);
    // The lock only covers the check, so the window DC is taken and the bars are painted without
    // holding it.
    if (!w || !(w->style & (WS_VSCROLL | WS_HSCROLL)) || !IsShownL(w)) return;
  }
  HDC dc = GetWindowDC(h);
  if (!dc) return;
  tavo::controls::PaintStandardBars(h, dc);
  ReleaseDC(h, dc);
}

// Returns false only when the controls library is not linked; otherwise tracking is handed over
// and true is returned whatever it did.
bool TrackScrollBar(HWND h, bool vertical, POINT screen) {
  if (!tavo::controls::TrackStandardBar) return false;
  tavo::controls::TrackStandardBar(h, vertical ? 1 : 0, screen);  // SB_VERT : SB_HORZ
  return true;
}

void PaintNonClient(HWND h) {
  Frame f;
  if (!CanDraw() || !FrameOf(h, &f)) return;
  // A window with no left or top frame, no caption and no menu has nothing to paint.
  if (!f.nc.left && !f.nc.top && !f.caption && !f.menu) return;
  HDC dc = GetWindowDC(h);
  if (!dc) return;
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  RECT r = f.window;
  // The top strip below grows by the menu bar height so the bar's area is cleared along with the
  // caption and frame.
  int menuH = f.menu ? GetSystemMetrics(SM_CYMENU) : 0;
  // The frame: the strips around the client area, and a raised edge.
  RECT strips[4] = {{0, 0, r.right, f.nc.top + f.caption + menuH},
                    {0, 0, f.nc.left, r.bottom},
                    {r.right - f.nc.right, 0, r.right, r.bottom},
                    {0, r.bottom - f.nc.bottom, r.right, r.bottom}};
  for (RECT &s : strips) FillRect(dc, &s, face);
  // A plain WS_BORDER (WS_CAPTION bits equal to WS_BORDER alone, with no thick or modal frame)
  // gets a flat one-pixel line; every other framed style gets a raised edge.
  if (f.style & (WS_THICKFRAME | WS_DLGFRAME | WS_BORDER) || (f.exStyle & WS_EX_DLGMODALFRAME)) {
    RECT e = r;
    if ((f.style & WS_CAPTION) == WS_BORDER && !(f.style & WS_THICKFRAME) && !(f.exStyle & WS_EX_DLGMODALFRAME))
      DrawEdge(dc, &e, BDR_SUNKENOUTER, BF_RECT | BF_FLAT);
    else
      DrawEdge(dc, &e, EDGE_RAISED, BF_RECT);
  }
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  if (f.caption) {
    // The caption lies inside the side frames and one pixel short of its full height.
    RECT c{f.nc.left, f.nc.top, r.right - f.nc.right, f.nc.top + f.caption - 1};
    FillRect(dc, &c, GetSysColorBrush(f.active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    SetTextColor(dc, GetSysColor(f.active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    RECT t = c;
    t.left += 4;
    if (f.style & WS_SYSMENU) {
      // The close box.
      int s = f.caption - 5;
      RECT b{c.right - s - 2, c.top + 2, c.right - 2, c.top + 2 + s};
      FillRect(dc, &b, face);
      DrawEdge(dc, &b, EDGE_RAISED, BF_RECT);
      SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
      DrawTextA(dc, "x", 1, &b, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      // The caption text colour is set back after the box so the title is drawn in it.
      SetTextColor(dc, GetSysColor(f.active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
      // The title ends 2 pixels left of the close box.
      t.right = b.left - 2;
    }
    // DT_NOPREFIX shows ampersands in the title as they are, unlike menu items.
    DrawTextA(dc, f.title.c_str(), -1, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
  if (f.menu) {
    RECT bar{f.nc.left, f.nc.top + f.caption, r.right - f.nc.right, f.nc.top + f.caption + menuH};
    FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU));
    // The painting dc is passed so the layout reuses it and the font already selected in it.
    std::vector<RECT> items = MenuBarRects(h, dc);
    std::vector<std::string> texts = MenuItemTexts(f.menu);
    std::vector<UINT> states = MenuItemStates(f.menu);
    int hot = MenuBarHot(h);
    // The loop stops at the shorter of the rectangles and the texts. An index equal to
    // MenuBarHot's result is highlighted; other items are greyed by their state.
    for (size_t i = 0; i < items.size() && i < texts.size(); ++i) {
      RECT it = items[i];
      if ((int)i == hot) {
        FillRect(dc, &it, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      } else {
        SetTextColor(dc, GetSysColor((states[i] & (MF_GRAYED | MF_DISABLED)) ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
      }
      // Without DT_NOPREFIX, an ampersand underlines the next character, matching how TextWidth
      // measured the item.
      DrawTextA(dc, texts[i].c_str(), -1, &it, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
  }
  SelectObject(dc, old);
  ReleaseDC(h, dc);
}

}  // namespace tavo::user

namespace tavo::user {

namespace {
// The pixel heights of a normal item, a separator, and the top and bottom scroll bands, plus the
// inset around the items.
constexpr int kItemH = 19, kSepH = 8, kMargin = 3, kArrowH = 12;

// Stacks items from kMargin downward. For item, separator, item the tops are 3, 22, 30 and the
// bottoms 22, 30, 49. Each rectangle is inset by kMargin on both sides of width.
std::vector<RECT> PopupRects(HMENU menu, int width) {
  std::vector<RECT> out;
  int y = kMargin;
  std::vector<UINT> states = MenuItemStates(menu);
  for (UINT s : states) {
    int h = (s & MF_SEPARATOR) ? kSepH : kItemH;
    out.push_back(RECT{kMargin, y, width - kMargin, y + h});
    y += h;
  }
  return out;
}

// The items where a pop-up shows them: a cut one shows them from its first
// between its arrow bands, and only those that fit there whole.
struct PopupView {
  std::vector<RECT> rects;
  std::vector<bool> shown;
  int top = 0, bottom = 0;  // the band the items lie in
};

// An uncut pop-up shows every item at its own place. A cut one shifts all rectangles so item first
// starts at the top band's lower edge. Items before first, and any that run past the lower band,
// are not shown.
PopupView ViewOf(const PopupState &st, SIZE client) {
  PopupView v;
  v.rects = PopupRects(st.menu, client.cx);
  v.shown.assign(v.rects.size(), true);
  v.top = 0;
  v.bottom = client.cy;
  if (!st.cut || v.rects.empty()) return v;
  v.top = kArrowH;
  v.bottom = client.cy - kArrowH;
  // first is clamped into range, so a stale value cannot index past the items.
  int first = std::clamp(st.first, 0, (int)v.rects.size() - 1);
  // With the example rectangles and first 2, dy is 12 - 30 = -18, so item 2 spans 12 to 31.
  int dy = v.top - v.rects[(size_t)first].top;
  for (size_t i = 0; i < v.rects.size(); ++i) {
    RECT &r = v.rects[i];
    r.top += dy;
    r.bottom += dy;
    v.shown[i] = (int)i >= first && r.bottom <= v.bottom;
  }
  return v;
}
}  // namespace

// Returns a default size when nothing can be drawn. Otherwise, the width fits the widest label and
// the widest text after a tab.
SIZE MeasurePopup(HMENU menu) {
  SIZE sz{120, 2 * kMargin + kItemH};
  if (!CanDraw()) return sz;
  HDC dc = GetDC(0);
  if (!dc) return sz;
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  int left = 0, right = 0;
  for (const std::string &t : MenuItemTexts(menu)) {
    size_t tab = t.find('\t');
    left = std::max(left, TextWidth(dc, t.substr(0, tab)));
    if (tab != std::string::npos) right = std::max(right, TextWidth(dc, t.substr(tab + 1)));
  }
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  std::vector<RECT> rects = PopupRects(menu, 0);
  // With a widest label of 60 and a widest shortcut of 40, this gives max(100, 6 + 20 + 60 + 64 +
  // 20) = 170. The shortcut column and its gap are added only when some item has one.
  sz.cx = std::max(100, 2 * kMargin + 20 + left + (right ? right + 24 : 0) + 20);
  // With the three-item example the height is 49 + 3 = 52; an empty menu is 6 high.
  sz.cy = (rects.empty() ? kMargin : rects.back().bottom) + kMargin;
  return sz;
}

// Returns -1 outside the client area or over no shown item. In a cut pop-up the bands return the
// scroll codes before any item is checked.
int PopupItemAt(const PopupState &st, SIZE client, POINT pt) {
  if (pt.x < 0 || pt.x >= client.cx || pt.y < 0 || pt.y >= client.cy) return -1;
  PopupView v = ViewOf(st, client);
  if (st.cut && pt.y < v.top) return kPopupScrollUp;
  if (st.cut && pt.y >= v.bottom) return kPopupScrollDown;
  for (size_t i = 0; i < v.rects.size(); ++i)
    if (v.shown[i] && pt.y >= v.rects[i].top && pt.y < v.rects[i].bottom) return (int)i;
  return -1;
}

// Fails for an index out of range or an item scrolled out of view.
bool PopupItemRect(const PopupState &st, SIZE client, int index, RECT *rect) {
  PopupView v = ViewOf(st, client);
  if (index < 0 || index >= (int)v.rects.size() || !v.shown[(size_t)index]) return false;
  *rect = v.rects[(size_t)index];
  return true;
}

// Returns true only when first actually changed, which lets callers and the arrow painting probe
// whether scrolling is possible.
bool PopupScroll(PopupState &st, SIZE client, int by) {
  if (!st.cut) return false;
  PopupView v = ViewOf(st, client);
  int n = (int)v.rects.size();
  // No further down than needed to show the last item.
  int last = 0;
  // Finds the lowest first from which every item to the end fits between the bands. The walk goes
  // back from the last item until the run no longer fits, and stops at 0 when all fit.
  for (int f = n - 1; f >= 0; --f) {
    if (v.rects[(size_t)(n - 1)].bottom - v.rects[(size_t)f].top > v.bottom - v.top) break;
    last = f;
  }
  int first = std::clamp(st.first + by, 0, std::max(0, last));
  if (first == st.first) return false;
  st.first = first;
  return true;
}

bool PopupScrollTo(PopupState &st, SIZE client, int index) {
  // Returns whether first changed. An item above the view is brought in by making it first.
  if (!st.cut || index < 0) return false;
  bool moved = false;
  if (index < st.first) {
    st.first = index;
    return true;
  }
  // Otherwise the view scrolls down one item at a time until the item is shown, it can go no
  // further, or 1024 steps pass.
  for (int guard = 0; guard < 1024; ++guard) {
    PopupView v = ViewOf(st, client);
    if (index >= (int)v.rects.size() || v.shown[(size_t)index]) break;
    if (!PopupScroll(st, client, 1)) break;
    moved = true;
  }
  return moved;
}

namespace {
// The height of a cut pop-up in a room: its bands and as many whole items
// as the room holds, so that a pop-up scrolled to its end shows its last
// item against the lower band.
int CutHeight(HMENU menu, int room) {
  // Items are added while both bands and all items so far fit in room. With room 60 and 19-pixel
  // items, 24 + 19 = 43 fits and 24 + 38 = 62 does not, so the height is 43. The result is at
  // least 1 and at most room.
  std::vector<RECT> rects = PopupRects(menu, 0);
  int h = 0;
  for (const RECT &r : rects) {
    if (2 * kArrowH + h + (r.bottom - r.top) > room) break;
    h += r.bottom - r.top;
  }
  return std::max(1, std::min(room, 2 * kArrowH + h));
}

// The arrow of a band: a small filled triangle, pointing up or down.
void PaintArrowBand(HDC dc, const RECT &band, bool up, bool live) {
  // Four rows of widths 1, 3, 5 and 7 are centred on the band. Pointing up, the narrow row is on
  // top; pointing down, it is at the bottom. live picks the text colour, and grey otherwise.
  int cx = (band.left + band.right) / 2, cy = (band.top + band.bottom) / 2;
  HBRUSH b = GetSysColorBrush(live ? COLOR_MENUTEXT : COLOR_GRAYTEXT);
  for (int k = 0; k < 4; ++k) {
    int row = up ? cy - 2 + k : cy + 1 - k;
    RECT line{cx - k, row, cx + k + 1, row + 1};
    FillRect(dc, &line, b);
  }
}
}  // namespace

void PaintPopup(HWND h, HDC dc, const PopupState &st) {
  if (!CanDraw()) return;
  RECT r;
  GetClientRect(h, &r);
  // The whole client area is filled here, which is why the window procedure skips background
  // erasing.
  FillRect(dc, &r, GetSysColorBrush(COLOR_MENU));
  RECT e = r;
  DrawEdge(dc, &e, EDGE_RAISED, BF_RECT);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  std::vector<std::string> texts = MenuItemTexts(st.menu);
  std::vector<UINT> states = MenuItemStates(st.menu);
  PopupView v = ViewOf(st, SIZE{r.right, r.bottom});
  for (size_t i = 0; i < v.rects.size() && i < texts.size(); ++i) {
    if (!v.shown[i]) continue;
    RECT it = v.rects[i];
    if (states[i] & MF_SEPARATOR) {
      RECT line{it.left + 1, it.top + kSepH / 2 - 1, it.right - 1, it.top + kSepH / 2 + 1};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
      continue;
    }
    bool grey = (states[i] & (MF_GRAYED | MF_DISABLED)) != 0;
    // A selected item stays grey when disabled, but still gets the highlight.
    if ((int)i == st.sel) {
      FillRect(dc, &it, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(grey ? COLOR_GRAYTEXT : COLOR_HIGHLIGHTTEXT));
    } else {
      SetTextColor(dc, GetSysColor(grey ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
    }
    // 18 pixels on each side are left for the check mark and the submenu arrow.
    RECT t{it.left + 18, it.top, it.right - 18, it.bottom};
    size_t tab = texts[i].find('\t');
    // Text before a tab goes on the left with prefix underlining. The part after it is
    // right-aligned without prefix processing.
    DrawTextA(dc, texts[i].substr(0, tab).c_str(), -1, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (tab != std::string::npos)
      DrawTextA(dc, texts[i].substr(tab + 1).c_str(), -1, &t, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (states[i] & MF_CHECKED) {
      RECT c{it.left, it.top, it.left + 18, it.bottom};
      DrawTextA(dc, "\x95", 1, &c, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (states[i] & MF_POPUP) {
      RECT a{it.right - 16, it.top, it.right - 2, it.bottom};
      DrawTextA(dc, "\xBB", 1, &a, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
  if (st.cut) {
    // A copy is scrolled so the test for more items below does not change the caller's state.
    PopupState probe = st;
    bool moreAbove = st.first > 0, moreBelow = PopupScroll(probe, SIZE{r.right, r.bottom}, 1);
    // The bands span the space above and below the items' band, so the item band sets their size.
    PaintArrowBand(dc, RECT{kMargin, 0, r.right - kMargin, v.top}, true, moreAbove);
    PaintArrowBand(dc, RECT{kMargin, v.bottom, r.right - kMargin, r.bottom}, false, moreBelow);
  }
  SelectObject(dc, old);
}

}  // namespace tavo::user

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) __attribute__((weak));
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT *ps) __attribute__((weak));

namespace tavo::user {

namespace {

LRESULT CALLBACK PopupProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_PAINT: {
      // The pop-up's state pointer is stored in the window's user data when it is created;
      // painting with no state paints nothing.
      auto *st = (PopupState *)GetWindowLongPtrA(h, GWLP_USERDATA);
      if (BeginPaint && EndPaint) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        if (dc && st) PaintPopup(h, dc, *st);
        EndPaint(h, &ps);
      } else {
        // Without BeginPaint and EndPaint the update region is still cleared, so WM_PAINT does not
        // keep coming.
        ValidateRect(h, nullptr);
      }
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEACTIVATE:
      // Clicking the pop-up must not take activation from the window that owns the menu.
      return MA_NOACTIVATE;
  }
  return DefWindowProcA(h, m, w, l);
}

}  // namespace

// Returns 0 when nothing can be drawn or creation fails. st must outlive the window, since its
// address is kept in the window and read on every paint. The cut flag and first in st may be set
// here.
HWND CreatePopupWindow(PopupState *st, int x, int y, int titleTop) {
  if (!CanDraw()) return 0;
  static std::once_flag once;
  // The class is registered once for the whole process, on the first pop-up.
  std::call_once(once, [] {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_SAVEBITS | CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = PopupProc;
    wc.lpszClassName = "#32768";
    RegisterSystemClass(&wc);
  });
  SIZE sz = MeasurePopup(st->menu);
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // Keeps the pop-up on screen horizontally: with a screen of 640, a width of 170 and x 600, x
  // becomes 470.
  x = std::max(0, std::min(x, sw - (int)sz.cx));
  // The least a cut pop-up shows: its arrow bands and one item.
  const int least = 2 * kArrowH + kItemH;
  if (titleTop >= 0 && y + sz.cy > sh) {
    // Never over its title, where the release of the click that opened it
    // would choose an item: above the title when it fits there whole, else
    // below it (or above, where there is more room) and cut.
    if (titleTop - sz.cy >= 0) {
      y = titleTop - sz.cy;
    } else if (sh - y >= least || sh - y >= titleTop) {
      sz.cy = CutHeight(st->menu, sh - y);
      st->cut = true;
    } else {
      sz.cy = CutHeight(st->menu, titleTop);
      y = titleTop - sz.cy;
      st->cut = true;
    }
  } else if (sz.cy > sh) {
    y = 0;
    sz.cy = CutHeight(st->menu, sh);
    st->cut = true;
  } else {
    // A pop-up that fits is moved up just enough to end on screen.
    y = std::max(0, std::min(y, sh - (int)sz.cy));
  }
  HWND h = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "#32768", "", WS_POPUP, x, y, sz.cx, sz.cy, 0, 0, 0,
                           nullptr);
  if (!h) return 0;
  // The state is stored before showing, so the first WM_PAINT finds it.
  SetWindowLongPtrA(h, GWLP_USERDATA, (LONG_PTR)st);
  ShowWindow(h, SW_SHOWNOACTIVATE);
  return h;
}

}  // namespace tavo::user

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strike_out, DWORD charset, DWORD out_precision, DWORD clip_precision, DWORD quality,
                  DWORD pitch_and_family, LPCSTR face) __attribute__((weak));
BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA tm) __attribute__((weak));

namespace tavo::user {

// The dialog font as the drawing layer maps it: base units are the average
// width of the Latin letters and the cell height, as the dialog manager
// measures them. Fonts are kept for the program's life, one per face and size.
bool MappedDialogFont(const char *face, int pointSize, HFONT *font, int *baseX, int *baseY) {
  if (!CanDraw() || !CreateFontA || !GetTextMetricsA) return false;
  struct Entry {
    std::string face;
    int size;
    HFONT font;
    int bx, by;
  };
  static std::mutex mx;
  static std::vector<Entry> cache;
  std::lock_guard<std::mutex> g(mx);
  for (auto &e : cache) {
    if (e.size == pointSize && e.face == face) {
      *font = e.font;
      *baseX = e.bx;
      *baseY = e.by;
      return true;
    }
  }
  // Converts points to pixels at 96 per inch, rounded. For 8 points, (768 + 36) / 72 gives 11, and
  // the negative height asks for an 11-pixel character height.
  int height = -((pointSize * 96 + 36) / 72);
  HFONT f = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face && *face ? face : "MS Sans Serif");
  if (!f) return false;
  HDC dc = GetDC(0);
  if (!dc) return false;
  HGDIOBJ old = SelectObject(dc, f);
  TEXTMETRICA tm{};
  SIZE sz{};
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // The base width is measured over all 52 letters at once.
  bool ok = GetTextMetricsA(dc, &tm) && GetTextExtentPoint32A(dc, letters, 52, &sz);
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  if (!ok || sz.cx <= 0 || tm.tmHeight <= 0) return false;
  // (cx / 26 + 1) / 2 rounds the average letter width: 312 pixels over 52 letters gives 312 / 26 =
  // 12 and (12 + 1) / 2 = 6. A null face is cached under an empty name.
  cache.push_back({face ? face : "", pointSize, f, (int)((sz.cx / 26 + 1) / 2), (int)tm.tmHeight});
  *font = f;
  *baseX = cache.back().bx;
  *baseY = cache.back().by;
  return true;
}

}  // namespace tavo::user
