#!/usr/bin/env bash
# Without tones, in a remote session (SSH_CONNECTION set) or with CDARCHIV_SOUND=bell, a
# name that F2 does not find rings the terminal bell, as the not-found tune would sound,
# and shows "nicht gefunden"; the attention sweep before F2 stays silent. With
# CDARCHIV_SOUND=off nothing rings, and the text still shows. tmux keeps a rung bell as
# the window's bell flag.
set -u
. "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"
e2e_second_start
printf 'PEGASUS \r\n' >"$E2E_DIR/aktuell.cfg"
printf 'E:\\GAMES\r\nE:\\GAMES\\DOOM.ZIP\r\n' >"$E2E_DIR/PEGASUS"

bell_flag() { e2e_tmux display -p -t e2e '#{window_bell_flag}'; }

# copy_unknown_name SETTINGS RINGS: F2 with a name that is not on the CD, the program
# started with the environment SETTINGS; RINGS is 1 when the bell must ring, else 0.
copy_unknown_name() {
    E2E_LAUNCH="env $1 "
    e2e_start
    e2e_wait_at 25 4 "<F1> HILFE"
    e2e_keys F2
    e2e_wait_at 20 8 "<ESC> ABBRUCH"
    [ "$(bell_flag)" = 0 ] || e2e_fail "$1: the attention sweep rang the bell"
    e2e_type "quake"
    e2e_keys Enter
    e2e_wait_at 22 8 "nicht gefunden"
    e2e_wait_at 20 46 "        "  # the tune is over, the field waits for the next name
    [ "$(bell_flag)" = "$2" ] || e2e_fail "$1: the bell flag is $(bell_flag), not $2"
    e2e_keys Enter
    e2e_wait_at 25 4 "<F1> HILFE"
    e2e_keys Escape
    e2e_wait_for_exit 0
    e2e_stop
}

remote="SSH_CONNECTION='192.0.2.1 50000 192.0.2.2 22'"
copy_unknown_name "$remote" 1
copy_unknown_name "CDARCHIV_SOUND=bell" 1
copy_unknown_name "$remote CDARCHIV_SOUND=off" 0
echo "PASS: the bell without sound"
