#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian package needed to build, run and test Orvoca.
# Quick when everything is already there: apt is only asked when a package is missing.
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build g++ pkg-config clang-format clang-tidy
  # Qt 6: widgets, network, multimedia, platform plugins (xcb and offscreen)
  qt6-base-dev qt6-multimedia-dev qt6-qpa-plugins libqt6svg6 qt6-image-formats-plugins
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-alsa
  # scheme files
  libsqlite3-dev sqlite3
  # data backup archives
  libarchive-dev
  # X11 automation library
  libx11-dev libxtst-dev libxi-dev libxext-dev libxfixes-dev x11-utils
  # speech recognition and synthesis
  libpocketsphinx-dev libsphinxbase-dev pocketsphinx pocketsphinx-en-us sphinxbase-utils
  espeak-ng libespeak-ng-dev sox
  # voice training: bw and mllr_solve adapt the acoustic model to a speaker
  sphinxtrain
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb openbox xdotool desktop-file-utils
  # starts programs from desktop entries as file managers do (the reader's menu entry)
  libglib2.0-bin
  # a private sound server with a pipe-fed microphone (speech tests)
  pulseaudio pulseaudio-utils
  # Chinese user interface
  fonts-wqy-microhei qt6-translations-l10n
  # the Debian package (CPack, dpkg-shlibdeps) and its test
  dpkg-dev desktop-file-utils file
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
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
