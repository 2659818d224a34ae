"""The games in the real program on a composited X desktop: automatic start at a short stored
interval, the cursor as the bat (xdotool), the stop chord and the pointer chord."""

import os
import re
import time
import unittest

from xharness import XSession

DESKTOP = (0x6a, 0x8c, 0xaf)  # the root colour the harness paints
# The two rocks and their glowing trail.
METEOR_COLOURS = ((0x8a, 0x6d, 0x5a), (0x6f, 0x6a, 0x78), (0xff, 0x8a, 0x1f), (0xff, 0xd2, 0x3f))
STARTED = ">>> Game system: Destroy meteors started!"
FINISHED = ">>> Game system: Destroy meteors finished!"


def near_any(colours, tolerance=12):
    return lambda p: any(all(abs(a - b) <= tolerance for a, b in zip(p, c)) for c in colours)


def meteors_only(interval, length=30000):
    return {"gameSettings/active": True, "gameSettings/interval": interval,
            "gameSettings/gameLength": length, "gameProbability/meteor": 1,
            "gameProbability/cryptonite": 0, "gameProbability/snake": 0}


# A window of our own that takes the keyboard focus and prints every key it gets.
XKEYS = os.environ["INPUT_XKEYS"]
SNAKE_STARTED = ">>> Game system: Snake single started!"


def snake_parts(log):
    return [(float(x), float(y)) for x, y in re.findall(r"\| Snake part added: (\S+) (\S+) \|", log)]


def reversal_keys(parts):
    """Two arrows that turn the snake back the way it came, judged by its last two segments."""
    (x0, y0), (x1, y1) = parts[-2:]
    if x0 == x1:
        return ("Left", "Up") if y1 > y0 else ("Left", "Down")
    return ("Up", "Right") if x1 < x0 else ("Up", "Left")


def scores(log):
    return [int(n) for n in re.findall(r"\| Game score: (\d+) \|", log)]


class GamesOnTheDesktop(unittest.TestCase):
    def sweep_row(self, xs, y, width):
        """Moves the cursor along one row in 25 px steps, one step per 20 ms sample."""
        args = []
        for x in range(0, width, 25):
            args += ["mousemove", x, y, "sleep", "0.02"]
        xs.xdotool(*args)

    def wait_log(self, app, line, timeout):
        return app.session.wait_until(lambda: line in app.log(), timeout, line)

    def test_meteors_score_and_the_stop_chord(self):
        with XSession(compositor=True, tray=True) as xs:
            xs.write_settings(meteors_only(interval=3000))
            xs.xdotool("mousemove", 640, 400)
            app = xs.start_app()
            # Before the game: a few pixels of the hero and its bubble may come close to the
            # meteors' colours.
            time.sleep(1.5)
            below_panels = (0, 120, xs.width, xs.height)
            before = xs.screenshot().count(near_any(METEOR_COLOURS), below_panels)
            self.assertLess(before, 300)
            self.wait_log(app, STARTED, 15)

            # Meteors show up on the overlay.
            def meteors_drawn():
                return xs.screenshot().count(near_any(METEOR_COLOURS), below_panels) > before + 400
            # They cross the screen within seconds: look until some are in the picture.
            xs.wait_until(meteors_drawn, 15, "meteors in a screenshot")

            # Sweeping the screen row by row hits some of them.
            deadline = time.time() + 60
            row = 0
            while not any(n >= 1 for n in scores(app.log())):
                self.assertLess(time.time(), deadline, "no meteor hit:\n" + app.log()[-3000:])
                self.sweep_row(xs, 60 + (row * 50) % (xs.height - 100), xs.width)
                row += 1
            self.assertIn("overlap", app.log())
            self.assertNotIn(FINISHED, app.log())

            # The stop chord ends the game long before its 30 s, and the score returns to 0.
            xs.xdotool("key", "shift+ctrl+alt+s")
            self.wait_log(app, FINISHED, 5)
            self.assertEqual(scores(app.log())[-1], 0)
            self.assertTrue(app.running(), app.output())

    def test_pointer_chord_takes_the_game_layer_along(self):
        with XSession(compositor=True, tray=True) as xs:
            xs.write_settings(meteors_only(interval=2000))
            xs.xdotool("mousemove", 640, 400)
            app = xs.start_app()
            self.wait_log(app, STARTED, 15)
            time.sleep(1.5)

            # Off: the game stops, the hero, meteors and panels go, and no game starts.
            xs.xdotool("key", "shift+ctrl+alt+x")
            self.wait_log(app, FINISHED, 5)
            below_tray = (0, 40, xs.width, xs.height)
            xs.wait_until(lambda: xs.screenshot().count(lambda p: p != DESKTOP, below_tray) == 0,
                          5, "an empty overlay")
            time.sleep(5)
            self.assertEqual(app.log().count(STARTED), 1, app.log()[-3000:])
            self.assertEqual(xs.screenshot().count(lambda p: p != DESKTOP, below_tray), 0)

            # On again: the hero returns and games start again at the interval.
            xs.xdotool("key", "shift+ctrl+alt+x")
            xs.wait_until(lambda: app.log().count(STARTED) == 2, 10, "a game after the chord")
            self.assertGreater(xs.screenshot().count(lambda p: p != DESKTOP, below_tray), 0)
            self.assertTrue(app.running(), app.output())

    def test_snake_steered_by_arrow_keys_typed_into_another_window(self):
        with XSession(compositor=True, tray=True) as xs:
            xs.write_settings({"gameSettings/active": True, "gameSettings/interval": 2000,
                               "gameSettings/gameLength": 60000, "gameProbability/snake": 5,
                               "gameProbability/meteor": 1, "gameProbability/cryptonite": 1})
            xs.start([XKEYS, "window"], name="window")
            window_out = os.path.join(xs.tmp, "window.out")

            def window_keys():
                with open(window_out) as f:
                    return f.read().split("\n")
            xs.wait_until(lambda: "ready" in window_keys(), 10, "the test window has the focus")
            app = xs.start_app()
            self.wait_log(app, SNAKE_STARTED, 15)
            # It starts to the left from the screen's centre.
            xs.wait_until(lambda: len(snake_parts(app.log())) >= 2, 5, "two segments")
            first = snake_parts(app.log())[:2]
            self.assertEqual(first, [(590, 400), (540, 400)])

            # Down, typed while the other window has the focus: the snake turns, and the window
            # still gets the key.
            before = len(snake_parts(app.log()))
            xs.xdotool("key", "Down")
            xs.wait_until(lambda: len(snake_parts(app.log())) >= before + 3, 5, "three more segments")
            parts = snake_parts(app.log())
            turned = [b for a, b in zip(parts[before - 1:], parts[before:])
                      if b == (a[0], a[1] + 50)]
            self.assertGreaterEqual(len(turned), 2, parts)
            self.assertIn("press Down", window_keys())

            # A turn and then the opposite of the way it went, within one step, reverse it onto its
            # own track: it bites itself and the game ends. (Should a step fall between the two
            # keys, it has just turned: try again from its new direction.)
            for _ in range(5):
                xs.xdotool("key", *reversal_keys(snake_parts(app.log())))
                try:
                    self.wait_log(app, "SNAKE BITED ITSELF!", 2)
                    break
                except AssertionError:
                    pass
            self.wait_log(app, ">>> Game system: Snake single finished!", 3)
            self.assertEqual(app.log().count("SNAKE BITED ITSELF!"), 1)
            self.assertIn("press Left", window_keys())
            self.assertTrue(app.running(), app.output())


if __name__ == "__main__":
    unittest.main()
