#!/usr/bin/env bash
# Section: archiving a CD image as a user does, `cdarchiv --archive --no-catalogue IMAGE` into
# a fresh program directory (the image opened, the whole tree listed into the archive's
# listing, with the size and date of each entry in the record beside it), against
# `isoinfo -f -R -i IMAGE > file` on the same image in the same run: images made with
# genisoimage -R -J of 2,000, 20,000 and 200,000 files, and images whose one folder holds
# 10,000, 100,000 and 1,000,000 files with Rock Ridge names (written by bench/wide_image.py),
# their records sorted as image writers lay them out; the widest also with its records in no
# order, which is listed through sorted parts in a temporary file. (What the catalogue adds
# to archiving such a folder is in archive.sh.) Whole process against whole process, warm
# cache, by turns, 31 runs each (a run of a few milliseconds needs many for a steady median;
# 11 at the largest sizes). Goals: at most isoinfo's time, the record included; peak memory
# the same within 1 MiB from the smallest to the largest image, under 16 MiB for the wide
# folder in any order.
set -euo pipefail
source "$(dirname "$0")/lib.bash"

program=${BENCH_BIN:?BENCH_BIN is not set}/../cdarchiv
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

# Every run archives into a fresh program directory, as the first disc of a shelf is: its
# listing is a new file. The outputs of both are removed, untimed, before each turn.
fresh() { rm -rf "$work/prog" "$work/isoinfo.txt" && mkdir -p "$work/prog"; }

# archive_row IMAGE LABEL RUNS GOAL [--no-catalogue]: ours against `isoinfo -f -R` on IMAGE.
archive_row() {
    local image=$1 label=$2 runs=$3 goal=$4 option=${5:-}
    local entries lines
    entries=$(isoinfo -f -R -i "$image" | wc -l)
    local ours=(env CDARCHIV_DIR="$work/prog" "$program" --archive $option "$image" DISC)
    local peer=(isoinfo -f -R -i "$image")
    fresh && "${ours[@]}" > /dev/null 2>&1 && "${peer[@]}" > /dev/null  # warm the cache
    before_ours=fresh alternate "$runs" "$work/ours.out" "$work/isoinfo.txt" ours peer
    lines=$(wc -l < "$work/prog/DISC")
    [ "$lines" = "$entries" ] || { echo "image listing: $lines lines for $entries entries" >&2; exit 1; }
    lines=$(wc -l < "$work/prog/DISC.ent")
    [ "$lines" = "$entries" ] || { echo "image listing: $lines record lines for $entries entries" >&2; exit 1; }
    pair_row "cdarchiv --archive ${option:+$option }$label, $entries entries" "isoinfo -f -R" "$goal"
}

peaks=()
for areas in 2 20 200; do
    image "$areas"
    runs=31
    [ "$areas" -eq 200 ] && runs=11
    archive_row "$work/cd.iso" "of an image (the listing and its record of sizes and dates)" "$runs" "<= 1.0" --no-catalogue
    peaks+=("$ours_kib")
done
echo "| image listing, peak memory 200,000 against 2,000 files | | | | $(( peaks[2] - peaks[0] )) KiB apart | < 1 MiB apart |"

for files in 10000 100000 1000000; do
    python3 "$(dirname "$0")/wide_image.py" --rock-ridge "$files" "$work/wide.iso"
    runs=31
    [ "$files" -eq 1000000 ] && runs=11
    archive_row "$work/wide.iso" "of one folder (Rock Ridge)" "$runs" "<= 1.0, memory < 16 MiB" --no-catalogue
done
python3 "$(dirname "$0")/wide_image.py" --rock-ridge --shuffled 1000000 "$work/wide.iso"
archive_row "$work/wide.iso" "of one folder (Rock Ridge) whose records come in no order" 11 "memory < 16 MiB" --no-catalogue
