// The status overview windows. The counts are kept per window and rebuilt
// whole on every data broadcast: a count by hand of a large school is one
// plain pass over the buckets, cheaper than keeping incremental counts right
// through every import, delete and undo.

#include "STATUS.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ARRANGER.h"
#include "DATO.h"
#include "ENSMUS.h"
#include "FARVER.h"
#include "FONTE.h"
#include "GENVEJ.h"
#include "INDSTIL.h"
#include "KALENDER.h"
#include "KATALOG.h"
#include "NYBUTTON.h"
#include "OBJVINDUE.h"
#include "PROGVINDUER.h"
#include "RECPRED.h"
#include "SIDEFIL.h"
#include "SKEREC.h"
#include "STATUSBAR.h"
#include "SWITCH.h"
#include "SWITCHTEGN.h"
#include "TASTINFO.h"
#include "VINDUER.h"
#include "tavo/assert.h"

// The groups of kind 'S', ended by the {0, nullptr} entry that StatusGrupper counts up to.
// Optaelling::Til fills the counts of codes 1, 2, 3, 80, 90 and 91.
const StatusKode StatusKodeTabS[] = {
    {1, " Central begivenhed "},
    {2, " Lokal begivenhed "},
    {3, " Sendt begivenhed "},
    {4, " Fejl ( <ctrl>+F10 ) "},
    {80, " Fremmed begivenhed "},
    {90, " Slettet begivenhed "},
    {91, " Slettet sendt begivenhed "},
    {0, nullptr},
};

namespace {

constexpr const char *kModul = "STATUS";
constexpr const char *kKlasse = "StatusWndClass";
constexpr const char *kSoegStatus = "Søg status";
// The width of the square right of each row label that is coloured when the row's group is lit.
constexpr int kMaerkeBredde = 16;
// The strip's height, added when the panes' area is placed under the caption in Opret.
constexpr int kToolbarHoejde = 22;
// The colour slot of a lit group's square.
constexpr uint8_t kMaerkeFarve = 14;

// A key-down entry with the given Shift and Ctrl flags and all other fields zero.
TastInfo Tast(int32_t shift, int32_t ctrl, uint32_t tast) { return TastInfo{shift, ctrl, 0, WM_KEYDOWN, tast, 0, 0, 0}; }
// The list shown on a right click or the Apps key, ended by an empty entry.
const ShortCutPost kGenvejPoster[] = {
    {Tast(0, 1, 'H'), "<Ctrl>  + <h>", "Fastfrys vindue / lås."},
    {Tast(0, 0, VK_F3), "<F3>", "Maksimer / gendan aktuelt vindue."},
    {Tast(0, 1, VK_F4), "<Ctrl>  + <F4>", "Luk fokus vindue."},
    {Tast(0, 0, VK_RETURN), "<ENTER>", "Find begivenheder med 'kode'."},
    {Tast(0, 0, VK_INSERT), "<Insert>", "Aktiver 'Kun' visning af begivenheder med 'kode'."},
    {Tast(0, 0, VK_DELETE), "<Delete>", "Deaktiver 'Kun' visning af begivenheder med 'kode'."},
    {Tast(0, 0, VK_ESCAPE), "<ESCAPE>", "Deaktiver 'Kun' visning af begivenheder med 'kode'."},
    {Tast(1, 1, 'D'), "<Ctrl> + <Shift> + <d>", "Gå til aktuel dato."},
    {TastInfo{}, "", ""},
};
ShortCutTabel Genveje{0, kGenvejPoster};

// The window's state, stored by Opret and zeroed by Nedlaeg; it is null before and after.
STATUSWS *Ws(HWND h) { return reinterpret_cast<STATUSWS *>(GetWindowLongPtrA(h, GWLP_USERDATA)); }

// Kind 'B' counts posting rows per month; the other kinds count events per week.
bool ErPosteringer(const STATUSWS *ws) { return ws->Art == 'B'; }

// Any kind other than 'S' or 'F' gets the postings title.
const char *Titel(char art) {
  switch (art) {
    case 'S': return " Statusoversigt begivenheder";
    case 'F': return " Fejloversigt skemabegivenheder";
    default: return " Statusoversigt posteringer";
  }
}

// Text measures in the status font; a memory DC so that the sizes can be
// asked for before any window exists.
struct Maal {
  // The DC is made in the member initialiser. Without a DC every width is 0 and the height is 11;
  // without a font the DC's own font is measured.
  HDC dc = CreateCompatibleDC(0);
  HGDIOBJ gammel = 0;
  explicit Maal(HFONT f) {
    if (dc && f) gammel = SelectObject(dc, f);
  }
  ~Maal() {
    // The old font goes back into the DC before it is deleted.
    if (dc && gammel) SelectObject(dc, gammel);
    if (dc) DeleteDC(dc);
  }
  int Bredde(const char *t) const {
    SIZE s{0, 0};
    if (dc) GetTextExtentPoint32A(dc, t, static_cast<int>(std::strlen(t)), &s);
    return s.cx;
  }
  int Hoejde() const {
    TEXTMETRICA tm{};
    if (dc && GetTextMetricsA(dc, &tm) && tm.tmHeight > 0) return tm.tmHeight;
    return 11;
  }
};

// The error group is indented without a code. Every other group gets its code in two digits, e.g.
// code 2 gives " 02 Lokal begivenhed ".
void GruppeEtiket(const StatusKode &g, char *t, size_t n) {
  if (g.Kode == kStatusFejlGruppe)
    std::snprintf(t, n, "   %s", g.Tekst);
  else
    std::snprintf(t, n, " %02u%s", static_cast<unsigned>(g.Kode), g.Tekst);
}

// One column per month of the period for 'B', per week for the others.
uint32_t AntalKolonner(char art) { return art == 'B' ? SkemaPeriode.AntalMaaneder : SkemaPeriode.AntalUger; }

// The column captions' width: the chosen layout of window kind 45 when the
// layouts hold one, else room for the widest count.
uint32_t KolonneBredde(char art) {
  // 0 means the layouts hold no width for this kind.
  const uint32_t b = ObjSwitchBredde('-', static_cast<uint8_t>(art), ObjSwitchValgt('-', static_cast<uint8_t>(art)));
  if (b) return b;
  Maal m(TxtFont);
  // Room for nine or six digits plus 4, matching the "%9lu" and "%6lu" of TegnCelle.
  return static_cast<uint32_t>(m.Bredde(art == 'B' ? "999999999" : "999999") + 4);
}

uint32_t TekstHoejde() {
  Maal m(TxtFont);
  return static_cast<uint32_t>(m.Hoejde());
}

// The postings heading is taller because its column captions have a second line, the year.
int HovedHoejde(char art) { return art == 'B' ? 52 : 41; }
int KolHovedHoejde(char art) { return art == 'B' ? 24 : 13; }

// Rows run from 1; row 0 or a row past the groups gives code 0, which callers take as no group.
uint32_t GruppeKode(const STATUSWS *ws, uint32_t raekke) {
  return raekke >= 1 && raekke <= ws->AntalGrupper ? ws->Grupper[raekke - 1].Kode : 0;
}

// The common codes are counted in locals, so that a long run of rows of one
// code does not wait on the memory of a single counter row after row.
struct Optaelling {
  // One set of counters per column, added into the column by Til once the column's rows are done.
  uint32_t central = 0, lokal = 0, sendt = 0, fremmed = 0, slettet = 0, slettetSendt = 0;
  // The order of the tests sets the precedence: another owner, or any row in a SuperTavo run,
  // counts as foreign before deletion is looked at; a deleted row before an error; an error before
  // known, sent or local. An event's error also counts in the error group, and an error code of
  // kStatusKoder or more counts only there.
  template <class R>
  void Raekke(uint32_t *kolonne, const R &r, bool begivenhed, uint8_t insnr, bool superTavo) {
    const uint32_t status = r.Status;
    if (r.Ejer != insnr || superTavo) {
      ++fremmed;
    } else if (status & SKE_SLETTET) {
      if (status & SKE_UROERT) ++slettetSendt;
      else ++slettet;
    } else if (r.Fejl) {
      if (begivenhed) ++kolonne[kStatusFejlGruppe];
      if (r.Fejl < kStatusKoder) ++kolonne[r.Fejl];
    } else if (status & SKE_KENDT) {
      ++central;
    } else if (status & SKE_UROERT) {
      ++sendt;
    } else {
      ++lokal;
    }
  }
  void Til(uint32_t *kolonne) const {
    kolonne[1] += central;
    kolonne[2] += lokal;
    kolonne[3] += sendt;
    kolonne[80] += fremmed;
    kolonne[90] += slettet;
    kolonne[91] += slettetSendt;
  }
};

}  // namespace

// ==================================================================== model

const StatusKode *StatusGrupper(char art, uint32_t *antal) {
  // An unknown kind gives null and a count of 0.
  const StatusKode *t = art == 'S' ? StatusKodeTabS : art == 'F' ? StatusKodeTabF : art == 'B' ? StatusKodeTabB : nullptr;
  uint32_t n = 0;
  while (t && t[n].Kode) ++n;
  if (antal) *antal = n;
  return t;
}

// Column 0 holds the totals over all columns. A column past AntalKolonner, a code of kStatusKoder
// or more, or a missing table gives 0.
uint32_t StatusTal(const STATUSWS *ws, uint32_t kolonne, uint32_t kode) {
  if (!ws->Tal || kolonne > ws->AntalKolonner || kode >= kStatusKoder) return 0;
  return ws->Tal[kolonne * kStatusKoder + kode];
}

void ByggStatusKolonner(STATUSWS *ws) {
  Ens &e = ws->Hoved;
  // Rebuilt on every data change, so the old table goes first.
  std::free(e.UgeTab);
  const uint32_t n = AntalKolonner(ws->Art);
  // n+1 entries because columns count from 1; entry 0 stays zero.
  e.UgeTab = static_cast<uint32_t *>(std::calloc(size_t{n} + 1, sizeof(uint32_t)));
  if (!e.UgeTab) tavo::AssertFailed("STA->Ens.UgeTab != NULL", kModul, __LINE__);
  for (uint32_t i = 1; i <= n; ++i) e.UgeTab[i] = ErPosteringer(ws) ? IndeksTilMaaned(i) : IndeksTilUge(i);
  ws->AntalKolonner = n;
  ws->PosX.Antal = n;
  // The current column is pulled back onto the new count (to 0 when there are no columns).
  if (ws->PosX.Aktuel > n) ws->PosX.Aktuel = n;
}

void TaelStatus(STATUSWS *ws) {
  std::free(ws->Tal);
  const uint32_t n = ws->AntalKolonner;
  // Row 0 of the table is the totals and rows 1..n the columns, each with kStatusKoder counts.
  ws->Tal = static_cast<uint32_t *>(std::calloc((size_t{n} + 1) * kStatusKoder, sizeof(uint32_t)));
  if (!ws->Tal) tavo::AssertFailed("STA->Tal != NULL", kModul, __LINE__);
  uint32_t *tal = ws->Tal;
  const uint8_t insnr = GlobalIndstillinger.insnr;
  const bool superTavo = GlobalIndstillinger.supertavo != 0;
  for (uint32_t k = 1; k <= n; ++k) {
    const uint32_t v = ws->Hoved.UgeTab ? ws->Hoved.UgeTab[k] : 0;
    uint32_t *kolonne = tal + size_t{k} * kStatusKoder;
    Optaelling o;
    if (ErPosteringer(ws)) {
      const TabVar *b = TimoakBucketLaes(v);
      // A column without a bucket keeps its zeros.
      if (!b || !b->pbTab) continue;
      const auto *r = reinterpret_cast<const TimoakRaekke *>(b->pbTab);
      // Bounded by the allocation as well as the count; record 0 is never counted.
      const uint32_t n = std::min(b->wRecCnt, b->AllocAntal);
      for (uint32_t i = 1; i < n; ++i)
        if (r[i].Status) o.Raekke(kolonne, r[i], false, insnr, superTavo);
    } else {
      const TabVar *b = SkemabegBucketLaes(v);
      if (!b || !b->pbTab) continue;
      const auto *r = reinterpret_cast<const SkeRec *>(b->pbTab);
      const uint32_t n = std::min(b->wRecCnt, b->AllocAntal);
      for (uint32_t i = 1; i < n; ++i)
        if (r[i].Status && r[i].Forste == i) o.Raekke(kolonne, r[i], true, insnr, superTavo);
    }
    o.Til(kolonne);
  }
  // The totals, with the first and last column holding a count for each code; 0 means none, as
  // columns start at 1. Example: counts in columns 3 and 7 give foerste 3 and sidste 7, which
  // StatusPil uses.
  for (uint32_t kode = 0; kode < kStatusKoder; ++kode) {
    uint32_t sum = 0, foerste = 0, sidste = 0;
    for (uint32_t k = 1; k <= n; ++k) {
      const uint32_t t = tal[k * kStatusKoder + kode];
      if (!t) continue;
      sum += t;
      if (!foerste) foerste = k;
      sidste = k;
    }
    tal[kode] = sum;
    ws->Foerste[kode] = foerste;
    ws->Sidste[kode] = sidste;
  }
}

uint32_t FindStatusKolonne(const STATUSWS *ws, uint32_t uge) {
  // The search runs from the last column back, so the last of equal values wins; no match gives
  // column 1.
  for (uint32_t k = ws->AntalKolonner; ws->Hoved.UgeTab && k >= 1; --k)
    if (ws->Hoved.UgeTab[k] == uge) return k;
  return 1;
}

namespace {

// An id counts only when it is nonzero, below the table's record count and not one of the tables'
// star records.
bool HarAkti(uint32_t a) { return a && a < tvakti.wRecCnt && !IsStjerneAkti(a); }
bool HarAnfo(uint32_t a) { return a && a < tvanfo.wRecCnt && !IsStjerneMeda(a); }
bool HarLoka(uint32_t l) { return l && l < tvloka.wRecCnt && !IsStjerneLoka(l); }

}  // namespace

uint32_t FindFoersteIStatusGruppe(const STATUSWS *ws) {
  // Searches the current week's bucket for the first live event of the selected row's group, at
  // its first record, and returns 1, 2 or 3 for the reference it carries; only that first event
  // decides.
  const uint32_t kode = GruppeKode(ws, ws->PosY.Aktuel);
  const TabVar *b = SkemabegBucketLaes(IndeksTilUge(SkemaPeriode.AktuelUgeIndeks));
  if (!kode || !b || !b->pbTab) return 0;
  const auto *r = reinterpret_cast<const SkeRec *>(b->pbTab);
  for (uint32_t i = 1; i < b->wRecCnt && i < b->AllocAntal; ++i) {
    const SkeRec &s = r[i];
    if (!s.Status || s.Forste != i || (s.Status & (SKE_SLETTET | SKE_UROERT))) continue;
    if (PostStatusKode(s.Status, s.Ejer, s.Fejl) != kode) continue;
    // Codes 10..17 prefer the akti id, 20..29 other than 26 the anfo id, and 30..35 and 39 the
    // loka id; failing that, the first id present in the order akti, anfo, loka.
    if (kode >= 10 && kode <= 17 && HarAkti(s.akti_id)) return 1;
    if (kode >= 20 && kode <= 29 && kode != 26 && HarAnfo(s.anfo_id)) return 2;
    if (((kode >= 30 && kode <= 35) || kode == 39) && HarLoka(s.loka_id)) return 3;
    if (HarAkti(s.akti_id)) return 1;
    if (HarAnfo(s.anfo_id)) return 2;
    if (HarLoka(s.loka_id)) return 3;
    return 0;
  }
  return 0;
}

// ==================================================================== keys

namespace {

void SkrivHovedTitel(const char *t) {
  if (hwndHoved && IsWindow(hwndHoved)) SetWindowTextA(hwndHoved, t);
}

void Fortael(const STATUSWS *ws) {
  // Only an active window that is not frozen tells the other windows of the new filter.
  if (ws->Hoved.Aktiv && !ws->Frossen) SendTilAlleVinduer(DATA_AENDRET, 0, 0, 0);
}

void Afvis(const STATUSWS *ws, const char *tekst) {
  MessageBoxA(ws->hwnd, tekst, kSoegStatus, MB_OK | MB_ICONEXCLAMATION);
}

bool TaendGruppe(STATUSWS *ws) {
  const uint32_t r = ws->PosY.Aktuel;
  const uint32_t kode = GruppeKode(ws, r);
  if (!kode) return false;
  // The total in column 0 decides; an empty group is refused with a box.
  if (!StatusTal(ws, 0, kode)) {
    Afvis(ws, "Denne statusgruppe er tom, og kan derfor ikke tændes");
    return false;
  }
  if (kode == kStatusFejlGruppe && ws->Art == 'S') {
    Afvis(ws, "Denne statusgruppe kan kun tændes i <ctrl> + F10");
    return false;
  }
  if (kode == 90 || kode == 91) {
    Afvis(ws, "Denne statusgruppe kan der ikke søges efter");
    return false;
  }
  // Both kinds' filters are cleared, so at most one group is lit in the whole program.
  BegivenhedsFilter = {};
  PosteringsFilter = {};
  StatusFilter &f = *ws->Filter;
  // Codes 1..3 set the state, 80 the foreign flag, and every other code the error code.
  if (kode <= 3)
    f.Tilstand = static_cast<uint8_t>(kode);
  else if (kode == 80)
    f.Fremmed = 'd';
  else
    f.FejlKode = kode;
  // The row and the kind let ErTaendt tell which row of which kind is lit.
  f.Raekke = r;
  f.RaekkeArt = ws->Art;
  const std::string titel = std::string("TAVO-skema - [ Viser kun '") + ws->Grupper[r - 1].Tekst +
                            (ErPosteringer(ws) ? "' i postering ]" : "' i skema+gantkort ]");
  SkrivHovedTitel(titel.c_str());
  Fortael(ws);
  return true;
}

void SlukGruppe(STATUSWS *ws) {
  *ws->Filter = {};
  SkrivHovedTitel("TAVO-skema");
  Fortael(ws);
}

bool ErTaendt(const STATUSWS *ws, uint32_t r) {
  return r && ws->Filter && ws->Filter->Raekke == r && ws->Filter->RaekkeArt == ws->Art;
}

}  // namespace

// Group keys after StatusFunktionsTast let them through; the flags in *tegn tell what the caller
// redraws.
void StatusGruppeTast(STATUSWS *ws, UINT tast, uint32_t *tegn) {
  const HWND h = ws->hwnd;
  switch (tast) {
    case VK_RETURN:
    case VK_INSERT: {
      // Return and Insert both light the group. Insert stops there; Return then jumps through the
      // main window: F12 for postings, or F5, F6 or F7 for the reference that
      // FindFoersteIStatusGruppe found.
      if (!TaendGruppe(ws)) return;
      *tegn |= kStatusTegnAlt;
      if (tast == VK_INSERT || !hwndHoved) return;
      if (ErPosteringer(ws)) {
        SendTast(hwndHoved, VK_F12, false, false, false);
        return;
      }
      static const UINT kTaster[4] = {0, VK_F5, VK_F6, VK_F7};
      const uint32_t hvad = FindFoersteIStatusGruppe(ws);
      if (hvad >= 1 && hvad <= 3) SendTast(hwndHoved, kTaster[hvad], false, true, false);
      (void)h;
      return;
    }
    case VK_DELETE:
      // Delete turns the group off only on the lit row; Escape turns it off from any row.
      if (!ErTaendt(ws, ws->PosY.Aktuel)) return;
      [[fallthrough]];
    case VK_ESCAPE:
      SlukGruppe(ws);
      *tegn |= kStatusTegnAlt;
      return;
    // The move itself was done in StatusFunktionsTast; only the redraw is asked for here.
    case VK_LEFT:
    case VK_RIGHT:
      *tegn |= kStatusTegnKolonne;
      return;
    case VK_UP:
    case VK_DOWN:
      *tegn |= kStatusTegnRaekke;
      return;
  }
}

// 0 means the key was handled and stops there; 1 lets the caller go on. Mode 2 is the window's own
// key and mode 1 the question of TAST_SPOERG.
int StatusFunktionsTast(STATUSWS *ws, UINT tast, LPARAM, int ctrl, int, int alt, int mode) {
  const HWND h = ws->hwnd;
  Ens &e = ws->Hoved;
  switch (tast) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
      const bool kolonne = tast == VK_LEFT || tast == VK_RIGHT;
      // Ctrl and Alt go on as flags of -1. It returns 1 so that StatusGruppeTast adds the redraw
      // flags.
      GridTastFlytTrin(kolonne ? &ws->PosX : &ws->PosY, tast, ctrl ? -1 : 0, alt ? -1 : 0, false, 0);
      return 1;  // the group routine asks for the redraw
    }
    case VK_SPACE:
      // Space minimises only in state 2.
      if (e.Tilstand != 2) return 1;
      EnsMinimize(h, &e);
      return 0;
    case VK_F4:
      KmdLukVindue(h, 0, 0, ctrl != 0, KMD_UDFOER);
      return 0;
    case 'H':
    case 'h':
      // Ctrl+H acts only on the window's own keys: through the strip's button when there is a
      // strip, otherwise by NYB_KLIK 0, which toggles the freeze.
      if (mode != 2 || !ctrl) return 1;
      if (e.hwndToolbar)
        SendMessageA(e.hwndToolbar, NYB_KLIK, tast, 0);
      else
        SendMessageA(h, NYB_KLIK, 0, 0);
      return 0;
    case VK_APPS:
      if (mode != 2) return 1;
      SendMessageA(h, WM_RBUTTONDOWN, 0, 0);
      return 0;
  }
  return 1;
}

// ==================================================================== sizes

uint32_t StatusGruppeTekstBredde(char art) {
  // The widest label, plus 3.
  uint32_t antal = 0;
  const StatusKode *g = StatusGrupper(art, &antal);
  Maal m(TxtFont);
  int b = 0;
  char t[128];
  for (uint32_t i = 0; i < antal; ++i) {
    GruppeEtiket(g[i], t, sizeof t);
    b = std::max(b, m.Bredde(t));
  }
  return static_cast<uint32_t>(b + 3);
}

namespace {

int64_t OensketBredde(char art) {
  // Labels, three caption buttons and two frame edges, 92, and each column's width plus 1.
  // Example: labels 150, buttons and frame 70, and 52 weeks of 40 give 150+70+92+41*52 = 2444.
  const int knapper = 3 * GetSystemMetrics(SM_CXSIZE) + 2 * GetSystemMetrics(SM_CXFRAME);
  return int64_t{StatusGruppeTekstBredde(art)} + knapper + 92 +
         (int64_t{KolonneBredde(art)} + 1) * AntalKolonner(art);
}

int64_t OensketHoejde(char art) {
  uint32_t antal = 0;
  StatusGrupper(art, &antal);
  // The frame's metrics: its edges, the caption and the scroll bar under
  // the rows.
  const int ramme =
      2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYHSCROLL);
  // Example for 'S', with 7 groups and a text height of 13: 41 + frame + 15*7 - 1.
  return int64_t{HovedHoejde(art)} + ramme + (int64_t{TekstHoejde()} + 2) * antal - 1;
}

int Klem(int64_t v, int tilraadighed, uint32_t mindst) {
  // Capped by the room first and then raised to the minimum, so the minimum wins: a room of 300
  // with a minimum of 400 gives 400.
  v = std::min<int64_t>(v, tilraadighed);
  return static_cast<int>(std::max<int64_t>(v, mindst));
}

}  // namespace

int StatusVinduesBredde(char art, int tilraadighed) {
  return Klem(OensketBredde(art), tilraadighed, kStatusMindsteBredde);
}

int StatusVinduesHoejde(char art, int tilraadighed) {
  return Klem(OensketHoejde(art), tilraadighed, kStatusMindsteHoejde);
}

// ==================================================================== following the week

void StatusFoelgUge(STATUSWS *ws) {
  // Only an active window that is not frozen and has its column table moves the program's date.
  if (!ws->Hoved.Aktiv || ws->Frossen || !ws->Hoved.UgeTab) return;
  const uint32_t k = ws->PosX.Aktuel;
  if (k < 1 || k > ws->AntalKolonner) return;
  SkemaPeriodeData &p = SkemaPeriode;
  Dato d = 0;
  if (ErPosteringer(ws)) {
    const Maaned m = ws->Hoved.UgeTab[k];
    // The day of opening may not exist in a shorter month.
    const uint32_t dag = std::clamp<uint32_t>(ws->Maaneddag, 1, std::max<uint32_t>(DageIMaaned(m), 1));
    // Month values are year*100+month, so m*100+dag is a whole date, kept inside the period.
    d = std::clamp<Dato>(m * 100 + dag, p.FraDato, p.TilDato);
    if (d == p.AktuelDato) return;
  } else {
    const Uge uge = ws->Hoved.UgeTab[k];
    if (UgeTilIndeks(uge) == p.AktuelUgeIndeks) return;
    // The lesson view's weekday, or Monday (1) when it is out of 1..7.
    const uint8_t wd = VisningsTilstand[VISNING_LEKTION].Ugedag;
    d = UgeDagTilDato(uge, wd >= 1 && wd <= 7 ? wd : 1);
  }
  SaetAktuelDato(d);
  const HWND self = ws->hwnd;
  SendTilAlleVinduer(AKTUEL_AENDRET, 0, 0, 0);
  // The broadcast may have closed this window, so nothing more is done unless it still exists with
  // this state.
  if (!IsWindow(self) || Ws(self) != ws) return;
  if (StatusFelter.Dato && IsWindow(StatusFelter.Dato))
    SendMessageA(StatusFelter.Dato, STATUS_DATO_SAET, 0, static_cast<LPARAM>(p.AktuelDato));
}

// ==================================================================== painting

// The arrow of the picture font for counts beyond the visible columns.
const char *StatusPil(const STATUSWS *ws, uint32_t kode) {
  // fra..til is the visible range of columns. "=" marks counts on both sides, ":" only after and
  // ";" only before; a space marks none.
  const uint32_t fra = ws->PosX.Foerste ? ws->PosX.Foerste : 1;
  const uint32_t til = fra + (ws->PosX.Synlige ? ws->PosX.Synlige : 1) - 1;
  const bool foer = ws->Foerste[kode] && ws->Foerste[kode] < fra;
  const bool efter = ws->Sidste[kode] > til;
  return foer && efter ? "=" : efter ? ":" : foer ? ";" : " ";
}


namespace {

// A slot without a brush falls back to the button face.
HBRUSH Brush(uint8_t slot) { return FarveBrush[slot] ? FarveBrush[slot] : GetSysColorBrush(COLOR_BTNFACE); }
// Colour slot 1 marks the current row and column of an active window, slot 2 those of an inactive
// one.
uint8_t Markoer(const STATUSWS *ws) { return ws->Hoved.Aktiv ? 1 : 2; }
int KolX(const STATUSWS *ws, uint32_t c) {
  return static_cast<int>(GridCelleStart(&ws->Hoved.AkseX, c)) - static_cast<int>(ws->Hoved.ScrollX);
}
int RaekkeY(const STATUSWS *ws, uint32_t r) {
  return static_cast<int>(GridCelleStart(&ws->Hoved.AkseY, r)) - static_cast<int>(ws->Hoved.ScrollY);
}

// The text colour is slot 17 on background 1 and slot 16 on any other.
void Tekst(HDC dc, int x, int y, const char *t, uint8_t bk) {
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, FarveTab[bk]);
  SetTextColor(dc, FarveTab[bk == 1 ? 17 : 16]);
  TextOutA(dc, x, y, t, static_cast<int>(std::strlen(t)));
}

// A month value of 202402 gives "Feb" and "2024"; a week value gives two digits of v % 100, e.g.
// "07", and no second line.
void KolonneTekst(const STATUSWS *ws, uint32_t k, char *t1, char *t2, size_t n) {
  const uint32_t v = ws->Hoved.UgeTab && k >= 1 && k <= ws->AntalKolonner ? ws->Hoved.UgeTab[k] : 0;
  static const char *const kMaaneder[12] = {"Jan", "Feb", "Mar", "Apr", "Maj", "Jun",
                                            "Jul", "Aug", "Sep", "Okt", "Nov", "Dec"};
  if (ErPosteringer(ws)) {
    const uint32_t m = v % 100;
    std::snprintf(t1, n, "%s", m >= 1 && m <= 12 ? kMaaneder[m - 1] : "");
    std::snprintf(t2, n, "%04u", static_cast<unsigned>(v / 100));
  } else {
    std::snprintf(t1, n, "%02u", static_cast<unsigned>(v % 100));
    t2[0] = 0;
  }
}

void TegnCelle(STATUSWS *ws, uint32_t k, uint32_t r) {
  Ens &e = ws->Hoved;
  HDC dc = e.dc[ENSDC_CELLER].hdc;
  if (!dc || k < 1 || k > ws->AntalKolonner || r < 1 || r > ws->AntalGrupper) return;
  const int x = KolX(ws, k), y = RaekkeY(ws, r);
  const int b = static_cast<int>(ws->KolonneBredde), h = static_cast<int>(ws->TekstHoejde);
  // The whole current column and the whole current row are marked.
  const uint8_t farve = k == ws->PosX.Aktuel || r == ws->PosY.Aktuel ? Markoer(ws) : 0;
  FillRectIfAny(dc, Brush(farve), x, y, x + b, y + h + 1);
  const uint32_t tal = StatusTal(ws, k, GruppeKode(ws, r));
  // A zero count leaves the cell blank.
  if (!tal) return;
  char t[24];
  std::snprintf(t, sizeof t, ErPosteringer(ws) ? "%9lu" : "%6lu", static_cast<unsigned long>(tal));
  Tekst(dc, x + 1, y, t, farve);
}

void TegnCeller(STATUSWS *ws) {
  Ens &e = ws->Hoved;
  HDC dc = e.dc[ENSDC_CELLER].hdc;
  if (!dc) return;
  FillRectIfAny(dc, Brush(0), 0, 0, e.RudeB[ENS_CELLER], e.RudeH[ENS_CELLER]);
  for (uint32_t r = 1; r <= ws->AntalGrupper; ++r)
    for (uint32_t k = ws->PosX.Foerste ? ws->PosX.Foerste : 1; k <= ws->AntalKolonner; ++k) {
      // Stops at the first column that starts beyond the pane.
      if (KolX(ws, k) > e.RudeB[ENS_CELLER]) break;
      TegnCelle(ws, k, r);
    }
}

void TegnRaekker(STATUSWS *ws) {
  Ens &e = ws->Hoved;
  HDC dc = e.dc[ENSDC_RAEKKEHOVED].hdc;
  if (!dc) return;
  FillRectIfAny(dc, Brush(0), 0, 0, e.RudeB[ENS_RAEKKEHOVED], e.RudeH[ENS_RAEKKEHOVED]);
  const int tekstB = static_cast<int>(StatusGruppeTekstBredde(ws->Art));
  char t[128];
  for (uint32_t r = 1; r <= ws->AntalGrupper; ++r) {
    const int y = RaekkeY(ws, r);
    const StatusKode &g = ws->Grupper[r - 1];
    const uint8_t farve = r == ws->PosY.Aktuel ? Markoer(ws) : 0;
    GruppeEtiket(g, t, sizeof t);
    FillRectIfAny(dc, Brush(farve), 0, y, tekstB, y + static_cast<int>(ws->TekstHoejde) + 1);
    Tekst(dc, 0, y, t, farve);
    // The square is coloured when this row's group is lit.
    FillRectIfAny(dc, Brush(ErTaendt(ws, r) ? kMaerkeFarve : 0), tekstB, y, tekstB + kMaerkeBredde - 1,
                  y + static_cast<int>(ws->TekstHoejde));
    const uint32_t total = StatusTal(ws, 0, g.Kode);
    // A blank of six characters, drawn opaque, covers the former total.
    if (total) std::snprintf(t, sizeof t, "%6lu", static_cast<unsigned long>(total));
    else std::snprintf(t, sizeof t, "      ");
    Tekst(dc, tekstB + kMaerkeBredde + 2, y, t, 0);
    // The arrow is drawn in the picture font, and the text font goes back afterwards.
    if (TgnFont) SelectObject(dc, TgnFont);
    Tekst(dc, tekstB + kMaerkeBredde + 60, y, StatusPil(ws, g.Kode), 0);
    if (TxtFont) SelectObject(dc, TxtFont);
  }
}

void TegnKolHoved(STATUSWS *ws) {
  Ens &e = ws->Hoved;
  HDC dc = e.dc[ENSDC_KOLHOVED].hdc;
  if (!dc) return;
  FillRectIfAny(dc, Brush(0), 0, 0, e.RudeB[ENS_KOLHOVED], e.RudeH[ENS_KOLHOVED]);
  char t1[16], t2[16];
  for (uint32_t k = ws->PosX.Foerste ? ws->PosX.Foerste : 1; k <= ws->AntalKolonner; ++k) {
    const int x = KolX(ws, k);
    if (x > e.RudeB[ENS_KOLHOVED]) break;
    const uint8_t farve = k == ws->PosX.Aktuel ? Markoer(ws) : 0;
    KolonneTekst(ws, k, t1, t2, sizeof t1);
    Tekst(dc, x + 1, 0, t1, farve);
    if (t2[0]) Tekst(dc, x + 1, static_cast<int>(ws->TekstHoejde), t2, farve);
  }
}

void TegnHjoerne(STATUSWS *ws) {
  Ens &e = ws->Hoved;
  HDC dc = e.dc[ENSDC_HJOERNE_V].hdc;
  if (!dc) return;
  char t1[16], t2[16], t[40];
  // The corner shows the current column, e.g. "Feb 2024" or "Uge 07".
  KolonneTekst(ws, ws->PosX.Aktuel, t1, t2, sizeof t1);
  std::snprintf(t, sizeof t, ErPosteringer(ws) ? "%s %s" : "Uge %s%s", t1, t2);
  Tekst(dc, ws->HjoerneMargen, 0, t, 0);
}

void Tegn(STATUSWS *ws, uint32_t flag) {
  (void)flag;  // every pane is cheap enough to redraw whole
  Ens &e = ws->Hoved;
  const int B = e.RudeB[ENS_CELLER], H = e.RudeH[ENS_CELLER];
  if (B > 0) {
    uint32_t off = e.ScrollX;
    // The scroll offsets are moved so that the current cell is in view before anything is drawn.
    GridScrollTilAktuel(&ws->PosX, &off, static_cast<uint32_t>(B), &e.AkseX);
    e.ScrollX = off;
  }
  if (H > 0) {
    uint32_t off = e.ScrollY;
    GridScrollTilAktuel(&ws->PosY, &off, static_cast<uint32_t>(H), &e.AkseY);
    e.ScrollY = off;
  }
  if (e.hwndHScroll && ws->AntalKolonner)
    SetScrollCtl(e.hwndHScroll, B, static_cast<int>(GridCelleSlut(&e.AkseX, ws->AntalKolonner)),
                 static_cast<int>(e.ScrollX));
  TegnKolHoved(ws);
  TegnRaekker(ws);
  TegnCeller(ws);
  TegnHjoerne(ws);
  // Last, as it may broadcast AKTUEL_AENDRET; every redraw of an active window brings the
  // program's date to its current column.
  StatusFoelgUge(ws);
}

}  // namespace

// ==================================================================== window

namespace {

void GaaTilAktuelUge(STATUSWS *ws) {
  // For postings the month value is the date divided by 100. With no columns the current column is
  // 0.
  const uint32_t v = ErPosteringer(ws) ? SkemaPeriode.AktuelDato / 100 : IndeksTilUge(SkemaPeriode.AktuelUgeIndeks);
  ws->PosX.Aktuel = ws->AntalKolonner ? FindStatusKolonne(ws, v) : 0;
}

void Opret(HWND h, STATUSWS *ws) {
  // Stored first, so that messages sent during the set-up find the state; CreateStatusWnd looks at
  // hwnd to learn whether this ran.
  SetWindowLongPtrA(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(ws));
  ws->hwnd = h;
  Ens &e = ws->Hoved;
  e.hwndParent = GetParent(h);
  e.EgenRamme = 1;
  e.ScrollFlag = ENS_SCROLL_H | ENS_SCROLL_V;
  std::snprintf(e.Titel, sizeof e.Titel, "%s", Titel(ws->Art));
  SetWindowTextA(h, e.Titel);
  ws->TekstHoejde = TekstHoejde();
  ws->KolonneBredde = KolonneBredde(ws->Art);
  e.RaekkeHovedBredde = StatusGruppeTekstBredde(ws->Art) + 87;
  e.KolHovedHoejde = static_cast<uint32_t>(KolHovedHoejde(ws->Art));
  e.hdc = GetDC(h);
  RECT rc;
  GetClientRect(h, &rc);
  const int cxf = GetSystemMetrics(SM_CXFRAME), cyf = GetSystemMetrics(SM_CYFRAME);
  e.Areal[0] = cxf;
  // The panes start under the button strip: the week heading first.
  e.Areal[1] = cyf + GetSystemMetrics(SM_CYCAPTION) + kToolbarHoejde;
  e.Areal[2] = rc.right - 1 - cxf;
  e.Areal[3] = rc.bottom - 1 - cyf;
  e.StyrX = &ws->PosX;
  e.StyrY = &ws->PosY;
  // The columns and counts come before the axes and positions, which use the column count.
  ByggStatusKolonner(ws);
  TaelStatus(ws);
  e.AkseX = GridAkse{0, ws->KolonneBredde, 1, 1, 0};
  e.AkseY = GridAkse{0, ws->TekstHoejde, 1, 2, 0};
  ws->PosY = GridPos{ws->AntalGrupper, 1, ws->AntalGrupper, ws->AntalGrupper ? 1u : 0u};
  GaaTilAktuelUge(ws);
  // The toggle button of the strip is the lock that freezes the window.
  const uint32_t toolbar[7] = {0, 0, 0, 1, 0, 0, 0};
  EnsCalcLayout(&e);
  EnsCreateChildren(&e, h, 0, toolbar, TxtFont, EnsOpretToolbar != nullptr, true, nullptr);
  for (int i : {ENSDC_RAEKKEHOVED, ENSDC_KOLHOVED, ENSDC_CELLER, ENSDC_HJOERNE_V}) {
    const HWND rude = i == ENSDC_RAEKKEHOVED ? e.hwndRaekkeHoved
                      : i == ENSDC_KOLHOVED  ? e.hwndKolHoved
                      : i == ENSDC_CELLER    ? e.hwndCeller
                                             : e.hwndHjoerneV;
    if (TxtFont && rude) SelectDCPalette(rude, &e.dc[i], TxtFont);
  }
  VinduesListeTilfoej(h);
  // The parent decides whether the new window becomes active; if it agrees, the window is active
  // from the start.
  if (e.hwndParent && SendMessageA(e.hwndParent, ENS_MAA_AKTIVERES, 0, static_cast<LPARAM>(h))) {
    e.Aktiv = 1;
    e.CaptionAktiv = 1;
    SendMessageA(e.hwndParent, ENS_BLEV_AKTIV, 1, static_cast<LPARAM>(h));
  }
}

void Frigiv(STATUSWS *ws) {
  std::free(ws->Tal);
  std::free(ws->Hoved.UgeTab);
  std::free(ws);
}

void Nedlaeg(HWND h, STATUSWS *ws) {
  VinduesListeFjern(h);
  // The main window is told unless all windows are closing at once.
  if (!LukkerAlleVinduer && hwndHoved && IsWindow(hwndHoved))
    SendMessageA(hwndHoved, HOVED_VINDUE_LUKKET, 0, static_cast<LPARAM>(h));
  // Zeroed before the state is freed, so later messages go straight to DefWindowProcA.
  SetWindowLongPtrA(h, GWLP_USERDATA, 0);
  Frigiv(ws);
}

bool BlivAktiv(HWND h, STATUSWS *ws) {
  // The parent may refuse. Activation sends messages that can destroy the window, so it is checked
  // again afterwards.
  if (ws->Hoved.Aktiv) return true;
  if (ws->Hoved.hwndParent && !SendMessageA(ws->Hoved.hwndParent, ENS_MAA_AKTIVERES, 0, static_cast<LPARAM>(h)))
    return false;
  SendMessageA(h, VINDUE_AKTIVER, 1, 0);
  return IsWindow(h) && Ws(h) == ws && ws->Hoved.Aktiv;
}

void Aktiver(HWND h, STATUSWS *ws, WPARAM wParam) {
  Ens &e = ws->Hoved;
  e.CaptionAktiv = 1;
  if (e.Aktiv) return;
  e.Aktiv = 1;
  VinduesListeTilTop(h);
  BringWindowToTop(h);
  if (e.hwndParent) {
    SendMessageA(e.hwndParent, ENS_BLEV_AKTIV, wParam, static_cast<LPARAM>(h));
    // The parent's handling may have destroyed the window, so it stops when the state is no longer
    // this one.
    if (Ws(h) != ws) return;
  }
  EnsPaintFrame(&e);
  Tegn(ws, kStatusTegnAlt);
}

void Klik(HWND h, STATUSWS *ws, UINT msg, LPARAM lParam) {
  if (!BlivAktiv(h, ws)) return;
  Ens &e = ws->Hoved;
  const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  // A click in the column heading moves only the column, one in the row heading only the row, and
  // one in the cells both; negative coordinates move nothing.
  if (msg != ENS_RAEKKEHOVED_NED && x >= 0) {
    const uint32_t c = GridPixelTilCelle(&e.AkseX, static_cast<uint32_t>(x) + e.ScrollX);
    if (c >= 1 && c <= ws->AntalKolonner) ws->PosX.Aktuel = c;
  }
  if (msg != ENS_KOLHOVED_NED && y >= 0) {
    const uint32_t r = GridPixelTilCelle(&e.AkseY, static_cast<uint32_t>(y) + e.ScrollY);
    if (r >= 1 && r <= ws->AntalGrupper) ws->PosY.Aktuel = r;
  }
  Tegn(ws, kStatusTegnAlt);
}

void EgenTast(HWND h, STATUSWS *ws, UINT tast, LPARAM lParam) {
  const TastInfo &t = AktuelTast;
  if (!BlivAktiv(h, ws)) return;
  // Function keys come first; group keys follow only when the function key routine let the key
  // through and the window still exists.
  if (StatusFunktionsTast(ws, tast, lParam, t.ctrl, t.shift, t.alt, 2) == 0) return;
  if (!IsWindow(h) || Ws(h) != ws) return;
  uint32_t tegn = 0;
  StatusGruppeTast(ws, tast, &tegn);
  if (IsWindow(h) && Ws(h) == ws && tegn) Tegn(ws, tegn);
}

void Genopbyg(STATUSWS *ws) {
  ByggStatusKolonner(ws);
  TaelStatus(ws);
  // The current column is kept (pulled onto the new count) unless it is 0, and then the current
  // week's column is taken.
  if (!ws->PosX.Aktuel) GaaTilAktuelUge(ws);
}

}  // namespace

STATUSWS *StatusWS(HWND hwnd) {
  if (!IsWindow(hwnd)) return nullptr;
  char klasse[32] = "";
  GetClassNameA(hwnd, klasse, sizeof klasse);
  // Compares the class name, so that another class's user data is never taken as a status state.
  return std::strcmp(klasse, kKlasse) == 0 ? Ws(hwnd) : nullptr;
}

LRESULT CALLBACK StatusWndProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) {
    auto *ws = static_cast<STATUSWS *>(reinterpret_cast<CREATESTRUCTA *>(lParam)->lpCreateParams);
    // Without a state the creation fails (-1).
    if (!ws) return -1;
    Opret(h, ws);
    return 0;
  }
  STATUSWS *ws = Ws(h);
  // Messages before WM_CREATE or after WM_DESTROY have no state.
  if (!ws) return DefWindowProcA(h, msg, wParam, lParam);
  Ens &e = ws->Hoved;
  switch (msg) {
    case WM_DESTROY:
      Nedlaeg(h, ws);
      return 0;
    case WM_SETFOCUS:
      // The focus goes on to the main window.
      if (hwndHoved && hwndHoved != h && IsWindow(hwndHoved)) SetFocus(hwndHoved);
      return 0;
    case WM_ERASEBKGND:
      // Not erased: the panes draw their own background.
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(h, &ps);
      EndPaint(h, &ps);
      EnsPaintFrame(&e);
      return 0;
    }
    case WM_SIZE:
      // Only a restored size lays the panes out again and redraws them.
      if (wParam == SIZE_RESTORED) {
        EnsOnSize(&e, h, LOWORD(lParam), HIWORD(lParam), 0);
        EnsPaintFrame(&e);
        Tegn(ws, kStatusTegnAlt);
      }
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
      if (EnsOnScroll(&e, msg, wParam)) {
        TegnKolHoved(ws);
        TegnRaekker(ws);
        TegnCeller(ws);
      }
      return 0;
    case ENS_HJUL:
      EnsWheelScroll(h, &e, wParam);
      return 0;
    case ENS_KOLHOVED_TEGN:
      TegnKolHoved(ws);
      TegnHjoerne(ws);
      return 0;
    case ENS_RAEKKEHOVED_TEGN:
      TegnRaekker(ws);
      return 0;
    case ENS_CELLER_TEGN:
      TegnCeller(ws);
      return 0;
    case ENS_KOLHOVED_NED:
    case ENS_RAEKKEHOVED_NED:
    case ENS_CELLER_NED:
      Klik(h, ws, msg, lParam);
      return 0;
    case WM_RBUTTONDOWN: {
      EnsActivateOnClick(h, &e);
      if (!IsWindow(h) || Ws(h) != ws || !e.Aktiv) return 0;
      POINT p{0, 0};
      GetCursorPos(&p);
      CreateShortCutWnd(e.hInstance, h, p.x, p.y, &Genveje);
      return 0;
    }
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
    case WM_SIZING:
      // The largest size is the desired size with unlimited room.
      EnsOnSizing(reinterpret_cast<RECT *>(lParam), static_cast<UINT>(wParam), kStatusMindsteBredde,
                  StatusVinduesBredde(ws->Art, INT_MAX), kStatusMindsteHoejde, StatusVinduesHoejde(ws->Art, INT_MAX));
      return TRUE;
    case WM_EXITSIZEMOVE:
      EnsPaintFrame(&e);
      Tegn(ws, kStatusTegnAlt);
      // The message goes on to DefWindowProcA after the redraw.
      break;
    case ENS_BREDDE:
      // wParam is the room available, cut to INT_MAX.
      return StatusVinduesBredde(ws->Art, static_cast<int>(std::min<WPARAM>(wParam, INT_MAX)));
    case ENS_HOEJDE:
      return StatusVinduesHoejde(ws->Art, static_cast<int>(std::min<WPARAM>(wParam, INT_MAX)));
    case ENS_MINSLOT:
      return e.MinSlot;
    case ENS_TILSTAND:
      return e.Tilstand;
    case VINDUE_ART:
      return ws->Kommando;
    case VINDUE_AKTIVER:
      Aktiver(h, ws, wParam);
      return 0;
    case VINDUE_DEAKTIVER:
      e.Aktiv = 0;
      e.CaptionAktiv = 0;
      EnsPaintFrame(&e);
      Tegn(ws, kStatusTegnAlt);
      return 0;
    case AKTUEL_AENDRET:
      // A frozen window ignores the new date. An active window acts only on wParam 1, so the
      // broadcast from its own StatusFoelgUge, sent with 0, does not move it.
      if (ws->Frossen || (e.Aktiv && wParam != 1)) return 0;
      GaaTilAktuelUge(ws);
      Tegn(ws, kStatusTegnAlt);
      return 0;
    case DATA_AENDRET:
    case EFTER_IMPORT:
      Genopbyg(ws);
      Tegn(ws, kStatusTegnAlt);
      return 0;
    case NYB_KLIK:
      switch (wParam) {
        case NYB_LUK:
          DestroyWindow(h);
          return 0;
        case NYB_MAKSIMER:
          EnsMaximize(h, &e);
          return 0;
        case NYB_MINIMER:
          EnsMinimize(h, &e);
          return 0;
        case 0:
          // NYB_KLIK 0 is the strip's lock: it toggles the freeze.
          ws->Frossen = ws->Frossen ? 0 : 1;
          return 0;
      }
      return 0;
    case TAST_SPOERG: {
      const auto *t = reinterpret_cast<const TastInfo *>(lParam);
      if (!t) return 0;
      // 1 when the key would be handled.
      return StatusFunktionsTast(ws, t->wParam, t->lParam, t->ctrl, t->shift, t->alt, 1) == 0 ? 1 : 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      MakeTastInfo(&AktuelTast, msg, wParam, lParam);
      EgenTast(h, ws, static_cast<UINT>(wParam), lParam);
      return 0;
  }
  return DefWindowProcA(h, msg, wParam, lParam);
}

bool RegistrerStatusKlasse(HINSTANCE inst) {
  WNDCLASSA wc{};
  // CS_OWNDC gives the window a DC of its own, so the e.hdc taken in Opret stays valid; CS_DBLCLKS
  // brings WM_LBUTTONDBLCLK.
  wc.style = CS_OWNDC | CS_DBLCLKS;
  wc.lpfnWndProc = StatusWndProc;
  wc.hInstance = inst;
  wc.hCursor = LoadCursorA(0, IDC_ARROW);
  wc.lpszClassName = kKlasse;
  return RegisterClassA(&wc) != 0;
}

HWND CreateStatusWnd(HWND desktop, int kommando, char art, int x, int y, int hoejre, int bund) {
  uint32_t antal = 0;
  const StatusKode *grupper = StatusGrupper(art, &antal);
  if (!grupper) return 0;
  auto *ws = static_cast<STATUSWS *>(std::calloc(1, sizeof(STATUSWS)));
  if (!ws) return 0;
  ws->Art = art;
  ws->HjoerneArt = ',';
  ws->KolonneArt = '-';
  ws->Grupper = grupper;
  ws->AntalGrupper = antal;
  // The filter is a global per kind, so all windows of one kind share the lit group.
  ws->Filter = art == 'B' ? &PosteringsFilter : &BegivenhedsFilter;
  ws->Kommando = kommando;
  // The day of the month that StatusFoelgUge keeps when it moves between months.
  ws->Maaneddag = SkemaPeriode.AktuelDato % 100;
  ws->HjoerneMargen = 2;
  ws->Hoved.hInstance = hInst;
  // Sized from the room between the corner and the right and bottom edges.
  const int b = StatusVinduesBredde(art, std::max(hoejre - x, 0));
  const int h = StatusVinduesHoejde(art, std::max(bund - y, 0));
  HWND hwnd = CreateWindowExA(0, kKlasse, Titel(art), WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, x, y, b, h,
                              desktop, static_cast<HMENU>(kommando), hInst, ws);
  if (!hwnd) {
    // hwnd is set only by Opret; while it is unset, WM_CREATE never took the state and it is freed
    // here.
    if (!ws->hwnd) Frigiv(ws);
    return 0;
  }
  return hwnd;
}

HWND AabnStatusOversigt(HWND hovedvindue, int kommando) {
  // Through the window factory, with no rectangle, so the factory places it.
  return OpretObjektVindue(hovedvindue, kommando, 0, nullptr);
}
