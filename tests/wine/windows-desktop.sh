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
# Usage: windows-desktop.sh <work-dir> <msi> <older-msi> <linux-program> <window-probe> <layout.json>
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/lib/steps.sh
. "$here/../lib/steps.sh"

[ $# -eq 6 ] ||
  fail "usage: windows-desktop.sh <work-dir> <msi> <older-msi> <linux-program> <window-probe> <layout.json>"
work_dir=$1
msi=$2
older_msi=$3
linux_program=$4
window_probe=$5
need_tools Xvfb xdotool xwininfo xev import convert compare tesseract pgrep
for file in "$msi" "$older_msi" "$window_probe"; do
  need_file "$file" "make windows builds it"
done
need_file "$linux_program" "make build builds the Linux program"
load_layout "$6"
load_typical_use
# shellcheck source=tests/wine/wine-env.sh
. "$here/wine-env.sh"
require_report_exit
# A fresh prefix each run: a run that stopped half-way leaves nothing installed
# for the next.
rm -rf "$WINEPREFIX"

shots=$work_dir/desktop
rm -rf "$shots"
mkdir -p "$shots"
failure_shot=$shots/failure.png

prepare_wine
stop_on_exit stop_wine
start_display "$shots/xvfb.log"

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
  [ -z "$(find_splash 0)" ]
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

# Result labels (lblShift, lblReadingR, lblReadingL) as read off the screen.
read_results() { # <png> <name prefix>
  local label results=()
  for label in lblShift lblReadingR lblReadingL; do
    results+=("$(read_label "$1" "$(box_of frmMain "$label")" "$2-$label")")
  done
  echo "${results[*]}"
}

begin "an older version installs silently"
timeout -k 5 300 "$wine" msiexec /i "$older_msi" /qn || fail "msiexec /i $older_msi exited with $?"
[ "$(uninstall_entries | awk '{print $3}')" = 1.9 ] || fail "no uninstall entry for version 1.9: $(uninstall_entries)"

begin "version 2.0 installs silently over it"
timeout -k 5 300 "$wine" msiexec /i "$msi" /qn || fail "msiexec /i $msi exited with $?"
entries=$(uninstall_entries)
echo "  uninstall entry: $entries"
[ "$(printf '%s\n' "$entries" | wc -l)" -eq 1 ] || fail "expected one Brolvent uninstall entry, found: $entries"
[[ $entries == *" Brolvent 2.0"*" $(text_of frmSplash lblCompany)" ]] || fail "uninstall entry is not Brolvent 2.0 by the company: $entries"
[ -f "$program_dir/brolvent.exe" ] || fail "no $program_dir/brolvent.exe"
[ -f "$program_dir/licenses/LGPL-3.0-only.txt" ] || fail "no Qt licence texts in $program_dir/licenses"
[ "$(shortcut_count)" -eq 1 ] || fail "expected one Start-menu shortcut Brolvent.lnk, found $(shortcut_count)"

begin "the installed program starts with its splash"
launch_program -C "$program_dir" "$shots/program.log" "$wine" "$report_exit" brolvent.exe
await_splash 60
shoot "$splash" "$shots/windows-splash.png"
read -r x y <<<"$(window_place "$splash")"
check_centred "the splash" "$x" "$y" "${splash_size%x*}" "${splash_size#*x}"

begin "a key brings the calculator window"
dismiss_splash "$splash"
await_calculator 30 "a key press on the splash"
wait_until 60 splash_gone || fail "the splash is still shown"
# The shot once the calculator has drawn its prompt; the typical use below then shows
# that the Space's release did nothing more.
shoot_start "$main" "$shots/windows-start.png" "a Space tapped on the splash"

begin "the calculator's frame is fixed, and the window centred with it"
probe=$(timeout -k 5 60 "$wine" "$window_probe" "$calculator_title" 2>&1 | tr -d '\r') || fail "window_probe: $probe"
echo "  $probe"
[[ $probe =~ ^sizing_border=([01])\ outer=(-?[0-9]+),(-?[0-9]+),(-?[0-9]+),(-?[0-9]+)\ work_area=0,0,1280,1024$ ]] ||
  fail "window_probe printed \"$probe\""
[ "${BASH_REMATCH[1]}" = 0 ] || fail "the calculator window has a sizing border"
check_centred "the calculator window with its frame" "${BASH_REMATCH[2]}" "${BASH_REMATCH[3]}" \
  $((BASH_REMATCH[4] - BASH_REMATCH[2])) $((BASH_REMATCH[5] - BASH_REMATCH[3]))

begin "a typical use shows the three results"
typical_use "$main" "$shots/windows-result.png" "a Space tapped on the splash"
shown=$(read_results "$shots/windows-result.png" windows)
echo "  read: shift, right, left: $shown"
[ "$shown" = "$use_results" ] ||
  fail "results read \"$shown\", expected \"$use_results\" (see $shots/windows-result.png)"

begin "a click on the advertisement opens the software page"
rm -f "$browser_record"
click_control "$main" picAD
wait_until 60 browser_asked || fail "the browser was not asked to open anything within 60 s"
[ "$(cat "$browser_record")" = "https://www.quillmark.example/software" ] ||
  fail "the browser was asked to open $(cat "$browser_record")"

begin "a double-click on the advertisement opens the software page once"
wait_until 60 browser_idle || fail "the browser's last start did not end within 60 s"
rm -f "$browser_record"
point_at_control "$main" picAD
xdotool click --repeat 2 --delay 100 1
# The second lens type chosen after it: once its colour is drawn, the program has handled
# both clicks and begun every browser start they asked for; the record is whole once
# those have ended.
choose_lens_type "$main" 1 "$shots/windows-after-double.png" "a double-click on the advertisement"
wait_until 60 browser_asked || fail "the browser was not asked to open anything within 60 s"
wait_until 60 browser_idle || fail "a start of the browser did not end within 60 s"
[ "$(cat "$browser_record")" = "https://www.quillmark.example/software" ] ||
  fail "the browser was asked to open: $(tr '\n' ' ' <"$browser_record")"

begin "Exit ends the program with status 0"
click_control "$main" cmdExit
expect_exit 60 "Exit"

begin "Return held on the splash brings the calculator and no more"
launch_program -C "$program_dir" "$shots/program-held.log" "$wine" "$report_exit" brolvent.exe
await_splash 60
rest_on_splash "$splash"
xdotool keydown Return
await_calculator 30 "Return was pressed on the splash"
# Under Wine the repeats of a key held since the splash begin to reach the
# calculator only 2.5 to 4 s after it shows: the key stays down, once the calculator
# is drawn, for 125 of the X server's repeats (5 s at its 25 a second), counted as
# the window hears them, so a slow server holds it longer.
shoot_start "$main" "$shots/windows-held.png" "Return was held on the splash"
hear_presses "$main" 125 120 "$shots/held-return.log" || {
  check_running "Return was held on the splash"
  fail "the calculator heard fewer than 125 repeats of Return within 120 s (see $shots/held-return.log)"
}
xdotool keyup Return
choose_lens_type "$main" 0 "$shots/windows-after-held.png" "Return was held on the splash"

begin "a fresh Return then presses the focused Exit"
xdotool key Return
expect_exit 60 "Return on Exit"

begin "the Linux window shows the same layout"
launch_program "$shots/linux.log" "$linux_program"
await_splash 30
dismiss_splash "$splash"
await_calculator 30 "a key press on the Linux splash"
shoot_start "$main" "$shots/linux-start.png" "a Space tapped on the Linux splash"
typical_use "$main" "$shots/linux-result.png" "a Space tapped on the Linux splash"
stop_program
compare_areas 2 Windows "$shots/windows" Linux "$shots/linux"
differing=$(compare -metric AE -fuzz 10% "$shots/windows-result.png" "$shots/linux-result.png" "$shots/difference.png" 2>&1 || true)
echo "  pixels differing by more than 10% between the two result windows: $differing of $((${calculator_size%x*} * ${calculator_size#*x}))"

begin "uninstalling removes everything"
timeout -k 5 300 "$wine" msiexec /x "$msi" /qn || fail "msiexec /x exited with $?"
[ -z "$(uninstall_entries)" ] || fail "uninstall entry left: $(uninstall_entries)"
[ ! -e "$program_dir" ] || fail "left behind: $(find "$program_dir" | head -n 5)"
[ "$(shortcut_count)" -eq 0 ] || fail "the Start-menu shortcut was left behind"
echo "PASS: screenshots in $shots"
