#!/usr/bin/env python3
"""Tests of the page itself in headless Chromium, played as a person plays it:

    test_page.py BUILD_DIR

- a mouse click, a touch (touch emulation on) and a key reach the game through the same
  press path: PLAY by mouse, the category screen's Back by a finger, Escape by the keyboard;
- the 9:16 canvas fills the width in portrait and is letterboxed in the background colour
  in landscape, its drawing buffer at the screen's pixel ratio;
- the page neither scrolls nor zooms;
- a runner command of a played page that finds nothing is an error, and the next one works.
The played page answers read-only runner commands (dump, state, prefs, expect) through
window.trivium.command, which is how these checks see the game.
"""
import os
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
from browser import Browser, Checks, Server, wait_until  # noqa: E402

checks = Checks("web.page")
check = checks.check


def top_bar(browser):
    """The page on screen: the category list has its own bar; the menu's names its page."""
    if browser.dump("CategoryCanvas").get("shown"):
        return "Categories"
    return browser.dump("TopBarText").get("text")


def open_played(browser, server, name):
    browser.open_played(server.origin + f"/index.html?data={name}{time.time_ns()}")


def input_paths(browser, server):
    open_played(browser, server, "input")
    # Looking for what is not there is answered with an error, and the page goes on answering.
    missing = browser.command("dump NoSuchElement") + browser.command("expect PlayButton shown false")
    check("a look at nothing is an error and the played page still answers the next",
          len(missing) == 2 and all('"error"' in l or '"expect":"failed"' in l for l in missing) and
          browser.dump("PlayButton").get("name") == "PlayButton", missing)
    time.sleep(2.5)  # the home page's own fade-in takes no touches (game time lags the first slow frames)
    browser.mouse_click(*browser.centre("PlayButton"))
    check("a mouse click on PLAY opens the categories", wait_until(lambda: top_bar(browser) == "Categories"),
          top_bar(browser))

    time.sleep(1.5)  # the page fade
    browser.touch_emulation(True)
    browser.tap(*browser.centre("BackButton"))
    check("a finger on Back goes home", wait_until(lambda: top_bar(browser) == "Home"), top_bar(browser))
    browser.touch_emulation(False)

    time.sleep(1.5)
    browser.mouse_click(*browser.centre("PlayButton"))
    if not wait_until(lambda: top_bar(browser) == "Categories"):
        check("a second mouse click on PLAY opens the categories", False, top_bar(browser))
    time.sleep(1.5)
    browser.key("Escape")
    check("Escape on the keyboard goes back home", wait_until(lambda: top_bar(browser) == "Home"), top_bar(browser))


LAYOUT = """
var c = document.getElementById('canvas').getBoundingClientRect();
return {left: c.left, top: c.top, width: c.width, height: c.height,
        bufferWidth: document.getElementById('canvas').width, ratio: devicePixelRatio,
        viewWidth: innerWidth, viewHeight: innerHeight,
        background: getComputedStyle(document.body).backgroundColor,
        scrollable: document.documentElement.scrollHeight > innerHeight || document.documentElement.scrollWidth > innerWidth,
        zoomable: /user-scalable=no/.test(document.querySelector('meta[name=viewport]').content)};
"""


def layout(browser, server):
    for name, width, height in (("portrait", 400, 880), ("landscape", 960, 540)):
        browser.cdp("Emulation.setDeviceMetricsOverride", {"width": width, "height": height, "deviceScaleFactor": 2,
                                                           "mobile": name == "portrait"})
        open_played(browser, server, "layout")
        time.sleep(0.5)
        box = browser.run(LAYOUT)
        aspect = box["width"] / box["height"]
        fits = abs(aspect - 9 / 16) < 0.01 and box["width"] <= box["viewWidth"] + 0.5 and box["height"] <= box["viewHeight"] + 0.5
        if name == "portrait":
            check("portrait: the 9:16 canvas fills the width", fits and abs(box["width"] - box["viewWidth"]) < 1, box)
        else:
            centred = abs(box["left"] - (box["viewWidth"] - box["width"]) / 2) < 1
            check("landscape: the 9:16 canvas is centred, the background colour around it",
                  fits and abs(box["height"] - box["viewHeight"]) < 1 and centred and box["background"] == "rgb(30, 27, 75)", box)
        check(f"{name}: the drawing buffer is at the screen's pixel ratio",
              abs(box["bufferWidth"] - box["width"] * box["ratio"]) <= 2, box)
        check(f"{name}: the page neither scrolls nor zooms", not box["scrollable"] and box["zoomable"], box)
    browser.cdp("Emulation.clearDeviceMetricsOverride")


def main():
    build = os.path.abspath(sys.argv[1])
    with Server({"/": build}) as server, Browser() as browser:
        input_paths(browser, server)
        layout(browser, server)
    checks.finish("test_page", "the page passed")


if __name__ == "__main__":
    main()
