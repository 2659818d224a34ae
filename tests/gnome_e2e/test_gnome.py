"""Zorbulon in GNOME's Wayland session (a headless GNOME Shell 43 with XWayland): with its shell
extension enabled the hero follows the pointer over a maximised native Wayland window, the hide
chord works while that window has the focus, the snake steers, and the chords go back to the
desktop when Zorbulon ends or dies; with the extension off Zorbulon says how to enable it.

The native window is maximised, not full screen: Mutter keeps a focused full-screen window above
XWayland's override-redirect windows, so the hero would not show over it."""

import re
import time
import unittest

from gnomeharness import GnomeSession, UUID

BUBBLE_GONE = 6.8  # seconds after start: the joke bubble is gone and the hero reacts
# In a Wayland session the hero stands just below and right of the pointer, 4 px off.
OFF = 4
REPORTING = "GNOME Shell: Zorbulon's extension reports the pointer and the chords"
# Qt::Key values of the keys the native window is to see.
KEY_A, KEY_X, KEY_DOWN = 0x41, 0x58, 0x01000015
SNAKE_STARTED = ">>> Game system: Snake single started!"
SNAKE_FINISHED = ">>> Game system: Snake single finished!"


def snake_parts(log):
    return [(float(x), float(y)) for x, y in re.findall(r"\| Snake part added: (\S+) (\S+) \|", log)]


class ZorbulonOnGnomeWayland(unittest.TestCase):
    def hero_window(self, gs):
        """Geometry (x, y, width, height) of the "Zorbulon hero" window, as large as the picture
        it shows, or None while it is not shown."""
        for wid in gs.window_ids("^Zorbulon hero$"):
            info = gs.window_info(wid)
            if info.get("Map State") == "IsViewable":
                return tuple(int(info[k]) for k in ("Absolute upper-left X",
                                                    "Absolute upper-left Y", "Width", "Height"))
        return None

    def wait_hero_at(self, gs, x, y, what, timeout=5):
        try:
            gs.wait_until(lambda: (self.hero_window(gs) or (None, None))[:2] == (x, y),
                          timeout, what)
        except AssertionError:
            raise AssertionError("%s: the hero's window is at %s" % (what, self.hero_window(gs)))

    def wait_log(self, app, text, timeout):
        try:
            app.session.wait_until(lambda: text in app.log(), timeout, text)
        except AssertionError:
            raise AssertionError("not in the log within %s s: %r\n%s\n%s" % (
                timeout, text, app.log()[-3000:], app.output()[-2000:]))

    def start(self, gs, settings=None):
        gs.write_settings(settings or {})
        gs.pointer_to(500, 300)
        native = gs.start_native_window("--maximized")
        started = time.time()
        app = gs.start_app()
        self.wait_log(app, REPORTING, 20)
        time.sleep(max(0, BUBBLE_GONE - (time.time() - started)))
        # Zorbulon's menu window (GNOME has no tray) took the keyboard: the user clicks back
        # into the application, at a place no window of Zorbulon's covers.
        gs.move_in_steps((1200, 120))
        gs.click(1)
        gs.wait_until(lambda: native.saw("release", 1200, 120, 1), 5, "the native window clicked")
        return app, native

    def test_follows_over_native_window_and_hides_by_chord(self):
        with GnomeSession() as gs:
            app, native = self.start(gs)

            # Two far places over the native window: the hero follows.
            for x, y in ((1040, 680), (150, 700)):
                gs.move_in_steps((x, y))
                self.wait_hero_at(gs, x + OFF, y + OFF, "hero at (%d, %d)" % (x, y))

            # The native window has the keyboard; the hide chord hides the hero all the same,
            # and the chord's key does not reach the window. Again: the hero is back.
            gs.key("a")
            gs.wait_until(lambda: KEY_A in native.keys(), 5, "a key typed into the native window")
            gs.key("shift+ctrl+alt+x")
            gs.wait_until(lambda: self.hero_window(gs) is None, 5, "hero hidden by the chord")
            gs.key("shift+ctrl+alt+x")
            self.wait_hero_at(gs, 150 + OFF, 700 + OFF, "hero back after the second chord")
            self.assertNotIn(KEY_X, native.keys())
            self.assertTrue(app.running(), app.output())

    # Mutter 43, as KWin, hands the pointer to an XWayland window's whole rectangle whatever its
    # X input shape (a click on the hero under the pointer never reached the native window), so
    # the hero stands off the pointer there: clicks at the pointer reach the window beneath.
    def test_clicks_at_the_pointer_reach_the_native_window(self):
        with GnomeSession() as gs:
            app, native = self.start(gs)
            for x, y in ((1040, 680), (150, 700)):
                gs.move_in_steps((x, y))
                self.wait_hero_at(gs, x + OFF, y + OFF, "hero at (%d, %d)" % (x, y))
                gs.click(1)
                gs.wait_until(lambda: native.saw("release", x, y, 1), 5,
                              "the click at (%d, %d) reaches the native window" % (x, y))
                self.assertTrue(native.saw("press", x, y, 1), native.lines())
            self.assertTrue(app.running(), app.output())

    def test_snake_steers_by_arrows_typed_into_the_native_window(self):
        with GnomeSession() as gs:
            app, native = self.start(gs, {
                # The first game starts after the focusing click (a click under the game's
                # overlay does not reach the window on GNOME).
                "gameSettings/active": True, "gameSettings/interval": 10000,
                "gameSettings/gameLength": 8000, "gameProbability/snake": 1,
                "gameProbability/meteor": 0, "gameProbability/cryptonite": 0})
            self.wait_log(app, SNAKE_STARTED, 15)
            gs.wait_until(lambda: len(snake_parts(app.log())) >= 2, 5, "two segments")
            # It starts to the left; Down turns it.
            before = len(snake_parts(app.log()))
            gs.key("Down")
            gs.wait_until(lambda: len(snake_parts(app.log())) >= before + 3, 5,
                          "three more segments")
            parts = snake_parts(app.log())
            turned = [b for a, b in zip(parts[before - 1:], parts[before:])
                      if b == (a[0], a[1] + 50)]
            self.assertGreaterEqual(len(turned), 2, parts)
            # During the game the arrows are the snake's; after it they are the window's again.
            self.assertNotIn(KEY_DOWN, native.keys())
            self.wait_log(app, SNAKE_FINISHED, 15)
            time.sleep(0.5)
            gs.key("Down")
            gs.wait_until(lambda: KEY_DOWN in native.keys(), 5, "arrows back to the window")
            self.assertTrue(app.running(), app.output())

    def test_chords_go_back_to_the_desktop_when_zorbulon_ends_or_dies(self):
        # While Zorbulon runs, the shell takes its chord; once it has ended (and stopped the
        # extension), or died without a word (the extension sees its bus name go), the chord
        # reaches the focused window again.
        with GnomeSession() as gs:
            for end in ("quit", "kill"):
                app, native = self.start(gs)
                gs.key("shift+ctrl+alt+x")
                time.sleep(1)
                self.assertNotIn(KEY_X, native.keys(), end)
                if end == "quit":
                    app.stop()
                    self.assertIn("Ending on signal", app.log())
                else:
                    app.proc.kill()
                    app.wait()
                gs.key("shift+ctrl+alt+x")
                gs.wait_until(lambda: KEY_X in native.keys(), 5,
                              "the chord reaches the window after Zorbulon's " + end)
                gs.stop(gs.native_proc)

    def test_says_how_to_enable_the_extension(self):
        with GnomeSession(extension_enabled=False) as gs:
            app = gs.start_app()
            hint = "gnome-extensions enable " + UUID
            self.wait_log(app, hint, 20)
            gs.wait_until(lambda: gs.window_ids("^Zorbulon on this desktop$", only_visible=True),
                          10, "the dialog that says how to enable the extension")
            time.sleep(1)
            self.assertEqual(app.log().count(hint), 1, app.log())
            self.assertNotIn(REPORTING, app.log())
            self.assertTrue(app.running(), app.output())


if __name__ == "__main__":
    unittest.main()
