#!/usr/bin/env bash
# Configures and builds one configuration: "release" (default) or "asan".
set -euo pipefail
cd "$(dirname "$0")/.."

config="${1:-release}"
case "$config" in
    release) dir=build/release; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    asan)    dir=build/asan;    flags=(-DCMAKE_BUILD_TYPE=Debug -DORVEL_SANITIZE=ON -DORVEL_BENCH=OFF) ;;
    *) echo "usage: $0 [release|asan]" >&2; exit 2 ;;
esac
shift || true

cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" -j "${ORVEL_JOBS:-$(nproc)}" "$@"
