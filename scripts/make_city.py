#!/usr/bin/python3
"""Writes the city: the scene content/scenes/3_CityScene.json (a grid of blocks with two-lane
roads, junctions with traffic lights, a one-way street, lane markings and double lines, zebra
crossings with pedestrians, parked cars at the kerbs, the school-bus stop with its yard, the lane
graph the traffic drives on and the traffic set-up) and the traffic and parked-car templates under
content/cars/traffic/ and content/cars/parked/; school_bus_objects gives the level that has the
bus stop its bus and the bus's route. Edit this and run it again; do not edit the output (--check only compares).

The grid (CITY below) is shared with the city level descriptions (scripts/levels/city.py): junction
(i, j) stands at x = XS[i], z = ZS[j]. Traffic keeps to the right: on a road along +z its lane is at
x + LANE, along -z at x - LANE, along +x at z - LANE, along -x at z + LANE.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_levels  # noqa: E402
from make_levels import CONTENT, Ids, obj, write  # noqa: E402

XS = [-120, -60, 0, 60, 120]
ZS = [-90, -30, 30, 90]
ROAD = 8.0            # road width
LANE = 1.75           # lane centre from the road's centre line
HALF = ROAD / 4       # the middle of one direction's half of the road
STOP = 6.0            # stop line from the junction's centre
LANE_STEP = 9.0       # metres between lane points
# The one-way street: the top row from x = 0 to x = 60 is driven towards -x only.
ONE_WAY = {((2, 3), (3, 3)): False, ((3, 3), (2, 3)): True}
# Junctions with traffic lights: every inner junction.
LIGHTS = [(i, j) for i in (1, 2, 3) for j in (1, 2)]

ASPHALT = {"name": "Asphalt", "color": "#3A3E45"}
PAVEMENT = {"name": "Pavement", "color": "#9EA3A8"}
KERB = {"name": "Kerb", "color": "#C9CCD0"}
PAVEMENT_HEIGHT = 0.15  # the kerb's height above the road
WHITE = {"name": "Paint", "color": "#F2F2F2"}
YELLOW = {"name": "DoubleLine", "color": "#F2C230"}
GRASS = {"name": "Grass", "color": "#5E8C4A"}
BUILDING = ["#B9A48A", "#8C9BAA", "#C7B299", "#9A8478", "#A7B3A0", "#B48E7A"]


def m(name, mesh_name, materials, position, yaw=0, scale=None, **extra):
    o = obj(name, position, yaw, [
        {"type": "MeshFilter", "fields": {"mesh": mesh_name}},
        {"type": "MeshRenderer", "fields": {"materials": materials}},
    ], **extra)
    if scale:
        o["scale"] = [round(v, 4) for v in scale]
    return o


def box_collider(size, center=(0, 0, 0), trigger=False):
    f = {"size": [round(v, 4) for v in size], "center": [round(v, 4) for v in center]}
    if trigger:
        f["isTrigger"] = True
    return {"type": "BoxCollider", "fields": f}


def roads():
    """(a, b) junction index pairs joined by a road, each once."""
    out = []
    for i in range(len(XS)):
        for j in range(len(ZS)):
            if i + 1 < len(XS):
                out.append(((i, j), (i + 1, j)))
            if j + 1 < len(ZS):
                out.append(((i, j), (i, j + 1)))
    return out


def pos(n):
    return XS[n[0]], ZS[n[1]]


def direction(a, b):
    (ax, az), (bx, bz) = pos(a), pos(b)
    dx, dz = bx - ax, bz - az
    length = math.hypot(dx, dz)
    return dx / length, dz / length


def right_of(dx, dz):
    # The right of a heading (dx, dz) in a y-up frame whose +x is the right of +z.
    return dz, -dx


def allowed(a, b):
    return not ONE_WAY.get((a, b), False) and not ((a, b) in ONE_WAY and ONE_WAY[(a, b)])


def drive_lanes():
    """Every directed road lane: (a, b, points) from a's exit to b's stop line."""
    lanes = []
    for a, b in roads():
        for s, e in ((a, b), (b, a)):
            if ONE_WAY.get((s, e)) is False:
                continue
            dx, dz = direction(s, e)
            rx, rz = right_of(dx, dz)
            (sx, sz), (ex, ez) = pos(s), pos(e)
            length = math.hypot(ex - sx, ez - sz) - 2 * STOP
            n = max(2, int(round(length / LANE_STEP)))
            points = []
            for k in range(n + 1):
                t = STOP + length * k / n
                points.append([round(sx + dx * t + rx * LANE, 3), 0.3, round(sz + dz * t + rz * LANE, 3)])
            lanes.append((s, e, points))
    return lanes


def junction_links(lanes):
    """Turning lanes through each junction: from every arriving lane to every leaving lane but back."""
    arriving = {}
    leaving = {}
    for idx, (s, e, _) in enumerate(lanes):
        arriving.setdefault(e, []).append(idx)
        leaving.setdefault(s, []).append(idx)
    links = []
    for node, ins in arriving.items():
        for i in ins:
            for o in leaving.get(node, []):
                if lanes[o][1] == lanes[i][0]:
                    continue  # no U-turns
                p0 = lanes[i][2][-1]
                p1 = lanes[o][2][0]
                cx, cz = pos(node)
                # A bend through the junction: the corner point pulled towards the centre.
                mid = [round((p0[0] + p1[0]) / 2 * 0.6 + cx * 0.4, 3), 0.3, round((p0[2] + p1[2]) / 2 * 0.6 + cz * 0.4, 3)]
                straight = abs(p0[0] - p1[0]) < 0.1 or abs(p0[2] - p1[2]) < 0.1
                points = [p0, p1] if straight else [p0, mid, p1]
                links.append((i, o, node, points))
    return links


def traffic_template(name, paint, bus=False):
    length = 9.0 if bus else 4.4
    width = 2.3 if bus else 1.76
    height = 2.8 if bus else 1.45
    axle = 3.2 if bus else 1.3
    wheels = []
    refs = {}
    for key, x, z in (("FrontLeft", -width / 2 + 0.15, axle), ("FrontRight", width / 2 - 0.15, axle),
                      ("RearLeft", -width / 2 + 0.15, -axle), ("RearRight", width / 2 - 0.15, -axle)):
        wid = key + "Wheel"
        wheels.append(obj(key, (x, 0.45, z), None, [
            {"type": "WheelCollider", "fields": {
                "radius": 0.33, "suspensionDistance": 0.2, "mass": 30,
                "suspensionSpring": {"spring": 60000 if bus else 35000, "damper": 4500, "targetPosition": 0.5},
                "forwardFriction": {"extremumSlip": 0.3, "extremumValue": 1, "asymptoteSlip": 0.8, "asymptoteValue": 0.6, "stiffness": 1.2},
                "sidewaysFriction": {"extremumSlip": 0.25, "extremumValue": 1, "asymptoteSlip": 0.6, "asymptoteValue": 0.7, "stiffness": 1.4}}},
            {"type": "RovaWheelCollider"},
        ], id=wid, layer="Wheel"))
        refs[key + "WheelCollider"] = {"ref": wid}
    models = []
    for key, x, z in (("FrontLeft", -width / 2 + 0.15, axle), ("FrontRight", width / 2 - 0.15, axle),
                      ("RearLeft", -width / 2 + 0.15, -axle), ("RearRight", width / 2 - 0.15, -axle)):
        mid = key + "Model"
        models.append(dict(m(key + "Wheel", "cars/meshes/CarWheel", [{"name": "Tyre", "color": "#1A1A1A"}],
                             (x, 0.33, z), 0, [0.24, 0.66, 0.66]), id=mid))
        refs[key + "WheelTransform"] = {"ref": mid}
    cut = {"keys": [[0, 1], [20, 1], [27, 0], [400, 0]]}
    fields = dict(refs)
    fields.update({
        # The obstacle rays see what stands in the way and the player's car.
        "COM": {"ref": "com"}, "nextWaypointPassRadius": 4, "obstacleLayers": (1 << 13) | (1 << 8),
        "skidClip": "audio/skid", "wheelSmoke": "cars/traffic/TyreSmoke", "chassis": {"ref": "chassis"},
        "engineTorque": 2200 if bus else 750, "brakeTorque": 4000 if bus else 1500, "maximumSpeed": 60,
        "totalGears": 2, "gearSpeed": [18, 300], "engineTorqueCurve": [cut, cut], "_wheelTypeChoise": 1,
        "steerAngle": 30, "highSpeedSteerAngle": 15,
        "crashClips": ["audio/carHit"], "honk": "audio/honk",
    })
    # The bus has a body of its own (black bumpers and rails); a car is the shared car stretched to its size.
    materials = car_materials(paint, "#141414" if bus else "#2A2D33")
    if bus:
        body = m("Body", "meshes/SchoolBus", materials, (0, 0, 0))
    else:
        body = m("Body", "meshes/ParkedCar", materials, (0, 0, 0), 0, [width / 1.76, height / 1.45, length / 4.4])
    body["id"] = "chassis"
    return {"object": obj(name, None, None, [
        {"type": "Rigidbody", "fields": {"mass": 6000 if bus else 1200, "drag": 0.02, "angularDrag": 0.3}},
        {"type": "RovaSmartAICar", "fields": fields},
    ], [
        obj("COM", (0, 0.45, 0), id="com"),
        obj("BodyCollider", None, None, [box_collider((width, height - 0.45, length), (0, 0.45 + (height - 0.45) / 2, 0))]),
        body,
        ai_map_icon(),
    ] + wheels + models, tag="Car", layer="AICar")}


def tyre_smoke():
    """The smoke a traffic car's slipping tyre gives off (its emission off until it slips)."""
    return {"object": obj("TyreSmoke", None, None, [{"type": "ParticleSystem", "fields": {
        "main": {"duration": 1, "loop": True, "startLifetime": 0.8, "startSpeed": 0.4, "startSize": 0.6,
                 "startColor": "#C8C8C8", "maxParticles": 40, "playOnCreate": True},
        "emission": {"rateOverTime": 20}}}])}


def ai_map_icon():
    """A computer-driven car's arrow on the minimap, off until its role shows it (police, criminal)."""
    return obj("MapIcon", None, None, [{"type": "MinimapItem", "enabled": False, "fields": {
        "sprite": "map_car", "color": "#E04848", "size": 44, "rotationSource": {"ref": "mapIcon"}}}], id="mapIcon")


def parked_template(name, paint):
    return {"object": obj(name, None, None, [box_collider((1.76, 1.45, 4.4), (0, 0.725, 0))], [
        m("Body", "meshes/ParkedCar", car_materials(paint, "#2A2D33"), (0, 0, 0))])}


def car_materials(paint, trim):
    """The materials of a car body mesh (ParkedCar, SchoolBus), in their sub-meshes' order."""
    return [{"name": "Paint", "color": paint}, {"name": "Glass", "color": "#1C2430"}, {"name": "Trim", "color": trim},
            {"name": "Headlight", "color": "#F4F1DE"}, {"name": "Taillight", "color": "#B3261E"},
            {"name": "Tyre", "color": "#1A1A1A"}, {"name": "Rim", "color": "#B8BCC4"}]


# The lamps of a signal head when dark; each lights in its own lamp colour while the light shows it.
UNLIT_LAMPS = [("red", "#3A1512"), ("yellow", "#3A2E10"), ("green", "#12301A")]


def signal_head(position, lamp):
    """A post with its three-lamp head: the light shows its lamp on the head's state renderer
    (`lamp`, nothing drawn), and each lens copies that colour while it is its own."""
    state = obj("Signal", None, None, [{"type": "MeshRenderer", "fields": {"materials": [{"name": "red", "color": "#E0301E"}]}}],
                id=lamp)
    head = m("Head", "meshes/TrafficLight", [{"name": "Housing", "color": "#2A2D33"}] +
             [{"name": f"{name}Lens", "color": unlit} for name, unlit in UNLIT_LAMPS], (0, 0, 0))
    for k, (name, unlit) in enumerate(UNLIT_LAMPS):
        head["components"].append({"type": "MaterialColorLink", "fields": {
            "source": {"ref": lamp}, "targetMaterial": k + 1, "whenNamed": name, "unlitColor": unlit}})
    return obj("SignalPost", position, 0, None, [state, head])


def light_objects(node, approach, phase_green_first, ids):
    """One approach's light: the lamp with its waiting volume, the stop-line detector and the enabler."""
    s, e = approach
    dx, dz = direction(s, e)
    rx, rz = right_of(dx, dz)
    cx, cz = pos(node)
    # Stop line STOP before the centre, across the approach's whole half of the road.
    lx, lz = cx - dx * STOP + rx * HALF, cz - dz * STOP + rz * HALF
    yaw = math.degrees(math.atan2(dx, dz))
    lid, det, lamp = ids("light"), ids("detector"), ids("lamp")
    light = obj(f"TrafficLight_{node[0]}{node[1]}_{ids.n}", (lx - dx * 5, 0, lz - dz * 5), yaw, [
        box_collider((ROAD / 2, 2.5, 10), (0, 1.25, 0), True),
        {"type": "TrafficLight", "fields": {
            "driveLight": {"ref": lamp},
            "redDriveLight": {"name": "red", "color": "#E0301E"},
            "yellowDriveLight": {"name": "yellow", "color": "#F2B21F"},
            "greenDriveLight": {"name": "green", "color": "#2FBF4A"},
            "switchTimer": 10 if phase_green_first else 22}},
    ], [
        signal_head((ROAD / 4 + 0.6, 0, 5), lamp),
    ], id=lid, layer="Trigger")
    # The detector over the whole of its direction's half, but for a hand's breadth at the centre
    # line that a car turning in front of it cuts.
    detector = obj(f"StopLine_{node[0]}{node[1]}_{ids.n}", (lx + dx * 1.2 + rx * 0.15, 0, lz + dz * 1.2 + rz * 0.15), yaw, [
        box_collider((ROAD / 2 - 0.3, 2.5, 1.2), (0, 1.25, 0), True),
        {"type": "TrafficLightTrigger", "fields": {"trafficLight": {"ref": lid}}},
    ], id=det, layer="Trigger")
    enabler = obj(f"LightEnabler_{node[0]}{node[1]}_{ids.n}", (lx - dx * 22, 0, lz - dz * 22), yaw, [
        box_collider((ROAD / 2, 2.5, 2), (0, 1.25, 0), True),
        {"type": "TrafficLightEnabler", "fields": {"detector": {"ref": det}, "trafficLight": {"ref": lid}}},
    ], layer="Trigger")
    stop_line = m("StopLinePaint", "meshes/Box", [WHITE], (lx, 0.02, lz), yaw, [ROAD / 2, 0.01, 0.4])
    return lid, [light, detector, enabler, stop_line]


# ---- the school bus ----
# Its stop is at the south kerb of the road from junction BUS_ROAD[0] to BUS_ROAD[1], the city's
# edge; from there it pulls away into the school's yard south of the road, never onto a lane.
# The stop's shelter, pole and yard belong to the town (the scene); the bus, its route and the
# gate that folds its stop arm are placed by the level that has the stop (school_bus_objects),
# so every run of that level finds the bus standing at its stop again.
BUS_ROAD = ((0, 0), (1, 0))
BUS_STOP_AT = 38.0    # metres along the road from its first junction to the bus's middle at the stop
BUS_KERB = 4.9        # the bus's middle from the road's centre line, on the kerb side
BUS_LENGTH = 9.0
# The route from the stop into the yard: (metres along the road, metres to the kerb side).
BUS_ROUTE = [(46, 5.3), (52, 6.8), (56, 10.5), (58, 17)]
BUS_YARD = (56, 17, 18, 16)   # the yard: middle (along, to the side) and size (along, across)


def road_point(a, b, along, side):
    """The point `along` metres from junction a towards b and `side` metres to the right of the
    road's centre line, and the road's yaw."""
    dx, dz = direction(a, b)
    rx, rz = right_of(dx, dz)
    ax, az = pos(a)
    return (ax + dx * along + rx * side, az + dz * along + rz * side), math.degrees(math.atan2(dx, dz))


def bus_place(along, side):
    """The point `along` metres down the bus's road and `side` metres to its kerb side, and the road's yaw."""
    return road_point(BUS_ROAD[0], BUS_ROAD[1], along, side)


def school_bus_stop():
    """The town's part of the stop: the shelter and the stop's pole at the kerb, the bay's paint and the yard."""
    (x, z), yaw = bus_place(BUS_STOP_AT, ROAD / 2 + 3.2)
    (bx, bz), _ = bus_place(BUS_STOP_AT, ROAD / 2 + 0.15)
    (px, pz), _ = bus_place(BUS_STOP_AT - BUS_LENGTH / 2 - 1, ROAD / 2 + 0.6)
    along, side, length, width = BUS_YARD
    (yx, yz), _ = bus_place(along, side)
    return obj("SchoolBusStop", None, None, None, [
        m("Shelter", "meshes/Box", [{"name": "Shelter", "color": "#5A6470"}], (x, 1.2, z), yaw, [1.4, 2.4, 4]),
        m("StopPole", "meshes/Box", [{"name": "Pole", "color": "#8A919C"}], (px, 1.2, pz), yaw, [0.08, 2.4, 0.08]),
        m("StopBoard", "meshes/Box", [{"name": "BusStopSign", "color": "#F2B21F"}], (px, 2.5, pz), yaw, [0.05, 0.6, 0.6]),
        m("Bay", "meshes/BayLine", [YELLOW], (bx, 0.02, bz), yaw, [1, 1, BUS_LENGTH + 2]),
        m("Yard", "meshes/Ground", [ASPHALT], (yx, 0.005, yz), yaw, [width, 1, length]),
    ])


def _prefixed(value, prefix):
    """A copy of template objects whose ids and references carry `prefix` (unique in a level's file)."""
    if isinstance(value, list):
        return [_prefixed(v, prefix) for v in value]
    if not isinstance(value, dict):
        return value
    out = {}
    for key, v in value.items():
        out[key] = prefix + v if key in ("id", "ref") and isinstance(v, str) else _prefixed(v, prefix)
    return out


def school_bus_objects(stem):
    """The level's bus standing at its stop with its stop arm out and its driver off until the stop's
    trigger wakes it, its route into the yard and the gate that folds the arm as it pulls away.
    Returns (objects, the bus's id)."""
    prefix = stem + "_bus_"
    bus = _prefixed(traffic_template("SchoolBus", "#F2B21F", bus=True)["object"], prefix)
    route_id, arm_id, bus_id = prefix + "route", prefix + "arm", prefix + "root"
    (x, z), yaw = bus_place(BUS_STOP_AT, BUS_KERB)
    bus["id"] = bus_id
    bus["position"] = [round(x, 3), 0, round(z, 3)]
    bus["rotation"] = [0, round(yaw % 360, 3), 0]
    for component in bus["components"]:
        if component["type"] == "RovaSmartAICar":
            component["enabled"] = False
            component["fields"]["waypointsContainer"] = {"ref": route_id}
            component["fields"]["DoNotPass"] = {"ref": arm_id}
    # The stop arm swings out from the driver's side, towards the road.
    bus["children"].append(dict(m("StopArm", "meshes/Box", [{"name": "StopArm", "color": "#C8322D"}],
                                  (-1.15 - 0.4, 1.6, BUS_LENGTH / 2 - 2), 0, [0.7, 0.7, 0.04]), id=arm_id))
    points = []
    for k, (along, side) in enumerate(BUS_ROUTE):
        (px, pz), _ = bus_place(along, side)
        points.append(obj(f"W{k}", (px, 0.3, pz)))
    (gx, gz), _ = bus_place(BUS_STOP_AT + BUS_LENGTH / 2 + 2, BUS_KERB)
    gate = obj("StopArmGate", (gx, 0, gz), yaw, [box_collider((3, 2.5, 1), (0, 1.25, 0), True), {"type": "DoNotPassExit"}],
               layer="Trigger")
    route = obj("SchoolBusRoute", None, None, [{"type": "RovaWaypointsContainer"}], points, id=route_id)
    return [bus, route, gate], bus_id


# ---- people ----
# Zebra crossings: (the junction, the junction its approach comes from, the side the figures wait
# on: -1 the left of the approaching traffic, 1 its right, how many figures). Under a light, the
# figures cross only while the approaching car has red; elsewhere as soon as the car arrives. The
# first is on the way of the city levels 1 and 5, the last before the stop sign of city level 3.
CROSSINGS = [((2, 1), (2, 0), -1, 3), ((3, 2), (2, 2), 1, 3), ((4, 2), (3, 2), -1, 2), ((3, 3), (3, 2), 1, 3),
             ((2, 3), (2, 2), -1, 3)]
ZEBRA_AT = STOP + 9      # the zebra's middle from its junction's centre
CROSSING_CALL = STOP + 22  # the trigger that sends the figures across, from the junction's centre
HUMAN_ANIM = {"clap": 0, "listen": 1, "talk": 2, "walk": 3}
SHIRTS = ["#3B6FB6", "#C8322D", "#3CA15A", "#E0A030", "#7A4FA0", "#E8E8E8", "#2F8C8C"]
TROUSERS = ["#2A2D33", "#3C4A63", "#5A4A3A", "#4A4F57"]
SKINS = ["#E0B48E", "#A8744F", "#F0C8A0", "#6B4A34"]


def _bystanders():
    """People standing about on the pavements, away from the junctions' corners: (x, z, yaw, action)."""
    out = []
    # (road, metres along it, metres into the pavement, [(metres further along, metres further in,
    # turn from the road's heading, action)])
    groups = [(((2, 0), (2, 1)), 30, 3, [(-0.6, 0, 0, "talk"), (0.6, 0, 180, "listen")]),
              (((2, 2), (3, 2)), 25, 2, [(0, 0, 90, "clap"), (1.2, 0, 90, "clap"), (0.6, 1.2, -90, "talk")]),
              (((3, 2), (3, 3)), 22, 2.5, [(-0.7, 0, 20, "listen"), (0.7, 0, 160, "talk"), (0, 1.0, -90, "clap")]),
              (((1, 1), (1, 2)), 30, 3.5, [(-0.6, 0, 0, "talk"), (0.6, 0, 180, "listen")])]
    for road, along, into, people in groups:
        for step, deeper, turn, action in people:
            (x, z), yaw = road_point(road[0], road[1], along + step, ROAD / 2 + into + deeper)
            out.append((x, z, yaw + turn, HUMAN_ANIM[action]))
    return out


BYSTANDERS = _bystanders()


class Figures:
    """The city's people, each in its own clothes: a figure stands on its action from the start and
    walks its route (if it has one) when a crossing sends it."""

    def __init__(self, ids):
        self.ids = ids
        self.count = 0

    def figure(self, name, position, yaw, action, route=None):
        hid, model = self.ids("human"), self.ids("model")
        k = self.count
        self.count += 1
        fields = {"Character": {"ref": model}, "humanAction": action, "runWithoutTrigger": True}
        if route:
            fields["WaypointContainer"] = {"ref": route}
        return obj(name, position, yaw, [
            box_collider((0.8, 1.8, 0.8), (0, 0.9, 0), True),
            dict(box_collider((0.6, 1.8, 0.6), (0, 0.9, 0)), enabled=False),
            {"type": "HumanCharacter", "fields": fields},
        ], [obj("Body", None, None, [box_collider((0.5, 1.7, 0.5), (0, 0.85, 0))], tag="Trap"),
            obj("Model", None, None, [{"type": "Animator"}], [
            m("Figure", "meshes/Pedestrian", [{"name": "Shirt", "color": SHIRTS[k % len(SHIRTS)]},
                                              {"name": "Trousers", "color": TROUSERS[k % len(TROUSERS)]},
                                              {"name": "Skin", "color": SKINS[(k * 3) % len(SKINS)]},
                                              {"name": "Hair", "color": "#2B1E16"}], (0, 0, 0)),
        ], id=model)], id=hid, tag="Human")


def crossing(node, came_from, side, count, light, people):
    """A zebra crossing on the road from `came_from` to junction `node`: its figures wait on the
    pavement on `side`, and the trigger on the approaching lane sends them down the kerb, over the
    zebra and up onto the far pavement when the player's car arrives (under the approach's
    `light`, only while the car has red)."""
    dx, dz = direction(came_from, node)
    rx, rz = right_of(dx, dz)
    cx, cz = pos(node)
    yaw = math.degrees(math.atan2(dx, dz))

    def at(along, across, y=0.0, back=ZEBRA_AT):
        # `back` metres before the junction's centre, then `along` towards it and `across` to the right.
        return (cx + dx * (along - back) + rx * across, y, cz + dz * (along - back) + rz * across)

    parts = [m("Zebra", "meshes/ZebraCrossing", [WHITE], at(0, 0, 0.01), yaw)]
    humans = []
    for k in range(count):
        along = k * 0.8 - 0.8
        route = people.ids("route")
        # On the pavement, down the kerb, over the zebra, up the far kerb and on to the pavement.
        parts.append(obj(f"Walker_{k + 1}", None, None, [{"type": "RovaWaypointsContainer"}], [
            obj("W0", at(along, side * ROAD / 2)), obj("W1", at(along, -side * ROAD / 2)),
            obj("W2", at(along, -side * (ROAD / 2 + 2.5), PAVEMENT_HEIGHT))], id=route))
        figure = people.figure(f"Pedestrian_{k + 1}", at(along, side * (ROAD / 2 + 2 + k * 0.8), PAVEMENT_HEIGHT),
                               yaw - side * 90, k % 3, route)
        parts.append(figure)
        humans.append({"ref": figure["id"]})
    fields = {"humans": humans, "action": HUMAN_ANIM["walk"]}
    if light:
        fields.update({"trafficLight": {"ref": light}, "isUnderTrafficLight": True})
    cx0, _, cz0 = at(0, 0)
    zebra = {"center": [round(cx0, 3), 0, round(cz0, 3)], "across": [round(rx, 3), 0, round(rz, 3)],
             "halfLength": ROAD / 2, "halfDepth": 1.5, "approach": 3}
    parts.append(obj("CrossingTrigger", at(0, LANE, 0, CROSSING_CALL), yaw, [
        box_collider((3.4, 2.5, 4), (0, 1.25, 0), True), {"type": "AITrigger", "fields": fields}], layer="Trigger"))
    return obj(f"Crossing_{node[0]}{node[1]}", None, None, None, parts), zebra


def city_scene():
    ids = Ids()
    objects = []
    width = XS[-1] - XS[0] + 60
    depth = ZS[-1] - ZS[0] + 60
    objects.append(m("Ground", "meshes/Ground", [GRASS], (0, 0, 0), 0, [width, 1, depth], layer="Ground", tag="Ground"))
    objects.append(obj("GroundCollider", (0, -0.5, 0), None, [box_collider((width, 1, depth))], layer="Ground", tag="Ground"))
    objects.append(dict(obj("Sun", None, None, [{"type": "Light", "fields": {
        "type": 1, "color": "#FFF4E0", "intensity": 0.9, "ambient": "#6B7280"}}]), rotation=[50, 30, 0]))
    objects.append(obj("Main Camera", (0, 3, -6), None, [
        {"type": "Camera", "fields": {"fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 600}},
        {"type": "VT_CameraFollow"},
        {"type": "VT_CameraOrbit", "enabled": False},
        {"type": "PreviewCam", "enabled": False},
    ], tag="MainCamera", id="camera"))
    objects.append(obj("LevelController", None, None, [{"type": "LevelController", "fields": dict(
        {"levelCam": {"ref": "camera"}}, **make_levels.MAP_FIELDS)}]))
    objects.extend(make_levels.map_objects((0, 0), 105, (XS[0] - 10, ZS[-1] + 10, XS[-1] + 10, ZS[0] - 10)))
    objects.append(obj("Street", None, None, [{"type": "StreetLink"}]))
    objects.append(obj("Skidmarks", None, None, [
        {"type": "MeshFilter"}, {"type": "MeshRenderer", "fields": {"materials": [{"name": "Skid", "color": "#101010"}]}},
        {"type": "RovaSkidmarks"}]))

    # Roads with their markings.
    road_objects = []
    for a, b in roads():
        (ax, az), (bx, bz) = pos(a), pos(b)
        cx, cz = (ax + bx) / 2, (az + bz) / 2
        length = math.hypot(bx - ax, bz - az)
        yaw = math.degrees(math.atan2(bx - ax, bz - az))
        road_objects.append(m("Road", "meshes/Ground", [ASPHALT], (cx, 0.01, cz), yaw, [ROAD, 1, length + ROAD], layer="Road", tag="Road"))
        one_way = (a, b) in ONE_WAY
        double = a[1] == b[1] and a[1] == 0  # the southern row has double lines
        if one_way:
            for k in range(1, int(length // 12)):
                t = -length / 2 + 12 * k
                dx, dz = (bx - ax) / length, (bz - az) / length
                road_objects.append(m("OneWayArrow", "meshes/Arrow", [WHITE], (cx + dx * t, 0.02, cz + dz * t),
                                      yaw + (180 if ONE_WAY[(a, b)] is False else 0)))
        elif double:
            for off in (-0.12, 0.12):
                road_objects.append(m("DoubleLine", "meshes/BayLine", [YELLOW],
                                      (cx + off * (1 if a[0] == b[0] else 0), 0.02, cz + off * (1 if a[1] == b[1] else 0)),
                                      yaw, [1, 1, length - 2 * STOP]))
        else:
            for k in range(int((length - 2 * STOP) // 6)):
                t = -length / 2 + STOP + 3 + 6 * k
                dx, dz = (bx - ax) / length, (bz - az) / length
                road_objects.append(m("LaneMark", "meshes/BayLine", [WHITE], (cx + dx * t, 0.02, cz + dz * t), yaw, [1, 1, 3]))
    objects.append(obj("Roads", None, None, None, road_objects))

    # Blocks: pavement and a building with a collider.
    blocks = []
    colour = 0
    for i in range(len(XS) - 1):
        for j in range(len(ZS) - 1):
            x0, x1 = XS[i] + ROAD / 2, XS[i + 1] - ROAD / 2
            z0, z1 = ZS[j] + ROAD / 2, ZS[j + 1] - ROAD / 2
            cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
            w, d = x1 - x0, z1 - z0
            blocks.append(m("Pavement", "meshes/Pavement", [PAVEMENT, KERB], (cx, 0, cz), 0, [w, PAVEMENT_HEIGHT, d]))
            h = 8 + (i * 7 + j * 5) % 14
            bw, bd = w - 12, d - 12
            building = m("Building", "meshes/Box", [{"name": "Wall", "color": BUILDING[colour % len(BUILDING)]}],
                         (cx, h / 2, cz), 0, [bw, h, bd])
            building["components"].append(box_collider((1, 1, 1)))
            blocks.append(building)
            colour += 1
    objects.append(obj("Blocks", None, None, None, blocks))

    # The lane graph, the lights and the traffic set-up.
    lanes = drive_lanes()
    links = junction_links(lanes)
    junction_index = {}
    for i in range(len(XS)):
        for j in range(len(ZS)):
            junction_index[(i, j)] = len(junction_index)
    light_objs = []
    signal_of = {}
    for node in LIGHTS:
        for idx, (s, e, _) in enumerate(lanes):
            if e != node:
                continue
            ns = s[0] == e[0]
            lid, objs = light_objects(node, (s, e), ns, ids)
            signal_of[idx] = lid
            light_objs += objs
    objects.append(obj("TrafficLights", None, None, None, light_objs))

    graph_lanes = []
    link_base = len(lanes)
    nexts = {i: [] for i in range(len(lanes))}
    for k, (i, o, node, points) in enumerate(links):
        nexts[i].append(link_base + k)
    for idx, (s, e, points) in enumerate(lanes):
        lane = {"points": points, "next": nexts[idx], "junction": junction_index[e]}
        if idx in signal_of:
            lane["signal"] = {"ref": signal_of[idx]}
        else:
            lane["yield"] = True
        graph_lanes.append(lane)
    for i, o, node, points in links:
        graph_lanes.append({"points": points, "next": [o], "spawn": False})
    junctions = [{"center": [pos(n)[0], 0, pos(n)[1]], "radius": 6.5} for n in junction_index]
    traffic = {"type": "TrafficManager", "fields": {"lanes": graph_lanes, "junctions": junctions, "crossings": [],
                                                    "seed": 17, "physicsDistance": 70, "cruiseSpeed": 7}}
    objects.append(obj("Traffic", None, None, [
        traffic,
        {"type": "TrafficController", "fields": {
            "player": {"ref": "camera"}, "nrOfVehicles": 10, "initStart": True,
            "vehiclePool": {"vehicles": ["cars/traffic/Traffic_01", "cars/traffic/Traffic_02", "cars/traffic/Traffic_03"]},
            "minDistanceToAdd": 45, "distanceToRemove": 150}},
    ]))

    # Parked cars along the kerbs of the west column's roads.
    parked = [obj("ParkedCars", None, None, [{"type": "ParkedCarsContainer", "fields": {
        "allCars": ["cars/parked/Parked_01", "cars/parked/Parked_02", "cars/parked/Parked_03"]}}])]
    for z in range(-80, 81, 12):
        if any(abs(z - zz) < 12 for zz in ZS):
            continue
        for x, yaw in ((XS[0] - ROAD / 2 - 1.3, 0), (XS[0] + ROAD / 2 + 1.3, 180)):
            pid = ids("placeholder")
            parked.append(obj("ParkingSlot", (x, 0, z), yaw, [{"type": "GenerateRandomCars", "fields": {"myCar": {"ref": pid}}}], [
                obj("Placeholder", (0, 0, 0), None, None, id=pid)]))
    objects.append(obj("Parking", None, None, None, parked))

    # The zebra crossings with their pedestrians, and people standing about on the pavements.
    people = Figures(ids)
    for node, came_from, side, count in CROSSINGS:
        light = next((signal_of.get(idx) for idx, (s, e, _) in enumerate(lanes) if (s, e) == (came_from, node)), None)
        crossing_object, zebra = crossing(node, came_from, side, count, light, people)
        objects.append(crossing_object)
        traffic["fields"]["crossings"].append(zebra)
    objects.append(obj("Bystanders", None, None, None, [
        people.figure(f"Bystander_{k + 1}", (x, PAVEMENT_HEIGHT, z), yaw, action)
        for k, (x, z, yaw, action) in enumerate(BYSTANDERS)]))
    objects.append(school_bus_stop())
    open_world_content(objects)
    return {"objects": objects}


def open_world_content(objects):
    """The open world's points (scripts/open_world.py) and the level controller's fields for them."""
    import open_world
    added, fields = open_world.city_objects()
    objects += added
    for o in objects:
        if o.get("name") == "LevelController":
            o["components"][0]["fields"].update(fields)


def main():
    write(os.path.join(CONTENT, "scenes", "3_CityScene.json"), city_scene())
    for k, paint in enumerate(["#3D6FB6", "#D8D8D8", "#C8322D"]):
        write(os.path.join(CONTENT, "cars", "traffic", f"Traffic_0{k + 1}.json"), traffic_template(f"Traffic_0{k + 1}", paint))
    write(os.path.join(CONTENT, "cars", "traffic", "SchoolBus.json"), traffic_template("SchoolBus", "#F2B21F", bus=True))
    write(os.path.join(CONTENT, "cars", "traffic", "TyreSmoke.json"), tyre_smoke())
    for k, paint in enumerate(["#6B8E23", "#4A4F57", "#E8E2D0"]):
        write(os.path.join(CONTENT, "cars", "parked", f"Parked_0{k + 1}.json"), parked_template(f"Parked_0{k + 1}", paint))
    import open_world
    open_world.write_all(write, CONTENT)
    if make_levels.CHECK:
        if make_levels.STALE:
            sys.exit("make_city: out of date (run scripts/make_city.py): " + ", ".join(make_levels.STALE))
        print("make_city: up to date")
        return
    print("make_city: the city scene, traffic and parked cars")


if __name__ == "__main__":
    main()
