// The employments' period chains and the answers read from them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include "../data/pred_tabeller.h"
#include "opg_aftale.h"
#include "DATO.h"
#include "INDSTIL.h"
#include "MEDPER.h"
#include "STITAB.h"

using namespace predtest;

namespace {

struct Periode {
  uint32_t ansk, opgper, aftalop;
  Dato fra, til;
  bool operator==(const Periode &) const = default;
};

std::ostream &operator<<(std::ostream &o, const Periode &p) {
  return o << "{ansk " << p.ansk << ", opgper " << p.opgper << ", aftalop " << p.aftalop << ", " << p.fra
           << ".." << p.til << "}";
}

class MedPerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TommeTabeller();
    GlobalIndstillinger.normsystem = 0;
    StandardIndstillinger();
    InitPeriode(20230801, 20250731, 20230801);
    SaetAktuelDato(20240315);
    // A calendar with the accounting periods of the calendar years 2023 and 2024.
    kal = NyKalender({{20230101, 20231231, 1680.7f}, {20240101, 20241231, 1700.0f}});
    opg2023 = foersteOpgper;
    opg2024 = opg2023 + 1;
    araf = NyAraf(kal);
    anfo = NyAnfo(++medaId);
  }
  void TearDown() override {
    FreeMedPer();
    GlobalIndstillinger.normsystem = 0;
    StandardIndstillinger();
    FrigivAlle();
  }

  uint32_t NyAnfo(uint32_t meda) {
    MedaRec m{};
    m.id = meda;
    m.Status = 10;
    AnfoRec a{};
    a.id = ++id;
    a.meda_id = Ny(tdmeda, tvmeda, m);
    a.Status = 10;
    return Ny(tdanfo, tvanfo, a);
  }
  struct OpgperData {
    Dato fra, til;
    float norm;
  };
  uint32_t NyKalender(std::vector<OpgperData> perioder) {
    const uint32_t kalId = ++id;
    std::vector<OpgperRec> ops;
    for (const OpgperData &d : perioder) {
      ops.push_back(Opg(d.fra, d.til, d.norm));
      ops.back().id = ++id;
    }
    const uint32_t kal = OpgKalender(ops, kalId);
    if (!ops.empty()) foersteOpgper = Rec<OpgkalRec>(tvopgkal, kal)->forste_opgper;
    return kal;
  }
  uint32_t NyAraf(uint32_t kal, std::vector<std::pair<Dato, Dato>> terminer = {}) {
    ArafRec a{};
    a.id = ++id;
    a.Status = 10;
    a.opgkal_id = kal;
    const uint32_t n = Ny(tdaraf, tvaraf, a);
    uint32_t forrige = 0;
    for (auto [fra, til] : terminer) {
      AftalopRec t{};
      t.id = ++id;
      t.Status = 10;
      t.araf_id = n;
      t.Fradato = fra;
      t.Tildato = til;
      const uint32_t nt = Ny(tdaftalop, tvaftalop, t);
      if (forrige)
        Rec<AftalopRec>(tvaftalop, forrige)->neste_aftalop = nt;
      else
        Rec<ArafRec>(tvaraf, n)->forste_aftalop = nt;
      forrige = nt;
    }
    return n;
  }
  uint32_t NyAnsk(uint32_t anfo, uint32_t araf, Dato fra, Dato til, uint8_t status = 10) {
    AnskRec k{};
    k.id = ++id;
    k.anfo_id = anfo;
    k.Status = status;
    k.araf_id = araf;
    k.Gyldig_fra = fra;
    k.Gyldig_til = til;
    return Ny(tdansk, tvansk, k);
  }
  std::vector<Periode> Kaede(uint32_t a) const {
    std::vector<Periode> v;
    if (!MedPerIdxTab || a >= MedPerIdxAntal) return v;
    for (uint32_t p = MedPerIdxTab[a].forste_medper; p && v.size() < 100; p = MedPerTab[p].neste_medper) {
      const MedPerRec &r = MedPerTab[p];
      EXPECT_EQ(r.anfo_id, a);
      v.push_back({r.ansk_id, r.opgper_id, r.aftalop_id, r.Fradato, r.Tildato});
    }
    return v;
  }

  uint32_t id = 100, medaId = 900;
  uint32_t kal = 0, opg2023 = 0, opg2024 = 0, foersteOpgper = 0, araf = 0, anfo = 0;
};

TEST_F(MedPerTest, SchoolYearTermsCutByCalendarYears) {
  const uint32_t ansk = NyAnsk(anfo, araf, 20230801, 20240731);
  BuildMedPer();
  EXPECT_EQ(Kaede(anfo), (std::vector<Periode>{{ansk, opg2023, 0, 20230801, 20231231},
                                               {ansk, opg2024, 0, 20240101, 20240731}}));
  struct {
    Dato dato;
    uint32_t opgper;
  } tab[] = {{20230731, 0}, {20230801, opg2023}, {20231231, opg2023}, {20240101, opg2024},
             {20240731, opg2024}, {20240801, 0}};
  for (const auto &t : tab) {
    const bool i = t.opgper != 0;
    EXPECT_EQ(MedPerOpgPer(anfo, t.dato), t.opgper) << t.dato;
    EXPECT_EQ(MedPerAnsk(anfo, t.dato), i ? ansk : 0u) << t.dato;
    EXPECT_EQ(MedPerAraf(anfo, t.dato), i ? araf : 0u) << t.dato;
    EXPECT_EQ(MedPerAftalop(anfo, t.dato), 0u) << t.dato;
  }
  EXPECT_EQ(GetOpgPerFra(20231015, anfo), 20230101u);
  EXPECT_EQ(GetOpgPerTil(20231015, anfo), 20231231u);
  MaanedIndeks f = 9, s = 9;
  int32_t norm = 9;
  GetOpgPerMonths(20231015, anfo, &f, &s, &norm);
  EXPECT_EQ(f, 0u);  // January 2023 lies before the schedule period
  EXPECT_EQ(s, 5u);
  EXPECT_EQ(norm, 1680);
  GetOpgPerMonths(20240301, anfo, &f, &s, &norm);
  EXPECT_EQ(f, 6u);
  EXPECT_EQ(s, 17u);
  EXPECT_EQ(norm, 1700);
}

TEST_F(MedPerTest, GapsAndTailsWithoutAccountingPeriod) {
  const uint32_t kal2 = NyKalender({{20230901, 20231231, 800}});
  const uint32_t opg = foersteOpgper;
  const uint32_t ansk = NyAnsk(anfo, NyAraf(kal2), 20230801, 20240731);
  const uint32_t utenAraf = NyAnfo(++medaId);
  NyAnsk(utenAraf, 0, 20230801, 20240731);  // no agreement: no periods
  NyAnsk(anfo, araf, 20250101, 20250301, 0);        // empty slot status: skipped
  BuildMedPer();
  EXPECT_EQ(Kaede(anfo), (std::vector<Periode>{{ansk, 0, 0, 20230801, 20230831},
                                               {ansk, opg, 0, 20230901, 20231231},
                                               {ansk, 0, 0, 20240101, 20240731}}));
  EXPECT_EQ(Kaede(utenAraf).size(), 0u);
  // A date in a piece without accounting period falls back to the default period.
  EXPECT_EQ(MedPerAnsk(anfo, 20230815), ansk);
  EXPECT_EQ(GetOpgPerFra(20230815, anfo), StdOpgPerFra());
  EXPECT_EQ(GetOpgPerTil(20240301, anfo), StdOpgPerTil());
  EXPECT_EQ(GetOpgPerFra(20231001, anfo), 20230901u);
}

TEST_F(MedPerTest, AgreementTermsCutAgainAndMonthEndsCarry) {
  const uint32_t araf2 = NyAraf(kal, {{20230101, 20230228}, {20230401, 20230430}});
  const uint32_t aft1 = tvaftalop.wRecCnt - 2, aft2 = aft1 + 1;
  const uint32_t ansk = NyAnsk(anfo, araf2, 20230101, 20230531);
  BuildMedPer();
  EXPECT_EQ(Kaede(anfo), (std::vector<Periode>{{ansk, opg2023, aft1, 20230101, 20230228},
                                               {ansk, opg2023, 0, 20230301, 20230331},
                                               {ansk, opg2023, aft2, 20230401, 20230430},
                                               {ansk, opg2023, 0, 20230501, 20230531}}));
  EXPECT_EQ(MedPerAftalop(anfo, 20230228), aft1);
  EXPECT_EQ(MedPerAftalop(anfo, 20230301), 0u);
  EXPECT_EQ(MedPerOpgPer(anfo, 20230301), opg2023);
}

TEST_F(MedPerTest, GapBetweenTermsAndRebuildAfterAChange) {
  const uint32_t a1 = NyAnsk(anfo, araf, 20230801, 20231231);
  const uint32_t a2 = NyAnsk(anfo, araf, 20240201, 20240731);
  BuildMedPer();
  // The later terms were built last but stand last in the chain.
  ASSERT_EQ(Kaede(anfo).size(), 2u);
  EXPECT_EQ(Kaede(anfo)[0].ansk, a1);
  for (Dato d : {20230701u, 20240115u, 20240801u}) {
    EXPECT_EQ(MedPerAnsk(anfo, d), 0u) << d;
    EXPECT_EQ(MedPerAraf(anfo, d), 0u) << d;
    EXPECT_EQ(MedPerOpgPer(anfo, d), 0u) << d;
    EXPECT_EQ(GetOpgPerFra(d, anfo), StdOpgPerFra()) << d;
  }
  EXPECT_EQ(MedPerAnsk(anfo, 20240201), a2);

  // A change is seen by the chains after the next build only; the direct
  // table reader sees it at once.
  Rec<AnskRec>(tvansk, a1)->Gyldig_til = 20231130;
  EXPECT_EQ(MedPerAnsk(anfo, 20231215), a1);
  EXPECT_EQ(FindAnskAtDate(anfo, 20231215), a2);
  BuildMedPer();
  EXPECT_EQ(MedPerAnsk(anfo, 20231215), 0u);
  EXPECT_EQ(MedPerAnsk(anfo, 20231130), a1);

  // An employment made after the build is past the index.
  const uint32_t ny = NyAnfo(++medaId);
  NyAnsk(ny, araf, 20230801, 20240731);
  EXPECT_EQ(MedPerAnsk(ny, 20231015), 0u);
  BuildMedPer();
  EXPECT_NE(MedPerAnsk(ny, 20231015), 0u);
}

TEST_F(MedPerTest, InvalidEmploymentsFindNothing) {
  NyAnsk(anfo, araf, 20230801, 20240731);
  EXPECT_EQ(MedPerAnsk(anfo, 20231015), 0u);  // before any build
  BuildMedPer();
  for (uint32_t a : {0u, tvanfo.wRecCnt, tvanfo.wRecCnt + 100}) {
    EXPECT_EQ(MedPerAnsk(a, 20231015), 0u) << a;
    EXPECT_EQ(MedPerOpgPer(a, 20231015), 0u) << a;
    EXPECT_FLOAT_EQ(SumNormJust(a, 20230101, 20241231), 0.0f) << a;
    EXPECT_FLOAT_EQ(GetBufTimSaldo(a, 20231015), 0.0f) << a;
    EXPECT_EQ(FindAnskAtDate(a, 20231015), 0u) << a;
  }
  GlobalIndstillinger.normsystem = 1;
  EXPECT_EQ(GetDagsNorm(tvanfo.wRecCnt, 20231015), 7400);
  EXPECT_EQ(BeregnPeriodeNorm(tvanfo.wRecCnt, 20231001, 20231031), 0);
}

TEST_F(MedPerTest, RecordsNamingNoEmploymentAreFoundForNone) {
  // Terms, buffer hours and norm adjustments of the employment number 0 and
  // of the number one past the table, as a damaged or foreign file may
  // hold; and employments made after the build, past its index.
  const uint32_t forbi = tvanfo.wRecCnt;
  for (uint32_t a : {0u, forbi}) {
    NyAnsk(a, araf, 20230801, 20240731);
    BuftimRec b{};
    b.Status = 10;
    b.anfo_id = a;
    b.Fradato = 20230101;
    b.Tildato = 20241231;
    b.Undertimer_fra_forrige = 3;
    Ny(tdbuftim, tvbuftim, b);
    NormjustRec j{};
    j.Status = 10;
    j.anfo_id = a;
    j.Dato = 20231015;
    j.Timer = 4;
    Ny(tdnormjust, tvnormjust, j);
  }
  // And records of an employment far past the table.
  NyAnsk(1000000, araf, 20230801, 20240731);
  BuftimRec b{};
  b.Status = 10;
  b.anfo_id = 1000000;
  Ny(tdbuftim, tvbuftim, b);
  NormjustRec j{};
  j.Status = 10;
  j.anfo_id = 1000000;
  Ny(tdnormjust, tvnormjust, j);
  BuildMedPer();
  auto Intet = [](uint32_t a) {
    EXPECT_EQ(MedPerAnsk(a, 20231015), 0u) << a;
    EXPECT_EQ(MedPerAraf(a, 20231015), 0u) << a;
    EXPECT_EQ(MedPerOpgPer(a, 20231015), 0u) << a;
    EXPECT_FLOAT_EQ(SumNormJust(a, 20230101, 20241231), 0.0f) << a;
    EXPECT_FLOAT_EQ(GetBufTimSaldo(a, 20231015), 0.0f) << a;
  };
  Intet(0);
  Intet(forbi);
  // Once the employment of the number one past the table exists, the
  // chains built before answer with the terms that named it (periods are
  // indexed for numbers up to the count), but not with its buffer hours or
  // adjustments (those are chained only below it).
  ASSERT_EQ(NyAnfo(++medaId), forbi);
  EXPECT_NE(MedPerAnsk(forbi, 20231015), 0u);
  EXPECT_FLOAT_EQ(SumNormJust(forbi, 20230101, 20241231), 0.0f);
  EXPECT_FLOAT_EQ(GetBufTimSaldo(forbi, 20231015), 0.0f);
  // The second employment made after the build lies past the index.
  const uint32_t ny = NyAnfo(++medaId);
  NyAnsk(ny, araf, 20230801, 20240731);
  ASSERT_EQ(ny, MedPerIdxAntal);
  Intet(ny);
  // With the norm system: a registration period of no employee and an
  // accounting period of all.
  GlobalIndstillinger.normsystem = 1;
  const uint32_t opgp = Ny(tdopgperiode, tvopgperiode, OpgperiodeRec{1, 0, "Alle", 20230801, 20240731, 10});
  Ny(tdregperiode, tvregperiode, RegperiodeRec{1, opgp, 0, 20230801, 20240731, 600, 10});
  for (uint32_t a : {0u, tvanfo.wRecCnt}) {
    EXPECT_EQ(MedPerOpgPer(a, 20231015), 0u) << a;
    EXPECT_EQ(GetOpgPerFra(20231015, a), 0u) << a;
  }
  EXPECT_EQ(GetDagsNorm(tvanfo.wRecCnt, 20231016), 7400);
  EXPECT_EQ(BeregnPeriodeNorm(tvanfo.wRecCnt, 20231016, 20231016), 0);
}

TEST_F(MedPerTest, AChainLinkPastItsTableEndsTheChain) {
  // The 2023 accounting period and the first agreement term link to
  // records past their tables, as a damaged file may hold.
  const uint32_t araf2 = NyAraf(kal, {{20230101, 20230331}});
  const uint32_t aft = tvaftalop.wRecCnt - 1;
  Rec<AftalopRec>(tvaftalop, aft)->neste_aftalop = tvaftalop.wRecCnt + 7;
  Rec<OpgperRec>(tvopgper, opg2023)->neste_opgper = tvopgper.wRecCnt + 7;
  const uint32_t ansk = NyAnsk(anfo, araf2, 20230101, 20240131);
  BuildMedPer();
  EXPECT_EQ(Kaede(anfo), (std::vector<Periode>{{ansk, opg2023, aft, 20230101, 20230331},
                                               {ansk, opg2023, 0, 20230401, 20231231},
                                               {ansk, 0, 0, 20240101, 20240131}}));
}

TEST_F(MedPerTest, FreedChainsHoldNothingAndAnswerNothing) {
  NyAnsk(anfo, araf, 20230801, 20240731);
  BuildMedPer();
  ASSERT_NE(MedPerAnsk(anfo, 20231015), 0u);
  FreeMedPer();
  EXPECT_EQ(MedPerTab, nullptr);
  EXPECT_EQ(MedPerAntal, 0u);
  EXPECT_EQ(MedPerIdxTab, nullptr);
  EXPECT_EQ(MedPerIdxAntal, 0u);
  EXPECT_EQ(MedPerAnsk(anfo, 20231015), 0u);
  EXPECT_EQ(MedPerOpgPer(anfo, 20231015), 0u);
  // A second free finds nothing to free.
  FreeMedPer();
  EXPECT_EQ(MedPerTab, nullptr);
}

TEST_F(MedPerTest, ABuildClearsTheLinksOfRecordsItDoesNotChain) {
  // Links left from before the build: the live adjustment and buffer-hour
  // record, each the last of its chain, link to a record no longer active,
  // and that one links back.
  auto Just = [&](uint8_t status, float timer) {
    NormjustRec j{};
    j.Status = status;
    j.anfo_id = anfo;
    j.Dato = 20240301;
    j.Timer = timer;
    return Ny(tdnormjust, tvnormjust, j);
  };
  auto Buf = [&](uint8_t status, float under) {
    BuftimRec b{};
    b.Status = status;
    b.anfo_id = anfo;
    b.Fradato = 20240101;
    b.Tildato = 20241231;
    b.Undertimer_fra_forrige = under;
    return Ny(tdbuftim, tvbuftim, b);
  };
  // Another employment's adjustment first, so that the chains' heads have
  // numbers of their own.
  NormjustRec anden{};
  anden.Status = 10;
  anden.anfo_id = NyAnfo(++medaId);
  anden.Dato = 20240301;
  anden.Timer = 50;
  Ny(tdnormjust, tvnormjust, anden);
  const uint32_t j1 = Just(10, 2), j2 = Just(20, 100);
  const uint32_t b1 = Buf(10, 2), b2 = Buf(20, 100);
  ASSERT_NE(j1, b1);
  Rec<NormjustRec>(tvnormjust, j1)->neste_normjust = j2;
  Rec<NormjustRec>(tvnormjust, j2)->neste_normjust = j1;
  Rec<BuftimRec>(tvbuftim, b1)->neste_buftim = b2;
  Rec<BuftimRec>(tvbuftim, b2)->neste_buftim = b1;
  BuildMedPer();
  EXPECT_EQ(uint32_t(Rec<NormjustRec>(tvnormjust, j1)->neste_normjust), 0u);
  EXPECT_EQ(uint32_t(Rec<NormjustRec>(tvnormjust, j2)->neste_normjust), 0u);
  EXPECT_EQ(uint32_t(Rec<BuftimRec>(tvbuftim, b2)->neste_buftim), 0u);
  EXPECT_FLOAT_EQ(SumNormJust(anfo, 20240101, 20241231), 2);
  EXPECT_FLOAT_EQ(GetBufTimSaldo(anfo, 20240301), 2);
}

TEST_F(MedPerTest, PeriodArrayGrowsPastItsFirstBlock) {
  // One-day terms in falling date order, so each goes in front of the chain.
  const uint32_t antal = MEDPER_BLOK + 5;
  Dato d = 20500101;
  for (uint32_t i = 0; i < antal; ++i) {
    d = ForrigeDato(d);
    NyAnsk(anfo, araf, d, d);
  }
  BuildMedPer();
  ASSERT_EQ(MedPerAntal, antal + 1);
  EXPECT_EQ(MedPerTab[0].anfo_id, 0u);
  EXPECT_EQ(MedPerTab[antal].Fradato, d);
  EXPECT_EQ(MedPerIdxTab[anfo].forste_medper, antal);
  EXPECT_EQ(MedPerAnsk(anfo, d), tvansk.wRecCnt - 1);
  EXPECT_EQ(MedPerAnsk(anfo, 20491231), 1u);
}

TEST_F(MedPerTest, BufferHoursAndNormAdjustmentChains) {
  const uint32_t anden = NyAnfo(++medaId);
  auto Buf = [&](uint32_t a, uint8_t status, Dato fra, Dato til, float over, float under) {
    BuftimRec b{};
    b.Status = status;
    b.anfo_id = a;
    b.Fradato = fra;
    b.Tildato = til;
    b.Overtimer_fra_forrige = over;
    b.Undertimer_fra_forrige = under;
    b.neste_buftim = 999;  // stale link from before
    return Ny(tdbuftim, tvbuftim, b);
  };
  const uint32_t b1 = Buf(anfo, 10, 20240101, 20241231, 5, 1);
  const uint32_t b2 = Buf(anfo, 10, 20230101, 20231231, 2, 0);
  const uint32_t b3 = Buf(anfo, 10, 20240101, 20240630, 0, 3.5f);
  const uint32_t b4 = Buf(anfo, 30, 20240101, 20241231, 100, 0);  // not active
  Buf(anden, 10, 20240101, 20241231, 7, 0);
  auto Just = [&](uint32_t a, uint8_t status, Dato dato, float timer) {
    NormjustRec j{};
    j.Status = status;
    j.anfo_id = a;
    j.Dato = dato;
    j.Timer = timer;
    return Ny(tdnormjust, tvnormjust, j);
  };
  const uint32_t j1 = Just(anfo, 10, 20240301, 10);
  const uint32_t j2 = Just(anfo, 10, 20240101, -4);
  Just(anfo, 20, 20240201, 100);
  Just(anden, 10, 20240201, 50);
  BuildMedPer();

  // Same first day: the higher record number stands first.
  EXPECT_EQ(MedPerIdxTab[anfo].forste_buftim, b2);
  EXPECT_EQ(uint32_t(Rec<BuftimRec>(tvbuftim, b2)->neste_buftim), b3);
  EXPECT_EQ(uint32_t(Rec<BuftimRec>(tvbuftim, b3)->neste_buftim), b1);
  EXPECT_EQ(uint32_t(Rec<BuftimRec>(tvbuftim, b1)->neste_buftim), 0u);
  EXPECT_EQ(uint32_t(Rec<BuftimRec>(tvbuftim, b4)->neste_buftim), 0u);
  EXPECT_EQ(MedPerIdxTab[anfo].forste_normjust, j2);
  EXPECT_EQ(uint32_t(Rec<NormjustRec>(tvnormjust, j2)->neste_normjust), j1);

  EXPECT_FLOAT_EQ(GetBufTimSaldo(anfo, 20240315), -5 + 1 + 3.5f);
  EXPECT_FLOAT_EQ(GetBufTimSaldo(anfo, 20240701), -4);
  EXPECT_FLOAT_EQ(GetBufTimSaldo(anfo, 20230601), -2);
  EXPECT_FLOAT_EQ(SumNormJust(anfo, 20240101, 20241231), 6);
  EXPECT_FLOAT_EQ(SumNormJust(anfo, 20240102, 20240301), 10);
  EXPECT_FLOAT_EQ(SumNormJust(anfo, 20240102, 20240229), 0);
}

TEST_F(MedPerTest, DefaultAccountingPeriod) {
  struct {
    uint32_t startMaaned, laengde;
    Dato aktuel, fra, til;
  } tab[] = {
      {8, 12, 20240315, 20230801, 20240731},
      {8, 12, 20240815, 20240801, 20250731},
      {8, 12, 20240801, 20240801, 20250731},
      {8, 12, 20240731, 20230801, 20240731},
      {1, 12, 20240315, 20240101, 20241231},
      {8, 6, 20240315, 20240201, 20240731},   // halves begin in August and February
      {8, 6, 20231015, 20230801, 20240131},
      {8, 6, 20240131, 20230801, 20240131},
      {3, 6, 20240815, 20240301, 20240831},
      {12, 12, 20241215, 20241201, 20251130},  // from December: its first month
      {12, 12, 20241130, 20231201, 20241130},  // and its last
      {12, 6, 20240615, 20240601, 20241130},   // halves begin in December and June
      {0, 12, 20240315, 20240101, 20241231},   // no month 0: January
      {14, 6, 20240715, 20240701, 20241231},   // nor 14 (13 would count as a January)
      // A current date past the schedule period counts from the period's
      // last week (31 July 2025 is its Thursday; the Wednesday is kept).
      {8, 12, 20251015, 20240801, 20250731},
  };
  for (const auto &t : tab) {
    GlobalIndstillinger.opgPeriodeStartMaaned = static_cast<uint8_t>(t.startMaaned);
    GlobalIndstillinger.opgPeriodeLaengde = t.laengde == 12 ? 1 : 0;
    SaetAktuelDato(t.aktuel);
    EXPECT_EQ(StdOpgPerFra(), t.fra) << t.startMaaned << "/" << t.laengde << " " << t.aktuel;
    EXPECT_EQ(StdOpgPerTil(), t.til) << t.startMaaned << "/" << t.laengde << " " << t.aktuel;
  }
  // Without any period in the chain the month figures take the default.
  GlobalIndstillinger.opgPeriodeStartMaaned = 8;
  GlobalIndstillinger.opgPeriodeLaengde = 1;
  SaetAktuelDato(20240315);
  BuildMedPer();
  MaanedIndeks f = 0, s = 0;
  int32_t norm = 0;
  GetOpgPerMonths(20240315, anfo, &f, &s, &norm);
  EXPECT_EQ(f, 1u);
  EXPECT_EQ(s, 12u);
  EXPECT_EQ(norm, 1924);
}

TEST_F(MedPerTest, DailyNorm) {
  struct {
    int32_t lektionerprdag, norm;
  } tab[] = {{740, 7400}, {800, 8000}, {3000, 7400}, {99, 7400}, {100, 1000}, {2400, 24000}, {2401, 7400}};
  for (const auto &t : tab) {
    GlobalIndstillinger.lektionerprdag = static_cast<float>(t.lektionerprdag) / 100.0f;
    EXPECT_EQ(GetDagsNorm(anfo, 20240101), t.norm) << t.lektionerprdag;
  }

  GlobalIndstillinger.normsystem = 1;
  const uint32_t meda = Rec<AnfoRec>(tvanfo, anfo)->meda_id;
  NormsystemRec ns{};
  ns.Dagsnorm = 720;
  ns.Status = 10;
  const uint32_t nosy = Ny(tdnormsystem, tvnormsystem, ns);
  const uint32_t opgp = Ny(tdopgperiode, tvopgperiode, OpgperiodeRec{1, nosy, "Skoleår", 20230801, 20240731, 10});
  Ny(tdregperiode, tvregperiode, RegperiodeRec{1, opgp, meda, 20230801, 20231231, 740, 10});
  Ny(tdregperiode, tvregperiode, RegperiodeRec{2, opgp, meda, 20231101, 20231231, 600, 10});
  Ny(tdregperiode, tvregperiode, RegperiodeRec{3, opgp, meda, 20240101, 20240731, 0, 10});
  EXPECT_EQ(GetDagsNorm(anfo, 20231015), 7400);
  EXPECT_EQ(GetDagsNorm(anfo, 20231115), 6000);  // the last record containing the date
  EXPECT_EQ(GetDagsNorm(anfo, 20240301), 7200);  // no daily norm of its own: the norm system's
  EXPECT_EQ(GetDagsNorm(anfo, 20250101), 7400);  // nothing at all
}

TEST_F(MedPerTest, PeriodNormFromRegistrationPeriods) {
  const uint32_t meda = Rec<AnfoRec>(tvanfo, anfo)->meda_id;
  const uint32_t anden = NyAnfo(++medaId);
  // Monday 6 to Sunday 12 May 2024; Thursday 9 May is Ascension Day. Four
  // working days of 7.40 hours are 2960 hundredths = 29600 thousandths,
  // rounded to 30 whole hours.
  Ny(tdregperiode, tvregperiode, RegperiodeRec{1, 0, meda, 20240101, 20241231, 740, 10});
  EXPECT_EQ(BeregnPeriodeNorm(anfo, 20240506, 20240512), 30);
  // Another employee's periods count for that employee only.
  EXPECT_EQ(BeregnPeriodeNorm(anden, 20240506, 20240512), 0);

  struct {
    Dato regFra, regTil, fra, til;
    int32_t timer;
  } tab[] = {
      {20240401, 20240506, 20240506, 20240512, 7},    // touches the first day: 7.40 -> 7
      {20240512, 20240601, 20240506, 20240512, 0},    // touches the last day, a Sunday
      {20240510, 20240601, 20240506, 20240512, 7},    // Friday only
      {20240506, 20240508, 20240506, 20240512, 22},   // 3 x 7.40 = 22.2
      {20240507, 20240507, 20240506, 20240512, 7},    // a single day inside
      {20240510, 20240601, 20240506, 20240510, 7},    // begins on the last day, a Friday
      {20240101, 20241231, 20240230, 20240310, 0},    // from a day that does not exist: nothing
      {20991230, 21000105, 20991230, 21000105, 15},   // days past 2099 have no weekday
      {20240101, 20241231, 20240513, 20240520, 37},   // Whit Monday 20 May is a holiday: 5 days
  };
  for (const auto &t : tab) {
    TomTabel(&tvregperiode);
    Ny(tdregperiode, tvregperiode, RegperiodeRec{1, 0, meda, t.regFra, t.regTil, 740, 10});
    EXPECT_EQ(BeregnPeriodeNorm(anfo, t.fra, t.til), t.timer) << t.regFra << ".." << t.regTil;
  }
}

TEST_F(MedPerTest, NormSystemAccountingPeriods) {
  GlobalIndstillinger.normsystem = 1;
  const uint32_t meda = Rec<AnfoRec>(tvanfo, anfo)->meda_id;
  const uint32_t alle = Ny(tdopgperiode, tvopgperiode, OpgperiodeRec{1, 0, "Alle", 20230801, 20240731, 10});
  const uint32_t egen = Ny(tdopgperiode, tvopgperiode, OpgperiodeRec{2, 0, "Egen", 20230801, 20231231, 10});
  Ny(tdregperiode, tvregperiode, RegperiodeRec{1, egen, meda, 20230801, 20231231, 740, 10});
  Ny(tdregperiode, tvregperiode, RegperiodeRec{2, egen, meda + 1, 20240101, 20240731, 740, 10});

  EXPECT_EQ(MedPerOpgPer(anfo, 20231015), egen);
  EXPECT_EQ(MedPerOpgPer(anfo, 20240301), alle);  // another employee's registration does not count
  EXPECT_EQ(MedPerOpgPer(anfo, 20240801), 0u);
  EXPECT_EQ(MedPerOpgPer(0, 20231015), 0u);
  EXPECT_EQ(GetOpgPerFra(20231015, anfo), 20230801u);
  EXPECT_EQ(GetOpgPerTil(20231015, anfo), 20231231u);
  EXPECT_EQ(GetOpgPerTil(20240801, anfo), 0u);  // no fallback with the norm system
  MaanedIndeks f = 0, s = 0;
  int32_t norm = 0;
  GetOpgPerMonths(20231015, anfo, &f, &s, &norm);
  EXPECT_EQ(f, 1u);
  EXPECT_EQ(s, 5u);
  EXPECT_EQ(norm, BeregnPeriodeNorm(anfo, 20230801, 20231231));
  EXPECT_GT(norm, 0);
  GetOpgPerMonths(20240801, anfo, &f, &s, &norm);
  EXPECT_EQ(f, 0u);
  EXPECT_EQ(s, 0u);
  EXPECT_EQ(norm, 0);
}

TEST_F(MedPerTest, TermsAndPositionsAtADate) {
  const uint32_t anden = NyAnfo(++medaId);
  const uint32_t k1 = NyAnsk(anfo, araf, 20230801, 20231231, 30);
  const uint32_t k2 = NyAnsk(anfo, araf, 20240101, 20240731, 150);
  const uint32_t k3 = NyAnsk(anfo, araf, 20240901, 20241231);
  const uint32_t k4 = NyAnsk(anfo, araf, 20240815, 20240831);
  NyAnsk(anden, araf, 20230101, 20251231);
  struct {
    Dato dato;
    uint32_t ansk;
  } tab[] = {
      {20231015, k1},  // contains the date: kept once chosen
      {20240301, k2},  // a later-ending record displaces one ended before
      {20240801, k4},  // among those beginning after the date the earliest
      {20230101, k1},  // the first record contains nothing yet starts after: kept until a better one
      {20250101, k3},  // past all: the latest-ending
  };
  for (const auto &t : tab) EXPECT_EQ(FindAnskAtDate(anfo, t.dato), t.ansk) << t.dato;
  EXPECT_EQ(FindAnskAtDate(NyAnfo(++medaId), 20240101), 0u);

  auto Ansc = [&](uint32_t a, uint8_t status, Dato fra, Dato til) {
    AnscRec c{};
    c.anfo_id = a;
    c.Status = status;
    c.Gyldig_fra = fra;
    c.Gyldig_til = til;
    return Ny(tdansc, tvansc, c);
  };
  Ansc(anfo, 30, 20230101, 20241231);
  const uint32_t c2 = Ansc(anfo, 10, 20230801, 20240731);
  const uint32_t c3 = Ansc(anfo, 29, 20230801, 20250731);
  EXPECT_EQ(FindAnscAtDate(anfo, 20231015), c2);
  EXPECT_EQ(FindAnscAtDate(anfo, 20240801), c3);
  EXPECT_EQ(FindAnscAtDate(anfo, 20250801), 0u);
  EXPECT_EQ(FindAnscAtDate(anden, 20231015), 0u);
}

TEST_F(MedPerTest, TheSpanOfAnAnswerHoldsTheDatesThatGiveIt) {
  // Two terms with a gap in January 2024: the chain holds 1 August to 31
  // December 2023 and 1 February to 31 July 2024. A span narrowed by an
  // answer holds every date of the same answer and no other; the dates
  // are compared as numbers, so the day after 31 December is 20231232
  // and the day before 1 February 20240200.
  const uint32_t a1 = NyAnsk(anfo, araf, 20230801, 20231231);
  const uint32_t a2 = NyAnsk(anfo, araf, 20240201, 20240731);
  BuildMedPer();
  struct {
    Dato dato;
    uint32_t ansk;
    Dato fra, til;
  } const tab[] = {
      {20230731, 0, 0, 20230800},                   // before the first period
      {20230801, a1, 20230801, 20231231},           // its first day
      {20231231, a1, 20230801, 20231231},           // its last day
      {20240101, 0, 20231232, 20240200},            // in the gap
      {20240201, a2, 20240201, 20240731},           // the second's first day
      {20240731, a2, 20240201, 20240731},           // its last day
      {20240801, 0, 20240732, UINT32_MAX},          // after the last
  };
  for (const auto &t : tab) {
    DatoSpan s;
    EXPECT_EQ(MedPerAnsk(anfo, t.dato, &s), t.ansk) << t.dato;
    EXPECT_EQ(s.fra, t.fra) << t.dato;
    EXPECT_EQ(s.til, t.til) << t.dato;
    DatoSpan a;
    EXPECT_EQ(MedPerAraf(anfo, t.dato, &a), t.ansk ? araf : 0u) << t.dato;
    EXPECT_EQ(a.fra, t.fra) << t.dato;
    EXPECT_EQ(a.til, t.til) << t.dato;
  }
}

TEST_F(MedPerTest, TermsAreCutOnTheFirstAndLastDaysOfTheirPeriods) {
  // The calendar's periods are the years 2023 and 2024; each row's terms
  // belong to an employment of their own.
  struct {
    const char *navn;
    Dato fra, til;
    std::vector<std::tuple<uint32_t, Dato, Dato>> stykker;  // (opgper, from, to)
  } const tab[] = {
      {"one day each side of the new year", 20231231, 20240101,
       {{opg2023, 20231231, 20231231}, {opg2024, 20240101, 20240101}}},
      {"ending on a period's first day", 20231201, 20240101,
       {{opg2023, 20231201, 20231231}, {opg2024, 20240101, 20240101}}},
      {"beginning on a period's last day", 20231231, 20240131,
       {{opg2023, 20231231, 20231231}, {opg2024, 20240101, 20240131}}},
      {"the whole of both periods", 20230101, 20241231,
       {{opg2023, 20230101, 20231231}, {opg2024, 20240101, 20241231}}},
      {"past the calendar's last period", 20241201, 20250131,
       {{opg2024, 20241201, 20241231}, {0, 20250101, 20250131}}},
      {"one day", 20240229, 20240229, {{opg2024, 20240229, 20240229}}},
      // A record that ends before it begins covers no day.
      {"ending before it begins", 20240301, 20240201, {}},
  };
  for (const auto &t : tab) {
    SCOPED_TRACE(t.navn);
    const uint32_t a = NyAnfo(++medaId);
    const uint32_t ansk = NyAnsk(a, araf, t.fra, t.til);
    BuildMedPer();
    std::vector<Periode> ventet;
    for (auto [opgper, fra, til] : t.stykker) ventet.push_back({ansk, opgper, 0, fra, til});
    EXPECT_EQ(Kaede(a), ventet);
    EXPECT_EQ(MedPerAnsk(a, t.fra), t.stykker.empty() ? 0u : ansk);
    EXPECT_EQ(MedPerAnsk(a, t.til), t.stykker.empty() ? 0u : ansk);
  }
}

TEST_F(MedPerTest, TermsNamingRecordsPastTheirTablesMakeNoPeriods) {
  // Each one past the last record of its table: an agreement, an
  // agreement's calendar, and an agreement's first term.
  ArafRec r{};
  r.id = ++id;
  r.Status = 10;
  r.opgkal_id = tvopgkal.wRecCnt;
  const uint32_t udenKalender = Ny(tdaraf, tvaraf, r);
  const uint32_t udenTermin = NyAraf(kal);
  Rec<ArafRec>(tvaraf, udenTermin)->forste_aftalop = tvaftalop.wRecCnt;
  const uint32_t a1 = NyAnfo(++medaId), a2 = NyAnfo(++medaId), a3 = NyAnfo(++medaId);
  NyAnsk(a1, tvaraf.wRecCnt, 20230801, 20240731);
  NyAnsk(a2, udenKalender, 20230801, 20240731);
  NyAnsk(a3, udenTermin, 20230801, 20240731);
  const uint32_t ansk = NyAnsk(anfo, araf, 20230801, 20240731);
  BuildMedPer();
  EXPECT_TRUE(Kaede(a1).empty());
  EXPECT_TRUE(Kaede(a2).empty());
  EXPECT_TRUE(Kaede(a3).empty());
  EXPECT_EQ(MedPerAnsk(anfo, 20231015), ansk);
}


TEST_F(MedPerTest, AmongEqualFirstDaysTheLaterRecordStandsFirst) {
  // Each chain gets two records of the same first day, the head's; the
  // one read later goes in front of it.
  const uint32_t k1 = NyAnsk(anfo, araf, 20240101, 20240131);
  const uint32_t k2 = NyAnsk(anfo, araf, 20240101, 20240229);
  auto Just = [&](Dato dato) {
    NormjustRec j{};
    j.Status = 10;
    j.anfo_id = anfo;
    j.Dato = dato;
    j.Timer = 1;
    return Ny(tdnormjust, tvnormjust, j);
  };
  auto Buf = [&](Dato fra) {
    BuftimRec b{};
    b.Status = 10;
    b.anfo_id = anfo;
    b.Fradato = fra;
    b.Tildato = 20241231;
    return Ny(tdbuftim, tvbuftim, b);
  };
  const uint32_t j1 = Just(20240301), j2 = Just(20240301);
  const uint32_t b1 = Buf(20240301), b2 = Buf(20240301);
  BuildMedPer();
  ASSERT_EQ(Kaede(anfo).size(), 2u);
  EXPECT_EQ(Kaede(anfo)[0].ansk, k2);
  EXPECT_EQ(Kaede(anfo)[1].ansk, k1);
  EXPECT_EQ(MedPerIdxTab[anfo].forste_normjust, j2);
  EXPECT_EQ(uint32_t(Rec<NormjustRec>(tvnormjust, j2)->neste_normjust), j1);
  EXPECT_EQ(MedPerIdxTab[anfo].forste_buftim, b2);
  EXPECT_EQ(uint32_t(Rec<BuftimRec>(tvbuftim, b2)->neste_buftim), b1);
}

TEST_F(MedPerTest, AnAccountingPeriodsNormBeyondTheResultIsNoNorm) {
  // 2147483647 is 2^31 as a float, one past the largest result.
  struct {
    float norm;
    int32_t ventet;
  } const tab[] = {
      {1680.7f, 1680}, {-1680.7f, -1680}, {2147483520.0f, 2147483520}, {2147483648.0f, 0}, {-2147483648.0f, 0},
      {1e10f, 0},
  };
  for (const auto &t : tab) {
    Rec<OpgperRec>(tvopgper, opg2023)->Norm = t.norm;
    NyAnsk(anfo, araf, 20230801, 20231231);
    BuildMedPer();
    int32_t norm = 9;
    GetOpgPerMonths(20231015, anfo, nullptr, nullptr, &norm);
    EXPECT_EQ(norm, t.ventet) << t.norm;
  }
}

TEST_F(MedPerTest, NormSystemAnswersOnTheFirstAndLastDaysOfItsPeriods) {
  // The employee's own registration period runs from 1 August to 31
  // December 2023 (with a daily norm of its own from 1 November), the
  // accounting period of all from 1 August 2023 to 31 July 2024 in a norm
  // system of 7.20 hours a day.
  GlobalIndstillinger.normsystem = 1;
  const uint32_t meda = Rec<AnfoRec>(tvanfo, anfo)->meda_id;
  NormsystemRec ns{};
  ns.id = 55;
  ns.Dagsnorm = 720;
  ns.Status = 10;
  const uint32_t nosy = Ny(tdnormsystem, tvnormsystem, ns);
  const uint32_t alle = Ny(tdopgperiode, tvopgperiode, OpgperiodeRec{77, nosy, "Alle", 20230801, 20240731, 10});
  const uint32_t egen = Ny(tdopgperiode, tvopgperiode, OpgperiodeRec{78, nosy, "Egen", 20230801, 20231231, 10});
  Ny(tdregperiode, tvregperiode, RegperiodeRec{91, egen, meda, 20230801, 20231231, 740, 10});
  Ny(tdregperiode, tvregperiode, RegperiodeRec{92, egen, meda, 20231101, 20231231, 600, 10});
  // Another employee's registration period counts for that employee only.
  Ny(tdregperiode, tvregperiode, RegperiodeRec{93, egen, meda + 1, 20240101, 20240731, 500, 10});
  struct {
    Dato dato;
    uint32_t opgper;
    int32_t dagsnorm;
  } const tab[] = {
      {20230731, 0, 7400},     {20230801, egen, 7400}, {20231031, egen, 7400}, {20231101, egen, 6000},
      {20231231, egen, 6000},  {20240101, alle, 7200}, {20240731, alle, 7200}, {20240801, 0, 7400},
  };
  for (const auto &t : tab) {
    EXPECT_EQ(MedPerOpgPer(anfo, t.dato), t.opgper) << t.dato;
    EXPECT_EQ(GetDagsNorm(anfo, t.dato), t.dagsnorm) << t.dato;
  }
  // A norm system without a daily norm, or none at all, gives 7.40 hours.
  Rec<NormsystemRec>(tvnormsystem, nosy)->Dagsnorm = 0;
  EXPECT_EQ(GetDagsNorm(anfo, 20240101), 7400);
  Rec<OpgperiodeRec>(tvopgperiode, alle)->nosy_id = tvnormsystem.wRecCnt;
  EXPECT_EQ(GetDagsNorm(anfo, 20240101), 7400);
}

TEST_F(MedPerTest, APeriodNormBeyondTheResultStopsAtItsBound) {
  const uint32_t meda = Rec<AnfoRec>(tvanfo, anfo)->meda_id;
  // Five working days of 2147483647 hundredths each.
  Ny(tdregperiode, tvregperiode, RegperiodeRec{1, 0, meda, 20240506, 20240510, 2147483647, 10});
  EXPECT_EQ(BeregnPeriodeNorm(anfo, 20240506, 20240512), 2147483);
  TomTabel(&tvregperiode);
  Ny(tdregperiode, tvregperiode, RegperiodeRec{1, 0, meda, 20240506, 20240510, -2147483647, 10});
  EXPECT_EQ(BeregnPeriodeNorm(anfo, 20240506, 20240512), -2147483);
}

TEST_F(MedPerTest, BufferHoursCountOnTheirFirstAndLastDays) {
  auto Buf = [&](Dato fra, Dato til, float over, float under) {
    BuftimRec b{};
    b.Status = 10;
    b.anfo_id = anfo;
    b.Fradato = fra;
    b.Tildato = til;
    b.Overtimer_fra_forrige = over;
    b.Undertimer_fra_forrige = under;
    return Ny(tdbuftim, tvbuftim, b);
  };
  Buf(20240101, 20241231, 5, 1);
  Buf(20240101, 20240630, 0, 3.5f);
  Buf(20230101, 20231231, 2, 0);
  BuildMedPer();
  struct {
    Dato dato;
    float saldo;
  } const tab[] = {{20221231, 0}, {20230101, -2}, {20231231, -2}, {20240101, -0.5f},
                   {20240630, -0.5f}, {20240701, -4}, {20241231, -4}, {20250101, 0}};
  for (const auto &t : tab) EXPECT_FLOAT_EQ(GetBufTimSaldo(anfo, t.dato), t.saldo) << t.dato;
}

TEST_F(MedPerTest, PositionsAtADateOnTheirFirstAndLastDays) {
  auto Ansc = [&](uint32_t a, uint8_t status, Dato fra, Dato til) {
    AnscRec c{};
    c.anfo_id = a;
    c.Status = status;
    c.Gyldig_fra = fra;
    c.Gyldig_til = til;
    return Ny(tdansc, tvansc, c);
  };
  Ansc(0, 10, 20230101, 20251231);      // a record of no employment
  Ansc(anfo, 9, 20230101, 20251231);    // below the live statuses
  const uint32_t c = Ansc(anfo, 10, 20230801, 20240731);
  struct {
    uint32_t anfo;
    Dato dato;
    uint32_t ansc;
  } const tab[] = {{anfo, 20230731, 0}, {anfo, 20230801, c}, {anfo, 20240731, c}, {anfo, 20240801, 0},
                   {0, 20231015, 0}};
  for (const auto &t : tab) EXPECT_EQ(FindAnscAtDate(t.anfo, t.dato), t.ansc) << t.anfo << " " << t.dato;
}

TEST_F(MedPerTest, TermsAtADateMeetTheCandidateOnItsBounds) {
  // The terms of an employment: 1 August to 31 December 2023, 1 January to
  // 31 July 2024, and two ending on 31 December 2024.
  const uint32_t k1 = NyAnsk(anfo, araf, 20230801, 20231231);
  NyAnsk(anfo, araf, 20240101, 20240731);
  const uint32_t k3 = NyAnsk(anfo, araf, 20240901, 20241231);
  NyAnsk(anfo, araf, 20241201, 20241231);
  NyAnsk(0, araf, 20230101, 20251231);  // terms of no employment
  EXPECT_EQ(FindAnskAtDate(0, 20231015), 0u);
  struct {
    Dato dato;
    uint32_t ansk;
  } const tab[] = {
      {20231231, k1},  // the last day still holds the first
      {20250101, k3},  // past all: of two ending last, the one read first
  };
  for (const auto &t : tab) EXPECT_EQ(FindAnskAtDate(anfo, t.dato), t.ansk) << t.dato;
  // A candidate that begins after the date gives way only to a record that
  // begins after the date and before it: not to one beginning on the date,
  // nor to one beginning on its own first day.
  const uint32_t e = NyAnfo(++medaId);
  const uint32_t c = NyAnsk(e, araf, 20240901, 20241231);
  NyAnsk(e, araf, 20240801, 20240831);
  NyAnsk(e, araf, 20240901, 20240930);
  EXPECT_EQ(FindAnskAtDate(e, 20240801), c);
}

TEST(Rounding, MilliAndDecimals) {
  struct {
    int32_t x, hel;
  } milli[] = {{1499, 1}, {1500, 2}, {-1500, -2}, {-1499, -1}, {0, 0}, {1, 0}, {499, 0}, {500, 1},
               {-500, -1}, {-1, 0}, {29600, 30}, {2147483647, 2147484}, {-2147483647 - 1, -2147484}};
  for (const auto &t : milli) EXPECT_EQ(RoundMilli(t.x), t.hel) << t.x;

  EXPECT_DOUBLE_EQ(RoundDecimals(2, 2.675), 2.68 + 1e-14);
  EXPECT_DOUBLE_EQ(RoundDecimals(2, -2.675), -2.68 - 1e-14);
  EXPECT_DOUBLE_EQ(RoundDecimals(2, 0.0), 0.0);
  EXPECT_DOUBLE_EQ(RoundDecimals(3, 1.0005), 1.001 + 1e-14);
  EXPECT_DOUBLE_EQ(RoundDecimals(0, 2.5), 3.0 + 1e-14);
  EXPECT_DOUBLE_EQ(RoundDecimals(0, -2.5), -3.0 - 1e-14);
  EXPECT_DOUBLE_EQ(RoundDecimals(2, 1e300), 1e300);  // no room to round
}

}  // namespace

namespace {

TEST(MedPerSettings, ThePeriodChainsReadTheProgramsSettings) {
  std::string skabelon = (std::filesystem::temp_directory_path() / "medperXXXXXX").string();
  ASSERT_NE(mkdtemp(skabelon.data()), nullptr);
  const std::filesystem::path rod = skabelon;
  std::filesystem::create_directories(rod / "ini");
  const std::string gammel = StiTab.szini;
  snprintf(StiTab.szini, sizeof StiTab.szini, "%s/ini\\tavo.ini", rod.string().c_str());
  GlobalIndstillinger.normsystem = 0;
  SaetAktuelDato(20240315);
  struct {
    const char *ini;
    int32_t dagsnorm;
    Dato fra, til;
    int32_t norm;
  } tab[] = {
      {"", 7400, 20240101, 20241231, 1924},  // without a file: the defaults
      {"[tider]\r\nlektionerprdag=800\r\nopgPeriodeStartMåned=8\r\nopgPeriodeLængde=halvår\r\n"
       "opgPeriodeNorm=1500\r\n",
       8000, 20240201, 20240731, 1500},
      // No such month; only the exact text gives halves.
      {"[tider]\r\nopgPeriodeStartMåned=13\r\nopgPeriodeLængde=Halvår\r\n", 7400, 20240101, 20241231, 1924},
  };
  for (const auto &t : tab) {
    std::filesystem::remove(rod / "ini" / "tavo.ini");
    if (*t.ini) std::ofstream(rod / "ini" / "tavo.ini", std::ios::binary) << t.ini;
    LaesIndstillinger(false);
    GlobalIndstillinger.normsystem = 0;
    EXPECT_EQ(GetDagsNorm(0, 20240315), t.dagsnorm) << t.ini;
    EXPECT_EQ(StdOpgPerFra(), t.fra) << t.ini;
    EXPECT_EQ(StdOpgPerTil(), t.til) << t.ini;
    EXPECT_EQ(GlobalIndstillinger.opgPeriodeNorm, t.norm) << t.ini;
  }

  StandardIndstillinger();
  snprintf(StiTab.szini, sizeof StiTab.szini, "%s", gammel.c_str());
  std::error_code ec;
  std::filesystem::remove_all(rod, ec);
}

}  // namespace
