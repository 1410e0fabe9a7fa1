#!/usr/bin/python3
"""Writes the level templates, their routes and the parking-ground scene from the compact level
descriptions in scripts/levels/*.py (edit those and run this again; do not edit the output).

A description module defines LEVELS, a list of dicts:
  name      template and route name ("Academy_03": content/levels/Academy_03.json and
            content/routes/Academy_03.json)
  scene     the scene the catalogue entry names (default "4_ParkingGround")
  about     the catalogue entry's description
  start     (x, z, heading) of the car; heading in degrees, 0 along +z, 90 along +x
  preview   [(x, y, z), ...] camera stops
  points    the finish points in order; each a dict with kind "bay" (a StopPoint), "finish" (the
            level's goal, a FinishPoint: always the last) or "touch" (a ParkCheck), at (x, z,
            heading the car parks with), and optional name ("parking" keeps it shown), honk,
            tolerance, check_angle, entry ("back" when the car reverses in), noti
  props     [("cone", x, z), ("wall", x, z, yaw, length), ("car", x, z, yaw),
             ("kerb", x, z, yaw, length), ("line", x, z, yaw, length), ("gate", x, z, yaw, width)]
  objects   scene objects placed with the level as they are (the city's rule triggers)
  route     [(x, z, speed), (x, z, speed, "action"), ...]: speed in the car's km/h, below 0 in reverse
            (a level without one is not driven by the level runner)
  template  the whole template, for a mode whose root is not a Level (the police chase); the
            keys above that build a Level are then not read
  bad       {"tag": {"route": [...], "expect": {"result": "fail", "failType": "SIGN", ...}}}:
            routes that must lose (content/routes/bad/<name>_<tag>.json), run by the test suite
Every position is in metres on the level's ground (y up).
With --check it writes nothing and fails when a generated file differs from what it would write.
"""
import glob
import json
import math
import os
import re
import runpy
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")

# The meshes every level uses, in one place.
MESH = {
    "ground": "meshes/Ground",
    "cone": "meshes/Cone",
    "wall": "meshes/Wall",
    "car": "meshes/ParkedCar",
    "kerb": "meshes/Kerb",
    "line": "meshes/BayLine",
    "bay": "meshes/BayLines",
    "arrow": "meshes/Arrow",
    "marker": "meshes/Disc",
    "box": "meshes/Box",
}
PAINT = {"name": "Paint", "color": "#F2F2F2"}
GREEN = {"name": "Parked", "color": "#3CC83C"}
BAY_HALF_WIDTH = 1.3    # half the painted bay (2.6 m)
BAY_HALF_LENGTH = 2.6   # half its length (5.2 m)
POINT_HEIGHT = 0.3      # the reference points sit near the wheels' height


class Ids:
    def __init__(self):
        self.n = 0

    def __call__(self, stem):
        self.n += 1
        return f"{stem}{self.n}"


def obj(name, position=None, yaw=None, components=None, children=None, **extra):
    o = {"name": name}
    if "id" in extra:
        o["id"] = extra.pop("id")
    o.update(extra)
    if position is not None:
        o["position"] = [round(v, 4) for v in position]
    if yaw:
        o["rotation"] = [0, round(yaw % 360, 4), 0]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def map_objects(center, half, pan):
    """The scene's zoomed map camera over `center` seeing `half` metres each side, with the bounds
    `pan` = (smallest x, largest z, largest x, smallest z) it may be panned within, and the route
    line the level shows on the map (hidden until a level sets it up)."""
    height = 100
    fov = round(2 * math.degrees(math.atan(half / height)), 3)
    return [
        obj("MapZoomCamera", (center[0], 0, center[1]), None, [
            {"type": "MinimapCamera", "fields": {"fieldOfView": fov, "height": height}},
            {"type": "MapPanBounds", "fields": {"TopLeft": [pan[0], pan[1]], "bottomRight": [pan[2], pan[3]]}},
        ], id="mapZoomCamera"),
        obj("MapRoute", None, None, [{"type": "MinimapRoute", "fields": {"color": "#2F80ED", "width": 12}}],
            id="mapRoute", active=False),
    ]


MAP_FIELDS = {"minimapRoutes": {"ref": "mapRoute"}, "minimapCameraZoom": {"ref": "mapZoomCamera"}}


def mesh(name, materials, position=(0, 0, 0), yaw=0, scale=None):
    o = obj(name, position, yaw, [
        {"type": "MeshFilter", "fields": {"mesh": MESH[name.split("_")[0].lower()]}},
        {"type": "MeshRenderer", "fields": {"materials": materials}},
    ])
    if scale:
        o["scale"] = scale
    return o


def trigger(size=(3.4, 2.5, 6.2)):
    return {"type": "BoxCollider", "fields": {"isTrigger": True, "size": list(size), "center": [0, size[1] / 2, 0]}}


def reference_points(ids):
    c, p1, p2 = ids("center"), ids("p01_"), ids("p02_")
    children = [
        obj("CenterPoint", (0, POINT_HEIGHT, 0), id=c),
        obj("Point_01", (0, POINT_HEIGHT, -3), id=p1),
        obj("Point_02", (1.6, POINT_HEIGHT, 0), id=p2),
    ]
    return children, {"CenterPoint": {"ref": c}, "Point_01": {"ref": p1}, "Point_02": {"ref": p2}}


def map_icon(holder):
    """A finish point's icon on the minimap, on the holder the point keeps turned like the map."""
    return obj("MapIcon", (0, 3, 0), None, [{"type": "MinimapItem", "fields": {
        "sprite": "map_pin", "size": 44, "rotationSource": {"ref": holder}}}], id=holder)


def finish_point(p, index, last, ids):
    x, z, heading = p["at"]
    kind = p.get("kind", "bay")
    pid = ids("point")
    # The car parks facing against the point's forward axis; the bay's opening faces the way in.
    yaw = heading + 180
    lines_yaw = 180 if p.get("entry") == "back" else 0
    marks, refs = reference_points(ids)
    if kind == "touch":
        holder = ids("icon")
        return obj(p.get("name", f"Check_{index + 1}"), (x, 0, z), yaw, [
            trigger((3.0, 2.5, 3.0)),
            {"type": "ParkCheck", "fields": {"miniMapItemHolder": {"ref": holder}}},
        ], [map_icon(holder), mesh("Marker", [GREEN], (0, 0.02, 0), 0, [2, 0.02, 2])], id=pid)
    common = dict(refs)
    common.update({"sizeX": BAY_HALF_WIDTH, "sizeZ": BAY_HALF_LENGTH, "checkAngle": p.get("check_angle", True)})
    if "tolerance" in p:
        common["angleCheck"] = p["tolerance"]
    here = ids("here")
    common["ParkHere"] = {"ref": here}
    if kind == "finish":
        arrow, lane, marker, light = ids("arrow"), ids("lane"), ids("marker"), ids("light")
        holder = ids("icon")
        fields = dict(common)
        fields.update({
            "parkArrow": {"ref": arrow}, "park_Lane": {"ref": lane}, "parkHere": {"ref": marker},
            "parkLight": {"ref": light}, "miniMapItemHolder": {"ref": holder},
            "correctColorArrowMat": GREEN, "correctColorP_laneMat": GREEN,
            "correctColorParkhereMat": GREEN, "correctColorLightMat": GREEN,
        })
        children = marks + [
            dict(mesh("Bay", [{"name": "Lane", "color": "#FFD23C"}], (0, 0.01, 0), lines_yaw), id=lane),
            dict(mesh("Arrow", [{"name": "Arrow", "color": "#FFD23C"}], (0, 0.02, 0), 180), id=arrow),
            obj("ParkHere", (0, 0, 0), id=here, children=[
                dict(mesh("Marker", [{"name": "Marker", "color": "#FF8A1F"}], (0, 0.03, 0), 0, [1.2, 0.02, 1.2]), id=marker)]),
            dict(mesh("Box", [{"name": "Light", "color": "#FFE9A8"}], (0, 2.6, -2.6), 0, [2.6, 0.08, 0.08]), id=light),
            map_icon(holder),
        ]
        return obj(p.get("name", "Finish"), (x, 0, z), yaw, [trigger(), {"type": "FinishPoint", "fields": fields}],
                   children, id=pid, tag="FinishPoint")
    lines = ids("lines")
    fields = dict(common)
    fields.update({"parkMesh": {"ref": lines}, "parkHonk": p.get("honk", False)})
    if "noti" in p:
        fields["noti"] = p["noti"]
    children = marks + [
        dict(mesh("Bay", [PAINT, PAINT], (0, 0.01, 0), lines_yaw), id=lines),
        obj("ParkHere", (0, 0, 0), id=here, children=[mesh("Arrow", [{"name": "Arrow", "color": "#FF8A1F"}], (0, 0.02, 0), 180)]),
    ]
    return obj(p.get("name", f"Bay_{index + 1}"), (x, 0, z), yaw, [trigger(), {"type": "StopPoint", "fields": fields}],
               children, id=pid)


def prop(p):
    kind = p[0]
    if kind == "cone":
        _, x, z = p
        return obj("Cone", (x, 0, z), None, [
            {"type": "Rigidbody", "fields": {"mass": 4}},
            {"type": "BoxCollider", "fields": {"size": [0.4, 0.7, 0.4], "center": [0, 0.35, 0]}},
            {"type": "MeshFilter", "fields": {"mesh": MESH["cone"]}},
            {"type": "MeshRenderer", "fields": {"materials": [
                {"name": "ConeBody", "color": "#FF6A13"}, {"name": "ConeBand", "color": "#F5F5F5"},
                {"name": "ConeFoot", "color": "#202328"}]}},
        ], tag="Cone", layer="Obstacle")
    if kind == "wall":
        _, x, z, yaw, length = p
        return obj("Wall", (x, 0, z), yaw, [
            {"type": "BoxCollider", "fields": {"size": [length, 1.2, 0.25], "center": [0, 0.6, 0]}},
        ], [mesh("Wall", [{"name": "Wall", "color": "#8A919C"}, {"name": "WallCap", "color": "#FF8A1F"}],
                 scale=[length, 1.2, 1])], layer="Obstacle")
    if kind == "car":
        _, x, z, yaw = p
        return obj("ParkedCar", (x, 0, z), yaw, [
            {"type": "BoxCollider", "fields": {"size": [1.76, 1.45, 4.4], "center": [0, 0.725, 0]}},
            {"type": "MeshFilter", "fields": {"mesh": MESH["car"]}},
            {"type": "MeshRenderer", "fields": {"materials": [
                {"name": "Paint", "color": "#3D6FB6"}, {"name": "Glass", "color": "#1C2430"},
                {"name": "Trim", "color": "#2A2D33"}, {"name": "Headlight", "color": "#F4F1DE"},
                {"name": "Taillight", "color": "#B3261E"}, {"name": "Tyre", "color": "#1A1A1A"},
                {"name": "Rim", "color": "#B8BCC4"}]}},
        ], layer="Obstacle")
    if kind == "kerb":
        _, x, z, yaw, length = p
        return obj("Kerb", (x, 0, z), yaw, [
            {"type": "BoxCollider", "fields": {"size": [0.3, 0.15, length], "center": [0, 0.075, 0]}},
        ], [mesh("Kerb", [{"name": "KerbRed", "color": "#C8322D"}, {"name": "KerbWhite", "color": "#F2F2F2"}],
                 scale=[1, 1, length])])
    if kind == "line":
        _, x, z, yaw, length = p
        return mesh("Line", [PAINT], (x, 0.01, z), yaw, [1, 1, length])
    if kind == "gate":
        _, x, z, yaw, width = p
        return obj("ParallelGate", (x, 0, z), yaw, [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [width, 2.5, 0.6], "center": [0, 1.25, 0]}},
            {"type": "ParalelCheckPoint"},
        ])
    raise ValueError(f"unknown prop {kind!r}")


def level_template(level):
    ids = Ids()
    x, z, heading = level["start"]
    start = ids("start")
    previews = []
    children = [obj("StartPoint", (x, 0.3, z), heading, id=start)]
    for i, (px, py, pz) in enumerate(level.get("preview", [])):
        pid = ids("preview")
        previews.append({"point": {"ref": pid}})
        children.append(obj(f"Preview_{i + 1}", (px, py, pz), id=pid))
    points = level["points"]
    if not points or points[-1].get("kind") != "finish":
        raise ValueError(f"{level['name']}: the last finish point must be a finish spot")
    refs = []
    for i, p in enumerate(points):
        o = finish_point(p, i, i + 1 == len(points), ids)
        refs.append({"ref": o["id"]})
        children.append(o)
    children += [prop(p) for p in level.get("props", [])]
    children += level.get("objects", [])
    if level.get("scene", PARKING_SCENE) == PARKING_SCENE:
        children.append(level_area(level))
    return {"object": obj(level["name"], None, None, [{"type": "Level", "fields": {
        "StartPoint": {"ref": start}, "FinishPoints": refs, "PreviewPoints": previews,
        "iconPlayer": "map_car", "iconCheckPoint": "map_pin", "iconParking": "map_parking"}}],
        children)}


def route_json(route):
    out = []
    for w in route:
        entry = {"x": w[0], "z": w[1], "speed": w[2]}
        if len(w) > 3:
            entry["action"] = w[3]
        out.append(entry)
    return out


PARKING_SCENE = "4_ParkingGround"
# The parking ground's paved lot (x from, x to, z from, z to): every academy and plaza level lies
# on it, and a wall runs round its edge.
LOT = (-30, 30, -35, 95)
AREA_MARGIN = 12  # metres of lot around a level's own ground before its border


def level_area(level):
    """The level's border: the ground its start, spots, props and routes cover and a margin, within
    the lot. Leaving it starts the wrong-way countdown that puts the car back at its start."""
    xs, zs = [level["start"][0]], [level["start"][1]]
    for p in level["points"]:
        xs.append(p["at"][0])
        zs.append(p["at"][1])
    for p in level.get("props", []):
        xs.append(p[1])
        zs.append(p[2])
    for route in [level["route"]] + [b["route"] for b in level.get("bad", {}).values()]:
        for w in route:
            xs.append(w[0])
            zs.append(w[1])
    x0, x1 = max(min(xs) - AREA_MARGIN, LOT[0] + 1), min(max(xs) + AREA_MARGIN, LOT[1] - 1)
    z0, z1 = max(min(zs) - AREA_MARGIN, LOT[2] + 1), min(max(zs) + AREA_MARGIN, LOT[3] - 1)
    return obj("LevelArea", ((x0 + x1) / 2, 0, (z0 + z1) / 2), None, [
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [round(x1 - x0, 4), 6, round(z1 - z0, 4)],
                                           "center": [0, 3, 0]}},
        {"type": "LevelBorderBox"}], layer="Trigger")


def lot_walls():
    x0, x1, z0, z1 = LOT
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    return [prop(("wall", cx, z0, 0, x1 - x0)), prop(("wall", cx, z1, 0, x1 - x0)),
            prop(("wall", x0, cz, 90, z1 - z0)), prop(("wall", x1, cz, 90, z1 - z0))]


def parking_scene():
    x0, x1, z0, z1 = LOT
    return {"objects": [
        obj("Ground", (0, 0, 0), None, [
            {"type": "MeshFilter", "fields": {"mesh": MESH["ground"]}},
            {"type": "MeshRenderer", "fields": {"materials": [{"name": "Asphalt", "color": "#5C7A4E"}]}},
        ], layer="Ground", tag="Ground", scale=[400, 1, 400]),
        obj("Lot", ((x0 + x1) / 2, 0.01, (z0 + z1) / 2), None, [
            {"type": "MeshFilter", "fields": {"mesh": MESH["ground"]}},
            {"type": "MeshRenderer", "fields": {"materials": [{"name": "Asphalt", "color": "#4A4F57"}]}},
        ], layer="Ground", tag="Ground", scale=[x1 - x0, 1, z1 - z0]),
        obj("LotWalls", None, None, None, lot_walls()),
        obj("GroundCollider", (0, -0.5, 0), None, [{"type": "BoxCollider", "fields": {"size": [400, 1, 400]}}],
            layer="Ground", tag="Ground"),
        dict(obj("Sun", None, None, [{"type": "Light", "fields": {
            "type": 1, "color": "#FFF4E0", "intensity": 0.9, "ambient": "#6B7280"}}]), rotation=[50, 30, 0]),
        obj("Main Camera", (0, 3, -6), None, [
            {"type": "Camera", "fields": {"fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 600}},
            {"type": "VT_CameraFollow"},
            {"type": "VT_CameraOrbit", "enabled": False},
            {"type": "PreviewCam", "enabled": False},
        ], tag="MainCamera", id="camera"),
        obj("LevelController", None, None, [{"type": "LevelController", "fields": dict(
            {"levelCam": {"ref": "camera"}}, **MAP_FIELDS)}]),
    ] + map_objects((0, 0), 60, (-150, 150, 150, -150))}


def load_descriptions():
    levels = []
    for path in sorted(glob.glob(os.path.join(ROOT, "scripts", "levels", "*.py"))):
        levels += runpy.run_path(path).get("LEVELS", [])
    return levels


CHECK = "--check" in sys.argv[1:]  # compare with the files instead of writing them
STALE = []


def put(path, text):
    if CHECK:
        try:
            with open(path) as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same:
            STALE.append(os.path.relpath(path, ROOT))
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def write(path, data):
    put(path, json.dumps(data, indent=1) + "\n")


def update_catalogue(levels):
    """Sets the scene and description of the generated levels' catalogue entries only."""
    path = os.path.join(CONTENT, "data", "Levels.json")
    with open(path) as f:
        lines = f.read().split("\n")
    for level in levels:
        key = f'"levelSource": "levels/{level["name"]}"'
        for i, line in enumerate(lines):
            if key not in line:
                continue
            entry = json.loads(line.strip().rstrip(","))
            entry["scene"] = level.get("scene", PARKING_SCENE)
            if "about" in level:
                entry["description"] = level["about"]
            indent = line[:len(line) - len(line.lstrip())]
            lines[i] = indent + json.dumps(entry) + ("," if line.rstrip().endswith(",") else "")
    put(path, "\n".join(lines))


def main():
    levels = load_descriptions()
    names = set()
    for level in levels:
        if level["name"] in names:
            sys.exit(f"make_levels: {level['name']} is described twice")
        names.add(level["name"])
        # A mode with a root of its own (the police chase) hands its template over whole.
        write(os.path.join(CONTENT, "levels", level["name"] + ".json"), level.get("template") or level_template(level))
        if "route" in level:
            write(os.path.join(CONTENT, "routes", level["name"] + ".json"), route_json(level["route"]))
        for tag, bad in level.get("bad", {}).items():
            write(os.path.join(CONTENT, "routes", "bad", f"{level['name']}_{tag}.json"), route_json(bad["route"]))
    expectations = {f"{l['name']}_{tag}": dict(b["expect"], level=l["name"])
                    for l in levels for tag, b in l.get("bad", {}).items()}
    write(os.path.join(CONTENT, "routes", "bad", "expected.json"), expectations)
    write(os.path.join(CONTENT, "scenes", PARKING_SCENE + ".json"), parking_scene())
    update_catalogue(levels)
    if CHECK:
        if STALE:
            sys.exit("make_levels: out of date (run scripts/make_levels.py): " + ", ".join(STALE))
        print(f"make_levels: {len(levels)} levels up to date")
        return
    print(f"make_levels: {len(levels)} levels")


if __name__ == "__main__":
    main()
