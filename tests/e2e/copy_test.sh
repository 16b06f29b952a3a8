#!/usr/bin/env bash
# F3 chooses ZIP for the loaded archive, F2 copies a file of the CD byte for byte into the
# target directory; a name that is not on the CD plays the tune and asks again; an empty
# name ends the run with a clean menu.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_second_start

printf 'PEGASUS \r\n' >"$E2E_DIR/aktuell.cfg"
printf 'E:\\GAMES\r\nE:\\GAMES\\DOOM.ZIP\r\nE:\\README.TXT\r\n' >"$E2E_DIR/PEGASUS"
mkdir -p "$E2E_E/GAMES"
{ head -c 9000 /dev/urandom; printf '\r\n\032\000'; head -c 3000 /dev/urandom; } >"$E2E_E/GAMES/DOOM.ZIP"
echo "Lies mich" >"$E2E_E/README.TXT"

e2e_start
e2e_wait_at 25 4 "<F1> HILFE"

# F3: the suffix, then the reminder to build a catalogue.
e2e_keys F3
e2e_wait_at 18 6 "Die geladene CD ist PEGASUS"
e2e_type "zip"
e2e_wait_for "Da Sie noch keinen CD-Katalog erstellt haben, so sollten"
e2e_keys Enter
e2e_wait_for "<F3> kopiere \*\.ZIP"
[ "$(od -An -c "$E2E_DIR/PEGASUS.spe" | tr -s ' ')" = " * . Z I P \r \n" ] || e2e_fail "PEGASUS.spe holds the wrong bytes"

# F2: a name on the CD is copied.
e2e_keys F2
e2e_wait_at 20 8 "<ESC> ABBRUCH"
e2e_expect_at 20 54 ".ZIP"
e2e_type "doom"
e2e_wait_at 20 46 "doom"
e2e_keys Enter
e2e_wait_at 22 60 " ■ KOPIERT ■"
e2e_expect_at 22 8 "E:\\GAMES\\DOOM.ZIP 12004 Bytes"
cmp -s "$E2E_E/GAMES/DOOM.ZIP" "$E2E_C/CDARCHIV/DOOM.ZIP" || e2e_fail "the copy differs from the CD's file"

# A name that is not there: the tune plays, the field is emptied for the next name.
e2e_type "quake"
e2e_wait_at 20 46 "quake"
e2e_keys Enter
e2e_wait_at 20 46 "        "
[ ! -e "$E2E_C/CDARCHIV/QUAKE.ZIP" ] || e2e_fail "a name not on the CD was copied"

# An empty name ends the run; the message area is clean again.
e2e_keys Enter
e2e_wait_at 20 8 "             "
e2e_expect_at 22 60 "            "
e2e_keys Escape
e2e_wait_for_exit 0
e2e_expect_terminal_restored
