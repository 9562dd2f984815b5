// The Tabulex import road: skema.csv in a folder, its lesson named by the
// running day number of a one-week cycle, imported from the main window's
// Import menu for one week; the lesson lands in the schedule file, nothing
// that lay there goes, and the same file imported again after a restart
// meets the lesson and places nothing twice.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "KATALOG.h"
#include "skema_skridt.h"
#include "vej_import.h"

namespace {

using veje::Begivenhed;
using veje::FindLektion;
using veje::Lektion;
using veje::Levende;
using veje::Nye;
using veje::Vej;

// A Tabulex file names a subject by its code, a code under five characters
// with a "0" in front, and then its level letter: the school's codes of
// five characters are the ones it can name as they stand.
bool FemTegn(const SkfaRec &f) { return strnlen(f.Skolefag, sizeof f.Skolefag) == 5; }

// rod/import/skema.csv: a header line, then the lesson (two columns not
// read, teacher, class, a column not read, room, day number, lesson, two
// columns not read, subject, level). The folder and the week are
// remembered in the settings file as the dialog's defaults.
std::string ImportFil(const Vej &v, const Lektion &l, const SkfaRec &fag) {
  const veje::fs::path mappe = v.rod / "import";
  veje::fs::create_directories(mappe);
  std::ofstream(mappe / "skema.csv", std::ios::binary)
      << "[Skema;Tabulex]\r\n"
      << "1;A;" << l.laerer << ";" << l.klasse << ";;" << l.lokale << ";3;" << l.lektion << ";;;"
      << veje::Felt(fag.Skolefag) << ";" << fag.Niveau << "\r\n";
  return "printf '[untis]\\r\\nfilnavn=" + mappe.string() + "\\r\\nfradato=" + std::to_string(l.uge) +
         "\\r\\ntildato=" + std::to_string(l.uge) + "\\r\\n' >>\"$ini\"\n";
}

// Import > Tabulex import on the menu bar (the run's captions carry the
// source name "Extern"); the question on the file's name answered Yes; the dialog's remembered folder and week taken; no missing
// object may be reported; the method for lessons that meet the schedule
// left at overwriting what lies at the same time, every other question
// answered Yes; then the log closed.
constexpr const char *kImport = R"VEJ(
tabulex_import() {
  skridt "Import > Tabulex import"
  klik 635 27
  tast t
  skridt "the file's name confirmed"
  vent_vindue "Extern-import" 60
  tast j
  ingen_vindue "Roller mangler"
  skridt "the folder and the week"
  vent_vindue "=Extern-Import" 30
  rolig 10
  xdotool key Return
  skridt "the check"
  for _ in $(seq 600); do
    "$xvindue" findes "Extern - " && break
    "$xvindue" findes "Extern skema import" && break
    "$xvindue" findes "Extern import log" && break
    sleep 0.1
  done
  rolig 10
  ingen_vindue "Extern - Fejl"
  while "$xvindue" findes "Extern - Import" || "$xvindue" findes "Extern skema import"; do
    if "$xvindue" findes "Extern skema import"; then
      skridt "the method: overwrite"
      tast Return
    else
      skridt "a question answered Yes"
      tast j
    fi
    rolig 10
  done
  skridt "the import's log"
  vent_vindue "Extern import log" 60
  xdotool key Escape
  vent_vaek "Extern import log" 30
  rolig 10
}
)VEJ";

TEST(TabulexVej, ALessonOfTheWeekIsPlacedOnceAndAnImportAfterARestartDoesNotPlaceItTwice) {
  VEJ_MED_SKOLE(v, "tabulex");
  const Lektion l = FindLektion(v, 20270310, FemTegn);
  ASSERT_TRUE(l.akti && l.anfo && l.loka && l.lektion) << "no lesson of the made-up school to import";
  const auto skfa = veje::Tabel<SkfaRec>(v, "skfa");
  const auto skph = veje::Tabel<SkphRec>(v, "skph");
  uint32_t fag = 0;
  for (const SkphRec &s : skph)
    if (s.akti_id == l.akti && s.skfa_id < skfa.size() && FemTegn(skfa[s.skfa_id]) && veje::Lever(s.Status)) {
      fag = s.skfa_id;
      break;
    }
  ASSERT_NE(fag, 0u);
  const auto foer = Levende(v.Data());
  const std::string fil = ImportFil(v, l, skfa[fag]);

  ASSERT_TRUE(v.Koer(fil + kImport + "vej_start\ntabulex_import\nvej_luk\n")) << v.log;
  const auto efter = Levende(v.Data());
  const auto nye = Nye(foer, efter);
  ASSERT_EQ(nye.size(), 1u) << "not one new event after the import\n" << v.log;
  const Begivenhed &b = nye[0];
  EXPECT_EQ(b.uge, l.uge);
  EXPECT_EQ(b.dag, 3);
  EXPECT_EQ(b.lektion, l.lektion);
  EXPECT_EQ(b.akti, l.akti);
  EXPECT_EQ(b.anfo, l.anfo);
  EXPECT_EQ(b.loka, l.loka);
  EXPECT_EQ(b.status & 0x240u, 0x240u) << "not marked as an external import's event";
  EXPECT_EQ(b.ejer, 1) << "not the installation's own";
  veje::TjekImporteret(v, b, l);
  EXPECT_TRUE(Nye(efter, foer).empty()) << "the import removed events that lay there";

  ASSERT_TRUE(v.Koer(std::string(kImport) + "vej_start\ntabulex_import\nvej_luk\n")) << v.log;
  EXPECT_EQ(Nye(foer, Levende(v.Data())).size(), 1u) << "the second import placed the lesson again";
}

}  // namespace
