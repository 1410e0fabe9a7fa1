"""The police chases, played in the city scene (3_CityScene): the player's police car starts on a
city road; criminal cars (scripts/open_world.py's criminal_car) wait until the camera preview wakes
them, one per preview stop, and drive their routes. Each chase is described by

  type      0 stop every criminal in the level's time (its catalogue bestTime), 1 escort a passenger
            from the pick-up to the drop-off while a criminal circles (five crashes lose), 2 stop the
            criminal before the end of its route (the path of its progress follows the route)
  start     the police car's place (see open_world.place)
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


def route_points(spec_list):
    return [place(spec)[:2] for spec in spec_list]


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


def chase(name, about, kind, start, criminals, pickup=None, drop=None):
    ids = Ids()
    sx, sz, syaw = place(start)
    children = [obj("StartPoint", (sx, 0.3, sz), syaw, id="start")]
    targets, previews = [], []
    for k, (at, route, loop) in enumerate(criminals):
        stem = f"criminal{k + 1}"
        route_id = stem + "_route"
        x, z, yaw = place(at)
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
                            [obj(f"W{i}", (px, 0.3, pz)) for i, (px, pz) in enumerate(route_points(route))], id=route_id))
        targets.append({"ref": car["id"]})
        pid = ids("preview")
        children.append(obj(f"Preview_{k + 1}", (x + 8, 6, z - 8), id=pid))
        previews.append({"point": {"ref": pid}})
    fields = {"startPoint": {"ref": "start"}, "chaseTarget": targets, "PreviewPoints": previews, "type": kind,
              "targetObject": targets[0], "endPointValue": 1}
    if kind == 2:
        at, route, _ = criminals[0]
        control, samples, distances, total = sampled_path([place(at)[:2]] + route_points(route))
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
    return dict(name=name, scene="3_CityScene", about=about, template=template)


LEVELS = [
    chase("Police_01", "Stop both criminals before the time runs out.", 0, ((2, 0), (2, 1), 10),
          [(((2, 1), (2, 2), 12), [((2, 1), (2, 2), 40), ((2, 2), (2, 3), 10), ((2, 2), (2, 3), 50)], False),
           (((2, 1), (3, 1), 12), [((2, 1), (3, 1), 45), ((3, 1), (4, 1), 20), ((3, 1), (4, 1), 50)], False)]),
    chase("Police_02", "Escort the passenger to the drop-off while a criminal circles the block.", 1,
          ((2, 0), (2, 1), 10),
          [(((3, 1), (3, 2), 20), [((3, 1), (3, 2), 50), ((3, 2), (2, 2), 10), ((3, 2), (2, 2), 50),
                                   ((2, 2), (2, 1), 10), ((2, 2), (2, 1), 50), ((2, 1), (3, 1), 10), ((2, 1), (3, 1), 50),
                                   ((3, 1), (3, 2), 10)], True)],
          pickup=((2, 0), (2, 1), 40), drop=((2, 1), (1, 1), 30)),
    chase("Police_03", "Block the criminal before it reaches the end of its getaway.", 2, ((2, 0), (2, 1), 10),
          [(((2, 1), (2, 2), 15), [((2, 1), (2, 2), 50), ((2, 2), (1, 2), 10), ((2, 2), (1, 2), 50),
                                   ((1, 2), (1, 3), 10), ((1, 2), (1, 3), 50)], False)]),
]
