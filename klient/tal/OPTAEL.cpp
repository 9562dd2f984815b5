// The recount: the count tables filled from the events and postings of the
// period, and the single postings counted in or out. The counter's other
// parts lie beside it (OptaelIntern.h names them).
#include <cstring>

#include "OptaelIntern.h"

using namespace optael;

uint32_t HarEgenPlan;

bool PlanAktuelTaelles() { return HarEgenPlan && !Ind().supertavo && PlanAktuelMed(); }
Dato (*TalDagsDato)() = DagsDato;

void AllokerMedTalArbejdstid() {
  AllokerMedTalArbejdstidTab();
  const bool norm = Ind().normsystem != 0;
  for (uint32_t r = 1; r < tvarbejdstid.wRecCnt; ++r) {
    const ArbejdstidRec *a = TabRec<ArbejdstidRec>(tvarbejdstid, r);
    if (a->Status < 10 || a->Status > 29 || a->meda_id >= TalDim.E) continue;
    const MaanedIndeks m = MaanedTilIndeks(a->Dato / 100);
    if (norm) {
      for (uint32_t f = 1; f < tvanfo.wRecCnt; ++f) {
        if (TabRec<AnfoRec>(tvanfo, f)->meda_id != a->meda_id) continue;
        if (float *slot = MedTalSlots(f, m)) slot[0] += static_cast<float>(a->Undervisning * 1000 / 60);
      }
    }
    if (MedTalArbejdstidCelle *c = ArbCelle(a->meda_id, m)) {
      c->Minutter += a->Minutter * 1000;
      c->Bidrag += static_cast<float>(a->Bidrag) * 1000.0f;
      c->Indbetalt += static_cast<float>(a->Indbetalt) * 1000.0f;
      c->Undervisning += static_cast<float>(a->Undervisning) * 1000.0f;
    }
  }
}

void AllokerTalTab() {
  AllokerTalTabeller();
  GenoptaelTalTab();
}

namespace {
void OptaelTimoakIOptaelling(const Genveje &gv, Samler &s, const TimoakRaekke *row);
}  // namespace

void GenoptaelTalTab() {
  // The event and posting actuals go into the plan list, which the planning
  // worker rebuilds under TalMutex: the recount holds it from start to end,
  // so the worker finds the list either before the recount or after it, and
  // the counters' own takes on the way cost a count each.
  TagTalMutex();
  // The actuals are added to the entries the plan lines make: a list that
  // holds the last recount's actuals would count every event and posting
  // twice, so it is made anew from the plan lines first.
  if (PlanAktuelTaelles()) CountPlanTal();
  HuskUnderOptaelling husk;
  Samler samler;
  BegyndSamler(samler);
  BegyndPlanSvar(samler);
  AllokerMedTalArbejdstid();
  FreeAnfoAktiGrund(&AnfoAktiGrund);
  const Genveje gv(samler, husk.h);
  for (UgeIndeks w = 1; w <= SkemaPeriode.AntalUger; ++w) {
    const Uge U = IndeksTilUge(w);
    const uint8_t aarIdx = static_cast<uint8_t>(U / 100 - SkemaPeriode.BaseAar);
    const uint8_t uge = static_cast<uint8_t>(U % 100);
    const TabVar *b = UgeBucket(aarIdx, uge);
    BegyndUge(aarIdx, uge);
    PlanSvarSpand(samler, true, w);
    const UgeRaekker rk(b);
    const UgeFakta uf(samler, gv, aarIdx, uge);
    // Each event is counted once the next one's cells are on their way.
    uint32_t venter = 0;
    Forud forud[2];
    uint32_t ny = 0;
    for (uint32_t r = 1; r < rk.n; ++r) {
      const SkeRec *s = rk.base + r;
      if (!Levende(s->Status) || s->Forste != r) continue;
      ForhaandHent(gv, samler, husk.h, rk, r, &forud[ny]);
      if (venter) OptaelIOptaelling(samler, husk.h, gv, uf, rk, venter, forud[ny ^ 1]);
      venter = r;
      ny ^= 1;
    }
    if (venter) OptaelIOptaelling(samler, husk.h, gv, uf, rk, venter, forud[ny ^ 1]);
  }
  UdfoerPlanKald();
  BegyndPlanUd(samler);
  BegyndPlanMaaneder(samler);
  for (MaanedIndeks m = 1; m <= SkemaPeriode.AntalMaaneder; ++m) {
    const Maaned mnd = IndeksTilMaaned(m);
    const TabVar *t = TimoakBucketLaes(mnd);
    constexpr uint32_t POST_FORUD = 8;
    for (uint32_t r = 1; t && r < t->wRecCnt; ++r) {
      if (r + POST_FORUD < t->wRecCnt) ForhaandHentPost(Post<TimoakRaekke>(t, r + POST_FORUD), m);
      OptaelTimoakIOptaelling(gv, samler, Post<TimoakRaekke>(t, r));
    }
    const TabVar *u = UdplatimBucketLaes(mnd);
    for (uint32_t r = 1; u && r < u->wRecCnt; ++r) OptaelUdplatim(Post<UdplatimRaekke>(u, r), m);
    const TabVar *h = HontimBucketLaes(mnd);
    for (uint32_t r = 1; h && r < h->wRecCnt; ++r) OptaelHontim(Post<HontimRaekke>(h, r), m);
  }
  AfslutSamler(samler);
  FreeAnfoAktiGrund(&AnfoAktiGrund);
  SlipTalMutex();
}

namespace {

// The small posting types that count their hours as they stand: a b e f h
// k p r u.
bool ErTimerType(char type) {
  switch (type) {
    case 'a': case 'b': case 'e': case 'f': case 'h': case 'k': case 'p': case 'r': case 'u': return true;
    default: return false;
  }
}

}  // namespace

namespace {

// What one posting gives its employment's month slots and holiday days;
// the single count and the recount find the slots their own ways.
[[gnu::always_inline]] inline void TaelPostSlots(float *slot, const AktiSvar &as, uint8_t plus, char type, float st,
                                                 float norm, int sign, const TimoakRaekke *row, Dato idag) {
  if (!slot) return;
  if (plus) {
    slot[7] += st;
    return;
  }
  if (as.kode[0]) {
    if (as.kodeAfsp) slot[15] += st * norm * 10.0f / 60.0f;
    if (as.kodeOmsorg) slot[17] += st * norm * 10.0f / 60.0f;
    if (as.kodeFerie) {
      const uint32_t anfo = row->anfo_id;
      const Dato dato = row->Dato;
      const int64_t dage = static_cast<int64_t>(row->Timer) * 10 > GetDagsNorm(anfo, dato) / 2 ? 1000 : 500;
      if (MedTalFerieCelle *c = FerieCelle(MedaAf(anfo), SkoleAar(dato))) {
        if (dato <= idag)
          LAEG_TIL(c->Afholdt, sign, dage);
        else
          LAEG_TIL(c->PlanlagtFremad, sign, dage);
      }
    }
  }
  switch (type) {
    case 'A': slot[4] += st * norm / 60.0f; break;
    case 'F': case 'H': slot[3] += st * norm / 60.0f; break;
    case 'P': slot[5] += st * norm / 60.0f; break;
    case 'a': case 'b': slot[4] += st; break;
    case 'e': slot[2] += st; break;
    case 'f': case 'h': slot[3] += st; break;
    case 'k': case 'u': slot[0] += st; break;
    case 'p': slot[5] += st; break;
    case 'r': slot[1] += st; break;
    default: break;
  }
}

// What one posting gives its activity's teacher hours: to the running sums
// while a count keeps them, else to the record, and to its month cell.
[[gnu::always_inline]] inline void TaelPostAkti(AktiTalCelle *c, Samler::AktiSum *sum, uint32_t akti, bool stor,
                                                char type, const TimoakRaekke *row, float st, float norm, int sign) {
  if (stor) {
    const int32_t v = static_cast<int32_t>(static_cast<double>(row->Timer) * norm * 10 * sign / 60);
    if (sum)
      sum->lererTimer += v;
    else
      LAEG_TIL(TabRec<AktiRec>(tvakti, akti)->AntalLererTimer, 1, v);
    if (c) c->TimoakTimer += st * norm / 60.0f;
  } else if (ErTimerType(type)) {
    if (sum)
      sum->lererTimer += sign * (static_cast<int64_t>(row->Timer) * 10);
    else
      LAEG_TIL(TabRec<AktiRec>(tvakti, akti)->AntalLererTimer, sign, static_cast<int64_t>(row->Timer) * 10);
    if (c) c->TimoakTimer += st;
  }
}

}  // namespace

void OptaelTimoak(const TimoakRaekke *row, int sign) {
  if (!PostTaelles(row)) return;
  const float timer = static_cast<float>(row->Timer) / 100.0f;
  const float st = static_cast<float>(sign) * timer;
  const MaanedIndeks m = MaanedIndeksAf(row->Dato / 100);
  const Dato idag = Idag();
  const char type = row->Type;
  const bool stor = type == 'F' || type == 'H' || type == 'P' || type == 'A';
  float norm = 60.0f;
  uint8_t plus = 0;
  if (stor) {
    float n = 0;
    if (AktiNormFor(row->Dato, row->akti_id, &n, &plus))
      norm = n;
    else
      norm = 60.0f;
  }
  const AktiSvar &as = Akti(row->akti_id);
  if (!stor) plus = as.plus ? 1 : 0;

  TaelPostSlots(MedTalSlots(row->anfo_id, m), as, plus, type, st, norm, sign, row, idag);
  TaelPostAkti(AktiCelle(row->akti_id, m), AktiSumFor(row->akti_id), row->akti_id, stor, type, row, st, norm, sign);

  if (row->Timer != 0 && PlanAktuelTaelles()) {
    uint8_t dag = 0;
    const UgeIndeks w = UgeOgDag(row->Dato, &dag);
    AddPlanTabTimoak(row->akti_id, row->anfo_id, m, w, dag, static_cast<uint8_t>(type), st);
  }
}

namespace {

// The recount's own count of one posting: what OptaelTimoak gives with sign
// +1 while a recount runs, reading the working copies and kept answers in
// place. Each cell receives the same additions in the same order.
void OptaelTimoakIOptaelling(const Genveje &gv, Samler &s, const TimoakRaekke *row) {
  constexpr int sign = 1;
  if (!PostTaelles(row)) return;
  const uint32_t anfo = row->anfo_id, akti = row->akti_id;
  const Dato dato = row->Dato;
  const float timer = static_cast<float>(row->Timer) / 100.0f;
  const float st = static_cast<float>(sign) * timer;
  const MaanedIndeks m = MaanedIndeksAf(dato / 100);
  const char type = row->Type;
  const bool stor = type == 'F' || type == 'H' || type == 'P' || type == 'A';
  float norm = 60.0f;
  uint8_t plus = 0;
  if (stor) {
    float n = 0;
    if (akti < gv.nAktiNorm && gv.aktiNorm[akti].klar && gv.aktiNorm[akti].span.Holder(dato)) {
      const Huske::AktiNorm &k = gv.aktiNorm[akti];
      if (k.fundet) n = k.norm;
      plus = k.plus;
      norm = k.fundet ? n : 60.0f;
    } else if (AktiNormFor(dato, akti, &n, &plus)) {
      norm = n;
    } else {
      norm = 60.0f;
    }
  }
  const AktiSvar &as = gv.Akti_(akti);
  if (!stor) plus = as.plus ? 1 : 0;

  float *slot;
  if (gv.medTal)
    slot = anfo < gv.nHarMedTal && gv.harMedTal[anfo] && m <= s.MedM
               ? &gv.medTal[(static_cast<size_t>(m) * s.F + anfo) * MEDTAL_SLOTS]
               : nullptr;
  else
    slot = MedTalSlots(anfo, m);
  TaelPostSlots(slot, as, plus, type, st, norm, sign, row, s.idag);

  AktiTalCelle *c = AktiTalTab && m <= TalDim.M && gv.aktiMnd
                        ? (akti < TalDim.A ? &gv.aktiMnd[static_cast<size_t>(m) * s.A + akti] : nullptr)
                        : AktiCelle(akti, m);
  TaelPostAkti(c, akti < gv.nAktiSum ? &gv.aktiSum[akti] : nullptr, akti, stor, type, row, st, norm, sign);
  // Its plan question is asked apart (PlanMaanederUd).
}

}  // namespace

void OptaelUdplatim(const UdplatimRaekke *row, MaanedIndeks m) {
  if (!row || !Levende(row->Status) || row->anfo_id >= tvanfo.wRecCnt) return;
  float *slot = MedTalSlots(row->anfo_id, m);
  if (!slot) return;
  const float v = static_cast<float>(row->Timer) * 10.0f;
  switch (row->Type) {
    case 'a': slot[12] += v; break;
    case 'e': slot[10] += v; break;
    case 'f': case 'h': slot[11] += v; break;
    case 'k': case 'u': slot[8] += v; break;
    case 'p': slot[13] += v; break;
    case 'r': slot[9] += v; break;
    default: break;
  }
}

void OptaelHontim(const HontimRaekke *row, MaanedIndeks m) {
  if (!row || !Levende(row->Status) || !row->anfo_id || row->anfo_id >= tvanfo.wRecCnt) return;
  float *slot = MedTalSlots(row->anfo_id, m);
  const HontityRec *t = TabRec<HontityRec>(tvhontity, row->hontity_id);
  if (!slot || !t || row->hontity_id == 0) return;
  const char *tt = t->timetype;
  const float v = static_cast<float>(row->Enheder) * 10.0f;
  auto Er = [&](const char *s) { return FeltErTekst(tt, sizeof t->timetype, s); };
  if (Er("31") || Er("3B") || Er("F") || Er("G"))
    slot[6] += v;
  else if (Er("AA"))
    slot[16] += v;
  else if (Er("AF"))
    slot[15] += v;
  else if (Er("A9"))
    slot[15] += static_cast<float>(static_cast<int64_t>(static_cast<double>(row->Enheder) * 10 * 1.5));
  else if (Er("O"))
    slot[row->Enheder < 0 ? 17 : 18] += row->Enheder < 0 ? -v : v;
}