#pragma once
// The menu loop and the non-client painter, for the default window procedure.

#include <string>
#include <vector>

#include "win/menu.h"

namespace tavo::user {

// SC_KEYMENU: key 0 opens the menu bar at its first item (F10, Alt), ' ' the
// system menu, a character the bar item with that mnemonic.
void MenuKeyLoop(HWND hwnd, LPARAM key);
// SC_MOUSEMENU: the bar item at the screen point opens.
void MenuMouseLoop(HWND hwnd, POINT screen);

// The frame, caption and menu bar of a top-level window, and the frame and
// caption of a child window that has a caption (a window on a desktop).
void PaintNonClient(HWND hwnd);
// Whether the layer paints a window of this style's non-client area.
inline bool PaintsNonClient(DWORD style) { return !(style & WS_CHILD) || (style & WS_CAPTION) == WS_CAPTION; }
// The window's own WS_VSCROLL/WS_HSCROLL bars; nothing without the controls library.
void PaintScrollBars(HWND hwnd);
bool TrackScrollBar(HWND hwnd, bool vertical, POINT screen);  // false when no one can track it
bool CanDraw();
// The menu bar's items in window coordinates (dc 0: one is taken).
std::vector<RECT> MenuBarRects(HWND hwnd, HDC dc);

// What the painter needs of a menu.
std::vector<std::string> MenuItemTexts(HMENU menu);
std::vector<UINT> MenuItemStates(HMENU menu);
int MenuBarHot(HWND hwnd);

// Pop-up menus drawn in windows of their own. A pop-up taller than the room
// it has is cut, with an arrow band at its top and bottom that scrolls its
// items; first is the first item shown then.
SIZE MeasurePopup(HMENU menu);
struct PopupState {
  HMENU menu;
  int sel;
  int first = 0;
  bool cut = false;
};
constexpr int kPopupScrollUp = -2, kPopupScrollDown = -3;
// The item at a client point, kPopupScrollUp/Down on an arrow band, else -1.
int PopupItemAt(const PopupState &st, SIZE client, POINT pt);
// The item's rectangle in the pop-up's client area; false while scrolled out of sight.
bool PopupItemRect(const PopupState &st, SIZE client, int index, RECT *rect);
// Scrolls a cut pop-up so the item is shown; true when it moved.
bool PopupScrollTo(PopupState &st, SIZE client, int index);
bool PopupScroll(PopupState &st, SIZE client, int by);  // by items; true when it moved
void PaintPopup(HWND hwnd, HDC dc, const PopupState &st);
// Opens the pop-up at (x, y). A pop-up under a title (titleTop, the title's
// top on the screen; -1 for none) stays below it and is cut at the screen's
// bottom; any other is moved up to fit and cut only when taller than the
// screen. 0 without the drawing layer.
HWND CreatePopupWindow(PopupState *state, int x, int y, int titleTop = -1);

// The dialog font through the drawing layer, when it is linked in.
bool MappedDialogFont(const char *face, int pointSize, HFONT *font, int *baseX, int *baseY);  // the highlighted bar item while the menu loop runs, else -1

}  // namespace tavo::user
