#!/usr/bin/env bash
# Runs a command in an X server of its own: tests that move the pointer with
# xdotool or look for windows by name must not share the server that the
# other interface tests open their windows in. The server picks a free display
# number itself (-displayfd), so many of these can start at once without the
# race of choosing a number by looking for lock files.
#   with-own-display.sh COMMAND [ARGS...]
set -uo pipefail
fifo=$(mktemp -u "${TMPDIR:-/tmp}/svx-display.XXXXXX")
mkfifo "$fifo"
# -noreset: no reset when the last client leaves, so no client is refused
# while one is under way.
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset 5>"$fifo" >/dev/null 2>&1 &
xpid=$!
trap 'kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null; rm -f "$fifo"' EXIT
number=""
read -r -t 30 number <"$fifo"
if [ -z "$number" ]; then
    echo "with-own-display.sh: the X server did not start" >&2
    exit 125
fi
export DISPLAY=":$number"
"$@"
