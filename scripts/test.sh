#!/usr/bin/env bash
# Builds everything and runs every test. With CI=true warnings are errors.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
cd "$root"

werror=OFF
if [[ "${CI:-}" == "true" ]]; then werror=ON; fi
cmake --preset default --log-level=WARNING -DTRIVIUM_WERROR="$werror"
cmake --build --preset default
ctest --preset default --output-on-failure -j2

# ---- Extra checks ------------------------------------------------------------------
# Further checks go here, one command each, so that a failing check fails this script
# (the fuzz run, the question-bank check, ...). Keep the whole script well inside 90
# minutes on two cores.

# The question-bank reader's fuzz target, built with clang and the address and
# undefined-behaviour sanitizers, for a bounded time.
"$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-60}"
# ---- End of extra checks -----------------------------------------------------------

echo "test.sh: all tests passed"
