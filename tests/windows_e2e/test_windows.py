"""The settings windows on a real X desktop: every tray entry opens its window, typing into the
settings window changes the settings file, Pause hides and shows the hero, Exit ends with 0."""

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
HIDE_FROM_MIDDLE = {"Settings": 32, "Joke Manager": 52}


def geometry(xs, wid):
    info = xs.window_info(wid)
    return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
            int(info["Width"]), int(info["Height"]))


class WindowsOnTheDesktop(unittest.TestCase):
    def choose(self, xs, entry):
        """Chooses a tray menu entry with the keyboard and returns its window once shown."""
        xs.open_tray_menu()
        for _ in range(ENTRIES.index(entry) + 1):
            xs.xdotool("key", "Down")
        xs.xdotool("key", "Return")
        return xs.wait_until(lambda: xs.window_ids("^%s$" % entry, only_visible=True), 15,
                             "the %s window" % entry)[0]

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

    def test_typing_pause_and_exit(self):
        with XSession(compositor=True, tray=True, wm=True) as xs:
            xs.xdotool("mousemove", 1000, 600)
            started = time.time()
            app = xs.start_app()
            wid = self.choose(xs, "Settings")
            x, y, w, h = geometry(xs, wid)

            # The boxes sit at x 120 or a little further right when a label needs the room.
            def type_into(box_y, text):
                xs.click_at(wid, 150, box_y + 10)
                xs.xdotool("key", "ctrl+a")
                xs.xdotool("type", "--delay", "80", text)

            type_into(79, "3")
            xs.wait_until(lambda: xs.read_settings().get("heroSettings/boredInterval") == "3000",
                          10, "boredom 3 s stored as 3000")
            type_into(19, "2.5")
            xs.wait_until(lambda: xs.read_settings().get("heroSettings/0/size") == "2.5", 10,
                          "size 2.5 stored")
            # An empty box stores nothing.
            type_into(44, "")
            xs.xdotool("key", "BackSpace")
            time.sleep(0.5)
            self.assertEqual(xs.read_settings().get("heroSettings/opacity"), "10")

            # Far from the window, the hero shows at the cursor once its bubble is gone.
            spot = (x + w + 250, y + 250) if x + w + 400 < xs.width else (x - 250, y + 250)
            time.sleep(max(0, BUBBLE_GONE - (time.time() - started)))
            hero = (spot[0] - 60, spot[1] - 60, spot[0] + 160, spot[1] + 160)

            def hero_pixels():
                xs.xdotool("mousemove", *spot)
                time.sleep(0.4)
                return xs.screenshot().count(lambda p: p != DESKTOP, hero)

            xs.wait_until(lambda: hero_pixels() > 1000, 10, "hero at the cursor")

            # Pause (the fourth button of the row centred 40 px above the bottom) hides it,
            # Unpause shows it again.
            for shown in (False, True):
                xs.click_at(wid, w // 2 + 97, h - 28)
                xs.wait_until(lambda: (hero_pixels() > 1000) == shown, 10,
                              "hero %s" % ("shown" if shown else "hidden"))

            # Exit (the last button) ends the program with 0.
            xs.click_at(wid, w // 2 + 162, h - 28)
            self.assertEqual(app.wait(15), 0)


if __name__ == "__main__":
    unittest.main()
