#!/usr/bin/env bash
# The country generator, run from the pinned data in third_party/ into a folder of its own,
# writes the committed flags, the Flags bank and the generated sections of the World
# Capitals and Geography banks byte for byte, so that what ships is what the data say.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
if ! command -v rsvg-convert >/dev/null; then
  echo "rsvg-convert is missing (librsvg2-bin; scripts/setup.sh installs it)" >&2
  exit 1
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
python3 "$root/tools/make_country_banks.py" --out "$out" >/dev/null
status=0
for bank in flags capitals geography; do
  if ! cmp -s "$out/assets/banks/$bank.xml" "$root/assets/banks/$bank.xml"; then
    echo "assets/banks/$bank.xml differs from what make_country_banks.py writes:" >&2
    diff "$out/assets/banks/$bank.xml" "$root/assets/banks/$bank.xml" | head -20 >&2 || true
    status=1
  fi
done
written="$(cd "$out/assets/Images/flags" && ls)"
committed="$(cd "$root/assets/Images/flags" && ls)"
if [[ "$written" != "$committed" ]]; then
  echo "assets/Images/flags/ holds other files than make_country_banks.py writes:" >&2
  diff <(echo "$written") <(echo "$committed") >&2 || true
  status=1
fi
for flag in $written; do
  if ! cmp -s "$out/assets/Images/flags/$flag" "$root/assets/Images/flags/$flag"; then
    echo "assets/Images/flags/$flag differs from what make_country_banks.py writes" >&2
    status=1
  fi
done
exit "$status"
