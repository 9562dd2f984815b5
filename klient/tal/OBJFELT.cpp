// The computed columns' cells of the list windows (field numbers 203-386):
// one function per group of columns, which the column table of the store
// (BEREGNFELT.h) names for each column.
#include "OBJFELT.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "AKTICHK.h"
#include "BESKEDER.h"
#include "DATO.h"
#include "FELTTEKST.h"
#include "FINDREC.h"
#include "INDSTIL.h"
#include "KATALOG.h"
#include "LISTETAL.h"
#include "MEDOPG.h"
#include "MEDPER.h"
#include "RECPRED.h"
#include "STITAB.h"
#include "TALTAB.h"
#include "TABOPER.h"
#include "TEKST.h"
#include "win/kprofile.h"

// Tables that other code fills and some cells below read: the schedule-entry counts for employment
// and room rows, the ring group names with their count, and the colour code for coloured week
// cells.
ObjFeltKilderRec ObjFeltKilder;
// Optional callbacks. Each cell that uses one checks it for null first and leaves its cell blank
// without it.
ObjFeltKroge ObjFeltKrog;

// ---- Display class ----

uint8_t RecVisKlasse(const TabDesc *pTd, const TabVar *pTv, uint32_t n) {
  // Picks the display class of a row. A missing record gives the table's default class. A status
  // whose last two digits are 1 or 30..39 gives class 5, but only when the foreign-archive colour
  // setting is on; otherwise it gives the default. Failing that, a group field whose top bit is
  // set also gives class 5.
  const uint8_t *rec = GetRec(pTd, pTv, n);
  if (!rec) return pTd->VisKlasse;
  // Only the last two digits count, so statuses 134 and 34 are treated alike.
  const uint8_t s = RecStatus(pTd, rec) % 100;
  if ((s >= 30 && s <= 39) || s == 1) return GlobalIndstillinger.fremmedarkivfarve ? 5 : pTd->VisKlasse;
  // A group field number of 0 means the table has no group field, so this check is skipped.
  const uint8_t gf = pTd->PeriodeFelter[PF_GRUPPE];
  if (gf != 0) {
    uint32_t gruppe;
    // The field is copied out with memcpy because its offset inside the record need not suit a
    // direct uint32_t read.
    memcpy(&gruppe, rec + pTd->FeltTab[gf].Offset, sizeof gruppe);
    if (gruppe & 0x80000000u) return 5;
  }
  return pTd->VisKlasse;
}

// ---- Cell text ----

namespace {

// Index 0 is the blank name for an unknown day, and 1..7 run Monday to Sunday. The names are
// padded to seven characters so the day columns line up.
const char *const kUgedage[8] = {"       ", "Mandag ", "Tirsdag", "Onsdag ", "Torsdag",
                                 "Fredag ", "Lørdag ", "Søndag "};
// Index 0 is empty so that the month number 1..12 of a YYYYMM value indexes its name directly.
const char *const kMaaneder[13] = {"",     "Januar", "Februar", "Marts",     "April",   "Maj",      "Juni",
                                   "Juli", "August", "September", "Oktober", "November", "December"};

// One cell being formatted, with what the caller handed over.
struct Celle {
  // The output buffer of OBJFELT_TEKST_LEN bytes. ObjFeltTekst has already filled it with spaces
  // and a terminator.
  char *t;
  // The column width, used by Tal and by the padded formats.
  uint32_t bredde;
  uint32_t *pFarve;
  // Where Kode stores the colour code. It may be null.
  uint8_t *pFarveKode;
  HWND hwnd;
  uint32_t felt;
  uint32_t n;  // the record of the row
  // The caller's selection values. Their meaning depends on the column.
  int32_t v1, v2, v3;
  uint8_t *pFlag;
  // The row type letter: 'K' activity, 'L' room, 'M' employment.
  char type;

  // Formats into the buffer with a bound at its full size. The padding spaces are replaced, so the
  // cell ends where the text ends.
  void Skriv(const char *fmt, ...) __attribute__((format(printf, 2, 3))) {
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(t, OBJFELT_TEKST_LEN, fmt, ap);
    va_end(ap);
  }
  // A text field of n bytes copied as it stands; it may fill its field
  // without a terminator.
  void Kopi(const char *felt, size_t n) { Skriv("%.*s", static_cast<int>(strnlen(felt, n)), felt); }
  // A whole number in the column width, '#' when it does not fit.
  void Tal(int32_t v) { FormatLongFelt(t, OBJFELT_TEKST_LEN, bredde, v); }
  // Has no effect when the caller passed no colour-code pointer.
  void Kode(uint8_t k) {
    if (pFarveKode) *pFarveKode = k;
  }
};

// Record number 0 stands for "none" and yields null. Other numbers are looked up with TabRec.
template <class R>
const R *Post(const TabVar &tv, uint32_t n) {
  if (n == 0) return nullptr;
  return TabRec<R>(tv, n);
}

// Converts to int32_t with truncation toward zero. NaN, the only value not equal to itself, gives
// 0, and values beyond the int32_t range are clamped. For example, 3.9 gives 3, -3.9 gives -3 and
// 1e12 gives 2147483647.
int32_t Hel(double x) {
  if (!(x == x)) return 0;
  if (x >= 2147483647.0) return 2147483647;
  if (x <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int32_t>(x);
}
// Hours shown whole, halves away from zero.
int32_t HeleTimer(double timer) { return Hel(RoundDecimals(0, timer)); }

// The index of the week that the schedule period currently shows.
UgeIndeks AktuelUge() { return SkemaPeriode.AktuelUgeIndeks; }
// Monday of the shown week.
Dato UgensDato() { return UgeDagTilDato(IndeksTilUge(AktuelUge()), 1); }
// The shown day: the current weekday in the shown week.
Dato VistDag() {
  // Takes the weekday of the current date and applies it to the shown week. A day of 0 from the
  // conversion falls back to Monday.
  Uge u = 0;
  uint8_t dag = 0;
  DatoTilUge(SkemaPeriode.AktuelDato, &u, &dag);
  return UgeDagTilDato(IndeksTilUge(AktuelUge()), dag ? dag : 1);
}

// The hours account of an employment as the columns show it.
struct Konto {
  // Stays false when there is no figures entry, or when CalcMedOpg leaves Ialt unwritten.
  bool ok = false;
  // The per-kind hour sums. TimekontoCelle reads slots 0..5 and 7.
  float sums[MEDTAL_SLOTS] = {};
  int32_t Tidsreg = 0, SaerligtSkema = 0, Ialt = 0, Norm = 0, Sving = 0, NormIalt = 0, Laest = 0, Udbetalt = 0,
          LaestIalt = 0, Resultat = 0, PlanU = 0, PlanA = 0, PlanR = 0, PlanE = 0;
};
// Gathers the whole account in one CalcMedOpg call. Ialt is preset to INT32_MIN as a marker, and
// the account counts as present only if the call overwrote it.
Konto HentKonto(uint32_t anfo) {
  Konto k;
  if (!MedTalFor(anfo)) return k;
  int32_t Markering = INT32_MIN;
  k.Ialt = Markering;
  CalcMedOpg(anfo, k.sums, &k.Tidsreg, &k.SaerligtSkema, &k.Ialt, &k.Norm, &k.Sving, &k.NormIalt, &k.Laest,
             &k.Udbetalt, &k.LaestIalt, &k.Resultat, &k.PlanU, &k.PlanA, &k.PlanR, &k.PlanE);
  k.ok = k.Ialt != Markering;
  return k;
}
// f32 hours shown whole, truncated toward zero.
int32_t Trunk(float v) { return Hel(std::trunc(static_cast<double>(v))); }

// The employment's hours over a figures period: its events, its postings and,
// with the norm system, its registered working time.
bool AnfoTimer(HWND hwnd, uint32_t anfo, int art, int32_t *pLek, int32_t *pTimer) {
  // Fails when AnfoPeriodeTal fails; the callers then show "Ingen opg. periode". On success, the
  // postings are added to the event hours.
  float timer = 0;
  int32_t lek = 0;
  if (!AnfoPeriodeTal(hwnd, anfo, AktuelUge(), &timer, &lek, art)) return false;
  AnfoPostTimer(hwnd, anfo, AktuelUge(), &timer, art);
  double t = timer;
  // The working-time contribution is given in thousandths of an hour, so 1500 adds 1.5 hours
  // before rounding to whole hours.
  if (GlobalIndstillinger.normsystem) t += AnfoArbejdstidBidrag(hwnd, anfo, AktuelUge(), art) / 1000.0;
  *pLek = RoundMilli(lek);
  *pTimer = HeleTimer(t);
  return true;
}

// Each output pointer may be null and is then skipped. The hours output is the posted figure plus
// the one from beg.
void AktiTal(HWND hwnd, uint32_t akti, int art, int32_t *pElev, int32_t *pLaerer, float *pTimer) {
  float post = 0, beg = 0;
  int32_t laerer = 0, elev = 0;
  AktiPeriodeTal(hwnd, akti, &post, &beg, &laerer, &elev, art);
  if (pElev) *pElev = RoundMilli(elev);
  if (pLaerer) *pLaerer = RoundMilli(laerer);
  if (pTimer) *pTimer = post + beg;
}

// The plan budget of an activity when the plan has one, else its own
// lessons.
int32_t AktiBudgetLek(uint32_t akti, const AktiRec *a) {
  // Asks the plan for the activity alone (subject and employment 0). A positive budget wins.
  // Otherwise the result is the activity's student plus course lessons: a budget of 0 with 30 and
  // 10 lessons gives 40.
  uint32_t lek = 0, bud = 0;
  PlanLektioner(akti, 0, 0, &lek, &bud);
  if (bud > 0) return static_cast<int32_t>(bud);
  return static_cast<int32_t>(a->Elevlektioner + a->Kursistlektioner);
}

// One tenth of a day from thousandths, halves away from zero.
int32_t Tiendedele(int64_t tusinde) {
  // Divides by 100 with halves away from zero. For example, 1250 gives 13 (1.3 days), 1249 gives
  // 12 and -1250 gives -13.
  const int64_t v = tusinde >= 0 ? (tusinde + 50) / 100 : (tusinde - 50) / 100;
  return static_cast<int32_t>(v);
}

// Finds the holiday figures of the employment's employee in the current school year. The table
// holds Y1+1 year slots per employee: employee 3 with Y1 = 4 and slot 2 is entry 17. The result is
// null when the record, the table or an in-range index is missing.
const MedTalFerieCelle *FerieCelle(uint32_t anfo) {
  const AnfoRec *a = Post<AnfoRec>(tvanfo, anfo);
  if (!a || !MedTalFerieTab) return nullptr;
  const uint32_t slot = SkoleAarIndeks(SkemaPeriode.AktuelDato);
  if (a->meda_id >= TalDim.E || slot > TalDim.Y1) return nullptr;
  return &MedTalFerieTab[static_cast<size_t>(a->meda_id) * (TalDim.Y1 + 1) + slot];
}

// An skph record: the subject placement of an activity.
const SkphRec *Skph(uint32_t n) { return Post<SkphRec>(tvskph, n); }

// The month m months after YYYYMM.
Maaned MaanedEfter(Maaned maaned, int32_t m) {
  // Counts months from year 0 and then splits the count back into YYYYMM. For example, 202311 plus
  // 3 gives 2023*12+10+3 = 24289, which becomes 2024 and month index 1, so 202402. A negative
  // count gives 0.
  const int64_t n = static_cast<int64_t>(maaned / 100) * 12 + (maaned % 100 - 1) + m;
  if (n < 0) return 0;
  return static_cast<Maaned>(n / 12 * 100 + n % 12 + 1);
}

// Folds a kind code into one letter. Upper and lower case E, R and U map alike. Only upper-case
// 'S' and lower-case 'k' have their own letters. A space or 0 gives a blank, and every other value
// gives 'A'.
char ArtBogstav(int32_t v) {
  switch (v) {
    case 'E': case 'e': return 'E';
    case 'R': case 'r': return 'R';
    case 'S': return 'S';
    case 'U': case 'u': return 'U';
    case 'k': return 'K';
    case ' ': case 0: return ' ';
    default: return 'A';
  }
}

// Maps a code value to a letter. Several values share a letter (4 and 6 give U; 8, 10, 12 and 14
// give R; 32 and 40 give T), and any unlisted value, such as 3, gives 'E'.
char KodeBogstav(int32_t kode) {
  switch (kode) {
    case 0: return ' ';
    case 1: return 'X';
    case 2: return '/';
    case 4: case 6: return 'U';
    case 8: case 10: case 12: case 14: return 'R';
    case 16: return 'M';
    case 32: case 40: return 'T';
    case 64: return 'S';
    case 128: return 'H';
    default: return 'E';
  }
}

// The lessons of a lesson column of the schedule's lesson range.
uint32_t LektionsNr(uint32_t n) {
  // Wraps column number n around the shown lesson range. With slots 1..8, column 1 gives 1, column
  // 8 gives 8 and column 9 gives 1 again. A last slot below the first narrows the range to the
  // first slot, and column 0 gives the first slot.
  const VisningsTilstandRec &v = VisningsTilstand[VISNING_LEKTION];
  const uint32_t foerste = v.FoersteSlot, sidste = v.SidsteSlot < v.FoersteSlot ? v.FoersteSlot : v.SidsteSlot;
  if (n == 0) return foerste;
  return (n - 1) % (sidste - foerste + 1) + foerste;
}

// Writes the role's SLS code. Roles marked 'A' or 'O' get fixed texts, short or long according to
// kort. Otherwise the first active code record for the role is written, padded to the column
// width, and its record's colour class is set. With no match the cell stays blank.
void SlsKode(Celle &c, uint32_t rolle, int kort) {
  const SkemarolRec *r = Post<SkemarolRec>(tvskemarol, rolle);
  if (!r) return;
  if (r->Afspadsering == 'A') return c.Skriv("%s", kort ? "A           " : "Afspadsering   ");
  if (r->Afspadsering == 'O') return c.Skriv("%s", kort ? "O           " : "Omsorgsdag     ");
  // Record numbers start at 1, in line with Post treating 0 as none.
  for (uint32_t s = 1; s < tvsls_koder.wRecCnt; ++s) {
    const Sls_koderRec *k = TabRec<Sls_koderRec>(tvsls_koder, s);
    if (k->Status == 0 || k->Skemarolle_id != rolle) continue;
    c.Skriv("%-*.*s", static_cast<int>(c.bredde), static_cast<int>(strnlen(k->Sls_aarsagskode, 4)),
            k->Sls_aarsagskode);
    c.Kode(RecVisKlasse(&tdsls_koder, &tvsls_koder, s));
    return;
  }
}

// Two dates of eight digits each, joined by '-'.
void Periode(Celle &c, Dato fra, Dato til) { c.Skriv("%8u-%8u", fra, til); }

// Employee identity.
void MedarbejderCelle(Celle &c) {
  // Every column except the two type columns takes the employment's colour class, even when the
  // employee record is missing.
  const uint32_t felt = c.felt;
  const uint32_t n = c.n;
  const AnfoRec *a = Post<AnfoRec>(tvanfo, n);
  if (!a) return;
  if (felt != OF_MEDA_TYPE && felt != OF_MEDARBEJDERTYPE) c.Kode(RecVisKlasse(&tdanfo, &tvanfo, n));
  const MedaRec *m = Post<MedaRec>(tvmeda, a->meda_id);
  if (!m) return;
  // Initials are bounded by their field size, because a full field has no terminator.
  const int il = static_cast<int>(strnlen(m->Initialer, sizeof m->Initialer));
  if (felt == OF_NAVN) return c.Kopi(m->Navn, sizeof m->Navn);
  // Initials are padded to five characters so that the serial numbers line up after them.
  if (felt == OF_INITIALER_LOEBENR)
    return c.Skriv("%-5.*s%.*s", il, m->Initialer,
                   static_cast<int>(strnlen(a->Loebenummer, sizeof a->Loebenummer)), a->Loebenummer);
  if (felt == OF_INITIALER) return c.Skriv("%-5.*s", il, m->Initialer);
  if (felt == OF_ARB_TLF) return c.Kopi(m->Arb_tlf, sizeof m->Arb_tlf);
  if (felt == OF_PRI_TLF) return c.Kopi(m->Privat_tlf, sizeof m->Privat_tlf);
  // Any column of this group not named above shows the employee type.
  return c.Kopi(m->Meda_type, sizeof m->Meda_type);
}

// Employment period data at the shown week.
void AnsaettelseCelle(Celle &c) {
  // All figures are taken as they stand on the Monday of the shown week.
  const uint32_t felt = c.felt;
  const uint32_t n = c.n;
  if (!Post<AnfoRec>(tvanfo, n)) return;
  const Dato d = UgensDato();
  switch (felt) {
    // With the norm system, this shows the name of the task period's norm system, or the period's
    // own name when it has no norm-system record. Without it, this shows the designation of the
    // working-time agreement.
    case OF_AFTALE_NORMSYSTEM:
      if (GlobalIndstillinger.normsystem) {
        const OpgperiodeRec *o = Post<OpgperiodeRec>(tvopgperiode, MedPerOpgPer(n, d));
        if (!o) return;
        if (const NormsystemRec *ns = Post<NormsystemRec>(tvnormsystem, o->nosy_id))
          return c.Kopi(ns->Navn, sizeof ns->Navn);
        return c.Kopi(o->KaldeNavn, sizeof o->KaldeNavn);
      } else {
        const ArafRec *r = Post<ArafRec>(tvaraf, MedPerAraf(n, d));
        if (!r) return;
        return c.Kopi(r->Betegnelse, sizeof r->Betegnelse);
      }
    case OF_OPGPER_NORM: {
      MaanedIndeks f = 0, s = 0;
      int32_t norm = 0;
      GetOpgPerMonths(d, n, &f, &s, &norm);
      return c.Skriv("%6d", norm);
    }
    case OF_AFTALE: {
      const ArafRec *r = Post<ArafRec>(tvaraf, MedPerAraf(n, d));
      if (r) c.Kopi(r->kode, sizeof r->kode);
      return;
    }
    case OF_AFDELING: case OF_ANSVARSOMRAADE: {
      const AnskRec *k = Post<AnskRec>(tvansk, FindAnskAtDate(n, d));
      if (!k) return;
      if (felt == OF_AFDELING) {
        if (const AfmeRec *m = Post<AfmeRec>(tvafme, k->afme_id)) c.Kopi(m->Kode, sizeof m->Kode);
      } else if (const AnomRec *o = Post<AnomRec>(tvanom, k->anom_id)) {
        c.Kopi(o->Ansvarsomraade, sizeof o->Ansvarsomraade);
      }
      return;
    }
    case OF_PERSONALEKATEGORI: case OF_STILLINGSKODE: {
      const AnscRec *s = Post<AnscRec>(tvansc, FindAnscAtDate(n, d));
      if (!s) return;
      if (felt == OF_PERSONALEKATEGORI) return c.Kopi(s->Personalekategori, sizeof s->Personalekategori);
      return c.Kopi(s->Stillingskode, sizeof s->Stillingskode);
    }
    default:
      // The remaining column shows the task period's from and to dates.
      return Periode(c, GetOpgPerFra(d, n), GetOpgPerTil(d, n));
  }
}

// Week figures.
void UgetalCelle(Celle &c) {
  const uint32_t felt = c.felt;
  const HWND hwnd = c.hwnd;
  const uint32_t n = c.n;
  const char type = c.type;
  switch (c.felt) {
    case OF_UGETAL_IALT: case OF_UGETAL_LEK_IALT: case OF_UGETAL_AKK: case OF_UGETAL_DAG: case OF_UGETAL_UGE: {
      // Chooses the figures period: week, accumulated, day, or total (for both total columns).
      const int art = felt == OF_UGETAL_UGE ? TALPER_UGE : felt == OF_UGETAL_AKK ? TALPER_AKK : felt == OF_UGETAL_DAG ? TALPER_DAG : TALPER_IALT;
      // Activity rows show only lessons. Overtime activities show "OVAK" instead, and any period
      // other than week or total is labelled "Akk".
      if (type == 'K') {
        if (!Post<AktiRec>(tvakti, n)) return;
        if (IsOvakAkti(n)) return c.Skriv("OVAK");
        int32_t lek = 0;
        AktiTal(hwnd, n, art, &lek, nullptr, nullptr);
        if (art == TALPER_UGE) return c.Skriv("Uge - lek: %4ld", static_cast<long>(lek));
        if (art == TALPER_IALT) return c.Skriv("Ialt - lek: %4ld", static_cast<long>(lek));
        return c.Skriv("Akk - lek: %4ld", static_cast<long>(lek));
      }
      // Room rows show the room's occupancy in lessons for the chosen period.
      if (type == 'L') {
        if (!Post<LokaRec>(tvloka, n)) return;
        const long lek = LokaBelaegning(hwnd, n, art);
        if (art == TALPER_UGE) return c.Skriv("Uge - lek: %4ld", lek);
        if (art == TALPER_IALT) return c.Skriv("Ialt - lek: %4ld", lek);
        return c.Skriv("Akk - lek: %4ld", lek);
      }
      // Employment rows show lessons and whole hours. They report a missing task period in the
      // cell itself rather than leaving it blank.
      if (type == 'M') {
        if (!Post<AnfoRec>(tvanfo, n)) return;
        int32_t lek = 0, timer = 0;
        if (!AnfoTimer(hwnd, n, art, &lek, &timer)) return c.Skriv("Ingen opg. periode");
        if (art == TALPER_UGE) return c.Skriv("Uge - lek: %2ld  tim: %4ld", static_cast<long>(lek), static_cast<long>(timer));
        if (art == TALPER_IALT)
          return c.Skriv("Ialt - lek: %4ld  tim: %4ld", static_cast<long>(lek), static_cast<long>(timer));
        return c.Skriv("Akk - lek: %3ld  tim: %4ld", static_cast<long>(lek), static_cast<long>(timer));
      }
      // Other row types leave these columns blank.
      return;
    }
    case OF_UGETAL_BUDGET: case OF_UGETAL_DIFF: {
      // For an activity, the budget column shows the plan's budget. The difference is total
      // lessons minus planned lessons, not minus the budget.
      if (type == 'K') {
        if (!Post<AktiRec>(tvakti, n) || IsOvakAkti(n)) return;
        uint32_t planLek = 0, bud = 0;
        PlanLektioner(n, 0, 0, &planLek, &bud);
        if (felt == OF_UGETAL_BUDGET) return c.Skriv("Bud - lek: %4.0ld", static_cast<long>(bud));
        int32_t lek = 0;
        AktiTal(hwnd, n, TALPER_IALT, &lek, nullptr, nullptr);
        return c.Skriv("Diff - lek: %5ld", static_cast<long>(lek) - static_cast<long>(planLek));
      }
      // For an employment, the budget is the account's norm, and the difference is total hours
      // minus that norm: 830 hours against a norm of 800 shows "Diff - tim: 30".
      if (type == 'M') {
        if (!Post<AnfoRec>(tvanfo, n)) return;
        const Konto k = HentKonto(n);
        if (!k.ok) return;
        if (felt == OF_UGETAL_BUDGET) return c.Skriv("Norm - tim: %4ld", static_cast<long>(k.Norm));
        int32_t lek = 0, timer = 0;
        if (!AnfoTimer(hwnd, n, TALPER_IALT, &lek, &timer)) return c.Skriv("Ingen opg. periode");
        return c.Skriv("Diff - tim: %5ld", static_cast<long>(timer) - static_cast<long>(k.Norm));
      }
      return;
    }
    // Shows average hours per week and average norm per week over the period before the shown
    // week. Both use whole-number division by the number of weeks.
    case OF_UGESNIT: {
      if (type != 'M' || !Post<AnfoRec>(tvanfo, n)) return;
      int32_t lek = 0, timer = 0;
      if (!AnfoTimer(hwnd, n, TALPER_FOER, &lek, &timer)) return c.Skriv("Ingen opg. periode");
      const Dato d = VistDag();
      TalPeriodeRec p{};
      TalPeriode(hwnd, TALPER_FOER, AktuelUge(), GetOpgPerFra(d, n), GetOpgPerTil(d, n), &p);
      // The norm is computed only when the period has a non-zero start and does not end before it;
      // otherwise the norm is 0.
      const int32_t norm = p.Til >= p.Fra && p.Fra ? BeregnPeriodeNorm(n, p.Fra, p.Til) : 0;
      // Weeks are counted inclusively from the index span. Indexes 3..8 give 6 weeks, so 120 hours
      // shows 20. A reversed span counts as 1 week, which avoids division by zero.
      const long uger = p.TilIdx >= p.FraIdx ? static_cast<long>(p.TilIdx - p.FraIdx + 1) : 1;
      return c.Skriv("Ugesnit R/N: %5ld/%5ld", static_cast<long>(timer) / uger, static_cast<long>(norm) / uger);
    }
    default:
      return;
  }
}

// Hours account.
void TimekontoCelle(Celle &c) {
  const uint32_t felt = c.felt;
  const uint32_t n = c.n;
  if (!Post<AnfoRec>(tvanfo, n)) return;
  const Konto k = HentKonto(n);
  if (!k.ok) return;
  // Slots 0..5 hold teaching, correcting, exams, holiday and similar, other hours and the
  // pedagogical pool; slot 7 holds the expected hours.
  const float *s = k.sums;
  // Each slot is truncated before any sum, so the totals add truncated parts: 10.6 and 5.6 add to
  // 15, not 16.
  const int32_t u = Trunk(s[0]), r = Trunk(s[1]), e = Trunk(s[2]), f = Trunk(s[3]), an = Trunk(s[4]),
                p = Trunk(s[5]);
  switch (felt) {
    case OF_UNDERVISNING: return c.Tal(u);
    case OF_RETTEARBEJDE: return c.Tal(r);
    case OF_EKSAMEN: return c.Tal(e);
    case OF_FERIE_MM: return c.Tal(f);
    case OF_PAED_PULJE: return c.Tal(p);
    case OF_ANDRE_TIMER: return c.Tal(an);
    case OF_U_IALT: return c.Tal(u + r + e);
    case OF_A_IALT: return c.Tal(p + f + an);
    case OF_IALT: return c.Tal(k.Ialt);
    case OF_NORM: return c.Tal(k.Norm);
    case OF_SVING: return c.Tal(k.Sving);
    case OF_NORM_IALT: return c.Tal(k.NormIalt);
    case OF_LAEST: return c.Tal(k.Laest);
    case OF_UDBETALT: return c.Tal(k.Udbetalt);
    case OF_LAEST_IALT: return c.Tal(k.LaestIalt);
    case OF_RESULTAT: return c.Tal(k.Resultat);
    case OF_PLAN_U: return c.Tal(k.PlanU);
    case OF_PLAN_A: return c.Tal(k.PlanA);
    case OF_PLAN_R: return c.Tal(k.PlanR);
    case OF_PLAN_E: return c.Tal(k.PlanE);
    case OF_DIFF_U: return c.Tal(u - k.PlanU);
    case OF_DIFF_A: return c.Tal(p + f + an - k.PlanA);
    case OF_DIFF_R: return c.Tal(r - k.PlanR);
    case OF_DIFF_E: return c.Tal(e - k.PlanE);
    case OF_ARBEJDSTID: return c.Tal(k.Tidsreg);
    case OF_SAERLIGT_SKEMA: return c.Tal(k.SaerligtSkema);
    case OF_FORVENTET:
      // Expected hours are always given colour code 8.
      c.Tal(Trunk(s[7]));
      return c.Kode(8);
    default:  // 356
      // Shows total hours as a whole percentage of the total norm, and nothing when that norm is
      // not positive. For example, 1650 of 1680 gives 98. The product is formed in 64 bits so it
      // cannot overflow.
      if (k.NormIalt <= 0) return;
      return c.Tal(static_cast<int32_t>(static_cast<int64_t>(k.Ialt) * 100 / k.NormIalt));
  }
}

// Activity budget.
void AktiBudgetCelle(Celle &c) {
  const uint32_t felt = c.felt;
  const HWND hwnd = c.hwnd;
  const uint32_t n = c.n;
  const AktiRec *a = Post<AktiRec>(tvakti, n);
  // Overtime activities have no budget figures, so all of these columns stay blank for them.
  if (!a || IsOvakAkti(n)) return;
  int32_t elev = 0, laerer = 0;
  float timer = 0;
  AktiTal(hwnd, n, TALPER_IALT, &elev, &laerer, &timer);
  // Hours are rounded once, so the hours column and both hour differences use the same whole
  // number.
  const int32_t t = HeleTimer(timer);
  switch (felt) {
    case OF_ELEVLEK: return c.Tal(elev);
    case OF_LAERERLEK: return c.Tal(laerer);
    case OF_TIMER: return c.Tal(t);
    case OF_ELEVLEK_BUDGET: return c.Tal(AktiBudgetLek(n, a));
    case OF_LAERERLEK_BUDGET: return c.Tal(static_cast<int32_t>(a->BudgetLererLektioner));
    case OF_TIMER_BUDGET: return c.Tal(AktiBudgetTimer(n));
    case OF_ELEVLEK_DIF: return c.Tal(elev - AktiBudgetLek(n, a));
    case OF_LAERERLEK_DIF: return c.Tal(laerer - static_cast<int32_t>(a->BudgetLererLektioner));
    case OF_TIMER_DIF: return c.Tal(t - AktiBudgetTimer(n));
    case OF_TIMER_IALT_TEKST: {
      // The hours used come in hundredths. The sign stays on the whole part and the remainder is
      // shown without it, so 1234 shows "12,34".
      const int32_t brugt = AktiTimerBrugt(n);
      const int32_t rest = brugt % 100;
      return c.Skriv("%s: %6ld,%02ld", "Ialt", static_cast<long>(brugt / 100),
                     static_cast<long>(rest < 0 ? -rest : rest));
    }
    case OF_TIMER_BUDGET_TEKST: return c.Skriv("%s: %6ld,00", "Budget", static_cast<long>(AktiBudgetTimer(n)));
    default:
      // The number is right-aligned in what remains of the column after the six-character "Diff: "
      // label.
      return c.Skriv("Diff: %*ld", c.bredde > 6 ? static_cast<int>(c.bredde - 6) : 0,
                     static_cast<long>(t) - AktiBudgetTimer(n));
  }
}

// Activity facts.
void AktiFaktaCelle(Celle &c) {
  const uint32_t n = c.n;
  const int32_t v2 = c.v2;
  const int32_t v3 = c.v3;
  switch (c.felt) {
    case OF_ELEVER_I_DAG: {
      const AktiRec *a = Post<AktiRec>(tvakti, n);
      if (!a) return;
      const Dato d = VistDag();
      const uint32_t elever = GetAktiDatoElever(n, d);
      // A count of zero outside the activity's dates shows " --" with code 8. Zero inside the
      // dates shows as 0.
      if (elever == 0 && (d < a->Fradato || d > a->Tildato)) {
        c.Skriv(" --");
        return c.Kode(8);
      }
      return c.Skriv("%3ld", static_cast<long>(elever));
    }
    case OF_HOLD: {
      // The activity shown here is the one named by the second selection value, not the row's own
      // record. Values of 0 or below leave the cell blank.
      const AktiRec *a = Post<AktiRec>(tvakti, static_cast<uint32_t>(v2));
      if (v2 <= 0 || !a) return;
      c.Kopi(a->Aktivitet, sizeof a->Aktivitet);
      // The team's name always gets colour code 7.
      return c.Kode(7);
    }
    case OF_SAMME_FORLOEB: {
      const AktiRec *a = Post<AktiRec>(tvakti, n);
      const AktiRec *b = v3 > 0 ? Post<AktiRec>(tvakti, static_cast<uint32_t>(v3)) : nullptr;
      // A 'u' marks the row's activity as sharing a course with the activity named by the third
      // selection value. A course number of 0 counts as no course, so two activities without a
      // course are never marked.
      if (a && b && a->uvfo_id != 0 && a->uvfo_id == b->uvfo_id) {
        c.Skriv("u");
        c.Kode(8);
      }
      return;
    }
    case OF_FORLOEB: {
      const AktiRec *a = Post<AktiRec>(tvakti, n);
      if (!a) return;
      if (const UvfoRec *u = Post<UvfoRec>(tvuvfo, a->uvfo_id)) c.Kopi(u->Titel, sizeof u->Titel);
      return;
    }
    case OF_PRIORITET: {
      const AktiRec *a = Post<AktiRec>(tvakti, n);
      if (!a) return;
      // Priority 0 shows a dash, and 255 shows as 2.
      if (a->Skema_prioritet == 0) return c.Skriv(" -");
      if (a->Skema_prioritet == 255) return c.Skriv(" 2");
      return c.Skriv(" %u", a->Skema_prioritet);
    }
    case OF_AKTI_TYPE: {
      const AktiRec *a = Post<AktiRec>(tvakti, n);
      if (a) c.Kopi(a->Type, sizeof a->Type);
      return;
    }
    default:
      return;
  }
}

// Rooms.
void LokaleCelle(Celle &c) {
  const HWND hwnd = c.hwnd;
  const uint32_t n = c.n;
  const char type = c.type;
  switch (c.felt) {
    case OF_LOKALEANSVARLIG: {
      const LokaRec *l = Post<LokaRec>(tvloka, n);
      if (!l) return;
      if (const MedaRec *m = Post<MedaRec>(tvmeda, l->meda_id)) c.Kopi(m->Initialer, sizeof m->Initialer);
      return;
    }
    case OF_UNDERVISNINGSPLADSER: {
      const LokaRec *l = Post<LokaRec>(tvloka, n);
      if (!l) return;
      // The seat count is stored as text without a terminator. It is copied into a zeroed buffer
      // one byte longer so that atoi stops at the field's end.
      char tal[sizeof l->Undervisningspladser + 1] = {};
      memcpy(tal, l->Undervisningspladser, sizeof l->Undervisningspladser);
      return c.Skriv("%4i", atoi(tal));
    }
    case OF_LOKA_LEK_IALT:
      if (type != 'L' || !Post<LokaRec>(tvloka, n)) return;
      return c.Tal(LokaBelaegning(hwnd, n, TALPER_IALT));
    case OF_ANTAL_SKE: {
      const uint32_t *tab = nullptr;
      uint32_t antal = 0;
      // Employment and room rows each read their own count table. Any other row type leaves the
      // cell blank.
      if (type == 'M') tab = ObjFeltKilder.AntalSkeAnfo, antal = ObjFeltKilder.AntalSkeAnfoAntal;
      if (type == 'L') tab = ObjFeltKilder.AntalSkeLoka, antal = ObjFeltKilder.AntalSkeLokaAntal;
      // Index 0 and indexes at or beyond the table's count are never read.
      if (!tab || n == 0 || n >= antal) return;
      return c.Tal(static_cast<int32_t>(tab[n]));
    }
    default:
      return;
  }
}

// Employment lessons.
void AnfoLektionCelle(Celle &c) {
  const HWND hwnd = c.hwnd;
  const uint32_t n = c.n;
  switch (c.felt) {
    case OF_ULEKT: {
      if (!Post<AnfoRec>(tvanfo, n)) return;
      const int32_t lek = RoundMilli(AnfoUgeLektioner(hwnd, n, AktuelUge()));
      // Zero lessons show " -- ". A negative count shows only a dash, without the number.
      if (lek == 0) return c.Skriv(" -- ");
      if (lek < 0) return c.Skriv("-");
      return c.Skriv("%2d", lek);
    }
    case OF_TRE_UGER: {
      if (!Post<AnfoRec>(tvanfo, n)) return;
      float timer = 0;
      // A failed lookup and zero hours both show " -- ". The test is on the raw hours, so a small
      // non-zero value can still show 0 after rounding.
      if (!AnfoTreUgerTimer(hwnd, n, AktuelUge(), &timer) || timer == 0) return c.Skriv(" -- ");
      const int32_t t = HeleTimer(timer);
      if (t < 0) return c.Skriv("-");
      return c.Skriv("%2d", t);
    }
    default:
      return;
  }
}

// Subject and plan figures.
void FagOgPlanCelle(Celle &c) {
  const uint32_t felt = c.felt;
  const HWND hwnd = c.hwnd;
  const uint32_t n = c.n;
  const int32_t v1 = c.v1;
  const int32_t v2 = c.v2;
  const char type = c.type;
  switch (c.felt) {
    case OF_FAG_ELEVER: case OF_FAG_LEKTIONER: case OF_FAG_BUDGET: case OF_FAG_DIFFERENCE: case OF_FAG_AKKORD: {
      // The row is a subject. The activity comes from the hook's current choice for 'K', and the
      // figures come from the placement record that pairs the two.
      if (!ObjFeltKrog.HentDifValg || n == 0) return;
      const uint32_t akti = ObjFeltKrog.HentDifValg('K');
      if (akti == 0) return;
      const SkphRec *s = Skph(FindParRec(&tdskph, &tvskph, akti, n));
      if (!s) return;
      const long lek = static_cast<long>(s->AntalLektioner), bud = static_cast<long>(s->Laererlektioner);
      switch (felt) {
        case OF_FAG_ELEVER: return c.Skriv("%3ld", static_cast<long>(GetAktiDatoElever(akti, VistDag())));
        case OF_FAG_LEKTIONER: return c.Skriv("%4ld", lek);
        case OF_FAG_BUDGET: return c.Skriv("%4ld", bud);
        case OF_FAG_DIFFERENCE: return c.Skriv("%4ld", lek - bud);
        // The agreement value is read as an unsigned byte, so it shows as 0..255.
        default: return c.Skriv("%4ld", static_cast<long>(static_cast<uint8_t>(s->Akkord)));
      }
    }
    case OF_PLAN_LEK_ANFO: {
      if (!Post<AnfoRec>(tvanfo, n)) return;
      uint32_t lek = 0;
      PlanLektioner(0, 0, n, &lek, nullptr);
      return c.Tal(static_cast<int32_t>(lek));
    }
    case OF_SKPH_AKK: case OF_SKPH_PLAN: {
      const SkphRec *s = Skph(n);
      if (!s) return;
      int64_t akk = 0;
      // Sums the daily accumulated figures of this placement over weeks 1 up to the shown week,
      // but never beyond the W weeks the table holds. The table is laid out by placement, then
      // week, then seven days, so placement 2, week 1, day 0 with W = 40 is entry 560.
      if (skphAkkTab && n < TalDim.S && TalDim.W > 0) {
        const UgeIndeks w = AktuelUge() < TalDim.W ? AktuelUge() : TalDim.W;
        for (UgeIndeks u = 1; u <= w; ++u)
          for (int d = 0; d < 7; ++d) akk += skphAkkTab[(static_cast<size_t>(n) * TalDim.W + u - 1) * 7 + d];
      }
      uint32_t plan = 0;
      PlanLektioner(s->akti_id, s->skfa_id, 0, &plan, nullptr);
      // The plan column shows only the planned lessons of the placement's activity and subject.
      // The accumulated column shows the rounded accumulated lessons before them.
      if (felt == OF_SKPH_PLAN) return c.Skriv("%4ld", static_cast<long>(plan));
      return c.Skriv("SkphAkk: %4ld / %4ld", static_cast<long>(RoundMilli(Hel(static_cast<double>(akk)))),
                     static_cast<long>(plan));
    }
    case OF_SKPH_LEKTIONER: {
      const SkphRec *s = Skph(n);
      if (s) c.Skriv("%4ld", static_cast<long>(s->AntalLektioner));
      return;
    }
    case OF_MINUTTER: {
      // On a row of employments (the entry window's list) the minutes
      // chosen for the employment, given in hundredths; none below 0.
      if (type == 'M') {
        if (v2 < 0) return;
        // For example, 4500 shows as "45.00".
        return c.Skriv("%6.2f", static_cast<double>(v2) / 100.0);
      }
      const SkphRec *s = Skph(n);
      if (!s) return;
      // The employment is whatever the hook currently has chosen for 'M', or 0 without a hook. A
      // placement with no plan-table value shows "  --  ".
      const uint32_t anfo = ObjFeltKrog.HentDifValg ? ObjFeltKrog.HentDifValg('M') : 0;
      float v = 0;
      if (!PlanTabVaerdi(anfo, s->akti_id, s->skfa_id, &v)) return c.Skriv("  --  ");
      return c.Skriv("%6.2f", static_cast<double>(v));
    }
    case OF_ANTAL_FAG: {
      if (!Post<AktiRec>(tvakti, n)) return;
      uint32_t antal = 0;
      // Counts only placements with a non-zero status that belong to the row's activity.
      for (uint32_t s = 1; s < tvskph.wRecCnt; ++s) {
        const SkphRec *p = TabRec<SkphRec>(tvskph, s);
        if (p->Status != 0 && p->akti_id == n) ++antal;
      }
      return c.Skriv("%4u", antal);
    }
    case OF_LEK_VALGT_AKTI: case OF_ELEVER_VALGT_FAG: {
      // A non-zero first selection value is shown as it stands. When it is 0, the window is asked
      // for the count, and a result of 0 leaves the cell blank.
      int32_t v = v1;
      // The list window counts for the record itself (its private PLAN_POPUP_LUK).
      if (v == 0) v = static_cast<int32_t>(TalSpoerg(hwnd, PLAN_POPUP_LUK, 1, static_cast<LPARAM>(n)));
      if (v == 0) return;
      return c.Skriv("%*i", static_cast<int>(c.bredde), v);
    }
    default:
      return;
  }
}

// Special schedules, roles and codes.
void RolleCelle(Celle &c) {
  const uint32_t felt = c.felt;
  const uint32_t n = c.n;
  const int32_t v1 = c.v1;
  const char type = c.type;
  switch (c.felt) {
    case OF_SLS_SKEMATEKST: case OF_SLS_BETEGNELSE: {
      const Sls_koderRec *k = Post<Sls_koderRec>(tvsls_koder, n);
      if (!k) return;
      if (felt == OF_SLS_SKEMATEKST) return c.Kopi(k->Skema_tekst, sizeof k->Skema_tekst);
      return c.Kopi(k->SLS_Betegnelse, sizeof k->SLS_Betegnelse);
    }
    case OF_SLS_KODE: return SlsKode(c, n, 0);
    case OF_SLS_KODE_KORT: return SlsKode(c, n, 1);
    case OF_ROLLE: case OF_ROLLE_2: {
      // A row of employments shows the role chosen for it, given as the
      // first selection value; other rows are the role records.
      const uint32_t rolle = type == 'M' ? (v1 > 0 ? static_cast<uint32_t>(v1) : 0) : n;
      const SkemarolRec *r = Post<SkemarolRec>(tvskemarol, rolle);
      if (r) c.Kopi(r->Rolle, sizeof r->Rolle);
      return;
    }
    case OF_LOKALEROLLE: case OF_LOKALEROLLE_2: {
      // Room rows take the role from the first selection value, and other rows are the role
      // records. The two columns differ only in trailing padding.
      const uint32_t rolle = type == 'L' ? (v1 > 0 ? static_cast<uint32_t>(v1) : 0) : n;
      const LokrolleRec *r = Post<LokrolleRec>(tvlokrolle, rolle);
      if (!r) return;
      if (felt == OF_LOKALEROLLE) return c.Skriv("%c  ", r->Lokalerolle);
      return c.Skriv("%c", r->Lokalerolle);
    }
    case OF_SKOLEFAG: {
      const SkfaRec *f = Post<SkfaRec>(tvskfa, n);
      if (!f)
        return;
      // The subject code is padded to 5 characters, followed by the level letter (or a space when
      // it is 0) and the designation padded to 15.
      return c.Skriv("%-*.*s %c %-*.*s", 5, static_cast<int>(strnlen(f->Skolefag, sizeof f->Skolefag)), f->Skolefag,
                     f->Niveau ? f->Niveau : ' ', 15, static_cast<int>(strnlen(f->Betegnelse, sizeof f->Betegnelse)),
                     f->Betegnelse);
    }
    case OF_ELVREL_STATUS: {
      const Elvrel2Rec *e = Post<Elvrel2Rec>(tvelvrel2, n);
      // Status 10 gets one marker character; every other status gets the other.
      if (e) c.Skriv("%c", e->Status == 10 ? '\x83' : '\x84');
      return;
    }
    default:
      return;
  }
}

// Ring times.
void RingetidCelle(Celle &c) {
  const uint32_t n = c.n;
  const int32_t v1 = c.v1;
  switch (c.felt) {
    case OF_STARTTID: case OF_SLUTTID:
      // The first selection value is a clock time in HHMM form, so 830 shows "08:30". Values of 0
      // or below leave the cell blank.
      if (v1 <= 0) return;
      return c.Skriv("%02u:%02u", static_cast<unsigned>(v1 / 100) % 100u, static_cast<unsigned>(v1 % 100));
    case OF_RINGETID: return c.Skriv("%u", static_cast<unsigned>(v1));
    case OF_RINGEGRUPPE: {
      const RisyRec *r = Post<RisyRec>(tvrisy, n);
      // The group index must be below the count of names; each name is copied up to 27 bytes.
      if (!r || !ObjFeltKilder.RingeGrupper || r->RingeGruppe >= ObjFeltKilder.RingeGruppeAntal) return;
      return c.Kopi(ObjFeltKilder.RingeGrupper[r->RingeGruppe], 27);
    }
    default:
      return;
  }
}

// Calendar columns of the schedule axes.
void KalenderCelle(Celle &c) {
  const uint32_t felt = c.felt;
  const HWND hwnd = c.hwnd;
  const uint32_t n = c.n;
  const int32_t v1 = c.v1;
  const int32_t v2 = c.v2;
  uint8_t *const pFlag = c.pFlag;
  switch (c.felt) {
    case OF_LEKTION_NR: return c.Skriv("%2u", LektionsNr(n));
    case OF_LEKTION_TO_TEGN: {
      // Only the last two digits are shown, with a leading blank for single digits: 7 shows " 7"
      // and 12 shows "12".
      const uint32_t l = LektionsNr(n) % 100;
      return c.Skriv("%c%c", l >= 10 ? static_cast<char>('0' + l / 10) : ' ', static_cast<char>('0' + l % 10));
    }
    case OF_LEKTION_TIER: {
      const uint32_t l = LektionsNr(n);
      // The tens digit is written only from lesson 10 up, so lower lessons leave the cell blank.
      if (l >= 10) c.Skriv("%1u", (l / 10) % 10);
      return;
    }
    case OF_NR_ENER: case OF_NR_ENER_2: return c.Skriv("%1u", n % 10);
    case OF_FLUEBEN:
      if (v1 > 0) c.Skriv("%c", '\xFB');
      return;
    case OF_VALG1_TEGN: return c.Skriv("%c", static_cast<char>(v1));
    case OF_VALG2_TEGN: return c.Skriv("%c", static_cast<char>(v2));
    case OF_INSNR: return c.Skriv("%2u", static_cast<unsigned>(v1));
    case OF_VALG1_TAL: if (v1 > 0) c.Skriv("%2u", static_cast<unsigned>(v1)); return;
    case OF_VALG1_DATO: if (v1 > 0) c.Skriv("%8u", static_cast<unsigned>(v1)); return;
    case OF_BLANK_39: return c.Skriv("%39s", "");
    case OF_PLAN_UGE_KODE:
      if (v1 == 'P') {
        c.Skriv("%2d", v2);
        return c.Kode(4);
      }
      c.Skriv("%2u", static_cast<unsigned>(v1));
      return c.Kode(16);
    case OF_UGE_FARVET:
      if (v1 == -2) c.Skriv("U+");
      else c.Skriv("%2d", v1);
      // Code 4 is used only when the shared week colour code is 4; any other setting gives 16.
      return c.Kode(ObjFeltKilder.UgeFarveKode == 4 ? 4 : 16);
    case OF_KOMMATAL: {
      // For example, 12345 is formatted as "   123.45", and then its point is turned into a comma.
      c.Skriv("%9.2f", v1 / 100.0);
      if (char *p = strchr(c.t, '.')) *p = ',';
      return;
    }
    case OF_DAG_OG_UGEDAG: {
      if (v1 <= 0) return;
      // The first selection value is the month as YYYYMM and the row number is the day, so 202403
      // and row 15 give 20240315.
      const Dato d = static_cast<Dato>(v1) * 100 + n;
      Uge u = 0;
      uint8_t dag = 0;
      DatoTilUge(d, &u, &dag);
      return c.Skriv("%2u %s", n, kUgedage[dag <= 7 ? dag : 0]);
    }
    case OF_MAANED_EFTER_NR: case OF_MAANED_EFTER_NAVN: {
      if (v1 <= 0 || n == 0) return;
      // Row 1 is the given month itself, and each later row is one month on. Results of 0 or with
      // a month outside 1..12 leave the cell blank.
      const Maaned m = MaanedEfter(static_cast<Maaned>(v1), static_cast<int32_t>(n) - 1);
      if (m == 0 || m % 100 == 0 || m % 100 > 12) return;
      if (felt == OF_MAANED_EFTER_NR) return c.Skriv("%6u", m);
      char navn[40];
      snprintf(navn, sizeof navn, "%s %u", kMaaneder[m % 100], m / 100);
      return c.Skriv("%-39s", navn);
    }
    case OF_KODE_BOGSTAV: return c.Skriv("%c", KodeBogstav(v1));
    case OF_KOLONNE_UGEDAG: {
      if (!ObjFeltKrog.KolonneUgedag) return;
      uint8_t dag = ObjFeltKrog.KolonneUgedag(VisningsBogstav(hwnd), n);
      // Days outside 1..7 fall back to Monday.
      if (dag < 1 || dag > 7) dag = 1;
      return c.Skriv("%-*s", static_cast<int>(c.bredde), kUgedage[dag]);
    }
    case OF_AAR_CIFFER: case OF_UGE_TIER: case OF_UGE_ENER: {
      const Uge u = IndeksTilUge(n);
      if (n == 0 || u == 0) return;
      // The week is YYYYWW. The year-digit column spreads the year over weeks 1..4, one digit
      // each: for 2024, week 1 shows 2, week 2 shows 0, week 3 shows 2 and week 4 shows 4.
      const uint32_t aar = u / 100, uge = u % 100;
      if (felt == OF_AAR_CIFFER) {
        if (uge < 1 || uge > 4) return;
        static const uint32_t kDel[] = {1000, 100, 10, 1};
        return c.Skriv("%1u", (aar / kDel[uge - 1]) % 10);
      }
      if (felt == OF_UGE_TIER) {
        const uint8_t flag = pFlag ? *pFlag : 0;
        // The tens digit appears only at weeks divisible by ten, or when the caller's flag is 1 or
        // 2.
        if (uge % 10 == 0 || flag == 1 || flag == 2) c.Skriv("%1u", (uge / 10) % 10);
        return;
      }
      return c.Skriv("%1u", uge % 10);
    }
    case OF_UGE_TEKST: {
      const Uge u = IndeksTilUge(n);
      if (n == 0 || u == 0) return;
      return c.Skriv("%c%c%c%c%4u", 'U', 'g', 'e', ' ', u % 100);
    }
    case OF_UGEDAG_DATO: {
      const Uge u = IndeksTilUge(n);
      if (n == 0 || u == 0 || v1 < 1 || v1 > 7) return;
      const Dato d = UgeDagTilDato(u, static_cast<uint8_t>(v1));
      // Shows the first two letters of the day name and the two-digit day of the month.
      return c.Skriv("%c%c%02u", kUgedage[v1][0], kUgedage[v1][1], d % 100);
    }
    case OF_MAANED_NR: case OF_MAANED_NAVN: case OF_MAANED_NAVN_AAR: case OF_MAANED_KORT: {
      const Maaned m = IndeksTilMaaned(n);
      if (m == 0) return;
      if (felt == OF_MAANED_NR) return c.Skriv("%6u", m);
      const char *navn = kMaaneder[m % 100];
      if (felt == OF_MAANED_NAVN) return c.Skriv("%s", navn);
      if (felt == OF_MAANED_NAVN_AAR) return c.Skriv("%-*s %4u", 9, navn, m / 100);
      // Shows the first three letters of the month name and the four-digit year.
      return c.Skriv("%c%c%c%4u", navn[0], navn[1], navn[2], m / 100);
    }
    case OF_UGE_NR: case OF_UGE_MANDAG: case OF_UGE_SOENDAG: {
      const Uge u = IndeksTilUge(n);
      if (n == 0 || u == 0) return;
      if (felt == OF_UGE_NR) return c.Skriv("%6u", u);
      if (felt == OF_UGE_MANDAG) return c.Skriv("%8u", UgeDagTilDato(u, 1));
      const Dato d = UgeDagTilDato(u, 7);
      // Sunday of the week, written as DD-MM-YYYY.
      return c.Skriv("%02u-%02u-%04u", d % 100, d / 100 % 100, d / 10000);
    }
    case OF_UGEDAG_NAVN:
      if (n >= 1 && n <= 7) c.Skriv("%s", kUgedage[n]);
      return;
    case OF_HUNDREDEDELE: case OF_HUNDREDEDELE_2: case OF_HUNDREDEDELE_SMAL: {
      // The sign goes with the whole part and the remainder is shown without it, so 1234 gives
      // "12,34". The narrow variant uses a two-digit whole part.
      const int32_t rest = v1 % 100;
      return c.Skriv(felt == OF_HUNDREDEDELE_SMAL ? "%2d,%02d" : "%4d,%02d", v1 / 100, rest < 0 ? -rest : rest);
    }
    case OF_BLANK_3: return c.Skriv("   ");
    case OF_ART_BOGSTAV: return c.Skriv(" %c ", ArtBogstav(v1));
    case OF_MAERKE: case OF_MAERKE_2: {
      static const char kMaerker[4] = {' ', '*', '+', '!'};
      // Values 0..3 select blank, '*', '+' or '!'. Any other value leaves the cell blank.
      if (v1 >= 0 && v1 <= 3) c.Skriv("%c", kMaerker[v1]);
      return;
    }
    // Values outside 1..255 show a blank between the padding.
    case OF_VALG1_TEGN_MIDT: return c.Skriv("  %c  ", v1 > 0 && v1 < 256 ? static_cast<char>(v1) : ' ');
    case OF_EGNE_BEG: case OF_SLETTEDE_BEG: case OF_FREMMEDE_BEG: case OF_EGNE_POSTER: case OF_SLETTEDE_POSTER:
    case OF_FREMMEDE_POSTER:
      return c.Skriv("%5u", static_cast<unsigned>(v1));
    case OF_ANFO_PERIODE: {
      const AnfoRec *a = Post<AnfoRec>(tvanfo, n);
      if (a) Periode(c, a->Fradato, a->Tildato);
      return;
    }
    case OF_LOKA_PERIODE: {
      const LokaRec *l = Post<LokaRec>(tvloka, n);
      if (l) Periode(c, l->Fradato, l->Tildato);
      return;
    }
    case OF_AKTI_PERIODE: {
      const AktiRec *a = Post<AktiRec>(tvakti, n);
      if (a) Periode(c, a->Fradato, a->Tildato);
      return;
    }
    case OF_ROLLE_BETEGNELSE: {
      const SkemarolRec *r = Post<SkemarolRec>(tvskemarol, n);
      if (r)
        c.Skriv("%-*.*s", static_cast<int>(c.bredde), static_cast<int>(strnlen(r->Betegnelse, sizeof r->Betegnelse)),
                r->Betegnelse);
      return;
    }
    case OF_DAG_KLOKKESLAET:
      if (v1 <= 0) return;
      return c.Skriv("%ld %02ld:%02ld", static_cast<long>(v1), static_cast<long>(v2 / 100 % 100),
                     static_cast<long>(v2 % 100));
    case OF_TIMER_HUNDREDEDELE: {
      // Hundredths of an hour are rounded to two decimals and turned back into whole hundredths,
      // so 1234 shows "12,34", right-aligned in the width left after the three-character ",NN"
      // part.
      const int32_t h = HeleTimer(RoundDecimals(2, v1 / 100.0) * 100.0);
      const int32_t rest = h % 100;
      return c.Skriv("%*d,%02d", c.bredde > 3 ? static_cast<int>(c.bredde - 3) : 0, h / 100,
                     rest < 0 ? -rest : rest);
    }
    default:
      return;
  }
}

// Holiday account.
void FerieKontoCelle(Celle &c) {
  const uint32_t felt = c.felt;
  const uint32_t n = c.n;
  // A null holiday entry, whether the record, table or index is missing, leaves every holiday
  // column blank.
  const MedTalFerieCelle *f = FerieCelle(n);
  if (!f) return;
  // The number takes the column width minus the comma and the single decimal.
  const int w = c.bredde > 2 ? static_cast<int>(c.bredde - 2) : 0;
  // The four stored figures are read by their offset from OF_FERIE_OVERFOERT, in the order
  // transferred, earned, planned ahead and taken. Each is shown in days with one decimal: 2080
  // thousandths gives 21 tenths, shown "2,1".
  if (felt <= OF_FERIE_AFHOLDT) {
    const uint32_t v[4] = {f->Overfoert, f->Optjent, f->PlanlagtFremad, f->Afholdt};
    const int32_t t = Tiendedele(v[felt - OF_FERIE_OVERFOERT]);
    return c.Skriv("%*u,%01u", w, static_cast<unsigned>(t / 10), static_cast<unsigned>(t % 10));
  }
  if (felt == OF_FERIE_REST) {
    // Formed in 64 bits so that more days taken than held gives a negative rest rather than
    // wrapping.
    const int64_t rest = static_cast<int64_t>(f->Overfoert) + f->Optjent - f->PlanlagtFremad - f->Afholdt;
    const int32_t t = Tiendedele(rest);
    const int32_t hel = t / 10, tiende = t % 10;
    // A rest between -0.1 and -0.9 days has a whole part of 0, which would lose its sign, so "-0"
    // is written as text. For example, -80 gives -1 tenth, shown "-0,1".
    if (t < 0 && hel == 0) return c.Skriv("%*s,%01d", w, "-0", -tiende);
    return c.Skriv("%*d,%01d", w, hel, tiende < 0 ? -tiende : tiende);
  }
  if (felt == OF_FRIDAGE_REST)
    return c.Tal(RoundMilli(Hel(static_cast<double>(f->OptjentFridage) - f->SaerligAfholdt - f->SaerligFremad)));
  // The three stored figures are read by their offset from OF_FRIDAGE_OPTJENT, in the order
  // earned, planned ahead and taken.
  const uint32_t v[3] = {f->OptjentFridage, f->SaerligFremad, f->SaerligAfholdt};
  return c.Tal(RoundMilli(Hel(v[felt - OF_FRIDAGE_OPTJENT])));
}

// The function of each group of columns (BEREGNFELT.h), by the group.
using GruppeFn = void (*)(Celle &c);
// Indexed by the column's group value, so the order must follow KolonneGruppe. The assert below
// checks only the count. The null entry for no group leaves the cell blank.
constexpr GruppeFn kGrupper[] = {
    nullptr,           // Ingen
    MedarbejderCelle,  // Medarbejder
    AnsaettelseCelle,  // Ansaettelse
    UgetalCelle,       // Ugetal
    TimekontoCelle,    // Timekonto
    AktiBudgetCelle,   // AktiBudget
    AktiFaktaCelle,    // AktiFakta
    LokaleCelle,       // Lokaler
    AnfoLektionCelle,  // AnfoLektioner
    FagOgPlanCelle,    // FagOgPlan
    RolleCelle,        // Roller
    RingetidCelle,     // Ringetider
    KalenderCelle,     // Kalender
    FerieKontoCelle,   // Ferie
};
static_assert(std::size(kGrupper) == static_cast<size_t>(KolonneGruppe::Antal));

}  // namespace

void ObjFeltTekst(HWND hwnd, uint32_t felt, uint32_t bredde, uint32_t recnr, int32_t valg1, int32_t valg2,
                  int32_t valg3, char *tekst, uint32_t *pFarve, uint8_t *pFarveKode, uint8_t *pFlag,
                  uint32_t reserve, char typeBogstav) {
  (void)reserve;
  if (!tekst) return;
  // The cell is blanked before any check, so every early return leaves a string of spaces of the
  // full length.
  memset(tekst, ' ', OBJFELT_TEKST_LEN - 1);
  tekst[OBJFELT_TEKST_LEN - 1] = '\0';
  if (felt < FOERSTE_OBJFELT || felt > SIDSTE_OBJFELT) return;
  // Columns without a table entry also stay blank.
  const KolonneRec *k = FindKolonne(felt);
  const GruppeFn skriv = k ? kGrupper[static_cast<size_t>(k->gruppe)] : nullptr;
  if (!skriv) return;
  // The initialisers follow Celle's member order. Changing that order would silently mix up these
  // arguments.
  Celle c{tekst, bredde, pFarve, pFarveKode, hwnd, felt, recnr, valg1, valg2, valg3, pFlag, typeBogstav};
  skriv(c);
}
