#!/usr/bin/env bash
# Builds the C libraries the engine links for the web (SDL2, FreeType, SDL2_ttf, SDL2_image)
# from Debian's source packages with emscripten, each into build-web/libs/<name>-<version>/
# (lib/ and include/).
# Emscripten's own ports download from the net, so they are not used. A library whose folder
# holds a stamp is not built again; emscripten's system libraries are cached under
# build-web/em-cache, so they too are compiled once.
#
# Writes build-web/libs/web-libs.cmake: the install prefixes for the engine's configure step.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${WEB_BUILD:-$ROOT/build-web}
LIBS=$OUT/libs
SOURCES=$OUT/sources
JOBS=${JOBS:-2}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export EM_CACHE=$OUT/em-cache
# Debian's emscripten ships its system libraries prebuilt in a frozen cache; a copy of it that
# may grow holds the variants the engine needs beyond those.
export EM_FROZEN_CACHE=""
if [ ! -f "$EM_CACHE/sysroot_install.stamp" ]; then
  mkdir -p "$EM_CACHE"
  cp -a /usr/share/emscripten/cache/. "$EM_CACHE/"
  rm -f "$EM_CACHE/cache.lock"
fi
mkdir -p "$LIBS" "$SOURCES" "$OUT/libs-build"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive

# Packages for this step: the compiler, and dpkg-source to unpack the sources.
need=()
for p in emscripten dpkg-dev cmake; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q "${need[@]}"
fi

# apt-get source needs a deb-src line; bookworm's main archive is the one the desktop uses.
if ! grep -rqs -e '^deb-src' -e '^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  $SUDO tee /etc/apt/sources.list.d/corvan-deb-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  $SUDO apt-get update -q
fi

source_version() {
  apt-cache showsrc "$1" | awk '/^Version:/ {print $2}' | sort -V | tail -n1
}

# Unpacks the source package into $SOURCES (once) and prints the source folder.
fetch_source() {
  local pkg=$1 version=$2
  local upstream=${version#*:}
  upstream=${upstream%-*}
  local dir
  dir=$(find "$SOURCES" -maxdepth 1 -type d -name "*-${upstream}" 2>/dev/null | head -n1)
  if [ -z "$dir" ]; then
    (cd "$SOURCES" && apt-get source -q --only-source "$pkg=$version" >&2)
    dir=$(find "$SOURCES" -maxdepth 1 -type d -name "*-${upstream}" | head -n1)
  fi
  echo "$dir"
}

EMFLAGS="-O2"
PREFIXES=()

# start_lib NAME SOURCE-PACKAGE: sets $version, $prefix and $src; false when already built.
start_lib() {
  local name=$1 pkg=$2
  version=$(source_version "$pkg")
  [ -n "$version" ] || { echo "web-libs: no source package $pkg" >&2; exit 1; }
  prefix=$LIBS/$name-${version//:/_}
  PREFIXES+=("$prefix")
  if [ -f "$prefix/.built" ]; then
    echo "web-libs: $name $version already built"
    return 1
  fi
  echo "web-libs: building $name $version"
  src=$(fetch_source "$pkg" "$version")
  rm -rf "$OUT/libs-build/$name" "$prefix"
  mkdir -p "$OUT/libs-build/$name" "$prefix/lib" "$prefix/include"
  return 0
}

# compile_archive NAME ARCHIVE FLAGS... -- SOURCES...: each source to an object (two at a
# time), then one static archive.
compile_archive() {
  local name=$1 archive=$2
  shift 2
  local flags=()
  while [ "$1" != "--" ]; do flags+=("$1"); shift; done
  shift
  local objects=$OUT/libs-build/$name
  printf '%s\n' "$@" | nice -n 5 xargs -P "$JOBS" -I{} sh -c \
    'o="$0/$(echo "{}" | tr / _).o"; emcc -c "{}" -o "$o" "$@" || exit 255' "$objects" "${flags[@]}" \
    >>"$OUT/libs-build/$name.log" 2>&1 || { tail -n 30 "$OUT/libs-build/$name.log" >&2; exit 1; }
  emar rcs "$archive" "$objects"/*.o
}

finish_lib() {
  rm -rf "$OUT/libs-build/$1"
  touch "$prefix/.built"
}

# SDL2: compiled as emscripten's own port compiles it, from the files its configuration for
# emscripten (SDL_config_emscripten.h, chosen by SDL_config.h) asks for: video, events and
# joysticks for the canvas, no threads (the page must not need SharedArrayBuffer). A driver
# the configuration leaves out compiles to nothing, so whole folders are listed.
if start_lib SDL2 libsdl2; then
  sources=()
  for dir in . atomic audio audio/disk audio/dummy audio/emscripten cpuinfo dynapi events file filesystem/emscripten \
             haptic haptic/dummy joystick joystick/emscripten loadso/dlopen locale locale/emscripten misc \
             misc/dummy power power/emscripten render render/software render/opengles2 sensor sensor/dummy \
             stdlib thread thread/generic timer timer/unix video video/emscripten video/yuv2rgb; do
    for f in "$src/src/$dir"/*.c; do sources+=("$f"); done
  done
  compile_archive SDL2 "$prefix/lib/libSDL2.a" $EMFLAGS -w -I"$src/include" -- "${sources[@]}"
  mkdir -p "$prefix/include/SDL2"
  cp "$src"/include/*.h "$prefix/include/SDL2/"
  finish_lib SDL2
fi
SDL2_PREFIX=${PREFIXES[-1]}

# FreeType without its optional decoders: the engine's fonts are plain TrueType/OpenType.
if start_lib freetype freetype; then
  nice -n 5 emcmake cmake -S "$src" -B "$OUT/libs-build/freetype" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="$EMFLAGS" -DBUILD_SHARED_LIBS=OFF \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON >"$OUT/libs-build/freetype.log" 2>&1 &&
    nice -n 5 cmake --build "$OUT/libs-build/freetype" -j"$JOBS" >>"$OUT/libs-build/freetype.log" 2>&1 &&
    cmake --install "$OUT/libs-build/freetype" >>"$OUT/libs-build/freetype.log" 2>&1 ||
    { tail -n 30 "$OUT/libs-build/freetype.log" >&2; exit 1; }
  finish_lib freetype
fi
FREETYPE_PREFIX=${PREFIXES[-1]}

# SDL2_ttf: one file on FreeType, without HarfBuzz.
if start_lib SDL2_ttf libsdl2-ttf; then
  compile_archive SDL2_ttf "$prefix/lib/libSDL2_ttf.a" $EMFLAGS -w -I"$SDL2_PREFIX/include/SDL2" \
    -I"$FREETYPE_PREFIX/include/freetype2" -- "$src/SDL_ttf.c"
  mkdir -p "$prefix/include/SDL2"
  cp "$src/SDL_ttf.h" "$prefix/include/SDL2/"
  finish_lib SDL2_ttf
fi

# SDL2_image only writes the PNG shots, with its own encoder (miniz): no format is loaded
# through it, so no image library is needed.
if start_lib SDL2_image libsdl2-image; then
  image_sources=()
  for f in "$src"/IMG*.c; do image_sources+=("$f"); done
  compile_archive SDL2_image "$prefix/lib/libSDL2_image.a" $EMFLAGS -w -I"$SDL2_PREFIX/include/SDL2" \
    -DSDL_IMAGE_SAVE_PNG=1 -DUSE_STBIMAGE -- "${image_sources[@]}"
  mkdir -p "$prefix/include/SDL2"
  cp "$src/SDL_image.h" "$prefix/include/SDL2/"
  finish_lib SDL2_image
fi

{
  echo "# Written by scripts/web-libs.sh: where the web build's libraries are installed."
  echo "set(CORVAN_WEB_LIB_PREFIXES"
  for p in "${PREFIXES[@]}"; do echo "  \"$p\""; done
  echo ")"
} >"$LIBS/web-libs.cmake"
echo "web-libs: done"
