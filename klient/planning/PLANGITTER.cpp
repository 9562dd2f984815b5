// Grid layout, pixel scrolling over columns of unequal widths, and the
// drawing of field lines for the planning module's windows.
#include "PLANGITTER.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "FARVER.h"
#include "FF_PlanUtil.h"
#include "GRIDAKSE.h"
#include "SWITCHTEGN.h"

namespace {

// An unknown area gives null, so Antal and the widths read 0.
const PlanStyr *Akse(const Plan *plan, uint32_t omraade) {
  switch (omraade) {
    case PLAN_OMR_VENSTRE: return &plan->StyrLX;
    case PLAN_OMR_UGER: return &plan->StyrX;
    case PLAN_OMR_HOEJRE: return &plan->StyrRX;
    default: return nullptr;
  }
}

uint32_t Antal(const Plan *plan, uint32_t omraade) {
  const PlanStyr *s = Akse(plan, omraade);
  return s && s->ObjTab ? s->Pos.Antal : 0;
}

// The width of the cell pane, or 0 when the pane has none.
int64_t Side(const Plan *plan) { return plan->Ens.RudeB[ENS_CELLER] > 0 ? plan->Ens.RudeB[ENS_CELLER] : 0; }

uint32_t Slut(const Plan *plan, uint32_t n) {
  // Columns are separated by one pixel, so this is the separator pixel just past column n. With
  // widths 30 and 40, column 1 ends at 30, and column 2 starts at 31 and ends at 71.
  return KolonneStart(plan, n, PLAN_OMR_UGER) + KolonneBreddeIOmraade(plan, n, PLAN_OMR_UGER);
}

// The cell pane's height; Ens is packed, so its fields are read by value.
uint32_t SynligHoejde(const Ens &e) {
  const int h = e.RudeH[ENS_CELLER];
  return h > 0 ? static_cast<uint32_t>(h) : 0;
}

// Negative offsets become 0.
uint32_t TilOffset(int64_t v) { return v < 0 ? 0 : static_cast<uint32_t>(v); }

void SaetFoersteKolonne(Plan *plan) {
  const uint32_t o = plan->Ens.ScrollX;
  // KolonneVedTegn gives Antal+1 past the last column, so the first column is capped at Antal.
  plan->StyrX.Pos.Foerste = std::min(KolonneVedTegn(plan, o, PLAN_OMR_UGER), plan->StyrX.Pos.Antal);
  plan->StyrX.Pos.Synlige = SynligeKolonner(plan, o, static_cast<uint32_t>(Side(plan)));
}

uint32_t SynligeRaekker(const GridAkse *akse, uint32_t offset, int extent, uint32_t antal) {
  // Counts every row the pixels offset..offset+extent-1 touch, including rows cut at either edge,
  // up to `antal`. An empty pane or an unset axis gives 0.
  if (extent <= 0 || !akse->CelleBredde || !akse->CellerPrGruppe) return 0;
  const uint32_t n = GridPixelTilCelle(akse, offset + static_cast<uint32_t>(extent) - 1) + 1 -
                     GridPixelTilCelle(akse, offset);
  return std::min(n, antal);
}

uint32_t RaekkeHoejdeIalt(const Ens *e) {
  // The total height of all rows in pixels, or 0 when there are no rows.
  if (!e->StyrY || !e->AkseY.CelleBredde || !e->AkseY.CellerPrGruppe || e->StyrY->Antal == 0) return 0;
  return GridCelleSlut(&e->AkseY, e->StyrY->Antal) + 1;
}

void Skjul(HWND h) {
  // Hides a child window by giving it zero size.
  if (h) MoveWindow(h, 0, 0, 0, 0, TRUE);
}

}  // namespace

void PlanLayout(Ens *e, HWND, int bredde, int hoejde, uint8_t antalSkift) {
  const int cxRamme = GetSystemMetrics(SM_CXFRAME), cyRamme = GetSystemMetrics(SM_CYFRAME);
  // Right and bottom edges are inclusive (hence -1) and lose the frame when the window draws its
  // own frame. EnsCalcLayout then derives every pane rectangle from these.
  e->Areal[2] = bredde - 1 - (e->EgenRamme ? cxRamme : 0);
  e->Areal[3] = hoejde - 1 - (e->EgenRamme ? cyRamme : 0);
  EnsCalcLayout(e);
  if (e->EgenRamme) {
    const int y = (GetSystemMetrics(SM_CYCAPTION) - 14) / 2 + cyRamme;
    if (e->hwndLuk) MoveWindow(e->hwndLuk, e->Areal[2] - 18, y, 16, 14, TRUE);
    if (e->hwndMaks) MoveWindow(e->hwndMaks, e->Areal[2] - 36, y, 16, 14, TRUE);
    if (e->hwndMin) MoveWindow(e->hwndMin, e->Areal[2] - 52, y, 16, 14, TRUE);
  }
  // A cell pane of zero size, as in a minimized window, hides every child and stops.
  if (e->RudeB[ENS_CELLER] == 0 && e->RudeH[ENS_CELLER] == 0) {
    for (HWND h : {e->hwndRaekkeHoved, e->hwndKolHoved, e->hwndCeller, e->hwndHoejre, e->hwndHScroll,
                   e->hwndVScroll, e->hwndToolbar, e->hwndHjoerneV, e->hwndHjoerneH, e->hwndFodV, e->hwndFodH})
      Skjul(h);
    for (int i = 0; i < antalSkift && e->hwndSwitchButtons; ++i) Skjul(e->hwndSwitchButtons[i]);
    return;
  }
  // Rows: as many as fit; the axis scrolls back when they would run past
  // the last row.
  if (GridPos *pos = e->StyrY; pos && e->AkseY.CelleBredde && e->AkseY.CellerPrGruppe) {
    const int extent = e->RudeH[ENS_CELLER];
    uint32_t off = e->ScrollY;
    const uint32_t foerste = std::max(GridPixelTilCelle(&e->AkseY, off), 1u);
    // When the rows from the first one shown would run past the last row, the first row is chosen
    // so the last row ends at the bottom. `passer` is one less than the rows the pane touches from
    // the top, because that count includes a row cut at the bottom. With 50 rows and 20 touched,
    // the first row becomes 32, showing rows 32..50.
    if (foerste - 1 + SynligeRaekker(&e->AkseY, off, extent, UINT32_MAX) > pos->Antal && off > 0) {
      // The last row goes to the bottom (as far as the first row allows),
      // then the cursor row is kept in view.
      const uint32_t passer = std::max(SynligeRaekker(&e->AkseY, 0, extent, UINT32_MAX), 1u) - 1;
      const uint32_t ny = pos->Antal > passer ? pos->Antal - passer + 1 : 1;
      off = ny > 1 ? GridCelleStart(&e->AkseY, ny) : 0;
      GridScrollTilAktuel(pos, &off, static_cast<uint32_t>(std::max(extent, 0)), &e->AkseY);
      e->ScrollY = off;
    }
    pos->Foerste = std::max(GridPixelTilCelle(&e->AkseY, e->ScrollY), 1u);
    pos->Synlige = SynligeRaekker(&e->AkseY, e->ScrollY, extent, pos->Antal);
  }
  const struct {
    HWND h;
    int i;
  } ruder[] = {{e->hwndRaekkeHoved, ENS_RAEKKEHOVED}, {e->hwndKolHoved, ENS_KOLHOVED}, {e->hwndCeller, ENS_CELLER},
               {e->hwndHoejre, ENS_HOEJRE}};
  // Panes are moved without repainting. A pane with zero width or height keeps its old place.
  for (const auto &r : ruder)
    if (r.h && e->RudeB[r.i] && e->RudeH[r.i])
      MoveWindow(r.h, e->RudeX[r.i], e->RudeY[r.i], e->RudeB[r.i], e->RudeH[r.i], FALSE);
  if (e->hwndHScroll) MoveWindow(e->hwndHScroll, e->RudeX[4], e->RudeY[4], e->RudeB[4], e->RudeH[4], TRUE);
  if (e->hwndVScroll) {
    MoveWindow(e->hwndVScroll, e->RudeX[5], e->RudeY[5], e->RudeB[5], e->RudeH[5], TRUE);
    // The vertical bar gets the pane height as its page, the total row height and the current
    // offset.
    SetScrollCtl(e->hwndVScroll, e->RudeH[ENS_CELLER], static_cast<int>(RaekkeHoejdeIalt(e)),
                 static_cast<int>(e->ScrollY));
  }
  if (e->hwndToolbar) {
    if (e->EgenRamme)
      MoveWindow(e->hwndToolbar, cxRamme, GetSystemMetrics(SM_CYCAPTION) + cyRamme, e->Areal[2] - cxRamme + 1, 22,
                 TRUE);
    else
      MoveWindow(e->hwndToolbar, 0, 0, bredde, 22, TRUE);
  }
  const int knapB = GetSystemMetrics(SM_CXVSCROLL), knapH = GetSystemMetrics(SM_CYHSCROLL);
  // Switch buttons run left to right from the left edge, level with the horizontal scroll bar,
  // each the size of a scroll arrow.
  for (int i = 0; i < antalSkift && e->hwndSwitchButtons; ++i)
    if (e->hwndSwitchButtons[i])
      MoveWindow(e->hwndSwitchButtons[i], e->Areal[0] + 2 + i * knapB, e->RudeY[4], knapB, knapH, TRUE);
  if (e->hwndHScroll) SetScrollPos(e->hwndHScroll, SB_CTL, static_cast<int>(e->ScrollX), TRUE);
  if (e->hwndVScroll) SetScrollPos(e->hwndVScroll, SB_CTL, static_cast<int>(e->ScrollY), TRUE);
  // The corners over the caption and summary panes follow their widths: a
  // view with a narrower caption area would otherwise keep the old corner
  // over the first week headers.
  for (int k = 0; k < 2; ++k) {
    const HWND h = k ? e->hwndHjoerneH : e->hwndHjoerneV;
    if (!h) continue;
    if (e->HjoerneB[k])
      MoveWindow(h, e->HjoerneX[k], e->HjoerneY[k], e->HjoerneB[k], e->HjoerneH[k], TRUE);
    else
      MoveWindow(h, 0, 0, 0, 0, TRUE);
  }
  // The footer sits directly above the horizontal scroll bar and is drawn one pixel less tall than
  // FodHoejde.
  const int fodY = e->RudeY[4] - static_cast<int>(e->FodHoejde);
  if (e->Fod && e->FodHoejde) {
    if (e->hwndFodV) MoveWindow(e->hwndFodV, e->Areal[0] + 2, fodY, e->RudeB[0], static_cast<int>(e->FodHoejde) - 1, TRUE);
    if (e->hwndFodH) MoveWindow(e->hwndFodH, e->RudeX[2], fodY, e->RudeB[2], static_cast<int>(e->FodHoejde) - 1, TRUE);
  } else {
    Skjul(e->hwndFodV);
    Skjul(e->hwndFodH);
  }
}

// ---- Column geometry.

uint32_t KolonneBreddeIOmraade(const Plan *plan, uint32_t n, uint32_t omraade) {
  const PlanStyr *s = Akse(plan, omraade);
  // Out-of-range columns have width 0, so sums over them add nothing.
  if (!s || !s->ObjTab || n == 0 || n > s->Pos.Antal) return 0;
  return PlanKolonneBredde(plan, s->ObjTab[n], omraade);
}

uint32_t KolonneVedTegn(const Plan *plan, uint32_t x, uint32_t omraade) {
  const uint32_t antal = Antal(plan, omraade);
  if (antal == 0) return 0;
  uint64_t start = 0;
  for (uint32_t n = 1; n <= antal; ++n) {
    const uint64_t b = KolonneBreddeIOmraade(plan, n, omraade);
    // A separator pixel belongs to the next column. With widths 30 and 40, pixel 30 gives column
    // 2. Past the last column the result is Antal+1; with no columns it is 0.
    if (start + b > x) return n;
    start += b + 1;
  }
  return antal + 1;
}

uint32_t KolonneStart(const Plan *plan, uint32_t n, uint32_t omraade) {
  uint32_t start = 0;
  // The sum of the widths and separators before column n; columns past Antal add nothing. With
  // widths 30 and 40, column 3 starts at 72.
  for (uint32_t k = 1; k < n && k <= Antal(plan, omraade); ++k) start += KolonneBreddeIOmraade(plan, k, omraade) + 1;
  return start;
}

uint32_t KolonnerBredde(const Plan *plan, uint32_t n) {
  const uint32_t sum = KolonneStart(plan, n + 1, PLAN_OMR_UGER);
  // The last content pixel of column n: with widths 30 and 40, 72-2 gives 70. The scroll range
  // ends here, so the trailing separator is never scrolled to.
  return sum >= 2 ? sum - 2 : 0;
}

uint32_t SynligeKolonner(const Plan *plan, uint32_t foerste, uint32_t side) {
  if (side == 0) return 0;
  const uint32_t antal = Antal(plan, PLAN_OMR_UGER);
  const uint32_t a = KolonneVedTegn(plan, foerste, PLAN_OMR_UGER);
  // Counts the columns touched by pixels foerste..foerste+side-1, with the last one capped at
  // Antal.
  const uint32_t b = std::min(KolonneVedTegn(plan, foerste + side - 1, PLAN_OMR_UGER), antal);
  return a == 0 || a > b ? 0 : b - a + 1;
}

// ---- Scrolling.

namespace {

// The main column whose pixels or closing separator hold pixel x; the count
// + 1 past the last.
uint32_t KolonneMedSkillelinje(const Plan *plan, uint32_t x) {
  const uint32_t antal = Antal(plan, PLAN_OMR_UGER);
  uint64_t start = 0;
  for (uint32_t n = 1; n <= antal; ++n) {
    start += KolonneBreddeIOmraade(plan, n, PLAN_OMR_UGER);
    // With widths 30 and 40, pixel 30 (the separator) still gives column 1, and pixel 31 gives
    // column 2.
    if (start >= x) return n;
    ++start;
  }
  return antal + 1;
}

}  // namespace

// Returns 8 after a horizontal move, 16 after a vertical move, and 0 when nothing moved or the
// message is not a scroll.
int PlanScroll(Plan *plan, UINT msg, WPARAM kode) {
  Ens &e = plan->Ens;
  const UINT code = LOWORD(kode);
  if (msg == WM_HSCROLL) {
    const int64_t o = e.ScrollX, p = Side(plan);
    // The scrollable width: the last content pixel plus 1.
    const int64_t t = static_cast<int64_t>(KolonnerBredde(plan, plan->StyrX.Pos.Antal)) + 1;
    int64_t ny = o;
    switch (code) {
      case SB_LINELEFT: {
        // The column at the offset takes its separator pixel too, so a 0-wide
        // column or a separator never makes the step go right or stand still.
        const uint32_t c = KolonneMedSkillelinje(plan, static_cast<uint32_t>(o));
        const uint32_t s = KolonneStart(plan, c, PLAN_OMR_UGER);
        // Goes to the start of the column at the offset, or to the previous column's start when
        // the offset already sits there. With widths 30 and 40, offset 45 gives 31, and offset 31
        // gives 0.
        ny = o > s ? s : c > 1 ? KolonneStart(plan, c - 1, PLAN_OMR_UGER) : 0;
        break;
      }
      case SB_LINERIGHT:
        // The separator pixel belongs to the next column, so a column that
        // already ends at the page's edge makes the next one the target.
        if (o + p < t && p > 0) ny = static_cast<int64_t>(Slut(plan, KolonneVedTegn(plan, static_cast<uint32_t>(o + p - 1), PLAN_OMR_UGER))) - p + 1;
        break;
      case SB_PAGELEFT: ny = o <= p ? 0 : o - p; break;
      // Near the end, the step stops at t-p-1. With t 300 and page 100, offset 150 gives 199,
      // while offset 50 gives 150.
      case SB_PAGERIGHT: ny = o + 2 * p >= t ? t - p - 1 : o + p; break;
      case SB_THUMBPOSITION:
      case SB_THUMBTRACK: {
        // The message carries 16 bits of the position; the bar holds 32.
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_TRACKPOS;
        // Falls back to the 16-bit position when there is no bar or the call fails.
        ny = e.hwndHScroll && GetScrollInfo(e.hwndHScroll, SB_CTL, &si) ? si.nTrackPos : HIWORD(kode);
        break;
      }
      // Other codes, such as SB_ENDSCROLL, change nothing.
      default: return 0;
    }
    const uint32_t nyO = TilOffset(ny);
    if (nyO == e.ScrollX) return 0;
    e.ScrollX = nyO;
    SaetFoersteKolonne(plan);
    if (e.hwndHScroll) SetScrollPos(e.hwndHScroll, SB_CTL, static_cast<int>(nyO), TRUE);
    return 8;
  }
  if (msg != WM_VSCROLL || !e.StyrY || !e.AkseY.CelleBredde || !e.AkseY.CellerPrGruppe) return 0;
  uint32_t ny = e.ScrollY;
  if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_TRACKPOS;
    ny = e.hwndVScroll && GetScrollInfo(e.hwndVScroll, SB_CTL, &si) ? TilOffset(si.nTrackPos) : HIWORD(kode);
  } else {
    // Steps by the scroll code within the total row height and the pane height.
    GridScrollPixel(&e.AkseY, RaekkeHoejdeIalt(&e), SynligHoejde(e), &ny,
                    static_cast<uint32_t>(kode));
  }
  if (ny == e.ScrollY) return 0;
  e.ScrollY = ny;
  e.StyrY->Foerste = GridPixelTilCelle(&e.AkseY, ny);
  e.StyrY->Synlige = SynligeRaekker(&e.AkseY, ny, e.RudeH[ENS_CELLER], e.StyrY->Antal);
  if (e.hwndVScroll) SetScrollPos(e.hwndVScroll, SB_CTL, static_cast<int>(ny), TRUE);
  return 16;
}

bool PlanHScrollInfo(Plan *plan) {
  Ens &e = plan->Ens;
  const int64_t p = Side(plan), gammel = e.ScrollX;
  const uint32_t antal = plan->StyrX.Pos.Antal;
  int64_t o = gammel;
  const uint32_t c = plan->StyrX.Pos.Aktuel;
  // The cursor column is brought into view: the offset goes to the column's start when it begins
  // left of the page, or so that its end is the last visible pixel when it runs past the right.
  if (antal && c >= 1 && c <= antal && p > 0) {
    const int64_t start = KolonneStart(plan, c, PLAN_OMR_UGER), slut = Slut(plan, c);
    const int64_t ende = KolonnerBredde(plan, antal);
    if (start <= o)
      o = start;
    else if (slut > o + p - 1)
      o = slut - p + 1;
    // When the page's last pixel lies past every column, the view is pulled back so the last
    // column ends at the right edge, or to 0 when all fit. With an end at 70 and a page of 50 the
    // offset is 21; with a page of 50 and an end at 40 it is 0.
    if (KolonneVedTegn(plan, TilOffset(o + p - 1), PLAN_OMR_UGER) > antal) {
      if (slut > o + p - 1)
        o = slut - p + 1;
      else if (o + p - 1 <= ende)
        o = 0;
      else
        o = ende > p ? ende - p + 1 : 0;
    }
  }
  e.ScrollX = TilOffset(o);
  SaetFoersteKolonne(plan);
  if (e.hwndHScroll) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    si.nMax = static_cast<int>(KolonnerBredde(plan, antal));  // T - 1
    si.nPage = static_cast<UINT>(p);
    si.nPos = static_cast<int>(e.ScrollX);
    SetScrollInfo(e.hwndHScroll, SB_CTL, &si, TRUE);
  }
  // True when the offset changed.
  return e.ScrollX != gammel;
}

bool PlanVScrollInfo(Plan *plan) {
  Ens &e = plan->Ens;
  if (!e.StyrY || !e.AkseY.CelleBredde || !e.AkseY.CellerPrGruppe) return false;
  // Keeps the cursor row in view, sets the bar's range to the total height minus one with the pane
  // height as its page, and reports whether the view moved.
  uint32_t off = e.ScrollY;
  const bool flyttet =
      GridScrollTilAktuel(e.StyrY, &off, SynligHoejde(e), &e.AkseY);
  e.ScrollY = off;
  if (e.hwndVScroll) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    const uint32_t h = RaekkeHoejdeIalt(&e);
    si.nMax = h ? static_cast<int>(h - 1) : 0;
    si.nPage = SynligHoejde(e);
    si.nPos = static_cast<int>(off);
    SetScrollInfo(e.hwndVScroll, SB_CTL, &si, TRUE);
  }
  return flyttet;
}

// ---- Field lines.

uint8_t SwitchLinieTekstFarve(uint8_t baggrund, uint8_t kald) {
  // Maps a background colour index to a text colour index. Backgrounds 0 and 42 keep the caller's
  // colour. Background 36 keeps only the listed caller colours, so caller colour 4 becomes 5.
  // Background 46 keeps only colour 8. Every other background gives one fixed colour.
  switch (baggrund) {
    case 0: case 42: return kald;
    case 3: case 6: case 9: case 12: case 15: case 18: case 21: case 24: case 27: case 33: case 39: case 57:
      return 16;
    case 1: case 4: case 10: case 13: case 16: case 19: case 22: case 25: case 28: case 31: case 37: case 40:
    case 43: case 58:
      return 17;
    case 2: case 5: case 11: case 14: case 17: case 20: case 23: case 26: case 29: case 38: case 41: case 44:
    case 59:
      return 19;
    case 36: return (kald == 3 || kald == 7 || kald == 8 || kald == 10 || kald == 12) ? kald : 5;
    case 46: return kald == 8 ? 8 : 16;
    default: return 16;
  }
}

bool TegnFeltVaerdi(EnsDC *dc, uint32_t art, uint8_t bogstav, uint32_t nr, uint32_t i, const TabDesc *pTd,
                    const TabVar *pTv, uint32_t recnr, int x, int y, uint8_t *pFarve) {
  // Returns false when there is no table, the record number is not below wRecCnt, or the field
  // does not exist. With a null dc, only the colour is returned.
  if (!pTd || !pTv || recnr >= pTv->wRecCnt) return false;
  const SwitchFelt *sf = ObjSwitchFelt(art, bogstav, nr, i);
  if (!sf) return false;
  char tekst[kSwitchTekstLen + 1];
  uint8_t farve = 16;
  SwitchRaekkeValg v;
  // The field switch follows a foreign key into field 1 of the record it
  // names, and on through every further key.
  ObjSwitchCelleTekst(art, bogstav, nr, i, pTd, pTv, recnr, &v, tekst, &farve);
  tekst[kSwitchTekstLen] = 0;
  if (pFarve) *pFarve = farve;
  if (dc) {
    const uint32_t tegn = sf->Tegn;  // packed: read by value
    const int n = static_cast<int>(std::min(tegn, kSwitchMaksTegn));
    // Text starts after the field's left line and left air, and holds at most kSwitchMaksTegn
    // characters.
    TegnFarvetTekst(dc, x + static_cast<int>(sf->StregVenstre + sf->LuftVenstre), y, farve, dc->BkFarve, tekst, n, 1);
  }
  return true;
}

void TegnSwitchLinie(SwitchLinieFn fn, void *tilstand, EnsDC *dc, int x, int y, uint8_t baggrund, uint32_t art,
                     uint8_t bogstav, uint32_t nr, uint32_t felt, void *arg, uint32_t linieHoejde,
                     uint32_t ekstraHoejde, uint32_t restBredde, bool etFelt, bool farveEfterBaggrund) {
  // Layouts past kind 115 draw nothing.
  if (!dc || art > 115) return;
  // Transparent so that text leaves the filled background as it is; OPAQUE is restored at the end.
  SetBkMode(dc->hdc, TRANSPARENT);
  // The line is the row height plus the extra height plus 11 pixels.
  const int hoejde = static_cast<int>(linieHoejde + ekstraHoejde + 11);
  const int bredde = static_cast<int>(etFelt ? ObjSwitchFeltBredde(art, bogstav, nr, felt)
                                             : ObjSwitchBredde(art, bogstav, nr));
  // A colour index past the colour table gives the black stock brush.
  HBRUSH bund = baggrund < kAntalFarver ? FarveBrush[baggrund] : static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  const uint32_t antal = ObjSwitchFeltAntal(art, bogstav, nr);
  // The fields' strips fill their pixels afterwards whatever lies under
  // them, so the background leaves them out.
  std::vector<std::pair<int, int>> strimler;
  // Strips are collected only when the line brush exists and the background is not drawn whole.
  // Otherwise the fill covers the strips as well, and the lines are painted over it.
  for (uint32_t i = etFelt ? felt : 0, fx = 0; FarveBrush[19] && !TegnBaggrundHel && i < antal && (!etFelt || i == felt);
       ++i) {
    const SwitchFelt *sf = ObjSwitchFelt(art, bogstav, nr, i);
    if (!sf) break;
    const int fra = x + static_cast<int>(fx), b = static_cast<int>(SwitchFeltBredde(sf));
    if (sf->StregVenstre) strimler.emplace_back(fra, fra + static_cast<int>(sf->StregVenstre));
    if (sf->StregHoejre) strimler.emplace_back(fra + b - static_cast<int>(sf->StregHoejre), fra + b);
    fx += static_cast<uint32_t>(b);
  }
  FillRectUdenKolonner(dc->hdc, bund, x, y, x + bredde, y + hoejde, std::move(strimler));
  int fx = x;
  // With etFelt, only field `felt` is drawn, and it is drawn at x.
  for (uint32_t i = etFelt ? felt : 0; i < antal && (!etFelt || i == felt); ++i) {
    const SwitchFelt *sf = ObjSwitchFelt(art, bogstav, nr, i);
    if (!sf) break;
    if (sf->StregVenstre) {
      RECT l{fx, y, fx + static_cast<int>(sf->StregVenstre), y + hoejde};
      FillRect(dc->hdc, &l, FarveBrush[19]);
    }
    char tekst[kSwitchTekstLen + 1];
    // The buffer starts as blanks, so without a callback, or when the callback writes nothing, the
    // field shows blanks in colour 16.
    memset(tekst, ' ', kSwitchTekstLen);
    tekst[kSwitchTekstLen] = 0;
    uint8_t kald = 16;
    if (fn) fn(tilstand, sf, i, arg, tekst, &kald);
    const uint8_t farve = farveEfterBaggrund ? SwitchLinieTekstFarve(baggrund, kald) : kald;
    const uint32_t tegn = sf->Tegn;  // packed: read by value
    const int n = static_cast<int>(std::min(tegn, kSwitchMaksTegn));
    TegnFarvetTekst(dc, fx + static_cast<int>(sf->StregVenstre + sf->LuftVenstre), y, farve, dc->BkFarve, tekst, n, 1);
    const int b = static_cast<int>(SwitchFeltBredde(sf));
    if (sf->StregHoejre) {
      RECT h{fx + b - static_cast<int>(sf->StregHoejre), y, fx + b, y + hoejde};
      FillRect(dc->hdc, &h, FarveBrush[19]);
    }
    fx += b;
  }
  // Any width past the last field is filled with the background brush.
  if (restBredde) {
    RECT rr{fx, y, fx + static_cast<int>(restBredde), y + hoejde};
    FillRect(dc->hdc, &rr, bund);
  }
  SetBkMode(dc->hdc, OPAQUE);
}
