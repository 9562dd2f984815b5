// The recount's working copies: the count tables' cells gathered period
// by period while the walk runs, and put in place when it ends.
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "OptaelIntern.h"

namespace optael {

constinit thread_local Samler *gSamler = nullptr;

namespace {

// The working copies' memory, kept from one recount to the next on the
// thread that runs them: a recount of the same school needs the same
// sizes again, and memory taken afresh would be faulted in page by page
// while the walk writes its first cells.
struct SamlerLager {
  std::vector<AktiTalCelle> aktiMnd;
  std::vector<MedTalUgeCelle> medUge;
  std::vector<uint16_t> dagElever;
  std::vector<uint8_t> lokaUge, lokaErRoert, harMedTal, skphErRoert;
  std::vector<uint32_t> lokaRoert, meda, skphUge, skphRoert;
  std::vector<float> medTal;
  std::vector<Samler::AktiSum> aktiSum;
  std::vector<char> aflyst;
  std::vector<int64_t> skphSum;
  Tilfoejelser<Samler::PlanTilvaekst> plan, planUge;
  std::vector<Samler::PlanKald> planKald;

  // Swaps the kept vectors with the recount's own.
  void Byt(Samler &s) {
    aktiMnd.swap(s.aktiMnd);
    medUge.swap(s.medUge);
    dagElever.swap(s.dagElever);
    lokaUge.swap(s.lokaUge);
    lokaErRoert.swap(s.lokaErRoert);
    harMedTal.swap(s.harMedTal);
    skphErRoert.swap(s.skphErRoert);
    lokaRoert.swap(s.lokaRoert);
    meda.swap(s.meda);
    skphUge.swap(s.skphUge);
    skphRoert.swap(s.skphRoert);
    medTal.swap(s.medTal);
    aktiSum.swap(s.aktiSum);
    aflyst.swap(s.aflyst);
    skphSum.swap(s.skphSum);
    plan.swap(s.plan);
    planUge.swap(s.planUge);
    planKald.swap(s.planKald);
  }
};
thread_local SamlerLager tSamlerLager;

// Takes over the kept memory, every vector emptied (its capacity kept).
void LaanLager(Samler &s) {
  tSamlerLager.Byt(s);
  s.aktiMnd.clear();
  s.medUge.clear();
  s.dagElever.clear();
  s.lokaUge.clear();
  s.lokaErRoert.clear();
  s.harMedTal.clear();
  s.skphErRoert.clear();
  s.lokaRoert.clear();
  s.meda.clear();
  s.skphUge.clear();
  s.skphRoert.clear();
  s.medTal.clear();
  s.aktiSum.clear();
  s.aflyst.clear();
  s.skphSum.clear();
  s.plan.clear();
  s.planUge.clear();
  s.planKald.clear();
}

}  // namespace

Samler::~Samler() {
  // The months' thread may wait for the weeks' one: it is joined first.
  if (planMaaneder.joinable()) planMaaneder.join();
  if (planUd.joinable()) planUd.join();
  if (gSamler == this) gSamler = nullptr;
  // What this recount took goes back for the next one.
  tSamlerLager.Byt(*this);
}

[[gnu::noinline]] void LaegDagEleverUd(Samler &s) {
  s.dagEleverKlar = true;
  if (!AktiDagTab || !s.A) return;
  s.dagElever.resize((static_cast<size_t>(s.D) + 1) * s.A);
  for (uint32_t a = 0; a < s.A; ++a) {
    const uint16_t *raekke = AktiDagTab + static_cast<size_t>(a) * (s.D + 1);
    for (uint32_t d = 0; d <= s.D; ++d) s.dagElever[static_cast<size_t>(d) * s.A + a] = raekke[d];
  }
}

// Puts the week's room slots in the table; its slots there are untouched
// until now, as no other week shares them.
void LaegLokaUgeUd() {
  Samler *s = gSamler;
  if (!s || !s->lokaAktiv) return;
  const bool ud = LokaOptalt && s->lokaAar < TalDim.Y;
  auto Til = [&](uint32_t loka) {
    return &LokaOptalt[static_cast<size_t>(loka) * TalDim.Y * LOKA_SLOTS_PR_AAR +
                       static_cast<size_t>(s->lokaAar) * LOKA_SLOTS_PR_AAR + (s->lokaUgeNr - 1) * 336u];
  };
  // Each room's week lies in a line of the table no other week has
  // touched: the lines of the rooms a few ahead are asked for while this
  // one is copied.
  constexpr size_t FORUD = 24;
  const size_t n = s->nLokaRoert;
  for (size_t i = 0; i < n; ++i) {
    const uint32_t loka = s->lokaRoert[i];
    if (ud && i + FORUD < n && s->lokaRoert[i + FORUD] < TalDim.R) {
      const uint8_t *t = Til(s->lokaRoert[i + FORUD]);
      for (uint32_t b = 0; b < LOKA_SLOTS_PR_UGE; b += 64) tavo::Prefetch(t + b);
      tavo::Prefetch(t + LOKA_SLOTS_PR_UGE - 1);
    }
    uint8_t *fra = &s->lokaUge[static_cast<size_t>(loka) * LOKA_SLOTS_PR_UGE];
    if (ud && loka < TalDim.R) memcpy(Til(loka), fra, LOKA_SLOTS_PR_UGE);
    memset(fra, 0, LOKA_SLOTS_PR_UGE);
    s->lokaErRoert[loka] = 0;
  }
  s->nLokaRoert = 0;
  s->lokaAktiv = false;
}

// Adds a subject placement's lessons of one weekday of week w.
void LaegTilSkph(uint32_t p, UgeIndeks w, uint8_t dag, int sign, int64_t L) {
  if (Samler *s = gSamler; s && !s->skphSum.empty() && p < s->skphSum.size()) {
    s->skphSum[p] += sign * L;
    if (!s->skphAktiv || s->skphW != w || p >= s->S) {
      if (skphAkkTab && p < TalDim.S && w <= TalDim.W)
        LAEG_TIL(skphAkkTab[(static_cast<size_t>(p) * TalDim.W + w - 1) * 7 + dag - 1], sign, L);
      return;
    }
    s->skphRoert[s->nSkphRoert] = p;
    s->nSkphRoert += !s->skphErRoert[p];
    s->skphErRoert[p] = 1;
    LAEG_TIL(s->skphUge[static_cast<size_t>(p) * 7 + dag - 1], sign, L);
    return;
  }
  SkphRec *sp = TabRec<SkphRec>(tvskph, p);
  LAEG_TIL(sp->AntalLektioner, sign, L);
  if (skphAkkTab && p < TalDim.S && w <= TalDim.W)
    LAEG_TIL(skphAkkTab[(static_cast<size_t>(p) * TalDim.W + w - 1) * 7 + dag - 1], sign, L);
}

// Puts the week's subject-placement lessons in the table; their cells
// there are untouched until now, as no other week shares them.
void LaegSkphUgeUd() {
  Samler *s = gSamler;
  if (!s || !s->skphAktiv) return;
  // The placements' cells of the week lie far apart in the table: those a
  // few ahead are asked for while this one is copied.
  constexpr size_t FORUD = 32;
  const size_t n = s->nSkphRoert;
  const bool ud = skphAkkTab && s->skphW >= 1 && s->skphW <= TalDim.W;
  for (size_t i = 0; i < n; ++i) {
    const uint32_t p = s->skphRoert[i];
    if (ud && i + FORUD < n) {
      const uint32_t q = s->skphRoert[i + FORUD];
      if (q < TalDim.S) {
        const uint32_t *t = &skphAkkTab[(static_cast<size_t>(q) * TalDim.W + s->skphW - 1) * 7];
        tavo::Prefetch(t);
        tavo::Prefetch(t + 6);
      }
    }
    uint32_t *fra = &s->skphUge[static_cast<size_t>(p) * 7];
    if (skphAkkTab && p < TalDim.S && s->skphW >= 1 && s->skphW <= TalDim.W)
      memcpy(&skphAkkTab[(static_cast<size_t>(p) * TalDim.W + s->skphW - 1) * 7], fra, 7 * sizeof(uint32_t));
    memset(fra, 0, 7 * sizeof(uint32_t));
    s->skphErRoert[p] = 0;
  }
  s->nSkphRoert = 0;
  s->skphAktiv = false;
}

namespace {

void LaegTilvaeksterUd(PlanTabPost *liste, const Samler::PlanTilvaekst *t, size_t n) {
  // The entries lie anywhere in the list: those a few additions ahead are
  // asked for while this one is made.
  constexpr size_t FORUD = 48;
  for (size_t i = 0; i < n; ++i) {
    if (i + FORUD < n) {
      PlanTabPost &f = liste[t[i + FORUD].post];
      tavo::Prefetch(&f.SkemaLektioner);
      tavo::Prefetch(&f.Aktuel);
    }
    PlanTabPost &e = liste[t[i].post];
    e.Aktuel += t[i].vaerdi;
    e.SkemaLektioner += t[i].lektioner;
  }
}

}  // namespace

// Less plan work than this is done on the recount's own thread: the weeks'
// additions to put in, or the months' postings to ask for.
size_t gPlanUdTraadFra = 16384;

bool FlereProcessorer() {
  static const bool flere = std::thread::hardware_concurrency() > 1;
  return flere;
}

// The weeks' additions go into their entries on a thread of their own while
// the months are walked; it is the recount's longest wait on the memory.
// The months add to none of those entries directly: what they add to an
// entry the list began with (or, before answers are kept, to any entry
// found) is held after them and goes in when the thread is done, so each
// entry takes its figures in the same order; the entries the months make
// and add to at once are new. The list must not move meanwhile: an entry
// made where the list would move waits for the thread first (VentFoerFlyt).
void BegyndPlanUd(Samler &s) {
  if (s.plan.size() < gPlanUdTraadFra || !FlereProcessorer()) return;
  tavo::StreamStoresDone();
  s.planUge.swap(s.plan);
  s.plan.clear();
  PlanTabPost *liste = PlanTal.PlanTab;
  const Samler::PlanTilvaekst *t = s.planUge.data();
  const size_t n = s.planUge.size();
  try {
    s.planUd = std::thread([liste, t, n] { LaegTilvaeksterUd(liste, t, n); });
  } catch (const std::system_error &) {
    // No thread to be had: they go in at the end, before the months'.
    s.plan.swap(s.planUge);
  }
}

namespace {

void VentPaaPlanUd(Samler &s) {
  if (s.planUd.joinable()) s.planUd.join();
}

}  // namespace

// Before the list takes an entry where it may move.
[[gnu::noinline]] void VentFoerFlyt() {
  if (Samler *s = gSamler; s && s->planUd.joinable() && PlanTabKanFlytte(PlanTal.Antal + 1)) VentPaaPlanUd(*s);
}

void LaegPlanUd(Samler &s) {
  VentPaaPlanUd(s);
  LaegTilvaeksterUd(PlanTal.PlanTab, s.plan.data(), s.plan.size());
  s.plan.clear();
}

void BegyndUge(uint8_t aarIdx, uint8_t uge) {
  Samler *s = gSamler;
  if (!s) return;
  UdfoerPlanKald();
  LaegLokaUgeUd();
  LaegSkphUgeUd();
  s->ugeAktiv = false;
  if (uge == 0 || uge >= UGE_SLOTS) return;
  s->ugeAktiv = true;
  s->ugeAar = aarIdx;
  s->ugeNr = uge;
  const Uge U = UgeAf(aarIdx, uge);
  s->w = UgeTilIndeks(U);
  s->skphAktiv = !s->skphUge.empty();
  s->skphW = s->w;
  for (uint8_t d = 1; d <= 7; ++d) {
    Samler::Dag &x = s->dage[d];
    x.dato = UgeDagTilDato(U, d);
    x.dagOff = DagOffset(x.dato);
    x.m = MaanedTilIndeks(x.dato / 100);
    x.y = SkoleAarIndeks(x.dato);
  }
  if (s->lokaUge.empty()) return;
  s->lokaAktiv = true;
  s->lokaAar = aarIdx;
  s->lokaUgeNr = uge;
}

// Made for one recount: sizes from the tables as they were just allocated.
void BegyndSamler(Samler &s) {
  LaanLager(s);
  s.A = TalDim.A;
  s.M = TalDim.M;
  s.F = TalDim.F;
  s.W = TalDim.W;
  s.R = TalDim.R;
  s.D = TalDim.D;
  s.idag = TalDagsDato();
  if (AktiTalTab) s.aktiMnd.assign((static_cast<size_t>(s.M) + 1) * s.A, AktiTalCelle{});
  if (MedTalUgeTab) s.medUge.assign((static_cast<size_t>(s.W) + 1) * s.F, MedTalUgeCelle{});
  s.dagEleverKlar = false;
  if (tvakti.pbTab && tvakti.wRecCnt) {
    s.aktiSum.assign(tvakti.wRecCnt, Samler::AktiSum{});
    s.aflyst.resize(tvakti.wRecCnt);
    for (uint32_t a = 0; a < tvakti.wRecCnt; ++a) s.aflyst[a] = TabRec<AktiRec>(tvakti, a)->Aflyst;
  }
  // The employments' monthly figures are fresh and zero: the working-time
  // pass that follows adds to them here too.
  s.MedM = MedTalM;
  const uint32_t antalAnfo = tvanfo.wRecCnt;
  s.harMedTal.assign(antalAnfo, 0);
  s.meda.assign(antalAnfo, 0);
  bool nogen = false;
  for (uint32_t f = 1; f < antalAnfo; ++f) {
    if (MedTalFor(f)) s.harMedTal[f] = 1, nogen = true;
    s.meda[f] = TabRec<AnfoRec>(tvanfo, f)->meda_id;
  }
  if (nogen && s.F == antalAnfo) s.medTal.assign((static_cast<size_t>(s.MedM) + 1) * s.F * MEDTAL_SLOTS, 0.0f);
  if (LokaOptalt && LokaSumTab && s.R) {
    s.lokaUge.assign(static_cast<size_t>(s.R) * LOKA_SLOTS_PR_UGE, 0);
    s.lokaErRoert.assign(s.R, 0);
    s.lokaRoert.assign(static_cast<size_t>(s.R) + 1, 0);  // one past: written before it is counted
  }
  s.S = TalDim.S;
  if (tvskph.pbTab && tvskph.wRecCnt) s.skphSum.assign(tvskph.wRecCnt, 0);
  if (skphAkkTab && s.S) {
    s.skphUge.assign(static_cast<size_t>(s.S) * 7, 0);
    s.skphErRoert.assign(s.S, 0);
    s.skphRoert.assign(static_cast<size_t>(s.S) + 1, 0);
  }
  gSamler = &s;
}

// The gathered cells into the tables, which held zeros until now.
void AfslutSamler(Samler &s) {
  LaegLokaUgeUd();
  LaegSkphUgeUd();
  for (uint32_t p = 0; p < s.skphSum.size(); ++p)
    if (s.skphSum[p]) {
      SkphRec *sp = TabRec<SkphRec>(tvskph, p);
      LAEG_TIL(sp->AntalLektioner, 1, s.skphSum[p]);
    }
  if (!s.aktiMnd.empty() && AktiTalTab && s.A == TalDim.A && s.M == TalDim.M)
    for (uint32_t a = 0; a < s.A; ++a)
      for (uint32_t m = 0; m <= s.M; ++m)
        AktiTalTab[static_cast<size_t>(a) * (s.M + 1) + m] = s.aktiMnd[static_cast<size_t>(m) * s.A + a];
  if (!s.medUge.empty() && MedTalUgeTab && s.F == TalDim.F && s.W == TalDim.W)
    for (uint32_t f = 0; f < s.F; ++f)
      for (uint32_t w = 0; w <= s.W; ++w)
        MedTalUgeTab[static_cast<size_t>(f) * (s.W + 1) + w] = s.medUge[static_cast<size_t>(w) * s.F + f];
  for (uint32_t a = 0; a < s.aktiSum.size(); ++a) {
    const Samler::AktiSum &x = s.aktiSum[a];
    AktiRec *ar = TabRec<AktiRec>(tvakti, a);
    if (!ar || (x.lererTimer == 0 && x.elev == 0 && x.lerer == 0)) continue;
    LAEG_TIL(ar->AntalLererTimer, 1, x.lererTimer);
    LAEG_TIL(ar->AntalElevLektioner, 1, x.elev);
    LAEG_TIL(ar->AntalLererLektioner, 1, x.lerer);
  }
  if (!s.medTal.empty() && s.MedM == MedTalM)
    for (uint32_t f = 1; f < s.F && f < tvanfo.wRecCnt; ++f)
      if (MedTalMaaned *mt = s.harMedTal[f] ? MedTalFor(f) : nullptr)
        for (uint32_t m = 0; m <= s.MedM; ++m)
          memcpy(mt[m], &s.medTal[(static_cast<size_t>(m) * s.F + f) * MEDTAL_SLOTS], sizeof(MedTalMaaned));
  // Last: the months' plan questions may still be asked meanwhile.
  AfslutPlan(s);
  gSamler = nullptr;
}

}  // namespace optael
