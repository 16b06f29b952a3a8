#!/usr/bin/env bash
# Section: the listing of a CD image (F8's work: open the image, write the whole tree through
# the image drive into a listing file) against `isoinfo -f -R -i IMAGE > file` on the same
# image in the same run, at 2,000, 20,000 and 200,000 files. Whole process against whole
# process (our driver's start-up included, like isoinfo's), warm cache, best of 10 runs each
# (best of 3 at the largest size). Goals: at most isoinfo's time; peak memory the same
# within 1 MiB from the smallest to the largest image.
set -euo pipefail

driver="$BENCH_BIN/image_listing_bench"
for tool in genisoimage isoinfo; do
    command -v "$tool" > /dev/null || { echo "image listing: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-bench-image-XXXXXX")
trap 'rm -rf "$work"' EXIT

now() { echo "${EPOCHREALTIME/,/.}"; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.5f", b - a }'; }
smaller() { awk -v t="$1" -v b="${2:-1e9}" 'BEGIN { print (t < b ? t : b) }'; }

# image AREAS: AREAS x 10 directories of 100 files each, mixed-case names as on a shareware
# CD, as $work/cd.iso.
image() {
    local tree="$work/cd"
    rm -rf "$tree" "$work/cd.iso"
    mkdir -p "$tree"
    (
        cd "$tree"
        for a in $(seq -w 1 "$1"); do
            for b in $(seq -w 0 9); do echo "Gebiet$a/Teil_$b"; done
        done | xargs mkdir -p
        for a in $(seq -w 1 "$1"); do
            for b in $(seq -w 0 9); do
                for f in $(seq -w 1 100); do echo "Gebiet$a/Teil_$b/Datei$f.zip"; done
            done
        done | xargs touch
    )
    genisoimage -quiet -R -J -o "$work/cd.iso" "$tree" 2> /dev/null
    rm -rf "$tree"
}

peaks=()
for areas in 2 20 200; do
    image "$areas"
    entries=$(isoinfo -f -R -i "$work/cd.iso" | wc -l)
    runs=10
    [ "$areas" -eq 200 ] && runs=3
    best_tool=""
    best_ours=""
    peak=0
    lines=""
    isoinfo -f -R -i "$work/cd.iso" > "$work/isoinfo.txt"  # warm the cache
    "$driver" "$work/cd.iso" "$work/LISTE" > /dev/null
    for _ in $(seq "$runs"); do
        start=$(now)
        isoinfo -f -R -i "$work/cd.iso" > "$work/isoinfo.txt"
        end=$(now)
        best_tool=$(smaller "$(elapsed "$start" "$end")" "$best_tool")

        start=$(now)
        out=$("$driver" "$work/cd.iso" "$work/LISTE")
        end=$(now)
        best_ours=$(smaller "$(elapsed "$start" "$end")" "$best_ours")
        kib=$(sed -E 's/.*peak_kib=([0-9]+).*/\1/' <<< "$out")
        lines=$(sed -E 's/.*lines=([0-9]+).*/\1/' <<< "$out")
        peak=$(( peak > kib ? peak : kib ))
    done
    if [ "$lines" != "$entries" ]; then
        echo "image listing: $lines lines for $entries entries" >&2
        exit 1
    fi
    peaks+=("$peak")
    awk -v ours="$best_ours" -v tool="$best_tool" -v kib="$peak" -v n="$entries" 'BEGIN {
        printf "| image listing, %d entries, whole process | %.1f ms | isoinfo -f -R %.1f ms | %.2f | %.1f MiB | <= 1.0 |\n",
               n, ours * 1000, tool * 1000, ours / tool, kib / 1024
    }'
done
echo "| image listing, peak memory 200,000 against 2,000 files | | | | $(( peaks[2] - peaks[0] )) KiB apart | < 1 MiB apart |"
