// A block about to be filled has its pages present afterwards, from its
// first byte to its last, and no page beside it is touched.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include <cstdint>
#include <vector>

#include "tavo/sider.h"

namespace {

constexpr size_t kSide = 4096;

// Which of the pages of a mapping are present.
std::vector<bool> Til(const uint8_t *m, size_t sider) {
  std::vector<unsigned char> v(sider);
  EXPECT_EQ(mincore(const_cast<uint8_t *>(m), sider * kSide, v.data()), 0);
  std::vector<bool> r(sider);
  for (size_t i = 0; i < sider; ++i) r[i] = v[i] & 1;
  return r;
}

TEST(SiderKlar, PagesOfTheBlockAndNoOther) {
  // Fresh memory, blocks on and off page bounds, under and over the size
  // where one call serves the whole block, and over a chunk of the pages
  // asked about at a time.
  const struct {
    size_t start, laengde;
  } tilfaelde[] = {
      {0, 3 * kSide},          {100, 2 * kSide},         {kSide - 1, 2},
      {0, 256 << 10},          {1, (256 << 10) + 5},     {kSide, (1 << 20) - 7},
      {123, (16 << 20) + 4000}, {0, 20 << 20},
  };
  for (const auto &t : tilfaelde) {
    const size_t sider = (t.start + t.laengde + kSide - 1) / kSide + 2;
    auto *m = static_cast<uint8_t *>(mmap(nullptr, sider * kSide, PROT_READ | PROT_WRITE,
                                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(m, MAP_FAILED);
    // Huge pages would bring the neighbours in with the block.
    madvise(m, sider * kSide, MADV_NOHUGEPAGE);
    // A page of its own in front, so that the block starts where the case says.
    tavo::SiderKlar(m + kSide + t.start, t.laengde);
    const std::vector<bool> til = Til(m, sider);
    const size_t foerste = (kSide + t.start) / kSide, sidste = (kSide + t.start + t.laengde - 1) / kSide;
    for (size_t i = 0; i < sider; ++i)
      EXPECT_EQ(til[i], i >= foerste && i <= sidste) << t.start << "+" << t.laengde << " page " << i;
    munmap(m, sider * kSide);
  }
}

// A large block is made present in huge pages where the kernel gives them:
// a fault each, not one per page, which is most of a load's cost on a
// machine whose faults are dear.
TEST(SiderKlar, ALargeBlockTakesFarFewerFaultsThanPages) {
  std::string thp;
  std::getline(std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"), thp);
  if (thp.empty() || thp.find("[never]") != std::string::npos) GTEST_SKIP() << "no huge pages here";
  constexpr size_t kStor = size_t(2) << 20, kBlok = 16 << 20;
  auto *m = static_cast<uint8_t *>(
      mmap(nullptr, kBlok + kStor, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(m, MAP_FAILED);
  uint8_t *b = reinterpret_cast<uint8_t *>((reinterpret_cast<uintptr_t>(m) + kStor - 1) & ~(kStor - 1));
  rusage r0{}, r1{};
  getrusage(RUSAGE_SELF, &r0);
  tavo::SiderKlar(b, kBlok);
  getrusage(RUSAGE_SELF, &r1);
  const std::vector<bool> til = Til(b, kBlok / kSide);
  for (size_t i = 0; i < til.size(); ++i) ASSERT_TRUE(til[i]) << i;
  EXPECT_LT(r1.ru_minflt - r0.ru_minflt, static_cast<long>(kBlok / kSide / 2));
  munmap(m, kBlok + kStor);
}

}  // namespace
