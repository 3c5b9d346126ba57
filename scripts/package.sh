#!/usr/bin/env bash
# Builds the Debian package from the release build and checks it as a player's machine
# would see it: the desktop entry and the AppStream metainfo pass Debian's validators,
# and the game installed into an empty root starts from another directory, finds its
# data beside itself and plays both variants headless.
#   scripts/package.sh            # leaves build/release/trivium_VERSION_ARCH.deb
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
werror=OFF
if [[ "${CI:-}" == "true" ]]; then werror=ON; fi
cmake --preset release --log-level=WARNING -DTRIVIUM_WERROR="$werror" >/dev/null
cmake --build --preset release --target trivium trivium-party quizbank trivium_man_pages
(cd build/release && cpack -G DEB >/dev/null)
deb="$(ls -t build/release/trivium_*.deb | head -n 1)"
echo "package: $deb ($(du -h "$deb" | cut -f1))"
echo "package: depends on $(dpkg-deb -f "$deb" Depends)"

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
dpkg-deb -x "$deb" "$stage/root"

# The programs as Debian's hardening checks see them: position-independent, relocations
# read-only and bound at start, the stack protector and _FORTIFY_SOURCE's checked calls in
# use, stripped, and their debug information in the -dbgsym package under their build id.
dbgsym="$(ls -t build/release/trivium-dbgsym_*.ddeb | head -n 1)"
dpkg-deb -x "$dbgsym" "$stage/dbgsym"
for program in trivium trivium-party quizbank; do
  elf="$stage/root/usr/bin/$program"
  refuse() { echo "package: /usr/bin/$program $1" >&2; exit 1; }
  readelf -hW "$elf" | grep -Eq 'Type: +DYN' || refuse "is not position-independent (PIE)"
  readelf -lW "$elf" | grep -q 'GNU_RELRO' || refuse "has no read-only relocations (RELRO)"
  readelf -dW "$elf" | grep -Eq '\(FLAGS(_1)?\).*\bNOW\b|BIND_NOW' || refuse "does not bind at start (BIND_NOW)"
  symbols="$(readelf --dyn-syms -W "$elf")"
  grep -q '__stack_chk_fail' <<<"$symbols" || refuse "has no stack protector"
  grep -Eq '__[a-z0-9_]+_chk(@|$| )' <<<"$symbols" || refuse "has no _FORTIFY_SOURCE checks"
  if readelf -SW "$elf" | grep -Eq '\.(symtab|debug_[a-z]+) '; then refuse "is not stripped"; fi
  id="$(readelf -nW "$elf" | sed -n 's/.*Build ID: *\([0-9a-f]*\).*/\1/p')"
  [[ -n "$id" ]] || refuse "has no build id"
  debug="$stage/dbgsym/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug"
  [[ -s "$debug" ]] && readelf -SW "$debug" 2>/dev/null | grep -q '\.debug_info' || refuse "has no debug information in $(basename "$dbgsym")"
done
echo "package: PIE, RELRO, BIND_NOW, stack protector and _FORTIFY_SOURCE; stripped, debug information in $(basename "$dbgsym") ($(du -h "$dbgsym" | cut -f1))"
app_id=io.trivium.Trivium
desktop-file-validate "$stage/root/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net --explain "$stage/root/usr/share/metainfo/$app_id.metainfo.xml"
for size in 16x16 32x32 48x48 128x128 256x256 512x512; do
  test -s "$stage/root/usr/share/icons/hicolor/$size/apps/$app_id.png"
done
test -s "$stage/root/usr/share/icons/hicolor/scalable/apps/$app_id.svg"
man -l "$stage/root/usr/share/man/man6/trivium.6.gz" >/dev/null
man -l "$stage/root/usr/share/man/man1/quizbank.1.gz" >/dev/null
man -l "$stage/root/usr/share/man/man6/trivium-party.6.gz" >/dev/null

# The installed programs, started from elsewhere with no hint of the source tree; the
# player's files go to the XDG places of a home of the test's own.
home="$stage/home"
mkdir -p "$home"
for variant in list random; do
  (cd "$stage" && env -u TRIVIUM_ASSETS HOME="$home" XDG_DATA_HOME= XDG_CACHE_HOME= \
     "$stage/root/usr/bin/trivium" --headless --variant "$variant" --seed 7 \
     --script "$root/packaging/linux/installed_$variant.trv" >"$stage/$variant.out") || {
    cat "$stage/$variant.out"; echo "package: the installed game failed the $variant script" >&2; exit 1; }
  if grep -q '"log":"error"' "$stage/$variant.out"; then
    grep '"log":"error"' "$stage/$variant.out"; echo "package: the installed game logged an error" >&2; exit 1
  fi
done
# The runner's screenshots of the installed game are the ones the metainfo names under
# the project's page (TRIVIUM_HOMEPAGE/screenshots/): published with each release.
mkdir -p build/package/screenshots && cp "$stage"/*.png build/package/screenshots/
test -s "$home/.local/share/trivium/prefs.json" || { echo "package: no preferences in the XDG data place" >&2; exit 1; }
"$stage/root/usr/bin/quizbank" check --werror --assets "$stage/root/usr/share/trivium" \
  "$stage/root/usr/share/trivium/banks/general.xml" >/dev/null
# The installed party server finds its pages beside itself and serves the join page.
python3 - "$stage/root/usr/bin/trivium-party" <<'PY'
import subprocess, sys, urllib.request
server = subprocess.Popen([sys.argv[1], "--port", "0"], stdout=subprocess.PIPE, text=True, env={"PATH": "/usr/bin:/bin"})
try:
    line = server.stdout.readline()
    address = line.split("join at ")[1].strip()
    with urllib.request.urlopen(address, timeout=10) as page:
        assert page.status == 200 and b"Join a party" in page.read(), "no join page"
finally:
    server.terminate()
    server.wait(10)
PY
echo "package: validators pass; the installed game plays both variants; the installed party server serves its pages"

# On a CI machine where we are root: the real thing, as a player installs and removes it.
if [[ ( "${CI:-}" == "true" || -n "${TRIVIUM_PACKAGE_INSTALL:-}" ) && $(id -u) -eq 0 ]]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -qq -o DPkg::Lock::Timeout=300 "$root/$deb" >/dev/null
  dpkg -L trivium | sort >"$stage/files"
  test -f /usr/share/applications/io.trivium.Trivium.desktop
  (cd / && trivium --version >/dev/null)
  apt-get purge -y -qq -o DPkg::Lock::Timeout=300 trivium >/dev/null
  left=""
  while read -r path; do
    if [[ -f "$path" || -L "$path" ]]; then left+=" $path"; fi
  done <"$stage/files"
  if [[ -n "$left" ]]; then echo "package: removing left files behind:$left" >&2; exit 1; fi
  echo "package: apt-get installs it and removes it without a trace"
fi
