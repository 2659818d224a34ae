"""The settings windows on a real X desktop: every tray entry opens its window, typing into the
settings window changes the settings file, Pause hides and shows the hero, Play Game starts a
game, Exit ends with 0, and a rebound hide chord works at once and after a restart."""

import time
import unittest

from xharness import XSession

DESKTOP = (0x6a, 0x8c, 0xaf)  # the root colour the harness paints
WHITE = (0xff, 0xff, 0xff)
BUBBLE_GONE = 6.8  # seconds after start: the joke bubble is gone and the hero reacts

# The tray menu's entries above its separator, in order, and the titles of their windows.
ENTRIES = ["Settings", "Game Probability", "Offsets", "Hero Manager", "Shortcuts",
           "Joke Manager"]
# Where each window's "Hide" button sits: from the middle of the window, in its bottom row.
HIDE_FROM_MIDDLE = {"Settings": 32, "Shortcuts": 52, "Joke Manager": 52}


def geometry(xs, wid):
    info = xs.window_info(wid)
    return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
            int(info["Width"]), int(info["Height"]))


class WindowsOnTheDesktop(unittest.TestCase):
    def choose(self, xs, entry):
        """Chooses a tray menu entry with the keyboard and returns its window once shown."""
        xs.choose_tray_entry(ENTRIES.index(entry))
        return xs.wait_until(lambda: xs.window_ids("^%s$" % entry, only_visible=True), 15,
                             "the %s window" % entry)[0]

    @staticmethod
    def hero_watch(xs, wid):
        """A check whether the hero shows at a spot away from window `wid` (it moves the cursor
        there first)."""
        x, y, w, _ = geometry(xs, wid)
        spot = (x + w + 250, y + 250) if x + w + 400 < xs.width else (x - 250, y + 250)
        area = (spot[0] - 60, spot[1] - 60, spot[0] + 160, spot[1] + 160)

        def shown():
            xs.xdotool("mousemove", *spot)
            time.sleep(0.4)
            return xs.screenshot().count(lambda p: p != DESKTOP, area) > 1000
        return shown

    def test_each_tray_entry_opens_its_window(self):
        with XSession(compositor=True, tray=True, wm=True) as xs:
            app = xs.start_app()
            for entry in ENTRIES:
                wid = self.choose(xs, entry)
                x, y, w, h = geometry(xs, wid)
                time.sleep(0.3)
                img = xs.screenshot()
                # The window is on the screen: its white page fills most of it.
                self.assertGreater(img.count(lambda p: p == WHITE, (x, y, x + w, y + h)),
                                   w * h // 2, entry)
                xs.click_at(wid, w // 2 + HIDE_FROM_MIDDLE.get(entry, 0), h - 28)
                xs.wait_until(lambda: not xs.window_ids("^%s$" % entry, only_visible=True), 10,
                              "Hide hides the %s window" % entry)
            # Choosing an entry again shows the same window: one instance each.
            self.choose(xs, "Settings")
            self.assertEqual(len(xs.window_ids("^Settings$")), 1)
            self.assertTrue(app.running(), app.output())

    def test_windows_open_apart_and_where_left(self):
        with XSession(compositor=True, tray=True, wm=True) as xs:
            app = xs.start_app()
            corners = {}
            for entry in ENTRIES:
                x, y, _, _ = geometry(xs, self.choose(xs, entry))
                corners[entry] = (x, y)
            # No window hides another one's title: every two corners stand apart.
            for a in ENTRIES:
                for b in ENTRIES[ENTRIES.index(a) + 1:]:
                    (ax, ay), (bx, by) = corners[a], corners[b]
                    self.assertTrue(abs(ax - bx) >= 20 or abs(ay - by) >= 20,
                                    "%s at %s, %s at %s" % (a, corners[a], b, corners[b]))

            # Moved by the user, hidden, and again after a restart: where it was left.
            wid = xs.window_ids("^Offsets$", only_visible=True)[0]
            xs.xdotool("windowmove", "--sync", wid, 60, 420)
            moved = xs.wait_until(lambda: geometry(xs, wid)[:2] != corners["Offsets"] and
                                  geometry(xs, wid)[:2], 10, "Offsets moved")
            _, _, w, h = geometry(xs, wid)
            xs.click_at(wid, w // 2, h - 28)
            xs.wait_until(lambda: not xs.window_ids("^Offsets$", only_visible=True), 10,
                          "Offsets hidden")
            self.assertEqual(geometry(xs, self.choose(xs, "Offsets"))[:2], moved)
            # Settings is still open at the end: its place is kept as the program ends.
            wid = xs.window_ids("^Settings$", only_visible=True)[0]
            xs.xdotool("windowmove", "--sync", wid, 700, 100)
            settings_moved = xs.wait_until(lambda: geometry(xs, wid)[:2] != corners["Settings"]
                                           and geometry(xs, wid)[:2], 10, "Settings moved")
            app.stop()
            self.assertIn("windowPlaces", open(xs.settings_path()).read())

            xs.start_app()
            self.assertEqual(geometry(xs, self.choose(xs, "Offsets"))[:2], moved)
            self.assertEqual(geometry(xs, self.choose(xs, "Settings"))[:2], settings_moved)

    def start_with(self, xs, entry):
        """Starts the program and opens a window from the tray: (program, window, start time)."""
        xs.xdotool("mousemove", 1000, 600)
        started = time.time()
        app = xs.start_app()
        return app, self.choose(xs, entry), started

    def test_typing_pause_and_exit(self):
        with XSession(compositor=True, tray=True, wm=True) as xs:
            app, wid, started = self.start_with(xs, "Settings")
            _, _, w, h = geometry(xs, wid)

            # The boxes sit at x 120 or a little further right when a label needs the room.
            def type_into(box_y, text):
                xs.click_at(wid, 150, box_y + 10)
                xs.xdotool("key", "ctrl+a")
                xs.xdotool("type", "--delay", "80", text)

            # Opacity first: its help shows while it has the keyboard, and the click on the
            # boredom box below still lands in that box.
            type_into(44, "7")
            xs.wait_until(lambda: xs.read_settings().get("heroSettings/opacity") == "7", 10,
                          "opacity 7 stored")
            type_into(79, "3")
            xs.wait_until(lambda: xs.read_settings().get("heroSettings/boredInterval") == "3000",
                          10, "boredom 3 s stored as 3000")
            self.assertEqual(xs.read_settings().get("heroSettings/opacity"), "7")
            type_into(19, "2.5")
            xs.wait_until(lambda: xs.read_settings().get("heroSettings/0/size") == "2.5", 10,
                          "size 2.5 stored")
            # An empty box stores nothing.
            type_into(44, "")
            xs.xdotool("key", "BackSpace")
            time.sleep(0.5)
            self.assertEqual(xs.read_settings().get("heroSettings/opacity"), "7")

            # Far from the window, the hero shows at the cursor once its bubble is gone.
            time.sleep(max(0, BUBBLE_GONE - (time.time() - started)))
            hero_shown = self.hero_watch(xs, wid)
            xs.wait_until(hero_shown, 10, "hero at the cursor")

            # Pause (the fourth button of the row centred 40 px above the bottom) hides it,
            # Unpause shows it again.
            for shown in (False, True):
                xs.click_at(wid, w // 2 + 97, h - 28)
                xs.wait_until(lambda: hero_shown() == shown, 10,
                              "hero %s" % ("shown" if shown else "hidden"))

            # Play Game (the first button) starts a game and hides the window.
            xs.click_at(wid, w // 2 - 143, h - 28)
            xs.wait_until(lambda: not xs.window_ids("^Settings$", only_visible=True), 10,
                          "Play Game hides the window")
            xs.wait_until(lambda: "They are equal" in app.log(), 10, "a game chosen")

            # Exit (the last button) ends the program with 0.
            wid = self.choose(xs, "Settings")
            xs.click_at(wid, w // 2 + 162, h - 28)
            self.assertEqual(app.wait(15), 0)

    def test_rebound_hide_chord(self):
        with XSession(compositor=True, tray=True, wm=True) as xs:
            app, wid, started = self.start_with(xs, "Shortcuts")
            # Click into the "Disable hero" field, press the new chord, then "Save New".
            xs.click_at(wid, 200, 25)
            xs.xdotool("key", "ctrl+F5")
            xs.click_at(wid, 430, 25)
            xs.wait_until(lambda: xs.read_settings().get("shortcuts/pointerOnOff") ==
                          "Left Ctrl + F5", 10, "the new chord stored")

            time.sleep(max(0, BUBBLE_GONE - (time.time() - started)))
            hero_shown = self.hero_watch(xs, wid)
            xs.wait_until(hero_shown, 10, "hero at the cursor")
            xs.xdotool("key", "ctrl+F5")
            xs.wait_until(lambda: not hero_shown(), 10, "the new chord hides the hero")
            xs.xdotool("key", "shift+ctrl+alt+x")
            time.sleep(1)
            self.assertFalse(hero_shown(), "the old chord does nothing")
            xs.xdotool("key", "ctrl+F5")
            xs.wait_until(hero_shown, 10, "the new chord shows the hero again")

            # The next run uses the stored chord.
            app.stop()
            started = time.time()
            app = xs.start_app()
            time.sleep(BUBBLE_GONE)
            xs.wait_until(hero_shown, 10, "hero at the cursor after a restart")
            xs.xdotool("key", "ctrl+F5")
            xs.wait_until(lambda: not hero_shown(), 10, "the stored chord hides the hero")
            self.assertTrue(app.running(), app.output())


if __name__ == "__main__":
    unittest.main()
