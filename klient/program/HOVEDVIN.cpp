// The main window: key routing, focus, menu commands, background save and the end of the program.
#include "HOVEDVIN.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "ARRANGER.h"
#include "ASJOB.h"
#include "BESKEDER.h"
#include "BRIKINDVIN.h"
#include "DATO.h"
#include "DESKTOP.h"
#include "EKSPKMD.h"
#include "KONTAKT.h"
#include "ELEMENT.h"
#include "EPEXPORT.h"
#include "EPTRIN.h"
#include "ExtPlacer.h"
#include "ExtSkemaImp.h"
#include "FUNKTAST.h"
#include "GEMNING.h"
#include "IKKETILG.h"
#include "INDSTIL.h"
#include "ImpData.h"
#include "KALENDER.h"
#include "LOGFIL.h"
#include "MEDPER.h"
#include "MENUKOMMANDO.h"
#include "OBJVINDUE.h"
#include "OPDAT.h"
#include "OPSTART.h"
#include "PROGVINDUER.h"
#include "RAMME.h"
#include "SKAERM.h"
#include "STARTLOG.h"
#include "STARTTRAAD.h"
#include "STATUSBAR.h"
#include "STITAB.h"
#include "TALTAB.h"
#include "TASTINFO.h"
#include "TIMOAK.h"
#include "TOOLTIP.h"
#include "VINDUER.h"
#include "WEBKALD.h"
#include "win/ksession.h"

HovedFokusRec HovedFokus{0, 0, -1, 0, {}, 0, 0, 0};
bool ImportVenter = false;
AutoGemBlok HovedAutoGem{};
void (*AfslutProces)(UINT kode) = ExitProcess;

namespace {

HANDLE gemTraad = 0;
// Cleared by 1934: closing then puts the start copies back.
bool gemVedLukning = true;
// Set once the closing began: a change announced by a window being closed
// starts no background save that could outlive the closing.
bool lukker = false;
// Set by the end of the Windows session: the data are saved (or left) then,
// and a destruction that may follow does neither again.
bool sessionSlut = false;
// Set when the session's end was agreed to after its save (or after the
// user chose to end without it), so that the end itself saves no more.
bool sessionGemt = false;
// Set once the closing saved or put the start copies back, or the user
// chose to end without saving: the window may go.
bool lukningKlar = false;

constexpr int kHjaelpVindue = 1;  // HELPINFO's context type of a window
constexpr int kMinBredde = 540, kMinHoejde = 430;
constexpr int kGanttTyper[] = {kGantAkti, kGantMeda, kGantLoka};
constexpr int kGrupperingsTyper[] = {kGrupperingAkti, kGrupperingMeda, kGrupperingLoka};

bool Findes(const char *sti) { return sti[0] && GetFileAttributesA(sti) != INVALID_FILE_ATTRIBUTES; }
bool ServerSpaerret() { return Findes(StiTab.szdisableserver) || Findes(StiTab.szdisableserverprog); }
bool Laast() { return GlobalIndstillinger.skemalaast != 0; }
bool SuperTavo() { return GlobalIndstillinger.supertavo != 0; }

// The window a key goes on to: the input window before all others, as it
// is the one whose caption is active while it is open.
HWND Maal() {
  if (HovedFokus.Input) return HovedFokus.Input;
  if (HovedFokus.Element) return HovedFokus.Element;
  return HovedFokus.Aktiv;
}

void Send(HWND h, UINT msg, WPARAM w = 0, LPARAM l = 0) {
  if (h) SendMessageA(h, msg, w, l);
}

void Aktiver(HWND h) { Send(h, VINDUE_AKTIVER, 1); }

// The front window takes the focus; with no window open, the first desk
// that can be activated.
void AktiverForrestEllerDesk() {
  if (HWND f = VinduesListeForrest()) {
    Aktiver(f);
    return;
  }
  for (int d = 0; d < kAntalDesks; ++d)
    if (ActivateDesk(d)) return;
}

bool TypeAaben(int type) { return FindVindueType(type) != 0; }

void LukInput(HWND hoved, HWND vindue);
void InputLukket(HWND hoved, HWND lukket);

// ---- Ctrl+Tab ----

void AfslutCyklus() {
  HWND c = HovedFokus.Cyklus;
  if (!c) return;
  HovedFokus.Cyklus = 0;
  if (c == HovedFokus.Aktiv) {
    Send(c, VINDUE_SAET_AKTIV);
    return;
  }
  Aktiver(c);
  SendTilAlleVinduer(WM_PAINT, 0, 0, 0);
}

VinduesNode *Node(HWND h) {
  for (VinduesNode *n = VinduesListe.hoved; n; n = n->naeste)
    if (n->hwnd == h) return n;
  return nullptr;
}

void CyklusFrieVinduer(bool tilbage) {
  if (!HovedFokus.Aktiv || VinduesListeAntal() < 2) return;
  VinduesNode *n = HovedFokus.Cyklus ? Node(HovedFokus.Cyklus) : nullptr;
  if (!n) n = VinduesListe.hoved;
  Send(n->hwnd, VINDUE_TEGN_MED, 0);
  VinduesNode *ny = tilbage ? n->forrige : n->naeste;
  if (!ny) ny = tilbage ? VinduesListe.hale : VinduesListe.hoved;
  HovedFokus.Cyklus = ny->hwnd;
  SetWindowPos(ny->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Send(ny->hwnd, VINDUE_TEGN_MED, 1);
}

void CyklusCeller(bool tilbage) {
  const int desk = HovedFokus.Desk;
  if (desk < 0 || desk >= kAntalDesks) return;
  const int sektioner = DeskTab[desk].AntalSektioner;
  int ialt = 0, sek = -1, nr = -1;
  for (int s = 0; s < sektioner; ++s)
    for (int i = 0; i < Sektion(desk, s).AntalCeller; ++i, ++ialt)
      if (Celle(desk, s, i).hwndElement == HovedFokus.Element) sek = s, nr = i;
  if (ialt < 2 || sek < 0) return;
  // Past the end of a section into the other one (the same one on a desk
  // of one section); an empty other section is passed over.
  const int anden = sektioner == 2 && Sektion(desk, 1 - sek).AntalCeller > 0 ? 1 - sek : sek;
  if (!tilbage) {
    if (++nr >= Sektion(desk, sek).AntalCeller) sek = anden, nr = 0;
  } else if (--nr < 0) {
    sek = anden;
    nr = Sektion(desk, sek).AntalCeller - 1;
  }
  Aktiver(Celle(desk, sek, nr).hwndElement);
}

// ---- Sending keys on ----

LRESULT SendVidere(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  AfslutCyklus();
  if (HWND m = Maal()) return SendMessageA(m, msg, wParam, lParam);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// ---- The windows the keys open ----

void AabnVedHjoernet(HWND hoved, int type, UINT kommando, LPARAM lParam = 0) {
  if (!ObjektVindueTilgaengeligt(type)) {
    IkkeTilgaengelig(hoved, kommando);
    return;
  }
  OpretObjektVindue(hoved, type, lParam, nullptr);
}

// Open, the window takes the focus and comes to the front; else it opens.
void VisEllerAabn(HWND hoved, int type) {
  if (HWND h = FindVindueType(type)) {
    Send(h, VINDUE_AKTIVER, 1);
    SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return;
  }
  Send(hwndDesktop, ELEMENT_FRIT_AREAL);
  AabnVedHjoernet(hoved, type, static_cast<UINT>(type));
}

void LukType(int type) {
  if (HWND h = FindVindueType(type)) {
    DestroyWindow(h);
    VinduesListeFjern(h);
  }
}

void Gruppering(HWND hoved, int valgt) {
  for (int t : kGrupperingsTyper)
    if (t != valgt) LukType(t);
  VisEllerAabn(hoved, valgt);
}

// The active window fitted to the desktop's free area at its top-left
// corner, at the size it asks for.
void TilpasAktivt(bool hev) {
  HWND a = HovedFokus.Aktiv;
  if (!a) return;
  const RECT &r = FriArealRect;
  const int h = static_cast<int>(SendMessageA(a, ENS_HOEJDE, 0, r.bottom - r.top + 1));
  const int b = static_cast<int>(SendMessageA(a, ENS_BREDDE, 0, r.right - r.left + 1));
  UINT flag = SWP_NOZORDER;
  if (hev) flag = 0;
  SetWindowPos(a, HWND_TOP, r.left, r.top, b, h, flag);
}

void MasterData(HWND hoved, LPARAM lParam) {
  if (HWND h = FindVindueType(kStamKommando)) {
    LukInput(hoved, h);
    return;
  }
  if (!VaerktoejsVindueTilgaengeligt(kStamKommando)) {
    IkkeTilgaengelig(hoved, kStamKommando);
    return;
  }
  const LPARAM art = lParam == 'K' || lParam == 'M' || lParam == 'L' ? lParam : 0;
  SkiftVaerktoejsVindue(kStamKommando, art);
}

// The plan groups window opened, or closed when open.
void PlanGrupper(HWND hoved) {
  if (HWND h = FindVindueType(kPlanGrupperType)) {
    LukInput(hoved, h);
    return;
  }
  if (!VaerktoejsVindueTilgaengeligt(kPlanGrupperType)) {
    IkkeTilgaengelig(hoved, kPlanGrupperType);
    return;
  }
  SkiftVaerktoejsVindue(kPlanGrupperType, 0);
}

// A function key offered to the open Gantt windows from its own kind on;
// true when one of them took it.
bool GanttTager(UINT tast) {
  const int start = tast == VK_F5 ? 0 : tast == VK_F6 ? 1 : 2;
  for (int i = start; i < 3; ++i)
    if (HWND g = FindVindueType(kGanttTyper[i]))
      if (SendMessageA(g, TAST_SPOERG, tast, reinterpret_cast<LPARAM>(&AktuelTast)) == 0) return true;
  return false;
}

// ---- The three server keys ----

bool AfvisSpaerret(HWND hoved) {
  if (!ServerSpaerret()) return false;
  MessageBoxA(hoved, "Der er spærret for server kontakt for denne installation", "Eksport/Kontakt",
              MB_OK | MB_ICONEXCLAMATION);
  return true;
}

void KontaktServer(HWND hoved) {
  if (AfvisSpaerret(hoved)) return;
  if (Laast()) {
    MessageBoxA(hoved, "Serveren kan ikke kontaktes fra et låst skema", "Kontakt", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (!StatusFelter.Server) {
    IkkeTilgaengelig(hoved, kMenuKontaktServer);
    return;
  }
  SendMessageA(StatusFelter.Server, WM_KONTAKT_NU, 0, 1);
}

}  // namespace

void AabnPrikSkemaAlleAktiviteter(HWND hoved) {
  // As if the user pressed the keys: the main window opens the window by
  // its own key handling, the keyboard state set for the call only.
  auto medCtrl = [hoved](WPARAM tast) {
    BYTE taster[256] = {};
    taster[VK_CONTROL] = 0x80;
    SetKeyboardState(taster);
    SendMessageA(hoved, WM_KEYDOWN, tast, 1);
    BYTE tomme[256] = {};
    SetKeyboardState(tomme);
  };
  medCtrl(VK_F5);
  HWND prik = FindVindueType(kPrikAktiAlle);
  if (!prik || static_cast<char>(SendMessageA(prik, SKE_VARIANT, 0, 0)) != 'A') medCtrl('O');
}

namespace {

// ---- The background save ----

void DataAendretBesked() {
  if (lukker || Laast() || SuperTavo() || !GlobalIndstillinger.autogem) return;
  DataAendret.store(1);
  HovedAutoGem.fGemGrupper = 0;
  // A running save sees the dirty word when it is done; the next change
  // then starts the next one.
  if (AutoGemKoerer()) return;
  if (gemTraad) CloseHandle(gemTraad);
  gemTraad = StartAutoGemAlleData(&HovedAutoGem);
}

// ---- Ending ----

// The lock file and the START.LOG line belong to this run only when it
// holds the data.
void SlipLaasen() {
  if (!LaasenHoldes) return;
  DeleteLockFile(StiTab.szdata);
  EndStartLogEntry(GlobalIndstillinger.insnr, version, StiTab.szprog);
  LaasenHoldes = false;
}

// The save of an ending. True when the program may end: the data are
// saved, or this save's own commit was decided and the next start finishes
// it, or the save failed and the user chose to end without it. A failed
// save has said that the changes are still in the program; the question
// lets the user keep them (No, the default), free space or mend the folder,
// and end again. Without a screen to ask on (spoerg false) the program
// ends, and the log says what was lost.
bool GemFoerAfslutning(bool spoerg = true) {
  if (GemDataVedLukning()) return true;
  GemFejl fejl{};
  if (SidsteGemFejl(&fejl) && fejl.Besluttet) return true;
  if (!spoerg) {
    LogPrintf("** Fejl: Sessionen sluttede uden skærm, og data blev ikke gemt: ændringerne gik tabt\n");
    return true;
  }
  return MessageBoxA(hwndHoved, "Gemningen mislykkedes.\n\nVil du afslutte uden at gemme? Ændringerne går da tabt.",
                     "Gemme data", MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION) == IDYES;
}

// A question open in one of the program's windows runs its own message
// loop inside the code that asked it, and that code goes on with its
// window's data when the answer comes. Closing the program under it would
// free that data first; the user is shown the question instead.
bool SpoergsmaalAabent(HWND hoved) {
  HWND spoergsmaal = 0;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND h, LPARAM l) -> BOOL {
        const HWND ejer = GetWindow(h, GW_OWNER);
        if (!ejer || IsWindowEnabled(ejer) || !IsWindowVisible(h) || !IsWindowEnabled(h)) return TRUE;
        *reinterpret_cast<HWND *>(l) = h;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&spoergsmaal));
  if (spoergsmaal) {
    SetForegroundWindow(spoergsmaal);
    return true;
  }
  // A box of the whole program has no owner, and every window waits for it.
  return !IsWindowEnabled(hoved);
}

// The closing's save, or the start copies put back, before the window
// goes. False when the program stays: its save failed and the user keeps
// the changes.
bool KlarTilLukning() {
  if (lukningKlar) return true;
  lukker = true;
  // A background save still writing would rename its files over the start
  // copies put back below, or save what the user chose to throw away.
  VentPaaAutoGem();
  LukAlleVinduer();
  if (!sessionSlut && DataHentet && !Laast() && !SuperTavo()) {
    bool gendan = !gemVedLukning;
    if (gemVedLukning && !GlobalIndstillinger.autogem) gendan = SpoergAfslutUdenGem() == IDYES;
    if (gendan) {
      GendanStartKopi();
    } else if (!GemFoerAfslutning()) {
      lukker = false;
      return false;
    }
  }
  lukningKlar = true;
  return true;
}

void LukHovedvindue() {
  // A window destroyed without the closing first (a failed start) has no
  // choice left: it goes either way.
  KlarTilLukning();
  FreeAlleTalTabeller();
  FreeMedPer();
  HovedFokus.Stak.clear();
  HovedFokus.Stak.shrink_to_fit();
  HovedFokus = HovedFokusRec{0, 0, -1, 0, {}, 0, 0, 0};
  if (hwndTooltip) DestroyWindow(hwndTooltip);
  hwndTooltip = 0;
}

// The session asks whether it may end: with autogem on the data are saved
// now, while the program can still refuse; false keeps the session (and the
// program) going after a failed save the user did not give up. An end that
// cannot be refused (the display gone) asks nothing.
bool SessionMaaSlutte(LPARAM hvorfor) {
  if (Laast()) return true;
  const bool kritisk = (static_cast<DWORD>(hvorfor) & ENDSESSION_CRITICAL) != 0;
  if (kritisk) LogPrintf("** Info: Skærmen er forsvundet; programmet slutter\n");
  VentPaaAutoGem();
  if (!SuperTavo() && GlobalIndstillinger.autogem && !GemFoerAfslutning(!kritisk)) return false;
  sessionGemt = true;
  return true;
}

void SessionSlutter() {
  if (Laast()) return;
  VentPaaAutoGem();
  if (!sessionGemt && !SuperTavo() && GlobalIndstillinger.autogem) GemDataVedLukning();
  SlipLaasen();
  sessionSlut = true;
}

// ---- Focus ----

// While an input window is open it keeps the keys and the only active
// caption: a window that becomes active meanwhile (opened from the menu, or
// the input window telling of itself) waits, to be given the keys when the
// input windows have gone.
bool VentPaaInput(HWND vindue) {
  if (!HovedFokus.Input) return false;
  if (vindue == HovedFokus.Input) return true;
  for (HWND s : HovedFokus.Stak)
    if (s == vindue) return true;
  HovedFokus.SidstFokus = vindue;
  Send(vindue, VINDUE_DEAKTIVER);
  return true;
}

// A window can go without telling the record: closed among all windows
// by a function-key screen or a menu that reopens another window, or
// destroyed while its own question was up. So before the record routes a
// key or parks a window it drops every handle that is no longer a window:
// an input window that went hands the keys on as its own telling would
// have; a free window or cell that went, when a key is to be routed (giv),
// gives them to the front window or the desk.
void GlemLukkede(HWND hoved, bool giv) {
  const auto doed = [](HWND h) { return h && !IsWindow(h); };
  if (doed(HovedFokus.Cyklus)) HovedFokus.Cyklus = 0;
  if (doed(HovedFokus.Forrige)) HovedFokus.Forrige = 0;
  if (doed(HovedFokus.SidstFokus)) HovedFokus.SidstFokus = 0;
  std::erase_if(HovedFokus.Stak, doed);
  const bool uden = doed(HovedFokus.Element) || doed(HovedFokus.Aktiv);
  if (doed(HovedFokus.Element)) HovedFokus.Element = 0;
  if (doed(HovedFokus.Aktiv)) HovedFokus.Aktiv = 0;
  if (doed(HovedFokus.Input)) {
    InputLukket(hoved, HovedFokus.Input);
    return;
  }
  if (giv && uden && !HovedFokus.Input && !HovedFokus.Element && !HovedFokus.Aktiv) AktiverForrestEllerDesk();
}

void ElementFokus(WPARAM desk, HWND element) {
  if (VentPaaInput(element)) return;
  if (HovedFokus.Aktiv != element) Send(HovedFokus.Aktiv, VINDUE_DEAKTIVER);
  HovedFokus.Forrige = HovedFokus.Aktiv ? HovedFokus.Aktiv : HovedFokus.Element;
  HovedFokus.Aktiv = 0;
  if (HovedFokus.Element && HovedFokus.Element != element) Send(HovedFokus.Element, VINDUE_DEAKTIVER);
  HovedFokus.Desk = static_cast<int>(desk);
  HovedFokus.Element = element;
}

void VindueAktivt(HWND vindue, bool hev) {
  if (!VentPaaInput(vindue)) {
    // The window becoming active is not told to be inactive: it may be the
    // active one already, drawing itself active again.
    if (HovedFokus.Element != vindue) Send(HovedFokus.Element, VINDUE_DEAKTIVER);
    if (HovedFokus.Aktiv != vindue) Send(HovedFokus.Aktiv, VINDUE_DEAKTIVER);
    HWND forrige = HovedFokus.Element ? HovedFokus.Element : HovedFokus.Aktiv;
    if (forrige != vindue) HovedFokus.Forrige = forrige;
    HovedFokus.Element = 0;
    HovedFokus.Desk = -1;
    HovedFokus.Aktiv = vindue;
  }
  if (VinduesListeForrest() != vindue) VinduesListeTilTop(vindue);
  if (hev) SetWindowPos(vindue, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void FriLukker(HWND vindue) {
  if (vindue != HovedFokus.Aktiv) return;
  HovedFokus.Aktiv = 0;
  if (HovedFokus.Cyklus == vindue) HovedFokus.Cyklus = 0;
  // The closing window may still head the list.
  for (VinduesNode *n = VinduesListe.hoved; n; n = n->naeste)
    if (n->hwnd != vindue) {
      Aktiver(n->hwnd);
      return;
    }
  for (int d = 0; d < kAntalDesks; ++d)
    if (ActivateDesk(d)) return;
}

void CelleLukker(HWND element) {
  if (element != HovedFokus.Element) return;
  HovedFokus.Element = 0;
  if (HovedFokus.Desk >= 0 && ActivateDesk(HovedFokus.Desk)) return;
  AktiverForrestEllerDesk();
}

bool PickListeAaben() {
  return FindWindowA("ShortCutWndClass", nullptr) != 0 || TypeAaben(kPlanGrupperType) ||
         TypeAaben(kPlanPerioderType) || TypeAaben(kTildelType);
}

// The window that had the keys waits for the input window to close; it is
// no longer active meanwhile. An input window that made itself the active
// window before the shell heard of it (the master data window does) is not
// told to be inactive: the window it took the place of waits instead.
void InputAabner(HWND input, bool blink) {
  HWND f = HovedFokus.Element ? HovedFokus.Element : HovedFokus.Aktiv;
  const bool selvAktiv = f == input;
  if (selvAktiv) f = HovedFokus.Forrige != input ? HovedFokus.Forrige : 0;
  else if (f) Send(f, VINDUE_DEAKTIVER);
  if (HovedFokus.Element && HovedFokus.Element != f && HovedFokus.Element != input)
    Send(HovedFokus.Element, VINDUE_DEAKTIVER);
  if (f && !HovedFokus.Input) HovedFokus.SidstFokus = f;
  HovedFokus.Element = 0;
  HovedFokus.Aktiv = 0;
  if (HovedFokus.Input && HovedFokus.Input != input && IsWindow(HovedFokus.Input)) {
    // Only a pick list or a plan tool window waits on top of the one open;
    // any other input window takes its place, and it goes.
    if (PickListeAaben()) HovedFokus.Stak.push_back(HovedFokus.Input);
    Send(HovedFokus.Input, VINDUE_DEAKTIVER);
  }
  HovedFokus.Input = input;
  // A window that asked to become active while another input window held
  // the keys was refused then: it shows its caption active now that it
  // has them.
  if (!selvAktiv) Send(input, VINDUE_AKTIVER_STILLE);
  if (blink) FlashWindow(input, TRUE);
}

// An input window closed (lParam names it when it tells). The one below it
// on the stack takes the keys, or, with none left, the window that had them
// before; a window that closed is never left holding them.
void InputLukket(HWND hoved, HWND lukket) {
  auto levende = [lukket](HWND h) { return h && h != lukket && IsWindow(h); };
  if (lukket && lukket != HovedFokus.Input) {
    // One waiting under the top one went: the top one keeps the keys.
    std::erase(HovedFokus.Stak, lukket);
    if (HovedFokus.SidstFokus == lukket) HovedFokus.SidstFokus = 0;
    if (HovedFokus.Aktiv == lukket) HovedFokus.Aktiv = 0;
    if (HovedFokus.Element == lukket) HovedFokus.Element = 0;
    if (HovedFokus.Input) return;
  } else if (!HovedFokus.Input) {
    return;
  }
  HovedFokus.Input = 0;
  if (HovedFokus.Aktiv == lukket) HovedFokus.Aktiv = 0;
  while (!HovedFokus.Stak.empty() && !levende(HovedFokus.Stak.back())) HovedFokus.Stak.pop_back();
  if (HovedFokus.Stak.empty()) {
    HovedFokus.Stak.shrink_to_fit();
    HWND s = HovedFokus.SidstFokus;
    HovedFokus.SidstFokus = 0;
    if (levende(s))
      Aktiver(s);
    else
      AktiverForrestEllerDesk();
  } else {
    HovedFokus.Input = HovedFokus.Stak.back();
    HovedFokus.Stak.pop_back();
    Aktiver(HovedFokus.Input);
  }
  if (ImportVenter) {
    ImportVenter = false;
    SendMessageA(hoved, HOVED_IMPORTFIL, 0, 0);
  }
}

// A tool window closed by its key: when it did not tell of its closing
// itself, the shell does, so that no closed window keeps the keys.
void LukInput(HWND hoved, HWND vindue) {
  DestroyWindow(vindue);
  VinduesListeFjern(vindue);
  if (HovedFokus.Input == vindue || std::find(HovedFokus.Stak.begin(), HovedFokus.Stak.end(), vindue) !=
                                        HovedFokus.Stak.end())
    InputLukket(hoved, vindue);
  if (!HovedFokus.Input && !HovedFokus.Element && !HovedFokus.Aktiv) Aktiver(VinduesListeForrest());
}

void ImportfilKommet(HWND hoved) {
  if (HovedFokus.Input || !ImportVedAnkomst(hoved)) ImportVenter = true;
}

// ---- Keys ----

void TagTast(UINT msg, WPARAM wParam, LPARAM lParam) {
  MakeTastInfo(&AktuelTast, msg, wParam, lParam);
  if (GlobalIndstillinger.tastlog) TastLogKey(&AktuelTast);
}

LRESULT Tast(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  TagTast(WM_KEYDOWN, wParam, lParam);
  const TastInfo &t = AktuelTast;
  const bool shift = t.shift, ctrl = t.ctrl, alt = t.alt;
  switch (wParam) {
    case VK_TAB:
      if (ctrl && !alt) {
        if (HovedFokus.Element)
          CyklusCeller(shift);
        else
          CyklusFrieVinduer(shift);
        return 0;
      }
      break;
    case VK_F1:
      // The help of the window with the focus: the platform makes no WM_HELP
      // of the key for a window that is not a dialog.
      if (!alt) {
        HELPINFO info{};
        info.cbSize = sizeof info;
        info.iContextType = kHjaelpVindue;
        info.hItemHandle = hwnd;
        SendMessageA(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        return 0;
      }
      break;
    case VK_ESCAPE:
      if (HovedFokus.Input) {
        AfslutCyklus();
        SendMessageA(HovedFokus.Input, WM_KEYDOWN, wParam, lParam);
        return 0;
      }
      if (HovedFokus.Element && !shift && VinduesListeAntal() > 0) {
        Aktiver(VinduesListeForrest());
        return 0;
      }
      AfslutCyklus();
      if (HovedFokus.Aktiv) {
        SendMessageA(HovedFokus.Aktiv, WM_KEYDOWN, wParam, lParam);
      } else if (HWND f = VinduesListeForrest()) {
        SendMessageA(f, WM_KEYDOWN, wParam, lParam);
        Aktiver(f);
      }
      return 0;
    case VK_F2:
      if (shift) {
        AabnVedHjoernet(hwnd, kMedTimeVindue, kMedTimeVindue);
      } else if (ctrl) {
        // Not through the menu's row: that row plays this very key.
        if (ff_plan) PlanGrupper(hwnd);
      } else if (TypeAaben(kBogAktiType) || TypeAaben(kBogMedaType) || TypeAaben(kPlanGrupperType)) {
        // The input window, when one is open, is the window F2 is meant for.
        Send(HovedFokus.Input ? HovedFokus.Input : VinduesListeForrest(), WM_KEYDOWN, VK_F2, lParam);
      } else {
        MasterData(hwnd, lParam);
      }
      return 0;
    case VK_F3:
      if (!HovedFokus.Aktiv) return 0;
      if (ctrl)
        ArrangerFlereKolonner(FriArealRect.left, FriArealRect.top, FriArealRect.right, FriArealRect.bottom);
      else if (shift)
        ArrangerFlereRaekker(FriArealRect.left, FriArealRect.top, FriArealRect.right, FriArealRect.bottom);
      else if (TypeAaben(kElevPlanType))
        SendMessageA(HovedFokus.Aktiv, WM_KEYDOWN, wParam, lParam);
      else
        TilpasAktivt(true);
      return 0;
    case VK_F4:
      if (ctrl) break;
      if (!shift && !alt) AabnVedHjoernet(hwnd, kAktiSkePriorType, kAktiSkePriorType);
      return 0;
    case VK_F5:
    case VK_F6:
    case VK_F7:
      if (!GanttTager(static_cast<UINT>(wParam))) FunktionstastSkaerm(hwnd, t);
      return 0;
    case VK_F8:
      Gruppering(hwnd, kGrupperingsTyper[ctrl ? 2 : shift ? 1 : 0]);
      return 0;
    case VK_F9:
      FunktionstastSkaerm(hwnd, t);
      return 0;
    case VK_F11:
      if (ctrl)
        ImportKommando(hwnd);
      else if (shift)
        KontaktServer(hwnd);
      else
        EpEksportKommando(hwnd);
      return 0;
    case VK_F12:
      if ((ctrl && ElevplanSlaaetTil) || GlobalIndstillinger.post) FunktionstastSkaerm(hwnd, t);
      return 0;
    default:
      break;
  }
  if (ctrl && shift && !alt && wParam >= '1' && wParam <= '9') {
    if (!HovedFokus.Input) HentSkaerm(static_cast<long>(wParam - '0'));
    return 0;
  }
  if (ctrl && shift && wParam == 'D') {
    SaetDagsDato();
    Send(StatusFelter.Dato, STATUS_DATO_SAET, 0, static_cast<LPARAM>(DagsDato()));
    SendTilAlleVinduer(AKTUEL_AENDRET, 1, 0, 0);
    return 0;
  }
  if (wParam == 'E' && shift) {
    if (ctrl) {
      EpGenvejEksport(hwnd);
    } else if (ElevplanSlaaetTil) {
      Send(hwndEpKontakt, WM_EP_KONTAKT);
    }
  } else if (wParam == 'G' && ctrl && !alt) {
    HWND slot = 0;
    SendTilAlleVinduer(TB_GRUPPEKNAP, reinterpret_cast<WPARAM>(&slot), 0, 0);
    Send(slot, WM_LBUTTONDOWN);
  } else if (wParam == 'L' && ctrl && alt) {
    LectioImportKommando(hwnd);
  } else if (wParam == 'Z' && ctrl && !alt) {
    FortrydExtImport(hwnd);
  } else if (wParam >= VK_NUMPAD0 && wParam <= VK_NUMPAD9) {
    wParam = '0' + (wParam - VK_NUMPAD0);
  } else if (wParam == VK_SUBTRACT) {
    wParam = VK_OEM_MINUS;
  } else if (wParam == VK_DECIMAL) {
    wParam = VK_OEM_COMMA;
  }
  return SendVidere(hwnd, WM_KEYDOWN, wParam, lParam);
}

LRESULT AltTast(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  TagTast(WM_SYSKEYDOWN, wParam, lParam);
  const TastInfo &t = AktuelTast;
  switch (wParam) {
    case '0':
      if (!HovedFokus.Aktiv && VinduesListeAntal() > 0) Aktiver(VinduesListeForrest());
      return 0;
    case '1': case '2': case '3': case '4':
      ActivateDesk(static_cast<int>(wParam - '1'));
      return 0;
    case VK_F1:
      VisOnlineHjaelp(hwnd);
      break;
    case VK_F2:
      if (ff_plan) FunktionstastSkaerm(hwnd, t);
      break;
    case VK_F3:
      if (!HovedFokus.Aktiv) break;
      ArrangerKaskade(FriArealRect.left, FriArealRect.top, FriArealRect.right, FriArealRect.bottom);
      return 0;
    case VK_F5:
    case VK_F6: {
      HWND g = FindVindueType(wParam == VK_F5 ? kGantAkti : kGantMeda);
      if (g && SendMessageA(g, TAST_SPOERG, wParam, reinterpret_cast<LPARAM>(&AktuelTast)) == 0) break;
      FunktionstastSkaerm(hwnd, t);
      return 0;
    }
    case VK_F7:
      FunktionstastSkaerm(hwnd, t);
      return 0;
    case VK_F8:
      for (int type : kGrupperingsTyper) LukType(type);
      MainMenuCommand(hwnd, kGruppeNavneDialog, 0);
      return 0;
    case VK_F9:
      VisEllerAabn(hwnd, kElvRelType);
      return 0;
    case VK_F10:
      if (t.alt)
        VisEllerAabn(hwnd, kAktiLokaRelType);
      else
        FunktionstastSkaerm(hwnd, t);
      return 0;
    case VK_F11:
    case VK_F12:
      break;
    case VK_PRIOR: case VK_NEXT: case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
    case VK_INSERT: case 'T': case 'V': case VK_ADD: case VK_OEM_PLUS:
      AfslutCyklus();
      if (HWND m = Maal()) SendMessageA(m, WM_SYSKEYDOWN, wParam, lParam);
      return 0;
    default:
      AfslutCyklus();
      break;
  }
  return DefWindowProcA(hwnd, WM_SYSKEYDOWN, wParam, lParam);
}

LRESULT TastOp(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!HovedFokus.Cyklus) {
    if (HWND m = Maal()) return SendMessageA(m, msg, wParam, lParam);
    return 0;
  }
  if (wParam == VK_CONTROL || wParam == VK_LCONTROL || wParam == VK_RCONTROL) {
    AfslutCyklus();
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT SysKommando(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  TagTast(WM_SYSCOMMAND, wParam, lParam);
  if ((GetAsyncKeyState(VK_F6) & 0x8000) || (wParam == VK_F6 && AktuelTast.alt)) {
    AktuelTast.wParam = VK_F6;
    if (HWND g = FindVindueType(kGantMeda))
      if (SendMessageA(g, TAST_SPOERG, VK_F6, reinterpret_cast<LPARAM>(&AktuelTast)) == 0)
        return DefWindowProcA(hwnd, WM_SYSCOMMAND, wParam, lParam);
    FunktionstastSkaerm(hwnd, AktuelTast);
    return 0;
  }
  return DefWindowProcA(hwnd, WM_SYSCOMMAND, wParam, lParam);
}

void Hjaelp(HWND hwnd, LPARAM lParam) {
  const auto *info = reinterpret_cast<const HELPINFO *>(lParam);
  if (!info || info->iContextType != kHjaelpVindue) return;
  HWND maal = HovedFokus.Input ? HovedFokus.Input : HovedFokus.Aktiv ? HovedFokus.Aktiv : HovedFokus.Element;
  if (maal && (AktuelTast.shift || AktuelTast.ctrl)) {
    VisOnlineHjaelp(maal);
  } else if (HjaelpKontekst || !maal) {
    VisOnlineHjaelp(hwnd);
  } else {
    VisOnlineHjaelp(SendMessageA(maal, HJAELP_EMNE, 0, 0) ? maal : hwnd);
  }
}

}  // namespace

bool AutoGemKoerer() {
  return gemTraad && WaitForSingleObject(gemTraad, 0) != WAIT_OBJECT_0;
}

void VentPaaAutoGem() {
  if (!gemTraad) return;
  WaitForSingleObject(gemTraad, INFINITE);
  CloseHandle(gemTraad);
  gemTraad = 0;
}

// ---- The main window's own commands ----

void HovedHjaelp(HWND hoved, UINT, LPARAM) { VisOnlineHjaelp(hoved); }

void HovedArranger(HWND, UINT id, LPARAM) {
  const RECT &r = FriArealRect;
  switch (id) {
    case kMenuArrangerFokus: TilpasAktivt(false); break;
    case kMenuArrangerKaskade: ArrangerKaskade(r.left, r.top, r.right, r.bottom); break;
    case kMenuArrangerRaekker: ArrangerFlereRaekker(r.left, r.top, r.right, r.bottom); break;
    case kMenuArrangerKolonner: ArrangerFlereKolonner(r.left, r.top, r.right, r.bottom); break;
    default: break;
  }
}

void HovedNyheder(HWND hoved, UINT, LPARAM) {
  char adresse[kNyhedsAdresseLaengde] = "";
  if (HentNyhedsAdresse(adresse, sizeof adresse) && adresse[0])
    ShellExecuteA(hoved, "open", adresse, nullptr, nullptr, SW_SHOWNORMAL);
  if (nyeNyheder) KvitterNyheder(StatusFelter.Nyheder);
}

void HovedPortal(HWND hoved, UINT, LPARAM) {
  char adresse[512];
  LaesWebAdresse(WebAdr::Portal, adresse, sizeof adresse);
  if (adresse[0]) ShellExecuteA(hoved, "open", adresse, nullptr, nullptr, SW_SHOWNORMAL);
}

void HovedOpdatering(HWND hoved, UINT, LPARAM) {
  // A read-only run writes no settings.
  if (!Laast()) WritePrivateProfileStringA("flag", "zintel", nullptr, StiTab.szini);
  if (CheckOpdatering() == OPDAT_PAKKE_STARTET) {
    // The package replaces the program: what the user changed is saved
    // first, and the lock and the START.LOG line are let go only when this
    // run holds them.
    VentPaaAutoGem();
    if (!GemFoerAfslutning()) return;
    SlipLaasen();
    AfslutProces(0);
    return;
  }
  if (GetPrivateProfileIntA("global", "nyversion", 0, StiTab.szini) == 0) {
    char tekst[100];
    std::snprintf(tekst, sizeof tekst, "Du er på den nyeste version! (%d.%02d.%02d)",
                  static_cast<int>(version / 10000), static_cast<int>(version / 100 % 100),
                  static_cast<int>(version % 100));
    MessageBoxA(hoved, tekst, "Versions tjek", MB_OK | MB_ICONINFORMATION);
  }
}

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    // What routes a key, and what parks a window or asks for the input
    // window, reads the record only once the windows that went are out.
    case WM_KEYDOWN: case WM_KEYUP: case WM_SYSKEYDOWN: case WM_SYSKEYUP: case WM_SYSCHAR:
    case WM_SYSCOMMAND: case WM_MOUSEWHEEL: case WM_HELP: case WM_SETFOCUS:
      GlemLukkede(hwnd, true);
      break;
    case HOVED_VINDUE_AKTIV: case ELEMENT_DOKKET_AKTIV: case HOVED_INPUT_AABEN: case HOVED_INTET_INPUT:
    case ELEMENT_MAA_AKTIVERES: case ENS_HJUL: case HOVED_IMPORTFIL: case HOVED_EP_IMPORT:
      GlemLukkede(hwnd, false);
      break;
  }
  switch (msg) {
    case WM_CREATE:
      lukker = false;
      sessionSlut = false;
      sessionGemt = false;
      lukningKlar = false;
      gemVedLukning = true;
      OpretStatusFelter(hwnd);
      hwndEpStatus = StatusFelter.EpStatus;
      if (ServerSpaerret()) {
        if (HMENU menu = GetMenu(hwnd)) {
          EnableMenuItem(menu, kMenuEksport, MF_BYCOMMAND | MF_GRAYED);
          EnableMenuItem(menu, kMenuKontaktServer, MF_BYCOMMAND | MF_GRAYED);
        }
      }
      break;
    case WM_DESTROY:
      LukHovedvindue();
      gemVedLukning = true;
      PostQuitMessage(0);
      return 0;
    case WM_SIZE:
      if (LOWORD(lParam) && HIWORD(lParam)) {
        if (hwndMainToolbar && IsWindowVisible(hwndMainToolbar)) SendMessageA(hwndMainToolbar, TB_AUTOSIZE, 0, 0);
        LayoutStatusBar();
        BeregnSkrivebord(true);
        PlacerDesktop();
        InvalidateRect(hwnd, nullptr, FALSE);
        PlaceAllDesks();
      }
      break;
    case WM_SETFOCUS:
      Send(HovedFokus.Element, VINDUE_AKTIVER, 1);
      Send(HovedFokus.Aktiv, VINDUE_AKTIVER_STILLE);
      if (HovedFokus.Input) {
        Send(HovedFokus.Input, VINDUE_AKTIVER, 0);
        SetWindowPos(HovedFokus.Input, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      }
      break;
    case WM_KILLFOCUS: {
      // A cell opened inside the window with the keys takes them for a
      // while: that window stays the active one.
      const HWND ny = static_cast<HWND>(wParam);
      for (HWND h : {HovedFokus.Element, HovedFokus.Aktiv})
        if (h && !(ny && IsChild(h, ny))) Send(h, VINDUE_DEAKTIVER);
      break;
    }
    case WM_PAINT:
      TegnBaggrund(hwnd);
      return 0;
    case WM_CLOSE:
      if (SpoergsmaalAabent(hwnd)) return 0;
      SendTilAlleVinduer(VINDUE_LUKKER, 0, 0, 0);
      if (!KlarTilLukning()) return 0;
      break;
    case WM_ERASEBKGND:
      return 0;
    case WM_QUERYENDSESSION:
      return SessionMaaSlutte(lParam) ? TRUE : FALSE;
    case WM_ENDSESSION:
      if (wParam)
        SessionSlutter();
      else
        sessionGemt = false;
      return 0;
    case WM_ACTIVATEAPP:
      if (wParam && GetFocus() != hwnd) PostMessageA(hwnd, HOVED_FOKUS_IGEN, 0, 0);
      break;
    case WM_CANCELMODE:
      if ((GetAsyncKeyState(VK_F6) & 0x8000)) {
        HWND f = VinduesListeForrest();
        const int type = f ? GetWindowLongA(f, GWL_ID) : 0;
        if (type < kGanttTyper[0] || type > kGanttTyper[2]) {
          AktuelTast.wParam = VK_F6;
          FunktionstastSkaerm(hwnd, AktuelTast);
        }
      }
      break;
    case WM_NOTIFY: {
      auto *di = reinterpret_cast<NMTTDISPINFOA *>(lParam);
      if (di && di->hdr.code == TTN_NEEDTEXTA) {
        if (const char *tekst = ToolbarTipTekst(static_cast<int>(di->hdr.idFrom)))
          std::snprintf(di->szText, sizeof di->szText, "%s", tekst);
        return 0;
      }
      break;
    }
    case WM_HELP:
      Hjaelp(hwnd, lParam);
      break;
    case WM_KEYDOWN:
      return Tast(hwnd, wParam, lParam);
    case WM_KEYUP:
    case WM_SYSKEYUP:
      return TastOp(hwnd, msg, wParam, lParam);
    case WM_SYSKEYDOWN:
      return AltTast(hwnd, wParam, lParam);
    case WM_SYSCHAR:
      if (wParam == '-') return HovedFokus.Aktiv ? SendMessageA(HovedFokus.Aktiv, msg, wParam, lParam) : 0;
      if (wParam >= '0' && wParam <= '4') return 0;
      break;
    case WM_COMMAND:
      HovedvinduesKommando(hwnd, LOWORD(wParam), lParam);
      break;
    case WM_SYSCOMMAND:
      return SysKommando(hwnd, wParam, lParam);
    case WM_MENUSELECT:
      StatusMenuValg(hwnd, wParam, lParam);
      return 0;
    case WM_MOUSEWHEEL:
      Send(Maal(), ENS_HJUL, wParam, lParam);
      return 0;
    case WM_SIZING:
      BegraensSizing(hwnd, static_cast<UINT>(wParam), reinterpret_cast<RECT *>(lParam), kMinBredde, INT_MAX,
                     kMinHoejde, INT_MAX);
      break;
    case WM_STARTTRAAD_MENU:
      SaetStartMenu(hwnd, wParam != 0);
      return 0;

    // ---- Private messages ----
    case ELEMENT_DOKKET_AKTIV:
      ElementFokus(wParam, static_cast<HWND>(lParam));
      break;
    case ENS_HJUL:
      return !HovedFokus.Input && !HovedFokus.Aktiv;
    case HOVED_VINDUE_AKTIV:
      VindueAktivt(static_cast<HWND>(lParam), wParam == 1);
      break;
    case HOVED_INTET_INPUT:
      // While an input window is open only it may become active (a click
      // into it activates it); lParam is the window asking, when it says.
      return !HovedFokus.Input || (lParam && static_cast<HWND>(lParam) == HovedFokus.Input);
    case ELEMENT_MAA_AKTIVERES:
      return !HovedFokus.Input;
    case HOVED_VINDUE_LUKKET:
      FriLukker(static_cast<HWND>(lParam));
      break;
    case ELEMENT_LUKKET:
      CelleLukker(static_cast<HWND>(lParam));
      break;
    case HOVED_INPUT_AABEN:
      InputAabner(static_cast<HWND>(lParam), wParam == 1);
      break;
    case HOVED_INPUT_LUKKET:
      InputLukket(hwnd, static_cast<HWND>(lParam));
      break;
    case HOVED_INDTAST_LEKTION:
      AabnBrikIndVindue(hwnd, 'L', static_cast<HWND>(lParam));
      break;
    case HOVED_INDTAST_DAG:
      AabnBrikIndVindue(hwnd, 'D', static_cast<HWND>(lParam));
      break;
    case HOVED_INDTAST_TID:
      AabnBrikIndVindue(hwnd, 'T', static_cast<HWND>(lParam));
      break;
    case ELEMENT_OPRET_OBJEKT:
      // A cell of a restored screen layout asks for its object window.
      return static_cast<LRESULT>(OpretElementVindue(static_cast<HWND>(lParam), static_cast<int>(wParam)));
    case HOVED_PRIKSKEMA:
      AabnPrikSkemaAlleAktiviteter(hwnd);
      break;
    case HOVED_DATA_AENDRET:
      DataAendretBesked();
      break;
    case ELEMENT_FJERN:
      HovedFokus.Element = 0;
      break;
    case VALG_MARKERET:
      KillTimer(hwnd, wParam);
      break;
    case HOVED_HJAELP_SAET:
      HjaelpKontekst = static_cast<int32_t>(wParam);
      break;
    case HOVED_HJAELP_SLET:
      HjaelpKontekst = 0;
      break;
    case HOVED_IMPORTFIL:
      ImportfilKommet(hwnd);
      break;
    case WM_AUTOSKEMA_KOMMET:
      // As the record stands when the message is handled: an answer that
      // has come and is not placed yet, also one put back by emptied data.
      if (HMENU menu = GetMenu(hwnd))
        EnableMenuItem(menu, kImportAutoSkemaKommando,
                       MF_BYCOMMAND | (LaesAsJob().Trin == AsTrin::Hentet ? MF_ENABLED : MF_GRAYED));
      return 0;
    case HOVED_LUK_UDEN_GEM:
      if (SpoergsmaalAabent(hwnd)) return 0;
      gemVedLukning = false;
      if (KlarTilLukning()) DestroyWindow(hwnd);
      return 0;
    case HOVED_EP_IMPORT:
      if (!HovedFokus.Input) EpImportBesked();
      break;
    case HOVED_FOKUS_IGEN:
      SetFocus(hwnd);
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}
