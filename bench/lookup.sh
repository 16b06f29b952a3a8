#!/usr/bin/env bash
# Section: the F2 lookup, as the program runs it (the typed name looked up in the loaded
# archive's listing and the file found copied), against `LC_ALL=C grep -m1 -F -i` of the
# same search text on the same listing, both as whole processes in the same run, warm
# cache, best of 5. The name stands on the last line of 200,001, 2,000,001 and 20,000,001
# lines, so the whole listing is read. Then the same listing behind one line of 50 MB.
# Goals: at most 1.5 times grep; peak memory flat within 1 MiB from the smallest listing
# to the largest, also with the long line, and under 16 MiB.
set -euo pipefail
source "$(dirname "$0")/lib.bash"

driver=${BENCH_BIN:?the directory of the benchmark drivers}/lookup_bench
[ -x "$driver" ] || { echo "lookup.sh: $driver is missing" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-bench-lookup-XXXXXX")
trap 'rm -rf "$work"' EXIT

search_text='\ZIELDAT.ZIP'
wanted='E:\LETZTE\ZIELDAT.ZIP'
peaks=()

# row LABEL LINES [LONG_MB]: one table row; the peak memory is added to peaks.
row() {
    local label=$1 lines=$2 long=${3:-} dir=$work/listing
    rm -rf "$dir"
    "$driver" make "$dir" "$lines" $long
    cat "$dir/prog/CD1" > /dev/null  # warm the cache
    best_of 5 "$work/grep.out" env LC_ALL=C grep -m1 -F -i -- "$search_text" "$dir/prog/CD1"
    local tool=$best_seconds tool_kib=$peak_kib
    [ "$(tr -d '\r' < "$work/grep.out")" = "$wanted" ] || { echo "lookup.sh: grep found $(cat "$work/grep.out")" >&2; exit 1; }
    best_of 5 "$work/ours.out" "$driver" run "$dir" zieldat
    local ours=$best_seconds ours_kib=$peak_kib
    cmp -s "$dir/ZIEL/ZIELDAT.ZIP" "$dir/cd/LETZTE/ZIELDAT.ZIP" || { echo "lookup.sh: the file found was not copied" >&2; exit 1; }
    peaks+=("$ours_kib")
    printf '| F2 lookup, %s | %.3f s | grep -m1 -F -i %.3f s | %s | %s MiB (grep %s MiB) | <= 1.5 |\n' \
        "$label" "$ours" "$tool" "$(ratio "$ours" "$tool")" "$(mib "$ours_kib")" "$(mib "$tool_kib")"
    rm -rf "$dir"
}

row "name on the last of 200,001 lines" 200000
row "name on the last of 2,000,001 lines" 2000000
row "name on the last of 20,000,001 lines" 20000000
row "2,000,001 lines behind a line of 50 MB" 2000000 50

low=$(printf '%s\n' "${peaks[@]}" | sort -n | head -1)
high=$(printf '%s\n' "${peaks[@]}" | sort -n | tail -1)
printf '| F2 lookup peak memory, 200,001 to 20,000,001 lines and a 50 MB line | | | | %s to %s MiB, %d KiB apart | flat within 1 MiB, < 16 MiB |\n' \
    "$(mib "$low")" "$(mib "$high")" $((high - low))
