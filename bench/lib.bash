# Shared by the section scripts (sourced, not a section itself): whole-process timing and
# peak memory of a command, ours and a peer's by turns.
#   timed_run OUT COMMAND...   runs COMMAND once, its stdout into OUT; sets took (the wall
#                              time) and run_kib (its peak RSS); a function named in
#                              $before_each runs, untimed, before it; an exit status in
#                              $also_ok counts as success (grep's 1: no hit)
#   best_of N OUT COMMAND...   N runs; sets best_seconds (the shortest) and peak_kib (the
#                              largest peak RSS)
#   alternate N OURS_OUT PEER_OUT OURS PEER
#                              OURS and PEER name arrays holding two commands, run by turns
#                              (ours, peer, ours, peer, ...) N times each; sets ours_min,
#                              ours_median, ours_kib, peer_min, peer_median, peer_kib; a
#                              function named in $before_ours runs, untimed, before ours
#   pair_row WHAT PEER_NAME GOAL   the table row of the last alternate: min / median of
#                              both, the ratio of the medians (and of the minima), the peaks
#   spread_row WHAT GOAL KIB...   the table row of the spread of some peaks (lowest to
#                              highest)
#   ratio A B                  A / B with two decimals
#   mib KIB                    KIB in MiB with one decimal
#   min_of / median_of X...    of a list of numbers

now() { echo "${EPOCHREALTIME/,/.}"; }

timed_run() {
    local out=$1 start end status=0 timing
    shift
    timing=$(mktemp)
    if [ -n "${before_each:-}" ]; then "$before_each"; fi
    start=$(now)
    /usr/bin/time -q -o "$timing" -f "%M" "$@" > "$out" || status=$?
    end=$(now)
    if [ "$status" != 0 ] && [ "$status" != "${also_ok:-}" ]; then
        echo "timed_run: $* failed with status $status" >&2
        rm -f "$timing"
        return 1
    fi
    took=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')
    run_kib=$(tail -n 1 "$timing")
    rm -f "$timing"
}

min_of() { printf '%s\n' "$@" | sort -g | head -n 1; }
median_of() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

best_of() {
    local runs=$1 out=$2
    shift 2
    local times=()
    peak_kib=0
    for _ in $(seq "$runs"); do
        timed_run "$out" "$@" || return 1
        times+=("$took")
        peak_kib=$(( run_kib > peak_kib ? run_kib : peak_kib ))
    done
    best_seconds=$(min_of "${times[@]}")
}

alternate() {
    local runs=$1 ours_out=$2 peer_out=$3
    local -n ours_command=$4 peer_command=$5
    local ours_times=() peer_times=()
    ours_kib=0
    peer_kib=0
    for _ in $(seq "$runs"); do
        if [ -n "${before_ours:-}" ]; then "$before_ours"; fi
        timed_run "$ours_out" "${ours_command[@]}" || return 1
        ours_times+=("$took")
        ours_kib=$(( run_kib > ours_kib ? run_kib : ours_kib ))
        timed_run "$peer_out" "${peer_command[@]}" || return 1
        peer_times+=("$took")
        peer_kib=$(( run_kib > peer_kib ? run_kib : peer_kib ))
    done
    ours_min=$(min_of "${ours_times[@]}")
    ours_median=$(median_of "${ours_times[@]}")
    peer_min=$(min_of "${peer_times[@]}")
    peer_median=$(median_of "${peer_times[@]}")
}

pair_row() {
    local what=$1 peer_name=$2 goal=$3
    awk -v w="$what" -v p="$peer_name" -v g="$goal" -v om="$ours_min" -v od="$ours_median" -v pm="$peer_min" \
        -v pd="$peer_median" -v ok="$ours_kib" -v pk="$peer_kib" 'BEGIN {
        printf "| %s | %.4f / %.4f s | %s %.4f / %.4f s | %.2f (min %.2f) | %.1f MiB (peer %.1f MiB) | %s |\n",
               w, om, od, p, pm, pd, od / pd, om / pm, ok / 1024, pk / 1024, g
    }'
}

spread_row() {
    local what=$1 goal=$2 low high
    shift 2
    low=$(printf '%s\n' "$@" | sort -n | head -1)
    high=$(printf '%s\n' "$@" | sort -n | tail -1)
    printf '| %s | | | | %s to %s MiB, %d KiB apart | %s |\n' "$what" "$(mib "$low")" "$(mib "$high")" $((high - low)) "$goal"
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
