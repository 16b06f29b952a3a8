#!/usr/bin/env bash
# A copy onto a disk that fills up part way (here a file-size limit of 20000 bytes, which
# makes the write fail as a full disk does): the progress line shows no more than was
# written when message 2 comes, never the file's size, and the older file of that name
# stays as it was.
set -u
. "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"
command -v prlimit >/dev/null 2>&1 || { echo "SKIP: prlimit is not installed"; exit 0; }
e2e_second_start

printf 'PEGASUS \r\n' >"$E2E_DIR/aktuell.cfg"
printf 'E:\\GAMES\r\nE:\\GAMES\\BIG.ZIP\r\n' >"$E2E_DIR/PEGASUS"
mkdir -p "$E2E_E/GAMES"
head -c 100000 /dev/urandom >"$E2E_E/GAMES/BIG.ZIP"
printf 'alt' >"$E2E_C/CDARCHIV/BIG.ZIP"

E2E_LAUNCH="prlimit --fsize=20000 "
e2e_start
e2e_wait_at 25 4 "<F1> HILFE"
e2e_keys F2
e2e_wait_at 20 8 "<ESC> ABBRUCH"
e2e_type "big"
e2e_keys Enter
e2e_wait_for "Hoppla, was ist denn da passiert\?"
e2e_expect_at 22 8 "E:\\GAMES\\BIG.ZIP 4096 Bytes...   "
e2e_screen | grep -q '100000 Bytes' && e2e_fail "the size was shown for a copy that failed"
[ "$(cat "$E2E_C/CDARCHIV/BIG.ZIP")" = alt ] || e2e_fail "the older file was not kept"
e2e_keys Enter
e2e_wait_at 25 4 "<F1> HILFE"
e2e_keys Escape
e2e_wait_for_exit 0
e2e_expect_terminal_restored
echo "PASS: a copy onto a full disk shows only what it wrote"
