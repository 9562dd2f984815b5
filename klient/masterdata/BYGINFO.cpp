// The balances panel. Every child exists for the panel's life and the kind
// of the event chooses which are shown, so an event that changes kind
// between two paints never leaves a list without its window.

#include "BYGINFO.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "AKTICHK.h"
#include "BESKEDER.h"
#include "DATO.h"
#include "FARVER.h"
#include "FONTE.h"
#include "KATALOG.h"
#include "LISTBOX.h"
#include "LISTETAL.h"
#include "MEDPER.h"
#include "RAMME.h"
#include "ROLLER.h"
#include "STATUSBAR.h"
#include "SWITCH.h"
#include "TABOPER.h"
#include "TALTAB.h"

namespace {

// Passed to every ObjSwitch width lookup and stored as the panel's Art.
constexpr uint32_t kArt = 50;
constexpr int kRaekke = 11;
constexpr int kTekstFarve = 21;
constexpr int kY2 = 5 * kRaekke + 23;  // the second line
// 432 pixels: 8 per character of the 54-character remark.
constexpr uint32_t kBemBredde = 54 * 8;
const char kBemTip[] = "Indsæt bemærkning? Tast <Alt + b> (Max 54 tegn)";

BygInfoWS *Ws(HWND h) { return reinterpret_cast<BygInfoWS *>(GetWindowLongPtrA(h, GWLP_USERDATA)); }

// Width of t in the DC's currently selected font.
int32_t Bredde(HDC dc, const char *t) {
  SIZE s{0, 0};
  GetTextExtentPoint32A(dc, t, static_cast<int>(std::strlen(t)), &s);
  return s.cx;
}

// Kind 'P' selects the balance layout: only the employee list and the remark are shown, with a
// balance block drawn right of the remark.
bool Saerlig(const BygInfoWS *ws) { return ws->pAVS && ws->pAVS->Art == 'P'; }

// Width of field i of the list for this letter. Layout uses it as the floor a list may shrink to.
uint32_t FeltBredde(uint8_t bogstav, uint32_t i) { return ObjSwitchFeltBredde(kArt, bogstav, 0, i); }

// The employee list's whole width: its layout and the room its list draws
// the minutes and the source's mark in, so neither covers a name.
uint32_t MedListeBredde() { return ObjSwitchBredde(kArt, 'M', 0) + static_cast<uint32_t>(MedaListeEkstra()); }

// A child's left, top, width and height in panel coordinates.
struct Sted {
  int x, y, b, h;
};

// Widths come from labels measured in the panel DC and from K, M, L, U, R and B set by layout.
// Each x adds the labels and lists left of it plus the gaps. With a = 20, k = 100 and me = 22, the
// employee list starts at 20 + 100 + 22 + 54 = 196.
Sted BarnSted(const BygInfoWS *ws, int barn) {
  HDC dc = ws->dc.hdc;
  const int a = Bredde(dc, "Akt"), me = Bredde(dc, "Med"), lo = Bredde(dc, "Lok"), f = Bredde(dc, "Fag"),
            ri = Bredde(dc, "Ring"), be = Bredde(dc, "Bemærkning");
  const int k = static_cast<int>(ws->K), m = static_cast<int>(ws->M), l = static_cast<int>(ws->L),
            u = static_cast<int>(ws->U), r = static_cast<int>(ws->R), b = static_cast<int>(ws->B);
  if (Saerlig(ws)) {
    // In the balance layout, the employee list and the remark move to the left of their lines, and
    // the list is fixed at five rows.
    if (barn == BYG_MED) return {me + 20, kRaekke, m + 13, 5 * kRaekke};
    if (barn == BYG_BEM) return {be + 20, kY2, b, kRaekke};
  }
  switch (barn) {
    case BYG_AKT: return {a + 20, kRaekke, k + 13, static_cast<int>(ws->AktLinjer) * kRaekke};
    case BYG_MED: return {a + k + me + 54, kRaekke, m + 13, static_cast<int>(ws->MedLinjer) * kRaekke};
    case BYG_LOK: return {a + k + me + m + lo + 88, kRaekke, l + 13, static_cast<int>(ws->LokLinjer) * kRaekke};
    case BYG_FAG: return {f + 20, kY2, u, kRaekke};
    case BYG_RING: return {f + u + ri + 41, kY2, r, kRaekke};
    default: return {f + u + ri + r + be + 62, kY2, b, kRaekke};
  }
}

void Etiket(BygInfoWS *ws, int x, int y, const char *t) {
  SetTextColor(ws->dc.hdc, GetSysColor(kTekstFarve));
  SetBkMode(ws->dc.hdc, TRANSPARENT);
  TextOutA(ws->dc.hdc, x, y, t, static_cast<int>(std::strlen(t)));
}

// DrawTextExA without DT_NOPREFIX shows the ampersand as an underlined B, matching the Alt+b in
// kBemTip. The rectangle is sized from the text without the ampersand plus 2.
void BemEtiket(BygInfoWS *ws, int x, int y) {
  char t[] = "&Bemærkning";
  RECT r{x, y, x + Bredde(ws->dc.hdc, "Bemærkning") + 2, y + kRaekke + 2};
  SetTextColor(ws->dc.hdc, GetSysColor(COLOR_BTNTEXT));
  SetBkMode(ws->dc.hdc, TRANSPARENT);
  DrawTextExA(ws->dc.hdc, t, -1, &r, DT_SINGLELINE | DT_LEFT | DT_TOP, nullptr);
}

// The frame lies one pixel outside the child on the top and left.
void RammeOm(BygInfoWS *ws, const Sted &s) { DrawFrame3D(ws->dc.hdc, s.x - 1, s.y - 1, s.x + s.b, s.y + s.h, 2); }

// In the balance layout only the employee and remark children are shown. The others stay alive but
// hidden.
void VisBoern(BygInfoWS *ws) {
  const bool p = Saerlig(ws);
  for (int i = 0; i < kBygBoern; ++i)
    if (ws->hwndBarn[i]) ShowWindow(ws->hwndBarn[i], !p || i == BYG_MED || i == BYG_BEM ? SW_SHOW : SW_HIDE);
}

// The balance layout takes full widths with no shrinking. The normal layout refits all widths to
// the current width. Both then move the children and reapply visibility.
void Flyt(BygInfoWS *ws) {
  if (Saerlig(ws)) {
    ws->M = MedListeBredde();
    ws->B = kBemBredde;
  } else {
    LayoutBygInfoBredder(ws);
  }
  LayoutBygInfo(ws);
  VisBoern(ws);
}

void Tegn(BygInfoWS *ws) {
  if (Saerlig(ws))
    TegnBygInfoSaerlig(ws);
  else
    TegnBygInfo(ws);
}

// Only visible children are asked to repaint, so hidden ones stay undrawn.
void TegnBoernOgPanel(BygInfoWS *ws) {
  for (HWND h : ws->hwndBarn)
    if (h && IsWindowVisible(h)) SendMessageA(h, WM_PAINT, 0, 0);
  Tegn(ws);
}

// ---- balance blocks

int TekstHoejde(HDC dc) {
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  // Falls back to the row height 11 when the metrics give no positive height.
  return tm.tmHeight > 0 ? tm.tmHeight : kRaekke;
}

void TekstVed(HDC dc, int x, int y, const char *t) { TextOutA(dc, x, y, t, static_cast<int>(std::strlen(t))); }

void HoejreVed(HDC dc, int kant, int y, const char *t) { TekstVed(dc, kant - Bredde(dc, t), y, t); }

// Right-aligns v so its last digit ends at kant. Sixteen characters hold any int32 with its sign.
void Tal(HDC dc, int kant, int y, int32_t v) {
  char t[16];
  std::snprintf(t, sizeof t, "%d", v);
  HoejreVed(dc, kant, y, t);
}

void Vandret(HDC dc, int x1, int x2, int y) {
  MoveToEx(dc, x1, y, nullptr);
  LineTo(dc, x2, y);
}

void Lodret(HDC dc, int x, int y1, int y2) {
  MoveToEx(dc, x, y1, nullptr);
  LineTo(dc, x, y2);
}

// What every block shares: its colour and pen, the rows' y and the employment.
struct Blok {
  HDC dc;
  HPEN pen;
  HGDIOBJ gammelPen;
  // x0 is the block's left edge and th the text height. hoejre and bund lie two pixels inside the
  // panel's right and bottom.
  int x0, th, hoejre, bund;
  uint32_t anfo;

  // The header sits at y 10, and each row is th + 1 lower, plus 2. With th = 13, row 0 is at 26
  // and row 1 at 40.
  int Raekke(int i) const { return 10 + (th + 1) * (i + 1) + 2; }
  // The line above row i.
  int LinjeFoer(int i) const { return Raekke(i) - 2; }
};

// Needs exactly one employment whose index lies in 1 to wRecCnt − 1 and whose record can be
// fetched. Otherwise it returns false with no pen created. A true result must be paired with
// SlutBlok.
bool BegyndBlok(BygInfoWS *ws, int x0, Blok *b) {
  const AVS *a = ws->pAVS;
  if (!a || a->anfoAntal != 1 || !a->anfoTab) return false;
  const uint32_t anfo = a->anfoTab[0];
  if (anfo == 0 || anfo >= tvanfo.wRecCnt || !GetRec(&tdanfo, &tvanfo, anfo)) return false;
  b->dc = ws->dc.hdc;
  b->x0 = x0;
  b->th = TekstHoejde(b->dc);
  b->hoejre = static_cast<int>(ws->Bredde) - 2;
  b->bund = static_cast<int>(ws->Hoejde) - 2;
  b->anfo = anfo;
  SetTextColor(b->dc, GetSysColor(COLOR_BTNTEXT));
  SetBkMode(b->dc, TRANSPARENT);
  b->pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
  b->gammelPen = SelectObject(b->dc, b->pen);
  return true;
}

// The old pen goes back before DeleteObject, because a pen still selected into a DC is not freed.
// The cached colours are then marked unknown.
void SlutBlok(BygInfoWS *ws, Blok *b) {
  SelectObject(b->dc, b->gammelPen);
  DeleteObject(b->pen);
  ws->dc.TekstFarve = ws->dc.BkFarve = kIngenFarve;
}

// Label rows at x0 + 8, the line under the header, the vertical line right
// of the labels and right of the values.
void Rammer(const Blok &b, const char *const *etiketter, int antal, int restRaekke, int vaerdiKant) {
  // Tracks the right end of the widest label, so the vertical line clears every label.
  int etiketKant = 0;
  for (int i = 0; i < antal; ++i) {
    TekstVed(b.dc, b.x0 + 8, b.Raekke(i), etiketter[i]);
    etiketKant = std::max(etiketKant, b.x0 + 8 + Bredde(b.dc, etiketter[i]));
  }
  Vandret(b.dc, b.x0, b.hoejre, 10 + b.th);
  // A negative restRaekke skips the rule above a rest row, for blocks that have none.
  if (restRaekke >= 0) Vandret(b.dc, b.x0, vaerdiKant + 2, b.LinjeFoer(restRaekke));
  Lodret(b.dc, etiketKant + 2, 10, b.bund);
  Lodret(b.dc, vaerdiKant + 2, 10, b.bund);
}

void Periode(const Blok &b, int x, uint32_t fra, uint32_t til, const char *form) {
  char t[80];
  // form must take two %d. The dates are passed as int.
  std::snprintf(t, sizeof t, form, static_cast<int>(fra), static_cast<int>(til));
  TekstVed(b.dc, x, 10, t);
}

// Uses the status window's date when that window exists. Otherwise it uses the schedule's current
// date.
uint32_t CursorDato() {
  if (!hDatoVindue || !IsWindow(hDatoVindue)) return SkemaPeriode.AktuelDato;
  return static_cast<uint32_t>(SendMessageA(hDatoVindue, STATUS_DATO_HENT, 0, 0));
}

}  // namespace

// Rounds thousandths half away from zero, widened to 64 bits so adding 500 cannot overflow. 1500
// gives 2, −1500 gives −2, and both 499 and −499 give 0.
int32_t TusindedeTilHele(int32_t v) {
  const int64_t x = v;
  if (x >= 1) return static_cast<int32_t>((x + 500) / 1000);
  if (x < 0) return static_cast<int32_t>((x - 500) / 1000);
  return 0;
}

// dato is read as year × 10000 + month × 100 + day, and the holiday year runs from 0501 to 0430. A
// value in year Y with last digits below 0501 gives (Y−1)0501 to Y0430. Any later value gives
// Y0501 to (Y+1)0430.
void FerieAar(uint32_t dato, uint32_t *fra, uint32_t *til) {
  const uint32_t aar = dato / 10000;
  if (dato % 10000 < 501) {
    *fra = (aar - 1) * 10000 + 501;
    *til = aar * 10000 + 430;
  } else {
    *fra = aar * 10000 + 501;
    *til = (aar + 1) * 10000 + 430;
  }
}

// Needs exactly one employment with a role table. Holiday roles are tested first, so a role
// matching several tests is treated as holiday.
int BygInfoSaldoArt(const AVS *a) {
  if (!a || a->anfoAntal != 1 || !a->skemarolTab) return SALDO_INGEN;
  const uint32_t rol = a->skemarolTab[0];
  if (SkemarolHarSls500Eller505(rol) || SkemarolErFerie(rol) || SkemarolHarSls520Eller530(rol) ||
      SkemarolErSaerligFerie(rol))
    return SALDO_FERIE;
  if (SkemarolErOmsorg(rol)) return SALDO_OMSORG;
  if (SkemarolErAfspadsering(rol)) return SALDO_AFSPADSERING;
  if (SkemarolErBS1(rol) || SkemarolErBS2(rol)) return SALDO_BARNSYG;
  return SALDO_INGEN;
}

// Creates only the missing children, so a repeated call adds none. All six exist in both layouts,
// and VisBoern decides which are shown.
void OpretBygInfoBoern(BygInfoWS *ws) {
  AVS *a = ws->pAVS;
  const uint8_t art = static_cast<uint8_t>(ws->Art);
  HWND *c = ws->hwndBarn;
  auto sted = [&](int i) { return BarnSted(ws, i); };
  Sted s = sted(BYG_AKT);
  if (!c[BYG_AKT])
    c[BYG_AKT] = CreateListeWnd(ws->hwnd, 'K', s.x, s.y, s.b, ws->AktLinjer, &a->aktiAntal, &a->aktiTab, nullptr,
                                nullptr, art);
  s = sted(BYG_MED);
  if (!c[BYG_MED])
    c[BYG_MED] = CreateMedaListeWnd(ws->hwnd, s.x, s.y, s.b, ws->MedLinjer, &a->anfoAntal, &a->anfoTab,
                                    &a->skemarolTab, &a->beregnTab, &a->minutTab, &a->hvorfraTab, art);
  s = sted(BYG_LOK);
  if (!c[BYG_LOK])
    c[BYG_LOK] = CreateListeWnd(ws->hwnd, 'L', s.x, s.y, s.b, ws->LokLinjer, &a->lokaAntal, &a->lokaTab,
                                &a->lokrolleTab, nullptr, art);
  s = sted(BYG_FAG);
  if (!c[BYG_FAG]) c[BYG_FAG] = CreateSoloWnd(ws->hwnd, 'U', s.x, s.y, s.b, &a->skfa_id, nullptr, art, nullptr);
  s = sted(BYG_RING);
  if (!c[BYG_RING]) c[BYG_RING] = CreateSoloWnd(ws->hwnd, 'R', s.x, s.y, s.b, &a->risy_id, nullptr, art, nullptr);
  s = sted(BYG_BEM);
  if (!c[BYG_BEM]) c[BYG_BEM] = CreateSoloWnd(ws->hwnd, '-', s.x, s.y, s.b, &a->bem_id, nullptr, art, kBemTip);
  VisBoern(ws);
  for (HWND h : ws->hwndBarn)
    if (h && IsWindowVisible(h)) SendMessageA(h, WM_PAINT, 0, 0);
}

// Beside the labels and the lists: 20 before the first list, 21 between two,
// 13 for each list's scroll bar and 9 after the last.
uint32_t BygInfoLinje1Bredde(const BygInfoWS *ws) {
  HDC dc = ws->dc.hdc;
  // The 110 is 20 + 21 + 21 + 3 × 13 + 9 from the rule above.
  return static_cast<uint32_t>(Bredde(dc, "Akt") + Bredde(dc, "Med") + Bredde(dc, "Lok")) +
         ObjSwitchBredde(kArt, 'K', 0) + ObjSwitchBredde(kArt, 'L', 0) + MedListeBredde() + 110;
}

uint32_t BygInfoLinje2Bredde(const BygInfoWS *ws) {
  HDC dc = ws->dc.hdc;
  // The 71 is 20 + 21 + 21 + 9. The line-2 windows get no scroll-bar room, matching BarnSted.
  return static_cast<uint32_t>(Bredde(dc, "Fag") + Bredde(dc, "Ring") + Bredde(dc, "Bemærkning")) +
         ObjSwitchBredde(kArt, 'U', 0) + ObjSwitchBredde(kArt, 'R', 0) + kBemBredde + 71;
}

void LayoutBygInfoBredder(BygInfoWS *ws) {
  const uint32_t w = ws->Bredde;
  ws->K = ObjSwitchBredde(kArt, 'K', 0);
  ws->M = MedListeBredde();
  ws->L = ObjSwitchBredde(kArt, 'L', 0);
  // Line 1: the room list gives first, then the activities, then the
  // employees, each no narrower than the fields that name its rows.
  const uint32_t behov1 = BygInfoLinje1Bredde(ws);
  if (w < behov1) {
    // tag takes the shortfall from one list down to its floor. Whatever remains passes to the next
    // list, and any excess left after the employee list leaves the line wider than the panel. With
    // a shortfall of 50, L = 120 over a floor of 90 gives 30, then K = 150 over 100 gives 20.
    uint32_t o = behov1 - w;
    auto tag = [&o](uint32_t &b, uint32_t mindst) {
      const uint32_t kan = b > mindst ? b - mindst : 0, tages = std::min(o, kan);
      b -= tages;
      o -= tages;
    };
    tag(ws->L, FeltBredde('L', 0));
    tag(ws->K, FeltBredde('K', 0));
    tag(ws->M, FeltBredde('M', 0) + FeltBredde('M', 1));
  }
  ws->U = ObjSwitchBredde(kArt, 'U', 0);
  ws->R = ObjSwitchBredde(kArt, 'R', 0);
  ws->B = kBemBredde;
  // Line 2: the remark box first, then the subject, then the ring system.
  const uint32_t behov2 = BygInfoLinje2Bredde(ws);
  if (w < behov2) {
    uint32_t o = behov2 - w;
    uint32_t *const raekkefoelge[] = {&ws->B, &ws->U, &ws->R};
    for (uint32_t *b : raekkefoelge) {
      const uint32_t tages = std::min(o, *b);
      *b -= tages;
      o -= tages;
    }
  }
}

// Moves every existing child, hidden ones included, so a later change of kind finds them in place.
void LayoutBygInfo(BygInfoWS *ws) {
  for (int i = 0; i < kBygBoern; ++i) {
    if (!ws->hwndBarn[i]) continue;
    const Sted s = BarnSted(ws, i);
    MoveWindow(ws->hwndBarn[i], s.x, s.y, s.b, s.h, TRUE);
  }
}

// Each label is right-aligned 12 pixels left of its child's slot even when the child is missing.
// Only existing children get a frame.
void TegnBygInfo(BygInfoWS *ws) {
  HDC dc = ws->dc.hdc;
  if (!dc) return;
  const int w = static_cast<int>(ws->Bredde), h = static_cast<int>(ws->Hoejde);
  FillRectIfAny(dc, FarveBrush[0], 0, 0, w, h);
  DrawFrame3D(dc, 0, 0, w - 1, h - 1, 17);
  static const char *const kEtiket[kBygBoern] = {"Akt", "Fag", "Med", "Lok", "Ring", nullptr};
  for (int i = 0; i < kBygBoern; ++i) {
    const Sted s = BarnSted(ws, i);
    if (kEtiket[i])
      Etiket(ws, s.x - Bredde(dc, kEtiket[i]) - 12, s.y - 1, kEtiket[i]);
    else
      BemEtiket(ws, s.x - Bredde(dc, "Bemærkning") - 12, s.y - 1);
    if (ws->hwndBarn[i]) RammeOm(ws, s);
  }
  ws->dc.TekstFarve = ws->dc.BkFarve = kIngenFarve;
}

void TegnBygInfoSaerlig(BygInfoWS *ws) {
  HDC dc = ws->dc.hdc;
  if (!dc) return;
  const int w = static_cast<int>(ws->Bredde), h = static_cast<int>(ws->Hoejde);
  // M is reset every paint, so the frame below always matches the list's full width.
  ws->M = MedListeBredde();
  FillRectIfAny(dc, FarveBrush[0], 0, 0, w, h);
  DrawFrame3D(dc, 0, 0, w - 1, h - 1, 17);
  Etiket(ws, 8, 10, "Med");
  const int me = Bredde(dc, "Med");
  // This matches the frame RammeOm would draw around the employee slot: x from me + 19 to me + 20
  // + M + 13, and y from 10 to 11 + 55.
  DrawFrame3D(dc, me + 19, 10, me + 33 + static_cast<int>(ws->M), 66, 2);
  const Sted bem = BarnSted(ws, BYG_BEM);
  BemEtiket(ws, 8, bem.y - 1);
  RammeOm(ws, bem);
  // The balance block starts at the right edge of the remark box.
  const int x0 = Bredde(dc, "Bemærkning") + 19 + static_cast<int>(ws->B);
  switch (BygInfoSaldoArt(ws->pAVS)) {
    case SALDO_FERIE: TegnFerieSaldo(ws, x0); break;
    case SALDO_OMSORG: TegnFravaerSaldo(ws, x0, 2); break;
    case SALDO_AFSPADSERING: TegnFravaerSaldo(ws, x0, 1); break;
    case SALDO_BARNSYG: TegnBarnSygSaldo(ws, x0); break;
    default: break;
  }
  ws->dc.TekstFarve = ws->dc.BkFarve = kIngenFarve;
}

void TegnFerieSaldo(BygInfoWS *ws, int x0) {
  Blok b;
  if (!BegyndBlok(ws, x0, &b)) return;
  const uint32_t dato = CursorDato();
  uint32_t fra, til;
  FerieAar(dato, &fra, &til);
  // The values stay 0 when the table is absent or the employee or school-year index is out of
  // range.
  int32_t f[7] = {};
  const auto *anfo = reinterpret_cast<const AnfoRec *>(GetRec(&tdanfo, &tvanfo, b.anfo));
  const uint32_t slot = SkoleAarIndeks(dato);
  if (MedTalFerieTab && anfo->meda_id < TalDim.E && slot <= TalDim.Y1) {
    // The table is row-major: one row per employee, with TalDim.Y1 + 1 school-year cells in each.
    const MedTalFerieCelle &c = MedTalFerieTab[static_cast<size_t>(anfo->meda_id) * (TalDim.Y1 + 1) + slot];
    const uint32_t raa[7] = {c.Overfoert,      c.Optjent,       c.PlanlagtFremad, c.Afholdt,
                             c.OptjentFridage, c.SaerligFremad, c.SaerligAfholdt};
    for (int i = 0; i < 7; ++i) f[i] = TusindedeTilHele(static_cast<int32_t>(raa[i]));
  }
  // Sized from a sample label with five digits, so values up to five digits fit left of kant.
  const int kant = x0 + 16 + Bredde(b.dc, "Planlagt:00000");
  HoejreVed(b.dc, kant, 10, "Ferie");
  static const char *const kEtiket[] = {"Overført:", "Optjent:", "Planlagt:", "Afholdt:", "Rest:"};
  Rammer(b, kEtiket, 5, 4, kant);
  for (int i = 0; i < 4; ++i) Tal(b.dc, kant, b.Raekke(i), f[i]);
  Tal(b.dc, kant, b.Raekke(4), f[0] + f[1] - f[2] - f[3]);
  // The special holiday days: no carried-over value.
  const int kant2 = kant + 16 + Bredde(b.dc, ":00000");
  Periode(b, kant + 8, fra, til, "Særlig feriedag.  Periode: %d - %d");
  // Rows 1 to 3 take OptjentFridage, SaerligFremad and SaerligAfholdt. Row 4 is earned minus
  // planned minus taken.
  for (int i = 1; i < 4; ++i) Tal(b.dc, kant2, b.Raekke(i), f[3 + i]);
  Tal(b.dc, kant2, b.Raekke(4), f[4] - f[5] - f[6]);
  Vandret(b.dc, kant, kant2 + 2, b.LinjeFoer(4));
  Lodret(b.dc, kant2 + 2, 10, b.bund);
  SlutBlok(ws, &b);
}

void TegnFravaerSaldo(BygInfoWS *ws, int x0, int art) {
  Blok b;
  if (!BegyndBlok(ws, x0, &b)) return;
  // art is 2 for care days and 1 for time off in lieu, as TegnBygInfoSaerlig calls it.
  const char *hoved = art == 2 ? "Omsorg" : "Afspadsering";
  int32_t primo = 0, ialt = 0;
  // A failed lookup shows zeros rather than partial values.
  if (!AnfoFravaerSaldo(ws->hwnd, b.anfo, SkemaPeriode.AktuelUgeIndeks, &primo, &ialt, art)) primo = ialt = 0;
  const Dato idag = DagsDato();
  // The period is the one that today's date falls in for this employment.
  const uint32_t fra = GetOpgPerFra(idag, b.anfo), til = GetOpgPerTil(idag, b.anfo);
  const int kant = x0 + 16 + Bredde(b.dc, hoved) + Bredde(b.dc, ":00000");
  HoejreVed(b.dc, kant, 10, hoved);
  static const char *const kEtiket[] = {"Primo:", "Afholdt:", "Rest:"};
  Rammer(b, kEtiket, 3, 2, kant);
  Tal(b.dc, kant, b.Raekke(0), primo);
  Tal(b.dc, kant, b.Raekke(1), ialt);
  Tal(b.dc, kant, b.Raekke(2), primo - ialt);
  Periode(b, kant + 16, fra, til, "Opgørelsesperiode: %d - %d");
  SlutBlok(ws, &b);
}

void TegnBarnSygSaldo(BygInfoWS *ws, int x0) {
  Blok b;
  if (!BegyndBlok(ws, x0, &b)) return;
  // Reached only for the BS1 or BS2 roles, so anything other than BS1 means the second sick day.
  const bool bs2 = !SkemarolErBS1(ws->pAVS->skemarolTab[0]);
  const char *hoved = bs2 ? "Barnets 2. sygedag" : "Barnets 1. sygedag";
  int32_t sum = 0;
  if (!AnfoMedTalAarSum(ws->hwnd, b.anfo, SkemaPeriode.AktuelUgeIndeks, &sum, bs2 ? 2 : 1)) sum = 0;
  const Dato idag = DagsDato();
  const uint32_t fra = GetOpgPerFra(idag, b.anfo), til = GetOpgPerTil(idag, b.anfo);
  const int kant = x0 + 16 + Bredde(b.dc, hoved) + Bredde(b.dc, ":00000");
  HoejreVed(b.dc, kant, 10, hoved);
  static const char *const kEtiket[] = {"Afholdt:"};
  Rammer(b, kEtiket, 1, -1, kant);
  Tal(b.dc, kant, b.Raekke(0), sum);
  Periode(b, kant + 16, fra, til, "Opgørelsesperiode: %d - %d");
  SlutBlok(ws, &b);
}

LRESULT CALLBACK BygInfoWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  BygInfoWS *ws = Ws(hwnd);
  if (!ws && msg != WM_CREATE) return DefWindowProcA(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_CREATE: {
      ws = static_cast<BygInfoWS *>(reinterpret_cast<CREATESTRUCTA *>(lParam)->lpCreateParams);
      if (!ws || !ws->pAVS) return -1;
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(ws));
      ws->hwnd = hwnd;
      ws->hwndEjer = GetParent(hwnd);
      SelectDCPalette(hwnd, &ws->dc, TxtFont);
      SetBkColor(ws->dc.hdc, FarveTab[0]);
      SetTextColor(ws->dc.hdc, GetSysColor(kTekstFarve));
      // The widths must be set before the children are created, because their positions come from
      // BarnSted.
      if (Saerlig(ws)) {
        ws->M = MedListeBredde();
        ws->B = kBemBredde;
      } else {
        LayoutBygInfoBredder(ws);
      }
      OpretBygInfoBoern(ws);
      return 0;
    }
    case WM_SIZE:
      ws->Bredde = LOWORD(lParam);
      ws->Hoejde = HIWORD(lParam);
      Flyt(ws);
      Tegn(ws);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint and EndPaint only validate the region. Visibility is reapplied and the panel is
      // drawn through the stored DC.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      VisBoern(ws);
      Tegn(ws);
      return 0;
    }
    case VINDUE_TEGN_MED:
      TegnBoernOgPanel(ws);
      return 0;
    // A data change may switch the kind, so widths, positions and visibility are redone before
    // repainting.
    case BRIKINFO_OPDATER:
    case DATA_AENDRET2:
      Flyt(ws);
      TegnBoernOgPanel(ws);
      return 0;
    case BYGINFO_WS:
      // Gives callers the panel's state pointer.
      return reinterpret_cast<LRESULT>(ws);
    case WM_ERASEBKGND:
      return 0;
    // The user data is cleared first, so nothing reaches the freed state through Ws.
    case WM_DESTROY:
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      std::free(ws);
      return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND OpretBygInfoVindue(HWND ejer, int x, int y, int bredde, int hoejde, AVS *avs) {
  if (!avs) return 0;
  auto *ws = static_cast<BygInfoWS *>(std::calloc(1, sizeof(BygInfoWS)));
  if (!ws) return 0;
  ws->hInst = static_cast<HINSTANCE>(GetWindowLongPtrA(ejer, GWLP_HINSTANCE));
  ws->x = static_cast<uint32_t>(x);
  ws->y = static_cast<uint32_t>(y);
  ws->Bredde = static_cast<uint32_t>(std::max(bredde, 0));
  ws->Hoejde = static_cast<uint32_t>(std::max(hoejde, 0));
  ws->Art = kArt;
  ws->pAVS = avs;
  // The row counts used by BarnSted and the list windows. FagLinjer is set but not read in this
  // file.
  ws->AktLinjer = 5;
  ws->FagLinjer = 1;
  ws->MedLinjer = 5;
  ws->LokLinjer = 5;
  HWND h = CreateWindowExA(0, "BygInfoWndClass", "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, x, y,
                           bredde, hoejde, ejer, 0, ws->hInst, ws);
  // On failure the state is freed here. Otherwise WM_DESTROY frees it.
  if (!h) std::free(ws);
  return h;
}
