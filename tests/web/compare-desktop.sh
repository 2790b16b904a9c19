#!/usr/bin/env bash
# The page beside the Linux program's window after the same steps: at start, and
# after the typical use (Tarnwick Office, ADD 1.50, RE -2.00, LE 1.25, "4.00 m": the
# case "T 1.50 at 4.00 m" of tests/cases/typical-use.json, as shoot_page.py does it). The Linux
# program runs on a private X display; the page in headless Chromium at device scale 1;
# both are cropped to the calculator's client area (614 x 554). Each coloured area
# (the prompt, the chosen selector, the calculator box, the result labels) must lie
# within 1 pixel of the Linux one, in the same colour; text and its fonts may differ.
# Leaves in <work-dir>: the four shots, a difference image and a side-by-side PNG for
# each step (Linux, page, difference), and prints how many pixels differ by more than 10%.
#
# Usage: compare-desktop.sh <linux-program> <site-dir> <work-dir> <layout.json>
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/lib/steps.sh
. "$here/../lib/steps.sh"

[ $# -eq 4 ] || fail "usage: compare-desktop.sh <linux-program> <site-dir> <work-dir> <layout.json>"
program=$1
site=$2
work_dir=$3
need_file "$program" "the default preset's build: make build"
need_file "$site/index.html" "make web"
python=/usr/bin/python3
need_tools Xvfb xdotool xwininfo import convert compare identify "$python" py:selenium
load_layout "$4"
load_typical_use

rm -rf "$work_dir"
mkdir -p "$work_dir"

# shellcheck disable=SC2119 # nothing to stop but the program and the display
stop_on_exit

begin "the page, in headless Chromium"
BROLVENT_CASES=$case_file PYTHONDONTWRITEBYTECODE=1 "$python" "$here/shoot_page.py" "$site" \
  "$work_dir/page-start.png" "$work_dir/page-result.png" "$typical_case" ||
  fail "could not shoot the page"

begin "the Linux program, on a private X display"
start_display "$work_dir/xvfb.log"
launch_program "$work_dir/program.log" "$program"
await_splash 30
dismiss_splash "$splash"
await_calculator 30 "a key on the splash"
# The pointer leaves the window, as the page's shots have none over it. The shot once the
# calculator has drawn its prompt.
pointer_away
shoot_start "$main" "$work_dir/linux-start.png" "a key on the splash"
typical_use "$main" "$work_dir/linux-result.png" "a key on the splash"
stop_program
stop_private_display

begin "the page beside the Linux window"
for shot in start result; do
  linux=$work_dir/linux-$shot.png
  page=$work_dir/page-$shot.png
  [ "$(identify -format '%wx%h' "$page")" = "$calculator_size" ] || fail "$page is not $calculator_size"
  differing=$(compare -metric AE -fuzz 10% "$linux" "$page" "$work_dir/difference-$shot.png" 2>&1 || true)
  [[ $differing =~ ^[0-9]+$ ]] || fail "compare could not compare $linux and $page: $differing"
  convert "$linux" "$page" "$work_dir/difference-$shot.png" -bordercolor white -border 4 +append \
    "$work_dir/side-by-side-$shot.png"
  echo "  $shot: $differing of $((${calculator_size%x*} * ${calculator_size#*x})) pixels differ by more than 10% (Linux | page | difference in" \
    "$work_dir/side-by-side-$shot.png)"
done
compare_areas 1 Linux "$work_dir/linux" page "$work_dir/page"
echo "PASS: shots in $work_dir"
