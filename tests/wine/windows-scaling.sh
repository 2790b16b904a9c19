#!/usr/bin/env bash
# The Windows program at the display scales Windows PCs ship with (100, 125,
# 150 and 200 %), under Wine on one private X display with a prefix per scale:
# both windows open at the scaled sizes, every caption, list text, button text
# and result reads right from the screen and sits where the 100 % window scaled
# up puts it, the artwork is drawn at the screen's resolution rather than
# stretched, and a typical use shows the right three results.
#
# Usage: windows-scaling.sh <work-dir> <brolvent.exe> <layout.json>
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/lib/steps.sh
. "$here/../lib/steps.sh"

[ $# -eq 3 ] || fail "usage: $0 <work-dir> <brolvent.exe> <layout.json>"
work_dir=$1
program=$2
need_file "$program" "build the Windows program first: make windows"
need_tools Xvfb xdotool xwininfo import convert tesseract
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
load_layout "$3"
load_typical_use
# shellcheck source=tests/wine/wine-env.sh
. "$here/wine-env.sh"
require_report_exit

# Windows' scales as the LogPixels of the desktop; 96 first, as the others are
# compared with it. A window's size may be 2 pixels off its scaled logical size.
dpis=(96 120 144 192)
size_tolerance=2

# The base prefix (Arial replaced, the browser stand-in) is made once and kept;
# each run copies it afresh for every scale, so no scale sees another's setting.
prepare_wine
base_prefix=$WINEPREFIX
stop_on_exit stop_wine
# Room for the calculator at 200 %, centred as on a large laptop screen.
start_display "$work_dir/xvfb.log" 2560x1600x24

# The scale's folder, where its screenshots go.
shots=""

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

# A logical region clipped to the window's client area.
clipped() { # <WxH+X+Y> <frmSplash|frmMain>
  local w h x y size
  IFS='x+' read -r w h x y <<<"$1"
  size=$splash_size
  [ "$2" = frmMain ] && size=$calculator_size
  local right=$((x + w)) bottom=$((y + h))
  ((right > ${size%x*})) && right=${size%x*}
  ((bottom > ${size#*x})) && bottom=${size#*x}
  ((x < 0)) && x=0
  ((y < 0)) && y=0
  echo "$((right - x))x$((bottom - y))+$x+$y"
}
# The window a screenshot shows.
window_of() { # <splash|start|result>
  if [ "$1" = splash ]; then echo frmSplash; else echo frmMain; fi
}

# Every text of the two windows, checked in the screenshot named: control | screenshot |
# its region against the control's box (pixels added at the left, top, right and bottom;
# negative, taken off) | tesseract page mode. A region is the control's box inside any
# border it draws (a list's without its drop-down button too), clipped to the window; a
# label's on the side its text is aligned to reaches a little past its box, so that a text
# drawn to the box's edge stays clear of the region's; where boxes overlap, it is the part
# the control's own text takes. The text is the layout data's, a list's the typed number.
text_rows=(
  # Centred under the copyright, the company and the version, which its box overlaps.
  "lblWarning|splash|-172 0 -180 0|7"
  "lblCopyright|splash|0 0 3 0|7"
  "lblCompany|splash|2 0 0 0|7"
  # Sized by its text, right-aligned to where the design caption ended: the table gives
  # only that corner.
  "lblVersion|splash|143 0 45 17|7"
  "Label1|start|0 0 0 0|8"
  "lblTOffice|start|-2 -2 -2 -2|7"
  "lblHO|start|-2 -2 -2 -2|7"
  "Label3|start|0 0 0 0|6"
  "cmdClear|start|-3 -3 -3 -3|7"
  "cmdExit|start|-3 -3 -3 -3|7"
  "Label4(0)|start|0 0 0 0|7"
  "Label4(1)|start|0 0 0 0|7"
  "Label2(1)|result|0 0 3 0|7"
  "Label2(2)|result|0 0 3 0|7"
  "Label2(3)|result|0 0 3 0|7"
  "Label2(0)|result|2 0 0 0|7"
  "cboRSph|result|-3 -3 -24 -3|7"
  "cboLSph|result|-3 -3 -24 -3|7"
  "cboAdd|result|-3 -3 -24 -3|7"
  "Command1(0)|result|-5 -5 -5 -5|7"
  "Command1(1)|result|-5 -5 -5 -5|7"
  "Command1(2)|result|-5 -5 -5 -5|7"
  "Command1(3)|result|-5 -5 -5 -5|7"
  "Command1(4)|result|-5 -5 -5 -5|7"
  "Command1(5)|result|-5 -5 -5 -5|7"
  # Its caption, at the top left of the frame.
  "frameResults|result|2 0 -322 -84|7"
  "Label5(0)|result|0 0 0 0|7"
  "Label5(1)|result|0 0 0 0|7"
  # Above the result labels, which overlap their boxes' foot.
  "Label7(0)|result|2 0 0 -6|7"
  "Label7(1)|result|0 0 2 -6|7"
)
# The same as name | screenshot:logical region | the text | page mode.
texts=()
for row in "${text_rows[@]}"; do
  IFS='|' read -r name shot grow psm <<<"$row"
  case $name in
    cboRSph) text=$use_right ;;
    cboLSph) text=$use_left ;;
    cboAdd) text=$use_add ;;
    *) text=$(text_of "$(window_of "$shot")" "$name") ;;
  esac
  # shellcheck disable=SC2086 # four numbers
  region=$(clipped "$(grown "$(box_of "$(window_of "$shot")" "$name")" $grow)" "$(window_of "$shot")")
  texts+=("$name|$shot:$region|$text|$psm")
done
# The three results, in a region each, read with digits and signs only.
read -r shift_shown right_shown left_shown <<<"$use_results"
results=(
  "lblShift|$(box_of frmMain lblShift)|$shift_shown"
  "lblReadingR|$(box_of frmMain lblReadingR)|$right_shown"
  "lblReadingL|$(box_of frmMain lblReadingL)|$left_shown"
)
# Areas of one colour (logical region, colour, screenshot): where the 100 %
# window scaled up puts them, within 2 pixels.
mapfile -t areas < <(colour_areas)
# Outlined boxes (logical box, screenshot): each of the four sides must show as
# a dark line where the box's edge falls at this scale.
outlines=(
  "splash border|$splash_size+0+0|splash"
  "calculator frame|$(box_of frmMain box1)|result"
  "calculator box|$(box_of frmMain boxCalc)|result"
)
# The artwork whose edges are measured: logical region of flat colours (the
# splash logo's name, in the middle of the logo's picture; the chosen lens type's
# rules) and those colours.
splash_logo=$(grown "$(box_of frmSplash imgLogo)" -60 -76 -60 -91)
artwork=(
  "splash logo|$splash_logo|#FFFFFF #0F8B8D #1B2B4B|splash"
  "fitting rules|$(box_of frmMain "$(lens_type "$use_type" banner)")|#FFFFFF #333333|result"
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
  failure_shot=$dir/failure.png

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

  begin "$percent %: the splash opens at $(dev "${splash_size%x*}") x $(dev "${splash_size#*x}")"
  launch_program "$dir/program.log" "$wine" "$report_exit" "$program"
  local splash
  await_splash 60
  # It goes by itself after 3 s: the shot is taken as soon as it has drawn its logo.
  shoot_showing 60 "$splash" "$dir/splash.png" "$splash_logo" 'rgb(15,139,141)' ||
    fail "the splash did not draw its logo (see $dir/splash.png)"
  echo "  splash $(window_size "$splash")"

  begin "$percent %: a key brings the calculator at $(dev "${calculator_size%x*}") x $(dev "${calculator_size#*x}")"
  dismiss_splash "$splash"
  local main
  await_calculator 30 "a key press on the splash"
  echo "  calculator $(window_size "$main")"
  # The screen holds what is on top: the shot waits for the splash to go, and for the
  # calculator's prompt.
  wait_until 60 not_viewable "$splash" || fail "the splash is still shown"
  shoot_start "$main" "$dir/start.png" "a key on the splash"

  begin "$percent %: a typical use shows the three results"
  typical_use "$main" "$dir/result.png" "a key on the splash"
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
  [ "${got# }" = "$use_results" ] ||
    fail "results read \"${got# }\", expected \"$use_results\" (see $dir/result.png)"

  begin "$percent %: Exit ends the program with status 0"
  click_control "$main" cmdExit
  expect_exit 60 "Exit"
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
