#!/usr/bin/env bash
# The check of what the compiler read, on a small tree of three layers (high sees low, side
# sees low, low sees nothing) and a dependency record as Ninja prints it: each way of
# breaking the layers is refused once, with its reason, and what keeps to them passes.
set -u
cmake=${1:?cmake}
check=${2:?the check script}
fail() { echo "FAIL: $*" >&2; exit 1; }

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
repo=$root/repo
build=$repo/build
mkdir -p "$repo"/src/{low,high,side} "$repo"/tests "$build"/layers/{low,high}/own "$build"/layers/low/offered/low
touch "$repo"/src/low/{offered.h,inner.h,l.cpp} "$repo"/src/high/{own.h,a.cpp} "$repo"/src/side/s.h "$repo"/tests/t.h
ln -s "$repo/src/high" "$build/layers/high/own/high"
ln -s "$repo/src/low/offered.h" "$build/layers/low/offered/low/offered.h"
cat >"$root/rules.cmake" <<'RULES'
set(LAYERS low;high;side)
set(SEES_low )
set(OFFERS_low offered.h)
set(SEES_high low)
set(OFFERS_high )
set(SEES_side low)
set(OFFERS_side )
set(SEES_main high;low)
RULES

record() {
    cat <<DEPS
CMakeFiles/cdarchiv_high.dir/src/high/a.cpp.o: #deps 8, deps mtime 1 (VALID)
    $repo/src/high/a.cpp
    /usr/include/stdio.h
    $build/layers/high/own/high/own.h
    $build/layers/low/offered/low/offered.h
$1
CMakeFiles/cdarchiv_low.dir/src/low/l.cpp.o: #deps 3, deps mtime 1 (VALID)
    $repo/src/low/l.cpp
    $repo/src/low/inner.h
$2
tests/CMakeFiles/cdarchiv_tests.dir/t_test.cpp.o: #deps 2, deps mtime 1 (VALID)
    $repo/tests/t_test.cpp
    $repo/src/low/inner.h
DEPS
}
run() {
    "$cmake" -DSOURCE_DIR="$repo" -DBINARY_DIR="$build" -DRULES="$root/rules.cmake" \
        -DDEPS_FILE="$root/deps.txt" -P "$check" >"$root/out" 2>&1
}

record "" "" >"$root/deps.txt"
run || fail "a tree that keeps to its layers is refused: $(cat "$root/out")"

record "    $repo/src/low/inner.h
    $repo/src/side/s.h
    $repo/tests/t.h
    $build/layers/high/own/low/inner.h
    $repo/src/side/s.h" "    $repo/src/high/own.h" >"$root/deps.txt"
run && fail "a tree that breaks its layers passes"
expected=(
    "src/high/a.cpp: error: the compiler read src/low/inner.h: inner.h is internal to low"
    "src/high/a.cpp: error: the compiler read src/side/s.h: high may not include side, it sees only low"
    "src/high/a.cpp: error: the compiler read tests/t.h: it lies outside src/"
    "src/high/a.cpp: error: the compiler read build/layers/high/own/low/inner.h: the build tool's record of it names no file"
    "src/low/l.cpp: error: the compiler read src/high/own.h: low may not include high, it sees only "
)
for line in "${expected[@]}"; do
    grep -qF -- "$line" "$root/out" || fail "not refused: $line; the check said: $(cat "$root/out")"
done
[ "$(grep -c ': error: ' "$root/out")" = ${#expected[@]} ] || fail "refused more than expected: $(cat "$root/out")"
echo "PASS: the check of what the compiler read"
