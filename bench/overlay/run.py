#!/usr/bin/env python3
"""Whole-program cost of the overlay on a composited X desktop (Xvfb + picom), measured next to
oneko, the classic cursor-chasing cat, running in the same session as the reference.

For each program it measures, over the same windows of time for the program and oneko:
  - CPU share (time on a CPU from /proc/<pid>/task/*/sched over wall time) with the cursor still and the
    hero awake at rest (its idle animation playing),
  - CPU share with the hero asleep,
  - CPU share while xdotool moves the cursor about 50 times a second (after one unmeasured
    round, in which the pictures of the motion are decoded once per run),
  - the frames drawn per second while moving, by the overlay's scene and by the hero's own
    window (a second start of the program with Qt's render
    loop log, so that the logging costs nothing in the CPU phases),
  - CPU share at rest: the screen saver is on (as under a lock or a full-screen window, the
    overlay steps aside and the cursor sampling rests),
  - peak memory (VmHWM from /proc/<pid>/status).

Usage: bench/overlay/run.py [--build DIR] [--seconds 20] [--programs zorbulon,onehero,opengl]
                           [--games meteors,cryptonite,snake]
  zorbulon: the real program with its nineteen-hero roster
  onehero:  the same start-up with a scene that holds the default hero alone
  opengl:   the real program on the OpenGL scene graph (bench/scenegraph)
  noserver: the real program fetching its content from a separate zorbulon-content instead of
            its embedded server (tests/content_e2e), to show what the embedded server costs
  --games:  the real program while a game plays (its only weight above 0, started 1 s after
            start, lasting 10 minutes) through every phase ("" for none)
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

BUBBLE_GONE = 9.0  # seconds after start: the longest joke bubble is gone and the hero reacts


def cpu_seconds(pid):
    """The process's time on a CPU per thread, from the scheduler's own account
    (/proc/<pid>/task/<tid>/sched), in seconds by thread id. utime and stime count 10 ms clock
    ticks, which a program that wakes briefly a few times a second is charged for by chance."""
    times = {}
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/sched" % (pid, task)) as f:
                for line in f:
                    if line.startswith("se.sum_exec_runtime"):
                        times[task] = float(line.split(":")[1]) / 1000  # from milliseconds
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended meanwhile
    return times


def cpu_since(before, after):
    """CPU time between two readings: threads that ended meanwhile drop out of the second one
    (counting them as negative would make a quiet phase look cheaper than nothing), threads that
    started count from zero."""
    return sum(t - before.get(task, 0.0) for task, t in after.items())


def status_kb(pid, key):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


class Meter:
    """CPU share over one or more windows of time (`with meter.window(): ...`)."""

    def __init__(self, pids):
        self.pids = pids
        self.seconds = 0.0
        self.cpu = {name: 0.0 for name in pids}

    def window(self):
        return _Window(self)

    @property
    def share(self):
        return {name: 100.0 * cpu / self.seconds for name, cpu in self.cpu.items()}

    def __enter__(self):
        self._window = self.window().__enter__()
        return self

    def __exit__(self, *exc):
        return self._window.__exit__(*exc)


class _Window:
    def __init__(self, meter):
        self.meter = meter

    def __enter__(self):
        self.wall = time.monotonic()
        self.cpu = {name: cpu_seconds(pid) for name, pid in self.meter.pids.items()}
        return self

    def __exit__(self, *exc):
        self.meter.seconds += time.monotonic() - self.wall
        for name, pid in self.meter.pids.items():
            self.meter.cpu[name] += cpu_since(self.cpu[name], cpu_seconds(pid))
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


# Stored settings that start one game 1 s after start and let it run through both phases, and
# the log line that tells it started.
GAMES = {
    "meteors": ("meteor", "Destroy meteors"),
    "cryptonite": ("cryptonite", "Avoid cryptonite"),
    # Unsteered, the snake bites itself after about 18 s and the next one starts 1 s later.
    "snake": ("snake", "Snake single"),
}


def game_settings(game):
    weight, _ = GAMES[game]
    settings = {"gameSettings/active": True, "gameSettings/interval": 1000,
                "gameSettings/gameLength": 600000}
    for key in ("meteor", "cryptonite", "snake"):
        settings["gameProbability/" + key] = 1 if key == weight else 0
    return settings


BORED_AFTER = 10.0  # the default boredom (ms / 1000): the hero falls asleep, then sinks 1 s
STILL_WINDOW = 8.0  # still windows end with a 1 px nudge, so the hero stays awake


def nudge(xs, x=640, y=400):
    """A small move: the hero leaves its bubble picture or sleep and rests at the cursor."""
    xs.xdotool("mousemove", x + 40, y)
    xs.xdotool("mousemove", x, y)


def measure(xs, binary, seconds, env=None, game=None):
    xs.xdotool("mousemove", 640, 400)
    if game:
        xs.write_settings(game_settings(game))
    app = xs.start_app(binary=binary, extra_env=env)
    cat = xs.start(["/usr/games/oneko"], name="oneko")
    pids = {"program": app.pid, "oneko": cat.pid}
    time.sleep(BUBBLE_GONE)
    if not app.running():
        raise RuntimeError("%s ended early:\n%s" % (binary, app.output()))
    if game and ">>> Game system: %s started!" % GAMES[game][1] not in app.log():
        raise RuntimeError("the %s game did not start:\n%s" % (game, app.log()[-2000:]))

    # Awake at rest: the idle animation plays, the cursor does not move.
    still = Meter(pids)
    while still.seconds < seconds - 0.5:
        nudge(xs, 640 + int(still.seconds) % 2)
        time.sleep(1.0)  # the walk ends and the rest image shows
        with still.window():
            time.sleep(min(STILL_WINDOW, seconds - still.seconds))
    hwm_still = {name: status_kb(pid, "VmHWM") for name, pid in pids.items()}

    nudge(xs)
    time.sleep(BORED_AFTER + 2.0)
    with Meter(pids) as asleep:
        time.sleep(seconds)

    # One round first, which decodes the pictures the motion shows (once per run); then the
    # measured rounds. xdotool's own sleeps set the pace; the rate actually reached is reported.
    subprocess.run(circle_moves(150, 50), env=xs.env, check=True)
    moves = int(seconds * 50)
    with Meter(pids) as moving:
        subprocess.run(circle_moves(moves, 50), env=xs.env, check=True)
    rate = moves / moving.seconds
    hwm = {name: status_kb(pid, "VmHWM") for name, pid in pids.items()}
    rss = {name: status_kb(pid, "VmRSS") for name, pid in pids.items()}
    # What the embedded server brings along; its TLS libraries must stay unloaded.
    print("  HTTP server and TLS libraries resident: %.1f MB" % (library_kb(
        app.pid, ("libQt6HttpServer", "libQt6WebSockets", "libqopensslbackend", "libssl.",
                  "libcrypto.")) / 1024), flush=True)

    xs.run(["xset", "s", "activate"])
    time.sleep(1)
    with Meter(pids) as resting:
        time.sleep(seconds)
    xs.run(["xset", "s", "reset"])
    if not app.running():
        raise RuntimeError("%s ended during the run:\n%s" % (binary, app.output()))
    app.stop()
    xs.stop(cat)
    return {"still": still, "asleep": asleep, "moving": moving, "resting": resting, "rate": rate,
            "hwm_still": hwm_still, "hwm": hwm, "rss": rss}


def frames_per_second(xs, binary, seconds, env=None):
    """Frames the render loop draws per second while the cursor moves about 50 times a second,
    counted in its own log."""
    xs.xdotool("mousemove", 640, 400)
    app = xs.start_app(binary=binary, extra_env=dict(
        env or {}, QT_LOGGING_RULES="qt.scenegraph.time.renderloop.debug=true\n"
        "zorbulon.sprite.frames.debug=true"))
    time.sleep(BUBBLE_GONE)
    nudge(xs)
    time.sleep(1.0)

    # Frames of the overlay's scene and of the hero's own window.
    def frames():
        text = app.output() + app.log()
        return text.count("Frame rendered") + text.count("Sprite frame shown")

    subprocess.run(circle_moves(150, 50), env=xs.env, check=True)
    before = frames()
    moves = int(seconds * 50)
    started = time.monotonic()
    subprocess.run(circle_moves(moves, 50), env=xs.env, check=True)
    wall = time.monotonic() - started
    count = frames() - before
    app.stop()
    return count / wall


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.environ.get("ZORBULON_BUILD")
                        or os.path.join(SOURCE, "build"))
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--programs", default="zorbulon,noserver,onehero")
    parser.add_argument("--games", default="meteors,cryptonite,snake")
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
    runs = [(name, binaries[name], None) for name in opts.programs.split(",") if name]
    runs += [("zorbulon+" + game, binaries["zorbulon"], game)
             for game in opts.games.split(",") if game]
    for name, binary, game in runs:
        if not os.access(binary, os.X_OK):
            sys.exit("%s is not built: %s" % (name, binary))
        with XSession(compositor=True) as xs:
            print("measuring %s next to oneko (%.0f s still, asleep, moving and resting)..."
                  % (name, opts.seconds), flush=True)
            m = measure(xs, binary, opts.seconds, envs.get(name), game)
            fps = frames_per_second(xs, binary, min(opts.seconds, 10), envs.get(name))
            screen = (xs.width, xs.height)
        for who, label, frames in (("program", name, "%.1f" % fps),
                                   ("oneko", "  oneko alongside", "-")):
            rows.append((label, m["still"].share[who], m["asleep"].share[who],
                         m["moving"].share[who], m["resting"].share[who], frames, m["hwm_still"][who], m["hwm"][who],
                         m["rss"][who]))
        print("  cursor moves reached: %.1f per second" % m["rate"], flush=True)

    print()
    print("%-18s %10s %10s %10s %10s %10s %12s %12s %10s" % (
        "program", "still", "asleep", "moving", "resting", "fps moving", "VmHWM still", "VmHWM end",
        "VmRSS end"))
    for label, still, asleep, moving, resting, frames, hwm_still, hwm_end, rss_end in rows:
        print("%-18s %9.2f%% %9.2f%% %9.2f%% %9.3f%% %10s %9.1f MB %9.1f MB %7.1f MB" % (
            label, still, asleep, moving, resting, frames, hwm_still / 1024, hwm_end / 1024,
            rss_end / 1024))
    load = os.getloadavg()
    print("\nCPU in %% of one core (the process's own CPU time over wall time); Xvfb %dx%d, "
          "picom xrender; %.0f s per phase; load average at the end %.2f %.2f %.2f." % (
              screen[0], screen[1], opts.seconds, *load))


if __name__ == "__main__":
    main()
