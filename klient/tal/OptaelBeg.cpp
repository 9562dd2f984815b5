// The figures of one event: its employments, activities and rooms
// gathered, their hours worked out by the minute-norm rules, and added to
// or taken from the count tables; the recount's own count of an event
// beside the single one.
#include <algorithm>
#include <cstring>
#include <vector>

#include "OptaelIntern.h"

using namespace optael;

AnfoAktiGrundRec AnfoAktiGrund;

void AllokerAnfoAktiGrund(AnfoAktiGrundRec *g) {
  SikrPlads(g->AnfoGrundTab, g->AllokAnfo, g->AntalAnfo, "AnfoAktiGrund->AnfoGrundTab != NULL");
  SikrPlads(g->AktiGrundTab, g->AllokAkti, g->AntalAkti, "AnfoAktiGrund->AktiGrundTab != NULL");
  SikrPlads(g->LokaGrundTab, g->AllokLoka, g->AntalLoka, "AnfoAktiGrund->LokaGrundTab != NULL");
  // The recount reads no entry past the counts, and every entry it counts is
  // written whole: clearing the tables for each of its events is left out.
  if (gSamler) return;
  memset(g->AnfoGrundTab, 0, g->AllokAnfo * sizeof(AnfoGrundPost));
  memset(g->AktiGrundTab, 0, g->AllokAkti * sizeof(AktiGrundPost));
  memset(g->LokaGrundTab, 0, g->AllokLoka * sizeof(LokaGrundPost));
}

void FreeAnfoAktiGrund(AnfoAktiGrundRec *g) {
  free(g->AnfoGrundTab);
  free(g->AktiGrundTab);
  free(g->LokaGrundTab);
  memset(g, 0, sizeof *g);
}

// Unmarked, for the recount's hot loops: the one write they make (the norm
// back into a row, SkrivNormTilbage) marks its week itself when it changed
// a row.
TabVar *UgeBucket(uint8_t aarIdx, uint8_t uge) {
  if (uge == 0 || uge >= UGE_SLOTS) return nullptr;
  return const_cast<TabVar *>(&SkemabegUgeTab[static_cast<size_t>(aarIdx) * UGE_SLOTS + uge]);
}

bool SaetAnfoAktiGrundHoved(uint8_t aarIdx, uint8_t uge, uint32_t forste, AnfoAktiGrundRec *g) {
  g->AntalAkti = g->AntalAnfo = g->AntalLoka = 0;
  g->AntalLaerere = g->AntalSyge = 0;
  const TabVar *b = UgeBucket(aarIdx, uge);
  const SkeRec *f = Raekke(b, forste);
  if (!f || f->Forste != forste) return false;
  // A weekday or lesson the tables have no cell for: the event is left out.
  if (f->Dag < 1 || f->Dag > 7 || f->Lektion > MAX_LEKTION) return false;
  const Samler::Dag *ud = UgeDag(aarIdx, uge, f->Dag);
  g->Dato_ = ud ? ud->dato : UgeDagTilDato(UgeAf(aarIdx, uge), f->Dag);
  const UgeRaekker rk(b);
  for (uint32_t r = forste; const SkeRec *s = rk(r); ++r) {
    if (s->Forste != forste) break;
    if (s->akti_id) ++g->AntalAkti;
    if (s->anfo_id) ++g->AntalAnfo;
    if (s->loka_id) ++g->AntalLoka;
  }
  g->skfa = f->skfa_id;
  g->Lektionsvaerdi = f->Antal_std_lektioner;
  g->Minutter = static_cast<float>(MinutterMellem(f->Starttid, f->Sluttid));
  return true;
}

namespace {

// The factor of an employment: the event's lesson value, or, for an event
// without its own, the employment's standard lesson length when it has one.
float AnfoFaktor(uint32_t anfo, Dato dato, float antalStd, float lv, float minutter) {
  if (antalStd != 0) return lv;
  const uint32_t aftalop = MedPerAftalop(anfo, dato);
  const AftalopRec *a = TabRec<AftalopRec>(tvaftalop, aftalop);
  if (a && aftalop != 0 && a->Standardlektionslaengde != 0) {
    const float l = static_cast<float>(a->Standardlektionslaengde);
    return minutter == l ? 1.0f : minutter / l;
  }
  return lv;
}

void NyAnfoPost(AnfoAktiGrundRec *g, uint32_t anfo, uint32_t rol, float minutnorm, float antalStd, float lv) {
  if (g->AntalAnfo >= g->AllokAnfo) return;
  AnfoGrundPost &e = g->AnfoGrundTab[g->AntalAnfo++];
  memset(&e, 0, sizeof e);
  e.anfo = anfo;
  e.skemarol = rol;
  e.Minutnorm = minutnorm;
  if (!StjerneMeda(anfo) || Ind().taelstjerneakti) ++g->AntalLaerere;
  const RolSvar r = Rol(rol);
  memcpy(e.Aktivitetstype, r.kode, sizeof e.Aktivitetstype);
  if (r.kodeSyg) ++g->AntalSyge;
  e.Faktor = AnfoFaktor(anfo, g->Dato_, antalStd, lv, g->Minutter);
}

void NyAktiPost(AnfoAktiGrundRec *g, uint32_t akti, float andel, float lv) {
  if (g->AntalAkti >= g->AllokAkti) return;
  // The minute-norm rules read the activity's record next; it is fetched
  // while the rest of the event is gathered. A recount answers them from
  // its kept answers, which rarely read the record: there the fetch would
  // only take a place among the misses it waits for.
  if (!gHuske) tavo::Prefetch(TabRec<AktiRec>(tvakti, akti));
  AktiGrundPost &a = g->AktiGrundTab[g->AntalAkti++];
  memset(&a, 0, sizeof a);
  a.akti = akti;
  const AktiSvar &s = Akti(akti);
  memcpy(a.Type, s.type, sizeof a.Type);
  memcpy(a.Aktivitetstype, s.kode, sizeof a.Aktivitetstype);
  a.Andel = andel;
  a.Lektionsvaerdi = lv;
}

// The persons on each activity that day, their sum over the activities that
// are not plus activities, the activity with the most, and the share left
// over for it when the shares do not make up the whole. Each activity's
// persons are read once and kept beside it.
constexpr uint32_t FORDEL_MAX = 64;

struct Fordeling {
  double personer = 0;
  uint32_t flest = 0;  // index among the activities
  double rest = 0;
  uint32_t elever[FORDEL_MAX];
};

void Fordel(const uint32_t *akti, uint32_t n, int32_t dagOff, bool restTilHundrededele, Fordeling *pF) {
  Fordeling &f = *pF;
  f.personer = 0;
  f.flest = 0;
  f.rest = 0;
  if (n > FORDEL_MAX) n = FORDEL_MAX;
  uint32_t maks = 0;
  bool plus[FORDEL_MAX];
  for (uint32_t i = 0; i < n; ++i) {
    f.elever[i] = DagElever(akti[i], dagOff);
    plus[i] = Akti(akti[i]).plus;
    if (plus[i]) continue;
    const uint32_t p = f.elever[i];
    f.personer += p;
    if (p > maks) maks = p, f.flest = i;
  }
  if (f.personer > 0) {
    double sum = 0;
    for (uint32_t i = 0; i < n; ++i)
      if (!plus[i]) sum += f.elever[i] / f.personer;
    f.rest = 1.0 - sum;
    if (restTilHundrededele) f.rest = RoundDecimals(2, f.rest);
  }
}

float Andel(const Fordeling &f, uint32_t akti, uint32_t i, uint32_t aktiRaekker, int32_t dagOff) {
  if (f.personer <= 0) return 1.0f / static_cast<float>(aktiRaekker ? aktiRaekker : 1);
  double a = (i < FORDEL_MAX ? f.elever[i] : DagElever(akti, dagOff)) / f.personer;
  if (i == f.flest) a += f.rest;
  return static_cast<float>(a);
}

}  // namespace

void FyldAnfoAktiGrund(uint8_t aarIdx, uint8_t uge, uint32_t forste, AnfoAktiGrundRec *g) {
  TabVar *b = UgeBucket(aarIdx, uge);
  const SkeRec *f = Raekke(b, forste);
  g->AntalAkti = g->AntalAnfo = g->AntalLoka = 0;
  g->AntalLaerere = g->AntalSyge = 0;
  if (!f) return;
  const Samler::Dag *ud = UgeDag(aarIdx, uge, f->Dag);
  const int32_t dagOff = ud && ud->dato == g->Dato_ ? ud->dagOff : DagOffset(g->Dato_);
  const float lv = Lektionsvaerdi(f->Antal_std_lektioner, g->Minutter);

  // The event's activities, in row order, as the shares are counted over them.
  uint32_t aktiListe[64];
  uint32_t nAkti = 0, aktiRaekker = 0;
  const UgeRaekker rk(b);
  for (uint32_t r = forste; const SkeRec *s = rk(r); ++r) {
    if (s->Forste != forste) break;
    if (s->akti_id && s->akti_id < tvakti.wRecCnt) {
      ++aktiRaekker;
      if (nAkti < 64) aktiListe[nAkti++] = s->akti_id;
    }
  }
  // One activity takes the whole event, whoever is enrolled on it.
  Fordeling ford;
  if (nAkti > 1) Fordel(aktiListe, nAkti, dagOff, false, &ford);

  uint32_t aktiNr = 0;
  for (uint32_t r = forste; SkeRec *s = rk(r); ++r) {
    if (s->Forste != forste) break;
    // A role past the table is mended to none; the data store has no
    // window layer to beep through.
    if (tvskemarol.wRecCnt && s->skemarol_id >= tvskemarol.wRecCnt) s->skemarol_id = 0;
    if (tvskemarol.wRecCnt && !(s->skemarol_id < tvskemarol.wRecCnt))
      tavo::AssertFailed("SkeRec->skemarol_id < tvskemarol.wRecCnt", "TavoTal", __LINE__);
    if (s->akti_id && s->akti_id < tvakti.wRecCnt) {
      NyAktiPost(g, s->akti_id, nAkti > 1 ? Andel(ford, s->akti_id, aktiNr, aktiRaekker, dagOff) : 1.0f, lv);
      ++aktiNr;
    }
    if (s->anfo_id && s->anfo_id < tvanfo.wRecCnt)
      NyAnfoPost(g, s->anfo_id, s->skemarol_id, s->Minutnorm, f->Antal_std_lektioner, lv);
    if (s->loka_id && s->loka_id < tvloka.wRecCnt && g->AntalLoka < g->AllokLoka)
      g->LokaGrundTab[g->AntalLoka++] = LokaGrundPost{s->loka_id, s->lokrolle_id, lv};
  }
}

namespace {

// The rows of an event's valid employments that a recount's walk keeps for
// writing the computed norms back.
constexpr uint32_t ANFO_RAEKKER = 16;
struct AnfoRaekker {
  SkeRec *rk[ANFO_RAEKKER];
  uint32_t n = 0;
};

// The recount's gathering of one event: what SaetAnfoAktiGrundHoved,
// AllokerAnfoAktiGrund and FyldAnfoAktiGrund give one after the other, in
// one walk over the rows. The lists grow as the walk meets their entries;
// the activities' shares, which need every activity of the event, are put
// in when the walk ends. False as SaetAnfoAktiGrundHoved.
bool SamletAnfoAktiGrund(uint8_t aarIdx, uint8_t uge, uint32_t forste, AnfoAktiGrundRec *g, AnfoRaekker *pRk) {
  g->AntalAkti = g->AntalAnfo = g->AntalLoka = 0;
  g->AntalLaerere = g->AntalSyge = 0;
  pRk->n = 0;
  TabVar *b = UgeBucket(aarIdx, uge);
  const SkeRec *f = Raekke(b, forste);
  if (!f || f->Forste != forste) return false;
  if (f->Dag < 1 || f->Dag > 7 || f->Lektion > MAX_LEKTION) return false;
  const Samler::Dag *ud = UgeDag(aarIdx, uge, f->Dag);
  g->Dato_ = ud ? ud->dato : UgeDagTilDato(UgeAf(aarIdx, uge), f->Dag);
  g->skfa = f->skfa_id;
  g->Lektionsvaerdi = f->Antal_std_lektioner;
  g->Minutter = static_cast<float>(MinutterMellem(f->Starttid, f->Sluttid));
  SikrPlads(g->AnfoGrundTab, g->AllokAnfo, 0, "AnfoAktiGrund->AnfoGrundTab != NULL");
  SikrPlads(g->AktiGrundTab, g->AllokAkti, 0, "AnfoAktiGrund->AktiGrundTab != NULL");
  SikrPlads(g->LokaGrundTab, g->AllokLoka, 0, "AnfoAktiGrund->LokaGrundTab != NULL");
  const int32_t dagOff = ud ? ud->dagOff : DagOffset(g->Dato_);
  const float lv = Lektionsvaerdi(f->Antal_std_lektioner, g->Minutter);
  const float antalStd = f->Antal_std_lektioner;
  const uint32_t antalAkti = tvakti.wRecCnt, antalAnfo = tvanfo.wRecCnt, antalLoka = tvloka.wRecCnt;
  const uint32_t antalRol = tvskemarol.wRecCnt;
  uint32_t aktiListe[64];
  uint32_t nAkti = 0;
  const UgeRaekker rk(b);
  for (uint32_t r = forste; SkeRec *x = rk(r); ++r) {
    if (x->Forste != forste) break;
    if (antalRol && x->skemarol_id >= antalRol) x->skemarol_id = 0;
    if (const uint32_t a = x->akti_id; a && a < antalAkti) {
      if (nAkti < 64) aktiListe[nAkti++] = a;
      if (g->AntalAkti >= g->AllokAkti)
        SikrPlads(g->AktiGrundTab, g->AllokAkti, g->AntalAkti + 1, "AnfoAktiGrund->AktiGrundTab != NULL");
      NyAktiPost(g, a, 1.0f, lv);
    }
    if (const uint32_t a = x->anfo_id; a && a < antalAnfo) {
      if (g->AntalAnfo >= g->AllokAnfo)
        SikrPlads(g->AnfoGrundTab, g->AllokAnfo, g->AntalAnfo + 1, "AnfoAktiGrund->AnfoGrundTab != NULL");
      NyAnfoPost(g, a, x->skemarol_id, x->Minutnorm, antalStd, lv);
      if (pRk->n < ANFO_RAEKKER) pRk->rk[pRk->n] = x;
      ++pRk->n;
    }
    if (const uint32_t l = x->loka_id; l && l < antalLoka) {
      if (g->AntalLoka >= g->AllokLoka)
        SikrPlads(g->LokaGrundTab, g->AllokLoka, g->AntalLoka + 1, "AnfoAktiGrund->LokaGrundTab != NULL");
      g->LokaGrundTab[g->AntalLoka++] = LokaGrundPost{l, x->lokrolle_id, lv};
    }
  }
  // One activity takes the whole event, whoever is enrolled on it.
  if (nAkti > 1) {
    Fordeling ford;
    Fordel(aktiListe, nAkti, dagOff, false, &ford);
    for (uint32_t k = 0; k < g->AntalAkti; ++k) {
      AktiGrundPost &a = g->AktiGrundTab[k];
      a.Andel = Andel(ford, a.akti, k, g->AntalAkti, dagOff);
    }
  }
  return true;
}

}  // namespace

void FyldAnfoAktiGrundFraAVS(Dato dato, const AVSLister *avs, AnfoAktiGrundRec *g) {
  g->AntalAkti = g->AntalAnfo = g->AntalLoka = 0;
  g->AntalLaerere = g->AntalSyge = 0;
  const int32_t dagOff = DagOffset(dato);
  const float lv = Lektionsvaerdi(g->Lektionsvaerdi, g->Minutter);
  uint32_t gyldige[64] = {};
  uint32_t n = 0;
  for (uint32_t i = 0; avs->aktiTab && i < avs->AntalAkti && n < 64; ++i)
    if (avs->aktiTab[i] && avs->aktiTab[i] < tvakti.wRecCnt) gyldige[n++] = avs->aktiTab[i];
  Fordeling ford;
  Fordel(gyldige, n, dagOff, true, &ford);
  for (uint32_t i = 0; i < n; ++i) NyAktiPost(g, gyldige[i], Andel(ford, gyldige[i], i, n, dagOff), lv);
  for (uint32_t i = 0; avs->anfoTab && i < avs->AntalAnfo; ++i) {
    const uint32_t anfo = avs->anfoTab[i];
    if (!anfo || anfo >= tvanfo.wRecCnt) continue;
    NyAnfoPost(g, anfo, avs->skemarolTab ? avs->skemarolTab[i] : 0, avs->minutTab ? avs->minutTab[i] : 0.0f,
               g->Lektionsvaerdi, lv);
  }
}

namespace {

// A row minute norm of 0 or less sets no norm of its own: passed on as
// "no plan value", so an event written without one still counts its time.
float PlanVaerdi(float rowNorm) { return rowNorm > 0 ? rowNorm : -1.0f; }

uint32_t Bits(float f) {
  uint32_t b;
  memcpy(&b, &f, sizeof b);
  return b;
}

// The minute-norm rules, from the recount's kept answers when it runs.
// Nothing the rules read changes while it runs: the records stay as they
// are, and the plan value question answers from the plan lines' entries,
// which only the plan-line pass makes, and it waits for the mutex the
// recount holds.
void Minutnorm(Dato dato, uint32_t anfo, uint32_t rol, float fallback, uint32_t akti, uint32_t skfa,
               float *pNorm, uint8_t *pKode, float planVaerdi) {
  Huske *h = gHuske;
  if (!h) {
    BeregnMinutnorm(dato, anfo, rol, fallback, akti, skfa, pNorm, pKode, planVaerdi);
    return;
  }
  const NormHusk::Noegle k{anfo, rol, akti, skfa, Bits(fallback), Bits(planVaerdi)};
  if (const NormHusk::Svar *s = h->normer.Find(k, dato)) {
    *pNorm = s->norm;
    *pKode = s->kode;
    return;
  }
  NormHusk::Svar s{};
  BeregnMinutnorm(dato, anfo, rol, fallback, akti, skfa, &s.norm, &s.kode, planVaerdi, &s.span);
  *pNorm = s.norm;
  *pKode = s.kode;
  if (s.span.Holder(dato)) h->normer.Gem(k, s);
}

}  // namespace

namespace optael {

// BeregnPlanTimer through the kept answers: a planned line's norm is that
// of role 0 with no fallback. Only the norm is used, and it does not depend
// on the plan value question (the plan value is the norm), so the answers
// kept while the plan-line pass makes the list's entries hold.
float PlanTimer(uint32_t akti, uint32_t anfo, uint32_t skfa, Dato dato, int32_t tiendeLektioner, float planVaerdi) {
  if (!gHuske) return BeregnPlanTimer(akti, anfo, skfa, dato, tiendeLektioner, planVaerdi);
  float norm = 0.0f;
  uint8_t kode = 0;
  Minutnorm(dato, anfo, 0, 0.0f, akti, skfa, &norm, &kode, planVaerdi);
  return MinutterTilTimer(norm, static_cast<float>(tiendeLektioner) / 10.0f);
}

}  // namespace optael

namespace {

// The minute norm of each employment and activity of the last event that
// BeregnAnfoTimer worked out (employment x activities + activity): the
// event counter's plan actuals need the same norms again.
thread_local std::vector<float> tNormer;

// One employment's share of an event's hours from the norm of one of its
// activities (k: the activity's place in the event); the single count and
// the recount ask the norms their own ways and add them here alike.
[[gnu::always_inline]] inline void LaegNormTil(AnfoGrundPost &e, AktiGrundPost &a, uint32_t k, float norm,
                                               uint8_t kode, bool syg) {
  const float h = a.Andel * e.Faktor * norm / 60.0f;
  e.Timer += h;
  e.Beregn += a.Andel * norm;
  if (!syg) a.Timer += h;
  if (k == 0)
    e.Hvorfra = kode;
  else if (kode != e.Hvorfra)
    e.Hvorfra = 3;
}

// The hours of an employment of an event without activities.
[[gnu::always_inline]] inline void SaetNormUdenAkti(AnfoGrundPost &e, float norm, uint8_t kode) {
  e.Beregn = norm;
  e.Hvorfra = kode;
  e.Timer = norm / 60.0f * e.Faktor;
}


}  // namespace

void BeregnAnfoTimer(AnfoAktiGrundRec *g) {
  for (uint32_t i = 0; i < g->AntalAnfo; ++i) {
    AnfoGrundPost &e = g->AnfoGrundTab[i];
    e.Timer = 0;
    e.Beregn = 0;
    e.Hvorfra = 0;
    if (g->AntalAkti == 0) {
      float norm = 0;
      uint8_t kode = 0;
      Minutnorm(g->Dato_, e.anfo, e.skemarol, g->Minutter, 0, 0, &norm, &kode, PlanVaerdi(e.Minutnorm));
      SaetNormUdenAkti(e, norm, kode);
      continue;
    }
    const bool syg = Rol(e.skemarol).syg;
    if (tNormer.size() < static_cast<size_t>(g->AntalAnfo) * g->AntalAkti)
      tNormer.resize(static_cast<size_t>(g->AntalAnfo) * g->AntalAkti);
    for (uint32_t k = 0; k < g->AntalAkti; ++k) {
      AktiGrundPost &a = g->AktiGrundTab[k];
      float norm = 0;
      uint8_t kode = 0;
      Minutnorm(g->Dato_, e.anfo, e.skemarol, g->Minutter, a.akti, g->skfa, &norm, &kode, PlanVaerdi(e.Minutnorm));
      tNormer[static_cast<size_t>(i) * g->AntalAkti + k] = norm;
      LaegNormTil(e, a, k, norm, kode, syg);
    }
  }
}

namespace {

// Each live row of the bucket of dato's month that registers time off: the
// amount it registers (thousandths of an hour), given to f with its row.
template <class F>
void HontimFravaer(Maaned mnd, F f) {
  const TabVar *b = HontimBucketLaes(mnd);
  for (uint32_t r = 1; b && r < b->wRecCnt; ++r) {
    const HontimRaekke *h = Post<HontimRaekke>(b, r);
    if (!h || !Levende(h->Status)) continue;
    const HontityRec *t = TabRec<HontityRec>(tvhontity, h->hontity_id);
    if (!t || h->hontity_id == 0) continue;
    const int64_t v = static_cast<int64_t>(h->Enheder) * 10;
    if (FeltErTekst(t->timetype, 3, "AF") || FeltErTekst(t->timetype, 3, "A9")) f(*h, v);
    if (FeltErTekst(t->timetype, 3, "O") && h->Enheder < 0) f(*h, -v);
  }
}

}  // namespace

bool HontimFindes(uint32_t anfo, Dato dato, int32_t H) {
  if (Huske *hu = gHuske) {
    // A recount asks for many events: the month's rows are read once. Only
    // the rows dated in the bucket's own month can answer, as below.
    const Maaned mnd = dato / 100;
    if (std::find(hu->hontimLaest.begin(), hu->hontimLaest.end(), mnd) == hu->hontimLaest.end()) {
      hu->hontimLaest.push_back(mnd);
      HontimFravaer(mnd, [&](const HontimRaekke &h, int64_t v) {
        if (h.Dato / 100 == mnd) hu->hontim.insert({h.anfo_id, h.Dato, v});
      });
    }
    return hu->hontim.count({anfo, dato, H}) != 0;
  }
  bool fundet = false;
  HontimFravaer(dato / 100, [&](const HontimRaekke &h, int64_t v) {
    fundet = fundet || (h.anfo_id == anfo && h.Dato == dato && v == H);
  });
  return fundet;
}

namespace {

// The norm worked out for an employment back into its event row, written
// only when changed: a row that already holds it (as after the last count)
// is left clean, and the recount does not have to write every event row of
// the period back to memory, nor the save its week. Whether it changed.
[[gnu::always_inline]] inline bool SkrivNormTilbage(SkeRec *s, const AnfoGrundPost &e) {
  const float beregn = e.Beregn;
  const char hvorfra = static_cast<char>(e.Hvorfra);
  float gammel;
  memcpy(&gammel, reinterpret_cast<const char *>(s) + offsetof(SkeRec, Beregn), sizeof gammel);
  bool aendret = false;
  if (memcmp(&gammel, &beregn, sizeof beregn) != 0) {
    s->Beregn = beregn;
    aendret = true;
  }
  if (s->Hvorfra != hvorfra) {
    s->Hvorfra = hvorfra;
    aendret = true;
  }
  return aendret;
}

// What the rules for one employment's share of an event read of the event.
struct BegRegel {
  int sign;
  int32_t L;
  Dato dato, idag;
  bool norm, egenPlan;
  uint32_t antalAkti, skfa;
  MaanedIndeks m;
  UgeIndeks w;
  uint8_t dag;
};

// The rules by which one employment's hours of an event go to its month
// slots, working time, week cell, holiday days and plan actuals. The single
// count and the recount reach the cells their own ways: ugeCelle gives the
// employment's week cell (asked only when the hours go there), ovak whether
// the event's first activity is kept out of the counts, and normer the
// employment's norm of each activity.
template <class UgeCelle, class Ovak>
[[gnu::always_inline]] inline void TaelAnfoRegler(const BegRegel &b, const AnfoGrundPost &e, const RolSvar &rs,
                                                  float *slot, MedTalArbejdstidCelle *arb, MedTalFerieCelle *ferie,
                                                  AktiGrundPost *aktier, const float *normer, UgeCelle ugeCelle,
                                                  Ovak ovak) {
  const int sign = b.sign;
  const int32_t L = b.L;
  const Dato dato = b.dato, idag = b.idag;
  const bool norm = b.norm;
  const uint32_t anfo = e.anfo;
  const float h = e.Timer, sh = static_cast<float>(sign) * h;
  const bool afsp = rs.kodeAfsp, omsorg = rs.kodeOmsorg;
  auto Slot = [&](int n) {
    if (slot) slot[n] += sh;
  };
  auto Fravaer = [&] {
    if (arb) arb->Fravaer += sh;
  };
  if (h != 0) {
    if (afsp && !HontimFindes(anfo, dato, Tusindedele(h))) Slot(15);
    if (omsorg && !HontimFindes(anfo, dato, Tusindedele(h))) Slot(17);
    const bool bs1 = rs.bs1, bs2 = rs.bs2;
    if (bs1 || bs2) {
      if (bs1) Slot(19);
      if (bs2) Slot(20);
      if (!norm) Slot(4);
      Fravaer();
    } else if (b.antalAkti == 0) {
      if (omsorg || afsp || rs.fravaer) Slot(4);
      if ((h != 0 || L != 0) && b.egenPlan)
        AddPlanTabSkema(0, anfo, b.skfa, b.m, b.w, b.dag, e.Minutnorm, sh, static_cast<uint32_t>(sign * L));
    } else if (omsorg || afsp || rs.kodeSyg) {
      if (!norm) Slot(4);
      Fravaer();
    } else if (rs.kodeFerieSh) {
      Slot(3);
      Fravaer();
    } else if (rs.sls) {
      Fravaer();
    } else if (!ovak()) {
      if (MedTalUgeCelle *c = ugeCelle()) {
        LAEG_TIL(c->Lektioner, sign, L);
        c->Timer += sh;
      }
      if (!norm) {
        Slot(0);
      } else if (dato < idag) {
        if (arb) arb->Undervisning += sh;
        Slot(0);
      } else if (arb) {
        arb->Fremtid += sh;
      }
    } else {
      Slot(4);
    }
  }

  // Holiday days.
  const bool ferieRolle = rs.ferie, saerlig = rs.saerlig;
  if (ferie && (ferieRolle || saerlig)) {
    const int64_t dage = L > GetDagsNorm(anfo, dato) / 2 ? 1000 : 500;
    if (dato > idag && ferieRolle)
      LAEG_TIL(ferie->PlanlagtFremad, sign, dage);
    else if (dato > idag)
      LAEG_TIL(ferie->SaerligFremad, sign, dage);
    else if (ferieRolle)
      LAEG_TIL(ferie->Afholdt, sign, dage);
    else
      LAEG_TIL(ferie->SaerligAfholdt, sign, dage);
  }

  // Plan actuals per activity, with the minute norms the hours were
  // worked out with: the same rule for the same employment and activity.
  if (b.egenPlan && b.antalAkti > 0) {
    for (uint32_t k = 0; k < b.antalAkti; ++k) {
      AktiGrundPost &a = aktier[k];
      a.Skrab = a.Andel * e.Faktor * normer[k] / 60.0f;
      if (a.Skrab != 0 || L != 0)
        AddPlanTabSkema(a.akti, anfo, b.skfa, b.m, b.w, b.dag, e.Minutnorm, static_cast<float>(sign) * a.Skrab,
                        static_cast<uint32_t>(sign * L));
      a.Skrab = 0;
    }
  }
}

// An activity's lessons of an event: to its running sums while a count
// keeps them, else to its record, and to its month cell.
[[gnu::always_inline]] inline void TaelAktiLektioner(AktiRec *ar, Samler::AktiSum *sum, AktiTalCelle *c, int sign,
                                                     int32_t L, int64_t t) {
  if (sum) {
    sum->elev += sign * static_cast<int64_t>(L);
    sum->lerer += sign * (t * L);
  } else {
    LAEG_TIL(ar->AntalElevLektioner, sign, L);
    LAEG_TIL(ar->AntalLererLektioner, sign, t * L);
  }
  if (c) {
    LAEG_TIL(c->ElevLektioner, sign, L);
    LAEG_TIL(c->LaererLektioner, sign, t * L);
  }
}

}  // namespace

void OptaelSkemabeg(uint8_t aarIdx, uint8_t uge, uint32_t forste, int sign) {
  AnfoAktiGrundRec &g = AnfoAktiGrund;
  const Dato idag = Idag();
  AnfoRaekker anfoRk;
  if (gSamler) {
    if (!SamletAnfoAktiGrund(aarIdx, uge, forste, &g, &anfoRk)) return;
  } else {
    if (!SaetAnfoAktiGrundHoved(aarIdx, uge, forste, &g)) return;
    AllokerAnfoAktiGrund(&g);
    FyldAnfoAktiGrund(aarIdx, uge, forste, &g);
  }
  BeregnAnfoTimer(&g);

  TabVar *b = UgeBucket(aarIdx, uge);
  const SkeRec f = *Raekke(b, forste);
  bool skrevet = false;
  auto SkrivTilbage = [&g, &skrevet](SkeRec *s, uint32_t i) { skrevet |= SkrivNormTilbage(s, g.AnfoGrundTab[i]); };
  if (anfoRk.n <= ANFO_RAEKKER && anfoRk.n == g.AntalAnfo) {
    for (uint32_t i = 0; i < anfoRk.n; ++i) SkrivTilbage(anfoRk.rk[i], i);
  } else {
    uint32_t i = 0;
    const UgeRaekker rk(b);
    for (uint32_t r = forste; SkeRec *s = rk(r); ++r) {
      if (s->Forste != forste) break;
      if (!s->anfo_id || s->anfo_id >= tvanfo.wRecCnt || i >= g.AntalAnfo) continue;
      SkrivTilbage(s, i++);
    }
  }
  if (skrevet) BucketAendret(&tdske, b);

  const Uge U = UgeAf(aarIdx, uge);
  const Samler::Dag *ud = UgeDag(aarIdx, uge, f.Dag);
  if (ud && ud->dato != g.Dato_) ud = nullptr;
  const UgeIndeks w = ud ? gSamler->w : UgeTilIndeks(U);
  if (w == 0 || w > SkemaPeriode.AntalUger) return;
  const Dato dato = g.Dato_;
  const MaanedIndeks m = ud ? ud->m : MaanedTilIndeks(dato / 100);
  const int32_t L = TusindedeleAf(Lektionsvaerdi(f.Antal_std_lektioner, g.Minutter));
  const uint32_t y = ud ? ud->y : SkoleAarIndeks(dato);
  const BegRegel regel{sign, L, dato, idag, Ind().normsystem != 0, PlanAktuelTaelles(),
                       g.AntalAkti, f.skfa_id, m, w, f.Dag};

  for (uint32_t i = 0; i < g.AntalAnfo; ++i) {
    const AnfoGrundPost &e = g.AnfoGrundTab[i];
    if (!HarMedTal(e.anfo)) continue;
    const uint32_t meda = MedaAf(e.anfo);
    float *slot = MedTalSlots(e.anfo, m);
    MedTalArbejdstidCelle *arb = ArbCelle(meda, m);
    MedTalFerieCelle *ferie = FerieCelle(meda, y);
    TaelAnfoRegler(
        regel, e, Rol(e.skemarol), slot, arb, ferie, g.AktiGrundTab, tNormer.data() + static_cast<size_t>(i) * g.AntalAkti,
        [&] { return MedUgeCelle(e.anfo, w); }, [&] { return Akti(g.AktiGrundTab[0].akti).ovak; });
  }

  // Activities.
  for (uint32_t k = 0; k < g.AntalAkti; ++k) {
    const AktiGrundPost &a = g.AktiGrundTab[k];
    AktiRec *ar = TabRec<AktiRec>(tvakti, a.akti);
    if (!ar) continue;
    Samler::AktiSum *sum = AktiSumFor(a.akti);
    if (sum)
      sum->lererTimer += sign * static_cast<int64_t>(TusindedeleAf(a.Timer));
    else
      LAEG_TIL(ar->AntalLererTimer, sign, TusindedeleAf(a.Timer));
    AktiTalCelle *c = AktiCelle(a.akti, m);
    if (c) c->Timer += static_cast<float>(sign) * a.Timer;
    if (!Ind().supertavo && !Ind().skemalaast && AktiAflyst(ar, a.akti) == 'J' && U > SkemaPeriode.LaasUge &&
        f.Ejer == Ind().insnr) {
      // Counted whichever way the event goes: the check reports every
      // change on a cancelled activity.
      ++AflystBegAntal;
      if (AktiAflystTab && a.akti <= TalDim.A) ++AktiAflystTab[a.akti];
    }
    const bool taeller = g.AntalLaerere > g.AntalSyge || (g.AntalLaerere == 0 && Ind().taelaktibooking);
    if (!taeller || Akti(a.akti).ovak) continue;
    TaelAktiLektioner(ar, sum, c, sign, L, static_cast<int64_t>(g.AntalLaerere) - g.AntalSyge);
    if (g.skfa)
      if (const uint32_t p = SkphFor(a.akti, g.skfa)) LaegTilSkph(p, w, f.Dag, sign, L);
  }

  // Rooms: a slot counts once however many events hold it.
  if (f.Lektion != 0 && LokaSumTab && LokaOptalt && aarIdx < TalDim.Y) {
    for (uint32_t k = 0; k < g.AntalLoka; ++k) {
      const uint32_t loka = g.LokaGrundTab[k].loka;
      if (loka >= TalDim.R) continue;
      uint8_t &v = *LokaSlot(loka, aarIdx, uge, f.Dag, f.Lektion);
      uint32_t &sum = LokaSumTab[static_cast<size_t>(loka) * TalDim.Y + aarIdx];
      if (sign > 0) {
        if (v < LOKA_OPTALT_MAX && ++v == 1) sum += 1000;
      } else if (v > 0 && --v == 0) {
        sum -= 1000;
      }
    }
  }
}

namespace optael {


// A minute norm of the recount's count, from the kept answers, at the slot
// the look-ahead mixed for it where there is one.
[[gnu::always_inline]] inline void NormIOptaelling(const NormHusk &normer, const NormHusk::Noegle &k,
                                                   const uint64_t *blanding, uint32_t j, uint32_t nBlanding, Dato dato,
                                                   float minutter, float raekkeNorm, float *pNorm, uint8_t *pKode) {
  const NormHusk::Svar *sv = blanding && j < nBlanding ? normer.Find(k, blanding[j], dato) : normer.Find(k, dato);
  if (sv) {
    *pNorm = sv->norm;
    *pKode = sv->kode;
    return;
  }
  Minutnorm(dato, k.anfo, k.rol, minutter, k.akti, k.skfa, pNorm, pKode, PlanVaerdi(raekkeNorm));
}

// The recount's own count of one event: what OptaelSkemabeg gives with sign
// +1 while a recount walks the event's week, in one pass over the rows and
// with each employment's figures worked out once for the event. Every cell
// receives the same additions in the same order as there, so the two give
// the same bytes.
void OptaelIOptaelling(Samler &s, Huske &hu, const Genveje &gv, const UgeFakta &uf, const UgeRaekker &rk,
                        uint32_t forste, const Forud &fu) {
  const uint8_t aarIdx = uf.aarIdx, uge = uf.uge;
  if (!uf.aktiv) {
    OptaelSkemabeg(aarIdx, uge, forste, +1);
    return;
  }
  constexpr int sign = 1;
  SkeRec *fp = rk(forste);
  if (!fp || fp->Forste != forste) return;
  if (fp->Dag < 1 || fp->Dag > 7 || fp->Lektion > MAX_LEKTION) return;
  const Samler::Dag &ud = s.dage[fp->Dag];
  AnfoAktiGrundRec &g = AnfoAktiGrund;
  g.AntalAkti = g.AntalAnfo = g.AntalLoka = 0;
  g.AntalLaerere = g.AntalSyge = 0;
  const Dato dato = ud.dato;
  g.Dato_ = dato;
  const uint32_t skfa = fp->skfa_id;
  g.skfa = skfa;
  const float antalStd = fp->Antal_std_lektioner;
  g.Lektionsvaerdi = antalStd;
  const bool forud = fu.forste == forste;
  const float minutter = forud ? fu.minutter : static_cast<float>(MinutterMellem(fp->Starttid, fp->Sluttid));
  g.Minutter = minutter;
  if (!g.AnfoGrundTab) SikrPlads(g.AnfoGrundTab, g.AllokAnfo, 0, "AnfoAktiGrund->AnfoGrundTab != NULL");
  if (!g.AktiGrundTab) SikrPlads(g.AktiGrundTab, g.AllokAkti, 0, "AnfoAktiGrund->AktiGrundTab != NULL");
  if (!g.LokaGrundTab) SikrPlads(g.LokaGrundTab, g.AllokLoka, 0, "AnfoAktiGrund->LokaGrundTab != NULL");
  const float lv = Lektionsvaerdi(antalStd, minutter);
  const uint32_t antalAkti = uf.antalAkti, antalAnfo = uf.antalAnfo, antalLoka = uf.antalLoka;
  const uint32_t antalRol = uf.antalRol;
  const bool taelStjerne = uf.taelStjerne;
  uint32_t aktiListe[FORDEL_MAX];
  uint32_t nAkti = 0;
  AnfoRaekker anfoRk;
  for (uint32_t r = forste; SkeRec *x = rk(r); ++r) {
    if (x->Forste != forste) break;
    if (antalRol && x->skemarol_id >= antalRol) x->skemarol_id = 0;
    if (const uint32_t a = x->akti_id; a && a < antalAkti) {
      if (nAkti < FORDEL_MAX) aktiListe[nAkti++] = a;
      // The placement's cells of the week lie anywhere in its copies; the
      // placement kept beside the activity (fetched by the look-ahead)
      // names them, and they arrive while the hours are worked out.
      if (uf.skphHer && skfa && a < gv.nSkphVed)
        if (const int64_t p = gv.skphVed[a].Find(skfa); p > 0 && p < s.S) {
          tavo::Prefetch(&s.skphUge[static_cast<size_t>(p) * 7 + fp->Dag - 1]);
          tavo::Prefetch(&s.skphSum[static_cast<size_t>(p) < s.skphSum.size() ? p : 0]);
        }
      if (g.AntalAkti >= g.AllokAkti)
        SikrPlads(g.AktiGrundTab, g.AllokAkti, g.AntalAkti + 1, "AnfoAktiGrund->AktiGrundTab != NULL");
      AktiGrundPost &e = g.AktiGrundTab[g.AntalAkti++];
      e.akti = a;
      e.Timer = 0;
      e.Skrab = 0;
      e.Andel = 1.0f;
    }
    if (const uint32_t a = x->anfo_id; a && a < antalAnfo) {
      if (g.AntalAnfo >= g.AllokAnfo)
        SikrPlads(g.AnfoGrundTab, g.AllokAnfo, g.AntalAnfo + 1, "AnfoAktiGrund->AnfoGrundTab != NULL");
      AnfoGrundPost &e = g.AnfoGrundTab[g.AntalAnfo++];
      const uint32_t rol = x->skemarol_id;
      e.anfo = a;
      e.skemarol = rol;
      e.Minutnorm = x->Minutnorm;
      if (taelStjerne || !StjerneMeda(a)) ++g.AntalLaerere;
      if (gv.Rol_(rol).kodeSyg) ++g.AntalSyge;
      e.Faktor = antalStd != 0 ? lv : AnfoFaktor(a, dato, antalStd, lv, minutter);
      if (anfoRk.n < ANFO_RAEKKER) anfoRk.rk[anfoRk.n] = x;
      ++anfoRk.n;
    }
    if (const uint32_t l = x->loka_id; l && l < antalLoka) {
      if (g.AntalLoka >= g.AllokLoka)
        SikrPlads(g.LokaGrundTab, g.AllokLoka, g.AntalLoka + 1, "AnfoAktiGrund->LokaGrundTab != NULL");
      g.LokaGrundTab[g.AntalLoka++] = LokaGrundPost{l, x->lokrolle_id, lv};
    }
  }
  // One activity takes the whole event, whoever is enrolled on it.
  if (nAkti > 1) {
    Fordeling ford;
    Fordel(aktiListe, nAkti, ud.dagOff, false, &ford);
    for (uint32_t k = 0; k < g.AntalAkti; ++k) {
      AktiGrundPost &a = g.AktiGrundTab[k];
      a.Andel = Andel(ford, a.akti, k, g.AntalAkti, ud.dagOff);
    }
  }

  // The hours of each employment, as BeregnAnfoTimer works them out.
  const uint32_t nA = g.AntalAkti, nF = g.AntalAnfo;
  // The norms of each employment and activity, for the plan actuals below.
  constexpr size_t NORMER_HER = 64;
  float normerHer[NORMER_HER];
  float *const alleNormer = static_cast<size_t>(nF) * nA <= NORMER_HER ? normerHer : nullptr;
  if (!alleNormer && tNormer.size() < static_cast<size_t>(nF) * nA) tNormer.resize(static_cast<size_t>(nF) * nA);
  float *const normTab = alleNormer ? alleNormer : tNormer.data();
  NormHusk::Noegle k{0, 0, 0, 0, Bits(minutter), 0};
  for (uint32_t i = 0; i < nF; ++i) {
    AnfoGrundPost &e = g.AnfoGrundTab[i];
    e.Timer = 0;
    e.Beregn = 0;
    e.Hvorfra = 0;
    k.anfo = e.anfo;
    k.rol = e.skemarol;
    k.plan = Bits(PlanVaerdi(e.Minutnorm));
    // The look-ahead's mixes, where it keyed this employment.
    const uint64_t *blanding = forud && i < fu.nAnfo ? fu.blanding[i] : nullptr;
    const uint32_t nBlanding = fu.nAkti ? fu.nAkti : 1;
    if (nA == 0) {
      float norm = 0;
      uint8_t kode = 0;
      k.akti = 0;
      k.skfa = 0;
      NormIOptaelling(hu.normer, k, blanding, 0, nBlanding, dato, minutter, e.Minutnorm, &norm, &kode);
      SaetNormUdenAkti(e, norm, kode);
      continue;
    }
    const bool syg = gv.Rol_(e.skemarol).syg;
    k.skfa = skfa;
    float *normer = normTab + static_cast<size_t>(i) * nA;
    for (uint32_t j = 0; j < nA; ++j) {
      AktiGrundPost &a = g.AktiGrundTab[j];
      float norm = 0;
      uint8_t kode = 0;
      k.akti = a.akti;
      NormIOptaelling(hu.normer, k, blanding, j, nBlanding, dato, minutter, e.Minutnorm, &norm, &kode);
      normer[j] = norm;
      LaegNormTil(e, a, j, norm, kode, syg);
    }
  }

  // The norms back into the rows, written only when changed.
  bool skrevet = false;
  auto SkrivTilbage = [&g, &skrevet](SkeRec *x, uint32_t i) { skrevet |= SkrivNormTilbage(x, g.AnfoGrundTab[i]); };
  if (anfoRk.n <= ANFO_RAEKKER) {
    for (uint32_t i = 0; i < anfoRk.n; ++i) SkrivTilbage(anfoRk.rk[i], i);
  } else {
    uint32_t i = 0;
    for (uint32_t r = forste; SkeRec *x = rk(r); ++r) {
      if (x->Forste != forste) break;
      if (!x->anfo_id || x->anfo_id >= antalAnfo || i >= nF) continue;
      SkrivTilbage(x, i++);
    }
  }
  if (skrevet) BucketAendret(&tdske, UgeBucket(aarIdx, uge));

  const uint8_t dag = fp->Dag, lektion = fp->Lektion, ejer = fp->Ejer;
  const UgeIndeks w = uf.w;
  if (!uf.wOk) return;
  const MaanedIndeks m = ud.m;
  const int32_t L = TusindedeleAf(lv);
  const uint32_t y = ud.y;
  const BegRegel regel{sign, L, dato, s.idag, uf.norm, uf.egenPlan, nA, skfa, m, w, dag};
  const bool medTalHer = gv.medTal != nullptr;
  const bool medUgeHer = uf.medUgeHer;

  for (uint32_t i = 0; i < nF; ++i) {
    const AnfoGrundPost &e = g.AnfoGrundTab[i];
    const uint32_t anfo = e.anfo;
    float *slot = nullptr;
    if (medTalHer) {
      if (anfo >= gv.nHarMedTal || !gv.harMedTal[anfo]) continue;
      if (m <= s.MedM) slot = &gv.medTal[(static_cast<size_t>(m) * s.F + anfo) * MEDTAL_SLOTS];
    } else {
      if (!HarMedTal(anfo)) continue;
      slot = MedTalSlots(anfo, m);
    }
    const uint32_t meda = anfo < gv.nMeda ? gv.meda[anfo] : MedaAf(anfo);
    MedTalArbejdstidCelle *arb = ArbCelle(meda, m);
    MedTalFerieCelle *ferie = FerieCelle(meda, y);
    TaelAnfoRegler(
        regel, e, gv.Rol_(e.skemarol), slot, arb, ferie, g.AktiGrundTab, normTab + static_cast<size_t>(i) * nA,
        [&]() -> MedTalUgeCelle * {
          return medUgeHer && anfo < TalDim.F ? &gv.medUge[static_cast<size_t>(w) * s.F + anfo] : MedUgeCelle(anfo, w);
        },
        [&] { return gv.Akti_(g.AktiGrundTab[0].akti).ovak; });
  }

  // Activities.
  const bool aktiHer = uf.aktiTab && m <= TalDim.M;
  // The subject placements' lessons of this week, and the room slots of
  // this week, go to the week's working copies as LaegTilSkph and LokaSlot
  // would put them.
  const bool skphHer = uf.skphHer;
  const bool lokaHer = uf.lokaHer;
  const bool aflystTjek = uf.aflystUge && ejer == uf.insnr;
  const bool taeller = g.AntalLaerere > g.AntalSyge || (g.AntalLaerere == 0 && uf.taelBooking);
  const int64_t t = static_cast<int64_t>(g.AntalLaerere) - g.AntalSyge;
  for (uint32_t j = 0; j < nA; ++j) {
    const AktiGrundPost &a = g.AktiGrundTab[j];
    const uint32_t akti = a.akti;
    AktiRec *ar = TabRec<AktiRec>(tvakti, akti);
    if (!ar) continue;
    Samler::AktiSum *sum = akti < gv.nAktiSum ? &gv.aktiSum[akti] : nullptr;
    if (sum)
      sum->lererTimer += sign * static_cast<int64_t>(TusindedeleAf(a.Timer));
    else
      LAEG_TIL(ar->AntalLererTimer, sign, TusindedeleAf(a.Timer));
    AktiTalCelle *c = aktiHer ? (akti < TalDim.A ? &gv.aktiMnd[static_cast<size_t>(m) * s.A + akti] : nullptr)
                              : AktiCelle(akti, m);
    if (c) c->Timer += static_cast<float>(sign) * a.Timer;
    if (aflystTjek && (akti < gv.nAflyst ? gv.aflyst[akti] : ar->Aflyst) == 'J') {
      // Counted whichever way the event goes: the check reports every
      // change on a cancelled activity.
      ++AflystBegAntal;
      if (AktiAflystTab && akti <= TalDim.A) ++AktiAflystTab[akti];
    }
    if (!taeller || gv.Akti_(akti).ovak) continue;
    TaelAktiLektioner(ar, sum, c, sign, L, t);
    if (!skfa) continue;
    int64_t kendt = akti < gv.nSkphVed ? gv.skphVed[akti].Find(skfa) : -1;
    const uint32_t p = kendt >= 0 ? static_cast<uint32_t>(kendt) : SkphFor(akti, skfa);
    if (!p) continue;
    if (skphHer && p < s.skphSum.size() && p < s.S) {
      s.skphSum[p] += sign * L;
      s.skphRoert[s.nSkphRoert] = p;
      s.nSkphRoert += !s.skphErRoert[p];
      s.skphErRoert[p] = 1;
      LAEG_TIL(s.skphUge[static_cast<size_t>(p) * 7 + dag - 1], sign, L);
    } else {
      LaegTilSkph(p, w, dag, sign, L);
    }
  }

  // Rooms: a slot counts once however many events hold it.
  if (lektion != 0 && uf.lokaTal) {
    for (uint32_t j = 0; j < g.AntalLoka; ++j) {
      const uint32_t loka = g.LokaGrundTab[j].loka;
      if (loka >= TalDim.R) continue;
      uint8_t *pv;
      if (lokaHer && loka < s.R) {
        s.lokaRoert[s.nLokaRoert] = loka;
        s.nLokaRoert += !s.lokaErRoert[loka];
        s.lokaErRoert[loka] = 1;
        pv = &gv.lokaUge[static_cast<size_t>(loka) * LOKA_SLOTS_PR_UGE + (dag - 1) * 48u + (lektion - 1)];
      } else {
        pv = LokaSlot(loka, aarIdx, uge, dag, lektion);
      }
      uint8_t &v = *pv;
      uint32_t &sum = LokaSumTab[static_cast<size_t>(loka) * TalDim.Y + aarIdx];
      if (v < LOKA_OPTALT_MAX && ++v == 1) sum += 1000;
    }
  }
}

}  // namespace optael

void OptaelAVS(Dato dato, AVSLister *avs, float lektionsvaerdi) {
  AnfoAktiGrundRec &g = AnfoAktiGrund;
  g.Dato_ = dato;
  g.AntalAkti = avs->AntalAkti;
  g.AntalAnfo = avs->AntalAnfo;
  g.AntalLoka = avs->AntalLoka;
  g.skfa = avs->skfa_id;
  g.Lektionsvaerdi = lektionsvaerdi;
  g.Minutter = static_cast<float>(MinutterMellem(avs->Starttid, avs->Sluttid));
  AllokerAnfoAktiGrund(&g);
  FyldAnfoAktiGrundFraAVS(dato, avs, &g);
  BeregnAnfoTimer(&g);
  // The entries follow the valid employments of the lists, in order.
  uint32_t k = 0;
  for (uint32_t i = 0; avs->anfoTab && i < avs->AntalAnfo; ++i) {
    const uint32_t anfo = avs->anfoTab[i];
    if (!anfo || anfo >= tvanfo.wRecCnt || k >= g.AntalAnfo) continue;
    if (avs->hvorfraTab) avs->hvorfraTab[i] = g.AnfoGrundTab[k].Hvorfra;
    if (avs->beregnTab) avs->beregnTab[i] = g.AnfoGrundTab[k].Beregn;
    ++k;
  }
}
