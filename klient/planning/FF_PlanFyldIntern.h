// What the plan model's own files share and no other module uses: the
// model (FF_PlanFyld.cpp) works out a row's hours, the totals
// (FF_PlanSum.cpp) add the rows up, and each asks the other's helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "DATO.h"
#include "FF_PlanFyld.h"
#include "FF_PlanRec.h"
#include "KATALOG.h"
#include "MINNORM.h"
#include "RECPRED.h"
#include "TALTAB.h"

namespace planfyld {

// While the save pass rewrites every row, the per-row saves are left to its
// own save of the tables: writing fftaltab whole once per row would cost
// rows x table size for the same files. Whether they are held back on this
// thread, and holding them back or letting them go.
bool UdsatGem();
void SaetUdsatGem(bool udsat);

// The plan group's record while it is in use, else null.
inline const FfpgRec *Gruppe(uint32_t gruppe) {
  const FfpgRec *g = gruppe ? TabRec<FfpgRec>(tvffpg, gruppe) : nullptr;
  return g && PlanRecIBrug(g->Status) ? g : nullptr;
}

inline bool ErSumArt(uint32_t art) {
  return art == PLAN_AKTI || art == PLAN_MEDA || art == PLAN_OPG_AKTI || art == PLAN_FREMMED_AKTI ||
         art == PLAN_FREMMED_OPG_AKTI;
}

template <class T>
T *Alloker(size_t antal) {
  return static_cast<T *>(calloc(antal ? antal : 1, sizeof(T)));
}

inline Uge IndeksUge(uint32_t idx) { return idx >= 1 && idx <= SkemaPeriode.AntalUger ? IndeksTilUge(idx) : 0; }

inline uint32_t MaanedAf(Dato d) { return d / 100; }

// The minute norm of one employment on a row, kept for the dates that give
// the same norm: a row's weeks mostly share it, and working it out is the
// bulk of the hours of a plan.
struct NormHukommelse {
  bool kendt = false;
  uint32_t akti = 0, anfo = 0, skfa = 0;
  float planVaerdi = 0.0f;
  DatoSpan span;
  float norm = 0.0f;

  // The hours of the last lessons asked under this norm: a row's weeks
  // mostly repeat their lessons as well as their norm, and the hours are
  // the norm's and the lessons' alone.
  bool timerKendt = false;
  int32_t timerLektioner = 0;
  float timer = 0.0f;

  float Timer(uint32_t a, uint32_t m, uint32_t f, Dato dato, int32_t lektioner, float plan) {
    if (!kendt || a != akti || m != anfo || f != skfa || plan != planVaerdi || !span.Holder(dato)) {
      span = DatoSpan{};
      const float foer = norm;
      norm = 0.0f;
      // No code asked: the hours need the norm alone.
      BeregnMinutnorm(dato, m, 0, 0.0f, a, f, &norm, nullptr, plan, &span);
      kendt = true, akti = a, anfo = m, skfa = f, planVaerdi = plan;
      // Compared as bits: a norm of -0 or one that is not a number gives
      // its own hours.
      if (memcmp(&foer, &norm, sizeof norm) != 0) timerKendt = false;
    }
    if (!timerKendt || lektioner != timerLektioner) {
      timer = MinutterTilTimer(norm, static_cast<float>(lektioner) / 10.0f);
      timerKendt = true, timerLektioner = lektioner;
    }
    return timer;
  }
};

// The hours of a row's two employments, week after week.
struct RaekkeNormer {
  NormHukommelse n1, n2;

  void Timer(const GrundRaekke &r, TalPost &t, Dato onsdag) {
    t.Timer1 = n1.Timer(r.Aktivitet, r.Medarbejder1, r.Skolefag, onsdag, t.Lektioner, r.Minutnorm1);
    t.Timer2 = n2.Timer(r.Aktivitet, r.Medarbejder2, r.Skolefag, onsdag, t.Lektioner, r.Minutnorm2);
  }
};

// The Wednesday of each week index of the schedule period (index 0 and the
// one after the last give what a week 0 gives), worked out once per schedule
// period rather than once per row and week.
class Onsdage {
 public:
  Onsdage() {
    thread_local std::vector<Dato> tab;
    thread_local Uge foerste = 0;
    thread_local uint32_t antal = UINT32_MAX;
    if (foerste != SkemaPeriode.FoersteUge || antal != SkemaPeriode.AntalUger) {
      foerste = SkemaPeriode.FoersteUge;
      antal = SkemaPeriode.AntalUger;
      tab.resize(size_t(antal) + 2);
      for (uint32_t u = 0; u <= antal + 1; ++u) tab[u] = UgeDagTilDato(IndeksUge(u), 3);
    }
    tab_ = &tab;
  }
  Dato operator[](uint32_t u) const { return u < tab_->size() ? (*tab_)[u] : UgeDagTilDato(IndeksUge(u), 3); }

 private:
  const std::vector<Dato> *tab_;
};

// Held over a pass that works out the hours of many rows, when it can be
// had at once: a row's own minute norm asks the plan figures once per row,
// under TalMutex, and taking and releasing the mutex per row wakes every
// thread that waits on any mutex. Not had, each ask tries on its own as
// before.
class TalMutexForPas {
 public:
  TalMutexForPas() : holdt_(ProevTalMutex()) {}
  ~TalMutexForPas() {
    if (holdt_) SlipTalMutex();
  }
  TalMutexForPas(const TalMutexForPas &) = delete;
  TalMutexForPas &operator=(const TalMutexForPas &) = delete;

 private:
  bool holdt_;
};
// The hours of every week of a row whose lessons are not 0.
void BeregnRaekkensUgeTimer(Plan *plan, uint32_t raekke, const Onsdage &onsdage = Onsdage());

// The plan's reference date: the current weekday of the current schedule
// week, as the schedule windows share it.
Dato PlanRefDato();
// The month index of each week's Wednesday, worked out once per schedule
// period rather than once per row and week.
const std::vector<MaanedIndeks> &OnsdagsMaaneder();
int64_t RundTilHeleTimer(int64_t v);

// The part of an employment's accounting period at the plan's reference
// date that the row totals use.
struct OpgUdsnit {
  MaanedIndeks mf = 0, ms = 0, mFra = 0, mTil = 0;
  uint32_t ugeFra = 0, ugeTil = 0;
};

OpgUdsnit BeregnOpgUdsnit(Dato ref, uint32_t anfo);

// One pass over many rows asks each employment's period once: an employee
// heads many rows, and the period chains do not change during a pass.
class OpgUdsnitCache {
 public:
  OpgUdsnitCache() : ref_(PlanRefDato()), kendt_(tvanfo.wRecCnt, 0), udsnit_(tvanfo.wRecCnt) {}
  // Asked on the thread that owns the cache before other threads read it:
  // false for an employment Hent cannot keep, whose answer would be written
  // where all threads read.
  bool Kendes(uint32_t anfo) {
    if (anfo >= kendt_.size()) return false;
    Hent(anfo);
    return true;
  }
  const OpgUdsnit &Hent(uint32_t anfo) {
    if (anfo >= kendt_.size()) {
      ekstra_ = BeregnOpgUdsnit(ref_, anfo);
      return ekstra_;
    }
    if (!kendt_[anfo]) udsnit_[anfo] = BeregnOpgUdsnit(ref_, anfo), kendt_[anfo] = 1;
    return udsnit_[anfo];
  }

 private:
  Dato ref_;
  std::vector<uint8_t> kendt_;
  std::vector<OpgUdsnit> udsnit_;
  OpgUdsnit ekstra_;
};

// A row's totals, with the employments' periods from `cache` when given.
void BeregnRaekke(Plan *plan, uint32_t raekke, OpgUdsnitCache *cache,
                  const std::vector<MaanedIndeks> *onsdag = nullptr);

}  // namespace planfyld
