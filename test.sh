#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite.
# Environment: BUILD_DIR (default build), SANITIZE=1 for the sanitizer build.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${BUILD_DIR:-$here/build}
"$here/scripts/setup.sh" "$build"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
