#!/usr/bin/env bash
# Installs the engine layer and the toolkit from the release build into a
# temporary prefix, builds examples/standalone against that package alone,
# and runs it headless: its spawner, the bus, the pool, the timer, a press
# on the debug menu and the fade must all show on the events stream.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${QUELLIX_BUILD_DIR:-build}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$BUILD_DIR" --prefix "$prefix" >/dev/null
export CCACHE_BASEDIR="$PWD"
cmake -S examples/standalone -B "$prefix/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build "$prefix/build" >/dev/null
cd "$prefix/build"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ./standalone run assets/scenes/standalone.json --headless \
  --frames 180 --dt 0.0166666667 --events --input assets/pause.json >events.jsonl 2>log.txt ||
  { cat log.txt; exit 1; }
python3 - events.jsonl <<'PY'
import json, sys
events = [json.loads(line) for line in open(sys.argv[1])]
kinds = [e["kind"] for e in events]
spawned = [e["count"] for e in events if e["kind"] == "crate_spawned"]
paused = [e for e in events if e["kind"] == "spawner"]
faults = []
if spawned != list(range(1, 9)): faults.append(f"crates spawned {spawned}, expected 1..8 (every 0.2 s until the pause at 1.47 s)")
if not paused or not paused[0]["paused"]: faults.append("the debug menu's Spawner/Pause did not pause the spawner")
if "faded_in" not in kinds: faults.append("the fade never finished")
if faults: sys.exit("standalone: " + "; ".join(faults))
print(f"standalone: {len(spawned)} crates, paused from the debug menu, faded in")
PY
