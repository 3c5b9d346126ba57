#!/usr/bin/env python3
"""Benchmarks of the browser build in headless Chromium, in one run:

    bench_web.py BUILD_DIR [gpu|software]

The page draws through WebGL (gpu, the default); `software` draws the desktop's way, the
whole frame in software uploaded as one texture, for comparison.

- frame time on the game screen: the time each frame of the game's main loop takes (its
  drawing, through WebGL or in software with a texture upload), and the interval between the
  browser's animation frames, as p50/p95 against the 16.7 ms of a 60 Hz frame;
- page load to first frame, against the page's own load event (the yardstick: what the
  browser needs for the page before the game's download and start);
- the size of what the page downloads (wasm, js, data), with gzip sizes.
"""
import gzip
import json
import os
import statistics
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "web"))
from browser import Browser, Server  # noqa: E402

BUDGET_MS = 1000 / 60


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


def sizes(build):
    rows = []
    for name in ("trivium.wasm", "trivium.js", "trivium.data", "index.html"):
        data = open(os.path.join(build, name), "rb").read()
        rows.append((name, len(data), len(gzip.compress(data, 6))))
    return rows


def element_centre(browser, server, name):
    browser.open(server.origin + "/index.html?runner&data=bench-layout")
    browser.run_async("trivium.ready.then(function() { done(''); });")
    out = browser.run_async("trivium.command(arguments[0]).then(done);", "dump " + name)
    rect = json.loads(out[-1])["rect"]
    return rect["x"] + rect["w"] / 2, rect["y"] + rect["h"] / 2


def click_logical(browser, x, y):
    box = browser.run("var r = document.getElementById('canvas').getBoundingClientRect(); return [r.left, r.top, r.width];")
    scale = box[2] / 1080
    px, py = box[0] + x * scale, box[1] + y * scale
    browser.cdp("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": px, "y": py})
    for kind in ("mousePressed", "mouseReleased"):
        browser.cdp("Input.dispatchMouseEvent", {"type": kind, "x": px, "y": py, "button": "left", "clickCount": 1})


MEASURE = """
var frames = [], intervals = [], last = 0, start = 0;
Module.preMainLoop = function() { start = performance.now(); };
Module.postMainLoop = function() { frames.push(performance.now() - start); };
function tick(now) {
  if (last) intervals.push(now - last);
  last = now;
  if (intervals.length < arguments[0] * 0 + %d) requestAnimationFrame(tick);
  else { Module.preMainLoop = Module.postMainLoop = null; done({frames: frames, intervals: intervals}); }
}
requestAnimationFrame(tick);
"""


def main():
    build = os.path.abspath(sys.argv[1])
    painter = sys.argv[2] if len(sys.argv) > 2 else "gpu"
    with Server({"/": build}) as server, Browser() as browser:
        play = element_centre(browser, server, "PlayButton")
        # Page load to first frame, three fresh loads (the browser's cache is warm after the first).
        loads = []
        for i in range(3):
            browser.open(server.origin + f"/index.html?data=bench-load{i}")
            timing = browser.run_async("""
              (function wait() {
                if (trivium.timing.firstFrame !== null) {
                  var nav = performance.getEntriesByType('navigation')[0];
                  done({first: trivium.timing.firstFrame, loaded: nav.loadEventEnd, start: trivium.timing.start});
                } else setTimeout(wait, 20);
              })();""")
            loads.append(timing)
        category = element_centre(browser, server, "CategoryGeneral")

        # The game screen, played: the menu, a category, then frames on the question.
        browser.open(server.origin + f"/index.html?data=bench-play&seed=1&painter={painter}")
        browser.run_async("(function wait() { if (trivium.timing.firstFrame !== null) done(); else setTimeout(wait, 20); })();")
        time.sleep(2.5)
        click_logical(browser, *play)
        time.sleep(2.0)
        click_logical(browser, *category)
        time.sleep(2.5)
        screen = browser.run_async("trivium.command('dump GameCanvas').then(done);")
        on_game_screen = bool(screen) and json.loads(screen[-1]).get("shown")
        samples = browser.run_async(MEASURE % 300)
        browser.screenshot(os.path.join(build, f"bench-game-screen-{painter}.png"))

    frames, intervals = samples["frames"], samples["intervals"]
    print(f"browser benchmarks (headless Chromium, software WebGL), painter {painter}")
    if not on_game_screen:
        print("  warning: the clicks did not reach the game screen; the frames below are of another screen")
    print(f"  game screen, main-loop frame: p50 {percentile(frames, 50):.2f} ms, p95 {percentile(frames, 95):.2f} ms "
          f"= {percentile(frames, 95) / BUDGET_MS:.2f} x the 16.7 ms budget ({len(frames)} frames)")
    print(f"  game screen, animation-frame interval: p50 {percentile(intervals, 50):.2f} ms, "
          f"p95 {percentile(intervals, 95):.2f} ms = {percentile(intervals, 95) / BUDGET_MS:.2f} x 16.7 ms")
    for i, t in enumerate(loads):
        print(f"  load {i + 1}: first frame at {t['first']:.0f} ms after navigation; page load event at "
              f"{t['loaded']:.0f} ms; first frame / load event = {t['first'] / max(t['loaded'], 1):.1f}")
    total = total_gz = 0
    for name, raw, packed in sizes(build):
        total += raw
        total_gz += packed
        print(f"  {name}: {raw / 1024:.0f} KiB, gzip {packed / 1024:.0f} KiB ({packed / raw:.2f})")
    print(f"  everything: {total / 1024:.0f} KiB, gzip {total_gz / 1024:.0f} KiB")
    ok = percentile(frames, 95) <= BUDGET_MS
    shown = 1000 / statistics.median(intervals)
    print("  verdict: the game's own frame work " + ("fits" if ok else "does NOT fit") + " a 60 Hz frame at p95; "
          f"the browser presents {shown:.0f} frames a second here (on software WebGL)")


if __name__ == "__main__":
    main()
