"""Zorbulon installed as a Linux desktop expects it: `cmake --install` into a temp DESTDIR puts
every file where the freedesktop and Debian conventions say, the desktop entry and the AppStream
metainfo validate, and the installed program starts under Xvfb; the .deb of scripts/package
declares sane dependencies, resolves on this Debian and, extracted, starts from its menu entry."""

import configparser
import glob
import json
import os
import re
import shlex
import shutil
import struct
import subprocess
import tempfile
import time
import unittest

from xharness import XSession

SOURCE = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD = os.environ.get("ZORBULON_BUILD") or os.path.join(SOURCE, "build")
APP_ID = "example.quenwick.Zorbulon"
GNOME_UUID = "zorbulon@quenwick.org"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
QML_ROOT = "/usr/lib/x86_64-linux-gnu/qt6/qml"


def run(cmd, **kw):
    res = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=600,
                         **kw)
    return res.returncode, res.stdout.decode(errors="replace")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", head[16:24])


def desktop_entry(path):
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(path)
    return entry["Desktop Entry"]


def scene_imports():
    """The QML modules the scene imports, read from its documents."""
    modules = set()
    for doc in glob.glob(os.path.join(SOURCE, "qml", "**", "*.qml"), recursive=True):
        with open(doc) as f:
            for line in f:
                m = re.match(r"import\s+([A-Za-z][\w.]*)", line)
                if m:
                    modules.add(m.group(1))
    return modules


def own_modules():
    """The QML modules the build compiles into the program (qt_add_qml_module URIs)."""
    uris = set()
    for cmake in glob.glob(os.path.join(SOURCE, "**", "CMakeLists.txt"), recursive=True):
        if os.sep + "build" in cmake[len(SOURCE):]:
            continue
        with open(cmake) as f:
            uris.update(re.findall(r"qt_add_qml_module\([^)]*?\bURI\s+([\w.]+)", f.read()))
    return uris


def starts_under_xvfb(test, binary, args=(), path=None):
    with XSession(compositor=True) as xs:
        env = {"PATH": path} if path else None
        app = xs.start_app(binary=binary, args=args, extra_env=env)

        def overlay():
            return [w for w in xs.window_ids("^Zorbulon$")
                    if xs.window_info(w).get("Map State") == "IsViewable"]
        xs.wait_until(overlay, 20, "the overlay of " + binary)
        time.sleep(1)
        test.assertTrue(app.running(), app.output())


class Install(unittest.TestCase):
    def test_files_in_place_valid_and_the_program_starts(self):
        dest = tempfile.mkdtemp(prefix="zorbulon-install-")
        try:
            code, out = run(["cmake", "--install", BUILD, "--prefix", "/usr"],
                            env=dict(os.environ, DESTDIR=dest))
            self.assertEqual(code, 0, out)
            usr = os.path.join(dest, "usr")
            binary = os.path.join(usr, "bin", "zorbulon")
            self.assertTrue(os.access(binary, os.X_OK))
            if os.path.exists(os.path.join(BUILD, "zorbulon-content")):
                self.assertTrue(os.access(os.path.join(usr, "bin", "zorbulon-content"), os.X_OK))

            desktop = os.path.join(usr, "share", "applications", APP_ID + ".desktop")
            metainfo = os.path.join(usr, "share", "metainfo", APP_ID + ".metainfo.xml")
            code, out = run(["desktop-file-validate", desktop])
            self.assertEqual((code, out.strip()), (0, ""))
            code, out = run(["appstreamcli", "validate", "--no-net", metainfo])
            self.assertEqual(code, 0, out)

            entry = desktop_entry(desktop)
            self.assertEqual(shlex.split(entry["Exec"])[0], "zorbulon")
            for size in ICON_SIZES:
                icon = os.path.join(usr, "share", "icons", "hicolor", "%dx%d" % (size, size),
                                    "apps", entry["Icon"] + ".png")
                self.assertEqual(png_size(icon), (size, size))
            # Where GNOME Shell looks for system-wide extensions, under the uuid it declares.
            extension = os.path.join(usr, "share", "gnome-shell", "extensions", GNOME_UUID)
            with open(os.path.join(extension, "metadata.json")) as f:
                self.assertEqual(json.load(f)["uuid"], GNOME_UUID)
            self.assertGreater(os.path.getsize(os.path.join(extension, "extension.js")), 1000)
            doc = os.path.join(usr, "share", "doc", "zorbulon")
            for name in ("copyright", "LICENSE", "OFL-Kalam.txt"):
                self.assertGreater(os.path.getsize(os.path.join(doc, name)), 200, name)

            starts_under_xvfb(self, binary)
        finally:
            shutil.rmtree(dest, ignore_errors=True)


class Package(unittest.TestCase):
    def test_deb_dependencies_and_the_extracted_program_starts_from_its_menu_entry(self):
        out_dir = tempfile.mkdtemp(prefix="zorbulon-deb-")
        try:
            code, out = run([os.path.join(SOURCE, "scripts", "package"), out_dir])
            self.assertEqual(code, 0, out)
            debs = glob.glob(os.path.join(out_dir, "zorbulon_*.deb"))
            self.assertEqual(len(debs), 1, os.listdir(out_dir))
            deb = debs[0]
            with open(os.path.join(SOURCE, "CMakeLists.txt")) as f:
                version = re.search(r"project\(Zorbulon VERSION ([\d.]+)", f.read()).group(1)
            self.assertTrue(os.path.basename(deb).startswith("zorbulon_%s_" % version), deb)

            code, listing = run(["dpkg-deb", "--contents", deb])
            self.assertEqual(code, 0, listing)
            for name in ("metadata.json", "extension.js"):
                self.assertIn("./usr/share/gnome-shell/extensions/%s/%s" % (GNOME_UUID, name),
                              listing)

            code, info = run(["dpkg-deb", "--field", deb, "Package", "Version", "Depends"])
            self.assertEqual(code, 0, info)
            fields = dict(line.split(": ", 1) for line in info.strip().splitlines())
            self.assertEqual((fields["Package"], fields["Version"]), ("zorbulon", version))
            depends = {d.split()[0] for d in fields["Depends"].split(", ")}
            self.assertFalse([d for d in depends if d.endswith("-dev")], depends)
            self.assertFalse([d for d in depends if d.startswith("qml6-module-zorbulon")], depends)
            # Found by dpkg-shlibdeps from the binary.
            for lib in ("libqt6core6", "libqt6gui6", "libqt6quick6", "libqt6qml6", "libx11-6"):
                self.assertIn(lib, depends)
            # What Qt loads at run time: the xcb plugin and every QML module the scene imports,
            # each owned (per dpkg) by a package the .deb depends on.
            self.assertIn("qt6-qpa-plugins", depends)
            for module in sorted(scene_imports() - own_modules()):
                qmldir = os.path.join(QML_ROOT, *module.split("."), "qmldir")
                code, owner = run(["dpkg", "-S", qmldir])
                self.assertEqual(code, 0, owner)
                self.assertIn(owner.split(":")[0], depends, module)

            # Every dependency resolves on this Debian.
            code, out = run(["apt-get", "install", "--simulate", deb])
            self.assertEqual(code, 0, out)

            root = os.path.join(out_dir, "root")
            code, out = run(["dpkg-deb", "-x", deb, root])
            self.assertEqual(code, 0, out)
            desktop = os.path.join(root, "usr", "share", "applications", APP_ID + ".desktop")
            command = shlex.split(desktop_entry(desktop)["Exec"])
            bin_dir = os.path.join(root, "usr", "bin")
            path = bin_dir + ":/usr/bin:/bin"
            binary = shutil.which(command[0], path=path)
            self.assertEqual(binary, os.path.join(bin_dir, "zorbulon"))
            starts_under_xvfb(self, binary, command[1:], path=path)
        finally:
            shutil.rmtree(out_dir, ignore_errors=True)


if __name__ == "__main__":
    unittest.main(verbosity=2)
