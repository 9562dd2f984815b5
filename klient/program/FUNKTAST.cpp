// The function-key screens. A screen whose main window is not built yet
// still closes and docks as its key says, then shows the one "not
// available" box for that window.
#include "FUNKTAST.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "BESKEDER.h"
#include "DESKTOP.h"
#include "ELEMENT.h"
#include "IKKETILG.h"
#include "INDSTIL.h"
#include "OBJVINDUE.h"
#include "PROGVINDUER.h"
#include "SKAERM.h"
#include "VINDUER.h"

namespace {

// Each combination of Shift, Ctrl and Alt that a key screen tells apart; kAndet covers Alt
// together with Shift or Ctrl, and that combination opens nothing.
enum Mod { kIngen, kShift, kShiftCtrl, kCtrl, kAlt, kAndet };

// Alt is checked first, so Alt+Ctrl and Alt+Shift both give kAndet and never kCtrl or kShift;
// without Alt, Ctrl with Shift gives kShiftCtrl.
Mod Modifikator(const TastInfo &t) {
  const bool s = t.shift != 0, c = t.ctrl != 0, a = t.alt != 0;
  if (a) return s || c ? kAndet : kAlt;
  if (c) return s ? kShiftCtrl : kCtrl;
  return s ? kShift : kIngen;
}

void Element(int type, bool flag) { TilfoejElementVindue(type, flag); }

// At the desktop's corner, the desktop laid out first.
void Aabn(HWND hoved, int type) {
  if (hwndDesktop) SendMessageA(hwndDesktop, ELEMENT_FRIT_AREAL, 0, 0);
  if (!ObjektVindueTilgaengeligt(type)) {
    IkkeTilgaengelig(hoved, static_cast<UINT>(type));
    return;
  }
  AabnKaskadeVindue(hoved, type, 0, true);
}

int DesktopBredde() { return DesktopRect.right - DesktopRect.left + 1; }
int DesktopHoejde() { return DesktopRect.bottom - DesktopRect.top + 1; }

// Asks the window for a size through the message, with INT_MAX as wParam and the caller's lParam,
// and reads the answer as an int.
int Oensker(HWND h, UINT besked, LPARAM lParam) {
  return static_cast<int>(SendMessageA(h, besked, static_cast<WPARAM>(INT_MAX), lParam));
}

// The schedules of one kind by key: the docked column, the windows of no
// modifier, Shift, Ctrl and Alt, and the kind letter of the current week.
const struct SkemaTast {
  UINT Tast;
  int Kolonne;
  int Vinduer[4];
  char Art;
  bool MedOpgoerelse;
} kSkemaTaster[] = {
    {VK_F5, kElementAktiSkema, {kSkemaAktiUge, kSkemaAktiAlleUger, kPrikAktiAlle, kPrikAktiEn}, 'K', false},
    {VK_F6, kElementMedaSkema, {kSkemaMedaUge, kSkemaMedaAlleUger, kPrikMedaAlle, kPrikMedaEn}, 'M', true},
    {VK_F7, kElementLokaSkema, {kSkemaLokaUge, kSkemaLokaAlleUger, kPrikLokaAlle, kPrikLokaEn}, 'L', false},
};

// The elements are added before the window opens. No modifier and Shift add the edge elements,
// while Ctrl and Alt add the docked column and the bottom elements. Shift+Ctrl and kAndet add
// none, and the Shift+Ctrl case opens the current week's three schedules instead of one window.
void SkemaSkaerm(HWND hoved, const SkemaTast &s, Mod m) {
  if (m == kIngen || m == kShift) {
    Element(kBegInfoKant, false);
    Element(kHuskBrikKant, false);
  } else if (m == kCtrl || m == kAlt) {
    Element(s.Kolonne, false);
    if (GlobalIndstillinger.kalender) Element(kElementKalender, false);
    Element(kBegInfoBund, false);
    Element(kHuskBrikBund, false);
    if (s.MedOpgoerelse) {
      Element(kMedOpgArt, true);
      Element(kMedTimeBund, true);
    }
  }
  switch (m) {
    case kIngen: Aabn(hoved, s.Vinduer[0]); break;
    case kShift: Aabn(hoved, s.Vinduer[1]); break;
    case kShiftCtrl: AabnAktuelUge(hoved, s.Art); break;
    case kCtrl: Aabn(hoved, s.Vinduer[2]); break;
    case kAlt: Aabn(hoved, s.Vinduer[3]); break;
    case kAndet: break;
  }
}

// Only no modifier, Shift and Ctrl choose a Gantt window; any other combination returns before the
// calendar element is added.
void GantSkaerm(HWND hoved, Mod m) {
  int vindue = 0;
  if (m == kIngen) {
    Element(kElementAktiSkema, false);
    vindue = kGantAkti;
  } else if (m == kShift) {
    Element(kElementMedaSkema, false);
    Element(kMedOpgArt, true);
    Element(kMedTimeBund, true);
    vindue = kGantMeda;
  } else if (m == kCtrl) {
    Element(kElementLokaSkema, false);
    vindue = kGantLoka;
  } else {
    return;
  }
  if (GlobalIndstillinger.kalender) Element(kElementKalender, false);
  Aabn(hoved, vindue);
}

void StatusSkaerm(HWND hoved, Mod m) {
  if (m == kIngen) Aabn(hoved, kStatusBegivenheder);
  else if (m == kShift) Aabn(hoved, kStatusPosteringer);
  else if (m == kCtrl) Aabn(hoved, kStatusFejl);
}

void PosteringsSkaerm(HWND hoved, Mod m) {
  if (m == kIngen || m == kShift) {
    Element(kMedOpgArt, true);
    Element(kMedTimeBund, true);
    if (GlobalIndstillinger.kalender) Element(kElementKalenderBund, true);
    Aabn(hoved, m == kIngen ? kBogAktiType : kBogMedaType);
  } else if (m == kCtrl && ElevplanSlaaetTil) {
    AabnElevplanSkaerm(hoved);
  }
}

}  // namespace

// The old screen is cleared first: every window but the plan is closed and all elements are
// closed, then the key adds its own elements and windows.
void FunktionstastSkaerm(HWND hoved, const TastInfo &tast) {
  LukVinduerUndtagPlan();
  CloseAllElements();
  const Mod m = Modifikator(tast);
  switch (tast.wParam) {
    case VK_F2:
      // F2 acts only with Alt alone and only while ff_plan is set.
      if (m == kAlt && ff_plan) {
        Element(kMedOpgArt, true);
        Aabn(hoved, kPlanVindueType);
      }
      break;
    case VK_F5:
    case VK_F6:
    case VK_F7:
      // Each of F5 to F7 matches exactly one row of kSkemaTaster.
      for (const SkemaTast &s : kSkemaTaster)
        if (s.Tast == tast.wParam) SkemaSkaerm(hoved, s, m);
      break;
    case VK_F9: GantSkaerm(hoved, m); break;
    case VK_F10: StatusSkaerm(hoved, m); break;
    case VK_F12: PosteringsSkaerm(hoved, m); break;
    default: break;
  }
  // The plan window stays, with its statement docked under it.
  if (FindVindueType(kPlanVindueType)) Element(kPlanOpgType, true);
}

// The chosen kind's week schedule leads, and the other two follow in table order, so 'M' gives
// Meda, Akti, Loka. An unknown letter returns before anything opens.
void AabnAktuelUge(HWND hoved, char art) {
  static const struct {
    char Art;
    int Type;
  } kUger[] = {{'K', kSkemaAktiUge}, {'M', kSkemaMedaUge}, {'L', kSkemaLokaUge}};
  int typer[3], n = 0;
  for (const auto &u : kUger)
    if (u.Art == art) typer[n++] = u.Type;
  if (n == 0) return;
  for (const auto &u : kUger)
    if (u.Art != art) typer[n++] = u.Type;

  HWND v[3];
  for (int i = 0; i < 3; ++i) {
    // A window that is unavailable or fails to be made stops the whole screen, and the windows
    // already made stay open.
    if (!ObjektVindueTilgaengeligt(typer[i])) {
      IkkeTilgaengelig(hoved, static_cast<UINT>(typer[i]));
      return;
    }
    v[i] = OpretObjektVindue(hoved, typer[i], i == 0 ? 1 : 3, nullptr);
    if (!v[i]) return;
  }
  const int W = DesktopBredde(), Hd = DesktopHoejde();
  long sum = 0;
  // All three are asked with lParam 2. If their sum is wider than the desktop, the user is told,
  // and the three windows stay as they were made, unplaced.
  for (HWND h : v) sum += Oensker(h, ENS_BREDDE, 2);
  if (sum > W) {
    MessageBoxA(hoved, "TAVO vinduet er for lille til at vise dette skærm vindue.\nMaximer TAVO og prøv igen!",
                "Vindue problem", MB_OK | MB_ICONINFORMATION);
    return;
  }
  int b[3], hh[3];
  for (int i = 0; i < 3; ++i) {
    // Only the leader is asked with lParam 2 again. Every width is capped at the desktop's width
    // and every height at its height.
    b[i] = std::min(Oensker(v[i], ENS_BREDDE, i == 0 ? 2 : 0), W);
    hh[i] = std::min(Oensker(v[i], ENS_HOEJDE, 0), Hd);
  }
  // The leader keeps its width; the two others share the rest.
  const int rest = W - b[0];
  // With W 1000 and b[0] 400, rest is 600. Widths of 200 and 250 both become 300. Widths of 350
  // and 200 make b[1] 600 - 200 = 400.
  if (b[1] < rest / 2 && b[2] < rest / 2) {
    b[1] = b[2] = rest / 2;
  } else if (b[1] <= b[2]) {
    b[2] = rest - b[1];
  } else {
    b[1] = rest - b[2];
  }
  int x = 0;
  for (int i = 0; i < 3; ++i) {
    // The windows are laid side by side from the left edge, each told it was made once it is in
    // place.
    MoveWindow(v[i], x, 0, b[i], hh[i], TRUE);
    x += b[i];
    SendMessageA(v[i], OBJVINDUE_OPRETTET, 0, 0);
  }
  SendMessageA(v[0], VINDUE_AKTIVER, 0, 0);
}

void AabnElevplanSkaerm(HWND hoved) {
  // Planning, statistics, wishes, overview, teams: the order the later
  // windows need the planning window open for.
  static const int kTyper[5] = {kElevPlanType, kElevStatType, kElevOnskType, kElevVinType, kElevHoldType};
  // Only the planning window must be available; each of the others is made only when it is
  // available, and a missing one leaves a gap in the layout.
  if (!ObjektVindueTilgaengeligt(kElevPlanType)) {
    IkkeTilgaengelig(hoved, static_cast<UINT>(kElevPlanType));
    return;
  }
  HWND v[5] = {};
  for (int i = 0; i < 5; ++i)
    if (ObjektVindueTilgaengeligt(kTyper[i])) v[i] = OpretObjektVindue(hoved, kTyper[i], 0, nullptr);
  if (!v[0]) return;

  const int W = DesktopBredde(), Hd = DesktopHoejde();
  int b[5] = {}, h[5] = {};
  for (int i = 0; i < 5; ++i) {
    if (!v[i]) continue;
    b[i] = std::min(Oensker(v[i], ENS_BREDDE, 0), W);
    h[i] = std::min(Oensker(v[i], ENS_HOEJDE, 0), Hd);
  }
  // Two windows a row: planning and statistics over wishes and the
  // overview, the teams under the overview in its column.
  auto del = [W](int &a, int &c) {
    if (a + c > W) {
      a = std::min(a, W * 2 / 3);
      c = W - a;
    }
  };
  // Each top window's height is capped at half the desktop, and the second row starts below the
  // taller of the two.
  h[0] = std::min(h[0], Hd / 2);
  h[1] = std::min(h[1], Hd / 2);
  del(b[0], b[1]);
  const int top2 = std::max(h[0], h[1]);
  const int rest = Hd - top2;
  del(b[2], b[3]);
  b[4] = std::min(b[4], W - b[2]);
  h[2] = std::min(h[2], rest);
  // With a teams window, the overview takes at most half of the lower room, and the teams window
  // sits under it at b[2], top2 + h[3].
  const int halv = v[4] ? rest / 2 : rest;
  h[3] = std::min(h[3], halv);
  h[4] = std::min(h[4], rest - h[3]);
  const POINT pos[5] = {{0, 0}, {b[0], 0}, {0, top2}, {b[2], top2}, {b[2], top2 + h[3]}};
  for (int i = 0; i < 5; ++i)
    if (v[i]) MoveWindow(v[i], pos[i].x, pos[i].y, b[i], h[i], TRUE);
  SendMessageA(v[0], VINDUE_AKTIVER, 0, 0);
  SendTilAlleVinduer(WM_PAINT, 0, 0, 0);
}
