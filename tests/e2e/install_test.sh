#!/usr/bin/env bash
# An installed program: `cmake --install BUILD --prefix P` puts the program in P/bin, its
# help file in P/share/cdarchiv, and its man pages (English, German) and documents below
# P/share. Started by an unprivileged user with a home of its own, it keeps that user's
# files in ~/.local/share/cdarchiv (made on the first start), leads through the first-start
# guidance and shows its own help on F1, never a help file of the
# current directory; nothing is written into P or into the current directory.
set -u
program=${1:?the built program}
command -v cmake >/dev/null 2>&1 || { echo "SKIP: cmake is not installed"; exit 0; }
. "$(dirname "$0")/lib.sh"
e2e_init "$program"

prefix=$E2E_ROOT/prefix
cmake --install "$(dirname "$program")" --prefix "$prefix" >/dev/null || e2e_fail "install failed"
[ -x "$prefix/bin/cdarchiv" ] && [ -f "$prefix/share/cdarchiv/rt.pth" ] ||
    e2e_fail "$prefix lacks bin/cdarchiv or share/cdarchiv/rt.pth"
[ -e "$prefix/bin/rt.pth" ] && e2e_fail "the help file was installed beside the program"
for file in share/man/man1/cdarchiv.1.gz share/man/de/man1/cdarchiv.1.gz share/doc/cdarchiv/copyright \
    share/doc/cdarchiv/changelog.gz share/doc/cdarchiv/README.md; do
    [ -f "$prefix/$file" ] || e2e_fail "$prefix lacks $file"
done

touch "$E2E_ROOT/installed"
home=$E2E_ROOT/home
mkdir -p "$home"
# A foreign help file where the program is started (the temporary root) is never shown.
printf '@@ Das erste Mal\r\nFREMDE HILFE\r\n' >"$E2E_ROOT/rt.pth"
chmod 755 "$E2E_ROOT"
# The temporary root's entries but the test's own tmux and stty files.
root_entries() { (cd "$E2E_ROOT" && ls -A | grep -vx -e tmux.conf -e stty.before -e stty.after | sort); }
before=$(root_entries)
launch="env -u CDARCHIV_DIR -u XDG_DATA_HOME HOME='$home' "
if [ "$(id -u)" = 0 ]; then
    command -v setpriv >/dev/null 2>&1 || { echo "SKIP: setpriv is not installed"; exit 0; }
    chown 65534:65534 "$home"
    launch+="setpriv --reuid=65534 --regid=65534 --clear-groups "
fi
chmod -R a+rX "$prefix"
E2E_LAUNCH=$launch
E2E_RUN=$prefix/bin/cdarchiv

e2e_start
for line in "Beim ersten Mal helfe ich Ihnen" "Wählen Sie zunächst den Menüpunkt" "Richten Sie danach mit <F9>"; do
    e2e_wait_for "$line"
    e2e_keys Enter
done
e2e_wait_at 20 8 "<F8>  zum Archivieren der ersten CD aufrufen."
# The places of this computer below it, in the 49 columns after their labels: a longer
# path gives up its start for "...".
shown_path() { if [ ${#1} -le 49 ]; then printf '%s' "$1"; else printf '...%s' "${1: -46}"; fi; }
e2e_expect_at 22 8 "Programmverzeichnis: $(shown_path "$home/.local/share/cdarchiv")"
e2e_expect_at 23 8 "Laufwerke:           $(shown_path "$home/.local/share/cdarchiv/laufwerke.cfg")"
e2e_keys F1
e2e_wait_for ' RT-HILFE '
e2e_wait_for 'cdarchiv merkt sich die Pfadlisten'
e2e_screen | grep -q 'FREMDE HILFE' && e2e_fail "the help file of the current directory was shown"
e2e_keys Escape
e2e_wait_at 4 6 "<F10> CD-ROM-Laufwerk = E:"
e2e_keys Escape
e2e_wait_for_exit 0
e2e_expect_terminal_restored

data=$home/.local/share/cdarchiv
for name in cdrom.cfg ziel.cfg archiv.nr aktuell.cfg laufwerke.cfg; do
    [ -f "$data/$name" ] || e2e_fail "$name is not in $data"
done
[ "$(stat -c %u "$data")" = "$(stat -c %u "$home")" ] || e2e_fail "$data does not belong to the user"
[ -d "$home/CDARCHIV" ] || e2e_fail "C:\\CDARCHIV was not made in the user's home"
[ "$(find "$prefix" -newer "$E2E_ROOT/installed" -type f | wc -l)" = 0 ] ||
    e2e_fail "something was written into the installation"
[ "$before" = "$(root_entries)" ] || e2e_fail "something was written into the current directory"
echo "PASS: installed program"
