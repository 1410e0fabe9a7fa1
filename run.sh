#!/usr/bin/env bash
# Sets up, builds and runs the game. Arguments go to the game (see --help): without any, the game
# opens its window on the start-up sequence; --headless runs it without one, on the virtual clock.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$here/scripts/setup.sh" "$here/build" game
exec "$here/build/app/game" "$@"
