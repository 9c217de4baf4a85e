#!/usr/bin/env bash
# Factoring beside the peers, whole processes timed in one interleaved run:
#   bench/factor_vs_peers.sh [BUILD_FOLDER]        (default: build)
# Ours (bench_factor_cli) beside PARI/GP's factorint and FLINT's
# fmpz_factor and qsieve_factor (peers/flint_factor.c, compiled here) on
# rows of balanced semiprimes (two primes of half the length, drawn by GP
# from SEED, default 1), unbalanced products, three 25-digit primes and
# Mersenne numbers. qsieve_factor runs on the balanced rows only (it is a
# sieve, not a whole factoring). Each program's factors must agree with
# GP's.
#
# MODES (default "one all"):
#   one: every program on one thread, pinned to one core; ROUNDS lanes
#        (default 3) run at once, lane i pinned to core i of PIN_CORES
#        (default 2,3,4), each through all rows in its own rotated order of
#        the programs, so that a lane's load falls on all programs alike.
#   all: ours and FLINT on every core, gp as it is (one thread), ALL_ROUNDS
#        rounds one after the other (default 1; the machine is shared).
# ROWS=regex keeps the rows whose name matches; ONE_ROWS and ALL_ROWS
# (regexes) choose the rows of each mode (the long ones by default on all
# cores only). LIMIT (seconds, default 900) ends a program that runs
# longer; it is then shown as ">LIMIT".
#
# Printed per row and mode: the median wall seconds of each program, the
# fastest peer, and ours divided by it (below 1: ours is faster), beside
# the aims: one core ≤ 0.8 on the balanced rows of 50 to 80 digits, all
# cores ≤ 0.5 everywhere, an 80-digit semiprime under a minute on all cores.
# The peers come from Debian's pari-gp and libflint-dev, installed by
# tools/dev when missing.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=$(cd "${1:-build}" && pwd)
seed=${SEED:-1}
rows=${ROWS:-.}
modes=${MODES:-one all}
rounds=${ROUNDS:-3}
all_rounds=${ALL_ROUNDS:-1}
pin_cores=${PIN_CORES:-2,3,4}
one_rows=${ONE_ROWS:-^(balanced-(50|55|60|65|70)|unbalanced-20x50|unbalanced-25x45|mersenne-.*)$}
all_rows=${ALL_ROWS:-.}
limit=${LIMIT:-900}

ours=$build/bench/bench_factor_cli
[ -x "$ours" ] || { echo "missing $ours: build the benchmarks first" >&2; exit 1; }
command -v gp >/dev/null && [ -f /usr/include/flint/qsieve.h ] ||
    tools/dev packages pari-gp libflint-dev
gp() { command gp -q -f -D colors=no -D parisizemax=2000000000 "$@"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/flint_factor" bench/peers/flint_factor.c -lflint -lgmp

# The numbers, "name n" a line, and each one's factors, "p e" a line, in
# $work/NAME.factors: known by construction, or for the Mersenne numbers
# from factorint (seconds).
gp >"$work/generated" <<GP
setrand($seed);
rp(d) = randomprime([10^(d-1), 10^d - 1]);
half(d) = my(lo = sqrtint(10^(d-1)) + 1, hi = 10^(d/2)); randomprime([lo, hi]);
show(name, f) = my(n = factorback(f)); print("N ", name, " ", n); for(i = 1, #f~, print("F ", name, " ", f[i, 1], " ", f[i, 2]));
prod2(a, b) = if(a == b, Mat([a, 2]), [min(a, b), 1; max(a, b), 1]);
foreach([50, 55, 60, 65, 70, 75, 80], d, show(Str("balanced-", d), prod2(half(d), half(d))));
show("unbalanced-20x50", prod2(rp(20), rp(50)));
show("unbalanced-25x45", prod2(rp(25), rp(45)));
v = vecsort([rp(25), rp(25), rp(25)]); show("three-25", matconcat([v~, [1, 1, 1]~]));
show("mersenne-137", factorint(2^137 - 1));
show("mersenne-149", factorint(2^149 - 1));
show("mersenne-251", factorint(2^251 - 1));
GP
awk '$1 == "N" { print $2, $3 }' "$work/generated" >"$work/numbers"
awk -v dir="$work" '$1 == "F" { print $3, $4 > (dir "/" $2 ".factors") }' "$work/generated"

# run PROGRAM NAME N THREADS PIN OUT: times one run; prints the seconds (or
# "inf" past the limit) and leaves the factors in OUT.
run() {
    local program=$1 name=$2 n=$3 threads=$4 pin=$5 out=$6 start end status=0
    local -a cmd pinning=()
    [ "$pin" = - ] || pinning=(taskset -c "$pin")
    case $program in
    ours) cmd=("$ours" "$n" "$threads") ;;
    gp) cmd=(sh -c "echo 'f = factorint($n); for(i = 1, #f~, print(f[i, 1], \" \", f[i, 2]))' | gp -q -f -D colors=no -D parisizemax=2000000000") ;;
    fmpz | qsieve) cmd=("$work/flint_factor" "$program" "$n" "$threads") ;;
    esac
    # FLINT's sieve leaves its relations in a file of the current folder.
    cd "$work"
    start=$(date +%s%N)
    timeout "$limit" "${pinning[@]}" "${cmd[@]}" >"$out" || status=$?
    end=$(date +%s%N)
    if [ "$status" = 124 ]; then
        echo inf
        return
    fi
    cmp -s "$out" "$work/$name.factors" || {
        echo "$name: $program disagrees with gp:" >&2
        paste "$out" "$work/$name.factors" >&2
        exit 1
    }
    echo "scale=3; ($end - $start) / 1000000000" | bc
}

programs_for() {
    if [[ $1 == balanced-* ]]; then echo "ours gp fmpz qsieve"; else echo "ours gp fmpz"; fi
}

# lane MODE ROUND PIN THREADS ROWREGEX: one pass through the rows.
lane() {
    local mode=$1 round=$2 pin=$3 threads=$4 keep=$5 name n program t
    local -a list
    while read -r name n; do
        [[ $name =~ $rows && $name =~ $keep ]] || continue
        read -ra list <<<"$(programs_for "$name")"
        # Rotate the order by the round, so that no program always goes first.
        local shift=$((round % ${#list[@]}))
        list=("${list[@]:shift}" "${list[@]:0:shift}")
        for program in "${list[@]}"; do
            local threads_for=$threads
            [ "$program" = gp ] && threads_for=1
            t=$(run "$program" "$name" "$n" "$threads_for" "$pin" "$work/out.$mode.$round")
            echo "$mode $name ${#n} $program $t" >>"$work/samples.$mode.$round"
            echo "$mode round $round: $name: $program $t s" >&2
        done
    done <"$work/numbers"
}

cores=$(nproc)
for mode in $modes; do
    case $mode in
    one)
        IFS=, read -ra pins <<<"$pin_cores"
        pids=()
        for round in $(seq "$rounds"); do
            lane one "$round" "${pins[$(((round - 1) % ${#pins[@]}))]}" 1 "$one_rows" &
            pids+=($!)
        done
        for pid in "${pids[@]}"; do wait "$pid"; done
        ;;
    all)
        for round in $(seq "$all_rounds"); do
            lane all "$round" - 0 "$all_rows"
        done
        ;;
    esac
done

echo
echo "Factoring beside the peers: median wall seconds (one: one pinned core, $rounds"
echo "lanes; all: ours and FLINT on $cores cores, gp on one, $all_rounds round(s));"
echo "ratio = ours / the fastest peer. Aims: one ≤ 0.8 on balanced 50-80 digits,"
echo "all ≤ 0.5 everywhere, balanced-80 under 60 s on all cores."
cat "$work"/samples.* 2>/dev/null | awk -v limit="$limit" '
    { key = $1 " " $2; digits[key] = $3; t[key, $4] = t[key, $4] " " $5
      if (!(key in seen)) { seen[key] = 1; order[++count] = key } }
    function median(list,    v, n, i, j, x) {
        n = split(list, v, " ")
        if (n == 0) return -1
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] + 0 < v[i] + 0) { x = v[i]; v[i] = v[j]; v[j] = x }
        return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    function show(x) { return x < 0 ? "-" : (x == "inf" || x > 1e300 ? ">" limit : sprintf("%.2f", x)) }
    BEGIN { printf "%-4s %-18s %6s %9s %9s %9s %9s %7s %6s\n", "mode", "row", "digits", "ours", "gp", "fmpz", "qsieve", "fastest", "ratio" }
    END {
        for (k = 1; k <= count; k++) {
            key = order[k]; split(key, part, " ")
            o = median(t[key, "ours"]); best = -1; who = "-"
            for (p = 1; p <= 3; p++) {
                name = p == 1 ? "gp" : p == 2 ? "fmpz" : "qsieve"
                m[name] = median(t[key, name])
                if (m[name] >= 0 && m[name] != "inf" && (best < 0 || m[name] + 0 < best)) { best = m[name] + 0; who = name }
            }
            ratio = best > 0 && o != "inf" ? sprintf("%.2f", o / best) : "-"
            printf "%-4s %-18s %6d %9s %9s %9s %9s %7s %6s\n", part[1], part[2], digits[key], show(o), show(m["gp"]), show(m["fmpz"]), show(m["qsieve"]), who, ratio
        }
    }'
