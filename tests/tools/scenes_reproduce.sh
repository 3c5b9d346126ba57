#!/usr/bin/env bash
# The scene generators, run into a folder of their own, write the committed scenes byte for
# byte: a hand edit of a scene that the generator does not know of (or a generator change
# whose scene was not written again) fails here.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
python3 "$root/tools/make_scenes.py" "$out" >/dev/null
python3 "$root/tools/make_random_scene.py" "$out" >/dev/null
status=0
for scene in "$out"/*.json; do
  name="$(basename "$scene")"
  if ! cmp -s "$scene" "$root/assets/scenes/$name"; then
    echo "assets/scenes/$name differs from what its generator writes:" >&2
    diff -u "$root/assets/scenes/$name" "$scene" | head -n 20 >&2 || true
    status=1
  fi
done
exit "$status"
