# Helpers for the end-to-end tests, sourced by every tests/e2e/*_test.sh. A test makes a
# temporary program directory from the built program, starts it in an 80 x 25 pane of a
# tmux server of its own (never the user's), types keys, waits for texts on the pane and
# reads its rows. Everything is removed when the test exits.
#
#   . "$(dirname "$0")/lib.sh"
#   e2e_init "$1"                  # $1: the built program; skips (exit 0) without tmux
#   e2e_start                      # a shell in the pane, then the program in it
#   e2e_wait_at 25 4 "<F1> HILFE"  # polls the pane until the text stands there
#   e2e_keys F1                    # tmux key names: F1, Escape, Enter, M-a, C-c, ...
#   e2e_type "pegasus"             # literal text
#   e2e_click 4 6                  # left click (SGR mouse report) at row 4, column 6
#   e2e_expect_at 3 6 "<F10> CD-ROM-Laufwerk = E:"
#   e2e_keys Escape
#   e2e_wait_for_exit 0            # the program ended with status 0, the shell is back
#   e2e_expect_terminal_restored
#
# Rows and columns count from 1, as on the program's screen. Texts are UTF-8.
#
# After e2e_init: E2E_ROOT (temporary root), E2E_DIR (a portable program directory with
# cdarchiv, rt.pth, the marker cdarchiv.portable and laufwerke.cfg), E2E_C and E2E_E (the directories behind drives C: and E:).
# Write files there before e2e_start to prepare a run; e2e_second_start writes what a
# finished first start leaves behind.

export LC_ALL=C.UTF-8
E2E_TIMEOUT=${E2E_TIMEOUT:-20}  # seconds a wait may take before the test fails
E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

e2e_fail() {
    echo "FAIL: $*" >&2
    if [ -n "${E2E_SOCKET:-}" ] && e2e_tmux has-session -t e2e 2>/dev/null; then
        echo "--- pane:" >&2
        e2e_screen | nl -ba -w2 -s'|' >&2
        echo "---" >&2
    fi
    exit 1
}

e2e_tmux() { tmux -L "$E2E_SOCKET" "$@"; }

e2e_cleanup() {
    [ -n "${E2E_SOCKET:-}" ] && tmux -L "$E2E_SOCKET" kill-server 2>/dev/null
    [ -n "${E2E_ROOT:-}" ] && rm -rf "$E2E_ROOT"
    return 0
}

# e2e_init PROGRAM: checks the tools, makes the temporary program directory.
e2e_init() {
    if ! command -v tmux >/dev/null 2>&1; then
        echo "SKIP: tmux is not installed"
        exit 0
    fi
    local program=${1:-}
    [ -n "$program" ] && [ -x "$program" ] || e2e_fail "no built program given (got '$program')"
    E2E_PROGRAM=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
    E2E_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-e2e-XXXXXX")
    E2E_SOCKET="cdarchiv-e2e-$$-$RANDOM"
    trap e2e_cleanup EXIT
    e2e_make_program_dir
}

# The program and its help file side by side in a portable directory, C: and E: mapped into
# the temporary root.
e2e_make_program_dir() {
    E2E_DIR=$E2E_ROOT/prog
    E2E_C=$E2E_ROOT/c
    E2E_E=$E2E_ROOT/e
    mkdir -p "$E2E_DIR" "$E2E_C" "$E2E_E"
    cp "$E2E_PROGRAM" "$E2E_DIR/cdarchiv"
    local help=$(dirname "$E2E_PROGRAM")/rt.pth
    [ -f "$help" ] || help=$E2E_LIB_DIR/../../help/rt.pth
    [ -f "$help" ] && cp "$help" "$E2E_DIR/rt.pth"
    : >"$E2E_DIR/cdarchiv.portable"
    printf '; Laufwerke der Tests\nC: %s\nE: %s\n' "$E2E_C" "$E2E_E" >"$E2E_DIR/laufwerke.cfg"
}

# What a finished first start leaves behind: the four configuration files, C:\CDARCHIV and
# one archive name file, so the program starts without the first-start guidance.
e2e_second_start() {
    printf 'E:\r\n' >"$E2E_DIR/cdrom.cfg"
    printf 'C:\\CDARCHIV\r\n' >"$E2E_DIR/ziel.cfg"
    printf '0\r\n' >"$E2E_DIR/archiv.nr"
    printf '* LEER *\r\n' >"$E2E_DIR/aktuell.cfg"
    printf 'PEGASUS \r\n' >"$E2E_DIR/!1"
    mkdir -p "$E2E_C/CDARCHIV"
}

# e2e_start [COLUMNS ROWS]: a plain shell in a detached pane (80 x 25 unless given), its
# terminal modes noted, then the program started from the temporary root (not from the
# program directory, so nothing is found there by accident). E2E_LAUNCH, if set, is put
# before the program's path (e.g. a command that runs it as another user); E2E_RUN, if set,
# is the program to run instead of the one in E2E_DIR (e.g. an installed one);
# E2E_TMUX_OPTIONS, if set, are more lines for the tmux configuration.
e2e_start() {
    local cols=${1:-80} rows=${2:-25}
    printf 'set -g status off\nset -g default-terminal "screen"\n%s\n' "${E2E_TMUX_OPTIONS:-}" >"$E2E_ROOT/tmux.conf"
    # A tmux server now and then fails to come up on a busy machine: try again.
    local attempt
    for attempt in 1 2 3; do
        e2e_tmux -f "$E2E_ROOT/tmux.conf" new-session -d -s e2e -x "$cols" -y "$rows" \
            "cd '$E2E_ROOT' && PS1='e2e> ' exec bash --norc --noprofile" 2>/dev/null && break
        [ "$attempt" = 3 ] && e2e_fail "tmux did not start"
        e2e_tmux kill-server 2>/dev/null
        sleep 0.2
    done
    e2e_wait_for '^e2e> '
    e2e_type "stty -g >'$E2E_ROOT/stty.before'; clear; echo E2E-SHELL-READY"
    e2e_keys Enter
    e2e_wait_for '^E2E-SHELL-READY'
    e2e_type "${E2E_LAUNCH:-}'${E2E_RUN:-$E2E_DIR/cdarchiv}'; echo E2E-EXIT:\$?"
    e2e_keys Enter
}

# Ends the pane, whatever runs in it and its tmux server, so a test can start again.
e2e_stop() { e2e_tmux kill-server 2>/dev/null; return 0; }

e2e_keys() { e2e_tmux send-keys -t e2e "$@"; }
e2e_type() { e2e_tmux send-keys -t e2e -l -- "$1"; }

# e2e_click ROW COL [BUTTON]: press and release as the terminal reports them in SGR form.
e2e_click() {
    local row=$1 col=$2 button=${3:-0}
    e2e_type $'\e'"[<${button};${col};${row}M"
    e2e_type $'\e'"[<${button};${col};${row}m"
}

# The pane as text, one line per row, trailing blanks kept.
e2e_screen() { e2e_tmux capture-pane -p -N -t e2e; }
e2e_row() { e2e_screen | sed -n "${1}p"; }
# e2e_text ROW COL LEN: LEN characters of a row from COL on.
e2e_text() {
    local line
    line=$(e2e_row "$1")
    printf '%s' "${line:$(($2 - 1)):$3}"
}
# A pane format value: alternate_on, cursor_flag, mouse_any_flag, pane_current_command, ...
e2e_pane() { e2e_tmux display-message -p -t e2e "#{$1}"; }

# e2e_wait_for REGEX [SECONDS]: until a line of the pane matches (grep -E).
e2e_wait_for() {
    local pattern=$1 deadline=$((SECONDS + ${2:-$E2E_TIMEOUT}))
    until e2e_screen | grep -Eq -- "$pattern"; do
        [ $SECONDS -lt $deadline ] || e2e_fail "timed out waiting for /$pattern/"
        sleep 0.05
    done
}

# e2e_wait_at ROW COL TEXT [SECONDS]: until TEXT stands at ROW, COL.
e2e_wait_at() {
    local deadline=$((SECONDS + ${4:-$E2E_TIMEOUT}))
    until [ "$(e2e_text "$1" "$2" "${#3}")" = "$3" ]; do
        [ $SECONDS -lt $deadline ] || e2e_fail "timed out waiting for '$3' at row $1, column $2"
        sleep 0.05
    done
}

# e2e_expect_at ROW COL TEXT: TEXT stands at ROW, COL now.
e2e_expect_at() {
    local got
    got=$(e2e_text "$1" "$2" "${#3}")
    [ "$got" = "$3" ] || e2e_fail "row $1, column $2: expected '$3', got '$got'"
}

# e2e_wait_for_exit [STATUS]: the program has ended (with STATUS, 0 unless given).
e2e_wait_for_exit() { e2e_wait_for "^E2E-EXIT:${1:-0}\$"; }

# The shell's terminal is as it was before the program: main screen with the shell's
# output, cursor shown, mouse reporting off, the same terminal modes.
e2e_expect_terminal_restored() {
    [ "$(e2e_pane alternate_on)" = 0 ] || e2e_fail "the alternate screen is still on"
    [ "$(e2e_pane cursor_flag)" = 1 ] || e2e_fail "the cursor is still hidden"
    [ "$(e2e_pane mouse_any_flag)" = 0 ] || e2e_fail "mouse reporting is still on"
    e2e_screen | grep -q '^E2E-SHELL-READY' || e2e_fail "the shell's screen was not restored"
    e2e_type "stty -g >'$E2E_ROOT/stty.after'; echo E2E-STTY-DONE"
    e2e_keys Enter
    e2e_wait_for '^E2E-STTY-DONE'
    cmp -s "$E2E_ROOT/stty.before" "$E2E_ROOT/stty.after" || e2e_fail "terminal modes differ after the program"
}

# e2e_accept_catalogue_offer CD: after F4 on an archive without a catalogue, goes through
# the offer's boxes, answers "Ja" and confirms the box that asks for the CD; the build of
# the catalogue then starts. The boxes name the sources the listing holds: FILES.BBS, unless
# the second argument gives the words of the first and third box for others.
e2e_accept_catalogue_offer() {
    e2e_wait_for "${2:-FILES.BBS-Dateien auf einer CD beinhalten}"
    e2e_keys Enter
    e2e_wait_for 'Katalogisierung m'
    e2e_keys Enter
    e2e_wait_for "${3:-Ja, solche Katalog-Dateien gibt es}"
    e2e_keys Enter
    e2e_wait_for 'Soll ich einen Katalog'
    e2e_type j
    e2e_wait_for "Bitte legen Sie die $1-CD"
    e2e_keys Enter
}
