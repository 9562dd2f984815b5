// Figures for the list windows and statements, computed on demand.
#include "LISTETAL.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "AKTICHK.h"
#include "BESKEDER.h"
#include "INDSTIL.h"
#include "KATALOG.h"
#include "MEDPER.h"
#include "MINNORM.h"
#include "OPTAEL.h"
#include "RECPRED.h"
#include "SIDEFIL.h"
#include "TALTAB.h"
#include "win/types.h"

namespace {

// Sizes two things: the Starttid/Sluttid spans scanned per ring system in RaekkeLektion, and the
// per-day lesson grid that LokaBelaegning keeps for one week.
constexpr uint32_t LEKTIONER_PR_DAG = 48;
// A start of 13:05 is stored as 1305, becomes 785 minutes and lands in slot 785 / 5 = 157.
constexpr uint32_t TIDSSLOTS_PR_DAG = 288;  // five-minute slots

const VisningsTilstandRec &Visning(HWND hwnd) { return VisningsTilstandFor(VisningsBogstav(hwnd)); }

// Any letter other than 'D' or 'T' gives the lesson view number.
int VisningsNr(HWND hwnd) {
  switch (VisningsBogstav(hwnd)) {
    case 'D': return VISNING_DAG;
    case 'T': return VISNING_TID;
    default: return VISNING_LEKTION;
  }
}

// Turns thousandths into whole units and saturates at the int32 range. For example, 2500 gives 3,
// -2500 gives -3 and 1499 gives 1.
int32_t Hel(double tusindedele) {
  const double x = std::round(tusindedele / 1000.0);  // halves away from zero
  if (x > INT32_MAX) return INT32_MAX;
  if (x < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(x);
}

// Pulls a week index into 1..AntalUger. When the period has no weeks the result is 0, which
// UgeAdresse then refuses.
UgeIndeks Klem(UgeIndeks w) {
  if (SkemaPeriode.AntalUger == 0) return 0;
  return std::clamp<UgeIndeks>(w, 1, SkemaPeriode.AntalUger);
}

// A date before the period maps to 0 and one after it maps to AntalUger + 1. ForHverRaekke clamps
// both back to the period's real weeks.
UgeIndeks DatoIndeks(Dato d) {
  if (d < SkemaPeriode.FraDato) return 0;
  if (d > SkemaPeriode.TilDato) return SkemaPeriode.AntalUger + 1;
  Uge u = 0;
  DatoTilUge(d, &u, nullptr);
  return UgeTilIndeks(u);
}

// A week's bucket address: the year counted from the period's first year.
bool UgeAdresse(UgeIndeks w, uint8_t *pAar, uint8_t *pUge) {
  // With BaseAar 2023 and u = 202415, the address is year offset 1, week 15. Years before BaseAar
  // or at kMaxAarIPeriode and beyond have no bucket.
  if (w < 1 || w > SkemaPeriode.AntalUger) return false;
  const Uge u = IndeksTilUge(w);
  if (u == 0 || u / 100 < SkemaPeriode.BaseAar || u / 100 - SkemaPeriode.BaseAar >= kMaxAarIPeriode) return false;
  *pAar = static_cast<uint8_t>(u / 100 - SkemaPeriode.BaseAar);
  *pUge = static_cast<uint8_t>(u % 100);
  return true;
}

// A missing bucket yields no row, so callers only need to test the row pointer.
const SkeRec *Raekke(const TabVar *b, uint32_t r) { return b ? TabRec<SkeRec>(*b, r) : nullptr; }

Dato RaekkeDato(UgeIndeks w, const SkeRec &s) {
  // A weekday outside 1..7 gives date 0. LokaBelaegning relies on this before it uses Dag as a
  // grid index.
  if (s.Dag < 1 || s.Dag > 7) return 0;
  return UgeDagTilDato(IndeksTilUge(w), s.Dag);
}

// A role counts as teaching when its Rolle field starts with U, X or V, or reads "AK". An invalid
// role reference never counts.
bool UndervisningsRolle(uint32_t rol) {
  const SkemarolRec *r = GyldigRef(&tvskemarol, rol) ? TabRec<SkemarolRec>(tvskemarol, rol) : nullptr;
  if (!r) return false;
  const char c = r->Rolle[0];
  return c == 'U' || c == 'X' || c == 'V' || FeltErTekstI(r->Rolle, sizeof r->Rolle, "AK");
}

// The statement period of the employment around the shown day of week w.
bool OpgoerelsesPeriode(HWND hwnd, uint32_t anfo, UgeIndeks w, Dato *pFra, Dato *pTil) {
  const VisningsTilstandRec &v = Visning(hwnd);
  // A shown weekday outside 1..7 falls back to Monday.
  const uint8_t dag = v.Ugedag >= 1 && v.Ugedag <= 7 ? v.Ugedag : 1;
  const Dato d = UgeDagTilDato(IndeksTilUge(Klem(w)), dag);
  if (d == 0) return false;
  // Per-year statements take the calendar year of d. For example, 20240517 gives 20240101 to
  // 20241231.
  if (GlobalIndstillinger.anfosumperaar) {
    *pFra = d / 10000 * 10000 + 101;
    *pTil = d / 10000 * 10000 + 1231;
  } else {
    *pFra = GetOpgPerFra(d, anfo);
    *pTil = GetOpgPerTil(d, anfo);
  }
  // Fails when the statement period is empty or sticks out of the schedule period at either end.
  return *pFra != 0 && *pFra <= *pTil && *pFra >= SkemaPeriode.FraDato && *pTil <= SkemaPeriode.TilDato;
}

// The lesson of a row: its own number, else the lesson of the ring system
// (its own, or the default one) whose span holds its start time; 0 when
// none does.
uint32_t RaekkeLektion(const SkeRec &s) {
  // A row with its own lesson number keeps it. Only rows without one are placed by their start
  // time.
  if (s.Lektion) return s.Lektion;
  const uint32_t risy = s.risy_id ? s.risy_id : GlobalIndstillinger.standardRingSystem;
  const RisyRec *r = GyldigRef(&tvrisy, risy) ? TabRec<RisyRec>(tvrisy, risy) : nullptr;
  if (!r) return 0;
  for (uint32_t i = 0; i < LEKTIONER_PR_DAG; ++i) {
    const uint32_t fra = r->Starttid[i], til = r->Sluttid[i];
    // Spans are half-open and empty ones are skipped. A start of 815 with lesson 2 spanning
    // 800..845 gives 2.
    if (til > fra && s.Starttid >= fra && s.Starttid < til) return i + 1;
  }
  return 0;
}

// Whether a row of the period counts: dated in it, and on its last day only
// up to the lessons shown that day.
bool RaekkeTaeller(const TalPeriodeRec &p, Dato d, uint32_t lektion, const VisningsTilstandRec &v) {
  // Dates outside Fra..Til never count. Fra > Til therefore rejects every row.
  if (d < p.Fra || d > p.Til) return false;
  if (d < p.Til) return true;
  // On the last day a lesson counts up to CellerPrDag or the current slot. An unplaced row (lesson
  // 0) always passes this test.
  return lektion <= p.CellerPrDag || lektion <= v.AktuelSlot;
}

// The participant of a row of kind 'M', 'K' or 'L' (read by name: the row
// is packed).
uint32_t Deltager(const SkeRec &s, char art) {
  // Any kind other than 'M' or 'K' reads the room.
  return art == 'M' ? s.anfo_id : art == 'K' ? s.akti_id : s.loka_id;
}

// Calls fn(aarIdx, uge, w, row number, row) for every live row of the
// period's weeks whose participant of kind art is obj, once per event.
template <class Fn>
void ForHverRaekke(const TalPeriodeRec &p, char art, uint32_t obj, Fn fn) {
  // The week range is clamped to the period's real weeks, so the 0 and AntalUger + 1 indices of
  // DatoIndeks scan nothing extra.
  const UgeIndeks fra = std::max<UgeIndeks>(p.FraIdx, 1);
  const UgeIndeks til = std::min<UgeIndeks>(p.TilIdx, SkemaPeriode.AntalUger);
  for (UgeIndeks w = fra; w <= til; ++w) {
    uint8_t aar, uge;
    if (!UgeAdresse(w, &aar, &uge)) continue;
    const TabVar *b = UgeBucket(aar, uge);
    uint32_t sidsteForste = 0;
    // Row 0 of a bucket is skipped, as it is in every bucket walk here.
    for (uint32_t r = 1; b && r < b->wRecCnt; ++r) {
      const SkeRec *s = Raekke(b, r);
      if (!s || Deltager(*s, art) != obj || !SkeRaekkeLever(s->Status)) continue;
      // Only adjacent rows sharing a nonzero Forste collapse into one event. sidsteForste restarts
      // at 0 in each week.
      if (s->Forste != 0 && s->Forste == sidsteForste) continue;
      sidsteForste = s->Forste;
      fn(aar, uge, w, r, *s);
    }
  }
}

void Laeg(int32_t *p, int64_t v) {
  // A null target is ignored. The sum is formed in 64 bits and saturated, so adding to INT32_MAX
  // stays at INT32_MAX.
  if (p) *p = static_cast<int32_t>(std::clamp<int64_t>(*p + v, INT32_MIN, INT32_MAX));
}

void TilfoejRolle(RolleTalListe *l, uint32_t rolle, int32_t lektioner, float timer) {
  if (!l) return;
  // A role already listed is merged into its line. The second bound also keeps an Antal above
  // MAX_ROLLETAL from reading past Post.
  for (uint32_t i = 0; i < l->Antal && i < MAX_ROLLETAL; ++i) {
    if (l->Post[i].rolle == rolle) {
      Laeg(&l->Post[i].Lektioner, lektioner);
      l->Post[i].Timer += timer;
      return;
    }
  }
  if (l->Antal >= MAX_ROLLETAL) return;
  l->Post[l->Antal++] = RolleTal{rolle, lektioner, timer};
}

// Turns a day into its month by dropping the day digits: 20240517 becomes 202405.
Dato AfMaaned(Dato d) { return d / 100; }

}  // namespace

LRESULT TalSpoerg(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return hwnd ? SendMessageA(hwnd, msg, wParam, lParam) : 0;
}

char VisningsBogstav(HWND hwnd) {
  const char c = static_cast<char>(TalSpoerg(hwnd, VISNINGSBOGSTAV, 0, 0) & 0xFF);
  // Only the low byte of the answer is read. Any letter but 'D' or 'T' means the lesson view.
  return c == 'D' || c == 'T' ? c : 'L';
}

void TalPeriode(HWND hwnd, int art, UgeIndeks w, Dato nedre, Dato oevre, TalPeriodeRec *p) {
  const VisningsTilstandRec &v = Visning(hwnd);
  // spaend counts inclusively and gives 0 when the span is reversed. Slots 1..8 over weekdays 1..5
  // give 8 * 5 = 40 cells.
  auto spaend = [](uint32_t a, uint32_t b) -> uint32_t { return b >= a ? b - a + 1 : 0; };
  uint32_t celler = v.Ugedag >= 1 && v.Ugedag <= 7
                        ? spaend(v.FoersteSlot, v.SidsteSlot)
                        : spaend(v.FoersteUgedag, v.SidsteUgedag) * spaend(v.FoersteSlot, v.SidsteSlot);
  const Uge uge = IndeksTilUge(Klem(w));
  const Dato man = UgeDagTilDato(uge, 1), soen = UgeDagTilDato(uge, 7);
  Dato fra = nedre, til = oevre;
  // TALPER_IALT, TALPER_PERIODE and unknown kinds keep the bounds unchanged.
  switch (art) {
    case TALPER_UGE: fra = man; til = soen; break;
    case TALPER_AKK: til = soen; break;
    case TALPER_DAG:
      til = UgeDagTilDato(uge, v.Ugedag >= 1 && v.Ugedag <= 7 ? v.Ugedag : 7);
      // The current slot becomes the day's cell limit, so the last day counts only lessons up to
      // it.
      celler = v.AktuelSlot;
      break;
    case TALPER_FOER: {
      til = man ? ForrigeDato(man) : 0;  // the Sunday before
      // With 0 cells, RaekkeTaeller lets the last day's rows count only up to the current slot.
      celler = 0;
      break;
    }
    case TALPER_EFTER: fra = man; celler = 0; break;
    default: break;
  }
  // The result is always intersected with nedre..oevre. This can leave Fra > Til, which then
  // counts nothing.
  p->Fra = std::max(fra, nedre);
  p->Til = std::min(til, oevre);
  p->FraIdx = DatoIndeks(p->Fra);
  p->TilIdx = DatoIndeks(p->Til);
  p->CellerPrDag = celler;
}

bool SkemabegObjektTal(uint8_t aarIdx, uint8_t uge, uint32_t raekke, char art, uint32_t objekt, float *pTimer,
                       int32_t *pLektioner, int32_t *pLaererLektioner, RolleTalListe *pRoller, bool fFlag) {
  const SkeRec *s = Raekke(UgeBucket(aarIdx, uge), raekke);
  if (!s) return true;
  // One record is kept across calls and refilled here for the event of this row.
  static AnfoAktiGrundRec g;
  // An event is addressed by its first row. Forste 0 means the row is its own first.
  const uint32_t forste = s->Forste ? s->Forste : raekke;
  // An event whose header cannot be set adds nothing, yet the call still answers true.
  if (!SaetAnfoAktiGrundHoved(aarIdx, uge, forste, &g)) return true;
  AllokerAnfoAktiGrund(&g);
  FyldAnfoAktiGrund(aarIdx, uge, forste, &g);
  BeregnAnfoTimer(&g);

  if (art == 'M') {
    // Whether the event is a star event is decided by its first activity alone.
    const bool stjerne = g.AntalAkti > 0 && IsStjerneAkti(g.AktiGrundTab[0].akti);
    for (uint32_t i = 0; i < g.AntalAnfo; ++i) {
      const AnfoGrundPost &e = g.AnfoGrundTab[i];
      if (e.anfo != objekt || !GyldigRef(&tvskemarol, e.skemarol)) continue;
      // Hours are added before the counting test, so an employment can gain hours without lessons.
      if (pTimer) *pTimer += e.Timer;
      const SkemarolRec *r = TabRec<SkemarolRec>(tvskemarol, e.skemarol);
      const bool taeller = stjerne ? GlobalIndstillinger.taelstjernemeda != 0
                                   : (r->Genererer_timeposter == 'J' || GlobalIndstillinger.taelmedabooking);
      if (!taeller) continue;
      const int32_t L = Tusindedele(e.Faktor);
      Laeg(pLektioner, L);
      TilfoejRolle(pRoller, e.skemarol, L, e.Timer);
    }
  } else if (art == 'K') {
    // The activity counts when fewer teachers are sick than booked. With no teachers at all, it
    // counts only when bookings are set to count.
    const bool taeller = g.AntalLaerere > g.AntalSyge || (g.AntalLaerere == 0 && GlobalIndstillinger.taelaktibooking);
    for (uint32_t i = 0; i < g.AntalAkti; ++i) {
      const AktiGrundPost &a = g.AktiGrundTab[i];
      if (a.akti != objekt) continue;
      if (pTimer) *pTimer += a.Timer;
      const int32_t L = Tusindedele(a.Lektionsvaerdi);
      // With fFlag set, every matching activity adds its lessons. Otherwise only counted, non-OVAK
      // ones do (see below).
      if (fFlag) Laeg(pLektioner, L);
      if (!taeller || IsOvakAkti(a.akti)) continue;
      // Teacher lessons are the lesson value times the teachers not sick. With 3 teachers, 1 sick
      // and L = 1000, this adds 2000.
      const int64_t laerere = g.AntalLaerere > g.AntalSyge ? int64_t(g.AntalLaerere) - g.AntalSyge : 0;
      Laeg(pLaererLektioner, laerere * L);
      if (!fFlag) Laeg(pLektioner, L);
      // Each employment of the event gets a role line with the activity's lessons and its hours
      // scaled by Andel.
      for (uint32_t k = 0; k < g.AntalAnfo; ++k)
        TilfoejRolle(pRoller, g.AnfoGrundTab[k].skemarol, L, a.Andel * g.AnfoGrundTab[k].Timer);
    }
  } else if (art == 'L') {
    for (uint32_t i = 0; i < g.AntalLoka; ++i) {
      const LokaGrundPost &l = g.LokaGrundTab[i];
      if (l.loka != objekt) continue;
      const int32_t L = Tusindedele(l.Lektionsvaerdi);
      Laeg(pLektioner, L);
      // Rooms carry no hours, only lessons per room role.
      TilfoejRolle(pRoller, l.lokrolle, L, 0.0f);
    }
  }
  return true;
}

int32_t AnfoUgeLektioner(HWND, uint32_t anfo, UgeIndeks w) {
  uint8_t aar, uge;
  if (!UgeAdresse(w, &aar, &uge)) return 0;
  const TabVar *b = UgeBucket(aar, uge);
  int64_t sum = 0;
  for (uint32_t r = 1; b && r < b->wRecCnt; ++r) {
    const SkeRec *s = Raekke(b, r);
    if (!s || s->anfo_id != anfo || !SkeRaekkeLever(s->Status) || !UndervisningsRolle(s->skemarol_id)) continue;
    // A row without a standard lesson count counts as one lesson. For example, 1.5 gives 1500 and
    // 0 gives 1000.
    sum += s->Antal_std_lektioner > 0 ? std::llround(double(s->Antal_std_lektioner) * 1000.0) : 1000;
  }
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

bool AnfoTreUgerTimer(HWND, uint32_t anfo, UgeIndeks w, float *pTimer) {
  // The window is weeks w - 2 .. w, so it needs w of at least 2.
  if (w < 2) return false;
  uint64_t minutter = 0;
  for (UgeIndeks u = w - 2; u <= w; ++u) {
    uint8_t aar, uge;
    if (!UgeAdresse(u, &aar, &uge)) continue;
    const TabVar *b = UgeBucket(aar, uge);
    for (uint32_t r = 1; b && r < b->wRecCnt; ++r) {
      const SkeRec *s = Raekke(b, r);
      if (!s || s->anfo_id != anfo || !SkeRaekkeLever(s->Status) || !UndervisningsRolle(s->skemarol_id)) continue;
      // Weeks that have no address are skipped, and the rows of the others add their minutes.
      minutter += MinutterMellem(s->Starttid, s->Sluttid);
    }
  }
  // For example, 270 minutes give 4.5 hours.
  if (pTimer) *pTimer = static_cast<float>(minutter / 60.0);
  return true;
}

bool AnfoPeriodeTal(HWND hwnd, uint32_t anfo, UgeIndeks w, float *pTimer, int32_t *pLektioner, int art,
                    RolleTalListe *pRoller) {
  Dato sf, st;
  if (!OpgoerelsesPeriode(hwnd, anfo, w, &sf, &st)) return false;
  TalPeriodeRec p;
  TalPeriode(hwnd, art, w, sf, st, &p);
  const VisningsTilstandRec &v = Visning(hwnd);
  ForHverRaekke(p, 'M', anfo, [&](uint8_t aar, uint8_t uge, UgeIndeks u, uint32_t r, const SkeRec &s) {
    if (!RaekkeTaeller(p, RaekkeDato(u, s), RaekkeLektion(s), v)) return;
    // Teacher lessons are not gathered for an employment, and fFlag is off.
    SkemabegObjektTal(aar, uge, r, 'M', anfo, pTimer, pLektioner, nullptr, pRoller, false);
  });
  return true;
}

void AktiPeriodeTal(HWND hwnd, uint32_t akti, float *pPostTimer, float *pBegTimer, int32_t *pLaererLektioner,
                    int32_t *pElevLektioner, int art) {
  const AktiRec *a = GyldigRef(&tvakti, akti) ? TabRec<AktiRec>(tvakti, akti) : nullptr;
  if (!a) return;
  // An activity without dates runs the whole period.
  const Dato nedre = a->Fradato ? a->Fradato : SkemaPeriode.FraDato;
  const Dato oevre = a->Tildato ? a->Tildato : SkemaPeriode.TilDato;
  TalPeriodeRec p;
  // The period is built around the schedule's current week, not around a shown week.
  TalPeriode(hwnd, art, SkemaPeriode.AktuelUgeIndeks, nedre, oevre, &p);
  // Every kind except TALPER_IALT recounts the rows. TALPER_IALT reads the monthly count table
  // instead.
  if (art != TALPER_IALT) {
    const VisningsTilstandRec &v = Visning(hwnd);
    ForHverRaekke(p, 'K', akti, [&](uint8_t aar, uint8_t uge, UgeIndeks u, uint32_t r, const SkeRec &s) {
      if (!RaekkeTaeller(p, RaekkeDato(u, s), RaekkeLektion(s), v)) return;
      SkemabegObjektTal(aar, uge, r, 'K', akti, pBegTimer, pElevLektioner, pLaererLektioner, nullptr, false);
    });
    return;
  }
  Dato fra = 0, til = 0;
  // Per-year totals take the year of the window's view. Otherwise the activity's budget period is
  // used, and without one nothing is added.
  if (GlobalIndstillinger.aktisumperaar) {
    fra = AarStartDato(VisningsNr(hwnd));
    til = AarSlutDato(VisningsNr(hwnd));
  } else if (!FindBudtPeriode(akti, &fra, &til)) {
    return;
  }
  if (!AktiTalTab || akti >= TalDim.A || fra > til) return;
  // Month indices are clamped to 1..M. A range wholly outside the period's months adds nothing.
  const MaanedIndeks m1 = std::max<MaanedIndeks>(MaanedTilIndeks(AfMaaned(fra)), 1);
  const MaanedIndeks m2 = std::min<MaanedIndeks>(MaanedTilIndeks(AfMaaned(til)), TalDim.M);
  if (AfMaaned(til) < SkemaPeriode.FoersteMaaned || AfMaaned(fra) > SkemaPeriode.SidsteMaaned) return;
  for (MaanedIndeks m = m1; m <= m2; ++m) {
    // Rows have M + 1 cells because month index 0 is unused. Activity 3 with M = 12 reads cells 39
    // + m.
    const AktiTalCelle &c = AktiTalTab[static_cast<size_t>(akti) * (TalDim.M + 1) + m];
    if (pPostTimer) *pPostTimer += c.TimoakTimer;
    if (pBegTimer) *pBegTimer += c.Timer;
    Laeg(pLaererLektioner, c.LaererLektioner);
    Laeg(pElevLektioner, c.ElevLektioner);
  }
}

void AnfoPostTimer(HWND hwnd, uint32_t anfo, UgeIndeks w, float *pResultat, int art) {
  Dato sf, st;
  if (!pResultat || !OpgoerelsesPeriode(hwnd, anfo, w, &sf, &st)) return;
  TalPeriodeRec p;
  TalPeriode(hwnd, art, w, sf, st, &p);
  if (p.Fra > p.Til) return;
  // After a December the month jumps by 89 to the next January, so 202412 is followed by 202501.
  for (Maaned m = AfMaaned(p.Fra); m <= AfMaaned(p.Til); m = (m % 100 == 12 ? m + 89 : m + 1)) {
    const TabVar *b = TimoakBucketLaes(m);
    for (uint32_t r = 1; b && r < b->wRecCnt; ++r) {
      const TimoakRaekke *t = TabRec<TimoakRaekke>(*b, r);
      if (!t || t->anfo_id != anfo || !SkeRaekkeLever(t->Status) || t->Dato < p.Fra || t->Dato > p.Til) continue;
      // Rows default to 60 minutes an hour, so hours equal Timer / 100. Timer 150 with a found
      // norm of 45 gives 45 * 1.5 / 60 = 1.125.
      float norm = 60.0f;
      // Type is tested for nonzero first because strchr would also match the terminator for '\0'.
      if (t->Type && strchr("FHPA", t->Type)) {
        uint8_t plus = 0;
        float n = 0;
        if (AktiMinutnorm(t->Dato, t->akti_id, &n, &plus)) norm = n;
      }
      *pResultat += norm * (t->Timer / 100.0f) / 60.0f;
    }
  }
}

int32_t AnfoArbejdstidBidrag(HWND hwnd, uint32_t anfo, UgeIndeks w, int art) {
  Dato sf, st;
  if (!OpgoerelsesPeriode(hwnd, anfo, w, &sf, &st)) return 0;
  const AnfoRec *a = TabRec<AnfoRec>(tvanfo, anfo);
  if (!a || a->meda_id == 0) return 0;
  TalPeriodeRec p;
  TalPeriode(hwnd, art, w, sf, st, &p);
  uint64_t sum = 0;
  for (uint32_t n = 1; n < tvarbejdstid.wRecCnt; ++n) {
    const ArbejdstidRec *r = TabRec<ArbejdstidRec>(tvarbejdstid, n);
    // Only records with Status 10..29 inside the period count.
    if (!r || r->meda_id != a->meda_id || r->Status < 10 || r->Status > 29 || r->Dato < p.Fra || r->Dato > p.Til)
      continue;
    sum += r->Bidrag;
  }
  // The total is divided by 60, dropping the remainder, and capped so the * 1000 fits int32. For
  // example, 150 becomes 2 and then 2000.
  return static_cast<int32_t>(std::min<uint64_t>(sum / 60, INT32_MAX / 1000) * 1000);
}

int32_t LokaBelaegning(HWND hwnd, uint32_t loka, int art) {
  // The whole-period figure reads the room's stored thousandths for the current week's year
  // offset.
  if (art == TALPER_IALT) {
    const uint8_t aar = IndeksTilAarOffset(SkemaPeriode.AktuelUgeIndeks);
    if (!LokaSumTab || loka >= TalDim.R || aar >= TalDim.Y) return 0;
    return Hel(LokaSumTab[static_cast<size_t>(loka) * TalDim.Y + aar]);
  }
  const Uge aktuel = IndeksTilUge(SkemaPeriode.AktuelUgeIndeks);
  const Dato d = UgeDagTilDato(aktuel, 1);
  if (d == 0) return 0;
  TalPeriodeRec p;
  // Other kinds are bounded by the calendar year of the current week's Monday.
  TalPeriode(hwnd, art, SkemaPeriode.AktuelUgeIndeks, d / 10000 * 10000 + 101, d / 10000 * 10000 + 1231, &p);
  const VisningsTilstandRec &v = Visning(hwnd);
  const bool tid = VisningsBogstav(hwnd) == 'T';
  // One cell per lesson (or five-minute slot in the time view) of every
  // day; a row whose start lies in no lesson marks the slot of its start.
  std::vector<uint8_t> lek(7 * LEKTIONER_PR_DAG), slot(7 * TIDSSLOTS_PR_DAG);
  double sum = 0;
  UgeIndeks sidsteUge = 0;
  // ForHverRaekke walks week by week, so the grids are cleared whenever the week changes and
  // de-duplication stays within one week.
  ForHverRaekke(p, 'L', loka, [&](uint8_t, uint8_t, UgeIndeks u, uint32_t, const SkeRec &s) {
    if (u != sidsteUge) {
      std::fill(lek.begin(), lek.end(), 0);
      std::fill(slot.begin(), slot.end(), 0);
      sidsteUge = u;
    }
    const Dato rd = RaekkeDato(u, s);
    const uint32_t l = RaekkeLektion(s);
    // A nonzero date guarantees Dag is 1..7, which keeps both grid indexes in range.
    if (!rd || !RaekkeTaeller(p, rd, l, v)) return;
    uint8_t *celle = nullptr;
    if (!tid && l >= 1 && l <= LEKTIONER_PR_DAG) {
      celle = &lek[(s.Dag - 1) * LEKTIONER_PR_DAG + l - 1];
    } else {
      // Starttid is hours * 100 + minutes. A start of 1305 becomes 785 minutes.
      const uint32_t min = s.Starttid / 100 * 60 + s.Starttid % 100;
      if (min / 5 >= TIDSSLOTS_PR_DAG) return;
      celle = &slot[(s.Dag - 1) * TIDSSLOTS_PR_DAG + min / 5];
    }
    // A cell is counted once, so a second row in the same lesson or slot of the same day adds
    // nothing.
    if (*celle) return;
    *celle = 1;
    // The weight is the row's standard lessons, else its minutes over the standard lesson length
    // when that setting is on, else 1.
    if (s.Antal_std_lektioner > 0)
      sum += s.Antal_std_lektioner;
    else if (GlobalIndstillinger.standardlektion && GlobalIndstillinger.standardlektionslengde > 0)
      sum += double(MinutterMellem(s.Starttid, s.Sluttid)) / GlobalIndstillinger.standardlektionslengde;
    else
      sum += 1.0;
  });
  // Whole lessons come from the sum taken to thousandths and then rounded by Hel. For example, 2.5
  // gives 3.
  return Hel(sum * 1000.0);
}

int32_t PrimotalVaerdi(uint32_t anfo, const char *kode, Dato dato) {
  if (!kode) return 0;
  const bool aa = strcmp(kode, "AA") == 0;
  // The first matching record wins. For "AA" the record's date must also equal dato.
  for (uint32_t n = 1; n < tvprimotal.wRecCnt; ++n) {
    const PrimotalRec *p = TabRec<PrimotalRec>(tvprimotal, n);
    if (!p || p->anfo_id != anfo || !GyldigRef(&tvhontity, p->hontity_id)) continue;
    const HontityRec *h = TabRec<HontityRec>(tvhontity, p->hontity_id);
    if (!FeltErTekst(h->timetype, sizeof h->timetype, kode)) continue;
    if (aa && p->Dato != dato) continue;
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t(p->Enheder) * 10, INT32_MIN, INT32_MAX));
  }
  return 0;
}

namespace {

bool IPerioden(Dato d) { return d >= SkemaPeriode.FraDato && d <= SkemaPeriode.TilDato; }

// Sum of one MedTal slot over the months fra..til (YYYYMM) of the period.
double MaanedSum(const MedTalMaaned *mt, Maaned fra, Maaned til, int slot, int slot2 = -1) {
  double s = 0;
  const MaanedIndeks m1 = std::max<MaanedIndeks>(MaanedTilIndeks(fra), 1);
  const MaanedIndeks m2 = std::min<MaanedIndeks>(MaanedTilIndeks(til), MedTalM);
  if (til < SkemaPeriode.FoersteMaaned || fra > SkemaPeriode.SidsteMaaned) return 0;
  for (MaanedIndeks m = m1; m <= m2; ++m) {
    s += mt[m][slot];
    if (slot2 >= 0) s -= mt[m][slot2];
  }
  return s;
}

}  // namespace

bool AnfoFravaerSaldo(HWND hwnd, uint32_t anfo, UgeIndeks w, int32_t *pPrimo, int32_t *pIalt, int art) {
  const VisningsTilstandRec &v = Visning(hwnd);
  const uint8_t dag = v.Ugedag >= 1 && v.Ugedag <= 7 ? v.Ugedag : 1;
  const Dato d = UgeDagTilDato(IndeksTilUge(Klem(w)), dag);
  Dato sf, st;
  const bool inde = OpgoerelsesPeriode(hwnd, anfo, w, &sf, &st);
  // Without a valid statement period the opening balance is still computed, but the period total
  // stays 0.
  if (!inde) {
    if (d == 0) return false;
    sf = GlobalIndstillinger.anfosumperaar ? d / 10000 * 10000 + 101 : GetOpgPerFra(d, anfo);
    st = GlobalIndstillinger.anfosumperaar ? d / 10000 * 10000 + 1231 : GetOpgPerTil(d, anfo);
  }
  const MedTalMaaned *mt = MedTalFor(anfo);
  if (!mt || sf == 0 || (art != 1 && art != 2)) return false;
  const Maaned m0 = AfMaaned(sf);
  // The month before the start: 202401 gives 202312 and 202405 gives 202404.
  const Maaned foer = m0 % 100 == 1 ? (m0 / 100 - 1) * 100 + 12 : m0 - 1;
  const Dato e = SidsteDatoIMaaned(foer);
  double primo, ialt = 0;
  // Kind 1 opens with the "AA" value dated the last day of that month. If that day lies in the
  // schedule period, MedTal slot 16 of that month replaces it.
  if (art == 1) {
    primo = PrimotalVaerdi(anfo, "AA", e);
    if (IPerioden(e)) {
      const MaanedIndeks me = MaanedTilIndeks(foer);
      if (me >= 1 && me <= MedTalM) primo = mt[me][16];
    }
  } else {
    primo = PrimotalVaerdi(anfo, "O", e);
    // Kind 2 adds, to the "O" value, slot 18 less slot 17 from the period's first month through
    // the month before.
    if (IPerioden(e)) primo += MaanedSum(mt, SkemaPeriode.FoersteMaaned, foer, 18, 17);
  }
  if (inde) ialt = MaanedSum(mt, m0, AfMaaned(st), art == 1 ? 15 : 17);
  if (pPrimo) *pPrimo = Hel(primo);
  if (pIalt) *pIalt = Hel(ialt);
  return true;
}

bool AnfoMedTalAarSum(HWND hwnd, uint32_t anfo, UgeIndeks w, int32_t *pSum, int art) {
  Dato sf, st;
  const MedTalMaaned *mt = MedTalFor(anfo);
  if (!mt || (art != 1 && art != 2) || !OpgoerelsesPeriode(hwnd, anfo, w, &sf, &st)) return false;
  // The statement period's months are summed from slot 19 or 20 and rounded to whole units.
  if (pSum) *pSum = Hel(MaanedSum(mt, AfMaaned(sf), AfMaaned(st), art == 1 ? 19 : 20));
  return true;
}
