#!/usr/bin/env bash
# The file copy of F2 (COPYFILE) against cp: a 1 GiB and a 1 MiB file copied by both in the
# same run with the page cache warm; wall time (median of five runs each) and peak memory.
# Goal: at most 1.5 times cp's wall time for 1 GiB; COPYFILE's peak memory the same within
# 1 MiB for both sizes.
#
#   bench/copy.sh [BENCH_BUILD_DIR]     (default build-bench, made by the bench preset)
set -euo pipefail
build=${1:-build-bench}
driver=$build/bench/copy_bench
[ -x "$driver" ] || { echo "copy.sh: $driver is missing (cmake --workflow --preset bench?)" >&2; exit 1; }
runs=5

work=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-copy-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/cd" "$work/ours" "$work/cp"

# measure OUTPUT_FILE COMMAND...: one run; appends "seconds peak_KiB" to OUTPUT_FILE.
measure() {
    local out=$1
    shift
    /usr/bin/time -a -o "$out" -f "%e %M" "$@" >/dev/null
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
column_of() { awk -v c="$2" '{print $c}' "$1"; }

compare() {
    local label=$1 size=$2 name=BIG$2.BIN
    head -c "$size" /dev/urandom >"$work/cd/$name"
    cat "$work/cd/$name" >/dev/null  # warm page cache
    : >"$work/ours.times"
    : >"$work/cp.times"
    for _ in $(seq $runs); do
        rm -f "$work/ours/$name" "$work/cp/$name"
        measure "$work/ours.times" "$driver" "$work/cd/$name" "$work/ours"
        measure "$work/cp.times" cp "$work/cd/$name" "$work/cp/$name"
    done
    cmp -s "$work/cd/$name" "$work/ours/$name" || { echo "copy.sh: COPYFILE's copy differs" >&2; exit 1; }
    local ours cp ours_kib cp_kib
    ours=$(column_of "$work/ours.times" 1 | median)
    cp=$(column_of "$work/cp.times" 1 | median)
    ours_kib=$(column_of "$work/ours.times" 2 | sort -n | tail -1)
    cp_kib=$(column_of "$work/cp.times" 2 | sort -n | tail -1)
    rm -f "$work/cd/$name" "$work/ours/$name" "$work/cp/$name"
    printf '%-6s COPYFILE %6.2f s  cp %6.2f s  ratio %s  peak COPYFILE %6d KiB  cp %6d KiB\n' \
        "$label" "$ours" "$cp" "$(awk -v a="$ours" -v b="$cp" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}')" \
        "$ours_kib" "$cp_kib"
    echo "$ours_kib" >"$work/peak.$label"
}

echo "== copy: COPYFILE against cp (median of $runs, page cache warm)"
compare "1 GiB" 1G
compare "1 MiB" 1M
echo "peak memory difference 1 GiB - 1 MiB: $(( $(cat "$work/peak.1 GiB") - $(cat "$work/peak.1 MiB") )) KiB (goal: under 1024)"
