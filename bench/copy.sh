#!/usr/bin/env bash
# Section: the file copy of F2 (COPYFILE, through the DOS layer) against `cp`, both as whole
# processes in the same run, taking turns, page cache warm, median of 5 runs each. Sources
# of 10 MiB, 100 MiB and 1 GiB made here, once in a directory on the target's own file
# system (the kernel copies inside it) and once on a tmpfs under /dev/shm (another file
# system: the bytes pass through the program).
# Goals: at most 1.5 times cp's wall time; COPYFILE's peak memory the same within 1 MiB
# from 10 MiB to 1 GiB.
set -euo pipefail
driver="$BENCH_BIN/copy_bench"
runs=5
work=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-bench-copy-XXXXXX")
shm=$(mktemp -d /dev/shm/cdarchiv-bench-copy-XXXXXX)
trap 'rm -rf "$work" "$shm"' EXIT
mkdir "$work/cd" "$shm/cd" "$work/ours" "$work/cp"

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

# compare LABEL SOURCE_DIR SIZE: one table row for a file of SIZE in SOURCE_DIR; COPYFILE's
# peak memory in KiB goes to $work/peak.<row number>.
rows=0
compare() {
    local label=$1 cd=$2 size=$3 name=DATEI.BIN
    head -c "$size" /dev/urandom > "$cd/$name"
    cat "$cd/$name" > /dev/null  # warm the cache
    : > "$work/ours.times"
    : > "$work/cp.times"
    for _ in $(seq $runs); do
        rm -f "$work/ours/$name" "$work/cp/$name"
        run "$work/ours.times" "$driver" "$cd/$name" "$work/ours"
        run "$work/cp.times" cp "$cd/$name" "$work/cp/$name"
    done
    if ! cmp -s "$cd/$name" "$work/ours/$name"; then
        echo "copy: COPYFILE's copy of $label differs from the source" >&2
        exit 1
    fi
    rm -f "$cd/$name" "$work/ours/$name" "$work/cp/$name"
    local ours tool ours_kib tool_kib
    ours=$(awk '{ print $1 }' "$work/ours.times" | median)
    tool=$(awk '{ print $1 }' "$work/cp.times" | median)
    ours_kib=$(awk '{ print $2 }' "$work/ours.times" | sort -n | tail -1)
    tool_kib=$(awk '{ print $2 }' "$work/cp.times" | sort -n | tail -1)
    rows=$((rows + 1))
    echo "$ours_kib" > "$work/peak.$rows"
    awk -v what="$label" -v ours="$ours" -v tool="$tool" -v kib="$ours_kib" -v tkib="$tool_kib" 'BEGIN {
        printf "| file copy, %s | %.3f s | cp %.3f s | %.2f | %.1f MiB (cp %.1f MiB) | <= 1.5 |\n",
               what, ours, tool, ours / tool, kib / 1024, tkib / 1024
    }'
}

# peak_row LABEL FIRST LAST: the spread of the peaks of rows FIRST to LAST.
peak_row() {
    local low high
    low=$(cat $(seq -f "$work/peak.%g" "$2" "$3") | sort -n | head -1)
    high=$(cat $(seq -f "$work/peak.%g" "$2" "$3") | sort -n | tail -1)
    awk -v what="$1" -v low="$low" -v high="$high" 'BEGIN {
        printf "| file copy peak memory, %s, 10 MiB to 1 GiB | | | | %.1f to %.1f MiB, %d KiB apart | flat within 1 MiB |\n",
               what, low / 1024, high / 1024, high - low
    }'
}

compare "10 MiB, same file system" "$work/cd" 10M
compare "100 MiB, same file system" "$work/cd" 100M
compare "1 GiB, same file system" "$work/cd" 1G
peak_row "same file system" 1 3
compare "10 MiB from a tmpfs" "$shm/cd" 10M
compare "100 MiB from a tmpfs" "$shm/cd" 100M
compare "1 GiB from a tmpfs" "$shm/cd" 1G
peak_row "from a tmpfs" 4 6
