#!/usr/bin/env bash
# A Nero image as a user meets it: the blocks of an image made with genisoimage from a small
# BBS-style CD, then the chunks Nero writes behind them (5,000 bytes of CD text among them)
# and the footer, mapped as F:; then the same run as for every disc: F10, F8, F3 and F2,
# F4 and F5.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/disc_run.sh"
e2e_init "$1"
e2e_second_start

disc_make_pegasus_iso
# bytes VALUE COUNT: VALUE as COUNT bytes, big-endian.
bytes() {
    local i
    for ((i = $2 - 1; i >= 0; i--)); do printf "\\x$(printf %02x $((($1 >> (8 * i)) & 255)))"; done
}
size=$(stat -c %s "$E2E_ROOT/pegasus.iso")
nrg=$E2E_ROOT/pegasus.nrg
{
    cat "$E2E_ROOT/pegasus.iso"
    printf 'CDTX'; bytes 5000 4; head -c 5000 /dev/zero | tr '\0' 'T'
    # Disc at once: the head, then track 1: ISRC, 2048-byte sectors, mode 0, index 0 and 1 at 0,
    # its end at the end of the blocks.
    printf 'DAOX'; bytes 64 4; head -c 20 /dev/zero; printf '\x01\x01'
    head -c 12 /dev/zero; bytes 2048 2; head -c 4 /dev/zero; bytes 0 8; bytes 0 8; bytes "$size" 8
    printf 'SINF'; bytes 4 4; bytes 1 4
    printf 'END!'; bytes 0 4
    printf 'NER5'; bytes "$size" 8
} >"$nrg"
[ "$(stat -c %s "$nrg")" -eq $((size + 5008 + 72 + 12 + 8 + 12)) ] || e2e_fail "the Nero image has the wrong size"
rm "$E2E_ROOT/pegasus.iso"
printf 'F: %s\n' "$nrg" >>"$E2E_DIR/laufwerke.cfg"
disc_run_pegasus "Nero image"
