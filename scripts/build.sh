#!/usr/bin/env bash
# Configures and builds one configuration: "release" (default), "asan", or
# "fuzz" (the fuzz targets with clang's libFuzzer, ASan and UBSan).
set -euo pipefail
cd "$(dirname "$0")/.."

config="${1:-release}"
case "$config" in
    release) dir=build/release; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    asan)    dir=build/asan;    flags=(-DCMAKE_BUILD_TYPE=Debug -DORVEL_SANITIZE=ON -DORVEL_BENCH=OFF) ;;
    fuzz)    dir=build/fuzz;    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEL_FUZZ=ON -DORVEL_TESTS=OFF
                                           -DORVEL_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++)
             # clang compiles a copy of the sources with GBK literals escaped.
             python3 scripts/gbk_mirror.py . "$dir/gbk-src" platform/core platform/qt engine tests/fuzz ;;
    *) echo "usage: $0 [release|asan|fuzz]" >&2; exit 2 ;;
esac
shift || true

cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" -j "${ORVEL_JOBS:-$(nproc)}" "$@"
