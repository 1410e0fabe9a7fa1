"""The police chases, played in the city scene (3_CityScene): the player's police car starts on a
city road; criminal cars (scripts/open_world.py's criminal_car) wait until the camera preview wakes
them, one per preview stop, and drive their routes. Each chase is described by

  type      0 stop every criminal in the level's time (its catalogue bestTime), 1 escort a passenger
            from the pick-up to the drop-off while a criminal circles (five crashes lose), 2 stop the
            criminal before the end of its route (the path of its progress follows the route)
  start     the police car's place (see open_world.place)
  route     what the police car does after its engine start (the level runner's "chase" drives at
            the nearest criminal still free; "pickup" and "dropoff" stand through the passenger's scenes)
  bad       {tag: (route, expected result)}: routes that must lose
  criminals [(start place, [road places of its route, ...], loop), ...]
  pickup, drop  the escort's places
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from make_levels import Ids, obj  # noqa: E402
from open_world import criminal_car, disc, passenger, place, trigger_point  # noqa: E402

PAINTS = ["#1A1A1A", "#5A2A82", "#8C1C13"]
RESOLUTION = 50  # samples per path segment


def route_points(spots):
    return [place(spot)[:2] for spot in spots]


def sampled_path(points):
    """The progress path through `points`: straight cubic segments (handles at a third and two
    thirds), with the tables the game checks at load: the samples, the length before each (a
    leading 0) and the whole length."""
    control = []
    for k, (x, z) in enumerate(points):
        if k > 0:
            (px, pz) = points[k - 1]
            control += [(px + (x - px) / 3, pz + (z - pz) / 3), (px + 2 * (x - px) / 3, pz + 2 * (z - pz) / 3)]
        control.append((x, z))
    control = [(c[0], c[1]) for c in control]
    samples, distances, total = [], [0.0], 0.0
    prev = control[0]
    for k in range(0, len(control) - 3, 3):
        p0, p1, p2, p3 = control[k:k + 4]
        for i in range(1, RESOLUTION + 1):
            t = i / RESOLUTION
            u = 1 - t
            x = u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0]
            z = u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]
            total += math.hypot(x - prev[0], z - prev[1])
            distances.append(round(total, 4))
            samples.append([round(x, 4), 0, round(z, 4)])
            prev = (x, z)
    return control, samples, distances, round(total, 4)


def chase(name, about, kind, start, criminals, pickup=None, drop=None, route=None, bad=None):
    ids = Ids()
    sx, sz, syaw = place(start)
    children = [obj("StartPoint", (sx, 0.3, sz), syaw, id="start")]
    targets, previews = [], []
    for k, (begin, path, loop) in enumerate(criminals):
        stem = f"criminal{k + 1}"
        route_id = stem + "_route"
        x, z, yaw = place(begin)
        car = criminal_car(stem, PAINTS[k % len(PAINTS)], route_id)
        car["name"] = f"Criminal_{k + 1}"
        car["position"] = [x, 0.1, z]
        car["rotation"] = [0, yaw, 0]
        if loop:
            for component in car["components"]:
                if component["type"] == "RovaSmartAICar":
                    component["fields"]["loopWaypoint"] = True
        children.append(car)
        children.append(obj(f"Route_{k + 1}", None, None, [{"type": "RovaWaypointsContainer"}],
                            [obj(f"W{i}", (px, 0.3, pz)) for i, (px, pz) in enumerate(route_points(path))], id=route_id))
        targets.append({"ref": car["id"]})
        pid = ids("preview")
        children.append(obj(f"Preview_{k + 1}", (x + 8, 6, z - 8), id=pid))
        previews.append({"point": {"ref": pid}})
    fields = {"startPoint": {"ref": "start"}, "chaseTarget": targets, "PreviewPoints": previews, "type": kind,
              "targetObject": targets[0], "endPointValue": 1}
    if kind == 2:
        begin, path, _ = criminals[0]
        control, samples, distances, total = sampled_path([place(begin)[:2]] + route_points(path))
        cids = []
        points = []
        for i, (cx, cz) in enumerate(control):
            cid = f"path{i}"
            cids.append({"ref": cid})
            points.append(obj(f"Control_{i}", (round(cx, 4), 0, round(cz, 4)), id=cid))
        children.append(obj("ProgressPath", None, None, [{"type": "BezierLineGenerator", "fields": {
            "controlPoints": cids, "curveResolution": RESOLUTION, "bezierPathPoints": samples,
            "cumulativeDistances": distances, "totalCurveLength": total}}], points, id="path"))
        fields["bezier"] = {"ref": "path"}
    if pickup is not None:
        children.append(trigger_point("Pickup", pickup, [{"type": "GuestPoint"}], (5, 3, 5), [disc("#F2C230", 3)]))
        holder = "dropicon"
        drop_point = trigger_point("DropOff", drop, [{"type": "TaxiEndPoint", "fields": {"miniMapItemHolder": {"ref": holder}}}],
                                   (6, 3, 6), [disc("#3CC83C", 4)])
        drop_point["children"][-1]["id"] = holder
        children.append(dict(drop_point, id="drop"))
        children += [passenger("Boarding", pickup, None, "boarding")[0], passenger("Leaving", drop, None, "leaving")[0]]
        fields.update({"endPoint": {"ref": "drop"}, "npcStartPoint": {"ref": "boarding"}, "npcEndPoint": {"ref": "leaving"}})
    template = {"object": obj(name, None, None, [{"type": "LevelPolice", "fields": fields}], children)}
    out = dict(name=name, scene="3_CityScene", about=about, template=template)
    if route is not None:
        out["route"] = [(sx, sz, 0, "engine")] + route
    if bad:
        out["bad"] = {tag: dict(route=[(sx, sz, 0, "engine")] + r, expect=e) for tag, (r, e) in bad.items()}
    return out


def at(spot, speed, action=None):
    x, z, _ = place(spot)
    return (x, z, speed) + ((action,) if action else ())


# The city's outer ring, without traffic lights (a police car is held to the lights like anyone),
# counter-clockwise: its roads in driving order.
RING = [(0, 0), (1, 0), (2, 0), (3, 0), (4, 0), (4, 1), (4, 2), (4, 3), (3, 3), (2, 3), (1, 3), (0, 3), (0, 2),
        (0, 1)]


def ring(frm, t, roads):
    """Places along the ring from road `frm` (an index of RING), t metres along it, for `roads` roads."""
    out = []
    for k in range(roads):
        a, b = RING[(frm + k) % len(RING)], RING[(frm + k + 1) % len(RING)]
        for along in (10, 30, 50):
            if k > 0 or along > t:
                out.append((a, b, along))
    return out


def on_ring(road, t):
    return (RING[road], RING[(road + 1) % len(RING)], t)


CHASE = [(-105, -91.75, 75, "chase")]
ESCAPED = dict(result="fail", failType="TIME_UP")
# Into the south-west block's building and back, eight times: the fifth crash loses an escort.
RAMS = [w for _ in range(8) for w in ((-105, -70, 28), (-105, -88, -10))]
CRASHED = dict(result="fail", failType="CRASH", crashes=5)

LEVELS = [
    chase("Police_01", "Stop both criminals before the time runs out.", 0, on_ring(0, 5),
          [(on_ring(0, 40), ring(0, 40, len(RING)), True), (on_ring(1, 30), ring(1, 30, len(RING)), True)],
          route=CHASE),
    chase("Police_02", "Escort the passenger to the drop-off while a criminal circles the city.", 1, on_ring(0, 5),
          [(on_ring(6, 20), ring(6, 20, len(RING)), True)], pickup=on_ring(1, 30), drop=on_ring(3, 30),
          route=[at(on_ring(1, 30), 25, "pickup"), at(on_ring(3, 30), 25, "dropoff")],
          bad={"crashes": (RAMS, CRASHED)}),
    chase("Police_03", "Block the criminal before it reaches the end of its getaway.", 2, on_ring(0, 5),
          [(on_ring(0, 40), ring(0, 40, 6), False)], route=CHASE,
          bad={"escape": ([at(on_ring(0, 10), 5, "horn")], ESCAPED)}),
]
