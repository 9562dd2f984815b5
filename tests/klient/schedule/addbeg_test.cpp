// The common event writer: an event written and read back is the same
// event, also after a save and a load; rows go after the bucket's last row
// and a full bucket grows by a block; the marks, the reserved activities,
// the refusals, and the figures added to the count tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ADDBEG.h"
#include "BRIKIND.h"
#include "FINDREC.h"
#include "SIDEFIL.h"
#include "SLETBEG.h"
#include "TALTAB.h"
#include "TAVODATA.h"
#include "beg_fixture.h"

namespace {

using namespace begtest;

template <class T>
T *Liste(std::initializer_list<T> v) {
  // The AVS tables are plain heap arrays, so the listed values are copied into a block allocated
  // with malloc, sized for exactly the listed count.
  T *p = static_cast<T *>(malloc(v.size() * sizeof(T)));
  std::copy(v.begin(), v.end(), p);
  return p;
}

// Fixture for the common event writer's tests. It builds on BegMappe, whose activities (akti),
// employments (anfo), rooms (loka), roles, the two working sets avs and avs2, and the row helpers
// Raekke and BegBucket the tests use throughout.
class AddBegivenhedTest : public BegMappe {
 protected:
  // Three employees, one activity, two rooms, every field filled.
  void FyldAVS(AVS &a) {
    a.aktiTab = Liste<uint32_t>({akti[1]});
    a.aktiAntal = 1;
    a.anfoTab = Liste<uint32_t>({anfo[0], anfo[1], anfo[2]});
    // One role per employee, index for index with anfoTab; the middle employee gets a different
    // role, so a role swapped between rows would show on the read-back.
    a.skemarolTab = Liste<uint32_t>({laerer, Rolle({"L2"}), laerer});
    // Computed figures, origins and minutes run parallel to anfoTab with anfoAntal entries each;
    // the zero and negative entries check that such values come back unchanged, not only ordinary
    // ones.
    a.beregnTab = Liste<float>({45.5f, 0.0f, 90.25f});
    a.hvorfraTab = Liste<uint8_t>({'a', 0, 'c'});
    a.minutTab = Liste<float>({45.0f, -1.0f, 90.0f});
    a.anfoAntal = 3;
    // The rooms are listed out of record order, and the read-back expects them in this order
    // (loka[2] before loka[0]), so the writer must keep the given order.
    a.lokaTab = Liste<uint32_t>({loka[2], loka[0]});
    a.lokrolleTab = Liste<uint32_t>({4, 5});
    a.lokaAntal = 2;
    a.skfa_id = skfa;
    a.bem_id = bem;
    DelBemAVS(&a, kBemTekst);
    a.risy_id = risy;
    a.Ejer = kEgen;
    a.Placering = 'L';
    a.Art = 'S';
    a.Dag = 4;
    a.Lektion = 3;
    a.Starttid = 950;
    a.Sluttid = 1035;
    // A fractional lesson count checks that the float survives the write, the save and the load.
    a.Antal_std_lektioner = 1.5f;
  }
};

TEST_F(AddBegivenhedTest, AnEventWrittenAndReadBackIsTheSameEvent) {
  // The other event has two rows, one holding the activity and one the room. Its first row is
  // andet, so the new event must start two rows later.
  const uint32_t andet = SkrivRaekker({{akti[0]}, {.loka = loka[0]}}, {.id = 3});
  FyldAVS(avs);
  ASSERT_EQ(AddBegivenhed(&avs, 444, kAar, kUge, SKE_EGEN, false, "BRUGERNAVNET", 2024100112.0, 2024100113.0), 1);
  const uint32_t forste = andet + 2;  // after the bucket's last row
  // The row count includes the unused row 0, so it is one past the last row. For example, with
  // andet = 1, forste is 3 and the count is 3 + 3 = 6.
  EXPECT_EQ(BegBucket(kAar, kUge)->wRecCnt, forste + 3);

  // One row per employee, the activity and rooms in the first rows.
  const uint32_t aktiVentet[] = {akti[1], 0, 0}, lokaVentet[] = {loka[2], loka[0], 0};
  for (uint32_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const SkeRec s = *Raekke(forste + k);
    EXPECT_EQ(+s.id, 444u);
    // A user name is given and the owner is kEgen, so the second mark is added to the status
    // passed in; ChangedByMarkOnlyOnTheOwnRowsOfAnotherUser covers the cases.
    EXPECT_EQ(+s.Status, uint32_t{SKE_EGEN | SKE_MAERKE2});
    EXPECT_EQ(+s.Forste, forste);
    EXPECT_EQ(+s.akti_id, aktiVentet[k]);
    EXPECT_EQ(+s.anfo_id, anfo[k]);
    EXPECT_EQ(+s.loka_id, lokaVentet[k]);
    EXPECT_EQ(+s.Fejl, 0);
    EXPECT_EQ(+s.Konflikt, 0);
    EXPECT_EQ(+s.opdtid, 2024100112.0);
    EXPECT_EQ(+s.AEndret_tid, 2024100113.0);
    EXPECT_STREQ(s.AEndret_af, "BRUGERNA");  // the row keeps 8 characters
  }

  HentAVS(kAar, kUge, forste, &avs2, true);
  ErLig(avs, avs2);
  EXPECT_EQ(+avs2.id, 444u);
  EXPECT_EQ(+avs2.Forste, forste);
  // The other event kept its rows.
  HentAVS(kAar, kUge, andet, &avs2, true);
  EXPECT_EQ(+avs2.id, 3u);
  EXPECT_EQ(+avs2.lokaAntal, 1u);

  // Saved and loaded by the data store, it is still the same event.
  ASSERT_EQ(SaveSkemabeg(), 0);
  // The buckets are emptied between the save and the load, so the event can only come back from
  // what was saved.
  TomSkemabeg();
  ASSERT_EQ(LoadSkemabeg(), 0);
  HentAVS(kAar, kUge, forste, &avs2, true);
  ErLig(avs, avs2);
  EXPECT_EQ(+avs2.id, 444u);
}

TEST_F(AddBegivenhedTest, AnEmptyBucketStartsAtRowOne) {
  FyldAVS(avs);
  ASSERT_EQ(AddBegivenhed(&avs, 1, kAar, 45, SKE_EGEN, false, nullptr, 0, 0), 1);
  // Row 0 is kept empty, so three employee rows give a count of 4.
  EXPECT_EQ(BegBucket(kAar, 45)->wRecCnt, 4u);
  const uint8_t *raekke0 = GetRec(&tdske, BegBucket(kAar, 45), 0);
  EXPECT_EQ(std::vector<uint8_t>(raekke0, raekke0 + sizeof(SkeRec)), std::vector<uint8_t>(sizeof(SkeRec), 0));
  for (uint32_t r = 1; r <= 3; ++r) EXPECT_EQ(+Raekke(r, kAar, 45)->Forste, 1u);
  // An event without participants still has its one row.
  CleanupAVS(&avs2);
  avs2.Dag = 1;
  avs2.Starttid = 800;
  ASSERT_EQ(AddBegivenhed(&avs2, 2, kAar, 45, SKE_EGEN, false, nullptr, 0, 0), 1);
  EXPECT_EQ(BegBucket(kAar, 45)->wRecCnt, 5u);
  EXPECT_EQ(+Raekke(4, kAar, 45)->Forste, 4u);

  // A bucket that holds a block but no rows starts at row 1 as well.
  TabVar *b = BegBucket(kAar, 46);
  // The block gives allocated room while wRecCnt stays 0. The writer must still leave row 0 empty
  // rather than treat allocated room as used rows.
  ASSERT_EQ(AddTabBlock(&tdske, b, tdske.RecPrBlok), 0);
  ASSERT_EQ(b->wRecCnt, 0u);
  ASSERT_EQ(AddBegivenhed(&avs, 3, kAar, 46, SKE_EGEN, false, nullptr, 0, 0), 1);
  EXPECT_EQ(b->wRecCnt, 4u);
  EXPECT_EQ(+Raekke(1, kAar, 46)->Forste, 1u);
  const uint8_t *tom = GetRec(&tdske, b, 0);
  EXPECT_EQ(std::vector<uint8_t>(tom, tom + sizeof(SkeRec)), std::vector<uint8_t>(sizeof(SkeRec), 0));
}

TEST_F(AddBegivenhedTest, AnEventHasARowForEachMemberOfItsLargestPart) {
  struct {
    uint32_t akti, anfo, loka;
  } const tab[] = {{2, 1, 0}, {1, 1, 3}, {1, 2, 1}, {0, 0, 2}};
  for (const auto &t : tab) {
    SCOPED_TRACE(testing::Message() << t.akti << " activities, " << t.anfo << " employees, " << t.loka << " rooms");
    TomSkemabeg();
    CleanupAVS(&avs);
    // The kinds 'K', 'M' and 'L' add an activity, an employee (role laerer, 45) and a room (role
    // 4), growing the matching AVS tables.
    for (uint32_t i = 0; i < t.akti; ++i) AddAVSEgenskab(&avs, 'K', akti[i], 0, 0);
    for (uint32_t i = 0; i < t.anfo; ++i) AddAVSEgenskab(&avs, 'M', anfo[i], laerer, 45);
    for (uint32_t i = 0; i < t.loka; ++i) AddAVSEgenskab(&avs, 'L', loka[i], 4, 0);
    avs.skfa_id = skfa;
    avs.Dag = 3;
    avs.Starttid = 800;
    avs.Sluttid = 845;
    ASSERT_EQ(AddBegivenhed(&avs, 5, kAar, kUge, SKE_EGEN, false, nullptr, 0, 0), 1);
    EXPECT_EQ(BegBucket(kAar, kUge)->wRecCnt, 1 + std::max({t.akti, t.anfo, t.loka}));
    HentAVS(kAar, kUge, 1, &avs2, true);
    EXPECT_EQ(std::vector<uint32_t>(avs2.aktiTab, avs2.aktiTab + avs2.aktiAntal),
              std::vector<uint32_t>(avs.aktiTab, avs.aktiTab + avs.aktiAntal));
    EXPECT_EQ(std::vector<uint32_t>(avs2.anfoTab, avs2.anfoTab + avs2.anfoAntal),
              std::vector<uint32_t>(avs.anfoTab, avs.anfoTab + avs.anfoAntal));
    EXPECT_EQ(std::vector<uint32_t>(avs2.lokaTab, avs2.lokaTab + avs2.lokaAntal),
              std::vector<uint32_t>(avs.lokaTab, avs.lokaTab + avs.lokaAntal));
    EXPECT_EQ(std::vector<uint32_t>(avs2.lokrolleTab, avs2.lokrolleTab + avs2.lokaAntal),
              std::vector<uint32_t>(avs.lokrolleTab, avs.lokrolleTab + avs.lokaAntal));
    // Rows past the rooms hold no room role.
    for (uint32_t r = 1 + t.loka; r < BegBucket(kAar, kUge)->wRecCnt; ++r) EXPECT_EQ(+Raekke(r)->lokrolle_id, 0u) << r;
  }
}

TEST_F(AddBegivenhedTest, ABucketWithExactlyRoomDoesNotGrow) {
  TabVar *b = BegBucket(kAar, kUge);
  ASSERT_EQ(AddTabBlock(&tdske, b, tdske.RecPrBlok), 0);
  const uint32_t alloc = b->AllocAntal;
  // The count is set so that FyldAVS's three rows fill the last three slots exactly; neither the
  // count nor the allocation may pass alloc.
  b->wRecCnt = alloc - 3;
  FyldAVS(avs);
  ASSERT_EQ(AddBegivenhed(&avs, 9, kAar, kUge, SKE_EGEN, false, nullptr, 0, 0), 1);
  EXPECT_EQ(b->wRecCnt, alloc);
  EXPECT_EQ(b->AllocAntal, alloc);
}

TEST_F(AddBegivenhedTest, AFullBucketGrowsByABlockAndKeepsTheOtherRows) {
  TabVar *b = BegBucket(kAar, kUge);
  ASSERT_EQ(AddTabBlock(&tdske, b, tdske.RecPrBlok), 0);
  // Every allocated slot is marked used. Rows 1 onwards each get a one-row event, so growing the
  // bucket must carry real data across.
  b->wRecCnt = b->AllocAntal;
  for (uint32_t r = 1; r < b->wRecCnt; ++r) {
    Raekke(r)->id = r;
    Raekke(r)->Status = SKE_EGEN;
    Raekke(r)->Forste = r;
    Raekke(r)->akti_id = akti[r % 3];
  }
  // The snapshot includes row 0. It is compared against the new pbTab after the growth, since the
  // table may have been moved to a new block.
  const std::vector<uint8_t> foer(b->pbTab, b->pbTab + size_t{b->wRecCnt} * sizeof(SkeRec));
  const uint32_t fuld = b->wRecCnt;

  FyldAVS(avs);
  ASSERT_EQ(AddBegivenhed(&avs, 9, kAar, kUge, SKE_EGEN, false, nullptr, 0, 0), 1);
  EXPECT_EQ(b->AllocAntal, fuld + tdske.RecPrBlok);
  EXPECT_EQ(b->wRecCnt, fuld + 3);
  EXPECT_EQ(0, memcmp(foer.data(), b->pbTab, foer.size()));
  // The new event begins at the old count, the first row of the added block.
  HentAVS(kAar, kUge, fuld, &avs2, true);
  ErLig(avs, avs2);
}

TEST_F(AddBegivenhedTest, ABucketThatCannotGrowWritesNothingAndSaysSo) {
  // The counter is static because the replacement allocator is a lambda without captures, and only
  // such a lambda converts to the allocator's function pointer.
  static int kald;
  kald = 0;
  const TabAllokatorer gamle = TabAlloc;
  TabAlloc.Calloc = [](size_t, size_t) -> void * { return ++kald, nullptr; };
  FyldAVS(avs);
  EXPECT_EQ(AddBegivenhed(&avs, 9, kAar, kUge, SKE_EGEN, false, nullptr, 0, 0), 0);
  // The allocators are restored before anything else runs. A positive count then shows that the
  // failing allocator was actually reached.
  TabAlloc = gamle;
  EXPECT_GT(kald, 0);
  EXPECT_EQ(BegBucket(kAar, kUge)->wRecCnt, 0u);
  ASSERT_EQ(FejlLinjer().size(), 1u);
  EXPECT_NE(FejlLinjer()[0].find("AddBegivenhed()"), std::string::npos);
}

TEST_F(AddBegivenhedTest, WhatIsNotWrittenAndItsResult) {
  struct {
    const char *navn;
    uint8_t aar, uge, dag;
    uint32_t start, slut;
    bool udenRoller;
    uint8_t resultat;
    size_t fejlLinjer;
  } const tilfaelde[] = {
      {"start and end 0", kAar, kUge, 2, 0, 0, false, 1, 0},
      {"start and end 0 without roles", kAar, kUge, 2, 0, 0, true, 1, 0},
      {"employments without roles", kAar, kUge, 2, 800, 845, true, 0, 0},
      {"a week before the period", kAar, 30, 2, 800, 845, false, 1, 1},
      {"a week after the period", 1, 32, 2, 800, 845, false, 1, 1},
      {"a week 53 the year does not have", kAar, 53, 2, 800, 845, false, 1, 1},
      {"week 0", kAar, 0, 2, 800, 845, false, 1, 1},
      {"week 54", kAar, 54, 2, 800, 845, false, 1, 1},
      // Read as a plain number, week 101 of one year is week 1 of the next.
      {"week 101", kAar, 101, 2, 800, 845, false, 1, 1},
      {"a year far after the period", 200, 10, 2, 800, 845, false, 1, 1},
      {"weekday 0", kAar, kUge, 0, 800, 845, false, 1, 1},
      {"weekday 8", kAar, kUge, 8, 800, 845, false, 1, 1},
      {"only an end time is written", kAar, kUge, 2, 0, 845, false, 1, 0},
      // The period runs from Thursday 1 August 2024 (week 31) to Thursday
      // 31 July 2025 (week 31 of its second year).
      {"the period's first week", kAar, 31, 2, 800, 845, false, 1, 0},
      {"the period's last week", 1, 31, 7, 800, 845, false, 1, 0},
      {"a week of the period's second year", 1, 10, 1, 800, 845, false, 1, 0},
  };
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    TomSkemabeg();
    // The log is closed, its file removed and the log reopened, so each case's error lines are
    // counted on their own.
    LukLog();
    std::filesystem::remove(rod / "log" / "tavo.log");
    ASSERT_EQ(AabnLog(), 1);
    CleanupAVS(&avs);
    avs.anfoTab = Liste<uint32_t>({anfo[0]});
    if (!t.udenRoller) avs.skemarolTab = Liste<uint32_t>({laerer});
    avs.anfoAntal = 1;
    avs.Dag = t.dag;
    avs.Starttid = t.start;
    avs.Sluttid = t.slut;
    EXPECT_EQ(AddBegivenhed(&avs, 1, t.aar, t.uge, SKE_EGEN, true, nullptr, 0, 0), t.resultat);
    uint32_t raekker = 0;
    // The rows of every week bucket are summed, so a row written into a wrong week is caught as
    // well.
    for (const TabVar &b : SkemabegUgeTab) raekker += b.wRecCnt;
    // A written event is the single employee's row plus row 0, giving 2. For example, "only an end
    // time is written" returns 1 with no error line and a nonzero end, so 2 rows are expected.
    // With both times 0 nothing is written, even without roles, so the times are tested before the
    // roles.
    const bool skrevet = t.resultat == 1 && t.fejlLinjer == 0 && (t.start || t.slut);
    EXPECT_EQ(raekker, skrevet ? 2u : 0u);
    EXPECT_EQ(FejlLinjer().size(), t.fejlLinjer);
  }
  // No event at all is nothing to write, as an event without times.
  TomSkemabeg();
  // A null event returns 1 and leaves the bucket empty.
  EXPECT_EQ(AddBegivenhed(nullptr, 1, kAar, kUge, SKE_EGEN, true, nullptr, 0, 0), 1);
  EXPECT_EQ(BegBucket(kAar, kUge)->wRecCnt, 0u);
}

TEST_F(AddBegivenhedTest, ChangedByMarkOnlyOnTheOwnRowsOfAnotherUser) {
  struct {
    const char *aendretAf;
    uint8_t ejer;
    bool maerke;
  } const tilfaelde[] = {
      {"BRUGER", kEgen, true}, {"TAVO", kEgen, false}, {"", kEgen, false},
      {nullptr, kEgen, false}, {"BRUGER", 9, false},   {"TAVO2", kEgen, true},
  };
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.aendretAf ? t.aendretAf : "(none)");
    SCOPED_TRACE(int{t.ejer});
    FyldAVS(avs);
    avs.Ejer = t.ejer;
    // The new event starts at the current count, or at 1 while the bucket is empty, since row 0 is
    // never used. After the first three-row event the count is 4, so the next event starts at 4.
    const uint32_t forste = BegBucket(kAar, kUge)->wRecCnt ? BegBucket(kAar, kUge)->wRecCnt : 1;
    ASSERT_EQ(AddBegivenhed(&avs, 1, kAar, kUge, SKE_EGEN | SKE_UNTIS, false, t.aendretAf, 0, 0), 1);
    for (uint32_t k = 0; k < 3; ++k)
      EXPECT_EQ(+Raekke(forste + k)->Status, SKE_EGEN | SKE_UNTIS | (t.maerke ? uint32_t{SKE_MAERKE2} : 0u));
    CleanupAVS(&avs);
  }
}

// Turns an activity record number into that activity's id. Record 0 means no activity and gives 0.
uint32_t AktiId(uint32_t nr) { return nr ? TabRec<AktiRec>(tvakti, nr)->id : 0; }

TEST_F(AddBegivenhedTest, AnAbsenceWithoutActivityGetsItsReservedActivity) {
  // An activity whose id is 1 is no absence's.
  AktiRec en = *TabRec<AktiRec>(tvakti, akti[0]);
  en.id = 1;
  Ny(tdakti, tvakti, en);
  SortTab(&tdakti, &tvakti);
  struct {
    const char *navn;
    RolleSpec rolle;
    bool medAkti;
    uint32_t aktiId;
  } const tilfaelde[] = {
      {"ordinary role", {"L"}, false, 0},
      {"care day", {"O"}, false, 999999998},
      {"time off: role text A", {"A"}, false, 999999997},
      {"time off: payroll code 710", {"X", "", "710"}, false, 999999997},
      {"time off: activity type", {"X", "A9"}, false, 999999997},
      {"OP role", {"OP"}, false, 999999996},
      {"holiday: role text F", {"F"}, false, 999999995},
      {"holiday: payroll code 500", {"X", "", "500"}, false, 999999995},
      {"SF in any case", {"Sf"}, false, 999999995},
      {"sickness", {"S"}, false, 999999994},
      {"an absence of no kind with its own activity", {"BS1"}, false, 0},
      {"a later test overrides: care day with a time-off type", {"O", "AF"}, false, 999999997},
      {"a later test overrides: holiday with a sickness type", {"F", "11sy"}, false, 999999994},
      {"an event with an activity keeps it", {"S"}, true, 1001},
  };
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    CleanupAVS(&avs);
    if (t.medAkti) {
      avs.aktiTab = Liste<uint32_t>({akti[1]});
      avs.aktiAntal = 1;
    }
    avs.anfoTab = Liste<uint32_t>({anfo[0]});
    avs.skemarolTab = Liste<uint32_t>({Rolle(t.rolle)});
    avs.anfoAntal = 1;
    avs.Ejer = kEgen;
    avs.Dag = 1;
    avs.Starttid = 800;
    avs.Sluttid = 1600;
    const uint32_t forste = BegBucket(kAar, kUge)->wRecCnt ? BegBucket(kAar, kUge)->wRecCnt : 1;
    ASSERT_EQ(AddBegivenhed(&avs, 1, kAar, kUge, SKE_EGEN, false, nullptr, 0, 0), 1);
    // The reserved activity is written into the event's first row, the row that holds the
    // activity.
    EXPECT_EQ(AktiId(+Raekke(forste)->akti_id), t.aktiId);
  }
}

// The count tables the schedule's figures reach, and the counters kept in
// the activity records.
struct Figurer {
  // Snapshot of the three count tables, copied whole, plus the three lesson and hour counters of
  // each live activity record, in record order.
  std::vector<AktiTalCelle> akti;
  std::vector<MedTalUgeCelle> uge;
  std::vector<uint32_t> lokaSum;
  std::vector<int64_t> taellere;
};

Figurer Tag() {
  Figurer f;
  const TalDimRec &d = TalDim;
  // The sizes come from TalDim's dimensions; a table that is not allocated is left as an empty
  // vector.
  if (AktiTalTab) f.akti.assign(AktiTalTab, AktiTalTab + size_t(d.M + 1) * d.A);
  if (MedTalUgeTab) f.uge.assign(MedTalUgeTab, MedTalUgeTab + size_t(d.F + 1) * (d.W + 1));
  if (LokaSumTab) f.lokaSum.assign(LokaSumTab, LokaSumTab + size_t(d.R) * d.Y);
  for (uint32_t r = 1; r < tvakti.wRecCnt; ++r) {
    const AktiRec *a = TabRec<AktiRec>(tvakti, r);
    f.taellere.insert(f.taellere.end(), {a->AntalElevLektioner, a->AntalLererLektioner, a->AntalLererTimer});
  }
  return f;
}

// The tolerance grows with the values. For 100 and 100.05 it is 1e-3 × 201.05 ≈ 0.2, so the two
// count as equal.
bool Naer(float a, float b) { return std::fabs(a - b) <= 1e-3f * (1 + std::fabs(a) + std::fabs(b)); }

void Sammenlign(const Figurer &a, const Figurer &b) {
  ASSERT_EQ(a.akti.size(), b.akti.size());
  for (size_t i = 0; i < a.akti.size(); ++i) {
    EXPECT_EQ(a.akti[i].ElevLektioner, b.akti[i].ElevLektioner) << i;
    EXPECT_EQ(a.akti[i].LaererLektioner, b.akti[i].LaererLektioner) << i;
    EXPECT_TRUE(Naer(a.akti[i].Timer, b.akti[i].Timer)) << i;
  }
  ASSERT_EQ(a.uge.size(), b.uge.size());
  // Week cells are compared bytewise, while activity hours get the float tolerance, as an added-up
  // float may differ in its last bits.
  EXPECT_EQ(0, memcmp(a.uge.data(), b.uge.data(), a.uge.size() * sizeof(MedTalUgeCelle)));
  EXPECT_EQ(a.lokaSum, b.lokaSum);
  EXPECT_EQ(a.taellere, b.taellere);
}

TEST_F(AddBegivenhedTest, CountedEventsKeepTheTablesEqualToARecount) {
  AllokerTalTab();
  const Figurer tom = Tag();
  FyldAVS(avs);
  avs.risy_id = 0;
  avs.Lektion = 0;
  avs.Starttid = 800;
  avs.Sluttid = 1000;
  avs.Antal_std_lektioner = 2;
  // The -7 value is one the writer would not leave behind. A changed value shows that the figures
  // were computed into the set before it was written.
  avs.beregnTab[0] = avs.beregnTab[1] = avs.beregnTab[2] = -7;
  ASSERT_EQ(AddBegivenhed(&avs, 1, kAar, kUge, SKE_EGEN, true, nullptr, 0, 0), 1);
  // The figures were computed into the set before it was written.
  EXPECT_NE(avs.beregnTab[0], -7.0f);
  const uint32_t forste = 1;
  EXPECT_EQ(+Raekke(forste)->Beregn, avs.beregnTab[0]);
  // A written event that is not live is not counted.
  CleanupAVS(&avs2);
  KopierAVS(&avs, &avs2);
  // The same event is written again with SKE_AUTOSKEMA, as a written but not live event, and must
  // leave the figures as they were.
  ASSERT_EQ(AddBegivenhed(&avs2, 2, kAar, kUge, SKE_AUTOSKEMA, true, nullptr, 0, 0), 1);
  const Figurer efter = Tag();
  EXPECT_FALSE(efter.taellere == tom.taellere);
  // The tables are built afresh from the rows. The incremental figures taken just before must
  // equal this recount.
  AllokerTalTab();
  {
    SCOPED_TRACE("after writing");
    Sammenlign(efter, Tag());
  }
  // Deleting both takes out what was added, and only that.
  EXPECT_EQ(SletBegivenhed(kAar, kUge, forste), 1);
  // The first event occupies rows 1 to 3, so the second event starts at row 4, which is forste +
  // 3.
  EXPECT_EQ(SletBegivenhed(kAar, kUge, forste + 3), 1);
  {
    SCOPED_TRACE("after deleting");
    Sammenlign(Tag(), tom);
  }
}

}  // namespace
