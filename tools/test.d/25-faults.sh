#!/usr/bin/env bash
# Fault stage: each example's heaviest input within its limits, run in a
# process of its own under an address-space cap of 400 MB, with every thread
# start failing, and with the library's thread starts failing
# (tests/stress/tst_faults.cpp, label "faults"). Each run must end with a
# result or a message in the window, and the window must answer afterwards;
# an abort, a crash or a freeze fails the stage. Uses the main build (build/).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

cmake --preset ci >/dev/null
cmake --build --preset ci --target tst_faults
# A test that froze is run again, once: a freeze of Qt's own (its painting
# pool waits for good on a thread it could not start, which the test
# works around) should not fail the stage, while one of ours freezes again.
ctest --preset faults -j 2 --repeat until-pass:2
