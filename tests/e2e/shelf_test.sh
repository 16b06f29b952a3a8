#!/usr/bin/env bash
# A shelf of disc dumps: ten ISO images archived into a shelf with one call (two boxes),
# --locate and --search (plain and JSON) across both boxes, --copy of a file from box 02
# byte for byte, then the full-screen program on box 01 (--dir) with "E: auto" and no disc
# copying with F2 from two different remembered dumps after F7.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
command -v genisoimage >/dev/null 2>&1 || { echo "SKIP: genisoimage is not installed"; exit 0; }

shelf=$E2E_ROOT/shelf
cds=$E2E_ROOT/cds
mkdir -p "$cds"
for n in 01 02 03 04 05 06 07 08 09 10; do
    tree=$E2E_ROOT/tree$n
    mkdir -p "$tree/GAMES"
    head -c $((5000 + 10#$n * 100)) /dev/urandom >"$tree/GAMES/GAME$n.ZIP"
    printf 'GAME%s.ZIP   Spiel Nummer %s\r\n             Fortsetzung von Nummer %s\r\n' $n $n $n >"$tree/GAMES/FILES.BBS"
    genisoimage -quiet -R -J -V "DISC$n" -o "$cds/disc$n.iso" "$tree" 2>/dev/null || e2e_fail "genisoimage failed"
done

cli() { "$E2E_DIR/cdarchiv" --shelf "$shelf" "$@"; }

# One call archives all ten: eight into box 01, two into box 02, names from the labels.
cli --archive "$cds"/*.iso >"$E2E_ROOT/archived" 2>"$E2E_ROOT/err" || e2e_fail "--archive failed: $(cat "$E2E_ROOT/err")"
[ ! -s "$E2E_ROOT/err" ] || e2e_fail "--archive said: $(cat "$E2E_ROOT/err")"
expected=""
for n in 01 02 03 04 05 06 07 08 09 10; do
    box=01 slot=$((10#$n))
    [ $slot -gt 8 ] && box=02 slot=$((slot - 8))
    expected+="$slot	$box/DISC$n	$cds/disc$n.iso"$'\n'
done
[ "$(cat "$E2E_ROOT/archived")" = "${expected%$'\n'}" ] || e2e_fail "--archive printed: $(cat "$E2E_ROOT/archived")"
[ "$(head -n 1 "$shelf/02/DISC10.cd" | tr -d '\r')" = "$cds/disc10.iso" ] || e2e_fail "DISC10 does not remember its dump"

# The searches go across both boxes and name the box.
[ "$(cli --locate game10.zip)" = "02/DISC10	E:\\GAMES\\GAME10.ZIP" ] || e2e_fail "--locate: $(cli --locate game10.zip)"
[ "$(cli --search spiel | cut -f1 | tr '\n' ' ')" = "01/DISC01 01/DISC02 01/DISC03 01/DISC04 01/DISC05 01/DISC06 01/DISC07 01/DISC08 02/DISC09 02/DISC10 " ] ||
    e2e_fail "--search across the boxes: $(cli --search spiel)"
# A hit on a continuation line names the entry above it.
cli --json --search fortsetzung >"$E2E_ROOT/json"
python3 - "$E2E_ROOT/json" <<'PY' || e2e_fail "--json: $(cat "$E2E_ROOT/json")"
import json, sys
hits = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
assert len(hits) == 10, hits
for n, hit in enumerate(hits, 1):
    box = "01" if n <= 8 else "02"
    assert hit == {"archive": "%s/DISC%02d" % (box, n), "box": box, "line": "             Fortsetzung von Nummer %02d" % n,
                   "entry": "GAME%02d.ZIP" % n}, hit
PY

# --copy fetches a file of box 02 from its remembered dump, byte for byte.
mkdir -p "$E2E_ROOT/fetched"
cli --copy 02/DISC10 'E:\GAMES\GAME10.ZIP' "$E2E_ROOT/fetched" || e2e_fail "--copy failed"
cmp -s "$E2E_ROOT/tree10/GAMES/GAME10.ZIP" "$E2E_ROOT/fetched/GAME10.ZIP" || e2e_fail "--copy differs from the file in the dump"
set +e
cli --copy 02/DISC10 'E:\GAMES\NOTHERE.ZIP' "$E2E_ROOT/fetched" 2>/dev/null
[ $? = 1 ] || e2e_fail "--copy of a file not on the disc does not end with status 1"
# A copy past the file-size limit fails like one onto a full disk: status 2, no
# temporary file left.
mkdir -p "$E2E_ROOT/limited"
(ulimit -f 2; cli --copy 02/DISC10 'E:\GAMES\GAME10.ZIP' "$E2E_ROOT/limited") 2>"$E2E_ROOT/err"
status=$?
[ $status = 2 ] || e2e_fail "--copy past the file-size limit ended with status $status"
grep -q '^cdarchiv: ' "$E2E_ROOT/err" || e2e_fail "--copy past the file-size limit said nothing"
[ -z "$(ls -A "$E2E_ROOT/limited")" ] || e2e_fail "--copy past the file-size limit left $(ls -A "$E2E_ROOT/limited")"
set -e

# The full-screen program on box 01 with E: auto and no disc: F2 reads the loaded
# archive's remembered dump, after F7 also that of another archive.
if grep -qE ' (iso9660|udf) ' /proc/self/mounts || ls /dev/sr* >/dev/null 2>&1; then
    echo "SKIP: this machine has an optical drive or disc; E: auto would find it"
    exit 0
fi
printf 'C: %s\nE: auto\n' "$E2E_C" >"$shelf/01/laufwerke.cfg"
E2E_RUN="$E2E_DIR/cdarchiv' --dir '$shelf/01"
e2e_start
e2e_wait_at 25 4 "<F1> HILFE"
for n in 02 05; do
    e2e_keys F7
    e2e_wait_for "Alt\+X ABBRUCH"
    e2e_keys M-$(printf "\\x$(printf %x $((96 + 10#$n)))")
    e2e_wait_for "Geladenes CD-Archiv = DISC$n"
    e2e_keys F2
    e2e_wait_at 20 8 "<ESC> ABBRUCH"
    e2e_type "game$n"
    e2e_keys Enter
    e2e_wait_at 22 60 " ■ KOPIERT ■"
    cmp -s "$E2E_ROOT/tree$n/GAMES/GAME$n.ZIP" "$E2E_C/CDARCHIV/GAME$n.ZIP" || e2e_fail "F2 copied GAME$n.ZIP wrong"
    e2e_keys Enter
    e2e_wait_at 20 8 "             "
    e2e_wait_at 25 4 "<F1> HILFE"
done
e2e_keys Escape
e2e_wait_for_exit 0
e2e_expect_terminal_restored
