#!/usr/bin/env bash
# A key held down on the splash, on a real X display with the server's own key
# repeat: Return, then Space, each held on the splash of a fresh program until the
# calculator window that opens has heard two of its repeats (past the repeat
# delay). The calculator must stay, and a fresh press of the same key on its
# focused Exit must then end the program with status 0.
#
# Usage: held-key.sh <program> <work-dir> <layout.json>
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/lib/steps.sh
. "$here/../lib/steps.sh"

[ $# -eq 3 ] || fail "usage: held-key.sh <program> <work-dir> <layout.json>"
program=$1
work_dir=$2
need_file "$program" "the default build makes it: make build"
need_tools Xvfb xdotool xwininfo xev import convert timeout
load_layout "$3"

rm -rf "$work_dir"
mkdir -p "$work_dir"

# shellcheck disable=SC2119 # nothing to stop but the program and the display
stop_on_exit
# Nothing else runs there: no window manager, so windows take the keyboard when they
# ask for it, as the program's do.
start_display "$work_dir/xvfb.log"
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
  begin "$key held on the splash"
  log=$work_dir/program-$key.log
  launch_program "$log" "$program"
  await_splash 30
  # The pointer rests on the splash, and so on the calculator that opens over it.
  rest_on_splash "$splash"
  xdotool keydown "$key"
  await_calculator 30 "$key was pressed on the splash"
  # Held, however slow the machine, until the repeats reach the calculator itself.
  hear_presses "$main" 2 60 "$work_dir/heard-$key.log" || {
    check_running "$key was held on the splash"
    fail "the calculator heard no repeats of $key within 60 s (see $work_dir/heard-$key.log)"
  }
  xdotool keyup "$key"
  # The first lens type chosen after the key: once it shows, the program has handled the
  # key's every repeat and its release.
  choose_lens_type "$main" 0 "$work_dir/after-$key.png" "$key was held on the splash"
  [ -z "$(find_splash 0)" ] || fail "the splash is still shown after $key was held"

  begin "a fresh $key presses Exit"
  xdotool key "$key"
  expect_exit 60 "a fresh $key on Exit (see $log)"
done
echo "PASS"
