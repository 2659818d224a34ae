"""Global keys and mouse buttons on a real X server, as a real HeroController on the desktop
input layer sees them while another window has the keyboard focus.

The focused window (xkeys window) prints every key it receives; hookwatch prints every key
signal of the controller plus the layer's debug lines. Each case ends with an Up arrow as a
marker: once its signal arrived, everything the case sent has been handled."""

import os
import subprocess
import sys
import time

from xharness import XSession

XKEYS = os.environ["INPUT_XKEYS"]
HOOKWATCH = os.environ["INPUT_HOOKWATCH"]
SIGNALS = ("keyInputDetected", "pointerOnOff", "stopGame", "permissionsError")
MARKER = "keyInputDetected 4"


class Output:
    """New complete lines of a process's output file since the last read."""

    def __init__(self, path):
        self.path = path
        self.pos = 0
        self.pending = []

    def take(self):
        with open(self.path, errors="replace") as f:
            f.seek(self.pos)
            text = f.read()
        end = text.rfind("\n") + 1
        self.pos += len(text[:end].encode())
        lines = text[:end].splitlines()
        self.pending += lines
        return lines

    def drain(self):
        lines, self.pending = self.pending, []
        return lines


def run(xs, watch, window, send):
    """Sends a case, then the marker; returns (signals, debug lines, window key events)."""
    watch.take(), watch.drain(), window.take(), window.drain()
    send()
    xs.xdotool("key", "Up")
    xs.wait_until(lambda: watch.take() is not None and MARKER in watch.pending, 10,
                  "the marker's keyInputDetected 4")
    xs.wait_until(lambda: window.take() is not None and "release Up" in window.pending, 10,
                  "the marker in the focused window")
    lines = watch.drain()
    lines = lines[:len(lines) - 1 - lines[::-1].index(MARKER)]  # up to the marker's signal
    signals = [l for l in lines if l.split(" ")[0] in SIGNALS]
    debug = [l for l in lines if l.startswith("Key chord:")]
    keys = window.drain()
    keys = keys[:keys.index("press Up")]
    return signals, debug, keys


def xkeys_send(xs, *events):
    return lambda: xs.run([XKEYS, "send"] + list(events))


def main():
    failures = []

    def check(ok, what):
        print(("ok    " if ok else "FAIL  ") + what, flush=True)
        if not ok:
            failures.append(what)

    with XSession(compositor=False) as xs:
        xs.start([XKEYS, "window"], name="window")
        window = Output(os.path.join(xs.tmp, "window.out"))
        xs.wait_until(lambda: "ready" in window.take(), 10, "the test window has the focus")
        xs.start([HOOKWATCH, "keys"], name="hookwatch")
        watch = Output(os.path.join(xs.tmp, "hookwatch.out"))
        xs.wait_until(lambda: "ready" in watch.take(), 20, "hookwatch listening")

        left_chord = ("keydown", "ctrl+shift+alt", "key", "x", "key", "x", "keyup",
                      "ctrl+shift+alt")
        signals, debug, keys = run(xs, watch, window, lambda: xs.xdotool(*left_chord))
        check(signals == ["pointerOnOff", "pointerOnOff"],
              "left chord + X twice raises pointerOnOff twice: %s" % signals)
        check(debug == ["Key chord: pointer on/off"] * 2, "each press is logged: %s" % debug)
        check(keys.count("press x") == 2
              and all("press " + k in keys for k in ("Control_L", "Shift_L", "Alt_L")),
              "the focused window still gets the chord's keys: %s" % keys)

        signals, debug, keys = run(xs, watch, window,
                                   lambda: xs.xdotool("key", "ctrl+shift+alt+s"))
        check(signals == ["stopGame"], "left chord + S raises stopGame: %s" % signals)
        check(debug == ["Key chord: stop game"], "the stop chord is logged: %s" % debug)
        check("press s" in keys, "the focused window still gets S: %s" % keys)

        for key in ("x", "s"):
            signals, _, keys = run(xs, watch, window, xkeys_send(
                xs, "+Shift_R", "+Control_R", "+Alt_R", "+" + key, "-" + key, "-Alt_R",
                "-Control_R", "-Shift_R"))
            check(signals == [], "right-hand chord + %s raises nothing: %s" % (key, signals))
            check(["press Shift_R", "press Control_R", "press Alt_R", "press " + key]
                  == [k for k in keys if k.startswith("press")],
                  "only right-hand modifiers were pressed: %s" % keys)

        for mix in (("Shift_R", "Control_L", "Alt_L"), ("Shift_L", "Control_R", "Alt_L"),
                    ("Shift_L", "Control_L", "Alt_R")):
            events = ["+" + m for m in mix] + ["+x", "-x"] + ["-" + m for m in mix]
            signals, _, _ = run(xs, watch, window, xkeys_send(xs, *events))
            check(signals == [], "chord %s + X raises nothing: %s" % ("+".join(mix), signals))

        for name, keys_sent in (("X alone", ["x"]), ("S alone", ["s"]),
                                ("left Shift and Control + X", ["shift+ctrl+x"]),
                                ("left Control and Alt + S", ["ctrl+alt+s"])):
            signals, _, keys = run(xs, watch, window,
                                   lambda: xs.xdotool("key", *keys_sent))
            check(signals == [], "%s raises nothing: %s" % (name, signals))
            check(("press " + keys_sent[0][-1]) in keys,
                  "%s reaches the focused window: %s" % (name, keys))

        signals, _, keys = run(xs, watch, window,
                               lambda: xs.xdotool("key", "Left", "Right", "Down", "Up"))
        check(signals == ["keyInputDetected %d" % n for n in (1, 2, 3, 4)],
              "arrows raise 1 left, 2 right, 3 down, 4 up: %s" % signals)
        check([k for k in keys if k.startswith("press")]
              == ["press Left", "press Right", "press Down"],
              "the focused window gets the arrows: %s" % keys)

        signals, _, _ = run(xs, watch, window, lambda: xs.xdotool(
            "key", "shift+Left", "ctrl+Right", "alt+Down", "ctrl+shift+alt+Up"))
        check(signals == ["keyInputDetected %d" % n for n in (1, 2, 3, 4)],
              "arrows with left modifiers raise their codes: %s" % signals)
        signals, _, _ = run(xs, watch, window, xkeys_send(
            xs, "+Shift_R", "+Control_R", "+Alt_R", "+Left", "-Left", "+Down", "-Down",
            "-Alt_R", "-Control_R", "-Shift_R"))
        check(signals == ["keyInputDetected 1", "keyInputDetected 3"],
              "arrows with right-hand modifiers raise their codes: %s" % signals)

        # The server repeats a held key for the focused window; the layer must follow it.
        signals, _, keys = run(xs, watch, window, xkeys_send(
            xs, "+Left", "sleep:1500", "-Left"))
        presses = keys.count("press Left")
        check(presses >= 5, "the held arrow auto-repeats in the focused window: %d" % presses)
        check(all(s == "keyInputDetected 1" for s in signals)
              and abs(len(signals) - presses) <= 1,
              "one keyInputDetected per repeated press: %d signals, %d presses"
              % (len(signals), presses))
        time.sleep(0.3)
        watch.take()
        check(MARKER not in watch.pending and "keyInputDetected 1" not in watch.pending,
              "nothing repeats after the release: %s" % watch.pending)

        signals, _, _ = run(xs, watch, window, xkeys_send(
            xs, "+Shift_L", "+Control_L", "+Alt_L", "+x", "sleep:1200", "-x", "-Alt_L",
            "-Control_L", "-Shift_L"))
        check(len(signals) >= 5 and set(signals) == {"pointerOnOff"},
              "a held chord key repeats its action: %s" % signals)

        # While the cursor moves, the samples come every 20 ms and the socket is read at each
        # sample: a chord still arrives at once, while the cursor is still moving.
        moves = ["xdotool"]
        for i in range(250):
            moves += ["mousemove", str(200 + (i * 7) % 600), str(200 + (i * 3) % 300),
                      "sleep", "0.02"]
        mover = subprocess.Popen(moves, env=xs.env)
        try:
            time.sleep(0.8)
            signals, _, _ = run(xs, watch, window, lambda: xs.xdotool(
                "keydown", "ctrl+shift+alt", "key", "x", "keyup", "ctrl+shift+alt"))
            check(mover.poll() is None, "the chord arrived while the cursor was moving")
            check(signals == ["pointerOnOff"], "a chord while the cursor moves: %s" % signals)
        finally:
            mover.wait()

        # Buttons pressed over the other window, read through the desktop cursor source.
        def buttons():
            return xs.run([HOOKWATCH, "buttons"]).split()

        xs.xdotool("mousemove", 300, 250)
        check(buttons() == ["300", "250", "0", "0"], "no button held, cursor at (300, 250)")
        xs.xdotool("mousedown", 1)
        check(buttons()[2:] == ["1", "0"], "mousedown 1 reads as the left button held")
        xs.xdotool("mouseup", 1)
        check(buttons()[2:] == ["0", "0"], "mouseup 1 reads as released")
        xs.xdotool("mousedown", 3)
        check(buttons()[2:] == ["0", "1"], "mousedown 3 reads as the right button held")
        xs.xdotool("mouseup", 3)

        # On a scaled desktop the position comes in device-independent pixels, as QCursor::pos()
        # gives it, so that the hero lands at the cursor.
        scaled = dict(xs.env, QT_SCALE_FACTOR="2")
        out = subprocess.run([HOOKWATCH, "buttons"], env=scaled, stdout=subprocess.PIPE,
                             check=True).stdout.decode().split()
        check(out == ["150", "125", "0", "0"], "QT_SCALE_FACTOR=2 halves the position: %s" % out)
        xs.xdotool("mousemove", 301, 251)
        out = subprocess.run([HOOKWATCH, "buttons"], env=scaled, stdout=subprocess.PIPE,
                             check=True).stdout.decode().split()
        check(out[:2] == ["151", "126"], "odd device pixels round as QCursor::pos(): %s" % out)

    # Keys typed in other programs stay out of the real program's log, unless its trace asks.
    for rules, wanted in (("", lambda n: n == 0),
                          ("zorbulon.keys.trace.debug=true", lambda n: n >= 5)):
        with XSession(compositor=True) as xs:
            app = xs.start_app(extra_env={"QT_LOGGING_RULES": rules})
            xs.wait_until(lambda: xs.window_ids("^Zorbulon$", only_visible=True), 20,
                          "the overlay")
            xs.run([XKEYS, "send", "+Left", "sleep:1500", "-Left"])
            time.sleep(0.5)
            lines = app.log().count("Arrow key")
            check(wanted(lines), "held arrow with rules '%s': %d \"Arrow key\" log entries"
                  % (rules, lines))
            check(app.running(), "the program runs on")

    if failures:
        print("%d failed" % len(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
