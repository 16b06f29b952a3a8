#!/usr/bin/env bash
# Archiving a CD is all or nothing. strace makes one write of F8 fail (the rename that puts
# a file in place, or removing the last note) or kills the program there with SIGKILL; after
# that, and after the next start, BIGCD is either registered whole (name file, archiv.nr,
# aktuell.cfg, listing) or not at all, with nothing of its name left.
set -u
. "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"
command -v strace >/dev/null 2>&1 || { echo "SKIP: strace is not installed"; exit 0; }
strace -o /dev/null true 2>/dev/null || { echo "SKIP: strace cannot trace here"; exit 0; }
e2e_second_start
# LeakSanitizer cannot run under ptrace; a sanitizer build would end with status 1.
trace="env ASAN_OPTIONS=detect_leaks=0 strace -o"

mkdir -p "$E2E_E/GAMES"
printf 'doom' >"$E2E_E/GAMES/DOOM.ZIP"
printf 'readme' >"$E2E_E/README.TXT"
listing='E:\\GAMES\r\nE:\\README.TXT\r\nE:\\GAMES\\DOOM.ZIP\r\n'
mkdir -p "$E2E_ROOT/before"
cp -p "$E2E_DIR"/* "$E2E_ROOT/before/"

reset_store() {
    rm -rf "$E2E_DIR"/* "$E2E_DIR"/.cdarchiv-*
    cp -p "$E2E_ROOT/before"/* "$E2E_DIR/"
}
holds() { [ "$(od -An -c "$E2E_DIR/$1" 2>/dev/null)" = "$(printf "$2" | od -An -c)" ]; }
expect_registered() {
    holds '!2' 'BIGCD   \r\n' || e2e_fail "$1: no name file !2"
    holds BIGCD "$listing" || e2e_fail "$1: the listing is not whole"
    holds archiv.nr '2\r\n' || e2e_fail "$1: archiv.nr is not 2"
    holds aktuell.cfg 'BIGCD   \r\n' || e2e_fail "$1: BIGCD is not loaded"
}
expect_not_registered() {
    [ -e "$E2E_DIR/!2" ] && e2e_fail "$1: a name file !2"
    ls "$E2E_DIR" | grep -qi '^bigcd' && e2e_fail "$1: a file of the name BIGCD is left: $(ls "$E2E_DIR")"
    holds aktuell.cfg '* LEER *\r\n' || e2e_fail "$1: aktuell.cfg changed"
}
expect_no_leftovers() {
    ls -A "$E2E_DIR" | grep -q '^\.cdarchiv-\(tmp-\|archiving\)' && e2e_fail "$1: left behind: $(ls -A "$E2E_DIR")"
    return 0
}

# F8 up to the start of the listing; it stops early where the program ended or a notice
# came before.
archive_bigcd() {
    e2e_wait_at 25 4 "<F1> HILFE"
    e2e_keys F8
    e2e_wait_for 'Wie m.chten Sie die neue CD nennen|^E2E-EXIT:|Fehler beim'
    e2e_screen | grep -q 'Wie m.chten Sie die neue CD nennen' || return 0
    e2e_type "bigcd"
    e2e_keys Enter
    e2e_wait_for 'Bitte CD BIGCD'
    e2e_keys Enter
}
# A start without strace: the start-up finishes what was left, then the program ends.
restart() {
    e2e_stop
    E2E_LAUNCH=
    e2e_start
    e2e_wait_at 25 4 "<F1> HILFE"
    e2e_keys Escape
    e2e_wait_for_exit 0
    e2e_stop
}

# A clean run, traced: the renames and removals of F8 in order.
E2E_LAUNCH="$trace '$E2E_ROOT/trace' -e trace=rename,unlink "
e2e_start
archive_bigcd
e2e_wait_for 'Rufen Sie nun <F3> auf'
e2e_keys Enter
e2e_wait_at 7 36 "<F7> Geladenes CD-Archiv = BIGCD"
e2e_keys Escape
e2e_wait_for_exit 0
expect_registered "the clean run"
renames=$(grep -c '^rename(' "$E2E_ROOT/trace")
unlinks=$(grep -c '^unlink(' "$E2E_ROOT/trace")
[ "$renames" -ge 5 ] && [ "$unlinks" -ge 1 ] || e2e_fail "unexpected writes: $(cat "$E2E_ROOT/trace")"
e2e_stop

points=()
for i in $(seq 1 "$renames"); do points+=("rename:when=$i"); done
for i in $(seq 1 "$unlinks"); do points+=("unlink:when=$i"); done

for point in "${points[@]}"; do
    syscall=${point%%:*} when=${point#*:}

    # Killed at that write: after the next start, all or nothing.
    reset_store
    E2E_LAUNCH="$trace /dev/null -e trace=$syscall -e inject=$syscall:signal=KILL:$when "
    e2e_start
    archive_bigcd
    e2e_wait_for '^E2E-EXIT:137'
    restart
    if [ -e "$E2E_DIR/!2" ]; then expect_registered "killed at $point"; else expect_not_registered "killed at $point"; fi
    expect_no_leftovers "killed at $point"
    echo "killed at $point: $([ -e "$E2E_DIR/!2" ] && echo registered || echo not registered)"

    # That write fails (a full disk): the program says so and takes back what it wrote.
    reset_store
    E2E_LAUNCH="$trace /dev/null -e trace=$syscall -e inject=$syscall:error=ENOSPC:$when "
    e2e_start
    archive_bigcd
    e2e_wait_for 'konnte nicht archiviert werden|Rufen Sie nun <F3> auf|Fehler beim'
    while ! e2e_screen | grep -q '<F1> HILFE' || e2e_screen | grep -q ' Ok '; do
        e2e_keys Enter
        sleep 0.1
    done
    e2e_keys Escape
    e2e_wait_for '^E2E-EXIT:'
    e2e_stop
    if [ -e "$E2E_DIR/!2" ]; then expect_registered "failed at $point"; else expect_not_registered "failed at $point"; fi
    restart
    expect_no_leftovers "failed at $point"
    echo "failed at $point: $([ -e "$E2E_DIR/!2" ] && echo registered || echo not registered)"
done

# Nothing left of an archiving taken back: the name is free for the next F8.
reset_store
E2E_LAUNCH="$trace /dev/null -e trace=rename -e inject=rename:signal=KILL:when=3 "
e2e_start
archive_bigcd
e2e_wait_for '^E2E-EXIT:137'
restart
E2E_LAUNCH=
e2e_start
archive_bigcd
e2e_wait_for 'Rufen Sie nun <F3> auf'
expect_registered "F8 after the kill"

echo "PASS: archiving registers all or nothing, after failures and kills at each write"
