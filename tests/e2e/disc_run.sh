# The run that every kind of disc drive must pass, sourced by the end-to-end tests of CD
# images and disc dumps after lib.sh:
#
#   disc_make_pegasus_iso         a small BBS-style CD as $cd_tree and $E2E_ROOT/pegasus.iso
#   (map the disc as F: in "$E2E_DIR/laufwerke.cfg")
#   disc_run_pegasus "image"      F10 sets F:, F8 archives it, F3 and F2 copy a file out of
#                                 it byte for byte, F4 builds its catalogue from the FILES.BBS
#                                 files on it and finds a term, F5 finds one over all archives

disc_make_pegasus_iso() {
    command -v genisoimage >/dev/null 2>&1 || { echo "SKIP: genisoimage is not installed"; exit 0; }
    # The CD: a file over several blocks, FILES.BBS in two directories.
    cd_tree=$E2E_ROOT/pegasus
    mkdir -p "$cd_tree/GAMES" "$cd_tree/UTIL"
    head -c 20000 /dev/urandom >"$cd_tree/GAMES/DOOM.ZIP"
    printf 'DOOM.ZIP    DOOM Shareware\r\n' >"$cd_tree/GAMES/FILES.BBS"
    printf 'PKZIP.ZIP   PKZIP 2.04g Packer\r\n' >"$cd_tree/UTIL/FILES.BBS"
    echo "Packer" >"$cd_tree/UTIL/PKZIP.ZIP"
    genisoimage -quiet -R -J -o "$E2E_ROOT/pegasus.iso" "$cd_tree" 2>/dev/null || e2e_fail "genisoimage failed"
}

# disc_run_pegasus WHAT: the whole run on the disc mapped as F:; WHAT names it in failures.
disc_run_pegasus() {
    local what=$1
    # One older archive with its catalogue, so F8 takes slot 2 and F5 searches both.
    printf 'ALTE    \r\n' >"$E2E_DIR/!1"
    printf 'E:\\ALT.ZIP\r\n' >"$E2E_DIR/ALTE"
    printf 'ALT.ZIP     Ein altes Archiv\r\n' >"$E2E_DIR/ALTE.DAT"
    printf 'ALTE    \r\n' >"$E2E_DIR/aktuell.cfg"

    e2e_start
    e2e_wait_at 25 4 "<F1> HILFE"

    # F10: the disc's letter becomes the CD-ROM drive.
    e2e_keys F10
    e2e_wait_for 'Geben Sie bitte das CD-ROM-Laufwerk an:'
    e2e_type "f:"
    e2e_wait_for '<F10> CD-ROM-Laufwerk = F:'

    # F8: the disc is archived as PEGASUS.
    e2e_keys F8
    e2e_wait_for 'Wie m.chten Sie die neue CD nennen\?'
    e2e_type "pegasus"
    e2e_keys Enter
    e2e_wait_for 'Bitte CD PEGASUS'
    e2e_keys Enter
    e2e_wait_for 'Rufen Sie nun <F3> auf'
    e2e_keys Enter
    e2e_wait_at 25 4 "<F1> HILFE"
    [ "$(tr -d '\r' <"$E2E_DIR/!2")" = "PEGASUS " ] || e2e_fail "PEGASUS is not in slot 2"
    [ "$(tr -d '\r' <"$E2E_DIR/PEGASUS")" = "$(printf 'F:\\GAMES\nF:\\UTIL\nF:\\GAMES\\DOOM.ZIP\nF:\\GAMES\\FILES.BBS\nF:\\UTIL\\FILES.BBS\nF:\\UTIL\\PKZIP.ZIP')" ] ||
        e2e_fail "the listing of the $what is wrong: $(od -c "$E2E_DIR/PEGASUS" | head -5)"

    # F3 and F2: DOOM.ZIP comes out of the disc byte for byte.
    e2e_keys F3
    e2e_wait_at 18 6 "Die geladene CD ist PEGASUS"
    e2e_type "zip"
    e2e_wait_for "<F3> kopiere \*\.ZIP"
    e2e_keys F2
    e2e_wait_at 20 8 "<ESC> ABBRUCH"
    e2e_type "doom"
    e2e_wait_at 20 46 "doom"
    e2e_keys Enter
    e2e_wait_at 22 60 " ■ KOPIERT ■"
    cmp -s "$cd_tree/GAMES/DOOM.ZIP" "$E2E_C/CDARCHIV/DOOM.ZIP" || e2e_fail "the copy differs from the file in the $what"
    e2e_keys Enter
    e2e_wait_at 20 8 "             "

    # F4: the catalogue is built from the FILES.BBS files on the disc, then searched.
    e2e_keys F4
    e2e_accept_catalogue_offer PEGASUS
    e2e_wait_for 'PEGASUS-Katalog-Archiv'
    e2e_keys Enter
    e2e_wait_for 'Beim n.chsten Aufruf mit <F4>'
    e2e_keys Enter
    e2e_wait_at 25 4 "<F1> HILFE"
    grep -q 'DOOM Shareware' "$E2E_DIR/PEGASUS.DAT" || e2e_fail "the catalogue lacks GAMES\\FILES.BBS"
    grep -q 'PKZIP 2.04g Packer' "$E2E_DIR/PEGASUS.DAT" || e2e_fail "the catalogue lacks UTIL\\FILES.BBS"
    e2e_keys F4
    e2e_wait_for 'Bitte geben Sie den Suchbegriff ein:'
    e2e_type "doom"
    e2e_keys Enter
    e2e_wait_at 3 34 " DATEI-SUCHE "
    e2e_wait_for 'DOOM.ZIP    DOOM Shareware'
    e2e_keys Escape
    e2e_wait_at 25 4 "<F1> HILFE"

    # F5: over all archives.
    e2e_keys F5
    e2e_wait_for 'Bitte geben Sie den Suchbegriff ein:'
    e2e_type "pkzip"
    e2e_keys Enter
    e2e_wait_at 3 34 " DATEI-SUCHE "
    e2e_wait_for 'PKZIP.ZIP   PKZIP 2.04g Packer'
    e2e_keys Escape
    e2e_wait_at 25 4 "<F1> HILFE"

    e2e_keys Escape
    e2e_wait_for_exit 0
    e2e_expect_terminal_restored
}
