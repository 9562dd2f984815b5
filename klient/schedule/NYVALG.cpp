// The entry window's selection lists. Every build and every mark pass is a
// linear walk over a table or a week bucket; record numbers read from rows
// and relations are checked against the tables and the mark arrays before
// they are used as indexes.
#include "FONTE.h"
#include "NYVALG.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "AVS.h"
#include "BRIKINDVIN.h"
#include "BESKEDER.h"
#include "DATO.h"
#include "ENSDC.h"
#include "FARVER.h"
#include "INDSTIL.h"
#include "KATALOG.h"
#include "OBJFELT.h"
#include "RECPRED.h"
#include "SKEBEG.h"
#include "SKEMA.h"
#include "SKEMARK.h"
#include "SKEVIS.h"
#include "SWITCH.h"
#include "SWITCHTEGN.h"
#include "tavo/assert.h"

namespace {

struct Tabel {
  const TabDesc *td;
  TabVar *tv;
};

// One letter per list kind, in the FOCUS order that kTomHukommelse and TabelFor also follow.
// HentDifValg maps the letters 'K', 'U', 'M', 'L' and 'R' to the event's current choice; '/' gives
// 0.
constexpr char kBogstav[kAntalDifValg] = {'K', 'U', 'M', 'L', 'R', '/'};

// Gives null for a focus outside the six kinds, so callers must stay below kAntalDifValg before
// using .tv.
Tabel TabelFor(uint8_t fokus) {
  switch (fokus) {
    case FOCUS_AKTI: return {&tdakti, &tvakti};
    case FOCUS_SKFA: return {&tdskfa, &tvskfa};
    case FOCUS_ANFO: return {&tdanfo, &tvanfo};
    case FOCUS_LOKA: return {&tdloka, &tvloka};
    case FOCUS_RISY: return {&tdrisy, &tvrisy};
    case FOCUS_SPESKE: return {&tdsls_koder, &tvsls_koder};
    default: return {nullptr, nullptr};
  }
}

// Status 10 to 29 inclusive counts as active.
bool Aktiv(uint8_t status) { return status >= 10 && status <= 29; }

const AktiRec *Akti(uint32_t n) { return TabRec<AktiRec>(tvakti, n); }
const RisyRec *Risy(uint32_t n) { return TabRec<RisyRec>(tvrisy, n); }

// The mark byte of a record, or null past the array.
uint8_t *Maerke(DifValg &v, uint32_t recnr) {
  return v.Maerker && recnr < v.AntalMaerker ? &v.Maerker[recnr] : nullptr;
}
uint8_t MaerkeAf(const DifValg &v, uint32_t recnr) {
  return v.Maerker && recnr < v.AntalMaerker ? v.Maerker[recnr] : 0;
}
// A record number past the mark array is ignored, so marks from stray references change nothing.
void SaetBit(DifValg &v, uint32_t recnr, uint8_t bit) {
  if (uint8_t *m = Maerke(v, recnr)) *m |= bit;
}

// The kind's list emptied as a build starts.
void Nulstil(DifValg &v) {
  // IndholdBredde 0 makes DifValgDetaljeBredde measure the list again.
  std::free(v.ObjTab);
  v.ObjTab = nullptr;
  v.Antal = 0;
  v.Aktuel = v.ForrigeAktuel = 0;
  v.DetaljeKolonner = 1;
  v.IndholdBredde = 0;
}

// Example: the first add, with Antal 0, reallocates room for 2 entries, sets entry 0 to 0 and
// entry 1 to recnr, and leaves Antal at 1.
void Tilfoej(DifValg &v, uint32_t recnr, const char *navn) {
  // Entry 0 holds nothing, so the list is one longer than its count.
  auto *ny = static_cast<uint32_t *>(std::realloc(v.ObjTab, (static_cast<size_t>(v.Antal) + 2) * sizeof(uint32_t)));
  // The kind's text from kTomHukommelse is the assertion message, naming which list ran out of
  // memory.
  if (!ny) ::tavo::AssertFailed(navn, ::tavo::ModuleName(__FILE__), __LINE__);
  v.ObjTab = ny;
  if (v.Antal == 0) v.ObjTab[0] = 0;
  v.ObjTab[++v.Antal] = recnr;
}

// Assertion texts for a failed list growth, indexed by FOCUS kind.
const char *const kTomHukommelse[kAntalDifValg] = {
    "B->DifValg[FOCUS_AKTI].ObjTab != NULL", "B->DifValg[FOCUS_SKFA].ObjTab != NULL",
    "B->DifValg[FOCUS_ANFO].ObjTab != NULL", "B->DifValg[FOCUS_LOKA].ObjTab != NULL",
    "B->DifValg[FOCUS_RISY].ObjTab != NULL", "B->DifValg[FOCUS_SPESKE].ObjTab != NULL"};

// The weekday from DatoTilUge is dropped; only the week's index is returned.
UgeIndeks UgeIndeksAf(Dato d) {
  Uge u = 0;
  uint8_t dag = 0;
  DatoTilUge(d, &u, &dag);
  return UgeTilIndeks(u);
}

// Both ends count as inside.
bool IUgen(uint32_t start, uint32_t slut, Uge uge) { return start <= uge && uge <= slut; }

// At least one bit in common. With the all-ones mask that AllokerDifValg sets by default, any
// non-zero group passes; group 0 never does.
bool IGrupper(const DifValg &v, uint32_t gruppe) { return (gruppe & v.GruppeMaske) != 0; }

// The 1-based position of a record in a list; 0 when it is not listed.
uint32_t Position(const DifValg &v, uint32_t recnr) {
  // Record 0 is never listed, since entry 0 of every list is empty.
  if (!recnr) return 0;
  for (uint32_t i = 1; i <= v.Antal; ++i)
    if (v.ObjTab[i] == recnr) return i;
  return 0;
}

// All builds, marks and colours read the event being composed through this accessor.
const AVS &E() { return AktuelAVS; }

uint32_t FoersteAkti(const AVS &e) { return e.aktiAntal && e.aktiTab ? e.aktiTab[0] : 0; }

// ---- the planning module's mutex: tried, never waited for.
enum class Plan { Uden, Taget, Optaget };
// The wait has zero timeout. An abandoned mutex is owned by the caller as well, so it counts as
// taken. Without a mutex the reads go ahead unlocked.
Plan ProevPlan() {
  if (!hPlanMutex) return Plan::Uden;
  const DWORD r = WaitForSingleObject(hPlanMutex, 0);
  return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED ? Plan::Taget : Plan::Optaget;
}
// Releases only what ProevPlan actually took.
void SlipPlan(Plan p) {
  if (p == Plan::Taget) ReleaseMutex(hPlanMutex);
}

// The fffagfordl row of the event's date with the largest student lessons
// among those the predicate keeps (a tie goes to the later row); the field
// the caller wants of it, 0 when none or while the mutex is busy.
template <class Hold, class Felt>
uint32_t StoersteFordeling(Dato dato, Hold hold, Felt felt) {
  const Plan p = ProevPlan();
  // While the planning module holds the mutex, the caller gets 0, the same as no row found.
  if (p == Plan::Optaget) return 0;
  uint32_t bedst = 0, fundet = 0;
  bool nogen = false;
  for (uint32_t r = 1; r < tvfffagfordl.wRecCnt; ++r) {
    const FffagfordlRec *f = TabRec<FffagfordlRec>(tvfffagfordl, r);
    if (!hold(*f) || f->Fradato > dato || dato > f->Tildato) continue;
    // The first kept row is taken whatever its count, even 0 lessons; later rows replace it at an
    // equal or larger count.
    if (!nogen || f->Elevlektioner >= bedst) {
      bedst = f->Elevlektioner;
      fundet = felt(*f);
      nogen = true;
    }
  }
  SlipPlan(p);
  return fundet;
}

// Planned distribution, subject distribution or competence of an
// employment in a subject of an activity at a date; 0 for none.
uint8_t FordelingsFarve(uint32_t anfo, uint32_t skfa, uint32_t akti, Dato dato) {
  // Checked in this order, so a planned distribution outranks a subject distribution, which
  // outranks competence.
  if (FFFagfordlFindes(anfo, skfa, akti, dato)) return VFARVE_PLANFORDELING;
  if (FagfordlFindes(anfo, skfa, akti, dato)) return VFARVE_FAGFORDL;
  if (AnfoHarKompetence(anfo, skfa, dato)) return VFARVE_KOMPETENCE;
  return 0;
}

// The week index (1-based into the marked block) to its cells of one day.
const uint8_t *DagCeller(const BrikIndStruct *b, uint32_t w, uint32_t dag) {
  // BlokTab holds BlokUger weeks of 7 days of kBlokSlots cells each; week index 0 is refused.
  // Example: w 2, dag 3 starts at (2*7 + 2) * kBlokSlots.
  if (!b->BlokTab || w == 0 || w >= b->BlokUger || dag < 1 || dag > 7) return nullptr;
  return b->BlokTab + (static_cast<size_t>(w) * 7 + dag - 1) * kBlokSlots;
}

// Time placement 'T' uses 288 five-minute cells (24 * 12); the other placements use one cell per
// lesson.
uint32_t DagCelleAntal(const BrikIndStruct *) { return E().Placering == 'T' ? 288 : kLektionerPrDag; }

// Whether any of the n cells has a bit of maske, eight cells at a time: the
// mark passes ask it for every day of every week.
bool CelleMed(const uint8_t *c, uint32_t n, uint8_t maske) {
  // Multiplying repeats the mask in all eight bytes, for example 0x01 becomes 0x0101010101010101.
  // memcpy reads the eight cells without an aligned load, and the second loop tests the n % 8
  // cells left over.
  const uint64_t ord = 0x0101010101010101ull * maske;
  uint32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t v;
    std::memcpy(&v, c + i, 8);
    if (v & ord) return true;
  }
  for (; i < n; ++i)
    if (c[i] & maske) return true;
  return false;
}

bool DagMarkeret(const BrikIndStruct *b, uint32_t w, uint32_t dag) {
  const uint8_t *c = DagCeller(b, w, dag);
  return c && CelleMed(c, DagCelleAntal(b), BLOK_VALGT);
}

struct Spand {
  Klokkeslaet start, slut;
};

// The marked spans of one day of a week.
void DagensSpand(const BrikIndStruct *b, uint32_t w, uint32_t dag, std::vector<Spand> *ud) {
  ud->clear();
  const uint8_t *c = DagCeller(b, w, dag);
  if (!c) return;
  const AVS &e = E();
  const uint32_t n = DagCelleAntal(b);
  if (e.Placering == 'D') {
    if (DagMarkeret(b, w, dag)) ud->push_back({b->Starttid, b->Sluttid});
    return;
  }
  if (e.Placering == 'T') {
    for (uint32_t i = 0; i < n; ++i) {
      if (!(c[i] & BLOK_VALGT)) continue;
      uint32_t j = i;
      while (j + 1 < n && (c[j + 1] & BLOK_VALGT)) ++j;
      // Example: cells 96..101 marked give i 96 and j 101. The span runs from 480 to 510 minutes
      // added to clock 0.
      ud->push_back({LaegMinutterTil(0, static_cast<int32_t>(i * 5)), LaegMinutterTil(0, static_cast<int32_t>((j + 1) * 5))});
      // Jumps past the run, so each run yields one span.
      i = j;
    }
    return;
  }
  if (const RisyRec *r = e.risy_id ? Risy(e.risy_id) : nullptr) {
    for (uint32_t i = 0; i < n; ++i)
      if ((c[i] & BLOK_VALGT) && r->Sluttid[i] > 0) ud->push_back({r->Starttid[i], r->Sluttid[i]});
    return;
  }
  // Without a ring system the lessons' times are those of the events the
  // schedule window shows in them.
  const SkeStruct *ske = b->SkemaSke;
  if (!ske || !ske->lpSkeVisListe) return;
  // Rows of other weeks in the window's list are skipped.
  const uint8_t aarIdx = IndeksTilAarOffset(w), ugeNr = static_cast<uint8_t>(IndeksTilUgeNr(w));
  for (uint32_t k = 1; k <= ske->SkeVisAntal; ++k) {
    const SkeVisListe &l = ske->lpSkeVisListe[k];
    if (l.AarIndeks != aarIdx || l.Uge != ugeNr) continue;
    const SkeRec *row = BegRaekkeLaes(l.AarIndeks, l.Uge, l.Forste);
    if (!row || row->Dag != dag) continue;
    uint32_t lektion = row->Lektion;
    // A row stored without a lesson gets one from its start time in its own ring system.
    if (!lektion) {
      uint8_t naer = 0;
      FindLektionForTid('L', &lektion, &naer, row->Starttid, row->risy_id);
    }
    // The 1-based lesson maps to cell lesson-1, and lessons past the day's cell count are dropped.
    if (lektion >= 1 && lektion <= n && (c[lektion - 1] & BLOK_VALGT)) ud->push_back({row->Starttid, row->Sluttid});
  }
}

// The collision flag of a room role or a schedule role; 0 when the role is not a record of its
// table.
char RolleFelt(const TabVar &tv, uint32_t rolle, bool lokale) {
  if (lokale) {
    const LokrolleRec *r = TabRec<LokrolleRec>(tv, rolle);
    return r ? r->Check_sammenfald : 0;
  }
  const SkemarolRec *r = TabRec<SkemarolRec>(tv, rolle);
  return r ? r->Check_skemasammenfald : 0;
}

}  // namespace

// ---------------------------------------------------------------- sizing

bool AllokerDifValg(BrikIndStruct *b) {
  // Each kind's mark array is indexed by record number and sized to its table's record count, at
  // least 1. A group mask of 0 becomes all groups. false on the first failed allocation, with the
  // arrays allocated before it kept.
  for (uint8_t k = 0; k < kAntalDifValg; ++k) {
    DifValg &v = b->Valg[k];
    v.Bogstav = kBogstav[k];
    if (!v.GruppeMaske) v.GruppeMaske = 0xFFFFFFFFu;
    const Tabel t = TabelFor(k);
    std::free(v.Maerker);
    v.AntalMaerker = t.tv->wRecCnt ? t.tv->wRecCnt : 1;
    v.Maerker = static_cast<uint8_t *>(std::calloc(v.AntalMaerker, 1));
    if (!v.Maerker) return false;
  }
  const uint32_t anfo = tvanfo.wRecCnt ? tvanfo.wRecCnt : 1, loka = tvloka.wRecCnt ? tvloka.wRecCnt : 1;
  std::free(b->AnfoRolle);
  std::free(b->AnfoMinut);
  std::free(b->AnfoRolleLaast);
  std::free(b->LokaRolle);
  b->AnfoPladser = anfo;
  b->AnfoRolle = static_cast<uint32_t *>(std::calloc(anfo, sizeof(uint32_t)));
  // AnfoMinut is not zeroed by malloc, so the loop below sets every entry to -1, meaning no
  // minutes given.
  b->AnfoMinut = static_cast<float *>(std::malloc(anfo * sizeof(float)));
  b->AnfoRolleLaast = static_cast<uint8_t *>(std::calloc(anfo, 1));
  b->LokaPladser = loka;
  b->LokaRolle = static_cast<uint32_t *>(std::calloc(loka, sizeof(uint32_t)));
  if (!b->AnfoRolle || !b->AnfoMinut || !b->AnfoRolleLaast || !b->LokaRolle) return false;
  for (uint32_t i = 0; i < anfo; ++i) b->AnfoMinut[i] = -1.0f;
  return true;
}

// ---------------------------------------------------------------- builds

void ByggAktiValg(BrikIndStruct *b) {
  DifValg &v = b->Valg[FOCUS_AKTI];
  Nulstil(v);
  const AVS &e = E();
  std::vector<uint32_t> antal;
  // With a subject chosen, active subject-plan rows are counted per activity, and only activities
  // with a count above 0 are listed.
  if (e.skfa_id) {
    antal.assign(tvakti.wRecCnt ? tvakti.wRecCnt : 1, 0);
    for (uint32_t r = 1; r < tvskph.wRecCnt; ++r) {
      const SkphRec *p = TabRec<SkphRec>(tvskph, r);
      if (p->skfa_id == e.skfa_id && Aktiv(p->Status) && p->akti_id < antal.size()) ++antal[p->akti_id];
    }
  }
  for (uint32_t n = 1; n < tvakti.wRecCnt; ++n) {
    const AktiRec *a = Akti(n);
    // RisyOk must be exactly 1.
    if (a->RisyOk != 1 || (e.skfa_id && antal[n] == 0) || !Aktiv(a->Status)) continue;
    // The activity must span the week; names starting with '+' are never listed.
    if (!IUgen(a->StartUge, a->SlutUge, b->UgeNr) || a->Aktivitet[0] == '+') continue;
    // Without a chosen subject, '*' activities are listed regardless of the group mask.
    if (IGrupper(v, a->Gruppe) || (!e.skfa_id && a->Aktivitet[0] == '*')) Tilfoej(v, n, kTomHukommelse[FOCUS_AKTI]);
  }
}

void ByggSkfaValg(BrikIndStruct *b) {
  DifValg &v = b->Valg[FOCUS_SKFA];
  Nulstil(v);
  const AVS &e = E();
  const uint32_t fag = tvskfa.wRecCnt ? tvskfa.wRecCnt : 1;
  std::free(b->FagNiveau);
  // FagNiveau is rebuilt with each build. FagNiveauAntal is 0 when the allocation failed, which
  // keeps the painting code from indexing it.
  b->FagNiveau = static_cast<uint8_t *>(std::calloc(fag, 1));
  b->FagNiveauAntal = b->FagNiveau ? fag : 0;
  std::vector<uint32_t> antal(fag, 0);
  uint32_t maal = 1;
  // Without activities, each subject with any active plan row gets 1, and the goal is 1. With
  // activities, a subject is listed only when its count equals the number of activities. Example:
  // two activities and a subject planned for only one of them gives 1 against 2, so the subject is
  // not listed.
  if (!e.aktiAntal) {
    for (uint32_t r = 1; r < tvskph.wRecCnt; ++r) {
      const SkphRec *p = TabRec<SkphRec>(tvskph, r);
      if (Aktiv(p->Status) && p->skfa_id < fag) antal[p->skfa_id] = 1;
    }
  } else {
    maal = e.aktiAntal;
    for (uint32_t i = 0; i < e.aktiAntal; ++i)
      for (uint32_t r = 1; r < tvskph.wRecCnt; ++r) {
        const SkphRec *p = TabRec<SkphRec>(tvskph, r);
        if (p->akti_id != e.aktiTab[i] || !Aktiv(p->Status) || p->skfa_id >= fag) continue;
        ++antal[p->skfa_id];
        if (p->SkygFaget && b->FagNiveau) b->FagNiveau[p->skfa_id] = 1;
      }
  }
  for (uint32_t n = 1; n < tvskfa.wRecCnt; ++n) {
    const SkfaRec *s = TabRec<SkfaRec>(tvskfa, n);
    if (!Aktiv(s->Status)) continue;
    // A subject gets the level flag from a shadow-subject plan row, or from a Niveau other than
    // '-' while niveaufag is above 0.
    if (s->Niveau != '-' && GlobalIndstillinger.niveaufag > 0 && b->FagNiveau) b->FagNiveau[n] = 1;
    if (antal[n] == maal) Tilfoej(v, n, kTomHukommelse[FOCUS_SKFA]);
  }
}

void ByggDifValg(BrikIndStruct *b, uint8_t fokus) {
  if (fokus == FOCUS_AKTI) return ByggAktiValg(b);
  if (fokus == FOCUS_SKFA) return ByggSkfaValg(b);
  // Activities and subjects have their own builds above; the guard keeps TabelFor from returning
  // null for the loop.
  if (fokus >= kAntalDifValg) return;
  DifValg &v = b->Valg[fokus];
  Nulstil(v);
  const Tabel t = TabelFor(fokus);
  for (uint32_t n = 1; n < t.tv->wRecCnt; ++n) {
    bool med = false;
    switch (fokus) {
      case FOCUS_ANFO: {
        const AnfoRec *a = TabRec<AnfoRec>(tvanfo, n);
        med = Aktiv(a->Status) && IUgen(a->StartUge, a->SlutUge, b->UgeNr) &&
              (IGrupper(v, a->Gruppe) || IsStjerneMeda(n) || IsHashMeda(n));
        break;
      }
      case FOCUS_LOKA: {
        const LokaRec *l = TabRec<LokaRec>(tvloka, n);
        med = Aktiv(l->Status) && IUgen(l->StartUge, l->SlutUge, b->UgeNr) &&
              (IGrupper(v, l->Gruppe) || l->Lokalenr[0] == '*');
        break;
      }
      case FOCUS_RISY: {
        const RisyRec *r = Risy(n);
        // Only ring systems with status exactly 10 and marked as used.
        med = r->Status == 10 && r->Anvendt == 1;
        break;
      }
      default: {
        const Sls_koderRec *s = TabRec<Sls_koderRec>(tvsls_koder, n);
        med = s->Status == 10 && s->Anvendes == 'J';
        break;
      }
    }
    if (med) Tilfoej(v, n, kTomHukommelse[fokus]);
  }
}

// ---------------------------------------------------------------- marks

bool UgeHarMarkering(const BrikIndStruct *b, uint32_t w) {
  // Any bit in any cell counts here, not only BLOK_VALGT.
  if (!b->BlokTab) return false;
  for (uint32_t d = 1; d <= 7; ++d)
    if (const uint8_t *c = DagCeller(b, w, d))
      if (CelleMed(c, DagCelleAntal(b), 0xFF)) return true;
  return false;
}

void MarkerPeriode(BrikIndStruct *b, Dato fra, Dato til) {
  const AVS &e = E();
  // The marked dates, each tested once against a calendar.
  std::vector<Dato> datoer;
  const uint32_t fraW = UgeIndeksAf(fra), tilW = UgeIndeksAf(til);
  // Stops at week index 0 and at the end of the block.
  for (uint32_t w = fraW; w && w <= tilW && w < b->BlokUger; ++w)
    for (uint32_t d = 1; d <= 7; ++d)
      if (DagMarkeret(b, w, d)) datoer.push_back(UgeDagTilDato(IndeksTilUge(w), static_cast<uint8_t>(d)));
  // Each calendar is tested against all marked dates at most once; the lambda fills the entry on
  // first use.
  std::vector<uint8_t> kalender(tvskka.wRecCnt ? tvskka.wRecCnt : 1, 0);  // 0 unknown, 1 school days, 2 not
  auto skoledage = [&](uint32_t skka) {
    // A calendar number outside the table counts as school days only when no dates were marked.
    if (skka >= kalender.size()) return datoer.empty();
    if (!kalender[skka]) {
      kalender[skka] = 1;
      for (Dato d : datoer)
        if (!IsSkoledag(d, skka)) {
          kalender[skka] = 2;
          break;
        }
    }
    return kalender[skka] == 1;
  };
  DifValg &ak = b->Valg[FOCUS_AKTI];
  for (uint32_t n = 1; n < tvakti.wRecCnt; ++n) {
    const AktiRec *a = Akti(n);
    // Marks an activity whose dates do not cover the whole period from the first to the last
    // marked date.
    if (!(a->Fradato <= fra && a->Tildato >= til)) SaetBit(ak, n, MAERKE_PERIODE);
    if (const RisyRec *r = a->risy_id ? Risy(a->risy_id) : nullptr)
      if (r->Anvendt == 0) SaetBit(ak, n, MAERKE_RING_UBRUGT);
    if (!skoledage(a->skka_id)) SaetBit(ak, n, MAERKE_SKOLEFRI);
  }
  DifValg &fg = b->Valg[FOCUS_SKFA];
  for (uint32_t i = 0; i < e.aktiAntal; ++i)
    for (uint32_t r = 1; r < tvskph.wRecCnt; ++r) {
      const SkphRec *p = TabRec<SkphRec>(tvskph, r);
      if (p->akti_id != e.aktiTab[i]) continue;
      // The subject is marked when its plan pair lies outside at either end date. SaetBit only
      // adds bits; MarkerOptagne clears them beforehand.
      if (AktiUdenforPeriode(fra, p->akti_id, p->skfa_id) || AktiUdenforPeriode(til, p->akti_id, p->skfa_id))
        SaetBit(fg, p->skfa_id, MAERKE_PERIODE);
    }
  for (uint32_t n = 1; n < tvanfo.wRecCnt; ++n) {
    const AnfoRec *a = TabRec<AnfoRec>(tvanfo, n);
    if (a->Fradato > fra || a->Tildato < til) SaetBit(b->Valg[FOCUS_ANFO], n, MAERKE_PERIODE);
  }
  for (uint32_t n = 1; n < tvloka.wRecCnt; ++n) {
    const LokaRec *l = TabRec<LokaRec>(tvloka, n);
    if (l->Fradato > fra || l->Tildato < til) SaetBit(b->Valg[FOCUS_LOKA], n, MAERKE_PERIODE);
  }
}

void MarkerOptagne(BrikIndStruct *b) {
  const AVS &e = E();
  for (uint8_t k = FOCUS_AKTI; k <= FOCUS_RISY; ++k) {
    DifValg &v = b->Valg[k];
    // Clears every mark but selected and old for the kinds from activity to ring system; the
    // special-code list keeps its marks.
    for (uint32_t i = 0; v.Maerker && i < v.AntalMaerker; ++i) v.Maerker[i] &= MAERKE_VALGT | MAERKE_GAMMEL;
  }
  // Without its own block, the window borrows the schedule window's block and week count.
  if (!b->BlokTab && b->SkemaSke) {
    b->BlokTab = b->SkemaSke->BlokTab;
    b->BlokUger = b->SkemaSke->BlokUger;
  }
  bool markeret = false;
  Dato fra = 0, til = 0;
  // fra is the first marked date in week/day order and til the latest.
  for (uint32_t w = 1; w < b->BlokUger; ++w)
    for (uint32_t d = 1; d <= 7; ++d) {
      if (!DagMarkeret(b, w, d)) continue;
      const Dato dato = UgeDagTilDato(IndeksTilUge(w), static_cast<uint8_t>(d));
      if (!markeret) fra = dato;
      til = std::max(til, dato);
      markeret = true;
    }

  // Ring systems and activities on another ring system than the event.
  DifValg &rv = b->Valg[FOCUS_RISY], &av = b->Valg[FOCUS_AKTI];
  const RisyRec *eRisy = e.risy_id ? Risy(e.risy_id) : nullptr;
  // In lesson placement with a ring system and no activity, ring systems of another ring group are
  // marked.
  if (e.Placering == 'L' && eRisy && !e.aktiAntal)
    for (uint32_t n = 1; n < tvrisy.wRecCnt; ++n)
      if (n != e.risy_id && Risy(n)->RingeGruppe != eRisy->RingeGruppe) SaetBit(rv, n, MAERKE_RINGSYSTEM);
  // Whether an activity's rows can make anything busy (not a star or an
  // absence activity): 0 not known yet, 1 yes, 2 no. The busy pass asks it
  // for every row it finds, which the activity pass below answers for all.
  std::vector<uint8_t> kanOptage(tvakti.wRecCnt, 0);
  auto KanOptage = [&](uint32_t akti) {
    if (akti >= kanOptage.size()) return !IsStjerneAkti(akti) && !IsOvakAkti(akti);
    if (!kanOptage[akti]) kanOptage[akti] = !IsStjerneAkti(akti) && !IsOvakAkti(akti) ? 1 : 2;
    return kanOptage[akti] == 1;
  };
  // One pass over the activities for the ring system and the sort.
  const bool efterRisy = e.risy_id && e.aktiAntal, efterGruppe = eRisy && !e.aktiAntal && markeret;
  const bool sort = e.aktiAntal != 0, fravaer = sort && IsOvakAkti(FoersteAkti(e));
  if (efterRisy || efterGruppe || sort)
    for (uint32_t n = 1; n < tvakti.wRecCnt; ++n) {
      const AktiRec *a = Akti(n);
      if (efterRisy && a->risy_id != e.risy_id) SaetBit(av, n, MAERKE_RINGSYSTEM);
      if (efterGruppe) {
        const RisyRec *r = Risy(a->risy_id);
        if (!r || r->RingeGruppe != eRisy->RingeGruppe) SaetBit(av, n, MAERKE_RINGSYSTEM);
      }
      const bool ovak = FeltErTekst(a->Type, sizeof a->Type, "OVAK");
      // This pass fills kanOptage for every activity from its type and name. When the pass does
      // not run, the lambda fills the entries on demand.
      kanOptage[n] = !ovak && a->Aktivitet[0] != '*' ? 1 : 2;
      // Absence activities and ordinary activities do not mix.
      if (sort && ovak != fravaer) SaetBit(av, n, MAERKE_ANDEN_SORT);
    }
  // Without marked days there are no period or busy marks.
  if (!markeret) return;
  MarkerPeriode(b, fra, til);

  // Busy: live rows of the marked weeks that overlap a marked span: the row
  // starts before the span's end with the gap added, and the span before
  // the row's end with the gap added. Each span's end with the gap is worked
  // out once per week, a row's only for a row that starts before one.
  const int32_t gab = GlobalIndstillinger.sammenfaldsinterval;
  struct SpandGab {
    Klokkeslaet start, slutMedGab;
  };
  std::vector<Spand> spand;
  // Indexed by day 1..7; each week refills the days before its rows are read.
  std::vector<SpandGab> dagSpand[8];
  for (uint32_t w = 1; w < b->BlokUger; ++w) {
    if (!UgeHarMarkering(b, w)) continue;
    const uint8_t aarIdx = IndeksTilAarOffset(w), ugeNr = static_cast<uint8_t>(IndeksTilUgeNr(w));
    const TabVar *bucket = BegBucketLaes(aarIdx, ugeNr);
    // A bucket holding only the empty entry 0 is skipped.
    if (!bucket || bucket->wRecCnt < 2) continue;
    bool nogen = false;
    for (uint32_t d = 1; d <= 7; ++d) {
      DagensSpand(b, w, d, &spand);
      dagSpand[d].clear();
      for (const Spand &x : spand) dagSpand[d].push_back({x.start, LaegMinutterTil(x.slut, gab)});
      nogen |= !spand.empty();
    }
    if (!nogen) continue;
    const SkeRec *raekker = reinterpret_cast<const SkeRec *>(bucket->pbTab);
    for (uint32_t r = 1; r < bucket->wRecCnt; ++r) {
      const SkeRec *s = &raekker[r];
      // Only the window's own, undeleted rows with a day 1..7.
      if (!(s->Status & SKE_EGEN) || (s->Status & SKE_SLETTET) || s->Dag < 1 || s->Dag > 7) continue;
      const std::vector<SpandGab> &sp = dagSpand[s->Dag];
      if (sp.empty()) continue;
      const Klokkeslaet rStart = s->Starttid;
      bool over = false, harSlut = false;
      Klokkeslaet rSlutMedGab = 0;
      for (const SpandGab &x : sp) {
        if (!(rStart < x.slutMedGab)) continue;
        if (!harSlut) {
          // The row's end with gap is worked out once, and only when a span ends after the row
          // starts.
          rSlutMedGab = LaegMinutterTil(s->Sluttid, gab);
          harSlut = true;
        }
        if (x.start < rSlutMedGab) {
          over = true;
          break;
        }
      }
      if (!over) continue;
      if (s->akti_id && KanOptage(s->akti_id)) SaetBit(av, s->akti_id, MAERKE_OPTAGET);
      // An employee or room turns busy only when the row's role has the collision flag 'J'.
      if (s->anfo_id && RolleFelt(tvskemarol, s->skemarol_id, false) == 'J')
        SaetBit(b->Valg[FOCUS_ANFO], s->anfo_id, MAERKE_OPTAGET);
      if (s->loka_id && RolleFelt(tvlokrolle, s->lokrolle_id, true) == 'J')
        SaetBit(b->Valg[FOCUS_LOKA], s->loka_id, MAERKE_OPTAGET);
    }
  }
  // An edited event does not stand in its own way.
  if (b->Mode == 'R') {
    const AVS &g = GammelAVS;
    // For the edited event's own participants, every mark but selected, other sort and old is
    // cleared.
    constexpr uint8_t kBehold = MAERKE_VALGT | MAERKE_ANDEN_SORT | MAERKE_GAMMEL;
    for (uint32_t i = 0; i < g.aktiAntal; ++i)
      if (uint8_t *m = Maerke(av, g.aktiTab[i])) *m &= kBehold;
    for (uint32_t i = 0; i < g.lokaAntal; ++i)
      if (uint8_t *m = Maerke(b->Valg[FOCUS_LOKA], g.lokaTab[i])) *m &= kBehold;
    // Employees are cleared only when the old event has a role table and the role is a record of
    // it.
    for (uint32_t i = 0; i < g.anfoAntal; ++i)
      if (g.skemarolTab && TabRec<SkemarolRec>(tvskemarol, g.skemarolTab[i]))
        if (uint8_t *m = Maerke(b->Valg[FOCUS_ANFO], g.anfoTab[i])) *m &= kBehold;
  }
}

// ---------------------------------------------------------------- current entry

uint32_t HentDifValg(char art) {
  // The first participant of the kind, or the single ring system or subject; '/' and unknown
  // letters give 0.
  const AVS &e = E();
  switch (art) {
    case 'K': return e.aktiAntal && e.aktiTab ? e.aktiTab[0] : 0;
    case 'L': return e.lokaAntal && e.lokaTab ? e.lokaTab[0] : 0;
    case 'M': return e.anfoAntal && e.anfoTab ? e.anfoTab[0] : 0;
    case 'R': return e.risy_id;
    case 'U': return e.skfa_id;
    default: return 0;
  }
}


Dato DifValgDato(const BrikIndStruct *b) {
  // A day outside 1..7 is taken as day 1; without a week the date is 0.
  const uint8_t dag = E().Dag >= 1 && E().Dag <= 7 ? E().Dag : 1;
  return b->UgeNr ? UgeDagTilDato(b->UgeNr, dag) : 0;
}

namespace {

// The suggested 1-based row, 0 for none, in this order of preference: the event's own choice when
// listed; then by kind, the first selected special code, the planned or first subject, the planned
// or distributed employee, the related room, or the related activity.
uint32_t ForeslaaetRaekke(BrikIndStruct *b, uint8_t fokus) {
  DifValg &v = b->Valg[fokus];
  const AVS &e = E();
  const Dato dato = DifValgDato(b);
  // Example: an event with room 17 that stands at place 4 in the room list gives row 4.
  if (uint32_t p = Position(v, HentDifValg(v.Bogstav))) return p;
  if (fokus == FOCUS_SPESKE && v.Antal) {
    for (uint32_t i = 1; i <= v.Antal; ++i)
      if (MaerkeAf(v, v.ObjTab[i]) & MAERKE_VALGT) return i;
    return 0;
  }
  const uint32_t akti = FoersteAkti(e);
  if (fokus == FOCUS_SKFA && e.aktiAntal == 1 && e.anfoAntal == 1) {
    const uint32_t anfo = e.anfoTab[0];
    const uint32_t fag = StoersteFordeling(
        dato, [&](const FffagfordlRec &f) { return f.akti_id == akti && f.anfo_id == anfo && f.skfa_id; },
        [](const FffagfordlRec &f) { return f.skfa_id; });
    // A planned subject that is not in the list gives 0 rather than the first row.
    if (fag) return Position(v, fag);
  }
  if (fokus == FOCUS_SKFA && v.Antal && e.aktiAntal) return 1;
  if (fokus == FOCUS_ANFO && e.aktiAntal == 1 && e.skfa_id) {
    const uint32_t anfo = StoersteFordeling(
        dato, [&](const FffagfordlRec &f) { return f.akti_id == akti && f.skfa_id == e.skfa_id; },
        [](const FffagfordlRec &f) { return f.anfo_id; });
    if (uint32_t p = Position(v, anfo)) return p;
    uint32_t bedst = 0;
    const SkfaRec *s = TabRec<SkfaRec>(tvskfa, e.skfa_id);
    // The chain comes from the file: a step count bounds a loop in it.
    uint32_t trin = 0;
    // The chain is followed from the subject's first distribution, for at most as many steps as
    // the table has records.
    for (uint32_t n = s ? s->forste_fagfordl : 0; n && trin < tvfagfordl.wRecCnt; ++trin) {
      const FagfordlRec *f = TabRec<FagfordlRec>(tvfagfordl, n);
      if (!f) break;
      if (f->akti_id == akti && f->Fradato <= dato && dato <= f->Tildato)
        if (uint32_t p = Position(v, f->anfo_id); p && (!bedst || p < bedst)) bedst = p;
      n = f->neste_fagfordl_fag;
    }
    return bedst;
  }
  if (fokus == FOCUS_LOKA && e.aktiAntal == 1) {
    uint32_t bedst = 0;
    if (e.skfa_id)
      for (uint32_t r = 1; r < tvskfalokarel.wRecCnt; ++r) {
        const SkfalokarelRec *s = TabRec<SkfalokarelRec>(tvskfalokarel, r);
        // Every relation's room is a candidate when the chosen subject has a relation to it.
        if (!SkfalokarelFindes(e.skfa_id, s->loka_id)) continue;
        if (uint32_t p = Position(v, s->loka_id); p && (!bedst || p < bedst)) bedst = p;
      }
    if (!bedst && v.Antal) bedst = AlrelFoersteIListe(v.ObjTab, v.Antal, 'L', akti);
    return bedst;
  }
  if (fokus == FOCUS_AKTI && e.lokaAntal == 1 && v.Antal)
    return AlrelFoersteIListe(v.ObjTab, v.Antal, 'K', e.lokaTab[0]);
  return 0;
}

// The list pane's height in rows; at least one.
uint32_t SynligeRaekker(const BrikIndStruct *b) {
  const RECT &r = b->BoernRekt[BARN_LISTE];
  const int h = r.bottom - r.top;
  return h > 0 ? std::max<uint32_t>(1, static_cast<uint32_t>(h) / kDifValgRaekkeHoejde) : 1;
}

// Example: FoersteSynlige 1, 10 rows visible and Aktuel 15 give FoersteSynlige 6. Rows 6..15 show,
// and ScrollY becomes 5 row heights.
void RulTilAktuel(BrikIndStruct *b, DifValg &v) {
  v.AntalSynlige = SynligeRaekker(b);
  if (!v.FoersteSynlige) v.FoersteSynlige = 1;
  if (v.Aktuel) {
    if (v.Aktuel < v.FoersteSynlige) v.FoersteSynlige = v.Aktuel;
    else if (v.Aktuel >= v.FoersteSynlige + v.AntalSynlige) v.FoersteSynlige = v.Aktuel - v.AntalSynlige + 1;
  }
  v.ScrollY = (v.FoersteSynlige - 1) * kDifValgRaekkeHoejde;
}

}  // namespace

void OpdaterDifValg(BrikIndStruct *b, bool spring) {
  const uint8_t k = b->AktuelListe;
  if (k >= kAntalDifValg) return;
  DifValg &v = b->Valg[k];
  // spring only scrolls to the current row. The list is rebuilt and a row suggested only when the
  // kind's list is active, ListeAktiv 1.
  if (!spring && b->ListeAktiv[k] == 1) {
    v.Bygget = 1;
    ByggDifValg(b, k);
    const uint8_t gemt = b->AktuelListe;
    SorterValg(b);
    // AktuelListe is put back after SorterValg, so the list current before the sort stays current.
    b->AktuelListe = gemt;
    v.Aktuel = ForeslaaetRaekke(b, k);
    v.ForrigeAktuel = v.Aktuel;
  }
  RulTilAktuel(b, v);
}

// true unless the chosen role's collision flag is 'N'. A record past the role arrays, and any
// other kind, counts as checking.
bool RolleTjekkerSammenfald(const BrikIndStruct *b, char art, uint32_t recnr) {
  if (art == 'L') {
    if (!b->LokaRolle || recnr >= b->LokaPladser) return true;
    return RolleFelt(tvlokrolle, b->LokaRolle[recnr], true) != 'N';
  }
  if (art == 'M') {
    if (!b->AnfoRolle || recnr >= b->AnfoPladser) return true;
    return RolleFelt(tvskemarol, b->AnfoRolle[recnr], false) != 'N';
  }
  return true;
}

bool HarElevSammenfald(uint32_t akti, Dato fra, Dato til) {
  const AVS &e = E();
  // Off when the event has no activities or checkelevsammenfald is off.
  if (!e.aktiAntal || !GlobalIndstillinger.checkelevsammenfald) return false;
  auto iBegivenhed = [&](uint32_t a) { return std::find(e.aktiTab, e.aktiTab + e.aktiAntal, a) != e.aktiTab + e.aktiAntal; };
  for (uint32_t r = 1; r < tvelvrel2.wRecCnt; ++r) {
    const Elvrel2Rec *x = TabRec<Elvrel2Rec>(tvelvrel2, r);
    if (!x || x->Status == 0) continue;  // a deleted pair
    // A pair matches in either order: the row's activity on one side, any of the event's
    // activities on the other.
    const bool par = (x->akti1_id == akti && iBegivenhed(x->akti2_id)) || (x->akti2_id == akti && iBegivenhed(x->akti1_id));
    if (!par) continue;
    // Any pair inside the dates decides: an expired pair read later must
    // not hide a real overlap.
    if (fra && til && !(x->Startdato <= til && x->Slutdato >= fra)) continue;
    return true;
  }
  return false;
}

void DifValgMarkeretInterval(const BrikIndStruct *b, Dato *fra, Dato *til) {
  *fra = *til = 0;
  // fra is the first marked date and til the last, in week/day order; both stay 0 without marks.
  for (uint32_t w = 1; w < b->BlokUger; ++w)
    for (uint32_t d = 1; d <= 7; ++d)
      if (DagMarkeret(b, w, d)) {
        const Dato x = UgeDagTilDato(IndeksTilUge(w), static_cast<uint8_t>(d));
        if (!*fra) *fra = x;
        *til = x;
      }
}

bool DifValgTabel(uint8_t fokus, const TabDesc **td, TabVar **tv) {
  const Tabel t = TabelFor(fokus);
  *td = t.td;
  *tv = t.tv;
  // false for a focus outside the six kinds, with both outputs null.
  return t.td && t.tv;
}

// ---------------------------------------------------------------- colours

uint8_t DifValgRaekkeFarve(const BrikIndStruct *b, uint8_t fokus, uint32_t pos, bool harFokus) {
  if (fokus >= kAntalDifValg) return 0;
  const DifValg &v = b->Valg[fokus];
  // Starts from the current-row highlight. Each later match overwrites it, and saet ignores 0.
  // Example: an activity with a student collision that is also related to the room ends with the
  // relation colour.
  uint8_t farve = pos == v.Aktuel && pos ? (harFokus ? VFARVE_AKTUEL_FOKUS : VFARVE_AKTUEL) : 0;
  // Row 0, or a row past the list, gets only the highlight.
  if (!pos || pos > v.Antal) return farve;
  const uint32_t n = v.ObjTab[pos];
  const AVS &e = E();
  const Dato dato = DifValgDato(b);
  const uint32_t akti = FoersteAkti(e);
  auto saet = [&](uint8_t f) {
    if (f) farve = f;
  };
  if (fokus == FOCUS_AKTI) {
    Dato fra = 0, til = 0;
    DifValgMarkeretInterval(b, &fra, &til);
    if (HarElevSammenfald(n, fra, til)) saet(VFARVE_ELEVSAMMENFALD);
  }
  if (fokus == FOCUS_SKFA && e.lokaAntal == 1 && SkfalokarelFindes(n, e.lokaTab[0])) saet(VFARVE_RELATION);
  if (fokus == FOCUS_ANFO && e.aktiAntal == 1 && e.skfa_id) saet(FordelingsFarve(n, e.skfa_id, akti, dato));
  if (fokus == FOCUS_SKFA && e.aktiAntal == 1 && e.anfoAntal == 1) saet(FordelingsFarve(e.anfoTab[0], n, akti, dato));
  if (fokus == FOCUS_AKTI && e.lokaAntal == 1 && AlrelFindes(n, e.lokaTab[0])) saet(VFARVE_RELATION);
  if (fokus == FOCUS_LOKA &&
      ((e.skfa_id && SkfalokarelFindes(e.skfa_id, n)) || (e.aktiAntal == 1 && AlrelFindes(akti, n))))
    saet(VFARVE_RELATION);
  return farve;
}

uint8_t DifValgVistMaerke(const BrikIndStruct *b, uint8_t fokus, uint32_t recnr) {
  if (fokus >= kAntalDifValg) return 0;
  uint8_t m = MaerkeAf(b->Valg[fokus], recnr);
  // The busy mark is hidden for a record whose chosen role does not check collisions.
  if (!RolleTjekkerSammenfald(b, b->Valg[fokus].Bogstav, recnr)) m &= static_cast<uint8_t>(~MAERKE_OPTAGET);
  return m;
}

// One letter per row, from the first set bit in this order. 'E' covers any other bit, while the
// old mark alone shows blank.
char DifValgMaerkeTegn(uint8_t m) {
  if (m & MAERKE_VALGT) return 'X';
  if (m & MAERKE_OPTAGET) return '\xF7';  // ÷
  if (m & MAERKE_PERIODE) return 'U';
  if (m & MAERKE_RINGSYSTEM) return 'R';
  if (m & MAERKE_RING_UBRUGT) return 'M';
  if (m & MAERKE_SKOLEFRI) return 'S';
  if (m & MAERKE_ANDEN_SORT) return 'T';
  if (m & ~MAERKE_GAMMEL) return 'E';
  return ' ';
}

// ---------------------------------------------------------------- painting

namespace {

// What the computed fields of a detail row are told: the employment's
// chosen role and minutes, the room's chosen role.
void DetaljeValg(const BrikIndStruct *b, uint8_t k, uint32_t n, SwitchRaekkeValg *valg) {
  if (k == FOCUS_ANFO && n < b->AnfoPladser) {
    valg->Valg1 = static_cast<int32_t>(b->AnfoRolle ? b->AnfoRolle[n] : 0);
    // Minutes in hundredths; none given stays below 0.
    const float minut = b->AnfoMinut ? b->AnfoMinut[n] : -1.0f;
    // Example: 12.5 minutes becomes 1250. The value is capped at 1e7 minutes, so the product stays
    // within int32; NaN also fails the >= 0 test and gives -1.
    valg->Valg2 = !(minut >= 0) ? -1 : static_cast<int32_t>(std::lround(std::min(static_cast<double>(minut), 1e7) * 100.0));
  } else if (k == FOCUS_LOKA && n < b->LokaPladser) {
    valg->Valg1 = static_cast<int32_t>(b->LokaRolle ? b->LokaRolle[n] : 0);
  }
}

// Pane 0 is the list with its legend letter, pane 1 the detail columns shifted by DetaljeX. Rows
// fra..til are drawn, starting no lower than 1.
void TegnRaekker(BrikIndStruct *b, int rude, uint32_t fra, uint32_t til) {
  const uint8_t k = b->AktuelListe;
  HWND h = b->hwndListe[rude];
  if (k >= kAntalDifValg || !h) return;
  DifValg &v = b->Valg[k];
  const Tabel t = TabelFor(k);
  HDC dc = GetDC(h);
  if (!dc) return;
  RECT klient{};
  GetClientRect(h, &klient);
  EnsDC edc{dc, kIngenFarve, kIngenFarve};
  const bool harFokus = b->TastaturFokus == k;
  const uint32_t art = rude == 0 ? kDifValgListeArt : kDifValgDetaljeArt;
  const uint8_t bogstav = static_cast<uint8_t>(v.Bogstav);
  SwitchRaekkeValg valg;
  valg.hwnd = b->hwnd;
  valg.Hoejde = kDifValgRaekkeHoejde - 1;
  // A DC fetched for the drawing has the system font, taller than a row and
  // wider than the 8 pixels a character the columns are measured in.
  HGDIOBJ skrift = TxtFont ? SelectObject(dc, TxtFont) : 0;
  for (uint32_t r = std::max<uint32_t>(fra, 1); r <= til; ++r) {
    const int y = static_cast<int>((r - 1) * kDifValgRaekkeHoejde) - static_cast<int>(v.ScrollY);
    // Drawing stops at the first row below the pane.
    if (y >= klient.bottom) break;
    const int x = rude == 1 ? -static_cast<int>(v.DetaljeX) : 0;
    RECT fyld{klient.left, y, klient.right, y + static_cast<int>(kDifValgRaekkeHoejde)};
    // A row past the list is only filled, highlighted when Aktuel points at it.
    if (r > v.Antal) {
      const uint8_t f = r == v.Aktuel ? (harFokus ? VFARVE_AKTUEL_FOKUS : VFARVE_AKTUEL) : 0;
      FillRect(dc, &fyld, f ? FarveBrush[f] : (b->Pensel ? b->Pensel : FarveBrush[0]));
      continue;
    }
    // The cells leave the line under them and the pane right of the
    // layout alone, where another list or a scrolled one drew before.
    FillRect(dc, &fyld, b->Pensel ? b->Pensel : FarveBrush[0]);
    const uint32_t n = v.ObjTab[r];
    uint8_t farve = DifValgRaekkeFarve(b, k, r, harFokus);
    if (rude == 1) {
      const bool aktuel = r == v.Aktuel;
      // The detail pane highlights the current row, gives level subjects their own colours, and
      // otherwise takes relation colours from VFARVE_FAGFORDL upward, but not student collision.
      // The current activity row keeps its highlight.
      farve = aktuel ? (harFokus ? VFARVE_AKTUEL_FOKUS : VFARVE_DETALJE_AKTUEL) : 0;
      if (k == FOCUS_SKFA && b->FagNiveau && n < b->FagNiveauAntal && b->FagNiveau[n])
        farve = aktuel ? (harFokus ? VFARVE_NIVEAU_FOKUS : VFARVE_NIVEAU_AKTUEL) : VFARVE_NIVEAU;
      else if (k != FOCUS_AKTI || !aktuel) {
        const uint8_t f = DifValgRaekkeFarve(b, k, r, harFokus);
        if (f >= VFARVE_FAGFORDL && f != VFARVE_ELEVSAMMENFALD) farve = f;
      }
      // Detail cells get the role and minutes; list cells get the shown mark in Valg1, which the
      // legend letter below reads.
      DetaljeValg(b, k, n, &valg);
    } else {
      valg.Valg1 = DifValgVistMaerke(b, k, n);
    }
    TegnObjSwitchRaekke(&edc, x, y, farve, art, bogstav, v.SwitchValgt, t.td, t.tv, n, &valg);
    if (rude == 0) {
      // The legend letter leads the row.
      const char tegn[2] = {DifValgMaerkeTegn(static_cast<uint8_t>(valg.Valg1)), 0};
      // The letter is drawn without background, over the row's first pixels.
      SetBkMode(dc, TRANSPARENT);
      TextOutA(dc, x + 1, y, tegn, 1);
    }
  }
  // The original font is put back before the DC is released.
  if (skrift) SelectObject(dc, skrift);
  ReleaseDC(h, dc);
}

}  // namespace

void TegnDifValgRaekker(BrikIndStruct *b, uint32_t fra, uint32_t til) { TegnRaekker(b, 0, fra, til); }
void TegnDifValgDetaljer(BrikIndStruct *b, uint32_t fra, uint32_t til) { TegnRaekker(b, 1, fra, til); }

void TegnDifValgRaekke(BrikIndStruct *b, uint32_t raekke) {
  if (!raekke || b->AktuelListe >= kAntalDifValg) return;
  TegnRaekker(b, 0, raekke, raekke);
  TegnRaekker(b, 1, raekke, raekke);
  // Records the redrawn row as the previous current row.
  b->Valg[b->AktuelListe].ForrigeAktuel = raekke;
}

void TegnSynligeRaekker(BrikIndStruct *b) {
  if (b->AktuelListe >= kAntalDifValg) return;
  DifValg &v = b->Valg[b->AktuelListe];
  const uint32_t foerste = std::max<uint32_t>(v.FoersteSynlige, 1);
  // Draws the list pane only, up to one row past the visible count.
  TegnDifValgRaekker(b, foerste, foerste + SynligeRaekker(b));
}

uint32_t DifValgDetaljeBredde(BrikIndStruct *b, uint8_t k) {
  if (!b || k >= kAntalDifValg) return 0;
  DifValg &v = b->Valg[k];
  // The cached width holds while the row count and the chosen layout are unchanged.
  if (v.IndholdBredde && v.IndholdAntal == v.Antal && v.IndholdSwitch == v.SwitchValgt) return v.IndholdBredde;
  const uint8_t bogstav = static_cast<uint8_t>(v.Bogstav);
  uint32_t bredde = ObjSwitchBredde(kDifValgDetaljeArt, bogstav, v.SwitchValgt);
  // Only the last column's text can reach past the layout: each column's
  // background covers what the one before it drew too far.
  const uint32_t felter = ObjSwitchFeltAntal(kDifValgDetaljeArt, bogstav, v.SwitchValgt);
  const SwitchFelt *sf = felter ? ObjSwitchFelt(kDifValgDetaljeArt, bogstav, v.SwitchValgt, felter - 1) : nullptr;
  HWND h = b->hwndListe[1] ? b->hwndListe[1] : b->hwnd;
  HDC dc = sf && v.Antal && v.ObjTab && h ? GetDC(h) : 0;
  if (dc) {
    HGDIOBJ skrift = TxtFont ? SelectObject(dc, TxtFont) : 0;
    const Tabel t = TabelFor(k);
    // The text starts after the last field's start, its left line and its left padding.
    const uint32_t fra = ObjSwitchFeltStart(kDifValgDetaljeArt, bogstav, v.SwitchValgt, felter - 1) +
                         sf->StregVenstre + sf->LuftVenstre;
    const size_t tegn = std::min<size_t>(sf->Tegn, kSwitchMaksTegn);
    SwitchRaekkeValg valg;
    valg.hwnd = b->hwnd;
    char tekst[kSwitchTekstLen];
    for (uint32_t r = 1; r <= v.Antal; ++r) {
      const uint32_t n = v.ObjTab[r];
      DetaljeValg(b, k, n, &valg);
      ObjSwitchCelleTekst(kDifValgDetaljeArt, bogstav, v.SwitchValgt, felter - 1, t.td, t.tv, n, &valg, tekst, nullptr);
      size_t len = strnlen(tekst, tegn);
      while (len && tekst[len - 1] == ' ') --len;
      SIZE s{0, 0};
      if (len && GetTextExtentPoint32A(dc, tekst, static_cast<int>(len), &s))
        bredde = std::max(bredde, fra + static_cast<uint32_t>(std::max<LONG>(0, s.cx)));
    }
    if (skrift) SelectObject(dc, skrift);
    ReleaseDC(h, dc);
  }
  // At least 1, so the cache test on IndholdBredde is true once measured.
  v.IndholdBredde = std::max<uint32_t>(bredde, 1);
  v.IndholdAntal = v.Antal;
  v.IndholdSwitch = v.SwitchValgt;
  return v.IndholdBredde;
}

void OpdaterDifValgVindue(BrikIndStruct *b) {
  if (b->AktuelListe >= kAntalDifValg) return;
  BrikIndTilpasListeRude(b);
  DifValg &v = b->Valg[b->AktuelListe];
  const uint32_t foerste = std::max<uint32_t>(v.FoersteSynlige, 1);
  const uint32_t sidste = foerste + SynligeRaekker(b);
  TegnDifValgRaekker(b, foerste, sidste);
  TegnDifValgDetaljer(b, foerste, sidste);
  const RECT &d = b->BoernRekt[BARN_DETALJE];
  const RECT &l = b->BoernRekt[BARN_LISTE];
  const uint32_t bredde = DifValgDetaljeBredde(b, b->AktuelListe);
  const uint32_t hoejde = v.Antal ? v.Antal * kDifValgRaekkeHoejde : kDifValgRaekkeHoejde;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  if (b->hwndRulle[0]) {
    si.nMin = 0;
    // Example: a content width of 640 gives range 0..639, paged by the detail pane's width.
    si.nMax = bredde ? static_cast<int>(bredde) - 1 : 0;
    si.nPage = static_cast<UINT>(std::max<LONG>(0, d.right - d.left));
    si.nPos = static_cast<int>(v.DetaljeX);
    SetScrollInfo(b->hwndRulle[0], SB_CTL, &si, TRUE);
  }
  if (b->hwndRulle[1]) {
    si.nMin = 0;
    // Rows times row height, at least one row, paged by the list pane's height.
    si.nMax = static_cast<int>(hoejde) - 1;
    si.nPage = static_cast<UINT>(std::max<LONG>(0, l.bottom - l.top));
    si.nPos = static_cast<int>(v.ScrollY);
    SetScrollInfo(b->hwndRulle[1], SB_CTL, &si, TRUE);
  }
  if (v.SwitchValgt < kMaxSwitchKnapper && v.hwndSwitchButtons[v.SwitchValgt])
    SendMessageA(v.hwndSwitchButtons[v.SwitchValgt], NYB_LAAS_NED, 1, 0);
  PlacerKolonneKnapper(b);
}

void SkiftDifValgFokus(BrikIndStruct *b, uint8_t fokus) {
  if (fokus >= kAntalDifValg) return;
  // Hides the old list's switch buttons, its second buttons and its child window before the new
  // list shows.
  if (fokus != b->AktuelListe && b->AktuelListe < kAntalDifValg) {
    DifValg &g = b->Valg[b->AktuelListe];
    for (int i = 0; i < g.AntalSwitchKnapper && i < kMaxSwitchKnapper; ++i)
      if (g.hwndSwitchButtons[i]) ShowWindow(g.hwndSwitchButtons[i], SW_HIDE);
    for (int i = 0; i < g.AntalKnapper2 && i < kMaxSwitchKnapper; ++i)
      if (g.hwndKnapper2[i]) ShowWindow(g.hwndKnapper2[i], SW_HIDE);
    if (g.hwndBarn) ShowWindow(g.hwndBarn, SW_HIDE);
  }
  b->AktuelListe = fokus;
  DifValg &v = b->Valg[fokus];
  if (v.hwndBarn) ShowWindow(v.hwndBarn, SW_SHOW);
  v.DetaljeKolonner = 1;
  // Lists already built are only scrolled, not rebuilt.
  OpdaterDifValg(b, v.Bygget != 0);
  const RECT &l = b->BoernRekt[BARN_LISTE];
  int x = l.left;
  const int bk = 22, hk = 18;
  for (int i = 0; i < v.AntalSwitchKnapper && i < kMaxSwitchKnapper; ++i)
    if (v.hwndSwitchButtons[i]) {
      // Buttons are 22x18 pixels side by side from the list's left edge, with their top 40 pixels
      // above the list.
      MoveWindow(v.hwndSwitchButtons[i], x, l.top - hk - 22, bk, hk, FALSE);
      ShowWindow(v.hwndSwitchButtons[i], SW_SHOW);
      x += bk;
    }
  OpdaterDifValgVindue(b);
}
