#!/usr/bin/env bash
# Shared by ./play and ./test: install what is missing, configure, build.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libgl1-mesa-dri
  libbullet-dev libglm-dev nlohmann-json3-dev libsqlite3-dev libstb-dev
  fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev ccache
  clang libclang-rt-14-dev sox strace)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

BUILD_DIR=${QUELLIX_BUILD_DIR:-build}
# The web build and its browser test (scripts/web/setup.sh) come along, except
# in sanitizer and fuzz builds; QUELLIX_WEB=0 leaves them out, 1 asks for them.
web=${QUELLIX_WEB:-auto}
if [ "$web" = auto ]; then
  case "${QUELLIX_CMAKE_ARGS:-}" in *QUELLIX_SANITIZE=ON*|*QUELLIX_SANITIZE=thread*|*QUELLIX_FUZZ=ON*) web=0 ;; *) web=1 ;; esac
fi
WEB_BUILD_DIR=${QUELLIX_WEB_BUILD_DIR:-build-web}
# The build preset (Debug, Release, Master) decides the toolkit's compile-time symbols.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUELLIX_BUILD_PRESET="${QUELLIX_BUILD_PRESET:-Debug}" \
  -DQUELLIX_WEB_TEST="$([ "$web" = 1 ] && echo ON || echo OFF)" -DQUELLIX_WEB_BUILD_DIR="$PWD/$WEB_BUILD_DIR" \
  ${QUELLIX_CMAKE_ARGS:-} >/dev/null
# ccache shares objects between build folders (sanitizer builds, work trees).
export CCACHE_BASEDIR="$PWD" CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
cmake --build "$BUILD_DIR" --parallel "${QUELLIX_JOBS:-$(nproc)}"
[ "$web" = 1 ] && QUELLIX_WEB_BUILD_DIR="$WEB_BUILD_DIR" scripts/web/setup.sh --test-client
exit 0
