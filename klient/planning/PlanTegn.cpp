// Painting of the plan window, pane by pane, whole or for the cursor's two
// rows and cells only; every colour goes through the panes' EnsDC caches.
#include "PlanTegn.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ENS.h"
#include "FARVER.h"
#include "FF_GRUPPE.h"
#include "FF_PlanFyld.h"
#include "FF_PlanRec.h"
#include "FF_PlanUtil.h"
#include "FONTE.h"
#include "GRIDAKSE.h"
#include "KATALOG.h"
#include "PLANGITTER.h"
#include "PLANTEKST.h"
#include "PlanFold.h"
#include "PlanVindue.h"
#include "RAMME.h"
#include "RECPRED.h"
#include "SWITCH.h"
#include "SWITCHTEGN.h"
#include "TAVOTB.h"

namespace {

// Normal maps every out-of-range index to this one value, so the text-colour cache in SaetTekst
// treats all of them as the same black.
constexpr uint8_t kSortIndeks = kAntalFarver;  // every index of 60 and up draws black
// Glyph codes in TgnFont that PlanTegnMaerke draws on top of each other: the box first, then the
// closed or the open mark over it.
constexpr uint8_t kFoldBoks = 0x82, kFoldLukket = 0x83, kFoldAaben = 0x84;
// Height in pixels of the status line; its fills and its text cells all use it.
constexpr int kStatusHoejde = 11;

// ---- Colours through the DC's cache.

uint8_t Normal(uint8_t f) { return f < kAntalFarver ? f : kSortIndeks; }
// An index past the table draws black rather than reading outside FarveTab.
COLORREF Farve(uint8_t f) { return f < kAntalFarver ? FarveTab[f] : RGB(0, 0, 0); }
// A table entry without a brush also falls back to the stock black brush, so FillRectIfAny always
// gets a usable brush.
HBRUSH Brush(uint8_t f) {
  return f < kAntalFarver && FarveBrush[f] ? FarveBrush[f] : static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
}

// The EnsDC remembers the index it last set, so SetTextColor runs only on a change; anything else
// that sets the DC's text colour would leave this cache out of step.
void SaetTekst(EnsDC *dc, uint8_t f) {
  f = Normal(f);
  if (dc->TekstFarve == f) return;
  SetTextColor(dc->hdc, Farve(f));
  dc->TekstFarve = f;
}

// Fills l..r by t..b, right and bottom exclusive as in a RECT, in palette colour f.
void Fyld(EnsDC *dc, uint8_t f, int l, int t, int r, int b) { FillRectIfAny(dc->hdc, Brush(f), l, t, r, b); }

// A figure right and bottom aligned in rc, transparent and clipped to it:
// what DrawText does for one line, without its line breaking, which the
// cells never need.
void HoejreTekst(HDC hdc, const char *t, const RECT &rc) {
  // Measured in the font currently selected in hdc, so any Skrift must be in place before this
  // call.
  const int n = static_cast<int>(strlen(t));
  SIZE str{0, 0};
  GetTextExtentPoint32A(hdc, t, n, &str);
  // Right alignment: with rc.right 50 and a text 30 wide, x is 20; with a text 45 wide in a cell
  // from 10, x is 5 and the clipped path cuts the figure's left end.
  const int x = rc.right - str.cx;
  // A face taller than the cell's text room keeps its top in the cell; only
  // a text too wide for the cell needs clipping.
  const int y = std::max(rc.bottom - static_cast<int>(str.cy), static_cast<int>(rc.top));
  // The plain TextOutA path is taken only when the whole text starts inside the cell.
  if (x >= rc.left)
    TextOutA(hdc, x, y, t, n);
  else
    ExtTextOutA(hdc, x, y, ETO_CLIPPED, &rc, t, static_cast<UINT>(n), nullptr);
}

// Grid lines in the 3-D dark shadow colour (the system colours are fixed,
// so its brush is taken once).
void Streg(EnsDC *dc, int l, int t, int r, int b) {
  // A function-local static, so it is initialised on the first call and shared by every pane after
  // that.
  static const HBRUSH kStreg = GetSysColorBrush(COLOR_3DDKSHADOW);
  FillRectIfAny(dc->hdc, kStreg, l, t, r, b);
}

// A font selected for a scope; the DC's own is put back.
class Skrift {
 public:
  // A null font selects nothing, and gammel_ stays 0, so the destructor restores nothing and the
  // DC keeps its current face.
  Skrift(HDC hdc, HFONT f) : hdc_(hdc), gammel_(f ? SelectObject(hdc, f) : 0) {}
  ~Skrift() {
    if (gammel_) SelectObject(hdc_, gammel_);
  }
  // Copying is deleted so that the old font is put back exactly once, when the one owner leaves
  // its scope.
  Skrift(const Skrift &) = delete;
  Skrift &operator=(const Skrift &) = delete;

 private:
  HDC hdc_;
  HGDIOBJ gammel_;
};

// A stored text field, which may fill its bytes without a terminator.
template <size_t N>
std::string Felt(const char (&f)[N]) {
  // strnlen stops at N, so a field filled to its last byte gives N characters and is never read
  // past its end.
  return std::string(f, strnlen(f, N));
}

// Id 0 means no activity, and the table is not asked.
const AktiRec *Akti(uint32_t n) { return n ? TabRec<AktiRec>(tvakti, n) : nullptr; }
// Goes from the employment record to its employee through meda_id; it is null when either id is 0
// or either record is missing.
const MedaRec *Meda(uint32_t anfo) {
  const AnfoRec *a = anfo ? TabRec<AnfoRec>(tvanfo, anfo) : nullptr;
  return a && a->meda_id ? TabRec<MedaRec>(tvmeda, a->meda_id) : nullptr;
}

// Any nonzero MedaVisning is time mode; TegnPlan puts the same test into the window title.
bool TimeMode(const Plan *p) { return p->MedaVisning != 0; }

// ---- The axes.

uint32_t RaekkeAf(const Plan *p, uint32_t pos) {
  // Positions are 1-based and index 0 of ObjTab is never read; 0 is returned for "no row", and
  // callers skip such rows.
  const uint32_t *obj = p->Ens.ObjTab;  // Ens is packed: read by value
  const uint32_t antal = p->Ens.ObjTabAntal;
  if (!obj || pos == 0 || pos > antal) return 0;
  const uint32_t r = obj[pos];
  // Row objects are also 1-based; a value outside 1..GrundTabAntal, or missing tables, yields 0,
  // so later GrundTab[r] reads stay in range.
  return p->GrundTab && p->ObjTypeTab && r >= 1 && r <= p->GrundTabAntal ? r : 0;
}

// No bounds check is made here: r must come from RaekkeAf, which has already checked it.
uint32_t RaekkeType(const Plan *p, uint32_t r) { return r ? p->ObjTypeTab[r] : 0; }

// Any area other than the left or the right one is taken as the week area (StyrX).
const PlanStyr &Akse(const Plan *p, uint32_t omraade) {
  return omraade == PLAN_OMR_VENSTRE ? p->StyrLX : omraade == PLAN_OMR_HOEJRE ? p->StyrRX : p->StyrX;
}

// The column object at an axis position; 0 outside the axis.
uint32_t KolonneAf(const Plan *p, uint32_t pos, uint32_t omraade) {
  const PlanStyr &s = Akse(p, omraade);
  // Yields the column object at an axis position; it is 0 when the position lies outside 1..Antal
  // or the axis has no object table.
  return s.ObjTab && pos >= 1 && pos <= s.Pos.Antal ? s.ObjTab[pos] : 0;
}

// The column's kind (21–26 and 273 on the left, 31–37 in the weeks, 40–48 on the right, as the
// switches below use them); 0 when the object lies outside its area's type table.
uint32_t KolonneArt(const Plan *p, uint32_t pos, uint32_t omraade) {
  const uint32_t c = KolonneAf(p, pos, omraade);
  if (!c) return 0;
  switch (omraade) {
    case PLAN_OMR_VENSTRE: return p->ObjTypeTabLX && c <= p->VenstreAntal ? p->ObjTypeTabLX[c] : 0;
    case PLAN_OMR_HOEJRE: return p->ObjTypeTabRX && c <= p->HoejreAntal ? p->ObjTypeTabRX[c] : 0;
    default: return p->ObjTypeTabX && c <= p->KolonneAntal ? p->ObjTypeTabX[c] : 0;
  }
}

// The visible columns of an area with their pixels.
struct Kolonne {
  uint32_t pos;
  int x, b;
};

// Columns are walked from position 1, so the walk's cost grows with the scroll offset; it stops at
// the first column that starts at or past the pane's width.
std::vector<Kolonne> SynligeKolonner(const Plan *p, uint32_t omraade, int paneB) {
  std::vector<Kolonne> v;
  const PlanStyr &s = Akse(p, omraade);
  if (!s.ObjTab) return v;
  // One walk, adding each width and its separator, as KolonneStart counts.
  int64_t x = PlanKolonneX(p, 1, omraade);
  // With the walk starting at x = -30 and widths of 20, the first column ends at -10 and is
  // skipped; the second starts at -9 and is kept.
  for (uint32_t pos = 1; pos <= s.Pos.Antal && x < paneB; ++pos) {
    const int b = static_cast<int>(KolonneBreddeIOmraade(p, pos, omraade));
    // A column is kept while its separator at x+b is still at or right of 0, even if none of its
    // cells shows.
    if (x + b >= 0) v.push_back({pos, static_cast<int>(x), b});
    // The +1 is the separator line between columns, matching how PlanKolonneX places them.
    x += b + 1;
  }
  return v;
}

// The rows to paint: the visible ones, or only the cursor's previous and
// present row.
std::vector<uint32_t> Raekker(const Plan *p, bool alle, int paneH) {
  // Row positions only; rows whose object is 0 are dropped later by TegnRaekkeRude.
  std::vector<uint32_t> v;
  const uint32_t antal = p->StyrY.Pos.Antal;
  if (alle) {
    // From the row at the scroll offset: the pixels decide what shows.
    const GridAkse a = p->Ens.AkseY;  // packed: copied
    // Starts from the cell GridPixelTilCelle gives for ScrollY, at least 1, and keeps every row
    // that overlaps the pane.
    for (uint32_t pos = std::max<uint32_t>(GridPixelTilCelle(&a, p->Ens.ScrollY), 1); pos <= antal; ++pos) {
      const int y = PlanRaekkeY(p, pos);
      if (y >= paneH) break;
      if (y + PlanRaekkeHoejde(p) > 0) v.push_back(pos);
    }
    return v;
  }
  // Cursor-only mode repaints the previous and the current row; when they are the same row, the
  // find keeps it from being painted twice.
  for (uint32_t pos : {p->StyrY.Forrige, p->StyrY.Pos.Aktuel}) {
    if (pos < 1 || pos > antal || std::find(v.begin(), v.end(), pos) != v.end()) continue;
    const int y = PlanRaekkeY(p, pos);
    if (y < paneH && y + PlanRaekkeHoejde(p) > 0) v.push_back(pos);
  }
  return v;
}

// The rows' bottom: what lies below it is no row.
int RaekkerBund(const Plan *p) {
  // Every row has the same height, so the bottom is the last row's y plus one height; with no rows
  // it is 0 and the whole pane counts as empty.
  const uint32_t antal = p->StyrY.Pos.Antal;
  return antal ? PlanRaekkeY(p, antal) + PlanRaekkeHoejde(p) : 0;
}

// The empty part of a row pane: below the last row and right of the last
// column, in colour 30.
void TomtOmraade(const Plan *p, EnsDC *dc, int slutX, int paneB, int paneH) {
  // Two fills that do not overlap: the full width below the rows, then the strip right of the last
  // column down to the rows' bottom, cut at the pane's height.
  const int bund = std::max(RaekkerBund(p), 0);
  Fyld(dc, 30, 0, bund, paneB, paneH);
  Fyld(dc, 30, std::max(slutX, 0), 0, paneB, std::min(bund, paneH));
}

// Cursor colours: the first pair while the window is active, the second otherwise.
uint8_t AktuelTekst(const Plan *p) { return p->Ens.Aktiv ? 17 : 19; }
uint8_t AktuelFyld(const Plan *p) { return p->Ens.Aktiv ? 1 : 2; }

// A type-14 row shows as another group's unless its activity is live, no
// team, and the row is of the current group.
bool FremmedOpgave(const Plan *p, const GrundRaekke &g) {
  return IsInaktivAkti(g.Aktivitet) || IsHoldAkti(g.Aktivitet) || g.ffpg_id != p->AktPlanGruppe;
}

// The period column that comes first in the column list; a bar separates
// every later one from what lies before it.
uint32_t FoersteperiodeKolonne(const Plan *p) {
  for (uint32_t c = 1; p->ObjTypeTabX && c <= p->KolonneAntal; ++c)
    if (p->ObjTypeTabX[c] == 32) return c;
  return 0;
}

// PPeriode maps a column object to its position in PeriodeTab; an unmapped column or one outside
// the table counts as not unfolded.
bool PeriodeUdfoldet(const Plan *p, uint32_t c) {
  const uint32_t pos = p->PPeriode ? p->PPeriode[c] : 0;
  return p->PeriodeTab && pos >= 1 && pos <= p->PeriodeAntal && p->PeriodeTab[pos].Udfold;
}

// The raised bars of a period column over top..bund.
void PeriodeBjaelker(const Plan *p, EnsDC *dc, uint32_t c, uint32_t foerste, int x, int b, int top, int bund) {
  // Only period columns after the first get bars; the left bar straddles the column's left edge
  // from x-1 to x+2, and an unfolded period gets a second bar at its right edge.
  if (c == 0 || c == foerste || p->ObjTypeTabX[c] != 32 || bund <= top) return;
  DrawRaisedBar(dc->hdc, Brush(0), x - 1, top, x + 2, bund - 1);
  if (PeriodeUdfoldet(p, c)) DrawRaisedBar(dc->hdc, Brush(0), x + b - 3, top, x + b, bund - 1);
}

// The common fold glyph of the objects of an axis: folded when every one
// toggles open.
uint8_t FaellesFold(const Plan *p, const uint32_t *obj, uint32_t antal, const uint32_t *typer) {
  // An empty or missing axis shows the open mark; the closed mark needs UdfoldSkift to be true for
  // every object from 1 to antal.
  if (!obj || !typer || antal == 0) return kFoldAaben;
  for (uint32_t i = 1; i <= antal; ++i)
    if (!UdfoldSkift(p, typer, obj[i])) return kFoldAaben;
  return kFoldLukket;
}

// ---- Headers.

void TegnHovedCelle(const Plan *p, EnsDC *dc, const Kolonne &k, int paneH, uint8_t fyld, uint8_t tekst,
                    const char *t, int h) {
  // The fill stops one pixel short of the bottom and of the column's end, where the two strokes
  // that follow draw the grid lines.
  Fyld(dc, fyld, k.x, 0, k.x + k.b, paneH - 1);
  Streg(dc, k.x + k.b, 0, k.x + k.b + 1, paneH);
  Streg(dc, k.x, paneH - 1, k.x + k.b + 1, paneH);
  // A header with empty text gets only its fill and lines.
  if (!*t) return;
  // A line wider than its column ("Skema" over four figures) is written in
  // the narrow face, as a figure too wide for its cell is.
  bool smal = false;
  // Each '\n'-separated line is measured in the DC's current face, and the loop stops at the first
  // line that is too wide for the column.
  for (const char *linje = t; *linje && !smal;) {
    const char *slut = strchr(linje, '\n');
    const int n = slut ? static_cast<int>(slut - linje) : static_cast<int>(strlen(linje));
    SIZE str{0, 0};
    GetTextExtentPoint32A(dc->hdc, linje, n, &str);
    smal = str.cx > k.b;
    linje = slut ? slut + 1 : linje + n;
  }
  Skrift s(dc->hdc, smal ? SansFont : 0);
  SaetTekst(dc, tekst);
  SetBkMode(dc->hdc, TRANSPARENT);
  // The text box is h pixels tall, ending 2 above the pane's bottom, with 2 pixels kept clear on
  // each side.
  RECT rc{k.x + 2, paneH - h, k.x + k.b - 2, paneH - 2};
  DrawTextA(dc->hdc, t, -1, &rc, DT_CENTER | DT_BOTTOM | DT_WORDBREAK | DT_NOPREFIX);
}

// Height in pixels for the number of lines: 1 line gives 13, 2 lines give 24, and 3 or more give
// 35.
int LinjeHoejde(const char *t) {
  const int linjer = 1 + static_cast<int>(std::count(t, t + strlen(t), '\n'));
  return linjer >= 3 ? 35 : linjer == 2 ? 24 : 13;
}

// In the left header, only the cursor's column takes the cursor colours.
void TegnLXHoved(const Plan *p, EnsDC *dc, const Kolonne &k, int paneH) {
  const bool aktuel = k.pos == p->StyrLX.Pos.Aktuel;
  const uint8_t fyld = aktuel ? AktuelFyld(p) : 0, tekst = aktuel ? AktuelTekst(p) : 16;
  char t[kPlanTekstLen];
  PlanLXOverskrift(p, KolonneAf(p, k.pos, PLAN_OMR_VENSTRE), t);
  TegnHovedCelle(p, dc, k, paneH, fyld, tekst, t, 13);
  // Position 1 also carries one fold box for every row of the plan, closed only when every row
  // would toggle open.
  if (k.pos == 1) {
    const uint8_t g = FaellesFold(p, p->Ens.ObjTab, p->Ens.ObjTabAntal, p->ObjTypeTab);
    PlanTegnMaerke(dc, kFoldBoks, g, k.x + 2, (paneH - 11) / 2, 8, 11, 0, 0, tekst, fyld);
  }
}

// Header colours by column kind; the cursor column then overrides both of them.
void TegnXHoved(const Plan *p, EnsDC *dc, const Kolonne &k, int paneH, uint32_t foersteperiode) {
  const uint32_t c = KolonneAf(p, k.pos, PLAN_OMR_UGER);
  const uint32_t art = KolonneArt(p, k.pos, PLAN_OMR_UGER);
  uint8_t fyld = 0, tekst = 16;
  switch (art) {
    case 32: fyld = 36, tekst = 10; break;
    case 34: case 35: fyld = 6; break;
    case 36: fyld = 33; break;
    case 37: fyld = 24; break;
    default: break;
  }
  if (k.pos == p->StyrX.Pos.Aktuel) fyld = AktuelFyld(p), tekst = AktuelTekst(p);
  char t[kPlanTekstLen];
  PlanXOverskrift(p, c, t);
  // Two lines over the totals, the periods and the weeks that show their
  // year.
  const bool toLinjer = art == 31 || art == 32 || (art == 33 && strchr(t, '\n'));
  TegnHovedCelle(p, dc, k, paneH, fyld, tekst, t, toLinjer ? 24 : 13);
  // The totals column folds all week columns at once; a period column folds only itself.
  if (art == 31 || art == 32) {
    const uint8_t g = art == 32 ? (UdfoldSkift(p, p->ObjTypeTabX, c) ? kFoldLukket : kFoldAaben)
                                : FaellesFold(p, p->StyrX.ObjTab, p->StyrX.Pos.Antal, p->ObjTypeTabX);
    // The fold mark keeps text colour 16 even on the cursor column; only its background follows
    // the cursor fill.
    PlanTegnMaerke(dc, kFoldBoks, g, k.x + 1, 1, 8, 11, 0, 0, 16, fyld);
  }
  PeriodeBjaelker(p, dc, c, foersteperiode, k.x, k.b, 0, paneH);
}

// Right-area headers take their text height from their own line count, through LinjeHoejde.
void TegnRXHoved(const Plan *p, EnsDC *dc, const Kolonne &k, int paneH) {
  const bool aktuel = k.pos == p->StyrRX.Pos.Aktuel;
  char t[kPlanTekstLen];
  PlanRXOverskrift(p, KolonneAf(p, k.pos, PLAN_OMR_HOEJRE), t);
  TegnHovedCelle(p, dc, k, paneH, aktuel ? AktuelFyld(p) : 0, aktuel ? AktuelTekst(p) : 16, t, LinjeHoejde(t));
}

// One header pane: every visible column, or on a column move the previous
// and present one.
template <typename F>
void TegnHovedRude(const Plan *p, EnsDC *dc, uint32_t omraade, int paneB, int paneH, bool alle, F tegn) {
  // slut ends up just past the last visible column's separator; in full mode the rest of the pane
  // up to paneB is filled with colour 0.
  if (!dc->hdc || paneB <= 0 || paneH <= 0) return;
  const std::vector<Kolonne> kol = SynligeKolonner(p, omraade, paneB);
  const PlanStyr &s = Akse(p, omraade);
  int slut = 0;
  for (const Kolonne &k : kol) {
    slut = k.x + k.b + 1;
    // In column-move mode only the previous and the current column position are painted; the other
    // headers are left as they were.
    if (alle || k.pos == s.Forrige || k.pos == s.Pos.Aktuel) tegn(k);
  }
  if (alle) Fyld(dc, 0, std::max(slut, 0), 0, paneB, paneH);
}

// ---- Caption cells.

void TegnLXCelle(const Plan *p, EnsDC *dc, const Kolonne &k, uint32_t raekkePos, int y, int h, bool linjer) {
  // Precondition: TegnRaekkeRude only calls this for positions whose RaekkeAf is nonzero, so
  // GrundTab[r] is in range.
  const uint32_t r = RaekkeAf(p, raekkePos);
  const GrundRaekke &g = p->GrundTab[r];
  const uint32_t type = RaekkeType(p, r);
  const uint32_t art = KolonneArt(p, k.pos, PLAN_OMR_VENSTRE);
  const PlanFarver f = PlanLXCelleFarve(p, k.pos, raekkePos);
  const int x = k.x, b = k.b;
  const bool aktuelRaekke = raekkePos == p->StyrY.Pos.Aktuel;
  char t[kPlanTekstLen] = "";
  switch (art) {
    // The fold column: only heading rows (activity, employee, task activity and their foreign
    // forms) show a fold mark; all other rows get a plain fill.
    case 21: {
      const uint8_t tekst = aktuelRaekke ? AktuelTekst(p) : 16, fyld = aktuelRaekke ? AktuelFyld(p) : 30;
      const bool hoved = type == PLAN_AKTI || type == PLAN_MEDA || type == PLAN_OPG_AKTI ||
                         type == PLAN_FREMMED_AKTI || type == PLAN_FREMMED_OPG_AKTI;
      if (hoved)
        PlanTegnMaerke(dc, kFoldBoks, UdfoldSkift(p, p->ObjTypeTab, r) ? kFoldLukket : kFoldAaben, x, y, b, h - 1, 2,
                       2, tekst, fyld);
      else
        Fyld(dc, fyld, x, y, x + b, y + h - 1);
      break;
    }
    // The caption text depends on the row type and on Visning; for task and post rows, 'M' shows
    // the activity's text, 'O' the employment's text, and any other view shows none.
    case 22: {
      Fyld(dc, f.Fyld, x, y, x + b, y + h - 1);
      const char v = static_cast<char>(p->Visning);
      switch (type) {
        case PLAN_AKTI: case PLAN_OPG_AKTI: case PLAN_FREMMED_AKTI: case PLAN_FREMMED_OPG_AKTI:
          TegnAktiTekst(p, dc, r, f.Tekst, x, y, b, h);
          break;
        case PLAN_MEDA: case PLAN_SKEMA:
          TegnAnfoTekst(p, dc, r, f.Tekst, x, y);
          break;
        case PLAN_OPG_TIMER: case PLAN_POST: case PLAN_FREMMED_OPG_TIMER:
          if (v == 'M') TegnAktiTekst(p, dc, r, f.Tekst, x, y, b, h);
          else if (v == 'O') TegnAnfoTekst(p, dc, r, f.Tekst, x, y);
          break;
        // In any view but 'A' a subject row shows its employment text; in 'A' it shows
        // PlanFagTekst's text when that returns true.
        case PLAN_FAG: case PLAN_FREMMED_FAG:
          if (v != 'A') TegnAnfoTekst(p, dc, r, f.Tekst, x, y);
          else if (PlanFagTekst(p, r, t)) PlanTegnTekst(dc, t, x, y, b, h, f.Tekst, DT_SINGLELINE | DT_BOTTOM);
          break;
        default: break;
      }
      break;
    }
    // Columns 23 and 24 show the first or the second employee's initials, padded left-aligned to 4
    // characters; only subject rows show them.
    case 23:
    case 24: {
      Fyld(dc, f.Fyld, x, y, x + b, y + h - 1);
      if (type != PLAN_FAG && type != PLAN_FREMMED_FAG) break;
      const uint32_t anfo = art == 23 ? g.Medarbejder1 : g.Medarbejder2;
      const float norm = art == 23 ? g.Minutnorm1 : g.Minutnorm2;
      const MedaRec *m = Meda(anfo);
      if (!m) break;
      snprintf(t, sizeof t, "%-4s", Felt(m->Initialer).c_str());
      // The initials are drawn bold when that employee's minute norm is 0 or more.
      Skrift s(dc->hdc, norm >= 0.0f ? TxtFontFed : 0);
      PlanTegnTekst(dc, t, x, y, b, h, f.Tekst, DT_SINGLELINE | DT_BOTTOM);
      break;
    }
    // Budget and lesson-block columns show figures only in view 'A'; a value of 0 leaves the cell
    // blank after its fill.
    case 25:
    case 26: {
      Fyld(dc, f.Fyld, x, y, x + b, y + h - 1);
      if (p->Visning != 'A') break;
      // FFGRUND_AFLEDT is a flag bit in Budget and is masked off before the figure is shown, as
      // PlanBudgetOverskredet does.
      const uint32_t v = art == 25 ? g.Budget & ~FFGRUND_AFLEDT : g.LektionsBlok;
      const SwitchFelt *sf = ObjSwitchFelt(static_cast<uint32_t>(p->LayoutVenstre.Art), p->LayoutVenstre.Bogstav,
                                           p->LayoutVenstre.SwitchNr,
                                           ObjSwitchFeltIndex(static_cast<uint32_t>(p->LayoutVenstre.Art),
                                                              p->LayoutVenstre.Bogstav, p->LayoutVenstre.SwitchNr, art));
      // The field width comes from the layout's switch field, capped at 10, or is 4 when the field
      // is not found; a budget of 12 at width 4 prints "  12".
      const int felt = sf ? static_cast<int>(std::min<uint32_t>(sf->Tegn, 10)) : 4;
      if (v) snprintf(t, sizeof t, "%*d", felt, static_cast<int>(v));
      PlanTegnTekst(dc, t, x, y, b, h, f.Tekst, DT_SINGLELINE | DT_BOTTOM);
      break;
    }
    case 273: {
      Fyld(dc, f.Fyld, x, y, x + b, y + h - 1);
      const PlanFeltLayout &l = p->LayoutVenstre;
      const uint32_t skph = g.Aktivitet && g.Skolefag ? FindSkph(g.Aktivitet, g.Skolefag) : 0;
      // Skips rows without an activity and subject pair, and layouts with a negative Art.
      if (!skph || l.Art < 0) break;
      char celle[kSwitchTekstLen + 1];
      uint8_t farve = f.Tekst;
      SwitchRaekkeValg valg;
      valg.hwnd = p->hwndPlan;
      const uint32_t i = ObjSwitchFeltIndex(static_cast<uint32_t>(l.Art), l.Bogstav, l.SwitchNr, 273);
      ObjSwitchCelleTekst(static_cast<uint32_t>(l.Art), l.Bogstav, l.SwitchNr, i, &tdskph, &tvskph, skph, &valg, celle,
                          &farve);
      // Terminates the buffer in case ObjSwitchCelleTekst filled every byte.
      celle[kSwitchTekstLen] = 0;
      // The cell pads with blanks; only what fits the field is shown.
      const SwitchFelt *sf = ObjSwitchFelt(static_cast<uint32_t>(l.Art), l.Bogstav, l.SwitchNr, i);
      const uint32_t n = sf ? std::min<uint32_t>(sf->Tegn, kSwitchTekstLen) : 0;
      celle[n] = 0;
      PlanTegnTekst(dc, celle, x, y, b, h, f.Tekst, DT_SINGLELINE | DT_BOTTOM);
      break;
    }
    default:
      Fyld(dc, f.Fyld, x, y, x + b, y + h - 1);
      break;
  }
  // When the whole pane is painted, TegnRaekkeRude draws the grid lines in long strokes, so a
  // single cell draws its own only in cursor mode.
  if (!linjer) return;
  Streg(dc, x + b, y, x + b + 1, y + h);
  Streg(dc, x, y + h - 1, x + b + 1, y + h);
}

// ---- Number cells.

// The day masks of one week column as the rows above left them: rows of
// one activity or employment follow each other, so most cells ask again
// what the cell above asked.
struct DagMasker {
  // kIngen can match no id, so the first row of a column always asks for its masks; one DagMasker
  // belongs to one week column for one paint.
  static constexpr uint32_t kIngen = UINT32_MAX;
  bool periodeKendt = false;
  uint8_t periode = 0;
  uint32_t skoleAkti = kIngen, akti = kIngen, anfo = kIngen;
  uint8_t skole = 0, aktiUd = 0, anfoUd = 0;
};

// The week's day masks in the order they are laid on, later ones winning.
void DagFarver(uint32_t type, const GrundRaekke &g, Uge uge, uint8_t fyld, DagMasker &m, uint8_t dage[5],
               bool *delt) {
  // The school-day mask is kept only for activity and subject rows, and it is refreshed only when
  // such a row's activity changes.
  const bool skoleRaekke = type == PLAN_AKTI || type == PLAN_FAG;
  if (skoleRaekke && m.skoleAkti != g.Aktivitet) m.skoleAkti = g.Aktivitet, m.skole = AktiIkkeSkoleDage(g.Aktivitet, uge);
  // The period mask depends only on the week, so it is asked for once per column.
  if (!m.periodeKendt) m.periodeKendt = true, m.periode = PeriodeUdenforDage(uge);
  if (m.anfo != g.Medarbejder1) m.anfo = g.Medarbejder1, m.anfoUd = AnfoUdenforDage(g.Medarbejder1, uge);
  if (m.akti != g.Aktivitet) m.akti = g.Aktivitet, m.aktiUd = AktiUdenforDage(g.Aktivitet, uge);
  // The masks in their laying order (school, period, employee, activity), each set bit standing
  // for one of the week's five days.
  const uint8_t masker[4] = {static_cast<uint8_t>(skoleRaekke ? m.skole : 0), m.periode, m.anfoUd, m.aktiUd};
  static constexpr uint8_t kFarver[4] = {49, 36, 15, 9};
  *delt = false;
  // Every day starts in the cell's own fill; if every mask is 0, delt stays false and the caller
  // fills the cell whole.
  for (int d = 0; d < 5; ++d) dage[d] = fyld;
  // Later masks overwrite earlier ones: a period mask of 0b00011 and an activity mask of 0b00010
  // give {36, 9, fill, fill, fill}.
  for (int i = 0; i < 4; ++i) {
    if (!masker[i]) continue;
    *delt = true;
    for (int d = 0; d < 5; ++d)
      if (masker[i] & (1u << d)) dage[d] = kFarver[i];
  }
}

// The row types whose week cells may be striped by day.
bool StriberType(uint32_t type) {
  switch (type) {
    case PLAN_AKTI: case PLAN_FAG: case PLAN_MEDA: case PLAN_OPG_AKTI: case PLAN_OPG_TIMER: case PLAN_POST:
    case PLAN_FREMMED_AKTI: case PLAN_FREMMED_FAG: case PLAN_FREMMED_OPG_AKTI: case PLAN_FREMMED_OPG_TIMER:
      return true;
    default:
      return false;
  }
}

// A return of 0 keeps the DC's own face through Skrift; the narrow and bold bits pick one of the
// three other faces.
HFONT CelleSkrift(uint32_t kode) {
  if (kode & PLAN_SKRIFT_SMAL) return (kode & PLAN_SKRIFT_FED) ? SansFontFed : SansFont;
  return (kode & PLAN_SKRIFT_FED) ? TxtFontFed : 0;
}

void TegnTalCelle(const Plan *p, EnsDC *dc, const Kolonne &k, uint32_t raekkePos, int y, int h,
                  uint32_t foersteperiode, bool linjer, DagMasker &masker) {
  const uint32_t r = RaekkeAf(p, raekkePos);
  const uint32_t c = KolonneAf(p, k.pos, PLAN_OMR_UGER);
  const uint32_t art = KolonneArt(p, k.pos, PLAN_OMR_UGER);
  const uint32_t type = RaekkeType(p, r);
  const PlanFarver f = PlanCelleFarve(p, k.pos, raekkePos);
  // The cursor cell is never striped, so the cursor fill always shows in full.
  const bool cursor = k.pos == p->StyrX.Pos.Aktuel && raekkePos == p->StyrY.Pos.Aktuel;
  const int x = k.x, b = k.b, bund = y + h - 1;
  bool delt = false;
  // Stripes are drawn only in week columns (kind 33), and only when the week table exists.
  if (art == 33 && !cursor && StriberType(type) && p->UgeTab) {
    uint8_t dage[5];
    DagFarver(type, p->GrundTab[r], p->UgeTab[c], f.Fyld, masker, dage, &delt);
    if (delt) {
      // Days of one colour side by side are one fill.
      const int del = b / 5;
      for (int d = 0; d < 5;) {
        int e = d + 1;
        while (e < 5 && dage[e] == dage[d]) ++e;
        Fyld(dc, dage[d], x + d * del, y, e == 5 ? x + b : x + e * del, bund);
        d = e;
      }
    }
  }
  if (!delt) Fyld(dc, f.Fyld, x, y, x + b, bund);
  char t[kPlanTekstLen];
  uint8_t tekst = f.Tekst;
  // For the cursor, PlanCelleTekst gets no colour pointer and cannot change the text colour, so
  // the cursor text colour stays as set.
  const uint32_t kode = PlanCelleTekst(p, c, r, t, cursor ? nullptr : &tekst);
  if (t[0]) {
    Skrift s(dc->hdc, CelleSkrift(kode));
    SaetTekst(dc, tekst);
    SetBkMode(dc->hdc, TRANSPARENT);
    RECT rc{x + 2, y, x + b - 2, bund - 1};
    HoejreTekst(dc->hdc, t, rc);
  }
  if (!linjer) return;
  Streg(dc, x + b, y, x + b + 1, y + h);
  // In cursor mode the period bars are redrawn after the cell's lines, so they stay on top of
  // them.
  Streg(dc, x, bund, x + b + 1, y + h);
  PeriodeBjaelker(p, dc, c, foersteperiode, x, b, y, y + h);
}

// ---- Summary cells.

void TegnSumCelle(const Plan *p, EnsDC *dc, const Kolonne &k, uint32_t raekkePos, int y, int h, bool linjer) {
  const uint32_t r = RaekkeAf(p, raekkePos);
  const PlanFarver f = PlanSumCelleFarve(p, k.pos, raekkePos);
  const int x = k.x, b = k.b, bund = y + h - 1;
  // The fill reaches x+b+1 and covers the separator, because the sum area draws no vertical lines
  // (lodret is false for it).
  Fyld(dc, f.Fyld, x, y, x + b + 1, bund);
  char t[kPlanTekstLen];
  uint8_t tekst = f.Tekst;
  const uint32_t smal =
      PlanSumTekst(p, KolonneAf(p, k.pos, PLAN_OMR_HOEJRE), r, t, raekkePos == p->StyrY.Pos.Aktuel ? nullptr : &tekst);
  if (t[0]) {
    Skrift s(dc->hdc, smal ? SansFont : 0);
    SaetTekst(dc, tekst);
    SetBkMode(dc->hdc, TRANSPARENT);
    RECT rc{x + 2, y, x + b - 2, bund - 1};
    HoejreTekst(dc->hdc, t, rc);
  }
  if (linjer) Streg(dc, x, bund, x + b + 1, y + h);
}

// One row pane: the cells of the rows to paint by the visible columns. A
// whole pane gets its grid lines in one stroke per row and per column (the
// columns' only with lodret) after its cells; a cell painted alone draws
// its own. The columns painted are the answer.
template <typename F>
std::vector<Kolonne> TegnRaekkeRude(const Plan *p, EnsDC *dc, uint32_t omraade, int paneB, int paneH, bool alle,
                                    bool lodret, F tegn) {
  // Returns the visible columns, which the callers use to draw their period bars and the pane's
  // edge.
  if (!dc->hdc || paneB <= 0 || paneH <= 0) return {};
  const std::vector<Kolonne> kol = SynligeKolonner(p, omraade, paneB);
  const int h = PlanRaekkeHoejde(p);
  const int slut = kol.empty() ? 0 : kol.back().x + kol.back().b + 1;
  int top = paneH, bund = 0;
  for (uint32_t pos : Raekker(p, alle, paneH)) {
    // Row positions without a row object are skipped, which is what makes the GrundTab reads in
    // the cell painters safe.
    if (!RaekkeAf(p, pos)) continue;
    const int y = PlanRaekkeY(p, pos);
    // The last argument is linjer: only a cursor-only paint asks each cell to draw its own grid
    // lines.
    for (const Kolonne &k : kol) tegn(k, pos, y, h, !alle);
    if (!alle || kol.empty()) continue;
    Streg(dc, kol.front().x, y + h - 1, slut, y + h);
    // top and bund track the painted rows' extent, so the vertical strokes cover the rows and
    // never the empty area below them.
    top = std::min(top, y);
    bund = std::max(bund, y + h);
  }
  if (!alle) return kol;
  for (const Kolonne &k : kol)
    if (lodret && bund > top) Streg(dc, k.x + k.b, top, k.x + k.b + 1, bund);
  TomtOmraade(p, dc, slut, paneB, paneH);
  return kol;
}

// True when no full-repaint bit is set; the cell area then repaints only the cursor's old and new
// cell.
bool KunCursor(uint32_t flag) { return !(flag & (PLAN_TEGN_ALT | PLAN_TEGN_HOVEDER | PLAN_TEGN_RAEKKER)); }

// The room a status-line piece takes: 8 pixels a character, or what the
// bold face really needs where it runs wider, so that no piece covers the
// end of the one before.
int StatusBredde(EnsDC *dc, const char *t, bool fed) {
  Skrift s(dc->hdc, fed ? TxtFontFed : TxtFont);
  const int n = static_cast<int>(strlen(t));
  SIZE str{0, 0};
  GetTextExtentPoint32A(dc->hdc, t, n, &str);
  return std::max(8 * n, static_cast<int>(str.cx));
}

// A piece of the status line at x; the x after it, 3 more after a label.
int StatusTekst(EnsDC *dc, int x, uint8_t fyld, const char *t, bool fed) {
  // b is the room the piece is given, and it may be wider than the text itself.
  const int b = StatusBredde(dc, t, fed);
  Skrift s(dc->hdc, fed ? TxtFontFed : TxtFont);
  TegnTekstCelle(dc, x, 0, fyld, 16, t, 0, 0);
  // The piece's room beyond its text is painted too: a longer text drawn
  // there before would show through after the label.
  SIZE str{0, 0};
  GetTextExtentPoint32A(dc->hdc, t, static_cast<int>(strlen(t)), &str);
  // A bold piece is a label, and the 3 extra pixels separate it from the value that follows it.
  const int slut = x + b + (fed ? 3 : 0);
  Fyld(dc, 0, x + static_cast<int>(str.cx), 0, slut, kStatusHoejde);
  return slut;
}

}  // namespace

// ==================================================================== geometry

int PlanRaekkeHoejde(const Plan *plan) {
  // Every row has the same height: the leading edge, the cell and the trailing edge of the Y axis
  // added together.
  const GridAkse a = plan->Ens.AkseY;  // packed: copied
  return static_cast<int>(a.Forkant + a.CelleBredde + a.Bagkant);
}

// The subtraction is done in 64 bits so that a row above the scroll offset gets a negative y
// instead of a wrapped one.
int PlanRaekkeY(const Plan *plan, uint32_t pos) {
  const GridAkse a = plan->Ens.AkseY;
  return static_cast<int>(static_cast<int64_t>(GridCelleStart(&a, pos)) - static_cast<int64_t>(plan->Ens.ScrollY));
}

// The week area scrolls by pixels through ScrollX; the side areas scroll by whole columns.
int PlanKolonneX(const Plan *plan, uint32_t pos, uint32_t omraade) {
  const int64_t start = KolonneStart(plan, pos, omraade);
  if (omraade == PLAN_OMR_UGER) return static_cast<int>(start - static_cast<int64_t>(plan->Ens.ScrollX));
  // In a side area, x is measured from the start of its first shown position (at least 1): with
  // Foerste at 3, column 3 sits at x 0.
  const uint32_t foerste = std::max<uint32_t>(Akse(plan, omraade).Pos.Foerste, 1);
  return static_cast<int>(start - static_cast<int64_t>(KolonneStart(plan, foerste, omraade)));
}

// ==================================================================== primitives

void PlanTegnTekst(EnsDC *dc, const char *tekst, int x, int y, int bredde, int hoejde, uint8_t farve, UINT flag) {
  // A null or empty text draws nothing and leaves the cached text colour unchanged.
  if (!dc || !dc->hdc || !tekst || !*tekst) return;
  SaetTekst(dc, farve);
  SetBkMode(dc->hdc, TRANSPARENT);
  // The box starts 2 pixels in from x, and ends 2 pixels up from the bottom when the text is
  // bottom-aligned.
  RECT rc{x + 2, y, x + bredde, y + hoejde - ((flag & DT_BOTTOM) ? 2 : 0)};
  DrawTextA(dc->hdc, tekst, -1, &rc, flag | DT_NOPREFIX);
}

// Both glyphs are drawn at the same point over a transparent background, so the second one lands
// on top of the first.
void PlanTegnMaerke(EnsDC *dc, uint8_t tegn1, uint8_t tegn2, int x, int y, int bredde, int hoejde, int dx, int dy,
                    uint8_t tekst, uint8_t bk) {
  if (!dc || !dc->hdc) return;
  Fyld(dc, bk, x, y, x + bredde, y + hoejde);
  Skrift s(dc->hdc, TgnFont);
  SaetTekst(dc, tekst);
  SetBkMode(dc->hdc, TRANSPARENT);
  const char t1 = static_cast<char>(tegn1), t2 = static_cast<char>(tegn2);
  TextOutA(dc->hdc, x + dx, y + dy, &t1, 1);
  TextOutA(dc->hdc, x + dx, y + dy, &t2, 1);
}

void PlanTegnTal(EnsDC *dc, long vaerdi, int felt, int x, int y, int bredde, int hoejde, uint8_t bk, uint8_t tekst) {
  if (!dc || !dc->hdc) return;
  Fyld(dc, bk, x, y, x + bredde, y + hoejde);
  char t[32];
  // The width is clamped to 0..20 so the result fits the 32-byte buffer, and n is capped in case
  // snprintf reports a cut-off text.
  const int n = snprintf(t, sizeof t, "%*ld", std::clamp(felt, 0, 20), vaerdi);
  SaetTekst(dc, tekst);
  SetBkMode(dc->hdc, TRANSPARENT);
  TextOutA(dc->hdc, x, y, t, std::min(n, static_cast<int>(sizeof t) - 1));
  Streg(dc, x + bredde, y, x + bredde + 1, y + hoejde);
}

// ==================================================================== colours

bool PlanBudgetOverskredet(const Plan *plan, uint32_t raekke) {
  // A missing table or a row outside 1..GrundTabAntal counts as not over budget.
  if (!plan || !plan->GrundTab || raekke == 0 || raekke > plan->GrundTabAntal) return false;
  const GrundRaekke &g = plan->GrundTab[raekke];
  const int64_t budget = g.Budget & ~FFGRUND_AFLEDT;
  // SumLektioner is read as signed tenths and rounded to whole lessons: 25 gives 3 and 24 gives 2
  // for values of 0 or more.
  const int64_t lektioner = (static_cast<int64_t>(static_cast<int32_t>(g.SumLektioner)) + 5) / 10;
  // A budget of 0 is never exceeded; with a budget of 2 and SumLektioner at 25, 3 > 2 and the row
  // is over budget.
  return budget != 0 && lektioner > budget;
}

bool AktiKanPlanlaegges(uint32_t akti, uint32_t gruppe, Dato fra, Dato til) {
  const AktiRec *a = Akti(akti);
  if (!a || !gruppe || !TabRec<FfpgRec>(tvffpg, gruppe)) return false;
  // Every condition must hold: a status from 10 to 29, the top bit of Gruppe clear, dates
  // overlapping fra..til, a team activity, a 'K' relation to the group, not cancelled and not
  // deleted.
  return a->Status >= 10 && a->Status <= 29 && !(a->Gruppe & 0x80000000u) && a->Fradato <= til &&
         a->Tildato >= fra && IsHoldAkti(akti) && FindPgRel(gruppe, akti, 'K') != 0 && a->Aflyst == 'N' &&
         a->Slettet_i_EASY == 0;
}

PlanFarver PlanLXCelleFarve(const Plan *plan, uint32_t kolonnePos, uint32_t raekkePos) {
  // The cursor cell wins over every rule below.
  if (kolonnePos == plan->StyrLX.Pos.Aktuel && raekkePos == plan->StyrY.Pos.Aktuel)
    return {AktuelTekst(plan), AktuelFyld(plan)};
  const uint32_t r = RaekkeAf(plan, raekkePos);
  // A position without a row object gets the default colours.
  if (!r) return {16, 30};
  const GrundRaekke &g = plan->GrundTab[r];
  const uint32_t type = RaekkeType(plan, r);
  const char v = static_cast<char>(plan->Visning);
  const uint8_t akti = tdakti.VisKlasse, meda = tdmeda.VisKlasse;
  PlanFarver f{16, 30};
  switch (KolonneArt(plan, kolonnePos, PLAN_OMR_VENSTRE)) {
    case 22:
      switch (type) {
        case PLAN_AKTI: case PLAN_OPG_AKTI: f = {akti, 45}; break;
        case PLAN_FAG:
          if (v == 'A' && g.Skjult) f.Fyld = 36;
          if (v != 'A' && TimeMode(plan)) f.Fyld = 48;
          break;
        case PLAN_MEDA: f = {meda, 46}; break;
        case PLAN_OPG_TIMER:
          f.Fyld = TimeMode(plan) ? 30 : 48;
          if (v == 'M') f.Tekst = akti;
          if (v == 'O') f.Tekst = meda;
          break;
        case PLAN_POST: case PLAN_FREMMED_OPG_TIMER:
          f.Fyld = 45;
          if (v == 'M') f.Tekst = 5;
          if (v == 'O') f.Tekst = meda;
          break;
        case PLAN_FREMMED_AKTI: case PLAN_FREMMED_OPG_AKTI: f = {5, 45}; break;
        case PLAN_SKEMA: f.Fyld = 47; break;
        default: break;
      }
      break;
    case 23:
    case 24: {
      // The column kind is looked up again to choose between the first and the second employee.
      const uint32_t anfo = KolonneArt(plan, kolonnePos, PLAN_OMR_VENSTRE) == 23 ? g.Medarbejder1 : g.Medarbejder2;
      f = {static_cast<uint8_t>(IsInaktivAnfo(anfo) ? 5 : meda), 46};
      break;
    }
    case 25: f = {static_cast<uint8_t>(PlanBudgetOverskredet(plan, r) ? 8 : 16), static_cast<uint8_t>(type == PLAN_FAG ? 30 : 45)}; break;
    case 26: f = type == PLAN_FAG ? PlanFarver{16, 30} : PlanFarver{akti, 45}; break;
    case 273: f = {16, 0}; break;
    default: break;
  }
  // Foreign task rows and foreign subject rows override whatever colour their column chose.
  if ((type == PLAN_OPG_TIMER && FremmedOpgave(plan, g)) || type == PLAN_FREMMED_FAG) f = {5, 45};
  return f;
}

PlanFarver PlanCelleFarve(const Plan *plan, uint32_t kolonnePos, uint32_t raekkePos) {
  // Same cursor test as in TegnTalCelle, so the cursor cell never gets a stripe or a status
  // colour.
  if (kolonnePos == plan->StyrX.Pos.Aktuel && raekkePos == plan->StyrY.Pos.Aktuel)
    return {AktuelTekst(plan), AktuelFyld(plan)};
  const uint32_t r = RaekkeAf(plan, raekkePos);
  if (!r) return {16, 30};
  const GrundRaekke &g = plan->GrundTab[r];
  const uint32_t type = RaekkeType(plan, r);
  const uint32_t c = KolonneAf(plan, kolonnePos, PLAN_OMR_UGER);
  const uint32_t art = KolonneArt(plan, kolonnePos, PLAN_OMR_UGER);
  const bool timer = TimeMode(plan);
  PlanFarver f{16, 30};
  switch (type) {
    // Heading rows return at once, and so do all row types not named in this switch; only subject,
    // task and post rows go on to the column rules.
    case PLAN_AKTI: case PLAN_OPG_AKTI: case PLAN_FREMMED_AKTI: case PLAN_FREMMED_OPG_AKTI: return {16, 45};
    case PLAN_MEDA: return {16, 46};
    case PLAN_SKEMA: return {16, 47};
    case PLAN_FAG:
      if (plan->Visning != 'A' && timer) return {16, 48};
      // The fill 9 check runs only in a sub-view and only on a period column.
      if (plan->UnderVisning != 0 && art == 32) {
        // Monday of the period's first week to Friday of its last.
        const uint32_t pos = plan->PPeriode ? plan->PPeriode[c] : 0;
        if (plan->PeriodeTab && pos >= 1 && pos <= plan->PeriodeAntal) {
          const PeriodePost &pp = plan->PeriodeTab[pos];
          const Uge fra = pp.Frauge, til = pp.Tiluge;
          if (!AktiKanPlanlaegges(g.Aktivitet, plan->AktPlanGruppe, UgeDagTilDato(fra, 1), UgeDagTilDato(til, 5)))
            f.Fyld = 9;
        }
      }
      break;
    case PLAN_OPG_TIMER:
      if (!timer) return {16, 48};
      break;
    case PLAN_POST: case PLAN_FREMMED_FAG: case PLAN_FREMMED_OPG_TIMER:
      f.Fyld = 45;
      // Post and foreign rows outside time mode keep fill 45 and skip the status colours.
      if (!timer) return f;
      break;
    default:
      return f;
  }
  switch (art) {
    case 31: f.Tekst = 16; break;
    case 32:
      if (plan->UnderVisning == 0) f.Tekst = 10;
      break;
    case 33: {
      const UgeIndeks u = plan->UgeTab ? UgeTilIndeks(plan->UgeTab[c]) : 0;
      const TalPost *t = g.TalTab && u >= 1 && u <= plan->UgeAntal ? &g.TalTab[u] : nullptr;
      // The status word is chosen by the sub-view: 1 reads RetStatus, 2 reads EksStatus, and any
      // other value reads PlanStatus; it is 0 for a week outside UgeTab or TalTab.
      const uint32_t s = !t ? 0 : plan->UnderVisning == 1 ? t->RetStatus : plan->UnderVisning == 2 ? t->EksStatus
                                                                                                    : t->PlanStatus;
      // The text rules run in order, so later ones win: with s = 16 the text becomes 10; any s
      // with bit 256 set ends at 8. Independently, s & 3 sets fill 46.
      f.Fyld = 30;
      if (s & 8) f.Tekst = 16;
      if ((s & 17) == 16 || (s & 65) == 64) f.Tekst = 10;
      if ((s & 256) || (!(s & 24) && (s & 5) && plan->UnderVisning == 0)) f.Tekst = 8;
      if (s & 3) f.Fyld = 46;
      break;
    }
    default: break;
  }
  // Totals columns, and period columns in the main sub-view, always take fill 0, whatever was
  // chosen above.
  if (art == 31 || (art == 32 && plan->UnderVisning == 0)) f.Fyld = 0;
  // Foreign and post rows take fill 45 last of all, over every column rule.
  if ((type == PLAN_OPG_TIMER && FremmedOpgave(plan, g)) || type == PLAN_POST || type == PLAN_FREMMED_FAG ||
      type == PLAN_FREMMED_OPG_TIMER)
    f.Fyld = 45;
  return f;
}

PlanFarver PlanSumCelleFarve(const Plan *plan, uint32_t kolonnePos, uint32_t raekkePos) {
  // In the sum area the whole current row takes fixed colours, whether or not the window is
  // active.
  if (raekkePos == plan->StyrY.Pos.Aktuel) return {19, 2};
  const uint32_t r = RaekkeAf(plan, raekkePos);
  if (!r) return {16, 30};
  const GrundRaekke &g = plan->GrundTab[r];
  const uint32_t type = RaekkeType(plan, r);
  const uint32_t art = KolonneArt(plan, kolonnePos, PLAN_OMR_HOEJRE);
  const bool timer = TimeMode(plan);
  PlanFarver f{16, 30};
  // Kinds 40 and 42 are coloured by column; every other kind is coloured by row type.
  if (art == 40) {
    f.Fyld = 48;
  } else if (art == 42) {
    f.Fyld = type == PLAN_FAG ? 30 : 45;
    if (PlanBudgetOverskredet(plan, r)) f.Tekst = 8;
  } else {
    switch (type) {
      case PLAN_AKTI: case PLAN_OPG_AKTI: case PLAN_POST: case PLAN_FREMMED_AKTI: case PLAN_FREMMED_FAG:
      case PLAN_FREMMED_OPG_AKTI: case PLAN_FREMMED_OPG_TIMER:
        f.Fyld = 45;
        break;
      case PLAN_FAG: f.Fyld = plan->Visning == 'A' || !timer ? 30 : 48; break;
      case PLAN_MEDA: f.Fyld = 46; break;
      case PLAN_OPG_TIMER: f.Fyld = !timer ? 48 : FremmedOpgave(plan, g) ? 45 : 30; break;
      case PLAN_SKEMA: f.Fyld = 47; break;
      default: break;
    }
  }
  // In view 'M', kinds 41 and 48 override the fill chosen above.
  if (plan->Visning == 'M' && art == 41) f.Fyld = 39;
  if (plan->Visning == 'M' && art == 48) f.Fyld = 42;
  return f;
}

// ==================================================================== panes

void TegnPlanOverskrifter(Plan *plan, uint32_t flag) {
  if (!plan || !plan->Ens.ObjTab) return;
  // ALT or HOVEDER repaints every header; KOLONNE alone repaints only the previous and the current
  // column in each of the three header panes.
  const bool alle = flag & (PLAN_TEGN_ALT | PLAN_TEGN_HOVEDER);
  if (!alle && !(flag & PLAN_TEGN_KOLONNE)) return;
  Ens &e = plan->Ens;
  // Corner panes: index 0 is the left area's header, and index 1 is the right area's header.
  const int hjB0 = e.HjoerneB[0], hjH0 = e.HjoerneH[0], hjB1 = e.HjoerneB[1], hjH1 = e.HjoerneH[1];
  const int kolB = e.RudeB[ENS_KOLHOVED], kolH = e.RudeH[ENS_KOLHOVED];
  TegnHovedRude(plan, &e.dc[ENSDC_HJOERNE_V], PLAN_OMR_VENSTRE, hjB0, hjH0, alle,
                [&](const Kolonne &k) { TegnLXHoved(plan, &e.dc[ENSDC_HJOERNE_V], k, hjH0); });
  const uint32_t foerste = FoersteperiodeKolonne(plan);
  TegnHovedRude(plan, &e.dc[ENSDC_KOLHOVED], PLAN_OMR_UGER, kolB, kolH, alle,
                [&](const Kolonne &k) { TegnXHoved(plan, &e.dc[ENSDC_KOLHOVED], k, kolH, foerste); });
  TegnHovedRude(plan, &e.dc[ENSDC_HJOERNE_H], PLAN_OMR_HOEJRE, hjB1, hjH1, alle,
                [&](const Kolonne &k) { TegnRXHoved(plan, &e.dc[ENSDC_HJOERNE_H], k, hjH1); });
}

void TegnPlanRaekker(Plan *plan, uint32_t flag) {
  if (!plan || !plan->Ens.ObjTab) return;
  const bool alle = flag & (PLAN_TEGN_ALT | PLAN_TEGN_RAEKKER);
  // A KOLONNE or RAEKKE flag alone repaints just the cursor's rows in the left panel.
  if (!alle && !(flag & (PLAN_TEGN_KOLONNE | PLAN_TEGN_RAEKKE))) return;
  Ens &e = plan->Ens;
  EnsDC *dc = &e.dc[ENSDC_RAEKKEHOVED];
  TegnRaekkeRude(plan, dc, PLAN_OMR_VENSTRE, e.RudeB[ENS_RAEKKEHOVED], e.RudeH[ENS_RAEKKEHOVED], alle, true,
                 [&](const Kolonne &k, uint32_t pos, int y, int h, bool linjer) {
                   TegnLXCelle(plan, dc, k, pos, y, h, linjer);
                 });
}

void TegnPlanCelleOmraade(Plan *plan, uint32_t flag) {
  if (!plan || !plan->Ens.ObjTab) return;
  Ens &e = plan->Ens;
  EnsDC *dc = &e.dc[ENSDC_CELLER];
  const int paneB = e.RudeB[ENS_CELLER], paneH = e.RudeH[ENS_CELLER];
  if (!dc->hdc || paneB <= 0 || paneH <= 0) return;
  const uint32_t foerste = FoersteperiodeKolonne(plan);
  const int h = PlanRaekkeHoejde(plan);
  // Any of ALT, HOVEDER or RAEKKER repaints the whole cell area, so a header repaint repaints the
  // cells as well.
  if (!KunCursor(flag)) {
    // One mask cache per week-column position, indexed by k.pos, so that the rows painted top to
    // bottom share what the row above asked.
    std::vector<DagMasker> masker(plan->StyrX.Pos.Antal + 1);
    const std::vector<Kolonne> kol = TegnRaekkeRude(
        plan, dc, PLAN_OMR_UGER, paneB, paneH, true, true,
        [&](const Kolonne &k, uint32_t pos, int y, int hh, bool linjer) {
          TegnTalCelle(plan, dc, k, pos, y, hh, foerste, linjer, masker[k.pos]);
        });
    // The period bars over the whole column, after its lines.
    const int bund = std::min(RaekkerBund(plan), paneH), top = std::max(PlanRaekkeY(plan, 1), 0);
    for (const Kolonne &k : kol)
      PeriodeBjaelker(plan, dc, KolonneAf(plan, k.pos, PLAN_OMR_UGER), foerste, k.x, k.b, top, bund);
    return;
  }
  // Without KOLONNE or RAEKKE there is no cursor move, and nothing is painted.
  if (!(flag & (PLAN_TEGN_KOLONNE | PLAN_TEGN_RAEKKE))) return;
  // The old cursor cell and the new one.
  const std::pair<uint32_t, uint32_t> celler[2] = {{plan->StyrX.Forrige, plan->StyrY.Forrige},
                                                    {plan->StyrX.Pos.Aktuel, plan->StyrY.Pos.Aktuel}};
  for (int i = 0; i < 2; ++i) {
    const auto [kol, raekke] = celler[i];
    // When the cursor has not moved, the cell is painted once only.
    if (i == 1 && celler[0] == celler[1]) break;
    if (!RaekkeAf(plan, raekke) || !KolonneAf(plan, kol, PLAN_OMR_UGER)) continue;
    const int x = PlanKolonneX(plan, kol, PLAN_OMR_UGER), y = PlanRaekkeY(plan, raekke);
    const int b = static_cast<int>(KolonneBreddeIOmraade(plan, kol, PLAN_OMR_UGER));
    // Cells wholly outside the pane are skipped; each painted cell gets a fresh, empty mask cache.
    if (x >= paneB || x + b < 0 || y >= paneH || y + h <= 0) continue;
    DagMasker masker;
    TegnTalCelle(plan, dc, Kolonne{kol, x, b}, raekke, y, h, foerste, true, masker);
  }
}

void TegnPlanSumOmraade(Plan *plan, uint32_t flag) {
  if (!plan || !plan->Ens.ObjTab) return;
  const bool alle = flag & (PLAN_TEGN_ALT | PLAN_TEGN_RAEKKER);
  if (!alle && !(flag & (PLAN_TEGN_KOLONNE | PLAN_TEGN_RAEKKE))) return;
  Ens &e = plan->Ens;
  // The sum area is painted only when its window exists.
  if (!e.hwndHoejre) return;
  EnsDC *dc = &e.dc[ENSDC_HOEJRE];
  const int paneB = e.RudeB[ENS_HOEJRE], paneH = e.RudeH[ENS_HOEJRE];
  // lodret is false here: the sum columns get no vertical strokes, and TegnSumCelle covers the
  // separators.
  TegnRaekkeRude(plan, dc, PLAN_OMR_HOEJRE, paneB, paneH, alle, false,
                 [&](const Kolonne &k, uint32_t pos, int y, int h, bool linjer) {
                   TegnSumCelle(plan, dc, k, pos, y, h, linjer);
                 });
  if (!dc->hdc || paneB <= 0 || paneH <= 0) return;
  // The area's right edge.
  const std::vector<Kolonne> kol = SynligeKolonner(plan, PLAN_OMR_HOEJRE, paneB);
  if (!kol.empty()) {
    // The right edge of the last visible column gets one line, down to the rows' bottom.
    const int x = kol.back().x + kol.back().b;
    Streg(dc, x, 0, x + 1, std::min(RaekkerBund(plan), paneH));
  }
}

void TegnPlanStatusLinie(Plan *plan) {
  Ens &e = plan->Ens;
  EnsDC *dc = &e.dc[ENSDC_TOOLBAR];
  const HWND tb = e.hwndToolbar;
  if (!dc->hdc || !tb) return;
  // The usable width is asked of the toolbar; a width of 0 or less paints nothing.
  const int B = static_cast<int>(SendMessageA(tb, TB_RUDEBREDDE, 0, 0));
  if (B <= 0) return;
  const FfpgRec *g = plan->AktPlanGruppe ? TabRec<FfpgRec>(tvffpg, plan->AktPlanGruppe) : nullptr;
  char t[kPlanTekstLen], datoer[32];
  snprintf(datoer, sizeof datoer, "%u-%u", g ? g->Fradato : 0u, g ? g->Tildato : 0u);
  int x = StatusTekst(dc, 0, 0, "Plan gruppe: ", true);
  uint8_t fyld = 0;
  // A group owned by another institution is shown with a coloured fill and its owner's number
  // before its name.
  const bool fremmed = g && g->Ejer != PlanEgenInst();
  if (fremmed) fyld = 36;
  // The name gives way where the line is short of room: the period and its
  // dates follow it in full.
  std::string navn = g ? Felt(g->Navn) : "";
  // The room left for the name once the period label (with its 3-pixel gap) and the dates are set
  // aside.
  const int plads = B - x - (StatusBredde(dc, "Periode: ", true) + 3) - StatusBredde(dc, datoer, false);
  for (;;) {
    if (fremmed)
      snprintf(t, sizeof t, "%d-%s ", g->Ejer, navn.c_str());
    else
      snprintf(t, sizeof t, "%s ", navn.c_str());
    // The name loses one character at a time until the piece fits; an empty name stops the loop
    // even if the piece still does not fit.
    if (navn.empty() || StatusBredde(dc, t, false) <= plads) break;
    navn.pop_back();
  }
  x = StatusTekst(dc, x, fyld, t, false);
  x = StatusTekst(dc, x, 0, "Periode: ", true);
  x = StatusTekst(dc, x, 0, datoer, false);
  // Clears the rest of the line, so a longer line drawn earlier leaves nothing behind.
  Fyld(dc, 0, x, 0, B, kStatusHoejde);
  static const char kOpg[] = "Opg. periode";
  // Placed 5 pixels from the right edge, and shown only in view 'M' in the main sub-view, and only
  // if it does not overlap the dates.
  const int opgX = B - 5 - StatusBredde(dc, kOpg, true);
  if (plan->Visning == 'M' && plan->UnderVisning == 0 && opgX >= x) StatusTekst(dc, opgX, 0, kOpg, true);
}

// ==================================================================== the whole

void OpdaterPlanVindue(Plan *plan, bool relayout) {
  // Without relayout nothing happens, not even a repaint.
  if (!plan || !relayout) return;
  PlanHScrollInfo(plan);
  PlanVScrollInfo(plan);
  TegnPlan(plan, PLAN_TEGN_ALT);
}

void TegnPlan(Plan *plan, uint32_t flag) {
  if (!plan || !plan->Ens.ObjTab) return;
  Ens &e = plan->Ens;
  GridPos &y = plan->StyrY.Pos;
  // The current row is brought into 1..Antal before any pane reads it; with no rows it is left as
  // it is.
  if (y.Antal) y.Aktuel = std::clamp<uint32_t>(y.Aktuel, 1, y.Antal);
  if (e.EgenRamme) {
    const char *titel = plan->UnderVisning == 1   ? "Planlægning - TAVO - Rettearbejde"
                        : plan->UnderVisning == 2 ? "Planlægning - TAVO - Eksametid"
                        : TimeMode(plan)          ? "Planlægning - TAVO  [TIME-MODE]"
                                                  : "Planlægning - TAVO  [LEKTION-MODE]";
    snprintf(e.Titel, sizeof e.Titel, "%s", titel);
    EnsPaintCaption(&e);
  }
  if (e.hwndToolbar) TegnPlanStatusLinie(plan);
  TegnPlanOverskrifter(plan, flag);
  TegnPlanRaekker(plan, flag);
  TegnPlanCelleOmraade(plan, flag);
  TegnPlanSumOmraade(plan, flag);
  // Must run after every pane: the next cursor-only paint uses Forrige to know which old cells to
  // repaint.
  for (PlanStyr *s : {&plan->StyrX, &plan->StyrY, &plan->StyrZ, &plan->StyrLX, &plan->StyrRX})
    s->Forrige = s->Pos.Aktuel;
  HWND *knapper = e.hwndSwitchButtons;
  // Each switch button is repainted by sending it WM_PAINT directly.
  for (uint32_t i = 0; knapper && i < plan->LayoutPlanListe.Knapper; ++i)
    if (knapper[i]) SendMessageA(knapper[i], WM_PAINT, 0, 0);
  // Only the active plan window moves the tables' current records and the selection.
  if (!e.Aktiv) return;
  const uint32_t r = PlanAktuelRaekke(plan);
  if (r && plan->GrundTab && plan->ObjTypeTab && r <= plan->GrundTabAntal) {
    const GrundRaekke &g = plan->GrundTab[r];
    uint32_t anfo = g.Medarbejder1;
    // For a subject row, views other than 'A' set no employment, and 'A' uses the second employee
    // when the left cursor is on column kind 24 and that employee exists.
    if (plan->ObjTypeTab[r] == PLAN_FAG) {
      const bool m2 = KolonneArt(plan, plan->StyrLX.Pos.Aktuel, PLAN_OMR_VENSTRE) == 24 && g.Medarbejder2;
      anfo = plan->Visning != 'A' ? 0 : m2 ? g.Medarbejder2 : g.Medarbejder1;
    }
    // A heading names only one of the two: the other one the user came from
    // stays current, so that the next view finds it again.
    if (g.Aktivitet) tvakti.AktuelRec = g.Aktivitet;
    if (anfo) tvanfo.AktuelRec = anfo;
  }
  // The selected object and the period are refreshed only after the cursor has been clamped and
  // the panes painted.
  plan->ValgtObjekt = PlanCelleObjekt(plan);
  SaetPlanPeriode(plan);
}
