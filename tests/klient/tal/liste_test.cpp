#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "BESKEDER.h"
#include "DATO.h"
#include "INDSTIL.h"
#include "KATALOG.h"
#include "LISTETAL.h"
#include "OPTAEL.h"
#include "RECPRED.h"
#include "SIDEFIL.h"
#include "TALTAB.h"
#include "../data/pred_tabeller.h"
#include "windows.h"

namespace {

// A small school over two calendar years: the current date is Tuesday
// 15 October 2024 (week 42), and the lesson view shows Monday to Friday,
// lessons 1 to 10.
class ListeTal : public ::testing::Test {
 protected:
  VisningsTilstandRec gemt[kAntalVisninger];

  void SetUp() override {
    predtest::TommeTabeller();
    TomSkemabeg();
    TomTimoak();
    InitPeriode(20240101, 20251231, 20240101);
    SaetAktuelDato(20241015);
    StandardIndstillinger();
    GlobalIndstillinger.anfosumperaar = 1;  // statement period: the calendar year
    memcpy(gemt, VisningsTilstand, sizeof gemt);
    VisningsTilstand[VISNING_LEKTION] = {1, 10, 6, 0, 1, 5};
  }
  void TearDown() override {
    memcpy(VisningsTilstand, gemt, sizeof gemt);
    FreeAlleTalTabeller();
    FreeAnfoAktiGrund(&AnfoAktiGrund);
    TomSkemabeg();
    TomTimoak();
    predtest::FrigivAlle();
    StandardIndstillinger();
  }

  static uint32_t NyTimetype(const char *type) {
    HontityRec h{};
    memcpy(h.timetype, type, strlen(type));
    h.Status = 10;
    return predtest::Ny(tdhontity, tvhontity, h);
  }
  // An opening value of an hour type for an employment at a date.
  static void NyPrimotal(uint32_t ht, uint32_t anfo, Dato dato, int32_t enh) {
    PrimotalRec p{};
    p.hontity_id = ht;
    p.anfo_id = anfo;
    p.Dato = dato;
    p.Enheder = enh;
    p.Status = 10;
    predtest::Ny(tdprimotal, tvprimotal, p);
  }
  uint32_t NyRolle(const char *rolle, char timeposter = 'J') {
    SkemarolRec r{};
    r.id = 100 + tvskemarol.wRecCnt;
    predtest::Tekst(r.Rolle, rolle);
    r.Status = 10;
    r.Genererer_timeposter = timeposter;
    return predtest::Ny(tdskemarol, tvskemarol, r);
  }
  uint32_t NyAnfo(uint32_t meda = 0) {
    AnfoRec f{};
    f.id = 6000 + tvanfo.wRecCnt;
    f.meda_id = meda;
    f.Status = 10;
    return predtest::Ny(tdanfo, tvanfo, f);
  }
  uint32_t NyAkti(const char *navn, const char *type = "UV") {
    AktiRec a{};
    a.id = 1000 + tvakti.wRecCnt;
    predtest::Tekst(a.Aktivitet, navn);
    predtest::Tekst(a.Type, type);
    a.Status = 10;
    a.Aflyst = 'N';
    return predtest::Ny(tdakti, tvakti, a);
  }
  uint32_t NyLoka() {
    LokaRec l{};
    l.id = 7000 + tvloka.wRecCnt;
    l.Status = 10;
    return predtest::Ny(tdloka, tvloka, l);
  }

  struct Del {
    uint32_t akti, anfo, rol, loka;
  };
  // One event of the given participants; its first row number.
  uint32_t NyBeg(Uge uge, uint8_t dag, uint8_t lektion, Klokkeslaet start, Klokkeslaet slut, float std,
                 std::initializer_list<Del> dele, uint32_t status = SKE_EGEN) {
    TabVar *b = SkemabegBucket(uge);
    uint32_t forste = 0;
    for (const Del &d : dele) {
      b->FoersteLedige = b->wRecCnt;
      const uint32_t n = NewRec(&tdske, b);
      SkeRec *s = reinterpret_cast<SkeRec *>(GetRec(&tdske, b, n));
      if (!forste) forste = n;
      s->id = 900000 + forste;
      s->Status = status;
      s->akti_id = d.akti;
      s->anfo_id = d.anfo;
      s->skemarol_id = d.rol;
      s->loka_id = d.loka;
      s->Dag = dag;
      s->Lektion = lektion;
      s->Starttid = start;
      s->Sluttid = slut;
      s->Antal_std_lektioner = std;
      s->Forste = forste;
    }
    return forste;
  }
};

TEST_F(ListeTal, PeriodKinds) {
  const UgeIndeks w = UgeTilIndeks(202442);
  struct {
    int art;
    uint8_t ugedag;
    Dato nedre, oevre, fra, til;
    uint32_t celler;
  } tabel[] = {
      {TALPER_UGE, 0, 20240101, 20251231, 20241014, 20241020, 50},
      {TALPER_UGE, 2, 20240101, 20251231, 20241014, 20241020, 10},
      {TALPER_UGE, 0, 20241016, 20241018, 20241016, 20241018, 50},  // cut to the bounds
      {TALPER_AKK, 0, 20240801, 20251231, 20240801, 20241020, 50},
      {TALPER_DAG, 2, 20240801, 20251231, 20240801, 20241015, 6},
      {TALPER_IALT, 0, 20240801, 20250731, 20240801, 20250731, 50},
      {TALPER_FOER, 0, 20240801, 20251231, 20240801, 20241013, 0},
      {TALPER_EFTER, 0, 20240801, 20250731, 20241014, 20250731, 0},
      {TALPER_PERIODE, 0, 20240801, 20250731, 20240801, 20250731, 50},
  };
  for (const auto &t : tabel) {
    VisningsTilstand[VISNING_LEKTION].Ugedag = t.ugedag;
    TalPeriodeRec p{};
    TalPeriode(0, t.art, w, t.nedre, t.oevre, &p);
    EXPECT_EQ(p.Fra, t.fra) << t.art;
    EXPECT_EQ(p.Til, t.til) << t.art;
    EXPECT_EQ(p.CellerPrDag, t.celler) << t.art;
    EXPECT_EQ(p.FraIdx, UgeTilIndeks([&] { Uge u; DatoTilUge(t.fra, &u, nullptr); return u; }()));
  }
  TalPeriodeRec p{};
  TalPeriode(0, TALPER_IALT, w, 20231201, 20260110, &p);
  EXPECT_EQ(p.FraIdx, 0u);
  EXPECT_EQ(p.TilIdx, SkemaPeriode.AntalUger + 1);
}

TEST_F(ListeTal, WeekLessonsOfTeachingRows) {
  const uint32_t u = NyRolle("U1"), ak = NyRolle("ak"), s = NyRolle("S"), v = NyRolle("V");
  const uint32_t f = NyAnfo(), anden = NyAnfo();
  const UgeIndeks w = UgeTilIndeks(202442);
  EXPECT_EQ(AnfoUgeLektioner(0, f, w), 0);  // a week without rows

  NyBeg(202442, 1, 1, 800, 845, 1.5f, {{0, f, u, 0}});
  NyBeg(202442, 2, 1, 800, 845, 0.0f, {{0, f, ak, 0}});            // no value: one lesson
  NyBeg(202442, 3, 1, 800, 845, 2.0f, {{0, f, s, 0}});             // not teaching
  NyBeg(202442, 4, 1, 800, 845, 2.0f, {{0, anden, u, 0}});         // someone else
  NyBeg(202442, 5, 1, 800, 845, 2.0f, {{0, f, v, 0}}, SKE_EGEN | SKE_SLETTET);
  NyBeg(202443, 1, 1, 800, 845, 2.0f, {{0, f, v, 0}});             // next week
  EXPECT_EQ(AnfoUgeLektioner(0, f, w), 2500);
  EXPECT_EQ(AnfoUgeLektioner(0, f, w + 1), 2000);
  EXPECT_EQ(AnfoUgeLektioner(0, f, 0), 0);
  EXPECT_EQ(AnfoUgeLektioner(0, f, SkemaPeriode.AntalUger + 1), 0);
}

TEST_F(ListeTal, ThreeWeekHours) {
  const uint32_t u = NyRolle("U"), s = NyRolle("S");
  const uint32_t f = NyAnfo();
  NyBeg(202439, 1, 1, 800, 1000, 1, {{0, f, u, 0}});  // w - 3: outside
  NyBeg(202440, 1, 1, 800, 845, 1, {{0, f, u, 0}});
  NyBeg(202441, 1, 1, 800, 1000, 1, {{0, f, s, 0}});  // not teaching
  NyBeg(202442, 3, 2, 900, 1030, 1, {{0, f, u, 0}});
  float t = -1;
  EXPECT_TRUE(AnfoTreUgerTimer(0, f, UgeTilIndeks(202442), &t));
  EXPECT_FLOAT_EQ(t, 135.0f / 60.0f);
  t = -1;
  EXPECT_FALSE(AnfoTreUgerTimer(0, f, 1, &t));  // below week 2: no value
  EXPECT_FALSE(AnfoTreUgerTimer(0, f, 0, &t));
  EXPECT_EQ(t, -1);
  EXPECT_TRUE(AnfoTreUgerTimer(0, f, 2, &t));
  EXPECT_EQ(t, 0);
}

TEST_F(ListeTal, RoomOccupationCountsASlotOnce) {
  const uint32_t rum = NyLoka(), andet = NyLoka();
  const Uge uge = 202442;
  NyBeg(uge, 2, 3, 900, 945, 0.0f, {{0, 0, 0, rum}});               // 1.0
  NyBeg(uge, 2, 3, 900, 945, 2.0f, {{0, 0, 0, rum}});               // same slot
  NyBeg(uge, 2, 4, 950, 1035, 1.5f, {{0, 0, 0, rum}, {0, 0, 0, andet}});
  NyBeg(uge, 3, 4, 950, 1035, 1.0f, {{0, 0, 0, rum}}, SKE_EGEN | SKE_SLETTET);
  NyBeg(uge, 6, 2, 900, 945, 1.0f, {{0, 0, 0, rum}});               // Saturday, lesson 2
  NyBeg(uge, 7, 9, 900, 945, 1.0f, {{0, 0, 0, rum}});               // Sunday, lesson 9
  NyBeg(uge, 7, 12, 900, 945, 1.0f, {{0, 0, 0, rum}});              // past the lessons shown
  EXPECT_EQ(LokaBelaegning(0, rum, TALPER_UGE), 6);  // whole week: 50 cells a day, all count: 5.5
  EXPECT_EQ(LokaBelaegning(0, andet, TALPER_UGE), 2);  // 1.5
  VisningsTilstand[VISNING_LEKTION].Ugedag = 2;  // one day shown: 10 lessons a day
  EXPECT_EQ(LokaBelaegning(0, rum, TALPER_UGE), 5);  // lesson 12 left out: 4.5
  VisningsTilstand[VISNING_LEKTION].SidsteSlot = 8;
  EXPECT_EQ(LokaBelaegning(0, rum, TALPER_UGE), 4);  // and now lesson 9 too: 3.5
  GlobalIndstillinger.standardlektion = 1;
  GlobalIndstillinger.standardlektionslengde = 15;
  EXPECT_EQ(LokaBelaegning(0, rum, TALPER_UGE), 6);  // 45 / 15 in place of 1.0: 5.5

  // A row without a lesson number takes the lesson of its start time in
  // the default ring system: lesson 3 on Tuesday, held already.
  GlobalIndstillinger.standardlektion = 0;
  RisyRec ring{};
  ring.Status = 10;
  for (int i = 0; i < 10; ++i) {
    ring.Starttid[i] = 800 + i * 50;  // 0800, 0850, 0940 ...
    ring.Sluttid[i] = 845 + i * 50;
  }
  ring.Starttid[2] = 900;
  GlobalIndstillinger.standardRingSystem = predtest::Ny(tdrisy, tvrisy, ring);
  NyBeg(uge, 2, 0, 910, 945, 3.0f, {{0, 0, 0, rum}});
  EXPECT_EQ(LokaBelaegning(0, rum, TALPER_UGE), 4);
  NyBeg(uge, 1, 0, 1300, 1345, 3.0f, {{0, 0, 0, rum}});  // in no lesson: its own slot
  EXPECT_EQ(LokaBelaegning(0, rum, TALPER_UGE), 7);

  // The room's figures of one event, with its role.
  const uint32_t forste = NyBeg(202450, 1, 1, 800, 845, 2.0f, {{0, 0, 0, rum}, {0, 0, 0, andet}});
  TabVar *b = SkemabegBucket(202450);
  ASSERT_NE(b, nullptr);
  reinterpret_cast<SkeRec *>(GetRec(&tdske, b, forste))->lokrolle_id = 4;
  int32_t lek = 0;
  RolleTalListe roller{};
  EXPECT_TRUE(SkemabegObjektTal(202450 / 100 - SkemaPeriode.BaseAar, 50, forste + 1, 'L', rum, nullptr, &lek,
                                nullptr, &roller, false));
  EXPECT_EQ(lek, 2000);
  ASSERT_EQ(roller.Antal, 1u);
  EXPECT_EQ(roller.Post[0].rolle, 4u);
  EXPECT_EQ(roller.Post[0].Lektioner, 2000);

  AllokerLokaTalTab();
  LokaSumTab[static_cast<size_t>(rum) * TalDim.Y + IndeksTilAarOffset(SkemaPeriode.AktuelUgeIndeks)] = 2500;
  EXPECT_EQ(LokaBelaegning(0, rum, TALPER_IALT), 3);
  EXPECT_EQ(LokaBelaegning(0, 999, TALPER_IALT), 0);
}

TEST_F(ListeTal, EmploymentAndActivityFiguresOfTheWeek) {
  const uint32_t u = NyRolle("U"), nej = NyRolle("U", 'N');
  GlobalIndstillinger.taelmedabooking = 0;
  GlobalIndstillinger.taelaktibooking = 0;
  const uint32_t f = NyAnfo(), g = NyAnfo();
  const uint32_t hold = NyAkti("hold"), ovak = NyAkti("syg", "OVAK");
  const uint32_t rum = NyLoka();
  NyBeg(202442, 1, 1, 800, 930, 1.5f, {{hold, 0, 0, 0}, {0, f, u, 0}, {0, g, nej, 0}, {0, 0, 0, rum}});
  NyBeg(202442, 2, 1, 800, 845, 1.0f, {{ovak, 0, 0, 0}, {0, f, u, 0}});
  NyBeg(202441, 2, 1, 800, 845, 1.0f, {{hold, 0, 0, 0}, {0, f, u, 0}});  // the week before
  const UgeIndeks w = UgeTilIndeks(202442);

  float timer = 0;
  int32_t lek = 0;
  RolleTalListe roller{};
  ASSERT_TRUE(AnfoPeriodeTal(0, f, w, &timer, &lek, TALPER_UGE, &roller));
  EXPECT_EQ(lek, 2500);
  ASSERT_EQ(roller.Antal, 1u);
  EXPECT_EQ(roller.Post[0].rolle, u);
  EXPECT_EQ(roller.Post[0].Lektioner, 2500);
  lek = 0;
  ASSERT_TRUE(AnfoPeriodeTal(0, g, w, &timer, &lek, TALPER_UGE));
  EXPECT_EQ(lek, 0);  // its role makes no time postings
  GlobalIndstillinger.taelmedabooking = 1;
  ASSERT_TRUE(AnfoPeriodeTal(0, g, w, &timer, &lek, TALPER_UGE));
  EXPECT_EQ(lek, 1500);

  // The activity: two teachers on 1.5 lessons; the absence activity gives
  // pupil lessons only.
  SaetAktuelDato(20241018);
  AktiRec *a = TabRec<AktiRec>(tvakti, hold);
  a->Fradato = 20240101;
  a->Tildato = 20251231;
  float post = 0, beg = 0;
  int32_t laerer = 0, elev = 0;
  AktiPeriodeTal(0, hold, &post, &beg, &laerer, &elev, TALPER_UGE);
  EXPECT_EQ(elev, 1500);
  EXPECT_EQ(laerer, 3000);
  EXPECT_EQ(post, 0);
  laerer = elev = 0;
  AktiPeriodeTal(0, ovak, &post, &beg, &laerer, &elev, TALPER_UGE);
  EXPECT_EQ(elev, 0);
  EXPECT_EQ(laerer, 0);
  laerer = elev = 0;
  AktiPeriodeTal(0, hold, &post, &beg, &laerer, &elev, TALPER_AKK);  // from the activity's start
  EXPECT_EQ(elev, 2500);
  EXPECT_EQ(laerer, 4000);
  AktiPeriodeTal(0, 0, &post, &beg, &laerer, &elev, TALPER_UGE);
  AktiPeriodeTal(0, 999, &post, &beg, &laerer, &elev, TALPER_UGE);
  EXPECT_EQ(elev, 2500);

  // A statement period outside the schedule period gives no figures.
  InitPeriode(20240301, 20251231, 20240301);
  SaetAktuelDato(20241018);
  EXPECT_FALSE(AnfoPeriodeTal(0, f, w, &timer, &lek, TALPER_UGE));
}

TEST_F(ListeTal, EventFiguresOfOneObject) {
  GlobalIndstillinger.taelmedabooking = 0;
  const uint32_t ja = NyRolle("U"), nej = NyRolle("U", 'N');
  const uint32_t f = NyAnfo(), g = NyAnfo();
  const uint32_t stjerne = NyAkti("*fri"), ovak = NyAkti("syg", "OVAK"), hold = NyAkti("hold");
  const Uge uge = 202442;
  const uint8_t aar = static_cast<uint8_t>(uge / 100 - SkemaPeriode.BaseAar);
  const uint32_t e1 = NyBeg(uge, 1, 1, 800, 845, 2.0f, {{stjerne, 0, 0, 0}, {0, f, nej, 0}, {0, g, ja, 0}});
  const uint32_t e2 = NyBeg(uge, 2, 1, 800, 845, 1.0f, {{ovak, 0, 0, 0}, {0, f, ja, 0}});
  const uint32_t e3 = NyBeg(uge, 3, 1, 800, 845, 1.0f, {{hold, 0, 0, 0}, {0, f, ja, 0}, {0, g, ja, 0}});

  // A star activity: its employments count by the star setting alone.
  struct {
    uint8_t stjerneMeda;
    uint32_t anfo;
    int32_t lek;
  } tabel[] = {{1, f, 2000}, {1, g, 2000}, {0, f, 0}, {0, g, 0}};
  for (const auto &t : tabel) {
    GlobalIndstillinger.taelstjernemeda = t.stjerneMeda;
    int32_t lek = 0;
    SkemabegObjektTal(aar, 42, e1, 'M', t.anfo, nullptr, &lek, nullptr, nullptr, false);
    EXPECT_EQ(lek, t.lek) << int(t.stjerneMeda) << " " << t.anfo;
  }

  // An absence activity counts its lessons only with the flag, never
  // teacher lessons.
  int32_t lek = 0, laerer = 0;
  SkemabegObjektTal(aar, 42, e2, 'K', ovak, nullptr, &lek, &laerer, nullptr, false);
  EXPECT_EQ(lek, 0);
  SkemabegObjektTal(aar, 42, e2, 'K', ovak, nullptr, &lek, &laerer, nullptr, true);
  EXPECT_EQ(lek, 1000);
  EXPECT_EQ(laerer, 0);

  // Two teachers: the pupil lesson once, teacher lessons twice, and each
  // employment's role line.
  lek = laerer = 0;
  RolleTalListe roller{};
  SkemabegObjektTal(aar, 42, e3 + 2, 'K', hold, nullptr, &lek, &laerer, &roller, true);
  EXPECT_EQ(lek, 1000);
  EXPECT_EQ(laerer, 2000);
  ASSERT_EQ(roller.Antal, 1u);  // both on the same role
  EXPECT_EQ(roller.Post[0].rolle, ja);
  EXPECT_EQ(roller.Post[0].Lektioner, 2000);
}

TEST_F(ListeTal, PostingHoursWorkingTimeAndOpeningValues) {
  const uint32_t meda = predtest::Ny(tdmeda, tvmeda, MedaRec{});
  const uint32_t f = NyAnfo(meda), g = NyAnfo(meda);
  const uint32_t plus = NyAkti("+fri");
  auto post = [](uint32_t anfo, char type, uint32_t akti, Dato dato, int32_t timer, uint8_t status = 0x40) {
    TabVar *b = TimoakBucket(dato / 100);
    b->FoersteLedige = b->wRecCnt;
    const uint32_t n = NewRec(&tdtimoak, b);
    TimoakRaekke *t = reinterpret_cast<TimoakRaekke *>(GetRec(&tdtimoak, b, n));
    t->Status = status;
    t->Type = type;
    t->akti_id = akti;
    t->anfo_id = anfo;
    t->Dato = dato;
    t->Timer = timer;
  };
  post(f, 'k', 0, 20240301, 150);
  post(f, 'F', plus, 20241231, 250);
  post(f, 'k', 0, 20240301, 1000, 0x48);  // deleted
  post(g, 'k', 0, 20240301, 1000);
  post(f, 'k', 0, 20250105, 1000);        // next year
  const UgeIndeks w = UgeTilIndeks(202442);
  float h = 0;
  AnfoPostTimer(0, f, w, &h, TALPER_PERIODE);
  EXPECT_FLOAT_EQ(h, 4.0f);

  auto arb = [&](Dato dato, uint32_t bidrag, uint8_t status) {
    ArbejdstidRec a{};
    a.meda_id = meda;
    a.Dato = dato;
    a.Bidrag = bidrag;
    a.Status = status;
    predtest::Ny(tdarbejdstid, tvarbejdstid, a);
  };
  arb(20240210, 100, 10);
  arb(20241001, 50, 29);
  arb(20241002, 500, 40);  // deleted version
  arb(20250102, 500, 10);  // next year
  EXPECT_EQ(AnfoArbejdstidBidrag(0, f, w, TALPER_PERIODE), 2000);  // 150 minutes: 2 whole hours
  EXPECT_EQ(AnfoArbejdstidBidrag(0, NyAnfo(), w, TALPER_PERIODE), 0);
}

TEST_F(ListeTal, AbsenceBalancesFromOpeningValuesAndMonthFigures) {
  const uint32_t f = NyAnfo(), anden = NyAnfo();
  const uint32_t aa = NyTimetype("AA"), o = NyTimetype("O");
  NyPrimotal(aa, anden, 20241231, 999);
  NyPrimotal(aa, f, 20241130, 111);
  NyPrimotal(aa, f, 20241231, 220);
  NyPrimotal(o, f, 20230101, 30);
  NyPrimotal(o, f, 20241231, 77);  // the first record decides
  struct {
    const char *kode;
    Dato dato;
    int32_t ud;
  } tabel[] = {{"AA", 20241231, 2200}, {"AA", 20241130, 1110}, {"AA", 20241201, 0}, {"O", 20991231, 300}, {"X", 20241231, 0}};
  for (const auto &t : tabel) EXPECT_EQ(PrimotalVaerdi(f, t.kode, t.dato), t.ud) << t.kode << t.dato;

  AllokerMedTal();
  MedTalMaaned *mt = MedTalFor(f);
  ASSERT_NE(mt, nullptr);
  mt[MaanedTilIndeks(202412)][16] = 4200;
  mt[MaanedTilIndeks(202403)][18] = 2000;
  mt[MaanedTilIndeks(202403)][17] = 500;
  mt[MaanedTilIndeks(202501)][15] = 1000;
  mt[MaanedTilIndeks(202502)][15] = 1499;
  mt[MaanedTilIndeks(202501)][17] = 700;
  mt[MaanedTilIndeks(202501)][19] = 1500;
  mt[MaanedTilIndeks(202512)][19] = 1000;
  mt[MaanedTilIndeks(202412)][19] = 9000;  // the year before
  mt[MaanedTilIndeks(202505)][20] = -1500;

  // A statement period from January: the opening is that of 31 December.
  const UgeIndeks w = UgeTilIndeks(202503);
  int32_t p = -9, i = -9;
  ASSERT_TRUE(AnfoFravaerSaldo(0, f, w, &p, &i, 1));
  EXPECT_EQ(p, 4);  // inside the period: December's figure replaces the opening value
  EXPECT_EQ(i, 2);
  ASSERT_TRUE(AnfoFravaerSaldo(0, f, w, &p, &i, 2));
  EXPECT_EQ(p, 2);  // 300 + 2000 - 500
  EXPECT_EQ(i, 1);
  int32_t s = 0;
  ASSERT_TRUE(AnfoMedTalAarSum(0, f, w, &s, 1));
  EXPECT_EQ(s, 3);
  ASSERT_TRUE(AnfoMedTalAarSum(0, f, w, &s, 2));
  EXPECT_EQ(s, -2);
  EXPECT_FALSE(AnfoFravaerSaldo(0, NyAnfo(), w, &p, &i, 1));  // no monthly figures

  // A period from January 2025: 31 December lies before it, the stored
  // opening value of that date is used.
  InitPeriode(20250101, 20251231, 20250101);
  SaetAktuelDato(20250115);
  AllokerMedTal();
  ASSERT_TRUE(AnfoFravaerSaldo(0, f, UgeTilIndeks(202503), &p, &i, 1));
  EXPECT_EQ(p, 2);  // 2200
  EXPECT_EQ(i, 0);
}

// The first and last day of the schedule period lie in its first and last
// week, and a shown weekday at either end of the week is a day, not the
// whole week.
TEST_F(ListeTal, PeriodKindsAtTheEdges) {
  const UgeIndeks w = UgeTilIndeks(202442), sidste = SkemaPeriode.AntalUger;
  struct {
    uint32_t foersteSlot, sidsteSlot;
    uint8_t ugedag;
    int art;
    Dato nedre, oevre, fra, til;
    UgeIndeks fraIdx, tilIdx;
    uint32_t celler;
  } tabel[] = {
      {1, 10, 0, TALPER_IALT, 20240101, 20251231, 20240101, 20251231, 1, sidste, 50},
      {1, 10, 0, TALPER_IALT, 20240101, 20260102, 20240101, 20260102, 1, sidste + 1, 50},  // past the end, its week
      {1, 10, 1, TALPER_UGE, 20240101, 20251231, 20241014, 20241020, w, w, 10},
      {1, 10, 7, TALPER_UGE, 20240101, 20251231, 20241014, 20241020, w, w, 10},
      {3, 3, 0, TALPER_UGE, 20240101, 20251231, 20241014, 20241020, w, w, 5},  // one lesson a day
      {3, 2, 0, TALPER_UGE, 20240101, 20251231, 20241014, 20241020, w, w, 0},
      {1, 10, 1, TALPER_DAG, 20240101, 20251231, 20240101, 20241014, 1, w, 6},
      {1, 10, 7, TALPER_DAG, 20240101, 20251231, 20240101, 20241020, 1, w, 6},
  };
  for (const auto &t : tabel) {
    VisningsTilstand[VISNING_LEKTION] = {t.foersteSlot, t.sidsteSlot, 6, t.ugedag, 1, 5};
    TalPeriodeRec p{};
    TalPeriode(0, t.art, w, t.nedre, t.oevre, &p);
    EXPECT_EQ(p.Fra, t.fra) << t.art << " " << int(t.ugedag);
    EXPECT_EQ(p.Til, t.til) << t.art << " " << int(t.ugedag);
    EXPECT_EQ(p.FraIdx, t.fraIdx) << t.art << " " << int(t.ugedag);
    EXPECT_EQ(p.TilIdx, t.tilIdx) << t.art << " " << int(t.ugedag);
    EXPECT_EQ(p.CellerPrDag, t.celler) << t.art << " " << int(t.ugedag) << " " << t.foersteSlot;
  }
  // A period from a Thursday: the Tuesday before lies in its first week,
  // yet before it.
  InitPeriode(20240801, 20250731, 20240801);
  TalPeriodeRec p{};
  TalPeriode(0, TALPER_IALT, 1, 20240730, 20250731, &p);
  EXPECT_EQ(p.FraIdx, 0u);
  EXPECT_EQ(p.TilIdx, SkemaPeriode.AntalUger);
}

// Without a period (nothing loaded yet) there is no week to count in.
TEST_F(ListeTal, NoPeriodNoFigures) {
  const uint32_t f = NyAnfo(), rum = NyLoka();
  InitPeriode(0, 0, 0);
  SaetAktuelDato(20241015);
  ASSERT_EQ(SkemaPeriode.AntalUger, 0u);
  TalPeriodeRec p{};
  TalPeriode(0, TALPER_UGE, 5, 20240101, 20241231, &p);
  EXPECT_EQ(p.Til, 0u);  // no week: no Sunday
  float timer = 0;
  int32_t lek = 0;
  EXPECT_FALSE(AnfoPeriodeTal(0, f, 5, &timer, &lek, TALPER_UGE));
  EXPECT_EQ(LokaBelaegning(0, rum, TALPER_UGE), 0);
  AllokerMedTal();
  int32_t p0 = -9, i0 = -9;
  EXPECT_FALSE(AnfoFravaerSaldo(0, f, 5, &p0, &i0, 1));
  // Nor in a period that ends before it begins.
  InitPeriode(20250101, 20240101, 20250101);
  ASSERT_EQ(SkemaPeriode.AntalUger, 0u);
  TalPeriode(0, TALPER_UGE, 5, 20240101, 20241231, &p);
  EXPECT_EQ(p.Til, 0u);
}

// The rows of the period's first and last week count; the week after the
// last is no week of the period, whatever its bucket holds.
TEST_F(ListeTal, TeachingRowsOfTheFirstAndLastWeek) {
  const uint32_t u = NyRolle("U"), x = NyRolle("X9"), s = NyRolle("S");
  const uint32_t f = NyAnfo(), anden = NyAnfo();
  const UgeIndeks sidste = SkemaPeriode.AntalUger;
  ASSERT_EQ(IndeksTilUge(sidste), 202601u);
  NyBeg(202401, 1, 1, 800, 900, 1.0f, {{0, f, u, 0}});
  NyBeg(202552, 1, 1, 800, 900, 1.0f, {{0, f, u, 0}});
  NyBeg(202601, 1, 1, 800, 930, 2.0f, {{0, f, x, 0}});  // the X roles teach too
  NyBeg(202601, 2, 1, 800, 1000, 2.0f, {{0, anden, u, 0}});
  NyBeg(202601, 3, 1, 800, 1000, 2.0f, {{0, f, u, 0}}, SKE_EGEN | SKE_SLETTET);
  NyBeg(202601, 4, 1, 800, 1000, 2.0f, {{0, f, s, 0}});
  NyBeg(202601, 5, 1, 800, 1000, 2.0f, {{0, f, 999, 0}});  // a role past the table
  NyBeg(202601, 6, 1, 800, 1000, 2.0f, {{0, f, 0, 0}});    // none
  predtest::Tekst(TabRec<SkemarolRec>(tvskemarol, 0)->Rolle, "U");  // the placeholder is no role
  if (SkemabegBucket(202602)) NyBeg(202602, 1, 1, 800, 900, 4.0f, {{0, f, u, 0}});
  EXPECT_EQ(AnfoUgeLektioner(0, f, 1), 1000);
  EXPECT_EQ(AnfoUgeLektioner(0, f, sidste), 2000);
  EXPECT_EQ(AnfoUgeLektioner(0, f, sidste + 1), 0);
  float t = -1;
  ASSERT_TRUE(AnfoTreUgerTimer(0, f, sidste, &t));
  EXPECT_FLOAT_EQ(t, 150.0f / 60.0f);
  t = -1;
  ASSERT_TRUE(AnfoTreUgerTimer(0, f, sidste + 1, &t));
  EXPECT_FLOAT_EQ(t, 150.0f / 60.0f);
}

char gVisning = 'L';
LRESULT CALLBACK VisningsVindue(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == VISNINGSBOGSTAV) return gVisning;
  return DefWindowProcA(h, m, w, l);
}

// The asking window's display mode: the time view counts a room's
// five-minute slots, the others its lessons.
TEST_F(ListeTal, RoomOccupationByTheWindowsView) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = VisningsVindue;
  wc.lpszClassName = "ListeTalVisning";
  RegisterClassA(&wc);
  HWND h = CreateWindowExA(0, "ListeTalVisning", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_NE(h, 0u);
  struct {
    LRESULT svar;
    char bogstav;
  } bogstaver[] = {{'D', 'D'}, {'T', 'T'}, {'L', 'L'}, {'X', 'L'}, {0, 'L'}};
  for (const auto &b : bogstaver) {
    gVisning = static_cast<char>(b.svar);
    EXPECT_EQ(VisningsBogstav(h), b.bogstav) << b.svar;
  }
  EXPECT_EQ(VisningsBogstav(0), 'L');

  const uint32_t rum = NyLoka();
  VisningsTilstand[VISNING_TID] = {1, 288, 100, 0, 1, 7};
  const Uge uge = 202442;
  NyBeg(uge, 1, 1, 805, 845, 1.0f, {{0, 0, 0, rum}});
  NyBeg(uge, 1, 1, 809, 945, 2.0f, {{0, 0, 0, rum}});   // lesson 1 and slot 08:05 again
  NyBeg(uge, 1, 2, 900, 945, 4.0f, {{0, 0, 0, rum}});
  NyBeg(uge, 1, 2, 900, 950, 8.0f, {{0, 0, 0, rum}});   // the same lesson and slot
  NyBeg(uge, 2, 3, 2400, 2445, 16.0f, {{0, 0, 0, rum}});  // no slot of the day
  NyBeg(uge, 7, 4, 1200, 1245, 32.0f, {{0, 0, 0, rum}});
  struct {
    char visning;
    int32_t lek;
  } tabel[] = {{'L', 1 + 4 + 16 + 32}, {'D', 1 + 4 + 16 + 32}, {'T', 1 + 4 + 32}};
  for (const auto &t : tabel) {
    gVisning = t.visning;
    EXPECT_EQ(LokaBelaegning(h, rum, TALPER_UGE), t.lek) << t.visning;
  }
  DestroyWindow(h);
}

// Which cells of a week a room's rows take: a lesson once a day, the
// lessons of one day apart from the next day's, and each week anew.
TEST_F(ListeTal, RoomCellsOfLessonsDaysAndWeeks) {
  const uint32_t rum = NyLoka();
  RisyRec ring{};
  ring.Status = 10;
  for (int i = 0; i < 10; ++i) {
    ring.Starttid[i] = 800 + i * 100;  // 0800-0845, 0900-0945 ...
    ring.Sluttid[i] = 845 + i * 100;
    ring.Antal_std_lektioner[i] = 1.0f;
  }
  const uint32_t risy = predtest::Ny(tdrisy, tvrisy, ring);
  RisyRec tom{};
  TabRec<RisyRec>(tvrisy, 0)[0] = tom;
  TabRec<RisyRec>(tvrisy, 0)->Starttid[0] = 700;  // the placeholder is no ring system
  TabRec<RisyRec>(tvrisy, 0)->Sluttid[0] = 2300;
  auto raekke = [&](Uge uge, uint8_t dag, uint8_t lektion, Klokkeslaet start, float std, uint32_t rs = 0) {
    const uint32_t n = NyBeg(uge, dag, lektion, start, start + 45, std, {{0, 0, 0, rum}});
    reinterpret_cast<SkeRec *>(GetRec(&tdske, SkemabegBucket(uge), n))->risy_id = rs;
    return n;
  };
  struct Raekke {
    uint8_t dag, lektion;
    Klokkeslaet start;
    float std;
    uint32_t risy;
  };
  struct {
    const char *hvad;
    std::vector<Raekke> raekker;
    int32_t lek;
  } tabel[] = {
      {"lesson 1 twice", {{1, 1, 800, 1, 0}, {1, 1, 810, 2, 0}}, 1},
      {"lesson 48 twice", {{1, 48, 800, 1, 0}, {1, 48, 810, 2, 0}}, 1},
      {"Monday's lesson 49 and Tuesday's 1", {{1, 49, 1300, 1, 0}, {2, 1, 800, 2, 0}}, 3},
      {"lessons 1 and 3", {{3, 1, 800, 1, 0}, {3, 3, 800, 2, 0}}, 3},
      {"Sunday's last lesson", {{7, 48, 800, 1, 0}}, 1},
      {"no slot of the day", {{1, 0, 2400, 1, 0}}, 0},
      {"on the ring's start", {{4, 1, 800, 1, 0}, {4, 0, 800, 2, risy}}, 1},
      {"before the ring's first lesson", {{4, 1, 800, 1, 0}, {4, 0, 750, 2, risy}}, 3},
      {"on a lesson's end", {{4, 1, 800, 1, 0}, {4, 0, 845, 2, risy}}, 3},
      {"in no lesson", {{4, 1, 800, 1, 0}, {4, 0, 1300 + 50, 2, risy}}, 3},
      {"ring system past the table", {{4, 1, 800, 1, 0}, {4, 0, 800, 2, 999}}, 3},
      {"the placeholder", {{4, 1, 800, 1, 0}, {4, 0, 800, 2, 0}}, 3},
  };
  for (const auto &t : tabel) {
    TomSkemabeg();
    for (const Raekke &r : t.raekker) raekke(202442, r.dag, r.lektion, r.start, r.std, r.risy);
    EXPECT_EQ(LokaBelaegning(0, rum, TALPER_UGE), t.lek) << t.hvad;
  }

  // Weeks: the same lesson in two weeks counts twice, in the lesson cells
  // and in the slots alike; a row outside the week's days nowhere.
  TomSkemabeg();
  raekke(202441, 1, 1, 800, 1);
  raekke(202442, 1, 1, 800, 2);
  raekke(202441, 2, 0, 1300, 4);
  raekke(202442, 2, 0, 1300, 8);
  raekke(202442, 0, 1, 800, 16);
  raekke(202442, 8, 1, 800, 32);
  for (uint8_t lektion : {5, 6}) {  // rows of no event
    const uint32_t uden = raekke(202442, 3, lektion, 1200, lektion == 5 ? 64 : 128);
    reinterpret_cast<SkeRec *>(GetRec(&tdske, SkemabegBucket(202442), uden))->Forste = 0;
  }
  EXPECT_EQ(LokaBelaegning(0, rum, TALPER_AKK), 1 + 2 + 4 + 8 + 64 + 128);
  EXPECT_EQ(LokaBelaegning(0, rum, TALPER_PERIODE), 1 + 2 + 4 + 8 + 64 + 128);

  // On the last day a row in no lesson counts.
  VisningsTilstand[VISNING_LEKTION].Ugedag = 2;
  TomSkemabeg();
  raekke(202442, 7, 0, 1350, 1, risy);
  EXPECT_EQ(LokaBelaegning(0, rum, TALPER_UGE), 1);
  VisningsTilstand[VISNING_LEKTION].Ugedag = 0;

  // A standard lesson of no length counts each row as one.
  GlobalIndstillinger.standardlektion = 1;
  GlobalIndstillinger.standardlektionslengde = 0;
  TomSkemabeg();
  raekke(202442, 1, 1, 800, 0);
  raekke(202442, 1, 2, 900, 0);
  EXPECT_EQ(LokaBelaegning(0, rum, TALPER_UGE), 2);
}

// Which rows a period counts: the days from its first to its last, all
// lessons of a day before the last, and on the last day only the lessons
// shown. An employment counts an event once, with each of its rows in it.
TEST_F(ListeTal, RowsOfThePeriodsDays) {
  GlobalIndstillinger.taelmedabooking = 0;
  const uint32_t u = NyRolle("U"), u2 = NyRolle("U2");
  const uint32_t f = NyAnfo();
  const uint32_t hold = NyAkti("hold");
  AktiRec *a = TabRec<AktiRec>(tvakti, hold);
  a->Fradato = 20241015;  // Tuesday to Friday
  a->Tildato = 20241018;
  VisningsTilstand[VISNING_LEKTION] = {1, 10, 6, 2, 1, 5};  // Tuesday shown: 10 lessons a day, lesson 6 now
  auto beg = [&](Uge uge, uint8_t dag, uint8_t lektion, float std) {
    NyBeg(uge, dag, lektion, 800, 845, std, {{hold, 0, 0, 0}, {0, f, u, 0}});
  };
  beg(202441, 7, 6, 128);  // Sunday before the week
  beg(202441, 7, 7, 256);
  beg(202442, 1, 1, 1);    // before the activity
  beg(202442, 2, 12, 2);   // past the lessons shown, not on the last day
  beg(202442, 5, 3, 4);
  beg(202442, 5, 10, 16);  // the activity's last day, the last lesson shown
  beg(202442, 6, 1, 8);    // after the activity
  beg(202442, 7, 10, 32);
  beg(202442, 7, 11, 64);  // the week's last day, past the lessons shown
  NyBeg(202442, 3, 1, 800, 845, 512, {{0, f, u, 0}, {0, f, u2, 0}});  // one event, two rows
  const UgeIndeks w = UgeTilIndeks(202442);
  struct {
    int art;
    int32_t lek;
  } tabel[] = {
      {TALPER_UGE, (1 + 2 + 4 + 16 + 8 + 32 + 2 * 512) * 1000},
      {TALPER_FOER, 128 * 1000},
      {TALPER_DAG, (128 + 256 + 1) * 1000},
  };
  for (const auto &t : tabel) {
    float timer = 0;
    int32_t lek = 0;
    RolleTalListe roller{};
    ASSERT_TRUE(AnfoPeriodeTal(0, f, w, &timer, &lek, t.art, &roller));
    EXPECT_EQ(lek, t.lek) << t.art;
    // Each role's line: its lessons and hours add up to the employment's.
    int32_t rolLek = 0;
    float rolTimer = 0;
    for (uint32_t i = 0; i < roller.Antal; ++i) {
      rolLek += roller.Post[i].Lektioner;
      rolTimer += roller.Post[i].Timer;
    }
    EXPECT_EQ(rolLek, t.lek) << t.art;
    EXPECT_GT(timer, 0) << t.art;
    EXPECT_FLOAT_EQ(rolTimer, timer) << t.art;
  }
  float post = 0, beg1 = 0, anfoTimer = 0;
  int32_t laerer = 0, elev = 0;
  AktiPeriodeTal(0, hold, &post, &beg1, &laerer, &elev, TALPER_UGE);
  EXPECT_EQ(elev, (2 + 4 + 16) * 1000);
  EXPECT_EQ(laerer, (2 + 4 + 16) * 1000);
  EXPECT_GT(beg1, 0);
  // One teacher on the activity: its hours are his, and his role's.
  const uint32_t fre = NyBeg(202443, 5, 3, 800, 930, 1.5f, {{hold, 0, 0, 0}, {0, f, u, 0}});
  const uint8_t aar = 2024 - SkemaPeriode.BaseAar;
  float aktiTimer = 0;
  RolleTalListe roller{};
  SkemabegObjektTal(aar, 43, fre, 'K', hold, &aktiTimer, nullptr, nullptr, &roller, false);
  SkemabegObjektTal(aar, 43, fre, 'M', f, &anfoTimer, nullptr, nullptr, nullptr, false);
  EXPECT_GT(aktiTimer, 0);
  EXPECT_FLOAT_EQ(aktiTimer, anfoTimer);
  ASSERT_EQ(roller.Antal, 1u);
  EXPECT_FLOAT_EQ(roller.Post[0].Timer, anfoTimer);
  EXPECT_EQ(roller.Post[0].Lektioner, 1500);
}

// An event's teacher lessons: its teachers less the sick ones; an event
// without teachers counts by the booking setting alone. Each object reads
// only its own entries of the event it is asked about.
TEST_F(ListeTal, EventFiguresOfTeachersSickAndNone) {
  GlobalIndstillinger.taelmedabooking = 0;
  GlobalIndstillinger.taelstjernemeda = 1;
  GlobalIndstillinger.taelstjerneakti = 0;  // a star employee is no teacher
  LotyRec l{};
  memcpy(l.Aktivitetstype, "11sy", 4);
  l.Status = 10;
  const uint32_t loty = predtest::Ny(tdloty, tvloty, l);
  const uint32_t u = NyRolle("U"), nej = NyRolle("U", 'N'), syg = NyRolle("S");
  TabRec<SkemarolRec>(tvskemarol, syg)->loty_id = loty;
  const uint32_t f = NyAnfo(), g = NyAnfo();
  MedaRec vik{};
  predtest::Tekst(vik.Initialer, "*vik");
  const uint32_t stjerneAnfo = NyAnfo(predtest::Ny(tdmeda, tvmeda, vik));
  const uint32_t hold = NyAkti("hold"), andet = NyAkti("andet"), stjerne = NyAkti("*fri");
  const uint32_t rum = NyLoka(), rum2 = NyLoka();
  const Uge uge = 202442;
  const uint8_t aar = static_cast<uint8_t>(uge / 100 - SkemaPeriode.BaseAar);
  const uint32_t toSyg = NyBeg(uge, 1, 1, 800, 845, 1, {{hold, 0, 0, 0}, {0, f, u, 0}, {0, g, syg, 0}});
  const uint32_t enSyg = NyBeg(uge, 1, 2, 900, 945, 1, {{hold, 0, 0, 0}, {0, g, syg, 0}});
  const uint32_t ingen = NyBeg(uge, 1, 3, 1000, 1045, 1, {{hold, 0, 0, 0}});
  reinterpret_cast<SkeRec *>(GetRec(&tdske, SkemabegBucket(uge), ingen))->skfa_id = 5;
  const uint32_t to = NyBeg(uge, 1, 4, 1100, 1145, 1, {{hold, 0, 0, 0}, {andet, 0, 0, 0}, {0, f, u, 0}});
  const uint32_t stjerneSyg = NyBeg(uge, 1, 5, 1200, 1245, 1, {{hold, 0, 0, 0}, {0, stjerneAnfo, syg, 0}});
  struct {
    const char *hvad;
    uint32_t forste;
    uint8_t booking;
    int32_t elev, laerer;
  } tabel[] = {
      {"two teachers, one sick", toSyg, 0, 1000, 1000},
      {"one teacher, sick", enSyg, 0, 0, 0},
      {"one teacher, sick, booking", enSyg, 1, 0, 0},
      {"no teacher", ingen, 0, 0, 0},
      {"no teacher, booking", ingen, 1, 1000, 0},
      {"two activities", to, 0, 1000, 1000},
      {"a star teacher, sick: no teacher", stjerneSyg, 0, 0, 0},
      {"a star teacher, sick, booking", stjerneSyg, 1, 1000, 0},
  };
  GlobalIndstillinger.anfosumperaar = 0;
  for (const auto &t : tabel) {
    GlobalIndstillinger.taelaktibooking = t.booking;
    int32_t elev = 0, laerer = 0;
    EXPECT_TRUE(SkemabegObjektTal(aar, 42, t.forste, 'K', hold, nullptr, &elev, &laerer, nullptr, false));
    EXPECT_EQ(elev, t.elev) << t.hvad;
    EXPECT_EQ(laerer, t.laerer) << t.hvad;
  }

  // After a big event a small one: the big one's entries are not the
  // small one's.
  const uint32_t stor = NyBeg(uge, 2, 1, 800, 845, 1,
                              {{hold, 0, 0, 0}, {andet, 0, 0, 0}, {0, f, u, 0}, {0, g, u, 0}, {0, 0, 0, rum},
                               {0, 0, 0, rum2}});
  const uint32_t lille = NyBeg(uge, 2, 2, 900, 945, 1, {{hold, 0, 0, 0}, {0, f, u, 0}, {0, 0, 0, rum}});
  struct {
    char art;
    uint32_t obj;
  } efter[] = {{'M', g}, {'K', andet}, {'L', rum2}};
  for (const auto &e : efter) {
    int32_t lek = 0;
    SkemabegObjektTal(aar, 42, stor, e.art, e.obj, nullptr, &lek, nullptr, nullptr, true);
    EXPECT_EQ(lek, 1000) << e.art;
    lek = 0;
    SkemabegObjektTal(aar, 42, lille, e.art, e.obj, nullptr, &lek, nullptr, nullptr, true);
    EXPECT_EQ(lek, 0) << e.art;
  }
  // A star event, then one without activities: the star setting is the
  // first one's.
  const uint32_t stj = NyBeg(uge, 3, 1, 800, 845, 1, {{stjerne, 0, 0, 0}, {0, f, nej, 0}});
  const uint32_t udenAkti = NyBeg(uge, 3, 2, 900, 945, 1, {{0, f, nej, 0}});
  int32_t lek = 0;
  SkemabegObjektTal(aar, 42, stj, 'M', f, nullptr, &lek, nullptr, nullptr, false);
  EXPECT_EQ(lek, 1000);
  SkemabegObjektTal(aar, 42, udenAkti, 'M', f, nullptr, &lek, nullptr, nullptr, false);
  EXPECT_EQ(lek, 1000);
  predtest::Tekst(TabRec<AktiRec>(tvakti, 0)->Aktivitet, "*x");  // the placeholder is no activity
  SkemabegObjektTal(aar, 42, udenAkti, 'M', f, nullptr, &lek, nullptr, nullptr, false);
  EXPECT_EQ(lek, 1000);

  // An employment without a role counts no lessons of its own, but its
  // line for the activity.
  GlobalIndstillinger.taelmedabooking = 1;
  const uint32_t udenRolle = NyBeg(uge, 4, 1, 800, 845, 1, {{hold, 0, 0, 0}, {0, f, 0, 0}});
  lek = 0;
  float timer = 0;
  SkemabegObjektTal(aar, 42, udenRolle, 'M', f, &timer, &lek, nullptr, nullptr, false);
  EXPECT_EQ(lek, 0);
  EXPECT_EQ(timer, 0);
  RolleTalListe roller{};
  SkemabegObjektTal(aar, 42, udenRolle, 'K', hold, nullptr, nullptr, nullptr, &roller, false);
  ASSERT_EQ(roller.Antal, 1u);
  EXPECT_EQ(roller.Post[0].rolle, 0u);
  EXPECT_EQ(roller.Post[0].Lektioner, 1000);

  // No row there, or an event the tables cannot hold: nothing, and true.
  const uint32_t forLang = NyBeg(uge, 4, 60, 800, 845, 1, {{hold, 0, 0, 0}, {0, f, u, 0}});
  lek = 0;
  EXPECT_TRUE(SkemabegObjektTal(aar, 42, forLang, 'K', hold, nullptr, &lek, nullptr, nullptr, true));
  EXPECT_TRUE(SkemabegObjektTal(aar, 42, 5000, 'K', hold, nullptr, &lek, nullptr, nullptr, true));
  EXPECT_EQ(lek, 0);
}

// A role list holds 64 roles; the roles past them are left out.
TEST_F(ListeTal, RoleListHoldsSixtyFourRoles) {
  const uint32_t f = NyAnfo(), hold = NyAkti("hold");
  std::vector<Del> dele{{hold, 0, 0, 0}};
  for (uint32_t i = 0; i < MAX_ROLLETAL + 1; ++i) dele.push_back({0, f, NyRolle("U"), 0});
  TabVar *b = SkemabegBucket(202442);
  uint32_t forste = 0;
  for (const Del &d : dele) {
    b->FoersteLedige = b->wRecCnt;
    const uint32_t n = NewRec(&tdske, b);
    SkeRec *s = reinterpret_cast<SkeRec *>(GetRec(&tdske, b, n));
    if (!forste) forste = n;
    s->Status = SKE_EGEN;
    s->akti_id = d.akti;
    s->anfo_id = d.anfo;
    s->skemarol_id = d.rol;
    s->Dag = 1;
    s->Lektion = 1;
    s->Starttid = 800;
    s->Sluttid = 845;
    s->Antal_std_lektioner = 1;
    s->Forste = forste;
  }
  struct {
    RolleTalListe l;
    RolleTal vagt;
  } roller{};
  SkemabegObjektTal(2024 - SkemaPeriode.BaseAar, 42, forste, 'K', hold, nullptr, nullptr, nullptr, &roller.l, false);
  EXPECT_EQ(roller.l.Antal, MAX_ROLLETAL);
  EXPECT_EQ(roller.vagt.rolle, 0u);
  EXPECT_EQ(roller.vagt.Lektioner, 0);
}

// An activity's figures in total: the months of its budget period (or of
// the shown year) that lie in the schedule period; an activity without
// dates counts its events over the whole period.
TEST_F(ListeTal, ActivityTotalsOverTheBudgetsMonths) {
  const uint32_t hold = NyAkti("hold");
  EXPECT_EQ(TabRec<AktiRec>(tvakti, hold)->Fradato, 0u);
  const uint32_t f = NyAnfo(), u = NyRolle("U");
  NyBeg(202442, 2, 1, 800, 845, 1.0f, {{hold, 0, 0, 0}, {0, f, u, 0}});
  NyBeg(202443, 2, 1, 800, 845, 2.0f, {{hold, 0, 0, 0}, {0, f, u, 0}});
  float post = 0, beg = 0;
  int32_t laerer = 0, elev = 0;
  AktiPeriodeTal(0, hold, &post, &beg, &laerer, &elev, TALPER_AKK);
  EXPECT_EQ(elev, 1000);

  auto budget = [](uint32_t akti, Dato fra, Dato til) {
    BudtRec b{};
    b.Status = 10;
    b.akti_id = akti;
    b.Startdato = fra;
    b.Slutdato = til;
    predtest::Ny(tdbudt, tvbudt, b);
  };
  budget(hold, 20240101, 20241231);
  AllokerAktiTalTab();
  FreeAktiTalTab();
  float p0 = 0;
  AktiPeriodeTal(0, hold, &p0, &beg, &laerer, &elev, TALPER_IALT);  // the count table let go: nothing
  EXPECT_EQ(p0, 0);
  AllokerAktiTalTab();
  const uint32_t efter = NyAkti("efter");  // made after the table
  ASSERT_EQ(efter, TalDim.A);
  ASSERT_EQ(TalDim.M, 24u);
  for (MaanedIndeks m = 1; m <= TalDim.M; ++m) {
    AktiTalCelle &c = AktiTalTab[static_cast<size_t>(hold) * (TalDim.M + 1) + m];
    c.ElevLektioner = 1u << (m - 1);
    c.LaererLektioner = 2u << (m - 1);
    c.TimoakTimer = static_cast<float>(m);
  }
  auto maaneder = [](uint32_t fra, uint32_t til) {  // month indexes fra..til
    int32_t sum = 0;
    for (uint32_t m = fra; m <= til; ++m) sum += 1 << (m - 1);
    return sum;
  };
  struct {
    Dato fra, til;
    int32_t elev;
  } tabel[] = {
      {20240301, 20240531, maaneder(3, 5)},
      {20240115, 20240131, maaneder(1, 1)},     // the first month
      {20251201, 20251231, maaneder(24, 24)},   // the last
      {20240310, 20240310, maaneder(3, 3)},     // one day
      {20231101, 20240229, maaneder(1, 2)},     // from before the period
      {20251101, 20260331, maaneder(23, 24)},   // to after it
      {20260101, 20260331, 0},                  // after it
      {20230101, 20231231, 0},                  // before it
  };
  for (const auto &t : tabel) {
    tvbudt.wRecCnt = 1;
    budget(hold, t.fra, t.til);
    budget(efter, t.fra, t.til);
    SaetAktuelDato(t.fra);  // the budget of that day
    VisningsTilstand[VISNING_LEKTION].Ugedag = 0;
    post = 0;
    laerer = elev = 0;
    AktiPeriodeTal(0, hold, &post, nullptr, &laerer, &elev, TALPER_IALT);
    EXPECT_EQ(elev, t.elev) << t.fra;
    EXPECT_EQ(laerer, 2 * t.elev) << t.fra;
    elev = 0;
    AktiPeriodeTal(0, efter, &post, nullptr, &laerer, &elev, TALPER_IALT);
    EXPECT_EQ(elev, 0) << t.fra;
  }

  // By the shown year: the year of the shown day of the current week.
  GlobalIndstillinger.aktisumperaar = 1;
  SaetAktuelDato(20250610);
  elev = 0;
  AktiPeriodeTal(0, hold, &post, nullptr, &laerer, &elev, TALPER_IALT);
  EXPECT_EQ(elev, maaneder(13, 24));
  GlobalIndstillinger.aktisumperaar = 0;
}

// The postings and working-time records of a week: from its Monday to its
// Sunday, both counted; a posting's hours by its activity's minute norm
// only for the kinds F, H, P and A.
TEST_F(ListeTal, PostingsAndWorkingTimeOfTheWeeksDays) {
  const uint32_t meda = predtest::Ny(tdmeda, tvmeda, MedaRec{}), anden = predtest::Ny(tdmeda, tvmeda, MedaRec{});
  const uint32_t f = NyAnfo(meda), udenMeda = NyAnfo(0);
  const uint32_t norm = NyAkti("norm"), udenNorm = NyAkti("uden");
  MiakRec m{};
  m.Status = 10;
  m.akti_id = norm;
  m.Gyldig_fra = 20240101;
  m.Gyldig_til = 20251231;
  m.Minutnorm = 45;
  TabRec<AktiRec>(tvakti, norm)->forste_miak = predtest::Ny(tdmiak, tvmiak, m);
  auto post = [](uint32_t anfo, char type, uint32_t akti, Dato dato, int32_t timer) {
    TabVar *b = TimoakBucket(dato / 100);
    b->FoersteLedige = b->wRecCnt;
    const uint32_t n = NewRec(&tdtimoak, b);
    TimoakRaekke *t = reinterpret_cast<TimoakRaekke *>(GetRec(&tdtimoak, b, n));
    t->Status = 0x40;
    t->Type = type;
    t->akti_id = akti;
    t->anfo_id = anfo;
    t->Dato = dato;
    t->Timer = timer;
  };
  const UgeIndeks w = UgeTilIndeks(202442);
  struct {
    char type;
    uint32_t akti;
    Dato dato;
    float timer;
  } tabel[] = {
      {'k', 0, 20241014, 1.0f},          // Monday
      {'k', 0, 20241020, 1.0f},          // Sunday
      {'k', 0, 20241013, 0.0f},          // the Sunday before
      {'k', 0, 20241021, 0.0f},          // the Monday after
      {'k', norm, 20241015, 1.0f},       // not a norm kind
      {'\0', norm, 20241015, 1.0f},      // no kind
      {'F', norm, 20241015, 0.75f},
      {'A', udenNorm, 20241015, 1.0f},   // an activity without a norm
  };
  for (const auto &t : tabel) {
    TomTimoak();
    post(f, t.type, t.akti, t.dato, 100);
    float h = 0;
    AnfoPostTimer(0, f, w, &h, TALPER_UGE);
    EXPECT_FLOAT_EQ(h, t.timer) << t.type << " " << t.dato;
  }
  AnfoPostTimer(0, f, w, nullptr, TALPER_UGE);
  // One day: Wednesday 1 January 2025 from the start of its year.
  TomTimoak();
  post(f, 'k', 0, 20250101, 100);
  VisningsTilstand[VISNING_LEKTION].Ugedag = 3;
  float h = 0;
  AnfoPostTimer(0, f, UgeTilIndeks(202501), &h, TALPER_DAG);
  EXPECT_FLOAT_EQ(h, 1.0f);
  VisningsTilstand[VISNING_LEKTION].Ugedag = 0;

  auto arb = [&](uint32_t md, Dato dato, uint32_t bidrag, uint8_t status) {
    ArbejdstidRec a{};
    a.meda_id = md;
    a.Dato = dato;
    a.Bidrag = bidrag;
    a.Status = status;
    predtest::Ny(tdarbejdstid, tvarbejdstid, a);
  };
  arb(meda, 20241013, 600, 10);
  arb(meda, 20241014, 60, 10);
  arb(meda, 20241020, 120, 29);
  arb(meda, 20241021, 600, 10);
  arb(anden, 20241015, 600, 10);
  arb(meda, 20241016, 600, 9);  // not a current version
  arb(0, 20241016, 600, 10);
  EXPECT_EQ(AnfoArbejdstidBidrag(0, f, w, TALPER_UGE), 3000);
  EXPECT_EQ(AnfoArbejdstidBidrag(0, udenMeda, w, TALPER_UGE), 0);
  EXPECT_EQ(AnfoArbejdstidBidrag(0, 999, w, TALPER_UGE), 0);

  // A statement period outside the schedule period: nothing.
  InitPeriode(20240301, 20251231, 20240301);
  SaetAktuelDato(20241015);
  TomTimoak();
  post(f, 'k', 0, 20241014, 100);
  h = 0;
  AnfoPostTimer(0, f, UgeTilIndeks(202442), &h, TALPER_UGE);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(AnfoArbejdstidBidrag(0, f, UgeTilIndeks(202442), TALPER_UGE), 0);
}

// The opening balances and totals where the statement year meets the
// schedule period's ends.
TEST_F(ListeTal, AbsenceBalancesAtThePeriodsEnds) {
  const uint32_t f = NyAnfo();
  const uint32_t aa = NyTimetype("AA"), o = NyTimetype("O");
  NyPrimotal(999, f, 20251231, 1);  // an hour type past the table
  NyPrimotal(aa, f, 20231231, 700);
  NyPrimotal(aa, f, 20241130, 800);
  NyPrimotal(aa, f, 20251231, 900);
  NyPrimotal(o, f, 20000101, 5000);
  EXPECT_EQ(PrimotalVaerdi(f, nullptr, 20251231), 0);
  EXPECT_EQ(PrimotalVaerdi(f, "AA", 20251231), 9000);
  auto fyld = [&] {
    AllokerMedTal();
    MedTalMaaned *mt = MedTalFor(f);
    for (MaanedIndeks m = 1; m <= MedTalM; ++m) {
      mt[m][15] = 1000;
      mt[m][16] = 3000.0f * m;
      mt[m][17] = 1000;
      mt[m][18] = 3000;
      mt[m][19] = 1000;
    }
  };
  struct {
    const char *hvad;
    Dato fra, til;
    Uge uge;
    uint8_t ugedag;
    int art;
    bool ok;
    int32_t primo, ialt;
  } tabel[] = {
      // The statement year after the last day, 31 December: the month figure.
      {"ends 31 Dec, AA", 20240101, 20251231, 202601, 7, 1, true, 72, 0},
      {"ends 31 Dec, O", 20240101, 20251231, 202601, 7, 2, true, 50 + 48, 0},
      // 31 December past the period: the stored opening value.
      {"ends 30 Dec, AA", 20240101, 20251230, 202601, 7, 1, true, 9, 0},
      {"ends 30 Dec, O", 20240101, 20251230, 202601, 7, 2, true, 50, 0},
      // The period's first month is the one before the statement year.
      {"from December, AA", 20241201, 20251231, 202503, 2, 1, true, 3, 12},
      {"from December, O", 20241201, 20251231, 202503, 2, 2, true, 50 + 2, 12},
      // The statement year begins before the period: the opening value of
      // the day before it.
      {"from March, AA", 20240301, 20251231, 202442, 2, 1, true, 7, 0},
      {"kind 3", 20240101, 20251231, 202442, 2, 3, false, -9, -9},
  };
  for (const auto &t : tabel) {
    InitPeriode(t.fra, t.til, t.fra);
    SaetAktuelDato(t.fra);
    fyld();
    VisningsTilstand[VISNING_LEKTION].Ugedag = t.ugedag;
    int32_t p = -9, i = -9;
    EXPECT_EQ(AnfoFravaerSaldo(0, f, UgeTilIndeks(t.uge), &p, &i, t.art), t.ok) << t.hvad;
    EXPECT_EQ(p, t.primo) << t.hvad;
    EXPECT_EQ(i, t.ialt) << t.hvad;
  }

  // The year's sum: only inside the period, only kinds 1 and 2, whole
  // units up to the ends of an int.
  InitPeriode(20240101, 20251231, 20240101);
  SaetAktuelDato(20240101);
  fyld();
  MedTalMaaned *mt = MedTalFor(f);
  struct {
    Uge uge;
    uint8_t ugedag;
    uint32_t anfo;
    int art;
    float vaerdi;
    bool ok;
    int32_t sum;
  } aar[] = {
      {202442, 2, f, 1, 1000, true, 12},
      {202601, 7, f, 1, 1000, false, -9},  // the year 2026 reaches past the period
      {202601, 1, f, 1, 1000, true, 12},   // Monday: still 2025
      {202442, 2, f, 3, 1000, false, -9},
      {202442, 2, NyAnfo(), 1, 1000, false, -9},
      {202442, 2, f, 1, 1e12f, true, INT32_MAX},
      {202442, 2, f, 1, -1e12f, true, INT32_MIN},
  };
  for (const auto &t : aar) {
    for (MaanedIndeks m = 1; m <= MedTalM; ++m) mt[m][19] = t.vaerdi;
    VisningsTilstand[VISNING_LEKTION].Ugedag = t.ugedag;
    int32_t sum = -9;
    EXPECT_EQ(AnfoMedTalAarSum(0, t.anfo, UgeTilIndeks(t.uge), &sum, t.art), t.ok) << t.uge << " " << t.art;
    EXPECT_EQ(sum, t.sum) << t.uge << " " << t.art << " " << t.vaerdi;
  }

  // A statement year from August: the opening is July's figure.
  GlobalIndstillinger.anfosumperaar = 0;
  GlobalIndstillinger.opgPeriodeStartMaaned = 8;
  GlobalIndstillinger.opgPeriodeLaengde = 1;
  SaetAktuelDato(20241015);
  VisningsTilstand[VISNING_LEKTION].Ugedag = 2;
  int32_t p = -9, i = -9;
  ASSERT_TRUE(AnfoFravaerSaldo(0, f, UgeTilIndeks(202442), &p, &i, 1));
  EXPECT_EQ(p, 21);
  EXPECT_EQ(i, 12);
  // A period from 31 January and a statement year from February: the
  // period's first day closes the month before it.
  InitPeriode(20240131, 20251231, 20240131);
  SaetAktuelDato(20241015);
  fyld();
  GlobalIndstillinger.opgPeriodeStartMaaned = 2;
  VisningsTilstand[VISNING_LEKTION].Ugedag = 2;
  ASSERT_TRUE(AnfoFravaerSaldo(0, f, UgeTilIndeks(202442), &p, &i, 1));
  EXPECT_EQ(p, 3);
  // A period of one month, the statement year from the month after it:
  // the care days' opening takes in that month.
  GlobalIndstillinger.normsystem = 0;
  InitPeriode(20250101, 20250131, 20250101);
  SaetAktuelDato(20250131);
  fyld();
  VisningsTilstand[VISNING_LEKTION].Ugedag = 6;  // Saturday 1 February
  ASSERT_TRUE(AnfoFravaerSaldo(0, f, SkemaPeriode.AntalUger, &p, &i, 2));
  EXPECT_EQ(p, 50 + 2);
  EXPECT_EQ(i, 0);
  // Statement periods by agreement: an employment without one has none.
  GlobalIndstillinger.normsystem = 1;
  EXPECT_FALSE(AnfoFravaerSaldo(0, f, UgeTilIndeks(202442), &p, &i, 1));
}

// The room's figures follow the current week, which outside the period is
// its first or last week.
TEST_F(ListeTal, RoomOccupationWhenTodayLiesOutsideThePeriod) {
  const uint32_t rum = NyLoka(), andet = NyLoka();
  NyBeg(202401, 2, 1, 800, 845, 2.0f, {{0, 0, 0, rum}});
  SaetAktuelDato(20231201);
  VisningsTilstand[VISNING_LEKTION] = {1, 10, 6, 0, 1, 5};
  EXPECT_EQ(LokaBelaegning(0, rum, TALPER_UGE), 2);

  InitPeriode(20240101, 20251228, 20240101);  // to the end of the year's last week
  SaetAktuelDato(20260110);
  VisningsTilstand[VISNING_LEKTION] = {1, 10, 6, 0, 1, 5};
  AllokerLokaTalTab();
  ASSERT_EQ(TalDim.Y, 2u);
  LokaSumTab[static_cast<size_t>(rum) * TalDim.Y + 1] = 2500;
  LokaSumTab[static_cast<size_t>(andet) * TalDim.Y + 0] = 7000;
  LokaSumTab[static_cast<size_t>(rum) * TalDim.Y - 1] = 9000;
  EXPECT_EQ(LokaBelaegning(0, rum, TALPER_IALT), 3);
  EXPECT_EQ(LokaBelaegning(0, andet, TALPER_IALT), 0);
  EXPECT_EQ(LokaBelaegning(0, NyLoka(), TALPER_IALT), 0);  // a room made after the tables

  // Tables made for one year, then a period of two: the second year has
  // no figures until they are made again.
  InitPeriode(20240101, 20241229, 20240101);
  AllokerLokaTalTab();
  ASSERT_EQ(TalDim.Y, 1u);
  LokaSumTab[andet] = 5000;
  InitPeriode(20240101, 20251228, 20240101);
  SaetAktuelDato(20250610);
  EXPECT_EQ(LokaBelaegning(0, rum, TALPER_IALT), 0);
}

// Statement periods by agreement: the employee's registration period names
// the statement period, which counts only as a span of days inside the
// schedule period.
TEST_F(ListeTal, StatementPeriodsByAgreement) {
  GlobalIndstillinger.anfosumperaar = 0;
  GlobalIndstillinger.normsystem = 1;
  const uint32_t meda = predtest::Ny(tdmeda, tvmeda, MedaRec{});
  const uint32_t f = NyAnfo(meda);
  AllokerMedTal();
  MedTalMaaned *mt = MedTalFor(f);
  ASSERT_NE(mt, nullptr);
  for (MaanedIndeks m = 1; m <= MedTalM; ++m) mt[m][19] = 1000.0f * m;
  RegperiodeRec r{};
  r.meda_id = meda;
  r.FraDato = 20240101;
  r.TilDato = 20251231;
  r.Status = 10;
  const uint32_t reg = predtest::Ny(tdregperiode, tvregperiode, r);
  struct {
    Dato fra, til;
    bool ok;
    int32_t sum;
  } tabel[] = {
      {20240801, 20250731, true, 8 + 9 + 10 + 11 + 12 + 13 + 14 + 15 + 16 + 17 + 18 + 19},
      {20241015, 20241015, true, 10},   // one day
      {20241101, 20241001, false, -9},  // ends before it begins
      {20250801, 20260731, false, -9},  // past the period's end
  };
  VisningsTilstand[VISNING_LEKTION].Ugedag = 2;
  for (const auto &t : tabel) {
    OpgperiodeRec o{};
    o.FraDato = t.fra;
    o.TilDato = t.til;
    o.Status = 10;
    TabRec<RegperiodeRec>(tvregperiode, reg)->opgp_id = predtest::Ny(tdopgperiode, tvopgperiode, o);
    int32_t sum = -9;
    EXPECT_EQ(AnfoMedTalAarSum(0, f, UgeTilIndeks(202442), &sum, 1), t.ok) << t.fra;
    EXPECT_EQ(sum, t.sum) << t.fra;
  }
}

}  // namespace
