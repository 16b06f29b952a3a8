#!/usr/bin/env bash
# A program directory the program cannot write: start-up ends with a clear message on the
# terminal, exit status 1, and the terminal as it was.
set -u
. "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"

if [ "$(id -u)" = 0 ]; then
    # root writes anywhere: run the program as an unprivileged user instead.
    command -v setpriv >/dev/null 2>&1 || { echo "SKIP: setpriv is not installed"; exit 0; }
    chmod 755 "$E2E_ROOT" "$E2E_DIR"
    E2E_LAUNCH="setpriv --reuid=65534 --regid=65534 --clear-groups "
else
    chmod 555 "$E2E_DIR"
fi

e2e_start
e2e_wait_for '^E2E-EXIT:1$'
e2e_screen | grep -q '^cdarchiv: Fehler beim Anlegen: cdrom.cfg: Zugriff verweigert' ||
    e2e_fail "no clear message about the program directory"
[ -e "$E2E_DIR/cdrom.cfg" ] && e2e_fail "a file was written into the read-only directory"
e2e_expect_terminal_restored
chmod 755 "$E2E_DIR"
echo "PASS: read-only program directory"
