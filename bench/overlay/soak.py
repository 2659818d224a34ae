#!/usr/bin/env python3
"""The X server's and picom's memory while Zorbulon follows the cursor for ten minutes and plays
three games (one every three minutes, 20 s each), on a virtual composited desktop: what they
held before Zorbulon started, their peak over it and what they hold at the end.

Usage: bench/overlay/soak.py [--build DIR] [--minutes 10] [--size 1280x800]
"""

import argparse
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))
sys.path.insert(0, HERE)

from meter import circle_moves, status_kb  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--minutes", type=float, default=10)
    parser.add_argument("--size", default="1280x800")
    opts = parser.parse_args()
    build = os.path.abspath(opts.build)
    width, height = (int(v) for v in opts.size.split("x"))
    os.environ.setdefault("ZORBULON_BUILD", build)
    from xharness import XSession

    with XSession(compositor=True, width=width, height=height) as xs:
        server = {"X": xs.pid_of("Xvfb"), "picom": xs.pid_of("picom")}

        def memory():
            return {name: status_kb(pid, "VmRSS") / 1024 for name, pid in server.items()}
        subprocess.run(circle_moves(150, 50, width, height), env=xs.env, check=True)
        before = memory()
        xs.write_settings({"gameSettings/active": True, "gameSettings/interval": 180000,
                           "gameSettings/gameLength": 20000})
        app = xs.start_app(binary=os.path.join(build, "zorbulon"))
        peak = dict(before)
        ends = time.monotonic() + opts.minutes * 60
        while time.monotonic() < ends:
            subprocess.run(circle_moves(500, 50, width, height), env=xs.env, check=True)
            now = memory()
            peak = {name: max(peak[name], now[name]) for name in now}
        end = memory()
        games = app.log().count(" started!")
        if not app.running():
            sys.exit("zorbulon ended during the soak:\n" + app.output())
        print("%.0f minutes of following and %d games at %dx%d (load average %.2f):" % (
            opts.minutes, games, width, height, os.getloadavg()[0]))
        for name in server:
            print("  %-6s before %6.1f MB, peak %+6.1f MB, end %+6.1f MB" % (
                name, before[name], peak[name] - before[name], end[name] - before[name]))
        print("  Zorbulon peak %.1f MB" % (status_kb(app.pid, "VmHWM") / 1024))


if __name__ == "__main__":
    main()
