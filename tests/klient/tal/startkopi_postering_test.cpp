// Finding, adding and deleting single time postings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "BESKEDER.h"
#include "INDSTIL.h"
#include "ImpTimoak.h"
#include "KATALOG.h"
#include "PROGVINDUER.h"
#include "TABOPER.h"
#include "TIMOAK.h"
#include "VEDLIGE.h"
#include "../data/store_fixture.h"
#include "tavo/test_dialog.h"

namespace {

constexpr uint8_t kEgen = 7;

struct Spor {
  std::vector<std::vector<uint32_t>> aakrel;  // {akti, anfo, status}
  int hoved = 0, alle = 0;  // messages to the main window and to every window
};
Spor *gSpor;

class Postering : public storetest::DataMappe {
 protected:
  void SetUp() override {
    DataMappe::SetUp();
    gSpor = &spor;
    GlobalIndstillinger.insnr = kEgen;
    memset(EksportTaellere, 0, sizeof EksportTaellere);
    VedligeKrog = {};
    VedligeKrog.AddAakrel = [](uint32_t a, uint32_t m, uint8_t s) { gSpor->aakrel.push_back({a, m, s}); };
    TimoakKrog = {};
    TimoakKrog.SendTilAlleVinduer = [](UINT m, WPARAM, LPARAM) { gSpor->alle += m == DATA_AENDRET; };
    akti = Rec(&tdakti, &tvakti, 20240901, 20241231);
    anfo = Rec(&tdanfo, &tvanfo, 20240801, 20250731);
  }
  void TearDown() override {
    VedligeKrog = {};
    TimoakKrog = {};
    GlobalIndstillinger.insnr = 0;
    memset(EksportTaellere, 0, sizeof EksportTaellere);
    tavo::test::StopDialogScript();
    DataMappe::TearDown();
  }
  uint32_t Rec(const TabDesc *pTd, TabVar *pTv, uint32_t fra, uint32_t til) {
    uint32_t r = NewRec(pTd, pTv);
    uint8_t *p = GetRec(pTd, pTv, r);
    if (pTd == &tdakti) {
      memcpy(p + offsetof(AktiRec, Fradato), &fra, 4);
      memcpy(p + offsetof(AktiRec, Tildato), &til, 4);
      p[offsetof(AktiRec, Status)] = 10;
    } else {
      memcpy(p + offsetof(AnfoRec, Fradato), &fra, 4);
      memcpy(p + offsetof(AnfoRec, Tildato), &til, 4);
      p[offsetof(AnfoRec, Status)] = 10;
    }
    return r;
  }
  TimoakRaekke *Raekke(uint32_t dato, uint8_t status, uint8_t ejer = kEgen, uint8_t maerke = 0,
                       uint32_t id = 0) {
    TabVar *b = TimoakBucket(dato / 100);
    b->FoersteLedige = b->wRecCnt;
    uint32_t n = NewRec(&tdtimoak, b);
    auto *t = reinterpret_cast<TimoakRaekke *>(GetRec(&tdtimoak, b, n));
    t->id = id;
    t->Status = status;
    t->Ejer = ejer;
    t->Fejl = maerke;
    t->akti_id = akti;
    t->anfo_id = anfo;
    t->Dato = dato;
    t->Type = 'A';
    return t;
  }
  // The live rows of the period's month buckets, each as {akti, anfo, date,
  // hours, source, owner, kind, status}.
  static std::vector<std::vector<uint32_t>> Raekker() {
    std::vector<std::vector<uint32_t>> v;
    for (Maaned m = SkemaPeriode.FoersteMaaned; m <= SkemaPeriode.SidsteMaaned;
         m = m % 100 == 12 ? (m / 100 + 1) * 100 + 1 : m + 1) {
      const TabVar *b = TimoakBucketLaes(m);
      for (uint32_t r = 1; b && r < b->wRecCnt; ++r) {
        const auto *t = reinterpret_cast<const TimoakRaekke *>(GetRec(&tdtimoak, b, r));
        if (t->Status & 64)
          v.push_back({t->akti_id, t->anfo_id, t->Dato, static_cast<uint32_t>(t->Timer), t->PlanStatus, t->Ejer,
                       static_cast<uint32_t>(t->Type), t->Status});
      }
    }
    return v;
  }
  // The pair's relation (record 1) and another employee's on the activity
  // (record 2), both status 10; and their statuses read back.
  void ToRelationer() {
    FrigivAakrel();
    AddAakrel(akti, anfo, 10);
    AddAakrel(akti, anfo + 1, 10);
  }
  static std::vector<uint32_t> AakrelStatus() {
    std::vector<uint32_t> v;
    for (uint32_t r = 1; r < tvaakrel.wRecCnt; ++r)
      v.push_back(reinterpret_cast<const AakrelRec *>(GetRec(&tdaakrel, &tvaakrel, r))->Status);
    return v;
  }
  uint32_t akti = 0, anfo = 0;
  Spor spor;
};

TEST_F(Postering, FindTakesTheFirstLiveRow) {
  EXPECT_EQ(FindTimoak(akti, anfo, 20241010), nullptr);  // empty bucket
  Raekke(20241010, 64 | 8, kEgen, 0, 1);
  Raekke(20241011, 64, kEgen, 0, 2);
  Raekke(20241010, 64, kEgen, 0, 3);
  Raekke(20241010, 64, kEgen, 0, 4);
  TimoakRaekke *t = FindTimoak(akti, anfo, 20241010);
  ASSERT_NE(t, nullptr);
  uint32_t id = t->id;
  EXPECT_EQ(id, 3u);
  EXPECT_EQ(FindTimoak(0, anfo, 20241010), nullptr);
  EXPECT_EQ(FindTimoak(akti, 0, 20241010), nullptr);
  EXPECT_EQ(FindTimoak(akti, anfo, 20250810), nullptr);  // after the period's last month
}

TEST_F(Postering, AddIsRefusedOutsideTheRanges) {
  struct {
    uint32_t akti, anfo, dato;
  } const afvist[] = {
      {0, 1, 20241010},
      {1, 0, 20241010},
      {1, 1, 20240815},  // before the activity
      {1, 1, 20250115},  // after the activity
      {1, 1, 20250801},  // after the period
  };
  for (auto &t : afvist) {
    SCOPED_TRACE(t.dato);
    EXPECT_EQ(AddTimoakPost(t.akti == 1 ? akti : 0, t.anfo == 1 ? anfo : 0, t.dato, 150, 3), 0);
  }
  EXPECT_TRUE(Raekker().empty());
  EXPECT_TRUE(spor.aakrel.empty());
  EXPECT_EQ(EksportTaellere[5], 0u);

  EXPECT_EQ(AddTimoakPost(akti, anfo, 20241010, 150, 3), 1);
  const std::vector<std::vector<uint32_t>> ny{{akti, anfo, 20241010, 150, 3, kEgen, 'A', 64}};
  EXPECT_EQ(Raekker(), ny);
  EXPECT_EQ(EksportTaellere[5], 1u);
  EXPECT_EQ(spor.aakrel, (std::vector<std::vector<uint32_t>>{{akti, anfo, 10}}));

  // An existing posting: nothing added, the relation refreshed all the same.
  Raekke(20241011, 64);
  EXPECT_EQ(AddTimoakPost(akti, anfo, 20241011, 150, 3), 0);
  EXPECT_EQ(Raekker().size(), 2u);
  EXPECT_EQ(spor.aakrel.size(), 2u);
  EXPECT_EQ(EksportTaellere[5], 1u);
}

// The first and last day of the activity, the employment and the schedule
// period (20240801-20250731) are inside, the days next to them outside.
TEST_F(Postering, AddTakesTheFirstAndLastDayOfEachRange) {
  auto spaend = [](const TabDesc *pTd, TabVar *pTv, uint32_t r, size_t fraFelt, size_t tilFelt, uint32_t fra,
                   uint32_t til) {
    uint8_t *p = GetRec(pTd, pTv, r);
    memcpy(p + fraFelt, &fra, 4);
    memcpy(p + tilFelt, &til, 4);
  };
  struct {
    uint32_t aktiFra, aktiTil, anfoFra, anfoTil, dato;
    int resultat;
  } const tab[] = {
      {20240901, 20241231, 20240801, 20250731, 20240901, 1},  // the activity's first day
      {20240901, 20241231, 20240801, 20250731, 20240831, 0},
      {20240901, 20241231, 20240801, 20250731, 20241231, 1},  // its last
      {20240901, 20241231, 20240801, 20250731, 20250101, 0},
      {20240101, 20251231, 20240902, 20241230, 20240902, 1},  // the employment's first day
      {20240101, 20251231, 20240902, 20241230, 20240901, 0},
      {20240101, 20251231, 20240902, 20241230, 20241230, 1},  // its last
      {20240101, 20251231, 20240902, 20241230, 20241231, 0},
      {20240101, 20251231, 20240101, 20251231, 20240801, 1},  // the period's first day
      {20240101, 20251231, 20240101, 20251231, 20240731, 0},
      {20240101, 20251231, 20240101, 20251231, 20250731, 1},  // its last
      {20240101, 20251231, 20240101, 20251231, 20250801, 0},
  };
  for (auto &t : tab) {
    SCOPED_TRACE(t.dato);
    spaend(&tdakti, &tvakti, akti, offsetof(AktiRec, Fradato), offsetof(AktiRec, Tildato), t.aktiFra, t.aktiTil);
    spaend(&tdanfo, &tvanfo, anfo, offsetof(AnfoRec, Fradato), offsetof(AnfoRec, Tildato), t.anfoFra, t.anfoTil);
    TomTimoak();
    EXPECT_EQ(AddTimoakPost(akti, anfo, t.dato, 100, 3), t.resultat);
    EXPECT_EQ(Raekker().size(), static_cast<size_t>(t.resultat));
  }
}

// A posting the month bucket refuses is not counted for the export nor
// tied to the pair.
TEST_F(Postering, AddRefusedByTheBucketCountsNothing) {
  // The month's empty bucket cannot grow.
  const TabAllokatorer gamle = TabAlloc;
  TabAlloc.Calloc = [](size_t, size_t) -> void * { return nullptr; };
  TabAlloc.Realloc = [](void *, size_t) -> void * { return nullptr; };
  const int svar = AddTimoakPost(akti, anfo, 20241010, 150, 3);
  TabAlloc = gamle;
  EXPECT_EQ(svar, 0);
  EXPECT_TRUE(Raekker().empty());
  EXPECT_EQ(EksportTaellere[5], 0u);
  EXPECT_TRUE(spor.aakrel.empty());
}

// The pairs are cleaned up only when there are more than 55000 of them.
TEST_F(Postering, PairsAreCleanedOnlyPastTheirMaximum) {
  static uint32_t antal;
  static int oprydninger;
  VedligeKrog.AakrelAntal = [] { return antal; };
  VedligeKrog.CleanupAakrel = [] { ++oprydninger; };
  for (auto [a, forventet] : {std::pair<uint32_t, int>{55000, 0}, {55001, 1}}) {
    antal = a;
    oprydninger = 0;
    TomTimoak();
    EXPECT_EQ(AddTimoakPost(akti, anfo, 20241010, 150, 3), 1) << a;
    EXPECT_EQ(oprydninger, forventet) << a;
  }
}

// A row alone in the period's first or last month is found.
TEST_F(Postering, FindReachesTheFirstAndLastMonth) {
  Raekke(20240801, 64, kEgen, 0, 1);
  Raekke(20250731, 64, kEgen, 0, 2);
  for (uint32_t dato : {20240801u, 20250731u}) {
    TimoakRaekke *t = FindTimoak(akti, anfo, dato);
    ASSERT_NE(t, nullptr) << dato;
    uint32_t fundet = t->Dato;
    EXPECT_EQ(fundet, dato);
  }
}

TEST_F(Postering, DeleteByOwnerAndExportState) {
  struct {
    const char *navn;
    uint8_t status, ejer, maerke;
    int resultat;
    uint8_t statusEfter, maerkeEfter;
    std::vector<uint32_t> taellere;  // new, deleted, changed after (from 1, 0, 1)
    uint32_t aakrel;  // the pair's relation after (from 10)
    bool boks;
  } const tilfaelde[] = {
      {"sent, never exported", 64 | 16, kEgen, 0, 0, 64 | 16, 0, {1, 0, 1}, 10, true},
      {"own, never exported", 64, kEgen, 0, 1, 0, 0, {0, 0, 1}, 20, false},
      {"own, changed", 64, kEgen, 1, 1, 0, 1, {1, 0, 0}, 20, false},
      {"exported", 64 | 32, kEgen, 1, 1, 104, 0, {0, 1, 1}, 20, false},
      {"another installation's", 64 | 32, 9, 0, 1, 0, 0, {1, 0, 1}, 30, false},
      {"deleted", 64 | 8, kEgen, 0, 0, 64 | 8, 0, {1, 0, 1}, 10, false},
  };
  for (auto &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    ToRelationer();
    memset(EksportTaellere, 0, sizeof EksportTaellere);
    EksportTaellere[5] = 1;
    EksportTaellere[9] = 1;
    TimoakRaekke *r = Raekke(20241010, t.status, t.ejer, t.maerke);
    tavo::test::StartDialogScript();
    EXPECT_EQ(SletTimoak(r), t.resultat);
    auto bokse = tavo::test::MessageBoxesShown();
    tavo::test::StopDialogScript();
    EXPECT_EQ(r->Status, t.statusEfter);
    EXPECT_EQ(r->Fejl, t.maerkeEfter);  // a deletion to export carries no error of the posting
    EXPECT_EQ((std::vector<uint32_t>{EksportTaellere[5], EksportTaellere[7], EksportTaellere[9]}), t.taellere);
    EXPECT_EQ(AakrelStatus(), (std::vector<uint32_t>{t.aakrel, 10}));
    ASSERT_EQ(bokse.size(), t.boks ? 1u : 0u);
    if (t.boks) {
      EXPECT_EQ(bokse[0].text, "Du kan ikke slette en postering der er sendt !");
      EXPECT_EQ(bokse[0].caption, "Fejl");
    }
  }
  // Hours left on the pair keep the relation, whether the posting goes or
  // stays as a deletion to export.
  ToRelationer();
  Raekke(20241120, 64)->Timer = 50;
  EXPECT_EQ(SletTimoak(Raekke(20241010, 64)), 1);
  EXPECT_EQ(SletTimoak(Raekke(20241010, 64 | 32)), 1);
  EXPECT_EQ(AakrelStatus(), (std::vector<uint32_t>{10, 10}));
}

// A row of another activity, employment or day is passed over for the one
// asked for, wherever it stands before it.
TEST_F(Postering, FindPassesRowsOfAnotherPairOrDay) {
  const uint32_t akti2 = Rec(&tdakti, &tvakti, 20240901, 20241231);
  const uint32_t anfo2 = Rec(&tdanfo, &tvanfo, 20240801, 20250731);
  struct {
    const char *navn;
    uint32_t akti, anfo, dato;
  } const andre[] = {
      {"another activity", akti2, anfo, 20241010},
      {"another employment", akti, anfo2, 20241010},
      {"another day", akti, anfo, 20241011},
  };
  for (auto &a : andre) {
    SCOPED_TRACE(a.navn);
    TomTimoak();
    TimoakRaekke *t = Raekke(a.dato, 64, kEgen, 0, 1);
    t->akti_id = a.akti;
    t->anfo_id = a.anfo;
    Raekke(20241010, 64, kEgen, 0, 2);
    TimoakRaekke *fundet = FindTimoak(akti, anfo, 20241010);
    ASSERT_NE(fundet, nullptr);
    uint32_t id = fundet->id;
    EXPECT_EQ(id, 2u);
    // Alone, the other row is no answer.
    TomTimoak();
    t = Raekke(a.dato, 64, kEgen, 0, 1);
    t->akti_id = a.akti;
    t->anfo_id = a.anfo;
    EXPECT_EQ(FindTimoak(akti, anfo, 20241010), nullptr);
  }
  // No activity or employment (0) finds nothing, though a row without one
  // stands there; nor does a day of a month outside the period, whatever
  // its month's rows hold.
  TomTimoak();
  Raekke(20241010, 64)->akti_id = 0;
  Raekke(20241010, 64)->anfo_id = 0;
  Raekke(20240731, 64);
  Raekke(20250801, 64);
  EXPECT_EQ(FindTimoak(0, anfo, 20241010), nullptr);
  EXPECT_EQ(FindTimoak(akti, 0, 20241010), nullptr);
  EXPECT_EQ(FindTimoak(akti, anfo, 20240731), nullptr);
  EXPECT_EQ(FindTimoak(akti, anfo, 20250801), nullptr);
}

// An activity or employment that is no record of its table is refused.
TEST_F(Postering, AddIsRefusedForAnUnknownActivityOrEmployment) {
  EXPECT_EQ(AddTimoakPost(akti + 50, anfo, 20241010, 150, 3), 0);
  EXPECT_EQ(AddTimoakPost(akti, anfo + 50, 20241010, 150, 3), 0);
  EXPECT_TRUE(Raekker().empty());
  EXPECT_EQ(EksportTaellere[5], 0u);
}

// The services are filled in by the wiring; one that is missing is passed
// over, never called.
TEST_F(Postering, MissingServicesArePassedOver) {
  VedligeKrog = {};
  TimoakKrog = {};
  EXPECT_EQ(SletTimoak(nullptr), 0);
  EXPECT_EQ(AddTimoakPost(akti, anfo, 20241010, 150, 3), 1);  // no relation service
  static int oprydninger;
  oprydninger = 0;
  VedligeKrog.AddAakrel = [](uint32_t, uint32_t, uint8_t) {};
  VedligeKrog.CleanupAakrel = [] { ++oprydninger; };
  EXPECT_EQ(AddTimoakPost(akti, anfo, 20241011, 150, 3), 1);  // nothing counts the pairs
  EXPECT_EQ(oprydninger, 0);
  VedligeKrog.CleanupAakrel = nullptr;
  VedligeKrog.AakrelAntal = [] { return 60000u; };
  EXPECT_EQ(AddTimoakPost(akti, anfo, 20241012, 150, 3), 1);  // nothing cleans them

  EXPECT_EQ(SletTimoak(Raekke(20241010, 64)), 1);
  EXPECT_EQ(SletTimoak(Raekke(20241010, 64 | 32)), 1);
}

LRESULT CALLBACK HovedVindue(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == HOVED_DATA_AENDRET) ++gSpor->hoved;
  return DefWindowProcA(h, m, w, l);
}

// A new posting is news for the main window only; a deletion for every
// window. Both change the export counters, so the export pane is redrawn.
TEST_F(Postering, AddTellsTheMainWindowAndDeleteEveryWindow) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = HovedVindue;
  wc.lpszClassName = "PosteringHoved";
  RegisterClassA(&wc);
  HWND hoved = CreateWindowExA(0, "PosteringHoved", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  HWND rude = CreateWindowExA(0, "PosteringHoved", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_TRUE(hoved && rude);
  struct Vinduer {
    HWND hoved = hwndHoved, rude = hwndEksportStatus;
    ~Vinduer() {
      DestroyWindow(hwndHoved);
      DestroyWindow(hwndEksportStatus);
      hwndHoved = hoved;
      hwndEksportStatus = rude;
    }
  } const vinduer;
  hwndHoved = hoved;
  hwndEksportStatus = rude;
  const auto tegnes = [rude] {
    RECT r{};
    return GetUpdateRect(rude, &r, FALSE) != FALSE;
  };

  ValidateRect(rude, nullptr);
  ASSERT_FALSE(tegnes());
  ASSERT_EQ(AddTimoakPost(akti, anfo, 20241010, 150, 3), 1);
  EXPECT_EQ(spor.hoved, 1);
  EXPECT_EQ(spor.alle, 0);
  EXPECT_TRUE(tegnes());

  for (uint8_t status : {uint8_t{64}, uint8_t{64 | 32}}) {
    SCOPED_TRACE(status);
    spor.hoved = spor.alle = 0;
    ValidateRect(rude, nullptr);
    ASSERT_EQ(SletTimoak(Raekke(20241010, status)), 1);
    EXPECT_EQ(spor.hoved, 1);
    EXPECT_EQ(spor.alle, 1);
    EXPECT_TRUE(tegnes());
  }
}

}  // namespace
