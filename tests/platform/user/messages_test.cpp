// Queues: sending across threads, nested loops, the order of what a thread
// takes from its queue, timers and painting.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "user_support.h"

using namespace usertest;

namespace {

// The window another thread makes, within 10 s. One that never comes ends
// the program with that said: the thread still making it cannot be joined,
// and waiting on would hold the run until the test's limit.
HWND VentPaaVindue(const std::atomic<HWND> &w, const char *hvad) {
  // The deadline is fixed once before polling starts; the loop checks every millisecond, so a
  // handle stored by the other thread is seen about 1 ms later at most.
  const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!w && std::chrono::steady_clock::now() < frist) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // std::_Exit skips destructors, so the caller's still-joinable std::thread is never destroyed
  // (that would call std::terminate), and the program ends with status 1.
  if (!w) {
    std::fprintf(stderr, "%s did not come within 10 s\n", hvad);
    std::_Exit(1);
  }
  return w;
}

// Runs the calling thread's loop until pred holds (or a generous time passes).
template <class Pred>
void PumpUntil(Pred pred) {
  // When the 10 s run out the function returns without complaint; the caller's own checks then
  // report whatever did not happen.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  MSG m;
  while (!pred() && std::chrono::steady_clock::now() < end) {
    // Empties the queue before pred is checked again, so one pass can dispatch several messages; a
    // send from another thread is also handled while PeekMessageA runs.
    while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    // Waits at most 20 ms, or less if any input reaches the thread; there are no handles, so only
    // the queue can wake it. Checking pred first avoids that wait when the last dispatch already
    // met it.
    if (!pred()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

}  // namespace

TEST_F(UserTest, WorkerSendGetsTheMainThreadsAnswer) {
  HWND h = Top();
  DWORD mainThread = GetCurrentThreadId();
  DWORD handledOn = 0;
  // The handler runs on the thread that pumps the window, not on the sender, and InSendMessage is
  // true only inside a message sent from another thread.
  g_handler = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT *r) {
    if (m == 1026) {
      handledOn = GetCurrentThreadId();
      EXPECT_TRUE(InSendMessage());
      *r = (LRESULT)w * 2;
      return true;
    }
    return false;
  };
  // -1 marks "no answer yet"; the expected answer is 21 * 2 = 42.
  std::atomic<LRESULT> got{-1};
  // The worker blocks inside SendMessageA until the main thread dispatches 1026, so only the
  // PumpUntil below lets it return.
  std::thread worker([&] { got = SendMessageA(h, 1026, 21, 0); });
  PumpUntil([&] { return got.load() != -1; });
  // Joining before pumping would deadlock: the worker is still waiting on the main thread's
  // answer.
  worker.join();
  EXPECT_EQ(got.load(), 42);
  EXPECT_EQ(handledOn, mainThread);
  // Once the handler has returned, the main thread is no longer inside a sent message.
  EXPECT_FALSE(InSendMessage());
}

TEST_F(UserTest, SendsBetweenTwoThreadsDoNotDeadlock) {
  HWND mainWnd = Top();
  std::atomic<HWND> workerWnd{0};
  std::atomic<DWORD> workerThread{0};
  // Both threads share one handler; the window compared decides which role runs.
  g_handler = [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT *r) {
    if (m == WM_USER + 1 && h == workerWnd) {  // on the worker: ask the main thread, which is itself waiting
      *r = SendMessageA(mainWnd, WM_USER + 2, w, 0) + 1;
      return true;
    }
    if (m == WM_USER + 2 && h == mainWnd) {
      EXPECT_EQ(GetCurrentThreadId(), GetWindowThreadProcessId(mainWnd, nullptr));
      *r = (LRESULT)w * 10;
      return true;
    }
    return false;
  };
  std::thread worker([&] {
    // The window is made on the worker, so its messages are dispatched on the worker's GetMessageA
    // loop.
    HWND w = CreateWindowExA(0, "TestWnd", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, 0);
    // The thread id is stored before the window, so once VentPaaVindue sees the window,
    // workerThread is already set.
    workerThread = GetCurrentThreadId();
    workerWnd = w;
    MSG m;
    while (GetMessageA(&m, 0, 0, 0) > 0) DispatchMessageA(&m);
  });
  VentPaaVindue(workerWnd, "the worker thread's window");
  // Trace: 4 goes to the worker, which sends 4 back to the blocked main thread; the main thread
  // still handles that send and answers 40, and the worker adds 1 for 41.
  EXPECT_EQ(SendMessageA(workerWnd, WM_USER + 1, 4, 0), 41);
  // Kept aside so the handle can be checked after the thread and its window are gone.
  HWND gone = workerWnd;
  // WM_QUIT makes the worker's GetMessageA return 0, which ends its loop and the thread.
  PostThreadMessageA(workerThread, WM_QUIT, 0, 0);
  worker.join();
  // The thread has ended: its window went with it, and a send returns at once.
  EXPECT_FALSE(IsWindow(gone));
  // A send to a destroyed window returns 0 at once.
  EXPECT_EQ(SendMessageA(gone, WM_USER + 1, 4, 0), 0);
}

TEST_F(UserTest, SendToAThreadThatEndsWhileWaitingReturnsZero) {
  std::atomic<HWND> wnd{0};
  std::atomic<bool> stop{false};
  std::thread worker([&] {
    // The worker makes the window but never pumps, so a send to it cannot be answered.
    wnd = CreateWindowExA(0, "PlainWnd", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, 0);
    while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));  // never pumps
  });
  VentPaaVindue(wnd, "the worker thread's window");
  // The stopper ends the worker's wait 30 ms later, while the main thread is still blocked in the
  // send below.
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    stop = true;
  });
  // The test expects this send to come back with 0 once the owning thread has ended without
  // answering.
  EXPECT_EQ(SendMessageA(wnd, WM_USER, 0, 0), 0);
  stopper.join();
  worker.join();
}

TEST_F(UserTest, NestedModalLoopsKeepDeliveringAndEndInOrder) {
  HWND h = Top();
  std::vector<std::string> trace;
  // Plain bools are enough: every handler runs on the main thread; the worker only sends and
  // posts.
  bool done1 = false, done2 = false;
  std::thread worker;
  auto loop = [&](bool &done) {
    MSG m;
    // done is checked before each GetMessageA, so a loop ends only after the message that set its
    // flag has returned.
    while (!done && GetMessageA(&m, 0, 0, 0) > 0) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  };
  g_handler = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT *r) {
    switch (m) {
      case WM_USER + 1:
        trace.push_back("1<");
        // Posted before loop 1 starts, so the first message loop 1 dispatches is WM_USER + 2.
        PostMessageA(h, WM_USER + 2, 0, 0);
        loop(done1);
        trace.push_back("1>");
        return true;
      case WM_USER + 2:
        trace.push_back("2<");
        // The send is handled inside loop 2 ("4"), and WM_USER + 3 is posted only after that send
        // returned, so "3" always comes after "4".
        worker = std::thread([h] {
          SendMessageA(h, WM_USER + 4, 0, 0);
          PostMessageA(h, WM_USER + 3, 0, 0);
        });
        loop(done2);
        trace.push_back("2>");
        // Posted after loop 2 has ended, so loop 1 takes it, sets done1, and "1>" is the last
        // entry.
        PostMessageA(h, WM_USER + 5, 0, 0);
        return true;
      case WM_USER + 3:
        trace.push_back("3");
        done2 = true;
        return true;
      case WM_USER + 4:
        trace.push_back("4");
        *r = 7;
        return true;
      case WM_USER + 5:
        trace.push_back("5");
        done1 = true;
        return true;
    }
    return false;
  };
  PostMessageA(h, WM_USER + 1, 0, 0);
  // Dispatching WM_USER + 1 runs the whole nesting inside that one call.
  tavo::test::PumpUntilIdle();
  worker.join();
  EXPECT_EQ(trace, (std::vector<std::string>{"1<", "2<", "4", "3", "2>", "5", "1>"}));
}

TEST_F(UserTest, QueueOrderPostedThenInputThenPaintThenTimer) {
  HWND h = Top();
  // Emptied first so only the four messages queued below are taken.
  tavo::test::PumpUntilIdle();
  // A 10 ms timer; the 30 ms sleep lets it come due before the queue is read.
  SetTimer(h, 1, 10, nullptr);
  InvalidateRect(h, nullptr, FALSE);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  RECT wr;
  GetWindowRect(h, &wr);
  // The point lies 50 px right and 100 px down from the window rect's corner.
  tavo::test::MouseMove(wr.left + 50, wr.top + 100);
  // Posted last of the four, yet expected first: what a thread takes depends on the message's
  // kind, not on when it came.
  PostMessageA(h, WM_USER, 0, 0);
  std::vector<UINT> order;
  MSG m;
  // Stops at four, so a repeated timer or repaint cannot add to the list.
  while (order.size() < 4 && PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
    // Validating at once and killing the timer keep WM_PAINT and WM_TIMER from coming back in this
    // loop.
    if (m.message == WM_PAINT) ValidateRect(h, nullptr);
    if (m.message == WM_TIMER) KillTimer(h, 1);
    order.push_back(m.message);
  }
  EXPECT_EQ(Names(order), (std::vector<std::string>{"WM_USER", "WM_MOUSEMOVE", "WM_PAINT", "WM_TIMER"}))
      << "0x" << std::hex << (order.empty() ? 0 : order[0]);
}

TEST_F(UserTest, QuitComesAfterThePostedMessages) {
  // The quit is asked for before the user message is posted, yet the checks below expect the user
  // message first.
  PostQuitMessage(3);
  PostThreadMessageA(GetCurrentThreadId(), WM_USER + 9, 0, 0);
  MSG m;
  EXPECT_GT(GetMessageA(&m, 0, 0, 0), 0);
  EXPECT_EQ(m.message, (UINT)(WM_USER + 9));
  // GetMessageA returns 0 for WM_QUIT, whose wParam carries the 3 given to PostQuitMessage.
  EXPECT_EQ(GetMessageA(&m, 0, 0, 0), 0);
  EXPECT_EQ(m.message, (UINT)WM_QUIT);
  EXPECT_EQ(m.wParam, 3u);
  // The quit is reported once; after it the queue is empty.
  EXPECT_FALSE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE));
}

TEST_F(UserTest, PeekFiltersAndNoRemove) {
  HWND a = Top(), b = Top();
  tavo::test::PumpUntilIdle();
  PostMessageA(a, WM_USER + 1, 0, 0);
  PostMessageA(b, WM_USER + 2, 0, 0);
  PostMessageA(a, WM_USER + 3, 0, 0);
  MSG m;
  // A window filter with PM_NOREMOVE returns b's message and leaves it queued.
  ASSERT_TRUE(PeekMessageA(&m, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, (UINT)(WM_USER + 2));
  // A message range picks the third post, skipping the two before it.
  ASSERT_TRUE(PeekMessageA(&m, 0, WM_USER + 3, WM_USER + 3, PM_REMOVE));
  EXPECT_EQ(m.hwnd, a);
  // What is left comes in post order, b's message included, since the first peek did not remove
  // it.
  ASSERT_TRUE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, (UINT)(WM_USER + 1));
  ASSERT_TRUE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, (UINT)(WM_USER + 2));
  EXPECT_FALSE(PeekMessageA(&m, (HWND)0xFFFFFFFFu, 0, 0, PM_REMOVE));
}

TEST_F(UserTest, TimersFireReplaceAndStop) {
  HWND h = Top();
  tavo::test::PumpUntilIdle();
  // Static because the timer callback is a lambda with no captures and can only reach the count
  // this way; it is reset on each run.
  static int procCalls;
  procCalls = 0;
  int windowTimers = 0;
  g_handler = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT *) {
    if (m == WM_TIMER && w == 10) ++windowTimers;
    return false;
  };
  SetTimer(h, 10, 5000, nullptr);
  // Same window and id: the 10 ms timer takes the place of the 5000 ms one, and SetTimer returns
  // the id.
  EXPECT_EQ(SetTimer(h, 10, 10, nullptr), 10u);  // same id: replaced, not doubled
  // With no window the id is chosen by SetTimer, and the returned id is what KillTimer needs.
  UINT_PTR t = SetTimer(0, 0, 10, [](HWND, UINT m, UINT_PTR, DWORD) {
    if (m == WM_TIMER) ++procCalls;
  });
  EXPECT_NE(t, 0u);
  PumpUntil([&] { return windowTimers >= 2 && procCalls >= 1; });
  EXPECT_GE(windowTimers, 2);
  EXPECT_GE(procCalls, 1);
  EXPECT_TRUE(KillTimer(h, 10));
  EXPECT_TRUE(KillTimer(0, t));
  // A second kill of the same timer fails.
  EXPECT_FALSE(KillTimer(h, 10));
  // A WM_TIMER sent by the program with no timer behind it just reaches the window.
  windowTimers = 0;
  SendMessageA(h, WM_TIMER, 10, 0);
  EXPECT_EQ(windowTimers, 1);
  // 25 ms covers more than two periods of the killed timer; the count staying at 1 shows no
  // WM_TIMER came from it.
  std::this_thread::sleep_for(std::chrono::milliseconds(25));
  tavo::test::PumpUntilIdle();
  EXPECT_EQ(windowTimers, 1);
}

TEST_F(UserTest, PaintingValidatesAndSentPaintAlwaysArrives) {
  HWND h = Top();
  tavo::test::PumpUntilIdle();
  int paints = 0;
  g_handler = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT *) {
    if (m == WM_PAINT) ++paints;  // paints on its own DC, then lets the default validate
    return false;
  };
  // After the pump a new window has nothing left to repaint.
  EXPECT_FALSE(GetUpdateRect(h, nullptr, FALSE));
  RECT r{10, 10, 30, 40};
  InvalidateRect(h, &r, FALSE);
  RECT u;
  // The update rect is exactly the invalidated one: left 10, bottom 40.
  EXPECT_TRUE(GetUpdateRect(h, &u, FALSE));
  EXPECT_EQ(u.left, 10);
  EXPECT_EQ(u.bottom, 40);
  tavo::test::PumpUntilIdle();
  EXPECT_EQ(paints, 1);
  // The default handling validated the region, so nothing is left invalid.
  EXPECT_FALSE(GetUpdateRect(h, nullptr, FALSE));
  SendMessageA(h, WM_PAINT, 0, 0);  // nothing invalid, still painted
  EXPECT_EQ(paints, 2);
  InvalidateRect(h, nullptr, TRUE);
  UpdateWindow(h);  // at once, not through the queue
  EXPECT_EQ(paints, 3);
  // UpdateWindow already painted, so the pump is expected to return 0 and deliver no paint.
  EXPECT_EQ(tavo::test::PumpUntilIdle(), 0);
  // Validating part of the region leaves the rest.
  InvalidateRect(h, nullptr, FALSE);
  RECT top{0, 0, 2000, 50};
  // Validating the top 50 rows across the whole width moves the remaining update rect's top to 50.
  ValidateRect(h, &top);
  EXPECT_TRUE(GetUpdateRect(h, &u, FALSE));
  EXPECT_EQ(u.top, 50);
  // A hidden window gets no WM_PAINT until it shows.
  ShowWindow(h, SW_HIDE);
  paints = 0;
  tavo::test::PumpUntilIdle();
  EXPECT_EQ(paints, 0);
  ShowWindow(h, SW_SHOW);
  tavo::test::PumpUntilIdle();
  // Exactly one paint once shown: the region invalidated while hidden is painted once.
  EXPECT_EQ(paints, 1);
}

TEST_F(UserTest, SetWindowTextFromAWorkerIsHandledByTheOwner) {
  HWND h = Top();
  DWORD owner = GetCurrentThreadId();
  DWORD handledOn = 0;
  g_handler = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT *) {
    if (m == WM_SETTEXT) handledOn = GetCurrentThreadId();
    return false;
  };
  std::atomic<bool> done{false};
  std::thread worker([&] {
    // SetWindowTextA from the worker blocks until the owning thread handles WM_SETTEXT, which the
    // PumpUntil below allows.
    SetWindowTextA(h, "Kontakt");
    done = true;
  });
  PumpUntil([&] { return done.load(); });
  worker.join();
  EXPECT_EQ(handledOn, owner);
  // 16 bytes hold the 7 characters and the terminating zero.
  char buf[16];
  GetWindowTextA(h, buf, sizeof buf);
  EXPECT_STREQ(buf, "Kontakt");
}

TEST_F(UserTest, ActivationMovingBetweenThreadsTellsBothApplications) {
  HWND mainWnd = Top();
  tavo::test::PumpUntilIdle();
  std::vector<std::pair<UINT, WPARAM>> mainSeen;
  std::atomic<int> workerActivateApp{-1};
  std::atomic<HWND> workerWnd{0};
  DWORD mainThread = GetCurrentThreadId();
  g_handler = [&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT *) {
    if (h == mainWnd && (m == WM_ACTIVATEAPP || m == WM_ACTIVATE)) mainSeen.push_back({m, w});
    // On a WM_ACTIVATEAPP with wParam TRUE, lParam is the id of the thread losing activation; 1
    // means it was the main thread, -1 that none arrived.
    if (h != mainWnd && m == WM_ACTIVATEAPP && w) {
      workerActivateApp = (int)((DWORD)l == mainThread);
    }
    return false;
  };
  std::thread worker([&] {
    // A visible overlapped window made on the worker takes activation from the main window.
    workerWnd = CreateWindowExA(0, "TestWnd", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, 0, 0, 0, 0);
  });
  worker.join();  // its window is gone again when the thread ends
  // The main window's deactivation messages are handled only when the main thread pumps.
  PumpUntil([&] { return mainSeen.size() >= 2; });
  EXPECT_EQ(workerActivateApp.load(), 1);
  ASSERT_GE(mainSeen.size(), 2u);
  EXPECT_EQ(mainSeen[0], (std::pair<UINT, WPARAM>{WM_ACTIVATE, WA_INACTIVE}));
  EXPECT_EQ(mainSeen[1], (std::pair<UINT, WPARAM>{WM_ACTIVATEAPP, FALSE}));
  EXPECT_FALSE(IsWindow(workerWnd));
  // Back to the main window: it is told again.
  mainSeen.clear();
  // Activation coming back is told at once: mainSeen is filled by the time SetForegroundWindow
  // returns, with no pump between.
  SetForegroundWindow(mainWnd);
  EXPECT_EQ(GetForegroundWindow(), mainWnd);
  ASSERT_FALSE(mainSeen.empty());
  EXPECT_EQ(mainSeen[0], (std::pair<UINT, WPARAM>{WM_ACTIVATEAPP, TRUE}));
}

TEST_F(UserTest, ParentPaintingLeavesTheChildsUpdateRegionAlone) {
  // Without WS_CLIPCHILDREN an invalidated parent invalidates its children
  // too; its own painting must not validate them, or they never repaint.
  HWND parent = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND child = Child(parent, 1, 10, 10, 50, 50);
  tavo::test::PumpUntilIdle();
  std::vector<HWND> painted;
  g_handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT *) {
    if (m == WM_PAINT) painted.push_back(h);
    return false;
  };
  InvalidateRect(parent, nullptr, FALSE);
  // Invalidating the parent marked the child invalid as well.
  EXPECT_TRUE(GetUpdateRect(child, nullptr, FALSE));
  tavo::test::PumpUntilIdle();
  EXPECT_NE(std::find(painted.begin(), painted.end(), parent), painted.end());
  EXPECT_NE(std::find(painted.begin(), painted.end(), child), painted.end());
  // Both were painted, and the child's own paint validated it.
  EXPECT_FALSE(GetUpdateRect(child, nullptr, FALSE));
}
