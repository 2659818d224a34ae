"""Zorbulon with and without a compositing manager: without one the hero's and the overlay's
windows are shaped to their opaque pixels (never a black rectangle), clicks pass through, the
program follows a compositor that starts and stops, and with picom's shadows on nothing of
Zorbulon grows a dark halo."""

import math
import os
import subprocess
import time
import unittest

from xharness import XSession

DESKTOP = (0x6a, 0x8c, 0xaf)  # the root colour the harness paints
CURSOR = (900, 500)


def near_black(p):
    return max(p) < 40


def darker_than_desktop(p):
    return sum(p) < sum(DESKTOP) - 30


def hero_box(xs):
    """The hero window's box, or None."""
    found = xs.hero_box()
    return found[0] if found else None


def hero_depth(xs):
    found = xs.hero_box()
    return found[1] if found else None


def other_boxes(xs):
    """Every mapped top-level window but the hero's and the overlay: the fallback menu window
    (no tray here), the window manager's frames and dialogs."""
    ours = set(xs.window_ids("^Zorbulon hero$")) | {overlay_id(xs)}
    boxes = []
    for wid in xs.stacking_order():
        if wid not in ours:
            try:
                boxes.append(box_of(xs, wid))
            except RuntimeError:
                pass  # gone meanwhile
    return boxes


def box_of(xs, wid):
    info = xs.window_info(wid)
    x, y = int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"])
    return (x, y, x + int(info["Width"]), y + int(info["Height"]))


def overlay_id(xs):
    for wid in xs.window_ids("^Zorbulon$"):
        if xs.window_info(wid).get("Depth") == "32":
            return wid
    return None


def grown(box, by):
    return (box[0] - by, box[1] - by, box[2] + by, box[3] + by)


def inside(x, y, box):
    return box[0] <= x < box[2] and box[1] <= y < box[3]


def count_outside(img, predicate, boxes):
    """Pixels matching `predicate` anywhere on screen except inside `boxes`. Rows of bare
    desktop are skipped whole."""
    plain = bytes(DESKTOP) * img.width
    n = 0
    for y in range(img.height):
        row = img.row(y)
        if row == plain:
            continue
        for x in range(img.width):
            if predicate(tuple(row[3 * x:3 * x + 3])) and \
                    not any(inside(x, y, b) for b in boxes):
                n += 1
    return n


def halo(img, box, others=()):
    """Pixels darker than the desktop within 40 px around `box` (outside it and `others`): a
    compositor's shadow spreads a few pixels beyond a window's edges."""
    x0, y0, x1, y1 = grown(box, 40)
    n = 0
    for y in range(max(0, y0), min(img.height, y1)):
        for x in range(max(0, x0), min(img.width, x1)):
            if not any(inside(x, y, b) for b in (box,) + tuple(others)) and \
                    darker_than_desktop(img.pixel(x, y)):
                n += 1
    return n


def circle(xs, seconds, centre=CURSOR, radius=150):
    """Moves the cursor round `centre` for `seconds`, about 50 moves a second."""
    args = ["xdotool"]
    for i in range(int(seconds * 50)):
        a = 2 * math.pi * i / 60
        args += ["mousemove", str(int(centre[0] + radius * math.cos(a))),
                 str(int(centre[1] + radius * math.sin(a))), "sleep", "0.02"]
    return subprocess.Popen(args, env=xs.env)


class WithoutCompositor(unittest.TestCase):
    def check_never_black(self, xs, app, what):
        """Screenshots after start (bubble), at rest and while the cursor circles and turns the
        hero: the hero's picture near the cursor, the desktop elsewhere, no black rectangle."""
        def shot(name):
            # The hero's window where it was just before and just after the picture: it moves.
            before = hero_box(xs)
            img = xs.screenshot()
            after = hero_box(xs)
            shots.append((name, img, before, after))

        shots = []
        xs.wait_until(lambda: hero_box(xs), 20, "the hero's window")
        shot("start")
        time.sleep(7)  # the bubble is gone, the hero follows the cursor
        xs.xdotool("mousemove", *CURSOR)
        time.sleep(1)
        shot("rest")
        mover = circle(xs, 4)
        try:
            for i in range(5):
                time.sleep(0.6)
                shot("moving %d" % i)
        finally:
            mover.wait()
        others = other_boxes(xs)
        for name, img, before, after in shots:
            with self.subTest(what=what, shot=name):
                self.assertTrue(before and after)
                around = (min(before[0], after[0]), min(before[1], after[1]),
                          max(before[2], after[2]), max(before[3], after[3]))
                # A black rectangle the size of the hero's window (or of the screen) has
                # thousands; the hero's own outline and shading a few hundred.
                blacks = img.count(near_black)
                area = (before[2] - before[0]) * (before[3] - before[1])
                self.assertLess(blacks, area // 4, "near-black pixels on screen: %d, hero "
                                "window %s" % (blacks, before))
                # Nothing but the desktop away from the hero and the other windows (at the
                # start the bubble shows too).
                if name != "start":
                    away = count_outside(img, lambda p: p != DESKTOP,
                                         [grown(around, 2)] + others)
                    self.assertEqual(away, 0, "pixels other than the desktop away from the hero")
                # And the hero shows its picture.
                self.assertGreater(img.count(lambda p: p != DESKTOP, around), area // 20)
        self.assertTrue(app.running())

    def test_hero_lives_shaped_and_follows_a_compositor_both_ways(self):
        with XSession(compositor=False) as xs:
            xs.xdotool("mousemove", *CURSOR)
            app = xs.start_app()
            self.check_never_black(xs, app, "no window manager")
            self.assertEqual(hero_depth(xs), "24", "the hero uses the screen's own visual")
            # An X11 session (the harness unsets WAYLAND_DISPLAY) takes no Wayland path.
            self.assertNotIn("WAYLAND_DISPLAY", xs.env)
            self.assertNotIn("wayland", app.log().lower())
            log = app.log()
            self.assertEqual(log.count("Shaped mode"), 1)
            self.assertNotIn("Composited mode", log)

            # A compositor starts: composited mode, transparency by the compositor.
            picom = xs.start_compositor()
            xs.wait_until(lambda: "Composited mode" in app.log(), 10, "composited mode")
            xs.wait_until(lambda: hero_depth(xs) == "32", 10,
                          "the hero's window with an alpha channel")
            time.sleep(1)
            img = xs.screenshot()
            box = hero_box(xs)
            self.assertGreater(img.count(lambda p: p != DESKTOP, box), 0)
            self.assertEqual(count_outside(img, lambda p: p != DESKTOP,
                                           [grown(box, 2)] + other_boxes(xs)), 0)

            # It stops: shaped again, without a black frame.
            xs.stop(picom)
            xs.wait_until(lambda: app.log().count("Shaped mode") == 2, 10, "shaped mode again")
            xs.wait_until(lambda: hero_depth(xs) == "24", 10,
                          "the hero's window back on the screen's visual")
            for _ in range(3):
                img = xs.screenshot()
                box = hero_box(xs)
                self.assertLess(img.count(near_black),
                                (box[2] - box[0]) * (box[3] - box[1]) // 4)
                time.sleep(0.3)
            self.assertEqual(app.log().count("Composited mode"), 1)
            self.assertTrue(app.running())

    def test_under_openbox_clicks_on_the_hero_reach_the_window_below(self):
        with XSession(compositor=False, wm=True) as xs:
            xs.xdotool("mousemove", *CURSOR)
            app = xs.start_app()
            self.check_never_black(xs, app, "openbox")
            xs.start(["xev", "-geometry", "500x400+650+300", "-event", "button"], name="xev")
            xs.wait_until(lambda: xs.window_ids("Event Tester", only_visible=True), 10,
                          "xev window")
            xs.xdotool("mousemove", *CURSOR)
            time.sleep(1.5)
            box = hero_box(xs)
            img = xs.screenshot()
            white = (255, 255, 255)
            # A pixel of the hero's picture over xev's white window.
            spots = [(x, y) for y in range(box[1], box[3], 2) for x in range(box[0], box[2], 2)
                     if img.pixel(x, y) != white]
            self.assertTrue(spots, "no hero pixel over the xev window")
            x, y = spots[len(spots) // 2]
            out = os.path.join(xs.tmp, "xev.out")
            xs.xdotool("mousemove", x, y)
            time.sleep(0.3)
            xs.xdotool("click", 1)
            def pressed():
                with open(out, errors="replace") as f:
                    return "ButtonPress" in f.read()
            xs.wait_until(pressed, 10, "xev receives the click on the hero's pixels")
            self.assertTrue(app.running())

    def test_games_wait_for_a_compositor(self):
        with XSession(compositor=False) as xs:
            xs.write_settings({"gameSettings/active": True, "gameSettings/interval": 1000,
                               "gameSettings/gameLength": 60000})
            app = xs.start_app()
            xs.wait_until(lambda: hero_box(xs), 20, "the hero's window")
            time.sleep(4)
            self.assertNotIn("Game system", app.log())
            picom = xs.start_compositor()
            xs.wait_until(lambda: "Game system" in app.log(), 15, "a game once a compositor runs")
            xs.stop(picom)
            xs.wait_until(lambda: "finished!" in app.log(), 15, "the game ends with it")
            self.assertTrue(app.running())


# picom's own sample configuration (its defaults with shadows and fading on), as shipped in its
# Debian package; the lines that matter for shadows if the documentation is not installed.
PICOM_SAMPLE = "/usr/share/doc/picom/examples/picom.sample.conf"
PICOM_DEFAULTS = """
shadow = true; shadow-radius = 7; shadow-offset-x = -7; shadow-offset-y = -7;
shadow-exclude = [ "name = 'Notification'", "_GTK_FRAME_EXTENTS@:c" ];
fading = true; fade-in-step = 0.03; fade-out-step = 0.03;
inactive-opacity = 0.8; frame-opacity = 0.7; mark-ovredir-focused = true;
backend = "xrender";
wintypes: {
  tooltip = { fade = true; shadow = true; opacity = 0.75; focus = true; full-shadow = false; };
  dock = { shadow = false; clip-shadow-above = true; }
  dnd = { shadow = false; }
  popup_menu = { opacity = 0.8; }
  dropdown_menu = { opacity = 0.8; }
};
"""


class Shadows(unittest.TestCase):
    def test_no_halo_around_the_hero_or_the_bubble(self):
        cases = [("picom --shadow", ["--shadow", "--config", "/dev/null"]),
                 ("picom's default configuration", None)]
        for name, args in cases:
            with self.subTest(name):
                with XSession(compositor=False) as xs:
                    if args is None:
                        path = PICOM_SAMPLE
                        if not os.path.exists(path):
                            path = os.path.join(xs.tmp, "picom.conf")
                            with open(path, "w") as f:
                                f.write(PICOM_DEFAULTS)
                        # Xvfb offers no vsync, which the sample configuration asks for.
                        args = ["--config", path, "--no-vsync"]
                    xs.compositor_args = args
                    xs.start_compositor()
                    xs.xdotool("mousemove", *CURSOR)
                    app = xs.start_app()
                    overlay = xs.wait_until(lambda: overlay_id(xs), 20, "overlay")
                    xs.wait_until(lambda: hero_box(xs), 20, "hero window")
                    # The bubble shows: the overlay covers it.
                    xs.wait_until(lambda: box_of(xs, overlay)[2] - box_of(xs, overlay)[0] > 20,
                                  10, "the overlay over the bubble")
                    time.sleep(1.5)  # fading in

                    def still_shot():
                        """A screenshot with the bubble and the hero where they stood."""
                        before = (box_of(xs, overlay), hero_box(xs))
                        img = xs.screenshot()
                        return (img,) + before if before == (box_of(xs, overlay),
                                                             hero_box(xs)) else None
                    img, bubble, hero = xs.wait_until(still_shot, 10, "a still screenshot")
                    self.assertEqual(halo(img, bubble, [hero]) + halo(img, hero, [bubble]), 0,
                                     "%s: darkened pixels around the bubble %s or the hero %s"
                                     % (name, bubble, hero))
                    # At rest, away from the bubble.
                    time.sleep(7)
                    xs.xdotool("mousemove", 300, 600)
                    time.sleep(2)
                    img = xs.screenshot()
                    hero = hero_box(xs)
                    self.assertEqual(halo(img, hero), 0, "%s: darkened pixels around the hero %s"
                                     % (name, hero))
                    self.assertTrue(app.running())


if __name__ == "__main__":
    unittest.main(verbosity=2)
