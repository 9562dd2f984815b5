// The plan groups window: a group's dates and its plan periods change
// together, so that the plan never has weeks outside its periods.
#include "PlanGruppeVindue.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "ARRANGER.h"
#include "BESKEDER.h"
#include "EDITBOX.h"
#include "ENSDC.h"
#include "ENSMUS.h"
#include "FARVER.h"
#include "FF_GRUPPE.h"
#include "FF_PlanRec.h"
#include "FF_PlanUtil.h"
#include "FONTE.h"
#include "GEMNING.h"
#include "GENVEJ.h"
#include "HENTGEM.h"
#include "INDSTIL.h"
#include "KATALOG.h"
#include "NYBUTTON.h"
#include "PLAN.h"
#include "PLANAKSER.h"
#include "PLANGITTER.h"
#include "PROGVINDUER.h"
#include "PlanPerioder.h"
#include "RECPRED.h"
#include "STITAB.h"
#include "SWITCH.h"
#include "TABOPER.h"
#include "TildelGruppe.h"
#include "VINDUER.h"

namespace {

// Caption of every input error box that Fejl and FejlTal show.
constexpr const char *kFejlTitel = "Fejl indtastning";
constexpr const char *kNavnFoerDato = "Der skal indtastes et navn før en dato.";
constexpr const char *kAdvarselTitel = "Advarsel";
// The %i takes the number of the group's plan periods; SpoergFlere shows it before any period
// outside the new dates is removed.
constexpr const char *kFlerePerioder =
    "Der er lavet flere plan perioder for denne plangruppe, antal: %i.\nHvis du fortsætter vil programmet fjerne "
    "dem, som ligger uden for den nye periode!";
constexpr size_t kTekstMaks = 50;  // what is taken of an edited text; the name field holds 50

// Marks the save block that holds record n, so the next save of the table writes it; with
// RecPrBlok 16, record 35 marks block 2. A table without a block array or with zero records per
// block is left unmarked.
void MarkerRec(const TabDesc &td, TabVar &tv, uint32_t n) {
  if (tv.pfSave && td.RecPrBlok) tv.pfSave[n / td.RecPrBlok] = 1;
}

// Record 0 is never a group, so 0 gives nullptr, and every caller treats that as "no group".
FfpgRec *Gruppe(uint32_t n) { return n ? TabRec<FfpgRec>(tvffpg, n) : nullptr; }

// A group is listed, and may be deleted, only while its record is in use and its owner equals
// PlanEgenInst().
bool Listes(const FfpgRec *g) { return g && PlanRecIBrug(g->Status) && g->Ejer == PlanEgenInst(); }

void Fejl(HWND ejer, const char *tekst) { MessageBoxA(ejer, tekst, kFejlTitel, MB_OK | MB_ICONEXCLAMATION); }

// The value is cut to int for the %i in the format, so the format must take exactly one integer.
void FejlTal(HWND ejer, const char *format, int64_t v) {
  char tekst[160];
  std::snprintf(tekst, sizeof tekst, format, static_cast<int>(v));
  Fejl(ejer, tekst);
}

// The group's plan periods in use, in record order.
std::vector<uint32_t> Perioder(uint32_t gruppe) {
  std::vector<uint32_t> ud;
  // Records are counted from 1, as in every table loop here; record 0 takes no part.
  for (uint32_t n = 1; n < tvffpp.wRecCnt; ++n) {
    const FfppRec *p = TabRec<FfppRec>(tvffpp, n);
    if (PlanRecIBrug(p->Status) && p->ffpg_id == gruppe) ud.push_back(n);
  }
  return ud;
}

// Only the week is kept; the weekday that DatoTilUge gives is dropped.
Uge UgeAf(Dato d) {
  Uge u = 0;
  uint8_t dag = 0;
  DatoTilUge(d, &u, &dag);
  return u;
}

// The typed text as a date: digits after blanks; anything else is kept as a
// value that no calendar holds, so the check names what was typed.
int64_t LaesDato(const char *tekst) {
  // Only leading blanks are skipped and reading stops at the first non-digit, so "  12x" gives 12.
  // Empty text gives 0, which TjekPlanGruppeDato turns down as not above 0.
  const char *p = tekst;
  while (*p == ' ') ++p;
  const bool negativ = *p == '-';
  if (negativ) ++p;
  int64_t v = 0;
  // Clamped at each digit, so a long run of digits stays at INT32_MAX instead of overflowing.
  for (; *p >= '0' && *p <= '9'; ++p) v = std::min<int64_t>(v * 10 + (*p - '0'), INT32_MAX);
  return negativ ? -v : v;
}

bool SpoergFlere(HWND ejer, size_t antal) {
  char tekst[300];
  std::snprintf(tekst, sizeof tekst, kFlerePerioder, static_cast<int>(antal));
  // Cancel is the default button, so Enter alone does not let periods be removed; only OK returns
  // true.
  return MessageBoxA(ejer, tekst, kAdvarselTitel, MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONWARNING) == IDOK;
}

// A table saved at once; a failed save is told as every save tells it
// (the blocks stay marked, so the next save of all data tries again).
void GemNu(HWND ejer, const TabDesc &td, TabVar &tv) {
  // EACCES is passed over without a message; any other error is shown only when SidsteGemFejl has
  // its details.
  const int fejl = GemTabelNu(&td, &tv);
  GemFejl f{};
  if (fejl != 0 && fejl != EACCES && SidsteGemFejl(&f)) VisGemFejl(ejer, f);
}

// The record is read again: a question lets other code run meanwhile.
void SaetGruppeDato(uint32_t gruppe, bool foerste, Dato dato) {
  if (FfpgRec *g = Gruppe(gruppe)) (foerste ? g->Fradato : g->Tildato) = dato;
}

HWND PlanVindue() { return FindVindueType(kPlanVindueType); }

// The plan window saves its plan as it closes; the main window opens it
// again from the settings, on the group's new dates.
void GenaabnPlan() {
  // Nothing happens when no plan window is open, so a date edited without the plan in view only
  // changes the data.
  const HWND plan = PlanVindue();
  if (!plan) return;
  DestroyWindow(plan);
  // Posted, not sent, so the plan window is opened again only after the current message has been
  // handled.
  if (hwndHoved) PostMessageA(hwndHoved, WM_COMMAND, kPlanVindueType, 0);
}

}  // namespace

// Slot 0 holds 0 so that list index r is display row r; rows 1..n are the listed groups, sorted
// without the leading slot.
std::vector<uint32_t> PlanGruppeListe() {
  std::vector<uint32_t> liste(1, 0);
  for (uint32_t n = 1; n < tvffpg.wRecCnt; ++n)
    if (Listes(Gruppe(n))) liste.push_back(n);
  // The count passed leaves out the leading 0.
  SorterPlanGrupper(liste.data(), static_cast<uint32_t>(liste.size() - 1));
  return liste;
}

// Column 3 is the from date and column 4 the to date; any other column or a missing group is
// turned down with no message.
bool TjekPlanGruppeDato(HWND ejer, uint32_t gruppe, uint32_t kolonne, int64_t dato) {
  const FfpgRec *g = Gruppe(gruppe);
  if (!g || (kolonne != 3 && kolonne != 4)) return false;
  // Covers what LaesDato makes of bad input: zero, negative, clamped or impossible dates all end
  // here with the typed value shown.
  if (dato <= 0 || dato > INT32_MAX || !GyldigDato(static_cast<Dato>(dato))) {
    FejlTal(ejer, "Den indtastede dato er ugyldig: %i.", dato);
    return false;
  }
  const Dato d = static_cast<Dato>(dato);
  // A from date must lie on or before the group's to date and not before the start of
  // SkemaPeriode; each message shows the bound that was broken.
  if (kolonne == 3) {
    if (d > g->Tildato) {
      FejlTal(ejer, "Den indtastede fradato ligger efter planens tildato: %i.", g->Tildato);
      return false;
    }
    if (d < SkemaPeriode.FraDato) {
      FejlTal(ejer, "Den indtastede fradato ligger før TAVO-perioden fradato: %i.", SkemaPeriode.FraDato);
      return false;
    }
    return true;
  }
  // A to date must lie on or after the group's from date and not after the end of SkemaPeriode.
  if (d < g->Fradato) {
    FejlTal(ejer, "Den indtastede tildato ligger før planens fradato: %i.", g->Fradato);
    return false;
  }
  if (d > SkemaPeriode.TilDato) {
    FejlTal(ejer, "Den indtastede tildato ligger efter TAVO-perioden tildato: %i.", SkemaPeriode.TilDato);
    return false;
  }
  return true;
}

// hvilken 1 moves the group's from date, 2 its to date, and the periods are made to match. Returns
// true only when the group date was changed; a group without periods is left as it is.
bool TilpasGruppeDato(HWND ejer, uint32_t gruppe, Dato dato, int hvilken) {
  FfpgRec *g = Gruppe(gruppe);
  if (!g || (hvilken != 1 && hvilken != 2)) return false;
  const std::vector<uint32_t> perioder = Perioder(gruppe);
  if (perioder.empty()) return false;
  const Uge w = UgeAf(dato);
  const bool foerste = hvilken == 1;
  // The period at the end being moved: the first by Frauge, the last by Tiluge.
  uint32_t kant = perioder.front();
  for (uint32_t n : perioder) {
    const FfppRec *p = TabRec<FfppRec>(tvffpp, n);
    const FfppRec *k = TabRec<FfppRec>(tvffpp, kant);
    // With periods in weeks 5-20 and 21-40, the from end picks the first (Frauge 5) and the to end
    // the second (Tiluge 40).
    if (foerste ? p->Frauge < k->Frauge : p->Tiluge > k->Tiluge) kant = n;
  }
  FfppRec *k = TabRec<FfppRec>(tvffpp, kant);
  const Uge kantUge = foerste ? k->Frauge : k->Tiluge;
  // Kept so the group date can be put back when a confirmation is refused.
  const Dato gammel = foerste ? g->Fradato : g->Tildato;

  // The span grows, or the last week stays: the end period follows.
  if (foerste ? w < kantUge : w >= kantUge) {
    (foerste ? k->Frauge : k->Tiluge) = w;
    SaetGruppeDato(gruppe, foerste, dato);
    MarkerRec(tdffpp, tvffpp, kant);
    return true;
  }
  // A from date in the edge period's own first week changes nothing: false is returned and the
  // caller stores nothing.
  if (foerste && w == kantUge) return false;

  // The span shrinks: what lies in the weeks that go may be lost.
  if (perioder.size() == 1) {
    // The new date is written before the confirmation and taken back if it is refused, so
    // BekraeftSletPerioder works on the new span.
    SaetGruppeDato(gruppe, foerste, dato);
    if (!BekraeftSletPerioder(gruppe, 0, ejer)) {
      SaetGruppeDato(gruppe, foerste, gammel);
      return false;
    }
    // The period record is read again after the question, for the same reason the group record is.
    k = TabRec<FfppRec>(tvffpp, kant);
    (foerste ? k->Frauge : k->Tiluge) = w;
    MarkerRec(tdffpp, tvffpp, kant);
    return true;
  }
  // With more than one period the user is warned first with their count; refusing leaves group and
  // periods untouched.
  if (!SpoergFlere(ejer, perioder.size())) return false;
  SaetGruppeDato(gruppe, foerste, dato);
  if (!BekraeftSletPerioder(gruppe, kant, ejer)) {
    SaetGruppeDato(gruppe, foerste, gammel);
    return false;
  }
  // The periods to remove are gathered first and removed afterwards, so removing does not change
  // what the loop reads.
  std::vector<uint32_t> fjern;
  for (uint32_t n : perioder) {
    const FfppRec *p = TabRec<FfppRec>(tvffpp, n);
    // Each period reaching past the new week on the moving side goes, the edge period among them.
    if (foerste ? p->Frauge < w : p->Tiluge > w) fjern.push_back(n);
  }
  for (uint32_t n : fjern) FjernPlanPeriode(gruppe, n);
  return true;
}

// Returns the new record's number, or 0 when no record could be had; the caller then shows no new
// row.
uint32_t OpretPlanGruppe(const char *navn) {
  const uint32_t n = NewRec(&tdffpg, &tvffpg);
  FfpgRec *g = Gruppe(n);
  if (!g) return 0;
  std::memset(g, 0, sizeof *g);
  // The name is cut to the field less one byte, and to 50, so the zeroed field keeps its
  // terminator.
  std::memcpy(g->Navn, navn, strnlen(navn, std::min(sizeof g->Navn - 1, kTekstMaks)));
  // Takes the year part of today's date; the group spans that year's first to last day in the same
  // year*10000 + month*100 + day form, and one period covers the matching weeks.
  const uint32_t aar = DagsDato() / 10000;
  g->Fradato = aar * 10000 + 101;
  g->Tildato = aar * 10000 + 1231;
  g->VisSkeLekt = 1;
  g->Ejer = PlanEgenInst();
  g->Status = PLANREC_LEVER;
  MarkerRec(tdffpg, tvffpg, n);
  NyPlanPeriode(n, UgeAf(aar * 10000 + 101), UgeAf(aar * 10000 + 1231));
  // A record used before may still be named by memberships of its old group.
  FjernGruppeRelationer(n);
  // The group table is saved at once, with no owner window for an error box.
  GemNu(0, tdffpg, tvffpg);
  // Makes the new group current, so ByggListe puts the cursor on its row.
  tvffpg.AktuelRec = n;
  return n;
}

// Stores one edited cell and says what changed: a new group (with its number in *ny), a name, a
// date, or nothing. Only for a date are the periods saved and the plan window reopened.
PlanGruppeGemt GemPlanGruppeCelle(HWND ejer, uint32_t gruppe, uint32_t kolonne, const char *tekst, uint32_t *ny) {
  if (ny) *ny = 0;
  char t[kTekstMaks + 1] = {};
  // At most 50 characters of the input are taken, always followed by a terminator.
  if (tekst) std::memcpy(t, tekst, strnlen(tekst, kTekstMaks));
  if (!Gruppe(gruppe)) {
    // A new group needs a name: an empty box on the empty row makes none.
    if (kolonne != 2 || t[0] == '\0') return PG_INTET;
    const uint32_t n = OpretPlanGruppe(t);
    if (ny) *ny = n;
    return n ? PG_NY : PG_INTET;
  }
  PlanGruppeGemt gemt = PG_INTET;
  // The name is cleared in full before the copy, so a shorter name leaves no trailing bytes of the
  // old one.
  if (kolonne == 2) {
    FfpgRec *g = Gruppe(gruppe);
    std::memset(g->Navn, 0, sizeof g->Navn);
    std::memcpy(g->Navn, t, strnlen(t, sizeof g->Navn - 1));
    gemt = PG_NAVN;
  } else if (kolonne == 3 || kolonne == 4) {
    const int64_t dato = LaesDato(t);
    // The check shows its own message; both failures give PG_INTET so the caller leaves the list
    // as it was.
    if (!TjekPlanGruppeDato(ejer, gruppe, kolonne, dato)) return PG_INTET;
    if (!TilpasGruppeDato(ejer, gruppe, static_cast<Dato>(dato), kolonne == 3 ? 1 : 2)) return PG_INTET;
    gemt = PG_DATO;
  } else {
    return PG_INTET;
  }
  // Fetched again, since the checks and questions above may have let other code run.
  if (FfpgRec *g = Gruppe(gruppe)) g->Status = PLANREC_LEVER;
  MarkerRec(tdffpg, tvffpg, gruppe);
  // The group is saved before its periods, which only change for a date.
  GemNu(ejer, tdffpg, tvffpg);
  MarkerPlanEksport();
  if (gemt == PG_DATO) {
    // The order here is periods put in order, the group's data tidied, the periods saved, then the
    // plan window opened again on the new dates.
    NormaliserPlanPerioder(gruppe, 0);
    RydPlanGruppe(gruppe, 0);
    GemPlanPerioder(ejer);
    GenaabnPlan();
  }
  return gemt;
}

namespace {

// A group's delete reaches the disk at once and in one save, as a
// period's does. Left marked for the next save of all data, it went out
// piecemeal with the next plan table an edit saves on its own (the
// heading rows the plan writes when it opens): the group's rows gone on
// the disk beside the group and the figures of those rows.
void GemSletning(HWND ejer) {
  // Fuldfoer reports whether the saves made while this object lives all succeeded; the single
  // table results are not looked at.
  Gemning gemning;
  const std::pair<const TabDesc *, TabVar *> tabeller[] = {
      {&tdffpg, &tvffpg},         {&tdffpp, &tvffpp},         {&tdfffagfordl, &tvfffagfordl}, {&tdffgrund, &tvffgrund},
      {&tdfftaltab, &tvfftaltab}, {&tdffpertab, &tvffpertab}, {&tdffpgrel, &tvffpgrel}};
  for (const auto &[td, tv] : tabeller) GemTabelNu(td, tv);
  if (!gemning.Fuldfoer()) {
    GemFejl fejl{};
    // The main window owns the error box when no owner was given.
    if (SidsteGemFejl(&fejl)) VisGemFejl(ejer ? ejer : hwndHoved, fejl);
  }
}

}  // namespace

bool SletPlanGruppe(HWND ejer, uint32_t gruppe) {
  // Only a listed group can be deleted; an empty row or a group with another owner gives false
  // without a question.
  if (!Listes(Gruppe(gruppe))) return false;
  if (!BekraeftSletPerioder(gruppe, 0, ejer)) return false;
  // The order runs from what refers to the group towards the group itself: periods, distributions,
  // number rows with their figures, relations, and last the group record.
  for (uint32_t n : Perioder(gruppe)) SletEllerMaerkRec(&tdffpp, &tvffpp, n);
  for (uint32_t n = 1; n < tvfffagfordl.wRecCnt; ++n) {
    const FffagfordlRec *f = TabRec<FffagfordlRec>(tvfffagfordl, n);
    if (PlanRecIBrug(f->Status) && f->ffpg_id == gruppe) SletEllerMaerkRec(&tdfffagfordl, &tvfffagfordl, n);
  }
  // One pass over the number tables for all the group's rows.
  std::vector<uint8_t> raekke(tvffgrund.wRecCnt, 0);
  for (uint32_t n = 1; n < tvffgrund.wRecCnt; ++n) {
    const FfgrundRec *r = TabRec<FfgrundRec>(tvffgrund, n);
    if (PlanRecIBrug(r->Status) && r->ffpg_id == gruppe) raekke[n] = 1;
  }
  for (uint32_t n = 1; n < tvfftaltab.wRecCnt; ++n) {
    const FftaltabRec *t = TabRec<FftaltabRec>(tvfftaltab, n);
    const uint32_t r = t->ffgrund_id;
    // A figure that names a row number past the flag table is left as it is.
    if (PlanRecIBrug(t->Status) && r < raekke.size() && raekke[r]) SletEllerMaerkRec(&tdfftaltab, &tvfftaltab, n);
  }
  for (uint32_t n = 1; n < tvffpertab.wRecCnt; ++n) {
    const FfpertabRec *p = TabRec<FfpertabRec>(tvffpertab, n);
    const uint32_t r = p->ffgrund_id;
    if (PlanRecIBrug(p->Status) && r < raekke.size() && raekke[r]) SletEllerMaerkRec(&tdffpertab, &tvffpertab, n);
  }
  for (uint32_t n = 1; n < raekke.size(); ++n)
    if (raekke[n]) SletEllerMaerkRec(&tdffgrund, &tvffgrund, n);
  FjernGruppeRelationer(gruppe);
  SletEllerMaerkRec(&tdffpg, &tvffpg, gruppe);
  // Everything deleted goes to disk in the one save before the plan window is told to rebuild its
  // axes.
  GemSletning(ejer);
  if (const HWND plan = PlanVindue()) SendMessageA(plan, PLAN_GENOPBYG_AKSER, 0, 0);
  MarkerPlanEksport();
  return true;
}

bool VaelgPlanGruppe(HWND hwnd, uint32_t gruppe) {
  // Group 0 is never written, and nothing is written while the schedule is locked.
  if (gruppe && !GlobalIndstillinger.skemalaast) {
    char tekst[16];
    std::snprintf(tekst, sizeof tekst, "%u", gruppe);
    WritePrivateProfileStringA("ffplan", "ffplangruppe", tekst, StiTab.szini);
  }
  if (const HWND plan = PlanVindue()) {
    const auto *p = reinterpret_cast<const Plan *>(SendMessageA(plan, REL_PLAN_TILSTAND, 0, 0));
    // When the plan already shows this group nothing is sent; returning false keeps this window
    // open.
    if (!p || p->AktPlanGruppe != gruppe) SendMessageA(plan, SKE_FLYT_EFTER_INDSAET, 0, 0);
    return false;
  }
  // With no plan window open this window closes and the main window is asked to open the plan,
  // which reads the group written above.
  DestroyWindow(hwnd);
  if (hwndHoved) PostMessageA(hwndHoved, WM_COMMAND, kPlanVindueType, 0);
  return true;
}

// ==================================================================== window

namespace {

constexpr const char *kKlasse = "PlanGruppeWndClass";
constexpr const char *kTitel = "PlanGruppe";
constexpr uint32_t kKolonneArt = 109;  // the columns' field layout
constexpr uint8_t kBogstav = '+';
constexpr int kKnapHoejde = 16;
constexpr int kRaekkeHoejde = 14;  // 13 pixels of cell, as high as the edit box, and the line above it
constexpr int kBoksHoejde = 13;
constexpr int kKnapId = 300;  // column button c has id 300 + c
constexpr int kMindsteBredde = 150, kMindsteHoejde = 100;
constexpr int kPerioderBredde = 200, kPerioderHoejde = 400;
const char *const kOverskrift[kPlanGruppeKolonner] = {"GrpNr", "Navn", "Fradato", "Tildato"};

// The window's state sits in its user data from WM_CREATE until WM_DESTROY clears it.
PlanGruppeWS *Ws(HWND h) { return reinterpret_cast<PlanGruppeWS *>(GetWindowLongPtrA(h, GWLP_USERDATA)); }
// True only while the window still exists and still holds the same state; used after any call that
// may have closed it.
bool Lever(HWND h, const PlanGruppeWS *ws) { return IsWindow(h) && Ws(h) == ws; }

// Width from the chosen column layout; an unknown column or a zero width gives 66 pixels.
int KolBredde(const PlanGruppeWS *ws, uint32_t c) {
  const uint32_t b = c >= 1 && c <= kPlanGruppeKolonner
                         ? ObjSwitchFeltBredde(kKolonneArt, kBogstav, ws->KolonneSwitch, c - 1)
                         : 0;
  return b ? static_cast<int>(b) : 8 * 8 + 2;
}
// Sum of the widths of the columns before c; column 1 starts at 0 and column 3 at the widths of 1
// and 2 added.
int KolStart(const PlanGruppeWS *ws, uint32_t c) {
  int x = 0;
  for (uint32_t i = 1; i < c && i <= kPlanGruppeKolonner; ++i) x += KolBredde(ws, i);
  return x;
}
// The start of the column after the last one, so the width of all columns.
int KolonnerBredde(const PlanGruppeWS *ws) { return KolStart(ws, kPlanGruppeKolonner + 1); }
// Characters that the column shows, 8 when the layout gives none.
uint32_t KolTegn(const PlanGruppeWS *ws, uint32_t c) {
  const uint32_t t = ObjSwitchFeltTegn(kKolonneArt, kBogstav, ws->KolonneSwitch, c - 1);
  return t ? t : 8;
}
int RaekkeY(const PlanGruppeWS *ws, uint32_t r) {
  return static_cast<int>(GridCelleStart(&ws->Hoved.AkseY, r)) - static_cast<int>(ws->Hoved.ScrollY);
}

// Columns, both frames, a vertical scrollbar and 6 pixels; never below 150, yet the limit maks
// wins when it is smaller, and a negative limit becomes 0.
int NaturligBredde(const PlanGruppeWS *ws, int maks) {
  const int b = KolonnerBredde(ws) + 2 * GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXVSCROLL) + 6;
  return std::min(std::max(b, kMindsteBredde), std::max(maks, 0));
}
int NaturligHoejde(const PlanGruppeWS *ws, int maks) {
  // One row height per row including the empty row, plus frames, caption, the head buttons and 8
  // pixels; clamped as the width.
  const int h = static_cast<int>(ws->PosY.Antal) * kRaekkeHoejde + 2 * GetSystemMetrics(SM_CYFRAME) +
                GetSystemMetrics(SM_CYCAPTION) + kKnapHoejde + 8;
  return std::min(std::max(h, kMindsteHoejde), std::max(maks, 0));
}

// The list again; the cursor stays on the empty row when it stood there,
// else goes to the current plan group, else to the first group.
void ByggListe(PlanGruppeWS *ws) {
  Ens &e = ws->Hoved;
  // Whether the cursor stood on the empty row is read before the row count changes.
  const bool paaTom = ws->PosY.Aktuel != 0 && ws->PosY.Aktuel >= ws->PosY.Antal;
  const std::vector<uint32_t> liste = PlanGruppeListe();
  // A copy in memory from calloc, as the list is freed with free here and in Nedlaeg; when the
  // allocation fails the old list and cursor stay.
  auto *tab = static_cast<uint32_t *>(std::calloc(liste.size(), sizeof(uint32_t)));
  if (!tab) return;
  std::memcpy(tab, liste.data(), liste.size() * sizeof(uint32_t));
  std::free(e.ObjTab);
  e.ObjTab = tab;
  e.ObjTabAntal = static_cast<uint32_t>(liste.size() - 1);
  // One more row than groups: the last row is the empty row where a new group is named.
  ws->PosY.Antal = e.ObjTabAntal + 1;
  const uint32_t aktuel = tvffpg.AktuelRec;
  const uint32_t i = aktuel ? FindObjIdx(e.ObjTab, e.ObjTabAntal, aktuel) : 0;
  if (paaTom)
    ws->PosY.Aktuel = ws->PosY.Antal;
  else if (i)
    ws->PosY.Aktuel = i;
  else
    ws->PosY.Aktuel = e.ObjTabAntal ? 1 : ws->PosY.Antal;
  // Column 1, the group number, is never a cursor column.
  if (ws->PosX.Aktuel < 2) ws->PosX.Aktuel = 2;
}

// 0 for an ordinary cell, 1 for the cursor cell of the active window, 2 for it in an inactive
// window; the value indexes the brushes and picks the text colour.
uint8_t CelleKlasse(const PlanGruppeWS *ws, uint32_t c, uint32_t r) {
  if (c != ws->PosX.Aktuel || r != ws->PosY.Aktuel) return 0;
  return ws->Hoved.Aktiv ? 1 : 2;
}

void CelleTekst(const PlanGruppeWS *ws, uint32_t c, uint32_t r, char *tekst, size_t n) {
  tekst[0] = '\0';
  // The empty row and any row past the list have no group and are drawn blank.
  const FfpgRec *g = r >= 1 && r <= ws->Hoved.ObjTabAntal ? Gruppe(ws->Hoved.ObjTab[r]) : nullptr;
  if (!g) return;
  const int w = static_cast<int>(KolTegn(ws, c));
  switch (c) {
    case 1:
      std::snprintf(tekst, n, "%*u", w, ws->Hoved.ObjTab[r]);
      break;
    case 2: {
      // Copied into a buffer one byte longer, so a name filling its whole field still ends in a
      // terminator.
      char navn[sizeof g->Navn + 1] = {};
      std::memcpy(navn, g->Navn, strnlen(g->Navn, sizeof g->Navn));
      // Padded or cut to the column's number of characters.
      std::snprintf(tekst, n, "%-*.*s", w, w, navn);
      break;
    }
    case 3:
      std::snprintf(tekst, n, "%u", g->Fradato);
      break;
    case 4:
      std::snprintf(tekst, n, "%u", g->Tildato);
      break;
  }
}

void TegnCelle(PlanGruppeWS *ws, uint32_t c, uint32_t r) {
  Ens &e = ws->Hoved;
  const HDC dc = e.dc[ENSDC_CELLER].hdc;
  if (!dc) return;
  const int x = KolStart(ws, c) - static_cast<int>(e.ScrollX), y = RaekkeY(ws, r), b = KolBredde(ws, c);
  // A light line along the top and the right edge; the top line lies on the pixel row just above
  // the cell.
  FillRectSys(dc, COLOR_3DLIGHT, x, y - 1, x + b, y);
  FillRectSys(dc, COLOR_3DLIGHT, x + b - 1, y, x + b, y + kRaekkeHoejde - 1);
  const uint8_t klasse = CelleKlasse(ws, c, r);
  // The fill leaves out the right line and the last pixel row, 13 of the 14 pixel rows.
  FillRectIfAny(dc, FarveBrush[klasse] ? FarveBrush[klasse] : GetSysColorBrush(COLOR_WINDOW), x, y, x + b - 1,
                y + kRaekkeHoejde - 1);
  char tekst[80];
  CelleTekst(ws, c, r, tekst, sizeof tekst);
  if (!tekst[0]) return;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, FarveTab[klasse ? 17 : 1]);
  TextOutA(dc, x + 2, y + 1, tekst, static_cast<int>(strnlen(tekst, sizeof tekst)));
}

void TegnCeller(PlanGruppeWS *ws) {
  Ens &e = ws->Hoved;
  const HDC dc = e.dc[ENSDC_CELLER].hdc;
  if (!dc) return;
  // The whole pane is cleared first, so no old rows stay below a shorter list.
  FillRectIfAny(dc, FarveBrush[0] ? FarveBrush[0] : GetSysColorBrush(COLOR_WINDOW), 0, 0, e.RudeB[ENS_CELLER],
                e.RudeH[ENS_CELLER]);
  // Every row is drawn, the empty row included.
  for (uint32_t r = 1; r <= ws->PosY.Antal; ++r)
    for (uint32_t c = 1; c <= kPlanGruppeKolonner; ++c) TegnCelle(ws, c, r);
}

void PlacerKnapper(PlanGruppeWS *ws) {
  // Buttons follow the horizontal scroll, so they stay over their columns.
  for (uint32_t c = 1; c <= kPlanGruppeKolonner; ++c)
    if (ws->hwndKolKnapper[c - 1])
      MoveWindow(ws->hwndKolKnapper[c - 1], KolStart(ws, c) - static_cast<int>(ws->Hoved.ScrollX), 0,
                 KolBredde(ws, c), kKnapHoejde, TRUE);
}

// The cursor row in view, the scrollbar and the panes brought up to date.
void Opdater(PlanGruppeWS *ws) {
  Ens &e = ws->Hoved;
  const int H = e.RudeH[ENS_CELLER];
  if (H > 0) {
    uint32_t off = e.ScrollY;
    // The offset is moved only as far as the cursor row needs to be in view, and only when the
    // pane has a height.
    GridScrollTilAktuel(&ws->PosY, &off, static_cast<uint32_t>(H), &e.AkseY);
    e.ScrollY = off;
  }
  if (e.hwndVScroll)
    SetScrollCtl(e.hwndVScroll, H, static_cast<int>(ws->PosY.Antal ? GridCelleSlut(&e.AkseY, ws->PosY.Antal) : 0),
                 static_cast<int>(e.ScrollY));
  PlacerKnapper(ws);
  TegnCeller(ws);
}

// A list that grew or shrank takes the height it wants, within the space
// under the window, so that a new group does not scroll out of sight.
void TilpasHoejde(PlanGruppeWS *ws) {
  RECT v{0, 0, 0, 0}, p{0, 0, 0, 0};
  GetWindowRect(ws->hwnd, &v);
  const HWND foraelder = GetParent(ws->hwnd);
  // Nothing is done without a parent or while Tilstand is nonzero.
  if (!foraelder || ws->Hoved.Tilstand != 0) return;
  GetClientRect(foraelder, &p);
  POINT top{v.left, v.top};
  ScreenToClient(foraelder, &top);
  // The height may grow only to the parent's bottom, measured from the window's top in the parent.
  const int h = NaturligHoejde(ws, p.bottom - top.y);
  if (h > 0 && h != v.bottom - v.top)
    SetWindowPos(ws->hwnd, 0, 0, 0, v.right - v.left, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void LukRediger(PlanGruppeWS *ws) {
  const HWND b = ws->hwndRediger;
  // Cleared before the destroy, so messages sent while the box closes find no box.
  ws->hwndRediger = 0;
  if (b && IsWindow(b)) DestroyWindow(b);
}

// F2: the edit box over the cursor cell. A date needs a named group.
void AabnRediger(PlanGruppeWS *ws) {
  Ens &e = ws->Hoved;
  const uint32_t c = ws->PosX.Aktuel, r = ws->PosY.Aktuel;
  // Only columns 2 to 4 on a row of the list, the empty row included, can be edited.
  if (c < 2 || c > kPlanGruppeKolonner || r == 0 || r > ws->PosY.Antal) return;
  const uint32_t gruppe = PlanGruppeAktuel(ws);
  const FfpgRec *g = Gruppe(gruppe);
  // On the empty row or a nameless group only the name can be typed.
  if (c >= 3 && (!g || g->Navn[0] == '\0')) {
    Fejl(ws->hwnd, kNavnFoerDato);
    return;
  }
  char tekst[kTekstMaks + 1] = {};
  // kPlanGruppeNavnMaks is the limit for dates as well as names.
  uint32_t graense = kPlanGruppeNavnMaks;
  if (g && c == 2) {
    const size_t n = strnlen(g->Navn, std::min(sizeof g->Navn, kTekstMaks));
    std::memcpy(tekst, g->Navn, n);
    // A longer name from elsewhere is shown whole, so that a box closed
    // unchanged does not cut it.
    graense = std::max<uint32_t>(graense, static_cast<uint32_t>(n));
  } else if (g) {
    // Dates are shown as the number the cell shows, so the box opens with the value to change.
    std::snprintf(tekst, sizeof tekst, "%i", static_cast<int>(c == 3 ? g->Fradato : g->Tildato));
  }
  // The cell's place in the cells pane is made into screen coordinates before the box is made.
  POINT p{KolStart(ws, c) - static_cast<LONG>(e.ScrollX), RaekkeY(ws, r)};
  if (e.hwndCeller) ClientToScreen(e.hwndCeller, &p);
  ws->hwndRediger =
      CreateEditboxWnd(e.hInstance, ws->hwnd, p.x, p.y, KolBredde(ws, c) - 1, kBoksHoejde, tekst, graense, false);
}

// 2345: the box is closed before anything is stored, so that the
// questions and messages have the input.
void GemRediger(PlanGruppeWS *ws, const char *tekst) {
  char t[kTekstMaks + 1] = {};
  // Capped at 50 characters, the same amount GemPlanGruppeCelle takes.
  if (tekst) std::memcpy(t, tekst, strnlen(tekst, kTekstMaks));
  LukRediger(ws);
  const HWND h = ws->hwnd;
  const uint32_t kolonne = ws->PosX.Aktuel;
  uint32_t ny = 0;
  const PlanGruppeGemt gemt = GemPlanGruppeCelle(h, PlanGruppeAktuel(ws), kolonne, t, &ny);
  // The save may show boxes and reach other windows; when this window is gone nothing more is
  // done.
  if (!Lever(h, ws)) return;
  // After a to date the cursor goes back to the name column.
  if (gemt == PG_DATO && kolonne == 4) ws->PosX.Aktuel = 2;
  if (gemt != PG_INTET) {
    // The list is rebuilt only when something was stored; a refused input keeps the rows as they
    // were.
    ByggListe(ws);
    TilpasHoejde(ws);
  }
  Opdater(ws);
}

void SkiftTildeling(PlanGruppeWS *ws) {
  // The assign window toggles: open, it is closed and the foremost window in the list is made
  // active.
  if (const HWND t = FindVindueType(kTildelType)) {
    DestroyWindow(t);
    if (const HWND f = VinduesListeForrest()) SendMessageA(f, VINDUE_AKTIVER, 1, 0);
    return;
  }
  const HWND t = CreateTildelPlanGruppeWnd(kTildelType);
  if (!t) return;
  ShowWindow(t, SW_SHOW);
  UpdateWindow(t);
  BringWindowToTop(t);
  // The main window is told of the new window as its input window.
  if (hwndHoved) SendMessageA(hwndHoved, HOVED_INPUT_AABEN, 0, static_cast<LPARAM>(t));
  (void)ws;
}

void AabnPerioder(PlanGruppeWS *ws) {
  const uint32_t gruppe = PlanGruppeAktuel(ws);
  // The empty row has no group and opens nothing.
  if (!gruppe) return;
  RECT rc{0, 0, 0, 0};
  GetWindowRect(ws->hwnd, &rc);
  POINT p{rc.right, rc.top};
  const HWND foraelder = GetParent(ws->hwnd);
  if (foraelder) ScreenToClient(foraelder, &p);
  // The window is as wide as its caption with the group's name needs; it
  // gives way to the left only at the desktop's edge, never over this
  // window's columns.
  RECT rude{0, 0, p.x + kPerioderBredde, 0};
  if (foraelder) GetClientRect(foraelder, &rude);
  // The right edge is the parent's right edge, or 200 pixels past this window when that reaches
  // further; the left edge stays at this window's right.
  CreatePlanPerioderWnd(foraelder, ws->hwnd, p.x, p.y, std::max<int>(rude.right, p.x + kPerioderBredde),
                        p.y + kPerioderHoejde, gruppe);
}

enum Handling { H_INGEN, H_VAELG, H_LUK, H_KOLONNE, H_RAEKKE, H_SLET, H_PERIODER, H_TILDEL, H_REDIGER };

// Maps a key to what this window does with it; TAST_SPOERG uses the same map to tell whether a key
// is handled here.
Handling HandlingAf(const PlanGruppeWS *ws, const TastInfo &t) {
  if (t.message != WM_KEYDOWN && t.message != WM_SYSKEYDOWN) return H_INGEN;
  switch (t.wParam) {
    case VK_RETURN: return H_VAELG;
    case VK_ESCAPE: return H_LUK;
    case VK_LEFT:
    case VK_RIGHT: return H_KOLONNE;
    case VK_UP:
    case VK_DOWN: return H_RAEKKE;
    // Delete acts only on a group row, never on the empty row.
    case VK_DELETE: return ws->PosY.Aktuel >= 1 && ws->PosY.Aktuel <= ws->Hoved.ObjTabAntal ? H_SLET : H_INGEN;
    case 'P':
    // P and F1 count only with Ctrl.
    case VK_F1: return t.ctrl ? H_PERIODER : H_INGEN;
    case 'T':
    // T and F5 count whatever modifiers are held.
    case VK_F5: return H_TILDEL;
    case VK_F2: return H_REDIGER;
    case VK_F4: return H_LUK;
  }
  return H_INGEN;
}

TastInfo Tast(uint32_t tast, int32_t ctrl = 0) { return TastInfo{0, ctrl, 0, WM_KEYDOWN, tast, 0, 0, 0}; }
// The shortcut box reads the rows until the empty entry at the end.
const ShortCutPost kGenvejPoster[] = {
    {Tast(VK_RETURN), "<Enter>", "Vælg plangruppen til planvinduet."},
    {Tast(VK_F2), "<F2>", "Ret navn eller dato."},
    {Tast(VK_DELETE), "<Delete>", "Slet plangruppen."},
    {Tast('P', 1), "<Ctrl+P>", "Vis plangruppens perioder."},
    {Tast('T'), "<T>", "Tildel aktiviteter og medarbejdere til plangrupperne."},
    {Tast(VK_F4), "<F4>", "Luk vindue."},
    {TastInfo{}, "", ""},
};
ShortCutTabel Genveje{0, kGenvejPoster};

bool Udfoer(PlanGruppeWS *ws, const TastInfo &t) {
  const HWND h = ws->hwnd;
  Ens &e = ws->Hoved;
  // Type-ahead comes first, for plain key presses only; a key it takes does nothing more.
  if (t.message == WM_KEYDOWN && !t.ctrl && !t.alt && EnsTypeAhead(&e, &ws->PosY, t.wParam)) {
    Opdater(ws);
    return true;
  }
  switch (HandlingAf(ws, t)) {
    case H_INGEN:
      return false;
    case H_VAELG:
      VaelgPlanGruppe(h, PlanGruppeAktuel(ws));
      return true;
    case H_LUK:
      // Escape closes an open edit box first, and the window only when no box is open.
      if (t.wParam == VK_ESCAPE && ws->hwndRediger) {
        LukRediger(ws);
        return true;
      }
      // F4 closes through the shared close command, unlike Escape and the close button.
      if (t.wParam == VK_F4) return KmdLukVindue(h, 0, 0, true, KMD_UDFOER);
      DestroyWindow(h);
      return true;
    case H_KOLONNE:
      // Returning to the first column puts the cursor on the name column.
      if (GridTastFlytTrin(&ws->PosX, t.wParam, t.ctrl ? -1 : 0, t.alt ? -1 : 0, false, 0) || ws->PosX.Aktuel < 2) {
        if (ws->PosX.Aktuel < 2) ws->PosX.Aktuel = 2;
        Opdater(ws);
      }
      return true;
    case H_RAEKKE:
      // The number of whole rows that fit in the pane, at least 1, is set before the move.
      ws->PosY.Synlige = std::max<uint32_t>(1, static_cast<uint32_t>(std::max(int{e.RudeH[ENS_CELLER]}, 0)) /
                                                   kRaekkeHoejde);
      if (GridTastFlytTrin(&ws->PosY, t.wParam, t.ctrl ? -1 : 0, t.alt ? -1 : 0, false, 0)) Opdater(ws);
      return true;
    case H_SLET:
      // The list is rebuilt only when the group was deleted and the window still exists.
      if (SletPlanGruppe(h, PlanGruppeAktuel(ws)) && Lever(h, ws)) {
        ByggListe(ws);
        TilpasHoejde(ws);
        Opdater(ws);
      }
      return true;
    case H_PERIODER:
      AabnPerioder(ws);
      return true;
    case H_TILDEL:
      SkiftTildeling(ws);
      return true;
    case H_REDIGER:
      if (ws->hwndRediger)
        LukRediger(ws);
      else
        AabnRediger(ws);
      return true;
  }
  return false;
}

bool BlivAktiv(HWND h, PlanGruppeWS *ws) {
  if (ws->Hoved.Aktiv) return true;
  // The parent may refuse; then the click is dropped.
  if (ws->Hoved.hwndParent && !SendMessageA(ws->Hoved.hwndParent, ENS_MAA_AKTIVERES, 0, static_cast<LPARAM>(h)))
    return false;
  SendMessageA(h, VINDUE_AKTIVER, 1, 0);
  // Activation goes by message and may close the window, so both are checked afterwards.
  return Lever(h, ws) && ws->Hoved.Aktiv;
}

// The parent is told first: it deactivates the window it had as active,
// which may be this one.
void Aktiver(HWND h, PlanGruppeWS *ws, WPARAM wParam) {
  Ens &e = ws->Hoved;
  // An active window asked again with wParam 0 only marks its caption active.
  if (e.Aktiv && wParam == 0) {
    e.CaptionAktiv = 1;
    return;
  }
  if (e.hwndParent) {
    SendMessageA(e.hwndParent, ENS_BLEV_AKTIV, wParam, static_cast<LPARAM>(h));
    if (!Lever(h, ws)) return;
  }
  e.Aktiv = 1;
  e.CaptionAktiv = 1;
  VinduesListeTilTop(h);
  BringWindowToTop(h);
  // The frame is drawn again for the active caption, then the cells for the cursor colour.
  EnsPaintFrame(&e);
  Opdater(ws);
}

void Klik(HWND h, PlanGruppeWS *ws, LPARAM lParam) {
  // A click first makes the window active; when that fails the cursor does not move.
  if (!BlivAktiv(h, ws)) return;
  Ens &e = ws->Hoved;
  // The signed low word gives x, moved by the horizontal scroll to match the column starts.
  const int x = static_cast<short>(LOWORD(lParam)) + static_cast<int>(e.ScrollX);
  const int y = static_cast<short>(HIWORD(lParam));
  // Column 1 is never picked; a click outside columns 2 to 4 keeps the column.
  for (uint32_t c = 2; c <= kPlanGruppeKolonner; ++c)
    if (x >= KolStart(ws, c) && x < KolStart(ws, c) + KolBredde(ws, c)) ws->PosX.Aktuel = c;
  if (y >= 0) {
    const uint32_t r = GridPixelTilCelle(&e.AkseY, static_cast<uint32_t>(y) + e.ScrollY);
    // A click below the last row keeps the row.
    if (r >= 1 && r <= ws->PosY.Antal) ws->PosY.Aktuel = r;
  }
  Opdater(ws);
}

void Knap(HWND h, PlanGruppeWS *ws, LPARAM vaerdi) {
  switch (vaerdi) {
    case NYB_LUK:
      DestroyWindow(h);
      return;
    case NYB_MAKSIMER:
      EnsMaximize(h, &ws->Hoved);
      return;
    case NYB_MINIMER:
    // Restore and minimize take the same path.
    case NYB_GENDAN:
      EnsMinimize(h, &ws->Hoved);
      return;
  }
}

void OpretKnapper(PlanGruppeWS *ws) {
  Ens &e = ws->Hoved;
  // The buttons sit in the column head pane when there is one, else in the window itself.
  const HWND kol = e.hwndKolHoved ? e.hwndKolHoved : ws->hwnd;
  for (uint32_t c = 1; c <= kPlanGruppeKolonner; ++c) {
    // Each column button c gets id 300 + c and shows the column's heading.
    ws->hwndKolKnapper[c - 1] = CreateNyButtonWnd(e.hInstance, kol, ws->hwnd, kKnapId + c, 0, 0, 0, 0,
                                                  KolBredde(ws, c), kKnapHoejde, kOverskrift[c - 1],
                                                  kOverskrift[c - 1]);
    if (ws->hwndKolKnapper[c - 1]) ShowWindow(ws->hwndKolKnapper[c - 1], SW_SHOWNA);
  }
}

void Opret(HWND h, PlanGruppeWS *ws) {
  // Stored before the child windows are made, so messages they send already find the state.
  SetWindowLongPtrA(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(ws));
  ws->hwnd = h;
  Ens &e = ws->Hoved;
  e.hwndParent = GetParent(h);
  e.EgenRamme = 1;
  e.ScrollFlag = ENS_SCROLL_V;
  std::snprintf(e.Titel, sizeof e.Titel, "%s", kTitel);
  e.RaekkeHovedBredde = 0;
  e.KolHovedHoejde = kKnapHoejde;
  e.hdc = GetDC(h);
  RECT rc;
  GetClientRect(h, &rc);
  // Areal is the inner space: left and top inside the frame and caption, right and bottom inside
  // the frame.
  e.Areal[0] = GetSystemMetrics(SM_CXFRAME);
  e.Areal[1] = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
  e.Areal[2] = rc.right - 1 - GetSystemMetrics(SM_CXFRAME);
  e.Areal[3] = rc.bottom - 1 - GetSystemMetrics(SM_CYFRAME);
  e.StyrX = &ws->PosX;
  e.StyrY = &ws->PosY;
  EnsCalcLayout(&e);
  EnsCreateChildren(&e, h, 0, nullptr, TxtFont, false, true, nullptr);
  if (TxtFont && e.hwndCeller) SelectDCPalette(e.hwndCeller, &e.dc[ENSDC_CELLER], TxtFont);
  OpretKnapper(ws);
  // The list is built after the buttons, and its rows are drawn by the Opdater below.
  ByggListe(ws);
  VinduesListeTilfoej(h);
  // The shell takes the window as its input window when it has been made
  // (1116); it opens active without taking the active window's place.
  e.Aktiv = 1;
  e.CaptionAktiv = 1;
  Opdater(ws);
}

void Nedlaeg(HWND h, PlanGruppeWS *ws) {
  // The edit box goes before the window is taken out of the list and the main window is told.
  LukRediger(ws);
  VinduesListeFjern(h);
  // The main window is told only when it still exists and not while all windows are being closed.
  if (!LukkerAlleVinduer && hwndHoved && IsWindow(hwndHoved))
    SendMessageA(hwndHoved, HOVED_INPUT_LUKKET, 0, static_cast<LPARAM>(h));
  for (HWND &k : ws->hwndKolKnapper) {
    if (k && IsWindow(k)) DestroyWindow(k);
    k = 0;
  }
  // Cleared before the state is freed, so later messages go straight to DefWindowProcA.
  SetWindowLongPtrA(h, GWLP_USERDATA, 0);
  std::free(ws->Hoved.ObjTab);
  std::free(ws);
}

}  // namespace

uint32_t PlanGruppeAktuel(const PlanGruppeWS *ws) {
  const uint32_t r = ws ? ws->PosY.Aktuel : 0;
  // 0 on the empty row, with no list, or with no state.
  return r >= 1 && r <= ws->Hoved.ObjTabAntal && ws->Hoved.ObjTab ? ws->Hoved.ObjTab[r] : 0;
}

PlanGruppeWS *PlanGruppeVinduesWS(HWND hwnd) {
  if (!hwnd || !IsWindow(hwnd)) return nullptr;
  char klasse[32] = "";
  // The class name is checked, so the user data of another kind of window is never read as this
  // state.
  GetClassNameA(hwnd, klasse, sizeof klasse);
  return std::strcmp(klasse, kKlasse) == 0 ? Ws(hwnd) : nullptr;
}

HWND CreatePlanGruppeWnd(int x, int y, int bredde, int hoejde, int id) {
  // Zeroed memory, so pointers, handles and counts all start at 0.
  auto *ws = static_cast<PlanGruppeWS *>(std::calloc(1, sizeof(PlanGruppeWS)));
  if (!ws) return 0;
  ws->Id = id;
  ws->Bogstav = kBogstav;
  ws->pTd = &tdffpg;
  ws->pTv = &tvffpg;
  ws->KolonneSwitch = ObjSwitchValgt(kKolonneArt, kBogstav);
  ws->Hoved.pTd = &tdffpg;
  ws->Hoved.pTv = &tvffpg;
  ws->Hoved.hInstance = hInst;
  ws->Hoved.AkseY = GridAkse{1, kRaekkeHoejde - 1, 1, 0, 0};
  ws->Hoved.AkseX = GridAkse{0, 1, 1, 0, 0};
  ws->PosX = GridPos{kPlanGruppeKolonner, 1, kPlanGruppeKolonner, 2};
  // The row count, empty row included, is set before the window exists so NaturligHoejde can size
  // it.
  ws->PosY.Antal = static_cast<uint32_t>(PlanGruppeListe().size());
  const int b = NaturligBredde(ws, bredde);
  const int h = NaturligHoejde(ws, hoejde);
  const HWND desktop = hwndDesktop;
  HWND hwnd = CreateWindowExA(0, kKlasse, "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, x, y, b, h, desktop,
                              static_cast<HMENU>(id), hInst, ws);
  if (!hwnd) {
    if (!ws->hwnd) std::free(ws);
    return 0;
  }
  return hwnd;
}

LRESULT CALLBACK PlanGruppeWndProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) {
    auto *ws = static_cast<PlanGruppeWS *>(reinterpret_cast<CREATESTRUCTA *>(lParam)->lpCreateParams);
    // Returning -1 here stops the window from being made.
    if (!ws) return -1;
    Opret(h, ws);
    return 0;
  }
  PlanGruppeWS *ws = Ws(h);
  if (!ws) return DefWindowProcA(h, msg, wParam, lParam);
  Ens &e = ws->Hoved;
  switch (msg) {
    case WM_DESTROY:
      Nedlaeg(h, ws);
      return 0;
    case WM_SETFOCUS:
      // Focus is passed on to the main window.
      if (hwndHoved && hwndHoved != h && IsWindow(hwndHoved)) SetFocus(hwndHoved);
      return 0;
    case WM_ERASEBKGND:
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The update region is validated; the frame is drawn afterwards through the shared frame
      // code.
      BeginPaint(h, &ps);
      EndPaint(h, &ps);
      EnsPaintFrame(&e);
      return 0;
    }
    case WM_SIZE:
      // Layout follows only restored sizes; minimize and maximize go through EnsMinimize and
      // EnsMaximize.
      if (wParam == SIZE_RESTORED) {
        PlanLayout(&e, h, LOWORD(lParam), HIWORD(lParam), 0);
        EnsPaintFrame(&e);
        Opdater(ws);
      }
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
      // The cells are drawn again only when the scroll moved.
      if (EnsOnScroll(&e, msg, wParam)) TegnCeller(ws);
      return 0;
    case ENS_HJUL:
      EnsWheelScroll(h, &e, wParam);
      return 0;
    case ENS_KOLHOVED_TEGN:
      PlacerKnapper(ws);
      return 0;
    case ENS_CELLER_TEGN:
      TegnCeller(ws);
      return 0;
    case ENS_CELLER_NED:
      Klik(h, ws, lParam);
      return 0;
    case WM_RBUTTONDOWN: {
      EnsActivateOnClick(h, &e);
      // The shortcut box opens only when the window could be made active and is still there.
      if (!Lever(h, ws) || !e.Aktiv) return 0;
      POINT p{0, 0};
      GetCursorPos(&p);
      CreateShortCutWnd(e.hInstance, h, p.x, p.y, &Genveje);
      return 0;
    }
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
      // TRUE tells the system the rectangle may have been changed.
      return TRUE;
    case WM_SIZING:
      // The window can grow no wider than its columns need; the height has no upper limit.
      EnsOnSizing(reinterpret_cast<RECT *>(lParam), static_cast<UINT>(wParam), kMindsteBredde,
                  NaturligBredde(ws, INT32_MAX), kMindsteHoejde, INT32_MAX);
      return TRUE;
    case WM_EXITSIZEMOVE:
      EnsPaintFrame(&e);
      Opdater(ws);
      // Falls through to DefWindowProcA after the redraw.
      break;
    case ENS_BREDDE:
      // wParam carries the largest size allowed.
      return NaturligBredde(ws, static_cast<int>(wParam));
    case ENS_HOEJDE:
      return NaturligHoejde(ws, static_cast<int>(wParam));
    case ENS_MINSLOT:
      return e.MinSlot;
    case ENS_TILSTAND:
      return e.Tilstand;
    case VINDUE_AKTIVER:
      Aktiver(h, ws, wParam);
      return 0;
    case VINDUE_DEAKTIVER:
      e.Aktiv = 0;
      e.CaptionAktiv = 0;
      EnsPaintFrame(&e);
      Opdater(ws);
      return 0;
    case DATA_AENDRET:
    case EFTER_IMPORT:
      // Changed data rebuilds the list and fits the height, as a stored cell does.
      ByggListe(ws);
      TilpasHoejde(ws);
      Opdater(ws);
      return 0;
    case NYB_KLIK:
      Knap(h, ws, lParam);
      return 0;
    case EDITBOX_OK:
      GemRediger(ws, reinterpret_cast<const char *>(lParam));
      return 0;
    case EDITBOX_FORTRYD:
      // The box closed itself; only its handle is forgotten.
      ws->hwndRediger = 0;
      return 0;
    case TAST_SPOERG: {
      const auto *t = reinterpret_cast<const TastInfo *>(lParam);
      // Answers 1 for a key this window handles, 0 for any other.
      return t && HandlingAf(ws, *t) != H_INGEN ? 1 : 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case TAST_MODTAG: {
      TastInfo t;
      // Key messages of all three kinds are made into one form; only presses are acted on.
      MakeTastInfo(&t, msg, wParam, lParam);
      if (t.message == WM_KEYDOWN || t.message == WM_SYSKEYDOWN) Udfoer(ws, t);
      return 0;
    }
  }
  return DefWindowProcA(h, msg, wParam, lParam);
}
