#!/usr/bin/env python3
"""The player's journey, timed: plays both games through every screen (list.trv and
random.trv beside this file) in a real window under Xvfb, RUNS times each, and reports
each screen's worst frame against the copy of one 1080 x 1920 RGBA screen that the game
makes in its own process right after every timed frame (the runner's `timing`, see
docs/runner.md).

    bench/journey/journey.py build/release/trivium [--runs 5] [--json FILE]

The window presents without waiting for the display (SDL_RENDER_VSYNC=0), so a frame's
time is the work it does, not the display's interval. Goals: no frame over 16.7 ms and
no screen whose worst frame is over 8 times the copy. Exit code 1 when a goal is missed
or a run fails.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "..", "assets")
BUDGET_MS = 1000.0 / 60.0
RATIO_GOAL = 8.0

JOURNEYS = [
    ("list", "list.trv", None, 20),
    ("random", "random.trv", "random-category-builtin", 7),
]


def play(trivium, name, script, scene, seed):
    work = tempfile.mkdtemp(prefix="trivium-journey-")
    try:
        cmd = [trivium, "--data-dir", os.path.join(work, "data"), "--seed", str(seed),
               "--script", os.path.join(HERE, script)]
        if scene:
            cmd += ["--scene", os.path.join(ASSETS, "scenes", scene + ".json")]
        cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"] + cmd
        env = dict(os.environ, SDL_RENDER_VSYNC="0")
        done = subprocess.run(cmd, cwd=work, env=env, capture_output=True, text=True, timeout=600)
        report = None
        for line in done.stdout.splitlines():
            line = line.strip()
            if not line.startswith("{"):
                continue
            value = json.loads(line)
            if "timing" in value:
                report = value["timing"]
            elif "error" in value or value.get("expect") == "failed":
                sys.stderr.write(f"journey {name}: {line}\n")
        if done.returncode != 0 or report is None:
            sys.stderr.write(f"journey {name}: exited with {done.returncode}\n{done.stderr[-2000:]}\n")
            return None
        return report
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("trivium")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--json", help="also write every run's sections to this file")
    args = parser.parse_args()
    trivium = os.path.abspath(args.trivium)

    runs = {name: [] for name, *_ in JOURNEYS}
    failed = False
    for run in range(args.runs):
        for name, script, scene, seed in JOURNEYS:
            report = play(trivium, name, script, scene, seed)
            if report is None:
                failed = True
                continue
            runs[name].append(report)

    missed = []
    print(f"{'game':7} {'screen':11} {'frames':>6} {'worst ms':>9} {'of runs':>16} {'mean ms':>8} "
          f"{'memcpy ms':>9} {'ratio':>6} {'>16.7':>5}")
    for name, reports in runs.items():
        screens = {}
        for report in reports:
            for s in report:
                screens.setdefault(s["screen"], []).append(s)
        for screen, per_run in screens.items():
            worst = max(s["worstMs"] for s in per_run)
            ratio = max(s["ratio"] for s in per_run)
            over = sum(s["overBudget"] for s in per_run)
            frames = per_run[0]["frames"]
            mean = sum(s["meanMs"] for s in per_run) / len(per_run)
            copy = sorted(s["memcpyMs"] for s in per_run)[len(per_run) // 2]
            each = "/".join(f"{s['worstMs']:.1f}" for s in per_run)
            print(f"{name:7} {screen:11} {frames:6d} {worst:9.2f} {each:>16} {mean:8.2f} {copy:9.3f} "
                  f"{ratio:6.1f} {over:5d}")
            if worst > BUDGET_MS:
                missed.append(f"{name}/{screen}: a frame of {worst:.1f} ms")
            if ratio > RATIO_GOAL:
                missed.append(f"{name}/{screen}: worst frame {ratio:.1f} x the copy")
    if args.json:
        with open(args.json, "w") as out:
            json.dump(runs, out, indent=1)
    for line in missed:
        print("missed: " + line)
    return 1 if failed or missed else 0


if __name__ == "__main__":
    sys.exit(main())
