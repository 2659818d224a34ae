"""Game pictures, the talk bubble, the permissions picture and the icons."""
import math
import random
from PIL import Image, ImageDraw, ImageFont
from gfx import (Canvas, INK, rgb, shade, light, mix, ellipse, ellipse_path, fill_stroke, smooth_path, line, blob,
                 poly, star_points, threshold)
from rig import Biped, Pose
import zorbulon


def meteor(variant):
    rnd = random.Random(41 + variant)
    c = Canvas(150, 150, 1.0)
    ctx = c.ctx
    rock = "#8a6d5a" if variant == 1 else "#6f6a78"
    # a hot glow trail behind the rock
    ctx.save()
    ctx.translate(75, 75)
    ctx.rotate(-0.75)
    for r, col in ((1.0, "#ff8a1f"), (0.7, "#ffd23f")):
        pts = [(-20 * r, -40 * r), (0, -68 * r - (8 if variant == 2 else 0)), (20 * r, -40 * r)]
        blob(ctx, [(-30 * r, -8), (-26 * r, -34 * r), (-8 * r, -58 * r), (0, -70 * r), (8 * r, -58 * r), (26 * r, -34 * r),
                   (30 * r, -8)], col, 2.6 if r == 1.0 else 0)
    ctx.restore()
    pts = []
    n = 11
    for i in range(n):
        a = math.tau * i / n
        r = 44 + rnd.uniform(-6, 6)
        pts.append((82 + r * math.cos(a), 82 + r * math.sin(a)))
    blob(ctx, pts, rock, 3.2, shade_col=shade(rock, 0.35), off=(7, 7))
    for i in range(5 if variant == 1 else 4):
        a = rnd.uniform(0, math.tau)
        d = rnd.uniform(6, 28)
        r = rnd.uniform(5, 10)
        x, y = 82 + d * math.cos(a), 82 + d * math.sin(a)
        ellipse(ctx, x, y, r, r * 0.85, shade(rock, 0.3), 2.2)
        ellipse(ctx, x - r * 0.2, y - r * 0.2, r * 0.7, r * 0.55, shade(rock, 0.45), 0)
    ellipse(ctx, 64, 60, 9, 5, light(rock, 0.45), 0, rot=-0.7)
    return c.image()


def cryptonite(variant):
    c = Canvas(50, 50, 4.0)           # drawn large, then scaled down smoothly
    ctx = c.ctx
    green, dark, pale = ("#39e26b", "#12994a", "#c9ffd8") if variant == 1 else ("#8af04a", "#3b9e1c", "#e8ffd0")
    ctx.save()
    ellipse_path(ctx, 25, 27, 23, 21)
    ctx.set_source_rgba(*rgb(green, 0.18))
    ctx.fill()
    ctx.restore()
    ctx.translate(25, 46)
    ctx.scale(1.2, 1.2)
    ctx.translate(-25, -44)
    crystals = [(-0.5, 24, 14), (0.45, 18, 11), (-0.1, 28, 12), (0.9, 14, 9), (-1.0, 15, 9)] if variant == 1 else \
        [(0.0, 30, 15), (-0.7, 18, 10), (0.75, 20, 10)]
    for ang, h, w in crystals:
        ctx.save()
        ctx.translate(25, 44)
        ctx.rotate(ang)
        pts = [(-w / 2, 0), (-w / 2, -h * 0.7), (0, -h), (w / 2, -h * 0.7), (w / 2, 0)]
        poly(ctx, pts, green, 1.4, shade_col=dark, off=(w * 0.45, 0))
        line(ctx, [(-w * 0.2, -2), (-w * 0.2, -h * 0.75)], 1.0, pale)
        ctx.restore()
    ellipse(ctx, 25, 45, 14, 3, "#4a4550", 1.2)
    return c.image().resize((50, 50), Image.LANCZOS)


def star():
    """The snake game's collectable: a fat golden star with a glint, one snake cell (50 px)."""
    c = Canvas(50, 50, 4.0)           # drawn large, then scaled down smoothly
    ctx = c.ctx
    ctx.save()
    ellipse_path(ctx, 25, 26, 23, 23)
    ctx.set_source_rgba(*rgb("#ffd23f", 0.22))
    ctx.fill()
    ctx.restore()
    gold = "#ffc22e"
    poly(ctx, star_points(25, 26.5, 21, 9.5, 5, rot=-math.pi / 2), gold, 1.6, shade_col=shade(gold, 0.3),
         off=(1.6, 1.6))
    poly(ctx, star_points(25, 26.5, 10, 4.8, 5, rot=-math.pi / 2), light(gold, 0.45), 0)
    ellipse(ctx, 19.5, 19, 2.6, 1.6, "#fffbe6", 0, rot=-0.6)
    return c.image().resize((50, 50), Image.LANCZOS)


def explosion_frames():
    frames = []
    rnd = random.Random(7)
    puffs = [(rnd.uniform(0, math.tau), rnd.uniform(0.3, 1.0), rnd.uniform(0.7, 1.2)) for _ in range(9)]
    for i in range(10):
        u = i / 9.0
        c = Canvas(275, 275, 1.0)
        ctx = c.ctx
        ctx.translate(137.5, 137.5)
        grow = 1 - (1 - min(1.0, u * 1.8)) ** 2
        fade = max(0.0, (u - 0.55) / 0.45)
        R = 40 + 80 * grow
        if u < 0.85:
            cols = ["#ff4a2b", "#ff8a1f", "#ffd23f", "#fff6c8"] if fade < 0.3 else ["#7a6f78", "#a39aa3", "#cfc8cc",
                                                                                    "#ece8ea"]
            pts = star_points(0, 0, R * (1 - fade * 0.3), R * 0.62, 12, rot=u * 0.8)
            smooth_path(ctx, pts) if False else None
            poly(ctx, pts, cols[0], 3.0)
            for k, col in enumerate(cols[1:]):
                s = 0.72 - 0.2 * k
                poly(ctx, star_points(0, 0, R * s, R * s * 0.66, 10, rot=u * 1.4 + k), col, 0)
        for a, d, s in puffs:
            r = (10 + 16 * s) * (0.4 + grow) * (1 - fade * 0.6)
            x, y = math.cos(a) * R * d * (0.6 + 0.6 * u), math.sin(a) * R * d * (0.6 + 0.6 * u) - 20 * fade
            if r > 3 and R * d * (0.6 + 0.6 * u) + r < 135:
                col = "#ffb43a" if fade < 0.2 else mix("#ffb43a", "#8f8790", min(1.0, fade * 1.6))
                ellipse(ctx, x, y, r, r, col, 2.6)
                ellipse(ctx, x - r * 0.25, y - r * 0.25, r * 0.55, r * 0.5, light(col, 0.45), 0)
        frames.append(c.image())
    return frames


def icon(size):
    """Zorbulon's face: the window and tray icon."""
    z = zorbulon.Zorbulon()
    c = Canvas(64, 64, size / 64.0)
    ctx = c.ctx
    pose = Pose(view="front", eyes="open", mouth="grin", t=0.25)
    ctx.translate(32, 41)
    ctx.scale(1.05, 1.05)
    g = z.rig.geometry(pose)
    z.rig.g = g
    ctx.translate(-g["head"][0], -g["head"][1])
    z.rig.draw_head(ctx, g, pose)
    return c.image()


def update_icon():
    c = Canvas(96, 96, 1.0)
    ctx = c.ctx
    ctx.translate(48, 48)
    ellipse(ctx, 0, 0, 43, 43, "#2f6fe0", 3.2, shade_col="#2457b5", off=(4, 4))
    # two chasing arrows around a download arrow
    for k in (0, 1):
        ctx.save()
        ctx.rotate(k * math.pi)
        ctx.arc(0, 0, 30, math.radians(-150), math.radians(-40))
        ctx.set_source_rgba(*INK)
        ctx.set_line_width(9)
        ctx.stroke()
        ctx.arc(0, 0, 30, math.radians(-150), math.radians(-40))
        ctx.set_source_rgba(1, 1, 1, 1)
        ctx.set_line_width(5)
        ctx.stroke()
        a = math.radians(-40)
        x, y = 30 * math.cos(a), 30 * math.sin(a)
        poly(ctx, [(x - 8, y - 4), (x + 8, y - 5), (x + 3, y + 10)], "#ffffff", 2.2)
        ctx.restore()
    poly(ctx, [(-6, -16), (6, -16), (6, 0), (14, 0), (0, 16), (-14, 0), (-6, 0)], "#ffd23f", 2.6)
    return c.image()


def perm_error(font_path):
    """A keyboard and mouse reaching a desktop through the X server: what the hero needs."""
    W, H = 520, 200
    c = Canvas(W, H, 1.0)
    ctx = c.ctx
    # keyboard
    ctx.save()
    ctx.translate(20, 104)
    ctx.rectangle(0, 0, 150, 62)
    fill_stroke(ctx, "#e4e7ee", 3, shadow="#c3c8d4", shadow_off=(0, 6))
    for row in range(3):
        for col in range(9 - (row == 2) * 2):
            x = 8 + col * 15 + row * 4 + (12 if row == 2 else 0)
            ctx.rectangle(x, 8 + row * 16, 12, 12)
            fill_stroke(ctx, "#ffffff", 1.6)
    ctx.rectangle(40, 8 + 2 * 16, 70, 12) if False else None
    ctx.restore()
    # mouse
    ctx.save()
    ctx.translate(186, 122)
    blob(ctx, [(0, 0), (14, -2), (28, 0), (30, 22), (14, 36), (-2, 22)], "#e4e7ee", 3, shade_col="#c3c8d4", off=(3, 3))
    line(ctx, [(14, -2), (14, 14)], 2)
    line(ctx, [(14, -2), (10, -20), (20, -34)], 2.5, smooth=True)
    ctx.restore()
    # arrows to the screen
    for y in (116, 144):
        line(ctx, [(232, y), (282, y)], 7)
        line(ctx, [(232, y), (282, y)], 3.5, "#2f6fe0")
        poly(ctx, [(280, y - 8), (294, y), (280, y + 8)], "#2f6fe0", 2.4)
    # monitor with the X desktop and the hero on it
    ctx.save()
    ctx.translate(304, 22)
    ctx.rectangle(0, 0, 200, 134)
    fill_stroke(ctx, "#3b4252", 3.2)
    ctx.rectangle(10, 10, 180, 114)
    fill_stroke(ctx, "#8fb8ff", 2, shadow="#6d9bf0", shadow_off=(0, -40))
    poly(ctx, [(80, 134), (120, 134), (128, 158), (72, 158)], "#3b4252", 3)
    ctx.rectangle(56, 156, 88, 10)
    fill_stroke(ctx, "#3b4252", 3)
    # a stylised X for the X Window System
    ctx.save()
    ctx.translate(58, 66)
    for s in (-1, 1):
        poly(ctx, [(-30 * s, -34), (-18 * s, -34), (30 * s, 34), (18 * s, 34)], "#ffffff", 2.6)
    ctx.restore()
    ctx.restore()
    # Zorbulon waving from the screen
    z = zorbulon.Zorbulon()
    ctx.save()
    ctx.translate(458, 118)
    ctx.scale(0.72, 0.72)
    z.rig.draw(ctx, z.quote(0.1))
    ctx.restore()
    img = c.image()
    d = ImageDraw.Draw(img)
    font = ImageFont.truetype(font_path, 30)
    d.text((22, 30), "X11 + XInput2", font=font, fill=(33, 26, 41, 255))
    small = ImageFont.truetype(font_path, 19)
    d.text((24, 70), "keyboard and mouse events", font=small, fill=(70, 70, 90, 255))
    return img
