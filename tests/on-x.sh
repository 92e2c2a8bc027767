#!/usr/bin/env bash
# Runs a test program on a fresh X server of its own (Xvfb through
# xvfb-run), under the window manager named by --wm or under none, and
# answers with the program's exit status.
#
#   on-x.sh [--wm openbox] -- program [arguments...]
set -euo pipefail

wm=""
if [ "${1:-}" = "--wm" ]; then
    wm="$2"
    shift 2
fi
[ "${1:-}" = "--" ] && shift

if [ -z "${ORVEL_ON_X_INSIDE:-}" ]; then
    export ORVEL_ON_X_INSIDE=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" ${wm:+--wm "$wm"} -- "$@"
fi

# Inside the X server.
wm_pid=""
stop_wm() { [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null; true; }
trap stop_wm EXIT
if [ -n "$wm" ]; then
    "$wm" >/dev/null 2>&1 &
    wm_pid=$!
    # A window manager announces itself on the root window once it manages
    # the screen; the program starts after that, or not at all.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        kill -0 "$wm_pid" 2>/dev/null || { echo "on-x.sh: $wm did not start" >&2; exit 1; }
        sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' \
        || { echo "on-x.sh: $wm did not take the screen" >&2; exit 1; }
fi
status=0
"$@" || status=$?
exit "$status"
