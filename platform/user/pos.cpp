// Window positions, showing and hiding, z-order.

#include <algorithm>

#include "menuint.h"
#include "state.h"

namespace tavo::user {

namespace {

// Carries SetWindowPos arguments to the window's own thread, and holds them in deferred lists.
struct PosArgs {
  HWND after;
  int x, y, cx, cy;
  UINT flags;
};

// Places h among its siblings (the same rules as at creation).
void Restack(Wnd *w, HWND after) {
  // A window without a parent is left where it is.
  Wnd *p = W(w->parent);
  if (!p) return;
  auto &c = p->children;
  // The window is taken out first, so the index found for after does not count it.
  c.erase(std::remove(c.begin(), c.end(), w->h), c.end());
  bool top = w->parent == S().desktop;
  if (top && after == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
  if (top && after == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
  size_t pos = 0;
  // Children are ordered front to back. HWND_BOTTOM appends, the top handles insert first, and a
  // named sibling puts the window just behind it. A sibling that is not found counts as the top.
  if (after == HWND_BOTTOM) pos = c.size();
  else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) pos = 0;
  else {
    auto it = std::find(c.begin(), c.end(), after);
    pos = it == c.end() ? 0 : (size_t)(it - c.begin()) + 1;
  }
  // Among desktop children, topmost windows form a leading block. A topmost window is kept inside
  // it and a normal one behind it: with [T1, T2, N1, N2], a normal window asked to the top lands
  // at index 2.
  if (top) {
    size_t firstNormal = 0;
    while (firstNormal < c.size()) {
      Wnd *o = W(c[firstNormal]);
      if (!o || !(o->exStyle & WS_EX_TOPMOST)) break;
      ++firstNormal;
    }
    if (w->exStyle & WS_EX_TOPMOST) pos = std::min(pos, firstNormal);
    else pos = std::max(pos, firstNormal);
  }
  c.insert(c.begin() + (ptrdiff_t)std::min(pos, c.size()), w->h);
  if (!top) return;
  // Owned windows stay above their owner, in their own order.
  std::vector<HWND> below;
  // Windows it directly owns that now lie behind it are moved, in their existing order, to just in
  // front of it.
  auto self = std::find(c.begin(), c.end(), w->h);
  for (auto it = self + 1; it != c.end(); ++it) {
    Wnd *o = W(*it);
    if (o && o->owner == w->h) below.push_back(*it);
  }
  if (below.empty()) return;
  for (HWND o : below) c.erase(std::remove(c.begin(), c.end(), o), c.end());
  self = std::find(c.begin(), c.end(), w->h);
  c.insert(self, below.begin(), below.end());
}

// Edges that only touch do not overlap, and an empty rectangle overlaps nothing.
bool Overlaps(const RECT &a, const RECT &b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A shown window and everything shown inside it paint again where they lie
// under r (in x's parent's client coordinates): its client area, and its
// frame when r touches it (collected in frames, to be told once the lock is
// let go).
void InvalidateTreeL(Wnd *x, const RECT &r, std::vector<HWND> &frames, int depth) {
  // Hidden windows and windows that r misses are skipped; recursion stops below 64 levels.
  if (!(x->style & WS_VISIBLE) || !Overlaps(x->rect, r) || depth > 64) return;
  // r is moved into x's client coordinates, which are the coordinates its children's rectangles
  // use, so it passes straight down.
  const RECT local{r.left - x->client.left, r.top - x->client.top, r.right - x->client.left,
                   r.bottom - x->client.top};
  InvalidateL(x, &local, true);
  const RECT &c = x->client;
  // r reaches the frame when it goes past the client area on any side. A window whose rectangle
  // equals its client has no frame to tell.
  bool frameHit = !(r.left >= c.left && r.top >= c.top && r.right <= c.right && r.bottom <= c.bottom);
  if (frameHit && (x->rect.left != c.left || x->rect.top != c.top || x->rect.right != c.right ||
                   x->rect.bottom != c.bottom))
    frames.push_back(x->h);
  for (HWND h : x->children)
    if (Wnd *cw = W(h)) InvalidateTreeL(cw, local, frames, depth + 1);
}

// What a child leaves when it hides, moves or shrinks (r, its old rectangle
// in the parent's client coordinates) is for the parent and for the
// siblings beneath it to paint again, every pixel: a parent that clips its
// children does not paint where they lie, and a sibling's pixels are the
// same surface's.
void InvalidateParentArea(Wnd *w, const RECT &r, std::vector<HWND> &frames) {
  Wnd *p = W(w->parent);
  // Windows whose parent is the desktop are not handled here.
  if (!p || p->h == S().desktop) return;
  InvalidateL(p, &r, true);
  auto self = std::find(p->children.begin(), p->children.end(), w->h);
  if (self == p->children.end()) return;
  // Siblings after w in the list lie beneath it, so only they can show through its old place.
  for (auto it = self + 1; it != p->children.end(); ++it)
    if (Wnd *s = W(*it)) InvalidateTreeL(s, r, frames, 0);
}

}  // namespace

// Runs in stages, and the lock is let go around every message so handlers can call back in. Each
// stage looks the window up again and returns false if it has been destroyed in between.
bool SetWindowPosCore(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
  WINDOWPOS wp{h, after, x, y, cx, cy, flags};
  bool child, wasVisible;
  RECT oldClient0;
  {
    Lock l(S().mx);
    Wnd *w = W(h);
    if (!w || h == S().desktop) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return false;
    }
    // A window of another thread is handled by that thread through kSetWindowPos and
    // DoInternalPos. The lock is let go first because that call takes it again.
    if (w->tid != GetCurrentThreadId()) {
      PosArgs a{after, x, y, cx, cy, flags};
      l.unlock();
      return Send(h, kSetWindowPos, 0, (LPARAM)&a) != 0;
    }
    RECT r = w->rect;
    // The client rectangle before any change, used later to find what a grown window must paint.
    oldClient0 = w->client;
    if (wp.flags & SWP_NOMOVE) {
      wp.x = r.left;
      wp.y = r.top;
    }
    if (wp.flags & SWP_NOSIZE) {
      wp.cx = r.right - r.left;
      wp.cy = r.bottom - r.top;
    }
    if (wp.cx < 0) wp.cx = 0;
    if (wp.cy < 0) wp.cy = 0;
    // Values that match the current ones set the NO flags, so an unchanged move or size is treated
    // as none.
    if (wp.x == r.left && wp.y == r.top) wp.flags |= SWP_NOMOVE;
    if (wp.cx == r.right - r.left && wp.cy == r.bottom - r.top) wp.flags |= SWP_NOSIZE;
    wasVisible = (w->style & WS_VISIBLE) != 0;
    // Showing a shown window, or hiding a hidden one, is dropped.
    if (wasVisible) wp.flags &= ~SWP_SHOWWINDOW;
    else wp.flags &= ~SWP_HIDEWINDOW;
    child = (w->style & WS_CHILD) != 0;
    if (child || (w->exStyle & WS_EX_NOACTIVATE)) wp.flags |= SWP_NOACTIVATE;
  }
  // The handler may change wp through the pointer, so every value below is read from wp after it
  // returns.
  if (!(wp.flags & SWP_NOSENDCHANGING)) Send(h, WM_WINDOWPOSCHANGING, 0, (LPARAM)&wp);
  bool showing = (wp.flags & SWP_SHOWWINDOW) != 0;
  bool hiding = (wp.flags & SWP_HIDEWINDOW) != 0;
  // Activation happens before the rectangle changes, and only for a window that is or becomes
  // visible.
  if (!(wp.flags & SWP_NOACTIVATE) && !hiding && (showing || wasVisible)) {
    ActivateWindow(h, WA_ACTIVE);
  }
  RECT oldRect, newRect;
  bool sizeChanged = false, moved = false;
  {
    Lock l(S().mx);
    Wnd *w = W(h);
    if (!w) return false;
    oldRect = w->rect;
    // Sizes are clamped again because WM_WINDOWPOSCHANGING may have set negative ones.
    newRect = RECT{wp.x, wp.y, wp.x + std::max(0, wp.cx), wp.y + std::max(0, wp.cy)};
    if (wp.flags & SWP_NOMOVE) {
      newRect.left = oldRect.left;
      newRect.top = oldRect.top;
    }
    if (wp.flags & SWP_NOSIZE) {
      newRect.right = newRect.left + (oldRect.right - oldRect.left);
      newRect.bottom = newRect.top + (oldRect.bottom - oldRect.top);
    } else {
      newRect.right = newRect.left + std::max(0, wp.cx);
      newRect.bottom = newRect.top + std::max(0, wp.cy);
    }
    sizeChanged = (newRect.right - newRect.left) != (oldRect.right - oldRect.left) ||
                  (newRect.bottom - newRect.top) != (oldRect.bottom - oldRect.top);
    moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
  }
  if (sizeChanged || (wp.flags & SWP_FRAMECHANGED)) {
    NCCALCSIZE_PARAMS p{};
    RECT oldClient;
    {
      Lock l(S().mx);
      Wnd *w = W(h);
      if (!w) return false;
      oldClient = w->client;
    }
    p.rgrc[0] = newRect;
    p.rgrc[1] = oldRect;
    p.rgrc[2] = oldClient;
    p.lppos = &wp;
    // The handler turns rgrc[0] from the new window rectangle into the new client rectangle. A
    // result that ends before it starts is clamped to zero size.
    Send(h, WM_NCCALCSIZE, TRUE, (LPARAM)&p);
    Lock l(S().mx);
    Wnd *w = W(h);
    if (!w) return false;
    RECT c = p.rgrc[0];
    if (c.right < c.left) c.right = c.left;
    if (c.bottom < c.top) c.bottom = c.top;
    w->rect = newRect;
    w->client = c;
  } else if (moved) {
    Lock l(S().mx);
    Wnd *w = W(h);
    if (!w) return false;
    int dx = newRect.left - oldRect.left, dy = newRect.top - oldRect.top;
    w->rect = newRect;
    // A plain move shifts the client by the same amount: moving by (10, 5) turns a client of (4,
    // 22, 104, 122) into (14, 27, 114, 127).
    w->client = RECT{w->client.left + dx, w->client.top + dy, w->client.right + dx, w->client.bottom + dy};
  }
  bool restacked = false, raised = false;
  std::vector<HWND> uncovered;  // windows beneath whose frames were uncovered
  {
    Lock l(S().mx);
    Wnd *w = W(h);
    if (!w) return false;
    if (!(wp.flags & SWP_NOZORDER)) {
      Wnd *p = W(w->parent);
      // The order before is kept so a change and the direction of a child's move can be found.
      std::vector<HWND> before = p ? p->children : std::vector<HWND>{};
      Restack(w, wp.hwndInsertAfter);
      restacked = p && before != p->children;
      if (restacked && w->parent != S().desktop)
        raised = std::find(p->children.begin(), p->children.end(), h) - p->children.begin() <
                 std::find(before.begin(), before.end(), h) - before.begin();
      if (restacked && !raised && wasVisible && w->parent != S().desktop && !(wp.flags & SWP_NOREDRAW)) {
        // Put below siblings it lay over: they show where it covered them.
        auto self = std::find(before.begin(), before.end(), h);
        // Siblings now in front of it that were behind it before are repainted where it lay.
        for (auto it = p->children.begin(); it != p->children.end() && *it != h; ++it)
          if (std::find(self, before.end(), *it) != before.end())
            if (Wnd *s = W(*it)) InvalidateTreeL(s, oldRect, uncovered, 0);
      }
    }
    if (showing) w->style |= WS_VISIBLE;
    if (hiding) w->style &= ~WS_VISIBLE;
    if (!(wp.flags & SWP_NOREDRAW)) {
      // Invalidates a window and every visible window inside it, down to 64 levels.
      auto all = [](auto &self, Wnd *x, int depth) -> void {
        InvalidateL(x, nullptr, true);
        if (depth > 64) return;
        for (HWND c : x->children)
          if (Wnd *cw = W(c); cw && (cw->style & WS_VISIBLE)) self(self, cw, depth + 1);
      };
      if (showing || (raised && wasVisible) || (moved && wasVisible && w->parent != S().desktop)) {
        // Children shown while their parent was hidden have never been
        // painted: they come into view with it. A child raised over its
        // siblings shares their surface: what they drew over it is its
        // to paint again. A child's pixels lie in its top-level window's
        // surface and stay where they were when it moves: it and its own
        // children paint themselves again at the new place.
        all(all, w, 0);
      } else if (sizeChanged) {
        UINT cs = w->cls ? w->cls->style : 0;
        int ow = oldRect.right - oldRect.left, oh = oldRect.bottom - oldRect.top;
        int nw = newRect.right - newRect.left, nh = newRect.bottom - newRect.top;
        // With CS_HREDRAW or CS_VREDRAW and a change on that axis, the whole client is repainted.
        if (((cs & CS_HREDRAW) && ow != nw) || ((cs & CS_VREDRAW) && oh != nh)) {
          InvalidateL(w, nullptr, true);
        } else {
          RECT cr{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
          // Only what the window grew by needs painting.
          if (nw > ow) {
            // A client that grew from 100 to 150 pixels wide repaints x 100 to 150 across its full
            // height.
            RECT strip{oldClient0.right - oldClient0.left, 0, cr.right, cr.bottom};
            InvalidateL(w, &strip, true);
          }
          if (nh > oh) {
            RECT strip{0, oldClient0.bottom - oldClient0.top, cr.right, cr.bottom};
            InvalidateL(w, &strip, true);
          }
        }
      }
      // The old rectangle goes to the parent and the siblings beneath it only when the window was
      // or becomes visible.
      if ((hiding || moved || sizeChanged) && (wasVisible || showing)) InvalidateParentArea(w, oldRect, uncovered);
    }
  }
  // Frame repaints are posted after the lock is let go.
  for (HWND f : uncovered) PostMessageA(f, WM_NCPAINT, 1, 0);
  bool firstSize = false;
  {
    Lock l(S().mx);
    if (Wnd *w = W(h)) {
      // Moved or sized: the default procedure tells the window now. Shown for
      // the first time: it hears its size and place after the change.
      if (moved || sizeChanged) w->needSize = false;
      // needSize stays set until the window is either moved or sized, or shown.
      firstSize = w->needSize && (w->style & WS_VISIBLE);
      if (firstSize) w->needSize = false;
    }
  }
  Send(h, WM_WINDOWPOSCHANGED, 0, (LPARAM)&wp);
  if (firstSize) {
    RECT c;
    WPARAM type;
    {
      Lock l(S().mx);
      Wnd *w = W(h);
      if (!w) return false;
      c = w->client;
      type = w->iconic ? SIZE_MINIMIZED : w->zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED;
    }
    Send(h, WM_SIZE, type, MAKELPARAM(c.right - c.left, c.bottom - c.top));
    // Coordinates go through SHORT so negative client positions survive packing into 16 bits.
    Send(h, WM_MOVE, 0, MAKELPARAM((WORD)(SHORT)c.left, (WORD)(SHORT)c.top));
  }
  if (moved) FireHook(h, WindowEvent::Moved);
  if (sizeChanged) FireHook(h, WindowEvent::Sized);
  if (restacked) FireHook(h, WindowEvent::ZOrder);
  if (showing) FireHook(h, WindowEvent::Shown);
  // The frame is painted again once its size, style or visibility has changed.
  if ((showing || sizeChanged || (wp.flags & SWP_FRAMECHANGED)) && PaintsNonClient(Style(h)) && IsWindowVisible(h))
    Send(h, WM_NCPAINT, 1, 0);
  if (hiding) {
    FireHook(h, WindowEvent::Hidden);
    // The focus and the activation leave a window that is hidden.
    HWND focusTo = 0;
    bool moveFocus = false, deactivate = false;
    {
      Lock l(S().mx);
      Queue *q = SelfQueue();
      Wnd *w = W(h);
      if (w && q->focus && (q->focus == h || IsDescendantL(h, q->focus))) {
        moveFocus = true;
        // A child passes the focus to its parent; a top-level window leaves none.
        focusTo = child ? w->parent : 0;
      }
      deactivate = q->active == h;
    }
    if (deactivate) ActivateAfter(h);
    if (moveFocus) {
      // The focus is checked again, since the messages sent above may have moved it.
      HWND f = GetFocus();
      if (f && (f == h || IsChild(h, f))) SetFocus(focusTo);
    }
  }
  return true;
}

// Changes only the sibling order, with no messages, repaint or hooks.
void BringToTopL(HWND h) {
  if (Wnd *w = W(h)) Restack(w, HWND_TOP);
}

// Runs SetWindowPosCore on the owning thread for a call made from another thread.
LRESULT DoInternalPos(HWND h, LPARAM l) {
  auto *a = (PosArgs *)l;
  return SetWindowPosCore(h, a->after, a->x, a->y, a->cx, a->cy, a->flags) ? 1 : 0;
}

}  // namespace tavo::user

using namespace tavo::user;

BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
  return SetWindowPosCore(h, after, x, y, cx, cy, flags) ? TRUE : FALSE;
}

BOOL MoveWindow(HWND h, int x, int y, int w, int ht, BOOL repaint) {
  // The z-order is kept and the window is not activated; a false repaint also suppresses
  // invalidation.
  return SetWindowPos(h, 0, x, y, w, ht, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND h) { return SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// Returns whether the window was visible before. A window of another thread gets the command sent
// to it, and TRUE is returned whatever it was.
BOOL ShowWindow(HWND h, int cmd) {
  bool wasVisible, child, iconic, zoomed, active;
  RECT normal;
  {
    Lock l(S().mx);
    Wnd *w = W(h);
    if (!w || h == S().desktop) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if (w->tid != GetCurrentThreadId()) {
      l.unlock();
      Send(h, kShowWindow, (WPARAM)cmd, 0);
      return TRUE;
    }
    wasVisible = (w->style & WS_VISIBLE) != 0;
    child = (w->style & WS_CHILD) != 0;
    iconic = w->iconic;
    zoomed = w->zoomed;
    normal = w->normal;
    active = SelfQueue()->active == h;
    // A state asked for at creation takes effect at the first show.
    if (w->style & (WS_MAXIMIZE | WS_MINIMIZE)) {
      // Only a plain show is turned into the creation state. The creation bits are cleared
      // whatever the command, so they apply once.
      if (cmd == SW_SHOW || cmd == SW_SHOWNORMAL || cmd == SW_SHOWDEFAULT)
        cmd = (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOWMINIMIZED;
      w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
    }
  }
  UINT swp = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER;
  RECT target{};
  bool resize = false;
  enum { Keep, ToIconic, ToZoomed, ToNormal } change = Keep;
  switch (cmd) {
    case SW_HIDE:
      // Hiding a hidden window changes nothing and reports it was hidden.
      if (!wasVisible) return FALSE;
      swp |= SWP_HIDEWINDOW | SWP_NOACTIVATE;
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
      swp |= SWP_SHOWWINDOW | SWP_NOACTIVATE;
      change = iconic ? Keep : ToIconic;
      break;
    case SW_SHOWMINIMIZED:
      swp |= SWP_SHOWWINDOW;
      change = iconic ? Keep : ToIconic;
      break;
    case SW_SHOWMAXIMIZED:
      swp |= SWP_SHOWWINDOW;
      change = zoomed ? Keep : ToZoomed;
      break;
    case SW_SHOWNA:
      swp |= SWP_SHOWWINDOW | SWP_NOACTIVATE;
      break;
    case SW_SHOW:
      swp |= SWP_SHOWWINDOW;
      break;
    case SW_SHOWNOACTIVATE:
      swp |= SWP_SHOWWINDOW | SWP_NOACTIVATE;
      change = (iconic || zoomed) ? ToNormal : Keep;
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
      swp |= SWP_SHOWWINDOW;
      change = (iconic || zoomed) ? ToNormal : Keep;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  if (child) swp |= SWP_NOACTIVATE;
  if (change == ToIconic) {
    int mw = GetSystemMetrics(SM_CXMINIMIZED), mh = GetSystemMetrics(SM_CYMINIMIZED);
    Lock l(S().mx);
    Wnd *w = W(h);
    if (!w) return FALSE;
    // The normal rectangle is saved only from a normal window, so minimising a maximised window
    // later restores the size it had before maximising.
    if (!w->zoomed) w->normal = w->rect;
    w->iconic = true;
    w->zoomed = false;
    if (child) {
      Wnd *p = W(w->parent);
      int ph = p ? p->client.bottom - p->client.top : 0;
      // A minimised child sits at the bottom left of its parent's client area: with a client 300
      // high and a 160 by 24 icon size, the target is (0, 276, 160, 300).
      target = RECT{0, ph - mh, mw, ph};
    } else {
      target = RECT{-32000, -32000, -32000 + mw, -32000 + mh};
    }
    resize = true;
  } else if (change == ToZoomed) {
    MINMAXINFO mmi;
    MinMaxInfo(h, &mmi);
    Lock l(S().mx);
    Wnd *w = W(h);
    if (!w) return FALSE;
    if (!w->iconic) w->normal = w->rect;
    w->zoomed = true;
    w->iconic = false;
    target = RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                  mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
    resize = true;
  } else if (change == ToNormal) {
    Lock l(S().mx);
    Wnd *w = W(h);
    if (!w) return FALSE;
    w->iconic = false;
    w->zoomed = false;
    target = normal;
    resize = true;
  }
  if (resize) {
    // A state change moves and sizes the window and sends it WM_NCCALCSIZE again.
    swp &= ~(SWP_NOSIZE | SWP_NOMOVE);
    swp |= SWP_FRAMECHANGED;
  }
  bool nowVisible = !(swp & SWP_HIDEWINDOW);
  // WM_SHOWWINDOW is sent only when visibility changes; its handler may destroy the window.
  if (nowVisible != wasVisible) Send(h, WM_SHOWWINDOW, nowVisible ? TRUE : FALSE, 0);
  if (!IsWindow(h)) return wasVisible;
  // swp always keeps SWP_NOZORDER, so HWND_TOP does not change the order.
  SetWindowPosCore(h, HWND_TOP, target.left, target.top, target.right - target.left, target.bottom - target.top, swp);
  // Owned pop-ups go away with a minimised owner and come back with it; the
  // default procedure does it on WM_SHOWWINDOW.
  if (!child && (change == ToIconic || (change != Keep && iconic))) {
    std::vector<HWND> owned;
    {
      Lock l(S().mx);
      for (auto &kv : S().windows)
        if (kv.second->owner == h && kv.second->parent == S().desktop) owned.push_back(kv.first);
    }
    bool closing = change == ToIconic;
    for (HWND o : owned) Send(o, WM_SHOWWINDOW, closing ? FALSE : TRUE, closing ? SW_PARENTCLOSING : SW_PARENTOPENING);
  }
  // A window that was active is minimised without activation, so the activation passes to another
  // window.
  if (change == ToIconic && active && (swp & SWP_NOACTIVATE)) ActivateAfter(h);
  return wasVisible;
}

// Deferred positions are applied one by one at the end.
namespace {
std::mutex g_deferMx;
// Each deferred handle maps to its positions, kept in the order they were deferred.
std::unordered_map<HDWP, std::vector<std::pair<HWND, PosArgs>>> g_defer;
HDWP g_nextDefer = 0x7A000001;
}  // namespace

HDWP BeginDeferWindowPos(int count) {
  if (count < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard<std::mutex> g(g_deferMx);
  HDWP h = g_nextDefer++;
  // The entry is created empty, so the handle is valid for DeferWindowPos.
  g_defer[h];
  return h;
}

HDWP DeferWindowPos(HDWP info, HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
  std::lock_guard<std::mutex> g(g_deferMx);
  auto it = g_defer.find(info);
  // An unknown handle returns 0 and records nothing.
  if (it == g_defer.end()) return 0;
  it->second.push_back({h, PosArgs{after, x, y, cx, cy, flags}});
  return info;
}

BOOL EndDeferWindowPos(HDWP info) {
  std::vector<std::pair<HWND, PosArgs>> list;
  {
    std::lock_guard<std::mutex> g(g_deferMx);
    auto it = g_defer.find(info);
    if (it == g_defer.end()) return FALSE;
    // The list is taken out and the handle forgotten under the mutex; the positions are then
    // applied without holding it.
    list = std::move(it->second);
    g_defer.erase(it);
  }
  BOOL ok = TRUE;
  // Every position is applied even after a failure, and any failure makes the result FALSE.
  for (auto &e : list)
    if (!SetWindowPos(e.first, e.second.after, e.second.x, e.second.y, e.second.cx, e.second.cy, e.second.flags))
      ok = FALSE;
  return ok;
}
