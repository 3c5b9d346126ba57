#!/usr/bin/env python3
"""Tests of the browser backends in headless Chromium, through the game's own page:

    test_backends.py BUILD_DIR

- downloads through fetch against a local server: a bank on the page's origin arrives;
  the same bank on another origin without CORS headers fails as a download error, and is
  handed over once that server allows the page's origin; a missing bank fails with its
  HTTP status;
- the preferences survive a reload of the page (IndexedDB);
- sharing: without the Web Share API the picture is downloaded as a PNG file; with it, the
  share sheet gets the PNG file and the text.
"""
import json
import os
import re
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
from browser import Browser, Checks, Server  # noqa: E402

repo = os.path.abspath(os.path.join(here, "..", ".."))
assets = os.path.join(repo, "assets")
BANK_ORIGIN = "http://127.0.0.1:8642/"
checks = Checks("web.backends")
check = checks.check


def start(browser, server, params):
    browser.open_runner(server.origin + "/index.html?runner&data=b" + str(time.time_ns()) + params)


def commands(browser, lines):
    out = []
    for line in lines:
        out += browser.command(line)
    return out


def scene_with_bank(origin_or_path):
    """The category-list scene with its online bank at another address."""
    text = open(os.path.join(assets, "scenes", "category-list.json"), encoding="utf-8").read()
    return text.replace(BANK_ORIGIN + "banks/online/", origin_or_path).encode()


def online_bank(origin):
    text = open(os.path.join(assets, "banks", "online", "capitals.xml"), encoding="utf-8").read()
    return text.replace(BANK_ORIGIN, origin + "/").encode()


OPEN_ONLINE = ["frames 2", "click PlayButton", "click /CategoryCanvas/CategoryGroup/CategoryWorldCapitals", "wait 2.5"]


def downloads(browser, page, other, allowing):
    def failed_lines(out):
        return [json.loads(l)["message"] for l in out if '"download failed' in l]

    def arrived(out):
        return not failed_lines(out) and browser.run("return trivium.state();") == 0

    # name, where the scene's bank is, whether the game must open, what must hold of the output
    cases = [
        # The bank on the page's own origin reaches the game.
        ("a same-origin bank arrives through fetch", page.origin + "/banks/online/", True, arrived),
        # Another origin that sends no CORS header: the browser withholds the answer.
        ("a cross-origin answer without CORS fails as a download error", other.origin + "/banks/online/", False,
         lambda out: any("cross-origin" in m for m in failed_lines(out))),
        # The same bank from a server that allows the page's origin is handed over.
        ("a cross-origin answer that CORS allows arrives", allowing.origin + "/banks/online/", True, arrived),
        # A bank that is not there: the status names the failure.
        ("a missing bank fails with HTTP 404", page.origin + "/no-such-folder/", False,
         lambda out: any(m.endswith(": HTTP 404") for m in failed_lines(out))),
    ]
    for i, (name, folder, opens, holds) in enumerate(cases):
        page.handler.files[f"/scene-{i}.json"] = scene_with_bank(folder)
        start(browser, page, f"&realtime&seed=5&scenefile=/scene-{i}.json")
        out = commands(browser, OPEN_ONLINE + (["expect GameCanvas shown true"] if opens else []))
        check(name, holds(out), out)


def preferences(browser, page):
    data = "prefs" + str(time.time_ns())
    browser.open_runner(page.origin + "/index.html?runner&data=" + data)
    commands(browser, ["frames 2", "click ProfileButton", "frames 30", "click Username"] + ["key backspace"] * 8 +
             ["type Ada Lovelace", "key enter", "frames 2"])
    saved = browser.run_async("trivium.flushed().then(done);")
    # A reload of the same page: everything in memory is gone, IndexedDB is not.
    browser.open_runner(page.origin + "/index.html?runner&data=" + data)
    out = commands(browser, ["prefs"])
    values = json.loads(out[-1]) if out else {}
    check("preferences survive a reload of the page", saved and values.get("Username") == "Ada Lovelace", out)


def share_script():
    """random_full_game.trv up to its share, and a few frames for the download to start."""
    lines = open(os.path.join(repo, "tests", "scripts", "random_full_game.trv"), encoding="utf-8").read().splitlines()
    seed = next(re.match(r"# runner: seed (\d+)", l).group(1) for l in lines if l.startswith("# runner: seed"))
    end = next(i for i, l in enumerate(lines) if l.startswith("click @ShareQuestion"))
    scene = next((re.match(r"# runner: scene (\S+)", l).group(1) for l in lines if l.startswith("# runner: scene")), None)
    return lines[:end + 1] + ["frames 10"], seed, scene


def sharing(browser, page):
    script, seed, scene = share_script()
    params = f"&seed={seed}" + (f"&scene={scene}" if scene else "&variant=random")
    before = set(os.listdir(browser.downloads))
    start(browser, page, params)
    out = commands(browser, script)
    png = None
    for _ in range(50):
        new = [n for n in set(os.listdir(browser.downloads)) - before if n.endswith(".png")]
        if new:
            png = os.path.join(browser.downloads, new[0])
            break
        time.sleep(0.1)
    head = open(png, "rb").read(8) if png else b""
    check("without the Web Share API the picture is downloaded as a PNG", head == b"\x89PNG\r\n\x1a\n", out[-10:])

    # A browser that can share files: the share sheet gets the picture and the text.
    browser.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": """
        window.__shared = [];
        navigator.canShare = function(data) { return !!(data && data.files && data.files.length); };
        navigator.share = function(data) {
          window.__shared.push({type: data.files[0].type, size: data.files[0].size, name: data.files[0].name, text: data.text});
          return Promise.resolve();
        };"""})
    before = set(os.listdir(browser.downloads))
    start(browser, page, params)
    commands(browser, script)
    shared = browser.run("return window.__shared;")
    check("with the Web Share API the share sheet gets the PNG and the text",
          len(shared) == 1 and shared[0]["type"] == "image/png" and shared[0]["size"] > 1000 and shared[0]["text"]
          and not (set(os.listdir(browser.downloads)) - before), shared)


def main():
    build = os.path.abspath(sys.argv[1])
    routes = {"/": build, "/banks/online": os.path.join(assets, "banks", "online"), "/Images": os.path.join(assets, "Images")}
    with Server(routes) as page, Server({"/Images": os.path.join(assets, "Images")}) as other, \
            Server({"/Images": os.path.join(assets, "Images")}, headers={"Access-Control-Allow-Origin": "*"}) as allowing, \
            Browser() as browser:
        page.handler.files["/banks/online/capitals.xml"] = online_bank(page.origin)
        other.handler.files["/banks/online/capitals.xml"] = online_bank(other.origin)
        allowing.handler.files["/banks/online/capitals.xml"] = online_bank(allowing.origin)
        downloads(browser, page, other, allowing)
        preferences(browser, page)
        sharing(browser, page)
    checks.finish("test_backends", "the browser backends passed")


if __name__ == "__main__":
    main()
