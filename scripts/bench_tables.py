#!/usr/bin/env python3
"""Writes the README's benchmark tables from the benchmarks' own output.

    python3 scripts/bench_tables.py [--build build] [--core 2] [--repetitions 3]

runs `game_bench` pinned to one core with JSON output (the drawing benchmarks in a window under
tests/window/run-window-test.sh) and `level-runner --all` for its per-mode summary, and rewrites
every table between `<!-- bench:NAME -->` and `<!-- /bench:NAME -->` in README.md. It takes a few
minutes; run it on an idle machine and commit the README. Figures are medians of the repetitions.
`--tables car,city` rewrites only those tables (and runs only what they need).

    python3 scripts/bench_tables.py --check [--build build]

writes nothing: it fails unless every marked table is well formed and names only benchmarks that
`game_bench` has and modes the level runner plays (timings vary by machine, so they are not compared).

Tables:
- most are led by a `benchmark` column naming one or more benchmarks in backticks (`BM_A/1` /
  `BM_B`); the columns whose header is one of FILLERS below are written, the others (what a row
  measures) are kept as they are, so a row is added by writing its name and its description;
- `bench:car`: a row per number of cars, the per-car cost of the wheel-collider cars, the car
  template and the physics library's ray-cast vehicle, and the first two's ratios to the last;
- `bench:runner`: a row per mode of `level-runner --all`, and one for all of them;
- `bench:drawing` is run in the window, every other table headless.
"""
import argparse
import json
import math
import pathlib
import re
import statistics
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
README = ROOT / "README.md"
MARKER = re.compile(r"<!-- bench:([a-z-]+) -->\n(.*?)<!-- /bench:\1 -->\n", re.S)
NAME = re.compile(r"`(BM_[^`]+)`")
WINDOW_TABLES = {"drawing"}
CAR_BENCHMARKS = ("BM_WheelColliderCars", "BM_CarTemplateCars", "BM_RaycastVehicles")
CAR_HEADER = ["cars", "bare µs/car", "car template µs/car", "baseline µs/car", "bare ratio", "template ratio"]
RUNNER_HEADER = ["mode", "levels", "game seconds", "wall seconds", "times real time"]
# Suffixes Google Benchmark adds to a name for the options a benchmark was registered with.
OPTION_SUFFIX = re.compile(r"/(iterations:\d+|min_time:[\d.]+s?|real_time|manual_time|repeats:\d+|threads:\d+)")


def figure(value, digits=3):
    """A number to `digits` significant digits (whole numbers kept whole)."""
    if float(value).is_integer():
        return str(int(value))
    decimals = max(0, digits - 1 - math.floor(math.log10(abs(value))))
    return f"{round(value, decimals):.{decimals}f}"


def duration(seconds):
    for unit, scale in (("s", 1), ("ms", 1e-3), ("µs", 1e-6), ("ns", 1e-9)):
        if seconds >= scale:
            return f"{figure(seconds / scale)} {unit}"
    return f"{figure(seconds / 1e-9)} ns"


SCALE = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def seconds(result, key="real_time"):
    return result[key] * SCALE[result.get("time_unit", "ns")]


def counter(name, digits=3):
    return lambda r: figure(r[name], digits) if name in r else None


def summary(r):
    """What a benchmark measures, in its own terms: game time per wall time for a run of the game,
    the two serialisers' times for the comparison, else the time of one iteration."""
    if "game_s_per_wall_s" in r:
        return f"{figure(r['game_s_per_wall_s'])} game seconds per wall second"
    if "encode_ratio" in r:
        return (f"encode {figure(r['mono_encode_us'] / 1e3)} ms, decode {figure(r['mono_decode_us'] / 1e3)} ms: "
                f"ours is {figure(r['encode_ratio'], 2)}× faster to encode and {figure(r['decode_ratio'], 2)}× "
                "faster to decode")
    return duration(seconds(r))


# Columns a benchmark row fills, by header; a benchmark lacking what a column reads leaves it as it was.
FILLERS = {
    "time": summary,
    "figure": summary,
    "times real time": counter("game_s_per_wall_s"),
    "drive alone (times real time)": counter("drive_game_s_per_wall_s"),
    "game seconds per processor second": counter("game_s_per_cpu_s"),
    "game seconds": counter("game_s"),
    "traffic cars": counter("traffic_cars"),
    "draw calls": counter("drawCalls", 6),
    "triangles": counter("triangles", 6),
    "main-thread ms per frame": lambda r: figure(seconds(r, "cpu_time") * 1e3),
    "frames per second": counter("fps"),
}


def plain_name(name):
    return OPTION_SUFFIX.sub("", name)


def cells(line):
    line = line.strip()
    if not (line.startswith("|") and line.endswith("|")):
        return None
    return [c.strip() for c in line[1:-1].split("|")]


def parse_table(name, body):
    """The table's header and rows; raises ValueError when it is not one well-formed table."""
    lines = [l for l in body.splitlines() if l.strip()]
    if len(lines) < 3:
        raise ValueError(f"bench:{name}: a table needs a header, its separator and a row")
    rows = [cells(l) for l in lines]
    if any(r is None for r in rows):
        raise ValueError(f"bench:{name}: every line between the markers is a table row")
    header, separator, *rows = rows
    if not all(re.fullmatch(r":?-+:?", c) for c in separator) or len(separator) != len(header):
        raise ValueError(f"bench:{name}: the second line is the header's separator")
    for row in rows:
        if len(row) != len(header):
            raise ValueError(f"bench:{name}: the row '{' | '.join(row)}' has {len(row)} cells, the header {len(header)}")
    return header, rows


def render(header, rows):
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    lines += ["| " + " | ".join(row) + " |" for row in rows]
    return "\n".join(lines) + "\n"


def names_in(kind, header, rows):
    """The benchmarks a table reads."""
    if kind == "car":
        return [f"{b}/{row[0]}" for row in rows for b in CAR_BENCHMARKS]
    if kind == "runner":
        return []
    return [n for row in rows for n in NAME.findall(row[0])]


def check_shape(kind, header, rows, modes):
    if kind == "car":
        if header != CAR_HEADER:
            raise ValueError(f"bench:car: the header is | {' | '.join(CAR_HEADER)} |")
        if not all(row[0].isdigit() for row in rows):
            raise ValueError("bench:car: each row starts with a number of cars")
    elif kind == "runner":
        if header != RUNNER_HEADER:
            raise ValueError(f"bench:runner: the header is | {' | '.join(RUNNER_HEADER)} |")
        for row in rows:
            if row[0] not in modes and row[0] != "all":
                raise ValueError(f"bench:runner: '{row[0]}' is not a mode the level runner plays")
    else:
        if header[0] != "benchmark":
            raise ValueError(f"bench:{kind}: the first column is 'benchmark'")
        if not any(h in FILLERS for h in header[1:]):
            raise ValueError(f"bench:{kind}: no column is one the script writes ({', '.join(FILLERS)})")
        for row in rows:
            if not NAME.findall(row[0]):
                raise ValueError(f"bench:{kind}: the row '{row[0]}' names no benchmark in backticks")


def listed_benchmarks(bench):
    out = subprocess.run([str(bench), "--benchmark_list_tests"], check=True, capture_output=True, text=True).stdout
    return {plain_name(line.strip()) for line in out.splitlines() if line.strip()}


def runner_modes(runner):
    usage = subprocess.run([str(runner), "--help"], check=True, capture_output=True, text=True).stdout
    listed = re.search(r"MODE is (.*?)\(", usage, re.S)
    return set(re.findall(r"[A-Z][A-Z_]+", listed.group(1))) if listed else set()


def run_benchmarks(bench, names, core, repetitions, window):
    """Median results by plain benchmark name."""
    if not names:
        return {}
    # The benchmark's own filter (POSIX extended expressions): the names, with any option suffixes.
    pattern = "^(" + "|".join(n.replace(".", "[.]") for n in sorted(names)) + ")(/[a-z_]+(:[^/]*)?)*$"
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        command = ["taskset", "-c", str(core), str(bench), f"--benchmark_filter={pattern}",
                   f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=true",
                   "--benchmark_format=console", f"--benchmark_out={out.name}", "--benchmark_out_format=json"]
        if window:
            command = [str(ROOT / "tests/window/run-window-test.sh")] + command
        print("running:", " ".join(command), file=sys.stderr)
        subprocess.run(command, check=True, cwd=ROOT, stdout=sys.stderr)
        report = json.loads(pathlib.Path(out.name).read_text())
    results = {}
    for entry in report["benchmarks"]:
        if entry.get("error_occurred"):
            print(f"{entry['name']}: {entry.get('error_message', 'skipped')}; its cells are kept", file=sys.stderr)
            continue
        # A single run has no aggregates; with repetitions the median stands for the run.
        if entry.get("run_type") == "aggregate" and entry.get("aggregate_name") != "median":
            continue
        results[plain_name(entry["run_name"])] = entry
    return results


def run_level_runner(runner, core, repetitions):
    """Median figures by mode of `level-runner --all`."""
    runs = {}
    for _ in range(repetitions):
        done = subprocess.run(["taskset", "-c", str(core), str(runner), "--all"], cwd=ROOT, capture_output=True,
                              text=True)
        if done.returncode != 0:
            print(done.stdout + done.stderr, file=sys.stderr)
            raise SystemExit("bench_tables: level-runner --all did not win every level")
        for line in done.stderr.splitlines():
            if line.startswith('{"summary"'):
                summary = json.loads(line)
                runs.setdefault(summary["summary"], []).append(summary)
    return {mode: {"levels": found[0]["levels"], "gameSeconds": found[0]["gameSeconds"],
                   "wallSeconds": statistics.median(r["wallSeconds"] for r in found),
                   "timesRealTime": statistics.median(r["timesRealTime"] for r in found)}
            for mode, found in runs.items()}


def fill(kind, header, rows, results, modes):
    if kind == "car":
        out = []
        for row in rows:
            per_car = [results.get(f"{b}/{row[0]}", {}).get("us_per_car") for b in CAR_BENCHMARKS]
            if None in per_car:
                out.append(row)
                continue
            bare, template, baseline = per_car
            out.append([row[0], f"{bare:.2f}", f"{template:.2f}", f"{baseline:.2f}", f"{bare / baseline:.2f}",
                        f"{template / baseline:.2f}"])
        return out
    if kind == "runner":
        order = [m for m in modes if m != "all"] + ["all"]
        return [[mode, str(m["levels"]), f"{m['gameSeconds']:.0f}", f"{m['wallSeconds']:.2f}",
                 f"{m['timesRealTime']:.0f}"] for mode, m in ((mode, modes[mode]) for mode in order)]
    out = []
    for row in rows:
        found = [results.get(n) for n in NAME.findall(row[0])]
        row = list(row)
        for i, column in enumerate(header[1:], 1):
            if column not in FILLERS or None in found:
                continue
            values = [FILLERS[column](r) for r in found]
            if None not in values:
                row[i] = " / ".join(values)
        out.append(row)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only check the marked tables")
    parser.add_argument("--build", default="build", help="the build folder (default: build)")
    parser.add_argument("--core", type=int, default=2, help="the processor core to pin the runs to (default: 2)")
    parser.add_argument("--repetitions", type=int, default=3, help="runs of each benchmark (default: 3)")
    parser.add_argument("--readme", default=str(README), help="the file whose tables are written (default: README.md)")
    parser.add_argument("--tables", help="only these tables, by NAME, comma-separated (default: every one)")
    args = parser.parse_args()
    readme = pathlib.Path(args.readme)
    build = (ROOT / args.build).resolve()
    bench, runner = build / "bench/game_bench", build / "tools/level-runner/level-runner"
    text = readme.read_text()
    modes = runner_modes(runner)
    known = listed_benchmarks(bench)
    try:
        tables = [(m.group(1), *parse_table(m.group(1), m.group(2))) for m in MARKER.finditer(text)]
        for kind, header, rows in tables:
            check_shape(kind, header, rows, modes)
    except ValueError as e:
        raise SystemExit(f"bench_tables: {readme}: {e}")
    if not tables:
        raise SystemExit(f"bench_tables: {readme} has no <!-- bench:NAME --> tables")
    for kind, header, rows in tables:
        missing = [n for n in names_in(kind, header, rows) if n not in known]
        if missing:
            raise SystemExit(f"bench_tables: bench:{kind} names benchmarks game_bench does not have: "
                             + ", ".join(missing))
    if args.check:
        print(f"bench_tables: {len(tables)} tables are well formed")
        return
    chosen = set(args.tables.split(",")) if args.tables else {kind for kind, *_ in tables}
    if chosen - {kind for kind, *_ in tables}:
        raise SystemExit("bench_tables: no table " + ", ".join(sorted(chosen - {kind for kind, *_ in tables})))
    tables = [t for t in tables if t[0] in chosen]
    headless = {n for kind, h, r in tables if kind not in WINDOW_TABLES for n in names_in(kind, h, r)}
    window = {n for kind, h, r in tables if kind in WINDOW_TABLES for n in names_in(kind, h, r)}
    results = run_benchmarks(bench, headless, args.core, args.repetitions, False)
    results.update(run_benchmarks(bench, window, args.core, args.repetitions, True))
    per_mode = run_level_runner(runner, args.core, args.repetitions) if any(k == "runner" for k, *_ in tables) else {}

    def rewrite(match):
        kind = match.group(1)
        if kind not in chosen:
            return match.group(0)
        header, rows = parse_table(kind, match.group(2))
        filled = fill(kind, header, rows, results, per_mode) if kind != "runner" or per_mode else rows
        return f"<!-- bench:{kind} -->\n{render(header, filled)}<!-- /bench:{kind} -->\n"

    readme.write_text(MARKER.sub(rewrite, text))
    print(f"bench_tables: {len(tables)} tables written", file=sys.stderr)


if __name__ == "__main__":
    main()
