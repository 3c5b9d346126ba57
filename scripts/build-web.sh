#!/usr/bin/env bash
# Builds the browser build into build/web: the libraries (once, scripts/web-deps.sh),
# then the game with the `web` preset. Prints nothing on success but the build's own lines.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
werror=OFF
if [[ "${CI:-}" == "true" ]]; then werror=ON; fi
"$root/scripts/web-deps.sh" >/dev/null
cmake --preset web --log-level=WARNING -DTRIVIUM_WERROR="$werror" >/dev/null
cmake --build --preset web
