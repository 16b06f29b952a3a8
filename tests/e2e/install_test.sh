#!/usr/bin/env bash
# `cmake --install BUILD --prefix DIR` makes DIR a ready program directory: the program
# starts from there and finds its help file.
set -u
program=${1:?the built program}
command -v cmake >/dev/null 2>&1 || { echo "SKIP: cmake is not installed"; exit 0; }
prefix=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$(dirname "$program")" --prefix "$prefix" >/dev/null || { echo "FAIL: install failed"; exit 1; }
[ -x "$prefix/cdarchiv" ] && [ -f "$prefix/rt.pth" ] || { echo "FAIL: $prefix lacks the program or rt.pth"; exit 1; }

. "$(dirname "$0")/lib.sh"
e2e_init "$prefix/cdarchiv"
e2e_second_start
e2e_start
e2e_wait_at 25 67 "<ESC> ENDE"
e2e_keys F1
e2e_wait_for ' RT-HILFE '
e2e_wait_for 'Das erste Mal'
e2e_keys Escape
e2e_wait_at 4 6 "<F10> CD-ROM-Laufwerk = E:"
e2e_keys Escape
e2e_wait_for_exit 0
echo "PASS: installed program directory"
