#!/usr/bin/env bash
# The shelf as the program's home, as a user meets it: 30 dumps archived onto a shelf in
# one call, the same call again (nothing archived, status 0), the folder of dumps moved and
# relinked, one dump replaced by another disc, the completion of archive names, then the
# full-screen program on the shelf in an 80 x 24 pane: the box shown, PgDn, F7 of box 02,
# F5 over every box.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"
command -v genisoimage >/dev/null 2>&1 || { echo "SKIP: genisoimage is not installed"; exit 0; }

shelf=$E2E_ROOT/shelf
dumps=$E2E_ROOT/dumps
mkdir -p "$dumps"
for n in $(seq -w 1 30); do
    tree=$E2E_ROOT/tree$n
    mkdir -p "$tree/GAMES"
    printf 'Spiel %s\r\n' "$n" >"$tree/GAMES/GAME$n.ZIP"
    printf 'GAME%s.ZIP   Spiel Nummer %s\r\n' "$n" "$n" >"$tree/GAMES/FILES.BBS"
    genisoimage -quiet -R -J -V "DISC$n" -o "$dumps/disc$n.iso" "$tree" 2>/dev/null || e2e_fail "genisoimage failed"
done
cli() { "$E2E_DIR/cdarchiv" --shelf "$shelf" "$@"; }

cli --archive "$dumps"/*.iso >"$E2E_ROOT/out" 2>"$E2E_ROOT/err" || e2e_fail "--archive: $(cat "$E2E_ROOT/err")"
[ "$(wc -l <"$E2E_ROOT/out")" = 30 ] || e2e_fail "--archive printed: $(cat "$E2E_ROOT/out")"
[ "$(tail -1 "$E2E_ROOT/out")" = "6	04/DISC30	$dumps/disc30.iso" ] || e2e_fail "the last disc: $(tail -1 "$E2E_ROOT/out")"

# The same call again archives nothing and counts as done.
cli --archive "$dumps"/*.iso >"$E2E_ROOT/out" 2>"$E2E_ROOT/err"
[ $? = 0 ] || e2e_fail "the second --archive did not end with status 0: $(cat "$E2E_ROOT/err")"
[ ! -s "$E2E_ROOT/out" ] || e2e_fail "the second --archive archived: $(cat "$E2E_ROOT/out")"
grep -q "disc07.iso: schon archiviert als 01/DISC07." "$E2E_ROOT/err" || e2e_fail "not told: $(cat "$E2E_ROOT/err")"
[ "$(cli --archives | wc -l)" = 30 ] || e2e_fail "--archives: $(cli --archives)"

# The folder moved: the copy names the path and the reason, --relink finds every disc again.
mv "$dumps" "$E2E_ROOT/dumps-old"
mkdir -p "$E2E_ROOT/fetched"
cli --copy 02/DISC09 'E:\GAMES\GAME09.ZIP' "$E2E_ROOT/fetched" 2>"$E2E_ROOT/err"
[ $? = 2 ] || e2e_fail "--copy from a moved dump did not fail"
grep -q "die CD von 02/DISC09 ist nicht lesbar: $dumps/disc09.iso: Datei oder Verzeichnis nicht gefunden." "$E2E_ROOT/err" ||
    e2e_fail "--copy from a moved dump said: $(cat "$E2E_ROOT/err")"
cli --relink "$dumps" "$E2E_ROOT/dumps-old" >"$E2E_ROOT/out" 2>"$E2E_ROOT/err" || e2e_fail "--relink: $(cat "$E2E_ROOT/err")"
[ "$(wc -l <"$E2E_ROOT/out")" = 30 ] || e2e_fail "--relink printed: $(cat "$E2E_ROOT/out")"
cli --copy 02/DISC09 'E:\GAMES\GAME09.ZIP' "$E2E_ROOT/fetched" || e2e_fail "--copy after --relink failed"
cmp -s "$E2E_ROOT/tree09/GAMES/GAME09.ZIP" "$E2E_ROOT/fetched/GAME09.ZIP" || e2e_fail "--copy after --relink copied wrong"

# A dump replaced by another disc is not read.
cp "$E2E_ROOT/dumps-old/disc11.iso" "$E2E_ROOT/dumps-old/disc10.iso"
cli --copy 02/DISC10 'E:\GAMES\GAME11.ZIP' "$E2E_ROOT/fetched" 2>"$E2E_ROOT/err"
[ $? = 2 ] || e2e_fail "--copy from a replaced dump did not fail"
grep -q "unter $E2E_ROOT/dumps-old/disc10.iso liegt eine andere CD als die von 02/DISC10" "$E2E_ROOT/err" ||
    e2e_fail "--copy from a replaced dump said: $(cat "$E2E_ROOT/err")"
[ -e "$E2E_ROOT/fetched/GAME11.ZIP" ] && e2e_fail "--copy read the other disc"

# The completion offers the archives after --copy, as KISTE/NAME.
completion=$E2E_LIB_DIR/../../packaging/cdarchiv.bash-completion
completed=$(bash --norc --noprofile -c ". '$completion'
    COMP_WORDS=('$E2E_DIR/cdarchiv' --shelf '$shelf' --copy 04/); COMP_CWORD=4; _cdarchiv; echo \"\${COMPREPLY[*]}\"")
[ "$completed" = "04/DISC25 04/DISC26 04/DISC27 04/DISC28 04/DISC29 04/DISC30" ] || e2e_fail "the completion gave '$completed'"

# The full-screen program on the shelf, 80 x 24: screen row r stands on pane row r - 1.
for box in 01 02 03 04; do printf 'C: %s\nE: auto\n' "$E2E_C" >"$shelf/$box/laufwerke.cfg"; done
E2E_RUN="$E2E_DIR/cdarchiv' --shelf '$shelf"
e2e_start 80 24
e2e_wait_at 1 66 "Kiste 01 von 4"
e2e_expect_at 24 4 "<F1> HILFE"
e2e_keys NPage
e2e_wait_at 1 66 "Kiste 02 von 4"
e2e_keys F7
e2e_wait_for "Alt\+X ABBRUCH"
e2e_screen | grep -q "Alt+A DISC09" || e2e_fail "F7 of box 02 does not show DISC09"
e2e_screen | grep -q "Alt+H DISC16" || e2e_fail "F7 of box 02 does not show DISC16"
e2e_keys Escape
e2e_wait_for "<F8>  Archiviere neue CD"
e2e_keys F5
e2e_wait_for "Suchbegriff"
e2e_type "spiel"
e2e_keys Enter
e2e_wait_for " DATEI-SUCHE "
e2e_wait_for "Gefunden auf der 01/DISC01-CD"
e2e_keys C-NPage
e2e_wait_for "Gefunden auf der 04/DISC30-CD"
e2e_keys Escape
e2e_wait_at 1 66 "Kiste 02 von 4"
e2e_keys Escape
e2e_wait_for_exit 0
e2e_expect_terminal_restored
[ "$(tr -d '\r\n' <"$shelf/.cdarchiv-kiste")" = 02 ] || e2e_fail "the box opened last is not noted"
exit 0
