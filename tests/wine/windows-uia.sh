#!/usr/bin/env bash
# The Windows program used through UI Automation, as a screen reader on Windows
# uses it: the real brolvent.exe under Wine on a private X display, its splash
# dismissed with a key, then uia_client.exe does the typical use, reads the
# results and copies the order, which the X clipboard then holds too. First the program as shipped, its controls reached through the tree
# below its window; where Wine cannot give that tree (the client says why and
# exits with 3), the program again with a native window for every widget, each
# control reached through its own window. Everything started here is stopped on
# the way out.
#
# Where Wine lacks a call, the check that needs it cannot be made: when every
# other check passes, the script names those checks and exits with 77, which
# CTest reports as skipped (SKIP_RETURN_CODE), never as passed. Any other
# failure fails.
#
# Usage: windows-uia.sh <work-dir> <brolvent.exe> <uia_client.exe>
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/lib/steps.sh
. "$here/../lib/steps.sh"

[ $# -eq 3 ] || fail "usage: windows-uia.sh <work-dir> <brolvent.exe> <uia_client.exe>"
work_dir=$1
program=$2
client=$3
need_file "$program" "make windows builds it"
need_file "$client" "make windows builds it"
need_tools Xvfb xdotool xwininfo xclip jq
# The client's typical use, from the case file (steps.sh's): what it types, presses and then
# reads, and the order up to the program's version, which the build gives.
mapfile -t client_case < <(jq -r --arg name "$typical_case" '.typical_use[] | select(.name == $name and .lens_type == "T")
  | (.range | tostring), .add, .right_sphere, .left_sphere, .shift, .right_reading, .left_reading,
    (.order | join("\n") | split("{version}")[0] | @json)' "$case_file")
[ ${#client_case[@]} -eq 8 ] || fail "no Tarnwick Office case named '$typical_case' in $case_file"
client_case[7]=$(jq -r . <<<"${client_case[7]}")
mkdir -p "$work_dir"
rm -f "$work_dir/failure.png"
# The splash is found by its size (logical pixels) before any layout is read.
splash_size=500x280
# shellcheck source=tests/wine/wine-env.sh
. "$here/wine-env.sh"
require_report_exit

prepare_wine
stop_on_exit stop_wine
start_display "$work_dir/xvfb.log"

# Starts the program and dismisses its splash with a key, as a user does; its output in
# program-<route>.log.
start_program() { # tree|windows
  program_log=$work_dir/program-$1.log
  (cd "$(dirname "$program")" && exec "$wine" "$report_exit" "$(basename "$program")") >"$program_log" 2>&1 &
  program_pid=$!
  local splash
  splash=$(find_splash 60)
  [ -n "$splash" ] || fail "no 500 x 280 splash window within 60 s (see $program_log)"
  xdotool mousemove --window "$splash" 250 20
  xdotool key space
  echo "ok: the program started; a key dismissed its splash"
}

# Wine hands no QT_* variable of the host to Windows programs (see wine-env.sh):
# Qt's switch to a native window for every widget goes through the prefix's user
# environment, and is taken out again first thing, whatever a stopped run left.
native_windows() { # on|off
  if [ "$1" = on ]; then
    timeout -k 5 60 "$wine" reg add 'HKCU\Environment' /v QT_USE_NATIVE_WINDOWS /t REG_SZ /d 1 /f >/dev/null
  else
    timeout -k 5 60 "$wine" reg delete 'HKCU\Environment' /v QT_USE_NATIVE_WINDOWS /f >/dev/null 2>&1 || true
  fi
}

# The checks Wine's missing calls kept from being made, one a line.
skipped=()

# Runs the client; its status. On a failure the screen is kept as failure.png. The
# checks it skipped (its "skipped:" lines) are added to $skipped.
run_client() { # tree|windows
  local status=0 log=$work_dir/client-$1.log line reader
  rm -f "$work_dir/copied.txt" "$work_dir/x-clipboard.txt" "$work_dir/x-clipboard-read"
  read_x_clipboard & reader=$!
  (cd "$work_dir" && timeout -k 5 300 "$wine" "$client" "$1" "${client_case[@]}") | tee "$log" || status=${PIPESTATUS[0]}
  kill "$reader" 2>/dev/null || true
  wait "$reader" 2>/dev/null || true
  [ "$status" -eq 124 ] && echo "FAIL: the client did not finish within 300 s" >&2
  if [ "$status" -ne 0 ] && [ "$status" -ne 3 ] && [ "$status" -ne 4 ] && command -v import >/dev/null; then
    import -window root "$work_dir/failure.png" 2>/dev/null && echo "The screen then: $work_dir/failure.png" >&2
  fi
  while IFS= read -r line; do
    skipped+=("${line#skipped: }")
  done < <(tr -d '\r' <"$log" | grep '^skipped: ' || true)
  return "$status"
}

# Ends the run: skipped (77) when a check could not be made, passed otherwise.
finish() {
  if [ ${#skipped[@]} -gt 0 ]; then
    echo "SKIPPED: every other check passed; this Wine lacks the calls for:" >&2
    printf '  - %s\n' "${skipped[@]}" >&2
    exit 77
  fi
  exit 0
}

# The order the client found on the Windows clipboard is on the display's X CLIPBOARD too:
# Wine hands it on, so a Linux program beside it pastes the same text. Read while the program
# runs: the client waits after its copy until x-clipboard-read says the X clipboard was read (as
# soon as it holds the order, or after a minute), since Wine's hold of the X selection ends with
# the program. Polled, for the selection passes from the program to X as Wine gets to it.
x_clipboard_holds_the_copy() {
  copied=$(timeout 10 xclip -selection clipboard -o 2>/dev/null | tr -d '\r') || true
  [ "$copied" = "$(cat "$work_dir/copied.txt")" ]
}
read_x_clipboard() {
  copied=''
  # The copy comes within the client's run (300 s at most), which ends this reader anyway.
  wait_until 300 test -e "$work_dir/copied.txt" || return 0
  wait_until 60 x_clipboard_holds_the_copy || true
  printf '%s' "$copied" >"$work_dir/x-clipboard.txt"
  : >"$work_dir/x-clipboard-read"
}

check_x_clipboard() {
  local copied
  copied=$(cat "$work_dir/x-clipboard.txt" 2>/dev/null) || true
  if [ -z "$copied" ] || [ "$copied" != "$(cat "$work_dir/copied.txt")" ]; then
    fail "the X clipboard holds '$copied', not the order the client copied: $(cat "$work_dir/copied.txt")"
  fi
  echo "ok: the X clipboard holds the order copied under Wine"
}

# The client pressed Exit: the program ends by itself, with status 0.
check_exit() {
  local status=0
  timeout 60 tail --pid="$program_pid" -f /dev/null ||
    { echo "FAIL: the program is still running 60 s after Exit" >&2; exit 1; }
  wait "$program_pid" || status=$?
  program_pid=""
  status=$(reported_status "$program_log" "$status")
  [ "$status" -eq 0 ] || { echo "FAIL: the program ended with status $status" >&2; exit 1; }
  echo "ok: the program ended with status 0"
}

native_windows off
echo "- the program as shipped, its controls reached through the window's tree"
start_program tree
status=0
run_client tree || status=$?
# 4: passed, with checks skipped (it names them).
if [ $status -eq 0 ] || [ $status -eq 4 ]; then
  check_exit
  check_x_clipboard
  finish
fi
# 3: the client found the window but the tree below it was out of reach (it says
# why), and the program no longer answers.
[ $status -eq 3 ] || exit "$status"
skipped+=("the controls reached through the tree below the window (UiaNavigate): each was reached through a window of its own instead")
# The program no longer answers: every process of the prefix is stopped, the program itself with
# report_exit, which started it.
stop_wine
timeout 60 tail --pid="$program_pid" -f /dev/null || { echo "FAIL: the program did not stop" >&2; exit 1; }
program_pid=""

echo "- the program again, each control with a window of its own (QT_USE_NATIVE_WINDOWS=1)"
native_windows on
start_program windows
status=0
run_client windows || status=$?
[ $status -eq 0 ] || [ $status -eq 4 ] || exit "$status"
check_exit
check_x_clipboard
native_windows off
finish
