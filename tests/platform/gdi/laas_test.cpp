// The drawing lock: the main thread takes it without read-modify-writes,
// the other threads with a forced barrier; never two holders at once.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "gdiint.h"

namespace {

// The main thread and three others take the lock over and over, some takes
// nested, the others holding it longer, the main thread until the others
// are done and stepping aside now and then: every holder finds nobody else
// inside, and the count kept under the lock alone has every take.
TEST(DrawingLock, OneHolderAtATimeMainThreadAndOthers) {
  tavo::gdi::TegneLaas &laas = tavo::gdi::Lock();
  std::atomic<int> inde{0}, brud{0}, faerdige{0};
  long taelt = 0;
  constexpr int kTag = 2000, kAndre = 3;
  auto tag = [&](int i, int hold) {
    std::lock_guard<tavo::gdi::TegneLaas> g(laas);
    if (inde.fetch_add(1, std::memory_order_relaxed) != 0) brud.fetch_add(1);
    const long f = taelt;
    if (i % 3 == 0) {
      std::lock_guard<tavo::gdi::TegneLaas> igen(laas);
      for (int k = 0; k < hold; ++k) std::atomic_signal_fence(std::memory_order_seq_cst);
    }
    taelt = f + 1;
    inde.fetch_sub(1, std::memory_order_relaxed);
  };
  std::vector<std::thread> andre;
  for (int t = 0; t < kAndre; ++t)
    andre.emplace_back([&] {
      for (int i = 0; i < kTag; ++i) tag(i, 2000);
      faerdige.fetch_add(1);
    });
  long hoved = 0;
  while (faerdige.load() < kAndre) {
    tag((int)hoved++, 20);
    if (hoved % 16 == 0) std::this_thread::sleep_for(std::chrono::microseconds(30));
  }
  for (std::thread &t : andre) t.join();
  EXPECT_EQ(brud.load(), 0);
  EXPECT_EQ(taelt, hoved + kAndre * kTag);
}

}  // namespace
