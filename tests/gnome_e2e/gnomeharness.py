"""End-to-end harness for GNOME's Wayland session: a headless GNOME Shell (Mutter) on private
buses, with XWayland on demand, in which the real program runs. The pointer and the keyboard are
driven through Mutter's remote-desktop interface, as a real device would move them; a native
Wayland window stands for a maximised application.

Every process started here is recorded by PID and stopped by PID when the session ends.
"""

import glob
import os
import re
import shutil
import time

from gi.repository import Gio, GLib

from xharness import XSession

UUID = "zorbulon@quenwick.org"
EXTENSION_DIR = os.environ.get("GNOME_EXTENSION_DIR") or os.path.join(
    os.path.dirname(__file__), "..", "..", "data", "gnome-shell", UUID)
NATIVEWINDOW = os.environ.get("GNOME_NATIVEWINDOW") or os.path.join(
    os.environ.get("ZORBULON_BUILD", "build"), "tests", "wayland_e2e", "nativewindow")

# Linux input event codes (linux/input-event-codes.h) of the buttons and keys. Keys go by their
# codes: Mutter's keysym call moved no key for a Wayland client here.
BUTTONS = {1: 0x110, 2: 0x112, 3: 0x111}
KEYS = {"shift": 42, "ctrl": 29, "alt": 56, "a": 30, "s": 31, "x": 45, "Left": 105, "Up": 103,
        "Right": 106, "Down": 108}

REMOTE = "org.gnome.Mutter.RemoteDesktop"


class GnomeSession(XSession):
    """A GNOME Shell session; the X11 helpers of XSession act on its XWayland display."""

    def __init__(self, extension_enabled=True, width=1280, height=800):
        super().__init__(compositor=False, width=width, height=height)
        self.extension_enabled = extension_enabled
        self.bus = None
        self._remote = None
        self._pointer = None

    def _start_session(self):
        self._make_home("zorbulon-gnome-")
        # The extension as a user installs it, enabled (or not) before the shell starts. The
        # settings live in a key file: no dconf service to start and stop.
        shutil.copytree(EXTENSION_DIR, os.path.join(self.data_home, "gnome-shell", "extensions",
                                                    UUID))
        keyfile = os.path.join(self.config_home, "glib-2.0", "settings", "keyfile")
        os.makedirs(os.path.dirname(keyfile))
        with open(keyfile, "w") as f:
            f.write("[org/gnome/shell]\nenabled-extensions=%s\n" % (
                "['%s']" % UUID if self.extension_enabled else "@as []"))

        system_bus = "unix:path=" + os.path.join(self.tmp, "system_bus")
        session_bus = "unix:path=" + os.path.join(self.tmp, "session_bus")
        self.env = dict(os.environ)
        for key in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_LOGGING_RULES",
                    "QT_QUICK_BACKEND", "SESSION_MANAGER", "XDG_SESSION_TYPE",
                    "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"):
            self.env.pop(key, None)
        self.env.update({
            "XDG_CONFIG_HOME": self.config_home,
            "XDG_DATA_HOME": self.data_home,
            "XDG_RUNTIME_DIR": self.runtime_dir,
            "HOME": self.tmp,
            "GSETTINGS_BACKEND": "keyfile",
            "NO_AT_BRIDGE": "1",
            # The shell dies at start without a system bus (it asks for the login manager).
            "DBUS_SYSTEM_BUS_ADDRESS": system_bus,
            "DBUS_SESSION_BUS_ADDRESS": session_bus,
        })
        for address in (system_bus, session_bus):
            self.start(["dbus-daemon", "--session", "--address=" + address, "--nofork",
                        "--nopidfile"], name="dbus-" + address.rsplit("/", 1)[1])
            self.wait_until(lambda: os.path.exists(address[len("unix:path="):]), 10,
                            "the bus " + address)
        self.bus = Gio.DBusConnection.new_for_address_sync(
            session_bus, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
            Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

        self.shell = self.start(["gnome-shell", "--headless", "--wayland", "--virtual-monitor",
                                 "%dx%d" % (self.width, self.height)], name="gnome-shell")
        found = self.wait_until(lambda: re.search(r"Using public X11 display (:\d+)",
                                                  self.shell_log()), 30, "the XWayland display")
        self.display = found.group(1)
        # XWayland admits the clients that hold the cookie Mutter wrote for it.
        auth = self.wait_until(lambda: glob.glob(os.path.join(
            self.runtime_dir, ".mutter-Xwaylandauth.*")), 10, "XWayland's authority file")
        self.wait_until(lambda: self.extension_info() is not None, 30,
                        "GNOME Shell's extensions interface")
        self.env.update({"DISPLAY": self.display, "XAUTHORITY": auth[0],
                         "WAYLAND_DISPLAY": "wayland-0",
                         "XDG_SESSION_TYPE": "wayland", "XDG_CURRENT_DESKTOP": "GNOME"})
        self.leave_overview(wait_for_it=True)

    def close(self):
        if self._remote and self.shell.poll() is None:
            try:
                self._session_call("Stop")
            except GLib.Error:
                pass
        self._remote = None
        if self.bus:
            self.bus.close_sync(None)
            self.bus = None
        super().close()

    def shell_log(self):
        with open(os.path.join(self.tmp, "gnome-shell.out"), errors="replace") as f:
            return f.read()

    # -- the shell --------------------------------------------------------------------------
    def call(self, name, path, interface, method, args=None, reply=None, timeout=5000):
        return self.bus.call_sync(name, path, interface, method, args,
                                  GLib.VariantType(reply) if reply else None,
                                  Gio.DBusCallFlags.NONE, timeout, None)

    def extension_info(self):
        """GNOME Shell's record of Zorbulon's extension ({} when it has none), or None while the
        shell does not answer yet."""
        try:
            return self.call("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell.Extensions",
                             "GetExtensionInfo", GLib.Variant("(s)", (UUID,)),
                             "(a{sv})").unpack()[0]
        except GLib.Error:
            return None

    def screenshot_png(self, path):
        """Saves the whole screen, native windows included, as GNOME Shell draws it. The shell
        lets only a few names take screenshots; the harness takes one of them."""
        if not getattr(self, "_screenshot_name", False):
            self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                      "RequestName", GLib.Variant("(su)", ("org.gnome.Screenshot", 4)), "(u)")
            self._screenshot_name = True
        ok, used = self.call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                             "org.gnome.Shell.Screenshot", "Screenshot",
                             GLib.Variant("(bbs)", (False, False, path)), "(bs)").unpack()
        if not ok:
            raise RuntimeError("GNOME Shell took no screenshot")
        return used

    def overview_active(self):
        return self.call("org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties",
                         "Get", GLib.Variant("(ss)", ("org.gnome.Shell", "OverviewActive")),
                         "(v)").unpack()[0]

    def leave_overview(self, wait_for_it=False):
        """The shell shows its overview at log-in, once its start-up animation is over: waits
        for it (when asked to) and leaves it for the desktop."""
        if wait_for_it:
            try:
                self.wait_until(self.overview_active, 10, "the overview at log-in")
            except AssertionError:
                pass
        self.call("org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties",
                  "Set", GLib.Variant("(ssv)", ("org.gnome.Shell", "OverviewActive",
                                                GLib.Variant("b", False))))
        self.wait_until(lambda: not self.overview_active(), 10, "the overview left")

    # -- input through Mutter's remote desktop ------------------------------------------------
    def _session_call(self, method, args=None):
        if not self._remote:
            self._remote = self.call(REMOTE, "/org/gnome/Mutter/RemoteDesktop", REMOTE,
                                     "CreateSession", None, "(o)").unpack()[0]
            self._session_call("Start")
        return self.call(REMOTE, self._remote, REMOTE + ".Session", method, args)

    def pointer_to(self, x, y):
        """Moves the pointer to (x, y). Absolute motion needs a screen-cast stream, so the
        pointer moves by relative steps from the top-left corner, where it is pushed first."""
        if self._pointer is None:
            self._session_call("NotifyPointerMotionRelative",
                               GLib.Variant("(dd)", (-4 * self.width, -4 * self.height)))
            self._pointer = (0, 0)
        dx, dy = x - self._pointer[0], y - self._pointer[1]
        if dx or dy:
            self._session_call("NotifyPointerMotionRelative", GLib.Variant("(dd)", (dx, dy)))
        self._pointer = (x, y)

    def move_in_steps(self, end, steps=8, pause=0.03):
        start = self._pointer or (0, 0)
        for i in range(1, steps + 1):
            self.pointer_to(start[0] + (end[0] - start[0]) * i // steps,
                            start[1] + (end[1] - start[1]) * i // steps)
            time.sleep(pause)

    def button(self, number, pressed):
        self._session_call("NotifyPointerButton", GLib.Variant("(ib)", (BUTTONS[number],
                                                                         pressed)))

    def click(self, number=1):
        self.button(number, True)
        time.sleep(0.1)
        self.button(number, False)

    def key(self, *names):
        """Presses the keys named (a chord like "shift+ctrl+alt+x" as one name) in turn."""
        for name in names:
            codes = [KEYS[part] for part in name.split("+")]
            for code in codes:
                self._session_call("NotifyKeyboardKeycode", GLib.Variant("(ub)", (code, True)))
            for code in reversed(codes):
                self._session_call("NotifyKeyboardKeycode", GLib.Variant("(ub)", (code, False)))
            time.sleep(0.05)

    # -- a native window ----------------------------------------------------------------------
    def start_native_window(self, *args):
        """A native Wayland window, maximised with "--maximized", else full screen. It is
        clicked once, so that it has the keyboard (Mutter does not focus a new window that
        brings no activation token)."""
        env = dict(self.env)
        env.update({"QT_QPA_PLATFORM": "wayland"})
        env.pop("DISPLAY", None)
        out = os.path.join(self.tmp, "native.out")
        if os.path.exists(out):
            os.remove(out)  # a window of an earlier start
        self.native_proc = self.start([NATIVEWINDOW] + list(args), name="native", env=env)
        native = NativeWindow(out)
        self.wait_until(lambda: "shown" in native.lines(), 20, "the native window shown")
        self.leave_overview()
        # A Wayland client does not learn where its window stands: a motion tells. (The window
        # hears the pointer only once the overview's closing is over: nudged until it does.)
        def moved_to(x, y):
            before = len(native.events("motion"))
            self.pointer_to(x, y)
            time.sleep(0.1)
            events = native.events("motion")
            return len(events) > before and events[-1]

        def nudge():
            for x, y in ((640, 400), (641, 401)):
                motion = moved_to(x, y)
                if motion:
                    return x - motion[0], y - motion[1]
            return None
        native.origin = self.wait_until(nudge, 10, "the native window hears the pointer")
        self.click(1)
        self.wait_until(lambda: native.saw("release", *self._pointer, 1), 5,
                        "the focusing click")
        # The first key of a new virtual keyboard was lost here: one that nobody minds goes first.
        self.key("shift")
        time.sleep(0.2)
        return native


class NativeWindow:
    """What the native window printed, its places in desktop coordinates."""

    def __init__(self, path):
        self.path = path
        self.origin = (0, 0)

    def lines(self):
        with open(self.path, errors="replace") as f:
            return f.read().splitlines()

    def events(self, kind):
        """(x, y) of every motion, (x, y, button) of every press or release, in turn."""
        found = []
        for line in self.lines():
            words = line.split()
            if words[0] != kind:
                continue
            values = [int(w) for w in words[1:]]
            if kind != "motion":
                values = values[1:] + values[:1]  # "press BUTTON X Y"
            values[0] += self.origin[0]
            values[1] += self.origin[1]
            found.append(tuple(values))
        return found

    def last(self, kind):
        events = self.events(kind)
        return events[-1] if events else None

    def saw(self, kind, *values):
        return tuple(values) in self.events(kind)

    def keys(self):
        """The Qt::Key of every key pressed, in turn."""
        return [int(line.split()[1]) for line in self.lines() if line.startswith("key ")]
