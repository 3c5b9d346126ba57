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

# The bank reader's byte-at-a-time path, which machines without SSE2 (ARM phones) run:
# the question tests in a build with the fast path switched off.
cmake -S "$root" -B "$root/build/scalar" -G Ninja --log-level=WARNING -DCMAKE_BUILD_TYPE=Debug \
  -DTRIVIUM_WERROR="$werror" -DTRIVIUM_BANK_SIMD=OFF -DTRIVIUM_BENCH=OFF >/dev/null
cmake --build "$root/build/scalar" -j2 --target test_questions quizbank
"$root/build/scalar/tests/test_questions" --gtest_brief=1

# The question-bank reader's fuzz target, built with clang and the address and
# undefined-behaviour sanitizers, for a bounded time: once with the SSE2 path, once
# without. Its chatter goes to a log, so the test summary stays the last thing printed.
mkdir -p "$root/build"
for simd in ON OFF; do
  log="$root/build/fuzz-run-$simd.log"
  if FUZZ_BANK_SIMD=$simd "$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-60}" >"$log" 2>&1; then
    echo "fuzz (SSE2 $simd): the bank reader survived ${FUZZ_SECONDS:-60} s ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?') inputs)"
  else
    tail -n 60 "$log"
    echo "fuzz (SSE2 $simd): the bank reader failed; the input is in the artifacts folder named above" >&2
    exit 1
  fi
done
# The Debian package, from the release build: Debian's validators on its desktop entry
# and metainfo, and the installed game played headless from an empty root.
if "$root/scripts/package.sh" >"$root/build/package.log" 2>&1; then
  grep '^package:' "$root/build/package.log"
else
  tail -n 40 "$root/build/package.log"
  echo "package: failed; the whole log is build/package.log" >&2
  exit 1
fi
# ---- End of extra checks -----------------------------------------------------------

echo "test.sh: all tests passed"
