"""A Plasma Wayland session for end-to-end cases and benchmarks: KWin's own Wayland server
(virtual output, XWayland) on a private session bus, a full-screen native Wayland window
standing for a maximised application, and the pointer and keys driven through KWin's fake-input
protocol. Every process is started here and stopped by PID."""

import os
import re
import shutil
import subprocess
import tempfile
import time

from xharness import XSession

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
