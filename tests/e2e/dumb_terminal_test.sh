#!/usr/bin/env bash
# A terminal that cannot address the cursor (TERM=dumb) gets a message and status 1 from
# the full-screen program, no escape sequences; the command line works there all the same.
set -u
. "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"

E2E_LAUNCH="TERM=dumb "
e2e_start
e2e_wait_for_exit 1
e2e_screen | grep -q 'cdarchiv: das Terminal „dumb“ kann den Cursor nicht setzen' || e2e_fail "no message for TERM=dumb"
[ -e "$E2E_DIR/cdrom.cfg" ] && e2e_fail "the program started on a dumb terminal"
TERM=dumb "$E2E_DIR/cdarchiv" --version >/dev/null || e2e_fail "--version refused on a dumb terminal"
exit 0
