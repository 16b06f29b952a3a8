# Shared by the section scripts (sourced, not a section itself): whole-process timing and
# peak memory of a command, best of several runs.
#   best_of N OUT COMMAND...   runs COMMAND N times, its stdout into OUT; sets best_seconds
#                              (the shortest wall time) and peak_kib (the largest peak RSS);
#                              a function named in $before_each runs, untimed, before each run;
#                              an exit status in $also_ok counts as success (grep's 1: no hit)
#   ratio A B                  A / B with two decimals
#   mib KIB                    KIB in MiB with one decimal

now() { echo "${EPOCHREALTIME/,/.}"; }

best_of() {
    local runs=$1 out=$2 start end took kib
    shift 2
    best_seconds=
    peak_kib=0
    local timing
    timing=$(mktemp)
    for _ in $(seq "$runs"); do
        if [ -n "${before_each:-}" ]; then "$before_each"; fi
        start=$(now)
        local status=0
        /usr/bin/time -q -o "$timing" -f "%M" "$@" > "$out" || status=$?
        if [ "$status" != 0 ] && [ "$status" != "${also_ok:-}" ]; then
            echo "best_of: $* failed with status $status" >&2
            return 1
        fi
        end=$(now)
        took=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')
        kib=$(tail -n 1 "$timing")
        best_seconds=$(awk -v t="$took" -v b="${best_seconds:-1e9}" 'BEGIN { print (t < b ? t : b) }')
        peak_kib=$(( kib > peak_kib ? kib : peak_kib ))
    done
    rm -f "$timing"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

# make_tree DIR TOP MID LOW FILES: TOP x MID x LOW directories (LOW 0: two levels only)
# with FILES files in each lowest one, mixed-case names as on a shareware CD.
make_tree() {
    local dir=$1 top=$2 mid=$3 low=$4 files=$5
    mkdir -p "$dir"
    (
        cd "$dir"
        awk -v t="$top" -v m="$mid" -v l="$low" 'BEGIN {
            for (a = 1; a <= t; a++) for (b = 1; b <= m; b++) {
                if (l == 0) printf "Gruppe%04d/Teil_%02d\n", a, b
                else for (c = 1; c <= l; c++) printf "Gruppe%04d/Teil_%02d/sub%02d\n", a, b, c
            }
        }' | xargs mkdir -p
        awk -v t="$top" -v m="$mid" -v l="$low" -v f="$files" 'BEGIN {
            for (a = 1; a <= t; a++) for (b = 1; b <= m; b++) for (c = 1; c <= (l == 0 ? 1 : l); c++) {
                d = l == 0 ? sprintf("Gruppe%04d/Teil_%02d", a, b) : sprintf("Gruppe%04d/Teil_%02d/sub%02d", a, b, c)
                for (i = 1; i <= f; i++) printf "%s/Datei%03d.ZIP\n", d, i
            }
        }' | xargs touch
    )
}
