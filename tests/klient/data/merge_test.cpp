// Lookup by key, the re-sort that merges pending versions (the generic
// order and the orders of ansk, skph and sphp) and the record chains.
#include <algorithm>
#include <functional>
#include <random>
#include <utility>

#include "FINDREC.h"
#include "KATALOG.h"
#include "SORTIDX.h"
#include "TAVODATA.h"
#include "store_fixture.h"

using namespace storetest;

namespace {

template <typename R>
R *Ny(const TabDesc *pTd, TabVar *pTv, uint32_t *pNr = nullptr) {
  uint32_t r = NewRec(pTd, pTv);
  EXPECT_NE(r, 0u);
  if (pNr) *pNr = r;
  pTv->pfSave[r / pTd->RecPrBlok] = 1;
  pTv->fSorter = 1;
  return reinterpret_cast<R *>(GetRec(pTd, pTv, r));
}

template <typename R>
R *Rec(const TabDesc *pTd, TabVar *pTv, uint32_t r) {
  return reinterpret_cast<R *>(GetRec(pTd, pTv, r));
}

class MergeTest : public DataMappe {
 protected:
  const TabDesc *pUdgr, *pAkti, *pAnfo, *pAnsk, *pSkph, *pSphp, *pAkpl;
  TabVar *tvUdgr, *tvAkti, *tvAnfo, *tvAnsk, *tvSkph, *tvSphp, *tvAkpl;
  void SetUp() override {
    DataMappe::SetUp();
    Tabel('u', pUdgr, tvUdgr);
    Tabel('K', pAkti, tvAkti);
    Tabel('M', pAnfo, tvAnfo);
    Tabel('Z', pAnsk, tvAnsk);
    Tabel('P', pSkph, tvSkph);
    Tabel('B', pSphp, tvSphp);
    Tabel('I', pAkpl, tvAkpl);
  }
  uint32_t Udgr(uint32_t id, uint8_t status, const char *betegnelse = "") {
    uint32_t r;
    UdgrRec *u = Ny<UdgrRec>(pUdgr, tvUdgr, &r);
    u->id = id;
    u->Status = status;
    snprintf(u->Betegnelse, sizeof u->Betegnelse, "%s", betegnelse);
    return r;
  }
  uint32_t Akti(uint32_t id, uint8_t status, const char *betegnelse) {
    uint32_t r;
    AktiRec *a = Ny<AktiRec>(pAkti, tvAkti, &r);
    a->id = id;
    a->Status = status;
    snprintf(a->Betegnelse, sizeof a->Betegnelse, "%s", betegnelse);
    return r;
  }
};

TEST_F(MergeTest, FindRecFindsEveryKeyForAnyCount) {
  std::mt19937 rng(7);
  for (uint32_t n : {0u, 1u, 2u, 3u, 4u, 5u, 8u, 17u, 100u}) {
    FrigivTabel(tvUdgr);
    std::vector<uint32_t> ids;
    while (ids.size() < n) {
      uint32_t id = rng() % 100000 + 1;
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    std::vector<uint32_t> nr;
    for (uint32_t id : ids) nr.push_back(Udgr(id, 10));
    for (size_t i = 0; i < ids.size(); ++i)
      ASSERT_EQ(FindRec(pUdgr, tvUdgr, &ids[i], KLASSE_AKTUEL), nr[i]) << n;
    for (uint32_t mangler : {0u, 100001u, 4294967295u})
      EXPECT_EQ(FindRec(pUdgr, tvUdgr, &mangler, KLASSE_AKTUEL), 0u) << n;
  }
  // Ids that differ in one of their higher bytes only, up to the program's
  // own ids from 2137483647 on beside the server's.
  FrigivTabel(tvUdgr);
  const uint32_t store[] = {0x7F000005u, 0x00050005u, 0x01000005u, 0x00010005u,
                            2137483647u, 5u,          0x00030005u, 0x40000005u};
  std::vector<uint32_t> nr;
  for (uint32_t id : store) nr.push_back(Udgr(id, 10));
  for (size_t i = 0; i < nr.size(); ++i) EXPECT_EQ(FindRec(pUdgr, tvUdgr, &store[i], KLASSE_AKTUEL), nr[i]) << i;
}

TEST_F(MergeTest, FindRecSearchesOneStatusClassInLittleEndianOrder) {
  uint32_t r1 = Udgr(1, 10), r256 = Udgr(256, 10), r5 = Udgr(5, 150), r9 = Udgr(9, 200);
  // The index alone, so the pending record is not merged away.
  BuildTabIdx(pUdgr, tvUdgr);
  SortTabIdx(pUdgr, tvUdgr);
  tvUdgr->fSorter = 0;
  EXPECT_EQ(tvUdgr->pwSort[0], r256);
  EXPECT_EQ(tvUdgr->pwSort[1], r1);
  uint32_t k1 = 1, k5 = 5, k9 = 9, k256 = 256;
  EXPECT_EQ(FindRec(pUdgr, tvUdgr, &k1, KLASSE_AKTUEL), r1);
  EXPECT_EQ(FindRec(pUdgr, tvUdgr, &k256, KLASSE_AKTUEL), r256);
  EXPECT_EQ(FindRec(pUdgr, tvUdgr, &k5, KLASSE_AKTUEL), 0u);
  EXPECT_EQ(FindRec(pUdgr, tvUdgr, &k5, KLASSE_SLETTET), r5);
  EXPECT_EQ(FindRec(pUdgr, tvUdgr, &k9, KLASSE_NY), r9);
  EXPECT_EQ(FindRec(pUdgr, tvUdgr, &k1, KLASSE_NY), 0u);
  EXPECT_EQ(FindRec(pUdgr, tvUdgr, &k1, 3), 0u);
  // A table never loaded has no index: nothing is found, nor when it is
  // marked for a re-sort.
  EXPECT_EQ(FindRec(pAkpl, tvAkpl, &k1, KLASSE_AKTUEL), 0u);
  tvAkpl->fSorter = 1;
  EXPECT_EQ(FindRec(pAkpl, tvAkpl, &k1, KLASSE_AKTUEL), 0u);
}

// The last record deleted and trimmed off by a save, with no sort since:
// the index still names it, and a lookup of its key finds nothing rather
// than another record; the others are found. A record deleted by its status
// alone keeps its key bytes past the count, and is not found either.
TEST_F(MergeTest, ALookupAfterTheLastRecordWasTrimmedOffFindsNothingOfIt) {
  for (const bool kunStatus : {false, true}) {
    SCOPED_TRACE(kunStatus ? "status 0" : "DelRec");
    FrigivTabel(tvUdgr);
    const uint32_t ids[] = {10, 20, 30};
    std::vector<uint32_t> nr;
    for (uint32_t id : ids) nr.push_back(Udgr(id, 10));
    ASSERT_EQ(FindRec(pUdgr, tvUdgr, &ids[0], KLASSE_AKTUEL), nr[0]);
    if (kunStatus)
      SetRecStatus(pUdgr, tvUdgr, nr[2], 0);
    else
      DelRec(pUdgr, tvUdgr, nr[2]);
    TrimTab(pUdgr, tvUdgr);
    ASSERT_EQ(tvUdgr->wRecCnt, nr[2]);
    ASSERT_EQ(tvUdgr->fSorter, 0);
    EXPECT_EQ(FindRec(pUdgr, tvUdgr, &ids[2], KLASSE_AKTUEL), 0u);
    EXPECT_EQ(FindRec(pUdgr, tvUdgr, &ids[1], KLASSE_AKTUEL), nr[1]);
    EXPECT_EQ(FindRec(pUdgr, tvUdgr, &ids[0], KLASSE_AKTUEL), nr[0]);
  }
}

TEST_F(MergeTest, PendingVersionReplacesCurrentRecordInItsSlot) {
  uint32_t r0 = Akti(500, 20, "Gammel");
  Rec<AktiRec>(pAkti, tvAkti, r0)->AntalElevLektioner = 77;  // derived, kept
  uint32_t r1 = Akti(500, 120, "Endnu aeldre");
  uint32_t rNy = Akti(500, 230, "Ny");
  uint32_t rKun = Akti(600, 215, "Kun ny");
  uint32_t nogle = 500;
  EXPECT_EQ(FindRec(pAkti, tvAkti, &nogle, KLASSE_AKTUEL), r0);

  AktiRec *a = Rec<AktiRec>(pAkti, tvAkti, r0);
  EXPECT_STREQ(a->Betegnelse, "Ny");
  EXPECT_EQ(+a->AntalElevLektioner, 77u);
  EXPECT_EQ(+a->Status, 30);
  for (uint32_t r : {r1, rNy}) {
    EXPECT_EQ(+Rec<AktiRec>(pAkti, tvAkti, r)->Status, 0) << r;
    EXPECT_EQ(+Rec<AktiRec>(pAkti, tvAkti, r)->id, 0u) << r;
  }
  EXPECT_EQ(+Rec<AktiRec>(pAkti, tvAkti, rKun)->Status, 15);
  nogle = 600;
  EXPECT_EQ(FindRec(pAkti, tvAkti, &nogle, KLASSE_AKTUEL), rKun);
  EXPECT_EQ(tvAkti->KlasseAntal[KLASSE_NY], 0u);
  EXPECT_EQ(tvAkti->pfSave[0], 1);
}

TEST_F(MergeTest, StatusTenSurvivesAMerge) {
  uint32_t r0 = Akti(500, 10, "Gammel");
  Akti(500, 230, "Ny");
  SortTab(pAkti, tvAkti);
  EXPECT_EQ(+Rec<AktiRec>(pAkti, tvAkti, r0)->Status, 10);
  EXPECT_STREQ(Rec<AktiRec>(pAkti, tvAkti, r0)->Betegnelse, "Ny");
}

TEST_F(MergeTest, IdenticalPendingVersionDisappears) {
  uint32_t r0 = Akti(500, 20, "Samme");
  Rec<AktiRec>(pAkti, tvAkti, r0)->AntalElevLektioner = 5;
  uint32_t r = Akti(500, 220, "Samme");
  Bytes foer(GetRec(pAkti, tvAkti, r0), GetRec(pAkti, tvAkti, r0) + pAkti->RecSize);
  SortTab(pAkti, tvAkti);
  EXPECT_EQ(Bytes(GetRec(pAkti, tvAkti, r0), GetRec(pAkti, tvAkti, r0) + pAkti->RecSize), foer);
  EXPECT_EQ(+Rec<AktiRec>(pAkti, tvAkti, r)->Status, 0);
}

// A pending version takes the current record's slot when its status or
// any exchanged field differs, and only then; either way one record of the
// key is left, the old version gone whatever the current status was.
TEST_F(MergeTest, APendingVersionReplacesWhereStatusOrAFieldDiffers) {
  struct Tilfaelde {
    uint8_t status, ventende;
    const char *navn, *nytNavn;
    uint8_t efterStatus;
    const char *efterNavn;
  } const tilfaelde[] = {
      {20, 230, "Samme", "Samme", 30, "Samme"},   // only the status differs
      {20, 220, "Gammel", "Ny", 20, "Ny"},        // only a field differs
      {50, 250, "Gammel", "Ny", 50, "Ny"},        // a status past 44: the old version still goes
      {31, 231, "Samme", "Samme", 31, "Samme"},   // nothing differs
  };
  for (const Tilfaelde &c : tilfaelde) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.navn + " <- " + std::to_string(c.ventende) + " " + c.nytNavn);
    FrigivTabel(tvAkti);
    Akti(400, 10, "Foer");
    const uint32_t r0 = Akti(500, c.status, c.navn);
    Akti(600, 10, "Efter");
    Akti(500, c.ventende, c.nytNavn);
    SortTab(pAkti, tvAkti);
    uint32_t antal = 0;
    for (uint32_t r = 1; r < tvAkti->wRecCnt; ++r) {
      const AktiRec *a = Rec<AktiRec>(pAkti, tvAkti, r);
      if (a->Status != 0 && a->id == 500) ++antal;
    }
    EXPECT_EQ(antal, 1u);
    const uint32_t noegle = 500;
    EXPECT_EQ(FindRec(pAkti, tvAkti, &noegle, KLASSE_AKTUEL), r0);
    EXPECT_EQ(+Rec<AktiRec>(pAkti, tvAkti, r0)->Status, c.efterStatus);
    EXPECT_STREQ(Rec<AktiRec>(pAkti, tvAkti, r0)->Betegnelse, c.efterNavn);
  }
}

// A date moves with its weeks and day: the pending version's whole date
// group replaces the current one's.
TEST_F(MergeTest, APendingVersionBringsItsDatesWithTheirWeeksAndDays) {
  const uint32_t r0 = Akti(500, 20, "Gammel");
  AktiRec *a = Rec<AktiRec>(pAkti, tvAkti, r0);
  a->Fradato = 20240902, a->MinStartUge = 202436, a->StartUge = 202436, a->StartDag = 1;
  a->Tildato = 20241220, a->MaxSlutUge = 202451, a->SlutUge = 202451, a->SlutDag = 5;
  AktiRec *n = Rec<AktiRec>(pAkti, tvAkti, Akti(500, 220, "Ny"));
  n->Fradato = 20241008, n->MinStartUge = 202441, n->StartUge = 202441, n->StartDag = 2;
  n->Tildato = 20250131, n->MaxSlutUge = 202505, n->SlutUge = 202505, n->SlutDag = 4;
  SortTab(pAkti, tvAkti);
  a = Rec<AktiRec>(pAkti, tvAkti, r0);
  EXPECT_EQ(+a->Fradato, 20241008u);
  EXPECT_EQ(+a->MinStartUge, 202441u);
  EXPECT_EQ(+a->StartUge, 202441u);
  EXPECT_EQ(+a->StartDag, 2);
  EXPECT_EQ(+a->Tildato, 20250131u);
  EXPECT_EQ(+a->MaxSlutUge, 202505u);
  EXPECT_EQ(+a->SlutUge, 202505u);
  EXPECT_EQ(+a->SlutDag, 4);
}

TEST_F(MergeTest, DuplicatePendingVersionsInEntityAndRelationTables) {
  // Entity: of two pending versions of one key the first in index order (the
  // lower status) wins.
  uint32_t a = Udgr(42, 215, "B");
  uint32_t b = Udgr(42, 212, "A");
  SortTab(pUdgr, tvUdgr);
  EXPECT_EQ(+Rec<UdgrRec>(pUdgr, tvUdgr, a)->Status, 0);
  EXPECT_EQ(+Rec<UdgrRec>(pUdgr, tvUdgr, b)->Status, 12);
  EXPECT_EQ(tvUdgr->KlasseAntal[0], 1u);

  // Relation: both stay.
  for (int i = 0; i < 2; ++i) {
    AkplRec *p = Ny<AkplRec>(pAkpl, tvAkpl);
    p->pers_id = 1;
    p->akti_id = 2;
    p->Status = 220;
  }
  SortTab(pAkpl, tvAkpl);
  EXPECT_EQ(tvAkpl->KlasseAntal[0], 2u);
  EXPECT_NE(FindParRec(pAkpl, tvAkpl, 2, 1), 0u);
}

// The first lookup after a load, with nothing pending and nothing marked,
// changes and marks nothing, so the next save writes no block of the table
// again; a merge marks at least every block whose bytes it changed; and a
// caller's own re-sort marks every block, as the callers that change
// records and then re-sort rely on.
TEST_F(MergeTest, ASortMarksTheBlocksItChangesAndNoOther) {
  const uint32_t n = 2 * pUdgr->RecPrBlok + 5;
  for (uint32_t i = 1; i <= n; ++i) Udgr(1000 + i, 10);
  const auto ryd = [&] { memset(tvUdgr->pfSave, 0, tvUdgr->wRecCnt / pUdgr->RecPrBlok + 1); };
  const auto foto = [&] {
    return std::vector<uint8_t>(tvUdgr->pbTab, tvUdgr->pbTab + size_t(tvUdgr->wRecCnt) * pUdgr->RecSize);
  };
  // An empty slot, as a deletion leaves it: a plain order does not touch it.
  DelRec(pUdgr, tvUdgr, pUdgr->RecPrBlok + 3);
  uint32_t noegle = 1000 + n;
  ryd();
  tvUdgr->fSorter = 1;
  const std::vector<uint8_t> indlaest = foto();
  EXPECT_EQ(FindRec(pUdgr, tvUdgr, &noegle, KLASSE_AKTUEL), n);
  EXPECT_TRUE(foto() == indlaest);
  for (uint32_t b = 0; b <= tvUdgr->wRecCnt / pUdgr->RecPrBlok; ++b) EXPECT_EQ(tvUdgr->pfSave[b], 0) << b;

  for (uint32_t id : {1000u + 1, 1000u + n}) Udgr(id, 210, "ny");
  ryd();
  const std::vector<uint8_t> foer = foto();
  const uint32_t antal = tvUdgr->wRecCnt;
  EXPECT_NE(FindRec(pUdgr, tvUdgr, &noegle, KLASSE_AKTUEL), 0u);
  const std::vector<uint8_t> efter = foto();
  const size_t blok = size_t(pUdgr->RecPrBlok) * pUdgr->RecSize;
  for (uint32_t b = 0; b <= antal / pUdgr->RecPrBlok; ++b) {
    const size_t fra = b * blok, til = std::min(foer.size(), fra + blok);
    const bool aendret = efter.size() < til || !std::equal(foer.begin() + fra, foer.begin() + til, efter.begin() + fra);
    if (aendret) {
      EXPECT_EQ(tvUdgr->pfSave[b], 1) << b;
    }
  }
  ryd();
  SortTab(pUdgr, tvUdgr);
  for (uint32_t b = 0; b <= tvUdgr->wRecCnt / pUdgr->RecPrBlok; ++b) EXPECT_EQ(tvUdgr->pfSave[b], 1) << b;

  // A lookup after a change, a block marked and nothing pending, sorts as
  // SortTab does.
  ryd();
  tvUdgr->pfSave[0] = 1;
  tvUdgr->fSorter = 1;
  EXPECT_EQ(FindRec(pUdgr, tvUdgr, &noegle, KLASSE_AKTUEL), n);
  for (uint32_t b = 0; b <= tvUdgr->wRecCnt / pUdgr->RecPrBlok; ++b) EXPECT_EQ(tvUdgr->pfSave[b], 1) << b;
}

// The remarks are not merged by key: a lookup takes a pending remark as it
// is, drops an old version, and finds every remark whatever order the
// records lie in.
TEST_F(MergeTest, RemarksAreLookedUpWithoutAMerge) {
  const TabDesc *pBem;
  TabVar *tvBem;
  Tabel('-', pBem, tvBem);
  struct {
    uint32_t id;
    uint8_t status;
  } const bem[] = {{30, 10}, {10, 210}, {20, 10}, {40, 120}};
  std::vector<uint32_t> nr;
  for (const auto &b : bem) {
    uint32_t r;
    BemRec *p = Ny<BemRec>(pBem, tvBem, &r);
    p->id = b.id, p->Status = b.status;
    nr.push_back(r);
  }
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(FindRec(pBem, tvBem, &bem[i].id, KLASSE_AKTUEL), nr[i]) << bem[i].id;
  EXPECT_EQ(+Rec<BemRec>(pBem, tvBem, nr[1])->Status, 10);
  EXPECT_EQ(FindRec(pBem, tvBem, &bem[3].id, KLASSE_SLETTET), 0u);
  EXPECT_EQ(+Rec<BemRec>(pBem, tvBem, nr[3])->Status, 0);
}

TEST_F(MergeTest, FindParRecTriesBothOrders) {
  uint32_t r;
  AkplRec *p = Ny<AkplRec>(pAkpl, tvAkpl, &r);
  p->pers_id = 7;
  p->akti_id = 3;
  p->Status = 10;
  EXPECT_EQ(FindParRec(pAkpl, tvAkpl, 3, 7), r);
  EXPECT_EQ(FindParRec(pAkpl, tvAkpl, 7, 3), r);
  EXPECT_EQ(FindParRec(pAkpl, tvAkpl, 7, 4), 0u);
}

TEST_F(MergeTest, AnskIsReplacedPerEmploymentAsAWhole) {
  for (int i = 0; i < 3; ++i) Ny<AnfoRec>(pAnfo, tvAnfo)->Status = 10;  // anfo 1..3
  struct {
    uint32_t id, anfo;
    uint8_t status;
  } const foer[] = {
      {1, 1, 10}, {2, 1, 20}, {3, 2, 10}, {4, 1, 230}, {5, 9, 10}, {6, 3, 110},
  };
  for (auto &f : foer) {
    AnskRec *a = Ny<AnskRec>(pAnsk, tvAnsk);
    a->id = f.id;
    a->anfo_id = f.anfo;
    a->Status = f.status;
  }
  SortTab(pAnsk, tvAnsk);
  // Kept in record order and moved down: 3 (employment 2), 4 (pending, for
  // employment 1), 6 (employment 3); one empty record follows.
  const uint32_t forventet[][2] = {{3, 10}, {4, 230}, {6, 110}};
  for (uint32_t i = 0; i < 3; ++i) {
    AnskRec *a = Rec<AnskRec>(pAnsk, tvAnsk, i + 1);
    EXPECT_EQ(+a->id, forventet[i][0]) << i;
    EXPECT_EQ(+a->Status, forventet[i][1]) << i;
  }
  EXPECT_EQ(tvAnsk->wRecCnt, 5u);
  EXPECT_EQ(+Rec<AnskRec>(pAnsk, tvAnsk, 4)->id, 0u);
  EXPECT_EQ(tvAnsk->IdxAntal, 3u);
}

TEST_F(MergeTest, SkphAndSphpAreReplacedPerActivity) {
  for (int i = 0; i < 2; ++i) Akti(100 + i, 10, "");  // akti 1, 2
  struct {
    uint32_t akti, skfa;
    uint8_t status;
  } const foer[] = {
      {1, 1, 10}, {1, 2, 10}, {2, 1, 10}, {1, 3, 210}, {1, 3, 210}, {2, 5, 130},
  };
  // skph: key (akti_id, skfa_id).
  for (auto &f : foer) {
    SkphRec *s = Ny<SkphRec>(pSkph, tvSkph);
    s->akti_id = f.akti;
    s->skfa_id = f.skfa;
    s->Status = f.status;
  }
  // sphp: id first, then akti_id.
  uint32_t id = 1;
  for (auto &f : foer) {
    SphpRec *s = Ny<SphpRec>(pSphp, tvSphp);
    s->id = f.skfa == 3 ? 77 : id++;
    s->akti_id = f.akti;
    s->skfa_id = f.skfa;
    s->Status = f.status;
  }
  SortTab(pSkph, tvSkph);
  SortTab(pSphp, tvSphp);

  // Activity 1 keeps only its one new subject; activity 2 keeps its current
  // subject and its deleted one stays deleted.
  const uint32_t forventet[][3] = {{2, 1, 10}, {1, 3, 10}, {2, 5, 130}};
  for (uint32_t i = 0; i < 3; ++i) {
    SkphRec *s = Rec<SkphRec>(pSkph, tvSkph, i + 1);
    EXPECT_EQ(+s->akti_id, forventet[i][0]) << i;
    EXPECT_EQ(+s->skfa_id, forventet[i][1]) << i;
    EXPECT_EQ(+s->Status, forventet[i][2]) << i;
    SphpRec *p = Rec<SphpRec>(pSphp, tvSphp, i + 1);
    EXPECT_EQ(+p->akti_id, forventet[i][0]) << i;
    EXPECT_EQ(+p->skfa_id, forventet[i][1]) << i;
    EXPECT_EQ(+p->Status, forventet[i][2]) << i;
  }
  EXPECT_EQ(tvSkph->wRecCnt, 5u);
  EXPECT_EQ(tvSphp->wRecCnt, 5u);
  EXPECT_EQ(FindParRec(pSkph, tvSkph, 1, 3), 2u);

  // Without pending records nothing moves.
  DelRec(pSkph, tvSkph, 1);
  tvSkph->fSorter = 1;
  SortTab(pSkph, tvSkph);
  EXPECT_EQ(+Rec<SkphRec>(pSkph, tvSkph, 2)->skfa_id, 3u);
}

// Records of the employment or activity just past its table (the first
// number no record has): an employment's conditions are dropped whatever
// their status; an activity's subjects are not replaced as a whole, the
// pending one becomes current beside the old.
TEST_F(MergeTest, RecordsOfTheFirstEmploymentOrActivityPastItsTable) {
  for (int i = 0; i < 2; ++i) Ny<AnfoRec>(pAnfo, tvAnfo)->Status = 10;  // anfo 1, 2
  const uint32_t anfoForbi = tvAnfo->wRecCnt;
  struct {
    uint32_t id, anfo;
    uint8_t status;
  } const ansk[] = {{1, 1, 10}, {2, anfoForbi, 10}, {3, anfoForbi, 220}, {4, 2, 210}};
  for (auto &f : ansk) {
    AnskRec *a = Ny<AnskRec>(pAnsk, tvAnsk);
    a->id = f.id, a->anfo_id = f.anfo, a->Status = f.status;
  }
  SortTab(pAnsk, tvAnsk);
  const uint32_t beholdt[] = {1, 4};
  ASSERT_EQ(tvAnsk->IdxAntal, 2u);
  for (uint32_t i = 0; i < 2; ++i) EXPECT_EQ(+Rec<AnskRec>(pAnsk, tvAnsk, i + 1)->id, beholdt[i]) << i;

  Akti(100, 10, "");  // akti 1
  const uint32_t aktiForbi = tvAkti->wRecCnt;
  struct {
    uint32_t akti, skfa;
    uint8_t status;
  } const skph[] = {{1, 1, 10}, {aktiForbi, 1, 10}, {aktiForbi, 2, 210}, {1, 3, 210}};
  for (auto &f : skph) {
    SkphRec *p = Ny<SkphRec>(pSkph, tvSkph);
    p->akti_id = f.akti, p->skfa_id = f.skfa, p->Status = f.status;
  }
  SortTab(pSkph, tvSkph);
  const uint32_t efter[][3] = {{aktiForbi, 1, 10}, {aktiForbi, 2, 10}, {1, 3, 10}};
  ASSERT_EQ(tvSkph->IdxAntal, 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    const SkphRec *p = Rec<SkphRec>(pSkph, tvSkph, i + 1);
    EXPECT_EQ(+p->akti_id, efter[i][0]) << i;
    EXPECT_EQ(+p->skfa_id, efter[i][1]) << i;
    EXPECT_EQ(+p->Status, efter[i][2]) << i;
  }
}

// The first lookup of an employment's conditions after a load, with
// nothing pending and nothing marked: a full table keeps its count and
// marks nothing; a hole is closed by moving the records after it down, and
// the blocks the move wrote to and from are marked, as is a block whose
// empty record still held bytes, so that the file comes to hold what the
// table holds.
TEST_F(MergeTest, TheConditionsFirstLookupAfterALoadClosesHolesAndMarksWhatItMoved) {
  Ny<AnfoRec>(pAnfo, tvAnfo)->Status = 10;  // anfo 1
  const uint32_t n = pAnsk->RecPrBlok;  // slots 1..n: the last is block 1's first
  for (uint32_t i = 1; i <= n; ++i) {
    AnskRec *a = Ny<AnskRec>(pAnsk, tvAnsk);
    a->id = 100 + i, a->anfo_id = 1, a->Status = 10;
  }
  const auto ryd = [&] { memset(tvAnsk->pfSave, 0, tvAnsk->AllocAntal / pAnsk->RecPrBlok + 1); };
  const auto slaaOp = [&] {
    tvAnsk->fSorter = 1;
    const uint32_t noegle = 100 + 1;
    EXPECT_NE(FindRec(pAnsk, tvAnsk, &noegle, KLASSE_AKTUEL), 0u);
  };
  const uint32_t antal = tvAnsk->wRecCnt;
  SortTab(pAnsk, tvAnsk);
  EXPECT_EQ(tvAnsk->wRecCnt, antal);
  ryd();
  slaaOp();
  EXPECT_EQ(tvAnsk->wRecCnt, antal);
  for (uint32_t b = 0; b <= antal / pAnsk->RecPrBlok; ++b) EXPECT_EQ(tvAnsk->pfSave[b], 0) << b;

  // A hole at block 0's last slot: block 1's first record moves into it.
  DelRec(pAnsk, tvAnsk, n - 1);
  ryd();
  slaaOp();
  EXPECT_EQ(+Rec<AnskRec>(pAnsk, tvAnsk, n - 1)->id, 100 + n);
  AnskRec tom{};
  EXPECT_EQ(memcmp(Rec<AnskRec>(pAnsk, tvAnsk, n), &tom, sizeof tom), 0);
  EXPECT_EQ(tvAnsk->wRecCnt, n + 1);
  EXPECT_EQ(tvAnsk->pfSave[0], 1);
  EXPECT_EQ(tvAnsk->pfSave[1], 1);

  // The empty record after the kept ones, with bytes left in it past its
  // first: zeroed, and its block marked.
  Rec<AnskRec>(pAnsk, tvAnsk, n)->anfo_id = 7;
  ryd();
  slaaOp();
  EXPECT_EQ(memcmp(Rec<AnskRec>(pAnsk, tvAnsk, n), &tom, sizeof tom), 0);
  EXPECT_EQ(tvAnsk->pfSave[1], 1);
}

TEST_F(MergeTest, FindFreeRecGivesTheFirstEmptySlot) {
  for (uint32_t id = 1; id <= 5; ++id) Udgr(id, 10);
  EXPECT_EQ(FindFreeRec(pUdgr, tvUdgr), tvUdgr->wRecCnt);
  EXPECT_EQ(tvUdgr->wRecCnt, 6u);
  uint8_t *r3 = GetRec(pUdgr, tvUdgr, 3);
  r3[8] = 0;  // free, but with old bytes
  tvUdgr->FoersteLedige = 2;
  EXPECT_EQ(FindFreeRec(pUdgr, tvUdgr), 3u);
  EXPECT_EQ(Get32(r3), 0u);
  // No hint: the search begins at record 1, never at the placeholder.
  tvUdgr->FoersteLedige = 0;
  EXPECT_EQ(FindFreeRec(pUdgr, tvUdgr), 3u);
}

TEST_F(MergeTest, EmploymentChainsFollowTheirDatesAndGetMonthlyFigures) {
  const TabDesc *pFag;
  TabVar *tvFag;
  Tabel('s', pFag, tvFag);
  Ny<AnfoRec>(pAnfo, tvAnfo)->Status = 10;  // 1: gets figures
  Ny<AnfoRec>(pAnfo, tvAnfo)->Status = 5;   // 2: no figures
  struct {
    uint8_t status;
    uint32_t anfo, skfa, fra;
  } const fag[] = {
      {10, 1, 0, 20240901},  // 1
      {20, 1, 0, 20240801},  // 2
      {30, 1, 0, 20240901},  // 3: the same date, handled later, comes first
      {10, 1, 4, 20240701},  // 4: has a subject
      {40, 1, 0, 20240701},  // 5: status outside 10..30
      {10, 2, 0, 20240701},  // 6: employment 2
      {10, 9, 0, 20240701},  // 7: no such employment
  };
  for (auto &f : fag) {
    FagfordlRec *r = Ny<FagfordlRec>(pFag, tvFag);
    r->Status = f.status;
    r->anfo_id = f.anfo;
    r->skfa_id = f.skfa;
    r->Fradato = f.fra;
    r->neste_fagfordl_anfo = 99;
  }
  LinkAnfoFagfordl();
  std::vector<uint32_t> kaede;
  for (uint32_t r = Rec<AnfoRec>(pAnfo, tvAnfo, 1)->forste_fagfordl; r && kaede.size() < 10;
       r = Rec<FagfordlRec>(pFag, tvFag, r)->neste_fagfordl_anfo)
    kaede.push_back(r);
  EXPECT_EQ(kaede, (std::vector<uint32_t>{2, 3, 1}));
  EXPECT_EQ(+Rec<AnfoRec>(pAnfo, tvAnfo, 2)->forste_fagfordl, 6u);
  for (uint32_t r : {4u, 5u, 7u}) EXPECT_EQ(+Rec<FagfordlRec>(pFag, tvFag, r)->neste_fagfordl_anfo, 0u);
  EXPECT_NE(GetRunPtr(tvAnfo, 1), nullptr);
  EXPECT_EQ(GetRunPtr(tvAnfo, 2), nullptr);
}

// Links are made afresh each time: a record deleted or a status changed
// since the last link leaves nothing behind of it, and the figures of an
// employment have room for every month of the period, the last included.
TEST_F(MergeTest, EmploymentLinksAreMadeAfreshAndHoldThePeriodsLastMonth) {
  const TabDesc *pFag;
  TabVar *tvFag;
  Tabel('s', pFag, tvFag);
  const SkemaPeriodeData periode = SkemaPeriode;
  SkemaPeriode.AntalMaaneder = 12, SkemaPeriode.AntalAar = 1, SkemaPeriode.AntalUger = 53;
  Ny<AnfoRec>(pAnfo, tvAnfo)->Status = 10;  // 1
  Ny<AnfoRec>(pAnfo, tvAnfo)->Status = 30;  // 2: figures too
  Ny<AnfoRec>(pAnfo, tvAnfo)->Status = 0;   // 3: deleted
  struct {
    uint8_t status;
    uint32_t anfo, fra;
  } const fag[] = {{10, 1, 20240901}, {20, 1, 20241001}, {5, 1, 20240801}, {10, 3, 20240801}};
  for (auto &f : fag) {
    FagfordlRec *r = Ny<FagfordlRec>(pFag, tvFag);
    r->Status = f.status, r->anfo_id = f.anfo, r->Fradato = f.fra;
  }
  Rec<AnfoRec>(pAnfo, tvAnfo, 1)->forste_udlplan = 9;
  LinkAnfoFagfordl();
  const auto kaede = [&](uint32_t anfo) {
    std::vector<uint32_t> k;
    for (uint32_t r = Rec<AnfoRec>(pAnfo, tvAnfo, anfo)->forste_fagfordl; r && k.size() < 10;
         r = Rec<FagfordlRec>(pFag, tvFag, r)->neste_fagfordl_anfo)
      k.push_back(r);
    return k;
  };
  EXPECT_EQ(kaede(1), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(+Rec<AnfoRec>(pAnfo, tvAnfo, 1)->forste_udlplan, 0u);
  EXPECT_EQ(+Rec<AnfoRec>(pAnfo, tvAnfo, 3)->forste_fagfordl, 0u);
  for (uint32_t a : {1u, 2u}) {
    const uint8_t *tal = static_cast<const uint8_t *>(GetRunPtr(tvAnfo, a));
    ASSERT_NE(tal, nullptr) << a;
    // The last month's figures begin zeroed.
    for (size_t i = 0; i < MEDTAL_MND_BYTES; ++i) ASSERT_EQ(tal[12 * MEDTAL_MND_BYTES + i], 0) << a;
  }

  // The first posting deleted, employment 2 no longer current: linked again.
  DelRec(pFag, tvFag, 1);
  Rec<AnfoRec>(pAnfo, tvAnfo, 2)->Status = 5;
  LinkAnfoFagfordl();
  EXPECT_EQ(kaede(1), (std::vector<uint32_t>{2}));
  EXPECT_EQ(GetRunPtr(tvAnfo, 2), nullptr);

  // Two days across a month's end in one week: fewer weeks than months, and
  // room for every month all the same.
  InitPeriode(20250131, 20250201, 20250131);
  ASSERT_EQ(SkemaPeriode.AntalMaaneder, 2u);
  ASSERT_EQ(SkemaPeriode.AntalUger, 1u);
  LinkAnfoFagfordl();
  const uint8_t *tal = static_cast<const uint8_t *>(GetRunPtr(tvAnfo, 1));
  ASSERT_NE(tal, nullptr);
  for (size_t i = 0; i < MEDTAL_MND_BYTES; ++i) ASSERT_EQ(tal[2 * MEDTAL_MND_BYTES + i], 0) << i;
  SkemaPeriode = periode;
}

TEST_F(MergeTest, ActivityChainsOfMinuteNormsAndBudgetSums) {
  const TabDesc *pMiak, *pBudt;
  TabVar *tvMiak, *tvBudt;
  Tabel('i', pMiak, tvMiak);
  Tabel('F', pBudt, tvBudt);
  Akti(100, 10, "");
  Akti(101, 0, "");
  Rec<AktiRec>(pAkti, tvAkti, 1)->BudgetLererLektioner = 999;
  struct {
    uint8_t status;
    uint32_t akti, fra;
  } const miak[] = {{10, 1, 20250101}, {20, 1, 20240801}, {10, 2, 20240801}, {50, 1, 20240101}};
  for (auto &m : miak) {
    MiakRec *r = Ny<MiakRec>(pMiak, tvMiak);
    r->Status = m.status;
    r->akti_id = m.akti;
    r->Gyldig_fra = m.fra;
  }
  struct {
    uint8_t status;
    uint32_t akti, lekt, timer;
  } const budt[] = {{10, 1, 10, 3}, {30, 1, 5, 4}, {10, 7, 100, 100}, {0, 1, 100, 100}};
  for (auto &b : budt) {
    BudtRec *r = Ny<BudtRec>(pBudt, tvBudt);
    r->Status = b.status;
    r->akti_id = b.akti;
    r->Laererlektioner = b.lekt;
    r->Laerertimer = b.timer;
  }
  LinkAktiMiakBudt();
  AktiRec *a = Rec<AktiRec>(pAkti, tvAkti, 1);
  EXPECT_EQ(+a->forste_miak, 2u);
  EXPECT_EQ(+Rec<MiakRec>(pMiak, tvMiak, 2)->neste_miak, 1u);
  EXPECT_EQ(+Rec<MiakRec>(pMiak, tvMiak, 1)->neste_miak, 0u);
  EXPECT_EQ(+a->BudgetLererLektioner, 15u);
  EXPECT_EQ(+a->BudgetLererTimer, 7);
  EXPECT_EQ(+a->forste_budt, 0u);
  EXPECT_EQ(+Rec<AktiRec>(pAkti, tvAkti, 2)->forste_miak, 0u);
}

// The minute norms' chain in date order, one of the same date as another
// before it, whatever order the records lie in; a status of 30 is current,
// below 10 or above 30 is not. Linked again after a change: made afresh,
// the budget's sums counted once.
TEST_F(MergeTest, ActivityLinksFollowTheDatesAndAreMadeAfresh) {
  const TabDesc *pMiak, *pBudt;
  TabVar *tvMiak, *tvBudt;
  Tabel('i', pMiak, tvMiak);
  Tabel('F', pBudt, tvBudt);
  Akti(100, 10, "");
  struct {
    uint8_t status;
    uint32_t fra;
  } const miak[] = {{10, 20250101}, {30, 20240801}, {20, 20241001}, {10, 20240801}, {5, 20240101}, {31, 20240101}};
  for (auto &m : miak) {
    MiakRec *r = Ny<MiakRec>(pMiak, tvMiak);
    r->Status = m.status, r->akti_id = 1, r->Gyldig_fra = m.fra;
  }
  struct {
    uint8_t status;
    uint32_t lekt, timer;
  } const budt[] = {{10, 10, 3}, {30, 5, 4}, {31, 100, 100}, {9, 100, 100}};
  for (auto &b : budt) {
    BudtRec *r = Ny<BudtRec>(pBudt, tvBudt);
    r->Status = b.status, r->akti_id = 1, r->Laererlektioner = b.lekt, r->Laerertimer = b.timer;
    r->neste_budt = 9;
  }
  AktiRec *a = Rec<AktiRec>(pAkti, tvAkti, 1);
  a->forste_budt = 9;
  const auto kaede = [&] {
    std::vector<uint32_t> k;
    for (uint32_t r = a->forste_miak; r && k.size() < 10; r = Rec<MiakRec>(pMiak, tvMiak, r)->neste_miak)
      k.push_back(r);
    return k;
  };
  LinkAktiMiakBudt();
  EXPECT_EQ(kaede(), (std::vector<uint32_t>{4, 2, 3, 1}));
  EXPECT_EQ(+a->forste_budt, 0u);
  // The budgets counted are no chain.
  for (uint32_t r : {1u, 2u}) EXPECT_EQ(+Rec<BudtRec>(pBudt, tvBudt, r)->neste_budt, 0u) << r;
  EXPECT_EQ(+a->BudgetLererLektioner, 15u);
  EXPECT_EQ(+a->BudgetLererTimer, 7);

  DelRec(pMiak, tvMiak, 4);
  LinkAktiMiakBudt();
  EXPECT_EQ(kaede(), (std::vector<uint32_t>{2, 3, 1}));
  EXPECT_EQ(+a->BudgetLererLektioner, 15u);
  EXPECT_EQ(+a->BudgetLererTimer, 7);
}

// A pending version that differs from the current one in one exchanged field
// only takes its place, whichever the field: the text right after the key
// (shorter than its own offset), a date, the last field, which ends the
// record.
TEST_F(MergeTest, APendingVersionDifferingInAnyOneFieldReplaces) {
  const TabDesc *pAnom;
  TabVar *tvAnom;
  Tabel('a', pAnom, tvAnom);
  struct Tilfaelde {
    const char *felt;
    void (*aendr)(AnomRec *);
  } const tilfaelde[] = {
      {"Ansvarsomraade", [](AnomRec *a) { snprintf(a->Ansvarsomraade, sizeof a->Ansvarsomraade, "Nyt"); }},
      {"Fradato", [](AnomRec *a) { a->Fradato = 20250101; }},
      {"Betegnelse", [](AnomRec *a) { snprintf(a->Betegnelse, sizeof a->Betegnelse, "Ny betegnelse"); }},
  };
  for (const Tilfaelde &c : tilfaelde) {
    SCOPED_TRACE(c.felt);
    FrigivTabel(tvAnom);
    uint32_t r0;
    AnomRec *a = Ny<AnomRec>(pAnom, tvAnom, &r0);
    a->id = 7, a->Status = 20, a->Fradato = 20240801, a->Tildato = 20250731;
    snprintf(a->Ansvarsomraade, sizeof a->Ansvarsomraade, "Gammelt");
    snprintf(a->Betegnelse, sizeof a->Betegnelse, "Betegnelse");
    AnomRec forventet = *a;
    c.aendr(&forventet);
    *Ny<AnomRec>(pAnom, tvAnom) = forventet;
    forventet.Status = 20;
    Rec<AnomRec>(pAnom, tvAnom, tvAnom->wRecCnt - 1)->Status = 220;
    SortTab(pAnom, tvAnom);
    const uint32_t noegle = 7;
    ASSERT_EQ(FindRec(pAnom, tvAnom, &noegle, KLASSE_AKTUEL), r0);
    EXPECT_EQ(memcmp(Rec<AnomRec>(pAnom, tvAnom, r0), &forventet, sizeof forventet), 0);
    EXPECT_EQ(tvAnom->IdxAntal, 1u);
  }
}

// A pending version of status 200 is pending all the same: it replaces an
// employment's conditions or an activity's subjects as a whole. The
// conditions keep it pending; the subjects take its status 0, and none is
// left.
TEST_F(MergeTest, AStatusOf200IsAPendingVersion) {
  Ny<AnfoRec>(pAnfo, tvAnfo)->Status = 10;  // anfo 1
  for (const auto &[id, status] : {std::pair<uint32_t, uint8_t>{1, 10}, {2, 200}}) {
    AnskRec *a = Ny<AnskRec>(pAnsk, tvAnsk);
    a->id = id, a->anfo_id = 1, a->Status = status;
  }
  SortTab(pAnsk, tvAnsk);
  ASSERT_EQ(tvAnsk->IdxAntal, 1u);
  EXPECT_EQ(+Rec<AnskRec>(pAnsk, tvAnsk, 1)->id, 2u);
  EXPECT_EQ(+Rec<AnskRec>(pAnsk, tvAnsk, 1)->Status, 200);

  Akti(100, 10, "");  // akti 1
  for (const auto &[skfa, status] : {std::pair<uint32_t, uint8_t>{1, 10}, {2, 200}}) {
    SkphRec *p = Ny<SkphRec>(pSkph, tvSkph);
    p->akti_id = 1, p->skfa_id = skfa, p->Status = status;
  }
  SortTab(pSkph, tvSkph);
  EXPECT_EQ(tvSkph->IdxAntal, 0u);
  for (uint32_t r = 1; r < tvSkph->wRecCnt; ++r) EXPECT_EQ(+Rec<SkphRec>(pSkph, tvSkph, r)->Status, 0) << r;

  // The first lookup after a load with only a version of status 200 pending
  // merges it as SortTab does, marking every block; the record is gone.
  for (uint32_t id = 1; id <= 2 * pUdgr->RecPrBlok; ++id) Udgr(id, 20);
  Udgr(1, 200);
  memset(tvUdgr->pfSave, 0, tvUdgr->wRecCnt / pUdgr->RecPrBlok + 1);
  tvUdgr->fSorter = 1;
  const uint32_t en = 1, to = 2;
  EXPECT_EQ(FindRec(pUdgr, tvUdgr, &to, KLASSE_AKTUEL), 2u);
  for (uint32_t b = 0; b <= tvUdgr->wRecCnt / pUdgr->RecPrBlok; ++b) EXPECT_EQ(tvUdgr->pfSave[b], 1) << b;
  EXPECT_EQ(FindRec(pUdgr, tvUdgr, &en, KLASSE_AKTUEL), 0u);
}

// A sort leaves no re-sort owing, whichever order its table has.
TEST_F(MergeTest, ASortLeavesNoReSortOwing) {
  for (const uint8_t type : {'u', '-', 'Z', 'P', 'B'}) {
    const TabDesc *pTd;
    TabVar *pTv;
    Tabel(type, pTd, pTv);
    const uint32_t r = NewRec(pTd, pTv);
    ASSERT_NE(r, 0u) << type;
    SetRecStatus(pTd, pTv, r, 10);
    pTv->fSorter = 1;
    SortTab(pTd, pTv);
    EXPECT_EQ(pTv->fSorter, 0) << type;
  }
}

// The conditions' first lookup after a load, at the edge of a block: a
// condition of no employment dropped from the last slot in use marks its
// block though nothing moves into it; an empty record with a byte left in it,
// its first or its last, is zeroed and its block marked, while the block of
// a plain hole before it is not; and the next new record takes the first
// slot after the kept ones.
TEST_F(MergeTest, TheConditionsFirstLookupMarksWhatItDropsAndZeroesAndNoMore) {
  const uint32_t n = pAnsk->RecPrBlok;  // block 1's first slot
  struct Tilfaelde {
    const char *hvad;
    std::function<void()> aendr;
    uint32_t tom;  // a slot that ends empty
    uint8_t blok0, blok1;
    uint32_t ny;
  } const tilfaelde[] = {
      {"a condition of no employment in the last slot", [&] { Rec<AnskRec>(pAnsk, tvAnsk, n)->anfo_id = 9; }, n, 0,
       1, n},
      {"an empty record's first byte left, after a hole",
       [&] {
         DelRec(pAnsk, tvAnsk, n - 1);
         Rec<AnskRec>(pAnsk, tvAnsk, n)->Status = 0;
       },
       n, 0, 1, n - 1},
      {"an empty record's last byte left",
       [&] {
         uint8_t *p = GetRec(pAnsk, tvAnsk, n);
         memset(p, 0, pAnsk->RecSize);
         p[pAnsk->RecSize - 1] = 0x40;
       },
       n, 0, 1, n},
      {"two records loaded empty with their bytes",
       [&] {
         Rec<AnskRec>(pAnsk, tvAnsk, 2)->Status = 0;
         Rec<AnskRec>(pAnsk, tvAnsk, 3)->Status = 0;
       },
       n - 1, 1, 1, n - 1},
  };
  for (const Tilfaelde &c : tilfaelde) {
    SCOPED_TRACE(c.hvad);
    FrigivTabel(tvAnfo);
    FrigivTabel(tvAnsk);
    Ny<AnfoRec>(pAnfo, tvAnfo)->Status = 10;  // anfo 1
    for (uint32_t i = 1; i <= n; ++i) {
      AnskRec *a = Ny<AnskRec>(pAnsk, tvAnsk);
      a->id = 100 + i, a->anfo_id = 1, a->Status = 10;
    }
    c.aendr();
    memset(tvAnsk->pfSave, 0, tvAnsk->AllocAntal / pAnsk->RecPrBlok + 1);
    tvAnsk->fSorter = 1;
    const uint32_t noegle = 101;
    EXPECT_EQ(FindRec(pAnsk, tvAnsk, &noegle, KLASSE_AKTUEL), 1u);
    const AnskRec tom{};
    EXPECT_EQ(memcmp(tvAnsk->pbTab + size_t(c.tom) * pAnsk->RecSize, &tom, sizeof tom), 0);
    EXPECT_EQ(tvAnsk->pfSave[0], c.blok0);
    EXPECT_EQ(tvAnsk->pfSave[1], c.blok1);
    EXPECT_EQ(NewRec(pAnsk, tvAnsk), c.ny);
  }
}

// What lies past a table's last record, in the room the table holds for
// records to come, is no record: a sort, the first lookup's choice between
// a plain order and a merge, and the links come out as they do without it
// and write nothing into it; nor do they reach a record through a
// reference to the number just past a table or to the placeholder record 0,
// even one that carries a status, as a file may give it.
TEST_F(MergeTest, WhatLiesPastATablesLastRecordIsNoRecord) {
  const TabDesc *pFag, *pMiak, *pBudt;
  TabVar *tvFag, *tvMiak, *tvBudt;
  Tabel('s', pFag, tvFag);
  Tabel('i', pMiak, tvMiak);
  Tabel('F', pBudt, tvBudt);
  const std::pair<const TabDesc *, TabVar *> tabeller[] = {{pAnfo, tvAnfo}, {pAnsk, tvAnsk}, {pAkti, tvAkti},
                                                          {pSkph, tvSkph}, {pFag, tvFag},   {pMiak, tvMiak},
                                                          {pBudt, tvBudt}, {pUdgr, tvUdgr}};
  const auto byg = [&] {
    for (const auto &t : tabeller) FrigivTabel(t.second);
    Ny<AnfoRec>(pAnfo, tvAnfo)->Status = 10;  // anfo 1
    const uint32_t anfoForbi = tvAnfo->wRecCnt;
    Akti(100, 10, "");  // akti 1
    Akti(101, 10, "");  // akti 2
    const uint32_t aktiForbi = tvAkti->wRecCnt;
    Rec<AktiRec>(pAkti, tvAkti, 0)->Status = 10;
    for (uint32_t id : {1u, 2u}) {
      AnskRec *a = Ny<AnskRec>(pAnsk, tvAnsk);
      a->id = id, a->anfo_id = 1, a->Status = 10;
    }
    const uint32_t skph[][3] = {{1, 1, 10}, {2, 1, 10}, {2, 2, 210}};
    for (const auto &f : skph) {
      SkphRec *p = Ny<SkphRec>(pSkph, tvSkph);
      p->akti_id = f[0], p->skfa_id = f[1], p->Status = static_cast<uint8_t>(f[2]);
    }
    for (const uint32_t anfo : {1u, anfoForbi}) {
      FagfordlRec *f = Ny<FagfordlRec>(pFag, tvFag);
      f->Status = 10, f->anfo_id = anfo, f->Fradato = 20240901;
    }
    for (const uint32_t akti : {1u, aktiForbi, 0u}) {
      MiakRec *m = Ny<MiakRec>(pMiak, tvMiak);
      m->Status = 10, m->akti_id = akti, m->Gyldig_fra = 20240901;
    }
    for (const uint32_t akti : {1u, aktiForbi, 0u}) {
      BudtRec *b = Ny<BudtRec>(pBudt, tvBudt);
      b->Status = 10, b->akti_id = akti, b->Laererlektioner = akti == 1 ? 5 : 100, b->Laerertimer = 2;
    }
    Udgr(1, 10);
  };
  const auto foto = [&] {
    std::vector<Bytes> v;
    for (const auto &[td, tv] : tabeller) {
      v.emplace_back(tv->pbTab, tv->pbTab + size_t(tv->wRecCnt) * td->RecSize);
      v.emplace_back(tv->pfSave, tv->pfSave + tv->wRecCnt / td->RecPrBlok + 1);
    }
    return v;
  };
  const auto foersteOpslag = [&] {
    memset(tvUdgr->pfSave, 0, tvUdgr->wRecCnt / pUdgr->RecPrBlok + 1);
    tvUdgr->fSorter = 1;
    const uint32_t noegle = 1;
    EXPECT_NE(FindRec(pUdgr, tvUdgr, &noegle, KLASSE_AKTUEL), 0u);
  };
  struct Tilfaelde {
    const char *hvad;
    const TabDesc *td;
    TabVar *tv;
    std::function<void(uint8_t *)> fyld;
    std::function<void()> koer;
  } const tilfaelde[] = {
      {"pending conditions of employment 1", pAnsk, tvAnsk,
       [](uint8_t *p) {
         AnskRec *a = reinterpret_cast<AnskRec *>(p);
         a->id = 9, a->anfo_id = 1, a->Status = 230;
       },
       [&] { SortTab(pAnsk, tvAnsk); }},
      {"conditions of no employment", pAnsk, tvAnsk,
       [](uint8_t *p) {
         AnskRec *a = reinterpret_cast<AnskRec *>(p);
         a->id = 9, a->anfo_id = 99, a->Status = 10;
       },
       [&] { SortTab(pAnsk, tvAnsk); }},
      {"a pending subject of activity 1", pSkph, tvSkph,
       [](uint8_t *p) {
         SkphRec *s = reinterpret_cast<SkphRec *>(p);
         s->akti_id = 1, s->skfa_id = 7, s->Status = 210;
       },
       [&] { SortTab(pSkph, tvSkph); }},
      {"a pending version at the first lookup", pUdgr, tvUdgr,
       [](uint8_t *p) {
         UdgrRec *u = reinterpret_cast<UdgrRec *>(p);
         u->id = 2, u->Status = 210;
       },
       foersteOpslag},
      {"a posting of employment 1", pFag, tvFag,
       [](uint8_t *p) {
         FagfordlRec *f = reinterpret_cast<FagfordlRec *>(p);
         f->Status = 10, f->anfo_id = 1, f->Fradato = 20240801;
       },
       [] { LinkAnfoFagfordl(); }},
      {"an employment", pAnfo, tvAnfo, [](uint8_t *p) { reinterpret_cast<AnfoRec *>(p)->Status = 10; },
       [] { LinkAnfoFagfordl(); }},
      {"an activity with links and sums", pAkti, tvAkti,
       [](uint8_t *p) {
         AktiRec *a = reinterpret_cast<AktiRec *>(p);
         a->Status = 10, a->forste_miak = 7, a->forste_budt = 7, a->BudgetLererLektioner = 3, a->BudgetLererTimer = 3;
       },
       [] { LinkAktiMiakBudt(); }},
      {"a minute norm of activity 1", pMiak, tvMiak,
       [](uint8_t *p) {
         MiakRec *m = reinterpret_cast<MiakRec *>(p);
         m->Status = 10, m->akti_id = 1, m->Gyldig_fra = 20240801, m->neste_miak = 7;
       },
       [] { LinkAktiMiakBudt(); }},
      {"a budget of activity 1", pBudt, tvBudt,
       [](uint8_t *p) {
         BudtRec *b = reinterpret_cast<BudtRec *>(p);
         b->Status = 10, b->akti_id = 1, b->Laererlektioner = 50, b->neste_budt = 7;
       },
       [] { LinkAktiMiakBudt(); }},
  };
  for (const Tilfaelde &c : tilfaelde) {
    SCOPED_TRACE(c.hvad);
    byg();
    std::vector<Bytes> nul;
    for (const auto &[td, tv] : tabeller) nul.emplace_back(tv->pbTab, tv->pbTab + td->RecSize);
    c.koer();
    const std::vector<Bytes> uden = foto();
    for (size_t i = 0; i < nul.size(); ++i)
      EXPECT_TRUE(Bytes(tabeller[i].second->pbTab, tabeller[i].second->pbTab + tabeller[i].first->RecSize) == nul[i])
          << "record 0 of table " << i;

    byg();
    ASSERT_LT(c.tv->wRecCnt, c.tv->AllocAntal);
    uint8_t *forbi = c.tv->pbTab + size_t(c.tv->wRecCnt) * c.td->RecSize;
    c.fyld(forbi);
    const Bytes spoegelse(forbi, forbi + c.td->RecSize);
    c.koer();
    EXPECT_TRUE(foto() == uden);
    EXPECT_TRUE(Bytes(forbi, forbi + c.td->RecSize) == spoegelse);
  }
}

}  // namespace
