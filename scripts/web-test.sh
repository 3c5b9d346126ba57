#!/usr/bin/env bash
# The browser build's tests: builds the `web` preset (the libraries once, see
# scripts/web-deps.sh) and runs, in headless Chromium, every runner script
# (tests/scripts/*.trv), the tests of the browser backends and of the page, both games
# played to game over by real mouse, touch and key events (tests/web/), and the browser
# benchmarks (bench/web/), whose figures go to build/web-bench.json.
# In CI the libraries are kept in ~/.cache/trivium-web-deps, so one machine builds them once.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
"$root/scripts/setup.sh" --web
if [[ "${CI:-}" == "true" && -z "${WEB_DEPS_CACHE:-}" ]]; then
  export WEB_DEPS_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/trivium-web-deps"
fi
start=$(date +%s)
"$root/scripts/build-web.sh"
built=$(date +%s)
python3 "$root/tests/web/run_web_scripts.py" "$root/build/web" "$root"/tests/scripts/*.trv
python3 "$root/tests/web/test_backends.py" "$root/build/web"
python3 "$root/tests/web/test_page.py" "$root/build/web"
# The page as a phone's app: installable, offline, its name field, its screen reader, its phones.
python3 "$root/tests/web/test_app.py" "$root/build/web" --shots "$root/build/web-app"
# The browser's own pictures of the game screen and game over stay in build/web-play/.
python3 "$root/tests/web/test_play.py" "$root/build/web" --shots "$root/build/web-play"
tested=$(date +%s)
# Benchmarks measure: a slow figure is printed, never failed; a benchmark that breaks fails.
python3 "$root/bench/web/bench_web.py" "$root/build/web" both --out "$root/build/web-bench.json"
echo "web-test: built in $((built - start)) s, tested in $((tested - built)) s, benchmarked in $(($(date +%s) - tested)) s"
