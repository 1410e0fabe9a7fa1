#!/bin/sh
# Runs the game in a window with a fresh data folder, writes its screenshot and checks the picture's
# size and that it is not one flat colour. The folder goes however the run ends.
# Usage: windowed_shot.sh CHECK_PNG WIDTH HEIGHT MIN_COLOURS GAME [GAME ARGS...] (on a display)
check=$1 width=$2 height=$3 colours=$4
shift 4
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
"$@" --data-dir "$d" --screenshot "$d/shot.png" --log-level error || exit $?
"$check" "$d/shot.png" "$width" "$height" "$colours"
