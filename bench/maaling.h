// What the benchmarks that set the program's work against plain reads share,
// so that both sides of a figure meet the same memory: on this kind of
// machine the first touch of fresh memory costs more than reading the data
// into it. A cold figure runs each side in a fresh process of this program
// (IFriskProces); a warm one runs both on memory the process has touched.
// The raw read allocates as the loaders do, one block per file of its size,
// makes its pages present as they do before each read (tavo::SiderKlar),
// and reads it with read(2).
#pragma once

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tavo/sider.h"

namespace maaling {

using Klok = std::chrono::steady_clock;

inline double Ms(Klok::time_point a, Klok::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// The CPU time of the whole process (every thread) in milliseconds.
inline double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The page faults the process has taken so far: each first touch of a page
// of fresh memory is one.
inline long SideFejl() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_minflt + r.ru_majflt;
}

// One timed call: wall and CPU time and the page faults it took.
struct Tid {
  double ms = 0, cpuMs = 0;
  long fejl = 0;
};
template <class F>
Tid Tag(F f) {
  const long f0 = SideFejl();
  const double c0 = CpuMs();
  const auto t0 = Klok::now();
  f();
  Tid t;
  t.ms = Ms(t0, Klok::now());
  t.cpuMs = CpuMs() - c0;
  t.fejl = SideFejl() - f0;
  return t;
}

// The best of rounds, by wall time, and the worst.
struct Bedst {
  Tid bedst{1e300, 1e300, 0};
  double vaerst = 0;
  double bedstCpu = 1e300;
  void Tag(const Tid &t) {
    if (t.ms < bedst.ms) bedst = t;
    bedstCpu = std::min(bedstCpu, t.cpuMs);
    vaerst = std::max(vaerst, t.ms);
  }
};

// For the warm figures: from here on the process keeps the memory it frees
// (blocks up to 32 MB from its heap, never trimmed), so a load after a load
// meets memory touched before, as the raw read does in its kept blocks.
// Without it the C library's dynamic thresholds decide, and a reload may
// meet fresh memory or not depending on what the process did before.
inline void BeholdFrigivet() {
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

// One count of /proc/self/io ("rchar:" read, "wchar:" written): bytes
// through the read and write calls of this process, whatever the file.
inline uint64_t ProcIo(const char *felt) {
  std::ifstream io("/proc/self/io");
  std::string f;
  uint64_t v = 0;
  while (io >> f >> v)
    if (f == felt) return v;
  return 0;
}

// The record and side files of a data folder, in name order.
inline std::vector<std::filesystem::path> DataFiler(const std::filesystem::path &data) {
  std::vector<std::filesystem::path> v;
  for (auto &e : std::filesystem::directory_iterator(data)) {
    const auto ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".DAT" || ext == ".dat")) v.push_back(e.path());
  }
  std::sort(v.begin(), v.end());
  return v;
}

struct RaaFil {
  char *Data = nullptr;
  size_t Stoerrelse = 0;
};

inline void FrigivRaa(std::vector<RaaFil> &ind) {
  for (auto &f : ind) free(f.Data);
  ind.clear();
}

// Every file read whole with read(2), the least a load must do. Into the
// blocks of ind when it holds one per file (warm: the read before touched
// them), else each into a block malloc'd for it, as the loaders grow a
// table for its file; each block's pages made present before its read, as
// the loaders make a table's.
inline bool RaaLaes(const std::vector<std::filesystem::path> &filer, std::vector<RaaFil> &ind) {
  const bool genbrug = ind.size() == filer.size();
  if (!genbrug) FrigivRaa(ind);
  for (size_t i = 0; i < filer.size(); ++i) {
    const size_t n = std::filesystem::file_size(filer[i]);
    if (!genbrug) ind.push_back({static_cast<char *>(malloc(n ? n : 1)), n});
    RaaFil &r = ind[i];
    const int fd = ::open(filer[i].c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || !r.Data || r.Stoerrelse != n) {
      if (fd >= 0) ::close(fd);
      return false;
    }
    tavo::SiderKlar(r.Data, n);
    size_t laest = 0;
    while (laest < n) {
      const ssize_t k = ::read(fd, r.Data + laest, n - laest);
      if (k <= 0) break;
      laest += static_cast<size_t>(k);
    }
    ::close(fd);
    if (laest != n) return false;
  }
  return true;
}

// This program run again with the arguments, in a fresh process: the
// figures it prints on its first line (as many as fit), or none when it
// failed.
inline std::vector<double> IFriskProces(const std::string &argumenter) {
  std::vector<double> tal;
  // The shell that popen starts would be /proc/self/exe there.
  std::error_code ec;
  const std::string kommando = "'" + std::filesystem::read_symlink("/proc/self/exe", ec).string() + "' " + argumenter;
  FILE *p = popen(kommando.c_str(), "r");
  if (!p) return tal;
  char linje[512] = "", resten[512];
  const bool laest = fgets(linje, sizeof linje, p) != nullptr;
  while (fgets(resten, sizeof resten, p)) {
  }
  if (pclose(p) != 0 || !laest) return {};
  const char *c = linje;
  char *slut = nullptr;
  for (double v = std::strtod(c, &slut); slut != c; v = std::strtod(c, &slut)) {
    tal.push_back(v);
    c = slut;
  }
  return tal;
}

// A timed call as one line for IFriskProces: wall ms, CPU ms, page faults.
inline void SkrivTid(const Tid &t) { std::printf("%.3f %.3f %ld\n", t.ms, t.cpuMs, t.fejl); }
inline Tid LaesTid(const std::vector<double> &v) {
  Tid t;
  if (v.size() >= 3) t = {v[0], v[1], static_cast<long>(v[2])};
  return t;
}

}  // namespace maaling
