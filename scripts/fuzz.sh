#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs each for SECONDS
# (default 60) on a seed corpus made from the shipped assets. A crash leaves
# its input in build-fuzz/findings/HARNESS/ and the script exits 1.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-60}
BUILD_DIR=${QUELLIX_FUZZ_BUILD_DIR:-build-fuzz}
HARNESSES=(fuzz_scene fuzz_settings fuzz_input_script fuzz_localization fuzz_level_pack)

export CCACHE_BASEDIR="$PWD" CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE=-O1 -DCMAKE_CXX_FLAGS_RELEASE=-O1 -DQUELLIX_FUZZ=ON \
  -DQUELLIX_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" --parallel "${QUELLIX_JOBS:-$(nproc)}" --target "${HARNESSES[@]}"

# Seeds: what the game ships, per loader.
seed() {  # harness, files...
  local dir="$BUILD_DIR/corpus/$1"; shift
  mkdir -p "$dir"
  for f in "$@"; do [ -f "$f" ] && cp "$f" "$dir/$(echo "$f" | tr '/' '_')"; done
}
seed fuzz_scene assets/scenes/*.json assets/scenes/levels/*.json assets/prefabs/*.json tests/fixtures/game/*.json
seed fuzz_settings assets/settings/*.json assets/physics/*.json
seed fuzz_localization assets/localization/*.csv
mkdir -p "$BUILD_DIR/corpus/fuzz_input_script" "$BUILD_DIR/corpus/fuzz_level_pack"
printf '%s' '[{"at": 0.5, "tap": [0.5, 0.6]}, {"at": 1, "drag": [[0.1, 0.2], [0.8, 0.9]], "duration": 0.3}, {"at": 2, "key": "Escape"}, {"at": 3, "press": "Play"}, {"at": 4, "mouse": "back"}]' \
  > "$BUILD_DIR/corpus/fuzz_input_script/seed.json"
python3 - "$BUILD_DIR/corpus/fuzz_level_pack/seed.json" <<'PY'
import json, sys
def find(o):
    if isinstance(o, dict):
        for k, v in o.items():
            if k == "_levelsScenes": return v
            r = find(v)
            if r is not None: return r
    elif isinstance(o, list):
        for x in o:
            r = find(x)
            if r is not None: return r
levels = find(json.load(open("assets/scenes/game.json"))) or []
json.dump({"type": "LevelPack", "_levelsScenes": levels}, open(sys.argv[1], "w"))
PY

status=0
for h in "${HARNESSES[@]}"; do
  findings="$BUILD_DIR/findings/$h"
  mkdir -p "$findings"
  echo "== $h: ${SECONDS_EACH}s"
  if ! "$BUILD_DIR/tests/fuzz/$h" -max_total_time="$SECONDS_EACH" -dict=tests/fuzz/json.dict -max_len=65536 \
      -rss_limit_mb=2048 -timeout=10 -artifact_prefix="$findings/" -print_final_stats=1 \
      "$BUILD_DIR/corpus/$h" >"$findings/log.txt" 2>&1; then
    echo "$h found a crash:"; tail -40 "$findings/log.txt"; status=1
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$findings/log.txt" | sed "s/^/  /" || true
done
exit $status
