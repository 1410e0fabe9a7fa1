#!/bin/sh
# The maintainer's tools on broken content: one line naming the file, exit 1, and no temporary
# folder left behind (they make theirs under TMPDIR).
# Usage: broken_content.sh CAR_PROBE LEVEL_RUNNER CONTENT_DIR
probe=$1 runner=$2 content=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
mkdir -p "$work/tmp"

# check NAME TEXT COMMAND...: exit 1 with one line on stderr holding TEXT.
check() {
  name=$1 text=$2
  shift 2
  TMPDIR="$work/tmp" GAME_CONTENT_DIR="$work/c" timeout 60 "$@" >/dev/null 2>"$work/err"
  got=$?
  if [ "$got" -ne 1 ] || [ "$(grep -c . "$work/err")" -ne 1 ] || ! grep -qF "$text" "$work/err"; then
    echo "$name: exit $got, expected 1 with one line holding '$text':"; cat "$work/err"; status=1
  fi
  if [ -n "$(ls -A "$work/tmp")" ]; then echo "$name: left $(ls "$work/tmp")"; status=1; rm -rf "$work/tmp"/*; fi
}

fresh() { rm -rf "$work/c"; cp -r "$content" "$work/c"; }

fresh
printf '{"scenes": [1,' >"$work/c/project.json"
check "probe, torn project" "project.json" "$probe" --car Car_01 --test launch
check "runner, torn project" "project.json" "$runner" --mode ACADEMY --level 1
check "runner --all, torn project" "project.json" "$runner" --all

fresh
printf '{"name": "Car_01", "components": [' >"$work/c/cars/Car_01.json"
check "probe, broken car" "Car_01" "$probe" --car Car_01 --test launch
check "runner, broken car" "cars/Car_01.json" "$runner" --mode ACADEMY --level 1

exit $status
