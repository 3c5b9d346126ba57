#!/usr/bin/env bash
# Builds the question bank reader's fuzz target with clang and the sanitizers, and runs it
# for a bounded time (default 60 seconds), seeded with the question fixtures and with a few
# documents too large to keep as fixtures. Exits non-zero when the fuzzer finds a crash, a
# broken promise of the reader, a hang or runaway memory; the input is left in
# BUILD/artifacts.
#
#   scripts/fuzz.sh [SECONDS]        FUZZ_BUILD_DIR (default build/fuzz), FUZZ_JOBS (default 2)
#
# FUZZ_BANK_SIMD=OFF fuzzes the reader's byte-at-a-time path, which machines without SSE2
# (ARM phones) run, in a build of its own (default build/fuzz-scalar).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-${FUZZ_SECONDS:-60}}"
simd="${FUZZ_BANK_SIMD:-ON}"
if [[ "$simd" == "ON" ]]; then
  build="${FUZZ_BUILD_DIR:-$root/build/fuzz}"
else
  build="${FUZZ_BUILD_DIR:-$root/build/fuzz-scalar}"
fi
mkdir -p "$build"
# Nothing of the build is ever committed.
[[ -f "$build/.gitignore" ]] || echo '*' > "$build/.gitignore"

if [[ ! -f "$build/build.ninja" ]]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTRIVIUM_FUZZ=ON -DTRIVIUM_SANITIZE=ON -DTRIVIUM_TESTS=OFF -DTRIVIUM_BENCH=OFF -DTRIVIUM_BANK_SIMD="$simd" \
    >"$build/configure.log" ||
    { cat "$build/configure.log" >&2; exit 1; }
fi
ninja -C "$build" -j"${FUZZ_JOBS:-2}" fuzz_bank_reader >/dev/null

corpus="$build/corpus"
seeds="$build/seeds"
mkdir -p "$corpus" "$seeds" "$build/artifacts"
python3 - "$seeds" <<'PY'
import sys, os
out = sys.argv[1]
def seed(name, text):
    with open(os.path.join(out, name), 'wb') as f:
        f.write(text if isinstance(text, bytes) else text.encode('utf-8'))
bank = '<QuestionDatabase><Questions><Question>%s</Question><Answers><Choices correct="true">a</Choices><Choices>b</Choices></Answers><Image>%s</Image></Questions></QuestionDatabase>'
seed('deep_nesting.xml', '<QuestionDatabase>' + '<a>' * 100000 + '</a>' * 100000 + '</QuestionDatabase>')
seed('deep_unclosed.xml', '<QuestionDatabase>' + '<a>' * 100000)
seed('huge_text.xml', bank % ('x' * 500000, 'y'))
seed('huge_attribute.xml', '<QuestionDatabase><a b="' + 'z' * 500000 + '"/></QuestionDatabase>')
seed('many_attributes.xml', '<QuestionDatabase><a ' + ' '.join('a%d="1"' % i for i in range(20000)) + '/></QuestionDatabase>')
seed('many_prefixes.xml', '<QuestionDatabase>' + ''.join('<p%d:a xmlns:p%d="u">' % (i, i) for i in range(400)) + ''.join('</p%d:a>' % i for i in reversed(range(400))) + '</QuestionDatabase>')
laughs = '<!DOCTYPE QuestionDatabase [<!ENTITY l0 "lol">' + ''.join('<!ENTITY l%d "%s">' % (i, ('&l%d;' % (i - 1)) * 10) for i in range(1, 10)) + ']>'
seed('billion_laughs.xml', laughs + bank % ('&l9;', ''))
seed('nul_bytes.xml', (bank % ('a\0b', '')).encode() + b'\0' * 64)
seed('invalid_utf8.xml', (bank % ('\x01', '')).encode().replace(b'\x01', b'\xc3\x28\xf0\x28\x8c\xbc\xed\xa0\x80'))
seed('utf16.xml', b'\xff\xfe' + (bank % ('caf\u00e9', 'pic')).encode('utf-16-le'))
PY

set +e
"$build/tests/fuzz/fuzz_bank_reader" "$corpus" "$seeds" "$root/tests/fixtures/questions" \
  -dict="$root/tests/fuzz/bank.dict" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=2048 \
  -max_len=1048576 -timeout=10 -print_final_stats=1 -artifact_prefix="$build/artifacts/" 2>"$build/fuzz.log"
status=$?
set -e
tail -n 25 "$build/fuzz.log" >&2
if [[ $status -ne 0 ]]; then
  echo "fuzz: the bank reader failed; inputs in $build/artifacts/, log in $build/fuzz.log" >&2
fi
exit $status
