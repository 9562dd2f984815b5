// Load all and save all, with their wait dialog and the occasions that call them.
#include "HENTGEM.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "BESKEDER.h"
#include "DATO.h"
#include "ELVRELLOKAL.h"
#include "FOELGEFIL.h"
#include "GEMNING.h"
#include "INDSTIL.h"
#include "LOGFIL.h"
#include "NULSTIL.h"
#include "RECPRED.h"
#include "SIDEFIL.h"
#include "STITAB.h"
#include "TABOPER.h"
#include "TABREG.h"
#include "TALTAB.h"
#include "TAVODATA.h"
#include "tavo/assert.h"
#include "tavo/linuxpath.h"
#include "tavo/sider.h"
#include "win/controls.h"
#include "win/dlg.h"

std::atomic<uint32_t> DataAendret{0};
SnapshotKopi SidsteSnapshotKopi;
DWORD VenteDialogLukPause = 1000;
HentGemKroge HentGemKrog = {};

namespace {

// Tables that the last load could not read, by registry position, and
// whether it stopped before the side files.
std::vector<uint8_t> IkkeHentet;
bool SideFilerIkkeHentet = false;

bool TabelHentet(size_t i) { return i >= IkkeHentet.size() || !IkkeHentet[i]; }

void Tekst(HWND hDlg, UINT msg, const char *tekst) {
  if (hDlg) SendMessageA(hDlg, msg, 0, reinterpret_cast<LPARAM>(tekst));
}


// ---- Files of save all ----

// The size of a file, -1 when it is not there; by its attributes, without
// opening it: the snapshot asks for every table. A file that is there and
// cannot be read fails the save when it reads the file's blocks.
int64_t FilStoerrelse(const char *sti) {
  std::string linuxSti;
  struct stat st{};
  if (!tavo::MapPath(sti, linuxSti) || stat(linuxSti.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

// The steps of save all that the main thread does before the tables are
// written: the local overlap pairs, and the broadcast that makes the open
// windows take over their pending edits.
void GemFoerTabeller() {
  GemLokalElvRel();
  if (HentGemKrog.SendTilAlleVinduer) HentGemKrog.SendTilAlleVinduer(kGemVentende, 0, 0);
}

void GemEfterTabeller(uint8_t fGemGrupper) {
  if (fGemGrupper && HentGemKrog.GemGruppeValg) HentGemKrog.GemGruppeValg();
  GemCntLokaleBeg();
  if (AktiPrioritetMinde) GemAktiPrioriteter();
}

}  // namespace

// ---- The snapshot of the background save ----

struct GemSnapshot {
  // The save, started on the main thread and committed by the save thread.
  std::unique_ptr<Gemning> Gem;
  struct Tabel {
    const TabDesc *pTd;
    TabVar Tv;
  };
  std::vector<Tabel> Tabeller;
  // The side files: their marked buckets copied, the rest from the files.
  std::vector<SideFilUdtag> SideFiler;
  bool fSideFiler = false;
  // The files the data has consumed (HentGemKrog.ForbrugteFiler).
  std::vector<std::string> Forbrugt;
  std::vector<FoelgeFil> Foelge;
  // The taking of the tables' marks this save settles (TagneMaerker).
  uint32_t Gen = 0;

  ~GemSnapshot() {
    for (auto &t : Tabeller) {
      tavo::FrigivSider(t.Tv.pbTab, static_cast<size_t>(t.Tv.AllocAntal) * t.pTd->RecSize);
      free(t.Tv.pfSave);
    }
  }
};

namespace {

// ---- The marks the background save takes ----
//
// A block's mark (pfSave) says that its file may not hold it. The snapshot
// copies the marked blocks and leaves them marked kTaget in the live
// table, which every reader takes for changed (a save of all data, or of
// one table, in between writes them as ever). Their writers mark a block
// changed again (1) over it. The main thread settles the marks before the
// next snapshot, under the plan mutex as the taking was: a save committed
// clears those still kTaget, a failed one (or one whose end is not known
// yet) leaves them changed, so nothing is lost and nothing saved is copied
// again.
constexpr uint8_t kTaget = 2;
// The taking that waits to be settled (0 none): main thread only.
uint32_t TagneMaerker = 0;
uint32_t SidsteTagning = 0;
// How the save of a taking ended, set by its thread: (taking << 1) | 1
// when it was committed whole.
std::atomic<uint64_t> AutoGemUdfald{0};

void AfgoerTagneMaerker() {
  if (!TagneMaerker) return;
  const uint64_t u = AutoGemUdfald.load();
  const bool gemt = u == ((uint64_t{TagneMaerker} << 1) | 1);
  for (size_t i = 0; i < TabRegisterAntal; ++i) {
    const TabDesc *pTd = TabRegister[i].pTabDesc;
    TabVar *pTv = TabRegister[i].pTabVar;
    if (!pTv->pfSave) continue;
    const uint32_t antal = pTv->AllocAntal / pTd->RecPrBlok + 1;
    for (uint32_t b = 0; b < antal; ++b)
      if (pTv->pfSave[b] == kTaget) pTv->pfSave[b] = gemt ? 0 : 1;
  }
  TagneMaerker = 0;
}

// The blocks of a table that the save writes from memory: the changed ones
// and those the file does not hold whole (all of them when it is missing),
// as SaveTab decides; and the last record, which the save's trim reads.
// The copy has the table's layout, but only the pages of what is copied
// take memory: a large table with one block changed costs that block.
// The marks copied are taken (kTaget).
TabVar KopierTabel(const TabDesc *pTd, TabVar *pTv) {
  TabVar k{};
  ++TabGemTaeller;
  TrimTab(pTd, pTv);
  if (pTv->wRecCnt == 0 || !pTv->pbTab) return k;
  char sti[kStiLaengde];
  DataFilSti(sti, sizeof sti, pTd->Navn, ".DAT");
  // A table emptied by a reset not yet saved is written whole (SaveTab).
  const int64_t filStoerrelse = FilStoerrelse(sti);
  const bool alle = filStoerrelse < 0 || NulstillingVenter(sti);
  const uint32_t antalBlokke = pTv->wRecCnt / pTd->RecPrBlok + 1;
  const size_t bytes = static_cast<size_t>(pTv->wRecCnt) * pTd->RecSize;
  k.pbTab = static_cast<uint8_t *>(tavo::TommeSider(bytes));
  k.pfSave = static_cast<uint8_t *>(calloc(antalBlokke, 1));
  if (!k.pbTab || !k.pfSave) {
    tavo::FrigivSider(k.pbTab, bytes);
    free(k.pfSave);
    tavo::AssertFailed("GemSnapshot != NULL", tavo::ModuleName(__FILE__), __LINE__);
  }
  k.wRecCnt = k.AllocAntal = pTv->wRecCnt;
  k.FilOrd = pTv->FilOrd;
  k.FilVersion = pTv->FilVersion;
  const size_t rs = pTd->RecSize;
  for (uint32_t b = 0; b < antalBlokke; ++b) {
    k.pfSave[b] = pTv->pfSave[b] != 0;
    if (pTv->pfSave[b]) pTv->pfSave[b] = kTaget;
    const size_t foerste = static_cast<size_t>(b) * pTd->RecPrBlok;
    if (foerste >= pTv->wRecCnt) continue;
    const size_t antal = std::min<size_t>(pTd->RecPrBlok, pTv->wRecCnt - foerste);
    const uint64_t slut = DATHEADER_NY + (foerste + antal) * rs;
    if (alle || k.pfSave[b] || slut > static_cast<uint64_t>(filStoerrelse)) {
      memcpy(k.pbTab + foerste * rs, pTv->pbTab + foerste * rs, antal * rs);
      ++SidsteSnapshotKopi.Blokke;
      SidsteSnapshotKopi.BlokBytes += antal * rs;
    }
  }
  // The live table is trimmed: its last record is one in use, where the
  // save's trim stops.
  const size_t sidste = pTv->wRecCnt - 1;
  memcpy(k.pbTab + sidste * rs, pTv->pbTab + sidste * rs, rs);
  return k;
}

const TabDesc *const kSideFilTyper[] = {&tdske, &tdtimoak, &tdudplatim, &tdhontim};

// The tables and side files of save all from the live tables (snap null)
// or from a snapshot, into the running save; they stop at the first
// failure, which fails the save. True when every table and side file was
// loaded and so is part of the save. The live side files are taken into
// sideFiler, for SideFilerGemt.
bool GemTabellerOgSidefiler(GemSnapshot *snap, std::vector<SideFilUdtag> *sideFiler) {
  bool ok = true;
  if (snap) {
    for (auto &t : snap->Tabeller)
      if (ok) ok = SaveTab(t.pTd, &t.Tv, nullptr) == 0;
  } else {
    for (size_t i = 0; i < TabRegisterAntal && ok; ++i) {
      const TabRegEntry &e = TabRegister[i];
      if (TabelHentet(i)) ok = SaveTab(e.pTabDesc, e.pTabVar, nullptr) == 0;
    }
  }
  const bool medSideFiler = snap ? snap->fSideFiler : !SideFilerIkkeHentet;
  if (!ok || !medSideFiler) return false;
  if (!snap)
    for (const TabDesc *pTd : kSideFilTyper) sideFiler->push_back(TagSideFil(pTd, false));
  for (SideFilUdtag &u : snap ? snap->SideFiler : *sideFiler)
    if (SkrivSideFil(u) != 0) return false;
  return AlleDataHentet();
}

// The side files of a decided save are what the files on disk now hold.
void SideFilerGemt(const std::vector<SideFilUdtag> &sideFiler) {
  for (const SideFilUdtag &u : sideFiler) SideFilGemt(u);
}

// The consumed files into the running save's commit; whether there were any.
bool FjernForbrugte(const std::vector<std::string> &filer) {
  for (const auto &f : filer) GemSlet(f.c_str());
  return !filer.empty();
}

// After a save: the data stays marked changed when it failed, and the user
// is told.
bool EfterGemning(bool ok, HWND hEjer) {
  if (ok) return true;
  DataAendret.store(1);
  GemFejl f{};
  if (SidsteGemFejl(&f)) VisGemFejl(hEjer, f);
  return false;
}

}  // namespace

// ---- The wait dialog ----

void RegistrerVenteSkabelon() {
  static std::once_flag en;
  std::call_once(en, [] {
    if (tavo::res::FindDialog(MAKEINTRESOURCE(IDD_VENTE))) return;
    tavo::res::DialogTemplate t;
    t.id = IDD_VENTE;
    t.style = DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE;
    t.fontFace = "MS Sans Serif";
    t.pointSize = 8;
    t.cx = 186;
    t.cy = 40;
    t.items.push_back({"STATIC", IDC_VENTE_TEKST, "", SS_CENTER | WS_VISIBLE, 0, 26, 6, 134, 10});
    t.items.push_back({PROGRESS_CLASS, IDC_VENTE_BAR, "", WS_VISIBLE, 0, 6, 18, 174, 10});
    tavo::res::RegisterDialog(t);
  });
}

DWORD WINAPI VenteDialogTraad(LPVOID blok) {
  RegistrerVenteSkabelon();
  DialogBoxParamA(0, MAKEINTRESOURCE(IDD_VENTE), 0, VenteDialogProc, reinterpret_cast<LPARAM>(blok));
  return 0;
}

INT_PTR CALLBACK VenteDialogProc(HWND hDlg, UINT msg, WPARAM, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      auto *blok = reinterpret_cast<VenteBlok *>(lParam);
      SetFocus(hDlg);
      RECT rc{};
      GetClientRect(hDlg, &rc);
      const int bredde = rc.right - rc.left;
      HWND tekst = GetDlgItem(hDlg, IDC_VENTE_TEKST);
      HWND bar = GetDlgItem(hDlg, IDC_VENTE_BAR);
      MoveWindow(tekst, 40, 10, bredde - 80, 20, TRUE);
      MoveWindow(bar, 10, 30, bredde - 20, 20, TRUE);
      ShowWindow(tekst, SW_SHOW);
      ShowWindow(bar, SW_SHOW);
      SetWindowLongA(bar, GWL_STYLE, GetWindowLongA(bar, GWL_STYLE) | PBS_MARQUEE);
      SendMessageA(bar, PBM_SETMARQUEE, TRUE, 30);
      SetWindowLongPtrA(hDlg, DWLP_USER, lParam);
      if (blok) {
        blok->hDlg.store(hDlg);
        if (blok->hKlar) SetEvent(blok->hKlar);
      }
      return FALSE;
    }
    case WM_VENTE_CAPTION:
      SetWindowTextA(hDlg, reinterpret_cast<LPCSTR>(lParam));
      return TRUE;
    case ELEMENT_NY_BREDDE:
      SetDlgItemTextA(hDlg, IDC_VENTE_TEKST, reinterpret_cast<LPCSTR>(lParam));
      return TRUE;
  }
  return FALSE;
}

void LukVenteDialog(HWND hDlg) {
  Sleep(VenteDialogLukPause);
  EndDialog(hDlg, 0);
}

HWND AabnVenteDialog(VenteBlok *blok) {
  blok->hDlg.store(0);
  // A close with nothing to save is over in far less than a poll's 50 ms,
  // so the wait ends on the dialog's own signal, not on the next poll.
  blok->hKlar = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  blok->hTraad = CreateThread(nullptr, 0, VenteDialogTraad, blok, 0, nullptr);
  if (!blok->hTraad) {
    if (blok->hKlar) CloseHandle(blok->hKlar);
    blok->hKlar = 0;
    return 0;
  }
  // Until the dialog exists; a dialog that could not be made ends its
  // thread, which ends the wait too. Without the event it polls.
  const HANDLE vent[2] = {blok->hTraad, blok->hKlar};
  while (!blok->hDlg.load()) {
    if (WaitForMultipleObjects(blok->hKlar ? 2 : 1, vent, FALSE, 50) == WAIT_OBJECT_0 && !blok->hDlg.load()) {
      CloseHandle(blok->hTraad);
      blok->hTraad = 0;
      if (blok->hKlar) CloseHandle(blok->hKlar);
      blok->hKlar = 0;
      return 0;
    }
  }
  return blok->hDlg.load();
}

void LukVenteDialogTraad(VenteBlok *blok) {
  if (HWND h = blok->hDlg.load()) LukVenteDialog(h);
  if (blok->hTraad) {
    WaitForSingleObject(blok->hTraad, INFINITE);
    CloseHandle(blok->hTraad);
    blok->hTraad = 0;
  }
  if (blok->hKlar) CloseHandle(blok->hKlar);
  blok->hKlar = 0;
  blok->hDlg.store(0);
}

void SletLaasefilVedStop() {
  // Without the start-up's rule nobody has said whose lock it is: a lock
  // of another run must never go.
  if (HentGemKrog.DeleteLockFile)
    HentGemKrog.DeleteLockFile();
  else
    LogPrintf("** Info: Låsefilen bliver stående: ingen regel for den i denne kørsel\n");
}

void SletLaaseFil() {
  if (!StiTab.szlck[0]) return;
  if (!DeleteFileA(StiTab.szlck)) {
    const DWORD fejl = GetLastError();
    if (fejl == ERROR_FILE_NOT_FOUND || fejl == ERROR_PATH_NOT_FOUND) return;
    LogPrintf("** Fejl: Ved delete af Tavo.lck: Fejlnr: %d - %s\n", static_cast<int>(fejl),
              DataFejlTekst(errno));
  }
}

// ---- Load all ----

std::string UlaeseligTekst(const char *sti, DWORD fejl) {
  if (fejl == ERROR_CANT_ACCESS_FILE) return "Fejl i data filerne.\n\n" + IkkeFilTekst(sti);
  char tekst[kStiLaengde + 512];
  snprintf(tekst, sizeof tekst, "Fejl i data filerne. Filen kan ikke læses.\n\nFil: %s\nFejl: %s (%lu)\n\n"
           "Kontakt TAVO-support!", sti, WindowsFejlTekst(fejl).c_str(), static_cast<unsigned long>(fejl));
  return tekst;
}

bool AlleDataHentet() {
  for (uint8_t b : IkkeHentet)
    if (b) return false;
  return !SideFilerIkkeHentet;
}

namespace {

// The load cannot go on: the box, the wait dialog closed, the lock file of
// this run gone and the program ended, before anything is written.
[[noreturn]] void StopHent(HWND hDlg, const char *tekst, const char *titel) {
  MessageBoxA(hDlg, tekst, titel, MB_OK | MB_ICONERROR);
  if (hDlg) LukVenteDialog(hDlg);
  SletLaasefilVedStop();
  ExitProcess(kDataFejlExitKode);
}

// A file that is there and cannot be read: the tables that would follow it
// would stay empty, and a save would write them so.
[[noreturn]] void StopUlaeselig(HWND hDlg, const char *sti, int fejl) {
  const std::string tekst = UlaeseligTekst(sti, tavo::WinErrorFromErrno(fejl));
  StopHent(hDlg, tekst.c_str(), "OBS! Data fejl");
}

// The data folder's commit lock, shared, or the load stops: a save of
// another program kept it.
void StopHvisOptaget(HWND hDlg, const DataLaesning &laesning) {
  if (!laesning.Fejl()) return;
  char tekst[kStiLaengde + 512];
  if (laesning.Fejl() == ERROR_CANT_ACCESS_FILE) StopHent(hDlg, IkkeFilTekst(laesning.Fil()).c_str(), "Hent");
  if (laesning.Afbrudt()) {
    snprintf(tekst, sizeof tekst, "Data kunne ikke hentes: en gemning i datamappen blev afbrudt og kan ikke gøres "
             "færdig herfra.\n\nFil: %s\nFejl: %s (%lu)\n\nIntet er ændret. Start programmet, så det kan skrive i "
             "datamappen; så gøres gemningen færdig.", laesning.Fil(), WindowsFejlTekst(laesning.Fejl()).c_str(),
             static_cast<unsigned long>(laesning.Fejl()));
    StopHent(hDlg, tekst, "Hent");
  }
  snprintf(tekst, sizeof tekst, "Data kunne ikke hentes: et andet program gemmer i datamappen.\n\n"
           "Fil: %s\nFejl: %s (%lu)\n\nIntet er ændret. Start programmet igen, når det andet program er færdigt.",
           laesning.Fil(), WindowsFejlTekst(laesning.Fejl()).c_str(), static_cast<unsigned long>(laesning.Fejl()));
  StopHent(hDlg, tekst, "Hent");
}

const struct {
  int (*Hent)();
  const char *Navn;
} kSideFiler[] = {
    {LoadSkemabeg, "skemabeg.dat"}, {LoadTimoak, "timoak.dat"}, {LoadUdplatim, "udplatim.dat"},
    {LoadHontim, "hontim.dat"}};

}  // namespace

int HentAlleData(HWND hDlg) {
  if (hDlg) ShowWindow(hDlg, SW_SHOW);
  Tekst(hDlg, WM_VENTE_CAPTION, "HENTER");
  Tekst(hDlg, ELEMENT_NY_BREDDE, "HENTER DATA  - ET ØJEBLIK");

  IkkeHentet.assign(TabRegisterAntal, 0);
  SideFilerIkkeHentet = false;
  GlemNulstilling();
  GlemFoelgeFiler();
  // The files of one save, never half of one and half of the next: no save
  // renames in the folder until the load has read them.
  auto laesning = std::make_unique<DataLaesning>();
  StopHvisOptaget(hDlg, *laesning);
  int res = 0;
  char sti[kStiLaengde] = "";
  for (size_t i = 0; i < TabRegisterAntal; ++i) {
    const TabRegEntry &e = TabRegister[i];
    res = LoadTab(e.pTabDesc, e.pTabVar);
    if (res != 0) {
      DataFilSti(sti, sizeof sti, e.pTabDesc->Navn, ".DAT");
      break;
    }
    e.pTabVar->fSorter = 1;
    e.pTabVar->LoadMaerke = LOADMAERKE_START;
  }
  for (const auto &s : kSideFiler) {
    if (res != 0) break;
    res = s.Hent();
    if (res != 0) DataFilSti(sti, sizeof sti, s.Navn, "");
  }
  if (res < 0) {
    StopHent(hDlg,
             "Fejl i data filerne. Datastrukturen har en forkert størrelse.\n"
             "Kontakt TAVO-support!",
             "OBS! Data fejl");
  }
  if (res > 0) StopUlaeselig(hDlg, sti, res);

  const uint32_t programVersion = version;
  UINT versionskift = GetPrivateProfileIntA("global", "versionskift", static_cast<INT>(programVersion),
                                            StiTab.szini);
  if (versionskift < programVersion && !GlobalIndstillinger.skemalaast) {
    char tal[16];
    snprintf(tal, sizeof tal, "%u", programVersion);
    WritePrivateProfileStringA("global", "versionskift", tal, StiTab.szini);
  }

  Tekst(hDlg, ELEMENT_NY_BREDDE, "REORGANISERER DATA - ET ØJEBLIK");
  for (uint8_t type : {'K', 'M', 'L', 'U'}) CreateReservedRecs(type);

  AllokerPlanTalUgeTab();
  AllokerPlanTalMndTab();
  AllokerMedTal();

  // The local pairs and the group files are files of the save too.
  LoadLokalElvRel();
  if (HentGemKrog.HentGruppeValgStjerne) HentGemKrog.HentGruppeValgStjerne();
  // Every file of the set is read under the one share: the import saves
  // what it read, as a save of its own, and another program's save may
  // come in while it waits for the savers' lock.
  LaesAktiPrioriteter();
  laesning.reset();
  if (HentGemKrog.ImportData) HentGemKrog.ImportData(hDlg);
  LoadAktiPrioriteter();
  return 0;
}

void StartHentAlleData() {
  VenteBlok blok{};
  HWND hDlg = AabnVenteDialog(&blok);
  HentAlleData(hDlg);
  if (HentGemKrog.ImportElevplan) HentGemKrog.ImportElevplan();
  LukVenteDialogTraad(&blok);
}

// ---- Save all ----

bool GemAlleData(HWND hDlg, uint8_t fGemGrupper) {
  if (hDlg) {
    ShowWindow(hDlg, SW_SHOW);
    Tekst(hDlg, WM_VENTE_CAPTION, "Gemmer");
    Tekst(hDlg, ELEMENT_NY_BREDDE, "GEMMER DATA  - ET ØJEBLIK");
  }
  bool ok;
  {
    // Waits for a running background save; every file below is one commit.
    Gemning g;
    std::vector<std::string> forbrugt;
    if (HentGemKrog.ForbrugteFiler) HentGemKrog.ForbrugteFiler(&forbrugt);
    const std::vector<FoelgeFil> foelge = FoelgeFiler();
    NulstillingIGemning();
    GemFoerTabeller();
    std::vector<SideFilUdtag> sideFiler;
    const bool komplet = GemTabellerOgSidefiler(nullptr, &sideFiler);
    GemEfterTabeller(fGemGrupper);
    const bool fjerner = komplet && FjernForbrugte(forbrugt);
    if (komplet) FoelgeFilerIGemning(foelge);
    ok = g.Fuldfoer();
    if (g.Besluttet()) SideFilerGemt(sideFiler);
    if (komplet && g.Besluttet()) {
      NulstillingGemt();
      FoelgeFilerGemt(foelge);
    }
    if (fjerner && g.Besluttet() && HentGemKrog.EfterKompletGemning) HentGemKrog.EfterKompletGemning();
  }
  if (ok) DataAendret.store(0);
  return EfterGemning(ok, hDlg);
}

int GemTabelNu(const TabDesc *pTd, TabVar *pTv) {
  for (size_t i = 0; i < TabRegisterAntal; ++i)
    if (TabRegister[i].pTabDesc == pTd && !TabelHentet(i)) return EACCES;
  // SaveTab replaces the file through the crash-safe save: a save of its
  // own, after a running background save.
  return SaveTab(pTd, pTv, nullptr);
}

bool StartGemAlleData(HWND hDlg, uint8_t fGemGrupper) {
  if (hDlg) return GemAlleData(hDlg, fGemGrupper);
  VenteBlok blok{};
  HWND eget = AabnVenteDialog(&blok);
  const bool ok = GemAlleData(eget, fGemGrupper);
  LukVenteDialogTraad(&blok);
  return ok;
}

// ---- The background save ----

HANDLE StartAutoGemAlleData(AutoGemBlok *blok) {
  // The dirty word alone decides: the change counters count only some of
  // the roads (never postings or imports), never go back to 0 at a save and
  // come back to 0 when a change is undone, so a changed run could go
  // unsaved by them.
  if (blok->Traad.load() || !DataAendret.load()) return 0;
  // The plan jobs change the plan tables on their own threads while they
  // hold the plan mutex: the copy waits for a tick when none does.
  if (!ProevPlanMutex()) return 0;
  struct Slip {
    ~Slip() { SlipPlanMutex(); }
  } slip;
  // The save is started here, so the small files written on this thread
  // below and the tables the thread writes are one commit.
  auto gemning = std::make_unique<Gemning>(false);
  if (!gemning->Aktiv()) return 0;
  auto *snap = new GemSnapshot;
  if (HentGemKrog.ForbrugteFiler) HentGemKrog.ForbrugteFiler(&snap->Forbrugt);
  snap->Foelge = FoelgeFiler();
  NulstillingIGemning();
  GemFoerTabeller();
  // The last save's thread told its end before it let its block go (a
  // save of another block may just have let the lock go without having
  // told it: its marks are then kept).
  AfgoerTagneMaerker();
  SidsteSnapshotKopi = {};
  TagneMaerker = snap->Gen = ++SidsteTagning;
  for (size_t i = 0; i < TabRegisterAntal; ++i) {
    if (!TabelHentet(i)) continue;
    const TabRegEntry &e = TabRegister[i];
    snap->Tabeller.push_back({e.pTabDesc, KopierTabel(e.pTabDesc, e.pTabVar)});
  }
  snap->fSideFiler = !SideFilerIkkeHentet;
  if (snap->fSideFiler)
    for (const TabDesc *pTd : kSideFilTyper) snap->SideFiler.push_back(TagSideFil(pTd, true));
  for (const SideFilUdtag &u : snap->SideFiler) {
    SidsteSnapshotKopi.Buckets += u.KopieredeBuckets;
    SidsteSnapshotKopi.Bytes += u.KopieredeBytes;
  }
  // The small files are written from the main thread with the snapshot.
  GemEfterTabeller(blok->fGemGrupper);
  DataAendret.store(0);

  gemning->Slip();
  snap->Gem = std::move(gemning);
  blok->Snapshot = snap;
  blok->Fejlet.store(0);
  blok->Traad.store(1);
  HANDLE h = CreateThread(nullptr, 0, AutoGemAlleData, blok, 0, nullptr);
  if (!h) {
    blok->Traad.store(0);
    blok->Snapshot = nullptr;
    snap->Gem->Tag();
    delete snap;  // the save is abandoned
    DataAendret.store(1);
    AfgoerTagneMaerker();
  }
  return h;
}

DWORD WINAPI AutoGemAlleData(LPVOID arg) {
  auto *blok = static_cast<AutoGemBlok *>(arg);
  bool ok = true;
  if (GemSnapshot *snap = blok->Snapshot) {
    blok->Snapshot = nullptr;
    snap->Gem->Tag();
    const bool komplet = GemTabellerOgSidefiler(snap, nullptr);
    const bool fjerner = komplet && FjernForbrugte(snap->Forbrugt);
    if (komplet) FoelgeFilerIGemning(snap->Foelge);
    ok = snap->Gem->Fuldfoer();
    if (snap->Gem->Besluttet()) SideFilerGemt(snap->SideFiler);
    if (komplet && snap->Gem->Besluttet()) {
      NulstillingGemt();
      FoelgeFilerGemt(snap->Foelge);
    }
    if (fjerner && snap->Gem->Besluttet() && HentGemKrog.EfterKompletGemning) HentGemKrog.EfterKompletGemning();
    AutoGemUdfald.store((uint64_t{snap->Gen} << 1) | (ok ? 1 : 0));
    delete snap;
  }
  if (!ok) blok->Fejlet.store(1);
  // The save lock is free again before the box waits for the user.
  EfterGemning(ok, 0);
  blok->Traad.store(0);
  return ok ? 0 : 1;
}
