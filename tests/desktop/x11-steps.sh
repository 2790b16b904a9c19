# Sourced by the tests that drive the real program on a private X display
# (tests/desktop/, tests/wine/): finding its windows, acting on them and
# stopping it. `click` and `fail` are the caller's: a test on a scaled display
# clicks at scaled places.

# Size of a window as WIDTHxHEIGHT.
window_size() { # <window id>
  xwininfo -id "$1" 2>/dev/null | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'
}

# The ids of the program's visible windows.
program_windows() {
  xdotool search --onlyvisible --class '[Bb]rolvent' 2>/dev/null || true
}

# The splash of the program: its one visible 500 x 280 window within the given
# seconds; prints its id, or nothing.
find_splash() { # <seconds>
  local id
  for _ in $(seq 1 $(($1 * 5))); do
    for id in $(program_windows); do
      [ "$(window_size "$id")" = 500x280 ] && { echo "$id"; return; }
    done
    sleep 0.2
  done
}

# A visible window whose title matches, within the given seconds; prints its id, or nothing.
find_window() { # <title regex> <seconds>
  timeout "$2" bash -c 'until xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 | grep .; do sleep 0.2; done' _ "$1" ||
    true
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

# Polls until the command succeeds, for at most the given seconds; false if it never does.
wait_until() { # <seconds> <command...>
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Takes shots of the window into the file until the colour shows within the region, for at
# most the given seconds; false if it never shows or the program ($program_pid) ends first.
# The program handles what it is sent in order: once the colour a step brings is drawn,
# every step sent before it has been handled too, however slow the machine.
shoot_showing() { # <seconds> <window id> <file> <region> <colour>
  local deadline=$((SECONDS + $1))
  while kill -0 "$program_pid" 2>/dev/null; do
    import -window "$2" "$3" 2>/dev/null && [ -n "$(bbox "$3" "$4" "$5")" ] && return 0
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
  return 1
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

# Replaces the text of the list under (x, y) by typing. Keys go through the X
# test extension to the window under the pointer, as a keyboard's do, and the
# program takes them in order after the click.
type_into() { # <window id> <x> <y> <text>
  click "$1" "$2" "$3"
  xdotool key ctrl+a BackSpace
  xdotool type --delay 60 -- "$4"
}

# Fails, with its status, if the program in $program_pid has ended (through the
# script's own fail).
check_running() { # <what happened>
  kill -0 "$program_pid" 2>/dev/null && return
  local status=0
  wait "$program_pid" || status=$?
  program_pid=""
  fail "the program ended (status $status) after $1"
}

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

# Stops the program in $program_pid, if it still runs: TERM, up to 10 s, then KILL.
stop_program() {
  if [ -n "${program_pid:-}" ] && kill "$program_pid" 2>/dev/null; then
    timeout 10 tail --pid="$program_pid" -f /dev/null || kill -KILL "$program_pid" 2>/dev/null || true
  fi
  program_pid=""
}
