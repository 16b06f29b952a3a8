#!/usr/bin/env bash
# The terminal survives what users and machines do to the program: every signal whose
# default action ends it (SIGTERM, SIGHUP, the user and timer signals, a broken pipe, a CPU
# limit, a refused system call, a trap) while a dialogue is open leaves the shell's
# terminal as it was, and a terminal made too
# small in the middle of a dialogue shows the notice and, once large again, the dialogue
# whole.
set -u
. "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"
e2e_second_start

program_pid() { pgrep -n -f "^$E2E_DIR/cdarchiv\$"; }

# A signal while the help viewer is open ends the program as that signal would, with the
# terminal restored first.
for signal in TERM HUP USR1 USR2 ALRM PIPE XCPU VTALRM PROF SYS TRAP; do
    e2e_start
    e2e_wait_at 25 67 "<ESC> ENDE"
    e2e_keys F1
    e2e_wait_for ' RT-HILFE '
    pid=$(program_pid) || e2e_fail "no program process"
    kill -s "$signal" "$pid"
    status=$((128 + $(kill -l "$signal")))
    e2e_wait_for_exit "$status"
    e2e_expect_terminal_restored
    e2e_stop
done

# Too small, then large again, with the help open.
e2e_start
e2e_wait_at 25 67 "<ESC> ENDE"
e2e_keys F1
e2e_wait_for ' RT-HILFE '
e2e_tmux resize-window -t e2e -x 60 -y 20
e2e_wait_for 'zu klein'
e2e_tmux resize-window -t e2e -x 80 -y 25
e2e_wait_for ' RT-HILFE '
e2e_wait_at 25 67 "<ESC> ENDE"
e2e_screen | grep -q 'zu klein' && e2e_fail "the notice stayed after the resize"
e2e_keys Escape
e2e_wait_at 4 6 "<F10> CD-ROM-Laufwerk = E:"
e2e_keys Escape
e2e_wait_for_exit 0
e2e_expect_terminal_restored
echo "PASS: signals and resize"
