"""Zorbulon in a Plasma Wayland session (see plasmaharness): the hero follows over a native
window, clicks reach it, the chords and the snake's arrows work while it has the focus, and KWin
holds one Zorbulon script at most."""

import os
import re
import signal
import time
import unittest

from plasmaharness import (HIDE_CHORD, KEY_DOWN, STOP_CHORD, PlasmaSession)

PLASMA_SAID = "Desktop: KDE Plasma on Wayland"
SNAKE_STARTED = ">>> Game system: Snake single started!"


def snake_parts(log):
    return [(float(x), float(y)) for x, y in re.findall(r"\| Snake part added: (\S+) (\S+) \|", log)]


class PlasmaWaylandTest(unittest.TestCase):
    def start_zorbulon(self, ps):
        """Starts the program and waits until its own log names the desktop (each start writes
        a new log file, named to the second)."""
        time.sleep(1.1)
        before = set(ps._log_files())

        def said():
            new = [f for f in ps._log_files() if f not in before]
            if not app.running():
                return "ended"
            for path in new:
                with open(path, errors="replace") as f:
                    if PLASMA_SAID in f.read():
                        return "said"
            return None
        app = ps.start_app(answer_update_check=False)
        self.assertEqual(ps.wait_until(said, 30, "the desktop named in the log"), "said",
                         app.output())
        return app

    def test_hero_follows_chords_work_and_clicks_reach_the_native_window(self):
        with PlasmaSession() as ps:
            app = self.start_zorbulon(ps)
            ps.wait_until(lambda: ps.hero() and ps.hero()[4], 20, "the hero shown")
            # Over the full-screen native window, to two far places: the hero stands just
            # below and right of the cursor, its window clear of it.
            for x, y in ((1040, 680), (150, 120)):
                ps.move(x, y)
                ps.wait_until(lambda: ps.hero()[:2] == (x + 4, y + 4), 10,
                              "the hero at (%d, %d), seen %s" % (x, y, ps.hero()))

            # Clicks at the cursor beside the hero, where the hero stood before, and far from
            # it (under the 1-pixel resting overlay's desktop) all reach the native window.
            clicks = [(150, 120), (1045, 690), (200, 600), (1000, 650), (40, 760)]
            for x, y in clicks:
                ps.click(x, y, settle=lambda: ps.hero()[:2] == (x + 4, y + 4))
                hero = ps.hero()
                self.assertFalse(hero[0] <= x < hero[0] + hero[2] and hero[1] <= y < hero[1] + hero[3],
                                 "the hero's window %s is under the click (%d, %d)" % (hero, x, y))
            ps.wait_until(lambda: len(ps.native_presses()) >= len(clicks), 5,
                          "the clicks at the native window: %s" % ps.native_presses())
            self.assertEqual(ps.native_presses(), clicks)

            # The hide chord, pressed while the native window has the keyboard focus.
            activation = [l for l in ps.native_lines() if l in ("active", "inactive")]
            self.assertEqual(activation[-1:], ["active"], ps.native_lines())
            ps.chord(HIDE_CHORD)
            ps.wait_until(lambda: not ps.hero()[4], 5, "the hero hidden by the chord")
            ps.chord(HIDE_CHORD)
            ps.wait_until(lambda: ps.hero()[4], 5, "the hero shown again by the chord")
            self.assertIn("Key chord: pointer on/off", app.log())
            self.assertTrue(app.running(), app.output())

    def test_snake_steered_by_arrows_while_the_native_window_has_the_focus(self):
        with PlasmaSession() as ps:
            ps.write_settings({"gameSettings/active": True, "gameSettings/interval": 2000,
                               "gameSettings/gameLength": 60000, "gameProbability/snake": 5,
                               "gameProbability/meteor": 0, "gameProbability/cryptonite": 0})
            ps.click(640, 700)
            app = self.start_zorbulon(ps)
            self.assertEqual(ps.loaded_scripts(), (1, True))
            ps.wait_until(lambda: SNAKE_STARTED in app.log(), 20, "a snake game")
            ps.wait_until(lambda: len(snake_parts(app.log())) >= 2, 5, "two segments")
            # The arrow keys are KWin shortcuts only while the snake runs.
            ps.wait_until(lambda: ps.loaded_scripts()[0] == 2, 5, "the arrow keys' script")
            before = len(snake_parts(app.log()))
            ps.chord((KEY_DOWN,))
            ps.wait_until(lambda: len(snake_parts(app.log())) >= before + 3, 5, "three more segments")
            parts = snake_parts(app.log())
            turned = [b for a, b in zip(parts[before - 1:], parts[before:]) if b == (a[0], a[1] + 50)]
            self.assertGreaterEqual(len(turned), 2, parts)

            ps.chord(STOP_CHORD)
            ps.wait_until(lambda: ">>> Game system: Snake single finished!" in app.log(), 5,
                          "the game stopped by the chord")
            ps.wait_until(lambda: ps.loaded_scripts() == (1, True), 5,
                          "the arrow keys given back: %s" % (ps.loaded_scripts(),))

    def test_one_script_after_quit_and_after_a_crash(self):
        with PlasmaSession() as ps:
            self.assertEqual(ps.loaded_scripts(), (0, False))
            app = self.start_zorbulon(ps)
            self.assertEqual(ps.loaded_scripts(), (1, True))
            app.stop()
            self.assertEqual(ps.loaded_scripts(), (0, False))

            app = self.start_zorbulon(ps)
            os.kill(app.pid, signal.SIGKILL)
            app.wait()
            # Nobody unloaded it: the next start replaces it.
            self.assertEqual(ps.loaded_scripts(), (1, True))
            app = self.start_zorbulon(ps)
            self.assertEqual(ps.loaded_scripts(), (1, True))
            # And it works: the hero follows.
            ps.move(900, 500)
            ps.wait_until(lambda: ps.hero() and ps.hero()[:2] == (904, 504), 10,
                          "the hero following after the restart, seen %s" % (ps.hero(),))
            app.stop()
            self.assertEqual(ps.loaded_scripts(), (0, False))


if __name__ == "__main__":
    unittest.main()
