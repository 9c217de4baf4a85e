#!/usr/bin/env bash
# π(N) in a fresh process, ours beside the primesieve library, on all cores:
#   bench/pi_fresh_process.sh [BUILD_FOLDER]        (default: build)
# bench_sieve times warm calls repeated in one process; a user of the
# program counts once in a process that has just started, so this times
# whole processes: ROUNDS rounds (default 7), each one run of ours and one
# of primesieve's in turn, so that the load of a shared machine falls on
# both alike. Printed: the medians of wall and CPU seconds (user + system,
# by /usr/bin/time) and the ratios ours/primesieve. N (default 10^11) and
# THREADS (default 0, every core) are read from the environment.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=$(cd "${1:-build}" && pwd)
rounds=${ROUNDS:-7}
n=${N:-100000000000}
threads=${THREADS:-0}

cli=$build/bench/bench_pi_cli
[ -x "$cli" ] || { echo "missing $cli: build the benchmarks first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "missing /usr/bin/time (Debian's time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

: >"$work/samples"
for round in $(seq "$rounds"); do
    for side in ours primesieve; do
        /usr/bin/time -f '%e %U %S' -o "$work/time" "$cli" "$side" "$n" "$threads" >"$work/$side.count"
        read -r wall user sys <"$work/time"
        echo "$side $wall $(echo "$user + $sys" | bc)" >>"$work/samples"
        echo "round $round: $side: $wall s wall, $user + $sys s CPU" >&2
    done
    cmp -s "$work/ours.count" "$work/primesieve.count" || { echo "the counts disagree" >&2; exit 1; }
done

echo
echo "π($n) in a fresh process, threads $threads (0: every core): medians of $rounds rounds"
awk '
    { wall[$1] = wall[$1] " " $2; cpu[$1] = cpu[$1] " " $3 }
    function median(list,    v, n, i, j, t) {
        n = split(list, v, " ")
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
        return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    END {
        ow = median(wall["ours"]); oc = median(cpu["ours"]); pw = median(wall["primesieve"]); pc = median(cpu["primesieve"])
        printf "%-12s %10s %10s\n", "", "wall s", "cpu s"
        printf "%-12s %10.3f %10.3f\n", "ours", ow, oc
        printf "%-12s %10.3f %10.3f\n", "primesieve", pw, pc
        printf "%-12s %10.2f %10.2f\n", "ratio", ow / pw, oc / pc
    }' "$work/samples"
