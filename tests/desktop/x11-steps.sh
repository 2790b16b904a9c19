# shellcheck shell=bash
# The steps moved to tests/lib/steps.sh; this stays for the one script that still
# sources it here (tests/wine/windows-uia.sh), which finds the splash without
# reading the layout data.
# shellcheck source=tests/lib/steps.sh
. "$(dirname "${BASH_SOURCE[0]}")/../lib/steps.sh"
splash_size=500x280
