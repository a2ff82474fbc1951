#!/usr/bin/env bash
# Installs what building and running need (scripts/setup.sh), then what the tests need on top:
# GoogleTest, clang for the fuzzing build, a virtual screen and screenshots, PDF and metafile
# readers, the desktop-entry and MIME tools, and the Debian packaging tools with lintian.
set -euo pipefail
here="$(dirname "$0")"
bash "$here/setup.sh"
source "$here/install-packages.sh"
install_packages \
  libgtest-dev libgmock-dev \
  clang libclang-rt-dev \
  xvfb xauth imagemagick xdotool \
  poppler-utils libreoffice-draw-nogui \
  desktop-file-utils shared-mime-info \
  dpkg-dev file lintian
