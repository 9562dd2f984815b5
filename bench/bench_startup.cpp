// The main program's start-up on the large made-up school, headless: the
// time from the entry point to the first idle message loop, against the
// data steps alone (load all with the derived data, the start copies),
// both with the wait dialog's closing pause at 0 and both cold: each in a
// fresh process of its own. The data steps' process starts the program on
// the folder with its data files moved aside, so that it holds what a
// start-up holds before its data steps, then puts the files back and runs
// those steps on memory it has hardly touched. Beside them the close of
// the started program when nothing was changed (WM_CLOSE to the end of its
// message loop, the close's save of all data included), in the start-up's
// process; the school is left as the round before left it, so from the
// second round on it is a close with nothing to save. With them the bytes
// such a start and close read beyond the load: the start copies' and the
// close's, each the least of its rounds. And the fresh memory pages the
// data steps' load touches (minor page faults) against the pages of the
// data files it reads, the least of its rounds: a load that builds or
// touches nothing twice stays near 1. Prints "<figure> <value> <unit>"
// lines.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GEMNING.h"
#include "HENTGEM.h"
#include "OPSTART.h"
#include "PROGVINDUER.h"
#include "SKOLEDATA.h"
#include "TIMOAK.h"
#include "maaling.h"
#include "ressourcer.h"
#include "windows.h"

namespace {

using Klok = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Sekunder(Klok::time_point a, Klok::time_point b) { return std::chrono::duration<double>(b - a).count(); }

[[noreturn]] void Stop(const char *hvad) {
  std::fprintf(stderr, "bench_startup: %s\n", hvad);
  std::exit(1);
}

// Every message waiting is handled: the loop would now be idle.
void TilTomgang() {
  MSG m;
  while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

void Start(const fs::path &rod) {
  const fs::path prog = rod / "prog", data = rod / "data";
  static std::vector<std::string> args;
  args = {"/opt/tavo/10413.exe", "-p" + prog.string(), "-d" + data.string()};
  static std::vector<char *> argv;
  argv.clear();
  for (std::string &a : args) argv.push_back(a.data());
  tavo::SetCommandLine(static_cast<int>(argv.size()), argv.data());
  VenteDialogLukPause = 0;
  if (Opstart(kOrvaneInstans, SW_SHOWNORMAL) != kOpstartFortsaet) Stop("the start-up ended");
  TilTomgang();
}

// The minor page faults of this process so far: fresh pages touched.
long SmaaFejl() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_minflt;
}

// The bytes this process has read so far.
double Laest() { return static_cast<double>(maaling::ProcIo("rchar:")); }

void Luk() {
  PostMessageA(hwndHoved, WM_CLOSE, 0, 0);
  if (Nedluk(KoerBeskedLoekke()) != 0) Stop("the shutdown");
}

// One side in this fresh process; prints its seconds.
int Side(const char *side, const fs::path &rod) {
  if (std::strcmp(side, "startup") == 0) {
    auto t0 = Klok::now();
    Start(rod);
    const double s = Sekunder(t0, Klok::now());
    t0 = Klok::now();
    const double r0 = Laest();
    Luk();
    const double laest = Laest() - r0;
    std::printf("%.4f %.4f %.0f\n", s, Sekunder(t0, Klok::now()), laest);
    return 0;
  }
  const fs::path filer = rod / "data" / "data", gemt = rod / "data" / "data.gemt";
  fs::rename(filer, gemt);
  fs::create_directories(filer);
  Start(rod);
  fs::remove_all(filer);
  fs::rename(gemt, filer);
  VenteDialogLukPause = 0;
  const auto t0 = Klok::now();
  const long f0 = SmaaFejl();
  if (!HentDataVedStart()) Stop("load all");
  const long fejl = SmaaFejl() - f0;
  const double r0 = Laest();
  GemStartKopi();
  const double laest = Laest() - r0;
  const double s = Sekunder(t0, Klok::now());
  Luk();
  std::printf("%.4f %.0f %ld\n", s, laest, fejl);
  return 0;
}

// The pages of the files a load reads: every record and side file but the
// start copies.
double DataSider(const fs::path &data) {
  double sider = 0;
  for (const auto &f : maaling::DataFiler(data)) {
    if (f.filename().string().find("kopi") != std::string::npos) continue;
    sider += static_cast<double>((fs::file_size(f) + 4095) / 4096);
  }
  return sider;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 3) return Side(argv[1], argv[2]);
  char skabelon[] = "/tmp/bench_startup_XXXXXX";
  if (!mkdtemp(skabelon)) Stop("temporary folder");
  const fs::path rod = skabelon;
  fs::create_directories(rod / "prog");
  SkoleStoerrelse st;
  std::string fejl;
  if (!SkoleStoerrelseFraNavn("large", &st) || LavSkoleData((rod / "data").c_str(), st, 1, &fejl) != 0)
    Stop(fejl.c_str());

  const double sidetal = DataSider(rod / "data" / "data");
  double opstart = 1e300, data_ = 1e300, luk = 1e300, startLaest = 1e300, lukLaest = 1e300, fejlene = 1e300;
  const char *const sider[2] = {"startup", "dataload"};
  for (int runde = 0; runde < 6; ++runde) {
    const int i = (runde + runde / 2) % 2;
    const std::vector<double> v = maaling::IFriskProces(std::string(sider[i]) + " " + rod.string());
    if (v.empty()) Stop(sider[i]);
    (i ? data_ : opstart) = std::min(i ? data_ : opstart, v[0]);
    if (i == 0 && v.size() > 2) {
      luk = std::min(luk, v[1]);
      lukLaest = std::min(lukLaest, v[2]);
    }
    if (i == 1 && v.size() > 1) startLaest = std::min(startLaest, v[1]);
    if (i == 1 && v.size() > 2) fejlene = std::min(fejlene, v[2]);
  }
  fs::remove_all(rod);
  std::printf("startup-cold %.3f s\n", opstart);
  std::printf("dataload-cold %.3f s\n", data_);
  std::printf("startup-vs-dataload-cold %.3f ratio\n", data_ > 0 ? opstart / data_ : 0.0);
  std::printf("close-after-no-change %.3f s\n", luk);
  std::printf("no-change-read-beyond-load %.0f bytes\n", startLaest + lukLaest);
  std::printf("startup-faults %.0f faults\n", fejlene);
  std::printf("startup-data-pages %.0f pages\n", sidetal);
  std::printf("startup-faults-per-data-page %.2f ratio\n", sidetal > 0 ? fejlene / sidetal : 0.0);
  return 0;
}
