#!/usr/bin/env bash
# Drives the real program in the X server it is started in (one of its own:
# run it under xvfb-run). Usage: drive-program.sh PROGRAM SUBJECT_LIST OUTDIR
# The program's standard output and error go to OUTDIR/stdout and
# OUTDIR/stderr, its exit status to OUTDIR/status. Loads the subject list
# through the start screen's file dialog, waits for the subject list screen,
# goes back and quits with "Beenden". Prints what it does; exits non-zero
# when a step does not happen.
#
# Xvfb has no window manager: the main window sits at the screen's corner in
# its default size, and keys reach a window only after it is given the focus.
set -u
program=$1 list=$2 out=$3
step() { echo "== $*"; }
fail() {
    echo "FAILED: $*" >&2
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    exit 2
}
# Waits for a window whose title matches, prints its id.
await() { timeout 30 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -1; }
# Clicks at a point of the window given in its own coordinates. (Not with
# --sync: that waits for the pointer to move, which it does not when it is
# there already.)
click() { xdotool mousemove --window "$1" "$2" "$3" sleep 0.2 click 1; }
# Waits until the window's title matches.
awaitTitle() {
    local i
    for i in $(seq 1 300); do
        if xdotool getwindowname "$1" 2>/dev/null | grep -q "$2"; then return 0; fi
        sleep 0.1
    done
    return 1
}

# The file dialog records chosen files in the user's data folder and keeps
# its own settings (among them whether it opens with a location entry, which
# moves everything the clicks below aim at) in the user's configuration
# folder: both are the test's own, so that nothing outside is touched and
# nothing a user left there changes the dialog.
mkdir -p "$out/data" "$out/config"
(cd "$(dirname "$list")" && XDG_DATA_HOME="$out/data" XDG_CONFIG_HOME="$out/config" exec "$program") \
    >"$out/stdout" 2>"$out/stderr" &
pid=$!

step "main window"
win=$(await '^Sorvalix$')
[ -n "$win" ] || fail "no main window"
xdotool getwindowgeometry "$win"

# The subject list button fills the top third of the start screen's column.
step "subject list button"
click "$win" 390 120
dialog=$(await '^XLS Datei laden: Patienten <-> Scripts .XLS Datei$')
[ -n "$dialog" ] || fail "no file dialog"
xdotool windowfocus --sync "$dialog"
# The dialog opens on the recently used files. Its places list holds the
# program's working folder, the list's folder, as the first entry below the
# separator; there a click into the file list and the list's name typed
# select the list, and Return accepts it. (A whole path typed into the
# dialog's location entry would make its completion look at folders not yet
# read, which the toolkit complains about on standard error.)
sleep 1
click "$dialog" 60 152
sleep 1
click "$dialog" 400 98
sleep 0.5
xdotool type --delay 50 "$(basename "$list")"
sleep 0.5
xdotool key Return
awaitTitle "$win" '^Proband ausw' || fail "no subject list screen (title: $(xdotool getwindowname "$win"))"
xdotool getwindowname "$win"

# "Zurück" is the toolbar's first button, at the top left.
step "back"
click "$win" 35 28
awaitTitle "$win" '^Sorvalix$' || fail "not back on the start screen"

# The start screen's toolbar holds only "Beenden", at the same place.
step "quit"
click "$win" 35 28
# A program that does not end within 30 seconds is stopped (and the status
# tells).
(
    trap 'kill "$sleeper" 2>/dev/null; exit 0' TERM
    sleep 30 &
    sleeper=$!
    wait "$sleeper" && kill "$pid" 2>/dev/null
) </dev/null >/dev/null 2>&1 &
watchdog=$!
wait "$pid"
echo $? >"$out/status"
kill "$watchdog" 2>/dev/null
wait "$watchdog" 2>/dev/null
step "ended with status $(cat "$out/status")"
