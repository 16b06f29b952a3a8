#!/usr/bin/env bash
# Section: `cdarchiv --copy` of a 1 GiB file out of an ISO image, as a user runs it, against
# `dd bs=1M` of the file's extent from the image, whole process against whole process, by
# turns, page cache warm, 5 runs each, both writing to the same file system: onto a new
# target, and onto one already there. Goal: at most 1.0 times dd.
set -euo pipefail
source "$(dirname "$0")/lib.bash"

program=${BENCH_BIN:?BENCH_BIN is not set}/../cdarchiv
[ -x "$program" ] || { echo "image copy: $program is not built" >&2; exit 1; }
for tool in genisoimage isoinfo dd; do
    command -v "$tool" >/dev/null || { echo "image copy: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-bench-image-copy-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/cd" "$work/ours" "$work/dd"

name=DATEI.BIN
size=$((1 << 30))
head -c "$size" /dev/urandom >"$work/cd/$name"
genisoimage -quiet -o "$work/cd.iso" "$work/cd" 2>/dev/null
rm "$work/cd/$name"
# The extent's first block, as isoinfo lists it: "[   27 02]  DATEI.BIN;1".
block=$(isoinfo -l -i "$work/cd.iso" | sed -nE "s/.*\[ *([0-9]+) [0-9]+\] +$name;1 *\$/\1/p")
[ -n "$block" ] || { echo "image copy: no extent found for $name" >&2; exit 1; }
"$program" --dir "$work/program" --no-catalogue --archive "$work/cd.iso" DISC >/dev/null
cat "$work/cd.iso" >/dev/null  # warm the cache

remove_targets() { rm -f "$work/ours/$name" "$work/dd/$name"; }

ours=("$program" --dir "$work/program" --copy DISC "E:\\$name" "$work/ours")
peer=(dd if="$work/cd.iso" of="$work/dd/$name" bs=1M iflag=skip_bytes,count_bytes skip=$((block * 2048)) count="$size" status=none)
before_ours=remove_targets alternate 5 "$work/ours.out" "$work/dd.out" ours peer
cmp -s "$work/ours/$name" "$work/dd/$name" || { echo "image copy: our copy differs from the extent dd copied" >&2; exit 1; }
pair_row "cdarchiv --copy of 1 GiB out of an ISO, new target" "dd bs=1M" "<= 1.0"
alternate 5 "$work/ours.out" "$work/dd.out" ours peer
pair_row "cdarchiv --copy of 1 GiB out of an ISO, onto an existing target" "dd bs=1M" "<= 1.0"
