#!/usr/bin/env bash
# The search over all catalogues (F5, with its result file finde.dat) against
# `LC_ALL=C grep -F -i TERM catalogues > file` on the same eight catalogues of 50 MB each,
# made from the lines of a real FILES.BBS, for a rare and a common term; warm cache, best
# of 3. Then the search's peak memory on 8 x 0.5 MB against 8 x 50 MB of catalogues.
# The search is timed from the Enter that ends the term to the viewer waiting with the
# result; its sounds and the pauses after beeps are left out.
set -euo pipefail

driver=${BENCH_BIN:?BENCH_BIN is not set}/search_bench
[ -x "$driver" ] || { echo "search.sh: $driver is not built" >&2; exit 1; }
# The real FILES.BBS kept in the repository (bench/data, with its licence note).
seed=${SEARCH_SEED:-$(dirname "$0")/data/bfds-files.bbs}
[ -f "$seed" ] || { echo "search.sh: $seed not found" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-search-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
"$driver" make "$work/big" 50 "$seed"
"$driver" make "$work/small" 0.5 "$seed"
cat "$work"/big/CD?.DAT >/dev/null  # warm the cache

mib() { echo "scale=1; $1 / 1024" | bc -l; }

# The best of three runs of the search: "seconds hits peak_kib".
ours() {
    for _ in 1 2 3; do "$driver" run "$2" "$1"; done | sort -n | head -1
}

# The best of three wall times of grep over the same catalogues, its hits into a file.
grep_seconds() {
    for _ in 1 2 3; do
        local start end
        start=$(date +%s%N)
        LC_ALL=C grep -F -i -- "$1" "$2"/CD?.DAT >"$work/grep.out" || true
        end=$(date +%s%N)
        echo "scale=4; ($end - $start) / 1000000000" | bc -l
    done | sort -n | head -1
}

row() {
    local term=$1 seconds hits peak tool grep_hits
    read -r seconds hits peak < <(ours "$term" "$work/big")
    tool=$(grep_seconds "$term" "$work/big")
    grep_hits=$(wc -l <"$work/grep.out")
    if [ "$hits" != "$grep_hits" ]; then
        echo "search.sh: \"$term\": $hits hits, grep found $grep_hits" >&2
        exit 1
    fi
    printf '| F5 search "%s", %s hits, 8 x 50 MB | %.3f s | %.3f s | %.2f | %s MiB | <= 1.5 |\n' \
        "$term" "$hits" "$seconds" "$tool" "$(echo "$seconds / $tool" | bc -l)" "$(mib "$peak")"
}

row Akisoft
row zip

read -r _ _ small_peak < <("$driver" run "$work/small" zip)
read -r _ _ big_peak < <("$driver" run "$work/big" zip)
printf '| F5 search peak memory, 8 x 0.5 MB against 8 x 50 MB | | | | %s MiB against %s MiB | same within 1 MiB |\n' \
    "$(mib "$small_peak")" "$(mib "$big_peak")"
