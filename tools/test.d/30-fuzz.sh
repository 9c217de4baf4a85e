#!/usr/bin/env bash
# Fuzzing stage: builds the libFuzzer targets of tests/fuzz with clang++ in a
# build folder of its own (build-fuzz/), replays the seed corpora kept in the
# repository, then runs each target for a bounded time from those seeds.
# New inputs go to build-fuzz/corpus/, crashes to build-fuzz/artifacts/; the
# repository's corpus is only read. FUZZ_SECONDS sets the time per target.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

seconds=${FUZZ_SECONDS:-30}
build=build-fuzz

missing=()
for p in clang-14 libclang-rt-14-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
fi

sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all"
cmake -S . -B "$build" -G Ninja \
    -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $sanitize -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitize" \
    -DCMAKE_SHARED_LINKER_FLAGS="$sanitize" \
    -DDORVENAL_FUZZ=ON -DDORVENAL_BENCH=OFF -DBUILD_TESTING=ON >/dev/null

targets=(fuzz_build_command fuzz_parse)
grep -q '^fuzz_completion:' <(ninja -C "$build" -t targets all 2>/dev/null) && targets+=(fuzz_completion)
cmake --build "$build" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" -R '^fuzz_' --output-on-failure

mkdir -p "$build/artifacts"
for target in "${targets[@]}"; do
    seeds=tests/fuzz/corpus/${target#fuzz_}
    work=$build/corpus/${target#fuzz_}
    mkdir -p "$work"
    echo "-- $target for ${seconds} s"
    "$build/tests/fuzz/$target" "$work" "$seeds" \
        -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 2>"$build/$target.log" ||
        { tail -n 60 "$build/$target.log"; echo "$target found a fault" >&2; exit 1; }
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+.*DONE)' "$build/$target.log" || true
done
