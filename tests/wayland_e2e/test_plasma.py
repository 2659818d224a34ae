"""Zorbulon in a Plasma Wayland session: KWin's own Wayland server (virtual output, XWayland)
on a private session bus, a full-screen native Wayland window standing for a maximised
application, and the pointer and keys driven through KWin's fake-input protocol."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from xharness import XSession, terminate

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = os.environ.get("ZORBULON_BUILD") or os.path.join(HERE, "..", "..", "build")
FAKEINPUT = os.path.join(BUILD, "tests", "wayland_e2e", "fakeinput")
NATIVE = os.path.join(BUILD, "tests", "wayland_e2e", "nativewindow")

# Linux input codes.
BTN_LEFT = 272
KEY_LEFTCTRL, KEY_LEFTALT, KEY_LEFTSHIFT = 29, 56, 42
KEY_X, KEY_S = 45, 31
KEY_DOWN = 108
HIDE_CHORD = (KEY_LEFTCTRL, KEY_LEFTALT, KEY_LEFTSHIFT, KEY_X)
STOP_CHORD = (KEY_LEFTCTRL, KEY_LEFTALT, KEY_LEFTSHIFT, KEY_S)

PLASMA_SAID = "Desktop: KDE Plasma on Wayland"
SNAKE_STARTED = ">>> Game system: Snake single started!"


def snake_parts(log):
    return [(float(x), float(y)) for x, y in re.findall(r"\| Snake part added: (\S+) (\S+) \|", log)]


class PlasmaSession(XSession):
    """kwin_wayland --virtual --xwayland inside a private session bus, instead of Xvfb. The
    packaged binary carries a file capability that some machines refuse to execute, so a copy
    runs; it keeps the name kwin_wayland, or KWin's platform plugin does not load."""

    def __init__(self, width=1280, height=800):
        super().__init__(compositor=False, width=width, height=height)

    def _start_session(self):
        self.tmp = tempfile.mkdtemp(prefix="zorbulon-plasma-")
        self.config_home = os.path.join(self.tmp, "config")
        self.data_home = os.path.join(self.tmp, "data")
        self.runtime_dir = os.path.join(self.tmp, "runtime")
        for d in (self.config_home, self.data_home, self.runtime_dir, os.path.join(self.tmp, "bin")):
            os.makedirs(d, mode=0o700)
        # KWin's screen locker would lock the idle session after five minutes.
        with open(os.path.join(self.config_home, "kscreenlockerrc"), "w") as f:
            f.write("[Daemon]\nAutolock=false\nLockOnResume=false\n")
        kwin = os.path.join(self.tmp, "bin", "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland") or "/usr/bin/kwin_wayland", kwin)

        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                "--print-address=1"], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
        self._procs.append(("dbus-daemon", bus))
        self.bus_address = bus.stdout.readline().decode().strip()
        if not self.bus_address:
            raise RuntimeError("dbus-daemon did not start")

        self.env = dict(os.environ)
        for key in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_LOGGING_RULES",
                    "QT_QUICK_BACKEND", "SESSION_MANAGER"):
            self.env.pop(key, None)
        self.socket = "zorbulon-test-%d" % os.getpid()
        self.env.update({
            "XDG_CONFIG_HOME": self.config_home,
            "XDG_DATA_HOME": self.data_home,
            "XDG_RUNTIME_DIR": self.runtime_dir,
            "HOME": self.tmp,
            "DBUS_SESSION_BUS_ADDRESS": self.bus_address,
        })
        kwin_env = dict(self.env, KWIN_WAYLAND_NO_PERMISSION_CHECKS="1", QT_QPA_PLATFORM="offscreen")
        self.kwin = self.start([kwin, "--virtual", "--xwayland", "--width", str(self.width),
                                "--height", str(self.height), "--socket", self.socket],
                               name="kwin", env=kwin_env)
        self.display = self.wait_until(self._xwayland_display, 30, "KWin's XWayland")
        self.env.update({"WAYLAND_DISPLAY": self.socket, "DISPLAY": self.display,
                         "XDG_SESSION_TYPE": "wayland"})
        self.wait_until(lambda: self.kwin_call("/Scripting", "org.kde.kwin.Scripting",
                                               "isScriptLoaded", "string:none") is not None,
                        20, "KWin's scripting interface")

        self.native_out = os.path.join(self.tmp, "native.out")
        self.start([NATIVE], name="native", env=dict(self.env, QT_QPA_PLATFORM="wayland"))
        self.wait_until(lambda: "shown" in self.native_lines(), 20, "the native window shown")
        self.fake = subprocess.Popen([FAKEINPUT], env=self.env, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self._procs.append(("fakeinput", self.fake))

    def _xwayland_display(self):
        if self.kwin.poll() is not None:
            raise RuntimeError("kwin_wayland ended: see %s/kwin.out" % self.tmp)
        children = subprocess.run(["pgrep", "-P", str(self.kwin.pid)], stdout=subprocess.PIPE)
        for pid in children.stdout.decode().split():
            try:
                with open("/proc/%s/cmdline" % pid, "rb") as f:
                    args = f.read().split(b"\0")
            except OSError:
                continue
            if args and args[0].endswith(b"Xwayland") and len(args) > 1:
                display = args[1].decode()
                if os.path.exists("/tmp/.X11-unix/X" + display[1:]):
                    return display
        return None

    # -- KWin ---------------------------------------------------------------------------------
    def kwin_call(self, path, interface, method, *args):
        res = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin",
                              path, "%s.%s" % (interface, method)] + list(args), env=self.env,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=10)
        return res.stdout.decode() if res.returncode == 0 else None

    def loaded_scripts(self):
        """How many scripts KWin holds (each is an object /<number> on its bus connection), and
        whether one of them is Zorbulon's."""
        nodes = self.kwin_call("/", "org.freedesktop.DBus.Introspectable", "Introspect")
        count = len(re.findall(r'<node name="[0-9]+"/>', nodes or ""))
        named = self.kwin_call("/Scripting", "org.kde.kwin.Scripting", "isScriptLoaded",
                               "string:zorbulon")
        return count, bool(named and "true" in named)

    # -- input --------------------------------------------------------------------------------
    def fake_input(self, line):
        self.fake.stdin.write((line + "\n").encode())
        self.fake.stdin.flush()
        if self.fake.stdout.readline().strip() != b"ok":
            raise AssertionError("fake input refused: " + line)

    def move(self, x, y):
        self.fake_input("move %d %d" % (x, y))

    def click(self, x, y, settle=None):
        """A left click at (x, y), once `settle` (if given) holds after the move."""
        self.move(x, y)
        time.sleep(0.3)
        if settle:
            self.wait_until(settle, 10, "settled before the click at (%d, %d)" % (x, y))
        self.fake_input("button %d 1" % BTN_LEFT)
        time.sleep(0.1)
        self.fake_input("button %d 0" % BTN_LEFT)
        time.sleep(0.2)

    def chord(self, codes):
        for code in codes:
            self.fake_input("key %d 1" % code)
        for code in reversed(codes):
            self.fake_input("key %d 0" % code)

    def native_lines(self):
        try:
            with open(self.native_out) as f:
                return f.read().split("\n")
        except OSError:
            return []

    def native_presses(self):
        return [tuple(int(v) for v in line.split()[2:4]) for line in self.native_lines()
                if line.startswith("press 1 ")]

    def hero(self):
        """The hero's window: (x, y, width, height, mapped), or None."""
        out = self.run(["xwininfo", "-name", "Zorbulon hero"], check=False)
        values = dict(re.findall(r"^\s*([A-Za-z -]+):\s+(\S+)", out, re.M))
        if "Absolute upper-left X" not in values:
            return None
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]), values["Map State"] == "IsViewable")

    def start(self, cmd, name=None, env=None):
        if name == "native":
            log = open(self.native_out, "ab")
            proc = subprocess.Popen(cmd, env=env, stdout=log, stderr=subprocess.DEVNULL)
            log.close()
            self._procs.append((name, proc))
            return proc
        return super().start(cmd, name=name, env=env)


class PlasmaWaylandTest(unittest.TestCase):
    def start_zorbulon(self, ps):
        """Starts the program and waits until its own log names the desktop (each start writes
        a new log file, named to the second)."""
        time.sleep(1.1)
        before = set(ps._log_files())

        def said():
            new = [f for f in ps._log_files() if f not in before]
            if not app.running():
                return "ended"
            for path in new:
                with open(path, errors="replace") as f:
                    if PLASMA_SAID in f.read():
                        return "said"
            return None
        app = ps.start_app(answer_update_check=False)
        self.assertEqual(ps.wait_until(said, 30, "the desktop named in the log"), "said",
                         app.output())
        return app

    def test_hero_follows_chords_work_and_clicks_reach_the_native_window(self):
        with PlasmaSession() as ps:
            app = self.start_zorbulon(ps)
            ps.wait_until(lambda: ps.hero() and ps.hero()[4], 20, "the hero shown")
            # Over the full-screen native window, to two far places: the hero stands just
            # below and right of the cursor, its window clear of it.
            for x, y in ((1040, 680), (150, 120)):
                ps.move(x, y)
                ps.wait_until(lambda: ps.hero()[:2] == (x + 4, y + 4), 10,
                              "the hero at (%d, %d), seen %s" % (x, y, ps.hero()))

            # Clicks at the cursor beside the hero, where the hero stood before, and far from
            # it (under the 1-pixel resting overlay's desktop) all reach the native window.
            clicks = [(150, 120), (1045, 690), (200, 600), (1000, 650), (40, 760)]
            for x, y in clicks:
                ps.click(x, y, settle=lambda: ps.hero()[:2] == (x + 4, y + 4))
                hero = ps.hero()
                self.assertFalse(hero[0] <= x < hero[0] + hero[2] and hero[1] <= y < hero[1] + hero[3],
                                 "the hero's window %s is under the click (%d, %d)" % (hero, x, y))
            ps.wait_until(lambda: len(ps.native_presses()) >= len(clicks), 5,
                          "the clicks at the native window: %s" % ps.native_presses())
            self.assertEqual(ps.native_presses(), clicks)

            # The hide chord, pressed while the native window has the keyboard focus.
            activation = [l for l in ps.native_lines() if l in ("active", "inactive")]
            self.assertEqual(activation[-1:], ["active"], ps.native_lines())
            ps.chord(HIDE_CHORD)
            ps.wait_until(lambda: not ps.hero()[4], 5, "the hero hidden by the chord")
            ps.chord(HIDE_CHORD)
            ps.wait_until(lambda: ps.hero()[4], 5, "the hero shown again by the chord")
            self.assertIn("Key chord: pointer on/off", app.log())
            self.assertTrue(app.running(), app.output())

    def test_snake_steered_by_arrows_while_the_native_window_has_the_focus(self):
        with PlasmaSession() as ps:
            ps.write_settings({"gameSettings/active": True, "gameSettings/interval": 2000,
                               "gameSettings/gameLength": 60000, "gameProbability/snake": 5,
                               "gameProbability/meteor": 0, "gameProbability/cryptonite": 0})
            ps.click(640, 700)
            app = self.start_zorbulon(ps)
            self.assertEqual(ps.loaded_scripts(), (1, True))
            ps.wait_until(lambda: SNAKE_STARTED in app.log(), 20, "a snake game")
            ps.wait_until(lambda: len(snake_parts(app.log())) >= 2, 5, "two segments")
            # The arrow keys are KWin shortcuts only while the snake runs.
            ps.wait_until(lambda: ps.loaded_scripts()[0] == 2, 5, "the arrow keys' script")
            before = len(snake_parts(app.log()))
            ps.chord((KEY_DOWN,))
            ps.wait_until(lambda: len(snake_parts(app.log())) >= before + 3, 5, "three more segments")
            parts = snake_parts(app.log())
            turned = [b for a, b in zip(parts[before - 1:], parts[before:]) if b == (a[0], a[1] + 50)]
            self.assertGreaterEqual(len(turned), 2, parts)

            ps.chord(STOP_CHORD)
            ps.wait_until(lambda: ">>> Game system: Snake single finished!" in app.log(), 5,
                          "the game stopped by the chord")
            ps.wait_until(lambda: ps.loaded_scripts() == (1, True), 5,
                          "the arrow keys given back: %s" % (ps.loaded_scripts(),))

    def test_one_script_after_quit_and_after_a_crash(self):
        with PlasmaSession() as ps:
            self.assertEqual(ps.loaded_scripts(), (0, False))
            app = self.start_zorbulon(ps)
            self.assertEqual(ps.loaded_scripts(), (1, True))
            app.stop()
            self.assertEqual(ps.loaded_scripts(), (0, False))

            app = self.start_zorbulon(ps)
            os.kill(app.pid, signal.SIGKILL)
            app.wait()
            # Nobody unloaded it: the next start replaces it.
            self.assertEqual(ps.loaded_scripts(), (1, True))
            app = self.start_zorbulon(ps)
            self.assertEqual(ps.loaded_scripts(), (1, True))
            # And it works: the hero follows.
            ps.move(900, 500)
            ps.wait_until(lambda: ps.hero() and ps.hero()[:2] == (904, 504), 10,
                          "the hero following after the restart, seen %s" % (ps.hero(),))
            app.stop()
            self.assertEqual(ps.loaded_scripts(), (0, False))


if __name__ == "__main__":
    unittest.main()
