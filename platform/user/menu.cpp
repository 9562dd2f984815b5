// Menus: the menu objects, menu templates, the system menu, the keyboard
// menu loop behind SC_KEYMENU and TrackPopupMenu, and menu help.

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "dlgint.h"
#include "menuint.h"
#include "state.h"
#include "win/menu.h"

namespace tavo::user {

namespace {

// The flags that MakeItem and BuildL keep as an item's type. Every other bit of a flags word is
// dropped, except the grayed, disabled and checked bits, which go to the state.
constexpr UINT kTypeBits = MF_SEPARATOR | MF_POPUP | MF_BITMAP | MF_OWNERDRAW | MF_MENUBARBREAK | MF_MENUBREAK |
                           MF_RIGHTJUSTIFY | MFT_RADIOCHECK;
// These are the state bits that MIIM_STATE accepts in ApplyInfo. MF_HILITE and MF_DEFAULT can
// reach an item only through that path, because MakeItem and BuildL keep only grayed, disabled and
// checked.
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;

// One entry of a menu. A nonzero sub is what FindL, the menu loop and MenuItemStates test to treat
// an item as a pop-up; the MF_POPUP bit in type is not what they check.
struct Item {
  UINT type = 0;
  UINT state = 0;
  UINT id = 0;
  // A handle into g_menus. DeleteMenu and DestroyL destroy it together with the parent, while
  // RemoveMenu leaves it alive.
  HMENU sub = 0;
  std::string text;
  HBITMAP bmp = 0, bmpChecked = 0, bmpUnchecked = 0;
  ULONG_PTR data = 0;
};

// The items are kept in display order, so every by-position argument in the API is an index into
// items.
struct Menu {
  bool popup = false;
  std::vector<Item> items;
};

// Guards g_menus, g_systemMenus, g_templates, g_next and g_hot. It is recursive, so a thread that
// already holds it may lock it again.
std::recursive_mutex g_mx;
// Every live menu, keyed by its handle. A handle counts as valid exactly while it is a key here,
// which is all IsMenu checks.
std::map<HMENU, Menu> g_menus;
// One system menu per window, built lazily by GetSystemMenu and dropped on revert.
std::map<HWND, HMENU> g_systemMenus;
// Templates added by RegisterMenu and searched in order by LoadMenuA. Each load builds a fresh
// tree of new handles.
std::vector<res::MenuTemplate> g_templates;
// Each new menu takes this value and increments it, and it is never decreased, so a destroyed
// handle is not handed out again.
uint32_t g_next = 0x00E00010;
// Set by EndMenu, cleared at the start of every RunLoop, and polled on each pass of Run.
std::atomic<bool> g_endMenu{false};
// Whether the last menu loop of this thread ended by choosing an item, so
// that an item whose id is 0 still reaches its window.
thread_local bool t_picked = false;

using Guard = std::lock_guard<std::recursive_mutex>;

// Returns nullptr for an unknown handle. The caller must hold g_mx, and the pointer stays usable
// until that menu is erased from the map.
Menu *M(HMENU h) {
  auto it = g_menus.find(h);
  return it == g_menus.end() ? nullptr : &it->second;
}

// Uppercases byte by byte with toupper, which makes template and class names compare without
// regard to case.
std::string Upper(std::string s) {
  for (char &c : s) c = (char)std::toupper((unsigned char)c);
  return s;
}

// The item an id or position names; by command the search goes into pop-ups.
Item *FindL(HMENU h, UINT item, UINT flags, HMENU *owner = nullptr, int *index = nullptr, int depth = 0) {
  // By position, only this menu's own items count. By command, the search is depth-first in item
  // order, so the first match wins, even one inside an earlier pop-up. owner and index report the
  // menu that really holds the item, so callers can erase or insert there. The depth limit of 16
  // stops the search on menus that contain each other.
  Menu *m = M(h);
  if (!m || depth > 16) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return nullptr;
    if (owner) *owner = h;
    if (index) *index = (int)item;
    return &m->items[item];
  }
  for (size_t i = 0; i < m->items.size(); ++i) {
    Item &it = m->items[i];
    if (it.sub) {
      // The submenu is searched before the pop-up's own handle is compared, so a matching command
      // inside the submenu takes precedence.
      if (Item *r = FindL(it.sub, item, flags, owner, index, depth + 1)) return r;
      // A pop-up can be named by its handle too.
      if ((UINT_PTR)it.sub == item) {
        if (owner) *owner = h;
        if (index) *index = (int)i;
        return &it;
      }
    } else if (it.id == item && !(it.type & MF_SEPARATOR)) {
      if (owner) *owner = h;
      if (index) *index = (int)i;
      return &it;
    }
  }
  return nullptr;
}

// The caller must hold g_mx. The new menu is empty.
HMENU NewMenuL(bool popup) {
  HMENU h = (HMENU)g_next++;
  g_menus[h].popup = popup;
  return h;
}

// Submenu handles are collected before the erase, because erasing h invalidates m. After that the
// children are destroyed recursively, up to the same depth limit of 16.
void DestroyL(HMENU h, int depth = 0) {
  Menu *m = M(h);
  if (!m || depth > 16) return;
  std::vector<HMENU> subs;
  for (auto &it : m->items)
    if (it.sub) subs.push_back(it.sub);
  g_menus.erase(h);
  for (HMENU s : subs) DestroyL(s, depth + 1);
}

// Builds an item from the flags/id/text triple that AppendMenuA, InsertMenuA and ModifyMenuA take.
// With MF_POPUP, id must be a live menu handle, otherwise the call returns false. The meaning of
// text depends on the flags: a bitmap handle for MF_BITMAP, item data for MF_OWNERDRAW, and
// otherwise a string (none for a separator).
bool MakeItem(UINT flags, UINT_PTR id, LPCSTR text, Item *it) {
  it->type = flags & kTypeBits;
  it->state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
  if (flags & MF_POPUP) {
    if (!M((HMENU)id)) return false;
    it->sub = (HMENU)id;
    it->id = (UINT)id;
  } else {
    it->id = (UINT)id;
  }
  if (flags & MF_BITMAP) it->bmp = (HBITMAP)(UINT_PTR)text;
  else if (!(flags & (MF_SEPARATOR | MF_OWNERDRAW)) && text) it->text = text;
  else if ((flags & MF_OWNERDRAW)) it->data = (ULONG_PTR)text;
  return true;
}

// Finds the character after the first single '&'; a "&&" is a literal ampersand and is skipped.
// Example: in "Save && &Quit" the first '&' is followed by '&', so i steps past both, and the
// later "&Q" returns 'Q'. A trailing '&' yields 0.
char MnemonicOf(const std::string &text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '&') {
      if (text[i + 1] == '&') {
        ++i;
        continue;
      }
      return text[i + 1];
    }
  }
  return 0;
}

// Uppercases ASCII letters and the Latin-1 range 0xE0 to 0xFE by subtracting 32, leaving 0xF7 and
// every other byte as it is. This lets 'q' and 'Q' pick the same mnemonic.
char Fold(char c) {
  unsigned char u = (unsigned char)c;
  if (u >= 'a' && u <= 'z') return (char)(u - 32);
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return (char)(u - 32);
  return c;
}

}  // namespace

// ---------------------------------------------------------------- for the painter

std::map<HWND, int> g_hot;

// Returns a copy taken under the lock, so the caller can draw without holding g_mx. An unknown
// menu gives an empty list.
std::vector<std::string> MenuItemTexts(HMENU menu) {
  Guard g(g_mx);
  std::vector<std::string> out;
  if (Menu *m = M(menu))
    for (auto &it : m->items) out.push_back(it.text);
  return out;
}

// MF_POPUP is added whenever sub is set, so an item given a submenu through MIIM_SUBMENU reports
// as a pop-up even if its type lacks the bit.
std::vector<UINT> MenuItemStates(HMENU menu) {
  Guard g(g_mx);
  std::vector<UINT> out;
  if (Menu *m = M(menu))
    for (auto &it : m->items) out.push_back(it.type | it.state | (it.sub ? MF_POPUP : 0));
  return out;
}

// Returns -1 when no bar item of the window is highlighted.
int MenuBarHot(HWND hwnd) {
  Guard g(g_mx);
  auto it = g_hot.find(hwnd);
  return it == g_hot.end() ? -1 : it->second;
}

namespace {

// An index below 0 removes the highlight. The lock is released before the repaint is sent, so g_mx
// is not held while the window's handler runs.
void SetHot(HWND hwnd, int index) {
  {
    Guard g(g_mx);
    if (index < 0) g_hot.erase(hwnd);
    else g_hot[hwnd] = index;
  }
  Send(hwnd, WM_NCPAINT, 1, 0);
}

}  // namespace

// ---------------------------------------------------------------- the menu loop

namespace {

// One open menu in a session. levels[0] is the menu bar, with no window and no state, unless the
// loop is popupOnly, in which case it is the tracked pop-up. A sel of -1 means nothing is
// selected.
struct Level {
  HMENU menu;
  int sel;
  HWND wnd = 0;  // the pop-up's window; 0 for the bar
  // Owned by the level. The pop-up window gets a raw pointer to it, so Pop destroys the window
  // before the level, and with it the state, goes away.
  std::unique_ptr<PopupState> state;
};

// The modal state of one menu session. RunLoop seeds the first level, Run pumps messages until
// done, and CloseAll tears down the windows and the bar highlight.
struct Loop {
  HWND hwnd;
  bool system;
  bool popupOnly;
  bool notify = true;
  std::vector<Level> levels;
  // Stays 0 when nothing was chosen, which cannot be told apart from a chosen id of 0; picked
  // exists for that case.
  UINT chosen = 0;
  bool picked = false;  // an item was chosen, whatever its id (0 included)
  bool done = false;
  POINT origin{0, 0};  // where a tracked pop-up opens
  // Opened by a press on the bar: its release, where it was pressed,
  // chooses nothing.
  bool pressHeld = false;
  POINT pressPt{0, 0};

  // The state is created before the window, because the window is given a pointer to it. titleTop
  // stays -1 unless the pop-up hangs from a bar item.
  void Push(HMENU menu, int x, int y, int titleTop = -1) {
    Level l{menu, -1};
    l.state = std::make_unique<PopupState>(PopupState{menu, -1});
    l.wnd = CreatePopupWindow(l.state.get(), x, y, titleTop);
    levels.push_back(std::move(l));
  }

  // GetClientRect reports left and top as 0, so right and bottom are the width and height.
  static SIZE ClientSize(HWND w) {
    RECT r{};
    GetClientRect(w, &r);
    return SIZE{r.right, r.bottom};
  }

  // The window is destroyed first, because it refers to the state that dies with the level.
  void Pop() {
    if (levels.back().wnd) DestroyWindow(levels.back().wnd);
    levels.pop_back();
  }

  // levels[0] stays in the vector; only its window, if any, is destroyed. For a bar loop this just
  // clears the bar highlight.
  void CloseAll() {
    while (levels.size() > 1) Pop();
    if (levels.size() == 1 && levels[0].wnd) DestroyWindow(levels[0].wnd);
    if (!popupOnly) SetHot(hwnd, -1);
  }

  // Returns a copy taken under the lock, so later Sends run without g_mx held, even if their
  // handlers change the menu. An unknown menu gives an empty list.
  std::vector<Item> ItemsOf(HMENU m) {
    Guard g(g_mx);
    Menu *mm = M(m);
    return mm ? mm->items : std::vector<Item>{};
  }

  // Moves a level's selection, scrolls the pop-up to show it or highlights the bar item, then
  // reports it with WM_MENUSELECT. The low word carries the command id, or the index for a pop-up
  // item; for example, a pop-up third in its menu sends 2. The flags are cut to 16 bits. An
  // out-of-range index, or notify being off, sends nothing.
  void Select(size_t level, int index) {
    levels[level].sel = index;
    if (levels[level].state) {
      levels[level].state->sel = index;
      if (levels[level].wnd) {
        PopupScrollTo(*levels[level].state, ClientSize(levels[level].wnd), index);
        InvalidateRect(levels[level].wnd, nullptr, FALSE);
      }
    } else if (!popupOnly && level == 0) {
      SetHot(hwnd, index);
    }
    std::vector<Item> items = ItemsOf(levels[level].menu);
    if (index < 0 || index >= (int)items.size() || !notify) return;
    const Item &it = items[(size_t)index];
    UINT flags = it.type | it.state | MF_HILITE | (system ? MF_SYSMENU : 0);
    WPARAM wp = MAKEWPARAM(it.sub ? (UINT)index : it.id, flags & 0xFFFF);
    Send(hwnd, WM_MENUSELECT, wp, (LPARAM)levels[level].menu);
  }

  // Steps with wraparound, skipping separators, and returns -1 for an empty menu or one made only
  // of separators. Example with 4 items: from 3 going forward, (3+1)%4 gives 0; from 0 going back,
  // ((-1)%4+4)%4 gives 3. From -1 going forward it finds the first usable item.
  int Step(HMENU m, int from, int dir) {
    std::vector<Item> items = ItemsOf(m);
    int n = (int)items.size();
    if (!n) return -1;
    int i = from;
    for (int k = 0; k < n; ++k) {
      i = ((i + dir) % n + n) % n;
      if (!(items[(size_t)i].type & MF_SEPARATOR)) return i;
    }
    return -1;
  }

  // Opens only a selected item that has a submenu and is neither grayed nor disabled, after
  // sending WM_INITMENUPOPUP. From a pop-up, the child overlaps the parent's right edge by 3
  // pixels, level with the item. From the bar, it opens one pixel below the bar item. Otherwise it
  // opens at origin. The child's first usable item is then selected.
  void Open() {
    Level &top = levels.back();
    std::vector<Item> items = ItemsOf(top.menu);
    if (top.sel < 0 || top.sel >= (int)items.size()) return;
    HMENU sub = items[(size_t)top.sel].sub;
    if (!sub || (items[(size_t)top.sel].state & (MF_GRAYED | MF_DISABLED))) return;
    if (notify) Send(hwnd, WM_INITMENUPOPUP, (WPARAM)sub, MAKELPARAM(top.sel, system ? 1 : 0));
    // Below the bar item, or beside the pop-up's item.
    int x = origin.x, y = origin.y, titleTop = -1;
    RECT wr{};
    if (top.wnd && GetWindowRect(top.wnd, &wr)) {
      RECT it{0, 0, 0, 0};
      PopupItemRect(*top.state, ClientSize(top.wnd), top.sel, &it);
      x = wr.right - 3;
      y = wr.top + it.top;
    } else if (!popupOnly && GetWindowRect(hwnd, &wr)) {
      std::vector<RECT> bar = MenuBarRects(hwnd, 0);
      if (top.sel < (int)bar.size()) {
        x = wr.left + bar[(size_t)top.sel].left;
        y = wr.top + bar[(size_t)top.sel].bottom + 1;
        titleTop = wr.top + bar[(size_t)top.sel].top;
      }
    }
    Push(sub, x, y, titleTop);
    int first = Step(sub, -1, 1);
    if (first >= 0) Select(levels.size() - 1, first);
  }

  // An item with a submenu opens it. An enabled command item ends the loop with its id chosen.
  void Activate() {
    Level &top = levels.back();
    std::vector<Item> items = ItemsOf(top.menu);
    if (top.sel < 0 || top.sel >= (int)items.size()) return;
    const Item &it = items[(size_t)top.sel];
    if (it.sub) {
      Open();
      return;
    }
    if (it.state & (MF_GRAYED | MF_DISABLED)) return;  // a greyed item does nothing
    chosen = it.id;
    picked = true;
    done = true;
  }

  bool OnBar() const { return !popupOnly && levels.size() == 1; }

  // Collapses the open pop-ups down to the bar, steps along the bar, and reopens a pop-up only if
  // one had been open.
  void MoveAcross(int dir) {
    // Across the bar, keeping a pop-up open when one was.
    bool wasOpen = levels.size() > 1;
    while (levels.size() > 1) Pop();
    int next = Step(levels[0].menu, levels[0].sel, dir);
    if (next < 0) return;
    Select(0, next);
    if (wasOpen) Open();
  }

  // Keys other than these six are ignored here. Left pops a pop-up nested deeper than the first
  // one, or pops the tracked pop-up's children. From a pop-up hanging off the bar, Left moves to
  // the neighbouring bar item instead.
  void Key(UINT vk) {
    switch (vk) {
      case VK_ESCAPE:
        if (levels.size() > 1) {
          Pop();
          // Selecting the parent again repeats its WM_MENUSELECT, so the owner's status text
          // follows the level that is now on top.
          Select(levels.size() - 1, levels.back().sel);
        } else {
          done = true;
        }
        return;
      case VK_LEFT:
        if (levels.size() > 2 || (popupOnly && levels.size() > 1)) {
          Pop();
        } else if (!popupOnly) {
          MoveAcross(-1);
        }
        return;
      case VK_RIGHT: {
        std::vector<Item> items = ItemsOf(levels.back().menu);
        int sel = levels.back().sel;
        // On the bar, Right always moves across, even when the bar item has a pop-up.
        if (!OnBar() && sel >= 0 && sel < (int)items.size() && items[(size_t)sel].sub) {
          Open();
        } else if (!popupOnly) {
          MoveAcross(1);
        }
        return;
      }
      case VK_UP: case VK_DOWN:
        if (OnBar()) {
          Open();
        } else {
          int next = Step(levels.back().menu, levels.back().sel, vk == VK_DOWN ? 1 : -1);
          if (next >= 0) Select(levels.size() - 1, next);
        }
        return;
      case VK_RETURN:
        if (OnBar()) Open();
        else Activate();
        return;
    }
  }

  // The first item whose mnemonic folds to the same character is selected, then opened or
  // activated. A match on a grayed command item is selected but ends nothing. No match beeps.
  void Char(char ch) {
    char want = Fold(ch);
    std::vector<Item> items = ItemsOf(levels.back().menu);
    for (size_t i = 0; i < items.size(); ++i) {
      char m = MnemonicOf(items[i].text);
      if (m && Fold(m) == want) {
        Select(levels.size() - 1, (int)i);
        if (items[i].sub) Open();
        else Activate();
        return;
      }
    }
    MessageBeep(0);
  }

  // A click on a pop-up's item chooses it; on the bar it opens that item;
  // anywhere else it closes the menu.
  void Mouse(const MSG &msg) {
    // The release of the press that opened the menu is ignored when it lands within 2 pixels of
    // the press point. For example, a press at (100,10) and a release at (101,12) are ignored,
    // while a release at (100,13) is handled normally. Any message other than a button release
    // clears the flag.
    POINT pt = msg.pt;
    if (msg.message == WM_LBUTTONUP && pressHeld) {
      pressHeld = false;
      if (std::abs(pt.x - pressPt.x) <= 2 && std::abs(pt.y - pressPt.y) <= 2) return;
    }
    if (msg.message != WM_LBUTTONUP) pressHeld = false;
    // Levels are walked from the top down because nested pop-ups overlap their parents. A level
    // with no window, such as the bar, is skipped.
    for (size_t i = levels.size(); i-- > 0;) {
      RECT wr;
      if (!levels[i].wnd || !GetWindowRect(levels[i].wnd, &wr)) continue;
      if (pt.x < wr.left || pt.x >= wr.right || pt.y < wr.top || pt.y >= wr.bottom) continue;
      SIZE size{wr.right - wr.left, wr.bottom - wr.top};
      int index = PopupItemAt(*levels[i].state, size, POINT{pt.x - wr.left, pt.y - wr.top});
      if (index == kPopupScrollUp || index == kPopupScrollDown) {
        // Quick clicks on a band come as double clicks: each scrolls.
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK)
          Scroll(i, index == kPopupScrollUp ? -1 : 1);
        return;
      }
      // Inside a pop-up, only a button release chooses. An index below 0 names no item, and the
      // click is then dropped.
      if (msg.message != WM_LBUTTONUP) return;
      if (index < 0) return;
      while (levels.size() > i + 1) Pop();
      Select(i, index);
      Activate();
      return;
    }
    // A release outside every pop-up is ignored, so dragging off a menu does not close it.
    if (msg.message == WM_LBUTTONUP) return;
    if (!popupOnly) {
      RECT wr;
      GetWindowRect(hwnd, &wr);
      std::vector<RECT> bar = MenuBarRects(hwnd, 0);
      for (size_t i = 0; i < bar.size(); ++i) {
        RECT r = bar[i];
        if (pt.x >= wr.left + r.left && pt.x < wr.left + r.right && pt.y >= wr.top + r.top &&
            pt.y < wr.top + r.bottom) {
          while (levels.size() > 1) Pop();
          Select(0, (int)i);
          Open();
          return;
        }
      }
    }
    // A press anywhere other than a pop-up or a bar item ends the session with nothing chosen.
    done = true;
  }

  void Scroll(size_t level, int by) {
    if (levels[level].wnd && PopupScroll(*levels[level].state, ClientSize(levels[level].wnd), by))
      InvalidateRect(levels[level].wnd, nullptr, FALSE);
  }

  // The wheel scrolls the pop-up under the pointer, three items a notch.
  void Wheel(const MSG &msg) {
    // The wheel delta is in the high word of wParam, and a positive delta scrolls up by three. The
    // pointer position is sign-extended so that coordinates left of or above the primary screen
    // stay negative.
    const POINT pt{(SHORT)LOWORD(msg.lParam), (SHORT)HIWORD(msg.lParam)};  // on the screen
    for (size_t i = levels.size(); i-- > 0;) {
      RECT wr;
      if (!levels[i].wnd || !GetWindowRect(levels[i].wnd, &wr)) continue;
      if (pt.x < wr.left || pt.x >= wr.right || pt.y < wr.top || pt.y >= wr.bottom) continue;
      Scroll(i, (SHORT)HIWORD(msg.wParam) > 0 ? -3 : 3);
      return;
    }
  }

  // Waits at most 50 ms when the queue is empty, so EndMenu and the destruction of the owner
  // window are noticed even when no input arrives.
  void Run() {
    MSG msg;
    while (!done && !g_endMenu.load() && IsWindow(hwnd)) {
      if (!PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        continue;
      }
      switch (msg.message) {
        case WM_QUIT:
          // The quit is posted again, so the caller's own message loop also sees it and exits.
          PostQuitMessage((int)msg.wParam);
          done = true;
          break;
        case WM_KEYDOWN: case WM_SYSKEYDOWN:
          // F10 ends the session. An Alt press is swallowed so that only its release, below, can
          // close the bar.
          if (msg.wParam == VK_F10 || msg.wParam == VK_MENU) {
            if (msg.wParam == VK_F10) done = true;
            break;
          }
          if (msg.wParam == VK_ESCAPE || msg.wParam == VK_LEFT || msg.wParam == VK_RIGHT || msg.wParam == VK_UP ||
              msg.wParam == VK_DOWN || msg.wParam == VK_RETURN) {
            Key((UINT)msg.wParam);
          } else {
            // Translating without dispatching turns other keys into WM_CHAR or WM_SYSCHAR for
            // mnemonic matching, while the owner never receives the key press itself.
            TranslateMessage(&msg);
          }
          break;
        case WM_SYSKEYUP:
          // Alt released alone closes the menu as it opened it.
          if (msg.wParam == VK_MENU && levels.size() <= 1 && !popupOnly) done = true;
          break;
        case WM_KEYUP:
          break;
        case WM_CHAR: case WM_SYSCHAR:
          // Control characters and the space are ignored.
          if (msg.wParam > ' ') Char((char)msg.wParam);
          break;
        case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN: case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK:
          Mouse(msg);
          break;
        case WM_MOUSEMOVE:
          // Hover does not move the selection; only keys and clicks do.
          break;
        case WM_MOUSEWHEEL:
          Wheel(msg);
          break;
        default:
          // Other messages are dispatched, so paints and timers of other windows keep running
          // during the session.
          TranslateMessage(&msg);
          DispatchMessageA(&msg);
      }
    }
  }
};

// Runs one modal session and returns the chosen id, recording in t_picked whether any item was
// chosen. The owner receives WM_ENTERMENULOOP and WM_INITMENU first, and at the end a closing
// WM_MENUSELECT with flags 0xFFFF and a null menu, then WM_EXITMENULOOP.
UINT RunLoop(HWND hwnd, HMENU menu, bool system, bool popupOnly, LPARAM key, bool notify, POINT origin = {0, 0},
             int openIndex = -1, const POINT *press = nullptr) {
  Loop loop{hwnd, system, popupOnly};
  loop.notify = notify;
  loop.origin = origin;
  if (press) {
    loop.pressHeld = true;
    loop.pressPt = *press;
  }
  // Clears an EndMenu left over from an earlier session so that it does not end this one.
  g_endMenu = false;
  if (notify) {
    Send(hwnd, WM_ENTERMENULOOP, popupOnly ? TRUE : FALSE, 0);
    Send(hwnd, WM_INITMENU, (WPARAM)menu, 0);
  }
  if (popupOnly) {
    if (notify) Send(hwnd, WM_INITMENUPOPUP, (WPARAM)menu, MAKELPARAM(0, system ? 1 : 0));
    loop.Push(menu, origin.x, origin.y);
    int first = loop.Step(menu, -1, 1);
    if (first >= 0) loop.Select(0, first);
  } else {
    // The bar level has neither a window nor a state.
    loop.levels.push_back({menu, -1});
  }
  if (popupOnly) {
  } else if (openIndex >= 0) {
    loop.Select(0, openIndex);
    loop.Open();
  } else if (key > 0 && key != ' ') {
    loop.Char((char)key);
  } else {
    int first = loop.Step(menu, -1, 1);
    if (first >= 0) loop.Select(0, first);
    else loop.done = true;
  }
  loop.Run();
  loop.CloseAll();
  if (notify) {
    Send(hwnd, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    Send(hwnd, WM_EXITMENULOOP, popupOnly ? TRUE : FALSE, 0);
  }
  // Recorded for TrackPopupMenuEx, which must post even when the chosen id is 0.
  t_picked = loop.picked;
  return loop.chosen;
}

}  // namespace

// Only the horizontal extent of each bar item is compared with the point. The press point is
// passed on so that the release of that same press chooses nothing. A chosen command is posted,
// not sent, and an id of 0 posts nothing.
void MenuMouseLoop(HWND hwnd, POINT screen) {
  HMENU bar = GetMenu(hwnd);
  RECT wr;
  if (!bar || !GetWindowRect(hwnd, &wr)) return;
  std::vector<RECT> rects = MenuBarRects(hwnd, 0);
  for (size_t i = 0; i < rects.size(); ++i) {
    const RECT &r = rects[i];
    if (screen.x >= wr.left + r.left && screen.x < wr.left + r.right) {
      UINT cmd = RunLoop(hwnd, bar, false, false, 0, true, POINT{0, 0}, (int)i, &screen);
      if (cmd) PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(cmd, 0), 0);
      return;
    }
  }
}

// A space opens the system menu as a tracked pop-up, 4 pixels in from the window's left edge and 4
// pixels below a caption's height from its top, and posts the choice as WM_SYSCOMMAND. Any other
// key runs the bar loop, which matches the key as a mnemonic.
void MenuKeyLoop(HWND hwnd, LPARAM key) {
  if (key == ' ') {
    HMENU sys = GetSystemMenu(hwnd, FALSE);
    if (!sys) return;
    RECT wr{};
    GetWindowRect(hwnd, &wr);
    UINT cmd = RunLoop(hwnd, sys, true, true, 0, true, POINT{wr.left + 4, wr.top + GetSystemMetrics(SM_CYCAPTION) + 4});
    if (cmd) PostMessageA(hwnd, WM_SYSCOMMAND, cmd, 0);
    return;
  }
  HMENU bar = GetMenu(hwnd);
  if (!bar) return;
  UINT cmd = RunLoop(hwnd, bar, false, false, key, true);
  if (cmd) PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(cmd, 0), 0);
}

}  // namespace tavo::user

using namespace tavo::user;

// ---------------------------------------------------------------- the API

HMENU CreateMenu(void) {
  // The menu starts empty with its popup flag clear.
  Guard g(g_mx);
  return NewMenuL(false);
}

HMENU CreatePopupMenu(void) {
  Guard g(g_mx);
  return NewMenuL(true);
}

BOOL IsMenu(HMENU menu) {
  Guard g(g_mx);
  return M(menu) != nullptr;
}

// Submenus are destroyed along with the menu.
BOOL DestroyMenu(HMENU menu) {
  Guard g(g_mx);
  if (!M(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  DestroyL(menu);
  return TRUE;
}

namespace tavo::res {

// A nameless template replaces the nameless one with the same id. A named one replaces the
// template whose name matches without regard to case, so "main" replaces "MAIN". Any other
// template is appended.
void RegisterMenu(const MenuTemplate &tmpl) {
  Guard g(g_mx);
  for (auto &t : g_templates) {
    if ((tmpl.name.empty() && t.name.empty() && t.id == tmpl.id) ||
        (!tmpl.name.empty() && Upper(t.name) == Upper(tmpl.name))) {
      t = tmpl;
      return;
    }
  }
  g_templates.push_back(tmpl);
}

namespace {
// Each call makes new handles for the whole tree. A pop-up item keeps the template's id, not its
// submenu's handle. Nested pop-ups are built to depth 16, and a pop-up deeper than that becomes a
// plain item.
HMENU BuildL(const std::vector<MenuItem> &items, bool popup, int depth) {
  HMENU h = NewMenuL(popup);
  for (const auto &mi : items) {
    Item it;
    it.type = mi.flags & kTypeBits;
    it.state = mi.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    it.id = mi.id;
    it.text = mi.text;
    if ((mi.flags & MF_POPUP) && depth < 16) {
      it.sub = BuildL(mi.items, true, depth + 1);
      it.type |= MF_POPUP;
    }
    M(h)->items.push_back(it);
  }
  return h;
}
}  // namespace

HMENU BuildMenu(const std::vector<MenuItem> &items, bool popup) {
  Guard g(g_mx);
  return BuildL(items, popup, 0);
}

}  // namespace tavo::res

// An integer resource, or "#" followed by digits parsed with atoi, matches a nameless template by
// id. Any other string matches a name without regard to case. The first match is built anew, and
// the caller owns the result.
HMENU LoadMenuA(HINSTANCE, LPCSTR name) {
  if (!name) return 0;
  Guard g(g_mx);
  for (auto &t : g_templates) {
    bool match = IS_INTRESOURCE(name) ? (t.name.empty() && t.id == (int)(ULONG_PTR)name)
                 : name[0] == '#'     ? (t.name.empty() && t.id == std::atoi(name + 1))
                                      : (!t.name.empty() && Upper(t.name) == Upper(name));
    if (match) return tavo::res::BuildMenu(t.items, false);
  }
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return 0;
}

// The menu is checked under g_mx and the window under the window-state lock; the two locks are
// never held together. A zero menu removes the bar. The previous menu is left alive.
BOOL SetMenu(HWND hwnd, HMENU menu) {
  {
    Guard g(g_mx);
    if (menu && !M(menu)) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
  }
  {
    Lock l(S().mx);
    Wnd *w = W(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if (w->style & WS_CHILD) {
      SetLastError(ERROR_CHILD_WINDOW_MENU);
      return FALSE;
    }
    w->menu = menu;
  }
  // The client area gives up or takes back the menu bar's row.
  SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

BOOL DrawMenuBar(HWND hwnd) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Send(hwnd, WM_NCPAINT, 1, 0);
  return TRUE;
}

// Returns 0 both for a command item and for a position out of range.
HMENU GetSubMenu(HMENU menu, int pos) {
  Guard g(g_mx);
  Menu *m = M(menu);
  if (!m || pos < 0 || pos >= (int)m->items.size()) return 0;
  return m->items[(size_t)pos].sub;
}

int GetMenuItemCount(HMENU menu) {
  Guard g(g_mx);
  Menu *m = M(menu);
  if (!m) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return -1;
  }
  return (int)m->items.size();
}

// Returns -1 for a pop-up item as well as for a bad position.
UINT GetMenuItemID(HMENU menu, int pos) {
  Guard g(g_mx);
  Menu *m = M(menu);
  if (!m || pos < 0 || pos >= (int)m->items.size()) return (UINT)-1;
  const Item &it = m->items[(size_t)pos];
  return it.sub ? (UINT)-1 : it.id;
}

// With no buffer, or a size of 0, it returns the full length. Otherwise it copies at most size-1
// bytes and adds a terminator. For example, "Open" with a size of 3 gives "Op" and returns 2.
int GetMenuStringA(HMENU menu, UINT item, LPSTR buf, int size, UINT flags) {
  Guard g(g_mx);
  Item *it = FindL(menu, item, flags);
  if (!it) {
    if (buf && size > 0) buf[0] = 0;
    return 0;
  }
  if (!buf || size <= 0) return (int)it->text.size();
  size_t n = std::min(it->text.size(), (size_t)size - 1);
  std::memcpy(buf, it->text.data(), n);
  buf[n] = 0;
  return (int)n;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  Guard g(g_mx);
  Item *it = FindL(menu, item, flags);
  if (!it) return (UINT)-1;
  if (it->sub) {
    Menu *s = M(it->sub);
    // The child's item count goes in bits 8 and up, under the low eight flag bits. For example, a
    // grayed pop-up with 5 items gives 0x500 | 0x01 | 0x10 = 0x511.
    return ((UINT)(s ? s->items.size() : 0) << 8) | ((it->type | it->state) & 0xFF) | MF_POPUP;
  }
  return it->type | it->state;
}

// Changes only the grayed and disabled bits, taken from flags, so MF_ENABLED clears both. It
// returns the previous bits, or -1 when the item is not found.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  Guard g(g_mx);
  Item *it = FindL(menu, item, flags);
  if (!it) return (BOOL)-1;
  UINT old = it->state & (MF_GRAYED | MF_DISABLED);
  it->state = (it->state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return (BOOL)old;
}

// Changes only the checked bit and returns its previous value, or -1 when the item is not found.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  Guard g(g_mx);
  Item *it = FindL(menu, item, flags);
  if (!it) return (DWORD)-1;
  DWORD old = it->state & MF_CHECKED;
  it->state = (it->state & ~MF_CHECKED) | (flags & MF_CHECKED);
  return old;
}

// A bad menu and an MF_POPUP with an unknown submenu handle report the same error.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
  Guard g(g_mx);
  Menu *m = M(menu);
  Item it;
  if (!m || !MakeItem(flags, id, text, &it)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  m->items.push_back(it);
  return TRUE;
}

BOOL InsertMenuA(HMENU menu, UINT pos, UINT flags, UINT_PTR id, LPCSTR text) {
  Guard g(g_mx);
  Menu *target = M(menu);
  Item it;
  if (!target || !MakeItem(flags, id, text, &it)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  size_t at;
  if (flags & MF_BYPOSITION) {
    // By position the index is clamped to the item count, and -1 means the end.
    at = pos == (UINT)-1 ? target->items.size() : std::min((size_t)pos, target->items.size());
  } else {
    HMENU owner = 0;
    int index = 0;
    if (!FindL(menu, pos, MF_BYCOMMAND, &owner, &index)) {
      // No such item: appended, as on Windows.
      target->items.push_back(it);
      return TRUE;
    }
    // By command the new item goes in front of the found item, inside the menu that holds it,
    // which may be a submenu of menu.
    target = M(owner);
    at = (size_t)index;
  }
  target->items.insert(target->items.begin() + (long)at, it);
  return TRUE;
}

// The whole item is replaced, so bitmaps and data not named in the call are lost. A submenu the
// old item had is not destroyed.
BOOL ModifyMenuA(HMENU menu, UINT pos, UINT flags, UINT_PTR id, LPCSTR text) {
  Guard g(g_mx);
  Item *old = FindL(menu, pos, flags);
  Item it;
  if (!old || !MakeItem(flags, id, text, &it)) return FALSE;
  *old = it;
  return TRUE;
}

namespace {
// sub is read before the erase, which invalidates it. Only DeleteMenu goes on to destroy the
// submenu tree.
BOOL Remove(HMENU menu, UINT pos, UINT flags, bool destroy) {
  Guard g(g_mx);
  HMENU owner = 0;
  int index = 0;
  Item *it = FindL(menu, pos, flags, &owner, &index);
  if (!it) return FALSE;
  HMENU sub = it->sub;
  Menu *m = M(owner);
  m->items.erase(m->items.begin() + index);
  if (destroy && sub) DestroyL(sub);
  return TRUE;
}
}  // namespace

BOOL DeleteMenu(HMENU menu, UINT pos, UINT flags) { return Remove(menu, pos, flags, true); }
BOOL RemoveMenu(HMENU menu, UINT pos, UINT flags) { return Remove(menu, pos, flags, false); }

BOOL SetMenuItemBitmaps(HMENU menu, UINT pos, UINT flags, HBITMAP unchecked, HBITMAP checked) {
  Guard g(g_mx);
  Item *it = FindL(menu, pos, flags);
  if (!it) return FALSE;
  it->bmpUnchecked = unchecked;
  it->bmpChecked = checked;
  return TRUE;
}

namespace {
// Applies only the fields named in fMask. MIIM_TYPE replaces the whole type and clears MF_POPUP,
// while MIIM_FTYPE keeps the current MF_POPUP bit. After these, MIIM_SUBMENU alone sets or clears
// that bit to follow sub. An unknown submenu returns false after earlier fields were already
// written, so callers apply it to an item that is not yet in a menu.
bool ApplyInfo(Item *it, const MENUITEMINFOA *mi) {
  if (mi->fMask & MIIM_TYPE) {
    it->type = mi->fType & kTypeBits & ~MF_POPUP;
    if (mi->fType & (MFT_BITMAP)) it->bmp = (HBITMAP)(UINT_PTR)mi->dwTypeData;
    else if (!(mi->fType & (MFT_SEPARATOR | MFT_OWNERDRAW))) it->text = mi->dwTypeData ? mi->dwTypeData : "";
  }
  if (mi->fMask & MIIM_FTYPE) it->type = (it->type & MF_POPUP) | (mi->fType & kTypeBits & ~MF_POPUP);
  if (mi->fMask & MIIM_STRING) it->text = mi->dwTypeData ? mi->dwTypeData : "";
  if (mi->fMask & MIIM_STATE) it->state = mi->fState & kStateBits;
  if (mi->fMask & MIIM_ID) it->id = mi->wID;
  if (mi->fMask & MIIM_SUBMENU) {
    if (mi->hSubMenu && !M(mi->hSubMenu)) return false;
    it->sub = mi->hSubMenu;
    it->type = mi->hSubMenu ? (it->type | MF_POPUP) : (it->type & ~MF_POPUP);
  }
  if (mi->fMask & MIIM_CHECKMARKS) {
    it->bmpChecked = mi->hbmpChecked;
    it->bmpUnchecked = mi->hbmpUnchecked;
  }
  if (mi->fMask & MIIM_DATA) it->data = mi->dwItemData;
  if (mi->fMask & MIIM_BITMAP) it->bmp = mi->hbmpItem;
  return true;
}
}  // namespace

BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA mi) {
  if (!mi) return FALSE;
  Guard g(g_mx);
  Item it;
  if (!ApplyInfo(&it, mi)) return FALSE;
  Menu *target = M(menu);
  if (!target) return FALSE;
  // If no item is found by command, the new item is appended to menu itself.
  size_t at = target->items.size();
  if (byPosition) {
    if (item != (UINT)-1) at = std::min((size_t)item, target->items.size());
  } else {
    HMENU owner = 0;
    int index = 0;
    if (FindL(menu, item, MF_BYCOMMAND, &owner, &index)) {
      target = M(owner);
      at = (size_t)index;
    }
  }
  target->items.insert(target->items.begin() + (long)at, it);
  return TRUE;
}

BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA mi) {
  if (!mi) return FALSE;
  Guard g(g_mx);
  Item *it = FindL(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!it) return FALSE;
  // Works on a copy, so a failing MIIM_SUBMENU leaves the stored item unchanged.
  Item copy = *it;
  if (!ApplyInfo(&copy, mi)) return FALSE;
  *it = copy;
  return TRUE;
}

BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA mi) {
  if (!mi) return FALSE;
  Guard g(g_mx);
  Item *it = FindL(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!it) return FALSE;
  // MF_POPUP is masked out of the type; the submenu is reported through hSubMenu.
  if (mi->fMask & (MIIM_TYPE | MIIM_FTYPE)) mi->fType = it->type & ~MF_POPUP;
  if (mi->fMask & MIIM_STATE) mi->fState = it->state;
  if (mi->fMask & MIIM_ID) mi->wID = it->id;
  if (mi->fMask & MIIM_SUBMENU) mi->hSubMenu = it->sub;
  if (mi->fMask & MIIM_CHECKMARKS) {
    mi->hbmpChecked = it->bmpChecked;
    mi->hbmpUnchecked = it->bmpUnchecked;
  }
  if (mi->fMask & MIIM_DATA) mi->dwItemData = it->data;
  if (mi->fMask & MIIM_BITMAP) mi->hbmpItem = it->bmp;
  if (mi->fMask & (MIIM_TYPE | MIIM_STRING)) {
    // The text is copied the same way as in GetMenuStringA, and cch becomes the copied length.
    // Without a buffer, cch is set to the full length.
    if (mi->dwTypeData && mi->cch > 0) {
      size_t n = std::min(it->text.size(), (size_t)mi->cch - 1);
      std::memcpy(mi->dwTypeData, it->text.data(), n);
      mi->dwTypeData[n] = 0;
      mi->cch = (UINT)n;
    } else {
      mi->cch = (UINT)it->text.size();
    }
  }
  return TRUE;
}

// Revert destroys the window's system menu and returns 0. Otherwise the existing menu is returned,
// or a default one is built and remembered for this window.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  if (!IsWindow(hwnd)) return 0;
  Guard g(g_mx);
  auto found = g_systemMenus.find(hwnd);
  if (revert) {
    if (found != g_systemMenus.end()) {
      DestroyL(found->second);
      g_systemMenus.erase(found);
    }
    return 0;
  }
  if (found != g_systemMenus.end() && M(found->second)) return found->second;
  HMENU h = NewMenuL(true);
  Menu *m = M(h);
  auto add = [&](UINT id, const char *text) {
    Item it;
    it.id = id;
    if (text) it.text = text;
    else it.type = MF_SEPARATOR;
    m->items.push_back(it);
  };
  add(SC_RESTORE, "&Gendan");
  add(SC_MOVE, "&Flyt");
  add(SC_SIZE, "&Tilpas størrelse");
  add(SC_MINIMIZE, "Mi&nimer");
  add(SC_MAXIMIZE, "Ma&ksimer");
  // A null text makes a separator with id 0.
  add(0, nullptr);
  add(SC_CLOSE, "&Luk\tAlt+F4");
  g_systemMenus[hwnd] = h;
  return h;
}

// TPM_NONOTIFY silences the menu messages, and TPM_RETURNCMD returns the id instead of posting it.
// No other flag is read. Without TPM_RETURNCMD the call returns TRUE even when nothing was chosen,
// and posts WM_COMMAND whenever an item was picked, id 0 included.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND hwnd, LPTPMPARAMS) {
  {
    Guard g(g_mx);
    if (!M(menu)) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
  }
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  UINT cmd = RunLoop(hwnd, menu, false, true, 0, !(flags & TPM_NONOTIFY), POINT{x, y});
  if (flags & TPM_RETURNCMD) return (BOOL)cmd;
  if (t_picked) PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(cmd, 0), 0);
  return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND hwnd, const RECT *) {
  // The reserved int and the rect are not used.
  return TrackPopupMenuEx(menu, flags, x, y, hwnd, nullptr);
}

BOOL EndMenu(void) {
  // Any thread may call this. A running Run loop sees it within its 50 ms wait.
  g_endMenu = true;
  return TRUE;
}

// Shows help for the item being selected in a status window. Menu close, separators and system
// menu items get empty text, which clears the status. A command uses its id as the string id. A
// pop-up looks up its submenu in the ids table.
void MenuHelp(UINT msg, WPARAM wp, LPARAM lp, HMENU, HINSTANCE inst, HWND status, UINT *ids) {
  if (msg != WM_MENUSELECT || !status) return;
  UINT flags = HIWORD(wp);
  HMENU menu = (HMENU)lp;
  char text[512] = "";
  if (!(flags == 0xFFFF && !menu) && !(flags & (MF_SEPARATOR | MF_SYSMENU)) && ids) {
    // The table: a first pair for the commands, then (menu, string base)
    // pairs in either order up to a pair of zeros.
    auto baseOf = [&](HMENU h, UINT *base) {
      // Scans at most 31 pairs, starting after the commands pair. For example, {a, b, hSub, 500,
      // 0, 0} gives the submenu hSub base 500, and a pair written as {500, hSub} matches as well.
      for (int i = 2; i < 64 && (ids[i] || ids[i + 1]); i += 2) {
        if (ids[i] == (UINT)h) {
          *base = ids[i + 1];
          return true;
        }
        if (ids[i + 1] == (UINT)h) {
          *base = ids[i];
          return true;
        }
      }
      return false;
    };
    UINT stringId = 0;
    bool have = false;
    if (flags & MF_POPUP) {
      HMENU sub = GetSubMenu(menu, LOWORD(wp));
      UINT base = 0;
      if (sub && baseOf(sub, &base)) {
        stringId = base;
        have = true;
      }
    } else {
      // Help strings are keyed by the command itself.
      stringId = LOWORD(wp);
      have = true;
    }
    if (have) LoadStringA(inst, stringId, text, sizeof text);
  }
  char cls[64] = "";
  GetClassNameA(status, cls, sizeof cls);
  // A status bar gets the text in simple mode through SB_SETTEXTA; any other window gets it as its
  // window text.
  if (Upper(cls) == "MSCTLS_STATUSBAR32") {
    SendMessageA(status, WM_USER + 1 /* SB_SETTEXTA */, 255 /* SB_SIMPLEID */, (LPARAM)text);
  } else {
    SetWindowTextA(status, text);
  }
}
