#!/usr/bin/env bash
# The party server's loads: one room of 500 phones through 10 questions, and 100 rooms of
# 20 phones at once, against a release server on loopback. Prints party_load's reports.
#   bench/party_load.sh [BUILD_DIR]        (default build/release)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/release}"
run() {
  local port
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  "$build/trivium-party" --port "$port" --assets "$root/assets" >/dev/null 2>&1 &
  local pid=$!
  for _ in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done
  "$build/tools/party_load" --port "$port" --server-pid "$pid" --time-limit 600 "$@" || true
  kill "$pid"; wait "$pid" 2>/dev/null || true
}
echo "one room of 500:"; run --rooms 1 --players 500 --questions 10 --seconds 20
echo "100 rooms of 20:"; run --rooms 100 --players 20 --questions 10 --seconds 20
