#!/usr/bin/env bash
# The command line: --search and --locate over two archives, umlauts in the term and in the
# catalogues, no hits, wrong calls, the exit statuses, and that it changes nothing in the
# program directory. It needs no terminal; only the last case, a search while the
# full-screen program runs, uses tmux.
set -u
. "$(dirname "$0")/lib.sh"

program=${1:-}
[ -n "$program" ] && [ -x "$program" ] || e2e_fail "no built program given (got '$program')"
work=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-cli-XXXXXX")
cleanup() {
    e2e_cleanup
    chmod -R u+rwx "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# new_program_dir DIR: the program and its help file side by side.
new_program_dir() {
    mkdir -p "$1"
    cp "$program" "$1/cdarchiv"
    local help=$(dirname "$program")/rt.pth
    [ -f "$help" ] || help=$E2E_LIB_DIR/../../help/rt.pth
    cp "$help" "$1/rt.pth"
}

# Files in code page 437 with CR LF. 0x94 ö, 0x99 Ö, 0xE1 ß, 0x81 ü, 0x9A Ü, 0x1B ESC.
dir=$work/prog
new_program_dir "$dir"
long="LONG.ZIP    $(printf 'x%.0s' {1..80}) GR\x99\xe1E am Ende"  # the hit beyond column 80
printf 'ALPHA   \r\n' >"$dir/!1"
printf 'DOOM.ZIP    Das Spiel in voller Gr\x94\xe1e\r\nWIN95.ZIP   Treiber f\x81r Windows\r\n%b\r\nNOTHING.ZIP nichts\r\nESC.ZIP     \x1b[31m rot\r\nTAB.ZIP\tmit Tabulator\r\n' \
    "$long" >"$dir/ALPHA.DAT"
printf 'E:\\GAMES\\DOOM.ZIP\r\nE:\\MY DOCS\\BRIEF.TXT\r\nE:\\FILES.BBS\r\n' >"$dir/ALPHA"
printf 'BETA    \r\n' >"$dir/!3"  # slot 2 is free
# A last line without CR LF, then the DOS end-of-file mark and text behind it.
printf 'win 95 tips\r\nBETA1.ZIP   GR\x99\xe1E \x9abersicht\x1agr\x94\xe1e hinter dem Ende\r\n' >"$dir/beta.dat"
printf 'F:\\DOOM\\README.TXT\r\n' >"$dir/BETA"
printf 'GAMMA   \r\n' >"$dir/!4"  # neither catalogue nor listing
printf 'STRAY.ZIP   gr\x94\xe1e in keinem Archiv\r\n' >"$dir/STRAY.DAT"

fingerprint() { (cd "$1" && find . -printf '%p %s %m %T@\n' | sort && cat ./* 2>/dev/null | md5sum); }
before=$(fingerprint "$dir")

# expect STATUS EXPECTED_STDOUT ARGS...: the exact output (UTF-8) and exit status; on
# status 2 a message on stderr, otherwise none.
expect() {
    local status=$1 expected=$2
    shift 2
    CDARCHIV_DIR=$dir "$dir/cdarchiv" "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" = "$status" ] || e2e_fail "cdarchiv $*: status $got, expected $status ($(cat "$work/err"))"
    printf '%b' "$expected" | cmp -s - "$work/out" ||
        e2e_fail "cdarchiv $*: printed $(od -c "$work/out" | head -20), expected $(printf '%b' "$expected")"
    if [ "$status" = 2 ]; then
        grep -q '^cdarchiv: ' "$work/err" || e2e_fail "cdarchiv $*: no message on stderr"
    else
        [ -s "$work/err" ] && e2e_fail "cdarchiv $*: unexpected message $(cat "$work/err")"
    fi
    return 0
}

long_utf8="LONG.ZIP    $(printf 'x%.0s' {1..80}) GRÖßE am Ende"
# Case-blind with the umlaut pairs, whole lines, slot order then catalogue order, nothing
# behind the end-of-file mark, nothing from a catalogue of no slot.
expect 0 "ALPHA\tDOOM.ZIP    Das Spiel in voller Größe\nALPHA\t$long_utf8\nBETA\tBETA1.ZIP   GRÖßE Übersicht\n" --search größe
expect 0 "BETA\tBETA1.ZIP   GRÖßE Übersicht\n" --search=übersicht
# Blanks in the term are dropped as F5 drops them: WIN 95 finds WIN95, not "win 95".
expect 0 "ALPHA\tWIN95.ZIP   Treiber für Windows\n" --search "win 95"
# A control character in a catalogue is printed as its glyph, never sent to the terminal.
expect 0 "ALPHA\tESC.ZIP     ←[31m rot\n" --search esc.zip
# So is a TAB: the only TAB of a hit separates the archive name from the line.
expect 0 "ALPHA\tTAB.ZIP○mit Tabulator\n" --search tab.zip
[ "$(CDARCHIV_DIR=$dir "$dir/cdarchiv" --search tab.zip | cut -f2)" = "TAB.ZIP○mit Tabulator" ] || e2e_fail "cut -f2 of a hit with a TAB"
expect 0 "ALPHA\tE:\\\\GAMES\\\\DOOM.ZIP\nBETA\tF:\\\\DOOM\\\\README.TXT\n" --locate doom
expect 0 "ALPHA\tE:\\\\MY DOCS\\\\BRIEF.TXT\n" --locate "my docs"
expect 1 "" --search zzzz
expect 1 "" --locate "files.bbs x"
expect 0 "cdarchiv 1.0.0\n" --version
expect 0 "cdarchiv 1.0.0\n" -V
for call in "--bogus" "--search" "--search a b" "--locate" "-s doom" "--search=" "--version x" "--search ☃"; do
    # shellcheck disable=SC2086
    expect 2 "" $call
done
expect 2 "" --search " "
for call in --help -h; do
    CDARCHIV_DIR=$dir "$dir/cdarchiv" $call >"$work/out" || e2e_fail "$call: status $?"
    grep -q -- '--search BEGRIFF' "$work/out" && grep -q -- '--locate TEXT' "$work/out" || e2e_fail "$call shows no usage"
done
# A wrong argument is quoted in the message with its control characters as glyphs: an ESC
# or BEL from a script never reaches the terminal.
CDARCHIV_DIR=$dir "$dir/cdarchiv" $'--\e]0;x\a' 2>"$work/err"
[ $? = 2 ] || e2e_fail "a wrong option with control characters: status is not 2"
grep -q '„--←\]0;x•“' "$work/err" || e2e_fail "the wrong option is not quoted as glyphs: $(od -c "$work/err" | head)"
LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' "$work/err" && e2e_fail "control characters on stderr: $(od -c "$work/err" | head)"
[ "$(fingerprint "$dir")" = "$before" ] || e2e_fail "the program directory changed"
# An answer that cannot be written is a failure, not a quiet "found".
CDARCHIV_DIR=$dir "$dir/cdarchiv" --search größe >/dev/full 2>"$work/err"
[ $? = 2 ] || e2e_fail "a full output: status is not 2"
grep -q '^cdarchiv: Fehler beim Schreiben der Ausgabe' "$work/err" || e2e_fail "a full output: $(cat "$work/err")"

# A bare program directory: nothing found, and not one file created in it.
bare=$work/bare
new_program_dir "$bare"
bare_before=$(fingerprint "$bare")
CDARCHIV_DIR=$bare "$bare/cdarchiv" --search doom >/dev/null 2>&1
[ $? = 1 ] || e2e_fail "an empty program directory: status is not 1"
[ "$(fingerprint "$bare")" = "$bare_before" ] || e2e_fail "files were created in an empty program directory"

# Catalogues that cannot be read (a directory, a FIFO nothing writes to) are reported;
# the others are still searched, and the status is 2.
mkdir "$dir/DELTA.DAT"
printf 'DELTA   \r\n' >"$dir/!5"
mkfifo "$dir/EPSILON.DAT"
printf 'EPSILON \r\n' >"$dir/!6"
expect 2 "ALPHA\tDOOM.ZIP    Das Spiel in voller Größe\nALPHA\t$long_utf8\nBETA\tBETA1.ZIP   GRÖßE Übersicht\n" --search größe
grep -q 'DELTA.DAT' "$work/err" && grep -q 'EPSILON.DAT' "$work/err" ||
    e2e_fail "the unreadable catalogues are not named: $(cat "$work/err")"
rmdir "$dir/DELTA.DAT" && rm "$dir/!5" "$dir/EPSILON.DAT" "$dir/!6"

# No program directory yet is nothing archived yet: nothing found, and it is not created:
# neither the one CDARCHIV_DIR names nor the data directory of an installed program.
CDARCHIV_DIR=$work/missing "$dir/cdarchiv" --search doom >/dev/null 2>"$work/err"
[ $? = 1 ] || e2e_fail "a missing CDARCHIV_DIR: status is not 1"
[ -s "$work/err" ] && e2e_fail "a missing CDARCHIV_DIR: $(cat "$work/err")"
[ -e "$work/missing" ] && e2e_fail "the command line created CDARCHIV_DIR"
mkdir -p "$work/installed/bin" "$work/installed/share/cdarchiv" "$work/home"
cp "$program" "$work/installed/bin/cdarchiv"
cp "$dir/rt.pth" "$work/installed/share/cdarchiv/rt.pth"
env -u CDARCHIV_DIR -u XDG_DATA_HOME HOME="$work/home" "$work/installed/bin/cdarchiv" --locate doom >/dev/null 2>&1
[ $? = 1 ] || e2e_fail "an installed program without its data directory: status is not 1"
[ -e "$work/home/.local" ] && e2e_fail "the command line created the data directory"

# A program directory that cannot be read: status 2 and a clear message.
if [ "$(id -u)" = 0 ]; then
    command -v setpriv >/dev/null 2>&1 || e2e_fail "setpriv is not installed"
    as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
    locked=711  # others may enter but not read
else
    as_user=""
    locked=311  # the owner may enter but not read
fi
chmod 755 "$work"
chmod "$locked" "$dir"
CDARCHIV_DIR=$dir $as_user "$dir/cdarchiv" --search doom >"$work/out" 2>"$work/err"
status=$?
chmod 755 "$dir"
[ "$status" = 2 ] || e2e_fail "unreadable program directory: status $status"
grep -q '^cdarchiv: .*Programmverzeichnis' "$work/err" || e2e_fail "unreadable program directory: $(cat "$work/err")"

# While the full-screen program runs in the same program directory, the command line
# still answers.
command -v tmux >/dev/null 2>&1 || { echo "PASS: command line (no tmux: not run beside the full-screen program)"; exit 0; }
e2e_init "$program"
trap cleanup EXIT  # e2e_init set its own
e2e_second_start
cp "$dir/!1" "$dir/ALPHA.DAT" "$E2E_DIR/"
e2e_start
e2e_wait_for '<F1> HILFE'
CDARCHIV_DIR=$E2E_DIR "$E2E_DIR/cdarchiv" --search doom.zip >"$work/out" 2>"$work/err" ||
    e2e_fail "beside the full-screen program: status $? ($(cat "$work/err"))"
printf 'ALPHA\tDOOM.ZIP    Das Spiel in voller Größe\n' | cmp -s - "$work/out" ||
    e2e_fail "beside the full-screen program: $(cat "$work/out")"
e2e_keys Escape
e2e_wait_for '^E2E-EXIT:0$'
echo "PASS: command line"
