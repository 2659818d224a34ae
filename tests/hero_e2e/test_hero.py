"""The hero on a real X desktop with a compositor: it follows the cursor, punches on a click,
falls asleep, hides and returns with the pointer chord, and the stored hero shows from start."""

import os
import time
import unittest

from xharness import XSession

DESKTOP = (0x6a, 0x8c, 0xaf)  # the root colour the harness paints
BUBBLE_GONE = 6.8  # seconds after start: the joke bubble is gone and the hero reacts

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


if __name__ == "__main__":
    unittest.main()
