"""docs/heroes.png: every hero's files, first frame, at the size the scene shows them."""
import os
from PIL import Image, ImageDraw, ImageFont

CELL_PAD = 10
LABEL_W = 150


def first_frame(path):
    im = Image.open(path)
    im.seek(0)
    return im.convert("RGBA")


def hero_block(hero, files, res_dir, font, small, bg, fg, per_row):
    """One hero: its name, then its pictures in rows of `per_row`."""
    k = hero.size * hero.mult / 10.0
    thumbs = []
    for name in files:
        im = first_frame(os.path.join(res_dir, hero.folder, name))
        w, h = max(1, round(im.width * k)), max(1, round(im.height * k))
        thumbs.append((name, im.resize((w, h), Image.LANCZOS)))
    cw = max(t.width for _, t in thumbs) + CELL_PAD
    ch = max(t.height for _, t in thumbs) + 22
    rows = (len(thumbs) + per_row - 1) // per_row
    block = Image.new("RGBA", (LABEL_W + cw * min(per_row, len(thumbs)), ch * rows + 8), bg)
    d = ImageDraw.Draw(block)
    d.text((8, 8), hero.name, font=font, fill=fg)
    d.text((8, 44), "%d: %s  x%g" % (hero.index, hero.folder, hero.size * hero.mult), font=small, fill=fg)
    for i, (name, t) in enumerate(thumbs):
        x = LABEL_W + (i % per_row) * cw
        y = (i // per_row) * ch + 4
        block.alpha_composite(t, (x + (cw - t.width) // 2, y + (ch - 22 - t.height)))
        tw = d.textlength(name, font=small)
        d.text((x + (cw - tw) / 2, y + ch - 20), name, font=small, fill=fg)
    return block


def make_sheet(heroes, res_dir, out_path, font_path):
    font = ImageFont.truetype(font_path, 26)
    small = ImageFont.truetype(font_path, 13)
    halves = []
    for bg, fg, title in (((242, 242, 238, 255), (33, 26, 41, 255), "on a light desktop"),
                          ((32, 33, 38, 255), (236, 236, 240, 255), "on a dark desktop")):
        blocks = [hero_block(h, files, res_dir, font, small, bg, fg, 8 if h.index == 0 else 5) for h, files in heroes]
        # Zorbulon across the top, then two heroes a row
        width = max(blocks[0].width, max(b.width for b in blocks[1:]) * 2)
        rows = [[blocks[0]]] + [blocks[i:i + 2] for i in range(1, len(blocks), 2)]
        height = 50 + sum(max(b.height for b in r) for r in rows)
        half = Image.new("RGBA", (width, height), bg)
        d = ImageDraw.Draw(half)
        d.text((10, 8), "Zorbulon heroes at their default size, " + title, font=font, fill=fg)
        y = 50
        colw = width // 2
        for r in rows:
            for j, b in enumerate(r):
                half.alpha_composite(b, (j * colw, y))
            y += max(b.height for b in r)
        halves.append(half)
    W = max(h.width for h in halves)
    sheet = Image.new("RGBA", (W, sum(h.height for h in halves)), (0, 0, 0, 255))
    y = 0
    for h in halves:
        sheet.alpha_composite(h, (0, y))
        y += h.height
    sheet = sheet.convert("RGB").quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    sheet.save(out_path, optimize=True)
