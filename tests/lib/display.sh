# shellcheck shell=bash
# Sourced by what needs a real X display of its own (the test scripts through
# tests/lib/steps.sh, the start-up benchmarks): an Xvfb that picks a free display
# number, reachable only from this machine, and stopped on request.
#
#   start_private_display <log-file> [WxHxDEPTH]   sets DISPLAY and xvfb_pid
#   stop_private_display                           stops it (safe to call twice)
#   stop_process <pid>                             TERM, up to 10 s to go, then KILL

xvfb_pid=""

start_private_display() { # <log-file> [screen geometry]
  local log=$1 screen=${2:-1280x1024x24} number
  command -v Xvfb >/dev/null ||
    { echo "error: Xvfb not found (Debian: xvfb; make test-deps installs it)" >&2; return 1; }
  # Xvfb writes the number it chose to fd 3 once it accepts clients. -noreset: by
  # default the server resets when its last client leaves, and refuses a client that
  # connects during the reset; the scripts start one program after another has quit.
  exec 3<> <(:)
  Xvfb -displayfd 3 -screen 0 "$screen" -noreset -nolisten tcp -nolisten unix -listen local >"$log" 2>&1 &
  xvfb_pid=$!
  if ! read -r -t 30 number <&3; then
    exec 3<&-
    echo "error: Xvfb did not start (see $log)" >&2
    return 1
  fi
  exec 3<&-
  export DISPLAY=:$number
}

stop_private_display() {
  stop_process "$xvfb_pid"
  xvfb_pid=""
}

# Stops a process if it still runs: TERM, up to 10 s to go, then KILL.
stop_process() { # <pid, or nothing>
  if [ -n "$1" ] && kill "$1" 2>/dev/null; then
    timeout 10 tail --pid="$1" -f /dev/null || kill -KILL "$1" 2>/dev/null || true
  fi
}
