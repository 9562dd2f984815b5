// The plan's row totals, its heading rows and the scheduled numbers it
// shows beside the planned ones: the sums each row adds to its heading and
// to the staff totals, and what the schedule and the postings hold for it.
#include "FF_PlanFyld.h"
#include "FF_PlanFyldIntern.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "FF_GRUPPE.h"
#include "FF_PlanRec.h"
#include "FF_PlanUtil.h"
#include "GEMNING.h"
#include "INDSTIL.h"
#include "KATALOG.h"
#include "LOGFIL.h"
#include "MEDPER.h"
#include "MINNORM.h"
#include "PLANAKSER.h"
#include "PLANIDX.h"
#include "PlanOpfTal.h"
#include "PlanPostRaekker.h"
#include "PlanTraad.h"
#include "PROGVINDUER.h"
#include "BESKEDER.h"
#include "RECPRED.h"
#include "ROLLER.h"
#include "SIDEFIL.h"
#include "SKEREC.h"
#include "SKPHIDX.h"
#include "STITAB.h"
#include "TALTAB.h"
#include "TABOPER.h"
#include "TAVODATA.h"
#include "VISFELT.h"
#include "tavo/assert.h"
#include "tavo/prefetch.h"
#include "win/controls.h"

using namespace planfyld;

namespace {

bool ErOverskriftArt(uint32_t art) { return ErSumArt(art); }

// The group's week indexes.
void GruppeUger(const Plan *plan, uint32_t *fra, uint32_t *til) {
  *fra = PlanUgeIndeks(plan->Fradato);
  *til = std::min(PlanUgeIndeks(plan->Tildato), plan->UgeAntal + 1);
}

}  // namespace

namespace planfyld {

Dato PlanRefDato() {
  const Dato d = UgeDagTilDato(IndeksTilUge(SkemaPeriode.AktuelUgeIndeks), VisningsTilstand[VISNING_LEKTION].Ugedag);
  return d ? d : SkemaPeriode.AktuelDato;
}

const std::vector<MaanedIndeks> &OnsdagsMaaneder() {
  thread_local std::vector<MaanedIndeks> tab;
  thread_local Uge foerste = 0;
  thread_local uint32_t antal = 0;
  if (foerste != SkemaPeriode.FoersteUge || antal != SkemaPeriode.AntalUger || tab.size() != antal + 2) {
    foerste = SkemaPeriode.FoersteUge;
    antal = SkemaPeriode.AntalUger;
    tab.assign(antal + 2, 0);
    for (uint32_t u = 1; u <= antal; ++u) tab[u] = MaanedTilIndeks(MaanedAf(UgeDagTilDato(IndeksTilUge(u), 3)));
  }
  return tab;
}

int64_t RundTilHeleTimer(int64_t v) {
  if (v >= 1) return (v + 500) / 1000 * 1000;
  if (v < 0) return (v - 500) / 1000 * 1000;
  return 0;
}

OpgUdsnit BeregnOpgUdsnit(Dato ref, uint32_t anfo) {
  OpgUdsnit o;
  GetOpgPerMonths(ref, anfo, &o.mf, &o.ms, nullptr);
  const Dato opgFra = GetOpgPerFra(ref, anfo), opgTil = GetOpgPerTil(ref, anfo);
  o.ugeFra = PlanUgeIndeks(opgFra);
  o.ugeTil = PlanUgeIndeks(opgTil);
  o.mFra = MaanedTilIndeks(MaanedAf(opgFra));
  o.mTil = MaanedTilIndeks(MaanedAf(opgTil));
  return o;
}

}  // namespace planfyld

namespace {

// The cache of the RaekkeSumPas living on this thread, if any.
thread_local OpgUdsnitCache *tPasCache = nullptr;

}  // namespace

void BeregnRaekke(Plan *plan, uint32_t raekke) { BeregnRaekke(plan, raekke, tPasCache); }

RaekkeSumPas::RaekkeSumPas() : egen_(tPasCache == nullptr) {
  if (egen_) tPasCache = new OpgUdsnitCache;
}

RaekkeSumPas::~RaekkeSumPas() {
  if (!egen_) return;
  delete tPasCache;
  tPasCache = nullptr;
}

namespace {

// A row's totals, taken week by week: by BeregnRaekke in a walk of its own,
// or by the load in the one walk that also works out the row's hours and
// adds it to its heading and employees. Both give each total the same
// weeks in the same order.
class RaekkeSummer {
 public:
  // A walk on a worker thread gives the calling thread's `onsdag`: the
  // table of each thread is its own.
  RaekkeSummer(Plan *plan, uint32_t raekke, OpgUdsnitCache *cache, uint32_t fra, uint32_t til,
               const std::vector<MaanedIndeks> *onsdag = nullptr)
      : plan_(plan), r_(plan->GrundTab[raekke]), art_(plan->ObjTypeTab[raekke]), fra_(fra), til_(til),
        onsdag_(onsdag ? *onsdag : OnsdagsMaaneder()) {
    maxArt_ = art_ == 1 || art_ == 9 || art_ == 13 || art_ == 14 || art_ == 22 || art_ == 34 || art_ == 35 ||
              art_ == PLAN_SKEMA;
    if (GyldigRef(&tvanfo, r_.Medarbejder1) && SkemaPeriode.AntalUger) {
      o_ = cache ? cache->Hent(r_.Medarbejder1) : BeregnOpgUdsnit(PlanRefDato(), r_.Medarbejder1);
      opg_ = o_.mf != 0;
    }
    opgTil_ = std::min<uint32_t>(plan->UgeAntal, static_cast<uint32_t>(onsdag_.size()) - 1);
    skema_ = art_ == PLAN_SKEMA && plan->VisSkeLekt;
    foerste_ = std::min(fra_, 1u);
    sidste_ = std::max(til_, opg_ ? opgTil_ : 0u);
  }
  // The weeks Uge must be given, in order.
  uint32_t Foerste() const { return foerste_; }
  uint32_t Sidste() const { return sidste_; }

  void Uge(uint32_t u, const TalPost &t) {
    if (opg_ && u >= 1 && u <= opgTil_) {
      const MaanedIndeks m = u == o_.ugeFra ? o_.mFra : u == o_.ugeTil ? o_.mTil : onsdag_[u];
      if (m >= o_.mf && m <= o_.ms) {
        opgSum_ += t.Timer1 + t.Timer;
        a_ += t.Rettearbejd;
        b_ += t.Eksametid;
        c_ += t.Elevtid;
        opgPost_ += t.PostTimerIalt;
      }
    }
    if (u < fra_ || u > til_) return;
    sumLek_ += static_cast<uint32_t>(t.Lektioner);
    sum1_ += t.Timer1 + t.Timer;
    sum2_ += t.PostTimer + t.PostTimerFremmed;
    ret_ += t.Rettearbejd;
    elev_ += t.Elevtid;
    eks_ += t.Eksametid;
    if (maxArt_) {
      if (static_cast<uint32_t>(t.Lektioner) > maxLek_) maxLek_ = static_cast<uint32_t>(t.Lektioner);
      if (t.Timer1 + t.Timer > maxTimer_) maxTimer_ = t.Timer1 + t.Timer;
    }
    if (skema_) {
      sum2_ += t.SkemaTimer;
      sumLek_ += t.SkemaLektioner;
    }
  }

  // With `tom` the row's weeks are known to hold only +0 (a table as the
  // row store hands it out, never written since): the period sums are the
  // +0 that adding its weeks gives, without the walk.
  void Slut(bool tom = false) {
    Plan *plan = plan_;
    GrundRaekke &r = r_;
    const uint32_t art = art_;
    r.SumLektioner = sumLek_;
    r.SumTimer1 = sum1_;
    r.SumTimer2 = sum2_;
    r.SumRettearbejd = ret_;
    r.SumElevtid = elev_;
    r.SumEksametid = eks_;
    r.OpgSumTimer = opgSum_;
    r.OpgPostTimer = opgPost_;
    if (maxArt_) r.MaxLektioner = maxLek_, r.MaxTimer = maxTimer_;
    const bool alle = art == 1 || art == 9 || art == 22, lekTimer = art == 13 || art == PLAN_SKEMA;
    if (r.PerTab && (alle || lekTimer)) {
      for (uint32_t p = 1; p <= plan->PeriodeAntal && p <= plan->UgeAntal + 1; ++p) {
        const PeriodePost &per = plan->PeriodeTab[p];
        const uint32_t pf = std::max(UgeTilIndeks(per.Frauge), 1u), pt = std::min(UgeTilIndeks(per.Tiluge), plan->UgeAntal);
        int32_t l = 0;
        float h = 0.0f, rr = 0.0f, e = 0.0f, s = 0.0f;
        for (uint32_t u = pf; !tom && u <= pt; ++u) {
          const TalPost &t = r.TalTab[u];
          l += t.Lektioner;
          rr += t.Rettearbejd;
          e += t.Eksametid;
          s += t.Elevtid;
          h += t.Timer1 + t.Timer + t.Rettearbejd + t.Eksametid + t.Elevtid;
        }
        PerPost &pp = r.PerTab[p];
        pp.Lektioner = l;
        pp.Timer = h;
        if (alle) pp.Rettearbejd = rr, pp.Eksametid = e, pp.Elevtid = s;
      }
    }
    if (art == PLAN_MEDA) {
      r.SumTimer1 += r.SumElevtid + r.SumRettearbejd + r.SumEksametid;
      r.OpgSumTimer += a_ + b_ + c_;
    }
  }

 private:
  Plan *plan_;
  GrundRaekke &r_;
  uint32_t art_;
  uint32_t fra_, til_;
  const std::vector<MaanedIndeks> &onsdag_;
  bool maxArt_ = false, opg_ = false, skema_ = false;
  OpgUdsnit o_;
  uint32_t opgTil_ = 0, foerste_ = 0, sidste_ = 0;
  float a_ = 0.0f, b_ = 0.0f, c_ = 0.0f, opgSum_ = 0.0f, opgPost_ = 0.0f;
  uint32_t sumLek_ = 0, maxLek_ = 0;
  float sum1_ = 0.0f, sum2_ = 0.0f, ret_ = 0.0f, elev_ = 0.0f, eks_ = 0.0f, maxTimer_ = 0.0f;
};

}  // namespace

namespace planfyld {

void BeregnRaekke(Plan *plan, uint32_t raekke, OpgUdsnitCache *cache, const std::vector<MaanedIndeks> *onsdag) {
  if (raekke == 0 || raekke > plan->GrundTabAntal) return;
  GrundRaekke &r = plan->GrundTab[raekke];
  if (!r.TalTab) return;
  uint32_t fra, til;
  GruppeUger(plan, &fra, &til);
  RaekkeSummer summer(plan, raekke, cache, fra, til, onsdag);
  for (uint32_t u = summer.Foerste(); u <= summer.Sidste(); ++u) summer.Uge(u, r.TalTab[u]);
  summer.Slut();
}

}  // namespace planfyld

namespace {

// BeregnRaekke for a row whose weeks hold only +0: no week adds anything
// to a total that starts at +0, so the walk is left out.
void BeregnTomRaekke(Plan *plan, uint32_t raekke, OpgUdsnitCache *cache,
                     const std::vector<MaanedIndeks> *onsdag = nullptr) {
  if (raekke == 0 || raekke > plan->GrundTabAntal || !plan->GrundTab[raekke].TalTab) return;
  uint32_t fra, til;
  GruppeUger(plan, &fra, &til);
  RaekkeSummer summer(plan, raekke, cache, fra, til, onsdag);
  summer.Slut(true);
}

}  // namespace

uint32_t FindOverskrift(const Plan *plan, uint32_t raekke) {
  if (raekke == 0 || raekke > plan->GrundTabAntal) return 0;
  const GrundRaekke &r = plan->GrundTab[raekke];
  const uint32_t art = plan->ObjTypeTab[raekke];
  if (r.ErSum || r.KopiAf) return 0;
  uint32_t soeg = 0;
  bool medarbejder = false;
  if (plan->Visning == 'M') {
    medarbejder = true, soeg = PLAN_MEDA;
  } else if (art == PLAN_FAG) {
    soeg = PLAN_AKTI;
  } else if (art == PLAN_FREMMED_FAG) {
    soeg = PLAN_FREMMED_AKTI;
  } else if (art == PLAN_OPG_TIMER) {
    soeg = PLAN_OPG_AKTI;
  } else if (art == PLAN_FREMMED_OPG_TIMER) {
    soeg = PLAN_FREMMED_OPG_AKTI;
  }
  if (!soeg || (medarbejder && !r.Medarbejder1)) return 0;
  for (uint32_t h = 1; h <= plan->GrundTabAntal; ++h) {
    if (plan->ObjTypeTab[h] != soeg) continue;
    const GrundRaekke &o = plan->GrundTab[h];
    if (o.ffpg_id != r.ffpg_id) continue;
    if (medarbejder ? o.Medarbejder1 == r.Medarbejder1 : o.Aktivitet == r.Aktivitet) return h;
  }
  return 0;
}

void FlytTal(Plan *plan, uint32_t overskrift, uint32_t raekke, int fortegn) {
  FlytUgeTal(plan, overskrift, raekke, fortegn);
  BeregnRaekke(plan, raekke);
}

void ForhentRaekkeUger(const Plan *plan, uint32_t r) {
  if (r == 0 || r > plan->GrundTabAntal || !plan->GrundTab[r].TalTab) return;
  const char *p = reinterpret_cast<const char *>(plan->GrundTab[r].TalTab);
  const size_t bytes = sizeof(TalPost) * (size_t(plan->UgeAntal) + 2);
  for (size_t i = 0; i < bytes; i += 64) tavo::Prefetch(p + i);
}

void FlytUgeTal(Plan *plan, uint32_t overskrift, uint32_t raekke, int fortegn) {
  if (overskrift && overskrift <= plan->GrundTabAntal && raekke && raekke <= plan->GrundTabAntal) {
    GrundRaekke &o = plan->GrundTab[overskrift];
    const GrundRaekke &r = plan->GrundTab[raekke];
    const float f = static_cast<float>(fortegn);
    for (uint32_t u = 0; o.TalTab && r.TalTab && u <= plan->UgeAntal + 1; ++u) {
      TalPost &h = o.TalTab[u];
      const TalPost &t = r.TalTab[u];
      h.Lektioner += fortegn * t.Lektioner;
      h.Timer1 += f * t.Timer1;
      h.Timer2 += f * t.Timer2;
      h.Timer += f * t.Timer;
      h.PostTimer += f * t.PostTimer;
      h.PostTimerFremmed += f * t.PostTimerFremmed;
      h.Rettearbejd += f * t.Rettearbejd;
      h.Elevtid += f * t.Elevtid;
      h.Eksametid += f * t.Eksametid;
    }
  }
}

namespace {

// One week of a row into an employee's week sums; the second employee of a
// row is given the row's hours by her own norm.
inline void LaegUgeTilAnfoSum(TalPost &s, const TalPost &t, int fortegn, float f, bool anden) {
  s.Lektioner += fortegn * t.Lektioner;
  s.Timer += f * t.Timer;
  s.PostTimer += f * t.PostTimer;
  s.PostTimerFremmed += f * t.PostTimerFremmed;
  s.Rettearbejd += f * t.Rettearbejd;
  s.Elevtid += f * t.Elevtid;
  s.Eksametid += f * t.Eksametid;
  s.Timer1 += f * (anden ? t.Timer2 : t.Timer1);
}

}  // namespace

void AddPlanRaekkeTilSum(Plan *plan, uint32_t raekke, int faktor, uint32_t flag) {
  if (raekke == 0 || raekke > plan->GrundTabAntal || !plan->PlanAnfoTab) return;
  const GrundRaekke &r = plan->GrundTab[raekke];
  if (r.KopiAf || !r.TalTab) return;
  const float f = static_cast<float>(faktor);
  for (int hvem = 1; hvem <= 2; ++hvem) {
    if (!(flag & static_cast<uint32_t>(hvem))) continue;
    const uint32_t anfo = hvem == 1 ? r.Medarbejder1 : r.Medarbejder2;
    if (anfo == 0 || anfo > plan->PlanAnfoAntal || !plan->PlanAnfoTab[anfo].SumTalTab) continue;
    TalPost *sum = plan->PlanAnfoTab[anfo].SumTalTab;
    for (uint32_t u = 1; u <= plan->UgeAntal; ++u) LaegUgeTilAnfoSum(sum[u], r.TalTab[u], faktor, f, hvem == 2);
  }
}

void AddPlanRaekkeTilSum1(Plan *plan, uint32_t raekke) {
  if (raekke && raekke <= plan->GrundTabAntal && plan->GrundTab[raekke].Medarbejder1)
    AddPlanRaekkeTilSum(plan, raekke, 1, 3);
}

void NulstilPlanUgeTal(Plan *plan, uint32_t raekke) {
  if (raekke == 0 || raekke > plan->GrundTabAntal) return;
  GrundRaekke &r = plan->GrundTab[raekke];
  if (!r.ErSum || r.KopiAf) return;
  for (uint32_t u = 0; r.TalTab && u <= plan->UgeAntal + 1; ++u) {
    TalPost &t = r.TalTab[u];
    t.Lektioner = 0;
    t.Timer1 = t.Timer2 = t.Timer = t.PostTimer = t.PostTimerFremmed = 0.0f;
    t.Opgave_antal = t.Minutter_per_opgave = t.Elevtid_per_elev = 0.0f;
    t.ElevAntal = 0;
    t.Rettearbejd = t.Elevtid = t.Eksametid = 0.0f;
  }
  for (uint32_t p = 0; r.PerTab && p <= plan->UgeAntal + 1; ++p) {
    PerPost &e = r.PerTab[p];
    e.Lektioner = 0;
    e.Timer = e.Rettearbejd = e.Elevtid = e.Eksametid = 0.0f;
  }
}

namespace {

// The heading each row is summed into (FindOverskrift's rule), found once
// per row through a map, not by a walk over the rows per row.
class Overskrifter {
 public:
  explicit Overskrifter(const Plan *plan) : plan_(plan) {
    tab_.reserve(plan->GrundTabAntal / 4 + 16);
    for (uint32_t h = 1; h <= plan->GrundTabAntal; ++h) {
      const uint32_t art = plan->ObjTypeTab[h];
      if (!ErOverskriftArt(art)) continue;
      const GrundRaekke &o = plan->GrundTab[h];
      tab_.try_emplace(Noegle{art, o.ffpg_id, art == PLAN_MEDA ? o.Medarbejder1 : o.Aktivitet}, h);
    }
  }
  // True for a row that feeds a heading and the employee sums; `hoved` is
  // its heading, 0 when it has none.
  bool Foeder(uint32_t r, uint32_t *hoved) const {
    const GrundRaekke &g = plan_->GrundTab[r];
    const uint32_t art = plan_->ObjTypeTab[r];
    if (g.ErSum || g.KopiAf || art == 0) return false;
    uint32_t soeg = 0, noegle = g.Aktivitet;
    if (plan_->Visning == 'M') soeg = PLAN_MEDA, noegle = g.Medarbejder1;
    else if (art == PLAN_FAG) soeg = PLAN_AKTI;
    else if (art == PLAN_FREMMED_FAG) soeg = PLAN_FREMMED_AKTI;
    else if (art == PLAN_OPG_TIMER) soeg = PLAN_OPG_AKTI;
    else if (art == PLAN_FREMMED_OPG_TIMER) soeg = PLAN_FREMMED_OPG_AKTI;
    const auto it = soeg && noegle ? tab_.find(Noegle{soeg, g.ffpg_id, noegle}) : tab_.end();
    *hoved = it == tab_.end() ? 0 : it->second;
    return true;
  }

 private:
  struct Noegle {
    uint32_t art, gruppe, id;
    bool operator==(const Noegle &) const = default;
  };
  struct NoegleHash {
    size_t operator()(const Noegle &k) const {
      return static_cast<size_t>(((uint64_t(k.gruppe) << 32 | k.id) * 0x9E3779B97F4A7C15ull) ^ k.art);
    }
  };
  const Plan *plan_;
  // Asked once per row of a large plan: hashed, not ordered.
  std::unordered_map<Noegle, uint32_t, NoegleHash> tab_;
};

void ForhentUger(const Plan *plan, uint32_t r) { ForhentRaekkeUger(plan, r); }

void NulstilAnfoSummer(Plan *plan) {
  for (uint32_t i = 0; plan->PlanAnfoTab && i <= plan->PlanAnfoAntal; ++i)
    if (plan->PlanAnfoTab[i].SumTalTab) memset(plan->PlanAnfoTab[i].SumTalTab, 0, sizeof(TalPost) * (plan->UgeAntal + 2));
}

}  // namespace

void BygOverskriftSummer(Plan *plan, bool nulstillet) {
  RaekkeSumPas pas;
  for (uint32_t r = 1; !nulstillet && r <= plan->GrundTabAntal; ++r) NulstilPlanUgeTal(plan, r);
  NulstilAnfoSummer(plan);
  const Overskrifter overskrifter(plan);
  for (uint32_t r = 1; r <= plan->GrundTabAntal; ++r) {
    uint32_t h = 0;
    if (!overskrifter.Foeder(r, &h)) continue;
    FlytTal(plan, h, r, 1);
    if (plan->ObjTypeTab[r] != PLAN_SKEMA) AddPlanRaekkeTilSum1(plan, r);
  }
  for (uint32_t r = 1; r <= plan->GrundTabAntal; ++r)
    if (plan->GrundTab[r].ErSum) BeregnRaekke(plan, r);
}

namespace {

// The heading rows the rows of the selected groups lack.
void LavOverskriftRaekker(Plan *plan) {
  // Asked once or twice per row of a large plan: hashed, not ordered.
  struct Par {
    std::unordered_set<uint64_t> s;
    void insert(std::pair<uint32_t, uint32_t> k) { s.insert((uint64_t(k.first) << 32) | k.second); }
    size_t count(std::pair<uint32_t, uint32_t> k) const { return s.count((uint64_t(k.first) << 32) | k.second); }
  } akti1, akti13, akti22, meda9, meda200;
  for (uint32_t r = 1; r <= plan->GrundTabAntal; ++r) {
    const GrundRaekke &g = plan->GrundTab[r];
    switch (plan->ObjTypeTab[r]) {
      case PLAN_AKTI: akti1.insert({g.ffpg_id, g.Aktivitet}); break;
      case PLAN_OPG_AKTI: akti13.insert({g.ffpg_id, g.Aktivitet}); break;
      case PLAN_FREMMED_AKTI: akti22.insert({g.ffpg_id, g.Aktivitet}); break;
      case PLAN_MEDA: meda9.insert({g.ffpg_id, g.Medarbejder1}); break;
      case PLAN_SKEMA: meda200.insert({g.ffpg_id, g.Medarbejder1}); break;
      default: break;
    }
  }
  auto ny = [&](uint32_t art, uint32_t gruppe, uint32_t akti, uint32_t anfo, uint8_t ejer, bool gem) {
    FfgrundRec rec{};
    rec.ObjType = art;
    rec.ffpg_id = gruppe;
    rec.Aktivitet = akti;
    rec.Medarbejder1 = anfo;
    rec.Minutnorm1 = rec.Minutnorm2 = -1.0f;
    rec.Ejer = ejer;
    NyPlanRaekke(plan, &rec, 0, gem);
  };
  // New heading rows are stored with one save of ffgrund at the end (or
  // the caller's, when it holds the saves back itself).
  const bool udsat = UdsatGem();
  SaetUdsatGem(true);
  bool gemt = false;
  const uint8_t egen = PlanEgenInst();
  for (uint32_t i = 1; plan->StyrZ.ObjTab && i <= plan->StyrZ.Pos.Antal; ++i) {
    const uint32_t gruppe = plan->StyrZ.ObjTab[i];
    const FfpgRec *g = Gruppe(gruppe);
    if (!g || g->Ejer != egen) continue;
    const Dato gFra = g->Fradato, gTil = g->Tildato;
    const uint32_t antal = plan->GrundTabAntal;  // rows made here are headings: not walked again
    for (uint32_t r = 1; r <= antal; ++r) {
      const GrundRaekke g2 = plan->GrundTab[r];
      const uint32_t art = plan->ObjTypeTab[r];
      if (g2.ffpg_id != gruppe || g2.KopiAf) continue;
      const AktiRec *a = g2.Aktivitet ? TabRec<AktiRec>(tvakti, g2.Aktivitet) : nullptr;
      if (a && a->Fradato <= gTil && a->Tildato >= gFra) {
        const std::pair<uint32_t, uint32_t> k{gruppe, g2.Aktivitet};
        if (art == PLAN_FAG && !akti1.count(k)) {
          ny(PLAN_AKTI, gruppe, g2.Aktivitet, 0, g2.Ejer, true), akti1.insert(k), gemt = true;
        } else if (art == PLAN_OPG_TIMER && !akti13.count(k)) {
          ny(PLAN_OPG_AKTI, gruppe, g2.Aktivitet, 0, g2.Ejer, true), akti13.insert(k), gemt = true;
        } else if (art == PLAN_FREMMED_FAG && !akti22.count(k)) {
          ny(PLAN_FREMMED_AKTI, gruppe, g2.Aktivitet, 0, g2.Ejer, false), akti22.insert(k);
        }
      }
      if (g2.Medarbejder1 && art < PLAN_FREMMED) {
        const std::pair<uint32_t, uint32_t> k{gruppe, g2.Medarbejder1};
        if (!meda9.count(k)) ny(PLAN_MEDA, gruppe, 0, g2.Medarbejder1, g2.Ejer, true), meda9.insert(k), gemt = true;
        if (!meda200.count(k)) ny(PLAN_SKEMA, gruppe, 0, g2.Medarbejder1, g2.Ejer, false), meda200.insert(k);
      }
    }
  }
  SaetUdsatGem(udsat);
  if (gemt && !udsat) SaveTab(&tdffgrund, &tvffgrund, nullptr);
}

}  // namespace

void OpretOverskrifter(Plan *plan, bool nulstillet) {
  PlanLaas laas;
  LavOverskriftRaekker(plan);
  BygOverskriftSummer(plan, nulstillet);
}

namespace {

uint32_t Bits(float f) {
  uint32_t b;
  memcpy(&b, &f, sizeof b);
  return b;
}

// Every figure a sum of the row's weeks reads is +0.
bool Nul(const TalPost &t) {
  return (static_cast<uint32_t>(t.Lektioner) | Bits(t.Timer1) | Bits(t.Timer2) | t.SkemaLektioner | Bits(t.SkemaTimer) |
          Bits(t.Timer) | Bits(t.PostTimer) | Bits(t.PostTimerFremmed) | Bits(t.PostTimerIalt) | Bits(t.Rettearbejd) |
          Bits(t.Elevtid) | Bits(t.Eksametid)) == 0;
}

// One row's walk of the load, for a row that feeds a heading and its
// employees: its hours (with `timer`), what it adds to heading `hoved` (0:
// none), to its employees' week sums and its own totals, week by week.
// Each figure gets what BeregnRaekkensUgeTimer, FlytUgeTal,
// AddPlanRaekkeTilSum and BeregnRaekke one after the other give it, in the
// same order: each week's hours are in place before anything reads them,
// and every sum takes the weeks in ascending order as the separate walks
// do.
// A row made by this load's heading pass (`ny`) has weeks of nothing but
// +0: no hours, nothing to add anywhere, only its totals to set.
void IndlaesRaekke(Plan *plan, uint32_t raekke, uint32_t hoved, bool timer, const Onsdage &onsdage, uint32_t fra,
                   uint32_t til, bool ny) {
  GrundRaekke &r = plan->GrundTab[raekke];
  if (!r.TalTab) return;
  if (ny) {
    BeregnTomRaekke(plan, raekke, tPasCache);
    return;
  }
  const uint32_t uger = plan->UgeAntal;
  TalPost *h = hoved && hoved <= plan->GrundTabAntal ? plan->GrundTab[hoved].TalTab : nullptr;
  // The employees' week sums, as AddPlanRaekkeTilSum1 finds them.
  TalPost *sum[2] = {nullptr, nullptr};
  if (plan->ObjTypeTab[raekke] != PLAN_SKEMA && r.Medarbejder1 && plan->PlanAnfoTab) {
    const uint32_t anfo[2] = {r.Medarbejder1, r.Medarbejder2};
    for (int i = 0; i < 2; ++i)
      if (anfo[i] && anfo[i] <= plan->PlanAnfoAntal) sum[i] = plan->PlanAnfoTab[anfo[i]].SumTalTab;
  }
  RaekkeSummer summer(plan, raekke, tPasCache, fra, til);
  const uint32_t foerste = summer.Foerste(), sidste = summer.Sidste();
  RaekkeNormer normer;
  const float f = 1.0f;
  const int fortegn = 1;
  for (uint32_t u = 0; u <= uger + 1; ++u) {
    TalPost &t = r.TalTab[u];
    if (timer && t.Lektioner) normer.Timer(r, t, onsdage[u]);
    if (h) {
      TalPost &o = h[u];
      o.Lektioner += fortegn * t.Lektioner;
      o.Timer1 += f * t.Timer1;
      o.Timer2 += f * t.Timer2;
      o.Timer += f * t.Timer;
      o.PostTimer += f * t.PostTimer;
      o.PostTimerFremmed += f * t.PostTimerFremmed;
      o.Rettearbejd += f * t.Rettearbejd;
      o.Elevtid += f * t.Elevtid;
      o.Eksametid += f * t.Eksametid;
    }
    // A week of nothing but +0 adds nothing to a sum that began at +0 and
    // has only been added to (no such sum is ever -0): the employees'
    // sums and the row's totals pass it by.
    if (Nul(t)) continue;
    if (u >= 1 && u <= uger) {
      for (int hvem = 0; hvem < 2; ++hvem) {
        if (!sum[hvem]) continue;
        LaegUgeTilAnfoSum(sum[hvem][u], t, fortegn, f, hvem == 1);
      }
    }
    if (u >= foerste && u <= sidste) summer.Uge(u, t);
  }
  summer.Slut();
}

}  // namespace

uint32_t gPlanLoebRaekker = 256;

namespace {

// The load's walk of OpretIndlaesteOverskrifter on worker threads, each
// figure written by one thread. The rows go in runs of consecutive rows.
// Each row's hours and totals are worked out by one thread (nothing of one
// row's hours or totals feeds another row); each heading and each
// employee's week sums belong to one thread, which adds the rows into it
// in row order as the one walk does, so every float sum is the same to the
// bit. A thread takes its share of a run's rows, then adds the run before
// it, once all of that run's rows are worked out, into what it owns: the
// run's weeks, just written, are still in the cache. Last, each thread
// works out the totals of the headings it added into.
// False, with nothing done, when the walk must stay on the calling
// thread: one thread would only read the weeks twice, and a lookup that
// would sort the pair table or an employment the period cache cannot keep
// would write what the other threads read.
bool IndlaesRaekkerPaaTraade(Plan *plan, uint32_t timerTil, uint32_t foer, const Overskrifter &overskrifter,
                             const std::vector<uint8_t> &igen, std::vector<uint8_t> &fik, const Onsdage &onsdage,
                             uint32_t fra, uint32_t til) {
  const uint32_t antal = plan->GrundTabAntal;
  const size_t traade = PlanArbejdere(antal);
  OpgUdsnitCache *cache = tPasCache;
  if (traade <= 1 || !cache || tvskph.fSorter) return false;
  for (uint32_t r = 1; r <= antal; ++r) {
    const uint32_t m = plan->GrundTab[r].Medarbejder1;
    if (GyldigRef(&tvanfo, m) && SkemaPeriode.AntalUger && !cache->Kendes(m)) return false;
  }
  enum : uint8_t { kIntet, kTimer, kFoeder, kFoederMedTimer, kTom };
  std::vector<uint8_t> slags(size_t(antal) + 1, kIntet);
  struct Tilfoej {
    uint32_t raekke;
    TalPost *hoved, *sum[2];
    uint8_t ejer[3];  // the thread that adds into hoved, sum[0], sum[1]
  };
  std::vector<Tilfoej> tilfoej;
  tilfoej.reserve(antal);
  for (uint32_t r = 1; r <= antal; ++r) {
    const GrundRaekke &g = plan->GrundTab[r];
    uint32_t h = 0;
    if (!overskrifter.Foeder(r, &h)) {
      if (r <= timerTil && !g.ErSum && g.TalTab) slags[r] = kTimer;
      continue;
    }
    const uint32_t hoved = h && !igen[h] ? h : 0;
    if (hoved) fik[hoved] = 1;
    if (!g.TalTab) continue;
    if (r > foer) {
      slags[r] = kTom;
      continue;
    }
    slags[r] = r <= timerTil ? kFoederMedTimer : kFoeder;
    Tilfoej t{r, hoved && hoved <= antal ? plan->GrundTab[hoved].TalTab : nullptr, {nullptr, nullptr},
              {static_cast<uint8_t>(hoved % traade), 0, 0}};
    if (plan->ObjTypeTab[r] != PLAN_SKEMA && g.Medarbejder1 && plan->PlanAnfoTab) {
      const uint32_t anfo[2] = {g.Medarbejder1, g.Medarbejder2};
      for (int i = 0; i < 2; ++i)
        if (anfo[i] && anfo[i] <= plan->PlanAnfoAntal) {
          t.sum[i] = plan->PlanAnfoTab[anfo[i]].SumTalTab;
          t.ejer[1 + i] = static_cast<uint8_t>((anfo[i] + 1) % traade);
        }
    }
    if (t.hoved || t.sum[0] || t.sum[1]) tilfoej.push_back(t);
  }
  std::vector<uint32_t> hoveder;
  for (uint32_t r = 1; r <= antal; ++r)
    if (plan->GrundTab[r].ErSum && !igen[r] && plan->GrundTab[r].TalTab) hoveder.push_back(r);

  const std::vector<MaanedIndeks> &onsdag = OnsdagsMaaneder();
  const uint32_t uger = plan->UgeAntal;
  const uint32_t kLoeb = std::max<uint32_t>(1, gPlanLoebRaekker);
  constexpr uint32_t kBid = 16;
  const uint32_t loeb = (antal + kLoeb - 1) / kLoeb;
  // Where each run's rows begin in `tilfoej`.
  std::vector<size_t> tilfoejFra(size_t(loeb) + 1, tilfoej.size());
  for (size_t i = tilfoej.size(); i-- > 0;) tilfoejFra[(tilfoej[i].raekke - 1) / kLoeb] = i;
  for (size_t l = loeb; l-- > 0;) tilfoejFra[l] = std::min(tilfoejFra[l], tilfoejFra[l + 1]);
  std::vector<std::atomic<uint32_t>> naeste(loeb), klar(loeb);
  for (uint32_t l = 0; l < loeb; ++l) naeste[l].store(l * kLoeb + 1, std::memory_order_relaxed);
  for (uint32_t l = 0; l < loeb; ++l) klar[l].store(0, std::memory_order_relaxed);
  auto LoebRaekker = [&](uint32_t l) { return std::min(antal, (l + 1) * kLoeb) - l * kLoeb; };

  auto Raekke = [&](uint32_t r) {
    switch (slags[r]) {
      case kTimer: BeregnRaekkensUgeTimer(plan, r, onsdage); break;
      case kTom: BeregnTomRaekke(plan, r, cache, &onsdag); break;
      case kFoeder:
      case kFoederMedTimer: {
        GrundRaekke &g = plan->GrundTab[r];
        RaekkeSummer summer(plan, r, cache, fra, til, &onsdag);
        const uint32_t foerste = summer.Foerste(), sidste = summer.Sidste();
        const bool timer = slags[r] == kFoederMedTimer;
        RaekkeNormer normer;
        for (uint32_t u = 0; u <= uger + 1; ++u) {
          TalPost &w = g.TalTab[u];
          if (timer && w.Lektioner) normer.Timer(g, w, onsdage[u]);
          if (!Nul(w) && u >= foerste && u <= sidste) summer.Uge(u, w);
        }
        summer.Slut();
        break;
      }
      default: break;
    }
  };
  PaaPlanTraade(traade, [&](size_t t) {
    for (uint32_t l = 0; l <= loeb; ++l) {
      if (l < loeb) {
        const uint32_t slut = std::min(antal, (l + 1) * kLoeb);
        for (;;) {
          const uint32_t fraR = naeste[l].fetch_add(kBid, std::memory_order_relaxed);
          if (fraR > slut) break;
          const uint32_t tilR = std::min(slut, fraR + kBid - 1);
          for (uint32_t r = fraR; r <= tilR; ++r) {
            if (r + 2 <= tilR) ForhentRaekkeUger(plan, r + 2);
            Raekke(r);
          }
          if (klar[l].fetch_add(tilR - fraR + 1, std::memory_order_acq_rel) + (tilR - fraR + 1) == LoebRaekker(l))
            klar[l].notify_all();
        }
      }
      if (l > 0) {
        // The run's rows are all worked out before any is added.
        for (int spin = 0;; ++spin) {
          const uint32_t v = klar[l - 1].load(std::memory_order_acquire);
          if (v == LoebRaekker(l - 1)) break;
          if (spin > 64) klar[l - 1].wait(v, std::memory_order_acquire);
        }
        for (size_t i = tilfoejFra[l - 1]; i < tilfoejFra[l]; ++i) {
          const Tilfoej &a = tilfoej[i];
          const TalPost *w = plan->GrundTab[a.raekke].TalTab;
          if (a.hoved && a.ejer[0] == t)
            for (uint32_t u = 0; u <= uger + 1; ++u) {
              TalPost &o = a.hoved[u];
              o.Lektioner += w[u].Lektioner;
              o.Timer1 += 1.0f * w[u].Timer1;
              o.Timer2 += 1.0f * w[u].Timer2;
              o.Timer += 1.0f * w[u].Timer;
              o.PostTimer += 1.0f * w[u].PostTimer;
              o.PostTimerFremmed += 1.0f * w[u].PostTimerFremmed;
              o.Rettearbejd += 1.0f * w[u].Rettearbejd;
              o.Elevtid += 1.0f * w[u].Elevtid;
              o.Eksametid += 1.0f * w[u].Eksametid;
            }
          for (int hvem = 0; hvem < 2; ++hvem) {
            if (!a.sum[hvem] || a.ejer[1 + hvem] != t) continue;
            for (uint32_t u = 1; u <= uger; ++u)
              if (!Nul(w[u])) LaegUgeTilAnfoSum(a.sum[hvem][u], w[u], 1, 1.0f, hvem == 1);
          }
        }
      }
    }
    // A heading's totals by the thread that added into it, once it has
    // added every row.
    for (const uint32_t h : hoveder) {
      if (h % traade != t) continue;
      if (fik[h])
        BeregnRaekke(plan, h, cache, &onsdag);
      else
        BeregnTomRaekke(plan, h, cache, &onsdag);
    }
  });
  return true;
}

}  // namespace

void OpretIndlaesteOverskrifter(Plan *plan, uint32_t timerTil) {
  PlanLaas laas;
  // The rows made next come clean from the row store and nothing writes
  // their weeks before the walk below.
  const uint32_t foer = plan->GrundTabAntal;
  LavOverskriftRaekker(plan);
  RaekkeSumPas pas;
  NulstilAnfoSummer(plan);
  const Overskrifter overskrifter(plan);
  // The headings the row layout zeroes and sums again in the order it
  // shows their rows: what was added to them here would be thrown away.
  // The load's headings are new or had nothing added, so the others need
  // no zeroing either.
  const uint32_t antal = plan->GrundTabAntal;
  std::vector<uint8_t> igen(size_t(antal) + 1, 0);
  for (uint32_t h = 1; h <= antal; ++h) igen[h] = OverskriftSummeresIRaekker(plan, h) ? 1 : 0;
  std::vector<uint8_t> fik(size_t(antal) + 1, 0);  // headings a row added to
  // A row's weeks are the bulk of what it holds and do not stay in the
  // cache from one pass over all rows to the next: its hours, its totals
  // and what it adds to its heading and its employees are taken while
  // they are at hand. Nothing of one row's hours feeds another row's.
  const Onsdage onsdage;
  TalMutexForPas tal;
  ForhentUger(plan, 1);
  ForhentUger(plan, 2);
  uint32_t fra, til;
  GruppeUger(plan, &fra, &til);
  if (IndlaesRaekkerPaaTraade(plan, timerTil, foer, overskrifter, igen, fik, onsdage, fra, til)) return;
  for (uint32_t r = 1; r <= antal; ++r) {
    ForhentUger(plan, r + 2);
    uint32_t h = 0;
    if (!overskrifter.Foeder(r, &h)) {
      if (r <= timerTil) BeregnRaekkensUgeTimer(plan, r, onsdage);
      continue;
    }
    const uint32_t hoved = h && !igen[h] ? h : 0;
    if (hoved) fik[hoved] = 1;
    IndlaesRaekke(plan, r, hoved, r <= timerTil, onsdage, fra, til, r > foer);
  }
  // A heading no row added to holds the +0 it was handed out with: every
  // step before leaves the headings' weeks alone.
  for (uint32_t r = 1; r <= antal; ++r) {
    if (!plan->GrundTab[r].ErSum || igen[r]) continue;
    if (fik[r])
      BeregnRaekke(plan, r);
    else
      BeregnTomRaekke(plan, r, tPasCache);
  }
}

void SummerOverskrifterPaaTraade(Plan *plan, const std::vector<uint32_t> &hoveder,
                                 const std::vector<uint32_t> &start, const std::vector<uint32_t> &raekker) {
  const size_t antal = hoveder.size();
  OpgUdsnitCache *cache = tPasCache;
  size_t traade = PlanArbejdere(plan->GrundTabAntal);
  // The employments' periods are asked here, on the thread that owns the
  // cache: the workers only read it.
  for (size_t i = 0; i < antal && traade > 1; ++i) {
    const uint32_t h = hoveder[i];
    const uint32_t m = h && h <= plan->GrundTabAntal ? plan->GrundTab[h].Medarbejder1 : 0;
    if (!cache || tvskph.fSorter || (GyldigRef(&tvanfo, m) && SkemaPeriode.AntalUger && !cache->Kendes(m))) traade = 1;
  }
  const std::vector<MaanedIndeks> &onsdag = OnsdagsMaaneder();
  std::atomic<size_t> naeste{0};
  constexpr size_t kBid = 8;
  PaaPlanTraade(traade, [&](size_t) {
    for (;;) {
      const size_t fra = naeste.fetch_add(kBid, std::memory_order_relaxed);
      if (fra >= antal) break;
      for (size_t i = fra; i < std::min(antal, fra + kBid); ++i) {
        const uint32_t h = hoveder[i];
        for (uint32_t j = start[i]; j < start[i + 1]; ++j) {
          if (j + 1 < start[i + 1]) ForhentRaekkeUger(plan, raekker[j + 1]);
          FlytUgeTal(plan, h, raekker[j], 1);
        }
        BeregnRaekke(plan, h, cache, &onsdag);
      }
    }
  });
}

void LaesSkemaLektioner(Plan *plan) {
  const uint32_t perioder = TalDim.W;
  for (uint32_t r = 1; r <= plan->GrundTabAntal; ++r) {
    if (plan->ObjTypeTab[r] != PLAN_SKEMA) continue;
    GrundRaekke &g = plan->GrundTab[r];
    g.SumLektioner = 0;
    g.SumTimer2 = 0.0f;
    const uint32_t anfo = g.Medarbejder1;
    for (uint32_t u = 1; g.TalTab && u <= plan->UgeAntal; ++u) {
      TalPost &t = g.TalTab[u];
      t.SkemaLektioner = 0;
      t.SkemaTimer = 0.0f;
      if (!MedTalUgeTab || anfo >= TalDim.F || u > perioder) continue;
      const MedTalUgeCelle &c = MedTalUgeTab[size_t(anfo) * (perioder + 1) + u];
      const int64_t v = static_cast<int32_t>(c.Lektioner);
      t.SkemaLektioner = static_cast<uint32_t>(RundTilHeleTimer(v) / 1000 * 10);
      t.SkemaTimer = c.Timer / 1000.0f;
    }
  }
}

void HentSkemaLektioner(Plan *plan) {
  LaesSkemaLektioner(plan);
  const Onsdage onsdage;
  TalMutexForPas tal;
  for (uint32_t r = 1; r <= plan->GrundTabAntal; ++r) BeregnRaekkensUgeTimer(plan, r, onsdage);
}

void HentSkemaTimer(Plan *plan) {
  // The events add into one sum per asked activity (kind 1) and one per
  // asked activity and subject (kinds 2 and 23); the rows take their sums at
  // the end. Adding into the rows per event would touch a row record for
  // every asking row of every event.
  std::vector<uint32_t> aktiPlads(tvakti.wRecCnt, 0);  // activity -> slot from 1
  // The asked subjects numbered from 1, and per slot and subject number the
  // sum from 1 (0: no row asks), a dense table over the asked pairs only.
  std::unordered_map<uint32_t, uint32_t> fagNr;
  std::vector<std::pair<uint32_t, uint32_t>> fagRaekker;  // (row, subject number)
  std::vector<uint64_t> aktiSum(1, 0), fagSum(1, 0);
  std::vector<std::tuple<uint32_t, bool, uint32_t>> raekkeKilde;  // (row, by subject, sum)
  for (uint32_t r = 1; r <= plan->GrundTabAntal; ++r) {
    const uint32_t art = plan->ObjTypeTab[r];
    GrundRaekke &g = plan->GrundTab[r];
    if (art != PLAN_AKTI && art != PLAN_FAG && art != PLAN_FREMMED_FAG) continue;
    g.SkemaTimerIalt = 0;
    if (g.Aktivitet >= tvakti.wRecCnt) continue;
    uint32_t &plads = aktiPlads[g.Aktivitet];
    if (!plads) {
      plads = static_cast<uint32_t>(aktiSum.size());
      aktiSum.push_back(0);
    }
    if (art == PLAN_AKTI)
      raekkeKilde.emplace_back(r, false, plads);
    else
      fagRaekker.emplace_back(r, fagNr.try_emplace(g.Skolefag, static_cast<uint32_t>(fagNr.size() + 1)).first->second);
  }
  const size_t fagAntal = fagNr.size() + 1;
  std::vector<uint32_t> fagPlads(aktiSum.size() * fagAntal, 0);
  for (const auto &[r, nr] : fagRaekker) {
    uint32_t &sum = fagPlads[aktiPlads[plan->GrundTab[r].Aktivitet] * fagAntal + nr];
    if (!sum) {
      sum = static_cast<uint32_t>(fagSum.size());
      fagSum.push_back(0);
    }
    raekkeKilde.emplace_back(r, true, sum);
  }
  if (raekkeKilde.empty()) return;
  // Who is a star employee and which role is a sickness, asked once per
  // employment and role before the walk.
  std::vector<uint8_t> stjerne(tvanfo.wRecCnt, 0), syg(tvskemarol.wRecCnt, 0);
  for (uint32_t n = 1; n < stjerne.size(); ++n) stjerne[n] = IsStjerneMeda(n) ? 1 : 0;
  for (uint32_t n = 1; n < syg.size(); ++n) {
    char kode[AKTTYPE_LEN] = "";
    HentSkemarolAktivitetstype(n, kode, sizeof kode);
    kode[sizeof kode - 1] = '\0';
    syg[n] = ErSygdomKode(kode) ? 1 : 0;
  }
  const uint32_t fra = std::max(PlanUgeIndeks(plan->Fradato), 1u);
  const uint32_t til = std::min(PlanUgeIndeks(plan->Tildato), SkemaPeriode.AntalUger);
  const uint32_t gFra = DatoTilDagNr(plan->Fradato), gTil = DatoTilDagNr(plan->Tildato);
  const bool lektioner = GlobalIndstillinger.standardlektion && GlobalIndstillinger.standardlektionslengde > 0;
  std::vector<uint32_t> aktier;
  for (uint32_t u = fra; u <= til; ++u) {
    const Uge uge = IndeksTilUge(u);
    const TabVar *tv = SkemabegBucketLaes(uge);
    if (!tv || !tv->pbTab) continue;
    const uint32_t mandag = DatoTilDagNr(UgeDagTilDato(uge, 1));
    const SkeRec *rk = reinterpret_cast<const SkeRec *>(tv->pbTab);
    for (uint32_t i = 1; i < tv->wRecCnt;) {
      // One event: its rows lie together from its first row.
      uint32_t j = i + 1;
      while (j < tv->wRecCnt && rk[j].Forste == i && rk[j].id == rk[i].id) ++j;
      const SkeRec &f = rk[i];
      const uint32_t status = f.Status;
      const uint32_t dag = mandag + f.Dag - 1u;
      if (f.Forste != i || (status & 0x48) != 0x40 || f.Dag < 1 || f.Dag > 7 || dag < gFra || dag > gTil) {
        i = j;
        continue;
      }
      aktier.clear();
      uint32_t skfa = 0, deltagere = 0, syge = 0;
      for (uint32_t k = i; k < j; ++k) {
        const SkeRec &x = rk[k];
        const uint32_t akti = x.akti_id, anfo = x.anfo_id, rol = x.skemarol_id;
        if (!skfa) skfa = x.skfa_id;
        if (akti && akti < aktiPlads.size() && aktiPlads[akti] &&
            std::find(aktier.begin(), aktier.end(), akti) == aktier.end())
          aktier.push_back(akti);
        if (anfo == 0 || anfo >= stjerne.size() || !stjerne[anfo]) ++deltagere;
        if (rol < syg.size() && syg[rol]) ++syge;
      }
      if (aktier.empty()) {
        i = j;
        continue;
      }
      if (deltagere > syge) {
        double timer = 1.0;
        const float antal = f.Antal_std_lektioner;
        if (antal > 0.0f) {
          timer = antal;
        } else if (lektioner) {
          timer = static_cast<double>(MinutterMellem(f.Starttid, f.Sluttid)) /
                  static_cast<double>(GlobalIndstillinger.standardlektionslengde);
        }
        // Half away from zero, as llround, without the library call per event.
        const double x = timer * 1000.0;
        const uint32_t tusinde = static_cast<uint32_t>(x >= 0.0 ? static_cast<int64_t>(x + 0.5)
                                                                : -static_cast<int64_t>(0.5 - x));
        const auto fn = fagNr.find(skfa);
        const uint32_t nr = fn == fagNr.end() ? 0 : fn->second;
        for (uint32_t akti : aktier) {
          const uint32_t plads = aktiPlads[akti];
          aktiSum[plads] += tusinde;
          if (nr) fagSum[fagPlads[plads * fagAntal + nr]] += tusinde;  // sum 0 collects the unasked pairs
        }
      }
      i = j;
    }
  }
  for (const auto &[r, fag, sum] : raekkeKilde)
    plan->GrundTab[r].SkemaTimerIalt = static_cast<uint32_t>(fag ? fagSum[sum] : aktiSum[sum]);
}

namespace {

// A posting read, with the number of its row's key in its run of months.
struct PostLaest {
  uint32_t noegle, uge;
  float h;
  uint8_t ejer;
  uint8_t egen;
};
// A run's keys (employment, activity and kind) in the order first met,
// with the owner of the first posting.
struct PostNoegle {
  uint32_t anfo, akti, art;
  uint8_t ejer;
};
struct PostRun {
  std::vector<PostLaest> laest;
  std::vector<PostNoegle> noegler;
};

// Whether FindPgRel(0, anfo, 'M') finds a membership, for every employment
// in one pass over the memberships rather than one per employment; taken
// on the thread that may change them, so that a reading on another thread
// never reads the table.
struct PostMedlemmer {
  std::vector<uint8_t> medlem;
  std::vector<uint32_t> ud;  // members beyond the employments' table, sorted
  PostMedlemmer() : medlem(tvanfo.wRecCnt, 0) {
    for (uint32_t n = 1; n < tvffpgrel.wRecCnt; ++n) {
      const FfpgrelRec *r = TabRec<FfpgrelRec>(tvffpgrel, n);
      if (!PlanRecIBrug(r->Status) || !r->anfo_id) continue;
      if (r->anfo_id < medlem.size())
        medlem[r->anfo_id] = 1;
      else
        ud.push_back(r->anfo_id);
    }
    std::sort(ud.begin(), ud.end());
    ud.erase(std::unique(ud.begin(), ud.end()), ud.end());
  }
  bool operator()(uint32_t anfo) const {
    return anfo < medlem.size() ? medlem[anfo] == 1 : std::binary_search(ud.begin(), ud.end(), anfo);
  }
  bool operator==(const PostMedlemmer &) const = default;
};

struct PostMaaned {
  const TimoakRaekke *rk;
  uint32_t antal;
  bool operator==(const PostMaaned &) const = default;
};

// The runs' lists are kept from one reading to the next: a reload reads as
// many postings again, and fresh memory of that size costs a page fault a
// page. One reading holds them at a time; another meanwhile makes its own.
std::mutex gPostRunsLaas;
std::vector<PostRun> gPostRuns;

}  // namespace

// The postings of the schedule period that count for the plan, read in a
// few runs of months, each run into its own list: a posting's hours and
// week are its own, and the activities' minute norms and the memberships
// are only read. What it reads is the month buckets, the activities and
// their norms, and the memberships taken when it is made.
struct PostLaesning {
  PostMedlemmer medlemmer;
  uint8_t egen = PlanEgenInst();
  uint32_t ugeAntal;
  std::vector<PostMaaned> maaneder;
  size_t iAlt = 0;
  size_t laesere = 1;
  std::vector<PostRun> runs;

  explicit PostLaesning(uint32_t antalUger) : ugeAntal(antalUger) {
    for (MaanedIndeks mi = 1; mi <= SkemaPeriode.AntalMaaneder; ++mi) {
      const TabVar *tv = TimoakBucketLaes(IndeksTilMaaned(mi));
      if (!tv || !tv->pbTab) continue;
      maaneder.push_back({reinterpret_cast<const TimoakRaekke *>(tv->pbTab), tv->wRecCnt});
      iAlt += tv->wRecCnt;
    }
    laesere = std::max<size_t>(1, std::min(PlanArbejdere(iAlt / 16), maaneder.size()));
    {
      const std::lock_guard<std::mutex> l(gPostRunsLaas);
      runs.swap(gPostRuns);
    }
    if (runs.size() < laesere) runs.resize(laesere);
  }
  ~PostLaesning() {
    const std::lock_guard<std::mutex> l(gPostRunsLaas);
    if (runs.size() > gPostRuns.size()) runs.swap(gPostRuns);
  }
  PostLaesning(const PostLaesning &) = delete;
  PostLaesning &operator=(const PostLaesning &) = delete;

  // Still what a reading made now would read.
  bool Gaelder(uint32_t antalUger) const {
    if (antalUger != ugeAntal || egen != PlanEgenInst()) return false;
    const PostLaesning nu(antalUger, true);
    return nu.maaneder == maaneder && nu.medlemmer == medlemmer;
  }

  void Laes() {
    std::vector<size_t> graenser{0};
    size_t sum = 0;
    for (size_t m = 0; m < maaneder.size() && graenser.size() < laesere; ++m) {
      sum += maaneder[m].antal;
      if (sum * laesere >= iAlt * graenser.size()) graenser.push_back(m + 1);
    }
    while (graenser.size() <= laesere) graenser.push_back(maaneder.size());
    graenser.back() = maaneder.size();
    PaaPlanTraade(laesere, [this, &graenser](size_t t) {
      LaesRun(maaneder.data() + graenser[t], maaneder.data() + graenser[t + 1], runs[t]);
    });
  }

 private:
  // Only the months and the memberships, for Gaelder.
  PostLaesning(uint32_t antalUger, bool) : ugeAntal(antalUger) {
    for (MaanedIndeks mi = 1; mi <= SkemaPeriode.AntalMaaneder; ++mi) {
      const TabVar *tv = TimoakBucketLaes(IndeksTilMaaned(mi));
      if (tv && tv->pbTab) maaneder.push_back({reinterpret_cast<const TimoakRaekke *>(tv->pbTab), tv->wRecCnt});
    }
  }

  void LaesRun(const PostMaaned *fra, const PostMaaned *til, PostRun &run) const {
    // Per activity: the postings of several activities come mixed.
    struct Minutnorm {
      bool kendt = false;
      DatoSpan span;
      float norm = 0.0f;
    };
    auto plads = [](uint32_t art) { return art == PLAN_POST ? 0 : 1; };
    std::vector<PostLaest> &laest = run.laest;
    laest.clear();
    run.noegler.clear();
    PostRaekker lokale;  // a key's number + 1 in the slot of its kind
    uint32_t sidsteAnfo = 0, sidsteAkti = 0, sidsteArt = 0, sidsteNr = 0;
    Dato sidsteDato = 0;
    uint32_t sidsteUge = 0;
    std::vector<Minutnorm> minutnormer(tvakti.wRecCnt + 1);
    Minutnorm udenfor;
    for (const PostMaaned *m = fra; m != til; ++m) {
      const TimoakRaekke *rk = m->rk;
      for (uint32_t i = 1; i < m->antal; ++i) {
        const TimoakRaekke &p = rk[i];
        const Dato dato = p.Dato;
        if ((p.Status & 0x48) != 0x40 || dato < SkemaPeriode.FraDato || dato > SkemaPeriode.TilDato) continue;
        const uint32_t anfo = p.anfo_id, akti = p.akti_id;
        if (!medlemmer(anfo)) continue;
        const char art = p.Type;
        const float v = static_cast<float>(p.Timer);
        float h = 0.0f;
        // The kinds by a switch, not a search of a string per posting.
        const bool timer = art == 'A' || art == 'F' || art == 'H' || art == 'P';
        const bool direkte = art == 'a' || art == 'b' || art == 'e' || art == 'f' || art == 'h' || art == 'k' ||
                             art == 'p' || art == 'r';
        if (timer) {
          Minutnorm &minutnorm = akti < minutnormer.size() ? minutnormer[akti] : (udenfor = Minutnorm{});
          if (!minutnorm.kendt || !minutnorm.span.Holder(dato)) {
            minutnorm.span = DatoSpan{};
            uint8_t plus = 0;
            if (!AktiMinutnorm(dato, akti, &minutnorm.norm, &plus, &minutnorm.span)) minutnorm.norm = 60.0f;
            minutnorm.kendt = true;
          }
          h = v * minutnorm.norm / 60.0f / 100.0f;
        } else if (direkte) {
          h = v / 100.0f;
        } else {
          continue;
        }
        if (dato != sidsteDato) {
          Uge ugeNr = 0;
          DatoTilUge(dato, &ugeNr, nullptr);
          sidsteUge = UgeTilIndeks(ugeNr);
          sidsteDato = dato;
        }
        const uint32_t u = sidsteUge;
        if (u < 1 || u > ugeAntal) continue;
        const bool egenPost = p.Ejer == egen;
        const uint32_t kind = egenPost ? PLAN_POST : PLAN_FREMMED_OPG_TIMER;
        if (sidsteArt == 0 || anfo != sidsteAnfo || akti != sidsteAkti || kind != sidsteArt) {
          uint32_t &nr = lokale.Tag((uint64_t(anfo) << 32) | akti).raekke[plads(kind)];
          if (nr == 0) {
            run.noegler.push_back({anfo, akti, kind, p.Ejer});
            nr = static_cast<uint32_t>(run.noegler.size());
          }
          sidsteAnfo = anfo;
          sidsteAkti = akti;
          sidsteArt = kind;
          sidsteNr = nr - 1;
        }
        laest.push_back({sidsteNr, u, h, p.Ejer, static_cast<uint8_t>(egenPost ? 1 : 0)});
      }
    }
  }
};

namespace {

// The reading ahead of the load on this thread, while one lives.
thread_local PosteringerForud *tPostForud = nullptr;

}  // namespace

PosteringerForud::PosteringerForud(const Plan *plan) : foer_(tPostForud) {
  tPostForud = this;
  laesning_ = new PostLaesning(plan->UgeAntal);
  // One run is read where it is asked for: another thread would only add
  // its handing over.
  if (laesning_->laesere < 2) {
    delete laesning_;
    laesning_ = nullptr;
    return;
  }
  StartPlanParti(&parti_, 2, [](void *l, size_t) { static_cast<PostLaesning *>(l)->Laes(); }, laesning_);
  startet_ = true;
}

PosteringerForud::~PosteringerForud() {
  if (startet_) VentPaaPlanParti(&parti_);
  delete laesning_;
  tPostForud = foer_;
}

PostLaesning *PosteringerForud::Tag(const Plan *plan) {
  if (startet_) VentPaaPlanParti(&parti_);
  startet_ = false;
  PostLaesning *l = laesning_;
  laesning_ = nullptr;
  if (l && !l->Gaelder(plan->UgeAntal)) {
    delete l;
    l = nullptr;
  }
  return l;
}

void HentPosteringer(Plan *plan) {
  PlanLaas laas;
  // The rows of kinds 15 (own postings) and 35 (another installation's)
  // by employment and activity, one slot per kind: the postings change
  // employment and activity often, and some employments have long lists.
  PostRaekker postRaekker;
  auto plads = [](uint32_t art) { return art == PLAN_POST ? 0 : 1; };
  auto find = [&](uint32_t anfo, uint32_t akti, uint32_t art) -> uint32_t {
    const PostRaekker::Post *p = postRaekker.Find((uint64_t(anfo) << 32) | akti);
    return p ? p->raekke[plads(art)] : 0;
  };
  auto tilfoej = [&](uint32_t anfo, uint32_t akti, uint32_t art, uint32_t r) {
    postRaekker.Tag((uint64_t(anfo) << 32) | akti).raekke[plads(art)] = r;
  };
  for (uint32_t r = 1; r <= plan->GrundTabAntal; ++r) {
    const uint32_t art = plan->ObjTypeTab[r];
    if (art != PLAN_POST && art != PLAN_FREMMED_OPG_TIMER) continue;
    GrundRaekke &g = plan->GrundTab[r];
    for (uint32_t u = 0; g.TalTab && u <= plan->UgeAntal + 1; ++u) {
      TalPost &t = g.TalTab[u];
      t.Ejer = 0;
      t.PostTimer = t.PostTimerFremmed = t.PostTimerIalt = 0.0f;
      t.PlanStatus = 0;
    }
    if (!find(g.Medarbejder1, g.Aktivitet, art)) tilfoej(g.Medarbejder1, g.Aktivitet, art, r);
  }
  // What neighbouring postings share is worked out once: an employment's
  // membership, a date's week, an activity's minute norm over the dates
  // that give it, and the row of the last posting. The rows are found and
  // numbered after, over the runs in month order, as one pass over the
  // months would.
  std::unique_ptr<PostLaesning> laesning(tPostForud ? tPostForud->Tag(plan) : nullptr);
  if (!laesning) {
    laesning = std::make_unique<PostLaesning>(plan->UgeAntal);
    laesning->Laes();
  }
  const size_t laesere = laesning->laesere;
  std::vector<PostRun> &mine = laesning->runs;
  const std::vector<PostRun> &runs = mine;
  using Laest = PostLaest;
  using Noegle = PostNoegle;
  // The postings are first put on their rows, then added row by row in the
  // order they came: added as they come, each would land on another row's
  // weeks, and a large school's rows do not stay in the cache.
  struct Post {
    uint32_t raekke;
    uint32_t uge;
    float h;
    uint8_t ejer;
    uint8_t egen;
  };
  // Kept as the runs above.
  thread_local std::vector<Post> sorteret;
  thread_local std::vector<std::vector<uint32_t>> pladser;
  // The rows a posting asks for that are not there yet, in the order asked:
  // row GrundTabAntal + 1 + i is the i-th of them. Each has a posting.
  struct NyRaekke {
    uint32_t anfo, akti, art;
    uint8_t ejer;
  };
  std::vector<NyRaekke> nye;
  // Each run's keys their rows, the runs in month order: a key first met in
  // a run was met by no run before it.
  std::vector<std::vector<uint32_t>> raekkeAf(laesere);
  size_t antalPoster = 0;
  for (size_t t = 0; t < laesere; ++t) {
    antalPoster += runs[t].laest.size();
    for (const Noegle &k : runs[t].noegler) {
      uint32_t r = find(k.anfo, k.akti, k.art);
      if (r == 0) {
        // Numbered now, made when its postings are added: made here, its
        // week table would be out of the cache again by then.
        r = plan->GrundTabAntal + 1 + static_cast<uint32_t>(nye.size());
        nye.push_back({k.anfo, k.akti, k.art, k.ejer});
        tilfoej(k.anfo, k.akti, k.art, r);
      }
      raekkeAf[t].push_back(r);
    }
  }
  // Stable by row: each row's postings keep their order. Each run counts
  // and places its own postings, on its own thread: a row's postings of an
  // earlier run go before those of a later one.
  const uint32_t foer = plan->GrundTabAntal;
  const uint32_t raekker = foer + static_cast<uint32_t>(nye.size());
  // Per run and row, where the row's next posting of the run goes.
  if (pladser.size() < laesere) pladser.resize(laesere);
  // This thread's lists: the names read on a helper thread are its own.
  std::vector<std::vector<uint32_t>> &minePladser = pladser;
  std::vector<Post> &minSortering = sorteret;
  PaaPlanTraade(laesere, [&mine, &minePladser, &raekkeAf, raekker](size_t t) {
    std::vector<uint32_t> &c = minePladser[t];
    c.assign(size_t(raekker) + 1, 0);
    for (const Laest &p : mine[t].laest) ++c[raekkeAf[t][p.noegle]];
  });
  uint32_t pos = 0;
  for (uint32_t r = 0; r <= raekker; ++r)
    for (size_t t = 0; t < laesere; ++t) {
      const uint32_t n = minePladser[t][r];
      minePladser[t][r] = pos;
      pos += n;
    }
  // The postings themselves are moved, not their numbers: the walk below
  // then reads them in a row, not from all over the list.
  sorteret.resize(antalPoster);
  PaaPlanTraade(laesere, [&mine, &minePladser, &raekkeAf, &minSortering](size_t t) {
    std::vector<uint32_t> &c = minePladser[t];
    for (const Laest &p : mine[t].laest) {
      const uint32_t r = raekkeAf[t][p.noegle];
      minSortering[c[r]++] = {r, p.uge, p.h, p.ejer, p.egen};
    }
  });
  // The new rows are made in the order numbered, their tables left to the
  // walk below, which clears each at the row's first posting: made with
  // their tables cleared here, the tables would be out of the cache again
  // by then.
  {
    const UdsatRaekkeNulstilling udsat;
    for (const NyRaekke &ny : nye) {
      FfgrundRec rec{};
      rec.ObjType = ny.art;
      rec.ffpg_id = plan->AktPlanGruppe;
      rec.Aktivitet = ny.akti;
      rec.Medarbejder1 = ny.anfo;
      rec.Minutnorm1 = rec.Minutnorm2 = -1.0f;
      rec.Ejer = ny.ejer;
      const uint32_t r = NyPlanRaekke(plan, &rec, 0, false);
      TAVO_ASSERT(r > foer && r <= raekker);
      (void)r;
    }
  }
  // Each row's postings are added by one thread in their order, the rows
  // split over a few threads on a large plan at the bounds between rows.
  // This thread's list: the name read on a helper thread is that thread's own.
  const std::vector<Post> &liste = sorteret;
  auto tilfoejPoster = [plan, foer, &liste](size_t fra, size_t til) {
    // The week entries a few postings on are asked for ahead: the rows'
    // weeks lie far apart.
    constexpr size_t kFrem = 8;
    for (size_t n = fra; n < til; ++n) {
      if (n + kFrem < til) {
        const Post &f = liste[n + kFrem];
        tavo::Prefetch(&plan->GrundTab[f.raekke].TalTab[f.uge]);
      }
      const Post &p = liste[n];
      if (p.raekke > foer && (n == fra || liste[n - 1].raekke != p.raekke)) NulstilRaekkeTabeller(plan, p.raekke);
      TalPost &t = plan->GrundTab[p.raekke].TalTab[p.uge];
      t.Ejer = p.ejer;
      if (p.h != 0.0f) {
        if (p.egen) {
          t.PostTimer += p.h;
          t.PlanStatus |= PS_POSTERET;
        } else {
          t.PostTimerFremmed += p.h;
          t.PlanStatus |= PS_POSTERET | PS_FREMMED;
        }
      }
      t.PostTimerIalt += p.h;
    }
  };
  const size_t traade = PlanArbejdere(raekker);
  std::vector<size_t> graenser{0};
  for (size_t t = 1; t < traade; ++t) {
    size_t g = std::max(graenser.back(), sorteret.size() * t / traade);
    while (g > 0 && g < sorteret.size() && sorteret[g].raekke == sorteret[g - 1].raekke) ++g;
    graenser.push_back(g);
  }
  graenser.push_back(sorteret.size());
  PaaPlanTraade(traade, [&](size_t t) { tilfoejPoster(graenser[t], graenser[t + 1]); });
}

void BygAktiSkph(Plan *plan) {
  PlanLaas laas;
  if (!plan->PlanAktiTab) return;
  // Each activity's pairs in record order, by a counting sort over the
  // activities: a list per activity cost an allocation per activity.
  const uint32_t aktier = plan->PlanAktiAntal + 1;
  std::vector<uint32_t> start(size_t(aktier) + 1, 0), akti(tvskph.wRecCnt, UINT32_MAX);
  for (uint32_t i = 0; plan->PlanSkphTab && i <= plan->PlanSkphAntal; ++i) plan->PlanSkphTab[i] = PlanSkphPost{};
  for (uint32_t n = 1; n < tvskph.wRecCnt; ++n) {
    const SkphRec *p = TabRec<SkphRec>(tvskph, n);
    if (p->Status == 0 || StatusKlasse(p->Status) != KLASSE_AKTUEL) continue;
    const uint32_t a = p->akti_id, skfa = p->skfa_id;
    if (a < aktier) {
      akti[n] = a;
      ++start[a + 1];
    }
    if (plan->PlanSkphTab && n <= plan->PlanSkphAntal) plan->PlanSkphTab[n] = {1, a, skfa};
  }
  for (uint32_t a = 1; a <= aktier; ++a) start[a] += start[a - 1];
  std::vector<uint32_t> par(start[aktier]);
  {
    std::vector<uint32_t> pos(start.begin(), start.end() - 1);
    for (uint32_t n = 1; n < tvskph.wRecCnt; ++n)
      if (akti[n] != UINT32_MAX) par[pos[akti[n]]++] = n;
  }
  SkphOrdner ordner;
  for (uint32_t a = 0; a < aktier; ++a) {
    PlanAktiPost &e = plan->PlanAktiTab[a];
    const uint32_t antal = start[a + 1] - start[a];
    // A reload mostly finds the same number of pairs: the list is written
    // over in its own memory.
    if (!e.SkphTab || e.SkphAntal != antal || antal == 0) {
      free(e.SkphTab);
      e.SkphTab = nullptr;
      e.SkphAntal = antal;
      if (antal == 0) continue;
      e.SkphTab = Alloker<uint32_t>(size_t(antal) + 1);
      TAVO_ASSERT(e.SkphTab != NULL && "Plan->PlanAktiTab[Idx].SkphTab != NULL");
    }
    e.SkphTab[0] = 0;
    std::copy(par.begin() + start[a], par.begin() + start[a + 1], e.SkphTab + 1);
    ordner.Sorter(e.SkphTab, e.SkphAntal);
  }
}

void BygAnfoSkfaKryds(Plan *plan) {
  PlanLaas laas;
  const uint32_t anfoer = tvanfo.wRecCnt + 1, fag = tvskfa.wRecCnt + 1;
  free(plan->AnfoSkfaKrydsTab);
  plan->AnfoSkfaKrydsTab = Alloker<uint16_t>(size_t(anfoer) * fag);
  TAVO_ASSERT(plan->AnfoSkfaKrydsTab != NULL && "Plan->AnfoSkfaKrydsTab != NULL");
  plan->KrydsAnfoAntal = anfoer;
  plan->KrydsFagAntal = fag;
  for (uint32_t u = 1; u <= SkemaPeriode.AntalUger; ++u) {
    const TabVar *tv = SkemabegBucketLaes(IndeksTilUge(u));
    if (!tv || !tv->pbTab) continue;
    const SkeRec *rk = reinterpret_cast<const SkeRec *>(tv->pbTab);
    for (uint32_t i = 1; i < tv->wRecCnt; ++i) {
      const uint32_t anfo = rk[i].anfo_id, skfa = rk[i].skfa_id;
      if ((rk[i].Status & 0x48) != 0x40 || !anfo || !skfa || anfo >= anfoer || skfa >= fag) continue;
      uint16_t &c = plan->AnfoSkfaKrydsTab[size_t(anfo) * fag + skfa];
      if (c < UINT16_MAX) ++c;
    }
  }
}

