"""Zorbulon as a desktop citizen: one instance per user and display (a second start hands over
to the first and ends; a lock left by a killed process is taken over), the menu follows the
tray host as it comes and goes, and the hero steps aside for full-screen windows and the screen
saver."""

import glob
import os
import signal
import time
import unittest

from xharness import XSession

ALREADY = "Zorbulon is already running"
DESKTOP = (0x6a, 0x8c, 0xaf)  # the root colour the harness paints


def overlays(xs):
    return [w for w in xs.window_ids("^Zorbulon$") if xs.window_info(w).get("Depth") == "32"]


def menu_window(xs):
    """The fallback menu window (a small, ordinary window named Zorbulon), when shown."""
    for wid in xs.window_ids("^Zorbulon$", only_visible=True):
        info = xs.window_info(wid)
        if info["Depth"] != "32" and int(info["Width"]) < 600:
            return wid
    return None


def settings_window(xs):
    return xs.window_ids("^Settings$", only_visible=True)


def log_files(xs):
    return sorted(glob.glob(os.path.join(xs.data_home, "Quenwick", "Zorbulon", "logs", "*.log")))


class OneInstance(unittest.TestCase):
    def test_second_start_ends_with_0_and_the_first_shows_its_settings(self):
        with XSession(compositor=True, tray=True) as xs:
            first = xs.start_app()
            xs.wait_until(lambda: overlays(xs), 20, "overlay window")
            xs.wait_until(first.log, 10, "first log written")
            time.sleep(1)
            self.assertFalse(settings_window(xs))
            logs_before = log_files(xs)

            started = time.time()
            second = xs.start_app()
            self.assertEqual(second.wait(10), 0)
            self.assertLess(time.time() - started, 5)
            self.assertIn(ALREADY, second.output())
            xs.wait_until(lambda: settings_window(xs), 10, "the first shows its settings window")
            self.assertIn("Another start asked for the settings window", first.log())

            self.assertTrue(first.running())
            self.assertEqual(len(overlays(xs)), 1)
            # The second start left no log file of its own.
            self.assertEqual(log_files(xs), logs_before)

    def test_lock_of_a_killed_instance_is_taken_over_and_each_run_logs_apart(self):
        with XSession(compositor=True) as xs:
            first = xs.start_app()
            xs.wait_until(lambda: overlays(xs), 20, "overlay window")
            first.proc.send_signal(signal.SIGKILL)
            first.proc.wait()
            locks = glob.glob(os.path.join(xs.runtime_dir, "zorbulon-*.lock"))
            self.assertEqual(len(locks), 1, "the killed process left its lock")

            again = xs.start_app()
            xs.wait_until(lambda: overlays(xs), 20, "overlay of the new start")
            time.sleep(1)
            self.assertTrue(again.running(), again.output())
            self.assertNotIn(ALREADY, again.output())
            # And it in turn keeps a third start out.
            third = xs.start_app()
            self.assertEqual(third.wait(10), 0)
            self.assertIn(ALREADY, third.output())
            self.assertEqual(len(log_files(xs)), 2)

    def test_another_display_is_another_instance(self):
        with XSession(compositor=True) as a, XSession(compositor=True) as b:
            # Both sessions share one runtime folder, as one user's two displays do.
            b.env["XDG_RUNTIME_DIR"] = a.runtime_dir
            one = a.start_app()
            two = b.start_app()
            a.wait_until(lambda: overlays(a), 20, "overlay on the first display")
            b.wait_until(lambda: overlays(b), 20, "overlay on the second display")
            time.sleep(1)
            self.assertTrue(one.running() and two.running())
            self.assertEqual(len(glob.glob(os.path.join(a.runtime_dir, "zorbulon-*.lock"))), 2)


TRAYER = ["trayer", "--edge", "top", "--align", "right", "--widthtype", "request", "--height",
          "32", "--SetDockType", "true"]


class TrayFollowing(unittest.TestCase):
    def test_menu_window_while_the_tray_host_is_gone_and_icon_back_after(self):
        with XSession(compositor=True, tray=True) as xs:
            app = xs.start_app()
            xs.wait_until(lambda: xs.tray_icon(), 20, "icon docked")
            time.sleep(4)  # past the start-up grace: no window while the tray is there
            self.assertIsNone(menu_window(xs))

            for round_ in range(2):
                trayer = [p for n, p in xs._procs if n == "trayer"][0]
                xs.stop(trayer)
                xs.wait_until(lambda: menu_window(xs), 15,
                              "menu window after the tray host went (round %d)" % round_)
                xs.start(TRAYER, name="trayer")
                xs.wait_until(lambda: xs.tray_icon(), 15, "icon docks again")
                xs.wait_until(lambda: not menu_window(xs), 15, "menu window goes")
            self.assertTrue(app.running())
            self.assertEqual(app.log().count("tray host stopped"), 2)


WHITE = (255, 255, 255)
CURSOR = (900, 500)
AROUND_CURSOR = (CURSOR[0] - 250, CURSOR[1] - 250, CURSOR[0] + 250, CURSOR[1] + 250)


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def wakeups(pid):
    """How often the program's main thread has gone to sleep and woken up again."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("voluntary_ctxt_switches:"):
                return int(line.split()[1])
    raise AssertionError("no context switch count for %d" % pid)


def desktop_session():
    # With a tray host: the fallback menu window would take the focus from the full screen.
    return XSession(compositor=True, wm=True, tray=True)


class StepAside(unittest.TestCase):
    def start(self, xs):
        """The program with the cursor still, and xev as the window to make full screen."""
        xs.xdotool("mousemove", *CURSOR)
        app = xs.start_app()
        xs.start(["xev", "-geometry", "300x200+100+100", "-event", "button"], name="xev")
        xev = xs.wait_until(lambda: xs.window_ids("Event Tester", only_visible=True), 10,
                            "xev window")[0]
        overlay = xs.wait_until(lambda: overlays(xs), 20, "overlay window")[0]
        xs.wait_until(lambda: self.shown(xs, overlay), 10, "overlay mapped")
        xs.xdotool("windowactivate", xev)
        return app, xev, overlay

    @staticmethod
    def shown(xs, overlay):
        return xs.window_info(overlay).get("Map State") == "IsViewable"

    @staticmethod
    def hero_pixels(xs):
        """Pixels near the cursor that neither xev's white nor the desktop show."""
        return xs.screenshot().count(lambda p: p not in (WHITE, DESKTOP), AROUND_CURSOR)

    @staticmethod
    def full_screen(xs, xev, on):
        xs.run(["wmctrl", "-i", "-r", str(xev), "-b", ("add" if on else "remove") + ",fullscreen"])

    def test_full_screen_window_hides_the_hero_and_rests_the_program(self):
        with desktop_session() as xs:
            started = time.monotonic()
            app, xev, overlay = self.start(xs)
            xs.wait_until(lambda: self.hero_pixels(xs) > 200, 10, "hero drawn at the cursor")

            self.full_screen(xs, xev, True)
            xs.wait_until(lambda: not self.shown(xs, overlay), 10, "overlay steps aside")
            time.sleep(1)
            self.assertEqual(self.hero_pixels(xs), 0)
            # Resting: the cursor sampling stops; 10 s cost next to nothing (ticks of 10 ms).
            # Measured once start-up has run its course (the longest joke bubble ends after 8.3 s).
            time.sleep(max(0.0, started + 10.0 - time.monotonic()))
            before, woken = cpu_ticks(app.pid), wakeups(app.pid)
            time.sleep(10)
            self.assertLessEqual(cpu_ticks(app.pid) - before, 3)
            # Nor does a slow poll wake the program (4 a second would be 40 here).
            self.assertLess(wakeups(app.pid) - woken, 20)

            self.full_screen(xs, xev, False)
            xs.wait_until(lambda: self.shown(xs, overlay), 10, "overlay back")
            xs.wait_until(lambda: self.hero_pixels(xs) > 200, 10, "hero drawn again")
            log = app.log()
            self.assertEqual(log.count("Stepping aside: a full-screen window is active"), 1)
            self.assertEqual(log.count("Back on the desktop"), 1)
            # Samples run again: the hero follows the cursor.
            xs.xdotool("mousemove", 300, 600)
            xs.wait_until(lambda: xs.screenshot().count(
                lambda p: p not in (WHITE, DESKTOP), (100, 400, 500, 800)) > 200, 10,
                "hero follows the cursor after full screen")

    def test_box_off_keeps_the_hero_over_full_screen_but_the_screen_saver_rests_it(self):
        with desktop_session() as xs:
            xs.write_settings({"desktop/hideOverFullScreen": False})
            app, xev, overlay = self.start(xs)
            self.full_screen(xs, xev, True)
            xs.wait_until(lambda: "full-screen window active" in app.log(), 10,
                          "full screen noticed")
            time.sleep(1)
            self.assertTrue(self.shown(xs, overlay))
            self.assertGreater(self.hero_pixels(xs), 200)

            xs.run(["xset", "s", "activate"])
            xs.wait_until(lambda: not self.shown(xs, overlay), 10, "overlay rests for the saver")
            xs.run(["xset", "s", "reset"])
            xs.wait_until(lambda: self.shown(xs, overlay), 10, "overlay back after the saver")
            self.assertEqual(app.log().count("Stepping aside:"), 1)
            self.assertEqual(xs.read_settings().get("desktop/hideOverFullScreen"), "false")


if __name__ == "__main__":
    unittest.main(verbosity=2)
