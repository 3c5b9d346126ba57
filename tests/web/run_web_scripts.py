#!/usr/bin/env python3
"""Runs the runner scripts against the browser build in headless Chromium.

    run_web_scripts.py BUILD_DIR SCRIPT.trv...

Each script runs in a fresh page (its own saved data) through window.trivium.command, one
line at a time, as tests/scripts/run_script.sh runs it on the desktop: its `# runner:`
lines pick the scene and the seed; `# runner: window` changes nothing here (a page always
draws); a `# runner: desktop` script is the desktop game's only and is skipped; an online_*.trv script plays against banks served on the page's own origin, with
the scene pointed at it and the frames paced at 60 a second. A script fails when a line
fails (an error, a failed expect) or when a screenshot it reports is not a 1080 x 1920
PNG. With TRIVIUM_KEEP_OUTPUT=1 each script's output and screenshots stay in a folder.
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
from browser import Browser, Server  # noqa: E402

repo = os.path.abspath(os.path.join(here, "..", ".."))
assets = os.path.join(repo, "assets")
BANK_ORIGIN = "http://127.0.0.1:8642/"


def header(script_text, key):
    m = re.search(r"^# runner: " + key + r" ([A-Za-z0-9_-]+)\s*$", script_text, re.M)
    return m.group(1) if m else None


def served_files(origin):
    """The downloadable banks and the scenes, pointed at this server instead of 8642."""
    files = {}
    online = os.path.join(assets, "banks", "online")
    for name in os.listdir(online):
        if name.endswith(".xml"):
            text = open(os.path.join(online, name), encoding="utf-8").read()
            files[f"/banks/online/{name}"] = text.replace(BANK_ORIGIN, origin + "/").encode()
    for name in os.listdir(os.path.join(assets, "scenes")):
        if name.endswith(".json"):
            text = open(os.path.join(assets, "scenes", name), encoding="utf-8").read()
            files[f"/served-scenes/{name}"] = text.replace(BANK_ORIGIN, origin + "/").encode()
    return files


def run_script(browser, server, path, work):
    text = open(path, encoding="utf-8").read()
    name = os.path.basename(path)
    online = name.startswith("online_")
    params = ["runner", "data=" + re.sub(r"[^A-Za-z0-9_-]", "_", name) + str(time.time_ns())]
    scene = header(text, "scene")
    seed = header(text, "seed")
    if online:
        params += ["realtime", "scenefile=/served-scenes/" + (scene or "category-list") + ".json"]
    elif scene:
        params.append("scene=" + scene)
    if seed:
        params.append("seed=" + seed)
    daily = header(text, "daily")
    if daily:
        params.append("daily=" + daily)
    # As on the desktop: scripts play on the simulated ad network unless they name another.
    params.append("ads=" + (header(text, "ads") or "simulated"))
    browser.open(server.origin + "/index.html?" + "&".join(params))
    started = browser.run_async("trivium.ready.then(function() { done(''); }, function(e) { done(String(e)); });")
    if started:
        return [json.dumps({"error": "the page did not start: " + started})], 1
    output = []
    for line in text.splitlines():
        output += browser.command(line)
        if browser.run("return trivium.state();") != 0:
            break
    code = browser.run_async("trivium.finish().then(done);")
    # Screenshots live in the page's file system: copy them out for the check.
    for entry in map(json.loads, output):
        if "screenshot" in entry:
            data = browser.read_file(entry["screenshot"])
            with open(os.path.join(work, entry["screenshot"]), "wb") as f:
                f.write(data)
    return output, code


def main():
    build = os.path.abspath(sys.argv[1])
    scripts = sys.argv[2:]
    if not os.path.exists(os.path.join(build, "trivium.wasm")):
        sys.exit(f"run_web_scripts: no browser build in {build} (scripts/build-web.sh builds it)")
    keep = bool(os.environ.get("TRIVIUM_KEEP_OUTPUT"))
    failed = []
    routes = {"/": build, "/Images": os.path.join(assets, "Images")}
    with Server(routes) as server, Browser() as browser:
        server.handler.files.update(served_files(server.origin))
        for path in scripts:
            name = os.path.basename(path)
            work = tempfile.mkdtemp(prefix="trivium-web-" + name[:-4] + ".")
            t0 = time.time()
            with open(path, encoding="utf-8") as f:
                if re.search(r"^# runner: desktop\s*$", f.read(), re.M):
                    # What only the desktop game has (hosting a party): nothing of it in the page.
                    print(f"web.{name[:-4]}: skipped (the desktop game's only)", flush=True)
                    continue
            output, code = run_script(browser, server, path, work)
            with open(os.path.join(work, "output.jsonl"), "w") as f:
                f.write("".join(line + "\n" for line in output))
            check = subprocess.run([sys.executable, os.path.join(repo, "tests", "scripts", "check_screenshots.py"),
                                    "web." + name, "output.jsonl"], cwd=work, capture_output=True, text=True)
            ok = code == 0 and check.returncode == 0
            print(f"web.{name[:-4]}: {'passed' if ok else 'FAILED'} ({time.time() - t0:.1f} s)", flush=True)
            if not ok:
                failed.append(name)
                print("\n".join(output[-40:]))
                print(check.stderr.strip())
            if keep or not ok:
                print(f"  output kept in {work}")
            else:
                subprocess.run(["rm", "-rf", work])
    if failed:
        sys.exit(f"run_web_scripts: {len(failed)} of {len(scripts)} failed: {', '.join(failed)}")
    print(f"run_web_scripts: all {len(scripts)} scripts passed in headless Chromium")


if __name__ == "__main__":
    main()
