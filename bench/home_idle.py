#!/usr/bin/env python3
"""The CPU an idle home page costs a player, in a real window under Xvfb:

    python3 bench/home_idle.py TRIVIUM [--seconds 10] [--runs 3]

Starts the game twice per run, on the home page with nothing touched but the pulsing PLAY
button: once drawing and presenting every frame whole (TRIVIUM_FULL_FRAMES=1, how every
frame was drawn before frames were drawn only where they change) as the yardstick, and once
as it ships. For each it takes the process's CPU seconds over the same wall-clock span after
the start has settled, its threads and its resident memory, and prints the median of the
runs with the ratio of the two CPU figures (goal: at most 0.1).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

GOAL = 0.1
SETTLE_SECONDS = 3


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")  # utime + stime


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def measure(trivium, seconds, full_frames):
    work = tempfile.mkdtemp(prefix="trivium-idle-")
    display = subprocess.Popen(["Xvfb", ":%d" % (100 + os.getpid() % 500), "-screen", "0", "1280x1024x24", "-nolisten",
                                "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=":%d" % (100 + os.getpid() % 500))
    env.pop("WAYLAND_DISPLAY", None)
    if full_frames:
        env["TRIVIUM_FULL_FRAMES"] = "1"
    game = None
    try:
        time.sleep(1)
        game = subprocess.Popen([trivium, "--data-dir", os.path.join(work, "data"), "--seed", "1"], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(SETTLE_SECONDS)
        if game.poll() is not None:
            raise SystemExit(f"home_idle: the game ended early (exit {game.returncode})")
        start = cpu_seconds(game.pid)
        time.sleep(seconds)
        used = cpu_seconds(game.pid) - start
        threads = len(os.listdir(f"/proc/{game.pid}/task"))
        return used, threads, resident_kb(game.pid)
    finally:
        if game:
            game.terminate()
            try:
                game.wait(10)
            except subprocess.TimeoutExpired:
                game.kill()
        display.terminate()
        display.wait(10)
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("trivium")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    if not shutil.which("Xvfb"):
        raise SystemExit("home_idle: Xvfb is missing (scripts/setup.sh installs it)")
    results = {True: [], False: []}
    for _ in range(args.runs):
        for full in (True, False):
            results[full].append(measure(os.path.abspath(args.trivium), args.seconds, full))
    for full, label in ((True, "every frame whole (yardstick)"), (False, "only what changes (shipped)")):
        cpu = statistics.median(r[0] for r in results[full])
        threads = statistics.median(r[1] for r in results[full])
        rss = statistics.median(r[2] for r in results[full]) / 1024
        print(f"home-idle: {label}: {cpu:.2f} CPU-s in {args.seconds:g} s, {threads:.0f} threads, {rss:.0f} MB")
    ratio = statistics.median(r[0] for r in results[False]) / max(1e-9, statistics.median(r[0] for r in results[True]))
    print(f"home-idle: ratio {ratio:.3f} (goal at most {GOAL}): {'met' if ratio <= GOAL else 'NOT met'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
