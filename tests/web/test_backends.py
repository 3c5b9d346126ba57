#!/usr/bin/env python3
"""Tests of the browser backends in headless Chromium, through the game's own page:

    test_backends.py BUILD_DIR

- downloads through fetch against a local server: a bank on the page's origin arrives;
  the same bank on another origin without CORS headers fails as a download error, and is
  handed over once that server allows the page's origin; a missing bank fails with its
  HTTP status;
- the preferences survive a reload of the page (IndexedDB); without IndexedDB, with a store
  that cannot be opened and with a full quota the game plays on and the page says once
  that progress cannot be saved;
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
from browser import Browser, Checks, Server, wait_until  # noqa: E402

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


NOTICE = "Progress cannot be saved: the browser's storage cannot be used"


def storage(browser, page):
    """Where the browser keeps no progress, the game starts and plays all the same, and the
    page says so once, on screen."""
    name_a_player = ["frames 2", "click ProfileButton", "frames 30", "click Username"] + ["key backspace"] * 8 + \
        ["type Ada", "key enter", "frames 2", "prefs"]
    notice = "var n = document.getElementById('storage-notice'); return [!n.hidden, n.textContent];"
    cases = [
        # name, script run before the page's own, whether the notice shows from the start
        ("without window.indexedDB the game starts, keeps progress in memory and says so",
         "Object.defineProperty(window, 'indexedDB', {value: undefined, configurable: true});", True),
        ("a store that cannot be opened: the game starts and says so",
         "IDBFactory.prototype.open = function() { throw new DOMException('refused', 'SecurityError'); };", True),
        ("a store that never answers: the game starts after 10 s and says so",
         "IDBFactory.prototype.open = function() { return {}; };", True),
        # A full quota, as Chromium reports it: the write's transaction is aborted (probed
        # with Storage.overrideQuotaForOrigin on a fresh store, whose abort says
        # QuotaExceededError), and as other browsers may: the write throws at once.
        ("a save whose transaction the browser aborts (a full quota): the game plays on and says so",
         "(function() { var put = IDBObjectStore.prototype.put; IDBObjectStore.prototype.put = function() {"
         " var request = put.apply(this, arguments); this.transaction.abort(); return request; }; })();", False),
        ("a save that throws QuotaExceededError: the game plays on and says so",
         "IDBObjectStore.prototype.put = function() { throw new DOMException('full', 'QuotaExceededError'); };",
         False),
    ]
    for name, source, at_start in cases:
        added = browser.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": source}) if source else None
        try:
            browser.open_runner(page.origin + "/index.html?runner&data=storage" + str(time.time_ns()))
            shown_at_start = browser.run(notice)[0]
            out = commands(browser, name_a_player)
            values = json.loads(out[-1]) if out else {}
            shown = wait_until(lambda: browser.run(notice)[0], 20)
            text = browser.run(notice)[1]
            # (A store that never answers is not asked again: that costs the 15 s of its time-out.)
            saved = "never answers" not in name and browser.run_async("trivium.flushed().then(done);")
            check(name, browser.run("return trivium.state();") == 0 and values.get("Username") == "Ada" and shown
                  and text == NOTICE and shown_at_start == at_start and not saved,
                  [shown_at_start, shown, text, saved, out[-3:]])
        finally:
            if added:
                browser.cdp("Page.removeScriptToEvaluateOnNewDocument", {"identifier": added["identifier"]})
    # With the store back, nothing is said.
    browser.open_runner(page.origin + "/index.html?runner&data=storage" + str(time.time_ns()))
    commands(browser, name_a_player)
    saved = browser.run_async("trivium.flushed().then(done);")
    check("a page whose store works says nothing", saved and not browser.run(notice)[0])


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
        storage(browser, page)
        sharing(browser, page)
    checks.finish("test_backends", "the browser backends passed")


if __name__ == "__main__":
    main()
