#!/usr/bin/env bash
# The Windows program at the display scales Windows PCs ship with (100, 125,
# 150 and 200 %), under Wine on one private X display with a prefix per scale:
# both windows open at the scaled sizes, every caption, list text, button text
# and result reads right from the screen and sits where the 100 % window scaled
# up puts it, the artwork is drawn at the screen's resolution rather than
# stretched, and a typical use shows the right three results.
#
# Usage: windows-scaling.sh <work-dir> <brolvent.exe>
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: $0 <work-dir> <brolvent.exe>" >&2; exit 2; }
work_dir=$1
program=$2
[ -f "$program" ] || { echo "error: $program not found (build the Windows program first)" >&2; exit 1; }
for tool in Xvfb xdotool xwininfo import convert tesseract; do
  command -v "$tool" >/dev/null ||
    { echo "error: $tool not found (Debian: xvfb xdotool x11-utils imagemagick tesseract-ocr; make test-deps installs them)" >&2; exit 1; }
done
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/wine/wine-env.sh
. "$here/wine-env.sh"
# shellcheck source=scripts/private-display.sh
. "$here/../../scripts/private-display.sh"
# shellcheck source=tests/desktop/x11-steps.sh
. "$here/../desktop/x11-steps.sh"
# The program draws on the display, not offscreen.
unset QT_QPA_PLATFORM

# Windows' scales as the LogPixels of the desktop; 96 first, as the others are
# compared with it.
dpis=(96 120 144 192)
calculator_title='^Brolvent  V2\.0 Build  20 Mar 2017'

step=""
shots=""
fail() {
  echo "FAIL ($step): $*" >&2
  [ -n "${DISPLAY:-}" ] && [ -n "$shots" ] && import -window root "$shots/failure.png" 2>/dev/null &&
    echo "The screen then: $shots/failure.png" >&2
  exit 1
}
begin() {
  step=$1
  echo "- $step [${SECONDS} s]"
}

# The base prefix (Arial replaced, the browser stand-in) is made once and kept;
# each run copies it afresh for every scale, so no scale sees another's setting.
prepare_wine
base_prefix=$WINEPREFIX
stop_on_exit stop_wine
# Room for the calculator at 200 %, centred as on a large laptop screen.
start_private_display "$work_dir/xvfb.log" 2560x1600x24

# --- Geometry: the layout is in logical pixels (twips / 15); the screen in device pixels.

# The scale as the desktop's LogPixels: 96 is 100 %.
dpi=96
# A logical length or coordinate in device pixels, rounded half away from zero.
dev() { # <logical>
  local v=$1
  if [ "$v" -lt 0 ]; then
    echo $((-((-v * dpi + 48) / 96)))
  else
    echo $(((v * dpi + 48) / 96))
  fi
}
# A logical WxH+X+Y in device pixels: both corners scaled, as Qt maps a widget.
dev_rect() { # <WxH+X+Y>
  local w h x y
  IFS='x+' read -r w h x y <<<"$1"
  local x0=$(((x * dpi + 48) / 96)) y0=$(((y * dpi + 48) / 96))
  local x1=$((((x + w) * dpi + 48) / 96)) y1=$((((y + h) * dpi + 48) / 96))
  echo "$((x1 - x0))x$((y1 - y0))+$x0+$y0"
}
# Whether WxH is the logical size scaled, within 2 pixels each way.
size_fits() { # <WxH> <logical WxH>
  local w h lw lh
  IFS=x read -r w h <<<"$1"
  IFS=x read -r lw lh <<<"$2"
  local dw dh
  dw=$((w - $(dev "$lw"))) dh=$((h - $(dev "$lh")))
  [ "${dw#-}" -le 2 ] && [ "${dh#-}" -le 2 ]
}

# --- The program on the screen.

# Waits for a visible window of the program whose size is the logical size
# scaled; prints its id, or nothing after <seconds>.
find_sized() { # <logical WxH> <seconds>
  local id
  for _ in $(seq 1 $(($2 * 5))); do
    for id in $(program_windows); do
      size_fits "$(window_size "$id")" "$1" && { echo "$id"; return; }
    done
    sleep 0.2
  done
}
# The sizes of the program's visible windows, for a failure message.
visible_sizes() {
  local id
  for id in $(program_windows); do
    printf '%s ' "$(window_size "$id")"
  done
}
# Clicks at logical client coordinates of a window.
click() { # <window id> <x> <y>
  xdotool mousemove --window "$1" "$(dev "$2")" "$(dev "$3")" click 1
}
# Whether the window is gone from the screen.
not_viewable() { # <window id>
  ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable
}

# --- Reading the screen.

# Crops the regions of one screenshot for tesseract (ocr-<name>.png in the
# scale's folder, and ocr-<name>-3x.png for a second reading: Wine draws small
# text without smoothing, and tesseract may misread such jagged letters at one
# size and not at another), each brought to 4 times (and 3 times) its logical
# size whatever the scale,
# light text on a dark ground turned dark on light and the contrast stretched
# so that even a disabled button's grey text reads; and notes in ink_of[name]
# the bounding box "x0 y0 x1 y1" of its ink (device pixels inside the region,
# ends exclusive; empty for none): what stays darker than half-way once
# stretched, so a gradient button face is ground, not ink. Two convert runs
# over the screenshot, as a run costs far more than a crop.
declare -A ink_of
prepare_crops() { # <png> <name|logical region>...
  local png=$1 entry name region dark=() ops=() i=0 percent box w h x y
  shift
  percent=$((400 * 96 / dpi))
  for entry in "$@"; do
    ops+=(\( +clone -crop "$(dev_rect "${entry#*|}")" +repage -colorspace Gray -print '%[fx:mean < 0.5]\n' +delete \))
  done
  mapfile -t dark < <(convert "$png" "${ops[@]}" null:)
  [ ${#dark[@]} -eq $# ] || fail "cannot measure the text regions of $png"
  ops=()
  for entry in "$@"; do
    name=${entry%%|*} region=${entry#*|}
    local negate=()
    [ "${dark[i]}" = 1 ] && negate=(-negate)
    ops+=(\( +clone -crop "$(dev_rect "$region")" +repage -colorspace Gray "${negate[@]}" -auto-level
      \( +clone -threshold 50% -bordercolor white -border 1 -print "$name %@\n" +delete \)
      \( +clone -resize "$percent%" -bordercolor white -border 20 -write "$shots/ocr-$name.png" +delete \)
      -resize "$((percent * 3 / 4))%" -bordercolor white -border 20 -write "$shots/ocr-$name-3x.png" +delete \))
    i=$((i + 1))
  done
  while read -r name box; do
    IFS='x+' read -r w h x y <<<"$box"
    ink_of[$name]=""
    if [ "$w" -gt 0 ] && [ "$h" -gt 0 ]; then
      ink_of[$name]="$((x - 1)) $((y - 1)) $((x - 1 + w)) $((y - 1 + h))"
    fi
  done < <(convert "$png" "${ops[@]}" null: 2>/dev/null)
}
# Reads the crops of <names> in one tesseract run (it loads its model once per
# run) into read_of[name], one line of text each; <size> "" for the 4 times
# crops, -3x for the others.
declare -A read_of
read_crops() { # <size> <page mode> <tesseract option or ""> <names...>
  local size=$1 psm=$2 option=$3 list=$shots/ocr-list.txt name i=0 pages=()
  shift 3
  printf "$shots/ocr-%s$size.png\n" "$@" >"$list"
  mapfile -d $'\f' -t pages < <(OMP_THREAD_LIMIT=1 tesseract "$list" stdout --psm "$psm" ${option:+-c "$option"} 2>/dev/null)
  for name in "$@"; do
    local words=()
    read -r -a words <<<"${pages[i]//$'\n'/ }"
    read_of[$name]=${words[*]}
    i=$((i + 1))
  done
}
# Text as compared: letters, digits and the signs the program shows; spacing and
# the symbols OCR reads unreliably (the copyright sign) left out.
squeeze() { # <text>
  echo "${1//[^A-Za-z0-9.:+-]/}"
}

# Every text of the two windows: name | screenshot:logical region it must lie
# in | the text | tesseract page mode. A region is the control's box, inside
# any border it draws, or where boxes overlap the part its own text takes.
texts=(
  "lblWarning|splash:105x13+200+248|Click to start|7"
  "lblCopyright|splash:77x17+3+251|Copyright|7"
  "lblCompany|splash:140x17+82+251|Quillmark Optical Ltd|7"
  "lblVersion|splash:188x17+302+249|Version 2.0 Build 20 Mar 2017|7"
  "Label1|start:595x31+10+3|BROLVENT|8"
  "lblTOffice|start:198x35+59+45|Tarnwick Office|7"
  "lblHO|start:198x35+340+44|Halvex Office|7"
  "Label3|start:203x72+210+161|Please choose a lens type above.|6"
  "cmdClear|start:142x30+190+466|Clear|7"
  "cmdExit|start:142x30+463+467|Exit|7"
  "Label4(0)|start:602x18+6+514|Copyright 2017 Quillmark Optical Ltd. All rights reserved. www.quillmark.example|7"
  "Label4(1)|start:607x16+0+531|Office: +44 1632 960418|7"
  "Label2(1)|result:91x24+29+202|RE Dist SPH:|7"
  "Label2(2)|result:88x19+223+202|LE Dist SPH:|7"
  "Label2(3)|result:48x19+439+205|ADD:|7"
  "Label2(0)|result:540x30+41+237|Click the Range required for the Patient to obtain shift needed for that Range.|7"
  "cboRSph|result:62x21+126+201|-2.00|7"
  "cboLSph|result:62x21+327+201|1.25|7"
  "cboAdd|result:62x21+498+204|1.50|7"
  "Command1(0)|result:66x23+44+284|Infinity|7"
  "Command1(1)|result:66x23+138+284|4.00 m|7"
  "Command1(2)|result:66x23+232+284|2.00 m|7"
  "Command1(3)|result:66x23+326+284|1.35 m|7"
  "Command1(4)|result:66x23+420+283|1.00 m|7"
  "Command1(5)|result:66x23+514+284|0.80 m|7"
  "frameResults|result:102x15+183+356|RESULTS|7"
  "Label5(0)|result:131x31+258+370|Reading|7"
  "Label5(1)|result:131x31+463+370|Shift|7"
  "Label7(0)|result:45x14+202+389|RE|7"
  "Label7(1)|result:45x14+406+389|LE|7"
)
# The three results, in a region each, read with digits and signs only.
results=(
  "lblShift|126x30+474+404|-1.25"
  "lblReadingR|121x30+200+405|-0.50"
  "lblReadingL|121x30+330+404|+2.75"
)
# Areas of one colour (logical region, colour, screenshot): where the 100 %
# window scaled up puts them, within 2 pixels.
areas=(
  "prompt|604x120+0+120|rgb(255,255,0)|start"
  "chosen selector|214x50+50+36|rgb(0,0,255)|result"
  "calculator box|600x160+10+180|rgb(145,194,255)|result"
  "result labels|440x60+190+390|rgb(0,0,255)|result"
)
# Outlined boxes (logical box, screenshot): each of the four sides must show as
# a dark line where the box's edge falls at this scale.
outlines=(
  "splash border|500x280+0+0|splash"
  "calculator frame|600x256+8+87|result"
  "calculator box|581x143+19+189|result"
)
# The artwork whose edges are measured: logical region of flat colours (the
# splash logo's name, the first lens type's rules) and those colours.
artwork=(
  "splash logo|302x45+94+102|#FFFFFF #0F8B8D #1B2B4B|splash"
  "fitting rules|571x92+25+92|#FFFFFF #333333|result"
)

# Share of a region's pixels that are none of its flat colours: the edge pixels
# a renderer blends. Drawn at the screen's resolution, edges stay about one
# pixel wide, so the share falls as 1/scale; stretched from a 100 % picture,
# smoothly or pixel by pixel, it stays as at 100 % or grows.
blend_share() { # <png>  colours...
  local png=$1
  shift
  local ops=()
  for colour in "$@"; do
    ops+=(-opaque "$colour")
  done
  convert "$png" -fuzz 6% -fill black "${ops[@]}" -fill white +opaque black -format '%[fx:mean]' info:
}

# The device strips, a pixel wider than the line each way, where the four
# sides of a logical box are drawn (its middle eight tenths, clear of corners
# and of whatever meets them): "<side> WxH+X+Y" per line.
side_strips() { # <logical WxH+X+Y>
  local w h x y
  IFS='x+' read -r w h x y <<<"$1"
  local along0 along1 side at
  for side in top bottom left right; do
    case $side in
      top) at=$y ;;
      bottom) at=$((y + h - 1)) ;;
      left) at=$x ;;
      right) at=$((x + w - 1)) ;;
    esac
    local from=$(((at * dpi + 48) / 96 - 1)) to=$((((at + 1) * dpi + 48) / 96 + 1))
    [ "$from" -ge 0 ] || from=0
    if [ "$side" = top ] || [ "$side" = bottom ]; then
      along0=$((((x + w / 10) * dpi + 48) / 96)) along1=$((((x + w - w / 10) * dpi + 48) / 96))
      echo "$side $((along1 - along0))x$((to - from))+$along0+$from"
    else
      along0=$((((y + h / 10) * dpi + 48) / 96)) along1=$((((y + h - h / 10) * dpi + 48) / 96))
      echo "$side $((to - from))x$((along1 - along0))+$from+$along0"
    fi
  done
}

# Bounding box of the pixels of one colour inside a device region: "x0 y0 x1 y1".
colour_box() { # <png> <device region> <colour>
  local box w h x y
  box=$(convert "$1" -crop "$2" +repage -fill black +opaque "$3" -fill white -opaque "$3" \
    -bordercolor black -border 1 -format '%@' info: 2>/dev/null)
  IFS='x+' read -r w h x y <<<"$box"
  [ "${w:-0}" -gt 0 ] && [ "${h:-0}" -gt 0 ] && [ "$w" -lt $(( ${2%%x*} + 2 )) ] || return 0
  echo "$((x - 1)) $((y - 1)) $((x - 1 + w)) $((y - 1 + h))"
}
# A box "x0 y0 x1 y1" of the 100 % window at this scale.
scaled_box() { # <box>
  local x0 y0 x1 y1
  read -r x0 y0 x1 y1 <<<"$1"
  echo "$(((x0 * dpi + 48) / 96)) $(((y0 * dpi + 48) / 96)) $(((x1 * dpi + 48) / 96)) $(((y1 * dpi + 48) / 96))"
}
# Whether box <got> lies within <tolerance> device pixels of <expected>, edge by edge.
box_matches() { # <got> <expected> <tolerance>
  local edges wanted i d
  read -r -a edges <<<"$1"
  read -r -a wanted <<<"$2"
  [ ${#edges[@]} -eq 4 ] && [ ${#wanted[@]} -eq 4 ] || return 1
  for i in 0 1 2 3; do
    d=$((edges[i] - wanted[i]))
    [ "${d#-}" -le "$3" ] || return 1
  done
}

# The ink boxes of the 100 % window, by name.
declare -A reference_ink

# --- One scale: its own prefix, the program started from the build folder.

run_scale() { # <dpi>
  dpi=$1
  local dir=$work_dir/scale-$dpi
  local percent=$((dpi * 100 / 96))
  rm -rf "$dir"
  mkdir -p "$dir"
  shots=$dir

  begin "$percent %: a prefix whose desktop has LogPixels $dpi"
  export WINEPREFIX=$dir/wine-prefix
  cp -a "$base_prefix" "$WINEPREFIX"
  # Wine 8 reads the user's LogPixels, and the machine's (Hardware Profiles\
  # Current\Software\Fonts) only when the user has none. Written into the
  # stopped prefix's registry file, as "wine reg add" would but without
  # starting Wine for it.
  awk -v value="$(printf '"LogPixels"=dword:%08x' "$dpi")" '
    /^\[/ { desktop = ($0 ~ /^\[Control Panel\\\\Desktop\] /) }
    desktop && /^"LogPixels"=/ { next }
    desktop && /^$/ { print value; desktop = 0; written = 1 }
    { print }
    END { exit !written }' "$WINEPREFIX/user.reg" >"$WINEPREFIX/user.reg.new" ||
    fail "no Control Panel\\Desktop key in $WINEPREFIX/user.reg"
  mv "$WINEPREFIX/user.reg.new" "$WINEPREFIX/user.reg"

  begin "$percent %: the splash opens at $(dev 500) x $(dev 280)"
  "$wine" "$program" >"$dir/program.log" 2>&1 &
  program_pid=$!
  local splash
  splash=$(find_sized 500x280 60)
  [ -n "$splash" ] || fail "no splash of $(dev 500) x $(dev 280) within 60 s; visible windows: $(visible_sizes)"
  # It goes by itself after 3 s: the shot is taken as soon as it has drawn its logo.
  shoot_showing 60 "$splash" "$dir/splash.png" "$(dev_rect 302x45+94+102)" 'rgb(15,139,141)' ||
    fail "the splash did not draw its logo (see $dir/splash.png)"
  echo "  splash $(window_size "$splash")"

  begin "$percent %: a key brings the calculator at $(dev 614) x $(dev 554)"
  xdotool mousemove --window "$splash" "$(dev 250)" "$(dev 20)"
  xdotool key space
  local main
  main=$(find_window "$calculator_title" 30)
  [ -n "$main" ] || fail "no calculator window after a key press on the splash"
  size_fits "$(window_size "$main")" 614x554 ||
    fail "calculator client area is $(window_size "$main"), not $(dev 614)x$(dev 554)"
  echo "  calculator $(window_size "$main")"
  # The screen holds what is on top: the shot waits for the splash to go, and for the
  # calculator's prompt.
  wait_until 60 not_viewable "$splash" || fail "the splash is still shown"
  shoot_showing 60 "$main" "$dir/start.png" "$(dev_rect 604x120+0+120)" 'rgb(255,255,0)' || {
    check_running "a key on the splash"
    fail "the calculator did not draw its prompt within 60 s (see $dir/start.png)"
  }

  begin "$percent %: a typical use shows the three results"
  # The centres of lblTOffice, cboAdd, cboRSph, cboLSph and Command1(1), as in
  # windows-desktop.sh.
  click "$main" 158 62
  type_into "$main" 530 214 1.50
  type_into "$main" 160 211 -2.00
  type_into "$main" 360 211 1.25
  click "$main" 171 295
  # The shot once the press has been handled: the results' white text on their blue labels.
  shoot_showing 60 "$main" "$dir/result.png" "$(dev_rect 440x60+190+390)" 'rgb(255,255,255)' || {
    check_running "the typical use"
    fail "no results shown within 60 s of the range's click (see $dir/result.png)"
  }
  local entry name region expected names=() got=""
  local crops=()
  for entry in "${results[@]}"; do
    IFS='|' read -r name region expected <<<"$entry"
    crops+=("$name|$region")
    names+=("$name")
  done
  prepare_crops "$dir/result.png" "${crops[@]}"
  read_crops "" 7 tessedit_char_whitelist=+-.0123456789 "${names[@]}"
  for name in "${names[@]}"; do
    got+=" ${read_of[$name]// /}"
  done
  echo "  read: shift, right, left:$got"
  [ "${got# }" = "-1.25 -0.50 +2.75" ] ||
    fail "results read \"${got# }\", expected \"-1.25 -0.50 +2.75\" (see $dir/result.png)"

  begin "$percent %: Exit ends the program with status 0"
  click "$main" 534 482
  timeout 60 tail --pid="$program_pid" -s 0.1 -f /dev/null || fail "the program did not end within 60 s of Exit"
  local status=0
  wait "$program_pid" || status=$?
  program_pid=""
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
  stop_wine

  begin "$percent %: every text reads right and fits its box"
  local shot psm ink bad="" read w h x0 y0 x1 y1 i
  local -A by_mode=()
  for shot in splash start result; do
    crops=()
    for entry in "${texts[@]}"; do
      IFS='|' read -r name region expected psm <<<"$entry"
      [ "${region%%:*}" = "$shot" ] || continue
      crops+=("$name|${region#*:}")
      by_mode[$psm]+=" $name"
    done
    prepare_crops "$dir/$shot.png" "${crops[@]}"
  done
  for psm in "${!by_mode[@]}"; do
    # shellcheck disable=SC2086 # names hold no blanks
    read_crops "" "$psm" "" ${by_mode[$psm]}
  done
  # Texts misread at 4 times are read once more at 3 times: a text that is
  # cut off or run into reads wrong at every size.
  local -A again=()
  for entry in "${texts[@]}"; do
    IFS='|' read -r name region expected psm <<<"$entry"
    [ "$(squeeze "${read_of[$name]}")" = "$(squeeze "$expected")" ] || again[$psm]+=" $name"
  done
  local -A first_read=()
  for psm in "${!again[@]}"; do
    for name in ${again[$psm]}; do
      first_read[$name]=${read_of[$name]}
    done
    # shellcheck disable=SC2086 # names hold no blanks
    read_crops -3x "$psm" "" ${again[$psm]}
  done
  for entry in "${texts[@]}"; do
    IFS='|' read -r name region expected psm <<<"$entry"
    read=${read_of[$name]}
    [ -z "${first_read[$name]:-}" ] || echo "  $name read \"${first_read[$name]}\" at 4 times, \"$read\" at 3 times"
    if [ "$(squeeze "$read")" != "$(squeeze "$expected")" ]; then
      bad+="
    $name reads \"$read\", not \"$expected\" (see $dir/ocr-$name.png)"
      continue
    fi
    ink=${ink_of[$name]}
    IFS='x+' read -r w h _ _ <<<"$(dev_rect "${region#*:}")"
    read -r x0 y0 x1 y1 <<<"${ink:-0 0 0 0}"
    # Text cut off by its box, or run into by a neighbour, reaches the edge.
    [ -n "$ink" ] && [ "$x0" -ge 1 ] && [ "$y0" -ge 1 ] && [ "$x1" -le $((w - 1)) ] && [ "$y1" -le $((h - 1)) ] ||
      bad+="
    $name: its text (${ink:-none}) reaches the edge of its ${w}x$h box (see $dir/ocr-$name.png)"
    [ "$dpi" -eq 96 ] && reference_ink[$name]=$ink
  done
  [ -z "$bad" ] || fail "texts not as expected:$bad"

  begin "$percent %: every outline is drawn on all four sides"
  local ops side strip value sides=()
  for entry in "${outlines[@]}"; do
    IFS='|' read -r name region shot <<<"$entry"
    ops=()
    sides=()
    while read -r side strip; do
      sides+=("$side")
      # The darkest line of the strip, each line averaged along the side.
      IFS='x+' read -r w h _ _ <<<"$strip"
      if [ "$side" = top ] || [ "$side" = bottom ]; then
        w=1
      else
        h=1
      fi
      ops+=(\( +clone -crop "$strip" +repage -colorspace Gray -scale "${w}x$h!" -print '%[fx:minima]\n' +delete \))
    done < <(side_strips "$region")
    i=0
    while read -r value; do
      awk -v v="$value" 'BEGIN { exit !(v < 0.4) }' ||
        bad+="
    $name: its ${sides[i]} side is missing (the darkest line along it is $value of white)"
      i=$((i + 1))
    done < <(convert "$dir/$shot.png" "${ops[@]}" null:)
    [ "$i" -eq 4 ] || bad+="
    $name: cannot measure its sides"
  done
  [ -z "$bad" ] || fail "outlines not whole:$bad"

  [ "$dpi" -eq 96 ] && return

  begin "$percent %: each text and area sits where the 100 % window scaled puts it"
  local reference tolerance scaled
  for entry in "${texts[@]}"; do
    IFS='|' read -r name region expected psm <<<"$entry"
    ink=${ink_of[$name]}
    # Glyph widths are rounded to whole pixels at each size, so a long line
    # may end a few pixels off its exact scaled place: 2 pixels, and one more
    # (at 100 %) for each 10 characters and the first.
    tolerance=$((2 + (dpi * 10 + ${#expected} * dpi) / 960))
    scaled=$(scaled_box "${reference_ink[$name]:-}")
    echo "  $name: text at $ink, 100 % scaled $scaled (within $tolerance)"
    box_matches "$ink" "$scaled" "$tolerance" ||
      bad+="
    $name: text at $ink, the 100 % window scaled puts it at $scaled"
  done
  local colour
  for entry in "${areas[@]}"; do
    IFS='|' read -r name region colour shot <<<"$entry"
    ink=$(colour_box "$dir/$shot.png" "$(dev_rect "$region")" "$colour")
    reference=$(colour_box "$work_dir/scale-96/$shot.png" "$region" "$colour")
    if [ -z "$ink" ] || [ -z "$reference" ]; then
      bad+="
    no $name ($colour) in $region"
      continue
    fi
    scaled=$(scaled_box "$reference")
    echo "  $name: at $ink, 100 % scaled $scaled"
    box_matches "$ink" "$scaled" 2 || bad+="
    $name at $ink, the 100 % window scaled puts it at $scaled"
  done
  [ -z "$bad" ] || fail "layout differs from the 100 % window:$bad"

  begin "$percent %: the artwork is drawn at the screen's resolution"
  local colours here_share base_share limit
  for entry in "${artwork[@]}"; do
    IFS='|' read -r name region colours shot <<<"$entry"
    convert "$dir/$shot.png" -crop "$(dev_rect "$region")" +repage "$dir/art-$shot.png"
    convert "$work_dir/scale-96/$shot.png" -crop "$region" +repage "$dir/art-$shot-100.png"
    # shellcheck disable=SC2086 # one colour a word
    here_share=$(blend_share "$dir/art-$shot.png" $colours)
    # shellcheck disable=SC2086
    base_share=$(blend_share "$dir/art-$shot-100.png" $colours)
    # Half-way between drawn (1/scale of the 100 % share) and stretched (all of it).
    limit=$(awk -v b="$base_share" -v d="$dpi" 'BEGIN { printf "%.5f", b * (1 + 96 / d) / 2 }')
    echo "  $name: blended edge pixels $here_share, at 100 % $base_share (drawn at this scale: below $limit)"
    awk -v h="$here_share" -v l="$limit" 'BEGIN { exit !(h < l) }' ||
      bad+="
    $name looks stretched: $here_share of its pixels are blended edges, at 100 % $base_share"
  done
  [ -z "$bad" ] || fail "artwork not drawn at $percent %:$bad"
}

for dpi in "${dpis[@]}"; do
  run_scale "$dpi"
done
# The prefixes are large; the screenshots stay.
for dpi in "${dpis[@]}"; do
  rm -rf "$work_dir/scale-$dpi/wine-prefix"
done
echo "PASS: screenshots in $work_dir/scale-*/"
