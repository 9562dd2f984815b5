// The Untis import road: a timetable file with dates, its class named
// through klasser.txt, imported from the main window's Import menu; the
// lesson lands in the schedule file, and the same file imported again after
// a restart meets it and places nothing twice.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "KATALOG.h"
#include "skema_skridt.h"
#include "vej_import.h"
#include "vej_tabeller.h"

namespace {

using veje::Begivenhed;
using veje::FindLektion;
using veje::Lektion;
using veje::Levende;
using veje::Felt;
using veje::Nye;
using veje::Tabel;
using veje::Vej;

// The import files in rod/import: the timetable (teacher; year; month;
// day; lesson; subject; class; room) under a class name that klasser.txt
// turns into the school's own, and empty conversion files for rooms and
// subjects. The import folder and file name are remembered in the settings
// file as the file dialog's defaults, and the school has the Untis import
// in its menu.
std::string ImportFiler(const Vej &v, const Lektion &l) {
  const veje::fs::path mappe = v.rod / "import";
  veje::fs::create_directories(mappe);
  std::ofstream(mappe / "skema.txt", std::ios::binary)
      << "' Untis med datoer\r\n"
      << l.laerer << ";" << l.dato / 10000 << ";" << l.dato / 100 % 100 << ";" << l.dato % 100 << ";" << l.lektion
      << ";" << l.fag << ";\"1x\";" << l.lokale << "\r\n";
  std::ofstream(mappe / "klasser.txt", std::ios::binary) << "1x;" << l.klasse << "\r\n";
  std::ofstream(mappe / "lokaler.txt", std::ios::binary) << "";
  std::ofstream(mappe / "fag.txt", std::ios::binary) << "";
  return "printf '[ExtSkema]\\r\\npath=" + mappe.string() + "\\r\\nfilnavn=skema.txt\\r\\n[menu]\\r\\nuntis=ja\\r\\n' >>\"$ini\"\n";
}

// Import > Untis import on the menu bar; the questions of the import by the
// file's dates answered Yes; the file dialog's remembered folder and name
// taken; any question on several employments or subjects answered Yes; no
// missing object may be reported; then Yes to the import and the log
// closed.
constexpr const char *kImport = R"VEJ(
ja() {
  vent_vindue "$1" 60
  tast j
}
untis_import() {
  skridt "Import > Untis import"
  klik 635 27
  tast u
  skridt "the import by the file's dates"
  ja "Untis-import"
  ingen_vindue "Roller mangler"
  skridt "the file's layout confirmed"
  rolig 10
  ja "Untis-import"
  skridt "the file dialog"
  vent_vindue "=Extern import" 30
  xdotool key Return
  skridt "the check"
  for _ in $(seq 600); do
    "$xvindue" findes "Untis - " && break
    "$xvindue" findes "Untis import log" && break
    sleep 0.1
  done
  rolig 10
  ingen_vindue "Untis - Fejl"
  ingen_vindue "Extern skema import"
  while "$xvindue" findes "Untis - Import"; do
    skridt "a question answered Yes"
    tast j
    rolig 10
  done
  skridt "the import's log"
  vent_vindue "Untis import log" 60
  xdotool key Escape
  vent_vaek "Untis import log" 30
  rolig 10
}
)VEJ";

TEST(UntisVej, ALessonImportedByDateIsPlacedOnceAndAnImportAfterARestartDoesNotPlaceItTwice) {
  VEJ_MED_SKOLE(v, "untis");
  const Lektion l = FindLektion(v, 20270310);
  ASSERT_TRUE(l.akti && l.anfo && l.loka && l.lektion) << "no lesson of the made-up school to import";
  const auto foer = Levende(v.Data());
  const std::string filer = ImportFiler(v, l);

  ASSERT_TRUE(v.Koer(filer + kImport + "vej_start\nuntis_import\nvej_luk\n")) << v.log;
  const auto nye = Nye(foer, Levende(v.Data()));
  ASSERT_EQ(nye.size(), 1u) << "not one new event after the import\n" << v.log;
  const Begivenhed &b = nye[0];
  EXPECT_EQ(b.uge, l.uge);
  EXPECT_EQ(b.dag, 3);
  EXPECT_EQ(b.lektion, l.lektion);
  EXPECT_EQ(b.akti, l.akti) << "the class named through klasser.txt";
  EXPECT_EQ(b.anfo, l.anfo);
  EXPECT_EQ(b.loka, l.loka);
  EXPECT_EQ(b.status & 0x240u, 0x240u) << "not marked as an external import's event";
  EXPECT_EQ(b.ejer, 1) << "not the installation's own";
  veje::TjekImporteret(v, b, l);

  ASSERT_TRUE(v.Koer(std::string(kImport) + "vej_start\nuntis_import\nvej_luk\n")) << v.log;
  EXPECT_EQ(Nye(foer, Levende(v.Data())).size(), 1u) << "the second import placed the lesson again";
}

}  // namespace
