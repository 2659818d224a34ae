"""End-to-end harness: a private X session (Xvfb, optionally a compositor, a tray host and a
window manager) in which the real program runs, driven by xdotool and judged by screenshots,
window properties, the settings file and the log.

Every process started here is recorded by PID and stopped by PID when the session ends.
"""

import glob
import os
import shutil
import subprocess
import re
import tempfile
import time

ZORBULON_BIN = os.environ.get("ZORBULON_BIN") or os.path.join(
    os.path.dirname(__file__), "..", "..", "build", "zorbulon")

X11PROBE = os.path.join(os.environ.get("ZORBULON_BUILD") or os.path.dirname(ZORBULON_BIN),
                        "tests", "e2e", "x11probe")


def terminate(proc):
    """Stops a process by its PID: politely first, then for good."""
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


class Image:
    """An RGB screenshot read from a binary PPM."""

    def __init__(self, ppm: bytes):
        fields = []
        pos = 0
        while len(fields) < 4:
            while ppm[pos:pos + 1].isspace():
                pos += 1
            if ppm[pos:pos + 1] == b"#":
                pos = ppm.index(b"\n", pos) + 1
                continue
            end = pos
            while not ppm[end:end + 1].isspace():
                end += 1
            fields.append(ppm[pos:end])
            pos = end
        if fields[0] != b"P6" or int(fields[3]) != 255:
            raise ValueError("unexpected screenshot format")
        self.width, self.height = int(fields[1]), int(fields[2])
        self._data = ppm[pos + 1:]

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self._data[i:i + 3])

    def row(self, y):
        """The bytes of row `y` (RGB, 3 per pixel)."""
        return self._data[y * self.width * 3:(y + 1) * self.width * 3]

    def region(self, x0, y0, x1, y1):
        """All pixels of the rectangle [x0, x1) x [y0, y1), clipped to the image."""
        x0, y0 = max(0, x0), max(0, y0)
        x1, y1 = min(self.width, x1), min(self.height, y1)
        return [self.pixel(x, y) for y in range(y0, y1) for x in range(x0, x1)]

    def count(self, predicate, box=None):
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        return sum(1 for p in self.region(x0, y0, x1, y1) if predicate(p))

    def save(self, path):
        with open(path, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (self.width, self.height) + self._data)


class App:
    def __init__(self, session, proc, out_path):
        self.session = session
        self.proc = proc
        self.out_path = out_path

    @property
    def pid(self):
        return self.proc.pid

    def wait(self, timeout=20):
        """The exit code, or an AssertionError when the program is still running."""
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("zorbulon did not end within %s s" % timeout)

    def running(self):
        return self.proc.poll() is None

    def output(self):
        with open(self.out_path, errors="replace") as f:
            return f.read()

    def log(self):
        """Text of the newest log file of this session."""
        files = sorted(glob.glob(os.path.join(self.session.data_home, "Quenwick", "Zorbulon",
                                              "logs", "*.log")), key=os.path.getmtime)
        if not files:
            return ""
        with open(files[-1], encoding="utf-8", errors="replace") as f:
            return f.read()

    def stop(self):
        terminate(self.proc)


# An X server with real RandR monitors (Xvfb has one output and ignores xrandr --setmonitor):
# Xorg with its dummy video driver, whose outputs DUMMY0, DUMMY1, ... xrandr switches on and
# places like a desktop's monitors.
XORG_DUMMY_CONF = """
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
%(modelines)s
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual %(width)d %(height)d
  EndSubSection
EndSection
"""


class XSession:
    def __init__(self, compositor=True, tray=False, wm=False, width=1280, height=800,
                 monitors=None, compositor_args=None):
        """monitors: a list of (width, height) placed left to right (Xorg's dummy driver);
        otherwise one Xvfb screen of width x height. compositor_args: picom's options."""
        self.want_compositor = compositor
        self.want_tray = tray
        self.want_wm = wm
        self.monitors = monitors
        self.compositor_args = compositor_args or ["--config", "/dev/null"]
        if monitors:
            width = sum(w for w, _ in monitors)
            height = max(h for _, h in monitors)
        self.width, self.height = width, height
        self._procs = []  # (name, Popen), stopped in reverse order
        self._apps = []
        self.display = None

    # -- life cycle -------------------------------------------------------------------------
    def __enter__(self):
        try:
            self._start_session()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _make_home(self, prefix):
        """A private temporary home with its own configuration, data and runtime folders."""
        self.tmp = tempfile.mkdtemp(prefix=prefix)
        self.config_home = os.path.join(self.tmp, "config")
        self.data_home = os.path.join(self.tmp, "data")
        self.runtime_dir = os.path.join(self.tmp, "runtime")
        for d in (self.config_home, self.data_home, self.runtime_dir):
            os.makedirs(d, mode=0o700)

    def _start_session(self):
        self._make_home("zorbulon-e2e-")
        read_fd, write_fd = os.pipe()
        if self.monitors:
            server = self._xorg_command(write_fd)
        else:
            server = ["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                      "%dx%dx24" % (self.width, self.height), "-nolisten", "tcp", "-noreset"]
        xvfb = subprocess.Popen(server, pass_fds=(write_fd,), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        os.close(write_fd)
        self._procs.append((server[0], xvfb))
        number = b""
        deadline = time.time() + 20
        with os.fdopen(read_fd, "rb") as r:
            while not number.endswith(b"\n") and time.time() < deadline:
                chunk = r.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ)
        for key in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_LOGGING_RULES",
                    "QT_QUICK_BACKEND", "SESSION_MANAGER"):
            self.env.pop(key, None)
        self.env.update({
            "DISPLAY": self.display,
            "XDG_CONFIG_HOME": self.config_home,
            "XDG_DATA_HOME": self.data_home,
            "XDG_RUNTIME_DIR": self.runtime_dir,
            "HOME": self.tmp,
            "DBUS_SESSION_BUS_ADDRESS": "disabled:",
        })
        if self.monitors:
            self.set_monitors(self.monitors)
        # A plain grey desktop, so that "black" always means something drew over it.
        self.run([X11PROBE, "root-color", "6a8caf"])
        if self.want_wm:
            self.start(["openbox", "--config-file", "/dev/null"], name="openbox")
            time.sleep(0.5)
        if self.want_compositor:
            self.start_compositor()
        if self.want_tray:
            self.start(["trayer", "--edge", "top", "--align", "right", "--widthtype",
                        "request", "--height", "32", "--SetDockType", "true"], name="trayer")
            self.wait_until(lambda: self.window_ids("^panel$", only_visible=True), 10,
                            "trayer mapped")

    def close(self):
        for app in self._apps:
            app.stop()
        for _, proc in reversed(self._procs):
            terminate(proc)
        self._procs = []
        if getattr(self, "tmp", None) and not os.environ.get("ZORBULON_KEEP_E2E"):
            shutil.rmtree(self.tmp, ignore_errors=True)

    def _xorg_command(self, displayfd):
        modes = sorted(set(self.monitors))
        modelines = "\n".join(self._modeline(w, h) for w, h in modes)
        conf = os.path.join(self.tmp, "xorg.conf")
        with open(conf, "w") as f:
            f.write(XORG_DUMMY_CONF % {"modelines": modelines, "width": self.width,
                                       "height": self.height})
        empty = os.path.join(self.tmp, "xorg.conf.d")
        os.makedirs(empty, exist_ok=True)
        return ["Xorg", "-displayfd", str(displayfd), "-config", conf, "-configdir", empty,
                "-logfile", os.path.join(self.tmp, "xorg.log"), "-nolisten", "tcp", "-noreset",
                "-novtswitch", "-sharevts"]

    @staticmethod
    def _modeline(w, h):
        # Timings need only be plausible for the dummy driver: 60 Hz with the usual blanking
        # (it refuses the reduced kind).
        sync = w + w // 16
        ht, vt = w + w * 5 // 16, h + 31
        return '  Modeline "%dx%d" %.2f %d %d %d %d %d %d %d %d' % (
            w, h, ht * vt * 60 / 1e6, w, sync, sync + w // 10, ht, h, h + 3, h + 9, vt)

    def set_monitors(self, monitors):
        """Switches on the dummy outputs for `monitors` ((width, height, x, y), or (width,
        height) placed left to right) and off the others, as a user plugging and arranging
        monitors would."""
        placed, x = [], 0
        for m in monitors:
            if len(m) == 2:
                placed.append((m[0], m[1], x, 0))
                x += m[0]
            else:
                placed.append(tuple(m))
        args = ["xrandr"]
        for i in range(8):
            args += ["--output", "DUMMY%d" % i]
            if i < len(placed):
                w, h, px, py = placed[i]
                self.run(["xrandr", "--addmode", "DUMMY%d" % i, "%dx%d" % (w, h)], check=False)
                args += ["--mode", "%dx%d" % (w, h), "--pos", "%dx%d" % (px, py)]
                if i == 0:
                    args += ["--primary"]
            else:
                args += ["--off"]
        self.run(args)
        self.monitors = placed

    # -- services ---------------------------------------------------------------------------
    def start(self, cmd, name=None, env=None):
        """Starts an extra process in this session; it is stopped by PID at the end."""
        log = open(os.path.join(self.tmp, (name or os.path.basename(cmd[0])) + ".out"), "ab")
        proc = subprocess.Popen(cmd, env=env or self.env, stdout=log, stderr=subprocess.STDOUT)
        log.close()
        self._procs.append((name or cmd[0], proc))
        return proc

    def pid_of(self, name):
        """The PID of a service this session started ("Xvfb", "picom"), or None."""
        return next((proc.pid for n, proc in self._procs if n == name), None)

    def stop(self, proc):
        terminate(proc)
        self._procs = [(n, p) for n, p in self._procs if p is not proc]

    def start_compositor(self):
        proc = self.start(["picom", "--backend", "xrender"] + self.compositor_args,
                          name="picom")
        self.wait_until(self.compositor_running, 10, "compositor owns _NET_WM_CM_S0")
        return proc

    def compositor_running(self):
        out = self.run([X11PROBE, "cm-owner"], check=False)
        return out.strip() not in ("", "0x0")

    def run(self, cmd, check=True, timeout=30):
        res = subprocess.run(cmd, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             timeout=timeout)
        if check and res.returncode != 0:
            raise RuntimeError("%s failed: %s" % (" ".join(cmd), res.stderr.decode(errors="replace")))
        return res.stdout.decode(errors="replace")

    def xdotool(self, *args):
        return self.run(["xdotool"] + [str(a) for a in args])

    # -- the program ------------------------------------------------------------------------
    def settings_path(self):
        return os.path.join(self.config_home, "Quenwick", "Zorbulon.conf")

    def write_settings(self, values):
        """Writes keys like "heroSettings/0/size" into the real INI settings file."""
        groups = {}
        for key, value in values.items():
            group, _, rest = key.partition("/")
            if isinstance(value, bool):
                value = "true" if value else "false"
            groups.setdefault(group, []).append("%s=%s" % (rest.replace("/", "\\"), value))
        os.makedirs(os.path.dirname(self.settings_path()), exist_ok=True)
        with open(self.settings_path(), "w") as f:
            for group, lines in groups.items():
                f.write("[%s]\n%s\n\n" % (group, "\n".join(lines)))

    def read_settings(self):
        """The settings file as {"group/key": "text"}."""
        result, group = {}, ""
        if not os.path.exists(self.settings_path()):
            return result
        with open(self.settings_path()) as f:
            for line in f:
                line = line.strip()
                if line.startswith("[") and line.endswith("]"):
                    group = line[1:-1]
                elif "=" in line:
                    key, value = line.split("=", 1)
                    key = key.strip().replace("\\", "/")
                    result[key if group == "General" else group + "/" + key] = value.strip()
        return result

    def start_app(self, extra_env=None, binary=None, args=(), answer_update_check=True):
        env = dict(self.env)
        env.update(extra_env or {})
        for key in [k for k, v in env.items() if v == ""]:
            del env[key]
        out_path = os.path.join(self.tmp, "zorbulon-%d.out" % len(self._apps))
        logs_before = set(self._log_files())
        focus_before = self.run(["xdotool", "getwindowfocus"], check=False).strip()
        with open(out_path, "wb") as out:
            proc = subprocess.Popen([binary or ZORBULON_BIN] + list(args), env=env,
                                    cwd=self.tmp, stdout=out, stderr=subprocess.STDOUT)
        app = App(self, proc, out_path)
        self._apps.append(app)
        if answer_update_check:
            self._close_update_box(app, logs_before, focus_before)
        return app

    UPDATE_BOX = "^Zorbulon update$"
    UPDATE_OUTCOME = re.compile(r"Updater: (version \S+ of .* is available|.* is the latest "
                                r"version|the update check of .* failed)")

    def _log_files(self):
        return glob.glob(os.path.join(self.data_home, "Quenwick", "Zorbulon", "logs", "*.log"))

    def _close_update_box(self, app, logs_before, focus_before, timeout=30):
        """Every start checks for updates and tells the outcome in a modal box, which would hold
        the program's other windows: for cases about anything else, waits for the check's
        outcome in the start's log, closes its box (Escape) and gives the keyboard back to the
        window that had it, before the case goes on."""
        def outcome():
            if not app.running():
                return "ended"
            new = sorted((f for f in self._log_files() if f not in logs_before),
                         key=os.path.getmtime)
            if not new:
                return None
            with open(new[-1], encoding="utf-8", errors="replace") as f:
                found = self.UPDATE_OUTCOME.search(f.read())
            return found.group(1) if found else None
        said = self.wait_until(outcome, timeout, "the update check's outcome in the log")
        if said == "ended" or said.startswith("the update check"):
            return  # no box
        wid = self.wait_until(lambda: app.running() and self.window_ids(self.UPDATE_BOX,
                                                                         only_visible=True),
                              timeout, "the update box")
        if not wid:
            return
        # A key sent to the window (XSendEvent) leaves Qt's tray icon deaf: real focus and key.
        self.run(["xdotool", "windowfocus", "--sync", str(wid[-1])], check=False)
        self.run(["xdotool", "key", "Escape"], check=False)
        self.wait_until(lambda: not app.running() or not self.window_ids(self.UPDATE_BOX,
                                                                         only_visible=True),
                        10, "the update box closed")
        # The keyboard goes back where it was before the start.
        if focus_before.isdigit() and int(focus_before) > 1:
            self.run(["xdotool", "windowfocus", focus_before], check=False)

    # -- observation ------------------------------------------------------------------------
    def screenshot(self):
        res = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30,
                             check=True)
        return Image(res.stdout)

    def window_ids(self, pattern, by="name", only_visible=False):
        cmd = ["xdotool", "search"] + (["--onlyvisible"] if only_visible else []) + \
              ["--" + by, pattern]
        out = self.run(cmd, check=False)
        return [int(w) for w in out.split()]

    def window_role(self, wid):
        """The window's WM_WINDOW_ROLE ("" when it has none): it tells apart windows that share
        a title, as the update windows do."""
        out = self.run(["xprop", "-id", str(wid), "WM_WINDOW_ROLE"], check=False)
        found = re.search(r'= "(.*)"', out)
        return found.group(1) if found else ""

    def window_info(self, wid):
        """xwininfo's fields of a window as a dict (e.g. "Depth", "Map State")."""
        info = {}
        for line in self.run(["xwininfo", "-id", str(wid)]).splitlines():
            if ":" in line:
                key, _, value = line.strip().partition(":")
                info[key.strip()] = value.strip()
        return info

    def toplevel_of(self, wid):
        """The root's child that holds `wid` (a window manager's frame, or `wid` itself)."""
        while True:
            out = self.run(["xwininfo", "-children", "-id", str(wid)])
            parent = root = None
            for line in out.splitlines():
                line = line.strip()
                if line.startswith("Parent window id:"):
                    parent = int(line.split()[3], 16)
                elif line.startswith("Root window id:"):
                    root = int(line.split()[3], 16)
            if parent is None or parent == root:
                return wid
            wid = parent

    def stacking_order(self):
        """Mapped top-level window ids from bottom to top."""
        out = self.run(["xwininfo", "-root", "-children"])
        ids = []
        for line in out.splitlines():
            line = line.strip()
            if line.startswith("0x"):
                wid = int(line.split()[0], 16)
                try:
                    viewable = self.window_info(wid).get("Map State") == "IsViewable"
                except RuntimeError:
                    viewable = False  # gone since the listing (a closed box, for example)
                if viewable:
                    ids.append(wid)
        return list(reversed(ids))

    def hero_box(self):
        """The hero's picture on screen: the smallest mapped window among "Zorbulon hero" and
        its children, as ((x0, y0, x1, y1), depth), or None while none shows."""
        best = None
        for wid in self.window_ids("^Zorbulon hero$"):
            try:
                tree = self.run(["xwininfo", "-tree", "-id", str(wid)])
            except RuntimeError:
                continue  # gone meanwhile (a new one replaced it)
            ids = [wid] + [int(line.split()[0], 16) for line in tree.splitlines()
                           if line.strip().startswith("0x")]
            for w in ids:
                try:
                    info = self.window_info(w)
                except RuntimeError:
                    continue
                if info.get("Map State") != "IsViewable":
                    continue
                x, y = int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"])
                width, height = int(info["Width"]), int(info["Height"])
                if best is None or width * height < best[0]:
                    best = (width * height, (x, y, x + width, y + height), info["Depth"])
        return best[1:] if best else None

    def tray_icon(self):
        """Zorbulon's icon window inside trayer's panel, or None."""
        for panel in self.window_ids("^panel$", only_visible=True):
            for line in self.run(["xwininfo", "-id", str(panel), "-tree"]).splitlines():
                line = line.strip()
                if line.startswith("0x") and '"Zorbulon"' in line:
                    wid = int(line.split()[0], 16)
                    if self.window_info(wid).get("Map State") == "IsViewable":
                        return wid
        return None

    def popup_menu(self):
        """A mapped popup menu (a small override-redirect window with a name), or None."""
        for line in self.run(["xwininfo", "-root", "-children"]).splitlines():
            line = line.strip()
            if line.startswith("0x") and "(has no name)" not in line:
                wid = int(line.split()[0], 16)
                info = self.window_info(wid)
                if info.get("Override Redirect State") == "yes" and \
                        info.get("Map State") == "IsViewable" and info.get("Depth") != "32" \
                        and int(info["Width"]) < 400:
                    return wid
        return None

    def open_tray_menu(self):
        """Right-clicks the docked tray icon and returns the menu's window id."""
        icon = self.wait_until(self.tray_icon, 20, "tray icon docked in trayer")
        self.click_at(icon, 0.5, 0.5, button=3)
        return self.wait_until(self.popup_menu, 10, "tray menu opens")

    def choose_tray_entry(self, index):
        """Opens the tray menu and chooses its entry `index` (0 is the first) with the keyboard."""
        self.open_tray_menu()
        for _ in range(index + 1):
            self.xdotool("key", "Down")
        self.xdotool("key", "Return")

    def click_at(self, wid, fx, fy, button=1):
        """Clicks at the fraction (fx, fy) of window `wid`, or at (fx, fy) pixels when > 1."""
        info = self.window_info(wid)
        w, h = int(info["Width"]), int(info["Height"])
        x = int(info["Absolute upper-left X"]) + (int(w * fx) if fx <= 1 else int(fx))
        y = int(info["Absolute upper-left Y"]) + (int(h * fy) if fy <= 1 else int(fy))
        self.xdotool("mousemove", x, y)
        time.sleep(0.2)
        self.xdotool("click", button)

    def wait_until(self, predicate, timeout, what):
        deadline = time.time() + timeout
        while True:
            value = predicate()
            if value:
                return value
            if time.time() > deadline:
                raise AssertionError("timed out waiting for: " + what)
            time.sleep(0.1)
