#!/usr/bin/env bash
# The game's window as a desktop sees it, in a real X server (Xvfb): its class is the
# desktop entry's id (the entry's StartupWMClass), so a dock puts it under the entry's icon,
# and it carries the game's icon itself.
#   window_identity.sh TRIVIUM DESKTOP_FILE
set -euo pipefail
trivium="$(realpath "$1")"
desktop="$(realpath "$2")"
for tool in xvfb-run xprop xwininfo; do
  command -v "$tool" >/dev/null || { echo "window_identity: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
class="$(sed -n 's/^StartupWMClass=//p' "$desktop")"
[[ "$class" == "io.trivium.Trivium" ]] || { echo "window_identity: the entry's StartupWMClass is \"$class\"" >&2; exit 1; }
work="$(mktemp -d "${TMPDIR:-/tmp}/trivium-window.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cat >"$work/look.sh" <<'LOOK'
set -u
"$TRIVIUM" --data-dir "$WORK/data" >"$WORK/game.log" 2>&1 &
game=$!
id=""
for _ in $(seq 1 200); do
  id="$(xwininfo -root -tree 2>/dev/null | awk '/"Trivium"/ {print $1; exit}')"
  [[ -n "$id" ]] && break
  sleep 0.1
done
status=0
if [[ -z "$id" ]]; then
  echo "window_identity: no window named Trivium appeared" >&2
  status=1
else
  xprop -id "$id" WM_CLASS >"$WORK/class"
  xprop -id "$id" -notype _NET_WM_ICON | head -c 200 >"$WORK/icon"
fi
kill "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
exit "$status"
LOOK
TRIVIUM="$trivium" WORK="$work" xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/look.sh"
echo "window_identity: $(cat "$work/class")"

grep -q '"io.trivium.Trivium", "io.trivium.Trivium"' "$work/class" ||
  { echo "window_identity: the window's class is not the entry's" >&2; exit 1; }
# xprop draws the icon it finds, after its size.
grep -q 'Icon (128 x 128)' "$work/icon" ||
  { echo "window_identity: no 128 x 128 icon on the window: $(head -c 80 "$work/icon")" >&2; exit 1; }
echo "window_identity: the window is the desktop entry's, with its icon"
