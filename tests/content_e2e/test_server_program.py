"""build/zorbulon-content, the content server for hosting: it serves the two endpoints on the
address and port it is given, logs one line per request without the token, takes its lists from
a data folder, refuses bad options with a message, and ends cleanly on SIGTERM."""

import json
import os
import re
import signal
import subprocess
import tempfile
import time
import unittest
import urllib.error
import urllib.request

BIN = os.environ.get("ZORBULON_CONTENT_BIN") or os.path.join(
    os.path.dirname(__file__), "..", "..", "build", "zorbulon-content")
TOKEN = "7a1c52e0-4b9d-4f36-9e02-3d8c61f0a5b4"


def get(url):
    """(status, headers, body) of a GET that goes straight to the server."""
    opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
    try:
        with opener.open(url, timeout=10) as r:
            return r.status, r.headers, r.read()
    except urllib.error.HTTPError as e:
        return e.code, e.headers, e.read()


class ServerProgram(unittest.TestCase):
    def start(self, *args):
        out = tempfile.TemporaryFile()
        proc = subprocess.Popen([BIN, "--port", "0"] + list(args), stdout=out,
                                stderr=subprocess.STDOUT)
        self.addCleanup(lambda: proc.poll() is None and (proc.kill(), proc.wait()))
        deadline = time.time() + 15
        while time.time() < deadline:
            out.seek(0)
            text = out.read().decode()
            m = re.search(r"on (http://127\.0\.0\.1:\d+)\n", text)
            if m:
                return proc, out, m.group(1)
            if proc.poll() is not None:
                self.fail("zorbulon-content ended: " + text)
            time.sleep(0.05)
        self.fail("zorbulon-content did not start")

    def test_serves_logs_and_ends_on_sigterm(self):
        proc, out, base = self.start()
        status, headers, body = get(base + "/api/jokes.php?Authorization=" + TOKEN)
        self.assertEqual(status, 200)
        self.assertTrue(json.loads(body)[0]["joke"])
        self.assertTrue(headers["Cache-Control"].startswith("public, max-age="))
        status, _, body = get(base + "/api/quotes.php?Authorization=" + TOKEN)
        self.assertEqual(status, 200)
        self.assertTrue(json.loads(body)[0]["author"])
        self.assertEqual(get(base + "/api/quotes.php")[0], 401)

        proc.send_signal(signal.SIGTERM)
        self.assertEqual(proc.wait(timeout=10), 0)
        out.seek(0)
        lines = out.read().decode().splitlines()
        requests = [l for l in lines if re.match(r"\d{4}-\d\d-\d\dT", l)]
        self.assertEqual([l.split()[2:5] for l in requests],
                         [["GET", "/api/jokes.php", "200"], ["GET", "/api/quotes.php", "200"],
                          ["GET", "/api/quotes.php", "401"]])
        self.assertNotIn(TOKEN, "\n".join(lines))

    def test_hosts_the_lists_of_a_data_folder(self):
        with tempfile.TemporaryDirectory() as data:
            with open(os.path.join(data, "jokes.json"), "w") as f:
                json.dump([{"joke": "Our own joke"}], f)
            proc, _, base = self.start("--data", data)
            _, _, body = get(base + "/api/jokes.php?Authorization=" + TOKEN)
            self.assertEqual(json.loads(body), [{"joke": "Our own joke"}])
            proc.terminate()
            self.assertEqual(proc.wait(timeout=10), 0)

    def test_refuses_bad_options_with_a_message(self):
        with tempfile.TemporaryDirectory() as data:
            with open(os.path.join(data, "quotes.json"), "w") as f:
                f.write("[{\"quote\": \"no author\"}]")
            cases = [(["--address", "nowhere"], "not an IP address"),
                     (["--port", "70000"], "not a port number"),
                     (["--data", os.path.join(data, "missing")], "not a folder"),
                     (["--data", data], "has no text in \"author\"")]
            for args, message in cases:
                with self.subTest(args=args):
                    res = subprocess.run([BIN] + args, stdout=subprocess.PIPE,
                                         stderr=subprocess.STDOUT, timeout=20)
                    self.assertEqual(res.returncode, 2)
                    self.assertIn(message, res.stdout.decode())


if __name__ == "__main__":
    unittest.main()
