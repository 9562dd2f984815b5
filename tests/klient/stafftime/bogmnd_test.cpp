// The month posting pane and the edit rules of the posting window: the
// refusals in their order with their texts, the hours cell's commit, moving
// and copying postings through the posting value buffer, the budget lock on
// a changed posting, the days of a month, and the whole road of one posting
// typed into the pane.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>

#include "KROGE.h"
#include "AKTICHK.h"
#include "BOGMND.h"
#include "EDITBOX.h"
#include "OPTAEL.h"
#include "PROGVINDUER.h"
#include "TALTAB.h"
#include "TIMOAK.h"
#include "VALG.h"
#include "VEDLIGE.h"
#include "bog_fixture.h"
#include "tavo/test_dialog.h"
#include "tavo/test_gdi.h"

namespace {

using namespace bogtest;
using namespace skoletest;
namespace tt = tavo::test;

// One live posting as the test compares them.
using PostNoegle = std::tuple<uint32_t, uint32_t, Dato, int32_t, uint8_t, uint8_t>;

enum Knap { EnterRude, EnterGitter, Indsaet, Slet };

class BogRet : public BogVindue {
 protected:
  void SetUp() override {
    BogVindue::SetUp();
    WNDCLASSA wc{};
    wc.lpfnWndProc = EditIntWndProc;
    wc.lpszClassName = "EditIntWndClass";
    RegisterClassA(&wc);
    RegistrerListeKlasser(hInst);
    RegistrerValgKlasse(hInst);
    InstallerImportKroge();
    TimoakKrog.SendTilAlleVinduer = [](UINT m, WPARAM w, LPARAM l) { SendTilAlleVinduer(m, w, l, 0); };
    PosteringsVaerdi = 0;
    tt::StartDialogScript();
  }
  // A budget of the school year for activity akti, locked by the
  // settings: a posting may not pass it.
  static void LaastBudget(uint32_t akti, uint32_t laerertimer) {
    BudtRec budt{};
    budt.Status = 10;
    budt.akti_id = akti;
    budt.Startdato = 20240801;
    budt.Slutdato = 20250731;
    budt.Laerertimer = laerertimer;
    skoletest::Ny(tdbudt, tvbudt, budt);
    RetRec r{};
    r.Id = 1;
    r.Budget_laas = 'J';
    r.Status = 10;
    skoletest::Ny(tdret, tvret, r);
  }
  void TearDown() override {
    EXPECT_TRUE(tt::DialogFailures().empty());
    tt::StopDialogScript();
    TimoakKrog = {};
    hwndHoved = 0;
    GlobalIndstillinger.supertavo = GlobalIndstillinger.skemalaast = 0;
    PosteringsVaerdi = 0;
    FreeAlleTalTabeller();
    BogVindue::TearDown();
  }

  // A posting window over the employment (staff mode) or the activity, its
  // month pane holding the keyboard, the cursor on the partner and day.
  void Aabn(char bogstav, uint32_t hoved, uint32_t partner, Dato dag) {
    (bogstav == 'M' ? tvanfo : tvakti).AktuelRec = hoved;
    (bogstav == 'M' ? tvakti : tvanfo).AktuelRec = partner;
    hwnd = CreateBogWnd(bogstav, vaert, 0, 0, 2000, 900, 0);
    ASSERT_NE(hwnd, HWND{});
    w = BogVinduesWS(hwnd);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->hwndMnd, HWND{});
    SendMessageA(hwnd, BOG_MND_TASTATUR, 0, 0);
    SendMessageA(w->hwndMnd, VINDUE_AKTIVER, 0, 0);
    ASSERT_EQ(BogHovedRec(w), hoved);
    Dag(dag);
    ASSERT_EQ(BogPartnerRec(w), partner);
  }
  void Dag(Dato d) {
    w->Aktuel.Dato = d;
    w->Aktuel.Maaned = d / 100;
    SendMessageA(hwnd, BOG_MND_FLYT, 0, 0);
    SendMessageA(w->hwndMnd, BOG_MND_FLYT, 0, 0);
  }
  // A key of the pane (or Enter in the partner grid) in mode 1 or 2.
  bool Tryk(Knap tast, int mode) {
    static const UINT vk[] = {VK_RETURN, VK_RETURN, VK_INSERT, VK_DELETE};
    w->MndRude = tast == EnterGitter ? 0 : 1;
    TastInfo t{0, 0, 0, WM_KEYDOWN, vk[tast], 0, 0, 0};
    return SendMessageA(hwnd, mode == 2 ? TAST_MODTAG : TAST_SPOERG, 0, reinterpret_cast<LPARAM>(&t)) != 0 ||
           mode == 2;
  }
  void TypeIRet(const char *tekst) {
    ASSERT_NE(w->hwndRet, HWND{});
    // The cell opens with the day's hours: its whole hours are cleared first.
    for (int i = 0; i < 6; ++i) SendMessageA(w->hwndRet, WM_KEYDOWN, VK_BACK, 0);
    for (const char *p = tekst; *p; ++p)
      SendMessageA(w->hwndRet, WM_KEYDOWN, *p == ',' ? VK_OEM_COMMA : static_cast<UINT>(*p), 0);
    SendMessageA(w->hwndRet, WM_KEYDOWN, VK_RETURN, 0);
  }
  static std::vector<PostNoegle> Poster() {
    std::vector<PostNoegle> v;
    for (Maaned m = SkemaPeriode.FoersteMaaned; m <= SkemaPeriode.SidsteMaaned;
         m = m % 100 == 12 ? m + 89 : m + 1) {
      TabVar *b = TimoakBucket(m);
      for (uint32_t r = 1; b && b->pbTab && r < b->wRecCnt; ++r) {
        const auto *t = reinterpret_cast<const TimoakRaekke *>(GetRec(&tdtimoak, b, r));
        // The rows are packed: each field is read into a value of its own.
        const uint32_t akti = t->akti_id, anfo = t->anfo_id, dato = t->Dato;
        const int32_t timer = t->Timer;
        if ((t->Status & (64 | 8)) == 64) v.emplace_back(akti, anfo, dato, timer, t->Status + 0, t->Ejer + 0);
      }
    }
    return v;
  }
  static std::vector<std::pair<std::string, std::string>> Bokse() {
    std::vector<std::pair<std::string, std::string>> v;
    for (const auto &b : tt::MessageBoxesShown()) v.push_back({b.text, b.caption});
    return v;
  }
  void Nulstil() {
    tt::StopDialogScript();
    tt::StartDialogScript();
  }

  BOGWS *w = nullptr;
};

constexpr const char *kLaastSpm = "Vil du arbejde i LÅST periode?";
constexpr const char *kBegraenset = "Der kan ikke posteres timer sålænge der vises en begrændset status !";

TEST_F(BogRet, RefusalsInTheirOrderLeaveThePostingsAlone) {
  const uint32_t syg = Ovak(1, "SYG"), hold = Ovak(2, "HOLD", kGruppe5, "HOLD");
  const uint32_t kort = Ovak(3, "KORT", kGruppe5, "OVAK", 10, 20240801, 20241012);
  const uint32_t rettig = Ovak(4, "FREMMED", kGruppe5, "OVAK", 30);
  const uint32_t a = Ansat(10), b = Ansat(11);
  for (uint32_t akti : {syg, hold, kort, rettig}) AddAakrel(akti, a, 10);
  AddAakrel(syg, b, 10);
  reinterpret_cast<AnfoRec *>(GetRec(&tdanfo, &tvanfo, b))->Status = 30;
  Postering(syg, a, 20241010, 300);
  Postering(syg, a, 20241011, 400, kEgen, 16);  // sent
  Postering(syg, a, 20241012, 500, 0, 16);      // sent, owner 0
  Postering(syg, a, 20241014, 600, kAnden);     // foreign

  struct Tilfaelde {
    const char *navn;
    char bogstav;
    uint32_t hoved, partner;
    Dato dag;
    Knap tast;
    std::vector<std::pair<std::string, std::string>> bokse;  // execute mode
    int bip;
    bool udfoeres;  // the key acts after all (the postings may change)
    std::function<void()> foer;
    bool svarOk = false;        // the locked-period question answered OK
    bool ogsaaTestmode = false;  // the box shows in the test mode as well
  } tilfaelde[] = {
      {"supertavo cell", 'M', a, syg, 20241015, EnterRude,
       {{"Der kan ikke rettes / oprettes poster i et SuperTavoSkema", "Postering"}}, 0, false,
       [] { GlobalIndstillinger.supertavo = 1; }},
      {"supertavo insert", 'M', a, syg, 20241015, Indsaet,
       {{"Der kan ikke indsættes poster i et SuperTavoSkema", "Indsæt post"}}, 0, false,
       [] { GlobalIndstillinger.supertavo = 1; }},
      {"supertavo delete", 'M', a, syg, 20241010, Slet,
       {{"Der kan ikke slettes poster i et SuperTavoSkema", "Sletning"}}, 0, false,
       [] { GlobalIndstillinger.supertavo = 1; }},
      {"supertavo assignment", 'M', a, syg, 20241015, EnterGitter,
       {{"Der kan ikke tildeles i et SuperTavoSkema", "Tildeling"}}, 0, false,
       [] { GlobalIndstillinger.supertavo = 1; }},
      {"locked cell", 'M', a, syg, 20241015, EnterRude,
       {{"Der kan ikke rettes / oprettes poster i et låst skema", "Postering"}}, 0, false,
       [] { GlobalIndstillinger.skemalaast = 1; }},
      {"locked insert", 'M', a, syg, 20241015, Indsaet,
       {{"Der kan ikke indsættes poster i et låst skema", "Indsæt post"}}, 0, false,
       [] { GlobalIndstillinger.skemalaast = 1; }},
      {"locked delete", 'M', a, syg, 20241010, Slet, {{"Der kan ikke slettes poster i et låst skema", "Sletning"}},
       0, false, [] { GlobalIndstillinger.skemalaast = 1; }},
      {"locked assignment", 'M', a, syg, 20241015, EnterGitter,
       {{"Der kan ikke tildeles i et låst skema", "Tildeling"}}, 0, false,
       [] { GlobalIndstillinger.skemalaast = 1; }},
      {"locked period, cancel", 'M', a, syg, 20240801, EnterRude, {{kLaastSpm, "Låst periode"}}, 0, false, [] {}},
      {"locked period, delete cancelled", 'M', a, syg, 20240801, Slet, {{kLaastSpm, "Låst periode"}}, 0, false,
       [] {}},
      {"locked period, insert cancelled", 'M', a, syg, 20240801, Indsaet, {{kLaastSpm, "Låst periode"}}, 0, false,
       [] {}},
      {"locked period, OK goes on", 'M', a, syg, 20240801, EnterRude,
       {{kLaastSpm, "Låst periode"}, {kBegraenset, "Fejl"}}, 0, false,
       [] { PosteringsFilter = {2, 0, 0}; }, true},
      {"status filter", 'M', a, syg, 20241015, EnterRude, {{kBegraenset, "Fejl"}}, 0, false,
       [] { PosteringsFilter = {2, 0, 0}; }},
      {"error-code filter", 'M', a, syg, 20241015, EnterRude, {{kBegraenset, "Fejl"}}, 0, false,
       [] { PosteringsFilter = {0, 7, 0}; }},
      {"activity with status 30", 'M', a, rettig, 20241015, EnterRude,
       {{"Den pågældende aktivitet har du ikke ret til, den findes kun i dit skema som følge af en eller flere "
         "fremmede poster !",
         "Manglende rettighed"}},
       0, false, [] {}},
      {"employment with status 30", 'K', syg, b, 20241015, EnterRude,
       {{"Den pågældende medarbejder har du ikke ret til, medarbejderen findes kun i dit skema som følge af en "
         "eller flere fremmede poster !",
         "Manglende rettighed"}},
       0, false, [] {}},
      {"not an absence activity", 'M', a, hold, 20241015, EnterRude,
       {{"Den pågældende aktivitet er ikke af type OVAK !", "Uventet aktivitetstype"}}, 0, false, [] {}},
      {"insert on a non-absence activity", 'M', a, hold, 20241015, Indsaet,
       {{"Den pågældende aktivitet er ikke af type OVAK !", "Uventet aktivitetstype"}}, 0, false, [] {}, false,
       true},
      {"after the activity's end", 'M', a, kort, 20241020, EnterRude, {}, 1, false, [] {}},
      {"before the employment's start", 'M', a, syg, 20241015, EnterRude, {}, 1, false,
       [&] { reinterpret_cast<AnfoRec *>(GetRec(&tdanfo, &tvanfo, a))->Fradato = 20241016; }},
      {"sent own posting", 'M', a, syg, 20241011, EnterRude,
       {{"Der kan ikke rettes i en postering der er sendt !", "Fejl"}}, 0, false, [] {}},
      {"sent posting of owner 0", 'M', a, syg, 20241012, EnterRude, {}, 0, true, [] {}},
      {"foreign posting", 'M', a, syg, 20241014, EnterRude,
       {{"Der kan ikke rettes i en fremmed postering !", "Fejl"}}, 0, false, [] {}},
  };
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    const auto foer = Poster();
    for (int mode : {1, 2}) {
      SCOPED_TRACE(mode);
      t.foer();
      ASSERT_NO_FATAL_FAILURE(Aabn(t.bogstav, t.hoved, t.partner, t.dag));
      Nulstil();
      if (t.svarOk && mode == 2) tt::AnswerNextDialog([](const tt::ShownDialog &) { return IDOK; });
      const int bip = tt::BeepCount();
      const bool svar = Tryk(t.tast, mode);
      const auto forventet =
          mode == 2 || t.ogsaaTestmode ? t.bokse : std::vector<std::pair<std::string, std::string>>{};
      EXPECT_EQ(Bokse(), forventet);
      EXPECT_EQ(tt::BeepCount() - bip, mode == 2 ? t.bip : 0);
      if (mode == 1) { EXPECT_EQ(svar, t.udfoeres); }
      EXPECT_EQ(w->hwndRet != 0, mode == 2 && t.udfoeres);
      EXPECT_EQ(w->hwndValg, HWND{});
      EXPECT_EQ(Poster(), foer);
      DestroyWindow(hwnd);
      GlobalIndstillinger.supertavo = GlobalIndstillinger.skemalaast = 0;
      PosteringsFilter = {};
      reinterpret_cast<AnfoRec *>(GetRec(&tdanfo, &tvanfo, a))->Fradato = 20240801;
    }
  }
}

// A day takes a posting when it lies in both records' dates: from the start
// week and day (its Monday without a day) to the end week and day (its
// Sunday without one), and inside Fradato..Tildato; the first and last day
// of each are included.
TEST_F(BogRet, APostingDayLiesInBothRecordsDatesTheirFirstAndLastIncluded) {
  const uint32_t syg = Ovak(1, "SYG"), a = Ansat(10);
  AddAakrel(syg, a, 10);
  struct Tilfaelde {
    const char *navn;
    bool aktivitet;  // the dates are the activity's, else the employment's
    Dato fra, til;   // 0: the period's
    Uge startUge;
    uint8_t startDag;
    Uge slutUge;
    uint8_t slutDag;
    Dato dag;
    bool tilladt;
  } tilfaelde[] = {
      {"the activity's last day", true, 0, 20241016, 0, 0, 0, 0, 20241016, true},
      {"the day after the activity's last", true, 0, 20241016, 0, 0, 0, 0, 20241017, false},
      {"the employment's last day", false, 0, 20241016, 0, 0, 0, 0, 20241016, true},
      {"the day after the employment's last", false, 0, 20241016, 0, 0, 0, 0, 20241017, false},
      {"the activity's first day", true, 20241014, 0, 0, 0, 0, 0, 20241014, true},
      {"the day before the activity's first", true, 20241014, 0, 0, 0, 0, 0, 20241013, false},
      {"the employment's first day", false, 20241014, 0, 0, 0, 0, 0, 20241014, true},
      {"the day before the employment's first", false, 20241014, 0, 0, 0, 0, 0, 20241013, false},
      {"end week without a day: its Saturday", false, 0, 0, 0, 0, 202442, 0, 20241019, true},
      {"end week without a day: its Sunday", false, 0, 0, 0, 0, 202442, 0, 20241020, true},
      {"end week without a day: the Monday after", false, 0, 0, 0, 0, 202442, 0, 20241021, false},
      {"end week and day: that day", true, 0, 0, 0, 0, 202442, 3, 20241016, true},
      {"end week and day: the day after", true, 0, 0, 0, 0, 202442, 3, 20241017, false},
      {"start week without a day: its Monday", false, 0, 0, 202442, 0, 0, 0, 20241014, true},
      {"start week without a day: the Sunday before", false, 0, 0, 202442, 0, 0, 0, 20241013, false},
      {"start week and day: that day", true, 0, 0, 202442, 4, 0, 0, 20241017, true},
      {"start week and day: the day before", true, 0, 0, 202442, 4, 0, 0, 20241016, false},
      {"an end week after Tildato: Tildato holds", false, 0, 20241016, 0, 0, 202443, 0, 20241017, false},
      {"a start week before Fradato: Fradato holds", true, 20241016, 0, 202442, 0, 0, 0, 20241015, false},
  };
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    auto saet = [&](auto *r, bool egne) {
      r->Fradato = egne && t.fra ? t.fra : 20240801;
      r->Tildato = egne && t.til ? t.til : 20250731;
      r->StartUge = egne ? t.startUge : 0;
      r->StartDag = egne ? t.startDag : 0;
      r->SlutUge = egne ? t.slutUge : 0;
      r->SlutDag = egne ? t.slutDag : 0;
    };
    saet(reinterpret_cast<AktiRec *>(GetRec(&tdakti, &tvakti, syg)), t.aktivitet);
    saet(reinterpret_cast<AnfoRec *>(GetRec(&tdanfo, &tvanfo, a)), !t.aktivitet);
    ASSERT_NO_FATAL_FAILURE(Aabn('M', a, syg, t.dag));
    Nulstil();
    EXPECT_EQ(Tryk(EnterRude, 1), t.tilladt);
    const int bip = tt::BeepCount();
    Tryk(EnterRude, 2);
    EXPECT_EQ(w->hwndRet != 0, t.tilladt);
    EXPECT_EQ(tt::BeepCount() - bip, t.tilladt ? 0 : 1);
    DestroyWindow(hwnd);
  }
}

// Insert puts the remembered hours on the cursor's day only where the cell
// would take them: the filters, the partner's rights, both records' dates
// and the period refuse it, and so does another live posting of the same
// pair that day, but not one of another activity or employee.
TEST_F(BogRet, InsertRefusesWhatTheCellRefusesAndNoMore) {
  const uint32_t syg = Ovak(1, "SYG"), ferie = Ovak(2, "FERIE"), rettig = Ovak(4, "FREMMED", kGruppe5, "OVAK", 30);
  const uint32_t kort = Ovak(3, "KORT", kGruppe5, "OVAK", 10, 20240801, 20241016);
  const uint32_t lang = Ovak(5, "LANG", kGruppe5, "OVAK", 10, 20240701, 20250831);
  const uint32_t a = Ansat(10), b = Ansat(11), c = Ansat(12, 1, 20241015, 20250731);
  const uint32_t d = Ansat(13, 1, 20240701, 20250831);
  // Ending and starting within a week: the data store knows only Fradato
  // and Tildato.
  const uint32_t uge = Ovak(6, "UGE"), e = Ansat(14);
  auto *u = reinterpret_cast<AktiRec *>(GetRec(&tdakti, &tvakti, uge));
  u->SlutUge = 202442;
  u->SlutDag = 3;
  auto *ea = reinterpret_cast<AnfoRec *>(GetRec(&tdanfo, &tvanfo, e));
  ea->StartUge = 202442;
  ea->StartDag = 4;
  AddAakrel(syg, e, 10);
  for (uint32_t akti : {syg, ferie, rettig, kort, uge}) AddAakrel(akti, a, 10);
  AddAakrel(syg, b, 10);
  AddAakrel(syg, c, 10);
  AddAakrel(lang, d, 10);
  reinterpret_cast<AnfoRec *>(GetRec(&tdanfo, &tvanfo, b))->Status = 30;
  Postering(ferie, a, 20241021, 100);
  Postering(syg, c, 20241021, 100);
  Postering(syg, a, 20241022, 100);
  Postering(syg, a, 20241023, 100, kEgen, 8);  // deleted
  SkemaPeriode.LaasDato = 0;
  struct Tilfaelde {
    const char *navn;
    char bogstav;
    uint32_t hoved, partner;
    Dato dag;
    std::vector<std::pair<std::string, std::string>> bokse;
    bool indsat;
    std::function<void()> foer = [] {};
  } tilfaelde[] = {
      {"a free day", 'M', a, syg, 20241015, {}, true},
      {"status filter", 'M', a, syg, 20241015, {{kBegraenset, "Fejl"}}, false, [] { PosteringsFilter = {2, 0, 0}; }},
      {"error-code filter", 'M', a, syg, 20241015, {{kBegraenset, "Fejl"}}, false, [] { PosteringsFilter = {0, 7, 0}; }},
      {"activity with status 30", 'M', a, rettig, 20241015,
       {{"Den pågældende aktivitet har du ikke ret til, den findes kun i dit skema som følge af en eller flere "
         "fremmede poster !",
         "Manglende rettighed"}},
       false},
      {"employment with status 30", 'K', syg, b, 20241015,
       {{"Den pågældende medarbejder har du ikke ret til, medarbejderen findes kun i dit skema som følge af en "
         "eller flere fremmede poster !",
         "Manglende rettighed"}},
       false},
      {"the activity's last day", 'M', a, kort, 20241016, {}, true},
      {"the day after the activity's last", 'M', a, kort, 20241017, {}, false},
      {"the employment's first day", 'K', syg, c, 20241015, {}, true},
      {"the day before the employment's first", 'K', syg, c, 20241014, {}, false},
      {"the activity's end week and day", 'M', a, uge, 20241016, {}, true},
      {"the day after the activity's end week and day", 'M', a, uge, 20241017, {}, false},
      {"the employment's start week and day", 'K', syg, e, 20241017, {}, true},
      {"the day before the employment's start week and day", 'K', syg, e, 20241016, {}, false},
      {"the period's first day", 'M', d, lang, 20240801, {}, true},
      {"the period's last day", 'M', d, lang, 20250731, {}, true},
      {"a day of another activity's posting", 'M', a, syg, 20241021, {}, true},
      {"a day of another employee's posting", 'K', syg, a, 20241021, {}, true},
      {"a day of the pair's own posting", 'M', a, syg, 20241022, {}, false},
      {"a day of the pair's deleted posting", 'M', a, syg, 20241023, {}, true},
  };
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    ASSERT_NO_FATAL_FAILURE(Aabn(t.bogstav, t.hoved, t.partner, t.dag));
    t.foer();
    Nulstil();
    PosteringsVaerdi = 275;
    const auto start = Poster();
    auto foer = start;
    const int bip = tt::BeepCount();
    Tryk(Indsaet, 2);
    EXPECT_EQ(Bokse(), t.bokse);
    EXPECT_EQ(tt::BeepCount() - bip, t.indsat || !t.bokse.empty() ? 0 : 1);
    const uint32_t akti = t.bogstav == 'M' ? t.partner : t.hoved, anfo = t.bogstav == 'M' ? t.hoved : t.partner;
    if (t.indsat) foer.emplace_back(akti, anfo, t.dag, 275, 64, kEgen);
    auto nu = Poster();
    std::sort(foer.begin(), foer.end());
    std::sort(nu.begin(), nu.end());
    EXPECT_EQ(nu, foer);
    if (t.indsat) {
      EXPECT_EQ(SendMessageA(w->hwndMnd, MND_TIMER, 0, 0), 275);
      // Delete takes it off that day again, so the next case starts from
      // the same postings.
      Tryk(Slet, 2);
      EXPECT_EQ(Poster(), start);
    }
    DestroyWindow(hwnd);
    PosteringsFilter = {};
  }
}

TEST_F(BogRet, ForeignPostingIsRemovedByDeleteAndASentOwnOneIsNot) {
  const uint32_t syg = Ovak(1, "SYG"), a = Ansat(10);
  AddAakrel(syg, a, 10);
  Postering(syg, a, 20241014, 600, kAnden);
  Postering(syg, a, 20241011, 400, kEgen, 16);
  ASSERT_NO_FATAL_FAILURE(Aabn('M', a, syg, 20241014));
  Tryk(Slet, 2);
  EXPECT_EQ(Poster(), (std::vector<PostNoegle>{{syg, a, 20241011, 400, 64 | 16, kEgen}}));
  EXPECT_EQ(PosteringsVaerdi, 600);

  Dag(20241011);
  Tryk(Slet, 2);
  EXPECT_EQ(Bokse(), (std::vector<std::pair<std::string, std::string>>{
                         {"Du kan ikke slette en postering der er sendt !", "Fejl"}}));
  EXPECT_EQ(Poster().size(), 1u);
}

TEST_F(BogRet, CommitChangesDeletesMovesAndCopiesPostings) {
  const uint32_t syg = Ovak(1, "SYG"), a = Ansat(10);
  AddAakrel(syg, a, 10);
  Postering(syg, a, 20241010, 300);
  ASSERT_NO_FATAL_FAILURE(Aabn('M', a, syg, 20241010));
  EXPECT_EQ(SendMessageA(w->hwndMnd, MND_TIMER, 0, 0), 300);
  EXPECT_EQ(SendMessageA(w->hwndMnd, MND_EJER, 0, 0), kEgen);

  // A new value replaces the posting.
  ASSERT_TRUE(Tryk(EnterRude, 2));
  TypeIRet("4,25");
  EXPECT_EQ(w->hwndRet, HWND{});
  EXPECT_EQ(Poster(), (std::vector<PostNoegle>{{syg, a, 20241010, 425, 64, kEgen}}));

  // 0,00 deletes it.
  Tryk(EnterRude, 2);
  TypeIRet("0,00");
  EXPECT_TRUE(Poster().empty());

  // Delete, then Insert on another day moves a posting.
  Dag(20241020);
  Tryk(EnterRude, 2);
  TypeIRet("2,00");
  Tryk(Slet, 2);
  EXPECT_TRUE(Poster().empty());
  EXPECT_EQ(PosteringsVaerdi, 200);
  Dag(20241022);
  Tryk(Indsaet, 2);
  EXPECT_EQ(Poster(), (std::vector<PostNoegle>{{syg, a, 20241022, 200, 64, kEgen}}));

  // + then Insert copies it; Insert on a day with a posting only beeps.
  Dag(20241023);
  Tryk(EnterRude, 2);
  TypeIRet("1,50");
  EXPECT_EQ(PosteringsVaerdi, 150);
  Dag(20241022);
  TastInfo plus{0, 0, 0, WM_KEYDOWN, VK_OEM_PLUS, 0, 0, 0};
  SendMessageA(hwnd, TAST_MODTAG, 0, reinterpret_cast<LPARAM>(&plus));
  EXPECT_EQ(PosteringsVaerdi, 200);
  Dag(20241024);
  Tryk(Indsaet, 2);
  const int bip = tt::BeepCount();
  Dag(20241023);
  Tryk(Indsaet, 2);
  EXPECT_EQ(tt::BeepCount() - bip, 1);
  EXPECT_EQ(Poster(), (std::vector<PostNoegle>{{syg, a, 20241022, 200, 64, kEgen},
                                              {syg, a, 20241023, 150, 64, kEgen},
                                              {syg, a, 20241024, 200, 64, kEgen}}));
  // Esc closes the cell with no change.
  Tryk(EnterRude, 2);
  TastInfo esc{0, 0, 0, WM_KEYDOWN, VK_ESCAPE, 0, 0, 0};
  SendMessageA(hwnd, TAST_MODTAG, 0, reinterpret_cast<LPARAM>(&esc));
  EXPECT_EQ(w->hwndRet, HWND{});
  EXPECT_EQ(Poster().size(), 3u);
  EXPECT_TRUE(Bokse().empty());
}

TEST_F(BogRet, CommitOnADayWithASecondPostingKeepsBoth) {
  // An import may leave two postings of a pair on one day; the second one
  // would refuse the new posting, so the first must not go before it.
  const uint32_t syg = Ovak(1, "SYG"), a = Ansat(10);
  AddAakrel(syg, a, 10);
  Postering(syg, a, 20241010, 300);
  Postering(syg, a, 20241010, 200);
  ASSERT_NO_FATAL_FAILURE(Aabn('M', a, syg, 20241010));
  const auto foer = Poster();
  const int bip = tt::BeepCount();
  ASSERT_TRUE(Tryk(EnterRude, 2));
  TypeIRet("4,00");
  EXPECT_EQ(tt::BeepCount() - bip, 1);
  EXPECT_EQ(Poster(), foer);
  EXPECT_EQ(PosteringsVaerdi, 400);
}

TEST_F(BogRet, BudgetLockJudgesAChangeAsItStandsAfterTheOldPostingGoes) {
  const uint32_t syg = Ovak(1, "SYG"), a = Ansat(10);
  LaastBudget(syg, 10);
  AddAakrel(syg, a, 10);
  AllokerAktiTalTab();
  for (const auto &[dag, timer] : {std::pair<Dato, int32_t>{20241010, 600}, {20241011, 300}}) {
    const uint32_t n = Postering(syg, a, dag, timer);
    OptaelTimoak(reinterpret_cast<const TimoakRaekke *>(GetRec(&tdtimoak, TimoakBucket(202410), n)), +1);
  }
  ASSERT_EQ(AktiTimerBrugt(syg), 900);
  ASSERT_NO_FATAL_FAILURE(Aabn('M', a, syg, 20241010));

  struct Tilfaelde {
    const char *tekst;
    int32_t ny;
    bool godtaget;
  } tilfaelde[] = {
      {"4,00", 400, true},  // lowered
      {"5,00", 500, true},  // raised a little: 300 + 500 within 1000
      {"8,00", 800, false},  // past the budget: the old posting stays
  };
  int32_t nu = 600;
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(t.tekst);
    Nulstil();
    ASSERT_TRUE(Tryk(EnterRude, 2));
    TypeIRet(t.tekst);
    if (t.godtaget) nu = t.ny;
    const auto p = Poster();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(std::get<3>(p[0]) + std::get<3>(p[1]), 300 + nu);
    EXPECT_EQ(SendMessageA(w->hwndMnd, MND_TIMER, 0, 0), nu);
    const auto bokse = Bokse();
    EXPECT_EQ(bokse.size(), t.godtaget ? 0u : 1u);
    if (!bokse.empty()) { EXPECT_EQ(bokse[0].second, "Budget lås"); }
  }
  // A budget already passed refuses the cell with its own box, also when
  // the key is only tested.
  reinterpret_cast<BudtRec *>(GetRec(&tdbudt, &tvbudt, 1))->Laerertimer = 5;
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    Nulstil();
    const bool svar = Tryk(EnterRude, mode);
    if (mode == 1) { EXPECT_FALSE(svar); }
    EXPECT_EQ(w->hwndRet, HWND{});
    // The budget's own box and no other.
    const auto bokse = Bokse();
    ASSERT_EQ(bokse.size(), 1u);
    EXPECT_EQ(bokse[0].second, "Budget lås");
  }
}

TEST_F(BogRet, LeapFebruaryShowsTwentyNineDays) {
  InitPeriode(20230801, 20240731, 20230801);
  const uint32_t syg = Ovak(1, "SYG", kGruppe5, "OVAK", 10, 20230801, 20240731);
  const uint32_t a = Ansat(10, 1, 20230801, 20240731);
  AddAakrel(syg, a, 10);
  Postering(syg, a, 20240229, 125);
  EXPECT_EQ(MndDage(202402), 29u);
  EXPECT_EQ(MndDage(202302), 28u);
  EXPECT_EQ(MndDage(202312), 31u);
  // No month 0 or 13 has days; the century years follow the Gregorian rule.
  for (const auto &[m, dage] : {std::pair<Maaned, uint32_t>{202400, 0}, {202413, 0}, {202499, 0}, {202401, 31},
                                {202411, 30}, {210002, 28}, {200002, 29}}) {
    EXPECT_EQ(MndDage(m), dage) << m;
  }
  SaetAktuelDato(20240210);
  ASSERT_NO_FATAL_FAILURE(Aabn('M', a, syg, 20240210));
  MNDWS *m = MndVinduesWS(w->hwndMnd);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Raekker.Antal, 29u);
  // The day column of February in the pane's cells: filled rows down to
  // 29, and the cell shows the posting of the 29th with its status code.
  const Ens &e = m->Hoved;
  ASSERT_NE(e.hwndCeller, HWND{});
  tt::ClearDrawnTexts();
  SendMessageA(w->hwndMnd, WM_PAINT, 0, 0);
  POINT pt{};
  SendMessageA(w->hwndMnd, MND_CELLE_POS, 0, reinterpret_cast<LPARAM>(&pt));
  pt.x -= e.RudeX[ENS_CELLER];
  pt.y -= e.RudeY[ENS_CELLER];
  const int y29 = pt.y + (29 - 10) * kMndRaekke;
  bool timer = false, kode = false, efter = false;
  for (const auto &d : tt::DrawnTexts()) {
    if (d.hwnd != e.hwndCeller || d.x < pt.x || d.x >= pt.x + kMndKolonne) continue;
    timer |= d.text == "1,25" && d.y == y29;
    kode |= d.text == "2" && d.y == y29;
    efter |= d.y > y29 && d.text.find(',') != std::string::npos;
  }
  EXPECT_TRUE(timer);
  EXPECT_TRUE(kode);
  EXPECT_FALSE(efter);
  // The cursor cannot go past the 29th.
  Dag(20240229);
  TastInfo ned{0, 0, 0, WM_KEYDOWN, VK_DOWN, 0, 0, 0};
  EXPECT_EQ(SendMessageA(hwnd, TAST_SPOERG, 0, reinterpret_cast<LPARAM>(&ned)), 0);
}

// The pane as drawn: each month's name over its column, the days down the
// row header, and in each day cell the status code and hours of the day's
// posting; the cursor's cell on the active or the inactive colour.
TEST_F(BogRet, PaneDrawsMonthsDaysAndEachDaysPostingWithTheCursorsColour) {
  // The employment's record number is not the activity's, so the cells
  // show the partner's postings and no other's.
  Ansat(9);
  const uint32_t syg = Ovak(1, "SYG"), a = Ansat(10);
  AddAakrel(syg, a, 10);
  Postering(syg, a, 20240815, 100);  // a month wholly out of view
  Postering(syg, a, 20241001, 125);
  Postering(syg, a, 20241015, 300);
  Postering(syg, a, 20241031, 250);
  Postering(syg, a, 20240930, 75);
  Postering(syg, a, 20241101, 50);
  ASSERT_NO_FATAL_FAILURE(Aabn('M', a, syg, 20241015));
  const MNDWS *m = MndVinduesWS(w->hwndMnd);
  ASSERT_NE(m, nullptr);
  const Ens &e = m->Hoved;
  POINT pt{};
  SendMessageA(w->hwndMnd, MND_CELLE_POS, 0, reinterpret_cast<LPARAM>(&pt));
  const int x = pt.x - e.RudeX[ENS_CELLER];
  const auto y = [&](int dag) { return pt.y - e.RudeY[ENS_CELLER] + (dag - 15) * kMndRaekke; };
  for (const bool aktiv : {true, false}) {
    SCOPED_TRACE(aktiv);
    SendMessageA(w->hwndMnd, aktiv ? VINDUE_AKTIVER : VINDUE_DEAKTIVER, 0, 0);
    tt::ClearDrawnTexts();
    SendMessageA(w->hwndMnd, WM_PAINT, 0, 0);
    using Tekst = std::tuple<int, int, std::string, COLORREF, COLORREF>;
    std::vector<Tekst> celler, maaneder, dage;
    for (const auto &d : tt::DrawnTexts()) {
      const Tekst t{d.x, d.y, d.text, d.text_color, d.bk_color};
      if (d.hwnd == e.hwndCeller) celler.push_back(t);
      if (d.hwnd == e.hwndKolHoved) maaneder.push_back(t);
      if (d.hwnd == e.hwndRaekkeHoved) dage.push_back(t);
    }
    const COLORREF sort = FarveTab[16], grund = FarveTab[0], markoer = FarveTab[aktiv ? 1 : 2];
    EXPECT_EQ(celler, (std::vector<Tekst>{{x - kMndKolonne + 2, y(30), "2", sort, grund},
                                          {x - kMndKolonne + kMndKodeBredde, y(30), "0,75", sort, grund},
                                          {x + 2, y(1), "2", sort, grund},
                                          {x + kMndKodeBredde, y(1), "1,25", sort, grund},
                                          {x + 2, y(15), "2", sort, markoer},
                                          {x + kMndKodeBredde, y(15), "3,00", sort, markoer},
                                          {x + 2, y(31), "2", sort, grund},
                                          {x + kMndKodeBredde, y(31), "2,50", sort, grund},
                                          {x + kMndKolonne + 2, y(1), "2", sort, grund},
                                          {x + kMndKolonne + kMndKodeBredde, y(1), "0,50", sort, grund}}));
    // The pane shows the ends of the months beside the cursor's.
    EXPECT_EQ(maaneder, (std::vector<Tekst>{{x - kMndKolonne + 4, 6, "09-2024", sort, grund},
                                            {x + 4, 6, "10-2024", sort, grund},
                                            {x + kMndKolonne + 4, 6, "11-2024", sort, grund}}));
    std::vector<Tekst> forventet;
    for (int dag = 1; dag <= 31; ++dag)
      forventet.push_back({2, y(dag), (dag < 10 ? " " : "") + std::to_string(dag), sort, grund});
    EXPECT_EQ(dage, forventet);
  }
}

// The pane's own arrow keys at the month's and the period's edges: a day
// past the month's end is never reached, and a month of fewer days takes
// the cursor to its last day.
TEST_F(BogRet, ArrowKeysStopAtTheMonthsEdgesAndAShorterMonthTakesItsLastDay) {
  const uint32_t syg = Ovak(1, "SYG"), a = Ansat(10);
  AddAakrel(syg, a, 10);
  struct Tilfaelde {
    Dato fra;
    UINT tast;
    bool flytter;
    Dato til;
  } tilfaelde[] = {
      {20241031, VK_DOWN, false, 20241031},  {20241030, VK_DOWN, true, 20241031},
      {20241101, VK_UP, false, 20241101},    {20241102, VK_UP, true, 20241101},
      {20241031, VK_RIGHT, true, 20241130},  {20241130, VK_LEFT, true, 20241030},
      {20250131, VK_RIGHT, true, 20250228},  {20241201, VK_RIGHT, true, 20250101},
      {20250101, VK_LEFT, true, 20241201},   {20240801, VK_LEFT, false, 20240801},
      {20250731, VK_RIGHT, false, 20250731}, {20250730, VK_DOWN, true, 20250731},
  };
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(testing::Message() << t.fra << " key " << t.tast);
    ASSERT_NO_FATAL_FAILURE(Aabn('M', a, syg, t.fra));
    TastInfo k{0, 0, 0, WM_KEYDOWN, t.tast, 0, 0, 0};
    EXPECT_EQ(SendMessageA(w->hwndMnd, TAST_SPOERG, 0, reinterpret_cast<LPARAM>(&k)) != 0, t.flytter);
    SendMessageA(w->hwndMnd, TAST_MODTAG, 0, reinterpret_cast<LPARAM>(&k));
    EXPECT_EQ(w->Aktuel.Dato, t.til);
    EXPECT_EQ(w->Aktuel.Maaned, t.til / 100);
    EXPECT_EQ(MndVinduesWS(w->hwndMnd)->Raekker.Antal, MndDage(t.til / 100));
    DestroyWindow(hwnd);
  }
}

// The pane's partners are those the posting window lists: related to the
// window's record by a live relation, each once, in the relations' order;
// Page Up and Page Down step through them and stop at either end.
TEST_F(BogRet, PaneListsItsRecordsPartnersOnceAndPageKeysStopAtTheEnds) {
  const uint32_t syg = Ovak(1, "SYG"), ferie = Ovak(2, "FERIE"), kursus = Ovak(3, "KURSUS");
  const uint32_t orlov = Ovak(4, "ORLOV");
  const uint32_t a = Ansat(10), b = Ansat(11);
  auto relation = [](uint32_t akti, uint32_t anfo, uint8_t status) {
    AakrelRec r{};
    r.akti_id = akti;
    r.anfo_id = anfo;
    r.Status = status;
    skoletest::Ny(tdaakrel, tvaakrel, r);
  };
  relation(syg, a, 10);
  relation(kursus, b, 10);  // another employee's
  relation(ferie, a, 10);
  relation(orlov, a, 0);   // taken off
  relation(syg, a, 20);    // the pair again, as an import may leave it
  relation(kursus, a, 10);
  struct Tilfaelde {
    char bogstav;
    uint32_t hoved;
    std::vector<uint32_t> partnere;
  } tilfaelde[] = {{'M', a, {syg, ferie, kursus}}, {'K', kursus, {b, a}}, {'K', syg, {a}}};
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(testing::Message() << t.bogstav << t.hoved);
    ASSERT_NO_FATAL_FAILURE(Aabn(t.bogstav, t.hoved, t.partnere[0], 20241015));
    MNDWS *m = MndVinduesWS(w->hwndMnd);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(m->Hoved.ObjTab + 1, m->Hoved.ObjTab + 1 + m->Hoved.ObjTabAntal), t.partnere);
    std::vector<uint32_t> vindue = Partnere(w), pane = t.partnere;
    std::sort(vindue.begin(), vindue.end());
    std::sort(pane.begin(), pane.end());
    EXPECT_EQ(vindue, pane) << "the posting window lists other partners";
    auto side = [&](UINT vk) {
      TastInfo k{0, 0, 0, WM_KEYDOWN, vk, 0, 0, 0};
      const bool svar = SendMessageA(w->hwndMnd, TAST_SPOERG, 0, reinterpret_cast<LPARAM>(&k)) != 0;
      SendMessageA(w->hwndMnd, TAST_MODTAG, 0, reinterpret_cast<LPARAM>(&k));
      return svar;
    };
    EXPECT_FALSE(side(VK_PRIOR));
    EXPECT_EQ(w->Aktuel.Partner, t.partnere[0]);
    for (size_t i = 1; i < t.partnere.size(); ++i) {
      EXPECT_TRUE(side(VK_NEXT));
      EXPECT_EQ(w->Aktuel.Partner, t.partnere[i]);
    }
    EXPECT_FALSE(side(VK_NEXT));
    EXPECT_EQ(w->Aktuel.Partner, t.partnere.back());
    if (t.partnere.size() > 1) {
      EXPECT_TRUE(side(VK_PRIOR));
      EXPECT_EQ(w->Aktuel.Partner, t.partnere[t.partnere.size() - 2]);
    }
    DestroyWindow(hwnd);
  }
}

// Which keys the pane takes, asked in the test mode: only plain key-downs,
// the + key only on a day with hours, Tab and Enter as the posting window
// answers them.
TEST_F(BogRet, PaneTakesOnlyItsOwnPlainKeys) {
  const uint32_t syg = Ovak(1, "SYG"), a = Ansat(10);
  AddAakrel(syg, a, 10);
  Postering(syg, a, 20241015, 200);
  Postering(syg, a, 20241017, 0);
  struct Tilfaelde {
    const char *navn;
    Dato dag;
    TastInfo tast;
    bool tager;
  } tilfaelde[] = {
      {"down", 20241015, {0, 0, 0, WM_KEYDOWN, VK_DOWN, 0, 0, 0}, true},
      {"down as a system key", 20241015, {0, 0, 0, WM_SYSKEYDOWN, VK_DOWN, 0, 0, 0}, true},
      {"down released", 20241015, {0, 0, 0, WM_KEYUP, VK_DOWN, 0, 0, 0}, false},
      {"Ctrl+down", 20241015, {0, 1, 0, WM_KEYDOWN, VK_DOWN, 0, 0, 0}, false},
      {"Alt+down", 20241015, {0, 0, 1, WM_SYSKEYDOWN, VK_DOWN, 0, 0, 0}, false},
      {"+ on a day with hours", 20241015, {0, 0, 0, WM_KEYDOWN, VK_ADD, 0, 0, 0}, true},
      {"+ on an empty day", 20241016, {0, 0, 0, WM_KEYDOWN, VK_OEM_PLUS, 0, 0, 0}, false},
      {"+ on a day of no hours", 20241017, {0, 0, 0, WM_KEYDOWN, VK_ADD, 0, 0, 0}, false},
      {"Enter on a free day", 20241016, {0, 0, 0, WM_KEYDOWN, VK_RETURN, 0, 0, 0}, true},
      {"Enter past the activity's end", 20250801, {0, 0, 0, WM_KEYDOWN, VK_RETURN, 0, 0, 0}, false},
      {"Tab", 20241016, {0, 0, 0, WM_KEYDOWN, VK_TAB, 0, 0, 0}, true},
      {"the menu key", 20241016, {0, 0, 0, WM_KEYDOWN, VK_APPS, 0, 0, 0}, true},
      {"Insert", 20241016, {0, 0, 0, WM_KEYDOWN, VK_INSERT, 0, 0, 0}, true},
      {"Delete", 20241015, {0, 0, 0, WM_KEYDOWN, VK_DELETE, 0, 0, 0}, true},
      {"a letter", 20241016, {0, 0, 0, WM_KEYDOWN, 'A', 0, 0, 0}, false},
  };
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    ASSERT_NO_FATAL_FAILURE(Aabn('M', a, syg, t.dag));
    EXPECT_EQ(SendMessageA(w->hwndMnd, TAST_SPOERG, 0, reinterpret_cast<LPARAM>(&t.tast)) != 0, t.tager);
    DestroyWindow(hwnd);
  }
  // Enter and Tab pressed in the pane act in the posting window, once.
  ASSERT_NO_FATAL_FAILURE(Aabn('M', a, syg, 20241016));
  auto tast = [&](UINT vk) { SendMessageA(w->hwndMnd, WM_KEYDOWN, vk, 0); };
  tast(VK_RETURN);
  EXPECT_NE(w->hwndRet, HWND{});
  SendMessageA(w->hwndRet, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(w->hwndRet, HWND{});
  tast(VK_TAB);
  EXPECT_EQ(w->MndRude, 0);
  // A budget already passed: its box shows once for one Enter.
  LaastBudget(syg, 1);
  AllokerAktiTalTab();
  const uint32_t n = Postering(syg, a, 20241018, 200);
  OptaelTimoak(reinterpret_cast<const TimoakRaekke *>(GetRec(&tdtimoak, TimoakBucket(202410), n)), +1);
  SendMessageA(hwnd, BOG_MND_TASTATUR, 0, 0);
  Nulstil();
  tast(VK_RETURN);
  EXPECT_EQ(w->hwndRet, HWND{});
  ASSERT_EQ(Bokse().size(), 1u);
  EXPECT_EQ(Bokse()[0].second, "Budget lås");
}

// What the pane answers about the cursor's day, and its insert and delete
// messages reporting whether they changed a posting.
TEST_F(BogRet, PaneAnswersForTheCursorsDayAndReportsItsChanges) {
  const uint32_t syg = Ovak(1, "SYG"), a = Ansat(10);
  AddAakrel(syg, a, 10);
  Postering(syg, a, 20241010, 300, kAnden, 16);
  Postering(syg, a, 20241011, 150);
  ASSERT_NO_FATAL_FAILURE(Aabn('M', a, syg, 20241010));
  EXPECT_EQ(SendMessageA(w->hwndMnd, MND_TIMER, 0, 0), 300);
  EXPECT_EQ(SendMessageA(w->hwndMnd, MND_STATUS, 0, 0), 64 | 16);
  EXPECT_EQ(SendMessageA(w->hwndMnd, MND_EJER, 0, 0), kAnden);
  Dag(20241012);
  EXPECT_EQ(SendMessageA(w->hwndMnd, MND_TIMER, 0, 0), 0);
  EXPECT_EQ(SendMessageA(w->hwndMnd, MND_STATUS, 0, 0), 0);
  EXPECT_EQ(SendMessageA(w->hwndMnd, MND_EJER, 0, 0), 0);
  struct Tilfaelde {
    Dato dag;
    UINT besked;
    LRESULT svar;
    std::vector<Dato> dage;  // the pair's postings after it
  } tilfaelde[] = {
      {20241012, MND_SLET, 0, {20241010, 20241011}},
      {20241011, MND_INDSAET, 0, {20241010, 20241011}},
      {20241012, MND_INDSAET, 1, {20241010, 20241011, 20241012}},
      {20241011, MND_SLET, 1, {20241010, 20241012}},
  };
  PosteringsVaerdi = 225;
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(testing::Message() << t.dag << " " << t.besked);
    Dag(t.dag);
    EXPECT_EQ(SendMessageA(w->hwndMnd, t.besked, 0, 0), t.svar);
    std::vector<Dato> dage;
    for (const PostNoegle &p : Poster()) dage.push_back(std::get<2>(p));
    std::sort(dage.begin(), dage.end());
    EXPECT_EQ(dage, t.dage);
  }
}

// A press in the active pane: on a cell it takes month and day, on the
// month header only the month, on the day column only the day; a day the
// month lacks and a point left of or above the pane move nothing of theirs.
TEST_F(BogRet, PanePressTakesTheMonthAndDayItsPaneHas) {
  const uint32_t syg = Ovak(1, "SYG"), a = Ansat(10);
  AddAakrel(syg, a, 10);
  struct Tilfaelde {
    const char *navn;
    UINT besked;
    int kolonne, dag;  // kolonne: 0 the cursor's month, 1 the next; dag: the row, 0 above the pane
    bool venstre;      // left of the pane
    Dato til;
  } tilfaelde[] = {
      {"a cell", ENS_CELLER_NED, 0, 20, false, 20241020},
      {"a cell of the next month", ENS_CELLER_NED, 1, 3, false, 20241103},
      {"the 30th of a month of 30", ENS_CELLER_NED, 1, 30, false, 20241130},
      {"the 31st of a month of 30", ENS_CELLER_NED, 1, 31, false, 20241115},
      {"the 31st of a month of 31", ENS_CELLER_NED, 0, 31, false, 20241031},
      {"the month header", ENS_KOLHOVED_NED, 1, 20, false, 20241115},
      {"the day column", ENS_RAEKKEHOVED_NED, 1, 20, false, 20241020},
      {"left of the pane", ENS_CELLER_NED, 0, 20, true, 20241020},
      {"above the pane", ENS_CELLER_NED, 1, 0, false, 20241115},
  };
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    ASSERT_NO_FATAL_FAILURE(Aabn('M', a, syg, 20241015));
    const Ens &e = MndVinduesWS(w->hwndMnd)->Hoved;
    POINT pt{};
    SendMessageA(w->hwndMnd, MND_CELLE_POS, 0, reinterpret_cast<LPARAM>(&pt));
    const int x = t.venstre ? -1 : pt.x - e.RudeX[ENS_CELLER] + t.kolonne * kMndKolonne + 10;
    const int y = t.dag ? pt.y - e.RudeY[ENS_CELLER] + (t.dag - 15) * kMndRaekke + 2 : -1;
    SendMessageA(w->hwndMnd, t.besked, 0, MAKELPARAM(x, y));
    EXPECT_EQ(w->Aktuel.Dato, t.til);
    DestroyWindow(hwnd);
  }
}

// Enter in the pane while the selection window is open closes it and opens
// the hours cell; with the cell open, Enter is taken (also when only
// asked) and commits it.
TEST_F(BogRet, EnterInThePaneClosesTheSelectionAndWithTheCellOpenCommits) {
  const uint32_t syg = Ovak(1, "SYG"), a = Ansat(10);
  AddAakrel(syg, a, 10);
  ASSERT_NO_FATAL_FAILURE(Aabn('K', syg, a, 20241015));
  Tryk(EnterGitter, 2);
  ASSERT_NE(w->hwndValg, HWND{});
  EXPECT_TRUE(Tryk(EnterRude, 1));
  EXPECT_NE(w->hwndValg, HWND{}) << "asking closed the selection";
  Tryk(EnterRude, 2);
  EXPECT_EQ(w->hwndValg, HWND{});
  ASSERT_NE(w->hwndRet, HWND{});
  SendMessageA(w->hwndRet, WM_KEYDOWN, '2', 0);
  SendMessageA(w->hwndRet, WM_KEYUP, VK_RETURN, 0);
  EXPECT_NE(w->hwndRet, HWND{}) << "a released Enter committed the cell";
  EXPECT_TRUE(Tryk(EnterRude, 1));
  EXPECT_NE(w->hwndRet, HWND{}) << "asking committed the cell";
  Tryk(EnterRude, 2);
  EXPECT_EQ(w->hwndRet, HWND{});
  EXPECT_EQ(Poster(), (std::vector<PostNoegle>{{syg, a, 20241015, 200, 64, kEgen}}));
}

TEST_F(BogRet, AssignmentMarksThePartnersAndTakesTheChosenOne) {
  const uint32_t syg = Ovak(1, "SYG"), a = Ansat(10), b = Ansat(11), c = Ansat(12);
  AddAakrel(syg, a, 10);
  AddAakrel(syg, b, 20);
  ASSERT_NO_FATAL_FAILURE(Aabn('K', syg, a, 20241015));
  ASSERT_TRUE(Tryk(EnterGitter, 1));
  Tryk(EnterGitter, 2);
  ASSERT_NE(w->hwndValg, HWND{});
  const auto *maerker = reinterpret_cast<const uint8_t *>(SendMessageA(w->hwndValg, VALG_MAERKER, 0, 0));
  ASSERT_NE(maerker, nullptr);
  EXPECT_EQ(maerker[a], 2);
  EXPECT_EQ(maerker[b], 1);
  EXPECT_EQ(maerker[c], 0);
  SendMessageA(hwnd, VALG_MARKERET, 'M', static_cast<LPARAM>(c));
  SendMessageA(hwnd, VALG_AFMARKERET, 'M', static_cast<LPARAM>(b));
  std::vector<uint32_t> nu = Partnere(w);
  std::sort(nu.begin(), nu.end());
  EXPECT_EQ(nu, (std::vector<uint32_t>{a, c}));
  // Closing takes the selection window's current object.
  auto *v = reinterpret_cast<VWS *>(GetWindowLongPtrA(w->hwndValg, GWLP_USERDATA));
  for (uint32_t i = 1; i <= v->ens.ObjTabAntal; ++i)
    if (v->ens.ObjTab[i] == c) v->PosY.Aktuel = i;
  SendMessageA(hwnd, VALG_AFSLUTTET, VK_RETURN, 0);
  EXPECT_EQ(w->hwndValg, HWND{});
  EXPECT_EQ(BogPartnerRec(w), c);
  EXPECT_EQ(w->Aktuel.Partner, c);
}

TEST_F(BogRet, PaneKeysMoveDayAndPartnerPublishAndListTheirCommands) {
  const uint32_t syg = Ovak(1, "SYG"), ferie = Ovak(2, "FERIE"), a = Ansat(10);
  AddAakrel(syg, a, 10);
  AddAakrel(ferie, a, 10);
  ASSERT_NO_FATAL_FAILURE(Aabn('M', a, syg, 20241015));
  hwndHoved = lytter;
  auto tast = [&](UINT vk) {
    TastInfo t{0, 0, 0, WM_KEYDOWN, vk, 0, 0, 0};
    SendMessageA(hwnd, TAST_MODTAG, 0, reinterpret_cast<LPARAM>(&t));
  };
  Modtaget.clear();
  tast(VK_DOWN);
  EXPECT_EQ(w->Aktuel.Dato, 20241016u);
  EXPECT_EQ(SkemaPeriode.AktuelDato, 20241016u);
  EXPECT_TRUE(Fik(AKTUEL_AENDRET, 0));
  EXPECT_TRUE(Vist(20241016)) << "the date pane was not told the day";

  // Frozen, the pane moves but tells the other windows nothing.
  SendMessageA(w->hwndMnd, NYB_KLIK, 0, 0);
  Modtaget.clear();
  tast(VK_UP);
  EXPECT_EQ(w->Aktuel.Dato, 20241015u);
  EXPECT_FALSE(Fik(AKTUEL_AENDRET, 0));
  SendMessageA(w->hwndMnd, NYB_KLIK, 0, 0);

  const uint32_t foer = BogPartnerRec(w);
  tast(VK_NEXT);
  EXPECT_NE(BogPartnerRec(w), foer);
  EXPECT_EQ(w->Aktuel.Partner, BogPartnerRec(w));

  // A cell left behind by the cursor commits nothing.
  ASSERT_TRUE(Tryk(EnterRude, 2));
  for (char c : std::string("5")) SendMessageA(w->hwndRet, WM_KEYDOWN, static_cast<UINT>(c), 0);
  Dag(20241017);
  SendMessageA(w->hwndRet, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(w->hwndRet, HWND{});
  EXPECT_TRUE(Poster().empty());

  // A click on an inactive pane's day takes the keyboard there; a double
  // click on a day opens its hours cell.
  ShowWindow(vaert, SW_SHOW);
  ShowWindow(hwnd, SW_SHOW);
  tt::PumpUntilIdle();
  SendMessageA(w->hwndMnd, VINDUE_DEAKTIVER, 0, 0);
  w->MndRude = 0;
  POINT pt{};
  SendMessageA(w->hwndMnd, MND_CELLE_POS, 0, reinterpret_cast<LPARAM>(&pt));
  auto dag = [&](int raekker) { return tt::ScreenPoint(w->hwndMnd, pt.x + 30, pt.y + raekker * kMndRaekke + 2); };
  tt::Click(dag(3).x, dag(3).y);
  tt::PumpUntilIdle();
  EXPECT_EQ(w->MndRude, 1);
  EXPECT_EQ(MndVinduesWS(w->hwndMnd)->Aktiv, 1);
  EXPECT_EQ(w->Aktuel.Dato, 20241017u);
  tt::Click(dag(1).x, dag(1).y);
  tt::PumpUntilIdle();
  EXPECT_EQ(w->Aktuel.Dato, 20241018u) << "an active pane moves to the day clicked";
  tt::DoubleClick(dag(5).x, dag(5).y);
  tt::PumpUntilIdle();
  EXPECT_EQ(w->Aktuel.Dato, 20241022u);
  EXPECT_NE(w->hwndRet, HWND{});
  SendMessageA(w->hwndRet, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(w->hwndRet, HWND{});

  tast(VK_APPS);
  HWND liste = FindWindowA("ShortCutWndClass", nullptr);
  ASSERT_NE(liste, HWND{});
  const auto *info = reinterpret_cast<const ShortCutInfo *>(GetWindowLongPtrA(liste, GWLP_USERDATA));
  ASSERT_NE(info, nullptr);
  std::vector<std::pair<std::string, std::string>> raekker;
  for (const ShortCutPost *p = info->table->Poster; p->Beskrivelse[0]; ++p) raekker.push_back({p->TastNavn, p->Beskrivelse});
  EXPECT_EQ(raekker, (std::vector<std::pair<std::string, std::string>>{
                         {"<Tab>", "Skifter mellem 'Hoved' og 'Kant' vindue."},
                         {"<+>", "Husk aktuel postering."},
                         {"<Insert>", "Indsæt husket postering."},
                         {"<Delete>", "Sletter aktuel postering."},
                         {"<Enter>", "Åbner vindue for indtastning af timer."},
                         {"<Ctrl> + <Shift> + <d>", "Gå til aktuel dato."}}));
  DestroyWindow(liste);

  // The right button opens the same list; a press on an inactive pane's
  // frame takes the keyboard to it; the focus given to the pane goes on to
  // the main window.
  SendMessageA(w->hwndMnd, WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
  liste = FindWindowA("ShortCutWndClass", nullptr);
  EXPECT_NE(liste, HWND{});
  if (liste) DestroyWindow(liste);
  SendMessageA(w->hwndMnd, VINDUE_DEAKTIVER, 0, 0);
  w->MndRude = 0;
  SendMessageA(w->hwndMnd, WM_LBUTTONDOWN, 0, MAKELPARAM(1, 1));
  EXPECT_EQ(w->MndRude, 1);
  EXPECT_EQ(MndVinduesWS(w->hwndMnd)->Aktiv, 1);
  SetFocus(w->hwndMnd);
  EXPECT_EQ(GetFocus(), lytter);
  hwndHoved = 0;
}

// The road of one posting typed by the user.
LRESULT CALLBACK HovedProc(HWND h, UINT m, WPARAM wp, LPARAM l) {
  if (m == 1140) Modtaget.push_back({m, 4711});
  return LytterProc(h, m, wp, l);
}

TEST_F(BogRet, TypedHoursArePostedAndShown) {
  const uint32_t syg = Ovak(1, "SYG"), a = Ansat(10);
  AddAakrel(syg, a, 20);
  WNDCLASSA wc{};
  wc.lpfnWndProc = HovedProc;
  wc.lpszClassName = "BogHoved";
  RegisterClassA(&wc);
  HWND hoved = CreateWindowExA(0, "BogHoved", "", WS_CHILD, 0, 0, 10, 10, vaert, 0, hInst, nullptr);
  hwndHoved = hoved;
  ShowWindow(vaert, SW_SHOW);
  tvanfo.AktuelRec = a;
  hwnd = CreateBogWnd('M', vaert, 0, 0, 2000, 900, 0);
  ASSERT_NE(hwnd, HWND{});
  w = BogVinduesWS(hwnd);
  ShowWindow(hwnd, SW_SHOW);
  SendMessageA(hwnd, WM_LBUTTONDOWN, 0, IndePunkt(hwnd));
  SetFocus(hwnd);
  ASSERT_EQ(w->Aktiv, 1);
  EXPECT_EQ(GetFocus(), hoved) << "the posting window took the keys itself";
  const uint32_t eksport = EksportTaellere[5];

  // The keys come from the main window; the hours cell has them itself
  // while it is open.
  auto tast = [&](UINT vk) {
    if (w->hwndRet && GetFocus() == w->hwndRet) {
      tt::PressKey(vk);
    } else {
      SendMessageA(hwnd, WM_KEYDOWN, vk, 1);
      SendMessageA(hwnd, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001));
    }
    tt::PumpUntilIdle();
  };
  tast(VK_TAB);
  ASSERT_EQ(w->MndRude, 1);
  tast(VK_DOWN);
  EXPECT_EQ(w->Aktuel.Dato, 20241016u);
  tast(VK_RETURN);
  ASSERT_NE(w->hwndRet, HWND{});
  Modtaget.clear();
  tt::TypeText("7,50");
  tt::PumpUntilIdle();
  tt::ClearDrawnTexts();
  tast(VK_RETURN);
  EXPECT_EQ(w->hwndRet, HWND{});
  EXPECT_EQ(GetFocus(), hoved) << "the cell gone, the main window has the keys again";

  EXPECT_EQ(Poster(), (std::vector<PostNoegle>{{syg, a, 20241016, 750, 64, kEgen}}));
  TabVar *b = TimoakBucket(202410);
  EXPECT_EQ(reinterpret_cast<const TimoakRaekke *>(GetRec(&tdtimoak, b, b->wRecCnt - 1))->PlanStatus, 2);
  const auto *rel = reinterpret_cast<const AakrelRec *>(GetRec(&tdaakrel, &tvaakrel, 1));
  EXPECT_EQ(rel->Status, 10);
  EXPECT_EQ(EksportTaellere[5], eksport + 1);
  EXPECT_TRUE(Fik(DATA_AENDRET, 0));
  EXPECT_TRUE(Fik(1140, 4711));

  bool celle = false, dag = false;
  for (const auto &d : tt::DrawnTexts()) {
    celle |= d.hwnd == w->Hoved.hwndCeller && d.text == "7,50";  // the grid's cell pane
    dag |= d.hwnd == MndVinduesWS(w->hwndMnd)->Hoved.hwndCeller && d.text == "7,50";
  }
  EXPECT_TRUE(celle);
  EXPECT_TRUE(dag);
  DestroyWindow(hoved);
}

}  // namespace
