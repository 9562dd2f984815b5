// The timetable text export.
#include "ExpSkema.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "INDSTIL.h"
#include "KATALOG.h"
#include "PROGVINDUER.h"
#include "REGNING.h"
#include "SIDEFIL.h"
#include "SKEREC.h"
#include "STITAB.h"
#include "TABOPER.h"
#include "eksportdlg.h"
#include "win/controls.h"
#include "win/dlg.h"
#include "win/shellapi.h"

namespace {

constexpr char kSektion[] = "ExpSkema";
constexpr char kFejl[] = "Export Skema - Fejl";

// Answers null for record number 0 and for any number at or past the table's record count, so a
// missing or stale reference leaves the line's field empty instead of reading a row that does not
// exist.
template <class R>
const R *Post(const TabDesc &td, const TabVar &tv, uint32_t nr) {
  if (nr == 0 || nr >= tv.wRecCnt) return nullptr;
  return reinterpret_cast<const R *>(GetRec(&td, &tv, nr));
}

// Copies at most laengde bytes, stops at the first zero byte and cuts to N - 1 so the result is
// always zero-terminated; a 4-byte field "ABCD" with no terminator comes out as "ABCD" in a larger
// buffer.
template <size_t N>
void Kode(char (&ud)[N], const char *felt, size_t laengde) {
  const size_t n = std::min(strnlen(felt, laengde), N - 1);
  memcpy(ud, felt, n);
  ud[n] = 0;
}


// The std::max keeps clamp's upper bound at least 1, so the bounds stay ordered even when the
// period has no weeks; ExpSkemaLinjer then skips its loop.
UgeIndeks Indeks(Dato dato) {
  Uge uge = 0;
  uint8_t dag = 0;
  DatoTilUge(dato, &uge, &dag);
  // A date outside the period addresses no bucket: 0 and AntalUger + 1
  // come to the first and the last week.
  return std::clamp<UgeIndeks>(UgeTilIndeks(uge), 1, std::max<UgeIndeks>(SkemaPeriode.AntalUger, 1));
}

// A follow row's own activity, employment and room replace the first row's when they are nonzero;
// the subject always comes from the first row. The start, end and hours stay zero unless the row
// has no lesson number and both times are set.
ExpSkemaLinje Linje(const SkeRec &forste, const SkeRec &r, Dato dato) {
  ExpSkemaLinje l{};
  if (const AktiRec *a = Post<AktiRec>(tdakti, tvakti, r.akti_id ? r.akti_id : forste.akti_id))
    Kode(l.aktivitet, a->Aktivitet, sizeof a->Aktivitet);
  if (const SkfaRec *f = Post<SkfaRec>(tdskfa, tvskfa, forste.skfa_id)) {
    Kode(l.fag, f->Skolefag, sizeof f->Skolefag);
    // The level character goes straight after the subject code unless it is '-' or zero.
    if (f->Niveau != '-' && f->Niveau != 0) {
      const size_t n = strlen(l.fag);
      l.fag[n] = f->Niveau;
      l.fag[n + 1] = 0;
    }
  }
  if (const AnfoRec *a = Post<AnfoRec>(tdanfo, tvanfo, r.anfo_id ? r.anfo_id : forste.anfo_id))
    if (const MedaRec *m = Post<MedaRec>(tdmeda, tvmeda, a->meda_id)) Kode(l.initialer, m->Initialer, 4);
  if (const LokaRec *lo = Post<LokaRec>(tdloka, tvloka, r.loka_id ? r.loka_id : forste.loka_id))
    Kode(l.lokale, lo->Lokalenr, sizeof lo->Lokalenr);
  l.lektion = r.Lektion;
  l.dato = dato;
  if (r.Lektion == 0 && r.Starttid && r.Sluttid) {
    l.start = r.Starttid;
    l.slut = r.Sluttid;
    // Hours are the KlokMinutter difference divided by 60; a difference of 90 gives 1.5.
    l.timer = (static_cast<float>(KlokMinutter(r.Sluttid)) - static_cast<float>(KlokMinutter(r.Starttid))) / 60.0f;
  }
  return l;
}

// The buffer is emptied first so it holds an empty string even when the control gives no text.
void Tekst(HWND hDlg, int id, char *ud, int n) {
  ud[0] = 0;
  GetDlgItemTextA(hDlg, id, ud, n);
}

// At most 8 characters are read; text that is not a number gives 0, which Godkend reports as not
// filled in.
Dato Tal(HWND hDlg, int id) {
  char buf[9];
  Tekst(hDlg, id, buf, sizeof buf);
  return static_cast<Dato>(strtoul(buf, nullptr, 10));
}

// The chosen full path is split: the file name goes to the name field and the folder in front of
// it goes to the path field.
void Browse(HWND hDlg) {
  char fil[MAX_PATH] = "";
  char mappe[MAX_PATH] = "";
  Tekst(hDlg, IDC_EXPSKEMA_FILNAVN, fil, sizeof fil);
  Tekst(hDlg, IDC_EXPSKEMA_STI, mappe, sizeof mappe);
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = hDlg;
  ofn.lpstrFilter = "Export Skema fil (*.txt)\0*.txt\0";
  ofn.lpstrFile = fil;
  ofn.nMaxFile = sizeof fil;
  ofn.lpstrInitialDir = mappe[0] ? mappe : nullptr;
  ofn.lpstrTitle = "Gem extern skema fil";
  ofn.lpstrDefExt = "txt";
  ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  // A zero file offset means there is no folder part to cut off, so nothing is changed.
  if (!GetSaveFileNameA(&ofn) || ofn.nFileOffset == 0) return;
  SetDlgItemTextA(hDlg, IDC_EXPSKEMA_FILNAVN, fil + ofn.nFileOffset);
  // This overwrites the separator in front of the name; "C:\data\x.txt" with offset 8 leaves
  // "C:\data".
  fil[ofn.nFileOffset - 1] = 0;
  SetDlgItemTextA(hDlg, IDC_EXPSKEMA_STI, fil);
  SetFocus(GetDlgItem(hDlg, IDOK));
}

bool Godkend(HWND hDlg, ExpSkemaValg *v) {
  Tekst(hDlg, IDC_EXPSKEMA_STI, v->sti, sizeof v->sti);
  Tekst(hDlg, IDC_EXPSKEMA_FILNAVN, v->filnavn, sizeof v->filnavn);
  v->fra = Tal(hDlg, IDC_EXPSKEMA_FRA);
  v->til = Tal(hDlg, IDC_EXPSKEMA_TIL);
  // The emptiness checks come before the date checks, and only the first failure is shown.
  const char *fejl = !v->sti[0]          ? "Stien er ikke udfyldt! Det skal den!"
                     : !v->filnavn[0]    ? "Filnavnet er ikke udfyldt! Det skal den!"
                     : v->fra == 0       ? "Fradato er ikke udfyldt! Det skal den!"
                     : v->til == 0       ? "Tildato er ikke udfyldt! Det skal den!"
                     : !GyldigDato(v->fra) ? "Fradato er ikke korrekt!"
                     : !GyldigDato(v->til) ? "Tildato er ikke korrekt!"
                                           : nullptr;
  if (fejl) {
    MessageBoxA(hDlg, fejl, kFejl, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // The settings are written only after every check has passed, so the ini file never keeps
  // rejected input.
  char tal[16];
  WritePrivateProfileStringA(kSektion, "path", v->sti, StiTab.szini);
  WritePrivateProfileStringA(kSektion, "filnavn", v->filnavn, StiTab.szini);
  snprintf(tal, sizeof tal, "%lu", static_cast<unsigned long>(v->fra));
  WritePrivateProfileStringA(kSektion, "startdato", tal, StiTab.szini);
  snprintf(tal, sizeof tal, "%lu", static_cast<unsigned long>(v->til));
  WritePrivateProfileStringA(kSektion, "slutdato", tal, StiTab.szini);
  return true;
}

}  // namespace

// Walks the period weeks from the week of fra to the week of til. In each bucket it takes rows
// that are the first row of their event, have bit 0x40 set and have 0x08 clear. Without supertavo
// it keeps only rows of the own institution. The date test is repeated because a clamped week may
// hold days outside the range.
std::vector<ExpSkemaLinje> ExpSkemaLinjer(Dato fra, Dato til) {
  std::vector<ExpSkemaLinje> linjer;
  const UgeIndeks foerste = Indeks(fra), sidste = Indeks(til);
  for (UgeIndeks i = foerste; i <= sidste && SkemaPeriode.AntalUger; ++i) {
    const Uge uge = IndeksTilUge(i);
    const TabVar *b = SkemabegBucketLaes(uge);
    for (uint32_t r = 1; b && r < b->wRecCnt; ++r) {
      const SkeRec &s = *Post<SkeRec>(tdske, *b, r);
      if (s.Forste != r || (s.Status & 0x48) != 0x40) continue;
      if (!GlobalIndstillinger.supertavo && s.Ejer != GlobalIndstillinger.insnr) continue;
      const Dato dato = UgeDagTilDato(uge, s.Dag);
      if (dato < fra || dato > til) continue;
      // The rows of one event follow its first row; the scan stops at the first row that belongs
      // to another event.
      for (uint32_t k = r; k < b->wRecCnt; ++k) {
        const SkeRec &rk = *Post<SkeRec>(tdske, *b, k);
        if (k != r && rk.Forste != r) break;
        linjer.push_back(Linje(s, rk, dato));
      }
    }
  }
  // Key example: initials "AB" padded to 5 characters, then the date digits, then the lesson as
  // two digits. Stable sorting keeps bucket order for equal keys.
  auto noegle = [](const ExpSkemaLinje &l) {
    char buf[40];
    snprintf(buf, sizeof buf, "%-*s%ld%02d", 5, l.initialer, static_cast<long>(l.dato), l.lektion);
    return std::string(buf);
  };
  std::vector<std::pair<std::string, size_t>> orden;
  for (size_t i = 0; i < linjer.size(); ++i) orden.emplace_back(noegle(linjer[i]), i);
  std::stable_sort(orden.begin(), orden.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
  std::vector<ExpSkemaLinje> ud;
  ud.reserve(linjer.size());
  for (const auto &o : orden) ud.push_back(linjer[o.second]);
  return ud;
}

INT_PTR CALLBACK ExpSkemaDialog(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      // The ExpSkemaValg passed in is kept in DWLP_USER and is filled by Godkend when OK is
      // pressed.
      SetWindowLongPtrA(hDlg, DWLP_USER, lParam);
      char sti[261], fil[261];
      GetPrivateProfileStringA(kSektion, "path", "", sti, sizeof sti, StiTab.szini);
      GetPrivateProfileStringA(kSektion, "filnavn", "", fil, sizeof fil, StiTab.szini);
      // With no saved path, the data folder is used. Its trailing backslash is dropped unless the
      // path has 3 characters or fewer, so a root such as "C:\" keeps it.
      if (!sti[0]) {
        snprintf(sti, sizeof sti, "%s", StiTab.szdata);
        const size_t n = strlen(sti);
        if (n > 3 && sti[n - 1] == '\\') sti[n - 1] = 0;
      }
      const UINT fra = GetPrivateProfileIntA(kSektion, "startdato", 0, StiTab.szini);
      const UINT til = GetPrivateProfileIntA(kSektion, "slutdato", 0, StiTab.szini);
      SetDlgItemTextA(hDlg, IDC_EXPSKEMA_FILNAVN, fil);
      SetDlgItemTextA(hDlg, IDC_EXPSKEMA_STI, sti);
      if (fra) SetDlgItemInt(hDlg, IDC_EXPSKEMA_FRA, fra, FALSE);
      if (til) SetDlgItemInt(hDlg, IDC_EXPSKEMA_TIL, til, FALSE);
      // Focus goes to the first empty field among path and file name, otherwise to the from date.
      const int fokus = !sti[0] ? IDC_EXPSKEMA_STI : !fil[0] ? IDC_EXPSKEMA_FILNAVN : IDC_EXPSKEMA_FRA;
      SetFocus(GetDlgItem(hDlg, fokus));
      // FALSE because focus was set here; TRUE would let the dialog move it to its default
      // control.
      return FALSE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_EXPSKEMA_BROWSE:
          Browse(hDlg);
          return TRUE;
        case IDOK:
          if (Godkend(hDlg, reinterpret_cast<ExpSkemaValg *>(GetWindowLongPtrA(hDlg, DWLP_USER))))
            EndDialog(hDlg, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(hDlg, IDCANCEL);
          return TRUE;
      }
      break;
  }
  return FALSE;
}

void ExpSkema() {
  auto valg = std::make_unique<ExpSkemaValg>();
  RegistrerEksportDialoger();
  if (DialogBoxParamA(0, MAKEINTRESOURCE(IDD_EXPSKEMA), hwndHoved, ExpSkemaDialog,
                      reinterpret_cast<LPARAM>(valg.get())) != IDOK)
    return;
  const std::string navn = std::string(valg->sti) + "\\" + valg->filnavn;
  // Mode "w" truncates an existing file of that name.
  FILE *f = fopen(navn.c_str(), "w");
  if (!f) {
    char tekst[700];
    snprintf(tekst, sizeof tekst, "Export af skema kan ikke fortsætte,\n da filen '%s' ikke kunne oprettes !",
             navn.c_str());
    MessageBoxA(hwndHoved, tekst, kFejl, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  int antal = 0;
  for (const ExpSkemaLinje &l : ExpSkemaLinjer(valg->fra, valg->til)) {
    // One comma-separated line per row: activity, subject, initials, room, date, lesson, start,
    // end, and hours as a float.
    fprintf(f, "%s,%s,%s,%s,%i,%i,%i,%i,%f\n", l.aktivitet, l.fag, l.initialer, l.lokale, static_cast<int>(l.dato),
            l.lektion, static_cast<int>(l.start), static_cast<int>(l.slut), l.timer);
    ++antal;
  }
  // The error flag must be read before fclose, because the stream cannot be asked afterwards.
  const bool skrevet = !ferror(f);
  if (fclose(f) != 0 || !skrevet) {
    // A full disk must not be reported as a finished export.
    char tekst[700];
    snprintf(tekst, sizeof tekst, "Export af skema fejlede,\n da filen '%s' ikke kunne skrives !", navn.c_str());
    MessageBoxA(hwndHoved, tekst, kFejl, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  char tekst[200];
  snprintf(tekst, sizeof tekst, "Export af skema er færdig.\nDer blev exporteret %i skema begivenheder.", antal);
  MessageBoxA(hwndHoved, tekst, "Export Skema", MB_OK | MB_ICONINFORMATION);
}
