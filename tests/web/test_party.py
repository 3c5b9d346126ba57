"""The party game end to end in headless Chromium: a headless server (trivium-party), a
headless host with three simulated phones (party_load), and one player in the browser's
join page play a room to its podium; then the host page in the browser hosts a room that
three simulated phones play. Screenshots of every screen go to --shots.

    python3 tests/web/test_party.py BUILD_DIR [--shots DIR]
"""
import argparse
import json
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Checks, free_port, wait_until  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def start_server(build):
    port = free_port()
    server = subprocess.Popen([os.path.join(build, "trivium-party"), "--port", str(port), "--assets",
                               os.path.join(ROOT, "assets")], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    line = server.stdout.readline()
    if "join at" not in line:
        raise SystemExit(f"test_party: the server did not start: {line}")
    return server, port


def visible(browser, screen):
    return browser.run("var e = document.getElementById(arguments[0]); return !!e && !e.hidden;", screen)


def text(browser, element):
    return browser.run("var e = document.getElementById(arguments[0]); return e ? e.textContent : '';", element)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--shots", default=None)
    args = parser.parse_args()
    shots = args.shots or os.path.join(args.build, "party-shots")
    os.makedirs(shots, exist_ok=True)
    checks = Checks("test_party")
    server, port = start_server(args.build)
    origin = f"http://127.0.0.1:{port}"
    try:
        # ---- A phone in the browser joins a room a headless host runs ----------------------
        load = subprocess.Popen([os.path.join(args.build, "tools", "party_load"), "--port", str(port), "--players", "3",
                                 "--questions", "3", "--seconds", "10", "--wait-for", "1", "--time-limit", "120",
                                 "--start-delay", "2500", "--reveal-pause", "2500"],
                                stdout=subprocess.PIPE, text=True)
        first = load.stdout.readline()
        code = re.search(r"room ([A-Z0-9]{6})", first)
        checks.check("the headless host opens a room", code, first)
        code = code.group(1)
        with Browser(width=412, height=915, scale=1) as phone:
            phone.open(f"{origin}/join?room={code}")
            checks.check("the join address fills in the code", phone.run("return document.getElementById('code').value;") == code)
            phone.run("document.getElementById('name').focus();")
            for ch in "Robin":
                phone.cdp("Input.insertText", {"text": ch})
            phone.capture(os.path.join(shots, "phone-join.png"))
            phone.run("document.querySelector('#join-form button').click();")
            checks.check("the phone is in the lobby", wait_until(lambda: visible(phone, "lobby"), 10))
            checks.check("the lobby names the player", text(phone, "me") == "Robin")
            phone.capture(os.path.join(shots, "phone-lobby.png"))
            for q in range(3):
                checks.check(f"question {q + 1} reaches the phone",
                             wait_until(lambda: visible(phone, "answer") and text(phone, "q-number").startswith(f"Question {q + 1} "), 20))
                if q == 0:
                    phone.capture(os.path.join(shots, "phone-answer.png"))
                # Press B as a finger would, at the button's place on the screen.
                box = phone.run("var r = document.querySelector('#buttons .answer[data-i=\"1\"]').getBoundingClientRect();"
                                "return [r.left + r.width / 2, r.top + r.height / 2];")
                phone.mouse_click(*box)
                checks.check(f"question {q + 1} is locked in", wait_until(lambda: text(phone, "locked") == "Locked in: B", 5))
                if q == 0:
                    phone.capture(os.path.join(shots, "phone-locked.png"))
                checks.check(f"question {q + 1}'s result shows", wait_until(lambda: visible(phone, "result"), 20))
                title = text(phone, "result-title")
                checks.check(f"question {q + 1}'s result follows the rule", title == "Wrong" or re.fullmatch(r"Right! \+\d*0", title), title)
                if q == 0:
                    phone.capture(os.path.join(shots, "phone-result.png"))
            checks.check("the phone reaches the podium", wait_until(lambda: visible(phone, "final"), 20))
            phone.capture(os.path.join(shots, "phone-final.png"))
            out, _ = load.communicate(timeout=60)
            report = json.loads(out.strip().splitlines()[-1])
            checks.check("the simulated phones lost no answer and every score follows the rule",
                         load.returncode == 0 and report["answers_lost"] == 0 and report["scores_off_the_rule"] == 0, report)

        # ---- The host page in the browser runs a room for three simulated phones ---------------
        with Browser(width=1280, height=800, scale=1) as host:
            host.open(f"{origin}/host")
            checks.check("the host page lists the categories",
                         wait_until(lambda: host.run("return document.querySelectorAll('#categories input').length;") >= 6, 10))
            host.capture(os.path.join(shots, "host-setup.png"))
            host.run("document.getElementById('questions').value = '5'; document.getElementById('seconds').value = '10';"
                     "document.querySelector('#setup-form button').click();")
            checks.check("the host page shows its room code", wait_until(lambda: len(text(host, "room-code")) == 6, 10))
            code = text(host, "room-code")
            checks.check("the QR code of the join address loads",
                         wait_until(lambda: host.run("var i = document.getElementById('qr'); return i.complete && i.naturalWidth > 0;"), 10))
            phones = subprocess.Popen([os.path.join(args.build, "tools", "party_load"), "--port", str(port), "--players", "3",
                                       "--join", code, "--seconds", "10", "--time-limit", "120"], stdout=subprocess.PIPE, text=True)
            checks.check("the lobby fills with names", wait_until(lambda: host.run("return document.querySelectorAll('#names li').length;") == 3, 10))
            host.capture(os.path.join(shots, "host-lobby.png"))
            host.key("Enter")
            checks.check("the question shows large on the host", wait_until(lambda: visible(host, "h-question"), 10))
            host.capture(os.path.join(shots, "host-question.png"))
            checks.check("after it: the right answer, the counts and the top five", wait_until(lambda: visible(host, "reveal"), 20))
            host.capture(os.path.join(shots, "host-reveal.png"))
            for _ in range(10):
                if visible(host, "h-podium"):
                    break
                wait_until(lambda: visible(host, "reveal") or visible(host, "h-podium"), 20)
                if visible(host, "reveal"):
                    host.run("document.getElementById('skip2').click();")
                    time.sleep(0.3)
            checks.check("the podium and the full table", wait_until(lambda: visible(host, "h-podium"), 20))
            host.capture(os.path.join(shots, "host-podium.png"))
            out, _ = phones.communicate(timeout=60)
            checks.check("the simulated phones played the host page's room", phones.returncode == 0, out)
    finally:
        server.terminate()
        try:
            server.wait(10)
        except subprocess.TimeoutExpired:
            server.kill()
    checks.finish("test_party", f"a room played to its podium from a phone's page and from the host's page (shots in {shots})")


if __name__ == "__main__":
    main()
