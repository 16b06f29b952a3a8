#!/usr/bin/env bash
# --ls on a terminal: the German dir form of an archived folder, each file's date and size
# and the sum of its bytes; an archive made before entry records were kept shows its files
# without sizes and gives no sum of bytes, for it knows none.
set -u
. "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"

disc=$E2E_ROOT/disc
mkdir -p "$disc/GAMES"
head -c 5000 /dev/zero >"$disc/GAMES/DOOM.ZIP"
printf 'hallo' >"$disc/GAMES/README.TXT"
TZ=UTC touch -d '2001-02-03 04:05:06' "$disc/GAMES/DOOM.ZIP" "$disc/GAMES/README.TXT"
"$E2E_DIR/cdarchiv" --dir "$E2E_DIR" --no-catalogue --archive "$disc" SPIELE >/dev/null 2>&1 ||
    e2e_fail "the disc could not be archived"
rm -rf "$disc"

# show_folder: --ls of SPIELE's GAMES in a pane of its own, until the program has ended.
show_folder() {
    e2e_stop
    local attempt  # a tmux server now and then fails to come up on a busy machine
    for attempt in 1 2 3; do
        e2e_tmux new-session -d -s e2e -x 80 -y 25 \
            "TZ=UTC '$E2E_DIR/cdarchiv' --dir '$E2E_DIR' --ls SPIELE GAMES; echo E2E-EXIT:\$?; exec cat" 2>/dev/null && break
        [ "$attempt" = 3 ] && e2e_fail "tmux did not start"
        e2e_stop
    done
    e2e_wait_for_exit
}

show_folder
e2e_expect_at 1 1 " Verzeichnis von E:\\GAMES"
e2e_expect_at 3 1 "03.02.2001  04:05                   5.000 DOOM.ZIP"
e2e_expect_at 4 1 "03.02.2001  04:05                       5 README.TXT"
e2e_expect_at 5 1 "         2 Datei(en)             5.005 Bytes"
e2e_expect_at 6 1 "         0 Verzeichnis(se)"

rm "$E2E_DIR/SPIELE.ent"
show_folder
e2e_expect_at 3 1 "                                          DOOM.ZIP"
[ "$(e2e_row 5)" = "         2 Datei(en)" ] || e2e_fail "row 5: '$(e2e_row 5)', expected no sum of bytes"
echo PASS
