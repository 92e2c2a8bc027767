#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts the
# terminal. Where the program folder has no real server configured, the local
# test quote and trade servers are started (with the futures markets and the
# sample futures accounts named in the README) and the terminal is pointed at
# them.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh release --target Orvel test_servers

bin="$PWD/build/release/bin"
export ORVEL_HOME="${ORVEL_HOME:-$PWD/build/release/home}"
mkdir -p "$ORVEL_HOME"
ORVEL_HOME="$(cd "$ORVEL_HOME" && pwd)"

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

# The local servers serve a folder with no server list of its own, and every
# later start of a folder they once served.
marker="$ORVEL_HOME/.local-test-servers"
if [ ! -e "$ORVEL_HOME/config/Server.xml" ] || [ -e "$marker" ]; then
    touch "$marker"
    # A folder's first start imports this watch list of the sample securities
    # into the default watch list (自选, F6).
    if [ ! -e "$ORVEL_HOME/config/config.xml" ] && [ ! -e "$ORVEL_HOME/config/UserDef.ini" ]; then
        mkdir -p "$ORVEL_HOME/config"
        cp tests/peers/UserDef.ini "$ORVEL_HOME/config/UserDef.ini"
    fi
    "$bin/test_servers" --home "$ORVEL_HOME" &
    pids+=($!)
    # The servers write the server list once they listen; wait for it.
    for _ in $(seq 50); do
        [ -e "$ORVEL_HOME/config/Server.xml" ] && break
        sleep 0.1
    done
fi

# The program runs in its folder, as it would when started from there (its
# update log goes to the current folder).
cd "$ORVEL_HOME"
"$bin/Orvel" "$@"
