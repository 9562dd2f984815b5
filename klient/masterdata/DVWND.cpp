// The raw table viewer. Rows are drawn as text from the stored bytes so that
// what support sees is what the file holds, not what a window makes of it.

#include "DVWND.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ENSMUS.h"
#include "FARVER.h"
#include "FONTE.h"
#include "FELTTEKST.h"
#include "KALENDER.h"
#include "NYBUTTON.h"
#include "PROGVINDUER.h"
#include "RELMATRIX.h"
#include "SORTIDX.h"
#include "TABOPER.h"
#include "TEKST.h"
#include "VINDUER.h"

namespace {

// Class name under which RegistrerDVKlasse registers DVWndProc and CreateDVWnd creates the window;
// both must use this same string.
constexpr const char *kKlasse = "DVWndClass";
// Lower bounds that DVHoejde, DVBredde and WM_SIZING apply, so an empty table still gets a usable
// window.
constexpr int kMinHoejde = 100, kMinBredde = 150;
// Left inset of a cell's text, and the right inset of right-aligned numbers in TegnCelle.
constexpr int kTekstInd = 3;
// Pixels one plain Left or Right key moves the view in DVVandretTast.
constexpr int kVandretTrin = 10;

// A field whose Ref is 128 or more is read as a reference to another table's record rather than as
// a value of its own type.
bool ErFremmedNoegle(const FeltDef &f) { return f.Ref >= 128; }

// The table a foreign key names, or null.
const TabDesc *MaalTabel(const FeltDef &f, TabVar **ppTv) {
  // Both outputs stay null unless TabFromNr reports success (0), so a reference to an unknown
  // table number yields null.
  const TabDesc *pTd = nullptr;
  TabVar *pTv = nullptr;
  if (TabFromNr(f.Ref, &pTd, &pTv) != 0) return nullptr;
  if (ppTv) *ppTv = pTv;
  return pTd;
}

// Copies at most 4 bytes, so a field narrower than 4 bytes fills only the low bytes in host order
// and the rest stay zero; a 2-byte field holding 0x0102 reads as 258 on a little-endian host.
uint32_t LaesU32(const uint8_t *el, uint8_t size) {
  uint32_t v = 0;
  std::memcpy(&v, el, std::min<size_t>(size, sizeof v));
  return v;
}

// The integer part gets the field's display width less its decimals; a field of width 8 with 2
// decimals is formatted as 6 integer digits and 2 decimals by FormatKommaTal.
std::string Tal(const FeltDef &f, double v) {
  char b[FELTTEKST_LEN];
  FormatKommaTal(b, sizeof b, static_cast<int>(f.Bredde) - f.Decimaler, f.Decimaler, v);
  return b;
}

// Formats element rep of field felt in record n; dybde counts how many foreign-key hops have been
// followed so far.
std::string ElementTekst(const TabDesc *pTd, const TabVar *pTv, uint32_t n, uint32_t felt, uint32_t rep,
                         int dybde) {
  // Record 0 and numbers at or past wRecCnt give blank text, so only records 1..wRecCnt-1 are ever
  // shown.
  if (!pTd || !pTv || felt >= pTd->AntalFelter || n == 0 || n >= pTv->wRecCnt) return "";
  const FeltDef &f = pTd->FeltTab[felt];
  const uint8_t *rec = GetRec(pTd, pTv, n);
  // A field with Antal 0 still has one element, so rep 0 is always allowed on a valid record.
  if (!rec || rep >= std::max<uint32_t>(f.Antal, 1)) return "";
  // Repetitions lie back to back: element 2 of a 4-byte field at offset 10 starts at byte 18 of
  // the record.
  const uint8_t *el = rec + f.Offset + rep * f.Size;
  if (ErFremmedNoegle(f)) {
    TabVar *pMaalTv = nullptr;
    const TabDesc *pMaal = MaalTabel(f, &pMaalTv);
    // The depth limit FELT_MAX_FOELG stops a chain of references that loops back on itself from
    // recursing without end.
    if (!pMaal || dybde >= FELT_MAX_FOELG) return "";
    // The stored value is the target's record number; the text shown is element 0 of its field 1,
    // which may itself be a reference and is then followed one level deeper.
    return ElementTekst(pMaal, pMaalTv, LaesU32(el, f.Size), 1, 0, dybde + 1);
  }
  switch (f.Type) {
    case FT_CHAR:
    case FT_JANEJ:
      // A one-character field shows the stored byte as it is, without any mapping.
      return std::string(1, static_cast<char>(el[0]));
    case FT_U8:
      return Tal(f, el[0]);
    case FT_I32:
    case FT_U32:
    case FT_HELTAL:
    case FT_ID:
      // Read unsigned: support must see the stored bits, not a sign.
      return Tal(f, static_cast<double>(LaesU32(el, f.Size)));
    case FT_FLOAT: {
      float v = 0;
      // A field narrower than the value type leaves it at 0 instead of reading past the element.
      if (f.Size >= sizeof v) std::memcpy(&v, el, sizeof v);
      return Tal(f, v);
    }
    case FT_DOUBLE: {
      double v = 0;
      if (f.Size >= sizeof v) std::memcpy(&v, el, sizeof v);
      char b[FELTTEKST_LEN];
      // A double is formatted with the field's full width and no decimals, unlike the other
      // numbers, which go through Tal.
      FormatKommaTal(b, sizeof b, f.Bredde, 0, v);
      return b;
    }
    case FT_TEKST: {
      // One byte of Size is kept for a terminator and the display width caps it further; Size 21
      // and Bredde 15 give at most 15 characters, fewer if a NUL comes first.
      const size_t maks = std::min<size_t>(f.Size ? f.Size - 1u : 0u, f.Bredde);
      return std::string(reinterpret_cast<const char *>(el), strnlen(reinterpret_cast<const char *>(el), maks));
    }
    default:
      return "";
  }
}

// Number of elements a field has per record: Antal, or 1 when Antal is 0.
uint32_t Gentagelser(const FeltDef &f) { return std::max<uint32_t>(f.Antal, 1); }

// The name a sort tooltip and a foreign-key header speak of.
const char *VistNavn(const FeltDef &f) {
  // A plain field keeps its own name; a reference takes the name of field 1 of the table it points
  // to, falling back to its own when that table is unknown or has only one field.
  if (!ErFremmedNoegle(f)) return f.Navn;
  const TabDesc *pMaal = MaalTabel(f, nullptr);
  return pMaal && pMaal->AntalFelter > 1 ? pMaal->FeltTab[1].Navn : f.Navn;
}

// Width the window frame adds around the cell pane: both side borders and the vertical scroll bar.
int RammeBredde() { return 2 * GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXVSCROLL); }
// Height the frame adds: both borders, the caption and the horizontal scroll bar; DVHoejde adds a
// further 43 pixels on top.
int RammeHoejde() {
  return 2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYHSCROLL);
}

// The cell pane's size; the frame keeps it in a packed record, so copied.
int CelleBredde(const DVWS *ws) { return std::max(0, int{ws->Hoved.RudeB[ENS_CELLER]}); }
// Negative pane sizes read as 0, which TegnRaekker and RulTilAktuel take as nothing to draw.
int CelleHoejde(const DVWS *ws) { return std::max(0, int{ws->Hoved.RudeH[ENS_CELLER]}); }

// Empty or inverted rectangles draw nothing; each call creates and deletes its own brush, so no
// GDI object outlives it.
void FyldRect(HDC dc, COLORREF farve, int x0, int y0, int x1, int y1) {
  // Empty or inverted rectangles are skipped before any brush is created.
  if (x1 <= x0 || y1 <= y0) return;
  HBRUSH b = CreateSolidBrush(farve);
  RECT r{x0, y0, x1, y1};
  FillRect(dc, &r, b);
  DeleteObject(b);
}

void Luk(DVWS *ws) { DestroyWindow(ws->hwnd); }

// Column width from the measured element widths in FeltPixler: 6 pixels of margin per element
// times the repetitions; 48 pixels and Antal 3 give (48 + 6) × 3 = 162.
int Kolonne(const DVWS *ws, uint32_t k) {
  return (ws->FeltPixler[k] + 6) * static_cast<int>(Gentagelser(ws->pTd->FeltTab[k]));
}

}  // namespace

// Declared width only: FeltBredde for the field, at 8 pixels a character, independent of any
// record contents.
int DVFeltBredde(const TabDesc *pTd, uint32_t felt) {
  if (!pTd || felt >= pTd->AntalFelter) return 0;
  return static_cast<int>(FeltBredde(pTd, felt, 1)) * 8;
}

// Same column formula as Kolonne, but from the declared width instead of the measured one, so it
// can be narrower than the columns the viewer actually draws.
int DVKolonneBredde(const TabDesc *pTd, uint32_t felt) {
  if (!pTd || felt >= pTd->AntalFelter) return 0;
  return (DVFeltBredde(pTd, felt) + 6) * static_cast<int>(Gentagelser(pTd->FeltTab[felt]));
}

// The record-number column plus each field's declared column width.
int DVRaekkeBredde(const TabDesc *pTd) {
  int b = kDVRecNrBredde;
  for (uint32_t k = 0; pTd && k < pTd->AntalFelter; ++k) b += DVKolonneBredde(pTd, k);
  return b;
}

// Formats every element of every record once, so the cost grows with records × fields ×
// repetitions; only the trimmed length of each text counts.
std::vector<int> DVFeltPixler(const TabDesc *pTd, const TabVar *pTv) {
  std::vector<int> b;
  for (uint32_t k = 0; pTd && k < pTd->AntalFelter; ++k) {
    size_t tegn = 0;
    // Starts at record 1, matching ElementTekst, which blanks record 0.
    for (uint32_t n = 1; pTv && n < pTv->wRecCnt; ++n)
      for (uint32_t r = 0; r < Gentagelser(pTd->FeltTab[k]); ++r) {
        const std::string t = DVCelleTekst(pTd, pTv, n, k, r);
        const size_t fra = t.find_first_not_of(' ');
        // Leading and trailing blanks are not counted: "   42 " counts 2 characters.
        if (fra != std::string::npos) tegn = std::max(tegn, t.find_last_not_of(' ') + 1 - fra);
      }
    // The widest value wins over the declared width only when it is wider, and is capped at
    // FELTTEKST_LEN characters; 6 characters beside a declared 40 pixels gives 48.
    b.push_back(std::max(DVFeltBredde(pTd, k), static_cast<int>(std::min<size_t>(tegn, FELTTEKST_LEN)) * 8));
  }
  return b;
}

// Entry point with depth 0, so a reference chain may be followed up to FELT_MAX_FOELG hops.
std::string DVCelleTekst(const TabDesc *pTd, const TabVar *pTv, uint32_t n, uint32_t felt, uint32_t rep) {
  return ElementTekst(pTd, pTv, n, felt, rep, 0);
}

// 43 pixels plus the frame plus one 12-pixel row per record and one more row; the bounds are
// applied minimum last, so kMinHoejde wins even over a smaller maks.
int DVHoejde(const DVWS *ws, int maks) {
  // Five records give 43 + frame height + 12 × 6 = 115 + frame height before clamping.
  const int h = 43 + RammeHoejde() + kDVRaekkeHoejde * static_cast<int>(ws->RecAntal + 1);
  return std::max(kMinHoejde, std::min(h, maks));
}

// The full row width plus frame and 4 pixels, clamped like the height: kMinBredde wins over a
// smaller maks.
int DVBredde(const DVWS *ws, int maks) {
  const int b = ws->RaekkeBredde + RammeBredde() + 4;
  return std::max(kMinBredde, std::min(b, maks));
}

// knap is a header button id: kDVRecNrKnap for the record number, otherwise kDVFoersteFeltKnap
// plus the field index.
void DVSorter(DVWS *ws, int knap) {
  // Button 103 maps to field 3; button 99 maps to the record-number sort.
  const int felt = knap == kDVRecNrKnap ? kDVSorterRecNr : knap - kDVFoersteFeltKnap;
  // Ids outside the table's fields are ignored and leave the sort state and Liste unchanged.
  if (felt != kDVSorterRecNr && (felt < 0 || felt >= ws->pTd->AntalFelter)) return;
  // A second click on the same column only flips the direction; the keys below are still rebuilt
  // and sorted ascending, then reversed when descending.
  if (felt == ws->SortFelt) {
    ws->Faldende = !ws->Faldende;
  } else {
    ws->SortFelt = felt;
    ws->Faldende = false;
  }
  // With one record or none there is nothing to order, and only the repaint happens.
  const uint32_t antal = ws->RecAntal;
  if (antal > 1) {
    // A key is the text the cell shows. Its width is that of the longest
    // one, not the display width: a number wider than its field (a stored
    // negative read unsigned) would otherwise lose its last digits and sort
    // among the wrong ones. Numbers stand right-aligned so that they compare
    // by value.
    std::vector<std::string> tekster(antal + 1);
    // tal right-aligns keys so that numbers compare by value; dansk passes each key through
    // DanskSortTegn; references compare as text because they show another record's text.
    bool tal = false, dansk = false;
    if (felt != kDVSorterRecNr) {
      const FeltDef &f = ws->pTd->FeltTab[felt];
      const bool fremmed = ErFremmedNoegle(f);
      // References, yes/no fields and text fields get the DanskSortTegn pass; plain characters and
      // numbers do not.
      dansk = fremmed || f.Type == FT_JANEJ || f.Type == FT_TEKST;
      tal = !fremmed && f.Type != FT_CHAR && f.Type != FT_JANEJ && f.Type != FT_TEKST;
    }
    // Key width starts at 1 so that a column whose texts are all empty still gets a one-byte key.
    size_t bredde = 1;
    for (uint32_t i = 1; i <= antal; ++i) {
      const uint32_t n = ws->Liste[i];
      std::string &t = tekster[i];
      // Record-number keys are the number itself, padded to 8 characters, so they sort as numbers.
      if (felt == kDVSorterRecNr) {
        char b[16];
        std::snprintf(b, sizeof b, "%8u", n);
        t = b;
        tal = true;
      } else if (tal) {
        // Numeric columns sort by the first element only; text columns join every repetition into
        // one key.
        t = DVCelleTekst(ws->pTd, ws->pTv, n, static_cast<uint32_t>(felt), 0);
      } else {
        for (uint32_t r = 0; r < Gentagelser(ws->pTd->FeltTab[felt]); ++r)
          t += DVCelleTekst(ws->pTd, ws->pTv, n, static_cast<uint32_t>(felt), r);
      }
      // Key width is the longest text found, capped at FELTTEKST_LEN characters; longer texts are
      // cut to that width when copied.
      bredde = std::max(bredde, std::min<size_t>(t.size(), FELTTEKST_LEN));
    }
    // Keys are indexed by record number, so the list sorts in place.
    std::vector<char> noegler((ws->pTv->wRecCnt + 1) * bredde, ' ');
    // Every key starts filled with blanks, so shorter texts are padded with spaces.
    for (uint32_t i = 1; i <= antal; ++i) {
      const std::string &t = tekster[i];
      const size_t l = std::min(t.size(), bredde);
      char *k = &noegler[ws->Liste[i] * bredde];
      // Numbers are copied flush right and text flush left: with width 5, "42" becomes "   42" and
      // "ab" becomes "ab   ".
      std::memcpy(k + (tal ? bredde - l : 0), t.data(), l);
      // Applied after the copy, on the whole padded key of this record.
      if (dansk) DanskSortTegn(k, static_cast<int>(bredde));
    }
    // Each key sits at record number × width in noegler, so SortIdx can reorder entries 1..antal
    // of Liste by the keys they name; record 5 with width 3 uses bytes 15 to 17.
    SortIdx(noegler.data(), ws->Liste + 1, static_cast<uint32_t>(bredde), antal);
    // Descending order is the ascending result reversed, so records with equal keys also come out
    // in reverse order.
    if (ws->Faldende) std::reverse(ws->Liste + 1, ws->Liste + 1 + antal);
  }
  // Only asks for a repaint when the window already exists, so Opret can sort before the window is
  // shown.
  if (ws->hwnd) InvalidateRect(ws->hwnd, nullptr, TRUE);
}

// PosX.Foerste is the pixel offset of the view's left edge; synligBredde is the pane width in
// pixels.
bool DVVandretTast(DVWS *ws, unsigned tast, bool ctrl, bool alt, int synligBredde) {
  if (tast != VK_LEFT && tast != VK_RIGHT) return false;
  const int total = ws->RaekkeBredde;
  const int synlig = std::max(1, synligBredde);
  // Largest offset that still fills the pane; a row narrower than the pane gives 0.
  const int maks = std::max(0, total - synlig);
  int foerste = static_cast<int>(ws->PosX.Foerste);
  // sidste is the last visible pixel, so sidste - (synlig - 1) equals foerste again: a Right step
  // amounts to foerste plus the step.
  const int sidste = foerste + synlig - 1;
  int maal;
  if (alt) {
    maal = tast == VK_LEFT ? 0 : maks;
  } else if (ctrl) {
    const int side = std::max(1, synlig - 1);
    // Ctrl moves by one pane width less one pixel: pane 400, offset 550, total 1000 give
    // Ctrl+Right 949, clamped to 600, and Ctrl+Left 151.
    maal = tast == VK_LEFT ? foerste - side : sidste + side - (synlig - 1);
  } else {
    // Plain keys move 10 pixels: offset 550 goes to 560 on Right and 540 on Left.
    maal = tast == VK_LEFT ? foerste - kVandretTrin : sidste + kVandretTrin - (synlig - 1);
  }
  // Keeps the offset within 0..maks, so Left at 0 and Right at the end are accepted but change
  // nothing.
  maal = std::clamp(maal, 0, maks);
  ws->PosX.Foerste = static_cast<uint32_t>(maal);
  if (ws->hwnd) InvalidateRect(ws->hwnd, nullptr, TRUE);
  return true;
}

namespace {

int CxFrame() { return GetSystemMetrics(SM_CXFRAME); }
int CyFrame() { return GetSystemMetrics(SM_CYFRAME); }

// The header buttons sit on the frame's column-header pane, so they scroll
// with it and are clipped to it; their clicks still come to the viewer.
void OpretKnapper(DVWS *ws) {
  const Ens &e = ws->Hoved;
  // Buttons are parented to the column-header pane when the frame made one; otherwise they sit on
  // the viewer itself.
  const HWND rude = e.hwndKolHoved ? e.hwndKolHoved : ws->hwnd;
  ws->Knapper[0] = CreateNyButtonWnd(e.hInstance, rude, ws->hwnd, kDVRecNrKnap, 0, 0, 0, 0, kDVRecNrBredde,
                                     kDVKnapHoejde, "Sorter efter RecNr", "RecNr");
  // Buttons lie left to right in the same order and widths as the columns drawn in TegnRaekker.
  int x = kDVRecNrBredde;
  for (uint32_t k = 0; k < ws->pTd->AntalFelter; ++k) {
    const FeltDef &f = ws->pTd->FeltTab[k];
    const int b = Kolonne(ws, k);
    std::string tip = std::string("Sorter efter ") + VistNavn(f);
    ws->Knapper[1 + k] = CreateNyButtonWnd(e.hInstance, rude, ws->hwnd, kDVFoersteFeltKnap + k, 0, 0, x, 0, b,
                                           kDVKnapHoejde, tip.c_str(), f.Navn);
    x += b;
  }
  // SW_SHOWNA shows the buttons without activating them, so creating the viewer does not take
  // activation from another window.
  for (HWND k : ws->Knapper)
    if (k) ShowWindow(k, SW_SHOWNA);
}

// Buttons are moved, not recreated, each time the horizontal offset changes; the column widths
// stay fixed after creation.
void PlacerKnapper(DVWS *ws) {
  // Starting at minus the scroll offset keeps each button above its column when the rows are
  // scrolled sideways.
  int x = -static_cast<int>(ws->Hoved.ScrollX);
  if (ws->Knapper[0]) MoveWindow(ws->Knapper[0], x, 0, kDVRecNrBredde, kDVKnapHoejde, TRUE);
  x += kDVRecNrBredde;
  for (uint32_t k = 0; k < ws->pTd->AntalFelter; ++k) {
    const int b = Kolonne(ws, k);
    if (ws->Knapper[1 + k]) MoveWindow(ws->Knapper[1 + k], x, 0, b, kDVKnapHoejde, TRUE);
    x += b;
  }
}

// Top of row r in the cell pane: the axis start of the cell less the vertical scroll offset,
// negative for rows scrolled above the pane.
int RaekkeY(const DVWS *ws, uint32_t r) {
  return static_cast<int>(GridCelleStart(&ws->Hoved.AkseY, r)) - static_cast<int>(ws->Hoved.ScrollY);
}

// One cell's text inside its column, never into the next: a number (the
// formatter pads it on the left) ends at the column's right edge without its
// padding, other text starts at the left; what the column cannot hold is cut
// at its edges.
void TegnCelle(HDC dc, int x, int y, int w, const std::string &t) {
  // All-blank text draws nothing; the row background is already filled.
  const size_t start = t.find_first_not_of(' ');
  if (start == std::string::npos) return;
  // The clip rectangle stops 2 pixels short of the column's right edge and 1 pixel above the row's
  // separator line.
  RECT klip{x, y, x + w - 2, y + kDVRaekkeHoejde - 1};
  int tx = x + kTekstInd;
  // Leading blanks mark a right-aligned number: with w = 54, "   42" is measured without its
  // blanks and drawn to end 3 pixels before the right edge.
  if (start > 0) {
    SIZE sz{0, 0};
    GetTextExtentPoint32A(dc, t.data() + start, static_cast<int>(t.size() - start), &sz);
    tx = x + w - kTekstInd - sz.cx;
  }
  ExtTextOutA(dc, tx, y, ETO_CLIPPED, &klip, t.data() + start, static_cast<UINT>(t.size() - start), nullptr);
}

// Paints into the cell pane's device context directly, not within BeginPaint, so it can be called
// after any state change.
void TegnRaekker(DVWS *ws) {
  const Ens &e = ws->Hoved;
  HDC dc = e.dc[ENSDC_CELLER].hdc;
  const int bredde = CelleBredde(ws), hoejde = CelleHoejde(ws);
  // Nothing is drawn without a device context or with a zero-sized pane.
  if (!dc || bredde == 0 || hoejde == 0) return;
  const int x0 = -static_cast<int>(e.ScrollX);
  SetBkMode(dc, TRANSPARENT);
  int bund = 0;
  // Drawing starts at the first row in view, never before row 1, and stops at the first row whose
  // top is below the pane.
  for (uint32_t raekke = std::max<uint32_t>(1, GridPixelTilCelle(&e.AkseY, e.ScrollY)); raekke <= ws->RecAntal;
       ++raekke) {
    const int y = RaekkeY(ws, raekke);
    if (y >= hoejde) break;
    // Rows are positions in Liste, not record numbers; the record shown in row r is Liste[r].
    const bool aktuel = raekke == ws->PosY.Aktuel;
    // The current row takes FarveTab entry 1 with focus and 2 without; other rows take entry 0,
    // and the text colours are picked the same way.
    const COLORREF bag = FarveTab[aktuel ? (ws->Fokus ? 1 : 2) : 0];
    const COLORREF tekst = FarveTab[aktuel ? (ws->Fokus ? 17 : 19) : 1];
    FyldRect(dc, bag, 0, y, bredde, y + kDVRaekkeHoejde - 1);
    // The last pixel line of each row is painted with entry 0, so rows are separated by a line.
    FyldRect(dc, FarveTab[0], 0, y + kDVRaekkeHoejde - 1, bredde, y + kDVRaekkeHoejde);
    bund = y + kDVRaekkeHoejde;
    SetTextColor(dc, tekst);
    const uint32_t n = ws->Liste[raekke];
    char b[16];
    std::snprintf(b, sizeof b, "%5u", n);
    TextOutA(dc, x0 + kTekstInd, y, b, static_cast<int>(std::strlen(b)));
    int x = x0 + kDVRecNrBredde;
    for (uint32_t k = 0; k < ws->pTd->AntalFelter; ++k) {
      const uint32_t gange = Gentagelser(ws->pTd->FeltTab[k]);
      const int w = ws->FeltPixler[k] + 6;
      for (uint32_t r = 0; r < gange; ++r, x += w) {
        // Elements wholly left or right of the pane are skipped, but x still advances so the next
        // element lands in its place.
        if (x + w < 0 || x > bredde) continue;
        TegnCelle(dc, x, y, w, DVCelleTekst(ws->pTd, ws->pTv, n, k, r));
      }
    }
    // Clears from the end of the last column to the pane's right edge, which matters when the row
    // is narrower than the pane.
    FyldRect(dc, FarveTab[0], x, y, bredde, y + kDVRaekkeHoejde - 1);
  }
  // Clears everything below the last drawn row; with no rows bund stays 0 and the whole pane is
  // cleared.
  FyldRect(dc, FarveTab[0], 0, bund, bredde, hoejde);
}

// The horizontal offset is the viewer's own (PosX.Foerste, in pixels); the
// frame's copy, its axis and the bar follow it. Clamped here, so that a
// resize that widens the pane never leaves the rows scrolled past their end.
void OpdaterScroll(DVWS *ws) {
  Ens &e = ws->Hoved;
  const int bredde = CelleBredde(ws);
  // Largest offset at which the row's right end still meets the pane's edge; 0 when the row fits.
  const uint32_t maks = static_cast<uint32_t>(std::max(0, ws->RaekkeBredde - bredde));
  const uint32_t x = std::min<uint32_t>(ws->PosX.Foerste, maks);
  ws->PosX.Foerste = x;
  ws->PosX.Synlige = static_cast<uint32_t>(bredde);
  e.ScrollX = x;
  // The frame's copy counts from 1 where the viewer's pixel offset counts from 0, so offset 0 is
  // cell 1 there.
  ws->RammeX.Foerste = x + 1;
  ws->RammeX.Synlige = static_cast<uint32_t>(bredde);
  // Scroll bar ranges come from the axes' last cells: the full row width sideways and the last
  // record's row downward, 0 when there are no records.
  if (e.hwndHScroll)
    SetScrollCtl(e.hwndHScroll, bredde, static_cast<int>(GridCelleSlut(&e.AkseX, ws->RammeX.Antal)),
                 static_cast<int>(x));
  // Vertical range is 0 when the table has no records.
  if (e.hwndVScroll)
    SetScrollCtl(e.hwndVScroll, CelleHoejde(ws),
                 static_cast<int>(ws->RecAntal ? GridCelleSlut(&e.AkseY, ws->RecAntal) : 0),
                 static_cast<int>(e.ScrollY));
}

// Repaint: the buttons follow the offset, then the rows.
void Tegn(DVWS *ws) {
  // OpdaterScroll must run first: it clamps the offset and copies it into ScrollX, which
  // PlacerKnapper and TegnRaekker both read.
  OpdaterScroll(ws);
  PlacerKnapper(ws);
  TegnRaekker(ws);
}

// Keeps the current row in view after a move.
void RulTilAktuel(DVWS *ws) {
  Ens &e = ws->Hoved;
  const int h = CelleHoejde(ws);
  // With no visible height there is no view to scroll, so the offset is left as it is.
  if (h == 0) return;
  uint32_t off = e.ScrollY;
  GridScrollTilAktuel(&ws->PosY, &off, static_cast<uint32_t>(h), &e.AkseY);
  e.ScrollY = off;
}

// Answers TAST_SPOERG with the same key set Tast acts on; Left and Right are taken with any
// modifiers, F4 only with Ctrl.
bool TagerTast(unsigned tast, bool ctrl) {
  return (tast == VK_F4 && ctrl) || tast == VK_LEFT || tast == VK_RIGHT || tast == VK_UP || tast == VK_DOWN ||
         tast == VK_PRIOR || tast == VK_NEXT;
}

// Returns whether the key was used, so the window procedure passes unused keys on to
// DefWindowProcA.
bool Tast(DVWS *ws, unsigned tast, bool ctrl, bool alt) {
  if (tast == VK_F4 && ctrl) {
    Luk(ws);
    return true;
  }
  if (DVVandretTast(ws, tast, ctrl, alt, CelleBredde(ws))) {
    Tegn(ws);
    return true;
  }
  // Up, Down, PageUp and PageDown are always reported as used, even when the current row is
  // already at the end and nothing changes.
  if (tast == VK_UP || tast == VK_DOWN || tast == VK_PRIOR || tast == VK_NEXT) {
    // The key step tells nothing of a move: the row is compared instead.
    const uint32_t foer = ws->PosY.Aktuel;
    GridTastFlyt(&ws->PosY, tast);
    if (ws->PosY.Aktuel != foer) {
      RulTilAktuel(ws);
      Tegn(ws);
    }
    // Repainting happens only when the current row actually changed.
    return true;
  }
  return false;
}

// A click is the parent's to allow: a refusal leaves the viewer inactive.
bool BlivAktiv(DVWS *ws) {
  // The handle is kept apart because the workspace may be freed during the SendMessageA calls
  // below.
  const HWND h = ws->hwnd;
  if (ws->Hoved.Aktiv) return true;
  if (ws->Hoved.hwndParent && !SendMessageA(ws->Hoved.hwndParent, ENS_MAA_AKTIVERES, 0, static_cast<LPARAM>(h)))
    return false;
  SendMessageA(h, VINDUE_AKTIVER, 1, 0);
  // The parent's handling of the activation may close this window or give its handle another
  // workspace, so both are checked before the caller uses ws again.
  return IsWindow(h) && DVVinduesWS(h) == ws && ws->Hoved.Aktiv;
}

// Handles VINDUE_AKTIVER; wParam is passed unchanged to the parent with ENS_BLEV_AKTIV.
void Aktiver(DVWS *ws, WPARAM wParam) {
  const HWND h = ws->hwnd;
  Ens &e = ws->Hoved;
  // Caption and focus flags are set on every call; the list order, z-order and parent notification
  // happen only when the viewer was not active yet.
  e.CaptionAktiv = 1;
  ws->Fokus = true;
  if (!e.Aktiv) {
    e.Aktiv = 1;
    VinduesListeTilTop(h);
    BringWindowToTop(h);
    if (e.hwndParent) {
      SendMessageA(e.hwndParent, ENS_BLEV_AKTIV, wParam, static_cast<LPARAM>(h));
      // After notifying the parent the window may be gone, in which case nothing more is painted.
      if (!IsWindow(h) || DVVinduesWS(h) != ws) return;
    }
  }
  EnsPaintFrame(&e);
  TegnRaekker(ws);
}

// A click on a row makes it current; the header pane's buttons answer for
// themselves.
void KlikRaekke(DVWS *ws, LPARAM lParam) {
  // A refused activation ignores the click altogether, so the current row does not move.
  if (!BlivAktiv(ws)) return;
  // The y coordinate is read as a signed 16-bit value, so a point above the pane comes out
  // negative and is ignored.
  const int y = static_cast<short>(HIWORD(lParam));
  if (y < 0) return;
  // The pane pixel plus the vertical scroll gives the row under the click; positions past the last
  // record are ignored.
  const uint32_t r = GridPixelTilCelle(&ws->Hoved.AkseY, static_cast<uint32_t>(y) + ws->Hoved.ScrollY);
  if (r < 1 || r > ws->RecAntal) return;
  ws->PosY.Aktuel = r;
  RulTilAktuel(ws);
  Tegn(ws);
}

// vaerdi carries a caption-button code (close, maximize, minimize, restore); any other value means
// a header button whose id is in id.
void Knap(DVWS *ws, WPARAM id, LPARAM vaerdi) {
  const HWND h = ws->hwnd;
  switch (vaerdi) {
    case NYB_LUK:
      Luk(ws);
      return;
    case NYB_MAKSIMER:
      EnsMaximize(h, &ws->Hoved);
      return;
    case NYB_MINIMER:
    case NYB_GENDAN:
      EnsMinimize(h, &ws->Hoved);
      return;
    default:
      break;
  }
  // Only ids within the record-number button and the field buttons sort; other ids are ignored.
  const int k = static_cast<int>(id);
  if (k == kDVRecNrKnap || (k >= kDVFoersteFeltKnap && k < kDVFoersteFeltKnap + ws->pTd->AntalFelter)) {
    DVSorter(ws, k);
    // Paints at once, in addition to the invalidation DVSorter requests.
    TegnRaekker(ws);
  }
}

// Runs from WM_CREATE; returning false makes DVWndProc return -1, which aborts the window's
// creation.
bool Opret(HWND hwnd, DVWS *ws) {
  ws->hwnd = hwnd;
  // Stored first so that DVVinduesWS finds the workspace for messages sent while the frame's
  // children are created below.
  SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(ws));
  SetWindowTextA(hwnd, ws->Caption);
  // Slot 0 of Liste is never used; the display order lives in entries 1..RecAntal.
  ws->Liste = static_cast<uint32_t *>(std::calloc(ws->RecAntal + 1, sizeof(uint32_t)));
  if (!ws->Liste) return false;
  // Starts in record order, record i in row i.
  for (uint32_t i = 1; i <= ws->RecAntal; ++i) ws->Liste[i] = i;
  ws->PosY = GridPos{ws->RecAntal, 1, 0, ws->RecAntal ? 1u : 0u};
  ws->PosX = GridPos{static_cast<uint32_t>(ws->RaekkeBredde), 0, 0, 0};
  ws->RammeX = GridPos{static_cast<uint32_t>(ws->RaekkeBredde), 1, 0, 0};

  Ens &e = ws->Hoved;
  // Parent, instance and table are copied into the frame record, which keeps its own copies.
  e.hwndParent = GetParent(hwnd);
  e.hInstance = static_cast<HINSTANCE>(GetWindowLongPtrA(hwnd, GWLP_HINSTANCE));
  e.pTd = ws->pTd;
  e.pTv = ws->pTv;
  e.EgenRamme = 1;
  e.ScrollFlag = ENS_SCROLL_H | ENS_SCROLL_V;
  std::snprintf(e.Titel, sizeof e.Titel, "%s", ws->Caption);
  e.KolHovedHoejde = kDVKnapHoejde;
  // Rows of 11 pixels and a line; sideways the axis counts single pixels.
  e.AkseY = GridAkse{1, kDVRaekkeHoejde - 1, 1, 0, 0};
  e.AkseX = GridAkse{0, 1, 1, 0, 0};
  // The frame's horizontal scrolling drives RammeX, the 1-based copy; WM_HSCROLL copies the result
  // back into PosX.Foerste.
  e.StyrX = &ws->RammeX;
  e.StyrY = &ws->PosY;
  e.hdc = GetDC(hwnd);
  RECT rc{};
  GetClientRect(hwnd, &rc);
  // Frame area in client coordinates, inclusive: inside the side borders, below the top border and
  // caption, and above the bottom border.
  e.Areal[0] = CxFrame();
  e.Areal[1] = CyFrame() + GetSystemMetrics(SM_CYCAPTION);
  e.Areal[2] = rc.right - 1 - CxFrame();
  e.Areal[3] = rc.bottom - 1 - CyFrame();
  EnsCalcLayout(&e);
  // The frame creates its panes and scroll bars here; the header buttons need those panes and so
  // come after.
  EnsCreateChildren(&e, hwnd, 0, nullptr, TxtFont, false, true, nullptr);

  // Buttons are created before the first sort, so the record-number sort below has its buttons in
  // place.
  OpretKnapper(ws);
  ws->SortFelt = kDVSorterRecNr;
  ws->Faldende = true;  // the click below flips it to ascending
  DVSorter(ws, kDVRecNrKnap);
  // Added to the window list before activation is asked for, so the list holds the viewer when the
  // parent reacts.
  VinduesListeTilfoej(hwnd);
  // Becomes the active window only if the parent agrees; without a parent the viewer starts
  // inactive.
  if (e.hwndParent && SendMessageA(e.hwndParent, ENS_MAA_AKTIVERES, 0, static_cast<LPARAM>(hwnd))) {
    e.Aktiv = 1;
    e.CaptionAktiv = 1;
    ws->Fokus = true;
    SendMessageA(e.hwndParent, ENS_BLEV_AKTIV, 1, static_cast<LPARAM>(hwnd));
  }
  return true;
}

// Runs from WM_DESTROY and frees the workspace; nothing may use ws afterwards.
void Nedlaeg(HWND hwnd, DVWS *ws) {
  VinduesListeFjern(hwnd);
  if (!LukkerAlleVinduer && hwndHoved && IsWindow(hwndHoved))
    SendMessageA(hwndHoved, HOVED_VINDUE_LUKKET, 0, static_cast<LPARAM>(hwnd));
  // Clearing the stored pointer first makes any later message fall through to DefWindowProcA in
  // DVWndProc.
  SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
  std::free(ws->Liste);
  delete ws;
}

}  // namespace

// Null for a window that has no viewer workspace stored, or no longer has one.
DVWS *DVVinduesWS(HWND hwnd) { return reinterpret_cast<DVWS *>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)); }

// Frame-level behaviour (moving, sizing, scrolling, captions) goes through the Ens functions; the
// viewer itself answers the cell, header and key messages.
LRESULT CALLBACK DVWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // WM_CREATE is handled before the workspace lookup because the pointer is only stored inside
  // Opret.
  if (msg == WM_CREATE) {
    auto *cs = reinterpret_cast<CREATESTRUCTA *>(lParam);
    return Opret(hwnd, static_cast<DVWS *>(cs->lpCreateParams)) ? 0 : -1;
  }
  DVWS *ws = DVVinduesWS(hwnd);
  // Messages arriving before WM_CREATE stores the workspace, or after Nedlaeg clears it, get
  // default handling.
  if (!ws) return DefWindowProcA(hwnd, msg, wParam, lParam);
  Ens &e = ws->Hoved;
  switch (msg) {
    case WM_ERASEBKGND:
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The update region is validated at once; the panes are then drawn through their own device
      // contexts rather than the paint DC.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      EnsPaintFrame(&e);
      Tegn(ws);
      return 0;
    }
    case WM_SIZE:
      // Only a restored size is laid out; minimized and maximized sizes are left to the frame's
      // own handling.
      if (wParam == SIZE_RESTORED) {
        EnsOnSize(&e, hwnd, LOWORD(lParam), HIWORD(lParam), 0);
        EnsPaintFrame(&e);
        RulTilAktuel(ws);
        Tegn(ws);
      }
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (EnsOnScroll(&e, msg, wParam)) {
        // A horizontal scroll by the frame is copied back into the viewer's own offset, which
        // OpdaterScroll in Tegn then clamps.
        if (msg == WM_HSCROLL) ws->PosX.Foerste = e.ScrollX;
        Tegn(ws);
      }
      return 0;
    case ENS_HJUL:
      EnsWheelScroll(hwnd, &e, wParam);
      return 0;
    case ENS_KOLHOVED_TEGN:
      PlacerKnapper(ws);
      return 0;
    case ENS_CELLER_TEGN:
      TegnRaekker(ws);
      return 0;
    case ENS_CELLER_NED:
    case ENS_CELLER_DBL:
      KlikRaekke(ws, lParam);
      return 0;
    case ENS_KOLHOVED_NED:
      BlivAktiv(ws);
      return 0;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      EnsActivateOnClick(hwnd, &e);
      return 0;
    case WM_LBUTTONDOWN:
      EnsOnLButtonDown(hwnd, e.hwndParent, e.Aktiv, e.Tilstand, e.TraekOffset, lParam);
      return 0;
    case WM_LBUTTONDBLCLK:
      EnsOnDblClk(hwnd, &e, lParam);
      return 0;
    case WM_MOUSEMOVE:
      EnsSetSizeCursor(hwnd, &e, lParam);
      return 0;
    case WM_MOVING:
      EnsSnapMove(&e, reinterpret_cast<RECT *>(lParam));
      return TRUE;
    case WM_SIZING:
      // DVBredde and DVHoejde with no upper bound give the size that shows every row and column,
      // used as the largest size the drag may reach.
      EnsOnSizing(reinterpret_cast<RECT *>(lParam), static_cast<UINT>(wParam), kMinBredde, DVBredde(ws, INT32_MAX),
                  kMinHoejde, DVHoejde(ws, INT32_MAX));
      return TRUE;
    case WM_EXITSIZEMOVE:
      EnsPaintFrame(&e);
      Tegn(ws);
      break;
    case ENS_BREDDE:
      // wParam is the room available; the answer is the viewer's preferred width within it, never
      // below kMinBredde.
      return DVBredde(ws, static_cast<int>(wParam));
    case ENS_HOEJDE:
      return DVHoejde(ws, static_cast<int>(wParam));
    case ENS_MINSLOT:
      return e.MinSlot;
    case ENS_TILSTAND:
      return e.Tilstand;
    // Sent by BlivAktiv and by the parent; wParam is passed on to the parent's ENS_BLEV_AKTIV.
    case VINDUE_AKTIVER:
      Aktiver(ws, wParam);
      return 0;
    case VINDUE_DEAKTIVER:
      e.Aktiv = 0;
      e.CaptionAktiv = 0;
      ws->Fokus = false;
      EnsPaintFrame(&e);
      TegnRaekker(ws);
      return 0;
    case NYB_KLIK:
      Knap(ws, wParam, lParam);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      ws->Fokus = msg == WM_SETFOCUS;
      TegnRaekker(ws);
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Keys Tast does not take go on to DefWindowProcA, so system keys keep their default
      // handling.
      if (Tast(ws, static_cast<unsigned>(wParam), GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0)) return 0;
      break;
    // Answers only whether the viewer would take the key, without acting on it.
    case TAST_SPOERG: {
      const auto *t = reinterpret_cast<const TastInfo *>(lParam);
      return t && (t->message == WM_KEYDOWN || t->message == WM_SYSKEYDOWN) && TagerTast(t->wParam, t->ctrl != 0)
                 ? 1
                 : 0;
    }
    // Acts on a key handed over in a TastInfo, using its recorded Ctrl and Alt states rather than
    // the current keyboard state.
    case TAST_MODTAG: {
      const auto *t = reinterpret_cast<const TastInfo *>(lParam);
      if (t && (t->message == WM_KEYDOWN || t->message == WM_SYSKEYDOWN))
        return Tast(ws, t->wParam, t->ctrl != 0, t->alt != 0) ? 1 : 0;
      return 0;
    }
    case WM_DESTROY:
      Nedlaeg(hwnd, ws);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The window opens at (venstre, top) of the desktop window, sized by DVBredde and DVHoejde within
// the given rectangle.
HWND CreateDVWnd(uint8_t bogstav, int venstre, int top, int hoejre, int bund, int menuId) {
  const TabDesc *pTd = nullptr;
  TabVar *pTv = nullptr;
  // An unknown type letter creates nothing and returns 0.
  if (TabFromType(bogstav, &pTd, &pTv) != 0) return 0;
  auto *ws = new DVWS{};
  ws->MenuId = menuId;
  ws->Bogstav = bogstav;
  ws->pTd = pTd;
  ws->pTv = pTv;
  std::snprintf(ws->Caption, sizeof ws->Caption, "%s", pTd->KortNavn);
  // Record 0 is not shown, so a table with wRecCnt 10 gives 9 rows.
  ws->RecAntal = pTv->wRecCnt > 0 ? pTv->wRecCnt - 1 : 0;
  // Widths are measured once at creation; later changes to the records do not widen the columns.
  ws->FeltPixler = DVFeltPixler(pTd, pTv);
  ws->RaekkeBredde = kDVRecNrBredde;
  for (uint32_t k = 0; k < pTd->AntalFelter; ++k) ws->RaekkeBredde += Kolonne(ws, k);
  const int h = DVHoejde(ws, bund - top), b = DVBredde(ws, hoejre - venstre);
  // Parented to hwndDesktop when there is one, otherwise to the system desktop window.
  const HWND parent = hwndDesktop ? hwndDesktop : GetDesktopWindow();
  HWND hwnd = CreateWindowExA(0, kKlasse, ws->Caption,
                              WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                              venstre, top, b, h, parent, static_cast<HMENU>(menuId),
                              hInst, ws);
  // A failed creation still ran WM_DESTROY when the workspace was stored.
  if (!hwnd && !ws->hwnd) delete ws;
  return hwnd;
}

// Uses the relation matrix's class registration, so the viewer shares its class styles: an own
// device context and double-click messages.
bool RegistrerDVKlasse(HINSTANCE inst) { return RegistrerRelKlasse(inst, kKlasse, DVWndProc); }

void AfregistrerDVKlasse(HINSTANCE inst) { UnregisterClassA(kKlasse, inst); }
