// The plan reports from the menu of the running program on a made school
// with its plan: the dialogs answered as a user would, the reports read back
// with real PDF readers.
#include <filesystem>
#include <set>

#include "../planning/pdf_laeser.h"
#include "KATALOG.h"
#include "MENUKOMMANDO.h"
#include "OPTAEL.h"
#include "RECPRED.h"
#include "TALTAB.h"
#include "opstart_support.h"
#include "planudskrivdlg.h"
#include "tavo/test_dialog.h"

namespace opstarttest {
namespace {

// Each test runs with TMPDIR pointing at a fresh temp folder under the test root, so the PDF files
// the program writes can be listed from that one folder. The shell-execute log also runs for the
// whole test.
class PlanUdskrivFixture : public OpstartTest {
 protected:
  fs::path temp;
  // Holds the TMPDIR value found at SetUp. If it is empty, TearDown removes the variable instead
  // of restoring a value.
  std::string gemtTmp;
  void SetUp() override {
    OpstartTest::SetUp();
    temp = rod_ / "temp";
    fs::create_directories(temp);
    // The old value is read before the override below replaces it.
    if (const char *t = getenv("TMPDIR")) gemtTmp = t;
    setenv("TMPDIR", temp.c_str(), 1);
    tavo::test::StartShellLog();
  }
  void TearDown() override {
    tavo::test::StopShellLog();
    if (gemtTmp.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", gemtTmp.c_str(), 1);
    OpstartTest::TearDown();
  }
  // The record numbers of the first n items of the dialog's list, which it
  // chooses, with the dates given.
  static void Svar(int n, const char *fra, const char *til, std::vector<uint32_t> *valgte) {
    // Registers the handler for the next dialog shown. LB_SETSEL with index -1 first clears every
    // selection, so exactly the first n entries end up chosen. The number after the last space of
    // each entry's text is recorded; for example, an entry ending in " 17" records 17.
    tavo::test::AnswerNextDialog([=](const tavo::test::ShownDialog &d) -> INT_PTR {
      HWND liste = GetDlgItem(d.hwnd, IDC_PLANUDSK_LISTE);
      SendMessageA(liste, LB_SETSEL, FALSE, -1);
      for (int i = 0; i < n; ++i) {
        SendMessageA(liste, LB_SETSEL, TRUE, i);
        char b[400] = "";
        SendMessageA(liste, LB_GETTEXT, i, reinterpret_cast<LPARAM>(b));
        valgte->push_back(static_cast<uint32_t>(std::strtoul(std::strrchr(b, ' ') + 1, nullptr, 10)));
      }
      if (fra) SetDlgItemTextA(d.hwnd, IDC_PLANUDSK_FRA, fra);
      if (til) SetDlgItemTextA(d.hwnd, IDC_PLANUDSK_TIL, til);
      // Sending IDOK closes the dialog as a user's click would. The handler then returns 0.
      SendMessageA(d.hwnd, WM_COMMAND, IDOK, 0);
      return 0;
    });
  }
  // Looks up the employment record and then its employee record, and returns the name bounded by
  // the field's size. It returns an empty string when either record is missing.
  static std::string Navn(uint32_t anfo) {
    const AnfoRec *a = TabRec<AnfoRec>(tvanfo, anfo);
    const MedaRec *m = a ? TabRec<MedaRec>(tvmeda, a->meda_id) : nullptr;
    return m ? std::string(m->Navn, strnlen(m->Navn, sizeof m->Navn)) : "";
  }
};

class MedaPlanProgram : public PlanUdskrivFixture {};

TEST_F(MedaPlanProgram, FromTheMenuOneReportPerEmploymentAndOneKladdeplan) {
  ASSERT_EQ(Start(), kOpstartFortsaet);
  ASSERT_GT(PlanTal.Antal, 0u);
  std::vector<uint32_t> valgte;
  Svar(2, "20260801", "20270731", &valgte);
  // The dialog shown after the selection is cancelled.
  tavo::test::AnswerNextDialog([](const tavo::test::ShownDialog &) -> INT_PTR { return IDCANCEL; });
  MainMenuCommand(hwndHoved, 40278, 0);
  ASSERT_EQ(valgte.size(), 2u);
  EXPECT_TRUE(Bokse().empty());
  const auto filer = pdftest::PdfFiler(temp);
  ASSERT_EQ(filer.size(), 2u);
  // Taking the log here is what the checks below compare against. Restarting it keeps it running
  // for TearDown to stop.
  const auto kald = tavo::test::StopShellLog();
  tavo::test::StartShellLog();
  ASSERT_EQ(kald.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(valgte[i]);
    // TAVO_<time>_<record number>.pdf
    const std::string navn = filer[i].filename().string();
    unsigned long long tid = 0;
    unsigned long nr = 0;
    // Both fields must parse, or the name does not follow the time-and-record-number pattern.
    ASSERT_EQ(std::sscanf(navn.c_str(), "TAVO_%llu_%lu.pdf", &tid, &nr), 2) << navn;
    EXPECT_TRUE(std::find(valgte.begin(), valgte.end(), nr) != valgte.end());
    EXPECT_EQ(kald[i].operation, "open");
    EXPECT_EQ(kald[i].parameters, "/n /s");
    std::string check;
    EXPECT_TRUE(pdftest::QpdfOk(filer[i], &check)) << check;
    const std::string tekst = pdftest::Tekst(filer[i]);
    EXPECT_NE(tekst.find("Periode: 01.08.2026 - 31.07.2027"), std::string::npos) << tekst;
    EXPECT_NE(tekst.find("Total:"), std::string::npos);
    EXPECT_NE(tekst.find(pdftest::Utf8(Navn(static_cast<uint32_t>(nr)))), std::string::npos);
  }
  std::set<std::string> kaldteFiler;
  // Keeps only the text after the last backslash. When there is none, find_last_of gives npos,
  // npos + 1 wraps to 0, and the whole string is kept.
  for (const auto &k : kald) kaldteFiler.insert(k.file.substr(k.file.find_last_of('\\') + 1));
  EXPECT_EQ(kaldteFiler, (std::set<std::string>{filer[0].filename().string(), filer[1].filename().string()}));
  int ansatte = 0;
  // A row counts as one employee when its first cell starts with "Navn: ". rfind with position 0
  // is a prefix test, so two chosen employments should give exactly 2.
  for (const auto &r : pdftest::Csv(Data() / "log" / "kladdeplan.csv"))
    ansatte += !r.empty() && r[0].rfind("Navn: ", 0) == 0;
  EXPECT_EQ(ansatte, 2);
  EXPECT_EQ(Luk(), 0);
}

class PlanOpfoelgningProgram : public PlanUdskrivFixture {};

// The entries of the plan list with actual figures of events or postings.
size_t MedAktuelt() {
  // Holds the plan-figure mutex while reading. The table is indexed from 1 up to and including
  // Antal, and a null PlanTab counts as 0.
  size_t n = 0;
  TagTalMutex();
  for (uint32_t i = 1; PlanTal.PlanTab && i <= PlanTal.Antal; ++i)
    n += PlanTal.PlanTab[i].Aktuel != 0 || PlanTal.PlanTab[i].SkemaLektioner != 0;
  SlipTalMutex();
  return n;
}

TEST_F(PlanOpfoelgningProgram, FromTheMenuOneReportPerEmployment) {
  ASSERT_EQ(Start(), kOpstartFortsaet);
  // The start leaves the actuals out; the follow-up asks for them.
  ASSERT_TRUE(HarEgenPlan);
  EXPECT_EQ(MedAktuelt(), 0u);
  std::vector<uint32_t> valgte;
  // With nullptr the date fields keep what the dialog put in them.
  Svar(2, nullptr, nullptr, &valgte);
  MainMenuCommand(hwndHoved, 40297, 0);
  // A nonzero count here shows the follow-up command filled in the actuals that the start left at
  // 0.
  EXPECT_GT(MedAktuelt(), 0u);
  ASSERT_EQ(valgte.size(), 2u);
  EXPECT_TRUE(Bokse().empty());
  const auto filer = pdftest::PdfFiler(temp);
  ASSERT_EQ(filer.size(), 2u);
  const auto kald = tavo::test::StopShellLog();
  tavo::test::StartShellLog();
  ASSERT_EQ(kald.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    unsigned long long tid = 0;
    unsigned long nr = 0;
    ASSERT_EQ(std::sscanf(filer[i].filename().string().c_str(), "TAVO_%llu_%lu.pdf", &tid, &nr), 2);
    EXPECT_TRUE(std::find(valgte.begin(), valgte.end(), nr) != valgte.end());
    EXPECT_EQ(kald[i].operation, "open");
    std::string check;
    EXPECT_TRUE(pdftest::QpdfOk(filer[i], &check)) << check;
    const std::string tekst = pdftest::Tekst(filer[i]);
    EXPECT_NE(tekst.find("TAVO planopf\xC3\xB8lgning for medarbejder"), std::string::npos) << tekst;
    EXPECT_NE(tekst.find(pdftest::Utf8(Navn(static_cast<uint32_t>(nr)))), std::string::npos);
    EXPECT_NE(tekst.find("Total:"), std::string::npos);
  }
  EXPECT_EQ(Luk(), 0);
}

class PlanNormProgram : public PlanUdskrivFixture {};

TEST_F(PlanNormProgram, FromTheMenuOneReportForAll) {
  ASSERT_EQ(Start(), kOpstartFortsaet);
  std::vector<uint32_t> valgte;
  Svar(3, nullptr, nullptr, &valgte);
  MainMenuCommand(hwndHoved, 40280, 0);
  ASSERT_EQ(valgte.size(), 3u);
  EXPECT_TRUE(Bokse().empty());
  const auto filer = pdftest::PdfFiler(temp);
  ASSERT_EQ(filer.size(), 1u);
  // The single report for all chosen employments carries record number 0 in its file name.
  EXPECT_NE(filer[0].filename().string().find("_0.pdf"), std::string::npos);
  const auto kald = tavo::test::StopShellLog();
  tavo::test::StartShellLog();
  ASSERT_EQ(kald.size(), 1u);
  EXPECT_EQ(kald[0].parameters, "/n /s");
  std::string check;
  EXPECT_TRUE(pdftest::QpdfOk(filer[0], &check)) << check;
  EXPECT_NE(pdftest::Tekst(filer[0]).find("medarbejder opg\xC3\xB8relsesperiode start"), std::string::npos);
  EXPECT_EQ(Luk(), 0);
}

}  // namespace
}  // namespace opstarttest
