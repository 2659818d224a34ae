"""build/zorbulon-content behind Debian's nginx with server/deploy's caching configuration, on
loopback: repeated joke requests come from the cache (the server sees one), a conditional request
gets 304, the appcast names the public address whatever Host a client sends, and a download
streams through whole. Also: the systemd unit passes `systemd-analyze verify` and its command
line starts the server."""

import hashlib
import json
import os
import re
import shlex
import signal
import subprocess
import tempfile
import time
import unittest
import urllib.error
import urllib.request

from nginxfront import DEPLOY, SOURCE, free_port, start_nginx, stop, wait_for_port

BIN = os.environ.get("ZORBULON_CONTENT_BIN") or os.path.join(SOURCE, "build", "zorbulon-content")
TOKEN = "7a1c52e0-4b9d-4f36-9e02-3d8c61f0a5b4"
JOKE = "/api/jokes.php?Authorization=" + TOKEN


def fetch(url, headers=None):
    """(status, headers, body) straight from the address, never through a proxy of the machine."""
    opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
    try:
        with opener.open(urllib.request.Request(url, headers=headers or {}), timeout=30) as r:
            return r.status, r.headers, r.read()
    except urllib.error.HTTPError as e:
        return e.code, e.headers, e.read()


class BehindNginx(unittest.TestCase):
    def setUp(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.tmp = tmp.name
        releases = os.path.join(self.tmp, "data", "releases")
        os.makedirs(releases)
        self.installer = os.urandom(3 * 1024 * 1024) * 8  # 24 MiB, more than nginx buffers
        with open(os.path.join(releases, "zorbulon-0.5.sh"), "wb") as f:
            f.write(self.installer)
        with open(os.path.join(releases, "linux.json"), "w") as f:
            json.dump({"version": "0.5", "file": "zorbulon-0.5.sh"}, f)

        server_port, self.public_port = free_port(), free_port()
        self.public = "http://127.0.0.1:%d" % self.public_port
        self.server_log = open(os.path.join(self.tmp, "server.log"), "w+")
        self.addCleanup(self.server_log.close)
        self.server = subprocess.Popen(
            [BIN, "--port", str(server_port), "--data", os.path.join(self.tmp, "data"),
             "--public-url", self.public], stdout=self.server_log, stderr=subprocess.STDOUT)
        self.addCleanup(stop, self.server)
        wait_for_port(server_port, self.server, "zorbulon-content")

        self.nginx = start_nginx(self.tmp, server_port, self.public_port)
        self.addCleanup(stop, self.nginx, signal.SIGQUIT)

    def served(self, path):
        """The server's own log lines for requests of `path`."""
        self.server_log.seek(0)
        return [l for l in self.server_log.read().splitlines()
                if re.match(r"\d{4}-\d\d-\d\dT\S+ \S+ \w+ %s " % re.escape(path), l)]

    def test_the_cache_answers_and_the_server_is_asked_once(self):
        bodies, states = [], []
        for _ in range(5):
            status, headers, body = fetch(self.public + JOKE)
            self.assertEqual(status, 200)
            bodies.append(body)
            states.append(headers["X-Cache-Status"])
        self.assertEqual(len(set(bodies)), 1)
        self.assertTrue(json.loads(bodies[0])[0]["joke"])
        self.assertEqual(states, ["MISS", "HIT", "HIT", "HIT", "HIT"])
        self.assertEqual(len(self.served("/api/jokes.php")), 1)

        etag = fetch(self.public + JOKE)[1]["ETag"]
        status, _, body = fetch(self.public + JOKE, {"If-None-Match": etag})
        self.assertEqual(status, 304)
        self.assertEqual(body, b"")
        self.assertEqual(len(self.served("/api/jokes.php")), 1)

    def test_appcast_names_the_public_address_and_downloads_stream_through(self):
        # The release is offered once the server has hashed it, soon after it starts.
        deadline = time.time() + 30
        while True:
            status, _, body = fetch(self.public + "/api/updates.json",
                                    {"Host": "evil.example:666"})
            self.assertEqual(status, 200)
            entry = json.loads(body)["updates"]["linux"]
            if entry["download-url"] or time.time() > deadline:
                break
            time.sleep(0.1)
        self.assertEqual(entry["download-url"], self.public + "/downloads/zorbulon-0.5.sh")
        self.assertEqual(entry["sha256"], hashlib.sha256(self.installer).hexdigest())

        status, headers, data = fetch(entry["download-url"])
        self.assertEqual(status, 200)
        self.assertEqual(int(headers["Content-Length"]), len(self.installer))
        self.assertEqual(hashlib.sha256(data).hexdigest(), entry["sha256"])
        self.assertEqual(len(self.served("/downloads/zorbulon-0.5.sh")), 1)
        # Not stored: the next download comes from the server again.
        fetch(entry["download-url"])
        self.assertEqual(len(self.served("/downloads/zorbulon-0.5.sh")), 2)


class SystemdUnit(unittest.TestCase):
    def unit(self):
        with open(os.path.join(DEPLOY, "zorbulon-content.service")) as f:
            return f.read()

    def test_verifies_and_its_command_starts_the_server(self):
        text = self.unit()
        with tempfile.TemporaryDirectory() as tmp:
            # Verified as installed, with the binary where the package puts it replaced by the
            # one just built.
            path = os.path.join(tmp, "zorbulon-content.service")
            with open(path, "w") as f:
                f.write(text.replace("/usr/bin/zorbulon-content", os.path.abspath(BIN)))
            res = subprocess.run(["systemd-analyze", "verify", "--man=no", path],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
            self.assertEqual(res.returncode, 0, res.stdout.decode())
            self.assertNotIn("zorbulon-content.service", res.stdout.decode())

            # The options of ExecStart are the server's: it starts with them (on a free port,
            # with a data folder of the test's).
            command = shlex.split(re.search(r"^ExecStart=(.*)$", text, re.M).group(1))
            port = free_port()
            args = [os.path.abspath(BIN)] + command[1:]
            args[args.index("--port") + 1] = str(port)
            args[args.index("--data") + 1] = tmp
            proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
            try:
                wait_for_port(port, proc, "zorbulon-content")
            finally:
                stop(proc)
            self.assertEqual(proc.returncode, 0)
        for setting in ("DynamicUser=yes", "NoNewPrivileges=yes", "ProtectSystem=strict"):
            self.assertIn("\n" + setting + "\n", text)


if __name__ == "__main__":
    unittest.main()
