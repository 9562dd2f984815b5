// The plan CSV export: the file read back with Python's csv module, the
// file dialog and its answers, the columns in view, the rows of each view,
// and the message boxes of an export that cannot run.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BESKEDER.h"
#include "CSVCELLE.h"
#include "KROGE.h"
#include "MENUKOMMANDO.h"
#include "PLANCSV.h"
#include "PLANTEKST.h"
#include "STITAB.h"
#include "VINDUER.h"
#include "pathmap.h"
#include "plan_fixtur.h"
#include "tavo/test_dialog.h"
#include "tavo/test_user.h"
#include "windows.h"

using namespace plantest;
namespace fs = std::filesystem;

namespace {

using Raekker = std::vector<std::vector<std::string>>;

// Window procedure for both test windows: it answers REL_PLAN_TILSTAND with the pointer kept in
// GWLP_USERDATA, which AabnPlanVindue sets to &plan. That is how the export reaches the plan state
// through the window. Every other message goes to DefWindowProcA.
LRESULT CALLBACK PlanTestVindue(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == REL_PLAN_TILSTAND) return GetWindowLongPtrA(hwnd, GWLP_USERDATA);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The cell functions' text as the file holds it.
std::string Ren(std::string s) {
  // Drops every blank, CR and LF and keeps every other character in order, so "a b\r\n" becomes
  // "ab".
  std::string u;
  for (char c : s)
    if (c != ' ' && c != '\r' && c != '\n') u += c;
  return u;
}

// CsvCelle wraps the text in double quotes and doubles each quote inside it. It adds a tab only
// when the flag is true, so "4\"b" with a tab becomes "\"4\"\"b\"\t", and an empty text gives just
// the two quotes.
TEST(PlanCsvCelle, QuotesDoubleAndCellsAreCleaned) {
  struct Tilfaelde {
    const char *tekst;
    bool tab;
    const char *ud;
  };
  const Tilfaelde tabel[] = {
      {"abc", true, "\"abc\"\t"},
      {"", false, "\"\""},
      {"4\"b", true, "\"4\"\"b\"\t"},
      {"\"\"", false, "\"\"\"\"\"\""},
  };
  for (const Tilfaelde &t : tabel) {
    std::string ud;
    CsvCelle(ud, t.tekst, t.tab);
    EXPECT_EQ(ud, t.ud) << t.tekst;
  }
  std::string ud;
  // A null text gives the same empty quoted cell as "".
  CsvCelle(ud, nullptr, false);
  EXPECT_EQ(ud, "\"\"");
  // A stored field without its terminator ends at its size.
  const char felt[3] = {'a', 'b', 'c'};
  ud.clear();
  // The overload with a length stops after 2 characters, so only "ab" is quoted even though the
  // array has no terminator.
  CsvCelle(ud, felt, 2, false);
  EXPECT_EQ(ud, "\"ab\"");
}

// Fixture with one group, two periods, an activity, two subjects and one teacher. The plan has a
// heading row, a subject row with the teacher, a copy of that row and a subject row without a
// teacher. A parent window is passed to each export, and dialogs are scripted.
class PlanCsv : public PlanFixtur {
 protected:
  // Record ids that SetUp fills in and the tests pass to Raekke, R and the row checks.
  uint32_t akti = 0, ma = 0, da = 0, anfo = 0;
  // Plan row numbers from Raekke; kopi is the copy of medLaerer that the export must leave out.
  uint32_t hoved = 0, medLaerer = 0, udenLaerer = 0, kopi = 0;
  HWND forael = 0, vindue = 0;
  fs::path hjem;
  std::string gemtHjem;

  // Clearing PlanCsvSti means the first export of each test asks for a file name. HOME points at a
  // temporary home with a Documents folder, so the proposed file lands under rod/hjem/Documents.
  void SetUp() override {
    PlanFixtur::SetUp();
    PlanCsvSti[0] = 0;
    hjem = rod / "hjem";
    fs::create_directories(hjem / "Documents");
    const char *h = getenv("HOME");
    gemtHjem = h ? h : "";
    setenv("HOME", hjem.c_str(), 1);
    NyPeriode(gruppe, 202431, 202452);
    NyPeriode(gruppe, 202501, 202531, 1);
    VaelgGruppe(gruppe);
    akti = NyAkti("1a Ma", "Mat");
    ma = NySkfa("MA", 'A', "Matematik");
    da = NySkfa("DA", 'A', "Dansk");
    anfo = NyAnfo("ABC", "1", "Anne Berg");
    IPlan(akti, anfo);
    hoved = Raekke(PLAN_AKTI, akti, 0, 0);
    medLaerer = Raekke(PLAN_FAG, akti, ma, anfo);
    udenLaerer = Raekke(PLAN_FAG, akti, da, 0);
    kopi = Raekke(PLAN_FAG, akti, ma, anfo);
    // Marking the row as a copy of medLaerer is what makes the export skip it: the first test
    // expects three data rows, not four.
    R(kopi).KopiAf = medLaerer;
    // 12 with the 0x40000000 bit set; the export must write only the 12.
    R(medLaerer).Budget = 0x40000000u | 12;
    // 35 and 120 in the two weeks of 202501 and 202502; the first test expects them as "3,5" and
    // "12".
    T(medLaerer, 202501).Lektioner = 35;
    T(medLaerer, 202502).Lektioner = 120;
    T(hoved, 202501).Lektioner = 35;
    T(hoved, 202502).Lektioner = 120;
    // The sums are set by hand to 35 + 120 = 155 so the right-panel cells have a value to show.
    R(medLaerer).SumLektioner = R(hoved).SumLektioner = 155;
    R(medLaerer).PerTab[2].Lektioner = R(hoved).PerTab[2].Lektioner = 155;
    // Export order of the rows; kopi sits between the rows that are exported.
    Orden({hoved, medLaerer, kopi, udenLaerer});
    Venstre({21, 22, 23, 25});
    // Middle columns; the {33, 0, week} entries are the two week columns that the second test
    // scrolls to.
    Kolonner({{31}, {32, 1}, {32, 2}, {33, 0, 202501}, {33, 0, 202502}});
    Hoejre({41, 42, 43});

    // The same class serves the top-level parent and the child plan window, so both answer
    // REL_PLAN_TILSTAND.
    WNDCLASSA wc{};
    wc.lpfnWndProc = PlanTestVindue;
    wc.lpszClassName = "PlanCsvTestVindue";
    RegisterClassA(&wc);
    forael = CreateWindowExA(0, "PlanCsvTestVindue", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 0, nullptr);
    // From here on every dialog must be answered by the script; TearDown fails the test if
    // DialogFailures is not empty.
    tavo::test::StartDialogScript();
  }
  void TearDown() override {
    // The child plan window is removed from the window list and destroyed before its parent.
    LukPlanVindue();
    if (forael) DestroyWindow(forael);
    EXPECT_TRUE(tavo::test::DialogFailures().empty());
    tavo::test::StopDialogScript();
    // Restores HOME and the remembered path so no later test inherits them.
    setenv("HOME", gemtHjem.c_str(), 1);
    PlanCsvSti[0] = 0;
    PlanFixtur::TearDown();
  }
  void AabnPlanVindue() {
    // The menu id kPlanVindueType, the plan pointer and the window list entry are what let
    // ExportPlanCsv find this child as the plan window.
    vindue = CreateWindowExA(0, "PlanCsvTestVindue", "", WS_CHILD, 0, 0, 100, 100, forael,
                             static_cast<HMENU>(kPlanVindueType), 0, nullptr);
    SetWindowLongPtrA(vindue, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&plan));
    VinduesListeTilfoej(vindue);
  }
  void LukPlanVindue() {
    // Tests that never open the window, or that close it themselves, leave vindue at 0.
    if (!vindue) return;
    VinduesListeFjern(vindue);
    DestroyWindow(vindue);
    vindue = 0;
  }
  // The next file dialog takes the name it proposes.
  void SvarForeslaaetNavn(std::string *titel = nullptr) {
    // Records the caption if asked and presses Enter, so the dialog keeps the file name it
    // proposes.
    tavo::test::AnswerNextDialog([titel](const tavo::test::ShownDialog &d) -> INT_PTR {
      if (titel) *titel = d.caption;
      tavo::test::PressKey(VK_RETURN);
      return 0;
    });
  }
  // Where the dialog's proposed name lands under the temporary HOME.
  fs::path Dokument() const { return hjem / "Documents" / "Plan.csv"; }

  // The file as Python's csv module reads it: tab-separated, Windows-1252.
  Raekker Laes(const fs::path &fil) {
    // A Python script parses the file with csv.reader and writes each row back with its cells
    // joined by 0x1f, one row per line, so C++ can split it without CSV rules.
    const fs::path script = rod / "laes.py", ud = rod / "laest.txt";
    std::ofstream(script) << "import csv, sys\n"
                             "with open(sys.argv[1], newline='', encoding='cp1252') as f, \\\n"
                             "     open(sys.argv[2], 'w', newline='', encoding='cp1252') as u:\n"
                             "    for row in csv.reader(f, delimiter='\\t'):\n"
                             "        u.write('\\x1f'.join(row) + '\\n')\n";
    const std::string kommando = std::string(TAVO_PYTHON) + " '" + script.string() + "' '" + fil.string() + "' '" +
                                 ud.string() + "'";
    // A non-zero exit status means Python could not read the file, for example because it is
    // missing or not valid Windows-1252.
    EXPECT_EQ(std::system(kommando.c_str()), 0) << kommando;
    Raekker r;
    std::ifstream ind(ud, std::ios::binary);
    for (std::string linje; std::getline(ind, linje);) {
      std::vector<std::string> celler;
      // An empty line becomes a row with no cells, as the blank third line of the export expects.
      if (!linje.empty()) {
        std::stringstream s(linje);
        for (std::string c; std::getline(s, c, '\x1f');) celler.push_back(c);
        // getline yields no field after a trailing separator, so the last empty cell is added by
        // hand. "a\x1f" gives {"a", ""}, not {"a"}.
        if (linje.back() == '\x1f') celler.push_back("");
      }
      r.push_back(celler);
    }
    return r;
  }
  // The cells the export must write for a row, from the cell functions.
  std::vector<std::string> TalCeller(uint32_t raekke) {
    std::vector<std::string> v;
    char tekst[kPlanTekstLen];
    for (uint32_t p = plan.StyrX.Pos.Foerste; p < plan.StyrX.Pos.Foerste + plan.StyrX.Pos.Synlige; ++p) {
      PlanCelleTekst(&plan, plan.StyrX.ObjTab[p], raekke, tekst, nullptr);
      v.push_back(Ren(tekst));
    }
    for (uint32_t p = 1; p <= plan.HoejreAntal; ++p) {
      PlanSumTekst(&plan, p, raekke, tekst, nullptr);
      v.push_back(Ren(tekst));
    }
    return v;
  }
  // Joins the left-panel cells written out in a test with the cells from TalCeller.
  static std::vector<std::string> Plus(std::vector<std::string> a, const std::vector<std::string> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
};

TEST_F(PlanCsv, TheFileReadsBackAsTheWindowShowsIt) {
  AabnPlanVindue();
  std::string titel;
  SvarForeslaaetNavn(&titel);
  // No PlanCsvSti is set, so the export shows the save dialog and the script accepts the proposed
  // name.
  ExportPlanCsv(forael);
  EXPECT_EQ(titel, "Gem plan csv fil");
  ASSERT_TRUE(fs::exists(Dokument()));
  const Raekker r = Laes(Dokument());
  // Two heading lines, a blank line, the column headers and three data rows.
  ASSERT_EQ(r.size(), 7u);
  EXPECT_EQ(r[0], (std::vector<std::string>{"Plan gruppe: Fag 24/25"}));
  EXPECT_EQ(r[1], (std::vector<std::string>{"Periode: 20240801-20250731"}));
  EXPECT_TRUE(r[2].empty());
  // The left panel from its second visible column; headers lose their
  // blanks and line breaks.
  EXPECT_EQ(r[3], (std::vector<std::string>{"Aktiviteter", "M1", "Bud", "31-31", "31-52", "01-31", "2501", "02",
                                            "SumPlan", "Bud", "BudDif"}));
  // The copy is not exported; each row has one cell per visible column.
  EXPECT_EQ(r[4], Plus({"1a Ma, Mat", "", ""}, TalCeller(hoved)));
  EXPECT_EQ(r[5], Plus({"  MA    A Matematik      ", "ABC", "12"}, TalCeller(medLaerer)));
  EXPECT_EQ(r[6], Plus({"  DA    A Dansk          ", "", ""}, TalCeller(udenLaerer)));
  // Index 6 is the week 202501 column: 35 comes out as 3,5. Index 7, the week 202502 column, holds
  // 120 as 12.
  EXPECT_EQ(r[5][6], "3,5");
  EXPECT_EQ(r[5][7], "12");
  EXPECT_EQ(r[5][9], "12");  // the budget without its derived flag
}

TEST_F(PlanCsv, TheViewDecidesTheRowsAndTheColumnsInViewTheCells) {
  AabnPlanVindue();
  // With the path preset, the export asks nothing and writes to rod/log/Plan.csv.
  strcpy(PlanCsvSti, (DataMappeNavn(rod) + "log\\Plan.csv").c_str());
  const fs::path fil = rod / "log" / "Plan.csv";
  // Only the columns scrolled into view: the two week columns.
  plan.StyrX.Pos.Foerste = 4;
  // Positions 4 and 5 of ObjTab, which the headers show as 2501 and 02.
  plan.StyrX.Pos.Synlige = 2;
  // Subject rows without a teacher only.
  plan.FagVisning = 2;
  ExportPlanCsv(forael);
  Raekker r = Laes(fil);
  // Headings, the activity row and the one subject row without a teacher.
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[3], (std::vector<std::string>{"Aktiviteter", "M1", "Bud", "2501", "02", "SumPlan", "Bud", "BudDif"}));
  EXPECT_EQ(r[4][0], "1a Ma, Mat");
  EXPECT_EQ(r[5], Plus({"  DA    A Dansk          ", "", ""}, TalCeller(udenLaerer)));

  // Teachers only.
  plan.FagVisning = 1;
  ExportPlanCsv(forael);
  r = Laes(fil);
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[5][1], "ABC");
  // Index 3 is now the first visible middle column, week 202501.
  EXPECT_EQ(r[5][3], "3,5");

  // The view by employee: the employee heading and the subject row under it.
  const uint32_t medaR = Raekke(PLAN_MEDA, 0, 0, anfo);
  plan.Visning = 'M';
  Orden({medaR, medLaerer, udenLaerer});
  ExportPlanCsv(forael);
  r = Laes(fil);
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[3][0], "Medarbejdere");
  EXPECT_EQ(r[4][0], "ABC , Anne Berg");
  EXPECT_EQ(r[5][0], "   MA    Matematik  - 1a Ma       ");

  // A row whose employee record is gone keeps its name cell, empty, so the
  // cells after it stay under their headings.
  Rec<AnfoRec>(tvanfo, anfo)->meda_id = 999;
  ExportPlanCsv(forael);
  r = Laes(fil);
  ASSERT_EQ(r.size(), 6u);
  // The empty name cell is still written, so the row has as many cells as the header.
  EXPECT_EQ(r[4].size(), r[3].size());
  EXPECT_EQ(r[4][0], "");
}

TEST_F(PlanCsv, EachViewExportsItsOwnRows) {
  // A second group with the same dates, used to check that rows of other groups stay out.
  const uint32_t andenGruppe = NyGruppe("Y", kEgen, 20240801, 20250731);
  const uint32_t foer = NyAkti("Foer", "F", 20230801, 20240731);
  // The activities on either side of the group's dates test both inclusive bounds, 20240801 and
  // 20250731.
  const uint32_t slutterFoersteDag = NyAkti("Slut", "S", 20230801, 20240801);
  const uint32_t starterSidsteDag = NyAkti("Start", "T", 20250731, 20260731);
  const uint32_t efter = NyAkti("Efter", "E", 20250801, 20260731);
  const uint32_t udenfor = NyAkti("Udenfor", "U");
  const uint32_t anden = NyAnfo("DEF", "2", "Dorte Friis");
  // udenfor is left out of the plan on purpose.
  for (uint32_t a : {akti, foer, slutterFoersteDag, starterSidsteDag, efter}) IPlan(a);
  IPlan(0, anfo);
  IPlan(0, anden);
  struct Tilfaelde {
    const char *navn;
    char visning;
    uint32_t raekke;
    bool med;
  };
  const Tilfaelde tabel[] = {
      {"heading", 'A', hoved, true},
      {"activity ending the day before the group", 'A', Raekke(PLAN_AKTI, foer, 0, 0), false},
      {"activity ending on the group's first day", 'A', Raekke(PLAN_AKTI, slutterFoersteDag, 0, 0), true},
      {"activity starting on the group's last day", 'A', Raekke(PLAN_AKTI, starterSidsteDag, 0, 0), true},
      {"activity starting the day after", 'A', Raekke(PLAN_AKTI, efter, 0, 0), false},
      {"own activity not in the plan", 'A', Raekke(PLAN_AKTI, udenfor, 0, 0), false},
      {"another installation's activity not in the plan", 'A',
       Raekke(PLAN_FREMMED_AKTI, udenfor, 0, 0, 0, kAnden), true},
      {"another group's heading", 'A', Raekke(PLAN_AKTI, akti, 0, 0, 0, kEgen, andenGruppe), false},
      {"hours row in the activity view", 'A', Raekke(PLAN_OPG_TIMER, akti, 0, anfo), false},
      {"no row", 'A', 0, false},
      {"second employee only", 'M', Raekke(PLAN_FAG, akti, ma, 0, anden), true},
      {"task heading", 'O', Raekke(PLAN_OPG_AKTI, akti, 0, 0), true},
      {"task heading without activity", 'O', Raekke(PLAN_OPG_AKTI, 0, 0, 0), false},
      {"another group's task heading", 'O', Raekke(PLAN_OPG_AKTI, akti, 0, 0, 0, kEgen, andenGruppe), false},
      {"hours row without employee", 'O', Raekke(PLAN_OPG_TIMER, akti, 0, 0), false},
      {"subject row in the task view", 'O', medLaerer, false},
      {"unknown view", 'X', hoved, false},
  };
  for (const Tilfaelde &t : tabel) {
    plan.Visning = t.visning;
    // PlanCsvRaekkeMed alone decides each case under the view set just above.
    EXPECT_EQ(PlanCsvRaekkeMed(&plan, t.raekke), t.med) << t.navn;
  }
  // An hours row made last, so that its employee has no row after it; and
  // then as the group's only row.
  const uint32_t timer = Raekke(PLAN_OPG_TIMER, akti, 0, anden);
  plan.Visning = 'O';
  EXPECT_TRUE(PlanCsvRaekkeMed(&plan, timer));
  // Moves every earlier row to the other group, leaving the hours row as the only row of its own
  // group.
  for (uint32_t r = 1; r < timer; ++r) R(r).ffpg_id = andenGruppe;
  EXPECT_TRUE(PlanCsvRaekkeMed(&plan, timer));
}

// An hours row's name cell names what the view does not group it by.
TEST_F(PlanCsv, AnHoursRowsNameCellFollowsTheView) {
  // An hours row for the activity and the teacher; its two labels must differ for the view check
  // to mean anything.
  const uint32_t timer = Raekke(PLAN_OPG_TIMER, akti, 0, anfo);
  std::string akt, meda;
  PlanAktiLabel(&plan, timer, akt);
  PlanMedaLabel(&plan, timer, meda);
  ASSERT_NE(akt, meda);
  struct Tilfaelde {
    char visning;
    std::string celle;
  };
  // In the 'A' view the name cell is an empty quoted cell followed by a tab.
  const Tilfaelde tabel[] = {{'M', akt}, {'O', meda}, {'A', "\"\"\t"}};
  for (const Tilfaelde &t : tabel) {
    plan.Visning = t.visning;
    std::string ud;
    // The range 2 to 2 covers only the name column.
    PlanCsvVenstreCeller(&plan, 2, 2, timer, ud);  // the name column
    EXPECT_EQ(ud, t.celle) << t.visning;
  }
}

TEST_F(PlanCsv, ARightPanelWithOneOrNoColumnInView) {
  AabnPlanVindue();
  strcpy(PlanCsvSti, (DataMappeNavn(rod) + "log\\Plan.csv").c_str());
  Orden({hoved});
  struct Tilfaelde {
    uint32_t synlige;
    std::vector<std::string> hoejre;
  };
  // Without a right panel the last week cell keeps its tab.
  const Tilfaelde tabel[] = {{0, {""}}, {1, {"SumPlan"}}};
  for (const Tilfaelde &t : tabel) {
    // Only the right panel's visible count changes; the middle columns stay as SetUp left them.
    plan.StyrRX.Pos.Synlige = t.synlige;
    ExportPlanCsv(forael);
    const Raekker r = Laes(rod / "log" / "Plan.csv");
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[3], Plus({"Aktiviteter", "M1", "Bud", "31-31", "31-52", "01-31", "2501", "02"}, t.hoejre));
    // The row keeps the header's cell count in both cases.
    EXPECT_EQ(r[4].size(), r[3].size());
  }
}

TEST_F(PlanCsv, ALogFolderPathThatLeavesNoRoomForTheFileSaysSo) {
  const std::string gemt = StiTab.szdata;
  AabnPlanVindue();
  Orden({hoved});
  struct Tilfaelde {
    size_t laengde;  // of the data folder's name; "log\Plan.csv" follows it
    bool forLang;
  };
  // "log\Plan.csv" is 12 characters. MAX_PATH - 13 + 12 = MAX_PATH - 1 leaves room for the
  // terminator; MAX_PATH - 12 does not.
  const Tilfaelde tabel[] = {{MAX_PATH - 13, false}, {MAX_PATH - 12, true}};
  size_t bokse = 0;
  for (const Tilfaelde &t : tabel) {
    std::string mappe = DataMappeNavn(rod) + "m\\";
    // Pads with 'm' before the final "m\" until the folder name is exactly laengde characters.
    mappe.insert(mappe.size() - 2, t.laengde - mappe.size(), 'm');
    snprintf(StiTab.szdata, sizeof StiTab.szdata, "%s", mappe.c_str());
    // Cancelling sends the export to the log folder under the data folder just set.
    tavo::test::AnswerNextDialog([](const tavo::test::ShownDialog &) -> INT_PTR { return IDCANCEL; });
    ExportPlanCsv(forael);
    const auto vist = tavo::test::MessageBoxesShown();
    // Each case must show exactly one new message box.
    ASSERT_EQ(vist.size(), ++bokse) << t.laengde;
    // The shorter one fits, but its folder does not exist.
    EXPECT_EQ(vist.back().text.find("for lang") != std::string::npos, t.forLang) << vist.back().text;
  }
  // Restores the data folder for the rest of the tests.
  snprintf(StiTab.szdata, sizeof StiTab.szdata, "%s", gemt.c_str());
}

TEST_F(PlanCsv, EachEmployeeColumnHoldsItsOwnEmployee) {
  const uint32_t anden = NyAnfo("DEF", "2", "Dorte Friis");
  IPlan(akti, anfo);
  R(medLaerer).Medarbejder2 = anden;
  // Column 24 in place of 25 puts the second employee column in view.
  Venstre({21, 22, 23, 24});
  AabnPlanVindue();
  strcpy(PlanCsvSti, (DataMappeNavn(rod) + "log\\Plan.csv").c_str());
  ExportPlanCsv(forael);
  const Raekker r = Laes(rod / "log" / "Plan.csv");
  ASSERT_EQ(r.size(), 7u);
  EXPECT_EQ(r[5][1], "ABC");
  EXPECT_EQ(r[5][2], "DEF");
  // The row without a teacher leaves both employee columns empty.
  EXPECT_EQ(r[6][1], "");
  EXPECT_EQ(r[6][2], "");
}

TEST_F(PlanCsv, ASecondExportReplacesTheSameFileWithoutAsking) {
  AabnPlanVindue();
  // The first export's dialog answer is remembered in PlanCsvSti, and the second export reuses it.
  SvarForeslaaetNavn();
  ExportPlanCsv(forael);
  ASSERT_EQ(Laes(Dokument()).size(), 7u);
  // A name holding a double quote, and fewer rows: the file is replaced.
  Tekst(Rec<AktiRec>(tvakti, akti)->Aktivitet, "4\"b");
  Orden({hoved});
  ExportPlanCsv(forael);  // no dialog is answered: none may come
  const Raekker r = Laes(Dokument());
  ASSERT_EQ(r.size(), 5u);
  // The doubled quote reads back as a single quote, and the row still has its 11 cells.
  EXPECT_EQ(r[4][0], "4\"b, Mat");
  EXPECT_EQ(r[4].size(), 11u);
}

TEST_F(PlanCsv, CancelWritesToTheLogFolderAndAForeignGroupShowsItsOwner) {
  const uint32_t x = NyGruppe("X", kAnden, 20240801, 20250731);
  Grupper({gruppe, x});
  VaelgGruppe(x);
  // Moves every fixture row into the foreign group so the plan for X has rows.
  for (uint32_t rk : {hoved, medLaerer, kopi, udenLaerer}) R(rk).ffpg_id = x;
  AabnPlanVindue();
  tavo::test::AnswerNextDialog([](const tavo::test::ShownDialog &) -> INT_PTR { return IDCANCEL; });
  ExportPlanCsv(forael);
  // After cancel, nothing is written to Documents; the log folder gets the file instead.
  EXPECT_FALSE(fs::exists(Dokument()));
  const Raekker r = Laes(rod / "log" / "Plan.csv");
  ASSERT_GE(r.size(), 2u);
  EXPECT_EQ(r[0], (std::vector<std::string>{"Plan gruppe: 3-X"}));
  // Checked after the heading so a short file reports the heading first.
  EXPECT_EQ(r.size(), 7u);
}

TEST_F(PlanCsv, AnExportThatCannotRunSaysSoAndWritesNothing) {
  // No plan window: a message, no dialog, no file; through the menu command
  // the same message, not "Ikke tilgængelig".
  ExportPlanCsv(forael);
  InstallerKroge();
  // The menu command runs the same export after InstallerKroge and shows the same message.
  MainMenuCommand(forael, 40290, 0);
  auto bokse = tavo::test::MessageBoxesShown();
  ASSERT_EQ(bokse.size(), 2u);
  for (const auto &b : bokse) {
    EXPECT_EQ(b.caption, "TAVO plan til CSV");
    EXPECT_NE(b.text.find("Planvinduet er ikke åbent"), std::string::npos) << b.text;
  }
  // A failed start leaves no remembered path.
  EXPECT_TRUE(PlanCsvSti[0] == 0);

  // A plan without rows asks nothing and writes nothing.
  AabnPlanVindue();
  Orden({});
  ExportPlanCsv(forael);
  // Still two boxes: an empty plan shows no new message.
  EXPECT_EQ(tavo::test::MessageBoxesShown().size(), 2u);

  // A file that cannot be written: a message, nothing left behind, and the
  // next export asks again.
  Orden({hoved});
  // The "mangler" folder does not exist, so the file cannot be opened for writing.
  strcpy(PlanCsvSti, (DataMappeNavn(rod) + "mangler\\Plan.csv").c_str());
  ExportPlanCsv(forael);
  bokse = tavo::test::MessageBoxesShown();
  ASSERT_EQ(bokse.size(), 3u);
  EXPECT_NE(bokse[2].text.find("kan ikke skrives"), std::string::npos) << bokse[2].text;
  EXPECT_FALSE(fs::exists(rod / "mangler"));
  // The path is forgotten again, so the next export shows the dialog.
  EXPECT_TRUE(PlanCsvSti[0] == 0);
}

TEST_F(PlanCsv, AFileWhoseCloseFailsSaysSoAndKeepsWhatWasThere) {
  const fs::path mappe = rod / "ud";
  fs::create_directories(mappe);
  // The drive letter T maps to rod/ud as a fixed drive, so paths like T:\Plan.csv and the quota
  // apply there.
  tavo::SetDrive('T', mappe.string(), DRIVE_FIXED);
  AabnPlanVindue();
  Orden({hoved});
  struct Tilfaelde {
    const char *navn;
    bool skrivebeskyttet;  // an earlier export made read-only
    uint64_t kvote;        // bytes left on the drive; 0 none set
  };
  const Tilfaelde tabel[] = {
      {"read-only file", true, 0},
      {"full disk", false, 16},
  };
  size_t bokse = 0;
  for (const Tilfaelde &t : tabel) {
    SCOPED_TRACE(t.navn);
    const fs::path fil = mappe / "Plan.csv";
    // Each case starts without the target file.
    fs::remove(fil);
    if (t.skrivebeskyttet) {
      std::ofstream(fil) << "gammel";
      fs::permissions(fil, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    // 16 bytes are too few for the file, so writing it fails.
    if (t.kvote) tavo::SetDriveQuota('T', t.kvote);
    strcpy(PlanCsvSti, "T:\\Plan.csv");
    ExportPlanCsv(forael);
    // Cleared right after the export so the quota cannot affect the checks or the next case.
    tavo::ClearDriveQuota('T');
    const auto vist = tavo::test::MessageBoxesShown();
    ASSERT_EQ(vist.size(), ++bokse);
    EXPECT_NE(vist.back().text.find("kan ikke skrives"), std::string::npos) << vist.back().text;
    EXPECT_TRUE(PlanCsvSti[0] == 0);
    // Nothing half written is left beside it.
    std::vector<std::string> filer;
    // Lists every name in the folder, which catches any leftover partial or temporary file.
    for (const auto &e : fs::directory_iterator(mappe)) filer.push_back(e.path().filename().string());
    if (t.skrivebeskyttet) {
      EXPECT_EQ(filer, std::vector<std::string>{"Plan.csv"});
      std::ifstream i(fil);
      std::string indhold;
      std::getline(i, indhold);
      EXPECT_EQ(indhold, "gammel");
      // Gives write permission back before the next case replaces the file.
      fs::permissions(fil, fs::perms::owner_write, fs::perm_options::add);
    } else {
      EXPECT_TRUE(filer.empty());
    }
  }
  // Unmaps T so later tests do not see it.
  tavo::RemoveDrive('T');
}

}  // namespace
