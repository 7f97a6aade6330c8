#!/usr/bin/env bash
# Builds and runs every test on a fresh Debian 12 machine:
#   1. the program, tools and all tests (g++, warnings as errors), window tests offscreen
#      and under Xvfb;
#   2. the core tests again under AddressSanitizer + UndefinedBehaviorSanitizer;
#   3. the core's threaded tests (label "threads") under ThreadSanitizer;
#   4. every libFuzzer target for a bounded time (FUZZ_SECONDS each, default 20).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

cmake --preset dev
cmake --build --preset dev
xvfb-run -a -s "-screen 0 1600x1000x24" ctest --preset dev

cmake --preset asan
cmake --build --preset asan
ctest --preset asan

cmake --preset tsan
cmake --build --preset tsan
ctest --preset tsan

cmake --preset fuzz
cmake --build --preset fuzz
scripts/fuzz.sh build/fuzz "${FUZZ_SECONDS:-20}"

echo "All tests passed."
