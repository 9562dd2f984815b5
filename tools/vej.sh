#!/usr/bin/env bash
# A road: the installed programs started as the README's start command
# starts them, on an X server of the road's own, driven by a steps file
# through real X input only, and checked when the program has ended.
#
#   bash tools/vej.sh --build DIR --rod DIR --vej FILE.sh
#
# The road gets rod/program (a copy of one program folder laid out with
# cmake --install from the build, shared by the roads through hard links),
# rod/data (the made-up small school, made when missing), the update and
# job-server stand-ins under rod/standins, and an Xvfb on the first free
# display of TAVO_VEJ_SKAERME ("FIRST LAST"). The steps file is sourced with
# the functions below; every step's last picture is kept in rod/skridt, and
# the road fails on a failed step, on any sanitizer report (rod/san), on a
# program that ends without closing its lock file and START.LOG line, and
# on an assertion in a log. A failed step says which step, which command
# and which picture. Every text the programs draw is logged to
# rod/tekst.log (TAVO_TEKSTLOG), for a test that reads what a window
# showed as values. Exit 0 when the road held.
set -euo pipefail
kilde=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tools/vagt.sh
source "$kilde/tools/vagt.sh"
vagt_gruppe "$0" "$@"

build=""
rod=""
vej=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --rod) rod=$2; shift 2 ;;
    --vej) vej=$2; shift 2 ;;
    *) echo "brug: bash tools/vej.sh --build DIR --rod DIR --vej FILE.sh" >&2; exit 2 ;;
  esac
done
[ -n "$build" ] && [ -n "$rod" ] && [ -n "$vej" ] || { echo "brug: bash tools/vej.sh --build DIR --rod DIR --vej FILE.sh" >&2; exit 2; }
read -r skaerm_foerste skaerm_sidste <<<"${TAVO_VEJ_SKAERME:-}"
[ -n "${skaerm_sidste:-}" ] || { echo "vej: TAVO_VEJ_SKAERME names no displays" >&2; exit 2; }

mkdir -p "$rod"
rod=$(cd "$rod" && pwd)
program=$rod/program
data=$rod/data
xvindue=$build/tools/xvindue/xvindue
version=$(sed -n 's/^#define TAVO_VERSION_NUMBER \([0-9]*\)$/\1/p' "$build/generated/tavo/version.h")
exe_navn=$version.exe
mkdir -p "$rod/skridt" "$rod/san" "$rod/standins"

export TAVO_TEKSTLOG=$rod/tekst.log
# Every sanitizer report of every program of the road lands in rod/san;
# a signal or an abort is reported there too.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:handle_abort=1:log_path=$rod/san/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$rod/san/ubsan"

# One program folder per build, laid out once under a lock and shared by
# hard links: a road writes new files there (START.LOG), never into the
# installed ones.
mkdir -p "$build/vej"
(
  flock 9
  cmake --install "$build" --prefix "$build/vej/program" >"$build/vej/install.log"
  rm -rf "$program"
  cp -al "$build/vej/program" "$program"
) 9>"$build/vej/.laas"
[ -d "$data" ] || "$program/tools/mkdata" "$data" --size small >"$rod/mkdata.log"
[ -e "$data/ini/tavo.pal" ] || cp "$program/ini/tavo.pal" "$data/ini/tavo.pal"

xvfb_pid=""
pids=()
# The processes started from the road's program folder (the starter, the
# start menu, the main program, what they start in turn): a road can stop
# at any step, also before it knows the main program's pid, so the end
# finds them by their folder, which is the road's alone.
vejens_programmer() {
  pgrep -f "^${program}[/\\\\]" || true
}
afslut() {
  local p rest i
  rest=$(vejens_programmer)
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
  if [ -n "$rest" ]; then
    echo "vej: ending the road's programs still running:" $rest >&2
    # shellcheck disable=SC2086
    kill $rest 2>/dev/null || true
    for i in $(seq 50); do
      [ -n "$(vejens_programmer)" ] || break
      sleep 0.1
    done
    rest=$(vejens_programmer)
    # shellcheck disable=SC2086
    [ -z "$rest" ] || kill -KILL $rest 2>/dev/null || true
  fi
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap afslut EXIT

# The X server: a display is ours when its lock file names our server (two
# roads starting at once may both see a number free).
for n in $(seq "$skaerm_foerste" "$skaerm_sidste"); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -noreset -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    kill -0 "$xvfb_pid" 2>/dev/null || break
    if [ -e "/tmp/.X11-unix/X$n" ] && [ "$(tr -d ' ' <"/tmp/.X$n-lock" 2>/dev/null)" = "$xvfb_pid" ]; then
      export DISPLAY=":$n"
      break
    fi
    sleep 0.05
  done
  [ -n "${DISPLAY:-}" ] && break
  kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
done
[ -n "${DISPLAY:-}" ] || { echo "vej: no free display in $skaerm_foerste..$skaerm_sidste" >&2; exit 1; }
echo "vej: X server $DISPLAY pid $xvfb_pid"

# The stand-ins as the demo starts them: the update server answers "no
# newer version", the job server with its central system answers an export.
opd=$rod/standins/opdatering
job=$rod/standins/jobserver
mkdir -p "$opd" "$job/spool"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
  -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 \
  -keyout "$opd/key.pem" -out "$opd/cert.pem" >/dev/null 2>&1
printf 'answer /tavoskema/opd/pc/version.txt 200 %s\\n\n' "$version" >"$opd/script"
"$build/standins/webserver/webserver" --cert "$opd/cert.pem" --key "$opd/key.pem" --dir "$opd" \
  --script "$opd/script" --idle 900 >"$opd/port" 2>"$opd/stderr" &
opd_pid=$!
pids+=("$opd_pid")
printf '%s\n' "queue-seconds 2" \
  "ring 1 800-845 850-935 945-1030 1035-1120 1150-1235 1240-1325 1335-1420 1425-1510 1515-1600 1605-1650" \
  "ring 2 1700-1745 1750-1835 1840-1925 1930-2015" >"$job/script"
"$build/standins/jobserver/jobserver" --spool "$job/spool" --user demo:demo:demo --faults "$job/script" \
  --log "$job/log" --idle 900 >"$job/port" 2>"$job/stderr" &
job_pid=$!
pids+=("$job_pid")
# Each writes its port once it listens, which on a loaded machine can take
# many seconds: the wait is for the ports, or for a stand-in that died.
for _ in $(seq 1800); do
  [ -s "$opd/port" ] && [ -s "$job/port" ] && break
  kill -0 "$opd_pid" "$job_pid" 2>/dev/null || break
  sleep 0.1
done
if ! [ -s "$opd/port" ] || ! [ -s "$job/port" ]; then
  echo "vej: the update or job-server stand-in gave no port ($opd/stderr, $job/stderr)" >&2
  exit 1
fi
export TAVO_WEB_OPDATERING="https://127.0.0.1:$(head -n1 "$opd/port")"
export TAVO_WEB_CERTIFIKAT="$opd/cert.pem"
export TAVO_SERVICES="tavo/tcp=$(head -n1 "$job/port")"
ini=$data/ini/tavo.ini
awk '
  { linje = $0; cr = ""; if (sub(/\r$/, "", linje)) cr = "\r" }
  /^\[/ {
    i = tolower(linje) ~ /^\[kontakt\]/
    print
    if (i && !skrevet) { print "server=127.0.0.1" cr; print "database=demo" cr; print "bruger=demo" cr; skrevet = 1 }
    next
  }
  i && tolower(linje) ~ /^(server|database|bruger)[ \t]*=/ { next }
  { print }
  END { if (!skrevet) { print "[kontakt]"; print "server=127.0.0.1"; print "database=demo"; print "bruger=demo" } }
' "$ini" >"$ini.vej" && mv "$ini.vej" "$ini"

# ---- what a steps file uses ----

skridt_nr=0
skridt_navn=start
# skridt NAVN: a new step; the picture the last one left is kept.
skridt() {
  foto_skridt
  skridt_nr=$((skridt_nr + 1))
  skridt_navn=$1
  echo "vej: step $skridt_nr: $skridt_navn"
}
# The picture of the step, its name made a file name ("Dage/Lektioner"
# too).
foto_navn() {
  local navn=${skridt_navn//[^[:alnum:]+.,=-]/_}
  printf '%s/skridt/%02d-%s.png' "$rod" "$skridt_nr" "$navn"
}
foto_skridt() {
  "$xvindue" foto "$(foto_navn)" || true
}
fejl() {
  echo "vej: step $skridt_nr ($skridt_navn) failed: $*; its picture: $(foto_navn)" >&2
  return 1
}
# rolig SECONDS: until the screen has settled; a wait that times out names
# itself and its step.
rolig() {
  "$xvindue" rolig "$1" || fejl "the screen did not settle within $1 s"
}
# tekst_merke NAME: marks how far the log of drawn text has come, so that a
# test can read what was drawn between two marks (rod/tekst.merker: NAME
# and the number of lines before it).
tekst_merke() {
  # Before the first text is drawn there is no log: 0 lines, and no failed
  # command for the stop trap to report as the road's stop.
  local n=0
  [ ! -e "$TAVO_TEKSTLOG" ] || n=$(wc -l <"$TAVO_TEKSTLOG")
  printf '%s %s\n' "$1" "$n" >>"$rod/tekst.merker"
}

# tast KEY...: xdotool keys, then waits until the screen has changed and
# settled. tast_stille: for keys that may leave the picture as it was.
# The first keys after a start can, on a loaded machine, meet a main window
# that does not take keys yet (seen now and then under a full test run, its
# cause not found): when the screen shows no change after them, they are
# pressed once more, as a user would. Every later key has one chance only.
foerste_taster=0
tast() {
  local foer
  foer=$("$xvindue" sum)
  xdotool key --delay 40 "$@"
  if [ "$foerste_taster" = 1 ]; then
    foerste_taster=0
    "$xvindue" rolig 20 "$foer" && return 0
    echo "vej: no change after the first keys $*; pressed once more" >&2
    xdotool key --delay 40 "$@"
  fi
  "$xvindue" rolig 20 "$foer" || fejl "no change on the screen after the keys $*"
}
tast_stille() {
  foerste_taster=0
  xdotool key --delay 40 "$@"
  "$xvindue" rolig 10 || fejl "the screen did not settle after the keys $*"
}
skriv() {
  foerste_taster=0
  local foer
  foer=$("$xvindue" sum)
  xdotool type --delay 40 "$1"
  "$xvindue" rolig 20 "$foer" || fejl "no change on the screen after typing $1"
}
# klik X Y [KNAP]: a click at a screen point, then the screen changes.
klik() {
  local foer
  foer=$("$xvindue" sum)
  xdotool mousemove "$1" "$2" click "${3:-1}"
  "$xvindue" rolig 20 "$foer" || fejl "no change on the screen after a click at $1,$2"
}
vent_vindue() {
  "$xvindue" vent "$1" "${2:-60}" >/dev/null || fejl "no window \"$1\""
}
vent_vaek() {
  local t=$((${2:-60} * 10))
  for _ in $(seq "$t"); do
    "$xvindue" findes "$1" || return 0
    sleep 0.1
  done
  fejl "the window \"$1\" did not close"
}
# ingen_vindue TITLE: fails when such a window (a message box) is shown.
ingen_vindue() {
  if "$xvindue" findes "$1"; then fejl "a window \"$1\" is shown"; fi
  return 0
}
# vent_fil FILE [SECONDS]: until the file exists and has not changed for
# half a second.
vent_fil() {
  local t=$((${2:-60} * 10)) sidst="" nu
  for _ in $(seq "$t"); do
    if [ -e "$1" ]; then
      nu=$(stat -c '%s %Y' "$1")
      [ "$nu" = "$sidst" ] && return 0
      sidst=$nu
      sleep 0.4
    fi
    sleep 0.1
  done
  fejl "no file $1"
}
# vent_linje FILE TEXT [SECONDS]: until a line of the file holds the text.
vent_linje() {
  local t=$((${3:-60} * 10))
  for _ in $(seq "$t"); do
    grep -q -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  fejl "no \"$2\" in $1"
}

pid=""
# vej_start: the starter as the desktop shortcut runs it, Enter on the start
# menu's dialog, and the main window up with its data loaded (the mark
# "start" set before it).
vej_start() {
  tekst_merke start
  vej_hovedvindue
  vent_vaek "Load data" 60
  "$xvindue" rolig 10 || true
  pid=$(pgrep -n -f "^${program}.${exe_navn} " || true)
  [ -n "$pid" ] || fejl "no main program running from $program"
  foerste_taster=1
}
# vej_hovedvindue: the starter started and the main window up, its pid not
# yet known.
vej_hovedvindue() {
  skridt "start menu"
  "$program/Tavo.exe" "-p$program" "-d$data"
  vent_vindue "TAVO-skema     Prog. sti" 60
  vent_vindue "=TAVO-skema" 30
  skridt "main window"
  xdotool key Return
  vent_vindue "- TAVO-skema" 120
}
# vej_luk: the main window closed as a window manager closes it; waits
# until the program has ended and checks it ended normally.
vej_luk() {
  skridt "close"
  "$xvindue" luk "- TAVO-skema" || fejl "no main window to close"
  vej_vent_slut
}
vej_vent_slut() {
  local i
  for i in $(seq 1200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fejl "the main program did not end"
  [ -e "$data/ini/tavo.lck" ] && fejl "the lock file is left after the program ended"
  if [ -e "$program/START.LOG" ] && [ "$(tail -c 3 "$program/START.LOG" | tr -d '\n')" != ";"$'\r' ]; then
    fejl "the program's START.LOG line is not closed"
  fi
  vej_sanitizer
  pid=""
  return 0
}
vej_sanitizer() {
  local f
  for f in "$rod"/san/*; do
    [ -e "$f" ] || continue
    cat "$f" >&2
    fejl "a sanitizer report: $f"
  done
  if grep -rls "Assertion failed" "$data/log" "$program/log" 2>/dev/null; then
    fejl "an assertion in a log"
  fi
  return 0
}

# A stop names its step, the line of the steps file it came from (the
# innermost, within the steps' own functions), the command that failed,
# and the step's picture.
vej_stop() {
  local i hvor=""
  for ((i = 1; i < ${#BASH_SOURCE[@]}; i++)); do
    if [ "${BASH_SOURCE[$i]}" = "$vej" ]; then
      hvor="; line ${BASH_LINENO[$((i - 1))]} of the steps: $(sed -n "${BASH_LINENO[$((i - 1))]}s/^[[:space:]]*//p" "$vej")"
      break
    fi
  done
  echo "vej: the road stopped in step $skridt_nr ($skridt_navn) at: $1$hvor; its picture: $(foto_navn)" >&2
  foto_skridt
}
set -E
trap 'vej_stop "$BASH_COMMAND"' ERR
# shellcheck disable=SC1090
source "$vej"
[ -z "$pid" ] || fejl "the road left the main program running"
vej_sanitizer
# The facts across the data folder's files hold, whatever the road did.
"$build/tools/datakontrol/datakontrol" "$data" >&2 || fejl "the data folder breaks the facts above"
foto_skridt
echo "vej: the road held"
