#!/usr/bin/env bash
# A copy killed before it is put in place leaves its temporary file in the target
# directory; the next copy run into that directory removes it (its process is gone), and
# leaves every other file there alone.
set -u
. "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"
command -v strace >/dev/null 2>&1 || { echo "SKIP: strace is not installed"; exit 0; }
strace -o /dev/null true 2>/dev/null || { echo "SKIP: strace cannot trace here"; exit 0; }
e2e_second_start

printf 'PEGASUS \r\n' >"$E2E_DIR/aktuell.cfg"
printf 'E:\\GAMES\r\nE:\\GAMES\\DOOM.ZIP\r\n' >"$E2E_DIR/PEGASUS"
mkdir -p "$E2E_E/GAMES"
head -c 3000000 /dev/zero | tr '\0' 'd' >"$E2E_E/GAMES/DOOM.ZIP"
printf 'mine' >"$E2E_C/CDARCHIV/.cdarchiv-notours"

copy_doom() {
    e2e_wait_at 25 4 "<F1> HILFE"
    e2e_keys F2
    e2e_wait_for '<ESC> ABBRUCH'
    e2e_type doom
    e2e_keys Enter
}
temporaries() { ls -A "$E2E_C/CDARCHIV" | grep -c '^\.cdarchiv-tmp-'; }

# Killed when the copy would be put in place: the whole copy stays as a temporary file.
# (LeakSanitizer cannot run under ptrace.)
E2E_LAUNCH="env ASAN_OPTIONS=detect_leaks=0 strace -o /dev/null -e trace=rename -e inject=rename:signal=KILL:when=2 "
for kill in 1 2; do
    e2e_start
    copy_doom
    e2e_wait_for '^E2E-EXIT:137'
    e2e_stop
done
[ "$(temporaries)" -ge 1 ] || e2e_fail "the killed copies left nothing to clean up: $(ls -A "$E2E_C/CDARCHIV")"

E2E_LAUNCH=
e2e_start
copy_doom
e2e_wait_for 'KOPIERT'
[ "$(temporaries)" = 0 ] || e2e_fail "temporary files of killed copies are still there: $(ls -A "$E2E_C/CDARCHIV")"
[ "$(wc -c <"$E2E_C/CDARCHIV/DOOM.ZIP")" = 3000000 ] || e2e_fail "the copy is not whole"
[ "$(cat "$E2E_C/CDARCHIV/.cdarchiv-notours")" = mine ] || e2e_fail "a file not of the program's naming went"
e2e_keys Enter
e2e_wait_at 25 4 "<F1> HILFE"
e2e_keys Escape
e2e_wait_for_exit 0
echo "PASS: the next copy run removes what killed copies left"
