#!/usr/bin/env bash
# A program directory the program cannot write (another user's, or read-only): start-up
# ends with a clear message naming the directory, exit status 1, and the terminal as it
# was; also when the directory already holds every file a start needs, so that nothing
# would have to be created in it.
set -u
. "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"

if [ "$(id -u)" = 0 ]; then
    # root writes anywhere: run the program as an unprivileged user instead, on root's
    # directory.
    command -v setpriv >/dev/null 2>&1 || { echo "SKIP: setpriv is not installed"; exit 0; }
    chmod 755 "$E2E_ROOT" "$E2E_DIR"
    E2E_LAUNCH="setpriv --reuid=65534 --regid=65534 --clear-groups "
else
    chmod 555 "$E2E_DIR"
fi

expect_refused() {
    e2e_start
    e2e_wait_for '^E2E-EXIT:1$'
    e2e_tmux capture-pane -p -J -t e2e | grep -qF "cdarchiv: Fehler beim Schreiben: Programmverzeichnis $E2E_DIR: Zugriff verweigert" ||
        e2e_fail "no clear message about the program directory ($1)"
    e2e_expect_terminal_restored
    e2e_stop
}

expect_refused "empty"
[ -e "$E2E_DIR/cdrom.cfg" ] && e2e_fail "a file was written into the read-only directory"

chmod 755 "$E2E_DIR"
e2e_second_start
[ "$(id -u)" = 0 ] || chmod 555 "$E2E_DIR"
snapshot() { (cd "$E2E_DIR" && ls -lA --time-style=full-iso && stat -c %y .); }
before=$(snapshot)
expect_refused "a second start"
[ "$before" = "$(snapshot)" ] || e2e_fail "the read-only directory changed"
chmod 755 "$E2E_DIR"
echo "PASS: read-only program directory"
