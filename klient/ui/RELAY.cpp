// The relay pane.

#include "RELAY.h"

#include <cstdlib>

#include "RAMME.h"
#include "TOOLTIP.h"

LRESULT CALLBACK DummyWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // d is null until WM_CREATE stores the creation parameter, and null again after WM_DESTROY
  // clears it; every use below checks it.
  auto *d = reinterpret_cast<DummyInfo *>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  // A message is forwarded only when there is per-window data, an owner and a nonzero message
  // number, so a zero message number in DummyInfo turns that notification off. Otherwise the
  // answer is 0.
  auto til = [&](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    return (d && d->owner && m) ? SendMessageA(d->owner, m, w, l) : 0;
  };
  switch (msg) {
    case WM_CREATE: {
      auto *cs = reinterpret_cast<CREATESTRUCTA *>(lParam);
      d = static_cast<DummyInfo *>(cs->lpCreateParams);
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(d));
      break;
    }
    case WM_DESTROY:
      SkjulTooltip();
      // The data is released with std::free, so the creator must have allocated it with the C
      // allocator.
      std::free(d);
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      break;
    case WM_PAINT: {
      // The owner draws the pane's content, not every pixel of it: what
      // the pane was asked to erase gets its background first.
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      FyldUslettet(dc, ps, static_cast<HBRUSH>(GetClassLongPtrA(hwnd, GCLP_HBRBACKGROUND)));
      EndPaint(hwnd, &ps);
      // The owner paints after EndPaint and receives the pane's handle in lParam.
      if (d) til(d->msgPaint, wParam, (LPARAM)hwnd);
      return 0;
    }
    case WM_ERASEBKGND:
      return 0;
    case WM_NOTIFY:
    case WM_PARENTNOTIFY:
      til(msg, wParam, lParam);
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // The owner's answer is returned directly; the default procedure does not run for scroll
      // messages.
      return til(msg, wParam, lParam);
    case WM_MOUSEMOVE:
      if (d && d->tooltip) {
        // Hover and leave tracking ends after each event, so it is requested again on every move
        // while a tooltip is set.
        TRACKMOUSEEVENT t = {sizeof t, TME_HOVER | TME_LEAVE, hwnd, 0};
        TrackMouseEvent(&t);
      }
      til(DUMMY_MUS_I_RUDE, 0, (LPARAM)hwnd);
      if (d) til(d->msgMouseMove, wParam, lParam);
      break;
    case WM_LBUTTONDOWN:
      // Capture keeps the button-up message coming here even when the button is released outside
      // the pane.
      SetCapture(hwnd);
      SkjulTooltip();
      til(DUMMY_MUS_I_RUDE, 0, (LPARAM)hwnd);
      if (d) til(d->msgLButtonDown, wParam, lParam);
      break;
    case WM_LBUTTONUP:
      if (GetCapture() == hwnd) ReleaseCapture();
      SkjulTooltip();
      til(WM_LBUTTONUP, wParam, lParam);
      break;
    case WM_LBUTTONDBLCLK:
      if (d) til(d->msgDblClk, wParam, lParam);
      break;
    case WM_RBUTTONDOWN:
      til(DUMMY_MUS_I_RUDE, 0, (LPARAM)hwnd);
      til(WM_RBUTTONDOWN, wParam, lParam);
      break;
    case WM_MOUSEHOVER:
      if (d && d->tooltip) VisTooltip(d->tooltip, nullptr, 0);
      if (d) til(d->msgMouseHover, wParam, lParam);
      break;
    case WM_MOUSELEAVE:
      if (d && d->tooltip) SkjulTooltip();
      if (d) til(d->msgMouseLeave, wParam, lParam);
      break;
    case TB_TOOLTIP:
      SkjulTooltip();
      if (d) d->tooltip = reinterpret_cast<char *>(lParam);
      break;
    case DUMMY_VIS_TOOLTIP:
      if (lParam) VisTooltip(reinterpret_cast<const char *>(lParam), nullptr, 0);
      break;
    case DUMMY_SKJUL_TOOLTIP:
      SkjulTooltip();
      break;
  }
  // Messages that break out of the switch also reach the default procedure after being forwarded.
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}
