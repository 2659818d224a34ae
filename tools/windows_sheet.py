"""Opens each settings window of the built program from its tray entry on a virtual X desktop,
captures it, and lays the captures out in docs/windows.png with their titles."""

import os
import subprocess
import sys
import tempfile
import time

root = sys.argv[1]
sys.path.insert(0, os.path.join(root, "tests", "e2e"))
os.environ.setdefault("ZORBULON_BIN", os.path.join(root, "build", "zorbulon"))
os.environ.setdefault("ZORBULON_BUILD", os.path.join(root, "build"))

from xharness import XSession  # noqa: E402

TITLES = ["Settings", "Game Probability", "Offsets", "Hero Manager", "Shortcuts",
          "Joke Manager"]

with XSession(compositor=True, tray=True) as xs, tempfile.TemporaryDirectory() as shots:
    app = xs.start_app()
    captures = []
    for index, title in enumerate(TITLES):
        xs.choose_tray_entry(index)
        wid = xs.wait_until(lambda: xs.window_ids("^%s$" % title, only_visible=True), 15,
                            "the %s window" % title)[0]
        if title == "Settings":
            # With the keyboard in the opacity box, its help shows under the boxes.
            xs.click_at(wid, 145, 54)
        time.sleep(1)
        path = os.path.join(shots, "%d.png" % index)
        xs.run(["import", "-window", str(wid), path])
        captures.append(path)
        xs.xdotool("windowunmap", "--sync", wid)
    if not app.running():
        raise SystemExit("zorbulon ended early:\n" + app.output())
    out = os.path.join(root, "docs", "windows.png")
    cmd = ["montage"]
    for title, path in zip(TITLES, captures):
        cmd += ["-label", title, path]
    cmd += ["-tile", "3x2", "-geometry", "+12+12", "-pointsize", "16", "-background", "#d6dbe1",
            "-depth", "8", out]
    subprocess.run(cmd, check=True)
    print("wrote", out)
