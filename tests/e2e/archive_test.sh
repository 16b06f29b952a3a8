#!/usr/bin/env bash
# A new user's first run: F10 sets drive E: (a directory holding a small CD tree), F9 a new
# target directory, F8 archives the CD as PEGASUS, F7 loads it by a click, F6 deletes it
# with all its files; the program directory is then as it was.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"

mkdir -p "$E2E_E/GAMES" "$E2E_E/TOOLS"
printf 'PK' >"$E2E_E/GAMES/DOOM.ZIP"
printf 'MZ' >"$E2E_E/TOOLS/ARJ.EXE"
printf 'Willkommen' >"$E2E_E/README.TXT"

expect_file() {  # expect_file NAME BYTES: the file of the program directory holds exactly BYTES
    local got
    got=$(od -An -c "$E2E_DIR/$1" 2>/dev/null || echo "(missing)")
    [ "$got" = "$(printf "$2" | od -An -c)" ] || e2e_fail "$1 holds '$got'"
}

listing() { (cd "$E2E_DIR" && ls -A | sort | tr '\n' ' '); }
# After the run: what the test put there, the four configuration files and the lock file
# that keeps a second program off the directory.
expected_left=$( (cd "$E2E_DIR" && ls -A; printf '%s\n' aktuell.cfg archiv.nr cdrom.cfg ziel.cfg) | sort | tr '\n' ' ')

e2e_start

# The first-start guidance: three boxes, then the hints in the message area.
for box in "Beim ersten Mal helfe ich Ihnen" "Wählen Sie zunächst den Menüpunkt" "Richten Sie danach mit <F9>"; do
    e2e_wait_for "$box"
    e2e_keys Enter
done
e2e_wait_at 18 8 "<F10> zum Einrichten des Laufwerks aufrufen"

# F10: the CD-ROM drive.
e2e_keys F10
e2e_wait_at 20 6 "Geben Sie bitte das CD-ROM-Laufwerk an:"
e2e_type "e:"
e2e_wait_at 4 6 "<F10> CD-ROM-Laufwerk = E:"
expect_file cdrom.cfg 'E:\r\n'

# F9: a target directory that does not exist yet is made.
e2e_keys F9
e2e_wait_at 20 6 "Wohin sollen die Daten kopiert werden?"
e2e_type 'c:\ziel'
e2e_keys Enter
e2e_wait_for "Da Sie noch keine CD archiviert haben, so sollten"
e2e_keys Enter
e2e_wait_at 4 36 '<F9> Zielverzeichnis = C:\ZIEL'
[ -d "$E2E_C/ZIEL" ] || e2e_fail "the target directory C:\\ZIEL was not made"
expect_file ziel.cfg 'C:\\ZIEL\r\n'

# F8: name the CD, confirm the insert box, wait for the listing.
e2e_keys F8
e2e_wait_at 22 6 "Wie möchten Sie die neue CD nennen? >"
e2e_type "pegasus"
e2e_keys Enter
e2e_wait_for "Bitte CD PEGASUS"
e2e_keys Enter
e2e_wait_for "Rufen Sie nun <F3> auf, um die Datei-Endung"
e2e_expect_at 22 55 "FERTIG !!!"
e2e_keys Enter
e2e_wait_at 7 36 "<F7> Geladenes CD-Archiv = PEGASUS"
e2e_expect_at 11 36 "<F4> Nur PEGASUS-Archiv durchsuchen"
expect_file '!1' 'PEGASUS \r\n'
expect_file aktuell.cfg 'PEGASUS \r\n'
expect_file archiv.nr '1\r\n'
expect_file PEGASUS 'E:\\GAMES\r\nE:\\README.TXT\r\nE:\\TOOLS\r\nE:\\GAMES\\DOOM.ZIP\r\nE:\\TOOLS\\ARJ.EXE\r\n'

# F7: the archive's button, chosen by a click.
e2e_keys F7
e2e_wait_at 18 7 "Alt+A PEGASUS"
e2e_expect_at 23 37 "Alt+X ABBRUCH"
e2e_click 18 12
e2e_wait_at 18 7 "             "
expect_file aktuell.cfg 'PEGASUS \r\n'

# F6: delete slot 1 with all its files.
e2e_keys F6
e2e_wait_for "Solle eines der Archive"
e2e_type "j"
e2e_wait_at 18 40 "Bitte geben Sie die Nummer"
e2e_expect_at 18 4 "<1> PEGASUS"
e2e_type "1"
e2e_wait_for "Archiv Nr. 1 gelöscht!"
e2e_keys Enter
e2e_wait_at 18 40 "                          "

# What is left: the program, its help, the drive table and the four configuration files.
[ "$(listing)" = "$expected_left" ] || e2e_fail "the program directory holds: $(listing)"

e2e_keys Escape
e2e_wait_for_exit 0
echo "PASS"
