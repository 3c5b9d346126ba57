#!/usr/bin/env python3
"""Benchmarks of the browser build in headless Chromium, in one run:

    bench_web.py BUILD_DIR [gpu|software|both] [--out FILE.json]

The page draws through WebGL (gpu, the default); `software` draws the desktop's way, the
whole frame in software uploaded as one texture; `both` measures the two in one run, the
software painter as the WebGL one's yardstick.

- frame time on the game screen: the time each frame of the game's main loop takes (its
  drawing, through WebGL or in software with a texture upload), and the interval between the
  browser's animation frames, as p50/p95 against the 16.7 ms of a 60 Hz frame; the frame
  once more with WebGL's drawing finished in it (the GPU's work counted too);
- the animation-frame interval of a yardstick page, a canvas of the game's size that WebGL
  only clears: what this browser presents at best, measured in rounds interleaved with the
  game's, so a busy machine slows both alike;
- the whole browser's CPU per second (every process of it: the page's, the GPU process that
  does WebGL's drawing, the browser's own) beside the main loop's own, for the game and for
  the yardstick page, from the processes' CPU times in /proc;
- page load to first frame against the yardstick page's load to its first frame, fresh
  loads of the two interleaved;
- the size of what the page downloads (wasm, js, data), with gzip sizes.
It prints the figures (each line starts "web-bench:") and, with --out, writes them as JSON.
A figure over its budget is reported, not failed; a run that cannot measure (the game
screen not reached, no frames) exits non-zero.
"""
import gzip
import json
import os
import shutil
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "web"))
from browser import Browser, Server, wait_until  # noqa: E402

BUDGET_MS = 1000 / 60


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


def browser_pids(root):
    """Every live process under `root` (chromedriver: the browser and all its helpers)."""
    children = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(name))
        except (OSError, IndexError, ValueError):
            continue
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo += children.get(pid, [])
    return found


def cpu_seconds(pids):
    """User and system CPU seconds the processes have used so far."""
    ticks = os.sysconf("SC_CLK_TCK")
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except (OSError, IndexError, ValueError):
            continue
    return total / ticks


class CpuWindow:
    """The browser's CPU per wall second over a `with` block."""

    def __init__(self, browser):
        self.root = browser.driver.pid

    def __enter__(self):
        self.pids = browser_pids(self.root)
        self.cpu, self.wall = cpu_seconds(self.pids), time.monotonic()
        return self

    def __exit__(self, *exc):
        pids = browser_pids(self.root)
        # A process gone in between takes its time with it; one that is new counts from 0.
        kept = [p for p in self.pids if p in pids]
        before = cpu_seconds(kept) if len(kept) != len(self.pids) else self.cpu
        self.per_second = (cpu_seconds(pids) - min(before, self.cpu)) / max(time.monotonic() - self.wall, 1e-3)


def sizes(build):
    rows = []
    for name in ("trivium.wasm", "trivium.js", "trivium.data", "index.html"):
        data = open(os.path.join(build, name), "rb").read()
        rows.append((name, len(data), len(gzip.compress(data, 6))))
    return rows


# The main loop's frames and the animation-frame intervals; with `finish`, each frame also
# waits for WebGL to finish its drawing, so the frame time includes the GPU's (here
# SwiftShader's) work, which otherwise runs in the browser's GPU process after the frame.
MEASURE = """
var frames = [], intervals = [], last = 0, start = 0, finish = %s;
Module.preMainLoop = function() { start = performance.now(); };
Module.postMainLoop = function() { if (finish && Module.ctx) Module.ctx.finish(); frames.push(performance.now() - start); };
function tick(now) {
  if (last) intervals.push(now - last);
  last = now;
  if (intervals.length < %d) requestAnimationFrame(tick);
  else { Module.preMainLoop = Module.postMainLoop = null; done({frames: frames, intervals: intervals}); }
}
requestAnimationFrame(tick);
"""

# What this browser presents at best: a canvas in the game's 9:16 box, its buffer at the
# screen's pixel ratio, that WebGL only clears each animation frame.
YARDSTICK_PAGE = """<!doctype html><html><head><style>
html, body { margin: 0; height: 100%; background: #1E1B4B; }
body { display: flex; align-items: center; justify-content: center; }
canvas { width: min(100vw, 100vh * 9 / 16); height: min(100vh, 100vw * 16 / 9); }
</style></head><body><canvas id="canvas"></canvas><script>
var canvas = document.getElementById('canvas');
var box = canvas.getBoundingClientRect();
canvas.width = Math.round(box.width * devicePixelRatio);
canvas.height = Math.round(box.height * devicePixelRatio);
var gl = canvas.getContext('webgl');
var n = 0;
function clear() { gl.clearColor((n++ % 60) / 60, 0.1, 0.3, 1); gl.clear(gl.COLOR_BUFFER_BIT); requestAnimationFrame(clear); }
requestAnimationFrame(clear);
</script></body></html>
"""

INTERVALS = """
var intervals = [], last = 0;
function tick(now) {
  if (last) intervals.push(now - last);
  last = now;
  if (intervals.length < %d) requestAnimationFrame(tick); else done(intervals);
}
requestAnimationFrame(tick);
"""


def game_screen_frames(browser, server, build, painter):
    """300 frames of the played game screen with one painter: main-loop times and intervals,
    and the whole browser's CPU per second while they ran."""
    browser.open_played(server.origin + f"/index.html?data=bench-play-{painter}-{time.time_ns()}&seed=1&painter={painter}")
    if not (browser.press_when_ready("/MenuCanvas/Homepage/PlayButton") and
            browser.press_when_ready("/CategoryCanvas/CategoryGroup/CategoryGeneral") and
            wait_until(lambda: browser.dump("/GameCanvas").get("shown") and
                       browser.dump("/GameCanvas/QuestionCard/QuestionDisplay").get("text"), 10)):
        raise SystemExit(f"bench_web: the clicks did not reach the game screen ({painter} painter), so there is nothing to measure")
    with CpuWindow(browser) as cpu:
        samples = browser.run_async(MEASURE % ("false", 300))
    finished = browser.run_async(MEASURE % ("true", 300))["frames"]
    browser.screenshot(os.path.join(build, f"bench-game-screen-{painter}.png"))
    frames, intervals = samples["frames"], samples["intervals"]
    if len(frames) < 100 or len(intervals) < 100:
        raise SystemExit(f"bench_web: only {len(frames)} frames and {len(intervals)} intervals were measured ({painter} painter)")
    wall_s = sum(samples["intervals"]) / 1000
    return {
        "browser_cpu_per_s": cpu.per_second,
        "main_loop_cpu_per_s": sum(frames) / 1000 / max(wall_s, 1e-3),
        "frame_ms": {"p50": percentile(frames, 50), "p95": percentile(frames, 95), "count": len(frames)},
        "interval_ms": {"p50": percentile(intervals, 50), "p95": percentile(intervals, 95), "count": len(intervals)},
        "finished_frame_ms": {"p50": percentile(finished, 50), "p95": percentile(finished, 95), "count": len(finished)},
    }


YARDSTICK_LOAD = """
requestAnimationFrame(function () {
  var nav = performance.getEntriesByType('navigation')[0];
  done({first: performance.now(), loaded: nav.loadEventEnd});
});
"""

GAME_LOAD = """
(function wait() {
  if (trivium.timing.firstFrame !== null) {
    var nav = performance.getEntriesByType('navigation')[0];
    done({first: trivium.timing.firstFrame, loaded: nav.loadEventEnd, start: trivium.timing.start});
  } else setTimeout(wait, 20);
})();"""

ROUNDS = 3


def measure(build, painters):
    """Every figure of one run, as a dict; SystemExit when the run cannot measure. The yardstick
    page and the game take turns, ROUNDS times, so that a busy machine slows both alike."""
    # The yardstick page is served from a folder of its own (the server's in-memory files are data).
    yardstick_dir = tempfile.mkdtemp(prefix="trivium-yardstick-")
    with open(os.path.join(yardstick_dir, "index.html"), "w", encoding="utf-8") as f:
        f.write(YARDSTICK_PAGE)
    yardstick, yardstick_cpu, loads, screens = [], [], [], {painter: [] for painter in painters}
    with Server({"/": build, "/yardstick": yardstick_dir}) as server, Browser() as browser:
        for i in range(ROUNDS):
            # Fresh loads, the yardstick's and the game's, one after the other (the browser's
            # cache is warm after the first round).
            browser.open(server.origin + f"/yardstick/index.html?load={i}-{time.time_ns()}")
            empty = browser.run_async(YARDSTICK_LOAD)
            browser.open(server.origin + f"/index.html?data=bench-load{i}-{time.time_ns()}")
            game = browser.run_async(GAME_LOAD)
            loads.append({"first_frame": game["first"], "load_event": game["loaded"],
                          "empty_first_frame": empty["first"], "empty_load_event": empty["loaded"]})
            browser.open(server.origin + f"/yardstick/index.html?round={i}")
            time.sleep(0.5)
            with CpuWindow(browser) as cpu:
                intervals = browser.run_async(INTERVALS % 300)
            yardstick += intervals
            yardstick_cpu.append(cpu.per_second)
            for painter in painters:
                screens[painter].append(game_screen_frames(browser, server, build, painter))
    shutil.rmtree(yardstick_dir, ignore_errors=True)

    def merged(runs):
        """The rounds of one painter: the medians of the rounds' figures."""
        middle = lambda values: sorted(values)[len(values) // 2]
        out = {}
        for key in ("frame_ms", "interval_ms", "finished_frame_ms"):
            out[key] = {k: middle([r[key][k] for r in runs]) for k in runs[0][key]}
        for key in ("browser_cpu_per_s", "main_loop_cpu_per_s"):
            out[key] = middle([r[key] for r in runs])
        return out

    return {
        "yardstick_interval_ms": {"p50": percentile(yardstick, 50), "p95": percentile(yardstick, 95)},
        "yardstick_browser_cpu_per_s": sorted(yardstick_cpu)[len(yardstick_cpu) // 2],
        "game_screen": {painter: merged(runs) for painter, runs in screens.items()},
        "loads_ms": loads,
        "sizes": [{"file": name, "bytes": raw, "gzip_bytes": packed} for name, raw, packed in sizes(build)],
    }


def report(figures):
    """The figures as text lines, each a ratio to its yardstick where there is one."""
    lines = ["browser benchmarks (headless Chromium, software WebGL)"]
    screens = figures["game_screen"]
    yard = figures["yardstick_interval_ms"]
    lines.append(f"yardstick page (a WebGL canvas of the game's size, only cleared): animation-frame interval "
                 f"p50 {yard['p50']:.2f} ms, p95 {yard['p95']:.2f} ms")
    empty_cpu = figures["yardstick_browser_cpu_per_s"]
    lines.append(f"yardstick page: the whole browser's CPU {empty_cpu:.2f} s a second")
    for painter, screen in screens.items():
        frame, interval = screen["frame_ms"], screen["interval_ms"]
        lines.append(f"game screen, {painter} painter: the whole browser's CPU {screen['browser_cpu_per_s']:.2f} s a "
                     f"second = {screen['browser_cpu_per_s'] / max(empty_cpu, 0.01):.2f} x the yardstick page's; "
                     f"the main loop's own {screen['main_loop_cpu_per_s']:.2f} s a second")
        lines += [
            f"game screen, {painter} painter, main-loop frame: p50 {frame['p50']:.2f} ms, p95 {frame['p95']:.2f} ms "
            f"= {frame['p95'] / BUDGET_MS:.2f} x the 16.7 ms budget ({frame['count']} frames)",
            f"game screen, {painter} painter, main-loop frame with WebGL's drawing finished in it: p50 "
            f"{screen['finished_frame_ms']['p50']:.2f} ms, p95 {screen['finished_frame_ms']['p95']:.2f} ms",
            f"game screen, {painter} painter, animation-frame interval: p50 {interval['p50']:.2f} ms, "
            f"p95 {interval['p95']:.2f} ms = {interval['p95'] / BUDGET_MS:.2f} x 16.7 ms; "
            f"{interval['p50'] / yard['p50']:.2f} x (p50) the yardstick page's",
        ]
    if "gpu" in screens and "software" in screens:
        gpu, software = screens["gpu"], screens["software"]
        lines.append(f"game screen, WebGL painter against the software one: main-loop frame p95 "
                     f"{gpu['frame_ms']['p95'] / max(software['frame_ms']['p95'], 0.01):.2f} x, animation-frame interval p50 "
                     f"{gpu['interval_ms']['p50'] / max(software['interval_ms']['p50'], 0.01):.2f} x")
    for i, t in enumerate(figures["loads_ms"]):
        lines.append(f"load {i + 1}: first frame at {t['first_frame']:.0f} ms after navigation, the yardstick page's "
                     f"at {t['empty_first_frame']:.0f} ms: {t['first_frame'] / max(t['empty_first_frame'], 1):.1f} x "
                     f"(page load events {t['load_event']:.0f} and {t['empty_load_event']:.0f} ms)")
    total = total_gz = 0
    for row in figures["sizes"]:
        total += row["bytes"]
        total_gz += row["gzip_bytes"]
        lines.append(f"{row['file']}: {row['bytes'] / 1024:.0f} KiB, gzip {row['gzip_bytes'] / 1024:.0f} KiB "
                     f"({row['gzip_bytes'] / row['bytes']:.2f})")
    lines.append(f"everything: {total / 1024:.0f} KiB, gzip {total_gz / 1024:.0f} KiB")
    for painter, screen in screens.items():
        fits = screen["frame_ms"]["p95"] <= BUDGET_MS
        lines.append(f"verdict, {painter} painter: the game's own frame work " + ("fits" if fits else "does NOT fit") +
                     f" a 60 Hz frame at p95; the browser presents {1000 / screen['interval_ms']['p50']:.0f} frames a "
                     "second here (on software WebGL)")
    return lines


def main():
    build = os.path.abspath(sys.argv[1])
    out = sys.argv[sys.argv.index("--out") + 1] if "--out" in sys.argv else None
    painter = sys.argv[2] if len(sys.argv) > 2 and not sys.argv[2].startswith("--") else "gpu"
    if painter not in ("gpu", "software", "both"):
        sys.exit(f"bench_web: the painter is gpu, software or both, not {painter}")
    figures = measure(build, ["gpu", "software"] if painter == "both" else [painter])
    lines = report(figures)
    # Figures, not verdicts: a slow run on a busy machine is reported, never failed.
    for line in lines:
        print("web-bench: " + line)
    if out:
        with open(out, "w") as f:
            json.dump(dict(figures, report=lines), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
