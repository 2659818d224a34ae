#!/usr/bin/env python3
"""Load on the standalone content server: wrk against build/zorbulon-content on loopback, with a
bounded run that stops by itself, reporting requests per second and latency percentiles.

Usage: bench/content/run.py [--build DIR] [--seconds 10] [--connections 50] [--threads 2]
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))
from xharness import terminate  # noqa: E402  (the harness's one way to stop a process)
TOKEN = "7a1c52e0-4b9d-4f36-9e02-3d8c61f0a5b4"


def start_server(binary):
    log = tempfile.TemporaryFile()
    proc = subprocess.Popen([binary, "--port", "0"], stdout=log, stderr=subprocess.STDOUT)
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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.environ.get("ZORBULON_BUILD")
                        or os.path.join(SOURCE, "build"))
    parser.add_argument("--seconds", type=int, default=10)
    parser.add_argument("--connections", type=int, default=50)
    parser.add_argument("--threads", type=int, default=2)
    opts = parser.parse_args()
    binary = os.path.join(os.path.abspath(opts.build), "zorbulon-content")
    if not os.access(binary, os.X_OK):
        sys.exit("zorbulon-content is not built: " + binary)

    proc, log, base = start_server(binary)
    try:
        for name, path in (("joke of the day", "/api/jokes.php?Authorization=" + TOKEN),
                           ("refused (no token)", "/api/jokes.php")):
            res = subprocess.run(
                ["wrk", "-t%d" % opts.threads, "-c%d" % opts.connections,
                 "-d%ds" % opts.seconds, "--timeout", "5s", "--latency", base + path],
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
            print("%-20s %8s requests  %9.0f req/s  p50 %8s  p99 %8s%s%s" % (
                name, total.group(1), float(rate.group(1)), p50.group(1), p99.group(1),
                "  non-2xx %s" % non2xx.group(1) if non2xx else "",
                "  socket errors: " + errors.group(1) if errors else ""), flush=True)
    finally:
        terminate(proc)
    print("\nwrk, %d threads, %d connections, %d s per phase, on loopback; load: %s" % (
        opts.threads, opts.connections, opts.seconds,
        open("/proc/loadavg").read().split()[:3]))


if __name__ == "__main__":
    main()
