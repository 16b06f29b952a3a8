#!/usr/bin/env bash
# Section: the searches' scan on one thread against `cat FILE > /dev/null` of the same
# catalogue of 50 MB (the lines of a real FILES.BBS, repeated), whole process against whole
# process, warm cache, by turns, 5 runs each, for the read buffer sizes the scan could use;
# the program uses 64 KiB (made larger where a term and the kept part of a line need more).
# The term is rare, so what is measured is the reading and the scan, not the writing of
# hits. Goal: at most 1.2 times cat.
set -euo pipefail
source "$(dirname "$0")/lib.bash"

driver=${BENCH_BIN:?BENCH_BIN is not set}/scan_bench
[ -x "$driver" ] || { echo "scan.sh: $driver is not built" >&2; exit 1; }
seed=bench/data/bfds-files.bbs

work=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-scan-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
for _ in $(seq 120); do cat "$seed"; done >"$work/CD1.DAT"
cat "$work/CD1.DAT" >/dev/null  # warm the cache

expected=$(LC_ALL=C grep -c -F -i Akisoft "$work/CD1.DAT")
peer=(cat "$work/CD1.DAT")
for kib in 64 128 256 1024; do
    ours=("$driver" 1 "$kib" Akisoft "$work/CD1.DAT")
    alternate 5 "$work/ours.out" /dev/null ours peer
    [ "$(wc -l <"$work/ours.out")" = "$expected" ] || { echo "scan.sh: $(wc -l <"$work/ours.out") hits, grep counts $expected" >&2; exit 1; }
    goal=$([ "$kib" = 64 ] && echo "<= 1.2" || echo "")
    pair_row "one thread's scan of a 50 MB catalogue for \"Akisoft\", read buffer $kib KiB" "cat > /dev/null" "$goal"
done
