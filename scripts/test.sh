#!/usr/bin/env bash
# Builds everything and runs every test. With CI=true warnings are errors.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
cd "$root"

werror=OFF
if [[ "${CI:-}" == "true" ]]; then werror=ON; fi
# The house format first: it costs a few seconds and names the files that differ.
"$root/scripts/check_format.sh"
cmake --preset default --log-level=WARNING -DTRIVIUM_WERROR="$werror"
cmake --build --preset default
ctest --preset default --output-on-failure -j2

# ---- Extra checks ------------------------------------------------------------------
# Further checks go here, one command each, so that a failing check fails this script
# (the fuzz run, the question-bank check, ...). Keep the whole script well inside 90
# minutes on two cores.

# The asan preset: clang (the second compiler) with the address, leak and undefined-
# behaviour sanitizers, every test. It also builds the bank reader's byte-at-a-time path
# and the picture resampling's channel-at-a-time path, which machines without SSE2 (ARM
# phones) run, so the fixtures and screenshots cover both paths. The late-worker runs are
# the plain build's and the thread sanitizer's, not repeated here.
cmake --preset asan --log-level=WARNING -DTRIVIUM_WERROR="$werror" -DTRIVIUM_BANK_SIMD=OFF -DTRIVIUM_RESAMPLE_SIMD=OFF \
  -DTRIVIUM_LATE_WORKER_TESTS=OFF >/dev/null
cmake --build --preset asan
ctest --preset asan --output-on-failure -j2 >"$root/build/asan-tests.log" 2>&1 || {
  grep -E 'Failed|\*\*\*' "$root/build/asan-tests.log" | tail -n 40
  echo "asan: tests failed; the whole log is build/asan-tests.log" >&2
  exit 1
}
echo "asan: $(grep -E 'tests passed' "$root/build/asan-tests.log")"

# The tsan preset: clang with the thread sanitizer, over what runs on more than one thread:
# the job system, pictures decoded on the worker, the SDL backends' jobs (sound, text
# helpers, the screen's touch and release), real downloads, and whole games whose frames
# use the pool (start-up, helpers, sound, screenshot writes; one with the worker on a
# thread). The whole suite costs about 22 CPU-minutes under it; this subset about 4, with
# its build of three targets about 3 on two cores. Any report fails it (halt_on_error).
cmake --preset tsan --log-level=WARNING -DTRIVIUM_WERROR="$werror" >/dev/null
cmake --build --preset tsan --target test_platform test_backends trivium
tsan_tests='^(Jobs|LazyPixels|SdlAudioTest|SdlRendererTest|SdlImageCodecTest|CurlDownloaderTest)\.'
tsan_tests+='|^runner\.(list_full_game|random_wheel|online_capitals|window)$|^runner_late_worker\.list_full_game$'
ctest --preset tsan --output-on-failure -j2 -R "$tsan_tests" >"$root/build/tsan-tests.log" 2>&1 || {
  grep -E 'Failed|\*\*\*|ThreadSanitizer' "$root/build/tsan-tests.log" | tail -n 40
  echo "tsan: tests failed; the whole log is build/tsan-tests.log" >&2
  exit 1
}
echo "tsan: $(grep -E 'tests passed' "$root/build/tsan-tests.log")"

# Release, optimised, with warnings as errors (the optimiser finds warnings of its own);
# the package below is made from this build.
cmake --preset release --log-level=WARNING -DTRIVIUM_WERROR="$werror" >/dev/null
cmake --build --preset release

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
# The browser build, and every runner script and the browser backends' tests in headless
# Chromium. Its chatter goes to a log; the summary lines stay.
if "$root/scripts/web-test.sh" >"$root/build/web-test.log" 2>&1; then
  grep -E '^(run_web_scripts|test_backends|test_page|test_play|web-bench|web-test):' "$root/build/web-test.log"
else
  tail -n 60 "$root/build/web-test.log"
  echo "web: the browser build or its tests failed; the whole log is build/web-test.log" >&2
  exit 1
fi
# The party game end to end: the headless server, a headless host with simulated phones,
# and a player in headless Chromium's join page; then the host page in the browser. Its
# screenshots stay in build/party-shots/.
if python3 "$root/tests/web/test_party.py" "$root/build/default" --shots "$root/build/party-shots" >"$root/build/party-test.log" 2>&1; then
  grep '^test_party:' "$root/build/party-test.log" | tail -n 1
else
  tail -n 40 "$root/build/party-test.log"
  echo "party: the party game's browser test failed; the whole log is build/party-test.log" >&2
  exit 1
fi
# ---- End of extra checks -----------------------------------------------------------

echo "test.sh: all tests passed"
