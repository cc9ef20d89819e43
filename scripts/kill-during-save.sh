#!/usr/bin/env bash
# SIGKILLs a program saving the store at random moments, N times (default
# 200), half on the save writer thread's path and half on the old path on
# the calling thread. After every kill the store must pass SQLite's
# integrity check, hold one whole generation (never a mix), and hold at
# least the last generation the run reported as saved.
#   scripts/kill-during-save.sh [N]
set -euo pipefail
cd "$(dirname "$0")/.."
N=${1:-200}
BUILD_DIR=${QUELLIX_BUILD_DIR:-build}
SOAK="$BUILD_DIR/tests/store_soak"
[ -x "$SOAK" ] || cmake --build "$BUILD_DIR" --target store_soak >/dev/null
WORK=$(mktemp -d /tmp/quellix-kill-XXXXXX)
trap 'rm -rf "$WORK"' EXIT

failures=0
for ((i = 1; i <= N; i++)); do
  mode=$([ $((i % 2)) -eq 0 ] && echo sync || echo async)
  dir="$WORK/run$i"
  mkdir -p "$dir"
  "$SOAK" "$dir" "$mode" 20 >"$dir/events.jsonl" 2>"$dir/log.txt" &
  pid=$!
  # Random moment: 20 to 400 ms into the run, so some kills land in the first saves.
  sleep "0.$(printf '%03d' $((20 + RANDOM % 380)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if ! python3 - "$dir" "$mode" <<'PY'
import json, sqlite3, sys
d, mode = sys.argv[1], sys.argv[2]
kind = "store_committed" if mode == "async" else "store_save"
reported = 0
for line in open(d + "/events.jsonl", errors="replace"):
    try:
        e = json.loads(line)
    except ValueError:
        continue  # the last line may be cut by the kill
    if e.get("kind") == kind:
        reported = max(reported, e["values"]["GENERATION"])
db = sqlite3.connect(d + "/quellix.db")  # killed before the first open: an empty store
check = db.execute("PRAGMA integrity_check").fetchone()[0]
try:
    rows = dict(db.execute("SELECT key, value FROM key_values").fetchall())
except sqlite3.OperationalError:
    rows = {}  # killed before the table was made
gens = set(rows.values())
problems = []
if check != "ok": problems.append("integrity check: " + check)
if rows and len(gens) != 1: problems.append("a mix of generations: %s" % sorted(gens)[:5])
gen = rows.get("GENERATION", 0)
if gen < reported: problems.append("generation %d on disk, %d reported saved" % (gen, reported))
if rows and len(rows) != 21: problems.append("%d keys" % len(rows))
print("%s reported %d, on disk %d" % (mode, reported, gen) + ("; " + "; ".join(problems) if problems else ""))
sys.exit(1 if problems else 0)
PY
  then
    failures=$((failures + 1))
    echo "kill $i ($mode) FAILED; kept in /tmp/quellix-kill-failed-$i"; cp -r "$dir" "/tmp/quellix-kill-failed-$i" || true
  fi
  rm -rf "$dir"
done > "$WORK/report.txt"
awk '/^async/{a++} /^sync/{s++} /FAILED/{f++} END{printf "kill-during-save: %d kills (%d writer thread, %d old path), %d failed\n", a+s, a, s, f}' "$WORK/report.txt"
head -4 "$WORK/report.txt"
grep FAILED -B1 "$WORK/report.txt" || true
[ "$failures" -eq 0 ]
