#!/usr/bin/env bash
# Section: the catalogue searches, F5 over all eight archives (its result file finde.dat)
# and F4 over the loaded one (finde.ein), against `LC_ALL=C grep -F -i TERM catalogues >
# file` on the same catalogues, for a rare and a common term; both as whole processes,
# warm cache, best of 3. The catalogues are made from the lines of a real FILES.BBS
# (bench/data). Our process types the term, searches, writes the result and leaves the
# viewer; its sounds and the pauses after beeps take no time. Then the peak memory over
# catalogues of 5, 50 and 500 MB, and behind one line of 50 MB that holds the term at its
# end.
# Goals: at most 1.5 times grep; peak memory flat within 1 MiB, under 16 MiB.
set -euo pipefail
source "$(dirname "$0")/lib.bash"

driver=${BENCH_BIN:?BENCH_BIN is not set}/search_bench
[ -x "$driver" ] || { echo "search.sh: $driver is not built" >&2; exit 1; }
# The real FILES.BBS kept in the repository (bench/data, with its licence note).
seed=${SEARCH_SEED:-$(dirname "$0")/data/bfds-files.bbs}
[ -f "$seed" ] || { echo "search.sh: $seed is missing" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-search-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The hit lines of our result: every line but the rules (0xCD, 0xC4), the footers and the
# empty lines, without CR.
hit_lines() { LC_ALL=C grep -a -v -E $'^(\xCD|\xC4|Suchbegriff: |\r?$)' "$1" | tr -d '\r' || true; }

# row MODE DIR TERM LABEL (MODE all: F5, one: F4 on CD1)
row() {
    local mode=$1 dir=$2 term=$3 label=$4 seconds written limit peak tool tool_kib hits
    best_of 3 "$work/ours.out" "$driver" "$mode" "$dir" "$term"
    seconds=$best_seconds
    peak=$peak_kib
    read -r _ written limit _ < "$work/ours.out"
    local files=("$dir"/CD1.DAT)
    [ "$mode" = all ] && files=("$dir"/CD?.DAT)
    also_ok=1 best_of 3 "$work/grep.out" env LC_ALL=C grep -h -F -i -- "$term" "${files[@]}"
    tool=$best_seconds
    tool_kib=$peak_kib
    hits=$(wc -l <"$work/grep.out")
    # The result holds the hits up to the viewer's limit, each cut to 80 characters.
    local expected=$((hits < limit ? hits : limit))
    if [ "$written" != "$expected" ] ||
        ! cmp -s <(hit_lines "$dir/result") <(head -n "$expected" "$work/grep.out" | tr -d '\r' | cut -b 1-80); then
        echo "search.sh: $mode \"$term\": $written hit lines written, grep found $hits (the viewer takes $limit)" >&2
        exit 1
    fi
    printf '| %s "%s", %s hits | %.3f s | grep -F -i %.3f s | %s | %s MiB (grep %s MiB) | <= 1.5 |\n' \
        "$label" "$term" "$hits" "$seconds" "$tool" "$(ratio "$seconds" "$tool")" "$(mib "$peak")" "$(mib "$tool_kib")"
}

# peak MODE DIR: the peak memory of one search for the common term.
peak() {
    best_of 1 /dev/null "$driver" "$1" "$2" zip
    echo "$peak_kib"
}

"$driver" make "$work/50" 50 "$seed"
cat "$work/50/CD1.DAT" >/dev/null  # warm the cache
row all "$work/50" Akisoft "F5 search, 8 x 50 MB"
row all "$work/50" zip "F5 search, 8 x 50 MB"
row one "$work/50" Akisoft "F4 search, 50 MB"
row one "$work/50" zip "F4 search, 50 MB"

"$driver" make "$work/long" 50 "$seed" 50
cat "$work/long/CD1.DAT" >/dev/null
row one "$work/long" Akisoft "F4 search, 50 MB behind a line of 50 MB"

"$driver" make "$work/5" 5 "$seed"
"$driver" make "$work/500" 500 "$seed"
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
