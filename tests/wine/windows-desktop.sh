#!/usr/bin/env bash
# The Windows program as a shop PC gets it, under Wine on a private X display:
# the installer upgrades an older version in place, the installed program
# starts with its splash, a key brings the calculator, a typical use shows the
# right three results (read off the screen), the layout matches the Linux
# window's, a click on the advertisement reaches the browser, Exit ends it with
# status 0, and uninstalling leaves nothing behind. Both windows sit centred,
# frame included, the calculator's frame cannot be resized, a double-click on
# the advertisement opens the page once, and neither a tapped Space nor a held
# Return on the splash does more than bring the calculator.
#
# Usage: windows-desktop.sh <work-dir> <msi> <older-msi> <linux-program> <window-probe>
set -euo pipefail

work_dir=$1
msi=$2
older_msi=$3
linux_program=$4
window_probe=$5
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/wine/wine-env.sh
. "$here/wine-env.sh"
# A fresh prefix each run: a run that stopped half-way leaves nothing installed
# for the next. The programs draw on the display, not offscreen.
rm -rf "$WINEPREFIX"
unset QT_QPA_PLATFORM

for tool in xdotool xwininfo xev import convert compare tesseract pgrep; do
  command -v "$tool" >/dev/null ||
    { echo "error: $tool not found (Debian: xvfb xdotool x11-utils imagemagick tesseract-ocr; make test-deps installs them)" >&2; exit 1; }
done
for file in "$msi" "$older_msi" "$linux_program" "$window_probe"; do
  [ -e "$file" ] || { echo "error: $file not found (make windows builds the installers; make build the Linux program)" >&2; exit 1; }
done

shots=$work_dir/desktop
rm -rf "$shots"
mkdir -p "$shots"
step=""
fail() {
  echo "FAIL ($step): $*" >&2
  [ -n "${DISPLAY:-}" ] && import -window root "$shots/failure.png" 2>/dev/null &&
    echo "The screen then: $shots/failure.png" >&2
  exit 1
}
begin() {
  step=$1
  echo "- $step"
}

prepare_wine
# shellcheck source=scripts/private-display.sh
. "$here/../../scripts/private-display.sh"
# shellcheck source=tests/desktop/x11-steps.sh
. "$here/../desktop/x11-steps.sh"
stop_on_exit stop_wine

start_private_display "$shots/xvfb.log" || fail "no private display"

# Uninstall entries of the Brolvent packages: "<key> <DisplayName> <DisplayVersion> <Publisher>" per line.
uninstall_entries() {
  local root='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
  "$wine" reg query "$root" /s 2>/dev/null | tr -d '\r' | awk '
    /^HKEY/ { key = $0; sub(/.*\\/, "", key); name = ""; next }
    $1 == "DisplayName" { $1 = $2 = ""; name = substr($0, 3); names[key] = name }
    $1 == "DisplayVersion" { versions[key] = $3 }
    $1 == "Publisher" { $1 = $2 = ""; publishers[key] = substr($0, 3) }
    END { for (k in names) if (names[k] == "Brolvent") print k, names[k], versions[k], publishers[k] }'
}
program_dir="$WINEPREFIX/drive_c/Program Files/Brolvent"
# The package is per machine, so Windows puts the shortcut in the common Start
# menu; Wine's installer puts it in the user's.
shortcuts=("$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Brolvent.lnk"
  "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Brolvent.lnk")
shortcut_count() {
  local count=0 link
  for link in "${shortcuts[@]}"; do
    [ -f "$link" ] && count=$((count + 1))
  done
  echo $count
}

# Clicks at client coordinates (pixels) of a window.
click() { # <window id> <x> <y>
  xdotool mousemove --window "$1" "$2" "$3" click 1
}
# A key press on the splash, with the pointer resting on it.
dismiss_splash() { # <splash id>
  xdotool mousemove --window "$1" 250 20
  xdotool key space
}
# Where a window's top-left corner is on the screen, as "X Y".
window_place() { # <window id>
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4} END {print x, y}'
}
# Fails unless a rectangle of the given size at (x, y) is centred on the 1280 x 1024
# screen within 2 pixels.
check_centred() { # <what> <x> <y> <width> <height>
  local dx=$((2 * $2 + $4 - 1280)) dy=$((2 * $3 + $5 - 1024))
  if [ "${dx#-}" -gt 4 ] || [ "${dy#-}" -gt 4 ]; then
    fail "$1 ($4 x $5 at $2,$3) is not centred on the 1280 x 1024 screen"
  fi
}
# Chooses the first lens type with a click and waits for its selector's blue: once it
# is drawn, the program has handled everything sent before the click, and is still
# running after it.
mark_handled() { # <window id> <shot> <what came before>
  click "$1" 158 62
  shoot_showing 60 "$1" "$2" 214x50+50+36 'rgb(0,0,255)' || {
    check_running "$3"
    fail "the first lens type did not show as chosen within 60 s of its click (see $2)"
  }
}
# Whether a start of the browser is still on its way in this prefix: Wine's browser
# launcher, or the stand-in that writes the record.
browser_starting() {
  local pid
  for pid in $(pgrep -f 'winebrowser|record-address' || true); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && return 0
  done
  return 1
}
browser_idle() {
  ! browser_starting
}
splash_gone() {
  [ -z "$(find_splash 1)" ]
}
# Whether the browser's record holds at least one address.
browser_asked() {
  [ -s "$browser_record" ]
}
# The number shown in a result label, read off the screenshot.
read_label() { # <png> <WxH+X+Y> <name>
  convert "$1" -crop "$2" +repage -colorspace Gray -negate -resize 400% -threshold 50% "$shots/$3.png"
  tesseract "$shots/$3.png" stdout --psm 7 -c tessedit_char_whitelist=+-.0123456789 2>/dev/null | tr -d ' \n\f'
}

# The typical use, the same on both programs: the first lens type, ADD 1.50,
# RE -2.00, LE 1.25, then "4.00 m", and its shot once the results' white text is
# drawn. Client coordinates are the window's twips / 15 (the centres of lblTOffice,
# cboAdd, cboRSph, cboLSph, Command1(1)).
typical_use() { # <window id> <shot prefix> <what came before>
  mark_handled "$1" "$2-chosen.png" "$3"
  type_into "$1" 530 214 1.50
  type_into "$1" 160 211 -2.00
  type_into "$1" 360 211 1.25
  click "$1" 171 295
  shoot_showing 60 "$1" "$2-result.png" 440x60+190+390 'rgb(255,255,255)' || {
    check_running "the typical use"
    fail "no results shown within 60 s of the range's click (see $2-result.png)"
  }
}
# Result labels (lblReadingR, lblReadingL, lblShift) in client pixels.
reading_r=121x30+200+405
reading_l=121x30+330+404
shift_label=126x30+474+404

# Regions (client pixels) and the colour of the one control filling them.
regions=(
  "prompt|604x120+0+120|rgb(255,255,0)|windows-start"
  "chosen selector|214x50+50+36|rgb(0,0,255)|windows-result"
  "calculator box|600x160+10+180|rgb(145,194,255)|windows-result"
  "result labels|440x60+190+390|rgb(0,0,255)|windows-result"
)

begin "an older version installs silently"
timeout -k 5 300 "$wine" msiexec /i "$older_msi" /qn || fail "msiexec /i $older_msi exited with $?"
[ "$(uninstall_entries | awk '{print $3}')" = 1.9 ] || fail "no uninstall entry for version 1.9: $(uninstall_entries)"

begin "version 2.0 installs silently over it"
timeout -k 5 300 "$wine" msiexec /i "$msi" /qn || fail "msiexec /i $msi exited with $?"
entries=$(uninstall_entries)
echo "  uninstall entry: $entries"
[ "$(printf '%s\n' "$entries" | wc -l)" -eq 1 ] || fail "expected one Brolvent uninstall entry, found: $entries"
[[ $entries == *" Brolvent 2.0"*" Quillmark Optical Ltd" ]] || fail "uninstall entry is not Brolvent 2.0 by the company: $entries"
[ -f "$program_dir/brolvent.exe" ] || fail "no $program_dir/brolvent.exe"
[ -f "$program_dir/licenses/LGPL-3.0-only.txt" ] || fail "no Qt licence texts in $program_dir/licenses"
[ "$(shortcut_count)" -eq 1 ] || fail "expected one Start-menu shortcut Brolvent.lnk, found $(shortcut_count)"

begin "the installed program starts with its splash"
(cd "$program_dir" && exec "$wine" brolvent.exe) >"$shots/program.log" 2>&1 &
program_pid=$!
splash=$(find_splash 60)
[ -n "$splash" ] || fail "no 500 x 280 splash window within 60 s"
shoot "$splash" "$shots/windows-splash.png"
read -r x y <<<"$(window_place "$splash")"
check_centred "the splash" "$x" "$y" 500 280

begin "a key brings the calculator window"
dismiss_splash "$splash"
main=$(find_window '^Brolvent  V2\.0 Build  20 Mar 2017' 30)
[ -n "$main" ] || fail "no calculator window after a key press on the splash"
[ "$(window_size "$main")" = 614x554 ] || fail "calculator client area is $(window_size "$main"), not 614x554"
wait_until 60 splash_gone || fail "the splash is still shown"
# The shot once the calculator has drawn its prompt; the typical use below then shows
# that the Space's release did nothing more.
shoot_showing 60 "$main" "$shots/windows-start.png" 604x120+0+120 'rgb(255,255,0)' || {
  check_running "a Space tapped on the splash"
  fail "the calculator did not draw its prompt within 60 s"
}

begin "the calculator's frame is fixed, and the window centred with it"
probe=$(timeout -k 5 60 "$wine" "$window_probe" 'Brolvent  V2.0' 2>&1 | tr -d '\r') || fail "window_probe: $probe"
echo "  $probe"
[[ $probe =~ ^sizing_border=([01])\ outer=(-?[0-9]+),(-?[0-9]+),(-?[0-9]+),(-?[0-9]+)\ work_area=0,0,1280,1024$ ]] ||
  fail "window_probe printed \"$probe\""
[ "${BASH_REMATCH[1]}" = 0 ] || fail "the calculator window has a sizing border"
check_centred "the calculator window with its frame" "${BASH_REMATCH[2]}" "${BASH_REMATCH[3]}" \
  $((BASH_REMATCH[4] - BASH_REMATCH[2])) $((BASH_REMATCH[5] - BASH_REMATCH[3]))

begin "a typical use shows the three results"
typical_use "$main" "$shots/windows" "a Space tapped on the splash"
shift=$(read_label "$shots/windows-result.png" "$shift_label" windows-shift)
right=$(read_label "$shots/windows-result.png" "$reading_r" windows-right)
left=$(read_label "$shots/windows-result.png" "$reading_l" windows-left)
echo "  read: shift $shift, right $right, left $left"
[ "$shift $right $left" = "-1.25 -0.50 +2.75" ] ||
  fail "results read \"$shift $right $left\", expected \"-1.25 -0.50 +2.75\" (see $shots/windows-result.png)"

begin "a click on the advertisement opens the software page"
rm -f "$browser_record"
click "$main" 92 427
wait_until 60 browser_asked || fail "the browser was not asked to open anything within 60 s"
[ "$(cat "$browser_record")" = "https://www.quillmark.example/software" ] ||
  fail "the browser was asked to open $(cat "$browser_record")"

begin "a double-click on the advertisement opens the software page once"
wait_until 60 browser_idle || fail "the browser's last start did not end within 60 s"
rm -f "$browser_record"
xdotool mousemove --window "$main" 92 427 click --repeat 2 --delay 100 1
# The second lens type chosen after it: once its green is drawn, the program has handled
# both clicks and begun every browser start they asked for; the record is whole once
# those have ended.
click "$main" 439 62
shoot_showing 60 "$main" "$shots/windows-after-double.png" 214x50+331+36 'rgb(0,192,0)' ||
  fail "the second lens type did not show as chosen within 60 s (see $shots/windows-after-double.png)"
wait_until 60 browser_asked || fail "the browser was not asked to open anything within 60 s"
wait_until 60 browser_idle || fail "a start of the browser did not end within 60 s"
[ "$(cat "$browser_record")" = "https://www.quillmark.example/software" ] ||
  fail "the browser was asked to open: $(tr '\n' ' ' <"$browser_record")"

begin "Exit ends the program with status 0"
click "$main" 534 482
status=0
timeout 60 tail --pid="$program_pid" -f /dev/null || fail "the program did not end within 60 s of Exit"
wait "$program_pid" || status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"

begin "Return held on the splash brings the calculator and no more"
(cd "$program_dir" && exec "$wine" brolvent.exe) >"$shots/program-held.log" 2>&1 &
program_pid=$!
splash=$(find_splash 60)
[ -n "$splash" ] || fail "no 500 x 280 splash window within 60 s"
xdotool mousemove --window "$splash" 250 20
xdotool keydown Return
main=$(find_window '^Brolvent  V2\.0' 30)
[ -n "$main" ] || { xdotool keyup Return; fail "no calculator window after Return was pressed on the splash"; }
# Under Wine the repeats of a key held since the splash begin to reach the
# calculator only 2.5 to 4 s after it shows: the key stays down, once the calculator
# is drawn, for 125 of the X server's repeats (5 s at its 25 a second), counted as
# the window hears them, so a slow server holds it longer.
shoot_showing 60 "$main" "$shots/windows-held.png" 604x120+0+120 'rgb(255,255,0)' || {
  xdotool keyup Return
  check_running "Return was held on the splash"
  fail "the calculator did not draw its prompt within 60 s"
}
hear_presses "$main" 125 120 "$shots/held-return.log" || {
  xdotool keyup Return
  check_running "Return was held on the splash"
  fail "the calculator heard fewer than 125 repeats of Return within 120 s (see $shots/held-return.log)"
}
xdotool keyup Return
mark_handled "$main" "$shots/windows-after-held.png" "Return was held on the splash"

begin "a fresh Return then presses the focused Exit"
xdotool key Return
status=0
timeout 60 tail --pid="$program_pid" -f /dev/null || fail "the program did not end within 60 s of Return on Exit"
wait "$program_pid" || status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"

begin "the Linux window shows the same layout"
"$linux_program" >"$shots/linux.log" 2>&1 &
program_pid=$!
linux_splash=$(find_splash 30)
[ -n "$linux_splash" ] || fail "the Linux program showed no splash"
dismiss_splash "$linux_splash"
linux_main=$(find_window '^Brolvent  V2\.0 Build  20 Mar 2017' 30)
[ -n "$linux_main" ] || fail "the Linux program showed no calculator window"
shoot_showing 60 "$linux_main" "$shots/linux-start.png" 604x120+0+120 'rgb(255,255,0)' ||
  fail "the Linux calculator did not draw its prompt within 60 s"
typical_use "$linux_main" "$shots/linux" "a Space tapped on the Linux splash"
stop_program
for entry in "${regions[@]}"; do
  IFS='|' read -r name region colour shot <<<"$entry"
  win=$(bbox "$shots/$shot.png" "$region" "$colour")
  lin=$(bbox "$shots/${shot/windows/linux}.png" "$region" "$colour")
  echo "  $name: Windows $win, Linux $lin"
  [ -n "$win" ] && [ -n "$lin" ] || fail "no $name ($colour) in $region of one of the windows"
  read -r ww wh wx wy <<<"${win//[x+]/ }"
  read -r lw lh lx ly <<<"${lin//[x+]/ }"
  for d in $((ww - lw)) $((wh - lh)) $((wx - lx)) $((wy - ly)); do
    [ "${d#-}" -le 2 ] || fail "$name differs by more than 2 pixels: Windows $win, Linux $lin"
  done
done
differing=$(compare -metric AE -fuzz 10% "$shots/windows-result.png" "$shots/linux-result.png" "$shots/difference.png" 2>&1 || true)
echo "  pixels differing by more than 10% between the two result windows: $differing of $((614 * 554))"

begin "uninstalling removes everything"
timeout -k 5 300 "$wine" msiexec /x "$msi" /qn || fail "msiexec /x exited with $?"
[ -z "$(uninstall_entries)" ] || fail "uninstall entry left: $(uninstall_entries)"
[ ! -e "$program_dir" ] || fail "left behind: $(find "$program_dir" | head -n 5)"
[ "$(shortcut_count)" -eq 0 ] || fail "the Start-menu shortcut was left behind"
echo "PASS: screenshots in $shots"
