// Answers about single records while a recount runs: what the counters
// ask about one role, activity, employee or subject placement, asked once
// and kept until the recount ends.
#include <cmath>
#include <cstring>

#include "FINDREC.h"
#include "OptaelIntern.h"

namespace optael {

constinit thread_local Huske *gHuske = nullptr;

namespace {

RolSvar BeregnRol(uint32_t rol) {
  RolSvar r{};
  HentSkemarolAktivitetstype(rol, r.kode, sizeof r.kode);
  r.kode[sizeof r.kode - 1] = '\0';
  r.kodeAfsp = ErAfspadseringKode(r.kode);
  r.kodeOmsorg = ErOmsorgKode(r.kode);
  r.kodeSyg = ErSygdomKode(r.kode);
  r.kodeFerieSh = ErFerieKode(r.kode) || ErShKode(r.kode);
  r.syg = SkemarolErSygdom(rol);
  r.bs1 = strcmp(r.kode, "BS1") == 0 || SkemarolErBS1(rol);
  r.bs2 = strcmp(r.kode, "BS2") == 0 || SkemarolErBS2(rol);
  r.fravaer = SkemarolErFravaer(rol);
  r.sls = FindSlsKodeForSkemarol(rol) != 0;
  const SkemarolRec *rr = TabRec<SkemarolRec>(tvskemarol, rol);
  r.ferie = SkemarolHarSls500Eller505(rol) || (rr && rr->Rolle[0] == 'F');
  r.saerlig = !r.ferie && (SkemarolHarSls520Eller530(rol) || (rr && FeltErTekstI(rr->Rolle, sizeof rr->Rolle, "SF")));
  return r;
}

AktiSvar BeregnAkti(uint32_t akti) {
  AktiSvar a{};
  a.plus = IsPlusAkti(akti);
  a.ovak = IsOvakAkti(akti);
  AktiTypeTekster(akti, a.type, a.kode, sizeof a.type, sizeof a.kode);
  if (a.kode[0]) {
    a.kodeAfsp = ErAfspadseringKode(a.kode);
    a.kodeOmsorg = KodeEr(a.kode, "O");
    a.kodeFerie = ErFerieKode(a.kode);
  }
  return a;
}

}  // namespace

[[gnu::noinline]] const RolSvar &RolLangsomt(uint32_t rol) {
  thread_local RolSvar tmp;
  if (!gHuske || rol >= gHuske->rol.size()) return tmp = BeregnRol(rol);
  if (!gHuske->rolKlar[rol]) {
    gHuske->rol[rol] = BeregnRol(rol);
    gHuske->rolKlar[rol] = 1;
  }
  return gHuske->rol[rol];
}

[[gnu::noinline]] const AktiSvar &AktiLangsomt(uint32_t akti) {
  thread_local AktiSvar tmp;
  if (!gHuske || akti >= gHuske->akti.size()) return tmp = BeregnAkti(akti);
  if (!gHuske->aktiKlar[akti]) {
    gHuske->akti[akti] = BeregnAkti(akti);
    gHuske->aktiKlar[akti] = 1;
  }
  return gHuske->akti[akti];
}

namespace {

uint64_t Noegle8(uint32_t a, uint32_t b) {
  const uint32_t par[2] = {a, b};
  uint64_t k;
  memcpy(&k, par, sizeof k);
  return k;
}

// Every record's first eight bytes, when the table's key is exactly those.
void ByggSkphNoegler(Huske &h) {
  h.skphNoeglerKlar = true;
  if (tdskph.KeyLen != 8 || tdskph.FeltTab[0].Type == FT_TEKST || tdskph.RecSize < 8 || !tvskph.pbTab) return;
  for (uint32_t r = 0; r < tvskph.wRecCnt; ++r) {
    uint64_t k;
    memcpy(&k, tvskph.pbTab + static_cast<size_t>(r) * tdskph.RecSize, sizeof k);
    h.skphNoegler.Saet(k, 1);
  }
  h.skphNoeglerBrugbar = true;
}

template <class E>
uint32_t SkphSoeg(Huske &h, uint32_t akti, uint32_t skfa, E Egen) {
  const uint64_t k = Noegle8(akti, skfa);
  if (const uint32_t *v = h.skph.Find(k)) return *v;
  if (h.skphNoeglerBrugbar && !h.skphNoegler.Find(k) && !h.skphNoegler.Find(Noegle8(skfa, akti))) return 0;
  // The first search sorts a table marked for it, so the keys are read
  // after it, where the records then stand.
  const uint32_t p = Egen(FindParRec(&tdskph, &tvskph, akti, skfa));
  if (!h.skphNoeglerKlar) ByggSkphNoegler(h);
  h.skph.Saet(k, p);
  return p;
}

}  // namespace

// The subject placement of (activity, subject) that counts the activity's
// lessons: found by key, and only when it is the activity's own; else 0.
uint32_t SkphFor(uint32_t akti, uint32_t skfa) {
  auto Egen = [akti](uint32_t p) {
    const SkphRec *sp = p ? TabRec<SkphRec>(tvskph, p) : nullptr;
    return sp && sp->akti_id == akti ? p : 0;
  };
  if (!gHuske) return Egen(FindParRec(&tdskph, &tvskph, akti, skfa));
  Huske &h = *gHuske;
  Huske::SkphVed *ved = skfa && akti < h.skphVed.size() ? &h.skphVed[akti] : nullptr;
  if (ved)
    if (const int64_t p = ved->Find(skfa); p >= 0) return static_cast<uint32_t>(p);
  const uint32_t p = SkphSoeg(h, akti, skfa, Egen);
  if (ved) ved->Gem(skfa, p);
  return p;
}

// Fetches into the cache the cells and kept answers that the next event of
// a recount will read, while the event before it is counted: each event's
// cells lie anywhere in the tables, and the counting of one event is long
// enough for them to arrive. The event lies in the week being walked.
// Changes nothing but *pFu.
void ForhaandHent(const Genveje &gv, const Samler &s, const Huske &h, const UgeRaekker &rk, uint32_t forste,
                  Forud *pFu) {
  pFu->forste = 0;
  const SkeRec *f = rk(forste);
  if (!f || !s.ugeAktiv || f->Dag < 1 || f->Dag > 7) return;
  const MaanedIndeks m = s.dage[f->Dag].m;
  const UgeIndeks w = s.w;
  const bool mOk = m <= s.M, medM = m <= s.MedM, wOk = w <= s.W;
  MedTalArbejdstidCelle *const arb = MedTalArbejdstidTab && m <= TalDim.M ? MedTalArbejdstidTab + m : nullptr;
  const size_t arbRaekke = TalDim.M + 1;
  const uint32_t E = TalDim.E;
  uint8_t *const loka = gv.lokaUge && f->Lektion ? gv.lokaUge + (f->Dag - 1) * 48u + (f->Lektion - 1) : nullptr;
  // The minute-norm questions of the event's first employments and
  // activities are keyed below as the count will ask them.
  uint32_t akti[NORM_FORUD], nAkti = 0, nAnfo = 0;
  const SkeRec *anfoRk[NORM_FORUD];
  const uint32_t antalAkti = tvakti.wRecCnt, antalAnfo = tvanfo.wRecCnt, antalRol = tvskemarol.wRecCnt;
  const uint32_t A = s.A, F = s.F, R = s.R;
  for (uint32_t r = forste; const SkeRec *x = rk(r); ++r) {
    if (x->Forste != forste) break;
    if (const uint32_t a = x->akti_id; a) {
      if (a < antalAkti && nAkti < NORM_FORUD) akti[nAkti++] = a;
      if (a < A) {
        if (a < gv.nAktiSum) tavo::Prefetch(&gv.aktiSum[a]);
        if (gv.aktiMnd && mOk) tavo::Prefetch(&gv.aktiMnd[static_cast<size_t>(m) * A + a]);
        if (a < gv.nAkti) tavo::Prefetch(&gv.akti[a]);
        if (f->skfa_id && a < gv.nSkphVed) tavo::Prefetch(&gv.skphVed[a]);
      }
    }
    if (const uint32_t a = x->anfo_id; a) {
      if (a < antalAnfo && nAnfo < NORM_FORUD) anfoRk[nAnfo++] = x;
      if (a < F) {
        if (gv.medTal && medM) tavo::Prefetch(&gv.medTal[(static_cast<size_t>(m) * F + a) * MEDTAL_SLOTS]);
        if (gv.medUge && wOk) tavo::Prefetch(&gv.medUge[static_cast<size_t>(w) * F + a]);
        if (const uint32_t e = a < gv.nMeda ? gv.meda[a] : 0; arb && e < E) tavo::Prefetch(arb + e * arbRaekke);
      }
    }
    if (const uint32_t l = x->loka_id; l && l < R && loka) tavo::Prefetch(loka + static_cast<size_t>(l) * LOKA_SLOTS_PR_UGE);
  }
  const float minutter = static_cast<float>(MinutterMellem(f->Starttid, f->Sluttid));
  pFu->forste = forste;
  pFu->minutter = minutter;
  pFu->nAnfo = nAnfo;
  pFu->nAkti = nAkti;
  NormHusk::Noegle k{0, 0, 0, nAkti ? f->skfa_id : 0, 0, 0};
  memcpy(&k.fallback, &minutter, sizeof k.fallback);
  for (uint32_t j = 0; j < nAnfo; ++j) {
    const SkeRec *x = anfoRk[j];
    k.anfo = x->anfo_id;
    k.rol = antalRol && x->skemarol_id >= antalRol ? 0 : x->skemarol_id;
    const float plan = x->Minutnorm > 0 ? x->Minutnorm : -1.0f;
    memcpy(&k.plan, &plan, sizeof k.plan);
    for (uint32_t i = 0; i < (nAkti ? nAkti : 1); ++i) {
      k.akti = nAkti ? akti[i] : 0;
      const uint64_t b = NormHusk::Blanding(k);
      pFu->blanding[j][i] = b;
      h.normer.Forhaand(b);
    }
  }
}

// The same for a posting of month m a few rows ahead: its activity's and
// employment's cells lie anywhere, and a posting is counted in less time
// than they take to come.
void ForhaandHentPost(const TimoakRaekke *row, MaanedIndeks m) {
  const Samler *s = gSamler;
  const Huske *h = gHuske;
  if (!s || !h || !row) return;
  if (const uint32_t a = row->akti_id; a && a < s->A) {
    if (a < s->aktiSum.size()) tavo::Prefetch(&s->aktiSum[a]);
    if (!s->aktiMnd.empty() && m <= s->M) tavo::Prefetch(&s->aktiMnd[static_cast<size_t>(m) * s->A + a]);
    if (a < h->akti.size()) tavo::Prefetch(&h->akti[a]);
    if (a < h->aktiNorm.size()) tavo::Prefetch(&h->aktiNorm[a]);
  }
  if (const uint32_t a = row->anfo_id; a && a < s->F && !s->medTal.empty() && m <= s->MedM)
    tavo::Prefetch(&s->medTal[(static_cast<size_t>(m) * s->F + a) * MEDTAL_SLOTS]);
}

// AktiMinutnorm, from the kept answer while a recount runs: a month's
// postings of one activity mostly lie inside the dates of one rule.
bool AktiNormFor(Dato dato, uint32_t akti, float *pNorm, uint8_t *pPlus) {
  Huske *h = gHuske;
  if (!h || akti >= h->aktiNorm.size()) return AktiMinutnorm(dato, akti, pNorm, pPlus);
  Huske::AktiNorm &k = h->aktiNorm[akti];
  if (!k.klar || !k.span.Holder(dato)) {
    k = Huske::AktiNorm{};
    k.norm = *pNorm;
    k.fundet = AktiMinutnorm(dato, akti, &k.norm, &k.plus, &k.span);
    k.klar = true;
  }
  // As the rules leave them: the norm only when one was found.
  if (k.fundet) *pNorm = k.norm;
  *pPlus = k.plus;
  return k.fundet;
}

}  // namespace optael

int32_t Tusindedele(double v) {
  // Hundredths, halves away from zero, then nudged away from zero so the
  // truncation to thousandths cannot fall one short.
  const double a = std::fabs(v) * 100.0;
  if (!(a < 2.0e9)) return 0;
  // Truncation is the floor here, the sum being positive and well inside
  // the range of the integer.
  double r = static_cast<double>(static_cast<int64_t>(a + 0.5 + 1e-12)) / 100.0 + 1e-14;
  r *= 1000.0;
  return static_cast<int32_t>(v < 0 ? -r : r);
}
