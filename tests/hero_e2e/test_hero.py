"""The hero on a real X desktop with a compositor: it follows the cursor, punches on a click,
falls asleep, hides and returns with the pointer chord, and the stored hero shows from start."""

import os
import subprocess
import time
import unittest

from xharness import Image, XSession

KALAM = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res", "fonts",
                     "Kalam-Regular.ttf")
GREETING = "Here is today's joke of the day!"
BUBBLE_TEXT_PX = 17  # the bubble's font size in pixels

DESKTOP = (0x6a, 0x8c, 0xaf)  # the root colour the harness paints
BUBBLE_GONE = 9.0  # seconds after start: the longest joke bubble is gone and the hero reacts

# Zorbulon, the default hero: size 3 of a 427 px picture, follow offsets (10, 10), punch
# offsets (10, -5).
ZORB_SIDE = 427 * 3 / 10
ZORB_PURPLE = (178, 153, 239)
# Knight 2: size 4 of a 370 x 320 picture, follow offsets (90, 20).
KNIGHT_W, KNIGHT_H = 370 * 4 / 10, 320 * 4 / 10
KNIGHT_ARMOUR = (84, 89, 104)


def drawn(p):
    return p != DESKTOP


def near(colour, tolerance=24):
    return lambda p: all(abs(a - b) <= tolerance for a, b in zip(p, colour))


def box(x, y, w, h, margin=2):
    return (int(x) - margin, int(y) - margin, int(x + w) + margin + 1, int(y + h) + margin + 1)


def ring(b, width):
    """The frame of `width` pixels around box `b`, as four boxes."""
    x0, y0, x1, y1 = b
    return [(x0 - width, y0 - width, x1 + width, y0), (x0 - width, y1, x1 + width, y1 + width),
            (x0 - width, y0, x0, y1), (x1, y0, x1 + width, y1)]


def within(p, b):
    return b[0] <= p[0] < b[2] and b[1] <= p[1] < b[3]


def drawn_in(img, b):
    return img.count(drawn, b)


def drawn_around(img, b, width=120):
    return sum(img.count(drawn, r) for r in ring(b, width))


def ink(p):
    return max(p) < 110


def white(p):
    return min(p) >= 245


def white_runs(img, y, least=60):
    """The runs of white pixels of row `y` at least `least` px long, as (first x, end x)."""
    runs, start = [], None
    for x in range(img.width + 1):
        if x < img.width and white(img.pixel(x, y)):
            start = x if start is None else start
        elif start is not None:
            if x - start >= least:
                runs.append((start, x))
            start = None
    return runs


def bubble_inside(img, hero):
    """The box of the white inside of the speech bubble nearest the hero's box: the white runs
    joined to the long run closest to the hero, row by row (a white window elsewhere is not
    joined; rows of text break the white into short runs). None when there is none."""
    hx0, hy0, hx1, hy1 = hero
    rows = {y: white_runs(img, y, 2) for y in range(img.height)}

    def distance(y, run):
        dx = max(0, hx0 - run[1], run[0] - hx1)
        dy = max(0, hy0 - y, y - hy1)
        return dx + dy
    candidates = [(distance(y, r), y, r) for y, runs in rows.items() for r in runs
                  if r[1] - r[0] >= 60]
    if not candidates:
        return None
    _, y0, first = min(candidates)
    joined = {y0: first}
    for step in (1, -1):
        y, run = y0 + step, first
        while 0 <= y < img.height:
            touching = [r for r in rows[y] if r[0] < run[1] and run[0] < r[1]]
            if not touching:
                break
            run = (min(r[0] for r in touching), max(r[1] for r in touching))
            joined[y] = run
            y += step
    if len(joined) < 20:
        return None
    # The oval's rows, without the narrow ones at its top and bottom and in the tail.
    widest = max(r[1] - r[0] for r in joined.values())
    oval = {y: r for y, r in joined.items() if r[1] - r[0] >= 0.4 * widest}
    return (min(r[0] for r in oval.values()), min(oval), max(r[1] for r in oval.values()),
            max(oval) + 1)


def text_lines(img, b):
    """The text inside bubble box `b`, off its outline (within the oval the box holds):
    (height, width) of each line's ink, lines being runs of rows with ink."""
    x0, y0, x1, y1 = b
    cx, cy, ax, ay = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 * 0.9, (y1 - y0) / 2 * 0.9
    dots = [(x, y) for y in range(y0, y1) for x in range(x0, x1)
            if ((x - cx) / ax) ** 2 + ((y - cy) / ay) ** 2 <= 1 and ink(img.pixel(x, y))]
    rows = sorted({y for _, y in dots})
    lines, start = [], None
    for i, y in enumerate(rows):
        start = y if start is None else start
        if i + 1 == len(rows) or rows[i + 1] > y + 2:
            cols = [x for x, yy in dots if start <= yy <= y]
            lines.append((y + 1 - start, max(cols) + 1 - min(cols)))
            start = None
    return lines


def rendered(text):
    """(height, width) of `text`'s ink drawn on one line in the bubble's font and size."""
    out = subprocess.run(["convert", "-background", "white", "-fill", "black", "-font", KALAM,
                          "-density", "72", "-pointsize", str(BUBBLE_TEXT_PX), "label:" + text,
                          "-depth", "8", "ppm:-"], stdout=subprocess.PIPE, check=True).stdout
    img = Image(out)
    found = [(x, y) for y in range(img.height) for x in range(img.width) if ink(img.pixel(x, y))]
    return (max(y for _, y in found) + 1 - min(y for _, y in found),
            max(x for x, _ in found) + 1 - min(x for x, _ in found))


class HeroOnTheDesktop(unittest.TestCase):
    def start_after_bubble(self, xs):
        """Starts the program with the cursor at (500, 300) and waits until the bubble is gone
        and the hero reacts."""
        xs.xdotool("mousemove", 500, 300)
        started = time.time()
        app = xs.start_app()
        time.sleep(max(0, BUBBLE_GONE - (time.time() - started)))
        return app

    def move_in_steps(self, xs, start, end, steps=8):
        for i in range(1, steps + 1):
            xs.xdotool("mousemove", start[0] + (end[0] - start[0]) * i // steps,
                       start[1] + (end[1] - start[1]) * i // steps)
            time.sleep(0.03)

    def assert_alone_in(self, xs, b, what, timeout=3):
        """Waits until the hero's pixels fill box `b` and nothing is drawn around it."""
        def check():
            img = xs.screenshot()
            return drawn_in(img, b) > 1500 and drawn_around(img, b) == 0 and img
        try:
            return xs.wait_until(check, timeout, what)
        except AssertionError:
            img = xs.screenshot()
            img.save("/tmp/zorbulon-e2e-hero-failure.ppm")
            raise AssertionError("%s: %d pixels in %s, %d around it" % (
                what, drawn_in(img, b), b, drawn_around(img, b)))

    def test_follow_punch_sleep_and_chord(self):
        with XSession(compositor=True) as xs:
            xs.write_settings({"heroSettings/boredInterval": 2500})
            app = self.start_after_bubble(xs)
            self.assertTrue(app.running(), app.output())

            # The hero follows the cursor, drawn at the cursor minus its offsets.
            self.move_in_steps(xs, (500, 300), (700, 400))
            self.assert_alone_in(xs, box(690, 390, ZORB_SIDE, ZORB_SIDE), "hero at (690, 390)")
            self.move_in_steps(xs, (700, 400), (900, 300))
            rest = box(890, 290, ZORB_SIDE, ZORB_SIDE)
            img = self.assert_alone_in(xs, rest, "hero at (890, 290)")
            self.assertEqual(drawn_in(img, box(690, 390, ZORB_SIDE, ZORB_SIDE, 0)), 0)
            self.assertGreater(img.count(near(ZORB_PURPLE), rest), 200)

            # Holding the left button punches: the hero jumps to
            # (900 - width / 3 + 10 * 3, 300 - height / 2 - 5 * 3) for as long as it is held.
            xs.xdotool("mousedown", 1)
            try:
                punch = box(900 - ZORB_SIDE / 3 + 30, 300 - ZORB_SIDE / 2 - 15, ZORB_SIDE,
                            ZORB_SIDE)
                img = self.assert_alone_in(xs, punch, "punch position")
                self.assertGreater(img.count(drawn, (punch[0], punch[1], punch[2], rest[1] - 8)),
                                   300)
            finally:
                xs.xdotool("mouseup", 1)
            self.assert_alone_in(xs, rest, "back at rest after the punch")

            # No activity for the stored 2.5 s: the hero sinks 100 px and sleeps there.
            asleep = box(890, 390, ZORB_SIDE, ZORB_SIDE)
            img = self.assert_alone_in(xs, asleep, "asleep 100 px lower", timeout=6)
            self.assertGreater(img.count(drawn, (asleep[0], rest[3] + 10, asleep[2], asleep[3])),
                               300)

            # Left Shift + Control + Alt + X hides the hero; the same chord brings it back.
            xs.xdotool("key", "shift+ctrl+alt+x")
            xs.wait_until(lambda: drawn_in(xs.screenshot(), box(790, 190, 330, 430)) == 0, 3,
                          "hero hidden by the chord")
            time.sleep(0.5)
            self.assertEqual(drawn_in(xs.screenshot(), box(790, 190, 330, 430)), 0)
            xs.xdotool("key", "shift+ctrl+alt+x")
            self.assert_alone_in(xs, asleep, "hero back after the second chord")
            self.assertTrue(app.running(), app.output())

    def hero_window(self, xs):
        """Geometry (x, y, width, height) of the window the hero is drawn in: the top-level
        "Zorbulon hero" window, as large as the picture it shows."""
        wid = xs.wait_until(lambda: xs.window_ids("^Zorbulon hero$"), 5, "the hero's window")
        self.assertEqual(len(wid), 1, wid)
        self.assertEqual(xs.toplevel_of(wid[0]), wid[0])
        info = xs.window_info(wid[0])
        return tuple(int(info[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y",
                                            "Width", "Height"))

    def test_turns_while_running(self):
        with XSession(compositor=True) as xs:
            app = self.start_after_bubble(xs)
            # A steady run to the right turns the hero by 20 degrees about its centre: its
            # window grows to the turned picture's bounds, 128 * (cos 20 + sin 20) = 164 px.
            turned = None
            for i in range(1, 40):
                xs.xdotool("mousemove", 300 + 12 * i, 300)
                time.sleep(0.02)
                if i >= 30 and not turned:
                    x, y, w, h = self.hero_window(xs)
                    if w >= 160:
                        turned = (x, y, w, h), xs.screenshot()
            self.assertIsNotNone(turned, "the hero never turned while running")
            (x, y, w, h), img = turned
            self.assertLessEqual(w, 168)
            self.assertEqual(w, h)
            # The turned picture is drawn there, and nothing of it outside.
            self.assertGreater(drawn_in(img, (x, y, x + w, y + h)), 1500)
            self.assertEqual(drawn_around(img, (x - 40, y - 40, x + w + 40, y + h + 40)), 0)

            # At rest it turns back upright, at the cursor (768, 300) minus the offsets.
            xs.wait_until(lambda: self.hero_window(xs) == (758, 290, 128, 128), 3,
                          "the hero upright at rest")
            self.assertTrue(app.running(), app.output())

    def test_no_shadowed_box_under_a_shadowing_compositor(self):
        # The shadow rules of picom's sample configuration: shadows round every window but the
        # ones of drag and drop (and docks).
        with XSession(compositor=False) as xs:
            config = os.path.join(xs.tmp, "picom.conf")
            with open(config, "w") as f:
                f.write("shadow = true;\nshadow-radius = 7;\nshadow-offset-x = -7;\n"
                        "shadow-offset-y = -7;\nwintypes: { dnd = { shadow = false; }; };\n")
            xs.start(["picom", "--backend", "xrender", "--config", config], name="picom")
            xs.wait_until(xs.compositor_running, 10, "picom owns _NET_WM_CM_S0")
            app = self.start_after_bubble(xs)
            xs.xdotool("mousemove", 560, 300)
            xs.wait_until(lambda: self.hero_window(xs) == (550, 290, 128, 128), 3,
                          "the hero at rest by the cursor")
            x, y, w, h = self.hero_window(xs)
            img = xs.screenshot()
            self.assertGreater(drawn_in(img, (x, y, x + w, y + h)), 1500)
            self.assertEqual(drawn_around(img, (x, y, x + w, y + h), 30), 0)
            self.assertTrue(app.running(), app.output())

    def overlay(self, xs):
        """Geometry (x, y, width, height) of the overlay: the 32-bit "Zorbulon" window."""
        for wid in xs.window_ids("^Zorbulon$", only_visible=True):
            info = xs.window_info(wid)
            if info.get("Depth") == "32":
                return wid, tuple(int(info[k]) for k in (
                    "Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
        return None

    def test_overlay_covers_only_the_bubble(self):
        # With a tray, so that no menu window shows; its panel is the top 40 rows.
        with XSession(compositor=True, tray=True) as xs:
            xs.xdotool("mousemove", 900, 300)
            started = time.time()
            app = xs.start_app()
            time.sleep(max(0, 4.0 - (time.time() - started)))
            # The joke shows: the overlay is the bubble's place, drawn whole inside it (nothing
            # touches its edges), and outside it and the hero's window the desktop is bare.
            wid, (x, y, w, h) = xs.wait_until(lambda: self.overlay(xs), 5, "the overlay")
            img = xs.screenshot()
            hx, hy, hw, hh = self.hero_window(xs)
            hero = (hx, hy, hx + hw, hy + hh)
            self.assertLess(w * h, xs.width * xs.height // 10, (x, y, w, h))
            self.assertGreater(drawn_in(img, (x, y, x + w, y + h)) - drawn_in(img, hero), 3000)
            overlay = (x, y, x + w, y + h)
            inner = (x + 1, y + 1, x + w - 1, y + h - 1)

            def stray(px, py, allowed):
                return not within((px, py), allowed) and not within((px, py), hero) and \
                    drawn(img.pixel(px, py))
            self.assertEqual(sum(stray(px, py, overlay) for py in range(40, xs.height, 2)
                                 for px in range(0, xs.width, 2)), 0)
            self.assertEqual(sum(stray(px, py, inner) for py in range(y, y + h)
                                 for px in range(x, x + w)), 0)

            # With the bubble gone the overlay is one pixel in the corner, still on top.
            xs.wait_until(lambda: self.overlay(xs) == (wid, (0, 0, 1, 1)), BUBBLE_GONE,
                          "a one-pixel overlay")
            self.assertEqual(xs.stacking_order()[-1], wid)
            self.move_in_steps(xs, (900, 300), (700, 400))
            self.assert_alone_in(xs, box(690, 390, ZORB_SIDE, ZORB_SIDE), "hero at (690, 390)")
            self.assertEqual(self.overlay(xs), (wid, (0, 0, 1, 1)))
            self.assertTrue(app.running(), app.output())

    def test_stored_hero_shows_from_start(self):
        with XSession(compositor=True) as xs:
            xs.write_settings({"heroSettings/currentHero": 12})
            app = self.start_after_bubble(xs)

            # Knight 2 has no bubble picture: it shows once the cursor moves.
            self.move_in_steps(xs, (500, 300), (700, 450))
            knight = box(700 - 90, 450 - 20, KNIGHT_W, KNIGHT_H)
            img = self.assert_alone_in(xs, knight, "knight 2 at the cursor minus (90, 20)")
            self.assertGreater(img.count(near(KNIGHT_ARMOUR), knight), 300)
            self.assertEqual(img.count(near(ZORB_PURPLE, 12), knight), 0)
            self.assertTrue(app.running(), app.output())

    def test_cat_speaks_readably_and_keeps_off_the_settings(self):
        with XSession(compositor=True, tray=True, wm=True) as xs:
            # The Cat (no greeting picture of its own, size 7 x 2), near the right edge.
            xs.write_settings({"heroSettings/currentHero": 3})
            xs.xdotool("mousemove", 1230, 420)
            started = time.time()
            app = xs.start_app()
            want_h, want_w = rendered(GREETING)
            seen = None
            while time.time() - started < 2.8:
                img = xs.screenshot()
                hx, hy, hw, hh = self.hero_window(xs)
                b = bubble_inside(img, (hx, hy, hx + hw, hy + hh))
                if b and hw > 100:
                    seen = img, b, (hx, hy, hw, hh)
                    break
                time.sleep(0.1)
            self.assertIsNotNone(seen, "no hero with its greeting bubble in the first 3 s")
            img, b, (hx, hy, hw, hh) = seen
            img.save(os.path.join(xs.tmp, "cat.ppm"))
            # The hero is drawn (at the cursor less 50 px, partly beyond the screen's edge).
            self.assertGreater(drawn_in(img, (hx, hy, hx + hw, hy + hh)), 1500)
            # The bubble is all on the screen: its outline shows beyond its white inside.
            self.assertTrue(b[0] >= 4 and b[1] >= 4 and b[2] <= xs.width - 4 and
                            b[3] <= xs.height - 4, b)
            # Its text is as tall as the same text drawn in the bubble's font and size, and
            # its lines together as long.
            lines = text_lines(img, b)
            self.assertTrue(lines, "no text in the bubble %s" % (b,))
            self.assertGreaterEqual(max(h for h, _ in lines), 13, lines)
            self.assertLessEqual(abs(max(h for h, _ in lines) - want_h), 2, (lines, want_h))
            self.assertLess(abs(sum(w for _, w in lines) - want_w), 0.12 * want_w,
                            (lines, want_w))

            # On the Settings window the hero waits at its edge: none of its pixels on it.
            time.sleep(max(0, BUBBLE_GONE - (time.time() - started)))
            xs.choose_tray_entry(0)
            wid = xs.wait_until(lambda: xs.window_ids("^Settings$", only_visible=True), 15,
                                "the Settings window")[0]
            frame = xs.window_info(xs.toplevel_of(wid))
            fx, fy = int(frame["Absolute upper-left X"]), int(frame["Absolute upper-left Y"])
            fw, fh = int(frame["Width"]), int(frame["Height"])
            for spot in ((fx + fw // 2, fy + fh // 2), (fx + 20, fy + 10),
                         (fx + fw - 10, fy + fh - 10)):
                self.move_in_steps(xs, (500, 500), spot)
                time.sleep(1.0)
                hx, hy, hw, hh = self.hero_window(xs)
                apart = hx + hw <= fx or hx >= fx + fw or hy + hh <= fy or hy >= fy + fh
                if not apart:
                    xs.screenshot().save("/tmp/zorbulon-e2e-hero-failure.ppm")
                self.assertTrue(apart, "hero %s over the window %s" % (
                    (hx, hy, hw, hh), (fx, fy, fw, fh)))
                shot = xs.screenshot()
                if drawn_in(shot, (hx, hy, hx + hw, hy + hh)) <= 500:
                    shot.save("/tmp/zorbulon-e2e-hero-failure.ppm")
                self.assertGreater(drawn_in(shot, (hx, hy, hx + hw, hy + hh)), 500,
                                   "no hero drawn at %s" % ((hx, hy, hw, hh),))
            # Off the window it comes back to the cursor.
            away = (fx - 200, 300) if fx > 300 else (fx + fw + 200, 300)
            self.move_in_steps(xs, (fx + fw - 10, fy + fh - 10), away)
            # The Cat's offsets are (0, 10).
            xs.wait_until(lambda: self.hero_window(xs)[:2] == (away[0], away[1] - 10), 3,
                          "the hero back at the cursor")
            self.assertTrue(app.running(), app.output())


if __name__ == "__main__":
    unittest.main()
