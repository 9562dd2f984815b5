// Loading and saving the large made-up school against plain reads and
// writes of the same files in the same run, the save with its change in
// the first record of every file and (save-last-record) in the last. Prints
// "<figure> <value> <unit>" lines.
//
// The read baseline reads every record and side file whole with read(2)
// into one block per file malloc'd for it, as the loaders allocate a table
// for its file, with its pages made present before the read as the loaders
// make a table's (tavo::SiderKlar: one call for a large block). Both sides meet the same memory: load-vs-raw-read-cold runs
// each in a fresh process of its own, -warm runs both in this process on
// memory it has touched (the process keeps what it frees), the raw read
// into the blocks of the read before and the load after a load; the page
// faults of each side are printed beside them. (The targets of load all are bench_loadall's: <= 1.5 cold,
// <= 2 warm.)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>
#include <fcntl.h>
#include <stdio.h>

#include "SIDEFIL.h"
#include "SKOLEDATA.h"
#include "TABOPER.h"
#include "TABREG.h"
#include "TAVODATA.h"
#include "maaling.h"

namespace {

using Klok = std::chrono::steady_clock;

double Sekunder(Klok::time_point a, Klok::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

void Frigiv(TabVar *pTv) {
  FreeRunPtrs(pTv);
  free(pTv->pbTab);
  free(pTv->pwSort);
  free(pTv->pfSave);
  memset(pTv, 0, sizeof *pTv);
}

void FrigivAlt() {
  for (const TabRegEntry *e = TabRegister; e->Navn; ++e) Frigiv(e->pTabVar);
  TomSkemabeg();
  TomTimoak();
  TomUdplatim();
  TomHontim();
}

[[noreturn]] void Stop(const char *hvad) {
  fprintf(stderr, "bench_store: %s\n", hvad);
  exit(1);
}

using maaling::RaaFil;

// Plain writes of the same bytes into new files; with fErstat each is
// written beside a file that exists and renamed over it, as the side files
// are. (Emptying an existing file first costs more on some file systems
// than writing it, so the plain writes start from no file.)
double RaaSkriv(const std::vector<std::filesystem::path> &filer, const std::vector<RaaFil> &ind,
                bool fErstat) {
  for (const auto &f : filer) {
    std::filesystem::path p = f;
    p += fErstat ? ".tmp" : ".raa";
    unlink(p.c_str());
  }
  sync();
  auto t0 = Klok::now();
  for (size_t i = 0; i < filer.size(); ++i) {
    std::filesystem::path p = filer[i], tmp = filer[i];
    p += fErstat ? ".raa2" : ".raa";
    tmp += ".tmp";
    FILE *h = ::fopen((fErstat ? tmp : p).c_str(), "wb");
    if (!h || fwrite(ind[i].Data, 1, ind[i].Stoerrelse, h) != ind[i].Stoerrelse)
      Stop("raw write");
    ::fclose(h);
    if (fErstat && renameat(AT_FDCWD, tmp.c_str(), AT_FDCWD, p.c_str()) != 0) Stop("raw rename");
  }
  return Sekunder(t0, Klok::now());
}

// The same bytes written as durably as the save writes them: per table,
// each file under a temporary name, flushed to the disk, renamed over the
// file, and the folder flushed, so that the comparison with the save shows
// what its commit costs beyond plain durable writing.
void FsyncSti(const std::filesystem::path &p, int flag) {
  const int fd = ::open(p.c_str(), flag | O_CLOEXEC);
  if (fd < 0 || fsync(fd) != 0) Stop("raw fsync");
  ::close(fd);
}

double RaaSkrivVarigt(const std::vector<std::filesystem::path> &filer, const std::vector<RaaFil> &ind) {
  auto t0 = Klok::now();
  for (size_t i = 0; i < filer.size(); ++i) {
    std::filesystem::path p = filer[i], tmp = filer[i];
    p += ".raa3";
    tmp += ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Stop("durable raw write");
    size_t skrevet = 0;
    while (skrevet < ind[i].Stoerrelse) {
      const ssize_t n = ::write(fd, ind[i].Data + skrevet, ind[i].Stoerrelse - skrevet);
      if (n <= 0) Stop("durable raw write");
      skrevet += static_cast<size_t>(n);
    }
    if (fsync(fd) != 0) Stop("durable raw fsync");
    ::close(fd);
    if (renameat(AT_FDCWD, tmp.c_str(), AT_FDCWD, p.c_str()) != 0) Stop("durable raw rename");
    FsyncSti(p.parent_path(), O_RDONLY | O_DIRECTORY);
  }
  return Sekunder(t0, Klok::now());
}

maaling::Tid LoadAlt() {
  return maaling::Tag([] {
    for (const TabRegEntry *e = TabRegister; e->Navn; ++e)
      if (LoadTab(e->pTabDesc, e->pTabVar) != 0) Stop(e->Navn);
    if (LoadSkemabeg() != 0 || LoadTimoak() != 0 || LoadUdplatim() != 0 || LoadHontim() != 0)
      Stop("side files");
  });
}

// The cold sides, each run by this program in a fresh process on the
// folder: the raw read and the load.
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
  if (!SaetSkoleMappe(rod)) Stop("folder");
  maaling::SkrivTid(LoadAlt());
  return 0;
}

// A byte of the first record, or of the last one in use (the save's worst
// case: every byte before it is as the file holds it), turned.
void Vend(const TabDesc *pTd, TabVar *pTv, bool sidste) {
  uint32_t r = 0;
  if (sidste)
    for (r = pTv->wRecCnt - 1; r > 1 && RecStatus(pTd, GetRec(pTd, pTv, r)) == 0;) --r;
  GetRec(pTd, pTv, r)[pTd->RecSize - 1] ^= 1;
}

// A whole save: every block of every table marked changed, and a byte of
// the first or the last record of every file other than the file holds (a
// file that would come out the same is not written again).
double SaveAlt(bool sidste) {
  for (const TabRegEntry *e = TabRegister; e->Navn; ++e) {
    TabVar *pTv = e->pTabVar;
    if (pTv->wRecCnt) Vend(e->pTabDesc, pTv, sidste);
    for (uint32_t b = 0; pTv->wRecCnt && b <= pTv->wRecCnt / e->pTabDesc->RecPrBlok; ++b)
      pTv->pfSave[b] = 1;
  }
  for (const auto &[pTd, buckets, n] : {std::tuple{&tdske, SkemabegUgeTab, ANTAL_UGEBUCKETS},
                                        {&tdtimoak, TimoakMndTab, ANTAL_MNDBUCKETS},
                                        {&tdudplatim, UdplatimMndTab, ANTAL_MNDBUCKETS},
                                        {&tdhontim, HontimMndTab, ANTAL_MNDBUCKETS}}) {
    for (uint32_t i = 0; i < n; ++i) {
      const uint32_t b = sidste ? n - 1 - i : i;
      if (buckets[b].wRecCnt < 2) continue;
      Vend(pTd, SkrivbarBucket(pTd, &buckets[b]), sidste);
      break;
    }
  }
  auto t0 = Klok::now();
  for (const TabRegEntry *e = TabRegister; e->Navn; ++e)
    if (SaveTab(e->pTabDesc, e->pTabVar, nullptr) != 0) Stop(e->Navn);
  if (SaveSkemabeg() != 0 || SaveTimoak() != 0 || SaveUdplatim() != 0 || SaveHontim() != 0)
    Stop("side files");
  return Sekunder(t0, Klok::now());
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 3) return KoldSide(argv[1], argv[2]);
  maaling::BeholdFrigivet();
  std::string skabelon = (std::filesystem::temp_directory_path() / "benchstoreXXXXXX").string();
  if (!mkdtemp(skabelon.data())) return 1;
  const std::filesystem::path rod = skabelon;
  SkoleStoerrelse st;
  SkoleStoerrelseFraNavn("large", &st);
  std::string fejl;
  auto t0 = Klok::now();
  if (LavSkoleData(rod.c_str(), st, 1, &fejl) != 0) Stop(fejl.c_str());
  const double lav = Sekunder(t0, Klok::now());
  const auto filer = maaling::DataFiler(rod / "data");

  // Warm: the blocks of the raw read touched by a first read, each load
  // after the one before.
  maaling::Bedst raaLaes, load;
  // save: the change in the first record of every file; saveSidste: in the
  // last one.
  double save = 1e9, saveSidste = 1e9, raaSkriv = 1e9, raaErstat = 1e9, raaVarig = 1e9;
  std::vector<RaaFil> ind;
  if (!maaling::RaaLaes(filer, ind)) Stop("raw read");
  FrigivAlt();
  LoadAlt();
  for (int runde = 0; runde < 9; ++runde) {
    raaLaes.Tag(maaling::Tag([&] {
      if (!maaling::RaaLaes(filer, ind)) Stop("raw read");
    }));
    FrigivAlt();
    load.Tag(LoadAlt());
    // Each write starts with no dirty pages left by the one before, so
    // none pays for another's writeback; the order turns every round.
    for (int i = 0; i < 5; ++i) {
      sync();
      switch ((runde + i) % 5) {
        case 0: raaSkriv = std::min(raaSkriv, RaaSkriv(filer, ind, false)); break;
        case 1: raaErstat = std::min(raaErstat, RaaSkriv(filer, ind, true)); break;
        case 2: raaVarig = std::min(raaVarig, RaaSkrivVarigt(filer, ind)); break;
        case 3: save = std::min(save, SaveAlt(false)); break;
        default: saveSidste = std::min(saveSidste, SaveAlt(true)); break;
      }
    }
  }
  uint64_t bytes = 0;
  for (auto &b : ind) bytes += b.Stoerrelse;
  maaling::FrigivRaa(ind);
  FrigivAlt();

  // Cold: each side in a fresh process, turn about.
  maaling::Bedst raaKold, loadKold;
  const char *const sider[2] = {"cold-raw-read", "cold-load"};
  for (int runde = 0; runde < 6; ++runde) {
    const int i = (runde + runde / 2) % 2;
    const std::vector<double> v = maaling::IFriskProces(std::string(sider[i]) + " " + rod.string());
    if (v.size() < 3) Stop(sider[i]);
    (i ? loadKold : raaKold).Tag(maaling::LaesTid(v));
  }

  printf("data-bytes %llu bytes\n", static_cast<unsigned long long>(bytes));
  printf("make-large-ms %.2f ms\n", lav * 1000);
  printf("load-warm-ms %.2f ms\n", load.bedst.ms);
  printf("raw-read-warm-ms %.2f ms\n", raaLaes.bedst.ms);
  printf("load-warm-page-faults %ld faults\n", load.bedst.fejl);
  printf("raw-read-warm-page-faults %ld faults\n", raaLaes.bedst.fejl);
  printf("load-vs-raw-read-warm %.2f ratio\n", load.bedst.ms / raaLaes.bedst.ms);
  printf("load-cold-ms %.2f ms\n", loadKold.bedst.ms);
  printf("raw-read-cold-ms %.2f ms\n", raaKold.bedst.ms);
  printf("load-vs-raw-read-cold %.2f ratio\n", loadKold.bedst.ms / raaKold.bedst.ms);
  printf("save-ms %.2f ms\n", save * 1000);
  printf("raw-write-ms %.2f ms\n", raaSkriv * 1000);
  printf("raw-write-rename-ms %.2f ms\n", raaErstat * 1000);
  printf("durable-raw-write-ms %.2f ms\n", raaVarig * 1000);
  printf("save-vs-raw-write %.2f ratio\n", save / raaSkriv);
  printf("save-vs-raw-write-rename %.2f ratio\n", save / raaErstat);
  printf("save-vs-durable-raw-write %.2f ratio\n", save / raaVarig);
  printf("save-last-record-ms %.2f ms\n", saveSidste * 1000);
  printf("save-last-record-vs-raw-write %.2f ratio\n", saveSidste / raaSkriv);
  printf("save-last-record-vs-raw-write-rename %.2f ratio\n", saveSidste / raaErstat);
  printf("save-last-record-vs-durable-raw-write %.2f ratio\n", saveSidste / raaVarig);
  std::filesystem::remove_all(rod);
  return 0;
}
