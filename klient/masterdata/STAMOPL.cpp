// The master-data window. Its five panes are relay panes laid out by the
// window itself (not the grid frame): a caption strip of column-header
// buttons above a body the window paints; the list panes carry their own
// scroll bar. Every change of the object shown goes through OpdaterStam, so
// the lists, the publishing and the repaint follow one road.

#include "STAMOPL.h"
#include "STAMTAL.h"
#include "STAMTEKST.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ARRANGER.h"
#include "ENS.h"
#include "ENSMUS.h"
#include "FARVER.h"
#include "FELTTEKST.h"
#include "FONTE.h"
#include "GRUPPEKNAP.h"
#include "GRUPPER.h"
#include "KATALOG.h"
#include "NYBUTTON.h"
#include "PROGVINDUER.h"
#include "RAMME.h"
#include "RELAY.h"
#include "SWITCHTEGN.h"
#include "TABOPER.h"
#include "TAVOTB.h"
#include "VINDUER.h"
#include "VISFELT.h"
#include "tavo/assert.h"

namespace {

// Named as the module in the assertions StamNyObjTab and StamNySkfaSumTab raise when a list cannot
// be allocated.
constexpr const char *kModul = "STAMOPL";
constexpr const char *kKlasse = "StamWndClass";
constexpr int kRaekke = kStamRaekke;
constexpr int kTekstTop = 1;
// Height of the key-figures body: four rows plus 5 pixels. Only an employee window reserves it, in
// Grundplan and StamLayout.
constexpr int kNoegletalKrop = 4 * kRaekke + 5;
constexpr LRESULT kHjaelpEmne = 102;
// Size of the close button, which FlytRuder sets at the right end of the caption.
constexpr int kLukB = 16, kLukH = 14;
// The wanted rows of the counts, subjects and schedulers panes.
constexpr int kOenskeRaekker[kStamRuder] = {0, 6, 25, 12, 0};
// The three wanted row counts added up (43). FuldHoejde asks for this many list rows, and
// StamLayout shares a shorter room out in the same proportions.
constexpr int kOenskeIalt = 6 + 25 + 12;

// Captions of the counts pane's three buttons. When the layout gives such a button no width,
// LayoutKnapper sizes it from its text: "Lektioner" has 9 characters, so 9 * 8 + 8 = 80 pixels.
const char *const kTimerKnapper[3] = {"OPTÆLLINGER:", "Lektioner", "Arbejdstimer"};

// The workspace Opret stored in the window's user data. It reads null once Nedlaeg has cleared it,
// so code that has just sent a message compares Ws(h) with its own ws to learn whether the window
// was destroyed meanwhile.
StamWS *Ws(HWND h) { return reinterpret_cast<StamWS *>(GetWindowLongPtrA(h, GWLP_USERDATA)); }

// A slot beyond the palette, or one with no brush yet, paints with the button face.
HBRUSH Brush(uint8_t slot) {
  return slot < kAntalFarver && FarveBrush[slot] ? FarveBrush[slot] : GetSysColorBrush(COLOR_BTNFACE);
}

int CxFrame() { return GetSystemMetrics(SM_CXFRAME); }
int CyFrame() { return GetSystemMetrics(SM_CYFRAME); }

bool ErMedarbejder(const StamWS *ws) { return ws->Bogstav == 'M'; }
// The three list panes are the indices STAM_FOCUS_TIMER through STAM_FOCUS_INS, taken as a closed
// range.
bool ErListe(int p) { return p >= STAM_FOCUS_TIMER && p <= STAM_FOCUS_INS; }

int Bredde(const RECT &r) { return std::max<int>(0, r.right - r.left); }
int Hoejde(const RECT &r) { return std::max<int>(0, r.bottom - r.top); }

// Each layout of the header kind for this letter is one row of the header pane; TegnHoved draws
// layout r as row r.
uint32_t AntalHovedRaekker(const StamWS *ws) { return ObjSwitchAntal(kStamHovedArt, ws->Bogstav); }

// ==================================================================== geometry

struct Plan {
  // top: pixels above the first pane. bundMargen: pixels below the last. fast: every height that
  // does not grow with the window. hoved: the height the header body wants.
  int top, bundMargen, fast, hoved;
};

// The fixed parts of the height: frame, caption, toolbar, pane outlines,
// caption strips, the key figures and the footnote of an employee.
Plan Grundplan(const StamWS *ws) {
  Plan p{};
  p.top = CyFrame() + GetSystemMetrics(SM_CYCAPTION) + kToolbarHoejde + 1;
  p.bundMargen = CyFrame() + 1;
  // A pane counts 2 pixels of outline and 1 pixel of gap to the next. Employees have a fifth
  // block, the key figures. The four button strips are added on top.
  const int blokke = ErMedarbejder(ws) ? 5 : 4;
  p.fast = blokke * 2 + (blokke - 1) + 4 * kStamKnapHoejde;
  // Each list pane may have caption lines above its button strip (see StamKaptionLinjer).
  for (int r = STAM_FOCUS_TIMER; r <= STAM_FOCUS_INS; ++r) p.fast += StamKaptionLinjer(ws, r) * kRaekke;
  // The employee's key-figures body, plus the footnote line under the subjects that StamLayout
  // leaves room for.
  if (ErMedarbejder(ws)) p.fast += kNoegletalKrop + kRaekke;
  // The header wants one row per header layout, but never less than kStamHovedMindst pixels.
  p.hoved = std::max<int>(kStamHovedMindst, static_cast<int>(AntalHovedRaekker(ws)) * kRaekke);
  return p;
}

int FuldHoejde(const StamWS *ws) {
  const Plan p = Grundplan(ws);
  // The height with nothing cut: the fixed parts, the whole header, and all 43 wanted list rows.
  return p.top + p.fast + p.hoved + kOenskeIalt * kRaekke + p.bundMargen;
}

// The work area the window opens in: the free desktop area less 40 pixels
// at the top, 20 at the bottom and 3 at each side.
RECT Arbejdsomraade() {
  const RECT &f = FriArealRect;
  // The free area's right and bottom are treated as inclusive, hence the + 1 before the margins
  // are taken off.
  return RECT{f.left + 3, f.top + 40, f.right + 1 - 3, f.bottom + 1 - 20};
}

// The caption strip goes on top and the body directly below it. With a scroll bar the body is
// narrowed by the bar's width, and FlytRuder then puts the bar at Krop.right. Too narrow a width
// gives an empty body rather than a negative one.
void Placer(StamRude &d, int x, int y, int b, int kaption, int krop, bool scroll) {
  const int sb = scroll ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  d.Kaption = RECT{x, y, x + b, y + kaption};
  d.Krop = RECT{x, y + kaption, x + std::max(0, b - sb), y + kaption + krop};
}

// ==================================================================== texts

struct Celle {
  StamWS *ws;
  int rude;
  uint32_t raekke;
};

// Fills the first kSwitchMaksTegn characters with blanks and terminates after them, so the buffer
// needs kSwitchMaksTegn + 1 characters.
void Blank(char *tekst) {
  std::memset(tekst, ' ', kSwitchMaksTegn);
  tekst[kSwitchMaksTegn] = '\0';
}

// A formatted text over the blanks, the terminator turned back to a blank.
void Skriv(char *tekst, const char *fmt, int bredde, const char *vaerdi) {
  // snprintf writes only the formatted characters, so the blanks after them are kept from an
  // earlier Blank. A terminator inside the field is turned back into a blank. A longer result is
  // cut at kSwitchMaksTegn.
  const int n = std::snprintf(tekst, kSwitchTekstLen, fmt, bredde, vaerdi);
  if (n >= 0 && n < static_cast<int>(kSwitchMaksTegn)) tekst[n] = ' ';
  tekst[kSwitchMaksTegn] = '\0';
}

// The row options every switch drawing here uses: this window, the given row height, and a top
// margin of kTekstTop.
SwitchRaekkeValg Valg(const StamWS *ws, uint32_t hoejde) {
  SwitchRaekkeValg v;
  v.hwnd = ws->hwnd;
  v.Hoejde = hoejde;
  v.TopMargen = kTekstTop;
  return v;
}

// Field callback for one list row. StamTalCelleTekst gets the first chance at the text. Otherwise
// the field stays as the caller left it when the pane has no table, the field is computed, or the
// row is outside the list. If none of these holds, the text comes from the row's record
// ObjTab[raekke].
uint32_t ListeCelle(void *arg, const SwitchFelt *sf, uint32_t, char *tekst, uint8_t *, uint8_t *pFarve) {
  auto *c = static_cast<Celle *>(arg);
  StamRude &d = c->ws->DWnd[c->rude];
  if (StamTalCelleTekst(c->ws, c->rude, c->raekke, sf, tekst, pFarve)) return 0;
  if (!d.pTd || sf->FeltNr >= FOERSTE_BEREGNET_FELT || c->raekke < 1 || c->raekke > d.ObjTabAntal) return 0;
  const SwitchRaekkeValg v = Valg(c->ws, kRaekke);
  SwitchCelleTekst(sf, d.Bogstav, d.pTd, d.pTv, d.ObjTab[c->raekke], &v, tekst, pFarve);
  return 0;
}

// Field callback for the toolbar's object line. Item codes 101 and 102 go to StamItemTekst, which
// leaves 101 blank for the toolbar kind. Every other field is read from the current object's
// record. Without an object nothing is written.
uint32_t ToolbarCelle(void *arg, const SwitchFelt *sf, uint32_t, char *tekst, uint8_t *, uint8_t *pFarve) {
  auto *ws = static_cast<StamWS *>(arg);
  const uint32_t rec = StamObjekt(ws);
  if (!rec) return 0;
  if (sf->FeltNr == 101 || sf->FeltNr == 102) {
    *pFarve = StamItemTekst(ws, kStamToolbarArt, sf->FeltNr, sf->Tegn, tekst);
    return 0;
  }
  const SwitchRaekkeValg v = Valg(ws, kRaekke);
  SwitchCelleTekst(sf, ws->Bogstav, ws->pTd, ws->pTv, rec, &v, tekst, pFarve);
  return 0;
}

// ==================================================================== painting

HWND ToolbarRude(const StamWS *ws) {
  // The toolbar's drawing pane, obtained by asking the toolbar with ENS_TOOLBAR_RUDE; 0 when there
  // is no toolbar.
  return ws->hwndToolbar ? static_cast<HWND>(SendMessageA(ws->hwndToolbar, ENS_TOOLBAR_RUDE, 0, 0)) : 0;
}

void TegnToolbar(StamWS *ws) {
  const HWND rude = ToolbarRude(ws);
  EnsDC *dc = &ws->ToolbarDC;
  if (!rude || !dc->hdc) return;
  RECT rc;
  GetClientRect(rude, &rc);
  // The pane is cleared first, so a window with no object shows an empty toolbar.
  FillRectIfAny(dc->hdc, Brush(0), 0, 0, rc.right, rc.bottom);
  if (!StamObjekt(ws)) return;
  SwitchRaekkeValg v = Valg(ws, static_cast<uint32_t>(std::max<LONG>(rc.bottom, 0)));
  v.TopMargen = 0;
  // Draws the single row of the toolbar layout across the pane's full height with no top margin,
  // with its field texts from ToolbarCelle.
  TegnObjSwitchRaekkeCb(dc, 0, 0, 0, kStamToolbarArt, ws->Bogstav, ws->ToolbarLayout, ToolbarCelle, ws, &v);
}

// The items 26 and 27 span the label and value columns of the rows above.
uint32_t BredTegn(const StamWS *ws) {
  // The widest field 0 plus the widest field 1 over all header rows, capped at the field maximum.
  // For example, widths of 12 and 20 give items 26 and 27 a width of 32.
  uint32_t f0 = 0, f1 = 0;
  for (uint32_t r = 0; r < AntalHovedRaekker(ws); ++r) {
    f0 = std::max(f0, ObjSwitchFeltTegn(kStamHovedArt, ws->Bogstav, r, 0));
    f1 = std::max(f1, ObjSwitchFeltTegn(kStamHovedArt, ws->Bogstav, r, 1));
  }
  return std::min(f0 + f1, kSwitchMaksTegn);
}

// Each header row is drawn from its own layout, shifted by the pane's scroll offsets. After the
// row's fields the rest of the row is filled, and its last pixel line becomes a dark separator.
// The area below the last row is filled to the bottom.
void TegnHoved(StamWS *ws) {
  StamRude &d = ws->DWnd[STAM_FOCUS_STAM];
  EnsDC *dc = &d.KropDC;
  const int B = Bredde(d.Krop), H = Hoejde(d.Krop);
  if (!dc->hdc || B <= 0 || H <= 0) return;
  const uint32_t raekker = AntalHovedRaekker(ws);
  const uint32_t bred = BredTegn(ws);
  // One pixel less than the row, because the row's last pixel line is the separator drawn below.
  const SwitchRaekkeValg v = Valg(ws, kRaekke - 1);
  char tekst[kSwitchTekstLen];
  for (uint32_t r = 0; r < raekker; ++r) {
    const int y = static_cast<int>(r) * kRaekke - static_cast<int>(d.ScrollY);
    // Rows below the body stop the loop; rows scrolled above the top are still drawn and clipped.
    if (y >= H) break;
    int x = -static_cast<int>(d.ScrollX);
    const SwitchLayout *l = ObjSwitchLayout(kStamHovedArt, ws->Bogstav, r);
    for (const SwitchFelt *f = l ? l->FoersteFelt : nullptr; f; f = f->Naeste) {
      // A copy of the field, so that widening items 26 and 27 does not change the layout's own
      // field.
      SwitchFelt g = *f;
      if (g.FeltNr == 26 || g.FeltNr == 27) g.Tegn = bred;
      const uint8_t farve = StamItemTekst(ws, kStamHovedArt, g.FeltNr, g.Tegn, tekst);
      // TegnSwitchTekstCelle returns the width it drew, which moves x to the next field.
      x += static_cast<int>(TegnSwitchTekstCelle(dc, x, y, &g, 0, farve, tekst, &v));
    }
    FillRectIfAny(dc->hdc, Brush(0), std::max(x, 0), y, B, y + kRaekke - 1);
    FillRectSys(dc->hdc, COLOR_3DDKSHADOW, 0, y + kRaekke - 1, B, y + kRaekke);
  }
  const int bund = static_cast<int>(raekker) * kRaekke - static_cast<int>(d.ScrollY);
  FillRectIfAny(dc->hdc, Brush(0), 0, std::max(bund, 0), B, H);
}

void TegnListe(StamWS *ws, int p) {
  StamRude &d = ws->DWnd[p];
  EnsDC *dc = &d.KropDC;
  const int B = Bredde(d.Krop), H = Hoejde(d.Krop);
  if (!dc->hdc || B <= 0 || H <= 0) return;
  int y = 0;
  const SwitchRaekkeValg v = Valg(ws, kRaekke);
  // StamTalOmListeTegning is called with true before the rows and with false after them,
  // bracketing the drawing of the list.
  StamTalOmListeTegning(ws, p, true);
  // Starts at the first visible row, never below row 1, because ObjTab is 1-based.
  for (uint32_t i = std::max<uint32_t>(1, d.PosY.Foerste); i <= d.ObjTabAntal; ++i) {
    y = static_cast<int>(GridCelleStart(&d.AkseY, i)) - static_cast<int>(d.ScrollY);
    if (y >= H) break;
    // The counts pane's total rows (row value 0) stand out from the roles.
    const uint8_t farve = i == d.PosY.Aktuel && ws->Fokus == static_cast<uint32_t>(p) ? 1
                          : p == STAM_FOCUS_TIMER && d.ObjTab && d.ObjTab[i] == 0 ? 32
                                                                                 : 30;
    FillRectIfAny(dc->hdc, Brush(farve), 0, y, B, y + kRaekke);
    Celle c{ws, p, i};
    TegnObjSwitchRaekkeCb(dc, -static_cast<int>(d.ScrollX), y, farve, d.Art, d.Bogstav, d.Layout, ListeCelle, &c, &v);
    // After the loop, y is the top of the first undrawn row: 0 for an empty list, so the whole
    // body is filled, and at least H when the loop broke, so nothing is filled.
    y += kRaekke;
  }
  StamTalOmListeTegning(ws, p, false);
  FillRectIfAny(dc->hdc, Brush(0), 0, std::max(y, 0), B, H);
}

// Routes a pane to its painter. The header draws itself. A list pane draws its rows and then its
// caption. Any other pane is cleared and gets the key figures.
void TegnRude(StamWS *ws, int p) {
  if (p == STAM_FOCUS_STAM) {
    TegnHoved(ws);
  } else if (ErListe(p)) {
    TegnListe(ws, p);
    TegnStamKaption(ws, p);
  } else {
    StamRude &d = ws->DWnd[p];
    if (d.KropDC.hdc) FillRectIfAny(d.KropDC.hdc, Brush(0), 0, 0, Bredde(d.Krop), Hoejde(d.Krop));
    StamTalTegnNoegletal(ws);
  }
}

// The window draws its own frame and caption bar into its client area: a raised edge, the caption
// coloured by VistAktiv, and the title. Around each pane it draws a sunken outline that also
// encloses the scroll bar. TegnStamRamme adds to this last.
void TegnRamme(StamWS *ws) {
  HDC hdc = ws->Dc.hdc;
  if (!hdc) return;
  RECT rc;
  GetClientRect(ws->hwnd, &rc);
  const int B = rc.right, H = rc.bottom;
  if (B <= 0 || H <= 0) return;
  FillRectSys(hdc, COLOR_BTNFACE, 0, 0, B, H);
  DrawFrame3D(hdc, 0, 0, B - 1, H - 1, EDGE_RAISED);
  const int cx = CxFrame(), cy = CyFrame(), ch = GetSystemMetrics(SM_CYCAPTION);
  FillSysColRect(hdc, ws->VistAktiv ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION, cx, cy, B - 1 - cx, cy + ch - 2);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(ws->VistAktiv ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  // The colours were set on the DC directly here, so the colours remembered in the EnsDC are
  // marked as none.
  ws->Dc.TekstFarve = ws->Dc.BkFarve = kIngenFarve;
  TextOutA(hdc, cx + 2, cy + 2, ws->Titel, static_cast<int>(std::strlen(ws->Titel)));
  for (const StamRude &d : ws->DWnd) {
    // Skips panes without a body window and panes placed with no height, such as the key figures
    // of a non-employee window.
    if (!d.hwndKrop || Hoejde(d.Krop) + Hoejde(d.Kaption) == 0) continue;
    DrawFrame3D(hdc, d.Kaption.left - 1, d.Kaption.top - 1, d.Krop.right - 1 + (d.hwndScroll ? GetSystemMetrics(SM_CXVSCROLL) : 0) + 1,
                d.Krop.bottom, BDR_SUNKENOUTER);
  }
  TegnStamRamme(ws);
}

// The frame comes first, so that the toolbar and the panes are painted over it.
void TegnAlt(StamWS *ws) {
  TegnRamme(ws);
  TegnToolbar(ws);
  for (int p = 0; p < kStamRuder; ++p) TegnRude(ws, p);
}

// ==================================================================== buttons

void SaetSortMaerke(StamRude &d, uint32_t knap, int kode) {
  if (d.Knapper && knap < d.KnapAntal && d.Knapper[knap])
    SendMessageA(d.Knapper[knap], NYB_BILLEDE, NYB_BILLEDE_HOEJRE,
                 kode ? reinterpret_cast<LPARAM>(MAKEINTRESOURCE(kode)) : 0);
}

// Places the buttons left to right at their fields' widths. The extra button at index KnapAntal
// covers the rest of the strip and is hidden when the fields already fill it.
void LayoutKnapper(StamRude &d) {
  if (!d.Knapper) return;
  const int B = Bredde(d.Kaption), H = Hoejde(d.Kaption);
  int x = 0;
  for (uint32_t i = 0; i < d.KnapAntal; ++i) {
    int b = static_cast<int>(ObjSwitchFeltBredde(d.Art, d.Bogstav, d.Layout, d.FeltIndeks[i]));
    if (b == 0 && d.Art == kStamTimerArt) b = static_cast<int>(std::strlen(kTimerKnapper[i])) * 8 + 8;
    if (d.Knapper[i]) MoveWindow(d.Knapper[i], x, 0, b, H, TRUE);
    x += b;
  }
  // Knapper has KnapAntal + 1 entries; the last is the filler that BygKnapper creates.
  if (HWND fyld = d.Knapper[d.KnapAntal]) {
    if (B > x) {
      MoveWindow(fyld, x, 0, B - x, H, TRUE);
      ShowWindow(fyld, SW_SHOWNA);
    } else {
      ShowWindow(fyld, SW_HIDE);
    }
  }
}

// Destroys every button, filler included, that is still a window, then frees both arrays and
// zeroes the count, so a second call does nothing.
void FrigivKnapper(StamRude &d) {
  for (uint32_t i = 0; d.Knapper && i <= d.KnapAntal; ++i)
    if (d.Knapper[i] && IsWindow(d.Knapper[i])) DestroyWindow(d.Knapper[i]);
  std::free(d.Knapper);
  std::free(d.FeltIndeks);
  d.Knapper = nullptr;
  d.FeltIndeks = nullptr;
  d.KnapAntal = 0;
}

// Rebuilds one pane's caption buttons. The counts pane gets its three fixed captions. Any other
// pane gets one button per field of its current layout, named after the table's field, except
// header buttons, which stay unnamed. Buttons carry value 1 only in a sortable pane, and Knap
// sorts only on that value.
void BygKnapper(StamWS *ws, int p) {
  StamRude &d = ws->DWnd[p];
  FrigivKnapper(d);
  if (p == STAM_NOEGLETAL || !d.hwndKaption) return;
  const uint32_t n = p == STAM_FOCUS_TIMER ? 3 : ObjSwitchFeltAntal(d.Art, d.Bogstav, d.Layout);
  d.Knapper = static_cast<HWND *>(std::calloc(n + 1, sizeof(HWND)));
  d.FeltIndeks = static_cast<uint32_t *>(std::calloc(n + 1, sizeof(uint32_t)));
  // When either array cannot be allocated, the pane simply has no buttons.
  if (!d.Knapper || !d.FeltIndeks) {
    FrigivKnapper(d);
    return;
  }
  d.KnapAntal = n;
  const uint32_t vaerdi = d.Sorterbar ? 1 : 0;
  for (uint32_t i = 0; i < n; ++i) {
    d.FeltIndeks[i] = i;
    // The header's fields are item codes, which have no heading of a table.
    const char *navn = p == STAM_FOCUS_TIMER ? kTimerKnapper[i]
                       : p == STAM_FOCUS_STAM ? ""
                                              : SwitchFeltNavn(d.pTd, ObjSwitchFeltNr(d.Art, d.Bogstav, d.Layout, i));
    d.Knapper[i] = CreateNyButtonWnd(hInst, d.hwndKaption, ws->hwnd, i, vaerdi, NYB_VENSTRE | NYB_BILLEDE_HOEJRE, 0, 0,
                                     0, kStamKnapHoejde, nullptr, navn);
    if (d.Knapper[i]) ShowWindow(d.Knapper[i], SW_SHOWNA);
  }
  // The filler takes id n and value 0, so clicking it starts no sort.
  d.Knapper[n] = CreateNyButtonWnd(hInst, d.hwndKaption, ws->hwnd, n, 0, NYB_VENSTRE, 0, 0, 0, kStamKnapHoejde,
                                   nullptr, "");
  LayoutKnapper(d);
  // Restores the sort mark the current layout had, with its direction.
  if (d.Sort && d.Layout < d.AntalLayouts && d.Sort[d.Layout].Sat)
    SaetSortMaerke(d, d.Sort[d.Layout].FeltIndeks, d.Sort[d.Layout].Stigende ? kStamSortStigende : kStamSortFaldende);
}

// ==================================================================== panes

void OpretRude(StamWS *ws, int p) {
  StamRude &d = ws->DWnd[p];
  for (int k = 0; k < 2; ++k) {
    auto *info = static_cast<DummyInfo *>(std::calloc(1, sizeof(DummyInfo)));
    if (!info) continue;
    info->owner = ws->hwnd;
    if (k == 1) {
      info->msgLButtonDown = ENS_CELLER_NED;
      info->msgPaint = ENS_CELLER_TEGN;
    }
    HWND h = CreateWindowExA(0, "DummyWndClass", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                             0, 0, ws->hwnd, 0, hInst, info);
    if (!h) {
      std::free(info);
      continue;
    }
    (k == 0 ? d.hwndKaption : d.hwndKrop) = h;
    if (TxtFont) SelectDCPalette(h, k == 0 ? &d.KaptionDC : &d.KropDC, TxtFont);
  }
  // Each list pane gets its own vertical scroll bar as a child of the main window; FlytRuder puts
  // it beside the body.
  if (ErListe(p))
    d.hwndScroll = CreateScrollBarCtl(hInst, ws->hwnd, WS_CHILD | SBS_VERT, 0, 0, GetSystemMetrics(SM_CXVSCROLL), 0);
}

// Binds a pane to a layout kind, letter and table, and reads how many layouts it has and which one
// is chosen. It then rebuilds the per-layout sort state. Each layout starts ascending on the sort
// field stored on switch 0, if that layout contains the field.
void SaetLayout(StamWS *ws, int p, uint32_t art, uint8_t bogstav, const TabDesc *pTd, TabVar *pTv) {
  StamRude &d = ws->DWnd[p];
  d.Art = art;
  d.Bogstav = bogstav;
  d.pTd = pTd;
  d.pTv = pTv;
  d.AntalLayouts = art ? ObjSwitchAntal(art, bogstav) : 0;
  d.Layout = art ? ObjSwitchValgt(art, bogstav) : 0;
  d.AkseY = GridAkse{0, kRaekke - 2, 1, 0, 2};
  d.AkseX = GridAkse{0, 8, 1, 0, 0};
  std::free(d.Sort);
  // The old sort state is freed first, so calling this again for the same pane rebuilds it.
  d.Sort = d.AntalLayouts ? static_cast<StamSort *>(std::calloc(d.AntalLayouts, sizeof(StamSort))) : nullptr;
  for (uint32_t l = 0; d.Sort && l < d.AntalLayouts; ++l) {
    // The sort field is kept with the kind and letter, on switch 0.
    const SwitchLayout *s = ObjSwitchLayout(art, bogstav, 0);
    const uint32_t felt = s ? s->SortFelt : 0;
    if (!felt) continue;
    const uint32_t i = ObjSwitchFeltIndex(art, bogstav, l, felt);
    // ObjSwitchFeltIndex can give an index whose field is a different one; such a layout is left
    // unsorted.
    if (ObjSwitchFeltNr(art, bogstav, l, i) != felt) continue;
    d.Sort[l] = StamSort{i, 1, 1};
  }
}

// The lists of the object (empty panes without one), the cursors kept
// inside them.
void ByggLister(StamWS *ws) {
  StamTalByggLister(ws);
  for (int p = STAM_FOCUS_TIMER; p <= STAM_FOCUS_INS; ++p) {
    StamRude &d = ws->DWnd[p];
    d.PosY.Antal = d.ObjTabAntal;
    if (d.PosY.Aktuel > d.ObjTabAntal || (d.PosY.Aktuel == 0 && d.ObjTabAntal)) d.PosY.Aktuel = d.ObjTabAntal ? 1 : 0;
  }
}

// The first visible row and the count in view from the scroll offset.
void SaetSynlige(StamRude &d) {
  const int H = Hoejde(d.Krop);
  d.PosY.Foerste = GridPixelTilCelle(&d.AkseY, d.ScrollY);
  if (d.PosY.Foerste == 0) d.PosY.Foerste = 1;
  // A row counts as seen when its text is: the gap after the last may be cut.
  d.PosY.Synlige = static_cast<uint32_t>(std::max(H + 2, 0) / kRaekke);
}

// The list's full height, one row height per entry.
uint32_t TotalPixels(const StamRude &d) { return d.ObjTabAntal * static_cast<uint32_t>(kRaekke); }

void OpdaterScrollBar(StamRude &d) {
  if (!d.hwndScroll) return;
  // The bar's page is the body height, its range the list's pixel height, and its position the
  // offset.
  SetScrollCtl(d.hwndScroll, Hoejde(d.Krop), static_cast<int>(TotalPixels(d)), static_cast<int>(d.ScrollY));
}

// Moves every child window to the rectangles StamLayout computed, so it must run after StamLayout.
// It then refits the buttons, the visible counts and the scroll bars. The close button is centred
// vertically in the caption bar; the toolbar spans the inner width just below the caption.
void FlytRuder(StamWS *ws) {
  for (StamRude &d : ws->DWnd) {
    if (d.hwndKaption) MoveWindow(d.hwndKaption, d.Kaption.left, d.Kaption.top, Bredde(d.Kaption), Hoejde(d.Kaption), TRUE);
    if (d.hwndKrop) MoveWindow(d.hwndKrop, d.Krop.left, d.Krop.top, Bredde(d.Krop), Hoejde(d.Krop), TRUE);
    if (d.hwndScroll)
      MoveWindow(d.hwndScroll, d.Krop.right, d.Krop.top, GetSystemMetrics(SM_CXVSCROLL), Hoejde(d.Krop), TRUE);
    LayoutKnapper(d);
    SaetSynlige(d);
    OpdaterScrollBar(d);
  }
  const int cx = CxFrame(), cy = CyFrame(), ch = GetSystemMetrics(SM_CYCAPTION);
  if (ws->hwndLuk) MoveWindow(ws->hwndLuk, ws->Bredde - cx - kLukB - 2, cy + std::max(0, (ch - 1 - kLukH) / 2), kLukB, kLukH, TRUE);
  if (ws->hwndToolbar) MoveWindow(ws->hwndToolbar, cx, cy + ch, std::max(0, ws->Bredde - 2 * cx), kToolbarHoejde, TRUE);
}

// ==================================================================== keys

bool ErFlytTast(uint32_t t) {
  // The keys that move a cursor: up, down, page up, page down, left and right.
  return t == VK_UP || t == VK_DOWN || t == VK_PRIOR || t == VK_NEXT || t == VK_LEFT || t == VK_RIGHT;
}

// Moves a cursor one row, or with Ctrl one page less one row, or with Alt to the first or last
// row. Up, page up and left move back. For example, with 40 rows, the cursor on 10 and 12 visible,
// Ctrl+Down goes to 21. A cursor of 0 counts as row 1 first, so Down gives 2. The result tells
// whether Aktuel changed.
bool Flyt(GridPos *p, uint32_t tast, bool ctrl, bool alt) {
  if (p->Antal == 0) return false;
  const bool tilbage = tast == VK_UP || tast == VK_PRIOR || tast == VK_LEFT;
  const uint32_t a = std::clamp<uint32_t>(p->Aktuel, 1, p->Antal);
  const uint32_t trin = ctrl ? std::max<uint32_t>(1, p->Synlige > 1 ? p->Synlige - 1 : 1) : 1;
  uint32_t ny;
  if (alt)
    ny = tilbage ? 1 : p->Antal;
  else
    ny = tilbage ? (a > trin ? a - trin : 1) : std::min(p->Antal, a + trin);
  const bool flyttet = ny != p->Aktuel;
  p->Aktuel = ny;
  return flyttet;
}

// DestroyWindow frees the workspace through Nedlaeg, so the caller must not touch ws afterwards.
void Luk(StamWS *ws) { DestroyWindow(ws->hwnd); }

// ==================================================================== window

void Aktiver(HWND h, StamWS *ws, UINT msg, WPARAM wParam) {
  ws->VistAktiv = 1;
  if (ws->Aktiv) return;
  ws->Aktiv = 1;
  VinduesListeTilTop(h);
  BringWindowToTop(h);
  if (msg == VINDUE_AKTIVER && ws->hwndParent) {
    SendMessageA(ws->hwndParent, ENS_BLEV_AKTIV, wParam, static_cast<LPARAM>(h));
    if (Ws(h) != ws) return;
  }
  TegnAlt(ws);
}

int RudeAf(const StamWS *ws, HWND krop) {
  for (int p = 0; p < kStamRuder; ++p)
    if (krop && ws->DWnd[p].hwndKrop == krop) return p;
  return -1;
}

// A click first takes the focus. An inactive window asks its parent whether it may be activated
// and then activates itself. The pane is found from the relay window DUMMY_MUS_I_RUDE last named;
// the key figures never take focus. A focus change flags both the old and the new pane for
// repaint. In a list, the row is (y + ScrollY) / kRaekke + 1, capped at the count: y = kRaekke + 3
// with no scroll gives row 2.
void Klik(HWND h, StamWS *ws, LPARAM lParam) {
  SetFocus(h);
  if (Ws(h) != ws) return;
  if (!ws->Aktiv) {
    if (!ws->hwndParent || !SendMessageA(ws->hwndParent, ENS_MAA_AKTIVERES, 0, static_cast<LPARAM>(h))) return;
    SendMessageA(h, VINDUE_AKTIVER, 1, 0);
    if (Ws(h) != ws || !ws->Aktiv) return;
  }
  const int p = RudeAf(ws, ws->SidstKlikket);
  if (p < 0 || p == STAM_NOEGLETAL) return;
  if (static_cast<uint32_t>(p) != ws->Fokus) {
    ws->DWnd[ws->Fokus].Flag |= STAM_TEGN;
    ws->ForrigeFokus = ws->Fokus;
    ws->Fokus = static_cast<uint32_t>(p);
    ws->DWnd[p].Flag |= STAM_TEGN;
  }
  if (ErListe(p)) {
    StamRude &d = ws->DWnd[p];
    const int y = static_cast<short>(HIWORD(lParam));
    if (d.ObjTabAntal && y >= 0) {
      const uint32_t r = std::min<uint32_t>(d.ObjTabAntal, (static_cast<uint32_t>(y) + d.ScrollY) / kRaekke + 1);
      if (r != d.PosY.Aktuel) {
        d.PosY.Aktuel = r;
        d.Flag |= STAM_TEGN | STAM_RAEKKER;
      }
    }
  }
  OpdaterStam(ws);
}

// Finds the list pane that owns the bar and lets GridScrollPixel move its offset. The pane is
// repainted directly, outside OpdaterStam, and only when its first visible row changed; its flags
// are cleared after.
void Scroll(StamWS *ws, WPARAM kode, HWND bar) {
  for (int p = STAM_FOCUS_TIMER; p <= STAM_FOCUS_INS; ++p) {
    StamRude &d = ws->DWnd[p];
    if (!bar || d.hwndScroll != bar) continue;
    const uint32_t foer = d.PosY.Foerste;
    const int H = Hoejde(d.Krop);
    uint32_t off = d.ScrollY;
    GridScrollPixel(&d.AkseY, TotalPixels(d), static_cast<uint32_t>(std::max(H, 0)), &off, static_cast<uint32_t>(kode));
    d.ScrollY = off;
    SaetSynlige(d);
    OpdaterScrollBar(d);
    if (d.PosY.Foerste != foer) {
      d.Flag |= STAM_SCROLLET | STAM_TEGN;
      TegnRude(ws, p);
      d.Flag = 0;
    }
  }
}

// The wheel scrolls only the focused list. Each notch of WHEEL_DELTA gives two line steps, with at
// least one notch, sent as WM_VSCROLL to that pane's bar. A delta of -240 gives 4 steps down. The
// loop stops if a step destroyed the window.
void Hjul(HWND h, StamWS *ws, WPARAM wParam) {
  if (!ErListe(static_cast<int>(ws->Fokus))) return;
  // Sideways only with a horizontal bar, which no pane has.
  if (LOWORD(wParam) == MK_CONTROL) return;
  const int delta = static_cast<short>(HIWORD(wParam));
  const int hak = std::max(1, std::abs(delta) / WHEEL_DELTA);
  const WPARAM kode = delta > 0 ? SB_LINEUP : SB_LINEDOWN;
  const HWND bar = ws->DWnd[ws->Fokus].hwndScroll;
  for (int i = 0; i < 2 * hak && delta != 0; ++i) {
    SendMessageA(h, WM_VSCROLL, kode, static_cast<LPARAM>(bar));
    if (Ws(h) != ws) return;
  }
}

// The cursor of pane 0 on the table's current record, as another window
// left it.
void Foelg(StamWS *ws, WPARAM wParam) {
  // An active window ignores a notice that carries no flag bits. Otherwise the bits go to pane 0's
  // flags, and the object moves to the table's current record when the list holds it.
  const uint8_t flag = static_cast<uint8_t>(wParam & kStamFlagMaske);
  if (ws->Aktiv && flag == 0) return;
  StamRude &d = ws->DWnd[STAM_FOCUS_STAM];
  const uint32_t i = ws->pTv ? FindObjIdx(d.ObjTab, d.ObjTabAntal, ws->pTv->AktuelRec) : 0;
  d.Flag |= flag | STAM_TEGN;
  if (i && i != d.Objekt.Aktuel) {
    d.Objekt.Aktuel = i;
    d.Flag |= STAM_RAEKKER;
  }
  // Foelger stops OpdaterStam from publishing the current record back to the other windows while
  // this window follows them.
  ws->Foelger = 1;
  OpdaterStam(ws);
  ws->Foelger = 0;
}

// The close button sends NYB_LUK. Value 1 comes only from buttons of a sortable pane, and the id
// is the button's index there.
void Knap(HWND h, StamWS *ws, WPARAM id, LPARAM vaerdi) {
  if (vaerdi == NYB_LUK) {
    DestroyWindow(h);
    return;
  }
  if (vaerdi == 1) SorterStamSkfa(ws, static_cast<uint32_t>(id));
}

// Sets up the window in its needed order. The handle and parent are stored before anything sends
// messages. The DCs, close button and toolbar come next, then the relay panes, then their buttons,
// which need the caption panes. The object list is built, with the cursor on the table's current
// record or else row 1, then the lists and the layout. Finally the window is announced to the
// parent as active.
void Opret(HWND h, StamWS *ws) {
  SetWindowLongPtrA(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(ws));
  ws->hwnd = h;
  ws->hwndParent = GetParent(h);
  std::snprintf(ws->Titel, sizeof ws->Titel, "%s",
                ws->Bogstav == 'M'   ? " Stamoplysninger  -  Medarbejder"
                : ws->Bogstav == 'L' ? " Stamoplysninger  -  Lokale"
                                     : " Stamoplysninger  -  Aktivitet");
  RECT rc;
  GetClientRect(h, &rc);
  ws->Bredde = rc.right;
  ws->Hoejde = rc.bottom;
  SelectDCPalette(h, &ws->Dc, StdFont ? StdFont : TxtFont);
  ws->hwndLuk = CreateNyButtonWnd(hInst, h, h, NYB_LUK, NYB_LUK, NYB_LUK | NYB_KAPTION_STOR, 0, 0, kLukB, kLukH,
                                  nullptr, "");
  if (ws->hwndLuk) ShowWindow(ws->hwndLuk, SW_SHOWNA);
  ws->ToolbarLayout = ObjSwitchValgt(kStamToolbarArt, ws->Bogstav);
  const int rudeB = static_cast<int>(ObjSwitchBredde(kStamToolbarArt, ws->Bogstav, ws->ToolbarLayout));
  ws->hwndToolbar = CreateTavoTBWnd(hInst, h, static_cast<char>(ws->Bogstav), 0, ws->GruppeMaske, false, false, false,
                                    false, rudeB, std::max(0, ws->Bredde - 2 * CxFrame()));
  if (ws->hwndToolbar) {
    ShowWindow(ws->hwndToolbar, SW_SHOWNA);
    if (HWND rude = ToolbarRude(ws); rude && TxtFont) SelectDCPalette(rude, &ws->ToolbarDC, TxtFont);
  }
  for (int p = 0; p < kStamRuder; ++p) OpretRude(ws, p);
  // Must come before BygKnapper, which gives sortable panes' buttons the value 1 that Knap sorts
  // on.
  ws->DWnd[STAM_FOCUS_SKFA].Sorterbar = 1;
  for (int p = 0; p < kStamRuder; ++p) BygKnapper(ws, p);

  StamRude &o = ws->DWnd[STAM_FOCUS_STAM];
  ByggStamObjTab(ws);
  o.Objekt.Antal = o.ObjTabAntal;
  const uint32_t i = ws->pTv ? FindObjIdx(o.ObjTab, o.ObjTabAntal, ws->pTv->AktuelRec) : 0;
  o.Objekt.Aktuel = i ? i : (o.ObjTabAntal ? 1 : 0);
  o.PosY.Antal = AntalHovedRaekker(ws);
  ByggLister(ws);
  StamLayout(ws, ws->Bredde, ws->Hoejde);
  FlytRuder(ws);
  VinduesListeTilfoej(h);
  ws->Aktiv = ws->VistAktiv = 1;
  if (ws->hwndParent) SendMessageA(ws->hwndParent, ENS_BLEV_AKTIV, 1, static_cast<LPARAM>(h));
}

// Takes the window out of the list and tells its parent. The user data is cleared before anything
// is freed, so later messages go to DefWindowProcA and the Ws checks elsewhere see the window
// gone. Then every pane's buttons and lists are freed, and the workspace last.
void Nedlaeg(HWND h, StamWS *ws) {
  VinduesListeFjern(h);
  if (ws->hwndParent && IsWindow(ws->hwndParent)) SendMessageA(ws->hwndParent, HOVED_INPUT_LUKKET, 0, static_cast<LPARAM>(h));
  StamTalFrigiv(ws);
  SetWindowLongPtrA(h, GWLP_USERDATA, 0);
  for (StamRude &d : ws->DWnd) {
    FrigivKnapper(d);
    std::free(d.Sort);
    std::free(d.ObjTab);
    std::free(d.SkfaSumTab);
  }
  std::free(ws->RolleTab);
  std::free(ws);
}

}  // namespace

// ==================================================================== texts

const char *StamLabelTekst(uint32_t kode) {
  struct Label {
    uint32_t kode;
    const char *tekst;
  };
  static const Label labels[] = {
      {1, "Aktivitet:"},  {3, "Betegnelse - K:"}, {5, "Betegnelse - L:"},     {7, "Periode:"},
      {12, "Afregningsform:"}, {19, "TMK:"},       {25, "UVFO:"},            {30, "Initialer:"},
      {32, "Navn:"},       {36, "Arbejdstidsaftale:"}, {60, "Lokale:"},       {65, "Gade:"},
      {67, "Sted:"},       {91, "Elevlektioner:"},
  };
  for (const Label &l : labels)
    if (l.kode == kode) return l.tekst;
  return "";
}

// Fills tekst with an item's text, blank-padded to the field maximum, and returns its palette
// slot, 16 by default. With no object, code 999, or the toolbar's code 101, the text stays blank.
// A label is left-aligned in the field width and cut there. Any other code gets StamVaerdiTekst's
// value, or blanks when that fails.
uint8_t StamItemTekst(StamWS *ws, uint32_t art, uint32_t kode, uint32_t bredde, char *tekst) {
  Blank(tekst);
  uint8_t farve = 16;
  if (!ws || !StamObjekt(ws) || kode == 999 || (art == kStamToolbarArt && kode == 101)) return farve;
  const int b = static_cast<int>(std::min(bredde, kSwitchMaksTegn));
  // Codes 101 and 102 of the object line are its own; a label there would
  // be a header code in the wrong layout.
  if (art != kStamToolbarArt) {
    const char *label = StamLabelTekst(kode);
    if (*label) {
      Skriv(tekst, "%-*s", b, label);
      // Cut to the field like every item text.
      std::memset(tekst + b, ' ', kSwitchMaksTegn - static_cast<uint32_t>(b));
      return farve;
    }
  }
  if (!StamVaerdiTekst(ws, art, kode, static_cast<uint32_t>(b), tekst, &farve)) Blank(tekst);
  tekst[kSwitchMaksTegn] = '\0';
  return farve;
}

// ==================================================================== lists

uint32_t *StamNyObjTab(int rude, uint32_t antal) {
  // The key figures keep no rows.
  static const char *const betingelse[kStamFokusRuder] = {
      "Stam->DWnd[STAM_FOCUS_STAM].ObjTab != NULL", "Stam->DWnd[STAM_FOCUS_TIMER].ObjTab != NULL",
      "Stam->DWnd[STAM_FOCUS_SKFA].ObjTab != NULL", "Stam->DWnd[STAM_FOCUS_INS].ObjTab != NULL"};
  // Allocates antal + 1 zeroed entries, because index 0 is unused in a 1-based list. On failure it
  // asserts with the pane's condition text; the pane number is clamped into the table's range.
  auto *tab = static_cast<uint32_t *>(std::calloc(size_t{antal} + 1, sizeof(uint32_t)));
  if (!tab) tavo::AssertFailed(betingelse[std::clamp(rude, 0, static_cast<int>(kStamFokusRuder) - 1)], kModul, __LINE__);
  return tab;
}

SkfaSum *StamNySkfaSumTab(uint32_t antal) {
  // Like StamNyObjTab: a zeroed, 1-based array of subject sums.
  auto *tab = static_cast<SkfaSum *>(std::calloc(size_t{antal} + 1, sizeof(SkfaSum)));
  if (!tab) tavo::AssertFailed("Stam->DWnd[STAM_FOCUS_SKFA].SkfaSumTab != NULL", kModul, __LINE__);
  return tab;
}

// Lists the records from 1 to wRecCnt - 1, skipping record 0, whose status is 10..29. When the
// table has a group field, each record must also share a bit with the window's group mask. The
// group word is read only when it fits inside the record. Two or more entries are sorted ascending
// by the header's switch 0 sort field, or by field 1 when that has none.
void ByggStamObjTab(StamWS *ws) {
  StamRude &d = ws->DWnd[STAM_FOCUS_STAM];
  std::free(d.ObjTab);
  d.ObjTab = nullptr;
  d.ObjTabAntal = 0;
  const TabDesc *pTd = ws->pTd;
  const TabVar *pTv = ws->pTv;
  std::vector<uint32_t> poster;
  if (pTd && pTv && pTv->pbTab) {
    const uint8_t fg = pTd->PeriodeFelter[PF_GRUPPE];
    const uint32_t statusOff = pTd->FeltTab[pTd->StatusFelt].Offset;
    for (uint32_t n = 1; n < pTv->wRecCnt; ++n) {
      const uint8_t *rec = pTv->pbTab + static_cast<size_t>(n) * pTd->RecSize;
      const uint8_t st = rec[statusOff];
      if (st < 10 || st > 29) continue;
      if (fg) {
        uint32_t g = 0;
        const FeltDef &f = pTd->FeltTab[fg];
        if (f.Offset + 4 <= pTd->RecSize) std::memcpy(&g, rec + f.Offset, 4);
        if ((g & ws->GruppeMaske) == 0) continue;
      }
      poster.push_back(n);
    }
  }
  const uint32_t antal = static_cast<uint32_t>(poster.size());
  d.ObjTab = StamNyObjTab(STAM_FOCUS_STAM, antal);
  std::copy(poster.begin(), poster.end(), d.ObjTab + 1);
  d.ObjTabAntal = antal;
  if (antal >= 2) {
    const SwitchLayout *l = ObjSwitchLayout(kStamHovedArt, ws->Bogstav, 0);
    const uint32_t felt = l && l->SortFelt ? l->SortFelt : 1;
    const VisFeltKontekst k{ws->hwnd, 0, 0, 0};
    SorterPaaFelter(static_cast<char>(ws->Bogstav), d.ObjTab, antal, pTd, pTv, &k, 0, 1, &felt, 1);
  }
}

// The record of the current object, or 0 when the cursor is outside the list or the record is past
// the table's count.
uint32_t StamObjekt(const StamWS *ws) {
  const StamRude &d = ws->DWnd[STAM_FOCUS_STAM];
  const uint32_t i = d.Objekt.Aktuel;
  if (!d.ObjTab || i < 1 || i > d.ObjTabAntal || !ws->pTv) return 0;
  const uint32_t rec = d.ObjTab[i];
  return rec < ws->pTv->wRecCnt ? rec : 0;
}

// Clicking the sorted button again reverses the direction; another button clears the old mark and
// starts ascending. The field is stored as the kind's sort field. The list is re-sorted, the sums
// follow their subjects, and the cursor is found again on the same record. Every pane then
// repaints.
void SorterStamSkfa(StamWS *ws, uint32_t knap) {
  StamRude &d = ws->DWnd[STAM_FOCUS_SKFA];
  if (!d.Sort || d.Layout >= d.AntalLayouts || knap >= d.KnapAntal) return;
  StamSort &s = d.Sort[d.Layout];
  if (s.Sat && s.FeltIndeks == knap) {
    s.Stigende = s.Stigende ? 0 : 1;
  } else {
    if (s.Sat) SaetSortMaerke(d, s.FeltIndeks, 0);
    s = StamSort{knap, 1, 1};
  }
  SaetSortMaerke(d, knap, s.Stigende ? kStamSortStigende : kStamSortFaldende);
  const uint32_t felt = ObjSwitchFeltNr(d.Art, d.Bogstav, d.Layout, d.FeltIndeks[knap]);
  ObjSwitchSaetSortFelt(d.Art, d.Bogstav, felt);

  const uint32_t r = d.PosY.Aktuel;
  // The cursor's record is taken before the sort so the cursor can be found again afterwards.
  const uint32_t vaerdi = r >= 1 && r <= d.ObjTabAntal ? d.ObjTab[r] : 0;
  if (d.ObjTab && d.ObjTabAntal >= 2) {
    const VisFeltKontekst k{ws->hwnd, 0, 0, 0};
    SorterPaaFelter(static_cast<char>(d.Bogstav), d.ObjTab, d.ObjTabAntal, d.pTd, d.pTv, &k,
                    s.Stigende ? 0 : SORT_FALDENDE, 1, &felt, 1);
    // The figures follow their subjects.
    if (d.SkfaSumTab) {
      // A copy of the old sums, matched to the new order by id. Each old entry is used once, so
      // duplicate ids keep their count.
      std::vector<SkfaSum> gamle(d.SkfaSumTab + 1, d.SkfaSumTab + 1 + d.ObjTabAntal);
      std::vector<bool> brugt(gamle.size(), false);
      for (uint32_t i = 1; i <= d.ObjTabAntal; ++i)
        for (size_t j = 0; j < gamle.size(); ++j)
          if (!brugt[j] && gamle[j].id == d.ObjTab[i]) {
            d.SkfaSumTab[i] = gamle[j];
            brugt[j] = true;
            break;
          }
    }
  }
  StamTalEfterSkfaSort(ws);
  if (vaerdi) d.PosY.Aktuel = FindObjIdx(d.ObjTab, d.ObjTabAntal, vaerdi);
  for (StamRude &e : ws->DWnd) e.Flag |= STAM_TEGN;
  OpdaterStam(ws);
}

// ==================================================================== geometry

int StamKaptionLinjer(const StamWS *ws, int rude) {
  // The subjects pane has two caption lines for an employee and one otherwise; the ins pane has
  // one; other panes have none.
  if (rude == STAM_FOCUS_SKFA) return ErMedarbejder(ws) ? 2 : 1;
  return rude == STAM_FOCUS_INS ? 1 : 0;
}

// The subjects layout's width, at least 350, plus both frames, the scroll bar and 2, cut to plads
// when plads is positive. For example, a 600-pixel layout with a frame of 4 and a bar of 17 gives
// 627.
int StamOenskeBredde(const StamWS *ws, int plads) {
  const StamRude &d = ws->DWnd[STAM_FOCUS_SKFA];
  const int indhold = std::max<int>(350, static_cast<int>(ObjSwitchBredde(kStamSkfaArt, kStamSkfaBogstav, d.Layout)));
  const int b = indhold + 2 * CxFrame() + GetSystemMetrics(SM_CXVSCROLL) + 2;
  return plads > 0 ? std::min(b, plads) : b;
}

// FuldHoejde, cut to the room when a room is given.
int StamOenskeHoejde(const StamWS *ws, int plads) {
  const int h = FuldHoejde(ws);
  return plads > 0 ? std::min(h, plads) : h;
}

// Stacks the panes top to bottom with 3 pixels between them. The header gets up to the height it
// wants, and the lists share the rest. With room for all 43 rows, the counts and ins panes take
// their 6 and 12 rows and the subjects pane takes everything else. With less room all three are
// proportional, and the subjects pane gets the remainder so no pixel is lost: a rest of 430 gives
// 60, 120 and 250.
void StamLayout(StamWS *ws, int bredde, int hoejde) {
  const Plan p = Grundplan(ws);
  const int x = CxFrame() + 1;
  const int b = std::max(0, bredde - 2 * CxFrame() - 2);
  const int plads = std::max(0, hoejde - p.top - p.bundMargen - p.fast);
  const int hoved = std::min(p.hoved, plads);
  const int rest = plads - hoved;
  int liste[kStamRuder] = {};
  if (rest >= kOenskeIalt * kRaekke) {
    liste[STAM_FOCUS_TIMER] = kOenskeRaekker[STAM_FOCUS_TIMER] * kRaekke;
    liste[STAM_FOCUS_INS] = kOenskeRaekker[STAM_FOCUS_INS] * kRaekke;
  } else {
    liste[STAM_FOCUS_TIMER] = rest * kOenskeRaekker[STAM_FOCUS_TIMER] / kOenskeIalt;
    liste[STAM_FOCUS_INS] = rest * kOenskeRaekker[STAM_FOCUS_INS] / kOenskeIalt;
  }
  liste[STAM_FOCUS_SKFA] = rest - liste[STAM_FOCUS_TIMER] - liste[STAM_FOCUS_INS];
  int y = p.top + 1;
  Placer(ws->DWnd[STAM_FOCUS_STAM], x, y, b, kStamKnapHoejde, hoved, false);
  y += kStamKnapHoejde + hoved + 3;
  if (ErMedarbejder(ws)) {
    Placer(ws->DWnd[STAM_NOEGLETAL], x, y, b, 0, kNoegletalKrop, false);
    y += kNoegletalKrop + 3;
  } else {
    // A non-employee window has no key figures; the pane gets an empty rectangle, and TegnRamme
    // skips it.
    Placer(ws->DWnd[STAM_NOEGLETAL], x, y, 0, 0, 0, false);
  }
  for (int r = STAM_FOCUS_TIMER; r <= STAM_FOCUS_INS; ++r) {
    y += StamKaptionLinjer(ws, r) * kRaekke;
    Placer(ws->DWnd[r], x, y, b, kStamKnapHoejde, liste[r], true);
    y += kStamKnapHoejde + liste[r] + 3;
    // The footnote's line under an employee's subjects.
    if (r == STAM_FOCUS_SKFA && ErMedarbejder(ws)) y += kRaekke;
  }
}

// ==================================================================== keys and refresh

bool StamTast(StamWS *ws, const TastInfo &t, int mode) {
  // Handles only key-down messages; mode 1 only asks. Esc closes, Ctrl+F4 closes, and F3 toggles
  // the maximised state. Tab cycles the focus over the first kStamFokusRuder panes, backwards with
  // Shift, so from pane 0 Shift+Tab goes to the last of them. Every other key-down is also
  // reported as handled.
  if (t.message != WM_KEYDOWN && t.message != WM_SYSKEYDOWN) return false;
  const bool udfoer = mode == KMD_UDFOER;
  const uint32_t tast = t.wParam;
  switch (tast) {
    case VK_ESCAPE:
      if (udfoer) Luk(ws);
      return true;
    case VK_F4:
      // F4 alone (and Alt+F4) belongs to the shell.
      if (!t.ctrl || t.alt) return false;
      if (udfoer) Luk(ws);
      return true;
    case VK_F3:
      return SkiftMaksimeret(ws->hwnd, &ws->GemtRect, mode);
    case VK_TAB: {
      if (!udfoer) return true;
      const uint32_t gammel = ws->Fokus % kStamFokusRuder;
      const uint32_t ny = t.shift ? (gammel + kStamFokusRuder - 1) % kStamFokusRuder : (gammel + 1) % kStamFokusRuder;
      ws->ForrigeFokus = gammel;
      ws->Fokus = ny;
      ws->DWnd[gammel].Flag |= STAM_TEGN;
      ws->DWnd[ny].Flag |= STAM_TEGN;
      OpdaterStam(ws);
      return true;
    }
  }
  if (ErFlytTast(tast) && udfoer) {
    const uint32_t f = ws->Fokus % kStamFokusRuder;
    StamRude &d = ws->DWnd[f];
    // In the header the arrows move the object shown, and its STAM_RAEKKER makes OpdaterStam
    // rebuild the lists; in a list they move the row cursor.
    if (Flyt(f == STAM_FOCUS_STAM ? &d.Objekt : &d.PosY, tast, t.ctrl != 0, t.alt != 0)) d.Flag |= STAM_RAEKKER;
    OpdaterStam(ws);
  }
  return true;
}

// A pending STAM_RAEKKER on pane 0 rebuilds the lists, flags every pane, redraws the toolbar and,
// in an active window not following, publishes the new object to its table and to all windows. The
// return catches a window closed by that broadcast. Then each flagged pane is scrolled to its
// cursor if it is a list, painted, and has its flags cleared.
void OpdaterStam(StamWS *ws) {
  const HWND h = ws->hwnd;
  StamRude &o = ws->DWnd[STAM_FOCUS_STAM];
  if (o.Flag & STAM_RAEKKER) {
    ByggLister(ws);
    for (StamRude &d : ws->DWnd) d.Flag |= STAM_TEGN;
    for (int p = STAM_FOCUS_TIMER; p <= STAM_FOCUS_INS; ++p) ws->DWnd[p].Flag |= STAM_RAEKKER;
    TegnToolbar(ws);
    const uint32_t obj = StamObjekt(ws);
    if (ws->Aktiv && !ws->Foelger && obj && ws->pTv && obj != ws->pTv->AktuelRec) {
      ws->pTv->AktuelRec = obj;
      SendTilAlleVinduer(AKTUEL_AENDRET, o.Flag & kStamFlagMaske, 0, h);
      if (Ws(h) != ws) return;
    }
  }
  for (int p = 0; p < kStamRuder; ++p) {
    StamRude &d = ws->DWnd[p];
    if (!d.Flag) continue;
    if (ErListe(p)) {
      d.PosY.Antal = d.ObjTabAntal;
      const int H = Hoejde(d.Krop);
      if (H > 0 && d.PosY.Aktuel) {
        uint32_t off = d.ScrollY;
        // GridScrollTilAktuel reports whether it had to scroll to show the cursor.
        if (GridScrollTilAktuel(&d.PosY, &off, static_cast<uint32_t>(H), &d.AkseY)) d.Flag |= STAM_SCROLLET;
        d.ScrollY = off;
      }
      // A list with no cursor goes back to its top.
      if (d.PosY.Aktuel == 0) d.ScrollY = 0;
      SaetSynlige(d);
      OpdaterScrollBar(d);
    }
    TegnRude(ws, p);
    d.Flag = 0;
  }
}

// ==================================================================== window

HWND CreateStamWnd(HWND ejer, UINT id, char bogstav) {
  // Without a letter the owner is asked with OBJEKT_ART; any letter other than M or L becomes K.
  if (bogstav == 0 && ejer) bogstav = static_cast<char>(SendMessageA(ejer, OBJEKT_ART, 0, 0));
  if (bogstav != 'M' && bogstav != 'L') bogstav = 'K';
  auto *ws = static_cast<StamWS *>(std::calloc(1, sizeof(StamWS)));
  if (!ws) return 0;
  ws->Bogstav = static_cast<uint8_t>(bogstav);
  ws->VindueId = id;
  const TabDesc *pTd = nullptr;
  TabVar *pTv = nullptr;
  if (TabFromType(ws->Bogstav, &pTd, &pTv) == 0) {
    ws->pTd = pTd;
    ws->pTv = pTv;
  }
  const int gi = GruppeArtIndeks(bogstav);
  // The window starts with the group selection remembered for its letter, or all groups when the
  // letter has none.
  ws->GruppeMaske = gi >= 0 ? HuskGruppe[gi] : kAlleGrupper;
  const TabDesc *skfaTd = nullptr, *insTd = nullptr;
  TabVar *skfaTv = nullptr, *insTv = nullptr;
  // A table that cannot be found leaves its pane without a table, and ListeCelle then writes
  // nothing there.
  if (TabFromType(kStamSkfaBogstav, &skfaTd, &skfaTv) != 0) skfaTd = nullptr, skfaTv = nullptr;
  if (TabFromType(kStamInsBogstav, &insTd, &insTv) != 0) insTd = nullptr, insTv = nullptr;
  SaetLayout(ws, STAM_FOCUS_STAM, kStamHovedArt, ws->Bogstav, ws->pTd, ws->pTv);
  SaetLayout(ws, STAM_FOCUS_TIMER, kStamTimerArt, ws->Bogstav, nullptr, nullptr);
  SaetLayout(ws, STAM_FOCUS_SKFA, kStamSkfaArt, kStamSkfaBogstav, skfaTd, skfaTv);
  SaetLayout(ws, STAM_FOCUS_INS, kStamInsArt, kStamInsBogstav, insTd, insTv);
  // The key-figures pane has no layout kind, so it has no layouts and no sort state.
  SaetLayout(ws, STAM_NOEGLETAL, 0, ws->Bogstav, nullptr, nullptr);

  const RECT a = Arbejdsomraade();
  const int pladsB = std::max<int>(0, a.right - a.left), pladsH = std::max<int>(0, a.bottom - a.top);
  const int b = StamOenskeBredde(ws, pladsB);
  const int hh = StamOenskeHoejde(ws, pladsH);
  // Centred horizontally in the work area and placed at its top.
  const int x = a.left + std::max(0, (pladsB - b) / 2);
  HWND hwnd = CreateWindowExA(0, kKlasse, "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, x, a.top, b, hh,
                              hwndDesktop, static_cast<HMENU>(id), hInst, ws);
  if (!hwnd) {
    // ws->hwnd is set only by Opret. Once Opret has run, the workspace belongs to the window and
    // Nedlaeg frees it, so it is freed here only when WM_CREATE never reached it.
    if (!ws->hwnd) {
      for (StamRude &d : ws->DWnd) std::free(d.Sort);
      std::free(ws);
    }
    return 0;
  }
  return hwnd;
}

StamWS *StamVinduesWS(HWND hwnd) { return Ws(hwnd); }

LRESULT CALLBACK StamWndProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) {
    auto *ws = static_cast<StamWS *>(reinterpret_cast<CREATESTRUCTA *>(lParam)->lpCreateParams);
    // Without a workspace, returning -1 makes CreateWindowExA fail.
    if (!ws) return -1;
    Opret(h, ws);
    return 0;
  }
  StamWS *ws = Ws(h);
  // Messages before WM_CREATE and after Nedlaeg cleared the user data get default handling.
  if (!ws) return DefWindowProcA(h, msg, wParam, lParam);
  switch (msg) {
    case WM_DESTROY:
      Nedlaeg(h, ws);
      return 0;
    case WM_SIZE:
      ws->Bredde = LOWORD(lParam);
      ws->Hoejde = HIWORD(lParam);
      StamLayout(ws, ws->Bredde, ws->Hoejde);
      FlytRuder(ws);
      // The whole window is invalidated without erasing and repainted at once with the new layout.
      InvalidateRect(h, nullptr, FALSE);
      TegnAlt(ws);
      return 0;
    case WM_SETFOCUS:
      // Keyboard focus stays on the desktop window; keys reach this window through TAST_MODTAG as
      // well as the key messages.
      if (hwndDesktop && hwndDesktop != h && IsWindow(hwndDesktop)) SetFocus(hwndDesktop);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint and EndPaint only validate. The frame is then drawn through the window's own
      // DC, which CS_OWNDC keeps, and the panes paint through their relays.
      BeginPaint(h, &ps);
      EndPaint(h, &ps);
      TegnRamme(ws);
      return 0;
    }
    case WM_ERASEBKGND:
      // Nothing is erased, because TegnRamme fills the whole client area.
      return 0;
    case WM_LBUTTONDOWN:
      EnsOnLButtonDown(h, ws->hwndParent, ws->Aktiv, 0, ws->TraekOffset, lParam);
      return 0;
    case WM_SIZING: {
      RECT pr{0, 0, 0, 0};
      if (ws->hwndParent) GetClientRect(ws->hwndParent, &pr);
      // Limits a drag to at least the minimum size, at most the width wanted for the parent's
      // client width, and at most the full height.
      BegraensSizing(h, static_cast<UINT>(wParam), reinterpret_cast<RECT *>(lParam), kStamMindsteBredde,
                     std::max(kStamMindsteBredde, StamOenskeBredde(ws, pr.right)), kStamMindsteHoejde,
                     std::max(kStamMindsteHoejde, StamOenskeHoejde(ws, 0)));
      return TRUE;
    }
    case WM_SYSKEYDOWN:
    case WM_KEYDOWN:
    case TAST_MODTAG: {
      TastInfo t;
      MakeTastInfo(&t, msg, wParam, lParam);
      // Keys from the window's own messages are carried out at once.
      StamTast(ws, t, KMD_UDFOER);
      return 0;
    }
    case TAST_SPOERG: {
      const auto *t = reinterpret_cast<const TastInfo *>(lParam);
      // Answers 1 when StamTast would handle the key, without acting.
      return t && StamTast(ws, *t, 1) ? 1 : 0;
    }
    case WM_VSCROLL:
      Scroll(ws, wParam, static_cast<HWND>(lParam));
      return 0;
    case TB_RUDE_TEGN:
      TegnToolbar(ws);
      return 0;
    case DUMMY_MUS_I_RUDE:
      ws->SidstKlikket = static_cast<HWND>(lParam);
      return 0;
    case AKTUEL_AENDRET:
      Foelg(ws, wParam);
      return 0;
    case ENS_CELLER_NED:
      Klik(h, ws, lParam);
      return 0;
    case ENS_CELLER_TEGN:
      if (const int p = RudeAf(ws, static_cast<HWND>(lParam)); p >= 0) TegnRude(ws, p);
      return 0;
    case ENS_HJUL:
      Hjul(h, ws, wParam);
      return 0;
    case VINDUE_AKTIVER:
    case VINDUE_AKTIVER_STILLE:
      Aktiver(h, ws, msg, wParam);
      return 0;
    case VINDUE_DEAKTIVER:
      ws->Aktiv = ws->VistAktiv = 0;
      TegnAlt(ws);
      return 0;
    case VINDUE_TEGN_MED:
      ws->VistAktiv = wParam ? 1 : 0;
      TegnRamme(ws);
      // Breaks rather than returns, so the default handling runs after the frame is drawn.
      break;
    case VINDUE_SAET_AKTIV:
      ws->Aktiv = ws->VistAktiv = 1;
      return 0;
    case OBJEKT_ART:
      return ws->Bogstav;
    case STAM_TEGN_ALT:
      TegnAlt(ws);
      return 0;
    case NYB_KLIK:
      Knap(h, ws, wParam, lParam);
      return 0;
    case HJAELP_EMNE:
      return kHjaelpEmne;
    case ENS_BREDDE:
      // The wanted width for the room passed in wParam; 0 means no limit.
      return StamOenskeBredde(ws, static_cast<int>(wParam));
    case ENS_HOEJDE:
      return StamOenskeHoejde(ws, static_cast<int>(wParam));
    case VINDUE_ART:
      return static_cast<LRESULT>(ws->VindueId);
  }
  return DefWindowProcA(h, msg, wParam, lParam);
}

bool RegistrerStamKlasse(HINSTANCE inst) {
  WNDCLASSA wc;
  std::memset(&wc, 0, sizeof wc);
  // CS_OWNDC keeps the DC that Opret set up valid for the window's life. There is no background
  // brush, because the window paints everything itself.
  wc.style = CS_OWNDC | CS_DBLCLKS;
  wc.lpfnWndProc = StamWndProc;
  wc.hInstance = inst;
  wc.hCursor = LoadCursorA(0, IDC_ARROW);
  wc.lpszClassName = kKlasse;
  return RegisterClassA(&wc) != 0;
}
