#!/usr/bin/env python3
"""Memory over a long run of picture questions, measured on the game itself: the real
program headless (its real renderer, image codec and resource loader) plays the list
game's Flags category question after question, answering each one right, restarting the
category when it runs out, and asks the runner's `memory` (docs/runner.md) for the
process's resident memory (RSS, from /proc: heap, mapped blocks, the screen and the
renderer's caches alike) and the renderer's own counts after question 100 and question
1,000 (and every 100 between).

    bench/memory/picture_rss.py build/release/trivium [--questions 1000]

Goal: RSS after 1,000 questions within 1 MiB of RSS after 100. Exit code 1 when missed.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

GOAL_KIB = 1024


class Game:
    def __init__(self, trivium, work):
        self.proc = subprocess.Popen(
            [trivium, "--headless", "--data-dir", os.path.join(work, "data"), "--seed", "3", "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, cwd=work)

    def send(self, line, answer=False):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        if not answer:
            return None
        while True:
            out = self.proc.stdout.readline()
            if not out:
                raise RuntimeError("the game ended at: " + line)
            value = json.loads(out)
            if "log" in value:
                continue
            if "error" in value:
                raise RuntimeError(value["error"])
            return value

    def state(self):
        return self.send("state", answer=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("trivium")
    parser.add_argument("--questions", type=int, default=1000)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="trivium-rss-")
    samples = {}
    try:
        game = Game(os.path.abspath(args.trivium), work)
        game.send("frames 2")
        game.send("click PlayButton")
        game.send("click CategoryFlags")
        game.send("wait 1.6")
        asked = 0
        stalls = 0
        while asked < args.questions:
            state = game.state()
            if os.environ.get("TRIVIUM_RSS_TRACE"):
                print(asked, {k: state.get(k) for k in ("GameOver", "Answered", "Timer", "Paused", "CurrentQuestion")},
                      file=sys.stderr, flush=True)
            if state.get("GameOver"):
                # An interstitial advert may cover the game-over panel: Back closes it.
                stalls += 1
                if stalls > 50:
                    raise RuntimeError("the game does not restart")
                game.send("key back" if stalls % 2 == 0 else "click RestartButton")
                game.send("wait 1.6")
                continue
            if state.get("Answered") or not state.get("Timer"):
                # Between questions (an advert, a level's banner): let it pass.
                stalls += 1
                if stalls > 200:
                    raise RuntimeError("the game does not go on to a question")
                game.send("key back" if stalls % 20 == 0 else "wait 0.5")
                continue
            stalls = 0
            game.send("key " + "abcd"[state["CorrectAnswer"]])
            if not game.state().get("Answered"):
                game.send("wait 0.1")
                continue
            game.send("wait 1.1")  # judged, captured, read back, and the next one shown
            asked += 1
            if asked % 100 == 0:
                memory = game.send("memory", answer=True)["memory"]
                samples[asked] = memory
                r = memory["renderer"]
                print(f"question {asked:5d}: RSS {memory['residentKiB'] / 1024:7.2f} MiB; renderer: "
                      f"{r['pictures']} pictures {r['pictureBytes'] / 1048576:.2f} MiB, "
                      f"{r['texts']} texts {r['textBytes'] / 1048576:.2f} MiB", flush=True)
        game.send("quit")
        game.proc.wait(timeout=60)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    first, last = samples.get(100), samples.get(args.questions)
    if not first or not last:
        return 1
    growth = last["residentKiB"] - first["residentKiB"]
    print(json.dumps({"rss_at_100_KiB": first["residentKiB"], f"rss_at_{args.questions}_KiB": last["residentKiB"],
                      "growth_KiB": growth, "growth_per_question_B": round(growth * 1024 / (args.questions - 100)),
                      "goal_KiB": GOAL_KIB}))
    return 0 if growth <= GOAL_KIB else 1


if __name__ == "__main__":
    sys.exit(main())
