#!/usr/bin/env bash
# The terminal survives what users and machines do to the program: every signal whose
# default action ends it, while a dialogue is open, leaves the shell's terminal as it was
# and still ends the program as that signal would; and a terminal made too small in the
# middle of a dialogue shows the notice and, once large again, the dialogue whole.
set -u
. "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"
e2e_second_start

program_pid() { pgrep -n -f "^$E2E_DIR/cdarchiv\$"; }

# The signals by rule: every number up to SIGRTMAX that has a name, less those whose
# default action is to ignore, stop or continue, SIGKILL (nothing can catch it) and
# SIGXFSZ (the program ignores it, so that a write past the size limit fails like a full
# disk).
ending_signals() {
    local number name
    for number in $(seq 1 "$(kill -l RTMAX)"); do
        name=$(kill -l "$number" 2>/dev/null) || continue
        case $name in
            '' | CHLD | URG | WINCH | STOP | TSTP | TTIN | TTOU | CONT | KILL | XFSZ) ;;
            *) echo "$number" ;;
        esac
    done
}

# The program again in the pane's shell, on a cleared screen.
start_again() {
    e2e_type "clear; echo E2E-SHELL-READY; $E2E_LAUNCH'$E2E_DIR/cdarchiv'; echo E2E-EXIT:\$?"
    e2e_keys Enter
}

# Each signal while the help viewer is open. A sanitizer build leaves the faults it would
# report (SIGSEGV, SIGBUS, SIGFPE) to the program here, as any other build does.
signals=$(ending_signals)
[ "$(echo "$signals" | wc -l)" -ge 50 ] || e2e_fail "only these signals found: $signals"
E2E_LAUNCH="ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0 "
e2e_start
for number in $signals; do
    e2e_wait_at 25 67 "<ESC> ENDE"
    e2e_keys F1
    e2e_wait_for ' RT-HILFE '
    pid=$(program_pid) || e2e_fail "no program process"
    kill -s "$number" "$pid"
    status=$((128 + number))
    case $(kill -l "$number") in
        INT)  # the shell drops the rest of the command line, as after Ctrl+C: ask it
            e2e_wait_for '^e2e> *$'
            e2e_type 'echo E2E-EXIT:$?'
            e2e_keys Enter ;;
    esac
    e2e_wait_for_exit "$status"
    e2e_expect_terminal_restored
    start_again
done
e2e_wait_at 25 67 "<ESC> ENDE"
e2e_keys Escape
e2e_wait_for_exit 0
e2e_stop
unset E2E_LAUNCH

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
