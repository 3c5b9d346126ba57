#!/usr/bin/env bash
# Builds the game (the optimised build) and starts it in a window. Arguments go on to the
# game, e.g.
#   scripts/run.sh --variant random
# --debug builds and starts the debug build instead (the one the tests use).
# With --web it builds the browser build instead and serves it on 127.0.0.1 at a port it
# prints (8642 when free); open that address in a browser. Further arguments go to the
# server: --port N, and --bind ADDRESS to listen elsewhere than this machine alone
# (--bind 0.0.0.0 lets a phone on the same network open the page).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [[ "${1:-}" == "--web" ]]; then
  shift
  "$root/scripts/setup.sh" --web
  "$root/scripts/build-web.sh"
  exec python3 "$root/scripts/serve_web.py" "$root/build/web" "$root/assets" "$@"
fi
preset=release
args=()
for arg in "$@"; do
  if [[ "$arg" == "--debug" ]]; then preset=default; else args+=("$arg"); fi
done
"$root/scripts/setup.sh"
cd "$root"
mkdir -p build
log="$root/build/run-$preset.log"
if [[ ! -x "build/$preset/trivium" ]]; then
  echo "run: building Trivium (the first build takes a few minutes)..." >&2
fi
if ! { cmake --preset "$preset" --log-level=WARNING >"$log" 2>&1 &&
       cmake --build --preset "$preset" --target trivium >>"$log" 2>&1; }; then
  tail -n 30 "$log" >&2
  echo "run: the build failed; the whole log is $log" >&2
  exit 1
fi
exec "$root/build/$preset/trivium" "${args[@]}"
