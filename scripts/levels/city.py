"""The city driving and driving test levels, all in the city scene (3_CityScene, written by
scripts/make_city.py). Each level is a drive along a path of junctions of the city grid; the
description names what is judged on it and this module turns that into the level's rule triggers
(key "objects", placed with the level) and the route a careful driver takes:

  path      [(i, j), ...] junctions of the grid; the drive starts on the first road and ends at
            the finish spot on the last one
  stops     {(i, j): "stop" | "yield"} signs at junctions without lights (lights stop the car anyway)
  limits    {road index: displayed km/h} speed-limit zones on the path's roads (the town limit
            TOWN_LIMIT holds on every street besides)
  no_pass   [road index, ...] roads with a double line and no overtaking
  ban       True: the one-way street's wrong-way entry is barred (a do-not-pass gate over its
            whole width, switched off for a car that comes in at the right end)
  border    True: an area around the city that resets a car leaving it
  bus       True: the school bus stands at its stop on the path's road make_city.BUS_ROAD and a
            stop zone behind it holds the car while the bus pulls away

Every level has a blinker zone at every turn of every junction of the city, the town speed limit
over every street, and its signs' zones across the whole road they govern.

Speeds of the route are the car's own km/h (displayed = x 1.75); it keeps to 25 (43.75 displayed)
and signals every turn.

The bad routes' keyword flags: speeds {road index: km/h}, skip_blinker (True: no blinker at any
turn; a path index: none at that junction), swerve, ignore_light, sides {road index: -1} (that
road driven on its left half), run_stop (drive past the stop signs without stopping), stop_over
(stop with the front past the stop line), hit_walkers (drive into the people on the first road's
crossing).
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from make_city import (BUS_LENGTH, BUS_ROAD, BUS_STOP_AT, HALF, LANE, ROAD, STOP, XS, ZS,  # noqa: E402
                       CROSSING_CALL, allowed, drive_lanes, roads, right_of, school_bus_objects)

CRUISE = 25
TURN = 11
TOWN_LIMIT = 50       # displayed km/h on every street where no sign says otherwise
# The starter car's body length: a stop sign's box ends so that this car touches it only with its
# front at most a metre past the line.
CAR_LENGTH = 3.9


def pos(n):
    return XS[n[0]], ZS[n[1]]


def heading(a, b):
    (ax, az), (bx, bz) = pos(a), pos(b)
    length = math.hypot(bx - ax, bz - az)
    return (bx - ax) / length, (bz - az) / length, length


def lane_point(a, b, t, side=1.0):
    """The point t metres from a towards b on the right lane (side -1: the opposite lane)."""
    dx, dz, _ = heading(a, b)
    rx, rz = right_of(dx, dz)
    ax, az = pos(a)
    return round(ax + dx * t + rx * LANE * side, 3), round(az + dz * t + rz * LANE * side, 3)


def yaw_of(a, b):
    dx, dz, _ = heading(a, b)
    return round(math.degrees(math.atan2(dx, dz)) % 360, 3)


def turn(a, b, c):
    """'straight', 'left' or 'right' at b coming from a going to c."""
    d1 = heading(a, b)[:2]
    d2 = heading(b, c)[:2]
    if abs(d1[0] - d2[0]) < 1e-6 and abs(d1[1] - d2[1]) < 1e-6:
        return "straight"
    r = right_of(*d1)
    return "right" if abs(r[0] - d2[0]) < 1e-6 and abs(r[1] - d2[1]) < 1e-6 else "left"


def bend(a, b, c, side_in=1.0, side_out=1.0):
    """Points through junction b from the arriving lane to the leaving lane (a quadratic arc)."""
    _, _, l1 = heading(a, b)
    p0 = lane_point(a, b, l1 - STOP, side_in)
    p1 = lane_point(b, c, STOP, side_out)
    if turn(a, b, c) == "straight":
        return [p1]
    # The corner where the two lane lines meet.
    d1x, d1z, _ = heading(a, b)
    d2x, d2z, _ = heading(b, c)
    corner = (p0[0] + d1x * (abs((p1[0] - p0[0]) * d1x + (p1[1] - p0[1]) * d1z)),
              p0[1] + d1z * (abs((p1[0] - p0[0]) * d1x + (p1[1] - p0[1]) * d1z)))
    pts = []
    for t in (0.35, 0.7):
        x = (1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * corner[0] + t * t * p1[0]
        z = (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * corner[1] + t * t * p1[1]
        pts.append((round(x, 3), round(z, 3)))
    return pts + [p1]


class Ids:
    def __init__(self, stem):
        self.stem = stem
        self.n = 0

    def __call__(self, what):
        self.n += 1
        return f"{self.stem}_{what}{self.n}"


def trigger_box(name, a, b, t0, t1, components, side=1.0, width=3.4, ident=None, offset=0.0, active=True):
    """A trigger volume along road a->b from t0 to t1, over the right lane (or centred at offset)."""
    dx, dz, _ = heading(a, b)
    rx, rz = right_of(dx, dz)
    ax, az = pos(a)
    t = (t0 + t1) / 2
    lateral = LANE * side if offset == 0.0 else offset
    o = {"name": name, "position": [round(ax + dx * t + rx * lateral, 3), 0, round(az + dz * t + rz * lateral, 3)],
         "rotation": [0, yaw_of(a, b), 0], "layer": "Trigger",
         "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [width, 2.5, round(abs(t1 - t0), 3)],
                                                           "center": [0, 1.25, 0]}}] + components}
    if ident:
        o["id"] = ident
    if not active:
        o["active"] = False
    return o


def whole_road(name, a, b, t0, t1, components, ident=None, active=True):
    """A trigger volume across the whole road a->b from t0 to t1."""
    return trigger_box(name, a, b, t0, t1, components, width=ROAD, offset=0.001, ident=ident, active=active)


def own_half(name, a, b, t0, t1, components):
    """A trigger volume over the half of road a->b that its traffic drives, from t0 to t1."""
    return trigger_box(name, a, b, t0, t1, components, width=ROAD / 2, offset=HALF)


def blinker_zones(ids):
    """A blinker zone at every turn of every junction: for each road arriving at a junction, one
    zone for each side it can turn to, with the gate where that turn is taken. They wait switched
    off until a car on that road's own half reaches the zone's start (so a car leaving the
    junction along the road, or crossing it, is never judged by them)."""
    objects = []
    for s_, e, points in drive_lanes():
        _, _, length = heading(s_, e)
        approach = length - STOP
        exits = {}
        for c in [n for n in _neighbours(e) if n != s_ and allowed(e, n)]:
            kind = turn(s_, e, c)
            if kind != "straight":
                exits[kind] = c
        switched = []
        for kind, c in sorted(exits.items()):
            zone = ids("blinker")
            objects.append(trigger_box("BlinkerZone", s_, e, approach - 22, length + ROAD / 2,
                                       [{"type": "BlinkerChecker", "fields": {"isLeft": kind == "left"}}],
                                       width=ROAD + 2, offset=0.001, ident=zone, active=False))
            gate = ids("gate")
            gx, gz = lane_point(e, c, ROAD / 2 - 0.5)
            objects.append({"name": "TurnGate", "id": gate, "position": [gx, 0, gz], "rotation": [0, yaw_of(e, c), 0],
                            "layer": "Trigger", "active": False,
                            "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [3.4, 2.5, 1],
                                                                              "center": [0, 1.25, 0]}},
                                           {"type": "BlinkerTurnCheck", "fields": {"checker": {"ref": zone}}}]})
            switched += [{"ref": zone}, {"ref": gate}]
        if switched:
            objects.append(own_half("BlinkerZoneStart", s_, e, approach - 24, approach - 22,
                                    [{"type": "Enabler", "fields": {"enableObject": switched}}]))
    return objects


def _neighbours(n):
    i, j = n
    return [(a, b) for a, b in ((i - 1, j), (i + 1, j), (i, j - 1), (i, j + 1)) if 0 <= a < len(XS) and 0 <= b < len(ZS)]


def sign_post(name, a, b, t, colour):
    """A sign on its post at the kerb, t metres along a->b, its face towards the traffic (for the
    eye only): an octagon for a stop sign, a triangle on its point for a yield sign, otherwise a
    round plate of `colour` with a red border (a white one on a red plate)."""
    dx, dz, _ = heading(a, b)
    rx, rz = right_of(dx, dz)
    ax, az = pos(a)
    x, z = ax + dx * t + rx * (ROAD / 2 + 0.8), az + dz * t + rz * (ROAD / 2 + 0.8)
    red, white = "#C8322D", "#F2F2F2"
    if name.startswith("StopSign"):
        plate, face, border = "meshes/SignStop", red, white
    elif name.startswith("YieldSign"):
        plate, face, border = "meshes/SignYield", white, red
    else:
        plate, face, border = "meshes/SignRound", colour, white if colour == red else red
    return {"name": name, "position": [round(x, 3), 0, round(z, 3)], "rotation": [0, (yaw_of(a, b) + 180) % 360, 0],
            "components": [
                {"type": "MeshFilter", "fields": {"mesh": plate}},
                {"type": "MeshRenderer", "fields": {"materials": [
                    {"name": "Post", "color": "#8A919C"}, {"name": "Back", "color": "#7A8089"},
                    {"name": "Border", "color": border}, {"name": "Face", "color": face}]}}]}


def build(name, about, path, stops=None, limits=None, no_pass=(), ban=False, border=False, bus=False,
          speeds=None, skip_blinker=False, swerve=None, ignore_light=False, sides=None, run_stop=False,
          stop_over=False, hit_walkers=False):
    """The level's description dict (make_levels format) and, with the keyword flags, a bad route
    (ignore_light: the road index whose light the route runs on red)."""
    stops = stops or {}
    limits = limits or {}
    speeds = speeds or {}
    sides = sides or {}
    if bus and tuple(BUS_ROAD) not in zip(path, path[1:]):
        raise ValueError(f"{name}: the school bus's stop is on {BUS_ROAD}, which the path does not drive")
    ids = Ids(name)
    objects = []
    a, b = path[0], path[1]
    sx, sz = lane_point(a, b, STOP + 6)
    start = (sx, sz, yaw_of(a, b))
    route = [(sx, sz, 0, "engine"), (sx, sz, 0, "seatbelt")]
    blinker_on = None  # the blinker side left on after the last turn
    objects += blinker_zones(ids)
    objects += town_limits({(path[k], path[k + 1]) for k in limits})

    for k in range(len(path) - 1):
        a, b = path[k], path[k + 1]
        _, _, length = heading(a, b)
        side = sides.get(k, 1.0)

        def on_road(t, a=a, b=b, side=side, length=length):
            # A bad route's other half: the road's last stretch before its junction, or all of the last road.
            return lane_point(a, b, t, side if t > length - STOP - 13 or k == len(path) - 2 else 1.0)
        # A careful driver keeps below the limit of the road (a bad route's own speed wins).
        cruise = road_speed(k, speeds, limits)
        last = k == len(path) - 2
        # Speed limit zone on this road.
        if k in limits:
            objects.append(whole_road(f"SpeedLimit_{limits[k]}", a, b, STOP + 6, length - STOP - 10, [
                {"type": "SpeedLimit", "fields": {"speed": limits[k], "isShowNoti": True}}]))
            objects.append(sign_post("SpeedLimitSign", a, b, STOP + 5, "#F2F2F2"))
        # No overtaking: the gates of the lane sign and the double line along the centre.
        if k in no_pass:
            sign = ids("nopass")
            objects.append({"name": "NoOvertaking", "id": sign, "components": [{"type": "LimitEntrySign"}]})
            objects.append(trigger_box("OwnLane", a, b, length / 2 - 1, length / 2 + 1, [
                {"type": "Entry", "fields": {"isCorrectEntry": True, "DT": {"ref": sign}}}]))
            objects.append(trigger_box("OppositeLane", a, b, length / 2 - 6, length / 2 + 6, [
                {"type": "Entry", "fields": {"isCorrectEntry": False, "DT": {"ref": sign}}}], side=-1, width=3.0))
            objects.append(trigger_box("DoubleLine", a, b, STOP + 2, length - STOP - 2, [{"type": "DoubleLine"}],
                                       width=0.4, offset=0.001))
            objects.append(sign_post("NoOvertakingSign", a, b, STOP + 4, "#C8322D"))
        if bus and (a, b) == BUS_ROAD:
            bus_stop(name, a, b, objects, route)
        if last:
            fx, fz = on_road(length / 2 + 6)
            route.append(on_road(length / 2 - 8) + (cruise,))
            route.append((fx, fz, 6))
            finish = (fx, fz, yaw_of(a, b))
            break
        c = path[k + 2]
        kind = turn(a, b, c)
        control = "light" if b in LIGHT_NODES else stops.get(b)
        approach = length - STOP
        # The blinker: switched on standing before its zone (a route driving into the people of
        # the crossing on its first road waits in the crossing's call instead).
        if hit_walkers and k == 0:
            walkers_at(a, b, route, cruise)
        elif kind != "straight":
            bx_, bz_ = on_road(approach - 25)
            route.append((bx_, bz_, cruise if k > 0 or approach - 25 > STOP + 12 else 12))
            # A blinker press toggles: press only when that side is not on already.
            skip = skip_blinker is True or (skip_blinker is not False and skip_blinker == k + 1)
            if not skip and blinker_on != kind:
                route[-1] = (bx_, bz_, cruise, "blinker_" + kind)
                blinker_on = kind
        if control == "stop":
            # Across the whole road, ending where the car's front is a metre past the line.
            objects.append(whole_road("StopSign", a, b, approach - 9, approach + 1 - CAR_LENGTH, [
                {"type": "StopSign", "fields": {"isYieldStopSign": False, "isShowNoti": True, "isReward": True}}]))
        elif control == "yield":
            objects.append(whole_road("YieldSign", a, b, approach - 7, approach, [
                {"type": "StopSign", "fields": {"isYieldStopSign": True, "isShowNoti": True, "isReward": True}}]))
        if control == "stop" or control == "yield":
            objects.append(sign_post("StopSignBoard" if control == "stop" else "YieldSignBoard", a, b, approach - 1,
                                     "#C8322D" if control == "stop" else "#F2F2F2"))
        px, pz = on_road(approach - 12)
        if control == "light" and ignore_light is not False and ignore_light == k:
            # Run the red on purpose: wait for it further back, then drive through.
            qx, qz = on_road(approach - 20)
            route.append((qx, qz, cruise, "wait_for_red"))
        route.append((px, pz, cruise))
        wx, wz = on_road(approach + 1.5 if stop_over else approach - 2.6)
        if control == "light" and ignore_light is not False and ignore_light == k:
            # Over the line on red (the front on the detector, short of the turning traffic), then
            # wait there for green.
            ox, oz = lane_point(a, b, approach - 1.2)
            route.append((ox, oz, 8, "stop_until_green"))
        elif control == "light":
            route.append((wx, wz, 8, "stop_until_green"))
        elif control == "stop" and not run_stop:
            route.append((wx, wz, 8, "stop_line"))
        elif control == "yield":
            route.append((wx, wz, 8, "yield"))
        else:
            route.append((wx, wz, TURN))
        # Into the next road at no more than that road's own speed.
        for p in bend(a, b, c, side, sides.get(k + 1, 1.0)):
            route.append(p + (TURN if kind != "straight" else min(cruise, road_speed(k + 1, speeds, limits)),))
        if swerve is not None and k + 1 == swerve:
            pass

    if swerve is not None:
        # Overtaking over the double line: out into the opposite lane and back.
        a, b = path[swerve], path[swerve + 1]
        _, _, length = heading(a, b)
        out = [lane_point(a, b, length / 2 - 10) + (CRUISE,), lane_point(a, b, length / 2 - 2, -1) + (CRUISE,),
               lane_point(a, b, length / 2 + 4, -1) + (CRUISE,), lane_point(a, b, length / 2 + 12) + (CRUISE,)]
        for i, w in enumerate(route):
            if abs(w[0] - out[0][0]) + abs(w[1] - out[0][1]) < 0.01:
                break
        # Put the swerve after the route's last waypoint before the road's middle.
        insert_at = next(i for i, w in enumerate(route[2:], 2)
                         if _along(a, b, w) > length / 2 - 12 and _on_road(a, b, w))
        route[insert_at:insert_at] = out
    if ban:
        objects += no_entry(ids)
    if border:
        objects.append({"name": "CityArea", "position": [0, 0, 0], "layer": "Trigger", "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [XS[-1] - XS[0] + 20, 6, ZS[-1] - ZS[0] + 20],
                                               "center": [0, 3, 0]}},
            {"type": "LevelBorderBox"}]})
    return dict(name=name, scene="3_CityScene", about=about, start=start,
                points=[dict(kind="finish", at=finish, tolerance=30)], route=route, objects=objects)


def road_speed(k, speeds, limits):
    """The route's speed on road k: below that road's limit, unless a bad route says otherwise."""
    return speeds.get(k, min(CRUISE, limits[k] / 1.75 - 3) if k in limits else CRUISE)


def town_limits(signed):
    """The town speed limit over every street of the city between its junctions, but those in
    `signed` (roads as junction pairs, either way), whose own sign says otherwise."""
    out = []
    for a, b in roads():
        if (a, b) in signed or (b, a) in signed:
            continue
        _, _, length = heading(a, b)
        out.append(whole_road(f"SpeedLimit_{TOWN_LIMIT}_Town", a, b, STOP, length - STOP, [
            {"type": "SpeedLimit", "fields": {"speed": TOWN_LIMIT}}]))
    return out


def no_entry(ids):
    """The one-way street's wrong end: entering it there, on either half, loses the run. A car
    that comes in at the right end switches the gate off on its way, long before it reaches it."""
    a, b = (2, 3), (3, 3)
    _, _, length = heading(a, b)
    gate = ids("noentry")
    return [whole_road("NoEntry", a, b, STOP + 1, STOP + 3, [{"type": "DoNotPass"}], ident=gate),
            sign_post("NoEntrySign", a, b, STOP, "#C8322D"),
            whole_road("OneWayEntry", b, a, STOP + 1, STOP + 3, [{"type": "Disabler", "fields": {
                "disableObjects": [{"ref": gate}]}}])]


def walkers_at(a, b, route, cruise):
    """A bad route's wait in the call of the crossing on road a->b until one of its people steps
    towards the car's lane, then on through them."""
    _, _, length = heading(a, b)
    route.append(lane_point(a, b, length - CROSSING_CALL - 1) + (cruise, "wait_for_walkers"))


# The school bus's stop zone: across the road, ending a metre and a half behind the bus.
BUS_ZONE = (BUS_STOP_AT - BUS_LENGTH / 2 - 11.5, BUS_STOP_AT - BUS_LENGTH / 2 - 1.5)


def bus_stop(name, a, b, objects, route):
    """The bus at its stop and the zone that holds the car while it pulls away; the route slows for it
    (the hold itself pushes the car on at 7 m/s and its handbrake stops it inside the zone)."""
    placed, bus_id = school_bus_objects(name)
    objects += placed
    # Across the whole road: passing the standing bus on the other lane is held as well.
    objects.append(trigger_box("SchoolBusStopZone", a, b, BUS_ZONE[0], BUS_ZONE[1], [
        {"type": "SchoolBusTrigger", "fields": {"carControllers": [{"ref": bus_id}], "stopTime": 10}}],
        width=ROAD, offset=0.001))
    route.append(lane_point(a, b, BUS_ZONE[0] - 3) + (12,))


def _along(a, b, w):
    dx, dz, _ = heading(a, b)
    ax, az = pos(a)
    return (w[0] - ax) * dx + (w[1] - az) * dz


def _on_road(a, b, w):
    dx, dz, length = heading(a, b)
    rx, rz = right_of(dx, dz)
    ax, az = pos(a)
    lateral = (w[0] - ax) * rx + (w[1] - az) * rz
    return abs(lateral) < ROAD / 2 and 0 <= _along(a, b, w) <= length


LIGHT_NODES = {(i, j) for i in (1, 2, 3) for j in (1, 2)}


def level(name, about, path, bad=None, **kw):
    good = build(name, about, path, **kw)
    if bad:
        good["bad"] = {}
        for tag, (changes, expect) in bad.items():
            args = dict(kw)
            args.update(changes)
            bad_path = args.pop("path", path)
            good["bad"][tag] = dict(route=build(name, about, bad_path, **args)["route"], expect=expect)
    return good


LOST_POINTS = dict(result="complete", score=90)

FAILED = dict(result="fail", failType="SIGN")

CRASHED = dict(result="fail", failType="CRASH")

LEVELS = [
    level("City_01", "Drive north through the lights, keeping to the speed limit.",
          [(2, 0), (2, 1), (2, 2), (2, 3)], limits={0: 50},
          bad={"speed": (dict(speeds={0: 40}), LOST_POINTS), "redlight": (dict(ignore_light=0), LOST_POINTS),
               "townspeed": (dict(speeds={1: 45}), LOST_POINTS),
               # A turn off the level's way without the blinker: the run cannot finish, but the turn costs.
               "unsignalled": (dict(path=[(2, 0), (2, 1), (3, 1)], skip_blinker=True), dict(result="timeout", score=90))}),
    level("City_02", "Signal, stop at the stop sign, then turn.",
          [(1, 3), (0, 3), (0, 2)], stops={(0, 3): "stop"},
          bad={"blinker": (dict(skip_blinker=True), LOST_POINTS),
               "stopleft": (dict(sides={0: -1}, run_stop=True), LOST_POINTS),
               "stoppast": (dict(stop_over=True), LOST_POINTS)}),
    level("City_03", "The top street to the east is one way against you: stop, then turn west.",
          [(2, 2), (2, 3), (1, 3)], stops={(2, 3): "stop"}, ban=True,
          bad={"noentry": (dict(path=[(2, 2), (2, 3), (3, 3)]), FAILED),
               "wronghalf": (dict(path=[(2, 2), (2, 3), (3, 3)], sides={1: -1}), FAILED)}),
    level("City_04", "Wait while the school bus pulls away from its stop, then keep behind the double line: "
                     "no overtaking on the south road.",
          [(0, 0), (1, 0), (2, 0), (3, 0)], stops={(1, 0): "yield", (2, 0): "stop"}, no_pass=[1], bus=True,
          bad={"doubleline": (dict(swerve=1), LOST_POINTS)}),
    level("City_05", "Let the pedestrians cross, wait for green, then turn right.",
          [(2, 0), (2, 1), (3, 1)], bad={"pedestrian": (dict(hit_walkers=True), CRASHED)}),
    level("City_06", "Give way at the corner and turn, keeping to the limit.",
          [(4, 1), (4, 0), (3, 0)], stops={(4, 0): "yield"}, limits={1: 40}),
    level("ExamUS_01", "Driving test: limits, lights and a turn with the blinker.",
          [(1, 0), (1, 1), (1, 2), (0, 2)], limits={0: 50}, border=True),
    level("ExamBZ_01", "Driving test: a stop sign, a turn and a slow zone.",
          [(3, 0), (3, 1), (4, 1), (4, 2)], stops={(4, 1): "stop"}, limits={1: 40}, border=True),
    level("ExamID_01", "Driving test: through two lights, then turn at the third.",
          [(0, 1), (1, 1), (2, 1), (2, 0)], limits={0: 50}, border=True),
    level("ExamIN_01", "Driving test: the one-way street and its signs.",
          [(4, 3), (3, 3), (2, 3), (2, 2)], stops={(3, 3): "stop", (2, 3): "yield"}, ban=True,
          border=True),
    level("Exam_01", "Driving test: signal and turn twice.",
          [(0, 2), (1, 2), (1, 3), (2, 3)], stops={(1, 3): "stop"}, border=True),
    level("Exam_02", "Driving test: lights, a turn and the limit.",
          [(2, 3), (2, 2), (1, 2), (1, 1)], stops={(2, 3): "stop"}, limits={1: 50}, border=True),
    level("Exam_03", "Driving test: keep to your lane on the south road.",
          [(4, 1), (4, 0), (3, 0), (2, 0)], stops={(4, 0): "yield", (3, 0): "stop"}, no_pass=[2],
          border=True),
    level("Exam_04", "Driving test: a long drive through the town centre.",
          [(0, 1), (1, 1), (2, 1), (3, 1), (3, 2)], limits={1: 50, 2: 50}, border=True),
]
