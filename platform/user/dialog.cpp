// The dialog manager: templates, dialog units, the dialog procedure protocol,
// the keyboard interface, modal loops on any thread, and the scripted-answer
// hooks for tests.

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>

#include "dlgint.h"
#include "menuint.h"
#include "state.h"
#include "tavo/test_dialog.h"
#include "userint.h"
#include "win/dlg.h"

namespace tavo::user {

namespace {

// Button messages and styles the manager needs; the controls own the rest.
constexpr UINT kBmGetCheck = 0x00F0;
constexpr UINT kBmClick = 0x00F5;
constexpr UINT kBmSetStyle = 0x00F4;
constexpr DWORD kBsTypeMask = 0x0F, kBsPush = 0, kBsDefPush = 1, kBsGroupBox = 7;
constexpr DWORD kBsCheckBox = 2, kBsAutoCheckBox = 3, kBs3State = 5, kBsAuto3State = 6;
constexpr DWORD kBsRadio = 4, kBsAutoRadio = 9;
constexpr DWORD kSsNoPrefix = 0x80;

// Per-dialog state kept outside the window and keyed by handle in g_dialogs. tid is the creating
// thread. ended and result are set by EndDialog and read by the modal loop. baseX and baseY are
// the units used for template scaling and MapDialogRect. Info hands back these defaults for a
// handle that has no entry.
struct DlgInfo {
  DWORD tid = 0;
  bool modal = false;
  bool ended = false;
  INT_PTR result = 0;
  int defId = IDOK;
  HFONT font = 0;
  int baseX = 6, baseY = 13;
  HWND lastFocus = 0;
};

// One mutex guards g_dialogs, g_templates, g_strings, g_fontProvider and g_script. Code here
// copies what it needs under the lock and sends messages or calls handlers after releasing it.
std::mutex g_mx;
std::map<HWND, DlgInfo> g_dialogs;
std::vector<res::DialogTemplate> g_templates;
std::map<UINT, std::string> g_strings;
res::DialogFontProvider g_fontProvider = nullptr;

// ---- the scripted answers ----
struct Script {
  // on turns recording on. timeoutMs bounds a dialog that got no answer, and answeredMs bounds one
  // still open after its handler ran. Handlers are taken one per modal dialog, in the order they
  // were queued. boxes and failures are read back by the test functions.
  bool on = false;
  int timeoutMs = 3000;
  int answeredMs = 60000;
  std::deque<test::DialogHandler> handlers;
  std::vector<test::MessageBoxRecord> boxes;
  std::vector<std::string> failures;
};
Script g_script;

// Used for every case-insensitive comparison of class and template names here.
std::string Upper(std::string s) {
  for (char &c : s) c = (char)std::toupper((unsigned char)c);
  return s;
}

// The buffer is one longer than the reported length so the terminator fits. It is then cut to what
// GetWindowTextA returned, so a zero or negative result gives an empty string.
std::string TextOf(HWND h) {
  int n = GetWindowTextLengthA(h);
  std::string s((size_t)std::max(n, 0) + 1, '\0');
  int got = GetWindowTextA(h, s.data(), (int)s.size());
  s.resize((size_t)std::max(got, 0));
  return s;
}

std::string ClassOf(HWND h) {
  char buf[128] = {};
  GetClassNameA(h, buf, sizeof buf);
  return buf;
}

// Class names compare case-insensitively, so "button" and "Button" both count.
bool IsButton(HWND h) { return Upper(ClassOf(h)) == "BUTTON"; }

// The controls in tab order; a visible child that is a control parent (a
// property page) stands for its own controls.
void CollectControls(HWND parent, std::vector<HWND> *out, int depth) {
  // Siblings are walked in z-order, which CreateDialogCore makes the template order. Recursion
  // stops at depth 8; a container met there is added as one entry. A hidden container page is also
  // added as one entry instead of being entered.
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    DWORD st = (DWORD)GetWindowLongA(c, GWL_STYLE);
    if (depth < 8 && (GetWindowLongA(c, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) && (st & WS_VISIBLE)) {
      CollectControls(c, out, depth + 1);
    } else {
      out->push_back(c);
    }
  }
}

std::vector<HWND> Controls(HWND dlg) {
  std::vector<HWND> out;
  CollectControls(dlg, &out, 0);
  return out;
}

// Only direct children are searched, so ItemById cannot find a control on a nested page by its id.
// With duplicate ids the first child in z-order wins.
std::vector<HWND> DirectChildren(HWND dlg) {
  std::vector<HWND> out;
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
  return out;
}

HWND ItemById(HWND dlg, int id) {
  for (HWND c : DirectChildren(dlg))
    if (GetWindowLongA(c, GWL_ID) == id) return c;
  return 0;
}

// By the control's own styles: a dialog still hidden in WM_INITDIALOG has
// usable controls.
bool Usable(HWND c) {
  // Reads the style bits instead of calling IsWindowVisible, which would be false for every child
  // while the dialog itself is still hidden.
  DWORD st = (DWORD)GetWindowLongA(c, GWL_STYLE);
  return (st & WS_VISIBLE) && !(st & WS_DISABLED);
}

// Passes the key's wParam and the MSG pointer so a control can answer per key. With a null msg
// both arguments are zero.
UINT DlgCode(HWND c, MSG *msg) { return (UINT)SendMessageA(c, WM_GETDLGCODE, msg ? msg->wParam : 0, (LPARAM)msg); }

// The control of a dialog that holds hwnd (hwnd itself or its ancestor
// directly below the dialog).
HWND ControlOf(HWND dlg, HWND h) {
  // Walks up until the parent is the dialog or a control-parent window inside it, and returns the
  // window below that parent. For example, an edit inside a combo box inside the dialog yields the
  // combo box. Reaching a non-child window first gives 0.
  while (h) {
    HWND p = GetParent(h);
    if (p == dlg || (p && (GetWindowLongA(p, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) && IsChild(dlg, p))) return h;
    if (!(GetWindowLongA(h, GWL_STYLE) & WS_CHILD)) return 0;
    h = p;
  }
  return 0;
}

// Without DS_SETFONT the units are fixed at 8x16. Otherwise 6x13 is scaled by pointSize/8 and
// rounded: 10 pt gives (60+4)/8=8 and (130+4)/8=16, and 9 pt gives 7 and 15.
void DefaultUnits(int pointSize, bool setFont, int *bx, int *by) {
  if (!setFont) {
    *bx = 8;
    *by = 16;
    return;
  }
  // A zero or negative size falls back to 8 pt, which gives 6x13.
  if (pointSize <= 0) pointSize = 8;
  *bx = std::max(1, (6 * pointSize + 4) / 8);
  *by = std::max(1, (13 * pointSize + 4) / 8);
}

// call_once registers the class a single time per process, and later calls return the stored atom.
// DLGWINDOWEXTRA reserves the DWLP_ slots that DefDlgProcA reads.
ATOM DialogClass() {
  static std::once_flag once;
  static ATOM atom = 0;
  std::call_once(once, [] {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
    wc.lpfnWndProc = DefDlgProcA;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hbrBackground = (HBRUSH)(UINT_PTR)(COLOR_BTNFACE + 1);
    wc.lpszClassName = "#32770";
    atom = RegisterSystemClass(&wc);
  });
  return atom;
}

// Returns a copy, so the caller holds no lock while it uses the fields.
DlgInfo Info(HWND dlg) {
  std::lock_guard<std::mutex> g(g_mx);
  auto it = g_dialogs.find(dlg);
  return it == g_dialogs.end() ? DlgInfo{} : it->second;
}

void SetLastFocus(HWND dlg, HWND c) {
  std::lock_guard<std::mutex> g(g_mx);
  auto it = g_dialogs.find(dlg);
  if (it != g_dialogs.end()) it->second.lastFocus = c;
}

// Recording lastFocus lets WM_ACTIVATE and WM_SETFOCUS put the focus back later. A null control is
// ignored.
void FocusControl(HWND dlg, HWND c) {
  if (!c) return;
  SetFocus(c);
  SetLastFocus(dlg, c);
  // An edit's whole text is selected when Tab brings the focus to it.
  if (DlgCode(c, nullptr) & DLGC_HASSETSEL) SendMessageA(c, 0x00B1 /* EM_SETSEL */, 0, -1);
}

// A null start control makes GetNextDlgTabItem begin from the last control and wrap forward. The
// result is the first usable WS_TABSTOP control in tab order.
HWND FirstTabStop(HWND dlg) { return GetNextDlgTabItem(dlg, 0, FALSE); }

// "&&" is skipped as a literal ampersand. "Save && E&xit" yields 'x', and a trailing '&' yields 0.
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

// Lower-case letters, and codes 0xE0..0xFE other than 0xF7, move down by 32, so 'x' matches 'X'.
char Fold(char c) {
  unsigned char u = (unsigned char)c;
  if (u >= 'a' && u <= 'z') return (char)(u - 32);
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return (char)(u - 32);
  return c;
}

// A button gets the click message so it notifies the dialog as if it had been clicked. Any other
// control produces WM_COMMAND with its id directly. Null or disabled controls do nothing.
void PressButton(HWND dlg, HWND c) {
  if (!c || !IsWindowEnabled(c)) return;
  int id = GetWindowLongA(c, GWL_ID);
  if (IsButton(c)) {
    SendMessageA(c, kBmClick, 0, 0);
  } else {
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, 0), (LPARAM)c);
  }
}

}  // namespace

// ---------------------------------------------------------------- templates and strings

}  // namespace tavo::user

namespace tavo::res {

using namespace tavo::user;

// Unnamed templates match by id and named ones by case-insensitive name. A match is replaced in
// place, and otherwise the template is appended.
void RegisterDialog(const DialogTemplate &tmpl) {
  std::lock_guard<std::mutex> g(g_mx);
  for (auto &t : g_templates) {
    if ((tmpl.name.empty() && t.name.empty() && t.id == tmpl.id) ||
        (!tmpl.name.empty() && Upper(t.name) == Upper(tmpl.name))) {
      t = tmpl;
      return;
    }
  }
  g_templates.push_back(tmpl);
}

// Accepts an integer resource, a name, or a "#123" string, which matches an unnamed template with
// id 123. The returned pointer points into g_templates after the lock is gone, and the API
// functions below copy it at once.
const DialogTemplate *FindDialog(LPCSTR name) {
  if (!name) return nullptr;
  std::lock_guard<std::mutex> g(g_mx);
  for (auto &t : g_templates) {
    if (IS_INTRESOURCE(name)) {
      if (t.name.empty() && t.id == (int)(ULONG_PTR)name) return &t;
    } else if (!t.name.empty() && Upper(t.name) == Upper(name)) {
      return &t;
    } else if (name[0] == '#' && t.name.empty() && t.id == std::atoi(name + 1)) {
      return &t;
    }
  }
  return nullptr;
}

// A later registration of the same id replaces the text.
void RegisterString(UINT id, const std::string &text) {
  std::lock_guard<std::mutex> g(g_mx);
  g_strings[id] = text;
}

void RegisterStrings(const std::vector<std::pair<UINT, std::string>> &table) {
  std::lock_guard<std::mutex> g(g_mx);
  for (auto &[id, text] : table) g_strings[id] = text;
}

void SetDialogFontProvider(DialogFontProvider provider) {
  std::lock_guard<std::mutex> g(g_mx);
  g_fontProvider = provider;
}

// Both wrappers skip the lookup and build straight from the caller's template, modeless or modal.
HWND CreateDialogTemplate(HINSTANCE inst, const DialogTemplate &t, HWND owner, DLGPROC proc, LPARAM param) {
  return tavo::user::CreateDialogCore(inst, t, owner, proc, param, false);
}

INT_PTR DialogBoxTemplate(HINSTANCE inst, const DialogTemplate &t, HWND owner, DLGPROC proc, LPARAM param) {
  return tavo::user::DialogBoxCore(inst, t, owner, proc, param, nullptr);
}

}  // namespace tavo::res

namespace tavo::user {

// ---------------------------------------------------------------- creation

HWND CreateDialogCore(HINSTANCE inst, const res::DialogTemplate &t, HWND owner, DLGPROC proc, LPARAM param,
                      bool modal) {
  // Makes sure the "#32770" class exists before any dialog window is created.
  DialogClass();
  bool setFont = (t.style & DS_SETFONT) != 0;
  int bx = 0, by = 0;
  HFONT font = 0;
  res::DialogFontProvider provider;
  {
    std::lock_guard<std::mutex> g(g_mx);
    // With no provider set, MappedDialogFont supplies the font.
    provider = g_fontProvider ? g_fontProvider : MappedDialogFont;
  }
  // The provider's font is kept only with DS_SETFONT, a successful call and positive units.
  // Otherwise the font is dropped and DefaultUnits decides.
  if (!(setFont && provider && provider(t.fontFace.c_str(), t.pointSize, &font, &bx, &by) && bx > 0 && by > 0)) {
    font = 0;
    DefaultUnits(t.pointSize, setFont, &bx, &by);
  }

  // A child given as owner stands for its top-level window; a child dialog
  // (a property page) keeps its parent.
  if (owner && !(t.style & WS_CHILD)) {
    HWND root = GetAncestor(owner, GA_ROOT);
    if (root) owner = root;
  }
  // WS_VISIBLE is removed so the dialog appears only after WM_INITDIALOG. WS_EX_CONTROLPARENT lets
  // an enclosing dialog treat this one as a page in CollectControls and ControlOf.
  DWORD style = t.style & ~WS_VISIBLE;
  DWORD ex = t.exStyle | WS_EX_CONTROLPARENT;
  if (t.style & DS_MODALFRAME) ex |= WS_EX_DLGMODALFRAME;
  // A modal dialog is always top-level, even if the template says WS_CHILD.
  if (modal) style &= ~WS_CHILD;
  // x and cx are in quarters of bx, y and cy in eighths of by. With bx=6, cx=200 gives 300 px;
  // with by=13, cy=100 gives 1300/8, rounded to 163.
  RECT r{0, 0, MulDivRound(t.cx, bx, 4), MulDivRound(t.cy, by, 8)};
  int clientW = r.right, clientH = r.bottom;
  // Grows the client rectangle to the window size for the frame that this style and extended style
  // bring.
  AdjustWindowRectEx(&r, style, FALSE, ex);
  int w = r.right - r.left, h = r.bottom - r.top;
  int x = MulDivRound(t.x, bx, 4), y = MulDivRound(t.y, by, 8);
  if (!(style & WS_CHILD)) {
    // The dialog centres on the owner's window rectangle when the owner is visible and not
    // minimized, and on the work area otherwise. It is then clamped into the work area; a dialog
    // wider than the work area ends at its left edge.
    if (t.style & DS_CENTER) {
      RECT wa{};
      SystemParametersInfoA(SPI_GETWORKAREA, 0, &wa, 0);
      RECT around = wa;
      if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &around);
      x = around.left + (around.right - around.left - w) / 2;
      y = around.top + (around.bottom - around.top - h) / 2;
      x = std::max((int)wa.left, std::min(x, (int)wa.right - w));
      y = std::max((int)wa.top, std::min(y, (int)wa.bottom - h));
    } else if (owner && !(t.style & DS_ABSALIGN)) {
      POINT o{0, 0};
      ClientToScreen(owner, &o);
      x += o.x;
      y += o.y;
    }
  }
  (void)clientW;
  (void)clientH;
  const char *cls = t.className.empty() ? "#32770" : t.className.c_str();
  // The dialog procedure is attached only after this call, so messages sent during creation get
  // only the default handling.
  HWND dlg = CreateWindowExA(ex, cls, t.caption.c_str(), style, x, y, w, h, owner, 0, inst, nullptr);
  if (!dlg) return 0;
  {
    std::lock_guard<std::mutex> g(g_mx);
    // operator[] creates the entry. From here on EndDialog, MapDialogRect and DefDlgProcA can find
    // this dialog.
    DlgInfo &d = g_dialogs[dlg];
    d.tid = GetCurrentThreadId();
    d.modal = modal;
    d.font = font;
    d.baseX = bx;
    d.baseY = by;
  }
  SetWindowLongPtrA(dlg, DWLP_DLGPROC, (LONG_PTR)proc);
  if (font) SendMessageA(dlg, WM_SETFONT, (WPARAM)font, FALSE);

  // Remembers the first BUTTON item whose type is BS_DEFPUSHBUTTON. If there is none, the DlgInfo
  // default of IDOK stays.
  int defId = 0;
  for (const auto &it : t.items) {
    DWORD cs = it.style | WS_CHILD;
    // Each of position and size is scaled on its own, as the dialog manager does.
    RECT cr{MulDivRound(it.x, bx, 4), MulDivRound(it.y, by, 8), 0, 0};
    cr.right = cr.left + MulDivRound(it.cx, bx, 4);
    cr.bottom = cr.top + MulDivRound(it.cy, by, 8);
    HWND c = CreateWindowExA(it.exStyle, it.className.c_str(), it.text.c_str(), cs, cr.left, cr.top,
                             cr.right - cr.left, cr.bottom - cr.top, dlg, (HMENU)(UINT_PTR)(UINT)it.id, inst, nullptr);
    // A control that fails to be created destroys the whole dialog and returns 0, unless
    // DS_NOFAILCREATE lets the dialog go on without it.
    if (!c) {
      if (!(t.style & DS_NOFAILCREATE)) {
        DestroyWindow(dlg);
        return 0;
      }
      continue;
    }
    // Template order is tab order: each control goes below the ones before it.
    SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    if (font) SendMessageA(c, WM_SETFONT, (WPARAM)font, FALSE);
    // Only the first default push button in template order is taken.
    if (!defId && Upper(it.className) == "BUTTON" && (it.style & kBsTypeMask) == kBsDefPush) defId = it.id;
  }
  if (defId) {
    std::lock_guard<std::mutex> g(g_mx);
    g_dialogs[dlg].defId = defId;
  }
  HWND first = FirstTabStop(dlg);
  // The procedure gets the first tab stop as wParam. Without a procedure the result counts as
  // TRUE.
  LRESULT init = proc ? proc(dlg, WM_INITDIALOG, (WPARAM)first, param) : TRUE;
  // The procedure may destroy the dialog inside WM_INITDIALOG.
  if (!IsWindow(dlg)) return 0;
  // A nonzero result sets the focus on the first tab stop. A zero result keeps whatever focus the
  // procedure set and records it as lastFocus if it lies inside the dialog.
  if (init && first) {
    FocusControl(dlg, first);
  } else {
    HWND f = GetFocus();
    if (f && IsChild(dlg, f)) SetLastFocus(dlg, ControlOf(dlg, f));
  }
  // Only a template with WS_VISIBLE is shown here; RunModal shows modal dialogs itself.
  if (t.style & WS_VISIBLE) {
    ShowWindow(dlg, SW_SHOWNORMAL);
    if (t.style & DS_SETFOREGROUND) SetForegroundWindow(dlg);
  }
  return dlg;
}

// Uses 64-bit products and rounds halves away from zero: (3,6,4) gives (18+2)/4=5, and (-3,6,4)
// gives -5. den must not be zero.
int MulDivRound(int v, int num, int den) {
  long long p = (long long)v * num;
  return (int)(p >= 0 ? (p + den / 2) / den : -((-p + den / 2) / den));
}

// ---------------------------------------------------------------- the modal loop

namespace {

// Task mode disables every enabled top-level window of this thread except the dialog. Otherwise
// only the owner is disabled. Only windows this code disabled are listed, so windows already
// disabled stay disabled afterwards.
void DisableForModal(HWND dlg, HWND owner, bool task, std::vector<HWND> *disabled) {
  if (task) {
    // The dialog itself is one of the thread's top-level windows by now: it
    // stays enabled, or it could never take the keyboard.
    DWORD me = GetCurrentThreadId();
    for (HWND top : ChildrenOf(0)) {
      if (top != dlg && ThreadOf(top) == me && IsWindowEnabled(top)) {
        EnableWindow(top, FALSE);
        disabled->push_back(top);
      }
    }
  } else if (owner && IsWindowEnabled(owner)) {
    EnableWindow(owner, FALSE);
    disabled->push_back(owner);
  }
}

}  // namespace

// Disables and shows, answers from the script if one runs, pumps messages until the entry is ended
// or gone, then re-enables, hides, hands activation back, destroys the window and drops the entry.
INT_PTR RunModal(HWND dlg, HWND owner, bool taskModal, const ModalHook &hook) {
  std::vector<HWND> disabled;
  // A dialog without an owner gives the activation back to the window that
  // had it, as an owned one gives it to its owner.
  const HWND vorher = owner ? 0 : GetActiveWindow();
  DisableForModal(dlg, owner, taskModal, &disabled);
  ShowWindow(dlg, SW_SHOWNORMAL);
  SetForegroundWindow(dlg);
  {
    DlgInfo d = Info(dlg);
    if (d.lastFocus && IsWindow(d.lastFocus)) SetFocus(d.lastFocus);
  }

  // The scripted answer, if a script runs.
  bool scripted = false;
  // Each modal dialog takes at most one queued handler, moved out under the lock and called after
  // it is released. When no script runs, the deadline below is never checked.
  test::DialogHandler handler;
  int timeoutMs = 0, answeredMs = 0;
  {
    std::lock_guard<std::mutex> g(g_mx);
    if (g_script.on) {
      scripted = true;
      timeoutMs = g_script.timeoutMs;
      answeredMs = g_script.answeredMs;
      if (!g_script.handlers.empty()) {
        handler = std::move(g_script.handlers.front());
        g_script.handlers.pop_front();
      }
    }
  }
  // Starts as the unanswered bound and is replaced by answeredMs once a handler has run.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool waitingForTimeout = false;
  // An answer that left the dialog open (its keys missed, or it was meant
  // for a dialog that never came and this one took it) has a bound too.
  bool answeredStillOpen = false;
  if (scripted) {
    test::ShownDialog shown = test::CaptureDialog(dlg);
    if (hook.describe) hook.describe(&shown);
    // A nonzero handler result ends the dialog with that value. A zero result leaves it to what
    // the handler did itself. Either way the answeredMs bound starts.
    if (handler) {
      INT_PTR r = handler(shown);
      if (r && IsWindow(dlg)) EndDialog(dlg, r);
      answeredStillOpen = true;
      deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(answeredMs);
    } else if (hook.defaultAnswer) {
      EndDialog(dlg, hook.defaultAnswer());
    } else {
      // With neither, the dialog is cancelled after timeoutMs and a failure is recorded.
      waitingForTimeout = true;
    }
  }

  MSG msg;
  bool quit = false;
  int quitCode = 0;
  // The ended flag is checked before each message, so EndDialog from any thread stops the loop
  // once the thread wakes.
  for (;;) {
    {
      std::lock_guard<std::mutex> g(g_mx);
      auto it = g_dialogs.find(dlg);
      if (it == g_dialogs.end() || it->second.ended) break;
    }
    if (!IsWindow(dlg)) break;
    // A null window filter pumps every message of the thread, so other windows keep working while
    // the dialog is up.
    if (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
      // WM_QUIT ends the dialog with result 0, and the quit is posted again after cleanup.
      if (msg.message == WM_QUIT) {
        // The loop that called the dialog must see the quit too.
        quit = true;
        quitCode = (int)msg.wParam;
        std::lock_guard<std::mutex> g(g_mx);
        auto it = g_dialogs.find(dlg);
        if (it != g_dialogs.end()) {
          it->second.ended = true;
          it->second.result = 0;
        }
        break;
      }
      // Messages for the dialog are handled and dispatched inside IsDialogMessageA. Only those for
      // other windows are dispatched here.
      if (!IsDialogMessageA(dlg, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      continue;
    }
    // continue sends the loop back to the ended check, which now stops it.
    if (waitingForTimeout && std::chrono::steady_clock::now() >= deadline) {
      std::string caption = TextOf(dlg);
      {
        std::lock_guard<std::mutex> g(g_mx);
        g_script.failures.push_back("dialog \"" + caption + "\" was not answered");
      }
      std::fprintf(stderr, "dialog \"%s\" was not answered; ended with IDCANCEL\n", caption.c_str());
      EndDialog(dlg, IDCANCEL);
      continue;
    }
    // Only one of the two flags is ever set, so the shared deadline always belongs to the armed
    // case.
    if (answeredStillOpen && std::chrono::steady_clock::now() >= deadline) {
      std::string caption = TextOf(dlg);
      {
        std::lock_guard<std::mutex> g(g_mx);
        g_script.failures.push_back("dialog \"" + caption + "\" was still open " + std::to_string(answeredMs) +
                                    " ms after its scripted answer");
      }
      std::fprintf(stderr, "dialog \"%s\" was still open %d ms after its scripted answer; ended with IDCANCEL\n",
                   caption.c_str(), answeredMs);
      EndDialog(dlg, IDCANCEL);
      continue;
    }
    // Waits at most 50 ms for input, so the deadlines are checked at least that often while the
    // dialog is idle.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }

  // The result must be read before ForgetDialog removes the entry; WM_NCDESTROY keeps modal
  // entries for this.
  INT_PTR result = 0;
  {
    std::lock_guard<std::mutex> g(g_mx);
    auto it = g_dialogs.find(dlg);
    if (it != g_dialogs.end()) result = it->second.result;
  }
  // The owner comes back before the dialog goes, so activation returns to it.
  for (HWND h : disabled)
    if (IsWindow(h)) EnableWindow(h, TRUE);
  if (IsWindow(dlg)) {
    // Hiding without activation first lets the check below see whether the dialog still holds
    // activation.
    SetWindowPos(dlg, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const HWND tilbage = owner ? owner : vorher;
    // Activation is moved only if the dialog still has it, and only to a visible, living window.
    if (tilbage && tilbage != dlg && IsWindow(tilbage) && IsWindowVisible(tilbage) && GetActiveWindow() == dlg)
      SetActiveWindow(tilbage);
    DestroyWindow(dlg);
  }
  // The modal entry outlives WM_NCDESTROY, so it is removed here.
  ForgetDialog(dlg);
  // Re-posts the quit so the caller's own loop ends too.
  if (quit) PostQuitMessage(quitCode);
  return result;
}

// Owners are reduced to their top-level window for both creation and disabling. The function
// returns -1 when creation fails.
INT_PTR DialogBoxCore(HINSTANCE inst, const res::DialogTemplate &t, HWND owner, DLGPROC proc, LPARAM param,
                      const ModalHook *hook) {
  if (owner) {
    HWND root = GetAncestor(owner, GA_ROOT);
    if (root) owner = root;
  }
  HWND dlg = CreateDialogCore(inst, t, owner, proc, param, true);
  // WM_INITDIALOG may have destroyed the dialog, which also makes CreateDialogCore return 0.
  if (!dlg) return -1;
  {
    // EndDialog in WM_INITDIALOG ends it before it is shown.
    DlgInfo d = Info(dlg);
    if (d.ended) {
      DestroyWindow(dlg);
      ForgetDialog(dlg);
      return d.result;
    }
  }
  // Always runs as owner-modal; without a hook, the empty ModalHook gives no describe call and no
  // default answer.
  return RunModal(dlg, owner, false, hook ? *hook : ModalHook{});
}

}  // namespace tavo::user

using namespace tavo::user;

// ---------------------------------------------------------------- the API

INT_PTR DialogBoxParamA(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  // A missing template fails with ERROR_RESOURCE_NAME_NOT_FOUND and -1, the same value as a failed
  // creation.
  const tavo::res::DialogTemplate *t = tavo::res::FindDialog(name);
  if (!t) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return -1;
  }
  // The pointer from FindDialog points into a vector that RegisterDialog can grow. The copy keeps
  // the template stable while the dialog is built.
  tavo::res::DialogTemplate copy = *t;
  return DialogBoxCore(inst, copy, owner, proc, param, nullptr);
}

HWND CreateDialogParamA(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  const tavo::res::DialogTemplate *t = tavo::res::FindDialog(name);
  if (!t) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  tavo::res::DialogTemplate copy = *t;
  return CreateDialogCore(inst, copy, owner, proc, param, false);
}

// Only marks the entry; the window is not destroyed here. For a modal dialog RunModal does the
// rest. An unknown handle fails with ERROR_INVALID_WINDOW_HANDLE.
BOOL EndDialog(HWND dlg, INT_PTR result) {
  DWORD tid = 0;
  bool modal = false;
  {
    std::lock_guard<std::mutex> g(g_mx);
    auto it = g_dialogs.find(dlg);
    if (it == g_dialogs.end()) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    it->second.ended = true;
    it->second.result = result;
    tid = it->second.tid;
    modal = it->second.modal;
  }
  // The modal loop runs on the dialog's own thread; wake it wherever we are.
  if (modal) {
    // Wakes the owning thread and posts WM_NULL so a loop blocked in MsgWaitForMultipleObjects
    // returns and sees the flag. This works from any thread.
    WakeThread(tid);
    PostMessageA(dlg, WM_NULL, 0, 0);
  }
  return TRUE;
}

namespace {

// For these messages the dialog procedure's return value is itself the result. For all others a
// nonzero return only means handled, and the result comes from DWLP_MSGRESULT.
bool ReturnsValueDirectly(UINT msg) {
  switch (msg) {
    case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC:
    case 0x0039 /* WM_COMPAREITEM */: case 0x002E /* WM_VKEYTOITEM */: case 0x002F /* WM_CHARTOITEM */:
    case 0x0037 /* WM_QUERYDRAGICON */: case WM_INITDIALOG:
      return true;
  }
  return false;
}

}  // namespace

LRESULT DefDlgProcA(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  DLGPROC proc = (DLGPROC)GetWindowLongPtrA(dlg, DWLP_DLGPROC);
  if (proc) {
    // Clearing the slot first makes a handled message that set no result return 0.
    SetWindowLongPtrA(dlg, DWLP_MSGRESULT, 0);
    INT_PTR r = proc(dlg, msg, wp, lp);
    // The procedure may destroy the dialog; its return value is then passed on untouched.
    if (!IsWindow(dlg)) return r;
    // A zero return falls through to the default handling below.
    if (r) return ReturnsValueDirectly(msg) ? r : GetWindowLongPtrA(dlg, DWLP_MSGRESULT);
  }
  switch (msg) {
    // Close turns into an IDCANCEL command, unless a Cancel button exists and is disabled. With no
    // Cancel button, lParam is 0.
    case WM_CLOSE: {
      HWND cancel = ItemById(dlg, IDCANCEL);
      if (!cancel || IsWindowEnabled(cancel)) PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), (LPARAM)cancel);
      return 0;
    }
    case DM_GETDEFID: {
      DlgInfo d = Info(dlg);
      // DC_HASDEFID goes in the high word; a defId of 0 reports no default.
      return d.defId ? MAKELONG(d.defId, DC_HASDEFID) : 0;
    }
    case DM_SETDEFID: {
      std::lock_guard<std::mutex> g(g_mx);
      auto it = g_dialogs.find(dlg);
      if (it != g_dialogs.end()) it->second.defId = (int)wp;
      return TRUE;
    }
    // A nonzero LOWORD(lp) means wp is the target handle. Otherwise a nonzero wp moves to the
    // previous tab stop and zero moves to the next.
    case WM_NEXTDLGCTL: {
      HWND target;
      if (LOWORD(lp)) {
        target = (HWND)wp;
      } else {
        HWND f = ControlOf(dlg, GetFocus());
        target = GetNextDlgTabItem(dlg, f, wp != 0);
      }
      if (target) FocusControl(dlg, target);
      return 0;
    }
    case WM_GETFONT:
      return (LRESULT)Info(dlg).font;
    // Deactivation saves the focused control. Activation falls through so the saved focus is
    // restored.
    case WM_ACTIVATE:
      if (LOWORD(wp) == WA_INACTIVE) {
        HWND f = GetFocus();
        if (f && IsChild(dlg, f)) SetLastFocus(dlg, ControlOf(dlg, f));
        return 0;
      }
      [[fallthrough]];
    // Uses the saved control if it still exists, otherwise the first tab stop. With neither,
    // activation goes to DefWindowProcA.
    case WM_SETFOCUS: {
      DlgInfo d = Info(dlg);
      HWND f = d.lastFocus && IsWindow(d.lastFocus) ? d.lastFocus : FirstTabStop(dlg);
      if (f) SetFocus(f);
      else if (msg == WM_ACTIVATE) return DefWindowProcA(dlg, msg, wp, lp);
      return 0;
    }
    // A modeless entry is erased here. A modal one is only marked ended, so RunModal leaves its
    // loop and can still read the result.
    case WM_NCDESTROY: {
      {
        std::lock_guard<std::mutex> g(g_mx);
        auto it = g_dialogs.find(dlg);
        // A modal loop still reads its result; it removes the entry itself.
        if (it != g_dialogs.end()) {
          if (!it->second.modal) g_dialogs.erase(it);
          else it->second.ended = true;
        }
      }
      return DefWindowProcA(dlg, msg, wp, lp);
    }
  }
  return DefWindowProcA(dlg, msg, wp, lp);
}

// Searches circularly from the control, skipping controls without WS_TABSTOP or not usable. If no
// other control qualifies, ctl itself comes back, which may be null.
HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous) {
  std::vector<HWND> all = Controls(dlg);
  if (all.empty()) return 0;
  int n = (int)all.size();
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (all[i] == ctl) start = i;
  // An unknown ctl starts the search at the first control going forward or the last going
  // backward. With n=4 and previous, start 0 gives index (0-1+8)%4=3 first.
  if (start < 0) start = previous ? 0 : n - 1;
  for (int k = 1; k <= n; ++k) {
    // Adding n*2 keeps the left operand of % non-negative when going backward.
    int i = previous ? (start - k + n * 2) % n : (start + k) % n;
    HWND c = all[i];
    if ((GetWindowLongA(c, GWL_STYLE) & WS_TABSTOP) && Usable(c)) return c;
  }
  return ctl;
}

// Moves inside ctl's group, skipping unusable controls but ignoring WS_TABSTOP. If ctl is unknown,
// the first control comes back.
HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous) {
  std::vector<HWND> all = Controls(dlg);
  int n = (int)all.size();
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (all[i] == ctl) at = i;
  // Groups are found by scanning back to the nearest WS_GROUP and forward to the control before
  // the next one. With WS_GROUP at 2 and 5 and at=3, first is 2 and last is 4.
  if (at < 0) return n ? all[0] : 0;
  // The group runs from its WS_GROUP control to the control before the next one.
  int first = at;
  while (first > 0 && !(GetWindowLongA(all[first], GWL_STYLE) & WS_GROUP)) --first;
  int last = at;
  while (last + 1 < n && !(GetWindowLongA(all[last + 1], GWL_STYLE) & WS_GROUP)) ++last;
  int size = last - first + 1;
  for (int k = 1; k < size; ++k) {
    // Continuing that example with size 3, forward gives first+(1+1)%3=4 and backward gives
    // first+(1-1+6)%3=2.
    int i = first + (previous ? (at - first - k + size * 2) % size : (at - first + k) % size);
    if (Usable(all[i])) return all[i];
  }
  return ctl;
}

// Uses the units this dialog was built with, rounding as MulDivRound does. A handle without an
// entry fails with ERROR_INVALID_WINDOW_HANDLE.
BOOL MapDialogRect(HWND dlg, LPRECT r) {
  if (!r) return FALSE;
  std::lock_guard<std::mutex> g(g_mx);
  auto it = g_dialogs.find(dlg);
  if (it == g_dialogs.end()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  int bx = it->second.baseX, by = it->second.baseY;
  r->left = MulDivRound(r->left, bx, 4);
  r->right = MulDivRound(r->right, bx, 4);
  r->top = MulDivRound(r->top, by, 8);
  r->bottom = MulDivRound(r->bottom, by, 8);
  return TRUE;
}

// Returns fixed units, matching what DefaultUnits gives without DS_SETFONT.
LONG GetDialogBaseUnits(void) { return MAKELONG(8, 16); }

// The buffer is emptied first, so a missing control leaves "" behind.
UINT GetDlgItemTextA(HWND dlg, int id, LPSTR buf, int size) {
  if (!buf || size <= 0) return 0;
  buf[0] = 0;
  HWND c = ItemById(dlg, id);
  if (!c) return 0;
  int n = GetWindowTextA(c, buf, size);
  return n > 0 ? (UINT)n : 0;
}

BOOL SetDlgItemTextA(HWND dlg, int id, LPCSTR text) {
  HWND c = ItemById(dlg, id);
  if (!c) return FALSE;
  return SetWindowTextA(c, text ? text : "");
}

// Accepts optional spaces, an optional '-' only when isSigned, then digits, then optional spaces.
// Anything else returns 0 with *ok FALSE.
UINT GetDlgItemInt(HWND dlg, int id, BOOL *ok, BOOL isSigned) {
  if (ok) *ok = FALSE;
  char buf[64];
  // The function gives up only when the control is missing. Empty text from an existing control
  // goes on and fails the digit check.
  if (!GetDlgItemTextA(dlg, id, buf, sizeof buf) && !ItemById(dlg, id)) return 0;
  const char *p = buf;
  while (*p == ' ') ++p;
  bool neg = false;
  if (isSigned && *p == '-') {
    neg = true;
    ++p;
  }
  if (!std::isdigit((unsigned char)*p)) return 0;
  unsigned long long v = 0;
  while (std::isdigit((unsigned char)*p)) {
    v = v * 10 + (unsigned)(*p - '0');
    // Checking after each digit stops v from overflowing. The signed limit 0x80000000 is allowed
    // here for "-2147483648".
    if (v > (isSigned ? 0x80000000ull : 0xFFFFFFFFull)) return 0;  // out of range: not translated
    ++p;
  }
  while (*p == ' ') ++p;
  if (*p) return 0;
  // A positive signed value above 0x7FFFFFFF, such as "2147483648", is rejected. "-2147483648"
  // returns 0x80000000.
  if (isSigned && !neg && v > 0x7FFFFFFFull) return 0;
  if (ok) *ok = TRUE;
  return neg ? (UINT)(-(long long)v) : (UINT)v;
}

// A signed value is printed through int, so 0xFFFFFFFF becomes "-1".
BOOL SetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned) {
  char buf[32];
  if (isSigned) std::snprintf(buf, sizeof buf, "%d", (int)value);
  else std::snprintf(buf, sizeof buf, "%u", value);
  return SetDlgItemTextA(dlg, id, buf);
}

LRESULT SendDlgItemMessageA(HWND dlg, int id, UINT msg, WPARAM wp, LPARAM lp) {
  HWND c = ItemById(dlg, id);
  return c ? SendMessageA(c, msg, wp, lp) : 0;
}

// Any message for the dialog or its descendants is taken, either handled as a key or translated
// and dispatched here, and TRUE comes back. Callers must not dispatch it again. Messages for other
// windows return FALSE.
BOOL IsDialogMessageA(HWND dlg, LPMSG msg) {
  if (!msg || !dlg || !IsWindow(dlg)) return FALSE;
  if (msg->hwnd != dlg && !IsChild(dlg, msg->hwnd)) return FALSE;
  HWND ctl = ControlOf(dlg, msg->hwnd);
  // The dialog itself has no dialog code; 0 lets every key below apply.
  UINT code = msg->hwnd != dlg ? DlgCode(msg->hwnd, msg) : 0;
  // DLGC_WANTALLKEYS gives every key down to the control.
  if (msg->message == WM_KEYDOWN && !(code & DLGC_WANTALLKEYS)) {
    bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (msg->wParam) {
      case VK_TAB:
        if (code & DLGC_WANTTAB) break;
        // Ctrl+Tab is left to the control.
        if (GetKeyState(VK_CONTROL) < 0) break;
        FocusControl(dlg, GetNextDlgTabItem(dlg, ctl, shift));
        return TRUE;
      case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: {
        if (code & DLGC_WANTARROWS) break;
        // Left and Up go backward in the group, Right and Down forward.
        HWND next = GetNextDlgGroupItem(dlg, ctl, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
        if (next && next != ctl) {
          FocusControl(dlg, next);
          // A radio button is clicked as it gets the focus, so the selection follows the arrows.
          if (DlgCode(next, nullptr) & DLGC_RADIOBUTTON) SendMessageA(next, kBmClick, 0, 0);
        }
        // Arrow keys are used up even when there is nowhere to move.
        return TRUE;
      }
      case VK_RETURN: {
        HWND target = 0;
        UINT fc = ctl ? DlgCode(ctl, nullptr) : 0;
        // A usable push button with the focus takes Return itself. Otherwise the default id is
        // used, with IDOK when there is none.
        if (ctl && (fc & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && Usable(ctl)) {
          target = ctl;
        }
        int id;
        if (target) {
          id = GetWindowLongA(target, GWL_ID);
        } else {
          LRESULT def = SendMessageA(dlg, DM_GETDEFID, 0, 0);
          id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
          target = ItemById(dlg, id);
        }
        // A disabled target swallows the key. When no control has the id, the command is still
        // sent with lParam 0.
        if (target && !IsWindowEnabled(target)) return TRUE;
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, 0), (LPARAM)target);
        return TRUE;
      }
      // F1 asks the dialog for help about the focused control, or about the dialog when none has
      // the focus.
      case VK_F1: {
        HELPINFO hi{};
        hi.cbSize = sizeof hi;
        hi.iContextType = 1;  // HELPINFO_WINDOW
        hi.iCtrlId = ctl ? GetWindowLongA(ctl, GWL_ID) : 0;
        hi.hItemHandle = ctl ? ctl : dlg;
        SendMessageA(dlg, WM_HELP, 0, (LPARAM)&hi);
        return TRUE;
      }
      // Escape is swallowed only when a Cancel button exists and is disabled. Otherwise IDCANCEL
      // is sent, with lParam 0 if there is no Cancel button.
      case VK_ESCAPE: {
        HWND cancel = ItemById(dlg, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) return TRUE;
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), (LPARAM)cancel);
        return TRUE;
      }
    }
  }
  // Alt+key (WM_SYSCHAR) always looks for a mnemonic. A plain character does so only when the
  // control does not want characters. Space and control codes never do.
  bool sys = msg->message == WM_SYSCHAR;
  if ((sys || (msg->message == WM_CHAR && !(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)))) && msg->wParam > ' ') {
    char want = Fold((char)msg->wParam);
    std::vector<HWND> all = Controls(dlg);
    for (size_t i = 0; i < all.size(); ++i) {
      HWND c = all[i];
      if (!Usable(c)) continue;
      DWORD st = GetWindowLongA(c, GWL_STYLE);
      std::string cls = Upper(ClassOf(c));
      // SS_NOPREFIX labels show '&' literally and so carry no mnemonic.
      if (cls == "STATIC" && (st & kSsNoPrefix)) continue;
      // Controls are tried in tab order and the first match wins.
      if (Fold(MnemonicOf(TextOf(c))) != want || !MnemonicOf(TextOf(c))) continue;
      // Group boxes act like labels and pass the focus on.
      bool button = cls == "BUTTON" && (st & kBsTypeMask) != kBsGroupBox;
      if (button) {
        DWORD type = st & kBsTypeMask;
        // Push buttons are pressed. Other buttons get the focus, and check boxes and radio buttons
        // are also clicked.
        if (type == kBsPush || type == kBsDefPush) {
          PressButton(dlg, c);
        } else {
          FocusControl(dlg, c);
          if (type == kBsCheckBox || type == kBsAutoCheckBox || type == kBs3State || type == kBsAuto3State ||
              type == kBsRadio || type == kBsAutoRadio)
            SendMessageA(c, kBmClick, 0, 0);
        }
      } else {
        // A label gives the focus to the next control that takes it.
        for (size_t j = i + 1; j < all.size(); ++j) {
          // The label's own WS_TABSTOP does not matter; only later controls are searched, and no
          // wrap-around takes place.
          if ((GetWindowLongA(all[j], GWL_STYLE) & WS_TABSTOP) && Usable(all[j])) {
            FocusControl(dlg, all[j]);
            break;
          }
        }
      }
      return TRUE;
    }
    // An unmatched Alt+key beeps and is used up. An unmatched plain character falls through to
    // normal dispatch.
    if (sys) {
      MessageBeep(0);
      return TRUE;
    }
  }
  TranslateMessage(msg);
  DispatchMessageA(msg);
  return TRUE;
}

// The instance is ignored, and strings come only from RegisterString(s). A missing id empties the
// buffer and fails with ERROR_RESOURCE_NAME_NOT_FOUND.
int LoadStringA(HINSTANCE, UINT id, LPSTR buf, int size) {
  if (!buf || size <= 0) return 0;
  std::lock_guard<std::mutex> g(g_mx);
  auto it = g_strings.find(id);
  if (it == g_strings.end()) {
    buf[0] = 0;
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  // Truncates to size-1 characters: "Hello" with size 4 gives "Hel" and returns 3.
  size_t n = std::min(it->second.size(), (size_t)size - 1);
  std::memcpy(buf, it->second.data(), n);
  buf[n] = 0;
  return (int)n;
}

// ---------------------------------------------------------------- test hooks

namespace tavo::test {

// The first control with the id wins; ControlByText likewise matches exact, case-sensitive text.
const DialogControl *ShownDialog::Control(int id) const {
  for (auto &c : controls)
    if (c.id == id) return &c;
  return nullptr;
}

const DialogControl *ShownDialog::ControlByText(const std::string &t) const {
  for (auto &c : controls)
    if (c.text == t) return &c;
  return nullptr;
}

// Takes a snapshot in tab order that includes controls on visible nested pages. checked is read
// only for buttons.
ShownDialog CaptureDialog(HWND dlg) {
  ShownDialog s;
  s.hwnd = dlg;
  s.caption = TextOf(dlg);
  for (HWND c : Controls(dlg)) {
    DialogControl dc;
    dc.hwnd = c;
    dc.className = ClassOf(c);
    dc.id = GetWindowLongA(c, GWL_ID);
    dc.text = TextOf(c);
    dc.style = (DWORD)GetWindowLongA(c, GWL_STYLE);
    // Other classes keep whatever default DialogControl gives checked.
    if (Upper(dc.className) == "BUTTON") dc.checked = (int)SendMessageA(c, kBmGetCheck, 0, 0);
    s.controls.push_back(dc);
  }
  return s;
}

// Resets all script state, dropping earlier handlers, records and failures, before turning
// recording on.
void StartDialogScript(int timeoutMs, int answeredMs) {
  std::lock_guard<std::mutex> g(g_mx);
  g_script = Script{};
  g_script.on = true;
  g_script.timeoutMs = timeoutMs;
  // The answered bound is at least the unanswered one: (500, 2000) keeps 2000, and (3000, 1000)
  // becomes 3000.
  g_script.answeredMs = std::max(answeredMs, timeoutMs);
}

void AnswerNextDialog(DialogHandler handler) {
  std::lock_guard<std::mutex> g(g_mx);
  g_script.handlers.push_back(std::move(handler));
}

std::vector<MessageBoxRecord> MessageBoxesShown() {
  std::lock_guard<std::mutex> g(g_mx);
  return g_script.boxes;
}

// Returns a copy and clears nothing; handlers still queued count as a failure.
std::vector<std::string> DialogFailures() {
  std::lock_guard<std::mutex> g(g_mx);
  auto f = g_script.failures;
  // These are handlers no modal dialog took while the script ran.
  if (!g_script.handlers.empty())
    f.push_back(std::to_string(g_script.handlers.size()) + " scripted answer(s) were never used");
  return f;
}

// Clears everything and turns recording and scripted answers off.
void StopDialogScript() {
  std::lock_guard<std::mutex> g(g_mx);
  g_script = Script{};
}

}  // namespace tavo::test

namespace tavo::user {

// Outside a script, message boxes are not recorded.
void RecordMessageBox(const std::string &caption, const std::string &text, UINT type, int result) {
  std::lock_guard<std::mutex> g(g_mx);
  if (g_script.on) g_script.boxes.push_back({caption, text, type, result});
}

// Used by the modal paths, whose entries survive WM_NCDESTROY; erasing a missing handle does
// nothing.
void ForgetDialog(HWND dlg) {
  std::lock_guard<std::mutex> g(g_mx);
  g_dialogs.erase(dlg);
}

}  // namespace tavo::user
