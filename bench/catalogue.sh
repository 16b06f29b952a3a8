#!/usr/bin/env bash
# Section: the catalogue build (F4's offer: every FILES.BBS the listing names, joined into
# the catalogue) from a drive mapped to a directory and to an image, for folders all in the
# root and for folders two levels deep, each at two sizes ten times apart. Whole process
# against whole process, warm cache, by turns, 5 runs each: ours is `cdarchiv --archive
# DRIVE BENCH` into a fresh program directory, as a user archives a disc with its catalogue
# (the listing, the record beside it and the catalogue); the peer for an image is
# `bsdtar -xOf IMAGE '*FILES.BBS'`, for a directory `find . -name FILES.BBS -exec cat {} +`
# run inside the tree. Goals: at most 1.0 times find, 1.5 times bsdtar; time per folder and
# peak memory the same at both sizes (within 1.5 times and 1 MiB).
set -euo pipefail
source "$(dirname "$0")/lib.bash"
program=${BENCH_BIN:?BENCH_BIN is not set}/../cdarchiv
for tool in genisoimage bsdtar; do
    command -v "$tool" > /dev/null || { echo "catalogue: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-bench-catalogue-XXXXXX")
trap 'rm -rf "$work"' EXIT


# tree DIR SHAPE FOLDERS: FOLDERS folders, each with a FILES.BBS of three lines and an
# archive; SHAPE flat puts them in the root, nested in areas of 100.
tree() {
    local dir=$1 shape=$2 folders=$3 i path
    mkdir -p "$dir"
    for ((i = 1; i <= folders; i++)); do
        if [ "$shape" = flat ]; then path=$(printf 'Ordner%05d' "$i"); else path=$(printf 'Gebiet%03d/Ordner%03d' $((i / 100)) $((i % 100))); fi
        mkdir -p "$dir/$path"
        printf 'PROG%05d.ZIP  Ein Programm aus Ordner %d, Version 1.0\r\n            Zweite Zeile der Beschreibung\r\nREADME.TXT   Lies mich\r\n' "$i" "$i" > "$dir/$path/FILES.BBS"
        : > "$dir/$path/PROG$i.ZIP"
    done
}

# measure LABEL DRIVE PEER...: our archiving and the peer by turns; leaves alternate's figures.
fresh() { rm -rf "$work/prog" && mkdir -p "$work/prog"; }
measure() {
    local label=$1 drive=$2
    shift 2
    local ours=(env CDARCHIV_DIR="$work/prog" "$program" --archive "$drive" BENCH) peer=("$@")
    "${peer[@]}" > "$work/peer.out"  # warm the cache
    before_ours=fresh alternate 5 "$work/ours.out" "$work/peer.out" ours peer
    # The catalogue ends in the one 0x1A of a DOS text join.
    if [ "$(wc -c < "$work/prog/BENCH.DAT")" != "$(( $(wc -c < "$work/peer.out") + 1 ))" ]; then
        echo "catalogue: $label: our catalogue and the peer's output differ in size" >&2
        exit 1
    fi
}

for shape in flat nested; do
    if [ "$shape" = flat ]; then sizes=(1000 10000); where="in the root"; else sizes=(2000 20000); where="two levels deep"; fi
    for kind in directory image; do
        declare -A per_folder=()
        for folders in "${sizes[@]}"; do
            rm -rf "$work/cd" "$work/cd.iso"
            tree "$work/cd" "$shape" "$folders"
            if [ "$kind" = image ]; then
                genisoimage -quiet -R -J -o "$work/cd.iso" "$work/cd" 2> /dev/null
                measure "$kind $folders" "$work/cd.iso" bsdtar -xOf "$work/cd.iso" '*FILES.BBS'
                pair_row "catalogue build from an image, $folders folders $where" "bsdtar -xOf" "<= 1.5"
            else
                measure "$kind $folders" "$work/cd" bash -c 'cd "$1" && exec find . -name FILES.BBS -exec cat {} +' find "$work/cd"
                pair_row "catalogue build from a directory, $folders folders $where" "find -exec cat" "<= 1.0"
            fi
            per_folder[$folders]="$ours_median $ours_kib"
        done
        read -r small_ours small_kib <<< "${per_folder[${sizes[0]}]}"
        read -r large_ours large_kib <<< "${per_folder[${sizes[1]}]}"
        awk -v k="$kind" -v w="$where" -v a="$small_ours" -v b="$large_ours" -v s="${sizes[0]}" -v l="${sizes[1]}" \
            -v ka="$small_kib" -v kb="$large_kib" 'BEGIN {
            printf "| catalogue build from %s %s, time per folder %d against %d (medians) | %.1f us | %.1f us | %.2f | %d KiB apart | <= 1.5, < 1 MiB apart |\n",
                   (k == "image" ? "an image" : "a directory"), w, l, s, b / l * 1e6, a / s * 1e6, (b / l) / (a / s), kb - ka
        }'
        unset per_folder
    done
done
