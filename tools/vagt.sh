# Sourced first by the commands a test runs (a road, the demo): the
# programs they start end with the test's process, however it ends (the
# SIGKILL of a test's timeout included), and do not stay on the X server to
# hold the data folder and the cores.
#
# vagt_gruppe SCRIPT ARGS...: with TAVO_VAGT_PID set (the test's process),
# the command goes on in a process group of its own (re-run under setsid,
# same pid), and a guard outside the command's own waits ends the whole
# group once that process has gone. Without it, nothing changes.
vagt_gruppe() {
  [ -n "${TAVO_VAGT_PID:-}" ] || return 0
  local stat felter
  read -r stat <"/proc/$$/stat"
  # shellcheck disable=SC2206
  felter=(${stat##*) })
  # The process group is the third field after the command's name.
  if [ "${felter[2]}" != "$$" ]; then
    exec setsid bash "$@"
  fi
  local test=$TAVO_VAGT_PID gruppe=$$
  (
    trap '' HUP INT TERM
    # A process that has ended but is not yet reaped counts as gone.
    lever() {
      local s
      read -r s <"/proc/$test/stat" 2>/dev/null || return 1
      s=${s##*) }
      [ "${s:0:1}" != Z ]
    }
    while lever; do sleep 0.5; done
    # Asked first, so that an X server frees its display number and the
    # command's own end runs; then killed, this guard with them.
    kill -TERM -- "-$gruppe" 2>/dev/null
    for _ in $(seq 20); do
      sleep 0.5
      kill -0 "$gruppe" 2>/dev/null || break
    done
    kill -KILL -- "-$gruppe" 2>/dev/null
  ) </dev/null >/dev/null 2>&1 &
}
