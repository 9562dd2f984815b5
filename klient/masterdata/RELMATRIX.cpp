// The relation matrix. Every row and column is 16 pixels; the cursor is the
// pair (PosX.Aktuel, PosY.Aktuel), and a move repaints only the cells whose
// colour it changes: the cell left, the cell come to and the guide strips
// from the headers to each.

#include "RELMATRIX.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AKTICHK.h"
#include "ARRANGER.h"
#include "ENSMUS.h"
#include "FARVER.h"
#include "FELTTEKST.h"
#include "FINDREC.h"
#include "FONTE.h"
#include "GRUPPEKNAP.h"
#include "GRUPPER.h"
#include "IMPORT.h"
#include "INDSTIL.h"
#include "KALENDER.h"
#include "KATALOG.h"
#include "NYBUTTON.h"
#include "PLAN.h"
#include "PROGVINDUER.h"
#include "STITAB.h"
#include "SWITCH.h"
#include "SWITCHTEGN.h"
#include "TABOPER.h"
#include "TAVOTB.h"
#include "TOOLTIP.h"
#include "VINDUER.h"
#include "VISFELT.h"
#include "tavo/assert.h"

// Palette slots without a brush fall back to the system button-face brush, so painting always has
// a brush.
HBRUSH RelBrush(uint8_t slot) { return FarveBrush[slot] ? FarveBrush[slot] : GetSysColorBrush(COLOR_BTNFACE); }

// Address of record n in the table's memory; record 0, numbers at or past wRecCnt, and a table
// without data give null.
const uint8_t *RelPost(const TabDesc *pTd, const TabVar *pTv, uint32_t n) {
  if (!pTd || !pTv || !pTv->pbTab || n == 0 || n >= pTv->wRecCnt) return nullptr;
  return pTv->pbTab + static_cast<size_t>(n) * pTd->RecSize;
}

namespace {

// The toolbar strip and the frame's lines above and below the panes.
constexpr int kHoejdeTillaeg = 27;
constexpr int kBreddeTillaeg = 5;
constexpr uint32_t kTekstTop = 2;    // the text's top in a cell of 15
constexpr LRESULT kHjaelpEmne = 535;
constexpr int kInfoHoejde = 11;      // the toolbar's pane
constexpr int kTegnBredde = 8;

int CxFrame() { return GetSystemMetrics(SM_CXFRAME); }
int CyFrame() { return GetSystemMetrics(SM_CYFRAME); }

RelWS *Ws(HWND h) { return reinterpret_cast<RelWS *>(GetWindowLongPtrA(h, GWLP_USERDATA)); }

HBRUSH Brush(uint8_t slot) { return RelBrush(slot); }

// oenske is the wanted size, plads the room, mindst the smallest allowed; wanted 500 in room 400
// gives 400, and wanted 120 with least 150 in room 400 gives 150.
int Begraens(int64_t oenske, uint32_t plads, int64_t mindst) {
  if (oenske >= static_cast<int64_t>(plads)) return static_cast<int>(std::min<int64_t>(plads, INT_MAX));
  return static_cast<int>(std::min<int64_t>(std::max(oenske, mindst), INT_MAX));
}

const uint8_t *Post(const TabDesc *pTd, const TabVar *pTv, uint32_t n) { return RelPost(pTd, pTv, n); }

// Reads 4 bytes at the field's offset in host order; a field whose 4 bytes would reach past the
// record end reads 0.
uint32_t FeltU32(const TabDesc *pTd, const uint8_t *rec, uint8_t felt) {
  uint32_t v = 0;
  const FeltDef &f = pTd->FeltTab[felt];
  if (f.Offset + 4 <= pTd->RecSize) std::memcpy(&v, rec + f.Offset, 4);
  return v;
}

// The key of a record: its first field, a number.
uint32_t PostId(const TabDesc *pTd, const TabVar *pTv, uint32_t n) {
  const uint8_t *rec = Post(pTd, pTv, n);
  if (!rec) return 0;
  // Only integer-typed first fields give an id; any other type gives 0, which SkiftRelation treats
  // as no id.
  switch (pTd->FeltTab[0].Type) {
    case FT_I32: case FT_U32: case FT_HELTAL: case FT_ID: case FT_INT:
      return FeltU32(pTd, rec, 0);
  }
  return 0;
}

// The field of a table named so, or -1.
int FeltMedNavn(const TabDesc *pTd, const char *navn) {
  // Names are compared over at most FELTNAVN_LEN characters, and the search stops at MAXFELT
  // fields even if the table declares more.
  for (int i = 0; pTd && i < pTd->AntalFelter && i < MAXFELT; ++i)
    if (std::strncmp(pTd->FeltTab[i].Navn, navn, FELTNAVN_LEN) == 0) return i;
  return -1;
}

// The cells of an axis in view: first..last, last below first when none.
void Synlige(const GridAkse *a, uint32_t scroll, int extent, uint32_t antal, uint32_t *foerste, uint32_t *sidste) {
  *foerste = 1;
  *sidste = 0;
  // An empty axis or pane leaves first at 1 and last at 0, so loops of the form first..last run
  // zero times.
  if (extent <= 0 || antal == 0) return;
  *foerste = std::max<uint32_t>(1, GridPixelTilCelle(a, scroll));
  *sidste = std::min(antal, GridPixelTilCelle(a, scroll + static_cast<uint32_t>(extent) - 1));
}

// The cell under a pixel of a pane, clamped to the count.
uint32_t CelleVed(const GridAkse *a, int pixel, uint32_t scroll, uint32_t antal) {
  // Clamps to the last cell, so a click past the last row or column selects that last one; an
  // empty axis gives 0.
  if (antal == 0) return 0;
  // A negative pixel plus scroll is taken as 0, and large values are capped at UINT32_MAX before
  // the lookup.
  const int64_t p = std::max<int64_t>(0, int64_t{pixel} + scroll);
  return std::min(antal, GridPixelTilCelle(a, static_cast<uint32_t>(std::min<int64_t>(p, UINT32_MAX))));
}

// Pane coordinate of cell n's first pixel; negative when the cell begins above or left of the
// view.
int Start(const GridAkse *a, uint32_t n, uint32_t scroll) {
  return static_cast<int>(int64_t{GridCelleStart(a, n)} - scroll);
}
// The first pixel after cell n (after none: the pane's start).
int Efter(const GridAkse *a, uint32_t n, uint32_t scroll) {
  // For n = 0 this is minus the scroll offset, the pane position where the content begins.
  return n ? static_cast<int>(int64_t{GridCelleSlut(a, n)} - scroll) + 1 : -static_cast<int>(scroll);
}
// Cell ends are inclusive, so a cell from pixel 2 to 12 is 11 pixels long.
int Laengde(const GridAkse *a, uint32_t n) { return static_cast<int>(GridCelleSlut(a, n) - GridCelleStart(a, n) + 1); }
// Scroll range of an axis: the last pixel of its last cell, 0 for an empty axis.
uint32_t SidstePixel(const GridAkse *a, uint32_t antal) { return antal ? GridCelleSlut(a, antal) : 0; }

// Drawing options for the switch-row painters: the window, the height the row may use, and the
// text's top margin.
SwitchRaekkeValg RaekkeValg(const RelWS *ws, uint32_t hoejde) {
  SwitchRaekkeValg v;
  v.hwnd = ws->hwnd;
  v.Hoejde = hoejde;
  v.TopMargen = kTekstTop;
  return v;
}

// Palette slot for the cursor: 1 while the matrix is active, 2 when not.
uint8_t Markoer(const RelWS *ws) { return ws->Matrix.Aktiv ? 1 : 2; }

// The matrix and both header lists share one active flag, so all three change together.
void SaetAktiv(RelWS *ws, uint8_t aktiv) {
  ws->Matrix.Aktiv = ws->Kol.Aktiv = ws->Raekke.Aktiv = aktiv;
}

// ---- painting

void TegnCelle(RelWS *ws, uint32_t c, uint32_t r) {
  Ens &e = ws->Matrix;
  EnsDC *dc = &e.dc[ENSDC_CELLER];
  // Positions outside 1..Antal on either axis draw nothing.
  if (!dc->hdc || c < 1 || c > ws->PosX.Antal || r < 1 || r > ws->PosY.Antal) return;
  const int x = Start(&e.AkseX, c, e.ScrollX), y = Start(&e.AkseY, r, e.ScrollY);
  const int b = Laengde(&e.AkseX, c), h = Laengde(&e.AkseY, r);
  // Cells wholly outside the pane are skipped.
  if (x >= e.RudeB[ENS_CELLER] || y >= e.RudeH[ENS_CELLER] || x + b <= 0 || y + h <= 0) return;
  // An Art with its own cell painter replaces the default fill and relation text entirely.
  if (ws->Art->TegnCelle) {
    ws->Art->TegnCelle(ws, dc, c, r, x, y, b, h);
    return;
  }
  const uint8_t farve = RelCelleFarve(ws, c, r);
  FillRectIfAny(dc->hdc, Brush(farve), x, y, x + b, y + h);
  // Looks up the relation record linking this row's object and this column's object; with none,
  // the cell shows only its colour.
  const uint32_t rel = ws->Art->FindRelation(ws, ws->Raekke.ObjTab[r], ws->Kol.ObjTab[c]);
  if (!rel) return;
  RelCelle arg{ws, rel};
  const SwitchRaekkeValg v = RaekkeValg(ws, static_cast<uint32_t>(h));
  // The relation record's fields are drawn with AlrelCelleTekst, which reads them through the
  // RelCelle passed here.
  TegnObjSwitchRaekkeCb(dc, x, y, farve, kRelCelleArt, ws->RelBogstav, ws->CelleSwitch, AlrelCelleTekst, &arg, &v);
}

// Draws cells fra..til of column c; c = 0 or til below fra draws nothing.
void TegnKolonneStribe(RelWS *ws, uint32_t c, uint32_t fra, uint32_t til) {
  for (uint32_t r = fra; c && r <= til; ++r) TegnCelle(ws, c, r);
}
void TegnRaekkeStribe(RelWS *ws, uint32_t r, uint32_t fra, uint32_t til) {
  for (uint32_t c = fra; r && c <= til; ++c) TegnCelle(ws, c, r);
}

// Full repaint of the cell pane: grid lines, every visible cell, then the area beyond the last row
// and column.
void TegnCeller(RelWS *ws) {
  Ens &e = ws->Matrix;
  HDC hdc = e.dc[ENSDC_CELLER].hdc;
  const int B = e.RudeB[ENS_CELLER], H = e.RudeH[ENS_CELLER];
  if (!hdc || B <= 0 || H <= 0) return;
  const uint32_t nk = ws->PosX.Antal, nr = ws->PosY.Antal;
  // A matrix without rows or columns is just cleared.
  if (nk == 0 || nr == 0) {
    FillRectIfAny(hdc, Brush(0), 0, 0, B, H);
    return;
  }
  uint32_t k1, k2, r1, r2;
  // Only cells in view are drawn, so the cost follows the pane size rather than the matrix size.
  Synlige(&e.AkseX, e.ScrollX, B, nk, &k1, &k2);
  Synlige(&e.AkseY, e.ScrollY, H, nr, &r1, &r2);
  const int hoejre = Efter(&e.AkseX, nk, e.ScrollX);
  const int bund = Efter(&e.AkseY, nr, e.ScrollY);
  // A line goes after each visible column except the last one, and stops at the bottom of the last
  // row.
  for (uint32_t c = k1; c <= k2 && c < nk; ++c) {
    const int x = Efter(&e.AkseX, c, e.ScrollX);
    // One pixel wide at the first pixel after the column.
    FillRectSys(hdc, COLOR_3DDKSHADOW, x, 0, x + 1, std::min(bund, H));
  }
  for (uint32_t r = r1; r <= r2 && r < nr; ++r) {
    const int y = Efter(&e.AkseY, r, e.ScrollY);
    FillRectSys(hdc, COLOR_3DDKSHADOW, 0, y, std::min(hoejre, B), y + 1);
  }
  // Cells are drawn after the lines.
  for (uint32_t r = r1; r <= r2; ++r)
    for (uint32_t c = k1; c <= k2; ++c) TegnCelle(ws, c, r);
  // Clears right of the last column, then the strip below the last row up to the right edge of the
  // matrix, so no corner is painted twice.
  FillRectIfAny(hdc, Brush(0), std::max(hoejre, 0), 0, B, H);
  FillRectIfAny(hdc, Brush(0), 0, std::max(bund, 0), std::min(std::max(hoejre, 0), B), H);
}

// After a move the cells whose colour changed: the strips from the first
// cell in view to the cell left and to the cell come to, and the cells
// between the two along the line of the move.
void TegnFlyttet(RelWS *ws, uint32_t flag) {
  Ens &e = ws->Matrix;
  uint32_t k1, k2, r1, r2;
  Synlige(&e.AkseX, e.ScrollX, e.RudeB[ENS_CELLER], ws->PosX.Antal, &k1, &k2);
  Synlige(&e.AkseY, e.ScrollY, e.RudeH[ENS_CELLER], ws->PosY.Antal, &r1, &r2);
  const uint32_t fk = ws->ForrigeKol, fr = ws->ForrigeRaekke, ak = ws->PosX.Aktuel, ar = ws->PosY.Aktuel;
  // A column move from 3 to 5 on row 4, with row 1 first in view, redraws column 3 rows 1..fr, row
  // 4 column 4, and column 5 rows 1..4, the cells RelCelleFarve colours differently before and
  // after.
  if (flag & REL_TEGN_KOLONNE) {
    TegnKolonneStribe(ws, fk, r1, fr);
    // Skipped when both positions are 0, where max - 1 would wrap around.
    if (std::max(fk, ak) > 0) TegnRaekkeStribe(ws, ar, std::min(fk, ak) + 1, std::max(fk, ak) - 1);
    // The new strip runs from the first row in view down to the current row, matching the cells
    // RelCelleFarve marks above the cursor.
    TegnKolonneStribe(ws, ak, r1, ar);
  }
  if (flag & REL_TEGN_RAEKKE) {
    // A row move works the same way across: the old row's strip up to column fk, the cells between
    // the rows in the current column, and the new row's strip.
    TegnRaekkeStribe(ws, fr, k1, fk);
    if (std::max(fr, ar) > 0) TegnKolonneStribe(ws, ak, std::min(fr, ar) + 1, std::max(fr, ar) - 1);
    TegnRaekkeStribe(ws, ar, k1, ak);
  }
}

// Draws one column header; the current column takes the cursor colour and the others slot 0.
void TegnKolHoved(RelWS *ws, uint32_t c) {
  Ens &e = ws->Matrix;
  EnsDC *dc = &e.dc[ENSDC_KOLHOVED];
  if (!dc->hdc || c < 1 || c > ws->PosX.Antal) return;
  const int x = Start(&e.AkseX, c, e.ScrollX), b = Laengde(&e.AkseX, c);
  if (x >= e.RudeB[ENS_KOLHOVED] || x + b <= 0) return;
  // The current column's header follows the active state: slot 1 when active, 2 when not.
  const uint8_t farve = c == ws->PosX.Aktuel ? Markoer(ws) : 0;
  FillRectIfAny(dc->hdc, Brush(farve), x, 0, x + b, e.RudeH[ENS_KOLHOVED]);
  const SwitchRaekkeValg v = RaekkeValg(ws, static_cast<uint32_t>(b));
  TegnRelationRaekke(dc, x, 0, farve, ws->KolBogstav, ws->Kol.pTd, ws->Kol.pTv, ws->Kol.ObjTab[c], &v);
}

// Full repaint of the column-header pane with separators and the area right of the last column.
void TegnKolHoveder(RelWS *ws) {
  Ens &e = ws->Matrix;
  HDC hdc = e.dc[ENSDC_KOLHOVED].hdc;
  const int B = e.RudeB[ENS_KOLHOVED], H = e.RudeH[ENS_KOLHOVED];
  if (!hdc || B <= 0 || H <= 0) return;
  uint32_t k1, k2;
  Synlige(&e.AkseX, e.ScrollX, B, ws->PosX.Antal, &k1, &k2);
  for (uint32_t c = k1; c <= k2; ++c) {
    TegnKolHoved(ws, c);
    const int x = Efter(&e.AkseX, c, e.ScrollX);
    // No separator after the last column.
    if (c < ws->PosX.Antal) FillRectSys(hdc, COLOR_3DDKSHADOW, x, 0, x + 1, H);
  }
  // Clears from the end of the last column to the pane's edge.
  const int hoejre = Efter(&e.AkseX, ws->PosX.Antal, e.ScrollX);
  FillRectIfAny(hdc, Brush(0), std::max(hoejre, 0), 0, B, H);
}

// Draws one row header with the row layout's fields, the current row in the cursor colour.
void TegnRaekkeHoved(RelWS *ws, uint32_t r) {
  Ens &e = ws->Matrix;
  EnsDC *dc = &e.dc[ENSDC_RAEKKEHOVED];
  if (!dc->hdc || r < 1 || r > ws->PosY.Antal) return;
  const int y = Start(&e.AkseY, r, e.ScrollY), h = Laengde(&e.AkseY, r);
  if (y >= e.RudeH[ENS_RAEKKEHOVED] || y + h <= 0) return;
  // The brush is chosen as in TegnKolHoved: cursor slot for the current row, slot 0 otherwise.
  const HBRUSH brush = Brush(r == ws->PosY.Aktuel ? Markoer(ws) : 0);
  const SwitchRaekkeValg v = RaekkeValg(ws, static_cast<uint32_t>(h));
  const uint32_t bredde = static_cast<uint32_t>(std::max<int>(int{e.RudeB[ENS_RAEKKEHOVED]}, 0));
  TegnObjSwitchRaekkeBund(dc, 0, y, brush, kRelRaekkeArt, ws->RaekkeBogstav, ws->RaekkeSwitch, ws->Raekke.pTd,
                          ws->Raekke.pTv, ws->Raekke.ObjTab[r], bredde, &v);
}

// Full repaint of the row-header pane, with separators between rows and a cleared area below the
// last one.
void TegnRaekkeHoveder(RelWS *ws) {
  Ens &e = ws->Matrix;
  HDC hdc = e.dc[ENSDC_RAEKKEHOVED].hdc;
  const int B = e.RudeB[ENS_RAEKKEHOVED], H = e.RudeH[ENS_RAEKKEHOVED];
  if (!hdc || B <= 0 || H <= 0) return;
  uint32_t r1, r2;
  Synlige(&e.AkseY, e.ScrollY, H, ws->PosY.Antal, &r1, &r2);
  for (uint32_t r = r1; r <= r2; ++r) {
    TegnRaekkeHoved(ws, r);
    const int y = Efter(&e.AkseY, r, e.ScrollY);
    if (r < ws->PosY.Antal) FillRectSys(hdc, COLOR_3DDKSHADOW, 0, y, B, y + 1);
  }
  const int bund = Efter(&e.AkseY, ws->PosY.Antal, e.ScrollY);
  FillRectIfAny(hdc, Brush(0), 0, std::max(bund, 0), B, H);
}

// The toolbar reports the pane that holds the info line; without a toolbar there is none and
// TegnInfo does nothing.
HWND InfoRude(const RelWS *ws) {
  const HWND tb = ws->Matrix.hwndToolbar;
  return tb ? static_cast<HWND>(SendMessageA(tb, ENS_TOOLBAR_RUDE, 0, 0)) : 0;
}

// The current row's object " x " the current column's object.
void TegnInfo(RelWS *ws) {
  EnsDC *dc = &ws->Matrix.dc[ENSDC_TOOLBAR];
  const HWND rude = InfoRude(ws);
  if (!dc->hdc || !rude) return;
  RECT rc;
  GetClientRect(rude, &rc);
  FillRectIfAny(dc->hdc, Brush(0), 0, 0, rc.right, rc.bottom);
  const uint32_t ak = ws->PosX.Aktuel, ar = ws->PosY.Aktuel;
  // The pane is cleared first, so with no valid current cell it stays empty.
  if (!ak || !ar || ak > ws->Kol.ObjTabAntal || ar > ws->Raekke.ObjTabAntal) return;
  SwitchRaekkeValg vi = RaekkeValg(ws, kInfoHoejde);
  vi.TopMargen = 0;
  TegnObjSwitchRaekke(dc, 0, 0, 0, kRelInfoArt, ws->RaekkeBogstav, kRelInfoSwitch, ws->Raekke.pTd, ws->Raekke.pTv,
                      ws->Raekke.ObjTab[ar], &vi);
  // The separator starts where the row object's info layout ends, and the column object follows 3
  // characters of 8 pixels (24) further on.
  int x = static_cast<int>(ObjSwitchBredde(kRelInfoArt, ws->RaekkeBogstav, kRelInfoSwitch));
  TegnFarvetTekst(dc, x, 0, 16, 0, " x ", 3, 1);
  x += 3 * kTegnBredde;
  TegnObjSwitchRaekke(dc, x, 0, 0, kRelInfoArt, ws->KolBogstav, kRelInfoSwitch, ws->Kol.pTd, ws->Kol.pTv,
                      ws->Kol.ObjTab[ak], &vi);
}

// Clears whichever corner pane asked, as identified by its handle.
void TegnHjoerne(RelWS *ws, HWND rude) {
  Ens &e = ws->Matrix;
  for (int i : {ENSDC_HJOERNE_V, ENSDC_HJOERNE_H}) {
    // Skips a corner whose handle differs from the asking pane or that has no device context.
    if ((i == ENSDC_HJOERNE_V ? e.hwndHjoerneV : e.hwndHjoerneH) != rude || !e.dc[i].hdc) continue;
    RECT rc;
    GetClientRect(rude, &rc);
    FillRectIfAny(e.dc[i].hdc, Brush(0), 0, 0, rc.right, rc.bottom);
  }
}

// The current column's field 1 under its caption, while the window is the
// active one.
void VisKolTooltip(RelWS *ws) {
  Ens &e = ws->Matrix;
  const uint32_t ak = ws->PosX.Aktuel;
  if (!ak || ak > ws->Kol.ObjTabAntal || !e.hwndKolHoved) return;
  const char *t = VisFeltTekst(static_cast<char>(ws->KolBogstav), ws->Kol.pTd, ws->Kol.pTv, 1, ws->Kol.ObjTab[ak],
                               nullptr, 1);
  // Cut to the Tooltip buffer less one byte, then to the declared width of field 1, then trailing
  // blanks are dropped; "Hall 3    " with width 8 becomes "Hall 3".
  size_t n = std::min(std::strlen(t), sizeof ws->Tooltip - 1);
  const uint32_t bredde = ws->Kol.pTd ? FeltBredde(ws->Kol.pTd, 1, 1) : 0;
  // A width of 0 means no declared width, and only the buffer limit applies.
  if (bredde && n > bredde) n = bredde;
  while (n > 0 && t[n - 1] == ' ') --n;
  std::memcpy(ws->Tooltip, t, n);
  ws->Tooltip[n] = '\0';
  SkjulTooltip();
  if (!n) return;
  // Anchored at the current column's left edge, just below the column-header pane.
  POINT p{Start(&e.AkseX, ak, e.ScrollX), e.RudeH[ENS_KOLHOVED]};
  // A column scrolled out of the header pane shows no tooltip; the previous one has already been
  // hidden.
  if (p.x < 0 || p.x >= e.RudeB[ENS_KOLHOVED]) return;
  ClientToScreen(e.hwndKolHoved, &p);
  VisTooltip(ws->Tooltip, &p, 0);
}

// ---- the window

int FuldBredde(const RelWS *ws, HWND h) {
  // The room is the parent's client area, so the window never asks for more than the desktop
  // shows.
  RECT pr{0, 0, 0, 0};
  GetClientRect(GetParent(h), &pr);
  return RelVinduesBredde(&ws->Kol, ws->Matrix.RaekkeHovedBredde, static_cast<uint32_t>(std::max<LONG>(0, pr.right - pr.left)));
}
int FuldHoejde(const RelWS *ws, HWND h) {
  RECT pr{0, 0, 0, 0};
  GetClientRect(GetParent(h), &pr);
  return RelVinduesHoejde(&ws->Raekke, ws->Matrix.KolHovedHoejde,
                          static_cast<uint32_t>(std::max<LONG>(0, pr.bottom - pr.top)));
}

// The window takes the size it wants for the desktop, where it stands; its
// panes follow also when the size stays.
void Tilpas(RelWS *ws) {
  const HWND h = ws->hwnd;
  Ens &e = ws->Matrix;
  // A frame in state 2 keeps its size.
  if (!h || e.Tilstand == 2) return;
  SetWindowPos(h, 0, 0, 0, FuldBredde(ws, h), FuldHoejde(ws, h), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Resizing sends messages that may have destroyed the window or replaced its workspace.
  if (Ws(h) != ws) return;
  RECT rc;
  GetClientRect(h, &rc);
  // The panes are laid out from the client size even when SetWindowPos changed nothing, so a new
  // header size still takes effect.
  EnsOnSize(&e, h, rc.right, rc.bottom, ws->AntalSwitch);
  EnsPaintFrame(&e);
}

// Handles VINDUE_AKTIVER and VINDUE_AKTIVER_STILLE; both make the window active, but only the
// first tells the parent.
void Aktiver(HWND h, RelWS *ws, UINT msg, WPARAM wParam) {
  Ens &e = ws->Matrix;
  // The caption is marked active on every call, even when the window already was.
  e.CaptionAktiv = 1;
  if (e.Aktiv) return;
  SaetAktiv(ws, 1);
  VinduesListeTilTop(h);
  BringWindowToTop(h);
  // VINDUE_AKTIVER_STILLE skips the notice, so the parent is not told about an activation it asked
  // for itself.
  if (msg == VINDUE_AKTIVER) {
    SendMessageA(e.hwndParent, ENS_BLEV_AKTIV, wParam, static_cast<LPARAM>(h));
    // After the parent's handling the window may be gone; then nothing more is painted.
    if (Ws(h) != ws) return;
  }
  EnsPaintFrame(&e);
  TegnRelVindue(ws, REL_TEGN_ALT);
}

// A click or a key on an inactive window asks the desktop first; false when
// it refused (or the window went meanwhile).
bool BlivAktiv(HWND h, RelWS *ws) {
  if (ws->Matrix.Aktiv) return true;
  if (!SendMessageA(ws->Matrix.hwndParent, ENS_MAA_AKTIVERES, 0, static_cast<LPARAM>(h))) return false;
  SendMessageA(h, VINDUE_AKTIVER, 1, 0);
  return IsWindow(h) && Ws(h) == ws && ws->Matrix.Aktiv;
}

// msg names the pane clicked: the column header sets only the column, the row header only the row,
// a cell both.
void Klik(HWND h, RelWS *ws, UINT msg, LPARAM lParam) {
  if (!BlivAktiv(h, ws)) return;
  Ens &e = ws->Matrix;
  const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  uint32_t flag = 0;
  // A row-header click keeps the current column.
  if (msg != ENS_RAEKKEHOVED_NED) {
    const uint32_t c = CelleVed(&e.AkseX, x, e.ScrollX, ws->PosX.Antal);
    if (c != ws->PosX.Aktuel) flag |= REL_TEGN_KOLONNE;
    ws->PosX.Aktuel = c;
  }
  // A column-header click keeps the current row.
  if (msg != ENS_KOLHOVED_NED) {
    const uint32_t r = CelleVed(&e.AkseY, y, e.ScrollY, ws->PosY.Antal);
    if (r != ws->PosY.Aktuel) flag |= REL_TEGN_RAEKKE;
    ws->PosY.Aktuel = r;
  }
  // Only the moved axis gets a flag, so just the strips it changed are repainted; a click on the
  // current cell sets no flag.
  OpdaterRelVindue(ws, false, flag);
  SendTilAlleVinduer(AKTUEL_AENDRET, 0, 0, 0);
}

// The shortcut menu opens at the cursor only when the window is still there and active after the
// click.
void Hoejreklik(HWND h, RelWS *ws) {
  EnsActivateOnClick(h, &ws->Matrix);
  // The activation may have destroyed the window or been refused.
  if (!IsWindow(h) || Ws(h) != ws || !ws->Matrix.Aktiv) return;
  POINT p{0, 0};
  GetCursorPos(&p);
  CreateShortCutWnd(ws->Matrix.hInstance, h, p.x, p.y, ws->Art->Genveje);
}

// The current records of the tables, as another window left them.
void FoelgAktuel(RelWS *ws, WPARAM wParam) {
  // An active window ignores a broadcast with wParam 0 and keeps its own cursor; a disabled window
  // ignores every broadcast.
  if ((ws->Matrix.Aktiv && wParam == 0) || ws->Deaktiveret) return;
  const uint32_t k = ws->Kol.pTv ? FindObjIdx(ws->Kol.ObjTab, ws->Kol.ObjTabAntal, ws->Kol.pTv->AktuelRec) : 0;
  const uint32_t r =
      ws->Raekke.pTv ? FindObjIdx(ws->Raekke.ObjTab, ws->Raekke.ObjTabAntal, ws->Raekke.pTv->AktuelRec) : 0;
  uint32_t flag = 0;
  if (k != ws->PosX.Aktuel) flag |= REL_TEGN_KOLONNE;
  if (r != ws->PosY.Aktuel) flag |= REL_TEGN_RAEKKE;
  ws->PosX.Aktuel = k;
  ws->PosY.Aktuel = r;
  OpdaterRelVindue(ws, false, flag);
}

// Groups above kGruppeAlle are ignored; kGruppeAlle selects every group, another number a single
// bit, so group 3 gives mask 8.
void VaelgGruppe(RelWS *ws, WPARAM gruppe) {
  if (gruppe > static_cast<WPARAM>(kGruppeAlle)) return;
  // The mask is remembered per type letter, so later windows on the same table start with it.
  ws->RaekkeGruppeMaske = gruppe == static_cast<WPARAM>(kGruppeAlle) ? kAlleGrupper : 1u << gruppe;
  SaetRelGruppeValg(ws->RaekkeBogstav, ws->RaekkeGruppeMaske);
  OpdaterRelVindue(ws, true, REL_TEGN_ALT);
}

// nr is the layout number; rows and columns always take the same one.
void VaelgLayout(RelWS *ws, uint32_t nr) {
  Ens &e = ws->Matrix;
  HWND *knap = e.hwndSwitchButtons;
  // The old layout's button is released and the new one pressed, so exactly one button shows as
  // down when both exist.
  if (knap && ws->RaekkeSwitch < ws->AntalSwitch && knap[ws->RaekkeSwitch])
    SendMessageA(knap[ws->RaekkeSwitch], NYB_LAAS_OP, 0, 0);
  if (knap && nr < ws->AntalSwitch && knap[nr]) SendMessageA(knap[nr], NYB_LAAS_NED, 0, 0);
  // Switch numbers must fit in a byte; higher values wrap.
  ws->RaekkeSwitch = ws->KolSwitch = static_cast<uint8_t>(nr);
  ObjSwitchVaelg(kRelRaekkeArt, ws->RaekkeBogstav, nr);
  ObjSwitchVaelg(kRelKolArt, ws->KolBogstav, nr);
  // The layout sets the row-header width and, through RelKolHovedHoejde, the column-header height,
  // so the window is resized to match.
  e.RaekkeHovedBredde = ObjSwitchBredde(kRelRaekkeArt, ws->RaekkeBogstav, nr);
  e.KolHovedHoejde = RelKolHovedHoejde(ws);
  Tilpas(ws);
  // Tilpas may have destroyed the window; repainting only follows when the workspace is still its
  // own.
  if (Ws(ws->hwnd) == ws) OpdaterRelVindue(ws, false, REL_TEGN_ALT);
}

// Switch-button ids run from ENS_SKIFT_ID over AntalSwitch buttons; a click there selects a layout
// when lParam is 0 or equal to the id.
void Knap(HWND h, RelWS *ws, WPARAM id, LPARAM vaerdi) {
  if (id >= ENS_SKIFT_ID && id < static_cast<WPARAM>(ENS_SKIFT_ID) + ws->AntalSwitch &&
      (vaerdi == 0 || static_cast<WPARAM>(vaerdi) == id)) {
    // The switch number as the byte wParam + 56 makes of it.
    VaelgLayout(ws, static_cast<uint8_t>(id + 56));
    return;
  }
  // Caption-button codes come in lParam when it is set, and otherwise in the id; other values do
  // nothing.
  switch (vaerdi ? static_cast<WPARAM>(vaerdi) : id) {
    case NYB_LUK:
      DestroyWindow(h);
      return;
    case NYB_MAKSIMER:
      EnsMaximize(h, &ws->Matrix);
      return;
    case NYB_MINIMER:
      EnsMinimize(h, &ws->Matrix);
      return;
  }
}

// Runs from WM_CREATE after RelVindueProc has checked the workspace's Art.
void Opret(HWND h, RelWS *ws) {
  // Stored first so that the messages sent while children are created find the workspace.
  SetWindowLongPtrA(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(ws));
  ws->hwnd = h;
  Ens &e = ws->Matrix;
  e.hwndParent = GetParent(h);
  e.EgenRamme = 1;
  e.ScrollFlag = ENS_SCROLL_H | ENS_SCROLL_V;
  std::snprintf(e.Titel, sizeof e.Titel, "%s", ws->Art->Titel);

  const uint8_t rb = ws->RaekkeBogstav;
  ws->RaekkeSwitch = static_cast<uint8_t>(ObjSwitchValgt(kRelRaekkeArt, rb));
  ws->KolSwitch = ws->RaekkeSwitch;
  ws->AntalSwitch = static_cast<uint8_t>(std::min<uint32_t>(ObjSwitchAntal(kRelRaekkeArt, rb), UINT8_MAX));
  ws->CelleSwitch = static_cast<uint8_t>(ObjSwitchValgt(kRelCelleArt, ws->RelBogstav));
  e.RaekkeHovedBredde = ObjSwitchBredde(kRelRaekkeArt, rb, ws->RaekkeSwitch);
  e.KolHovedHoejde = RelKolHovedHoejde(ws);
  // One scroll-bar width of room per layout button.
  e.SkiftBredde = static_cast<uint32_t>(ws->AntalSwitch * GetSystemMetrics(SM_CXVSCROLL));
  e.hdc = GetDC(h);
  RECT rc;
  GetClientRect(h, &rc);
  e.Areal[0] = CxFrame();
  // The top of the frame area also leaves room for the toolbar below the caption.
  e.Areal[1] = CyFrame() + GetSystemMetrics(SM_CYCAPTION) + kToolbarHoejde;
  e.Areal[2] = rc.right - 1 - CxFrame();
  e.Areal[3] = rc.bottom - 1 - CyFrame();
  e.StyrX = &ws->PosX;
  e.StyrY = &ws->PosY;
  EnsCalcLayout(&e);

  // One slot more than there are buttons, zeroed, so absent buttons read as null handles.
  e.hwndSwitchButtons = static_cast<HWND *>(std::calloc(ws->AntalSwitch + 1u, sizeof(HWND)));
  const bool gruppeKnap = GruppeArtIndeks(static_cast<char>(rb)) >= 0;
  const uint32_t infoBredde = ObjSwitchBredde(kRelInfoArt, rb, kRelInfoSwitch) + 3 * kTegnBredde +
                              ObjSwitchBredde(kRelInfoArt, ws->KolBogstav, kRelInfoSwitch);
  const uint32_t toolbar[7] = {rb, 0, ws->RaekkeGruppeMaske, 0, gruppeKnap ? 1u : 0u, 0, infoBredde};
  EnsCreateChildren(&e, h, ws->AntalSwitch, toolbar, TxtFont, true, true, nullptr);

  // The captions and the info line are written in the grid font; the
  // column captions run downward.
  ws->KolSkrift = CreateFontA(11, 8, 2700, 2700, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DRAFT_QUALITY, FIXED_PITCH, "Tvo11x8Txt");
  if (e.hwndKolHoved && ws->KolSkrift) SelectDCPalette(e.hwndKolHoved, &e.dc[ENSDC_KOLHOVED], ws->KolSkrift);
  if (TxtFont) {
    if (e.hwndRaekkeHoved) SelectDCPalette(e.hwndRaekkeHoved, &e.dc[ENSDC_RAEKKEHOVED], TxtFont);
    if (HWND rude = InfoRude(ws)) SelectDCPalette(rude, &e.dc[ENSDC_TOOLBAR], TxtFont);
  }
  // Presses the button of the layout in use, so the toolbar shows which one is chosen.
  if (e.hwndSwitchButtons && ws->RaekkeSwitch < ws->AntalSwitch && e.hwndSwitchButtons[ws->RaekkeSwitch])
    SendMessageA(e.hwndSwitchButtons[ws->RaekkeSwitch], NYB_LAAS_NED, 0, 0);
  // Joins the window list before asking the desktop, so the list holds the window when the desktop
  // reacts.
  VinduesListeTilfoej(h);
  // A new window is the active one when the desktop allows it.
  if (e.hwndParent && SendMessageA(e.hwndParent, ENS_MAA_AKTIVERES, 0, static_cast<LPARAM>(h))) {
    SaetAktiv(ws, 1);
    e.CaptionAktiv = 1;
    SendMessageA(e.hwndParent, ENS_BLEV_AKTIV, 1, static_cast<LPARAM>(h));
  }
}

// The workspace and its lists come from calloc, so they go back with free; a null list is also
// allowed.
void FrigivWS(RelWS *ws) {
  std::free(ws->Kol.ObjTab);
  std::free(ws->Raekke.ObjTab);
  std::free(ws->Matrix.hwndSwitchButtons);
  std::free(ws);
}

// Runs from WM_DESTROY; ws is freed at the end and must not be used afterwards.
void Nedlaeg(HWND h, RelWS *ws) {
  // A tooltip is only shown while the window is active, so only then is there one to hide.
  if (ws->Matrix.Aktiv) SkjulTooltip();
  VinduesListeFjern(h);
  if (!LukkerAlleVinduer && hwndHoved && IsWindow(hwndHoved))
    SendMessageA(hwndHoved, HOVED_VINDUE_LUKKET, 0, static_cast<LPARAM>(h));
  // Clearing the pointer makes later messages get default handling instead of reaching a freed
  // workspace.
  SetWindowLongPtrA(h, GWLP_USERDATA, 0);
  if (ws->KolSkrift) {
    // The stock font is selected back into the header's DC first, so the DC does not hold the font
    // that is deleted next.
    if (HDC dc = ws->Matrix.dc[ENSDC_KOLHOVED].hdc) SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(ws->KolSkrift);
  }
  FrigivWS(ws);
}

// Key path used for WM_KEYDOWN, arrow WM_SYSKEYDOWN and TAST_MODTAG: activation first, then
// type-ahead, then the key table.
void Tast(HWND h, RelWS *ws, const TastInfo &t) {
  if (t.message != WM_KEYDOWN && t.message != WM_SYSKEYDOWN) return;
  if (!BlivAktiv(h, ws)) return;
  // A typed character first tries the row list's type-ahead, which moves the current row; only the
  // row side needs repainting then.
  if (t.message == WM_KEYDOWN && EnsTypeAhead(&ws->Raekke, &ws->PosY, t.wParam)) {
    OpdaterRelVindue(ws, false, REL_TEGN_RAEKKE);
    return;
  }
  // Everything else runs through RelTast in its acting mode.
  RelTast(ws, t, KMD_UDFOER);
}

bool ErPil(uint32_t tast) { return tast == VK_LEFT || tast == VK_RIGHT || tast == VK_UP || tast == VK_DOWN; }

}  // namespace

// ==================================================================== geometry

void InitRelAkser(GridAkse *a, GridAkse *b) { *a = *b = GridAkse{2, 11, 1, 2, 1}; }

// Wanted width: row-header width plus one kRelCelle per column, 5 pixels, both side borders and
// the vertical scroll bar, never below the row header plus kRelMindsteBreddeTillaeg unless the
// room is smaller.
int RelVinduesBredde(const Ens *kol, uint32_t raekkeHovedBredde, uint32_t plads) {
  const int64_t fast = 2 * int64_t{CxFrame()} + GetSystemMetrics(SM_CXVSCROLL);
  // 64-bit arithmetic keeps a large column count from overflowing before Begraens caps the result.
  const int64_t oenske = int64_t{raekkeHovedBredde} + int64_t{kRelCelle} * kol->ObjTabAntal + kBreddeTillaeg + fast;
  // With 10 columns and a row header of 120 pixels the wish is 120 + 10 × kRelCelle + 5 + frame,
  // which the room then caps.
  return Begraens(oenske, plads, int64_t{raekkeHovedBredde} + kRelMindsteBreddeTillaeg);
}

// Wanted height: column-header height plus one kRelCelle per row, the 27-pixel allowance, borders,
// caption and horizontal scroll bar, never below kRelMindsteHoejde unless the room is smaller.
int RelVinduesHoejde(const Ens *raekke, uint32_t kolHovedHoejde, uint32_t plads) {
  const int64_t fast = 2 * int64_t{CyFrame()} + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYHSCROLL);
  const int64_t oenske = int64_t{kolHovedHoejde} + int64_t{kRelCelle} * raekke->ObjTabAntal + kHoejdeTillaeg + fast;
  return Begraens(oenske, plads, kRelMindsteHoejde);
}

// The column captions run downward, so the header's height is the column layout's width.
uint32_t RelKolHovedHoejde(const RelWS *ws) {
  const uint32_t h = ObjSwitchBredde(kRelKolArt, ws->KolBogstav, ws->KolSwitch);
  // A layout of width 0 falls back to layout 0.
  return h ? h : ObjSwitchBredde(kRelKolArt, ws->KolBogstav, 0);
}

// ==================================================================== lists

void HentRelUgeInterval(Uge *foerste, Uge *sidste) {
  // Defaults to the week that SkemaPeriode currently points at, as both first and last week.
  const Uge uge = IndeksTilUge(SkemaPeriode.AktuelUgeIndeks);
  *foerste = *sidste = uge;
  // With a plan window open, its current plan group's date range takes over, provided both dates
  // give a week.
  const HWND plan = FindVindueType(kPlanVindueType);
  if (!plan) return;
  const auto *tilstand = reinterpret_cast<const Plan *>(SendMessageA(plan, REL_PLAN_TILSTAND, 0, 0));
  if (!tilstand) return;
  const auto *g = reinterpret_cast<const FfpgRec *>(Post(&tdffpg, &tvffpg, tilstand->AktPlanGruppe));
  if (!g) return;
  Uge fra = 0, til = 0;
  DatoTilUge(g->Fradato, &fra, nullptr);
  DatoTilUge(g->Tildato, &til, nullptr);
  // If either date gives no week, the single current week stays in place.
  if (fra && til) {
    *foerste = fra;
    *sidste = til;
  }
}

namespace {

// Rebuilds a header's list of record numbers from scratch; entry 0 is unused and entries
// 1..ObjTabAntal hold the records in the order set by SorterRelListe.
void ByggListe(Ens *hoved, uint32_t maske, uint32_t sorteringsArt, const char *modul, bool kunHold) {
  std::free(hoved->ObjTab);
  hoved->ObjTab = nullptr;
  hoved->ObjTabAntal = 0;
  const TabDesc *pTd = hoved->pTd;
  const TabVar *pTv = hoved->pTv;
  uint32_t antal = 0;
  uint32_t *tab = nullptr;
  // An empty table or one holding only record 0 gets a one-slot list with count 0.
  if (pTd && pTv && pTv->pbTab && pTv->wRecCnt > 1) {
    Uge fra = 0, til = 0;
    HentRelUgeInterval(&fra, &til);
    // A period field number of 0 means the table has no such field, and that test is skipped.
    const uint8_t fs = pTd->PeriodeFelter[PF_STARTUGE], fe = pTd->PeriodeFelter[PF_SLUTUGE],
                  fg = pTd->PeriodeFelter[PF_GRUPPE];
    // Only the hold lists need the Type field; a missing one excludes every record in them.
    const int type = kunHold ? FeltMedNavn(pTd, "Type") : -1;
    const uint32_t statusOff = pTd->FeltTab[pTd->StatusFelt].Offset;
    auto medtag = [&](uint32_t n) {
      const uint8_t *rec = pTv->pbTab + static_cast<size_t>(n) * pTd->RecSize;
      const uint8_t st = rec[statusOff];
      // Only records whose status byte lies in 10..29 are listed.
      if (st < 10 || st > 29) return false;
      // A record is left out when it starts after the last week of the interval or ends before the
      // first.
      if (fs && FeltU32(pTd, rec, fs) > til) return false;
      if (fe && FeltU32(pTd, rec, fe) < fra) return false;
      // A group value of 0 belongs to every group; otherwise it must share a bit with the mask:
      // mask 8 keeps group value 12 and drops 4.
      if (fg) {
        const uint32_t g = FeltU32(pTd, rec, fg);
        if (g != 0 && (g & maske) == 0) return false;
      }
      // Hold lists keep only records whose Type text is exactly the four characters HOLD.
      if (kunHold) {
        if (type < 0) return false;
        const FeltDef &f = pTd->FeltTab[type];
        const char *t = reinterpret_cast<const char *>(rec + f.Offset);
        // strnlen is bounded by the field size, so a field without a terminator is still read
        // within the record.
        if (strnlen(t, f.Size) != 4 || std::memcmp(t, "HOLD", 4) != 0) return false;
      }
      return true;
    };
    // Two passes over the table: the first counts, the second fills, so the list is allocated once
    // at its exact size.
    for (uint32_t n = 1; n < pTv->wRecCnt; ++n) antal += medtag(n);
    // One extra slot because entry 0 is unused.
    tab = static_cast<uint32_t *>(std::calloc(antal + 1, sizeof(uint32_t)));
    if (!tab) tavo::AssertFailed("Ens->ObjTab != NULL", modul, __LINE__);
    uint32_t i = 0;
    // The fill stops at the counted number, so the list cannot overrun if the two passes disagree.
    for (uint32_t n = 1; n < pTv->wRecCnt && i < antal; ++n)
      if (medtag(n)) tab[++i] = n;
  } else {
    // The empty list still gets a buffer, so ObjTab is non-null after every build.
    tab = static_cast<uint32_t *>(std::calloc(1, sizeof(uint32_t)));
    if (!tab) tavo::AssertFailed("Ens->ObjTab != NULL", modul, __LINE__);
  }
  hoved->ObjTab = tab;
  hoved->ObjTabAntal = antal;
  SorterRelListe(hoved, sorteringsArt);
}

}  // namespace

// Lists of fewer than two entries are already in order.
void SorterRelListe(Ens *hoved, uint32_t sorteringsArt) {
  const TabDesc *pTd = hoved->pTd;
  const uint32_t antal = hoved->ObjTabAntal;
  if (!pTd || !hoved->ObjTab || antal < 2) return;
  const SwitchLayout *l = ObjSwitchLayout(sorteringsArt, pTd->TypeBogstav, 0);
  // Sorts by the layout's sort field and then by field 1; without a layout the first key is field
  // 0.
  const uint32_t felter[2] = {l ? l->SortFelt : 0, 1};
  SorterPaaFelter(static_cast<char>(pTd->TypeBogstav), hoved->ObjTab, antal, pTd, hoved->pTv, nullptr, 0, 1, felter, 2);
}

void ByggRelObjListe(Ens *hoved, uint32_t maske, uint32_t sorteringsArt, const char *modul) {
  ByggListe(hoved, maske, sorteringsArt, modul, false);
}

void ByggHoldListe(Ens *hoved, uint32_t maske, uint32_t sorteringsArt, const char *modul) {
  ByggListe(hoved, maske, sorteringsArt, modul, true);
}

void ByggRelKolonner(RelWS *ws) {
  ByggRelObjListe(&ws->Kol, RelGruppeValg(ws->KolBogstav), kRelKolArt, ws->Art->Modul);
}

// Rebuilds rows and columns and puts the cursor on cell (1, 1), or on (0, 0) when either list is
// empty.
void ByggAktiLokaLister(RelWS *ws) {
  // An Art with its own list builder handles everything, including the counts and cursor.
  if (ws->Art->ByggLister) {
    ws->Art->ByggLister(ws);
    return;
  }
  ws->Art->ByggRaekker(ws);
  ws->Art->ByggKolonner(ws);
  ws->PosX.Antal = ws->Kol.ObjTabAntal;
  ws->PosY.Antal = ws->Raekke.ObjTabAntal;
  const bool fyldt = ws->PosX.Antal && ws->PosY.Antal;
  // Both axes share one test, so a matrix with columns but no rows has neither cursor position.
  ws->PosX.Aktuel = ws->PosY.Aktuel = fyldt ? 1 : 0;
}

// Each group kind remembers its last mask in HuskGruppe; letters without a group kind see every
// group.
uint32_t RelGruppeValg(uint8_t bogstav) {
  const int i = GruppeArtIndeks(static_cast<char>(bogstav));
  return i >= 0 ? HuskGruppe[i] : kAlleGrupper;
}

// Letters without a group kind remember nothing.
void SaetRelGruppeValg(uint8_t bogstav, uint32_t maske) {
  const int i = GruppeArtIndeks(static_cast<char>(bogstav));
  if (i >= 0) HuskGruppe[i] = maske;
}

// ==================================================================== cells

uint32_t FindRelPar(RelWS *ws, uint32_t raekkeRec, uint32_t kolRec) {
  const TabDesc *pTd = ws->Matrix.pTd;
  TabVar *pTv = ws->Matrix.pTv;
  if (!pTd || !pTv || !pTv->pbTab) return 0;
  // The key is the row record followed by the column record, looked up among the records FindRec
  // treats as KLASSE_AKTUEL.
  const uint32_t noegle[2] = {raekkeRec, kolRec};
  return FindRec(pTd, pTv, noegle, KLASSE_AKTUEL);
}

// Same pair of records, looked up through FindParRec instead of the two-field key.
uint32_t FindRelParBegge(RelWS *ws, uint32_t raekkeRec, uint32_t kolRec) {
  const TabDesc *pTd = ws->Matrix.pTd;
  TabVar *pTv = ws->Matrix.pTv;
  if (!pTd || !pTv || !pTv->pbTab) return 0;
  return FindParRec(pTd, pTv, raekkeRec, kolRec);
}

// Callback giving one switch field's text for a relation cell; it fills tekst and always returns
// 0.
uint32_t AlrelCelleTekst(void *arg, const SwitchFelt *sf, uint32_t, char *tekst, uint8_t *, uint8_t *) {
  // The text is blanked to kSwitchMaksTegn characters first, so every early return leaves a blank
  // text.
  std::memset(tekst, ' ', kSwitchMaksTegn);
  tekst[kSwitchMaksTegn] = '\0';
  const auto *c = static_cast<const RelCelle *>(arg);
  // Computed fields, numbered from FOERSTE_BEREGNET_FELT, have no stored bytes and stay blank.
  if (!c || !sf || sf->FeltNr >= FOERSTE_BEREGNET_FELT) return 0;
  const TabDesc *pTd = c->ws->Matrix.pTd;
  const uint8_t *rec = Post(pTd, c->ws->Matrix.pTv, c->rec);
  if (!rec || sf->FeltNr >= pTd->AntalFelter) return 0;
  const FeltDef &f = pTd->FeltTab[sf->FeltNr];
  // A field's stored span is its size times its repetitions: 4 bytes repeated 3 times gives 12.
  const uint64_t str = uint64_t{f.Size} * (f.Antal ? f.Antal : 1);
  // A span reaching past the record, or a sub-offset beyond it, leaves the text blank.
  if (f.Offset + str > pTd->RecSize || sf->DelOffset >= str) return 0;
  SwitchFeltTekst(&f, sf, rec + f.Offset + sf->DelOffset, static_cast<uint32_t>(str - sf->DelOffset), tekst);
  return 0;
}

// Colour of one cell: the cursor slot on the current cell, slot 5 on the cells above it in its
// column and left of it in its row, slot 0 elsewhere.
uint8_t RelCelleFarve(const RelWS *ws, uint32_t kol, uint32_t raekke) {
  const uint32_t ak = ws->PosX.Aktuel, ar = ws->PosY.Aktuel;
  if (kol == ak && raekke == ar) return Markoer(ws);
  // With the cursor at (5, 4): cell (5, 2) and cell (3, 4) get 5, cell (6, 4) gets 0.
  if ((kol == ak && raekke < ar) || (raekke == ar && kol < ak)) return 5;
  return 0;
}

// Toggles the relation at the current cell: an existing one is deleted, a missing one added.
bool SkiftRelation(RelWS *ws, int mode, const char *flagNoegle) {
  const uint32_t c = ws->PosX.Aktuel, r = ws->PosY.Aktuel;
  const TabDesc *pTd = ws->Matrix.pTd;
  TabVar *pTv = ws->Matrix.pTv;
  if (!pTd || !pTv || c == 0 || r == 0 || c > ws->Kol.ObjTabAntal || r > ws->Raekke.ObjTabAntal) return false;
  const uint32_t kolRec = ws->Kol.ObjTab[c], raekkeRec = ws->Raekke.ObjTab[r];
  const uint32_t rel = ws->Art->FindRelation(ws, raekkeRec, kolRec);
  // Any mode other than KMD_UDFOER only reports that a toggle is possible, without changing
  // anything.
  if (mode != KMD_UDFOER) return true;
  // The record is deleted before the table is sorted again below.
  if (rel) {
    DelRec(pTd, pTv, rel);
  } else {
    const uint32_t a = PostId(ws->Raekke.pTd, ws->Raekke.pTv, raekkeRec);
    const uint32_t b = PostId(ws->Kol.pTd, ws->Kol.pTv, kolRec);
    // A new relation needs both objects' integer ids; either id 0 refuses the change.
    if (a == 0 || b == 0) return false;
    char linje[32];
    // The new record is given as the line of both ids joined by a semicolon: ids 17 and 4 give
    // "17;4".
    std::snprintf(linje, sizeof linje, "%ld;%ld", static_cast<long>(a), static_cast<long>(b));
    if (AddRecordFromLine(pTd, pTv, linje, 'L') == 0) return false;
  }
  // The table is sorted again after the change, then only the toggled cell is repainted.
  SortTab(pTd, pTv);
  TegnCelle(ws, c, r);
  // The flag is written to the program's ini file only when a key is given and the schedule is not
  // locked.
  if (flagNoegle && !GlobalIndstillinger.skemalaast)
    WritePrivateProfileStringA("flag", flagNoegle, "1", StiTab.szini);
  return true;
}

// ==================================================================== painting

void OpdaterRelVindue(RelWS *ws, bool resize, uint32_t flag) {
  Ens &e = ws->Matrix;
  // A resize rebuilds both lists and resizes the window, which may destroy it; painting stops if
  // so.
  if (resize) {
    ByggAktiLokaLister(ws);
    Tilpas(ws);
    if (ws->hwnd && Ws(ws->hwnd) != ws) return;
  }
  // No flag means nothing to repaint, and the scroll positions are left as they are.
  if (!flag) return;
  const int B = e.RudeB[ENS_CELLER], H = e.RudeH[ENS_CELLER];
  if (B > 0) {
    uint32_t off = e.ScrollX;
    // Scrolling to keep the current cell in view adds a scroll flag, which turns the repaint into
    // a full pane repaint.
    if (GridScrollTilAktuel(&ws->PosX, &off, static_cast<uint32_t>(B), &e.AkseX)) flag |= REL_TEGN_SCROLL_X;
    e.ScrollX = off;
  }
  if (H > 0) {
    uint32_t off = e.ScrollY;
    if (GridScrollTilAktuel(&ws->PosY, &off, static_cast<uint32_t>(H), &e.AkseY)) flag |= REL_TEGN_SCROLL_Y;
    e.ScrollY = off;
  }
  // The scroll bars are updated after the offsets, so they show the positions just chosen.
  if (e.hwndHScroll)
    SetScrollCtl(e.hwndHScroll, B, static_cast<int>(SidstePixel(&e.AkseX, ws->PosX.Antal)), static_cast<int>(e.ScrollX));
  if (e.hwndVScroll)
    SetScrollCtl(e.hwndVScroll, H, static_cast<int>(SidstePixel(&e.AkseY, ws->PosY.Antal)), static_cast<int>(e.ScrollY));
  TegnRelVindue(ws, flag);
}

void TegnRelCelle(RelWS *ws, uint32_t c, uint32_t r) { TegnCelle(ws, c, r); }

// Repaints according to flag: REL_TEGN_ALT and the scroll flags redraw whole panes,
// REL_TEGN_KOLONNE and REL_TEGN_RAEKKE only what the move changed.
void TegnRelVindue(RelWS *ws, uint32_t flag) {
  if (!flag) return;
  // The Art may change the flag before painting.
  if (ws->Art->TegnFlag) flag = ws->Art->TegnFlag(ws, flag);
  TegnInfo(ws);
  // The info line is redrawn on every call with a flag; a partial column change redraws just the
  // old and new column headers.
  if (flag & (REL_TEGN_ALT | REL_TEGN_SCROLL_X)) {
    TegnKolHoveder(ws);
  } else if (flag & REL_TEGN_KOLONNE) {
    TegnKolHoved(ws, ws->ForrigeKol);
    TegnKolHoved(ws, ws->PosX.Aktuel);
  }
  if (flag & (REL_TEGN_ALT | REL_TEGN_SCROLL_Y)) {
    TegnRaekkeHoveder(ws);
  } else if (flag & REL_TEGN_RAEKKE) {
    TegnRaekkeHoved(ws, ws->ForrigeRaekke);
    TegnRaekkeHoved(ws, ws->PosY.Aktuel);
  }
  if (flag & (REL_TEGN_ALT | REL_TEGN_SCROLL_X | REL_TEGN_SCROLL_Y))
    TegnCeller(ws);
  else if (flag & (REL_TEGN_KOLONNE | REL_TEGN_RAEKKE))
    TegnFlyttet(ws, flag);
  // The position is recorded only after painting, so the next partial repaint knows which cells
  // the cursor is leaving.
  ws->ForrigeKol = ws->PosX.Aktuel;
  ws->ForrigeRaekke = ws->PosY.Aktuel;
  // Only an active, enabled window publishes its current records to the tables and shows the
  // column tooltip.
  if (!ws->Matrix.Aktiv || ws->Deaktiveret) return;
  const uint32_t ak = ws->PosX.Aktuel, ar = ws->PosY.Aktuel;
  if (ak && ak <= ws->Kol.ObjTabAntal && ws->Kol.pTv) ws->Kol.pTv->AktuelRec = ws->Kol.ObjTab[ak];
  if (ar && ar <= ws->Raekke.ObjTabAntal && ws->Raekke.pTv) ws->Raekke.pTv->AktuelRec = ws->Raekke.ObjTab[ar];
  VisKolTooltip(ws);
}

// ==================================================================== keys

bool RelUgeSkift(RelWS *ws, int retning, int mode) {
  SkemaPeriodeData &p = SkemaPeriode;
  const uint32_t antal = AntalUger(p.FoersteUge, p.SidsteUge);
  if (antal == 0) return false;
  // A stored week index outside 1..antal is taken as the nearest end.
  const uint32_t i = std::clamp<uint32_t>(p.AktuelUgeIndeks, 1, antal);
  // The index moves one week and stops at either end, where the call returns false.
  const uint32_t ny = retning < 0 ? (i > 1 ? i - 1 : i) : (i < antal ? i + 1 : i);
  if (ny == i) return false;
  // A query reports that a move is possible without changing anything.
  if (mode != KMD_UDFOER) return true;
  p.AktuelUgeIndeks = ny;
  const HWND h = ws->hwnd;
  // A week change rebuilds both lists, since the period filter in ByggListe depends on the week,
  // then tells the other windows, passing this window's handle.
  OpdaterRelVindue(ws, true, REL_TEGN_ALT);
  SendTilAlleVinduer(AKTUEL_AENDRET, 0, 0, h);
  if (hDatoVindue && IsWindow(hDatoVindue))
    SendMessageA(hDatoVindue, STATUS_DATO_SAET, 0, static_cast<LPARAM>(KalAktuelDato()));
  return true;
}

// Handles one key in mode: KMD_UDFOER acts, other modes only report whether the key would be used.
bool RelTast(RelWS *ws, const TastInfo &t, int mode) {
  if (t.message != WM_KEYDOWN && t.message != WM_SYSKEYDOWN) return false;
  const bool udfoer = mode == KMD_UDFOER;
  const HWND h = ws->hwnd;
  Ens &e = ws->Matrix;
  const uint32_t tast = t.wParam;
  // Arrows move the column cursor (Left, Right) or the row cursor (Up, Down); Ctrl and Alt change
  // how far.
  if (ErPil(tast)) {
    // An empty matrix has no cursor to move.
    if (ws->PosX.Antal == 0 || ws->PosY.Antal == 0) return false;
    const bool kolonne = tast == VK_LEFT || tast == VK_RIGHT;
    // The move function gets 0 when acting and 1 when only asked.
    const bool flyttet = GridTastFlytTrin(kolonne ? &ws->PosX : &ws->PosY, tast, t.ctrl ? -1 : 0, t.alt ? -1 : 0,
                                          false, udfoer ? 0 : 1);
    if (flyttet && udfoer) OpdaterRelVindue(ws, false, kolonne ? REL_TEGN_KOLONNE : REL_TEGN_RAEKKE);
    return flyttet;
  }
  // Other system keys are left alone, so Alt shortcuts keep their default handling.
  if (t.message == WM_SYSKEYDOWN) return false;
  switch (tast) {
    case VK_ESCAPE:
      if (udfoer) DestroyWindow(h);
      return true;
    case VK_SPACE: {
      const bool skiftet = ws->Art->Skift(ws, mode);
      // After a toggle the window may be gone; otherwise the cells and column headers are
      // repainted through the scroll flag.
      if (skiftet && udfoer && Ws(h) == ws) OpdaterRelVindue(ws, false, REL_TEGN_SCROLL_X);
      return skiftet;
    }
    case VK_PRIOR:
    case VK_NEXT:
      return RelUgeSkift(ws, tast == VK_PRIOR ? -1 : 1, mode);
    case VK_APPS:
      return KmdHoejreklik(h, 0, 0, mode);
    case VK_F4:
      return KmdLukVindue(h, 0, 0, true, mode);
    case 'A':
      // Without a toolbar the key is not taken.
      if (!udfoer) return e.hwndToolbar != 0;
      return e.hwndToolbar && GridCifferIndtast(e.hwndToolbar, tast, false, true, 0, nullptr, 0, mode);
  }
  // Digit keys go to the digit input, which also gets the number of layouts.
  if (tast >= '0' && tast <= '9') return GridCifferIndtast(h, tast, e.Aktiv, false, ws->AntalSwitch, nullptr, 0, mode);
  // Any key left over goes to the Art's own key handler, when it has one.
  return ws->Art->EgenTast && ws->Art->EgenTast(ws, t, mode);
}

// ==================================================================== window

HWND CreateRelVindue(const RelArt *art, HWND desktop, int venstre, int top, int hoejre, int bund) {
  // Zeroed allocation, so every field not set below starts at 0 or null.
  auto *ws = static_cast<RelWS *>(std::calloc(1, sizeof(RelWS)));
  if (!ws) return 0;
  ws->Art = art;
  ws->RelBogstav = art->RelBogstav;
  ws->KolBogstav = art->KolBogstav;
  ws->RaekkeBogstav = art->RaekkeBogstav;
  // The three frame records (matrix, columns, rows) are each bound to the table named by their
  // type letter.
  struct {
    Ens *hoved;
    uint8_t bogstav;
  } hoveder[3] = {{&ws->Matrix, ws->RelBogstav}, {&ws->Kol, ws->KolBogstav}, {&ws->Raekke, ws->RaekkeBogstav}};
  for (auto &h : hoveder) {
    // Ens is packed: the table is found into locals and copied in.
    const TabDesc *pTd = nullptr;
    TabVar *pTv = nullptr;
    if (TabFromType(h.bogstav, &pTd, &pTv) == 0) {
      h.hoved->pTd = pTd;
      h.hoved->pTv = pTv;
    }
    InitRelAkser(&h.hoved->AkseX, &h.hoved->AkseY);
    h.hoved->hInstance = hInst;
  }
  // The row group mask is read before the lists are built, since ByggListe filters by it.
  ws->RaekkeGruppeMaske = RelGruppeValg(ws->RaekkeBogstav);
  // The lists are built before the window exists, because its size depends on their counts.
  ByggAktiLokaLister(ws);
  ws->KolSwitch = static_cast<uint8_t>(ObjSwitchValgt(kRelKolArt, ws->KolBogstav));
  ws->RaekkeSwitch = static_cast<uint8_t>(ObjSwitchValgt(kRelRaekkeArt, ws->RaekkeBogstav));
  const int b = RelVinduesBredde(&ws->Kol, ObjSwitchBredde(kRelRaekkeArt, ws->RaekkeBogstav, ws->RaekkeSwitch),
                                 static_cast<uint32_t>(std::max(hoejre - venstre, 0)));
  const int h = RelVinduesHoejde(&ws->Raekke, RelKolHovedHoejde(ws), static_cast<uint32_t>(std::max(bund - top, 0)));
  // The workspace travels in lpCreateParams to WM_CREATE.
  HWND hwnd = CreateWindowExA(0, art->Klasse, "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, venstre, top, b, h,
                              desktop, static_cast<HMENU>(art->VindueType), hInst, ws);
  // The workspace is freed here only when WM_CREATE never stored it; otherwise WM_DESTROY's
  // Nedlaeg has freed it.
  if (!hwnd) {
    if (!ws->hwnd) FrigivWS(ws);
    return 0;
  }
  return hwnd;
}

// Null for windows that hold no workspace, including after Nedlaeg.
RelWS *RelVinduesWS(HWND hwnd) { return Ws(hwnd); }

// Shared window procedure of the matrix kinds; art identifies the kind, and WM_CREATE rejects a
// workspace built for another kind.
LRESULT RelVindueProc(const RelArt *art, HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) {
    auto *ws = static_cast<RelWS *>(reinterpret_cast<CREATESTRUCTA *>(lParam)->lpCreateParams);
    // A missing workspace or a different Art aborts creation with -1.
    if (!ws || ws->Art != art) return -1;
    Opret(h, ws);
    return 0;
  }
  RelWS *ws = Ws(h);
  if (!ws) return DefWindowProcA(h, msg, wParam, lParam);
  Ens &e = ws->Matrix;
  switch (msg) {
    case WM_DESTROY:
      Nedlaeg(h, ws);
      return 0;
    case WM_SETFOCUS:
      // The main window takes the keys and hands the window its own.
      if (hwndHoved && hwndHoved != h && IsWindow(hwndHoved)) SetFocus(hwndHoved);
      return 0;
    case WM_ERASEBKGND:
      return 0;
    // Only the frame is painted here; the panes are painted through their own ENS_*_TEGN messages.
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(h, &ps);
      EndPaint(h, &ps);
      EnsPaintFrame(&e);
      return 0;
    }
    // Only a restored size is laid out and fully repainted.
    case WM_SIZE:
      if (wParam == SIZE_RESTORED) {
        EnsOnSize(&e, h, LOWORD(lParam), HIWORD(lParam), ws->AntalSwitch);
        EnsPaintFrame(&e);
        TegnRelVindue(ws, REL_TEGN_ALT);
      }
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // The flag EnsOnScroll returns is used as the paint flag; 0 paints nothing.
      if (const int flag = EnsOnScroll(&e, msg, wParam)) TegnRelVindue(ws, static_cast<uint32_t>(flag));
      return 0;
    case ENS_HJUL:
      EnsWheelScroll(h, &e, wParam);
      return 0;
    case ENS_KOLHOVED_TEGN:
      // The corner panes use the same message, so the sending pane's handle decides what is drawn.
      if (static_cast<HWND>(lParam) == e.hwndKolHoved)
        TegnKolHoveder(ws);
      else
        TegnHjoerne(ws, static_cast<HWND>(lParam));
      return 0;
    case ENS_RAEKKEHOVED_TEGN:
      TegnRaekkeHoveder(ws);
      return 0;
    case ENS_CELLER_TEGN:
      TegnCeller(ws);
      return 0;
    case TB_RUDE_TEGN:
      TegnInfo(ws);
      return 0;
    // All three panes share the click handling; Klik uses msg to decide which axes move.
    case ENS_KOLHOVED_NED:
    case ENS_RAEKKEHOVED_NED:
    case ENS_CELLER_NED:
      Klik(h, ws, msg, lParam);
      return 0;
    case ENS_CELLER_DBL:
      // The Space key's road: the main window hands it to the active window.
      if (hwndHoved && hwndHoved != h && IsWindow(hwndHoved)) SendMessageA(hwndHoved, WM_KEYDOWN, VK_SPACE, 0);
      return 0;
    case WM_RBUTTONDOWN:
      Hoejreklik(h, ws);
      return 0;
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
      return TRUE;
    case WM_ENTERSIZEMOVE:
      SkjulTooltip();
      break;
    case WM_EXITSIZEMOVE:
      EnsPaintFrame(&e);
      TegnRelVindue(ws, REL_TEGN_ALT);
      break;
    // The drag may narrow the window to the row header plus kRelSizingBreddeTillaeg and may not
    // grow it past the full size for the desktop.
    case WM_SIZING:
      BegraensSizing(h, static_cast<UINT>(wParam), reinterpret_cast<RECT *>(lParam),
                     static_cast<int>(e.RaekkeHovedBredde) + kRelSizingBreddeTillaeg, FuldBredde(ws, h),
                     kRelMindsteHoejde, FuldHoejde(ws, h));
      return TRUE;
    // Maximizing and dragging are limited to the size that shows every row and column within the
    // desktop.
    case WM_GETMINMAXINFO: {
      auto *mm = reinterpret_cast<MINMAXINFO *>(lParam);
      mm->ptMaxTrackSize.x = FuldBredde(ws, h);
      mm->ptMaxTrackSize.y = FuldHoejde(ws, h);
      return 0;
    }
    // A disabled window stops following broadcasts and stops publishing its current records.
    case WM_ENABLE:
      ws->Deaktiveret = wParam ? 0 : 1;
      return 0;
    case ENS_BREDDE:
      return RelVinduesBredde(&ws->Kol, e.RaekkeHovedBredde, static_cast<uint32_t>(wParam));
    case ENS_HOEJDE:
      return RelVinduesHoejde(&ws->Raekke, e.KolHovedHoejde, static_cast<uint32_t>(wParam));
    case ENS_MINSLOT:
      return e.MinSlot;
    case ENS_TILSTAND:
      return e.Tilstand;
    case VINDUE_ART:
      return art->VindueType;
    case HJAELP_EMNE:
      return kHjaelpEmne;
    case VINDUE_AKTIVER:
    case VINDUE_AKTIVER_STILLE:
      Aktiver(h, ws, msg, wParam);
      return 0;
    case VINDUE_DEAKTIVER:
      SaetAktiv(ws, 0);
      e.CaptionAktiv = 0;
      SkjulTooltip();
      EnsPaintFrame(&e);
      TegnRelVindue(ws, REL_TEGN_ALT);
      return 0;
    // Paints once with the active state given by wParam, then restores the previous state, so only
    // the picture changes.
    case VINDUE_TEGN_MED: {
      const uint8_t aktiv = e.Aktiv;
      SaetAktiv(ws, wParam ? 1 : 0);
      EnsPaintFrame(&e);
      TegnRelVindue(ws, REL_TEGN_ALT);
      SaetAktiv(ws, aktiv);
      return 0;
    }
    case VINDUE_SAET_AKTIV:
      SaetAktiv(ws, 1);
      e.CaptionAktiv = 1;
      return 0;
    case AKTUEL_AENDRET:
      FoelgAktuel(ws, wParam);
      return 0;
    case GRUPPE_VALGT:
      VaelgGruppe(ws, wParam);
      return 0;
    case NYB_KLIK:
      Knap(h, ws, wParam, lParam);
      return 0;
    // Asks RelTast in mode 1, without the activation step Tast performs.
    case TAST_SPOERG: {
      const auto *t = reinterpret_cast<const TastInfo *>(lParam);
      return t && RelTast(ws, *t, 1) ? 1 : 0;
    }
    // Only arrow keys go on to Tast as system keys; the rest get default handling.
    case WM_SYSKEYDOWN:
      if (!ErPil(static_cast<uint32_t>(wParam))) break;
      [[fallthrough]];
    case WM_KEYDOWN:
    case TAST_MODTAG: {
      TastInfo t;
      MakeTastInfo(&t, msg, wParam, lParam);
      Tast(h, ws, t);
      return 0;
    }
  }
  return DefWindowProcA(h, msg, wParam, lParam);
}

// Registers a class for the matrix and the raw viewer: each window keeps its own device context,
// and double clicks arrive as messages.
bool RegistrerRelKlasse(HINSTANCE inst, const char *klasse, WNDPROC proc) {
  WNDCLASSA wc;
  std::memset(&wc, 0, sizeof wc);
  // CS_OWNDC lets the panes keep the fonts selected into their DCs at creation; CS_DBLCLKS
  // produces the WM_LBUTTONDBLCLK messages handled above.
  wc.style = CS_OWNDC | CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.hInstance = inst;
  wc.hCursor = LoadCursorA(0, IDC_ARROW);
  wc.lpszClassName = klasse;
  return RegisterClassA(&wc) != 0;
}
