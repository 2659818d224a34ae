"""Zorbulon, the default hero: a small super-hero from space, one file per role."""
import math
from PIL import Image
from gfx import INK, rgb, shade, light, ellipse, ellipse_path, line, poly, blob, star_points
from rig import Biped, Look, Pose
import anim
from anim import TAU
import parts as P
from cast import Hero, HIP, HERO_SCALE

SKIN = "#b39af0"
SUIT = "#2f6fe0"
RED = "#e0393e"


def look():
    return Look(skin=SKIN, shirt=SUIT, sleeve=SUIT, glove=RED, pants=SUIT, boots=RED, belt="#ffd23f",
                iris="#14b8a6", eye_rx=4.9, eye_ry=6.0)


def _lasers(ctx, rig, pose):
    if not pose.lasers:
        return
    g = rig.g
    hx, hy = g["head"]
    L = rig.L
    w = pose.lasers
    for dx, far in ((6.5 - L.eye_gap * 0.85, True), (6.5 + L.eye_gap * 0.8, False)):
        x0, y0 = hx + dx + 2, hy + L.eye_y
        x1, y1 = 200, y0 + 14
        line(ctx, [(x0, y0), (x1, y1)], 4.2 * w + 2.4)
        line(ctx, [(x0, y0), (x1, y1)], 4.2 * w, "#ff3b3b")
        line(ctx, [(x0, y0), (x1, y1)], 1.6 * w, "#fff0f0")
        ellipse(ctx, x0, y0, 3.2 * w, 3.2 * w, "#fff0a0", 1.2)


def _dizzy(ctx, rig, pose):
    if not pose.dizzy:
        return
    hx, hy = rig.g["head"]
    for i in range(3):
        a = TAU * (i / 3.0) + pose.dizzy
        x, y = hx + 17 * math.cos(a), hy - 26 + 5 * math.sin(a)
        poly(ctx, star_points(x, y, 5, 2.2, 5, rot=a), "#ffd23f", 1.6)


def _zzz(ctx, rig, pose):
    if not pose.zzz:
        return
    hx, hy = rig.g["head"]
    for i, (s, dx, dy) in enumerate(((1.0, 22, -18), (0.75, 30, -30), (0.55, 36, -40))):
        if pose.zzz > i:
            x, y = hx + dx, hy + dy
            pts = [(x - 4 * s, y - 4 * s), (x + 4 * s, y - 4 * s), (x - 4 * s, y + 4 * s), (x + 4 * s, y + 4 * s)]
            line(ctx, pts, 4.0 * s + 2.0)
            line(ctx, pts, 4.0 * s, "#ffffff")


def _streaks(ctx, rig, pose):
    """Wind streaks past the hero while he flies up or floats down."""
    if pose.action not in ("up", "down"):
        return
    d = 1 if pose.action == "up" else -1
    for i, x in enumerate((-31, -24, 24, 31)):
        u = (pose.t + i * 0.27) % 1.0
        y0 = (-8 + 22 * u) if d > 0 else (-46 - 22 * u)
        line(ctx, [(x, y0), (x, y0 + d * 12)], 4.4)
        line(ctx, [(x, y0), (x, y0 + d * 12)], 2.0, "#ffffff")


class Zorbulon(Hero):
    def __init__(self):
        super().__init__(0, "Zorbulon", "zorbulon", "", 3.0, 1, 15)
        acc = [P.RUN_FX, P.Acc(behind=_streaks), P.cape(RED, 44, 34), P.antennae("#8d73d8"), P.emblem(P.z_emblem), P.PUNCH_FX,
               P.Acc(front=_lasers), P.Acc(front=_dizzy), P.Acc(front=_zzz)]
        self.rig = Biped(look(), acc)
        self.rig.reach = 0

    def draw(self, pose, hip=HIP, spin=0.0, pivot=None):
        def d(ctx, t):
            p = pose(t)
            if pivot:
                ctx.translate(*pivot)
                ctx.rotate(spin(t) if callable(spin) else spin)
                ctx.translate(-pivot[0], -pivot[1])
            ctx.translate(*hip)
            ctx.scale(HERO_SCALE, HERO_SCALE)
            self.rig.draw(ctx, p)
        return d

    # ------------------------------------------------------------------ roles
    def quote(self, t):
        wave = math.sin(TAU * t * 2)
        talk = ["open", "smile", "grin", "smile", "open", "o", "grin", "smile"][int(t * 8) % 8]
        return anim.idle(t, arm_f=(2.55 + 0.1 * wave, 0.55 + 0.25 * wave), hand_f="open",
                         arm_b=(0.55, -1.6), mouth=talk, eyes="happy" if 0.4 <= t < 0.55 else "open",
                         look=(0.3, -0.2), tilt=0.06 * math.sin(TAU * t))

    def bored(self, t):
        s = math.sin(TAU * t * 2)
        if t < 0.7:
            return anim.idle(t * 2 % 1.0, eyes="half", mouth="flat", look=(-0.8 if t < 0.35 else 0.8, 0.3),
                             antenna_droop=True, arm_f=(0.55, -1.6), arm_b=(0.55, -1.6),
                             leg_f=(0.06 + 0.12 * max(0, s), 0.25 * max(0, s)), tilt=0.05 * math.sin(TAU * t),
                             zzz=0)
        u = (t - 0.7) / 0.3
        up = math.sin(math.pi * u)
        return anim.idle(0, eyes="closed", mouth="yawn", antenna_droop=True, arms_over_head=True,
                         arm_f=(0.55 + 2.2 * up, -1.6 + 1.5 * up), arm_b=(0.55 + 2.2 * up, -1.6 + 1.5 * up),
                         breath=0.04 * up, head_dy=-2 * up, zzz=int(u * 4))

    def punch(self, t):
        return anim.punch(t, lean=None) if False else anim.punch(t)

    def laser(self, t):
        f = [0.7, 1.0, 1.25, 1.0, 1.2, 0.85][int(t * 6) % 6]
        return Pose(view="side", lean=-0.04, arm_f=(-0.25, 0.3), arm_b=(-0.3, 0.3), leg_f=(0.2, 0.05),
                    leg_b=(-0.2, 0.05), eyes="angry", mouth="teeth", lasers=f, antenna_glow=True, t=t,
                    action="laser", cape_flow=0.3)

    def drag(self, t):
        sw = math.sin(TAU * t)
        return Pose(view="front", arms_over_head=True, arm_f=(2.0 + 0.35 * sw, 0.6), hand_f="open",
                    arm_b=(2.0 - 0.35 * sw, 0.6), hand_b="open", antenna_pinch=True,
                    leg_f=(0.2 + 0.4 * sw, 0.5 + 0.4 * sw), leg_b=(0.2 - 0.4 * sw, 0.5 - 0.4 * sw),
                    eyes="worried", mouth="o" if sw > 0 else "wavy", look=(0, -0.6), tilt=-0.12, t=t,
                    action="drag")

    def run(self, t):
        return anim.run(t, mouth="grin", eyes="angry" if False else "open", look=(0.6, 0))

    def walk(self, t):
        return anim.walk(t, look=(0.5, 0))

    def up(self, t):
        s = math.sin(TAU * t)
        return Pose(view="front", arms_over_head=True, arm_f=(2.75, 0.05), arm_b=(2.75, 0.05),
                    leg_f=(0.06, 0.35 + 0.1 * s), leg_b=(0.04, 0.5 - 0.1 * s), y=-3 * s, eyes="open",
                    mouth="grin", look=(0, -0.8), t=t, action="up", head_dy=-1)

    def down(self, t):
        s = math.sin(TAU * t * 2)
        return Pose(view="front", arms_over_head=True, arm_f=(2.1 + 0.15 * s, 0.4), arm_b=(2.1 - 0.15 * s, 0.4),
                    hand_f="open", hand_b="open", leg_f=(0.35 + 0.1 * s, 0.5), leg_b=(0.35 - 0.1 * s, 0.5),
                    eyes="wide", mouth="o", look=(0, 0.8), t=t, action="down", cape_up=True, y=2 * s)

    def fly(self, t):
        s = math.sin(TAU * t)
        return Pose(view="side", arm_f=(2.0, 0.0), arm_b=(0.25, 0.2), leg_f=(-0.08, 0.15 + 0.1 * s),
                    leg_b=(-0.15, 0.3 - 0.1 * s), eyes="angry", mouth="grin", look=(0.8, -0.6), t=t, action="fly",
                    tilt=-0.35, cape_flow=0.0, y=1.5 * s)

    def start(self, t):
        return Pose(view="front", arm_f=(1.1, -2.5), arm_b=(1.1, -2.5), leg_f=(0.25, 0), leg_b=(0.25, 0),
                    eyes="open", mouth="grin", look=(0.4, 0), t=0.2, action="start", antenna_glow=True)

    def over(self, t):
        return Pose(view="front", arm_f=(0.08, 0.0), arm_b=(0.08, 0.0), hand_f="open", hand_b="open",
                    leg_f=(0.32, 0.35), leg_b=(0.32, 0.35), y=1.5, eyes="x", mouth="wavy", tilt=0.25,
                    antenna_droop=True, dizzy=0.6, t=0.0, action="over", lean=0.05)

    def outputs(self):
        z = self.draw
        n = lambda fn, count: self.frames(z(fn), count)
        cd = lambda count: [45 * self.speed] * count
        fly = self.frames(z(self.fly, hip=(64, 98), spin=math.pi / 2, pivot=(64, 64)), 6)
        # The scene turns the full-turn images by the heading angle; for a heading to the
        # left that is about 180 degrees, so the left image is the right one upside down:
        # turned, it shows the hero flying left the right way up.
        fly_left = [im.transpose(Image.FLIP_TOP_BOTTOM) for im in fly]
        run = n(self.run, 8)
        walk = n(self.walk, 8)
        # hanging from the cursor: the scene puts the image 55 px left of it, top at its y
        g = self.rig.geometry(self.drag(0))
        grip = (g["head"][0], g["head"][1] - self.rig.L.head_ry - 12)
        hip = (55 - grip[0] * HERO_SCALE, 6 - grip[1] * HERO_SCALE)
        drag = self.frames(z(self.drag, hip=hip, spin=lambda t: 0.2 * math.sin(TAU * t), pivot=(55, 6)), 8)
        out = {
            "quote.gif": (n(self.quote, 8), [150] * 8),
            "bored.gif": (n(self.bored, 14), [170] * 10 + [220] * 4),
            "leftmousedown.gif": (n(self.punch, 8), cd(8)),
            "rightmousedown.gif": (n(self.laser, 6), cd(6)),
            "leftmousedrag.gif": (drag, [110] * 8),
            "moving-right.gif": (run, [70] * 8),
            "moving-left.gif": ([im.transpose(Image.FLIP_LEFT_RIGHT) for im in run], [70] * 8),
            "right-leg.gif": (walk, [110] * 8),
            "left-leg.gif": ([im.transpose(Image.FLIP_LEFT_RIGHT) for im in walk], [110] * 8),
            "up.gif": (n(self.up, 6), [100] * 6),
            "down.gif": (n(self.down, 6), [100] * 6),
            "up-right-arm.gif": (fly, [90] * 6),
            "up-left-arm.gif": (fly_left, [90] * 6),
            "gamestart.png": n(self.start, 1)[0],
            "gameover.png": n(self.over, 1)[0],
        }
        return out
