#!/usr/bin/env bash
# Installs the Debian packages of packages.txt (beside this script) that this
# machine lacks: one `apt-get update` and one `apt-get install` for all of
# them, through sudo when not run as root. Does nothing when all are there, so
# `make demo` and `make test` may call it every time. Runs without standard
# input (CI): apt-get is told never to ask.
set -euo pipefail
list="$(dirname "$0")/packages.txt"

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
  echo "install-prerequisites: not a Debian system; install the packages of $list yourself" >&2
  exit 0
fi

# Installed packages and the names they provide (the Node.js of some
# machines brings npm with it, and Debian's npm package would conflict).
present="$(dpkg-query -W -f='${db:Status-Abbrev}|${Package}|${Provides}\n' |
  awk -F'|' '$1 ~ /^ii/ { print $2; n = split($3, p, / *, */)
                          for (i = 1; i <= n; i++) { sub(/ .*/, "", p[i]); print p[i] } }')"
missing=()
while read -r name _; do
  case "$name" in '' | '#'*) continue ;; esac
  grep -qxF -e "$name" <<<"$present" || missing+=("$name")
done <"$list"
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-prerequisites: installing ${missing[*]}" >&2
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || {
    echo "install-prerequisites: run as root or install sudo to install ${missing[*]}" >&2
    exit 1
  }
  as_root=(sudo)
fi
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -y
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
