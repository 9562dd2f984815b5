// Load all and save all of the large made-up school, against plain reads
// and writes of the same files in the same run, and the memory that load
// all and save all take at their peak against the size of the data. The
// save is crash-safe and durable; the plain write it is measured against
// is made durable the same way (every file flushed to the disk, then the
// folder), and both are also timed without the flushes, to show what
// durability costs. Prints "<figure> <value> <unit>" lines.
//
// The read baseline reads every record and side file whole with read(2) into
// one block per file malloc'd for it, as the loaders allocate a table for
// its file, with its pages made present before the read as the loaders make
// a table's (tavo::SiderKlar: one call for a large block). Both sides meet the same memory: load-all-vs-raw-read-cold runs
// each in a fresh process of its own (target <= 1.5), -warm runs both in
// this process on memory it has touched (the process keeps what it frees),
// the raw read into the blocks of the read before and the load after a
// load (target <= 2); the page faults of each side are printed beside them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "GEMNING.h"
#include "HENTGEM.h"
#include "SIDEFIL.h"
#include "SKOLEDATA.h"
#include "TABOPER.h"
#include "TABREG.h"
#include "TALTAB.h"
#include "TAVODATA.h"
#include "maaling.h"

namespace {

using Klok = std::chrono::steady_clock;

double Sekunder(Klok::time_point a, Klok::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

[[noreturn]] void Stop(const char *hvad) {
  fprintf(stderr, "bench_loadall: %s\n", hvad);
  exit(1);
}

void Frigiv(TabVar *pTv) {
  FreeRunPtrs(pTv);
  free(pTv->pbTab);
  free(pTv->pwSort);
  free(pTv->pfSave);
  memset(pTv, 0, sizeof *pTv);
}

void FrigivAlt() {
  FreePlanTalTabeller();
  for (const TabRegEntry *e = TabRegister; e->Navn; ++e) Frigiv(e->pTabVar);
  TomSkemabeg();
  TomTimoak();
  TomUdplatim();
  TomHontim();
  FrigivAktiPrioritetMinde();
}

// Resident and peak resident memory of the process in kB.
long Status(const char *felt) {
  std::ifstream f("/proc/self/status");
  std::string linje;
  while (std::getline(f, linje))
    if (linje.rfind(felt, 0) == 0) return atol(linje.c_str() + strlen(felt));
  return -1;
}

// Starts a new peak from the present size (Linux clears the peak on "5").
void NulstilTop() {
  std::ofstream f("/proc/self/clear_refs");
  f << "5";
}

using maaling::RaaFil;

// Plain writes of the same bytes beside the files, each into a new file;
// durable: each file flushed to the disk, then the folder.
double RaaSkriv(const std::vector<std::filesystem::path> &filer, const std::vector<RaaFil> &ind, bool fsyncs) {
  for (const auto &f : filer) unlink((f.string() + ".raa").c_str());
  sync();
  auto t0 = Klok::now();
  for (size_t i = 0; i < filer.size(); ++i) {
    const int fd = ::open((filer[i].string() + ".raa").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Stop("raw open");
    for (size_t gjort = 0; gjort < ind[i].Stoerrelse;) {
      const ssize_t n = ::write(fd, ind[i].Data + gjort, ind[i].Stoerrelse - gjort);
      if (n <= 0) Stop("raw write");
      gjort += static_cast<size_t>(n);
    }
    if (fsyncs && fsync(fd) != 0) Stop("raw fsync");
    ::close(fd);
  }
  if (fsyncs && !filer.empty()) {
    const int d = ::open(filer[0].parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0 || fsync(d) != 0) Stop("raw folder fsync");
    ::close(d);
  }
  return Sekunder(t0, Klok::now());
}

maaling::Tid HentAlt() {
  FrigivAlt();
  const maaling::Tid t = maaling::Tag([] { HentAlleData(0); });
  if (!AlleDataHentet()) Stop("load all");
  return t;
}

// The cold sides, each run by this program in a fresh process on the
// folder: the raw read and load all.
int KoldSide(const char *side, const char *rod) {
  if (std::strcmp(side, "cold-raw-read") == 0) {
    std::vector<RaaFil> ind;
    const auto filer = maaling::DataFiler(std::filesystem::path(rod) / "data");
    const maaling::Tid t = maaling::Tag([&] {
      if (!maaling::RaaLaes(filer, ind)) Stop("raw read");
    });
    maaling::SkrivTid(t);
    maaling::FrigivRaa(ind);
    return 0;
  }
  OpretTalMutex();
  if (!SaetSkoleMappe(rod)) Stop("folder");
  maaling::SkrivTid(HentAlt());
  return 0;
}

// A whole save: every block of every table marked changed, as after a
// day's work, and a byte of the first block of every file other than the
// file holds (a file that would come out the same is not written again);
// with or without the flushes to the disk.
double GemAlt(bool fsyncs) {
  GemningFsync = fsyncs;
  for (const TabRegEntry *e = TabRegister; e->Navn; ++e) {
    TabVar *pTv = e->pTabVar;
    if (pTv->wRecCnt) pTv->pbTab[e->pTabDesc->RecSize - 1] ^= 1;
    for (uint32_t b = 0; pTv->wRecCnt && b <= pTv->wRecCnt / e->pTabDesc->RecPrBlok; ++b)
      pTv->pfSave[b] = 1;
  }
  for (const auto &[pTd, buckets, n] : {std::tuple{&tdske, SkemabegUgeTab, ANTAL_UGEBUCKETS},
                                        {&tdtimoak, TimoakMndTab, ANTAL_MNDBUCKETS},
                                        {&tdudplatim, UdplatimMndTab, ANTAL_MNDBUCKETS},
                                        {&tdhontim, HontimMndTab, ANTAL_MNDBUCKETS}}) {
    for (uint32_t b = 0; b < n; ++b) {
      if (buckets[b].wRecCnt < 2) continue;
      GetRec(pTd, &buckets[b], 1)[pTd->RecSize - 1] ^= 1;
      break;
    }
  }
  sync();
  auto t0 = Klok::now();
  const bool ok = GemAlleData(0, 0);
  const double s = Sekunder(t0, Klok::now());
  GemningFsync = true;
  if (!ok) Stop("save all");
  return s;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 3) return KoldSide(argv[1], argv[2]);
  std::string skabelon = (std::filesystem::temp_directory_path() / "benchloadallXXXXXX").string();
  if (!mkdtemp(skabelon.data())) return 1;
  const std::filesystem::path rod = skabelon;
  SkoleStoerrelse st;
  SkoleStoerrelseFraNavn("large", &st);
  std::string fejl;
  if (LavSkoleData(rod.c_str(), st, 1, &fejl) != 0) Stop(fejl.c_str());
  OpretTalMutex();
  const auto filer = maaling::DataFiler(rod / "data");
  uint64_t bytes = 0;
  for (const auto &f : filer) bytes += std::filesystem::file_size(f);

  // The peak of one load all and save all from nothing loaded.
  FrigivAlt();
  if (!SaetSkoleMappe(rod.c_str())) Stop("folder");
  const long foer = Status("VmRSS:");
  NulstilTop();
  HentAlt();
  GemAlt(true);
  const long top = Status("VmHWM:");

  // Warm: the blocks of the raw read touched by a first read, each load
  // after a load, in memory the process keeps.
  maaling::BeholdFrigivet();
  HentAlt();
  maaling::Bedst raaLaes, hent;
  double gem[2] = {1e9, 1e9}, raaSkriv[2] = {1e9, 1e9};  // [0] without, [1] with the flushes
  std::vector<RaaFil> ind;
  if (!maaling::RaaLaes(filer, ind)) Stop("raw read");
  for (int runde = 0; runde < 7; ++runde) {
    raaLaes.Tag(maaling::Tag([&] {
      if (!maaling::RaaLaes(filer, ind)) Stop("raw read");
    }));
    hent.Tag(HentAlt());
    sync();
    for (int f : {1, 0}) {
      if (runde % 2) {
        raaSkriv[f] = std::min(raaSkriv[f], RaaSkriv(filer, ind, f));
        gem[f] = std::min(gem[f], GemAlt(f));
      } else {
        gem[f] = std::min(gem[f], GemAlt(f));
        raaSkriv[f] = std::min(raaSkriv[f], RaaSkriv(filer, ind, f));
      }
    }
  }
  maaling::FrigivRaa(ind);
  FrigivAlt();

  // Cold: each side in a fresh process, turn about.
  maaling::Bedst raaKold, hentKold;
  const char *const sider[2] = {"cold-raw-read", "cold-load"};
  for (int runde = 0; runde < 6; ++runde) {
    const int i = (runde + runde / 2) % 2;
    const std::vector<double> v = maaling::IFriskProces(std::string(sider[i]) + " " + rod.string());
    if (v.size() < 3) Stop(sider[i]);
    (i ? hentKold : raaKold).Tag(maaling::LaesTid(v));
  }

  printf("data-bytes %llu bytes\n", static_cast<unsigned long long>(bytes));
  printf("load-all-warm-ms %.2f ms\n", hent.bedst.ms);
  printf("raw-read-warm-ms %.2f ms\n", raaLaes.bedst.ms);
  printf("load-all-warm-page-faults %ld faults\n", hent.bedst.fejl);
  printf("raw-read-warm-page-faults %ld faults\n", raaLaes.bedst.fejl);
  printf("load-all-vs-raw-read-warm %.2f ratio\n", hent.bedst.ms / raaLaes.bedst.ms);
  printf("load-all-cold-ms %.2f ms\n", hentKold.bedst.ms);
  printf("raw-read-cold-ms %.2f ms\n", raaKold.bedst.ms);
  printf("load-all-cold-page-faults %ld faults\n", hentKold.bedst.fejl);
  printf("raw-read-cold-page-faults %ld faults\n", raaKold.bedst.fejl);
  printf("load-all-vs-raw-read-cold %.2f ratio\n", hentKold.bedst.ms / raaKold.bedst.ms);
  printf("save-all-ms %.2f ms\n", gem[1] * 1000);
  printf("save-all-nofsync-ms %.2f ms\n", gem[0] * 1000);
  printf("raw-write-ms %.2f ms\n", raaSkriv[1] * 1000);
  printf("raw-write-nofsync-ms %.2f ms\n", raaSkriv[0] * 1000);
  printf("save-all-vs-raw-write %.2f ratio\n", gem[1] / raaSkriv[1]);
  printf("save-all-nofsync-vs-raw-write-nofsync %.2f ratio\n", gem[0] / raaSkriv[0]);
  printf("fsync-cost-save-all %.2f ratio\n", gem[1] / gem[0]);
  if (foer > 0 && top > 0)
    printf("peak-memory-vs-data %.2f ratio\n", (top - foer) * 1024.0 / static_cast<double>(bytes));
  std::filesystem::remove_all(rod);
  return 0;
}
