// Table sections of the import file read from small section files, the plan
// groups, the server's log text, the removal of other installations' data and
// the test for rows that wait for the server's answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "IMPORT.h"
#include "ImpTabel.h"
#include "LOGFIL.h"
#include "VINDUER.h"
#include "skole_fixture.h"
#include "tavo/test_user.h"
#include "windows.h"

namespace {

using namespace skoletest;

// Searches the field table by name. A missing name records a test failure but still returns 0, so
// callers index field 0 instead of reading past the table.
int Felt(const TabDesc *pTd, const char *navn) {
  for (int i = 0; i < pTd->AntalFelter; ++i)
    if (strcmp(pTd->FeltTab[i].Navn, navn) == 0) return i;
  ADD_FAILURE() << pTd->Navn << " has no field " << navn;
  return 0;
}
// Byte offset of a named field inside a raw record. The tests use it to write Status and Ejer into
// records of tables whose struct they never name.
uint32_t Off(const TabDesc *pTd, const char *navn) { return pTd->FeltTab[Felt(pTd, navn)].Offset; }

// The program's own log open, written through, for the test's time.
struct ProgramLog {
  // Members are initialised before the constructor body runs, so this keeps the flush setting from
  // before the test, and the destructor puts it back.
  const int gemtFlush = LogFlush;
  // Flushing is switched on before the log opens, so a file read during the test already holds
  // every line written to it.
  ProgramLog() {
    LogFlush = 1;
    AabnLog();
  }
  ~ProgramLog() {
    // The log is closed before the flush setting is restored. A read of tavo.log after the
    // object's scope then sees the finished file.
    LukLog();
    LogFlush = gemtFlush;
  }
};

class TabelSektion : public Skole {
 protected:
  // Carries a section header into each import call and brings back the header that ended the
  // section. It is sized to the import's line limit.
  char linje[IMPORT_LINJE_LEN];
  // A temporary file that stands as the import's error log. A test may close it and set it to
  // null, so TearDown closes it only when it is set.
  FILE *log = nullptr;

  void SetUp() override {
    Skole::SetUp();
    log = tmpfile();
    ASSERT_NE(log, nullptr);
  }
  void TearDown() override {
    if (log) fclose(log);
    Skole::TearDown();
  }
  std::string Log() {
    std::string s;
    // Buffered writes are flushed before the rewind. Without this, text the import has written
    // would not be in the file yet.
    fflush(log);
    rewind(log);
    for (int c; (c = fgetc(log)) != EOF;) s.push_back(static_cast<char>(c));
    return s;
  }
  // Reads the section file into its table with the letter; the header that
  // ended it ("" at the end of the file).
  std::string LaesSektion(const char *fil, const char *tabel, char bogstav = 'C', ImportStatus *st = nullptr) {
    // Sektion fills linje with the section's first line, the header the importers expect on entry.
    // Other tests do the same by hand with fgets or LaesImportLinje.
    FILE *f = Sektion(fil, linje);
    if (!f) return "<ingen fil>";
    const TabDesc *pTd;
    TabVar *pTv;
    EXPECT_EQ(TabFromName(tabel, &pTd, &pTv), 0);
    // Returns null when the file ends, or else linje holding the next header. The check below
    // requires the caller's own buffer, not a copy.
    char *svar = ImportTabelSektion(f, log, linje, bogstav, pTd, pTv, st, 0);
    fclose(f);
    if (svar == nullptr) return "";
    EXPECT_EQ(svar, linje);
    std::string h(svar);
    while (!h.empty() && (h.back() == '\n' || h.back() == '\r')) h.pop_back();
    return h;
  }
  template <class R>
  std::vector<R> Alle(const TabDesc &td, const TabVar &tv) {
    std::vector<R> v;
    // Starts at record 1 because record 0 is never used, and skips records whose status is 0,
    // which are free.
    for (uint32_t r = 1; r < tv.wRecCnt; ++r)
      if (RecStatus(&td, GetRec(&td, &tv, r)) != 0) v.push_back(Laes<R>(td, tv, r));
    return v;
  }
};

TEST_F(TabelSektion, SkkaEmptiesTheDayChainsAndReusesTheDays) {
  const std::string a(53, '1'), c(53, '2');
  KaldagRec k{};
  k.Status = 10;
  memcpy(k.Uge, a.data(), 53);
  ASSERT_EQ(Ny(tdkaldag, tvkaldag, k), 1u);
  memcpy(k.Uge, c.data(), 53);
  ASSERT_EQ(Ny(tdkaldag, tvkaldag, k), 2u);
  // An old chain on the second pattern that no calendar will use, then one
  // on the first.
  Ny(tdkdagrel, tvkdagrel, KdagrelRec{10, 'J', 1, 2});
  // Day records 1 and 2 hold patterns of all '1' and all '2'. These two old chains point at day 2
  // and day 1, and the import must drop both.
  Ny(tdkdagrel, tvkdagrel, KdagrelRec{10, 'J', 1, 1});

  // The section must stop at the next header and leave the error log empty.
  EXPECT_EQ(LaesSektion("skka_sektion.txt", "skka"), "#naeste");
  EXPECT_EQ(Log(), "");
  const auto kal = Alle<SkkaRec>(tdskka, tvskka);
  ASSERT_EQ(kal.size(), 3u);
  // The two calendars on the first pattern share a chain over its old day
  // record; the third pattern takes a new day record at the end.
  EXPECT_EQ((std::vector<uint32_t>{+kal[0].kaldagrel, +kal[1].kaldagrel, +kal[2].kaldagrel}),
            (std::vector<uint32_t>{1, 1, 2}));
  // Record 0 plus two chains. The old chains were emptied rather than kept beside the new ones.
  ASSERT_EQ(tvkdagrel.wRecCnt, 3u);
  const KdagrelRec k1 = Laes<KdagrelRec>(tdkdagrel, tvkdagrel, 1), k2 = Laes<KdagrelRec>(tdkdagrel, tvkdagrel, 2);
  EXPECT_EQ(std::make_tuple(k1.Status, k1.StartRel, +k1.AntalAr, +k1.Kaldag),
            std::make_tuple(uint8_t(10), 'J', 1u, 1u));
  EXPECT_EQ(std::make_tuple(k2.Status, k2.StartRel, +k2.AntalAr, +k2.Kaldag),
            std::make_tuple(uint8_t(10), 'J', 1u, 3u));
  // The day table grew by one record, to records 1 to 3. The new record 3 holds the third
  // calendar's pattern, all '0'.
  EXPECT_EQ(tvkaldag.wRecCnt, 4u);
  EXPECT_EQ(memcmp(Laes<KaldagRec>(tdkaldag, tvkaldag, 3).Uge, std::string(53, '0').data(), 53), 0);
}

TEST_F(TabelSektion, RetReplacesTheTable) {
  for (uint32_t i = 0; i < 3; ++i) {
    RetRec r{};
    r.Tavonr = 9;
    r.Art = 'X';
    r.Id = 900 + i;
    r.Status = 10;
    Ny(tdret, tvret, r);
  }
  // Three old records go in and two come back out, and the record count stays at 3. So the section
  // replaced the old records instead of adding to them.
  EXPECT_EQ(LaesSektion("ret_sektion.txt", "ret", 'C'), "");
  const auto ret = Alle<RetRec>(tdret, tvret);
  ASSERT_EQ(ret.size(), 2u);
  EXPECT_EQ(std::make_tuple(+ret[0].Tavonr, ret[0].Art, +ret[0].Id, ret[0].Laas, ret[0].Budget_laas, ret[0].Status),
            std::make_tuple(7, 'A', 100u, 'J', 'N', uint8_t(210)));
  EXPECT_EQ(std::make_tuple(+ret[1].Tavonr, ret[1].Art, +ret[1].Id, ret[1].Laas, ret[1].Budget_laas),
            std::make_tuple(7, 'B', 101u, 'N', 'J'));
  EXPECT_EQ(tvret.wRecCnt, 3u);
}

TEST_F(TabelSektion, EmptyAlrelEmptiesTheTableAndItsFile) {
  for (uint32_t i = 1; i <= 2; ++i) Ny(tdalrel, tvalrel, AlrelRec{i, i, 10});
  // Saving first puts the two relations in the file. The reload below then proves the emptied
  // blocks were written over them.
  ASSERT_EQ(SaveTab(&tdalrel, &tvalrel, nullptr), 0);
  EXPECT_EQ(LaesSektion("alrel_tom.txt", "alrel"), "@slut");
  EXPECT_TRUE(Alle<AlrelRec>(tdalrel, tvalrel).empty());
  // Saved and loaded again, the old relations do not come back.
  ASSERT_EQ(SaveTab(&tdalrel, &tvalrel, nullptr), 0);
  Frigiv(&tvalrel);
  ASSERT_EQ(LoadTab(&tdalrel, &tvalrel), 0);
  EXPECT_TRUE(Alle<AlrelRec>(tdalrel, tvalrel).empty());
}

// A section of a table the server sends whole empties the table before its
// first line, down to the last block its old records filled, so the save
// writes every block they were in; a section of any other table adds to
// what is there.
TEST_F(TabelSektion, TablesSentWholeAreEmptiedToTheirLastBlockAndOthersKept) {
  const struct {
    const char *tabel;
    bool toemmes;
  } fald[] = {{"ret", true},   {"alrel", true}, {"skfalokarel", true}, {"arbejdstid", true},
              {"aakrel", false}, {"loka", false}};
  for (const auto &f : fald) {
    SCOPED_TRACE(f.tabel);
    const TabDesc *pTd;
    TabVar *pTv;
    ASSERT_EQ(TabFromName(f.tabel, &pTd, &pTv), 0);
    // Live records up to the first of a second block.
    while (pTv->wRecCnt <= pTd->RecPrBlok) {
      // The first-free mark is set to the record count before each NewRec, so the new record goes
      // at the end of the table.
      pTv->FoersteLedige = pTv->wRecCnt;
      uint8_t *p = GetRec(pTd, pTv, NewRec(pTd, pTv));
      ASSERT_NE(p, nullptr);
      p[Off(pTd, "Status")] = 10;
    }
    const uint32_t antal = pTv->wRecCnt;
    // Clears the save flag of each block the records sit in. With antal 11 and RecPrBlok 10 that
    // is 2 bytes. Any flag seen later was then set by the import.
    memset(pTv->pfSave, 0, antal / pTd->RecPrBlok + 1);

    FILE *fil = tmpfile();
    ASSERT_NE(fil, nullptr);
    // A section with no data lines: just its header and the next one.
    fprintf(fil, "@%s\n@slut\n", f.tabel);
    rewind(fil);
    // The header goes into linje before the call, as ImportTabelSektion expects.
    ASSERT_NE(fgets(linje, sizeof linje, fil), nullptr);
    char *svar = ImportTabelSektion(fil, log, linje, 'C', pTd, pTv, nullptr, 0);
    fclose(fil);
    ASSERT_NE(svar, nullptr);
    EXPECT_EQ(std::string(svar).substr(0, 5), "@slut");

    // A table that adds to its data keeps its count, and its last record is still live.
    if (!f.toemmes) {
      EXPECT_EQ(pTv->wRecCnt, antal);
      const uint8_t *sidste = GetRec(pTd, pTv, antal - 1);
      ASSERT_NE(sidste, nullptr) << "emptied";
      EXPECT_NE(RecStatus(pTd, sidste), 0);
      continue;
    }
    EXPECT_EQ(pTv->wRecCnt, 1u);
    // This table is rebuilt by the import, so its free mark and save flags are not checked.
    if (std::string(f.tabel) == "arbejdstid") continue;  // made anew
    EXPECT_EQ(pTv->FoersteLedige, 1u);
    EXPECT_NE(pTv->fSorter, 0);
    // Each block from 0 to (antal-1)/RecPrBlok must be flagged. With antal 11 and RecPrBlok 10
    // that is blocks 0 and 1.
    for (uint32_t b = 0; b <= (antal - 1) / pTd->RecPrBlok; ++b) EXPECT_NE(pTv->pfSave[b], 0) << "block " << b;
    // The check starts after record 0 and covers the antal-1 old records, which must now be all
    // zero bytes.
    const uint8_t *gammel = pTv->pbTab + pTd->RecSize;
    EXPECT_TRUE(std::all_of(gammel, gammel + size_t(antal - 1) * pTd->RecSize, [](uint8_t c) { return c == 0; }))
        << "old records left behind the first free one";
  }
}

TEST_F(TabelSektion, ServerErrorBlockGoesToTheLog) {
  ImportStatus st{};
  st.Tidsstempel = 1234567;
  // The status's time stamp ends up in the table as FilOrd. Antal['R'] counts the two records
  // read.
  EXPECT_EQ(LaesSektion("fejlblok.txt", "risy", 'C', &st), "@skemabeg");
  EXPECT_EQ(Log(),
            "** Fejl: linje 12 i risy\n"
            "felt Betegnelse mangler\n"
            "6;R2;?\n"
            "** Fejl: uafsluttet\n"
            "sidste linje\n");
  const auto risy = Alle<RisyRec>(tdrisy, tvrisy);
  ASSERT_EQ(risy.size(), 2u);
  EXPECT_EQ(+risy[0].id, 5u);
  EXPECT_EQ(+risy[1].id, 7u);
  EXPECT_EQ(st.Antal['R'], 2u);
  EXPECT_EQ(tvrisy.FilOrd, 1234567u);
}

// An import run with no log file open skips the server's error blocks all
// the same and reads the records around them.
TEST_F(TabelSektion, ServerErrorBlockWithoutALogIsSkipped) {
  // The log is closed and set to null, so the import runs with no log and TearDown does not close
  // it a second time.
  fclose(log);
  log = nullptr;
  EXPECT_EQ(LaesSektion("fejlblok.txt", "risy"), "@skemabeg");
  const auto risy = Alle<RisyRec>(tdrisy, tvrisy);
  ASSERT_EQ(risy.size(), 2u);
  EXPECT_EQ(+risy[0].id, 5u);
  EXPECT_EQ(+risy[1].id, 7u);
}

TEST_F(TabelSektion, BadLineLoggedWithTheSectionAndItsLine) {
  EXPECT_EQ(LaesSektion("daarlig_linje.txt", "risy"), "");
  // Each bad line gives a log entry: the quoted header with the line and column, a '*' line
  // marking that column, the message naming the field and the table, then a rule line.
  EXPECT_EQ(Log(),
            "\"@risy\":2.1\n"
            " *\n"
            "importlinje er for kort  'id', risy\n"
            "-------------------------------------\n"
            "\"@risy\":3.3\n"
            "   *\n"
            "tvunget felt er ikke udfyldt  'Ringesystem', risy\n"
            "-------------------------------------\n");
  const auto risy = Alle<RisyRec>(tdrisy, tvrisy);
  ASSERT_EQ(risy.size(), 2u);
  EXPECT_EQ(+risy[1].id, 7u);
  // The failed lines left no record: the good one after them took their place.
  EXPECT_EQ(tvrisy.wRecCnt, 3u);
}

TEST_F(TabelSektion, ArbejdstidErrorLogsNothing) {
  // A live, sorted staff table beside one old work-time record dated 20200101. That record must
  // not survive the section.
  MedaRec m{};
  m.id = 1;
  m.Status = 10;
  Ny(tdmeda, tvmeda, m);
  tvmeda.fSorter = 1;
  ArbejdstidRec gammel{};
  gammel.Dato = 20200101;
  gammel.Status = 10;
  Ny(tdarbejdstid, tvarbejdstid, gammel);
  EXPECT_EQ(LaesSektion("arbejdstid_fejl.txt", "arbejdstid"), "");
  EXPECT_EQ(Log(), "");
  const auto a = Alle<ArbejdstidRec>(tdarbejdstid, tvarbejdstid);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(+a[0].Dato, 20241001u);
  EXPECT_EQ(+a[1].Dato, 20241003u);
  EXPECT_EQ(+a[1].Minutter, 480u);
}

TEST_F(TabelSektion, FfpgFullSetClosesThePlanWindowsAndAddsToIt) {
  // The user state is reset before and after this test, so plan rights from it do not reach other
  // tests.
  tavo::test::ResetUser();
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "PlanTest";
  RegisterClassA(&wc);
  HWND desk = CreateWindowExA(0, "PlanTest", "", WS_OVERLAPPED, 0, 0, 400, 300, 0, 0, 0, nullptr);
  // Each child window's control id is its window type. FindVindueType finds windows by that type,
  // and the window list holds them for ImporterFfpg.
  auto Vindue = [&](int type) {
    HWND h = CreateWindowExA(0, "PlanTest", "", WS_CHILD, 0, 0, 50, 50, desk, static_cast<HMENU>(type), 0,
                             nullptr);
    EXPECT_EQ(VinduesListeTilfoej(h), 0);
    return h;
  };
  // Two plan window types, plus one other type that a full plan set must leave open.
  HWND plan = Vindue(40268), plan2 = Vindue(40266), andet = Vindue(40257);

  FfpgRec g{};
  g.id = 99;
  g.Status = 10;
  g.Ejer = kEgen;
  Ny(tdffpg, tvffpg, g);
  FILE *f = Sektion("ffpg_tilfoej.txt", linje);
  ASSERT_NE(f, nullptr);
  // A section that runs to the end of the file returns null. The full section below returns linje
  // holding the next header.
  EXPECT_EQ(ImporterFfpg(f, linje), nullptr);
  fclose(f);
  EXPECT_TRUE(IsWindow(plan));  // adding leaves the windows open
  auto ffpg = Alle<FfpgRec>(tdffpg, tvffpg);
  ASSERT_EQ(ffpg.size(), 2u);
  EXPECT_EQ(std::make_tuple(+ffpg[1].id, ffpg[1].Status, ffpg[1].Ejer), std::make_tuple(3u, uint8_t(230), kEgen));

  f = Sektion("ffpg_fuld.txt", linje);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(ImporterFfpg(f, linje), linje);
  fclose(f);
  EXPECT_EQ(std::string(linje), "@ffpgrel\n");
  EXPECT_FALSE(IsWindow(plan));
  EXPECT_FALSE(IsWindow(plan2));
  EXPECT_TRUE(IsWindow(andet));
  // No window of the closed type can still be found.
  EXPECT_EQ(FindVindueType(40268), HWND(0));
  // The closed windows have left the window list; the other one stays.
  std::vector<HWND> liste;
  for (VinduesNode *n = VinduesListe.hoved; n; n = n->naeste) liste.push_back(n->hwnd);
  EXPECT_EQ(liste, std::vector<HWND>{andet});
  ffpg = Alle<FfpgRec>(tdffpg, tvffpg);
  ASSERT_EQ(ffpg.size(), 2u);
  EXPECT_EQ(std::make_tuple(+ffpg[0].id, ffpg[0].Status, ffpg[0].Ejer), std::make_tuple(1u, uint8_t(32), kEgen));
  EXPECT_EQ(std::make_tuple(+ffpg[1].id, ffpg[1].Status, ffpg[1].Ejer), std::make_tuple(2u, uint8_t(32), kAnden));
  EXPECT_EQ(Log(), "");

  while (VinduesListe.hoved) VinduesListeFjern(VinduesListe.hoved->hwnd);
  // Windows the test left on the shared window list were removed just above, so later tests start
  // with an empty list.
  tavo::test::ResetUser();
}

// A plan line the table cannot take leaves no record behind.
TEST_F(TabelSektion, FfpgLineThatFailsLeavesNoRecord) {
  // The middle line stops after its name, which is too few fields for the table.
  const std::string tekst = "#ffpg\n3;Plan C;20240801;20250731;0;7\n4;Plan D\n5;Plan E;20240801;20250731;0;7\n";
  // fmemopen reads the string as a file. The cast is needed only because the mode is read-only.
  FILE *f = fmemopen(const_cast<char *>(tekst.data()), tekst.size(), "rb");
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(LaesImportLinje(f, linje, sizeof linje));
  EXPECT_EQ(ImporterFfpg(f, linje), nullptr);
  fclose(f);
  const auto ffpg = Alle<FfpgRec>(tdffpg, tvffpg);
  ASSERT_EQ(ffpg.size(), 2u);
  EXPECT_EQ(+ffpg[0].id, 3u);
  EXPECT_EQ(+ffpg[1].id, 5u);
}

// A plan section naming no table is passed by up to the next header, and
// the plan tables keep what they hold.
TEST_F(TabelSektion, FfpgOfNoTableIsPassedBy) {
  FfpgRec g{};
  g.id = 99;
  g.Status = 10;
  g.Ejer = kEgen;
  Ny(tdffpg, tvffpg, g);
  // Both header forms, '@' and '#', are passed by in the same way.
  for (const char *hoved : {"@ffukendt", "#ffukendt"}) {
    SCOPED_TRACE(hoved);
    std::string tekst = std::string(hoved) + "\n1;10;Plan\n@ffpgrel\n";
    FILE *f = fmemopen(tekst.data(), tekst.size(), "rb");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(LaesImportLinje(f, linje, sizeof linje));
    ASSERT_EQ(ImporterFfpg(f, linje), linje);
    fclose(f);
    EXPECT_STREQ(linje, "@ffpgrel\n");
    const auto ffpg = Alle<FfpgRec>(tdffpg, tvffpg);
    ASSERT_EQ(ffpg.size(), 1u);
    EXPECT_EQ(+ffpg[0].id, 99u);
  }
}

TEST_F(TabelSektion, LogfilCopiesTheTrimmedLines) {
  const ProgramLog programLog;
  FILE *f = Sektion("logfil.txt", linje);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(ImporterLogfil(f, linje), linje);
  fclose(f);
  EXPECT_EQ(std::string(linje), "@fremmed\n");
  // The copied lines are trimmed and written with CRLF line ends.
  EXPECT_EQ(LaesFil(rod / "log" / "logsrv.txt"), "Serverlog start\r\nlinje to\r\n");
  // No creation error reached the program's own log.
  EXPECT_EQ(LaesFil(rod / "log" / "tavo.log").find("kan ikke oprettes"), std::string::npos);
}

// Where the server's log cannot be made, the program's own log says so; a
// log section running to the end of the file ends the import there.
TEST_F(TabelSektion, LogfilThatCannotBeOpenedIsLoggedAndItsLinesRunToTheEnd) {
  const std::string tekst = "@logfil\nen\nto\n";
  auto Importer = [&] {
    FILE *f = fmemopen(const_cast<char *>(tekst.data()), tekst.size(), "rb");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(LaesImportLinje(f, linje, sizeof linje));
    EXPECT_EQ(ImporterLogfil(f, linje), nullptr);
    fclose(f);
  };
  {
    const ProgramLog programLog;
    // A directory standing at the file's path makes creating the file fail.
    fs::create_directories(rod / "log" / "logsrv.txt");
    Importer();
  }
  // The program log was closed when the scope ended, so the whole message can be read.
  EXPECT_NE(LaesFil(rod / "log" / "tavo.log").find(std::string("** Fejl: ") + StiTab.szdata +
                                                    "log/logsrv.txt kan ikke oprettes"),
            std::string::npos);
  fs::remove(rod / "log" / "logsrv.txt");
  // The second run has no program log open. The path is free now, so the file is made and gets
  // both lines.
  Importer();
  EXPECT_EQ(LaesFil(rod / "log" / "logsrv.txt"), "en\r\nto\r\n");
}

TEST_F(TabelSektion, LogfilThatCannotBeMadeSkipsItsLines) {
  // With the log directory gone, the lines are skipped and the directory is not made again.
  fs::remove_all(rod / "log");
  FILE *f = Sektion("logfil.txt", linje);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(ImporterLogfil(f, linje), linje);
  fclose(f);
  EXPECT_EQ(std::string(linje), "@fremmed\n");
  EXPECT_FALSE(fs::exists(rod / "log"));
}

TEST_F(TabelSektion, OtherInstallationsPlanData) {
  // In every plan table: (status, owner) -> kept.
  const std::vector<std::tuple<int, int, bool>> poster = {
      {10, kEgen, true}, {10, kAnden, false}, {30, kEgen, false}, {210, kEgen, true}, {0, 0, true}, {64, kEgen, true},
  };
  const TabDesc *tabeller[] = {&tdffpertab, &tdfftaltab, &tdffgrund, &tdffpp, &tdffpgrel, &tdffpg};
  for (const TabDesc *pTd : tabeller) {
    const TabDesc *d;
    TabVar *pTv;
    ASSERT_EQ(TabFromName(pTd->Navn, &d, &pTv), 0);
    // Each status and owner pair goes into each table, at records 1 to 6, in this order.
    for (auto [status, ejer, _] : poster) {
      pTv->FoersteLedige = pTv->wRecCnt;
      uint8_t *p = GetRec(pTd, pTv, NewRec(pTd, pTv));
      p[Off(pTd, "Status")] = static_cast<uint8_t>(status);
      p[Off(pTd, "Ejer")] = static_cast<uint8_t>(ejer);
      // Byte 0 is set to 0x5A so the check below can tell a zeroed record from a kept one.
      p[0] = 0x5A;  // something to see whether the record was zeroed
    }
    // The save flag of block 0 is cleared, so the check below sees whether the removal set it
    // again.
    memset(pTv->pfSave, 0, 1);
  }
  SletFremmedePlandata();
  for (const TabDesc *pTd : tabeller) {
    SCOPED_TRACE(pTd->Navn);
    const TabDesc *d;
    TabVar *pTv;
    ASSERT_EQ(TabFromName(pTd->Navn, &d, &pTv), 0);
    for (size_t i = 0; i < poster.size(); ++i)
      EXPECT_EQ(GetRec(pTd, pTv, uint32_t(i + 1))[0], std::get<2>(poster[i]) ? 0x5A : 0) << i;
    // Record 2, status 10 owned by another installation, is the first one freed, so the free mark
    // points at it.
    EXPECT_EQ(pTv->FoersteLedige, 2u);
    EXPECT_NE(pTv->pfSave[0], 0);
  }
}

TEST_F(TabelSektion, OtherInstallationsRowsAndRelations) {
  struct {
    uint32_t status;
    uint8_t ejer;
    uint32_t efter;
  } const raekker[] = {
      {64, kEgen, 64}, {64, kAnden, 0}, {64 | 8 | 16, kAnden, 0}, {32, kAnden, 32}, {0, kAnden, 0}, {96, 0, 0},
  };
  const Uge uger[] = {SkemaPeriode.FoersteUge, SkemaPeriode.SidsteUge};
  const uint32_t datoer[] = {20240801, 20250731};
  for (auto &r : raekker) {
    // Each kind of row goes into the first and the last week of the period, and onto the first and
    // the last date.
    for (Uge u : uger) SkeRaekke(u, r.status, r.ejer);
    for (uint32_t d : datoer) TimRaekke(d, static_cast<uint8_t>(r.status), r.ejer);
  }
  // The statuses 30, 10, 30 and 20 must end up as 0, 10, 0 and 20. Only the 30s are removed, and
  // the free mark drops back to record 1.
  for (int s : {30, 10, 30, 20}) Ny(tdaakrel, tvaakrel, AakrelRec{static_cast<uint8_t>(s), 1, 1});

  // The save flags are cleared, so the check below proves the removal marked the freed rows for
  // saving.
  for (Uge u : uger) SkemabegBucket(u)->pfSave[0] = 0;
  SletFremmedeSkemaraekker();
  for (Uge u : uger) {
    for (size_t i = 0; i < std::size(raekker); ++i) EXPECT_EQ(+Ske(u, uint32_t(i + 1)).Status, raekker[i].efter) << u << " " << i;
    EXPECT_NE(SkemabegBucket(u)->pfSave[0], 0) << "the freed rows are not saved in week " << u;
  }
  // Row 2, status 64 owned by another installation, is still there after the event removal. Time
  // rows change only through SletFremmedeTimoak.
  for (uint32_t d : datoer) EXPECT_EQ(Tim(d, 2).Status, 64 | 0) << "time rows wait for their own call";
  SletFremmedeTimoak();
  for (uint32_t d : datoer)
    for (size_t i = 0; i < std::size(raekker); ++i) EXPECT_EQ(Tim(d, uint32_t(i + 1)).Status, raekker[i].efter) << d << " " << i;
  std::vector<int> aakrel;
  for (uint32_t r = 1; r < tvaakrel.wRecCnt; ++r) aakrel.push_back(Laes<AakrelRec>(tdaakrel, tvaakrel, r).Status);
  EXPECT_EQ(aakrel, (std::vector<int>{0, 10, 0, 20}));
  EXPECT_EQ(tvaakrel.FoersteLedige, 1u);
}

TEST_F(TabelSektion, UnansweredRows) {
  struct {
    const char *navn;
    bool ske;
    uint32_t status;
    bool svar;
  } const tilfaelde[] = {
      {"nothing", true, 0, false},
      {"an event sent and live", true, 64 | 16, true},
      {"an event live, not sent", true, 64, false},
      {"an event sent, not live", true, 16 | 8, false},
      {"a time row sent and live", false, 64 | 16, true},
      {"a time row with its answer", false, 64 | 32, false},
  };
  for (auto &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    // Both row tables are emptied before each case, so only that case's single row is seen.
    TomSkemabeg();
    TomTimoak();
    if (t.ske)
      SkeRaekke(202440, t.status, kEgen);
    else
      TimRaekke(20241010, static_cast<uint8_t>(t.status), kEgen);
    // In these cases only a live row that has been sent (64|16) counts as unanswered. A row that
    // was never sent, a row that is not live, and a row carrying its answer (32) do not.
    EXPECT_EQ(HasUnansweredRows(), t.svar);
  }
}

}  // namespace
