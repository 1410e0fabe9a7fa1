#!/usr/bin/env bash
# Runs a command against a private virtual X display (Xvfb, 1280x720, 24-bit, Mesa's software
# GL), with the dummy sound driver, then stops the display. Usage: run-window-test.sh CMD [ARGS...]
# Parallel runs do not collide: each server picks a free display number itself.
set -euo pipefail
if ! command -v Xvfb >/dev/null; then
  echo "run-window-test: Xvfb is missing (scripts/setup.sh installs xvfb)" >&2
  exit 1
fi
fifo=$(mktemp -u)
mkfifo "$fifo"
exec 3<>"$fifo"
rm -f "$fifo"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -noreset >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true' EXIT
display=""
if ! read -r -t 20 display <&3 || [ -z "$display" ]; then
  echo "run-window-test: the virtual display did not start" >&2
  exit 1
fi
exec 3>&-
export DISPLAY=":$display"
unset WAYLAND_DISPLAY
export SDL_AUDIODRIVER=dummy
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_VIDEODRIVER=x11
# In sanitizer builds: Mesa unloads its driver before the leak check runs, so the driver's
# allocations kept to the end show up from an unknown module and cannot be suppressed by name;
# leak checking is off for window runs (memory errors are still caught, and the headless suite
# checks the game's own code for leaks). The suppressions cover the libraries that stay loaded.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$@"
