// The find-events dialogs on the empty template 126: the controls are made
// at WM_INITDIALOG from the starting event, one 15-pixel line each, with
// the event's values painted beside them.
#include "FINDDLG.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "AVSHJAELP.h"
#include "KATALOG.h"
#include "RECPRED.h"
#include "SKEMAVIN.h"
#include "skemadialoger.h"
#include "tavo/assert.h"

namespace {

// Layout in dialog pixels: line height 15, margin 10, check-box column 110, minimum value area
// 220, buttons 80×20, and at most 20 value lines.
constexpr int kLinje = 15;
constexpr int kKant = 10;
constexpr int kBoksBredde = 110;
constexpr int kVaerdiBredde = 220;
constexpr int kKnapB = 80, kKnapH = 20;
constexpr int kMaxLinjer = 20;

// The dialog's record while it runs (also its window data).
RSDS *AktivRSDS = nullptr;

// A property's letter, its check-box id and its label; '&' marks the mnemonic.
struct Egenskab {
  char bogstav;
  int id;
  const char *tekst;
};
// The table's order is the order of the property blocks, K S M L B T, as Linje counts them.
constexpr Egenskab kEgenskaber[] = {
    {'K', IDC_FIND_AKTI, "A&ktiviteter"}, {'S', IDC_FIND_SKFA, "&Skolefag"}, {'M', IDC_FIND_ANFO, "&Medarbejdere"},
    {'L', IDC_FIND_LOKA, "&Lokaler"},     {'B', IDC_FIND_BEM, "&Bemærkning"}, {'T', IDC_FIND_TID, "&Tid"},
};

// Reads the record stored at WM_INITDIALOG; it is null before then.
RSDS *Rsds(HWND dlg) { return reinterpret_cast<RSDS *>(GetWindowLongPtrA(dlg, GWLP_USERDATA)); }

// A subject line is shown only when the first activity's Type field reads "HOLD" or "IVAK".
bool HarSkolefagLinje(const AVS &a) {
  const AktiRec *r = a.aktiAntal && a.aktiTab && a.aktiTab[0] ? TabRec<AktiRec>(tvakti, a.aktiTab[0]) : nullptr;
  return r && (FeltErTekst(r->Type, sizeof r->Type, "HOLD") || FeltErTekst(r->Type, sizeof r->Type, "IVAK"));
}

// 'P' and 'Y' events get no room lines and always get a time line.
bool Saerlig(const AVS &a) { return a.Art == 'P' || a.Art == 'Y'; }

// The value lines of each property, trimmed to 20 in all.
struct Linjer {
  // Line counts of activities, subject, employees, rooms, remarks and time.
  int k = 0, s = 0, m = 0, l = 0, b = 0, t = 0;
  int Ialt() const { return k + s + m + l + b + t; }
};

// Activities, employees and remarks get at least one line even when empty; rooms do too, except
// for 'P' and 'Y' events. When the total exceeds 20, the largest of k, m and l is cut by one at a
// time, with k winning ties. For example, k 15, m 6, l 1, b 1 is 23 lines, and k drops to 12 for
// 20. Once all three are at 1 the loop stops, even above 20.
Linjer BeregnLinjer(const AVS &a) {
  Linjer n;
  n.k = std::max<int>(1, static_cast<int>(a.aktiAntal));
  n.m = std::max<int>(1, static_cast<int>(a.anfoAntal));
  n.l = Saerlig(a) ? 0 : std::max<int>(1, static_cast<int>(a.lokaAntal));
  n.s = HarSkolefagLinje(a) ? 1 : 0;
  n.b = std::max<int>(1, static_cast<int>(a.bemAntal));
  n.t = (a.Lektion == 0 && a.Art == 'S') || Saerlig(a) ? 1 : 0;
  while (n.Ialt() > kMaxLinjer) {
    int *stoerst = &n.k;
    if (n.m > *stoerst) stoerst = &n.m;
    if (n.l > *stoerst) stoerst = &n.l;
    if (*stoerst <= 1) break;
    --*stoerst;
  }
  return n;
}

// Whether the event has a value for the property. A box without one is disabled and left
// unchecked.
bool HarEgenskab(const AVS &a, char b) {
  switch (b) {
    case 'K': return a.aktiAntal != 0;
    case 'S': return a.skfa_id != 0;
    case 'M': return a.anfoAntal != 0;
    case 'L': return a.lokaAntal != 0;
    case 'B': return a.bem_id != 0;
    case 'T': return a.Starttid != 0 || a.Sluttid != 0;
    default: return false;
  }
}

int Linje(const Linjer &n, char b) {
  switch (b) {
    case 'K': return 0;
    case 'S': return n.k;
    case 'M': return n.k + n.s;
    case 'L': return n.k + n.s + n.m;
    case 'B': return n.k + n.s + n.m + n.l;
    default: return n.k + n.s + n.m + n.l + n.b;
  }
}

// The control id travels in the HMENU slot, as it does for child windows.
HWND Knap(HWND dlg, int id, const char *tekst, DWORD stil, int x, int y, int b, int h) {
  return CreateWindowExA(0, "BUTTON", tekst, WS_CHILD | WS_VISIBLE | stil, x, y, b, h, dlg, static_cast<HMENU>(id), 0,
                         nullptr);
}

// A box Opbyg did not create counts as unset.
bool Sat(HWND dlg, int id) { return GetDlgItem(dlg, id) && IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

// The checked property letters (time excluded), then one scope letter: 'F' for foreign, else 'A'
// for all, else 'E'.
std::string SletBogstaver(HWND dlg) {
  std::string s;
  for (const Egenskab &e : kEgenskaber)
    if (e.bogstav != 'T' && Sat(dlg, e.id)) s += e.bogstav;
  s += Sat(dlg, IDC_FIND_FREMMEDE) ? 'F' : Sat(dlg, IDC_FIND_ALLE) ? 'A' : 'E';
  return s;
}

// The dialog's own property r.art is always included, though it has no box, followed by "RE". 'O'
// is kept from the previous letters, and so is 'T' when the event has no lesson. For example, art
// 'M' with activities and rooms checked gives "KMLRE".
std::string RetBogstaver(HWND dlg, const RSDS &r) {
  std::string s;
  for (const Egenskab &e : kEgenskaber)
    if (e.bogstav == r.art || Sat(dlg, e.id)) s += e.bogstav;
  s += "RE";
  if (std::strchr(r.bogstaver, 'O')) s += 'O';
  if (std::strchr(r.bogstaver, 'T') && r.avs.Lektion == 0) s += 'T';
  return s;
}

// The letters are copied, truncated to fit, into the record's own buffer. SKE_STATUSTEKST then
// passes a pointer to that buffer, so the schedule window sees each choice while the dialog is
// still open.
void Send(HWND dlg, const std::string &s) {
  RSDS *r = Rsds(dlg);
  if (!r) return;
  std::snprintf(r->bogstaver, sizeof r->bogstaver, "%s", s.c_str());
  if (r->hwnd && IsWindow(r->hwnd)) SendMessageA(r->hwnd, SKE_STATUSTEKST, 0, reinterpret_cast<LPARAM>(r->bogstaver));
}

// The starting event's values, each on the line of its box: the
// activities, employees and rooms each in the column under its heading, the
// subject and the remarks under the first.
struct Vaerdi {
  // kolonne indexes kOverskrifter; linje counts from the first value line.
  int kolonne, linje;
  std::string tekst;
};

// Values stop at the trimmed line counts. A missing activity or room leaves its line blank. An
// employee shows initials, role and minutes, with negative minutes shown as 0, for example "AB 2
// 45". Remarks go in column 0 on their own lines.
std::vector<Vaerdi> Vaerdier(const RSDS &r) {
  std::vector<Vaerdi> v;
  const Linjer n = BeregnLinjer(r.avs);
  char t[64];
  for (int i = 0; i < n.k && i < static_cast<int>(r.avs.aktiAntal); ++i)
    if (const AktiRec *a = TabRec<AktiRec>(tvakti, r.avs.aktiTab[i])) {
      // The precision bounds the read to the fixed field, which may be full with no terminator.
      std::snprintf(t, sizeof t, "%.*s", static_cast<int>(sizeof a->Aktivitet), a->Aktivitet);
      v.push_back({0, Linje(n, 'K') + i, t});
    }
  for (int i = 0; i < n.m && i < static_cast<int>(r.avs.anfoAntal); ++i) {
    const AnfoRec *f = TabRec<AnfoRec>(tvanfo, r.avs.anfoTab[i]);
    const MedaRec *m = f ? TabRec<MedaRec>(tvmeda, f->meda_id) : nullptr;
    const float min = r.avs.minutTab ? r.avs.minutTab[i] : 0;
    std::snprintf(t, sizeof t, "%.*s %u %.0f", m ? static_cast<int>(sizeof m->Initialer) : 0, m ? m->Initialer : "",
                  r.avs.skemarolTab ? static_cast<unsigned>(r.avs.skemarolTab[i]) : 0u, min < 0 ? 0.0 : min);
    v.push_back({1, Linje(n, 'M') + i, t});
  }
  for (int i = 0; i < n.l && i < static_cast<int>(r.avs.lokaAntal); ++i)
    if (const LokaRec *l = TabRec<LokaRec>(tvloka, r.avs.lokaTab[i])) {
      std::snprintf(t, sizeof t, "%.*s", static_cast<int>(sizeof l->Lokalenr), l->Lokalenr);
      v.push_back({2, Linje(n, 'L') + i, t});
    }
  for (int i = 0; i < n.b && i < static_cast<int>(r.avs.bemAntal); ++i) v.push_back({0, Linje(n, 'B') + i, r.avs.bemTab[i]});
  return v;
}

constexpr const char *kOverskrifter[3] = {"Aktivitet", "Medarbejdere", "Lokaler"};
// Gap between two value columns.
constexpr int kLuft = 8;

// The x of the three columns from the value column's left edge, and the
// width of all three, in the dialog's font: each column as wide as its
// heading or its widest value. Remarks and the subject are not measured:
// they may run on under the next headings, which hold nothing on their lines.
struct Kolonner {
  int x[3] = {0, 0, 0};
  int bredde = 0;
};

// Measures with the dialog's font selected into a window DC, then restores the old font and
// releases the DC.
Kolonner MaalKolonner(HWND dlg, const RSDS &r) {
  Kolonner k;
  HDC dc = GetDC(dlg);
  HGDIOBJ gl = SelectObject(dc, static_cast<HGDIOBJ>(SendMessageA(dlg, WM_GETFONT, 0, 0)));
  auto B = [&](const std::string &t) {
    SIZE sz{0, 0};
    GetTextExtentPoint32A(dc, t.c_str(), static_cast<int>(t.size()), &sz);
    return static_cast<int>(sz.cx);
  };
  int b[3];
  for (int i = 0; i < 3; ++i) b[i] = B(kOverskrifter[i]);
  for (const Vaerdi &v : Vaerdier(r))
    if (v.kolonne > 0 || v.linje < BeregnLinjer(r.avs).k) b[v.kolonne] = std::max(b[v.kolonne], B(v.tekst));
  SelectObject(dc, gl);
  ReleaseDC(dlg, dc);
  // For example, widths 60, 80 and 40 give x = 0, 68, 156 and a total width of 196.
  k.x[1] = b[0] + kLuft;
  k.x[2] = k.x[1] + b[1] + kLuft;
  k.bredde = k.x[2] + b[2];
  return k;
}

void Opbyg(HWND dlg, RSDS *r) {
  static const char *const kTitler[] = {" Find begivenheder der skal slettes", " Find begivenheder der skal rettes",
                                        " Find begivenheder der skal flyttes"};
  // The title is chosen by mode: 'S' for delete, 'R' for change, any other mode for move.
  SetWindowTextA(dlg, kTitler[r->mode == 'S' ? 0 : r->mode == 'R' ? 1 : 2]);
  int y = kKant;
  // The value columns widen the dialog when the event's values need it.
  const int vaerdier = r->fraBegivenhed ? std::max(kVaerdiBredde, MaalKolonner(dlg, *r).bredde + 4) : kVaerdiBredde;
  if (r->fraBegivenhed) {
    const Linjer n = BeregnLinjer(r->avs);
    y += kLinje;  // the headings
    for (const Egenskab &e : kEgenskaber) {
      // Outside delete mode the dialog's own property gets no box; RetBogstaver adds its letter
      // anyway.
      if (r->mode != 'S' && e.bogstav == r->art) continue;
      if (e.bogstav == 'S' && n.s == 0 && !HarEgenskab(r->avs, 'S')) continue;
      if (e.bogstav == 'T' && n.t == 0) continue;
      char tekst[48];
      // Times are split as hours and minutes by /100 and %100; for example, 815 reads "08:15".
      if (e.bogstav == 'T')
        std::snprintf(tekst, sizeof tekst, "%s %02i:%02i - %02i:%02i", e.tekst, static_cast<int>(r->avs.Starttid / 100),
                      static_cast<int>(r->avs.Starttid % 100), static_cast<int>(r->avs.Sluttid / 100),
                      static_cast<int>(r->avs.Sluttid % 100));
      else
        std::snprintf(tekst, sizeof tekst, "%s", e.tekst);
      // The activities box is three-state and starts indeterminate; the other boxes start checked.
      // Each box sits on its block's first line.
      HWND k = Knap(dlg, e.id, tekst, e.bogstav == 'K' ? BS_3STATE : BS_CHECKBOX, kKant,
                    y + Linje(n, e.bogstav) * kLinje, kBoksBredde, kLinje - 1);
      const bool har = HarEgenskab(r->avs, e.bogstav);
      EnableWindow(k, har);
      if (har) CheckDlgButton(dlg, e.id, e.bogstav == 'K' ? BST_INDETERMINATE : BST_CHECKED);
    }
    y += n.Ialt() * kLinje + kKant;
  }
  // Delete mode adds an own/foreign/all group, with own or foreign checked from r->fremmed.
  if (r->mode == 'S') {
    Knap(dlg, IDC_FIND_GRUPPE, "Begivenheder", BS_GROUPBOX, kKant, y, kBoksBredde + vaerdier, 4 * kLinje);
    const int ids[] = {IDC_FIND_EGNE, IDC_FIND_FREMMEDE, IDC_FIND_ALLE};
    const char *tekster[] = {"&Egne", "&Fremmede", "&Alle"};
    for (int i = 0; i < 3; ++i) Knap(dlg, ids[i], tekster[i], BS_CHECKBOX, 2 * kKant, y + (i + 1) * kLinje - 2, 100, kLinje - 1);
    CheckDlgButton(dlg, r->fremmed ? IDC_FIND_FREMMEDE : IDC_FIND_EGNE, BST_CHECKED);
    y += 4 * kLinje + kKant;
  }
  // OK and Fortryd are right-aligned in the width of the margins, the box column and the value
  // area.
  const int bredde = 2 * kKant + kBoksBredde + vaerdier;
  Knap(dlg, IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, bredde - 2 * (kKnapB + kKant), y, kKnapB, kKnapH);
  Knap(dlg, IDCANCEL, "Fortryd", BS_PUSHBUTTON | WS_TABSTOP, bredde - kKnapB - kKant, y, kKnapB, kKnapH);
  // Without a starting event the delete dialog keeps its fixed height.
  const int hoejde = !r->fraBegivenhed && r->mode == 'S'
                         ? 128
                         : y + kKnapH + kKant + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFIXEDFRAME);
  // Only the size changes; SWP_NOMOVE keeps the dialog's position.
  SetWindowPos(dlg, 0, 0, 0, bredde + 2 * GetSystemMetrics(SM_CXFIXEDFRAME), hoejde, SWP_NOMOVE | SWP_NOZORDER);
}

// The values are painted rather than made controls, and they are measured again on every paint.
// Headings sit at the top margin, and values start one line lower, matching the heading line Opbyg
// reserves.
void Tegn(HWND dlg, const RSDS &r) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dlg, &ps);
  if (r.fraBegivenhed) {
    const Kolonner k = MaalKolonner(dlg, r);
    HGDIOBJ gl = SelectObject(dc, static_cast<HGDIOBJ>(SendMessageA(dlg, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    const int x = kKant + kBoksBredde + 4;
    for (int i = 0; i < 3; ++i)
      TextOutA(dc, x + k.x[i], kKant, kOverskrifter[i], static_cast<int>(std::strlen(kOverskrifter[i])));
    for (const Vaerdi &v : Vaerdier(r))
      TextOutA(dc, x + k.x[v.kolonne], kKant + kLinje + v.linje * kLinje, v.tekst.c_str(),
               static_cast<int>(v.tekst.size()));
    SelectObject(dc, gl);
  }
  EndPaint(dlg, &ps);
}

// What both dialogs share: their record, painting and the end.
bool Faelles(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam, INT_PTR *svar) {
  switch (msg) {
    case WM_INITDIALOG: {
      auto *r = reinterpret_cast<RSDS *>(lParam);
      SetWindowLongPtrA(dlg, GWLP_USERDATA, lParam);
      AktivRSDS = r;
      if (r) Opbyg(dlg, r);
      *svar = TRUE;
      return true;
    }
    case WM_PAINT:
      if (RSDS *r = Rsds(dlg)) {
        Tegn(dlg, *r);
        *svar = TRUE;
        return true;
      }
      return false;
    case WM_ERASEBKGND:
      *svar = TRUE;
      return true;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dlg, 2);
        *svar = TRUE;
        return true;
      }
      return false;
    case WM_DESTROY:
      AktivRSDS = nullptr;
      return false;
  }
  return false;
}

// Anything not checked becomes checked. The activities box's indeterminate start therefore turns
// checked on its first click.
void Vend(HWND dlg, int id) {
  const UINT foer = IsDlgButtonChecked(dlg, id);
  CheckDlgButton(dlg, id, foer == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
}

bool ErEgenskab(int id) {
  for (const Egenskab &e : kEgenskaber)
    if (e.id == id) return true;
  return false;
}

// OK sends the letters and ends with 1. A property box toggles. Own, foreign and all behave as one
// radio group. Every change resends the letters at once.
INT_PTR CALLBACK SletProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  INT_PTR svar = FALSE;
  if (Faelles(dlg, msg, wParam, lParam, &svar)) return svar;
  if (msg != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  if (id == IDOK) {
    Send(dlg, SletBogstaver(dlg));
    EndDialog(dlg, 1);
    return TRUE;
  }
  if (ErEgenskab(id)) {
    Vend(dlg, id);
  } else if (id == IDC_FIND_EGNE || id == IDC_FIND_FREMMEDE || id == IDC_FIND_ALLE) {
    for (int k : {IDC_FIND_EGNE, IDC_FIND_FREMMEDE, IDC_FIND_ALLE}) CheckDlgButton(dlg, k, k == id ? BST_CHECKED : BST_UNCHECKED);
  } else {
    return FALSE;
  }
  Send(dlg, SletBogstaver(dlg));
  return TRUE;
}

// OK sends the letters first, then insists on at least one checked property besides r.art. Without
// one, a box explains and the dialog stays open.
INT_PTR CALLBACK RetProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  INT_PTR svar = FALSE;
  if (Faelles(dlg, msg, wParam, lParam, &svar)) return svar;
  if (msg != WM_COMMAND) return FALSE;
  RSDS *r = Rsds(dlg);
  if (!r) return FALSE;
  const int id = LOWORD(wParam);
  if (id == IDOK) {
    const std::string s = RetBogstaver(dlg, *r);
    Send(dlg, s);
    bool andet = false;
    for (const Egenskab &e : kEgenskaber) andet |= e.bogstav != r->art && Sat(dlg, e.id);
    if (!andet) {
      const char *hvad = r->art == 'K' ? "aktivitet" : r->art == 'L' ? "lokaler" : "medarbejder";
      char tekst[96];
      std::snprintf(tekst, sizeof tekst, "Der skal vælges mindst 1 fælles egenskab udover %s", hvad);
      MessageBoxA(dlg, tekst, "Afgrænsning ikke OK", MB_OK | MB_ICONEXCLAMATION);
      return TRUE;
    }
    EndDialog(dlg, 1);
    return TRUE;
  }
  if (!ErEgenskab(id)) return FALSE;
  // The dialog's own property cannot be toggled.
  for (const Egenskab &e : kEgenskaber)
    if (e.id == id && e.bogstav == r->art) return TRUE;
  Vend(dlg, id);
  Send(dlg, RetBogstaver(dlg, *r));
  return TRUE;
}

// The asking schedule window is disabled during the modal dialog, but only when it was enabled
// before. It is re-enabled afterwards if it still exists. Any result but 1, a failure included,
// comes back as 2.
INT_PTR Vis(HWND ejer, RSDS *r, DLGPROC proc) {
  RegistrerSkemaDialoger();
  const bool aktiv = r && r->hwnd && IsWindow(r->hwnd) && IsWindowEnabled(r->hwnd);
  if (aktiv) EnableWindow(r->hwnd, FALSE);
  const INT_PTR svar = DialogBoxParamA(0, MAKEINTRESOURCEA(IDD_FINDBEG), ejer, proc, reinterpret_cast<LPARAM>(r));
  if (aktiv && IsWindow(r->hwnd)) EnableWindow(r->hwnd, TRUE);
  return svar == 1 ? 1 : 2;
}

}  // namespace

// The record is zeroed by calloc, and a failed allocation goes to AssertFailed. The event is put
// in CleanupAVS form; release the record with FrigivRSDS.
RSDS *NyRSDS(HWND hwnd, char art, char mode) {
  auto *r = static_cast<RSDS *>(calloc(1, sizeof(RSDS)));
  if (!r) tavo::AssertFailed("RSDS != NULL", "SKEMA", __LINE__);
  r->hwnd = hwnd;
  r->art = art;
  r->mode = mode;
  CleanupAVS(&r->avs);
  return r;
}

// Releases the event's tables, then the record; null is ignored.
void FrigivRSDS(RSDS *r) {
  if (!r) return;
  CleanupAVS(&r->avs);
  free(r);
}

// Both return 1 for OK and 2 otherwise.
INT_PTR SletDialog(HWND ejer, RSDS *r) { return Vis(ejer, r, SletProc); }
INT_PTR RetDialog(HWND ejer, RSDS *r) { return Vis(ejer, r, RetProc); }
