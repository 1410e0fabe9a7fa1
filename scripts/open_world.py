"""The open world's content, written with the city by scripts/make_city.py: the free-roam start,
the challenge markers (a taxi job, free coins, the open-world challenge, the academy and the plaza),
the speed cameras with their reward tiers, the time pick-ups, the breakable cones, the labels over
the markers, the city's taxi jobs (their list
content/data/TaxiJobs.json and their templates content/taxi/), the mission templates the mission
catalogue (content/data/OpenWorldMissions.json) names under content/missions/, and the criminal's
car the police levels (scripts/levels/police.py) place. Edit this and run make_city.py again.

Places are given as (junction a, junction b, metres from a, side): a point on the road from a to b,
on its right lane (side 1), its other lane (-1) or its middle (0); see make_city's grid.
"""
import math

from make_levels import Ids, finish_point, obj  # noqa: F401  (finish_point: the missions' goals)
import make_levels
from make_city import LANE, LIGHTS, XS, ZS, _prefixed, box_collider, m, right_of, traffic_template

CRUISE = 25      # km/h of the taxi routes the level runner drives
TURN = 10        # through a junction
STOP_BEFORE = 8.6  # metres from a junction's middle where a car waits for green

# Where free roam starts: the south road of the middle column, heading north.
START = ((2, 0), (2, 1), 10)
MARKER_SIZE = (7, 3, 7)
TAXI_JOBS = "data/TaxiJobs"

# The challenge markers: (name, place, level mode, free coins, taxi job).
MARKERS = [
    ("TaxiMarker", ((2, 1), (3, 1), 30, 1), 0, False, True),
    ("FreeCoinMarker", ((1, 0), (2, 0), 30, 1), -1, True, False),
    ("ChallengeMarker", ((2, 1), (2, 2), 30, 1), 9, False, False),
    ("AcademyMarker", ((0, 1), (0, 2), 30, 1), 1, False, False),
    ("PlazaMarker", ((4, 1), (4, 2), 30, 1), 3, False, False),
]
# The speed cameras: (name, place, [(target in displayed km/h, coins), ...]).
SPEED_CAMERAS = [
    ("SpeedCamera_South", ((2, 0), (3, 0), 30, 0), [(60, 100), (80, 200), (100, 300)]),
    ("SpeedCamera_West", ((0, 2), (0, 3), 30, 0), [(50, 100), (70, 150), (90, 250)]),
    ("SpeedCamera_East", ((4, 2), (4, 1), 30, 0), [(60, 120), (85, 220), (110, 350)]),
]
# The breakable cones along the pavements: places at the kerb (side 2.6 beyond the lane).
CONES = [((2, 0), (2, 1), 25, 2.4), ((2, 0), (2, 1), 35, 2.4), ((1, 0), (2, 0), 20, 2.4), ((3, 0), (4, 0), 30, 2.4),
         ((0, 1), (0, 2), 40, 2.4), ((4, 1), (4, 2), 20, 2.4)]
# The time pick-ups: (name, place, seconds).
TIME_PICKUPS = [("TimePickUp_1", ((1, 1), (1, 2), 30, 1), 10), ("TimePickUp_2", ((3, 2), (3, 3), 30, 1), 15)]

# The taxi jobs: (name, mode 0 normal / 1 special, pick-up place, waypoints, drop-off place, reward, seconds).
# Every job starts near the taxi marker (the car stays where the job is accepted) or, as a mission,
# at the pick-up road's start.
TAXI = [
    ("TaxiJob_01", 0, ((2, 1), (3, 1), 44), [((3, 1), (3, 2), 20), ((3, 2), (2, 2), 20)], ((2, 2), (1, 2), 30), 500, 130),
    ("TaxiJob_02", 1, ((2, 1), (3, 1), 44), [((3, 1), (4, 1), 30)], ((4, 1), (4, 2), 30), 600, 70),
    ("TaxiJob_03", 0, ((2, 1), (3, 1), 44), [((3, 1), (3, 0), 20)], ((3, 0), (2, 0), 30), 650, 80),
    ("TaxiJob_04", 1, ((2, 1), (3, 1), 44), [((3, 1), (3, 2), 20), ((3, 2), (3, 3), 20)], ((3, 3), (2, 3), 30), 800, 100),
    ("TaxiJob_05", 0, ((2, 1), (3, 1), 44), [((3, 1), (4, 1), 20), ((4, 1), (4, 0), 20)], ((4, 0), (3, 0), 30), 900, 110),
]
# The taxi missions of the catalogue (started at their pick-up road's start).
TAXI_MISSIONS = [
    ("Taxi_01", 0, ((1, 1), (2, 1), 30), [((2, 1), (2, 2), 20)], ((2, 2), (3, 2), 30)),
    ("Taxi_02", 0, ((3, 2), (2, 2), 30), [((2, 2), (2, 1), 20)], ((2, 1), (1, 1), 30)),
    ("TaxiDanger_01", 1, ((2, 0), (2, 1), 30), [((2, 1), (3, 1), 20), ((3, 1), (3, 2), 20)], ((3, 2), (4, 2), 30)),
    ("TaxiDanger_02", 1, ((4, 1), (3, 1), 30), [((3, 1), (3, 0), 20)], ((3, 0), (2, 0), 30)),
]
# The level missions of the catalogue: checkpoints to touch and a finish spot, as places.
LEVEL_MISSIONS = [
    ("Police_01", [((2, 1), (2, 2), 20)], ((2, 2), (3, 2), 30)),
    ("Police_02", [((2, 1), (1, 1), 20)], ((1, 1), (1, 2), 30)),
    ("Delivery_01", [((2, 1), (3, 1), 30)], ((3, 1), (3, 2), 30)),
    ("Delivery_02", [((2, 1), (2, 2), 40)], ((2, 2), (1, 2), 30)),
    ("Collection_01", [((2, 1), (3, 1), 20), ((3, 1), (3, 2), 20)], ((3, 2), (2, 2), 30)),
    ("Collection_02", [((2, 1), (1, 1), 20), ((1, 1), (1, 0), 20)], ((1, 0), (0, 0), 30)),
]
CRIMINAL_SPEED = 30  # the AI's own speed units (body speed x 3): about 36 km/h, able to take the corners
PASSENGER = {"shirt": "#E0A030", "trousers": "#2A2D33", "skin": "#E0B48E"}


def place(spot):
    """(x, z, yaw) of a place on a road."""
    a, b, t = spot[0], spot[1], spot[2]
    side = spot[3] if len(spot) > 3 else 1
    (ax, az), (bx, bz) = (XS[a[0]], ZS[a[1]]), (XS[b[0]], ZS[b[1]])
    length = math.hypot(bx - ax, bz - az)
    dx, dz = (bx - ax) / length, (bz - az) / length
    rx, rz = right_of(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz)) % 360
    return round(ax + dx * t + rx * LANE * side, 3), round(az + dz * t + rz * LANE * side, 3), round(yaw, 3)


def trigger_point(name, spot, components, size=MARKER_SIZE, children=None, active=True, **extra):
    x, z, yaw = place(spot)
    o = obj(name, (x, 0, z), yaw, [box_collider(size, (0, size[1] / 2, 0), True)] + components,
            (children or []) + [obj("MapIcon", (0, 4, 0))], layer="Trigger", **extra)
    if not active:
        o["active"] = False
    return o


def disc(colour, size=4):
    return m("Disc", "meshes/Disc", [{"name": "Marker", "color": colour}], (0, 0.03, 0), 0, [size, 0.02, size])


# ---- the city's own points ----

def start_point():
    x, z, yaw = place(START)
    return obj("OpenWorldStart", (x, 0.3, z), yaw, id="openWorldStart")


def label(stem, colour):
    """A board above a marker that turns to the camera and grows with its distance."""
    board = stem + "_board"
    return obj("Label", (0, 4.5, 0), None, [{"type": "RotateCanvas", "fields": {
        "objectRotate": {"ref": board}, "objectScale": {"ref": board}, "rotateSpeed": 5, "canRotate": True,
        "canScale": True}}], [dict(m("Board", "meshes/Box", [{"name": "Board", "color": colour}], (0, 0, 0), 0,
                                     [1.6, 0.8, 0.08]), id=board)])


def markers():
    out = []
    for name, spot, mode, free, taxi in MARKERS:
        fields = {"levelMode": mode, "isFreeCoin": free, "isTaxiLevel": taxi}
        if taxi:
            fields["taxiData"] = TAXI_JOBS
        colour = "#F2C230" if taxi else "#3CC8E0" if free else "#FF8A1F"
        out.append(trigger_point(name, spot, [{"type": "AcceptPoint", "fields": fields}],
                                 children=[disc(colour), label(name, colour)]))
    return obj("LevelSelectHolder", None, None, None, out, id="levelSelectHolder")


def speed_cameras(ids):
    out = []
    for name, spot, tiers in SPEED_CAMERAS:
        col, unit = ids("speedcol"), ids("kmh")
        stars, rewards = [], []
        for k, (target, coins) in enumerate(tiers):
            sid = ids("star")
            stars.append(dict(m(f"Star_{k + 1}", "meshes/Box", [{"name": "Star", "color": "#F2C230"}],
                                (-1 + k, 4.6, 0), 0, [0.5, 0.5, 0.1]), id=sid, active=False))
            rewards.append({"id": k + 1, "target": target, "reward": coins, "star": {"ref": sid}})
        x, z, yaw = place(spot)
        pole = m("Pole", "meshes/Box", [{"name": "Pole", "color": "#2A2D33"}], (4.5, 2, 0), 0, [0.2, 4, 0.2])
        out.append(obj(name, (x, 0, z), yaw, [
            box_collider((8, 3, 2), (0, 1.5, 0), True),
            {"type": "SpeedPoint", "fields": {"targetList": rewards, "kmh": {"ref": unit}, "col": {"ref": col}}},
        ], [pole, obj("KmhLabel", (4.5, 4.2, 0), id=unit)] + stars + [obj("MapIcon", (0, 4, 0))], layer="Trigger", id=col))
    return obj("SpeedCameras", None, None, None, out)


def time_pickups(ids):
    out = []
    for name, spot, seconds in TIME_PICKUPS:
        col = ids("pickcol")
        x, z, yaw = place(spot)
        out.append(obj(name, (x, 0, z), yaw, [
            box_collider((5, 3, 5), (0, 1.5, 0), True),
            {"type": "OpenWorldWaypoint", "fields": {"collider": {"ref": col}, "canTrigger": True, "timeToIncreased": seconds}},
        ], [disc("#3CC83C", 3)], layer="Trigger", id=col))
    return obj("TimePickUps", None, None, None, out)


def cones():
    out = []
    for spot in CONES:
        x, z, yaw = place(spot)
        out.append(obj("Cone", (x, 0.15, z), yaw, [
            {"type": "BoxCollider", "fields": {"size": [0.4, 0.7, 0.4], "center": [0, 0.35, 0]}},
            {"type": "MeshFilter", "fields": {"mesh": "meshes/Cone"}},
            {"type": "MeshRenderer", "fields": {"materials": [
                {"name": "ConeBody", "color": "#FF6A13"}, {"name": "ConeBand", "color": "#F5F5F5"},
                {"name": "ConeFoot", "color": "#202328"}]}},
            {"type": "DamageableItem", "fields": {"numberMass": 4, "timeDestroy": 8, "_tagsNoCollision": ["Ground"],
                                                  "_layersNoCollision": ["Ground"]}},
        ], layer="Obstacle"))
    return obj("Props", None, None, None, out)


def city_objects():
    """What the open world adds to the city scene, and the level controller's fields for it."""
    ids = Ids()
    objects = [start_point(), markers(), obj("OpenWorldSigns", None, None, None, [speed_cameras(ids), time_pickups(ids)],
                                             id="openWorldSigns"), cones()]
    fields = {"defaultStartPoint": {"ref": "openWorldStart"}, "levelSelectHolder": {"ref": "levelSelectHolder"},
              "openWorldSignHolder": {"ref": "openWorldSigns"}, "missionData": "data/OpenWorldMissions"}
    return objects, fields


# ---- taxi jobs and missions ----

def passenger(name, spot, walk_to, oid):
    """The passenger's scene: a figure standing at the kerb that walks towards the car."""
    x, z, yaw = place(spot[:3] + (2.6,))
    tx, tz, _ = place(spot[:3] + (1,))
    target = oid + "_to"
    figure = m("Figure", "meshes/Pedestrian", [{"name": "Shirt", "color": PASSENGER["shirt"]},
                                               {"name": "Trousers", "color": PASSENGER["trousers"]},
                                               {"name": "Skin", "color": PASSENGER["skin"]},
                                               {"name": "Hair", "color": "#2B1E16"}], (0, 0, 0))
    walker = obj("Passenger", (x, 0.15, z), yaw, [{"type": "CharacterTaxiMode", "fields": {"target": {"ref": target}}}],
                 [figure])
    return obj(name, None, None, None, [walker, obj("WalkTo", (tx, 0.15, tz), id=target)], id=oid, active=False), walk_to


def taxi_template(name, mode, pickup, waypoints, drop):
    ids = Ids()
    sx, sz, syaw = place(pickup[:2] + (8,))
    start = obj("StartPoint", (sx, 0.3, sz), syaw, id="start")
    children = [start, trigger_point("Pickup", pickup, [{"type": "GuestPoint"}], (5, 3, 5), [disc("#F2C230", 3)])]
    refs = []
    for k, spot in enumerate(waypoints):
        wid = ids("wp")
        children.append(dict(trigger_point(f"Waypoint_{k + 1}", spot, [{"type": "TaxiWaypoint", "fields": {"timeToAdd": 10}}],
                                           (8, 3, 5), [disc("#3CC8E0", 3)], active=k == 0), id=wid))
        refs.append({"ref": wid})
    holder = ids("dropicon")
    drop_point = trigger_point("DropOff", drop, [{"type": "TaxiEndPoint", "fields": {"miniMapItemHolder": {"ref": holder}}}],
                               (6, 3, 6), [disc("#3CC83C", 4)])
    drop_point["children"][-1]["id"] = holder
    children.append(dict(drop_point, id="drop"))
    boarding, _ = passenger("Boarding", pickup, None, "boarding")
    leaving, _ = passenger("Leaving", drop, None, "leaving")
    children += [boarding, leaving]
    return {"object": obj(name, None, None, [{"type": "LevelTaxiItem", "fields": {
        "taxiMode": mode, "startPoint": {"ref": "start"}, "endPoint": {"ref": "drop"}, "endPointValue": 1,
        "waypoint": refs, "npcStartPoint": {"ref": "boarding"}, "npcEndPoint": {"ref": "leaving"},
        "iconCheckPoint": "ui/map/CheckPoint"}}], children)}


def level_mission(name, checkpoints, finish):
    sx, sz, syaw = place(START)
    points = []
    for k, spot in enumerate(checkpoints):
        x, z, yaw = place(spot)
        points.append(dict(kind="touch", at=(x, z, yaw), name=f"Check_{k + 1}"))
    x, z, yaw = place(finish)
    points.append(dict(kind="finish", at=(x, z, yaw), tolerance=30))
    return make_levels.level_template(dict(name=name, scene="3_CityScene", start=(sx, sz, syaw), points=points))


def taxi_jobs():
    return {"type": "TaxiData", "fields": {"listLevel": [
        {"ID": k + 1, "Source": f"taxi/{name}", "BaseGold": gold, "BaseTime": seconds}
        for k, (name, _, _, _, _, gold, seconds) in enumerate(TAXI)]}}


def criminal_car(stem, paint, route_id):
    """A criminal's car: a traffic car that drives its own route (woken by the preview) with the
    catch trigger at its head."""
    prefix = stem + "_"
    car = _prefixed(traffic_template("Criminal", paint)["object"], prefix)
    catch = prefix + "catch"
    car["id"] = prefix + "root"
    for component in car["components"]:
        if component["type"] == "RovaSmartAICar":
            component["enabled"] = False
            component["fields"]["TYPE"] = 2
            component["fields"]["maximumSpeed"] = CRIMINAL_SPEED
            component["fields"]["waypointsContainer"] = {"ref": route_id}
            component["fields"]["frontTrigger"] = {"ref": catch}
    car["children"].append(obj("CatchTrigger", (0, 0, 2.2), None, [
        box_collider((4.4, 2.0, 4.0), (0, 1.0, 0), True),
        {"type": "ChasingTrigger", "fields": {"carBot": {"ref": car["id"]}}}], id=catch, layer="Trigger"))
    return car


# ---- the level runner's routes of the taxi jobs ----

def road_length(a, b):
    return math.hypot(XS[b[0]] - XS[a[0]], ZS[b[1]] - ZS[a[1]])


def legs(frm, to):
    """The roads from road `frm` to road `to` (consecutive: `to` starts where `frm` ends, or the same)."""
    return [] if frm[:2] == to[:2] else [(frm[1], to[0])]


def drive(route, frm, to, speed=CRUISE, action=None):
    """Adds the drive from place `frm` to place `to` (on the same road, or on the next one after
    the junction between them: waiting for green there under a light)."""
    if frm[:2] != to[:2]:
        a, b = frm[0], frm[1]
        x, z, _ = place((a, b, road_length(a, b) - STOP_BEFORE))
        route.append((x, z, 8, "stop_until_green") if b in LIGHTS else (x, z, TURN))
        ax, az, _ = place((a, b, road_length(a, b) - 6))
        bx, bz, _ = place((to[0], to[1], 6))
        route.append((ax, az, TURN))
        if abs(ax - bx) > 0.5 and abs(az - bz) > 0.5:
            # A turn: a quarter circle between the two lanes, kept to the car's own side.
            along_z = abs(XS[a[0]] - XS[b[0]]) < 0.5
            ox, oz = (bx, az) if along_z else (ax, bz)
            for deg in (30, 60):
                c, s_ = math.cos(math.radians(deg)), math.sin(math.radians(deg))
                route.append((round(ox + (ax - ox) * c + (bx - ox) * s_, 3), round(oz + (az - oz) * c + (bz - oz) * s_, 3), TURN))
        route.append((bx, bz, TURN))
    x, z, _ = place(to)
    route.append((x, z, speed) + ((action,) if action else ()))


def taxi_route(job):
    """From the free-roam start into the taxi marker, its offer taken, then the job: the pick-up,
    its waypoints and the drop-off."""
    _, _, pickup, waypoints, drop, _, _ = job
    sx, sz, _ = place(START)
    marker = next(spot for name, spot, _, _, taxi in MARKERS if taxi)
    route = [(sx, sz, 0, "engine")]
    drive(route, START, marker[:3], 15, "marker")
    route.append(route[-1][:2] + (0, "engine"))
    return job_drive(route, marker[:3], pickup, waypoints, drop)


def job_drive(route, here, pickup, waypoints, drop):
    """Adds a taxi job's drive from `here`: to the pick-up, through its waypoints, to the drop-off."""
    drive(route, here, pickup, 15, "pickup")
    here = pickup
    for spot in waypoints:
        drive(route, here, spot, CRUISE)
        here = spot
    drive(route, here, drop, 12, "dropoff")
    return route


def mission_route(name):
    """A mission's route from where its car stands: a level mission's checkpoints and finish spot,
    or a taxi mission's pick-up, waypoints and drop-off."""
    for mname, _, pickup, waypoints, drop in TAXI_MISSIONS:
        if mname == name:
            start = pickup[:2] + (8,)
            x, z, _ = place(start)
            return job_drive([(x, z, 0, "engine")], start, pickup, waypoints, drop)
    for mname, checkpoints, finish in LEVEL_MISSIONS:
        if mname == name:
            x, z, _ = place(START)
            route = [(x, z, 0, "engine")]
            here = START
            for spot in checkpoints:
                drive(route, here, spot, CRUISE)
                here = spot
            drive(route, here, finish, 6)
            return route
    raise ValueError(name)


def write_routes(write, content):
    import os
    for name in [m[0] for m in TAXI_MISSIONS] + [m[0] for m in LEVEL_MISSIONS]:
        write(os.path.join(content, "routes", "missions", name + ".json"), make_levels.route_json(mission_route(name)))
    for job in TAXI:
        write(os.path.join(content, "routes", job[0] + ".json"), make_levels.route_json(taxi_route(job)))
    # The passenger waits at the pick-up until the taxi's time runs out.
    sx, sz, _ = place(START)
    late = taxi_route(TAXI[0])
    cut = next(i for i, w in enumerate(late) if len(w) > 3 and w[3] == "pickup")
    late = late[:cut + 1] + [late[cut][:2] + (0, "wait_for_taxi_time")]
    write(os.path.join(content, "routes", "bad", TAXI[0][0] + "_late.json"), make_levels.route_json(late))


def write_all(write, content):
    import os
    write_routes(write, content)
    write(os.path.join(content, "data", "TaxiJobs.json"), taxi_jobs())
    for name, mode, pickup, waypoints, drop, _, _ in TAXI:
        write(os.path.join(content, "taxi", name + ".json"), taxi_template(name, mode, pickup, waypoints, drop))
    for name, mode, pickup, waypoints, drop in TAXI_MISSIONS:
        write(os.path.join(content, "missions", name + ".json"), taxi_template(name, mode, pickup, waypoints, drop))
    for name, checkpoints, finish in LEVEL_MISSIONS:
        write(os.path.join(content, "missions", name + ".json"), level_mission(name, checkpoints, finish))
