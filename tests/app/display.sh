#!/bin/sh
# The window's display: a DISPLAY that names no server is no window (exit 2 with its line, not a
# run nobody sees), and a display that goes away mid-run ends the game with its own line and
# exit 3, the saved progress whole.
# Usage: display.sh GAME PROFILE_TOOL
game=$1 tool=$2
work=$(mktemp -d)
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
status=0
free_display() {
  n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  echo $n
}
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
# In sanitizer builds: the system libraries' own leaks at exit are not the game's.
export LSAN_OPTIONS="suppressions=$(dirname "$0")/../window/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

n=$(free_display)
DISPLAY=:$n timeout 20 "$game" --seconds 1 --data-dir "$work/a" --log-level off >/dev/null 2>"$work/err"
got=$?
if [ "$got" -ne 2 ] || ! grep -q "cannot open the display :$n" "$work/err"; then
  echo "no server: exit $got, expected 2 with its line:"; cat "$work/err"; status=1
fi

n=$(free_display)
Xvfb ":$n" -screen 0 640x360x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
i=0
while [ ! -e "/tmp/.X11-unix/X$n" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
DISPLAY=:$n timeout 60 "$game" --window 640x360 --seconds 60 --data-dir "$work/b" --log-level info \
  >/dev/null 2>"$work/log" &
run=$!
# Once the game has saved its first profile, the display goes.
i=0
while ! grep -q "Save Done" "$work/log" 2>/dev/null && [ $i -lt 300 ]; do sleep 0.1; i=$((i + 1)); done
kill "$server"
server=""
wait "$run"
got=$?
if [ "$got" -ne 3 ] || [ "$(grep -c "display went away" "$work/log")" -ne 1 ]; then
  echo "display lost: exit $got, expected 3 with its line:"; tail -5 "$work/log"; status=1
fi
"$tool" dump "$work"/b/*.gd >/dev/null 2>&1 || { echo "display lost: the saved profile does not read"; status=1; }
exit $status
