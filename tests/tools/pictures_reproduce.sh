#!/usr/bin/env bash
# The picture generator, run into a folder of its own for a few pictures, writes the
# committed ones byte for byte: landmarks (rectangles, polygons, ellipses and discs on a
# sky), a category tile and an avatar (the transparent kinds). The whole set takes a while,
# so a sample stands for it here; a change to the generator's shared drawing code (the
# shapes, the rasteriser, the PNG writer) shows in these. The flags come from
# tools/make_country_banks.py, which country_banks_reproduce.sh checks.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
sample=(Images/landmarks/temple_of_heaven Images/landmarks/colosseum Images/categories/flags avatars/avatar_1)
names=()
for picture in "${sample[@]}"; do names+=("$(basename "$picture")"); done
python3 "$root/tools/make_pictures.py" "$out" "${names[@]}" >/dev/null
status=0
for picture in "${sample[@]}"; do
  if [[ ! -f "$out/$picture.png" ]]; then
    echo "make_pictures.py wrote no $picture.png" >&2
    status=1
  elif ! cmp -s "$out/$picture.png" "$root/assets/$picture.png"; then
    echo "assets/$picture.png differs from what make_pictures.py writes" >&2
    status=1
  fi
done
exit "$status"
