# Sourced by the scripts that run the Windows build's programs under Wine.
# Everything lives in one work folder of the build tree: a private 64-bit Wine
# prefix, made once and reused, the fonts folder of the offscreen platform and
# the browser stand-in's record. Caller sets work_dir; set -euo pipefail holds.

wine=$(command -v wine) || { echo "error: wine not found (Debian: wine wine64; make test-deps installs them)" >&2; exit 1; }
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
[ -x "$wineserver" ] || { echo "error: wineserver not found (Debian: wine64)" >&2; exit 1; }

mkdir -p "$work_dir"
work_dir=$(cd "$work_dir" && pwd)
# Quiet, no .NET or Gecko installers, no menu entries or file associations
# written to the host's desktop.
export WINEPREFIX=$work_dir/wine-prefix
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'

# The browser stand-in: Wine's browser launcher hands it the address, and it
# adds it as a line to $browser_record (read by the tests as BROLVENT_BROWSER_RECORD).
browser=$work_dir/browser/record-address
browser_record=$work_dir/browser/opened
export BROLVENT_BROWSER_RECORD="Z:$browser_record"

# Arial is the windows' font; a fresh prefix has none. Wine's font replacement
# gives the GDI and DirectWrite engines Liberation Sans (same metrics), and the
# offscreen platform reads its fonts from QT_QPA_FONTDIR, a folder that holds
# only Liberation Sans so that every family falls back to it, as fontconfig maps
# Arial on Linux. Wine hands no QT_* variable of the host to Windows programs,
# so that one is set in the prefix's user environment.
font_dir=$work_dir/fonts

# The scripts start the program inside report_exit.exe (tests/wine/report_exit.cpp, named by
# BROLVENT_REPORT_EXIT), which prints the exit code Windows gives it: wineserver kills a process's
# Unix side once its Windows side has ended and a second has passed, so that on a busy machine
# `wait` sees 137 for a program that returned 0.
report_exit=${BROLVENT_REPORT_EXIT:-}
require_report_exit() {
  [ -f "$report_exit" ] || { echo "error: BROLVENT_REPORT_EXIT names no report_exit.exe (CTest sets it)" >&2; exit 1; }
}

# The program's exit code: report_exit's line in <log>, else <status> as `wait` gave it.
reported_status() { # <log> <status>
  local code
  code=$(tr -d '\r' <"$1" 2>/dev/null | sed -n 's/^report_exit: exit code \([0-9][0-9]*\)$/\1/p' | tail -n 1)
  echo "${code:-$2}"
}

# shellcheck disable=SC2317 # called from traps
stop_wine() {
  timeout -k 5 30 "$wineserver" -k 2>/dev/null || true
  timeout -k 5 30 "$wineserver" -w 2>/dev/null || true
}

# Makes the folders above, and the prefix once. The Windows build's Qt Test
# programs share one prefix, made by the CTest fixture wine_prefix before any of
# them starts; the desktop tests each make their own.
prepare_wine() {
  local ready=$WINEPREFIX/.brolvent-ready
  mkdir -p "$font_dir" "${browser%/*}"
  ln -sf /usr/share/fonts/truetype/liberation2/LiberationSans-*.ttf "$font_dir/"
  printf '#!/bin/sh\n# Records the address Wine asked the browser to open.\nprintf "%%s\\n" "$1" >>"%s"\n' \
    "$browser_record" >"$browser"
  chmod +x "$browser"
  if [ ! -e "$ready" ]; then
    echo "Making the Wine prefix $WINEPREFIX" >&2
    rm -rf "$WINEPREFIX"
    (
      unset DISPLAY WAYLAND_DISPLAY
      timeout -k 5 300 "$wine" wineboot -i
      timeout -k 5 60 "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /t REG_SZ /d 'Liberation Sans' /f
      timeout -k 5 60 "$wine" reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /t REG_SZ /d "$browser" /f
      timeout -k 5 60 "$wine" reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /t REG_SZ /d "Z:$font_dir" /f
      stop_wine
    ) >&2
    touch "$ready"
  fi
}
