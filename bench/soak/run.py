#!/usr/bin/env python3
"""Soak: the program on a virtual composited desktop for hours, with the cursor moving in bursts,
a game every few minutes, the tray host and the compositor restarted now and then and the
content server under light load. Reports memory (program, X server, content server), log growth
and every restart; a summary also when stopped early (Ctrl+C or SIGTERM).

Usage: bench/soak/run.py [--build DIR] [--hours 1] [--out DIR]
Goal for one hour: no growth beyond 5 MB after the first ten minutes, log under 1 MB, no crash.
"""

import argparse
import glob
import json
import os
import random
import signal
import subprocess
import sys
import threading
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))
from xharness import XSession  # noqa: E402

TOKEN = "7a1c52e0-4b9d-4f36-9e02-3d8c61f0a5b4"
SAMPLE_S = 30
SETTLED_S = 600  # growth is judged from here on
GAME_INTERVAL_MS = 180000
GAME_LENGTH_MS = 30000
TRAY_RESTART_S = 420
COMPOSITOR_RESTART_S = 660


def rss_kib(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def free_port():
    import socket
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Soak:
    def __init__(self, opts):
        self.opts = opts
        self.build = os.path.abspath(opts.build)
        self.stop_at = time.time() + opts.hours * 3600
        self.stopping = threading.Event()
        self.samples = []  # (seconds, program KiB, X KiB, server KiB, log bytes)
        self.events = []
        self.requests = {"ok": 0, "failed": 0}
        self.restarts = 0
        self.started = time.time()

    def note(self, text):
        line = "%7.1f min  %s" % ((time.time() - self.started) / 60, text)
        self.events.append(line)
        print(line, flush=True)

    # -- the parts ------------------------------------------------------------------------
    def start_server(self, xs):
        self.port = free_port()
        self.server = xs.start([os.path.join(self.build, "zorbulon-content"), "--port",
                                str(self.port)], name="content")
        xs.wait_until(lambda: self.get("/api/jokes.php?Authorization=" + TOKEN), 20,
                      "content server answering")

    def start_app(self, xs):
        self.app = xs.start_app(
            binary=os.path.join(self.build, "tests", "updater_e2e", "zorbulon_hosted"),
            extra_env={"ZORBULON_E2E_CONTENT_URL": "http://127.0.0.1:%d" % self.port})

    def get(self, path):
        try:
            with urllib.request.urlopen("http://127.0.0.1:%d%s" % (self.port, path),
                                        timeout=5) as r:
                r.read()
                return r.status == 200
        except OSError:
            return False

    def load(self):
        """Light load: a request every two seconds, as a handful of users would make."""
        paths = ["/api/jokes.php?Authorization=" + TOKEN,
                 "/api/quotes.php?Authorization=" + TOKEN, "/api/updates.json"]
        while not self.stopping.wait(2):
            self.requests["ok" if self.get(random.choice(paths)) else "failed"] += 1

    def burst(self, xs):
        """The cursor moves for one to four seconds along a wandering path, now and then with
        a click or a short drag."""
        x, y = random.randrange(100, 1180), random.randrange(100, 700)
        end = time.time() + random.uniform(1, 4)
        while time.time() < end and not self.stopping.is_set():
            x = min(1270, max(10, x + random.randrange(-40, 41)))
            y = min(790, max(10, y + random.randrange(-30, 31)))
            xs.run(["xdotool", "mousemove", str(x), str(y)], check=False)
            time.sleep(0.02)
        roll = random.random()
        if roll < 0.15:
            xs.run(["xdotool", "click", "1"], check=False)
        elif roll < 0.2:
            xs.run(["xdotool", "mousedown", "1", "mousemove_relative", "--", "60", "40",
                    "mouseup", "1"], check=False)

    def log_bytes(self):
        files = glob.glob(os.path.join(self.xs.data_home, "Quenwick", "Zorbulon", "logs",
                                       "*.log"))
        return sum(os.path.getsize(f) for f in files)

    # -- the run --------------------------------------------------------------------------
    def run(self):
        with XSession(compositor=True, tray=True) as xs:
            self.xs = xs
            xs.write_settings({"gameSettings/active": True,
                               "gameSettings/interval": GAME_INTERVAL_MS,
                               "gameSettings/gameLength": GAME_LENGTH_MS})
            self.start_server(xs)
            self.start_app(xs)
            self.note("started: program %d, X server %d, content server %d" % (
                self.app.pid, xs._procs[0][1].pid, self.server.pid))
            loader = threading.Thread(target=self.load, daemon=True)
            loader.start()
            next_sample = time.time()
            next_tray = time.time() + TRAY_RESTART_S
            next_compositor = time.time() + COMPOSITOR_RESTART_S
            tray = [p for n, p in xs._procs if n == "trayer"][0]
            picom = [p for n, p in xs._procs if n == "picom"][0]
            while time.time() < self.stop_at and not self.stopping.is_set():
                self.burst(xs)
                self.stopping.wait(random.uniform(2, 12))
                now = time.time()
                if not self.app.running():
                    self.restarts += 1
                    self.note("PROGRAM ENDED with %s; restarted" % self.app.proc.returncode)
                    self.start_app(xs)
                if self.server.poll() is not None:
                    self.restarts += 1
                    self.note("CONTENT SERVER ENDED with %s; restarted" % self.server.returncode)
                    self.start_server(xs)
                if now >= next_tray:
                    xs.stop(tray)
                    time.sleep(2)
                    tray = xs.start(["trayer", "--edge", "top", "--align", "right",
                                     "--widthtype", "request", "--height", "32",
                                     "--SetDockType", "true"], name="trayer")
                    self.note("tray host restarted")
                    next_tray = now + TRAY_RESTART_S
                if now >= next_compositor:
                    xs.stop(picom)
                    time.sleep(3)
                    picom = xs.start_compositor()
                    self.note("compositor restarted")
                    next_compositor = now + COMPOSITOR_RESTART_S
                if now >= next_sample:
                    self.sample(xs)
                    next_sample = now + SAMPLE_S
            self.sample(xs)
            self.stopping.set()
            self.app.stop()

    def sample(self, xs):
        row = (time.time() - self.started, rss_kib(self.app.pid), rss_kib(xs._procs[0][1].pid),
               rss_kib(self.server.pid), self.log_bytes())
        self.samples.append(row)
        with open(os.path.join(self.opts.out, "samples.csv"), "a") as f:
            f.write("%.0f,%s,%s,%s,%s\n" % row)
        print("%7.1f min  program %s KiB  X %s KiB  server %s KiB  log %s B  requests %d/%d" % (
            row[0] / 60, row[1], row[2], row[3], row[4], self.requests["ok"],
            self.requests["ok"] + self.requests["failed"]), flush=True)

    def summary(self):
        lines = ["", "== soak summary: %.1f minutes ==" % ((time.time() - self.started) / 60)]
        settled = [s for s in self.samples if s[0] >= SETTLED_S]
        for i, name in ((1, "program"), (2, "X server"), (3, "content server")):
            values = [s[i] for s in self.samples if s[i] is not None]
            if not values:
                continue
            line = "%-15s first %6d KiB  last %6d KiB  peak %6d KiB" % (
                name, values[0], values[-1], max(values))
            after = [s[i] for s in settled if s[i] is not None]
            if after:
                line += "  growth after %d min: %+d KiB (peak %+d KiB)" % (
                    SETTLED_S // 60, after[-1] - after[0], max(after) - after[0])
            lines.append(line)
        if self.samples:
            lines.append("log             %d bytes" % self.samples[-1][4])
        lines.append("requests        %d answered, %d failed" % (self.requests["ok"],
                                                               self.requests["failed"]))
        lines.append("restarts        %d" % self.restarts)
        lines += ["events:"] + ["  " + e for e in self.events]
        text = "\n".join(lines)
        print(text, flush=True)
        with open(os.path.join(self.opts.out, "summary.txt"), "w") as f:
            f.write(text + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.environ.get("ZORBULON_BUILD")
                        or os.path.join(SOURCE, "build"))
    parser.add_argument("--hours", type=float, default=1.0)
    parser.add_argument("--out", default=None)
    opts = parser.parse_args()
    opts.out = opts.out or os.path.join(os.path.abspath(opts.build), "soak")
    os.makedirs(opts.out, exist_ok=True)
    open(os.path.join(opts.out, "samples.csv"), "w").write(
        "seconds,program_kib,x_kib,server_kib,log_bytes\n")
    soak = Soak(opts)
    for sig in (signal.SIGINT, signal.SIGTERM):
        signal.signal(sig, lambda *_: soak.stopping.set())
    try:
        soak.run()
    finally:
        soak.summary()


if __name__ == "__main__":
    main()
