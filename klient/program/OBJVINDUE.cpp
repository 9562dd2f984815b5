// The object-window factory: one table row per window type, naming its create function.
#include "OBJVINDUE.h"

#include <climits>
#include <cstring>

#include "AktiLokaRel.h"
#include "AktiSkePrior.h"
#include "ARRANGER.h"
#include "BEGINFO.h"
#include "BOG.h"
#include "DATO.h"
#include "DVWND.h"
#include "ELEVHOLDVIN.h"
#include "ELEVONSKVIN.h"
#include "ELEVVIN.h"
#include "ELEVPLANVIN.h"
#include "ELEVSTAT.h"
#include "ElevRel.h"
#include "ELEMENT.h"
#include "FF_Felles.h"
#include "GANT.h"
#include "INDSTIL.h"
#include "GRUPPE.h"
#include "KALENDER.h"
#include "LOGFIL.h"
#include "MEDOPGVIN.h"
#include "MEDSKEPRI.h"
#include "MEDTIME.h"
#include "PlanGruppeVindue.h"
#include "PlanVindue.h"
#include "PROGVINDUER.h"
#include "STAMOPL.h"
#include "SKEMAVIN.h"
#include "STATUS.h"
#include "SkfaLokaRel.h"
#include "SletWnd.h"
#include "TABOPER.h"
#include "TildelGruppe.h"
#include "VALG.h"
#include "VINDUER.h"

namespace {

// ---- Adapters onto the create functions of the windows' own modules ----

HWND Valg(const ObjektKald &k) {
  return CreateValgWnd(hInst, k.hwndForaelder, static_cast<uint8_t>(k.Art), k.Venstre, k.Top, k.Hoejre, k.Bund, 0,
                       0, 0, nullptr, static_cast<uint32_t>(k.Type));
}

// Builds an undocked calendar. It is the same call as KalenderIElement except for the sixth
// argument, which is false here and true there. The free object-window rows use this one; the
// element rows use KalenderIElement.
HWND Kalender(const ObjektKald &k) {
  return CreateKalWnd(k.hwndForaelder, k.Venstre, k.Top, k.Hoejre, k.Bund, false, static_cast<uint32_t>(k.Type));
}

// The calendar of the toolbar shows today's month, not the program's date.
HWND KalenderIdag(const ObjektKald &k) {
  // The window's KalInfo is read from GWLP_USERDATA. If creation failed or no data is attached
  // yet, the window is returned as made and its shown date is left unchanged.
  HWND h = Kalender(k);
  if (auto *ki = h ? reinterpret_cast<KalInfo *>(GetWindowLongPtrA(h, GWLP_USERDATA)) : nullptr)
    ki->shownDate = DagsDato();
  return h;
}

HWND KalenderIElement(const ObjektKald &k) {
  return CreateKalWnd(k.hwndForaelder, k.Venstre, k.Top, k.Hoejre, k.Bund, true, static_cast<uint32_t>(k.Type));
}

// These three adapters hand on only the parent and the rectangle, so the row's kind letter and
// type do not reach the window.
HWND AktiLokaRel(const ObjektKald &k) {
  return CreateAktiLokaRelWnd(k.hwndForaelder, k.Venstre, k.Top, k.Hoejre, k.Bund);
}

HWND AktiSkePrior(const ObjektKald &k) {
  return CreateAktiSkePrioritetWnd(k.hwndForaelder, k.Venstre, k.Top, k.Hoejre, k.Bund);
}

HWND MedaSkePrior(const ObjektKald &k) {
  return CreateMedaSkePriorWnd(k.hwndForaelder, k.Venstre, k.Top, k.Hoejre, k.Bund);
}

// The grouping window gets no parent handle. Its first argument is the row's kind letter, followed
// by the rectangle edges and a null pointer.
HWND Gruppe(const ObjektKald &k) {
  return CreateGruppeWnd(k.Art, k.Venstre, k.Top, k.Hoejre, k.Bund, nullptr, static_cast<uint32_t>(k.Type));
}

// The Gantt chart needs the table description and variables for its kind letter.
HWND Gant(const ObjektKald &k) {
  const TabDesc *pTd = nullptr;
  TabVar *pTv = nullptr;
  // A nonzero result from TabFromType counts as failure. The adapter then returns 0 without
  // creating anything, and the factory reports no window.
  if (TabFromType(static_cast<uint8_t>(k.Art), &pTd, &pTv) != 0) return 0;
  return CreateGantWnd(k.Art, k.Venstre, k.Top, k.Hoejre, k.Bund, pTd, pTv, static_cast<uint32_t>(k.Type),
                       k.hwndForaelder);
}

// The book window takes a width and a height instead of right and bottom edges. For example,
// Venstre 20 and Hoejre 620 give a width of 600. The main window is handed on last.
HWND Bog(const ObjektKald &k) {
  return CreateBogWnd(k.Art, k.hwndForaelder, k.Venstre, k.Top, k.Hoejre - k.Venstre, k.Bund - k.Top, k.hwndHoved);
}

// The rectangle is ignored and the window is placed at 0,0 of its parent. In the element table its
// cell is sized by MedOpgHoejde and MedOpgBredde.
HWND MedOpg(const ObjektKald &k) { return CreateMedOpgWnd(hInst, k.hwndForaelder, 0, 0); }

// The timesheet: free on the desktop, or small in a cell of the bottom row.
HWND MedTimeVindue(const ObjektKald &k) {
  // The free timesheet uses the rectangle's origin and size, with false as the sixth argument. The
  // factory's lParam is passed straight through.
  return CreateMedTimeWnd(k.hwndForaelder, k.Venstre, k.Top, k.Hoejre - k.Venstre, k.Bund - k.Top, false, k.lParam);
}
HWND MedTimeBund(const ObjektKald &k) {
  // The bottom-row timesheet sits at 0,0 of its cell with only the size kept, and passes true as
  // the sixth argument.
  return CreateMedTimeWnd(k.hwndForaelder, 0, 0, k.Hoejre - k.Venstre, k.Bund - k.Top, true, k.lParam);
}

// The kind letter, narrowed to a byte, selects the table. The type is passed without a cast.
HWND DataView(const ObjektKald &k) {
  return CreateDVWnd(static_cast<uint8_t>(k.Art), k.Venstre, k.Top, k.Hoejre, k.Bund, k.Type);
}

HWND Slet(const ObjektKald &k) {
  return OpretSletVindue(static_cast<uint8_t>(k.Art), k.Venstre, k.Top, k.Hoejre, k.Bund);
}

HWND ElvRel(const ObjektKald &k) { return CreateElvRelWnd(k.hwndForaelder, k.Venstre, k.Top, k.Hoejre, k.Bund); }

// This adapter always passes kPlanVindueType rather than k.Type. Both rows that use it carry that
// same type.
HWND PlanVinduet(const ObjektKald &k) {
  return CreatePlan(k.hwndForaelder, kPlanVindueType, k.Venstre, k.Top, k.Hoejre, k.Bund);
}

// Only the type is passed: no parent, no rectangle.
HWND TildelPlanGruppe(const ObjektKald &k) { return CreateTildelPlanGruppeWnd(k.Type); }

HWND PlanFel(const ObjektKald &k) { return CreatePlanFelWnd(k.Venstre, k.Top, k.Hoejre, k.Bund, k.Type); }

// The rectangle becomes a width and a height. From SkiftVaerktoejsVindue this is 500 wide,
// spanning left 20 to right 520.
HWND PlanGrupper(const ObjektKald &k) {
  return CreatePlanGruppeWnd(k.Venstre, k.Top, k.Hoejre - k.Venstre, k.Bund - k.Top, k.Type);
}

HWND ElevPlan(const ObjektKald &k) { return CreateElevPlanWnd(k.hwndForaelder, k.Venstre, k.Top, k.Hoejre, k.Bund); }

// The kind letter comes from the element row: 'H' for the side cell and 'F' for the bottom cell.
HWND BegInfo(const ObjektKald &k) {
  return OpretBegInfoVindue(k.hwndForaelder, k.Venstre, k.Top, k.Hoejre, k.Bund, static_cast<uint8_t>(k.Art),
                            static_cast<uint32_t>(k.Type));
}

HWND HuskBrik(const ObjektKald &k) {
  return OpretHuskBrikVindue(k.hwndForaelder, k.Venstre, k.Top, k.Hoejre, k.Bund, static_cast<uint32_t>(k.Type));
}

HWND ElevStat(const ObjektKald &k) { return CreateElevStatWnd(k.hwndForaelder, k.Venstre, k.Top, k.Hoejre, k.Bund); }

HWND ElevHold(const ObjektKald &k) {
  return CreateElevHoldWnd(k.hwndForaelder, k.Venstre, k.Top, k.Hoejre, k.Bund, k.Type);
}

HWND ElevVin(const ObjektKald &k) {
  return CreateElevVinWnd(k.hwndForaelder, k.Venstre, k.Top, k.Hoejre, k.Bund, k.Type);
}

HWND ElevOnsk(const ObjektKald &k) {
  return CreateElevOnskWnd(k.hwndForaelder, k.Venstre, k.Top, k.Hoejre, k.Bund, k.Type);
}

HWND SkfaLokaRel(const ObjektKald &k) {
  return CreateSkfaLokaRelWnd(k.hwndForaelder, k.Venstre, k.Top, k.Hoejre, k.Bund);
}

// The master-data window takes its kind from the window it was opened over.
HWND Stam(const ObjektKald &k) { return CreateStamWnd(VinduesListeForrest(), static_cast<UINT>(k.Type), k.Art); }

// A schedule view opens on the current record of its kind; the selection
// argument is the factory's lParam (1 or 3 from the start-up's three views).
HWND Skema(const ObjektKald &k) {
  // Besides the rectangle, the schedule gets the row's five letters and its two flags. The
  // factory's lParam is passed as the selection and the type as the last argument.
  return CreateSkemaWnd(hInst, k.hwndForaelder, k.hwndHoved, k.Art, k.Venstre, k.Top, k.Hoejre, k.Bund, 0, nullptr,
                        k.Bogstaver[0], k.Bogstaver[1], k.Bogstaver[2], k.Bogstaver[3], k.Bogstaver[4], k.EtObjekt,
                        k.AlleObjekter, static_cast<uint32_t>(k.lParam), static_cast<uint32_t>(k.Type));
}

HWND Status(const ObjektKald &k) {
  return CreateStatusWnd(k.hwndForaelder, k.Type, k.Art, k.Venstre, k.Top, k.Hoejre, k.Bund);
}

// A docked schedule is as high as its lesson-mode week and as wide as the
// switch buttons of its caption.
int32_t SkemaHoejdeElement() { return SkemaLektionsHoejde(kMaksPixel); }
// The element table holds size functions that take no arguments, so each kind letter is fixed at
// compile time by one instantiation of this template.
template <char Art>
int32_t SkemaBreddeElement() {
  return SkemaElementBredde(Art);
}

// These size functions are used by the element rows. The timesheet statement's width is its two
// column widths plus 312: columns of 100 and 150 give 562. The small timesheet is always 123 high.
int32_t KalHoejdeElement() { return kKalHoejde; }
int32_t KalBreddeElement() { return KalBredde(INT_MAX, true); }
int32_t MedOpgHoejde() { return CalcMedOpgHeight(kMaksPixel); }
int32_t MedOpgBredde() { return CalcMedOpgCol1Width() + CalcMedOpgCol2Width() + 312; }
int32_t TimeOpgHoejde() { return 123; }

// ---- The tables ----

// Rows without a create function belong to windows built elsewhere or later
// (the schedule, the grouping, the Gantt charts, the postings and
// timesheets, the deletion, master-data and relation
// windows, the student planning and the planning module); their module
// fills its row.
ObjektRaekke ObjektTab[] = {
    {kSkemaAktiUge, Skema, 'K', "LLNSV", 0, 1, 0},
    {kSkemaMedaUge, Skema, 'M', "LLNSV", 0, 1, 0},
    {kSkemaLokaUge, Skema, 'L', "LLNSV", 0, 1, 0},
    {kSkemaAktiAlleUger, Skema, 'K', "LLNSV", 0, 0, 0},
    {kSkemaMedaAlleUger, Skema, 'M', "LLNSV", 0, 0, 0},
    {kSkemaLokaAlleUger, Skema, 'L', "LLNSV", 0, 0, 0},
    {kPrikAktiAlle, Skema, 'K', "LVNSV", 0, 1, 0},
    {kPrikMedaAlle, Skema, 'M', "LVNSV", 0, 1, 0},
    {kPrikLokaAlle, Skema, 'L', "LVNSV", 0, 1, 0},
    {kPrikAktiEn, Skema, 'K', "LVNSV", 0, 0, 0},
    {kPrikMedaEn, Skema, 'M', "LVNSV", 0, 0, 0},
    {kPrikLokaEn, Skema, 'L', "LVNSV", 0, 0, 0},
    {kGrupperingAkti, Gruppe, 'K', "", 0, 0, 0},
    {kGrupperingMeda, Gruppe, 'M', "", 0, 0, 0},
    {kGrupperingLoka, Gruppe, 'L', "", 0, 0, 0},
    {kValgAkti, Valg, 'K', "", 0, 0, 0},
    {kValgMeda, Valg, 'M', "", 0, 0, 0},
    {kValgLoka, Valg, 'L', "", 0, 0, 0},
    {kValgSkfa, Valg, 'U', "", 0, 0, 0},
    {kGantAkti, Gant, 'K', "", 0, 0, 0},
    {kGantMeda, Gant, 'M', "", 0, 0, 0},
    {kGantLoka, Gant, 'L', "", 0, 0, 0},
    {kBogAktiType, Bog, 'K', "", 0, 0, kRegelPost},
    {kBogMedaType, Bog, 'M', "", 0, 0, kRegelPost},
    {kStatusBegivenheder, Status, 'S', "", 0, 0, 0},
    {kStatusFejl, Status, 'F', "", 0, 0, 0},
    {kStatusPosteringer, Status, 'B', "", 0, 0, 0},
    {kMedTimeVindue, MedTimeVindue, 0, "", 0, 0, kRegelMedopg | kRegelSkifter},
    {kSletAkti, Slet, 'K', "", 0, 0, 0},
    {kSletMeda, Slet, 'M', "", 0, 0, 0},
    {kSletLoka, Slet, 'L', "", 0, 0, 0},
    {kElvRelType, ElvRel, 0, "", 0, 0, 0},
    {kAktiSkePriorType, AktiSkePrior, 'K', "", 0, 0, 0},
    {kAktiLokaRelType, AktiLokaRel, 0, "", 0, 0, 0},
    {kSkfaLokaRelType, SkfaLokaRel, 0, "", 0, 0, 0},
    {kMedaSkePriorType, MedaSkePrior, 0, "", 0, 0, 0},
    {kElevPlanType, ElevPlan, 0, "", 0, 0, kRegelEnGang},
    {kElevVinType, ElevVin, 0, "", 0, 0, kRegelElevplan},
    {kElevStatType, ElevStat, 0, "", 0, 0, kRegelElevplan},
    {kElevOnskType, ElevOnsk, 0, "", 0, 0, kRegelElevplan},
    {kElevHoldType, ElevHold, 0, "", 0, 0, kRegelElevplan},
    {kKalenderIdag, KalenderIdag, 0, "", 0, 0, 0},
    {kKalenderVindue, Kalender, 0, "", 0, 0, 0},
    {kPlanVindueType, PlanVinduet, 0, "", 0, 0, kRegelSkifter},
    {kTildelType, TildelPlanGruppe, 0, "", 0, 0, kRegelSkifter},
    {kPlanFelType, PlanFel, 0, "", 0, 0, kRegelSkifter},
    // CreateDVWnd with the table letter.
    {kDataViewAnom, DataView, 'a', "", 0, 0, 0},
    {kDataViewHontity, DataView, 'h', "", 0, 0, 0},
    {kDataViewKaldag, DataView, 'G', "", 0, 0, 0},
    {kDataViewLektregl, DataView, 'l', "", 0, 0, 0},
    {kDataViewNojt, DataView, 'n', "", 0, 0, 0},
    {kDataViewEakt, DataView, 'e', "", 0, 0, 0},
    {kDataViewLoty, DataView, 'o', "", 0, 0, 0},
    {kDataViewAldtil, DataView, 'd', "", 0, 0, 0},
    {kDataViewAfsp, DataView, 'f', "", 0, 0, 0},
    {kDataViewBeltil, DataView, 'b', "", 0, 0, 0},
    {kDataViewOmsdag, DataView, 'm', "", 0, 0, 0},
    {kDataViewOpgkal, DataView, 'p', "", 0, 0, 0},
    {kDataViewOpgper, DataView, 'g', "", 0, 0, 0},
    {kDataViewAraf, DataView, 'r', "", 0, 0, 0},
    {kDataViewAftalop, DataView, 't', "", 0, 0, 0},
    {kDataViewAfme, DataView, 'A', "", 0, 0, 0},
    {kDataViewMeda, DataView, 'E', "", 0, 0, 0},
    {kDataViewAnfo, DataView, 'M', "", 0, 0, 0},
    {kDataViewAcsa, DataView, 'c', "", 0, 0, 0},
    {kDataViewUdgr, DataView, 'u', "", 0, 0, 0},
    {kDataViewLoka, DataView, 'L', "", 0, 0, 0},
    {kDataViewRisy, DataView, 'R', "", 0, 0, 0},
    {kDataViewSkka, DataView, 'k', "", 0, 0, 0},
    {kDataViewKdagrel, DataView, 'D', "", 0, 0, 0},
    {kDataViewAkti, DataView, 'K', "", 0, 0, 0},
    {kDataViewSkfa, DataView, 'U', "", 0, 0, 0},
    {kDataViewSkph, DataView, 'P', "", 0, 0, 0},
    {kDataViewLokrotyp, DataView, 'T', "", 0, 0, 0},
    {kDataViewLokrolle, DataView, 'x', "", 0, 0, 0},
    {kDataViewSkemrtyp, DataView, 'X', "", 0, 0, 0},
    {kDataViewSkemarol, DataView, 'z', "", 0, 0, 0},
    {kDataViewPers, DataView, '!', "", 0, 0, 0},
    {kDataViewAakrel, DataView, 'O', "", 0, 0, 0},
    {kDataViewMiak, DataView, 'i', "", 0, 0, 0},
    {kDataViewMinutfau, DataView, 'j', "", 0, 0, 0},
    {kDataViewMinutud, DataView, 'q', "", 0, 0, 0},
    {kDataViewAnsk, DataView, 'Z', "", 0, 0, 0},
    {kDataViewPlanakt, DataView, 'v', "", 0, 0, 0},
    {kDataViewMipl, DataView, 'y', "", 0, 0, 0},
    {kDataViewFagfordl, DataView, 's', "", 0, 0, 0},
    {kDataViewUdlplan, DataView, 'C', "", 0, 0, 0},
    {kDataViewAnsc, DataView, 'Y', "", 0, 0, 0},
    {kDataViewBudt, DataView, 'F', "", 0, 0, 0},
    {kDataViewBuftim, DataView, 'N', "", 0, 0, 0},
    {kDataViewNormjust, DataView, 'Q', "", 0, 0, 0},
    {kDataViewRet, DataView, 'V', "", 0, 0, 0},
    {kDataViewIns, DataView, '3', "", 0, 0, 0},
    {kDataViewPom, DataView, 'W', "", 0, 0, 0},
    {kDataViewBygn, DataView, '1', "", 0, 0, 0},
    {kDataViewAmm, DataView, '2', "", 0, 0, 0},
    {kDataViewAkpl, DataView, 'I', "", 0, 0, 0},
    {kDataViewEpsh, DataView, '\xA7', "", 0, 0, 0},
    {kDataViewFfpp, DataView, '#', "", 0, 0, 0},
    {kDataViewUvfo, DataView, 'H', "", 0, 0, 0},
    {kDataViewSlsKoder, DataView, '/', "", 0, 0, 0},
};

// The event entry window takes the schedule window it serves as argument;
// the master-data window the kind letter.
ObjektRaekke VaerktoejsTab[] = {
    {kStamKommando, Stam, 0, "", 0, 0, kRegelSkifter},
    {kBrikIndLektion, nullptr, 'L', "", 0, 0, 0},  // CreateBrikIndWnd
    {kBrikIndTid, nullptr, 'T', "", 0, 0, 0},
    {kBrikIndDag, nullptr, 'D', "", 0, 0, 0},
    {kPlanGrupperType, PlanGrupper, 0, "", 0, 0, kRegelSkifter},
    {kPlanVindueType, PlanVinduet, 0, "", 0, 0, kRegelSkifter},
    {kTildelType, TildelPlanGruppe, 0, "", 0, 0, kRegelSkifter},
};

// Each row holds, in order: the type, the frame title, the Desk value handed to CreateElementWnd,
// the create function, the height and width functions, the kind letter, the letters, two flags and
// the rule bits. The plan-statement row starts empty. SaetElementOpretter fills in its create
// function and both size functions.
ElementRaekke ElementRaekker[] = {
    // CreateSkemaWnd; the schedule's height in lesson mode and its switch width.
    {kElementAktiSkema, "Aktivitetsskema", 2, Skema, SkemaHoejdeElement, SkemaBreddeElement<'K'>, 'K', "LLNSV", 1, 1,
     0},
    {kElementMedaSkema, "LærerSkema", 2, Skema, SkemaHoejdeElement, SkemaBreddeElement<'M'>, 'M', "LLNSV", 1, 1,
     0},
    {kElementLokaSkema, "LokaleSkema", 2, Skema, SkemaHoejdeElement, SkemaBreddeElement<'L'>, 'L', "LLNSV", 1, 1,
     0},
    {kElementKalender, "Kalender", 2, KalenderIElement, KalHoejdeElement, KalBreddeElement, 0, "", 0, 0, 0},
    {kElementKalenderBund, "Kalender", 1, KalenderIElement, KalHoejdeElement, KalBreddeElement, 0, "", 0, 0, 0},
    // The event info panel and the standalone tile info panel with their sizes.
    {kBegInfoKant, "Aktuel", 0, BegInfo, BegInfoHoejdeH, BegInfoBreddeH, 'H', "", 0, 0, kRegelBegPanel},
    {kBegInfoBund, "Aktuel", 1, BegInfo, BegInfoHoejdeF, BegInfoBreddeF, 'F', "", 0, 0, kRegelBegPanel},
    {kHuskBrikKant, "H U S K  ! ! !", 0, HuskBrik, HuskBrikHoejde, HuskBrikBredde, 0, "", 0, 0, kRegelBrikPanel},
    {kHuskBrikBund, "H U S K  ! ! !", 1, HuskBrik, HuskBrikHoejde, HuskBrikBredde, 0, "", 0, 0, kRegelBrikPanel},
    {kMedOpgArt, "Opgørelse", 1, MedOpg, MedOpgHoejde, MedOpgBredde, 0, "", 0, 0, kRegelMedopg},
    {kMedTimeBund, "TimeOpg", 1, MedTimeBund, TimeOpgHoejde, MedTimeLilleBredde, 0, "", 0, 0, kRegelMedopg},
    // The plan statement: its two column widths + 183, at most 800.
    {kPlanOpgType, "PlanOpg", 1, nullptr, nullptr, nullptr, 0, "", 0, 0, 0},
};

// This is a linear search that returns the first row with the type, or null. The pointer is not
// const so the setters can write into the row.
template <typename R, size_t N>
R *Find(R (&tab)[N], int type) {
  for (R &r : tab)
    if (r.Type == type) return &r;
  return nullptr;
}

// Returns true when some cell of the screen layout holds a live element window of either type.
// This lets one panel have a side variant and a bottom variant without both being docked at once.
bool ErDokket(int a, int b) {
  for (const ElementCelle &c : ElementTab)
    if (c.hwndElement && (c.Art == static_cast<uint32_t>(a) || c.Art == static_cast<uint32_t>(b))) return true;
  return false;
}

// The conditions of a row that keep a window from being made; a toggled
// window that is open is closed here.
bool Tillades(uint8_t regel, int type) {
  // Rows that need a setting are refused while that setting is off in GlobalIndstillinger.
  if ((regel & kRegelPost) && !GlobalIndstillinger.post) return false;
  if ((regel & kRegelMedopg) && !GlobalIndstillinger.medopg) return false;
  // A panel is refused while its side or bottom variant is already docked.
  if ((regel & kRegelBegPanel) && ErDokket(kBegInfoKant, kBegInfoBund)) return false;
  if ((regel & kRegelBrikPanel) && ErDokket(kHuskBrikKant, kHuskBrikBund)) return false;
  if ((regel & kRegelEnGang) && FindVindueType(type)) return false;
  // Student-plan windows open only while the student plan window is open, and only one of each
  // kind at a time.
  if ((regel & kRegelElevplan) && (!FindVindueType(kElevPlanType) || FindVindueType(type))) return false;
  // A toggled type that is already open gets closed and false is returned, so the same command
  // alternately opens and closes it. Callers then get 0 even though nothing went wrong.
  if (regel & kRegelSkifter) {
    if (HWND aaben = FindVindueType(type)) {
      DestroyWindow(aaben);
      // One that did not take itself off the list must not stay on it.
      VinduesListeFjern(aaben);
      return false;
    }
  }
  return true;
}

// Logs which check failed: a type with no row at all, or a row whose create function is still
// null. It returns true only when neither applies.
bool Tilgaengelig(const char *hvem, int type, bool kendt, bool bygget) {
  if (!kendt)
    LogPrintf("** Info: %s(): vinduestype %d findes ikke\n", hvem, type);
  else if (!bygget)
    LogPrintf("** Info: %s(): vinduestype %d er endnu ikke tilgængelig\n", hvem, type);
  return kendt && bygget;
}

// The call record is zero-initialised, so any field not set below stays zero. The main window
// defaults to the global hwndHoved, which callers may then replace.
template <typename R>
ObjektKald Kald(const R &r, HWND foraelder, LPARAM lParam, int venstre, int top, int hoejre, int bund) {
  ObjektKald k{};
  k.hwndHoved = hwndHoved;
  k.hwndForaelder = foraelder;
  k.Type = r.Type;
  k.lParam = lParam;
  k.Venstre = venstre;
  k.Top = top;
  k.Hoejre = hoejre;
  k.Bund = bund;
  k.Art = r.Art;
  std::memcpy(k.Bogstaver, r.Bogstaver, sizeof k.Bogstaver);
  k.EtObjekt = r.EtObjekt;
  k.AlleObjekter = r.AlleObjekter;
  return k;
}

// Shows the window, paints it at once, and raises it to the top of the z-order without moving or
// resizing it.
void VisOgHaev(HWND h) {
  ShowWindow(h, SW_SHOWNORMAL);
  UpdateWindow(h);
  SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// A null size function gives 0, so an element row whose module has not filled it yet reports size
// 0.
int32_t Stoerrelse(int32_t (*fn)()) { return fn ? fn() : 0; }

}  // namespace

const ObjektRaekke *FindObjektRaekke(int type) { return Find(ObjektTab, type); }
const ObjektRaekke *FindVaerktoejsRaekke(int type) { return Find(VaerktoejsTab, type); }
const ElementRaekke *FindElementRaekke(int type) { return Find(ElementRaekker, type); }
int ObjektRaekkeAntal() { return static_cast<int>(sizeof ObjektTab / sizeof ObjektTab[0]); }
// There is no bounds check: i must lie from 0 to ObjektRaekkeAntal() - 1.
const ObjektRaekke &ObjektRaekkeNr(int i) { return ObjektTab[i]; }

// A type counts as available only when its row exists and already has a create function.
bool ObjektVindueTilgaengeligt(int type) {
  const ObjektRaekke *r = FindObjektRaekke(type);
  return r && r->Opret;
}
bool VaerktoejsVindueTilgaengeligt(int type) {
  const ObjektRaekke *r = FindVaerktoejsRaekke(type);
  return r && r->Opret;
}
bool ElementVindueTilgaengeligt(int type) {
  const ElementRaekke *r = FindElementRaekke(type);
  return r && r->Opret;
}

// Stores the new create function and returns the one it replaced. For an unknown type nothing
// changes and null is returned, the same result as for a row that simply had no create function.
ObjektOpretter SaetObjektOpretter(int type, ObjektOpretter opret) {
  ObjektRaekke *r = Find(ObjektTab, type);
  if (!r) return nullptr;
  ObjektOpretter gammel = r->Opret;
  r->Opret = opret;
  return gammel;
}

ObjektOpretter SaetVaerktoejsOpretter(int type, ObjektOpretter opret) {
  ObjektRaekke *r = Find(VaerktoejsTab, type);
  if (!r) return nullptr;
  ObjektOpretter gammel = r->Opret;
  r->Opret = opret;
  return gammel;
}

// Besides the create function, this replaces both size functions. Passing null for either makes
// ElementHoejde or ElementBredde return 0.
ObjektOpretter SaetElementOpretter(int type, ObjektOpretter opret, int32_t (*hoejde)(), int32_t (*bredde)()) {
  ElementRaekke *r = Find(ElementRaekker, type);
  if (!r) return nullptr;
  ObjektOpretter gammel = r->Opret;
  r->Opret = opret;
  r->Hoejde = hoejde;
  r->Bredde = bredde;
  return gammel;
}

// Runs in this order: the row must exist and have a create function, the row's rules must pass,
// then the window is created on the desktop, shown and raised. Every failure returns 0.
HWND OpretObjektVindue(HWND hoved, int type, LPARAM lParam, const RECT *rekt) {
  const ObjektRaekke *r = FindObjektRaekke(type);
  if (!Tilgaengelig("OpretObjektVindue", type, r != nullptr, r && r->Opret)) return 0;
  if (!Tillades(r->Regel, type)) return 0;
  // Without a rectangle the window may take the whole desktop.
  const RECT hele = {0, 0, DesktopRect.right - DesktopRect.left + 1, DesktopRect.bottom - DesktopRect.top + 1};
  // Right and bottom are treated as inclusive. A DesktopRect of 0,0,1023,767 gives a full
  // rectangle of 0,0,1024,768.
  const RECT &p = rekt ? *rekt : hele;
  ObjektKald k = Kald(*r, hwndDesktop, lParam, p.left, p.top, p.right, p.bottom);
  // A given main window replaces the global one in the call record.
  if (hoved) k.hwndHoved = hoved;
  HWND h = r->Opret(k);
  // A null handle, or one that is no longer a window after creation, is treated as failure.
  if (!h || !IsWindow(h)) return 0;
  VisOgHaev(h);
  // After any other window opens, an open plan window is re-fitted. A new plan window itself is
  // skipped.
  if (HWND plan = FindVindueType(kPlanVindueType); plan && plan != h) TilpasVindue(plan);
  return h;
}

// Unlike OpretObjektVindue, there is no rectangle argument: the position is fixed below. Tool rows
// carrying kRegelSkifter close an open window instead, and 0 comes back.
HWND SkiftVaerktoejsVindue(int type, LPARAM argument) {
  const ObjektRaekke *r = FindVaerktoejsRaekke(type);
  if (!Tilgaengelig("SkiftVaerktoejsVindue", type, r != nullptr, r && r->Opret)) return 0;
  if (!Tillades(r->Regel, type)) return 0;
  // The planning module's tool windows stand 20 pixels in, from 10 below
  // the desktop's top to 10 above its bottom.
  const int bredde = type == kPlanGrupperType ? 500 : 600;
  // For a desktop from 0 to 767, bund is 758.
  const int bund = DesktopRect.bottom - DesktopRect.top + 1 - 10;
  ObjektKald k = Kald(*r, hwndDesktop, argument, 20, 10, 20 + bredde, bund);
  // For the master-data window, a nonzero argument replaces the kind letter with its low byte.
  // Zero keeps the row's letter.
  if (type == kStamKommando && argument) k.Art = static_cast<char>(argument);
  HWND h = r->Opret(k);
  if (!h || !IsWindow(h)) return 0;
  VisOgHaev(h);
  // The main window is told about each tool window opened, and is handed its handle.
  if (hwndHoved) SendMessageA(hwndHoved, HOVED_INPUT_AABEN, 0, static_cast<LPARAM>(h));
  return h;
}

// Returns 0 for an unknown type or for a row without a height function.
int32_t ElementHoejde(int type) {
  const ElementRaekke *r = FindElementRaekke(type);
  return r ? Stoerrelse(r->Hoejde) : 0;
}

int32_t ElementBredde(int type) {
  const ElementRaekke *r = FindElementRaekke(type);
  if (!r) return 0;
  const int32_t b = Stoerrelse(r->Bredde);
  // Only the plan statement is capped: a width of 950 becomes 800, while 700 stays 700.
  return type == kPlanOpgType && b > 800 ? 800 : b;
}

// Creates only the docking frame, sized by the row's size functions and carrying its Desk value
// and title. The row's rules are checked here, before the frame exists.
HWND OpretElementForType(int type, bool tegn) {
  const ElementRaekke *r = FindElementRaekke(type);
  if (!Tilgaengelig("OpretElementForType", type, r != nullptr, r && r->Opret)) return 0;
  if (!Tillades(r->Regel, type)) return 0;
  return CreateElementWnd(ElementBredde(type), ElementHoejde(type), r->Desk, tegn, r->Titel,
                          static_cast<uint32_t>(type));
}

// Creates the content inside the frame at 0,0. With the origin at zero, the right and bottom edges
// equal the width and height. The rules are not checked again here.
HWND OpretElementVindue(HWND element, int type) {
  const ElementRaekke *r = FindElementRaekke(type);
  if (!element || !Tilgaengelig("OpretElementVindue", type, r != nullptr, r && r->Opret)) return 0;
  const ObjektKald k = Kald(*r, element, 0, 0, 0, ElementBredde(type), ElementHoejde(type));
  HWND h = r->Opret(k);
  return h && IsWindow(h) ? h : 0;
}

HWND TilfoejElementVindue(int type, bool tegn) {
  // The frame comes first, because the content is created as its child.
  HWND element = OpretElementForType(type, tegn);
  if (!element) return 0;
  HWND h = OpretElementVindue(element, type);
  if (!h) {
    // If the content fails, the frame is removed again so no empty cell is left docked.
    SendMessageA(element, ELEMENT_FJERN, 0, 0);
    return 0;
  }
  UpdateWindow(h);
  // The frame is given its content before the content is told it was created, then the content is
  // painted.
  SendMessageA(element, ELEMENT_OBJEKT, 0, static_cast<LPARAM>(h));
  SendMessageA(h, OBJVINDUE_OPRETTET, 0, 0);
  // After an event panel is added, the foremost window in the window list is sent BRIKINFO_NU.
  if (type == kBegInfoKant || type == kBegInfoBund)
    if (HWND forrest = VinduesListeForrest()) SendMessageA(forrest, BRIKINFO_NU, 0, 0);
  return h;
}
