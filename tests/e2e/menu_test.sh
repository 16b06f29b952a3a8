#!/usr/bin/env bash
# The built program in a real terminal: the first-start guidance, the main menu at its rows
# and columns, the help on F1, the end by a click on ENDE and by Esc, and the shell's
# terminal as it was afterwards.
set -u
. "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"

# First start in an empty program directory: three boxes, then the three guidance lines.
e2e_start
for line in "Beim ersten Mal helfe ich Ihnen" "Wählen Sie zunächst den Menüpunkt" "Richten Sie danach mit <F9>"; do
    e2e_wait_for "$line"
    e2e_screen | grep -q 'WICHTIGER HINWEIS' || e2e_fail "box without its title"
    e2e_keys Enter
done
e2e_wait_at 20 8 "<F8>  zum Archivieren der ersten CD aufrufen."
e2e_expect_at 18 8 "<F10> zum Einrichten des Laufwerks aufrufen"
e2e_expect_at 19 8 "<F9>  zum Einrichten des Kopierzieles aufrufen."
[ -f "$E2E_DIR/cdrom.cfg" ] && [ -f "$E2E_DIR/ziel.cfg" ] && [ -f "$E2E_DIR/archiv.nr" ] &&
    [ -f "$E2E_DIR/aktuell.cfg" ] || e2e_fail "the configuration files were not made"
[ -d "$E2E_C/CDARCHIV" ] || e2e_fail "C:\\CDARCHIV was not made"
e2e_click 15 6  # the ENDE button
e2e_wait_for_exit 0
e2e_expect_terminal_restored
e2e_stop

# Second start: the menu straight away.
e2e_second_start
e2e_start
e2e_wait_at 25 67 "<ESC> ENDE"
e2e_expect_at 25 1 "   <F1> HILFE               <F6> ARCHIV LÖSCHEN                   <ESC> ENDE    "
e2e_wait_at 15 36 "<F2> KOPIEREN                           "
e2e_expect_at 4 6 "<F10> CD-ROM-Laufwerk = E:"
e2e_expect_at 4 36 "<F9> Zielverzeichnis = C:\\CDARCHIV"
e2e_expect_at 7 6 "<F8>  Archiviere neue CD  "
e2e_expect_at 7 36 "<F7> Geladenes CD-Archiv = *LEER*     "
e2e_expect_at 11 6 "<F5>  SUCHE - Alle Archive"
e2e_expect_at 11 36 "<F4> Nur *LEER*-Archiv durchsuchen    "
e2e_expect_at 15 6 "ENDE"
e2e_expect_at 15 14 "<F3> kopiere *.ZIP"
separator="├$(printf '─%.0s' $(seq 78))┤"
e2e_expect_at 9 1 "$separator"
e2e_expect_at 13 1 "$separator"
e2e_expect_at 1 1 "┌"
e2e_text 18 1 80 | grep -q 'aufrufen' && e2e_fail "guidance shown on a second start"

e2e_keys F1
e2e_wait_for ' RT-HILFE '
e2e_keys Escape
e2e_wait_at 4 6 "<F10> CD-ROM-Laufwerk = E:"
e2e_screen | grep -q ' RT-HILFE ' && e2e_fail "the help did not close"

e2e_keys Escape
e2e_wait_for_exit 0
e2e_expect_terminal_restored
echo "PASS: main menu"
