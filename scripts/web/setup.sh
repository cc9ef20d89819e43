#!/usr/bin/env bash
# The web build: installs what is missing (emscripten, Chromium, font and
# source tools), builds the libraries once into a cached prefix
# (scripts/web/libs.sh), subsets the fonts and builds the page into
# ${QUELLIX_WEB_BUILD_DIR:-build-web}/web. With --test-client it also installs
# the browser test's client (puppeteer-core, driving Debian's chromium).
set -euo pipefail
cd "$(dirname "$0")/../.."
cache="${QUELLIX_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quellix-web}"
export QUELLIX_WEB_CACHE="$cache"

PACKAGES=(emscripten chromium fonttools tcl dpkg-dev make xz-utils gcc cmake ninja-build libglm-dev
  nlohmann-json3-dev libstb-dev fonts-dejavu-core)
command -v node >/dev/null || PACKAGES+=(nodejs)
command -v npm >/dev/null || PACKAGES+=(npm)
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The libraries come from Debian's source packages: apt needs a deb-src entry.
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "Adding a deb-src entry for bookworm (the web libraries' sources)"
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' |
    $SUDO tee /etc/apt/sources.list.d/quellix-src.sources >/dev/null
  updated=no
else
  updated=yes
fi
if [ ${#missing[@]} -gt 0 ] || [ "$updated" = no ]; then
  [ ${#missing[@]} -gt 0 ] && echo "Installing missing packages: ${missing[*]}"
  $SUDO apt-get update
  [ ${#missing[@]} -gt 0 ] && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"   # emcc's acorn under NodeSource's node

prefix="$(scripts/web/libs.sh | tail -1)"
BUILD_DIR=${QUELLIX_WEB_BUILD_DIR:-build-web}
mkdir -p "$BUILD_DIR"
BUILD_DIR="$(cd "$BUILD_DIR" && pwd)"
/usr/bin/python3 scripts/web/fonts.py "$BUILD_DIR/fonts" >/dev/null
# Optimised for size: the download is what a phone waits for, and -Os costs
# the step about a tenth of a millisecond against -O3 (bench/bench_web.cjs).
emcmake cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUELLIX_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_RELEASE="-Os -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-Os -DNDEBUG" \
  -DQUELLIX_BUILD_PRESET="${QUELLIX_BUILD_PRESET:-Debug}" -DQUELLIX_WEB_PREFIX="$prefix" \
  -DQUELLIX_WEB_FONTS="$BUILD_DIR/fonts" ${QUELLIX_WEB_CMAKE_ARGS:-} >/dev/null
export CCACHE_BASEDIR="$PWD" CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
cmake --build "$BUILD_DIR" --parallel "${QUELLIX_JOBS:-$(nproc)}"

if [ "${1:-}" = "--test-client" ] && [ ! -f "$cache/node/node_modules/puppeteer-core/package.json" ]; then
  echo "Installing the browser test's client (puppeteer-core) into $cache/node"
  mkdir -p "$cache/node"
  # puppeteer-core downloads no browser: the test drives Debian's chromium.
  (cd "$cache/node" && npm install --no-audit --no-fund --loglevel=error puppeteer-core@22 >/dev/null)
fi
