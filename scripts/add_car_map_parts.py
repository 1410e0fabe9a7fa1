#!/usr/bin/python3
"""Gives every player car template in content/cars/ what the minimap needs: its own top-down map
camera (the HUD's minimap shows the car's camera; it turns with the car) and its icon on the map,
an arrow that points the way the car faces.

The objects are inserted into the files as they stand, in the files' own layout; a template that
has them already is left alone. --check only reports templates that lack them (exit 1).
"""
import glob
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from add_car_visuals import insert_child  # noqa: E402

MAP_CAMERA = {
    "name": "MapCamera",
    "components": [{"type": "MinimapCamera", "fields": {"fieldOfView": 60, "height": 100}}],
}

MAP_ICON = {
    "id": "MapIcon",
    "name": "MapIcon",
    "components": [{"type": "MinimapItem", "fields": {"sprite": "map_car", "color": "#FF8A1F", "size": 56,
                                                      "rotationSource": {"ref": "MapIcon"}}}],
}


def main():
    check = "--check" in sys.argv[1:]
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    missing = 0
    for path in sorted(glob.glob(os.path.join(root, "content", "cars", "Car_*.json"))):
        text = open(path, encoding="utf-8").read()
        if '"name": "MapCamera"' in text:
            continue
        missing += 1
        if check:
            print(f"{path}: no map camera and icon (run scripts/add_car_map_parts.py)", file=sys.stderr)
            continue
        lines = text.split("\n")
        name = os.path.splitext(os.path.basename(path))[0]
        if not (insert_child(lines, name, MAP_CAMERA) and insert_child(lines, name, MAP_ICON)):
            print(f"{path}: no root object named {name}; left alone", file=sys.stderr)
            continue
        out = "\n".join(lines)
        json.loads(out)  # still one valid document
        open(path, "w", encoding="utf-8").write(out)
        print(f"{os.path.basename(path)}: map parts added", file=sys.stderr)
    return 1 if check and missing else 0


if __name__ == "__main__":
    sys.exit(main())
