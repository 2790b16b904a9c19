# shellcheck shell=bash
# Sourced by the test scripts that drive the real program on a private X display
# (tests/desktop/, tests/wine/, tests/web/, tests/atspi/): failing with one
# message, checking the tools a script needs, the display, starting and stopping
# the program, finding its splash and its calculator window, acting on them and
# waiting for what they draw. The caller has set -euo pipefail.
#
# Places are logical pixels of a window's client area, as the layout data gives
# them (load_layout); a script on a scaled display sets dpi (the display's
# LogPixels, 96 for 100 %) and size_tolerance, and `dev` turns a place into the
# screen's pixels.

lib_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/lib/display.sh
. "$lib_dir/display.sh"

# --- Failing

# The step under way, named by a failure; begin sets it.
step=""
# Where a failure keeps a shot of the private display, when set.
failure_shot=""

# Ends the script with one message on standard error, and status 1.
fail() { # <message>
  echo "FAIL${step:+ ($step)}: $*" >&2
  if [ -n "$failure_shot" ] && [ -n "$xvfb_pid" ] && import -window root "$failure_shot" 2>/dev/null; then
    echo "The screen then: $failure_shot" >&2
  fi
  exit 1
}

# Names the next step, in the output and in a failure.
begin() { # <step>
  step=$1
  echo "- $step [$SECONDS s]"
}

# Fails unless every tool is installed, naming the Debian packages of those missing. A tool
# is a command, or py:<module> for a module of Debian's Python (/usr/bin/python3).
need_tools() { # <tool>...
  local tool missing=() packages=()
  for tool; do
    if [[ $tool == py:* ]]; then
      /usr/bin/python3 -c "import ${tool#py:}" 2>/dev/null && continue
    else
      command -v "$tool" >/dev/null && continue
    fi
    missing+=("${tool#py:}")
    packages+=("$(debian_package "$tool")")
  done
  [ ${#missing[@]} -eq 0 ] ||
    fail "not installed: ${missing[*]} (Debian: $(printf '%s\n' "${packages[@]}" | sort -u | paste -sd ' '); make test-deps installs them)"
}
# The Debian package a tool comes in.
debian_package() { # <tool>
  case $1 in
    Xvfb) echo xvfb ;;
    xwininfo | xev) echo x11-utils ;;
    import | convert | compare | identify) echo imagemagick ;;
    tesseract) echo tesseract-ocr ;;
    dbus-run-session) echo dbus-daemon ;;
    dbus-send) echo dbus-bin ;;
    pgrep) echo procps ;;
    timeout | tail | paste) echo coreutils ;;
    py:*) echo "python3-${1#py:}" ;;
    *) echo "$1" ;;
  esac
}

# Fails unless the file is there, saying what makes it.
need_file() { # <file> <what makes it>
  [ -e "$1" ] || fail "$1 not found ($2)"
}

# --- The display and the program

# Sets the script's exit to stop, in order: the program in $program_pid, each step named
# (stop_wine, for a script that runs Wine), then the private display. Called once, before
# the display starts.
stop_on_exit() { # [step...]
  program_pid=""
  exit_steps=("$@")
  trap stop_everything EXIT
}
# shellcheck disable=SC2317 # called by the EXIT trap
stop_everything() {
  local step
  stop_program
  for step in "${exit_steps[@]}"; do "$step"; done
  stop_private_display
}

# Starts the private display (see display.sh); the programs started afterwards draw on it,
# not offscreen, in English and with settings of their own beside the log (none stored): the
# program starts in a language the user picked before, else the system's, and the scripts find
# its windows by their English texts.
start_display() { # <log-file> [WxHxDEPTH]
  start_private_display "$@" || fail "no private display (see $1)"
  unset QT_QPA_PLATFORM LANGUAGE LC_ALL LC_MESSAGES
  export LANG=C.UTF-8 XDG_CONFIG_HOME
  XDG_CONFIG_HOME=$(cd "$(dirname "$1")" && pwd)/config
}

# Starts the program in the background, its output in <log>, as $program_pid; with -C, in <dir>.
launch_program() { # [-C <dir>] <log> <command...>
  local dir=.
  if [ "$1" = -C ]; then
    dir=$2
    shift 2
  fi
  program_log=$1
  shift
  (cd "$dir" && exec "$@") >"$program_log" 2>&1 &
  program_pid=$!
}

# Fails, with its status, if the program in $program_pid has ended.
check_running() { # <what happened>
  kill -0 "$program_pid" 2>/dev/null && return
  local status=0
  wait "$program_pid" || status=$?
  program_pid=""
  fail "the program ended (status $status) after $1"
}

# Waits for the program in $program_pid to end by itself, and fails unless it ends with status 0.
expect_exit() { # <seconds> <what ends it>
  timeout "$1" tail --pid="$program_pid" -s 0.1 -f /dev/null || fail "the program did not end within $1 s of $2"
  local status=0
  wait "$program_pid" || status=$?
  program_pid=""
  # Under Wine, the exit code Windows gave (wine-env.sh's reported_status).
  if declare -F reported_status >/dev/null; then
    status=$(reported_status "$program_log" "$status")
  fi
  [ "$status" -eq 0 ] || fail "the program ended with status $status after $2"
}

# Stops the program in $program_pid, if it still runs.
stop_program() {
  stop_process "${program_pid:-}"
  program_pid=""
}

# --- Geometry

# The display's scale as LogPixels (96 is 100 %), and how many pixels a window's size may be
# off its scaled logical size each way.
dpi=96
size_tolerance=0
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
# Whether WxH is the logical size scaled, within $size_tolerance pixels each way.
size_fits() { # <WxH> <logical WxH>
  local w h lw lh dw dh
  IFS=x read -r w h <<<"$1"
  IFS=x read -r lw lh <<<"$2"
  dw=$((w - $(dev "$lw"))) dh=$((h - $(dev "$lh")))
  [ "${dw#-}" -le "$size_tolerance" ] && [ "${dh#-}" -le "$size_tolerance" ]
}
# A WxH+X+Y grown by the given pixels at its left, top, right and bottom (negative: shrunk).
grown() { # <WxH+X+Y> <left> <top> <right> <bottom>
  local w h x y
  IFS='x+' read -r w h x y <<<"$1"
  echo "$((w + $2 + $4))x$((h + $3 + $5))+$((x - $2))+$((y - $3))"
}

# --- The layout data (tests/layout_data.cpp writes it)

# Reads the layout data: the windows' sizes ($splash_size, $calculator_size) and the calculator's
# title ($calculator_title).
load_layout() { # <layout.json>
  need_tools jq
  need_file "$1" "the default build writes it: make build"
  layout_json=$1
  splash_size=$(jq -r '.frmSplash | "\(.width)x\(.height)"' "$layout_json")
  calculator_size=$(jq -r '.frmMain | "\(.width)x\(.height)"' "$layout_json")
  calculator_title=$(jq -r .frmMain.title "$layout_json")
}
# One field of a control of a window (frmSplash or frmMain), its box in the window's client area
# (the data gives it in its container's); fails on a control the data lacks.
control_field() { # <window> <control> <jq path>
  jq -er --arg window "$1" --arg name "$2" "
    .[\$window].controls as \$controls
    | def in_window: if .in then (\$controls[.in] | in_window) as \$c | .left += \$c.left | .top += \$c.top else . end;
    \$controls[\$name] // error(\"no control \(\$name) in the \(\$window)'s layout data\") | in_window | $3" \
    "$layout_json"
}
# A control's box as WxH+X+Y.
box_of() { # <window> <control>
  control_field "$1" "$2" '"\(.width)x\(.height)+\(.left)+\(.top)"'
}
# A control's centre as "X Y".
centre_of() { # <window> <control>
  control_field "$1" "$2" '"\(.left + (.width / 2 | floor)) \(.top + (.height / 2 | floor))"'
}
# The fixed text a control shows, as it shows it.
text_of() { # <window> <control>
  control_field "$1" "$2" .text
}
# A control's background or text colour, as ImageMagick names it.
background_of() { # <window> <control>
  control_field "$1" "$2" .background
}
colour_of() { # <window> <control>
  control_field "$1" "$2" .colour
}
# A lens type's field (name, selector, chosen: its selector's colour once chosen, box: the
# calculator box's colour then), by its index.
lens_type() { # <index> <field>
  jq -er --argjson i "$1" ".lens_types[\$i].$2" "$layout_json"
}
# The three result labels' box: where the results show.
results_box() {
  local box left=100000 top=100000 right=0 bottom=0 w h x y
  for box in lblReadingR lblReadingL lblShift; do
    IFS='x+' read -r w h x y <<<"$(box_of frmMain "$box")"
    ((x < left)) && left=$x
    ((y < top)) && top=$y
    ((x + w > right)) && right=$((x + w))
    ((y + h > bottom)) && bottom=$((y + h))
  done
  echo "$((right - left))x$((bottom - top))+$left+$top"
}

# The areas of one colour that two windows after the same steps must show alike, each in a
# region a little larger than its control(s): "<name>|<logical region>|<colour>|<shot>" per
# line, the shot being start (the calculator as it opens) or result (after the typical use).
colour_areas() {
  echo "prompt|$(grown "$(box_of frmMain Picture1)" 6 6 6 6)|$(background_of frmMain Picture1)|start"
  echo "chosen selector|$(grown "$(box_of frmMain "$(lens_type 0 selector)")" 6 6 6 6)|$(lens_type 0 chosen)|result"
  echo "calculator box|$(grown "$(box_of frmMain boxCalc)" 6 6 6 6)|$(lens_type 0 box)|result"
  echo "result labels|$(grown "$(results_box)" 6 6 6 6)|$(background_of frmMain lblReadingR)|result"
}

# Compares two windows' shots after the same steps (<prefix>-start.png, <prefix>-result.png):
# each colour area must lie within <tolerance> pixels in both. Prints each; fails naming
# every area that does not.
compare_areas() { # <tolerance> <first's name> <first's prefix> <second's name> <second's prefix>
  local name region colour shot first second d bad=""
  local w1 h1 x1 y1 w2 h2 x2 y2
  while IFS='|' read -r name region colour shot; do
    first=$(bbox "$3-$shot.png" "$region" "$colour")
    second=$(bbox "$5-$shot.png" "$region" "$colour")
    echo "  $name ($colour): $2 $first, $4 $second"
    if [ -z "$first" ] || [ -z "$second" ]; then
      bad+="
    no $name in $colour within $region of the $shot shot of one of them"
      continue
    fi
    read -r w1 h1 x1 y1 <<<"${first//[x+]/ }"
    read -r w2 h2 x2 y2 <<<"${second//[x+]/ }"
    for d in $((w1 - w2)) $((h1 - h2)) $((x1 - x2)) $((y1 - y2)); do
      if [ "${d#-}" -gt "$1" ]; then
        bad+="
    the $name differs by more than $1 pixels: $2 $first, $4 $second"
        break
      fi
    done
  done < <(colour_areas)
  [ -z "$bad" ] || fail "the windows differ:$bad"
}

# --- The typical use (tests/cases/typical-use.json, the case every suite checks)

typical_case="T 1.50 at 4.00 m"
case_file=$lib_dir/../cases/typical-use.json
# Reads it, after load_layout: $use_type (the lens type's index), $use_add, $use_right, $use_left (the typed
# numbers), $use_range (the range button's index) and $use_results ("<shift> <right reading>
# <left reading>", as shown).
load_typical_use() {
  need_tools jq
  local fields
  fields=$(jq -er --arg name "$typical_case" '.typical_use[] | select(.name == $name)
    | "\(.lens_type) \(.add) \(.right_sphere) \(.left_sphere) \(.range) \(.shift) \(.right_reading) \(.left_reading)"' \
    "$case_file") || fail "no case \"$typical_case\" in $case_file"
  local code shift right left
  # shellcheck disable=SC2034 # for the caller
  read -r code use_add use_right use_left use_range shift right left <<<"$fields"
  # shellcheck disable=SC2034 # for the caller
  use_results="$shift $right $left"
  use_type=$(jq -er --arg code "$code" '.lens_types | map(.code) | index($code)' "$layout_json") ||
    fail "no lens type $code in the layout data"
}

# --- The program's windows

# Size of a window as WIDTHxHEIGHT.
window_size() { # <window id>
  xwininfo -id "$1" 2>/dev/null | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'
}

# The ids of the program's visible windows.
program_windows() {
  xdotool search --onlyvisible --class '[Bb]rolvent' 2>/dev/null || true
}
# The sizes of the program's visible windows, for a failure message.
visible_sizes() {
  local id
  for id in $(program_windows); do
    printf '%s ' "$(window_size "$id")"
  done
}

# A visible window of the program whose size is the logical size scaled, within the given
# seconds; prints its id, or nothing.
find_sized() { # <logical WxH> <seconds>
  local id deadline=$((SECONDS + $2))
  while :; do
    for id in $(program_windows); do
      size_fits "$(window_size "$id")" "$1" && { echo "$id"; return; }
    done
    [ "$SECONDS" -lt "$deadline" ] || return 0
    sleep 0.2
  done
}

# The splash: the program's one visible window of the splash's size, within the given
# seconds; prints its id, or nothing.
find_splash() { # <seconds>
  find_sized "$splash_size" "$1"
}

# A visible window whose title matches, within the given seconds; prints its id, or nothing.
find_window() { # <title regex> <seconds>
  # shellcheck disable=SC2016 # expanded by the inner shell
  timeout "$2" bash -c 'until xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 | grep .; do sleep 0.2; done' _ "$1" ||
    true
}

# Waits for the splash, and sets $splash to its id; fails after the given seconds.
await_splash() { # <seconds>
  splash=$(find_splash "$1")
  [ -n "$splash" ] ||
    fail "no splash of $(dev "${splash_size%x*}") x $(dev "${splash_size#*x}") within $1 s; visible windows: $(visible_sizes)"
}

# Waits for the calculator window, by its title, and sets $main to its id; fails after the
# given seconds unless it shows at its size.
await_calculator() { # <seconds> <what came before>
  main=$(find_window "^$(regex_of "$calculator_title")" "$1")
  [ -n "$main" ] || { check_running "$2"; fail "no calculator window within $1 s of $2"; }
  size_fits "$(window_size "$main")" "$calculator_size" ||
    fail "the calculator's client area is $(window_size "$main"), not $(dev "${calculator_size%x*}")x$(dev "${calculator_size#*x}")"
}
# The text as a regular expression that matches it alone.
regex_of() { # <text>
  # shellcheck disable=SC2001 # a class of characters, each escaped
  sed 's/[][\.*^$+?(){}|]/\\&/g' <<<"$1"
}

# Whether the window is gone from the screen.
not_viewable() { # <window id>
  ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable
}

# --- Acting on them

# Moves the pointer to logical client coordinates of a window.
point_at() { # <window id> <x> <y>
  xdotool mousemove --window "$1" "$(dev "$2")" "$(dev "$3")"
}
# Clicks at logical client coordinates of a window.
click() { # <window id> <x> <y>
  point_at "$@"
  xdotool click 1
}
# Moves the pointer to the centre of a control of the calculator, and clicks there.
point_at_control() { # <window id> <control>
  # shellcheck disable=SC2046 # the centre is two numbers
  point_at "$1" $(centre_of frmMain "$2")
}
click_control() { # <window id> <control>
  point_at_control "$@"
  xdotool click 1
}
# Moves the pointer off every window, as a shot wants it.
pointer_away() {
  xdotool mousemove 0 0
}
# The pointer rests on the splash, at the middle of its top, and so on the calculator that
# opens over it.
rest_on_splash() { # <splash id>
  point_at "$1" $((${splash_size%x*} / 2)) 20
}
# A key press on the splash, with the pointer resting on it.
dismiss_splash() { # <splash id>
  rest_on_splash "$1"
  xdotool key space
}

# Replaces the text of a list of the calculator by typing. Keys go through the X test
# extension to the window under the pointer, as a keyboard's do, and the program takes them
# in order after the click.
type_into() { # <window id> <control> <text>
  click_control "$1" "$2"
  xdotool key ctrl+a BackSpace
  xdotool type --delay 60 -- "$3"
}

# --- Waiting for what they draw

# Polls until the command succeeds, for at most the given seconds; false if it never does.
wait_until() { # <seconds> <command...>
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# The window's client area as a PNG.
shoot() { # <window id> <file>
  import -window "$1" "$2" 2>/dev/null || fail "cannot take a screenshot of window $1"
}

# Bounding box of the pixels of one colour inside a region of a PNG: WxH+X+Y, or nothing.
bbox() { # <png> <region> <colour>
  local box
  box=$(convert "$1" -crop "$2" +repage -fill black +opaque "$3" -fill white -opaque "$3" -trim -format '%wx%h%X%Y' info: 2>/dev/null) || true
  # What -trim leaves of a region with none of the colour.
  [ "$box" = 1x1-1-1 ] || printf '%s\n' "$box"
}

# Takes shots of the window into the file until the colour shows within the logical region,
# for at most the given seconds; false if it never shows or the program ($program_pid) ends
# first. The program handles what it is sent in order: once the colour a step brings is
# drawn, every step sent before it has been handled too, however slow the machine.
shoot_showing() { # <seconds> <window id> <file> <logical region> <colour>
  local deadline=$((SECONDS + $1)) region
  region=$(dev_rect "$4")
  while kill -0 "$program_pid" 2>/dev/null; do
    import -window "$2" "$3" 2>/dev/null && [ -n "$(bbox "$3" "$region" "$5")" ] && return 0
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
  return 1
}

# Shoots the calculator as it opens, once it has drawn its prompt; fails after 60 s.
shoot_start() { # <window id> <file> <what came before>
  shoot_showing 60 "$1" "$2" "$(box_of frmMain Picture1)" "$(background_of frmMain Picture1)" || {
    check_running "$3"
    fail "the calculator did not draw its prompt within 60 s of $3 (see $2)"
  }
}

# Chooses a lens type with a click on its selector and waits for the selector's colour: once
# it is drawn, the program has handled everything sent before the click, and still runs.
choose_lens_type() { # <window id> <index> <shot> <what came before>
  click_control "$1" "$(lens_type "$2" selector)"
  shoot_showing 60 "$1" "$3" "$(box_of frmMain "$(lens_type "$2" selector)")" "$(lens_type "$2" chosen)" || {
    check_running "$4"
    fail "$(lens_type "$2" name) did not show as chosen within 60 s of its click (see $3)"
  }
}

# The typical use (load_typical_use): its lens type chosen (its shot <shot>-chosen.png),
# ADD, RE and LE typed and its range pressed; the shot once the results' text is drawn,
# with the pointer off the window.
typical_use() { # <window id> <shot.png> <what came before>
  choose_lens_type "$1" "$use_type" "${2%.png}-chosen.png" "$3"
  type_into "$1" cboAdd "$use_add"
  type_into "$1" cboRSph "$use_right"
  type_into "$1" cboLSph "$use_left"
  click_control "$1" "Command1($use_range)"
  pointer_away
  shoot_showing 60 "$1" "$2" "$(results_box)" "$(colour_of frmMain lblReadingR)" || {
    check_running "the typical use"
    fail "no results shown within 60 s of the range's click (see $2)"
  }
}

# Waits until the window has heard the given number of key presses, for at most the given
# seconds: with a key held since before the window opened, those are the keyboard's own
# repeats (X's auto-repeat), which reach it only past the repeat delay. Their log in <file>.
hear_presses() { # <window id> <count> <seconds> <file>
  xev -id "$1" -event keyboard >"$4" 2>&1 &
  local xev_pid=$! status=0
  wait_until "$3" _heard "$2" "$4" || status=$?
  kill "$xev_pid" 2>/dev/null || true
  wait "$xev_pid" 2>/dev/null || true
  return $status
}
_heard() { # <count> <file>
  [ "$(grep -c '^KeyPress event' "$2")" -ge "$1" ]
}
