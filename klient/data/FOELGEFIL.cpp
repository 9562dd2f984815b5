// Files that go with the data in the tables: kept here until a complete save takes them into its commit.
#include "FOELGEFIL.h"

#include <algorithm>
#include <mutex>

#include "GEMNING.h"

namespace {

// The background save's thread marks its registrations done.
std::mutex Laas;
std::vector<FoelgeFil> Venter;
uint64_t NaesteNr = 1;

void Registrer(FoelgeFil f) {
  std::lock_guard<std::mutex> g(Laas);
  f.Nr = NaesteNr++;
  for (FoelgeFil &v : Venter)
    if (v.Sti == f.Sti) {
      v = std::move(f);
      return;
    }
  Venter.push_back(std::move(f));
}

}  // namespace

void FoelgeFilSlet(const char *sti) { Registrer(FoelgeFil{sti, false, {}, 0}); }

void FoelgeFilSkriv(const char *sti, std::string indhold) { Registrer(FoelgeFil{sti, true, std::move(indhold), 0}); }

bool FoelgeFilVenter(const char *sti) {
  std::lock_guard<std::mutex> g(Laas);
  return std::any_of(Venter.begin(), Venter.end(), [sti](const FoelgeFil &f) { return f.Sti == sti; });
}

std::vector<FoelgeFil> FoelgeFiler() {
  std::lock_guard<std::mutex> g(Laas);
  return Venter;
}

bool FoelgeFilerIGemning(const std::vector<FoelgeFil> &filer) {
  bool ok = true;
  for (const FoelgeFil &f : filer) {
    if (!f.Skriv) {
      ok = GemSlet(f.Sti.c_str()) && ok;
      continue;
    }
    GemFil fil;
    ok = fil.Aabn(f.Sti.c_str()) && fil.Skriv(f.Indhold.data(), f.Indhold.size()) && fil.Luk() && ok;
  }
  return ok;
}

void FoelgeFilerGemt(const std::vector<FoelgeFil> &filer) {
  std::lock_guard<std::mutex> g(Laas);
  Venter.erase(std::remove_if(Venter.begin(), Venter.end(),
                              [&filer](const FoelgeFil &v) {
                                return std::any_of(filer.begin(), filer.end(),
                                                   [&v](const FoelgeFil &f) { return f.Nr == v.Nr; });
                              }),
               Venter.end());
}

void GlemFoelgeFiler() {
  std::lock_guard<std::mutex> g(Laas);
  Venter.clear();
}
