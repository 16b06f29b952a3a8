#!/usr/bin/env bash
# Section: the tree listing (dir X:\*.* /S /B into a file) against `find DIR > file`, on a
# tree of 200,000 entries made here, warm cache, best of 3 runs each.
set -euo pipefail

driver="$BENCH_BIN/tree_listing_bench"
work=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-bench-tree-XXXXXX")
trap 'rm -rf "$work"' EXIT
tree="$work/cd"

# 20 x 10 x 10 directories, 99 files in each of the 2,000 lowest ones, mixed-case names:
# 2,220 directories + 198,000 files = 200,220 entries.
mkdir -p "$tree"
(
    cd "$tree"
    for a in $(seq -w 1 20); do
        for b in $(seq -w 1 10); do
            for c in $(seq -w 1 10); do echo "Gruppe$a/Teil_$b/sub$c"; done
        done
    done | xargs mkdir -p
    for a in $(seq -w 1 20); do
        for b in $(seq -w 1 10); do
            for c in $(seq -w 1 10); do
                for f in $(seq -w 1 99); do echo "Gruppe$a/Teil_$b/sub$c/Datei$f.ZIP"; done
            done
        done
    done | xargs touch
)
entries=$(find "$tree" -mindepth 1 | wc -l)

now() { echo "${EPOCHREALTIME/,/.}"; }

best_find=""
best_ours=""
peak=""
find "$tree" > "$work/find.txt"                      # warm the cache
"$driver" "$tree" "$work/LISTE" > /dev/null
for _ in 1 2 3; do
    start=$(now)
    find "$tree" > "$work/find.txt"
    end=$(now)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')
    best_find=$(awk -v t="$t" -v b="${best_find:-1e9}" 'BEGIN { print (t < b ? t : b) }')

    out=$("$driver" "$tree" "$work/LISTE")
    t=$(sed -E 's/.*seconds=([0-9.]+).*/\1/' <<< "$out")
    kib=$(sed -E 's/.*peak_kib=([0-9]+).*/\1/' <<< "$out")
    lines=$(sed -E 's/.*lines=([0-9]+).*/\1/' <<< "$out")
    best_ours=$(awk -v t="$t" -v b="${best_ours:-1e9}" 'BEGIN { print (t < b ? t : b) }')
    peak=$(( ${peak:-0} > kib ? ${peak:-0} : kib ))
done

if [ "$lines" != "$entries" ]; then
    echo "tree listing: $lines lines for $entries entries" >&2
    exit 1
fi

awk -v ours="$best_ours" -v tool="$best_find" -v kib="$peak" -v n="$entries" 'BEGIN {
    printf "| tree listing, %d entries | %.3f s | find %.3f s | %.2f | %.1f MiB | <= 1.3, < 16 MiB |\n",
           n, ours, tool, ours / tool, kib / 1024
}'
