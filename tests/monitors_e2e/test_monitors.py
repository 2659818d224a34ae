"""Zorbulon on two monitors side by side (RandR outputs of Xorg's dummy driver, 1280x800 each):
the hero follows the cursor across the seam, a game plays on the monitor the cursor is on when
it starts, a full-screen window on one monitor hides nothing on the other, and monitors
switched off and on while the program runs are followed."""

import os
import time
import unittest

from xharness import XSession

DESKTOP = (0x6a, 0x8c, 0xaf)  # the root colour the harness paints
TWO = [(1280, 800), (1280, 800)]


def hero_box(xs):
    found = xs.hero_box()
    return found[0] if found else None


def overlay_box(xs):
    for wid in xs.window_ids("^Zorbulon$"):
        info = xs.window_info(wid)
        if info.get("Depth") == "32" and info.get("Map State") == "IsViewable":
            x, y = int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"])
            return (x, y, x + int(info["Width"]), y + int(info["Height"]))
    return None


def centre(box):
    return ((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)


def desktop_share(img, box):
    x0, y0, x1, y1 = box
    return img.count(lambda p: p == DESKTOP, box) / max(1, (x1 - x0) * (y1 - y0))


def walk(xs, start, end, steps=40):
    for i in range(steps + 1):
        xs.xdotool("mousemove", start[0] + (end[0] - start[0]) * i // steps,
                   start[1] + (end[1] - start[1]) * i // steps)
        time.sleep(0.03)


class TwoMonitors(unittest.TestCase):
    def test_hero_crosses_the_seam_both_ways(self):
        with XSession(compositor=True, monitors=TWO) as xs:
            xs.xdotool("mousemove", 900, 400)
            app = xs.start_app()
            xs.wait_until(lambda: hero_box(xs), 20, "the hero's window")
            time.sleep(7)  # the bubble is gone
            for target in ((1900, 450), (1270, 300), (600, 500), (2400, 700)):
                here = centre(hero_box(xs))
                walk(xs, here, target)
                seen = []

                def near():
                    seen.append(centre(hero_box(xs)))
                    return abs(seen[-1][0] - target[0]) < 200 and abs(seen[-1][1] - target[1]) < 200
                try:
                    xs.wait_until(near, 5, "the hero near %s" % (target,))
                except AssertionError:
                    raise AssertionError("hero at %s, cursor at %s" % (seen[-1], target))
                img = xs.screenshot()
                box = hero_box(xs)
                self.assertLess(desktop_share(img, box), 0.95, "the hero's picture at %s" % (box,))
            self.assertTrue(app.running())

    def test_game_plays_on_the_cursors_monitor_also_after_replugging(self):
        with XSession(compositor=True, monitors=TWO) as xs:
            xs.write_settings({"gameSettings/active": True, "gameSettings/interval": 4000,
                               "gameSettings/gameLength": 600000,
                               "gameProbability/meteor": 1, "gameProbability/cryptonite": 0,
                               "gameProbability/snake": 0})
            xs.xdotool("mousemove", 2000, 400)
            app = xs.start_app()
            xs.wait_until(lambda: "Game system" in app.log(), 20, "a game starts")
            xs.wait_until(lambda: overlay_box(xs) == (1280, 0, 2560, 800), 10,
                          "the overlay over the second monitor only")
            time.sleep(1.5)
            img = xs.screenshot()
            # The time box at the second monitor's top right, nothing on the first (right of
            # the menu window at its top left: no tray here).
            self.assertLess(desktop_share(img, (2560 - 280, 10, 2560 - 20, 50)), 0.2)
            self.assertGreater(desktop_share(img, (400, 0, 1280, 800)), 0.99)
            img.save(os.path.join(xs.tmp, "game-on-the-second-monitor.ppm"))
            app.stop()

            # The second monitor goes and comes back while the program runs.
            xs.xdotool("mousemove", 300, 300)
            app = xs.start_app()
            xs.wait_until(lambda: app.log().count("Game system") >= 1, 20, "a game starts")
            xs.wait_until(lambda: overlay_box(xs) == (0, 0, 1280, 800), 10,
                          "the overlay over the first monitor")
            self.assertTrue(app.running())
            xs.set_monitors([(1280, 800)])
            time.sleep(1)
            xs.set_monitors(TWO)
            time.sleep(1)
            self.assertTrue(app.running())
            xs.xdotool("mousemove", 2200, 500)
            xs.xdotool("key", "shift+ctrl+alt+s")  # the stop chord: the next game starts
            xs.wait_until(lambda: overlay_box(xs) == (1280, 0, 2560, 800), 15,
                          "the next game on the second monitor")


class FullScreenOnOneMonitor(unittest.TestCase):
    def test_full_screen_on_one_monitor_hides_nothing_on_the_other(self):
        with XSession(compositor=True, wm=True, tray=True, monitors=TWO) as xs:
            xs.xdotool("mousemove", 1900, 400)
            app = xs.start_app()
            xs.wait_until(lambda: hero_box(xs), 20, "the hero's window")
            time.sleep(7)
            xs.start(["xev", "-geometry", "300x200+100+100", "-event", "button"], name="xev")
            xev = xs.wait_until(lambda: xs.window_ids("Event Tester", only_visible=True), 10,
                                "xev")[0]
            xs.xdotool("windowactivate", "--sync", xev)
            xs.run(["wmctrl", "-i", "-r", str(xev), "-b", "add,fullscreen"])
            xs.wait_until(lambda: "full-screen window active" in app.log(), 10,
                          "the full-screen window noticed")
            # It covers the first monitor only.
            xs.wait_until(lambda: xs.window_info(xs.toplevel_of(xev))["Width"] == "1280", 10,
                          "xev full screen on the first monitor")
            walk(xs, (1900, 400), (2000, 500))
            time.sleep(1)
            self.assertIsNotNone(hero_box(xs), "the hero shows on the other monitor")
            self.assertNotIn("Stepping aside", app.log())
            img = xs.screenshot()
            self.assertLess(desktop_share(img, hero_box(xs)), 0.95)

            # On the full-screen monitor it steps aside, and comes back on leaving it.
            walk(xs, (2000, 500), (600, 400))
            xs.wait_until(lambda: "Stepping aside" in app.log(), 10, "steps aside there")
            xs.wait_until(lambda: hero_box(xs) is None, 10, "the hero hidden")
            walk(xs, (600, 400), (1800, 400))
            xs.wait_until(lambda: hero_box(xs) is not None, 10, "the hero back")
            self.assertTrue(app.running())


if __name__ == "__main__":
    unittest.main(verbosity=2)
