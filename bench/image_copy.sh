#!/usr/bin/env bash
# Section: F2's copy (COPYFILE) of a 1 GiB file out of a CD image, against `dd` of the
# file's extent from the image (block size 64 KiB, the fastest of 64 KiB to 4 MiB for dd
# here) in the same run. Whole process against whole process, page cache warm, median of
# 5 runs each, both writing to the same directory. Goal: at most 1.1 times dd.
set -euo pipefail
driver="$BENCH_BIN/image_copy_bench"
for tool in genisoimage isoinfo dd; do
    command -v "$tool" > /dev/null || { echo "image copy: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-bench-image-copy-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/cd" "$work/ours" "$work/dd"

now() { echo "${EPOCHREALTIME/,/.}"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

name=DATEI.BIN
size=$((1 << 30))
head -c "$size" /dev/urandom > "$work/cd/$name"
genisoimage -quiet -o "$work/cd.iso" "$work/cd" 2> /dev/null
rm "$work/cd/$name"
# The extent's first block, as isoinfo lists it: "[   27 02]  DATEI.BIN;1".
block=$(isoinfo -l -i "$work/cd.iso" | sed -nE "s/.*\[ *([0-9]+) [0-9]+\] +$name;1 *\$/\1/p")
[ -n "$block" ] || { echo "image copy: no extent found for $name" >&2; exit 1; }
cat "$work/cd.iso" > /dev/null  # warm the cache

run() {  # run TIMES_FILE COMMAND...: appends "seconds peak_KiB"
    local times=$1 start end
    shift
    start=$(now)
    /usr/bin/time -o "$work/peak" -f "%M" "$@" > /dev/null 2>&1
    end=$(now)
    echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }') $(cat "$work/peak")" >> "$times"
}
: > "$work/ours.times"
: > "$work/dd.times"
for _ in 1 2 3 4 5; do
    rm -f "$work/ours/$name" "$work/dd/$name"
    run "$work/ours.times" "$driver" "$work/cd.iso" "$name" "$work/ours"
    run "$work/dd.times" dd if="$work/cd.iso" of="$work/dd/$name" bs=64K iflag=skip_bytes,count_bytes \
        skip=$((block * 2048)) count="$size"
done
if ! cmp -s "$work/ours/$name" "$work/dd/$name"; then
    echo "image copy: our copy differs from the extent dd copied" >&2
    exit 1
fi
ours=$(awk '{ print $1 }' "$work/ours.times" | median)
tool=$(awk '{ print $1 }' "$work/dd.times" | median)
kib=$(awk '{ print $2 }' "$work/ours.times" | sort -n | tail -1)
awk -v ours="$ours" -v tool="$tool" -v kib="$kib" 'BEGIN {
    printf "| copy of 1 GiB out of an image | %.3f s | dd of the extent %.3f s | %.2f | %.1f MiB | <= 1.1 |\n",
           ours, tool, ours / tool, kib / 1024
}'
