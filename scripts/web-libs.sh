#!/usr/bin/env bash
# Builds the C libraries the engine links for the web (SDL2, FreeType, SDL2_ttf, SDL2_image)
# from Debian's source packages with emscripten, each into build-web/libs/<name>-<version>/.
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

# build_lib NAME SOURCE-PACKAGE CMAKE-ARGS...: configures, builds and installs with emcmake.
build_lib() {
  local name=$1 pkg=$2
  shift 2
  local version prefix src
  version=$(source_version "$pkg")
  [ -n "$version" ] || { echo "web-libs: no source package $pkg" >&2; exit 1; }
  prefix=$LIBS/$name-${version//:/_}
  PREFIXES+=("$prefix")
  if [ -f "$prefix/.built" ]; then
    echo "web-libs: $name $version already built"
    return
  fi
  echo "web-libs: building $name $version"
  src=$(fetch_source "$pkg" "$version")
  rm -rf "$OUT/libs-build/$name" "$prefix"
  local prefix_path
  prefix_path=$(IFS=';'; echo "${PREFIXES[*]}")
  nice -n 5 emcmake cmake -S "$src" -B "$OUT/libs-build/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix_path" \
    -DCMAKE_FIND_ROOT_PATH="$prefix_path" \
    -DCMAKE_C_FLAGS="$EMFLAGS" -DBUILD_SHARED_LIBS=OFF "$@" >"$OUT/libs-build/$name.log" 2>&1 ||
    { tail -n 30 "$OUT/libs-build/$name.log" >&2; exit 1; }
  nice -n 5 cmake --build "$OUT/libs-build/$name" -j"$JOBS" >>"$OUT/libs-build/$name.log" 2>&1 ||
    { tail -n 30 "$OUT/libs-build/$name.log" >&2; exit 1; }
  cmake --install "$OUT/libs-build/$name" >>"$OUT/libs-build/$name.log" 2>&1
  rm -rf "$OUT/libs-build/$name"
  touch "$prefix/.built"
}

# SDL2: video, events and joysticks for the canvas; no threads (the page must not need
# SharedArrayBuffer), no audio (the page plays music and sounds itself).
build_lib SDL2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
  -DSDL_PTHREADS=OFF -DSDL_AUDIO=OFF -DSDL_ASSEMBLY=OFF -DSDL_CPUINFO=OFF

# FreeType without its optional decoders: the engine's fonts are plain TrueType/OpenType.
build_lib freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

build_lib SDL2_ttf libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_INSTALL=ON

# SDL2_image only writes the PNG screenshots; its built-in encoder needs no libpng.
build_lib SDL2_image libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_INSTALL=ON

{
  echo "# Written by scripts/web-libs.sh: where the web build's libraries are installed."
  echo "set(CORVAN_WEB_LIB_PREFIXES"
  for p in "${PREFIXES[@]}"; do echo "  \"$p\""; done
  echo ")"
} >"$LIBS/web-libs.cmake"
echo "web-libs: done"
