#!/usr/bin/env bash
# Section: the catalogue build from the FILE_ID.DIZ inside archives, as a user archives a CD
# that has only ZIP files (`cdarchiv --archive CD BENCH` into a fresh program directory: the
# listing, the record beside it and the catalogue), on 200 ZIP files of 1 MiB each (the DIZ
# after a 1 MiB member), against
# two peers reading the same members: one Python process with zipfile (bench/diz_peer.py),
# and `bsdtar -xOf ARCHIVE FILE_ID.DIZ`, one call per archive. Whole process against whole
# processes, warm cache, by turns, 5 runs each; the DIZ texts must agree. Then what the
# build read of the 200 MiB, and its peak memory over 20, 200 and 2,000 archives, the
# largest also with one whose DIZ is 20 MiB (not kept), and on hostile archives: a ZIP of
# 400,000 members with its DIZ last, and a 30 KiB solid 7z (made by 7-Zip) whose DIZ lies
# behind 200 MiB of zeros.
set -euo pipefail
program=${BENCH_BIN:?the directory of the benchmark drivers}/../cdarchiv
[ -x "$program" ] || { echo "diz.sh: $program is missing" >&2; exit 1; }
command -v bsdtar >/dev/null || { echo "diz.sh: bsdtar (libarchive-tools) is missing" >&2; exit 1; }
command -v 7zz >/dev/null || { echo "diz.sh: 7zz (7zip) is missing" >&2; exit 1; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-bench-diz-XXXXXX")
trap 'rm -rf "$tmp"' EXIT

# make_cd DIR COUNT: COUNT archives A0001.ZIP ... in DIR/ZIPS, each a 1 MiB member, then
# a FILE_ID.DIZ of five lines naming the archive, then a short README.
make_cd() {
    local dir=$1 count=$2 member=$tmp/member
    mkdir -p "$dir/ZIPS" "$member"
    head -c $((1 << 20)) /dev/urandom >"$member/DATA.BIN"
    echo "read me" >"$member/README.TXT"
    for i in $(seq -f '%04g' 1 "$count"); do
        printf 'Archive %s, a shareware program\r\nVersion 1.%s\r\n\r\nMade for the benchmark\r\n  (c) nobody\r\n' "$i" "$i" \
            >"$member/FILE_ID.DIZ"
        bsdtar --format zip -cf "$dir/ZIPS/A$i.ZIP" -C "$member" DATA.BIN FILE_ID.DIZ README.TXT
    done
}

make_cd "$tmp/big" 200
# For the memory: 20, 200 and 2,000 copies of one archive, the largest with one more whose
# DIZ is 20 MiB.
for count in 20 200 2000; do
    mkdir -p "$tmp/copies$count/ZIPS"
    for i in $(seq -f '%04g' 1 "$count"); do ln "$tmp/big/ZIPS/A0001.ZIP" "$tmp/copies$count/ZIPS/C$i.ZIP"; done
done
head -c $((20 << 20)) /dev/zero | tr '\0' 'x' >"$tmp/FILE_ID.DIZ"
bsdtar --format zip -cf "$tmp/copies2000/ZIPS/HUGE.ZIP" -C "$tmp" FILE_ID.DIZ
cat "$tmp"/big/ZIPS/* >/dev/null  # warm the cache

source "$(dirname "$0")/lib.bash"
fresh_program_dir() { rm -rf "$tmp/prog" && mkdir -p "$tmp/prog"; }
before_ours=fresh_program_dir

bsdtar_all() {
    local archive
    for archive in "$1"/ZIPS/*.ZIP; do bsdtar -xOf "$archive" FILE_ID.DIZ; done
}

# Both peers give the same DIZ lines as our catalogue.
diz_lines() { tr -d '\r' <"$1" | grep -v '^$' | LC_ALL=C sort; }
our_lines() { cut -c14- "$tmp/prog/BENCH.DAT" | tr -d '\r\032' | grep -v '^$' | LC_ALL=C sort; }

ours=(env CDARCHIV_DIR="$tmp/prog" "$program" --archive "$tmp/big" BENCH)
python_peer=(python3 "$(dirname "$0")/diz_peer.py" "$tmp/big")
bsdtar_peer=(bash -c "$(declare -f bsdtar_all); bsdtar_all '$tmp/big'")
alternate 5 "$tmp/ours.out" "$tmp/python.out" ours python_peer
if ! cmp -s <(our_lines) <(diz_lines "$tmp/python.out"); then
    echo "diz.sh: the catalogue's DIZ lines differ from zipfile's" >&2
    diff <(our_lines) <(diz_lines "$tmp/python.out") | head >&2
    exit 1
fi
pair_row "cdarchiv --archive, catalogue from the FILE_ID.DIZ of 200 ZIP files of 1 MiB, against one Python zipfile process" "python3 zipfile" "<= 1.0"
alternate 5 "$tmp/ours.out" "$tmp/bsdtar.out" ours bsdtar_peer
cmp -s <(our_lines) <(diz_lines "$tmp/bsdtar.out") || { echo "diz.sh: the catalogue's DIZ lines differ from bsdtar's" >&2; exit 1; }
pair_row "cdarchiv --archive, catalogue from the FILE_ID.DIZ of 200 ZIP files of 1 MiB, against bsdtar -xOf per archive" "200 x bsdtar -xOf" "<= 1.0"
# What the process read through system calls: a shell's /proc/PID/io counts the children it
# has waited for.
fresh_program_dir
read_bytes=$(bash -c '"$@" > /dev/null; sed -n "s/^rchar: //p" /proc/$$/io' io "${ours[@]}")
read_kib=$((read_bytes / 1024))
printf '| cdarchiv --archive, catalogue from DIZ: read of the 200 MiB of archives (listing and DIZ members included) | | | | %s MiB read | directory and DIZ only |\n' \
    "$(mib "$read_kib")"

peaks=()
for count in 20 200 2000; do
    before_each=fresh_program_dir timed_run "$tmp/ours.out" env CDARCHIV_DIR="$tmp/prog" "$program" --archive "$tmp/copies$count" BENCH
    peaks+=("$(mib "$run_kib")")
done
if grep -q xxxxxxxx "$tmp/prog/BENCH.DAT"; then
    echo "diz.sh: the 20 MiB DIZ was kept" >&2
    exit 1
fi
printf '| cdarchiv --archive, catalogue from DIZ, peak memory over 20, 200 and 2,000 archives (the last with a 20 MiB DIZ) | | | | %s, %s and %s MiB | flat within 1 MiB |\n' "${peaks[@]}"

# The hostile pair: the ZIP's DIZ is joined, the 7z is left as a gap.
mkdir -p "$tmp/hostile/ZIPS" "$tmp/zeros"
python3 - "$tmp/hostile/ZIPS/MANY.ZIP" <<'PYTHON'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_STORED) as z:
    for i in range(400000):
        z.writestr(zipfile.ZipInfo("DIR%03d/FILE%07d.TXT" % (i % 1000, i)), b"")
    z.writestr("FILE_ID.DIZ", b"Many members\r\n")
PYTHON
head -c $((200 << 20)) /dev/zero >"$tmp/zeros/AAAZEROS.BIN"
printf 'Behind the zeros\r\n' >"$tmp/zeros/FILE_ID.DIZ"
(cd "$tmp/zeros" && 7zz a -bd -mx9 "$tmp/hostile/ZIPS/SOLID.7Z" AAAZEROS.BIN FILE_ID.DIZ >/dev/null)
before_each=fresh_program_dir timed_run "$tmp/ours.out" env CDARCHIV_DIR="$tmp/prog" "$program" --archive "$tmp/hostile" BENCH
hostile=$(mib "$run_kib")
grep -q 'Many members' "$tmp/prog/BENCH.DAT" || { echo "diz.sh: the DIZ of the 400,000-member ZIP is missing" >&2; exit 1; }
printf '| cdarchiv --archive, catalogue from DIZ, peak memory with a ZIP of 400,000 members and a 7z with 200 MiB of zeros before its DIZ | | | | %s MiB | under 16 MiB |\n' "$hostile"
