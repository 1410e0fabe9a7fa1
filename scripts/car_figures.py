#!/usr/bin/env python3
"""Writes the README's table of the cars' figures from the car probe, with the aims they are held to
(content/probe/CarAims.json). Run it after tuning a car template:
    python3 scripts/car_figures.py [--probe build/tools/car-probe/car-probe]
With --check it writes nothing and fails when the README's table differs from what it would write."""
import argparse
import json
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
README = ROOT / "README.md"
BEGIN = "<!-- car figures: written by scripts/car_figures.py -->"
END = "<!-- end of car figures -->"


def probe(exe, car, *args):
    out = subprocess.run([exe, "--car", car, *args], check=True, capture_output=True, text=True, cwd=ROOT).stdout
    return json.loads(out)


def aim_for(entries, field, car):
    for entry in entries:
        if car in entry["cars"]:
            return entry[field]
    return None


def span(pair):
    return f"{pair[0]:g}-{pair[1]:g}"


def table(exe):
    aims = json.loads((ROOT / "content/probe/CarAims.json").read_text())
    catalogue = json.loads((ROOT / "content/data/Cars.json").read_text())["fields"]["listCars"]
    climb, kerb, stop, taps = aims["steadyClimb"], aims["kerbClimbed"], aims["kerbStops"], aims["keyTaps"]
    tap_speed = str(round(taps["dashboard"] / 1.75, 2))
    rows = [
        f"| car | class | 0-50 / 0-100 dashboard (s) (aim) | from rest up {aims['pullAwayGrade']:g} % | "
        f"steady up {climb['grade']:g} % (dashboard) | stop from 50 (m) | handbrake from 40 (m) | "
        f"outer-wheel circle (m) (aim) | kerb {kerb['height']:g} m at {kerb['speed']:g} | "
        f"{stop['height']:g} m at {stop['speed']:g} | wall at 4 km/h | "
        + " / ".join(f"{t['seconds']:g} s" for t in taps["taps"]) + f" key tap at {taps['dashboard']:g} (degrees) |",
        "|---|---|---|---|---|---|---|---|---|---|---|---|",
    ]
    for entry in catalogue:
        car = entry["carSource"].split("/")[-1]
        launch = probe(exe, car, "--test", "launch")
        steep = probe(exe, car, "--test", "ramp", "--grade", str(aims["pullAwayGrade"]))
        usual = probe(exe, car, "--test", "ramp", "--grade", str(climb["grade"]))
        brake = probe(exe, car, "--test", "brake", "--from", "50")
        hand = probe(exe, car, "--test", "handbrake", "--from", "40")
        circle = probe(exe, car, "--test", "circle")
        low = probe(exe, car, "--test", "kerb", "--height", str(kerb["height"]), "--speed", str(kerb["speed"]))
        high = probe(exe, car, "--test", "kerb", "--height", str(stop["height"]), "--speed", str(stop["speed"]))
        wall = probe(exe, car, "--test", "wall", "--speed", "4")
        turns = [probe(exe, car, "--test", "tap", "--duration", str(t["seconds"]), "--speed", tap_speed)["turned"]
                 for t in taps["taps"]]
        dash = launch["dashboard"]
        rows.append(
            f"| {car} | {entry['carName']} | {dash['to50']:.2f} / {dash['to100']:.2f} "
            f"({span(aim_for(aims['to100'], 'seconds', car))}) | "
            f"{'pulls away' if steep['pulledAway'] else 'rolls back %.1f m' % steep['rolledBack']} | "
            f"{usual['steadyDashboard']:.0f} | {brake['stopDistance']:.1f} | {hand['stopDistance']:.1f} | "
            f"{circle['outerWheel']:.1f} ({span(aim_for(aims['classes'], 'outerWheelCircle', car))}) | "
            f"{'climbed' if low['climbed'] else 'stops'} | {'climbed' if high['climbed'] else 'stops'} | "
            f"{'crash, damage %.2f' % wall['damage'] if wall['crash'] else 'no crash'} | "
            + " / ".join(f"{t:.2f}" for t in turns) + " |")
    return "\n".join(rows)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--probe", default=str(ROOT / "build/tools/car-probe/car-probe"))
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    text = README.read_text()
    if BEGIN not in text or END not in text:
        sys.exit("README.md has no car figures block")
    head, rest = text.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    new = head + BEGIN + "\n" + table(args.probe) + "\n" + END + tail
    if args.check:
        if new != text:
            sys.exit("README.md's car figures differ from the probe: run scripts/car_figures.py")
        return
    README.write_text(new)


if __name__ == "__main__":
    main()
