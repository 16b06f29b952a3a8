#!/usr/bin/env bash
# Section: the catalogue build (F4's offer: every FILES.BBS the listing names, joined into
# the catalogue) from a drive mapped to a directory and to an image, for folders all in the
# root and for folders two levels deep, each at two sizes ten times apart. Whole process
# against whole process, warm cache, best of 3 each: ours is the driver's build run (the
# listing is made before, as F8 makes it); the peer for an image is
# `bsdtar -xOf IMAGE '*FILES.BBS'`, for a directory `find . -name FILES.BBS -exec cat {} +`
# run inside the tree. Goals: at most 1.5 times the peer; time per folder and peak memory
# the same at both sizes (within 1.5 times and 1 MiB).
set -euo pipefail
driver="$BENCH_BIN/catalogue_bench"
for tool in genisoimage bsdtar; do
    command -v "$tool" > /dev/null || { echo "catalogue: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-bench-catalogue-XXXXXX")
trap 'rm -rf "$work"' EXIT

now() { echo "${EPOCHREALTIME/,/.}"; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.5f", b - a }'; }
smaller() { awk -v t="$1" -v b="${2:-1e9}" 'BEGIN { print (t < b ? t : b) }'; }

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

# measure LABEL DRIVE PEER...: best whole-process times of our build and of the peer.
measure() {
    local label=$1 drive=$2
    shift 2
    rm -rf "$work/prog" && mkdir -p "$work/prog"
    "$driver" list "$drive" "$work/prog"
    local ours="" peer="" kib=0 start end k
    "$@" > "$work/peer.out"  # warm the cache
    for _ in 1 2 3; do
        rm -f "$work/prog/BENCH.DAT"
        start=$(now)
        /usr/bin/time -o "$work/peak" -f "%M" "$driver" build "$drive" "$work/prog" > /dev/null
        end=$(now)
        ours=$(smaller "$(elapsed "$start" "$end")" "$ours")
        k=$(cat "$work/peak")
        kib=$(( kib > k ? kib : k ))
        start=$(now)
        "$@" > "$work/peer.out"
        end=$(now)
        peer=$(smaller "$(elapsed "$start" "$end")" "$peer")
    done
    # The catalogue ends in the one 0x1A of a DOS text join.
    if [ "$(wc -c < "$work/prog/BENCH.DAT")" != "$(( $(wc -c < "$work/peer.out") + 1 ))" ]; then
        echo "catalogue: $label: our catalogue and the peer's output differ in size" >&2
        exit 1
    fi
    echo "$ours $peer $kib"
}

for shape in flat nested; do
    if [ "$shape" = flat ]; then sizes=(1000 10000); where="in the root"; else sizes=(2000 20000); where="two levels deep"; fi
    for kind in directory image; do
        declare -A result=()
        for folders in "${sizes[@]}"; do
            rm -rf "$work/cd" "$work/cd.iso"
            tree "$work/cd" "$shape" "$folders"
            if [ "$kind" = image ]; then
                genisoimage -quiet -R -J -o "$work/cd.iso" "$work/cd" 2> /dev/null
                result[$folders]=$(measure "$kind $folders" "$work/cd.iso" bsdtar -xOf "$work/cd.iso" '*FILES.BBS')
                peer_name="bsdtar -xOf"
            else
                result[$folders]=$(cd "$work/cd" && measure "$kind $folders" "$work/cd" find . -name FILES.BBS -exec cat {} +)
                peer_name="find -exec cat"
            fi
            read -r ours peer kib <<< "${result[$folders]}"
            awk -v k="$kind" -v n="$folders" -v w="$where" -v o="$ours" -v t="$peer" -v p="$peer_name" -v m="$kib" 'BEGIN {
                printf "| catalogue build from %s, %d folders %s | %.3f s | %s %.3f s | %.2f | %.1f MiB | <= 1.5 |\n",
                       (k == "image" ? "an image" : "a directory"), n, w, o, p, t, o / t, m / 1024
            }'
        done
        read -r small_ours _ small_kib <<< "${result[${sizes[0]}]}"
        read -r large_ours _ large_kib <<< "${result[${sizes[1]}]}"
        awk -v k="$kind" -v w="$where" -v a="$small_ours" -v b="$large_ours" -v s="${sizes[0]}" -v l="${sizes[1]}" \
            -v ka="$small_kib" -v kb="$large_kib" 'BEGIN {
            printf "| catalogue build from %s %s, time per folder %d against %d | %.1f us | %.1f us | %.2f | %d KiB apart | <= 1.5, < 1 MiB apart |\n",
                   (k == "image" ? "an image" : "a directory"), w, l, s, b / l * 1e6, a / s * 1e6, (b / l) / (a / s), kb - ka
        }'
        unset result
    done
done
