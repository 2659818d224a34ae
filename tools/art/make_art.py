#!/usr/bin/python3
"""Regenerate every picture under res/, the launcher icons under data/icons/, the updater icon
and docs/heroes.png.

Usage: make_art.py [--root REPO] [--only FOLDER]
The output depends only on this code, cairo, Pillow and the Kalam font from
tools/node_modules, so a rerun gives the same files.
"""
import argparse
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from gfx import save_gif, save_png  # noqa: E402
import cast  # noqa: E402
import beasts  # noqa: E402
import zorbulon  # noqa: E402
import props  # noqa: E402
import sheet  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
FONT_PKG = os.path.join(HERE, "..", "node_modules", "@expo-google-fonts", "kalam")


def roster():
    heroes = [zorbulon.Zorbulon()] + cast.biped_cast() + beasts.beast_cast()
    heroes.sort(key=lambda h: h.index)
    assert [h.index for h in heroes] == list(range(19))
    return heroes


def write(res, folder, outputs):
    d = os.path.join(res, folder)
    os.makedirs(d, exist_ok=True)
    names = []
    for name, v in outputs.items():
        path = os.path.join(d, name)
        if name.endswith(".gif"):
            frames, durations = v
            save_gif(path, frames, durations)
        else:
            save_png(path, v, one_bit=True)
        names.append(name)
    return names


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", default=os.path.normpath(os.path.join(HERE, "..", "..")))
    ap.add_argument("--only", help="regenerate one hero folder (for quick looks)")
    args = ap.parse_args()
    res = os.path.join(args.root, "res")
    os.makedirs(os.path.join(res, "fonts"), exist_ok=True)

    font_src = os.path.join(FONT_PKG, "400Regular", "Kalam_400Regular.ttf")
    font = os.path.join(res, "fonts", "Kalam-Regular.ttf")
    shutil.copyfile(font_src, font)
    shutil.copyfile(os.path.join(FONT_PKG, "LICENSE_FONT"), os.path.join(res, "fonts", "OFL.txt"))

    listing = []
    for h in roster():
        if args.only and h.folder != args.only:
            continue
        print("hero %2d %s" % (h.index, h.folder), flush=True)
        names = write(res, h.folder, h.outputs())
        # the order of the sheet: rest, punch, movement, then the stills
        listing.append((h, names))
    if args.only:
        return

    print("game pictures, icons", flush=True)
    for v in (1, 2):
        props.meteor(v).save(os.path.join(res, "meteor%d.png" % v), optimize=True)
        props.cryptonite(v).save(os.path.join(res, "cryptonite%d.png" % v), optimize=True)
    save_gif(os.path.join(res, "explosion.gif"), props.explosion_frames(), [60] * 10)
    props.star().save(os.path.join(res, "star.png"), optimize=True)
    props.perm_error(font).save(os.path.join(res, "perm-error.png"), optimize=True)
    props.icon(128).save(os.path.join(res, "icon.png"), optimize=True)
    # The launcher's icon in the sizes the hicolor theme looks for first.
    for size in (16, 22, 24, 32, 48, 64, 128, 256):
        folder = os.path.join(args.root, "data", "icons", "hicolor", "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        props.icon(size).save(os.path.join(folder, "zorbulon.png"), optimize=True)
    icons = os.path.join(args.root, "updater", "src", "icons")
    os.makedirs(icons, exist_ok=True)
    props.update_icon().save(os.path.join(icons, "update.png"), optimize=True)

    print("contact sheet", flush=True)
    os.makedirs(os.path.join(args.root, "docs"), exist_ok=True)
    sheet.make_sheet(listing, res, os.path.join(args.root, "docs", "heroes.png"), font)


if __name__ == "__main__":
    main()
