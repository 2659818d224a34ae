"""Zorbulon's CPU share in a Plasma Wayland session next to the same run's X11 figures.

X11: Xvfb with picom, the pointer moved by XTest (xdotool). Plasma Wayland: kwin_wayland
--virtual with XWayland, a full-screen native window under the pointer, the pointer moved by
KWin's fake input at the same rate; the hero follows through Zorbulon's KWin script. For each:
Zorbulon with the cursor still and moving; for Plasma also KWin's own CPU while the pointer moves
with and without Zorbulon (its script and the D-Bus calls are KWin's extra work)."""

import argparse
import importlib.util
import math
import os
import sys
import time

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))
sys.path.insert(0, os.path.join(SOURCE, "tests", "wayland_e2e"))

overlay_file = importlib.util.spec_from_file_location(
    "overlay_bench", os.path.join(SOURCE, "bench", "overlay", "run.py"))
overlay = importlib.util.module_from_spec(overlay_file)
overlay_file.loader.exec_module(overlay)

SETTLE = 8.0  # the greeting bubble is gone


def circle(i):
    angle = 2 * math.pi * i / 150
    return int(640 + 300 * math.cos(angle)), int(400 + 250 * math.sin(angle))


def move_for(seconds, move, rate=50):
    """Moves round a circle at `rate` moves a second for `seconds`; the rate reached."""
    count = int(seconds * rate)
    started = time.monotonic()
    for i in range(count):
        move(*circle(i))
        delay = started + (i + 1) / rate - time.monotonic()
        if delay > 0:
            time.sleep(delay)
    return count / (time.monotonic() - started)


def x11_figures(binary, seconds):
    from xharness import XSession
    with XSession(compositor=True) as xs:
        xs.xdotool("mousemove", 640, 400)
        app = xs.start_app(binary=binary, answer_update_check=False)
        time.sleep(SETTLE)
        picom = [proc for name, proc in xs._procs if name == "picom"][0]
        pids = {"zorbulon": app.pid, "picom": picom.pid}
        with overlay.Meter(pids) as still:
            time.sleep(seconds)
        # XTest motion, as a real mouse: one xdotool per move would cost more than Zorbulon.
        import subprocess
        with overlay.Meter(pids) as moving:
            subprocess.run(overlay.circle_moves(int(seconds * 50), 50), env=xs.env, check=True)
        app.stop()
        return still.share["zorbulon"], moving.share["zorbulon"], moving.share["picom"]


def plasma_figures(binary, seconds):
    from plasmaharness import PlasmaSession
    with PlasmaSession() as ps:
        kwin = {"kwin": ps.kwin.pid}
        with overlay.Meter(kwin) as kwin_alone:
            move_for(seconds, ps.move)
        ps.move(640, 400)
        app = ps.start_app(binary=binary, answer_update_check=False)
        time.sleep(SETTLE)
        pids = {"zorbulon": app.pid, "kwin": ps.kwin.pid}
        with overlay.Meter(pids) as still:
            time.sleep(seconds)
        with overlay.Meter(pids) as moving:
            rate = move_for(seconds, ps.move)
        # Hidden, the hero draws nothing: what is left is the script and its calls.
        from plasmaharness import HIDE_CHORD
        ps.chord(HIDE_CHORD)
        time.sleep(1.0)
        with overlay.Meter(pids) as hidden:
            move_for(seconds, ps.move)
        if not app.running():
            raise RuntimeError("zorbulon ended:\n" + app.output())
        app.stop()
        return (still.share["zorbulon"], moving.share["zorbulon"], kwin_alone.share["kwin"],
                moving.share["kwin"], hidden.share["kwin"], rate)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--seconds", type=float, default=15)
    opts = parser.parse_args()
    os.environ.setdefault("ZORBULON_BUILD", os.path.abspath(opts.build))
    binary = os.path.join(os.path.abspath(opts.build), "zorbulon")

    print("measuring on X11 (Xvfb, picom)...", flush=True)
    x_still, x_moving, picom = x11_figures(binary, opts.seconds)
    print("measuring on Plasma Wayland (kwin_wayland --virtual, XWayland)...", flush=True)
    p_still, p_moving, kwin_alone, kwin_with, kwin_hidden, rate = plasma_figures(binary,
                                                                                 opts.seconds)

    print()
    print("%-34s %10s %10s" % ("", "still", "moving"))
    print("%-34s %9.2f%% %9.2f%%" % ("zorbulon on X11", x_still, x_moving))
    print("%-34s %9.2f%% %9.2f%%" % ("zorbulon on Plasma Wayland", p_still, p_moving))
    print("%-34s %10s %9.2f%%" % ("kwin_wayland, pointer moving alone", "", kwin_alone))
    print("%-34s %10s %9.2f%%" % ("picom on X11, with zorbulon", "", picom))
    print("%-34s %10s %9.2f%%" % ("kwin_wayland, with zorbulon", "", kwin_with))
    print("%-34s %10s %9.2f%%" % ("kwin_wayland, zorbulon hidden", "", kwin_hidden))
    extra = p_moving + (kwin_hidden - kwin_alone) - x_moving
    print("\nMoving on Plasma costs %.2f %% of a core more than on X11: Zorbulon's own difference "
          "plus KWin's script and calls (KWin with the hero hidden, less KWin alone; goal: at "
          "most 0.5). Drawing the moving hero is the compositor's work on both (picom on X11; "
          "KWin with the hero shown less hidden on Plasma, software GL here). Pointer moves "
          "reached %.1f per second; %.0f s per phase; load average %.2f %.2f %.2f." % (
              extra, rate, opts.seconds, *os.getloadavg()))


if __name__ == "__main__":
    main()
