// The command dispatcher: the menu commands as one table that the main
// window's WM_COMMAND walks. A row of a part that is not built yet stays in
// the table without its handler, so that filling it is one line and the
// user meanwhile gets the "not available" box rather than nothing.
#include "MENUKOMMANDO.h"

#include <cstdio>
#include <iterator>

#include "BESKEDER.h"
#include "DESKTOP.h"
#include "EKSPKMD.h"
#include "ExpAutoSkema.h"
#include "ImpAutoSkema.h"
#include "ExpSkema.h"
#include "ExtPostImp.h"
#include "ExtSkemaImp.h"
#include "GRUPPEKNAP.h"
#include "HENTGEM.h"
#include "HOVEDVIN.h"
#include "IKKETILG.h"
#include "INDSTIL.h"
#include "INSTARK.h"
#include "LOGFIL.h"
#include "LOGVISNING.h"
#include "MedaPlan.h"
#include "PlanNorm.h"
#include "PlanOpf.h"
#include "PLANCSV.h"
#include "OBJVINDUE.h"
#include "OPTAEL.h"
#include "PROGVINDUER.h"
#include "ROLLEFORSLAG.h"
#include "SKAERM.h"
#include "STATUSBAR.h"
#include "STITAB.h"
#include "SUPPORT.h"
#include "SletWnd.h"
#include "TASTINFO.h"
#include "TIMOAK.h"
#include "VEDLIGE.h"
#include "VERSIONDLG.h"
#include "VINDUER.h"
#include "ressourcer.h"
#include "skaermdlg.h"

// This is the help context for the main window's help. It keeps its value until a command row with
// a non-zero help number runs, and MedHjaelp puts it back afterwards.
int32_t HjaelpKontekst = 0;

namespace {


// Builds the data directory path plus the relative name, cut to kStiLaengde by snprintf. It
// answers true for anything the file system finds there, a directory included.
bool FilIData(const char *navn) {
  char sti[kStiLaengde];
  std::snprintf(sti, sizeof sti, "%s%s", StiTab.szdata, navn);
  return GetFileAttributesA(sti) != INVALID_FILE_ATTRIBUTES;
}

void Afvis(HWND hoved, const char *tekst, const char *titel) {
  MessageBoxA(hoved, tekst, titel, MB_OK | MB_ICONEXCLAMATION);
}

// The default button is Cancel, so pressing Enter does not confirm. Only OK gives true, and
// closing the box counts as Cancel.
bool Spoerg(HWND hoved, const char *tekst, const char *titel) {
  return MessageBoxA(hoved, tekst, titel, MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) == IDOK;
}

// After the rows of events were changed in place: the figures are counted
// anew from the buckets (the counters of the editing code never saw the
// change), then the windows rebuild from them.
void TalOgGenopbyg() {
  // The counts are rebuilt before the notice, so every window that rebuilds on DATA_AENDRET reads
  // the new figures.
  AllokerTalTab();
  SendTilAlleVinduer(DATA_AENDRET, 0, 0, 0);
}

// ---- The actions ----

void GemData(HWND, UINT, LPARAM) {
  // In a read-only run the command does nothing and shows no message.
  if (GlobalIndstillinger.skemalaast) return;
  StartGemAlleData(0, 1);
}

// One row covers the whole range kMenuReetablerLaast..kMenuGendanAakrel. VedligeholdKommando tells
// the command apart by id and sets udfoert only when it changed something; otherwise nothing is
// refreshed. Ids up to kMenuSletEgenKonflikt need the counts rebuilt, while the later ones only
// tell the windows.
void Vedligehold(HWND hoved, UINT id, LPARAM) {
  // The relations are rebuilt through the postings' own module; without it
  // the step would only empty them.
  if (id == kMenuGendanAakrel && !(VedligeKrog.FrigivAakrel && VedligeKrog.AddAakrel)) {
    IkkeTilgaengelig(hoved, id);
    return;
  }
  bool udfoert = false;
  VedligeholdKommando(hoved, static_cast<int>(id), &udfoert);
  if (!udfoert) return;
  if (id <= kMenuSletEgenKonflikt)
    TalOgGenopbyg();
  else
    SendTilAlleVinduer(DATA_AENDRET, 0, 0, 0);
}

void SletFejl72(HWND hoved, UINT, LPARAM) {
  // The user confirms first. After the deletion the pending export changes are counted anew before
  // the figures and windows are rebuilt.
  if (!Spoerg(hoved, "Vil du slette begivenheder med fejl 72 (Delete fejl i Oracle)?", "Delete fejl")) return;
  SletFejl72Begivenheder();
  CountExportChanges();
  TalOgGenopbyg();
}

void SletIkkeEjede(HWND hoved, UINT, LPARAM) {
  if (!Spoerg(hoved, "Vil du slette begivenheder, som ikke ejes af inst. (Fejl 62)?", "Ikke ejer")) return;
  SletIkkeEjedeBegivenheder();
  CountExportChanges();
  TalOgGenopbyg();
}

// The three ids share one row. A locked schedule gets the refusal box instead of the dialog. An id
// inside the row's range but not among the three does nothing.
void EgneVinduer(HWND hoved, UINT id, LPARAM) {
  static const struct {
    UINT id;
    int dialog;
    const char *tekst, *titel;
  } rk[] = {
      {kMenuGemSkaerm, IDD_GEM_SKAERM, "Der kan ikke oprettes egne vinduer i et låst skema", "Opret vindue"},
      {kMenuOmdoebSkaerm, IDD_OMDOEB_SKAERM, "Der kan ikke redigeres i egne vinduer i et låst skema",
       "Rediger vindue"},
      {kMenuSletSkaerm, IDD_SLET_SKAERM, "Der kan ikke slettes i egne vinduer i et låst skema", "Slet vindue"},
  };
  for (const auto &r : rk) {
    if (r.id != id) continue;
    if (GlobalIndstillinger.skemalaast)
      Afvis(hoved, r.tekst, r.titel);
    else
      VisSkaermDialog(hoved, r.dialog);
    return;
  }
}

// The row's range starts at kMenuSkaermSkille + 1, so the saved screens are numbered from 1. For
// example, kMenuSkaermSkille + 3 loads screen 3.
void GemtSkaerm(HWND, UINT id, LPARAM) { HentSkaerm(static_cast<long>(id - kMenuSkaermSkille)); }

// For this run only: the settings file keeps its value.
void AutoGem(HWND hoved, UINT, LPARAM) {
  // The check mark is set from the new value, so menu and setting stay in step even if they
  // differed before.
  GlobalIndstillinger.autogem = !GlobalIndstillinger.autogem;
  CheckMenuItem(GetMenu(hoved), kMenuAutoGem,
                MF_BYCOMMAND | (GlobalIndstillinger.autogem ? MF_CHECKED : MF_UNCHECKED));
}

void SletGamle(HWND hoved, UINT, LPARAM) { SletGamleObjekterKommando(hoved); }

void Support(HWND hoved, UINT, LPARAM) { SendSupportKommando(hoved); }

void Roller(HWND hoved, UINT, LPARAM) { RolleForslagKommando(hoved); }

void AfslutUdenGem(HWND hoved, UINT, LPARAM) {
  // Only Yes ends the program, and SendMessageA has the main window handle the close before this
  // returns.
  if (SpoergAfslutUdenGem() == IDYES) SendMessageA(hoved, HOVED_LUK_UDEN_GEM, 0, 0);
}

// Opening the import log marks it as seen: in memory always, and as "ja" under [global] of the
// settings file. The InsStatus pane is then made to paint at once, through a direct WM_PAINT, if
// it exists.
void ImportLog(HWND hoved, UINT id, LPARAM) {
  LogKommando(hoved, id);
  GlobalIndstillinger.logok = 1;
  // A read-only run writes no settings.
  if (!GlobalIndstillinger.skemalaast) WritePrivateProfileStringA("global", "logok", "ja", StiTab.szini);
  if (StatusFelter.InsStatus) SendMessageA(StatusFelter.InsStatus, WM_PAINT, 0, 0);
}

// Shared by the AutoSkema and swap/move log rows; LogKommando picks the log by id.
void VisLog(HWND hoved, UINT id, LPARAM) { LogKommando(hoved, id); }

void Installation(HWND hoved, UINT, LPARAM) { IndstillingerKommando(hoved); }

void PlanCsv(HWND hoved, UINT, LPARAM) { ExportPlanCsv(hoved); }

void FortrydEksport(HWND hoved, UINT, LPARAM) { FortrydEksportKommando(hoved); }
void UntisImport(HWND hoved, UINT, LPARAM) { UntisImportKommando(hoved); }
void TabulexImport(HWND hoved, UINT, LPARAM) { TabulexImportKommando(hoved); }
void ExternImport(HWND hoved, UINT, LPARAM) { ExternImportKommando(hoved); }
void ExternPostImport(HWND hoved, UINT, LPARAM) { ExtPostKommando(hoved); }

void EksportAfSkema(HWND, UINT, LPARAM) { ExpSkema(); }
void EksportTilAutoSkema(HWND, UINT, LPARAM) { ExpAutoSkema(); }
void ImportFraAutoSkema(HWND, UINT, LPARAM) { ImpAutoSkema(); }

// The resend changes events through the schedule's own operations; until
// they are there it would mark rows it cannot put back.
void Gensend(HWND hoved, UINT id, LPARAM) {
  // Both resend rows stop here with the "not available" box while any of the three schedule hooks
  // is empty.
  if (!GensendKrog.HentAVS || !GensendKrog.SletBegivenhed || !GensendKrog.AddBegivenhed) {
    IkkeTilgaengelig(hoved, id);
    return;
  }
  // A pending export file, plain or gzip, blocks the resend.
  if (FilIData("data\\exp.dat") || FilIData("data\\exp.dat.gz")) {
    MessageBoxA(hoved, "Der er oprettet en eksportfil, denne skal afvikles eller fortrydes før gensend kan køres!",
                "Fejl", MB_OK | MB_ICONINFORMATION);
    return;
  }
  // The dialog templates are registered before either dialog is shown.
  RegistrerGensendSkabelon();
  RegistrerVenteSkabelon();
  uint32_t dato = 0;
  // Only a start-date dialog ending with 1 goes on; any other result cancels without changing
  // anything.
  if (DialogBoxParamA(hInst, MAKEINTRESOURCE(IDD_GENSEND_STARTDATO), hoved, StartDatoDlgProc,
                      reinterpret_cast<LPARAM>(&dato)) != 1)
    return;
  // The id picks the waiting dialog's work: from a date for kMenuGensendFraDato, otherwise from a
  // change. The chosen date is passed as its parameter.
  DialogBoxParamA(hInst, MAKEINTRESOURCE(IDD_VENTE), hoved,
                  id == kMenuGensendFraDato ? GensendFraDatoDlgProc : GensendFraTidDlgProc, static_cast<LPARAM>(dato));
  // The windows are told after the waiting dialog whatever it returned.
  SendTilAlleVinduer(DATA_AENDRET, 0, 0, 0);
}

// ---- The table ----

using A = KommandoArt;

// Til 0 means a single id, and Type stays 0, so Type() later uses the command id itself as the
// window type. For example, V(kStatusFejl) opens the window of type kStatusFejl.
constexpr KommandoRaekke V(UINT fra, UINT til = 0) { return {fra, til ? til : fra, A::Vindue}; }
constexpr KommandoRaekke E(UINT id) { return {id, id, A::Element}; }
// A tool window row carries its own window type and a letter. For example, kMenuStamMeda opens the
// kStamKommando window with 'M'.
constexpr KommandoRaekke VK(UINT id, int type, char bogstav) { return {id, id, A::Vaerktoej, type, bogstav}; }
// mod is an OR of S, C and Al. For example, C | S sends the key with Ctrl and Shift held.
constexpr KommandoRaekke T(UINT id, UINT tast, uint8_t mod = 0) {
  return {id, id, A::Tast, 0, 0, tast, mod};
}
// The optional registrer function runs every time before the dialog opens, not only the first
// time.
constexpr KommandoRaekke D(UINT id, int skabelon, DLGPROC proc, int hjaelp = 0, void (*registrer)() = nullptr) {
  return {id, id, A::Dialog, 0, 0, 0, 0, skabelon, proc, hjaelp, registrer};
}
constexpr KommandoRaekke H(UINT fra, UINT til, KommandoHandling udfoer, int hjaelp = 0) {
  return {fra, til, A::Handling, 0, 0, 0, 0, 0, nullptr, hjaelp, nullptr, udfoer};
}
constexpr KommandoRaekke H(UINT id, KommandoHandling udfoer, int hjaelp = 0) { return H(id, id, udfoer, hjaelp); }

constexpr uint8_t S = kModShift, C = kModCtrl, Al = kModAlt;

// This table is not const, because SaetKommandoHandling and SaetKommandoDialog write into its
// rows. Find takes the first row whose range holds the id, so row order decides between
// overlapping ranges. A row with a null handler, such as the Elevplan export undo, answers with
// the "not available" box until it is filled.
KommandoRaekke KommandoTab[] = {
    // The schedules and dot schedules, the Gantt charts, the postings, the
    // status overviews and the other object windows, through the factory.
    V(kSkemaAktiUge, kSkemaLokaAlleUger), V(kPrikAktiAlle, kPrikLokaEn), V(kGantAkti, kGantLoka),
    V(kBogAktiType, kBogMedaType), V(kStatusBegivenheder, kStatusPosteringer), V(kStatusFejl), V(kMedTimeVindue),
    V(kSletAkti, kSletLoka), V(kElvRelType), V(kAktiLokaRelType), V(kSkfaLokaRelType), V(kMedaSkePriorType),
    V(kAktiSkePriorType), V(kValgAkti, kValgSkfa), V(kKalenderIdag), V(kUkendtType1), V(kKalenderVindue),
    V(kUkendtType2, kUkendtType3), V(kElevPlanType, kElevHoldType),
    // The raw table viewer, one window a table.
    V(kDataViewLektregl, kDataViewSkemarol), V(kDataViewPers), V(kDataViewAakrel), V(kDataViewMiak, kDataViewAnsk),
    V(kDataViewPlanakt, kDataViewUdlplan), V(kDataViewAnsc, kDataViewAmm), V(kDataViewAkpl, kDataViewUvfo),
    V(kDataViewSlsKoder), V(kDataViewAnom), V(kDataViewHontity), V(kDataViewKaldag),
    // Docked in the screen layout.
    E(kElementAktiSkema), E(kElementMedaSkema), E(kElementLokaSkema), E(kElementKalender), E(kBegInfoKant),
    E(kHuskBrikKant), E(kBegInfoBund), E(kHuskBrikBund), E(kMedOpgArt), E(kMedTimeBund), E(kPlanOpgType),
    // The event entry (its row opens it in lesson mode); the master data of a kind.
    VK(kBrikIndLektion, kBrikIndLektion, 0), VK(kMenuStamAkti, kStamKommando, 'K'),
    VK(kMenuStamMeda, kStamKommando, 'M'), VK(kMenuStamLoka, kStamKommando, 'L'),
    // Menu entries that stand for a key.
    T(kStamKommando, VK_F2), T(kPlanGrupperType, VK_F2, C), T(kPlanVindueType, VK_F2, Al),
    T(kMenuAktiUge, VK_F5), T(kMenuAktiAlleUger, VK_F5, S), T(kMenuPrikAktiAlle, VK_F5, C),
    T(kMenuPrikAktiEn, VK_F5, Al),
    T(kMenuMedaUge, VK_F6), T(kMenuMedaAlleUger, VK_F6, S), T(kMenuPrikMedaAlle, VK_F6, C),
    T(kMenuPrikMedaEn, VK_F6, Al),
    T(kMenuLokaUge, VK_F7), T(kMenuLokaAlleUger, VK_F7, S), T(kMenuPrikLokaAlle, VK_F7, C),
    T(kMenuPrikLokaEn, VK_F7, Al),
    T(kMenuAktuelUgeAkti, VK_F5, C | S), T(kMenuAktuelUgeMeda, VK_F6, C | S), T(kMenuAktuelUgeLoka, VK_F7, C | S),
    T(kMenuGrupperingAkti, VK_F8), T(kMenuGrupperingMeda, VK_F8, S), T(kMenuGrupperingLoka, VK_F8, C),
    T(kMenuGruppeNavne, VK_F8, Al),
    T(kMenuGantAkti, VK_F9), T(kMenuGantMeda, VK_F9, S), T(kMenuGantLoka, VK_F9, C),
    T(kMenuEksport, VK_F11), T(kMenuKontaktServer, VK_F11, S), T(kMenuIndlaesImport, VK_F11, C),
    T(kMenuPostAkti, VK_F12), T(kMenuPostMeda, VK_F12, S), T(kMenuElevplanSkift, VK_F12, C),
    // Dialogs.
    D(kGruppeNavneDialog, IDD_GRUPPENAVNE, GruppeNavneDlgProc, 103, RegistrerGruppeNavneSkabelon),
    D(kMenuFejlListe, IDD_FEJLLISTE, FejllisteDlgProc),
    // Data.
    H(kMenuGemData, GemData),
    H(kMenuReetablerLaast, kMenuGendanAakrel, Vedligehold),
    H(kMenuSletFejl72, SletFejl72),
    H(kMenuSletIkkeEjede, SletIkkeEjede),
    H(kMenuAutoGem, AutoGem),
    H(kMenuSletGamle, SletGamle),
    H(kMenuAfslutUdenGem, AfslutUdenGem),
    H(kMenuSupport, Support),
    H(kMenuRoller, Roller, 92),  // the role proposals' dialog
    H(kMenuGensendFraDato, Gensend),
    H(kMenuGensendFraAendring, Gensend),
    // Screens.
    H(kMenuGemSkaerm, kMenuSletSkaerm, EgneVinduer),
    H(kMenuSkaermSkille + 1, kMenuSkaermSkille + kAntalSkaerme, GemtSkaerm),
    // The server exchange.
    H(kMenuFortrydEksport, FortrydEksport),
    H(kMenuEksportSkema, EksportAfSkema),
    // Logs.
    H(kMenuImportLog, ImportLog),
    H(kMenuAutoSkemaLog, VisLog),
    H(kMenuBytFlytLog, VisLog),
    // Parts that fill their row when they land.
    H(kMenuInstallation, Installation, 122),  // the installation settings sheet
    H(kMenuFortrydElevplanEksport, nullptr),  // undo the Elevplan export
    H(kMenuUntisImport, UntisImport),
    H(kMenuTabulexImport, TabulexImport),
    H(kMenuEksternImport, ExternImport),
    H(kMenuEksternPostImport, ExternPostImport),
    H(kMenuMedaPlan, MedaPlanKommando),
    H(kMenuPlanOpf, PlanOpfKommando),
    H(kMenuPlanOpfPeriode, PlanOpfKommando),
    H(kMenuPlanNorm, PlanNormKommando),
    H(kPlanCsvKommando, PlanCsv),  // plan to CSV
    H(kImportAutoSkemaKommando, ImportFraAutoSkema),
    H(kEksportAutoSkemaKommando, EksportTilAutoSkema),
};

// A linear search in table order. It returns null when no row covers the id.
KommandoRaekke *Find(UINT id) {
  for (KommandoRaekke &r : KommandoTab)
    if (id >= r.Fra && id <= r.Til) return &r;
  return nullptr;
}

// A row without its own type uses the command id as the window type.
int Type(const KommandoRaekke &r, UINT id) { return r.Type ? r.Type : static_cast<int>(id); }

// Keeps the help context for the main window's help while a dialog runs.
struct MedHjaelp {
  int32_t gammel;
  explicit MedHjaelp(int hjaelp) : gammel(HjaelpKontekst) {
    if (hjaelp) HjaelpKontekst = hjaelp;
  }
  ~MedHjaelp() { HjaelpKontekst = gammel; }
};

void Vaerktoej(HWND hoved, const KommandoRaekke &r, UINT id) {
  const int type = Type(r, id);
  // A window type that cannot be used yet gets the "not available" box rather than being opened.
  if (!VaerktoejsVindueTilgaengeligt(type)) {
    IkkeTilgaengelig(hoved, id);
    return;
  }
  // An open one is closed; the front window takes the focus back.
  if (HWND aaben = FindVindueType(type)) {
    DestroyWindow(aaben);
    VinduesListeFjern(aaben);
    if (HWND forrest = VinduesListeForrest()) SendMessageA(forrest, VINDUE_AKTIVER, 1, 0);
    return;
  }
  // The cast through unsigned char keeps a letter above 127 from becoming a negative LPARAM. The
  // BrikInd row passes 0.
  SkiftVaerktoejsVindue(type, static_cast<LPARAM>(static_cast<unsigned char>(r.Bogstav)));
}

// The main window's own commands.
void Om(HWND hoved, UINT, LPARAM) { VisVersionDialog(hoved); }

// HovedvinduesKommando searches this table before the command table, so an id here never reaches
// KommandoTab.
const struct {
  UINT Fra, Til;
  KommandoHandling Udfoer;
} HovedTab[] = {
    {kMenuOm, kMenuOm, Om},
    {kMenuHjaelp, kMenuHjaelp, HovedHjaelp},
    {kHjaelpKommando, kHjaelpKommando, HovedHjaelp},
    {kMenuArrangerFokus, kMenuArrangerKolonner, HovedArranger},
    {kMenuNyheder, kMenuNyheder, HovedNyheder},
    {kMenuPortal, kMenuPortal, HovedPortal},
    {kMenuOpdatering, kMenuOpdatering, HovedOpdatering},
};

}  // namespace

const KommandoRaekke *FindKommando(UINT id) { return Find(id); }
int KommandoAntal() { return static_cast<int>(std::size(KommandoTab)); }
// i must be within 0..KommandoAntal()-1.
const KommandoRaekke &KommandoNr(int i) { return KommandoTab[i]; }

// This returns the previous handler so a caller can put it back. The answer is also null when the
// id has no row or its row is not an action row. For a range row the new handler serves every id
// of the range.
KommandoHandling SaetKommandoHandling(UINT id, KommandoHandling udfoer) {
  KommandoRaekke *r = Find(id);
  if (!r || r->Art != A::Handling) return nullptr;
  KommandoHandling gammel = r->Udfoer;
  r->Udfoer = udfoer;
  return gammel;
}

// Works like SaetKommandoHandling, but for dialog rows and their procedures.
DLGPROC SaetKommandoDialog(UINT id, DLGPROC proc) {
  KommandoRaekke *r = Find(id);
  if (!r || r->Art != A::Dialog) return nullptr;
  DLGPROC gammel = r->Proc;
  r->Proc = proc;
  return gammel;
}

void MainMenuCommand(HWND hoved, UINT id, LPARAM lParam) {
  const KommandoRaekke *r = Find(id);
  if (!r) {
    // An unknown id is only logged; the user sees nothing.
    LogPrintf("** Info: Ukendt kommando %u\n", id);
    return;
  }
  switch (r->Art) {
    case A::Vindue:
      // For window rows the caller's lParam goes on to the cascade opening.
      if (!ObjektVindueTilgaengeligt(Type(*r, id)))
        IkkeTilgaengelig(hoved, id);
      else
        AabnKaskadeVindue(hoved, Type(*r, id), lParam, false);
      return;
    case A::Element:
      if (!ElementVindueTilgaengeligt(Type(*r, id)))
        IkkeTilgaengelig(hoved, id);
      else
        TilfoejElementVindue(Type(*r, id), true);
      return;
    case A::Vaerktoej:
      Vaerktoej(hoved, *r, id);
      return;
    case A::Tast:
      // Each modifier is passed as the masked bit, so zero means the key is not held.
      SendTast(hoved, r->Tast, r->Mod & kModShift, r->Mod & kModCtrl, r->Mod & kModAlt);
      return;
    case A::Dialog: {
      if (!r->Proc) {
        IkkeTilgaengelig(hoved, id);
        return;
      }
      // A missing procedure stops here before any template registration runs. The dialog's own
      // result is not used.
      if (r->Registrer) r->Registrer();
      MedHjaelp h(r->Hjaelp);
      DialogBoxParamA(hInst, MAKEINTRESOURCE(r->Skabelon), hoved, r->Proc, 0);
      return;
    }
    case A::Handling: {
      if (!r->Udfoer) {
        IkkeTilgaengelig(hoved, id);
        return;
      }
      MedHjaelp h(r->Hjaelp);
      r->Udfoer(hoved, id, lParam);
      return;
    }
  }
}

// This checks only the main window's own table, not KommandoTab.
bool ErHovedvinduesKommando(UINT id) {
  for (const auto &r : HovedTab)
    if (id >= r.Fra && id <= r.Til) return true;
  return false;
}

void HovedvinduesKommando(HWND hoved, UINT id, LPARAM lParam) {
  for (const auto &r : HovedTab) {
    if (id < r.Fra || id > r.Til) continue;
    if (r.Udfoer)
      r.Udfoer(hoved, id, lParam);
    else
      IkkeTilgaengelig(hoved, id);
    return;
  }
  // Ids the main window's table does not cover go on to the command table, where unknown ids are
  // logged.
  MainMenuCommand(hoved, id, lParam);
}
