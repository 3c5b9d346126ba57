"""Headless Chromium for the browser build's tests and benchmarks, driven through Debian's
chromedriver over the WebDriver protocol (plain HTTP, so nothing beyond Python's standard
library), and what they all do with the game's page:

    with Server({"/": build}) as server, Browser() as browser:
        browser.open_runner(server.origin + "/index.html?runner")   # or open_played(...)
        lines = browser.command("state")          # the runner's JSON lines
        browser.mouse_click(*browser.centre("PlayButton"))

Input goes in as the browser's own events (the DevTools protocol's Input domain), so it
takes the path a player's mouse, finger or keyboard takes.

Chromium is found on PATH (chromium, then chromium-browser, google-chrome) or in
$TRIVIUM_CHROMIUM; chromedriver on PATH or in $TRIVIUM_CHROMEDRIVER.
"""
import base64
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from web_server import Server  # noqa: E402,F401  (re-exported for the tests)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def find_program(variable, names):
    if os.environ.get(variable):
        return os.environ[variable]
    for name in names:
        found = shutil.which(name)
        if found:
            return found
    raise SystemExit(f"browser: none of {', '.join(names)} is on PATH (scripts/setup.sh --web installs them); "
                     f"or set {variable}")


class WebDriverError(Exception):
    pass


class Browser:
    """One headless Chromium with a fresh profile, closed on exit."""

    def __init__(self, width=540, height=960, scale=2, downloads=None):
        self.chromium = find_program("TRIVIUM_CHROMIUM", ["chromium", "chromium-browser", "google-chrome"])
        self.driver_path = find_program("TRIVIUM_CHROMEDRIVER", ["chromedriver"])
        self.width, self.height, self.scale = width, height, scale
        self.profile = tempfile.mkdtemp(prefix="trivium-chromium-")
        self.downloads = downloads or os.path.join(self.profile, "Downloads")
        os.makedirs(self.downloads, exist_ok=True)
        self.driver = None
        self.session = None

    def __enter__(self):
        port = free_port()
        self.log = open(os.path.join(self.profile, "chromedriver.log"), "w")
        self.driver = subprocess.Popen([self.driver_path, f"--port={port}"], stdout=self.log, stderr=subprocess.STDOUT)
        self.base = f"http://127.0.0.1:{port}"
        deadline = time.time() + 20
        while True:
            try:
                if self._call("GET", "/status").get("ready"):
                    break
            except (urllib.error.URLError, ConnectionError, WebDriverError):
                pass
            if time.time() > deadline or self.driver.poll() is not None:
                raise SystemExit("browser: chromedriver did not start")
            time.sleep(0.1)
        args = [
            "--headless=new",
            # Without these Chromium keeps reaching for Google's hosts, which this network refuses.
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--disable-quic", "--no-first-run", "--no-default-browser-check",
            # WebGL on the CPU: these machines have no GPU.
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
            "--autoplay-policy=user-gesture-required",
            f"--window-size={self.width},{self.height}",
            f"--force-device-scale-factor={self.scale}",
            f"--user-data-dir={self.profile}",
        ]
        # Chromium refuses to start as root with its sandbox on; a user keeps it.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.append("--no-sandbox")
        capabilities = {"capabilities": {"alwaysMatch": {
            "browserName": "chrome",
            "goog:chromeOptions": {
                "binary": self.chromium,
                "args": args,
                "prefs": {"download.default_directory": self.downloads, "download.prompt_for_download": False},
            },
            "timeouts": {"script": 300000, "pageLoad": 60000},
        }}}
        answer = self._call("POST", "/session", capabilities)
        self.session = answer["sessionId"]
        # Headless Chromium downloads only where it is told to.
        self.cdp("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": self.downloads})
        return self

    def __exit__(self, *exc):
        try:
            if self.session:
                self._call("DELETE", f"/session/{self.session}")
        except Exception:
            pass
        if self.driver:
            self.driver.terminate()
            try:
                self.driver.wait(10)
            except subprocess.TimeoutExpired:
                self.driver.kill()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def _call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=400) as response:
                answer = json.loads(response.read() or b"{}")
        except urllib.error.HTTPError as e:
            answer = json.loads(e.read() or b"{}")
            value = answer.get("value", {})
            raise WebDriverError(f"{value.get('error')}: {value.get('message', '')[:2000]}") from None
        return answer.get("value", answer)

    def _s(self, path):
        return f"/session/{self.session}{path}"

    def open(self, url):
        self._call("POST", self._s("/url"), {"url": url})

    def run(self, script, *args):
        """Runs script as a function body; returns what it returns."""
        return self._call("POST", self._s("/execute/sync"), {"script": script, "args": list(args)})

    def run_async(self, script, *args):
        """Runs script with `done` bound to the callback that ends it; returns done's argument."""
        body = "var done = arguments[arguments.length - 1];\n" + script
        return self._call("POST", self._s("/execute/async"), {"script": body, "args": list(args)})

    def cdp(self, command, params=None):
        return self._call("POST", self._s("/goog/cdp/execute"), {"cmd": command, "params": params or {}})

    def screenshot(self, path):
        with open(path, "wb") as f:
            f.write(base64.b64decode(self._call("GET", self._s("/screenshot"))))

    def console(self):
        try:
            return self._call("POST", self._s("/se/log"), {"type": "browser"})
        except WebDriverError:
            return []

    # ---- The game's page ------------------------------------------------------------

    def open_runner(self, url):
        """Opens a page under the runner (?runner) and waits until it takes commands."""
        self.open(url)
        error = self.run_async("trivium.ready.then(function() { done(''); }, function(e) { done(String(e)); });")
        if error:
            raise SystemExit(f"browser: the page {url} did not start: {error}")

    def open_played(self, url):
        """Opens a played page and waits for its first frame."""
        self.open(url)
        self.run_async("(function wait() { if (trivium.timing.firstFrame !== null) done(); else setTimeout(wait, 20); })();")

    def command(self, line):
        """One runner command line; its JSON lines (strings)."""
        return self.run_async("trivium.command(arguments[0]).then(done, function(e) { "
                              "done(['{\"error\":' + JSON.stringify(String(e)) + '}']); });", line)

    def dump(self, target=""):
        """The element's dump (the whole scene without a target); {} when there is none."""
        out = self.command(("dump " + target).strip())
        value = json.loads(out[-1]) if out else {}
        return {} if "error" in value else value

    def page_point(self, x, y):
        """A logical screen pixel (1080 x 1920) as a point on the page, in CSS pixels."""
        box = self.run("var r = document.getElementById('canvas').getBoundingClientRect(); return [r.left, r.top, r.width];")
        scale = box[2] / 1080
        return box[0] + x * scale, box[1] + y * scale

    def press_when_ready(self, path, seconds=10):
        """Clicks the element at path by mouse once a finger could press it; False if it never could."""
        def look():
            top = self.dump("/" + path.split("/")[1])
            return pressable(top, path)
        node = wait_until(look, seconds)
        if node:
            r = node["rect"]
            self.mouse_click(*self.page_point(r["x"] + r["w"] / 2, r["y"] + r["h"] / 2))
        return bool(node)

    def centre(self, target):
        """Where the element's centre is on the page, in CSS pixels."""
        rect = self.dump(target)["rect"]
        return self.page_point(rect["x"] + rect["w"] / 2, rect["y"] + rect["h"] / 2)

    def mouse_click(self, x, y):
        # A real mouse arrives over the canvas before it presses: SDL counts presses in the
        # window the pointer is in.
        self.cdp("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
        for kind in ("mousePressed", "mouseReleased"):
            self.cdp("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})

    def touch_emulation(self, on):
        self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": on, "maxTouchPoints": 1})

    def tap(self, x, y):
        """A finger down and up (touch emulation on)."""
        self.cdp("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        self.cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def key(self, name):
        """A key down and up: a KEYS name (Enter, Escape, Tab, the arrows) or one character."""
        code, key, vk = KEYS.get(name) or (("Key" + name.upper()) if name.isalpha() else "Digit" + name, name, ord(name.upper()))
        for kind in ("rawKeyDown", "keyUp"):
            self.cdp("Input.dispatchKeyEvent", {"type": kind, "key": key, "code": code,
                                                "windowsVirtualKeyCode": vk, "nativeVirtualKeyCode": vk})

    def read_file(self, path):
        """A file from the page's own file system (a screenshot the game wrote), as bytes."""
        return base64.b64decode(self.run(READ_FILE, path))

    def capture(self, path):
        """What the browser shows, as its compositor draws it (PNG at the device pixel ratio)."""
        shot = self.cdp("Page.captureScreenshot", {"format": "png"})
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))


READ_FILE = """
var bytes = trivium.readFile(arguments[0]);
var text = '';
for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
return btoa(text);
"""

# DOM key, code and virtual key code of the keys the tests press by name.
KEYS = {
    "Enter": ("Enter", "Enter", 13), "Escape": ("Escape", "Escape", 27), "Tab": ("Tab", "Tab", 9),
    "ArrowLeft": ("ArrowLeft", "ArrowLeft", 37), "ArrowUp": ("ArrowUp", "ArrowUp", 38),
    "ArrowRight": ("ArrowRight", "ArrowRight", 39), "ArrowDown": ("ArrowDown", "ArrowDown", 40),
}


# ---- Looking at the scene's dumps ---------------------------------------------------

def find(top, path):
    """The chain of elements from top (the scene or a dumped canvas) down to path; empty when
    it is not there."""
    base = top.get("path", "/").rstrip("/")
    if not (path + "/").startswith(base + "/"):
        return []
    chain, node = [top], top
    for name in [p for p in path[len(base):].split("/") if p]:
        node = next((c for c in node.get("children", []) if c.get("name") == name), None)
        if node is None:
            return []
        chain.append(node)
    return chain


def walk(node):
    yield node
    for child in node.get("children", []):
        yield from walk(child)


def resolve(top, target):
    """The element a runner target names below top (a path, a name, or @Operation(arg) for the
    one shown on-screen button that calls it), or None. Looked up here, in a dump of its
    canvas: the whole scene's dump costs a played page a frame's time, a canvas's little."""
    if not target:
        return top
    if target.startswith("/"):
        chain = find(top, target)
        return chain[-1] if chain else None
    if target.startswith("@"):
        found = [n for n in walk(top) if target[1:] in n.get("onClick", []) and n.get("shown") and not n.get("offscreen")]
    else:
        found = [n for n in walk(top) if n.get("name") == target]
    return found[0] if len(found) == 1 else None


def canvas_of(target):
    """A target is a path, or a canvas's name and what to find on it: "GameCanvas @Continue"."""
    if target.startswith("/"):
        return target.split("/")[1], target
    canvas, _, rest = target.partition(" ")
    return canvas, rest


def pressable(scene, path):
    """The element when a finger could press it now: shown, its button on, and every fade
    group above it opaque, taking touches and not blocked (a page fade blocks them)."""
    chain = find(scene, path)
    if not chain or not chain[-1].get("shown") or chain[-1].get("interactable") is False:
        return None
    for node in chain:
        if "FadeGroup" in node.get("components", []):
            if node["alpha"] < 0.999 or not node["interactable"] or not node["blocksInput"]:
                return None
    return chain[-1]


def wait_until(predicate, seconds=5, step=0.1):
    """Polls predicate until it holds or the time is up; its last value."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    return predicate()


class Checks:
    """Named checks that print as they go; the program fails at the end if any failed."""

    def __init__(self, prefix):
        self.prefix = prefix
        self.failures = []
        self.lock = threading.Lock()  # checks may come from several browsers at once

    def check(self, name, condition, detail=""):
        with self.lock:
            print(f"{self.prefix}: {name}: {'passed' if condition else 'FAILED'}", flush=True)
            if not condition:
                self.failures.append(name)
                if detail:
                    print("  " + str(detail)[:3000], flush=True)
        return bool(condition)

    def finish(self, program, passed_text):
        if self.failures:
            sys.exit(f"{program}: {len(self.failures)} failed: {', '.join(self.failures)}")
        print(f"{program}: {passed_text}")
