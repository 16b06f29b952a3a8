#!/usr/bin/env bash
# Section: the file copy of F2 (COPYFILE, through the DOS layer) against `cp`, for a 1 GiB
# and a 1 MiB file made here, page cache warm, both in the same run, median of 5 runs each.
# Goals: at most 1.5 times cp's wall time; COPYFILE's peak memory the same within 1 MiB
# for both sizes.
set -euo pipefail
driver="$BENCH_BIN/copy_bench"
runs=5
work=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-bench-copy-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/cd" "$work/ours" "$work/cp"

now() { echo "${EPOCHREALTIME/,/.}"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# run TIMES_FILE COMMAND...: one run; appends "seconds peak_KiB" to TIMES_FILE.
run() {
    local times=$1 start end
    shift
    start=$(now)
    /usr/bin/time -o "$work/peak" -f "%M" "$@" > /dev/null
    end=$(now)
    echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }') $(cat "$work/peak")" >> "$times"
}

# compare LABEL SIZE: one table row; the peak memory of COPYFILE goes to $work/peak.SIZE.
compare() {
    local label=$1 size=$2 name=DATEI.BIN
    head -c "$size" /dev/urandom > "$work/cd/$name"
    cat "$work/cd/$name" > /dev/null  # warm the cache
    : > "$work/ours.times"
    : > "$work/cp.times"
    for _ in $(seq $runs); do
        rm -f "$work/ours/$name" "$work/cp/$name"
        run "$work/ours.times" "$driver" "$work/cd/$name" "$work/ours"
        run "$work/cp.times" cp "$work/cd/$name" "$work/cp/$name"
    done
    if ! cmp -s "$work/cd/$name" "$work/ours/$name"; then
        echo "copy: COPYFILE's copy of $label differs from the source" >&2
        exit 1
    fi
    rm -f "$work/cd/$name" "$work/ours/$name" "$work/cp/$name"
    local ours tool ours_kib tool_kib
    ours=$(awk '{ print $1 }' "$work/ours.times" | median)
    tool=$(awk '{ print $1 }' "$work/cp.times" | median)
    ours_kib=$(awk '{ print $2 }' "$work/ours.times" | sort -n | tail -1)
    tool_kib=$(awk '{ print $2 }' "$work/cp.times" | sort -n | tail -1)
    echo "$ours_kib" > "$work/peak.$size"
    awk -v what="$label" -v ours="$ours" -v tool="$tool" -v kib="$ours_kib" -v tkib="$tool_kib" -v goal="$3" 'BEGIN {
        printf "| file copy, %s | %.3f s | cp %.3f s | %.2f | %.1f MiB (cp %.1f MiB) | %s |\n",
               what, ours, tool, ours / tool, kib / 1024, tkib / 1024, goal
    }'
}

compare "1 GiB" 1G "<= 1.5"
compare "1 MiB" 1M "peak as for 1 GiB"
difference=$(( $(cat "$work/peak.1G") - $(cat "$work/peak.1M") ))
echo "| file copy, peak 1 GiB against 1 MiB | | | | ${difference} KiB apart | < 1 MiB apart |"
