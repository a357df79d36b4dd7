#!/usr/bin/env bash
# Installs Tarvo as its users do and runs what was installed: `make install`
# into a scratch prefix, and the .deb of `make package` unpacked into a
# scratch root (dpkg -x). Each installation must have its files in place,
# answer --version, keep the settings records a save patches (each tag once),
# and list its own copy of the example application exactly as the program
# that was built does. Runs without standard input; leaves nothing behind.
set -euo pipefail
cd "$(dirname "$0")/../.."
source_tree="$PWD"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check-installed: $*" >&2; exit 1; }

make install PREFIX="$scratch/prefix" >/dev/null
make package >/dev/null
debs=(build/tarvo_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "make package made no single build/tarvo_*.deb"
dpkg-deb -f "${debs[0]}" Depends | grep -q 'libncursesw6' || fail "the .deb does not depend on libncursesw6"
dpkg -x "${debs[0]}" "$scratch/root"

# The listing of the example application by the program that was built.
export TARVO_CLOCK="1990-03-07 14:05:00"
cp -r examples "$scratch/built"
(cd "$scratch/built" && "$source_tree/build/tarvo" MAIN.PRG XM >listing.txt)
# The settings records' tags ("TARVO:SETUP:" ...), each of which a save
# must find exactly once in the program file.
mapfile -t tags < <(grep -a -o -E 'TARVO:[A-Z]+:' build/tarvo | sort -u)
[ ${#tags[@]} -ge 2 ] || fail "no settings tags in build/tarvo"

check() {
  local name=$1 prefix=$2
  for file in bin/tarvo bin/yesno share/man/man1/tarvo.1.gz share/man/man1/yesno.1.gz \
    share/doc/tarvo/README.md share/doc/tarvo/examples/MAIN.PRG; do
    [ -f "$prefix/$file" ] || fail "$name: $file is missing"
  done
  "$prefix/bin/tarvo" --version | grep -qx 'tarvo [0-9.]*' || fail "$name: tarvo --version"
  "$prefix/bin/yesno" --version | grep -qx 'yesno [0-9.]*' || fail "$name: yesno --version"
  for tag in "${tags[@]}"; do
    [ "$(grep -a -o -F "$tag" "$prefix/bin/tarvo" | wc -l)" = 1 ] || fail "$name: the settings tag $tag is not there once"
  done
  cp -r "$prefix/share/doc/tarvo/examples" "$scratch/$name-run"
  (cd "$scratch/$name-run" && "$prefix/bin/tarvo" MAIN.PRG XM >listing.txt) || fail "$name: the batch run failed"
  cmp -s "$scratch/built/listing.txt" "$scratch/$name-run/listing.txt" ||
    fail "$name: the installed program lists the examples differently"
  echo "check-installed: $name: $("$prefix/bin/tarvo" --version), files, settings and a batch run are right"
}
check "make install" "$scratch/prefix"
check "$(basename "${debs[0]}")" "$scratch/root/usr"
