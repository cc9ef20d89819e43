#!/usr/bin/env python3
"""Measures the game's sound levels with sox.

First every file of assets/sounds: its peak and RMS level (sox stats). Then
the loudest moments of real play: each winning tap of tests/fixtures/levels/
solutions.json for the levels named (level indices; default the first level
and the first with a bomb, glass and a vortex) is played headless, the sound
events it makes are mixed at their frames and volumes by sox, and the mix's
peak is measured: above 0 dBFS it would clip.

    scripts/sound_levels.py [LEVEL_INDEX...]     (needs sox and build/quellix)
"""
import json
import os
import sqlite3
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SOUNDS = os.path.join(ROOT, "assets", "sounds")


def stats(path):
    out = subprocess.run(["sox", path, "-n", "stats"], capture_output=True, text=True, check=True).stderr
    values = {}
    for line in out.splitlines():
        if line.startswith("Pk lev dB") or line.startswith("RMS lev dB"):
            values[line[:3].strip()] = float(line.split()[-1])
    return values


def sound_events(level, tap, seconds, work):
    data = os.path.join(work, "data%d" % level)
    os.makedirs(data, exist_ok=True)
    db = sqlite3.connect(os.path.join(data, "quellix.db"))
    db.execute("CREATE TABLE IF NOT EXISTS key_values (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)")
    for key in ("LEVEL", "MAX_LEVEL"):
        db.execute("INSERT OR REPLACE INTO key_values VALUES (?, ?)", (key, level))
    db.commit()
    script = os.path.join(work, "tap%d.json" % level)
    with open(script, "w") as f:
        json.dump([{"at": 6.5, "tap": tap}], f)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    run = subprocess.run([os.path.join(ROOT, "build", "quellix"), "play", "--headless", "--skip-start", "--events",
                          "--data-dir", data, "--input", script, "--seconds", str(seconds)],
                         cwd=ROOT, env=env, capture_output=True, text=True, check=True)
    events = [json.loads(l) for l in run.stdout.splitlines() if l.startswith("{")]
    return [e for e in events if e.get("kind") == "sound"]


def mixed_peak(events, work, name):
    """The peak of every sound of `events` played at its time and volume, mixed by sox."""
    parts = []
    for k, e in enumerate(events):
        part = os.path.join(work, "%s_%d.wav" % (name, k))
        subprocess.run(["sox", "-v", str(e.get("volume", 1.0)), os.path.join(SOUNDS, e["clip"] + ".wav"), part,
                        "pad", "%.4f" % (e["frame"] / 60.0)], check=True)
        parts.append(part)
    if not parts:
        return None
    mix = os.path.join(work, name + ".wav")
    command = ["sox", "-m"] + sum((["-v", "1", p] for p in parts), []) + [mix] if len(parts) > 1 else \
        ["sox", parts[0], mix]
    subprocess.run(command, check=True)
    return stats(mix)["Pk"]


def main():
    print("%-12s %8s %8s" % ("sound", "peak dB", "RMS dB"))
    for name in sorted(os.listdir(SOUNDS)):
        if name.endswith(".wav"):
            s = stats(os.path.join(SOUNDS, name))
            print("%-12s %8.2f %8.2f" % (name[:-4], s["Pk"], s["RMS"]))
    with open(os.path.join(ROOT, "tests", "fixtures", "levels", "solutions.json")) as f:
        solutions = json.load(f)
    levels = [int(a) for a in sys.argv[1:]] or [0, 10, 20, 30]
    print("\n%-6s %-40s %s" % ("level", "sounds", "mixed peak dB"))
    with tempfile.TemporaryDirectory() as work:
        for level in levels:
            events = sound_events(level, solutions["levels"][level]["win"], solutions["seconds"], work)
            peak = mixed_peak(events, work, "level%d" % level)
            clips = sorted({e["clip"] for e in events})
            print("%-6d %-40s %s" % (level + 1, ",".join(clips), "%.2f" % peak if peak is not None else "-"))


if __name__ == "__main__":
    main()
