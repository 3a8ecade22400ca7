#!/usr/bin/env bash
# Starts the game without -headless under a virtual X display and checks that it opens a window, draws into it and
# captures a frame of it. The run has a project folder of its own that reads the shipped Content/ and Config/
# through links, so it writes nothing into the source tree. Skips (exit 77) where xvfb-run is missing.
# Usage: WindowCheck.sh <game executable> <source folder>
set -euo pipefail
game=$1
source=$2
if ! command -v xvfb-run >/dev/null; then
	echo "xvfb-run is missing: skipped"
	exit 77
fi
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/project"
ln -s "$source/Content" "$source/Config" "$folder/project/"
status=0
LP_NUM_THREADS=${LP_NUM_THREADS:-2} xvfb-run -a -s "-screen 0 1280x720x24" "$game" Vegas -project="$folder/project" \
	-res=320x180 -maxframes=5 -fixedstep=0.0333 -ExecCmds="screenshot $folder/window.png" >"$folder/log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$folder/log"; echo "the game exited with $status"; exit 1; }
grep -q "Rendering 320x180 in a window" "$folder/log" || { cat "$folder/log"; echo "no window opened"; exit 1; }
test -s "$folder/window.png" || { cat "$folder/log"; echo "no frame captured"; exit 1; }
echo "a window opened and its frame was captured"
