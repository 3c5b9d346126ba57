#!/usr/bin/env python3
"""Both games played from the home page to game over in headless Chromium, by the
browser's own input events, as a player plays them:

    test_play.py BUILD_DIR [--shots DIR]

Each game (the category list and the random category) is played three times: by mouse,
by a finger (touch emulation on) and by the keyboard (Enter plays; Tab in the list game
and the arrows in the random one move the focus ring; Enter presses what it reached).
The input goes in through the DevTools protocol's Input domain, so it takes the page's
event path to SDL and the game's press path. The page's runner function is used only to
look: where a button is and whether a finger could press it now, which screen is up,
which answer is right. A seed in the address fixes the shuffles, so each game deals the
questions its runner script expects on the desktop.

The mouse runs also capture what the browser shows (Page.captureScreenshot) on the game
screen and at game over, and compare it with the game's own software screenshot of the
same moment: the two must look alike (a coarse grid of colours, so a running timer or a
glyph edge does not count, a missing or misplaced panel does). With --shots DIR the
pictures are kept there (scripts/web-test.sh keeps them in build/web-play/).
"""
import base64
import json
import os
import shutil
import sys
import tempfile
import threading
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
from browser import Browser, Checks, Server, canvas_of, find, pressable, resolve, wait_until, walk  # noqa: E402

checks = Checks("web.play")


class Game:
    """One variant: its address with a seed, and what that seed deals on the desktop
    (tests/scripts/list_full_game.trv, random_full_game.trv)."""

    def __init__(self, name, params, deals):
        self.name, self.params, self.deals = name, params, deals


LIST = Game("list", "seed=20", "Eating carrots lets people see in the dark.")  # the first General Knowledge question
RANDOM = Game("random", "scene=random-category-builtin&seed=7", "Flags")  # the roulette's first pick


# How long a step may take before the game counts as stuck: each takes a second or two of
# game time, and six browsers on a 2-core machine draw few frames a second.
PATIENCE = 15
QUESTION = "/GameCanvas/QuestionCard/QuestionDisplay"
FINAL_SCORE = "/GameOverCanvas/GameOverCard/FinalScore"


# ---- Looking at the scene ----------------------------------------------------------

def focused(scene):
    """The button the keyboard's focus ring is on, if any."""
    if scene.get("keyFocus") and scene.get("shown"):
        return scene
    for child in scene.get("children", []):
        found = focused(child)
        if found:
            return found
    return None


def centre(node):
    r = node["rect"]
    return r["x"] + r["w"] / 2, r["y"] + r["h"] / 2


# ---- The three kinds of input ------------------------------------------------------

class Player:
    """Presses buttons by one kind of input; looks through the runner function."""

    def __init__(self, browser, kind, game):
        self.browser, self.kind, self.game = browser, kind, game
        self.presses = 0

    def look(self, canvas):
        return self.browser.dump("/" + canvas)

    def node(self, target):
        canvas, rest = canvas_of(target)
        return resolve(self.look(canvas), rest) or {}

    def text(self, target):
        return self.node(target).get("text")

    def shown(self, target):
        return bool(self.node(target).get("shown"))

    def state(self):
        out = self.browser.command("state")
        return json.loads(out[-1]) if out else {}

    def wait_pressable(self, target, seconds=PATIENCE):
        """The element once it can be pressed (an @operation target is found afresh each look)."""
        canvas, rest = canvas_of(target)

        def look():
            top = self.look(canvas)
            node = resolve(top, rest)
            return node and pressable(top, node["path"])
        node = wait_until(look, seconds)
        if not node:
            raise AssertionError(f"{target} never became pressable")
        return node

    def press(self, target, key=None):
        """Presses target the way this player presses things. `key` is the scene's own key
        for it (Enter plays, Tab spins): the keyboard player uses it where it is given."""
        node = self.wait_pressable(target)
        self.presses += 1
        if self.kind == "keyboard":
            if key:
                self.browser.key(key)
            else:
                self.focus_and_enter(canvas_of(target)[0], node)
            return
        x, y = self.browser.page_point(*centre(node))
        if self.kind == "mouse":
            self.browser.mouse_click(x, y)
        else:
            self.browser.tap(x, y)

    def focus_and_enter(self, canvas, node):
        """Moves the focus ring onto node (Tab in the list game, the arrows toward it in the
        random one, where Tab spins the roulette), then Enter."""
        path = node["path"]
        for _ in range(24):
            scene = self.look(canvas)
            chain = find(scene, path)
            if chain and chain[-1].get("keyFocus"):
                self.browser.key("Enter")
                return
            at = focused(scene)
            if self.game is LIST or at is None:
                self.browser.key("Tab" if self.game is LIST else "ArrowDown")
            else:
                (fx, fy), (tx, ty) = centre(at), centre(chain[-1])
                dx, dy = tx - fx, ty - fy
                if abs(dx) > abs(dy):
                    self.browser.key("ArrowRight" if dx > 0 else "ArrowLeft")
                else:
                    self.browser.key("ArrowDown" if dy > 0 else "ArrowUp")
            # The key is handled in the game's next frame.
            wait_until(lambda: focused(self.look(canvas)) != at, 1)
        raise AssertionError(f"the focus ring never reached {path}")

    def wait_still(self, canvas, seconds=4):
        """Until nothing on screen moves but the clock: the answers' pop and a picture's fade
        are over, so the browser's picture and the game's are of the same thing."""
        def look():
            return {n["path"]: [n.get(k) for k in ("rect", "scale", "alpha", "Picture.alpha", "color", "text")]
                    for n in walk(self.look(canvas)) if n.get("shown") and not n.get("offscreen")
                    and n.get("name") != "TimerText"}
        last = look()
        deadline = time.time() + seconds
        while time.time() < deadline:
            time.sleep(0.15)
            now = look()
            if now == last:
                return
            last = now

    def expect(self, name, predicate, seconds=PATIENCE):
        value = wait_until(predicate, seconds)
        if not value:
            raise AssertionError(name)
        return value


# ---- The games ---------------------------------------------------------------------

def answer_to_game_over(player, continue_after):
    """The first question right, then wrong answers until the lives run out."""
    first = True
    while True:
        player.expect("a question is up", lambda: not player.state().get("Answered") and player.shown("GameCanvas @Answers(0)"))
        state = player.state()
        right = state["CorrectAnswer"]
        lives = int(player.text("/GameCanvas/LivesText"))
        choice = right if first else (right + 1) % len(state["AnswersAvailable"])
        player.press(f"GameCanvas @Answers({choice})")
        if first:
            player.expect("a right answer scores", lambda: player.state().get("scoreCount", 0) > 0)
        else:
            player.expect("a wrong answer takes a life", lambda: player.text("/GameCanvas/LivesText") == str(lives - 1))
        first = False
        if continue_after:
            player.press("GameCanvas @Continue")
        if lives == 1:
            return


def play_list(player, shots):
    game = player.game
    player.press("/MenuCanvas/Homepage/PlayButton", key="Enter")
    player.expect("PLAY opens the categories", lambda: player.shown("/CategoryCanvas"))
    player.press("/CategoryCanvas/CategoryGroup/CategoryGeneral")
    player.expect("the category's game opens", lambda: player.shown("/GameCanvas") and player.text(QUESTION))
    checks.check(f"{game.name} by {player.kind}: the seed deals the desktop's first question",
                 player.text(QUESTION) == game.deals, player.text(QUESTION))
    shots("game", "GameCanvas")
    answer_to_game_over(player, continue_after=False)


def play_random(player, shots):
    player.press("/MenuCanvas/Homepage/HomePlayButton", key="Enter")
    player.expect("PLAY opens the roulette", lambda: player.shown("/CategoryCanvas/CategoryGroup/PickButton"))
    player.press("CategoryCanvas @RandomCategory", key="Tab")
    picked = player.expect("the roulette lands", lambda: player.shown("/CategoryCanvas/CategoryGroup/PlayButton") and
                           player.text("/CategoryCanvas/CategoryGroup/PickCaption/CategoryName"))
    checks.check(f"{player.game.name} by {player.kind}: the seed picks the desktop's category", picked == player.game.deals, picked)
    player.press("CategoryCanvas @PlayGame", key="Enter")
    player.expect("the picked category's game opens",
                  lambda: player.shown("/GameCanvas") and player.text("/GameCanvas/GameTopBar/CurrentCategoryText") == picked)
    shots("game", "GameCanvas")
    answer_to_game_over(player, continue_after=True)


def play(browser, server, game, kind, folder):
    """One game from the home page to game over; checks what the game-over panel says.
    With a folder, the game screen and game over are pictured and compared there."""
    browser.open_played(server.origin + f"/index.html?data=play-{game.name}-{kind}-{time.time_ns()}&{game.params}")
    player = Player(browser, kind, game)
    shots = picture_taker(browser, player, folder) if folder else (lambda name, canvas: None)
    if kind == "touch":
        browser.touch_emulation(True)
    started = time.time()
    try:
        (play_list if game is LIST else play_random)(player, shots)
        over = wait_until(lambda: player.shown("/GameOverCanvas"), PATIENCE)
        state = player.state()
        detail = {"over": over, "game canvas": player.shown("/GameCanvas"), "score": state.get("scoreCount"),
                  "final": player.text(FINAL_SCORE), "lives": player.text("/GameCanvas/LivesText")}
        checks.check(f"{game.name} by {kind}: played to game over ({player.presses} presses, {time.time() - started:.1f} s)",
                     over and not player.shown("/GameCanvas") and player.text("/GameCanvas/LivesText") == "0" and
                     player.text(FINAL_SCORE) == f"{state.get('scoreCount', -1):.0f}" and state.get("scoreCount", 0) > 0,
                     detail)
        shots("gameover", "GameOverCanvas")
    except AssertionError as e:
        checks.check(f"{game.name} by {kind}: played to game over", False,
                     f"{e} (after {player.presses} presses; canvases shown: {top_canvases(browser)})")
    finally:
        if kind == "touch":
            browser.touch_emulation(False)


def top_canvases(browser):
    names = ("MenuCanvas", "CategoryCanvas", "GameCanvas", "PauseCanvas", "GameOverCanvas")
    return [name for name in names if browser.dump("/" + name).get("shown")]


# ---- The browser's picture against the game's own ----------------------------------

COMPARE = """
function grid(b64) {
  return new Promise(function(resolve, reject) {
    var image = new Image();
    image.onload = function() {
      var c = document.createElement('canvas');
      c.width = 54; c.height = 96;
      var g = c.getContext('2d');
      g.imageSmoothingEnabled = true; g.imageSmoothingQuality = 'high';
      g.drawImage(image, 0, 0, 54, 96);
      resolve({data: g.getImageData(0, 0, 54, 96).data, width: image.width, height: image.height});
    };
    image.onerror = function() { reject(new Error('not a picture')); };
    image.src = 'data:image/png;base64,' + b64;
  });
}
Promise.all([grid(arguments[0]), grid(arguments[1])]).then(function(g) {
  var sum = 0, far = 0, cells = 54 * 96;
  for (var i = 0; i < cells; i++) {
    var d = 0;
    for (var k = 0; k < 3; k++) d = Math.max(d, Math.abs(g[0].data[4 * i + k] - g[1].data[4 * i + k]));
    sum += d;
    if (d > 48) far++;
  }
  done({mean: sum / cells, far: far / cells, sizes: [g[0].width, g[0].height, g[1].width, g[1].height]});
}, function(e) { done({error: String(e)}); });
"""


def compare(browser, first, second):
    """Two PNGs (bytes) on a coarse grid: the mean and the share of far-off cells."""
    return browser.run_async(COMPARE, base64.b64encode(first).decode(), base64.b64encode(second).decode())


def alike(result):
    return "error" not in result and result["sizes"] == [1080, 1920, 1080, 1920] and \
        result["mean"] < 5 and result["far"] < 0.015


def picture_taker(browser, player, folder):
    """shots(name, canvas): once the canvas is still, what the browser shows and the game's
    own screenshot of it, compared (and kept in folder)."""
    game = player.game
    taken = {}

    def shots(name, canvas):
        player.wait_still(canvas)
        label = f"{game.name}-{name}"
        shown = os.path.join(folder, f"browser-{label}.png")
        browser.capture(shown)
        out = browser.command(f"screenshot game-{label}.png")
        entry = json.loads(out[-1]) if out else {}
        if "screenshot" not in entry:
            checks.check(f"{game.name} {name}: the game writes its own screenshot", False, out)
            return
        own = browser.read_file(entry["screenshot"])
        with open(os.path.join(folder, f"game-{label}.png"), "wb") as f:
            f.write(own)
        seen = open(shown, "rb").read()
        result = compare(browser, seen, own)
        checks.check(f"{game.name} {name}: the browser shows what the game draws "
                     f"(mean difference {result.get('mean', -1):.1f} of 255, {100 * result.get('far', 1):.1f} % of cells far off)",
                     alike(result), result)
        if taken:
            # The comparison tells screens apart: the browser's picture is not the game's earlier one.
            other = compare(browser, seen, next(iter(taken.values())))
            checks.check(f"{game.name} {name}: the comparison tells it from the {next(iter(taken))} screen", not alike(other), other)
        taken[name] = own
    return shots


def player_of(server, game, kind, folder):
    """One browser plays one game by one kind of input."""
    def run():
        with Browser() as browser:
            # A phone's portrait screen, exactly 9:16, so the canvas fills it: the pictured
            # runs at the game's 1080 x 1920, the others on a small screen, which costs the
            # browser's compositor (on the CPU here) a quarter of the work.
            pictured = kind == "mouse"
            browser.cdp("Emulation.setDeviceMetricsOverride",
                        {"width": 540 if pictured else 360, "height": 960 if pictured else 640,
                         "deviceScaleFactor": 2 if pictured else 1, "mobile": False})
            play(browser, server, game, kind, folder if pictured else None)
    return run


def main():
    build = os.path.abspath(sys.argv[1])
    keep = "--shots" in sys.argv
    folder = os.path.abspath(sys.argv[sys.argv.index("--shots") + 1]) if keep else tempfile.mkdtemp(prefix="trivium-web-play.")
    os.makedirs(folder, exist_ok=True)
    started = time.time()
    with Server({"/": build}) as server:
        # The games at once, each in its own browser: they run on the wall clock, so one
        # after the other they would take six times a game. No more at once than the cores
        # this runs on, though: six browsers on two cores starve each game of frames, and a
        # wrong answer could take longer than the patience of a check to be judged.
        at_once = threading.Semaphore(max(2, len(os.sched_getaffinity(0))))

        def limited(run):
            def limited_run():
                with at_once:
                    run()
            return limited_run

        runs = [threading.Thread(target=limited(player_of(server, game, kind, folder)))
                for game in (LIST, RANDOM) for kind in ("mouse", "touch", "keyboard")]
        for run in runs:
            run.start()
        for run in runs:
            run.join()
    if not keep:
        shutil.rmtree(folder, ignore_errors=True)
    checks.finish("test_play", f"both games played to game over by mouse, touch and keyboard in {time.time() - started:.0f} s")


if __name__ == "__main__":
    main()
