#!/usr/bin/env bash
# Cross-compiles the Windows shell launcher with its test program (64-bit, static)
# and runs it under Wine with no display, in a Wine prefix kept in <work-dir>.
# Usage: run-wine-test.sh <source-dir> <work-dir> [mingw-g++] [wine] [wineserver]
# Tools CMake did not find (it may have looked before they were installed) are
# looked up again on PATH; a missing tool fails the test.
set -euo pipefail

source_dir=$1
work_dir=$2

find_tool() { # <path CMake found, or empty/NOTFOUND> <name on PATH>
  if [ -n "$1" ] && [ -x "$1" ]; then
    printf '%s\n' "$1"
  else
    command -v "$2"
  fi
}
missing=()
cxx=$(find_tool "${3:-}" x86_64-w64-mingw32-g++) || missing+=(x86_64-w64-mingw32-g++)
wine=$(find_tool "${4:-}" wine) || missing+=(wine)
wineserver=$(find_tool "${5:-}" wineserver) || missing+=(wineserver)
if [ ${#missing[@]} -gt 0 ]; then
  echo "error: not found: ${missing[*]}." >&2
  echo "Install g++-mingw-w64-x86-64, wine and wine64 (make test-deps does)." >&2
  exit 1
fi

mkdir -p "$work_dir"
exe=$work_dir/shell_open_wine.exe
sources=(tests/wine/shell_open_wine.cpp links/shell_open_win.cpp links/shell_result.cpp)
rebuild=false
[ -e "$exe" ] || rebuild=true
for file in "${sources[@]}" links/shell_open.h; do
  [ "$source_dir/$file" -nt "$exe" ] && rebuild=true
done
if $rebuild; then
  echo "Cross-compiling $exe"
  "$cxx" -std=c++20 -O1 -static -Wall -Wextra -Wpedantic -Werror -I"$source_dir" \
    "${sources[@]/#/$source_dir/}" -lshell32 -o "$exe.part"
  mv "$exe.part" "$exe"
fi

# Headless and quiet, no .NET/Gecko installers, no menu entries or file
# associations written to the host's desktop.
unset DISPLAY WAYLAND_DISPLAY
export WINEPREFIX=$work_dir/wine-prefix
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'

# shellcheck disable=SC2317 # called by the EXIT trap
stop_wine() {
  timeout -k 5 30 "$wineserver" -k 2>/dev/null || true
  timeout -k 5 30 "$wineserver" -w 2>/dev/null || true
}
trap stop_wine EXIT

ready=$WINEPREFIX/.brolvent-ready
if [ ! -e "$ready" ]; then
  echo "Making the Wine prefix $WINEPREFIX"
  timeout -k 5 300 "$wine" wineboot -i
  # No browsers: the web address case must start Wine's browser launcher,
  # never a browser of the host.
  timeout -k 5 120 "$wine" reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /t REG_SZ /d '' /f
  touch "$ready"
fi

scratch=$work_dir/scratch
rm -rf "$scratch"
mkdir -p "$scratch"
cd "$scratch"
status=0
timeout -k 5 120 "$wine" "$exe" || status=$?
[ $status -eq 124 ] && echo "error: the test program did not finish within 120 s" >&2
exit $status
