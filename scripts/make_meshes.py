#!/usr/bin/python3
"""Writes the shared meshes of the levels, the garage and the cars to content/meshes/.

Every mesh is flat-shaded (one normal per face corner) and made of sub-meshes, one per
material a renderer gives it, in the order listed in content/meshes/INDEX.md. Run again to
regenerate them all; the output is committed with this script.
"""
import json
import math
import os
import sys


class MeshBuilder:
    def __init__(self, name, parts):
        self.name = name
        self.parts = parts  # sub-mesh names, in material order
        self.vertices = []
        self.normals = []
        self.indices = {p: [] for p in parts}

    def tri(self, part, a, b, c):
        n = normal(a, b, c)
        base = len(self.vertices)
        self.vertices += [a, b, c]
        self.normals += [n, n, n]
        self.indices[part] += [base, base + 1, base + 2]

    def quad(self, part, a, b, c, d):
        """A quad a-b-c-d, counter-clockwise seen from its front."""
        n = normal(a, b, c)
        base = len(self.vertices)
        self.vertices += [a, b, c, d]
        self.normals += [n, n, n, n]
        self.indices[part] += [base, base + 1, base + 2, base, base + 2, base + 3]

    def box(self, part, lo, hi, faces="xXyYzZ"):
        (x0, y0, z0), (x1, y1, z1) = lo, hi
        if "X" in faces:
            self.quad(part, (x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1))
        if "x" in faces:
            self.quad(part, (x0, y0, z1), (x0, y1, z1), (x0, y1, z0), (x0, y0, z0))
        if "Y" in faces:
            self.quad(part, (x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (x1, y1, z0))
        if "y" in faces:
            self.quad(part, (x0, y0, z1), (x0, y0, z0), (x1, y0, z0), (x1, y0, z1))
        if "Z" in faces:
            self.quad(part, (x1, y0, z1), (x1, y1, z1), (x0, y1, z1), (x0, y0, z1))
        if "z" in faces:
            self.quad(part, (x0, y0, z0), (x0, y1, z0), (x1, y1, z0), (x1, y0, z0))

    def flat(self, part, x0, z0, x1, z1, y=0.0):
        """A rectangle lying on the ground, facing up."""
        self.quad(part, (x0, y, z0), (x0, y, z1), (x1, y, z1), (x1, y, z0))

    def cylinder_x(self, part, radius, x0, x1, center=(0, 0), sides=16, caps=True):
        """A cylinder along the x axis (wheels)."""
        cy, cz = center
        ring = [(cy + radius * math.cos(2 * math.pi * i / sides), cz + radius * math.sin(2 * math.pi * i / sides))
                for i in range(sides)]
        for i in range(sides):
            (ya, za), (yb, zb) = ring[i], ring[(i + 1) % sides]
            self.quad(part, (x0, ya, za), (x0, yb, zb), (x1, yb, zb), (x1, ya, za))
        if caps:
            for i in range(sides):
                (ya, za), (yb, zb) = ring[i], ring[(i + 1) % sides]
                self.tri(part, (x1, cy, cz), (x1, ya, za), (x1, yb, zb))
                self.tri(part, (x0, cy, cz), (x0, yb, zb), (x0, ya, za))

    def frustum_y(self, part, r0, r1, y0, y1, sides=12, cap=False):
        """A cone section around the y axis from radius r0 at y0 to r1 at y1."""
        for i in range(sides):
            a0, a1 = 2 * math.pi * i / sides, 2 * math.pi * (i + 1) / sides
            p = lambda r, a, y: (r * math.sin(a), y, r * math.cos(a))
            if r1 > 0:
                self.quad(part, p(r0, a0, y0), p(r0, a1, y0), p(r1, a1, y1), p(r1, a0, y1))
            else:
                self.tri(part, p(r0, a0, y0), p(r0, a1, y0), (0, y1, 0))
            if cap and r1 > 0:
                self.tri(part, (0, y1, 0), p(r1, a0, y1), p(r1, a1, y1))

    def write(self, folder):
        mesh = {
            "name": self.name,
            "vertices": [[round(v, 4) for v in p] for p in self.vertices],
            "normals": [[round(v, 4) for v in n] for n in self.normals],
            "subMeshes": [{"indices": self.indices[p], "topology": "Triangles"} for p in self.parts],
        }
        path = os.path.join(folder, self.name + ".json")
        with open(path, "w", encoding="utf-8") as out:
            json.dump({"type": "MeshAsset", "fields": {"mesh": mesh}}, out, separators=(",", ":"))
            out.write("\n")
        return len(self.vertices), sum(len(i) for i in self.indices.values()) // 3


def normal(a, b, c):
    u = [b[i] - a[i] for i in range(3)]
    v = [c[i] - a[i] for i in range(3)]
    n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
    length = math.sqrt(sum(x * x for x in n)) or 1.0
    return tuple(x / length for x in n)


def unit_box():
    m = MeshBuilder("Box", ["surface"])
    m.box("surface", (-0.5, -0.5, -0.5), (0.5, 0.5, 0.5))
    return m


def ground():
    m = MeshBuilder("Ground", ["surface"])
    m.flat("surface", -0.5, -0.5, 0.5, 0.5)
    return m


def cone():
    # A traffic cone 0.7 m high on a square foot: orange body with a white reflective band.
    m = MeshBuilder("Cone", ["body", "band", "foot"])
    m.box("foot", (-0.2, 0, -0.2), (0.2, 0.04, 0.2))
    m.frustum_y("body", 0.17, 0.12, 0.04, 0.3)
    m.frustum_y("band", 0.12, 0.08, 0.3, 0.45)
    m.frustum_y("body", 0.08, 0.025, 0.45, 0.7, cap=True)
    return m


def kerb():
    # One metre of kerb along z: a raised block with a bevelled road side, half red, half white.
    m = MeshBuilder("Kerb", ["red", "white"])
    for part, z0, z1 in (("red", -0.5, 0.0), ("white", 0.0, 0.5)):
        m.quad(part, (-0.15, 0.0, z1), (-0.05, 0.15, z1), (-0.05, 0.15, z0), (-0.15, 0.0, z0))  # bevel
        m.quad(part, (-0.05, 0.15, z0), (-0.05, 0.15, z1), (0.15, 0.15, z1), (0.15, 0.15, z0))  # top
        m.quad(part, (0.15, 0.0, z0), (0.15, 0.15, z0), (0.15, 0.15, z1), (0.15, 0.0, z1))  # back
        m.quad(part, (0.15, 0.0, z1), (0.15, 0.15, z1), (-0.05, 0.15, z1), (-0.15, 0.0, z1))
        m.quad(part, (-0.15, 0.0, z0), (-0.05, 0.15, z0), (0.15, 0.15, z0), (0.15, 0.0, z0))
    return m


LINE = 0.12  # painted line width
PAINT = 0.01  # painted marks sit this far above the ground


def bay_line():
    # A painted line strip one metre long along z (scale z for the length).
    m = MeshBuilder("BayLine", ["paint"])
    m.flat("paint", -LINE / 2, -0.5, LINE / 2, 0.5, PAINT)
    return m


def bay_lines():
    # A parking bay 2.6 m wide and 5.2 m deep, open towards +z: both sides and the back line.
    m = MeshBuilder("BayLines", ["paint"])
    w, d = 1.3, 2.6
    m.flat("paint", -w, -d, -w + LINE, d, PAINT)
    m.flat("paint", w - LINE, -d, w, d, PAINT)
    m.flat("paint", -w + LINE, -d, w - LINE, -d + LINE, PAINT)
    return m


def arrow():
    # A painted arrow 2 m long pointing along +z.
    m = MeshBuilder("Arrow", ["paint"])
    m.flat("paint", -0.15, -1.0, 0.15, 0.2, PAINT)
    m.tri("paint", (-0.5, PAINT, 0.2), (0, PAINT, 1.0), (0.5, PAINT, 0.2))
    return m


def wall():
    # One metre of wall along x, 1 m high and 0.25 m thick, with a lighter cap.
    m = MeshBuilder("Wall", ["wall", "cap"])
    m.box("wall", (-0.5, 0, -0.125), (0.5, 0.9, 0.125), faces="xXyzZ")
    m.box("cap", (-0.5, 0.9, -0.15), (0.5, 1.0, 0.15))
    return m


def car(m, lo, hi, cabin_lo, cabin_hi, wheel_r, axle, track):
    """A whole car in metres: painted body and roof, glass, trim, lights, tyres and rims."""
    (x0, y0, z0), (x1, y1, z1) = lo, hi
    m.box("paint", lo, hi)
    (cx0, cy0, cz0), (cx1, cy1, cz1) = cabin_lo, cabin_hi
    roof = 0.06
    m.box("glass", (cx0, cy0, cz0), (cx1, cy1 - roof, cz1), faces="xXzZ")
    m.box("paint", (cx0 - 0.01, cy1 - roof, cz0 - 0.01), (cx1 + 0.01, cy1, cz1 + 0.01))
    # Bumpers, front and back.
    m.box("trim", (x0 - 0.02, y0, z1 - 0.05), (x1 + 0.02, y0 + 0.18, z1 + 0.06))
    m.box("trim", (x0 - 0.02, y0, z0 - 0.06), (x1 + 0.02, y0 + 0.18, z0 + 0.05))
    # Head and tail lights near the corners.
    hy0, hy1 = y1 - 0.2, y1 - 0.06
    for sx0, sx1 in ((x0 + 0.08, x0 + 0.45), (x1 - 0.45, x1 - 0.08)):
        m.box("headlight", (sx0, hy0, z1), (sx1, hy1, z1 + 0.02))
        m.box("taillight", (sx0, hy0, z0 - 0.02), (sx1, hy1, z0))
    wheels(m, wheel_r, (axle, -axle), track, 0.12)


def wheels(m, wheel_r, axles, track, half_width):
    """Tyres standing on y 0 with a rim disc on their outer faces, at each axle's z, `track` from the middle."""
    for z in axles:
        for side in (-1, 1):
            xa, xb = (side * track - half_width, side * track + half_width)
            m.cylinder_x("tyre", wheel_r, xa, xb, (wheel_r, z))
            xr = xb + 0.005 if side > 0 else xa - 0.005
            m.cylinder_x("rim", wheel_r * 0.6, min(xr, xr - side * 0.01), max(xr, xr - side * 0.01), (wheel_r, z), 10)


def school_bus():
    # A school bus 2.3 x 2.8 x 9 on its wheels: a long box body in the paint with a band of side
    # windows split by pillars, a windscreen, a rear window and the door's glass on the right at the
    # front, black bumpers and rub rails, head, tail and roof warning lamps.
    m = MeshBuilder("SchoolBus", ["paint", "glass", "trim", "headlight", "taillight", "tyre", "rim"])
    w, y0, y1, z0, z1 = 1.15, 0.55, 2.8, -4.5, 4.5
    m.box("paint", (-w, y0, z0), (w, y1, z1))
    # The window band: seven panes a side behind the door, each 0.88 long with a 0.14 pillar.
    for k in range(7):
        a = -4.15 + k * 1.02
        m.box("glass", (-w - 0.01, 1.55, a), (w + 0.01, 2.4, a + 0.88), faces="xX")
    m.box("glass", (-w - 0.01, 1.55, 3.0), (-w, 2.4, 4.2), faces="x")  # the driver's window
    m.box("glass", (w, 0.75, 3.3), (w + 0.01, 2.4, 4.2), faces="X")    # the door
    m.box("glass", (-w + 0.1, 1.35, z1), (w - 0.1, 2.5, z1 + 0.01), faces="Z")  # windscreen
    m.box("glass", (-w + 0.2, 1.6, z0 - 0.01), (w - 0.2, 2.4, z0), faces="z")   # rear window
    # Bumpers, front and back, and the rub rails along both sides under the windows and low down.
    m.box("trim", (-w - 0.04, 0.45, z1 - 0.05), (w + 0.04, 0.8, z1 + 0.14))
    m.box("trim", (-w - 0.04, 0.45, z0 - 0.14), (w + 0.04, 0.8, z0 + 0.05))
    for ry0, ry1 in ((1.42, 1.5), (0.95, 1.03)):
        m.box("trim", (-w - 0.02, ry0, z0 + 0.1), (w + 0.02, ry1, z1 - 0.1), faces="xXyY")
    for sx0, sx1 in ((-w + 0.1, -w + 0.45), (w - 0.45, w - 0.1)):
        m.box("headlight", (sx0, 0.88, z1), (sx1, 1.1, z1 + 0.02))
        m.box("taillight", (sx0, 0.9, z0 - 0.02), (sx1, 1.25, z0))
        # The warning lamps high on the front and the back.
        m.box("taillight", (sx0 + 0.1, 2.55, z1), (sx1 - 0.1, 2.72, z1 + 0.02))
        m.box("taillight", (sx0 + 0.1, 2.55, z0 - 0.02), (sx1 - 0.1, 2.72, z0))
    wheels(m, 0.48, (3.2, -3.2), 0.86, 0.14)
    return m


def disc():
    # A flat cylinder around the y axis, 1 across and 1 high from y 0 (scale it: turntables, posts).
    m = MeshBuilder("Disc", ["side", "top"])
    m.frustum_y("side", 0.5, 0.5, 0.0, 1.0, sides=32)
    for i in range(32):
        a0, a1 = 2 * math.pi * i / 32, 2 * math.pi * (i + 1) / 32
        m.tri("top", (0, 1, 0), (0.5 * math.sin(a0), 1, 0.5 * math.cos(a0)), (0.5 * math.sin(a1), 1, 0.5 * math.cos(a1)))
    return m


def rim(name, spokes, width):
    """A wheel rim facing -x in a unit wheel's space (radius 0.3): outer ring, hub and spokes."""
    m = MeshBuilder(name, ["metal"])
    sides = 24
    x0, x1 = -0.04, 0.0
    for i in range(sides):
        a0, a1 = 2 * math.pi * i / sides, 2 * math.pi * (i + 1) / sides
        ring = lambda r, a, x: (x, r * math.cos(a), r * math.sin(a))
        m.quad("metal", ring(0.3, a0, x0), ring(0.3, a1, x0), ring(0.25, a1, x0), ring(0.25, a0, x0))
        m.quad("metal", ring(0.09, a0, x0), ring(0.09, a1, x0), ring(0.0, a1, x0), ring(0.0, a0, x0))
        m.quad("metal", ring(0.3, a0, x1), ring(0.3, a1, x1), ring(0.3, a1, x0), ring(0.3, a0, x0))
    for k in range(spokes):
        a = 2 * math.pi * k / spokes
        c, s_ = math.cos(a), math.sin(a)
        px, py = -s_ * width, c * width  # across the spoke
        inner, outer = 0.08, 0.26
        m.quad("metal", (x0 - 0.005, inner * c + px, inner * s_ + py), (x0 - 0.005, outer * c + px, outer * s_ + py),
               (x0 - 0.005, outer * c - px, outer * s_ - py), (x0 - 0.005, inner * c - px, inner * s_ - py))
    return m


RIMS = {"Rim_01": (5, 0.035), "Rim_02": (6, 0.025), "Rim_03": (8, 0.02), "Rim_04": (10, 0.015),
        "Rim_05": (4, 0.05), "Rim_06": (12, 0.012)}


def parked_car():
    m = MeshBuilder("ParkedCar", ["paint", "glass", "trim", "headlight", "taillight", "tyre", "rim"])
    car(m, (-0.88, 0.3, -2.2), (0.88, 0.95, 2.2), (-0.76, 0.95, -1.2), (0.76, 1.45, 0.6), 0.32, 1.35, 0.75)
    return m


def car_body_detail():
    # Parts that make a car template's painted body box read as a car, in the body's unit box
    # (a child of the body, so each car's own proportions stretch it): bumpers, grille, light
    # lenses, number plates and side sills.
    m = MeshBuilder("CarBodyDetail", ["trim", "headlight", "taillight", "plate"])
    m.box("trim", (-0.51, -0.5, 0.47), (0.51, -0.2, 0.515))  # front bumper
    m.box("trim", (-0.51, -0.5, -0.515), (0.51, -0.2, -0.47))  # rear bumper
    m.box("trim", (-0.25, -0.15, 0.5), (0.25, 0.2, 0.506))  # grille
    m.box("trim", (-0.505, -0.5, -0.38), (-0.5, -0.3, 0.38))  # sills
    m.box("trim", (0.5, -0.5, -0.38), (0.505, -0.3, 0.38))
    for sx0, sx1 in ((-0.46, -0.28), (0.28, 0.46)):
        m.box("headlight", (sx0, 0.0, 0.5), (sx1, 0.3, 0.508))
        m.box("taillight", (sx0, 0.0, -0.508), (sx1, 0.3, -0.5))
    m.box("plate", (-0.12, -0.45, 0.515), (0.12, -0.25, 0.52), faces="Z")
    m.box("plate", (-0.12, -0.15, -0.52), (0.12, 0.05, -0.515), faces="z")
    return m


def car_cabin_detail():
    # The cabin box of a car template in its unit box: window glass on every side and a roof
    # slab in the car's paint.
    m = MeshBuilder("CarCabinDetail", ["roof", "glass"])
    m.box("roof", (-0.51, 0.38, -0.51), (0.51, 0.53, 0.51), faces="xXYzZ")
    e = 0.004
    m.quad("glass", (0.5 + e, -0.45, -0.44), (0.5 + e, 0.33, -0.44), (0.5 + e, 0.33, 0.44), (0.5 + e, -0.45, 0.44))
    m.quad("glass", (-0.5 - e, -0.45, 0.44), (-0.5 - e, 0.33, 0.44), (-0.5 - e, 0.33, -0.44), (-0.5 - e, -0.45, -0.44))
    m.quad("glass", (0.44, -0.45, 0.5 + e), (0.44, 0.33, 0.5 + e), (-0.44, 0.33, 0.5 + e), (-0.44, -0.45, 0.5 + e))
    m.quad("glass", (-0.44, -0.45, -0.5 - e), (-0.44, 0.33, -0.5 - e), (0.44, 0.33, -0.5 - e), (0.44, -0.45, -0.5 - e))
    return m


def polygon(sides, radius, start):
    """Corners of a regular polygon in the x-y plane, counter-clockwise from angle `start`."""
    return [(radius * math.cos(start + 2 * math.pi * i / sides), radius * math.sin(start + 2 * math.pi * i / sides))
            for i in range(sides)]


def sign(name, corners, border, height=2.4):
    """A road sign on its post: a plate of a regular outline facing +z, the post behind it.

    The face is the outline shrunk so that the border band between the two is `border` wide.
    """
    m = MeshBuilder(name, ["post", "back", "border", "face"])
    m.frustum_y("post", 0.04, 0.04, 0.0, height + 0.1, sides=8, cap=True)
    z_back, z_front = 0.045, 0.065
    a, b = corners[0], corners[1]
    apothem = abs(a[0] * b[1] - b[0] * a[1]) / math.hypot(b[0] - a[0], b[1] - a[1])
    k = (apothem - border) / apothem
    inner = [(x * k, y * k) for x, y in corners]
    at = lambda p, z: (p[0], height + p[1], z)
    n = len(corners)
    for i in range(n):
        a, b = corners[i], corners[(i + 1) % n]
        ia, ib = inner[i], inner[(i + 1) % n]
        m.quad("border", at(a, z_front), at(b, z_front), at(ib, z_front), at(ia, z_front))
        m.tri("face", at((0, 0), z_front), at(ia, z_front), at(ib, z_front))
        m.tri("back", at((0, 0), z_back), at(b, z_back), at(a, z_back))
        m.quad("back", at(a, z_back), at(b, z_back), at(b, z_front), at(a, z_front))  # the plate's edge
    return m


def sign_round():
    return sign("SignRound", polygon(24, 0.35, 0), 0.07)


def sign_stop():
    return sign("SignStop", polygon(8, 0.38, math.pi / 8), 0.035)


def sign_yield():
    # An equilateral triangle standing on its point, 0.8 m along each side.
    return sign("SignYield", polygon(3, 0.46, -math.pi / 2), 0.1)


LAMPS = [("red", 3.45), ("yellow", 3.1), ("green", 2.75)]


def traffic_light():
    # A post with a three-lamp head on top, the lenses facing -z (towards the cars it stops).
    m = MeshBuilder("TrafficLight", ["housing"] + [lamp for lamp, _ in LAMPS])
    m.frustum_y("housing", 0.07, 0.07, 0.0, 2.55, sides=10, cap=True)
    m.box("housing", (-0.2, 2.55, -0.15), (0.2, 3.65, 0.15))
    for lamp, y in LAMPS:
        # The lens a touch in front of the housing, under a hood.
        ring = polygon(16, 0.12, 0)
        for i in range(16):
            (xa, ya), (xb, yb) = ring[i], ring[(i + 1) % 16]
            m.tri(lamp, (0, y, -0.16), (xb, y + yb, -0.16), (xa, y + ya, -0.16))
        m.box("housing", (-0.15, y + 0.13, -0.3), (0.15, y + 0.15, -0.15), faces="xXyYz")
    return m


def pedestrian():
    # A walking figure 1.75 m tall facing +z, its feet at y 0, in mid-stride: the left leg and
    # the right arm forward.
    m = MeshBuilder("Pedestrian", ["shirt", "trousers", "skin", "shoes"])

    def limb(part, top, length, width, depth, swing):
        """A box hanging from `top`, swung forward by `swing` degrees about x."""
        s, c = math.sin(math.radians(swing)), math.cos(math.radians(swing))
        tx, ty, tz = top
        corners = {}
        for ix, x in enumerate((-width / 2, width / 2)):
            for iy, y in enumerate((-length, 0.0)):
                for iz, z in enumerate((-depth / 2, depth / 2)):
                    corners[ix, iy, iz] = (tx + x, ty + y * c + z * s, tz + z * c - y * s)
        q = lambda *keys: [corners[k] for k in keys]
        m.quad(part, *q((1, 0, 0), (1, 1, 0), (1, 1, 1), (1, 0, 1)))
        m.quad(part, *q((0, 0, 1), (0, 1, 1), (0, 1, 0), (0, 0, 0)))
        m.quad(part, *q((0, 1, 0), (0, 1, 1), (1, 1, 1), (1, 1, 0)))
        m.quad(part, *q((0, 0, 1), (0, 0, 0), (1, 0, 0), (1, 0, 1)))
        m.quad(part, *q((1, 0, 1), (1, 1, 1), (0, 1, 1), (0, 0, 1)))
        m.quad(part, *q((0, 0, 0), (0, 1, 0), (1, 1, 0), (1, 0, 0)))
        return corners

    for side, swing in ((-1, 22), (1, -22)):
        x = side * 0.1
        limb("trousers", (x, 0.92, 0), 0.84, 0.16, 0.18, swing)
        # The shoe under the leg's end.
        s, c = math.sin(math.radians(swing)), math.cos(math.radians(swing))
        fz, fy = 0.84 * s, 0.92 - 0.84 * c
        m.box("shoes", (x - 0.08, max(0.0, fy - 0.06), fz - 0.1), (x + 0.08, fy + 0.04, fz + 0.16))
    m.box("trousers", (-0.19, 0.86, -0.1), (0.19, 0.98, 0.1))  # hips
    m.box("shirt", (-0.21, 0.98, -0.11), (0.21, 1.5, 0.11))  # torso
    for side, swing in ((-1, -25), (1, 25)):
        x = side * 0.26
        limb("shirt", (x, 1.48, 0), 0.32, 0.1, 0.11, swing)
        s, c = math.sin(math.radians(swing)), math.cos(math.radians(swing))
        limb("skin", (x, 1.48 - 0.32 * c, 0.32 * s), 0.3, 0.08, 0.09, swing)  # forearm and hand
    m.box("skin", (-0.05, 1.5, -0.05), (0.05, 1.56, 0.05))  # neck
    m.box("skin", (-0.1, 1.56, -0.11), (0.1, 1.75, 0.1))  # head
    m.box("shoes", (-0.105, 1.68, -0.12), (0.105, 1.77, 0.06), faces="xXYz")  # hair
    return m


def zebra_crossing():
    # The white stripes of a crossing over an 8 m road, 3 m deep along z, on the ground.
    m = MeshBuilder("ZebraCrossing", ["paint"])
    for k in range(6):
        x = -4 + 0.7 + k * 1.3
        m.flat("paint", x - 0.3, -1.5, x + 0.3, 1.5, PAINT)
    return m


def pavement():
    # A raised block from y 0 to 1 (scale it to the block and the kerb height): the walking
    # surface on top, the kerb stones round its sides.
    m = MeshBuilder("Pavement", ["top", "kerb"])
    m.box("top", (-0.5, 0, -0.5), (0.5, 1, 0.5), faces="Y")
    m.box("kerb", (-0.5, 0, -0.5), (0.5, 1, 0.5), faces="xXzZ")
    return m


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = os.path.join(root, "content", "meshes")
    os.makedirs(folder, exist_ok=True)
    makers = [unit_box, ground, cone, kerb, bay_line, bay_lines, arrow, wall, disc, parked_car, school_bus, car_body_detail,
              car_cabin_detail, sign_round, sign_stop, sign_yield, traffic_light, pedestrian, zebra_crossing, pavement]
    makers += [lambda n=n, v=v: rim(n, *v) for n, v in RIMS.items()]
    for make in makers:
        m = make()
        vertices, triangles = m.write(folder)
        print(f"{m.name}: {vertices} vertices, {triangles} triangles, sub-meshes {', '.join(m.parts)}",
              file=sys.stderr)


if __name__ == "__main__":
    main()
