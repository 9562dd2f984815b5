// The staff timesheet: every refresh walks the month's week buckets, its
// posting bucket and the working-time table for one employment; the lines
// are sorted by a byte key and then folded into week subtotals.

#include "MEDTIME.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ARRANGER.h"
#include "ENSMUS.h"
#include "FARVER.h"
#include "FONTE.h"
#include "GRIDAKSE.h"
#include "GRUPPEKNAP.h"
#include "GRUPPER.h"
#include "INDSTIL.h"
#include "KALENDER.h"
#include "KATALOG.h"
#include "MEDPER.h"
#include "MINNORM.h"
#include "NYBUTTON.h"
#include "PROGVINDUER.h"
#include "RECPRED.h"
#include "ROLLER.h"
#include "SIDEFIL.h"
#include "SKEREC.h"
#include "STATUSBAR.h"
#include "SWITCH.h"
#include "SWITCHTEGN.h"
#include "TABOPER.h"
#include "TALTAB.h"
#include "TASTINFO.h"
#include "TAVOTB.h"
#include "VINDUER.h"
#include "VISFELT.h"
#include "tavo/assert.h"

namespace {

// Builds and shows a timesheet for one employment and month. ByggMedTimeListe lists the
// employments active in the month within the group mask, ByggMedTimeMaaneder lists the months the
// chosen employment covers, and ByggMedTimeLinier gathers lines from schedule events, postings and
// working-time records, then sorts them and folds them under a totals line and week subtotals.
// GenopbygMedTime runs the three in that order, because the months and lines read the employment
// the list picked. The window keeps its state in a calloc'd MedTime handed through CreateWindowEx;
// keys and buttons move month, employment or line, rebuild and redraw, and Publicer passes the
// date and employment on. The split functions share an event's lessons among its activities by
// their pupils on the day.
constexpr const char *kKlasse = "MedTimeWndClass";
// Title written into the frame's caption by Opret.
constexpr const char *kTitel = " Medarbejder Timeseddel";
// Bits 0 to 30 set, so ANDing it with any record's Gruppe whose bits lie there keeps the record.
constexpr uint32_t kAlleMedGrupper = 2147483647u;
// Pixel pitch of list rows, lines and the month strip, and the scroll unit of the Y axis.
constexpr int kLinieHoejde = 12;
// Width of each month on the axis, and the scroll unit of the X axis.
constexpr int kMndBredde = 52;

// ---- rows of a week's bucket

const TabVar *UgeBucket(UgeIndeks uge) { return uge ? SkemabegBucketLaes(IndeksTilUge(uge)) : nullptr; }

// Returns row r of a bucket, or null for row 0, for rows past the count and for a null bucket.
const SkeRec *Raekke(const TabVar *b, uint32_t r) {
  if (!b || r == 0 || r >= b->wRecCnt) return nullptr;
  return reinterpret_cast<const SkeRec *>(GetRec(&tdske, b, r));
}

// The event's rows: from its first row while the rows name it as first.
template <class Fn>
void ForHverRaekke(const TabVar *b, uint32_t raekke, Fn fn) {
  // Nothing is visited for a missing row.
  const SkeRec *s = Raekke(b, raekke);
  if (!s) return;
  // A row with Forste 0 is itself the first row.
  const uint32_t foerste = s->Forste ? s->Forste : raekke;
  for (uint32_t r = foerste; const SkeRec *t = Raekke(b, r); ++r) {
    // Stops at the first row that names another first row. For example, with rows 4, 5, 6 and 7
    // having Forste 0, 4, 4 and 0, starting at row 5 visits rows 4 to 6.
    if (t->Forste != foerste && !(r == foerste && t->Forste == 0)) break;
    fn(r, *t);
  }
}

// The event's day: that of its first row, which every row repeats.
uint8_t BegDag(const TabVar *b, uint32_t raekke) {
  // Returns 0 when the row or its first row is missing.
  const SkeRec *s = Raekke(b, raekke);
  const SkeRec *f = s ? Raekke(b, s->Forste ? s->Forste : raekke) : nullptr;
  return f ? f->Dag : 0;
}

// Record 0 and ids at or past the table's count are invalid.
bool GyldigAkti(uint32_t a) { return a != 0 && a < tvakti.wRecCnt; }

const AktiRec *AktiR(uint32_t a) { return GyldigAkti(a) ? TabRec<AktiRec>(tvakti, a) : nullptr; }

// Days from the schedule period's first day, so that day itself gives 0.
int32_t DagOff(Dato d) { return DatoTilAbsDag(d) - DatoTilAbsDag(SkemaPeriode.FraDato); }

// Week index of a date; the weekday is dropped.
UgeIndeks UgeAf(Dato d) {
  Uge u = 0;
  uint8_t wd = 0;
  DatoTilUge(d, &u, &wd);
  return UgeTilIndeks(u);
}

// ---- sort key

uint8_t SortTegn(uint8_t c) {
  // '*' maps to 255 and sorts last. Digits map to 238..247 and sort after all letters. Six byte
  // values map onto the bracket characters just after 'Z' and 'z', so they sort after the plain
  // letters of the same case.
  if (c == '*') return 255;
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(238 + (c - '0'));
  switch (c) {
    case 0xE6: return '{';
    case 0xF8: return '|';
    case 0xE5: return '}';
    case 0xC6: return '[';
    case 0xD8: return '\\';
    case 0xC5: return ']';
  }
  return c;
}

// A line carried with its key, so the sort moves both together.
struct NoegleLinie {
  uint8_t n[kMedTimeNoegle];
  MedTimeLinie l;
};

// ---- growth of the tables

template <class T>
T *Voks(T *tab, uint32_t antal, const char *udtryk) {
  // Resizes to antal + 1 entries, entry 0 included; a failed realloc is reported to AssertFailed
  // with the text in udtryk.
  auto *ny = static_cast<T *>(std::realloc(tab, (static_cast<size_t>(antal) + 1) * sizeof(T)));
  if (!ny) tavo::AssertFailed(udtryk, "MEDTIME", __LINE__);
  return ny;
}

void Tilfoej(std::vector<MedTimeLinie> &v, const MedTimeLinie &l) { v.push_back(l); }

}  // namespace

// ==================================================================== split

uint32_t CountBegRows(UgeIndeks uge, uint32_t raekke) {
  // Counts only rows of the event that have an activity; week 0 or a missing row gives 0.
  uint32_t n = 0;
  ForHverRaekke(UgeBucket(uge), raekke, [&](uint32_t, const SkeRec &s) {
    if (s.akti_id) ++n;
  });
  return n;
}

uint32_t GetAktiDagElever(UgeIndeks uge, uint32_t akti, uint8_t ugedag) {
  // Returns 0 without a table, activity or week, for a weekday outside 1..7, and for a day outside
  // the schedule period; otherwise it looks up the day's offset in the period.
  if (!AktiDagTab || akti == 0 || uge == 0 || ugedag < 1 || ugedag > 7) return 0;
  const Dato d = UgeDagTilDato(IndeksTilUge(uge), ugedag);
  if (!d || d < SkemaPeriode.FraDato || d > SkemaPeriode.TilDato) return 0;
  return AktiDagElever(akti, DagOff(d));
}

// Adds pupils of the listed activities, skipping 0 and plus activities; a null list gives 0.
uint32_t SumAktiListElever(UgeIndeks uge, const uint32_t *akti, uint32_t antal, uint8_t ugedag) {
  uint32_t sum = 0;
  for (uint32_t i = 0; akti && i < antal; ++i)
    if (akti[i] && !IsPlusAkti(akti[i])) sum += GetAktiDagElever(uge, akti[i], ugedag);
  return sum;
}

// Every non-plus activity of the event is counted on the event's day, taken from its first row.
uint32_t SumBegElever(UgeIndeks uge, uint32_t raekke) {
  uint32_t sum = 0;
  const TabVar *b = UgeBucket(uge);
  const uint8_t dag = BegDag(b, raekke);
  ForHverRaekke(b, raekke, [&](uint32_t, const SkeRec &s) {
    if (s.akti_id && !IsPlusAkti(s.akti_id)) sum += GetAktiDagElever(uge, s.akti_id, dag);
  });
  return sum;
}

// Share del / hel, or 0 when hel is 0; the week is not used.
double CalcElevAndel(UgeIndeks, uint32_t del, uint32_t hel) {
  return hel ? static_cast<double>(del) / static_cast<double>(hel) : 0.0;
}

// Returns the activity with the most pupils; on a tie the later row wins, because of >=. When the
// float shares add up to under 1, the missing part, rounded to two decimals, goes to *pRest for
// the caller to add to that activity. With no pupils at all it returns 0 with rest 0.
uint32_t SplitBegByElever(UgeIndeks uge, uint32_t raekke, float *pRest) {
  if (pRest) *pRest = 0;
  const uint32_t hel = SumBegElever(uge, raekke);
  if (hel == 0) return 0;
  float sum = 0;
  uint32_t flest = 0, maks = 0;
  const TabVar *b = UgeBucket(uge);
  const uint8_t dag = BegDag(b, raekke);
  ForHverRaekke(b, raekke, [&](uint32_t, const SkeRec &s) {
    if (!s.akti_id || IsPlusAkti(s.akti_id)) return;
    const uint32_t p = GetAktiDagElever(uge, s.akti_id, dag);
    sum += static_cast<float>(CalcElevAndel(uge, p, hel));
    if (p >= maks) maks = p, flest = s.akti_id;
  });
  if (pRest && sum < 1.0f) *pRest = static_cast<float>(RoundDecimals(2, 1.0 - sum));
  return flest;
}

// ==================================================================== lists

uint32_t MedTimeAnfo(const MedTime *mt) {
  // Returns the ObjTab entry at AktuelObj, or 0 when the table is missing, AktuelObj is 0, or
  // AktuelObj is past ObjTabAntal.
  const Ens &e = mt->Hoved;
  return e.ObjTab && mt->AktuelObj && mt->AktuelObj <= e.ObjTabAntal ? e.ObjTab[mt->AktuelObj] : 0;
}

// Lists employments with status 10 to 29, a group bit in GruppeMaske, and a from and to month
// around the current month; entry 0 is a 0 placeholder. It then sorts by up to three fields of the
// list layout, replaces ObjTab and sets AktuelObj from the shared selection.
void ByggMedTimeListe(MedTime *mt) {
  Ens &e = mt->Hoved;
  const Maaned m = mt->AktuelDato / 100;
  std::vector<uint32_t> liste(1, 0);
  for (uint32_t r = 1; r < tvanfo.wRecCnt; ++r) {
    const AnfoRec *a = TabRec<AnfoRec>(tvanfo, r);
    if (!a || a->Status < 10 || a->Status > 29 || !(a->Gruppe & mt->GruppeMaske)) continue;
    // Months are compared as the date divided by 100, so any day in the current month counts.
    if (a->Fradato / 100 > m || a->Tildato / 100 < m) continue;
    liste.push_back(r);
  }
  // n does not count the placeholder.
  const uint32_t n = static_cast<uint32_t>(liste.size() - 1);
  auto *tab = static_cast<uint32_t *>(std::calloc(n + 1, sizeof(uint32_t)));
  if (!tab) tavo::AssertFailed("MedTime->Ens.ObjTab != NULL", "MEDTIME", __LINE__);
  std::copy(liste.begin(), liste.end(), tab);
  // The first three fields of the list layout, in Danish letter order.
  uint32_t felter[3];
  uint32_t antal = 0;
  if (const SwitchLayout *l = ObjSwitchLayout(kMedTimeListeArt, 'M', mt->ListeValg))
    for (const SwitchFelt *f = l->FoersteFelt; f && antal < 3; f = f->Naeste) felter[antal++] = f->FeltNr;
  // With no layout or no fields, the sort uses field 1.
  if (antal == 0) felter[antal++] = 1;
  // Entries 1 to n are sorted in place, and only when there are two or more.
  if (n > 1) SorterPaaFelter('M', tab, n, &tdanfo, &tvanfo, nullptr, 0, 1, felter, antal);
  // The old table is freed only after the new one is complete.
  std::free(e.ObjTab);
  e.ObjTab = tab;
  e.ObjTabAntal = n;
  e.pTd = &tdanfo;
  e.pTv = &tvanfo;

  const uint32_t valgt = tvanfo.AktuelRec;
  // With no shared selection, the first employment in the list becomes current and is written back
  // to tvanfo.AktuelRec; an empty list leaves 0.
  if (valgt == 0) {
    mt->AktuelObj = n ? 1 : 0;
    if (n) tvanfo.AktuelRec = tab[1];
  } else {
    mt->AktuelObj = FindObjIdx(tab, n, valgt);
    // A FindObjIdx result past n is taken as not found: no employment is current.
    if (mt->AktuelObj > n) mt->AktuelObj = 0;
  }
}

// The axis covers the schedule period's months cut to the employment's from and to months, where a
// Tildato of 0 means up to the last month. MndTab[1..n] holds consecutive month indexes. AktuelMnd
// is the entry matching AktuelDato, or 1 when the date lies in the period but outside these
// months.
void ByggMedTimeMaaneder(MedTime *mt) {
  const SkemaPeriodeData &p = SkemaPeriode;
  Maaned fra = p.FoersteMaaned, til = p.SidsteMaaned;
  if (const AnfoRec *a = TabRec<AnfoRec>(tvanfo, MedTimeAnfo(mt))) {
    const Maaned f = std::max<Maaned>(a->Fradato / 100, p.FoersteMaaned);
    const Maaned t = std::min<Maaned>(a->Tildato ? a->Tildato / 100 : p.SidsteMaaned, p.SidsteMaaned);
    // When the range is empty or starts at month 0, the axis keeps the whole period.
    if (f && f <= t) fra = f, til = t;
  }
  const MaanedIndeks i0 = MaanedTilIndeks(fra), i1 = MaanedTilIndeks(til);
  // Indexes 5 to 9 give n 5; an index of 0 or a reversed range gives 0.
  const uint32_t n = (i0 && i1 >= i0) ? i1 - i0 + 1 : 0;
  // The table is reallocated to n + 1 entries even when n is 0, so entry 0 can always be written.
  mt->MndTab = Voks(mt->MndTab, n, "MedTime->MndTab != NULL");
  mt->MndTab[0] = 0;
  for (uint32_t k = 1; k <= n; ++k) mt->MndTab[k] = i0 + k - 1;
  mt->MndAntal = n;
  mt->AktuelMnd = 0;
  const MaanedIndeks c = MaanedTilIndeks(mt->AktuelDato / 100);
  for (uint32_t k = 1; k <= n; ++k)
    if (mt->MndTab[k] == c) mt->AktuelMnd = k;
  if (!mt->AktuelMnd && n && mt->AktuelDato >= p.FraDato && mt->AktuelDato <= p.TilDato) mt->AktuelMnd = 1;
  // The X grid position follows the month axis.
  mt->PosX.Antal = n;
  mt->PosX.Aktuel = mt->AktuelMnd;
}

namespace {

// Kind of a line from a schedule event with one activity (or none).
uint8_t BegArt(uint32_t akti, uint32_t rol) {
  // A role with a code from FindSlsKodeForSkemarol is 'S', checked before the activity. Otherwise
  // an activity gives 'A' or 'U' by IsOvakAkti. Without either, the role's type gives 'a', 'o' or
  // 'A', and any other case gives 0.
  if (rol && FindSlsKodeForSkemarol(rol)) return 'S';
  if (akti) return IsOvakAkti(akti) ? 'A' : 'U';
  const SkemarolRec *r = TabRec<SkemarolRec>(tvskemarol, rol);
  if (rol && r) {
    if (ErAfspadseringKode(SkemarolAktivitetstype(rol)) || r->Rolle[0] == 'A') return 'a';
    if (SkemarolErOmsorg(rol)) return 'o';
    if (SkemarolErFravaer(rol)) return 'A';
  }
  return 0;
}

// Lessons by the agreement term's standard lesson length S: whole when the
// event lasts exactly S.
float AftaleLektioner(uint32_t minutter, uint32_t s, float andel) {
  // 90 minutes against S 45 with share 0.5 give 1.0.
  return minutter == s ? andel : static_cast<float>(minutter) / static_cast<float>(s) * andel;
}

// Walks the week buckets from the week of foerste to the week of sidste. Lines come from this
// employment's own, undeleted rows dated in the range whose role generates time posts or whose
// Betegnelse FeltErTekst matches "AK". An event with fewer than two activity rows gives one line;
// otherwise each activity row gives a line with its share of the lessons.
void SkemaLinier(uint32_t anfo, Dato foerste, Dato sidste, std::vector<MedTimeLinie> &v) {
  Uge u0 = 0, u1 = 0;
  uint8_t wd = 0;
  DatoTilUge(foerste, &u0, &wd);
  DatoTilUge(sidste, &u1, &wd);
  const UgeIndeks w0 = UgeTilIndeks(u0), w1 = UgeTilIndeks(u1);
  // Week index 0 ends the walk.
  for (UgeIndeks w = w0; w && w <= w1; ++w) {
    const TabVar *b = UgeBucket(w);
    if (!b) continue;
    const Uge uge = IndeksTilUge(w);
    for (uint32_t r = 1; r < b->wRecCnt; ++r) {
      const SkeRec *s = Raekke(b, r);
      if (!s || s->anfo_id != anfo || !(s->Status & SKE_EGEN) || (s->Status & SKE_SLETTET)) continue;
      if (s->Dag < 1 || s->Dag > 7) continue;
      const Dato d = UgeDagTilDato(uge, s->Dag);
      if (d < foerste || d > sidste) continue;
      const SkemarolRec *rol = TabRec<SkemarolRec>(tvskemarol, s->skemarol_id);
      if (!rol || s->skemarol_id == 0) continue;
      const bool timer = rol->Genererer_timeposter == 'J';
      if (!timer && !FeltErTekst(rol->Betegnelse, sizeof rol->Betegnelse, "AK")) continue;

      // Times, lesson count, subject and day are read from the event's first row.
      const uint32_t forste = s->Forste ? s->Forste : r;
      const SkeRec *R = Raekke(b, forste);
      if (!R) continue;
      const uint32_t n = CountBegRows(w, r);
      const uint32_t minutter = MinutterMellem(R->Starttid, R->Sluttid);
      // With no standard lessons in the row, L is 1, or the minutes over the global standard
      // lesson length when that setting is on: 90 over 45 gives 2.
      float L = R->Antal_std_lektioner;
      if (L <= 0) {
        L = 1;
        if (GlobalIndstillinger.standardlektion && GlobalIndstillinger.standardlektionslengde > 0)
          L = static_cast<float>(minutter) / static_cast<float>(GlobalIndstillinger.standardlektionslengde);
      }
      // S comes from the agreement term only when the first row has no standard lessons; a nonzero
      // S takes the place of L below.
      uint32_t S = 0;
      if (R->Antal_std_lektioner == 0)
        if (const AftalopRec *a = TabRec<AftalopRec>(tvaftalop, MedPerAftalop(anfo, d))) S = a->Standardlektionslaengde;
      // Beregn is minutes per lesson, so 45 gives 0.75 hours for each lesson.
      const float beregn = s->Beregn / 60.0f;

      if (n < 2) {
        uint32_t akti = 0;
        // The line takes the first activity found among the event's rows, or 0.
        ForHverRaekke(b, r, [&](uint32_t, const SkeRec &t) {
          if (!akti && t.akti_id) akti = t.akti_id;
        });
        MedTimeLinie l{};
        l.Uge = w;
        l.akti = akti;
        l.skfa = R->skfa_id;
        l.Art = BegArt(akti, s->skemarol_id);
        if (l.Art == 'S') l.skemarol = s->skemarol_id;
        l.Lektioner = S ? AftaleLektioner(minutter, S, 1.0f) : L;
        l.Timer = timer ? beregn * l.Lektioner : 0;
        // Lessons are cleared after Timer has used them, so these kinds count hours but no
        // lessons.
        if ((akti && IsOvakAkti(akti)) || l.Art == 'a' || l.Art == 'o' || l.Art == 'S') l.Lektioner = 0;
        Tilfoej(v, l);
        continue;
      }
      const uint32_t hel = SumBegElever(w, r);
      float rest = 0;
      const uint32_t flest = SplitBegByElever(w, r, &rest);
      ForHverRaekke(b, r, [&](uint32_t, const SkeRec &t) {
        if (!t.akti_id) return;
        // Without pupils each activity gets 1/n of the event. With pupils each gets its share of
        // the day's pupils, and the activity with the most pupils also takes the rounding rest.
        double andel = 1.0 / n;
        if (hel) {
          andel = CalcElevAndel(w, GetAktiDagElever(w, t.akti_id, R->Dag), hel);
          if (t.akti_id == flest) andel += rest;
        }
        const bool ovak = IsOvakAkti(t.akti_id);
        MedTimeLinie l{};
        l.Uge = w;
        l.akti = t.akti_id;
        l.skfa = R->skfa_id;
        l.Art = ovak ? 'A' : 'U';
        l.Lektioner = S ? AftaleLektioner(minutter, S, static_cast<float>(andel)) : L * static_cast<float>(andel);
        l.Timer = timer ? beregn * l.Lektioner : 0;
        // Timer is already set from the share, so only the lesson count is cleared.
        if (ovak) l.Lektioner = 0;
        Tilfoej(v, l);
      });
    }
  }
}

// Lines from the month's posting bucket for this employment, skipping posts with status 0, deleted
// posts and plus activities. Timer holds hundredths: types F, H, P and A scale by the activity's
// minute norm, so 150 with norm 45 gives 1.5 * 45 / 60 = 1.125 hours, while other types use 60 and
// give 1.5.
void PostLinier(uint32_t anfo, Maaned m, std::vector<MedTimeLinie> &v) {
  const TabVar *b = TimoakBucketLaes(m);
  if (!b) return;
  for (uint32_t r = 1; r < b->wRecCnt; ++r) {
    const auto *t = reinterpret_cast<const TimoakRaekke *>(GetRec(&tdtimoak, b, r));
    if (!t || t->anfo_id != anfo || t->Status == 0 || (t->Status & SKE_SLETTET)) continue;
    if (t->akti_id && IsPlusAkti(t->akti_id)) continue;
    float M = 60;
    if (t->Type && std::strchr("FHPA", t->Type)) {
      float norm = 0;
      uint8_t plus = 0;
      // The norm is used only when AktiMinutnorm succeeds; otherwise 60 stays.
      if (AktiMinutnorm(t->Dato, t->akti_id, &norm, &plus)) M = norm;
    }
    MedTimeLinie l{};
    l.Uge = UgeAf(t->Dato);
    l.akti = t->akti_id;
    // A lowercase 'a' is shown and sorted as 'A'.
    l.Art = t->Type == 'a' ? 'A' : static_cast<uint8_t>(t->Type);
    l.Timer = static_cast<float>(t->Timer) / 100.0f * M / 60.0f;
    Tilfoej(v, l);
  }
}

// One line per working-time record of the staff member dated in the range, its Bidrag minutes as
// ArbTimer. meda 0 gives no lines.
void ArbejdstidLinier(uint32_t meda, Dato foerste, Dato sidste, std::vector<MedTimeLinie> &v) {
  if (!meda) return;
  for (uint32_t r = 1; r < tvarbejdstid.wRecCnt; ++r) {
    const ArbejdstidRec *a = TabRec<ArbejdstidRec>(tvarbejdstid, r);
    if (!a || a->meda_id != meda || a->Dato < foerste || a->Dato > sidste) continue;
    MedTimeLinie l{};
    l.Uge = UgeAf(a->Dato);
    l.ArbTimer = static_cast<float>(a->Bidrag) / 60.0f;
    Tilfoej(v, l);
  }
}

// Adds only the three figures; week, activity, subject and kind of til stay as they were.
void Laeg(MedTimeLinie &til, const MedTimeLinie &l) {
  til.Lektioner += l.Lektioner;
  til.Timer += l.Timer;
  til.ArbTimer += l.ArbTimer;
}

}  // namespace

// The key starts with the week index as two bytes, high first, so a week of 300 gives 1 and 44 and
// weeks sort in order. Next comes 'A' for a line with a subject or 'B' without, putting those with
// a subject first. The activity name and then the subject code follow through SortTegn, cut at the
// key length, and the rest stays 0.
void MedTimeSortNoegle(const MedTimeLinie &l, uint8_t n[kMedTimeNoegle]) {
  std::memset(n, 0, kMedTimeNoegle);
  n[0] = static_cast<uint8_t>(l.Uge >> 8);
  n[1] = static_cast<uint8_t>(l.Uge);
  n[2] = l.skfa ? 'A' : 'B';
  size_t i = 3;
  auto Skriv = [&](const char *t, size_t max) {
    // Copying stops at a NUL, at the field's size, or when the key is full.
    for (size_t k = 0; k < max && t[k] && i < kMedTimeNoegle; ++k) n[i++] = SortTegn(static_cast<uint8_t>(t[k]));
  };
  if (const AktiRec *a = AktiR(l.akti)) Skriv(a->Aktivitet, sizeof a->Aktivitet);
  if (const SkfaRec *s = l.skfa ? TabRec<SkfaRec>(tvskfa, l.skfa) : nullptr) Skriv(s->Skolefag, sizeof s->Skolefag);
}

// Lines are gathered only for an employment and a current date inside the schedule period, over
// the month cut to the period; otherwise the table holds just the placeholder and the totals.
void ByggMedTimeLinier(MedTime *mt) {
  std::vector<MedTimeLinie> v;
  const SkemaPeriodeData &p = SkemaPeriode;
  const uint32_t anfo = MedTimeAnfo(mt);
  const Dato d = mt->AktuelDato;
  if (anfo && d >= p.FraDato && d <= p.TilDato) {
    const Maaned m = d / 100;
    // Day 1 of the month is m * 100 + 1, raised to the period's first day when that falls later.
    const Dato foerste = std::max<Dato>(m * 100 + 1, p.FraDato);
    const Dato sidste = std::min<Dato>(SidsteDatoIMaaned(m), p.TilDato);
    SkemaLinier(anfo, foerste, sidste, v);
    PostLinier(anfo, m, v);
    if (const AnfoRec *a = TabRec<AnfoRec>(tvanfo, anfo)) ArbejdstidLinier(a->meda_id, foerste, sidste, v);
  }

  // The keys are built once before sorting; stable_sort keeps equal keys in gathering order:
  // schedule, then postings, then working time.
  std::vector<NoegleLinie> s(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    MedTimeSortNoegle(v[i], s[i].n);
    s[i].l = v[i];
  }
  std::stable_sort(s.begin(), s.end(), [](const NoegleLinie &a, const NoegleLinie &b) {
    return std::memcmp(a.n, b.n, kMedTimeNoegle) < 0;
  });

  // Totals first, then the lines (equal neighbours merged) and a subtotal
  // after each week; layout 2 keeps only the subtotals.
  std::vector<MedTimeLinie> ny(2, MedTimeLinie{});
  const bool detaljer = mt->Layout != 2;
  MedTimeLinie uge{};
  bool iUge = false, forrigeLinie = false;
  for (size_t i = 0; i < s.size(); ++i) {
    const MedTimeLinie &l = s[i].l;
    // Every line adds to the totals, whether it is shown or not.
    Laeg(ny[1], l);
    if (!iUge) {
      uge = MedTimeLinie{};
      uge.Uge = l.Uge;
      // Art ' ' marks a subtotal; TegnLinie uses it to find the start of a week, and TegnLinier
      // draws a rule under it.
      uge.Art = ' ';
      iUge = true;
      forrigeLinie = false;
    }
    Laeg(uge, l);
    if (detaljer) {
      MedTimeLinie &f = ny.back();
      // A line merges into the one before only when that one is a detail line of the same week,
      // activity, subject and kind. forrigeLinie is reset at each week start, so a line never
      // merges into a subtotal.
      if (forrigeLinie && f.Uge == l.Uge && f.akti == l.akti && f.skfa == l.skfa && f.Art == l.Art)
        Laeg(f, l);
      else
        ny.push_back(l);
      forrigeLinie = true;
    }
    // A week ends at the last line or where the next line has another week.
    if (i + 1 == s.size() || s[i + 1].l.Uge != l.Uge) {
      ny.push_back(uge);
      iUge = false;
    }
  }
  // n counts entries from 1, the totals included, so it is never below 1.
  const uint32_t n = static_cast<uint32_t>(ny.size() - 1);
  auto *tab = static_cast<MedTimeLinie *>(std::malloc((static_cast<size_t>(n) + 1) * sizeof(MedTimeLinie)));
  if (!tab) tavo::AssertFailed("NyLinieTab != NULL", "MEDTIME", __LINE__);
  std::memcpy(tab, ny.data(), (static_cast<size_t>(n) + 1) * sizeof(MedTimeLinie));
  std::free(mt->LinieTab);
  mt->LinieTab = tab;
  mt->LinieAntal = n;
  mt->PosY.Antal = n;
  // The current line goes back to 1 when it is 0 or past the new end.
  if (mt->PosY.Aktuel == 0 || mt->PosY.Aktuel > n) mt->PosY.Aktuel = 1;
}

// The order matters: the month axis and the lines read the employment that the list picked.
void GenopbygMedTime(MedTime *mt) {
  ByggMedTimeListe(mt);
  ByggMedTimeMaaneder(mt);
  ByggMedTimeLinier(mt);
}

// Frees the three tables and zeroes their counts; the button array and the workspace itself are
// freed by Nedlaeg.
void FrigivMedTime(MedTime *mt) {
  std::free(mt->Hoved.ObjTab);
  mt->Hoved.ObjTab = nullptr;
  mt->Hoved.ObjTabAntal = 0;
  std::free(mt->MndTab);
  mt->MndTab = nullptr;
  std::free(mt->LinieTab);
  mt->LinieTab = nullptr;
  mt->LinieAntal = mt->MndAntal = 0;
}

// ==================================================================== window

namespace {

MedTime *Ws(HWND h) { return reinterpret_cast<MedTime *>(GetWindowLongPtrA(h, GWLP_USERDATA)); }

// The workspace CreateMedTimeWnd is making a window for, until WM_CREATE takes
// it over: from then on the window's WM_DESTROY frees it, also when the window
// is destroyed again inside CreateWindowEx (a host that closes it when told it
// became active), and its maker must not touch it after.
MedTime *UdenVindue = nullptr;

int CxFrame() { return GetSystemMetrics(SM_CXFRAME); }
int CyFrame() { return GetSystemMetrics(SM_CYFRAME); }

// A column head's text and its x in the line pane; HovedX looks heads up by exact text, spaces
// included.
struct Hoved {
  const char *Tekst;
  int X;
};
// The column heads of each layout; "Arb.Timer" is added 124 pixels right of
// "Lektion" under the norm system.
const Hoved kHoveder0[] = {{"UgeNr ", 0}, {"Aktivitet   ", 57}, {"Fag   N Tekst     ", 159},
                           {"Typ", 309}, {"Lektion", 339},     {"  Timer", 401}};
const Hoved kHoveder1[] = {{"UgeNr ", 0},    {"Aktivitet   ", 57}, {"Kort betegnelse", 159},
                           {"Fag   N Tekst     ", 288}, {"Typ", 438}, {"Lektion", 468}, {"  Timer", 530}};
// Layout 2 shows only the week and the figures.
const Hoved kHoveder2[] = {{"UgeNr ", 0}, {"Lektion", 57}, {"  Timer", 119}};

struct HovedSaet {
  const Hoved *h;
  size_t n;
};
// Layouts 1 and 2 have their own heads; any other number uses layout 0's.
HovedSaet Hoveder(uint32_t layout) {
  switch (layout) {
    case 1: return {kHoveder1, std::size(kHoveder1)};
    case 2: return {kHoveder2, std::size(kHoveder2)};
  }
  return {kHoveder0, std::size(kHoveder0)};
}
// Layout 0's "Lektion" gives 339; a head the layout lacks gives 0.
int HovedX(uint32_t layout, const char *tekst) {
  const HovedSaet s = Hoveder(layout);
  for (size_t i = 0; i < s.n; ++i)
    if (std::strcmp(s.h[i].Tekst, tekst) == 0) return s.h[i].X;
  return 0;
}

uint32_t LagBredde(uint32_t art, uint32_t nr) { return ObjSwitchBredde(art, 'M', nr); }

// The figures: "%7.2f" at "Lektion" and "  Timer", "%9.2f" at "Arb.Timer"
// 124 pixels right of "Lektion" under the norm system, in the pane's font
// of 8 pixels a character, and 3 pixels of air after the last.
constexpr int kTegnBredde = 8;
// Layout 0: "Lektion" ends at 339 + 56 = 395 and "  Timer" at 401 + 56 = 457. Under the norm
// system the figure at 339 + 124 ends at 535, so the result is 538 with the norm system and 460
// without.
int FigurSlut(uint32_t layout) {
  const int lx = HovedX(layout, "Lektion"), tx = HovedX(layout, "  Timer");
  const int slut = std::max(lx + 7 * kTegnBredde, tx + 7 * kTegnBredde);
  return (GlobalIndstillinger.normsystem ? std::max(slut, lx + 124 + 9 * kTegnBredde) : slut) + 3;
}

// Text colour 16 on background bk; nothing is drawn without a DC.
void Tekst(EnsDC *dc, int x, int y, const char *t, uint8_t bk = 0) {
  if (dc && dc->hdc) TegnFarvetTekst(dc, x, y, 16, bk, t, static_cast<int>(std::strlen(t)), 1);
}

// The current month and line: a frame in the highlight colour, grey while
// the window is not the active one.
void Markering(HDC dc, int x0, int y0, int x1, int y1, bool aktiv) {
  // The pen is deleted after use and the DC's old pen and brush are restored.
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(aktiv ? COLOR_HIGHLIGHT : COLOR_GRAYTEXT));
  HGDIOBJ gl = SelectObject(dc, pen);
  // The null brush leaves the inside unpainted, so only the frame is drawn over the text.
  HGDIOBJ gb = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, x0, y0, x1, y1);
  SelectObject(dc, gb);
  SelectObject(dc, gl);
  DeleteObject(pen);
}

// Row 0 holds the months, shifted by ScrollX; row 1 holds the column heads.
void TegnKolHoved(MedTime *mt) {
  Ens &e = mt->Hoved;
  EnsDC *dc = &e.dc[ENSDC_KOLHOVED];
  if (!dc->hdc) return;
  FillRectIfAny(dc->hdc, FarveBrush[0], 0, 0, e.RudeB[ENS_KOLHOVED], e.RudeH[ENS_KOLHOVED]);
  // The months of the axis, the current one marked.
  static const char *const navne[12] = {"Jan", "Feb", "Mar", "Apr", "Maj", "Jun",
                                        "Jul", "Aug", "Sep", "Okt", "Nov", "Dec"};
  for (uint32_t k = 1; k <= mt->MndAntal; ++k) {
    const Maaned m = IndeksTilMaaned(mt->MndTab[k]);
    // Month k starts at (k - 1) * 52 minus the scroll; months right of the pane are skipped, and
    // those scrolled to the left get a negative x and are clipped.
    const int x = static_cast<int>((k - 1) * kMndBredde) - static_cast<int>(e.ScrollX);
    if (m % 100 < 1 || m % 100 > 12 || x >= e.RudeB[ENS_KOLHOVED]) continue;
    char t[16];
    // The name is followed by two digits of m / 100.
    std::snprintf(t, sizeof t, "%s%02u", navne[m % 100 - 1], static_cast<unsigned>(m / 100 % 100));
    Tekst(dc, x + 2, 0, t);
    if (k == mt->AktuelMnd) Markering(dc->hdc, x, 0, x + kMndBredde - 1, kLinieHoejde - 1, e.Aktiv);
  }
  const HovedSaet s = Hoveder(mt->Layout);
  for (size_t i = 0; i < s.n; ++i) Tekst(dc, s.h[i].X, kLinieHoejde, s.h[i].Tekst);
  if (GlobalIndstillinger.normsystem) Tekst(dc, HovedX(mt->Layout, "Lektion") + 124, kLinieHoejde, "Arb.Timer");
}

void TegnListe(MedTime *mt) {
  Ens &e = mt->Hoved;
  EnsDC *dc = &e.dc[ENSDC_RAEKKEHOVED];
  if (!dc->hdc) return;
  FillRectIfAny(dc->hdc, FarveBrush[0], 0, 0, e.RudeB[ENS_RAEKKEHOVED], e.RudeH[ENS_RAEKKEHOVED]);
  SwitchRaekkeValg v;
  v.hwnd = mt->hwnd;
  v.Hoejde = kLinieHoejde - 1;
  // The list starts so far down that the current employment is shown: in a
  // low window (the bottom row of a screen layout) it may lie below the pane.
  const int32_t hoejde = e.RudeH[ENS_RAEKKEHOVED];
  // A pane 100 pixels high shows 8 rows; with AktuelObj 10 the list starts at 3, so the current
  // employment is on the bottom row.
  const uint32_t synlige = std::max<uint32_t>(1, static_cast<uint32_t>(std::max(0, hoejde)) / kLinieHoejde);
  const uint32_t foerste = mt->AktuelObj > synlige ? mt->AktuelObj - synlige + 1 : 1;
  for (uint32_t i = foerste; i <= e.ObjTabAntal; ++i) {
    const int y = static_cast<int>((i - foerste) * kLinieHoejde);
    if (y >= e.RudeH[ENS_RAEKKEHOVED]) break;
    // Colour 1 marks the current row in an active window and colour 2 in an inactive one.
    const uint8_t farve = i == mt->AktuelObj ? (e.Aktiv ? 1 : 2) : 0;
    TegnObjSwitchRaekke(dc, 0, y, farve, kMedTimeListeArt, 'M', mt->ListeValg, &tdanfo, &tvanfo, e.ObjTab[i], &v);
  }
}

// One line at its heads: the week only on a week's first line (every line
// in layout 2), activity, subject (the role on an 'S' line), kind and the
// figures with two decimals.
// A text in its column: cut to what fits before the next head, so that a
// wide font never writes over the neighbour.
void Kolonne(EnsDC *dc, int x, int y, const char *tekst, int nesteX) {
  // Characters are dropped from the end until the text fits nesteX - x - 3. A head at 57 with the
  // next at 159 leaves 99 pixels.
  int n = static_cast<int>(std::strlen(tekst));
  SIZE sz{0, 0};
  while (n > 0 && GetTextExtentPoint32A(dc->hdc, tekst, n, &sz) && sz.cx > nesteX - x - 3) --n;
  if (n > 0) TegnFarvetTekst(dc, x, y, 16, 0, tekst, n, 1);
}

// Draws line i at y, each text at its head's x and cut to the next head; the lesson and hour
// figures are always drawn in full.
void TegnLinie(MedTime *mt, EnsDC *dc, uint32_t i, int y) {
  const MedTimeLinie &l = mt->LinieTab[i];
  const uint32_t lay = mt->Layout;
  const HovedSaet hs = Hoveder(lay);
  // The x of each head and of the one after it.
  auto X = [&](const char *hoved) { return HovedX(lay, hoved); };
  // Gives the x of the head after this one, or the pane width for the last head.
  auto Naeste = [&](const char *hoved) {
    for (size_t k = 0; k + 1 < hs.n; ++k)
      if (std::strcmp(hs.h[k].Tekst, hoved) == 0) return hs.h[k + 1].X;
    return mt->Hoved.RudeB[ENS_CELLER];
  };
  char t[80];
  const bool foersteIUge = i <= 1 || mt->LinieTab[i - 1].Uge != l.Uge || mt->LinieTab[i - 1].Art == ' ';
  if (l.Uge && (lay == 2 || foersteIUge)) {
    std::snprintf(t, sizeof t, "%02u", IndeksTilUgeNr(l.Uge));
    Kolonne(dc, 0, y, t, Naeste("UgeNr "));
  } else if (i == 1) {
    Kolonne(dc, 0, y, "Ialt", Naeste("UgeNr "));
  }
  if (lay != 2) {
    if (const AktiRec *a = AktiR(l.akti)) {
      // %.15s limits how much of the field is read and written.
      std::snprintf(t, sizeof t, "%.15s", a->Aktivitet);
      Kolonne(dc, X("Aktivitet   "), y, t, Naeste("Aktivitet   "));
      if (lay == 1) {
        std::snprintf(t, sizeof t, "%.15s", a->Kort_betegnelse);
        Kolonne(dc, X("Kort betegnelse"), y, t, Naeste("Kort betegnelse"));
      }
    }
    const char *fag = "Fag   N Tekst     ";
    if (l.Art == 'S') {
      if (const SkemarolRec *r = TabRec<SkemarolRec>(tvskemarol, l.skemarol)) {
        std::snprintf(t, sizeof t, "%-5.5s %.15s", r->Rolle, r->Betegnelse);
        Kolonne(dc, X(fag), y, t, Naeste(fag));
      }
    } else if (const SkfaRec *s = l.skfa ? TabRec<SkfaRec>(tvskfa, l.skfa) : nullptr) {
      std::snprintf(t, sizeof t, "%-5.5s %c %.15s", s->Skolefag, s->Niveau ? s->Niveau : ' ', s->Betegnelse);
      Kolonne(dc, X(fag), y, t, Naeste(fag));
    }
    // The totals (Art 0) and subtotals (Art ' ') show no kind.
    if (l.Art > ' ') {
      const char art[3] = {static_cast<char>(l.Art), static_cast<char>(l.Art2 ? l.Art2 : 0), 0};
      Kolonne(dc, X("Typ"), y, art, Naeste("Typ"));
    }
  }
  // A figure is drawn whole: cut by a character it would read as another
  // figure. The window is never narrower than its figures need.
  const int lx = X("Lektion"), tx = X("  Timer");
  std::snprintf(t, sizeof t, "%7.2f", static_cast<double>(l.Lektioner));
  Tekst(dc, lx, y, t);
  std::snprintf(t, sizeof t, "%7.2f", static_cast<double>(l.Timer));
  Tekst(dc, tx, y, t);
  if (GlobalIndstillinger.normsystem) {
    std::snprintf(t, sizeof t, "%9.2f", static_cast<double>(l.ArbTimer));
    Tekst(dc, lx + 124, y, t);
  }
}

void TegnLinier(MedTime *mt) {
  Ens &e = mt->Hoved;
  EnsDC *dc = &e.dc[ENSDC_CELLER];
  if (!dc->hdc) return;
  const int B = e.RudeB[ENS_CELLER], H = e.RudeH[ENS_CELLER];
  FillRectIfAny(dc->hdc, FarveBrush[0], 0, 0, B, H);
  const uint32_t foerste = std::max<uint32_t>(1, e.ScrollY / kLinieHoejde + 1);
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
  for (uint32_t i = foerste; i <= mt->LinieAntal; ++i) {
    const int y = static_cast<int>((i - 1) * kLinieHoejde) - static_cast<int>(e.ScrollY);
    if (y >= H) break;
    TegnLinie(mt, dc, i, y);
    // The frame is drawn after the text so it shows over it.
    if (i == mt->PosY.Aktuel) Markering(dc->hdc, 0, y, B, y + kLinieHoejde - 1, e.Aktiv);
    // The rule under each week: after its subtotal, and after the totals.
    const MedTimeLinie &l = mt->LinieTab[i];
    if (l.Art == ' ' || i == 1) {
      HGDIOBJ gl = SelectObject(dc->hdc, pen);
      MoveToEx(dc->hdc, 0, y + kLinieHoejde - 1, nullptr);
      LineTo(dc->hdc, B, y + kLinieHoejde - 1);
      SelectObject(dc->hdc, gl);
    }
  }
  DeleteObject(pen);
}

// The head row in the toolbar's pane: the current employment in the head
// layout and the current month after it; empty when none is current.
void TegnHovedRaekke(MedTime *mt) {
  Ens &e = mt->Hoved;
  EnsDC *dc = &e.dc[ENSDC_TOOLBAR];
  if (!dc->hdc || !e.hwndToolbar) return;
  // The pane width is asked from the toolbar; 0 or less draws nothing.
  const int B = static_cast<int>(SendMessageA(e.hwndToolbar, TB_RUDEBREDDE, 0, 0));
  if (B <= 0) return;
  FillRectIfAny(dc->hdc, FarveBrush[0], 0, 0, B, kToolbarHoejde);
  const uint32_t anfo = MedTimeAnfo(mt);
  if (!anfo) return;
  SwitchRaekkeValg v;
  v.hwnd = mt->hwnd;
  v.Skrift = TxtFont;
  TegnObjSwitchRaekke(dc, 0, 0, 0, kMedTimeHovedArt, 'M', mt->HovedValg, &tdanfo, &tvanfo, anfo, &v);
  if (!mt->AktuelMnd || mt->AktuelMnd > mt->MndAntal) return;
  static const char *const navne[12] = {"Januar", "Februar", "Marts",     "April",   "Maj",      "Juni",
                                        "Juli",   "August",  "September", "Oktober", "November", "December"};
  const Maaned m = IndeksTilMaaned(mt->MndTab[mt->AktuelMnd]);
  if (m % 100 < 1 || m % 100 > 12) return;
  char t[32];
  // The full month name and m / 100.
  std::snprintf(t, sizeof t, "%s %u", navne[m % 100 - 1], static_cast<unsigned>(m / 100));
  HGDIOBJ gl = TxtFont ? SelectObject(dc->hdc, TxtFont) : 0;
  // The month stands 10 pixels right of the head layout's width.
  TegnFarvetTekst(dc, static_cast<int>(LagBredde(kMedTimeHovedArt, mt->HovedValg)) + 10, 0, 16, 0, t,
                  static_cast<int>(std::strlen(t)), 1);
  if (gl) SelectObject(dc->hdc, gl);
}

void TegnAlt(MedTime *mt) {
  TegnHovedRaekke(mt);
  TegnKolHoved(mt);
  TegnListe(mt);
  TegnLinier(mt);
}

// The list layout's width plus the wider of the line layout and the figures' end; layout numbers
// above 2 use layout 2's heads.
int BreddeFor(const MedTime *mt, uint32_t nr) {
  const int linier = std::max(static_cast<int>(LagBredde(kMedTimeLinieArt, nr)), FigurSlut(std::min<uint32_t>(nr, 2)));
  return static_cast<int>(LagBredde(kMedTimeListeArt, nr)) + linier;
}

void Tilpas(MedTime *mt) {
  const HWND h = mt->hwnd;
  Ens &e = mt->Hoved;
  // Nothing happens while Tilstand is 2.
  if (!h || e.Tilstand == 2) return;
  RECT pr{};
  GetClientRect(GetParent(h), &pr);
  // Width and height come from MedTimeBredde and MedTimeHoejde with the parent's client size as
  // room.
  SetWindowPos(h, 0, 0, 0, MedTimeBredde(mt, pr.right - pr.left), MedTimeHoejde(mt, pr.bottom - pr.top),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT rc;
  GetClientRect(h, &rc);
  EnsOnSize(&e, h, rc.right, rc.bottom, mt->AntalSkift);
  EnsPaintFrame(&e);
  TegnAlt(mt);
}

// The program's current date from the window's month, told to every window
// and to the status bar's date pane; only while the window is active and
// follows.
void Publicer(MedTime *mt) {
  if (!mt->Hoved.Aktiv || mt->Hold) return;
  if (mt->AktuelMnd && mt->AktuelMnd <= mt->MndAntal) {
    const SkemaPeriodeData &p = SkemaPeriode;
    // The day of the month is kept when the shown month has it; VistDatoIMaaned returns 0
    // otherwise, and then AktuelDato stays.
    const Dato d = VistDatoIMaaned(mt->AktuelDato % 100, mt->MndTab[mt->AktuelMnd], p.FraDato, p.TilDato);
    if (d) mt->AktuelDato = d;
  }
  if (mt->AktuelDato) SaetAktuelDato(mt->AktuelDato);
  if (const uint32_t a = MedTimeAnfo(mt)) tvanfo.AktuelRec = a;
  // The message goes out with wParam 0, and FoelgDato ignores such a message in an active window.
  SendTilAlleVinduer(AKTUEL_AENDRET, 0, 0, mt->hwnd);
  if (mt->AktuelDato) VisStatusDato(mt->AktuelDato);
}

// Rebuilds the list, months and lines, then redraws every pane.
void Opdater(MedTime *mt) {
  GenopbygMedTime(mt);
  TegnAlt(mt);
}

void FlytMaaned(MedTime *mt, int trin) {
  if (!mt->MndAntal || !mt->AktuelMnd) return;
  // A step past either end of the axis does nothing; int64 keeps a negative step from wrapping.
  const int64_t ny = static_cast<int64_t>(mt->AktuelMnd) + trin;
  if (ny < 1 || ny > mt->MndAntal) return;
  mt->AktuelMnd = static_cast<uint32_t>(ny);
  const SkemaPeriodeData &p = SkemaPeriode;
  const Dato d = VistDatoIMaaned(mt->AktuelDato % 100, mt->MndTab[mt->AktuelMnd], p.FraDato, p.TilDato);
  // Without a date from VistDatoIMaaned, day 1 of the new month.
  mt->AktuelDato = d ? d : IndeksTilMaaned(mt->MndTab[mt->AktuelMnd]) * 100 + 1;
  Opdater(mt);
  Publicer(mt);
}

void FlytAnsaettelse(MedTime *mt, int trin) {
  const Ens &e = mt->Hoved;
  if (!e.ObjTabAntal) return;
  int64_t ny = static_cast<int64_t>(mt->AktuelObj) + trin;
  // The new position is clamped to the list, so at 1 a step of -1 stays at 1 and returns without a
  // rebuild.
  ny = std::clamp<int64_t>(ny, 1, e.ObjTabAntal);
  if (static_cast<uint32_t>(ny) == mt->AktuelObj) return;
  mt->AktuelObj = static_cast<uint32_t>(ny);
  // The shared selection names the new employment before the rebuild
  // reads it back.
  tvanfo.AktuelRec = e.ObjTab[mt->AktuelObj];
  Opdater(mt);
  Publicer(mt);
}

void VaelgLayout(MedTime *mt, uint32_t nr) {
  if (nr > 2) return;
  Ens &e = mt->Hoved;
  HWND *knap = e.hwndSwitchButtons;
  // The old layout's button is unlocked and the new one's locked.
  if (knap && mt->Layout < mt->AntalSkift && knap[mt->Layout]) SendMessageA(knap[mt->Layout], NYB_LAAS_OP, 0, 0);
  if (knap && nr < mt->AntalSkift && knap[nr]) SendMessageA(knap[nr], NYB_LAAS_NED, 0, 0);
  // The list, line and head choices all follow the layout number.
  mt->Layout = mt->ListeValg = mt->LinieValg = mt->HovedValg = nr;
  ObjSwitchVaelg(kMedTimeListeArt, 'M', nr);
  ObjSwitchVaelg(kMedTimeLinieArt, 'M', nr);
  ObjSwitchVaelg(kMedTimeHovedArt, 'M', nr);
  e.RaekkeHovedBredde = LagBredde(kMedTimeListeArt, nr);
  // Only the lines are rebuilt; Tilpas then resizes, because the width depends on the layout.
  ByggMedTimeLinier(mt);
  Tilpas(mt);
}

void Knap(HWND h, MedTime *mt, WPARAM id) {
  if (id == 0) {
    // Button 0 toggles Hold, which stops both FoelgDato and Publicer.
    mt->Hold = mt->Hold ? 0 : 1;
    return;
  }
  // The three switch buttons select layouts 0, 1 and 2.
  if (id >= ENS_SKIFT_ID && id <= ENS_SKIFT_ID + 2) {
    VaelgLayout(mt, static_cast<uint32_t>(id - ENS_SKIFT_ID));
    return;
  }
  switch (id) {
    case NYB_LUK: DestroyWindow(h); return;
    case NYB_MAKSIMER: EnsMaximize(h, &mt->Hoved); return;
    case NYB_MINIMER: EnsMinimize(h, &mt->Hoved); return;
  }
}

void VaelgGruppe(MedTime *mt, WPARAM gruppe) {
  if (gruppe > static_cast<WPARAM>(kGruppeAlle)) return;
  // kGruppeAlle selects every group; group g sets one bit, so 3 gives 8.
  mt->GruppeMaske = gruppe == static_cast<WPARAM>(kGruppeAlle) ? kAlleMedGrupper : 1u << gruppe;
  const int i = GruppeArtIndeks('M');
  // Remembered for new windows, which CreateMedTimeWnd gives this mask unless they are docked.
  if (i >= 0) HuskGruppe[i] = mt->GruppeMaske;
  Opdater(mt);
}

bool BlivAktiv(HWND h, MedTime *mt) {
  if (mt->Hoved.Aktiv) return true;
  // The parent may refuse the activation, and then the key is dropped.
  if (!SendMessageA(mt->Hoved.hwndParent, ENS_MAA_AKTIVERES, 0, static_cast<LPARAM>(h))) return false;
  SendMessageA(h, VINDUE_AKTIVER, 1, 0);
  // Activating can close the window, so the handler goes on only if the window still holds this
  // workspace and is active.
  return IsWindow(h) && Ws(h) == mt && mt->Hoved.Aktiv;
}

// The keys that Tast handles; the answer to TAST_SPOERG.
bool TarTast(WPARAM tast) {
  switch (tast) {
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT:
    case 'H': case 'R': case 'S': case 'A': case VK_APPS: case VK_ESCAPE:
      return true;
  }
  return tast >= '1' && tast <= '9';
}

// The keys, through the frame's key commands.
void Tast(HWND h, MedTime *mt, WPARAM tast) {
  // A key first activates the window and is dropped if that fails.
  if (!BlivAktiv(h, mt)) return;
  Ens &e = mt->Hoved;
  switch (tast) {
    case VK_LEFT: FlytMaaned(mt, -1); return;
    case VK_RIGHT: FlytMaaned(mt, 1); return;
    case VK_PRIOR: FlytAnsaettelse(mt, -1); return;
    case VK_NEXT: FlytAnsaettelse(mt, 1); return;
    case VK_UP:
    case VK_DOWN: {
      GridPos &p = mt->PosY;
      // The line moves within 1 to Antal; at either end the key only redraws.
      if (tast == VK_UP && p.Aktuel > 1) --p.Aktuel;
      if (tast == VK_DOWN && p.Aktuel < p.Antal) ++p.Aktuel;
      TegnLinier(mt);
      // The program's date goes to the line's week, on the same weekday,
      // as long as that stays in the month shown.
      if (p.Aktuel && p.Aktuel <= mt->LinieAntal && mt->LinieTab[p.Aktuel].Uge) {
        // The weekday of the current date is kept, and the week changes to the line's week.
        Uge u = 0;
        uint8_t wd = 0;
        DatoTilUge(mt->AktuelDato, &u, &wd);
        const Dato d = UgeDagTilDato(IndeksTilUge(mt->LinieTab[p.Aktuel].Uge), wd);
        if (d / 100 == mt->AktuelDato / 100 && d != mt->AktuelDato) {
          mt->AktuelDato = d;
          Publicer(mt);
        }
      }
      return;
    }
    case 'H':
      // The window's command: the hold flag.
      KmdSendKommando(h, 0, 0, true, KMD_UDFOER);
      return;
    case 'R':
      // Rings the toolbar, or passes false when there is none.
      KmdToolbarRing(e.hwndToolbar, e.hwndToolbar != 0, KMD_UDFOER);
      return;
    case VK_APPS:
      KmdHoejreklik(h, 0, 0, KMD_UDFOER);
      return;
    case 'S':
    case VK_ESCAPE:
      // In a cell of the screen layout the cell goes with it.
      KmdLukVindue(h, GetParent(h), mt->Lille ? 1 : 0, true, KMD_UDFOER);
      return;
    case 'A':
      if (e.hwndToolbar) GridCifferIndtast(e.hwndToolbar, 'A', false, true, 0, nullptr, 0, KMD_UDFOER);
      return;
  }
  // Digits 1 to 9 go to the grid's digit command.
  if (tast >= '1' && tast <= '9') GridCifferKommando(h, static_cast<unsigned>(tast), true, 3, KMD_UDFOER);
}

// Binds the workspace to the window and sets up the frame: a docked window (Lille) gets a 1-pixel
// border, no frame of its own and no scrollbars. It then creates the children, builds the data,
// and asks the parent for activation.
void Opret(HWND h, MedTime *mt) {
  SetWindowLongPtrA(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(mt));
  mt->hwnd = h;
  Ens &e = mt->Hoved;
  e.hwndParent = GetParent(h);
  e.hInstance = hInst;
  e.EgenRamme = mt->Lille ? 0 : 1;
  e.ScrollFlag = mt->Lille ? 0 : (ENS_SCROLL_H | ENS_SCROLL_V);
  std::snprintf(e.Titel, sizeof e.Titel, "%s", kTitel);
  mt->AntalSkift = 3;
  e.RaekkeHovedBredde = LagBredde(kMedTimeListeArt, mt->ListeValg);
  // Two rows of heads: the months and the column heads.
  e.KolHovedHoejde = 2 * kLinieHoejde;
  // One switch button per layout, each as wide as a scrollbar.
  e.SkiftBredde = static_cast<uint32_t>(mt->AntalSkift * GetSystemMetrics(SM_CXVSCROLL));
  e.hdc = GetDC(h);
  e.AkseX = GridAkse{0, kMndBredde, 1, 0, 0};
  e.AkseY = GridAkse{0, kLinieHoejde, 1, 0, 0};
  RECT rc;
  GetClientRect(h, &rc);
  const int kant = mt->Lille ? 1 : CxFrame();
  e.Areal[0] = kant;
  // The drawing area starts below the frame, the caption and the toolbar.
  e.Areal[1] = (mt->Lille ? 1 : CyFrame() + GetSystemMetrics(SM_CYCAPTION)) + kToolbarHoejde;
  e.Areal[2] = rc.right - 1 - kant;
  e.Areal[3] = rc.bottom - 1 - (mt->Lille ? 1 : CyFrame());
  e.StyrX = &mt->PosX;
  e.StyrY = &mt->PosY;
  EnsCalcLayout(&e);
  // AntalSkift + 1 zeroed slots, so each layout number indexes a slot.
  e.hwndSwitchButtons = static_cast<HWND *>(std::calloc(mt->AntalSkift + 1u, sizeof(HWND)));
  const uint32_t toolbar[7] = {'M', 0, mt->GruppeMaske, 1, 1, 0, LagBredde(kMedTimeHovedArt, mt->HovedValg)};
  EnsCreateChildren(&e, h, mt->AntalSkift, toolbar, TxtFont, true, !mt->Lille, nullptr);
  // The heads stand over the lines' characters: one font for both.
  if (TxtFont && e.hwndKolHoved) SelectDCPalette(e.hwndKolHoved, &e.dc[ENSDC_KOLHOVED], TxtFont);
  if (e.hwndSwitchButtons && e.hwndSwitchButtons[mt->Layout])
    SendMessageA(e.hwndSwitchButtons[mt->Layout], NYB_LAAS_NED, 0, 0);
  // A docked timesheet belongs to its cell, not to the open-window list.
  if (!mt->Lille) VinduesListeTilfoej(h);
  // The data is built before activation, so the first paint has lines to draw.
  GenopbygMedTime(mt);
  if (e.hwndParent && SendMessageA(e.hwndParent, ENS_MAA_AKTIVERES, 0, static_cast<LPARAM>(h))) {
    e.Aktiv = e.CaptionAktiv = 1;
    SendMessageA(e.hwndParent, ENS_BLEV_AKTIV, 1, static_cast<LPARAM>(h));
  }
}

// Takes the window off the list, tells the main window unless every window is being closed,
// detaches the workspace, and frees the tables, the button array and the workspace.
void Nedlaeg(HWND h, MedTime *mt) {
  if (!mt->Lille) VinduesListeFjern(h);
  if (!LukkerAlleVinduer && hwndHoved && IsWindow(hwndHoved))
    SendMessageA(hwndHoved, HOVED_VINDUE_LUKKET, 0, static_cast<LPARAM>(h));
  SetWindowLongPtrA(h, GWLP_USERDATA, 0);
  FrigivMedTime(mt);
  std::free(mt->Hoved.hwndSwitchButtons);
  std::free(mt);
}

// The program's current date, unless held; while active only a message
// that insists (wParam nonzero) is taken.
void FoelgDato(MedTime *mt, WPARAM wParam) {
  // Held windows ignore every date change.
  if (mt->Hold || (mt->Hoved.Aktiv && wParam == 0)) return;
  mt->AktuelDato = SkemaPeriode.AktuelDato;
  Opdater(mt);
}

}  // namespace

MedTime *MedTimeVinduesWS(HWND hwnd) { return hwnd ? Ws(hwnd) : nullptr; }

// The lines end with the figures, and a figure is never cut: the window is
// as wide as they need whatever room it is offered, as it is never
// narrower than 150 pixels.
int MedTimeBredde(const MedTime *mt, int) {
  const int to = BreddeFor(mt, mt->Layout);
  // A docked window adds 4 pixels. A framed one adds both frame edges, a vertical scrollbar and 4.
  const int b = mt->Lille ? to + 4 : to + 2 * CxFrame() + GetSystemMetrics(SM_CXVSCROLL) + 4;
  return std::max(150, b);
}

int MedTimeHoejde(const MedTime *mt, int plads) {
  // 30 lines, or 7 in layout 2.
  const int linier = mt->Layout == 2 ? 7 : 30;
  // Beside the frame and the 42 pixels of caption and heads, our frame has
  // the toolbar, the month strip over the heads and the switch-button row.
  int h = kLinieHoejde * linier - 1 + 2 * CyFrame() + 42 + kToolbarHoejde + kLinieHoejde +
          GetSystemMetrics(SM_CYHSCROLL);
  // A docked timesheet is capped at 399 pixels.
  if (mt->Lille) h = std::min(h, 399);
  // The result lies between 120 and max(plads, 120): plads 500 with h 450 gives 450, and plads 100
  // gives 120.
  return std::max(120, std::min(h, std::max(plads, 120)));
}

// The width a docked timesheet would take under the current line layout, measured with a throwaway
// workspace; the room passed is ignored by MedTimeBredde.
int32_t MedTimeLilleBredde() {
  MedTime mt{};
  mt.Lille = 1;
  mt.Layout = std::min<uint32_t>(ObjSwitchValgt(kMedTimeLinieArt, 'M'), 2);
  return MedTimeBredde(&mt, 1 << 20);
}

LRESULT CALLBACK MedTimeWndProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) {
    auto *mt = static_cast<MedTime *>(reinterpret_cast<CREATESTRUCTA *>(lParam)->lpCreateParams);
    // Returning -1 makes CreateWindowEx fail.
    if (!mt) return -1;
    // From here the window owns mt, and CreateMedTimeWnd, seeing UdenVindue cleared, does not free
    // it.
    if (mt == UdenVindue) UdenVindue = nullptr;
    Opret(h, mt);
    return 0;
  }
  MedTime *mt = Ws(h);
  // Messages before WM_CREATE or after WM_DESTROY find no workspace.
  if (!mt) return DefWindowProcA(h, msg, wParam, lParam);
  Ens &e = mt->Hoved;
  switch (msg) {
    case WM_DESTROY:
      Nedlaeg(h, mt);
      return 0;
    case WM_SETFOCUS:
      // Focus goes back to the main window unless that window is this one.
      if (hwndHoved && hwndHoved != h && IsWindow(hwndHoved)) SetFocus(hwndHoved);
      return 0;
    case WM_ERASEBKGND:
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint and EndPaint only validate; the frame and panes are then drawn through their
      // own DCs.
      BeginPaint(h, &ps);
      EndPaint(h, &ps);
      EnsPaintFrame(&e);
      TegnAlt(mt);
      return 0;
    }
    case WM_SIZE:
      // Only a restored size lays the window out again; minimize and maximize are left to
      // DefWindowProc's absence here.
      if (wParam == SIZE_RESTORED) {
        EnsOnSize(&e, h, LOWORD(lParam), HIWORD(lParam), mt->AntalSkift);
        EnsPaintFrame(&e);
        TegnAlt(mt);
      }
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // Redraws only when the scroll position changed.
      if (EnsOnScroll(&e, msg, wParam)) TegnAlt(mt);
      return 0;
    case ENS_HJUL:
      EnsWheelScroll(h, &e, wParam);
      return 0;
    case ENS_KOLHOVED_TEGN:
      // A null lParam also means the column head.
      if (static_cast<HWND>(lParam) == e.hwndKolHoved || !lParam) {
        TegnKolHoved(mt);
      } else {
        // The corners hold nothing.
        const int i = static_cast<HWND>(lParam) == e.hwndHjoerneV ? 0 : 1;
        if (HDC dc = e.dc[i == 0 ? ENSDC_HJOERNE_V : ENSDC_HJOERNE_H].hdc)
          FillRectIfAny(dc, FarveBrush[0], 0, 0, e.HjoerneB[i], e.HjoerneH[i]);
      }
      return 0;
    case ENS_RAEKKEHOVED_TEGN:
      TegnListe(mt);
      return 0;
    case ENS_CELLER_TEGN:
      TegnLinier(mt);
      return 0;
    case TB_RUDE_TEGN:
      TegnHovedRaekke(mt);
      return 0;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      EnsActivateOnClick(h, &e);
      return 0;
    case WM_LBUTTONDOWN:
      EnsOnLButtonDown(h, e.hwndParent, e.Aktiv, e.Tilstand, e.TraekOffset, lParam);
      return 0;
    case WM_LBUTTONDBLCLK:
      EnsOnDblClk(h, &e, lParam);
      return 0;
    case WM_MOUSEMOVE:
      EnsSetSizeCursor(h, &e, lParam);
      return 0;
    case WM_MOVING:
      EnsSnapMove(&e, reinterpret_cast<RECT *>(lParam));
      // TRUE after EnsSnapMove has adjusted the rectangle.
      return TRUE;
    case ENS_BREDDE:
      return MedTimeBredde(mt, static_cast<int>(wParam));
    case ENS_HOEJDE:
      return MedTimeHoejde(mt, static_cast<int>(wParam));
    case ENS_MINSLOT:
      return e.MinSlot;
    case ENS_TILSTAND:
      return e.Tilstand;
    case VINDUE_ART:
      return mt->Lille ? kMedTimeBund : kMedTimeVindue;
    case VINDUE_AKTIVER:
      e.CaptionAktiv = 1;
      if (!e.Aktiv) {
        e.Aktiv = 1;
        VinduesListeTilTop(h);
        SendMessageA(e.hwndParent, ENS_BLEV_AKTIV, wParam, static_cast<LPARAM>(h));
        // The parent may destroy the window in answer to ENS_BLEV_AKTIV; the handler stops if the
        // workspace is gone.
        if (Ws(h) != mt) return 0;
        EnsPaintFrame(&e);
        TegnAlt(mt);
      }
      return 0;
    case VINDUE_DEAKTIVER:
      e.Aktiv = e.CaptionAktiv = 0;
      EnsPaintFrame(&e);
      TegnAlt(mt);
      return 0;
    case AKTUEL_AENDRET:
      FoelgDato(mt, wParam);
      return 0;
    case DATA_AENDRET:
      Opdater(mt);
      return 0;
    case GRUPPE_VALGT:
      VaelgGruppe(mt, wParam);
      return 0;
    case NYB_KLIK:
      Knap(h, mt, wParam);
      return 0;
    case WM_KEYDOWN:
      Tast(h, mt, wParam);
      return 0;
    case TAST_SPOERG: {
      const auto *t = reinterpret_cast<const TastInfo *>(lParam);
      // Claims a key only for WM_KEYDOWN and only for the keys TarTast lists.
      return t && t->message == WM_KEYDOWN && TarTast(t->wParam) ? 1 : 0;
    }
    case TAST_MODTAG:
      if (const auto *t = reinterpret_cast<const TastInfo *>(lParam); t && t->message == WM_KEYDOWN)
        Tast(h, mt, t->wParam);
      return 0;
  }
  return DefWindowProcA(h, msg, wParam, lParam);
}

bool RegistrerMedTimeKlasse(HINSTANCE inst) {
  WNDCLASSA wc;
  std::memset(&wc, 0, sizeof wc);
  // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK; there is no background brush, and WM_ERASEBKGND is
  // ignored.
  wc.style = CS_OWNDC | CS_DBLCLKS;
  wc.lpfnWndProc = MedTimeWndProc;
  wc.hInstance = inst;
  wc.hCursor = LoadCursorA(0, IDC_ARROW);
  wc.lpszClassName = kKlasse;
  return RegisterClassA(&wc) != 0;
}

// The workspace is zeroed by calloc and takes its layout choices from the current switch
// selections, with the layout capped at 2. A docked window always shows every group; any other
// window shows the remembered group, or every group when none is remembered.
HWND CreateMedTimeWnd(HWND parent, int x, int y, int bredde, int hoejde, bool lille, LPARAM) {
  auto *mt = static_cast<MedTime *>(std::calloc(1, sizeof(MedTime)));
  if (!mt) return 0;
  mt->ObjBogstav = 'M';
  mt->Lille = lille ? 1 : 0;
  mt->ListeValg = ObjSwitchValgt(kMedTimeListeArt, 'M');
  mt->LinieValg = ObjSwitchValgt(kMedTimeLinieArt, 'M');
  mt->HovedValg = ObjSwitchValgt(kMedTimeHovedArt, 'M');
  mt->Layout = std::min<uint32_t>(mt->LinieValg, 2);
  const int i = GruppeArtIndeks('M');
  mt->GruppeMaske = lille || i < 0 || HuskGruppe[i] == 0 ? kAlleMedGrupper : HuskGruppe[i];
  mt->AktuelDato = SkemaPeriode.AktuelDato;
  const int b = MedTimeBredde(mt, bredde), h = MedTimeHoejde(mt, hoejde);
  // Marks mt as not yet taken over, so this function can tell afterwards whether WM_CREATE took
  // it.
  UdenVindue = mt;
  HWND hwnd = CreateWindowExA(0, kKlasse, "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, x, y, b, h, parent,
                              static_cast<HMENU>(lille ? kMedTimeBund : kMedTimeVindue),
                              hInst, mt);
  // If WM_CREATE took mt, the window's WM_DESTROY owns it, even when CreateWindowEx returns null;
  // only an mt that was never taken is freed here.
  const bool ikkeOvertaget = UdenVindue == mt;
  UdenVindue = nullptr;
  if (!hwnd) {
    if (ikkeOvertaget) std::free(mt);
    return 0;
  }
  return hwnd;
}
