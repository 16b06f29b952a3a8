#!/usr/bin/env bash
# One program directory, one running program: a second start on the same directory says so
# on stderr, naming the directory, and ends with status 1, also after every hidden file of
# the directory was deleted (the lock is on the directory itself); once the first has
# ended, even by kill -9, the directory is free again.
set -u
. "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"
e2e_second_start

# A second program in a session of its own; its status and stderr go to files.
start_second() {
    rm -f "$E2E_ROOT/second.rc" "$E2E_ROOT/second.err"
    e2e_tmux kill-session -t second 2>/dev/null
    e2e_tmux new-session -d -s second -x 80 -y 25 \
        "cd '$E2E_ROOT' && '$E2E_DIR/cdarchiv' 2>'$E2E_ROOT/second.err'; echo \$? >'$E2E_ROOT/second.rc'; sleep 60"
}
second_screen() { e2e_tmux capture-pane -p -t second; }

e2e_start
e2e_wait_at 25 4 "<F1> HILFE"

# expect_second_refused WHEN
expect_second_refused() {
    start_second
    deadline=$((SECONDS + E2E_TIMEOUT))
    until [ -s "$E2E_ROOT/second.rc" ]; do
        [ $SECONDS -lt $deadline ] || e2e_fail "the second program did not end ($1)"
        sleep 0.05
    done
    [ "$(cat "$E2E_ROOT/second.rc")" = 1 ] || e2e_fail "the second program ended with status $(cat "$E2E_ROOT/second.rc") ($1)"
    grep -qF "$E2E_DIR" "$E2E_ROOT/second.err" || e2e_fail "the message does not name the directory: $(cat "$E2E_ROOT/second.err")"
    grep -q 'läuft schon' "$E2E_ROOT/second.err" || e2e_fail "no clear message: $(cat "$E2E_ROOT/second.err")"
    e2e_expect_at 25 4 "<F1> HILFE"  # the first runs on
}
expect_second_refused "beside the first"
rm -rf "$E2E_DIR"/.[!.]*
expect_second_refused "after the hidden files were deleted"

# The kernel drops the lock of a killed program: the next start runs.
kill -9 "$(pgrep -n -f "^$E2E_DIR/cdarchiv\$")"
e2e_wait_for '^E2E-EXIT:137'
start_second
deadline=$((SECONDS + E2E_TIMEOUT))
until second_screen | grep -q '<F1> HILFE'; do
    [ $SECONDS -lt $deadline ] || { second_screen >&2; e2e_fail "the program did not start after the first was killed"; }
    [ -s "$E2E_ROOT/second.rc" ] && e2e_fail "refused after the first was killed: $(cat "$E2E_ROOT/second.err")"
    sleep 0.05
done
echo "PASS: one program per program directory"
