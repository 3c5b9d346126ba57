#!/usr/bin/env bash
# Installs what the build, the game and the tests need from Debian's packages.
# Idempotent and quiet when everything is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcurl4-openssl-dev libpugixml-dev libexpat1-dev libpng-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libboost-dev libqrencode-dev
  xvfb xauth x11-utils sox python3 appstream desktop-file-utils dpkg-dev man-db
  librsvg2-bin  # rsvg-convert: tools/make_country_banks.py rasterises the flags, a test checks them
  libgl1-mesa-dri  # the GL driver a window under Xvfb draws with (the sanitizer tests keep it loaded)
)

# The browser build needs more: emscripten (and its documentation), and Chromium with
# its driver for the tests. scripts/web-deps.sh builds the libraries.
if [[ "${1:-}" == "--web" ]]; then
  PACKAGES+=(emscripten emscripten-doc dpkg-dev xz-utils chromium chromium-driver)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}" >&2
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq >/dev/null
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
