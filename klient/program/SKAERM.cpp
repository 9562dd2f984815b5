// The user's nine saved screens ("Egne vinduer") in ini\skrm.ini.
#include "SKAERM.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "ELEMENT.h"
#include "GEMNING.h"
#include "LOGFIL.h"
#include "OBJVINDUE.h"
#include "PROGVINDUER.h"
#include "STITAB.h"
#include "VINDUER.h"
#include "skaermdlg.h"

// HentSkaerm sets this to any number from 1 to 9 before it reads the slot's name, so a free slot
// in that range also becomes the current screen.
uint8_t aktuelSkaerm = 0;
// HentSkaerm adds one for every window of a screen it tries to open, before the factory call, so a
// window the factory does not make is counted too.
uint32_t &gendanneVinduer = SkaermGendannes;
// AabnKaskadeVindue puts this back at the corner on a restart, on an empty window list or when
// less than 150 x 100 of the desktop is left, and moves it on only after a window was made.
POINT kaskadePos = {0, 0};

namespace {

// The captions of the message boxes in the save, rename and delete dialogs.
constexpr const char *kGemTitel = "Gem aktuel skærm";
constexpr const char *kOmdoebTitel = "Gem nyt navn";
constexpr const char *kSletTitel = "Slet aktuel skærm";

// The ini section of slot nr, e.g. 3 gives "skrm3"; 32 characters hold any long.
void Sektion(char *sek, size_t n, long nr) { std::snprintf(sek, n, "skrm%ld", nr); }

// A missing section or key gives an empty name, which every caller takes as a free slot; navn must
// hold kSkaermNavnLaengde characters.
void LaesNavn(long nr, char *navn) {
  char sek[32];
  Sektion(sek, sizeof sek, nr);
  GetPrivateProfileStringA(sek, "navn", "", navn, kSkaermNavnLaengde, StiTab.szskrm);
}

// A structure value of the screen's section; false when it is missing or
// damaged.
bool LaesStruct(long nr, const char *noegle, void *v, UINT n) {
  // The Win32 struct read fails when the stored size does not match n or its checksum does not
  // agree, so a value of another size counts as damaged.
  char sek[32];
  Sektion(sek, sizeof sek, nr);
  return GetPrivateProfileStructA(sek, noegle, v, n, StiTab.szskrm) != FALSE;
}

// Writes to the file it is given rather than StiTab.szskrm, because the writers run as callbacks
// that receive the file to write; the cast only meets the Win32 signature.
bool SkrivStruct(const char *fil, const char *sek, const char *noegle, const void *v, UINT n) {
  return WritePrivateProfileStructA(sek, noegle, const_cast<void *>(v), n, fil) != FALSE;
}

// 0 when there is no main window; every caller then does nothing.
HMENU HovedMenu() { return hwndHoved ? GetMenu(hwndHoved) : 0; }

// navnFoerst picks the argument order the format expects: the save and rename texts take the
// number and then the name, the delete text the name and then the number. A text over 299
// characters is cut by snprintf.
int DlgBox(HWND ejer, const char *titel, UINT type, const char *format, long nr, const char *navn, bool navnFoerst) {
  char tekst[300];
  if (navnFoerst)
    std::snprintf(tekst, sizeof tekst, format, navn, nr);
  else
    std::snprintf(tekst, sizeof tekst, format, nr, navn);
  return MessageBoxA(ejer, tekst, titel, type);
}

// ---- Saving ----

struct GemData {
  // Points into GemSkaerm's buffer and lives only for the save.
  const char *navn;
  // The main window in screen coordinates, or all zeros without a main window.
  RECT hoved;
  // Kept in step with rekter: entry k becomes the keys deskK_id and deskK_rect.
  std::vector<int32_t> typer;
  std::vector<RECT> rekter;
};

// The callback that GemSkaerm hands to GemSkrmLayout with the gathered windows; it writes slot n's
// section into fil.
bool SkrivSkaerm(const char *fil, long n, void *data) {
  const auto *g = static_cast<const GemData *>(data);
  char sek[32];
  Sektion(sek, sizeof sek, n);
  // The whole section goes first. If an old screen had 5 windows and the new one has 3, desk3 and
  // desk4 would otherwise stay, and LaesSkaermVinduer, which reads until the first missing key,
  // would restore them too.
  WritePrivateProfileStringA(sek, nullptr, nullptr, fil);
  // The screen size at saving; PlacerHovedvindue and HentSkaerm compare it with the size on
  // restoring.
  const int32_t cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  // The first failed write ends with false, and the section may then be left part-written.
  if (!WritePrivateProfileStringA(sek, "navn", g->navn, fil) || !SkrivStruct(fil, sek, "skrm_cx", &cx, 4) ||
      !SkrivStruct(fil, sek, "skrm_cy", &cy, 4) || !SkrivStruct(fil, sek, "main_rect", &g->hoved, sizeof(RECT)))
    return false;
  // Every gathered window is written; LaesSkaermVinduer reads back at most kSkaermVinduer of them.
  for (size_t k = 0; k < g->typer.size(); ++k) {
    char noegle[32];
    std::snprintf(noegle, sizeof noegle, "desk%ld_id", static_cast<long>(k));
    if (!SkrivStruct(fil, sek, noegle, &g->typer[k], 4)) return false;
    std::snprintf(noegle, sizeof noegle, "desk%ld_rect", static_cast<long>(k));
    if (!SkrivStruct(fil, sek, noegle, &g->rekter[k], sizeof(RECT))) return false;
  }
  return true;
}

// The windows back to front with the student planning window first, so
// that window 0 is always a window and the list has no gap.
void SamlVinduer(GemData &g) {
  // The desktop's client origin in screen coordinates, so the rectangles are saved relative to it;
  // without a desktop they stay in screen coordinates.
  POINT o = {0, 0};
  if (hwndDesktop) ClientToScreen(hwndDesktop, &o);
  std::vector<HWND> vinduer;
  // Taken from the tail along forrige.
  for (VinduesNode *v = VinduesListe.hale; v; v = v->forrige) vinduer.push_back(v->hwnd);
  // Round 0 takes only student planning windows and round 1 all the others. Example: a list of A
  // (type 5), B (student plan) and C (type 7) is saved as B, A, C.
  for (int runde = 0; runde < 2; ++runde)
    for (HWND h : vinduer) {
      // Each window answers VINDUE_ART with its type; a status window answers with its command.
      const int32_t type = static_cast<int32_t>(SendMessageA(h, VINDUE_ART, 0, 0));
      if ((type == kElevPlanType) != (runde == 0)) continue;
      RECT r;
      GetWindowRect(h, &r);
      g.typer.push_back(type);
      g.rekter.push_back(RECT{r.left - o.x, r.top - o.y, r.right - o.x, r.bottom - o.y});
    }
}

// ---- Restoring ----

void PlacerHovedvindue(long n) {
  RECT r;
  int32_t cx = 0, cy = 0;
  // Nothing happens without a main window or a readable main_rect. A missing skrm_cx or skrm_cy
  // stays 0 and so counts as another screen size.
  if (!hwndHoved || !LaesStruct(n, "main_rect", &r, sizeof r)) return;
  LaesStruct(n, "skrm_cx", &cx, 4);
  LaesStruct(n, "skrm_cy", &cy, 4);
  const bool sammeSkaerm = cx == GetSystemMetrics(SM_CXSCREEN) && cy == GetSystemMetrics(SM_CYSCREEN);
  // A negative corner marks a maximised window. On the same screen size it is maximised again;
  // otherwise it keeps its size at the corner, e.g. {-8,-8,1928,1088} becomes {0,0,1936,1096}.
  if (r.left < 0 || r.top < 0) {
    // Saved maximised.
    if (sammeSkaerm) {
      ShowWindow(hwndHoved, SW_SHOWMAXIMIZED);
      return;
    }
    r = RECT{0, 0, r.right - r.left, r.bottom - r.top};
  }
  // The window is shown normal first, so that MoveWindow sets its restored place and not that of a
  // maximised window.
  ShowWindow(hwndHoved, SW_SHOWNORMAL);
  MoveWindow(hwndHoved, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

void LukSkaermensVinduer() {
  // The plan window survives only when it is the foremost window; otherwise it is destroyed and
  // dropped from the list before the rest close, and the element cells are cleared in both cases.
  HWND forrest = VinduesListeForrest();
  if (forrest && GetWindowLongA(forrest, GWL_ID) == kPlanVindueType) {
    LukVinduerUndtagPlan();
  } else {
    if (HWND plan = FindVindueType(kPlanVindueType)) {
      DestroyWindow(plan);
      VinduesListeFjern(plan);
    }
    LukVinduerUndtagPlan();
  }
  CloseAllElements();
}

// ---- The dialogs ----

SkaermDlgRec *Rec(HWND hDlg) { return reinterpret_cast<SkaermDlgRec *>(GetWindowLongPtrA(hDlg, DWLP_USER)); }

// Fills the record and the combo box with the free slots or the used ones.
void FyldGenveje(HWND hDlg, SkaermDlgRec *rec, bool ledige) {
  // Navne is indexed by slot number 1..9, so row 0 stays unused. Nr maps the combo index to a
  // slot: with slots 2 and 5 in use, the rename list reads "Ctrl+Shift+2" and "Ctrl+Shift+5" and
  // Nr is {2,5}.
  rec->hDlg = hDlg;
  rec->Antal = 0;
  for (int n = 1; n <= kAntalSkaerme; ++n) {
    LaesNavn(n, rec->Navne[n]);
    // With ledige set (the save dialog) only empty names are kept; otherwise (rename, delete) only
    // used ones.
    if ((rec->Navne[n][0] == '\0') != ledige) continue;
    rec->Nr[rec->Antal++] = n;
    char tekst[32];
    std::snprintf(tekst, sizeof tekst, "Ctrl+Shift+%d", n);
    SendDlgItemMessageA(hDlg, IDC_SKAERM_GENVEJ, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(tekst));
  }
  // 79 characters, so that a typed name and its terminator fit the 80 of kSkaermNavnLaengde.
  SendDlgItemMessageA(hDlg, IDC_SKAERM_NAVN, EM_LIMITTEXT, kSkaermNavnLaengde - 1, 0);
  // With no entry nothing is selected, so ValgtSkaerm gives 0 and OK does nothing.
  if (rec->Antal > 0) SendDlgItemMessageA(hDlg, IDC_SKAERM_GENVEJ, CB_SETCURSEL, 0, 0);
}

// The screen at the combo box's selection, or 0.
int ValgtSkaerm(HWND hDlg, const SkaermDlgRec *rec) {
  // CB_GETCURSEL gives CB_ERR (-1) when nothing is selected, which falls outside the range and
  // gives 0.
  const LRESULT i = SendDlgItemMessageA(hDlg, IDC_SKAERM_GENVEJ, CB_GETCURSEL, 0, 0);
  return i >= 0 && i < rec->Antal ? rec->Nr[i] : 0;
}

// Fills the name box with the selected slot's stored name, so that renaming starts from it; it is
// empty when nothing is selected.
void VisValgtNavn(HWND hDlg, const SkaermDlgRec *rec) {
  const int n = ValgtSkaerm(hDlg, rec);
  SetDlgItemTextA(hDlg, IDC_SKAERM_NAVN, n ? rec->Navne[n] : "");
}

// The name box's text; false, with the box shown and the focus back in the
// name box, when it is empty.
bool HentNavn(HWND hDlg, char *navn, const char *titel) {
  GetDlgItemTextA(hDlg, IDC_SKAERM_NAVN, navn, kSkaermNavnLaengde);
  if (navn[0]) return true;
  MessageBoxA(hDlg, "Der skal angives et navn", titel, MB_OK | MB_ICONEXCLAMATION);
  SetFocus(GetDlgItem(hDlg, IDC_SKAERM_NAVN));
  return false;
}

struct NavnData {
  // The slot number 1..9.
  long n;
  const char *navn;  // null: the section goes
};

// The callback for RetSkrmFil. A rename writes only the "navn" key and keeps the windows; a delete
// removes the whole section and reports true whatever the write returned.
bool SkrivNavn(const char *fil, void *data) {
  const auto *d = static_cast<const NavnData *>(data);
  char sek[32];
  Sektion(sek, sizeof sek, d->n);
  if (d->navn) return WritePrivateProfileStringA(sek, "navn", d->navn, fil) != FALSE;
  WritePrivateProfileStringA(sek, nullptr, nullptr, fil);
  return true;
}

// Renames or deletes screen n with the menu listed again; a failure is
// shown.
void RetSkaerm(HWND hDlg, long n, const char *navn) {
  // The entries are removed before the change and listed again after it, because VisSkaermeIMenu
  // only appends; this also runs when the write fails.
  FjernSkaermeFraMenu();
  NavnData d{n, navn};
  if (!RetSkrmFil(SkrivNavn, &d)) {
    LogPrintf("** Fejl: skrm%ld kunne ikke rettes i %s\n", n, StiTab.szskrm);
    GemFejl fejl{};
    // A box is shown only when SidsteGemFejl has a fault to describe; the log line is written in
    // any case.
    if (SidsteGemFejl(&fejl)) VisGemFejl(hDlg, fejl);
  }
  VisSkaermeIMenu();
}

// lParam is the record that VisSkaermDialog passed; it is stored first, so that every later
// message of the dialog reaches it through Rec.
INT_PTR Init(HWND hDlg, LPARAM lParam, bool ledige) {
  SetWindowLongPtrA(hDlg, DWLP_USER, lParam);
  FyldGenveje(hDlg, reinterpret_cast<SkaermDlgRec *>(lParam), ledige);
  return TRUE;
}

}  // namespace

// ---- Saved screens ----

int LaesSkaermVinduer(const char *fil, long n, SkaermVindue ud[kSkaermVinduer]) {
  // A missing desk0_id is skipped and a later gap ends the list. k stays below kSkaermVinduer, so
  // antal never passes the size of ud.
  char sek[32];
  Sektion(sek, sizeof sek, n);
  int antal = 0;
  for (long k = 0; k < kSkaermVinduer; ++k) {
    char noegle[32];
    std::snprintf(noegle, sizeof noegle, "desk%ld_id", k);
    int32_t type = 0;
    if (!GetPrivateProfileStructA(sek, noegle, &type, 4, fil)) {
      // Screens saved without a student planning window began at window 1.
      if (k == 0) continue;
      break;
    }
    // Type 0 or a negative type ends the list.
    if (type < 1) break;
    SkaermVindue &v = ud[antal++];
    v.Type = type;
    std::snprintf(noegle, sizeof noegle, "desk%ld_rect", k);
    RECT &r = v.Rekt;
    // The widths are computed in 64 bits, so extreme LONG corners cannot overflow. Example:
    // {10,10,5,40} is turned round, so MedRekt is false and the rectangle becomes zeros.
    v.MedRekt = GetPrivateProfileStructA(sek, noegle, &r, sizeof r, fil) && r.right >= r.left &&
                r.bottom >= r.top && static_cast<int64_t>(r.right) - r.left <= kMaksLaengde &&
                static_cast<int64_t>(r.bottom) - r.top <= kMaksLaengde;
    if (!v.MedRekt) r = RECT{0, 0, 0, 0};
  }
  return antal;
}

// Each axis is moved only when the window lies wholly off it. Example with a width of 1000:
// {1200,…,1500,…} (300 wide) becomes left 700, right 1000; {-400,…,-100,…} becomes 0..300; a
// window wider than the desktop goes to 0. A window partly on the desktop stands as saved.
RECT PaaDesktop(RECT r, LONG bredde, LONG hoejde) {
  const LONG rb = r.right - r.left, rh = r.bottom - r.top;
  if (r.left >= bredde || r.right <= 0) {
    r.left = r.left >= bredde && bredde > rb ? bredde - rb : 0;
    r.right = r.left + rb;
  }
  if (r.top >= hoejde || r.bottom <= 0) {
    r.top = r.top >= hoejde && hoejde > rh ? hoejde - rh : 0;
    r.bottom = r.top + rh;
  }
  return r;
}

bool GemSkaerm(SkaermDlgRec *rec) {
  // Below 1 when the combo box has no selection; nothing is then written.
  const int n = ValgtSkaerm(rec->hDlg, rec);
  if (n < 1) return false;
  char navn[kSkaermNavnLaengde];
  GetDlgItemTextA(rec->hDlg, IDC_SKAERM_NAVN, navn, sizeof navn);
  // The menu entries come off before the write and are listed again after it, whether the write
  // succeeded or failed.
  FjernSkaermeFraMenu();
  GemData g;
  g.navn = navn;
  g.hoved = RECT{0, 0, 0, 0};
  // In screen coordinates, as PlacerHovedvindue moves the main window with them.
  if (hwndHoved) GetWindowRect(hwndHoved, &g.hoved);
  SamlVinduer(g);
  // GemSkrmLayout receives SkrivSkaerm and the gathered data; a failure is shown over the dialog.
  const bool ok = GemSkrmLayout(n, SkrivSkaerm, &g);
  if (!ok) {
    GemFejl fejl{};
    if (SidsteGemFejl(&fejl)) VisGemFejl(rec->hDlg, fejl);
  }
  VisSkaermeIMenu();
  return ok;
}

void HentSkaerm(long n) {
  // Out of range: nothing happens and aktuelSkaerm is unchanged.
  if (n < 1 || n > kAntalSkaerme) return;
  aktuelSkaerm = static_cast<uint8_t>(n);
  char navn[kSkaermNavnLaengde];
  LaesNavn(n, navn);
  if (!navn[0]) return;
  int32_t cx = 0, cy = 0;
  LaesStruct(n, "skrm_cx", &cx, 4);
  LaesStruct(n, "skrm_cy", &cy, 4);
  const int32_t nuCx = GetSystemMetrics(SM_CXSCREEN), nuCy = GetSystemMetrics(SM_CYSCREEN);
  // Only a screen saved larger in either direction is refused. Example: saved at 1920x1080 and now
  // 1600x900 gives the box, and no window is closed; a smaller saved screen is restored.
  if (cx > nuCx || cy > nuCy) {
    char tekst[200];
    std::snprintf(tekst, sizeof tekst,
                  "Skærmen er gemt med en opløsning på %ldx%ld,\nmens den nuværende opløsning kun er %ldx%ld",
                  static_cast<long>(cx), static_cast<long>(cy), static_cast<long>(nuCx), static_cast<long>(nuCy));
    MessageBoxA(hwndHoved, tekst, "Anden skærmopløsning", MB_OK);
    return;
  }
  // The order matters: the old windows close, the main window takes its place, the desktop area is
  // freed and the element layout loaded, and only then are the windows placed against the
  // desktop's new size.
  LukSkaermensVinduer();
  PlacerHovedvindue(n);
  if (hwndDesktop) SendMessageA(hwndDesktop, ELEMENT_FRIT_AREAL, 0, 0);
  LoadSkrmLayout(n);

  SkaermVindue vinduer[kSkaermVinduer];
  const int antal = LaesSkaermVinduer(StiTab.szskrm, n, vinduer);
  // Inclusive of the right and bottom edges, hence +1.
  const LONG bredde = DesktopRect.right - DesktopRect.left + 1, hoejde = DesktopRect.bottom - DesktopRect.top + 1;
  HWND elevplan = 0;
  for (int k = 0; k < antal; ++k) {
    ++gendanneVinduer;
    RECT r = vinduer[k].Rekt;
    // A rectangle that is not usable goes to the factory as null, which then places the window
    // itself.
    if (vinduer[k].MedRekt) r = PaaDesktop(r, bredde, hoejde);
    HWND h = OpretObjektVindue(hwndHoved, vinduer[k].Type, 0, vinduer[k].MedRekt ? &r : nullptr);
    if (h && vinduer[k].Type == kElevPlanType) elevplan = h;
  }
  // The last student planning window made is activated, and every window is then asked to repaint.
  if (elevplan) {
    SendMessageA(elevplan, VINDUE_AKTIVER, 0, 0);
    SendTilAlleVinduer(WM_PAINT, 0, 0, 0);
  }
}

void VisSkaermeIMenu() {
  HMENU menu = HovedMenu();
  if (!menu) return;
  BOOL fundet = FALSE;
  HMENU holder = 0;
  int pos = 0;
  // The slot entries go into the popup that holds the save entry.
  FindMenuPunkt(menu, &fundet, &holder, &pos, kMenuGemSkaerm);
  int antal = 0;
  if (fundet) {
    for (int n = 1; n <= kAntalSkaerme; ++n) {
      char navn[kSkaermNavnLaengde];
      LaesNavn(n, navn);
      if (!navn[0]) continue;
      // A separator goes in before the first named slot only. Each entry's id is kMenuSkaermSkille
      // + slot, so the id tells the slot, and "&3 . name" makes the digit its access key.
      if (antal++ == 0) AppendMenuA(holder, MF_SEPARATOR, kMenuSkaermSkille, nullptr);
      char tekst[kSkaermNavnLaengde + 16];
      std::snprintf(tekst, sizeof tekst, "&%d . %s", n, navn);
      AppendMenuA(holder, MF_STRING, kMenuSkaermSkille + n, tekst);
    }
  }
  // Rename and delete are greyed when no screen is listed, and save when all nine slots are used.
  // Without the save entry in the menu nothing is listed, so rename and delete are greyed then
  // too.
  const UINT redigering = antal > 0 ? MF_ENABLED : MF_GRAYED;
  EnableMenuItem(menu, kMenuOmdoebSkaerm, MF_BYCOMMAND | redigering);
  EnableMenuItem(menu, kMenuSletSkaerm, MF_BYCOMMAND | redigering);
  EnableMenuItem(menu, kMenuGemSkaerm, MF_BYCOMMAND | (antal == kAntalSkaerme ? MF_GRAYED : MF_ENABLED));
}

void FjernSkaermeFraMenu() {
  HMENU menu = HovedMenu();
  if (!menu) return;
  // Every slot's entry, so that one whose name went from the file meanwhile
  // does not stay behind.
  for (UINT id = kMenuSkaermSkille + 1; id <= kMenuSkaermSkille + kAntalSkaerme; ++id)
    RemoveMenu(menu, id, MF_BYCOMMAND);
  // The separator is not found by its command; it is taken by position
  // from the popup that holds the entries.
  BOOL fundet = FALSE;
  HMENU holder = 0;
  int pos = 0;
  FindMenuPunkt(menu, &fundet, &holder, &pos, kMenuGemSkaerm);
  if (!fundet) return;
  // The popup is walked from the end, so removing by position does not shift the items still to be
  // visited; popups are skipped.
  for (int i = GetMenuItemCount(holder) - 1; i >= 0; --i)
    if (GetMenuItemID(holder, i) == kMenuSkaermSkille && !GetSubMenu(holder, i))
      RemoveMenu(holder, static_cast<UINT>(i), MF_BYPOSITION);
}

INT_PTR CALLBACK GemSkaermDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      // With no window open the dialog ends at once with IDCANCEL, before any slot is listed.
      if (VinduesListeAntal() == 0) {
        MessageBoxA(hDlg, "Der skal være mindst 1 desktopvindue.", kGemTitel, MB_OK | MB_ICONEXCLAMATION);
        EndDialog(hDlg, IDCANCEL);
        return TRUE;
      }
      Init(hDlg, lParam, true);
      SetFocus(GetDlgItem(hDlg, IDC_SKAERM_NAVN));
      // FALSE keeps the focus just set in the name box instead of the default one.
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        SkaermDlgRec *rec = Rec(hDlg);
        char navn[kSkaermNavnLaengde];
        const int n = ValgtSkaerm(hDlg, rec);
        // With no slot or an empty name the dialog stays open.
        if (!n || !HentNavn(hDlg, navn, kGemTitel)) return TRUE;
        if (DlgBox(hDlg, kGemTitel, MB_OKCANCEL,
                   "Ønsker du at gemme denne skærm under genvejstasten 'Ctrl+Shift+%ld', med navnet '%s'", n, navn,
                   false) == IDOK) {
          // The dialog ends with IDOK even when the save failed, as GemSkaerm has already shown
          // why.
          GemSkaerm(rec);
          EndDialog(hDlg, IDOK);
        }
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(hDlg, IDCANCEL);
        return TRUE;
      }
      break;
  }
  return FALSE;
}

INT_PTR CALLBACK OmdoebSkaermDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      Init(hDlg, lParam, false);
      VisValgtNavn(hDlg, Rec(hDlg));
      return TRUE;
    case WM_COMMAND:
      // A new selection brings that slot's stored name into the box.
      if (LOWORD(wParam) == IDC_SKAERM_GENVEJ && HIWORD(wParam) == CBN_SELCHANGE) {
        VisValgtNavn(hDlg, Rec(hDlg));
        return TRUE;
      }
      if (LOWORD(wParam) == IDOK) {
        char navn[kSkaermNavnLaengde];
        const int n = ValgtSkaerm(hDlg, Rec(hDlg));
        if (!n || !HentNavn(hDlg, navn, kOmdoebTitel)) return TRUE;
        if (DlgBox(hDlg, kOmdoebTitel, MB_OKCANCEL,
                   "Ønsker du at ændre genvejstasten 'Ctrl+Shift+%ld', til navnet '%s'", n, navn, false) == IDOK) {
          // Only the name changes; the saved windows stay.
          RetSkaerm(hDlg, n, navn);
          EndDialog(hDlg, IDOK);
        }
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(hDlg, IDCANCEL);
        return TRUE;
      }
      break;
  }
  return FALSE;
}

INT_PTR CALLBACK SletSkaermDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      Init(hDlg, lParam, false);
      VisValgtNavn(hDlg, Rec(hDlg));
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDC_SKAERM_GENVEJ && HIWORD(wParam) == CBN_SELCHANGE) {
        VisValgtNavn(hDlg, Rec(hDlg));
        return TRUE;
      }
      if (LOWORD(wParam) == IDOK) {
        SkaermDlgRec *rec = Rec(hDlg);
        const int n = ValgtSkaerm(hDlg, rec);
        if (!n) return TRUE;
        // navnFoerst is true because this text has the name before the number.
        if (DlgBox(hDlg, kSletTitel, MB_OKCANCEL, "Ønsker du at slette skærmen '%s' med genvejstasten 'Ctrl+Shift+%ld'",
                   n, rec->Navne[n], true) == IDOK) {
          // A null name removes the whole section, which frees the slot.
          RetSkaerm(hDlg, n, nullptr);
          EndDialog(hDlg, IDOK);
        }
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(hDlg, IDCANCEL);
        return TRUE;
      }
      break;
  }
  return FALSE;
}

INT_PTR VisSkaermDialog(HWND ejer, int dialog) {
  // Any other dialog id gives 0 and opens nothing.
  DLGPROC proc = dialog == IDD_GEM_SKAERM      ? GemSkaermDlgProc
                 : dialog == IDD_OMDOEB_SKAERM ? OmdoebSkaermDlgProc
                 : dialog == IDD_SLET_SKAERM   ? SletSkaermDlgProc
                                               : nullptr;
  if (!proc) return 0;
  RegistrerSkaermDialoger();
  // The record lives on this stack frame, which outlasts the modal dialog because DialogBoxParamA
  // returns only when the dialog ends.
  SkaermDlgRec rec{};
  return DialogBoxParamA(hInst, MAKEINTRESOURCE(dialog), ejer, proc, reinterpret_cast<LPARAM>(&rec));
}

// ---- The cascade ----

HWND AabnKaskadeVindue(HWND hoved, int type, LPARAM lParam, bool genstart) {
  // Windows are made with the window list still empty, or on a restart, start at the desktop's
  // corner.
  if (genstart || VinduesListeAntal() == 0) kaskadePos = POINT{0, 0};
  const LONG bredde = DesktopRect.right - DesktopRect.left + 1, hoejde = DesktopRect.bottom - DesktopRect.top + 1;
  // Example on an 800x600 desktop with a 19-pixel caption: the step is 22, and once x reaches 660
  // (660+150 > 800) the next window goes back to the corner.
  if (kaskadePos.x + 150 > bredde || kaskadePos.y + 100 > hoejde) kaskadePos = POINT{0, 0};
  // The right and bottom are the desktop's width and height, not the corner plus a size; the
  // rectangle goes to the factory as it is.
  const RECT r = {kaskadePos.x, kaskadePos.y, bredde, hoejde};
  HWND h = OpretObjektVindue(hoved, type, lParam, &r);
  if (h) {
    const LONG skridt = GetSystemMetrics(SM_CYCAPTION) + 3;
    kaskadePos.x += skridt;
    kaskadePos.y += skridt;
  }
  return h;
}

// ---- Menu helpers ----

void FindMenuPunkt(HMENU menu, BOOL *fundet, HMENU *holder, int *pos, UINT id) {
  *fundet = FALSE;
  // Depth first: a popup's items are searched before the items that follow it, and the search
  // stops at the first match. *fundet is cleared at every level.
  if (!menu) return;
  const int antal = GetMenuItemCount(menu);
  for (int i = 0; i < antal; ++i) {
    if (HMENU under = GetSubMenu(menu, i)) {
      FindMenuPunkt(under, fundet, holder, pos, id);
      if (*fundet) return;
    } else if (GetMenuItemID(menu, i) == id) {
      *fundet = TRUE;
      *holder = menu;
      *pos = i;
      return;
    }
  }
}

// Only the top-level positions are returned; each popup is searched to any depth for kMenuNyheder.
void FindNyhederMenuPos(HMENU menu, BOOL *fundet, int *pos) {
  *fundet = FALSE;
  if (!menu) return;
  const int antal = GetMenuItemCount(menu);
  for (int i = 0; i < antal; ++i) {
    HMENU under = GetSubMenu(menu, i);
    if (!under) continue;
    BOOL f = FALSE;
    HMENU h = 0;
    int p = 0;
    FindMenuPunkt(under, &f, &h, &p, kMenuNyheder);
    if (f) {
      *fundet = TRUE;
      *pos = i;
      return;
    }
  }
}

void FjernMenuPunkt(UINT id) {
  BOOL fundet = FALSE;
  HMENU holder = 0;
  int pos = 0;
  FindMenuPunkt(HovedMenu(), &fundet, &holder, &pos, id);
  if (!fundet) return;
  // The entry is removed by its position in the popup that holds it, and the menu bar is drawn
  // again.
  RemoveMenu(holder, static_cast<UINT>(pos), MF_BYPOSITION);
  DrawMenuBar(hwndHoved);
}

void TilfoejEksternImportMenu() {
  HMENU menu = HovedMenu();
  BOOL fundet = FALSE;
  HMENU holder = 0;
  int pos = 0;
  // When the entry is already there nothing is added, so repeated calls add it once.
  FindMenuPunkt(menu, &fundet, &holder, &pos, kMenuEksternImport);
  if (fundet) return;
  // Appended at the end of the popup that holds the Untis entry; nothing is added when that entry
  // is missing.
  FindMenuPunkt(menu, &fundet, &holder, &pos, kMenuUntisImport);
  if (fundet) AppendMenuA(holder, MF_STRING, kMenuEksternImport, "Ekstern skema import");
}
