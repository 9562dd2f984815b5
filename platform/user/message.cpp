// Thread queues: sending, posting, the message loop, timers and the update
// region that makes WM_PAINT.
//
// Order of what a thread takes from its queue: messages sent from other
// threads (handled at once, never returned), posted messages, WM_QUIT once no
// posted message is left, input, WM_PAINT, then WM_TIMER. WM_PAINT and
// WM_TIMER are made only when nothing before them is waiting, so a window
// that never validates starves its timers, as on Windows.

#include <algorithm>
#include <atomic>
#include <cstring>

#include "state.h"

namespace tavo::user {

// When set, Invoke logs each message before calling the procedure; it is read relaxed, so a change
// reaches other threads without ordering against anything else.
std::atomic<bool> g_logging{false};
std::atomic<int> g_beeps{0};

namespace {

// Fixed once at static initialization; NowMs counts from it, so message times are relative to
// process start.
const Clock::time_point g_epoch = Clock::now();

// Per-thread state: the thread's queue, the cross-thread send it is handling now (read by
// InSendMessage and ReplyMessage), and the time and cursor point of the last message taken (read
// by GetMessageTime and GetMessagePos).
struct ThreadCtx {
  std::shared_ptr<Queue> q;
  Sent *inSend = nullptr;
  DWORD msgTime = 0;
  POINT msgPt{};
  ~ThreadCtx();
};
// Thread-local, so the destructor below runs when each thread exits.
thread_local ThreadCtx t_ctx;

// Runs only for a thread that ever made a queue. Marking the queue dead makes PostTo, Notify and
// SendCross refuse it from then on; the senders still waiting on it are released with 0, its
// windows are destroyed, and it leaves the registry.
ThreadCtx::~ThreadCtx() {
  if (!q) return;
  State &s = S();
  Lock l(s.mx);
  q->dead = true;
  // Whoever waits for this thread's answer gets 0 now.
  for (auto &x : q->sent) {
    x->done = true;
    x->result = 0;
    if (x->from) WakeL(x->from.get());
  }
  q->sent.clear();
  DestroyThreadWindows(q.get(), l);
  // Sent::from holds shared pointers to sender queues, so this queue object can outlive its
  // registration while a sender still refers to it.
  s.queues.erase(q->tid);
  q.reset();
}

// Runs one message sent from another thread, on the receiving thread. The three internal messages
// go straight to their functions; any other reaches the window procedure only if the window still
// exists and belongs to this thread, else the answer is 0.
void HandleSent(const std::shared_ptr<Sent> &s) {
  LRESULT r = 0;
  // Saved and restored so that a send handled while another is being handled leaves the outer one
  // current again for ReplyMessage.
  Sent *prev = t_ctx.inSend;
  t_ctx.inSend = s.get();
  if (s->msg == kSetWindowPos) {
    r = DoInternalPos(s->hwnd, s->lParam);
  } else if (s->msg == kShowWindow) {
    r = ShowWindow(s->hwnd, (int)s->wParam);
  } else if (s->msg == kActivate) {
    ActivateWindow(s->hwnd, (int)s->wParam);
  } else {
    WNDPROC proc = nullptr;
    bool ok = false;
    {
      // The procedure is read under the lock but called without it, so it can call back into
      // functions that take the lock.
      Lock l(S().mx);
      Wnd *w = W(s->hwnd);
      if (w && w->tid == GetCurrentThreadId()) {
        proc = w->proc;
        ok = true;
      }
    }
    if (ok) r = Invoke(proc, s->hwnd, s->msg, s->wParam, s->lParam);
  }
  t_ctx.inSend = prev;
  Lock l(S().mx);
  // done is already set when ReplyMessage answered early or the sender timed out; then the
  // procedure's return value is dropped. A Notify message has no from, so nobody is woken.
  if (!s->done) {
    s->result = r;
    s->done = true;
    if (s->from) WakeL(s->from.get());
  }
}

// Sends across threads; the caller keeps answering what is sent to it.
LRESULT SendCross(HWND h, UINT m, WPARAM wp, LPARAM lp, DWORD timeoutMs, bool *timedOut) {
  // Returns 0 without sending when the window is gone or its thread has no live queue.
  Lock l(S().mx);
  Wnd *w = W(h);
  if (!w) return 0;
  // May create the caller's queue here, so a thread that never read messages can still take sends
  // while it waits.
  Queue *self = SelfQueue();
  Queue *target = QueueOf(w->tid);
  if (!target || target->dead) return 0;
  auto s = std::make_shared<Sent>();
  s->hwnd = h;
  s->msg = m;
  s->wParam = wp;
  s->lParam = lp;
  // The shared pointer keeps the sender's queue object alive for the wake-up even if the target
  // answers late.
  s->from = t_ctx.q;
  target->sent.push_back(s);
  WakeL(target);
  auto deadline = timeoutMs == INFINITE ? Clock::time_point::max() : Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!s->done) {
    // Sends arriving at the waiting thread are handled before it sleeps again, with the lock
    // released while they run; two threads sending to each other therefore both make progress
    // instead of waiting forever.
    if (!self->sent.empty()) {
      auto in = self->sent.front();
      self->sent.pop_front();
      l.unlock();
      HandleSent(in);
      l.lock();
      continue;
    }
    if (timeoutMs == INFINITE) {
      // Any wake of this queue (a post, an invalidation, an answer) ends the wait; the loop checks
      // done and the incoming sends again.
      self->cv.wait(l);
    } else if (self->cv.wait_until(l, deadline) == std::cv_status::timeout && !s->done) {
      // Too late: the answer, when it comes, goes nowhere.
      s->done = true;
      // Clearing from also keeps HandleSent from waking this thread later.
      s->from.reset();
      if (timedOut) *timedOut = true;
      return 0;
    }
  }
  return s->result;
}

// 0 and 0 accept every message. A minimum above the maximum wraps: with 0x400 and 0x10, 0x500 and
// 0x5 match but 0x100 does not.
bool InRange(UINT m, UINT fmin, UINT fmax) {
  if (fmin == 0 && fmax == 0) return true;
  if (fmin > fmax) return m >= fmin || m <= fmax;
  return m >= fmin && m <= fmax;
}

// Filter 0 takes everything; the all-ones filter takes only messages with no window; any other
// filter takes that window and its descendants.
bool HwndMatchesL(HWND filter, HWND h) {
  if (filter == 0) return true;
  if (filter == (HWND)0xFFFFFFFFu) return h == 0;
  return h == filter || IsDescendantL(filter, h);
}

// Depth first, a parent before its children in list order, so the first window found wins. An
// invisible window hides its whole subtree; the desktop is searched through but never returned
// itself.
HWND FindPaintL(HWND root, DWORD tid, HWND filter) {
  Wnd *w = W(root);
  if (!w) return 0;
  if (root != S().desktop) {
    if (!(w->style & WS_VISIBLE)) return 0;
    if (w->tid == tid && HasUpdateL(w) && HwndMatchesL(filter, root)) return root;
  }
  for (HWND c : w->children)
    if (HWND f = FindPaintL(c, tid, filter)) return f;
  return 0;
}

// Appends a minus b as up to four pieces: full-width bands above and below b, then the left and
// right parts of the rows they share. For a {0,0,10,10} and b {2,3,5,6}: {0,0,10,3}, {0,6,10,10},
// {0,3,2,6}, {5,3,10,6}. Rectangles that only touch count as not overlapping and a is kept whole.
void SubtractRect(const RECT &a, const RECT &b, std::vector<RECT> &out) {
  if (b.right <= a.left || b.left >= a.right || b.bottom <= a.top || b.top >= a.bottom) {
    out.push_back(a);
    return;
  }
  if (b.top > a.top) out.push_back(RECT{a.left, a.top, a.right, b.top});
  if (b.bottom < a.bottom) out.push_back(RECT{a.left, b.bottom, a.right, a.bottom});
  LONG t = std::max(a.top, b.top), bo = std::min(a.bottom, b.bottom);
  if (b.left > a.left) out.push_back(RECT{a.left, t, b.left, bo});
  if (b.right < a.right) out.push_back(RECT{b.right, t, a.right, bo});
}

// With no rectangle everything is cleared, internal paint included; with one, the rectangle is cut
// out and erase is dropped only once nothing is left, while internal paint stays.
void ValidateL(Wnd *w, const RECT *r) {
  if (!r) {
    w->update.clear();
    w->erase = false;
    w->internalPaint = false;
    return;
  }
  std::vector<RECT> out;
  for (auto &x : w->update) SubtractRect(x, *r, out);
  w->update.swap(out);
  if (w->update.empty()) w->erase = false;
}

// Applies the flags to the window, then recurses; touched collects every window visited so the
// caller can fire hooks after releasing the lock. Children are included with RDW_ALLCHILDREN, or
// without RDW_NOCHILDREN when the window lacks WS_CLIPCHILDREN.
void RedrawL(Wnd *w, const RECT *r, UINT flags, std::vector<HWND> &touched) {
  if (flags & RDW_INVALIDATE) InvalidateL(w, r, (flags & RDW_ERASE) != 0);
  if (flags & RDW_INTERNALPAINT) w->internalPaint = true;
  if (flags & RDW_VALIDATE) {
    ValidateL(w, r);
    // RDW_NOERASE is honoured only together with RDW_VALIDATE.
    if (flags & RDW_NOERASE) w->erase = false;
  }
  if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
  touched.push_back(w->h);
  bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
  if (!children) return;
  for (HWND c : w->children) {
    Wnd *cw = W(c);
    if (!cw) continue;
    // The child's part of the rectangle, in the child's client coordinates.
    RECT cr{cw->client.left, cw->client.top, cw->client.right, cw->client.bottom};
    if (r) {
      RECT x{std::max(r->left, cr.left), std::max(r->top, cr.top), std::min(r->right, cr.right),
             std::min(r->bottom, cr.bottom)};
      if (x.left >= x.right || x.top >= x.bottom) continue;
      // For a child at {10,10,50,30} and a rectangle {0,0,20,20}: the overlap is {10,10,20,20},
      // passed on as {0,0,10,10}. A child outside the rectangle is skipped with its subtree.
      RECT local{x.left - cr.left, x.top - cr.top, x.right - cr.left, x.bottom - cr.top};
      RedrawL(cw, &local, flags, touched);
    } else {
      RedrawL(cw, nullptr, flags, touched);
    }
  }
}

// Paints synchronously: WM_PAINT is sent only to a window with something pending, once each, then
// the same for its children. A hidden window stops the walk for its subtree.
void PaintNow(HWND h, bool children) {
  bool need = false;
  std::vector<HWND> kids;
  {
    Lock l(S().mx);
    Wnd *w = W(h);
    if (!w || !IsShownL(w)) return;
    need = HasUpdateL(w);
    // The child list is copied because Send runs without the lock and the procedure may change the
    // tree; a child destroyed meanwhile is skipped by the check at the top.
    if (children) kids = w->children;
  }
  if (need) Send(h, WM_PAINT, 0, 0);
  for (HWND c : kids) PaintNow(c, children);
}

// Timers are keyed by window and id together. The pointer stays valid only while the lock is held
// and the list is not changed.
Timer *FindTimerL(Queue *q, HWND h, UINT_PTR id) {
  for (auto &t : q->timers)
    if (t.hwnd == h && t.id == id) return &t;
  return nullptr;
}

}  // namespace

State &S() {
  // Created on first use, thread-safely by the language rules for local statics, and never
  // deleted, so it is still there for ThreadCtx destructors run late. The desktop takes the first
  // handle and covers the whole screen.
  static State *s = [] {
    auto *st = new State;
    auto d = std::make_unique<Wnd>();
    d->h = st->nextHandle;
    st->nextHandle += 4;
    d->style = WS_VISIBLE | WS_POPUP | WS_CLIPCHILDREN;
    d->rect = RECT{0, 0, st->screenW, st->screenH};
    d->client = d->rect;
    st->desktop = d->h;
    st->windows[d->h] = std::move(d);
    return st;
  }();
  return *s;
}

// Every shown caller holds the lock, since the registry is shared by all threads.
Queue *QueueOf(DWORD tid) {
  auto it = S().queues.find(tid);
  return it == S().queues.end() ? nullptr : it->second.get();
}

// Makes and registers the calling thread's queue on first use; shown callers hold the lock.
Queue *SelfQueue() {
  if (!t_ctx.q) {
    t_ctx.q = std::make_shared<Queue>();
    t_ctx.q->tid = GetCurrentThreadId();
    S().queues[t_ctx.q->tid] = t_ctx.q;
  }
  return t_ctx.q.get();
}

void WakeL(Queue *q) {
  if (q) q->cv.notify_all();
}

DWORD NowMs() {
  // Milliseconds since g_epoch plus 1000, so the first values are about 1000; the cast to DWORD
  // wraps after about 49.7 days.
  return (DWORD)std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - g_epoch).count() + 1000;
}

void SetMessageInfo(DWORD time, POINT pt) {
  t_ctx.msgTime = time;
  t_ctx.msgPt = pt;
}

bool InSendMessageNow() { return t_ctx.inSend != nullptr; }

LRESULT Invoke(WNDPROC proc, HWND h, UINT m, WPARAM w, LPARAM l) {
  if (g_logging.load(std::memory_order_relaxed)) LogMessage(h, m, w, l);
  // A window without a procedure gets the default processing.
  if (!proc) return DefWindowProcA(h, m, w, l);
  return proc(h, m, w, l);
}

// On the window's own thread the procedure is called directly, nested inside the caller; on
// another thread the call waits without limit in SendCross. A window whose tid is 0 answers 0.
LRESULT Send(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  WNDPROC proc;
  {
    Lock l(S().mx);
    Wnd *w = W(h);
    if (!w || w->tid == 0) return 0;
    if (w->tid != SelfQueue()->tid) {
      l.unlock();
      return SendCross(h, m, wp, lp, INFINITE, nullptr);
    }
    proc = w->proc;
  }
  return Invoke(proc, h, m, wp, lp);
}

// Like Send on the same thread; for another thread the message is queued without a reply wanted
// and no sender, and this returns at once, dropping the result.
void Notify(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  Lock l(S().mx);
  Wnd *w = W(h);
  if (!w || w->tid == 0) return;
  if (w->tid == SelfQueue()->tid) {
    WNDPROC proc = w->proc;
    l.unlock();
    Invoke(proc, h, m, wp, lp);
    return;
  }
  Queue *q = QueueOf(w->tid);
  if (!q || q->dead) return;
  auto s = std::make_shared<Sent>();
  s->hwnd = h;
  s->msg = m;
  s->wParam = wp;
  s->lParam = lp;
  s->wantsReply = false;
  q->sent.push_back(s);
  WakeL(q);
}

bool HasUpdateL(const Wnd *w) { return !w->update.empty() || w->internalPaint; }

// The rectangle is in client coordinates and clipped to the client size. The erase request sticks
// even when the clipped rectangle is empty; a rectangle already inside one stored rectangle adds
// nothing.
void InvalidateL(Wnd *w, const RECT *r, bool erase) {
  RECT cr{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  RECT x = cr;
  if (r) {
    x = RECT{std::max(r->left, cr.left), std::max(r->top, cr.top), std::min(r->right, cr.right),
             std::min(r->bottom, cr.bottom)};
  }
  if (erase) w->erase = true;
  if (x.left >= x.right || x.top >= x.bottom) return;
  for (auto &u : w->update)
    if (u.left <= x.left && u.top <= x.top && u.right >= x.right && u.bottom >= x.bottom) return;
  w->update.push_back(x);
  // Past 32 pieces the region collapses into their bounding box, which can cover more than was
  // invalidated.
  if (w->update.size() > 32) {
    RECT b = w->update[0];
    for (auto &u : w->update) {
      b.left = std::min(b.left, u.left);
      b.top = std::min(b.top, u.top);
      b.right = std::max(b.right, u.right);
      b.bottom = std::max(b.bottom, u.bottom);
    }
    w->update.assign(1, b);
  }
  // Wakes the owner thread so a waiting GetMessage looks for WM_PAINT.
  WakeL(QueueOf(w->tid));
}

// One pass per wake-up in the order the file's head describes; every step that changes the queue
// restarts the pass from the top. Sent messages are handled whatever the filter.
bool PeekCore(MSG *out, HWND hwnd, UINT fmin, UINT fmax, UINT flags, bool wait, DWORD timeoutMs) {
  auto deadline = timeoutMs == INFINITE ? Clock::time_point::max() : Clock::now() + std::chrono::milliseconds(timeoutMs);
  Lock l(S().mx);
  Queue *q = SelfQueue();
  bool remove = (flags & PM_REMOVE) != 0;
  for (;;) {
    if (!q->sent.empty()) {
      auto in = q->sent.front();
      q->sent.pop_front();
      l.unlock();
      HandleSent(in);
      l.lock();
      continue;
    }
    bool again = false;
    for (auto it = q->posted.begin(); it != q->posted.end(); ++it) {
      // An internal activation reached before any matching message runs here and is never
      // returned, even to a filtered peek.
      if (it->message == kActivate) {
        MSG m = *it;
        q->posted.erase(it);
        l.unlock();
        ActivateWindow(m.hwnd, (int)m.wParam);
        l.lock();
        again = true;
        break;
      }
      if (!HwndMatchesL(hwnd, it->hwnd) || !InRange(it->message, fmin, fmax)) continue;
      *out = *it;
      if (remove) q->posted.erase(it);
      SetMessageInfo(out->time, out->pt);
      return true;
    }
    if (again) continue;
    // WM_QUIT ignores the window and range filter; only a removing call clears the flag.
    if (q->quit && q->posted.empty()) {
      *out = MSG{0, WM_QUIT, (WPARAM)q->quitCode, 0, NowMs(), S().cursor};
      if (remove) q->quit = false;
      SetMessageInfo(out->time, out->pt);
      return true;
    }
    for (auto it = q->cooked.begin(); it != q->cooked.end(); ++it) {
      if (!HwndMatchesL(hwnd, it->hwnd) || !InRange(it->message, fmin, fmax)) continue;
      *out = *it;
      if (remove) q->cooked.erase(it);
      SetMessageInfo(out->time, out->pt);
      return true;
    }
    // Raw input is cooked one event at a time, and the pass restarts so the messages it produces
    // are looked at first.
    if (!q->raw.empty()) {
      RawInput ev = q->raw.front();
      q->raw.pop_front();
      CookInput(q, ev, l);
      continue;
    }
    // WM_PAINT is never removed from anywhere; it comes again until the window's update region and
    // internal paint flag are cleared.
    if (InRange(WM_PAINT, fmin, fmax)) {
      if (HWND p = FindPaintL(S().desktop, q->tid, hwnd)) {
        *out = MSG{p, WM_PAINT, 0, 0, NowMs(), S().cursor};
        SetMessageInfo(out->time, out->pt);
        return true;
      }
    }
    auto now = Clock::now();
    Clock::time_point next = deadline;
    // The earliest overdue timer is returned; next keeps the soonest due time to bound the wait.
    // Removing reschedules from now, not from the old due time, so missed ticks do not pile up.
    if (InRange(WM_TIMER, fmin, fmax)) {
      Timer *due = nullptr;
      for (auto &t : q->timers) {
        if (!HwndMatchesL(hwnd, t.hwnd)) continue;
        if (t.due <= now && (!due || t.due < due->due)) due = &t;
        next = std::min(next, t.due);
      }
      if (due) {
        *out = MSG{due->hwnd, WM_TIMER, due->id, (LPARAM)due->proc, NowMs(), S().cursor};
        if (remove) due->due = now + std::chrono::milliseconds(due->elapse);
        SetMessageInfo(out->time, out->pt);
        return true;
      }
    }
    Track &tr = S().track;
    // Hover tracking of one of this thread's windows queues a single Hover event once due and
    // restarts to cook it; until then its due time bounds the wait. A destroyed window disarms it.
    if (tr.hoverArmed) {
      Wnd *tw = W(tr.hwnd);
      if (!tw) {
        tr.hoverArmed = false;
      } else if (tw->tid == q->tid) {
        if (tr.hoverDue <= now) {
          tr.hoverArmed = false;
          RawInput ev{RawKind::Hover};
          ev.hwnd = tr.hwnd;
          ev.pt = S().cursor;
          ev.time = NowMs();
          q->raw.push_back(ev);
          continue;
        }
        next = std::min(next, tr.hoverDue);
      }
    }
    // Peeks never wait; a wait ends with false once the deadline passes, and any wake simply
    // reruns the pass.
    if (!wait || now >= deadline) return false;
    if (next == Clock::time_point::max()) q->cv.wait(l);
    else q->cv.wait_until(l, next);
  }
}

void WakeThread(DWORD tid) {
  Lock l(S().mx);
  WakeL(QueueOf(tid));
}

// Hands over the region and clears it, erase and internal paint too; the result is whether there
// were rectangles, so internal paint alone gives false.
bool TakeUpdateRegion(HWND h, std::vector<RECT> *rects, bool *erase) {
  Lock l(S().mx);
  Wnd *w = W(h);
  if (!w) return false;
  bool any = !w->update.empty();
  if (rects) *rects = w->update;
  if (erase) *erase = w->erase;
  w->update.clear();
  w->erase = false;
  w->internalPaint = false;
  return any;
}

// Copies the region without clearing anything.
bool PeekUpdateRegion(HWND h, std::vector<RECT> *rects) {
  Lock l(S().mx);
  Wnd *w = W(h);
  if (!w) return false;
  if (rects) *rects = w->update;
  return !w->update.empty();
}

void SetEraseHandler(EraseHandler handler) {
  Lock l(S().mx);
  S().eraseHandler = handler;
}

}  // namespace tavo::user

using namespace tavo::user;

// ---------------------------------------------------------------- sending

LRESULT SendMessageA(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (h == HWND_BROADCAST) {
    // Sends to each window ChildrenOf(0) lists, one after another, and answers 0.
    for (HWND t : ChildrenOf(0)) Send(t, m, wp, lp);
    return 0;
  }
  if (!IsWindow(h)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return Send(h, m, wp, lp);
}

// The flags are ignored. On the window's own thread the timeout does not apply and the call always
// succeeds. Across threads only a timeout fails; a window gone or a dead thread still gives 1 with
// result 0.
LRESULT SendMessageTimeoutA(HWND h, UINT m, WPARAM wp, LPARAM lp, UINT, UINT timeout, DWORD_PTR *result) {
  if (result) *result = 0;
  WNDPROC proc;
  {
    Lock l(S().mx);
    Wnd *w = W(h);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    if (w->tid != SelfQueue()->tid) {
      l.unlock();
      bool timedOut = false;
      LRESULT r = SendCross(h, m, wp, lp, timeout, &timedOut);
      if (timedOut) {
        SetLastError(ERROR_TIMEOUT);
        return 0;
      }
      if (result) *result = (DWORD_PTR)r;
      return 1;
    }
    proc = w->proc;
  }
  LRESULT r = Invoke(proc, h, m, wp, lp);
  if (result) *result = (DWORD_PTR)r;
  return 1;
}

BOOL SendNotifyMessageA(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (!IsWindow(h)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Notify(h, m, wp, lp);
  return TRUE;
}

BOOL InSendMessage(void) { return InSendMessageNow() ? TRUE : FALSE; }

BOOL ReplyMessage(LRESULT result) {
  // Only a message from another thread has someone waiting to be let go.
  Sent *s = t_ctx.inSend;
  if (!s) return FALSE;
  Lock l(S().mx);
  // Already answered, by an earlier call or by the sender giving up; after a successful call
  // HandleSent drops the procedure's own return value.
  if (s->done) return FALSE;
  s->result = result;
  s->done = true;
  if (s->from) WakeL(s->from.get());
  return TRUE;
}

// ---------------------------------------------------------------- posting

namespace {
// The caller holds the lock; the message is stamped with the current time and cursor.
bool PostTo(Queue *q, HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (!q || q->dead) return false;
  q->posted.push_back(MSG{h, m, wp, lp, NowMs(), S().cursor});
  WakeL(q);
  return true;
}
}  // namespace

BOOL PostMessageA(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  Lock l(S().mx);
  // A zero window posts to the calling thread's own queue.
  if (h == 0) return PostTo(SelfQueue(), 0, m, wp, lp);
  // Goes to each direct child of the desktop, on its owner thread's queue; failures are ignored
  // and the result is always TRUE.
  if (h == HWND_BROADCAST) {
    if (Wnd *d = W(S().desktop))
      for (HWND t : d->children)
        if (Wnd *w = W(t)) PostTo(QueueOf(w->tid), t, m, wp, lp);
    return TRUE;
  }
  Wnd *w = W(h);
  if (!w || w->tid == 0) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (!PostTo(QueueOf(w->tid), h, m, wp, lp)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL PostThreadMessageA(DWORD tid, UINT m, WPARAM wp, LPARAM lp) {
  Lock l(S().mx);
  // The caller's own queue is made first, so posting to oneself works before any read; another
  // thread without a queue fails.
  if (tid == GetCurrentThreadId()) SelfQueue();
  if (!PostTo(QueueOf(tid), 0, m, wp, lp)) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  return TRUE;
}

// A flag, not a posted message: a second call only replaces the code, and WM_QUIT comes once the
// posted messages are gone.
void PostQuitMessage(int code) {
  Lock l(S().mx);
  Queue *q = SelfQueue();
  q->quit = true;
  q->quitCode = code;
  WakeL(q);
}

// ---------------------------------------------------------------- the loop

namespace {
// 0 and the all-ones filter pass; any other filter must be a window of the calling thread.
bool FilterWindowOk(HWND h) {
  if (h == 0 || h == (HWND)0xFFFFFFFFu) return true;
  Lock l(S().mx);
  Wnd *w = W(h);
  return w && w->tid == GetCurrentThreadId();
}
}  // namespace

// Blocks without limit; FALSE only for WM_QUIT, -1 for a bad filter or no MSG.
BOOL GetMessageA(LPMSG msg, HWND h, UINT fmin, UINT fmax) {
  if (!msg || !FilterWindowOk(h)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  PeekCore(msg, h, fmin, fmax, PM_REMOVE, true, INFINITE);
  return msg->message != WM_QUIT;
}

BOOL PeekMessageA(LPMSG msg, HWND h, UINT fmin, UINT fmax, UINT remove) {
  if (!msg || !FilterWindowOk(h)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return PeekCore(msg, h, fmin, fmax, remove, false, 0) ? TRUE : FALSE;
}

BOOL WaitMessage(void) {
  MSG m;
  // Nothing is removed, so this returns at once while anything is already waiting.
  PeekCore(&m, 0, 0, 0, PM_NOREMOVE, true, INFINITE);
  return TRUE;
}

// Both words carry the same bits of what is waiting now, masked by flags; nothing is tracked as
// new since an earlier call. Cooked messages other than keys and moves count as buttons.
DWORD GetQueueStatus(UINT flags) {
  Lock l(S().mx);
  Queue *q = SelfQueue();
  DWORD st = 0;
  if (!q->posted.empty()) st |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
  if (!q->sent.empty()) st |= QS_SENDMESSAGE;
  auto classify = [&](RawKind k) {
    if (k == RawKind::Key || k == RawKind::Char) st |= QS_KEY;
    else if (k == RawKind::Button) st |= QS_MOUSEBUTTON;
    else if (k == RawKind::Close) st |= QS_POSTMESSAGE;
    else st |= QS_MOUSEMOVE;
  };
  for (auto &r : q->raw) classify(r.kind);
  for (auto &m : q->cooked) {
    if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) st |= QS_KEY;
    else if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) st |= QS_MOUSEMOVE;
    else st |= QS_MOUSEBUTTON;
  }
  auto now = Clock::now();
  for (auto &t : q->timers)
    if (t.due <= now) st |= QS_TIMER;
  if (FindPaintL(S().desktop, q->tid, 0)) st |= QS_PAINT;
  st &= flags;
  return MAKELONG(st, st);
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE *handles, BOOL waitAll, DWORD ms, DWORD mask) {
  auto deadline = ms == INFINITE ? Clock::time_point::max() : Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (count > 0) {
      // Handles are polled with a zero timeout each round.
      DWORD r = WaitForMultipleObjects(count, handles, waitAll, 0);
      if (r != WAIT_TIMEOUT) return r;
    }
    // Queue input that passes the mask wins, reported as the index one past the last handle.
    if (HIWORD(GetQueueStatus(mask))) return WAIT_OBJECT_0 + count;
    auto now = Clock::now();
    if (now >= deadline) return WAIT_TIMEOUT;
    // Kernel objects cannot wake this wait, so it looks again every few milliseconds.
    auto until = count > 0 ? std::min(deadline, now + std::chrono::milliseconds(2)) : deadline;
    Lock l(S().mx);
    Queue *q = SelfQueue();
    // Pending sent, posted or raw input skips the sleep and checks again at once.
    if (!q->sent.empty() || !q->posted.empty() || !q->raw.empty()) continue;
    if (until == Clock::time_point::max()) q->cv.wait(l);
    else q->cv.wait_until(l, until);
  }
}

LRESULT DispatchMessageA(const MSG *m) {
  if (!m) return 0;
  // A timer procedure runs only while a timer with that window, id and procedure still exists; a
  // message of a killed or reset timer goes on to the window procedure instead.
  if (m->message == WM_TIMER && m->lParam) {
    bool known = false;
    {
      Lock l(S().mx);
      Queue *q = SelfQueue();
      Timer *t = FindTimerL(q, m->hwnd, m->wParam);
      known = t && (LPARAM)t->proc == m->lParam;
    }
    if (known) {
      ((TIMERPROC)m->lParam)(m->hwnd, WM_TIMER, m->wParam, NowMs());
      return 0;
    }
  }
  if (!m->hwnd) return 0;
  WNDPROC proc;
  {
    Lock l(S().mx);
    Wnd *w = W(m->hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    // Dispatching another thread's window is refused.
    if (w->tid != GetCurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return 0;
    }
    proc = w->proc;
  }
  return Invoke(proc, m->hwnd, m->message, m->wParam, m->lParam);
}

DWORD GetMessagePos(void) {
  // Coordinates are packed as signed 16-bit: x -5 becomes the low word 0xFFFB.
  return (DWORD)MAKELONG((WORD)(SHORT)t_ctx.msgPt.x, (WORD)(SHORT)t_ctx.msgPt.y);
}

LONG GetMessageTime(void) { return (LONG)t_ctx.msgTime; }

UINT RegisterWindowMessageA(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string key;
  // Only ASCII capitals are lowered, so "MyMsg" and "MYMSG" get one value.
  for (const char *p = name; *p; ++p) key += (char)((*p >= 'A' && *p <= 'Z') ? *p + 32 : *p);
  Lock l(S().mx);
  auto it = S().registeredMessages.find(key);
  if (it != S().registeredMessages.end()) return it->second;
  // Values come one by one from nextRegisteredMessage; past 0xFFFF registration gives 0.
  if (S().nextRegisteredMessage > 0xFFFF) return 0;
  UINT v = S().nextRegisteredMessage++;
  S().registeredMessages[key] = v;
  return v;
}

// ---------------------------------------------------------------- timers

UINT_PTR SetTimer(HWND h, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  Lock l(S().mx);
  Queue *q;
  if (h) {
    Wnd *w = W(h);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    // A window timer lives on the queue of the window's thread, whichever thread sets it.
    q = QueueOf(w->tid);
    if (!q) return 0;
  } else {
    q = SelfQueue();
  }
  // Elapse is held to 10 .. 0x7FFFFFFF milliseconds.
  elapse = std::clamp<UINT>(elapse, 10u, 0x7FFFFFFFu);
  auto due = Clock::now() + std::chrono::milliseconds(elapse);
  // A thread timer keeps its id only when that id already exists; id 0 or an unknown id gets a
  // fresh one above 0x7F00 from a counter shared by all threads under the lock.
  if (!h && (id == 0 || !FindTimerL(q, 0, id))) {
    static UINT_PTR nextThreadTimer = 0x7F00;
    do {
      id = ++nextThreadTimer;
    } while (FindTimerL(q, 0, id));
  }
  // Setting an existing timer replaces its elapse and procedure and restarts it from now.
  if (Timer *t = FindTimerL(q, h, id)) {
    t->elapse = elapse;
    t->proc = proc;
    t->due = due;
  } else {
    q->timers.push_back(Timer{h, id, elapse, proc, due});
  }
  WakeL(q);
  // A window timer with id 0 is reported as 1.
  return id ? id : 1;
}

// Only the exact window and id match; with window 0 only the caller's thread timers are searched.
// WM_TIMER is made on demand, so nothing arrives after removal.
BOOL KillTimer(HWND h, UINT_PTR id) {
  Lock l(S().mx);
  Queue *q;
  if (h) {
    Wnd *w = W(h);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    q = QueueOf(w->tid);
  } else {
    q = SelfQueue();
  }
  if (!q) return FALSE;
  auto &t = q->timers;
  auto it = std::find_if(t.begin(), t.end(), [&](const Timer &x) { return x.hwnd == h && x.id == id; });
  if (it == t.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  t.erase(it);
  return TRUE;
}

// ---------------------------------------------------------------- update region

BOOL InvalidateRect(HWND h, const RECT *r, BOOL erase) {
  // Children are reached by the rules in RedrawL.
  return RedrawWindow(h, r, 0, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

// Only the window's own region: a parent that painted itself has not
// painted its children, even where it drew over them.
BOOL ValidateRect(HWND h, const RECT *r) { return RedrawWindow(h, r, 0, RDW_VALIDATE | RDW_NOCHILDREN); }

// The bounding box of the stored pieces, all zero when empty; the erase argument is ignored.
BOOL GetUpdateRect(HWND h, LPRECT rc, BOOL) {
  Lock l(S().mx);
  Wnd *w = W(h);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  RECT b{0, 0, 0, 0};
  bool first = true;
  for (auto &u : w->update) {
    if (first) b = u;
    else b = RECT{std::min(b.left, u.left), std::min(b.top, u.top), std::max(b.right, u.right),
                  std::max(b.bottom, u.bottom)};
    first = false;
  }
  if (rc) *rc = b;
  return !w->update.empty();
}

BOOL UpdateWindow(HWND h) {
  if (!IsWindow(h)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Paints now, the window and every shown descendant with something pending.
  PaintNow(h, true);
  return TRUE;
}

// The region argument is ignored. Hooks fire after the lock is released, only when invalidating.
BOOL RedrawWindow(HWND h, const RECT *r, HRGN, UINT flags) {
  std::vector<HWND> touched;
  {
    Lock l(S().mx);
    if (!h) return TRUE;  // the desktop paints nothing of its own
    Wnd *w = W(h);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    RedrawL(w, r, flags, touched);
  }
  if (flags & RDW_INVALIDATE)
    for (HWND t : touched) FireHook(t, WindowEvent::Invalidated);
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
    // Painting now takes children unless RDW_NOCHILDREN, whatever WS_CLIPCHILDREN says, unlike the
    // flag walk above.
    bool children = (flags & RDW_ALLCHILDREN) != 0 || !(flags & RDW_NOCHILDREN);
    PaintNow(h, children);
  }
  return TRUE;
}
