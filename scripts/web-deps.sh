#!/usr/bin/env bash
# Builds the C libraries of the browser build (zlib, libpng, freetype, SDL2, SDL2_image,
# SDL2_ttf, SDL2_mixer) to WebAssembly from Debian's own source packages, with Debian's
# emscripten. Emscripten's ports would download their sources at build time; these
# machines reach no network but Debian's and npm's, so the sources come through apt.
#
# The result is a prefix under build/web-deps/prefix (headers, static libraries, CMake
# packages). Each library is rebuilt only when its key (its Debian version, the emcc
# version, this script and its patch) changes, so a second build costs a second.
#
#   scripts/web-deps.sh            build what is missing, print the prefix
#   WEB_DEPS_CACHE=DIR             keep the libraries in DIR instead (build/web-deps
#                                  becomes a link to it), e.g. to share them between clones
#   WEB_DEPS_JOBS=N                parallel jobs (default: the cores this process may use)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
self="$root/scripts/web-deps.sh"
patches="$root/scripts/web-deps"

# The versions Debian ships (bookworm, as the desktop build's -dev packages). Where the
# archive has replaced a version by a security update of the same upstream release, the
# newest revision of that release is taken instead (see FetchSource).
SOURCES=(
  "zlib=1:1.2.13.dfsg-1"
  "libpng1.6=1.6.39-2+deb12u5"
  "freetype=2.12.1+dfsg-5+deb12u4"
  "libsdl2=2.26.5+dfsg-1"
  "libsdl2-image=2.6.3+dfsg-1"
  "libsdl2-ttf=2.20.1+dfsg-2"
  "libsdl2-mixer=2.6.2+dfsg-2"
)

log() { echo "web-deps: $*" >&2; }
die() { echo "web-deps: error: $*" >&2; exit 1; }

SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi

# ---- Tools ---------------------------------------------------------------------------
InstallTools() {
  local missing=() p
  for p in emscripten emscripten-doc dpkg-dev cmake ninja-build xz-utils; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  log "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq >/dev/null
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# apt-get source needs a deb-src entry. Debian's images ship only binary entries, so one is
# added beside each Debian one: same URIs, suites, components and key, Types: deb-src.
AddSourceEntries() {
  local list=/etc/apt/sources.list.d/debian.sources
  local out=/etc/apt/sources.list.d/trivium-deb-src.sources
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return 0
  fi
  [[ -f $list ]] || die "no $list to take the Debian entry from; add a deb-src entry for it by hand"
  log "adding deb-src entries ($out)"
  awk 'BEGIN { RS = ""; ORS = "\n\n" }
       /(^|\n)Types:[ \t]*deb[ \t]*(\n|$)/ { sub(/Types:[ \t]*deb/, "Types: deb-src"); print }' "$list" \
    | $SUDO tee "$out" >/dev/null
  [[ -s $out ]] || die "found no 'Types: deb' entry in $list"
  $SUDO apt-get update -qq >/dev/null
}

# ---- Sources -------------------------------------------------------------------------
# Unpacks source package $1 at version $2 (Debian's patches applied) into $3.
FetchSource() {
  local pkg=$1 version=$2 dest=$3
  local upstream=${version#*:}
  upstream=${upstream%-*}
  local candidates
  # The pinned version first, then the other revisions of the same upstream release.
  candidates=$( { echo "$version"
                  apt-cache showsrc "$pkg" 2>/dev/null | awk '/^Version:/ { print $2 }' \
                    | grep -F -- "$upstream-" | sort -u -r -V; } | awk '!seen[$0]++')
  local tmp
  tmp=$(mktemp -d "$dest.fetch.XXXXXX")
  local v
  for v in $candidates; do
    if (cd "$tmp" && apt-get source -qq --only-source "$pkg=$v" >"$tmp/apt.log" 2>&1); then
      [[ $v == "$version" ]] || log "$pkg $version is gone from the archive; using $v"
      local dir
      dir=$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -n1)
      [[ -n $dir ]] || die "apt-get source $pkg=$v unpacked nothing"
      rm -rf "$dest"
      mv "$dir" "$dest"
      echo "$v" >"$dest/.debian-version"
      rm -rf "$tmp"
      return 0
    fi
    rm -rf "${tmp:?}"/*
  done
  cat "$tmp/apt.log" >&2 || true
  rm -rf "$tmp"
  die "could not fetch the source of $pkg $version (is there a deb-src entry?)"
}

# ---- Builds --------------------------------------------------------------------------
# Every library goes through the same CMake build: Release, static, installed to $prefix,
# finding the others there.
CMakeBuild() {
  local src=$1 name=$2
  shift 2
  local bdir="$work/build/$name"
  rm -rf "$bdir"
  emcmake cmake -S "$src" -B "$bdir" -G Ninja --log-level=WARNING \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    "$@" >"$work/logs/$name.configure.log" 2>&1 \
    || { tail -n 40 "$work/logs/$name.configure.log" >&2; die "configuring $name failed"; }
  emmake cmake --build "$bdir" -j "$jobs" >"$work/logs/$name.build.log" 2>&1 \
    || { tail -n 40 "$work/logs/$name.build.log" >&2; die "building $name failed"; }
  cmake --install "$bdir" >"$work/logs/$name.install.log" 2>&1 \
    || { tail -n 40 "$work/logs/$name.install.log" >&2; die "installing $name failed"; }
  rm -rf "$bdir"
}

# zlib through its own configure: its CMake file wants the Windows resource file that
# Debian's source package leaves out.
Build_zlib() {
  (cd "$1" && emconfigure ./configure --static --prefix="$prefix" >"$work/logs/zlib.configure.log" 2>&1) \
    || { tail -n 40 "$work/logs/zlib.configure.log" >&2; die "configuring zlib failed"; }
  emmake make -C "$1" -j "$jobs" libz.a >"$work/logs/zlib.build.log" 2>&1 \
    || { tail -n 40 "$work/logs/zlib.build.log" >&2; die "building zlib failed"; }
  emmake make -C "$1" install >"$work/logs/zlib.install.log" 2>&1 \
    || { tail -n 40 "$work/logs/zlib.install.log" >&2; die "installing zlib failed"; }
}

Build_libpng1_6() {
  CMakeBuild "$1" libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"
}

# Outlines only: the game's fonts are TrueType files, so none of the optional codecs.
# Its gzip module takes the zlib built above (its own copy would clash with it at link).
Build_freetype() {
  CMakeBuild "$1" freetype -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"
}

Build_libsdl2() {
  CMakeBuild "$1" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
}

# PNG and JPEG through the stb loaders built into SDL2_image: no libjpeg to port.
Build_libsdl2_image() {
  CMakeBuild "$1" sdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_BMP=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
    -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
}

Build_libsdl2_ttf() {
  CMakeBuild "$1" sdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"
}

# The game's sounds are WAV files, which SDL2_mixer reads itself.
Build_libsdl2_mixer() {
  CMakeBuild "$1" sdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OGG=OFF -DSDL2MIXER_OPUS=OFF
}

# ---- Main ----------------------------------------------------------------------------
InstallTools

work="$root/build/web-deps"
if [[ -n ${WEB_DEPS_CACHE:-} ]]; then
  mkdir -p "$WEB_DEPS_CACHE" "$root/build"
  cache=$(cd "$WEB_DEPS_CACHE" && pwd)
  if [[ ! -L $work || $(readlink "$work") != "$cache" ]]; then
    rm -rf "$work"
    ln -s "$cache" "$work"
  fi
fi
mkdir -p "$work/src" "$work/logs" "$work/stamps"
prefix="$work/prefix"
jobs=${WEB_DEPS_JOBS:-$(nproc)}

# Two builds at once (two clones sharing one cache) wait for each other.
exec 9>"$work/.lock"
flock 9

emcc_version=$(emcc --version 2>/dev/null | head -n1)
recipe_hash=$( { cat "$self"; find "$patches" -type f -print0 2>/dev/null | sort -z | xargs -0 -r cat; \
                 echo "$emcc_version"; } | sha256sum | cut -c1-16)

# A library's key covers the ones built before it, so rebuilding zlib rebuilds libpng too.
chain=$recipe_hash
started=$(date +%s)
built=0
sources_added=0
for entry in "${SOURCES[@]}"; do
  pkg=${entry%%=*}
  version=${entry#*=}
  chain=$(echo "$chain $entry" | sha256sum | cut -c1-16)
  stamp="$work/stamps/$pkg"
  if [[ -f $stamp && $(cat "$stamp") == "$chain" ]]; then continue; fi
  if ((!sources_added)); then AddSourceEntries; sources_added=1; fi
  # Everything after a changed library is rebuilt, so its stamp must go now.
  rm -f "$stamp"
  # A fresh unpack for every build, so a changed patch never meets a patched tree.
  src="$work/src/$pkg"
  log "fetching $pkg $version"
  FetchSource "$pkg" "$version" "$src"
  patch_file="$patches/$pkg.patch"
  if [[ -f $patch_file ]]; then
    patch -d "$src" -p1 --quiet <"$patch_file" || die "$patch_file does not apply"
  fi
  log "building $pkg $(cat "$src/.debian-version")"
  t0=$(date +%s)
  "Build_${pkg//[-.]/_}" "$src"
  echo "$chain" >"$stamp"
  rm -rf "$src"
  log "built $pkg in $(($(date +%s) - t0)) s"
  built=$((built + 1))
done

# nlohmann-json is header-only: Debian's headers (scripts/setup.sh installs them) serve
# the browser build as they are, from the prefix so that no host header comes along.
if [[ ! -f $prefix/include/nlohmann/json.hpp || /usr/include/nlohmann/json.hpp -nt $prefix/include/nlohmann/json.hpp ]]; then
  [[ -f /usr/include/nlohmann/json.hpp ]] || die "nlohmann-json3-dev is missing (scripts/setup.sh installs it)"
  mkdir -p "$prefix/include"
  rm -rf "$prefix/include/nlohmann"
  cp -r /usr/include/nlohmann "$prefix/include/nlohmann"
fi

if ((built)); then log "built $built libraries in $(($(date +%s) - started)) s into $prefix"; fi
echo "$prefix"
