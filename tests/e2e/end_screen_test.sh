#!/usr/bin/env bash
# Where there is no alternate screen (the Linux console, GNU screen, tmux with
# alternate-screen off) the end leaves a cleared screen with the cursor at its top left,
# not the last menu under the shell's prompt.
set -u
. "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"
e2e_second_start
E2E_TMUX_OPTIONS='set -g alternate-screen off'
e2e_start
e2e_wait_at 25 67 "<ESC> ENDE"
e2e_keys Escape
e2e_wait_for '^E2E-EXIT:0 *$'
# The shell's next output starts on the top row of a screen cleared of the menu.
e2e_expect_at 1 1 "E2E-EXIT:0"
e2e_screen | grep -q 'CD-ROM-Laufwerk\|<ESC> ENDE\|┌' && e2e_fail "the menu stayed on the screen"
[ "$(e2e_pane cursor_flag)" = 1 ] || e2e_fail "the cursor is still hidden"
[ "$(e2e_pane mouse_any_flag)" = 0 ] || e2e_fail "mouse reporting is still on"
echo "PASS: end without an alternate screen"
