"""build/zorbulon-content against hostile clients, over real connections on loopback: one table of
requests with the status each must get, that the connection ends after a refusal, one log line
per request with nothing forged and never the token, nothing unprefixed on standard error, and
the server's memory back near its level afterwards; downloads held by stalled readers cost a
bounded amount of memory whatever the file's size."""

import json
import os
import re
import socket
import subprocess
import tempfile
import threading
import time
import unittest

BIN = os.environ.get("ZORBULON_CONTENT_BIN") or os.path.join(
    os.path.dirname(__file__), "..", "..", "build", "zorbulon-content")
TOKEN = "7a1c52e0-4b9d-4f36-9e02-3d8c61f0a5b4"
MIB = 1024 * 1024
# Memory the server may keep above its level after the hostile clients are gone.
RSS_SLACK_KIB = 8 * 1024
LOG_LINE = re.compile(r"^\d{4}-\d\d-\d\dT\S+ \S+ \S+ \S+ \d{3} \d+")


def request(target, extra=b"", version=b"HTTP/1.1"):
    return b"GET " + target + b" " + version + b"\r\nHost: 127.0.0.1\r\n" + extra + \
        b"Connection: close\r\n\r\n"


def headers(count, size):
    return b"".join(b"X-%d: %s\r\n" % (i, b"h" * size) for i in range(count))


# (name, bytes sent, status expected). Each ends with the server closing the connection.
CASES = [
    ("request line of 8 MiB", request(b"/" + b"a" * (8 * MIB)), 414),
    ("header line of 8 MiB", request(b"/", b"X-Big: " + b"b" * (8 * MIB) + b"\r\n"), 431),
    ("header line that never ends", b"GET / HTTP/1.1\r\nX-Big: " + b"b" * (8 * MIB), 431),
    ("40 KiB of headers", request(b"/", headers(40, 1000)), 431),
    ("101 headers", request(b"/", headers(101, 1)), 431),
    ("TLS hello", bytes.fromhex("160301020001000200fc03") + b"\r\n\r\n", 400),
    ("HTTP/0.9", b"GET /api/jokes.php\r\n\r\n", 400),
    ("HTTP/1.1 without Host", b"GET /api/jokes.php HTTP/1.1\r\n\r\n", 400),
    ("HTTP/2.0", b"GET / HTTP/2.0\r\nHost: h\r\n\r\n", 505),
    ("NUL in the path", request(b"/api/jokes.php\0x"), 400),
    ("encoded NUL in the path", request(b"/api/jokes%00.php"), 404),
    ("forged log line", request(b"/x%0a2026-01-01T00:00:00.000Z%20127.0.0.1%20GET%20/admin%20200"
                                b"%200%0d"), 404),
    ("token behind an encoded ?", request(b"/api/jokes.php%3FAuthorization%3D" + TOKEN.encode()),
     404),
    ("token behind a doubly encoded ?",
     request(b"/api/jokes.php%253FAuthorization%253D" + TOKEN.encode()), 404),
    ("token in the path", request(b"/" + TOKEN.upper().encode()), 404),
    ("token encoded in the path", request(b"/%37a1c52e0-4b9d-4f36-9e02-3d8c61f0a5b4"), 404),
]


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        return int(re.search(r"VmRSS:\s+(\d+)", f.read()).group(1))


def exchange(port, data, timeout=20):
    """Sends `data` (from a thread, so that a server that stops reading cannot stall the test)
    and returns (what came back, whether the server closed the connection)."""
    sock = socket.create_connection(("127.0.0.1", port), timeout=timeout)

    def send():
        try:
            sock.sendall(data)
        except OSError:
            pass  # the server has stopped reading: expected for an oversized head
    sender = threading.Thread(target=send)
    sender.start()
    received = b""
    closed = False
    try:
        while True:
            chunk = sock.recv(65536)
            if not chunk:
                closed = True
                break
            received += chunk
    except ConnectionResetError:
        closed = True
    except socket.timeout:
        pass
    sender.join()
    sock.close()
    return received, closed


class HostileClients(unittest.TestCase):
    def setUp(self):
        self.data = tempfile.TemporaryDirectory()
        self.addCleanup(self.data.cleanup)
        releases = os.path.join(self.data.name, "releases")
        os.makedirs(releases)
        self.big = os.path.join(releases, "big.bin")
        with open(self.big, "wb") as f:
            f.truncate(256 * MIB)  # sparse: costs no disk
        with open(os.path.join(releases, "linux.json"), "w") as f:
            json.dump({"version": "0.5", "file": "big.bin"}, f)
        self.out = tempfile.TemporaryFile()
        self.addCleanup(self.out.close)
        self.err = tempfile.TemporaryFile()
        self.addCleanup(self.err.close)
        self.proc = subprocess.Popen([BIN, "--port", "0", "--data", self.data.name],
                                     stdout=self.out, stderr=self.err)
        self.addCleanup(lambda: self.proc.poll() is None and (self.proc.kill(),
                                                              self.proc.wait()))
        deadline = time.time() + 15
        while time.time() < deadline:
            m = re.search(r"on http://127\.0\.0\.1:(\d+)\n", self.output())
            if m:
                self.port = int(m.group(1))
                return
            self.assertIsNone(self.proc.poll(), "zorbulon-content ended: " + self.output())
            time.sleep(0.05)
        self.fail("zorbulon-content did not start")

    def output(self, stream=None):
        stream = stream or self.out
        stream.seek(0)
        return stream.read().decode("utf-8", "replace")

    def log_lines(self):
        return [l for l in self.output().splitlines() if not l.startswith("zorbulon-content:")]

    def settle(self):
        """Lets the server drop what closed connections held."""
        time.sleep(0.5)

    def test_hostile_requests_get_their_status_and_leave_nothing_behind(self):
        for _ in range(20):
            exchange(self.port, request(b"/api/jokes.php?Authorization=" + TOKEN.encode()))
        self.settle()
        level = rss_kib(self.proc.pid)
        served_before = len(self.log_lines())

        for name, data, status in CASES:
            with self.subTest(name):
                received, closed = exchange(self.port, data)
                self.assertTrue(received.startswith(b"HTTP/1.1 %d " % status),
                                received[:200])
                self.assertTrue(closed, "the connection stayed open")
        # Eight at once, each with a head that never ends.
        floods = [threading.Thread(target=exchange, args=(
            self.port, b"GET / HTTP/1.1\r\nX: " + b"x" * (8 * MIB))) for _ in range(8)]
        for t in floods:
            t.start()
        for t in floods:
            t.join()
        self.settle()
        after = rss_kib(self.proc.pid)
        self.assertLess(after - level, RSS_SLACK_KIB,
                        "resident memory went from %d KiB to %d KiB" % (level, after))

        # One line per request, none longer than a screenful, no token in any spelling, no line
        # that did not come from a request.
        lines = self.log_lines()[served_before:]
        self.assertEqual(len(lines), len(CASES) + 8, "\n".join(lines))
        for line in lines:
            self.assertRegex(line, LOG_LINE)
            self.assertLess(len(line), 600, line[:200])
            self.assertNotIn(TOKEN, line.lower())
            self.assertNotIn("7a1c52e0", line.lower())
        forged = [l for l in lines if "/admin" in l]
        self.assertEqual(len(forged), 1)
        self.assertIn("\\n", forged[0])
        self.assertIn("/api/jokes\\x00.php", "\n".join(lines))
        for line in self.output(self.err).splitlines():
            self.assertTrue(line.startswith("zorbulon-content: "), line)

    def test_stalled_readers_of_a_large_file_cost_little_memory(self):
        self.settle()
        level = rss_kib(self.proc.pid)
        readers = []
        for _ in range(3):
            sock = socket.create_connection(("127.0.0.1", self.port), timeout=30)
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 64 * 1024)
            sock.sendall(request(b"/downloads/big.bin"))
            first = sock.recv(MIB)
            self.assertTrue(first.startswith(b"HTTP/1.1 200 "), first[:100])
            readers.append((sock, len(first) - first.index(b"\r\n\r\n") - 4))
        time.sleep(2)  # the server has filled what the readers would take
        held = rss_kib(self.proc.pid) - level
        self.assertLess(held, RSS_SLACK_KIB,
                        "three stalled readers hold %d KiB of a 256 MiB file" % held)

        # And each gets the whole file when it reads again.
        for sock, total in readers:
            while True:
                chunk = sock.recv(4 * MIB)
                if not chunk:
                    break
                total += len(chunk)
            sock.close()
            self.assertEqual(total, 256 * MIB)


if __name__ == "__main__":
    unittest.main()
