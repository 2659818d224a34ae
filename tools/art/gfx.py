"""Drawing and output helpers shared by every art module.

Everything is drawn as vectors with cairo in "design units" (one unit is one
screen pixel at the hero's default size) and rasterised straight at the pixel
scale the file needs.  GIF transparency is one bit, so frames are thresholded
and keep the true colour of their edge pixels (no matte, hence no halo on light
or dark desktops).
"""
import math
import cairo
from PIL import Image, ImageChops

INK = (0.13, 0.10, 0.16)          # the one outline colour of the whole cast
INK_HEX = "#211a29"


def rgb(h, a=1.0):
    """'#rrggbb' -> cairo colour tuple."""
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, a)


def mix(c1, c2, t):
    a, b = rgb(c1), rgb(c2)
    return "#%02x%02x%02x" % tuple(int(round((a[i] * (1 - t) + b[i] * t) * 255)) for i in range(3))


def shade(c, t=0.28):
    """Darker tone of a colour for cel shading."""
    return mix(c, "#2a1840", t)


def light(c, t=0.35):
    return mix(c, "#ffffff", t)


class Canvas:
    """A cairo surface sized in design units, rendered at `scale` px per unit."""

    def __init__(self, w_units, h_units, scale, w_px=None, h_px=None):
        self.w_px = w_px or max(1, int(round(w_units * scale)))
        self.h_px = h_px or max(1, int(round(h_units * scale)))
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, self.w_px, self.h_px)
        self.ctx = cairo.Context(self.surface)
        self.ctx.scale(self.w_px / w_units, self.h_px / h_units)
        self.ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        self.ctx.set_line_cap(cairo.LINE_CAP_ROUND)

    def image(self):
        self.surface.flush()
        data = bytes(self.surface.get_data())
        return Image.frombuffer("RGBA", (self.w_px, self.h_px), data, "raw", "BGRa", 0, 1).copy()


# ---------------------------------------------------------------- path helpers

def ellipse_path(ctx, cx, cy, rx, ry, rot=0.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(rot)
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def smooth_path(ctx, pts, closed=True):
    """Catmull-Rom spline through the points, as cairo curves."""
    n = len(pts)
    if n < 3:
        ctx.move_to(*pts[0])
        for p in pts[1:]:
            ctx.line_to(*p)
        if closed:
            ctx.close_path()
        return
    ctx.move_to(*pts[0])
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6.0, p1[1] + (p2[1] - p0[1]) / 6.0)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6.0, p2[1] - (p3[1] - p1[1]) / 6.0)
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    if closed:
        ctx.close_path()


def fill_stroke(ctx, fill, lw=2.2, ink=INK, shadow=None, shadow_off=(2.5, 2.5), hilite=None,
                hilite_off=(-3, -3), hilite_scale=0.35):
    """Fill the current path, cel-shade it, then ink its edge."""
    path = ctx.copy_path()
    if fill is not None:
        ctx.set_source_rgba(*rgb(fill))
        ctx.fill_preserve()
        if shadow:
            ctx.save()
            ctx.clip()
            ctx.set_source_rgba(*rgb(shadow))
            ctx.paint()
            ctx.translate(-shadow_off[0], -shadow_off[1])
            ctx.append_path(path)
            ctx.set_source_rgba(*rgb(fill))
            ctx.fill()
            ctx.restore()
            ctx.new_path()
            ctx.append_path(path)
    if lw:
        ctx.set_source_rgba(*ink) if len(ink) == 3 else ctx.set_source_rgba(*ink)
        ctx.set_line_width(lw)
        ctx.stroke()
    else:
        ctx.new_path()


def ellipse(ctx, cx, cy, rx, ry, fill, lw=2.2, rot=0.0, shade_col=None, off=(2.0, 2.0)):
    ellipse_path(ctx, cx, cy, rx, ry, rot)
    fill_stroke(ctx, fill, lw, shadow=shade_col, shadow_off=off)


def blob(ctx, pts, fill, lw=2.2, shade_col=None, off=(2.0, 2.0)):
    smooth_path(ctx, pts)
    fill_stroke(ctx, fill, lw, shadow=shade_col, shadow_off=off)


def poly(ctx, pts, fill, lw=2.2, shade_col=None, off=(2.0, 2.0)):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()
    fill_stroke(ctx, fill, lw, shadow=shade_col, shadow_off=off)


def limb(ctx, pts, width, fill, lw=2.2):
    """A limb: a round-capped polyline, inked by a wider dark line behind it."""
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    for colour, w in ((INK, width + 2 * lw), (rgb(fill), width)):
        ctx.move_to(*pts[0])
        for p in pts[1:]:
            ctx.line_to(*p)
        ctx.set_source_rgba(*colour)
        ctx.set_line_width(w)
        ctx.stroke()


def line(ctx, pts, width, colour=None, smooth=False):
    if smooth:
        smooth_path(ctx, pts, closed=False)
    else:
        ctx.move_to(*pts[0])
        for p in pts[1:]:
            ctx.line_to(*p)
    ctx.set_source_rgba(*(rgb(colour) if colour else INK))
    ctx.set_line_width(width)
    ctx.stroke()


def star_points(cx, cy, r_out, r_in, n, rot=0.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + math.pi * i / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


# ---------------------------------------------------------------- output

def threshold(img, cut=110):
    """One-bit alpha, keeping each kept pixel's own (unmatted) colour."""
    r, g, b, a = img.split()
    a = a.point(lambda v: 255 if v >= cut else 0)
    return Image.merge("RGBA", (r, g, b, a))


def build_palette(frames, colours=255):
    """One palette for all frames of an animation, so nothing flickers."""
    w = max(f.width for f in frames)
    h = sum(f.height for f in frames)
    sheet = Image.new("RGB", (w, h), (33, 26, 41))
    y = 0
    for f in frames:
        sheet.paste(f.convert("RGB"), (0, y), f.split()[3])
        y += f.height
    pal = sheet.quantize(colors=colours, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    entries = pal.getpalette()[: colours * 3]
    entries += [0] * (256 * 3 - len(entries))
    palimg = Image.new("P", (1, 1))
    palimg.putpalette(entries)
    return palimg


def save_gif(path, frames, durations):
    """Write an animated GIF: shared palette, index 255 transparent, disposal 2."""
    frames = [threshold(f) if f.mode == "RGBA" else f for f in frames]
    palimg = build_palette(frames)
    out = []
    for f in frames:
        p = f.convert("RGB").quantize(palette=palimg, dither=Image.Dither.NONE)
        mask = f.split()[3].point(lambda v: 255 if v < 128 else 0)
        p.paste(255, (0, 0), mask)
        p.info["transparency"] = 255
        out.append(p)
    out[0].save(path, save_all=True, append_images=out[1:], duration=[int(d) for d in durations],
                loop=0, disposal=2, transparency=255, optimize=False)
    # the writer folds a frame equal to its predecessor into it: never let that happen silently
    with Image.open(path) as check:
        if check.n_frames != len(out):
            raise RuntimeError("%s: %d of %d frames are distinct" % (path, check.n_frames, len(out)))


def save_png(path, img, one_bit=False):
    if one_bit:
        img = threshold(img)
    img.save(path, optimize=True)
