#!/usr/bin/env bash
# Section: the tree listing (dir X:\*.* /S /B into a file) as a user makes it, `cdarchiv
# --archive --no-catalogue DIR` into a fresh program directory, against `find . -mindepth 1 >
# file` run from inside the same tree (so both write short paths of about the same length),
# both as whole processes, warm cache, by turns, 5 runs each. Trees of about 20,000, 200,000
# and 2,000,000 entries made here, and one folder of 1,000,000 files. Each entry is looked up
# for its size and date (the record beside the listing): in a tree by up to six threads that
# read the folders ahead of the walk, in a wide folder by up to four of its own. Goals: at
# most find's time; peak memory under 16 MiB, flat within 1 MiB over the three trees, and
# under 16 MiB for the wide folder. Last, where a folder's lookups (each entry's size and date)
# start to pay for their worker threads: one folder of a few hundred to a few thousand
# entries read both ways in one process, the fastest of 200 rounds each.
set -euo pipefail
source "$(dirname "$0")/lib.bash"

program=${BENCH_BIN:?BENCH_BIN is not set}/../cdarchiv
work=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-bench-tree-XXXXXX")
trap 'rm -rf "$work"' EXIT
peaks=()
fresh() { rm -rf "$work/prog" && mkdir -p "$work/prog"; }

# row TOP: a tree of TOP x 10 x 10 directories with 99 files in each of the lowest ones.
row() {
    local tree=$work/cd
    make_tree "$tree" "$1" 10 10 99
    local entries
    entries=$(cd "$tree" && find . -mindepth 1 | wc -l)
    (cd "$tree" && find . -mindepth 1 > /dev/null)  # warm the cache
    local ours=(env CDARCHIV_DIR="$work/prog" "$program" --archive --no-catalogue "$tree" LISTE)
    local peer=(bash -c 'cd "$1" && exec find . -mindepth 1' find "$tree")
    before_ours=fresh alternate 5 "$work/ours.out" "$work/find.txt" ours peer
    local lines
    lines=$(wc -l < "$work/prog/LISTE")
    [ "$lines" = "$entries" ] || { echo "tree listing: $lines lines for $entries entries" >&2; exit 1; }
    local bytes tool_bytes
    bytes=$(stat -c %s "$work/prog/LISTE")
    tool_bytes=$(stat -c %s "$work/find.txt")
    peaks+=("$ours_kib")
    pair_row "tree listing, $entries entries ($(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1e6 }') MB, find $(awk -v b="$tool_bytes" 'BEGIN { printf "%.1f", b / 1e6 }') MB)" find "<= 1.0"
    rm -rf "$tree" "$work/prog" "$work/find.txt"
}

row 2
row 20
row 200
low=$(printf '%s\n' "${peaks[@]}" | sort -n | head -1)
high=$(printf '%s\n' "${peaks[@]}" | sort -n | tail -1)
printf '| tree listing peak memory, 20,000 to 2,000,000 entries | | | | %s to %s MiB, %d KiB apart | flat within 1 MiB, < 16 MiB |\n' \
    "$(mib "$low")" "$(mib "$high")" $((high - low))

# 1,000,000 files in one folder: the folder is read once, its entries looked up by worker
# threads while it is read, sorted a bounded part at a time into runs of a temporary file
# and merged, the same bytes as when it held them all.
wide=$work/wide
mkdir -p "$wide/viele"
(cd "$wide/viele" && seq -f 'Datei%07g.ZIP' 1 1000000 | xargs touch)
(cd "$wide" && find . -mindepth 1 > /dev/null)  # warm the cache
ours=(env CDARCHIV_DIR="$work/prog" "$program" --archive --no-catalogue "$wide" LISTE)
peer=(bash -c 'cd "$1" && exec find . -mindepth 1' find "$wide")
before_ours=fresh alternate 5 "$work/ours.out" "$work/find.txt" ours peer
lines=$(wc -l < "$work/prog/LISTE")
[ "$lines" = 1000001 ] || { echo "tree listing: $lines lines for 1,000,001 entries" >&2; exit 1; }
pair_row "tree listing, 1,000,000 entries in one folder" find "<= 1.0, memory < 16 MiB"

# A folder of one batch (256 entries) is looked up on the caller's thread; past it, workers
# take the further batches. Just past it they must cost nothing, and pay from two batches on.
lookups=$BENCH_BIN/host_lookups_bench
for entries in 320 512 4096; do
    folder=$work/lookups$entries
    mkdir -p "$folder"
    (cd "$folder" && seq -f 'Datei%05g.ZIP' 1 "$entries" | xargs touch)
    read -r caller workers counted < <("$lookups" "$folder" 200 | awk -F'[= ]' '{ print $2, $4, $6 }')
    [ "$counted" = "$entries" ] || { echo "lookups: $counted entries for $entries" >&2; exit 1; }
    printf '| a folder of %d entries looked up with sizes and dates, workers past 256 (in one process) | %.6f s | caller'"'"'s thread alone %.6f s | %s | | <= 1.0 |\n' \
        "$entries" "$workers" "$caller" "$(ratio "$workers" "$caller")"
    rm -rf "$folder"
done
