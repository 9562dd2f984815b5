#pragma once
// tavo::SiderKlar(p, n): the pages of [p, p + n), a block about to be
// filled (by a read, say), made present and writable first. On the virtual
// machines the program runs on, a fault per page of fresh memory costs far
// more than making a whole range present in one call. Pages already there
// (memory the process used before) are left alone: asking for them again
// costs more than the touch would. Small ranges are touched page by page
// (there the calls cost more than the few faults), and so is a range the
// calls cannot serve (an older kernel). A large block is given huge pages
// where it holds whole ones and the kernel has them. What the block held
// is lost: one byte per page may be zeroed.
//
// tavo::TommeSider(n) / tavo::FrigivSider(p, n): a block of n zero bytes
// whose pages take memory only when written, for a large block of which
// little is filled; null when it cannot be had.

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace tavo {

inline void SiderKlar(void *p, size_t n) {
  constexpr uintptr_t kSide = 4096;
  constexpr size_t kMindst = size_t(256) << 10;
  constexpr size_t kStykke = 4096;  // pages asked about at a time
  auto *b = static_cast<volatile uint8_t *>(p);
  if (n == 0) return;
  b[0] = 0;
  b[n - 1] = 0;
#ifdef MADV_POPULATE_WRITE
  if (n >= kMindst) {
    // The whole pages inside; the part pages at either end are touched.
    const uintptr_t a = (reinterpret_cast<uintptr_t>(p) + kSide - 1) & ~(kSide - 1);
    const uintptr_t e = (reinterpret_cast<uintptr_t>(p) + n) & ~(kSide - 1);
#ifdef MADV_HUGEPAGE
    // The huge pages that lie wholly inside the block: one fault each in
    // place of 512, where the kernel has them to give (nothing beside the
    // block is brought in).
    constexpr uintptr_t kStor = uintptr_t(2) << 20;
    const uintptr_t sa = (a + kStor - 1) & ~(kStor - 1), se = e & ~(kStor - 1);
    if (sa < se) madvise(reinterpret_cast<void *>(sa), se - sa, MADV_HUGEPAGE);
#endif
    unsigned char til[kStykke];
    bool ok = true;
    for (uintptr_t s = a; s < e && ok; s += kStykke * kSide) {
      const size_t l = static_cast<size_t>(e - s < kStykke * kSide ? e - s : kStykke * kSide);
      auto *q = reinterpret_cast<void *>(s);
      bool alle = mincore(q, l, til) == 0;
      for (size_t i = 0; alle && i < l / kSide; ++i) alle = (til[i] & 1) != 0;
      if (!alle) ok = madvise(q, l, MADV_POPULATE_WRITE) == 0;
    }
    if (ok) return;
  }
#endif
  for (size_t i = 0; i < n; i += kSide) b[i] = 0;
}

inline void *TommeSider(size_t n) {
  void *p = mmap(nullptr, n ? n : 1, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

inline void FrigivSider(void *p, size_t n) {
  if (p) munmap(p, n ? n : 1);
}

}  // namespace tavo
