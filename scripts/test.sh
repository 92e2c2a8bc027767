#!/usr/bin/env bash
# Installs what is missing, builds under AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test, runs the fuzz targets, then
# builds the release configuration and prints the benchmarks' figures.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh asan

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
# The tests themselves get LeakSanitizer's options from CTest (tests/CMakeLists.txt).
export LSAN_OPTIONS=suppressions=$PWD/.ci/lsan.supp:print_suppressions=0:malloc_context_size=2
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build/asan && ctest --output-on-failure -j "${ORVEL_JOBS:-$(nproc)}" --timeout 300)

# Every fuzz target for its bounded time (tests/fuzz/CMakeLists.txt); a
# finding fails the run and is kept under build/fuzz/fuzz-findings.
scripts/build.sh fuzz
(cd build/fuzz && ctest -L fuzz --output-on-failure -j "${ORVEL_JOBS:-$(nproc)}")

if [ "${ORVEL_SKIP_BENCH:-0}" != 1 ]; then
    # Only what the benchmarks and the run command need: the tests ran above.
    scripts/build.sh release --target engine_bench Orvel test_servers
    if [ -x build/release/bin/engine_bench ]; then
        build/release/bin/engine_bench --benchmark_min_time=0.05
    fi
fi
