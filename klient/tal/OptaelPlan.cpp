// The plan list: built from the plan lines, with the actual figures of
// events and postings beside them, and its sums per week and month.
#include <cstring>

#include "OptaelIntern.h"
#include "PLANIDX.h"

using namespace optael;

namespace {

// The activity's dates overlap the plan group's.
bool AktiInPlanGruppe(uint32_t akti, uint32_t ffpg) {
  const AktiRec *a = TabRec<AktiRec>(tvakti, akti);
  const FfpgRec *p = TabRec<FfpgRec>(tvffpg, ffpg);
  if (!a || !p || akti == 0 || ffpg == 0) return false;
  return a->Fradato <= p->Tildato && p->Fradato <= a->Tildato;
}

}  // namespace

void CountPlanTal() {
  TagTalMutex();
  // The lines' norms, week after week the same, are worked out once.
  HuskUnderOptaelling husk;
  BegyndPlanTab();
  struct UgeFakta {
    Uge uge = UINT32_MAX;
    UgeIndeks w = 0;
    Dato d = 0;
    MaanedIndeks m = 0;
  } ugeFakta[64];
  for (uint32_t r = 0; r < tvfftaltab.wRecCnt; ++r) {
    const FftaltabRec *t = TabRec<FftaltabRec>(tvfftaltab, r);
    const uint32_t gnr = t->ffgrund_id;
    if (gnr == 0 || gnr >= tvffgrund.wRecCnt || !PlanStatusTaeller(t->Status)) continue;
    const FfgrundRec *g = TabRec<FfgrundRec>(tvffgrund, gnr);
    if (!AktiInPlanGruppe(g->Aktivitet, g->ffpg_id)) continue;
    const uint32_t ot = g->ObjType;
    if (ot != 2 && ot != 14 && ot != 23 && ot != 35) continue;
    // A plan line's weeks come one after the other: each week's index,
    // Wednesday and month are worked out once.
    UgeFakta &uf = ugeFakta[t->Uge % 64];
    if (uf.uge != t->Uge) {
      uf.uge = t->Uge;
      uf.w = UgeTilIndeks(t->Uge);
      uf.d = UgeDagTilDato(t->Uge, 3);
      uf.m = MaanedTilIndeks(uf.d / 100);
    }
    const UgeIndeks w = uf.w;
    const Dato d = uf.d;
    const MaanedIndeks m = uf.m;
    const bool fag = ot == 2 || ot == 23;

    bool fundet = false;
    for (uint32_t i = PlanGrundFoerste(gnr, w); i && !fundet; i = PlanGrundNaeste(i)) {
      PlanTabPost &e = PlanTal.PlanTab[i];
      if (e.akti != g->Aktivitet) continue;
      float mn;
      if (fag) {
        if (e.skfa != g->Skolefag || (e.Art != 'U' && e.Art != 'R' && e.Art != 'E')) continue;
        if (e.anfo == g->Medarbejder1)
          mn = g->Minutnorm1;
        else if (e.anfo == g->Medarbejder2)
          mn = g->Minutnorm2;
        else
          continue;
      } else {
        if (e.anfo != g->Medarbejder1 || e.Art != 'A') continue;
        mn = g->Minutnorm1;
      }
      fundet = true;
      if (e.anfo == 0) break;
      if (e.Art == 'R') e.PlanRettearbejde = t->Rettearbejd;
      if (e.Art == 'E') e.PlanEksamen = t->Eksametid;
      if (e.Art == 'U') e.PlanLektioner = t->Lektioner;
      e.PlanTimer = t->Timer;
      e.PlanUndervisning =
          PlanTimer(g->Aktivitet, e.anfo, g->Skolefag, d, static_cast<int32_t>(t->Lektioner), mn);
    }
    if (fundet) continue;

    struct Anfo {
      uint32_t anfo;
      float mn;
    } anfos[2] = {{g->Medarbejder1, g->Minutnorm1}, {g->Medarbejder2, g->Minutnorm2}};
    const int nAnfo = g->Medarbejder2 ? 2 : 1;
    auto Ny = [&](const Anfo &a, uint8_t art) {
      PlanTabPost *e = NyPlanTabPost();
      e->ffgrund = gnr;
      e->akti = g->Aktivitet;
      e->skfa = g->Skolefag;
      e->anfo = a.anfo;
      e->UgeIdx = w;
      e->MndIdx = m;
      e->Ugedag = 3;
      e->Kilde = 0;
      e->Art = art;
      e->Minutnorm = a.mn;
      return e;
    };
    if (t->Lektioner != 0)
      for (int k = 0; k < nAnfo; ++k) {
        PlanTabPost *e = Ny(anfos[k], 'U');
        e->PlanLektioner = t->Lektioner;
        e->PlanUndervisning = PlanTimer(g->Aktivitet, anfos[k].anfo, g->Skolefag, d,
                                              static_cast<int32_t>(t->Lektioner), anfos[k].mn);
      }
    if (t->Timer > 0)
      for (int k = 0; k < nAnfo; ++k) Ny(anfos[k], 'A')->PlanTimer = t->Timer;
    if (t->Rettearbejd > 0)
      for (int k = 0; k < nAnfo; ++k) Ny(anfos[k], 'R')->PlanRettearbejde = t->Rettearbejd;
    if (t->Eksametid > 0)
      for (int k = 0; k < nAnfo; ++k) Ny(anfos[k], 'E')->PlanEksamen = t->Eksametid;
  }
  // The counters that add actual figures next ask by week: the new list's
  // entries are sorted into the weeks' tables here, all at once. Until a
  // window asks for the actuals nobody asks by week.
  PlanIndeksIndhent(PlanAktuelTaelles());
  SlipTalMutex();
}

namespace optael {

// The entry an event's actual figures make when none has their key; its
// number with PLAN_NY.
uint32_t NySkemaPost(uint32_t akti, uint32_t anfo, uint32_t skfa, MaanedIndeks m, UgeIndeks w, uint8_t ugedag,
                     float minutnorm, float vaerdi, uint32_t lektioner) {
  PlanTabPost *e = NyPlanPost();
  e->akti = akti;
  e->anfo = anfo;
  e->skfa = skfa;
  e->UgeIdx = w;
  e->MndIdx = m;
  e->SkemaLektioner = lektioner;
  e->Aktuel = vaerdi;
  e->Minutnorm = minutnorm;
  e->Art = 'U';
  e->Ugedag = ugedag;
  e->Kilde = 1;
  return PLAN_NY | PlanTal.Antal;
}

// The same for a posting's.
uint32_t NyTimoakPost(uint32_t akti, uint32_t anfo, MaanedIndeks m, UgeIndeks w, uint8_t ugedag, uint8_t art,
                      float timer) {
  PlanTabPost *e = NyPlanPost();
  e->akti = akti;
  e->anfo = anfo;
  e->MndIdx = m;
  e->UgeIdx = w;
  e->Aktuel = timer;
  e->Minutnorm = -1.0f;
  e->Art = art;
  e->Ugedag = ugedag;
  e->Kilde = 2;
  return PLAN_NY | PlanTal.Antal;
}

namespace {

// The entry found for the figures, or the one made for them (PLAN_NY), by
// a caller that holds TalMutex.
uint32_t PlanTabSkema(uint32_t akti, uint32_t anfo, uint32_t skfa, MaanedIndeks m, UgeIndeks w, uint8_t ugedag,
                      float minutnorm, float vaerdi, uint32_t lektioner) {
  const uint32_t svar = PlanFindSkema(akti, anfo, skfa, w);
  if (!svar) return NySkemaPost(akti, anfo, skfa, m, w, ugedag, minutnorm, vaerdi, lektioner);
  LaegTilPlanPost(svar, vaerdi, lektioner);
  return svar;
}

uint32_t PlanTabTimoak(uint32_t akti, uint32_t anfo, MaanedIndeks m, UgeIndeks w, uint8_t ugedag, uint8_t art,
                       float timer) {
  const uint32_t svar = PlanFindTimoak(akti, anfo, w, art);
  if (!svar) return NyTimoakPost(akti, anfo, m, w, ugedag, art, timer);
  LaegTilPlanPost(svar, timer, 0);
  return svar;
}

}  // namespace

// The same outside a recount. The planning worker rebuilds the list under
// TalMutex while the main thread's counters add to it: the adder holds the
// mutex too (it is recursive, so the worker's own calls under its lock go
// straight on).
uint32_t PlanTabSkemaNu(uint32_t akti, uint32_t anfo, uint32_t skfa, MaanedIndeks m, UgeIndeks w, uint8_t ugedag,
                        float minutnorm, float vaerdi, uint32_t lektioner) {
  TagTalMutex();
  const uint32_t svar = PlanTabSkema(akti, anfo, skfa, m, w, ugedag, minutnorm, vaerdi, lektioner);
  SlipTalMutex();
  return svar;
}

uint32_t PlanTabTimoakNu(uint32_t akti, uint32_t anfo, MaanedIndeks m, UgeIndeks w, uint8_t ugedag, uint8_t art,
                         float timer) {
  TagTalMutex();
  const uint32_t svar = PlanTabTimoak(akti, anfo, m, w, ugedag, art, timer);
  SlipTalMutex();
  return svar;
}

// A recount's question. The recount holds TalMutex from start to end, also
// while its months' questions are asked on a thread of their own, which
// could not take it.
uint32_t UdfoerEt(const Samler::PlanKald &c) {
  if (c.art) return PlanTabTimoak(c.akti, c.anfo, c.m, c.w, c.ugedag, c.art, c.vaerdi);
  return PlanTabSkema(c.akti, c.anfo, c.skfa, c.m, c.w, c.ugedag, c.minutnorm, c.vaerdi, c.lektioner);
}

}  // namespace optael

void CountSkemaTal() {
  // Nothing changes the records while the pass runs: what it asks about
  // roles, activities and employees is asked once.
  HuskUnderOptaelling husk;
  AnfoAktiGrundRec g{};
  const uint32_t W = SkemaPeriode.AntalUger;
  for (UgeIndeks w = 1; w <= W; ++w) {
    const Uge U = IndeksTilUge(w);
    const uint8_t aarIdx = static_cast<uint8_t>(U / 100 - SkemaPeriode.BaseAar);
    const uint8_t uge = static_cast<uint8_t>(U % 100);
    const TabVar *b = UgeBucket(aarIdx, uge);
    for (uint32_t r = 1; b && r < b->wRecCnt; ++r) {
      const SkeRec *s = Raekke(b, r);
      if (!Levende(s->Status) || s->Forste != r) continue;
      if (!SaetAnfoAktiGrundHoved(aarIdx, uge, r, &g) || g.AntalAkti == 0 || g.AntalAnfo == 0) continue;
      AllokerAnfoAktiGrund(&g);
      FyldAnfoAktiGrund(aarIdx, uge, r, &g);
      BeregnAnfoTimer(&g);
      const MaanedIndeks m = MaanedTilIndeks(g.Dato_ / 100);
      const uint32_t L = static_cast<uint32_t>(TusindedeleAf(Lektionsvaerdi(s->Antal_std_lektioner, g.Minutter)));
      for (uint32_t i = 0; i < g.AntalAnfo; ++i)
        for (uint32_t k = 0; k < g.AntalAkti; ++k) {
          const AktiGrundPost &a = g.AktiGrundTab[k];
          if (a.Timer == 0.0f && L == 0) continue;
          AddPlanTabSkema(a.akti, g.AnfoGrundTab[i].anfo, s->skfa_id, m, w, s->Dag, g.AnfoGrundTab[i].Minutnorm,
                          a.Timer, L);
        }
    }
  }
  FreeAnfoAktiGrund(&g);
}

void CountTimoakTal() {
  for (MaanedIndeks m = 1; m <= SkemaPeriode.AntalMaaneder; ++m) {
    const TabVar *b = TimoakBucketLaes(IndeksTilMaaned(m));
    for (uint32_t r = 1; b && r < b->wRecCnt; ++r) {
      const TimoakRaekke *t = Post<TimoakRaekke>(b, r);
      if (!Levende(t->Status)) continue;
      Uge uge = 0;
      uint8_t dag = 0;
      DatoTilUge(t->Dato, &uge, &dag);
      AddPlanTabTimoak(t->akti_id, t->anfo_id, m, UgeTilIndeks(uge), dag, static_cast<uint8_t>(t->Type),
                       static_cast<float>(t->Timer) / 100.0f);
    }
  }
}

void ByggPlanAktuel() {
  TagTalMutex();
  CountPlanTal();
  CountSkemaTal();
  CountTimoakTal();
  SaetPlanAktuelMed(true);
  SlipTalMutex();
}

void SikrPlanAktuel() {
  TagTalMutex();
  // Where the recount would not count them, nothing would keep them up.
  if (HarEgenPlan && !Ind().supertavo && !PlanAktuelMed()) ByggPlanAktuel();
  SlipTalMutex();
}

void SumPlanTalUge(uint32_t akti, uint32_t skfa) {
  if (!PlanTal.PlanTab) return;
  TagTalMutex();
  if (PlanTalUgeTab && PlanTal.PlanTab) {
    memset(PlanTalUgeTab, 0, (static_cast<size_t>(PlanTalUgeW) + 1) * sizeof(PlanTalUgeCelle));
    for (uint32_t i = PlanAktiFagFoerste(akti, skfa); i; i = PlanAktiFagNaeste(i)) {
      const PlanTabPost &e = PlanTal.PlanTab[i];
      if (e.UgeIdx <= PlanTalUgeW) PlanTalUgeTab[e.UgeIdx].Lektioner += e.PlanLektioner;
    }
  }
  SlipTalMutex();
}

void FillPlanTalMnd(uint32_t anfo) {
  if (!PlanTal.PlanTab) return;
  TagTalMutex();
  if (PlanTalMndTab && PlanTal.PlanTab && anfo < PlanTalMndF) {
    const size_t raekke = static_cast<size_t>(PlanTalMndM) + 1;
    if (anfo == 0)
      memset(PlanTalMndTab, 0, raekke * PlanTalMndF * sizeof(PlanTalMndCelle));
    else
      memset(PlanTalMndTab + anfo * raekke, 0, raekke * sizeof(PlanTalMndCelle));
    for (uint32_t i = PlanAnfoFoerste(anfo); i; i = PlanAnfoNaeste(i)) {
      const PlanTabPost &e = PlanTal.PlanTab[i];
      if (e.MndIdx > PlanTalMndM) continue;
      PlanTalMndCelle &c = PlanTalMndTab[anfo * raekke + e.MndIdx];
      c.Undervisning += e.PlanUndervisning;
      c.Timer += e.PlanTimer;
      c.Rettearbejde += e.PlanRettearbejde;
      c.Eksamen += e.PlanEksamen;
    }
  }
  SlipTalMutex();
}

void CountPlanTalMnd() {
  TagTalMutex();
  AllokerPlanTalMndTab();
  // What FillPlanTalMnd of every employment gives, in one walk of the list:
  // each cell receives its entries in list order, from zero, as there.
  if (PlanTal.PlanTab && PlanTalMndTab) {
    const size_t raekke = static_cast<size_t>(PlanTalMndM) + 1;
    for (uint32_t i = 1; i <= PlanTal.Antal; ++i) {
      const PlanTabPost &e = PlanTal.PlanTab[i];
      if (e.anfo >= PlanTalMndF || e.MndIdx > PlanTalMndM) continue;
      PlanTalMndCelle &c = PlanTalMndTab[e.anfo * raekke + e.MndIdx];
      c.Undervisning += e.PlanUndervisning;
      c.Timer += e.PlanTimer;
      c.Rettearbejde += e.PlanRettearbejde;
      c.Eksamen += e.PlanEksamen;
    }
  }
  SlipTalMutex();
}
