#!/usr/bin/env bash
# Section: archiving a CD (F8: slot allocation, name, drive tests, the listing into the
# program directory) of 100,000 entries, against `find DIR > file` on the same tree in the
# same run. Warm cache, best of 3 wall times each. Goal: at most 1.3 times find.
set -euo pipefail
driver=${BENCH_BIN:?the directory of the benchmark drivers}/archive_bench
[ -x "$driver" ] || { echo "archive.sh: $driver is missing" >&2; exit 1; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-bench-archive-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
cd_dir=$tmp/cd
prog=$tmp/prog

# 1,000 directories of 99 files each: 100,000 entries.
mkdir -p "$cd_dir"
(cd "$cd_dir" && seq -f 'DIR%04g' 1 1000 | xargs mkdir)
for d in "$cd_dir"/DIR*; do
    (cd "$d" && seq -f 'FILE%03g.ZIP' 1 99 | xargs touch)
done

now_us() { echo $(($(date +%s%N) / 1000)); }
best=
time_best() {  # time_best COMMAND...: the best of 3 wall times in microseconds, in $best
    best=
    for _ in 1 2 3; do
        rm -rf "$prog" && mkdir -p "$prog"
        local start end
        start=$(now_us)
        "$@" >"$tmp/out"
        end=$(now_us)
        local took=$((end - start))
        if [ -z "$best" ] || [ "$took" -lt "$best" ]; then best=$took; fi
    done
}

find "$cd_dir" >/dev/null  # warm the cache
time_best find "$cd_dir"
find_us=$best
time_best "$driver" "$cd_dir" "$prog"
ours_us=$best
peak_kib=$(sed -n 's/.*peak_kib=\([0-9]*\).*/\1/p' "$tmp/out")
lines=$(wc -l <"$prog/BENCH")
[ "$lines" -eq 100000 ] || { echo "archive.sh: the listing has $lines lines" >&2; exit 1; }

awk -v ours="$ours_us" -v tool="$find_us" -v peak="$peak_kib" 'BEGIN {
    printf "| F8 archiving, 100,000 entries | %.3f s | find %.3f s | %.2f | %.1f MiB | <= 1.3 |\n",
           ours / 1e6, tool / 1e6, ours / tool, peak / 1024
}'
