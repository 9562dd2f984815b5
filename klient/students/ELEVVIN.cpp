// The student overview. Rows are positions in the planning workspace's
// ElevVisTab (students in the overview's sort order), columns positions in
// the overview's own copy of PpTab; a cell's texts are asked with the
// student's position in ElevTab and the slot's position in PpTab, as the
// workspace's matrices are indexed. Every use of the planning workspace
// goes through Plan(), which answers null once the planning window has
// closed.
#include "ELEVVIN.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ARRANGER.h"
#include "BESKEDER.h"
#include "DATO.h"
#include "ELEVKOLONNE.h"
#include "ELEVLISTE.h"
#include "ELEVLISTEVIN.h"
#include "ELEVREGLER.h"
#include "ELEVTAB.h"
#include "ENSMUS.h"
#include "FARVER.h"
#include "FONTE.h"
#include "GENVEJ.h"
#include "KALENDER.h"
#include "NYBUTTON.h"
#include "PROGVINDUER.h"
#include "SWITCH.h"
#include "TABOPER.h"
#include "TAVOTB.h"
#include "VINDUER.h"

namespace {

constexpr const char *kKlasse = "ElevVinWndClass";
constexpr const char *kTitel = " Elevoversigt";
// One student row is 11 pixels high, so a fixed list of 60 students needs 660 pixels.
// ElevVinHoejde uses the same 11 per student.
constexpr int kRaekke = 11;       // a student row, with 1 pixel between rows
constexpr int kHovedHoejde = 30;  // two slot header lines at 0 and 13, the buttons below
// Sort buttons sit at the bottom of the column header. LayKnapper moves them to y = KolHovedHoejde
// - 1 - 16, which is 13 with the 30-pixel header, below the first slot header line.
constexpr int kKnapHoejde = 16;
constexpr const char *kOptaget =
    "Man kan ikke blokere hvor eleven allerede er placeret.\nSkal eleven blokeres her skal eleven tages af holdet.";
// The planning window's caption of its own block command: the lock message
// of a block here goes out under it.
constexpr const char *kIkkeBlokeret = "Plads ikke blokeret";

// The frame and caption metrics are read from the system on each call. Window sizes therefore
// follow the current settings.
int CxFrame() { return GetSystemMetrics(SM_CXFRAME); }
int CyFrame() { return GetSystemMetrics(SM_CYFRAME); }
int CyCaption() { return GetSystemMetrics(SM_CYCAPTION); }

// Opret stores the workspace pointer in GWLP_USERDATA, and Nedlaeg clears it before the workspace
// is freed. After destruction this answers null, and a null handle also gives null.
ElevVinWS *Ws(HWND h) { return h ? reinterpret_cast<ElevVinWS *>(GetWindowLongPtrA(h, GWLP_USERDATA)) : nullptr; }

ElevPlanWS *Plan(const ElevVinWS *ws) { return LevendePlanWS(ws->PlanVindue, ws->Plan); }

uint8_t AntalSkift(const ElevVinWS *ws) { return static_cast<uint8_t>(std::min<uint32_t>(ws->Antal[ELEVVIN_RAEKKE], 9)); }

// Gives the pixel width of the layout currently chosen for part i. The index picks the matching
// entry of Art and Valgt (row, slot, cell or corner).
uint32_t Bredde(const ElevVinWS *ws, int i) { return ObjSwitchBredde(ws->Art[i], ws->Bogstav, ws->Valgt[i]); }

// Maps the last decimal digit of n to character code 33 plus that digit. Callers draw the result
// with ElevFont through glyffer.
char Ciffer(uint32_t n) { return static_cast<char>(33 + n % 10); }

// A missing planning workspace, Tg or Tg record counts as not 'L'. In that case ElevVinArter uses
// the week layouts.
bool Lektioner(const ElevPlanWS *p) {
  const TgRec *t = p && p->Tg ? TgRecNr(p->Tg) : nullptr;
  return t && t->UgeLektionsGruppe == 'L';
}

// The student's position in ElevTab of row r, the slot's position in PpTab
// of column c.
uint32_t ElevAfRaekke(const ElevVinWS *ws, uint32_t r) {
  const ElevPlanWS *p = Plan(ws);
  // Rows are 1-based. Row 0, or a row past ElevAntal, answers 0, which every caller treats as "no
  // student".
  if (!p || !p->ElevVisTab || r == 0 || r > p->ElevAntal) return 0;
  return ElevPosition(p, p->ElevVisTab[r]);
}
uint32_t PpAfKolonne(const ElevVinWS *ws, uint32_t c) {
  const ElevPlanWS *p = Plan(ws);
  // Columns are 1-based into the overview's own Kolonner copy. Out-of-range columns, or no columns
  // at all, answer 0.
  if (!p || !ws->Kolonner || c == 0 || c > ws->KolonneAntal) return 0;
  return PpPosition(p, ws->Kolonner[c]);
}

// Adapts ElevCelleTekst to the callback shape used by TegnElevRaekke and ElevSortKilde. ctx is the
// overview workspace, v1 is the slot position and v2 the student position. The text is limited to
// kSwitchTekstLen, and the unnamed arguments are ignored.
void FeltTekst(void *ctx, uint32_t feltNr, uint32_t tegn, uint32_t v1, uint32_t v2, uint32_t, char *tekst,
               uint8_t *pFarve, uint8_t *, HFONT *pSkrift) {
  ElevCelleTekst(static_cast<const ElevVinWS *>(ctx), feltNr, tegn, v1, v2, tekst, kSwitchTekstLen, pFarve, pSkrift);
}

void SorteringsFn(uint32_t kode, bool *pDansk, uint32_t *pBredde) { ElevKolonneSortering(kode, pDansk, pBredde); }

// This sort callback is handed to ByggElevRaekker. It orders the row entries first by the row
// layout's SortFelt, then by codes 8 and 15, which ElevCelleTekst renders as name and Cpr number.
// The direction comes from SortRetning. Without a layout the first key is code 0.
void Sorter(void *ctx, uint32_t *raekker, uint32_t antal) {
  auto *ws = static_cast<ElevVinWS *>(ctx);
  const SwitchLayout *l = ObjSwitchLayout(ELEVVIN_RAEKKE_ART, ws->Bogstav, 0);
  const int kode = l ? static_cast<int>(l->SortFelt) : 0;
  ElevSortKilde k{FeltTekst, SorteringsFn, ws, {}};
  const int felter[ELEVSORT_FELTER] = {kode, 8, 15, 0};
  SorterElevRaekker(ElevSortTekst, ElevSortBredde, &k, felter, 'Y', 0, 0, 0, raekker, antal, ws->SortRetning);
}

}  // namespace

// ==================================================================== texts

void ElevKolonneSortering(uint32_t kode, bool *pDansk, uint32_t *pBredde) {
  uint32_t b = 1;
  bool dansk = false;
  switch (kode) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 19: b = 5; break;
    case 8: b = 50; dansk = true; break;
    case 9: b = 12; break;
    case 11: case 12: case 13: case 14: b = 10; break;
    case 15: b = 11; break;
    case 16: b = 2; break;
    case 18: b = 16; dansk = true; break;
    default: break;
  }
  if (pDansk) *pDansk = dansk;
  if (pBredde) *pBredde = b;
}

// The cell is blanked to bredde before anything else, so every early return leaves a blank cell
// rather than stale text. pp and elev are positions in PpTab and ElevTab, and kode is the field
// code of the layout being drawn.
void ElevCelleTekst(const ElevVinWS *ws, uint32_t kode, uint32_t bredde, uint32_t pp, uint32_t elev, char *tekst,
                    size_t str, uint8_t *pFarve, HFONT *pSkrift) {
  ElevCelleBlank(tekst, str, bredde);
  const ElevPlanWS *p = ws ? Plan(ws) : nullptr;
  if (!p || !tekst || str == 0) return;
  // The text width is capped at one less than the buffer, which leaves room for the terminator.
  const int w = static_cast<int>(std::min<size_t>(bredde, str - 1));
  const ElevRec *e = ElevVedPosition(p, elev);
  const PpRec *slot = PpVedPosition(p, pp);
  // Writes numbers right-aligned to the field width and gives them colour 16.
  auto tal = [&](int64_t n) {
    ElevCelleSkriv(tekst, str, bredde, "%*ld", w, static_cast<long>(n));
    if (pFarve) *pFarve = 16;
  };
  auto glyffer = [&] {
    if (pSkrift) *pSkrift = ElevFont;
  };
  // P placed lessons, F free slots, W wished lessons of the student.
  auto P = [&] { return int64_t{e->akt_prio_1} + e->akt_prio_2 + e->akt_prio_3; };
  // Counts free slots as all PpAntal slots minus those where the student's ElevSpaerring entry is
  // nonzero. For example, 40 slots with 3 blocked give 37. Without the matrix, every slot counts
  // as free.
  auto F = [&] {
    int64_t f = p->PpAntal;
    for (uint32_t c = 1; c <= p->PpAntal && p->ElevSpaerring.Data; ++c) f -= p->ElevSpaerring(elev, c) != 0;
    return f;
  };
  static const char *const kDage[] = {"Mandag ", "Tirsdag", "Onsdag ", "Torsdag", "Fredag ", "Lørdag ", "Søndag "};
  // dag is null without a slot, or when dag is 7 or more. Case 27 only reads it after checking dag
  // 0–4.
  const char *dag = slot && slot->dag < 7 ? kDage[slot->dag] : nullptr;
  switch (kode) {
    case 1: if (e) tal(P()); return;
    // Shows free minus placed, never below 0. For example, F 37 and P 40 show 0, while F 37 and P
    // 30 show 7.
    case 2: if (e) tal(std::max<int64_t>(F() - P(), 0)); return;
    case 3: if (e) tal(e->akt_prio_1); return;
    case 4: if (e) tal(e->akt_prio_2); return;
    case 5: if (e) tal(e->akt_prio_3); return;
    case 6: if (e) tal(e->onske_prio_1); return;
    case 7: if (e) tal(e->onske_prio_2); return;
    case 8:
      // The name is read only up to its stored length, since the field need not be terminated, and
      // it is left-aligned.
      if (e) ElevCelleSkriv(tekst, str, bredde, "%-*.*s", w, static_cast<int>(strnlen(e->Elevnavn, sizeof e->Elevnavn)), e->Elevnavn);
      return;
    case 9: if (e) tal(e->id); return;
    case 15:
      if (e) {
        const int n = static_cast<int>(strnlen(e->Cpr_Nummer, sizeof e->Cpr_Nummer));
        // A Cpr value of exactly 10 characters is written with a '0' in front. Any other length is
        // written as stored.
        ElevCelleSkriv(tekst, str, bredde, n == 10 ? "0%-*.*s" : "%-*.*s", w, n, e->Cpr_Nummer);
      }
      return;
    case 19:
      if (e) {
        const int64_t pl = P(), f = F(), wi = int64_t{e->onske_prio_1} + e->onske_prio_2;
        // Shows wished lessons beyond those placed, capped by the free slots. For example, pl 5, f
        // 37 and wi 8 give min(8,37)-5 = 3. The result is 0 when wi does not exceed pl or when f
        // is below pl.
        tal(f >= pl && wi > pl ? std::min(wi, f) - pl : 0);
      }
      return;
    // Only statuses 1–3 get a mark, and only when the PlanGitter form at (a, pp) is a single or
    // start piece. The mark is character 33+s in ElevFont, coloured 8 for status 3 and 7
    // otherwise. Every other case shows seven blanks.
    case 14: {
      if (!e || !slot) return;
      uint32_t a = 0;
      const int s = ElevStatusVedPp(p, p->PpTab[pp], p->ElevTab[elev], &a);
      const uint8_t form = a ? p->PlanGitter(a, pp) : 0;
      if (s >= 1 && s <= 3 && (form == PLAN_ENKELT || form == PLAN_START)) {
        ElevCelleSkriv(tekst, str, bredde, "%*c", w, 33 + s);
        if (pFarve) *pFarve = s == 3 ? 8 : 7;
        glyffer();
      } else {
        ElevCelleSkriv(tekst, str, bredde, "%7s", "");
      }
      return;
    }
    case 25:
      if (!slot) return;
      // The week is the last two digits of ugenr. Weeks after SkemaPeriode.LaasUge are drawn as
      // Ciffer characters in ElevFont; the others as plain two zero-padded digits.
      if (slot->ugenr > SkemaPeriode.LaasUge) {
        ElevCelleSkriv(tekst, str, bredde, "%c%c", Ciffer(slot->ugenr % 100 / 10), Ciffer(slot->ugenr % 100));
        glyffer();
      } else {
        ElevCelleSkriv(tekst, str, bredde, "%02u", static_cast<unsigned>(slot->ugenr % 100));
      }
      return;
    case 26: ElevCelleSkriv(tekst, str, bredde, "U"); return;
    case 27: {
      // Weekdays 0–4 only. The first two letters of the day name appear only on the first slot of
      // a day, meaning the slot at pp-1 has a different dag. Later slots of the same day show two
      // blanks.
      if (!slot || slot->dag > 4) return;
      const PpRec *foer = PpVedPosition(p, pp - 1);
      if (foer && foer->dag == slot->dag)
        ElevCelleSkriv(tekst, str, bredde, "  ");
      else
        ElevCelleSkriv(tekst, str, bredde, "%c%c", dag[0], dag[1]);
      return;
    }
    case 28: if (slot) tal(slot->lektion); return;
    case 29: if (dag) ElevCelleSkriv(tekst, str, bredde, "%-*s", w, dag); return;
    // Prints the lesson number right-aligned in two places, followed by ". Lek.".
    case 30: if (slot) ElevCelleSkriv(tekst, str, bredde, "%*ld. Lek.", 2, static_cast<long>(slot->lektion)); return;
    case 31: {
      if (!slot) return;
      // The year is ugenr/100 (for example, ugenr 1234 gives 12). In the week equal to the current
      // week index, each digit goes through Ciffer, since Ciffer keeps only n%10. So aar/1000,
      // aar/100, aar/10 and aar pick the four digits, and 12 becomes digits 0,0,1,2.
      const uint32_t aar = slot->ugenr / 100;
      if (slot->ugenr == IndeksTilUge(SkemaPeriode.AktuelUgeIndeks)) {
        ElevCelleSkriv(tekst, str, bredde, "%c%c%c%c", Ciffer(aar / 1000), Ciffer(aar / 100), Ciffer(aar / 10), Ciffer(aar));
        glyffer();
      } else {
        ElevCelleSkriv(tekst, str, bredde, "%4u", aar);
      }
      return;
    }
    case 32: if (slot) tal(slot->dag); return;
    default: return;
  }
}

// ==================================================================== buttons and sizes

namespace {

// Holds the tooltip and button caption of a sort button for one field code.
struct KnapTekst {
  uint32_t Kode;
  const char *Tip;
  const char *Tekst;
};
const KnapTekst kKnapTekster[] = {
    {1, "Alle placeringer", "A"},     {2, "Mangler", "M"},
    {3, "Aktuel 1. prioritet", "A1"}, {4, "Aktuel 2. prioritet", "A2"},
    {5, "Aktuel 3. prioritet", "A3"}, {6, "Ønske 1. prioritet", "Øl"},
    {7, "Ønske 2. prioritet", "Ø2"},  {8, "Navn", "Navn"},
    {9, "elev_id", "elev_id"},        {11, " ", " "},
    {12, " ", " "},                   {13, " ", " "},
    {14, " ", " "},                   {15, "Cpr_nr", "Cpr_nr"},
    {16, " ", " "},                   {18, " ", " "},
    {19, "M2", "M2"},                 {25, " ", " "},
};

// Looks up the entry linearly. An unknown code gets empty texts, so its tooltip reads just "Sorter
// efter ".
const KnapTekst &KnapAf(uint32_t kode) {
  static const KnapTekst kTom{0, "", ""};
  for (const KnapTekst &k : kKnapTekster)
    if (k.Kode == kode) return k;
  return kTom;
}

// Gives the left edge of field i in the row header as the sum of the widths of the fields before
// it. For example, widths 40 and 20 put field 2 at x 60.
uint32_t FeltX(const ElevVinWS *ws, uint32_t i) {
  uint32_t x = 0;
  for (uint32_t j = 0; j < i; ++j) x += ObjSwitchFeltBredde(ELEVVIN_RAEKKE_ART, ws->Bogstav, ws->Valgt[ELEVVIN_RAEKKE], j);
  return x;
}

// Each button keeps its field's x and width. The width is clipped so it never reaches past the row
// header pane width B, and never goes below 0. A field starting beyond B therefore gets a
// zero-width button.
void LayKnapper(ElevVinWS *ws) {
  const Ens &e = ws->ens;
  const int B = e.RudeB[ENS_RAEKKEHOVED];
  const int y = static_cast<int>(e.KolHovedHoejde) - 1 - kKnapHoejde;
  for (uint32_t i = 0; i < ws->SorterKnapAntal; ++i) {
    HWND k = ws->SorterKnapper[i];
    if (!k) continue;
    const int x = static_cast<int>(FeltX(ws, i));
    const int b = static_cast<int>(ObjSwitchFeltBredde(ELEVVIN_RAEKKE_ART, ws->Bogstav, ws->Valgt[ELEVVIN_RAEKKE], i));
    MoveWindow(k, x, y, std::max(0, std::min(b, B - x)), kKnapHoejde, TRUE);
    InvalidateRect(k, nullptr, FALSE);
  }
}

// A null array skips the loop, and free of null does nothing. The count is reset so later loops
// see no buttons.
void SletKnapper(ElevVinWS *ws) {
  for (uint32_t i = 0; ws->SorterKnapper && i < ws->SorterKnapAntal; ++i)
    if (ws->SorterKnapper[i] && IsWindow(ws->SorterKnapper[i])) DestroyWindow(ws->SorterKnapper[i]);
  free(ws->SorterKnapper);
  ws->SorterKnapper = nullptr;
  ws->SorterKnapAntal = 0;
}

// Clamps w into the range mindst..graense, with graense winning when it is below mindst. For
// example, w 120 with mindst 150 and graense 100 gives 100, while w 120 with graense 500 gives
// 150.
int Begraens(int64_t w, int mindst, int graense) { return w >= graense ? graense : static_cast<int>(std::max<int64_t>(w, mindst)); }

}  // namespace

// Creates one button per field of the chosen row layout. The array is zeroed with one spare entry,
// and a failed allocation leaves the count at 0. The button id is the field index i, which comes
// back through NYB_KLIK as the id of ElevVinKnapKommando's sort case. Fields starting 1000 pixels
// past the row header width get no button, and their slots stay null.
void OpretSorterKnapperElevVin(ElevVinWS *ws) {
  SletKnapper(ws);
  Ens &e = ws->ens;
  const uint32_t nr = ws->Valgt[ELEVVIN_RAEKKE];
  const uint32_t antal = ObjSwitchFeltAntal(ELEVVIN_RAEKKE_ART, ws->Bogstav, nr);
  ws->SorterKnapper = static_cast<HWND *>(calloc(antal + 1, sizeof(HWND)));
  ws->SorterKnapAntal = ws->SorterKnapper ? antal : 0;
  // Buttons are children of the left corner window when it exists, so Opret must create them after
  // EnsCreateChildren.
  const HWND foraelder = e.hwndHjoerneV ? e.hwndHjoerneV : ws->hwnd;
  const uint32_t synlig = static_cast<uint32_t>(std::max(0, static_cast<int>(e.RudeB[ENS_RAEKKEHOVED])));
  for (uint32_t i = 0; i < ws->SorterKnapAntal; ++i) {
    const uint32_t x = FeltX(ws, i);
    if (x >= synlig + 1000) break;
    const KnapTekst &k = KnapAf(ObjSwitchFeltNr(ELEVVIN_RAEKKE_ART, ws->Bogstav, nr, i));
    const std::string tip = std::string("Sorter efter ") + k.Tip;
    const int b = static_cast<int>(ObjSwitchFeltBredde(ELEVVIN_RAEKKE_ART, ws->Bogstav, nr, i));
    HWND h = CreateNyButtonWnd(e.hInstance, foraelder, ws->hwnd, i, 1, NYB_VENSTRE | NYB_BILLEDE_HOEJRE,
                               static_cast<int>(x), 0, b, kKnapHoejde, tip.c_str(), k.Tekst);
    ws->SorterKnapper[i] = h;
    if (h) ShowWindow(h, SW_SHOW);
  }
}

// Handles clicks from the switch buttons, the sort buttons and the frame buttons. An inactive
// overview first asks the parent for activation and announces it with ENS_BLEV_AKTIV when granted.
// SidstAktiv becomes 3 even when activation is refused.
void ElevVinKnapKommando(ElevVinWS *ws, uint32_t id, uint32_t vaerdi) {
  const HWND h = ws->hwnd;
  Ens &e = ws->ens;
  ElevPlanWS *p = Plan(ws);
  if (!e.Aktiv) {
    const LPARAM hl = static_cast<LPARAM>(h);
    e.Aktiv = SendMessageA(e.hwndParent, ENS_MAA_AKTIVERES, 0, hl) ? 1 : 0;
    if (e.Aktiv) SendMessageA(e.hwndParent, ENS_BLEV_AKTIV, 1, hl);
    if (p) p->SidstAktiv = 3;
  }
  const uint32_t antalSkift = AntalSkift(ws);
  // Switch ids run from ENS_SKIFT_ID for AntalSkift buttons, and only value 0 picks a layout. The
  // old button is released, the new one is pressed, and the choice is stored through
  // ObjSwitchVaelg. The plan data is then rebuilt and the ElevSkaermKrog hook, when set, lays
  // things out again.
  if (id >= ENS_SKIFT_ID && id < ENS_SKIFT_ID + antalSkift && vaerdi == 0) {
    const uint32_t n = id - ENS_SKIFT_ID, gammel = ws->Valgt[ELEVVIN_RAEKKE];
    if (n == gammel) return;
    if (e.hwndSwitchButtons && e.hwndSwitchButtons[gammel]) SendMessageA(e.hwndSwitchButtons[gammel], NYB_LAAS_OP, 0, 0);
    if (e.hwndSwitchButtons && e.hwndSwitchButtons[n]) SendMessageA(e.hwndSwitchButtons[n], NYB_LAAS_NED, 0, 0);
    ws->Valgt[ELEVVIN_RAEKKE] = n;
    ObjSwitchVaelg(ELEVVIN_RAEKKE_ART, ws->Bogstav, n);
    if (p) BuildElevPlanData(p);
    if (ElevSkaermKrog.OpstilIgen) ElevSkaermKrog.OpstilIgen();
    return;
  }
  switch (vaerdi) {
    case 1: {
      if (id >= ws->SorterKnapAntal || !ws->SorterKnapper[id]) return;
      // A click on a new column clears the image on the previous sort column and starts ascending.
      // A second click on the same column flips the direction between ascending and
      // ELEVSORT_FALDENDE.
      if (!ws->Sorteret || ws->SortKolonne != id) {
        if (ws->Sorteret && ws->SortKolonne < ws->SorterKnapAntal && ws->SorterKnapper[ws->SortKolonne])
          SendMessageA(ws->SorterKnapper[ws->SortKolonne], NYB_BILLEDE, 32, 0);
        ws->Sorteret = 1;
        ws->SortKolonne = id;
        ws->SortRetning = 0;
      } else {
        ws->SortRetning = ws->SortRetning ? 0 : ELEVSORT_FALDENDE;
      }
      SendMessageA(ws->SorterKnapper[id], NYB_BILLEDE, 32,
                   reinterpret_cast<LPARAM>(MAKEINTRESOURCE(ws->SortRetning ? ELEV_BILLEDE_FALDENDE : ELEV_BILLEDE_STIGENDE)));
      // The current row's student is stored in tvelev.AktuelRec before the rows are rebuilt in the
      // new order.
      if (p && p->ElevVisTab && ws->ElevPos.Aktuel && ws->ElevPos.Aktuel <= p->ElevAntal)
        tvelev.AktuelRec = p->ElevVisTab[ws->ElevPos.Aktuel];
      // Sorter reads this SortFelt, so it must be stored before ElevVinByggRaekker runs.
      ObjSwitchSaetSortFelt(ELEVVIN_RAEKKE_ART, ws->Bogstav,
                            ObjSwitchFeltNr(ELEVVIN_RAEKKE_ART, ws->Bogstav, ws->Valgt[ELEVVIN_RAEKKE], id));
      ElevVinByggRaekker(ws);
      ElevVinScroll(ws, ELEVLISTE_TEGN_ALT);
      return;
    }
    case NYB_MINIMER: EnsMinimize(h, &e); return;
    case NYB_LUK: DestroyWindow(h); return;
    case NYB_MAKSIMER: SkiftMaksimeret(h, &ws->GemtRect, 2); return;
    default: return;
  }
}

// Adds the row header width, the vertical scroll bar, (cell width + 1 separator) for each slot,
// both frames and 5, then clamps the total to 150..graense. For example, 200 + 17 + 21·10 + 8 + 5
// = 440.
int ElevVinBredde(const ElevVinWS *ws, int graense) {
  const ElevPlanWS *p = Plan(ws);
  const int64_t w = int64_t{Bredde(ws, ELEVVIN_RAEKKE)} + GetSystemMetrics(SM_CXVSCROLL) +
                    (int64_t{Bredde(ws, ELEVVIN_CELLE)} + 1) * (p ? p->PpAntal : 0) + 2 * CxFrame() + 5;
  return Begraens(w, 150, graense);
}

// Fewer than 51 students reserve 550 pixels; more take 11 per student. For example, 80 students
// give 880 plus frames, scroll bar, caption and 55, clamped to 100..graense.
int ElevVinHoejde(const ElevVinWS *ws, int graense) {
  const ElevPlanWS *p = Plan(ws);
  const uint32_t n = p ? p->ElevAntal : 0;
  const int64_t h = 2 * CyFrame() + GetSystemMetrics(SM_CYHSCROLL) + CyCaption() + 55 + (n < 51 ? 550 : 11 * int64_t{n});
  return Begraens(h, 100, graense);
}

// ==================================================================== the window

namespace {

// The cell width comes from the slot layout and is kept at least 1. Row height and header height
// are fixed. The Synlige counts never drop below 1, which the key stepping relies on.
void SaetAkser(ElevVinWS *ws) {
  Ens &e = ws->ens;
  e.AkseX = GridAkse{0, std::max<uint32_t>(Bredde(ws, ELEVVIN_PP), 1), 1, 0, 1};
  e.AkseY = GridAkse{0, kRaekke, 1, 0, 1};
  e.KolHovedHoejde = kHovedHoejde;
  e.RaekkeHovedBredde = Bredde(ws, ELEVVIN_RAEKKE);
  ws->PpPos.Synlige = std::max<uint32_t>(ws->PpPos.Synlige, 1);
  ws->ElevPos.Synlige = std::max<uint32_t>(ws->ElevPos.Synlige, 1);
}

// The current cells in view and both scroll bars set.
int ScrollTilAktuel(ElevVinWS *ws) {
  Ens &e = ws->ens;
  int flag = 0;
  // Runs the horizontal axis (x = 1) first, then the vertical axis. A pane with no extent keeps
  // its old offset and scroll bar.
  for (int x = 1; x >= 0; --x) {
    GridPos *pos = x ? &ws->PpPos : &ws->ElevPos;
    const GridAkse *akse = x ? &e.AkseX : &e.AkseY;
    const int extent = x ? e.RudeB[ENS_CELLER] : e.RudeH[ENS_CELLER];
    if (extent <= 0) continue;
    uint32_t off = x ? e.ScrollX : e.ScrollY;
    // When GridScrollTilAktuel reports a change, the result carries ELEVLISTE_TEGN_RULLET, and
    // TegnDele then redraws everything, as for ELEVLISTE_TEGN_ALT.
    if (pos->Antal && pos->Aktuel && GridScrollTilAktuel(pos, &off, static_cast<uint32_t>(extent), akse))
      flag |= ELEVLISTE_TEGN_RULLET;
    (x ? e.ScrollX : e.ScrollY) = off;
    // Counts the whole cells that fit the pane. For example, 300 pixels with 20-pixel cells and a
    // 1-pixel gap give 14.
    pos->Synlige = std::max<uint32_t>(1, static_cast<uint32_t>(extent) / (akse->CelleBredde + akse->Mellemrum));
    const uint32_t slut = pos->Antal ? GridCelleSlut(akse, pos->Antal) : 0;
    if (HWND bar = x ? e.hwndHScroll : e.hwndVScroll) SetScrollCtl(bar, extent, static_cast<int>(slut), static_cast<int>(off));
  }
  return flag;
}

// Gives the 1-based cells touched by pixels scroll..scroll+extent-1, clipped to antal. An empty
// pane or no cells gives fra 1 and til 0, so the draw loops run zero times.
void Synlige(const GridAkse *a, uint32_t scroll, int extent, uint32_t antal, uint32_t *fra, uint32_t *til) {
  *fra = 1;
  *til = 0;
  if (extent <= 0 || antal == 0) return;
  *fra = std::max<uint32_t>(1, GridPixelTilCelle(a, scroll));
  *til = std::min(antal, GridPixelTilCelle(a, scroll + static_cast<uint32_t>(extent) - 1));
}

// Start is the pane pixel where cell n begins. Efter is the first pixel past cell n, and for n 0
// it is the origin -scroll. TegnDele fills from there to the pane edge.
int Start(const GridAkse *a, uint32_t n, uint32_t scroll) { return static_cast<int>(int64_t{GridCelleStart(a, n)} - scroll); }
int Efter(const GridAkse *a, uint32_t n, uint32_t scroll) {
  return n ? static_cast<int>(int64_t{GridCelleSlut(a, n)} - scroll) + 1 : -static_cast<int>(scroll);
}

// Highlight of the current entry: 1 active, 2 inactive, while the overview
// or the wish window was the last student window active.
uint8_t Markering(const ElevVinWS *ws, const ElevPlanWS *p) {
  if (!p || (p->SidstAktiv != 3 && p->SidstAktiv != 4)) return 0;
  return ws->ens.Aktiv ? 1 : 2;
}

// Applies in lesson mode only. It is true when column c and the next column fall on different
// days, which draws a dark line on c's right edge. The last column never qualifies.
bool DagSkifte(const ElevVinWS *ws, const ElevPlanWS *p, uint32_t c) {
  if (!Lektioner(p) || c < 1 || c >= ws->KolonneAntal) return false;
  return ElevRef(PpRecNr, ws->Kolonner[c]).dag != ElevRef(PpRecNr, ws->Kolonner[c + 1]).dag;
}

// Paints the caption, then fills the corner area under it and draws the corner layout through
// RammeDC, which shares the window DC. The last argument is the width left up to the client's
// right edge. Without a planning workspace only the fill is drawn.
void TegnHjoerne(ElevVinWS *ws) {
  Ens &e = ws->ens;
  if (!e.hdc) return;
  EnsPaintCaption(&e);
  const int x = e.Areal[0], y = CyFrame() + kElevListeKaption;
  RECT rc;
  GetClientRect(ws->hwnd, &rc);
  ws->RammeDC.hdc = e.hdc;
  FillRectSys(e.hdc, COLOR_BTNFACE, x, y, e.Areal[2] + 1, e.Areal[1]);
  const int bredde = static_cast<int>(Bredde(ws, ELEVVIN_HJOERNE));
  if (Plan(ws))
    TegnElevRaekke(FeltTekst, ws, &ws->RammeDC, x, y + 2, 0, ws->Art[ELEVVIN_HJOERNE], ws->Bogstav,
                   ws->Valgt[ELEVVIN_HJOERNE], 0, 0, 0, 1, 1, std::max(0, static_cast<int>(rc.right) - x - bredde));
}

// Each visible row gets a dark line on the pixel above it and its row layout for the student of
// that row. Only the current row carries the Markering highlight.
void TegnRaekkeHoved(ElevVinWS *ws, uint32_t fra, uint32_t til) {
  Ens &e = ws->ens;
  const ElevPlanWS *p = Plan(ws);
  EnsDC *dc = &e.dc[ENSDC_RAEKKEHOVED];
  const int B = e.RudeB[ENS_RAEKKEHOVED], H = e.RudeH[ENS_RAEKKEHOVED];
  if (!p || !dc->hdc || B <= 0 || H <= 0) return;
  til = std::min(til, ws->ElevPos.Antal);
  const uint8_t mark = Markering(ws, p);
  const int bredde = static_cast<int>(Bredde(ws, ELEVVIN_RAEKKE));
  for (uint32_t r = std::max<uint32_t>(fra, 1); r <= til; ++r) {
    const int y = Start(&e.AkseY, r, e.ScrollY);
    if (y >= H || y + kRaekke + 1 <= 0) continue;
    FillRectSys(dc->hdc, COLOR_3DDKSHADOW, 0, y - 1, B, y);
    const uint8_t mode = r == ws->ElevPos.Aktuel ? mark : 0;
    TegnElevRaekke(FeltTekst, ws, dc, 0, y, mode, ELEVVIN_RAEKKE_ART, ws->Bogstav, ws->Valgt[ELEVVIN_RAEKKE], 0,
                   ElevAfRaekke(ws, r), 0, 0, 0, std::max(0, B - bredde));
  }
}

// Each column gets two header lines: layout 0 at y 0 and layout 1 at y 13. Only the second line
// shows the highlight of the current column.
void TegnPpHoved(ElevVinWS *ws, uint32_t fra, uint32_t til) {
  Ens &e = ws->ens;
  const ElevPlanWS *p = Plan(ws);
  EnsDC *dc = &e.dc[ENSDC_KOLHOVED];
  const int B = e.RudeB[ENS_KOLHOVED], H = e.RudeH[ENS_KOLHOVED];
  if (!p || !dc->hdc || B <= 0 || H <= 0) return;
  til = std::min(til, ws->KolonneAntal);
  const uint8_t mark = Markering(ws, p);
  const int w = static_cast<int>(e.AkseX.CelleBredde);
  for (uint32_t c = std::max<uint32_t>(fra, 1); c <= til; ++c) {
    const int x = Start(&e.AkseX, c, e.ScrollX);
    if (x >= B || x + w <= 0) continue;
    FillRectSys(dc->hdc, COLOR_3DDKSHADOW, x - 1, 0, x, H);
    FillRectSys(dc->hdc, COLOR_BTNFACE, x, 0, x + w, H);
    const uint32_t pp = PpAfKolonne(ws, c);
    TegnElevRaekke(FeltTekst, ws, dc, x, 0, 0, ws->Art[ELEVVIN_PP], ws->Bogstav, 0, pp, 0, 0, 0, 0, 0);
    TegnElevRaekke(FeltTekst, ws, dc, x, 13, c == ws->PpPos.Aktuel ? mark : 0, ws->Art[ELEVVIN_PP], ws->Bogstav, 1,
                   pp, 0, 0, 0, 0, 0);
    if (DagSkifte(ws, p, c)) FillRectSys(dc->hdc, COLOR_3DDKSHADOW, x + w - 1, 0, x + w, H);
  }
}

// Both ElevSpaerring and PlanGitter must be present, or nothing is drawn. For each cell, the
// status and the entry a come from ElevStatusVedPp. The background code depends on whether the
// cell is current, whether the overview is active, and whether the status is 4.
void TegnCeller(ElevVinWS *ws, uint32_t k1, uint32_t k2, uint32_t r1, uint32_t r2) {
  Ens &e = ws->ens;
  const ElevPlanWS *p = Plan(ws);
  EnsDC *dc = &e.dc[ENSDC_CELLER];
  HDC hdc = dc->hdc;
  const int B = e.RudeB[ENS_CELLER], H = e.RudeH[ENS_CELLER];
  if (!p || !hdc || B <= 0 || H <= 0 || !p->ElevSpaerring.Data || !p->PlanGitter.Data) return;
  k2 = std::min(k2, ws->KolonneAntal);
  r2 = std::min(r2, ws->ElevPos.Antal);
  const int w = static_cast<int>(e.AkseX.CelleBredde);
  const bool skygget = p->SidstAktiv != 3 && p->SidstAktiv != 4;
  for (uint32_t r = std::max<uint32_t>(r1, 1); r <= r2; ++r) {
    const int y = Start(&e.AkseY, r, e.ScrollY);
    if (y >= H || y + kRaekke + 1 <= 0) continue;
    const uint32_t s = ElevAfRaekke(ws, r);
    for (uint32_t c = std::max<uint32_t>(k1, 1); c <= k2; ++c) {
      const int x = Start(&e.AkseX, c, e.ScrollX), X1 = x + w;
      if (x >= B || X1 <= 0) continue;
      const uint32_t pp = PpAfKolonne(ws, c);
      uint32_t a = 0;
      const int status = s && pp ? ElevStatusVedPp(p, p->PpTab[pp], p->ElevTab[s], &a) : 0;
      const bool aktuel = r == ws->ElevPos.Aktuel && c == ws->PpPos.Aktuel;
      uint8_t bk;
      if (aktuel)
        bk = e.Aktiv ? (status == 4 ? 19 : 1) : (status == 4 ? 20 : 36);
      else
        bk = status == 4 ? 18 : 36;
      // The placement bar uses colour 3 only for the current cell while the overview or the wish
      // window was last active, and 31 otherwise.
      const uint8_t formFarve = aktuel && !skygget ? 3 : 31;
      TegnElevRaekke(FeltTekst, ws, dc, x, y, bk, ELEVVIN_CELLE_ART, ws->Bogstav, ws->Valgt[ELEVVIN_CELLE], pp, s, 0, 0, 0,
                     std::max(0, w - static_cast<int>(Bredde(ws, ELEVVIN_CELLE))));
      if (a && pp) {
        HBRUSH b = FarveBrush[formFarve];
        // The PlanGitter form at (a, pp) picks the bar shape. A single piece gets caps at both
        // ends. A start piece has a left cap and runs to the right edge, a middle piece spans the
        // full width, and an end piece starts at the left edge and ends in a cap. Neighbouring
        // slots thus join into one line.
        switch (p->PlanGitter(a, pp)) {
          case PLAN_ENKELT:
            FillRectIfAny(hdc, b, x + 2, y + 3, x + 4, y + 9);
            FillRectIfAny(hdc, b, x + 4, y + 5, x + 8, y + 7);
            FillRectIfAny(hdc, b, X1 - 7, y + 5, X1 - 4, y + 7);
            FillRectIfAny(hdc, b, X1 - 4, y + 3, X1 - 2, y + 9);
            break;
          case PLAN_START:
            FillRectIfAny(hdc, b, x + 2, y + 3, x + 4, y + 9);
            FillRectIfAny(hdc, b, x + 4, y + 5, x + 8, y + 7);
            FillRectIfAny(hdc, b, X1 - 7, y + 5, X1, y + 7);
            break;
          case PLAN_MIDTE:
            FillRectIfAny(hdc, b, x, y + 5, X1, y + 7);
            break;
          case PLAN_SLUT:
            FillRectIfAny(hdc, b, x, y + 5, X1 - 4, y + 7);
            FillRectIfAny(hdc, b, X1 - 4, y + 3, X1 - 2, y + 9);
            break;
          default:
            break;
        }
      }
      FillRectSys(hdc, COLOR_3DDKSHADOW, x - 1, y, x, y + kRaekke);
      FillRectSys(hdc, COLOR_3DDKSHADOW, x, y - 1, X1, y);
      if (DagSkifte(ws, p, c)) FillRectSys(hdc, COLOR_3DDKSHADOW, X1 - 1, y, X1, y + kRaekke);
    }
  }
}

// ELEVLISTE_TEGN_ALT or ELEVLISTE_TEGN_RULLET redraws buttons, both headers, every visible cell
// and the empty area past the last row and column. Any other flag redraws only the previous and
// current row header, column header and cell. This relies on ElevFoer and PpFoer still holding the
// position before the move.
void TegnDele(ElevVinWS *ws, int flag) {
  Ens &e = ws->ens;
  const bool alt = flag & (ELEVLISTE_TEGN_ALT | ELEVLISTE_TEGN_RULLET);
  uint32_t k1, k2, r1, r2;
  Synlige(&e.AkseX, e.ScrollX, e.RudeB[ENS_CELLER], ws->KolonneAntal, &k1, &k2);
  Synlige(&e.AkseY, e.ScrollY, e.RudeH[ENS_CELLER], ws->ElevPos.Antal, &r1, &r2);
  if (alt) {
    LayKnapper(ws);
    TegnRaekkeHoved(ws, r1, r2);
    TegnPpHoved(ws, k1, k2);
    TegnCeller(ws, k1, k2, r1, r2);
    // Gives the first pixel past the last column and the last row, floored at 0 when scrolled
    // beyond them. The panes are filled from there.
    const int hoejre = std::max(0, Efter(&e.AkseX, ws->KolonneAntal, e.ScrollX));
    const int bund = std::max(0, Efter(&e.AkseY, ws->ElevPos.Antal, e.ScrollY));
    if (HDC hdc = e.dc[ENSDC_CELLER].hdc) {
      const int B = e.RudeB[ENS_CELLER], H = e.RudeH[ENS_CELLER];
      FillRectIfAny(hdc, FarveBrush[36], hoejre, 0, B, H);
      FillRectIfAny(hdc, FarveBrush[36], 0, bund, std::min(hoejre, B), H);
      FillRectSys(hdc, COLOR_3DDKSHADOW, 0, bund, std::min(hoejre, B), bund + 1);
    }
    if (HDC hdc = e.dc[ENSDC_RAEKKEHOVED].hdc)
      FillRectSys(hdc, COLOR_BTNFACE, 0, bund, e.RudeB[ENS_RAEKKEHOVED], e.RudeH[ENS_RAEKKEHOVED]);
    if (HDC hdc = e.dc[ENSDC_KOLHOVED].hdc)
      FillRectSys(hdc, COLOR_BTNFACE, hoejre, 0, e.RudeB[ENS_KOLHOVED], e.RudeH[ENS_KOLHOVED]);
    if (HDC v = e.dc[ENSDC_HJOERNE_V].hdc) FillRectSys(v, COLOR_BTNFACE, 0, 0, e.HjoerneB[0], e.HjoerneH[0]);
  } else {
    for (uint32_t r : {ws->ElevFoer, ws->ElevPos.Aktuel}) TegnRaekkeHoved(ws, r, r);
    for (uint32_t c : {ws->PpFoer, ws->PpPos.Aktuel}) TegnPpHoved(ws, c, c);
    TegnCeller(ws, ws->PpFoer, ws->PpFoer, ws->ElevFoer, ws->ElevFoer);
    TegnCeller(ws, ws->PpPos.Aktuel, ws->PpPos.Aktuel, ws->ElevPos.Aktuel, ws->ElevPos.Aktuel);
  }
}

// Without a limit, these give the content's full size. WM_SIZING uses them as the largest window.
int FuldBredde(ElevVinWS *ws) { return ElevVinBredde(ws, INT_MAX); }
int FuldHoejde(ElevVinWS *ws) { return ElevVinHoejde(ws, INT_MAX); }

bool MaaAktiveres(HWND h, ElevVinWS *ws) {
  return SendMessageA(ws->ens.hwndParent, ENS_MAA_AKTIVERES, 0, static_cast<LPARAM>(h)) != 0;
}

// Gives the index FindObjIdx returns for tvelev.AktuelRec in ElevVisTab. Without a planning
// workspace or view table it gives 0.
uint32_t AktuelElevRaekke(const ElevVinWS *ws) {
  const ElevPlanWS *p = Plan(ws);
  return p && p->ElevVisTab ? FindObjIdx(p->ElevVisTab, p->ElevAntal, tvelev.AktuelRec) : 0;
}

// USERDATA is set first so that messages sent while children are created already find the
// workspace. The layout is computed before the children, and the switch button array, one entry
// larger than the count, exists before EnsCreateChildren gets that count.
void Opret(HWND h, ElevVinWS *ws) {
  SetWindowLongPtrA(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(ws));
  ws->hwnd = h;
  Ens &e = ws->ens;
  e.hwndParent = GetParent(h);
  e.hInstance = hInst;
  e.EgenRamme = 1;
  e.ScrollFlag = ENS_SCROLL_H | ENS_SCROLL_V;
  // The workspace comes from calloc, so the last byte of Titel stays zero after strncpy.
  std::strncpy(e.Titel, kTitel, sizeof e.Titel - 1);
  const TabDesc *td = nullptr;
  TabVar *tv = nullptr;
  if (TabFromType(ws->Bogstav, &td, &tv) == 0) {
    e.pTd = td;
    e.pTv = tv;
  }
  e.StyrX = &ws->PpPos;
  e.StyrY = &ws->ElevPos;
  e.TredjeAkse = &ws->Tredje;
  ws->Tredje = GridPos{1, 1, 1, 1};
  SaetAkser(ws);
  const uint8_t antalSkift = AntalSkift(ws);
  // Reserves one scroll-bar width per switch button.
  e.SkiftBredde = static_cast<uint32_t>(antalSkift * GetSystemMetrics(SM_CXVSCROLL));
  e.hdc = GetDC(h);
  // The class is CS_OWNDC, so this one DC is kept for the window's life and also serves the corner
  // drawing.
  ws->RammeDC = EnsDC{e.hdc, kIngenFarve, kIngenFarve};
  if (TxtFont) SelectObject(e.hdc, TxtFont);
  RECT rc;
  GetClientRect(h, &rc);
  // Areal is the inner rectangle inside the frame and below the caption.
  e.Areal[0] = CxFrame();
  e.Areal[1] = CyCaption() + kElevListeKaption + CyFrame();
  e.Areal[2] = rc.right - 1 - CxFrame();
  e.Areal[3] = rc.bottom - 1 - CyFrame();
  EnsCalcLayout(&e);
  e.hwndSwitchButtons = static_cast<HWND *>(calloc(antalSkift + 1u, sizeof(HWND)));
  EnsCreateChildren(&e, h, antalSkift, nullptr, TxtFont, false, true, nullptr);
  OpretSorterKnapperElevVin(ws);
  const uint32_t valgt = ws->Valgt[ELEVVIN_RAEKKE];
  if (e.hwndSwitchButtons && valgt < antalSkift && e.hwndSwitchButtons[valgt])
    SendMessageA(e.hwndSwitchButtons[valgt], NYB_LAAS_NED, 0, 0);
  ElevVinByggRaekker(ws);
  ElevVinByggKolonner(ws);
  // Records the Tg the rows and columns were built for. Foelg compares it to decide between
  // following the current entries and a full rebuild.
  ws->ByggetTg = tvtg.AktuelRec;
  // The current cell is centred only in a pane that already has an extent.
  if (e.RudeB[ENS_CELLER] > 0)
    e.ScrollX = GridCentrerCelle(&e.AkseX, static_cast<uint32_t>(e.RudeB[ENS_CELLER]), ws->PpPos.Aktuel, ws->PpPos.Antal);
  if (e.RudeH[ENS_CELLER] > 0)
    e.ScrollY = GridCentrerCelle(&e.AkseY, static_cast<uint32_t>(e.RudeH[ENS_CELLER]), ws->ElevPos.Aktuel,
                                 ws->ElevPos.Antal);
  ScrollTilAktuel(ws);
  const LPARAM hl = static_cast<LPARAM>(h);
  // Without a parent the overview starts inactive.
  e.Aktiv = e.hwndParent && SendMessageA(e.hwndParent, ENS_MAA_AKTIVERES, 0, hl) ? 1 : 0;
  VinduesListeTilfoej(h);
  if (e.Aktiv) {
    if (ElevPlanWS *p = Plan(ws)) p->SidstAktiv = 3;
    SendMessageA(e.hwndParent, ENS_BLEV_AKTIV, 1, hl);
  }
  e.CaptionAktiv = e.Aktiv;
}

// The window is taken off the window list, and the main window is told unless all windows are
// closing. USERDATA is cleared before the workspace is freed, so later messages fall through to
// DefWindowProcA. The planning workspace is not freed here.
void Nedlaeg(HWND h, ElevVinWS *ws) {
  VinduesListeFjern(h);
  if (!LukkerAlleVinduer && hwndHoved && IsWindow(hwndHoved))
    SendMessageA(hwndHoved, HOVED_VINDUE_LUKKET, 0, static_cast<LPARAM>(h));
  SetWindowLongPtrA(h, GWLP_USERDATA, 0);
  SletKnapper(ws);
  free(ws->ens.hwndSwitchButtons);
  free(ws->Kolonner);
  free(ws);
}

// The current row is taken from tvelev.AktuelRec. Only a window that was inactive is raised and
// redrawn, and only VINDUE_AKTIVER, not VINDUE_AKTIVER_STILLE, notifies the parent.
void Aktiver(HWND h, ElevVinWS *ws, UINT msg, WPARAM wParam) {
  Ens &e = ws->ens;
  e.CaptionAktiv = 1;
  if (ElevPlanWS *p = Plan(ws)) p->SidstAktiv = 3;
  ws->ElevPos.Aktuel = AktuelElevRaekke(ws);
  if (!e.Aktiv) {
    e.Aktiv = 1;
    VinduesListeTilTop(h);
    BringWindowToTop(h);
    if (msg == VINDUE_AKTIVER) SendMessageA(e.hwndParent, ENS_BLEV_AKTIV, wParam ? wParam : 1, static_cast<LPARAM>(h));
    // The parent's handling may destroy this window. Checking Ws(h) again avoids drawing through a
    // freed workspace.
    if (Ws(h) != ws) return;
    ElevVinScroll(ws, ELEVLISTE_TEGN_ALT);
  }
  EnsPaintFrame(&e);
}

// A click on an inactive overview only asks for activation. Coordinates are sign-extended from 16
// bits.
void Klik(HWND h, ElevVinWS *ws, UINT msg, LPARAM lParam) {
  Ens &e = ws->ens;
  if (!e.Aktiv) {
    if (MaaAktiveres(h, ws)) SendMessageA(h, VINDUE_AKTIVER, 1, 0);
    return;
  }
  const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  // Maps a pane pixel plus scroll to its cell, clamped to 1..antal, and gives 0 with no cells. For
  // example, pixel 35 at scroll 0 with 20-pixel cells and a 1-pixel gap gives cell 2.
  auto celle = [](const GridAkse *a, int px, uint32_t scroll, uint32_t antal) -> uint32_t {
    if (antal == 0) return 0;
    const int64_t q = std::max<int64_t>(0, int64_t{px} + scroll);
    return std::clamp<uint32_t>(GridPixelTilCelle(a, static_cast<uint32_t>(q)), 1, antal);
  };
  int flag = 0;
  // A column header click moves only the column, a row header click moves only the row, and a cell
  // click moves both. With no change the flag stays 0 and nothing is redrawn.
  if (msg != ENS_RAEKKEHOVED_NED) {
    const uint32_t c = celle(&e.AkseX, x, e.ScrollX, ws->PpPos.Antal);
    if (c != ws->PpPos.Aktuel) flag |= ELEVLISTE_TEGN_KOLONNE;
    ws->PpPos.Aktuel = c;
  }
  if (msg != ENS_KOLHOVED_NED) {
    const uint32_t r = celle(&e.AkseY, y, e.ScrollY, ws->ElevPos.Antal);
    if (r != ws->ElevPos.Aktuel) flag |= ELEVLISTE_TEGN_RAEKKE;
    ws->ElevPos.Aktuel = r;
  }
  ElevVinScroll(ws, flag);
}

// Refreshes the layout kinds, rows and columns, records the Tg built for, and redraws everything.
void Genopbyg(ElevVinWS *ws) {
  ElevVinArter(ws);
  ElevVinByggRaekker(ws);
  ElevVinByggKolonner(ws);
  ws->ByggetTg = tvtg.AktuelRec;
  ElevVinScroll(ws, ELEVLISTE_TEGN_ALT);
}

// Answers AKTUEL_AENDRET from other windows. It is ignored while drawing on request
// (ElementTegning), and while active when wParam is 0. For an unchanged Tg, the row follows tvelev
// only when the wish window was last active, otherwise it is cleared. The column always follows
// tvpp.
void Foelg(ElevVinWS *ws, WPARAM wParam) {
  if (ws->ElementTegning || (ws->ens.Aktiv && wParam == 0)) return;
  ElevPlanWS *p = Plan(ws);
  if (!p) return;
  ElevVinArter(ws);
  if (tvtg.AktuelRec == ws->ByggetTg) {
    ws->ElevPos.Aktuel = p->SidstAktiv == 4 ? AktuelElevRaekke(ws) : 0;
    ws->PpPos.Aktuel = ws->Kolonner ? FindObjIdx(ws->Kolonner, ws->KolonneAntal, tvpp.AktuelRec) : 0;
    ElevVinScroll(ws, ELEVLISTE_TEGN_ALT);
    return;
  }
  Genopbyg(ws);
}

// One step along the advance axis after a block changed.
void Frem(ElevVinWS *ws) {
  // The axis is the one last moved with the arrow keys. From 0 it jumps to Foerste or to 1, and at
  // the last entry it stays.
  GridPos &pos = ws->FremElever ? ws->ElevPos : ws->PpPos;
  if (pos.Aktuel == 0)
    pos.Aktuel = pos.Foerste ? pos.Foerste : (pos.Antal ? 1 : 0);
  else if (pos.Aktuel < pos.Antal)
    ++pos.Aktuel;
}

// Mode 1 only answers whether Ctrl+X applies; mode 2 also acts. A locked Tg shows the lock message
// under kIkkeBlokeret and changes nothing. Without a current student or slot the answer is 0.
int Blokering(ElevVinWS *ws, int mode) {
  ElevPlanWS *p = Plan(ws);
  if (!p || !p->Tg) return 0;
  const uint32_t tg = ws->ByggetTg;
  if (TgLaast(tg)) {
    VisTgLaas(tg, kIkkeBlokeret, mode);
    return 0;
  }
  const uint32_t s = ElevAfRaekke(ws, ws->ElevPos.Aktuel), pp = PpAfKolonne(ws, ws->PpPos.Aktuel);
  if (!s || !pp || !p->ElevSpaerring.Data) return 0;
  uint8_t &blok = p->ElevSpaerring(s, pp);
  // An open slot where the student already has status 1–3 cannot be blocked, and the message
  // appears only in mode 2. A blocked slot can always be opened again.
  if (!blok) {
    const int status = ElevStatusVedPp(p, p->PpTab[pp], p->ElevTab[s], nullptr);
    if (status >= 1 && status <= 3) {
      if (mode == 2) MessageBoxA(0, kOptaget, "Elev optaget", MB_OK | MB_ICONEXCLAMATION);
      return 0;
    }
  }
  // Toggles the block, marks SpaerringAendret and steps on, so repeated Ctrl+X walks along a row
  // or column.
  if (mode == 2) {
    blok = blok ? 0 : 1;
    p->SpaerringAendret = 1;
    Frem(ws);
  }
  return 1;
}

}  // namespace

// Chooses the four layout kinds: row, slot (week or lesson), cell and corner (week or lesson),
// following Lektioner. For each it reads the count and the chosen layout. The axes are set only
// once a window exists, since Opret sets them itself.
void ElevVinArter(ElevVinWS *ws) {
  const ElevPlanWS *p = Plan(ws);
  const bool uger = !Lektioner(p);
  const uint32_t arter[ELEVVIN_ARTER] = {ELEVVIN_RAEKKE_ART, uger ? ELEVVIN_PP_UGE_ART : ELEVVIN_PP_LEKTION_ART,
                                         ELEVVIN_CELLE_ART, uger ? ELEVVIN_HJOERNE_UGE_ART : ELEVVIN_HJOERNE_LEKTION_ART};
  for (int i = 0; i < ELEVVIN_ARTER; ++i) {
    ws->Art[i] = arter[i];
    ws->Antal[i] = ObjSwitchAntal(arter[i], ws->Bogstav);
    ws->Valgt[i] = ObjSwitchValgt(arter[i], ws->Bogstav);
  }
  if (ws->hwnd) SaetAkser(ws);
}

// Copies PpTab 1..antal into a new 1-based array whose entry 0 stays zero. The overview thereby
// keeps its own column list. A failed allocation keeps the old columns.
void ElevVinByggKolonner(ElevVinWS *ws) {
  ElevPlanWS *p = Plan(ws);
  const uint32_t antal = p && p->PpTab ? p->PpAntal : 0;
  auto *ny = static_cast<uint32_t *>(calloc(antal + 1u, sizeof(uint32_t)));
  if (!ny) return;
  if (antal) std::memcpy(ny + 1, p->PpTab + 1, antal * sizeof(uint32_t));
  free(ws->Kolonner);
  ws->Kolonner = ny;
  ws->KolonneAntal = antal;
  ws->PpPos.Antal = antal;
  // When tvpp.AktuelRec is not among the columns, the first column becomes current and is written
  // back to tvpp. PpFoer matches it so the next partial redraw has no stale column.
  uint32_t c = antal ? FindObjIdx(ny, antal, tvpp.AktuelRec) : 0;
  if (c == 0 && antal) {
    c = 1;
    tvpp.AktuelRec = ny[1];
  }
  ws->PpPos.Aktuel = c;
  ws->PpFoer = c;
}

void ElevVinByggRaekker(ElevVinWS *ws) {
  ElevPlanWS *p = Plan(ws);
  if (!p) {
    ws->ElevPos.Antal = ws->ElevPos.Aktuel = 0;
    return;
  }
  // Sorter is passed with the workspace, so the rows follow the stored sort field and direction.
  ByggElevRaekker(p, &ws->ElevPos, Sorter, ws);
  ws->ElevFoer = ws->ElevPos.Aktuel;
}

// After drawing, an active overview publishes its current student and slot to tvelev and tvpp and
// broadcasts AKTUEL_AENDRET with the flag. The Foer values are updated last, because the next
// partial redraw repaints both the old and the new position.
void TegnElevVin(ElevVinWS *ws, int flag) {
  TegnHjoerne(ws);
  TegnDele(ws, flag);
  ElevPlanWS *p = Plan(ws);
  if (p && ws->ens.Aktiv && !ws->ElementTegning) {
    if (ws->ElevPos.Aktuel && p->ElevVisTab && ws->ElevPos.Aktuel <= p->ElevAntal)
      tvelev.AktuelRec = p->ElevVisTab[ws->ElevPos.Aktuel];
    if (ws->PpPos.Aktuel && ws->PpPos.Aktuel <= ws->KolonneAntal) tvpp.AktuelRec = ws->Kolonner[ws->PpPos.Aktuel];
    SendTilAlleVinduer(AKTUEL_AENDRET, static_cast<WPARAM>(flag), 0, ws->hwnd);
  }
  ws->PpFoer = ws->PpPos.Aktuel;
  ws->ElevFoer = ws->ElevPos.Aktuel;
}

// A zero flag draws nothing. Otherwise the axes are refreshed, the view is scrolled to the current
// cell, and any scroll widens the flag to a full redraw.
void ElevVinScroll(ElevVinWS *ws, int flag) {
  if (flag == 0) return;
  SaetAkser(ws);
  flag |= ScrollTilAktuel(ws);
  TegnElevVin(ws, flag);
}

// Mode 1 (TAST_SPOERG) only answers whether the key is handled; mode 2 acts and sets *pFlag for
// the redraw. An axis with no entries ignores arrow keys. FremElever records the arrow axis for
// Frem after Ctrl+X.
int ElevVinTast(ElevVinWS *ws, const TastInfo &t, int mode, int *pFlag) {
  int flag = 0, svar = 0;
  const uint32_t tast = t.wParam;
  switch (tast) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
      const bool elever = tast == VK_UP || tast == VK_DOWN;
      GridPos &pos = elever ? ws->ElevPos : ws->PpPos;
      if (pos.Antal == 0) break;
      pos.Synlige = std::max<uint32_t>(pos.Synlige, 1);
      svar = GridTastFlytTrin(&pos, tast, t.ctrl, t.alt, false, mode) ? 1 : 0;
      if (mode == 2) {
        ws->FremElever = elever ? 1 : 0;
        if (svar) flag = ELEVLISTE_TEGN_RAEKKE;
      }
      break;
    }
    case 'X':
      if (!t.ctrl) break;
      svar = Blokering(ws, mode);
      if (svar && mode == 2) flag = ELEVLISTE_TEGN_ALT;
      break;
    case VK_APPS:
      svar = KmdHoejreklik(ws->hwnd, 0, 0, mode) ? 1 : 0;
      break;
    case VK_F3:
      svar = SkiftMaksimeret(ws->hwnd, &ws->GemtRect, mode) ? 1 : 0;
      break;
    default:
      // Shift+1..9 picks a row layout through GridCifferKommando, limited to AntalSkift buttons.
      if (t.shift && !t.ctrl && !t.alt && tast >= '1' && tast <= '9') {
        svar = GridCifferKommando(ws->hwnd, tast, ws->ens.Aktiv != 0, AntalSkift(ws), mode) ? 1 : 0;
        if (svar && mode == 2) flag = ELEVLISTE_TEGN_ALT;
      }
      break;
  }
  if (pFlag) *pFlag = flag;
  return svar;
}

namespace {

TastInfo GenvejTast(int32_t ctrl, uint32_t tast) { return TastInfo{0, ctrl, 0, WM_KEYDOWN, tast, 0, 0, 0}; }
// These keys are listed in the right-click shortcut window, and they match Ctrl+X and F3 in
// ElevVinTast.
const ShortCutPost kGenvejPoster[] = {
    {GenvejTast(1, 'X'), "<Ctrl + X>", "Spær / åben for denne placering."},
    {GenvejTast(0, VK_F3), "<F3>", "Maksimer / gendan aktuelt vindue."},
    {TastInfo{}, "", ""},
};
ShortCutTabel Genveje{0, kGenvejPoster};

}  // namespace

ElevVinWS *ElevVinVinduesWS(HWND hwnd) { return Ws(hwnd); }

// WM_CREATE takes the workspace from lpCreateParams and fails creation with -1 when it is null.
// Messages before Opret or after Nedlaeg find no workspace and go to DefWindowProcA.
LRESULT CALLBACK ElevVinWndProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) {
    auto *ws = static_cast<ElevVinWS *>(reinterpret_cast<CREATESTRUCTA *>(lParam)->lpCreateParams);
    if (!ws) return -1;
    Opret(h, ws);
    return 0;
  }
  ElevVinWS *ws = Ws(h);
  if (!ws) return DefWindowProcA(h, msg, wParam, lParam);
  Ens &e = ws->ens;
  switch (msg) {
    case WM_DESTROY:
      Nedlaeg(h, ws);
      return 0;
    case WM_SETFOCUS:
      // Focus is passed on to hwndHoved whenever this window gets it.
      if (hwndHoved && hwndHoved != h && IsWindow(hwndHoved)) SetFocus(hwndHoved);
      return 0;
    case WM_ERASEBKGND:
      // The background is not erased, since the panes, frame and corner cover the client area.
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint and EndPaint only validate the update region. The frame and corner are then
      // drawn directly, and the panes are drawn through ENS_*_TEGN.
      BeginPaint(h, &ps);
      EndPaint(h, &ps);
      EnsPaintFrame(&e);
      TegnHjoerne(ws);
      return 0;
    }
    case WM_SIZE:
      if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) {
        EnsOnSize(&e, h, LOWORD(lParam), HIWORD(lParam), AntalSkift(ws));
        if (wParam == SIZE_RESTORED) {
          EnsPaintFrame(&e);
          ElevVinScroll(ws, ELEVLISTE_TEGN_ALT);
        } else if (!e.Aktiv && MaaAktiveres(h, ws)) {
          SendMessageA(h, VINDUE_AKTIVER, 1, 0);
        }
      } else if (wParam == SIZE_MINIMIZED && e.Aktiv) {
        BringWindowToTop(h);
      }
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (EnsOnScroll(&e, msg, wParam)) TegnElevVin(ws, ELEVLISTE_TEGN_ALT);
      return 0;
    case ENS_HJUL:
      EnsWheelScroll(h, &e, wParam);
      return 0;
    case WM_MOUSEMOVE:
      EnsSetSizeCursor(h, &e, lParam);
      return 0;
    case WM_MOUSELEAVE:
      SetCursor(LoadCursorA(0, IDC_ARROW));
      return 0;
    case WM_LBUTTONDOWN:
      EnsOnLButtonDown(h, e.hwndParent, e.Aktiv, e.Tilstand, e.TraekOffset, lParam);
      return 0;
    case WM_LBUTTONDBLCLK:
      EnsOnDblClk(h, &e, lParam);
      return 0;
    case WM_RBUTTONDOWN:
      EnsActivateOnClick(h, &e);
      if (IsWindow(h) && Ws(h) == ws && e.Aktiv) {
        POINT pt{0, 0};
        GetCursorPos(&pt);
        CreateShortCutWnd(e.hInstance, h, pt.x, pt.y, &Genveje);
      }
      return 0;
    case WM_MBUTTONDOWN:
      EnsActivateOnClick(h, &e);
      return 0;
    case WM_SIZING:
      // The window can shrink to 150 by 120 and grow to its full content size.
      EnsOnSizing(reinterpret_cast<RECT *>(lParam), static_cast<UINT>(wParam), 150, FuldBredde(ws), 120, FuldHoejde(ws));
      return TRUE;
    case WM_MOVING:
      EnsSnapMove(&e, reinterpret_cast<RECT *>(lParam));
      return TRUE;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case TAST_MODTAG: {
      TastInfo t;
      MakeTastInfo(&t, msg, wParam, lParam);
      // Ctrl+F4 closes the overview. After a key the window may be gone, so the redraw first
      // checks that it still has this workspace.
      if (t.wParam == VK_F4 && t.ctrl) {
        DestroyWindow(h);
        return 0;
      }
      int flag = 0;
      ElevVinTast(ws, t, 2, &flag);
      if (IsWindow(h) && Ws(h) == ws) ElevVinScroll(ws, flag);
      return 0;
    }
    case TAST_SPOERG: {
      const auto *t = reinterpret_cast<const TastInfo *>(lParam);
      return t ? ElevVinTast(ws, *t, 1, nullptr) : 0;
    }
    case ENS_BREDDE:
      return ElevVinBredde(ws, static_cast<int>(wParam));
    case ENS_HOEJDE:
      return ElevVinHoejde(ws, static_cast<int>(wParam));
    case TB_RUDE_TEGN:
      TegnHjoerne(ws);
      return 0;
    case AKTUEL_AENDRET:
      Foelg(ws, wParam);
      return 0;
    case ENS_KOLHOVED_NED:
    case ENS_RAEKKEHOVED_NED:
    case ENS_CELLER_NED:
      Klik(h, ws, msg, lParam);
      return 0;
    case ENS_KOLHOVED_TEGN:
    case ENS_RAEKKEHOVED_TEGN:
    case ENS_CELLER_TEGN:
      TegnDele(ws, ELEVLISTE_TEGN_ALT);
      return 0;
    case VINDUE_AKTIVER:
    case VINDUE_AKTIVER_STILLE:
      Aktiver(h, ws, msg, wParam);
      return 0;
    case VINDUE_DEAKTIVER:
      e.Aktiv = e.CaptionAktiv = 0;
      TegnElevVin(ws, ELEVLISTE_TEGN_ALT);
      EnsPaintFrame(&e);
      return 0;
    // Draws everything with the active state given in wParam, then restores it. ElementTegning
    // keeps TegnElevVin from publishing current entries and makes Foelg ignore the broadcast.
    case VINDUE_TEGN_MED: {
      const uint8_t aktiv = e.Aktiv;
      e.Aktiv = e.CaptionAktiv = wParam ? 1 : 0;
      ws->ElementTegning = 1;
      TegnElevVin(ws, ELEVLISTE_TEGN_ALT);
      ws->ElementTegning = 0;
      e.Aktiv = e.CaptionAktiv = aktiv;
      TegnHjoerne(ws);
      return 0;
    }
    case VINDUE_SAET_AKTIV:
      e.Aktiv = e.CaptionAktiv = 1;
      return 0;
    case VINDUE_ART:
      return ws->Type;
    case ENS_MINSLOT:
      return e.MinSlot;
    case ENS_TILSTAND:
      return e.Tilstand;
    case ELEVLISTE_SPOERG:
      return 0;
    case ELEVLISTE_LUK:
      DestroyWindow(h);
      return 0;
    case ELEVLISTE_DATA_1:
    case ELEVLISTE_DATA_2:
    case ELEVLISTE_DATA_3:
      Genopbyg(ws);
      return 0;
    case NYB_KLIK:
      ElevVinKnapKommando(ws, static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
      return 0;
  }
  return DefWindowProcA(h, msg, wParam, lParam);
}

bool RegistrerElevVinKlasse(HINSTANCE inst) {
  WNDCLASSA wc;
  std::memset(&wc, 0, sizeof wc);
  // CS_OWNDC lets Opret keep a single DC from GetDC. CS_DBLCLKS delivers WM_LBUTTONDBLCLK.
  wc.style = CS_OWNDC | CS_DBLCLKS;
  wc.lpfnWndProc = ElevVinWndProc;
  wc.hInstance = inst;
  wc.hCursor = LoadCursorA(0, IDC_ARROW);
  wc.lpszClassName = kKlasse;
  return RegisterClassA(&wc) != 0;
}

void AfregistrerElevVinKlasse(HINSTANCE inst) { UnregisterClassA(kKlasse, inst); }

// Fails with 0 when no planning workspace is found. The layout kinds are chosen before the window
// exists, so the size can be computed and clamped to the given rectangle. type becomes the child
// id and the answer to VINDUE_ART.
HWND CreateElevVinWnd(HWND desktop, int venstre, int top, int hoejre, int bund, int type) {
  HWND planVindue = 0;
  ElevPlanWS *plan = FindElevPlanWS(&planVindue);
  if (!plan) return 0;
  auto *ws = static_cast<ElevVinWS *>(calloc(1, sizeof(ElevVinWS)));
  if (!ws) return 0;
  ws->Type = type;
  ws->Bogstav = 'K';
  ws->PlanVindue = planVindue;
  ws->Plan = plan;
  ElevVinArter(ws);
  const int b = std::max(ElevVinBredde(ws, std::max(hoejre - venstre, 0)), 0);
  const int h = std::max(ElevVinHoejde(ws, std::max(bund - top, 0)), 0);
  HWND hwnd = CreateWindowExA(0, kKlasse, "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE, venstre, top, b,
                              h, desktop, static_cast<HMENU>(type), hInst, ws);
  if (!hwnd) {
    if (!ws->hwnd) free(ws);
    return 0;
  }
  return hwnd;
}
