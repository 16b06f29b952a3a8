#!/usr/bin/env bash
# Section: the lookups in an archive's listing, as the program runs them, against
# `LC_ALL=C grep -m1 -F -i` of the same text on the same listing, both as whole processes
# in the same run, warm cache, by turns, 5 runs each:
#   - F2: the typed name looked up as "\ZIELDAT.ZIP" and the file found copied;
#   - F4's catalogue check for an archive without a catalogue: the listing searched for a
#     line that names a source of a catalogue (a FILES.BBS, a DESCRIPT.ION, an archive
#     with a FILE_ID.DIZ), the offer to build the catalogue declined; grep gets the same
#     rule as one extended pattern.
# The name stands on the last of 200,001, 2,000,001 and 20,000,001 lines, the FILES.BBS on
# the line before, so the whole listing is read; then the same listing behind one line of
# 50 MB. Goals: at most 1.5 times grep (the catalogue check 1.0); peak memory flat within
# 1 MiB from the smallest listing to the largest, also with the long line, and under 16 MiB.
set -euo pipefail
source "$(dirname "$0")/lib.bash"

driver=${BENCH_BIN:?the directory of the benchmark drivers}/lookup_bench
[ -x "$driver" ] || { echo "lookup.sh: $driver is missing" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-bench-lookup-XXXXXX")
trap 'rm -rf "$work"' EXIT
copy_peaks=()
check_peaks=()

# The lines the catalogue check looks for, as one pattern: a FILES.BBS anywhere in the
# line, a DESCRIPT.ION, or an archive the build reads (ZIP, LZH, LHA, RAR, 7Z, CAB).
cr=$'\r'
sources="FILES\\.BBS|[\\]DESCRIPT\\.ION${cr}?\$|[^\\]\\.(ZIP|LZH|LHA|RAR|7Z|CAB)${cr}?\$"

# pair LABEL DIR OURS_MODE OURS_ARG GREP_OPTION TEXT WANTED_LINE: ours and grep by turns, 5
# runs each; grep must find WANTED_LINE; sets ours_kib for the spread.
pair() {
    local label=$1 dir=$2 mode=$3 arg=$4 option=$5 text=$6 wanted=$7
    local ours=("$driver" "$mode" "$dir" ${arg:+"$arg"})
    local peer=(env LC_ALL=C grep -m1 "$option" -i -- "$text" "$dir/prog/CD1")
    alternate 5 "$work/ours.out" "$work/grep.out" ours peer
    [ "$(tr -d '\r' < "$work/grep.out")" = "$wanted" ] || { echo "lookup.sh: grep found $(cat "$work/grep.out")" >&2; exit 1; }
    pair_row "$label" "grep -m1 $option -i" "$goal"
}

# rows WHAT LINES [LONG_MB]: the F2 row and the catalogue check row for one listing.
rows() {
    local what=$1 lines=$2 long=${3:-} dir=$work/listing
    rm -rf "$dir"
    "$driver" make "$dir" "$lines" $long
    cat "$dir/prog/CD1" > /dev/null  # warm the cache

    goal="<= 1.5" pair "F2 lookup, name on the last of $what" "$dir" copy zieldat -F '\ZIELDAT.ZIP' 'E:\LETZTE\ZIELDAT.ZIP'
    cmp -s "$dir/ZIEL/ZIELDAT.ZIP" "$dir/cd/LETZTE/ZIELDAT.ZIP" || { echo "lookup.sh: the file found was not copied" >&2; exit 1; }
    copy_peaks+=("$ours_kib")

    goal="<= 1.0" pair "F4 catalogue check, the first source next to last of $what" "$dir" check "" -E "$sources" 'E:\LETZTE\FILES.BBS'
    check_peaks+=("$ours_kib")
    rm -rf "$dir"
}

# spread LABEL KIB...: the row of the spread of some peaks.
spread() {
    local label=$1 low high
    shift
    low=$(printf '%s\n' "$@" | sort -n | head -1)
    high=$(printf '%s\n' "$@" | sort -n | tail -1)
    printf '| %s peak memory, 200,001 to 20,000,001 lines and a 50 MB line | | | | %s to %s MiB, %d KiB apart | flat within 1 MiB, < 16 MiB |\n' \
        "$label" "$(mib "$low")" "$(mib "$high")" $((high - low))
}

rows "200,001 lines" 200001
rows "2,000,001 lines" 2000001
rows "20,000,001 lines" 20000001
rows "2,000,001 lines behind a line of 50 MB" 2000001 50
spread "F2 lookup" "${copy_peaks[@]}"
spread "F4 catalogue check" "${check_peaks[@]}"
