#!/usr/bin/env python3
"""Counts the input gestures a figure takes, played in the real window as a player would.

Plays figures of the bundled picture files from their stored answers in a running game
(under Xvfb, DISPLAY set), each twice: with the mouse alone (a bar click stages a piece, a
drag takes it from the staging box to its place, left or right clicks turn it, the Flip
Parallelogram menu item flips it) and with the wheel and the keys allowed (Tab stages, the
drag places, wheel notches turn, F flips, arrow keys nudge). A gesture is one click, one
drag (press, moves, release), one wheel notch or one key press. Every piece takes the
fewest gestures: it is dropped with its turning point (point 5, which a turn keeps) where
the answer has it, then turned the shorter way round. The script simulates the game's own
turn (its rounding), snap and bounds so that it knows where each piece lands and where to
click on it, and reads " - Solved" in the window title at the end.

    DISPLAY=:65 scripts/playtest-gestures.py --game build/quiltoras --figures ANIMALS.QUI:0-6

It starts the game itself, with its own HOME and XDG folders in a temporary folder, and
prints one line per figure and mode and the medians; --json writes them too.
"""
import argparse
import json
import os
import re
import statistics
import struct
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PICTURES = os.path.join(REPO, "data", "pictures")

# The standard set: six points per piece, point 5 the turning point (pieces/standard_set.cpp).
HOME = [
    [(10, 7), (98, 7), (10, 95), (10, 7), (98, 7), (54, 51)],
    [(10, 7), (98, 7), (10, 95), (10, 7), (98, 7), (54, 51)],
    [(10, 7), (72, 7), (10, 69), (10, 7), (72, 7), (41, 38)],
    [(10, 7), (54, 7), (54, 51), (10, 51), (10, 7), (32, 29)],
    [(10, 7), (54, 7), (10, 51), (10, 7), (54, 7), (32, 29)],
    [(10, 7), (54, 7), (10, 51), (10, 7), (54, 7), (32, 29)],
    [(54, 7), (98, 7), (54, 51), (10, 51), (54, 7), (54, 29)],
]
RECT_LARGE = (1, 102, 628, 429)  # the play area below Expert
SILHOUETTE_SHIFT = 156           # the silhouette is drawn this far left of its stored frame
BAR_BUTTON = lambda k: (152 + 73 * k, 64)  # middle of bar button k, board pixels
MENU_BAR_HEIGHT = 19


def f32(v):
    return struct.unpack("f", struct.pack("f", v))[0]


FCOS, FSIN = f32(0.924), f32(0.383)


def round_float(f):
    """The game's rounding of a turned coordinate (pieces/round_float.cpp)."""
    p = float(f)
    p = max(-32768.0, min(32767.0, p))
    fd = f32(p)
    n = int(p)  # trunc
    frac = abs(fd - n)

    def away(n, s):
        if n < 0:
            return n - 1
        if n > 0:
            return n + 1
        return -1 if s < 0 else 1

    if frac < 0.46:
        return n
    if frac >= 0.6:
        return away(n, fd)
    g = f32(frac * 100.0)
    if round_float(g) % 2 != 0:
        return n
    return away(n, fd)


def turn(pts, d):
    """One 22.5-degree step about point 5; d = 1 as the left click, 0 as the right."""
    x1, y1 = pts[0]
    s1 = [(x - x1, y - y1) for x, y in pts]
    s2 = []
    for x, y in s1:
        if d == 0:
            tx, ty = f32(x * FCOS - y * FSIN), f32(x * FSIN + y * FCOS)
        else:
            tx, ty = f32(x * FCOS + y * FSIN), f32(y * FCOS - x * FSIN)
        s2.append((round_float(tx), round_float(ty)))
    dx, dy = s1[5][0] - s2[5][0], s1[5][1] - s2[5][1]
    return [(x + dx + x1, y + dy + y1) for x, y in s2]


def flip(pts):
    xc = pts[5][0]
    return [(2 * xc - x, y) for x, y in pts[:5]] + [pts[5]]


def offset(pts, dx, dy):
    return [(x + dx, y + dy) for x, y in pts]


def keep_inside(pts, rc=RECT_LARGE):
    left, right, top, bottom = rc[0] + 2, rc[2] - 2, rc[1] + 2, rc[3] - 3
    xs = [p[0] for p in pts[:4]]
    ys = [p[1] for p in pts[:4]]
    dx = -(min(min(xs), left) - left) - (max(max(xs), right) - right)
    dy = -(min(min(ys), top) - top) - (max(max(ys), bottom) - bottom)
    return offset(pts, dx, dy)


def snap(pts, board):
    """The first corner of another piece within 2 pixels (pieces/snap.cpp)."""
    for i in sorted(board):
        for j in range(4):
            for k in range(4):
                tx, ty = board[i][k]
                ox, oy = pts[j]
                if abs(tx - ox) <= 2 and abs(ty - oy) <= 2:
                    return offset(pts, tx - ox, ty - oy), True
    return pts, False


def corners(pts):
    return sorted(set(pts[:4]))


def read_figure(name, index):
    data = open(os.path.join(PICTURES, name), "rb").read()
    rec = data[7 + 294 * index: 7 + 294 * (index + 1)]
    pts = []
    for i in range(7):
        piece = []
        for k in range(6):
            field = rec[(i * 6 + k) * 7:(i * 6 + k + 1) * 7].decode("ascii")
            x, y = field.split()[:2]
            piece.append((int(x) - SILHOUETTE_SHIFT, int(y)))
        pts.append(piece)
    return pts


def plan_piece(i, target):
    """Fewest turns (and the flip) that give the answer's shape: (flip_first, flip_last,
    direction, steps, error)."""
    best = None
    flips = [(False, False)] + ([(True, False), (False, True)] if i == 6 else [])
    for ff, fl in flips:
        for d in (1, 0):
            pts = [p for p in HOME[i]]
            if ff:
                pts = flip(pts)
            for n in range(0, 9):
                cand = flip(pts) if fl else pts
                # Compare corners relative to the turning point.
                c5, t5 = cand[5], target[5]
                a = corners([(x - c5[0], y - c5[1]) for x, y in cand])
                b = corners([(x - t5[0], y - t5[1]) for x, y in target])
                err = sum(min(abs(p[0] - q[0]) + abs(p[1] - q[1]) for q in b) for p in a) if len(a) == len(b) else 999
                cost = n + (1 if (ff or fl) else 0)
                key = (err, cost)
                if best is None or key < best[0]:
                    best = (key, ff, fl, d, n)
                pts = turn(pts, d)
    (err, _), ff, fl, d, n = best
    return ff, fl, d, n, err


def assign_twins(figure):
    """The two large triangles, and the two small ones, are alike: each takes whichever of
    its pair's places turns it less."""
    figure = list(figure)
    for a, b in ((0, 1), (4, 5)):
        cost = lambda i, t: (plan_piece(i, t)[4], plan_piece(i, t)[3])
        same = [x + y for x, y in zip(cost(a, figure[a]), cost(b, figure[b]))]
        swap = [x + y for x, y in zip(cost(a, figure[b]), cost(b, figure[a]))]
        if swap < same:
            figure[a], figure[b] = figure[b], figure[a]
    return figure


class Screen:
    """The board's placement in the window (platform/scaling.cpp: largest 4 x 3 multiple
    that fits the view under the menu bar, centred)."""

    def __init__(self, width, height):
        vw, vh = width, height - MENU_BAR_HEIGHT
        steps = min(vw // 4, vh // 3)
        self.w, self.h = 4 * steps, 3 * steps
        self.x = (vw - self.w) // 2
        self.y = MENU_BAR_HEIGHT + (vh - self.h) // 2

    def view(self, x, y):
        return (self.x + ((2 * x + 1) * self.w) // (2 * 640), self.y + ((2 * y + 1) * self.h) // (2 * 480))


def xdo(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True, text=True).stdout


class Player:
    PAUSE = 0.06

    def __init__(self, win, screen, mode):
        self.win, self.s, self.mode = win, screen, mode
        self.gestures = {"click": 0, "drag": 0, "wheel": 0, "key": 0, "menu": 0}
        self.lost_notches = 0  # notches that would miss with the pointer left where it began

    def at(self, pt):
        x, y = self.s.view(*pt)
        xdo("mousemove", x, y)
        time.sleep(0.02)

    def click(self, pt, button=1):
        self.at(pt)
        xdo("click", button)
        self.gestures["click"] += 1
        time.sleep(self.PAUSE)

    def menu_click(self, x, y):
        xdo("mousemove", x, y)
        time.sleep(0.05)
        xdo("click", 1)
        self.gestures["menu"] += 1
        time.sleep(0.2)

    def drag(self, a, b):
        ax, ay = self.s.view(*a)
        bx, by = self.s.view(*b)
        xdo("mousemove", ax, ay)
        time.sleep(0.03)
        xdo("mousedown", 1)
        time.sleep(0.05)
        steps = 8
        for k in range(1, steps + 1):
            xdo("mousemove", ax + (bx - ax) * k // steps, ay + (by - ay) * k // steps)
            time.sleep(0.015)
        time.sleep(0.05)
        xdo("mouseup", 1)
        self.gestures["drag"] += 1
        time.sleep(self.PAUSE)

    def wheel(self, pt, up, n):
        self.at(pt)
        for _ in range(n):
            xdo("click", 4 if up else 5)
            self.gestures["wheel"] += 1
            time.sleep(self.PAUSE)

    def key(self, name):
        xdo("key", "--window", self.win, name)
        self.gestures["key"] += 1
        time.sleep(self.PAUSE)

    def total(self):
        return sum(self.gestures.values())


def inner_point(pts):
    c = corners(pts)
    return (sum(p[0] for p in c) // len(c), sum(p[1] for p in c) // len(c))


def inside(pts, pt):
    """Whether pt lies strictly inside the convex polygon of the piece's corners."""
    poly = [pts[0]] + [p for p in pts[1:4] if p != pts[0]]
    poly = [p for k, p in enumerate(poly) if p not in poly[:k]]
    sides = set()
    for k in range(len(poly)):
        (x0, y0), (x1, y1) = poly[k], poly[(k + 1) % len(poly)]
        cross = (x1 - x0) * (pt[1] - y0) - (y1 - y0) * (pt[0] - x0)
        if cross == 0:
            return False
        sides.add(cross > 0)
    return len(sides) == 1


def title(win):
    return xdo("getwindowname", win).strip()


def play(player, figure, flip_menu_x):
    """Lays the seven pieces; returns notes on anything that moved a piece off its plan."""
    board = {}
    notes = []
    figure = assign_twins(figure)
    for i in range(7):
        target = figure[i]
        ff, fl, d, n, err = plan_piece(i, target)
        if err:
            notes.append(f"piece {i}: nearest shape off by {err}")
        if player.mode == "mouse":
            player.click(BAR_BUTTON(i))
        else:
            player.key("Tab")
        home = HOME[i]
        grab = inner_point(home)
        dx, dy = target[5][0] - home[5][0], target[5][1] - home[5][1]
        player.drag(grab, (grab[0] + dx, grab[1] + dy))
        pts = keep_inside(offset(home, dx, dy))
        pts, snapped = snap(pts, board)
        pts = keep_inside(pts)
        if pts[5] != target[5]:
            notes.append(f"piece {i}: dropped {pts[5][0] - target[5][0]:+d},{pts[5][1] - target[5][1]:+d} off")

        def do_flip(pts):
            if player.mode == "mouse":
                player.menu_click(flip_menu_x, MENU_BAR_HEIGHT // 2)
            else:
                player.key("f")
            return flip(pts)

        if ff:
            pts = do_flip(pts)
        if player.mode == "mouse":
            for _ in range(n):
                player.click(inner_point(pts), 1 if d == 1 else 3)
                pts = keep_inside(turn(pts, d))
        elif n:
            # A piece turns about its point 5, not about the pointer: a large piece turned
            # a few notches leaves the point where the wheel began, so the pointer follows it.
            start = inner_point(pts)
            for _ in range(n):
                if not inside(pts, start):
                    player.lost_notches += 1
                player.wheel(inner_point(pts), d == 1, 1)
                pts = keep_inside(turn(pts, d))
        if fl:
            pts = do_flip(pts)
        board[i] = pts
        if corners(offset(pts, target[5][0] - pts[5][0], target[5][1] - pts[5][1])) != corners(target) or pts[5] != target[5]:
            off = sum(abs(a[0] - b[0]) + abs(a[1] - b[1]) for a, b in zip(corners(pts), corners(target)))
            notes.append(f"piece {i}: corners off by {off} px in all")
    return notes


def main_window():
    out = xdo("search", "--name", "^QUILTORAs").split()
    best = None
    for w in out:
        g = xdo("getwindowgeometry", w)
        m = re.search(r"Geometry: (\d+)x(\d+)", g)
        size = int(m.group(1)) * int(m.group(2))
        if best is None or size > best[0]:
            best = (size, w, int(m.group(1)), int(m.group(2)))
    return best[1], best[2], best[3]


def wait_for(pred, timeout=10.0):
    end = time.time() + timeout
    while time.time() < end:
        if pred():
            return True
        time.sleep(0.1)
    return False


def open_file(win, name):
    """File > Open with the path typed in the dialog (not counted: choosing a figure)."""
    xdo("key", "--window", win, "ctrl+o")
    time.sleep(1.0)
    xdo("type", "--delay", "5", os.path.join(PICTURES, name))
    time.sleep(0.2)
    xdo("key", "Return")
    time.sleep(1.0)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", default=os.path.join(REPO, "build", "quiltoras"))
    ap.add_argument("--figures", default="ANIMALS.QUI:0-6",
                    help="FILE:FIRST-LAST,... figures by index in their file (0 is the first)")
    ap.add_argument("--modes", default="mouse,wheelkeys")
    ap.add_argument("--no-snap", action="store_true", help="turn Options > Snap To Shape off first (one gesture)")
    ap.add_argument("--screenshot", help="save the screen after the last solved figure here")
    ap.add_argument("--shots", help="save the screen after every figure and mode in this folder")
    ap.add_argument("--json")
    args = ap.parse_args()

    tmp = tempfile.mkdtemp(prefix="quiltoras-gestures-")
    env = dict(os.environ, HOME=tmp, XDG_STATE_HOME=os.path.join(tmp, "state"),
               XDG_CONFIG_HOME=os.path.join(tmp, "config"), XDG_DATA_HOME=os.path.join(tmp, "data"),
               SDL_AUDIODRIVER="dummy")
    game = subprocess.Popen([args.game], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    results = []
    try:
        time.sleep(2.5)
        win, ww, wh = main_window()
        xdo("key", "--window", win, "Return")  # the About box
        wait_for(lambda: ".QUI" in title(win))
        screen = Screen(ww, wh)
        # The Flip Parallelogram item on the menu bar: fourth item, after File, Picture, Options.
        flip_menu_x = 215
        wanted = []
        for part in args.figures.split(","):
            name, rng = part.split(":")
            a, b = (rng.split("-") + [rng])[:2]
            wanted += [(name, k) for k in range(int(a), int(b) + 1)]
        current = ("ANIMALS.QUI", 0)
        for name, index in wanted:
            if name != current[0]:
                open_file(win, name)
                current = (name, 0)
            while current[1] < index:
                xdo("key", "--window", win, "Next")
                time.sleep(0.3)
                current = (name, current[1] + 1)
            figure = read_figure(name, index)
            for mode in args.modes.split(","):
                # A bare board: Ctrl + right click sends every piece home (not counted).
                xdo("mousemove", *screen.view(300, 300))
                xdo("keydown", "ctrl")
                xdo("click", 3)
                xdo("keyup", "ctrl")
                time.sleep(0.3)
                player = Player(win, screen, mode)
                notes = play(player, figure, flip_menu_x)
                solved = wait_for(lambda: "Solved" in title(win), 3.0)
                row = {"size": f"{ww}x{wh}", "file": name, "figure": index + 1, "mode": mode,
                       "gestures": player.total(), "by_kind": player.gestures, "solved": solved, "notes": notes,
                       "notches_off_the_piece_if_pointer_stays": player.lost_notches}
                results.append(row)
                print(f"{row['size']} {name} #{index + 1} {mode:9s} {player.total():3d} gestures "
                      f"{'solved' if solved else 'NOT SOLVED'} {player.gestures} lost={player.lost_notches} {'; '.join(notes)}", flush=True)
                if args.shots:
                    os.makedirs(args.shots, exist_ok=True)
                    subprocess.run(["import", "-window", "root", os.path.join(
                        args.shots, f"{ww}x{wh}-{name}-{index + 1}-{mode}.png")], check=False)
                if args.screenshot and solved:
                    subprocess.run(["import", "-window", "root", args.screenshot], check=False)
        for mode in args.modes.split(","):
            counts = [r["gestures"] for r in results if r["mode"] == mode and r["solved"]]
            if counts:
                print(f"median {mode}: {statistics.median(counts)} over {len(counts)} solved figures")
        if args.json:
            with open(args.json, "w") as f:
                json.dump(results, f, indent=1)
    finally:
        game.terminate()
        try:
            game.wait(5)
        except subprocess.TimeoutExpired:
            game.kill()
    return 0 if all(r["solved"] for r in results) else 1


if __name__ == "__main__":
    sys.exit(main())
