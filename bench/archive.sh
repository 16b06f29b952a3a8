#!/usr/bin/env bash
# Section: archiving a CD as a user does, `cdarchiv --archive DIR NAME` into a fresh program
# directory (slot, name, drive tests, the listing, and the catalogue: every file of these CDs
# is an empty .ZIP, each opened and passed over) against `find . -mindepth 1 > file` run from
# inside the same tree, both as whole processes, warm cache, by turns, 5 runs each. CDs of
# 10,000, 100,000 and 1,000,000 entries made here. Goals: at most 1.3 times find; peak memory
# flat within 1 MiB over the three CDs.
set -euo pipefail
source "$(dirname "$0")/lib.bash"

program=${BENCH_BIN:?the directory of the benchmark drivers}/../cdarchiv
[ -x "$program" ] || { echo "archive.sh: $program is missing" >&2; exit 1; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-bench-archive-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
cd_dir=$tmp/cd
prog=$tmp/prog
fresh_program_directory() { rm -rf "$prog" && mkdir -p "$prog"; }
peaks=()

# row GROUPS: a CD of that many directories, each with one directory of 99 files.
row() {
    local dirs=$1
    make_tree "$cd_dir" "$dirs" 1 0 99
    local entries
    entries=$(cd "$cd_dir" && find . -mindepth 1 | wc -l)
    (cd "$cd_dir" && find . -mindepth 1 > /dev/null)  # warm the cache
    local ours=(env CDARCHIV_DIR="$prog" "$program" --archive "$cd_dir" BENCH)
    local peer=(bash -c 'cd "$1" && exec find . -mindepth 1' find "$cd_dir")
    before_ours=fresh_program_directory alternate 5 "$tmp/out" "$tmp/find.txt" ours peer
    local lines
    lines=$(wc -l < "$prog/BENCH")
    [ "$lines" -eq "$entries" ] || { echo "archive.sh: the listing has $lines lines for $entries entries" >&2; exit 1; }
    peaks+=("$ours_kib")
    pair_row "cdarchiv --archive, $entries entries, with the catalogue" find "<= 1.3"
    rm -rf "$cd_dir" "$prog" "$tmp/find.txt"
}

row 100
row 1000
row 10000
low=$(printf '%s\n' "${peaks[@]}" | sort -n | head -1)
high=$(printf '%s\n' "${peaks[@]}" | sort -n | tail -1)
printf '| cdarchiv --archive peak memory, 10,000 to 1,000,000 entries | | | | %s to %s MiB, %d KiB apart | flat within 1 MiB |\n' \
    "$(mib "$low")" "$(mib "$high")" $((high - low))
