#!/usr/bin/env bash
# Installs what Ganjine needs to build, run and test on Debian 12. Does nothing when all of
# it is already installed.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-declarative-dev qt6-webengine-dev qt6-multimedia-dev libqt6sql6-sqlite qt6-tools-dev
  qt6-image-formats-plugins
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-plugins-ugly gstreamer1.0-libav gstreamer1.0-tools gstreamer1.0-plugins-base-apps
  libsimpleini-dev libsqlite3-dev libicu-dev libbenchmark-dev libgtest-dev
  xvfb xauth x11-apps imagemagick xdotool
  dbus at-spi2-core
  libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  fonts-noto-core fonts-farsiweb
  mdbtools mdbtools-dev
  dpkg-dev desktop-file-utils appstream groff-base gzip
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
