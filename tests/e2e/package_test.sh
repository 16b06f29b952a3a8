#!/usr/bin/env bash
# The Debian package: `cpack -G DEB` in the build directory makes it with its library
# dependencies declared (those it links and those it loads when first used) and the
# program stripped; it holds the program, its help file, the
# German man page (which man renders without a warning), the bash completion, the licence
# and the README. Unpacked into a fresh directory with dpkg -x, the program runs from there
# and shows the help file it brought.
set -u
program=${1:?the built program}
for tool in cpack dpkg-deb dpkg-shlibdeps man readelf; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 0; }
done
. "$(dirname "$0")/lib.sh"
e2e_init "$program"
build=$(cd "$(dirname "$program")" && pwd)

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$E2E_ROOT/package" >"$E2E_ROOT/cpack.log" 2>&1 ||
    e2e_fail "cpack failed: $(tail -20 "$E2E_ROOT/cpack.log")"
debs=("$E2E_ROOT"/package/cdarchiv_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || e2e_fail "no single package made: ${debs[*]}"
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libarchive13 liblzma5 libcdio19; do
    grep -q "$library" <<<"$depends" || e2e_fail "the package does not depend on $library: $depends"
done
grep -q libasound2 <<<"$(dpkg-deb -f "$deb" Recommends)" || e2e_fail "the package does not recommend libasound2"

contents=$(dpkg -c "$deb" | awk '{print $NF}')
for file in ./usr/bin/cdarchiv ./usr/share/cdarchiv/rt.pth ./usr/share/man/man1/cdarchiv.1.gz \
    ./usr/share/bash-completion/completions/cdarchiv ./usr/share/doc/cdarchiv/LICENSE \
    ./usr/share/doc/cdarchiv/copyright ./usr/share/doc/cdarchiv/README.md; do
    grep -qx -- "$file" <<<"$contents" || e2e_fail "the package lacks $file"
done

root=$E2E_ROOT/unpacked
dpkg -x "$deb" "$root" || e2e_fail "dpkg -x failed"
readelf -S "$root/usr/bin/cdarchiv" | grep -q '\.symtab' && e2e_fail "the program in the package is not stripped"

version=$(dpkg-deb -f "$deb" Version)
[ "$("$root/usr/bin/cdarchiv" --version)" = "cdarchiv $version" ] || e2e_fail "--version of the unpacked program"
home=$E2E_ROOT/home
mkdir -p "$home"
env -u CDARCHIV_DIR -u XDG_DATA_HOME HOME="$home" "$root/usr/bin/cdarchiv" -h >"$E2E_ROOT/help.txt" ||
    e2e_fail "-h of the unpacked program failed"
grep -qxF "Programmverzeichnis: $home/.local/share/cdarchiv" "$E2E_ROOT/help.txt" ||
    e2e_fail "-h does not name the program directory: $(tail -3 "$E2E_ROOT/help.txt")"

# The man page renders, without a warning, with the sections a user looks for.
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$root/usr/share/man/man1/cdarchiv.1.gz" \
    >"$E2E_ROOT/man.txt" 2>"$E2E_ROOT/man.err" || e2e_fail "man -l failed: $(cat "$E2E_ROOT/man.err")"
[ -s "$E2E_ROOT/man.err" ] && e2e_fail "man -l warns: $(cat "$E2E_ROOT/man.err")"
for heading in NAME ÜBERSICHT TASTEN BEFEHLSZEILE DATEIEN UMGEBUNG EXIT-STATUS; do
    grep -q "^$heading" "$E2E_ROOT/man.txt" || e2e_fail "the man page has no section $heading"
done
for word in --archive --copy --shelf --dir --json --no-catalogue CDARCHIV_DIR cdarchiv.portable laufwerke.cfg; do
    grep -q -- "$word" "$E2E_ROOT/man.txt" || e2e_fail "the man page does not mention $word"
done

# The bash completion completes the options.
completed=$(bash --norc --noprofile -c ". '$root/usr/share/bash-completion/completions/cdarchiv'
    COMP_WORDS=(cdarchiv --sea); COMP_CWORD=1; _cdarchiv; echo \"\${COMPREPLY[*]}\"")
[ "$completed" = "--search" ] || e2e_fail "the completion of --sea gave '$completed'"

# The unpacked program in a terminal: its first start, and F1 with the help it brought.
E2E_LAUNCH="env -u CDARCHIV_DIR -u XDG_DATA_HOME HOME='$home' "
E2E_RUN=$root/usr/bin/cdarchiv
e2e_start
for line in "Beim ersten Mal helfe ich Ihnen" "Wählen Sie zunächst den Menüpunkt" "Richten Sie danach mit <F9>"; do
    e2e_wait_for "$line"
    e2e_keys Enter
done
e2e_keys F1
e2e_wait_for ' RT-HILFE '
e2e_wait_for 'cdarchiv merkt sich die Pfadlisten'
e2e_keys Escape
e2e_wait_at 4 6 "<F10> CD-ROM-Laufwerk = E:"
e2e_keys Escape
e2e_wait_for_exit 0
e2e_expect_terminal_restored
[ -f "$home/.local/share/cdarchiv/laufwerke.cfg" ] || e2e_fail "the unpacked program kept no files in the data directory"
echo "PASS: Debian package"
