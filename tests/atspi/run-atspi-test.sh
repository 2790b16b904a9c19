#!/usr/bin/env bash
# The calculator heard through the accessibility bus: the real program on a
# private X display, with its own session bus and AT-SPI bus, driven by
# atspi_client.py alone, in English and then, given the languages' case file and the PO
# files' folder, in German: the program started with LANG=de_DE.UTF-8, as on a German
# system. Everything started here is stopped on the way out.
#
# Usage: run-atspi-test.sh <program> <work-dir> <case-file> [<languages.json> <po-dir>]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/lib/steps.sh
. "$here/../lib/steps.sh"
# Debian's Python, where python3-pyatspi installs; a python3 earlier on PATH may lack it.
python=/usr/bin/python3

# Inside the private session bus (see the end): the AT-SPI bus, then the client,
# which starts the program itself and writes its process id to program.pid.
if [ "${1:-}" = --on-session-bus ]; then
  program=$2 work_dir=$3 case_file=$4 languages_file=${5:-} po_dir=${6:-}
  launcher_pid=""
  # shellcheck disable=SC2317 # called by the EXIT trap
  stop_buses() {
    # The client stops the program; this is for a client that was killed.
    [ -f "$work_dir/program.pid" ] && stop_process "$(cat "$work_dir/program.pid")"
    stop_process "$launcher_pid"
  }
  trap stop_buses EXIT
  launcher=""
  for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    [ -x "$candidate" ] && launcher=$candidate && break
  done
  [ -n "$launcher" ] || fail "at-spi-bus-launcher not found (Debian: at-spi2-core; make test-deps installs it)"
  "$launcher" --launch-immediately >"$work_dir/bus-launcher.log" 2>&1 &
  launcher_pid=$!
  # The client and the program find the AT-SPI bus through the launcher's name on
  # the session bus. Asked for before it is taken, the bus would start a second
  # launcher of its own, so the wait asks only whether the name has an owner.
  has_owner() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
  }
  # Polled by the clock, not by a count of tries: each try itself takes longer on a busy machine.
  deadline=$((SECONDS + 60))
  until has_owner; do
    kill -0 "$launcher_pid" 2>/dev/null || fail "at-spi-bus-launcher stopped (see $work_dir/bus-launcher.log)"
    [ "$SECONDS" -lt "$deadline" ] || fail "the AT-SPI bus did not come up within 60 s (see $work_dir/bus-launcher.log)"
    sleep 0.1
  done
  status=0
  echo "- English"
  timeout -k 10 180 "$python" "$here/atspi_client.py" "$program" "$work_dir" "$case_file" || status=$?
  if [ "$status" -eq 0 ] && [ -n "$languages_file" ]; then
    echo "- German"
    # The catalogue as the program has it built in: the English texts and their German.
    "$python" "$po_dir/po-tables.py" json "$work_dir/de.json" "$po_dir/brolvent.pot" "$po_dir/de.po" ||
      fail "the German catalogue could not be read (see design/po/de.po)"
    timeout -k 10 180 "$python" "$here/atspi_client.py" "$program" "$work_dir" "$case_file" de \
      "$languages_file" "$work_dir/de.json" || status=$?
  fi
  exit "$status"
fi

program=$1
work_dir=$2
case_file=$3
languages_file=${4:-}
po_dir=${5:-}
need_file "$program" "the default build makes it: make build"
need_file "$case_file" "the case file"
[ -z "$languages_file" ] || need_file "$languages_file" "the languages' case file"
need_tools Xvfb dbus-run-session dbus-send timeout xdotool xclip py:pyatspi

rm -rf "$work_dir"
mkdir -p "$work_dir/runtime"
chmod 700 "$work_dir/runtime"

# shellcheck disable=SC2119 # nothing to stop but the display: the client stops the program
stop_on_exit
start_display "$work_dir/xvfb.log" 1024x768x24

# Nothing of the caller's desktop: its own display, buses and runtime folder,
# where the AT-SPI bus puts its socket.
export XDG_RUNTIME_DIR=$work_dir/runtime
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
# dbus-run-session ends its bus when the inner script ends, which stops the
# AT-SPI bus launcher first.
timeout -k 10 420 dbus-run-session -- bash "$0" --on-session-bus "$program" "$work_dir" "$case_file" \
  "$languages_file" "$po_dir"
