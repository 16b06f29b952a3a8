#!/usr/bin/env bash
# The Debian package: `cpack -G DEB` in the build directory makes it with its library
# dependencies declared (those it links and those it loads when first used) and the
# program stripped as Debian strips; it holds the program, its help file, the man page in
# English and in German (which man renders without a warning, each for its language), the
# bash completion, the copyright file, the changelog and the README, and lintian reports
# no error and no warning on it. Unpacked into a fresh directory with dpkg -x, the program
# runs from there and shows the help file it brought.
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
    ./usr/share/man/de/man1/cdarchiv.1.gz ./usr/share/bash-completion/completions/cdarchiv \
    ./usr/share/doc/cdarchiv/copyright ./usr/share/doc/cdarchiv/changelog.gz ./usr/share/doc/cdarchiv/README.md; do
    grep -qx -- "$file" <<<"$contents" || e2e_fail "the package lacks $file"
done

# Debian's own checker finds nothing to warn of (its notes on hardening concern the
# optimised build only, which this test build is not). It takes a few seconds, so it runs
# beside the rest of the test and is waited for at the end.
lintian_pid=
if command -v lintian >/dev/null 2>&1; then
    lintian --fail-on error,warning "$deb" >"$E2E_ROOT/lintian.txt" 2>&1 &
    lintian_pid=$!
fi

root=$E2E_ROOT/unpacked
dpkg -x "$deb" "$root" || e2e_fail "dpkg -x failed"
sections=$(readelf -S "$root/usr/bin/cdarchiv")
for section in .symtab .comment; do
    grep -qF " $section " <<<"$sections" && e2e_fail "the program in the package keeps its $section section"
done
# The copyright file is in Debian's machine-readable form and holds the licence.
head -1 "$root/usr/share/doc/cdarchiv/copyright" |
    grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    e2e_fail "the copyright file is not in the machine-readable form"
grep -qF 'Permission is hereby granted' "$root/usr/share/doc/cdarchiv/copyright" || e2e_fail "the copyright file lacks the licence"

version=$(dpkg-deb -f "$deb" Version)
[ "$("$root/usr/bin/cdarchiv" --version)" = "cdarchiv $version" ] || e2e_fail "--version of the unpacked program"
home=$E2E_ROOT/home
mkdir -p "$home"
env -u CDARCHIV_DIR -u XDG_DATA_HOME HOME="$home" "$root/usr/bin/cdarchiv" -h >"$E2E_ROOT/help.txt" ||
    e2e_fail "-h of the unpacked program failed"
grep -qxF "Programmverzeichnis: $home/.local/share/cdarchiv" "$E2E_ROOT/help.txt" ||
    e2e_fail "-h does not name the program directory: $(tail -3 "$E2E_ROOT/help.txt")"

# Each man page renders, without a warning, with the sections a user looks for, and `man`
# picks the German one for German and the English one otherwise.
man_page() { # PAGE OUT: renders PAGE into OUT, failing on any warning
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$1" >"$2" 2>"$2.err" ||
        e2e_fail "man -l $1 failed: $(cat "$2.err")"
    [ -s "$2.err" ] && e2e_fail "man -l $1 warns: $(cat "$2.err")"
}
man_page "$root/usr/share/man/de/man1/cdarchiv.1.gz" "$E2E_ROOT/man.de.txt"
man_page "$root/usr/share/man/man1/cdarchiv.1.gz" "$E2E_ROOT/man.txt"
for heading in NAME ÜBERSICHT TASTEN BEFEHLSZEILE DATEIEN UMGEBUNG EXIT-STATUS; do
    grep -q "^$heading" "$E2E_ROOT/man.de.txt" || e2e_fail "the German man page has no section $heading"
done
for heading in NAME SYNOPSIS KEYS "COMMAND LINE" FILES ENVIRONMENT "EXIT STATUS"; do
    grep -q "^$heading" "$E2E_ROOT/man.txt" || e2e_fail "the English man page has no section $heading"
done
for word in --archive --copy --shelf --dir --json --no-catalogue CDARCHIV_DIR cdarchiv.portable laufwerke.cfg; do
    for page in man.txt man.de.txt; do
        grep -q -- "$word" "$E2E_ROOT/$page" || e2e_fail "$page does not mention $word"
    done
done
for language in de:de/man1 en:man1 "":man1; do
    found=$(MANPATH=$root/usr/share/man LC_ALL=C.UTF-8 LANGUAGE=${language%%:*} man -w cdarchiv 2>&1)
    [ "$found" = "$root/usr/share/man/${language#*:}/cdarchiv.1.gz" ] ||
        e2e_fail "man cdarchiv for language '${language%%:*}' gives $found"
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
if [ -n "$lintian_pid" ]; then
    wait "$lintian_pid" || e2e_fail "lintian: $(grep -v 'root privileges' "$E2E_ROOT/lintian.txt")"
fi
echo "PASS: Debian package"
