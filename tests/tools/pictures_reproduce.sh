#!/usr/bin/env bash
# The picture generator, run into a folder of its own for a few pictures, writes the
# committed ones byte for byte: flags in vertical and in weighted horizontal stripes, a
# Nordic cross and a disc, and an avatar (the transparent kind). The whole set takes a minute and a half, so
# a sample stands for it here; a change to the generator's shared drawing code (the stripes,
# the shapes, the rasteriser, the PNG writer) shows in these.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
sample=(Images/flags/france Images/flags/latvia Images/flags/sweden Images/flags/japan avatars/avatar_1)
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
