#!/usr/bin/env bash
# A shelf of disc dumps, whole process against whole process, warm cache, ours and the
# peer's runs alternating, min and median of five:
#   - `cdarchiv --archive` of a 600 MB ISO dump (listing and catalogue, into a fresh box)
#     against `isoinfo -f -R` of the dump plus `bsdtar` extracting its FILES.BBS files;
#   - `cdarchiv --shelf --search` over 40 boxes (320 catalogues of 10 MB, 3.3 GB, each its
#     own file of distinct content made from the lines of a real FILES.BBS, so the page
#     cache holds every one) against `rg -F -i -g '*.DAT'` (recursive, its default threads)
#     over the same shelf, the same lines in both answers; then both again confined to four
#     processors.
# Then the peak memory of --archive on a dump of 60 MB against one of 600 MB.
set -euo pipefail
. "$(dirname "$0")/lib.bash"

program=${BENCH_BIN:?BENCH_BIN is not set}/../cdarchiv
[ -x "$program" ] || { echo "shelf.sh: $program is not built" >&2; exit 1; }
for tool in /usr/bin/time genisoimage isoinfo bsdtar rg python3; do
    command -v "$tool" >/dev/null || { echo "shelf.sh: $tool is missing" >&2; exit 1; }
done
seed=bench/data/bfds-files.bbs
runs=5

work=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-shelf-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# make_dump ISO FOLDERS FILES KIB: FOLDERS folders of FILES files of KIB KiB each, every
# folder with a FILES.BBS describing its files.
make_dump() {
    local iso=$1 folders=$2 files=$3 kib=$4 tree=$work/tree
    rm -rf "$tree"
    local f i
    for ((f = 1; f <= folders; f++)); do
        mkdir -p "$tree/AREA$f"
        for ((i = 1; i <= files; i++)); do
            truncate -s "${kib}K" "$tree/AREA$f/FILE$i.ZIP"
            printf 'FILE%d.ZIP   Datei %d im Bereich %d\r\n             Fortsetzung\r\n' "$i" "$i" "$f"
        done >"$tree/AREA$f/FILES.BBS"
    done
    genisoimage -quiet -R -J -V SHELFBENCH -o "$iso" "$tree" 2>/dev/null
    rm -rf "$tree"
}
make_dump "$work/big.iso" 100 30 200    # 3,000 files, 600 MB
make_dump "$work/small.iso" 10 30 200   # 300 files, 60 MB
cat "$work/big.iso" >/dev/null

# --archive: a fresh box for every run.
fresh_box() { rm -rf "$work/box"; }
ours=("$program" --dir "$work/box" --archive "$work/big.iso")
peer=(bash -c 'isoinfo -f -R -i "$1" >"$2/peer-listing" && bsdtar -xOf "$1" --include "*FILES.BBS" >"$2/peer-catalogue"' \
    peer "$work/big.iso" "$work")
before_ours=fresh_box alternate "$runs" "$work/out" "$work/peer-out" ours peer
[ "$(tr -d '\r' <"$work/box/SHELFBEN.DAT" | wc -l)" = "$(tr -d '\r' <"$work/peer-catalogue" | wc -l)" ] ||
    { echo "shelf.sh: the catalogue differs from the FILES.BBS files bsdtar extracts" >&2; exit 1; }
[ "$(wc -l <"$work/box/SHELFBEN")" = "$(wc -l <"$work/peer-listing")" ] ||
    { echo "shelf.sh: the listing has $(wc -l <"$work/box/SHELFBEN") lines, isoinfo $(wc -l <"$work/peer-listing")" >&2; exit 1; }
pair_row "cdarchiv --archive of a 600 MB dump (3,000 files, 100 FILES.BBS)" "isoinfo -f -R + bsdtar" "<= 1.5"
big_kib=$ours_kib
fresh_box
best_of 1 "$work/out" "$program" --dir "$work/box" --archive "$work/small.iso"
printf '| cdarchiv --archive peak memory, 60 MB dump against 600 MB | | | | %s MiB against %s MiB | same within 1 MiB |\n' \
    "$(mib "$peak_kib")" "$(mib "$big_kib")"

# --shelf --search: 40 boxes of eight archives, every catalogue a variant of its own.
shelf=$work/shelf
for ((b = 1; b <= 40; b++)); do
    box=$shelf/$(printf %02d "$b")
    mkdir -p "$box"
    for c in 1 2 3 4 5 6 7 8; do printf 'CD%s     \r\n' "$c" >"$box/!$c"; done
    python3 bench/varied_catalogues.py "$seed" 10 $((8 * b)) "$box"/CD{1..8}.DAT
done
cat "$shelf"/*/CD?.DAT >/dev/null
# The lines of both answers without the archive or file name before them, sorted: rg
# writes the files in the order its threads finish them, with their line ends.
our_lines() { cut -f2- "$1" | LC_ALL=C sort; }
rg_lines() { cut -d: -f2- "$1" | tr -d '\r' | LC_ALL=C sort; }
# search_row TERM [CPUS]: with CPUS, both confined to those processors (taskset -c).
search_row() {
    local term=$1 cpus=${2:-} confined=() on=""
    [ -n "$cpus" ] && confined=(taskset -c "$cpus") && on=", both on processors $cpus"
    ours=("${confined[@]}" "$program" --shelf "$shelf" --search "$term")
    peer=("${confined[@]}" rg -F -i -g '*.DAT' -- "$term" "$shelf")
    also_ok=1 alternate "$runs" "$work/out" "$work/peer-out" ours peer
    cmp -s <(our_lines "$work/out") <(rg_lines "$work/peer-out") ||
        { echo "shelf.sh: --search \"$term\" found $(wc -l <"$work/out"), rg $(wc -l <"$work/peer-out")" >&2; exit 1; }
    pair_row "cdarchiv --shelf --search \"$term\", $(printf "%'d" "$(wc -l <"$work/out")") hits, 40 boxes, 320 x 10 MB catalogues$on" "rg -F -i (recursive)" "<= 1.0"
}
search_row Akisoft
search_row zip
if [ "$(nproc)" -gt 4 ]; then
    search_row Akisoft 0-3
    search_row zip 0-3
fi
