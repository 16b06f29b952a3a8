#!/usr/bin/env bash
# The screen in another DOS code page: with CDARCHIV_CODEPAGE=866 a catalogue written under
# a Russian DOS shows in Cyrillic, and a term typed in lower case finds its upper case.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_second_start

printf 'CD1     \r\n' >"$E2E_DIR/!1"
printf 'E:\\GAMES\r\nE:\\GAMES\\FILES.BBS\r\n' >"$E2E_DIR/CD1"
printf 'CD1     \r\n' >"$E2E_DIR/aktuell.cfg"
# "TETRIS.ZIP   Игра ТЕТРИС" and "DOOM.ZIP     Дум" in code page 866
printf 'TETRIS.ZIP   \x88\xa3\xe0\xa0 \x92\x85\x92\x90\x88\x91\r\nDOOM.ZIP     \x84\xe3\xac\r\n' >"$E2E_DIR/CD1.DAT"

E2E_LAUNCH="CDARCHIV_CODEPAGE=866 " e2e_start
e2e_wait_at 25 4 "<F1> HILFE"
e2e_keys F4
e2e_wait_for 'Bitte geben Sie den Suchbegriff ein:'
e2e_type "тетрис"
e2e_expect_at 12 26 "тетрис"
e2e_keys Enter
e2e_wait_at 3 34 " DATEI-SUCHE "
e2e_expect_at 5 8 "TETRIS.ZIP   Игра ТЕТРИС"
e2e_expect_at 6 8 "─────"
e2e_keys Escape
e2e_wait_at 25 4 "<F1> HILFE"
e2e_keys Escape
e2e_wait_for_exit 0
e2e_expect_terminal_restored
