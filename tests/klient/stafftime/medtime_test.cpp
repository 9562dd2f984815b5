// The timesheet's lines: the split of an event by enrolment (beside the data
// store's own counting of the same events), the lines of each source, the
// grouping by layout and the sort order.
#include "medtime_fixture.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace medtimetest {
namespace {

std::string Navn(uint32_t akti) {
  const AktiRec *a = TabRec<AktiRec>(tvakti, akti);
  return a ? std::string(a->Aktivitet, strnlen(a->Aktivitet, sizeof a->Aktivitet)) : "";
}

class MedTimeTest : public MedTimeSkole {};

// The shares of the data store's event figures, per activity.
std::vector<float> OptaeltAndele(Uge uge, uint32_t forste) {
  AnfoAktiGrundRec g{};
  AllokerAnfoAktiGrund(&g);
  std::vector<float> v;
  const uint8_t aar = static_cast<uint8_t>(uge / 100 - SkemaPeriode.BaseAar);
  if (SaetAnfoAktiGrundHoved(aar, static_cast<uint8_t>(uge % 100), forste, &g)) {
    FyldAnfoAktiGrund(aar, static_cast<uint8_t>(uge % 100), forste, &g);
    for (uint32_t i = 0; i < g.AntalAkti; ++i) v.push_back(g.AktiGrundTab[i].Andel);
  }
  FreeAnfoAktiGrund(&g);
  return v;
}

TEST_F(MedTimeTest, SplitByEnrolmentMatchesTheDataStoresCounting) {
  struct Tilfaelde {
    const char *navn;
    std::vector<uint16_t> personer;  // per activity; 0xFFFF marks a '+' activity with 40
    std::vector<float> lektioner;    // of the lines, in row order
    float rest;
  };
  const Tilfaelde tilfaelde[] = {
      {"10 and 30", {10, 30}, {0.25f, 0.75f}, 0},
      {"nobody enrolled", {0, 0}, {0.5f, 0.5f}, 0},
      {"three of one", {1, 1, 1}, {1 / 3.0f, 1 / 3.0f, 1 / 3.0f}, 0},
      {"a plus activity", {10, 0xFFFF, 30}, {0.25f, 1.0f, 0.75f}, 0},
  };
  const Dato mandag = 20241014;
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    TomSkemabeg();
    Beg b;
    for (size_t i = 0; i < t.personer.size(); ++i) {
      const bool plus = t.personer[i] == 0xFFFF;
      const uint32_t a = NavngivetAkti(plus ? "+P" : ("U" + std::to_string(i)).c_str());
      Personer(a, mandag, plus ? 40 : t.personer[i]);
      b.akti.push_back(a);
    }
    const uint32_t forste = Begivenhed(b);
    const UgeIndeks w = UgeTilIndeks(kUge42);
    EXPECT_EQ(CountBegRows(w, forste), t.personer.size());
    float rest = -1;
    SplitBegByElever(w, forste, &rest);
    EXPECT_FLOAT_EQ(rest, t.rest);

    const auto linier = Detaljer();
    ASSERT_EQ(linier.size(), t.lektioner.size());
    // The lines come sorted by activity name, which here is row order
    // except for the plus activity; match them by activity.
    const auto optalt = OptaeltAndele(kUge42, forste);
    ASSERT_EQ(optalt.size(), b.akti.size());
    for (size_t i = 0; i < b.akti.size(); ++i) {
      const MedTimeLinie *l = nullptr;
      for (const auto &x : linier)
        if (x.akti == b.akti[i]) l = &x;
      ASSERT_NE(l, nullptr) << Navn(b.akti[i]);
      EXPECT_NEAR(l->Lektioner, t.lektioner[i], 1e-6) << Navn(b.akti[i]);
      EXPECT_NEAR(optalt[i], l->Lektioner, 1e-6) << Navn(b.akti[i]);
    }
  }
}

TEST_F(MedTimeTest, SumsSkipPlusActivitiesAndTheRestCoversRounding) {
  const Dato mandag = 20241014;
  const uint32_t a = NavngivetAkti("U1"), b = NavngivetAkti("U2"), c = NavngivetAkti("U3"),
                 p = NavngivetAkti("+P");
  for (uint32_t x : {a, b, c}) Personer(x, mandag, 1);
  Personer(p, mandag, 9);
  Beg e;
  e.akti = {a, b, p, c};
  const uint32_t forste = Begivenhed(e);
  const UgeIndeks w = UgeTilIndeks(kUge42);
  EXPECT_EQ(SumBegElever(w, forste), 3u);
  const uint32_t liste[] = {a, p, b};
  EXPECT_EQ(SumAktiListElever(w, liste, 3, 1), 2u);
  EXPECT_EQ(GetAktiDagElever(w, p, 1), 9u);
  EXPECT_EQ(GetAktiDagElever(w, a, 2), 0u);  // nobody on Tuesday
  EXPECT_EQ(GetAktiDagElever(w, 0, 1), 0u);
  float rest = -1;
  // A tie of all three: the last activity is the one with the most.
  EXPECT_EQ(SplitBegByElever(w, forste, &rest), c);
  EXPECT_FLOAT_EQ(rest, 0.0f);
  EXPECT_DOUBLE_EQ(CalcElevAndel(w, 1, 4), 0.25);
  EXPECT_DOUBLE_EQ(CalcElevAndel(w, 1, 0), 0.0);
}

// However the pupils are spread, the lines of a shared event add up to its
// length, so the timesheet's total is the event's.
TEST_F(MedTimeTest, TheLinesOfASharedEventAddUpToItsLength) {
  const Dato mandag = 20241014;
  const struct {
    std::vector<uint16_t> personer;
    float lektioner;
  } tilfaelde[] = {
      {{1, 1, 1}, 1}, {{1, 1, 1}, 2},   {{1, 2}, 1},     {{3, 3, 1}, 1.5f}, {{7, 11, 13}, 1},
      {{0, 0, 0}, 1}, {{1, 0, 0}, 2},   {{5, 5, 5, 5, 5, 5, 5}, 3},        {{999, 1}, 1},
      {{1, 10, 1}, 1},  // shares that add up to a hair under 1
  };
  for (const auto &t : tilfaelde) {
    std::string navn;
    for (uint16_t p : t.personer) navn += std::to_string(p) + " ";
    SCOPED_TRACE(navn + "in " + std::to_string(t.lektioner) + " lessons");
    TomSkemabeg();
    Beg b;
    b.lektioner = t.lektioner;
    for (size_t i = 0; i < t.personer.size(); ++i) {
      const uint32_t a = NavngivetAkti(("D" + std::to_string(i)).c_str());
      Personer(a, mandag, t.personer[i]);
      b.akti.push_back(a);
    }
    Begivenhed(b);
    double sum = 0;
    const auto linier = Detaljer();
    ASSERT_EQ(linier.size(), t.personer.size());
    for (const auto &l : linier) sum += l.Lektioner;
    EXPECT_NEAR(sum, t.lektioner, 1e-5);
  }
}

TEST_F(MedTimeTest, LinesOfEachSource) {
  const uint32_t rolAK = Rolle("AK", 'N', "AK"), rolIngen = Rolle("XX", 'N', "Andet");
  const uint32_t u = NavngivetAkti("Dansk"), ovak = NavngivetAkti("Syg", "OVAK");
  const uint32_t f = NavngivetAkti("Ferie");
  Minutnorm(f, 45);
  struct Tilfaelde {
    const char *navn;
    std::function<void()> byg;
    uint8_t art;
    float lektioner, timer, arbTimer;
    size_t antal;  // detail lines
  };
  const Tilfaelde tilfaelde[] = {
      {"role without hour postings", [&] { Begivenhed({.akti = {u}, .rol = rolAK}); }, 'U', 1, 0, 0, 1},
      {"role neither J nor AK", [&] { Begivenhed({.akti = {u}, .rol = rolIngen}); }, 0, 0, 0, 0, 0},
      {"role with hour postings", [&] { Begivenhed({.akti = {u}, .lektioner = 2, .beregn = 45}); }, 'U', 2,
       1.5f, 0, 1},
      {"agreement's standard lesson of 45, 90 minutes",
       [&] {
         Aftale(45);
         Begivenhed({.akti = {u}, .lektioner = 0, .start = 800, .slut = 930, .beregn = 0});
       },
       'U', 2, 0, 0, 1},
      {"absence activity", [&] { Begivenhed({.akti = {ovak}}); }, 'A', 0, 0.75f, 0, 1},
      {"posting F with minute norm 45", [&] { Postering(f, 20241016, 200, 'F'); }, 'F', 0, 1.5f, 0, 1},
      {"posting a shown as A, no minute norm", [&] { Postering(u, 20241016, 200, 'a'); }, 'A', 0, 2, 0, 1},
      {"posting on a plus activity", [&] { Postering(NavngivetAkti("+X"), 20241016, 200, 'A'); }, 0, 0, 0, 0,
       0},
      {"deleted posting",
       [&] {
         const uint32_t n = Postering(u, 20241016, 200, 'A');
         reinterpret_cast<TimoakRaekke *>(GetRec(&tdtimoak, TimoakBucket(202410), n))->Status |= 8;
       },
       0, 0, 0, 0, 0},
      {"working time", [&] { Arbejdstid(20241016, 90); }, 0, 0, 0, 1.5f, 1},
      {"working time of another month", [&] { Arbejdstid(20241116, 90); }, 0, 0, 0, 0, 0},
      {"event of another employment", [&] { Begivenhed({.akti = {u}, .anfo = Anfo(99)}); }, 0, 0, 0, 0, 0},
      {"deleted event waiting to be sent",
       [&] {
         const uint32_t forste = Begivenhed({.akti = {u}, .lektioner = 2, .beregn = 45});
         TabVar *b = SkemabegBucket(kUge42);
         for (uint32_t r = forste; r < b->wRecCnt; ++r) {
           SkeRec *x = reinterpret_cast<SkeRec *>(GetRec(&tdske, b, r));
           if (x->Forste == forste) x->Status |= SKE_SLETTET;
         }
       },
       0, 0, 0, 0, 0},
  };
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    TomSkemabeg();
    TomTimoak();
    Frigiv(&tvarbejdstid);
    ResetTab(&tdarbejdstid, &tvarbejdstid, 1);
    t.byg();
    const auto d = Detaljer();
    ASSERT_EQ(d.size(), t.antal);
    if (!t.antal) continue;
    EXPECT_EQ(d[0].Art, t.art);
    EXPECT_FLOAT_EQ(d[0].Lektioner, t.lektioner);
    EXPECT_FLOAT_EQ(d[0].Timer, t.timer);
    EXPECT_FLOAT_EQ(d[0].ArbTimer, t.arbTimer);
    EXPECT_EQ(d[0].Uge, UgeTilIndeks(kUge42));
  }
}

TEST_F(MedTimeTest, GroupingByLayout) {
  const uint32_t a = NavngivetAkti("A1"), b = NavngivetAkti("B1");
  Postering(a, 20241014, 100, 'A');
  Postering(a, 20241017, 250, 'A');  // same kind, activity and week: merged
  Postering(a, 20241017, 100, 'F');  // another kind
  Postering(b, 20241022, 300, 'A');  // week 43
  Arbejdstid(20241022, 120);
  const UgeIndeks w42 = UgeTilIndeks(kUge42), w43 = UgeTilIndeks(kUge43);

  for (uint32_t layout : {0u, 1u}) {
    SCOPED_TRACE(layout);
    const auto l = Linier(layout);
    struct Forventet {
      UgeIndeks uge;
      uint32_t akti;
      uint8_t art;
      float timer, arb;
    };
    const Forventet f[] = {
        {0, 0, 0, 7.5f, 2}, {w42, a, 'A', 3.5f, 0}, {w42, a, 'F', 1, 0}, {w42, 0, ' ', 4.5f, 0},
        {w43, 0, 0, 0, 2},  {w43, b, 'A', 3, 0},    {w43, 0, ' ', 3, 2},
    };
    ASSERT_EQ(l.size(), std::size(f));
    for (size_t i = 0; i < l.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(l[i].Uge, f[i].uge);
      EXPECT_EQ(l[i].akti, f[i].akti);
      EXPECT_EQ(l[i].Art, f[i].art);
      EXPECT_FLOAT_EQ(l[i].Timer, f[i].timer);
      EXPECT_FLOAT_EQ(l[i].ArbTimer, f[i].arb);
    }
  }
  const auto l2 = Linier(2);
  ASSERT_EQ(l2.size(), 3u);
  EXPECT_EQ(l2[0].Uge, 0u);
  EXPECT_FLOAT_EQ(l2[0].Timer, 7.5f);
  EXPECT_EQ(l2[1].Art, ' ');
  EXPECT_EQ(l2[1].Uge, w42);
  EXPECT_FLOAT_EQ(l2[1].Timer, 4.5f);
  EXPECT_EQ(l2[2].Uge, w43);
  EXPECT_FLOAT_EQ(l2[2].ArbTimer, 2);
}

TEST_F(MedTimeTest, EmptyMonthAndDateOutsideThePeriodGiveTheTotalsLineOnly) {
  Postering(NavngivetAkti("A1"), 20241114, 100, 'A');
  for (Dato d : {20241015u, 20250915u}) {
    SCOPED_TRACE(d);
    SkemaPeriode.AktuelDato = d;
    const auto l = Linier();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].Uge, 0u);
    EXPECT_EQ(l[0].Art, 0);
    EXPECT_EQ(l[0].Lektioner + l[0].Timer + l[0].ArbTimer, 0.0f);
  }
}

TEST_F(MedTimeTest, SortOrderWithinAWeek) {
  // Given in an order the sort has to undo.
  const char *const navne[] = {"*A", "9A", "\xE6" "A", "aa", "ZA"};
  for (const char *n : navne) Postering(NavngivetAkti(n), 20241015, 100, 'A');
  const uint32_t fag = Fag("DA");
  const uint32_t s = NavngivetAkti("\xE5" "Z");
  Begivenhed({.akti = {s}, .skfa = fag});
  std::vector<std::string> orden;
  for (const auto &l : Detaljer()) orden.push_back(Navn(l.akti));
  const std::vector<std::string> forventet = {"\xE5" "Z", "ZA", "aa", "\xE6" "A", "9A", "*A"};
  EXPECT_EQ(orden, forventet);
}

// The lines of the month's sources come together in week order: a posting
// of an earlier week stands before an event of a later one, though the
// events are gathered first, and each week gets its subtotal after it.
TEST_F(MedTimeTest, TheSourcesLinesComeTogetherInWeekOrder) {
  Begivenhed({.uge = kUge43, .akti = {NavngivetAkti("AA")}});
  Postering(NavngivetAkti("BB"), 20241015, 100, 'A');
  std::vector<std::pair<uint32_t, std::string>> orden;
  for (const auto &l : Linier()) orden.push_back({l.Uge, l.Art == ' ' ? "uge" : Navn(l.akti)});
  const std::vector<std::pair<uint32_t, std::string>> forventet = {
      {0, Navn(0)},  // the totals line
      {UgeTilIndeks(kUge42), "BB"}, {UgeTilIndeks(kUge42), "uge"},
      {UgeTilIndeks(kUge43), "AA"}, {UgeTilIndeks(kUge43), "uge"}};
  EXPECT_EQ(orden, forventet);
}

// The month runs from its first day to its last, for events and registered
// working time alike; in a period that starts or ends inside the month the
// period's first and last day bound it instead.
TEST_F(MedTimeTest, TheMonthsFirstAndLastDayBoundItsLines) {
  const struct {
    Dato fra, til, aktuel, dato;
    bool med;
  } tilfaelde[] = {
      {20240801, 20250731, 20241015, 20240930, false}, {20240801, 20250731, 20241015, 20241001, true},
      {20240801, 20250731, 20241015, 20241027, true},  {20240801, 20250731, 20241015, 20241031, true},
      {20240801, 20250731, 20241015, 20241101, false}, {20241002, 20241030, 20241002, 20241001, false},
      {20241002, 20241030, 20241002, 20241002, true},  {20241002, 20241030, 20241030, 20241030, true},
      {20241002, 20241030, 20241030, 20241031, false}, {20240801, 20250731, 20250731, 20250731, true},
  };
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(std::to_string(t.dato) + " in " + std::to_string(t.fra) + "-" + std::to_string(t.til));
    InitPeriode(t.fra, t.til, t.fra);
    TomSkemabeg();
    Frigiv(&tvarbejdstid);
    ResetTab(&tdarbejdstid, &tvarbejdstid, 1);
    SkemaPeriode.AktuelDato = t.aktuel;
    Uge u = 0;
    uint8_t dag = 0;
    DatoTilUge(t.dato, &u, &dag);
    const uint32_t a = NavngivetAkti("U");
    Begivenhed({.uge = u, .dag = dag, .akti = {a}, .lektioner = 2});
    Arbejdstid(t.dato, 90);
    const auto l = Linier();
    ASSERT_FALSE(l.empty());
    EXPECT_FLOAT_EQ(l[0].Lektioner, t.med ? 2 : 0);
    EXPECT_FLOAT_EQ(l[0].ArbTimer, t.med ? 1.5f : 0);
    if (!t.med) continue;
    const auto d = Detaljer();
    ASSERT_EQ(d.size(), 2u);
    for (const auto &x : d) EXPECT_EQ(x.Uge, UgeTilIndeks(u));
  }
}

// An event of a role and no activity is shown by the role's kind: time off
// in lieu, care days and schedule-reported roles count hours but no lessons,
// an absence keeps its lessons.
TEST_F(MedTimeTest, AnEventWithoutActivityIsShownByItsRolesKind) {
  Sls_koderRec k{};
  k.id = 1;
  Tekst(k.Sls_aarsagskode, "210");
  const uint32_t rolS = Rolle("SR", 'J', "Skemaindb");
  k.Skemarolle_id = rolS;
  Ny(tdsls_koder, tvsls_koder, k);
  const struct {
    const char *rolle;
    uint8_t art;
    float lektioner;
  } tilfaelde[] = {
      {"AFS", 'a', 0}, {"O", 'o', 0}, {"FRI", 'A', 2}, {"SR", 'S', 0}, {"UV", 0, 2}, {"TAF", 'a', 0},
  };
  LotyRec af{};
  af.id = 1;
  af.Status = 10;
  Tekst(af.Aktivitetstype, "AF");
  const uint32_t lotyAF = Ny(tdloty, tvloty, af);
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.rolle);
    TomSkemabeg();
    const uint32_t rol = std::strcmp(t.rolle, "SR") == 0 ? rolS : Rolle(t.rolle, 'J', t.rolle);
    // TAF: time off in lieu by its activity type, not by its name.
    if (std::strcmp(t.rolle, "TAF") == 0) Rec<SkemarolRec>(tvskemarol, rol)->loty_id = lotyAF;
    Begivenhed({.rol = rol, .lektioner = 2, .beregn = 30});
    const auto d = Detaljer();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].Art, t.art);
    EXPECT_EQ(d[0].akti, 0u);
    EXPECT_EQ(d[0].skemarol, t.art == 'S' ? rolS : 0u);
    EXPECT_FLOAT_EQ(d[0].Lektioner, t.lektioner);
    EXPECT_FLOAT_EQ(d[0].Timer, 1);
  }
}

// An event's lessons: its own count; without one the setting's standard
// lesson, else one; an agreement term's standard lesson comes before the
// setting but never before the event's own count, and splits a shared
// event by the same shares.
TEST_F(MedTimeTest, TheLessonsOfAnEventComeFromItsCountTheAgreementOrTheSetting) {
  const Dato mandag = 20241014;
  const uint32_t a = NavngivetAkti("U1"), b = NavngivetAkti("U2");
  Personer(a, mandag, 10);
  Personer(b, mandag, 30);
  struct Tilfaelde {
    const char *navn;
    float lektioner;
    bool standard;     // the setting of a standard lesson
    uint32_t laengde;  // its length
    bool delt;
    std::vector<float> forventet;
  };
  const Tilfaelde uden[] = {
      {"own count", 3, true, 45, false, {3}},
      {"no count, no setting", 0, false, 45, false, {1}},
      {"no count, setting of 45", 0, true, 45, false, {2}},
      {"no count, setting of no length", 0, true, 0, false, {1}},
      {"shared, setting of 30", 0, true, 30, true, {0.75f, 2.25f}},
  };
  const Tilfaelde med[] = {
      {"own count", 3, false, 0, false, {3}},
      {"no count", 0, false, 0, false, {2}},
      {"no count, setting of 30", 0, true, 30, false, {2}},
      {"shared", 0, false, 0, true, {0.5f, 1.5f}},
  };
  auto Proev = [&](const Tilfaelde &t) {
    SCOPED_TRACE(t.navn);
    TomSkemabeg();
    GlobalIndstillinger.standardlektion = t.standard ? 1 : 0;
    GlobalIndstillinger.standardlektionslengde = t.laengde;
    Beg e{.akti = {a}, .lektioner = t.lektioner, .start = 800, .slut = 930, .beregn = 60};
    if (t.delt) e.akti = {a, b};
    Begivenhed(e);
    const auto d = Detaljer();
    ASSERT_EQ(d.size(), t.forventet.size());
    for (size_t i = 0; i < d.size(); ++i) {
      EXPECT_NEAR(d[i].Lektioner, t.forventet[i], 1e-5) << i;
      EXPECT_NEAR(d[i].Timer, t.forventet[i], 1e-5) << i;
    }
  };
  for (const Tilfaelde &t : uden) Proev(t);
  Aftale(45);
  for (const Tilfaelde &t : med) Proev(t);
}

// The lines of a shared event stand in its week under its subject; an
// absence activity in it counts its share of hours and no lessons; a shared
// event of a role without hour postings counts no hours.
TEST_F(MedTimeTest, ASharedEventsAbsenceActivityAndRoleWithoutHours) {
  const Dato mandag = 20241014;
  const uint32_t u = NavngivetAkti("Dansk"), syg = NavngivetAkti("Syg", "OVAK");
  Personer(u, mandag, 30);
  Personer(syg, mandag, 10);
  const uint32_t fag = Fag("DA");
  Begivenhed({.akti = {u, syg}, .skfa = fag, .lektioner = 2, .beregn = 60});
  auto d = Detaljer();
  ASSERT_EQ(d.size(), 2u);
  for (const auto &l : d) {
    EXPECT_EQ(l.Uge, UgeTilIndeks(kUge42));
    EXPECT_EQ(l.skfa, fag);
  }
  EXPECT_EQ(d[0].akti, u);
  EXPECT_EQ(d[0].Art, 'U');
  EXPECT_FLOAT_EQ(d[0].Lektioner, 1.5f);
  EXPECT_FLOAT_EQ(d[0].Timer, 1.5f);
  EXPECT_EQ(d[1].akti, syg);
  EXPECT_EQ(d[1].Art, 'A');
  EXPECT_FLOAT_EQ(d[1].Lektioner, 0);
  EXPECT_FLOAT_EQ(d[1].Timer, 0.5f);

  TomSkemabeg();
  Begivenhed({.akti = {u, syg}, .rol = Rolle("AK", 'N', "AK"), .lektioner = 2, .beregn = 60});
  d = Detaljer();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_FLOAT_EQ(d[0].Lektioner, 1.5f);
  EXPECT_FLOAT_EQ(d[0].Timer + d[1].Timer, 0);
}

// A posting's hours: its hundredths of an hour, under a minute norm for the
// kinds F, H, P and A, in whole hours for the others (and one of no kind); a posting of no status, of another employment or of a plus
// activity is left out.
TEST_F(MedTimeTest, APostingsHoursByItsKindAndItsActivitysMinuteNorm) {
  const uint32_t n = NavngivetAkti("Norm"), u = NavngivetAkti("Uden");
  Minutnorm(n, 30);
  const struct {
    const char *navn;
    uint32_t akti;
    char type;
    uint8_t status;
    float timer;
  } tilfaelde[] = {
      {"F", n, 'F', 64, 1.5f}, {"H", n, 'H', 64, 1.5f}, {"P", n, 'P', 64, 1.5f}, {"A", n, 'A', 64, 1.5f},
      {"no kind", n, 0, 64, 3}, {"U", n, 'U', 64, 3}, {"F, no norm", u, 'F', 64, 3},
      {"no activity", 0, 'F', 64, 3}, {"status 0", n, 'A', 0, 0},
  };
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    TomTimoak();
    const uint32_t r = Postering(t.akti, 20241031, 300, t.type);
    reinterpret_cast<TimoakRaekke *>(GetRec(&tdtimoak, TimoakBucket(202410), r))->Status = t.status;
    TimRaekke(20241031, 64, kEgen, u, Anfo(98), 500);
    const auto l = Linier();
    EXPECT_FLOAT_EQ(l[0].Timer, t.timer);
    if (!t.status) continue;
    const auto d = Detaljer();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].Uge, UgeTilIndeks(202444));
    EXPECT_EQ(d[0].Art, static_cast<uint8_t>(t.type));
  }
}

// Working time belongs to the employment's person: another person's is left
// out, and an employment of no person has none.
TEST_F(MedTimeTest, WorkingTimeOfThePersonOnly) {
  Arbejdstid(20241016, 60);
  ArbejdstidRec r{};
  r.meda_id = meda + 1;
  r.Dato = 20241016;
  r.Bidrag = 600;
  Ny(tdarbejdstid, tvarbejdstid, r);
  r.meda_id = 0;
  Ny(tdarbejdstid, tvarbejdstid, r);
  EXPECT_FLOAT_EQ(Linier()[0].ArbTimer, 1);
  Rec<AnfoRec>(tvanfo, anfo)->meda_id = 0;
  EXPECT_FLOAT_EQ(Linier()[0].ArbTimer, 0);
}

// The list holds the employments of status 10 to 29 in the chosen groups
// whose span touches the month; the selected one is current, the first when
// none is selected, none when the selected one is not listed.
TEST_F(MedTimeTest, TheListHoldsTheLiveEmploymentsOfTheGroupsInTheMonth) {
  const struct {
    const char *navn;
    uint8_t status;
    uint32_t gruppe;
    Dato fra, til;
    bool med;
  } tilfaelde[] = {
      {"status 9", 9, 1, 20240801, 20250731, false},
      {"status 10", 10, 1, 20240801, 20250731, true},
      {"status 29", 29, 1, 20240801, 20250731, true},
      {"status 30", 30, 1, 20240801, 20250731, false},
      {"another group", 10, 2, 20240801, 20250731, false},
      {"both groups", 10, 3, 20240801, 20250731, true},
      {"ends on the month's first day", 10, 1, 20240801, 20241001, true},
      {"ends the day before", 10, 1, 20240801, 20240930, false},
      {"starts on the month's last day", 10, 1, 20241031, 20250731, true},
      {"starts the day after", 10, 1, 20241101, 20250731, false},
  };
  std::vector<uint32_t> forventet = {anfo};
  std::vector<std::pair<uint32_t, const char *>> navne;
  for (const auto &t : tilfaelde) {
    const uint32_t a = Anfo(300 + static_cast<uint32_t>(navne.size()), t.fra, t.til);
    Rec<AnfoRec>(tvanfo, a)->Status = t.status;
    Rec<AnfoRec>(tvanfo, a)->Gruppe = t.gruppe;
    navne.push_back({a, t.navn});
    if (t.med) forventet.push_back(a);
  }
  mt.GruppeMaske = 1;
  mt.AktuelDato = 20241015;
  ByggMedTimeListe(&mt);
  std::vector<uint32_t> liste(mt.Hoved.ObjTab + 1, mt.Hoved.ObjTab + 1 + mt.Hoved.ObjTabAntal);
  std::sort(liste.begin(), liste.end());
  EXPECT_EQ(liste, forventet);
  for (const auto &[a, navn] : navne)
    EXPECT_EQ(std::count(liste.begin(), liste.end(), a), std::count(forventet.begin(), forventet.end(), a))
        << navn;
  EXPECT_EQ(MedTimeAnfo(&mt), anfo);
  EXPECT_EQ(mt.Hoved.ObjTab[0], 0u);

  tvanfo.AktuelRec = 0;
  ByggMedTimeListe(&mt);
  EXPECT_EQ(mt.AktuelObj, 1u);
  EXPECT_EQ(tvanfo.AktuelRec, mt.Hoved.ObjTab[1]);
  tvanfo.AktuelRec = liste.back();
  ByggMedTimeListe(&mt);
  EXPECT_EQ(MedTimeAnfo(&mt), liste.back());
  EXPECT_EQ(mt.Hoved.ObjTab[mt.AktuelObj], liste.back());
  tvanfo.AktuelRec = navne[0].first;  // status 9
  ByggMedTimeListe(&mt);
  EXPECT_EQ(mt.AktuelObj, 0u);
  EXPECT_EQ(MedTimeAnfo(&mt), 0u);
  mt.GruppeMaske = 4;
  tvanfo.AktuelRec = 0;
  ByggMedTimeListe(&mt);
  EXPECT_EQ(mt.Hoved.ObjTabAntal, 0u);
  EXPECT_EQ(mt.AktuelObj, 0u);
  EXPECT_EQ(tvanfo.AktuelRec, 0u);
}

// Names sort by the Danish alphabet, capitals first, then digits and the
// star; signs below the digits stay before the letters. One activity's lines
// sort by subject, those with a subject before those without.
TEST_F(MedTimeTest, NamesSortByTheDanishAlphabetThenDigitsAndStar) {
  const std::vector<std::string> forventet = {"/A",      ":A",      "ZA",      "\xC6" "A", "\xD8" "A",
                                              "\xC5" "A", "aa",      "\xE6" "a", "\xF8" "a", "\xE5" "a",
                                              "0A",      "9A",      "*A"};
  for (auto i = forventet.rbegin(); i != forventet.rend(); ++i)
    Postering(NavngivetAkti(i->c_str()), 20241015, 100, 'A');
  std::vector<std::string> orden;
  for (const auto &l : Detaljer()) orden.push_back(Navn(l.akti));
  EXPECT_EQ(orden, forventet);

  TomTimoak();
  const uint32_t x = NavngivetAkti("X"), ma = Fag("MA"), da = Fag("DA");
  Begivenhed({.akti = {x}});
  Begivenhed({.akti = {x}, .skfa = ma});
  Begivenhed({.akti = {x}, .skfa = da});
  std::vector<uint32_t> fag;
  for (const auto &l : Detaljer()) fag.push_back(l.skfa);
  EXPECT_EQ(fag, (std::vector<uint32_t>{da, ma, 0}));
}

// The persons of a day are those of weekdays 1 to 7 of the week, from the
// period's first day to its last; no weekday beside them reads a
// neighbouring week's day.
TEST_F(MedTimeTest, PersonsOfAWeekdayFromThePeriodsFirstToItsLastDay) {
  const uint32_t a = NavngivetAkti("U1");
  const Dato dage[] = {20241013, 20241014, 20241020, 20241021, 20240801, 20250731};
  for (size_t i = 0; i < std::size(dage); ++i) Personer(a, dage[i], static_cast<uint16_t>(i + 1));
  const struct {
    Uge uge;
    uint8_t dag;
    uint32_t personer;
  } tilfaelde[] = {
      {kUge42, 0, 0}, {kUge42, 1, 2}, {kUge42, 7, 3}, {kUge42, 8, 0}, {202431, 4, 5}, {202431, 3, 0},
      {202531, 4, 6}, {202531, 5, 0},
  };
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(std::to_string(t.uge) + " day " + std::to_string(t.dag));
    EXPECT_EQ(GetAktiDagElever(UgeTilIndeks(t.uge), a, t.dag), t.personer);
  }
  // A list of activities counts only its own entries.
  const uint32_t b = NavngivetAkti("U2");
  Personer(b, 20241014, 40);
  const uint32_t liste[] = {a, 0, b};
  EXPECT_EQ(SumAktiListElever(UgeTilIndeks(kUge42), liste, 2, 1), 2u);
  EXPECT_EQ(SumAktiListElever(UgeTilIndeks(kUge42), liste, 3, 1), 42u);
  EXPECT_EQ(SumAktiListElever(UgeTilIndeks(kUge42), nullptr, 3, 1), 0u);
}

// Nobody enrolled: no activity has the most, and the rest is 0; the rest
// may be left unasked.
TEST_F(MedTimeTest, TheSplitOfAnEventNobodyIsEnrolledOn) {
  const uint32_t a = NavngivetAkti("U1"), b = NavngivetAkti("U2");
  Personer(a, 20241015, 0);
  const uint32_t forste = Begivenhed({.akti = {a, b}});
  const UgeIndeks w = UgeTilIndeks(kUge42);
  float rest = -1;
  EXPECT_EQ(SplitBegByElever(w, forste, &rest), 0u);
  EXPECT_EQ(rest, 0.0f);
  Personer(b, 20241014, 3);
  EXPECT_EQ(SplitBegByElever(w, forste, nullptr), b);
  EXPECT_EQ(SumBegElever(w, forste), 3u);
  // Shares that add up to a hair under 1 leave no rest to write when none is
  // asked for.
  TomSkemabeg();
  const uint32_t c = NavngivetAkti("U3");
  Personer(a, 20241014, 1);
  Personer(b, 20241014, 10);
  Personer(c, 20241014, 1);
  const uint32_t tre = Begivenhed({.akti = {a, b, c}});
  EXPECT_EQ(SplitBegByElever(w, tre, nullptr), b);
  EXPECT_EQ(SplitBegByElever(w, tre, &rest), b);
  EXPECT_NEAR(rest, 0.0f, 1e-9);
  // Asked of no week or of a row past the bucket, there is no event.
  for (const auto &[uge, raekke] : {std::pair<UgeIndeks, uint32_t>{0, forste}, {w, 999}}) {
    EXPECT_EQ(CountBegRows(uge, raekke), 0u);
    EXPECT_EQ(SumBegElever(uge, raekke), 0u);
    EXPECT_EQ(SplitBegByElever(uge, raekke, &rest), 0u);
  }
}

// The months of the current employment: from its first to its last month
// within the period, to the period's end when it has no end, the period's
// when it ended before; the window's month current, the first when the date lies in the period but outside the
// employment, none when the date lies outside the period.
TEST_F(MedTimeTest, TheMonthsOfTheCurrentEmployment) {
  const struct {
    Dato fra, til, aktuel;
    Maaned foerste, sidste;
    uint32_t aktuelMnd;
  } tilfaelde[] = {
      {20241101, 20250315, 20241015, 202411, 202503, 1}, {20241101, 0, 20241215, 202411, 202507, 2},
      {20240101, 20251231, 20250731, 202408, 202507, 12}, {20240101, 20251231, 20240731, 202408, 202507, 0},
      {20241005, 20241020, 20241015, 202410, 202410, 1},  {20241101, 20250315, 20240801, 202411, 202503, 1},
      {20241101, 20250315, 20250731, 202411, 202503, 1},  {20230101, 20240601, 20241015, 202408, 202507, 3},
      {20241101, 20250315, 20250815, 202411, 202503, 0},
  };
  uint32_t liste[] = {0, anfo};
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(std::to_string(t.fra) + "-" + std::to_string(t.til) + " at " + std::to_string(t.aktuel));
    Rec<AnfoRec>(tvanfo, anfo)->Fradato = t.fra;
    Rec<AnfoRec>(tvanfo, anfo)->Tildato = t.til;
    mt.Hoved.ObjTab = liste;
    mt.Hoved.ObjTabAntal = 1;
    mt.AktuelObj = 1;
    mt.AktuelDato = t.aktuel;
    ByggMedTimeMaaneder(&mt);
    mt.Hoved.ObjTab = nullptr;
    ASSERT_GT(mt.MndAntal, 0u);
    EXPECT_EQ(IndeksTilMaaned(mt.MndTab[1]), t.foerste);
    EXPECT_EQ(IndeksTilMaaned(mt.MndTab[mt.MndAntal]), t.sidste);
    for (uint32_t k = 2; k <= mt.MndAntal; ++k) EXPECT_EQ(mt.MndTab[k], mt.MndTab[k - 1] + 1);
    EXPECT_EQ(mt.AktuelMnd, t.aktuelMnd);
    EXPECT_EQ(mt.PosX.Aktuel, t.aktuelMnd);
    EXPECT_EQ(mt.PosX.Antal, mt.MndAntal);
  }
  // No current employment: the period's months.
  mt.AktuelObj = 0;
  mt.AktuelDato = 20241015;
  ByggMedTimeMaaneder(&mt);
  ASSERT_EQ(mt.MndAntal, 12u);
  EXPECT_EQ(IndeksTilMaaned(mt.MndTab[1]), 202408u);
  EXPECT_EQ(IndeksTilMaaned(mt.MndTab[12]), 202507u);
  EXPECT_EQ(mt.AktuelMnd, 3u);
}

// Events of one week lie row after row in its bucket: each counts its own
// rows only, also when its first row names no first row (as the first row
// of an event may).
TEST_F(MedTimeTest, EventsOfAWeekEachCountTheirOwnRows) {
  const uint32_t a = NavngivetAkti("A"), b = NavngivetAkti("B"), c = NavngivetAkti("C");
  for (const bool udenForste : {false, true}) {
    SCOPED_TRACE(udenForste ? "first rows naming none" : "first rows naming themselves");
    TomSkemabeg();
    std::vector<uint32_t> foerste = {Begivenhed({.dag = 1, .akti = {a}, .lektioner = 2}),
                                     Begivenhed({.dag = 2, .akti = {b, c}, .anfo = Anfo(98)}),
                                     Begivenhed({.dag = 3, .akti = {b}, .lektioner = 1})};
    if (udenForste)
      for (uint32_t f : foerste)
        reinterpret_cast<SkeRec *>(GetRec(&tdske, SkemabegBucket(kUge42), f))->Forste = 0;
    const UgeIndeks w = UgeTilIndeks(kUge42);
    EXPECT_EQ(CountBegRows(w, foerste[0]), 1u);
    EXPECT_EQ(CountBegRows(w, foerste[1]), 2u);
    EXPECT_EQ(CountBegRows(w, foerste[1] + 2), 2u) << "from the employment's row";
    EXPECT_EQ(CountBegRows(w, foerste[2]), 1u);
    const auto d = Detaljer();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].akti, a);
    EXPECT_FLOAT_EQ(d[0].Lektioner, 2);
    EXPECT_EQ(d[1].akti, b);
    EXPECT_FLOAT_EQ(d[1].Lektioner, 1);
  }
}

// A row of no weekday (0 or past Sunday), one naming a first row past its
// bucket, one of no schedule role or of one past the table, and one not
// written by this installation make no line.
TEST_F(MedTimeTest, RowsOfNoWeekdayNoFirstRowOrNoRoleMakeNoLine) {
  const uint32_t a = NavngivetAkti("A");
  const struct {
    const char *navn;
    uint8_t dag;
    uint32_t forste, rol;
  } tilfaelde[] = {
      {"weekday 0", 0, 0, 0}, {"weekday 8", 8, 0, 0}, {"first row past the bucket", 1, 999, 0},
      {"no role", 1, 0, 1000}, {"a role past the table", 1, 0, 999}, {"not written here", 1, 0, 0},
  };
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    TomSkemabeg();
    Begivenhed({.dag = 7, .akti = {a}});  // Sunday 20 October, a line of its own
    const uint32_t f = Begivenhed({.uge = 202441, .dag = t.dag, .akti = {a}});
    for (uint32_t r : {f, f + 1}) {
      SkeRec *x = reinterpret_cast<SkeRec *>(GetRec(&tdske, SkemabegBucket(202441), r));
      if (t.forste) x->Forste = t.forste;
      if (t.rol && x->anfo_id) x->skemarol_id = t.rol == 1000 ? 0 : t.rol;
      if (std::strcmp(t.navn, "not written here") == 0) x->Status &= ~SKE_EGEN;
    }
    const auto d = Detaljer();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].Uge, UgeTilIndeks(kUge42));
  }
}

// The sort key: the week, 'A' before 'B' for a line with a subject, then
// the activity's name and the subject's code by the sort letters, and
// zeros after, whatever the buffer held; a name that fills its field ends
// at the field.
TEST_F(MedTimeTest, TheSortKeyOfALine) {
  const uint32_t a = NavngivetAkti("a\xE6" "9*"), fag = Fag("DA");
  const uint32_t lang = NavngivetAkti("");
  std::memcpy(Rec<AktiRec>(tvakti, lang)->Aktivitet, "ABCDEFGHIJKLMNOP", 16);
  Rec<AktiRec>(tvakti, lang)->Status = 'Q';
  const UgeIndeks w = UgeTilIndeks(kUge42);
  auto Noegle = [](const MedTimeLinie &l) {
    uint8_t n[kMedTimeNoegle];
    std::memset(n, 0xFF, sizeof n);
    MedTimeSortNoegle(l, n);
    return std::vector<uint8_t>(n, n + kMedTimeNoegle);
  };
  MedTimeLinie l{};
  l.Uge = w + 256;
  l.akti = a;
  l.skfa = fag;
  std::vector<uint8_t> forventet(kMedTimeNoegle, 0);
  const uint8_t start[] = {static_cast<uint8_t>((w + 256) >> 8), static_cast<uint8_t>(w), 'A', 'a', '{', 247, 255,
                           'D', 'A'};
  std::copy(std::begin(start), std::end(start), forventet.begin());
  EXPECT_EQ(Noegle(l), forventet);
  l.skfa = 0;
  l.akti = lang;
  forventet.assign(kMedTimeNoegle, 0);
  forventet[0] = start[0];
  forventet[1] = start[1];
  forventet[2] = 'B';
  for (int i = 0; i < 16; ++i) forventet[3 + i] = static_cast<uint8_t>('A' + i);
  EXPECT_EQ(Noegle(l), forventet);
}

// Rebuilt again and again the timesheet holds no more memory than once, and
// freed twice it frees once.
TEST_F(MedTimeTest, RebuildingAndFreeingKeepNoOldTables) {
  Postering(NavngivetAkti("A1"), 20241015, 100, 'A');
  Arbejdstid(20241016, 60);
  Linier();
  FrigivMedTime(&mt);
  EXPECT_EQ(mt.Hoved.ObjTab, nullptr);
  EXPECT_EQ(mt.MndTab, nullptr);
  EXPECT_EQ(mt.LinieTab, nullptr);
  EXPECT_EQ(mt.Hoved.ObjTabAntal, 0u);
  EXPECT_EQ(mt.MndAntal, 0u);
  EXPECT_EQ(mt.LinieAntal, 0u);
  FrigivMedTime(&mt);
  mt = MedTime{};
  mt.GruppeMaske = 2147483647u;
  mt.AktuelDato = 20241015;
  GenopbygMedTime(&mt);
  FrigivMedTime(&mt);
  const size_t foer = mallinfo2().uordblks;
  for (int i = 0; i < 200; ++i) GenopbygMedTime(&mt);
  EXPECT_EQ(mt.LinieAntal, 4u);
  FrigivMedTime(&mt);
  EXPECT_LE(mallinfo2().uordblks, foer + 2048) << "rebuilding";
  for (int i = 0; i < 200; ++i) {
    GenopbygMedTime(&mt);
    FrigivMedTime(&mt);
  }
  EXPECT_LE(mallinfo2().uordblks, foer + 2048) << "freeing";
}

// With no current employment the timesheet holds the totals only, even where
// rows and postings name no employment.
TEST_F(MedTimeTest, NoCurrentEmploymentHoldsTheTotalsOnly) {
  TimRaekke(20241015, 64, kEgen, NavngivetAkti("A1"), 0, 100);
  Arbejdstid(20241016, 60);
  Rec<AnfoRec>(tvanfo, anfo)->Status = 9;
  const auto l = Linier();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].Timer + l[0].ArbTimer, 0.0f);
}

}  // namespace
}  // namespace medtimetest
