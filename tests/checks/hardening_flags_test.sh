#!/usr/bin/env bash
# The hardening of optimised builds (cmake/hardening.cmake) is Debian's: every flag that
# `dpkg-buildflags` adds for hardening=+all, over hardening=-all, is written there.
set -u
flags_file=${1:?cmake/hardening.cmake}
command -v dpkg-buildflags >/dev/null 2>&1 || { echo "SKIP: dpkg-buildflags is not installed"; exit 0; }
flags() { for kind in CPPFLAGS CXXFLAGS LDFLAGS; do DEB_BUILD_MAINT_OPTIONS=hardening=$1 dpkg-buildflags --get $kind; done | tr ' ' '\n' | sort -u; }
written=$(grep -E '^ *add_(compile|link)_options' "$flags_file")
missing=()
for flag in $(comm -23 <(flags +all) <(flags -all)); do
    grep -qF -- "$flag" <<<"$written" || missing+=("$flag")
done
[ ${#missing[@]} = 0 ] || { echo "FAIL: $flags_file lacks Debian's hardening flags: ${missing[*]}" >&2; exit 1; }
echo "PASS: the hardening flags are Debian's"
