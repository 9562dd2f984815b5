// What a save takes of the side files: the background save's snapshot
// copies only the buckets changed since the file was written, the rest
// comes from the file, and a save with nothing changed neither writes nor
// reads a side file. Every file written is read back with a reader of the
// format of its own, week by week, against the buckets in memory.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "GEMNING.h"
#include "LOGFIL.h"
#include "SIDEFIL.h"
#include "loadall_fixture.h"
#include "tom_datalager.h"

namespace loadall {
namespace {

namespace fs = std::filesystem;

// The rows a save writes of a bucket: up to the last one in use.
std::string Poster(const TabVar *pTv) {
  if (!pTv || !pTv->pbTab) return {};
  uint32_t n = pTv->wRecCnt;
  while (n >= 2 && RecStatus(&tdske, pTv->pbTab + size_t(n - 1) * tdske.RecSize) == 0) --n;
  return n < 2 ? std::string() : std::string(reinterpret_cast<const char *>(pTv->pbTab), size_t(n) * tdske.RecSize);
}

// The event file by week: after the 22-byte header, "<week> <rows>\n" and
// the rows, to the end.
std::map<long, std::string> LaesUger(const fs::path &fil, bool *pHel) {
  std::ifstream f(fil, std::ios::binary);
  std::string alt((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::map<long, std::string> uger;
  *pHel = alt.size() >= 22;
  size_t pos = 22;
  while (*pHel && pos < alt.size()) {
    const size_t nl = alt.find('\n', pos);
    long uge = 0;
    unsigned long n = 0;
    if (nl == std::string::npos || sscanf(alt.substr(pos, nl - pos).c_str(), "%ld %lu", &uge, &n) != 2 ||
        nl + 1 + n * tdske.RecSize > alt.size()) {
      *pHel = false;
      break;
    }
    uger[uge] = alt.substr(nl + 1, n * tdske.RecSize);
    pos = nl + 1 + n * tdske.RecSize;
  }
  return uger;
}

class AendredeBuckets : public HentGemMappe {
 protected:
  fs::path Fil() const { return rod / "data" / "skemabeg.dat"; }

  // n events of one row each in the week of index i.
  void Begivenheder(UgeIndeks i, int n) {
    TabVar *b = SkemabegBucket(IndeksTilUge(i));
    ASSERT_NE(b, nullptr);
    for (int k = 0; k < n; ++k) {
      const uint32_t r = NewRec(&tdske, b);
      ASSERT_NE(r, 0u);
      SkeRec *s = reinterpret_cast<SkeRec *>(GetRec(&tdske, b, r));
      s->id = naesteId++;
      s->Status = SKE_EGEN;
      s->Forste = r;
      s->Dag = 1 + k % 5;
    }
  }

  // The file holds every week as memory does.
  void SomHukommelsen(const char *hvornaar) {
    bool hel = false;
    const std::map<long, std::string> uger = LaesUger(Fil(), &hel);
    ASSERT_TRUE(hel) << hvornaar;
    for (UgeIndeks i = 1; i <= SkemaPeriode.AntalUger; ++i) {
      const Uge uge = IndeksTilUge(i);
      const std::string forventet = Poster(SkemabegBucketLaes(uge));
      const auto it = uger.find(static_cast<long>(uge));
      EXPECT_EQ(it == uger.end() ? std::string() : it->second, forventet) << hvornaar << ": week " << uge;
    }
  }

  FilId Id() const {
    FilId id;
    EXPECT_TRUE(HentFilId(Fil().c_str(), &id));
    return id;
  }

  void Baggrund() { EXPECT_TRUE(BaggrundsGem()); }

  static uint64_t Laest() { return storetest::LaestAfProcessen(); }

  uint32_t naesteId = 1;
};

// One row changed in one week: the snapshot copies that week alone, and
// the file written holds every other week as the one before held it. A
// snapshot with no week changed copies nothing and leaves the file as it
// is; one whose weeks grew and shrank still writes every week right.
TEST_F(AendredeBuckets, TheSnapshotCopiesOnlyTheChangedWeeks) {
  ASSERT_EQ(HentAlleData(0), 0);
  for (UgeIndeks i = 1; i <= 5; ++i) Begivenheder(i, 300);
  ASSERT_TRUE(GemAlleData(0, 0));
  SomHukommelsen("first save");

  const FilId foer = Id();
  Baggrund();
  EXPECT_EQ(SidsteSnapshotKopi.Buckets, 0u);
  EXPECT_EQ(SidsteSnapshotKopi.Bytes, 0u);
  EXPECT_EQ(Id(), foer) << "a save with no week changed wrote the event file";

  TabVar *b = SkemabegBucket(IndeksTilUge(3));
  reinterpret_cast<SkeRec *>(GetRec(&tdske, b, 7))->Konflikt = 9;
  Baggrund();
  EXPECT_EQ(SidsteSnapshotKopi.Buckets, 1u);
  EXPECT_EQ(SidsteSnapshotKopi.Bytes, uint64_t{301} * tdske.RecSize);
  SomHukommelsen("one row of week 3");

  // The first week grows and the fourth shrinks: the weeks after each
  // change their place in the file.
  Begivenheder(1, 50);
  TabVar *fjerde = SkemabegBucket(IndeksTilUge(4));
  for (uint32_t r = 250; r <= 300; ++r) reinterpret_cast<SkeRec *>(GetRec(&tdske, fjerde, r))->Status = 0;
  Baggrund();
  EXPECT_EQ(SidsteSnapshotKopi.Buckets, 2u);
  SomHukommelsen("week 1 grown, week 4 shrunk");
  // And the save after it takes the others from the file it wrote.
  reinterpret_cast<SkeRec *>(GetRec(&tdske, SkemabegBucket(IndeksTilUge(5)), 1))->Konflikt = 3;
  Baggrund();
  EXPECT_EQ(SidsteSnapshotKopi.Buckets, 1u);
  SomHukommelsen("one row of week 5");
}

// The first and the last week of the period, each changed alone after a
// save: the snapshot copies that week and none of the others, and the file
// written holds every week as memory does.
TEST_F(AendredeBuckets, TheFirstAndTheLastWeekAreCopiedAloneWhenChanged) {
  ASSERT_EQ(HentAlleData(0), 0);
  const UgeIndeks sidste = SkemaPeriode.AntalUger;
  ASSERT_GT(sidste, 4u);
  for (UgeIndeks i : {UgeIndeks{1}, UgeIndeks{2}, sidste - 1, sidste}) Begivenheder(i, 20);
  ASSERT_TRUE(GemAlleData(0, 0));
  for (UgeIndeks i : {UgeIndeks{1}, sidste}) {
    SCOPED_TRACE(i);
    reinterpret_cast<SkeRec *>(GetRec(&tdske, SkemabegBucket(IndeksTilUge(i)), 4))->Konflikt ^= 5;
    Baggrund();
    EXPECT_EQ(SidsteSnapshotKopi.Buckets, 1u);
    EXPECT_EQ(SidsteSnapshotKopi.Bytes, uint64_t{21} * tdske.RecSize);
    SomHukommelsen(i == 1 ? "one row of the first week" : "one row of the last week");
  }
}

// Within a changed week only the parts of rows that differ from what the
// file holds are copied: a row changed in the middle part copies that part,
// one in the short last part or rows added copy the last part, a week
// reached for writing and left as it was copies nothing. Each file written
// holds every week as memory does.
TEST_F(AendredeBuckets, TheSnapshotCopiesOnlyTheChangedPartsOfAWeek) {
  ASSERT_EQ(HentAlleData(0), 0);
  // 2501 rows with the empty first one: parts of 1024, 1024 and 453 rows.
  Begivenheder(2, 2500);
  Begivenheder(4, 10);
  ASSERT_TRUE(GemAlleData(0, 0));
  const uint64_t del = uint64_t{BUCKET_DEL_RAEKKER} * tdske.RecSize;
  struct Tilfaelde {
    const char *hvad;
    uint32_t raekke;  // changed, 0: none
    int nye;          // events added
    uint64_t kopieret;
  } const tilfaelde[] = {
      {"a row of the middle part", 1500, 0, del},
      {"a row of the first part", 3, 0, del},
      {"a row of the short last part", 2400, 0, uint64_t{453} * tdske.RecSize},
      {"rows added", 0, 10, uint64_t{463} * tdske.RecSize},
      {"reached and left as it was", 0, 0, 0},
  };
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(t.hvad);
    TabVar *b = SkemabegBucket(IndeksTilUge(2));
    if (t.raekke) reinterpret_cast<SkeRec *>(GetRec(&tdske, b, t.raekke))->Konflikt ^= 3;
    if (t.nye) Begivenheder(2, t.nye);
    Baggrund();
    EXPECT_EQ(SidsteSnapshotKopi.Bytes, t.kopieret);
    EXPECT_EQ(SidsteSnapshotKopi.Buckets, t.kopieret ? 1u : 0u);
    SomHukommelsen(t.hvad);
  }
}

// A change that reached a week without its mark (a writer that missed the
// accessors) is not lost: the save of all data finds it against what the
// file holds, writes it and says so in the log.
TEST_F(AendredeBuckets, AChangeWithoutItsMarkIsFoundBySaveAll) {
  ASSERT_EQ(HentAlleData(0), 0);
  for (UgeIndeks i = 1; i <= 3; ++i) Begivenheder(i, 40);
  ASSERT_TRUE(GemAlleData(0, 0));
  ASSERT_EQ(AabnLog(), 1);
  const int flush = LogFlush;
  LogFlush = 1;
  const TabVar *b = SkemabegBucketLaes(IndeksTilUge(2));
  reinterpret_cast<SkeRec *>(GetRec(&tdske, b, 5))->Konflikt = 7;
  ASSERT_TRUE(GemAlleData(0, 0));
  SomHukommelsen("unmarked change");
  LogFlush = flush;
  LukLog();
  EXPECT_NE(LaesTekst(LogFil("tavo.log")).find("uden m\xE6rke"), std::string::npos);
}

// The background save takes an unmarked week from the file only while it
// holds as many rows as the file: a week whose last rows were cleared
// without the mark is shorter than the file's once trimmed, and is written
// from memory, so the cleared rows do not come back from the file.
TEST_F(AendredeBuckets, ABackgroundSaveWritesAWeekWhoseLastRowsWereClearedWithoutItsMark) {
  ASSERT_EQ(HentAlleData(0), 0);
  for (UgeIndeks i = 1; i <= 3; ++i) Begivenheder(i, 40);
  ASSERT_TRUE(GemAlleData(0, 0));
  const TabVar *b = SkemabegBucketLaes(IndeksTilUge(2));
  for (uint32_t r = 38; r <= 40; ++r) reinterpret_cast<SkeRec *>(GetRec(&tdske, b, r))->Status = 0;
  Baggrund();
  SomHukommelsen("last rows cleared without the mark");
}

// A save with nothing changed since the load neither writes the event file
// nor reads it; when another program has written the file meanwhile, the
// save compares and writes as ever, so the file holds the program's weeks.
TEST_F(AendredeBuckets, ASaveWithNothingChangedReadsNoSideFile) {
  ASSERT_EQ(HentAlleData(0), 0);
  for (UgeIndeks i = 1; i <= 6; ++i) Begivenheder(i, 2000);
  ASSERT_TRUE(GemAlleData(0, 0));
  storetest::TomAlleTabeller();
  ASSERT_EQ(HentAlleData(0), 0);
  const FilId foer = Id();
  const uint64_t stoerrelse = fs::file_size(Fil());
  ASSERT_GT(stoerrelse, 1000000u);

  const uint64_t r0 = Laest();
  ASSERT_TRUE(GemAlleData(0, 0));
  EXPECT_LT(Laest() - r0, stoerrelse / 10) << "the save read the event file";
  EXPECT_EQ(Id(), foer);

  // Another program changes a row of the third week in place, keeping the
  // file's size.
  bool hel = false;
  std::map<long, std::string> uger = LaesUger(Fil(), &hel);
  ASSERT_TRUE(hel);
  {
    std::fstream f(Fil(), std::ios::in | std::ios::out | std::ios::binary);
    std::ifstream l(Fil(), std::ios::binary);
    std::string alt((std::istreambuf_iterator<char>(l)), std::istreambuf_iterator<char>());
    const size_t p = alt.find(uger[static_cast<long>(IndeksTilUge(3))]);
    ASSERT_NE(p, std::string::npos);
    f.seekp(static_cast<std::streamoff>(p + tdske.RecSize + offsetof(SkeRec, Konflikt)));
    f.put('\x55');
  }
  ASSERT_TRUE(GemAlleData(0, 0));
  SomHukommelsen("after another program's change");
}

}  // namespace
}  // namespace loadall
