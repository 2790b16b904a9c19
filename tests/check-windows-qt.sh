#!/usr/bin/env bash
# scripts/windows-qt stops with one clear message, and caches nothing, when the
# Qt source archives are missing or do not match their SHA256SUMS.
# Usage: check-windows-qt.sh <scripts/windows-qt> <work-dir>
set -euo pipefail
builder=$1
work=$2
rm -rf "$work"
mkdir -p "$work/missing" "$work/damaged"

# Runs the builder; passes when it fails with the expected message and leaves no Qt behind.
expect_refusal() { # <name> <archives-dir> <message>
  local status=0 output
  output=$("$builder" "$2" "$work/cache-$1" 2>&1) || status=$?
  if [ $status -eq 0 ] || [[ $output != *"$3"* ]] || compgen -G "$work/cache-$1/qt-*" >/dev/null; then
    printf 'FAIL %s: exit %s, output:\n%s\n' "$1" "$status" "$output"
    return 1
  fi
  echo "PASS $1: $3"
}

expect_refusal "no archives" "$work/missing" "missing $work/missing/SHA256SUMS"

(
  cd "$work/damaged"
  printf 'base' >qtbase-everywhere-src-6.4.2+dfsg.tar.xz
  printf 'svg' >qtsvg-everywhere-src-6.4.2.tar.xz
  sha256sum qtbase-everywhere-src-6.4.2+dfsg.tar.xz qtsvg-everywhere-src-6.4.2.tar.xz >SHA256SUMS
  printf 'svg, damaged' >qtsvg-everywhere-src-6.4.2.tar.xz
)
expect_refusal "damaged archive" "$work/damaged" "do not match their SHA256SUMS"
