#pragma once
// tavo::Prefetch(p): asks for the cache line of p ahead of its use, for the
// walks that know their next addresses long before they read them.
//
// GCC's dead-code pass may drop __builtin_prefetch whose address is only
// computed for it (a helper that does nothing else compiles to a bare
// return), so on x86-64 the instruction is written out: an asm with side
// effects stays where it is put. The address goes in a register and is
// never dereferenced: a prefetch does not fault, so any address, null or
// one past an array, is harmless.
//
// tavo::StreamStore(p, v) writes a word past the cache: for a long list
// written once and read later, mostly by another thread, whose lines would
// otherwise be read in from memory before they are written, pushing the
// writer's own data out. tavo::StreamStoresDone() orders such writes before
// whatever follows, such as handing the list to another thread.

#include <cstdint>
#include <cstring>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace tavo {

inline void Prefetch(const void *p) {
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("prefetcht0 (%0)" : : "r"(p));
#else
  __builtin_prefetch(p);
#endif
}

inline void StreamStore(void *p, uint32_t v) {
#if defined(__x86_64__) || defined(__i386__)
  int w;
  std::memcpy(&w, &v, sizeof w);
  _mm_stream_si32(static_cast<int *>(p), w);
#else
  std::memcpy(p, &v, sizeof v);
#endif
}

inline void StreamStoresDone() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_sfence();
#endif
}

}  // namespace tavo
