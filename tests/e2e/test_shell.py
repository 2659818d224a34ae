"""The application shell on a real X server: the overlay window, click-through, the tray menu
and the ways the program ends. (Life without a compositor: tests/compositing_e2e.)"""

import glob
import os
import pwd
import signal
import time
import unittest

from xharness import XSession, ZORBULON_BIN

BUILD = os.environ.get("ZORBULON_BUILD") or os.path.dirname(ZORBULON_BIN)
DESKTOP = (0x6a, 0x8c, 0xaf)  # the root colour the harness paints
OVERLAY = "^Zorbulon$"
NOBODY = pwd.getpwnam("nobody")


def read(path):
    with open(path, errors="replace") as f:
        return f.read()


def overlay_id(xs):
    """The overlay: the only 32-bit window named Zorbulon."""
    for wid in xs.window_ids(OVERLAY):
        if xs.window_info(wid).get("Depth") == "32":
            return wid
    return None


def viewable(xs, wid):
    return wid is not None and xs.window_info(wid).get("Map State") == "IsViewable"


def fallback_menu_window(xs):
    """The menu window shown without a tray: named Zorbulon, 24-bit and small."""
    for wid in xs.window_ids(OVERLAY, only_visible=True):
        info = xs.window_info(wid)
        if info["Depth"] != "32" and int(info["Width"]) < 600:
            return wid
    return None


# How long the program may take to lift the overlay back above a window. The fallback menu
# window, mapped 3 s after start, also restacks: each case waits for it first, so that only the
# program's own reaction can pass.
RERAISE_WAIT = 3


def desktop_share(img, box=None):
    """Share of the pixels in `box` that show the bare desktop."""
    x0, y0, x1, y1 = box or (0, 0, img.width, img.height)
    total = max(1, (x1 - x0) * (y1 - y0))
    return img.count(lambda p: p == DESKTOP, box) / total


class OverlayWithCompositor(unittest.TestCase):
    def test_overlay_is_a_transparent_click_through_window_on_top(self):
        with XSession(compositor=True, wm=True) as xs:
            xev = xs.start(["xev", "-geometry", "300x200+200+200", "-event", "button"],
                           name="xev")
            xs.wait_until(lambda: xs.window_ids("Event Tester", only_visible=True), 10,
                          "xev window")
            # The joke bubble at the start shows over the xev window.
            xs.xdotool("mousemove", 300, 380)
            app = xs.start_app()
            wid = xs.wait_until(lambda: overlay_id(xs), 20, "overlay window")
            xs.wait_until(lambda: viewable(xs, wid), 10, "overlay mapped")
            info = xs.window_info(wid)
            self.assertEqual(info["Depth"], "32")
            self.assertEqual(info["Override Redirect State"], "yes")

            # While the bubble shows, the overlay covers its place, and a click there reaches
            # the window underneath. (400, 300) is inside the bubble with the greeting and with
            # the joke, above and right of the hero.
            seen = []

            def covers_spot():
                info = xs.window_info(wid)
                x, y = int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"])
                seen.append((x, y, int(info["Width"]), int(info["Height"])))
                return x <= 400 < x + seen[-1][2] and y <= 300 < y + seen[-1][3]
            try:
                xs.wait_until(covers_spot, 5, "the overlay over the bubble")
            except AssertionError:
                raise AssertionError("the overlay never covered the bubble: %s" % seen[-3:])
            xs.xdotool("mousemove", 400, 300)
            xs.xdotool("click", 1)
            xs.wait_until(lambda: "ButtonPress" in read(os.path.join(xs.tmp, "xev.out")), 10,
                          "xev receives the click through the overlay")

            menu = xs.wait_until(lambda: fallback_menu_window(xs), 20,
                                 "the fallback menu window")
            xs.wait_until(lambda: xs.stacking_order()[-1] == wid, RERAISE_WAIT,
                          "overlay above the fallback menu window")
            # Out of the way of the screenshot below.
            xs.xdotool("windowminimize", menu)
            xs.wait_until(lambda: not fallback_menu_window(xs), 10, "menu window minimised")

            # A normal window raised after the overlay stays below it. (Openbox stacks the
            # windows it manages below the override-redirect overlay by itself; the program's
            # own lifting is what the case without a window manager shows.)
            xev_frame = xs.toplevel_of(xs.window_ids("Event Tester")[0])
            self.assertNotEqual(xev_frame, wid)
            xs.xdotool("windowactivate", xs.window_ids("Event Tester")[0])
            xs.xdotool("windowraise", xev_frame)
            xs.wait_until(lambda: xs.stacking_order()[-1] == wid, RERAISE_WAIT,
                          "overlay back on top of the raised window")

            # A click where the hero stands (at the cursor, less its offsets) reaches the
            # window underneath too.
            presses = read(os.path.join(xs.tmp, "xev.out")).count("ButtonPress")
            xs.xdotool("mousemove", 300, 300)
            time.sleep(1.0)
            xs.xdotool("click", 1)
            xs.wait_until(lambda: read(os.path.join(xs.tmp, "xev.out")).count("ButtonPress")
                          > presses, 10, "xev receives the click through the hero")
            self.assertTrue(app.running())

            # The compositor shows the desktop through the overlay away from the hero.
            xs.xdotool("mousemove", 1100, 700)
            time.sleep(0.5)
            img = xs.screenshot()
            self.assertGreater(desktop_share(img, (600, 0, xs.width, 150)), 0.99)
            self.assertGreater(desktop_share(img, (0, 500, 150, xs.height)), 0.99)
            xs.stop(xev)


    def test_overlay_returns_on_top_of_a_window_raised_later(self):
        # Without a window manager nothing else restacks: a raised window covers the overlay
        # unless the program lifts it back.
        with XSession(compositor=True, wm=False) as xs:
            xs.start_app()
            wid = xs.wait_until(lambda: overlay_id(xs), 20, "overlay window")
            xs.wait_until(lambda: viewable(xs, wid), 10, "overlay mapped")
            xs.wait_until(lambda: fallback_menu_window(xs), 20, "the fallback menu window")
            xs.wait_until(lambda: xs.stacking_order()[-1] == wid, RERAISE_WAIT,
                          "overlay above the fallback menu window")
            xs.start(["xev", "-geometry", "300x200+200+200", "-event", "button"], name="xev")
            xev = xs.wait_until(lambda: xs.window_ids("Event Tester", only_visible=True), 10,
                                "xev window")[0]
            xs.wait_until(lambda: xs.stacking_order()[-1] == wid, RERAISE_WAIT,
                          "overlay above a new window")
            xs.xdotool("windowraise", xev)
            xs.wait_until(lambda: xs.stacking_order()[-1] == wid, RERAISE_WAIT,
                          "overlay above again")
            # The hero's own window goes with it, just below it (the overlay's pictures, such
            # as the joke bubble, lie over the hero).
            hero = xs.window_ids("^Zorbulon hero$")
            self.assertEqual(len(hero), 1)
            xs.wait_until(lambda: xs.stacking_order()[-2:] == [hero[0], wid], RERAISE_WAIT,
                          "the hero's window just below the overlay")


class TrayAndEnding(unittest.TestCase):
    def test_tray_menu_quit_ends_with_0(self):
        with XSession(compositor=True, tray=True) as xs:
            app = xs.start_app()
            icon = xs.wait_until(xs.tray_icon, 20, "tray icon docked in trayer")
            # The icon got its image before it was shown, and shows it.
            self.assertNotIn("No Icon set", app.log())
            info = xs.window_info(icon)
            left, top = int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"])
            box = (left, top, left + int(info["Width"]), top + int(info["Height"]))
            xs.wait_until(lambda: len(set(xs.screenshot().region(*box))) > 8, 10,
                          "the icon shows a picture")
            menu = xs.open_tray_menu()
            minfo = xs.window_info(menu)
            mx = int(minfo["Absolute upper-left X"]) + int(minfo["Width"]) // 2
            my = int(minfo["Absolute upper-left Y"]) + int(minfo["Height"]) - 12
            xs.xdotool("mousemove", mx, my)
            time.sleep(0.3)
            xs.xdotool("click", 1)
            self.assertEqual(app.wait(15), 0)
            self.assertFalse(xs.window_ids("No system tray", only_visible=True))

    def test_without_a_tray_the_menu_has_its_own_window(self):
        with XSession(compositor=True, tray=False) as xs:
            app = xs.start_app()
            wid = xs.wait_until(lambda: fallback_menu_window(xs), 20, "the fallback menu window")
            self.assertIn("No system tray available", app.log())
            info = xs.window_info(wid)
            # Its last entry is Quit.
            xs.xdotool("mousemove", int(info["Absolute upper-left X"]) + int(info["Width"]) // 2,
                       int(info["Absolute upper-left Y"]) + int(info["Height"]) - 30)
            xs.xdotool("click", 1)
            self.assertEqual(app.wait(15), 0)

    def test_session_end_signal_ends_in_order_with_0(self):
        with XSession(compositor=True) as xs:
            app = xs.start_app()
            wid = xs.wait_until(lambda: overlay_id(xs), 20, "overlay window")
            xs.wait_until(lambda: viewable(xs, wid), 10, "overlay mapped")
            app.proc.send_signal(signal.SIGTERM)
            self.assertEqual(app.wait(15), 0)
            self.assertIn("Ending on signal 15", app.log())
            self.assertEqual(xs.read_settings().get("heroSettings/0/size"), "3")

    def test_termination_signal_during_start_up_ends_in_order_with_0(self):
        logs = lambda xs: glob.glob(os.path.join(xs.data_home, "Quenwick", "Zorbulon", "logs",
                                                 "*.log"))
        cases = [("as soon as the log file exists", lambda xs: logs(xs)),
                 ("a tenth of a second after the log file", lambda xs: logs(xs)
                  and time.sleep(0.1) is None)]
        for name, ready in cases:
            with self.subTest(name), XSession(compositor=True) as xs:
                app = xs.start_app()
                deadline = time.time() + 20
                while not ready(xs) and time.time() < deadline:
                    time.sleep(0.005)
                app.proc.send_signal(signal.SIGTERM)
                self.assertEqual(app.wait(20), 0)
                self.assertIn("Ending on signal 15", app.log())

    def test_dead_display_says_so_and_ends_with_1(self):
        with XSession(compositor=False) as xs:
            number = next(n for n in range(90, 200)
                          if not os.path.exists("/tmp/.X11-unix/X%d" % n))
            app = xs.start_app(extra_env={"DISPLAY": ":%d" % number})
            self.assertEqual(app.wait(20), 1)
            self.assertEqual(app.output(), "Zorbulon cannot open the X display :%d\n" % number)

    def test_missing_main_scene_ends_with_minus_1(self):
        with XSession(compositor=True) as xs:
            app = xs.start_app(binary=os.path.join(BUILD, "tests", "e2e", "zorbulon_noscene"))
            self.assertEqual(app.wait(20), 255)

    def test_permissions_dialog_ok_ends_with_minus_1(self):
        # Qt reaches the display through its own -display argument while DISPLAY is unset, as
        # in a session without X11: global keys cannot be captured.
        with XSession(compositor=True) as xs:
            app = xs.start_app(extra_env={"DISPLAY": "", "QT_QPA_PLATFORM": "xcb"},
                               args=["-display", xs.display])
            wid = xs.wait_until(lambda: overlay_id(xs), 20, "overlay window")
            xs.wait_until(lambda: xs.window_info(wid).get("Override Redirect State") == "no"
                          and viewable(xs, wid), 20, "overlay turned into a clickable window")
            info = xs.window_info(wid)
            ox, oy = int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"])
            w, h = int(info["Width"]), int(info["Height"])
            time.sleep(0.5)
            xs.xdotool("mousemove", ox + w // 2, oy + h // 2 + 220)
            xs.xdotool("click", 1)
            self.assertEqual(app.wait(15), 255)


class UnwritableSettings(unittest.TestCase):
    def test_read_only_config_folder_warns_and_the_hero_works(self):
        with XSession(compositor=True) as xs:
            xs.write_settings({"heroSettings/opacity": 7})
            folder = os.path.dirname(xs.settings_path())
            binary, args = None, ()
            if os.geteuid() == 0:
                # Root writes into any folder: the program runs as an ordinary user instead.
                for path in (xs.tmp, xs.config_home, folder, xs.settings_path(), xs.data_home,
                             xs.runtime_dir):
                    os.chown(path, NOBODY.pw_uid, NOBODY.pw_gid)
                os.chmod(xs.tmp, 0o755)
                binary = "setpriv"
                args = ["--reuid=%d" % NOBODY.pw_uid, "--regid=%d" % NOBODY.pw_gid,
                        "--clear-groups", ZORBULON_BIN]
            os.chmod(folder, 0o555)
            before = read(xs.settings_path())
            xs.xdotool("mousemove", 500, 300)
            app = xs.start_app(binary=binary, args=args)
            wid = xs.wait_until(lambda: overlay_id(xs), 20, "overlay window")
            xs.wait_until(lambda: viewable(xs, wid), 10, "overlay mapped")
            warning = "Settings: %s cannot be written; changes are kept only until Zorbulon " \
                      "ends" % xs.settings_path()
            xs.wait_until(lambda: warning in app.log(), 10, "the warning in the log")
            self.assertEqual(app.log().count("cannot be written"), 1)
            # The hero shows at the cursor and follows it once its opening bubble is gone.
            xs.wait_until(lambda: desktop_share(xs.screenshot(), (400, 200, 600, 400)) < 0.9,
                          10, "the hero drawn at the cursor")
            time.sleep(7)
            for x in range(550, 1001, 50):
                xs.xdotool("mousemove", x, 300 + (x - 500) // 2)
                time.sleep(0.05)
            xs.wait_until(lambda: desktop_share(xs.screenshot(), (900, 450, 1100, 650)) < 0.9,
                          10, "the hero follows the cursor")
            self.assertGreater(desktop_share(xs.screenshot(), (400, 200, 600, 400)), 0.99)
            self.assertTrue(app.running())
            self.assertEqual(read(xs.settings_path()), before)
            os.chmod(folder, 0o755)


if __name__ == "__main__":
    unittest.main(verbosity=2)
