#!/usr/bin/env python3
"""Whole-program cost of the overlay on a composited X desktop (Xvfb + picom), measured next to
oneko, the classic cursor-chasing cat, running in the same session as the reference.

For each program it measures, over the same windows of time for the program and oneko:
  - CPU share (utime + stime from /proc/<pid>/stat over wall time) with the cursor still,
  - CPU share while xdotool moves the cursor about 50 times a second,
  - peak memory (VmHWM from /proc/<pid>/status).

Usage: bench/overlay/run.py [--build DIR] [--seconds 20] [--programs zorbulon,onehero,opengl]
  zorbulon: the real program with its nineteen-hero roster
  onehero:  the same start-up with a scene that holds the default hero alone
  opengl:   the real program on the OpenGL scene graph (bench/scenegraph)
  noserver: the real program fetching its content from a separate zorbulon-content instead of
            its embedded server (tests/content_e2e), to show what the embedded server costs
"""

import argparse
import atexit
import math
import os
import socket
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))

TICKS = os.sysconf("SC_CLK_TCK")
BUBBLE_GONE = 7.0  # seconds after start: the joke bubble is gone and the hero reacts


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # Fields 14 and 15 of the line (utime, stime); the split starts at field 3.
    return (int(fields[11]) + int(fields[12])) / TICKS


def status_kb(pid, key):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


class Meter:
    def __init__(self, pids):
        self.pids = pids

    def __enter__(self):
        self.wall = time.monotonic()
        self.cpu = {name: cpu_seconds(pid) for name, pid in self.pids.items()}
        return self

    def __exit__(self, *exc):
        wall = time.monotonic() - self.wall
        self.share = {name: 100.0 * (cpu_seconds(pid) - self.cpu[name]) / wall
                      for name, pid in self.pids.items()}
        self.seconds = wall
        return False


def circle_moves(count, rate):
    """One xdotool command line that moves the cursor round a circle `count` times."""
    args = ["xdotool"]
    for i in range(count):
        angle = 2 * math.pi * i / 150
        args += ["mousemove", str(int(640 + 300 * math.cos(angle))),
                 str(int(400 + 250 * math.sin(angle))), "sleep", "%.3f" % (1.0 / rate)]
    return args


def library_kb(pid, names):
    """Resident size of the mappings of the shared libraries whose paths contain `names`."""
    total, counting = 0, False
    with open("/proc/%d/smaps" % pid) as f:
        for line in f:
            fields = line.split()
            if "-" in fields[0] and ":" not in fields[0]:
                counting = len(fields) >= 6 and any(n in fields[5] for n in names)
            elif counting and fields[0] == "Rss:":
                total += int(fields[1])
    return total


def measure(xs, binary, seconds, env=None):
    xs.xdotool("mousemove", 640, 400)
    app = xs.start_app(binary=binary, extra_env=env)
    cat = xs.start(["/usr/games/oneko"], name="oneko")
    pids = {"program": app.pid, "oneko": cat.pid}
    time.sleep(BUBBLE_GONE)
    if not app.running():
        raise RuntimeError("%s ended early:\n%s" % (binary, app.output()))

    with Meter(pids) as still:
        time.sleep(seconds)
    hwm_still = {name: status_kb(pid, "VmHWM") for name, pid in pids.items()}

    # xdotool's own sleeps set the pace; the rate actually reached is reported.
    moves = int(seconds * 50)
    with Meter(pids) as moving:
        subprocess.run(circle_moves(moves, 50), env=xs.env, check=True)
    rate = moves / moving.seconds
    hwm = {name: status_kb(pid, "VmHWM") for name, pid in pids.items()}
    rss = {name: status_kb(pid, "VmRSS") for name, pid in pids.items()}
    # Qt's HTTP server sets up TLS when it is created, which loads OpenSSL.
    print("  HTTP server and TLS libraries resident: %.1f MB" % (library_kb(
        app.pid, ("libQt6HttpServer", "libQt6WebSockets", "libqopensslbackend", "libssl.",
                  "libcrypto.")) / 1024), flush=True)
    if not app.running():
        raise RuntimeError("%s ended during the run:\n%s" % (binary, app.output()))
    app.stop()
    xs.stop(cat)
    return still, moving, rate, hwm_still, hwm, rss


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.environ.get("ZORBULON_BUILD")
                        or os.path.join(SOURCE, "build"))
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--programs", default="zorbulon,noserver,onehero")
    opts = parser.parse_args()
    opts.build = os.path.abspath(opts.build)

    binaries = {
        "zorbulon": os.path.join(opts.build, "zorbulon"),
        "onehero": os.path.join(opts.build, "bench", "overlay", "zorbulon_onehero"),
        "opengl": os.path.join(opts.build, "bench", "scenegraph", "zorbulon_opengl"),
        "noserver": os.path.join(opts.build, "tests", "content_e2e", "zorbulon_othercontent"),
    }
    envs = {}
    if "noserver" in opts.programs.split(","):
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            port = s.getsockname()[1]
        content = subprocess.Popen([os.path.join(opts.build, "zorbulon-content"), "--port",
                                    str(port)], stdout=subprocess.DEVNULL)
        atexit.register(content.terminate)
        envs["noserver"] = {"ZORBULON_TEST_CONTENT_URL": "http://127.0.0.1:%d" % port}
    os.environ.setdefault("ZORBULON_BUILD", opts.build)
    from xharness import XSession

    rows = []
    for name in opts.programs.split(","):
        binary = binaries[name]
        if not os.access(binary, os.X_OK):
            sys.exit("%s is not built: %s" % (name, binary))
        with XSession(compositor=True) as xs:
            print("measuring %s next to oneko (%.0f s still, %.0f s moving)..."
                  % (name, opts.seconds, opts.seconds), flush=True)
            still, moving, rate, hwm_still, hwm, rss = measure(xs, binary, opts.seconds,
                                                               envs.get(name))
            screen = (xs.width, xs.height)
        rows.append((name, still.share["program"], moving.share["program"],
                     hwm_still["program"], hwm["program"], rss["program"]))
        rows.append(("  oneko alongside", still.share["oneko"], moving.share["oneko"],
                     hwm_still["oneko"], hwm["oneko"], rss["oneko"]))
        print("  cursor moves reached: %.1f per second" % rate, flush=True)

    print()
    print("%-18s %12s %12s %14s %14s %10s" % ("program", "CPU still", "CPU moving",
                                            "VmHWM still", "VmHWM end", "VmRSS end"))
    for name, cpu_still, cpu_moving, hwm_still, hwm_end, rss_end in rows:
        print("%-18s %11.2f%% %11.2f%% %11.1f MB %11.1f MB %7.1f MB" % (
            name, cpu_still, cpu_moving, hwm_still / 1024, hwm_end / 1024, rss_end / 1024))
    print("\nCPU in %% of one core; Xvfb %dx%d, picom xrender; %.0f s per phase." % (
        screen[0], screen[1], opts.seconds))


if __name__ == "__main__":
    main()
