"""Plays the hero's main behaviours on a virtual composited X desktop with the built program and
lays one capture of each out in docs/behaviour.png: the joke bubble, following the cursor,
trailing it, the punch, hanging on a drag, asleep, a full turn and the result card at the end of a
game. A red cross marks the cursor, which screenshots leave out."""

import os
import subprocess
import sys
import tempfile
import time

root = sys.argv[1]
sys.path.insert(0, os.path.join(root, "tests", "e2e"))
os.environ.setdefault("ZORBULON_BIN", os.path.join(root, "build", "zorbulon"))
os.environ.setdefault("ZORBULON_BUILD", os.path.join(root, "build"))

from xharness import XSession  # noqa: E402


def app_log(xs):
    """The newest log of the session's program."""
    return xs._apps[-1].log() if xs._apps else ""

BUBBLE_GONE = 9.0  # seconds after start: the longest joke bubble is gone and the hero reacts
SIDE = 300  # each capture: this square around the cursor


def capture(xs, shots, name, cursor, centre=None, side=SIDE):
    """Saves the square around `centre` (the cursor unless given) with the cursor marked;
    returns the file."""
    centre = centre or cursor
    full = os.path.join(shots, name + ".ppm")
    xs.screenshot().save(full)
    x = min(max(0, centre[0] - side // 2), xs.width - side)
    y = min(max(0, centre[1] - side // 2), xs.height - side)
    cx, cy = cursor[0] - x, cursor[1] - y
    out = os.path.join(shots, name + ".png")
    subprocess.run(["convert", full, "-crop", "%dx%d+%d+%d" % (side, side, x, y), "+repage",
                    "-stroke", "#e02020", "-strokewidth", "2",
                    "-draw", "line %d,%d %d,%d" % (cx - 8, cy, cx + 8, cy),
                    "-draw", "line %d,%d %d,%d" % (cx, cy - 8, cx, cy + 8), out], check=True)
    return out


def glide(xs, start, end, steps, then=None):
    """Moves the cursor from `start` to `end` in `steps` moves, one per 20 ms sample; calls
    `then` after the last move, before the hero settles."""
    for i in range(1, steps + 1):
        xs.xdotool("mousemove", start[0] + (end[0] - start[0]) * i // steps,
                   start[1] + (end[1] - start[1]) * i // steps)
        time.sleep(0.02)
    return then() if then else None


def session(settings, play, after=BUBBLE_GONE):
    """Plays `play` `after` seconds after the start (by default once the bubble is gone)."""
    with XSession(compositor=True, tray=True) as xs:
        xs.write_settings(settings)
        xs.xdotool("mousemove", 640, 400)
        started = time.time()
        app = xs.start_app()
        time.sleep(max(0, after - (time.time() - started)))
        result = play(xs)
        if not app.running():
            raise SystemExit("zorbulon ended early:\n" + app.output())
        app.stop()
        return result


with tempfile.TemporaryDirectory() as shots:
    panels = []

    def defaults(xs):
        got = []
        got.append(("Following", glide(xs, (640, 400), (1000, 400), 30,
                                        lambda: capture(xs, shots, "follow", (1000, 400)))))
        time.sleep(1.5)
        xs.xdotool("mousedown", 1)
        time.sleep(0.25)
        got.append(("Punch (left click)", capture(xs, shots, "punch", (1000, 400))))
        xs.xdotool("mouseup", 1)
        time.sleep(1.0)
        xs.xdotool("mousedown", 1)
        glide(xs, (1000, 400), (900, 420), 8)
        time.sleep(0.3)
        got.append(("Hanging on a drag", capture(xs, shots, "drag", (900, 420))))
        xs.xdotool("mouseup", 1)
        time.sleep(2.5 + 2.0)  # the stored boredom, then the 1 s fall
        got.append(("Asleep", capture(xs, shots, "asleep", (900, 420), (960, 500))))
        return got

    # The joke of the day, next to the hero.
    panels.append(("The joke bubble", session(
        {}, lambda xs: capture(xs, shots, "bubble", (640, 400), (790, 330), side=440),
        after=4.0)))
    panels += session({"heroSettings/boredInterval": 2500}, defaults)
    panels.append(("Trailing the cursor", session(
        {"heroSettings/trailMouse": True},
        lambda xs: glide(xs, (640, 400), (1000, 400), 30,
                         lambda: capture(xs, shots, "trail", (1000, 400))))))
    panels.append(("Full turn (going up and left)", session(
        {"heroSettings/fullCursorTurn": True},
        lambda xs: glide(xs, (900, 650), (600, 300), 30,
                         lambda: capture(xs, shots, "turn", (600, 300))))))

    # A short round of Destroy Meteors (from 6 s to 9 s), swept row by row with the cursor, and
    # the card at its end.
    def result(xs):
        row = 0
        while "Destroy meteors finished!" not in app_log(xs):
            y = 80 + (row * 60) % 640
            glide(xs, (0, y), (1280, y), 25)
            row += 1
        xs.xdotool("mousemove", 700, 420)
        time.sleep(0.6)
        return capture(xs, shots, "result", (700, 420), (640, 330), side=440)
    panels.append(("The end of a game", session(
        {"gameSettings/active": True, "gameSettings/interval": 6000,
         "gameSettings/gameLength": 3000, "gameProbability/meteor": 1,
         "gameProbability/cryptonite": 0, "gameProbability/snake": 0}, result, after=6.5)))

    out = os.path.join(root, "docs", "behaviour.png")
    cmd = ["montage"]
    for title, path in panels:
        cmd += ["-label", title, path]
    cmd += ["-tile", "4x2", "-geometry", "+12+12", "-pointsize", "16", "-background", "#d6dbe1",
            "-depth", "8", out]
    subprocess.run(cmd, check=True)
    print("wrote", out)
