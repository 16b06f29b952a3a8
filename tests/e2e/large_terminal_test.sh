#!/usr/bin/env bash
# A terminal larger than 80 x 25 shows the screen centred on black; clicks map to the
# screen's cells, clicks beside it do nothing, and a resize redraws it in its new place.
set -u
. "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"
e2e_second_start

# 100 x 31: ten spare columns on each side, three spare rows above and below.
e2e_start 100 31
e2e_wait_at 28 14 "<F1> HILFE"
e2e_expect_at 7 16 "<F10> CD-ROM-Laufwerk = E:"
e2e_expect_at 4 11 "┌"
e2e_expect_at 28 90 " "
[ "$(e2e_text 3 1 100 | tr -d ' ')" = "" ] || e2e_fail "the row above the screen is not blank"
# The surround is black: the first row as tmux holds it, colours included.
e2e_tmux capture-pane -p -e -t e2e | sed -n 1p | grep -qF $'\e[40m' || e2e_fail "the surround is not black"

# A click beside the screen does nothing; a click on the F10 button opens its dialogue.
e2e_click 7 5
e2e_click 2 16
e2e_expect_at 7 16 "<F10> CD-ROM-Laufwerk = E:"
e2e_screen | grep -q 'Geben Sie bitte' && e2e_fail "a click beside the screen acted"
e2e_click 7 18
e2e_wait_at 23 16 "Geben Sie bitte das CD-ROM-Laufwerk an:"
e2e_type "g:"
e2e_wait_at 7 16 "<F10> CD-ROM-Laufwerk = G:"

# A resize to 81 x 26: the odd spare column and row go right and below.
e2e_tmux resize-window -t e2e -x 81 -y 26
e2e_wait_at 4 6 "<F10> CD-ROM-Laufwerk = G:"
e2e_expect_at 25 4 "<F1> HILFE"
e2e_expect_at 1 1 "┌"
e2e_keys Escape
e2e_wait_for_exit 0
e2e_expect_terminal_restored
echo "PASS: larger terminal"
