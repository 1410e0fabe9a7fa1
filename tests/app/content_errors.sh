#!/bin/sh
# A broken content file at start is the maintainer's error: the game prints one line naming the
# file (and the object, field or JSON position) and exits 1, however the file is broken.
# Usage: content_errors.sh GAME CONTENT_DIR
game=$1
content=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# run NAME EXPECTED_CODE TEXT: runs the game on $work/c and checks the exit code and the one line.
run() {
  name=$1 want=$2 text=$3
  mkdir -p "$work/data"
  GAME_CONTENT_DIR="$work/c" timeout 20 "$game" --headless --seconds 10 --data-dir "$work/data" --log-level exception \
    >"$work/out" 2>"$work/err"
  got=$?
  if [ "$got" -ne "$want" ]; then
    echo "$name: exit $got, expected $want"; cat "$work/err"; status=1; return
  fi
  if [ "$want" -ne 0 ]; then
    lines=$(grep -c . "$work/err")
    if [ "$lines" -ne 1 ] || ! grep -qF "$text" "$work/err"; then
      echo "$name: expected one line with '$text', got:"; cat "$work/err"; status=1
    fi
  fi
}

# minimal PROJECT SCENE: a content folder of one project file and one scene "A".
minimal() {
  rm -rf "$work/c"; mkdir -p "$work/c/scenes"
  printf '%s' "$1" >"$work/c/project.json"
  printf '%s' "$2" >"$work/c/scenes/A.json"
}

good_scene='{"objects": [{"name": "Lamp", "position": [1, 2, 3]}]}'
minimal '{"scenes": ["A"]}' "$good_scene";                       run good 0 ""
minimal '[]' "$good_scene";                                        run project-list 1 "content error in project.json"
minimal 'null' "$good_scene";                                      run project-null 1 "content error in project.json"
minimal '{"scenes": ["A"' "$good_scene";                           run project-torn 1 "project.json: unreadable JSON"
minimal '{"scenes": ["Nope"]}' "$good_scene";                      run no-known-scene 1 "field 'scenes'"
minimal '{"scenes": [3]}' "$good_scene";                           run scene-not-text 1 "field 'scenes[0]'"
minimal '{"scenes": ["A"], "sceens": []}' "$good_scene";           run unknown-setting 1 "field 'sceens'"
minimal '{"scenes": ["A"], "physicsDeltaTime": 1e-9}' "$good_scene"; run tiny-step 1 "physics step"
minimal '{"scenes": ["A"], "physicsDeltaTime": 0}' "$good_scene";  run zero-step 1 "physics step"
minimal '{"scenes": ["A"], "physicsDeltaTime": 1e30}' "$good_scene"; run huge-step 1 "physics step"
minimal '{"scenes": ["A"]}' '{"objects": [{"name": "Lamp", "position": [1e39, 0, 0]}]}'
run infinite-position 1 "object 'Lamp': field 'position'"
minimal '{"scenes": ["A"]}' '{"objects": [{"name": "Panel", "rect": 5}]}'
run rect-not-object 1 "object 'Panel': field 'rect'"
minimal '{"scenes": ["A"]}' '{"objects": [{"name": "Lamp",'
run scene-torn 1 "scenes/A.json: unreadable JSON"

# The real game: a broken base scene, loaded by the splash scene, ends the run instead of leaving
# it on the splash screen for ever; so does a broken scene named by --scene.
rm -rf "$work/c"; cp -r "$content" "$work/c"
printf '{"objects": [{"name": "GameController", "scale": [1, 2]}]}' >"$work/c/scenes/1_MainScene.json"
run broken-base-scene 1 "scenes/1_MainScene.json: object 'GameController': field 'scale'"
mkdir -p "$work/data"
GAME_CONTENT_DIR="$work/c" timeout 20 "$game" --headless --scene 1_MainScene --seconds 5 --data-dir "$work/data" \
  >/dev/null 2>&1
got=$?
[ "$got" -eq 1 ] || { echo "--scene with a broken scene: exit $got"; status=1; }
exit $status
