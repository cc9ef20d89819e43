#!/usr/bin/env python3
"""Synthesises the game's sounds and draws its pictures.

Everything under assets/sounds and assets/textures comes from this script:
no third-party art or sound. Run it again after changing it; the output is
deterministic, so the files only change when the script does.
"""
import math
import os
import random
import struct
import wave
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
RATE = 44100  # the mixer's own rate: clips load without resampling


# ---------------------------------------------------------------- sound

# How loud each sound is, as the RMS level of the whole file in dB below full
# scale: the sources play them at full volume, so these levels are the mix.
# UI sounds sit low, the throw and the knocks in the middle, the bomb, the
# win and the first hit on top. No file peaks above PEAK_DB, so the sounds of
# the busiest moment (a bomb: the hit, the blast and knocks in one frame)
# still mix below full scale; scripts/sound_levels.py measures both with sox.
LOUDNESS_DB = {"button": -26, "transition": -26, "launch": -22, "knock": -23, "vortex": -21, "glass": -20,
               "lose": -20, "first_hit": -19, "win": -18, "explosion": -17}
PEAK_DB = -7.0


def write_wav(name, samples):
    path = os.path.join(ROOT, "sounds", name + ".wav")
    peak = max(1e-6, max(abs(s) for s in samples))
    rms = max(1e-9, math.sqrt(sum(s * s for s in samples) / len(samples)))
    # The level asked for, unless that would peak past the ceiling.
    scale = min(10 ** (LOUDNESS_DB[name] / 20) / rms, 10 ** (PEAK_DB / 20) / peak)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * scale)) * 32767)) for s in samples))


def envelope(i, n, attack=0.01, release=0.3):
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (n - i) / (release * RATE)) if release > 0 else 1.0
    return a * r


def tone(freq, seconds, shape="sine", attack=0.005, release=0.2, decay=0.0):
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        f = freq(i / RATE) if callable(freq) else freq
        phase += 2 * math.pi * f / RATE
        if shape == "sine":
            v = math.sin(phase)
        elif shape == "tri":
            v = 2 / math.pi * math.asin(math.sin(phase))
        else:
            v = math.sin(phase) + 0.3 * math.sin(2 * phase) + 0.15 * math.sin(3 * phase)
        v *= envelope(i, n, attack, release) * math.exp(-decay * i / RATE)
        out.append(v)
    return out


def noise(seconds, seed, cutoff_from, cutoff_to, release=0.2):
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    out, y = [], 0.0
    for i in range(n):
        t = i / n
        cutoff = cutoff_from + (cutoff_to - cutoff_from) * t
        alpha = 1 - math.exp(-2 * math.pi * cutoff / RATE)
        y += alpha * (rnd.uniform(-1, 1) - y)
        out.append(y * envelope(i, n, 0.02, release) * math.sin(math.pi * t) ** 0.5)
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def delay(samples, seconds):
    return [0.0] * int(seconds * RATE) + samples


def make_sounds():
    os.makedirs(os.path.join(ROOT, "sounds"), exist_ok=True)
    write_wav("launch", mix(noise(0.35, 1, 400, 3000), tone(lambda t: 300 + 900 * t, 0.25, "tri", release=0.15)))
    write_wav("first_hit", mix(tone(lambda t: 140 * math.exp(-6 * t), 0.3, "sine", decay=9),
                               noise(0.08, 2, 2500, 600, release=0.05)))
    notes = [523.25, 659.25, 783.99, 1046.5]
    write_wav("win", mix(*[delay(tone(f, 0.5, "rich", decay=4), 0.11 * k) for k, f in enumerate(notes)]))
    write_wav("lose", mix(*[delay(tone(f, 0.45, "tri", decay=3), 0.18 * k) for k, f in enumerate([392.0, 329.63, 261.63])]))
    write_wav("transition", noise(0.5, 3, 200, 2200, release=0.25))
    write_wav("button", tone(lambda t: 1400 - 3000 * t, 0.06, "sine", attack=0.001, release=0.04))
    # A bomb: a low thump under a long noise rumble.
    write_wav("explosion", mix(tone(lambda t: 90 * math.exp(-3 * t), 0.7, "sine", decay=4),
                               noise(0.9, 4, 1800, 120, release=0.6)))
    # Glass: bright noise with a few high, quickly dying rings.
    write_wav("glass", mix(noise(0.35, 5, 6000, 3000, release=0.25),
                           *[delay(tone(f, 0.3, "sine", attack=0.001, decay=14), 0.02 * k)
                             for k, f in enumerate([2637.0, 3520.0, 4186.0])]))
    # A vortex: a rising whoosh.
    write_wav("vortex", mix(noise(0.45, 6, 300, 2500, release=0.2),
                            tone(lambda t: 220 + 700 * t, 0.4, "tri", release=0.2)))
    # A knock: short, soft and wooden, so many of them stay quiet.
    write_wav("knock", mix(tone(lambda t: 240 * math.exp(-8 * t), 0.12, "sine", attack=0.001, decay=30),
                           noise(0.03, 7, 1200, 400, release=0.02)))


# ---------------------------------------------------------------- pictures

def write_png(name, width, height, pixel):
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            r, g, b, a = pixel(x + 0.5, y + 0.5)
            row += bytes((clamp8(r), clamp8(g), clamp8(b), clamp8(a)))
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", raw) + chunk(b"IEND", b"")
    with open(os.path.join(ROOT, "textures", name + ".png"), "wb") as f:
        f.write(png)


def clamp8(v):
    return max(0, min(255, int(round(v * 255))))


def coverage(d, soft=1.0):
    """Anti-aliased inside test from a signed distance in pixels (negative inside)."""
    return max(0.0, min(1.0, 0.5 - d / soft))


def rounded_box(x, y, cx, cy, hw, hh, r):
    qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def over(dst, src):
    sa = src[3]
    da = dst[3] * (1 - sa)
    a = sa + da
    if a <= 0:
        return (0, 0, 0, 0)
    return tuple((src[i] * sa + dst[i] * da) / a for i in range(3)) + (a,)


def make_pictures():
    os.makedirs(os.path.join(ROOT, "textures"), exist_ok=True)

    # Logo mark: a ball in a ring, orange on teal, with a quarter "cut" (the Q).
    def logo(x, y):
        s = 256
        cx = cy = s / 2
        d = math.hypot(x - cx, y - cy)
        px = (0, 0, 0, 0)
        ring = coverage(abs(d - 92) - 16)
        tail = coverage(rounded_box(x, y, cx + 70, cy + 70, 38, 12, 12))
        # rotate the tail by 45 degrees
        rx = (x - cx) * math.cos(math.pi / 4) + (y - cy) * math.sin(math.pi / 4)
        ry = -(x - cx) * math.sin(math.pi / 4) + (y - cy) * math.cos(math.pi / 4)
        tail = coverage(rounded_box(rx, ry, 100, 0, 34, 13, 13))
        px = over(px, (0.10, 0.78, 0.74, max(ring, tail)))
        ball = coverage(d - 44)
        shade = 0.85 + 0.15 * (1 - min(1, math.hypot(x - cx + 14, y - cy + 14) / 60))
        px = over(px, (1.0 * shade, 0.55 * shade, 0.18 * shade, ball))
        return px
    write_png("logo", 256, 256, logo)

    # Soft vertical backgrounds for the transition cover.
    def gradient(top, bottom):
        def f(x, y):
            t = y / 512
            c = [top[i] + (bottom[i] - top[i]) * t for i in range(3)]
            # faint diagonal bands so the cover reads as moving
            band = 0.04 * (1 if int((x + y) / 48) % 2 == 0 else 0)
            return (c[0] + band, c[1] + band, c[2] + band, 1)
        return f
    write_png("transition_win", 64, 512, gradient((0.16, 0.70, 0.45), (0.07, 0.35, 0.42)))
    write_png("transition_lose", 64, 512, gradient((0.85, 0.36, 0.30), (0.42, 0.14, 0.28)))

    # Tick for the settings check boxes.
    def tick(x, y):
        def seg(ax, ay, bx, by):
            vx, vy = bx - ax, by - ay
            t = max(0, min(1, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
            return math.hypot(x - ax - vx * t, y - ay - vy * t)
        d = min(seg(14, 34, 27, 48), seg(27, 48, 52, 16)) - 5
        return (1, 1, 1, coverage(d))
    write_png("tick", 64, 64, tick)

    # Gear icon for the settings button.
    def gear(x, y):
        cx = cy = 32
        dx, dy = x - cx, y - cy
        r = math.hypot(dx, dy)
        a = math.atan2(dy, dx)
        teeth = 22 + 5 * (1 if math.cos(8 * a) > 0.2 else 0)
        outer = coverage(r - teeth)
        hole = coverage(r - 9)
        return (1, 1, 1, max(0.0, outer - hole))
    write_png("icon_settings", 64, 64, gear)

    # Circular arrow for the refresh button: an open ring and a triangular head.
    def refresh(x, y):
        cx = cy = 32
        dx, dy = x - cx, y - cy
        r = math.hypot(dx, dy)
        a = math.degrees(math.atan2(dy, dx)) % 360
        arc = coverage(abs(r - 18) - 4.5) if 50 < a < 350 else 0
        # head at 50 degrees, pointing along the tangent (counter-clockwise)
        ang = math.radians(50)
        px, py = cx + 18 * math.cos(ang), cy + 18 * math.sin(ang)
        tx, ty = math.sin(ang), -math.cos(ang)   # tangent, toward smaller angles
        nx, ny = math.cos(ang), math.sin(ang)    # outward normal
        tip = (px + tx * 12, py + ty * 12)
        b1 = (px + nx * 11, py + ny * 11)
        b2 = (px - nx * 11, py - ny * 11)

        def edge(p0, p1):
            ex, ey = p1[0] - p0[0], p1[1] - p0[1]
            return ((x - p0[0]) * ey - (y - p0[1]) * ex) / math.hypot(ex, ey)
        e = (edge(tip, b1), edge(b1, b2), edge(b2, tip))
        # negative inside whichever way the corners wind
        head = coverage(min(max(e), max(-v for v in e)))
        return (1, 1, 1, max(arc, head))
    write_png("icon_refresh", 64, 64, refresh)

    # Five-pointed star for the win screen.
    def star(x, y):
        cx, cy = 64, 66
        pts = []
        for k in range(10):
            r = 60 if k % 2 == 0 else 25
            a = -math.pi / 2 + k * math.pi / 5
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        inside = False
        for i in range(10):
            (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % 10]
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                inside = not inside
        edge = min(math.hypot(x - px, y - py) for px, py in pts)
        return (1, 1, 1, 1.0 if inside else 0.0) if edge > 1 else (1, 1, 1, 0.5 if inside else 0.0)
    write_png("star", 128, 128, star)

    # Close cross.
    def cross(x, y):
        d = min(abs((x - 32) - (y - 32)), abs((x - 32) + (y - 32))) / math.sqrt(2) - 4
        box = max(abs(x - 32), abs(y - 32)) - 20
        return (1, 1, 1, coverage(max(d, box)))
    write_png("icon_close", 64, 64, cross)

    # Legend swatches for "How to play": the three patterns level objects wear.
    def swatch(pattern):
        def f(x, y):
            inside = coverage(rounded_box(x, y, 32, 32, 28, 28, 8))
            frame = coverage(-(rounded_box(x, y, 32, 32, 22, 22, 5)))
            mark = 0.0
            if pattern == "stripes":
                mark = 1.0 if int((x + y) / 8) % 2 == 0 else 0.0
            elif pattern == "dots":
                mark = coverage(math.hypot((x % 14) - 7, (y % 14) - 7) - 3.2)
            return (1, 1, 1, inside * max(frame, mark * 0.85, 0.25))
        return f
    for pattern in ("stripes", "dots", "frame"):
        write_png("legend_" + pattern, 64, 64, swatch(pattern))

    # A block's face as the renderer shades it (see PatternShade in the lit
    # shader): white where plain, 0.6 on the marks, tinted by the piece's colour.
    def face(pattern):
        def smoothstep(a, b, x):
            t = min(1.0, max(0.0, (x - a) / (b - a)))
            return t * t * (3 - 2 * t)

        def f(x, y):
            u, v = x / 64.0, y / 64.0
            edge = min(u, 1 - u, v, 1 - v)
            mark = 1 - smoothstep(0.05, 0.08, edge)
            if pattern == "stripes":
                mark = max(mark, 0.7 * (1.0 if ((u + v) * 2.5) % 1.0 >= 0.5 else 0.0))
            elif pattern == "dots":
                d = math.hypot((u * 3) % 1.0 - 0.5, (v * 3) % 1.0 - 0.5)
                mark = max(mark, 0.8 * (1 - smoothstep(0.13, 0.17, d)))
            shade = 1 - 0.4 * mark
            return (shade, shade, shade, 1)
        return f
    for pattern in ("stripes", "dots", "frame"):
        write_png("piece_" + pattern, 64, 64, face(pattern))

    # Legend icons: bomb with a fuse, glass pane with a crack, vortex spiral.
    def bomb(x, y):
        body = coverage(math.hypot(x - 30, y - 36) - 20)
        fuse = coverage(rounded_box(x, y, 44, 14, 4, 8, 3))
        return (1, 1, 1, max(body, fuse))
    write_png("legend_bomb", 64, 64, bomb)

    def glass(x, y):
        pane = coverage(rounded_box(x, y, 32, 32, 20, 26, 3))
        crack = coverage(abs((x - 32) - 0.6 * (y - 32) * (1 if y < 32 else -1)) - 1.5)
        return (1, 1, 1, pane * (0.45 + 0.55 * crack))
    write_png("legend_glass", 64, 64, glass)

    def vortex(x, y):
        dx, dy = x - 32, y - 32
        r = math.hypot(dx, dy)
        a = math.atan2(dy, dx)
        arm = abs(math.sin(a * 1 + r / 5.0))
        ring = coverage(r - 26)
        return (1, 1, 1, ring * (1.0 if arm < 0.45 else 0.25))
    write_png("legend_vortex", 64, 64, vortex)

    # Rounded panel for nine-slice buttons and panels.
    def panel(x, y):
        return (1, 1, 1, coverage(rounded_box(x, y, 32, 32, 31, 31, 16)))
    write_png("panel_rounded", 64, 64, panel)


def make_progress_pictures():
    """The level map's node, ring, lock and map icon."""
    def disc(x, y):
        return (1, 1, 1, coverage(math.hypot(x - 64, y - 64) - 62))
    write_png("map_node", 128, 128, disc)

    def ring(x, y):
        return (1, 1, 1, coverage(abs(math.hypot(x - 64, y - 64) - 56) - 6))
    write_png("map_ring", 128, 128, ring)

    # The path's dots get a small disc of their own: the node's, drawn a few
    # pixels wide, shrinks to a square.
    def dot(x, y):
        return (1, 1, 1, coverage(math.hypot(x - 8, y - 8) - 7))
    write_png("map_dot", 16, 16, dot)

    def lock(x, y):
        body = coverage(rounded_box(x, y, 32, 40, 17, 13, 4))
        shackle = coverage(abs(math.hypot(x - 32, y - 26) - 11) - 3.5) if y < 30 else 0.0
        keyhole = coverage(math.hypot(x - 32, y - 38) - 3.5)
        return (1, 1, 1, max(body * (1 - keyhole), shackle))
    write_png("icon_lock", 64, 64, lock)

    # Four tiles, for the button that opens the map of levels.
    def tiles(x, y):
        return (1, 1, 1, max(coverage(rounded_box(x, y, cx, cy, 11, 11, 4)) for cx in (19, 45) for cy in (19, 45)))
    write_png("icon_map", 64, 64, tiles)


if __name__ == "__main__":
    make_sounds()
    make_pictures()
    make_progress_pictures()
