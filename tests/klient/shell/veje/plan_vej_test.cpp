// The subject-planning road: Alt+F2 opens the plan window; the first
// activity (Y), its first period (X), and three school weeks of its first
// subject row get 3, 2 and 4 lessons typed; S saves and Alt+F2 closes. The
// next start opens the plan again and writes it with "TAVO plan til CSV";
// the CSV file, read with Python's csv module, holds the three figures.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "vej.h"

namespace {

using veje::Vej;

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
  "$xvindue" rolig 5
  tast alt+F2
  vent_vaek "Load data" 60
  "$xvindue" rolig 10
}
plan_luk() {
  skridt "Alt+F2: the plan window closed"
  xdotool key alt+F2
  vent_vaek "Save data" 60
  "$xvindue" rolig 10
}
)VEJ";

TEST(PlanVej, LessonsTypedInThePlanAreSavedAndInItsCsvAfterARestart) {
  if (!Vej::Muligt()) GTEST_SKIP() << "no displays for roads";
  Vej v("plan");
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
vej_start
plan_aaben
skridt "Planlægning > TAVO plan til CSV"
xdotool mousemove 748 27 click 1
"$xvindue" rolig 5
xdotool mousemove 775 171 click 1
vent_vindue "Gem plan csv fil" 20
xdotool key Return
vent_vaek "Gem plan csv fil" 20
vent_fil "$HOME/Plan.csv" 30
plan_luk
vej_luk
)VEJ", hjem)) << v.log;
  std::ofstream(v.rod / "laes.py") << kLaeser;
  std::string ud;
  if (FILE *p = popen((std::string(TAVO_PYTHON) + " '" + (v.rod / "laes.py").string() + "' '" + (hjem / "Plan.csv").string() + "'").c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) ud += buf;
    pclose(p);
  }
  EXPECT_NE(ud.find("fundet"), std::string::npos) << veje::Laes(hjem / "Plan.csv");
}

}  // namespace
