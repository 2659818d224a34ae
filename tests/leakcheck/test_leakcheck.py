"""A leak check of one run of the sanitizer-built program: started on a virtual composited
desktop with a tray, the hero chased, punched and dragged, then ended by a termination signal.
At exit LeakSanitizer reports whatever was not freed (apart from the libraries' own caches named
in tests/sanitizers/lsan.supp), and any report makes the exit code non-zero."""

import os
import signal
import time
import unittest

from xharness import XSession


class LeakCheck(unittest.TestCase):
    def test_a_run_ends_with_nothing_leaked(self):
        self.assertIn("suppressions=", os.environ.get("LSAN_OPTIONS", ""),
                      "source tests/sanitizers/env first (scripts/test does)")
        with XSession(compositor=True, tray=True) as xs:
            app = xs.start_app()
            for i in range(60):
                xs.xdotool("mousemove", 200 + (i * 17) % 800, 200 + (i * 11) % 400)
                time.sleep(0.05)
            xs.xdotool("click", "1")
            xs.xdotool("mousedown", "1", "mousemove_relative", "--", "80", "40", "mouseup", "1")
            time.sleep(2)
            self.assertTrue(app.running(), app.output()[-4000:])
            app.proc.send_signal(signal.SIGTERM)
            code = app.wait(120)
            out = app.output()
            self.assertNotIn("LeakSanitizer", out, out[-8000:])
            self.assertNotIn("runtime error", out, out[-8000:])
            self.assertEqual(code, 0, out[-8000:])


if __name__ == "__main__":
    unittest.main()
