"""Headless Chromium for the browser build's tests, driven through Debian's chromedriver
over the WebDriver protocol (plain HTTP, so nothing beyond Python's standard library).

    with Browser() as browser:
        browser.open("http://127.0.0.1:PORT/index.html?runner")
        lines = browser.run_async("trivium.command(arguments[0]).then(done)", "state")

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
