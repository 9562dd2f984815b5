// Start-menu roads: the version check that the main program runs at its
// start, with a newer version on the update server accepted, downloaded and
// its package started; and the support upload from the advanced dialog to
// the FTP server.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include "../../../barn.h"
#include "tavo/version.h"
#include "vej_filer.h"
#include "vej_tekst.h"

namespace {

using veje::fs::path;
using veje::IniVaerdi;
using veje::Laes;
using veje::Linjer;
using veje::Vej;

// The update server offers the next version to every school, with its
// message, and a file list of the package (the recording program, which
// logs how it was started) and the version's text; the files come from
// rod/standins/hent. The start menu starts the main program, whose version
// check asks; Yes fetches the files (the server holds each file until the
// road has read what the dialog says meanwhile: the marks "tekst" and
// "pakke" while it fetches the text and the package), and the version's
// text is shown before the main program starts the package and ends.
constexpr const char *kOpdatering = R"VEJ(
ny=$((version + 1))
hent=$rod/standins/hent
export TAVO_OPTAGER_LOG=$rod/pakke.log
server_tilbyder() {
  mkdir -p "$hent"
  cp "$build/standins/optager/optager" "$hent/opd$ny.exe"
  printf 'TAVO %s retter fejl.\r\n' "$ny" >"$hent/nyver.txt"
  cat >"$opd/script" <<EOF
answer /tavoskema/opd/pc/version.txt 200 $ny\n
answer /tavoskema/opd/pc/$ny/opdskoler.txt 200 *\n
answer /tavoskema/opd/pc/$ny/ver-besked.txt 200 TAVO $ny er klar.
answer /tavoskema/opd/pc/$ny/filelist.txt 200 opd$ny.exe\nnyver.txt\n
hold /tavoskema/opd/pc/$ny/nyver.txt $rod/slip-tekst
hold /tavoskema/opd/pc/$ny/opd$ny.exe $rod/slip-pakke
serve /tavoskema/opd/pc/$ny $hent
EOF
}
server_tilbyder
tekst_merke start
skridt "start menu"
"$program/Tavo.exe" "-p$program" "-d$data"
vent_vindue "TAVO-skema     Prog. sti" 60
vent_vindue "=TAVO-skema" 30
skridt "the version check's question"
xdotool key Return
vent_vindue "Ny version info" 120
pid=$(pgrep -n -f "^${program}.${exe_navn} " || true)
[ -n "$pid" ] || fejl "no main program running from $program"
skridt "the new version accepted"
xdotool key Return
vent_vaek "Ny version info"
# The version's text and then the package are held by the server until
# the road has looked: meanwhile the dialog says which file it fetches.
skridt "the version's text under way"
vent_vindue "Henter filer" 30
vent_linje "$opd/log.txt" "GET /tavoskema/opd/pc/$ny/nyver.txt" 30
rolig 10
tekst_merke tekst
touch "$rod/slip-tekst"
skridt "the package under way"
vent_linje "$opd/log.txt" "GET /tavoskema/opd/pc/$ny/opd$ny.exe" 30
rolig 10
"$xvindue" findes "Henter filer" || fejl "the download dialog closed while the package came"
tekst_merke pakke
touch "$rod/slip-pakke"
skridt "the version's text after the download"
vent_vindue "Ny version info" 120
ingen_vindue "Hent fil fejl"
xdotool key Return
skridt "the package started"
vej_vent_slut
vent_fil "$TAVO_OPTAGER_LOG" 30
# The road lays the program folder out afresh for every run; what was
# downloaded into it is kept for the next.
mkdir -p "$rod/hentet"
cp "$program/opd$ny.exe" "$program/nyver.txt" "$rod/hentet/"
)VEJ";

// The server has nothing newer now: the main program comes up, and the
// package, already run and still in the program folder, is not started
// again.
constexpr const char *kIntetNyt = R"VEJ(
export TAVO_OPTAGER_LOG=$rod/pakke.log
cp -p "$rod/hentet/"* "$program/"
printf 'answer /tavoskema/opd/pc/version.txt 200 %s\\n\n' "$version" >"$opd/script"
vej_start
vej_luk
)VEJ";

std::string DatoOmSyvDage() {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() + std::chrono::days(7));
  std::tm tm{};
  localtime_r(&t, &tm);
  char s[16];
  std::strftime(s, sizeof s, "%Y%m%d", &tm);
  return s;
}

// The last line the download dialog wrote before the mark, from the text
// it drew.
std::string DialogLinje(const Vej &v, const char *fra, const char *til) {
  const auto t = veje::Sidst(veje::TegnetMellem(v, fra, til), "", [](const veje::Tegnet &x) {
    return x.titel.find("Henter filer") != std::string::npos && x.tekst.find('.') != std::string::npos;
  });
  return t ? t->tekst : "";
}

TEST(StartmenuVej, ANewerVersionAcceptedIsDownloadedWholeAndItsPackageStartedOnce) {
  VEJ_ELLER_SPRING(v, "opdatering");
  ASSERT_TRUE(v.Koer(kOpdatering)) << v.log;
  const int ny = TAVO_VERSION_NUMBER + 1;
  const std::string pakke = "opd" + std::to_string(ny) + ".exe";
  // While each file came, the dialog said which.
  EXPECT_NE(DialogLinje(v, "start", "tekst").find("nyver.txt"), std::string::npos)
      << "the dialog did not name the version's text: " << DialogLinje(v, "start", "tekst");
  EXPECT_NE(DialogLinje(v, "tekst", "pakke").find(pakke), std::string::npos)
      << "the dialog did not name the package: " << DialogLinje(v, "tekst", "pakke");
  const path hent = v.rod / "standins" / "hent";
  const path ini = v.Data() / "ini" / "tavo.ini";

  for (const char *fil : {pakke.c_str(), "nyver.txt"}) {
    ASSERT_TRUE(veje::fs::exists(v.Program() / fil)) << fil << " was not downloaded";
    EXPECT_TRUE(Laes(v.Program() / fil) == Laes(hent / fil)) << fil << " differs from the server's";
  }
  for (const std::string &navn : veje::Filnavne(v.Program()))
    EXPECT_EQ(navn.find(".~"), std::string::npos) << "a temporary download is left: " << navn;
  std::vector<std::string> koersler = Linjer(v.rod / "pakke.log");
  ASSERT_EQ(koersler.size(), 1u) << "the package was not started once";
  EXPECT_EQ(koersler[0].rfind(pakke + "|", 0), 0u) << koersler[0];
  EXPECT_NE(koersler[0].find("-p" + v.Program().string()), std::string::npos) << koersler[0];
  EXPECT_NE(koersler[0].find("-d" + v.Data().string()), std::string::npos) << koersler[0];
  EXPECT_EQ(IniVaerdi(ini, "global", "nyversion"), std::to_string(ny));
  EXPECT_EQ(IniVaerdi(ini, "tider", "opddato"), DatoOmSyvDage());
  EXPECT_EQ(IniVaerdi(ini, "flag", "zintel"), "0");
  EXPECT_EQ(IniVaerdi(ini, "flag", "koropd"), std::nullopt) << "the started package would be started again";

  ASSERT_TRUE(v.Koer(kIntetNyt)) << v.log;
  koersler = Linjer(v.rod / "pakke.log");
  EXPECT_EQ(koersler.size(), 1u) << "the package was started a second time";
  EXPECT_EQ(IniVaerdi(ini, "global", "nyversion"), std::nullopt);
}


// The support FTP server on a port of its own, named by the settings file
// and the services override, storing what it receives in
// rod/standins/ftp/files. Then the start menu: "A&vanceret", OK on the
// support action, the box that ends it (caption $1), back in the main
// menu.
constexpr const char *kSupport = R"VEJ(
ftp=$rod/standins/ftp
mkdir -p "$ftp"
"$build/standins/ftp/ftpserver" --dir "$ftp" --idle 300 >"$ftp/port" 2>"$ftp/stderr" &
ftp_pid=$!
pids+=("$ftp_pid")
for _ in $(seq 1800); do [ -s "$ftp/port" ] || ! kill -0 "$ftp_pid" 2>/dev/null && break; sleep 0.1; done
[ -s "$ftp/port" ] || fejl "the FTP server gave no port"
if ! grep -qi '^supportserver=' "$ini"; then
  awk '
  { linje = $0; cr = ""; if (sub(/\r$/, "", linje)) cr = "\r" }
  { print }
  tolower(linje) ~ /^\[kontakt\]/ { print "supportserver=127.0.0.1" cr }
 ' "$ini" >"$ini.vej" && mv "$ini.vej" "$ini"
fi
export TAVO_SERVICES="$TAVO_SERVICES ftp/tcp=$(head -n1 "$ftp/port")"
support() {
  skridt "start menu"
  "$program/Tavo.exe" "-p$program" "-d$data"
  vent_vindue "TAVO-skema     Prog. sti" 60
  vent_vindue "=TAVO-skema" 30
  skridt "the advanced dialog"
  xdotool key alt+v
  vent_vindue "=Avanceret" 30
  skridt "the support upload"
  xdotool key Return
  vent_vindue "Send data til support" 30
  # The archive holds the program and data folders: the time it may take
  # grows with what it packs, a second for every 2 MB besides a minute.
  local mb
  mb=$(du -sm "$program" "$data" | awk '{ s += $1 } END { print s }')
  skridt "its end: $1"
  vent_vindue "=$1" $((60 + mb / 2))
  xdotool key Return
  vent_vaek "Send data til support" 30
  vent_vindue "=TAVO-skema" 30
}
)VEJ";

// The archive the FTP server received, unpacked by Python's own zip
// reader; each file of the data and ini folders, as they were when it was
// sent (a copy in the folder given), must be packed as it was.
bool ArkivPasser(const path &arkiv, const path &data, std::string *fejl) {
  const std::string k = "python3 -c '\n"
                        "import sys, zipfile, os\n"
                        "z = zipfile.ZipFile(sys.argv[1])\n"
                        "assert z.testzip() is None, \"a damaged entry\"\n"
                        "navne = {n.replace(\"\\\\\", \"/\").lower(): n for n in z.namelist()}\n"
                        "for mappe in (\"data\", \"ini\"):\n"
                        "  for f in os.listdir(os.path.join(sys.argv[2], mappe)):\n"
                        "    n = navne.get((mappe + \"/\" + f).lower())\n"
                        "    assert n is not None, mappe + \"/\" + f + \" is not packed\"\n"
                        "    assert z.read(n) == open(os.path.join(sys.argv[2], mappe, f), \"rb\").read(), n + \" differs\"\n"
                        "' '" + arkiv.string() + "' '" + data.string() + "' 2>&1";
  const barn::Udfald u = barn::Kommando(k);
  *fejl += u.data;
  return u.kode == 0;
}

TEST(StartmenuVej, ASupportUploadCutOffIsReportedAndKeptAndAWholeOneDeliversTheFolders) {
  VEJ_MED_SKOLE(v, "support");
  const path ftp = v.rod / "standins" / "ftp";

  // The data connection is cut after 4 kB: a failure, said as one, and the
  // archive stays in the program folder. The menu is closed.
  veje::fs::create_directories(ftp);
  std::ofstream(ftp / "script.txt") << "STOR cut 4096\n";
  ASSERT_TRUE(v.Koer(std::string(kSupport) + "support Fejl\nxdotool key alt+l\nvent_vaek \"=TAVO-skema\"\n")) << v.log;
  std::vector<std::string> arkiver;
  for (const std::string &n : veje::Filnavne(v.Program()))
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".zip") == 0) arkiver.push_back(n);
  ASSERT_EQ(arkiver.size(), 1u) << "the archive of the failed upload is not kept";
  EXPECT_FALSE(veje::fs::exists(v.Data() / "log" / "dirlst.txt"));
  EXPECT_NE(Laes(ftp / "log.txt").find("#cut"), std::string::npos) << Laes(ftp / "log.txt");
  veje::fs::remove_all(ftp / "files");

  // The server takes it whole now (the road lays the program folder out
  // afresh), nothing is left behind, and the main program started from the
  // menu afterwards opens and closes.
  std::ofstream(ftp / "script.txt", std::ios::trunc) << "";
  ASSERT_TRUE(v.Koer(std::string(kSupport) +
                     "support Information\n"
                     "mkdir -p \"$rod/sendt\" && cp -r \"$data/data\" \"$data/ini\" \"$rod/sendt/\"\n"
                     "skridt \"main window\"\n"
                     "xdotool key Return\n"
                     "vent_vindue \"- TAVO-skema\" 120\n"
                     "vent_vaek \"Load data\" 60\n"
                     "pid=$(pgrep -n -f \"^${program}.${exe_navn} \" || true)\n"
                     "vej_luk\n"))
      << v.log;
  for (const std::string &n : veje::Filnavne(v.Program()))
    EXPECT_FALSE(n.size() > 4 && n.compare(n.size() - 4, 4, ".zip") == 0) << "an archive is left: " << n;
  EXPECT_FALSE(veje::fs::exists(v.Data() / "log" / "dirlst.txt"));
  const std::vector<std::string> modtaget = veje::Filnavne(ftp / "files");
  ASSERT_EQ(modtaget.size(), 1u) << Laes(ftp / "log.txt");
  EXPECT_EQ(modtaget[0].rfind("demo127", 0), 0u) << modtaget[0];
  std::string fejl;
  EXPECT_TRUE(ArkivPasser(ftp / "files" / modtaget[0], v.rod / "sendt", &fejl)) << fejl;
}

}  // namespace
