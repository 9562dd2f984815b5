// The export file: a small school against a file written by hand, the
// marks it leaves, the edge cases of its sections, the planning sections in
// and out of plan mode, and a write failure at every file call.
#include <algorithm>
#include <set>

#include "eksport_fixture.h"
#include "BESKEDER.h"
#include "GEMNING.h"
#include "LOGFIL.h"
#include "TAVODATA.h"
#include "VEDLIGE.h"
#include "tavo/test_user.h"

namespace eksporttest {
namespace {

// Every block flag of every table and bucket cleared, as after loading.
void RydFlag() {
  // Clears pfSave with one byte per block of RecPrBlok records, plus one byte for a last partial
  // block: 25 records at 10 per block clear 3 bytes. A table with no flag array or no records is
  // skipped.
  auto ryd = [](const TabDesc *pTd, TabVar *pTv) {
    if (pTv->pfSave && pTv->wRecCnt) memset(pTv->pfSave, 0, pTv->wRecCnt / pTd->RecPrBlok + 1);
  };
  // The register ends at the first entry whose Navn is null.
  for (const TabRegEntry *e = TabRegister; e->Navn; ++e) ryd(e->pTabDesc, e->pTabVar);
  // Week and month buckets are numbered from 1 up to the period's count and turned into a week or
  // month before lookup. A bucket that does not exist comes back null and is skipped. Week buckets
  // use the tdske descriptor and month buckets use tdtimoak.
  for (UgeIndeks i = 1; i <= SkemaPeriode.AntalUger; ++i)
    if (TabVar *b = SkemabegBucket(IndeksTilUge(i))) ryd(&tdske, b);
  for (MaanedIndeks i = 1; i <= SkemaPeriode.AntalMaaneder; ++i)
    if (TabVar *b = TimoakBucket(IndeksTilMaaned(i))) ryd(&tdtimoak, b);
}

using EksportFil = EksportSkole;

// The flags are cleared before the snapshot, so the later comparison sees only the block flags the
// export itself sets.
TEST_F(EksportFil, SchoolGivesTheHandWrittenFileAndMarksWhatItSent) {
  HeleSkolen();
  RydFlag();
  // The counters must show something waiting; otherwise the marks checked below would prove
  // nothing.
  CountExportChanges();
  ASSERT_NE(EksportTaellere[0], 0u);
  // The snapshot taken before the export is what Forskelle compares against at the end.
  const Billede foer = Billede::Nu();
  ASSERT_TRUE(EksportSkriv());
  // The whole file is compared byte for byte with the hand-written fixture.
  EXPECT_EQ(Eksport(), Fixture("eksport_skole.dat"));

  // Master records raised by one.
  EXPECT_EQ(Rec<AnfoRec>(tdanfo, tvanfo, s.a2).Status, 132);
  EXPECT_EQ(Rec<AktiRec>(tdakti, tvakti, s.k3).Status, 32);
  EXPECT_EQ(Rec<LokaRec>(tdloka, tvloka, s.l2).Status, 32);
  EXPECT_EQ(Rec<AktiRec>(tdakti, tvakti, s.k1).Status, 10);

  // One expected row: the week (or month, for postings), the row number within it, and the status
  // it should have after the export.
  struct Raekke {
    Uge uge;
    uint32_t nr, status;
  };
  const Raekke raekker[] = {
      {202437, 1, 0x50}, {202437, 2, 0x50}, {202437, 3, 0x50},  // new: sent
      {202437, 4, 0x78}, {202437, 5, 0x78},                     // refused deletion: deletion sent
      {202437, 6, 0x78}, {202437, 7, 0x78},                     // deleted: deletion sent
      {202437, 8, 0x50}, {202437, 9, 0x40}, {202437, 10, 0x60},  // sent, foreign, confirmed: as they were
      {202438, 1, 0x50}, {202438, 2, 0x50},
  };
  for (const Raekke &r : raekker) {
    // The unary + turns a narrow field into an integer, so a mismatch prints as a number rather
    // than a character. A zero Fejl means every row's change mark was cleared.
    EXPECT_EQ(+Ske(r.uge, r.nr).Status, r.status) << r.uge << " row " << r.nr;
    EXPECT_EQ(+Ske(r.uge, r.nr).Fejl, 0) << r.uge << " row " << r.nr;
  }
  // Postings reuse the same row type; here the first field holds a month, such as 202409.
  const Raekke poster[] = {{202409, 1, 0x50}, {202409, 2, 0x50}, {202409, 3, 0x78}, {202409, 4, 0x50},
                           {202410, 1, 0x50}};
  for (const Raekke &r : poster) EXPECT_EQ(Tim(r.uge, r.nr).Status, r.status) << r.uge << " row " << r.nr;

  // The schedule priority marked deleted is cleared; the others stay.
  MedaskepriorRec tom{};
  // The deleted priority's slot is compared with a value-initialised record, so every byte of it
  // must be zero, not just its status.
  EXPECT_EQ(memcmp(GetRec(&tdmedaskeprior, &tvmedaskeprior, p2), &tom, sizeof tom), 0);
  EXPECT_EQ(Rec<MedaskepriorRec>(tdmedaskeprior, tvmedaskeprior, p1).Status, 64);
  EXPECT_EQ(Rec<MedaskepriorRec>(tdmedaskeprior, tvmedaskeprior, p3).Status, 64);
  // The emptied slot p2 becomes the table's first free slot.
  EXPECT_EQ(tvmedaskeprior.FoersteLedige, p2);

  // Exactly these tables and buckets changed, each with its block marked.
  std::set<std::string> aendret;
  // Gathered into a set, so the order of Forskelle and any repeated names do not matter.
  for (const std::string &d : Forskelle(foer, Billede::Nu())) aendret.insert(d);
  const std::set<std::string> ventet = {
      "anfo data", "anfo flag", "loka data", "loka flag", "akti data", "akti flag",
      "medaskeprior data", "medaskeprior flag", "medaskeprior FoersteLedige",
      "uge 202437 data", "uge 202437 flag", "uge 202438 data", "uge 202438 flag",
      "maaned 202409 data", "maaned 202409 flag", "maaned 202410 data", "maaned 202410 flag"};
  // Any table or bucket beyond this list, or any one missing from it, fails the test.
  EXPECT_EQ(aendret, ventet);

  // A normal export sets hentstam to "nej"; the SuperTavo case below checks that it stays "ja".
  EXPECT_EQ(Indstilling("global", "hentstam"), "nej");
  // The list file exp.mrk exists, and neither .gemtmp scratch file is left behind.
  EXPECT_TRUE(Findes("exp.mrk"));
  EXPECT_FALSE(Findes("exp.dat.gemtmp"));
  EXPECT_FALSE(Findes("exp.mrk.gemtmp"));
  // The counters are recounted: nothing new waits.
  EXPECT_EQ(EksportTaellere[0], 0u);
  // Counting again after the export finds nothing left in the first and sixth counters.
  EXPECT_EQ(EksportTaellere[5], 0u);
}

// The small cases of the sections, each a school of its own and the whole
// file it gives.
TEST_F(EksportFil, EdgeCasesOfTheSections) {
  // One case: its name, a builder that sets up the school, and the exact file expected.
  struct Tilfaelde {
    const char *navn;
    // A plain function pointer; the capture-less lambdas below convert to it.
    void (*byg)(EksportFil &t);
    const char *fil;
  };
  const Tilfaelde tilfaelde[] = {
      {"a SuperTavo installation writes the short header alone",
       [](EksportFil &t) {
         t.HeleSkolen();
         // With supertavo set, the file is the header line alone and starts with "S" instead of
         // "K".
         GlobalIndstillinger.supertavo = 1;
       },
       "S;J;7;10413;20240801;20250731;\n"},
      {"two equal events in a row give two event lines with nothing between",
       [](EksportFil &t) {
         // Stamdata gives master data only. The header's eighth field counts events (3 here), and
         // the @retslet lines M2002, H1003 and L3002 come from that data.
         t.Stamdata();
         Faelles f;
         f.skfa = t.s.dansk;
         // The participant braces are, as the calls show: activity, employee, role, room, room
         // role, norm. Each participant takes its own row, so this event fills rows 1 and 2, and
         // the next one starts at row 3 (N...,40,3,4,0).
         Begivenhed(202440, f, {{t.s.k1}, {0, t.s.a1, t.s.rolL, 0, 0, 45.0f}});
         f.lektion = 4;
         Begivenhed(202440, f, {{t.s.k1}, {0, t.s.a1, t.s.rolL, 0, 0, 45.0f}});
         // Id 9 and day 3 move the third event to week 41, so its line reads N20241009,41,1,4,9
         // with row 1 and id 9.
         f.id = 9, f.dag = 3;
         Begivenhed(202441, f, {{t.s.k1}, {0, t.s.a1, t.s.rolL, 0, 0, 45.0f}});
       },
       "K;J;7;10413;20240801;20250731;0;3;0;0;0;0\n@retslet\nM2002\nH1003\nL3002\n"
       "@S+\nA1001\nU201\nM2001,301,45.00\nN20241001,40,1,3,0\nN20241001,40,3,4,0\n"
       "N20241009,41,1,4,9\n"},
      {"an event without activity, employment or room writes no line",
       [](EksportFil &t) {
         t.Stamdata();
         // TabFromType finds each table's variable from its type letter. Records start at 1.
         for (const TabDesc *pTd : {&tdanfo, &tdakti, &tdloka}) {
           TabVar *pTv;
           const TabDesc *d;
           TabFromType(pTd->TypeBogstav, &d, &pTv);
           for (uint32_t r = 1; r < pTv->wRecCnt; ++r)
             if (RecStatus(pTd, GetRec(pTd, pTv, r)) % 100 == 31) SetRecStatus(pTd, pTv, r, 10);
         }
         Faelles f;
         f.skfa = t.s.dansk;
         // An event with the kRes activity and one all-zero participant is counted in the header
         // (1) but writes no line at all.
         Begivenhed(202440, f, {{t.s.kRes}, {0, 0, 0, 0, 0, 0}});
       },
       "K;J;7;10413;20240801;20250731;0;1;0;0;0;0\n"},
      {"the period's first and last week and month are sent and counted",
       [](EksportFil &t) {
         t.Stamdata();
         Faelles f;
         f.skfa = t.s.dansk, f.dag = 4;
         // Day 4 of week 202431 is 20240801, the period's first date, and day 2 of week 202531 is
         // 20250729. The postings use the period's first and last months. The header counts 2
         // events and 2 postings, in its eighth and eleventh fields.
         Begivenhed(202431, f, {{t.s.k1}, {0, t.s.a1, t.s.rolL, 0, 0, 45.0f}});
         f.dag = 2;
         Begivenhed(202531, f, {{t.s.k1}, {0, t.s.a1, t.s.rolL, 0, 0, 45.0f}});
         // The Postering arguments are: month, id, status, activity, employee, day, amount. The
         // line T20240801,8,1,100 gives date, month, row and amount.
         Postering(202408, 0, 0x40, t.s.k1, t.s.a1, 1, 100);
         Postering(202507, 0, 0x40, t.s.k1, t.s.a1, 31, 200);
       },
       "K;J;7;10413;20240801;20250731;0;2;0;0;2;0\n@retslet\nM2002\nH1003\nL3002\n"
       "@S+\nA1001\nU201\nM2001,301,45.00\nN20240801,31,1,3,0\nN20250729,31,1,3,0\n"
       "@B+\nA1001\nM2001\nT20240801,8,1,100\nT20250731,7,1,200\n"},
      {"the change marks that make a row a deletion: 'H' for both, '?' for an event",
       [](EksportFil &t) {
         t.Stamdata();
         Faelles f;
         // An event with 'H' and one with '?' both become deletion lines of year, week, row and
         // id: 2024,40,1,7 and 2024,40,2,8.
         f.id = 7, f.fejl = 'H';
         Begivenhed(202440, f, {{t.s.k1}});
         f.id = 8, f.fejl = '?';
         Begivenhed(202440, f, {{t.s.k1}});
         Postering(202411, 9, 0x40, t.s.k1, t.s.a1, 3, 100, kIns, 'H');
       },
       "K;J;7;10413;20240801;20250731;0;2;0;0;1;0\n@retslet\nM2002\nH1003\nL3002\n"
       "@S-\n2024,40,1,7\n2024,40,2,8\n@B-\n2024,11,1,9\n"},
      {"a posting for the pair before writes its T line only; another pair both",
       [](EksportFil &t) {
         t.Stamdata();
         // Postings for the same activity and employee as the previous posting write only a T
         // line. A new employee writes M2003 first, and a new activity writes both A1002 and
         // M2003.
         Postering(202411, 0, 0x40, t.s.k1, t.s.a1, 3, 100);
         Postering(202411, 0, 0x40, t.s.k1, t.s.a1, 4, 200);
         Postering(202411, 0, 0x40, t.s.k1, t.s.a3, 5, 300);
         Postering(202412, 0, 0x40, t.s.k2, t.s.a3, 6, 400);
         // A posting marked '>' is sent as a deletion (2024,12,2,5). The '?' posting after it is
         // still sent as an ordinary T line, so '?' deletes events only.
         Postering(202412, 5, 0x40, t.s.k2, t.s.a3, 7, 1, kIns, '>');
         Postering(202412, 6, 0x40, t.s.k2, t.s.a3, 8, 1, kIns, '?');
         // Events not sent are not announced either.
         Faelles f;
         Begivenhed(202440, f, {{t.s.k1}});
         f.id = 4, f.status = 0x48;
         Begivenhed(202440, f, {{t.s.k1}});
         // Turning off the skema choice drops every event: the header's event count is 0 and there
         // is no @S section. The six postings, the deletion included, are counted in the eleventh
         // field.
         EksportValg.skema = 0;
       },
       "K;J;7;10413;20240801;20250731;0;0;0;0;6;0\n@retslet\nM2002\nH1003\nL3002\n"
       "@B-\n2024,12,2,5\n@B+\nA1001\nM2001\nT20241103,11,1,100\nT20241104,11,2,200\nM2003\n"
       "T20241105,11,3,300\nA1002\nT20241206,12,1,400\nT20241208,12,3,1\n"},
      {"groups: one without active members writes no line, activity groups start at 6",
       [](EksportFil &t) {
         t.Stamdata();
         // Groups are written only while the exportergrupper setting is on. Group 2 ("B") has no
         // active member and writes nothing, and activity groups are numbered from 6.
         t.SaetFlag("exportergrupper", "1");
         GruppeNavn(GRP_ANFO, 1, "A");
         GruppeNavn(GRP_ANFO, 2, "B");
         GruppeNavn(GRP_ANFO, 3, "C");
         GruppeNavn(GRP_AKTI, 6, "D");
         GruppeNavn(GRP_AKTI, 7, "E");
         GruppeNavn(GRP_LOKA, 1, "F");
         // Postings not sent are not announced either.
         Postering(202411, 0, 0x40, t.s.k1, t.s.a1, 3, 100);
         Postering(202411, 7, 0x48, t.s.k1, t.s.a1, 4, 100);
         // With only the fifth choice set, the header starts T;N, and only master data and groups
         // appear, so the postings above are neither sent nor counted.
         EksportValg = {0, 0, 0, 0, 1, 0};
       },
       "T;N;7;10413;20240801;20250731;0;0;0;0;0;0\n@retslet\nM2002\nH1003\nL3002\n"
       "@grupper\nM1,A,2001\nM3,C,2001,2003\nK6,D,1001,1002\nK7,E,1001\nL1,F,3001\n"},
      {"groups: the members are the records of status 10 to 29, both included",
       [](EksportFil &t) {
         t.Stamdata();
         t.SaetFlag("exportergrupper", "1");
         GruppeNavn(GRP_ANFO, 1, "A");
         GruppeNavn(GRP_ANFO, 3, "C");
         GruppeNavn(GRP_AKTI, 6, "D");
         GruppeNavn(GRP_AKTI, 7, "E");
         GruppeNavn(GRP_LOKA, 1, "F");
         // Worked bounds: a1 at 30 leaves group 1, which then has no member, and leaves C with
         // only 2003. a3 and k2 at 29 stay members, and l1 at 9 leaves group F empty.
         Rec<AnfoRec>(tdanfo, tvanfo, t.s.a1).Status = 30;
         Rec<AnfoRec>(tdanfo, tvanfo, t.s.a3).Status = 29;
         Rec<AktiRec>(tdakti, tvakti, t.s.k2).Status = 29;
         Rec<LokaRec>(tdloka, tvloka, t.s.l1).Status = 9;
         EksportValg = {0, 0, 0, 0, 1, 0};
       },
       "T;N;7;10413;20240801;20250731;0;0;0;0;0;0\n@retslet\nM2002\nH1003\nL3002\n"
       "@grupper\nM3,C,2003\nK6,D,1001,1002\nK7,E,1001\n"},
      {"participants of a kind joined by ';', a norm of 0 written, an event of one kind of participant",
       [](EksportFil &t) {
         t.Stamdata();
         Faelles f;
         // Two activities are joined into A1001;1002. A norm of 0 prints as 0.00, while a norm of
         // -1 leaves the employee with no norm field (2003,302). These four participants fill rows
         // 1 to 4, so the next events start at rows 5, 6 and 7.
         Begivenhed(202440, f,
                    {{t.s.k1}, {t.s.k2}, {0, t.s.a1, t.s.rolL, 0, 0, 0.0f}, {0, t.s.a3, t.s.rolV, 0, 0, -1.0f}});
         f.lektion = 4;
         // An event with only a room still writes empty A and M lines before its L line.
         Begivenhed(202440, f, {{0, 0, 0, t.s.l1, t.s.lokrolle}});
         f.lektion = 5;
         Begivenhed(202440, f, {{t.s.k2}});
         f.lektion = 6;
         Begivenhed(202440, f, {{0, t.s.a1, t.s.rolL, 0, 0, 45.0f}});
       },
       "K;J;7;10413;20240801;20250731;0;4;0;0;0;0\n@retslet\nM2002\nH1003\nL3002\n"
       "@S+\nA1001;1002\nM2001,301,0.00;2003,302\nN20241001,40,1,3,0\n"
       "A\nM\nL3001,401\nN20241001,40,5,4,0\n"
       "A1002\nL\nN20241001,40,6,5,0\n"
       "A\nM2001,301,45.00\nN20241001,40,7,6,0\n"},
      {"rows of another installation or not live are neither counted nor sent; the first posting names "
       "its activity and employee even when they are none",
       [](EksportFil &t) {
         t.Stamdata();
         // A posting with no activity and no employee is counted and sent, and it names A0 and M0.
         // The foreign postings and the one at status 0x20 are left out of both the count and the
         // file.
         Postering(202411, 0, 0x40, 0, 0, 3, 100);
         Postering(202411, 0, 0x40, t.s.k1, t.s.a1, 4, 100, kFremmed);
         Postering(202411, 9, 0x60, t.s.k1, t.s.a1, 5, 100, kFremmed);
         Postering(202411, 10, 0x20, t.s.k1, t.s.a1, 6, 100);
         Faelles f;
         // An event at status 0x20 is not counted either; the header's event field stays 0.
         f.id = 11, f.status = 0x20;
         Begivenhed(202440, f, {{t.s.k1}});
       },
       "K;J;7;10413;20240801;20250731;0;0;0;0;1;0\n@retslet\nM2002\nH1003\nL3002\n"
       "@B+\nA0\nM0\nT20241103,11,1,100\n"},
      {"relations: one that names no record at either end, or is not active, writes no line",
       [](EksportFil &t) {
         t.Stamdata();
         t.SaetFlag("exporteralrel", "1");
         t.SaetFlag("exporterskfalokarel", "1");
         // Only the relation naming both an activity and a room is written (1001;3001). A zero at
         // either end drops the relation.
         for (const AlrelRec &a : {AlrelRec{t.s.k1, 0, 10}, AlrelRec{0, t.s.l1, 10}, AlrelRec{t.s.k1, t.s.l1, 10}})
           Ny(tdalrel, tvalrel, a);
         // The school-subject relation at status 31 and the two with a zero end write nothing,
         // leaving 201;3001.
         for (const SkfalokarelRec &a : {SkfalokarelRec{t.s.dansk, t.s.l1, 31}, SkfalokarelRec{0, t.s.l1, 10},
                                         SkfalokarelRec{t.s.dansk, 0, 10}, SkfalokarelRec{t.s.dansk, t.s.l1, 10}})
           Ny(tdskfalokarel, tvskfalokarel, a);
       },
       "K;J;7;10413;20240801;20250731;0;0;0;0;0;0\n@retslet\nM2002\nH1003\nL3002\n"
       "@alrel\n1001;3001\n@skfalokarel\n201;3001\n"},
      {"relations: an empty table writes no section",
       [](EksportFil &t) {
         // With both settings on but no relations, neither @alrel nor @skfalokarel appears.
         t.Stamdata();
         t.SaetFlag("exporteralrel", "1");
         t.SaetFlag("exporterskfalokarel", "1");
       },
       "K;J;7;10413;20240801;20250731;0;0;0;0;0;0\n@retslet\nM2002\nH1003\nL3002\n"},
      {"activity priorities: an activity at status 30, one deleted and ones created since start-up write nothing",
       [](EksportFil &t) {
         t.Stamdata();
         // k4 is given a priority directly, besides the one remembered through
         // SaetAktiSkemaPrioritet.
         Rec<AktiRec>(tdakti, tvakti, t.s.k4).Skema_prioritet = 1;
         ASSERT_TRUE(SaetAktiSkemaPrioritet(t.s.k1, 5));
         ASSERT_TRUE(SaetAktiSkemaPrioritet(t.s.k2, 4));
         ASSERT_TRUE(SaetAktiSkemaPrioritet(t.s.k4, 2));
         const uint32_t antal = AktiPrioritetAntal;
         while (tvakti.wRecCnt <= antal + 1) Akti(1100 + tvakti.wRecCnt, 10, "UV", 0);
         Rec<AktiRec>(tdakti, tvakti, antal).Skema_prioritet = 6;
         Rec<AktiRec>(tdakti, tvakti, t.s.k2).Status = 30;
         // k2 at status 30 and the deleted k4 drop out, so only 1001;5 is written.
         DelRec(&tdakti, &tvakti, t.s.k4);
       },
       "K;J;7;10413;20240801;20250731;0;0;0;0;0;0\n@retslet\nM2002\nH1003\nL3002\n"
       "@aktiprioritet\n1001;5\n"},
      {"activity priorities: one remembered for an activity that a reload left past the table's end writes nothing",
       [](EksportFil &t) {
         t.Stamdata();
         // k4 must be the last record, so that deleting it and reloading shortens the table.
         ASSERT_EQ(t.s.k4, tvakti.wRecCnt - 1);
         ASSERT_TRUE(SaetAktiSkemaPrioritet(t.s.k4, 2));
         DelRec(&tdakti, &tvakti, t.s.k4);
         t.GemOgHent();
         // After the reload k4 is past the table's end while the remembered count still covers it.
         // The section header is still written, but with no line under it.
         ASSERT_EQ(tvakti.wRecCnt, t.s.k4);
         ASSERT_GT(AktiPrioritetAntal, t.s.k4);
       },
       "K;J;7;10413;20240801;20250731;0;0;0;0;0;0\n@retslet\nM2002\nH1003\nL3002\n@aktiprioritet\n"},
      {"groups: records that are not active give no group, and without a group there is no section",
       [](EksportFil &t) {
         t.Stamdata();
         t.SaetFlag("exportergrupper", "1");
         // A group of 0 is no group. Clearing every active record's group leaves no group to write
         // and no @grupper section.
         for (uint32_t r : {t.s.k1, t.s.k2}) Rec<AktiRec>(tdakti, tvakti, r).Gruppe = 0;
         for (uint32_t r : {t.s.a1, t.s.a3}) Rec<AnfoRec>(tdanfo, tvanfo, r).Gruppe = 0;
         Rec<LokaRec>(tdloka, tvloka, t.s.l1).Gruppe = 0;
         EksportValg = {0, 0, 0, 0, 1, 0};
       },
       "T;N;7;10413;20240801;20250731;0;0;0;0;0;0\n@retslet\nM2002\nH1003\nL3002\n"},
      {"schedule priorities: a free slot that still holds an old priority's bytes writes nothing",
       [](EksportFil &t) {
         t.Stamdata();
         t.SaetFlag("exportermedaskeprior", "1");
         // The written priority's fields appear as 2001;1;800;805;2;0;0.
         MedaskepriorRec p{};
         p.anfo_id = t.s.a1, p.Ugedag = 1, p.Starttid = 800, p.Sluttid = 805, p.prioritet = 2, p.Ejer = kIns,
         p.Status = 64;
         Ny(tdmedaskeprior, tvmedaskeprior, p);
         p.Ugedag = 2, p.Status = 0;
         // The same bytes at status 0 form a free slot and write nothing.
         Ny(tdmedaskeprior, tvmedaskeprior, p);
       },
       "K;J;7;10413;20240801;20250731;0;0;0;0;0;0\n@retslet\nM2002\nH1003\nL3002\n"
       "@medaskeprior\n2001;1;800;805;2;0;0\n"},
  };
  for (const Tilfaelde &c : tilfaelde) {
    SCOPED_TRACE(c.navn);
    // Each case rebuilds the fixture from scratch, so no case sees another's records or settings.
    TearDown();
    SetUp();
    c.byg(*this);
    const Billede foer = Billede::Nu();
    ASSERT_TRUE(EksportSkriv());
    EXPECT_EQ(Eksport(), c.fil);
    // Only the SuperTavo case is checked for untouched data and a hentstam still at "ja"; its
    // short file marks nothing as sent.
    if (GlobalIndstillinger.supertavo) {
      EXPECT_TRUE(Forskelle(foer, Billede::Nu()).empty());
      EXPECT_EQ(Indstilling("global", "hentstam"), "ja");
    }
  }
}

// The event without participants is marked sent all the same.
TEST_F(EksportFil, EventWithoutParticipantsIsMarkedSent) {
  Stamdata();
  Faelles f;
  // Begivenhed returns the event's first row. Its two participants take rows r and r+1, and both
  // are marked 0x50 even though no line was written.
  const uint32_t r = Begivenhed(202440, f, {{s.kRes}, {0, 0, 0, 0, 0, 0}});
  ASSERT_TRUE(EksportSkriv());
  EXPECT_EQ(+Ske(202440, r).Status, 0x50u);
  EXPECT_EQ(+Ske(202440, r + 1).Status, 0x50u);
}

// A second export without any change carries the header, and nothing but
// the sections that the settings ask to be sent whole every time.
TEST_F(EksportFil, SecondRunWithoutChangeWritesTheHeaderOnly) {
  HeleSkolen();
  ASSERT_TRUE(EksportSkriv());
  const std::string foerste = Eksport();
  GlemEksportMarker();

  ASSERT_TRUE(EksportSkriv());
  const std::string anden = Eksport();
  // The tail from @grupper onward holds the sections the settings send whole each time; the substr
  // relies on them coming last in the first file.
  const size_t flagDele = foerste.find("@grupper");
  ASSERT_NE(flagDele, std::string::npos);
  // The second run's header differs from the first file's header, with 3 in its seventh field and
  // 1 in its tenth.
  EXPECT_EQ(anden, "K;J;7;10413;20240801;20250731;3;0;0;1;0;0\n" + foerste.substr(flagDele));

  GlemEksportMarker();
  // With all four settings off and the remembered activity priorities released, only the header is
  // left.
  for (const char *k : {"exportergrupper", "exporteralrel", "exporterskfalokarel", "exportermedaskeprior"})
    SaetFlag(k, "0");
  FrigivAktiPrioritetMinde();
  ASSERT_TRUE(EksportSkriv());
  EXPECT_EQ(Eksport(), "K;J;7;10413;20240801;20250731;3;0;0;1;0;0\n");
}

// ---- Planning tables ----

LRESULT CALLBACK PlanVindueProc(HWND h, UINT m, WPARAM w, LPARAM l);
// Function-local counters shared by the window procedure and the tests; AabnPlanVindue sets both
// to 0.
int &Gemt1027() {
  static int n = 0;
  return n;
}
int &DataAendret() {
  static int n = 0;
  return n;
}
// Counts message 1027 and DATA_AENDRET, and leaves everything else to the default procedure.
LRESULT CALLBACK PlanVindueProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == 1027) ++Gemt1027();
  if (m == DATA_AENDRET) ++DataAendret();
  return DefWindowProcA(h, m, w, l);
}

class EksportFilPlan : public EksportSkole {
 protected:
  HWND desktop = 0, plan = 0;

  // The windows are taken off the open-window list before the base teardown. The loop removes the
  // head each time until the list is empty.
  void TearDown() override {
    while (VinduesListe.hoved) VinduesListeFjern(VinduesListe.hoved->hwnd);
    tavo::test::ResetUser();
    EksportSkole::TearDown();
  }

  // A window of the planning window's kind on the open-window list.
  void AabnPlanVindue() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = PlanVindueProc;
    wc.lpszClassName = "EksportPlanTest";
    // The result is not checked, so later fixtures in the same process use the class registered
    // first.
    RegisterClassA(&wc);
    desktop = CreateWindowExA(0, "EksportPlanTest", "", WS_OVERLAPPED, 0, 0, 400, 300, 0, 0, 0, nullptr);
    // For a child window the HMENU argument is its identifier, and here it carries
    // kPlanVindueType.
    plan = CreateWindowExA(0, "EksportPlanTest", "", WS_CHILD, 0, 0, 50, 50, desktop,
                           static_cast<HMENU>(kPlanVindueType), 0, nullptr);
    // The counters are reset after the windows are created, so only messages sent by the export
    // are counted.
    ASSERT_EQ(VinduesListeTilfoej(plan), 0);
    Gemt1027() = DataAendret() = 0;
  }

  template <class R>
  static uint32_t Plan(const TabDesc &td, TabVar &tv, R r) {
    // An owner of 0 becomes kIns; kFremmed and other owners are kept.
    r.Ejer = r.Ejer ? r.Ejer : kIns;
    return Ny(td, tv, r);
  }

  // The planning records of the expected files. A record whose parent has
  // no id yet refers to it by minus its record number.
  void PlanSkole() {
    Stamdata();
    FfpgRec g{};
    g.Fradato = 20240801, g.Tildato = 20250731, g.VisSkeLekt = 1, g.Status = 0x40;
    Tekst(g.Navn, "Plan 1");
    // Plan 1 has no id, so the records under it refer to it as -1. The last field of each ffpg
    // line is the record number (1, then 2).
    ASSERT_EQ(Plan(tdffpg, tvffpg, g), 1u);
    g.id = 88, g.VisSkeLekt = 0, g.Status = 0x50;
    Tekst(g.Navn, "Plan 2");
    ASSERT_EQ(Plan(tdffpg, tvffpg, g), 2u);
    g.id = 89, g.Status = 0x40, g.Ejer = kFremmed;
    // A record owned by another installation is never written and keeps its 0x40.
    ASSERT_EQ(Plan(tdffpg, tvffpg, g), 3u);

    FfpgrelRec rel{0, 1, s.k1, s.a1, 0, 0, 0x40};
    ASSERT_EQ(Plan(tdffpgrel, tvffpgrel, rel), 1u);
    // Status 0x02 is skipped outside plan mode but sent in plan mode, where it then becomes 0x50.
    rel = {91, 2, s.k2, s.a3, 0, 0, 0x02};
    ASSERT_EQ(Plan(tdffpgrel, tvffpgrel, rel), 2u);
    rel = {92, 99, s.k2, s.a3, 0, 0, 0x40};  // its parent does not exist
    ASSERT_EQ(Plan(tdffpgrel, tvffpgrel, rel), 3u);

    FfppRec pp{0, 1, 202432, 202452, 1, 0, 0, 0x60};
    ASSERT_EQ(Plan(tdffpp, tvffpp, pp), 1u);
    // An 'H' record with no id is sent as an ordinary + line (0;-1;202440;202445;0;2) and ends at
    // 0x50.
    pp = {0, 1, 202440, 202445, 0, 0, 'H', 0x40};  // 'H' without an id: nothing to delete
    ASSERT_EQ(Plan(tdffpp, tvffpp, pp), 2u);

    FfgrundRec gr{};
    gr.ffpg_id = 1, gr.Aktivitet = s.k1, gr.Skolefag = s.dansk, gr.Medarbejder1 = s.a1, gr.Udfoldet = 1;
    gr.ObjType = 2, gr.Budget = 40, gr.LektionsBlok = 2, gr.Timer = 12.5f, gr.Lektioner = -3, gr.SumLektioner = 30;
    gr.Minutnorm1 = 45, gr.Status = 0x40;
    ASSERT_EQ(Plan(tdffgrund, tvffgrund, gr), 1u);
    // An 'H' record with id 55 becomes the deletion 55;2 (id and record number). It ends at 0x78
    // with its mark cleared.
    gr.Id = 55, gr.ffpg_id = 2, gr.Fejl = 'H', gr.Status = 0x60;
    ASSERT_EQ(Plan(tdffgrund, tvffgrund, gr), 2u);

    FfpertabRec pt{};
    pt.ffgrund_id = 1, pt.ffpp_id = 1, pt.Timer = 1.25f, pt.Lektioner = 4, pt.Opgave_antal = 2;
    pt.Minutter_per_opgave = 30, pt.Elevtid_per_elev = 0.5f, pt.Rettearbejd = 1, pt.Eksametid = 0.333f;
    pt.PlanStatus = 3, pt.Status = 0x40;
    ASSERT_EQ(Plan(tdffpertab, tvffpertab, pt), 1u);
    // The refused record with id 66 and the deleted one with id 77 below are sent as deletions
    // too.
    pt.Id = 66, pt.Status = 0x44;  // refused
    ASSERT_EQ(Plan(tdffpertab, tvffpertab, pt), 2u);

    FftaltabRec tt{};
    tt.ffgrund_id = 1, tt.PlanStatus = 1, tt.Uge = 202436, tt.Timer = 2.5f, tt.Lektioner = 3, tt.ElevAntal = 20;
    tt.Opgave_antal = 1, tt.Minutter_per_opgave = 15, tt.Elevtid_per_elev = 0.25f, tt.EksStatus = 1;
    tt.ElevtidStatus = 2, tt.Status = 0x40;
    ASSERT_EQ(Plan(tdfftaltab, tvfftaltab, tt), 1u);
    tt.Id = 77, tt.Status = 0x48;  // deleted here
    ASSERT_EQ(Plan(tdfftaltab, tvfftaltab, tt), 2u);
  }

  // Deletions come children first (fftaltab, ffpertab, ffgrund), the reverse of the order of the +
  // sections, where parents come first.
  static constexpr const char *kSletninger =
      "@fftaltab-\n77;2\n@ffpertab-\n66;2\n@ffgrund-\n55;2\n";
  static constexpr const char *kRetslet = "@retslet\nM2002\nH1003\nL3002\n";
};

TEST_F(EksportFilPlan, OutOfPlanModeSendsWhatWaits) {
  PlanSkole();
  AabnPlanVindue();
  ASSERT_TRUE(EksportSkriv());
  // The planning window receives 1027 once and DATA_AENDRET once per export.
  EXPECT_EQ(Gemt1027(), 1);
  // The open windows are told that the data changed.
  EXPECT_EQ(DataAendret(), 1);
  // Floats are written with two decimals (0.333 gives 0.33), and counts such as Opgave_antal
  // appear as 2.00. References to parents without an id appear as -1.
  EXPECT_EQ(Eksport(), std::string("K;J;7;10413;20240801;20250731;0;0;0;0;0;0\n") + kRetslet + kSletninger +
                           "@ffpg+\n0;Plan 1;20240801;20250731;1;1\n"
                           "@ffpgrel+\n0;-1;1001;2001;1\n"
                           "@ffpp+\n0;-1;202432;202452;1;1\n0;-1;202440;202445;0;2\n"
                           "@ffgrund+\n0;-1;1001;201;2001;0;0;0;1;2;40;2;12.50;-3;30;45.00;0.00;1\n"
                           "@ffpertab+\n0;-1;-1;1.25;4;2.00;30.00;0.50;1.00;0.00;0.33;3;1\n"
                           "@fftaltab+\n0;-1;1;202436;2.50;3;20;1.00;15.00;0.25;0.00;0.00;0.00;0;1;2;1\n");
  // Written: 0x50; deletions: 0x78 with the change mark cleared; the rest
  // as they were.
  struct Post {
    const TabDesc *pTd;
    TabVar *pTv;
    uint32_t nr;
    uint8_t status, fejl;
  };
  const Post poster[] = {
      {&tdffpg, &tvffpg, 1, 0x50, 0},         {&tdffpg, &tvffpg, 2, 0x50, 0},
      {&tdffpg, &tvffpg, 3, 0x40, 0},         {&tdffpgrel, &tvffpgrel, 1, 0x50, 0},
      {&tdffpgrel, &tvffpgrel, 2, 0x02, 0},   {&tdffpgrel, &tvffpgrel, 3, 0x40, 0},
      {&tdffpp, &tvffpp, 1, 0x50, 0},         {&tdffpp, &tvffpp, 2, 0x50, 0},
      {&tdffgrund, &tvffgrund, 1, 0x50, 0},   {&tdffgrund, &tvffgrund, 2, 0x78, 0},
      {&tdffpertab, &tvffpertab, 1, 0x50, 0}, {&tdffpertab, &tvffpertab, 2, 0x78, 0},
      {&tdfftaltab, &tvfftaltab, 1, 0x50, 0}, {&tdfftaltab, &tvfftaltab, 2, 0x78, 0},
  };
  for (const Post &p : poster) {
    const uint8_t *rec = GetRec(p.pTd, p.pTv, p.nr);
    EXPECT_EQ(RecStatus(p.pTd, rec), p.status) << p.pTd->Navn << " " << p.nr;
    // The change mark is the byte just before the status field.
    EXPECT_EQ(rec[p.pTd->FeltTab[p.pTd->StatusFelt].Offset - 1], p.fejl) << p.pTd->Navn << " " << p.nr;
  }
}

TEST_F(EksportFilPlan, PlanModeSendsEveryConsideredRecordAgain) {
  PlanSkole();
  SaetFlag("planexport", "1");
  Faelles f;
  f.id = 5, f.status = 0x60;  // a confirmed event: the header's result is false
  Begivenhed(202440, f, {{s.k1}});
  ASSERT_TRUE(EksportSkriv());
  // In plan mode each table opens with its name and an empty line. Every considered record is sent
  // again, including Plan 2 with id 88, already at 0x50, and the relation at 0x02. The foreign
  // plan and the relation with a missing parent still stay out.
  EXPECT_EQ(Eksport(), std::string("K;J;7;10413;20240801;20250731;1;0;0;0;0;0\n") + kRetslet + kSletninger +
                           "@ffpg\n\n@ffpg+\n0;Plan 1;20240801;20250731;1;1\n88;Plan 2;20240801;20250731;0;2\n"
                           "@ffpgrel\n\n@ffpgrel+\n0;-1;1001;2001;1\n91;88;1002;2003;2\n"
                           "@ffpp\n\n@ffpp+\n0;-1;202432;202452;1;1\n0;-1;202440;202445;0;2\n"
                           "@ffgrund\n\n@ffgrund+\n0;-1;1001;201;2001;0;0;0;1;2;40;2;12.50;-3;30;45.00;0.00;1\n"
                           "@ffpertab\n\n@ffpertab+\n0;-1;-1;1.25;4;2.00;30.00;0.50;1.00;0.00;0.33;3;1\n"
                           "@fftaltab\n\n@fftaltab+\n"
                           "0;-1;1;202436;2.50;3;20;1.00;15.00;0.25;0.00;0.00;0.00;0;1;2;1\n");
  // The 0x02 relation, sent in plan mode, is marked 0x50.
  EXPECT_EQ(Rec<FfpgrelRec>(tdffpgrel, tvffpgrel, 2).Status, 0x50);
}

// A withdrawn export of the planning records puts back each one's status
// and change mark ('H', a deletion to send), unless the record changed since.
TEST_F(EksportFilPlan, AWithdrawalPutsBackThePlanRecordsAndTheirMarks) {
  PlanSkole();
  const Billede foer = Billede::Nu();
  ASSERT_TRUE(EksportSkriv());
  ASSERT_EQ(Rec<FfgrundRec>(tdffgrund, tvffgrund, 2).Fejl, 0);  // the deletion sent, its mark cleared
  FjernEksportMarker();
  // After the withdrawal, every table and flag is as it was before the export.
  EXPECT_EQ(Forskelle(foer, Billede::Nu()), std::vector<std::string>{});
  EXPECT_EQ(Rec<FfgrundRec>(tdffgrund, tvffgrund, 2).Fejl, 'H');

  // A change mark set since the export keeps the record as it now is.
  ASSERT_TRUE(EksportSkriv());
  FfgrundRec &gr = Rec<FfgrundRec>(tdffgrund, tvffgrund, 1);
  // The status the export gave the record, which must differ from its original 0x40.
  const uint8_t sendt = gr.Status;
  ASSERT_NE(sendt, 0x40);
  gr.Fejl = '?';
  FjernEksportMarker();
  EXPECT_EQ(gr.Status, sendt);
  // A mark set after the export keeps the record's status and mark as they are, while the other
  // record's 'H' is still restored.
  EXPECT_EQ(gr.Fejl, '?');
  EXPECT_EQ(Rec<FfgrundRec>(tdffgrund, tvffgrund, 2).Fejl, 'H');
}

// The small cases of the planning sections, in plan mode: records of
// another installation, an empty slot that still holds an old record's
// bytes, a record whose parent's slot is empty, a relation at status 30,
// and references to no record (0) or to records without an id (minus the
// number), each field its own value.
TEST_F(EksportFilPlan, EdgeCasesOfThePlanningSections) {
  Stamdata();
  SaetFlag("planexport", "1");
  Faelles f;
  f.id = 5, f.status = 0x60;
  Begivenhed(202440, f, {{s.k1}});

  FfpgRec g{};
  g.Fradato = 20240801, g.Tildato = 20250731, g.Status = 0x40;
  Tekst(g.Navn, "P");
  ASSERT_EQ(Plan(tdffpg, tvffpg, g), 1u);
  // The foreign plan at 0x48 is neither written nor changed (checked below).
  g.id = 70, g.Ejer = kFremmed, g.Status = 0x48;
  ASSERT_EQ(Plan(tdffpg, tvffpg, g), 2u);
  // Status 0 with 'H' is an empty slot still holding bytes. It writes nothing, and its 'H'
  // remains.
  g.id = 71, g.Ejer = kIns, g.Fejl = 'H', g.Status = 0;
  ASSERT_EQ(Plan(tdffpg, tvffpg, g), 3u);

  // A relation at status 30 leaves @ffpgrel announced but empty.
  FfpgrelRec rel{0, 1, s.k1, s.a1, 0, 0, 30};
  ASSERT_EQ(Plan(tdffpgrel, tvffpgrel, rel), 1u);

  FfppRec pp{0, 1, 202432, 202452, 1, 0, 0, 0x40};
  ASSERT_EQ(Plan(tdffpp, tvffpp, pp), 1u);
  // Record 2's parent slot is empty, so it is not written and stays at 0x40.
  pp.ffpg_id = 3;  // its parent's slot is empty
  ASSERT_EQ(Plan(tdffpp, tvffpp, pp), 2u);

  FfgrundRec gr{};
  gr.ffpg_id = 1, gr.Aktivitet = s.k1, gr.Skolefag = s.dansk, gr.Medarbejder1 = s.a3, gr.Status = 0x40;
  ASSERT_EQ(Plan(tdffgrund, tvffgrund, gr), 1u);

  FfpertabRec pt{};
  // The three ffpp references come out as -2 (record 2, which has no id), 0 (no record) and 0 (50
  // is not a record).
  pt.ffgrund_id = 1, pt.ffpp_id = 2, pt.Status = 0x40;
  ASSERT_EQ(Plan(tdffpertab, tvffpertab, pt), 1u);
  pt.ffpp_id = 0;
  ASSERT_EQ(Plan(tdffpertab, tvffpertab, pt), 2u);
  pt.ffpp_id = 50;
  ASSERT_EQ(Plan(tdffpertab, tvffpertab, pt), 3u);

  FftaltabRec tt{};
  // Fields left at zero are written as 0 or 0.00. Only the three set floats appear, as 1.50, 2.25
  // and 3.75.
  tt.ffgrund_id = 1, tt.Rettearbejd = 1.5f, tt.Elevtid = 2.25f, tt.Eksametid = 3.75f, tt.Status = 0x40;
  ASSERT_EQ(Plan(tdfftaltab, tvfftaltab, tt), 1u);

  ASSERT_TRUE(EksportSkriv());
  EXPECT_EQ(Eksport(), std::string("K;J;7;10413;20240801;20250731;1;0;0;0;0;0\n") + kRetslet +
                           "@ffpg\n\n@ffpg+\n0;P;20240801;20250731;0;1\n"
                           "@ffpgrel\n\n"
                           "@ffpp\n\n@ffpp+\n0;-1;202432;202452;1;1\n"
                           "@ffgrund\n\n@ffgrund+\n0;-1;1001;201;2003;0;0;0;0;0;0;0;0.00;0;0;0.00;0.00;1\n"
                           "@ffpertab\n\n@ffpertab+\n0;-1;-2;0.00;0;0.00;0.00;0.00;0.00;0.00;0.00;0;1\n"
                           "0;-1;0;0.00;0;0.00;0.00;0.00;0.00;0.00;0.00;0;2\n"
                           "0;-1;0;0.00;0;0.00;0.00;0.00;0.00;0.00;0.00;0;3\n"
                           "@fftaltab\n\n@fftaltab+\n0;-1;0;0;0.00;0;0;0.00;0.00;0.00;1.50;2.25;3.75;0;0;0;1\n");
  EXPECT_EQ(Rec<FfpgRec>(tdffpg, tvffpg, 2).Status, 0x48);
  EXPECT_EQ(Rec<FfpgRec>(tdffpg, tvffpg, 3).Fejl, 'H');
  EXPECT_EQ(Rec<FfppRec>(tdffpp, tvffpp, 2).Status, 0x40);
}

// Whether the planning step runs, in which mode, and the planning window's
// 1027 before it reads the tables.
TEST_F(EksportFilPlan, ModeFollowsTheSettingTheHeaderAndWhatWaits) {
  // One case: whether a plan record waits, the planexport setting, whether a confirmed row exists,
  // and the expected results.
  struct Tilfaelde {
    const char *navn;
    bool venter, planexport, bekraeftet;
    int beskeder;    // 1027 received
    bool planMode;   // "@ffpg" and an empty line
    bool sektioner;  // any planning section
    bool postering = false;  // the confirmed row is a posting, not an event
  };
  const Tilfaelde tilfaelde[] = {
      {"nothing waits, setting off", false, false, false, 0, false, false},
      {"changes wait, setting off", true, false, false, 1, false, true},
      {"changes wait, setting on, no confirmed rows", true, true, false, 1, false, true},
      {"nothing waits, setting on, confirmed rows", false, true, true, 1, true, true},
      {"nothing waits, setting on, a confirmed posting", false, true, true, 1, true, true, true},
      {"nothing waits, setting on, no confirmed rows", false, true, false, 0, false, false},
      {"nothing waits, setting off, confirmed rows", false, false, true, 0, false, false},
  };
  for (const Tilfaelde &c : tilfaelde) {
    SCOPED_TRACE(c.navn);
    TearDown();
    SetUp();
    Stamdata();
    FfpgRec g{};
    // Status 0x40 is a waiting record; 0x50 is already sent.
    g.id = 1, g.Ejer = kIns, g.Status = c.venter ? 0x40 : 0x50;
    Ny(tdffpg, tvffpg, g);
    if (c.planexport) SaetFlag("planexport", "1");
    Faelles f;
    // The confirmed row (0x60) is either the event or, in the posting case, a posting added below.
    f.id = 5, f.status = c.bekraeftet && !c.postering ? 0x60 : 0x50;
    Begivenhed(202440, f, {{s.k1}});
    if (c.postering) Postering(202410, 6, 0x60, s.k1, s.a1, 3, 100);
    AabnPlanVindue();
    ASSERT_TRUE(EksportSkriv());
    const std::string fil = Eksport();
    EXPECT_EQ(Gemt1027(), c.beskeder);
    // Plan mode shows as "@ffpg" followed by an empty line. It occurs only when nothing waits, the
    // setting is on and a confirmed row exists.
    EXPECT_EQ(fil.find("@ffpg\n\n") != std::string::npos, c.planMode);
    EXPECT_EQ(fil.find("@ffpg") != std::string::npos, c.sektioner);
    // Plan mode announces only the tables that hold records.
    EXPECT_EQ(fil.find("@ffpgrel"), std::string::npos);
  }
}

// ---- Write failures ----

// Every file call of the export made to fail in turn: each time the export
// says so, and leaves no export file, no temporary file, no list and not one
// changed byte or block flag. Once no call fails it writes the whole file.
TEST_F(EksportFil, FailureAtAnyFileCallLeavesNothingBehind) {
  HeleSkolen();
  RydFlag();
  const Billede foer = Billede::Nu();
  unsigned n = 1;
  for (;; ++n) {
    SCOPED_TRACE("call " + std::to_string(n));
    // The n-th file call fails with a full-disk error. n grows by one each round until the fault
    // falls past the export's last call.
    tavo::test::StartFileFaults(n, ERROR_DISK_FULL);
    const bool ok = EksportSkriv();
    const bool fejlede = tavo::test::FileFaultHappened();
    tavo::test::StopFileFaults();
    // A failure after the save was decided leaves the whole export, as the
    // next start finishes it.
    if (!fejlede || ok) {
      EXPECT_TRUE(ok);
      ASSERT_TRUE(GendanAfbrudtGemning());
      break;
    }
    // After a reported failure, none of the four files may exist.
    for (const char *navn : {"exp.dat", "exp.dat.gemtmp", "exp.mrk", "exp.mrk.gemtmp"}) EXPECT_FALSE(Findes(navn)) << navn;
    const std::vector<std::string> forskel = Forskelle(foer, Billede::Nu());
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty vector.
    EXPECT_TRUE(forskel.empty()) << forskel.front();
    EXPECT_EQ(Indstilling("global", "hentstam"), "ja");
    // Stops at the first failing call instead of repeating the same failure for every later n.
    if (HasFailure()) break;
  }
  // The open, the 46 lines, the close's checks, the list and both moves.
  EXPECT_GT(n, 50u);
  // After the recovery, the file is the same as the one from a clean export.
  EXPECT_EQ(Eksport(), Fixture("eksport_skole.dat"));
}

// An export that fails at any file call keeps the list of the export
// before it, which a withdrawal still needs, and that export's file.
TEST_F(EksportFil, AFailedExportKeepsTheListOfTheOneBefore) {
  HeleSkolen();
  ASSERT_TRUE(EksportSkriv());
  const std::string fil = Eksport();
  // The list of the successful export, which the failed exports must leave unchanged.
  const size_t antal = EksportMaerkerAntal();
  ASSERT_GT(antal, 0u);
  for (unsigned n = 1;; ++n) {
    SCOPED_TRACE("call " + std::to_string(n));
    tavo::test::StartFileFaults(n, ERROR_DISK_FULL);
    const bool ok = EksportSkriv();
    const bool fejlede = tavo::test::FileFaultHappened();
    tavo::test::StopFileFaults();
    if (!fejlede || ok) {
      ASSERT_TRUE(GendanAfbrudtGemning());
      break;
    }
    EXPECT_EQ(EksportMaerkerAntal(), antal);
    // The earlier export's file also survives every failed attempt.
    EXPECT_EQ(Eksport(), fil);
    if (HasFailure()) break;
  }
}

// A failed export says why: in the log, with the file it could not write,
// and in errno for the caller to show; whether it failed at the scratch
// file's opening or later.
TEST_F(EksportFil, AFailedExportSaysWhyInTheLogAndInErrno) {
  HeleSkolen();
  // AabnLog returns 1 for an opened log, so the failures below reach tavo.log.
  ASSERT_EQ(AabnLog(), 1);
  const std::string exp = StiTab.szexp;
  struct Tilfaelde {
    unsigned kald;
    std::string linje;
  } const tilfaelde[] = {
      // The scratch file's opening (the save's lock file is the first
      // call), then its first line.
      {2, "** Fejl: EksportSkriv(): " + SkrabeSti(exp.c_str()) + " kan ikke oprettes (" +
              std::to_string(ENOSPC) + ")"},
      {3, "** Fejl: EksportSkriv(): " + exp + " kunne ikke skrives (" + std::to_string(ENOSPC) +
              "); intet er markeret som sendt"},
  };
  for (const Tilfaelde &c : tilfaelde) {
    SCOPED_TRACE(c.kald);
    // The cases run in turn without a reset, each export failing at its own call.
    tavo::test::StartFileFaults(c.kald, ERROR_DISK_FULL);
    const bool ok = EksportSkriv();
    // errno is read at once, before any later call can change it. The full-disk error is expected
    // to arrive as ENOSPC.
    const int fejl = errno;
    ASSERT_TRUE(tavo::test::FileFaultHappened());
    tavo::test::StopFileFaults();
    EXPECT_FALSE(ok);
    EXPECT_EQ(fejl, ENOSPC);
  }
  LukLog();
  // The log is read only after LukLog. Each expected line is searched in the whole log and printed
  // with it on a miss.
  const std::string log = LaesFil(rod / "log" / "tavo.log");
  for (const Tilfaelde &c : tilfaelde) EXPECT_NE(log.find(c.linje), std::string::npos) << c.linje << log;
}

}  // namespace
}  // namespace eksporttest
