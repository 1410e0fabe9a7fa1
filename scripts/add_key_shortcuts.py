#!/usr/bin/python3
"""Binds the keys a desktop player expects to the on-screen driving buttons: adds a KeyShortcut
component to each named button of the screen files below (the window maps gamepad buttons onto
the same keys). The files are edited in place, in their own layout; a button that has a
shortcut already, a missing file or a missing button is left alone.
"""
import json
import os
import sys

BINDINGS = {
    "content/ui/DrivingControls.json": {"Handbrake": "Space"},
    "content/ui/screens/Ingame.json": {
        "StartStop": "R", "SeatBelt": "B", "Horn": "H", "Lights": "L", "LeftBlinker": "Q", "RightBlinker": "E",
        "TopView": "C", "ReverseView": "V", "Zoom": "Z", "Pause": "Escape",
    },
}


def add_shortcut(lines, name, key):
    """Appends the component to the first object called `name`; False when there is none."""
    start = next((i for i, line in enumerate(lines) if line.strip() == f'"name": "{name}",'), None)
    if start is None:
        return False
    indent = len(lines[start]) - len(lines[start].lstrip())
    closing = next(i for i in range(start, len(lines))
                   if lines[i].strip() in ("}", "},") and len(lines[i]) - len(lines[i].lstrip()) == indent - 1)
    components = next((i for i in range(start, closing)
                       if lines[i].strip() == '"components": [' and len(lines[i]) - len(lines[i].lstrip()) == indent),
                      None)
    if components is None:
        return False
    end = next(i for i in range(components, closing)
               if lines[i].strip() in ("]", "],") and len(lines[i]) - len(lines[i].lstrip()) == indent)
    if any('"KeyShortcut"' in lines[i] for i in range(components, end)):
        return True
    body = json.dumps({"type": "KeyShortcut", "fields": {"key": key}}, indent=1).split("\n")
    lines[end - 1] += ","
    lines[end:end] = [" " * (indent + 1) + b for b in body]
    return True


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    for name, bindings in BINDINGS.items():
        path = os.path.join(root, name)
        if not os.path.exists(path):
            continue
        lines = open(path, encoding="utf-8").read().split("\n")
        for button, key in bindings.items():
            if not add_shortcut(lines, button, key):
                print(f"{name}: no button {button}; left alone", file=sys.stderr)
        out = "\n".join(lines)
        json.loads(out)  # still one valid document
        open(path, "w", encoding="utf-8").write(out)


if __name__ == "__main__":
    main()
