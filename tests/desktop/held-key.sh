#!/usr/bin/env bash
# A key held down on the splash, on a real X display with the server's own key
# repeat: Return, then Space, each held on the splash of a fresh program until the
# calculator window that opens has heard two of its repeats (past the repeat
# delay). The calculator must stay, and a fresh press of the same key on its
# focused Exit must then end the program with status 0.
#
# Usage: held-key.sh <program> <work-dir>
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

[ $# -eq 2 ] || fail "usage: held-key.sh <program> <work-dir>"
program=$1
work_dir=$2
[ -x "$program" ] || fail "$program is not built"
for tool in Xvfb xdotool xwininfo xev import convert timeout; do
  command -v "$tool" >/dev/null ||
    fail "$tool not found (Debian: xvfb xdotool x11-utils imagemagick; make test-deps installs them)"
done
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/private-display.sh
. "$here/../../scripts/private-display.sh"
# shellcheck source=tests/desktop/x11-steps.sh
. "$here/x11-steps.sh"

rm -rf "$work_dir"
mkdir -p "$work_dir"

# shellcheck disable=SC2119 # nothing to stop but the program and the display
stop_on_exit
start_private_display "$work_dir/xvfb.log"
# Nothing else runs there: no window manager, so windows take the keyboard when they
# ask for it, as the program's do.
unset QT_QPA_PLATFORM
# Under the sanitizers (preset asan) the real X11 program runs system libraries the
# offscreen tests never reach: libxkbcommon-x11 copies counted, unterminated atom
# names with strndup, which strict_string_checks misreads (as test_atspi notes),
# and libdbus keeps a buffer to the end of the process, which the leak check
# reports once Exit ends it normally. Both are left out for this program alone.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
  export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/system-leaks.supp"
fi


for key in Return space; do
  echo "- $key held on the splash"
  log=$work_dir/program-$key.log
  "$program" >"$log" 2>&1 &
  program_pid=$!
  splash=$(find_splash 30)
  [ -n "$splash" ] || fail "no 500 x 280 splash window within 30 s (see $log)"
  # The pointer rests on the splash, and so on the calculator that opens over it.
  xdotool mousemove --window "$splash" 250 20
  xdotool keydown "$key"
  main=$(find_window '^Brolvent  V2\.0' 30)
  [ -n "$main" ] || { xdotool keyup "$key"; fail "no calculator window while $key was held on the splash"; }
  # Held, however slow the machine, until the repeats reach the calculator itself.
  hear_presses "$main" 2 60 "$work_dir/heard-$key.log" || {
    xdotool keyup "$key"
    check_running "$key was held on the splash"
    fail "the calculator heard no repeats of $key within 60 s (see $work_dir/heard-$key.log)"
  }
  xdotool keyup "$key"
  # A click on the first lens type's selector, after the key: once its blue shows, the
  # program has handled the key's every repeat and its release.
  xdotool mousemove --window "$main" 158 62 click 1
  shoot_showing 60 "$main" "$work_dir/after-$key.png" 214x50+50+36 'rgb(0,0,255)' || {
    check_running "$key was held on the splash"
    fail "the calculator did not show the first lens type chosen within 60 s (see $work_dir/after-$key.png)"
  }
  [ -z "$(find_splash 1)" ] || fail "the splash is still shown after $key was held"

  echo "- a fresh $key presses Exit"
  xdotool key "$key"
  timeout 60 tail --pid="$program_pid" -f /dev/null || fail "the program did not end within 60 s of a fresh $key on Exit"
  status=0
  wait "$program_pid" || status=$?
  program_pid=""
  [ "$status" -eq 0 ] || fail "the program ended with status $status after Exit (see $log)"
done
echo "PASS"
