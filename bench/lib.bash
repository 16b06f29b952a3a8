# Shared by the section scripts (sourced, not a section itself): whole-process timing and
# peak memory of a command, best of several runs.
#   best_of N OUT COMMAND...   runs COMMAND N times, its stdout into OUT; sets best_seconds
#                              (the shortest wall time) and peak_kib (the largest peak RSS)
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
        start=$(now)
        /usr/bin/time -o "$timing" -f "%M" "$@" > "$out"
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
