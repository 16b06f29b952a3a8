#!/usr/bin/env bash
# The command line against `LC_ALL=C grep -F -i TERM FILES > file` over the same files:
# `cdarchiv --search` over the catalogues of eight archives of 50 MB each (the lines of a
# real FILES.BBS, repeated), `cdarchiv --locate` over their listings of 20 MB each (paths
# made from the same file's names), for a rare and a common term; warm cache, best of 3,
# output into a file. Then the peak memory of --search on 8 x 0.5 MB against 8 x 50 MB.
set -euo pipefail

program=${BENCH_BIN:?BENCH_BIN is not set}/../cdarchiv
[ -x "$program" ] || { echo "cli.sh: $program is not built" >&2; exit 1; }
command -v /usr/bin/time >/dev/null || { echo "cli.sh: /usr/bin/time is missing" >&2; exit 1; }
seed=bench/data/bfds-files.bbs

work=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-cli-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# make_archives DIR CATALOGUE_COPIES LISTING_COPIES: eight archives CD1..CD8, each with a
# catalogue of that many copies of the seed and a listing of paths named after its files.
make_archives() {
    local dir=$1
    mkdir -p "$dir"
    cp "$program" "$dir/cdarchiv"
    local i
    for ((i = 0; i < $2; i++)); do cat "$seed"; done >"$dir/catalogue"
    awk -v copies="$3" 'BEGIN { RS = "\r\n" } /^[^ ]/ { names[n++] = toupper($1) }
        END { for (c = 0; c < copies; c++) for (i = 0; i < n; i++)
                  printf "E:\\AREA%d\\SUB%d\\%s\r\n", c % 50, i % 20, names[i] }' "$seed" >"$dir/listing"
    for slot in 1 2 3 4 5 6 7 8; do
        printf 'CD%s     \r\n' "$slot" >"$dir/!$slot"
        cp "$dir/catalogue" "$dir/CD$slot.DAT"
        cp "$dir/listing" "$dir/CD$slot"
    done
    rm "$dir/catalogue" "$dir/listing"
}
make_archives "$work/big" 120 800
make_archives "$work/small" 1 8
cat "$work"/big/CD* >/dev/null  # warm the cache

# best_seconds COMMAND...: the best wall time of three runs, output into $work/out.
best_seconds() {
    for _ in 1 2 3; do
        local start end
        start=$(date +%s%N)
        "$@" >"$work/out" || [ $? = 1 ]
        end=$(date +%s%N)
        echo "scale=4; ($end - $start) / 1000000000" | bc -l
    done | sort -n | head -1
}

peak_kib() {
    /usr/bin/time -o "$work/peak" -f "%M" "$@" >/dev/null || [ $? = 1 ]
    cat "$work/peak"
}

mib() { echo "scale=1; $1 / 1024" | bc -l; }

# row OPTION TERM FILES_GLOB DESCRIPTION
row() {
    local option=$1 term=$2 files=$3 what=$4 ours tool hits grep_hits peak
    ours=$(best_seconds env CDARCHIV_DIR="$work/big" "$work/big/cdarchiv" "$option" "$term")
    hits=$(wc -l <"$work/out")
    peak=$(peak_kib env CDARCHIV_DIR="$work/big" "$work/big/cdarchiv" "$option" "$term")
    # shellcheck disable=SC2086
    tool=$(best_seconds env LC_ALL=C grep -F -i -- "$term" $files)
    grep_hits=$(wc -l <"$work/out")
    if [ "$hits" != "$grep_hits" ]; then
        echo "cli.sh: $option \"$term\": $hits hits, grep found $grep_hits" >&2
        exit 1
    fi
    printf '| cdarchiv %s "%s", %s hits, %s | %.3f s | %.3f s | %.2f | %s MiB | <= 1.2 |\n' \
        "$option" "$term" "$hits" "$what" "$ours" "$tool" "$(echo "$ours / $tool" | bc -l)" "$(mib "$peak")"
}

row --search Akisoft "$work/big/CD?.DAT" "8 x 50 MB catalogues"
row --search zip "$work/big/CD?.DAT" "8 x 50 MB catalogues"
row --locate 4DECOMP "$work/big/CD?" "8 x 20 MB listings"
row --locate .ZIP "$work/big/CD?" "8 x 20 MB listings"

small_peak=$(peak_kib env CDARCHIV_DIR="$work/small" "$work/small/cdarchiv" --search zip)
big_peak=$(peak_kib env CDARCHIV_DIR="$work/big" "$work/big/cdarchiv" --search zip)
printf '| cdarchiv --search peak memory, 8 x 0.5 MB against 8 x 50 MB | | | | %s MiB against %s MiB | same within 1 MiB |\n' \
    "$(mib "$small_peak")" "$(mib "$big_peak")"
