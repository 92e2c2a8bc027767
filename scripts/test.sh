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
    scripts/build.sh release --target Orvel test_servers
    # Every benchmark program the tree defines (bench/CMakeLists.txt).
    mapfile -t benches < <(ninja -C build/release -t targets all | grep -o '^[a-z_]*_bench:' | grep -v '^cmake_' | tr -d ':' | sort -u)
    if ((${#benches[@]})); then
        cmake --build build/release -j "${ORVEL_JOBS:-$(nproc)}" --target "${benches[@]}"
        for b in "${benches[@]}"; do
            echo "== $b"
            # Long enough for a steady figure: a first, cold pass pays for the
            # pages the process has not touched yet.
            build/release/bin/"$b" --benchmark_min_time=0.5
        done
    fi
fi
