#!/usr/bin/env bash
# A build tree is never the program directory: the program started from one keeps its
# files in the user's data directory ($XDG_DATA_HOME/cdarchiv, else
# ~/.local/share/cdarchiv), so deleting the build tree loses no archive. The archives an
# earlier version kept in the build tree move there on the first start, with a notice.
set -u
. "$(dirname "$0")/lib.sh"
e2e_init "${1:-}"
e2e_second_start  # the program directory of an earlier version: the build tree

build=$E2E_ROOT/build
home=$E2E_ROOT/home
data=$home/.local/share/cdarchiv
mv "$E2E_DIR" "$build"
rm "$build/cdarchiv.portable"
printf 'E:\\DOOM.ZIP\r\n' >"$build/PEGASUS"
printf 'DOOM.ZIP    Doom\r\n' >"$build/PEGASUS.DAT"
printf 'CMake\n' >"$build/CMakeCache.txt"
mkdir -p "$home"
E2E_LAUNCH="env -u CDARCHIV_DIR -u XDG_DATA_HOME HOME='$home' "
E2E_RUN=$build/cdarchiv

e2e_start
e2e_wait_for 'ARCHIVE UMGEZOGEN'
e2e_wait_for 'Die Archive aus dem Build-Verzeichnis liegen jetzt in'
e2e_wait_for "$data"
e2e_keys Enter
e2e_wait_at 25 4 "<F1> HILFE"
e2e_keys Escape
e2e_wait_for_exit 0
for name in '!1' PEGASUS PEGASUS.DAT cdrom.cfg ziel.cfg archiv.nr aktuell.cfg laufwerke.cfg; do
    [ -f "$data/$name" ] || e2e_fail "$name was not moved into $data"
    [ -e "$build/$name" ] && e2e_fail "$name is still in the build tree"
done
[ -f "$build/CMakeCache.txt" ] && [ -f "$build/rt.pth" ] || e2e_fail "the build tree lost its own files"
e2e_stop

# rm -rf build, a new build: the archive is still there, and no notice comes again.
saved=$E2E_ROOT/saved-program
cp "$build/cdarchiv" "$saved"
cp "$build/rt.pth" "$E2E_ROOT/saved-help"
rm -rf "$build"
mkdir "$build"
cp "$saved" "$build/cdarchiv"
cp "$E2E_ROOT/saved-help" "$build/rt.pth"
E2E_LAUNCH="env -u CDARCHIV_DIR -u XDG_DATA_HOME HOME='$home' "
e2e_start
e2e_wait_at 25 4 "<F1> HILFE"
e2e_screen | grep -q 'ARCHIVE UMGEZOGEN' && e2e_fail "the notice came again"
e2e_keys F7
e2e_wait_for 'PEGASUS'
e2e_keys Escape
e2e_wait_at 25 4 "<F1> HILFE"
e2e_keys Escape
e2e_wait_for_exit 0
[ -z "$(ls -A "$build" | grep -vx -e cdarchiv -e rt.pth)" ] || e2e_fail "the program wrote into the build tree: $(ls -A "$build")"
echo "PASS: data directory outside the build tree"
