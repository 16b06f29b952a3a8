#!/usr/bin/env bash
# A CD described without FILES.BBS: a DESCRIPT.ION in one folder, only ZIP files with their
# FILE_ID.DIZ in another. F4 offers the catalogue, builds it from both, and finds a DIZ line.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
command -v bsdtar >/dev/null 2>&1 || { echo "SKIP: bsdtar is not installed"; exit 0; }
e2e_second_start

mkdir -p "$E2E_E/GAMES" "$E2E_E/TOOLS" "$E2E_ROOT/member"
printf 'DOOM.ZIP Doom 1.9 Shareware\r\n"Commander Keen 4.zip" Keen 4: Secret of the Oracle\r\n' >"$E2E_E/GAMES/DESCRIPT.ION"
printf 'PKZIP 2.04g\r\nDer Packer f\x81r DOS\r\n' >"$E2E_ROOT/member/FILE_ID.DIZ"
head -c 100000 /dev/urandom >"$E2E_ROOT/member/PKZIP.EXE"
bsdtar --format zip -cf "$E2E_E/TOOLS/PKZ204G.ZIP" -C "$E2E_ROOT/member" PKZIP.EXE FILE_ID.DIZ
head -c 3000 "$E2E_E/TOOLS/PKZ204G.ZIP" >"$E2E_E/TOOLS/BROKEN.ZIP"
printf 'CD1     \r\n' >"$E2E_DIR/!1"
printf 'E:\\GAMES\r\nE:\\TOOLS\r\nE:\\GAMES\\DESCRIPT.ION\r\nE:\\TOOLS\\BROKEN.ZIP\r\nE:\\TOOLS\\PKZ204G.ZIP\r\n' >"$E2E_DIR/CD1"
printf 'CD1     \r\n' >"$E2E_DIR/aktuell.cfg"

e2e_start
e2e_wait_at 25 4 "<F1> HILFE"
e2e_keys F4
e2e_accept_catalogue_offer CD1 'DESCRIPT.ION-Dateien und Archive' 'Ja, solche Beschreibungs-Dateien gibt es'
e2e_wait_for 'CD1-Katalog-Archiv'
e2e_expect_at 22 6 "Füge [3] Dateien zusammen"
e2e_keys Enter
e2e_wait_for 'Beim n.chsten Aufruf mit <F4>'
e2e_keys Enter
e2e_wait_at 25 4 "<F1> HILFE"
grep -q 'DOOM.ZIP     Doom 1.9 Shareware' "$E2E_DIR/CD1.DAT" || e2e_fail "the catalogue lacks the DESCRIPT.ION"

e2e_keys F4
e2e_wait_for 'Bitte geben Sie den Suchbegriff ein:'
e2e_type "k"
e2e_keys Enter
e2e_wait_at 3 34 " DATEI-SUCHE "
e2e_expect_at 5 8 "Commander Keen 4.zip Keen 4: Secret of the Oracle"
e2e_expect_at 6 8 "PKZ204G.ZIP  PKZIP 2.04g"
e2e_expect_at 7 8 "             Der Packer für DOS"
e2e_expect_at 8 8 "─────"
e2e_keys Escape
e2e_wait_at 25 4 "<F1> HILFE"
e2e_keys Escape
e2e_wait_for_exit 0
e2e_expect_terminal_restored
