// The tile info panel: five list windows over a property set the panel
// reads afresh at every paint, so it never holds a copy that could go stale.

#include "BRIKINFO.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ELEMENT.h"
#include "ENSMUS.h"
#include "FARVER.h"
#include "FONTE.h"
#include "LISTBOX.h"
#include "PROGVINDUER.h"
#include "RAMME.h"
#include "SKERAEKKE.h"
#include "SWITCH.h"

// Set by OpretHuskBrikVindue when creation succeeds and set back to 0 in WM_DESTROY for a panel
// whose placement is 'H'.
HWND hwndHuskBrik = 0;
// The property set that each panel made by OpretHuskBrikVindue lists. It starts zero-initialised,
// and those panels hold its address rather than a copy.
alignas(8) AVS BrikIndGemtAVS{};

namespace {

// Pixel height of one list row. List heights and the vertical offsets in ListeY are multiples of
// it.
constexpr int kRaekke = 11;
constexpr int kTekstFarve = 21;  // system colour of the labels
// Indexed by block in the same order as kBlokBogstav, so label i is drawn beside list i.
const char *const kEtiketter[kBrikBlokke] = {"Akt", "Fag", "Med", "Lok", "Bem"};
// The letter per block that BrikInfoLinjer turns into a row count: 'K' gives 2, 'S' 1, 'M' 3, 'L'
// and 'B' 2.
constexpr uint8_t kBlokBogstav[kBrikBlokke] = {'K', 'S', 'M', 'L', 'B'};

// Reads the state pointer stored in GWLP_USERDATA during WM_CREATE. It is null before that and
// after WM_DESTROY.
BrikInfoWS *Ws(HWND h) { return reinterpret_cast<BrikInfoWS *>(GetWindowLongPtrA(h, GWLP_USERDATA)); }

// Stacks the blocks top-down: each earlier block adds its rows times 11 plus a 5-pixel gap. With
// margin 0 and the default rows 2, 1, 3, the fourth block starts at 4 + 27 + 16 + 38 = 85.
int32_t ListeY(const BrikInfoWS *ws, int blok) {
  int32_t y = ws->Margen + 4;
  for (int b = 0; b < blok; ++b) y += static_cast<int32_t>(ws->Linjer[b]) * kRaekke + 5;
  return y;
}

// Lists start 10 pixels right of the widest label plus the margin, so every label fits left of
// every list.
int32_t ListeX(const BrikInfoWS *ws) {
  return static_cast<int32_t>(BrikInfoEtiketBredde(ws->EtiketBogstav)) + ws->Margen + 10;
}

// Each list is given the addresses of the AVS counters and table pointers, not their values. A
// failed creation leaves a null handle, which every later loop over hwndListe skips. The subject
// block is a single-value window over skfa_id and takes no row count.
void OpretLister(BrikInfoWS *ws) {
  AVS *a = ws->pAVS;
  const int x = ListeX(ws), b = BrikInfoListeBredde(ws);
  const uint8_t art = static_cast<uint8_t>(ws->Art);
  HWND *l = ws->hwndListe;
  l[BRIK_AKT] = CreateListeWnd(ws->hwnd, 'K', x, ListeY(ws, BRIK_AKT), b, ws->Linjer[BRIK_AKT], &a->aktiAntal,
                               &a->aktiTab, nullptr, nullptr, art);
  l[BRIK_FAG] = CreateSoloWnd(ws->hwnd, 'U', x, ListeY(ws, BRIK_FAG), b, &a->skfa_id, nullptr, art, nullptr);
  l[BRIK_MED] = CreateMedaListeWnd(ws->hwnd, x, ListeY(ws, BRIK_MED), b, ws->Linjer[BRIK_MED], &a->anfoAntal,
                                   &a->anfoTab, &a->skemarolTab, &a->beregnTab, &a->minutTab, &a->hvorfraTab, art);
  l[BRIK_LOK] = CreateListeWnd(ws->hwnd, 'L', x, ListeY(ws, BRIK_LOK), b, ws->Linjer[BRIK_LOK], &a->lokaAntal,
                               &a->lokaTab, &a->lokrolleTab, nullptr, art);
  l[BRIK_BEM] = CreateListeWnd(ws->hwnd, '-', x, ListeY(ws, BRIK_BEM), b, ws->Linjer[BRIK_BEM], &a->bemAntal,
                               nullptr, nullptr, &a->bemTab, art);
  for (HWND h : ws->hwndListe)
    if (h) {
      ShowWindow(h, SW_SHOW);
      SendMessageA(h, WM_PAINT, 0, 0);
    }
}

// Lists paint first, then the panel draws its labels and the frames around the lists.
void TegnListerOgPanel(BrikInfoWS *ws) {
  for (HWND h : ws->hwndListe)
    if (h) SendMessageA(h, WM_PAINT, 0, 0);
  TegnBrikInfo(ws);
}

// Does nothing when already active. Otherwise it sets the flag and, only when fortael is true,
// tells the owner with ENS_BLEV_AKTIV, passing w and the panel handle.
void BlivAktiv(BrikInfoWS *ws, WPARAM w, bool fortael) {
  if (ws->Aktiv) return;
  ws->Aktiv = 1;
  if (fortael) SendMessageA(ws->hwndEjer, ENS_BLEV_AKTIV, w, static_cast<LPARAM>(ws->hwnd));
}

}  // namespace

// Measures in a memory DC with TxtFont selected when it exists, and restores the old font before
// deleting the DC. Returns 0 if no DC can be made.
int32_t InfoTekstBredde(const char *tekst) {
  HDC dc = CreateCompatibleDC(0);
  if (!dc) return 0;
  HGDIOBJ gammel = TxtFont ? SelectObject(dc, TxtFont) : 0;
  SIZE s{0, 0};
  GetTextExtentPoint32A(dc, tekst, static_cast<int>(std::strlen(tekst)), &s);
  if (gammel) SelectObject(dc, gammel);
  DeleteDC(dc);
  return s.cx;
}

// Returns 0 for an empty list. Otherwise it returns the widest measured text.
int32_t InfoStoersteBredde(std::initializer_list<const char *> tekster) {
  int32_t b = 0;
  for (const char *t : tekster) b = std::max(b, InfoTekstBredde(t));
  return b;
}

// Placement letter 'H' also measures four extra labels. Any other letter measures only the first
// four.
uint32_t BrikInfoEtiketBredde(uint8_t etiketBogstav) {
  if (etiketBogstav == 'H')
    return static_cast<uint32_t>(InfoStoersteBredde({"Akt", "Fag", "Med", "Lok", "Ejer", "Dato", "Tid", "Ring"}));
  return static_cast<uint32_t>(InfoStoersteBredde({"Akt", "Fag", "Med", "Lok"}));
}

// The widest field among the lists for this art. The employee list adds the extra room
// MedaListeEkstra reports.
uint32_t BrikInfoFeltBredde(uint32_t art) {
  return std::max({ObjSwitchBredde(art, 'K', 0), ObjSwitchBredde(art, 'U', 0), ObjSwitchBredde(art, 'L', 0),
                   ObjSwitchBredde(art, 'M', 0) + static_cast<uint32_t>(MedaListeEkstra())});
}

// An unknown letter gives 0 rows, which yields a zero-height list and no vertical space in ListeY
// beyond its 5-pixel gap.
uint32_t BrikInfoLinjer(uint8_t blok) {
  switch (blok) {
    case 'S': return 1;
    case 'M': return 3;
    case 'K': case 'L': case 'B': return 2;
    default: return 0;
  }
}

// Labels plus fields plus 24, capped at maks. For example, 40 + 150 + 24 = 214, or maks if that is
// smaller.
uint32_t CalcBrikInfoWidth(uint32_t maks, uint32_t art, uint8_t etiketBogstav) {
  return std::min(BrikInfoEtiketBredde(etiketBogstav) + BrikInfoFeltBredde(art) + 24, maks);
}

// The five blocks sum to 2 + 1 + 3 + 2 + 2 = 10 rows, giving 10 × 11 + 28 = 138 unless maks is
// smaller.
uint32_t CalcBrikInfoHeight(uint32_t maks) {
  uint32_t linjer = 0;
  for (uint8_t b : kBlokBogstav) linjer += BrikInfoLinjer(b);
  return std::min(linjer * kRaekke + 28, maks);
}

// When the panel is too narrow, lists get what remains after both margins, the label and 9 pixels,
// floored at 0. Otherwise they get the field width plus 13. With l = 30, f = 100, m = 2 and w =
// 120, the need is 143 > 120, so the result is 120 − 4 − 30 − 9 = 77.
int32_t BrikInfoListeBredde(const BrikInfoWS *ws) {
  const int32_t l = static_cast<int32_t>(BrikInfoEtiketBredde(ws->EtiketBogstav));
  const int32_t f = static_cast<int32_t>(BrikInfoFeltBredde(ws->Art));
  const int32_t w = static_cast<int32_t>(ws->Bredde), m = ws->Margen;
  if (w < f + l + 2 * m + 9) return std::max(w - 2 * m - l - 9, 0);
  return f + 13;
}

// Recomputes every list's position from the current width and row counts. It is used after a
// resize or an activation.
void LayoutBrikInfo(BrikInfoWS *ws) {
  const int x = ListeX(ws), b = BrikInfoListeBredde(ws);
  for (int i = 0; i < kBrikBlokke; ++i)
    if (ws->hwndListe[i])
      MoveWindow(ws->hwndListe[i], x, ListeY(ws, i), b, static_cast<int>(ws->Linjer[i]) * kRaekke, TRUE);
}

// Draws through the panel's stored DC, not a BeginPaint DC, and returns if there is none. The
// cached colours are marked kIngenFarve because SetTextColor and SetBkColor changed them directly.
// A frame is drawn only where a list exists.
void TegnBrikInfo(BrikInfoWS *ws) {
  HDC dc = ws->dc.hdc;
  if (!dc) return;
  FillRectIfAny(dc, FarveBrush[0], 0, 0, static_cast<int>(ws->Bredde), static_cast<int>(ws->Hoejde));
  const int x = ListeX(ws), b = BrikInfoListeBredde(ws);
  SetTextColor(dc, GetSysColor(kTekstFarve));
  SetBkColor(dc, FarveTab[0]);
  ws->dc.TekstFarve = ws->dc.BkFarve = kIngenFarve;
  for (int i = 0; i < kBrikBlokke; ++i) {
    const int y = ListeY(ws, i), h = static_cast<int>(ws->Linjer[i]) * kRaekke;
    TextOutA(dc, ws->Margen + 3, y, kEtiketter[i], static_cast<int>(std::strlen(kEtiketter[i])));
    if (ws->hwndListe[i]) DrawFrame3D(dc, x - 1, y - 1, x + b, y + h, 2);
  }
}

LRESULT CALLBACK BrikInfoWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  BrikInfoWS *ws = Ws(hwnd);
  // Messages before WM_CREATE, and after WM_DESTROY clears the pointer, go straight to the default
  // procedure.
  if (!ws && msg != WM_CREATE) return DefWindowProcA(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_CREATE: {
      // The create parameter is the state allocated by CreateBrikInfoWnd. Returning -1 aborts
      // creation, and that function then frees the state.
      ws = static_cast<BrikInfoWS *>(reinterpret_cast<CREATESTRUCTA *>(lParam)->lpCreateParams);
      if (!ws || !ws->pAVS) return -1;
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(ws));
      ws->hwnd = hwnd;
      ws->hwndEjer = GetParent(hwnd);
      SelectDCPalette(hwnd, &ws->dc, TxtFont);
      SetBkColor(ws->dc.hdc, FarveTab[0]);
      SetTextColor(ws->dc.hdc, GetSysColor(kTekstFarve));
      OpretLister(ws);
      // Asks the owner whether the new panel should start active. A nonzero answer activates it
      // with wParam 1 and notifies the owner.
      if (SendMessageA(ws->hwndEjer, ENS_MAA_AKTIVERES, 0, static_cast<LPARAM>(hwnd))) BlivAktiv(ws, 1, true);
      return 0;
    }
    case WM_SIZE:
      ws->Bredde = LOWORD(lParam);
      ws->Hoejde = HIWORD(lParam);
      LayoutBrikInfo(ws);
      TegnBrikInfo(ws);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint and EndPaint validate the update region. The full panel is then redrawn through
      // the stored DC.
      FyldUslettet(BeginPaint(hwnd, &ps), ps, FarveBrush[0]);
      EndPaint(hwnd, &ps);
      TegnBrikInfo(ws);
      return 0;
    }
    // Returning 0 skips erasing, because TegnBrikInfo fills the whole client area itself.
    case WM_ERASEBKGND:
      return 0;
    case WM_SETFOCUS:
      // The main window takes the keys; the panel has none of its own.
      if (hwndHoved && IsWindow(hwndHoved)) SetFocus(hwndHoved);
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Ctrl+F4 asks the owner to close the panel via ELEMENT_LUK. Other keys fall through to
      // DefWindowProcA.
      if (wParam == VK_F4 && (GetKeyState(VK_CONTROL) & 0x8000)) {
        SendMessageA(ws->hwndEjer, ELEMENT_LUK, 0, static_cast<LPARAM>(hwnd));
        return 0;
      }
      break;
    // Only an inactive panel reacts: it activates, notifies the owner, relays out its lists and
    // repaints.
    case VINDUE_AKTIVER:
      if (!ws->Aktiv) {
        BlivAktiv(ws, wParam, true);
        LayoutBrikInfo(ws);
        TegnBrikInfo(ws);
      }
      return 0;
    // The same as VINDUE_AKTIVER, except the owner is not told.
    case VINDUE_AKTIVER_STILLE:
      if (!ws->Aktiv) {
        BlivAktiv(ws, wParam, false);
        LayoutBrikInfo(ws);
        TegnBrikInfo(ws);
      }
      return 0;
    // Unlike activation, this notifies the owner and repaints even if the panel is already
    // inactive.
    case VINDUE_DEAKTIVER:
      ws->Aktiv = 0;
      SendMessageA(ws->hwndEjer, ENS_BLEV_INAKTIV, 0, static_cast<LPARAM>(hwnd));
      TegnBrikInfo(ws);
      return 0;
    // Sets the flag only: no notification, layout or paint.
    case VINDUE_SAET_AKTIV:
      ws->Aktiv = 1;
      return 0;
    case VINDUE_TEGN_MED:
    case BRIKINFO_OPDATER:
      TegnListerOgPanel(ws);
      return 0;
    case VINDUE_ART:
      return ws->Vaerdi;
    // Clears the global handle that matches the placement, frees the state, then clears the user
    // data so later messages reach DefWindowProcA.
    case WM_DESTROY:
      if (ws->Placering == 'H') hwndHuskBrik = 0;
      if (ws->Placering == 'I') hwndBrikInfo = 0;
      std::free(ws);
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND CreateBrikInfoWnd(HWND foraelder, int venstre, int top, int hoejre, int bund, AVS *avs, uint8_t placering,
                       uint8_t etiketBogstav, uint32_t vaerdi) {
  // Returns 0 for a null avs, a failed allocation or a failed window creation, and frees the state
  // in the last case. On success the window owns the state until WM_DESTROY.
  if (!avs) return 0;
  auto *ws = static_cast<BrikInfoWS *>(std::calloc(1, sizeof(BrikInfoWS)));
  if (!ws) return 0;
  ws->hInst = static_cast<HINSTANCE>(GetWindowLongPtrA(foraelder, GWLP_HINSTANCE));
  ws->x = static_cast<uint32_t>(venstre);
  ws->y = static_cast<uint32_t>(top);
  // The rectangle is inclusive, so left 10 and right 109 give a width of 100. A reversed rectangle
  // gives 0.
  ws->Bredde = static_cast<uint32_t>(std::max(hoejre - venstre + 1, 0));
  ws->Hoejde = static_cast<uint32_t>(std::max(bund - top + 1, 0));
  ws->Art = placering == 'H' ? 49 : 48;
  ws->pAVS = avs;
  ws->Placering = placering;
  ws->EtiketBogstav = etiketBogstav;
  for (int i = 0; i < kBrikBlokke; ++i) ws->Linjer[i] = BrikInfoLinjer(kBlokBogstav[i]);
  ws->Vaerdi = vaerdi;
  HWND h = CreateWindowExA(0, "BrikInfoWndClass", "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, venstre, top,
                           static_cast<int>(ws->Bredde), static_cast<int>(ws->Hoejde), foraelder, 0, ws->hInst, ws);
  if (!h) std::free(ws);
  return h;
}

HWND OpretHuskBrikVindue(HWND celle, int venstre, int top, int hoejre, int bund, uint32_t type) {
  // Placement 'H' with label letter 'F' over the shared BrikIndGemtAVS. The handle is recorded and
  // the window shown only on success.
  HWND h = CreateBrikInfoWnd(celle, venstre, top, hoejre, bund, &BrikIndGemtAVS, 'H', 'F', type);
  if (h) {
    hwndHuskBrik = h;
    ShowWindow(h, SW_SHOW);
  }
  return h;
}

// Uses the same cap, art and label letter that OpretHuskBrikVindue's panels use, so callers can
// size the cell beforehand.
int32_t HuskBrikHoejde() { return static_cast<int32_t>(CalcBrikInfoHeight(500)); }
int32_t HuskBrikBredde() { return static_cast<int32_t>(CalcBrikInfoWidth(500, 49, 'F')); }
