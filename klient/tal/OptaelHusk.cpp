// The answers to the plan-list questions kept from one recount to the
// next, and the recount's plan questions: held and asked per week and
// month, the months' on a thread of their own.
#include <exception>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "OptaelIntern.h"
#include "PLANIDX.h"

using namespace optael;

namespace optael {

namespace {

// A recount asks the plan list the same questions in the same order as the
// one before it as long as the data have not changed, and the plan-line
// pass between them makes the same entries again. Each week's and month's
// questions are kept with their answers. A question asked at the same
// place as then, on a list that begins with the entries that one began
// with (PlanListeHusk), has the same answer when that was one of those
// entries: they come before any entry a recount makes. Its answers of
// entries made in the recount hold as long as every question before it
// came as then, and the list began with just those entries: the same
// entries are then made in the same order. Any other question is asked of
// the index, and its answer kept for the next recount.
struct PlanSvarHusk {
  std::vector<std::vector<PlanSvar>> skema, timoak;  // per week, per month index
  uint64_t liste = 0;                                // the kept list they hold for
};
PlanSvarHusk gPlanSvar;  // guarded by TalMutex, as the list
PlanSvarTal gPlanSvarTal;

bool NoegleLig(const PlanTabPost &e, const Samler::PlanKald &c) {
  return e.akti == c.akti && e.anfo == c.anfo && e.UgeIdx == c.w &&
         (c.art ? e.Art == c.art : e.skfa == c.skfa);
}
}  // namespace

void BegyndPlanSvar(Samler &s) {
  s.planAktiv = PlanAktuelTaelles();
  s.planHusk = s.planEns = false;
  s.planLog = nullptr;
  gPlanSvarTal = {};
  if (!s.planAktiv) return;
  s.planN0 = PlanTal.PlanTab ? PlanTal.Antal : 0;
  uint64_t nummer = 0;
  const uint32_t husket = PlanListeHusket(&nummer);
  const size_t W = SkemaPeriode.AntalUger + 1u, M = SkemaPeriode.AntalMaaneder + 1u;
  s.planHusk = nummer != 0 && nummer == gPlanSvar.liste && husket <= s.planN0 && gPlanSvar.skema.size() == W &&
               gPlanSvar.timoak.size() == M && PlanListeBegynderSomHusket();
  s.planEns = s.planHusk && husket == s.planN0;
  s.planGraense = s.planHusk ? husket : 0;
  if (s.planHusk) return;
  // Without kept answers every question's figures are held for after the
  // walk: at most one per row of the weeks and months.
  size_t raekker = 0;
  for (UgeIndeks w = 1; w <= SkemaPeriode.AntalUger; ++w) {
    const Uge U = IndeksTilUge(w);
    if (const TabVar *b = UgeBucket(static_cast<uint8_t>(U / 100 - SkemaPeriode.BaseAar), static_cast<uint8_t>(U % 100)))
      raekker += b->wRecCnt;
  }
  for (MaanedIndeks m = 1; m <= SkemaPeriode.AntalMaaneder; ++m)
    if (const TabVar *t = TimoakBucketLaes(IndeksTilMaaned(m))) raekker += t->wRecCnt;
  s.plan.Reserver(raekker);
  // Kept anew from the questions of this recount.
  gPlanSvar.liste = 0;
  gPlanSvar.skema.resize(W);
  gPlanSvar.timoak.resize(M);
  for (auto &v : gPlanSvar.skema) v.clear();
  for (auto &v : gPlanSvar.timoak) v.clear();
}

// The questions of a week (skema) or a month (timoak) come next.
void PlanSvarSpand(Samler &s, bool skema, uint32_t idx) {
  if (!s.planAktiv) return;
  if (s.planLog && s.planHusk && s.planPos < s.planLog->size()) {
    // Fewer questions than then: the entries made from here on differ.
    s.planLog->resize(s.planPos);
    s.planEns = false;
  }
  std::vector<std::vector<PlanSvar>> &v = skema ? gPlanSvar.skema : gPlanSvar.timoak;
  s.planLog = idx < v.size() ? &v[idx] : nullptr;
  s.planPos = 0;
}

namespace {

void AfslutPlanSvar(Samler &s) {
  if (!s.planAktiv) return;
  PlanSvarSpand(s, true, UINT32_MAX);
  gPlanSvar.liste = PlanListeHusk(s.planN0);
}

// One question while the kept answers hold, answered at once, in the
// order the questions come.
void PlanKaldHusket(Samler &s, const Samler::PlanKald &c) {
  std::vector<PlanSvar> *log = s.planLog;
  PlanSvar *r = log && s.planPos < log->size() ? &(*log)[s.planPos] : nullptr;
  const uint32_t tredje = Tredje(c);
  const bool lig = r && r->akti == c.akti && r->anfo == c.anfo && r->tredje == tredje && r->uge == c.w;
  uint32_t svar = 0;
  if (lig) {
    const uint32_t post = r->post & ~PLAN_NY, ny = r->post & PLAN_NY;
    if (!ny && post != 0 && post <= s.planGraense) {
      svar = r->post;
    } else if (s.planEns) {
      if (ny ? post == PlanTal.Antal + 1
             : post > s.planGraense && post <= PlanTal.Antal && NoegleLig(PlanTal.PlanTab[post], c))
        svar = r->post;
    }
  }
  if (!lig || !svar) s.planEns = false;
  ++gPlanSvarTal.spurgt;
  if (svar) ++gPlanSvarTal.husket;
  if (svar & PLAN_NY) {
    svar = c.art ? NyTimoakPost(c.akti, c.anfo, c.m, c.w, c.ugedag, c.art, c.vaerdi)
                 : NySkemaPost(c.akti, c.anfo, c.skfa, c.m, c.w, c.ugedag, c.minutnorm, c.vaerdi, c.lektioner);
  } else if (svar) {
    LaegTilPlanPost(svar, c.vaerdi, c.lektioner);
  } else {
    svar = UdfoerEt(c);
  }
  if (r && !(lig && r->post == svar))
    *r = {c.akti, c.anfo, tredje, c.w, svar};
  else if (!r && log)
    log->push_back({c.akti, c.anfo, tredje, c.w, svar});
  ++s.planPos;
}

}  // namespace

// The recount's calls, in the order they came, each as it would have run:
// nothing reads the plan list's actual figures or the entries they make
// until the week or month has been counted, and the plan value question,
// which the counting asks meanwhile, answers from the plan lines' entries
// alone. Run together, a week's calls find its table in the cache.
void UdfoerPlanKald() {
  Samler *s = gSamler;
  if (!s || s->planKald.empty()) return;
  // Each question reads a slot anywhere in its week's table: the slots of
  // the questions a few calls ahead are asked for while this one is
  // answered.
  constexpr size_t FORUD = 8;
  const size_t n = s->planKald.size();
  auto Forhaand = [&](size_t i) {
    const Samler::PlanKald &c = s->planKald[i];
    if (c.art)
      PlanForhaandTimoak(c.akti, c.anfo, c.w, c.art);
    else
      PlanForhaandSkema(c.akti, c.anfo, c.skfa, c.w);
  };
  for (size_t i = 0; i < n && i < FORUD; ++i) Forhaand(i);
  // The answers kept take their room at once: grown step by step, the log
  // would be written over fresh memory two or three times.
  if (s->planLog) s->planLog->reserve(s->planLog->size() + n);
  for (size_t i = 0; i < n; ++i) {
    if (i + FORUD < n) Forhaand(i + FORUD);
    const Samler::PlanKald &c = s->planKald[i];
    const uint32_t svar = UdfoerEt(c);
    ++gPlanSvarTal.spurgt;
    // The answers are kept for the next recount.
    if (s->planLog) s->planLog->push_back({c.akti, c.anfo, Tredje(c), c.w, svar});
  }
  s->planKald.clear();
}

namespace {

// The common question while the kept answers hold: asked as it was kept,
// and answered by an entry the list began with. The rest, and the keeping
// of what changed, go the long way (PlanKaldHusket).
[[gnu::always_inline]] inline bool PlanSvarGenvej(Samler &s, bool erArt, uint32_t akti, uint32_t anfo, uint32_t tredje,
                                           MaanedIndeks m, UgeIndeks w, uint8_t ugedag, float minutnorm, float vaerdi,
                                           uint32_t lektioner) {
  const std::vector<PlanSvar> *log = s.planLog;
  if (!log || s.planPos >= log->size()) return false;
  // An entry this recount made is added to at once, and is not asked for
  // ahead: it was made a short while before, mostly in the same week or
  // month, and is still in the cache; asking for it cost the walk more
  // than it saved.
  const PlanSvar &r = (*log)[s.planPos];
  if (r.akti != akti || r.anfo != anfo || r.tredje != tredje || r.uge != w) return false;
  const uint32_t post = r.post;
  if (post == 0 || post > s.planGraense) {
    // One this recount made, while every question has come as then (an
    // entry made after a changed question may not be the first of its key
    // any more, though it has the key).
    if (!s.planEns) return false;
    if (post & PLAN_NY) {
      // Made by this question then, and by nothing since: it makes the
      // same entry now, as the next of the list.
      if ((post & ~PLAN_NY) != PlanTal.Antal + 1) return false;
      if (erArt)
        NyTimoakPost(akti, anfo, m, w, ugedag, static_cast<uint8_t>(tredje), vaerdi);
      else
        NySkemaPost(akti, anfo, tredje, m, w, ugedag, minutnorm, vaerdi, lektioner);
      ++s.planPos;
      ++gPlanSvarTal.spurgt;
      ++gPlanSvarTal.husket;
      return true;
    }
    if (post > PlanTal.Antal) return false;
    PlanTabPost &e = PlanTal.PlanTab[post];
    if (e.akti != akti || e.anfo != anfo || e.UgeIdx != w || (erArt ? e.Art : e.skfa) != tredje) return false;
    e.Aktuel += vaerdi;
    e.SkemaLektioner += lektioner;
  } else {
    s.plan.Tilfoej({post, vaerdi, lektioner});
  }
  ++s.planPos;
  ++gPlanSvarTal.spurgt;
  ++gPlanSvarTal.husket;
  return true;
}

uint8_t PlanArt(uint8_t type) {
  return type == 'e' ? 'E' : (type == 'k' || type == 'u') ? 'U' : type == 'r' ? 'R' : 'A';
}

// A posting's question that the kept answers did not answer at once.
void PlanTimoakLang(Samler &s, uint32_t akti, uint32_t anfo, MaanedIndeks m, UgeIndeks w, uint8_t ugedag, uint8_t art,
                    float timer) {
  const Samler::PlanKald c{art, akti, anfo, 0, m, w, ugedag, -1.0f, timer, 0};
  if (s.planHusk)
    PlanKaldHusket(s, c);
  else
    s.planKald.push_back(c);
}


// A posting's plan question in a recount: one that counts, with hours, in
// a week of the period.
void PlanSpoergPost(Samler &s, const TimoakRaekke *row) {
  if (!PostTaelles(row) || row->Timer == 0) return;
  const uint32_t anfo = row->anfo_id, akti = row->akti_id;
  const Dato dato = row->Dato;
  const float timer = static_cast<float>(row->Timer) / 100.0f;
  if (dato != s.postDato) {
    s.postW = UgeOgDag(dato, &s.postDag);
    s.postM = MaanedTilIndeks(dato / 100);
    s.postDato = dato;
  }
  const UgeIndeks w = s.postW;
  if (w == 0 || w > SkemaPeriode.AntalUger) return;
  const uint8_t art = PlanArt(static_cast<uint8_t>(row->Type));
  if (s.planHusk && PlanSvarGenvej(s, true, akti, anfo, art, s.postM, w, s.postDag, -1.0f, timer, 0)) return;
  PlanTimoakLang(s, akti, anfo, s.postM, w, s.postDag, art, timer);
}

// The months' plan questions, in the order the months' walk meets their
// postings. They read and make plan entries only, and the counting reads
// none, so they can be asked beside it.
void PlanMaanederUd(Samler &s) {
  for (MaanedIndeks m = 1; m <= SkemaPeriode.AntalMaaneder; ++m) {
    PlanSvarSpand(s, false, m);
    const TabVar *t = TimoakBucketLaes(IndeksTilMaaned(m));
    for (uint32_t r = 1; t && r < t->wRecCnt; ++r) PlanSpoergPost(s, Post<TimoakRaekke>(t, r));
    UdfoerPlanKald();
  }
}

}  // namespace

// On a thread of their own while the months are counted, where there are
// enough of them. The thread works on the recount's plan state, which the
// counting does not touch, and the recount's TalMutex covers it (the
// thread never takes it). Otherwise they are asked when the counting ends.
void BegyndPlanMaaneder(Samler &s) {
  if (!s.planAktiv || !FlereProcessorer()) return;
  size_t poster = 0;
  for (MaanedIndeks m = 1; m <= SkemaPeriode.AntalMaaneder; ++m)
    if (const TabVar *t = TimoakBucketLaes(IndeksTilMaaned(m))) poster += t->wRecCnt;
  if (poster < gPlanUdTraadFra) return;
  // The weeks' additions not yet handed over are added to after them.
  tavo::StreamStoresDone();
  try {
    s.planMaaneder = std::thread([&s] {
      gSamler = &s;
      try {
        PlanMaanederUd(s);
      } catch (...) {
        s.planMaanederFejl = std::current_exception();
      }
      tavo::StreamStoresDone();
      gSamler = nullptr;
    });
  } catch (const std::system_error &) {
    // No thread to be had: they are asked at the end.
  }
}

// The months' plan questions asked, and the plan list's additions in.
void AfslutPlan(Samler &s) {
  if (s.planMaaneder.joinable()) {
    s.planMaaneder.join();
    if (s.planMaanederFejl) std::rethrow_exception(std::exchange(s.planMaanederFejl, nullptr));
  } else if (s.planAktiv) {
    PlanMaanederUd(s);
  }
  UdfoerPlanKald();
  AfslutPlanSvar(s);
  LaegPlanUd(s);
}

}  // namespace optael

void AddPlanTabSkema(uint32_t akti, uint32_t anfo, uint32_t skfa, MaanedIndeks m, UgeIndeks w, uint8_t ugedag,
                     float minutnorm, float vaerdi, uint32_t lektioner) {
  if (vaerdi == 0.0f && lektioner == 0) return;
  if (Samler *s = gSamler) {
    if (s->planHusk && PlanSvarGenvej(*s, false, akti, anfo, skfa, m, w, ugedag, minutnorm, vaerdi, lektioner)) return;
    const Samler::PlanKald c{0, akti, anfo, skfa, m, w, ugedag, minutnorm, vaerdi, lektioner};
    if (s->planHusk)
      PlanKaldHusket(*s, c);
    else
      s->planKald.push_back(c);
    return;
  }
  PlanTabSkemaNu(akti, anfo, skfa, m, w, ugedag, minutnorm, vaerdi, lektioner);
}

void AddPlanTabTimoak(uint32_t akti, uint32_t anfo, MaanedIndeks m, UgeIndeks w, uint8_t ugedag, uint8_t type,
                      float timer) {
  if (timer == 0.0f) return;
  const uint8_t art = PlanArt(type);
  if (w == 0 || w > SkemaPeriode.AntalUger) return;
  if (Samler *s = gSamler) {
    if (s->planHusk && PlanSvarGenvej(*s, true, akti, anfo, art, m, w, ugedag, -1.0f, timer, 0)) return;
    PlanTimoakLang(*s, akti, anfo, m, w, ugedag, art, timer);
    return;
  }
  PlanTabTimoakNu(akti, anfo, m, w, ugedag, art, timer);
}

PlanSvarTal SidstePlanSvar() { return gPlanSvarTal; }

size_t SaetPlanUdTraadFra(size_t n) { return std::exchange(gPlanUdTraadFra, n); }
