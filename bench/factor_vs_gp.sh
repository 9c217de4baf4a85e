#!/usr/bin/env bash
# Factoring beside PARI/GP's factorint, whole processes timed in one run:
#   bench/factor_vs_gp.sh [BUILD_FOLDER]        (default: build)
# The rows: semiprimes of 30, 40, 50, 60 and 70 digits (two primes of equal
# length, drawn by GP from the seed SEED, default 1), 2^137 − 1, 2^149 − 1
# and three random 45-digit numbers. ROUNDS rounds (default 3) each run, row
# by row, bench_factor_cli on every core, bench_factor_cli on one thread and
# gp -q on factorint, in that order, so that the load of a shared machine
# falls on all three alike; both sides' factors must agree. Printed: the
# medians of the wall times and the ratios ours/gp (below 1: ours is
# faster), beside the goals (all cores faster than gp from 40 digits on,
# one core within 2×). ROWS=regex keeps only the rows whose name matches.
# GP comes from Debian's pari-gp, installed by tools/dev when missing.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=$(cd "${1:-build}" && pwd)
rounds=${ROUNDS:-3}
seed=${SEED:-1}
rows=${ROWS:-.}

ours=$build/bench/bench_factor_cli
[ -x "$ours" ] || { echo "missing $ours: build the benchmarks first" >&2; exit 1; }
command -v gp >/dev/null || tools/dev packages pari-gp
gp() { command gp -q -f -D colors=no -D parisizemax=2000000000 "$@"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The numbers, "name n" a line.
gp >"$work/numbers" <<EOF
setrand($seed);
semi(d) = my(lo = sqrtint(10^(d-1)) + 1, hi = 10^(d/2)); randomprime([lo, hi]) * randomprime([lo, hi]);
foreach([30, 40, 50, 60, 70], d, print("semiprime-", d, " ", semi(d)));
print("2^137-1 ", 2^137 - 1);
print("2^149-1 ", 2^149 - 1);
for(i = 1, 3, print("random-45-", i, " ", random([10^44, 10^45 - 1])));
EOF

# One timed run: prints the seconds, leaves the factors in $work/out.
timed() {
    local start end
    start=$(date +%s%N)
    "$@" >"$work/out"
    end=$(date +%s%N)
    echo "scale=3; ($end - $start) / 1000000000" | bc
}
gp_factor() {
    echo "f = factorint($1); for(i = 1, #f~, print(f[i, 1], \" \", f[i, 2]))" | gp
}

cores=$(nproc)
: >"$work/samples"
for round in $(seq "$rounds"); do
    while read -r name n; do
        [[ $name =~ $rows ]] || continue
        t_all=$(timed "$ours" "$n" 0)
        cp "$work/out" "$work/ours"
        t_one=$(timed "$ours" "$n" 1)
        cmp -s "$work/out" "$work/ours" || { echo "$name: one thread disagrees" >&2; exit 1; }
        t_gp=$(timed gp_factor "$n")
        cmp -s "$work/out" "$work/ours" || {
            echo "$name: gp and ours disagree:" >&2
            paste "$work/ours" "$work/out" >&2
            exit 1
        }
        echo "$name ${#n} $t_all $t_one $t_gp" >>"$work/samples"
        echo "round $round: $name: all cores $t_all s, one $t_one s, gp $t_gp s" >&2
    done <"$work/numbers"
done

echo
echo "Factoring beside PARI/GP factorint: medians of $rounds rounds, wall seconds;"
echo "ours on all $cores cores and on one, ratio ours/gp (goal: all < 1 from 40 digits, one < 2)."
printf '%-14s %6s %10s %10s %10s %9s %9s\n' row digits ours-all ours-1 gp all/gp 1/gp
awk '
    { key = $1; digits[key] = $2; a[key] = a[key] " " $3; o[key] = o[key] " " $4; g[key] = g[key] " " $5
      if (!(key in seen)) { seen[key] = 1; order[++count] = key } }
    function median(list,    v, n, i, j, t) {
        n = split(list, v, " ")
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
        return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    END {
        for (k = 1; k <= count; k++) {
            key = order[k]; ma = median(a[key]); mo = median(o[key]); mg = median(g[key])
            printf "%-14s %6d %10.3f %10.3f %10.3f %9.2f %9.2f\n", key, digits[key], ma, mo, mg, ma / mg, mo / mg
        }
    }' "$work/samples"
