#!/usr/bin/env python3
"""The report of every level, its curve and docs/levels.md, from one command.

    python3 scripts/level_report.py [--jobs 3] [--out build/levels]
    python3 scripts/level_report.py --report build/verify/report.json --check

Runs `quellix solve` on every level of assets/build.json at the grid of
assets/settings/level_rules.json (the grid `quellix verify` judges), which
writes report.json, the heat maps and summary.png to --out; then draws the
share of moving taps that win, level by level, to docs/levels_curve.png and
writes docs/levels.md around it: per level what it teaches (its LevelRoot's
"teaches") and how many of its winning taps set that off, and the rules it is
let off for now (assets/settings/level_rules.json "exemptions"). Needs the
build (scripts/setup.sh).

--report FILE takes the taps of a run already made (`quellix verify --out DIR`
writes one at the same grid and tap time) instead of solving again; --check
writes nothing and fails, showing the difference, when docs/levels.md or its
chart is not what this run gives (.ci/run does that).
"""
import difflib
import tempfile
import argparse
import json
import os
import struct
import subprocess
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

# What each block of ten teaches; the doc says it beside the table.
BLOCKS = [
    (1, 10, "towers that must fall, blue blocks that must stay and block a careless shot, grey blocks either way"),
    (11, 20, "bombs, then chains of bombs (one blast sets off the next)"),
    (21, 30, "glass that breaks when the ball hits it, then glass with what came before"),
    (31, 40, "vortex pairs"),
    (41, 60, "mixes, the hardest last"),
]


def read_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


# --- what a level asks (as LevelGoal counts it) and what it is made of ---

def level_objects(path, seen=0):
    """Each object of a level with its prefab's components merged under the level's overrides."""
    if seen > 8:
        return
    for o in read_json(path).get("objects", []):
        yield from _walk(o, seen)


def _walk(o, depth):
    comps = {}
    if "prefab" in o:
        for p in level_objects(os.path.join(ROOT, o["prefab"]), depth + 1):
            for c in p["components"].values():
                comps.setdefault(c["type"], dict(c))
            break  # the prefab's root carries the components that count
    for c in o.get("components", []):
        comps.setdefault(c["type"], {}).update(c)
    for ov in o.get("overrides", []):
        if ov.get("path", "") == "":
            comps.setdefault(ov["type"], {"type": ov["type"]}).update(ov.get("fields", {}))
    yield {"prefab": os.path.splitext(os.path.basename(o.get("prefab", "")))[0], "components": comps,
           "scale": o.get("transform", {}).get("scale", [1, 1, 1])}
    for child in o.get("children", []):
        yield from _walk(child, depth)


ENTITIES = ("Entity", "BombEntity", "DestroyOnBallHitEntity", "VortexEntity")


def describe(path, terms):
    must_fall = must_stay = 0
    uses, stands = set(), []
    for o in level_objects(path):
        name = o["prefab"]
        for kind in ("bomb", "glass", "vortex", "heavy", "light", "bouncy", "wall"):
            if kind in name:
                uses.add(kind)
        if name in ("stand", "pedestal"):
            stands.append(o["scale"][0])
        for t in ENTITIES:
            e = o["components"].get(t)
            if e is None or e.get("_dontCareAboutFall", False):
                continue
            if e.get("_mustFall", True):
                must_fall += 1
            else:
                must_stay += 1
    if must_fall and must_stay:
        term = "GOAL_FALL_KEEP"
    elif must_fall:
        term = "GOAL_FALL"
    elif must_stay:
        term = "GOAL_KEEP"
    else:
        term = "GOAL_ANY"
    if len(stands) > 1:
        uses.add("%d stands" % len(stands))
    elif stands:
        uses.add("stand %.1f" % stands[0])
    return terms.get(term, term), must_fall, must_stay, ", ".join(sorted(uses))


def english_terms():
    import csv
    out = {}
    with open(os.path.join(ROOT, "assets", "localization", "terms.csv"), encoding="utf-8") as f:
        for row in csv.reader(f):
            if len(row) > 1:
                out[row[0]] = row[1]
    return out


# --- a small chart, drawn by hand into a PNG (as scripts/make_assets.py does) ---

DIGITS = {  # 3x5 bitmaps, rows top to bottom
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001001001001",
    "8": "111101111101111", "9": "111101111001111", "%": "101001010100101",
}


class Canvas:
    def __init__(self, w, h, color):
        self.w, self.h = w, h
        self.px = [list(color) for _ in range(w * h)]

    def rect(self, x0, y0, x1, y1, color):
        for y in range(max(0, int(y0)), min(self.h, int(y1))):
            for x in range(max(0, int(x0)), min(self.w, int(x1))):
                self.px[y * self.w + x] = list(color)

    def text(self, x, y, s, color, scale=2):
        for ch in s:
            bits = DIGITS.get(ch)
            if bits:
                for i, b in enumerate(bits):
                    if b == "1":
                        cx, cy = x + (i % 3) * scale, y + (i // 3) * scale
                        self.rect(cx, cy, cx + scale, cy + scale, color)
            x += 4 * scale

    def png(self):
        rows = b"".join(b"\x00" + bytes(v for p in self.px[y * self.w:(y + 1) * self.w] for v in p)
                        for y in range(self.h))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def chart(shares, free_levels, max_share, first_share):
    """Bars of the win share per level; limit lines (None: not drawn); bands per block of ten."""
    n = max(1, len(shares))
    bar = max(4, min(14, 600 // n))
    left, right, top, bottom = 44, 10, 10, 26
    w, h = left + bar * n + right, 230
    plot = h - top - bottom
    c = Canvas(w, h, (255, 255, 255))
    y_of = lambda share: top + plot * (1 - min(share, 1.0))
    for b in range(0, n, 10):
        if (b // 10) % 2 == 0:
            c.rect(left + b * bar, top, left + min(n, b + 10) * bar, top + plot, (242, 244, 248))
    for share, color in ((max_share, (222, 84, 76)), (first_share, (70, 170, 100))):
        if share is None:
            continue
        y = int(y_of(share))
        for x in range(left, left + bar * n, 6):
            c.rect(x, y, x + 3, y + 1, color)
    for i, s in enumerate(shares):
        color = (190, 196, 206) if i < free_levels else (242, 107, 56)
        x = left + i * bar
        c.rect(x + 1, y_of(s), x + bar - 1, top + plot, color)
    c.rect(left, top + plot, left + bar * n, top + plot + 1, (60, 64, 80))
    c.rect(left - 1, top, left, top + plot + 1, (60, 64, 80))
    for share in (0.0, first_share, max_share, 1.0):
        if share is None:
            continue
        label = "%d%%" % round(share * 100)
        c.text(left - 6 - 8 * len(label), int(y_of(share)) - 5, label, (60, 64, 80))
    for i in range(n):
        if i == 0 or (i + 1) % 10 == 0:
            label = str(i + 1)
            c.text(left + i * bar + bar // 2 - 4 * len(label) + 1, top + plot + 8, label, (60, 64, 80))
    return c.png()


# --- the doc ---

def percent(x):
    return "%.1f %%" % (x * 100)


RULES = """## What verify asks

`quellix verify` taps a %(cols)dx%(rows)d grid %(tap)g s after each level appears, and again %(shifts)s frames
later, and refuses a level that breaks one of these (names as verify prints them):

- **winnable**: some tap wins. **still before a tap**: nothing moves faster than the rest speed for %(still)g s.
- **every tap decided**: every tap that launches the ball ends in a win or a loss within 30 s; a level whose
  ball and objects all lie still is decided even when the ball has not fallen (a tap that an interface
  button or the ball itself takes launches nothing: "no launch", never a loss).
- **stable outcomes**: a tap one or two frames later gives the same result on at least %(agree)s of the cells.
- **not won by chance**: at most %(maxmoving)s of the taps that move something win, except in the first %(free)d
  levels and in the first level of each mechanic.
- **a winning region**: at least %(region)d winning cells side by side. **no win without touching** a level object.
- **teaches** / **mechanics that matter**: a level with bombs, glass or vortexes says on its LevelRoot what it
  teaches (`"teaches": ["glass"]`: `bomb`, `glass`, `vortex`, or `back` for the pieces at the back of the
  arrangement), and at least %(taught)s of its winning taps set that off (a bomb goes off, glass breaks, a vortex
  hands an object on, a piece standing %(back)s m or more behind the front-most one moves).
- **on screen**: every level object, as its meshes' bounds, lies inside the view and the safe area at 9:16,
  9:19.5 with a notch, 3:4 and 16:9, with the camera the game fits to that screen (the banner's room included).
- **distinct**: no two levels nearer than %(distance)s by the layout distance: every piece under the level root
  is matched to the nearest piece of the same prefab in the other level, the gap being how far its centre moved
  plus how much its scale changed (metres, at most 1.5, and 1.5 when the other level has no such piece); the
  gaps of both levels' pieces are averaged, weighed by each piece's mean scale, so a wall or a stand counts for
  more than a block. One block moved by a metre in a level of ten pieces is about 0.1.
- **first ... level easy**: the first level that teaches a mechanic wins on at least %(first)s of the taps that
  hit anything (a stand or a wall too, not only the taps that move a piece).

`assets/settings/level_rules.json` holds the figures and an `exemptions` list: a level let off a rule by name,
with the reason, which verify prints as EXEMPT every time it runs. The last column below lists them.
"""


def curve_notes(rows):
    """Where the curve misses its aim today, in plain lines (none when it keeps to it)."""
    notes = []
    hit = [r["hit"] for r in rows]
    for start in range(40, len(rows), 10):  # the mixes, from level 41
        before = sum(hit[start - 3:start]) / 3
        for i in range(start, min(start + 3, len(rows))):
            if hit[i] > 2 * before + 0.02:
                notes.append("level %s starts its block at %s, against %s for the last three levels before it" %
                             (rows[i]["level"], percent(hit[i]), percent(before)))
    for r in rows:
        if r["hit"] < 0.03:
            notes.append("level %s is near-impossible: %s of the taps that hit anything win" % (r["level"], percent(r["hit"])))
    if not notes:
        return []
    return ["Where the curve misses its aim today:", ""] + ["- " + n for n in notes] + [""]


def write_doc(path, chart_name, rows, rules, command):
    lines = ["# Levels", "",
             "Written by `%s` (it runs `quellix solve` on every level of" % command,
             "`assets/build.json`; run it again after adding or changing a level). The curve is the share of the",
             "taps that hit anything (the ball met a level object, a stand or a wall) and win, on the %dx%d grid" %
             (rules["grid"][0], rules["grid"][1]),
             "of taps that `quellix verify` tries %g s after the level appears; the table gives the share of the taps" %
             rules["tapTime"],
             "that move something as well. The aim: within each block of ten the share falls, with bumps; a",
             "mixed block starts near where the block before it ended; the first level of each mechanic is easy.",
             "Grey bars: the first %d levels." % rules["freeLevels"], "",
             "![Share of hitting taps that win, by level](%s)" % chart_name, ""]
    lines += curve_notes(rows)
    lines += [RULES % {"cols": rules["grid"][0], "rows": rules["grid"][1], "tap": rules["tapTime"],
                       "shifts": " and ".join(str(f) for f in rules.get("frameShifts", [1, 2])),
                       "still": rules.get("stillSeconds", 3.0),
                       "agree": percent(rules.get("minFrameAgreement", 0.98)).replace(".0 ", " "),
                       "maxmoving": percent(rules["maxMovingWinShare"]).replace(".0 ", " "),
                       "free": rules["freeLevels"], "region": rules.get("minRegionCells", 3),
                       "taught": percent(rules.get("minTaughtWinShare", 0.8)).replace(".0 ", " "),
                       "back": 0.9, "distance": rules.get("minLayoutDistance", 0.62),
                       "first": percent(rules.get("firstOfMechanicMinShare", 0.2)).replace(".0 ", " ")}]
    lines += ["| Levels | What they teach |", "|---|---|"]
    lines += ["| %d-%d | %s |" % (a, b, what) for a, b, what in BLOCKS if a <= len(rows)]
    lines += ["", "| Level | Idea | Goal line | Made with | Teaches | Wins that use it | Hitting taps that win | "
              "Moving taps that win | Winning regions | Let off |",
              "|---|---|---|---|---|---|---|---|---|---|"]
    for r in rows:
        taught = "%d of %d" % (r["taught"], r["wins"]) if r["teaches"] else "-"
        lines.append("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |" % (
            r["level"], r["idea"], r["goal"], r["uses"], ", ".join(r["teaches"]) or "-", taught,
            percent(r["hit"]), percent(r["moving"]), r["regions"], ", ".join(r["exempt"]) or "-"))
    lines += ["", "The report itself (report.json, one heat map per level, summary.png) is left in the `--out` folder.", ""]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def check(doc, fresh_doc, chart_path, fresh_chart):
    """0 when the committed doc and chart are what this run wrote, else 1 with the difference."""
    def read(path, mode):
        if not os.path.exists(path):
            return "" if mode == "r" else b""
        with open(path, mode, **({"encoding": "utf-8"} if mode == "r" else {})) as f:
            return f.read()
    old, new = read(doc, "r"), read(fresh_doc, "r")
    stale = []
    if old != new:
        stale.append(os.path.relpath(doc, ROOT))
        sys.stdout.writelines(difflib.unified_diff(old.splitlines(True), new.splitlines(True),
                                                   os.path.relpath(doc, ROOT), "fresh run"))
    if read(chart_path, "rb") != read(fresh_chart, "rb"):
        stale.append(os.path.relpath(chart_path, ROOT))
    if stale:
        print("stale: %s; run python3 scripts/level_report.py and commit the result" % ", ".join(stale))
        return 1
    print("%s is up to date" % os.path.relpath(doc, ROOT))
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--quellix", default=os.path.join(ROOT, "build", "quellix"))
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "levels"))
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--doc", default=os.path.join(ROOT, "docs", "levels.md"))
    ap.add_argument("--chart", default=os.path.join(ROOT, "docs", "levels_curve.png"))
    ap.add_argument("--report", help="report.json of a solve or verify run to use instead of solving")
    ap.add_argument("--check", action="store_true", help="fail when the doc or chart differs from this run")
    args = ap.parse_args()

    rules = {"grid": [10, 16], "tapTime": 3.0, "freeLevels": 3, "maxMovingWinShare": 0.4}
    rules.update(read_json(os.path.join(ROOT, "assets", "settings", "level_rules.json")))
    scenes = read_json(os.path.join(ROOT, "assets", "build.json"))["scenes"][2:]
    env = dict(os.environ)
    env.setdefault("SDL_VIDEODRIVER", "offscreen")
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    solve = [args.quellix, "solve"] + scenes + ["--grid", "%dx%d" % tuple(rules["grid"]),
                                                "--tap-time", str(rules["tapTime"]), "--jobs", str(args.jobs),
                                                "--out", args.out]
    if args.report:
        status = 0
        report = read_json(args.report)
        # Shares from another grid or tap time would not be the page's.
        if list(report.get("grid", [])) != list(rules["grid"]) or report.get("tapTime") != rules["tapTime"]:
            print("%s: grid %s at %s s, but docs/levels.md is made at %s at %s s" %
                  (args.report, report.get("grid"), report.get("tapTime"), rules["grid"], rules["tapTime"]))
            return 1
        by_file = {l.get("level"): l for l in report.get("levels", [])}
        missing = [s for s in scenes if s not in by_file]
        if missing:
            print("%s: no result for %s" % (args.report, ", ".join(missing)))
            return 1
        report["levels"] = [by_file[s] for s in scenes]
    else:
        status = subprocess.run(solve, cwd=ROOT, env=env, stdout=subprocess.DEVNULL).returncode
        report = read_json(os.path.join(args.out, "report.json"))

    ideas = {}
    solutions = os.path.join(ROOT, "tests", "fixtures", "levels", "solutions.json")
    if os.path.exists(solutions):
        ideas = {l["scene"]: l.get("idea", "") for l in read_json(solutions).get("levels", [])}
    terms = english_terms()
    rows = []
    for scene, level in zip(scenes, report["levels"]):
        name = os.path.splitext(os.path.basename(scene))[0]
        goal, _, _, uses = describe(os.path.join(ROOT, scene), terms)
        exempt = sorted(rules.get("exemptions", {}).get(name, {}).keys())
        rows.append({"level": name.replace("level_", ""), "idea": ideas.get(name, ""), "goal": goal, "uses": uses,
                     "moving": level.get("movingWinShare", 0.0), "all": level.get("winShare", 0.0),
                     "hit": level.get("hitWinShare", 0.0), "teaches": level.get("teaches", []),
                     "taught": level.get("winsUsingTaught", 0),
                     "wins": sum(1 for t in level.get("tapsTried", []) if t.get("result") == "win"),
                     "regions": level.get("winningRegions", {}).get("count", 0), "exempt": exempt})
    doc, chart_path = args.doc, args.chart
    if args.check:
        fresh = tempfile.mkdtemp(prefix="levels-check-")
        doc, chart_path = os.path.join(fresh, os.path.basename(doc)), os.path.join(fresh, os.path.basename(chart_path))
    with open(chart_path, "wb") as f:
        # The limit of verify's chance rule is on moving taps, so only the first-level line is drawn.
        f.write(chart([r["hit"] for r in rows], rules["freeLevels"], None, rules.get("firstOfMechanicMinShare", 0.2)))
    write_doc(doc, os.path.relpath(args.chart, os.path.dirname(args.doc)), rows, rules,
              "python3 scripts/level_report.py")
    if args.check:
        return check(args.doc, doc, args.chart, chart_path)
    print("wrote %s, %s and %s/report.json" % (os.path.relpath(args.doc, ROOT), os.path.relpath(args.chart, ROOT),
                                                os.path.relpath(args.out, ROOT)))
    return status


if __name__ == "__main__":
    sys.exit(main())
