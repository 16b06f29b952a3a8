#!/usr/bin/env bash
# Job control in the real terminal: Ctrl+Z hands the shell its terminal as it was, fg brings
# the program's screen back whole and it goes on; Ctrl+C ends it with the terminal restored.
set -u
. "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"
e2e_second_start

e2e_start
e2e_wait_at 25 67 "<ESC> ENDE"
e2e_keys C-z
e2e_wait_for '^E2E-EXIT:148$'  # the shell goes on with the stopped job's status
[ "$(e2e_pane alternate_on)" = 0 ] || e2e_fail "stopped: the alternate screen is still on"
[ "$(e2e_pane cursor_flag)" = 1 ] || e2e_fail "stopped: the cursor is still hidden"
[ "$(e2e_pane mouse_any_flag)" = 0 ] || e2e_fail "stopped: mouse reporting is still on"
e2e_type "fg >/dev/null; echo E2E-FG:\$?"
e2e_keys Enter
e2e_wait_at 25 67 "<ESC> ENDE"
e2e_wait_at 4 6 "<F10> CD-ROM-Laufwerk = E:"
[ "$(e2e_pane mouse_any_flag)" = 1 ] || e2e_fail "continued: mouse reporting is off"
e2e_keys Escape
e2e_wait_for '^E2E-FG:0$'
e2e_expect_terminal_restored
e2e_stop

e2e_start
e2e_wait_at 25 67 "<ESC> ENDE"
e2e_keys C-c
e2e_wait_for '^e2e> $'  # bash drops the rest of a command line whose job died of SIGINT
e2e_expect_terminal_restored
echo "PASS: suspend, continue and Ctrl+C"
