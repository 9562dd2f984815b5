// The plan's edit rules. A number is kept where it was put: a week set by
// hand (bit 4) outlives every spread, a period spread (bit 16) outlives the
// group spread unless that is forced, and a locked record (bit 0x10) is
// never rewritten; the spreads and clears below only fill what those leave.
#include "FF_PlanIndtast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "BESKEDER.h"
#include "FF_GRUPPE.h"
#include "FF_PlanFyld.h"
#include "FF_PlanRec.h"
#include "FF_PlanUtil.h"
#include "GEMNING.h"
#include "ImpTimoak.h"
#include "KATALOG.h"
#include "PROGVINDUER.h"
#include "PlanTraad.h"
#include "RECPRED.h"
#include "TABOPER.h"
#include "TABREG.h"
#include "TAVODATA.h"

namespace {

// Marking work uses the same value, 64, in three places: the RetStatus of a week spread from a
// period, the bit set on the period's PlanStatus, and the flag argument that RetteFelt and
// RetteStatus use to choose the marking fields over the exam fields.
constexpr uint32_t kRetSpredt = 64;  // RetStatus of a week spread from a period, the period's PlanStatus flag
constexpr uint32_t kEksSpredt = 32;  // EksStatus of the same for exam time
constexpr uint32_t kHaandtastet = 4; // RetStatus / EksStatus of a week typed by hand

const char *const kTitelObs = "OBS!";
const char *const kTitelTal = "Ikke gyldigt tal!";
const char *const kAktiTal =
    "Der er registreret lektioner eller timer p\xE5 aktiviteten,\nDerfor kan den ikke fjernes, du skal slette "
    "informationerne f\xF8rst.";
const char *const kAktiMedarbejder =
    "Der er sat medarbejder p\xE5 aktiviteten,\nDerfor kan den ikke fjernes, du skal slette medarbejderen f\xF8rst.";
const char *const kMedaTal =
    "Der er registreret lektioner eller timer p\xE5 medarbejderen,\nDerfor kan den ikke fjernes, du skal slette "
    "informationerne f\xF8rst.";
const char *const kOpgaveTal =
    "Der er registreret timer p\xE5 aktiviteten.\nDerfor kan den ikke fjernes, du skal slette informationerne f\xF8rst.";
const char *const kSkjulTal = "Der er registreret lektioner/timer p\xE5 dette objekt.\nDerfor kan objektet ikke skjules!";
const char *const kSkjulMedarbejder = "Der er p\xE5sat medarbejder p\xE5 dette objekt.\nDerfor kan objektet ikke skjules!";
const char *const kMaksLektioner =
    "Det indtastede 'max' tal (%d) er mindre end summen af de timer (%d), som allerede er indtastet.\nTallet skal "
    "v\xE6re st\xF8rre end summen af de indtastede tal.";
const char *const kMaksTimer =
    "Det indtastede 'max' tal (%.2f) er mindre end summen af de timer (%.2f), som allerede er indtastet.\nTallet skal "
    "v\xE6re st\xF8rre end summen af de indtastede tal.";

// Modal and informational with a single OK button. Callers return false right after it, so the
// refusal is shown before anything is locked or changed.
void Besked(HWND ejer, const char *tekst, const char *titel) {
  MessageBoxA(ejer, tekst, titel, MB_OK | MB_ICONINFORMATION);
}

// A row can be edited only when it lies in 1..GrundTabAntal, has a nonzero object type and has
// both its week table and its period table. Row 0 and a row whose tables are missing are refused
// here, before any caller indexes TalTab or PerTab.
bool GyldigRaekke(const Plan *plan, uint32_t raekke) {
  return plan && plan->GrundTab && raekke >= 1 && raekke <= plan->GrundTabAntal && plan->ObjTypeTab[raekke] != 0 &&
         plan->GrundTab[raekke].TalTab && plan->GrundTab[raekke].PerTab;
}

// The row an edit works on: the source of a display copy.
uint32_t Kilde(const Plan *plan, uint32_t raekke) {
  // A KopiAf that points at a row which is no longer valid is ignored, so the edit falls back to
  // the row it was given.
  const uint32_t k = plan->GrundTab[raekke].KopiAf;
  return k && GyldigRaekke(plan, k) ? k : raekke;
}

// The display copy of a source row, 0 when it has none.
uint32_t KopiAf(const Plan *plan, uint32_t kilde) {
  // Returns the first valid row that copies kilde; every writer below mirrors its changes into
  // that one row only.
  for (uint32_t r = 1; r <= plan->GrundTabAntal; ++r)
    if (plan->GrundTab[r].KopiAf == kilde && GyldigRaekke(plan, r)) return r;
  return 0;
}

bool Laast(const TabDesc &td, TabVar &tv, uint32_t nr) {
  // Record 0 and any number at or beyond wRecCnt count as unlocked, so a cell that has no record
  // yet can still be edited.
  return nr && nr < tv.wRecCnt && PlanRecBevaret(RecStatus(&td, GetRec(&td, &tv, nr)));
}

bool UgeLaast(const GrundRaekke &r, uint32_t u) { return Laast(tdfftaltab, tvfftaltab, r.TalTab[u].TalRec); }
bool PeriodeLaast(const GrundRaekke &r, uint32_t p) { return Laast(tdffpertab, tvffpertab, r.PerTab[p].PerRec); }

// A record in use is made live before it is rewritten, as the writers only
// rewrite live records; a locked one is left, and a record the central
// system knows (bit 32) keeps that mark for the export.
void GoerLevende(const TabDesc &td, TabVar &tv, uint32_t nr) {
  // Record 0 means the cell has no record yet, so there is nothing to revive.
  if (nr == 0 || nr >= tv.wRecCnt) return;
  const uint8_t s = RecStatus(&td, GetRec(&td, &tv, nr));
  if (!PlanRecIBrug(s) || PlanRecBevaret(s) || PlanRecLever(s)) return;
  // Only PLANREC_LEVER and bit 0x20 survive; every other status bit of the record is dropped.
  SetRecStatus(&td, &tv, nr, static_cast<uint8_t>(PLANREC_LEVER | (s & 0x20)));
  // Marks the block that holds the record, index nr / RecPrBlok. For example, with 32 records a
  // block, record 70 marks block 2.
  tv.pfSave[nr / td.RecPrBlok] = 1;
}

void SkrivUge(Plan *plan, uint32_t raekke, uint32_t u) {
  const TalPost &t = plan->GrundTab[raekke].TalTab[u];
  // A week with no plan, marking or exam status is written without being revived first.
  if (t.PlanStatus || t.RetStatus || t.EksStatus) GoerLevende(tdfftaltab, tvfftaltab, t.TalRec);
  GemUge(plan, u, raekke, false);
}

void SkrivPeriode(Plan *plan, uint32_t raekke, uint32_t pos) {
  const PerPost &e = plan->GrundTab[raekke].PerTab[pos];
  // A period whose status is 0 or PS_NULSTIL is written as it stands, without reviving its record.
  if (e.PlanStatus != 0 && e.PlanStatus != PS_NULSTIL) GoerLevende(tdffpertab, tvffpertab, e.PerRec);
  GemPeriode(plan, pos, plan->PeriodeTab[pos].ffpp, raekke, false);
}

void SkrivRaekke(Plan *plan, uint32_t raekke) {
  GoerLevende(tdffgrund, tvffgrund, plan->GrundTab[raekke].GrundRec);
  GemRaekke(plan, raekke, false);
}

// The changes of one operation are one save, reported when it fails.
void Afslut(Plan *plan, Gemning &gemning) {
  // The week, period and row tables are each saved before the Gemning is completed, so that the
  // whole operation is reported as one result. A failure is shown in the plan window, and the main
  // window is told that the data changed either way.
  SaveTab(&tdfftaltab, &tvfftaltab, nullptr);
  SaveTab(&tdffpertab, &tvffpertab, nullptr);
  SaveTab(&tdffgrund, &tvffgrund, nullptr);
  if (!gemning.Fuldfoer()) {
    GemFejl fejl{};
    if (SidsteGemFejl(&fejl)) VisGemFejl(plan->hwndPlan, fejl);
  }
  if (hwndHoved && IsWindow(hwndHoved)) SendMessageA(hwndHoved, HOVED_DATA_AENDRET, 0, 0);
}

// Headings and scheduled lessons feed no employee's week sums.
bool IMedarbejderSum(const Plan *plan, uint32_t raekke) {
  // A heading row (ErSum) and a PLAN_SKEMA row are never added to or taken from an employee's
  // sums, both when a row leaves and when it comes back.
  return !plan->GrundTab[raekke].ErSum && plan->ObjTypeTab[raekke] != PLAN_SKEMA;
}

// A row is out of its heading's and its employees' sums while it changes.
class RaekkeUde {
 public:
  // The constructor subtracts the row from its current heading (FlytTal -1) and from its
  // employees' sums (AddPlanRaekkeTilSum -1) at once. Nothing adds it back on destruction, so each
  // edit below calls Ind exactly once after its changes.
  RaekkeUde(Plan *plan, uint32_t raekke) : plan_(plan), raekke_(raekke) {
    const GrundRaekke &r = plan->GrundTab[raekke];
    m1_ = r.Medarbejder1, m2_ = r.Medarbejder2;
    overskrift_ = FindOverskrift(plan, raekke);
    FlytTal(plan, overskrift_, raekke, -1);
    if (IMedarbejderSum(plan, raekke)) AddPlanRaekkeTilSum(plan, raekke, -1, 3);
  }
  // Back in; the row may have a new heading and new employees by now.
  void Ind() {
    // The row was removed while it was out of its sums, so there is nothing to add back; only the
    // heading it left is recomputed.
    if (!GyldigRaekke(plan_, raekke_)) {
      if (overskrift_) BeregnRaekke(plan_, overskrift_);
    } else {
      // The heading is looked up again because the edit may have moved the row. The new heading is
      // recomputed, and so is the old one when it differs.
      const uint32_t ny = FindOverskrift(plan_, raekke_);
      FlytTal(plan_, ny, raekke_, +1);
      if (IMedarbejderSum(plan_, raekke_)) AddPlanRaekkeTilSum(plan_, raekke_, +1, 3);
      if (ny) BeregnRaekke(plan_, ny);
      if (overskrift_ && overskrift_ != ny) BeregnRaekke(plan_, overskrift_);
      // A display copy shows numbers derived from the source, so it is recomputed with the source.
      if (const uint32_t k = KopiAf(plan_, raekke_)) BeregnRaekke(plan_, k);
      const GrundRaekke &r = plan_->GrundTab[raekke_];
      // A new employee who was not on the row before is recomputed here. The former employees are
      // recomputed below, whether or not the row still exists.
      for (uint32_t a : {r.Medarbejder1, r.Medarbejder2})
        if (a && a != m1_ && a != m2_) BeregnMedarbejderTal(plan_, a);
    }
    for (uint32_t a : {m1_, m2_})
      if (a) BeregnMedarbejderTal(plan_, a);
  }

 private:
  Plan *plan_;
  // The employees and heading are captured before the row is edited, so Ind can tell which ones
  // changed.
  uint32_t raekke_, overskrift_ = 0, m1_ = 0, m2_ = 0;
};

// The column a cell lies in: its kind, and for a period or a week the
// period's position and week indexes, for a week its index.
struct Kolonne {
  // Holds the column kind: PLAN_KOL_TOTAL, PLAN_KOL_UGE or PLAN_KOL_PERIODE.
  uint32_t art = 0;
  // The period's position in PeriodeTab; 0 when the column has no period.
  uint32_t pos = 0;
  // The period's first and last week index, kept within 1..UgeAntal.
  uint32_t fra = 0, til = 0;
  uint32_t uge = 0;
};

// Returns the first period whose week range holds week index u, or 0 when none does. A null
// PeriodeTab ends the loop at once.
uint32_t PeriodeAfUge(const Plan *plan, uint32_t u) {
  for (uint32_t p = 1; plan->PeriodeTab && p <= plan->PeriodeAntal; ++p)
    if (UgeTilIndeks(plan->PeriodeTab[p].Frauge) <= u && UgeTilIndeks(plan->PeriodeTab[p].Tiluge) >= u) return p;
  return 0;
}

bool LaesKolonne(const Plan *plan, uint32_t kolonne, Kolonne *k) {
  // Column 0, a column past KolonneAntal, or a missing kind table makes the cell unreadable.
  if (!plan->ObjTypeTabX || kolonne == 0 || kolonne > plan->KolonneAntal) return false;
  k->art = plan->ObjTypeTabX[kolonne];
  // A total column carries neither a period nor a week, so the group's weeks are used in its
  // place.
  if (k->art == PLAN_KOL_TOTAL) return true;
  if (k->art == PLAN_KOL_UGE) {
    k->uge = plan->UgeTab ? UgeTilIndeks(plan->UgeTab[kolonne]) : 0;
    if (k->uge < 1 || k->uge > plan->UgeAntal) return false;
    k->pos = plan->PPeriode ? plan->PPeriode[kolonne] : 0;
    // A week column without a valid PPeriode entry takes the period that holds its week, which may
    // be 0.
    if (k->pos == 0 || k->pos > plan->PeriodeAntal) k->pos = PeriodeAfUge(plan, k->uge);
  } else if (k->art == PLAN_KOL_PERIODE) {
    k->pos = plan->PPeriode ? plan->PPeriode[kolonne] : 0;
  } else {
    return false;
  }
  // Without a valid period, pos is reset to 0. The column then stays usable only if it is a week
  // column.
  if (k->pos && plan->PeriodeTab && k->pos <= plan->PeriodeAntal && k->pos <= plan->UgeAntal + 1) {
    const PeriodePost &p = plan->PeriodeTab[k->pos];
    // The period's weeks are clamped to the plan. For example, a period covering indexes 0..60 in
    // a 52-week plan gives fra 1 and til 52.
    k->fra = std::max(UgeTilIndeks(p.Frauge), 1u);
    k->til = std::min(UgeTilIndeks(p.Tiluge), plan->UgeAntal);
  } else {
    k->pos = 0;
  }
  return k->art == PLAN_KOL_UGE || k->pos != 0;
}

// The group spans the plan's dates, converted to week indexes and clamped to 1..UgeAntal.
void GruppeUger(const Plan *plan, uint32_t *fra, uint32_t *til) {
  *fra = std::max(PlanUgeIndeks(plan->Fradato), 1u);
  *til = std::min(PlanUgeIndeks(plan->Tildato), plan->UgeAntal);
}

bool ErTimer(const Plan *plan, uint32_t raekke) { return plan->ObjTypeTab[raekke] == PLAN_OPG_TIMER; }

uint32_t Dage(const Plan *plan, uint32_t raekke, uint32_t u) {
  const GrundRaekke &r = plan->GrundTab[raekke];
  // A task-hours row counts days the PLAN_OPG_TIMER way; every other row counts them as PLAN_FAG.
  return PlanDageIUge(r.Aktivitet, r.Medarbejder1, IndeksTilUge(u), ErTimer(plan, raekke) ? PLAN_OPG_TIMER : PLAN_FAG);
}

// Counts the weeks in fra..til that have at least one teaching day. A range where no week teaches
// gives 0.
uint32_t Undervisningsuger(const Plan *plan, uint32_t raekke, uint32_t fra, uint32_t til) {
  uint32_t n = 0;
  for (uint32_t u = fra; u <= til; ++u)
    if (Dage(plan, raekke, u) > 0) ++n;
  return n;
}

// Whether a spread with these flags leaves the week as it is.
bool SpredningSpringer(const GrundRaekke &r, uint32_t u, uint32_t flag, bool force) {
  // The checks are made in this order. A locked week always wins. A week typed by hand (PS_UGE) is
  // changed only by another hand entry. A group spread passes over a week spread from a period
  // unless force is set.
  const uint32_t s = r.TalTab[u].PlanStatus;
  if (UgeLaast(r, u)) return true;
  if ((s & PS_UGE) && !(flag & PS_UGE)) return true;
  return (flag & PS_GRUPPE) && (s & PS_PERIODE) && !force;
}

// The per-week value of a maximum (positive, lessons in tenths or hours)
// over the weeks fra..til: what is left of it after the numbers the spread
// with these flags will not touch, over the weeks the activity teaches.
// Those untouched numbers are the fixed ones: counting a week the spread is
// about to overwrite would make the same maximum typed twice spread nothing.
bool MaksProUge(const Plan *plan, uint32_t raekke, uint32_t fra, uint32_t til, double maks, uint32_t flag,
                double *proUge, double *fast) {
  const GrundRaekke &r = plan->GrundTab[raekke];
  const bool timer = ErTimer(plan, raekke);
  *fast = 0.0;
  for (uint32_t u = fra; u <= til; ++u)
    if (SpredningSpringer(r, u, flag, false)) *fast += timer ? r.TalTab[u].Timer : r.TalTab[u].Lektioner;
  const double rest = maks - *fast;
  // A maximum smaller than the fixed numbers is refused; ProUge then shows MaksBesked.
  if (rest < 0.0) return false;
  // When no week teaches, the count is raised to 1 so the division below never divides by zero.
  const uint32_t uger = std::max(Undervisningsuger(plan, raekke, fra, til), 1u);
  *proUge = timer ? rest / uger : static_cast<double>(static_cast<int32_t>(rest) / static_cast<int32_t>(uger) / 10 * 10);
  return true;
}

void MaksBesked(const Plan *plan, uint32_t raekke, double maks, double fast) {
  char tekst[400];
  // The hours text takes two %.2f values, the lessons text two %d values. Lessons are shown in
  // whole lessons, so maks 400 tenths is shown as 40.
  if (ErTimer(plan, raekke))
    snprintf(tekst, sizeof tekst, kMaksTimer, maks, fast);
  else
    snprintf(tekst, sizeof tekst, kMaksLektioner, static_cast<int>(maks) / 10, static_cast<int>(fast) / 10);
  Besked(NULL, tekst, kTitelTal);
}

// The per-week value of a typed period or group number: the number itself,
// or for a maximum what is left of it per teaching week; false (after the
// message) when the fixed numbers exceed the maximum.
bool ProUge(const Plan *plan, uint32_t raekke, uint32_t fra, uint32_t til, double vaerdi, uint32_t flag,
            double *proUge) {
  *proUge = vaerdi;
  // A value of zero or more is the per-week value itself. A negative value is a maximum whose size
  // is -vaerdi.
  if (vaerdi >= 0.0) return true;
  double fast = 0.0;
  if (MaksProUge(plan, raekke, fra, til, -vaerdi, flag, proUge, &fast)) return true;
  MaksBesked(plan, raekke, -vaerdi, fast);
  return false;
}

int32_t Rund(int32_t v, uint32_t *status) {
  // Whole lessons pass through unchanged. Anything else is rounded to the nearest lesson, halves
  // away from zero, and PS_AFRUNDET is added to the status. For example, 47 gives 50, 45 gives 50,
  // and -43 gives -40.
  if (v % 10 == 0) return v;
  *status |= PS_AFRUNDET;
  return v >= 0 ? (v + 5) / 10 * 10 : -((-v + 5) / 10 * 10);
}

// A week's number from a per-week value at d teaching days: lessons at five
// days a week (rounded to whole lessons), hours as they are.
void SaetUgeTal(Plan *plan, uint32_t raekke, uint32_t u, double vaerdi, uint32_t d, uint32_t flag) {
  GrundRaekke &r = plan->GrundTab[raekke];
  TalPost &t = r.TalTab[u];
  uint32_t status = flag;
  if (ErTimer(plan, raekke)) {
    // A hand-typed week takes the value as typed. A spread multiplies the per-week value by the
    // week's teaching days.
    t.Timer = static_cast<float>((flag & PS_UGE) ? vaerdi : d * vaerdi);
  } else {
    const int32_t v = static_cast<int32_t>(vaerdi);
    // A spread scales lessons by d out of five days. For example, 40 tenths at 3 days gives 3*40/5
    // = 24, which Rund turns into 20 with PS_AFRUNDET.
    t.Lektioner = Rund((flag & PS_UGE) ? v : static_cast<int32_t>(d) * v / 5, &status);
  }
  // The status is replaced outright: only the flag of this spread and a possible rounding mark
  // remain.
  t.PlanStatus = status;
  t.Ejer = PlanEgenInst();
  BeregnUgeTimer(plan, u, raekke, t.Lektioner);
  // The display copy is given the same numbers, status and owner, and its hours are recomputed on
  // their own. Only the source row is written afterwards.
  if (const uint32_t k = KopiAf(plan, raekke)) {
    TalPost &c = plan->GrundTab[k].TalTab[u];
    c.Lektioner = t.Lektioner;
    c.Timer = t.Timer;
    c.PlanStatus = t.PlanStatus;
    c.Ejer = t.Ejer;
    BeregnUgeTimer(plan, u, k, c.Lektioner);
  }
  SkrivUge(plan, raekke, u);
}

void Fordel(Plan *plan, uint32_t fra, uint32_t til, uint32_t raekke, double vaerdi, uint32_t flag, bool force) {
  const GrundRaekke &r = plan->GrundTab[raekke];
  // The range is clamped to 1..UgeAntal, so a caller can pass period or group bounds as they are.
  fra = std::max(fra, 1u);
  til = std::min(til, plan->UgeAntal);
  for (uint32_t u = fra; u <= til; ++u) {
    if (SpredningSpringer(r, u, flag, force)) continue;
    const uint32_t d = Dage(plan, raekke, u);
    // A spread leaves out weeks with no teaching days. A clear (flag 0) reaches them too, so they
    // are zeroed as well.
    if (d == 0 && flag != 0) continue;
    SaetUgeTal(plan, raekke, u, vaerdi, d, flag);
  }
}

// Week entry 0 marks a total typed for the whole group.
void MarkerGruppeTotal(Plan *plan, uint32_t raekke, uint32_t status) {
  // Entry 0 is set on both the source and its display copy, if the copy exists.
  for (uint32_t r : {raekke, KopiAf(plan, raekke)}) {
    if (!r) continue;
    TalPost &t = plan->GrundTab[r].TalTab[0];
    t.PlanStatus = status;
    t.Ejer = PlanEgenInst();
  }
}

bool LaesTal(const char *tekst, double *v) {
  if (!tekst) return false;
  char buf[64];
  // Text longer than 63 characters is cut off before parsing.
  snprintf(buf, sizeof buf, "%s", tekst);
  // A decimal comma is accepted: "2,5" reads as 2.5.
  if (char *komma = strchr(buf, ',')) *komma = '.';
  char *slut = nullptr;
  const double d = strtod(buf, &slut);
  // Text with no leading number, a value that is not finite, or a value beyond ±1e7 is refused.
  // Text after a leading number is ignored, so "3x" reads as 3.
  if (slut == buf || !std::isfinite(d) || std::fabs(d) > 1e7) return false;
  *v = d;
  return true;
}

bool ErFagRaekke(const Plan *plan, uint32_t raekke) { return plan->ObjTypeTab[raekke] == PLAN_FAG; }

// Sets a typed number (lessons in tenths, or hours) into a cell of the
// source row.
bool SaetTal(Plan *plan, uint32_t kolonne, uint32_t raekke, double vaerdi) {
  Kolonne k;
  if (!GyldigRaekke(plan, raekke) || !LaesKolonne(plan, kolonne, &k)) return false;
  // From here on every change goes to the source row; SaetUgeTal and the loops below mirror it
  // into the copy.
  raekke = Kilde(plan, raekke);
  GrundRaekke &r = plan->GrundTab[raekke];
  const bool timer = ErTimer(plan, raekke);
  if (k.art == PLAN_KOL_UGE) {
    // A week of its own takes no maximum: negative lessons are refused,
    // negative hours are a correction. A week the activity does not teach
    // takes nothing.
    if ((vaerdi < 0.0 && !timer) || UgeLaast(r, k.uge) || Dage(plan, raekke, k.uge) == 0) return false;
    PlanLaas laas;
    Gemning gemning;
    RaekkeUde ude(plan, raekke);
    // A single week is spread with PS_UGE. SpredningSpringer lets it overwrite an earlier hand
    // entry, and the value is taken as typed, not scaled by days.
    Fordel(plan, k.uge, k.uge, raekke, vaerdi, PS_UGE, false);
    ude.Ind();
    Afslut(plan, gemning);
    return true;
  }
  uint32_t fra, til;
  if (k.art == PLAN_KOL_PERIODE) {
    // A locked period refuses the entry; a locked entry 0 refuses a group total.
    if (PeriodeLaast(r, k.pos)) return false;
    fra = k.fra, til = k.til;
  } else {
    if (UgeLaast(r, 0)) return false;
    GruppeUger(plan, &fra, &til);
  }
  const uint32_t flag = k.art == PLAN_KOL_PERIODE ? PS_PERIODE : PS_GRUPPE;
  double proUge = 0.0;
  // The maximum is checked before the lock and before the row leaves its sums, so a refused
  // maximum changes nothing.
  if (!ProUge(plan, raekke, fra, til, vaerdi, flag, &proUge)) return false;
  PlanLaas laas;
  Gemning gemning;
  RaekkeUde ude(plan, raekke);
  const uint32_t kopi = KopiAf(plan, raekke);
  if (k.art == PLAN_KOL_PERIODE) {
    // The typed value is stored as entered, including a negative maximum, so that TilbageVaerdi
    // can resolve it again later.
    for (uint32_t x : {raekke, kopi}) {
      if (!x) continue;
      PerPost &e = plan->GrundTab[x].PerTab[k.pos];
      if (timer)
        e.Timer = static_cast<float>(vaerdi);
      else
        e.Lektioner = static_cast<int32_t>(vaerdi);
      e.PlanStatus |= PS_PERIODE;
    }
    // The period record is written before its weeks are spread.
    SkrivPeriode(plan, raekke, k.pos);
    Fordel(plan, fra, til, raekke, proUge, PS_PERIODE, false);
  } else {
    // The group's weeks are spread before the total is stored. Weeks spread from a period are left
    // alone because force is false.
    Fordel(plan, fra, til, raekke, proUge, PS_GRUPPE, false);
    for (uint32_t x : {raekke, kopi}) {
      if (!x) continue;
      if (timer)
        plan->GrundTab[x].Timer = static_cast<float>(vaerdi);
      else
        plan->GrundTab[x].Lektioner = static_cast<int32_t>(vaerdi);
    }
    // Entry 0 marks that the group total was typed. The row and week 0 are then written so the
    // marking is stored.
    MarkerGruppeTotal(plan, raekke, PS_GRUPPE);
    SkrivRaekke(plan, raekke);
    SkrivUge(plan, raekke, 0);
  }
  ude.Ind();
  Afslut(plan, gemning);
  return true;
}

// The value a week takes back when its own number is cleared: its
// period's spread, else the group's; flag 0 when neither was typed.
double TilbageVaerdi(const Plan *plan, uint32_t raekke, const Kolonne &k, uint32_t *flag) {
  const GrundRaekke &r = plan->GrundTab[raekke];
  const bool timer = ErTimer(plan, raekke);
  *flag = 0;
  double vaerdi = 0.0, proUge = 0.0, fast = 0.0;
  uint32_t fra = 0, til = 0;
  // A period spread takes precedence. Otherwise a nonzero group total is used. When neither exists
  // the flag stays 0 and the result is 0.
  if (k.pos && (r.PerTab[k.pos].PlanStatus & PS_PERIODE)) {
    vaerdi = timer ? r.PerTab[k.pos].Timer : r.PerTab[k.pos].Lektioner;
    *flag = PS_PERIODE, fra = k.fra, til = k.til;
  } else if (timer ? r.Timer != 0.0f : r.Lektioner != 0) {
    vaerdi = timer ? r.Timer : r.Lektioner;
    *flag = PS_GRUPPE;
    GruppeUger(plan, &fra, &til);
  }
  if (*flag == 0 || vaerdi >= 0.0) return vaerdi;
  // A maximum is resolved into a per-week value again, using the current fixed weeks. If it no
  // longer fits, the fallback is 0 and no message is shown.
  return MaksProUge(plan, raekke, fra, til, -vaerdi, *flag, &proUge, &fast) ? proUge : 0.0;
}

void GemRyddet(Plan *plan, double vaerdi, bool timer) {
  if (timer)
    plan->KopiTimer = static_cast<float>(vaerdi);
  else
    plan->KopiLektioner = static_cast<uint32_t>(static_cast<int32_t>(vaerdi) / 10);
}

// Marking work (flag 64) or exam time (32) of a week entry.
float &RetteFelt(TalPost &t, uint32_t flag) { return flag == kRetSpredt ? t.Rettearbejd : t.Eksametid; }
uint32_t &RetteStatus(TalPost &t, uint32_t flag) { return flag == kRetSpredt ? t.RetStatus : t.EksStatus; }
float &RetteFelt(PerPost &e, uint32_t flag) { return flag == kRetSpredt ? e.Rettearbejd : e.Eksametid; }

// Only the field and status of the given flag are mirrored into the display copy; the owner stays
// as it was.
void KopierRette(Plan *plan, uint32_t raekke, uint32_t u, uint32_t flag) {
  if (const uint32_t k = KopiAf(plan, raekke)) {
    TalPost &t = plan->GrundTab[raekke].TalTab[u];
    TalPost &c = plan->GrundTab[k].TalTab[u];
    RetteFelt(c, flag) = RetteFelt(t, flag);
    RetteStatus(c, flag) = RetteStatus(t, flag);
  }
}

// Removes a row of the plan with its records, out of its sums first.
void FjernRaekke(Plan *plan, uint32_t raekke) {
  if (!GyldigRaekke(plan, raekke)) return;
  // The row leaves its sums before its records go, so Ind recomputes only the heading and
  // employees it left.
  RaekkeUde ude(plan, raekke);
  const uint32_t grund = plan->GrundTab[raekke].GrundRec;
  // A copy shares its source's record: only the source's own is deleted.
  if (grund && plan->GrundTab[raekke].KopiAf == 0) SletPlanRaekke(grund);
  for (uint32_t r = 1; r <= plan->GrundTabAntal; ++r)
    if (plan->GrundTab[r].KopiAf == raekke) RydRaekke(plan, r);
  RydRaekke(plan, raekke);
  ude.Ind();
}

// The pair's link goes back to status 0 when no posted hours are left.
void NulstilAakrel(uint32_t akti, uint32_t anfo) {
  // When SumTimoak gives 0, the link status of the activity/employee pair is set back to 0.
  if (SumTimoak(akti, anfo) == 0) SetAakrel(akti, anfo, 0);
}

// Numbers of either sign: hours can be negative, and a row with them must
// not go as if it were empty.
bool HarTal(const GrundRaekke &r) { return r.SumLektioner != 0 || r.SumTimer1 != 0.0f; }

// Removes one employment row the way its kind asks.
void FjernMedarbejderRaekke(Plan *plan, uint32_t gruppe, uint32_t raekke, bool *fjernetRel) {
  // The row is copied by value because FjernRaekke clears it, and its activity and employee are
  // still needed afterwards.
  const uint32_t art = plan->ObjTypeTab[raekke];
  const GrundRaekke r = plan->GrundTab[raekke];
  switch (art) {
    // Post rows and foreign task rows are only cleared from the model; their grund records are not
    // deleted.
    case PLAN_POST:
    case PLAN_FREMMED_OPG_TIMER: {
      RaekkeUde ude(plan, raekke);
      RydRaekke(plan, raekke);
      ude.Ind();
      break;
    }
    case PLAN_OPG_TIMER:
      FjernRaekke(plan, raekke);
      NulstilAakrel(r.Aktivitet, r.Medarbejder1);
      break;
    case PLAN_MEDA:
    case PLAN_SKEMA:
      FjernRaekke(plan, raekke);
      // A schedule or employee row also takes the employee's 'M' relation to the group with it.
      // The caller learns this through fjernetRel, so it can save ffpgrel.
      if (r.Medarbejder1 && FindPgRel(gruppe, r.Medarbejder1, 'M')) {
        RemovePgRel(gruppe, r.Medarbejder1, 'M');
        *fjernetRel = true;
      }
      break;
    default:
      break;
  }
}

// Every ffgrund record that matches goes, and the rows of the model that
// held one of them.
template <class Test>
void SletGrundRecs(Plan *plan, Test test) {
  // Records are numbered 1..wRecCnt-1. Records that are not in use, and records the test rejects,
  // are left as they are.
  for (uint32_t n = 1; n < tvffgrund.wRecCnt; ++n) {
    const FfgrundRec *g = TabRec<FfgrundRec>(tvffgrund, n);
    if (!PlanRecIBrug(g->Status) || !test(*g)) continue;
    for (uint32_t r = 1; r <= plan->GrundTabAntal; ++r)
      if (plan->GrundTab[r].GrundRec == n && GyldigRaekke(plan, r) && plan->GrundTab[r].KopiAf == 0) {
        plan->GrundTab[r].GrundRec = 0;
        FjernRaekke(plan, r);
      }
    SletPlanRaekke(n);
  }
}

}  // namespace

// ---- Lessons and hours ----

void FordelLektioner(Plan *plan, uint32_t fra, uint32_t til, uint32_t raekke, int32_t vaerdi, uint32_t flag,
                     bool force) {
  // Only subject rows and foreign subject rows are spread. The function takes no PlanLaas, does
  // not move the row out of its sums, and saves only the week table.
  if (!GyldigRaekke(plan, raekke)) return;
  const uint32_t art = plan->ObjTypeTab[raekke];
  if (art != PLAN_FAG && art != PLAN_FREMMED_FAG) return;
  Fordel(plan, fra, til, raekke, vaerdi, flag, force);
  SaveTab(&tdfftaltab, &tvfftaltab, nullptr);
}

bool SaetLektioner(Plan *plan, uint32_t kolonne, uint32_t raekke, int32_t lektioner) {
  if (!GyldigRaekke(plan, raekke) || !ErFagRaekke(plan, Kilde(plan, raekke))) return false;
  // The bound keeps lektioner * 10 inside int32 for the period path.
  if (lektioner > INT32_MAX / 10 || lektioner < -(INT32_MAX / 10)) return false;
  if (kolonne && kolonne <= plan->KolonneAntal && plan->ObjTypeTabX &&
      plan->ObjTypeTabX[kolonne] == PLAN_KOL_PERIODE)
    return SaetPeriodeLektioner(plan, kolonne, raekke, lektioner * 10);
  return SaetTal(plan, kolonne, raekke, lektioner * 10.0);
}

bool SaetPeriodeLektioner(Plan *plan, uint32_t kolonne, uint32_t raekke, int32_t tiendedele) {
  if (!GyldigRaekke(plan, raekke) || !ErFagRaekke(plan, Kilde(plan, raekke))) return false;
  if (!plan->ObjTypeTabX || kolonne == 0 || kolonne > plan->KolonneAntal ||
      plan->ObjTypeTabX[kolonne] != PLAN_KOL_PERIODE)
    return false;
  // The value is in tenths here, so 35 tenths is 3.5 lessons; the caller does the conversion.
  return SaetTal(plan, kolonne, raekke, tiendedele);
}

bool SaetTimer(Plan *plan, uint32_t kolonne, uint32_t raekke, const char *tekst) {
  double v = 0.0;
  // A row typed as task hours, checked at the source row, is the only kind accepted; the text is
  // then parsed as hours.
  if (!GyldigRaekke(plan, raekke) || !ErTimer(plan, Kilde(plan, raekke)) || !LaesTal(tekst, &v)) return false;
  return SaetTal(plan, kolonne, raekke, v);
}

bool SletLektioner(Plan *plan, uint32_t kolonne, uint32_t raekke) {
  Kolonne k;
  if (!GyldigRaekke(plan, raekke) || !LaesKolonne(plan, kolonne, &k)) return false;
  raekke = Kilde(plan, raekke);
  // Only subject rows and task-hours rows can be cleared.
  if (!ErFagRaekke(plan, raekke) && !ErTimer(plan, raekke)) return false;
  GrundRaekke &r = plan->GrundTab[raekke];
  const bool timer = ErTimer(plan, raekke);
  const uint32_t kopi = KopiAf(plan, raekke);
  if (k.art == PLAN_KOL_UGE) {
    if (UgeLaast(r, k.uge)) return false;
    PlanLaas laas;
    Gemning gemning;
    RaekkeUde ude(plan, raekke);
    TalPost &t = r.TalTab[k.uge];
    // The cleared value is kept in the plan's KopiTimer or KopiLektioner before it is zeroed.
    GemRyddet(plan, timer ? t.Timer : t.Lektioner, timer);
    for (uint32_t x : {raekke, kopi}) {
      if (!x) continue;
      TalPost &c = plan->GrundTab[x].TalTab[k.uge];
      c.Lektioner = 0;
      if (timer) c.Timer = 0.0f;
      c.PlanStatus = 0;
    }
    const uint32_t d = Dage(plan, raekke, k.uge);
    uint32_t flag = 0;
    // A week that teaches falls back to its period's spread, else the group's. A week with no
    // teaching days, or with neither spread typed, stays at 0.
    const double tilbage = d ? TilbageVaerdi(plan, raekke, k, &flag) : 0.0;
    // SaetUgeTal mirrors into the copy and writes the week. The else branch only recomputes hours
    // from zero lessons.
    if (flag)
      SaetUgeTal(plan, raekke, k.uge, tilbage, d, flag);
    else
      for (uint32_t x : {raekke, kopi})
        if (x) BeregnUgeTimer(plan, k.uge, x, 0);
    SkrivUge(plan, raekke, k.uge);
    ude.Ind();
    Afslut(plan, gemning);
    return true;
  }
  if (k.art == PLAN_KOL_PERIODE) {
    if (PeriodeLaast(r, k.pos)) return false;
    PlanLaas laas;
    Gemning gemning;
    RaekkeUde ude(plan, raekke);
    PerPost &e = r.PerTab[k.pos];
    GemRyddet(plan, timer ? e.Timer : e.Lektioner, timer);
    for (uint32_t x : {raekke, kopi}) {
      if (!x) continue;
      PerPost &c = plan->GrundTab[x].PerTab[k.pos];
      c.Lektioner = 0;
      c.Timer = 0.0f;
      // Only the period flag is removed. The marking and exam bits on the same PlanStatus stay.
      c.PlanStatus &= ~PS_PERIODE;
    }
    // The period's weeks fall back to the group's spread, or are cleared.
    Kolonne ingen;
    uint32_t flag = 0;
    // A Kolonne with pos 0 makes TilbageVaerdi skip the period and return the group's value, or
    // flag 0.
    const double gruppe = TilbageVaerdi(plan, raekke, ingen, &flag);
    // Force lets the group value replace the weeks this period spread. With flag 0 the weeks are
    // cleared instead. Hand-typed and locked weeks stay either way.
    Fordel(plan, k.fra, k.til, raekke, gruppe, flag, true);
    SkrivPeriode(plan, raekke, k.pos);
    ude.Ind();
    Afslut(plan, gemning);
    return true;
  }
  // A locked entry 0 protects the group total from being cleared.
  if (UgeLaast(r, 0)) return false;
  PlanLaas laas;
  Gemning gemning;
  RaekkeUde ude(plan, raekke);
  GemRyddet(plan, timer ? r.Timer : r.Lektioner, timer);
  for (uint32_t x : {raekke, kopi}) {
    if (!x) continue;
    plan->GrundTab[x].Lektioner = 0;
    if (timer) plan->GrundTab[x].Timer = 0.0f;
    // Entry 0 loses its group mark on both the source row and the copy.
    plan->GrundTab[x].TalTab[0].PlanStatus = 0;
  }
  SkrivRaekke(plan, raekke);
  SkrivUge(plan, raekke, 0);
  uint32_t fra, til;
  GruppeUger(plan, &fra, &til);
  for (uint32_t u = fra; u <= til; ++u) {
    const TalPost &t = r.TalTab[u];
    // Weeks typed by hand or spread from a period keep their numbers. Only weeks the group spread
    // filled are zeroed.
    if ((t.PlanStatus & (PS_UGE | PS_PERIODE)) || UgeLaast(r, u)) continue;
    for (uint32_t x : {raekke, kopi}) {
      if (!x) continue;
      TalPost &c = plan->GrundTab[x].TalTab[u];
      c.Lektioner = 0;
      if (timer) c.Timer = 0.0f;
      c.PlanStatus = 0;
      BeregnUgeTimer(plan, u, x, 0);
    }
    SkrivUge(plan, raekke, u);
  }
  ude.Ind();
  Afslut(plan, gemning);
  return true;
}

// ---- Marking work and exam time ----

bool SaetRetteEksamen(Plan *plan, uint32_t kolonne, uint32_t raekke, const char *tekst) {
  // Display mode 1 edits marking work and mode 2 edits exam time. Any other mode, or a null plan,
  // refuses the entry.
  const uint32_t flag = plan && plan->UnderVisning == 1 ? kRetSpredt : plan && plan->UnderVisning == 2 ? kEksSpredt : 0;
  Kolonne k;
  double v = 0.0;
  // Negative marking or exam values are refused, unlike hours.
  if (!flag || !GyldigRaekke(plan, raekke) || !LaesKolonne(plan, kolonne, &k) || !LaesTal(tekst, &v) || v < 0.0)
    return false;
  raekke = Kilde(plan, raekke);
  if (!ErFagRaekke(plan, raekke)) return false;
  GrundRaekke &r = plan->GrundTab[raekke];
  if (k.art == PLAN_KOL_UGE) {
    if (UgeLaast(r, k.uge)) return false;
    PlanLaas laas;
    Gemning gemning;
    RaekkeUde ude(plan, raekke);
    TalPost &t = r.TalTab[k.uge];
    RetteFelt(t, flag) = static_cast<float>(v);
    // A hand-typed week gets status kHaandtastet, so later period spreads of the same kind pass
    // over it.
    RetteStatus(t, flag) = kHaandtastet;
    t.Ejer = PlanEgenInst();
    KopierRette(plan, raekke, k.uge, flag);
    SkrivUge(plan, raekke, k.uge);
    ude.Ind();
    Afslut(plan, gemning);
    return true;
  }
  if (k.art != PLAN_KOL_PERIODE || PeriodeLaast(r, k.pos)) return false;
  PlanLaas laas;
  Gemning gemning;
  RaekkeUde ude(plan, raekke);
  PerPost &e = r.PerTab[k.pos];
  RetteFelt(e, flag) = static_cast<float>(v);
  // The period records which kind it spread by setting that kind's bit in its PlanStatus.
  e.PlanStatus |= flag;
  SkrivPeriode(plan, raekke, k.pos);
  const uint32_t uger = std::max(Undervisningsuger(plan, raekke, k.fra, k.til), 1u);
  // The period's value is spread evenly over its teaching weeks, without rounding. For example, 12
  // over 4 teaching weeks gives 3 each. When no week teaches, the divisor is 1.
  const float proUge = static_cast<float>(v / uger);
  for (uint32_t u = k.fra; u <= k.til; ++u) {
    TalPost &t = r.TalTab[u];
    // A week without teaching days, a locked week or a hand-typed week keeps its value.
    if (Dage(plan, raekke, u) == 0 || UgeLaast(r, u) || (RetteStatus(t, flag) & kHaandtastet)) continue;
    RetteFelt(t, flag) = proUge;
    RetteStatus(t, flag) = flag;
    t.Ejer = PlanEgenInst();
    KopierRette(plan, raekke, u, flag);
    SkrivUge(plan, raekke, u);
  }
  ude.Ind();
  Afslut(plan, gemning);
  return true;
}

bool SletRetteEksamen(Plan *plan, uint32_t kolonne, uint32_t raekke, uint32_t flag) {
  Kolonne k;
  // Only the marking flag (64) or the exam flag (32) is accepted.
  if ((flag != kRetSpredt && flag != kEksSpredt) || !GyldigRaekke(plan, raekke) || !LaesKolonne(plan, kolonne, &k))
    return false;
  raekke = Kilde(plan, raekke);
  if (!ErFagRaekke(plan, raekke)) return false;
  GrundRaekke &r = plan->GrundTab[raekke];
  if (k.art == PLAN_KOL_UGE) {
    if (UgeLaast(r, k.uge)) return false;
    PlanLaas laas;
    Gemning gemning;
    RaekkeUde ude(plan, raekke);
    TalPost &t = r.TalTab[k.uge];
    RetteFelt(t, flag) = 0.0f;
    RetteStatus(t, flag) = 0;
    KopierRette(plan, raekke, k.uge, flag);
    SkrivUge(plan, raekke, k.uge);
    ude.Ind();
    Afslut(plan, gemning);
    return true;
  }
  if (k.art != PLAN_KOL_PERIODE || PeriodeLaast(r, k.pos)) return false;
  PlanLaas laas;
  Gemning gemning;
  RaekkeUde ude(plan, raekke);
  PerPost &e = r.PerTab[k.pos];
  RetteFelt(e, flag) = 0.0f;
  e.PlanStatus &= ~flag;
  SkrivPeriode(plan, raekke, k.pos);
  for (uint32_t u = k.fra; u <= k.til; ++u) {
    TalPost &t = r.TalTab[u];
    // Only weeks that still carry this period spread's flag are cleared; hand-typed weeks keep
    // their values.
    if (UgeLaast(r, u) || !(RetteStatus(t, flag) & flag)) continue;
    RetteFelt(t, flag) = 0.0f;
    RetteStatus(t, flag) &= ~flag;
    KopierRette(plan, raekke, u, flag);
    SkrivUge(plan, raekke, u);
  }
  ude.Ind();
  Afslut(plan, gemning);
  return true;
}

int FindRetteFaktorer(uint32_t skfa, uint32_t gruppe, float *opgaver, float *minutter) {
  // A group number of 0, one beyond the table, or one whose record is not in use gives 0, and the
  // outputs are left untouched.
  const FfpgRec *g = gruppe && gruppe < tvffpg.wRecCnt ? TabRec<FfpgRec>(tvffpg, gruppe) : nullptr;
  if (!g || !PlanRecIBrug(g->Status)) return 0;
  for (uint32_t n = 1; n < tvtif.wRecCnt; ++n) {
    const TifRec *t = TabRec<TifRec>(tvtif, n);
    // Only records with a status in class KLASSE_AKTUEL for this subject are considered.
    if (t->Status == 0 || StatusKlasse(t->Status) != KLASSE_AKTUEL || t->skfa_id != skfa) continue;
    // One that ended before the group began is passed over, as the marking
    // dialog does, so a later record of the subject can still answer.
    if (t->Slutdato != 0 && t->Slutdato < g->Fradato) continue;
    if (t->Startdato > g->Tildato) continue;
    // An output is overwritten only by a positive factor, so the caller's default stays when the
    // record has none. The first record that overlaps the group's dates answers with 1.
    if (opgaver && t->Opgaveantal > 0.0f) *opgaver = t->Opgaveantal;
    if (minutter && t->Opgaveminutter > 0.0f) *minutter = t->Opgaveminutter;
    return 1;
  }
  return 0;
}

// ---- Removal and hiding ----

bool FjernAktivitet(Plan *plan, uint32_t akti) {
  if (!plan || !plan->GrundTab || akti == 0) return false;
  const uint32_t gruppe = plan->AktPlanGruppe;
  std::vector<uint32_t> raekker;
  for (uint32_t r = 1; r <= plan->GrundTabAntal; ++r) {
    const GrundRaekke &g = plan->GrundTab[r];
    const uint32_t art = plan->ObjTypeTab[r];
    // Only valid rows of the current plan group that belong to this activity are checked and
    // collected.
    if (!GyldigRaekke(plan, r) || g.ffpg_id != gruppe || g.Aktivitet != akti) continue;
    // Any activity or subject row that has numbers refuses the whole removal before anything
    // changes.
    if ((art == PLAN_AKTI || art == PLAN_FAG) && HarTal(g)) {
      Besked(plan->hwndPlan, kAktiTal, kTitelObs);
      return false;
    }
    if (art == PLAN_AKTI || art == PLAN_FAG) raekker.push_back(r);
  }
  for (uint32_t r = 1; r <= plan->GrundTabAntal; ++r) {
    const GrundRaekke &g = plan->GrundTab[r];
    const uint32_t art = plan->ObjTypeTab[r];
    // A subject or task row of the activity that still has an employee also refuses the removal.
    if ((art == PLAN_FAG || art == PLAN_OPG_TIMER) && g.ffpg_id == gruppe && g.Aktivitet == akti &&
        (g.Medarbejder1 || g.Medarbejder2)) {
      Besked(plan->hwndPlan, kAktiMedarbejder, kTitelObs);
      return false;
    }
  }
  PlanLaas laas;
  Gemning gemning;
  for (uint32_t r : raekker) FjernRaekke(plan, r);
  if (FindPgRel(gruppe, akti, 'K')) RemovePgRel(gruppe, akti, 'K');
  SaveTab(&tdffpgrel, &tvffpgrel, nullptr);
  // When FindPgRel with group 0 finds no remaining 'K' relation, the activity's grund records are
  // deleted and it is marked as no longer in the plan.
  if (FindPgRel(0, akti, 'K') == 0) {
    SletGrundRecs(plan, [&](const FfgrundRec &g) { return g.Aktivitet == akti; });
    if (plan->PlanAktiTab && akti <= plan->PlanAktiAntal) plan->PlanAktiTab[akti].IPlan = 0;
  }
  Afslut(plan, gemning);
  return true;
}

bool FjernMedarbejder(Plan *plan, uint32_t gruppe, uint32_t anfo, uint32_t raekke, bool spoerg) {
  if (!GyldigRaekke(plan, raekke) || anfo == 0) return false;
  switch (plan->ObjTypeTab[raekke]) {
    case PLAN_MEDA:
    case PLAN_OPG_TIMER:
    case PLAN_POST:
    case PLAN_FREMMED_OPG_TIMER:
    case PLAN_SKEMA:
      break;
    default:
      return false;  // a subject row loses its employee through FjernMedarbejderFraRaekke
  }
  // A row with numbers of either sign is refused. The message is shown only when spoerg is set.
  if (HarTal(plan->GrundTab[raekke])) {
    if (spoerg) Besked(plan->hwndPlan, kMedaTal, kTitelObs);
    return false;
  }
  PlanLaas laas;
  Gemning gemning;
  bool rel = false;
  FjernMedarbejderRaekke(plan, gruppe, raekke, &rel);
  bool staarPaa = false;
  // The search stops at the first subject or task row in this group that still names the employee,
  // as first or second.
  for (uint32_t r = 1; r <= plan->GrundTabAntal && !staarPaa; ++r) {
    const GrundRaekke &g = plan->GrundTab[r];
    const uint32_t art = plan->ObjTypeTab[r];
    staarPaa = (art == PLAN_FAG || art == PLAN_OPG_TIMER) && g.ffpg_id == gruppe &&
               (g.Medarbejder1 == anfo || g.Medarbejder2 == anfo);
  }
  if (!staarPaa) {
    for (uint32_t r = 1; r <= plan->GrundTabAntal; ++r) {
      const GrundRaekke &g = plan->GrundTab[r];
      const uint32_t art = plan->ObjTypeTab[r];
      // Once no such row remains, the employee's post, foreign task and task rows in the group are
      // removed as well.
      if (g.ffpg_id == gruppe && g.Medarbejder1 == anfo &&
          (art == PLAN_POST || art == PLAN_FREMMED_OPG_TIMER || art == PLAN_OPG_TIMER))
        FjernMedarbejderRaekke(plan, gruppe, r, &rel);
    }
    // When no 'M' relation to any group is left, the employee is marked as no longer in the plan
    // and every grund record with them as first employee is deleted.
    if (FindPgRel(0, anfo, 'M') == 0) {
      if (plan->PlanAnfoTab && anfo <= plan->PlanAnfoAntal) plan->PlanAnfoTab[anfo].IPlan = 0;
      SletGrundRecs(plan, [&](const FfgrundRec &g) { return g.Medarbejder1 == anfo; });
    }
  }
  // ffpgrel is saved only when a relation was actually removed.
  if (rel) SaveTab(&tdffpgrel, &tvffpgrel, nullptr);
  Afslut(plan, gemning);
  return true;
}

bool FjernOpgave(Plan *plan, uint32_t akti) {
  if (!plan || !plan->GrundTab || akti == 0) return false;
  const uint32_t gruppe = plan->AktPlanGruppe;
  const uint32_t cur = PlanAktuelRaekke(plan);
  // With the cursor on one of the activity's task rows, only that row's employee is removed.
  // Otherwise every task row of the activity in the group goes.
  const bool enRaekke = GyldigRaekke(plan, cur) && plan->GrundTab[cur].Aktivitet == akti &&
                        (plan->ObjTypeTab[cur] == PLAN_OPG_TIMER || plan->ObjTypeTab[cur] == PLAN_POST ||
                         plan->ObjTypeTab[cur] == PLAN_FREMMED_OPG_TIMER);
  const uint32_t anfo = enRaekke ? plan->GrundTab[cur].Medarbejder1 : 0;
  std::vector<uint32_t> raekker;
  for (uint32_t r = 1; r <= plan->GrundTabAntal; ++r) {
    const GrundRaekke &g = plan->GrundTab[r];
    const uint32_t art = plan->ObjTypeTab[r];
    // Display copies are skipped; FjernRaekke clears them with their source.
    if (!GyldigRaekke(plan, r) || g.ffpg_id != gruppe || g.Aktivitet != akti || g.KopiAf) continue;
    if (art != PLAN_OPG_TIMER && art != PLAN_POST && art != PLAN_FREMMED_OPG_TIMER) continue;
    if (enRaekke && g.Medarbejder1 != anfo) continue;
    raekker.push_back(r);
  }
  // The rows that go are asked as well as the cursor's: hours of one of
  // them must not go with a heading whose sum hides them.
  bool tal = GyldigRaekke(plan, cur) && HarTal(plan->GrundTab[cur]);
  for (uint32_t r : raekker) tal = tal || (plan->ObjTypeTab[r] == PLAN_OPG_TIMER && HarTal(plan->GrundTab[r]));
  if (tal) {
    Besked(plan->hwndPlan, kOpgaveTal, kTitelObs);
    return false;
  }
  PlanLaas laas;
  Gemning gemning;
  bool rel = false;
  for (uint32_t r : raekker) FjernMedarbejderRaekke(plan, gruppe, r, &rel);
  bool tilbage = false;
  for (uint32_t r = 1; r <= plan->GrundTabAntal && !tilbage; ++r) {
    const GrundRaekke &g = plan->GrundTab[r];
    // The search stops at the first task row of the activity in this group that still has an
    // employee.
    tilbage = plan->ObjTypeTab[r] == PLAN_OPG_TIMER && g.ffpg_id == gruppe && g.Aktivitet == akti && g.Medarbejder1;
  }
  // Once the activity has no task row with an employee, its PLAN_OPG_AKTI heading rows in the
  // group are removed.
  if (!tilbage)
    for (uint32_t r = 1; r <= plan->GrundTabAntal; ++r)
      if (plan->ObjTypeTab[r] == PLAN_OPG_AKTI && plan->GrundTab[r].ffpg_id == gruppe &&
          plan->GrundTab[r].Aktivitet == akti)
        FjernRaekke(plan, r);
  Afslut(plan, gemning);
  return true;
}

bool FjernMedarbejderFraRaekke(Plan *plan, uint32_t anfo, uint32_t raekke) {
  if (!GyldigRaekke(plan, raekke) || anfo == 0) return false;
  raekke = Kilde(plan, raekke);
  GrundRaekke &r = plan->GrundTab[raekke];
  // An employee who is not on the row refuses the call.
  if (r.Medarbejder1 != anfo && r.Medarbejder2 != anfo) return false;
  PlanLaas laas;
  Gemning gemning;
  RaekkeUde ude(plan, raekke);
  if (r.Medarbejder1 == anfo) {
    r.Medarbejder1 = 0;
    // An emptied slot's minute norm is set to -1.
    r.Minutnorm1 = -1.0f;
  } else {
    r.Medarbejder2 = 0;
    r.Minutnorm2 = -1.0f;
    // Removing the second employee zeroes their hours in every week entry, 0..UgeAntal+1.
    for (uint32_t u = 0; u <= plan->UgeAntal + 1; ++u) r.TalTab[u].Timer2 = 0.0f;
  }
  // When the first slot is emptied and a second employee exists, that employee moves up with their
  // norm and weekly hours, and the second slot is emptied.
  if (r.Medarbejder1 == 0 && r.Medarbejder2 != 0) {
    r.Medarbejder1 = r.Medarbejder2;
    r.Minutnorm1 = r.Minutnorm2;
    r.Medarbejder2 = 0;
    r.Minutnorm2 = -1.0f;
    for (uint32_t u = 0; u <= plan->UgeAntal + 1; ++u) {
      r.TalTab[u].Timer1 = r.TalTab[u].Timer2;
      r.TalTab[u].Timer2 = 0.0f;
    }
  } else if (r.Medarbejder1 == 0) {
    // With no employee left, the first employee's hours are zeroed too.
    for (uint32_t u = 0; u <= plan->UgeAntal + 1; ++u) r.TalTab[u].Timer1 = 0.0f;
  }
  // A display copy shows the second employment: without one it goes.
  if (r.Medarbejder2 == 0)
    for (uint32_t k = 1; k <= plan->GrundTabAntal; ++k)
      if (plan->GrundTab[k].KopiAf == raekke) RydRaekke(plan, k);
  SkrivRaekke(plan, raekke);
  ude.Ind();
  Afslut(plan, gemning);
  return true;
}

bool SkjulRaekke(Plan *plan, uint32_t raekke) {
  if (!GyldigRaekke(plan, raekke)) return false;
  GrundRaekke &r = plan->GrundTab[raekke];
  // Only hiding is checked. A hidden row can always be shown again.
  if (!r.Skjult) {
    // A row with numbers of either sign, or with an employee, cannot be hidden.
    if (r.SumLektioner != 0 || r.SumTimer1 != 0.0f) {
      Besked(plan->hwndPlan, kSkjulTal, kTitelObs);
      return false;
    }
    if (r.Medarbejder1 || r.Medarbejder2) {
      Besked(plan->hwndPlan, kSkjulMedarbejder, kTitelObs);
      return false;
    }
  }
  PlanLaas laas;
  Gemning gemning;
  // The flag toggles between 0 and 1. The row stays in its sums, so no RaekkeUde is needed.
  r.Skjult = r.Skjult ? 0 : 1;
  SkrivRaekke(plan, raekke);
  Afslut(plan, gemning);
  return true;
}
