#!/usr/bin/env bash
# Section: the catalogue searches, F5 over all eight archives (its result file finde.dat)
# and F4 over the loaded one (finde.ein), against `rg -F -i TERM FILES` as a user runs it on
# the same catalogues (its default threads, every hit line into a file). Our answer, the
# first hit lines, as many as the viewer takes, cut to 80 characters, is checked against
# ripgrep's (untimed), and the count of its hits against the timed run's. Whole process
# against whole process, warm cache, by turns (ours, peer, ...), 5 runs each; the timed
# catalogues are eight files of 50 MB of distinct content made from the lines of a real
# FILES.BBS (bench/data). Our process types the term, searches, writes the result and
# leaves the viewer; its sounds and the pauses after beeps take no time.
# Then the peak memory over catalogues of 5, 50 and 500 MB (links of one), and behind one
# line of 50 MB that holds the term at its end.
# Goals: at most 1.0 times the peer; peak memory flat within 1 MiB, under 16 MiB.
set -euo pipefail
source "$(dirname "$0")/lib.bash"

driver=${BENCH_BIN:?BENCH_BIN is not set}/search_bench
[ -x "$driver" ] || { echo "search.sh: $driver is not built" >&2; exit 1; }
for tool in rg python3; do
    command -v "$tool" >/dev/null || { echo "search.sh: $tool is missing" >&2; exit 1; }
done
# The real FILES.BBS kept in the repository (bench/data, with its licence note).
seed=${SEARCH_SEED:-$(dirname "$0")/data/bfds-files.bbs}
[ -f "$seed" ] || { echo "search.sh: $seed is missing" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-search-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The hit lines of our result: every line but the rules (0xCD, 0xC4), the footers and the
# empty lines, without CR.
hit_lines() { LC_ALL=C grep -a -v -E $'^(\xCD|\xC4|Suchbegriff: |\r?$)' "$1" | tr -d '\r' || true; }

# The first LIMIT hit lines in file order (one thread, so in order), cut to 80 characters.
first_lines() {
    local limit=$1 term=$2
    shift 2
    rg -j1 -F -i --no-filename -m "$limit" -- "$term" "$@" | head -n "$limit" | cut -b 1-80 | tr -d '\r'
}

# row MODE DIR TERM LABEL (MODE all: F5, one: F4 on CD1)
row() {
    local mode=$1 dir=$2 term=$3 label=$4 written limit hits
    local files=("$dir"/CD1.DAT)
    [ "$mode" = all ] && files=("$dir"/CD?.DAT)
    local ours=("$driver" "$mode" "$dir" "$term")
    local peer=(rg -F -i -- "$term" "${files[@]}")
    also_ok=1 alternate 5 "$work/ours.out" "$work/peer.out" ours peer
    read -r _ written limit _ < "$work/ours.out"
    [ "$limit" = 450 ] || { echo "search.sh: the viewer takes $limit lines, the check takes 450" >&2; exit 1; }
    hits=$(wc -l <"$work/peer.out")
    if [ "$written" != "$((hits < limit ? hits : limit))" ] ||
        ! cmp -s <(hit_lines "$dir/result") <(first_lines "$limit" "$term" "${files[@]}"); then
        echo "search.sh: $mode \"$term\": $written hit lines written, the peer's first lines differ ($hits hits)" >&2
        exit 1
    fi
    pair_row "$label \"$term\", $(printf "%'d" "$hits") hits, the first $written written" "rg -F -i" "<= 1.0"
}

# peak MODE DIR: the peak memory of one search for the common term.
peak() {
    best_of 1 /dev/null "$driver" "$1" "$2" zip
    echo "$peak_kib"
}

"$driver" make "$work/50" 0 "$seed" copies
python3 bench/varied_catalogues.py "$seed" 50 0 "$work"/50/CD{1..8}.DAT
cat "$work"/50/CD?.DAT >/dev/null  # warm the cache
row all "$work/50" Akisoft "F5 search, 8 x 50 MB"
row all "$work/50" zip "F5 search, 8 x 50 MB"
row one "$work/50" Akisoft "F4 search, 50 MB"
row one "$work/50" zip "F4 search, 50 MB"

"$driver" make "$work/long" 50 "$seed" links 50
cat "$work/long/CD1.DAT" >/dev/null
row one "$work/long" Akisoft "F4 search, 50 MB behind a line of 50 MB"

"$driver" make "$work/5" 5 "$seed" links
"$driver" make "$work/500" 500 "$seed" links
cat "$work/500/CD1.DAT" >/dev/null
for mode in all one; do
    kibs=()
    for size in 5 50 500 long; do kibs+=("$(peak "$mode" "$work/$size")"); done
    low=$(printf '%s\n' "${kibs[@]}" | sort -n | head -1)
    high=$(printf '%s\n' "${kibs[@]}" | sort -n | tail -1)
    what=$([ "$mode" = all ] && echo "F5 search, 8 x 5 MB to 8 x 500 MB" || echo "F4 search, 5 MB to 500 MB")
    printf '| %s peak memory, %s and a 50 MB line | | | | %s to %s MiB, %d KiB apart | flat within 1 MiB, < 16 MiB |\n' \
        "${what%%,*}" "${what#*, }" "$(mib "$low")" "$(mib "$high")" $((high - low))
done
