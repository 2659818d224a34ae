"""The update check's boxes on a real X desktop with a window manager: started by the session's
autostart entry they leave the keyboard with the program the user types into (by hand they take
it); the one that says no update is available never holds the tray menu, and the user can switch
it off."""

import json
import os
import re
import socket
import time
import unittest

from xharness import XSession

BOX = "^Zorbulon update$"
BUILD = os.environ.get("ZORBULON_BUILD") or os.path.join(os.path.dirname(__file__), "..", "..",
                                                         "build")


class LatestVersionBox(unittest.TestCase):
    def typing_window(self, xs):
        """A small window of another program, holding the keyboard: its id as the X server
        reports the focus."""
        xs.start(["xmessage", "-geometry", "320x80+40+560", "typing here"], name="xmessage")
        wid = xs.wait_until(lambda: xs.window_ids("^xmessage$", only_visible=True), 10,
                            "the xmessage window")[0]
        xs.xdotool("windowactivate", "--sync", wid)
        return xs.wait_until(lambda: self.focus(xs) if self.focus(xs) > 1 else None, 10,
                             "xmessage has the keyboard")

    @staticmethod
    def focus(xs):
        out = xs.run(["xdotool", "getwindowfocus"], check=False).strip()
        return int(out) if out.isdigit() else 0

    def test_autostart_leaves_the_keyboard_and_the_tray_menu_works(self):
        for args, keeps_keyboard in ((["--autostart"], True), ([], False)):
            with self.subTest(args=args), XSession(compositor=True, tray=True, wm=True) as xs:
                typing = self.typing_window(xs)
                app = xs.start_app(args=args, answer_update_check=False)
                box = xs.wait_until(lambda: xs.window_ids(BOX, only_visible=True), 30,
                                    "the latest-version box")[-1]
                time.sleep(1)
                if keeps_keyboard:
                    self.assertEqual(self.focus(xs), typing, "the keyboard stays with xmessage")
                else:
                    # The same desktop gives the box the keyboard when started by hand: the case
                    # above can tell the difference.
                    xs.wait_until(lambda: self.focus(xs) == box, 10, "the box takes the keyboard")

                # With the box still open the tray menu opens a window.
                xs.choose_tray_entry(0)
                xs.wait_until(lambda: xs.window_ids("^Settings$", only_visible=True), 15,
                              "the Settings window opened while the box is up")
                self.assertIn(box, xs.window_ids(BOX, only_visible=True))
                self.assertTrue(app.running(), app.output())

    def test_offer_at_autostart_leaves_the_keyboard(self):
        with XSession(compositor=True, tray=True, wm=True) as xs:
            releases = os.path.join(xs.tmp, "content", "releases")
            os.makedirs(releases)
            with open(os.path.join(releases, "zorbulon-0.5.sh"), "w") as f:
                f.write("#!/bin/sh\nexit 0\n")
            with open(os.path.join(releases, "linux.json"), "w") as f:
                json.dump({"version": "0.5", "file": "zorbulon-0.5.sh",
                           "changelog": "Faster punches", "mandatory": False}, f)
            with socket.socket() as s:
                s.bind(("127.0.0.1", 0))
                port = s.getsockname()[1]
            xs.start([os.path.join(BUILD, "zorbulon-content"), "--port", str(port), "--data",
                      os.path.join(xs.tmp, "content")], name="content")
            typing = self.typing_window(xs)
            app = xs.start_app(binary=os.path.join(BUILD, "tests", "updater_e2e",
                                                   "zorbulon_hosted"),
                               args=["--autostart"], answer_update_check=False,
                               extra_env={"ZORBULON_E2E_CONTENT_URL":
                                          "http://127.0.0.1:%d" % port})
            xs.wait_until(lambda: xs.window_ids(BOX, only_visible=True), 30, "the offer")
            time.sleep(1)
            # Return typed now goes to xmessage, not to the offer's Yes.
            self.assertEqual(self.focus(xs), typing, "the keyboard stays with xmessage")
            self.assertTrue(app.running(), app.output())

    def test_switched_off_says_nothing(self):
        with XSession(compositor=True, tray=True, wm=True) as xs:
            xs.write_settings({"updates/tellNoUpdate": False})
            app = xs.start_app(answer_update_check=False)
            xs.wait_until(lambda: "Zorbulon 0.4 is the latest version" in app.log(), 30,
                          "the check's outcome in the log")
            time.sleep(2)
            self.assertEqual(xs.window_ids(BOX, only_visible=True), [])
            self.assertTrue(app.running(), app.output())

            # The log names each entry's source file by its name alone, not by the folders of
            # the machine that built the program.
            files = re.findall(r" \| \((.*?)::", app.log())
            self.assertIn("updater.cpp", files)
            self.assertEqual([f for f in files if "/" in f], [])


if __name__ == "__main__":
    unittest.main()
