#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, when any is missing.
# ccache speeds up rebuilds; clang and its runtime libraries build the fuzz programs; lld links the
# sanitizer builds in CI; locales-all gives the tests their decimal-comma locales (de_DE.UTF-8,
# pl_PL.UTF-8). The install test checks the desktop entry, the metadata and the file types with
# desktop-file-utils, appstream and xdg-utils (whose type query on a plain X display is mimetype
# from libfile-mimeinfo-perl), and watches the installed program's windows with python3-xlib and
# xprop (x11-utils); dpkg-dev finds the Debian package's dependencies (dpkg-shlibdeps); lintian
# checks the Debian packages.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libminizip-dev
  qt6-base-dev libqt6opengl6-dev
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri
  libxlsxwriter-dev libcurl4-openssl-dev
  xvfb xauth
  fonts-dejavu-core
  zip unzip python3
  poppler-utils
  locales-all
  desktop-file-utils appstream xdg-utils shared-mime-info libfile-mimeinfo-perl python3-xlib x11-utils
  dpkg-dev lintian
  ccache clang libclang-rt-14-dev lld
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
