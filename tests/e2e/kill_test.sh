#!/usr/bin/env bash
# A kill -9 in the middle of the work leaves every file as it was or complete, and the
# program starts again cleanly: during the F3 dialogue, during a catalogue build and during
# archiving.
set -u
. "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"
e2e_second_start

# A real FILES.BBS, kept in the repository with its licence note (bench/data/README.md).
data=$E2E_LIB_DIR/../../bench/data/bfds-files.bbs
[ -f "$data" ] || e2e_fail "no $data"

program_pid() { pgrep -n -f "^$E2E_DIR/cdarchiv\$"; }
kill_program() {
    local pid
    pid=$(program_pid) || e2e_fail "no program process"
    kill -9 "$pid"
    # Nothing can restore the terminal after a kill -9; the pane is thrown away below.
    e2e_wait_for '^E2E-EXIT:137'
}
no_temporaries_after_restart() {
    e2e_stop
    e2e_start
    e2e_wait_at 25 4 "<F1> HILFE"
    ls -A "$E2E_DIR" | grep -q '^\.cdarchiv-tmp-' && e2e_fail "temporary files survived the restart"
    e2e_keys Escape
    e2e_wait_for_exit 0
    e2e_stop
}

# The archive CD1 with 400 FILES.BBS files (hard links of one real file), loaded.
printf 'CD1     \r\n' >"$E2E_DIR/!1"
printf 'CD1     \r\n' >"$E2E_DIR/aktuell.cfg"
printf '*.ARJ\r\n' >"$E2E_DIR/CD1.spe"
{
    for i in $(seq 1 400); do
        mkdir -p "$E2E_E/AREA$i"
        ln "$data" "$E2E_E/AREA$i/FILES.BBS" 2>/dev/null || cp "$data" "$E2E_E/AREA$i/FILES.BBS"
        printf 'E:\\AREA%d\r\nE:\\AREA%d\\FILES.BBS\r\n' "$i" "$i"
    done
} >"$E2E_DIR/CD1"

# F3: killed with the new suffix typed but not yet stored.
cp "$E2E_DIR/CD1.spe" "$E2E_ROOT/spe.before"
e2e_start
e2e_wait_at 25 4 "<F1> HILFE"
e2e_keys F3
e2e_wait_for 'Geben Sie nun die Datei-Spezifikation'
e2e_type "gi"
kill_program
cmp -s "$E2E_DIR/CD1.spe" "$E2E_ROOT/spe.before" || e2e_fail "the filter file changed though F3 was killed"
no_temporaries_after_restart

# The catalogue build: killed while it joins the FILES.BBS files.
e2e_start
e2e_wait_at 25 4 "<F1> HILFE"
e2e_keys F4
e2e_accept_catalogue_offer CD1
e2e_wait_for 'Erstelle CD1-Katalog'
kill_program
if [ -e "$E2E_DIR/CD1.DAT" ]; then
    # Finished before the kill: then it is whole, every FILES.BBS and the end mark.
    expected=$(( $(tr -d '\032' <"$data" | wc -c) * 400 + 1 ))
    [ "$(wc -c <"$E2E_DIR/CD1.DAT")" -eq "$expected" ] || e2e_fail "a half catalogue was left behind"
    echo "note: the build had finished before the kill"
else
    echo "note: killed in the middle of the build, no catalogue left"
fi
no_temporaries_after_restart

# Archiving: killed while the listing of a large CD is written.
mkdir -p "$E2E_E/BIG"
(cd "$E2E_E/BIG" && for d in $(seq 1 50); do mkdir "D$d"; seq -f "D$d/FILE%05g.ZIP" 1 5000; done | xargs touch)
entries=$(find "$E2E_E" -mindepth 1 | wc -l)
cp "$E2E_DIR/aktuell.cfg" "$E2E_ROOT/aktuell.before"
e2e_start
e2e_wait_at 25 4 "<F1> HILFE"
e2e_keys F8
e2e_wait_for 'Wie m.chten Sie die neue CD nennen'
e2e_type "bigcd"
e2e_keys Enter
e2e_wait_for 'Bitte CD BIGCD'
e2e_keys Enter
e2e_wait_for 'Bitte warten!|FERTIG'  # a fast machine may finish before the pane is read
kill_program
if [ -e "$E2E_DIR/!2" ]; then
    [ "$(wc -l <"$E2E_DIR/BIGCD")" -eq "$entries" ] || e2e_fail "a registered archive with a half listing"
    echo "note: archiving had finished before the kill"
else
    [ -e "$E2E_DIR/BIGCD" ] && [ "$(wc -l <"$E2E_DIR/BIGCD")" -ne "$entries" ] && e2e_fail "a half listing was left behind"
    cmp -s "$E2E_DIR/aktuell.cfg" "$E2E_ROOT/aktuell.before" || e2e_fail "aktuell.cfg changed for an archive never registered"
    echo "note: killed in the middle of archiving, nothing registered"
fi
no_temporaries_after_restart

echo "PASS: kill -9 leaves files as before or complete"
