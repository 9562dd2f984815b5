// Files that go with the data in the tables: kept here until a complete save takes them into its commit.
#include "FOELGEFIL.h"

#include <algorithm>
#include <mutex>

#include "BESKEDER.h"
#include "GEMNING.h"
#include "PROGVINDUER.h"

namespace {

// The background save's thread marks its registrations done.
std::mutex Laas;
std::vector<FoelgeFil> Venter;
// Decided in this run: the folder holds them once the renames are done.
std::vector<FoelgeFil> Besluttet;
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

// Registrations waiting for a save were dropped: a record kept this way
// (the AutoSkema job's) stands as the disk has it again, and the main
// window sets what it offers from it anew.
void FoelgeFilerGlemt() {
  if (hwndHoved) PostMessageA(hwndHoved, WM_AUTOSKEMA_KOMMET, 0, 0);
}

}  // namespace

void FoelgeFilSlet(const char *sti) { Registrer(FoelgeFil{sti, false, {}, 0}); }

void FoelgeFilSkriv(const char *sti, std::string indhold) { Registrer(FoelgeFil{sti, true, std::move(indhold), 0}); }

bool FoelgeFilVenter(const char *sti) {
  std::lock_guard<std::mutex> g(Laas);
  return std::any_of(Venter.begin(), Venter.end(), [sti](const FoelgeFil &f) { return f.Sti == sti; });
}

bool FoelgeFilSomGemt(const char *sti, FoelgeFil *pFil) {
  std::lock_guard<std::mutex> g(Laas);
  for (const std::vector<FoelgeFil> *liste : {&Venter, &Besluttet})
    for (const FoelgeFil &f : *liste)
      if (f.Sti == sti) {
        *pFil = f;
        return true;
      }
  return false;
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
  for (const FoelgeFil &f : filer) {
    // A newer registration of the file decided before this one stays.
    auto b = std::find_if(Besluttet.begin(), Besluttet.end(), [&f](const FoelgeFil &x) { return x.Sti == f.Sti; });
    if (b == Besluttet.end())
      Besluttet.push_back(f);
    else if (b->Nr < f.Nr)
      *b = f;
  }
  Venter.erase(std::remove_if(Venter.begin(), Venter.end(),
                              [&filer](const FoelgeFil &v) {
                                return std::any_of(filer.begin(), filer.end(),
                                                   [&v](const FoelgeFil &f) { return f.Nr == v.Nr; });
                              }),
               Venter.end());
}

bool FoelgeFilerNu(const std::vector<std::string> &stier) {
  std::vector<FoelgeFil> filer;
  {
    std::lock_guard<std::mutex> g(Laas);
    for (const FoelgeFil &v : Venter)
      if (std::find(stier.begin(), stier.end(), v.Sti) != stier.end()) filer.push_back(v);
  }
  Gemning g;
  const bool skrevet = FoelgeFilerIGemning(filer);
  g.Fuldfoer();
  if (!g.Besluttet()) return false;
  FoelgeFilerGemt(filer);
  return skrevet;
}

void GlemFoelgeFiler() {
  bool glemt;
  {
    std::lock_guard<std::mutex> g(Laas);
    glemt = !Venter.empty();
    Venter.clear();
    Besluttet.clear();
  }
  if (glemt) FoelgeFilerGlemt();
}

void GlemUgemteFoelgeFiler() {
  bool glemt;
  {
    std::lock_guard<std::mutex> g(Laas);
    glemt = !Venter.empty();
    Venter.clear();
  }
  if (glemt) FoelgeFilerGlemt();
}

void GlemFoelgeFilerAf(const std::vector<std::string> &stier) {
  std::lock_guard<std::mutex> g(Laas);
  Venter.erase(std::remove_if(Venter.begin(), Venter.end(),
                              [&stier](const FoelgeFil &v) {
                                return std::find(stier.begin(), stier.end(), v.Sti) != stier.end();
                              }),
               Venter.end());
}
