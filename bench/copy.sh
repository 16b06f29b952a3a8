#!/usr/bin/env bash
# Section: `cdarchiv --copy` of one file off a disc that is a directory, as a user runs it,
# against `cp` of the same file, whole process against whole process, by turns, page cache
# warm, 5 runs each. Sources of 10 MiB, 100 MiB and 1 GiB of their own random bytes, once
# on the target's own file system (the kernel copies inside it) and once on a tmpfs under
# /dev/shm (another file system: the bytes pass through the program); each onto a new
# target and onto one already there (the older file is replaced).
# Goals: at most 1.0 times cp; the copy's peak memory the same within 1 MiB from 10 MiB to
# 1 GiB.
set -euo pipefail
source "$(dirname "$0")/lib.bash"

program=${BENCH_BIN:?BENCH_BIN is not set}/../cdarchiv
[ -x "$program" ] || { echo "copy: $program is not built" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-bench-copy-XXXXXX")
shm=$(mktemp -d /dev/shm/cdarchiv-bench-copy-XXXXXX)
trap 'rm -rf "$work" "$shm"' EXIT
mkdir "$work/ours" "$work/cp"
name=DATEI.BIN

remove_targets() { rm -f "$work/ours/$name" "$work/cp/$name"; }

# compare LABEL DISC_DIR SIZE PLACE: two table rows (a new target, an existing one) for a
# file of SIZE on a disc in DISC_DIR; the copy's peak memory in KiB goes to
# $work/peak.<size>.<place>.
compare() {
    local label=$1 disc=$2 size=$3 place=$4
    rm -rf "$disc" "$work/program"
    mkdir -p "$disc"
    head -c "$size" /dev/urandom >"$disc/$name"
    "$program" --dir "$work/program" --no-catalogue --archive "$disc" DISC >/dev/null
    cat "$disc/$name" >/dev/null  # warm the cache
    local ours=("$program" --dir "$work/program" --copy DISC "E:\\$name" "$work/ours")
    local peer=(cp "$disc/$name" "$work/cp/$name")
    before_ours=remove_targets alternate 5 "$work/ours.out" "$work/cp.out" ours peer
    cmp -s "$disc/$name" "$work/ours/$name" || { echo "copy: the copy of $label differs from the source" >&2; exit 1; }
    pair_row "cdarchiv --copy, $label, new target" cp "<= 1.0"
    echo "$ours_kib" >"$work/peak.$size.$place"
    alternate 5 "$work/ours.out" "$work/cp.out" ours peer
    pair_row "cdarchiv --copy, $label, onto an existing target" cp "<= 1.0"
    remove_targets
}

# peak_row LABEL PLACE: the spread of the peaks of the copies from PLACE.
peak_row() {
    local peaks low high
    peaks=$(cat "$work"/peak.*."$2" | sort -n)
    low=$(head -n 1 <<<"$peaks")
    high=$(tail -n 1 <<<"$peaks")
    awk -v what="$1" -v low="$low" -v high="$high" 'BEGIN {
        printf "| cdarchiv --copy peak memory, %s, 10 MiB to 1 GiB | | | | %.1f to %.1f MiB, %d KiB apart | flat within 1 MiB |\n",
               what, low / 1024, high / 1024, high - low
    }'
}

for size in 10M 100M 1G; do compare "$size, same file system" "$work/cd" "$size" same; done
peak_row "same file system" same
for size in 10M 100M 1G; do compare "$size from a tmpfs" "$shm/cd" "$size" tmpfs; done
peak_row "from a tmpfs" tmpfs
