# shellcheck shell=bash
# The private X display moved to tests/lib/display.sh; this stays for the one
# script that still sources it here (tests/wine/windows-uia.sh).
# shellcheck source=tests/lib/display.sh
. "$(dirname "${BASH_SOURCE[0]}")/../tests/lib/display.sh"
