#!/usr/bin/env bash
# The page beside the Linux program's window after the same steps: at start, and
# after a Tarnwick Office result (ADD 1.50, RE -2.00, LE 1.25, "4.00 m"). The Linux
# program runs on a private X display; the page in headless Chromium at device scale 1;
# both are cropped to the calculator's client area (614 x 554). Each coloured area
# (the prompt, the chosen selector, the calculator box, the result labels) must lie
# within 1 pixel of the Linux one, in the same colour; text and its fonts may differ.
# Leaves in <work-dir>: the four shots, a difference image and a side-by-side PNG for
# each step (Linux, page, difference), and prints how many pixels differ by more than 10%.
#
# Usage: compare-desktop.sh <linux-program> <site-dir> <work-dir>
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

[ $# -eq 3 ] || fail "usage: compare-desktop.sh <linux-program> <site-dir> <work-dir>"
program=$1
site=$2
work_dir=$3
[ -x "$program" ] || fail "$program is not built (the default preset's build: make build)"
[ -f "$site/index.html" ] || fail "$site holds no index.html (make web)"
python=/usr/bin/python3
for tool in Xvfb xdotool xwininfo import convert compare "$python"; do
  command -v "$tool" >/dev/null ||
    fail "$tool not found (Debian: xvfb xdotool x11-utils imagemagick python3; make test-deps installs them)"
done
"$python" -c 'import selenium' 2>/dev/null || fail "$python cannot import selenium (Debian: python3-selenium)"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/private-display.sh
. "$here/../../scripts/private-display.sh"
# shellcheck source=tests/desktop/x11-steps.sh
. "$here/../desktop/x11-steps.sh"

rm -rf "$work_dir"
mkdir -p "$work_dir"

# shellcheck disable=SC2119 # nothing to stop but the program and the display
stop_on_exit

# Clicks at client coordinates (pixels) of a window.
click() { # <window id> <x> <y>
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

echo "- the page, in headless Chromium"
PYTHONDONTWRITEBYTECODE=1 "$python" "$here/shoot_page.py" "$site" "$work_dir/page-start.png" "$work_dir/page-result.png" ||
  fail "could not shoot the page"

echo "- the Linux program, on a private X display"
start_private_display "$work_dir/xvfb.log"
unset QT_QPA_PLATFORM
"$program" >"$work_dir/program.log" 2>&1 &
program_pid=$!
splash=$(find_splash 30)
[ -n "$splash" ] || fail "no 500 x 280 splash window within 30 s (see $work_dir/program.log)"
xdotool mousemove --window "$splash" 250 20
xdotool key space
main=$(find_window '^Brolvent  V2\.0' 30)
[ -n "$main" ] || fail "no calculator window after a key on the splash"
[ "$(window_size "$main")" = 614x554 ] || fail "the calculator's client area is $(window_size "$main"), not 614x554"
# The pointer leaves the window, as the page's shots have none over it. The shot once the
# calculator has drawn its prompt.
xdotool mousemove 1270 1010
shoot_showing 60 "$main" "$work_dir/linux-start.png" 604x120+0+120 'rgb(255,255,0)' ||
  fail "the calculator did not draw its prompt within 60 s (see $work_dir/program.log)"
# The centres of lblTOffice, cboAdd, cboRSph, cboLSph and Command1(1): table twips / 15.
click "$main" 158 62
type_into "$main" 530 214 1.50
type_into "$main" 160 211 -2.00
type_into "$main" 360 211 1.25
click "$main" 171 295
xdotool mousemove 1270 1010
# The shot once the press has been handled: the results' white text on their blue labels.
shoot_showing 60 "$main" "$work_dir/linux-result.png" 440x60+190+390 'rgb(255,255,255)' ||
  fail "the calculator showed no results within 60 s (see $work_dir/program.log)"
stop_program
stop_private_display

# Regions (client pixels) and the colour of the one control filling them, with the step.
regions=(
  "prompt|604x120+0+120|rgb(255,255,0)|start"
  "chosen selector|214x50+50+36|rgb(0,0,255)|result"
  "calculator box|600x160+10+180|rgb(145,194,255)|result"
  "result labels|440x60+190+390|rgb(0,0,255)|result"
)

status=0
for step in start result; do
  linux=$work_dir/linux-$step.png
  page=$work_dir/page-$step.png
  [ "$(identify -format '%wx%h' "$page")" = 614x554 ] || fail "$page is not 614 x 554"
  differing=$(compare -metric AE -fuzz 10% "$linux" "$page" "$work_dir/difference-$step.png" 2>&1 || true)
  [[ $differing =~ ^[0-9]+$ ]] || fail "compare could not compare $linux and $page: $differing"
  convert "$linux" "$page" "$work_dir/difference-$step.png" -bordercolor white -border 4 +append \
    "$work_dir/side-by-side-$step.png"
  echo "  $step: $differing of $((614 * 554)) pixels differ by more than 10% (Linux | page | difference in" \
    "$work_dir/side-by-side-$step.png)"
done
for entry in "${regions[@]}"; do
  IFS='|' read -r name region colour step <<<"$entry"
  lin=$(bbox "$work_dir/linux-$step.png" "$region" "$colour")
  web=$(bbox "$work_dir/page-$step.png" "$region" "$colour")
  echo "  $name ($colour): Linux $lin, page $web"
  if [ -z "$lin" ] || [ -z "$web" ]; then
    echo "FAIL: no $name in $colour within $region of the $step shot of one of them" >&2
    status=1
    continue
  fi
  read -r lw lh lx ly <<<"${lin//[x+]/ }"
  read -r ww wh wx wy <<<"${web//[x+]/ }"
  for d in $((ww - lw)) $((wh - lh)) $((wx - lx)) $((wy - ly)); do
    if [ "${d#-}" -gt 1 ]; then
      echo "FAIL: the $name differs by more than 1 pixel: Linux $lin, page $web" >&2
      status=1
      break
    fi
  done
done
[ "$status" -eq 0 ] || exit 1
echo "PASS: shots in $work_dir"
