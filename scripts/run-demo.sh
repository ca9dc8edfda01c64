#!/usr/bin/env bash
# Installs, builds, writes the demo library into demo/ and starts the viewer on it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
[ -f demo/info.dat ] || build/src/app/ganjine make-demo demo
cd demo
# The web view refuses to run as root without its sandbox switched off.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}"
exec ../build/src/app/ganjine "$@"
