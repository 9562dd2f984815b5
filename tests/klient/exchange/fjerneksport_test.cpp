// Withdrawing an export that is not sent: every table, bucket and block
// flag back as it was before the export (compared as memory images), after
// a save and a restart too; what changed since the export keeps its state;
// without the export's list the old rule; and the list's file read line by
// line.
#include "eksport_fixture.h"
#include "LOGFIL.h"

namespace eksporttest {
namespace {

using FjernEksport = EksportSkole;

std::string ListeFil() { return std::string(StiTab.szdata) + "data\\exp.mrk"; }

// A restart: the program has only the list's file.
void LaesListeFil() {
  FILE *f = fopen(ListeFil().c_str(), "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(LaesEksportMaerker(f));
  fclose(f);
}

const std::vector<std::string> kIngen;

TEST_F(FjernEksport, PutsBackEveryTableBucketAndBlockFlag) {
  HeleSkolen();
  GemOgHent();
  const Billede foer = Billede::Nu();
  ASSERT_TRUE(EksportSkriv());
  ASSERT_FALSE(Forskelle(foer, Billede::Nu()).empty());
  FjernEksportMarker();
  EXPECT_EQ(Forskelle(foer, Billede::Nu()), kIngen);
  // The cases the old rule got wrong, by name.
  EXPECT_EQ(+Ske(202437, 6).Status, 0x48u);  // deleted before: 0x48 again, not 0x68
  EXPECT_EQ(Ske(202437, 4).Fejl, '>');       // the refusal's mark is back
  EXPECT_EQ(Rec<AnfoRec>(tdanfo, tvanfo, s.a2).Status, 131);
  EXPECT_EQ(Rec<MedaskepriorRec>(tdmedaskeprior, tvmedaskeprior, p2).Status, 72);
  EXPECT_FALSE(Findes("exp.mrk"));
  EXPECT_EQ(EksportMaerkerAntal(), 0u);
}

// The export saved, the program restarted: the list's file puts back the
// same, and every block it changed is marked, so the next save writes it.
TEST_F(FjernEksport, AfterSavingReloadingAndRestarting) {
  HeleSkolen();
  GemOgHent();
  const Billede foer = Billede::Nu();
  ASSERT_TRUE(EksportSkriv());
  GemOgHent();
  LaesListeFil();
  FjernEksportMarker();
  EXPECT_EQ(Forskelle(Billede::Nu(false), foer.UdenFlag()), kIngen);
  EXPECT_FALSE(Findes("exp.mrk"));
  GemOgHent();
  EXPECT_EQ(Forskelle(foer, Billede::Nu()), kIngen);
}

// After a restart the withdrawal reads the list's file itself: the marks
// go back as the export left them, not by the old rule.
TEST_F(FjernEksport, AfterARestartTheWithdrawalReadsTheListFile) {
  HeleSkolen();
  GemOgHent();
  const Billede foer = Billede::Nu(false);
  ASSERT_TRUE(EksportSkriv());
  GemOgHent();
  // A fresh start holds no list.
  FILE *f = tmpfile();
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(LaesEksportMaerker(f));
  fclose(f);
  FjernEksportMarker();
  EXPECT_EQ(Forskelle(Billede::Nu(false), foer), kIngen);
  EXPECT_EQ(+Ske(202437, 6).Status, 0x48u);
  EXPECT_FALSE(Findes("exp.mrk"));
}

// A save between the export and the withdrawal wrote the export's marks:
// the blocks put back stay marked changed, so the next save undoes them on
// disk as well.
TEST_F(FjernEksport, SaveBetweenExportAndWithdrawalKeepsTheBlocksMarked) {
  HeleSkolen();
  GemOgHent();
  const Billede foer = Billede::Nu();
  ASSERT_TRUE(EksportSkriv());
  GemAlt();
  FjernEksportMarker();
  EXPECT_EQ(Forskelle(Billede::Nu(false), foer.UdenFlag()), kIngen);
  EXPECT_EQ(tvanfo.pfSave[s.a2 / tdanfo.RecPrBlok], 1);
  EXPECT_EQ(tvmedaskeprior.pfSave[p2 / tdmedaskeprior.RecPrBlok], 1);
  GemAlt();
  HentAlt();
  EXPECT_EQ(Forskelle(foer, Billede::Nu()), kIngen);
}

// What changed after the export keeps its state; the rest goes back. A
// block that does not come back whole stays marked changed.
TEST_F(FjernEksport, WhatChangedSinceTheExportKeepsItsState) {
  HeleSkolen();
  GemOgHent();
  const Billede foer = Billede::Nu();
  ASSERT_TRUE(EksportSkriv());

  Ske(202437, 1).Status = 0x58;  // the sent event deleted here
  TimoakRaekke &t = Tim(202409, 2);
  t.id = 999, t.Status = 0x40;  // the place taken by another posting
  Rec<AnfoRec>(tdanfo, tvanfo, s.a2).Status = 10;
  MedaskepriorRec ny{};
  ny.anfo_id = s.a1, ny.Ugedag = 4, ny.prioritet = 1, ny.Ejer = kIns, ny.Status = 64;
  Rec<MedaskepriorRec>(tdmedaskeprior, tvmedaskeprior, p2) = ny;

  FjernEksportMarker();
  EXPECT_EQ(+Ske(202437, 1).Status, 0x58u);
  EXPECT_EQ(+Ske(202437, 2).Status, 0x40u);
  EXPECT_EQ(+Ske(202437, 4).Status, 0x40u);
  EXPECT_EQ(Ske(202437, 4).Fejl, '>');
  EXPECT_EQ(+Tim(202409, 2).id, 999u);
  EXPECT_EQ(Tim(202409, 2).Status, 0x40);
  EXPECT_EQ(Tim(202409, 1).Status, 0x40);
  EXPECT_EQ(Rec<AnfoRec>(tdanfo, tvanfo, s.a2).Status, 10);
  EXPECT_EQ(Rec<AktiRec>(tdakti, tvakti, s.k3).Status, 31);
  EXPECT_EQ(Rec<MedaskepriorRec>(tdmedaskeprior, tvmedaskeprior, p2).Ugedag, 4);

  // Whole again: the rooms and the other week; changed since: these.
  const std::vector<std::string> ventet = {"anfo data",         "anfo flag",         "medaskeprior data",
                                           "medaskeprior flag", "uge 202437 data",   "uge 202437 flag",
                                           "maaned 202409 data", "maaned 202409 flag"};
  std::vector<std::string> forskel = Forskelle(foer, Billede::Nu());
  forskel.erase(std::remove(forskel.begin(), forskel.end(), "medaskeprior FoersteLedige"), forskel.end());
  std::sort(forskel.begin(), forskel.end());
  std::vector<std::string> v = ventet;
  std::sort(v.begin(), v.end());
  EXPECT_EQ(forskel, v);
}

// A cleared schedule priority comes back to its own slot after a save and
// a restart, wherever the save left the table's end: in the middle, with a
// live priority after it that keeps its place, and as the table's last
// record, which the save trimmed off. The next save writes it.
class FjernPrioritet : public EksportSkole {
 protected:
  void Tilbage(bool midt) {
    HeleSkolen();
    uint32_t p4 = 0;
    if (midt) {
      MedaskepriorRec p{};
      p.anfo_id = s.a2, p.Ugedag = 5, p.Starttid = 1000, p.Sluttid = 1010, p.prioritet = 1, p.Ejer = kIns,
      p.Status = 64;
      p4 = Ny(tdmedaskeprior, tvmedaskeprior, p);
      ASSERT_GT(p4, p2);
    }
    GemOgHent();
    const Billede foer = Billede::Nu();
    const uint32_t antal = tvmedaskeprior.wRecCnt;
    ASSERT_TRUE(EksportSkriv());
    GemOgHent();
    ASSERT_EQ(tvmedaskeprior.wRecCnt, midt ? antal : p2);
    LaesListeFil();
    FjernEksportMarker();
    EXPECT_EQ(tvmedaskeprior.wRecCnt, antal);
    GemOgHent();
    EXPECT_EQ(Forskelle(foer, Billede::Nu()), kIngen);
    EXPECT_EQ(Rec<MedaskepriorRec>(tdmedaskeprior, tvmedaskeprior, p2).Starttid, 900u);
    if (midt) {
      EXPECT_EQ(Rec<MedaskepriorRec>(tdmedaskeprior, tvmedaskeprior, p4).Starttid, 1000u);
    }
  }
};

TEST_F(FjernPrioritet, InTheMiddleOfTheTable) { Tilbage(true); }
TEST_F(FjernPrioritet, AsTheLastRecordTheSaveTrimmedOff) { Tilbage(false); }

// The slot of a cleared priority as a list names it: at most as far past
// the table's end as a save can have trimmed cleared records off it; one
// further is no slot the export cleared (a damaged list, or another
// folder's), and the table does not grow for it.
TEST_F(FjernEksport, AClearedPriorityFarPastTheTableIsNotPutBack) {
  HeleSkolen();
  GemOgHent();
  ASSERT_TRUE(EksportSkriv());
  GemOgHent();
  const std::string liste = LaesFil(Data("exp.mrk"));
  const std::string linje = "\nP;" + std::to_string(p2) + ";";
  ASSERT_NE(liste.find(linje), std::string::npos);
  struct Tilfaelde {
    uint32_t forbi;  // records past the table's end
    bool tilbage;
  } const tilfaelde[] = {{200000, false}, {65536, false}, {65535, true}};
  for (const Tilfaelde &c : tilfaelde) {
    SCOPED_TRACE(c.forbi);
    const uint32_t antal = tvmedaskeprior.wRecCnt;
    const uint32_t nr = antal + c.forbi;
    std::string tekst = liste;
    tekst.replace(tekst.find(linje), linje.size(), "\nP;" + std::to_string(nr) + ";");
    std::ofstream(Data("exp.mrk"), std::ios::binary | std::ios::trunc) << tekst;
    LaesListeFil();
    FjernEksportMarker();
    if (!c.tilbage) {
      EXPECT_EQ(tvmedaskeprior.wRecCnt, antal);
      EXPECT_LT(tvmedaskeprior.AllocAntal, nr);
      continue;
    }
    ASSERT_EQ(tvmedaskeprior.wRecCnt, nr + 1);
    EXPECT_EQ(Rec<MedaskepriorRec>(tdmedaskeprior, tvmedaskeprior, nr).Starttid, 900u);
    for (uint32_t r = antal; r < nr; ++r)
      ASSERT_EQ(Rec<MedaskepriorRec>(tdmedaskeprior, tvmedaskeprior, r).Status, 0) << r;
  }
}

// The save trimmed the cleared priority off and the table cannot grow now:
// it is not put back, and the table keeps what it holds.
TEST_F(FjernEksport, AClearedPriorityThatFindsNoRoomLeavesTheTableAsItIs) {
  HeleSkolen();
  GemOgHent();
  ASSERT_TRUE(EksportSkriv());
  GemOgHent();
  LaesListeFil();
  const uint32_t antal = tvmedaskeprior.wRecCnt;
  ASSERT_LE(tvmedaskeprior.AllocAntal, p2);
  const TabAllokatorer gamle = TabAlloc;
  TabAlloc.Calloc = [](size_t, size_t) -> void * { return nullptr; };
  TabAlloc.Realloc = [](void *, size_t) -> void * { return nullptr; };
  FjernEksportMarker();
  TabAlloc = gamle;
  EXPECT_EQ(tvmedaskeprior.wRecCnt, antal);
  EXPECT_EQ(Rec<MedaskepriorRec>(tdmedaskeprior, tvmedaskeprior, p1).Starttid, 800u);
  EXPECT_EQ(Rec<MedaskepriorRec>(tdmedaskeprior, tvmedaskeprior, p3).Ugedag, 3);
}

// A refused posting is sent as a deletion, its mark cleared; the withdrawal
// gives it back its mark and status.
TEST_F(FjernEksport, ARefusedPostingGetsItsMarkBack) {
  Stamdata();
  const uint32_t r = Postering(202411, 5, 0x40, s.k2, s.a3, 7, 1, kIns, '>');
  const TimoakRaekke foer = Tim(202411, r);
  ASSERT_TRUE(EksportSkriv());
  ASSERT_EQ(Tim(202411, r).Fejl, 0);
  FjernEksportMarker();
  EXPECT_EQ(memcmp(&Tim(202411, r), &foer, sizeof foer), 0);
}

// A mark goes back only onto a row that still holds all the export left
// there: another record's id in the place, another status, or a change mark
// set since (each alone) keep the row as it now is, whole.
TEST_F(FjernEksport, AMarkGoesBackOnlyOntoARowAsTheExportLeftIt) {
  HeleSkolen();
  GemOgHent();
  const SkeRec s1 = Ske(202437, 1), s2 = Ske(202437, 2);
  const TimoakRaekke t1 = Tim(202409, 1), t2 = Tim(202409, 2), t3 = Tim(202409, 3);
  const AnfoRec a2 = Rec<AnfoRec>(tdanfo, tvanfo, s.a2);
  ASSERT_TRUE(EksportSkriv());
  // Each row was marked by the export.
  ASSERT_NE(Ske(202437, 1).Status, s1.Status);
  ASSERT_NE(Ske(202437, 2).Status, s2.Status);
  ASSERT_NE(Tim(202409, 1).Status, t1.Status);
  ASSERT_NE(Tim(202409, 2).Status, t2.Status);
  ASSERT_NE(Tim(202409, 3).Status, t3.Status);
  ASSERT_NE(Rec<AnfoRec>(tdanfo, tvanfo, s.a2).Status, a2.Status);

  ++Rec<AnfoRec>(tdanfo, tvanfo, s.a2).id;
  ++Ske(202437, 1).id;
  Ske(202437, 2).Fejl = '>';
  ++Tim(202409, 1).id;
  Tim(202409, 2).Fejl = '>';
  Tim(202409, 3).Status ^= 0x01;
  const SkeRec n1 = Ske(202437, 1), n2 = Ske(202437, 2);
  const TimoakRaekke m1 = Tim(202409, 1), m2 = Tim(202409, 2), m3 = Tim(202409, 3);
  const AnfoRec na2 = Rec<AnfoRec>(tdanfo, tvanfo, s.a2);
  const auto lige = [](const auto &a, const auto &b) { return memcmp(&a, &b, sizeof a) == 0; };

  FjernEksportMarker();
  EXPECT_TRUE(lige(Rec<AnfoRec>(tdanfo, tvanfo, s.a2), na2));
  EXPECT_TRUE(lige(Ske(202437, 1), n1));
  EXPECT_TRUE(lige(Ske(202437, 2), n2));
  EXPECT_TRUE(lige(Tim(202409, 1), m1));
  EXPECT_TRUE(lige(Tim(202409, 2), m2));
  EXPECT_TRUE(lige(Tim(202409, 3), m3));
  // The row beside them, as the export left it, got its own back.
  EXPECT_EQ(Ske(202437, 3).Status, 0x40u);
}

// Without the export's list (none in memory, no file) the old rule takes
// back every sent mark: 32 to 31, and 0x10 off every live row and record.
TEST_F(FjernEksport, WithoutAListEverySentMarkIsTakenBack) {
  Stamdata();
  Rec<AktiRec>(tdakti, tvakti, s.k3).Status = 32;
  Rec<AnfoRec>(tdanfo, tvanfo, s.a2).Status = 132;
  Rec<LokaRec>(tdloka, tvloka, s.l2).Status = 32;
  struct Tilfaelde {
    uint8_t foer, efter;
  };
  const Tilfaelde tilfaelde[] = {{0x50, 0x40}, {0x78, 0x68}, {0x60, 0x60}, {0x40, 0x40}, {0x10, 0x10}};
  Faelles f;
  std::vector<uint32_t> raekker, poster, plan;
  // In the last and the first week and month of the period, and between.
  const Uge uger[] = {202531, 202431, 202440};
  const Maaned mdr[] = {202507, 202408, 202411};
  for (const Tilfaelde &c : tilfaelde) {
    f.status = c.foer;
    const size_t i = raekker.size() % 3;
    raekker.push_back(Begivenhed(uger[i], f, {{s.k1}}));
    poster.push_back(Postering(mdr[i], 0, c.foer, s.k1, s.a1, 3, 100, kFremmed));
    FfpgRec g{};
    g.Ejer = kIns, g.Status = c.foer;
    plan.push_back(Ny(tdffpg, tvffpg, g));
  }
  FjernEksportMarker();
  for (size_t i = 0; i < std::size(tilfaelde); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(+Ske(uger[i % 3], raekker[i]).Status, tilfaelde[i].efter);
    EXPECT_EQ(Tim(mdr[i % 3], poster[i]).Status, tilfaelde[i].efter);
    EXPECT_EQ(Rec<FfpgRec>(tdffpg, tvffpg, plan[i]).Status, tilfaelde[i].efter);
  }
  EXPECT_EQ(Rec<AktiRec>(tdakti, tvakti, s.k3).Status, 31);
  EXPECT_EQ(Rec<AnfoRec>(tdanfo, tvanfo, s.a2).Status, 132);
  EXPECT_EQ(Rec<LokaRec>(tdloka, tvloka, s.l2).Status, 31);
}

// The list's file, line by line: which lines are taken.
TEST_F(FjernEksport, ListFileLinesAreCheckedOneByOne) {
  struct Tilfaelde {
    const char *linje;
    bool god;
  };
  const Tilfaelde tilfaelde[] = {
      {"T;75;3;1003;31;32;0", true},
      {"T;88;3;1003;31;32;0", false},  // no table the export marks
      {"T;75;0;1003;31;32;0", false},  // record 0
      {"T;75;3;1003;31;300;0", false},
      {"T;75;3;1003;31;32;0;0", false},
      {"S;202437;1;0;64;80;0", true},
      {"S;202437;1;0;64;4294967295;62", true},
      {"S;202437;1;0;64;80", false},
      {"S;202437;1;0;64;80;0;9", false},
      {"S;202437;1;0;64;80;0;", false},
      {"S;-1;1;0;64;80;0", false},
      {"S;4294967296;1;0;64;80;0", false},
      {"S;;1;0;64;80;0", false},
      {"S;202437 ;1;0;64;80;0", false},
      {"S;00000202437;1;0;64;80;0", true},  // eleven digits at most
      {"S;000000202437;1;0;64;80;0", false},
      {"B;202409;1;0;64;80;62", true},
      {"B;202409;1;0;64;80;256", false},
      {"B;202409;1;0;64;256;0", false},
      {"P;3;2;2;900;905;-3;0;0;7;0;72", true},
      {"P;3;2;2;900;905;-3;0;0;7;0;0", false},
      {"P;3;2;2;900;905;-3;0;0;7;0;72;1", false},
      // Far more fields than a priority line holds.
      {"P;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1"
       ";1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1"
       ";1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1",
       false},
      {"P;3;2;2;900;905;-2147483649;0;0;7;0;72", false},
      {"P;3;2;-2;900;905;-3;0;0;7;0;72", false},
      // Each field of a priority line at its bounds.
      {"P;0;2;2;900;905;-3;0;0;7;0;72", false},
      {"P;3;0;2;900;905;-3;0;0;7;0;72", true},
      {"P;3;2;255;900;905;-3;0;0;7;0;72", true},
      {"P;3;2;256;900;905;-3;0;0;7;0;72", false},
      {"P;3;2;2;900;905;-2147483648;0;0;7;0;72", true},
      {"P;3;2;2;900;905;2147483647;0;0;7;0;72", true},
      {"P;3;2;2;900;905;2147483648;0;0;7;0;72", false},
      {"P;3;2;2;900;905;-3;0;0;256;0;72", false},
      {"P;3;2;2;900;905;-3;0;0;7;256;72", false},
      {"P;3;2;2;900;905;-3;0;0;7;0;256", false},
      {"P,3;2;2;900;905;-3;0;0;7;0;72", false},
      {"Q;3;2;2;900;905;-3;0;0;7;0;72", false},
      // And of the other kinds: the letter, the separator, the table and
      // the bytes.
      {"X;75;3;1003;31;32;0", false},
      {"T,75;3;1003;31;32;0", false},
      {"T;256;3;1003;31;32;0", false},
      {"T;331;3;1003;31;32;0", false},  // a table's letter, 75, plus 256
      {"B;202409;1;0;256;80;62", false},
      {"Q;1", false},
      {"", false},
      {"T", false},
  };
  // The list read from a file of this text: whether it was a list, and
  // the marks it holds (-1 when it was none).
  const auto laes = [](const std::string &tekst) -> long {
    FILE *f = tmpfile();
    if (!f) return -2;
    fputs(tekst.c_str(), f);
    rewind(f);
    const bool liste = LaesEksportMaerker(f);
    fclose(f);
    return liste ? static_cast<long>(EksportMaerkerAntal()) : -1;
  };
  const std::string hoved = "Tavo eksportmaerker 1\n";
  for (const Tilfaelde &c : tilfaelde) {
    SCOPED_TRACE(c.linje);
    EXPECT_EQ(laes(hoved + c.linje + "\n"), c.god ? 1 : 0);
  }
  // An over-long line is refused whole; the next line is read.
  EXPECT_EQ(laes(hoved + "S;" + std::string(600, '1') + "\nS;202437;1;0;64;80;0\n"), 1);
  // The rest of an over-long line is refused with it, even where it reads
  // as a line of its own.
  EXPECT_EQ(laes(hoved + "S;" + std::string(253, 'x') + "S;202437;1;0;64;80;0\n"), 0);
  // A last line without its line end may have lost digits to a crash.
  EXPECT_EQ(laes(hoved + "S;202437;1;0;64;80;0"), 0);
  EXPECT_EQ(laes(""), -1);
  // Another file altogether is no list.
  EXPECT_EQ(laes("K;J;7;10413;20240801;20250731;0;0;0;0;0;0\n"), -1);
  // The log names each refused line by its number in the file.
  ASSERT_EQ(AabnLog(), 1);
  laes(hoved + "S;202437;1;0;64;80;0\nS;" + std::string(600, '1') + "\nX\nS;202437;1;0;64;80;0\n");
  LukLog();
  const std::string log = LaesFil(rod / "log" / "tavo.log");
  EXPECT_NE(log.find("** Fejl: LaesEksportMaerker(): linje 3 er for lang"), std::string::npos) << log;
  EXPECT_NE(log.find("** Fejl: LaesEksportMaerker(): linje 4 er ugyldig"), std::string::npos) << log;
}

// A list file that is no list: the old rule applies.
TEST_F(FjernEksport, UnreadableListFileFallsBackToTheOldRule) {
  Stamdata();
  Faelles f;
  f.status = 0x50;
  const uint32_t r = Begivenhed(202440, f, {{s.k1}});
  std::ofstream(Data("exp.mrk"), std::ios::binary) << "noget andet\n";
  FjernEksportMarker();
  EXPECT_EQ(+Ske(202440, r).Status, 0x40u);
  EXPECT_FALSE(Findes("exp.mrk"));
}

// A table of more than one block: the export marks a record in the second
// block. Withdrawn at once, the block holds what it held and is unmarked
// again; with another record of that block changed since, or one added
// and deleted again (the block now counts one more), it stays marked, or
// the next save would not write it.
TEST_F(FjernEksport, ABlockPastTheFirstKeepsItsMarkOnlyWhenItChanged) {
  enum Art { Uaendret, AndenAendret, TilfoejetOgSlettet };
  for (const Art art : {Uaendret, AndenAendret, TilfoejetOgSlettet}) {
    SCOPED_TRACE(art);
    TearDown();
    SetUp();
    Stamdata();
    ASSERT_LT(tdffpg.RecPrBlok * 3 / 2, 100u);
    uint32_t sendes = 0, andet = 0;
    for (uint32_t i = 1; i < tdffpg.RecPrBlok * 3 / 2; ++i) {
      FfpgRec g{};
      g.id = 100 + i, g.Ejer = kIns, g.Status = 0x50;
      const uint32_t r = Ny(tdffpg, tvffpg, g);
      if (r == tdffpg.RecPrBlok + 1) sendes = r;
      if (r == tdffpg.RecPrBlok + 2) andet = r;
    }
    ASSERT_NE(andet, 0u);
    Rec<FfpgRec>(tdffpg, tvffpg, sendes).Status = 0x40;
    // As after a save: in memory, with the room past the last record as
    // the table made it.
    memset(tvffpg.pfSave, 0, tvffpg.wRecCnt / tdffpg.RecPrBlok + 1);
    const Billede foer = Billede::Nu();
    ASSERT_TRUE(EksportSkriv());
    ASSERT_EQ(Rec<FfpgRec>(tdffpg, tvffpg, sendes).Status, 0x50);
    ASSERT_EQ(tvffpg.pfSave[1], 1);
    if (art == AndenAendret) SetRecStatus(&tdffpg, &tvffpg, andet, 0x40);
    if (art == TilfoejetOgSlettet) {
      FfpgRec g{};
      g.id = 999, g.Ejer = kIns, g.Status = 0x40;
      const uint32_t r = Ny(tdffpg, tvffpg, g);
      ASSERT_EQ(r / tdffpg.RecPrBlok, 1u);
      DelRec(&tdffpg, &tvffpg, r);
    }
    FjernEksportMarker();
    EXPECT_EQ(Rec<FfpgRec>(tdffpg, tvffpg, sendes).Status, 0x40);
    EXPECT_EQ(tvffpg.pfSave[1], art == Uaendret ? 0 : 1);
    EXPECT_EQ(tvffpg.pfSave[0], 0);
    if (art == Uaendret) {
      EXPECT_EQ(Forskelle(foer, Billede::Nu()), kIngen);
    }
  }
}

// Without a list the old rule touches only what was sent: a block of
// records that were never sent keeps its unchanged mark.
TEST_F(FjernEksport, WithoutAListABlockOfUnsentRecordsStaysUnmarked) {
  Stamdata();
  for (uint32_t i = 1; i < tdffpg.RecPrBlok * 3 / 2; ++i) {
    FfpgRec g{};
    g.Ejer = kIns, g.Status = i < tdffpg.RecPrBlok ? 0x50 : (i % 2 ? 0x40 : 0x60);
    Ny(tdffpg, tvffpg, g);
  }
  GemOgHent();
  FjernEksportMarker();
  EXPECT_EQ(Rec<FfpgRec>(tdffpg, tvffpg, 1).Status, 0x40);
  EXPECT_EQ(tvffpg.pfSave[0], 1);
  EXPECT_EQ(tvffpg.pfSave[1], 0);
}

// Marks that name a row past the end of its week's or month's rows, as a
// list of an earlier state of the folder may: skipped, nothing changes.
TEST_F(FjernEksport, AMarkPastTheRowsOfItsBucketIsSkipped) {
  Stamdata();
  Faelles f;
  f.status = 0x50;
  Begivenhed(202440, f, {{s.k1}});
  Postering(202411, 0, 0x50, s.k1, s.a1, 3, 100);
  const Billede foer = Billede::Nu();
  std::ofstream(Data("exp.mrk"), std::ios::binary)
      << "Tavo eksportmaerker 1\nS;202440;9;0;64;80;0\nB;202411;9;0;64;80;0\n";
  LaesListeFil();
  EXPECT_EQ(EksportMaerkerAntal(), 2u);
  FjernEksportMarker();
  EXPECT_EQ(Forskelle(foer, Billede::Nu()), kIngen);
}

// The schedule priorities' first-free hint comes back with the priorities
// the export cleared, only when every one of them came back and the hint
// is still where the export put it: with none cleared it stays as it was;
// with a slot taken since the export it stays where the export put it; with
// another priority deleted since, it stays on that free slot.
TEST_F(FjernEksport, TheFirstFreeHintComesBackOnlyWithEveryClearedPriority) {
  enum Art { IngenRyddet, AlleTilbage, PladsOptaget, AndenSlettet };
  for (const Art art : {IngenRyddet, AlleTilbage, PladsOptaget, AndenSlettet}) {
    SCOPED_TRACE(art);
    TearDown();
    SetUp();
    HeleSkolen();
    if (art == IngenRyddet) Rec<MedaskepriorRec>(tdmedaskeprior, tvmedaskeprior, p2).Status = 64;
    const uint32_t ledige = tvmedaskeprior.FoersteLedige;
    ASSERT_NE(ledige, 0u);
    ASSERT_NE(ledige, p2);
    ASSERT_TRUE(EksportSkriv());
    if (art == PladsOptaget) {
      ASSERT_EQ(tvmedaskeprior.FoersteLedige, p2);
      MedaskepriorRec ny{};
      ny.anfo_id = s.a1, ny.Ugedag = 4, ny.prioritet = 1, ny.Ejer = kIns, ny.Status = 64;
      Rec<MedaskepriorRec>(tdmedaskeprior, tvmedaskeprior, p2) = ny;
    }
    if (art == AndenSlettet) {
      ASSERT_LT(p1, p2);
      DelRec(&tdmedaskeprior, &tvmedaskeprior, p1);
    }
    FjernEksportMarker();
    EXPECT_EQ(tvmedaskeprior.FoersteLedige, art == PladsOptaget ? p2 : art == AndenSlettet ? p1 : ledige);
  }
}

}  // namespace
}  // namespace eksporttest
