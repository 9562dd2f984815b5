// The Gantt window over a small made-up school term: the bar characters,
// the rows, the view choice, the period check, the rebuild after records
// were added, and the window's drawing of bars and status bar.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "../data/pred_tabeller.h"
#include "../ui/ens_support.h"
#include "ARRANGER.h"
#include "AVSHJAELP.h"
#include "BRIKIND.h"
#include "DATO.h"
#include "FARVER.h"
#include "FONTE.h"
#include "GANT.h"
#include "GRUPPER.h"
#include "INDSTIL.h"
#include "NYBUTTON.h"
#include "PLACBEG.h"
#include "OBJFELT.h"
#include "RECPRED.h"
#include "PROGVINDUER.h"
#include "ROLLEFORSLAG.h"
#include "SIDEFIL.h"
#include "SKEBEG.h"
#include "STATUSBAR.h"
#include "STATUSFILTER.h"
#include "STITAB.h"
#include "SWITCH.h"
#include "TAVOTB.h"
#include "tavo/clock.h"
#include "tavo/test_dialog.h"
#include "tavo/test_gdi.h"
#include "tavo/test_user.h"

namespace {

using namespace predtest;
namespace fs = std::filesystem;
using tavo::test::PumpUntilIdle;

// The term runs from week 32 to week 52 of 2024: week index w is week 31 + w.
constexpr Uge U(uint32_t w) { return 202431 + w; }
// Number of week columns in the term set up by SetUp: weeks 32 to 52 of 2024, so U(1) is 202432
// and U(21) is 202452. The first test checks SkemaPeriode.AntalUger against it.
constexpr uint32_t kUger = 21;

// Empties the event bucket of every week in SkemabegUgeTab through its writable bucket. SetUp,
// TearDown and each table case call it, so events from one case never show up as bars in the next.
void TommeUger() {
  for (const TabVar &b : SkemabegUgeTab) TomTabel(SkrivbarBucket(&tdske, &b));
}

// Each test gets its own folder, named by process id and test name, with a copy of the switch
// file. It starts from empty tables and event buckets, the term 5 August to 29 December 2024 and
// the date 2 September. Models made with Model are kept in modeller and freed by TearDown.
class GantTest : public ::testing::Test {
 protected:
  // The steps run in a needed order. The folder is wiped first, so leftovers of an earlier run
  // with the same id and name go. StiTab.szdata is set before InitStiTab works from it, and the
  // switch file is copied before LaesSwitchIni reads it.
  void SetUp() override {
    tavo::test::ResetUser();
    mappe = fs::temp_directory_path() / ("gant_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(mappe);
    fs::create_directories(mappe / "ini");
    fs::create_directories(mappe / "log");
    // snprintf cuts a folder path longer than szdata instead of writing past it; the stored path
    // ends with a slash.
    std::snprintf(StiTab.szdata, sizeof StiTab.szdata, "%s/", mappe.string().c_str());
    InitStiTab();
    fs::copy_file(fs::path(TAVO_SOURCE_DIR) / "resources" / "orvane" / "TavoSwt.ini", mappe / "ini" / "TavoSwt.ini");
    TommeTabeller();
    TommeUger();
    // Settings every test relies on unless it changes them: medopg on, which the employee
    // statement views need, no norm system, and insnr 1.
    GlobalIndstillinger.medopg = 1;
    GlobalIndstillinger.normsystem = 0;
    GlobalIndstillinger.insnr = 1;
    BegivenhedsFilter = StatusFilter{};
    // Every remembered group slot starts as all groups.
    for (uint32_t &m : HuskGruppe) m = kAlleGrupper;
    LaesSwitchIni();
    // The term is set before the date, so 2 September falls inside it as week 36, index 5.
    InitPeriode(20240805, 20241229, 0);
    SaetAktuelDato(20240902);  // week 36, index 5
  }

  // Models are freed first, then the dialog script and the user are reset. The switch table, week
  // buckets and tables go next. The global window handles are zeroed because GantVindueTest stores
  // its windows there, and a later test must not find destroyed handles. The error_code overload
  // keeps a failed folder removal from throwing.
  void TearDown() override {
    for (GANTWS *ws : modeller) FrigivModel(ws);
    tavo::test::StopDialogScript();
    tavo::test::ResetUser();
    FrigivSwitchTab();
    TommeUger();
    FrigivAlle();
    BegivenhedsFilter = StatusFilter{};
    hwndHoved = hwndDesktop = 0;
    std::error_code ec;
    fs::remove_all(mappe, ec);
  }

  // Four weeks in yyyyww form, copied as they stand into MinStartUge, MaxSlutUge, StartUge and
  // SlutUge. A start of 0 is allowed, and the first test shows its bar running from week index 1.
  struct Periode {
    Uge minStart, maxSlut, start, slut;
  };

  // Adds an activity and returns its record number from Ny. Its id is 1000 plus the record count
  // before the insert, so ids stay distinct within one test. By default it spans the whole term,
  // has status 10 and group mask 2 (group 1), so every test that leaves these alone shows it as a
  // row.
  static uint32_t Akti(const char *navn, Periode p, Dato fra = 20240805, Dato til = 20241229, uint8_t status = 10,
                       uint32_t gruppe = 2) {
    AktiRec a{};
    a.id = 1000 + tvakti.wRecCnt;
    Tekst(a.Aktivitet, navn);
    a.Status = status;
    a.Gruppe = gruppe;
    a.Fradato = fra, a.Tildato = til;
    a.MinStartUge = p.minStart, a.MaxSlutUge = p.maxSlut, a.StartUge = p.start, a.SlutUge = p.slut;
    return Ny(tdakti, tvakti, a);
  }

  // Adds an employment of employee meda with the same defaults as Akti. Two calls with the same
  // meda give one employee two employments, which the holiday statement test relies on.
  static uint32_t Anfo(uint32_t meda, Periode p) {
    AnfoRec a{};
    a.id = 2000 + tvanfo.wRecCnt;
    a.meda_id = meda;
    a.Status = 10;
    a.Gruppe = 2;
    a.Fradato = 20240805, a.Tildato = 20241229;
    a.MinStartUge = p.minStart, a.MaxSlutUge = p.maxSlut, a.StartUge = p.start, a.SlutUge = p.slut;
    return Ny(tdanfo, tvanfo, a);
  }

  // Adds a room numbered nr with the same defaults as Akti; its id is counted from 3000.
  static uint32_t Loka(const char *nr, Periode p) {
    LokaRec l{};
    l.id = 3000 + tvloka.wRecCnt;
    Tekst(l.Lokalenr, nr);
    l.Status = 10;
    l.Gruppe = 2;
    l.Fradato = 20240805, l.Tildato = 20241229;
    l.MinStartUge = p.minStart, l.MaxSlutUge = p.maxSlut, l.StartUge = p.start, l.SlutUge = p.slut;
    return Ny(tdloka, tvloka, l);
  }

  // One event row in the bucket of a week.
  static void Ske(Uge uge, uint32_t akti, uint32_t status = SKE_EGEN, uint8_t ejer = 1, uint8_t fejl = 0) {
    // The bucket of one week. ASSERT_NE in a void helper returns from Ske only, so a missing
    // bucket fails the test without adding a row.
    TabVar *b = SkemabegBucket(uge);
    ASSERT_NE(b, nullptr);
    // An empty bucket is reset before its first record is added.
    if (b->wRecCnt == 0) ResetTab(&tdske, b, 1);
    // The first-free mark is set to the record count right before NewRec; a record number of 0
    // from NewRec counts as failure.
    b->FoersteLedige = b->wRecCnt;
    const uint32_t n = NewRec(&tdske, b);
    ASSERT_NE(n, 0u);
    auto *r = reinterpret_cast<SkeRec *>(GetRec(&tdske, b, n));
    // Every row falls on day 1 of its week and gets id 500 plus its record number. akti_id may
    // name a record past the table, as the first test does on purpose.
    r->id = 500 + n, r->Status = status, r->akti_id = akti, r->Ejer = ejer, r->Fejl = fejl, r->Dag = 1;
  }

  // The window's model without a window.
  GANTWS *Model(char bogstav) {
    // calloc leaves every field not set here at zero, among them Switch, the positions and the
    // pointers FrigivModel frees. The builders run in this order: view, bars, group flags,
    // columns, rows. Tests that change what the rows depend on call GantByggRaekker again by
    // itself.
    auto *ws = static_cast<GANTWS *>(std::calloc(1, sizeof(GANTWS)));
    ws->Bogstav = static_cast<uint8_t>(bogstav);
    // TabFromType finds the table descriptor and variables for the letter and returns 0 when it
    // knows the letter; 'K', 'M' and 'L' are the letters used here.
    EXPECT_EQ(TabFromType(ws->Bogstav, &ws->pTd, &ws->pTv), 0);
    ws->ens.pTd = ws->pTd;
    ws->ens.pTv = ws->pTv;
    ws->GruppeMaske = kAlleGrupper;
    GantVaelgVisning(ws);
    GantByggBjaelker(ws);
    GantByggGruppeFlag(ws);
    GantByggKolonner(ws);
    GantByggRaekker(ws);
    modeller.push_back(ws);
    return ws;
  }

  // Frees the blocks the builders allocate and then the model itself. std::free of a null pointer
  // does nothing, so a part that was never built does no harm.
  static void FrigivModel(GANTWS *ws) {
    std::free(ws->Bjaelker);
    std::free(ws->Tegn);
    std::free(ws->GruppeFlag);
    std::free(ws->ens.ObjTab);
    std::free(ws->ens.UgeTab);
    std::free(ws);
  }

  // The bar row of a record: '.' blank, '|' 179, '[' 195, ']' 180, '-' 196,
  // 'I' 186, 'L' 204, 'R' 185, '=' 205.
  static std::string Linje(const GANTWS *ws, uint32_t rec) {
    // Turns the 21 week characters of a record into the letters of the table above, one per week
    // from index 1. An unknown value becomes '?', so it fails the comparison where it can be seen.
    // A one-week activity at U(4) gives '|' in the fourth place: "...|" followed by dots.
    std::string s;
    for (uint32_t w = 1; w <= kUger; ++w) {
      switch (GantTegn(ws, rec, w)) {
        case 0: s += '.'; break;
        case 179: s += '|'; break;
        case 195: s += '['; break;
        case 180: s += ']'; break;
        case 196: s += '-'; break;
        case 186: s += 'I'; break;
        case 204: s += 'L'; break;
        case 185: s += 'R'; break;
        case 205: s += '='; break;
        default: s += '?';
      }
    }
    return s;
  }

  // Names of the rows in display order. ObjTab is 1-based up to ObjTabAntal and holds record
  // numbers of the activity table, so this only works on 'K' models.
  std::vector<std::string> Navne(const GANTWS *ws) const {
    std::vector<std::string> v;
    for (uint32_t i = 1; i <= ws->ens.ObjTabAntal; ++i)
      v.push_back(reinterpret_cast<AktiRec *>(GetRec(&tdakti, &tvakti, ws->ens.ObjTab[i]))->Aktivitet);
    return v;
  }

  fs::path mappe;
  // Every model that Model made, freed by TearDown.
  std::vector<GANTWS *> modeller;
};

// Each case is a fresh activity on empty tables. A bar with both ends outside the term is all '-';
// one that ends before the term is empty; a start of 0 runs from week 1. Scheduled weeks mark the
// bar's start 'L', its end 'R' and its inside '='; a lone scheduled week is 'I'; one outside the
// bar is '='. Deleted or filtered-out rows mark nothing. For weeks U(3), U(9), U(6) the row gets L
// at 3, = at 6 and R at 9.
TEST_F(GantTest, BarCharactersFollowTheWeekFieldsAndTheScheduledWeeks) {
  ASSERT_EQ(SkemaPeriode.AntalUger, kUger);
  struct Tilfaelde {
    const char *navn;
    Periode p;
    std::vector<Uge> ske;
    uint32_t skeStatus;
    uint8_t filter;  // BegivenhedsFilter.Tilstand while building
    const char *forventet;
  } tab[] = {
      {"one week", {U(4), U(4), U(4), U(4)}, {}, SKE_EGEN, 0, "...|................."},
      {"across the period", {202420, 202610, 202420, 202610}, {}, SKE_EGEN, 0, "---------------------"},
      {"start field 0", {0, U(9), 0, U(9)}, {}, SKE_EGEN, 0, "--------]............"},
      {"start before the period", {202420, U(3), 202420, U(3)}, {}, SKE_EGEN, 0, "--].................."},
      {"both before the period", {202420, 202425, 202420, 202425}, {}, SKE_EGEN, 0, "....................."},
      {"scheduled start end middle", {U(3), U(9), U(3), U(9)}, {U(3), U(9), U(6)}, SKE_EGEN, 0,
       "..L--=--R............"},
      {"scheduled single week", {U(5), U(5), U(5), U(5)}, {U(5)}, SKE_EGEN, 0, "....I................"},
      {"scheduled outside the bar", {U(3), U(5), U(3), U(5)}, {U(14)}, SKE_EGEN, 0, "..[-]........=......."},
      {"deleted row", {U(3), U(5), U(3), U(5)}, {U(4)}, SKE_EGEN | SKE_SLETTET, 0, "..[-]................"},
      {"filtered out by show-only central", {U(3), U(5), U(3), U(5)}, {U(4)}, SKE_EGEN, 1,
       "..[-]................"},
      {"let through by show-only local", {U(3), U(5), U(3), U(5)}, {U(4)}, SKE_EGEN, 2, "..[=]................"},
  };
  for (const Tilfaelde &t : tab) {
    SCOPED_TRACE(t.navn);
    // Tables and weeks are emptied per case, so each case sees only its own activity and its own
    // events.
    TommeTabeller();
    TommeUger();
    const uint32_t a = Akti(t.navn, t.p);
    for (Uge u : t.ske) Ske(u, a, t.skeStatus);
    // A row naming a record past the table is passed over.
    Ske(U(2), a + 7);
    // The filter is set before Model because the bars are built there and read it. Restoring it
    // afterwards keeps the next case unfiltered. Mode 1 hides this SKE_EGEN row; mode 2 lets it
    // through.
    BegivenhedsFilter.Tilstand = t.filter;
    GANTWS *ws = Model('K');
    EXPECT_EQ(Linje(ws, a), t.forventet);
    BegivenhedsFilter = StatusFilter{};
  }
}

// Only MinStart is set. The test compares the bar table's start index with UgeTilIndeks for weeks
// from 2023 to 2028 in steps of three, many of them before or after the period and on both sides
// of year ends. Both must agree on every one.
TEST_F(GantTest, WeekIndexesOfTheBarTableAgreeWithTheCalendar) {
  // A period over two New Years, one of them with a week 53.
  InitPeriode(20240805, 20270131, 0);
  std::vector<std::pair<uint32_t, Uge>> uger;
  for (uint32_t aar = 2023; aar <= 2028; ++aar)
    for (uint32_t u = 1; u <= UgerIAar(aar); u += 3) uger.push_back({Akti("U", {aar * 100 + u, 0, 0, 0}), aar * 100 + u});
  GANTWS *ws = Model('K');
  for (const auto &[rec, uge] : uger) {
    SCOPED_TRACE(uge);
    EXPECT_EQ(ws->Bjaelker[rec].MinStart, UgeTilIndeks(uge));
  }
}

// StatusFilter holds Tilstand, FejlKode and Fremmed in that order. Tilstand 1 passes SKE_KENDT and
// hides SKE_UROERT. 2 passes SKE_EGEN and hides SKE_UROERT. 3 passes SKE_UROERT alone, but not
// together with SKE_KENDT. Fremmed 'd' hides owner 1 and shows owner 7. FejlKode 'N' passes a row
// with Fejl 'N' and hides one with 'R'.
TEST_F(GantTest, ShowOnlyFilterReadsStateForeignRowsAndErrorCode) {
  struct Tilfaelde {
    StatusFilter f;
    uint32_t status;
    uint8_t ejer, fejl;
    bool vist;
  } tab[] = {
      {{0, 0, 0}, SKE_EGEN, 1, 0, true},
      {{1, 0, 0}, SKE_KENDT, 1, 0, true},
      {{1, 0, 0}, SKE_UROERT, 1, 0, false},
      {{2, 0, 0}, SKE_EGEN, 1, 0, true},
      {{2, 0, 0}, SKE_UROERT, 1, 0, false},
      {{3, 0, 0}, SKE_UROERT, 1, 0, true},
      {{3, 0, 0}, SKE_UROERT | SKE_KENDT, 1, 0, false},
      {{0, 0, 'd'}, SKE_EGEN, 1, 0, false},
      {{0, 0, 'd'}, SKE_EGEN, 7, 0, true},
      {{0, 'N', 0}, SKE_AENDRING, 1, 'N', true},
      {{0, 'N', 0}, SKE_AENDRING, 1, 'R', false},
  };
  for (const Tilfaelde &t : tab) {
    SCOPED_TRACE(testing::Message() << int(t.f.Tilstand) << " " << t.f.FejlKode << " " << int(t.f.Fremmed) << " "
                                    << t.status);
    // The filter is a global, so it is set before each call; SetUp and TearDown put back its
    // default.
    BegivenhedsFilter = t.f;
    SkeRec r{};
    r.Status = t.status, r.Ejer = t.ejer, r.Fejl = t.fejl;
    EXPECT_EQ(VisKunFilter(&r), t.vist);
  }
}

// ResetTavoSkemaTitel clears both the event filter and the posting filter and reports true. Called
// again with nothing left to clear, it reports false.
TEST_F(GantTest, ResetOfTheScheduleTitleClearsTheStatusFilters) {
  BegivenhedsFilter = {1, 'N', 'd'};
  PosteringsFilter = {2, 0, 0};
  EXPECT_TRUE(ResetTavoSkemaTitel());
  EXPECT_EQ(BegivenhedsFilter.Tilstand, 0);
  EXPECT_EQ(BegivenhedsFilter.FejlKode, 0u);
  EXPECT_EQ(BegivenhedsFilter.Fremmed, 0);
  EXPECT_EQ(PosteringsFilter.Tilstand, 0);
  EXPECT_FALSE(ResetTavoSkemaTitel());
}

// Of seven activities four remain. Status 30 drops out, and so do dates wholly after or wholly
// before the term. Bb, which ends on 1 September inside the term, stays, and so does the group-3
// activity under all groups. Sort field 1 puts the rows in name order.
TEST_F(GantTest, RowsKeepStatusPeriodAndGroupAndFollowTheSortField) {
  const Periode p{U(1), U(5), U(1), U(5)};
  Akti("Cc", p);
  Akti("Aa", p);
  Akti("Aflyst status", p, 20240805, 20241229, 30);
  Akti("Efter perioden", p, 20250101, 20250601);
  Akti("Foer perioden", p, 20230101, 20240804);
  Akti("Gruppe 3", p, 20240805, 20241229, 10, 1u << 3);
  Akti("Bb", p, 20240101, 20240901);
  ObjSwitchSaetSortFelt(kGantRaekkeArt, 'K', 1);
  GANTWS *ws = Model('K');
  EXPECT_EQ(Navne(ws), (std::vector<std::string>{"Aa", "Bb", "Cc", "Gruppe 3"}));

  // A group selection of group 1 leaves group 3 out; group 31 is all.
  ws->GruppeMaske = 1u << 1;
  GantByggRaekker(ws);
  EXPECT_EQ(Navne(ws), (std::vector<std::string>{"Aa", "Bb", "Cc"}));
  // Going back to kAlleGrupper and rebuilding gives the four rows again.
  ws->GruppeMaske = kAlleGrupper;
  GantByggRaekker(ws);
  EXPECT_EQ(uint32_t{ws->ens.ObjTabAntal}, 4u);
}

// A current row that leaves the chart (archived, cancelled, out of the
// group) gives its place to the row before it as the user saw them; the
// first row's place goes to the next one; an object the chart never showed
// leaves the first row current.
TEST_F(GantTest, ACurrentRowThatLeavesGivesItsPlaceToTheRowBefore) {
  // Four rows, Aa to Dd, in name order, plus one activity dated wholly before the term that is
  // never a row.
  const Periode p{U(1), U(5), U(1), U(5)};
  const uint32_t aa = Akti("Aa", p), bb = Akti("Bb", p), cc = Akti("Cc", p), dd = Akti("Dd", p);
  const uint32_t udenfor = Akti("Foer perioden", p, 20230101, 20240804);
  ObjSwitchSaetSortFelt(kGantRaekkeArt, 'K', 1);
  const struct {
    const char *navn;
    uint32_t aktuel;
    std::vector<uint32_t> gaar;
    const char *bliver;
  } sager[] = {
      {"a middle row", cc, {cc}, "Bb"},
      {"the row and the one before it", cc, {bb, cc}, "Aa"},
      {"the last row and the one before it", dd, {cc, dd}, "Bb"},
      {"the first row", aa, {aa}, "Bb"},
      {"an object the chart never showed", udenfor, {}, "Aa"},
      {"a row that stays while another goes", bb, {cc}, "Bb"},
  };
  for (const auto &s : sager) {
    SCOPED_TRACE(s.navn);
    GANTWS *ws = Model('K');
    ASSERT_EQ(Navne(ws), (std::vector<std::string>{"Aa", "Bb", "Cc", "Dd"}));
    tvakti.AktuelRec = s.aktuel;
    // Status 30 takes the listed rows out at the next rebuild. They get status 10 back after the
    // check, so every case starts from the same four rows. With Cc current and Bb leaving as well,
    // the place passes over Bb to Aa.
    for (uint32_t r : s.gaar) TabRec<AktiRec>(tvakti, r)->Status = 30;
    GantByggRaekker(ws);
    // RaekkePos.Aktuel is 1-based, hence the - 1 when it indexes the names.
    ASSERT_GE(ws->RaekkePos.Aktuel, 1u);
    EXPECT_EQ(Navne(ws)[ws->RaekkePos.Aktuel - 1], s.bliver);
    for (uint32_t r : s.gaar) TabRec<AktiRec>(tvakti, r)->Status = 10;
  }
}

// Employee 41 has two employments and employee 42 has one. The chart shows a row per employment,
// three in all. The holiday statement, view 6, shows one row per employee, two in all, keeping
// each employee's first employment in record order (a1 and a2) and dropping the second record of
// 41.
TEST_F(GantTest, AnEmployeeWithTwoEmploymentsHasOneRowInTheHolidayStatement) {
  const Periode p{U(1), U(5), U(1), U(5)};
  const uint32_t a1 = Anfo(41, p), a2 = Anfo(42, p);
  Anfo(41, p);
  GANTWS *ws = Model('M');
  EXPECT_EQ(ws->Switch, 0);
  EXPECT_EQ(uint32_t{ws->ens.ObjTabAntal}, 3u);
  // The view is chosen before Model because GantVaelgVisning reads it while the model is built.
  ObjSwitchVaelg(kGantRaekkeArt, 'M', 6);
  GANTWS *ferie = Model('M');
  EXPECT_EQ(ferie->Switch, 6);
  EXPECT_EQ(ferie->Opgoerelse, 1);
  ASSERT_EQ(uint32_t{ferie->ens.ObjTabAntal}, 2u);
  EXPECT_EQ(ferie->ens.ObjTab[1], a1);
  EXPECT_EQ(ferie->ens.ObjTab[2], a2);
}

// Each case chooses a view and checks what GantVaelgVisning made of it. With medopg 0, employee
// view 3 falls back to 0 and view 5 is a week-dependent chart. With a norm system, view 3 uses
// kGantOpgNormArt while holiday view 6 keeps kGantOpgArt. Employee views 2 and 4 are week
// dependent.
TEST_F(GantTest, ViewChoiceTitlesAndStatementLayouts) {
  struct Tilfaelde {
    char bogstav;
    uint32_t valgt;
    uint8_t medopg;
    int32_t normsystem;
    uint8_t sw, opg, opgArt, ugeAfh;
    const char *titel;
  } tab[] = {
      {'K', 0, 1, 0, 0, 0, 0, 0, "Aktivitets gantkort"},
      {'K', 3, 1, 0, 3, 0, 0, 0, "Aktivitets gantkort"},
      {'K', 5, 1, 0, 5, 1, kGantOpgArt, 0, "Aktivitets opgørelse"},
      {'L', 0, 1, 0, 0, 0, 0, 0, "Lokale gantkort"},
      {'M', 0, 1, 0, 0, 0, 0, 0, "Medarbejder gantkort"},
      {'M', 2, 1, 0, 2, 0, 0, 1, "Medarbejder gantkort"},
      {'M', 3, 1, 0, 3, 1, kGantOpgArt, 0, "Medarbejder opgørelse"},
      {'M', 4, 1, 0, 4, 1, kGantOpgArt, 1, "Medarbejder opgørelse"},
      {'M', 6, 1, 0, 6, 1, kGantOpgArt, 0, "Medarbejder ferieopgørelse"},
      {'M', 3, 1, 1, 3, 1, kGantOpgNormArt, 0, "Medarbejder opgørelse"},
      {'M', 6, 1, 1, 6, 1, kGantOpgArt, 0, "Medarbejder ferieopgørelse"},
      {'M', 3, 0, 0, 0, 0, 0, 0, "Medarbejder gantkort"},
      {'M', 5, 0, 0, 5, 0, 0, 1, "Medarbejder gantkort"},
  };
  for (const Tilfaelde &t : tab) {
    SCOPED_TRACE(testing::Message() << t.bogstav << t.valgt << " medopg " << int(t.medopg) << " norm "
                                    << t.normsystem);
    GlobalIndstillinger.medopg = t.medopg;
    GlobalIndstillinger.normsystem = t.normsystem;
    ObjSwitchVaelg(kGantRaekkeArt, static_cast<uint8_t>(t.bogstav), t.valgt);
    GANTWS *ws = Model(t.bogstav);
    EXPECT_EQ(ws->Switch, t.sw);
    EXPECT_EQ(ws->Opgoerelse, t.opg);
    EXPECT_EQ(ws->OpgArt, t.opgArt);
    EXPECT_EQ(ws->UgeAfhaengig, t.ugeAfh);
    EXPECT_STREQ(ws->Titel, t.titel);
    // Only statement views are required to have statement fields.
    if (t.opg) {
      EXPECT_GT(ws->OpgFeltAntal, 0);
    }
  }
  // The settings go back to the fixture's values before the view counts are asked.
  GlobalIndstillinger.medopg = 1;
  GlobalIndstillinger.normsystem = 0;
  // Views 3, 4 and 6 of employments and 5 of activities exist.
  EXPECT_EQ(ObjSwitchAntal(kGantRaekkeArt, 'M'), 7u);
  // ObjSwitchAntal counts a table's views in the switch file read in SetUp: seven for employments
  // and six for activities.
  EXPECT_EQ(ObjSwitchAntal(kGantRaekkeArt, 'K'), 6u);
}

// Four activities against the term. Efter lies wholly after it. Foer starts before it and ends at
// U(5). Senere starts at U(9) and runs past its end. Inde lies inside it, from U(2) to U(8). The
// employment and the room lie after the term, like Efter.
TEST_F(GantTest, PeriodCheckRefusesOutsideAndMovesTheWeekIntoAPartlyOverlappingPeriod) {
  const uint32_t efter = Akti("Efter", {202605, 202610, 202605, 202610});
  const uint32_t foer = Akti("Foer", {202420, U(5), 202420, U(5)});
  const uint32_t senere = Akti("Senere", {U(9), 202610, U(9), 202610});
  const uint32_t inde = Akti("Inde", {U(2), U(8), U(2), U(8)});
  const uint32_t anfo = Anfo(41, {202605, 202610, 202605, 202610});
  const uint32_t loka = Loka("L1", {202605, 202610, 202605, 202610});
  tavo::test::StartDialogScript();

  struct Tilfaelde {
    uint32_t rec;
    uint32_t kolonne;
    bool ok;
    uint32_t nyUge;
  } tab[] = {
      {efter, 5, false, 5}, {foer, 12, true, 1}, {senere, 2, true, 9}, {inde, 4, true, 4},
  };
  // In mode 1 a column outside the object's period puts the week where that period begins inside
  // the term: Foer goes from column 12 to 1, and Senere from 2 to 9. Inde at column 4 is accepted,
  // and Efter is refused. No message box appears.
  for (const Tilfaelde &t : tab) {
    SCOPED_TRACE(t.rec);
    // The week index is reset for each case because a passed check may move it.
    SkemaPeriode.AktuelUgeIndeks = 5;
    GANTWS *ws = Model('K');
    ws->RaekkePos.Aktuel = FindObjIdx(ws->ens.ObjTab, ws->ens.ObjTabAntal, t.rec);
    ws->KolPos.Aktuel = t.kolonne;
    EXPECT_EQ(GantPeriodeTjek(ws, 1), t.ok);
    // The week is expected to move only when the check passes and the column differs from the new
    // week. For Inde both are 4, so the index stays 5.
    EXPECT_EQ(uint32_t{SkemaPeriode.AktuelUgeIndeks}, t.ok && t.kolonne != t.nyUge ? t.nyUge : 5u);
    EXPECT_TRUE(tavo::test::MessageBoxesShown().empty());
  }

  // In execute mode, an object wholly outside the term is refused with exactly one warning, whose
  // text names the table in the possessive.
  const struct {
    char bogstav;
    uint32_t rec;
    const char *navn;
  } tabeller[] = {{'K', efter, "aktivitetens"}, {'M', anfo, "medarbejderens"}, {'L', loka, "lokalets"}};
  for (const auto &t : tabeller) {
    SCOPED_TRACE(t.bogstav);
    // Stopping and restarting the dialog script empties the message box log, so each table sees
    // only its own box.
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript();
    GANTWS *ws = Model(t.bogstav);
    ws->RaekkePos.Aktuel = FindObjIdx(ws->ens.ObjTab, ws->ens.ObjTabAntal, t.rec);
    ASSERT_NE(uint32_t{ws->RaekkePos.Aktuel}, 0u);
    EXPECT_FALSE(GantPeriodeTjek(ws, KMD_UDFOER));
    const auto boxes = tavo::test::MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Advarsel");
    EXPECT_EQ(boxes[0].text, std::string("Du står uden for ") + t.navn + " periode. \nPlacér markøren indenfor " +
                                 t.navn + " periodestreg og prøv igen!");
  }
}

// The from dates order the rows C, B, A; the names order them A, B, C. The first date sort gives
// ascending dates (C, B, A) and sets SortMaerke to 255, and each further click reverses the order.
TEST_F(GantTest, TheWeekHeaderSortsByFromDateAlternating) {
  Akti("B", {U(1), U(5), U(1), U(5)}, 20240901);
  Akti("A", {U(1), U(5), U(1), U(5)}, 20241001);
  Akti("C", {U(1), U(5), U(1), U(5)}, 20240805);
  ObjSwitchSaetSortFelt(kGantRaekkeArt, 'K', 1);
  GANTWS *ws = Model('K');
  EXPECT_EQ(Navne(ws), (std::vector<std::string>{"A", "B", "C"}));
  GantSorterDato(ws);
  EXPECT_EQ(Navne(ws), (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(ws->SortMaerke, 255);
  GantSorterDato(ws);
  EXPECT_EQ(Navne(ws), (std::vector<std::string>{"A", "B", "C"}));
  GantSorterDato(ws);
  EXPECT_EQ(Navne(ws), (std::vector<std::string>{"C", "B", "A"}));
  // A sort button in between: the next click is ascending again.
  GantSorterFelt(ws, 0);
  // The field sort restores name order and resets the date alternation, so the following date
  // click is ascending again.
  EXPECT_EQ(Navne(ws), (std::vector<std::string>{"A", "B", "C"}));
  GantSorterDato(ws);
  EXPECT_EQ(Navne(ws), (std::vector<std::string>{"C", "B", "A"}));
}

// ---- Statements

TEST_F(GantTest, TotalsAreWrittenIntoTheirSlots) {
  // GantSumTekst right-aligns the total in tegn characters with a decimal comma. Without a decimal
  // the fraction is cut toward zero: 1.5 becomes 1 and -3.7 becomes -3. With one decimal, -0.5
  // keeps its sign. A number too wide for its slot fills all tegn characters with '#', as 123456
  // does in 4 and 2e12 in 8.
  struct Tilfaelde {
    float sum;
    uint32_t tegn;
    bool enDecimal;
    const char *forventet;
  } tab[] = {
      {0, 8, false, "       0"},  {0, 8, true, "     0,0"},     {1.5f, 8, false, "       1"},
      {1.5f, 8, true, "     1,5"}, {-3.7f, 8, false, "      -3"}, {123456.0f, 4, false, "####"},
      {-3.7f, 8, true, "    -3,7"}, {-0.5f, 8, true, "    -0,5"}, {2e12f, 8, false, "########"},
  };
  for (const Tilfaelde &t : tab) {
    SCOPED_TRACE(testing::Message() << t.sum << " " << t.tegn << " " << t.enDecimal);
    char slot[kGantSumLaengde];
    // Filling the slot with 'x' first lets EXPECT_STREQ also prove that the text ends right after
    // its tegn characters.
    std::memset(slot, 'x', sizeof slot);
    GantSumTekst(t.sum, t.tegn, t.enDecimal, slot);
    EXPECT_STREQ(slot, t.forventet);
  }
  // GantTekstTal reads leading spaces, a sign and a comma decimal, and stops at the first other
  // character: "  -2,25 t" gives -2.25. Empty text, or text without a number, gives 0.
  EXPECT_FLOAT_EQ(GantTekstTal("1,5"), 1.5f);
  EXPECT_FLOAT_EQ(GantTekstTal("  -2,25 t"), -2.25f);
  EXPECT_EQ(GantTekstTal(""), 0.0f);
  EXPECT_EQ(GantTekstTal("abc"), 0.0f);
}

// The holiday year runs from 1 May to 30 April. 30 April 2027 belongs to the year that began on 1
// May 2026, and 1 May 2027 begins the next one.
TEST_F(GantTest, HolidayYearAndCaptions) {
  Dato fra = 0, til = 0;
  GantFerieAar(20270430, &fra, &til);
  EXPECT_EQ(fra, 20260501u);
  EXPECT_EQ(til, 20270430u);
  GantFerieAar(20270501, &fra, &til);
  EXPECT_EQ(fra, 20270501u);
  EXPECT_EQ(til, 20280430u);

  struct Tilfaelde {
    char bogstav;
    uint32_t sw;
    uint8_t akti, anfo;
    const char *tekst;
  } tab[] = {
      {'K', 5, 1, 0, "Sum per kalender år!"},
      {'K', 5, 0, 1, "Sum for objekt periode!"},
      {'L', 0, 1, 0, "Sum per kalender år!"},
      {'M', 3, 0, 1, "Sum per kalender år!"},
      {'M', 4, 1, 0, "Sum for opgørelsesperiode!"},
      {'M', 6, 0, 1, "Ferie opgørelse. År: 2026/27. (20260501 - 20270430)"},
  };
  // Each case sets the two sum settings and a bare model holding only the letter and the view. K
  // view 5 sums per calendar year with aktisumperaar and per object period without it. M view 3
  // with anfosumperaar sums per calendar year. M view 6 writes the holiday year of 15 March 2027
  // with its dates.
  for (const Tilfaelde &t : tab) {
    SCOPED_TRACE(testing::Message() << t.bogstav << t.sw);
    GlobalIndstillinger.aktisumperaar = t.akti;
    GlobalIndstillinger.anfosumperaar = t.anfo;
    GANTWS ws{};
    ws.Bogstav = static_cast<uint8_t>(t.bogstav);
    ws.Switch = static_cast<uint8_t>(t.sw);
    char tekst[100];
    GantOpgTekst(&ws, 20270315, tekst, sizeof tekst);
    EXPECT_STREQ(tekst, t.tekst);
  }
  // The last case left anfosumperaar at 1 and aktisumperaar at 0, which gives sum mode 7; with
  // both at 0 the mode is 0.
  EXPECT_EQ(GantSumMode(), 7);
  GlobalIndstillinger.aktisumperaar = GlobalIndstillinger.anfosumperaar = 0;
  EXPECT_EQ(GantSumMode(), 0);
}

// The term now runs into 2025 with 2 September as the date. B and employee 42 are added only after
// both models are built, so they can appear only when a column move rebuilds the rows.
TEST_F(GantTest, AColumnMoveRecomputesByTableAndCalendarYear) {
  InitPeriode(20240805, 20250630, 0);
  SaetAktuelDato(20240902);  // a Monday: column dates are Mondays
  Akti("A", {U(1), U(5), U(1), U(5)});
  Anfo(41, {U(1), U(5), U(1), U(5)});
  GANTWS *k = Model('K');
  GANTWS *m = Model('M');
  // Records added after the rows were built show once the rows are worked
  // out again; a rebuild that changes the rows asks for everything.
  Akti("B", {U(1), U(5), U(1), U(5)});
  Anfo(42, {U(1), U(5), U(1), U(5)});
  // TegnFlag is cleared before each move, so the returned flags come from that move alone.
  const auto skift = [](GANTWS *ws, uint32_t fra, uint32_t til) {
    ws->TegnFlag = 0;
    return GantKolonneSkift(ws, fra, til);
  };
  // Index 21 is week 52 of 2024, 22 week 1 of 2025 (Monday 30 December 2024),
  // 23 week 2 (Monday 6 January 2025).
  EXPECT_EQ(skift(k, 10, 11), uint32_t{GANT_TEGN_KOLONNE});
  // Moving from week 52 of 2024 to week 1 of 2025 lands on Monday 30 December, still in 2024. The
  // activity rows are kept, and B is still missing.
  EXPECT_EQ(skift(k, 21, 22), uint32_t{GANT_TEGN_KOLONNE});
  EXPECT_EQ(uint32_t{k->ens.ObjTabAntal}, 1u);
  // Monday 6 January 2025 begins a new calendar year. The rows are rebuilt, B appears, and
  // GANT_TEGN_ALT asks for everything to be redrawn.
  EXPECT_EQ(skift(k, 22, 23), uint32_t{GANT_TEGN_KOLONNE | GANT_TEGN_ALT});
  EXPECT_EQ(uint32_t{k->ens.ObjTabAntal}, 2u);
  // The employee chart rebuilds on every move. This first one brings in employee 42 and so changes
  // the rows.
  EXPECT_EQ(skift(m, 10, 11), uint32_t{GANT_TEGN_KOLONNE | GANT_TEGN_ALT});
  EXPECT_EQ(uint32_t{m->ens.ObjTabAntal}, 2u);
  // The same rows again: a chart's picture keeps them.
  EXPECT_EQ(skift(m, 11, 12), uint32_t{GANT_TEGN_KOLONNE});
  ObjSwitchVaelg(kGantRaekkeArt, 'M', 2);  // week dependent
  GANTWS *afh = Model('M');
  afh->Bogstav = 'L';  // the rows' rule, not the table's, is asked here
  // In a week-dependent view the vertical scroll flag comes along with the column.
  EXPECT_EQ(skift(afh, 10, 11), uint32_t{GANT_TEGN_KOLONNE | GANT_TEGN_SCROLL_Y});
  afh->Bogstav = 'M';
  // Activity view 4 shows the week's figures in its row header.
  ObjSwitchVaelg(kGantRaekkeArt, 'K', 4);
  GANTWS *k4 = Model('K');
  EXPECT_EQ(skift(k4, 10, 11), uint32_t{GANT_TEGN_KOLONNE | GANT_TEGN_RAEKKEHOVEDER});
}

// The cells pane is set to 100 pixels wide, and slut is the last scroll offset: the view's width
// minus 1 minus 100. Moving right with both arguments 0 scrolls 10 pixels. -1 in the third
// argument scrolls by the pane width (10 + 100 = 110), and -1 in the fourth jumps to slut. From
// slut - 20, a pane-width step stops at slut.
TEST_F(GantTest, HorizontalMovementInAStatementScrollsThenMovesTheWeek) {
  Anfo(41, {U(1), U(5), U(1), U(5)});
  ObjSwitchVaelg(kGantRaekkeArt, 'M', 3);
  GANTWS *ws = Model('M');
  ASSERT_EQ(ws->Opgoerelse, 1);
  ws->ens.RudeB[ENS_CELLER] = 100;
  const int64_t slut = int64_t{ObjSwitchBredde(ws->OpgArt, 'M', 3)} - 1 - 100;
  ASSERT_GT(slut, 120);
  const auto scroll = [&] { return int64_t{ws->ens.ScrollX}; };
  EXPECT_TRUE(GantOpgVandret(ws, true, 0, 0));
  EXPECT_EQ(scroll(), 10);
  EXPECT_TRUE(GantOpgVandret(ws, true, -1, 0));
  EXPECT_EQ(scroll(), 110);
  EXPECT_TRUE(GantOpgVandret(ws, true, 0, -1));
  EXPECT_EQ(scroll(), slut);
  ws->ens.ScrollX = static_cast<uint32_t>(slut - 20);
  EXPECT_TRUE(GantOpgVandret(ws, true, -1, 0));
  EXPECT_EQ(scroll(), slut);
  // At the right edge Right moves the week and the date one week on.
  EXPECT_FALSE(GantOpgVandret(ws, true, 0, 0));
  EXPECT_EQ(uint32_t{SkemaPeriode.AktuelUgeIndeks}, 6u);
  EXPECT_EQ(uint32_t{SkemaPeriode.AktuelDato}, 20240909u);
  // Left with the fourth argument goes back to offset 0. A plain Left there returns false and
  // moves the week back from index 6 to 5.
  EXPECT_TRUE(GantOpgVandret(ws, false, 0, -1));
  EXPECT_EQ(scroll(), 0);
  EXPECT_FALSE(GantOpgVandret(ws, false, 0, 0));
  EXPECT_EQ(uint32_t{SkemaPeriode.AktuelUgeIndeks}, 5u);
}

// ---- Keys

// Every role proposal set (or not), as the Enter key checks them.
void RollerSat(bool sat) {
  // Sets every role proposal to 1 or 0, with supertavo 0 so the proposals themselves decide.
  for (uint32_t &r : RolleForslagene) r = sat ? 1 : 0;
  GlobalIndstillinger.supertavo = 0;
}

// Every key is asked in mode 1 (test) and in KMD_UDFOER (execute) on a fresh model, with the week
// at index 5 and the column at 3. Message boxes may appear only in execute mode. Row, column and
// week may change only in execute mode, and only where flytter is set. The Enter cases show the
// role check, the period check and the ring-time check in that order.
TEST_F(GantTest, KeyAvailabilityInTestAndExecuteMode) {
  const uint32_t inde = Akti("A", {U(1), U(5), U(1), U(5)});
  const uint32_t kursus = Akti("B", {U(1), U(5), U(1), U(5)});
  const uint32_t efter = Akti("Efter", {202605, 202610, 202605, 202610});
  const uint32_t senere = Akti("Senere", {U(9), 202610, U(9), 202610});
  reinterpret_cast<AktiRec *>(GetRec(&tdakti, &tvakti, inde))->uvfo_id = 7;
  reinterpret_cast<AktiRec *>(GetRec(&tdakti, &tvakti, kursus))->uvfo_id = 7;
  // Modifier bits of the table. A set modifier becomes -1 in TastInfo, a clear one 0.
  enum : uint8_t { S = 1, C = 2, A = 4 };
  struct Tilfaelde {
    uint32_t tast;
    uint8_t mod;
    uint32_t rec;
    bool spring, roller;
    bool proeve, udfoer;  // available in test mode, done in execute mode
    const char *boks;     // the caption execute mode shows, or ""
    bool flytter;         // execute mode may move the row or week
  } tab[] = {
      {12, 0, inde, true, true, false, false, "", false},
      {188, 0, inde, true, true, false, false, "", false},
      {'Q', 0, inde, true, true, false, false, "", false},
      {VK_HOME, 0, inde, true, true, false, false, "", false},
      {VK_RIGHT, 0, inde, true, true, true, true, "", true},
      {VK_DOWN, 0, inde, true, true, true, true, "", true},
      // The page position has one cell: available, nothing moves.
      {VK_NEXT, 0, inde, true, true, true, true, "", false},
      {'0', 0, inde, true, true, false, false, "", false},
      {'6', 0, inde, true, true, true, true, "", false},
      {'7', 0, inde, true, true, false, false, "", false},
      {'1', C, inde, true, true, false, false, "", false},
      {VK_INSERT, 0, inde, true, true, true, true, "", true},
      {VK_ADD, 0, inde, true, true, true, true, "", false},
      {VK_DELETE, 0, inde, true, true, false, false, "", false},
      {'U', 0, inde, true, true, true, true, "", true},
      {'U', 0, efter, true, true, false, false, "", false},
      {VK_ESCAPE, 0, inde, true, true, true, true, "", false},
      {'E', C, inde, true, true, true, true, "", false},
      {VK_F2, 0, inde, true, true, true, true, "", false},
      {VK_SPACE, 0, inde, true, true, false, false, "", false},
      // No toolbar: the toolbar's keys have nothing to go to.
      {'A', 0, inde, true, true, false, false, "", false},
      {'R', 0, inde, true, true, false, false, "", false},
      // Enter: the roles silently in test mode, with their message when done.
      {VK_RETURN, 0, inde, true, false, false, false, "Roller mangler", false},
      {VK_RETURN, 0, efter, true, true, false, false, "Advarsel", false},
      // The activity has no ring time: refused when it is done.
      {VK_RETURN, 0, inde, true, true, true, true, "Fejl", false},
      // A partly overlapping object: only carrying the key out moves the week.
      {VK_RETURN, 0, senere, true, true, true, true, "Fejl", true},
      // The function keys: plain always, with Shift or Alt by SpringGant.
      {VK_F6, 0, inde, false, true, true, true, "", false},
      {VK_F6, S, inde, false, true, false, false, "", false},
      {VK_F6, S, inde, true, true, true, true, "", false},
      {VK_F7, A, inde, false, true, false, false, "", false},
      {VK_F5, S, inde, false, true, true, true, "", false},
      {VK_F5, A, efter, false, true, false, false, "Advarsel", false},
      {VK_F5, S, senere, false, true, true, true, "", true},
  };
  for (const Tilfaelde &t : tab) {
    SCOPED_TRACE(::testing::Message() << t.tast << " mod " << int(t.mod) << " rec " << t.rec);
    // SpringGant decides whether Shift or Alt with a function key is available; the plain function
    // key is available either way.
    GlobalIndstillinger.SpringGant = t.spring;
    RollerSat(t.roller);
    for (int mode : {1, KMD_UDFOER}) {
      SCOPED_TRACE(mode);
      SkemaPeriode.AktuelUgeIndeks = 5;
      GANTWS *ws = Model('K');
      ws->RaekkePos.Aktuel = FindObjIdx(ws->ens.ObjTab, ws->ens.ObjTabAntal, t.rec);
      ws->KolPos.Aktuel = 3;
      // Without a window nothing is laid out: every cell counts as visible.
      ws->KolPos.Synlige = ws->KolPos.Antal;
      // Making every cell visible keeps page and end keys from depending on a window size that a
      // model without a window does not have.
      ws->RaekkePos.Synlige = ws->RaekkePos.Antal;
      const uint32_t raekke = ws->RaekkePos.Aktuel;
      TastInfo ti{};
      ti.wParam = t.tast;
      ti.shift = t.mod & S ? -1 : 0;
      ti.ctrl = t.mod & C ? -1 : 0;
      ti.alt = t.mod & A ? -1 : 0;
      ti.message = WM_KEYDOWN;
      tavo::test::StartDialogScript();
      // The return value is whether the key is available (test mode) or was carried out (execute
      // mode).
      EXPECT_EQ(GantTast(ws, &ti, mode), mode == 1 ? t.proeve : t.udfoer);
      const auto boxes = tavo::test::MessageBoxesShown();
      tavo::test::StopDialogScript();
      // Only an execute-mode case with a caption expects exactly one box; every other run must
      // show none.
      if (mode == KMD_UDFOER && *t.boks) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, t.boks);
      } else {
        EXPECT_TRUE(boxes.empty());
      }
      // Runs that may not move anything must leave column 3, the starting row and week index 5 as
      // they were.
      if (mode == 1 || !t.flytter) {
        EXPECT_EQ(uint32_t{ws->KolPos.Aktuel}, 3u);
        EXPECT_EQ(uint32_t{ws->RaekkePos.Aktuel}, raekke);
        EXPECT_EQ(uint32_t{SkemaPeriode.AktuelUgeIndeks}, 5u);
      }
    }
  }
  // Rooms have no teaching courses.
  GANTWS *l = Model('L');
  // A room model gets 'U' with no message and no modifiers and must refuse it.
  TastInfo u{};
  u.wParam = 'U';
  EXPECT_FALSE(GantTast(l, &u, 1));
  // The global settings go back to what the fixture expects for the tests that follow.
  RollerSat(false);
  GlobalIndstillinger.SpringGant = 1;
}

// ---- The window

class GantVindueTest : public GantTest {
 protected:
  // The bundled fonts are copied into the test's ini folder before LoadFonts reads them. The main
  // window is a 1000 by 700 popup with a desktop child of the same size. Both are stored in the
  // globals as well, for the code that looks for them there.
  void SetUp() override {
    GantTest::SetUp();
    for (const auto &e : fs::directory_iterator(fs::path(TAVO_BINARY_DIR) / "fonts"))
      if (e.path().extension() == ".ttf") fs::copy_file(e.path(), mappe / "ini" / e.path().filename());
    wfb_test::RegistrerUiKlasser();
    ASSERT_TRUE(RegistrerToolbarKlasser(0));
    ASSERT_TRUE(RegistrerGantKlasse(0));
    hoved = CreateWindowExA(0, "WfbVaert", "Tavo", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1000, 700, 0, 0, 0,
                            nullptr);
    desktop = CreateWindowExA(0, "WfbVaert", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1000, 700, hoved, 0,
                              0, nullptr);
    hwndHoved = hoved;
    hwndDesktop = desktop;
    LoadFonts(hoved);
    PumpUntilIdle();
  }
  // The chart window is destroyed before the fonts are unloaded and before the base class frees
  // the tables it reads.
  void TearDown() override {
    if (h && IsWindow(h)) DestroyWindow(h);
    UnloadFonts();
    GantTest::TearDown();
  }

  // Opens the activity chart at 10,10 inside the desktop with menu number 40146. Keeping the
  // handle in h lets TearDown destroy it.
  HWND Aabn() {
    h = CreateGantWnd('K', 10, 10, 990, 690, &tdakti, &tvakti, 40146, desktop);
    EXPECT_NE(h, 0u);
    PumpUntilIdle();
    return h;
  }
  // The window keeps its model in GWLP_USERDATA.
  GANTWS *W() const { return reinterpret_cast<GANTWS *>(GetWindowLongPtrA(h, GWLP_USERDATA)); }

  // The bar text drawn for a row of the cells pane (by its y).
  std::string CelleTekst(int y) const {
    // Returns the last text drawn at x 0 and height y in the cells pane, so after a repaint the
    // newest wins; with nothing drawn there it returns an empty string.
    const GANTWS *ws = W();
    std::string sidst;
    for (const auto &t : tavo::test::DrawnTexts())
      if (t.hwnd == ws->ens.hwndCeller && t.y == y && t.x == 0) sidst = t.text;
    return sidst;
  }

  // Fields added to the layouts of the test's switch file, which is read
  // again.
  void TilfoejFelter(const std::string &linjer) {
    // The lines go in just before the "[BrikSwitchField]" header, so they join the section above
    // it. Binary mode keeps their \r\n. The switch table is then freed and read again from the
    // changed file.
    const fs::path fil = mappe / "ini" / "TavoSwt.ini";
    std::ifstream ind(fil, std::ios::binary);
    std::string alt((std::istreambuf_iterator<char>(ind)), std::istreambuf_iterator<char>());
    ind.close();
    const size_t brik = alt.find("[BrikSwitchField]");
    ASSERT_NE(brik, std::string::npos);
    alt.insert(brik, linjer);
    std::ofstream(fil, std::ios::binary | std::ios::trunc) << alt;
    FrigivSwitchTab();
    LaesSwitchIni();
  }

  // The texts drawn into a pane since the log was cleared.
  static std::vector<tavo::test::DrawnText> Tekster(HWND rude) {
    // Texts in the order they were drawn, only those whose window is rude.
    std::vector<tavo::test::DrawnText> v;
    for (const auto &t : tavo::test::DrawnTexts())
      if (t.hwnd == rude) v.push_back(t);
    return v;
  }

  // hoved and desktop are made in SetUp; h is the chart window under test, 0 when none is open.
  HWND hoved = 0, desktop = 0, h = 0;
};

// Counts the data layer's questions for computed field 211 (the weekday of
// a column): a probe on the statement texts a layout with that field asks.
int weekdayKald = 0;
// Answers 1 for every column and counts the calls. Installed as ObjFeltKrog.KolonneUgedag, it
// shows how often a redraw computes field 211.
uint8_t TaelUgedag(char, uint32_t) {
  ++weekdayKald;
  return 1;
}

// Dansk A spans U(2) to U(6) with an event in U(3); Engelsk B is the single week U(4). With sort
// field 1 Dansk A is row 1, and it is current because the table's current record is set before the
// window opens.
TEST_F(GantVindueTest, BarsAreDrawnInTheCellsAndTheStatusBarShowsTheCurrentRow) {
  const uint32_t a = Akti("Dansk A", {U(2), U(6), U(2), U(6)});
  Akti("Engelsk B", {U(4), U(4), U(4), U(4)});
  Ske(U(3), a);
  ObjSwitchSaetSortFelt(kGantRaekkeArt, 'K', 1);
  tvakti.AktuelRec = a;
  tavo::test::ClearDrawnTexts();
  Aabn();
  GANTWS *ws = W();
  ASSERT_NE(ws, nullptr);
  // GANT_AKTUEL_REC returns the record of the current row, which the window took from
  // tvakti.AktuelRec.
  EXPECT_EQ(SendMessageA(h, GANT_AKTUEL_REC, 0, 0), static_cast<LRESULT>(a));
  EXPECT_EQ(SendMessageA(h, OBJEKT_ART, 0, 0), 'K');
  EXPECT_EQ(SendMessageA(h, VINDUE_ART, 0, 0), 40146);
  EXPECT_EQ(SendMessageA(h, HJAELP_EMNE, 0, 0), 112) << "the help topic F1 opens";
  // A full repaint after the log was cleared puts every row's text in the drawn-text log.
  InvalidateRect(h, nullptr, FALSE);
  PumpUntilIdle();

  // Each week is one byte at its 8-pixel column: row 1 from index 1.
  const std::string r1 = CelleTekst(0), r2 = CelleTekst(kGantRaekkeHoejde);
  // The cells are compared byte for byte, one byte per week from index 1. Row 2, Engelsk B, starts
  // with three blank weeks.
  ASSERT_GE(r1.size(), 6u);
  EXPECT_EQ(r1.substr(0, 6), std::string(" \xC3\xCD\xC4\xC4\xB4"));
  ASSERT_GE(r2.size(), 4u);
  EXPECT_EQ(r2.substr(0, 4), std::string("   \xB3"));

  // The first status pane shows the current activity's name.
  bool navn = false;
  // Any text drawn into the window itself that starts with the activity's name counts as the
  // status pane.
  for (const auto &t : tavo::test::DrawnTexts())
    if (t.hwnd == h && t.text.rfind("Dansk A", 0) == 0) navn = true;
  EXPECT_TRUE(navn);
  // No activity has students: two panes fewer than the layout's six.
  EXPECT_EQ(GantStatusAntal(ws), 4u);

  // The picture is left in the temp folder for a look by hand; nothing is checked against it.
  tavo::test::SavePng(GetDC(h), (fs::temp_directory_path() / "gant_aktiviteter.png").c_str());
}

// A date pane window is given to StatusFelter.Dato so the date message has somewhere to go.
TEST_F(GantVindueTest, KeysMoveTheWeekAndTellTheOtherWindows) {
  Akti("Dansk A", {U(2), U(6), U(2), U(6)});
  HWND dato = CreateWindowExA(0, "WfbVaert", "", WS_CHILD, 0, 0, 10, 10, hoved, 0, 0, nullptr);
  StatusFelter.Dato = dato;
  Aabn();
  // Another open window hears the week messages.
  HWND anden = CreateWindowExA(0, "WfbVaert", "", WS_CHILD, 0, 0, 10, 10, desktop, 0, 0, nullptr);
  // A second window in the window list receives the messages the chart sends to the other windows.
  // It is taken off the list at the end so later tests do not send to it.
  VinduesListeTilfoej(anden);
  wfb_test::Log().clear();
  const auto besked = [](UINT m) {
    std::vector<wfb_test::Besked> v;
    for (const auto &b : wfb_test::Log())
      if (b.msg == m) v.push_back(b);
    return v;
  };
  ASSERT_EQ(uint32_t{W()->KolPos.Aktuel}, 5u);
  // Right moves the column from 5 to 6 together with the program's week index, and the date one
  // week on to Monday 9 September. Message 1928 carries that date in its lParam.
  SendMessageA(h, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(uint32_t{W()->KolPos.Aktuel}, 6u);
  EXPECT_EQ(uint32_t{SkemaPeriode.AktuelUgeIndeks}, 6u);
  EXPECT_EQ(uint32_t{SkemaPeriode.AktuelDato}, 20240909u);
  auto d = besked(1928);
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d.back().l, 20240909);

  // Insert announces INDSAET_UGE for table 'K' at week 6, then moves the column on to 7.
  SendMessageA(h, WM_KEYDOWN, VK_INSERT, 0);
  auto ind = besked(INDSAET_UGE);
  ASSERT_EQ(ind.size(), 1u);
  EXPECT_EQ(ind[0].w, WPARAM{'K'});
  EXPECT_EQ(ind[0].l, 6);
  EXPECT_EQ(uint32_t{W()->KolPos.Aktuel}, 7u);
  // Plus announces KOPIER_UGE at the week that is current by then, 7.
  SendMessageA(h, WM_KEYDOWN, VK_ADD, 0);
  auto kop = besked(KOPIER_UGE);
  ASSERT_EQ(kop.size(), 1u);
  EXPECT_EQ(kop[0].l, 7);
  VinduesListeFjern(anden);
  StatusFelter.Dato = 0;
}

// Started on a Sunday, the program's date stays on the Sunday while the
// views go on to Monday of the next week. The chart's week columns then
// give the views' weekday, Monday, in the week moved to, not the Sunday
// after it.
TEST_F(GantVindueTest, OnAWeekendTheDateOfAWeekIsTheViewsWeekday) {
  // The real clock is faked only around SaetDagsDato, so nothing later reads the fake time.
  Akti("Dansk A", {U(2), U(6), U(2), U(6)});
  SaetVisningstider(800, 10, 5);  // a school week of five days
  tavo::SetFakeClock(1725796800);  // Sunday 8 September 2024, noon
  SaetDagsDato();
  tavo::ClearFakeClock();
  ASSERT_EQ(uint32_t{SkemaPeriode.AktuelDato}, 20240908u);
  // The date stays Sunday 8 September while the week index is already 6, the next week.
  ASSERT_EQ(uint32_t{SkemaPeriode.AktuelUgeIndeks}, 6u);
  Aabn();
  const struct {
    UINT tast;
    uint32_t dato;
  } trin[] = {{VK_RIGHT, 20240916}, {VK_LEFT, 20240909}, {VK_LEFT, 20240902}};
  // From index 6, Right reaches index 7, Monday 16 September, not Sunday 15. Left then gives
  // Monday 9 and Monday 2 September.
  for (const auto &t : trin) {
    SendMessageA(h, WM_KEYDOWN, t.tast, 0);
    EXPECT_EQ(uint32_t{SkemaPeriode.AktuelDato}, t.dato) << (t.tast == VK_RIGHT ? "Right" : "Left");
  }
}

TEST_F(GantVindueTest, AClickMakesRowAndWeekCurrentAndTellsTheOtherWindows) {
  Akti("Dansk A", {U(2), U(6), U(2), U(6)});
  const uint32_t b = Akti("Engelsk B", {U(2), U(6), U(2), U(6)});
  ObjSwitchSaetSortFelt(kGantRaekkeArt, 'K', 1);
  Aabn();
  HWND anden = CreateWindowExA(0, "WfbVaert", "", WS_CHILD, 0, 0, 10, 10, desktop, 0, 0, nullptr);
  VinduesListeTilfoej(anden);
  // The window is activated before the click; the shared record and week are expected to change
  // only with the click.
  SendMessageA(h, VINDUE_AKTIVER, 1, 0);
  wfb_test::Log().clear();
  // Week index 8, second row.
  SendMessageA(h, ENS_CELLER_NED, 0, MAKELPARAM(7 * kGantUgeBredde + 3, kGantRaekkeHoejde + 3));
  // The click at 7 week widths plus 3 pixels, one row height plus 3, lands in week index 8, row 2
  // (Engelsk B). The table's current record and the program's week follow, and the other windows
  // hear AKTUEL_AENDRET with 'K' and the record.
  EXPECT_EQ(uint32_t{W()->KolPos.Aktuel}, 8u);
  EXPECT_EQ(GantAktuelRec(W()), b);
  EXPECT_EQ(tvakti.AktuelRec, b);
  EXPECT_EQ(uint32_t{SkemaPeriode.AktuelUgeIndeks}, 8u);
  bool sendt = false;
  for (const auto &m : wfb_test::Log()) sendt |= m.msg == AKTUEL_AENDRET && m.w == 'K' && m.l == LPARAM(b);
  EXPECT_TRUE(sendt);
  VinduesListeFjern(anden);
}

TEST_F(GantVindueTest, UShowsTheTeachingCourseAndUAgainRestoresTheRows) {
  const uint32_t a = Akti("Dansk A", {U(2), U(6), U(2), U(6)});
  const uint32_t b = Akti("Dansk B", {U(2), U(6), U(2), U(6)});
  Akti("Engelsk", {U(2), U(6), U(2), U(6)});
  // Dansk A and Dansk B share course 9; Engelsk has none.
  reinterpret_cast<AktiRec *>(GetRec(&tdakti, &tvakti, a))->uvfo_id = 9;
  reinterpret_cast<AktiRec *>(GetRec(&tdakti, &tvakti, b))->uvfo_id = 9;
  tvakti.AktuelRec = b;
  Aabn();
  EXPECT_EQ(uint32_t{W()->ens.ObjTabAntal}, 3u);
  // With Dansk B current, U keeps only the rows of its course, two of three, and B stays current.
  // A second U brings all three back. No row begins with U, so the type-ahead of a later test does
  // not get in the way.
  SendMessageA(h, WM_KEYDOWN, 'U', 0);
  EXPECT_EQ(uint32_t{W()->ens.ObjTabAntal}, 2u);
  EXPECT_EQ(GantAktuelRec(W()), b);
  SendMessageA(h, WM_KEYDOWN, 'U', 0);
  EXPECT_EQ(uint32_t{W()->ens.ObjTabAntal}, 3u);
}

TEST_F(GantVindueTest, AViewTooWideForTheDesktopIsRefused) {
  Akti("Dansk A", {U(2), U(6), U(2), U(6)});
  Aabn();
  // At 150 pixels the desktop is too narrow for view 2, so the key is refused with one box and
  // view 0 stays.
  MoveWindow(desktop, 0, 0, 150, 700, TRUE);
  tavo::test::StartDialogScript();
  SendMessageA(h, WM_KEYDOWN, '3', 0);  // switch 2: the description, 30 characters
  const auto boxes = tavo::test::MessageBoxesShown();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "OBS!");
  EXPECT_EQ(boxes[0].text, "Denne 'switch' kan ikke vises, da den er for bred til denne skærmopløsning!");
  EXPECT_EQ(W()->Switch, 0);
  // A view that fits is taken.
  MoveWindow(desktop, 0, 0, 1000, 700, TRUE);
  SendMessageA(h, WM_KEYDOWN, '6', 0);
  EXPECT_EQ(W()->Switch, 5);
  EXPECT_EQ(W()->Opgoerelse, 1);
  EXPECT_STREQ(W()->ens.Titel, "Aktivitets opgørelse");
  tavo::test::SavePng(GetDC(h), (fs::temp_directory_path() / "gant_opgoerelse.png").c_str());
}

TEST_F(GantVindueTest, CtrlDeleteArchivesTheObjectAndMarksTheGroupsForExportOnce) {
  // The activity belongs to groups 1 and 4.
  const uint32_t a = Akti("Dansk A", {U(2), U(6), U(2), U(6)}, 20240805, 20241229, 10, (1u << 1) | (1u << 4));
  tvakti.AktuelRec = a;
  Aabn();
  HWND anden = CreateWindowExA(0, "WfbVaert", "", WS_CHILD, 0, 0, 10, 10, desktop, 0, 0, nullptr);
  VinduesListeTilfoej(anden);
  wfb_test::Log().clear();
  TastInfo t{};
  t.ctrl = -1;
  t.message = WM_KEYDOWN;
  t.wParam = VK_DELETE;
  // TAST_SPOERG only asks whether the key is available (1). TAST_MODTAG carries it out: the mask
  // becomes bit 31 alone, the other windows hear DATA_AENDRET once, and the settings file marks
  // the groups for export.
  EXPECT_EQ(SendMessageA(h, TAST_SPOERG, 0, reinterpret_cast<LPARAM>(&t)), 1);
  SendMessageA(h, TAST_MODTAG, 0, reinterpret_cast<LPARAM>(&t));
  EXPECT_EQ(reinterpret_cast<AktiRec *>(GetRec(&tdakti, &tvakti, a))->Gruppe, 1u << 31);
  size_t data = 0;
  for (const auto &b : wfb_test::Log()) data += b.msg == DATA_AENDRET;
  EXPECT_EQ(data, 1u);
  char v[8] = "";
  GetPrivateProfileStringA("flag", "exportergrupper", "", v, sizeof v, StiTab.szini);
  EXPECT_STREQ(v, "1");
  // The second press leaves the settings file alone.
  WritePrivateProfileStringA("flag", "exportergrupper", nullptr, StiTab.szini);
  SendMessageA(h, TAST_MODTAG, 0, reinterpret_cast<LPARAM>(&t));
  GetPrivateProfileStringA("flag", "exportergrupper", "", v, sizeof v, StiTab.szini);
  EXPECT_STREQ(v, "");
  VinduesListeFjern(anden);
}

TEST_F(GantVindueTest, EnterPreparesALessonEventForTheRowsObjectAndAsksTheParentForTheEntry) {
  // Two ring systems are added from the same record; the second becomes the standard. Only the
  // activity is linked to the first one, so the employment and the room must fall back to the
  // standard.
  RisyRec ring{};
  ring.id = 77;
  ring.Status = 10;
  const uint32_t risy = Ny(tdrisy, tvrisy, ring);
  const uint32_t standard = Ny(tdrisy, tvrisy, ring);
  GlobalIndstillinger.standardRingSystem = standard;
  const uint32_t akti = Akti("Dansk A", {U(2), U(6), U(2), U(6)});
  TabRec<AktiRec>(tvakti, akti)->risy_id = risy;
  const uint32_t anfo = Anfo(41, {U(2), U(6), U(2), U(6)});
  const uint32_t loka = Loka("L1", {U(2), U(6), U(2), U(6)});
  // The proposals get distinct values, 100 and up, so each comparison shows which proposal was
  // used.
  for (uint32_t i = 0; i < kRolleForslagAntal; ++i) RolleForslagene[i] = 100 + i;
  GlobalIndstillinger.supertavo = 0;

  struct Tilfaelde {
    char bogstav;
    uint32_t rec;
    UINT menu;
  } tab[] = {{'K', akti, 40146}, {'M', anfo, 40147}, {'L', loka, 40148}};
  for (const Tilfaelde &t : tab) {
    SCOPED_TRACE(t.bogstav);
    const TabDesc *td = nullptr;
    TabVar *tv = nullptr;
    ASSERT_EQ(TabFromType(static_cast<uint8_t>(t.bogstav), &td, &tv), 0);
    // The current record is set before the window opens, so the window's current row is that
    // object.
    tv->AktuelRec = t.rec;
    h = CreateGantWnd(t.bogstav, 10, 10, 990, 690, td, tv, t.menu, desktop);
    ASSERT_NE(h, 0u);
    PumpUntilIdle();
    SendMessageA(h, VINDUE_AKTIVER, 1, 0);
    wfb_test::Log().clear();
    SendMessageA(h, WM_KEYDOWN, VK_RETURN, 0);
    LPARAM vindue = 0;
    for (const auto &b : wfb_test::Log())
      if (b.msg == HOVED_INDTAST_LEKTION) vindue = b.l;
    // The parent is asked for the entry with HOVED_INDTAST_LEKTION, and the window's handle is in
    // lParam.
    EXPECT_EQ(vindue, static_cast<LPARAM>(h));
    const AVS &a = AktuelAVS;
    // The event's five codes are compared as one string; id 0 marks a new event.
    EXPECT_EQ(std::string({a.Placering, a.Kode2, a.Kode3, a.Art, a.Kode5}), "LVBSB");
    EXPECT_EQ(uint32_t{a.id}, 0u);
    switch (t.bogstav) {
      case 'K':
        ASSERT_EQ(uint32_t{a.aktiAntal}, 1u);
        EXPECT_EQ(a.aktiTab[0], akti);
        // The activity brings its own ring system along.
        EXPECT_EQ(uint32_t{a.risy_id}, risy);
        break;
      case 'M':
        ASSERT_EQ(uint32_t{a.anfoAntal}, 1u);
        EXPECT_EQ(a.anfoTab[0], anfo);
        // An employment row leaves its minutes at -1.
        EXPECT_EQ(a.minutTab[0], -1.0f);
        // The proposed role of an employee without an activity, not a colour.
        EXPECT_EQ(a.skemarolTab[0], RolleForslagene[RF_STJERNE_OVAK]);
        EXPECT_EQ(uint32_t{a.risy_id}, standard);
        break;
      case 'L':
        ASSERT_EQ(uint32_t{a.lokaAntal}, 1u);
        EXPECT_EQ(a.lokaTab[0], loka);
        EXPECT_EQ(a.lokrolleTab[0], RolleForslagene[RF_LOKA]);
        EXPECT_EQ(uint32_t{a.risy_id}, standard);
        break;
    }
    // The second set holds the same event.
    EXPECT_EQ(ArbejdsAVS.Placering, 'L');
    // ArbejdsAVS holds the same placement and exactly one object of whichever table.
    EXPECT_EQ(uint32_t{ArbejdsAVS.aktiAntal} + ArbejdsAVS.anfoAntal + ArbejdsAVS.lokaAntal, 1u);
    DestroyWindow(h);
    h = 0;
  }

  // An activity without a ring time is refused; the parent hears nothing.
  TabRec<AktiRec>(tvakti, akti)->risy_id = 0;
  // With its ring system cleared, the activity refuses Enter with one error box, and no entry
  // request reaches the parent.
  tvakti.AktuelRec = akti;
  Aabn();
  SendMessageA(h, VINDUE_AKTIVER, 1, 0);
  wfb_test::Log().clear();
  tavo::test::StartDialogScript();
  SendMessageA(h, WM_KEYDOWN, VK_RETURN, 0);
  const auto boxes = tavo::test::MessageBoxesShown();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Fejl");
  EXPECT_EQ(boxes[0].text,
            "Der er ingen ringetid på denne aktivitet.\nAktiviteten skal have tilknyttet en ringetid, før der kan "
            "skemalægges på den.");
  for (const auto &b : wfb_test::Log()) EXPECT_NE(b.msg, UINT{HOVED_INDTAST_LEKTION});
  // The two event sets and the global role and ring settings are cleared, so later tests start
  // empty.
  CleanupAVS(&AktuelAVS);
  CleanupAVS(&ArbejdsAVS);
  for (uint32_t &r : RolleForslagene) r = 0;
  GlobalIndstillinger.standardRingSystem = 0;
}

TEST_F(GantVindueTest, TheMainWindowsKeyQuestionAsksButRunsTheFunctionKeys) {
  const uint32_t senere = Akti("Senere", {U(9), 202610, U(9), 202610});
  tvakti.AktuelRec = senere;
  Aabn();
  ASSERT_EQ(GantAktuelRec(W()), senere);
  ASSERT_EQ(uint32_t{W()->KolPos.Aktuel}, 5u);
  tavo::test::StartDialogScript();
  // Enter without the role proposals: not available, and nothing is said.
  for (uint32_t &r : RolleForslagene) r = 0;
  // No role proposals and no supertavo: Enter is not available.
  GlobalIndstillinger.supertavo = 0;
  TastInfo t{};
  t.message = WM_KEYDOWN;
  t.wParam = VK_RETURN;
  // Through TAST_SPOERG the refusal returns 0 without a box.
  EXPECT_EQ(SendMessageA(h, TAST_SPOERG, VK_RETURN, reinterpret_cast<LPARAM>(&t)), 0);
  EXPECT_TRUE(tavo::test::MessageBoxesShown().empty());
  // Shift+F5 without SpringGant runs the period check for real: the week
  // moves into the activity's period for the jump that follows.
  GlobalIndstillinger.SpringGant = 0;
  // Shift+F5 with SpringGant 0 still reports 1, and it runs the period check: Senere begins at
  // U(9), so the week index and the column go from 5 to 9.
  t.wParam = VK_F5;
  t.shift = -1;
  EXPECT_EQ(SendMessageA(h, TAST_SPOERG, VK_F5, reinterpret_cast<LPARAM>(&t)), 1);
  EXPECT_EQ(uint32_t{SkemaPeriode.AktuelUgeIndeks}, 9u);
  EXPECT_EQ(uint32_t{W()->KolPos.Aktuel}, 9u);
  // The key of another table's window is not this window's to jump with.
  t.wParam = VK_F6;
  // Shift+F6 belongs to another table's window: it returns 0, and no box appears.
  EXPECT_EQ(SendMessageA(h, TAST_SPOERG, VK_F6, reinterpret_cast<LPARAM>(&t)), 0);
  EXPECT_TRUE(tavo::test::MessageBoxesShown().empty());
  GlobalIndstillinger.SpringGant = 1;
}

TEST_F(GantVindueTest, TypeAheadTakesALetterBeforeTheKeyTable) {
  Akti("Dansk A", {U(2), U(6), U(2), U(6)});
  const uint32_t u = Akti("Udsat", {U(2), U(6), U(2), U(6)});
  // Udsat has a course, so U could also filter the rows.
  reinterpret_cast<AktiRec *>(GetRec(&tdakti, &tvakti, u))->uvfo_id = 9;
  ObjSwitchSaetSortFelt(kGantRaekkeArt, 'K', 1);
  Aabn();
  ASSERT_NE(GantAktuelRec(W()), u);
  // U finds the row that begins with it instead of filtering the rows.
  SendMessageA(h, WM_KEYDOWN, 'U', 0);
  // With a row whose name begins with U, the letter makes that row current and leaves UvfoFilter
  // at 0 and both rows in place.
  EXPECT_EQ(GantAktuelRec(W()), u);
  EXPECT_EQ(tvakti.AktuelRec, u);
  EXPECT_EQ(W()->UvfoFilter, 0);
  EXPECT_EQ(uint32_t{W()->ens.ObjTabAntal}, 2u);
}

TEST_F(GantVindueTest, AnEmployeeStatementViewNeedsMedopg) {
  Anfo(41, {U(2), U(6), U(2), U(6)});
  uint32_t opg = 0;
  // Looks for the first view from 1 whose first field ObjSwitchFoersteFeltErI accepts; the test
  // needs such a view in the copied switch file.
  for (uint32_t n = 1; n < ObjSwitchAntal(kGantRaekkeArt, 'M') && !opg; ++n)
    if (ObjSwitchFoersteFeltErI(kGantRaekkeArt, 'M', n)) opg = n;
  ASSERT_NE(opg, 0u);
  GlobalIndstillinger.medopg = 0;
  h = CreateGantWnd('M', 10, 10, 990, 690, &tdanfo, &tvanfo, 40147, desktop);
  ASSERT_NE(h, 0u);
  PumpUntilIdle();
  tavo::test::StartDialogScript();
  // With medopg 0, the button of that view is ignored without a message.
  SendMessageA(h, NYB_KLIK, ENS_SKIFT_ID + opg, 0);
  EXPECT_EQ(W()->Switch, 0);
  EXPECT_EQ(W()->Opgoerelse, 0);
  EXPECT_TRUE(tavo::test::MessageBoxesShown().empty());
  GlobalIndstillinger.medopg = 1;
  // With medopg 1, the same button takes the view as a statement.
  SendMessageA(h, NYB_KLIK, ENS_SKIFT_ID + opg, 0);
  EXPECT_EQ(W()->Switch, opg);
  EXPECT_EQ(W()->Opgoerelse, 1);
}

TEST_F(GantVindueTest, TheOemFontDrawsTheBoxGlyphs) {
  HDC dc = CreateCompatibleDC(0);
  // A bitmap for nine characters of 8 by 11 pixels each.
  HBITMAP bmp = CreateCompatibleBitmap(GetDC(0), 8 * 9, 11);
  SelectObject(dc, bmp);
  SelectObject(dc, GantBjaelkeFont());
  SetBkColor(dc, RGB(255, 255, 255));
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, OPAQUE);
  // The eight bar characters of Linje's table followed by a space as a blank control.
  const uint8_t tegn[] = {179, 195, 180, 196, 186, 204, 185, 205, ' '};
  TextOutA(dc, 0, 0, reinterpret_cast<const char *>(tegn), sizeof tegn);
  // Counts the black pixels in each character's 8-pixel column. Every bar character must have at
  // least four, and the space none.
  for (size_t i = 0; i < sizeof tegn; ++i) {
    int sorte = 0;
    for (int x = 0; x < 8; ++x)
      for (int y = 0; y < 11; ++y) sorte += GetPixel(dc, int(i) * 8 + x, y) == RGB(0, 0, 0);
    SCOPED_TRACE(int(tegn[i]));
    if (tegn[i] == ' ') {
      EXPECT_EQ(sorte, 0);
    } else {
      EXPECT_GE(sorte, 4);
    }
  }
  DeleteDC(dc);
  DeleteObject(bmp);
}

TEST_F(GantVindueTest, DataChangedAfterRecordsWereAddedGivesTheNewRecordsBars) {
  Akti("Dansk A", {U(2), U(6), U(2), U(6)});
  Aabn();
  // The number of bars before the import, to compare with afterwards.
  const uint32_t foer = W()->BjaelkeAntal;
  // An import adds activities past the table's old count (and its block).
  uint32_t ny = 0;
  // The new activities lie past the table's old count. The last one gets an event in U(11), so its
  // bar from U(10) to U(12) has '=' in the middle.
  for (int i = 0; i < 40; ++i) ny = Akti("Ny", {U(10), U(12), U(10), U(12)});
  Ske(U(11), ny);
  // DATA_AENDRET must grow the bar and group flag tables to the record count and rebuild the rows:
  // 41 in all.
  SendMessageA(h, DATA_AENDRET, 0, 0);
  PumpUntilIdle();
  GANTWS *ws = W();
  EXPECT_GT(ws->BjaelkeAntal, foer);
  EXPECT_EQ(ws->BjaelkeAntal, tvakti.wRecCnt);
  EXPECT_EQ(Linje(ws, ny), ".........[=]........." );
  EXPECT_EQ(ws->GruppeFlagAntal, tvakti.wRecCnt);
  EXPECT_EQ(uint32_t{ws->ens.ObjTabAntal}, 41u);
  // The group flags are packed back on close without touching past the table.
  DestroyWindow(h);
  // After the window closes, the new record still has group mask 2, the mask Akti gave it.
  h = 0;
  EXPECT_EQ(reinterpret_cast<AktiRec *>(GetRec(&tdakti, &tvakti, ny))->Gruppe, 2u);
}

// ---- Drawing

TEST_F(GantVindueTest, ACancelledActivitysRowHeaderIsStruckThroughInColour14) {
  // Colour 14 from the palette file, so the line differs from the text.
  {
    // The palette file writes entry 16, which the test expects to land in FarveTab[14].
    std::ofstream pal(mappe / "ini" / "tavo.pal");
    pal << "Palette\n16 (255,0,0)\n";
  }
  farver_intern::InitPaletteDybde(32);
  const COLORREF roed = RGB(255, 0, 0);
  ASSERT_EQ(FarveTab[14], roed);
  const uint32_t aflyst = Akti("Aflyst A", {U(2), U(6), U(2), U(6)});
  Akti("Bb", {U(2), U(6), U(2), U(6)});
  // Aflyst 'J' marks the activity as cancelled. With sort field 1 it is row 1 (Aflyst A before
  // Bb), so the line must lie in the first row's height.
  reinterpret_cast<AktiRec *>(GetRec(&tdakti, &tvakti, aflyst))->Aflyst = 'J';
  ObjSwitchSaetSortFelt(kGantRaekkeArt, 'K', 1);
  // Views 0 (a chart, 11-pixel rows) and 5 (a statement, 15-pixel rows).
  for (uint32_t sw : {0u, 5u}) {
    SCOPED_TRACE(sw);
    // The view is chosen before Aabn, so each window opens straight into it.
    ObjSwitchVaelg(kGantRaekkeArt, 'K', sw);
    Aabn();
    GANTWS *ws = W();
    ASSERT_EQ(ws->ens.ObjTab[1], aflyst);
    // A chart row is kGantRaekkeHoejde pixels high and a statement row kGantOpgRaekkeHoejde.
    const int rh = ws->Opgoerelse ? kGantOpgRaekkeHoejde : kGantRaekkeHoejde;
    const HWND rude = ws->ens.hwndRaekkeHoved;
    const int bredde = ws->ens.RudeB[ENS_RAEKKEHOVED];
    ASSERT_GT(bredde, 100);
    // At half the row height, every pixel across the row header of row 1 is red and none in row 2.
    for (int x = 0; x < bredde; ++x) {
      ASSERT_EQ(tavo::test::WindowPixel(rude, x, rh / 2), roed) << x;
      ASSERT_NE(tavo::test::WindowPixel(rude, x, rh + rh / 2), roed) << x;
    }
    // The line comes back with every repaint of the row.
    SendMessageA(h, WM_KEYDOWN, VK_DOWN, 0);
    // Down and back Up repaint the first row, and a full repaint follows; its last pixel must
    // still be red.
    SendMessageA(h, WM_KEYDOWN, VK_UP, 0);
    InvalidateRect(h, nullptr, FALSE);
    PumpUntilIdle();
    EXPECT_EQ(tavo::test::WindowPixel(rude, bredde - 1, rh / 2), roed);
    DestroyWindow(h);
    // The window is destroyed and the queue pumped before the next view opens a new window in h.
    PumpUntilIdle();
  }
}

TEST_F(GantVindueTest, AChangeRepaintsOnlyWhatItMoved) {
  // Four rows from U(2) to U(9), so every week from index 2 to 9 has bar text in each row.
  for (int i = 0; i < 4; ++i) Akti("Dansk", {U(2), U(9), U(2), U(9)});
  Aabn();
  SendMessageA(h, VINDUE_AKTIVER, 1, 0);
  GANTWS *ws = W();
  const HWND celler = ws->ens.hwndCeller, hoved = ws->ens.hwndKolHoved, raekker = ws->ens.hwndRaekkeHoved;
  ASSERT_EQ(uint32_t{ws->KolPos.Aktuel}, 5u);
  ASSERT_EQ(uint32_t{ws->ens.ScrollX}, 0u);
  // Collect the x or y positions of drawn texts, to compare which columns or rows were painted.
  const auto xer = [](const std::vector<tavo::test::DrawnText> &v) {
    std::set<int> s;
    for (const auto &t : v) s.insert(t.x);
    return s;
  };
  const auto yer = [](const std::vector<tavo::test::DrawnText> &v) {
    std::set<int> s;
    for (const auto &t : v) s.insert(t.y);
    return s;
  };

  // Right within the year: the week header and the cells of the old and
  // the new week only, one character each; no row header.
  tavo::test::ClearDrawnTexts();
  // Right moves the column from 5 to 6. The cells pane repaints only x 4 and 5 week widths
  // (columns 5 and 6) in all four rows, eight texts of one byte each. The week header repaints the
  // same two columns, and the row header repaints nothing.
  SendMessageA(h, WM_KEYDOWN, VK_RIGHT, 0);
  ASSERT_EQ(uint32_t{ws->KolPos.Aktuel}, 6u);
  const std::set<int> kolonner{4 * kGantUgeBredde, 5 * kGantUgeBredde};
  const auto c = Tekster(celler);
  EXPECT_EQ(xer(c), kolonner);
  EXPECT_EQ(c.size(), 2u * 4u);
  for (const auto &t : c) EXPECT_EQ(t.text.size(), 1u);
  EXPECT_EQ(xer(Tekster(hoved)), kolonner);
  EXPECT_TRUE(Tekster(raekker).empty());
  // The new week is highlighted in the active colours, the old one is not.
  for (const auto &t : c)
    EXPECT_EQ(t.bk_color, t.x == 5 * kGantUgeBredde || t.y == 0 ? FarveTab[1] : FarveTab[0]) << t.x << " " << t.y;

  // Down: the old and the new row whole, in the cells and the row headers;
  // no week header.
  tavo::test::ClearDrawnTexts();
  // Down repaints rows 1 and 2 whole in the cells and the row headers; the week header repaints
  // nothing.
  SendMessageA(h, WM_KEYDOWN, VK_DOWN, 0);
  const std::set<int> raekkerY{0, kGantRaekkeHoejde};
  EXPECT_EQ(yer(Tekster(celler)), raekkerY);
  EXPECT_EQ(yer(Tekster(raekker)), raekkerY);
  EXPECT_TRUE(Tekster(hoved).empty());

  // A key that moves nothing repaints no pane; deactivation repaints all.
  tavo::test::ClearDrawnTexts();
  // Up then Down leaves the position as it was, so after the log is cleared a refresh has nothing
  // to paint.
  SendMessageA(h, WM_KEYDOWN, VK_UP, 0);
  SendMessageA(h, WM_KEYDOWN, VK_DOWN, 0);
  tavo::test::ClearDrawnTexts();
  GantOpfrisk(ws, 0, 0);
  EXPECT_TRUE(Tekster(celler).empty());
  // Deactivation repaints every row, and the week header at least three texts per week.
  SendMessageA(h, VINDUE_DEAKTIVER, 0, 0);
  const std::set<int> alle{0, kGantRaekkeHoejde, 2 * kGantRaekkeHoejde, 3 * kGantRaekkeHoejde};
  EXPECT_EQ(yer(Tekster(celler)), alle);
  EXPECT_EQ(yer(Tekster(raekker)), alle);
  EXPECT_GE(Tekster(hoved).size(), 3u * kUger);

  // New events under rows that stay: the bars are drawn again.
  Ske(U(7), ws->ens.ObjTab[1]);
  // A new event in U(7) under row 1 must be drawn after DATA_AENDRET: position 6 of the row's text
  // is week index 7, and it must be GANT_SKE.
  tavo::test::ClearDrawnTexts();
  SendMessageA(h, DATA_AENDRET, 0, 0);
  bool ny = false;
  for (const auto &t : Tekster(celler))
    ny |= t.y == 0 && t.x == 0 && t.text.size() > 6 && static_cast<uint8_t>(t.text[6]) == GANT_SKE;
  EXPECT_TRUE(ny);
}

TEST_F(GantVindueTest, TheActiveWindowDrivesTheCurrentRecordWeekAndDate) {
  const uint32_t a = Akti("Aa", {U(2), U(9), U(2), U(9)});
  const uint32_t b = Akti("Bb", {U(2), U(9), U(2), U(9)});
  ObjSwitchSaetSortFelt(kGantRaekkeArt, 'K', 1);
  HWND dato = CreateWindowExA(0, "WfbVaert", "", WS_CHILD, 0, 0, 10, 10, hoved, 0, 0, nullptr);
  StatusFelter.Dato = dato;
  // With no current record set, activation makes the first row's record current.
  tvakti.AktuelRec = 0;
  Aabn();
  SendMessageA(h, VINDUE_AKTIVER, 1, 0);
  // The first row's record became the table's current one.
  EXPECT_EQ(tvakti.AktuelRec, a);
  GANTWS *ws = W();
  // Row 2 and column 12 are set by hand; the refresh then carries them to the table and to the
  // program's week and date: Monday 21 October, week 43 (31 + 12).
  ws->RaekkePos.Aktuel = 2;
  ws->KolPos.Aktuel = 12;
  wfb_test::Log().clear();
  GantOpfrisk(ws, 0, 0);
  EXPECT_EQ(tvakti.AktuelRec, b);
  EXPECT_EQ(uint32_t{SkemaPeriode.AktuelUgeIndeks}, 12u);
  EXPECT_EQ(uint32_t{SkemaPeriode.AktuelDato}, 20241021u);  // Monday of week 43
  bool vist = false;
  // Message 1928 with the new date is sent along with the refresh.
  for (const auto &m : wfb_test::Log()) vist |= m.msg == 1928 && m.l == 20241021;
  EXPECT_TRUE(vist);
  // An inactive window leaves them alone.
  SendMessageA(h, VINDUE_DEAKTIVER, 0, 0);
  // While inactive, a refresh must leave the program's week at 12 even though the column is now 3.
  ws->KolPos.Aktuel = 3;
  GantOpfrisk(ws, 0, 0);
  EXPECT_EQ(uint32_t{SkemaPeriode.AktuelUgeIndeks}, 12u);
  // Rebuild flag 4: the next row's record becomes current before the
  // rebuild, the previous one's on the last row.
  SendMessageA(h, VINDUE_AKTIVER, 1, 0);
  ws->RaekkePos.Aktuel = 1;
  // GANT_BYG_NAESTE from row 1 makes row 2's record current; on row 2, the last row, it makes row
  // 1's current.
  GantOpfrisk(ws, GANT_BYG_NAESTE, 0);
  EXPECT_EQ(GantAktuelRec(ws), b);
  GantOpfrisk(ws, GANT_BYG_NAESTE, 0);
  EXPECT_EQ(GantAktuelRec(ws), a);
  StatusFelter.Dato = 0;
}

// ---- Statements in the window

TEST_F(GantVindueTest, StatementCellsAreAskedInSumMode7UnderAnfosumperaar) {
  // Field 223 shows the sum mode it is asked in as a character.
  TilfoejFelter("73,M,3,223,0,2,0,0,2,0,1,T,0\r\n");
  // The new field line is added to employee view 3, so the statement's cells show the sum mode
  // they were asked in.
  Anfo(41, {U(1), U(9), U(1), U(9)});
  ObjSwitchVaelg(kGantRaekkeArt, 'M', 3);
  for (uint8_t sumPerAar : {1, 0}) {
    SCOPED_TRACE(int(sumPerAar));
    GlobalIndstillinger.anfosumperaar = sumPerAar;
    tavo::test::ClearDrawnTexts();
    h = CreateGantWnd('M', 10, 10, 990, 690, &tdanfo, &tvanfo, 40147, desktop);
    PumpUntilIdle();
    ASSERT_EQ(W()->Opgoerelse, 1);
    bool mode7 = false;
    // Byte 7 in a cell text shows that mode 7 was used; it is expected only while anfosumperaar is
    // 1.
    for (const auto &t : Tekster(W()->ens.hwndCeller)) mode7 |= t.text.find('\x07') != std::string::npos;
    EXPECT_EQ(mode7, sumPerAar == 1);
    DestroyWindow(h);
    PumpUntilIdle();
  }
}

TEST_F(GantVindueTest, AColumnMoveRecomputesTheStatementByTheRules) {
  const ObjFeltKroge gemt = ObjFeltKrog;
  // The counting hook replaces the weekday question; the saved hooks are put back at the end.
  ObjFeltKrog.KolonneUgedag = TaelUgedag;
  // Field 211 goes into activity view 5 and employee view 3, so both statements ask the hook for
  // the weekday of each column.
  TilfoejFelter("73,K,5,211,0,2,0,0,8,0,1,T,0\r\n73,M,3,211,0,2,0,0,8,0,1,T,0\r\n");
  InitPeriode(20240805, 20250630, 0);
  for (int i = 0; i < 3; ++i) {
    Akti("Aa", {U(2), U(30), U(2), U(30)}, 20240805, 20250630);
    Anfo(41 + i, {U(2), U(30), U(2), U(30)});
  }
  // One Right at the statement's right edge: the week moves one column;
  // the probe counts the texts asked meanwhile.
  const auto hoejre = [&] {
    // Scrolls to the statement's right edge and refreshes, then resets the counter and the
    // drawn-text log. Right at the edge moves the week, and the lambda returns how many weekday
    // questions that move caused.
    GANTWS *ws = W();
    ws->ens.ScrollX = static_cast<uint32_t>(std::max<int64_t>(
        int64_t{ObjSwitchBredde(ws->OpgArt, ws->Bogstav, ws->OpgSwitch)} - 1 - ws->ens.RudeB[ENS_CELLER], 0));
    GantOpfrisk(ws, 0, 0);
    weekdayKald = 0;
    tavo::test::ClearDrawnTexts();
    SendMessageA(h, WM_KEYDOWN, VK_RIGHT, 0);
    return weekdayKald;
  };
  // Activities: within the calendar year nothing is asked and no line is
  // drawn; 23 December to 30 December 2024 is the same year; into January
  // the rows and the totals are worked out (3 + 3).
  ObjSwitchVaelg(kGantRaekkeArt, 'K', 5);
  // The date is set before the window opens, so the statement starts in week index 5.
  SaetAktuelDato(20240902);
  Aabn();
  SendMessageA(h, VINDUE_AKTIVER, 1, 0);
  ASSERT_EQ(W()->Opgoerelse, 1);
  // A move within 2024 asks nothing, and no cell line is redrawn.
  EXPECT_EQ(hoejre(), 0);
  EXPECT_EQ(uint32_t{SkemaPeriode.AktuelUgeIndeks}, 6u);
  EXPECT_TRUE(Tekster(W()->ens.hwndCeller).empty());
  SaetAktuelDato(20241223);
  // From 23 to 30 December both dates lie in 2024: still nothing is asked.
  EXPECT_EQ(hoejre(), 0);
  EXPECT_EQ(uint32_t{SkemaPeriode.AktuelDato}, 20241230u);
  // Into 6 January 2025 the three rows and the three totals are asked again: 3 + 3 = 6, and three
  // cell lines are drawn.
  EXPECT_EQ(hoejre(), 6);
  EXPECT_EQ(uint32_t{SkemaPeriode.AktuelDato}, 20250106u);
  std::set<int> linjer;
  for (const auto &t : Tekster(W()->ens.hwndCeller)) linjer.insert(t.y);
  EXPECT_EQ(linjer.size(), 3u);
  DestroyWindow(h);
  PumpUntilIdle();
  // Employees: every move.
  ObjSwitchVaelg(kGantRaekkeArt, 'M', 3);
  // The employee statement starts again from 2 September in a new window.
  SaetAktuelDato(20240902);
  h = CreateGantWnd('M', 10, 10, 990, 690, &tdanfo, &tvanfo, 40147, desktop);
  PumpUntilIdle();
  SendMessageA(h, VINDUE_AKTIVER, 1, 0);
  ASSERT_EQ(W()->Opgoerelse, 1);
  // Employee statements recompute on every move: six questions each time.
  EXPECT_EQ(hoejre(), 6);
  EXPECT_EQ(hoejre(), 6);
  // The same rows with new figures: every line and the totals again, the
  // row headers stand.
  std::set<int> nye;
  // The rows are the same, so the three cell lines and the footer are drawn again while the row
  // headers are not.
  for (const auto &t : Tekster(W()->ens.hwndCeller)) nye.insert(t.y);
  EXPECT_EQ(nye.size(), 3u);
  EXPECT_FALSE(Tekster(W()->ens.hwndFodH).empty());
  EXPECT_TRUE(Tekster(W()->ens.hwndRaekkeHoved).empty());
  ObjFeltKrog = gemt;
}

TEST_F(GantVindueTest, HorizontalKeysInAStatementScrollByTheViewAndMoveTheWeekAtTheEdge) {
  Anfo(41, {U(1), U(9), U(1), U(9)});
  ObjSwitchVaelg(kGantRaekkeArt, 'M', 3);
  HWND dato = CreateWindowExA(0, "WfbVaert", "", WS_CHILD, 0, 0, 10, 10, hoved, 0, 0, nullptr);
  StatusFelter.Dato = dato;
  // Narrow, so the statement is wider than its view.
  h = CreateGantWnd('M', 10, 10, 400, 690, &tdanfo, &tvanfo, 40147, desktop);
  // At 400 pixels wide the statement is wider than its pane.
  PumpUntilIdle();
  SendMessageA(h, VINDUE_AKTIVER, 1, 0);
  SetFocus(h);
  GANTWS *ws = W();
  // vis is the cells pane's width, and slut is the last scroll offset: the view's width minus 1
  // minus vis.
  const int64_t vis = ws->ens.RudeB[ENS_CELLER];
  const int64_t slut = int64_t{ObjSwitchBredde(ws->OpgArt, 'M', 3)} - 1 - vis;
  ASSERT_GT(slut, vis);
  // Ctrl+Right scrolls one pane width, from 0 to vis.
  tavo::test::PressKey(VK_RIGHT, tavo::test::ModCtrl);
  PumpUntilIdle();
  EXPECT_EQ(int64_t{ws->ens.ScrollX}, vis);
  // The second view width would pass the end: it stops there.
  ASSERT_LT(slut, 2 * vis);
  // A second Ctrl+Right would pass the end, so it stops at slut; the week stays at index 5.
  tavo::test::PressKey(VK_RIGHT, tavo::test::ModCtrl);
  PumpUntilIdle();
  EXPECT_EQ(int64_t{ws->ens.ScrollX}, slut);
  EXPECT_EQ(uint32_t{SkemaPeriode.AktuelUgeIndeks}, 5u);
  // At the edge Right moves the week, the program's date and the date pane.
  wfb_test::Log().clear();
  // Plain Right at the edge keeps the offset and moves the week to index 6 and the date to 9
  // September, which message 1928 shows in the date pane.
  tavo::test::PressKey(VK_RIGHT);
  PumpUntilIdle();
  EXPECT_EQ(int64_t{ws->ens.ScrollX}, slut);
  EXPECT_EQ(uint32_t{SkemaPeriode.AktuelUgeIndeks}, 6u);
  EXPECT_EQ(uint32_t{SkemaPeriode.AktuelDato}, 20240909u);
  bool vist = false;
  for (const auto &m : wfb_test::Log()) vist |= m.msg == 1928 && m.l == 20240909;
  EXPECT_TRUE(vist);
  // The scroll bar follows the pixel offset.
  EXPECT_EQ(GetScrollPos(ws->ens.hwndHScroll, SB_CTL), static_cast<int>(slut));
  // The date pane is unhooked so later tests do not send to it.
  StatusFelter.Dato = 0;
}

TEST_F(GantVindueTest, AnEmptyHolidayStatementTotalsZeroInEveryColumn) {
  ObjSwitchVaelg(kGantRaekkeArt, 'M', 6);
  tavo::test::ClearDrawnTexts();
  // The holiday statement opens with no employments at all, so every total is of nothing.
  h = CreateGantWnd('M', 10, 10, 990, 690, &tdanfo, &tvanfo, 40147, desktop);
  PumpUntilIdle();
  GANTWS *ws = W();
  ASSERT_EQ(ws->Opgoerelse, 1);
  ASSERT_EQ(uint32_t{ws->ens.ObjTabAntal}, 0u);
  // More than five statement fields, so both the one-decimal columns and the whole-number columns
  // are checked.
  ASSERT_GT(ws->OpgFeltAntal, 5);
  std::set<std::string> tegnet;
  for (const auto &t : Tekster(ws->ens.hwndFodH)) tegnet.insert(t.text);
  for (uint32_t i = 0; i < ws->OpgFeltAntal; ++i) {
    SCOPED_TRACE(i);
    std::string sum = ws->OpgSummer[i];
    // The first five totals are written with one decimal ("0,0") and the rest without; each must
    // also be drawn in the footer.
    EXPECT_EQ(sum.substr(sum.find_first_not_of(' ')), i < 5 ? "0,0" : "0");
    EXPECT_TRUE(tegnet.count(sum));
  }
}

TEST_F(GantVindueTest, SnapshotsOfTheHolidayStatementAndAChart) {
  // A palette file as an installation has one: the caption's, the
  // totals' and the strike-through colours.
  {
    // Entries 1, 16 and 23 set the caption, strike-through and totals colours for the pictures.
    std::ofstream pal(mappe / "ini" / "tavo.pal");
    pal << "Palette\n1 (255,255,200)\n16 (255,0,0)\n23 (220,220,220)\n";
  }
  farver_intern::InitPaletteDybde(32);
  // Five employments with periods shifted one week each, so the bars and rows differ from each
  // other.
  for (int i = 0; i < 5; ++i) Anfo(41 + i, {U(1 + i), U(9 + i), U(1 + i), U(9 + i)});
  ObjSwitchVaelg(kGantRaekkeArt, 'M', 6);
  h = CreateGantWnd('M', 10, 10, 990, 690, &tdanfo, &tvanfo, 40147, desktop);
  PumpUntilIdle();
  GANTWS *ws = W();
  ASSERT_EQ(ws->Opgoerelse, 1);
  // The band: "Ferie" over the five holiday columns, "Særlig feriedage" after.
  std::set<std::string> baand;
  // The column header must hold both band captions.
  for (const auto &t : Tekster(ws->ens.hwndKolHoved)) baand.insert(t.text);
  EXPECT_TRUE(baand.count("Ferie"));
  EXPECT_TRUE(baand.count("Særlig feriedage"));
  // The sort buttons stand under the band.
  ASSERT_GT(ws->OpgSortKnapAntal, 5u);
  // The first sort button of the statement and of the row header must be visible after the window
  // opens.
  EXPECT_TRUE(IsWindowVisible(ws->OpgSortKnapper[0]));
  EXPECT_TRUE(IsWindowVisible(ws->SortKnapper[0]));
  EXPECT_TRUE(tavo::test::SaveWindowPng(h, (fs::temp_directory_path() / "gant_ferieopgoerelse.png").c_str()));
  DestroyWindow(h);
  PumpUntilIdle();
  // The same table in chart view 0, in a new window, for the second picture.
  ObjSwitchVaelg(kGantRaekkeArt, 'M', 0);
  h = CreateGantWnd('M', 10, 10, 990, 690, &tdanfo, &tvanfo, 40147, desktop);
  PumpUntilIdle();
  SendMessageA(h, VINDUE_AKTIVER, 1, 0);
  EXPECT_TRUE(tavo::test::SaveWindowPng(h, (fs::temp_directory_path() / "gant_medarbejdere.png").c_str()));
}

}  // namespace
