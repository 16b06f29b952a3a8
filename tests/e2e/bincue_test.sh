#!/usr/bin/env bash
# A BIN/CUE disc dump as a user meets it: an image made with genisoimage from a small
# BBS-style CD is written as raw 2352-byte MODE1 sectors into a BIN file with its cue sheet,
# the sheet is mapped as F:, F10 sets F: as the CD-ROM drive, F8 archives it, F3 and F2 copy
# a file out of it byte for byte, F4 builds its catalogue from the FILES.BBS files inside it
# and finds a term, F5 finds one over all archives. The sheet names its BIN as a DOS program
# writes it, in capitals, and beside it a file of the sheet's own name links to another
# disc: only the file the sheet names is read.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/disc_run.sh"
e2e_init "$1"
e2e_second_start

disc_make_pegasus_iso
# Each 2048-byte block becomes a sector: sync, address (minutes, seconds, frames in BCD,
# 150 frames in), mode 1, the data, then EDC and ECC left zero.
bcd() { printf '\\x%02d' "$1"; }
blocks=$(( $(stat -c %s "$E2E_ROOT/pegasus.iso") / 2048 ))
mkdir -p "$E2E_ROOT/dump"
for ((block = 0; block < blocks; block++)); do
    frame=$((block + 150))
    printf "\\x00$(printf '\\xff%.0s' {1..10})\\x00$(bcd $((frame / 4500)))$(bcd $((frame / 75 % 60)))$(bcd $((frame % 75)))\\x01"
    dd if="$E2E_ROOT/pegasus.iso" bs=2048 skip="$block" count=1 status=none
    head -c 288 /dev/zero
done >"$E2E_ROOT/dump/Pegasus (Track 1).bin"
[ "$(stat -c %s "$E2E_ROOT/dump/Pegasus (Track 1).bin")" -eq $((blocks * 2352)) ] || e2e_fail "the BIN file has the wrong size"
printf 'FILE "PEGASUS (TRACK 1).BIN" BINARY\r\n  TRACK 01 MODE1/2352\r\n    INDEX 01 00:00:00\r\n' >"$E2E_ROOT/dump/Pegasus CD.cue"
mkdir -p "$E2E_ROOT/other"
echo x >"$E2E_ROOT/other/FREMD.TXT"
genisoimage -quiet -o "$E2E_ROOT/other.iso" "$E2E_ROOT/other" 2>/dev/null || e2e_fail "genisoimage failed"
ln -s "$E2E_ROOT/other.iso" "$E2E_ROOT/dump/Pegasus CD.bin"
rm "$E2E_ROOT/pegasus.iso"
printf 'F: %s\n' "$E2E_ROOT/dump/Pegasus CD.cue" >>"$E2E_DIR/laufwerke.cfg"
disc_run_pegasus "BIN/CUE dump"
