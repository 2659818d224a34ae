"""Self-update on a real X desktop: the program asks a real content server for its appcast,
offers a published newer version, downloads it with progress, asks, starts the installer and
ends; with nothing published it says so; a download that fails leaves it running."""

import json
import os
import socket
import time
import unittest
import urllib.request

from xharness import XSession

BUILD = os.environ.get("ZORBULON_BUILD") or os.path.join(os.path.dirname(__file__), "..", "..",
                                                         "build")
HOSTED_BIN = os.path.join(BUILD, "tests", "updater_e2e", "zorbulon_hosted")
CONTENT_BIN = os.path.join(BUILD, "zorbulon-content")

# Every update window has the program's title; their roles tell them apart.
TITLE = "^Zorbulon update$"
OFFER_BOX = "update-offer"
LATEST_BOX = "update-latest"
INSTALL_BOX = "update-install"
DIALOG = "update-download"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class UpdaterOnTheDesktop(unittest.TestCase):
    def publish(self, xs, marker):
        """A releases folder offering version 0.5 whose installer writes `marker`."""
        releases = os.path.join(xs.tmp, "content", "releases")
        os.makedirs(releases)
        installer = os.path.join(releases, "zorbulon-0.5.sh")
        with open(installer, "w") as f:
            f.write("#!/bin/sh\necho installed > '%s'\nexit 0\n" % marker)
            # Large enough that the download takes more than one progress report.
            f.write(("# padding " + "x" * 90 + "\n") * 40000)
        with open(os.path.join(releases, "linux.json"), "w") as f:
            json.dump({"version": "0.5", "file": "zorbulon-0.5.sh",
                       "changelog": "Faster punches", "mandatory": False}, f)
        return installer

    def start_with_server(self, xs):
        port = free_port()
        server = xs.start([CONTENT_BIN, "--port", str(port), "--data",
                           os.path.join(xs.tmp, "content")], name="content")
        url = "http://127.0.0.1:%d" % port

        published = os.path.exists(os.path.join(xs.tmp, "content", "releases", "linux.json"))
        opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))

        def serving():
            # Listening, and offering what is published: the server hashes a large installer
            # beside its requests and offers it once the digest is ready.
            try:
                with opener.open(url + "/api/updates.json", timeout=2) as r:
                    entry = json.load(r)["updates"]["linux"]
                return not published or bool(entry["download-url"])
            except OSError:
                return server.poll() is not None
        xs.wait_until(serving, 20, "content server listening")
        self.assertIsNone(server.poll(), "the content server ended")
        return xs.start_app(binary=HOSTED_BIN, extra_env={"ZORBULON_E2E_CONTENT_URL": url},
                            answer_update_check=False)

    def visible(self, xs, role):
        return [w for w in xs.window_ids(TITLE, only_visible=True) if xs.window_role(w) == role]

    def answer(self, xs, name, key="Return", timeout=30):
        """Waits for the box called `name`, gives it the keyboard and presses `key`."""
        wid = xs.wait_until(lambda: self.visible(xs, name), timeout, name + " shown")[-1]
        xs.xdotool("windowfocus", "--sync", wid)
        xs.xdotool("key", key)
        xs.wait_until(lambda: wid not in self.visible(xs, name), 10, name + " answered")
        return wid

    def test_published_version_is_downloaded_verified_and_started(self):
        with XSession() as xs:
            marker = os.path.join(xs.tmp, "installed.txt")
            installer = self.publish(xs, marker)
            app = self.start_with_server(xs)
            self.answer(xs, OFFER_BOX)
            # The download dialog shows its progress, then the install question comes.
            dialog = xs.wait_until(lambda: self.visible(xs, DIALOG), 20, "download dialog")[-1]
            xs.wait_until(lambda: self.visible(xs, INSTALL_BOX), 30, "install question")
            self.assertTrue(self.progress_bar_full(xs, dialog))
            self.assertTrue(app.running())
            self.assertFalse(os.path.exists(marker))
            self.answer(xs, INSTALL_BOX)
            xs.wait_until(lambda: os.path.exists(marker), 20, "installer ran")
            self.assertEqual(app.wait(20), 0)
            downloaded = os.path.join(xs.tmp, "Downloads", "zorbulon-0.5.sh")
            with open(downloaded, "rb") as got, open(installer, "rb") as published:
                self.assertEqual(got.read(), published.read())
            log = app.log()
            self.assertIn("Updater: version 0.5 of Zorbulon is available", log)
            self.assertIn("Updater: Faster punches", log)
            self.assertIn("Updater: started the installer " + downloaded, log)

    def progress_bar_full(self, xs, wid):
        """The dialog's bar is drawn in the style's highlight colour across most of its width."""
        info = xs.window_info(wid)
        x, y = int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"])
        w, h = int(info["Width"]), int(info["Height"])
        img = xs.screenshot()
        highlight = lambda p: p[2] > 150 and p[2] > p[0] + 60  # blue, as Qt's default highlight
        # Right of the 96 px icon: the 320 px bar, filled.
        return img.count(highlight, (x + 116, y, x + w, y + h)) > 320 * 15

    def test_nothing_published_says_latest_version(self):
        with XSession() as xs:
            # The embedded server with its bundled releases.
            app = xs.start_app(answer_update_check=False)
            self.answer(xs, LATEST_BOX)
            time.sleep(1)
            self.assertTrue(app.running())
            self.assertIn("Updater: Zorbulon 0.4 is the latest version", app.log())
            self.assertEqual(self.visible(xs, DIALOG), [])

    def test_failed_download_leaves_the_program_running(self):
        with XSession() as xs:
            marker = os.path.join(xs.tmp, "installed.txt")
            installer = self.publish(xs, marker)
            app = self.start_with_server(xs)
            xs.wait_until(lambda: self.visible(xs, OFFER_BOX), 30, "offer")
            os.remove(installer)  # withdrawn while the offer is open: the download gets 404
            self.answer(xs, OFFER_BOX)
            xs.wait_until(lambda: "Updater: download failed" in app.log(), 20, "failure logged")
            time.sleep(2)
            self.assertTrue(app.running())
            self.assertTrue(self.visible(xs, DIALOG))
            self.assertEqual(self.visible(xs, INSTALL_BOX), [])
            self.assertIn("The server refused the download (HTTP 404).", app.log())
            self.assertFalse(os.path.exists(marker))
            self.assertEqual(os.listdir(os.path.join(xs.tmp, "Downloads")), [])


if __name__ == "__main__":
    unittest.main()
