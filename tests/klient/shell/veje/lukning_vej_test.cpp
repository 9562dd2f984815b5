// Closing roads: a start in which nothing is changed and a normal close
// leave the school's files as they were, byte for byte and by their times.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "skema_skridt.h"

namespace {

using veje::Vej;

// Every file of the data folder with its time and a digest of its bytes,
// before a start and after its close; the lines that differ are the road's
// failure. The first start and close make the made-up school the program's
// own. Three files change at every start by design and are compared by
// what they mean: data\StartTid.dat holds the time of the start copy,
// data\CntLokaleBeg.dat the time of the last save beside its two counts,
// and the version check leaves ini\tavo.ini as it found it, but writes it.
constexpr const char *kUaendret = R"VEJ(
tilstand() {
  (cd "$data" && find data ini -type f ! -name '*.lck' ! -name StartTid.dat ! -name CntLokaleBeg.dat -printf '%p %T@ ' -exec md5sum {} \; |
    awk '$1 == "ini/tavo.ini" { $2 = "-" } { print $1, $2, $3 }' | sort
   printf 'CntLokaleBeg.dat %s\n' "$(cut -d, -f1,2 data/CntLokaleBeg.dat)")
}
vej_start
vej_luk
tilstand >"$rod/foer.txt"
vej_start
vej_luk
tilstand >"$rod/efter.txt"
if ! diff "$rod/foer.txt" "$rod/efter.txt" >&2; then fejl "files of the data folder were rewritten"; fi
)VEJ";

TEST(LukningVej, TwoStartsWithoutAChangeRewriteNothing) {
  VEJ_ELLER_SPRING(v, "lukning");
  ASSERT_TRUE(v.Koer(kUaendret)) << v.log;
}

}  // namespace

namespace {

// The data folder on a file system of its own, small enough to be filled:
// a tmpfs mounted over rod/data (root only), unmounted when the road ends.
struct LilleDrev {
  veje::fs::path mappe;
  bool monteret = false;
  explicit LilleDrev(const veje::fs::path &data) : mappe(data) {
    const std::string d = data.string();
    const std::string k = "mv '" + d + "' '" + d + ".0' && mkdir '" + d + "' && mount -t tmpfs -o size=4m tmpfs '" + d +
                          "' 2>/dev/null && cp -a '" + d + ".0/.' '" + d + "/' && rm -rf '" + d + ".0'";
    monteret = std::system(k.c_str()) == 0;
  }
  ~LilleDrev() {
    // Lazily: a program the road stopped may still hold a file open there.
    if (monteret && std::system(("umount -l '" + mappe.string() + "'").c_str()) != 0) ADD_FAILURE() << "not unmounted";
  }
};

}  // namespace

// With automatic saving off, a placed lesson is unsaved when the program is
// closed on a full drive: the question to quit without saving is answered
// No, the save fails and says so (caption "Gem"), "Gemningen mislykkedes
// ... Vil du afslutte uden at gemme?" answered No keeps the program running
// with the lesson, and the files are as before, with no
// temporary file left. Once there is room again, the next close saves it,
// and the lesson is in the schedule file.
TEST(LukningVej, AFailedSaveOnAFullDriveKeepsTheProgramAndTheOldFilesUntilThereIsRoom) {
  VEJ_MED_SKOLE(v, "fulddisk");
  const auto foer = veje::Levende(v.Data());
  LilleDrev drev(v.Data());
  if (!drev.monteret) GTEST_SKIP() << "no small file system could be mounted (root only)";
  ASSERT_TRUE(v.Koer(std::string(veje::kPlacer) + R"VEJ(
sed -i 's/^autogem=ja/autogem=nej/' "$data/ini/tavo.ini"
vej_start
placer
skridt "the drive full"
cp "$data/data/skemabeg.dat" "$rod/skemabeg.foer"
dd if=/dev/zero of="$data/fyld" bs=16k 2>/dev/null || true
skridt "closed: quit without saving? No"
"$xvindue" luk "- TAVO-skema"
vent_vindue "=Gemme data" 30
xdotool key Return
vent_vaek "=Gemme data" 30
skridt "the save failed and says so"
vent_vindue "=Gem" 120
xdotool key Return
vent_vaek "=Gem" 30
skridt "quit without saving? No"
vent_vindue "=Gemme data" 30
xdotool key Return
vent_vaek "=Gemme data" 30
rolig 10
kill -0 "$pid" || fejl "the program ended after the failed save"
"$xvindue" findes "- TAVO-skema" || fejl "no main window after the failed save"
cmp -s "$data/data/skemabeg.dat" "$rod/skemabeg.foer" || fejl "the schedule file changed in the failed save"
if ls "$data/data" "$data/ini" | grep -q gemny; then fejl "temporary files left by the failed save"; fi
skridt "room again, closed and saved"
rm -f "$data/fyld"
"$xvindue" luk "- TAVO-skema"
vent_vindue "=Gemme data" 30
xdotool key Return
vej_vent_slut
)VEJ")) << v.log;
  const auto nye = veje::Nye(foer, veje::Levende(v.Data()));
  ASSERT_EQ(nye.size(), 1u) << "the lesson was not saved once there was room\n" << v.log;
  veje::TjekPlaceret(v, nye[0], veje::LaesValgt(v), 1, 2);
}
