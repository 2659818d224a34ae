"""The hero's bubble speaks on a machine with no network: the real program with its embedded
content server shows the joke of the day, and with an unreachable server it runs on with an
empty bubble. The embedded server holds a local flood of endless request heads to its limits:
the desktop program's memory stays where it was."""

import datetime
import json
import os
import re
import socket
import threading
import time
import unittest

from test_hostile_requests import exchange, rss_kib
from xharness import XSession

HERE = os.path.dirname(os.path.abspath(__file__))
JOKES = os.path.join(HERE, "..", "..", "server", "content", "jokes.json")
OTHER_CONTENT = os.path.join(os.environ.get("ZORBULON_BUILD", ""), "tests", "content_e2e",
                             "zorbulon_othercontent")
# Where the bubble appears with the cursor at (700, 500): away from the tray panel at the top.
SEARCH = (300, 150, 1280, 800)
# Dark pixels inside the bubble: an empty bubble shows a few of its outline's (about 5), the
# bundled jokes 60 to 150 at the default hero size.
EMPTY_AT_MOST = 15
TEXT_SEEN = 30


def joke_of(day):
    """The joke every user sees on a UTC date: consecutive days take consecutive entries."""
    with open(JOKES, encoding="utf-8") as f:
        jokes = json.load(f)
    julian_day = day.toordinal() + 1721425
    return jokes[julian_day % len(jokes)]["joke"]


def white(p):
    return min(p) >= 245


def dark(p):
    return max(p) < 110


def bubble_box(img):
    """The white inside of the speech bubble (rows with a long white run; the hero's eyes are
    white too, but small), or None when no bubble is drawn."""
    rows = {}
    for y in range(SEARCH[1], SEARCH[3], 2):
        xs = [x for x in range(SEARCH[0], SEARCH[2], 2) if white(img.pixel(x, y))]
        if len(xs) >= 20:
            rows[y] = (min(xs), max(xs))
    if len(rows) < 10:
        return None
    return (min(r[0] for r in rows.values()), min(rows), max(r[1] for r in rows.values()),
            max(rows))


def text_pixels(img, box):
    """Dark pixels well inside the bubble's outline: its text."""
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    return img.count(dark, (x0 + w // 7, y0 + h // 6, x1 - w // 7, y1 - h // 5))


def free_closed_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class BubbleText(unittest.TestCase):
    def bubble_frames(self, xs, started):
        """(bubble box, text pixels) of the screenshots taken while the bubble shows the day's
        joke: from 3.5 s after start until the bubble goes at 6 s."""
        time.sleep(max(0, 3.5 - (time.time() - started)))
        frames = []
        while time.time() - started < 5.5:
            img = xs.screenshot()
            box = bubble_box(img)
            if box:
                frames.append((box, text_pixels(img, box), img))
            time.sleep(0.3)
        return frames

    def test_embedded_server_puts_the_joke_of_the_day_in_the_bubble(self):
        with XSession(compositor=True, tray=True) as xs:
            xs.xdotool("mousemove", 700, 500)
            day = datetime.datetime.utcnow().date()
            started = time.time()
            app = xs.start_app()
            frames = self.bubble_frames(xs, started)
            self.assertTrue(app.running(), app.output())
            self.assertTrue(frames, "no bubble seen")
            for box, count, img in frames:
                if count <= TEXT_SEEN:
                    img.save("/tmp/zorbulon-e2e-content-failure.ppm")
                self.assertGreater(count, TEXT_SEEN, "too little text in the bubble at %s" % (box,))
            log = xs.wait_until(lambda: "Joke of the day:" in app.log() and app.log(), 10,
                                "the joke in the log")
            jokes = {joke_of(day), joke_of(datetime.datetime.utcnow().date())}
            self.assertTrue(any("Joke of the day: " + j in log for j in jokes), log)
            self.assertIn("Content server embedded at http://127.0.0.1:", log)

            # Any local user can reach the embedded server: eight endless header lines of
            # 8 MiB each are refused, and the program's memory stays near its level.
            port = int(re.search(r"Content server embedded at http://127\.0\.0\.1:(\d+)",
                                 log).group(1))
            level = rss_kib(app.pid)
            replies = []
            floods = [threading.Thread(target=lambda: replies.append(exchange(
                port, b"GET / HTTP/1.1\r\nX: " + b"x" * (8 * 1024 * 1024))))
                for _ in range(8)]
            for t in floods:
                t.start()
            for t in floods:
                t.join()
            self.assertEqual([r[0][:12] for r in replies], [b"HTTP/1.1 431"] * 8)
            time.sleep(0.5)
            self.assertLess(rss_kib(app.pid) - level, 8 * 1024)
            self.assertTrue(app.running(), app.output())

    def test_unreachable_server_leaves_the_bubble_empty(self):
        port = free_closed_port()
        with XSession(compositor=True, tray=True) as xs:
            xs.xdotool("mousemove", 700, 500)
            started = time.time()
            app = xs.start_app(
                binary=OTHER_CONTENT,
                extra_env={"ZORBULON_TEST_CONTENT_URL": "http://127.0.0.1:%d" % port})
            frames = self.bubble_frames(xs, started)
            self.assertTrue(frames, "no bubble seen")
            # The bubble shows the empty joke once its placeholder is replaced.
            if frames[-1][1] > EMPTY_AT_MOST:
                frames[-1][2].save("/tmp/zorbulon-e2e-content-failure.ppm")
            self.assertLessEqual(frames[-1][1], EMPTY_AT_MOST,
                                 "text in the bubble at %s" % (frames[-1][0],))
            time.sleep(max(0, 8 - (time.time() - started)))
            self.assertTrue(app.running(), app.output())
            log = app.log()
            self.assertIn("Connection refused", log)
            self.assertNotIn("Joke of the day:", log)
            self.assertNotIn("Content server embedded", log)


if __name__ == "__main__":
    unittest.main()
