// The full recount gathers each event in its own way (one walk over the
// rows, its working copies, the answers it keeps): it must leave exactly
// the bytes that the event and posting counters leave when they are run one
// by one outside a recount, in the recount's own order, on fresh tables.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "count_skole.h"

namespace {

using namespace counttest;

template <class T>
void Til(std::vector<uint8_t> &v, const T *p, size_t n) {
  if (p) v.insert(v.end(), reinterpret_cast<const uint8_t *>(p), reinterpret_cast<const uint8_t *>(p + n));
}

// Every table the counters write, the stored counters, and the norms
// written back to the event rows, as bytes.
std::vector<uint8_t> Bytes() {
  const TalDimRec &d = TalDim;
  std::vector<uint8_t> v;
  for (uint32_t r = 1; r < tvanfo.wRecCnt; ++r)
    if (MedTalMaaned *m = MedTalFor(r)) Til(v, &m[0][0], size_t(MedTalM + 1) * MEDTAL_SLOTS);
  Til(v, MedTalUgeTab, size_t(d.F + 1) * (d.W + 1));
  Til(v, MedTalArbejdstidTab, size_t(d.E + 1) * (d.M + 1));
  Til(v, MedTalFerieTab, size_t(d.E + 1) * (d.Y1 + 1));
  Til(v, AktiTalTab, size_t(d.M + 1) * d.A);
  Til(v, skphAkkTab, size_t(d.S) * d.W * 7);
  Til(v, LokaSumTab, size_t(d.R) * d.Y);
  Til(v, LokaOptalt, size_t(d.R) * d.Y * LOKA_SLOTS_PR_AAR);
  for (uint32_t r = 1; r < tvakti.wRecCnt; ++r) {
    const AktiRec *a = TabRec<AktiRec>(tvakti, r);
    const int64_t n[3] = {a->AntalElevLektioner, a->AntalLererLektioner, a->AntalLererTimer};
    Til(v, n, 3);
  }
  for (uint32_t r = 1; r < tvskph.wRecCnt; ++r) {
    const int64_t n = TabRec<SkphRec>(tvskph, r)->AntalLektioner;
    Til(v, &n, 1);
  }
  for (UgeIndeks w = 1; w <= SkemaPeriode.AntalUger; ++w) {
    const Uge U = IndeksTilUge(w);
    const TabVar *b = UgeBucket(static_cast<uint8_t>(U / 100 - SkemaPeriode.BaseAar), static_cast<uint8_t>(U % 100));
    for (uint32_t r = 1; b && r < b->wRecCnt; ++r) {
      const SkeRec *s = reinterpret_cast<const SkeRec *>(b->pbTab) + r;
      const float beregn = s->Beregn;
      Til(v, &beregn, 1);
      Til(v, &s->Hvorfra, 1);
    }
  }
  return v;
}

// The norms written back by the last count, forgotten, so that the next one
// must write them all.
void GlemNormer() {
  for (UgeIndeks w = 1; w <= SkemaPeriode.AntalUger; ++w) {
    const Uge U = IndeksTilUge(w);
    TabVar *b = UgeBucket(static_cast<uint8_t>(U / 100 - SkemaPeriode.BaseAar), static_cast<uint8_t>(U % 100));
    for (uint32_t r = 1; b && r < b->wRecCnt; ++r) {
      SkeRec *s = reinterpret_cast<SkeRec *>(b->pbTab) + r;
      s->Beregn = -7.0f;
      s->Hvorfra = 9;
    }
  }
}

// The counters one by one, in the order the recount walks the period.
void TaelEnForEn() {
  AllokerTalTabeller();
  AllokerMedTalArbejdstid();
  for (UgeIndeks w = 1; w <= SkemaPeriode.AntalUger; ++w) {
    const Uge U = IndeksTilUge(w);
    const uint8_t aarIdx = static_cast<uint8_t>(U / 100 - SkemaPeriode.BaseAar), uge = static_cast<uint8_t>(U % 100);
    const TabVar *b = UgeBucket(aarIdx, uge);
    for (uint32_t r = 1; b && r < b->wRecCnt; ++r) {
      const SkeRec *s = reinterpret_cast<const SkeRec *>(b->pbTab) + r;
      if ((s->Status & 0x40) && !(s->Status & 0x08) && s->Forste == r) OptaelSkemabeg(aarIdx, uge, r, +1);
    }
  }
  for (MaanedIndeks m = 1; m <= SkemaPeriode.AntalMaaneder; ++m) {
    const Maaned mnd = IndeksTilMaaned(m);
    const TabVar *t = TimoakBucket(mnd);
    for (uint32_t r = 1; t && r < t->wRecCnt; ++r)
      OptaelTimoak(reinterpret_cast<const TimoakRaekke *>(t->pbTab) + r, +1);
    const TabVar *u = UdplatimBucket(mnd);
    for (uint32_t r = 1; u && r < u->wRecCnt; ++r)
      OptaelUdplatim(reinterpret_cast<const UdplatimRaekke *>(u->pbTab) + r, m);
    const TabVar *h = HontimBucket(mnd);
    for (uint32_t r = 1; h && r < h->wRecCnt; ++r)
      OptaelHontim(reinterpret_cast<const HontimRaekke *>(h->pbTab) + r, m);
  }
}

// The recount and the counters one by one, each after the norms written
// back were forgotten, leave the same bytes.
void ForventSammeSomEnForEn() {
  GlemNormer();
  AllokerTalTab();
  const std::vector<uint8_t> optalt = Bytes();
  GlemNormer();
  TaelEnForEn();
  const std::vector<uint8_t> enForEn = Bytes();
  ASSERT_EQ(optalt.size(), enForEn.size());
  size_t forskel = 0, foerste = 0;
  for (size_t i = 0; i < optalt.size(); ++i)
    if (optalt[i] != enForEn[i] && forskel++ == 0) foerste = i;
  EXPECT_EQ(forskel, 0u) << "first differing byte at " << foerste;
}

// Without a plan group: the plan list's entries come in another order
// one by one, and have their own comparisons.
class CountRecountExact : public TalSkoleTest {
 protected:
  CountRecountExact() : TalSkoleTest(0) {}
};

TEST_F(CountRecountExact, RecountLeavesTheBytesOfTheCountersOneByOne) {
  for (uint32_t seed : {11u, 12u, 13u}) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    TearDown();
    SetUp();
    GlobalIndstillinger.standardlektion = seed % 2;
    GlobalIndstillinger.standardlektionslengde = 45;
    std::mt19937 rnd(seed);
    Skole s;
    s.Byg(14, 12, 4, rnd);
    for (int i = 0; i < 120; ++i) s.NyBegivenhed(rnd);
    // An activity asked with one subject and then another, week after week:
    // its placement kept beside it must follow the subject.
    for (int i = 0; i < 12; ++i)
      s.Skriv(rnd, IndeksTilUge(1 + i % 6), -1, -1, s.skfa[i % 3], {{s.akti[0], 0, 0, 0}, {0, s.anfo[0], s.rol[0], 0}});
    // An event with more employments than the walk keeps rows for, several
    // activities sharing it, and a role past the table (mended to none).
    std::vector<Skole::Del> mange;
    for (uint32_t i = 0; i < 3; ++i) mange.push_back({s.akti[i], 0, 0, 0});
    for (uint32_t i = 0; i < 20; ++i) mange.push_back({0, s.anfo[i % s.anfo.size()], s.rol[i % s.rol.size()], 0});
    mange.push_back({0, s.anfo[1], tvskemarol.wRecCnt + 5, 0});
    mange.push_back({0, 0, 0, s.loka[0]});
    s.Skriv(rnd, IndeksTilUge(10), 3, 2, s.skfa[0], mange);
    for (int i = 0; i < 60; ++i) s.NyPost(rnd);
    for (int i = 0; i < 20; ++i) s.NyHontim(rnd);
    for (int i = 0; i < 10; ++i) s.NyUdplatim(rnd);

    ForventSammeSomEnForEn();
  }
}

// The recount looks at each event's rows one event ahead of counting it and
// hands on what it worked out there (the minutes, where the minute-norm
// questions lie in its kept answers). Weeks where that hand-over is put to
// the test: the kept answers grow while a week is walked, so the places
// worked out ahead were taken at a smaller size; events whose first rows
// name records past their tables or a role past its table, so what the
// look-ahead skips must be what the count skips; events with more
// employments and activities than it works out ahead; and events on a
// weekday or lesson the tables have no cell for, between counted ones.
TEST_F(CountRecountExact, LookAheadHandsOnWhatTheCountWouldWorkOut) {
  for (uint32_t seed : {21u, 22u}) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    TearDown();
    SetUp();
    std::mt19937 rnd(seed);
    Skole s;
    s.Byg(14, 12, 4, rnd);
    const Uge uge = IndeksTilUge(3);
    const uint32_t udenforAkti = tvakti.wRecCnt + 3, udenforAnfo = tvanfo.wRecCnt + 2;
    const uint32_t udenforRol = tvskemarol.wRecCnt + 5;
    for (int i = 0; i < 400; ++i) {
      switch (i % 40) {
        case 7: {
          std::vector<Skole::Del> dele = {{udenforAkti, 0, 0, 0}, {0, udenforAnfo, s.rol[0], 0},
                                          {0, s.anfo[1], udenforRol, 0}};
          for (uint32_t k = 0; k < 6; ++k) dele.push_back({s.akti[(i + k) % s.akti.size()], 0, 0, 0});
          for (uint32_t k = 0; k < 6; ++k)
            dele.push_back({0, s.anfo[(i + 2 * k) % s.anfo.size()], s.rol[k % s.rol.size()], 0});
          dele.push_back({0, 0, 0, s.loka[1]});
          s.Skriv(rnd, uge, -1, -1, s.skfa[1], dele);
          break;
        }
        case 19:
          s.Skriv(rnd, uge, 9, -1, 0, {{s.akti[1], 0, 0, 0}, {0, s.anfo[2], s.rol[0], 0}});
          break;
        case 31:
          s.Skriv(rnd, uge, 2, 60, 0, {{s.akti[2], 0, 0, 0}, {0, s.anfo[3], s.rol[0], 0}});
          break;
        default:
          s.NyBegivenhed(rnd, uge);
          break;
      }
    }
    for (int i = 0; i < 40; ++i) s.NyBegivenhed(rnd);
    ForventSammeSomEnForEn();
  }
}

}  // namespace
