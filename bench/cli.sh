#!/usr/bin/env bash
# The command line against ripgrep over the same files, whole process against whole process,
# warm cache, by turns (ours, rg, ours, rg, ...), 5 runs each, output into a file:
# `cdarchiv --search` over the catalogues of eight archives of 50 MB each (made from the
# lines of a real FILES.BBS, each catalogue of distinct content), `cdarchiv --locate` over
# their listings of 20 MB each (paths made from the same file's names, other folders in each
# archive), for a rare and a common term, against `rg -F -i TERM FILES` with its default
# threads; both answers must hold the same lines. Then --search against the floor of reading
# the same catalogues, eight `dd` at once; the threads the search starts; the peak memory
# with millions of hits, on 8 x 5 MB against 8 x 50 MB, and where rare hits turn dense.
set -euo pipefail
source "$(dirname "$0")/lib.bash"

program=${BENCH_BIN:?BENCH_BIN is not set}/../cdarchiv
[ -x "$program" ] || { echo "cli.sh: $program is not built" >&2; exit 1; }
for tool in rg strace /usr/bin/time python3; do
    command -v "$tool" >/dev/null || { echo "cli.sh: $tool is missing" >&2; exit 1; }
done
seed=bench/data/bfds-files.bbs

work=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-cli-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# make_archives DIR CATALOGUE_MB LISTING_COPIES: eight archives CD1..CD8, each with a
# catalogue of that many MB made from the seed's lines, distinct in every archive, and a
# listing of that many rounds of paths named after its files.
make_archives() {
    local dir=$1
    mkdir -p "$dir"
    python3 bench/varied_catalogues.py "$seed" "$2" 0 "$dir"/CD{1..8}.DAT
    local slot
    for slot in 1 2 3 4 5 6 7 8; do
        printf 'CD%s     \r\n' "$slot" >"$dir/!$slot"
        awk -v copies="$3" -v slot="$slot" 'BEGIN { RS = "\r\n" } /^[^ ]/ { names[n++] = toupper($1) }
            END { for (c = 0; c < copies; c++) for (i = 0; i < n; i++)
                      printf "E:\\AREA%d\\SUB%d\\%s\r\n", c % 50 + 50 * slot, (i + slot) % 20, names[i] }' "$seed" >"$dir/CD$slot"
    done
}
make_archives "$work/big" 50 800
make_archives "$work/small" 5 80
cat "$work"/big/CD* >/dev/null  # warm the cache

# The lines of both answers without the archive or file name before them, sorted: rg
# writes the files in the order its threads finish them, with their line ends.
our_lines() { cut -f2- "$1" | LC_ALL=C sort; }
rg_lines() { cut -d: -f2- "$1" | tr -d '\r' | LC_ALL=C sort; }

# row OPTION TERM FILES_GLOB DESCRIPTION
row() {
    local option=$1 term=$2 glob=$3 what=$4 hits
    local ours=(env CDARCHIV_DIR="$work/big" "$program" "$option" "$term")
    # shellcheck disable=SC2206
    local peer=(rg -F -i -- "$term" $glob)
    also_ok=1 alternate 5 "$work/ours.out" "$work/rg.out" ours peer
    hits=$(wc -l <"$work/ours.out")
    if ! cmp -s <(our_lines "$work/ours.out") <(rg_lines "$work/rg.out"); then
        echo "cli.sh: $option \"$term\": $hits lines, rg wrote $(wc -l <"$work/rg.out") others" >&2
        exit 1
    fi
    pair_row "cdarchiv $option \"$term\", $(printf "%'d" "$hits") hits, $what" "rg -F -i" "<= 1.0"
}

row --search Akisoft "$work/big/CD?.DAT" "8 x 50 MB catalogues"
row --search zip "$work/big/CD?.DAT" "8 x 50 MB catalogues"
row --locate 4DECOMP "$work/big/CD?" "8 x 20 MB listings"
row --locate .ZIP "$work/big/CD?" "8 x 20 MB listings"

# The read floor: the same eight catalogues read at once, each by its own dd.
read_all() {
    local file
    for file in "$@"; do dd if="$file" of=/dev/null bs=1M status=none & done
    wait
}
ours=(env CDARCHIV_DIR="$work/big" "$program" --search Akisoft)
floor=(bash -c "$(declare -f read_all); read_all $work/big/CD?.DAT")
alternate 5 "$work/ours.out" /dev/null ours floor
pair_row "cdarchiv --search \"Akisoft\" against reading the 8 x 50 MB at once" "8 x dd bs=1M at once" "<= 1.5"

# The threads a search starts, counted from its clone calls.
strace -f -qq -e trace=clone,clone3 -o "$work/clones" env CDARCHIV_DIR="$work/big" "$program" --search Akisoft >/dev/null
threads=$(grep -c 'clone' "$work/clones" || true)
printf '| cdarchiv --search threads besides its own, on %s processors | %s | | | | one per processor |\n' "$(nproc)" "$threads"

# peak OPTION TERM DIR: the peak memory of one call; sets hits.
peak() {
    best_of 1 "$work/peak.out" env CDARCHIV_DIR="$3" "$program" "$1" "$2"
    hits=$(wc -l <"$work/peak.out")
}
for call in "--locate .ZIP" "--search zip"; do
    # shellcheck disable=SC2086
    peak $call "$work/big"
    printf '| cdarchiv %s, %s hits, peak memory | | | | %s MiB | < 16 MiB |\n' "$call" "$(printf "%'d" "$hits")" "$(mib "$peak_kib")"
done
peak --search zip "$work/small"
small_peak=$peak_kib
peak --search zip "$work/big"
printf '| cdarchiv --search "zip" peak memory, 8 x 5 MB against 8 x 50 MB | | | | %s MiB against %s MiB | same within 1 MiB |\n' \
    "$(mib "$small_peak")" "$(mib "$peak_kib")"

# Hits rare for 40 MB, then on every line of two bytes for 20 MB, in eight archives with
# names of eight letters: the most output per byte read, arriving where the search expected
# few hits. The eight catalogues are links of one file, which does not matter for memory.
mkdir -p "$work/dense"
awk 'BEGIN { for (i = 0; i < 500000; i++) printf "Zeile ohne Treffer, nur ein wenig Text %06d\r\n", i
             for (i = 0; i < 10485760; i++) printf "a\n" }' >"$work/dense/LONGNAM1.DAT"
for slot in 1 2 3 4 5 6 7 8; do
    printf 'LONGNAM%s\r\n' "$slot" >"$work/dense/!$slot"
    [ "$slot" = 1 ] || ln "$work/dense/LONGNAM1.DAT" "$work/dense/LONGNAM$slot.DAT"
done
peak --search a "$work/dense"
printf '| cdarchiv --search "a", %s hits, rare for 40 MB then on every line, 8 x 62 MB, peak memory | | | | %s MiB | < 16 MiB |\n' \
    "$(printf "%'d" "$hits")" "$(mib "$peak_kib")"
