#!/usr/bin/env bash
# Builds the Debian package (build/ganjine_VERSION_ARCH.deb): only what it holds is built, then
# CPack installs that into its own folder and asks dpkg-shlibdeps for the dependencies.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target ganjine ganjine_page_engine ganjine_manual
(cd build && cpack -G DEB)
ls "$PWD"/build/ganjine_*.deb
