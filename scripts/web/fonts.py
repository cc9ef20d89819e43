#!/usr/bin/env python3
"""Subsets the two DejaVu fonts to what the game can show, for the web build.

Usage: fonts.py OUT_DIR. Keeps every character found in the game's texts
(assets/**/*.csv and *.json) and the ranges of web/font_ranges.txt; prints
the sizes before and after, and how many of the kept Arabic forms the full
font has (all of them must survive the subset)."""
import os
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
FONTS = "/usr/share/fonts/truetype/dejavu"


def ranges():
    out = set()
    with open(os.path.join(ROOT, "web", "font_ranges.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.split("#")[0].strip()
            if line:
                a, b = line.split("-")
                out.update(range(int(a, 16), int(b, 16) + 1))
    return out


def text_characters():
    out = set()
    for base, _, files in os.walk(os.path.join(ROOT, "assets")):
        for name in files:
            if name.endswith((".csv", ".json")):
                with open(os.path.join(base, name), encoding="utf-8") as f:
                    out.update(ord(c) for c in f.read() if ord(c) >= 0x20)
    return out


def main():
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    keep = ranges() | text_characters()
    unicodes = os.path.join(out_dir, "unicodes.txt")
    with open(unicodes, "w") as f:
        f.write(",".join("U+%04X" % c for c in sorted(keep)))
    from fontTools.ttLib import TTFont  # Debian's fonttools
    for name in ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf"):
        src, dst = os.path.join(FONTS, name), os.path.join(out_dir, name)
        subprocess.run(["pyftsubset", src, "--unicodes-file=" + unicodes, "--output-file=" + dst,
                        "--layout-features=*", "--no-hinting", "--desubroutinize", "--drop-tables+=FFTM"], check=True)
        full = set(TTFont(src).getBestCmap())
        kept = set(TTFont(dst).getBestCmap())
        lost = (keep & full) - kept
        arabic = {c for c in keep & full if 0x0600 <= c <= 0x06FF or 0xFB50 <= c <= 0xFEFF}
        print("%s: %d -> %d bytes, %d glyphs kept, Arabic %d/%d%s" % (
            name, os.path.getsize(src), os.path.getsize(dst), len(kept), len(arabic & kept), len(arabic),
            "" if not lost else ", LOST %d" % len(lost)))
        if lost:
            sys.exit("fonts.py: the subset lost characters the full font has")
    os.remove(unicodes)


if __name__ == "__main__":
    main()
