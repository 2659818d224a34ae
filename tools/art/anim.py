"""Pose cycles shared by the bipeds, and the frame renderer."""
import math
from PIL import Image
from gfx import Canvas, line, ellipse, poly, star_points, rgb, INK
from rig import Pose

TAU = 2 * math.pi


def lerp(a, b, t):
    if isinstance(a, tuple):
        return tuple(lerp(x, y, t) for x, y in zip(a, b))
    return a + (b - a) * t


def ease(t):
    return t * t * (3 - 2 * t)


def keyed(keys, t):
    """Interpolate a list of (time, dict) keyframes at time t in [0, 1]."""
    for (t0, k0), (t1, k1) in zip(keys, keys[1:]):
        if t0 <= t <= t1:
            u = ease((t - t0) / (t1 - t0)) if t1 > t0 else 0
            out = dict(k0)
            for k, v in k1.items():
                if k in k0 and isinstance(v, (int, float, tuple)) and not isinstance(v, bool):
                    out[k] = lerp(k0[k], v, u)
                else:
                    out[k] = v if u >= 0.5 else k0.get(k, v)
            return out
    return dict(keys[-1][1])


def idle(t, **kw):
    s = math.sin(TAU * t)
    p = dict(view="front", breath=0.025 * s, head_dy=-1.0 * s, y=0,
             arm_f=(0.16 + 0.04 * s, 0.25 + 0.05 * s), arm_b=(0.16 + 0.04 * s, 0.25 + 0.05 * s),
             leg_f=(0.06, 0), leg_b=(0.06, 0), eyes="closed" if 0.70 <= t < 0.80 else "open",
             mouth="smile", action="idle", t=t)
    p.update(kw)
    return Pose(**p)


def run(t, **kw):
    ph = TAU * t
    p = dict(view="side", lean=0.2, y=-1.0 - 2.4 * abs(math.cos(ph)) + 1.2,
             leg_f=(0.15 + 0.85 * math.sin(ph), 0.25 + 1.3 * max(0.0, math.cos(ph))),
             leg_b=(0.15 - 0.85 * math.sin(ph), 0.25 + 1.3 * max(0.0, -math.cos(ph))),
             arm_f=(-0.8 * math.sin(ph) + 0.05, 1.35), arm_b=(0.8 * math.sin(ph) + 0.05, 1.35),
             head_dy=0.6 * math.cos(2 * ph), mouth="open", eyes="open", action="run", t=t)
    p.update(kw)
    return Pose(**p)


def walk(t, **kw):
    ph = TAU * t
    p = dict(view="side", lean=0.04, y=-1.2 * abs(math.cos(ph)) + 0.6,
             leg_f=(0.05 + 0.42 * math.sin(ph), 0.1 + 0.55 * max(0.0, math.cos(ph))),
             leg_b=(0.05 - 0.42 * math.sin(ph), 0.1 + 0.55 * max(0.0, -math.cos(ph))),
             arm_f=(-0.45 * math.sin(ph), 0.35), arm_b=(0.45 * math.sin(ph), 0.35),
             head_dy=0.5 * math.cos(2 * ph), mouth="smile", eyes="open", action="walk", t=t)
    p.update(kw)
    return Pose(**p)


PUNCH_KEYS = [
    (0.00, dict(lean=0.05, arm_f=(0.55, 2.0), arm_b=(0.35, 2.2), x=0.0, eyes="angry", mouth="flat", fx=0, stretch=1.0)),
    (0.18, dict(lean=-0.08, arm_f=(-0.35, 2.3), arm_b=(0.6, 1.9), x=-3.0, eyes="angry", mouth="teeth", fx=0, stretch=0.9)),
    (0.36, dict(lean=0.26, arm_f=(1.55, 0.02), arm_b=(-0.5, 1.9), x=5.0, eyes="angry", mouth="shout", fx=1,
                stretch=1.45)),
    (0.62, dict(lean=0.24, arm_f=(1.55, 0.02), arm_b=(-0.5, 1.9), x=4.5, eyes="angry", mouth="shout", fx=2,
                stretch=1.4)),
    (0.82, dict(lean=0.1, arm_f=(0.9, 1.2), arm_b=(0.1, 2.0), x=1.0, eyes="angry", mouth="teeth", fx=0,
                stretch=1.05)),
    (1.00, dict(lean=0.05, arm_f=(0.55, 2.0), arm_b=(0.35, 2.2), x=0.0, eyes="angry", mouth="flat", fx=0,
                stretch=1.0)),
]


def punch(t, **kw):
    k = keyed(PUNCH_KEYS, t)
    p = dict(view="side", leg_f=(0.45, 0.25), leg_b=(-0.4, 0.1), action="punch", t=t)
    p.update(k)
    p.update(kw)
    return Pose(**p)


# ------------------------------------------------------------------ effects

def impact(ctx, x, y, r, phase=1.0):
    """Comic 'pow' burst at a fist."""
    pts = star_points(x, y, r, r * 0.5, 9, rot=0.3 * phase)
    poly(ctx, pts, "#ffd23f", 2.0)
    pts = star_points(x, y, r * 0.55, r * 0.3, 9, rot=0.3 * phase + 0.2)
    poly(ctx, pts, "#fff6c8", 0)


def speed_lines(ctx, x, y, n=3, length=14, dx=-1, t=0.0):
    for i in range(n):
        yy = y + (i - (n - 1) / 2) * 9
        off = ((t * 3 + i * 0.37) % 1.0) * 6
        x0 = x - dx * off
        line(ctx, [(x0, yy), (x0 + dx * length, yy)], 4.6)
        line(ctx, [(x0, yy), (x0 + dx * length, yy)], 2.2, "#ffffff")


def dust(ctx, x, y, t):
    for i, (dx, r) in enumerate(((0, 4.2), (-7, 3.2), (-12, 2.2))):
        u = (t + i * 0.18) % 1.0
        rr = r * (0.6 + 0.6 * u) * (1 - u * 0.5)
        if rr > 0.9:
            ellipse(ctx, x + dx - u * 6, y - u * 4, rr, rr * 0.85, "#e9e4dc", 1.6)


# ------------------------------------------------------------------ rendering

def render(draw, n, size, scale, flip=False):
    """Render n frames of draw(ctx, t) on a canvas of `size` units."""
    frames = []
    for i in range(n):
        c = Canvas(size[0], size[1], scale)
        draw(c.ctx, i / n)
        img = c.image()
        if flip:
            img = img.transpose(Image.FLIP_LEFT_RIGHT)
        frames.append(img)
    return frames
