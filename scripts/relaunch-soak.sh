#!/usr/bin/env bash
# Launches the game N times (default 50) on one store, as a player who comes
# back again and again. Launches vary (ads result, a scripted tap, the start
# panel skipped, run length) so the reminders' writes meet the save writer's
# commits at different moments. Every launch must end with exactly the two
# reminders scheduled and log no database error.
#   scripts/relaunch-soak.sh [N]
set -euo pipefail
cd "$(dirname "$0")/.."
N=${1:-50}
BUILD_DIR=${QUELLIX_BUILD_DIR:-build}
QUELLIX="$BUILD_DIR/quellix"
[ -x "$QUELLIX" ] || cmake --build "$BUILD_DIR" --target quellix >/dev/null
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
WORK=$(mktemp -d /tmp/quellix-relaunch-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/data"
echo '[{"at": 3.3, "tap": [0.5, 0.478]}]' > "$WORK/tap.json"
ADS=(finished skipped failed)

db_errors=0 not_two=0 failed=0
for ((i = 1; i <= N; i++)); do
  # Most launches plain, as a player opens it; the others vary the timing.
  args=(play --headless --data-dir "$WORK/data" --seconds "$((3 + i % 3))")
  [ $((i % 3)) -eq 0 ] && args+=(--ads "${ADS[i / 3 % 3]}")
  [ $((i % 4)) -eq 1 ] && args+=(--input "$WORK/tap.json")
  [ $((i % 5)) -eq 2 ] && args+=(--skip-start)
  status=0
  "$QUELLIX" "${args[@]}" >/dev/null 2>"$WORK/log.txt" || status=$?
  reminders=$("$QUELLIX" notifications --data-dir "$WORK/data" | wc -l)
  problems=()
  [ "$status" -ne 0 ] && problems+=("exit $status")
  if grep -qi '\[error\].*database' "$WORK/log.txt"; then
    db_errors=$((db_errors + 1))
    problems+=("$(grep -ci '\[error\].*database' "$WORK/log.txt") database errors")
  fi
  [ "$reminders" -ne 2 ] && { not_two=$((not_two + 1)); problems+=("$reminders reminders"); }
  if [ ${#problems[@]} -gt 0 ]; then
    failed=$((failed + 1))
    echo "launch $i (${args[*]:2}): ${problems[*]}"
    grep -i '\[error\]' "$WORK/log.txt" | head -3 | sed 's/^/  /'
  fi
done
echo "relaunch-soak: $N launches, $db_errors with database errors, $not_two without exactly 2 reminders, $failed failed"
[ "$failed" -eq 0 ]
