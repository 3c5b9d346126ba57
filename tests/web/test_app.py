#!/usr/bin/env python3
"""The page as a phone's app, in headless Chromium, as a player finds it:

    test_app.py BUILD_DIR [--shots DIR]

- a first visit downloads at most 2.5 MiB compressed: the large fall-back font, the flags'
  and landmarks' pictures, the menu music and the avatars come when first needed (lazy/);
- the manifest is valid (name, portrait, theme colour, icons of 192 and 512 px with a
  maskable one) and Chromium finds the page installable;
- after the first visit the server goes away, and a reload still starts the game and plays
  a built-in category to its first answer (the service worker's offline copy);
- a name typed through the page's real input (what opens a phone's keyboard) reaches the
  game and is stored;
- the accessibility tree (DevTools' Accessibility.getFullAXTree) holds the question and the
  four answers as buttons, and pressing one through it answers; the result is announced;
- the page hidden during a question pauses the game, whose pause panel resumes it;
- a phone of 412 x 915 and one of 390 x 844, by touch, show no band above or below the game
  and no hint of keys (the pictures are kept in --shots).
"""
import gzip
import json
import os
import struct
import sys
import time
import urllib.request

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
from browser import Browser, Checks, Server, wait_until  # noqa: E402

checks = Checks("web.app")
check = checks.check


def state(browser):
    out = browser.command("state")
    return json.loads(out[-1]) if out else {}


def shown(browser, target):
    return browser.dump(target).get("shown") is True


def png_size(data):
    return struct.unpack(">II", data[16:24]) if data[:8] == b"\x89PNG\r\n\x1a\n" else (0, 0)


def open_played(browser, origin, name, extra=""):
    browser.open_played(origin + f"/index.html?data={name}{time.time_ns()}{extra}")
    time.sleep(2.5)  # the home page's fade-in takes no touches


def to_first_question(browser):
    browser.mouse_click(*browser.centre("PlayButton"))
    wait_until(lambda: shown(browser, "CategoryCanvas"), 10)
    time.sleep(1.2)
    browser.mouse_click(*browser.centre("/CategoryCanvas/CategoryGroup/CategoryGeneral"))
    return wait_until(lambda: (lambda s: s.get("GameOver") is False and s.get("Answered") is False)(state(browser)), 15)


def manifest_and_install(browser, origin):
    with urllib.request.urlopen(origin + "/manifest.webmanifest") as r:
        manifest = json.loads(r.read())
    icons = manifest.get("icons", [])
    sizes = {}
    for icon in icons:
        with urllib.request.urlopen(origin + "/" + icon["src"]) as r:
            sizes[icon["src"]] = (png_size(r.read()), icon.get("purpose", "any"), icon.get("sizes"))
    check("the manifest names the game, portrait, standalone, with its theme colour",
          manifest.get("name") == "Trivium" and manifest.get("orientation") == "portrait" and
          manifest.get("display") == "standalone" and manifest.get("theme_color") == "#1E1B4B", manifest)
    check("its icons are real PNGs of 192 and 512 px, one of them maskable",
          any(s == (192, 192) for s, _, _ in sizes.values()) and
          any(s == (512, 512) and p == "maskable" for s, p, _ in sizes.values()) and
          all(s != (0, 0) and d == f"{s[0]}x{s[1]}" for s, _, d in sizes.values()), sizes)
    open_played(browser, origin, "install")
    ready = browser.run_async("navigator.serviceWorker.ready.then(function() { done(!!navigator.serviceWorker.controller"
                              " || 'registered'); }, function(e) { done(String(e)); });")
    check("the offline copy's service worker is up", ready in (True, "registered"), ready)
    errors = wait_until(lambda: (lambda e: e if e == [] else None)(
        browser.cdp("Page.getInstallabilityErrors").get("installabilityErrors")), 10)
    check("Chromium finds the page installable", errors == [],
          browser.cdp("Page.getInstallabilityErrors"))
    parsed = browser.cdp("Page.getAppManifest")
    check("Chromium reads the manifest without errors", not parsed.get("errors"), parsed.get("errors"))


def first_visit_size(browser, origin, build):
    """What a first visit downloads to its home page, compressed as a server gzips it."""
    open_played(browser, origin, "size")
    names = browser.run("return [location.href].concat(performance.getEntriesByType('resource')"
                        ".map(function(e) { return e.name; }));")
    total, files = 0, []
    for name in names:
        path = urllib.request.urlparse(name).path.lstrip("/") or "index.html"
        file = os.path.join(build, path)
        if os.path.isfile(file):
            with open(file, "rb") as f:
                size = len(gzip.compress(f.read(), 9))
            total += size
            files.append((path, size))
    budget = 2.5 * 1024 * 1024
    print(f"web.app: first visit: {total / 1048576:.2f} MiB compressed in {len(files)} files", flush=True)
    check("a first visit downloads at most 2.5 MiB compressed", 0 < total <= budget,
          sorted(files, key=lambda f: -f[1])[:8])
    check("the large fall-back font is not among it",
          not any("DroidSansFallback" in path for path, _ in files), files)


def offline(build):
    with Browser() as browser:
        with Server({"/": build}) as server:
            origin = server.origin
            open_played(browser, origin, "offline")
            kept = browser.run_async(
                "navigator.serviceWorker.ready.then(function(r) { caches.keys().then(function(k) {"
                " return caches.open(k[0]).then(function(c) { return c.keys(); }); }).then(function(keys) {"
                " done(keys.length); }); });")
            check("the first visit keeps the game for offline play", isinstance(kept, int) and kept >= 8, kept)
        # The server is gone: only the offline copy can answer now.
        try:
            urllib.request.urlopen(origin + "/index.html", timeout=2)
            check("the server is gone", False)
        except Exception:
            pass
        browser.open_played(origin + f"/index.html?data=offline-again{time.time_ns()}")
        time.sleep(2.5)
        check("with the network gone the reload starts the game", shown(browser, "PlayButton"))
        question = to_first_question(browser)
        check("and plays a built-in category to its first question", bool(question), state(browser))
        browser.key("1")
        check("whose answer is judged", wait_until(lambda: state(browser).get("Answered") is True, 5))


def name_input(browser, origin):
    open_played(browser, origin, "name")
    browser.mouse_click(*browser.centre("ProfileButton"))
    time.sleep(1.2)
    box = wait_until(lambda: browser.run(
        "var i = document.getElementById('name-input'); if (i.hidden) return null;"
        " var r = i.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2];"), 5)
    check("the profile page lays a real input over the name field", bool(box))
    if not box:
        return
    browser.mouse_click(*box)
    focused = browser.run("return document.activeElement && document.activeElement.id;")
    check("a press on the field takes the real input (a phone opens its keyboard for it)",
          focused == "name-input", focused)
    browser.cdp("Input.insertText", {"text": "Ada Lovelace"})
    time.sleep(0.3)
    browser.key("Enter")
    prefs = wait_until(lambda: (lambda p: p if p.get("Username") == "Ada Lovelace" else None)(
        json.loads(browser.command("prefs")[-1])), 5)
    check("the name typed there reaches the game and is stored", bool(prefs),
          browser.command("prefs"))
    check("and the game's field shows it", browser.dump("Username").get("text") == "Ada Lovelace",
          browser.dump("Username").get("text"))


def ax_nodes(browser):
    return browser.cdp("Accessibility.getFullAXTree").get("nodes", [])


def name_of(node):
    return (node.get("name") or {}).get("value", "")


def role_of(node):
    return (node.get("role") or {}).get("value", "")


def screen_reader(browser, origin):
    open_played(browser, origin, "reader")
    browser.cdp("Accessibility.enable")
    home = ax_nodes(browser)
    check("the home page's buttons are in the accessibility tree",
          any(role_of(n) == "button" and name_of(n) == "PLAY" for n in home),
          sorted({name_of(n) for n in home if role_of(n) == "button"}))
    if not to_first_question(browser):
        check("a question comes up", False, state(browser))
        return
    def answer_texts():
        texts = []
        for i in range(4):
            labels, stack = [], [browser.dump(f"@Answers({i})")]
            while stack:
                node = stack.pop()
                if node.get("text"):
                    labels.append(node["text"])
                stack.extend(node.get("children", []))
            texts.append(" ".join(reversed(labels)) if labels else "")
        return texts

    # A true-or-false statement has two answers: play on to a question with four.
    for _ in range(8):
        time.sleep(0.6)
        texts = answer_texts()
        if all(texts):
            break
        browser.key("1")
        wait_until(lambda: state(browser).get("Answered") is False and state(browser).get("GameOver") is False, 5)
    s = state(browser)
    nodes = wait_until(lambda: (lambda ns: ns if sum(role_of(n) == "button" and any(
        t and t in name_of(n) for t in texts) for n in ns) >= 4 else None)(ax_nodes(browser)), 5) or ax_nodes(browser)
    buttons = [name_of(n) for n in nodes if role_of(n) == "button"]
    question = browser.dump("QuestionDisplay").get("text", "")
    check("the tree holds the question", question and any(question in name_of(n) for n in nodes), question)
    check("and the four answers as buttons", all(t and any(t in b for b in buttons) for t in texts),
          {"answers": texts, "buttons": buttons})
    right = s.get("CorrectAnswer", 0)
    pressed = browser.run("var want = arguments[0]; var all = document.querySelectorAll('#mirror-screen button');"
                          " for (var i = 0; i < all.length; ++i) if (all[i].textContent.indexOf(want) >= 0) {"
                          " all[i].click(); return true; } return false;", texts[right])
    check("pressing an answer through it answers",
          pressed and wait_until(lambda: state(browser).get("Answered") is True, 5), state(browser))
    said = wait_until(lambda: browser.run("return document.getElementById('mirror-result').textContent;"), 5)
    check("and the result is announced", said and said.startswith("Right!"), said)


def hidden_page(browser, origin):
    open_played(browser, origin, "hidden")
    if not to_first_question(browser):
        check("a question comes up", False, state(browser))
        return
    browser.run("Object.defineProperty(document, 'hidden', {value: true, configurable: true});"
                "Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});"
                "document.dispatchEvent(new Event('visibilitychange'));")
    paused = wait_until(lambda: state(browser).get("Paused") is True, 5)
    check("the page hidden during a question pauses the game", paused, state(browser))
    browser.run("Object.defineProperty(document, 'hidden', {value: false, configurable: true});"
                "Object.defineProperty(document, 'visibilityState', {value: 'visible', configurable: true});"
                "document.dispatchEvent(new Event('visibilitychange'));")
    time.sleep(0.5)
    check("the pause panel is there on return", shown(browser, "PauseCanvas"))
    browser.mouse_click(*browser.centre("ResumeButton"))
    check("and its Resume plays on", wait_until(lambda: state(browser).get("Paused") is False, 5), state(browser))


def phone(build, width, height, shots):
    with Server({"/": build}) as server, Browser(width=width, height=height, scale=2) as browser:
        browser.cdp("Emulation.setDeviceMetricsOverride",
                    {"width": width, "height": height, "deviceScaleFactor": 2, "mobile": True})
        browser.touch_emulation(True)
        browser.cdp("Emulation.setEmulatedMedia", {"features": [{"name": "pointer", "value": "coarse"},
                                                                {"name": "hover", "value": "none"}]})
        open_played(browser, server.origin, f"phone{width}")
        path = os.path.join(shots, f"phone-{width}x{height}.png")
        browser.capture(path)
        box = browser.run("var r = document.getElementById('canvas').getBoundingClientRect();"
                          " return [r.left, r.top, r.width, r.height];")
        # Above the game the band is the top bar's colour, below it the background's.
        colours = browser.run(
            "var g = getComputedStyle(document.body).backgroundImage; return g;")
        check(f"{width} x {height}: the game fills the width", abs(box[2] - width) < 1, box)
        check(f"{width} x {height}: above and below it the game's own colours go on, no band",
              "rgb(49, 46, 129)" in colours and "rgb(30, 27, 75)" in colours, colours)
        check(f"{width} x {height}: no hint of keys on a phone", browser.dump("Hint").get("active") is False,
              browser.dump("Hint").get("active"))
        print(f"web.app: {path}", flush=True)


def main():
    build = sys.argv[1]
    shots = sys.argv[sys.argv.index("--shots") + 1] if "--shots" in sys.argv else os.path.join(build, "..", "web-app")
    os.makedirs(shots, exist_ok=True)
    with Server({"/": build}) as server, Browser() as browser:
        first_visit_size(browser, server.origin, build)
    with Server({"/": build}) as server, Browser() as browser:
        manifest_and_install(browser, server.origin)
        name_input(browser, server.origin)
        screen_reader(browser, server.origin)
        hidden_page(browser, server.origin)
    offline(build)
    for width, height in ((412, 915), (390, 844)):
        phone(build, width, height, shots)
    checks.finish("test_app", "the page is an app: installable, offline, typed into, read aloud, paused when hidden")


if __name__ == "__main__":
    main()
