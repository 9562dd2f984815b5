// The stand-in's file store: the spool folder, with the server's names as
// paths below it and gzip through zlib.
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <vector>

#include "jobserver.h"

namespace jobserver {

namespace {
constexpr const char *kModtaget = "modtaget";
constexpr const char *kServeret = "serveret";
}  // namespace

// Accepts relative names of at most 200 bytes whose '/'-separated parts are all non-empty and not
// "." or "..": "job/xind5.gz" passes, "job//x", "job/../x" and "/x" fail. Control bytes, blank,
// backslash and DEL are refused, while bytes above 127 are not.
bool GyldigtNavn(const std::string &navn) {
  if (navn.empty() || navn.size() > 200 || navn[0] == '/' || navn.back() == '/') return false;
  const std::string mappe = navn.substr(0, navn.find('/'));
  if (mappe == kModtaget || mappe == kServeret) return false;
  size_t start = 0;
  for (;;) {
    const size_t slut = navn.find('/', start);
    const std::string del = navn.substr(start, slut - start);
    if (del.empty() || del == "." || del == "..") return false;
    if (slut == std::string::npos) break;
    start = slut + 1;
  }
  for (unsigned char c : navn)
    if (c <= ' ' || c == '\\' || c == 127) return false;
  return true;
}

std::string SpoolSti(const std::string &navn) { return gInd.spool + "/" + navn; }

namespace {

// The folders of a name's path inside the spool.
void LavMapper(const std::string &navn) {
  // Creates each folder prefix, "a/b/c" giving a and a/b; mkdir errors such as an existing folder
  // are ignored.
  for (size_t i = navn.find('/'); i != std::string::npos; i = navn.find('/', i + 1))
    mkdir(SpoolSti(navn.substr(0, i)).c_str(), 0777);
}

}  // namespace

bool FilFindes(const std::string &navn) {
  struct stat st;
  // Only regular files count, so a folder of that name is reported absent.
  return stat(SpoolSti(navn).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool LaesFil(const std::string &navn, std::string *data) {
  if (!FilFindes(navn)) return false;
  std::ifstream ind(SpoolSti(navn), std::ios::binary);
  if (!ind) return false;
  data->assign(std::istreambuf_iterator<char>(ind), std::istreambuf_iterator<char>());
  return !ind.bad();
}

namespace {

// A file's temporary name while it is written: the name, ".tmp", the
// process and a number of the writer's, so writers never share one.
std::string TmpSti(const std::string &sti, const void *skriver) {
  // The process id keeps processes apart, and the writer's address keeps concurrent writers in one
  // process apart.
  return sti + ".tmp" + std::to_string(getpid()) + "_" + std::to_string(reinterpret_cast<uintptr_t>(skriver));
}

}  // namespace

// True for a non-empty stem, ".tmp", digits, '_' and digits, both digit runs non-empty:
// "a.tmp12_34" passes, while "a.tmp_34" and ".tmp1_2" fail.
bool ErTmpNavn(const std::string &navn) {
  const size_t p = navn.rfind(".tmp");
  if (p == std::string::npos || p == 0) return false;
  const std::string hale = navn.substr(p + 4);
  const size_t streg = hale.find('_');
  if (streg == 0 || streg == std::string::npos || streg + 1 == hale.size()) return false;
  for (size_t i = 0; i < hale.size(); ++i)
    if (i != streg && (hale[i] < '0' || hale[i] > '9')) return false;
  return true;
}

void RydTmpFiler() {
  std::error_code ec;
  if (!std::filesystem::is_directory(gInd.spool, ec)) return;
  std::vector<std::filesystem::path> tmp;
  for (auto i = std::filesystem::recursive_directory_iterator(gInd.spool, ec);
       !ec && i != std::filesystem::recursive_directory_iterator(); i.increment(ec))
    if (i->is_regular_file(ec) && ErTmpNavn(i->path().filename().string())) tmp.push_back(i->path());
  for (const auto &p : tmp) std::filesystem::remove(p, ec);
}

bool SkrivFil(const std::string &navn, const std::string &data) {
  LavMapper(navn);
  const std::string sti = SpoolSti(navn);
  const std::string tmp = TmpSti(sti, &data);
  FILE *f = fopen(tmp.c_str(), "wb");
  if (!f) return false;
  const bool ok = fwrite(data.data(), 1, data.size(), f) == data.size();
  std::error_code ec;
  // The rename replaces any existing file in one step, so readers see the old or the new content;
  // on any failure the temporary file is removed.
  if (fclose(f) != 0 || !ok || (std::filesystem::rename(tmp, sti, ec), ec)) {
    unlink(tmp.c_str());
    return false;
  }
  return true;
}

namespace {

// A copy kept in one of the stand-in's own folders, numbered on from the
// highest number there.
std::string GemKopi(const char *mappe, long *naeste, const std::string &navn, const std::string &data) {
  // A counter of 0 means the folder is not yet scanned; it becomes the highest leading number
  // there plus one, so 0003-a and 0007-b give 0008. It advances only when the copy is written.
  if (*naeste == 0) {
    *naeste = 1;
    std::error_code ec;
    for (const auto &e : std::filesystem::directory_iterator(SpoolSti(mappe), ec))
      *naeste = std::max(*naeste, std::atol(e.path().filename().c_str()) + 1);
  }
  std::string fladt = navn;
  std::replace(fladt.begin(), fladt.end(), '/', '_');
  char nr[16];
  snprintf(nr, sizeof nr, "%04ld-", *naeste);
  const std::string gemt = std::string(mappe) + "/" + nr + fladt;
  if (!SkrivFil(gemt, data)) return "";
  ++*naeste;
  return gemt;
}

// One lock covers both counters and their folder scans.
std::mutex gKopiLaas;

}  // namespace

std::string GemModtaget(const std::string &navn, const std::string &data) {
  static long naeste = 0;
  std::lock_guard<std::mutex> g(gKopiLaas);
  return GemKopi(kModtaget, &naeste, navn, data);
}

std::string GemServeret(const std::string &navn, const std::string &data) {
  static long naeste = 0;
  std::lock_guard<std::mutex> g(gKopiLaas);
  return GemKopi(kServeret, &naeste, navn, data);
}

bool SletFil(const std::string &navn) { return FilFindes(navn) && unlink(SpoolSti(navn).c_str()) == 0; }

bool Pak(const std::string &navn) {
  std::string data;
  if (!LaesFil(navn, &data)) return false;
  // Packed beside and renamed into place whole, as SkrivFil writes.
  const std::string maal = SpoolSti(navn + ".gz"), tmp = TmpSti(maal, &data);
  gzFile gz = gzopen(tmp.c_str(), "wb");
  if (!gz) return false;
  // An empty file skips gzwrite and leaves an empty gzip stream.
  bool ok = data.empty() || gzwrite(gz, data.data(), static_cast<unsigned>(data.size())) ==
                                static_cast<int>(data.size());
  ok = gzclose(gz) == Z_OK && ok;
  std::error_code ec;
  if (!ok || (std::filesystem::rename(tmp, maal, ec), ec)) {
    unlink(tmp.c_str());
    return false;
  }
  // The plain file is removed only once NAME.gz is in place.
  return SletFil(navn);
}

bool Udpak(const std::string &navn) {
  if (!FilFindes(navn + ".gz")) return false;
  gzFile gz = gzopen(SpoolSti(navn + ".gz").c_str(), "rb");
  if (!gz) return false;
  std::string data;
  char buf[8192];
  int n;
  while ((n = gzread(gz, buf, sizeof buf)) > 0) data.append(buf, static_cast<size_t>(n));
  const bool lukket = gzclose(gz) == Z_OK;
  // gzread gives 0 at the end and a negative value on an error; only a clean end counts.
  const bool ok = n == 0 && lukket;
  if (!ok || !SkrivFil(navn, data)) return false;
  return SletFil(navn + ".gz");
}

}  // namespace jobserver

namespace jobserver {
namespace {
std::mutex gJobLaas;
// Queued jobs keyed by input name, guarded by gJobLaas.
std::map<std::string, Job> gJobs;

const char *const kCentralTilstand = "central/tilstand";

// The central system's answer to the export waiting as ind; its state
// (the next id, its counts) kept in the spool from job to job.
std::string CentralJob(const std::string &ind, const CentralScript &central) {
  std::string eksport, tekst;
  // A missing export or state file reads as empty; the state is written back after every answer.
  LaesFil(ind, &eksport);
  LaesFil(kCentralTilstand, &tekst);
  CentralTilstand t = LaesTilstand(tekst);
  std::vector<std::string> log;
  const std::string svar = CentralSvar(eksport, central, &t, time(nullptr), &log);
  for (const std::string &l : log) Log(0, "#central " + l);
  SkrivFil(kCentralTilstand, SkrivTilstand(t));
  Log(0, "#central svar " + ind + " " + svar.substr(0, svar.find('\n')));
  return svar;
}

// The answer comes from the result file outside the spool when one is named and readable,
// otherwise from the central script, otherwise for AutoSkema from the module's reply to the input;
// a named but unreadable file leaves it empty. It is written to ud and packed if asked, its
// unpacked copy goes under serveret, and the input is deleted.
bool Afslut(const std::string &ind, const std::string &ud, const std::string &resultat, bool pakket,
            const CentralScript *central, bool autoskema) {
  std::string data;
  std::ifstream i(resultat, std::ios::binary);
  if (!resultat.empty() && i) data.assign(std::istreambuf_iterator<char>(i), std::istreambuf_iterator<char>());
  else if (resultat.empty() && central) data = CentralJob(ind, *central);
  else if (resultat.empty() && autoskema && LaesFil(ind, &data)) data = AutoSkemaSvar(data);
  if (!SkrivFil(ud, data) || (pakket && !Pak(ud))) return false;
  GemServeret(ud, data);
  SletFil(ind);
  return true;
}
}  // namespace

bool KoeJob(const std::string &ind, int ins, long sekunder, long polls) {
  if (!FilFindes(ind)) return false;
  std::lock_guard<std::mutex> g(gJobLaas);
  // Queueing the same input again replaces its entry and restarts its polls.
  gJobs[ind] = Job{ins, sekunder, polls, false};
  return true;
}

bool PollJob(const std::string &ind, const std::string &ud, const std::string &resultat, bool pakket,
             const CentralScript *central, Job *job, bool autoskema) {
  std::lock_guard<std::mutex> g(gJobLaas);
  auto it = gJobs.find(ind);
  if (it == gJobs.end()) return false;
  if (it->second.polls <= 0) {
    // The entry goes first and Afslut's result is not checked, so the job is gone even if its
    // answer could not be written.
    gJobs.erase(it);
    Afslut(ind, ud, resultat, pakket, central, autoskema);
    return false;
  }
  --it->second.polls;
  *job = it->second;
  it->second.startet = true;
  return true;
}

}  // namespace jobserver
