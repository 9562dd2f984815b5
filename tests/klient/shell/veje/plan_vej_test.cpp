// The subject-planning road: Alt+F2 opens the plan window; the first
// activity (Y), its first period (X), and three school weeks of its first
// subject row get 3, 2 and 4 lessons typed; S saves and Alt+F2 closes. The
// next start opens the plan again and writes it with "TAVO plan til CSV";
// the CSV file, read with Python's csv module, holds the three figures.
// Then "Udskriv TAVO plan for medarbejder" for those three weeks: the PDF,
// read with poppler's pdftotext, names the employee of the row as the plan
// file holds it and carries the 9 lessons and their hours on the row's line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "../../../barn.h"
#include "../../planning/pdf_laeser.h"
#include "KATALOG.h"
#include "vej.h"
#include "vej_tabeller.h"

namespace {

using veje::Felt;
using veje::Tabel;
using veje::Vej;

// The plan line of the data folder whose weeks 33, 34 and 35 of 2026 hold
// 3, 2 and 4 lessons (stored in tenths); 0 when no line does.
uint32_t TypedeLinje(const Vej &v) {
  std::map<uint32_t, int> fundet;
  const std::map<uint32_t, uint32_t> uger{{202633, 30}, {202634, 20}, {202635, 40}};
  for (const FftaltabRec &t : Tabel<FftaltabRec>(v, "fftaltab")) {
    const auto u = uger.find(t.Uge);
    if (t.Status != 0 && u != uger.end() && t.Lektioner == u->second) ++fundet[t.ffgrund_id];
  }
  for (const auto &[linje, antal] : fundet)
    if (antal == 3) return linje;
  return 0;
}

// Every live week figure of the plan: (plan line, week) -> lessons in
// tenths.
std::map<std::pair<uint32_t, uint32_t>, uint32_t> Ugetal(const Vej &v) {
  std::map<std::pair<uint32_t, uint32_t>, uint32_t> ud;
  for (const FftaltabRec &t : Tabel<FftaltabRec>(v, "fftaltab"))
    if (t.Status != 0) ud[{t.ffgrund_id, t.Uge}] += t.Lektioner;
  return ud;
}

// The PDF's lines as pdftotext lays them out, each split at blanks.
std::vector<std::vector<std::string>> Ord(const std::string &tekst) {
  std::vector<std::vector<std::string>> ud;
  std::stringstream s(tekst);
  for (std::string l; std::getline(s, l);) {
    std::stringstream ls(l);
    std::vector<std::string> ord;
    for (std::string o; ls >> o;) ord.push_back(o);
    if (!ord.empty()) ud.push_back(ord);
  }
  return ud;
}

constexpr const char *kLaeser = R"PY(import csv, sys
with open(sys.argv[1], newline='', encoding='cp1252') as f:
    linjer = list(csv.reader(f, delimiter='\t'))
for r in linjer:
    celler = [c.strip() for c in r]
    if any(celler[j:j + 3] == ['3', '2', '4'] for j in range(len(celler))):
        print('fundet')
)PY";

constexpr const char *kPlan = R"VEJ(
plan_aaben() {
  skridt "Alt+F2: the plan window"
  xdotool mousemove 640 600 click 1
  rolig 5
  tast alt+F2
  vent_vaek "Load data" 60
  rolig 10
}
# The report opens its PDF through xdg-open: a stand-in notes the file.
rapport_miljoe() {
  export TMPDIR=$rod/tmp
  mkdir -p "$TMPDIR" "$rod/bin"
  printf '#!/bin/sh\necho "$1" >>"%s/aabnet"\n' "$rod" >"$rod/bin/xdg-open"
  chmod +x "$rod/bin/xdg-open"
  export PATH="$rod/bin:$PATH"
}
plan_luk() {
  skridt "Alt+F2: the plan window closed"
  xdotool key alt+F2
  vent_vaek "Save data" 60
  rolig 10
}
)VEJ";

TEST(PlanVej, LessonsTypedInThePlanAreSavedAndInItsCsvAndTheEmployeeReportAfterARestart) {
  VEJ_MED_SKOLE(v, "plan");
  const auto ugetalFoer = Ugetal(v);
  const veje::fs::path hjem = v.rod / "hjem";
  veje::fs::create_directories(hjem);
  ASSERT_TRUE(v.Koer(std::string(kPlan) + R"VEJ(
vej_start
plan_aaben
skridt "the first activity's first period"
tast y
tast Down
tast Right
tast x
skridt "3, 2 and 4 lessons in three weeks"
tast Right Right Right
skriv 3
tast Return
tast Right
skriv 2
tast Return
tast Right
skriv 4
tast Return
skridt "S: saved"
tast s
vent_vaek "Save data" 60
plan_luk
vej_luk
)VEJ", hjem)) << v.log;
  ASSERT_TRUE(v.Koer(std::string(kPlan) + R"VEJ(
rapport_miljoe
vej_start
plan_aaben
skridt "Planlægning > TAVO plan til CSV"
xdotool mousemove 748 27 click 1
rolig 5
xdotool mousemove 775 171 click 1
vent_vindue "Gem plan csv fil" 20
xdotool key Return
vent_vaek "Gem plan csv fil" 20
vent_fil "$HOME/Plan.csv" 30
# The first activity opens unfolded as the first start left it: Down
# makes its first subject row and the row's employee current.
skridt "Planlægning > Udskriv TAVO plan for medarbejder, the row's employee current"
tast Down
xdotool mousemove 748 27 click 1
rolig 5
tast Down Down
xdotool key Return
vent_vindue "Udskriv TAVO plan for medarbejder" 20
skridt "the three weeks typed"
skriv 20260810
xdotool key Tab
skriv 20260830
xdotool key Return
vent_vindue "Gem kladdeplan csv fil" 20
skridt "the kladdeplan where the box proposes"
xdotool key Return
vent_vaek "Gem kladdeplan csv fil" 20
vent_fil "$rod/aabnet" 60
rolig 10
plan_luk
vej_luk
)VEJ", hjem)) << v.log;
  std::ofstream(v.rod / "laes.py") << kLaeser;
  const std::string ud =
      barn::Kommando(std::string(TAVO_PYTHON) + " '" + (v.rod / "laes.py").string() + "' '" + (hjem / "Plan.csv").string() + "'").data;
  EXPECT_NE(ud.find("fundet"), std::string::npos) << veje::Laes(hjem / "Plan.csv");

  // The row's line and employee as the plan file holds them.
  const uint32_t linje = TypedeLinje(v);
  const auto grund = Tabel<FfgrundRec>(v, "ffgrund");
  ASSERT_TRUE(linje && linje < grund.size()) << "the three figures are not in data\\fftaltab.dat";
  // The typed figures are the plan's only change.
  auto ventet = ugetalFoer;
  ventet[{linje, 202633}] = 30;
  ventet[{linje, 202634}] = 20;
  ventet[{linje, 202635}] = 40;
  EXPECT_EQ(Ugetal(v), ventet) << "the plan's other week figures changed";
  const FfgrundRec &g = grund[linje];
  const auto anfo = Tabel<AnfoRec>(v, "anfo");
  const auto meda = Tabel<MedaRec>(v, "meda");
  const auto akti = Tabel<AktiRec>(v, "akti");
  const auto skfa = Tabel<SkfaRec>(v, "skfa");
  ASSERT_TRUE(g.Medarbejder1 < anfo.size() && anfo[g.Medarbejder1].meda_id < meda.size() && g.Aktivitet < akti.size() &&
              g.Skolefag < skfa.size());
  const AnfoRec &a = anfo[g.Medarbejder1];
  const std::string ansat = pdftest::Utf8("Ansættelsesforhold: " + Felt(meda[a.meda_id].Initialer) + " - " +
                                          Felt(a.Loebenummer));
  const std::string aktivitet = pdftest::Utf8(Felt(akti[g.Aktivitet].Aktivitet));
  const std::string fag = pdftest::Utf8(Felt(skfa[g.Skolefag].Skolefag));

  const auto pdf = pdftest::PdfFiler(v.rod / "tmp");
  ASSERT_EQ(pdf.size(), 1u) << "not one report in TMPDIR";
  EXPECT_EQ(veje::Laes(v.rod / "aabnet"), pdf[0].string() + "\n") << "the report was not opened";
  const std::string tekst = pdftest::Tekst(pdf[0], 0, "-layout");
  EXPECT_NE(tekst.find(ansat), std::string::npos) << "the report is not the row's employee's\n" << tekst;
  // 3 + 2 + 4 lessons of 45 minutes: 9 and 6,75 hours, the line's last two
  // columns.
  bool linjen = false;
  for (const auto &o : Ord(tekst))
    if (o.size() >= 4 && o[0] == aktivitet && std::find(o.begin(), o.end(), fag) != o.end()) {
      linjen = true;
      EXPECT_EQ(o[o.size() - 2], "9") << tekst;
      EXPECT_EQ(o[o.size() - 1], "6,75") << tekst;
    }
  EXPECT_TRUE(linjen) << "no line of " << aktivitet << " " << fag << " in the report\n" << tekst;
}

// The plan follow-up of the plan window's current employee after a fresh
// start: the held hours in the report are the employee's events and
// postings, which the start leaves out of the plan list and the plan
// window's recount counts in.
TEST(PlanVej, TheFollowUpOfTheRowsEmployeeShowsItsHeldHoursAfterAFreshStart) {
  VEJ_MED_SKOLE(v, "planopf");
  const veje::fs::path hjem = v.rod / "hjem";
  veje::fs::create_directories(hjem);
  ASSERT_TRUE(v.Koer(std::string(kPlan) + R"VEJ(
rapport_miljoe
vej_start
plan_aaben
skridt "the first activity's first subject row, its employee current"
tast y
tast Down
skridt "Planlægning > TAVO planopfølgning, its dates as proposed"
xdotool mousemove 748 27 click 1
rolig 5
tast Down Down Down
xdotool key Return
vent_vindue "Udskriv TAVO plan opfølgning" 20
xdotool key Return
vent_fil "$rod/aabnet" 60
rolig 10
plan_luk
vej_luk
)VEJ", hjem)) << v.log;
  const auto pdf = pdftest::PdfFiler(v.rod / "tmp");
  ASSERT_EQ(pdf.size(), 1u) << "not one report in TMPDIR";
  const std::string tekst = pdftest::Tekst(pdf[0], 0, "-layout");
  EXPECT_NE(tekst.find("TAVO planopf\xC3\xB8lgning for medarbejder"), std::string::npos) << tekst;
  auto Tal = [](std::string t) {
    std::replace(t.begin(), t.end(), ',', '.');
    return std::strtod(t.c_str(), nullptr);
  };
  // The summary's held hours before and after the date, and the table's
  // total line: plan, held before, held after, rest.
  double holdt = 0, total = -1;
  int linjer = 0;
  for (const auto &o : Ord(tekst)) {
    if (o.size() >= 2 && std::find(o.begin(), o.end(), "Faktiske") != o.end() && o[o.size() - 2] == "dato:") {
      holdt += Tal(o.back());
      ++linjer;
    }
    if (o.size() == 5 && o[0] == "Total:") total = Tal(o[2]) + Tal(o[3]);
  }
  EXPECT_EQ(linjer, 2) << tekst;
  EXPECT_GT(holdt, 0) << "no held hours in the follow-up\n" << tekst;
  EXPECT_EQ(holdt, total) << tekst;
}

}  // namespace
