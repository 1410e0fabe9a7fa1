#!/bin/sh
# A screenshot that cannot be written is a bad command line, told in its line before the run.
# Usage: screenshot_refused.sh GAME (on a display)
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
"$1" --seconds 1 --data-dir "$d" --screenshot "$d/no/such/folder/shot.png" >/dev/null 2>"$d/err"
r=$?
if [ "$r" -ne 2 ] || ! grep -q "screenshot: cannot write" "$d/err"; then
  echo "exit $r, expected 2 with the screenshot's line:"; cat "$d/err"; exit 1
fi
