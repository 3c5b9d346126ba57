#!/usr/bin/env bash
# Runs one runner script against a local bank server: run_online_script.sh TRIVIUM SCRIPT.
# The shipped scenes and downloadable banks point at http://127.0.0.1:8642; here the server
# listens on a free port instead, so that a server someone already runs on 8642 neither
# blocks the test nor answers it. What it serves is assets/ as it stands (Images/ linked),
# with the banks under banks/online/ and the scene rewritten to that port. The game runs
# headless with --realtime, so its once-a-second polls meet the real transfers.
# Lines of the script may set up the run:
#   # runner: scene NAME   plays assets/scenes/NAME.json (default category-list)
#   # runner: seed N       seeds the random choices
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

trivium="$(realpath "$1")"
script="$(realpath "$2")"
assets="$(cd "$(dirname "$script")/../../assets" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/trivium-online.XXXXXX")"
server=""
cleanup() {
  if [[ -n "$server" ]]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  if [[ -z "${TRIVIUM_KEEP_OUTPUT:-}" ]]; then rm -rf "$work"; else echo "run_online_script: output kept in $work" >&2; fi
}
trap cleanup EXIT
cd "$work"

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
}

# Starts the server on a free port; a port taken between the choice and the bind is tried again.
for attempt in 1 2 3; do
  port="$(free_port)"
  mkdir -p served/banks/online
  ln -sfn "$assets/Images" served/Images
  for bank in "$assets"/banks/online/*.xml; do
    sed "s#http://127\.0\.0\.1:8642/#http://127.0.0.1:$port/#g" "$bank" >"served/banks/online/$(basename "$bank")"
  done
  python3 -m http.server "$port" --bind 127.0.0.1 --directory served >server.log 2>&1 &
  server=$!
  for _ in $(seq 50); do
    if python3 -c "import urllib.request, sys; urllib.request.urlopen('http://127.0.0.1:$port/banks/online/', timeout=1)" \
      2>/dev/null; then
      break 2
    fi
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  server=""
done
if [[ -z "$server" ]]; then
  echo "run_online_script: the bank server did not start:" >&2
  cat server.log >&2
  exit 1
fi

scene="$(sed -n 's/^# runner: scene \([A-Za-z0-9_-]*\)[[:space:]]*$/\1/p' "$script" | head -n 1)"
scene="${scene:-category-list}"
sed "s#http://127\.0\.0\.1:8642/#http://127.0.0.1:$port/#g" "$assets/scenes/$scene.json" >scene.json

cmd=("$trivium" --headless --realtime --data-dir "$work/data" --scene "$work/scene.json" --script "$script")
# On the simulated ad network, as run_script.sh plays the other scripts.
ads="$(sed -n 's/^# runner: ads \([a-z]*\)[[:space:]]*$/\1/p' "$script" | head -n 1)"
cmd+=(--ads "${ads:-simulated}")
# TRIVIUM_RUNNER_LATE_WORKER=N plays the script with the worker N frames late.
if [[ -n "${TRIVIUM_RUNNER_LATE_WORKER:-}" ]]; then
  cmd+=(--late-worker "$TRIVIUM_RUNNER_LATE_WORKER")
fi
seed="$(sed -n 's/^# runner: seed \([0-9]*\)[[:space:]]*$/\1/p' "$script" | head -n 1)"
if [[ -n "$seed" ]]; then
  cmd+=(--seed "$seed")
fi

status=0
no_proxy="127.0.0.1,localhost" NO_PROXY="127.0.0.1,localhost" "${cmd[@]}" >output.jsonl || status=$?
cat output.jsonl
if ((status != 0)); then
  echo "run_online_script: $(basename "$script") exited with $status; the server saw:" >&2
  cat server.log >&2
  exit "$status"
fi

# Every reported screenshot must be a PNG of the logical screen size.
python3 "$here/check_screenshots.py" run_online_script output.jsonl
