#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts the
# terminal. Where the program folder has no real server configured, the local
# test quote and trade servers are started and the terminal is pointed at them.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh release

bin=build/release/bin
export ORVEL_HOME="${ORVEL_HOME:-$PWD/build/release/home}"
mkdir -p "$ORVEL_HOME"

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

if [ -x "$bin/test_servers" ] && [ ! -e "$ORVEL_HOME/config/Server.xml" ]; then
    "$bin/test_servers" --home "$ORVEL_HOME" &
    pids+=($!)
fi

"$bin/Orvel" "$@"
