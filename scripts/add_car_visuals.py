#!/usr/bin/python3
"""Gives every car template in content/cars/ the parts that make it read as a car: bumpers,
grille, light lenses and number plates under its body mesh, window glass and a roof in the
car's paint under its cabin mesh (content/meshes/CarBodyDetail and CarCabinDetail).

The objects are inserted into the files as they stand (other tools tune the numbers in them),
in the files' own layout; a template that has them already is left alone.
"""
import glob
import json
import os
import sys

BODY_DETAIL = {
    "name": "BodyDetail",
    "components": [
        {"type": "MeshFilter", "fields": {"mesh": "meshes/CarBodyDetail"}},
        {"type": "MeshRenderer", "fields": {"materials": [
            {"name": "Trim", "color": "#1E2126"},
            {"name": "HeadLens", "color": "#D9DEE3"},
            {"name": "TailLens", "color": "#8A1414"},
            {"name": "Plate", "color": "#F2F2F2"}]}},
    ],
}

CABIN_DETAIL = {
    "name": "CabinDetail",
    "components": [
        {"type": "MeshFilter", "fields": {"mesh": "meshes/CarCabinDetail"}},
        {"type": "MeshRenderer", "fields": {"materials": [
            {"name": "Roof", "color": "#FFFFFF"},
            {"name": "Glass", "color": "#5D7C96"}]}},
        # The roof wears the body's paint, whatever the paint holder puts on it.
        {"type": "MaterialColorLink", "fields": {"source": {"ref": "BodyMesh"}, "sourceMaterial": 0,
                                                 "targetMaterial": 0}},
    ],
}


def insert_child(lines, name, child):
    """Adds `child` to the children of the object called `name`; False when it is not there."""
    start = next((i for i, line in enumerate(lines) if line.strip() == f'"name": "{name}",'), None)
    if start is None:
        return False
    indent = len(lines[start]) - len(lines[start].lstrip())
    opening = start - 1  # the object's "{" line
    closing = next(i for i in range(start, len(lines))
                   if lines[i].strip() in ("}", "},") and len(lines[i]) - len(lines[i].lstrip()) == indent - 1)
    body = json.dumps(child, indent=1).split("\n")
    existing = next((i for i in range(opening, closing)
                     if lines[i].strip() == '"children": [' and len(lines[i]) - len(lines[i].lstrip()) == indent), None)
    if existing is None:
        lines[closing - 1] += ","
        block = [" " * indent + '"children": ['] + [" " * (indent + 1) + b for b in body] + [" " * indent + "]"]
        lines[closing:closing] = block
    else:
        end = next(i for i in range(existing, closing)
                   if lines[i].strip() in ("]", "],") and len(lines[i]) - len(lines[i].lstrip()) == indent)
        lines[end - 1] += ","
        lines[end:end] = [" " * (indent + 1) + b for b in body]
    return True


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    for path in sorted(glob.glob(os.path.join(root, "content", "cars", "Car_*.json"))):
        text = open(path, encoding="utf-8").read()
        if '"name": "BodyDetail"' in text:
            continue
        lines = text.split("\n")
        ok = insert_child(lines, "BodyMesh", BODY_DETAIL) and insert_child(lines, "CabinMesh", CABIN_DETAIL)
        if not ok:
            print(f"{path}: no body or cabin mesh; left alone", file=sys.stderr)
            continue
        out = "\n".join(lines)
        json.loads(out)  # still one valid document
        open(path, "w", encoding="utf-8").write(out)
        print(f"{os.path.basename(path)}: visual parts added", file=sys.stderr)


if __name__ == "__main__":
    main()
