#!/usr/bin/env bash
# Runs one runner script end to end: run_script.sh TRIVIUM SCRIPT.
# The script runs headless in a fresh data directory, which is also the working
# directory, so relative screenshot paths land there. The test fails when the runner
# exits non-zero or when a screenshot it reports is not a 1080 x 1920 PNG.
# Lines of the script may set up the run:
#   # runner: scene NAME   starts assets/scenes/NAME.json instead of the default variant
#   # runner: window       runs in a real window under Xvfb instead of headless
#   # runner: seed N       seeds the random choices, so a script can know the shuffles
#   # runner: ads NAME     the advert backend (none or simulated); scripts play on the
#                          simulated network unless they name another
#   # runner: daily DATE   starts the daily game of DATE (YYYY-MM-DD), taken as today
#   # runner: desktop      what only the desktop game has (the page skips the script)
# TRIVIUM_WINDOW_PRELOAD, when set, is a library the game preloads in a real window (the
# sanitizer build keeps the GL driver loaded so; tests/CMakeLists.txt says why).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

trivium="$(realpath "$1")"
script="$(realpath "$2")"
work="$(mktemp -d "${TMPDIR:-/tmp}/trivium-script.XXXXXX")"
if [[ -z "${TRIVIUM_KEEP_OUTPUT:-}" ]]; then
  trap 'rm -rf "$work"' EXIT
else
  echo "run_script: output kept in $work" >&2
fi
cd "$work"

assets="$(cd "$(dirname "$script")/../../assets" && pwd)"

cmd=("$trivium" --data-dir "$work/data" --script "$script")
scene="$(sed -n 's/^# runner: scene \([A-Za-z0-9_-]*\)[[:space:]]*$/\1/p' "$script" | head -n 1)"
if [[ -n "$scene" ]]; then
  cmd+=(--scene "$assets/scenes/$scene.json")
fi
seed="$(sed -n 's/^# runner: seed \([0-9]*\)[[:space:]]*$/\1/p' "$script" | head -n 1)"
if [[ -n "$seed" ]]; then
  cmd+=(--seed "$seed")
fi
ads="$(sed -n 's/^# runner: ads \([a-z]*\)[[:space:]]*$/\1/p' "$script" | head -n 1)"
cmd+=(--ads "${ads:-simulated}")
# TRIVIUM_RUNNER_LATE_WORKER=N plays the script with the worker on a thread, N frames late.
if [[ -n "${TRIVIUM_RUNNER_LATE_WORKER:-}" ]]; then
  cmd+=(--late-worker "$TRIVIUM_RUNNER_LATE_WORKER")
fi
daily="$(sed -n 's/^# runner: daily \([0-9-]*\)[[:space:]]*$/\1/p' "$script" | head -n 1)"
if [[ -n "$daily" ]]; then
  cmd+=(--daily "$daily")
fi
if grep -q '^# runner: window' "$script"; then
  if ! command -v xvfb-run >/dev/null; then
    echo "run_script: xvfb-run is missing (scripts/setup.sh installs it)" >&2
    exit 1
  fi
  if [[ -n "${TRIVIUM_WINDOW_PRELOAD:-}" ]]; then
    cmd=(env "LD_PRELOAD=$TRIVIUM_WINDOW_PRELOAD${LD_PRELOAD:+:$LD_PRELOAD}" "${cmd[@]}")
  fi
  cmd=(xvfb-run -a -s "-screen 0 1280x1024x24" "${cmd[@]}")
else
  cmd+=(--headless)
fi

status=0
"${cmd[@]}" >"$work/output.jsonl" || status=$?
cat "$work/output.jsonl"
if ((status != 0)); then
  echo "run_script: $(basename "$script") exited with $status" >&2
  exit "$status"
fi

# Every reported screenshot must be a PNG of the logical screen size.
python3 "$here/check_screenshots.py" run_script "$work/output.jsonl"
