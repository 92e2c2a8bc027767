#!/usr/bin/env bash
# Runs a test program on an X server of its own (Xvfb), under the window
# manager named by --wm or under none, and answers with the program's exit
# status. The server picks a free display itself (-displayfd), so runs in
# parallel never meet on one.
#
#   on-x.sh [--wm openbox] -- program [arguments...]
set -euo pipefail

wm=""
if [ "${1:-}" = "--wm" ]; then
    wm="$2"
    shift 2
fi
[ "${1:-}" = "--" ] && shift

# How long the server and the window manager may take to come up (tenths
# of a second).
readonly ready_tenths=100

work="$(mktemp -d)"
server_pid=""
wm_pid=""
stop() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    rm -rf "$work"
    true
}
trap stop EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq "$ready_tenths"); do
    [ -s "$work/display" ] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
done
display="$(head -n1 "$work/display" 2>/dev/null || true)"
if [ -z "$display" ]; then
    echo "on-x.sh: Xvfb did not start" >&2
    cat "$work/server.log" >&2
    exit 1
fi
export DISPLAY=":$display"
# The server takes connections a moment after it names its display.
for _ in $(seq "$ready_tenths"); do
    xprop -root >/dev/null 2>&1 && break
    sleep 0.1
done

if [ -n "$wm" ]; then
    "$wm" >"$work/wm.log" 2>&1 &
    wm_pid=$!
    # A window manager announces itself on the root window once it manages
    # the screen; the program starts after that, or not at all. On a busy
    # machine the first connection to a server just started may be refused:
    # a manager that gave up is started again until the time is over.
    announced() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    for _ in $(seq "$ready_tenths"); do
        announced && break
        if ! kill -0 "$wm_pid" 2>/dev/null; then
            wait "$wm_pid" 2>/dev/null || true
            "$wm" >>"$work/wm.log" 2>&1 &
            wm_pid=$!
        fi
        sleep 0.1
    done
    if ! announced; then
        echo "on-x.sh: $wm did not take the screen" >&2
        cat "$work/wm.log" >&2
        exit 1
    fi
fi

status=0
"$@" || status=$?
exit "$status"
