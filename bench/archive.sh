#!/usr/bin/env bash
# Section: what the catalogue costs when a CD is archived, `cdarchiv --archive DISC NAME`
# (the listing, the record beside it, and the catalogue) against `cdarchiv --archive
# --no-catalogue DISC NAME` (the listing alone) on the same disc, each into a fresh program
# directory, whole process against whole process, warm cache, by turns. Every file of these
# CDs is an empty .ZIP: each is an archive whose description cannot be read, told on stderr
# (one line each, kept and counted here). The CDs: directories of 10,000, 100,000 and
# 1,000,000 entries (folders of 99 files), and ISO images (Rock Ridge, bench/wide_image.py)
# whose one folder holds 10,000, 100,000, 200,000 and 1,000,000 files; 11 turns each, 5 at
# a million entries. Goals: with the catalogue at most 3 times the listing alone; an image
# folder's archiving linear in its files (100,000 within 15 times 10,000); peak memory flat
# within 1 MiB over the sizes.
set -euo pipefail
source "$(dirname "$0")/lib.bash"

program=${BENCH_BIN:?the directory of the benchmark drivers}/../cdarchiv
[ -x "$program" ] || { echo "archive.sh: $program is missing" >&2; exit 1; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-bench-archive-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
prog=$tmp/prog
fresh_program_directory() { rm -rf "$prog" "$tmp/err" && mkdir -p "$prog"; }

# archiving ARRAY ARG...: the program as a user runs it with ARGs, its stderr into $tmp/err,
# as the command array ARRAY.
archiving() {
    local -n into=$1
    shift
    into=(sh -c 'exec "$@" 2> "$0"' "$tmp/err" env CDARCHIV_DIR="$prog" "$program" "$@")
}

# row DISC ENTRIES ZIPS WHAT RUNS: both by turns on DISC; checks the listing's lines and
# the gap lines of the last run with the catalogue.
row() {
    local disc=$1 entries=$2 zips=$3 what=$4 runs=$5
    local ours peer
    archiving ours --archive "$disc" BENCH
    archiving peer --no-catalogue --archive "$disc" BENCH
    fresh_program_directory && "${ours[@]}" > /dev/null  # warm the cache
    before_each=fresh_program_directory alternate "$runs" "$tmp/out" "$tmp/peer.out" ours peer
    local lines gaps
    lines=$(wc -l < "$prog/BENCH")
    [ "$lines" -eq "$entries" ] || { echo "archive.sh: the listing has $lines lines for $entries entries" >&2; exit 1; }
    fresh_program_directory && "${ours[@]}" > /dev/null
    gaps=$(grep -c 'Beschreibung nicht lesbar, das Archiv ist besch' "$tmp/err" || true)
    [ "$gaps" -eq "$zips" ] || { echo "archive.sh: $gaps gap lines for $zips empty archives" >&2; exit 1; }
    pair_row "cdarchiv --archive $what, $entries entries, with the catalogue" "cdarchiv --archive --no-catalogue" "<= 3.0"
}

# Directories: GROUPS directories, each with one directory of 99 files.
peaks=()
for groups in 100 1000 10000; do
    make_tree "$tmp/cd" "$groups" 1 0 99
    row "$tmp/cd" $((groups * 101)) $((groups * 99)) "of a directory of empty .ZIP files" $((groups < 10000 ? 11 : 5))
    peaks+=("$ours_kib")
    rm -rf "$tmp/cd"
done
spread_row "cdarchiv --archive of a directory with the catalogue, peak memory over the sizes" "flat within 1 MiB" "${peaks[@]}"

# Images: one folder of that many files; archiving grows with the files, not faster.
peaks=()
declare -A archived=()
for files in 10000 100000 200000 1000000; do
    python3 "$(dirname "$0")/wide_image.py" --rock-ridge "$files" "$tmp/cd.iso"
    row "$tmp/cd.iso" $((files + 1)) "$files" "of an image, one folder of empty .ZIP files (Rock Ridge)" $((files < 1000000 ? 11 : 5))
    peaks+=("$ours_kib")
    archived[$files]=$ours_median
    rm -f "$tmp/cd.iso"
done
echo "| one image folder archived with its catalogue, 100,000 against 10,000 files (medians) | ${archived[100000]} s | ${archived[10000]} s | $(ratio "${archived[100000]}" "${archived[10000]}") | | <= 15 |"
spread_row "cdarchiv --archive of an image with the catalogue, peak memory over the sizes" "flat within 1 MiB" "${peaks[@]}"
