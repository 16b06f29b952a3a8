#!/usr/bin/env bash
# Section: the listing of a CD image of 20,000 files (F8's work: open the image, write the
# whole tree through the image drive into a listing file) against `isoinfo -f -R -i IMAGE >
# file` on the same image in the same run, warm cache, best of 10 runs each (the runs are
# short, so the best of many is what shows through a busy machine). Two rows: the work as
# the program does it, inside its running process (as the tree listing section measures
# it), and our driver as a whole process, start-up included, like isoinfo.
set -euo pipefail

driver="$BENCH_BIN/image_listing_bench"
for tool in genisoimage isoinfo; do
    command -v "$tool" > /dev/null || { echo "image listing: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-bench-image-XXXXXX")
trap 'rm -rf "$work"' EXIT
tree="$work/cd"

# 20 x 10 directories of 100 files each, mixed-case names as on a shareware CD:
# 220 directories + 20,000 files.
mkdir -p "$tree"
(
    cd "$tree"
    for a in $(seq -w 1 20); do
        for b in $(seq -w 0 9); do echo "Gebiet$a/Teil_$b"; done
    done | xargs mkdir -p
    for a in $(seq -w 1 20); do
        for b in $(seq -w 0 9); do
            for f in $(seq -w 1 100); do echo "Gebiet$a/Teil_$b/Datei$f.zip"; done
        done
    done | xargs touch
)
image="$work/cd.iso"
genisoimage -quiet -R -J -o "$image" "$tree" 2> /dev/null
entries=$(isoinfo -f -R -i "$image" | wc -l)

now() { echo "${EPOCHREALTIME/,/.}"; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.5f", b - a }'; }
smaller() { awk -v t="$1" -v b="${2:-1e9}" 'BEGIN { print (t < b ? t : b) }'; }

best_tool=""
best_ours=""
best_process=""
peak=0
lines=""
isoinfo -f -R -i "$image" > "$work/isoinfo.txt"        # warm the cache
"$driver" "$image" "$work/LISTE" > /dev/null
for _ in $(seq 10); do
    start=$(now)
    isoinfo -f -R -i "$image" > "$work/isoinfo.txt"
    end=$(now)
    best_tool=$(smaller "$(elapsed "$start" "$end")" "$best_tool")

    start=$(now)
    out=$("$driver" "$image" "$work/LISTE")
    end=$(now)
    best_process=$(smaller "$(elapsed "$start" "$end")" "$best_process")
    best_ours=$(smaller "$(sed -E 's/.*seconds=([0-9.]+).*/\1/' <<< "$out")" "$best_ours")
    kib=$(sed -E 's/.*peak_kib=([0-9]+).*/\1/' <<< "$out")
    lines=$(sed -E 's/.*lines=([0-9]+).*/\1/' <<< "$out")
    peak=$(( peak > kib ? peak : kib ))
done

if [ "$lines" != "$entries" ]; then
    echo "image listing: $lines lines for $entries entries" >&2
    exit 1
fi

awk -v ours="$best_ours" -v process="$best_process" -v tool="$best_tool" -v kib="$peak" -v n="$entries" 'BEGIN {
    printf "| image listing, %d entries | %.1f ms | isoinfo -f -R %.1f ms | %.2f | %.1f MiB | <= 1.0 |\n",
           n, ours * 1000, tool * 1000, ours / tool, kib / 1024
    printf "| image listing as a whole process | %.1f ms | isoinfo -f -R %.1f ms | %.2f | %.1f MiB | (start-up included) |\n",
           process * 1000, tool * 1000, process / tool, kib / 1024
}'
