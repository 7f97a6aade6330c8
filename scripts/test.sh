#!/usr/bin/env bash
# Builds and runs every test on a fresh Debian 12 machine (after checking that the sources
# follow .clang-format):
#   1. the program, tools and all tests (g++, warnings as errors), window tests offscreen
#      and under Xvfb;
#   2. every test again under AddressSanitizer + UndefinedBehaviorSanitizer, window tests
#      offscreen; those that need an X server (label "x11") are left out;
#   3. the threaded tests (label "threads": core and windows) under ThreadSanitizer;
#   4. every libFuzzer target for a bounded time (FUZZ_SECONDS each, default 20);
#   5. right after 1: the Debian package made from the ci build tree, checked and run
#      unpacked from a temporary root.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

# A compiler cache where one is installed: a second run rebuilds only what changed.
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi

# The sources follow .clang-format, and the folders of src/ include each other without a cycle.
scripts/check-format.sh
scripts/check-folders.sh

# The ci preset is dev with warnings as errors, in a build folder of its own.
cmake --preset ci
cmake --build --preset ci
xvfb-run -a -s "-screen 0 1600x1000x24" ctest --preset ci

# The Debian package, made from that build tree, and its checks.
scripts/package-check.sh build/ci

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
