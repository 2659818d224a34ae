"""The games in the real program on a composited X desktop: automatic start at a short stored
interval, the cursor as the bat (xdotool), the stop chord and the pointer chord."""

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


if __name__ == "__main__":
    unittest.main()
