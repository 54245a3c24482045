#!/usr/bin/env bash
# Installs the Debian packages Corvan needs to build, test and run.
# Runs apt-get update once, and only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libfluidsynth-dev
  libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  timgm6mb-soundfont fonts-arphic-uming
  fonts-dejavu-core fonts-ipafont-mincho fonts-nanum
  xvfb xauth libx11-dev xdotool
  ccache libasound2-dev
  libgettextpo-dev gettext
  fonttools   # pyftsubset: the web site's Chinese face cut down to the characters it uses
  dpkg-dev lintian
  appstream librsvg2-bin desktop-file-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
