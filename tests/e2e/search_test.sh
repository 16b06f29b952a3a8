#!/usr/bin/env bash
# Catalogues and searching as a user meets them: F4 offers and builds the catalogue of the
# loaded archive from the FILES.BBS files on the CD, F4 again finds a term, the viewer
# scrolls (keys and wheel) and zooms, ESC returns to a clean menu; F5 searches all archives.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_second_start

# The CD: two FILES.BBS files, one in a directory with a blank in its name.
mkdir -p "$E2E_E/UTIL" "$E2E_E/MY GAMES"
{
    printf 'pkzip.zip   PKZIP 2.04g Packer\r\n'
    for i in $(seq 1 40); do printf 'tool%02d.zip  Werkzeug Nummer %d\r\n' "$i" "$i"; done
} >"$E2E_E/UTIL/FILES.BBS"
printf 'doom.zip    DOOM Shareware\r\nquake.arj   Quake Demo\r\n' >"$E2E_E/MY GAMES/FILES.BBS"
# The archive CD1 as F8 leaves it: its name file, its listing, loaded.
printf 'CD1     \r\n' >"$E2E_DIR/!1"
printf 'E:\\MY GAMES\r\nE:\\UTIL\r\nE:\\MY GAMES\\FILES.BBS\r\nE:\\UTIL\\FILES.BBS\r\n' >"$E2E_DIR/CD1"
printf 'CD1     \r\n' >"$E2E_DIR/aktuell.cfg"

e2e_start
e2e_wait_at 25 4 "<F1> HILFE"

# F4 without a catalogue: the offer, "Ja", the build.
e2e_keys F4
e2e_accept_catalogue_offer CD1
e2e_wait_for 'CD1-Katalog-Archiv'
e2e_expect_at 22 6 "Füge [2] Dateien zusammen"
e2e_keys Enter
e2e_wait_for 'Beim n.chsten Aufruf mit <F4>'
e2e_keys Enter
e2e_wait_at 25 4 "<F1> HILFE"
[ -f "$E2E_DIR/CD1.DAT" ] || e2e_fail "no catalogue CD1.DAT"
grep -q 'DOOM Shareware' "$E2E_DIR/CD1.DAT" || e2e_fail "the catalogue lacks the FILES.BBS in MY GAMES"

# F4 again: the search window at once, a term, the viewer.
e2e_keys F4
e2e_wait_for 'Bitte geben Sie den Suchbegriff ein:'
e2e_type "zip"
e2e_keys Enter
e2e_wait_at 3 34 " DATEI-SUCHE "
e2e_expect_at 4 8 "═════"
e2e_expect_at 5 8 "doom.zip    DOOM Shareware"
e2e_expect_at 6 8 "pkzip.zip   PKZIP 2.04g Packer"
e2e_expect_at 21 9 "┤1:1├"
e2e_expect_at 25 1 " <F5> FENSTER-ZOOM "
e2e_keys PageDown
e2e_wait_at 21 9 "┤18:1├"
# The wheel, three lines a notch (SGR report of button 65 = wheel down).
e2e_type $'\e[<65;30;10M'
e2e_wait_at 21 9 "┤21:1├"
# F5 zooms to the full screen and back.
e2e_keys F5
e2e_wait_at 1 34 " DATEI-SUCHE "
e2e_expect_at 24 4 "┤1:1├"
e2e_keys F5
e2e_wait_at 3 34 " DATEI-SUCHE "
e2e_keys Escape
e2e_wait_at 25 4 "<F1> HILFE"
e2e_expect_at 25 29 "<F6> ARCHIV LÖSCHEN"
[ ! -e "$E2E_DIR/finde.ein" ] || e2e_fail "finde.ein was not deleted"

# F5 over all archives.
e2e_keys F5
e2e_wait_for 'Bitte geben Sie den Suchbegriff ein:'
e2e_type "quake"
e2e_keys Enter
e2e_wait_at 3 34 " DATEI-SUCHE "
e2e_expect_at 5 8 "quake.arj   Quake Demo"
e2e_wait_for 'Suchbegriff: quake'
e2e_keys Escape
e2e_wait_at 25 4 "<F1> HILFE"
[ ! -e "$E2E_DIR/finde.dat" ] || e2e_fail "finde.dat was not deleted"

e2e_keys Escape
e2e_wait_for_exit 0
e2e_expect_terminal_restored
