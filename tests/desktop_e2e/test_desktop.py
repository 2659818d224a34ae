"""Zorbulon as a desktop citizen: one instance per user and display (a second start hands over
to the first and ends; a lock left by a killed process is taken over), and the menu follows the
tray host as it comes and goes."""

import glob
import os
import signal
import time
import unittest

import test_shell
from xharness import XSession

ALREADY = "Zorbulon is already running"


def overlays(xs):
    return [w for w in xs.window_ids("^Zorbulon$") if xs.window_info(w).get("Depth") == "32"]


def menu_window(xs):
    """The fallback menu window (a small, ordinary window named Zorbulon), when shown."""
    for wid in xs.window_ids("^Zorbulon$", only_visible=True):
        info = xs.window_info(wid)
        if info["Depth"] != "32" and int(info["Width"]) < 600:
            return wid
    return None


def log_files(xs):
    return sorted(glob.glob(os.path.join(xs.data_home, "Quenwick", "Zorbulon", "logs", "*.log")))


class OneInstance(unittest.TestCase):
    def test_second_start_ends_with_0_and_the_first_shows_its_settings(self):
        # With a tray host the fallback window stays hidden, so only the second start opens it.
        with XSession(compositor=True, tray=True) as xs:
            first = xs.start_app()
            xs.wait_until(lambda: overlays(xs), 20, "overlay window")
            xs.wait_until(first.log, 10, "first log written")
            time.sleep(1)
            self.assertIsNone(menu_window(xs))
            logs_before = log_files(xs)

            started = time.time()
            second = xs.start_app()
            self.assertEqual(second.wait(10), 0)
            self.assertLess(time.time() - started, 5)
            self.assertIn(ALREADY, second.output())
            xs.wait_until(lambda: menu_window(xs), 10, "the first shows its menu window")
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
            xs.wait_until(lambda: test_shell.TrayAndEnding._tray_icon(xs), 20, "icon docked")
            time.sleep(4)  # past the start-up grace: no window while the tray is there
            self.assertIsNone(menu_window(xs))

            for round_ in range(2):
                trayer = [p for n, p in xs._procs if n == "trayer"][0]
                xs.stop(trayer)
                xs.wait_until(lambda: menu_window(xs), 15,
                              "menu window after the tray host went (round %d)" % round_)
                xs.start(TRAYER, name="trayer")
                xs.wait_until(lambda: test_shell.TrayAndEnding._tray_icon(xs), 15, "icon docks again")
                xs.wait_until(lambda: not menu_window(xs), 15, "menu window goes")
            self.assertTrue(app.running())
            self.assertEqual(app.log().count("tray host stopped"), 2)


if __name__ == "__main__":
    unittest.main(verbosity=2)
