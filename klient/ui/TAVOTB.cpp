// The toolbar strip. Its ring-time strip is the schedule's: it is made by
// class name, so without RingWndClass registered its place stays empty.

#include "TAVOTB.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "BESKEDER.h"
#include "ENS.h"
#include "ENSMUS.h"
#include "FARVER.h"
#include "GRUPPEKNAP.h"
#include "GRUPPER.h"
#include "LISTBOX.h"
#include "NYBUTTON.h"
#include "PROGVINDUER.h"
#include "RAMME.h"
#include "RELAY.h"
#include "RINGTID.h"
#include "TOOLTIP.h"

namespace {

// Builds and runs a toolbar child window along the top of an owner window. CreateTavoTBWnd fills a
// zeroed TBWS record and passes it through CreateWindowExA. On WM_CREATE, TavoTBWndProc stores the
// record in GWLP_USERDATA and OpretBoern creates the children: a group button, a ring strip, a
// toggle button and a DummyWndClass pane. WM_DESTROY frees the record. Layout splits the width
// among these parts, and WM_SIZE reruns it and moves the children. Many messages are relayed
// between the owner and the children. RegistrerToolbarKlasser must register TavoTBWndClass before
// any toolbar is created.
constexpr int kSlot = 19;        // 3 pixels and the 16-pixel toggle button
constexpr int kKnapBredde = 16;  // the toggle button
constexpr int kMindstDel = 23;   // smallest ring strip or group button, gap included
constexpr int kMellemrum = 10;   // gap in front of the ring strip and the group button
constexpr uint32_t kSkiftStil = 0xD100;  // large caption button, picture 13
constexpr uint32_t kSkiftBillede0 = 0xD000, kSkiftBillede1 = 0xE000;

// Gives the record stored at WM_CREATE; it is null before that and after WM_DESTROY clears the
// slot.
TBWS *Ws(HWND h) { return reinterpret_cast<TBWS *>(GetWindowLongPtrA(h, GWLP_USERDATA)); }

// Wanted width of the group button, gap included: the list width for the letter's kind plus
// kMellemrum, but never under kMindstDel. For example, a list width of 40 gives 50, and an unknown
// letter (index below 0) gives max(23, 10) = 23.
int GruppeOenske(const TBWS *t) {
  const int art = GruppeArtIndeks(static_cast<char>(t->gruppeBogstav));
  return std::max(kMindstDel, (art < 0 ? 0 : GruppeListeBredde[art]) + kMellemrum);
}

// The same wish for the ring strip, taken from the ring letter's width in RingBogstavWidth plus
// the gap, at least kMindstDel.
int RingOenske(const TBWS *t) {
  return std::max(kMindstDel, RingBogstavBredde[RingBogstavIndeks(static_cast<char>(t->ringBogstav))] + kMellemrum);
}

// Shares the width between the toggle slot, the pane, the ring strip and
// the group button (the last two with their gaps).
void Layout(TBWS *t) {
  // W is the client width stored by creation or by WM_SIZE. S, R and G are the widths the slot,
  // ring and group parts want, and P is the pane's wished width.
  const int W = t->width;
  int S = t->harKnap ? kSlot : 0;
  const int P = std::max(0, t->oenskeRude);
  int R = t->harRing ? RingOenske(t) : 0;
  int G = t->harGruppe ? GruppeOenske(t) : 0;
  const int dele = (t->harRing ? 1 : 0) + (t->harGruppe ? 1 : 0);
  int rude;
  // When everything fits at its wish, the pane takes all that is left. For example, W=400, S=19,
  // P=200, R=60 and G=50 give rude = 400-19-60-50 = 271. An exact fit falls through to the third
  // case with a shortage of 0.
  if (W > S + P + R + G) {
    rude = W - S - R - G;
  } else if (W <= S + P + kMindstDel * dele) {
    // The parts at their least; what they cannot have is dropped: the group
    // button first, then the ring strip, then the toggle slot.
    R = t->harRing ? kMindstDel : 0;
    G = t->harGruppe ? kMindstDel : 0;
    // Drops parts until the sum fits. For example, W=50, S=19 and both parts at 23: 50-19-46 =
    // -15, so the group goes; 50-19-23 = 8 fits, so the ring stays.
    while (W - S - R - G < 0) {
      if (G) G = 0;
      else if (R) R = 0;
      else if (S) S = 0;
      else break;
    }
    // In this case the pane gets only the remainder (8 in the example above), not its wish P.
    rude = std::max(0, W - S - R - G);
  } else {
    rude = P;
    // mangel is how many pixels the wished parts overrun W. The pane keeps P and the ring and
    // group parts give up the shortage.
    int mangel = S + P + R + G - W;
    // With both parts present, the wider one is first cut toward the narrower one, then the rest
    // is split, with the ring taking the odd pixel. For example, R=60, G=40 and mangel=30: d=20
    // makes R=40 and leaves 10, so R=35 and G=35. With 11 left, the ring would lose 6 and the
    // group 5.
    if (t->harRing && t->harGruppe) {
      // A reference to whichever of R and G is wider. When they are equal it binds G, and forskel
      // is 0, so nothing is cut there.
      int &bredere = R > G ? R : G;
      const int forskel = std::abs(R - G);
      const int d = std::min(mangel, forskel);
      bredere -= d;
      mangel -= d;
      const int gruppeHalv = mangel / 2;
      R = std::max(kMindstDel, R - (mangel - gruppeHalv));
      G = std::max(kMindstDel, G - gruppeHalv);
    } else if (t->harRing) {
      // Here W exceeds S+P+kMindstDel, so mangel is less than R-23 and the cut always leaves the
      // ring at kMindstDel or more. The group case below works the same way.
      if (R - mangel >= kMindstDel) R -= mangel;
    } else if (G - mangel >= kMindstDel) {
      G -= mangel;
    }
  }
  // A part of the gap's width or less has neither gap nor width.
  if (R <= kMellemrum) R = 0;
  if (G <= kMellemrum) G = 0;
  // The toggle button sits 3 pixels in, which with its 16 pixels makes up kSlot.
  t->knapX = 3;
  t->knapB = S ? kKnapBredde : 0;
  t->rudeX = S;
  t->rudeB = rude;
  // R and G include their leading gap, so each start is pushed by kMellemrum and each width loses
  // it. For example, S=19, rude=271 and R=60 give ringX=300, ringB=50 and gruppeX=360. A dropped
  // ring (R=0) moves the group right up to the pane.
  t->ringX = S + rude + kMellemrum;
  t->ringB = R ? R - kMellemrum : 0;
  t->gruppeX = S + rude + R + kMellemrum;
  t->gruppeB = G ? G - kMellemrum : 0;
}

// Moves the children to the positions Layout stored. The fixed y values and heights match those
// used in OpretBoern: 3 and 18 for the group and ring, 6 and 11 for the pane.
void FlytBoern(const TBWS *t) {
  if (t->gruppeKnap) MoveWindow(t->gruppeKnap, t->gruppeX, 3, t->gruppeB, 18, TRUE);
  if (t->ring) MoveWindow(t->ring, t->ringX, 3, t->ringB, 18, TRUE);
  if (t->rude) MoveWindow(t->rude, t->rudeX, 6, t->rudeB, 11, TRUE);
  // A dropped toggle slot takes its button with it.
  if (t->knap) ShowWindow(t->knap, t->knapB ? SW_SHOW : SW_HIDE);
}

// Draws only the top two pixel rows, using the DC kept since creation (the class has CS_OWNDC),
// not the paint DC. With linjer set it draws a shadow row over a highlight row. Otherwise it fills
// both rows in FarveBrush[0], or in the button face when that brush is unset. The class background
// brush covers the rest.
void Tegn(const TBWS *t) {
  // There is nothing to draw before OpretBoern has stored the DC, or while the width is 0.
  if (!t->dc || t->width <= 0) return;
  if (t->linjer) {
    FillSysColRect(t->dc, COLOR_BTNSHADOW, 0, 0, t->width - 1, 0);
    FillSysColRect(t->dc, COLOR_BTNHIGHLIGHT, 0, 1, t->width - 1, 1);
  } else {
    FillRectIncl(t->dc, FarveBrush[0] ? FarveBrush[0] : GetSysColorBrush(COLOR_BTNFACE), 0, 0, t->width - 1, 1);
  }
}

// Passes a synthetic F3 key press to hwndHoved after a group change. It is skipped when there is
// no main window or while SkaermGendannes is set.
void F3TilHovedvindue() {
  if (hwndHoved && !SkaermGendannes) SendMessageA(hwndHoved, WM_KEYDOWN, VK_F3, 0);
}

// The tooltips below apply only to owners reporting one of these four window kinds.
bool SkemaArt(LRESULT art) {
  return art == kSkemaAktiUge || art == kSkemaAktiAlleUger || art == kPrikAktiAlle || art == kPrikAktiEn;
}

// The student-count tooltips of the schedule windows, by x over the pane.
const char *TooltipVed(int x) {
  // The ranges are inclusive and in pane client x. For example, x=360 gives the second text, while
  // x=340 and x=401 give null.
  static const struct {
    int fra, til;
    const char *tekst;
  } omraader[] = {
      {313, 333, "Antal elever på start dagen"},
      {350, 370, "Antal elever på slut dagen"},
      {380, 400, "Antal elever på aktuel dag"},
  };
  for (const auto &o : omraader)
    if (x >= o.fra && x <= o.til) return o.tekst;
  return nullptr;
}

// Runs on each mouse move the pane reports. The owner can turn the tooltips off with a non-zero
// low byte in its TB_INGEN_TOOLTIP reply, and it must be one of the schedule kinds.
void VaelgTooltip(TBWS *t, LPARAM lParam) {
  const char *tekst = nullptr;
  if ((SendMessageA(t->owner, TB_INGEN_TOOLTIP, 0, 0) & 0xFF) == 0 &&
      SkemaArt(SendMessageA(t->owner, VINDUE_ART, 0, 0)))
    tekst = TooltipVed(static_cast<short>(LOWORD(lParam)));
  t->tooltip = tekst;
  if (tekst && t->rude) {
    // Hover and leave tracking ends once either fires, so it is re-armed on every move over a
    // hotspot.
    TRACKMOUSEEVENT tme = {sizeof tme, TME_HOVER | TME_LEAVE, t->rude, HOVER_DEFAULT};
    TrackMouseEvent(&tme);
  } else if (!tekst) {
    // Moving off every hotspot hides a tooltip that is showing.
    SkjulTooltip();
  }
}

// Layout runs first so that every child is created at its final place. The toggle button is shown
// only when Layout kept the slot (knapB non-zero).
void OpretBoern(HWND hwnd, TBWS *t) {
  Layout(t);
  if (t->harGruppe) {
    t->gruppeKnap = CreateGroupWnd(t->instance, hwnd, t->gruppeX, 3, t->gruppeB, 18,
                                   static_cast<char>(t->gruppeBogstav), t->gruppeNr);
    if (t->gruppeKnap) {
      UpdateWindow(t->gruppeKnap);
      ShowWindow(t->gruppeKnap, SW_SHOW);
    }
  }
  WNDCLASSA wc;
  if (t->harRing && GetClassInfoA(t->instance, "RingWndClass", &wc)) {
    // The zeroed record goes to the strip through lpCreateParams and must stay alive after this
    // function returns, so it is heap memory.
    auto *r = static_cast<RingOpretInfo *>(std::calloc(1, sizeof(RingOpretInfo)));
    if (r) {
      // The letter 'G' selects the group tables and any other letter selects the single tables,
      // for both the count and the text and id tables.
      const bool grupper = t->ringBogstav == 'G';
      r->instance = t->instance;
      r->toolbar = hwnd;
      r->x = t->ringX;
      r->y = 3;
      r->bredde = t->ringB;
      r->hoejde = 18;
      // The raw width from the table, without the gap or the kMindstDel floor that RingOenske
      // adds.
      r->oensketBredde = static_cast<uint32_t>(RingBogstavBredde[RingBogstavIndeks(static_cast<char>(t->ringBogstav))]);
      r->antal = grupper ? RingeGruppeAntal : RingeSingleAntal;
      // One list row per entry plus 2 pixels. For example, 5 entries give 5*kListBoxRaekke+2.
      r->listeHoejde = r->antal * kListBoxRaekke + 2;
      r->tekstTab = grupper ? RingeGruppeStrTab : RingeSingleStrTab;
      r->idTab = grupper ? RingeGruppeTab : RingeSingleTab;
      r->bogstav = t->ringBogstav;
      // From its creation on the record is the strip's.
      t->ring = CreateWindowExA(0, "RingWndClass", "", WS_CHILD | WS_CLIPSIBLINGS, t->ringX, 3, t->ringB, 18, hwnd,
                                0, t->instance, r);
      if (t->ring) ShowWindow(t->ring, SW_SHOW);
    }
  }
  // Kept for Tegn. Because the class is CS_OWNDC, this DC stays valid for the window's life.
  t->dc = GetDC(hwnd);
  if (t->harKnap) {
    t->knap = CreateNyButtonWnd(t->instance, hwnd, hwnd, 0, 0, kSkiftStil, t->knapX, 5, kKnapBredde, 14, "", "");
    // Toggle state 0 goes with picture kSkiftBillede0. Each NYB_KLIK flips it.
    t->knapTilstand = 0;
    if (t->knap && t->knapB) ShowWindow(t->knap, SW_SHOW);
  }
  auto *d = static_cast<DummyInfo *>(std::calloc(1, sizeof(DummyInfo)));
  if (d) {
    *d = DummyInfo{nullptr, hwnd, TB_RUDE_NED, ENS_MUS_FLYT, ENS_MUS_FORLAD, ENS_MUS_HVIL, TB_RUDE_DBL, TB_RUDE_TEGN};
    t->rude = CreateWindowExA(0, "DummyWndClass", "", WS_CHILD | WS_CLIPCHILDREN, t->rudeX, 6, t->rudeB, 11, hwnd, 0,
                              t->instance, d);
    // The record is freed here only when the pane could not be made; otherwise the pane keeps it.
    if (t->rude) ShowWindow(t->rude, SW_SHOW);
    else std::free(d);
  }
}

}  // namespace

// Creation, size, paint, click and destroy are handled even without a record. Every later message
// needs one and otherwise goes to DefWindowProcA.
LRESULT CALLBACK TavoTBWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TBWS *t = Ws(hwnd);
  switch (msg) {
    case WM_CREATE:
      t = static_cast<TBWS *>(reinterpret_cast<CREATESTRUCTA *>(lParam)->lpCreateParams);
      // A missing record makes CreateWindowExA fail.
      if (!t) return -1;
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(t));
      OpretBoern(hwnd, t);
      return 0;
    case WM_SIZE:
      if (t) {
        // Only the width is taken; the height stays kToolbarHoejde.
        t->width = LOWORD(lParam);
        Layout(t);
        FlytBoern(t);
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint and EndPaint only validate the update region. Tegn then draws through the kept
      // DC.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      if (t) Tegn(t);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case TB_RUDE_NED:
      // A press on the bar or on the pane reaches the owner as WM_NCLBUTTONDOWN with zero
      // parameters.
      if (t) SendMessageA(t->owner, WM_NCLBUTTONDOWN, 0, 0);
      return 0;
    case WM_DESTROY:
      if (t) {
        if (t->tooltip) SkjulTooltip();
        // Clearing the slot after the free makes any later message, such as WM_NCDESTROY, find no
        // record.
        std::free(t);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      }
      return 0;
  }
  if (!t) return DefWindowProcA(hwnd, msg, wParam, lParam);
  switch (msg) {
    case TB_RUDE_TEGN:
      // The pane's painting is done by the owner, and the owner's result is returned.
      return SendMessageA(t->owner, TB_RUDE_TEGN, wParam, lParam);
    case ENS_MUS_FLYT:
      VaelgTooltip(t, lParam);
      return 0;
    case ENS_MUS_FORLAD:
      SkjulTooltip();
      return 0;
    case ENS_MUS_HVIL:
      if (t->tooltip) VisTooltip(t->tooltip, nullptr, 0);
      return 0;
    case TB_TOOLTIP:
      SkjulTooltip();
      // Only the pointer is kept, so the owner's text must outlive its use by ENS_MUS_HVIL.
      t->tooltip = reinterpret_cast<const char *>(lParam);
      return 0;
    case TB_GRUPPEKNAP:
      // wParam, when non-zero, points to where the group button handle is written.
      if (wParam) *reinterpret_cast<HWND *>(wParam) = t->gruppeKnap;
      return 0;
    case ENS_TOOLBAR_RUDE:
      return static_cast<LRESULT>(t->rude);
    case TB_RUDEBREDDE:
      return t->rudeB;
    case TB_GRUPPE_INDEKS:
      // Selects the list index in the group button, then passes F3 to the main window even without
      // a button.
      if (t->gruppeKnap) SendMessageA(t->gruppeKnap, LISTBOX_VALGT, wParam, 0);
      F3TilHovedvindue();
      return 0;
    case TB_RING_NAESTE:
      // Moves the ring strip on by wParam entries; KmdToolbarRing sends 10.
      if (t->ring) SendMessageA(t->ring, RING_NAESTE, wParam, 0);
      return 0;
    case RING_VAELG_ID:
    case RING_VIS_ID:
      if (t->ring) SendMessageA(t->ring, msg, wParam, lParam);
      return 0;
    case RING_VALGT:
    case RING_VALGT_INDEKS:
      // Ring strip selections go up to the owner unchanged, with the owner's result.
      return SendMessageA(t->owner, msg, wParam, lParam);
    case NYB_KLIK:
      SendMessageA(t->owner, NYB_KLIK, 0, 0);
      // The picture chosen is the one for the state after the flip: state 0 shows kSkiftBillede1
      // and becomes 1.
      if (t->knap) SendMessageA(t->knap, NYB_KAPTIONBILLEDE, t->knapTilstand == 0 ? kSkiftBillede1 : kSkiftBillede0, 0);
      t->knapTilstand ^= 1;
      return 0;
    case GRUPPE_SAET:
      if (t->gruppeKnap) SendMessageA(t->gruppeKnap, GRUPPE_SAET, wParam, lParam);
      return 0;
    case GRUPPE_VALGT:
      // The owners shift 1 by the number.
      if (wParam > static_cast<WPARAM>(kGruppeAlle)) return 0;
      SendMessageA(t->owner, GRUPPE_VALGT, wParam, 0);
      F3TilHovedvindue();
      return 0;
    case GRUPPE_HENT:
      // Gives 0 when there is no group button.
      return t->gruppeKnap ? SendMessageA(t->gruppeKnap, GRUPPE_HENT, 0, 0) : 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND CreateTavoTBWnd(HINSTANCE inst, HWND owner, char gruppeBogstav, char ringBogstav, uint32_t gruppeMaske,
                     bool knap, bool gruppeKnap, bool linjer, bool ring, int rudeBredde, int bredde) {
  // calloc zeroes the record, so every child handle, position and the toggle state start at 0.
  auto *t = static_cast<TBWS *>(std::calloc(1, sizeof(TBWS)));
  if (!t) return 0;
  t->instance = inst;
  t->owner = owner;
  t->width = bredde;
  t->height = kToolbarHoejde;
  t->gruppeBogstav = static_cast<uint8_t>(gruppeBogstav);
  t->gruppeNr = static_cast<uint8_t>(LowBitNo(gruppeMaske));
  t->ringBogstav = static_cast<uint8_t>(ringBogstav);
  t->harKnap = knap;
  t->harGruppe = gruppeKnap;
  t->linjer = linjer;
  t->harRing = ring;
  t->oenskeRude = rudeBredde;
  // From here on TavoTBWndProc owns the record and frees it on WM_DESTROY.
  HWND h = CreateWindowExA(0, "TavoTBWndClass", "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, bredde,
                           kToolbarHoejde, owner, 0, inst, t);
  // When no window results, the record is freed here.
  if (!h) std::free(t);
  return h;
}

void SizeTavoTBWnd(HWND parent, HWND toolbar) {
  RECT rc;
  GetClientRect(parent, &rc);
  // Spans the parent's client width at the top. The WM_SIZE this sends reruns Layout.
  MoveWindow(toolbar, 0, 0, rc.right - rc.left, kToolbarHoejde, TRUE);
}

// Returns false when the toolbar is not active. Mode 2 also advances the ring strip by 10.
bool KmdToolbarRing(HWND toolbar, bool aktiv, int mode) {
  if (!aktiv) return false;
  if (mode == 2) SendMessageA(toolbar, TB_RING_NAESTE, 10, 0);
  return true;
}

HWND EnsOpretTavoTB(Ens *ens, HWND hwnd, const uint32_t v[7]) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  // The seven values are, in order: group letter, ring letter, group mask, toggle, group button,
  // ring strip and pane width. The lines come from ens->ToolbarValg, and the width comes from the
  // parent's client area.
  return CreateTavoTBWnd(ens->hInstance, hwnd, static_cast<char>(v[0]), static_cast<char>(v[1]), v[2], v[3] != 0,
                         v[4] != 0, ens->ToolbarValg != 0, v[5] != 0, static_cast<int>(v[6]), rc.right - rc.left);
}

// ==================================================================== registration

namespace {

// Registered and unregistered together.
const struct {
  const char *navn;
  WNDPROC proc;
} kKlasser[] = {
    {"GroupWndClass", GroupWndProc},
    {"TavoTBWndClass", TavoTBWndProc},
};

}  // namespace

// Keeps registering after a failure and returns false if any class failed, for instance one that
// is already registered. CS_OWNDC is what lets Tegn reuse the DC taken at creation.
bool RegistrerToolbarKlasser(HINSTANCE inst) {
  bool alle = true;
  for (const auto &k : kKlasser) {
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof wc);
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = k.proc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorA(0, IDC_ARROW);
    wc.hbrBackground = FarveBrush[0] ? FarveBrush[0] : GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = k.navn;
    if (!RegisterClassA(&wc)) alle = false;
  }
  // Runs whatever the registrations returned.
  RegistrerGruppeNavneSkabelon();
  return alle;
}

void AfregistrerToolbarKlasser(HINSTANCE inst) {
  for (const auto &k : kKlasser) UnregisterClassA(k.navn, inst);
}
