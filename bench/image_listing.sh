#!/usr/bin/env bash
# Section: the listing of a CD image (F8's work: open the image, write the whole tree through
# the image drive into a listing file) against `isoinfo -f -R -i IMAGE > file` on the same
# image in the same run, at 2,000, 20,000 and 200,000 files, and on an image whose one folder
# holds 1,000,000 files (written by bench/wide_image.py, without Rock Ridge: `isoinfo -f`).
# Whole process against whole process (our driver's start-up included, like isoinfo's), warm
# cache, by turns, 31 runs each (a run of a few milliseconds needs many for a steady median;
# 5 at the largest sizes). Goals: at most isoinfo's time; peak memory the same within 1 MiB
# from the smallest to the largest image, under 16 MiB for the wide folder.
set -euo pipefail
source "$(dirname "$0")/lib.bash"

driver="$BENCH_BIN/image_listing_bench"
for tool in genisoimage isoinfo; do
    command -v "$tool" > /dev/null || { echo "image listing: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-bench-image-XXXXXX")
trap 'rm -rf "$work"' EXIT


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

# Every run writes to free names, as F8 does: replacing a file costs a file system such as
# ext4 a forced write of the new data (renaming over an old listing, or a redirection
# truncating the old output), which F8 never pays. The outputs of both are removed, untimed,
# before each turn.
free_names() { rm -f "$work/LISTE" "$work/ours.out" "$work/isoinfo.txt"; }

# row IMAGE OPTIONS LABEL RUNS GOAL: ours against `isoinfo -f OPTIONS` on IMAGE.
row() {
    local image=$1 options=$2 label=$3 runs=$4 goal=$5
    local entries lines
    entries=$(isoinfo -f $options -i "$image" | wc -l)
    local ours=("$driver" "$image" "$work/LISTE")
    local peer=(isoinfo -f $options -i "$image")
    "${ours[@]}" > /dev/null && "${peer[@]}" > /dev/null  # warm the cache
    before_ours=free_names alternate "$runs" "$work/ours.out" "$work/isoinfo.txt" ours peer
    lines=$(sed -E 's/.*lines=([0-9]+).*/\1/' "$work/ours.out")
    [ "$lines" = "$entries" ] || { echo "image listing: $lines lines for $entries entries" >&2; exit 1; }
    pair_row "image listing, $entries entries$label, whole process" "isoinfo -f $options" "$goal"
}

peaks=()
for areas in 2 20 200; do
    image "$areas"
    runs=31
    [ "$areas" -eq 200 ] && runs=5
    row "$work/cd.iso" -R "" "$runs" "<= 1.0"
    peaks+=("$ours_kib")
done
echo "| image listing, peak memory 200,000 against 2,000 files | | | | $(( peaks[2] - peaks[0] )) KiB apart | < 1 MiB apart |"

python3 "$(dirname "$0")/wide_image.py" 1000000 "$work/wide.iso"
row "$work/wide.iso" "" " in one folder" 5 "memory < 16 MiB (isoinfo does not sort)"
