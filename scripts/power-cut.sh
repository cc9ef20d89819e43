#!/usr/bin/env bash
# Power cuts without pulling a plug: records the write and sync trace of a
# save soak with strace, rebuilds N file states a power cut could have left
# (scripts/power_cut.py says how) and opens each with the game. Every state
# must start, pass the integrity check, move nothing aside and hold at least
# the last values reported as committed. A control run rebuilt as if no sync
# had happened must fail, or the check proves nothing.
#   scripts/power-cut.sh [N]      (default 100; QUELLIX_POWER_CUT_SEED repeats a run)
set -euo pipefail
cd "$(dirname "$0")/.."
N=${1:-100}
CONTROL=${QUELLIX_POWER_CUT_CONTROL:-50}
SEED=${QUELLIX_POWER_CUT_SEED:-$RANDOM}
JOBS=${QUELLIX_JOBS:-2}
BUILD_DIR=${QUELLIX_BUILD_DIR:-build}
[ -x "$BUILD_DIR/tests/store_soak" ] || cmake --build "$BUILD_DIR" --target store_soak >/dev/null
[ -x "$BUILD_DIR/quellix" ] || cmake --build "$BUILD_DIR" --target quellix >/dev/null
WORK=$(mktemp -d /tmp/quellix-power-cut-XXXXXX)
[ -n "${QUELLIX_POWER_CUT_KEEP:-}" ] || trap 'rm -rf "$WORK"' EXIT

# 300 saves of 21 keys through the save writer, from an empty folder, so every
# byte of the store is in the trace.
strace -f -y -xx -s 1048576 -o "$WORK/trace" \
  -e trace=openat,pwrite64,write,fsync,fdatasync,ftruncate,unlink,unlinkat,rename,renameat,renameat2 \
  "$BUILD_DIR/tests/store_soak" "$WORK/data" async 20 300 >"$WORK/events.jsonl"

open_each() {  # the game on every state, JOBS at a time
  export QUELLIX="$BUILD_DIR/quellix" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
  find "$1" -mindepth 1 -maxdepth 1 -type d -print0 | xargs -0 -P "$JOBS" -I{} sh -c \
    '"$QUELLIX" play --headless --seconds 3 --data-dir "$1" >/dev/null 2>"$1/game.log"; echo $? >"$1/game.status"' _ {}
}

echo "power-cut: seed $SEED"
python3 scripts/power_cut.py states "$WORK/trace" "$WORK/data" "$WORK/states" "$N" "$SEED"
open_each "$WORK/states"
status=0
python3 scripts/power_cut.py check "$WORK/states"/state-* >"$WORK/report.txt" || status=1
head -5 "$WORK/report.txt" | grep FAILED || true
echo "power-cut: $(tail -1 "$WORK/report.txt")"

python3 scripts/power_cut.py states "$WORK/trace" "$WORK/data" "$WORK/control" "$CONTROL" "$SEED" --ignore-syncs >/dev/null
open_each "$WORK/control"
if python3 scripts/power_cut.py check "$WORK/control"/state-* >"$WORK/control.txt"; then
  echo "power-cut: the control run (syncs ignored) passed: the check cannot tell a lost commit"
  status=1
fi
echo "power-cut: control with syncs ignored (must fail): $(tail -1 "$WORK/control.txt")"
exit $status
