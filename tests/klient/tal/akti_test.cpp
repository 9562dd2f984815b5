/*
 * Tests the activity checks: whether an activity may be scheduled, budget hours and the budget
 * lock, plan lesson sums, pupils on a day, the time-post check through its hook, and the
 * comparison of remark lists. Each test starts from empty tables, a period from 20240801 to
 * 20250731 with 20241015 as the current date, standard settings and a small popup main window.
 * Message boxes are collected by the dialog script: Beskeder hands over those shown since the last
 * look, and HoerEjer must be called before the box whose owner a test checks. TearDown fails the
 * test on any dialog failure, then frees the tables and restores the settings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AKTICHK.h"
#include "DATO.h"
#include "INDSTIL.h"
#include "KATALOG.h"
#include "OPTAEL.h"
#include "SIDEFIL.h"
#include "PROGVINDUER.h"
#include "TALTAB.h"
#include "../data/pred_tabeller.h"
#include "tavo/test_dialog.h"
#include "windows.h"

namespace {

namespace tt = tavo::test;

// The message boxes shown since the last look, oldest first, each with its
// owner as the handler of the next box saw it (0 where none was asked).
struct Besked {
  // Every box of one look gets the same owner: the value sidsteEjer held when Beskeder ran.
  HWND ejer;
  std::string tekst, titel;
  UINT type;
};
// Shared by the answer handler, which sets it, and Beskeder, which reads it and resets it to 0.
HWND sidsteEjer;
std::vector<Besked> Beskeder() {
  std::vector<Besked> v;
  for (const auto &b : tt::MessageBoxesShown()) v.push_back({sidsteEjer, b.text, b.caption, b.type});
  // Restarting the script clears what it recorded, so each look sees only the boxes shown after
  // the previous one.
  tt::StopDialogScript();
  tt::StartDialogScript();
  sidsteEjer = 0;
  return v;
}
// The next box is answered with OK and its owner kept.
void HoerEjer() {
  tt::AnswerNextDialog([](const tt::ShownDialog &d) {
    sidsteEjer = GetWindow(d.hwnd, GW_OWNER);
    return static_cast<INT_PTR>(IDOK);
  });
}
constexpr UINT kUdraab = MB_OK | MB_ICONEXCLAMATION;

class AktiChk : public ::testing::Test {
 protected:
  void SetUp() override {
    predtest::TommeTabeller();
    InitPeriode(20240801, 20250731, 20240801);
    SaetAktuelDato(20241015);
    StandardIndstillinger();
    // The expected owner of the scheduling warning.
    hwndHoved = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    sidsteEjer = 0;
    tt::StartDialogScript();
  }
  void TearDown() override {
    EXPECT_TRUE(tt::DialogFailures().empty());
    tt::StopDialogScript();
    DestroyWindow(hwndHoved);
    hwndHoved = 0;
    FreeAlleTalTabeller();
    predtest::FrigivAlle();
    // Settings changed inside a test, such as aktisumperaar, must not reach the next test.
    StandardIndstillinger();
  }
  // A live record (status 10) spanning the whole period; returns its record number.
  uint32_t NyAkti(const char *navn, uint32_t id, int32_t budget = 0) {
    AktiRec a{};
    a.id = id;
    predtest::Tekst(a.Aktivitet, navn);
    a.Status = 10;
    a.Fradato = 20240801;
    a.Tildato = 20250731;
    a.BudgetLererTimer = budget;
    return predtest::Ny(tdakti, tvakti, a);
  }
  void NyBudt(uint32_t akti, uint8_t status, Dato fra, Dato til, uint32_t timer) {
    BudtRec b{};
    b.Status = status;
    b.akti_id = akti;
    b.Startdato = fra;
    b.Slutdato = til;
    b.Laerertimer = timer;
    predtest::Ny(tdbudt, tvbudt, b);
  }
  void NyRet(uint32_t id, char laas) {
    RetRec r{};
    r.Id = id;
    r.Budget_laas = laas;
    r.Status = 10;
    predtest::Ny(tdret, tvret, r);
  }
};

// Only a 'K' check in mode 2 on the "+" activity refuses with a box; mode 1 refuses silently, and
// the other types, a normal activity and the unknown record 999 are allowed.
TEST_F(AktiChk, PlusActivitiesCannotBeScheduled) {
  const uint32_t plus = NyAkti("+ekstra", 11), alm = NyAkti("Dansk", 12);
  struct {
    uint8_t type;
    uint32_t nr;
    int mode, svar;
    size_t beskeder;
  } tabel[] = {
      {'K', plus, 2, 0, 1}, {'K', plus, 1, 0, 0}, {'K', alm, 2, 1, 0},
      {'K', 999, 2, 1, 0},  // no such activity
      {'M', plus, 2, 1, 0}, {'L', plus, 2, 1, 0},
  };
  for (const auto &t : tabel) {
    EXPECT_EQ(KanSkemalaegges(t.type, t.nr, t.mode), t.svar) << t.type << " " << t.nr << " " << t.mode;
    EXPECT_EQ(Beskeder().size(), t.beskeder) << t.type << " " << t.nr << " " << t.mode;
  }
  HoerEjer();
  KanSkemalaegges('K', plus, 2);
  const auto beskeder = Beskeder();
  ASSERT_EQ(beskeder.size(), 1u);
  EXPECT_EQ(beskeder[0].ejer, hwndHoved);
  EXPECT_EQ(beskeder[0].tekst, "Der kan ikke skemalægges på denne aktivitet.");
  EXPECT_EQ(beskeder[0].titel, "Advarsel");
  EXPECT_EQ(beskeder[0].type, kUdraab);
}

// On 20241015, b's records of status 10 (Aug–Dec, 10 h) and status 30 (October, 5 h) apply, giving
// 15. The status 40 record, the one starting in 2025 and the one ending 20241014 add nothing. c's
// applying record gives 0, so c falls back to the activity's own 3.
TEST_F(AktiChk, BudgetHoursFromApplyingRecordsElseTheActivity) {
  const uint32_t a = NyAkti("Dansk", 11, 12), b = NyAkti("Engelsk", 12, 7), c = NyAkti("Tysk", 13, 3);
  EXPECT_EQ(AktiBudgetTimer(a), 12);
  NyBudt(b, 10, 20240801, 20241231, 10);
  NyBudt(b, 30, 20241001, 20241031, 5);
  NyBudt(b, 40, 20240801, 20241231, 100);  // deleted version
  NyBudt(b, 10, 20250101, 20250731, 100);  // not yet
  NyBudt(b, 10, 20240801, 20241014, 100);  // over
  NyBudt(c, 10, 20240801, 20241231, 0);    // applies, but adds nothing
  EXPECT_EQ(AktiBudgetTimer(b), 15);
  EXPECT_EQ(AktiBudgetTimer(c), 3);
  // Record 0 and a record number past the table give 0.
  EXPECT_EQ(AktiBudgetTimer(0), 0);
  EXPECT_EQ(AktiBudgetTimer(tvakti.wRecCnt), 0);
  Dato fra = 0, til = 0;
  EXPECT_EQ(FindBudtPeriode(b, &fra, &til), 1);
  EXPECT_EQ(fra, 20240801u);
  EXPECT_EQ(til, 20241231u);
  EXPECT_EQ(FindBudtPeriode(a, &fra, &til), 0);
  // A budget record of activity 0 never applies to the placeholder.
  NyBudt(0, 10, 20240801, 20241231, 9);
  EXPECT_EQ(FindBudtPeriode(0, &fra, &til), 0);
}

TEST_F(AktiChk, BudgetLockRefusesHoursPastTheBudget) {
  const uint32_t a = NyAkti("Dansk", 11), fri = NyAkti("Fri", 12), n = NyAkti("Nej", 13);
  NyBudt(a, 10, 20240801, 20250731, 10);
  NyBudt(fri, 10, 20240801, 20250731, 10);
  NyBudt(n, 10, 20240801, 20250731, 10);
  NyRet(11, 'J');
  NyRet(13, 'N');
  NyRet(13, 'J');  // the first record of an activity decides
  AllokerAktiTalTab();
  for (uint32_t akti : {a, fri, n}) {
    // The row of each activity holds M+1 months. 9.0 plus 0.5 hours gives 9.5 hours, which
    // AktiTimerBrugt returns in hundredths as 950.
    AktiTalCelle &c = AktiTalTab[static_cast<size_t>(akti) * (TalDim.M + 1) + MaanedTilIndeks(202410)];
    c.Timer = 9.0f;
    c.TimoakTimer = 0.5f;
  }
  EXPECT_EQ(AktiTimerBrugt(a), 950);

  HoerEjer();
  // Preset, so that an owner of 0 afterwards shows the handler saw none.
  sidsteEjer = hwndHoved;  // the handler must see no owner
  // 950 + 100 hundredths is 10.50 hours against a budget of 10, which is over by 0,50 and refused.
  EXPECT_EQ(CheckBudgetLaas(a, 100), 0);
  auto beskeder = Beskeder();
  ASSERT_EQ(beskeder.size(), 1u);
  EXPECT_EQ(beskeder[0].ejer, HWND{});
  EXPECT_EQ(beskeder[0].tekst, "Der er budgetlås på aktiviteten\nog budgettet er overskredet med      0,50 timer!");
  EXPECT_EQ(beskeder[0].titel, "Budget lås");
  EXPECT_EQ(beskeder[0].type, kUdraab);
  EXPECT_EQ(CheckBudgetLaas(a, 50), 1);  // exactly the budget
  // 950 + 1234 = 2184 hundredths, over the budget of 1000 by 11,84 hours.
  EXPECT_EQ(CheckBudgetLaas(a, 1234), 0);
  beskeder = Beskeder();
  ASSERT_EQ(beskeder.size(), 1u);
  EXPECT_NE(beskeder[0].tekst.find("med     11,84 timer!"), std::string::npos);
  EXPECT_EQ(CheckBudgetLaas(fri, 100), 1);  // no ret record
  EXPECT_EQ(CheckBudgetLaas(n, 100), 1);    // 'N' never locks
  EXPECT_EQ(CheckBudgetLaas(0, 100), 1);
  EXPECT_EQ(CheckBudgetLaas(999, 100), 1);
  EXPECT_TRUE(Beskeder().empty());
}

TEST_F(AktiChk, PlanLessonsRoundTenthsHalfUp) {
  const uint32_t a = NyAkti("Dansk", 11), b = NyAkti("Engelsk", 12);
  auto grund = [](uint32_t akti, uint32_t skfa, uint32_t anfo, uint32_t budget) {
    FfgrundRec g{};
    g.Aktivitet = akti;
    g.Skolefag = skfa;
    g.Medarbejder1 = anfo;
    g.Budget = budget;
    g.Status = 10;
    return predtest::Ny(tdffgrund, tvffgrund, g);
  };
  auto tal = [](uint32_t grund, uint32_t lek, Uge uge) {
    FftaltabRec t{};
    t.ffgrund_id = grund;
    t.Lektioner = lek;
    t.Uge = uge;
    t.Status = 10;
    predtest::Ny(tdfftaltab, tvfftaltab, t);
  };
  // Lessons are in tenths: 15 rounds to 2, 14 to 1, 25 to 3 and 4 to 0. Activity a over all
  // employees gives 2+1+3 = 6. The budget counts only g1's 20 because g2 has bit 30 set.
  const uint32_t g1 = grund(a, 1, 3, 20), g2 = grund(a, 1, 4, 0x40000000u | 5), g3 = grund(b, 1, 3, 7);
  tal(g1, 15, 202440);  // 2 lessons
  tal(g1, 14, 202441);  // 1
  tal(g2, 25, 202502);  // 3, another year
  tal(g3, 4, 202440);   // 0
  tal(9999, 50, 202440);  // no plan line

  uint32_t lek = 0, bud = 0;
  EXPECT_EQ(PlanLektioner(a, 1, 0, &lek, &bud), 1);
  EXPECT_EQ(lek, 6u);
  EXPECT_EQ(bud, 20u);  // the line with bit 30 set is not counted
  lek = bud = 0;
  // Employee 3 alone: g1's 2+1 lessons.
  EXPECT_EQ(PlanLektioner(a, 1, 3, &lek, &bud), 1);
  EXPECT_EQ(lek, 3u);
  EXPECT_EQ(bud, 20u);
  lek = bud = 0;
  // Activity 0 takes every activity: g1 and g3 give 3 lessons and budget 20+7.
  EXPECT_EQ(PlanLektioner(0, 1, 3, &lek, &bud), 1);
  EXPECT_EQ(lek, 3u);
  EXPECT_EQ(bud, 27u);
  lek = bud = 77;
  EXPECT_EQ(PlanLektioner(a, 2, 0, &lek, &bud), 0);  // sums of 0 are not stored
  EXPECT_EQ(lek, 77u);
  EXPECT_EQ(bud, 77u);
  lek = 0;
  EXPECT_EQ(PlanLektioner(a, 1, 0, &lek, nullptr), 1);
  // The current week lies in 2024, so g2's week 202502 drops out, leaving 3.
  GlobalIndstillinger.aktisumperaar = 1;  // only the current week's year
  lek = 0;
  EXPECT_EQ(PlanLektioner(a, 1, 0, &lek, nullptr), 1);
  EXPECT_EQ(lek, 3u);
}

TEST_F(AktiChk, PupilsOnADayOnlyInsideThePeriod) {
  const uint32_t a = NyAkti("Dansk", 11), b = NyAkti("Engelsk", 12);
  AllokerAktiTalTab();
  // 20241015 is day 75 of the period, counted from 0 on 20240801.
  const int32_t d = DatoTilAbsDag(20241015) - DatoTilAbsDag(20240801);
  AktiDagTab[static_cast<size_t>(a) * (TalDim.D + 1) + d] = 17;
  AktiDagTab[static_cast<size_t>(b) * (TalDim.D + 1)] = 5;  // b's first day
  AktiDagTab[static_cast<size_t>(a) * (TalDim.D + 1) + TalDim.D] = 9;
  EXPECT_EQ(GetAktiDatoElever(a, 20241015), 17u);
  EXPECT_EQ(GetAktiDatoElever(a, 20240801), 0u);
  EXPECT_EQ(GetAktiDatoElever(a, 20250731), 9u);
  // Day 20250801 would index b's first cell in the flat table, but it lies outside the period and
  // gives 0.
  EXPECT_EQ(GetAktiDatoElever(a, 20250801), 0u);  // not b's first day
  EXPECT_EQ(GetAktiDatoElever(a, 20240731), 0u);
  EXPECT_EQ(GetAktiDatoElever(a, 20230101), 0u);
  EXPECT_EQ(GetAktiDatoElever(0, 20241015), 0u);
  FreeAktiTalTab();
  EXPECT_EQ(GetAktiDatoElever(a, 20241015), 0u);
}

// What the time-post check was asked, and what the hub answers.
struct TidspostKald {
  int meda, fra, til;
  unsigned antal;
};
std::vector<TidspostKald> tidspostKald;
char hubStatus = '0';
// Records each call. With status '0' and room for at least one post, it fills the first post with
// 42. It always reports hubStatus and returns 0.
int HubTidspost(int meda, int fra, int til, TidspostRec *poster, unsigned antal, char *status) {
  tidspostKald.push_back({meda, fra, til, antal});
  if (hubStatus == '0' && antal) poster[0].Tal = 42;
  *status = hubStatus;
  return 0;
}

TEST_F(AktiChk, TimePostCheckOfTheEmploymentsEmployee) {
  MedaRec m{};
  m.id = 5077;
  m.Status = 10;
  const uint32_t meda = predtest::Ny(tdmeda, tvmeda, m);
  AnfoRec med{}, uden{};
  med.meda_id = meda;
  med.Status = uden.Status = 10;
  const uint32_t anfoMed = predtest::Ny(tdanfo, tvanfo, med), anfoUden = predtest::Ny(tdanfo, tvanfo, uden);
  TidspostRec poster[4] = {};
  tidspostKald.clear();

  // No check installed: no answer.
  EXPECT_FALSE(AnfoTidspostCheck(anfoMed, 20240801, 20250731, poster, 4));
  // Until this hook is set, the check answers false without asking.
  AktiChkKrog.TidspostCheck = HubTidspost;
  hubStatus = '0';
  EXPECT_TRUE(AnfoTidspostCheck(anfoMed, 20240801, 20250731, poster, 4));
  EXPECT_EQ(poster[0].Tal, 42u);
  ASSERT_EQ(tidspostKald.size(), 1u);
  // The hub gets the employee's id, not its record number.
  EXPECT_EQ(tidspostKald[0].meda, 5077);
  EXPECT_EQ(tidspostKald[0].fra, 20240801);
  EXPECT_EQ(tidspostKald[0].til, 20250731);
  EXPECT_EQ(tidspostKald[0].antal, 4u);
  // Without an employee, or an employment, nothing is asked.
  EXPECT_FALSE(AnfoTidspostCheck(anfoUden, 20240801, 20250731, poster, 4));
  EXPECT_FALSE(AnfoTidspostCheck(tvanfo.wRecCnt, 20240801, 20250731, poster, 4));
  EXPECT_FALSE(AnfoTidspostCheck(0, 20240801, 20250731, poster, 4));
  EXPECT_EQ(tidspostKald.size(), 1u);
  // The hub answering an error.
  hubStatus = 0;
  EXPECT_FALSE(AnfoTidspostCheck(anfoMed, 20240801, 20250731, poster, 4));
  EXPECT_EQ(tidspostKald.size(), 2u);
  // Cleared, so that later tests see no hook.
  AktiChkKrog.TidspostCheck = nullptr;
}

TEST(ObjListeDiffer, ComparesTheJoinedRemarks) {
  // The lines of a list are joined before comparing, so {"ab","cd"} equals {"abcd"}. An empty list
  // equals a list holding one null line.
  const char *ab[] = {"ab", "cd"}, *a[] = {"abcd"}, *x[] = {"abce"}, *tom[] = {nullptr};
  const std::string lang(300, 'z');
  std::string lang2 = lang;
  // Only the first 254 joined characters are compared, so a difference at position 280 is not
  // seen.
  lang2[280] = 'y';  // past the 254 characters that are compared
  const char *l1[] = {lang.c_str()}, *l2[] = {lang2.c_str()};
  struct {
    BemaerkningsLinjer a, b;
    bool differ;
  } tabel[] = {
      {{ab, 2}, {a, 1}, false},
      {{ab, 2}, {x, 1}, true},
      {{ab, 1}, {a, 1}, true},
      {{nullptr, 0}, {tom, 1}, false},
      {{nullptr, 0}, {a, 1}, true},
      {{l1, 1}, {l2, 1}, false},
  };
  for (const auto &t : tabel) EXPECT_EQ(ObjListeDiffer(t.a, t.b), t.differ);
}

}  // namespace
