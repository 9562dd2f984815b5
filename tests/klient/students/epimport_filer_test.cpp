// The files around an Elevplan import: the numbered copies and their wrap,
// an answer that cannot be opened, a packed answer that does or does not
// unpack, a log that cannot be made, a read-only run, the start-up load,
// and the test import.
#include <zlib.h>

#include <string>
#include <vector>

#include "KROGE.h"
#include "ELEVGITTER.h"
#include "ELEVPLANKMD.h"
#include "ELEVPLANWS.h"
#include "epimport_fixture.h"

using namespace eleventest;

namespace {

// One tg section naming group 502, so HarGruppe(502) tells whether an import actually read this
// answer.
constexpr char kSvar[] = "@tg\n502;Smed, optag 2025;20240601;20240815;20240901;20250630;N;16;8;\n";

class EpImportFiler : public EpImportMappe {
 protected:
  // The dialog script starts recording message boxes, which lets Bokse read them; the base
  // TearDown stops it again.
  void SetUp() override {
    EpImportMappe::SetUp();
    tavo::test::StartDialogScript();
  }

  // Each shown box becomes "caption|text", so one string comparison checks both the caption and
  // the text.
  std::vector<std::string> Bokse() const {
    std::vector<std::string> ud;
    for (const auto &b : tavo::test::MessageBoxesShown()) ud.push_back(b.caption + "|" + b.text);
    return ud;
  }

  // FindElevRec returns a record number, and 0 means the group is absent.
  static bool HarGruppe(uint32_t id) { return FindElevRec(&tdtg, &tvtg, id) != 0; }

  // Writes the text as a single gzip member. A failed ASSERT here returns only from this helper,
  // not from the calling test.
  void Pak(const fs::path &gz, const std::string &tekst) const {
    gzFile f = gzopen(gz.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(gzwrite(f, tekst.data(), static_cast<unsigned>(tekst.size())), static_cast<int>(tekst.size()));
    ASSERT_EQ(gzclose(f), Z_OK);
  }

  // An import whose answer is kept unread: the exchange stays, the user is
  // told once, and nothing was imported or copied.
  void ForventBevaret(const std::string &bokstekst) {
    EXPECT_EQ(EfterImport(), 0);
    EXPECT_FALSE(HarGruppe(502));
    const auto bokse = Bokse();
    ASSERT_EQ(bokse.size(), 1u);
    // Only the first line of the box text is compared, because the text may continue after it.
    EXPECT_EQ(bokse[0].substr(0, bokse[0].find('\n')), bokstekst);
    EXPECT_FALSE(fs::exists(Fil("ep_imp.dat_1.txt")));
    // The copy counter still holds 1, the number the first copies would have been given.
    EXPECT_EQ(GlobalIndstillinger.ep_filnummer, 1);
  }
};

TEST_F(EpImportFiler, NumberedCopiesWrapAtTheMaximum) {
  // Copies of this run are numbered 19. The counter then reaches the maximum of 20 and wraps to 0.
  GlobalIndstillinger.ep_filnummer = 19;
  GlobalIndstillinger.ep_maxnummer = 20;
  SkrivFil(LogFil(), "forrige log\r\n");
  // An older copy with the same number is overwritten by the previous log.
  SkrivFil(rod / "log" / "EP_IMPORT.LOG_19.txt", "gammel kopi");
  SkrivFil(Fil("ep_exp.dat"), "@HentAlt\n");
  SkrivSvar(kSvar);
  ImportElevplan();
  // The previous log is moved into the numbered copy before the new log is started.
  EXPECT_EQ(LaesFil(rod / "log" / "EP_IMPORT.LOG_19.txt"), "forrige log\r\n");
  EXPECT_EQ(LaesFil(Fil("ep_imp.dat_19.txt")), kSvar);
  EXPECT_EQ(LaesFil(Fil("ep_exp.dat_19.txt")), "@HentAlt\n");
  EXPECT_FALSE(fs::exists(Fil("ep_imp.dat")));
  EXPECT_FALSE(fs::exists(Fil("ep_exp.dat")));
  EXPECT_EQ(GlobalIndstillinger.ep_filnummer, 0);
  // The counter is also written to the ini file. The -1 default would show that the key is
  // missing.
  EXPECT_EQ(GetPrivateProfileIntA("elevplan", "ep_filnummer", -1, StiTab.szini), 0);
  EXPECT_TRUE(HarGruppe(502));

  // The next run's copies are numbered 0; without a request file only the
  // answer is copied.
  VentPaaGruppeopslag();
  SkrivSvar(kSvar);
  ImportElevplan();
  EXPECT_TRUE(fs::exists(Fil("ep_imp.dat_0.txt")));
  EXPECT_TRUE(fs::exists(rod / "log" / "EP_IMPORT.LOG_0.txt"));
  EXPECT_FALSE(fs::exists(Fil("ep_exp.dat_0.txt")));
  EXPECT_EQ(GlobalIndstillinger.ep_filnummer, 1);
  EXPECT_EQ(EfterImport(), 2);
}

TEST_F(EpImportFiler, ReadOnlyRunsAndMissingAnswersImportNothing) {
  // With no answer file, nothing runs: not even a log is created.
  ImportElevplan();
  EXPECT_FALSE(fs::exists(LogFil()));
  EXPECT_EQ(EfterImport(), 0);

  // In a read-only run, the answer stays in place, and there is no log and no message box.
  GlobalIndstillinger.skemalaast = 1;
  SkrivSvar(kSvar);
  ImportElevplan();
  EXPECT_TRUE(fs::exists(Fil("ep_imp.dat")));
  EXPECT_FALSE(fs::exists(LogFil()));
  EXPECT_FALSE(HarGruppe(502));
  EXPECT_EQ(EfterImport(), 0);
  EXPECT_TRUE(Bokse().empty());
}

TEST_F(EpImportFiler, AnAnswerThatCannotBeOpenedIsKept) {
  // A folder of that name: CI runs as root, whom file permissions do not
  // stop.
  fs::create_directories(Fil("ep_imp.dat"));
  // The folder named like the answer cannot be opened as a file, and it survives the run.
  ImportElevplan();
  EXPECT_TRUE(fs::is_directory(Fil("ep_imp.dat")));
  ForventBevaret("Elevplan import|Svarfilen fra Elevplan kan ikke åbnes:");
}

TEST_F(EpImportFiler, ALogThatCannotBeMadeKeepsTheAnswer) {
  fs::remove_all(rod / "log");
  SkrivSvar(kSvar);
  ImportElevplan();
  // The unread answer keeps its exact bytes.
  EXPECT_EQ(LaesFil(Fil("ep_imp.dat")), kSvar);
  ForventBevaret("Elevplan import|Elevplans importlog kan ikke oprettes:");
}

TEST_F(EpImportFiler, APackedAnswerIsUnpackedFirst) {
  // Only the packed answer exists. Afterwards the .gz file, the unpacked file and the .gemtmp
  // temporary file are all gone, and the copy holds the unpacked text.
  Pak(Fil("ep_imp.dat.gz"), kSvar);
  ImportElevplan();
  EXPECT_TRUE(HarGruppe(502));
  EXPECT_FALSE(fs::exists(Fil("ep_imp.dat.gz")));
  EXPECT_FALSE(fs::exists(Fil("ep_imp.dat")));
  EXPECT_FALSE(fs::exists(Fil("ep_imp.dat.gemtmp")));
  EXPECT_EQ(LaesFil(Fil("ep_imp.dat_1.txt")), kSvar);
  EXPECT_EQ(EfterImport(), 1);
  EXPECT_TRUE(Bokse().empty());
}

TEST_F(EpImportFiler, APackedAnswerInTwoMembersWithTrailingBytesUnpacks) {
  const std::string a = "@tg\n502;Smed;20240601;20240815;20240901;20250630;N;0;0;\n";
  const std::string b = "503;Maler;20240601;20240815;20240901;20250630;N;0;0;\n";
  Pak(rod / "a.gz", a);
  Pak(rod / "b.gz", b);
  // Two gzip members are concatenated and followed by non-gzip bytes. The expected result is both
  // texts joined, with "slut" dropped.
  SkrivFil(Fil("ep_imp.dat.gz"), LaesFil(rod / "a.gz") + LaesFil(rod / "b.gz") + "slut");
  ImportElevplan();
  EXPECT_EQ(LaesFil(Fil("ep_imp.dat_1.txt")), a + b);
  EXPECT_TRUE(HarGruppe(502));
  EXPECT_TRUE(HarGruppe(503));
}

TEST_F(EpImportFiler, APackedAnswerThatDoesNotUnpackIsKept) {
  // The padding lengthens the packed file, so the halved and overwritten variants below are cut or
  // damaged inside it.
  Pak(rod / "hel.gz", std::string(kSvar) + std::string(5000, 'x'));
  const std::string hel = LaesFil(rod / "hel.gz");
  const struct {
    const char *navn;
    std::string bytes;
  } tabel[] = {
      {"empty", ""},
      {"not gzip", "@tg\n502;Smed\n"},
      {"cut short", hel.substr(0, hel.size() / 2)},
      {"damaged", hel.substr(0, 12) + std::string(40, '\xff') + hel.substr(52)},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    // TearDown followed by SetUp gives each case a fresh folder and fresh settings.
    TearDown();
    SetUp();
    SkrivFil(Fil("ep_imp.dat.gz"), t.bytes);
    ImportElevplan();
    // The packed answer is left byte for byte as it was written.
    EXPECT_EQ(LaesFil(Fil("ep_imp.dat.gz")), t.bytes);
    EXPECT_FALSE(fs::exists(Fil("ep_imp.dat")));
    EXPECT_FALSE(fs::exists(Fil("ep_imp.dat.gemtmp")));
    ForventBevaret("Elevplan import|Svarfilen fra Elevplan kan ikke pakkes ud:");
  }
}

TEST_F(EpImportFiler, TheStartUpLoadImportsAWaitingAnswerAndSaves) {
  // The hooks make the start-up load run the answer import.
  InstallerEpImportKroge();
  SkrivSvar(kSvar);
  StartHentAlleData();
  EXPECT_EQ(EfterImport(), 1);
  EXPECT_TRUE(fs::exists(Fil("ep_imp.dat_1.txt")));
  // Saved: the group is in the file the next start loads.
  ResetTab(&tdtg, &tvtg, 0);
  ASSERT_EQ(LoadTab(&tdtg, &tvtg), 0);
  tvtg.fSorter = 1;
  const uint32_t r = FindElevRec(&tdtg, &tvtg, 502);
  ASSERT_NE(r, 0u);
  // Status 10 is the live state. The unary + prints the field as a number.
  EXPECT_EQ(+TgRecNr(r)->Status, 10);
}

// ---- The test import ----

constexpr char kTestFil[] =
    "@tg\n1;Testgruppe;20240601;20240815;20240901;20250630;N;0;0;\n"
    "@la\n11;1;Testhold;20240902;20250627;10\n"
    "@elev\n21;1;Test Elev;0101011234;1;2;T;x;y\n"
    "@NyTilmelding\n1;OK;21;11;a;b;c\n";

TEST_F(EpImportFiler, TheTestImportReplacesItsDataAndTouchesNoExchangeFile) {
  // The test file is placed with SkrivIni, not as the exchange answer.
  SkrivIni("ep_imp_test.dat", kTestFil);
  SkrivFil(LogFil(), "forrige log\r\n");
  // Running twice shows that the second import replaces the test data instead of adding to it: one
  // enrolment and one active activity each time.
  for (int gang = 0; gang < 2; ++gang) {
    ImportElevplanTest();
    EXPECT_TRUE(HarGruppe(1));
    EXPECT_EQ(Tilmeldinger(), (std::multiset<std::pair<uint32_t, uint32_t>>{{21, 1}}));
    uint32_t hold = 0;
    for (uint32_t r = 1; r < tvla.wRecCnt; ++r) hold += ElevTabAktiv(LaRecNr(r)->Status);
    EXPECT_EQ(hold, 1u);
  }
  // Answer sections are sections without a table here.
  EXPECT_NE(Log().find("\"NyTilmelding\":1.1"), std::string::npos);
  // No numbered copy is made, the counter is untouched and no continuation is counted.
  EXPECT_FALSE(fs::exists(rod / "log" / "EP_IMPORT.LOG_1.txt"));
  EXPECT_EQ(GlobalIndstillinger.ep_filnummer, 1);
  EXPECT_EQ(EfterImport(), 0);
  EXPECT_TRUE(fs::exists(Fil("tg.DAT")) || fs::exists(Fil("tg.dat")));
}

TEST_F(EpImportFiler, KeyIReplacesTheTestDataFromTheTestFile) {
  InstallerEpImportKroge();
  // Group 501 and its activity 5001 must survive, while group 1's old activity 99 gives way to
  // activity 11 from the file.
  const uint32_t egen = NyTg(501, 'U');
  NyLa(egen, 5001, "Smed");
  NyLa(NyTg(1, 'L'), 99, "Gammelt testhold");
  SkrivIni("ep_imp_test.dat", kTestFil);
  ElevPlanWS *ws = NytElevPlanWS('K', 1);
  ASSERT_NE(ws, nullptr);
  int tegn = 0;
  // Key 'I' is sent twice, with 1 and then 2 in the same argument, and both calls return 1.
  EXPECT_EQ(ElevPlanKommando(ws, 'I', 0, 0, 0, 0, 1, &tegn), 1);
  EXPECT_EQ(ElevPlanKommando(ws, 'I', 0, 0, 0, 0, 2, &tegn), 1);
  FrigivElevPlanWS(ws);
  std::multiset<std::pair<uint32_t, uint32_t>> hold;  // (id, group id)
  for (uint32_t r = 1; r < tvla.wRecCnt; ++r)
    if (ElevTabAktiv(LaRecNr(r)->Status)) hold.insert({+LaRecNr(r)->id, +ElevRef(TgRecNr, LaRecNr(r)->tg_id).id});
  // Only the untouched activity and the one from the file are active.
  EXPECT_EQ(hold, (std::multiset<std::pair<uint32_t, uint32_t>>{{5001, 501}, {11, 1}}));
  EXPECT_EQ(Tilmeldinger(), (std::multiset<std::pair<uint32_t, uint32_t>>{{21, 1}}));
}

TEST_F(EpImportFiler, ATestImportWithoutItsFileStillSaves) {
  // Even without its file, the test import saves the tables and creates the log.
  ImportElevplanTest();
  EXPECT_TRUE(fs::exists(Fil("tg.DAT")) || fs::exists(Fil("tg.dat")));
  EXPECT_TRUE(fs::exists(LogFil()));
}

TEST_F(EpImportFiler, AReadOnlyTestImportStaysInMemory) {
  GlobalIndstillinger.skemalaast = 1;
  SkrivIni("ep_imp_test.dat", kTestFil);
  ImportElevplanTest();
  EXPECT_TRUE(HarGruppe(1));
  // The group exists in memory, but the data and log folders stay empty.
  EXPECT_TRUE(fs::is_empty(rod / "data"));
  EXPECT_TRUE(fs::is_empty(rod / "log"));
}

}  // namespace
