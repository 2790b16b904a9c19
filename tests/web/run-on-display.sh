#!/usr/bin/env bash
# Runs a command on a private X display of its own, stopped when the command ends: for
# the browsers that need one (WebKitGTK). Xvfb's log goes to <log-file>.
#
# Usage: run-on-display.sh <log-file> <command> [argument...]
set -uo pipefail
[ $# -ge 2 ] || { echo "usage: run-on-display.sh <log-file> <command> [argument...]" >&2; exit 2; }
log=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/lib/display.sh
. "$here/../lib/display.sh"
mkdir -p "$(dirname "$log")"
start_private_display "$log" 1400x1100x24 || exit 1
trap stop_private_display EXIT
"$@"
