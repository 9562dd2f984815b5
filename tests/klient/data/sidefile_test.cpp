// The schedule side files: week and month buckets, their files, the
// activity priorities, and loaders that survive bad files.
#include <random>

#include "FINDREC.h"
#include "INDSTIL.h"
#include "KATALOG.h"
#include "LOGFIL.h"
#include "store_fixture.h"
#include "tavo/test_file.h"

using namespace storetest;

namespace {

// One kind of side file.
struct Slags {
  const char *fil;
  const TabDesc *pTd;
  TabVar *(*bucket)(uint32_t);
  int (*load)();
  int (*save)();
  bool uger;
};

const Slags kSlags[] = {
    {"skemabeg.dat", &tdske, SkemabegBucket, LoadSkemabeg, SaveSkemabeg, true},
    {"timoak.dat", &tdtimoak, TimoakBucket, LoadTimoak, SaveTimoak, false},
    {"udplatim.dat", &tdudplatim, UdplatimBucket, LoadUdplatim, SaveUdplatim, false},
    {"hontim.dat", &tdhontim, HontimBucket, LoadHontim, SaveHontim, false},
};

// Adds n rows after row 0 to the bucket; row bytes from a seed, status byte
// set so that trimming keeps them.
void FyldBucket(const TabDesc *pTd, TabVar *pTv, uint32_t n, uint8_t seed) {
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t r = NewRec(pTd, pTv);
    ASSERT_NE(r, 0u);
    uint8_t *p = GetRec(pTd, pTv, r);
    for (uint32_t b = 0; b < pTd->RecSize; ++b) p[b] = static_cast<uint8_t>(seed + r * 3 + b);
    p[pTd->FeltTab[pTd->StatusFelt].Offset] = 64 + i % 2;
  }
}

// Header + a section line + rows.
Bytes Saml0(Bytes a, const char *linje, const Bytes &rows) {
  a.insert(a.end(), linje, linje + strlen(linje));
  a.insert(a.end(), rows.begin(), rows.end());
  return a;
}

Bytes BucketBytes(const TabDesc *pTd, const TabVar *pTv) {
  return Bytes(pTv->pbTab, pTv->pbTab + static_cast<size_t>(pTv->wRecCnt) * pTd->RecSize);
}

// The period 1 August 2024 .. 31 July 2025: weeks 202431..202531, months
// 202408..202507.
class SideFilTest : public DataMappe {
 protected:
  // Two buckets with rows, one bucket whose rows were all deleted (only
  // row 0 is written), one empty bucket that is not written.
  void Fyld(const Slags &s) {
    uint32_t a = s.uger ? 202432 : 202409, b = s.uger ? 202502 : 202501,
             c = s.uger ? 202510 : 202503;
    FyldBucket(s.pTd, s.bucket(a), 3, 1);
    FyldBucket(s.pTd, s.bucket(b), 2, 9);
    FyldBucket(s.pTd, s.bucket(c), 2, 5);
    TabVar *pc = s.bucket(c);
    for (uint32_t r = 1; r < pc->wRecCnt; ++r) GetRec(s.pTd, pc, r)[s.pTd->FeltTab[1].Offset] = 0;
  }
};

TEST_F(SideFilTest, EveryKindRoundTripsByteForByte) {
  for (const Slags &s : kSlags) {
    Fyld(s);
    ASSERT_EQ(s.save(), 0) << s.fil;
    Bytes fil = Laes(s.fil);
    const uint32_t a = s.uger ? 202432 : 202409, b = s.uger ? 202502 : 202501,
                   c = s.uger ? 202510 : 202503;
    Bytes a0 = BucketBytes(s.pTd, s.bucket(a)), b0 = BucketBytes(s.pTd, s.bucket(b)),
          c0 = BucketBytes(s.pTd, s.bucket(c));
    ASSERT_EQ(c0.size(), s.pTd->RecSize) << s.fil;  // trimmed to row 0

    // Header, then "<week or month> <count>\n" and the rows, in period order.
    Bytes forventet = NyHeader(version, 0, s.pTd->RecSize);
    for (auto [v, rows] : {std::pair{a, &a0}, std::pair{b, &b0}, std::pair{c, &c0}}) {
      std::string linje = std::to_string(v) + " " +
                          std::to_string(rows->size() / s.pTd->RecSize) + "\n";
      forventet.insert(forventet.end(), linje.begin(), linje.end());
      forventet.insert(forventet.end(), rows->begin(), rows->end());
    }
    EXPECT_EQ(fil, forventet) << s.fil;

    ASSERT_EQ(s.load(), 0) << s.fil;
    EXPECT_EQ(BucketBytes(s.pTd, s.bucket(a)), a0) << s.fil;
    EXPECT_EQ(BucketBytes(s.pTd, s.bucket(b)), b0) << s.fil;
    EXPECT_EQ(BucketBytes(s.pTd, s.bucket(c)), c0) << s.fil;
    EXPECT_EQ(s.bucket(s.uger ? 202433 : 202410)->wRecCnt, 0u) << s.fil;
    ASSERT_EQ(s.save(), 0) << s.fil;
    EXPECT_EQ(Laes(s.fil), fil) << s.fil;
    EXPECT_FALSE(Findes(std::string(s.fil).substr(0, std::string(s.fil).find('.')) + ".tmp"));
  }
}

// Memory the process used before, as a reload gets it: every byte of a
// bucket's first block says so until the load writes it.
void *BrugtHukommelse(void *p, size_t n) {
  void *q = realloc(p, n);
  if (!p && q) memset(q, 0xA5, n);
  return q;
}

TEST_F(SideFilTest, ALoadOverUsedMemoryHoldsEveryRowOfTheFile) {
  for (const Slags &s : kSlags) {
    Fyld(s);
    ASSERT_EQ(s.save(), 0) << s.fil;
    const uint32_t a = s.uger ? 202432 : 202409, b = s.uger ? 202502 : 202501;
    const Bytes a0 = BucketBytes(s.pTd, s.bucket(a)), b0 = BucketBytes(s.pTd, s.bucket(b));
    TabAlloc = {calloc, BrugtHukommelse};
    const int res = s.load();
    TabAlloc = {calloc, realloc};
    ASSERT_EQ(res, 0) << s.fil;
    EXPECT_EQ(BucketBytes(s.pTd, s.bucket(a)), a0) << s.fil;
    EXPECT_EQ(BucketBytes(s.pTd, s.bucket(b)), b0) << s.fil;
  }
}

TEST_F(SideFilTest, MissingFileGivesEmptyBucketsAndStaleOnesAreEmptied) {
  for (const Slags &s : kSlags) {
    FyldBucket(s.pTd, s.bucket(s.uger ? 202440 : 202411), 2, 3);
    EXPECT_EQ(s.load(), 0) << s.fil;
    EXPECT_EQ(s.bucket(s.uger ? 202440 : 202411)->wRecCnt, 0u) << s.fil;
  }
}

// A file with no section, down to an empty one, loads as no rows.
TEST_F(SideFilTest, AFileWithoutSectionsHoldsNoRows) {
  for (const Slags &s : kSlags)
    for (const Bytes &b : {Bytes{}, NyHeader(version, 0, s.pTd->RecSize)}) {
      FyldBucket(s.pTd, s.bucket(s.uger ? 202440 : 202411), 2, 3);
      Skriv(s.fil, b);
      EXPECT_EQ(s.load(), 0) << s.fil << " " << b.size();
      EXPECT_EQ(s.bucket(s.uger ? 202440 : 202411)->wRecCnt, 0u) << s.fil << " " << b.size();
    }
}

// A section passed over (outside the period, or an odd month) that claims
// more rows than any file can hold cannot be passed: the load fails with the
// system's error instead of reading rows as section lines.
TEST_F(SideFilTest, ASectionTooLargeToPassOverFailsTheLoad) {
  for (const char *linje : {"202407 300000000000000000\n", "202413 300000000000000000\n"}) {
    Skriv("timoak.dat", Saml0(Saml0(NyHeader(version, 0, 31), linje, Bytes(31, 64)), "202410 1\n",
                              Bytes(31, 64)));
    EXPECT_GT(LoadTimoak(), 0) << linje;
    EXPECT_EQ(TimoakBucket(202410)->wRecCnt, 0u) << linje;
  }
}

TEST_F(SideFilTest, FailedWriteLeavesTheOldFile) {
  for (const Slags &s : kSlags) {
    Fyld(s);
    ASSERT_EQ(s.save(), 0) << s.fil;
    Bytes gammel = Laes(s.fil);
    FyldBucket(s.pTd, s.bucket(s.uger ? 202440 : 202411), 2, 3);
    // The new file cannot be made: its temporary name is taken by a folder.
    std::string tmp = std::string(s.fil) + ".gemny";
    std::filesystem::create_directories(Fil(tmp));
    EXPECT_EQ(s.save(), -1) << s.fil;
    EXPECT_EQ(Laes(s.fil), gammel) << s.fil;
    std::filesystem::remove(Fil(tmp));
  }
}

TEST_F(SideFilTest, SectionsOutsideThePeriodOrWithOddNumbersAreSkipped) {
  // Weeks before and after the period, a week 60 between two valid weeks,
  // a section of 0 rows; the valid sections around them still load.
  Bytes b = NyHeader(10413, 0, 99);
  auto sektion = [&](const char *linje, uint32_t rows, uint8_t fyld) {
    b.insert(b.end(), linje, linje + strlen(linje));
    Bytes r(static_cast<size_t>(rows) * 99, fyld);
    for (uint32_t i = 0; i < rows; ++i) r[i * 99 + 4] = 64;
    b.insert(b.end(), r.begin(), r.end());
  };
  sektion("202420 2\n", 2, 1);
  sektion("202433 2\n", 2, 2);
  sektion("202460 3\n", 3, 3);
  sektion("202500 1\n", 1, 4);
  sektion("202501 0\n", 0, 0);
  sektion("202540 1\n", 1, 5);
  sektion("202450 1\n", 1, 6);
  Skriv("skemabeg.dat", b);
  ASSERT_EQ(LoadSkemabeg(), 0);
  EXPECT_EQ(SkemabegBucket(202433)->wRecCnt, 2u);
  EXPECT_EQ(SkemabegBucket(202433)->pbTab[0], 2);
  EXPECT_EQ(SkemabegBucket(202450)->wRecCnt, 1u);
  EXPECT_EQ(SkemabegBucket(202450)->pbTab[0], 6);
  EXPECT_EQ(SkemabegBucket(202420)->wRecCnt, 0u);
  EXPECT_EQ(SkemabegBucket(202540)->wRecCnt, 0u);
  EXPECT_EQ(SkemabegBucket(202460), nullptr);

  // Weeks of the old period are gone at the next save.
  ASSERT_EQ(SaveSkemabeg(), 0);
  Bytes ny = Laes("skemabeg.dat");
  std::string tekst(ny.begin(), ny.end());
  EXPECT_EQ(tekst.find("202420"), std::string::npos);
  EXPECT_NE(tekst.find("202433 2\n"), std::string::npos);
}

TEST_F(SideFilTest, WrongRowSizeOrTruncatedRowsFail) {
  Skriv("timoak.dat", Saml0(NyHeader(10413, 0, 30), "202409 1\n", Bytes(30, 1)));
  EXPECT_EQ(LoadTimoak(), -1);
  Skriv("timoak.dat", Saml0(NyHeader(10413, 0, 31), "202409 2\n", Bytes(40, 1)));
  EXPECT_EQ(LoadTimoak(), -1);
  // A count far beyond the file is refused before anything is allocated.
  Skriv("hontim.dat", Saml0(NyHeader(10413, 0, 22), "202409 4000000000\n", Bytes(22, 1)));
  EXPECT_EQ(LoadHontim(), -1);
  // An unreadable section line ends the reading; what came before stays.
  Skriv("udplatim.dat", Saml0(Saml0(NyHeader(10413, 0, 31), "202409 1\n", Bytes(31, 64)),
                              "garbage\n", Bytes(31, 1)));
  EXPECT_EQ(LoadUdplatim(), 0);
  EXPECT_EQ(UdplatimBucket(202409)->wRecCnt, 1u);
}

TEST_F(SideFilTest, ActivityPrioritiesByIdFromTheTextFile) {
  const TabDesc *pTd;
  TabVar *pTv;
  Tabel('K', pTd, pTv);
  for (uint32_t id : {4711u, 12u}) {
    uint32_t r = NewRec(pTd, pTv);
    AktiRec *a = reinterpret_cast<AktiRec *>(GetRec(pTd, pTv, r));
    a->id = id;
    a->Status = 10;
  }
  pTv->fSorter = 1;
  std::ofstream(Fil("aktiprioriteter.dat"), std::ios::binary)
      << "4711,3\r\n\"12\";7\r\n999;5\r\n;\r\nx\r\n";
  LoadAktiPrioriteter();
  ASSERT_NE(AktiPrioritetMinde, nullptr);
  ASSERT_GE(AktiPrioritetAntal, 3u);
  EXPECT_EQ(AktiPrioritetMinde[1], 3);
  EXPECT_EQ(AktiPrioritetMinde[2], 7);
  EXPECT_EQ(AktiPrioritetMinde[0], INGEN_AKTI_PRIORITET);

  // Written back: only priorities that are set and differ from the record's
  // own; read back the same.
  reinterpret_cast<AktiRec *>(GetRec(pTd, pTv, 2))->Skema_prioritet = 7;
  ASSERT_EQ(GemAktiPrioriteter(), 0);
  std::ifstream i(Fil("aktiprioriteter.dat"), std::ios::binary);
  std::string tekst((std::istreambuf_iterator<char>(i)), std::istreambuf_iterator<char>());
  EXPECT_EQ(tekst, "4711;3\r\n");
  FrigivAktiPrioritetMinde();
  LoadAktiPrioriteter();
  EXPECT_EQ(AktiPrioritetMinde[1], 3);
  EXPECT_EQ(AktiPrioritetMinde[2], INGEN_AKTI_PRIORITET);

  // The memory grows with the table and keeps what it held.
  ASSERT_TRUE(SikrAktiPrioritetMinde(100));
  EXPECT_EQ(AktiPrioritetMinde[1], 3);
  EXPECT_EQ(AktiPrioritetMinde[99], INGEN_AKTI_PRIORITET);
}

// The row descriptors as the record display and the exchange read them: the
// fields lie one after another over the whole row, each "<table>_id" refers
// to that table, the status and change-time fields are where the descriptor
// says, a date is shown as a date.
TEST_F(SideFilTest, RowDescriptorsCoverTheRowsFieldByField) {
  struct Tilfaelde {
    const TabDesc *pTd;
    const char *navn;
    uint8_t bogstav;
    uint32_t raekke;
    uint8_t antalFelter;
    const char *tid;  // the change-time field, or null
  };
  const Tilfaelde tilfaelde[] = {
      {&tdske, "ske", 'S', sizeof(SkeRec), 26, "Tid"},
      {&tdtimoak, "timoak", 'B', sizeof(TimoakRaekke), 13, "Tid"},
      {&tdudplatim, "udplatim", 'H', sizeof(UdplatimRaekke), 10, nullptr},
      {&tdhontim, "hontim", 'I', sizeof(HontimRaekke), 7, nullptr},
  };
  for (const Tilfaelde &t : tilfaelde) {
    const TabDesc &d = *t.pTd;
    EXPECT_STREQ(d.Navn, t.navn);
    EXPECT_STREQ(d.KortNavn, t.navn);
    EXPECT_EQ(d.TypeBogstav, t.bogstav) << t.navn;
    EXPECT_EQ(d.TabArt, 'R') << t.navn;
    EXPECT_EQ(d.RecSize, t.raekke) << t.navn;
    EXPECT_EQ(d.KeyLen, 4) << t.navn;
    ASSERT_EQ(d.AntalFelter, t.antalFelter) << t.navn;
    EXPECT_STREQ(d.FeltTab[0].Navn, "id") << t.navn;
    EXPECT_STREQ(d.FeltTab[d.StatusFelt].Navn, "Status") << t.navn;
    EXPECT_EQ(d.FeltTab[d.StatusFelt].Ref, REF_STATUS) << t.navn;
    if (t.tid) {
      EXPECT_STREQ(d.FeltTab[d.PeriodeFelter[PF_TID]].Navn, t.tid) << t.navn;
      EXPECT_EQ(d.FeltTab[d.PeriodeFelter[PF_TID]].Ref, REF_AENDRTID) << t.navn;
    } else {
      EXPECT_EQ(d.PeriodeFelter[PF_TID], 0) << t.navn;
    }
    uint32_t offset = 0;
    for (uint32_t i = 0; i < d.AntalFelter; ++i) {
      const FeltDef &f = d.FeltTab[i];
      const std::string navn = f.Navn;
      EXPECT_EQ(f.Offset, offset) << t.navn << " " << navn;
      EXPECT_EQ(f.Antal, 1) << t.navn << " " << navn;
      EXPECT_GT(f.Bredde, 0) << t.navn << " " << navn;
      EXPECT_FALSE(navn.empty()) << t.navn << " " << i;
      const size_t id = navn.size() > 3 ? navn.rfind("_id") : std::string::npos;
      if (id != std::string::npos && id + 3 == navn.size()) {
        const TabDesc *pRef;
        TabVar *tvRef;
        ASSERT_EQ(TabFromNr(f.Ref, &pRef, &tvRef), 0) << t.navn << " " << navn;
        EXPECT_EQ(navn.substr(0, id), pRef->KortNavn) << t.navn << " " << navn;
        EXPECT_EQ(f.Type, FT_ID) << t.navn << " " << navn;
        EXPECT_EQ(f.Size, 4) << t.navn << " " << navn;
      }
      EXPECT_EQ(f.VisArt, navn == "Dato" ? VA_DATO : VA_ALM) << t.navn << " " << navn;
      if (f.Type == FT_FLOAT) {
        EXPECT_EQ(f.Decimaler, 2) << t.navn << " " << navn;
      }
      offset += f.Size;
    }
    EXPECT_EQ(offset, t.raekke) << t.navn;
  }
  // Hours and units are kept x 100: two decimals.
  EXPECT_EQ(tdtimoak.FeltTab[8].Decimaler, 2);
  EXPECT_STREQ(tdtimoak.FeltTab[8].Navn, "Timer");
  EXPECT_EQ(tdtimoak.FeltTab[8].Type, FT_INT);
  EXPECT_STREQ(tdhontim.FeltTab[5].Navn, "Enheder");
  EXPECT_EQ(tdhontim.FeltTab[5].Decimaler, 2);
  EXPECT_EQ(tdske.FeltTab[23].Type, FT_DOUBLE);
  EXPECT_EQ(tdske.FeltTab[24].Type, FT_TEKST);
  EXPECT_EQ(tdske.FeltTab[24].Size, 9);
}

// The four kinds with their bucket arrays and emptying calls.
struct Rum {
  const Slags &slags;
  const TabVar *tab;
  void (*tom)();
};

const Rum kRum[] = {
    {kSlags[0], SkemabegUgeTab, TomSkemabeg},
    {kSlags[1], TimoakMndTab, TomTimoak},
    {kSlags[2], UdplatimMndTab, TomUdplatim},
    {kSlags[3], HontimMndTab, TomHontim},
};

// The period starts in 2024, so a week lies at (year - 2024) x 54 + week and
// a month at (year - 2024) x 13 + month, for 256 years.
TEST_F(SideFilTest, BucketsLieByYearAndNumberWithinTheirBounds) {
  struct Tilfaelde {
    uint32_t vaerdi;
    int uge, mnd;  // the slot of a week and of a month, -1: none
  };
  const Tilfaelde tilfaelde[] = {
      {202400, -1, -1},
      {202401, 1, 1},
      {202412, 12, 12},
      {202413, 13, -1},
      {202453, 53, -1},
      {202454, -1, -1},
      {202499, -1, -1},
      {202352, -1, -1},
      {202312, -1, -1},
      {202501, 55, 14},
      {227901, 255 * 54 + 1, 255 * 13 + 1},
      {227912, 255 * 54 + 12, 255 * 13 + 12},
      {227953, 255 * 54 + 53, -1},
      {228001, -1, -1},
  };
  for (const Rum &k : kRum)
    for (const Tilfaelde &t : tilfaelde) {
      const int slot = k.slags.uger ? t.uge : t.mnd;
      EXPECT_EQ(k.slags.bucket(t.vaerdi), slot < 0 ? nullptr : &k.tab[slot])
          << k.slags.fil << " " << t.vaerdi;
    }
}

// A bucket with room but no row yet is freed as well.
TEST_F(SideFilTest, EmptyingAKindFreesItsFirstAndLastBucketAndNoOtherKind) {
  for (const Rum &k : kRum) {
    for (const Rum &r : kRum) {
      FyldBucket(r.slags.pTd, r.slags.bucket(202401), 2, 1);
      FyldBucket(r.slags.pTd, r.slags.bucket(227912), 1, 2);
    }
    ASSERT_EQ(AddTabBlock(k.slags.pTd, k.slags.bucket(202402), 4), 0);
    k.tom();
    EXPECT_EQ(k.slags.bucket(202402)->pbTab, nullptr) << k.slags.fil;
    for (const Rum &r : kRum)
      for (uint32_t v : {202401u, 227912u}) {
        const TabVar *pTv = r.slags.bucket(v);
        if (&r == &k) {
          EXPECT_EQ(pTv->wRecCnt, 0u) << k.slags.fil << " " << v;
          EXPECT_EQ(pTv->pbTab, nullptr) << k.slags.fil << " " << v;
        } else {
          EXPECT_GT(pTv->wRecCnt, 1u) << k.slags.fil << " empties " << r.slags.fil << " " << v;
        }
      }
    for (const Rum &r : kRum) r.tom();
  }
}

// A section line is "<month> <count>", blanks and tabs around the numbers, a
// carriage return allowed at its end. Any other line ends the reading: the
// rows after it are not loaded and the file still counts as read.
TEST_F(SideFilTest, SectionLinesAreReadStrictly) {
  const std::string lang62(54, ' ');
  // Both sections read, the first passed over (outside the period), or the
  // reading ended at the first.
  enum Udfald { Laest, Sprunget, Stop };
  struct Tilfaelde {
    std::string linje;
    Udfald udfald;
  };
  const Tilfaelde tilfaelde[] = {
      {"202409 1\n", Laest},
      {" \t202409 \t 1\t \r\n", Laest},
      {"202409\t1\n", Laest},
      {"202409 01\n", Laest},
      {lang62 + "202409 1\n", Laest},  // 62 characters
      {lang62 + " 202409 1\n", Laest},  // 63: the longest line
      {lang62 + "  202409 1\n", Stop},  // 64
      {"202407 1\n", Sprunget},
      {"900001 1\n", Sprunget},
      {"0 1\n", Sprunget},
      {"202409 1x\n", Stop},
      {"202409 1 2\n", Stop},
      {"202409x 1\n", Stop},
      {"202409\n", Stop},
      {"202409 \n", Stop},
      {"202409 -1\n", Stop},
      {"202409 +1\n", Stop},
      {"202409 \v1\n", Stop},
      {"x202409 1\n", Stop},
      {"-202409 1\n", Stop},
      {"+202409 1\n", Stop},
      {"\v202409 1\n", Stop},
      {"\n", Stop},
      {"99999999999999999999 1\n", Stop},
      {"202409 99999999999999999999\n", Stop},
      {"202409 18446744073709551617\n", Stop},
  };
  // A line that ends the reading is told in the log, once.
  ASSERT_EQ(AabnLog(), 1);
  const int flush = LogFlush;
  LogFlush = 1;
  const auto fejlLinjer = [this] {
    std::ifstream i(rod / "log" / "tavo.log", std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(i)), std::istreambuf_iterator<char>());
    size_t n = 0;
    for (size_t p = 0; (p = log.find("LoadTimoak(): l\xE6sning af afsnit fejlede", p)) != std::string::npos; ++p) ++n;
    return n;
  };
  for (const Tilfaelde &t : tilfaelde) {
    Bytes raekke(31, 64);
    Bytes b = Saml0(NyHeader(10413, 0, 31), t.linje.c_str(), raekke);
    b = Saml0(b, "202410 1\n", raekke);
    Skriv("timoak.dat", b);
    const size_t foer = fejlLinjer();
    EXPECT_EQ(LoadTimoak(), 0) << t.linje;
    EXPECT_EQ(TimoakBucket(202409)->wRecCnt, t.udfald == Laest ? 1u : 0u) << t.linje;
    EXPECT_EQ(TimoakBucket(202410)->wRecCnt, t.udfald == Stop ? 0u : 1u) << t.linje;
    EXPECT_EQ(fejlLinjer(), foer + (t.udfald == Stop ? 1 : 0)) << t.linje;
  }
  LogFlush = flush;
  LukLog();
  // A count that starts with the highest digit.
  Skriv("timoak.dat", Saml0(NyHeader(10413, 0, 31), "202409 9\n", Bytes(9 * 31, 64)));
  EXPECT_EQ(LoadTimoak(), 0);
  EXPECT_EQ(TimoakBucket(202409)->wRecCnt, 9u);
  // The last line may end the file without its newline.
  Skriv("timoak.dat", Saml0(Saml0(NyHeader(10413, 0, 31), "202409 1\n", Bytes(31, 64)), "202410 0", {}));
  EXPECT_EQ(LoadTimoak(), 0);
  EXPECT_EQ(TimoakBucket(202409)->wRecCnt, 1u);
  // Cut right after a count: the rows it claims are missing.
  Skriv("timoak.dat", Saml0(Saml0(NyHeader(10413, 0, 31), "202409 1\n", Bytes(31, 64)), "202410 2", {}));
  EXPECT_EQ(LoadTimoak(), -1);
  // A count past 32 bits is no small count cut short.
  Skriv("timoak.dat", Saml0(NyHeader(10413, 0, 31), "202409 4294967297\n", Bytes(3 * 31, 64)));
  EXPECT_EQ(LoadTimoak(), -1);
  // A second section of the same month with no rows leaves the first's.
  Skriv("timoak.dat", Saml0(Saml0(NyHeader(10413, 0, 31), "202409 1\n", Bytes(31, 64)), "202409 0\n", {}));
  EXPECT_EQ(LoadTimoak(), 0);
  EXPECT_EQ(TimoakBucket(202409)->wRecCnt, 1u);
}

// Only the weeks and months of the period load, its first and last ones
// included; a save writes them back in period order.
TEST_F(SideFilTest, ThePeriodsFirstAndLastWeekOrMonthLoadAndSave) {
  for (const Slags &s : kSlags) {
    const uint32_t foer = s.uger ? 202430 : 202407, foerste = s.uger ? 202431 : 202408,
                   sidste = s.uger ? 202531 : 202507, efter = s.uger ? 202532 : 202508;
    const uint32_t str = s.pTd->RecSize;
    Bytes b = NyHeader(version, 0, str);
    auto sektion = [&](uint32_t v, uint32_t rows, uint8_t fyld) {
      const std::string linje = std::to_string(v) + " " + std::to_string(rows) + "\n";
      Bytes r(static_cast<size_t>(rows) * str, fyld);
      for (uint32_t i = 0; i < rows; ++i) r[i * str + 4] = 64;
      b = Saml0(b, linje.c_str(), r);
    };
    sektion(foer, 2, 1);
    sektion(sidste, 3, 2);
    sektion(foerste, 1, 3);
    sektion(s.uger ? 202440 : 202411, 0, 0);
    sektion(efter, 2, 4);
    Skriv(s.fil, b);
    ASSERT_EQ(s.load(), 0) << s.fil;
    EXPECT_EQ(s.bucket(foer)->wRecCnt, 0u) << s.fil;
    EXPECT_EQ(s.bucket(foerste)->wRecCnt, 1u) << s.fil;
    EXPECT_EQ(s.bucket(sidste)->wRecCnt, 3u) << s.fil;
    EXPECT_EQ(s.bucket(efter)->wRecCnt, 0u) << s.fil;
    EXPECT_EQ(s.bucket(sidste)->pbTab[0], 2) << s.fil;

    ASSERT_EQ(s.save(), 0) << s.fil;
    b = NyHeader(version, 0, str);
    sektion(foerste, 1, 3);
    sektion(sidste, 3, 2);
    EXPECT_EQ(Laes(s.fil), b) << s.fil;
  }
}

// The writer asks for each week or month index of the period once, in
// order; what it gets null, never grown or without a row is left out.
TEST_F(SideFilTest, TheSideFileWriterAsksForEveryIndexOfThePeriod) {
  for (const Slags &s : kSlags) {
    const uint32_t antal = s.uger ? SkemaPeriode.AntalUger : SkemaPeriode.AntalMaaneder;
    ASSERT_EQ(antal, s.uger ? 53u : 12u);
    TabVar forste{}, sidste{}, tom{};
    FyldBucket(s.pTd, &forste, 2, 1);
    FyldBucket(s.pTd, &sidste, 1, 2);
    ASSERT_EQ(AddTabBlock(s.pTd, &tom, 1), 0);  // room, but no row
    std::vector<uint32_t> spurgt;
    ASSERT_EQ(SkrivSideFil(s.pTd,
                           [&](uint32_t i) -> TabVar * {
                             spurgt.push_back(i);
                             if (i == 1) return &forste;
                             if (i == antal) return &sidste;
                             if (i == 2) return &tom;
                             return nullptr;
                           }),
              0)
        << s.fil;
    std::vector<uint32_t> alle(antal);
    for (uint32_t i = 0; i < antal; ++i) alle[i] = i + 1;
    EXPECT_EQ(spurgt, alle) << s.fil;

    Bytes forventet = NyHeader(version, 0, s.pTd->RecSize);
    const std::string a = s.uger ? "202431 3\n" : "202408 3\n",
                      z = s.uger ? "202531 2\n" : "202507 2\n";
    forventet = Saml0(forventet, a.c_str(), BucketBytes(s.pTd, &forste));
    forventet = Saml0(forventet, z.c_str(), BucketBytes(s.pTd, &sidste));
    EXPECT_EQ(Laes(s.fil), forventet) << s.fil;
    for (TabVar *pTv : {&forste, &sidste, &tom}) ResetTab(s.pTd, pTv, 0);
  }
  // A descriptor of no side file is refused.
  const TabDesc *pTd;
  TabVar *pTv;
  Tabel('u', pTd, pTv);
  EXPECT_EQ(SkrivSideFil(pTd, [](uint32_t) -> TabVar * { return nullptr; }), -1);
}

// Fails the first allocation after it is installed, then allocates.
int kFejlOm = 0;
void *FejlFoerst(size_t n, size_t s) { return kFejlOm-- == 0 ? nullptr : calloc(n, s); }
void *FejlFoerstRe(void *p, size_t n) { return kFejlOm-- == 0 ? nullptr : realloc(p, n); }

// What goes wrong in a side file is told in the main log, for some kinds in
// the error log as well; an allocation that fails stops the load.
TEST_F(SideFilTest, EachLoaderTellsItsTroubleInItsLog) {
  ASSERT_EQ(AabnLog(), 1);
  // Odd week and month numbers inside the period's range.
  Skriv("skemabeg.dat", Saml0(NyHeader(version, 0, 99), "202460 1\n", Bytes(99, 64)));
  EXPECT_EQ(LoadSkemabeg(), 0);
  for (const char *fil : {"timoak.dat", "udplatim.dat"})
    Skriv(fil, Saml0(NyHeader(version, 0, 31), "202413 1\n", Bytes(31, 64)));
  Skriv("hontim.dat", Saml0(NyHeader(version, 0, 22), "202413 1\n", Bytes(22, 64)));
  EXPECT_EQ(LoadTimoak(), 0);
  EXPECT_EQ(LoadUdplatim(), 0);
  EXPECT_EQ(LoadHontim(), 0);

  // More rows claimed than the file holds.
  Skriv("skemabeg.dat", Saml0(NyHeader(version, 0, 99), "202433 2\n", Bytes(99, 64)));
  EXPECT_EQ(LoadSkemabeg(), -1);
  Skriv("timoak.dat", Saml0(NyHeader(version, 0, 31), "202409 2\n", Bytes(31, 64)));
  EXPECT_EQ(LoadTimoak(), -1);
  // A section line that cannot be read, a line too long, an empty line.
  Skriv("udplatim.dat", Saml0(NyHeader(version, 0, 31), "202409\n", Bytes(31, 64)));
  EXPECT_EQ(LoadUdplatim(), 0);
  Skriv("timoak.dat", Saml0(NyHeader(version, 0, 31), (std::string(58, ' ') + "202409 1\n").c_str(),
                            Bytes(31, 64)));
  EXPECT_EQ(LoadTimoak(), 0);
  Skriv("hontim.dat", Saml0(NyHeader(version, 0, 22), "\n", Bytes(22, 64)));
  EXPECT_EQ(LoadHontim(), 0);

  // A bucket that cannot grow: the load stops there.
  for (const Slags &s : kSlags) {
    const uint32_t str = s.pTd->RecSize;
    const std::string a = s.uger ? "202433 2\n" : "202409 2\n", b = s.uger ? "202434 1\n" : "202410 1\n";
    Skriv(s.fil, Saml0(Saml0(NyHeader(version, 0, str), a.c_str(), Bytes(2 * str, 64)), b.c_str(),
                       Bytes(str, 64)));
    kFejlOm = 0;
    TabAlloc = {FejlFoerst, FejlFoerstRe};
    const int res = s.load();
    TabAlloc = {calloc, realloc};
    EXPECT_EQ(res, -1) << s.fil;
    EXPECT_EQ(s.bucket(s.uger ? 202434 : 202410)->wRecCnt, 0u) << s.fil;
  }

  // A file that is there and cannot be read gives its error number: a
  // folder in its place is refused as Windows refuses it.
  std::filesystem::remove(Fil("hontim.dat"));
  std::filesystem::create_directories(Fil("hontim.dat") / "x");
  EXPECT_EQ(LoadHontim(), EACCES);
  LukLog();

  std::ifstream i(rod / "log" / "tavo.log", std::ios::binary);
  std::string log((std::istreambuf_iterator<char>(i)), std::istreambuf_iterator<char>());
  std::erase(log, '\r');
  std::ifstream e(rod / "log" / "STDERR.LOG", std::ios::binary);
  std::string stdErr((std::istreambuf_iterator<char>(e)), std::istreambuf_iterator<char>());
  std::erase(stdErr, '\r');
  for (const std::string &linje : std::vector<std::string>{
           "** Info: LoadSkemabeg(): m\xE6rkeligt ugenummer (60)\n",
           "** Info: LoadTimoak(): m\xE6rkeligt M\xE5nedNummer (13)\n",
           "** Info: LoadUdplatim(): m\xE6rkeligt M\xE5nedNummer (13)\n",
           "** Info: LoadHontim: m\xE6rkeligt M\xE5nedNummer (13)\n",
           "** Fejl: LoadSkemabeg(): l\xE6sning af data fejlede\n",
           "** Fejl: LoadTimoak(): l\xE6sning data fejlede\n",
           "** Fejl: LoadUdplatim(): l\xE6sning af afsnit fejlede\n",
           "** Fejl: LoadSkemabeg(): allokerng af 2 records fejlede\n",
           "** Fejl: LoadUdplatim(): allokerng af 2 records fejlede",
           "** Fejl: LoadHontim(): allokering af 2 records fejlede",
           "** Fejl: Load(" + std::string(StiTab.szdata) + "data/hontim.dat): " + DataFejlTekst(EACCES) +
               " (" + std::to_string(EACCES) + ")\n",
       })
    EXPECT_NE(log.find(linje), std::string::npos) << linje;
  EXPECT_EQ(log.find("LoadTimoak(): allokering"), std::string::npos);
  // Once each: a file's normal end is no trouble.
  for (const char *linje : {"LoadTimoak(): l\xE6sning af afsnit fejlede\n",
                            "LoadHontim(): l\xE6sning af afsnit fejlede\n"}) {
    const size_t foerste = log.find(linje);
    EXPECT_NE(foerste, std::string::npos) << linje;
    EXPECT_EQ(log.find(linje, foerste + 1), std::string::npos) << linje;
  }
  EXPECT_NE(stdErr.find("LoadSkemabeg: l\xE6sning af data fejlede\n"), std::string::npos) << stdErr;
  EXPECT_NE(stdErr.find("** Fejl: LoadTimoak(): allokering af 2 records fejlede\n"), std::string::npos)
      << stdErr;
  EXPECT_EQ(stdErr.find("LoadTimoak(): l\xE6sning"), std::string::npos) << stdErr;
}

// The akti table with rows of the given ids, status 10, priority 5.
void AktiRaekker(std::initializer_list<uint32_t> ider) {
  const TabDesc *pTd;
  TabVar *pTv;
  Tabel('K', pTd, pTv);
  for (uint32_t id : ider) {
    uint32_t r = NewRec(pTd, pTv);
    AktiRec *a = reinterpret_cast<AktiRec *>(GetRec(pTd, pTv, r));
    a->id = id;
    a->Status = 10;
    a->Skema_prioritet = 5;
  }
  pTv->fSorter = 1;
}

AktiRec *Akti(uint32_t r) {
  const TabDesc *pTd;
  TabVar *pTv;
  TabFromType('K', &pTd, &pTv);
  return reinterpret_cast<AktiRec *>(GetRec(pTd, pTv, r));
}

TEST_F(SideFilTest, APriorityChangeRemembersTheFirstPriorityAndMarksTheBlock) {
  AktiRaekker({10, 20, 30});
  const TabDesc *pTd;
  TabVar *pTv;
  Tabel('K', pTd, pTv);
  // Outside the table: refused, nothing made.
  EXPECT_FALSE(SaetAktiSkemaPrioritet(0, 7));
  EXPECT_FALSE(SaetAktiSkemaPrioritet(4, 7));
  EXPECT_EQ(AktiPrioritetMinde, nullptr);
  // The same priority again changes nothing and needs no memory.
  EXPECT_TRUE(SaetAktiSkemaPrioritet(3, 5));
  EXPECT_EQ(AktiPrioritetMinde, nullptr);

  memset(pTv->pfSave, 0, pTv->wRecCnt / pTd->RecPrBlok + 1);
  ASSERT_TRUE(SaetAktiSkemaPrioritet(3, 7));
  EXPECT_EQ(Akti(3)->Skema_prioritet, 7);
  EXPECT_EQ(Akti(3)->Status, 10);
  EXPECT_EQ(pTv->pfSave[3 / pTd->RecPrBlok], 1);
  ASSERT_NE(AktiPrioritetMinde, nullptr);
  ASSERT_GE(AktiPrioritetAntal, 4u);
  EXPECT_EQ(AktiPrioritetMinde[3], 5);
  EXPECT_EQ(AktiPrioritetMinde[1], INGEN_AKTI_PRIORITET);
  ASSERT_TRUE(SaetAktiSkemaPrioritet(3, 9));
  EXPECT_EQ(AktiPrioritetMinde[3], 5);
  EXPECT_EQ(Akti(3)->Skema_prioritet, 9);

  // Written: the remembered priority of every row where it differs.
  Akti(1)->Skema_prioritet = 2;
  AktiPrioritetMinde[1] = 4;
  ASSERT_EQ(GemAktiPrioriteter(), 0);
  std::ifstream i(Fil("aktiprioriteter.dat"), std::ios::binary);
  std::string tekst((std::istreambuf_iterator<char>(i)), std::istreambuf_iterator<char>());
  EXPECT_EQ(tekst, "10;4\r\n30;5\r\n");
}

// Rows whose priority is not written: deleted (status 30), reserved, beyond
// the memory; the last row of the table is written.
TEST_F(SideFilTest, PrioritiesAreWrittenForEveryRowUpToTheLast) {
  // Without memory nothing is written, not even an empty file.
  AktiRaekker({10, 20, RESERVERET_ID_OMSORG, 40, 50});
  EXPECT_EQ(GemAktiPrioriteter(), 0);
  EXPECT_FALSE(Findes("aktiprioriteter.dat"));

  ASSERT_TRUE(SikrAktiPrioritetMinde(5));
  for (uint32_t r = 1; r < 5; ++r) AktiPrioritetMinde[r] = static_cast<uint8_t>(r);
  Akti(2)->Status = 30;
  ASSERT_EQ(GemAktiPrioriteter(), 0);
  std::ifstream i(Fil("aktiprioriteter.dat"), std::ios::binary);
  std::string tekst((std::istreambuf_iterator<char>(i)), std::istreambuf_iterator<char>());
  EXPECT_EQ(tekst, "10;1\r\n40;4\r\n");

  // The table grew past the memory: the new row has no priority to write.
  ASSERT_TRUE(SikrAktiPrioritetMinde(6));
  AktiPrioritetMinde[5] = 9;
  ASSERT_EQ(GemAktiPrioriteter(), 0);
  std::ifstream j(Fil("aktiprioriteter.dat"), std::ios::binary);
  tekst.assign((std::istreambuf_iterator<char>(j)), std::istreambuf_iterator<char>());
  EXPECT_EQ(tekst, "10;1\r\n40;4\r\n50;9\r\n");

  // A file that cannot be written is reported and the old one kept.
  AktiPrioritetMinde[5] = 8;
  std::filesystem::create_directories(Fil("aktiprioriteter.dat.gemny"));
  EXPECT_EQ(GemAktiPrioriteter(), -1);
  std::ifstream k(Fil("aktiprioriteter.dat"), std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(k)), std::istreambuf_iterator<char>()),
            "10;1\r\n40;4\r\n50;9\r\n");
}

// The table may end before the memory does (its last rows deleted and
// trimmed): only the table's rows are written.
TEST_F(SideFilTest, PrioritiesOfRowsTrimmedFromTheTableAreNotWritten) {
  AktiRaekker({10, 20, 30});
  const TabDesc *pTd;
  TabVar *pTv;
  Tabel('K', pTd, pTv);
  ASSERT_TRUE(SikrAktiPrioritetMinde(pTv->wRecCnt));
  AktiPrioritetMinde[1] = 2;
  AktiPrioritetMinde[3] = 1;
  DelRec(pTd, pTv, 3);
  TrimTab(pTd, pTv);
  ASSERT_EQ(pTv->wRecCnt, 3u);
  ASSERT_EQ(GemAktiPrioriteter(), 0);
  std::ifstream i(Fil("aktiprioriteter.dat"), std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(i)), std::istreambuf_iterator<char>()), "10;2\r\n");
}

TEST_F(SideFilTest, PriorityMemoryStartsWithOneRowAndGrowsWithoutLoss) {
  ASSERT_TRUE(SikrAktiPrioritetMinde(0));
  ASSERT_NE(AktiPrioritetMinde, nullptr);
  EXPECT_EQ(AktiPrioritetAntal, 1u);
  EXPECT_EQ(AktiPrioritetMinde[0], INGEN_AKTI_PRIORITET);
  AktiPrioritetMinde[0] = 3;
  ASSERT_TRUE(SikrAktiPrioritetMinde(1));
  EXPECT_EQ(AktiPrioritetAntal, 1u);
  ASSERT_TRUE(SikrAktiPrioritetMinde(4));
  EXPECT_EQ(AktiPrioritetAntal, 4u);
  EXPECT_EQ(AktiPrioritetMinde[0], 3);
  EXPECT_EQ(AktiPrioritetMinde[1], INGEN_AKTI_PRIORITET);
  EXPECT_EQ(AktiPrioritetMinde[3], INGEN_AKTI_PRIORITET);
  // A smaller need keeps what there is.
  ASSERT_TRUE(SikrAktiPrioritetMinde(2));
  EXPECT_EQ(AktiPrioritetAntal, 4u);
  FrigivAktiPrioritetMinde();
  EXPECT_EQ(AktiPrioritetMinde, nullptr);
  EXPECT_EQ(AktiPrioritetAntal, 0u);
}

// A line that is only a separator names no activity, not even one whose id
// is still 0.
TEST_F(SideFilTest, ALoneSeparatorSetsNoPriority) {
  AktiRaekker({0, 20});
  std::ofstream(Fil("aktiprioriteter.dat"), std::ios::binary) << ";\n \";\"\n20;4\n";
  LoadAktiPrioriteter();
  ASSERT_NE(AktiPrioritetMinde, nullptr);
  EXPECT_EQ(AktiPrioritetMinde[1], INGEN_AKTI_PRIORITET);
  EXPECT_EQ(AktiPrioritetMinde[2], 4);
}

// The text read with the data set is what the later apply uses, once; the
// next apply reads the file again.
TEST_F(SideFilTest, PrioritiesReadWithTheDataSetAreAppliedOnce) {
  AktiRaekker({10, 20});
  // Blanks and quotes around either field; a line without a separator is
  // passed over.
  std::ofstream(Fil("aktiprioriteter.dat"), std::ios::binary) << "10;\"3\"\nabc\n 20 , 4 ;x\n";
  LaesAktiPrioriteter();
  std::filesystem::remove(Fil("aktiprioriteter.dat"));
  LoadAktiPrioriteter();
  ASSERT_NE(AktiPrioritetMinde, nullptr);
  EXPECT_EQ(AktiPrioritetMinde[1], 3);
  EXPECT_EQ(AktiPrioritetMinde[2], 4);

  std::ofstream(Fil("aktiprioriteter.dat"), std::ios::binary) << "20;8\n";
  LoadAktiPrioriteter();
  EXPECT_EQ(AktiPrioritetMinde[1], 3);
  EXPECT_EQ(AktiPrioritetMinde[2], 8);

  // No file, or an empty one: nothing to apply, no memory made.
  FrigivAktiPrioritetMinde();
  std::filesystem::remove(Fil("aktiprioriteter.dat"));
  LaesAktiPrioriteter();
  LoadAktiPrioriteter();
  EXPECT_EQ(AktiPrioritetMinde, nullptr);
  std::ofstream(Fil("aktiprioriteter.dat"), std::ios::binary).flush();
  LoadAktiPrioriteter();
  EXPECT_EQ(AktiPrioritetMinde, nullptr);
}

// Every file call of a save may fail (a full disk): the save says so and
// the file is the old one or, once the save is committed, the new one,
// never anything else; the priorities' file the same.
TEST_F(SideFilTest, AFailingFileCallFailsTheSaveAndKeepsAWholeFile) {
  struct Gem {
    const char *fil;
    std::function<void(int)> aendr;
    std::function<int()> gem;
  };
  AktiRaekker({10, 20});
  ASSERT_TRUE(SikrAktiPrioritetMinde(3));
  std::vector<Gem> gem;
  for (const Slags &s : kSlags)
    gem.push_back({s.fil, [&s](int n) { FyldBucket(s.pTd, s.bucket(s.uger ? 202440 : 202411), 1, n); },
                   s.save});
  gem.push_back({"aktiprioriteter.dat", [](int n) { AktiPrioritetMinde[1] = static_cast<uint8_t>(n); },
                 GemAktiPrioriteter});
  for (const Gem &g : gem) {
    g.aendr(1);
    ASSERT_EQ(g.gem(), 0) << g.fil;
    const Bytes gammel = Laes(g.fil);
    g.aendr(2);
    unsigned ramte = 0;
    bool gemt = false, besluttet = false;
    for (unsigned n = 1; !gemt && !besluttet && n < 50; ++n) {
      tavo::test::StartFileFaults(n, ERROR_DISK_FULL);
      const int res = g.gem();
      const bool ramt = tavo::test::FileFaultHappened();
      tavo::test::StopFileFaults();
      const Bytes nu = Laes(g.fil);
      if (ramt) {
        ++ramte;
        EXPECT_EQ(res, -1) << g.fil << " " << n;
        // Committed: the next start finishes it.
        besluttet = nu != gammel;
      } else {
        EXPECT_EQ(res, 0) << g.fil << " " << n;
        EXPECT_NE(nu, gammel) << g.fil;
        gemt = true;
      }
    }
    EXPECT_GT(ramte, 1u) << g.fil;
    EXPECT_TRUE(gemt || besluttet) << g.fil;
  }
}

// Mutated files never crash a loader: bytes flipped, cut short, lengthened,
// section lines rewritten. The outcome is only checked to be 0 or -1.
TEST_F(SideFilTest, MutatedFilesNeverCrashTheLoaders) {
  for (const Slags &s : kSlags) Fyld(s);
  for (const Slags &s : kSlags) ASSERT_EQ(s.save(), 0);
  const TabDesc *pUdgr;
  TabVar *tvUdgr;
  Tabel('u', pUdgr, tvUdgr);
  InitTab(pUdgr, tvUdgr);
  for (uint32_t i = 0; i < 30; ++i) {
    uint32_t r = NewRec(pUdgr, tvUdgr);
    GetRec(pUdgr, tvUdgr, r)[8] = 10;
    tvUdgr->pfSave[r / 10] = 1;
  }
  ASSERT_EQ(SaveTab(pUdgr, tvUdgr, nullptr), 0);

  struct Maal {
    std::string fil;
    Bytes original;
  };
  std::vector<Maal> maal;
  for (const Slags &s : kSlags) maal.push_back({s.fil, Laes(s.fil)});
  maal.push_back({"udgr.DAT", Laes("udgr.DAT")});
  // An old akti file goes through the converter when its header allows.
  Bytes akti = NyHeader(10300, 0, 402);
  for (uint32_t r = 0; r < 4; ++r)
    for (uint32_t b = 0; b < 402; ++b) akti.push_back(static_cast<uint8_t>(r * 31 + b));
  maal.push_back({"akti.DAT", akti});
  const TabDesc *pAkti;
  TabVar *tvAkti;
  Tabel('K', pAkti, tvAkti);

  std::mt19937 rng(20241209);
  for (int runde = 0; runde < 2000; ++runde) {
    const size_t k = runde % maal.size();
    Bytes b = maal[k].original;
    switch (rng() % 5) {
      case 0:  // flip a few bytes
        for (int i = 0, n = 1 + rng() % 8; i < n && !b.empty(); ++i) b[rng() % b.size()] = rng();
        break;
      case 1:  // cut short
        b.resize(rng() % (b.size() + 1));
        break;
      case 2:  // random tail
        for (int i = 0, n = rng() % 300; i < n; ++i) b.push_back(rng());
        break;
      case 3: {  // a digit of a section line or the header's size changed
        size_t p = 8 + rng() % 30;
        if (p < b.size()) b[p] = static_cast<uint8_t>('0' + rng() % 12);
        break;
      }
      default:  // all random
        b.assign(rng() % 400, 0);
        for (auto &x : b) x = rng();
        break;
    }
    Skriv(maal[k].fil, b);
    int res;
    if (k < std::size(kSlags)) {
      res = kSlags[k].load();
    } else {
      const bool erAkti = maal[k].fil == "akti.DAT";
      const TabDesc *pTd = erAkti ? pAkti : pUdgr;
      TabVar *pTv = erAkti ? tvAkti : tvUdgr;
      FrigivTabel(pTv);
      res = LoadTab(pTd, pTv);
      if (res == 0) {
        ASSERT_GE(pTv->wRecCnt, 1u);
      }
    }
    ASSERT_TRUE(res == 0 || res == -1 || res > 0) << runde;
  }
}

}  // namespace
