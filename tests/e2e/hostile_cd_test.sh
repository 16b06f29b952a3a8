#!/usr/bin/env bash
# A CD made to reach outside the drives: a link DOOM.ZIP to a secret file, a FIFO HANG.ZIP,
# a FILES.BBS linked to a file outside and one to /dev/zero, and a file whose name holds a
# line end and a path of the home drive. F8 lists each entry on one line, F2 gives message
# 1 for the link and the FIFO and copies nothing from the home drive, and the catalogue
# holds the CD's own FILES.BBS only.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"
e2e_second_start

mkdir -p "$E2E_ROOT/outside" "$E2E_E/A" "$E2E_E/B" "$E2E_E/Z" "$E2E_C/PRIVATE"
printf 'SECRET-SHADOW\n' >"$E2E_ROOT/outside/shadow"
printf 'SECRET-PASSWD\n' >"$E2E_ROOT/outside/passwd"
printf 'SECRET-HOME\n' >"$E2E_C/PRIVATE/QUAKE.ZIP"
ln -s "$E2E_ROOT/outside/shadow" "$E2E_E/DOOM.ZIP"
mkfifo "$E2E_E/HANG.ZIP"
printf 'A.ZIP       from the CD\r\n' >"$E2E_E/A/FILES.BBS"
ln -s "$E2E_ROOT/outside/passwd" "$E2E_E/B/FILES.BBS"
ln -s /dev/zero "$E2E_E/Z/FILES.BBS"
printf 'on the CD' >"$E2E_E/B"$'\r\n''C:\PRIVATE\QUAKE.ZIP'

e2e_start
e2e_wait_at 25 4 "<F1> HILFE"

# F8: the CD is archived as HOSTILE; the name with the line end is one listing line.
e2e_keys F8
e2e_wait_at 22 6 "Wie möchten Sie die neue CD nennen? >"
e2e_type "hostile"
e2e_keys Enter
e2e_wait_for "Bitte CD HOSTILE"
e2e_keys Enter
e2e_wait_for "Rufen Sie nun <F3> auf, um die Datei-Endung"
e2e_keys Enter
expected=$(printf '%s\r\n' 'E:\A' 'E:\B' 'E:\B??C:?PRIVATE?QUAKE.ZIP' 'E:\DOOM.ZIP' 'E:\HANG.ZIP' 'E:\Z' \
    'E:\A\FILES.BBS' 'E:\B\FILES.BBS' 'E:\Z\FILES.BBS' | od -An -c)
[ "$(od -An -c "$E2E_DIR/HOSTILE")" = "$expected" ] ||
    e2e_fail "the listing holds: $(od -c "$E2E_DIR/HOSTILE")"

# F2: the link and the FIFO give message 1 at once; nothing is copied.
for name in doom hang; do
    e2e_keys F2
    e2e_wait_at 20 8 "<ESC> ABBRUCH"
    e2e_type "$name"
    e2e_keys Enter
    e2e_wait_for "Liegt die richtige CD im Laufwerk\?"
    e2e_keys Enter
    e2e_wait_at 20 8 "             "
done
[ -z "$(ls -A "$E2E_C/CDARCHIV")" ] || e2e_fail "F2 copied: $(ls -A "$E2E_C/CDARCHIV")"

# F2: QUAKE.ZIP is on the home drive only, so it is not found.
e2e_keys F2
e2e_wait_at 20 8 "<ESC> ABBRUCH"
e2e_type "quake"
e2e_wait_at 20 46 "quake"
e2e_keys Enter
e2e_wait_at 20 46 "        "
e2e_keys Enter
e2e_wait_at 20 8 "             "
[ ! -e "$E2E_C/CDARCHIV/QUAKE.ZIP" ] || e2e_fail "F2 copied C:\\PRIVATE\\QUAKE.ZIP from the home drive"

# F4: the catalogue holds the CD's own FILES.BBS; the linked ones are gaps, and so are the
# linked and the FIFO archive and the file with the line end in its name, which is called
# .ZIP but is no archive.
e2e_keys F4
e2e_accept_catalogue_offer HOSTILE
e2e_wait_for "2 von 3 FILES.BBS-Dateien und 3 Archive waren nicht lesbar!"
e2e_keys Enter
e2e_wait_for "Beim nächsten Aufruf mit <F4>"
e2e_keys Enter
[ "$(od -An -c "$E2E_DIR/HOSTILE.DAT")" = "$(printf 'A.ZIP       from the CD\r\n\032' | od -An -c)" ] ||
    e2e_fail "the catalogue holds: $(head -c 200 "$E2E_DIR/HOSTILE.DAT" | od -c | head)"

e2e_wait_at 25 4 "<F1> HILFE"
e2e_keys Escape
e2e_wait_for_exit 0
e2e_expect_terminal_restored
