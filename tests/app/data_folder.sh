#!/bin/sh
# The data folder holds the player's progress: the game takes only a folder of its user that no
# one else can write, never a shared fallback, cleans what a killed run left half-written, never
# writes through a link planted in it, and stops (exit 2) rather than replace a file it cannot read.
# Usage: data_folder.sh GAME
game=$1
work=$(mktemp -d)
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
status=0

# expect NAME WANT TEXT [ENV...] -- ARGS: runs the game headless for one second; checks the exit
# code and, when TEXT is not empty, that stderr is one line holding TEXT.
expect() {
  name=$1 want=$2 text=$3
  shift 3
  envs=""
  while [ "$1" != "--" ]; do envs="$envs $1"; shift; done
  shift
  # shellcheck disable=SC2086
  env $envs timeout 20 "$game" --headless --seconds 1 --log-level exception "$@" >"$work/out" 2>"$work/err"
  got=$?
  if [ "$got" -ne "$want" ]; then
    echo "$name: exit $got, expected $want"; cat "$work/err"; status=1; return
  fi
  if [ -n "$text" ]; then
    if [ "$(grep -c . "$work/err")" -ne 1 ] || ! grep -qF "$text" "$work/err"; then
      echo "$name: expected one line with '$text', got:"; cat "$work/err"; status=1
    fi
  fi
}

# No home of any kind: no folder in /tmp that another user could have made first.
expect "no home" 2 "no folder for saved files" -u HOME -u XDG_DATA_HOME -u GAME_DATA_DIR --

# A folder anyone may write, or another user's, is refused.
mkdir -p "$work/open"
chmod 0777 "$work/open"
expect "writable by others" 2 "can be written by other users" -- --data-dir "$work/open"
if [ "$(id -u)" -eq 0 ]; then
  mkdir -p "$work/theirs"
  chown 65534:65534 "$work/theirs"
  expect "another user's" 2 "belongs to another user" -- --data-dir "$work/theirs"
fi

# A new data folder is its user's alone.
expect "new folder" 0 "" -- --data-dir "$work/new/data"
mode=$(stat -c %a "$work/new/data")
[ "$mode" = "700" ] || { echo "new folder: mode $mode, expected 700"; status=1; }

# Leftovers of a run killed mid-save go; other files stay.
mkdir -p "$work/left"
chmod 0700 "$work/left"
for f in com.x.gd.abcdefghij.tmp analytics.jsonl.0123456789.tmp; do echo torn >"$work/left/$f"; done
echo mine >"$work/left/notes.tmp"
expect "leftovers" 0 "" -- --data-dir "$work/left"
for f in com.x.gd.abcdefghij.tmp analytics.jsonl.0123456789.tmp; do
  [ ! -e "$work/left/$f" ] || { echo "leftovers: $f is still there"; status=1; }
done
[ -e "$work/left/notes.tmp" ] || { echo "leftovers: notes.tmp was removed"; status=1; }

# An analytics log replaced by a link to another file is not written through.
mkdir -p "$work/linked"
chmod 0700 "$work/linked"
echo "another file" >"$work/victim"
ln -s "$work/victim" "$work/linked/analytics.jsonl"
expect "planted link" 0 "" -- --data-dir "$work/linked" --consent granted
[ "$(cat "$work/victim")" = "another file" ] || { echo "planted link: the linked file was written"; status=1; }

# A content folder without the project file is named in the one line.
expect "no content" 1 "no project.json in the content folder '$work/none'" GAME_CONTENT_DIR="$work/none" -- \
  --data-dir "$work/new/data"

exit $status
