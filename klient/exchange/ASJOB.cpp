// The record of where the AutoSkema job stands: written only with the files it describes, read by every step.
#include "ASJOB.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>

#include "FOELGEFIL.h"
#include "STITAB.h"
#include "TAVODATA.h"
#include "windows.h"

namespace {

// A step of the contact and an export on the main thread must not both
// take the record from the same stand.
std::mutex Laas;

bool Findes(const std::string &sti) { return GetFileAttributesA(sti.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::atomic<uint32_t> PaaServeren{0};

// The upload's time is a fourth number, which records of older versions
// do not have.
bool Fortolk(const std::string &tekst, AsJob *job) {
  unsigned trin = 0, nr = 0, uge = 0, tid = 0;
  if (sscanf(tekst.c_str(), "%u %u %u %u", &trin, &nr, &uge, &tid) < 3 ||
      trin > static_cast<unsigned>(AsTrin::Faerdig) || trin == static_cast<unsigned>(AsTrin::Indlaest))
    return false;
  job->Trin = static_cast<AsTrin>(trin);
  job->Nr = nr;
  job->Uge = uge;
  job->Tid = tid;
  return true;
}

// A folder from before the record: the files as the contact and the import
// left them.
AsJob EfterFilerne() {
  AsJob job;
  if (Findes(StiTab.szasimp))
    job.Trin = AsTrin::Hentet;
  else if (Findes(AsEksportGz()))
    job.Trin = AsTrin::Sendt;
  else if (Findes(StiTab.szasexp))
    job.Trin = AsTrin::Eksporteret;
  return job;
}

AsJob LaesUlaast() {
  AsJob job;
  const std::string sti = AsJobSti();
  FoelgeFil f;
  if (FoelgeFilSomGemt(sti.c_str(), &f)) {
    job.Venter = FoelgeFilVenter(sti.c_str());
    if (f.Skriv && Fortolk(f.Indhold, &job)) {
      // Placed and waiting for the save that carries it to done.
      if (job.Venter && job.Trin == AsTrin::Faerdig) job.Trin = AsTrin::Indlaest;
      return job;
    }
  }
  FILE *fil = AabnDataFil(sti.c_str(), "rb");
  if (!fil) return EfterFilerne();
  char linje[64] = "";
  const size_t n = fread(linje, 1, sizeof linje - 1, fil);
  fclose(fil);
  linje[n] = 0;
  AsJob paaDisk;
  return Fortolk(linje, &paaDisk) ? paaDisk : EfterFilerne();
}

std::string Tekst(AsTrin trin, const AsJob &job) {
  char tekst[64];
  snprintf(tekst, sizeof tekst, "%u %u %u %u\n", static_cast<unsigned>(trin), static_cast<unsigned>(job.Nr),
           static_cast<unsigned>(job.Uge), static_cast<unsigned>(job.Tid));
  return tekst;
}

}  // namespace

std::string AsJobSti() {
  char sti[kStiLaengde];
  return DataFilSti(sti, sizeof sti, "as_job", ".dat") ? sti : "";
}
std::string AsEksportGz() { return std::string(StiTab.szasexp) + ".gz"; }
std::string AsSvarGz() { return std::string(StiTab.szasimp) + ".gz"; }

std::vector<std::string> AsJobFiler() {
  return {AsJobSti(), StiTab.szasexp, AsEksportGz(), StiTab.szasimp, AsSvarGz()};
}

AsJob LaesAsJob() {
  std::lock_guard<std::mutex> g(Laas);
  return LaesUlaast();
}

std::string AsJobTekst(const AsJob &job) { return Tekst(job.Trin, job); }

void RegistrerAsEksport(std::string dokument, const AsJob &job) {
  std::lock_guard<std::mutex> g(Laas);
  FoelgeFilSkriv(StiTab.szasexp, std::move(dokument));
  FoelgeFilSlet(AsEksportGz().c_str());
  FoelgeFilSlet(StiTab.szasimp);
  FoelgeFilSlet(AsSvarGz().c_str());
  FoelgeFilSkriv(AsJobSti().c_str(), Tekst(AsTrin::Eksporteret, job));
}

void TraekAsEksportTilbage(const AsJob &job) {
  {
    std::lock_guard<std::mutex> g(Laas);
    FoelgeFilSlet(StiTab.szasexp);
    FoelgeFilSlet(AsEksportGz().c_str());
    AsJob ingen = job;
    ingen.Trin = AsTrin::Ingen;
    FoelgeFilSkriv(AsJobSti().c_str(), Tekst(AsTrin::Ingen, ingen));
  }
  if (!job.Venter) FoelgeFilerNu(AsJobFiler());
}

void RegistrerAsIndlaest(const AsJob &job) {
  std::lock_guard<std::mutex> g(Laas);
  for (const std::string &f : {std::string(StiTab.szasimp), AsSvarGz(), std::string(StiTab.szasexp), AsEksportGz()})
    FoelgeFilSlet(f.c_str());
  FoelgeFilSkriv(AsJobSti().c_str(), Tekst(AsTrin::Faerdig, job));
}

bool SkiftAsJob(const AsJob &fra, const AsJob &til, const std::vector<std::pair<std::string, std::string>> &skriv,
                const std::vector<std::string> &slet) {
  std::lock_guard<std::mutex> g(Laas);
  const AsJob nu = LaesUlaast();
  if (nu.Venter || nu.Trin != fra.Trin || nu.Nr != fra.Nr) return false;
  std::vector<std::string> filer = {AsJobSti()};
  for (const auto &[sti, tekst] : skriv) {
    FoelgeFilSkriv(sti.c_str(), tekst);
    filer.push_back(sti);
  }
  for (const std::string &sti : slet) {
    FoelgeFilSlet(sti.c_str());
    filer.push_back(sti);
  }
  FoelgeFilSkriv(AsJobSti().c_str(), Tekst(til.Trin, til));
  if (FoelgeFilerNu(filer)) return true;
  // Not decided: the folder is as it was, and so is the record.
  GlemFoelgeFilerAf(filer);
  return false;
}

const char *AsJobStatusTekst(const AsJob &job) {
  switch (job.Trin) {
    case AsTrin::Eksporteret:
      return job.Venter ? "Autoskemafil venter på at blive gemt" : "Autoskemafil venter på afsendelse";
    case AsTrin::Sendt:
      return "Autoskemajob sendt";
    case AsTrin::Hentet:
      return "Autoskema modtaget";
    case AsTrin::Indlaest:
      return "Autoskema indlæst; venter på gemning";
    default:
      return "";
  }
}

void AsJobSetPaaServeren(uint32_t nr) { PaaServeren.store(nr); }
bool AsJobPaaServeren(const AsJob &job) { return job.Nr != 0 && PaaServeren.load() == job.Nr; }
