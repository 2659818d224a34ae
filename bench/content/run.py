#!/usr/bin/env python3
"""Load on the standalone content server: wrk against build/zorbulon-content on loopback (straight
and through nginx with server/deploy's caching configuration), and wrk again while 500 slow
clients each dribble a request, reporting requests per second, latency percentiles, what the
server was asked and its memory. Every run stops by itself.

Usage: bench/content/run.py [--build DIR] [--seconds 10] [--connections 50] [--threads 2]
                            [--slow 500]
"""

import argparse
import os
import re
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))
sys.path.insert(0, os.path.join(SOURCE, "tests", "content_e2e"))
from xharness import terminate  # noqa: E402  (the harness's one way to stop a process)
from nginxfront import free_port, start_nginx, stop  # noqa: E402
TOKEN = "7a1c52e0-4b9d-4f36-9e02-3d8c61f0a5b4"
JOKE = "/api/jokes.php?Authorization=" + TOKEN


def start_server(binary, port=0):
    log = tempfile.TemporaryFile()
    proc = subprocess.Popen([binary, "--port", str(port)], stdout=log, stderr=subprocess.STDOUT)
    deadline = time.time() + 15
    while time.time() < deadline:
        log.seek(0)
        m = re.search(rb"on (http://127\.0\.0\.1:\d+)\n", log.read())
        if m:
            return proc, log, m.group(1).decode()
        if proc.poll() is not None:
            break
        time.sleep(0.05)
    proc.kill()
    log.seek(0)
    sys.exit("zorbulon-content did not start:\n" + log.read().decode(errors="replace"))


def rss_mib(pid):
    with open("/proc/%d/status" % pid) as f:
        return int(re.search(r"VmRSS:\s+(\d+)", f.read()).group(1)) / 1024


def requests_logged(log, path):
    log.seek(0)
    return len(re.findall(rb" \S+ \S+ " + re.escape(path.encode()) + rb" \d{3} ", log.read()))


def wrk(opts, url, name):
    res = subprocess.run(
        ["wrk", "-t%d" % opts.threads, "-c%d" % opts.connections, "-d%ds" % opts.seconds,
         "--timeout", "5s", "--latency", url],
        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=opts.seconds + 60)
    out = res.stdout.decode(errors="replace")
    rate = re.search(r"Requests/sec:\s+([\d.]+)", out)
    total = re.search(r"(\d+) requests in", out)
    p50 = re.search(r"^\s+50%\s+(\S+)", out, re.M)
    p99 = re.search(r"^\s+99%\s+(\S+)", out, re.M)
    errors = re.search(r"Socket errors: (.*)", out)
    non2xx = re.search(r"Non-2xx or 3xx responses: (\d+)", out)
    if not (rate and total and p99):
        sys.exit("wrk gave no figures:\n" + out)
    print("%-28s %8s requests  %9.0f req/s  p50 %8s  p99 %8s%s%s" % (
        name, total.group(1), float(rate.group(1)), p50.group(1), p99.group(1),
        "  non-2xx %s" % non2xx.group(1) if non2xx else "",
        "  socket errors: " + errors.group(1) if errors else ""), flush=True)


class SlowClients:
    """`count` connections that each send a request one byte a second and read nothing."""

    def __init__(self, port, count):
        self.request = b"GET " + JOKE.encode() + b" HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
        self.socks = []
        for _ in range(count):
            s = socket.create_connection(("127.0.0.1", port), timeout=5)
            s.setblocking(False)
            self.socks.append(s)
        self.sent = 0
        self.stopping = threading.Event()
        self.thread = threading.Thread(target=self.dribble)
        self.thread.start()

    def dribble(self):
        while not self.stopping.wait(1.0) and self.sent < len(self.request):
            for s in self.socks:
                try:
                    s.send(self.request[self.sent:self.sent + 1])
                except OSError:
                    pass
            self.sent += 1

    def outcome(self):
        """(still open, answered with 408, refused otherwise or closed)"""
        open_, timed_out, other = 0, 0, 0
        for s in self.socks:
            try:
                data = s.recv(4096)
            except BlockingIOError:
                open_ += 1
                continue
            except OSError:
                other += 1
                continue
            if data.startswith(b"HTTP/1.1 408"):
                timed_out += 1
            else:
                other += 1
        return open_, timed_out, other

    def close(self):
        self.stopping.set()
        self.thread.join()
        for s in self.socks:
            s.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.environ.get("ZORBULON_BUILD")
                        or os.path.join(SOURCE, "build"))
    parser.add_argument("--seconds", type=int, default=10)
    parser.add_argument("--connections", type=int, default=50)
    parser.add_argument("--threads", type=int, default=2)
    parser.add_argument("--slow", type=int, default=500)
    opts = parser.parse_args()
    binary = os.path.join(os.path.abspath(opts.build), "zorbulon-content")
    if not os.access(binary, os.X_OK):
        sys.exit("zorbulon-content is not built: " + binary)

    proc, log, base = start_server(binary)
    port = int(base.rsplit(":", 1)[1])
    try:
        print("server at rest: %.1f MiB resident" % rss_mib(proc.pid))
        wrk(opts, base + JOKE, "joke of the day")
        wrk(opts, base + "/api/jokes.php", "refused (no token)")

        with tempfile.TemporaryDirectory() as folder:
            public = free_port()
            before = requests_logged(log, "/api/jokes.php")
            nginx = start_nginx(folder, port, public)
            try:
                wrk(opts, "http://127.0.0.1:%d%s" % (public, JOKE), "joke through nginx's cache")
            finally:
                stop(nginx, signal.SIGQUIT)
            print("%-28s the server was asked %d times" % (
                "", requests_logged(log, "/api/jokes.php") - before))

        slow = SlowClients(port, opts.slow)
        try:
            time.sleep(1)
            wrk(opts, base + JOKE, "joke, %d slow clients" % opts.slow)
            open_, timed_out, other = slow.outcome()
            print("%-28s server %.1f MiB resident; slow clients after %d s: %d open, %d timed "
                  "out (408), %d otherwise" % ("", rss_mib(proc.pid), opts.seconds + 1, open_,
                                               timed_out, other))
        finally:
            slow.close()
        time.sleep(1)
        print("server after the slow clients: %.1f MiB resident" % rss_mib(proc.pid))
    finally:
        terminate(proc)
    print("\nwrk, %d threads, %d connections, %d s per phase, on loopback; load: %s" % (
        opts.threads, opts.connections, opts.seconds,
        open("/proc/loadavg").read().split()[:3]))


if __name__ == "__main__":
    main()
