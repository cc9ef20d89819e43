#!/usr/bin/env bash
# Builds the web build's libraries with emscripten, once, into a prefix
# outside the work tree, from Debian's source packages (emscripten's own
# ports cannot be fetched here). Prints the prefix. The prefix is keyed by
# the emscripten version and this file, so a changed recipe builds anew.
# Each library's sources are compiled straight with emcc, as emscripten's
# ports do: their configure scripts would try hundreds of programs, each a
# full emcc link, and cost more than the compiling.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache="${QUELLIX_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quellix-web}"
# sed, not head: head's early exit can kill emcc with SIGPIPE under pipefail.
emver="$(emcc --version | sed -n 1p | grep -o '[0-9]\+\.[0-9]\+\.[0-9]\+' | sed -n 1p)"
recipe="$(sha256sum "$here/libs.sh" | cut -c1-12)"
prefix="$cache/libs-emscripten-$emver-$recipe"
if [ -f "$prefix/done" ]; then
  echo "$prefix"
  exit 0
fi
# One build at a time (work trees and CI runs share the cache); the one that
# waited finds the prefix done.
mkdir -p "$cache"
exec 9>"$cache/libs.lock"
flock 9
if [ -f "$prefix/done" ]; then
  echo "$prefix"
  exit 0
fi
jobs="${QUELLIX_JOBS:-$(nproc)}"
work="$cache/src-$emver-$recipe"
out="$prefix.tmp"
rm -rf "$work" "$out"
mkdir -p "$work" "$out"/{lib,include/SDL2,obj}
log="$work/build.log"
echo "Building the web libraries into $prefix (log: $log)" >&2
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"   # emcc's acorn under NodeSource's node
cd "$work"
fail() { echo "web libraries: $1 failed; see $log" >&2; tail -20 "$log" >&2; exit 1; }
# Sources from Debian (needs the deb-src entry scripts/web/setup.sh adds).
apt-get source --download-only --only-source libsdl2 libsdl2-mixer bullet sqlite3 >>"$log" 2>&1 || fail "apt-get source"
for dsc in *.dsc; do dpkg-source --no-check -x "$dsc" >>"$log" 2>&1 || fail "unpacking $dsc"; done
src() { ls -d "$work"/$1-[0-9]*/ | sed -n 1p; }

# compile LIB FLAGS... -- FILES...: objects in parallel, then one archive.
compile() {
  local lib=$1; shift
  local flags=()
  while [ "$1" != "--" ]; do flags+=("$1"); shift; done
  shift
  local dir="$out/obj/$lib"
  mkdir -p "$dir"
  printf '%s\n' "$@" | awk -v d="$dir" '{o=$0; gsub("/","_",o); print $0 "\t" d "/" o ".o"}' >"$dir.list"
  # Library code is not ours to warn about: -w.
  cut -f1,2 "$dir.list" | tr '\t' '\n' | xargs -P "$jobs" -n 2 sh -c 'emcc -c "$0" -o "$1" -O2 -w '"${flags[*]}"' || exit 255' \
    >>"$log" 2>&1 || fail "compiling $lib"
  emar rcs "$out/lib/lib$lib.a" $(cut -f2 "$dir.list") >>"$log" 2>&1 || fail "archiving $lib"
}

# SDL2, single-threaded (so no SharedArrayBuffer and no isolation headers):
# its emscripten configuration and the drivers that configuration names.
sdl="$(src libsdl2)"
cp "$sdl"/include/*.h "$out/include/SDL2/"
sdl_files=()
for d in . atomic audio audio/emscripten audio/dummy audio/disk cpuinfo dynapi events file filesystem/emscripten \
    haptic haptic/dummy joystick joystick/emscripten joystick/virtual libm loadso/dlopen locale locale/emscripten \
    misc misc/emscripten power power/emscripten render render/opengles2 render/software sensor sensor/dummy stdlib \
    thread thread/generic timer timer/unix video video/emscripten video/dummy video/yuv2rgb; do
  for f in "$sdl/src/$d"/*.c; do sdl_files+=("$f"); done
done
compile SDL2 -I"$sdl/include" -- "${sdl_files[@]}"

# SDL2_mixer: WAV only (the game's clips are WAV).
mix="$(src libsdl2-mixer)"
cp "$mix/include/SDL_mixer.h" "$out/include/SDL2/"
compile SDL2_mixer -DMUSIC_WAV -I"$out/include/SDL2" -I"$mix/src" -I"$mix/src/codecs" -- \
  "$mix"/src/*.c "$mix/src/codecs/music_wav.c" "$mix/src/codecs/load_aiff.c" "$mix/src/codecs/load_voc.c" \
  "$mix/src/codecs/mp3utils.c"

# Bullet: the three libraries the game links, nothing of the demos.
bul="$(src bullet)/src"
(cd "$bul" && find . -name '*.h' -exec cp --parents {} "$out/include/" \;)
for l in LinearMath BulletCollision BulletDynamics; do
  mapfile -t files < <(find "$bul/$l" -name '*.cpp' | sort)
  compile "$l" -I"$bul" -- "${files[@]}"
done

# SQLite: the amalgamation, single-threaded, no extensions to load. No WAL:
# its shared memory cannot be mapped between connections here, so the
# journal is the rollback one (journal_mode=WAL then answers "delete").
sq="$(src sqlite3)"
(cd "$sq" && ./configure >>"$log" 2>&1 && make sqlite3.c >>"$log" 2>&1) || fail "making sqlite3.c"
cp "$sq/sqlite3.h" "$out/include/"
compile sqlite3 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL -- "$sq/sqlite3.c"

ls *.dsc >"$out/versions.txt"
rm -rf "$out/obj"
touch "$out/done"
rm -rf "$prefix"
mv "$out" "$prefix"
rm -rf "$work"
echo "$prefix"
