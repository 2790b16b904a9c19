#!/usr/bin/env bash
# The Windows build's Authenticode signing, checked on this build's own program:
# a throwaway self-signed code-signing certificate, a second configure of the
# tree with it, and that configure's own signing rules run on this build's
# linked program. The signed program, its copy in the zip and the installer
# verify against the certificate; a wrong password fails the build with one
# message and leaves no file that make would take for done; the password is
# never shown; a signed program still runs under Wine; and the build this test
# belongs to is signed only when it was configured to be.
#
# Usage: check-signing.sh <source-dir> <build-dir> <linked-program.exe> <signed: ON|OFF>
#          <windows-qt> <wine-run> <wine-work-dir> <test-program.exe>
set -euo pipefail

if [ $# -ne 8 ]; then
  echo "usage: $0 <source-dir> <build-dir> <linked-program.exe> <ON|OFF> <windows-qt> <wine-run> <wine-work-dir> <test-program.exe>" >&2
  exit 2
fi
source_dir=$1 build_dir=$2 linked=$3 build_signed=$4 qt=$5 wine_run=$6 wine_dir=$7 test_program=$8
for tool in osslsigncode openssl cmake make; do
  command -v "$tool" >/dev/null ||
    { echo "error: $tool not found (Debian: osslsigncode openssl cmake make; make test-deps installs them)" >&2; exit 1; }
done
for file in "$source_dir/CMakePresets.json" "$linked" "$qt" "$wine_run" "$test_program"; do
  [ -e "$file" ] || { echo "error: $file not found (build the Windows program and its tests first)" >&2; exit 1; }
done
[[ $build_signed == ON || $build_signed == OFF ]] || { echo "error: the build's signing is ON or OFF, not $build_signed" >&2; exit 2; }

version=$(sed -n 's/^ *VERSION \([0-9.]*\)$/\1/p' "$source_dir/CMakeLists.txt" | head -n 1)
package=brolvent-$version-windows-x64
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
step=""
fail() {
  echo "FAIL ($step): $*" >&2
  exit 1
}
begin() {
  step=$1
  echo "- $step"
}

# verify_signed <file>: a valid signature by the throwaway certificate, SHA-256, described as Brolvent.
verify_signed() {
  local report
  report=$(osslsigncode verify -CAfile "$work/cert.pem" -in "$1" 2>&1) || fail "$1 does not verify: $report"
  for line in 'Signature verification: ok' 'Subject: /CN=Brolvent signing check' \
    'Message digest algorithm: SHA256' 'Text description: Brolvent'; do
    grep -qF -- "$line" <<<"$report" || fail "$1: no \"$line\" in its verification: $report"
  done
}
# verify_unsigned <file>: no signature at all (not merely one that fails to verify).
verify_unsigned() {
  local report
  if report=$(osslsigncode verify -in "$1" 2>&1); then
    fail "$1 is signed"
  fi
  grep -qE 'No signature found|MSI file has no signature' <<<"$report" ||
    fail "$1: expected no signature, osslsigncode said: $report"
}

begin "the build under test is signed only when configured to be"
msi=$build_dir/$package.msi
for file in "$build_dir/brolvent.exe" "$build_dir/packaging/Brolvent/brolvent.exe" "$msi"; do
  [ -f "$file" ] || fail "no $file"
  if [ "$build_signed" = ON ]; then
    osslsigncode extract-signature -in "$file" -out "$work/extracted.sig" >/dev/null 2>&1 || fail "$file has no signature"
    rm -f "$work/extracted.sig"
  else
    verify_unsigned "$file"
  fi
done
verify_unsigned "$linked"

begin "a throwaway code-signing certificate"
mkdir -m 700 "$work/keys"
(
  umask 077
  openssl rand -hex 24 >"$work/keys/password"
  openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=Brolvent signing check" \
    -addext keyUsage=critical,digitalSignature -addext extendedKeyUsage=codeSigning \
    -keyout "$work/keys/key.pem" -out "$work/cert.pem" 2>"$work/openssl.log"
  openssl pkcs12 -export -inkey "$work/keys/key.pem" -in "$work/cert.pem" \
    -passout "file:$work/keys/password" -out "$work/keys/signer.p12" 2>>"$work/openssl.log"
  rm -f "$work/keys/key.pem"
) || fail "openssl could not make the certificate: $(cat "$work/openssl.log")"

begin "a signed configure of the tree"
signed_build=$work/build
(cd "$source_dir" && cmake --preset windows -B "$signed_build" -DBUILD_TESTING=OFF \
  -DCMAKE_PREFIX_PATH="$qt" -DCMAKE_FIND_ROOT_PATH="$qt" \
  -DBROLVENT_SIGN_PKCS12="$work/keys/signer.p12" -DBROLVENT_SIGN_PASSWORD_FILE="$work/keys/password") \
  >"$work/configure.log" 2>&1 || fail "configure failed: $(tail -n 20 "$work/configure.log")"
grep -q '^BROLVENT_SIGN_PKCS12:FILEPATH=' "$signed_build/CMakeCache.txt" || fail "no signing setting in the cache"

# The signed configure's own rules, on this build's linked program put where
# that configure's linker would have left it; /fast runs a target's rules
# without building the targets it depends on (the program is not rebuilt).
unsigned=$signed_build/packaging/unsigned/brolvent.exe
[ -d "${unsigned%/*}" ] || fail "the signed configure keeps no folder for the linker's program: ${unsigned%/*}"
cp "$linked" "$unsigned"
package_rules() { # <log> <targets...>
  local log=$1
  shift
  make -C "$signed_build" --no-print-directory "${@/%//fast}" >"$log" 2>&1
}

begin "the signed build signs the program, then packs and signs the installer"
package_rules "$work/signed.log" brolvent_stage brolvent_zip brolvent_msi ||
  fail "the signing build failed: $(tail -n 20 "$work/signed.log")"
mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$signed_build/$package.zip") || fail "cannot unpack $package.zip"
for file in "$signed_build/brolvent.exe" "$signed_build/packaging/Brolvent/brolvent.exe" \
  "$work/zip/Brolvent/brolvent.exe" "$signed_build/$package.msi"; do
  verify_signed "$file"
done
cmp -s "$signed_build/brolvent.exe" "$work/zip/Brolvent/brolvent.exe" || fail "the zip carries another program than the signed one"
[ "$signed_build/packaging/Brolvent/brolvent.exe" -ot "$signed_build/$package.msi" ] ||
  fail "the installer is older than the signed program it should carry"

begin "a signed program still runs under Wine"
signed_test=$work/${test_program##*/}
cmake -D OSSLSIGNCODE="$(command -v osslsigncode)" -D PKCS12="$work/keys/signer.p12" \
  -D PASSWORD_FILE="$work/keys/password" -D INPUT="$test_program" -D OUTPUT="$signed_test" \
  -P "$source_dir/packaging/windows/sign.cmake" >"$work/sign-test.log" 2>&1 ||
  fail "cannot sign $test_program: $(cat "$work/sign-test.log")"
verify_signed "$signed_test"
"$wine_run" "$wine_dir" "$signed_test" -o "-,tap" >"$work/run.log" 2>&1 ||
  fail "the signed ${test_program##*/} failed under Wine: $(tail -n 20 "$work/run.log")"
grep -q '^ok ' "$work/run.log" || fail "the signed ${test_program##*/} ran no test: $(cat "$work/run.log")"

begin "a wrong password fails the build with one message and leaves nothing signed-looking"
password=$(cat "$work/keys/password")
wrong=not-the-password
printf '%s\n' "$wrong" >"$work/keys/password"
# The installer alone: its program is up to date, so only the installer is remade.
touch "$signed_build/packaging/Brolvent/brolvent.exe"
if package_rules "$work/wrong-msi.log" brolvent_msi; then
  fail "the installer was made with a wrong password: $(cat "$work/wrong-msi.log")"
fi
[ ! -e "$signed_build/$package.msi" ] || fail "an installer is left after the failed signing"
# Then the program.
touch "$unsigned"
if package_rules "$work/wrong-exe.log" brolvent_stage; then
  fail "the program was packed with a wrong password: $(cat "$work/wrong-exe.log")"
fi
[ ! -e "$signed_build/brolvent.exe" ] || fail "a program is left in the build folder after the failed signing"
[ ! -e "$signed_build/packaging/Brolvent/brolvent.exe" ] || fail "a program is left for the packages after the failed signing"
for log in "$work/wrong-msi.log" "$work/wrong-exe.log"; do
  [ "$(grep -c 'Authenticode signing of' "$log")" -eq 1 ] || fail "expected one signing failure message: $(cat "$log")"
  grep -q 'Wrong password' "$log" || fail "the failure does not name its cause: $(cat "$log")"
done

begin "the password is never shown or copied"
for secret in "$password" "$wrong"; do
  for file in "$work"/*.log "$signed_build/CMakeCache.txt" "$signed_build/packaging/signing.txt"; do
    if grep -qF -- "$secret" "$file"; then
      fail "a password appears in $file"
    fi
  done
  if grep -rqF -- "$secret" "$signed_build"; then
    fail "a password was copied into the build folder"
  fi
done
echo "PASS"
