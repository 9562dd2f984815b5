// Load all and save all of the large made-up school, against plain reads
// and writes of the same files in the same run, and the memory that load
// all and save all take at their peak against the size of the data. The
// save is crash-safe and durable; the plain write it is measured against
// is made durable the same way (every file flushed to the disk, then the
// folder), and both are also timed without the flushes, to show what
// durability costs. Each save is timed with its change in the first record
// of every file (the save's best case: the rest of each file is passed over
// as equal) and in the last (-last-record: every byte before it is
// compared). Prints "<figure> <value> <unit>" lines.
//
// The read baseline reads every record and side file whole with read(2) into
// one block per file malloc'd for it, as the loaders allocate a table for
// its file, with its pages made present before the read as the loaders make
// a table's (tavo::SiderKlar: one call for a large block). Both sides meet the same memory: load-all-vs-raw-read-cold runs
// each in a fresh process of its own (target <= 1.5), -warm runs both in
// this process on memory it has touched (the process keeps what it frees),
// the raw read into the blocks of the read before and the load after a
// load (target <= 2); the page faults of each side are printed beside them.
//
// edit-freeze-large: one row of the event file changed, in the first, a
// middle and the last week of the period, then the background save the
// main window starts for it; the main thread's part (the snapshot and the
// small files, until the save thread runs) is what the window waits for.
// Best of rounds per week, the worst week printed (goal <= 20 ms), with
// the bytes of event rows the snapshot copied for the week's edit.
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

// A byte of the first record, or of the last one in use (the save's worst
// case: every byte before it is as the file holds it), turned.
void Vend(const TabDesc *pTd, TabVar *pTv, bool sidste) {
  uint32_t r = 0;
  if (sidste)
    for (r = pTv->wRecCnt - 1; r > 1 && RecStatus(pTd, GetRec(pTd, pTv, r)) == 0;) --r;
  GetRec(pTd, pTv, r)[pTd->RecSize - 1] ^= 1;
}

// A whole save: every block of every table marked changed, as after a
// day's work, and a byte of the first or the last record of every file
// other than the file holds (a file that would come out the same is not
// written again); with or without the flushes to the disk.
double GemAlt(bool fsyncs, bool sidste) {
  GemningFsync = fsyncs;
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
  sync();
  auto t0 = Klok::now();
  const bool ok = GemAlleData(0, 0);
  const double s = Sekunder(t0, Klok::now());
  GemningFsync = true;
  if (!ok) Stop("save all");
  return s;
}

// What the last background save wrote, in bytes.
uint64_t SidstSkrevet = 0;

// One event row of week index i changed, as an edit changes it, and the
// background save started: the main thread's milliseconds.
double RedigerOgGem(uint32_t i) {
  TabVar *b = SkemabegBucket(IndeksTilUge(i));
  if (!b || b->wRecCnt < 2) Stop("a week without rows");
  GetRec(&tdske, b, b->wRecCnt - 1)[tdske.RecSize - 1] ^= 1;
  DataAendret.store(1);
  AutoGemBlok blok{};
  const uint64_t skrevetFoer = maaling::ProcIo("wchar:");
  const auto t0 = Klok::now();
  HANDLE h = StartAutoGemAlleData(&blok);
  const double ms = Sekunder(t0, Klok::now()) * 1000;
  if (!h) Stop("the background save");
  WaitForSingleObject(h, INFINITE);
  CloseHandle(h);
  SidstSkrevet = maaling::ProcIo("wchar:") - skrevetFoer;
  if (blok.Fejlet.load()) Stop("the background save failed");
  return ms;
}

// The worst of the first, a middle and the last week, each the best of
// rounds.
double RedigeringsFrys() {
  double vaerst = 0;
  for (uint32_t i : {1u, SkemaPeriode.AntalUger / 2, SkemaPeriode.AntalUger}) {
    // A week with rows, from i towards the middle.
    const uint32_t midte = SkemaPeriode.AntalUger / 2;
    for (;;) {
      const TabVar *b = SkemabegBucket(IndeksTilUge(i));
      if ((b && b->wRecCnt >= 2) || i == midte) break;
      i += i < midte ? 1 : -1;
    }
    double bedst = 1e300;
    for (int runde = 0; runde < 5; ++runde) bedst = std::min(bedst, RedigerOgGem(i));
    printf("edit-freeze-large-week%u-ms %.2f ms\n", static_cast<unsigned>(i), bedst);
    printf("edit-freeze-large-week%u-copied %llu bytes\n", static_cast<unsigned>(i),
           static_cast<unsigned long long>(SidsteSnapshotKopi.Bytes));
    printf("edit-save-large-week%u-written %llu bytes\n", static_cast<unsigned>(i),
           static_cast<unsigned long long>(SidstSkrevet));
    vaerst = std::max(vaerst, bedst);
  }
  return vaerst;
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
  // "edit-freeze": that figure alone.
  if (argc == 2 && std::strcmp(argv[1], "edit-freeze") == 0) {
    if (!SaetSkoleMappe(rod.c_str())) Stop("folder");
    HentAlt();
    printf("event-file-large %llu bytes\n",
           static_cast<unsigned long long>(std::filesystem::file_size(rod / "data" / "skemabeg.dat")));
    printf("edit-freeze-large %.2f ms\n", RedigeringsFrys());
    FrigivAlt();
    std::filesystem::remove_all(rod);
    return 0;
  }
  const auto filer = maaling::DataFiler(rod / "data");
  uint64_t bytes = 0;
  for (const auto &f : filer) bytes += std::filesystem::file_size(f);

  // The peak of one load all and save all from nothing loaded.
  FrigivAlt();
  if (!SaetSkoleMappe(rod.c_str())) Stop("folder");
  const long foer = Status("VmRSS:");
  NulstilTop();
  HentAlt();
  GemAlt(true, false);
  const long top = Status("VmHWM:");

  // Warm: the blocks of the raw read touched by a first read, each load
  // after a load, in memory the process keeps.
  maaling::BeholdFrigivet();
  HentAlt();
  maaling::Bedst raaLaes, hent;
  double gem[2] = {1e9, 1e9}, raaSkriv[2] = {1e9, 1e9};  // [0] without, [1] with the flushes
  double gemSidste[2] = {1e9, 1e9};  // the change in the last record of every file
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
        gem[f] = std::min(gem[f], GemAlt(f, false));
        gemSidste[f] = std::min(gemSidste[f], GemAlt(f, true));
      } else {
        gemSidste[f] = std::min(gemSidste[f], GemAlt(f, true));
        gem[f] = std::min(gem[f], GemAlt(f, false));
        raaSkriv[f] = std::min(raaSkriv[f], RaaSkriv(filer, ind, f));
      }
    }
  }
  maaling::FrigivRaa(ind);
  const double frys = RedigeringsFrys();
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
  printf("save-all-last-record-ms %.2f ms\n", gemSidste[1] * 1000);
  printf("save-all-last-record-nofsync-ms %.2f ms\n", gemSidste[0] * 1000);
  printf("save-all-last-record-vs-raw-write %.2f ratio\n", gemSidste[1] / raaSkriv[1]);
  printf("save-all-last-record-nofsync-vs-raw-write-nofsync %.2f ratio\n", gemSidste[0] / raaSkriv[0]);
  printf("edit-freeze-large %.2f ms\n", frys);
  if (foer > 0 && top > 0)
    printf("peak-memory-vs-data %.2f ratio\n", (top - foer) * 1024.0 / static_cast<double>(bytes));
  std::filesystem::remove_all(rod);
  return 0;
}
