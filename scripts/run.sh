#!/usr/bin/env bash
# Builds the game and starts it in a window. Arguments go on to the game, e.g.
#   scripts/run.sh --variant random
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
cd "$root"
cmake --preset default --log-level=WARNING
cmake --build --preset default --target trivium
exec "$root/build/default/trivium" "$@"
