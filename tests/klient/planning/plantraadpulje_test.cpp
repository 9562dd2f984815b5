// The kept threads of the plan's passes: every part of a call runs once and
// the call returns only when all have run, also when calls come from
// several threads at once and from inside parts, more of them than there
// are kept threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "../../barn.h"
#include "../../vent.h"
#include "FF_PlanFyld.h"
#include "PlanTraadPulje.h"

namespace {

TEST(PlanTraadPulje, HverDelEnGangOgAlleFoerKaldetVender) {
  for (const size_t dele : {size_t{1}, size_t{2}, size_t{4}, size_t{32}}) {
    SCOPED_TRACE(dele);
    // Two callers at once, each part of each calling in again: the inner
    // calls find the kept threads busy with the outer ones.
    std::vector<std::thread> kaldere;
    std::vector<std::vector<std::atomic<int>>> koersler(2);
    for (auto &k : koersler) k = std::vector<std::atomic<int>>(dele * dele);
    for (size_t k = 0; k < 2; ++k)
      kaldere.emplace_back([&, k] {
        PaaPlanTraade(dele, [&](size_t ydre) {
          PaaPlanTraade(dele, [&](size_t indre) { ++koersler[k][ydre * dele + indre]; });
          // Every inner part has run when the inner call returns.
          for (size_t i = 0; i < dele; ++i) EXPECT_EQ(koersler[k][ydre * dele + i].load(), 1);
        });
      });
    for (std::thread &t : kaldere) t.join();
    for (const auto &k : koersler)
      for (const auto &n : k) EXPECT_EQ(n.load(), 1);
  }
}

TEST(PlanTraadPulje, EnStartetPartiVentesPaaOgKoererEnGang) {
  // Started and waited for later, also twice; a parti no kept thread took
  // is run by the waiter.
  std::atomic<int> koersler{0};
  auto en = [](void *c, size_t del) {
    EXPECT_EQ(del, 1u);
    ++*static_cast<std::atomic<int> *>(c);
  };
  std::vector<PlanParti> partier(16);
  for (PlanParti &p : partier) StartPlanParti(&p, 2, en, &koersler);
  for (PlanParti &p : partier) VentPaaPlanParti(&p);
  VentPaaPlanParti(&partier[0]);
  EXPECT_EQ(koersler.load(), 16);
}

// Before a fork: a kept thread busy with a part is waited for like any
// running thread, and once it rests a forked child runs passes of its own
// (the kept threads did not come along).
TEST(PlanTraadPulje, EnTraadMidtIEnDelVentesPaaFoerEnForkOgBarnetHarEgneTraade) {
  if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one processor: no kept thread";
  struct Del {
    std::atomic<bool> begyndt{false}, videre{false};
  } del;
  PlanParti p;
  StartPlanParti(&p, 2,
                 [](void *c, size_t) {
                   auto *d = static_cast<Del *>(c);
                   d->begyndt = true;
                   vent::Til([d] { return d->videre.load(); });
                 },
                 &del);
  for (int i = 0; i < 10000 && !del.begyndt; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(del.begyndt) << "no kept thread took the part";
  EXPECT_EQ(tavo::VentPaaTraadene(100), 1u);
  del.videre = true;
  VentPaaPlanParti(&p);
  const barn::Udfald u = barn::Koer(
      [](int) {
        std::vector<std::atomic<int>> koersler(8);
        PaaPlanTraade(koersler.size(), [&](size_t i) { ++koersler[i]; });
        for (const auto &n : koersler)
          if (n.load() != 1) return 1;
        return 0;
      },
      std::chrono::seconds(60));
  EXPECT_EQ(u.kode, 0) << u.fejl;
}

}  // namespace
