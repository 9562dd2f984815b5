// The master-data window's figures over a small school made for the cases:
// the per-role counts with merged names and sickness, the subjects with
// their budgets and marks, the plan figures, the room's shared cells, the
// key figures, the other schedulers, and two windows each with its own
// counts.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FINDREC.h"
#include "INDSTIL.h"
#include "MEDPER.h"
#include "OPTAEL.h"
#include "RECPRED.h"
#include "SIDEFIL.h"
#include "STAMOPL.h"
#include "STAMTAL.h"
#include "STAMTEKST.h"
#include "TALTAB.h"
#include "stam_skole.h"

namespace {

using namespace reltest;
using predtest::Ny;
using predtest::Rec;
using predtest::Tekst;

class StamTalTest : public StamSkoleTest {
 protected:
  void TearDown() override {
    for (HWND h : vinduer)
      if (IsWindow(h)) DestroyWindow(h);
    StamSkoleTest::TearDown();
  }

 public:
  HWND Aabn(char bogstav) {
    HWND h = CreateStamWnd(0, kStamKommando, bogstav);
    if (h) {
      vinduer.push_back(h);
      ShowWindow(h, SW_SHOWNORMAL);
      UpdateWindow(h);
    }
    tavo::test::PumpUntilIdle();
    return h;
  }
  static StamWS *Ws(HWND h) { return StamVinduesWS(h); }

  // ---- the panes

  static std::string Celle(StamWS *ws, int rude, uint32_t raekke, uint32_t felt, uint32_t bredde,
                           uint8_t *pFarve = nullptr) {
    SwitchFelt sf{};
    sf.FeltNr = felt;
    sf.Tegn = bredde;
    char t[kSwitchTekstLen];
    std::memset(t, ' ', kSwitchMaksTegn);
    t[kSwitchMaksTegn] = '\0';
    uint8_t farve = 16;
    if (!StamTalCelleTekst(ws, rude, raekke, &sf, t, &farve)) return "<ingen>";
    if (pFarve) *pFarve = farve;
    return std::string(t, bredde);
  }
  // The counts pane as lines "label|lessons|hours".
  static std::vector<std::string> Timer(StamWS *ws) {
    std::vector<std::string> v;
    for (uint32_t i = 1; i <= ws->DWnd[STAM_FOCUS_TIMER].ObjTabAntal; ++i) {
      std::string l = Celle(ws, STAM_FOCUS_TIMER, i, 90, 20);
      l.erase(l.find_last_not_of(' ') + 1);
      v.push_back(l + "|" + Celle(ws, STAM_FOCUS_TIMER, i, 91, 5) + "|" + Celle(ws, STAM_FOCUS_TIMER, i, 92, 5));
    }
    return v;
  }
  // The subjects pane as lines "subject|254|255|256|257".
  static std::vector<std::string> Fagene(StamWS *ws) {
    std::vector<std::string> v;
    const StamRude &d = ws->DWnd[STAM_FOCUS_SKFA];
    for (uint32_t i = 1; i <= d.ObjTabAntal; ++i) {
      const SkfaRec *s = Rec<SkfaRec>(tvskfa, d.ObjTab[i]);
      std::string l(s->Skolefag, strnlen(s->Skolefag, sizeof s->Skolefag));
      for (uint32_t f = 254; f <= 257; ++f) l += "|" + Celle(ws, STAM_FOCUS_SKFA, i, f, f == 254 ? 3 : 4);
      v.push_back(l);
    }
    return v;
  }
  static std::string Item(StamWS *ws, uint32_t kode) {
    char t[kSwitchTekstLen];
    StamItemTekst(ws, kStamHovedArt, kode, 4, t);
    return std::string(t, 4);
  }
  static bool Tegnet(HWND hwnd, const std::string &tekst) {
    for (const auto &t : tavo::test::DrawnTexts())
      if (t.hwnd == hwnd && t.text.find(tekst) != std::string::npos) return true;
    return false;
  }

  std::vector<HWND> vinduer;
};

using V = std::vector<std::string>;

// ==================================================================== employee

class StamTalMedarbejder : public StamTalTest {};
class Noegletal : public StamTalTest {};

// Two roles named "U" make one row; the sickness role keeps its lesson and
// shows no hours; a week in the next statement period is not counted; a
// planning record of another period marks its budget.
TEST_F(StamTalMedarbejder, CountsAndSubjectsOfTheStatementPeriod) {
  const uint32_t u1 = Rolle("U"), u2 = Rolle("U"), syg = Rolle("S");
  const uint32_t akti = Akti(11, "H1");
  const uint32_t f1 = Fag("DA"), f2 = Fag("MA"), f3 = Fag("EN");
  const uint32_t anfo = Ansat(501, "ABC", {{20240801, 20241231}, {20250101, 20250731}});
  BuildMedPer();
  Fagfordl(anfo, akti, f1, 20240901, 20241231, 8.7f);
  Beg(202441, 1, 1, 2, f1, {{akti, 0, 0, 0, 0}, {0, anfo, u1, 0, 0}});
  Beg(202442, 2, 2, 1, f1, {{akti, 0, 0, 0, 0}, {0, anfo, u2, 0, 0}});
  Beg(202443, 3, 1, 1, f2, {{akti, 0, 0, 0, 0}, {0, anfo, syg, 0, 0}});
  Beg(202506, 3, 1, 4, f3, {{akti, 0, 0, 0, 0}, {0, anfo, u1, 0, 0}});  // the next period
  Sorter();
  HWND h = Aabn('M');
  StamWS *ws = Ws(h);
  EXPECT_EQ(Timer(ws), (V{"Lærerlektioner:|    4|    4", "Skemarolle: U|    3|    3", "Skemarolle: S|    1|    0"}));
  // Scheduled is one lesson per event; the budget of 8 from another period
  // carries the mark.
  EXPECT_EQ(Fagene(ws), (V{"DA|   |   2|*  8|  -6", "MA|   |   1|   0|   1"}));
  tavo::test::ClearDrawnTexts();
  SendMessageA(h, STAM_TEGN_ALT, 0, 0);
  EXPECT_TRUE(Tegnet(h, kStamFodnote));
}

// An employee's subjects count each event once, however many of its rows
// the employee holds, a row of no event of its own too, the subject taken
// from whichever row of the event has one; a row past the day's lessons is
// not counted.
TEST_F(StamTalMedarbejder, SubjectsCountEachEventOnce) {
  const uint32_t u = Rolle("U"), v = Rolle("V");
  const uint32_t akti = Akti(17, "H7");
  const uint32_t f1 = Fag("DA"), f2 = Fag("MA"), f3 = Fag("EN"), f4 = Fag("FY");
  const uint32_t anfo = Ansat(570, "GHI", {{20240801, 20250731}});
  BuildMedPer();
  Beg(202441, 1, 1, 1, f1, {{akti, 0, 0, 0, 0}, {0, anfo, u, 0, 0}, {0, anfo, v, 0, 0}});  // two roles
  Beg(202441, 1, 49, 1, f2, {{akti, 0, 0, 0, 0}, {0, anfo, u, 0, 0}});                     // no such lesson
  Beg(202441, 2, 2, 1, f3, {{akti, 0, 0, 0, 0}, {0, anfo, u, 0, 0}});
  Beg(202442, 3, 1, 1, f4, {{0, anfo, u, 0, 0}});
  TabVar *b = SkemabegBucket(202442);
  reinterpret_cast<SkeRec *>(GetRec(&tdske, b, b->wRecCnt - 1))->Forste = 0;  // a row of no event of its own
  // The subject only on the event's last row.
  const uint32_t f5 = Fag("TY");
  Beg(202443, 1, 1, 1, f5, {{akti, 0, 0, 0, 0}, {0, anfo, u, 0, 0}, {0, 0, 0, 0, 0}});
  b = SkemabegBucket(202443);
  for (uint32_t r = b->wRecCnt - 3; r < b->wRecCnt - 1; ++r)
    reinterpret_cast<SkeRec *>(GetRec(&tdske, b, r))->skfa_id = 0;
  Sorter();
  tvanfo.AktuelRec = anfo;
  HWND h = Aabn('M');
  ASSERT_EQ(StamObjekt(Ws(h)), anfo);
  EXPECT_EQ(Fagene(Ws(h)), (V{"DA|   |   1|   0|   1", "EN|   |   1|   0|   1", "FY|   |   1|   0|   1",
                              "TY|   |   1|   0|   1"}));
}

TEST_F(Noegletal, WithoutEventsOnlyKeyFiguresAndFootnote) {
  const uint32_t anfo = Ansat(502, "DEF", {{20240801, 20250731}});
  BuildMedPer();
  AllokerMedTal();
  (void)anfo;
  HWND h = Aabn('M');
  StamWS *ws = Ws(h);
  MoveWindow(h, 0, 0, 720, 600, TRUE);  // room for the key figures' labels
  tavo::test::PumpUntilIdle();
  EXPECT_EQ(ws->DWnd[STAM_FOCUS_TIMER].ObjTabAntal, 0u);
  EXPECT_EQ(ws->DWnd[STAM_FOCUS_SKFA].ObjTabAntal, 0u);
  tavo::test::ClearDrawnTexts();
  SendMessageA(h, STAM_TEGN_ALT, 0, 0);
  EXPECT_TRUE(Tegnet(ws->DWnd[STAM_NOEGLETAL].hwndKrop, "NØGLETAL:"));
  EXPECT_TRUE(Tegnet(ws->DWnd[STAM_NOEGLETAL].hwndKrop, "Afsp.primo:"));
  EXPECT_TRUE(Tegnet(h, kStamFodnote));
  EXPECT_NE(Item(ws, 45), "  --");
}

// The balances come from the opening records and the months' figures; the
// norm, hours and result need a statement period inside the schedule's.
TEST_F(Noegletal, NormHoursResultAndBalances) {
  struct Tilfaelde {
    Dato til;
    bool udenfor;
  } tabel[] = {{20250731, false}, {20250930, true}};
  for (const Tilfaelde &t : tabel) {
    SCOPED_TRACE(t.til);
    const uint32_t anfo = Ansat(510 + (t.udenfor ? 1 : 0), t.udenfor ? "UDE" : "INDE", {{20240801, t.til}});
    BuildMedPer();
    AllokerMedTal();
    HontityRec aa{}, o{};
    aa.Status = o.Status = 10;
    Tekst(aa.timetype, "AA");
    Tekst(o.timetype, "O");
    PrimotalRec p{};
    p.Status = 10;
    p.anfo_id = anfo;
    p.hontity_id = Ny(tdhontity, tvhontity, aa);
    p.Dato = 20240731;
    p.Enheder = 500;
    Ny(tdprimotal, tvprimotal, p);
    p.hontity_id = Ny(tdhontity, tvhontity, o);
    p.Enheder = 300;
    Ny(tdprimotal, tvprimotal, p);
    MedTalMaaned *mt = MedTalFor(anfo);
    ASSERT_NE(mt, nullptr);
    const MaanedIndeks okt = MaanedTilIndeks(202410);
    mt[okt][15] = 2000;  // time off taken
    mt[okt][17] = 1000;  // care days taken
    tvanfo.AktuelRec = anfo;
    HWND h = Aabn('M');
    StamWS *ws = Ws(h);
    ASSERT_EQ(StamObjekt(ws), anfo);
    if (t.udenfor) {
      for (uint32_t k : {45u, 46u, 47u}) EXPECT_EQ(Item(ws, k), "  --") << k;
    } else {
      for (uint32_t k : {45u, 46u, 47u}) EXPECT_NE(Item(ws, k).find_first_of("0123456789"), std::string::npos) << k;
    }
    // The balances follow the statement period: primo 5, 2 taken, 3 left;
    // care days primo 3, 1 taken, 2 left.
    if (!t.udenfor) {
      EXPECT_EQ(Item(ws, 48), "   5");
      EXPECT_EQ(Item(ws, 49), "   2");
      EXPECT_EQ(Item(ws, 50), "   3");
      EXPECT_EQ(Item(ws, 53), "   3");
      EXPECT_EQ(Item(ws, 54), "   1");
      EXPECT_EQ(Item(ws, 55), "   2");
    } else {
      for (uint32_t k : {48u, 50u, 53u, 55u}) EXPECT_NE(Item(ws, k), "    ") << k;
    }
    uint8_t farve = 0;
    char tekst[kSwitchTekstLen];
    farve = StamItemTekst(ws, kStamHovedArt, 48, 4, tekst);
    EXPECT_EQ(farve, 8);
    DestroyWindow(h);
    tavo::test::PumpUntilIdle();
  }
}

// ==================================================================== activity and room

class StamTalObjekter : public StamTalTest {
 protected:
  // The school's ring system: lesson n from 7:00 + n hours, 45 minutes long.
  static void StandardRing() {
    RisyRec ring{};
    ring.Status = 10;
    for (int i = 0; i < 10; ++i) {
      ring.Starttid[i] = 800 + i * 100;
      ring.Sluttid[i] = 845 + i * 100;
    }
    GlobalIndstillinger.standardRingSystem = Ny(tdrisy, tvrisy, ring);
  }
};

// The subjects of the relations and of the events with a relation; plan
// figures in tenths give the budget of a planned subject, the basis records
// that of the others (their derived-value bit left out).
TEST_F(StamTalObjekter, ActivityCountsAndSubjects) {
  const uint32_t u1 = Rolle("U"), u2 = Rolle("U"), v = Rolle("V");
  const uint32_t f1 = Fag("DA"), f2 = Fag("MA"), f3 = Fag("EN");
  const uint32_t akti = Akti(12, "H2");
  Rec<AktiRec>(tvakti, akti)->Fradato = 20240801;
  Rec<AktiRec>(tvakti, akti)->Tildato = 20250731;
  const uint32_t a1 = Ansat(520, "T1", {{20240801, 20250731}}), a2 = Ansat(521, "T2", {{20240801, 20250731}});
  BuildMedPer();
  Skph(akti, f1, 5000);
  Skph(f2, akti, 3000);  // the key in the other order
  Beg(202441, 1, 1, 2, f2, {{akti, 0, 0, 0, 0}, {0, a1, u1, 0, 0}, {0, a2, u2, 0, 0}});
  Beg(202442, 2, 3, 1, f3, {{akti, 0, 0, 0, 0}, {0, a1, v, 0, 0}});  // no relation: not a row
  EpshRec e{};
  e.Status = 10;
  e.akti_id = akti;
  e.skfa_id = f1;
  e.Startdato = 20240901;
  e.Slutdato = 20241220;
  Ny(tdepsh, tvepsh, e);
  e.Slutdato = 20250930;  // past the activity's end
  Ny(tdepsh, tvepsh, e);
  FfgrundRec g{};
  g.Status = 64;
  g.Aktivitet = akti;
  g.Skolefag = f2;
  g.Budget = FFGRUND_AFLEDT | 6;
  Ny(tdffgrund, tvffgrund, g);
  g.Budget = 4;
  Ny(tdffgrund, tvffgrund, g);
  g.Status = 64 | 8;  // deleted
  Ny(tdffgrund, tvffgrund, g);
  for (uint32_t uge : {3u, 10u, 60u}) {  // the last lies past the period's weeks
    PlanTabPost *p = NyPlanTabPost();
    p->akti = akti;
    p->skfa = f1;
    p->UgeIdx = uge;
    p->PlanLektioner = 45;
  }
  Sorter();
  HWND h = Aabn('K');
  StamWS *ws = Ws(h);
  // Both teachers' roles are "U": one row of 2 + 2 lessons; hours as the
  // event's share.
  const V timer = Timer(ws);
  ASSERT_EQ(timer.size(), 4u);
  EXPECT_EQ(timer[0].substr(0, 15), "Elevlektioner:|");
  EXPECT_EQ(timer[1].substr(0, 16), "Lærerlektioner:|");
  EXPECT_EQ(timer[2].substr(0, 20), "Skemarolle: U|    4|");
  EXPECT_EQ(timer[3].substr(0, 20), "Skemarolle: V|    1|");
  EXPECT_EQ(Celle(ws, STAM_FOCUS_TIMER, 1, 92, 5), "    0");
  uint8_t farve = 0;
  EXPECT_EQ(Fagene(ws), (V{"DA|  1|   5|   8|  -3", "MA|  0|   3|  10|  -7"}));
  Celle(ws, STAM_FOCUS_SKFA, 2, 256, 5, &farve);
  EXPECT_EQ(farve, 39);
  farve = 0;
  Celle(ws, STAM_FOCUS_SKFA, 1, 256, 5, &farve);
  EXPECT_NE(farve, 39);
  // The total rows stand on their own background.
  MoveWindow(h, 0, 0, 720, 1000, TRUE);
  tavo::test::PumpUntilIdle();
  const auto bund = [&](int raekke) {
    return tavo::test::WindowPixel(ws->DWnd[STAM_FOCUS_TIMER].hwndKrop, 1, raekke * 13 + 6);
  };
  ASSERT_NE(FarveTab[32], FarveTab[30]);
  EXPECT_EQ(bund(0), FarveTab[32]);
  EXPECT_EQ(bund(1), FarveTab[32]);
  EXPECT_EQ(bund(2), FarveTab[30]);

  // Sorting by the budget column orders by the figure; the figures follow.
  StamRude &d = ws->DWnd[STAM_FOCUS_SKFA];
  uint32_t knap = 0;
  while (knap < d.KnapAntal && ObjSwitchFeltNr(d.Art, d.Bogstav, d.Layout, d.FeltIndeks[knap]) != 256) ++knap;
  ASSERT_LT(knap, d.KnapAntal);
  SorterStamSkfa(ws, knap);
  SorterStamSkfa(ws, knap);  // descending
  EXPECT_EQ(Fagene(ws), (V{"MA|  0|   3|  10|  -7", "DA|  1|   5|   8|  -3"}));

  // An absence activity shows no lessons, in any row.
  Tekst(Rec<AktiRec>(tvakti, akti)->Type, "OVAK");
  for (uint32_t r = 1; r <= 4; ++r) EXPECT_EQ(Celle(ws, STAM_FOCUS_TIMER, r, 91, 5), "     ") << r;
}

// The student placements of each subject, whether read for one cell, for
// every row of a paint or for every comparison of a sort, are those a plain
// scan of the placement table finds within the activity's dates.
TEST_F(StamTalObjekter, PlacementsPerSubjectInPaintAndSort) {
  const uint32_t f1 = Fag("DA"), f2 = Fag("MA"), f3 = Fag("EN");
  const uint32_t akti = Akti(13, "H3");
  Rec<AktiRec>(tvakti, akti)->Fradato = 20240801;
  Rec<AktiRec>(tvakti, akti)->Tildato = 20250731;
  for (uint32_t f : {f1, f2, f3}) Skph(akti, f, 1000);
  struct Placering {
    uint32_t akti, skfa;
    Dato fra, til;
  };
  const Placering placeringer[] = {
      {akti, f1, 20240801, 20250731}, {akti, f1, 20240901, 20241220}, {akti, f2, 20240801, 20250731},
      {akti, f2, 20240701, 20241220},  // from before the activity
      {akti, f2, 20240901, 20250930},  // past its end
      {akti + 1, f2, 20240901, 20241220}, {akti, f3, 20240801, 20250731}, {akti, f3, 20241001, 20241101},
      {akti, f3, 20250101, 20250731},     {akti, f3, 20250301, 20250401}, {akti, f3, 20250301, 20250302},
  };
  for (const Placering &p : placeringer) {
    EpshRec e{};
    e.Status = 10;
    e.akti_id = p.akti;
    e.skfa_id = p.skfa;
    e.Startdato = p.fra;
    e.Slutdato = p.til;
    Ny(tdepsh, tvepsh, e);
  }
  auto Skanning = [&](uint32_t skfa) {
    int n = 0;
    for (const Placering &p : placeringer)
      n += p.akti == akti && p.skfa == skfa && p.fra >= 20240801 && p.til <= 20250731;
    return n;
  };
  Sorter();
  HWND h = Aabn('K');
  StamWS *ws = Ws(h);
  StamRude &d = ws->DWnd[STAM_FOCUS_SKFA];
  ASSERT_EQ(d.ObjTabAntal, 3u);
  auto Taellinger = [&] {
    std::vector<int> v;
    for (uint32_t i = 1; i <= d.ObjTabAntal; ++i) v.push_back(Skanning(d.ObjTab[i]));
    return v;
  };
  uint32_t knap = 0;
  while (knap < d.KnapAntal && ObjSwitchFeltNr(d.Art, d.Bogstav, d.Layout, d.FeltIndeks[knap]) != 254) ++knap;
  ASSERT_LT(knap, d.KnapAntal);
  SorterStamSkfa(ws, knap);
  EXPECT_EQ(Taellinger(), (std::vector<int>{1, 2, 5}));
  SorterStamSkfa(ws, knap);  // descending
  EXPECT_EQ(Taellinger(), (std::vector<int>{5, 2, 1}));
  for (uint32_t i = 1; i <= d.ObjTabAntal; ++i) {
    char t[8];
    std::snprintf(t, sizeof t, "%3d", Skanning(d.ObjTab[i]));
    EXPECT_EQ(Celle(ws, STAM_FOCUS_SKFA, i, 254, 3), t) << i;
  }
  // A paint shows each row's own count, and one placement more shows at
  // the next paint.
  tavo::test::ClearDrawnTexts();
  InvalidateRect(d.hwndKrop, nullptr, TRUE);
  tavo::test::PumpUntilIdle();
  EXPECT_TRUE(Tegnet(d.hwndKrop, "  5"));
  EXPECT_TRUE(Tegnet(d.hwndKrop, "  2"));
  EXPECT_FALSE(Tegnet(d.hwndKrop, "  6"));
  EpshRec e{};
  e.Status = 10;
  e.akti_id = akti;
  e.skfa_id = f3;
  e.Startdato = 20240801;
  e.Slutdato = 20240901;
  Ny(tdepsh, tvepsh, e);
  tavo::test::ClearDrawnTexts();
  InvalidateRect(d.hwndKrop, nullptr, TRUE);
  tavo::test::PumpUntilIdle();
  EXPECT_TRUE(Tegnet(d.hwndKrop, "  6"));
}

// Events sharing a room cell count once for the roles (a lesson-less row
// by its start time in the ring system); the subjects count every event.
TEST_F(StamTalObjekter, RoomCountsEachCellOnce) {
  const uint32_t a = LokRolle('A'), b = LokRolle('B'), a2 = LokRolle('A');
  const uint32_t f1 = Fag("FY");
  StandardRing();
  const uint32_t rum = Loka(31, "R1");
  Beg(202441, 2, 3, 2, f1, {{0, 0, 0, rum, a}}, 1000, 1045);
  Beg(202441, 2, 3, 1, f1, {{0, 0, 0, rum, b}}, 1000, 1045);    // the same cell
  Beg(202441, 2, 0, 1, 0, {{0, 0, 0, rum, a}}, 1010, 1045);     // lesson 3 by its time
  Beg(202441, 3, 3, 1.5f, f1, {{0, 0, 0, rum, a2}}, 1000, 1045);  // another day
  Beg(202442, 2, 3, 1, 0, {{0, 0, 0, rum, b}}, 1000, 1045);     // the next week
  Beg(202442, 9, 3, 1, 0, {{0, 0, 0, rum, b}}, 1000, 1045);     // no such day
  Sorter();
  AllokerTalTab();
  HWND h = Aabn('L');
  StamWS *ws = Ws(h);
  // Role A: 2 + 1.5 ("A" twice merged); role B: the next week's 1. The
  // total is the room's occupation of the year: three cells held.
  const V timer = Timer(ws);
  ASSERT_EQ(timer.size(), 3u);
  EXPECT_EQ(timer[0], "Lektioner:|    3|    0");
  EXPECT_EQ(timer[1], "Skemarolle: A|    4|    0");
  EXPECT_EQ(timer[2], "Skemarolle: B|    1|    0");
  EXPECT_EQ(Fagene(ws), (V{"FY|   |   5|   0|   5"}));  // 2 + 1 + 1.5, rounded half up
  GlobalIndstillinger.standardRingSystem = 0;
}

// Only the events on the activity's own dates count, its first and last
// day included, Sunday and the last lesson of a day too; a deleted event
// and a row beyond the day's lessons do not. Each event's lessons are a
// power of two, so the sum tells which were counted.
TEST_F(StamTalObjekter, ActivityCountsTheEventsOfItsDates) {
  const uint32_t u = Rolle("U");
  const uint32_t f1 = Fag("DA");
  const uint32_t akti = Akti(15, "H5");
  Rec<AktiRec>(tvakti, akti)->Fradato = 20241009;  // Wednesday of week 41
  Rec<AktiRec>(tvakti, akti)->Tildato = 20241115;  // Friday of week 46
  const uint32_t a1 = Ansat(560, "KAN", {{20240801, 20250731}});
  BuildMedPer();
  Skph(akti, f1, 1000);
  struct Haendelse {
    Uge uge;
    uint8_t dag, lektion;
    float std;
    bool slettet;
  } haendelser[] = {
      {202441, 2, 1, 1, false},    // the day before
      {202441, 3, 1, 2, false},    // the first day
      {202443, 7, 1, 4, false},    // a Sunday
      {202444, 1, 48, 8, false},   // the day's last lesson
      {202444, 2, 49, 16, false},  // past the day's lessons
      {202445, 1, 1, 32, true},    // deleted
      {202446, 5, 1, 64, false},   // the last day
      {202446, 6, 1, 128, false},  // the day after
  };
  for (const Haendelse &e : haendelser) {
    Beg(e.uge, e.dag, e.lektion, e.std, f1, {{akti, 0, 0, 0, 0}, {0, a1, u, 0, 0}});
    if (!e.slettet) continue;
    TabVar *b = SkemabegBucket(e.uge);
    for (uint32_t r = b->wRecCnt - 2; r < b->wRecCnt; ++r)
      reinterpret_cast<SkeRec *>(GetRec(&tdske, b, r))->Status |= SKE_SLETTET;
  }
  Sorter();
  tvakti.AktuelRec = akti;
  HWND h = Aabn('K');
  StamWS *ws = Ws(h);
  ASSERT_EQ(StamObjekt(ws), akti);
  const V timer = Timer(ws);
  ASSERT_EQ(timer.size(), 3u);
  EXPECT_EQ(timer[2].substr(0, 20), "Skemarolle: U|   78|");  // 2 + 4 + 8 + 64
}

// An activity's subjects are those of its live relations, each once with
// the lessons of its first relation, an event of one of them adding no
// row: a free record, the deleted statuses, a relation without a subject
// and an event without one give no row.
TEST_F(StamTalObjekter, ActivitySubjectsOfLiveRelationsOnly) {
  const uint32_t akti = Akti(16, "H6");
  struct Relation {
    const char *fag;
    uint8_t status;
    bool vist;
  } relationer[] = {
      {"S0", 0, false},  {"S10", 10, true}, {"S30", 30, true},    {"S31", 31, false}, {"S35", 35, false},
      {"S39", 39, false}, {"S40", 40, true}, {"S131", 131, false}, {"S132", 132, false},
  };
  std::vector<uint32_t> fag;
  for (const Relation &r : relationer) fag.push_back(Fag(r.fag));
  for (size_t i = 0; i < fag.size(); ++i) Rec<SkphRec>(tvskph, Skph(akti, fag[i], 2000))->Status = relationer[i].status;
  Skph(akti, 0, 3000);       // no subject
  Skph(akti, fag[1], 5000);  // the first live subject again
  Beg(202441, 1, 1, 1, fag[1], {{akti, 0, 0, 0, 0}});  // an event of a subject already listed
  Beg(202441, 2, 1, 1, 0, {{akti, 0, 0, 0, 0}});       // an event without a subject
  Sorter();
  tvakti.AktuelRec = akti;
  HWND h = Aabn('K');
  StamWS *ws = Ws(h);
  ASSERT_EQ(StamObjekt(ws), akti);
  V vist;
  for (const Relation &r : relationer)
    if (r.vist) vist.push_back(std::string(r.fag) + "|  0|   2|   0|   2");
  EXPECT_EQ(Fagene(ws), vist);
}

// The plan budget of an activity's subject sums the plan records of the
// weeks of its dates, the first and the last week included; a record of
// another activity, of no subject or of no lessons adds nothing, and one
// of a subject without a relation makes a row of its own.
TEST_F(StamTalObjekter, ActivityPlanBudgetOfItsWeeks) {
  const uint32_t f1 = Fag("DA"), f2 = Fag("MA"), f3 = Fag("EN");
  const uint32_t akti = Akti(18, "H8");
  Rec<AktiRec>(tvakti, akti)->Fradato = 20241009;  // week 41
  Rec<AktiRec>(tvakti, akti)->Tildato = 20241115;  // week 46
  Skph(akti, f1, 1000);
  struct Plan {
    uint32_t akti, skfa;
    Uge uge;
    uint32_t tiendedele;
  } planer[] = {
      {akti, f1, 202440, 10},       // the week before
      {akti, f1, 202447, 80},       // the week after
      {akti + 1, f1, 202443, 160},  // another activity
      {akti, 0, 202443, 320},       // no subject
      {akti, f3, 202443, 0},        // no lessons
      {akti, f2, 202442, 10},       // a subject without a relation
      {akti, f1, 202441, 20},       // the first week
      {akti, f1, 202446, 40},       // the last week
  };
  for (const Plan &p : planer) {
    PlanTabPost *e = NyPlanTabPost();
    e->akti = p.akti;
    e->skfa = p.skfa;
    e->UgeIdx = UgeTilIndeks(p.uge);
    e->PlanLektioner = p.tiendedele;
  }
  Sorter();
  tvakti.AktuelRec = akti;
  HWND h = Aabn('K');
  ASSERT_EQ(StamObjekt(Ws(h)), akti);
  EXPECT_EQ(Fagene(Ws(h)), (V{"DA|  0|   1|   6|  -5", "MA|  0|   0|   1|  -1"}));  // 2 + 4
}

// ==================================================================== the figures' period

// The dates the counts cover: an activity's own dates, an employee's
// statement period, a room's calendar year of the shown week, each cut to
// the schedule's period (1 Aug 2024 to 31 Jul 2025) and, with the per-year
// settings, to the calendar year.
TEST_F(StamTalObjekter, PeriodOfTheFigures) {
  struct Tilfaelde {
    char bogstav;
    Dato aktiFra, aktiTil;
    Uge uge;
    bool prAar;
    bool ok;
    Dato fra, til;
  } tabel[] = {
      {'K', 0, 0, 202441, false, true, 20240801, 20250731},  // no dates: the schedule's period
      {'K', 20240901, 20250331, 202441, false, true, 20240901, 20250331},
      {'K', 20240601, 20251231, 202441, false, true, 20240801, 20250731},
      {'K', 20240901, 20250331, 202441, true, true, 20240901, 20241231},
      {'K', 20240901, 20250331, 202511, true, true, 20250101, 20250331},
      {'K', 20250101, 20250101, 202441, false, true, 20250101, 20250101},  // one day
      {'K', 20250801, 20250901, 202441, false, false, 0, 0},             // after the schedule's period
      {'M', 0, 0, 202441, false, true, 20240801, 20241031},
      {'M', 0, 0, 202446, false, true, 20241101, 20250228},
      {'M', 0, 0, 202511, false, true, 20250301, 20250731},
      {'M', 0, 0, 202441, true, true, 20240801, 20241231},
      {'M', 0, 0, 202511, true, true, 20250101, 20250731},
      {'L', 0, 0, 202441, false, true, 20240801, 20241231},
      {'L', 0, 0, 202511, false, true, 20250101, 20250731},
  };
  const uint32_t akti = Akti(14, "H4");
  const uint32_t anfo =
      Ansat(550, "PER", {{20240801, 20241031}, {20241101, 20250228}, {20250301, 20250731}});
  const uint32_t rum = Loka(32, "R2");
  BuildMedPer();
  tvakti.AktuelRec = akti;
  tvanfo.AktuelRec = anfo;
  tvloka.AktuelRec = rum;
  StamWS *ws[3] = {Ws(Aabn('K')), Ws(Aabn('M')), Ws(Aabn('L'))};
  ASSERT_EQ(StamObjekt(ws[0]), akti);
  ASSERT_EQ(StamObjekt(ws[1]), anfo);
  ASSERT_EQ(StamObjekt(ws[2]), rum);
  const UgeIndeks idag = SkemaPeriode.AktuelUgeIndeks;
  for (const Tilfaelde &t : tabel) {
    SCOPED_TRACE(std::string(1, t.bogstav) + " " + std::to_string(t.aktiFra) + "-" + std::to_string(t.aktiTil) +
                 " week " + std::to_string(t.uge) + (t.prAar ? " per year" : ""));
    Rec<AktiRec>(tvakti, akti)->Fradato = t.aktiFra;
    Rec<AktiRec>(tvakti, akti)->Tildato = t.aktiTil;
    SkemaPeriode.AktuelUgeIndeks = UgeTilIndeks(t.uge);
    GlobalIndstillinger.aktisumperaar = GlobalIndstillinger.anfosumperaar = t.prAar;
    Dato fra = 1, til = 1;
    const bool ok = StamTalPeriode(ws[t.bogstav == 'K' ? 0 : t.bogstav == 'M' ? 1 : 2], &fra, &til);
    EXPECT_EQ(ok, t.ok);
    if (t.ok) {
      EXPECT_EQ(fra, t.fra);
      EXPECT_EQ(til, t.til);
    }
  }
  GlobalIndstillinger.aktisumperaar = GlobalIndstillinger.anfosumperaar = 0;
  SkemaPeriode.AktuelUgeIndeks = idag;

  // No period without an object, a live activity, a schedule or a place
  // for the answer.
  Dato fra = 0, til = 0;
  EXPECT_FALSE(StamTalPeriode(ws[0], nullptr, &til));
  EXPECT_FALSE(StamTalPeriode(ws[0], &fra, nullptr));
  const uint32_t antal = SkemaPeriode.AntalUger;
  SkemaPeriode.AntalUger = 0;
  EXPECT_FALSE(StamTalPeriode(ws[2], &fra, &til));
  SkemaPeriode.AntalUger = antal;
  StamRude &stam = ws[2]->DWnd[STAM_FOCUS_STAM];
  const uint32_t aktuel = stam.Objekt.Aktuel;
  stam.Objekt.Aktuel = 0;
  EXPECT_FALSE(StamTalPeriode(ws[2], &fra, &til));
  stam.Objekt.Aktuel = aktuel;
  Rec<AktiRec>(tvakti, akti)->Status = 0;  // deleted under the open window
  EXPECT_FALSE(StamTalPeriode(ws[0], &fra, &til));
}

// A room's subject sums an event's standard lessons (one when it has
// none) or, with the standard lesson set, its minutes in standard lessons.
TEST_F(StamTalObjekter, RoomSubjectSumsPerStandardLesson) {
  struct Tilfaelde {
    uint8_t standard;
    int32_t laengde;
    float std;
    Klokkeslaet start, slut;
    const char *sum;
  } tabel[] = {
      {0, 45, 0, 800, 845, "   1"},    // no standard lessons: one
      {0, 45, 2.4f, 800, 845, "   2"},  // the setting off: the event's own
      {1, 45, 1, 800, 930, "   2"},    // 90 minutes
      {1, 30, 1, 1000, 1130, "   3"},  // 90 minutes of 30
      {1, 0, 3, 800, 930, "   3"},     // no length: the event's own
  };
  const uint32_t f1 = Fag("KE");
  uint32_t id = 40;
  for (const Tilfaelde &t : tabel) {
    SCOPED_TRACE(std::to_string(t.standard) + " " + std::to_string(t.laengde) + " " + std::to_string(t.std) + " " +
                 std::to_string(t.start) + "-" + std::to_string(t.slut));
    const uint32_t rum = Loka(id, std::to_string(id).c_str());
    ++id;
    Beg(202441, 2, 3, t.std, f1, {{0, 0, 0, rum, 0}}, t.start, t.slut);
    Sorter();
    GlobalIndstillinger.standardlektion = t.standard;
    GlobalIndstillinger.standardlektionslengde = t.laengde;
    tvloka.AktuelRec = rum;
    HWND h = Aabn('L');
    ASSERT_EQ(StamObjekt(Ws(h)), rum);
    EXPECT_EQ(Fagene(Ws(h)), (V{std::string("KE|   |") + t.sum + "|   0|" + t.sum}));
    DestroyWindow(h);
  }
  GlobalIndstillinger.standardlektion = 0;
  GlobalIndstillinger.standardlektionslengde = 0;
}

// A room's role counts take each cell of the week once: a row without a
// lesson by its start time in the ring system, the first lesson and the
// last lesson of Sunday too.
TEST_F(StamTalObjekter, RoomRoleCellsOfTheWholeWeek) {
  const uint32_t a = LokRolle('A');
  StandardRing();
  const uint32_t rum = Loka(33, "R3");
  Beg(202441, 1, 1, 1, 0, {{0, 0, 0, rum, a}});                // the first lesson
  Beg(202441, 2, 0, 2, 0, {{0, 0, 0, rum, a}}, 1200, 1245);    // lesson 5 by its time
  Beg(202441, 7, 48, 4, 0, {{0, 0, 0, rum, a}});               // Sunday's last lesson
  Beg(202441, 1, 0, 8, 0, {{0, 0, 0, rum, a}}, 805, 845);      // by its time the first lesson again
  // The planning figures are an activity's or an employee's, never a
  // room's, whatever number the record carries.
  PlanTabPost *p = NyPlanTabPost();
  p->akti = p->anfo = rum;
  p->skfa = Fag("PL");
  p->UgeIdx = UgeTilIndeks(202441);
  p->PlanLektioner = 50;
  Sorter();
  AllokerTalTab();
  tvloka.AktuelRec = rum;
  HWND h = Aabn('L');
  StamWS *ws = Ws(h);
  ASSERT_EQ(StamObjekt(ws), rum);
  const V timer = Timer(ws);
  ASSERT_EQ(timer.size(), 2u);
  EXPECT_EQ(timer[1], "Skemarolle: A|    7|    0");  // 1 + 2 + 4
  EXPECT_EQ(Fagene(ws), V{});
  GlobalIndstillinger.standardRingSystem = 0;
}

// ==================================================================== schedulers and windows

TEST_F(StamTalObjekter, SchedulersOfTheObjectInRightsOrder) {
  const uint32_t anfo = Ansat(530, "SKE", {{20240801, 20250731}});
  BuildMedPer();
  auto ins = [](int32_t nr, const char *navn) {
    InsRec i{};
    i.Status = 10;
    i.Tavonr = nr;
    Tekst(i.Navn, navn);
    return Ny(tdins, tvins, i);
  };
  const uint32_t i3 = ins(3, "Tre"), i5 = ins(5, "Fem"), iEgen = ins(kEgenIns, "Egen");
  (void)iEgen;
  ins(7, "Syv");
  auto ret = [](int32_t nr, char art, uint32_t id) {
    RetRec r{};
    r.Status = 10;
    r.Tavonr = nr;
    r.Art = art;
    r.Id = id;
    Ny(tdret, tvret, r);
  };
  const uint32_t id = Rec<AnfoRec>(tvanfo, anfo)->id;
  ret(5, 'M', id);
  ret(kEgenIns, 'M', id);  // this installation
  ret(7, 'L', id);         // a room of the same number
  ret(3, 'M', id);
  ret(7, 'M', id + 1);     // another employee
  HWND h = Aabn('M');
  const StamRude &d = Ws(h)->DWnd[STAM_FOCUS_INS];
  ASSERT_EQ(d.ObjTabAntal, 2u);
  EXPECT_EQ(d.ObjTab[1], i5);
  EXPECT_EQ(d.ObjTab[2], i3);
}

// Each window counts into its own table: the second window's rebuild and
// close leave the first one's counts whole (the sanitizer build sees any
// read of freed memory).
TEST_F(StamTalObjekter, TwoWindowsKeepTheirOwnCounts) {
  const uint32_t u = Rolle("U"), v = Rolle("V");
  const uint32_t akti = Akti(13, "H3");
  const uint32_t a1 = Ansat(540, "EN", {{20240801, 20250731}}), a2 = Ansat(541, "TO", {{20240801, 20250731}});
  BuildMedPer();
  Beg(202441, 1, 1, 2, 0, {{akti, 0, 0, 0, 0}, {0, a1, u, 0, 0}});
  Beg(202441, 2, 1, 3, 0, {{akti, 0, 0, 0, 0}, {0, a2, v, 0, 0}});
  Sorter();
  tvanfo.AktuelRec = a1;
  HWND h1 = Aabn('M');
  ASSERT_EQ(StamObjekt(Ws(h1)), a1);
  tvanfo.AktuelRec = a2;
  HWND h2 = Aabn('M');
  ASSERT_EQ(StamObjekt(Ws(h2)), a2);
  EXPECT_EQ(Timer(Ws(h1)), (V{"Lærerlektioner:|    2|    2", "Skemarolle: U|    2|    2"}));
  EXPECT_EQ(Timer(Ws(h2)), (V{"Lærerlektioner:|    3|    3", "Skemarolle: V|    3|    3"}));
  DestroyWindow(h2);
  MoveWindow(h1, 0, 0, 720, 1000, TRUE);  // room for every counts row
  tavo::test::PumpUntilIdle();
  tavo::test::ClearDrawnTexts();
  SendMessageA(h1, STAM_TEGN_ALT, 0, 0);
  const HWND krop = Ws(h1)->DWnd[STAM_FOCUS_TIMER].hwndKrop;
  EXPECT_TRUE(Tegnet(krop, "Skemarolle: U"));
  EXPECT_FALSE(Tegnet(krop, "Skemarolle: V"));
  EXPECT_EQ(Timer(Ws(h1)), (V{"Lærerlektioner:|    2|    2", "Skemarolle: U|    2|    2"}));
}

}  // namespace
