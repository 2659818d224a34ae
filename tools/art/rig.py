"""A small 2D puppet: a big-headed biped drawn in cel-shaded cartoon style.

A hero is a `Biped` with a look (colours, proportions) and a list of
accessories; a pose says where the limbs point.  Angles are radians measured
from straight down; positive turns a limb forwards (towards +x, the way a
side-view hero faces).  Elbows bend forwards, knees backwards.
"""
import math
import cairo
from gfx import (INK, rgb, shade, light, ellipse, ellipse_path, fill_stroke, smooth_path, limb,
                 line, blob, poly)

LW = 2.3          # ink width of shapes
LIMB_LW = 2.0     # ink width around limbs


def seg(origin, length, angle):
    return (origin[0] + length * math.sin(angle), origin[1] + length * math.cos(angle))


class Look(dict):
    """Colours and proportions of a biped; unknown keys read as None."""

    DEFAULTS = dict(
        skin="#f2c7a0", shirt="#3d7be0", sleeve=None, glove=None, pants="#35425e", boots="#5b3a29",
        belt=None, iris="#3a2a1e", sclera="#ffffff",
        head_rx=20.5, head_ry=19.0, torso_h=24.0, torso_wt=24.0, torso_wb=27.0,
        thigh=10.0, shin=10.0, leg_w=9.0, upper=9.5, lower=9.0, arm_w=7.8, hand_r=5.0,
        foot_rx=7.2, foot_ry=4.3, eye_rx=4.5, eye_ry=5.6, eye_gap=8.6, eye_y=2.5, mouth_y=10.5,
        nose=None, ears=None, cheeks=True, brows=False)

    def __init__(self, **kw):
        super().__init__(self.DEFAULTS)
        self.update(kw)

    def __getattr__(self, k):
        return self.get(k)


class Pose(dict):
    DEFAULTS = dict(view="front", x=0.0, y=0.0, lean=0.0, tilt=0.0, head_dy=0.0, breath=0.0,
                    arm_f=(0.15, 0.2), arm_b=(0.15, 0.2), leg_f=(0.05, 0.0), leg_b=(0.05, 0.0),
                    eyes="open", mouth="smile", look=(0.0, 0.0), brows=None, squash=0.0,
                    hand_f="fist", hand_b="fist", t=0.0, action="idle", blush=False)

    def __init__(self, **kw):
        super().__init__(self.DEFAULTS)
        self.update(kw)

    def __getattr__(self, k):
        return self.get(k)


# ------------------------------------------------------------------ faces

def draw_eye(ctx, x, y, rx, ry, kind, look, L, far=False, flip=1.0):
    if far:
        rx *= 0.82
    if kind in ("open", "angry", "wide", "worried", "half", "sad"):
        if kind == "wide":
            rx, ry = rx * 1.15, ry * 1.15
        ellipse_path(ctx, x, y, rx, ry)
        ctx.save()
        ctx.clip_preserve()
        ctx.set_source_rgba(*rgb(L.sclera))
        ctx.fill()
        px, py = x + look[0] * rx * 0.45 + (0.9 if L.view_side else 0), y + look[1] * ry * 0.35 + 0.6
        ellipse(ctx, px, py, rx * 0.68, ry * 0.72, L.iris, 0)
        ellipse(ctx, px, py + 0.3, rx * 0.36, ry * 0.4, "#120c16", 0)
        ellipse(ctx, px - rx * 0.25, py - ry * 0.3, rx * 0.22, rx * 0.22, "#ffffff", 0)
        if kind in ("half", "sad"):
            ctx.set_source_rgba(*rgb(L.skin))
            ctx.rectangle(x - rx - 1, y - ry - 1, 2 * rx + 2, ry * (0.95 if kind == "half" else 0.6))
            ctx.fill()
            line(ctx, [(x - rx, y - ry * 0.05 + (0 if kind == "half" else -ry * 0.4)),
                       (x + rx, y - ry * 0.05 + (0 if kind == "half" else -ry * 0.4))], 1.8)
        ctx.restore()
        ellipse_path(ctx, x, y, rx, ry)
        ctx.set_source_rgba(*INK)
        ctx.set_line_width(1.8)
        ctx.stroke()
        # brows: `flip` is -1 for the eye on the left, so -flip points to the nose
        if kind == "angry":
            line(ctx, [(x - rx * 1.1 * flip, y - ry * 0.6), (x + rx * 1.2 * flip, y - ry * 1.3)], 2.6)
        if kind == "worried":
            line(ctx, [(x - rx * 1.1 * flip, y - ry * 1.45), (x + rx * 1.0 * flip, y - ry * 0.95)], 2.2)
    elif kind == "closed":
        ctx.arc(x, y - ry * 0.2, rx * 0.95, 0.15 * math.pi, 0.85 * math.pi)
        ctx.set_source_rgba(*INK)
        ctx.set_line_width(2.2)
        ctx.stroke()
    elif kind == "happy":
        ctx.arc(x, y + ry * 0.35, rx * 0.95, 1.15 * math.pi, 1.85 * math.pi)
        ctx.set_source_rgba(*INK)
        ctx.set_line_width(2.4)
        ctx.stroke()
    elif kind == "squeeze":
        line(ctx, [(x - rx, y - ry * 0.6), (x + rx * 0.6 * flip, y), (x - rx, y + ry * 0.5)], 2.3)
    elif kind == "x":
        d = rx * 0.85
        line(ctx, [(x - d, y - d), (x + d, y + d)], 2.3)
        line(ctx, [(x - d, y + d), (x + d, y - d)], 2.3)
    elif kind == "dot":
        ellipse(ctx, x, y, rx * 0.55, ry * 0.6, "#120c16", 0)
        ellipse(ctx, x - rx * 0.15, y - ry * 0.2, rx * 0.18, rx * 0.18, "#ffffff", 0)
    elif kind == "glow":
        ctx.save()
        for i, a in ((2.2, 0.18), (1.6, 0.35)):
            ellipse_path(ctx, x, y, rx * i, ry * i * 0.8)
            ctx.set_source_rgba(*rgb(L.glow, a))
            ctx.fill()
        ctx.restore()
        ellipse(ctx, x, y, rx, ry * 0.75, L.glow, 1.4)
        ellipse(ctx, x - rx * 0.3, y - ry * 0.2, rx * 0.3, ry * 0.25, "#ffffff", 0)


def draw_mouth(ctx, x, y, kind, L, w=6.0):
    ctx.save()
    if kind == "smile":
        ctx.arc(x, y - w * 0.55, w * 0.75, 0.22 * math.pi, 0.78 * math.pi)
        ctx.set_source_rgba(*INK)
        ctx.set_line_width(2.0)
        ctx.stroke()
    elif kind == "flat":
        line(ctx, [(x - w * 0.45, y), (x + w * 0.45, y)], 2.0)
    elif kind == "frown":
        ctx.arc(x, y + w * 0.6, w * 0.6, 1.25 * math.pi, 1.75 * math.pi)
        ctx.set_source_rgba(*INK)
        ctx.set_line_width(2.0)
        ctx.stroke()
    elif kind in ("open", "grin", "yawn", "o", "shout"):
        if kind == "grin":
            ctx.move_to(x - w * 0.8, y - w * 0.25)
            ctx.curve_to(x - w * 0.6, y + w * 0.9, x + w * 0.6, y + w * 0.9, x + w * 0.8, y - w * 0.25)
            ctx.close_path()
        elif kind == "yawn":
            ellipse_path(ctx, x, y + 1, w * 0.45, w * 0.75)
        elif kind == "o":
            ellipse_path(ctx, x, y, w * 0.3, w * 0.35)
        elif kind == "shout":
            ctx.move_to(x - w * 0.7, y - w * 0.3)
            ctx.line_to(x + w * 0.7, y - w * 0.45)
            ctx.curve_to(x + w * 0.6, y + w * 0.9, x - w * 0.5, y + w * 0.9, x - w * 0.7, y - w * 0.3)
            ctx.close_path()
        else:
            ellipse_path(ctx, x, y + 0.5, w * 0.55, w * 0.5)
        path = ctx.copy_path()
        ctx.set_source_rgba(*rgb("#5a1423"))
        ctx.fill_preserve()
        ctx.clip()
        if kind in ("grin", "shout"):
            ctx.set_source_rgba(1, 1, 1, 1)
            ctx.rectangle(x - w, y - w, 2 * w, w * 0.72 + (0.2 if kind == "grin" else 0))
            ctx.fill()
        ellipse(ctx, x + 0.5, y + w * 0.75, w * 0.5, w * 0.35, "#e0566b", 0)
        ctx.reset_clip()
        ctx.append_path(path)
        ctx.set_source_rgba(*INK)
        ctx.set_line_width(1.9)
        ctx.stroke()
    elif kind == "teeth":
        ctx.rectangle(x - w * 0.7, y - w * 0.3, w * 1.4, w * 0.6)
        fill_stroke(ctx, "#ffffff", 1.8)
        line(ctx, [(x - w * 0.7, y), (x + w * 0.7, y)], 1.2)
        for i in (-1, 0, 1):
            line(ctx, [(x + i * w * 0.35, y - w * 0.3), (x + i * w * 0.35, y + w * 0.3)], 1.0)
    elif kind == "wavy":
        pts = [(x - w * 0.7 + i * w * 0.35, y + (0.8 if i % 2 else -0.8)) for i in range(5)]
        line(ctx, pts, 1.9, smooth=True)
    elif kind == "cat":
        ctx.arc(x - w * 0.3, y, w * 0.3, 0, math.pi)
        ctx.new_sub_path()
        ctx.arc(x + w * 0.3, y, w * 0.3, 0, math.pi)
        ctx.set_source_rgba(*INK)
        ctx.set_line_width(1.8)
        ctx.stroke()
    ctx.restore()


# ------------------------------------------------------------------ the biped

class Biped:
    def __init__(self, look, accessories=()):
        self.L = look
        self.acc = list(accessories)

    # hooks: an accessory is an object with optional methods named after layers
    def hook(self, layer, ctx, pose):
        for a in self.acc:
            f = getattr(a, layer, None)
            if f:
                ctx.save()
                f(ctx, self, pose)
                ctx.restore()

    def replaced(self, part):
        return any(getattr(a, "replaces", ()) and part in a.replaces for a in self.acc)

    def geometry(self, pose):
        L = self.L
        side = pose.view == "side"
        g = {}
        g["hip_f"] = (2.5, 0) if side else (6.3, 0)
        g["hip_b"] = (-2.5, 0) if side else (-6.3, 0)
        sy = -L.torso_h * (0.68 if side else 0.82)
        g["sh_f"] = (3.0, sy) if side else (L.torso_wt / 2 - 0.5, sy)
        g["sh_b"] = (-3.5, sy) if side else (-(L.torso_wt / 2 - 0.5), sy)
        g["neck"] = (0.8 if side else 0, -L.torso_h * (1 + pose.breath))
        g["head"] = (g["neck"][0] + (1.5 if side else 0), g["neck"][1] - L.head_ry * 0.78 + pose.head_dy)
        return g

    def arm_pts(self, g, which, pose):
        L = self.L
        a1, a2 = pose["arm_" + which]
        sh = g["sh_" + which]
        mirror = (pose.view == "front" and which == "b")
        s = -1 if mirror else 1
        sh = (sh[0], sh[1] * (1 + pose.breath))
        st = (pose.stretch or 1.0) if which == "f" else 1.0   # cartoon stretch of a punching arm
        e = seg(sh, L.upper * st, a1)
        e = (sh[0] + (e[0] - sh[0]) * s, e[1])
        h = seg((0, 0), L.lower * st, a1 + a2)
        h = (e[0] + h[0] * s, e[1] + h[1])
        return [sh, e, h]

    def leg_pts(self, g, which, pose):
        L = self.L
        a1, a2 = pose["leg_" + which]
        hp = g["hip_" + which]
        mirror = (pose.view == "front" and which == "b")
        s = -1 if mirror else 1
        k = seg(hp, L.thigh, a1)
        k = (hp[0] + (k[0] - hp[0]) * s, k[1])
        f = seg((0, 0), L.shin, a1 - a2)
        f = (k[0] + f[0] * s, k[1] + f[1])
        return [hp, k, f], (a1 - a2) * s

    def draw_arm(self, ctx, g, which, pose):
        L = self.L
        pts = self.arm_pts(g, which, pose)
        sleeve = L.sleeve or L.shirt
        skin = L.arm_skin or L.skin
        ctx.save()
        if pose.view == "side" and which == "b":
            sleeve, skin = shade(sleeve, 0.25), shade(skin, 0.2)
        limb(ctx, pts, L.arm_w, skin, LIMB_LW)
        # sleeve over the upper arm
        mid = (pts[1][0] * 0.7 + pts[2][0] * 0.3, pts[1][1] * 0.7 + pts[2][1] * 0.3) if L.long_sleeve else pts[1]
        line(ctx, [pts[0], mid], L.arm_w + 0.8, sleeve)
        if L.cuff:
            ellipse(ctx, mid[0], mid[1], L.arm_w * 0.62, L.arm_w * 0.62, L.cuff, 1.6)
        self.arm[which] = pts
        self.hook("arm_" + which, ctx, pose)
        self.hook("grip_" + which, ctx, pose)
        hand = L.glove or L.skin
        if pose.view == "side" and which == "b":
            hand = shade(hand, 0.2)
        kind = pose["hand_" + which]
        h = pts[2]
        ang = math.atan2(pts[2][1] - pts[1][1], pts[2][0] - pts[1][0])
        if kind == "open":
            ellipse(ctx, h[0] + math.cos(ang) * 1.5, h[1] + math.sin(ang) * 1.5, L.hand_r * 1.1, L.hand_r * 0.85,
                    hand, 1.9, rot=ang)
            ellipse(ctx, h[0] + math.cos(ang - 1.2) * L.hand_r, h[1] + math.sin(ang - 1.2) * L.hand_r,
                    L.hand_r * 0.42, L.hand_r * 0.3, hand, 1.6, rot=ang - 1.2)
        elif kind != "none":
            ellipse(ctx, h[0], h[1], L.hand_r, L.hand_r, hand, 1.9, shade_col=shade(hand, 0.18), off=(1.2, 1.2))
            # a knuckle line so a fist reads as a fist
            ctx.arc(h[0] + math.cos(ang) * 1.6, h[1] + math.sin(ang) * 1.6, L.hand_r * 0.5, ang - 0.9, ang + 0.9)
            ctx.set_source_rgba(*INK)
            ctx.set_line_width(1.0)
            ctx.stroke()
        self.hook("hand_" + which, ctx, pose)
        ctx.restore()
        return pts

    def draw_leg(self, ctx, g, which, pose):
        L = self.L
        pts, shin_ang = self.leg_pts(g, which, pose)
        pants, boots = L.pants, L.boots
        if pose.view == "side" and which == "b":
            pants, boots = shade(pants, 0.25), shade(boots, 0.25)
        if self.replaced("legs"):
            self.hook("leg_" + which, ctx, pose)
            return pts
        limb(ctx, pts, L.leg_w, boots, LIMB_LW)
        knee_to = (pts[1][0] * 0.55 + pts[2][0] * 0.45, pts[1][1] * 0.55 + pts[2][1] * 0.45)
        line(ctx, [pts[0], pts[1], knee_to], L.leg_w + 0.4, pants)
        f = pts[2]
        if pose.view == "side":
            rot = -shin_ang * 0.9
            ctx.save()
            ctx.translate(f[0], f[1])
            ctx.rotate(rot)
            ellipse(ctx, L.foot_rx * 0.45, 1.6, L.foot_rx, L.foot_ry, boots, 2.0, shade_col=shade(boots, 0.2),
                    off=(0, 1.5))
            ctx.restore()
        else:
            s = 1 if which == "f" else -1
            ellipse(ctx, f[0] + s * 1.8, f[1] + 2.0, L.foot_rx * 0.85, L.foot_ry, boots, 2.0,
                    shade_col=shade(boots, 0.2), off=(0, 1.5))
        self.hook("leg_" + which, ctx, pose)
        return pts

    def hand_angle(self, which):
        p = self.arm[which]
        return math.atan2(p[2][1] - p[1][1], p[2][0] - p[1][0])

    def torso_path(self, ctx, pose):
        L = self.L
        k = 0.86 if pose.view == "side" else 1.0
        h = L.torso_h * (1 + pose.breath)
        wt, wb = L.torso_wt * k, L.torso_wb * k
        pts = [(-wt / 2 + 3, -h), (wt / 2 - 3, -h), (wt / 2 + 0.3, -h + 6), (wb / 2, -3.5),
               (wb / 2 - 3.5, 2.5), (-wb / 2 + 3.5, 2.5), (-wb / 2, -3.5), (-wt / 2 - 0.3, -h + 6)]
        smooth_path(ctx, pts)

    def draw_torso(self, ctx, pose):
        L = self.L
        if self.replaced("torso"):
            self.hook("torso", ctx, pose)
            return
        self.torso_path(ctx, pose)
        path = ctx.copy_path()
        ctx.set_source_rgba(*rgb(L.shirt))
        ctx.fill_preserve()
        ctx.save()
        ctx.clip()
        # pants and belt at the bottom, a soft shadow on the far side
        ctx.set_source_rgba(*rgb(L.pants))
        ctx.rectangle(-40, -6.5, 80, 20)
        ctx.fill()
        if L.belt:
            ctx.rectangle(-40, -8.5, 80, 3.6)
            ctx.set_source_rgba(*rgb(L.belt))
            ctx.fill_preserve()
            ctx.set_source_rgba(*INK)
            ctx.set_line_width(1.3)
            ctx.stroke()
        ctx.set_source_rgba(0.16, 0.08, 0.25, 0.22)
        ctx.translate(-4.5 if pose.view == "front" else -5.5, -1.5)
        ctx.rectangle(-60, -60, 200, 200)
        ctx.append_path(path)
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        ctx.fill()
        ctx.restore()
        ctx.new_path()
        self.hook("torso", ctx, pose)
        ctx.append_path(path)
        ctx.set_source_rgba(*INK)
        ctx.set_line_width(LW)
        ctx.stroke()

    def draw_head(self, ctx, g, pose):
        L = self.L
        side = pose.view == "side"
        ctx.save()
        ctx.translate(*g["head"])
        ctx.rotate(pose.tilt)
        self.hook("head_back", ctx, pose)
        if not self.replaced("head"):
            if L.ears:
                self.draw_ears(ctx, pose)
            ellipse(ctx, 0, 0, L.head_rx, L.head_ry, L.skin, LW, shade_col=shade(L.skin, 0.16),
                    off=(2.6, 2.6))
        else:
            self.hook("head", ctx, pose)
        self.hook("head_mid", ctx, pose)
        if not self.replaced("face"):
            self.draw_face(ctx, pose)
        self.hook("head_front", ctx, pose)
        ctx.restore()

    def draw_ears(self, ctx, pose):
        L = self.L
        side = pose.view == "side"
        for s in ((-1,) if side else (-1, 1)):
            x = s * L.head_rx * 0.98 if not side else -L.head_rx * 0.55
            if L.ears == "pointy":
                ctx.save()
                ctx.translate(x, 1)
                ctx.scale(s, 1)
                poly(ctx, [(-2, -4), (11, -9), (2, 5)], L.skin, 2.0)
                ctx.restore()
            else:
                ellipse(ctx, x, 2, 4.2, 5.5, L.skin, 2.0)

    def face_anchor(self, pose):
        return (6.5, 0) if pose.view == "side" else (0, 0)

    def draw_face(self, ctx, pose):
        L = self.L
        side = pose.view == "side"
        fx, fy = self.face_anchor(pose)
        L["view_side"] = side
        gap = L.eye_gap
        ex = [(fx - gap * (0.85 if side else 1), True if side else False), (fx + gap * (0.8 if side else 1), False)]
        for i, (x, far) in enumerate(ex):
            draw_eye(ctx, x, L.eye_y + fy, L.eye_rx, L.eye_ry, pose.eyes, pose.look, L, far=far,
                     flip=(1 if i == 1 else -1))
        if L.cheeks and pose.eyes not in ("x",):
            for x, _ in ex:
                ellipse_path(ctx, x + (1.5 if side else 0), L.eye_y + fy + 7.2, 3.0, 1.6)
                ctx.set_source_rgba(*rgb("#ff6f7d", 0.45))
                ctx.fill()
        if L.nose:
            L.nose(ctx, self, pose, fx, fy)
        if not self.replaced("mouth"):
            draw_mouth(ctx, fx + (2.5 if side else 0), L.mouth_y + fy, pose.mouth, L)

    def draw(self, ctx, pose):
        """Draw the hero with its hips at the current origin."""
        ctx.save()
        ctx.translate(pose.x, pose.y)
        if pose.squash:
            ctx.scale(1 + pose.squash * 0.5, 1 - pose.squash)
        g = self.geometry(pose)
        self.g = g
        self.arm = {"f": self.arm_pts(g, "f", pose), "b": self.arm_pts(g, "b", pose)}
        self.hook("behind", ctx, pose)
        ctx.save()
        ctx.rotate(pose.lean)
        self.hook("behind_lean", ctx, pose)
        if pose.view == "side":
            self.draw_arm(ctx, g, "b", pose)
        ctx.restore()
        if pose.view == "side":
            self.draw_leg(ctx, g, "b", pose)
            self.draw_leg(ctx, g, "f", pose)
        else:
            self.draw_leg(ctx, g, "b", pose)
            self.draw_leg(ctx, g, "f", pose)
        ctx.save()
        ctx.rotate(pose.lean)
        self.draw_torso(ctx, pose)
        self.hook("over_torso", ctx, pose)
        if pose.view == "front":
            self.draw_arm(ctx, g, "b", pose)
            if not pose.arms_over_head:
                self.draw_arm(ctx, g, "f", pose)
        self.draw_head(ctx, g, pose)
        if pose.view == "side" or pose.arms_over_head:
            self.draw_arm(ctx, g, "f", pose)
        self.hook("front", ctx, pose)
        ctx.restore()
        ctx.restore()
