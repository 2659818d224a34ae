"""Accessories for the bipeds: hair, hats, helmets, masks, capes, weapons."""
import math
import cairo
from gfx import (INK, rgb, shade, light, mix, ellipse, ellipse_path, fill_stroke, smooth_path, limb, line,
                 blob, poly, star_points)
import anim


class Acc:
    def __init__(self, replaces=(), **layers):
        self.replaces = tuple(replaces)
        for k, v in layers.items():
            setattr(self, k, v)


def side(pose):
    return pose.view == "side"


# ------------------------------------------------------------------ effects

def _punch_fx(ctx, rig, pose):
    if pose.fx:
        h = rig.arm["f"][2]
        reach = getattr(rig, "reach", 0.0)
        a = rig.hand_angle("f")
        x, y = h[0] + math.cos(a) * (7 + reach), h[1] + math.sin(a) * (7 + reach)
        if pose.cannon:
            # a plasma bolt instead of a hit
            r = 5 + 2.5 * pose.fx
            ellipse(ctx, x + 4, y, r * 1.6, r, "#5fd0ff", 2.0)
            ellipse(ctx, x + 5, y, r * 0.9, r * 0.55, "#e8fbff", 0)
            for i in (1, 2):
                line(ctx, [(x - 4 - 6 * i, y - r * 0.5), (x - 10 - 6 * i, y - r * 0.5)], 1.8, "#5fd0ff")
            return
        anim.impact(ctx, x, y, 7.5 + 2.5 * pose.fx, phase=pose.fx)
        if pose.fx >= 1.5:
            for i in (-1, 1):
                line(ctx, [(h[0] - 12, h[1] + i * 5), (h[0] - 22, h[1] + i * 6)], 1.8)


def _run_fx(ctx, rig, pose):
    if pose.action == "run":
        anim.speed_lines(ctx, -24, -22, 3, 13, dx=-1, t=pose.t)
        if 0.1 < (pose.t % 0.5) < 0.4:
            anim.dust(ctx, -12, 24, (pose.t * 2) % 1.0)


PUNCH_FX = Acc(front=_punch_fx)
RUN_FX = Acc(behind=_run_fx)


# ------------------------------------------------------------------ capes

def cape(colour, length=40.0, width=30.0):
    def behind(ctx, rig, pose):
        g = rig.g
        t = pose.t
        flow = pose.cape_flow if pose.cape_flow is not None else (0.75 if pose.action == "run" else
                                                               0.35 if pose.action in ("walk", "punch") else 0.0)
        ctx.rotate(pose.lean)
        nk = g["neck"]
        if side(pose):
            top = (nk[0] - 2, nk[1] + 1)
            ang = math.pi / 2 + flow * 1.15          # direction of the cape's fall (down, then backwards)
            d = (math.cos(ang) * -1, math.sin(ang))  # towards -x as flow grows
            d = (-math.sin(flow * 1.15), math.cos(flow * 1.15))
            n = (d[1], -d[0])
            pts = [(top[0] + 5, top[1] - 1), (top[0] - 5, top[1] - 1)]
            segs = 6
            for i in range(1, segs + 1):
                u = i / segs
                wave = math.sin(u * 5 - t * math.tau * 2) * 2.2 * u * (0.4 + flow)
                w = 5 + (width * 0.5 - 5) * u
                c = (top[0] + d[0] * length * u + n[0] * wave, top[1] + d[1] * length * u + n[1] * wave)
                pts.insert(0, (c[0] + n[0] * w, c[1] + n[1] * w))
                pts.append((c[0] - n[0] * w, c[1] - n[1] * w))
            blob(ctx, pts, colour, 2.2, shade_col=shade(colour, 0.3), off=(0, -3))
        elif pose.cape_up:
            y0 = nk[1] + 2
            sw = math.sin(t * math.tau * 2) * 3
            pts = [(-11, y0), (11, y0), (width * 0.6 + sw, y0 - length * 0.55), (width * 0.45 - sw, y0 - length)]
            for i in range(1, 6):
                x = width * 0.45 - i * width * 0.9 / 6
                pts.append((x + (sw if i % 2 else -sw), y0 - length - (4 if i % 2 else 0)))
            pts += [(-width * 0.45 + sw, y0 - length), (-width * 0.6 - sw, y0 - length * 0.55)]
            blob(ctx, pts, shade(colour, 0.1), 2.2, shade_col=shade(colour, 0.3), off=(3, 0))
        else:
            y0 = nk[1] + 1
            pts = [(-11, y0), (11, y0)]
            sw = math.sin(t * math.tau) * 1.5
            pts += [(width * 0.55 + sw, y0 + length * 0.5), (width * 0.6 + sw, y0 + length)]
            for i in range(1, 6):
                x = width * 0.6 - i * width * 1.2 / 6
                pts.append((x + sw, y0 + length + (2.5 if i % 2 else 0)))
            pts += [(-width * 0.6 + sw, y0 + length), (-width * 0.55 + sw, y0 + length * 0.5)]
            blob(ctx, pts, shade(colour, 0.25), 2.2)
    return Acc(behind=behind)


# ------------------------------------------------------------------ hair and hats

def spiky_hair(colour, spikes=6, height=10.0):
    def head_front(ctx, rig, pose):
        L = rig.L
        s = side(pose)
        pts = []
        n = spikes
        for i in range(n + 1):
            a = math.pi * (1.08 + 0.84 * i / n)
            r = L.head_ry + (height if i % 2 else 1.5)
            x = math.cos(a) * (L.head_rx + (height * 0.4 if i % 2 else 1.5)) - (3 if s else 0)
            pts.append((x, math.sin(a) * r * 0.95))
        pts += [(L.head_rx * 0.9, -L.head_ry * 0.35), (0, -L.head_ry * 0.62), (-L.head_rx * 0.9, -L.head_ry * 0.35)]
        blob(ctx, pts, colour, 2.2, shade_col=shade(colour, 0.3), off=(2, 2))
    return Acc(head_front=head_front)


def pointy_ears(colour):
    def head_back(ctx, rig, pose):
        L = rig.L
        for s in ((-1,) if side(pose) else (-1, 1)):
            x = s * (L.head_rx - 2) if not side(pose) else -L.head_rx * 0.35
            ctx.save()
            ctx.translate(x, 1)
            ctx.scale(s, 1)
            poly(ctx, [(-1, -5), (15, -11), (3, 6)], colour, 2.0, shade_col=shade(colour, 0.2), off=(0, 2))
            ctx.restore()
    return Acc(head_back=head_back)


def round_ears(colour):
    def head_back(ctx, rig, pose):
        L = rig.L
        for s in ((-1,) if side(pose) else (-1, 1)):
            x = s * (L.head_rx - 1) if not side(pose) else -L.head_rx * 0.35
            ellipse(ctx, x, 2, 5, 6.5, colour, 2.0)
            ellipse(ctx, x, 2, 2.4, 3.5, shade(colour, 0.2), 0)
    return Acc(head_back=head_back)


def big_nose(colour, size=1.0):
    def nose(ctx, rig, pose, fx, fy):
        x = fx + (6 if side(pose) else 0)
        ellipse(ctx, x, 6.5 + fy, 5.5 * size, 4.8 * size, colour, 2.0, shade_col=shade(colour, 0.25), off=(1.5, 1.5))
        ellipse(ctx, x - 1.8 * size, 5 + fy, 1.4 * size, 1.2 * size, light(colour, 0.5), 0)
    return nose


def tusks():
    def head_front(ctx, rig, pose):
        fx = 6.5 if side(pose) else 0
        xs = (fx - 2.5, fx + 7.5) if side(pose) else (-7, 7)
        for i, x in enumerate(xs):
            poly(ctx, [(x - 2.3, 16), (x + 2.3, 16), (x + (0.9 if x > fx else -0.9), 9.5)], "#fbf3dc", 1.6)
    return Acc(head_front=head_front)


def tricorn(colour="#2b2330", trim="#e8b93a"):
    def head_front(ctx, rig, pose):
        L = rig.L
        dx = -2 if side(pose) else 0
        ctx.translate(dx, -L.head_ry * 0.55)
        pts = [(-27, -3), (-20, -12), (-10, -19), (0, -20), (10, -19), (20, -12), (27, -3), (14, 2), (0, 0),
               (-14, 2)]
        blob(ctx, pts, colour, 2.3, shade_col=shade(colour, 0.35), off=(0, -3))
        ctx.move_to(-25, -4)
        ctx.curve_to(-12, 1, 12, 1, 25, -4)
        ctx.set_source_rgba(*rgb(trim))
        ctx.set_line_width(2.2)
        ctx.stroke()
        # the skull and bones
        line(ctx, [(-5, -6), (5, -14)], 2.6, "#f2ede0")
        line(ctx, [(-5, -14), (5, -6)], 2.6, "#f2ede0")
        ellipse(ctx, 0, -11.5, 4, 3.6, "#f2ede0", 1.2)
        ellipse(ctx, -1.4, -11.5, 0.9, 1.0, "#2b2330", 0)
        ellipse(ctx, 1.4, -11.5, 0.9, 1.0, "#2b2330", 0)
    return Acc(head_front=head_front)


def eyepatch():
    def head_front(ctx, rig, pose):
        L = rig.L
        if side(pose):
            x = 6.5 + L.eye_gap * 0.8
        else:
            x = L.eye_gap
        line(ctx, [(-L.head_rx * 0.95, -L.head_ry * 0.55), (x, L.eye_y), (L.head_rx * 0.98, -2)], 1.8, "#1a1418")
        ellipse(ctx, x, L.eye_y, L.eye_rx * 1.2, L.eye_ry * 1.05, "#1a1418", 1.6)
    return Acc(head_front=head_front)


def beard(colour, moustache=True, full=True):
    def head_front(ctx, rig, pose):
        L = rig.L
        fx = 6.5 if side(pose) else 0
        if full:
            pts = [(fx - 15, 5), (fx - 10, 16), (fx, 21 + (2 if pose.mouth in ("open", "shout") else 0)),
                   (fx + 10, 16), (fx + 15, 5), (fx + 8, 12), (fx, 13), (fx - 8, 12)]
            blob(ctx, pts, colour, 2.0, shade_col=shade(colour, 0.3), off=(0, 2))
            if pose.mouth in ("open", "shout", "teeth", "grin"):
                from rig import draw_mouth
                draw_mouth(ctx, fx + (2.5 if side(pose) else 0), L.mouth_y + 1, pose.mouth, L, 5)
        if moustache:
            for s in (-1, 1):
                blob(ctx, [(fx + 0.5 * s, 7), (fx + 7 * s, 6.5), (fx + 11 * s, 9.5), (fx + 6 * s, 10.5)],
                     colour, 1.6)
    return Acc(head_front=head_front)


def bandana(colour, dots="#ffffff"):
    def head_front(ctx, rig, pose):
        L = rig.L
        dx = -2 if side(pose) else 0
        ctx.save()
        ellipse_path(ctx, 0, 0, L.head_rx, L.head_ry)
        ctx.clip()
        ctx.move_to(-30, -4)
        ctx.curve_to(-15, -9, 15, -9, 30, -4)
        ctx.line_to(30, -30)
        ctx.line_to(-30, -30)
        ctx.close_path()
        ctx.set_source_rgba(*rgb(colour))
        ctx.fill()
        for x, y in ((-10, -12), (-2, -15), (6, -12), (13, -15), (-16, -16), (1, -9)):
            ellipse(ctx, x + dx, y, 1.3, 1.3, dots, 0)
        ctx.restore()
        ctx.move_to(-L.head_rx + 0.5, -4)
        ctx.curve_to(-15, -9, 15, -9, L.head_rx - 0.5, -4)
        ctx.set_source_rgba(*INK)
        ctx.set_line_width(2)
        ctx.stroke()
        # knot and tails at the back
        kx = -L.head_rx + 1 if side(pose) else L.head_rx - 3
        s = -1 if side(pose) else 1
        sw = math.sin(pose.t * math.tau) * 1.5
        for dy, l in ((-6, 12), (-3, 10)):
            poly(ctx, [(kx, dy - 2), (kx + s * l, dy + 6 + sw), (kx + s * (l - 3), dy + 9 + sw), (kx, dy + 2)],
                 colour, 1.8)
        ellipse(ctx, kx, -5, 3, 3, colour, 1.8)
    return Acc(head_front=head_front)


def earring(colour="#f2c23a"):
    def head_front(ctx, rig, pose):
        L = rig.L
        if side(pose):
            return
        ctx.arc(-L.head_rx + 1, 9, 3, 0, math.tau)
        ctx.set_source_rgba(*INK)
        ctx.set_line_width(2.6)
        ctx.stroke_preserve()
        ctx.set_source_rgba(*rgb(colour))
        ctx.set_line_width(1.3)
        ctx.stroke()
    return Acc(head_front=head_front)


def stripes(colour, n=4):
    def torso(ctx, rig, pose):
        L = rig.L
        rig.torso_path(ctx, pose)
        ctx.clip()
        h = L.torso_h * (1 + pose.breath)
        for i in range(n):
            y = -h + 3 + i * (h - 8) / n
            ctx.rectangle(-30, y, 60, 2.4)
        ctx.set_source_rgba(*rgb(colour))
        ctx.fill()
    return Acc(torso=torso)


def emblem(draw):
    def torso(ctx, rig, pose):
        L = rig.L
        h = L.torso_h * (1 + pose.breath)
        ctx.translate(2.5 if side(pose) else 0, -h * 0.62)
        if side(pose):
            ctx.scale(0.8, 1)
        draw(ctx)
    return Acc(torso=torso)


def vest(colour, open_front=True):
    def torso(ctx, rig, pose):
        L = rig.L
        rig.torso_path(ctx, pose)
        ctx.clip()
        h = L.torso_h * (1 + pose.breath)
        if side(pose):
            ctx.rectangle(-20, -h - 2, 19, h)
        else:
            ctx.rectangle(-20, -h - 2, 15, h)
            ctx.rectangle(5, -h - 2, 15, h)
        ctx.set_source_rgba(*rgb(colour))
        ctx.fill_preserve()
        ctx.set_source_rgba(*INK)
        ctx.set_line_width(1.6)
        ctx.stroke()
    return Acc(torso=torso)


def shoulder_pads(colour, spikes=False):
    def draw(ctx, rig, pose, which):
        sh = rig.arm[which][0]
        ctx.save()
        ctx.translate(sh[0], sh[1] - 1)
        if spikes:
            for dx in (-3, 3):
                poly(ctx, [(dx - 2, -3), (dx + 2, -3), (dx, -10)], "#e8e2d0", 1.5)
        ellipse(ctx, 0, 0, 7.5, 5.5, colour, 2.0, shade_col=shade(colour, 0.3), off=(1.5, 1.5))
        ctx.restore()

    def arm_f(ctx, rig, pose):
        draw(ctx, rig, pose, "f")

    def arm_b(ctx, rig, pose):
        draw(ctx, rig, pose, "b")
    return Acc(arm_f=arm_f, arm_b=arm_b)


# ------------------------------------------------------------------ helmets and masks

def knight_helm(steel="#c7ccd6", plume="#e0394a", visor_eyes=True):
    def head(ctx, rig, pose):
        L = rig.L
        ctx.save()
        # plume first, behind the helmet
        sw = math.sin(pose.t * math.tau) * 1.5 + (-4 if pose.action == "run" else 0)
        pts = [(-2, -L.head_ry - 1), (3, -L.head_ry - 12), (-6 + sw, -L.head_ry - 17), (-16 + sw * 1.5, -L.head_ry - 10),
               (-20 + sw * 2, -L.head_ry + 2), (-10, -L.head_ry + 1)]
        blob(ctx, pts, plume, 2.2, shade_col=shade(plume, 0.3), off=(1, 3))
        pts = [(-L.head_rx - 1.5, 6), (-L.head_rx + 1, -13), (-9, -L.head_ry - 2), (9, -L.head_ry - 2),
               (L.head_rx - 1, -13), (L.head_rx + 1.5, 6), (L.head_rx - 2, 18), (0, 22), (-L.head_rx + 2, 18)]
        blob(ctx, pts, steel, 2.4, shade_col=shade(steel, 0.3), off=(3, 3))
        # shine
        ellipse(ctx, -9, -10, 3, 6, light(steel, 0.7), 0, rot=0.5)
        fx = 5 if side(pose) else 0
        # visor slit
        ctx.rectangle(fx - 14, -1, 28, 8)
        fill_stroke(ctx, "#1d1724", 2.0)
        if visor_eyes:
            if pose.eyes in ("closed", "happy", "x"):
                for s in (-1, 1):
                    line(ctx, [(fx + s * 6.5 - 2.5, 3), (fx + s * 6.5 + 2.5, 3)], 1.6, "#ffffff")
            else:
                for s in (-1, 1):
                    ellipse(ctx, fx + s * 6.5, 3, 2.3, 2.3, "#ffffff", 0)
                    if pose.eyes == "angry":
                        line(ctx, [(fx + s * 9.5, 0), (fx + s * 3.5, 2.5)], 1.8, "#1d1724")
        # breathing holes
        for i in range(3):
            ellipse(ctx, fx + 5 + i * 3.0 - 4.5, 12.5, 0.9, 0.9, "#1d1724", 0)
        line(ctx, [(fx, -L.head_ry - 1), (fx, -2)], 1.6, shade(steel, 0.35))
        ctx.restore()
    return Acc(replaces=("head", "face"), head=head)


def great_helm(steel="#4c4f5c", trim="#d9a93a", horns="#efe6cf"):
    def head(ctx, rig, pose):
        L = rig.L
        for s in (-1, 1):
            ctx.save()
            ctx.translate(s * (L.head_rx - 3), -L.head_ry * 0.45)
            ctx.scale(s, 1)
            blob(ctx, [(-3, 3), (4, -4), (12, -12), (14, -24), (16, -10), (9, 4), (2, 7)], horns, 2.2,
                 shade_col=shade(horns, 0.25), off=(-1, 2))
            ctx.restore()
        ctx.rectangle(-L.head_rx, -L.head_ry + 3, 2 * L.head_rx, 2 * L.head_ry)
        path = [(-L.head_rx, 20), (-L.head_rx, -8), (-L.head_rx + 4, -L.head_ry), (L.head_rx - 4, -L.head_ry),
                (L.head_rx, -8), (L.head_rx, 20)]
        ctx.new_path()
        ctx.move_to(*path[0])
        ctx.line_to(*path[1])
        ctx.curve_to(-L.head_rx, -L.head_ry - 2, L.head_rx, -L.head_ry - 2, L.head_rx, -8)
        ctx.line_to(*path[5])
        ctx.close_path()
        fill_stroke(ctx, steel, 2.4, shadow=shade(steel, 0.35), shadow_off=(3, 0))
        fx = 4 if side(pose) else 0
        # golden cross trim and the eye slit
        ctx.rectangle(fx - 2.5, -L.head_ry + 1, 5, 38)
        fill_stroke(ctx, trim, 1.6)
        ctx.rectangle(fx - 16, -1.5, 32, 6)
        fill_stroke(ctx, "#120d16", 1.8)
        eye = "#ff5a3c"
        for s in (-1, 1):
            if pose.eyes in ("closed", "happy", "x"):
                line(ctx, [(fx + s * 8 - 2, 1.5), (fx + s * 8 + 2, 1.5)], 1.4, eye)
            else:
                ellipse(ctx, fx + s * 8, 1.5, 2.4, 1.6, eye, 0)
        for y in (10, 14):
            for i in range(-2, 3):
                if i:
                    ellipse(ctx, fx + i * 3.2, y, 0.9, 0.9, "#120d16", 0)
        ctx.rectangle(-L.head_rx, 17, 2 * L.head_rx, 3.2)
        fill_stroke(ctx, trim, 1.6)
    return Acc(replaces=("head", "face"), head=head)


def ninja_hood(cloth, band="#d8283a", full=True):
    """Full hood with an eye slit (ninja) or a lower-face mask (kunoichi)."""
    def head_front(ctx, rig, pose):
        L = rig.L
        ctx.save()
        ellipse_path(ctx, 0, 0, L.head_rx, L.head_ry)
        ctx.clip()
        ctx.set_source_rgba(*rgb(cloth))
        if full:
            ctx.rectangle(-30, -30, 60, 60)
            ctx.rectangle(-30, -4.5 + L.eye_y, 60, 14)
            ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
            ctx.fill()
            ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
            ctx.set_source_rgba(0.1, 0.05, 0.15, 0.25)
            ctx.rectangle(-30, 6, 60, 30)
            ctx.fill()
        else:
            ctx.rectangle(-30, L.eye_y + 5.5, 60, 30)
            ctx.fill()
        ctx.restore()
        if full:
            for y in (L.eye_y - 4.5, L.eye_y + 9.5):
                ctx.move_to(-L.head_rx + 0.3, y)
                ctx.line_to(L.head_rx - 0.3, y)
            ctx.set_source_rgba(*INK)
            ctx.set_line_width(1.7)
            ctx.stroke()
        else:
            ctx.move_to(-L.head_rx + 0.2, L.eye_y + 5.5)
            ctx.curve_to(-5, L.eye_y + 8, 5, L.eye_y + 8, L.head_rx - 0.2, L.eye_y + 5.5)
            ctx.set_source_rgba(*INK)
            ctx.set_line_width(1.7)
            ctx.stroke()
        ellipse_path(ctx, 0, 0, L.head_rx, L.head_ry)
        ctx.set_source_rgba(*INK)
        ctx.set_line_width(2.3)
        ctx.stroke()
        # headband with its tails
        if band:
            y = L.eye_y - 9.5
            ctx.save()
            ellipse_path(ctx, 0, 0, L.head_rx, L.head_ry)
            ctx.clip()
            ctx.rectangle(-30, y - 2.5, 60, 5)
            ctx.set_source_rgba(*rgb(band))
            ctx.fill()
            ctx.restore()
            for yy in (y - 2.5, y + 2.5):
                ctx.move_to(-L.head_rx + 1, yy)
                ctx.line_to(L.head_rx - 1, yy)
            ctx.set_source_rgba(*INK)
            ctx.set_line_width(1.5)
            ctx.stroke()
            if not full:
                fx = 6.5 if side(pose) else 0
                ctx.rectangle(fx - 6, y - 3, 12, 6)
                fill_stroke(ctx, "#c9ced8", 1.6)
                line(ctx, [(fx - 2.5, y), (fx + 2.5, y)], 1.2)
    def head_back(ctx, rig, pose):
        L = rig.L
        if not band:
            return
        y = L.eye_y - 9.5
        sw = math.sin(pose.t * math.tau * 2) * 2
        run = pose.action == "run"
        x0 = -L.head_rx + 1 if side(pose) else L.head_rx - 4
        s = -1
        if not side(pose):
            s = 1
        tail = [(x0, y - 2), (x0 + s * 14, y + (0 if run else 8) + sw), (x0 + s * 17, y + (3 if run else 13) + sw),
                (x0 + s * 4, y + 3)]
        poly(ctx, tail, band, 1.7)
        tail = [(x0, y), (x0 + s * 18, y - (4 if run else -3) - sw), (x0 + s * 20, y + (0 if run else 6) - sw),
                (x0 + s * 3, y + 4)]
        poly(ctx, tail, band, 1.7)
    return Acc(head_front=head_front, head_back=head_back)


def ponytail(colour, ribbon="#ff5fa2"):
    def head_back(ctx, rig, pose):
        L = rig.L
        sw = math.sin(pose.t * math.tau) * 2.5
        if side(pose):
            base = (-L.head_rx + 2, -L.head_ry * 0.55)
            run = pose.action == "run"
            pts = [base, (base[0] - 14, base[1] + (0 if run else 6) + sw), (base[0] - 26, base[1] + (4 if run else 20) + sw),
                   (base[0] - 18, base[1] + (8 if run else 24) + sw), (base[0] - 8, base[1] + 10)]
        else:
            base = (0, -L.head_ry - 1)
            pts = [(base[0] - 5, base[1]), (base[0] + 12 + sw, base[1] - 5), (base[0] + 22 + sw, base[1] + 6),
                   (base[0] + 24 + sw, base[1] + 26), (base[0] + 16 + sw, base[1] + 14), (base[0] + 5, base[1] + 4)]
        blob(ctx, pts, colour, 2.2, shade_col=shade(colour, 0.3), off=(0, 2))
        ellipse(ctx, base[0], base[1], 4, 4, ribbon, 1.8)

    def head_front(ctx, rig, pose):
        L = rig.L
        # fringe
        ctx.save()
        ellipse_path(ctx, 0, 0, L.head_rx, L.head_ry)
        ctx.clip()
        dx = -3 if side(pose) else 0
        pts = [(-25, -25), (25, -25), (25, -4), (14 + dx, -9), (8 + dx, -3), (2 + dx, -10), (-6 + dx, -4),
               (-12 + dx, -10), (-25, -2)]
        ctx.move_to(*pts[0])
        for p in pts[1:]:
            ctx.line_to(*p)
        ctx.close_path()
        fill_stroke(ctx, colour, 1.8)
        ctx.restore()
        ellipse_path(ctx, 0, 0, L.head_rx, L.head_ry)
        ctx.set_source_rgba(*INK)
        ctx.set_line_width(2.3)
        ctx.stroke()
    return Acc(head_back=head_back, head_front=head_front)


def dreadlocks(colour="#3b2b22", rings="#d9a93a"):
    def locks(ctx, rig, pose, front):
        L = rig.L
        sw = math.sin(pose.t * math.tau) * 1.5
        run = pose.action == "run"
        xs = [-16, -11, -6, 6, 11, 16] if not side(pose) else [-14, -9, -4, 1]
        for i, x in enumerate(xs):
            if front == side(pose):
                continue
            top = (x * 0.8, -L.head_ry * 0.6)
            lean = -10 if run else 0
            end = (x * 1.35 + lean + sw * (1 if i % 2 else -1), 22 + (i % 3) * 3 - (6 if run else 0))
            line(ctx, [top, ((top[0] + end[0]) / 2 + x * 0.1, 8), end], 5.6, colour, smooth=True)
            ctx.set_source_rgba(*rgb(colour))
            rb = ((top[0] + end[0] * 2) / 3 + x * 0.05, 12)
            ctx.rectangle(rb[0] - 3, rb[1] - 1.3, 6, 2.6)
            fill_stroke(ctx, rings, 1.2)

    def head_back(ctx, rig, pose):
        locks(ctx, rig, pose, False)

    def head_front(ctx, rig, pose):
        locks(ctx, rig, pose, True)
    return Acc(head_back=head_back, head_front=head_front)


def predator_mask(metal="#b9bcc4"):
    def head_front(ctx, rig, pose):
        L = rig.L
        fx = 5 if side(pose) else 0
        ctx.translate(fx, 0)
        pts = [(-16, -10), (-5, -14), (5, -14), (16, -10), (17, 4), (9, 16), (0, 19), (-9, 16), (-17, 4)]
        blob(ctx, pts, metal, 2.3, shade_col=shade(metal, 0.3), off=(2.5, 2.5))
        line(ctx, [(0, -14), (0, 1)], 1.5, shade(metal, 0.4))
        # slanted lenses
        for s in (-1, 1):
            poly(ctx, [(s * 2.5, -3), (s * 13, -6), (s * 12, 1), (s * 3.5, 2)], "#1b1420", 1.5)
            if pose.eyes in ("angry", "open", "wide"):
                ellipse(ctx, s * 8, -1.5, 1.8, 1.2, "#ff4a2b", 0)
        line(ctx, [(-6, 10), (6, 10)], 1.5, shade(metal, 0.4))
        for x in (-3, 0, 3):
            line(ctx, [(x, 12), (x, 15)], 1.2, shade(metal, 0.45))
        ellipse(ctx, -8, -9, 2, 1.2, light(metal, 0.6), 0, rot=-0.3)
    def head_back(ctx, rig, pose):
        pass
    return Acc(replaces=("face",), head_front=head_front)


def alien_head(skin="#8fdc5a", eye="#101418"):
    def head(ctx, rig, pose):
        L = rig.L
        pts = [(0, -27), (15, -23), (23, -10), (20, 4), (11, 15), (0, 20), (-11, 15), (-20, 4), (-23, -10), (-15, -23)]
        blob(ctx, pts, skin, 2.4, shade_col=shade(skin, 0.2), off=(3, 3))
        ellipse(ctx, -9, -16, 4, 2.2, light(skin, 0.45), 0, rot=-0.5)

    def face(ctx, rig, pose):
        fx = 4 if side(pose) else 0
        big = pose.eyes not in ("closed", "happy", "x")
        for s in (-1, 1):
            if big:
                ang = s * 0.55
                ellipse(ctx, fx + s * 9, 0, 8.5 if pose.eyes != "angry" else 8.5, 5.2, eye, 1.6, rot=ang)
                ellipse(ctx, fx + s * 9 - 2.5, -2, 2.2, 1.4, "#ffffff", 0, rot=ang)
                ellipse(ctx, fx + s * 9 + 2.5, 1.2, 0.9, 0.7, "#8fd4ff", 0)
                if pose.eyes == "angry":
                    line(ctx, [(fx + s * 3, -6), (fx + s * 16, -9)], 2.4)
            else:
                ctx.arc(fx + s * 9, -1, 6, 0.15 * math.pi, 0.85 * math.pi)
                ctx.set_source_rgba(*INK)
                ctx.set_line_width(2.2)
                ctx.stroke()
        from rig import draw_mouth
        draw_mouth(ctx, fx, 12.5, pose.mouth, rig.L, 4.5)
    return Acc(replaces=("head", "face"), head=head, head_mid=face)


# ------------------------------------------------------------------ held things

def weapon(kind, colour="#d5dae3", length=26.0):
    """Something held in the front (or back) hand, along the forearm."""
    def grip(ctx, rig, pose, which):
        h = rig.arm[which][2]
        a = rig.hand_angle(which)
        if pose.action == "idle" and kind in ("sword", "cutlass", "club", "axe", "katana"):
            a = math.pi / 2 + 0.25          # held pointing down while resting
        elif pose.action in ("run", "walk") and kind != "club":
            a = a - 1.2
        ctx.translate(*h)
        ctx.rotate(a)
        if kind in ("sword", "katana", "cutlass"):
            curve = 3 if kind == "cutlass" else (1.2 if kind == "katana" else 0)
            L = length
            ctx.move_to(4, -2.2)
            ctx.curve_to(L * 0.5, -2.8 - curve, L * 0.9, -2.8 - curve, L + 4, -curve * 1.3)
            ctx.curve_to(L * 0.9, 2.0 - curve * 0.5, L * 0.5, 2.4 - curve * 0.4, 4, 2.2)
            ctx.close_path()
            fill_stroke(ctx, colour, 1.8, shadow=shade(colour, 0.25), shadow_off=(0, 1.2))
            line(ctx, [(6, -0.3), (L * 0.8, -0.5 - curve * 0.8)], 0.9, light(colour, 0.6))
            guard = "#d9a93a" if kind != "katana" else "#2b2330"
            ctx.rectangle(2, -6, 3, 12) if kind != "katana" else ellipse_path(ctx, 3.5, 0, 1.8, 4.5)
            fill_stroke(ctx, guard, 1.5)
            line(ctx, [(-7, 0), (2, 0)], 5.5)
            line(ctx, [(-7, 0), (2, 0)], 3.2, "#6b3f2a" if kind != "katana" else "#d8283a")
        elif kind == "club":
            blob(ctx, [(-6, -2), (10, -3.5), (24, -6.5), (30, -3), (30, 4), (24, 6.5), (10, 3.5), (-6, 2)],
                 colour, 2.0, shade_col=shade(colour, 0.3), off=(0, 2))
            for x, y in ((20, -3), (25, 2), (16, 1)):
                ellipse(ctx, x, y, 1.3, 1.0, shade(colour, 0.4), 0)
        elif kind == "axe":
            line(ctx, [(-6, 0), (length, 0)], 5.2)
            line(ctx, [(-6, 0), (length, 0)], 3.0, "#7a4a2c")
            blob(ctx, [(length - 8, -1), (length - 10, -10), (length - 2, -13), (length + 2, -6), (length + 1, -1)],
                 colour, 1.8, shade_col=shade(colour, 0.3), off=(1, 1))
        elif kind == "blades":
            for d in (-2.2, 0, 2.2):
                poly(ctx, [(2, d - 0.8), (length, d * 1.8 - 0.3), (2, d + 0.8)], colour, 1.2)
        elif kind == "hook":
            pass
    return grip


def held(kind, which="f", **kw):
    g = weapon(kind, **kw)
    return Acc(**{"grip_" + which: lambda ctx, rig, pose: g(ctx, rig, pose, which)})


def shield(face="#3a66c9", rim="#d9a93a", emblem="#f2ede0"):
    def hand_b(ctx, rig, pose):
        h = rig.arm["b"][2]
        ctx.translate(h[0] + (2 if side(pose) else -3), h[1] - 4)
        if side(pose):
            ctx.scale(0.55, 1)
        pts = [(-10, -11), (10, -11), (11, 0), (6, 9), (0, 13), (-6, 9), (-11, 0)]
        blob(ctx, pts, rim, 2.2)
        ctx.scale(0.78, 0.78)
        blob(ctx, pts, face, 1.5, shade_col=shade(face, 0.3), off=(2, 2))
        ctx.rectangle(-1.8, -8, 3.6, 16)
        ctx.rectangle(-7, -3, 14, 3.6)
        ctx.set_source_rgba(*rgb(emblem))
        ctx.fill()
    return Acc(hand_b=hand_b)


def back_katana():
    def behind(ctx, rig, pose):
        ctx.rotate(pose.lean)
        g = rig.g
        ctx.translate(-4 if side(pose) else 4, g["neck"][1] + 12)
        ctx.rotate(-0.75 if side(pose) else 0.95)
        line(ctx, [(0, -24), (0, 12)], 6.5)
        line(ctx, [(0, -24), (0, 12)], 4.0, "#2b2330")
        line(ctx, [(0, -24), (0, -14)], 4.0, "#d8283a")
        ellipse(ctx, 0, -13, 4, 1.5, "#d9a93a", 1.3)
    return Acc(behind=behind)


def shoulder_cannon():
    def behind_lean(ctx, rig, pose):
        sh = rig.g["sh_b"]
        ctx.translate(sh[0] - (2 if side(pose) else 0), sh[1] - 7)
        ctx.rotate(-0.15)
        ctx.rectangle(-2, -3.5, 15, 7)
        fill_stroke(ctx, "#7d818c", 1.8, shadow="#5d616c", shadow_off=(0, 2))
        ellipse(ctx, 0, 1, 5.5, 5.5, "#9a9ea8", 1.8)
        if pose.fx and pose.cannon:
            ellipse(ctx, 20, -0.5, 5 + pose.fx * 1.5, 5 + pose.fx * 1.5, "#5fd0ff", 1.8)
            ellipse(ctx, 20, -0.5, 2.5, 2.5, "#ffffff", 0)
        for s in (-1.8, 0, 1.8):
            ellipse(ctx, 14 + s * 0.3, s, 0.8, 0.8, "#ff4a2b", 0)
    return Acc(behind_lean=behind_lean)


def net_shirt(colour="#1e1a22"):
    def torso(ctx, rig, pose):
        rig.torso_path(ctx, pose)
        ctx.clip()
        ctx.set_source_rgba(*rgb(colour))
        ctx.set_line_width(0.9)
        for i in range(-8, 9):
            ctx.move_to(i * 4 - 20, -30)
            ctx.line_to(i * 4 + 20, 10)
            ctx.move_to(i * 4 + 20, -30)
            ctx.line_to(i * 4 - 20, 10)
        ctx.stroke()
    return Acc(torso=torso)


def loincloth(colour):
    def over_torso(ctx, rig, pose):
        pts = [(-13, -5), (13, -5), (11, 8), (4, 6), (0, 11), (-5, 6), (-11, 8)]
        if side(pose):
            pts = [(-11, -5), (11, -5), (10, 7), (3, 6), (-1, 10), (-6, 6), (-10, 7)]
        blob(ctx, pts, colour, 2.0, shade_col=shade(colour, 0.3), off=(2, 1))
        ctx.rectangle(-14, -7, 28, 3.5)
        fill_stroke(ctx, shade(colour, 0.4), 1.4)
    return Acc(over_torso=over_torso)


def shaggy_hair(colour, beard_too=False):
    def head_front(ctx, rig, pose):
        L = rig.L
        dx = -3 if side(pose) else 0
        pts = []
        n = 9
        for i in range(n + 1):
            a = math.pi * (0.95 + 1.1 * i / n)
            r = 1.1 + (0.18 if i % 2 else 0.02)
            pts.append((dx + math.cos(a) * L.head_rx * r, math.sin(a) * L.head_ry * r - 2))
        pts += [(L.head_rx * 0.7 + dx, -6), (6 + dx, -9), (0 + dx, -5), (-7 + dx, -9), (-L.head_rx * 0.75 + dx, -5)]
        blob(ctx, pts, colour, 2.2, shade_col=shade(colour, 0.25), off=(2, 2))
    return Acc(head_front=head_front)


def tall_tuft(colour):
    """The wild upright hair of a troll doll."""
    def head_back(ctx, rig, pose):
        L = rig.L
        sw = math.sin(pose.t * math.tau) * 2.5 - (6 if pose.action == "run" else 0)
        pts = [(-12, -12), (-19 + sw * 0.3, -30), (-13 + sw * 0.7, -41), (-4 + sw, -47), (6 + sw, -45),
               (15 + sw * 0.7, -38), (19 + sw * 0.3, -28), (12, -12)]
        blob(ctx, pts, colour, 2.3, shade_col=shade(colour, 0.28), off=(3, 0))
        for x in (-6, 0, 6):
            line(ctx, [(x, -20), (x * 0.8 + sw * 0.8, -38)], 1.3, shade(colour, 0.35))
    return Acc(head_back=head_back)


def z_emblem(ctx):
    pts = [(0, -7.5), (8, -3), (6, 6), (0, 8.5), (-6, 6), (-8, -3)]
    blob(ctx, pts, "#ffd23f", 1.8)
    line(ctx, [(-3.6, -2.8), (3.6, -2.8), (-3.6, 4.2), (3.6, 4.2)], 2.0, "#d8283a")


def cross_emblem(colour):
    def draw(ctx):
        ctx.rectangle(-1.8, -6, 3.6, 13)
        ctx.rectangle(-5.5, -2.5, 11, 3.6)
        ctx.set_source_rgba(*rgb(colour))
        ctx.fill()
    return draw


def tabard(colour, trim="#d9a93a", mark=None):
    def torso(ctx, rig, pose):
        L = rig.L
        h = L.torso_h * (1 + pose.breath)
        w = 13 if not side(pose) else 10
        x0 = 0 if not side(pose) else 2
        pts = [(x0 - w / 2, -h + 1), (x0 + w / 2, -h + 1), (x0 + w / 2 + 1, 6), (x0 - w / 2 - 1, 6)]
        poly(ctx, pts, colour, 1.8, shade_col=shade(colour, 0.3), off=(2, 0))
        if mark:
            ctx.translate(x0, -h * 0.55)
            mark(ctx)
    return Acc(over_torso=torso)


def antennae(stalk, ball="#ffd84a"):
    def head_back(ctx, rig, pose):
        L = rig.L
        wob = math.sin(pose.t * math.tau * (2 if pose.action in ("run", "walk") else 1))
        bases = [(-7, -L.head_ry + 3), (7, -L.head_ry + 3)] if not side(pose) else [(-4, -L.head_ry + 3), (4, -L.head_ry + 3)]
        tips = [(-13 - wob * 1.5, -L.head_ry - 13), (13 - wob * 1.5, -L.head_ry - 13)]
        if side(pose):
            drift = -7 if pose.action == "run" else -2
            tips = [(-8 + drift - wob, -L.head_ry - 12 + abs(drift) * 0.3), (8 + drift - wob, -L.head_ry - 13)]
        if pose.antenna_droop:
            tips = [(b[0] + (b[0] * 1.2), b[1] - 4) for b in bases]
        if pose.antenna_pinch:
            tips = [(-2.5, -L.head_ry - 12), (2.5, -L.head_ry - 12)]
        for b, tp in zip(bases, tips):
            mid = ((b[0] + tp[0]) / 2 + (2 if tp[0] > 0 else -2) * 0, (b[1] + tp[1]) / 2 - 1)
            line(ctx, [b, mid, tp], 5.0, smooth=True)
            line(ctx, [b, mid, tp], 2.6, stalk, smooth=True)
            glow = pose.antenna_glow
            if glow:
                ellipse_path(ctx, tp[0], tp[1], 7, 7)
                ctx.set_source_rgba(*rgb("#fff27a", 0.45))
                ctx.fill()
            ellipse(ctx, tp[0], tp[1], 3.6, 3.6, ball, 1.8, shade_col=shade(ball, 0.25), off=(1, 1))
            ellipse(ctx, tp[0] - 1.1, tp[1] - 1.1, 1.0, 1.0, "#ffffff", 0)
    return Acc(head_back=head_back)
