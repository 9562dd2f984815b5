// The generated student-overlap relations from the students' activity plans.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "ImpTabel.h"
#include "skole_fixture.h"

namespace {

using namespace skoletest;

class Elvrel2 : public Skole {
 protected:
  std::map<uint32_t, uint32_t> akti;  // key -> record number

  void Plan(uint32_t pers, uint32_t aktiNoegle, uint32_t fra, uint32_t til, uint8_t status = 10) {
    if (!akti.count(aktiNoegle)) akti[aktiNoegle] = Akti(aktiNoegle);
    Ny(tdakpl, tvakpl, AkplRec{pers, akti[aktiNoegle], status, fra, til});
  }
  uint32_t Noegle(uint32_t r) { return r ? Laes<AktiRec>(tdakti, tvakti, r).id : 0; }
  // (key 1, key 2, from, to, status) of every record in use.
  std::vector<std::tuple<uint32_t, uint32_t, uint32_t, uint32_t, int>> Relationer() {
    std::vector<std::tuple<uint32_t, uint32_t, uint32_t, uint32_t, int>> v;
    for (uint32_t r = 1; r < tvelvrel2.wRecCnt; ++r) {
      const Elvrel2Rec e = Laes<Elvrel2Rec>(tdelvrel2, tvelvrel2, r);
      if (e.Status) v.emplace_back(Noegle(e.akti1_id), Noegle(e.akti2_id), +e.Startdato, +e.Slutdato, e.Status);
    }
    std::sort(v.begin(), v.end());
    return v;
  }
};

TEST_F(Elvrel2, OverlappingPlansOfAStudent) {
  Plan(1, 100, 20240901, 20241231);
  Plan(1, 200, 20241101, 20250131);
  Plan(1, 100, 20250101, 20250301);  // the same activity again: no pair with the first plan
  Plan(2, 300, 20240901, 20241001);
  Plan(2, 100, 20241002, 20241231);  // begins the day after: no overlap
  Plan(2, 50, 20241001, 20241001);   // one day, inside the first plan; its key is the smaller
  Plan(3, 200, 20240901, 20250731);  // alone
  Plan(4, 400, 20240901, 20250731);
  Plan(4, 500, 20240901, 20250731, 0);  // a free record
  Plan(5, 600, 20240901, 20250731);
  Plan(5, 700, 20240901, 20250731);
  // Plans of status 99 relate; a plan of status 100 or more takes no part.
  Plan(8, 900, 20240901, 20250731, 99);
  Plan(8, 901, 20241001, 20250731, 99);
  Plan(9, 902, 20240901, 20250731, 100);
  Plan(9, 903, 20240901, 20250731);
  // The earlier plan of the pair begins on the day the later one ends: one
  // day together.
  Plan(10, 904, 20241001, 20241231);
  Plan(10, 905, 20240901, 20241001);
  // The gone activity first in the plans of the student; and one activity
  // twice over overlapping dates.
  Plan(11, 906, 20240901, 20250731);
  Plan(11, 907, 20240901, 20250731);
  GetRec(&tdakti, &tvakti, akti[906])[offsetof(AktiRec, Status)] = 0;
  Plan(12, 908, 20240901, 20241231);
  Plan(12, 908, 20241101, 20250131);
  // The activity of a plan is gone: nothing to relate.
  GetRec(&tdakti, &tvakti, akti[700])[offsetof(AktiRec, Status)] = 0;
  // A plan naming no activity record at all, beside one of a live
  // activity: no pair either, though an activity with the key 1 exists.
  Plan(6, 800, 20240901, 20250731);
  Plan(7, 1, 20240901, 20250731);
  Ny(tdakpl, tvakpl, AkplRec{6, tvakti.wRecCnt + 5, 10, 20240901, 20250731});

  // Generated relations from before go; other ones stay.
  const uint32_t a = akti[100], b = akti[200];
  Ny(tdelvrel2, tvelvrel2, Elvrel2Rec{a, b, 20200101, 20201231, 10});
  Ny(tdelvrel2, tvelvrel2, Elvrel2Rec{b, a, 20210101, 20211231, 20});

  OpbygElvrel2();
  using Rel = std::vector<std::tuple<uint32_t, uint32_t, uint32_t, uint32_t, int>>;
  EXPECT_EQ(Relationer(), (Rel{
                              {50, 300, 20241001, 20241001, 210},
                              {100, 200, 20241101, 20241231, 210},
                              {100, 200, 20250101, 20250131, 210},
                              {200, 100, 20210101, 20211231, 20},
                              {900, 901, 20241001, 20250731, 210},
                              {904, 905, 20241001, 20241001, 210},
                          }));
}

}  // namespace
