#!/usr/bin/env bash
# Installs, builds and runs every test. Widgets run offscreen; nothing needs a display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
ctest --preset default --timeout 300 "$@"
