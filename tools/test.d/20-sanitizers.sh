#!/usr/bin/env bash
# Sanitizer stage: the whole test suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer (the asan preset, build folder build-asan/) and
# run by CTest. Any finding stops the test that made it and fails the stage.
# Tests labelled "asan-slow" (heavy algorithms that ASan slows too much) are
# left out by the preset.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -j "$(nproc)"
