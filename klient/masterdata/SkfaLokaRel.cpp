// The subject/room relation window over skfa, loka and skfalokarel.

#include "SkfaLokaRel.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FF_PlanFyld.h"
#include "GENVEJ.h"
#include "KATALOG.h"
#include "PLAN.h"
#include "PROGVINDUER.h"
#include "RECPRED.h"
#include "VINDUER.h"
#include "tavo/assert.h"

namespace {

// Both names are passed to the shared relation code through the descriptor below; kKlasse is also
// the name registered and unregistered at the end of the file.
constexpr const char *kModul = "SkfaLokaRel";
constexpr const char *kKlasse = "SkfaLokaRelWndClass";
constexpr uint8_t kSkfaLokaRelBogstav = 216;

// A plain key-down entry for a shortcut row: only the message and the key code are set, every
// other field is zero.
TastInfo Tast(uint32_t tast) { return TastInfo{0, 0, 0, WM_KEYDOWN, tast, 0, 0, 0}; }

// The shortcuts the window lists, each with its key text and help text; the table ends in an empty
// entry.
const ShortCutPost kGenvejPoster[] = {
    {Tast(VK_SPACE), "<Mellemrum>", "Opret / fjern relation mellem skolefag og lokale."},
    {Tast(VK_PRIOR), "<Pgup>", "Forrige uge."},
    {Tast(VK_NEXT), "<Pgdn>", "Næste uge."},
    {Tast('A'), "<A>", "Vis alle grupper."},
    {Tast(VK_F4), "<F4>", "Luk vindue."},
    {TastInfo{}, "", ""},
};
ShortCutTabel Genveje{0, kGenvejPoster};

}  // namespace

// CreateRelVindue and RelVindueProc both get this one descriptor, so the window and its procedure
// share the title, type, letters and the callbacks that build rows and columns, find a pair and
// toggle a cell.
const RelArt SkfaLokaRelArt = {
    kModul,
    kKlasse,
    " Relation mellem Skolefag og Lokale",
    kSkfaLokaRelType,
    kSkfaLokaRelBogstav,
    'L',
    'U',
    ByggSkolefagListe,
    ByggRelKolonner,
    FindRelPar,
    SkiftSkfaLokaRel,
    nullptr,
    &Genveje,
    nullptr,
    nullptr,
    nullptr,
};

// ==================================================================== the window

void ByggSkolefagListe(RelWS *ws) {
  Ens &hoved = ws->Raekke;
  // The old row table is dropped first, so every early way out of the build still leaves an empty
  // list rather than a freed pointer.
  std::free(hoved.ObjTab);
  hoved.ObjTab = nullptr;
  hoved.ObjTabAntal = 0;
  const HWND plan = FindVindueType(kPlanVindueType);
  // The plan window's state is fetched by message; with no plan window or no current group, gruppe
  // stays 0, no subject is marked and the row list comes out empty.
  const Plan *tilstand = plan ? reinterpret_cast<const Plan *>(SendMessageA(plan, REL_PLAN_TILSTAND, 0, 0)) : nullptr;
  const uint32_t gruppe = tilstand ? tilstand->AktPlanGruppe : 0;
  const uint32_t antalFag = tvskfa.pbTab ? tvskfa.wRecCnt : 0;
  // One mark a subject record: taught in the plan group.
  std::string undervist(antalFag, '\0');
  if (tilstand && gruppe && tvskph.pbTab) {
    for (uint32_t p = 1; p < tvskph.wRecCnt; ++p) {
      const SkphRec *s = TabRec<SkphRec>(tvskph, p);
      // Free placements, placements without a subject, subject numbers past the table and
      // placements whose activity is not a valid reference are all passed over.
      if (s->Status == 0 || s->skfa_id == 0 || s->skfa_id >= antalFag || !GyldigRef(&tvakti, s->akti_id)) continue;
      // A subject already marked skips the plan-group lookup.
      if (undervist[s->skfa_id] || !FindAktiRaekke(tilstand, gruppe, s->akti_id)) continue;
      undervist[s->skfa_id] = 1;
    }
  }
  // A first pass counts the rows so the table can be sized exactly; the second pass applies the
  // same test.
  uint32_t antal = 0;
  for (uint32_t n = 1; n < antalFag; ++n) {
    const uint8_t st = TabRec<SkfaRec>(tvskfa, n)->Status;
    antal += undervist[n] && st >= 10 && st <= 29;
  }
  // Slot 0 stays 0 and rows run from 1: with 3 subjects the table holds 4 entries, tab[1] to
  // tab[3]. A failed allocation is asserted, not returned.
  auto *tab = static_cast<uint32_t *>(std::calloc(antal + 1, sizeof(uint32_t)));
  if (!tab) tavo::AssertFailed("Ens->ObjTab != NULL", kModul, __LINE__);
  uint32_t i = 0;
  for (uint32_t n = 1; n < antalFag && i < antal; ++n) {
    const uint8_t st = TabRec<SkfaRec>(tvskfa, n)->Status;
    if (undervist[n] && st >= 10 && st <= 29) tab[++i] = n;
  }
  hoved.ObjTab = tab;
  hoved.ObjTabAntal = antal;
  SorterRelListe(&hoved, kRelRaekkeArt);
}

// The shared toggle does the work; the name passed is the export flag it sets.
bool SkiftSkfaLokaRel(RelWS *ws, int mode) { return SkiftRelation(ws, mode, "exporterskfalokarel"); }

bool SkfaLokaRelTast(RelWS *ws, const TastInfo &t, int mode) { return RelTast(ws, t, mode); }

HWND CreateSkfaLokaRelWnd(HWND desktop, int venstre, int top, int hoejre, int bund) {
  // The rows depend on the plan window's current group, so without that window nothing is created
  // and the caller gets 0.
  if (!FindVindueType(kPlanVindueType)) {
    MessageBoxA(hwndHoved, "Planmodul skal være åbent for at afgrænse skolefag til en plangruppe!",
                "Planmodul ikke åbent!", MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  return CreateRelVindue(&SkfaLokaRelArt, desktop, venstre, top, hoejre, bund);
}

LRESULT CALLBACK SkfaLokaRelWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return RelVindueProc(&SkfaLokaRelArt, hwnd, msg, wParam, lParam);
}

bool RegistrerSkfaLokaRelKlasse(HINSTANCE inst) { return RegistrerRelKlasse(inst, kKlasse, SkfaLokaRelWndProc); }

void AfregistrerSkfaLokaRelKlasse(HINSTANCE inst) { UnregisterClassA(kKlasse, inst); }
