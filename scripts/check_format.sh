#!/usr/bin/env bash
# The house format (.clang-format) over every C++ file git tracks: lists the files that
# clang-format would change and fails if there are any. `scripts/check_format.sh --fix`
# formats them in place instead. A few seconds on two cores.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [[ "${1:-}" == "--fix" ]]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P 2 clang-format -i
  exit 0
fi
differ=$(printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P 2 sh -c 'clang-format --dry-run -Werror "$0" >/dev/null 2>&1 || echo "$0"' | sort)
if [[ -n "$differ" ]]; then
  echo "$differ"
  echo "format: $(echo "$differ" | wc -l) files differ from .clang-format; scripts/check_format.sh --fix formats them" >&2
  exit 1
fi
echo "format: ${#files[@]} files as .clang-format has them"
