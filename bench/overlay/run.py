#!/usr/bin/env python3
"""What a companion costs the whole desktop: the program itself, the X server and the compositor,
on a virtual composited desktop (Xvfb + picom), next to oneko (the classic cursor-chasing cat)
and next to the same desktop with no companion at all, in the same session.

Phases:
  still    the cursor rests, the hero is awake (its idle animation plays)
  asleep   the cursor has rested longer than the hero's boredom: it sleeps
  moving   xdotool moves the cursor about 50 times a second (after one unmeasured round, in
           which the pictures of the motion are decoded once per run)
  resting  the screen saver is on (as under a lock or a full-screen window: Zorbulon steps aside)
  <game>   one game plays (a start of its own, the game's weight alone above 0) while the cursor
           moves as above
Within a phase the companions take turns in short windows (rotating order): while one is
measured the other is held with SIGSTOP, its windows left as they are; the turn with both held
is the baseline. Each row gives the program's CPU share, the X server's and picom's share over
the baseline of the same phase, their sum (the whole desktop), the X server's and picom's
resident memory over what they held before any companion started, and the program's peak
memory. CPU from the scheduler's account (/proc/<pid>/task/*/sched), in % of one core.

Each start of the program also gives the time from its start to the hero's first frame and to
the joke of the day (read from its log).

Usage: bench/overlay/run.py [--build DIR] [--runs 5] [--seconds 12] [--size 1280x800]
                           [--programs zorbulon,onehero,noserver,opengl]
                           [--games meteors,cryptonite,snake]
  zorbulon: the real program with its nineteen-hero roster
  onehero:  the same start-up with a scene that holds the default hero alone
  opengl:   the real program on the OpenGL scene graph (bench/scenegraph)
  noserver: the real program fetching its content from a separate zorbulon-content instead of
            its embedded server (tests/content_e2e), to show what the embedded server costs
  shaped:   the real program on a desktop without a compositor (its windows shaped to their
            opaque pixels; no picom column, and games do not start there)
"""

import argparse
import atexit
import datetime
import os
import re
import signal
import socket
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))
sys.path.insert(0, HERE)

from meter import Meter, circle_moves, library_kb, spread, status_kb  # noqa: E402

PHASES = ("still", "asleep", "moving", "resting")
BUBBLE_GONE = 7.0  # seconds after start: the joke bubble is gone and the hero reacts
BORED_AFTER = 10.0  # the default boredom (ms / 1000): the hero falls asleep, then sinks 1 s
WINDOW = 4.0  # seconds of one turn
RATE = 50  # cursor moves a second

# Stored settings that start one game 1 s after start and let it run through its phase, and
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


LOG_TIME = r"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d\.\d{3}) \| "


def seconds_to(log, line, started):
    """Seconds from `started` (time.time()) to the first log entry starting with `line`."""
    found = re.search(LOG_TIME + re.escape(line), log)
    if not found:
        return None
    when = datetime.datetime.strptime(found.group(1), "%d.%m.%Y %H:%M:%S.%f").timestamp()
    return when - started


class Desktop:
    """One virtual desktop: its X server and compositor, and the companions on it."""

    def __init__(self, xs):
        self.xs = xs
        self.server = {name: xs.pid_of(service) for name, service in
                       (("X", "Xvfb"), ("picom", "picom")) if xs.pid_of(service)}
        self.companions = {}

    def hold_all_but(self, name):
        """Holds every companion but `name` (None: lets them all go on)."""
        for who, pid in self.companions.items():
            os.kill(pid, signal.SIGCONT if name in (who, None) else signal.SIGSTOP)

    def memory(self):
        return {name: status_kb(pid, "VmRSS") for name, pid in self.server.items()}

    def meter(self, who):
        pids = dict(self.server)
        if who in self.companions:
            pids["program"] = self.companions[who]
        return Meter(pids)

    def nudge(self):
        """A small move: the hero leaves its bubble picture or sleep and rests at the cursor."""
        x, y = self.xs.width // 2, self.xs.height // 2
        self.xs.xdotool("mousemove", x + 40, y)
        self.xs.xdotool("mousemove", x, y)

    def circle(self, moves):
        subprocess.run(circle_moves(moves, RATE, self.xs.width, self.xs.height), env=self.xs.env,
                       check=True)

    def turns(self, whos, seconds, body, prepare=None):
        """Meters by companion ("none": the baseline), each measured for `seconds` in turns."""
        meters = {who: self.meter(who) for who in whos}
        for r in range(max(1, round(seconds / WINDOW))):
            for who in whos[r % len(whos):] + whos[:r % len(whos)]:
                self.hold_all_but(who)
                if prepare:
                    prepare()
                with meters[who].window():
                    body()
        return meters


def start_program(xs, binary, env):
    """Starts the program; returns it with its start-up times (first frame, joke)."""
    xs.xdotool("mousemove", xs.width // 2, xs.height // 2)
    started = time.time()
    app = xs.start_app(binary=binary, extra_env=env)
    time.sleep(BUBBLE_GONE)
    if not app.running():
        raise RuntimeError("%s ended early:\n%s" % (binary, app.output()))
    log = app.log()
    startup = (seconds_to(log, "X11SpriteSurface: first frame shown", started),
               seconds_to(log, "Joke of the day:", started))
    return app, startup


def one_run(opts, binary, env, games, compositor=True):
    """One session: rows {(phase, who): figures}, start-up times, cursor rate."""
    rows, startups = {}, []
    with XSession(compositor=compositor, width=opts.width, height=opts.height) as xs:
        d = Desktop(xs)
        d.circle(150)  # the server's own allocations for a moving cursor
        time.sleep(1)
        before = d.memory()

        def record(phase, meters, app=None, held=None):
            now = d.memory()
            for who, m in meters.items():
                share = m.share
                row = {"program": share.get("program", 0.0)}
                for server in d.server:
                    row[server] = share[server] - meters["none"].share[server]
                row["whole"] = row["program"] + sum(row[server] for server in d.server)
                if who == "oneko":
                    row.update(mem_oneko)
                elif who != "none":
                    for server in d.server:
                        row[server + " MB"] = (now[server] - before[server]
                                               - mem_oneko[server + " MB"] * 1024) / 1024
                    row["peak MB"] = status_kb(d.companions[who], "VmHWM") / 1024
                if who != "none":
                    rows[(phase, who)] = row

        cat = xs.start(["/usr/games/oneko"], name="oneko")
        d.companions["oneko"] = cat.pid
        d.circle(150)
        time.sleep(1)
        after_cat = d.memory()
        mem_oneko = {s + " MB": (after_cat[s] - before[s]) / 1024 for s in d.server}
        mem_oneko["peak MB"] = status_kb(cat.pid, "VmHWM") / 1024

        app, startup = start_program(xs, binary, env)
        startups.append(startup)
        d.companions["zorbulon"] = app.pid
        whos = ["none", "zorbulon", "oneko"]

        def settle():
            d.nudge()
            time.sleep(1.5)  # the walk ends and the rest image shows
        record("still", d.turns(whos, opts.seconds, lambda: time.sleep(WINDOW), settle))

        d.hold_all_but("zorbulon")
        d.nudge()
        time.sleep(BORED_AFTER + 2.0)
        record("asleep", d.turns(whos, opts.seconds, lambda: time.sleep(WINDOW)))

        for who in ("zorbulon", "oneko"):
            d.hold_all_but(who)
            d.circle(150)
        started = time.monotonic()
        moving = d.turns(whos, opts.seconds, lambda: d.circle(int(WINDOW * RATE)))
        rate = len(whos) * int(WINDOW * RATE) * max(1, round(opts.seconds / WINDOW)) / (
            time.monotonic() - started)
        record("moving", moving)
        # What the embedded server brings along; its TLS libraries must stay unloaded.
        http_kb = library_kb(app.pid, ("libQt6HttpServer", "libQt6WebSockets",
                                       "libqopensslbackend", "libssl.", "libcrypto."))

        d.hold_all_but("zorbulon")
        xs.run(["xset", "s", "activate"])
        time.sleep(1.5)
        record("resting", d.turns(whos, opts.seconds, lambda: time.sleep(WINDOW)))
        d.hold_all_but("zorbulon")
        xs.run(["xset", "s", "reset"])
        if not app.running():
            raise RuntimeError("%s ended during the run:\n%s" % (binary, app.output()))

        for game in games:
            d.hold_all_but(None)
            app.stop()
            del d.companions["zorbulon"]
            xs.write_settings(game_settings(game))
            app, startup = start_program(xs, binary, env)
            startups.append(startup)
            if ">>> Game system: %s started!" % GAMES[game][1] not in app.log():
                raise RuntimeError("the %s game did not start:\n%s" % (game, app.log()[-2000:]))
            d.companions["zorbulon"] = app.pid
            d.hold_all_but("zorbulon")
            d.circle(150)
            record(game, d.turns(["none", "zorbulon"], opts.seconds,
                                 lambda: d.circle(int(WINDOW * RATE))))
        d.hold_all_but(None)
        app.stop()
        xs.stop(cat)
    return rows, startups, rate, http_kb


COLUMNS = (("program", "%"), ("X", "%"), ("picom", "%"), ("whole", "%"), ("X MB", "MB"),
           ("picom MB", "MB"), ("peak MB", "MB"))
HEADS = ("program", "X server", "picom", "whole", "X +MB", "picom +MB", "peak MB")


def print_table(title, keys, cell):
    """One line per (phase, who) in `keys`; `cell(key, column, unit)` gives each cell."""
    print(title)
    print("%-10s %-9s" % ("phase", "") + "".join(" %17s" % h for h in HEADS))
    for key in keys:
        print("%-10s %-9s" % key + "".join(" %17s" % cell(key, column, unit)
                                           for column, unit in COLUMNS))


def fmt(value, unit):
    return ("%.2f %%" if unit == "%" else "%.1f") % value


def goals(rows, games):
    """The whole-desktop goals, each with whether this run met it."""
    def get(phase, who, key):
        return rows.get((phase, who), {}).get(key, float("nan"))
    checks = [
        ("moving: whole <= 1.5 x oneko's",
         get("moving", "zorbulon", "whole") <= 1.5 * get("moving", "oneko", "whole")),
        ("still, asleep: whole <= 0.5 %",
         max(get("still", "zorbulon", "whole"), get("asleep", "zorbulon", "whole")) <= 0.5),
        ("X server <= +6 MB (still to resting)", max(
            rows[(p, "zorbulon")].get("X MB", 0) for p in PHASES if (p, "zorbulon") in rows) <= 6),
        ("program: still <= 0.5 %, asleep <= 0.3 %, moving <= 2.5 %, peak <= 60 MB",
         get("still", "zorbulon", "program") <= 0.5 and get("asleep", "zorbulon", "program")
         <= 0.3 and get("moving", "zorbulon", "program") <= 2.5
         and get("moving", "zorbulon", "peak MB") <= 60),
    ]
    for game in games:
        checks.append(("%s: whole <= 6 %%, peak <= 64 MB" % game,
                       get(game, "zorbulon", "whole") <= 6
                       and get(game, "zorbulon", "peak MB") <= 64))
        checks.append(("%s: X server <= +6 MB" % game, get(game, "zorbulon", "X MB") <= 6))
    return checks


def main():
    global XSession
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.environ.get("ZORBULON_BUILD")
                        or os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=12)
    parser.add_argument("--size", default="1280x800")
    parser.add_argument("--programs", default="zorbulon")
    parser.add_argument("--games", default="meteors,cryptonite,snake")
    opts = parser.parse_args()
    opts.build = os.path.abspath(opts.build)
    opts.width, opts.height = (int(v) for v in opts.size.split("x"))
    games = [g for g in opts.games.split(",") if g]

    binaries = {
        "zorbulon": os.path.join(opts.build, "zorbulon"),
        "onehero": os.path.join(opts.build, "bench", "overlay", "zorbulon_onehero"),
        "opengl": os.path.join(opts.build, "bench", "scenegraph", "zorbulon_opengl"),
        "noserver": os.path.join(opts.build, "tests", "content_e2e", "zorbulon_othercontent"),
        "shaped": os.path.join(opts.build, "zorbulon"),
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

    for name in [p for p in opts.programs.split(",") if p]:
        binary = binaries[name]
        if not os.access(binary, os.X_OK):
            sys.exit("%s is not built: %s" % (name, binary))
        runs = []
        for run in range(opts.runs):
            load = os.getloadavg()[0]
            rows, startups, rate, http_kb = one_run(opts, binary, envs.get(name),
                                                    games if name == "zorbulon" else [],
                                                    compositor=name != "shaped")
            runs.append((rows, startups))
            print_table("\n%s, run %d of %d (%dx%d; load average %.2f before, %.2f after; cursor"
                        " %.0f moves/s; HTTP and TLS libraries resident %.1f MB)" % (
                            name, run + 1, opts.runs, opts.width, opts.height, load,
                            os.getloadavg()[0], rate, http_kb / 1024),
                        list(rows), lambda k, column, unit: fmt(rows[k][column], unit)
                        if column in rows[k] else "-")
            print("start-up: first frame %s, joke of the day %s (seconds after each start)" % (
                ", ".join("%.3f" % s[0] if s[0] is not None else "?" for s in startups),
                ", ".join("%.3f" % s[1] if s[1] is not None else "?" for s in startups)),
                flush=True)

        def median_and_range(row_key, column, unit):
            values = [r[row_key][column] for r, _ in runs if column in r.get(row_key, {})]
            if not values:
                return "-"
            return ("%.2f (%.2f-%.2f)" if unit == "%" else "%.1f (%.0f-%.0f)") % spread(values)
        print_table("\n%s: median (lowest-highest) of %d runs" % (name, len(runs)),
                    list(runs[0][0]), median_and_range)
        firsts = [s[0] for _, st in runs for s in st if s[0] is not None]
        jokes = [s[1] for _, st in runs for s in st if s[1] is not None]
        if firsts and jokes:
            print("start-up, s: first frame %.3f (%.3f-%.3f), joke of the day %.3f (%.3f-%.3f)"
                  " over %d starts" % (*spread(firsts), *spread(jokes), len(firsts)))
        if name == "shaped":
            met = sum(r[("moving", "zorbulon")]["whole"]
                      <= 1.5 * r[("moving", "oneko")]["whole"] for r, _ in runs)
            print("goal met, in how many of %d runs:\n  %d of %d  moving without a compositor:"
                  " whole <= 1.5 x oneko's" % (len(runs), met, len(runs)))
        if name == "zorbulon":
            print("goals met, in how many of %d runs:" % len(runs))
            for i, (label, _) in enumerate(goals(runs[0][0], games)):
                met = sum(goals(r, games)[i][1] for r, _ in runs)
                print("  %d of %d  %s" % (met, len(runs), label))
    print("\nCPU in %% of one core; X server and picom over the same phase without a "
          "companion; MB over the desktop before any companion started; Xvfb %dx%d, picom "
          "xrender; %.0f s per phase and companion in %.0f s turns; load average at the end "
          "%.2f %.2f %.2f." % (opts.width, opts.height, opts.seconds, WINDOW, *os.getloadavg()))


if __name__ == "__main__":
    main()
