#!/usr/bin/env bash
# An 80 x 24 terminal (xterm's default, a tmux pane in an 80 x 25 window) shows the screen
# through a 24-row view: rows 2 to 25 in the menu and its dialogues, whose row 1 holds only
# the frame's top border, and rows 1 to 24 while the zoomed result viewer uses row 1. An
# 80 x 23 one (a tmux pane under the status line of an 80 x 24 terminal) shows rows 3 to 25,
# the help whole and the zoomed viewer from its second row. Keys and clicks work, clicks map
# through the view, and every text stays visible.
set -u
. "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"
e2e_second_start
printf 'CD1     \r\n' >"$E2E_DIR/!1"
printf 'CD1     \r\n' >"$E2E_DIR/aktuell.cfg"
printf 'E:\\UTIL\r\nE:\\UTIL\\FILES.BBS\r\n' >"$E2E_DIR/CD1"
for i in $(seq 1 40); do printf 'tool%02d.zip  Werkzeug Nummer %d\r\n' "$i" "$i"; done >"$E2E_DIR/CD1.DAT"

e2e_start 80 24
# Screen row r stands on terminal row r - 1: the status line on the last row.
e2e_wait_at 24 4 "<F1> HILFE"
e2e_expect_at 24 67 "<ESC> ENDE"
e2e_expect_at 3 6 "<F10> CD-ROM-Laufwerk = E:"
e2e_expect_at 14 6 "ENDE"
e2e_screen | grep -q 'zu klein' && e2e_fail "the too-small notice on 80 x 24"

# A key: the help window (screen rows 2 to 23) whole, its title on the top row.
e2e_keys F1
e2e_wait_at 1 36 " RT-HILFE "
e2e_keys Escape
e2e_wait_at 3 6 "<F10> CD-ROM-Laufwerk = E:"

# A click on the F10 button (screen row 4, terminal row 3): the drive dialogue of screen
# rows 19 to 24 opens; its field takes the new drive.
e2e_click 3 8
e2e_wait_at 19 6 "Geben Sie bitte das CD-ROM-Laufwerk an:"
e2e_type "f:"
e2e_wait_at 3 6 "<F10> CD-ROM-Laufwerk = F:"

# The result viewer at screen rows 3 to 21, then zoomed to rows 1 to 24: the view moves
# to show rows 1 to 24, and back to rows 2 to 25 when it shrinks again.
e2e_keys F4
e2e_wait_for 'Bitte geben Sie den Suchbegriff ein:'
e2e_type "tool"
e2e_keys Enter
e2e_wait_at 2 34 " DATEI-SUCHE "
e2e_expect_at 4 8 "tool01.zip  Werkzeug Nummer 1"
e2e_expect_at 24 1 " <F5> FENSTER-ZOOM "
e2e_keys F5
e2e_wait_at 1 34 " DATEI-SUCHE "
e2e_expect_at 24 4 "┤1:1├"
e2e_expect_at 3 3 "tool01.zip  Werkzeug Nummer 1"
# A wheel notch in the zoomed text: screen and terminal rows are the same now.
e2e_type $'\e[<65;30;10M'
e2e_wait_at 24 4 "┤4:1├"
e2e_keys F5
e2e_wait_at 2 34 " DATEI-SUCHE "
e2e_keys Escape
e2e_wait_at 24 4 "<F1> HILFE"
e2e_expect_at 3 6 "<F10> CD-ROM-Laufwerk = F:"

# 80 x 23 (a tmux pane under its status line): screen row r on terminal row r - 2.
e2e_tmux resize-window -t e2e -x 80 -y 23
e2e_wait_at 23 4 "<F1> HILFE"
e2e_expect_at 2 6 "<F10> CD-ROM-Laufwerk = F:"
e2e_screen | grep -q 'zu klein' && e2e_fail "the too-small notice on 80 x 23"

# A key: the help window (screen rows 2 to 23) whole, its title on the top row.
e2e_keys F1
e2e_wait_at 1 36 " RT-HILFE "
e2e_expect_at 22 5 "Tab: Verweis wählen"
e2e_keys Escape
e2e_wait_at 2 6 "<F10> CD-ROM-Laufwerk = F:"

# A click on the F10 button (screen row 4, terminal row 2).
e2e_click 2 8
e2e_wait_at 18 6 "Geben Sie bitte das CD-ROM-Laufwerk an:"
e2e_type "e:"
e2e_wait_at 2 6 "<F10> CD-ROM-Laufwerk = E:"

# The zoomed result viewer (screen rows 1 to 24): rows 2 to 24 show, with its scales; a
# wheel notch on its text scrolls it.
e2e_keys F4
e2e_wait_for 'Bitte geben Sie den Suchbegriff ein:'
e2e_type "tool"
e2e_keys Enter
e2e_wait_at 1 34 " DATEI-SUCHE "
e2e_expect_at 3 8 "tool01.zip  Werkzeug Nummer 1"
e2e_keys F5
e2e_wait_at 2 3 "tool01.zip  Werkzeug Nummer 1"
e2e_expect_at 23 4 "┤1:1├"
e2e_expect_at 1 80 "▲"
e2e_type $'\e[<65;30;10M'
e2e_wait_at 23 4 "┤4:1├"
e2e_keys F5
e2e_wait_at 1 34 " DATEI-SUCHE "
e2e_keys Escape
e2e_wait_at 23 4 "<F1> HILFE"

# One row fewer: the notice; back to 23 rows: the menu again.
e2e_tmux resize-window -t e2e -x 80 -y 22
e2e_wait_for 'zu klein'
e2e_screen | grep -q '80 x 23 Zeichen' || e2e_fail "the notice names another size"
e2e_tmux resize-window -t e2e -x 80 -y 23
e2e_wait_at 23 4 "<F1> HILFE"
e2e_keys Escape
e2e_wait_for_exit 0
e2e_expect_terminal_restored
echo "PASS: 80 x 24 and 80 x 23 terminals"
