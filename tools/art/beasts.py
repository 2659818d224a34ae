"""Heroes that are not plain bipeds: wraiths, snowman, candy, cat, dog, bird."""
import math
from PIL import Image
from gfx import INK, rgb, shade, light, mix, ellipse, ellipse_path, fill_stroke, smooth_path, limb, line, blob, poly
from rig import draw_eye, draw_mouth, Look
import anim
from anim import TAU
from cast import Hero


def _look(**kw):
    L = Look(**kw)
    L["view_side"] = False
    return L


# ================================================================== wraiths

class Wraith(Hero):
    def __init__(self, index, name, folder, robe, trim, eyes, hands, scythe=False, stills=False):
        super().__init__(index, name, folder, "wraith", 2.0, 1, 15)
        self.robe, self.trim, self.eyes, self.hands = robe, trim, eyes, hands
        self.scythe, self.stills = scythe, stills

    def draw(self, ctx, t, mode):
        bob = 3.0 * math.sin(TAU * t)
        move = 1.0 if mode == "move" else 0.0
        lean = 0.22 * move + (-0.05 if mode == "over" else 0)
        ctx.translate(64, 60 + bob + (14 if mode == "over" else 0))
        ctx.rotate(lean)
        w = math.sin(TAU * t)
        if self.scythe and mode != "over":
            self.draw_scythe(ctx, t, mode)
        # arms behind (far arm)
        self.arm(ctx, -1, t, mode, far=True)
        # robe
        trail = -14 * move
        pts = [(1, -44), (17, -33), (24, -8), (27, 20), (29 + trail * 0.3, 44)]
        n = 7
        for i in range(n + 1):
            u = i / n
            x = 29 - 58 * u + trail * (0.3 + 0.7 * u)
            y = (44 if i % 2 == 0 else 33) + 3 * math.sin(TAU * t + u * 5) - (6 * move * u)
            pts.append((x, y))
        pts += [(-27, 20), (-24, -8), (-17, -33)]
        if mode == "over":
            pts = [(x * 1.05, y * 0.8 + 6) for x, y in pts]
        blob(ctx, pts, self.robe, 2.5, shade_col=shade(self.robe, 0.32), off=(4, 3))
        # a band of trim along the hem
        line(ctx, [(-20, 22), (-6, 26), (8, 26), (22, 22)], 2.0, self.trim, smooth=True)
        # hood opening with the glowing eyes
        hy = -20 if mode != "over" else -12
        ellipse(ctx, 1 + 2 * move, hy, 13.5, 12.5, "#120d18", 2.2)
        ctx.arc(1 + 2 * move, hy, 15.5, math.pi * 1.05, math.pi * 1.95)
        ctx.set_source_rgba(*rgb(self.trim))
        ctx.set_line_width(2.4)
        ctx.stroke()
        ex = 1 + 4 * move
        for s in (-1, 1):
            x = ex + s * 5.5
            if mode == "over":
                ctx.arc(x, hy + 1, 3.2, math.pi * 1.15, math.pi * 1.85)
                ctx.set_source_rgba(*rgb(self.eyes))
                ctx.set_line_width(2.0)
                ctx.stroke()
                continue
            blink = 0.70 <= t < 0.80 and mode == "idle"
            if blink:
                line(ctx, [(x - 3, hy), (x + 3, hy)], 1.6, self.eyes)
            else:
                big = 1.3 if mode == "start" else 1.0
                ctx.save()
                ctx.translate(x, hy)
                ctx.rotate(-s * 0.35)
                ellipse(ctx, 0, 0, 3.4 * big, 2.3 * big, self.eyes, 0)
                ellipse(ctx, 0.4, 0.2, 1.4 * big, 1.2 * big, "#ffffff", 0)
                ctx.restore()
        # near arm
        self.arm(ctx, 1, t, mode)
        if mode == "over":
            # a little tear of ectoplasm
            blob(ctx, [(ex + 6, hy + 6), (ex + 8, hy + 11), (ex + 6, hy + 13), (ex + 4, hy + 11)], self.eyes, 1.4)

    def arm(self, ctx, s, t, mode, far=False):
        w = math.sin(TAU * t + (0 if s > 0 else 1.3))
        robe = shade(self.robe, 0.25) if far else self.robe
        if mode == "move":
            sh = (s * 14 + 4, -6)
            hand = (sh[0] + 22, sh[1] + 2 + 3 * w)
        elif mode == "start":
            sh = (s * 20, -8)
            hand = (s * 31, -34 + 2 * w)
        elif mode == "over":
            sh = (s * 18, 2)
            hand = (s * 22, 24)
        else:
            sh = (s * 20, -6)
            hand = (s * 30, 12 + 3 * w)
        mid = ((sh[0] + hand[0]) / 2, (sh[1] + hand[1]) / 2 + 3)
        limb(ctx, [sh, mid, hand], 11, robe, 2.3)
        ang = math.atan2(hand[1] - mid[1], hand[0] - mid[0])
        hcol = shade(self.hands, 0.2) if far else self.hands
        ctx.save()
        ctx.translate(*hand)
        ctx.rotate(ang)
        for k, da in enumerate((-0.5, 0, 0.5)):
            fl = 8 + 1.5 * math.sin(TAU * t * 2 + k)
            line(ctx, [(0, 0), (fl * math.cos(da), fl * math.sin(da))], 4.6)
            line(ctx, [(0, 0), (fl * math.cos(da), fl * math.sin(da))], 2.2, hcol)
        ellipse(ctx, 0, 0, 4, 4, hcol, 1.8)
        ctx.restore()
        if mode == "start" and not far:
            for hx in (hand[0], -hand[0]):
                ctx.save()
                ctx.translate(hx, hand[1] - 8)
                blob(ctx, [(0, -9), (4, -3), (5, 3), (0, 6), (-5, 3), (-4, -3)], self.trim, 1.8)
                blob(ctx, [(0, -4), (2, 0), (0, 3), (-2, 0)], "#ffffff", 0)
                ctx.restore()

    def draw_scythe(self, ctx, t, mode):
        ctx.save()
        ctx.translate(-26, 6)
        ctx.rotate(-0.2 + 0.05 * math.sin(TAU * t))
        line(ctx, [(0, -52), (0, 40)], 5.0)
        line(ctx, [(0, -52), (0, 40)], 2.8, "#6b4a36")
        blob(ctx, [(-1, -52), (18, -58), (34, -50), (40, -38), (28, -46), (12, -48), (0, -45)], "#d8dce6", 2.0,
             shade_col="#a7adba", off=(0, 2))
        ctx.restore()

    def outputs(self):
        f = lambda mode: (lambda ctx, t: self.draw(ctx, t, mode))
        right = self.frames(f("move"), 8)
        out = {
            "wraith_idle.gif": (self.frames(f("idle"), 8), [120] * 8),
            "wraith_right.gif": (right, [90] * 8),
            "wraith_left.gif": ([im.transpose(Image.FLIP_LEFT_RIGHT) for im in right], [90] * 8),
        }
        if self.stills:
            out["wraith_gamestart.png"] = self.frames(lambda ctx, t: self.draw(ctx, 0.25, "start"), 1)[0]
            out["wraith_gameover.png"] = self.frames(lambda ctx, t: self.draw(ctx, 0.0, "over"), 1)[0]
        return out


# ================================================================== snowman

class Snowman(Hero):
    def __init__(self):
        super().__init__(7, "Snowman", "snowman", "snowman", 2.0, 1, 5)

    def draw(self, ctx, t, mode):
        snow, snow_sh = "#f7fbff", "#c4d6ea"
        hop = 0.0
        lean = 0.0
        squash = 0.0
        punch = 0.0
        if mode == "run":
            ph = (t * 2) % 1.0
            hop = -12 * math.sin(math.pi * ph)
            squash = 0.08 * math.cos(math.pi * ph * 2) if ph < 0.15 or ph > 0.85 else -0.04
            lean = 0.18
        elif mode == "idle":
            lean = 0.05 * math.sin(TAU * t)
            squash = 0.02 * math.sin(TAU * t * 2)
        else:
            k = anim.keyed([(0, dict(p=0.0)), (0.2, dict(p=-0.4)), (0.4, dict(p=1.0)), (0.65, dict(p=1.0)),
                            (1.0, dict(p=0.0))], t)
            punch = k["p"]
            lean = 0.12 * max(punch, 0) - 0.06 * max(-punch, 0)
        ctx.translate(58, 124 + hop)
        ctx.scale(0.86, 0.86)
        if mode == "run" and hop > -1:
            anim.dust(ctx, -18, 0, (t * 2) % 1.0)
        ctx.scale(1 + squash, 1 - squash)
        if mode == "run":
            anim.speed_lines(ctx, -36, -60, 3, 13, t=t)
        ctx.rotate(lean)
        ellipse(ctx, 0, -22, 25, 22, snow, 2.5, shade_col=snow_sh, off=(3, 3))
        ellipse(ctx, 0, -57, 19, 17, snow, 2.5, shade_col=snow_sh, off=(3, 3))
        for y in (-63, -55, -47):
            ellipse(ctx, 2 if mode == "run" else 0, y, 2.3, 2.3, "#2b2330", 1.2)
        # stick arms
        wave = math.sin(TAU * t) * 0.15
        for s in (-1, 1):
            if s > 0 and mode == "click":
                ang = -0.35 + punch * 0.35
                reach = 24 + 10 * max(punch, 0)
            elif mode == "run":
                ang = (-0.9 if s < 0 else -0.2) + 0.3 * math.sin(TAU * t * 2)
                reach = 24
            else:
                ang = -0.45 + wave * s
                reach = 24
            sx, sy = s * 16, -58
            a = ang if s > 0 else math.pi - ang
            ex, ey = sx + math.cos(a) * reach, sy + math.sin(a) * reach
            line(ctx, [(sx, sy), (ex, ey)], 5.2)
            line(ctx, [(sx, sy), (ex, ey)], 2.8, "#7a4a2c")
            mx, my = sx + math.cos(a) * reach * 0.65, sy + math.sin(a) * reach * 0.65
            tw = a - 0.7 * s
            line(ctx, [(mx, my), (mx + math.cos(tw) * 8, my + math.sin(tw) * 8)], 4.2)
            line(ctx, [(mx, my), (mx + math.cos(tw) * 8, my + math.sin(tw) * 8)], 2.0, "#7a4a2c")
            ellipse(ctx, ex, ey, 4.5, 4.5, "#d8283a", 1.8)
            if s > 0 and mode == "click" and punch > 0.8:
                anim.impact(ctx, ex + 8, ey, 9 + 3 * (punch - 0.8) * 10, phase=t * 3)
        # scarf
        sway = math.sin(TAU * t) * 2 + (-8 if mode == "run" else 0)
        blob(ctx, [(-16, -76), (16, -76), (17, -70), (-16, -70)], "#d8283a", 2.0, shade_col="#a31d2c", off=(2, 0))
        poly(ctx, [(-8, -73), (-12 + sway, -54), (-5 + sway, -53), (-2, -72)], "#d8283a", 2.0)
        for y in (-66, -60):
            line(ctx, [(-10 + sway * 0.6, y), (-4 + sway * 0.6, y)], 1.8, "#ffffff")
        # head
        tilt = math.sin(TAU * t) * 0.06
        ctx.save()
        ctx.translate(0, -90)
        ctx.rotate(tilt)
        ellipse(ctx, 0, 0, 15, 14, snow, 2.5, shade_col=snow_sh, off=(2.5, 2.5))
        fx = 3 if mode != "idle" else 0
        L = _look(skin=snow)
        eyes = "closed" if (mode == "idle" and 0.7 <= t < 0.8) else ("angry" if mode == "click" else "dot")
        for s in (-1, 1):
            if eyes == "closed":
                draw_eye(ctx, fx + s * 5.5, -3, 3, 3.5, "closed", (0, 0), L)
            else:
                ellipse(ctx, fx + s * 5.5, -3, 2.4, 2.6, "#2b2330", 1.0)
                ellipse(ctx, fx + s * 5.5 - 0.8, -3.9, 0.7, 0.7, "#ffffff", 0)
                if eyes == "angry":
                    line(ctx, [(fx + s * 9, -8), (fx + s * 2.5, -5.5)], 2.0)
        poly(ctx, [(fx - 1, 0), (fx + 14 + (4 if mode == "run" else 0), 3), (fx - 1, 5)], "#f08a24", 1.8,
             shade_col="#cc6a12", off=(0, 1.5))
        for i in range(5):
            u = (i - 2) / 2.0
            ellipse(ctx, fx + u * 6, 8.5 + (1 - u * u) * 2.2 + (1.5 if mode == "click" and punch > 0.5 else 0), 1.2,
                    1.2, "#2b2330", 0)
        # top hat
        ctx.translate(-1, -11)
        ctx.rotate(-0.08 + (0.06 * math.sin(TAU * t * 2) if mode == "run" else 0))
        ctx.rectangle(-15, -2, 30, 4.5)
        fill_stroke(ctx, "#26222e", 2.0)
        ctx.rectangle(-10, -22, 20, 20)
        fill_stroke(ctx, "#26222e", 2.0, shadow="#17141c", shadow_off=(3, 0))
        ctx.rectangle(-10, -7, 20, 4)
        fill_stroke(ctx, "#d8283a", 1.5)
        ctx.restore()

    def outputs(self):
        f = lambda mode: (lambda ctx, t: self.draw(ctx, t, mode))
        run = self.frames(f("run"), 8)
        return {
            "snowman_idle.gif": (self.frames(f("idle"), 8), [130] * 8),
            "snowman_click.gif": (self.frames(f("click"), 8), self.click_durations(8)),
            "snowman_run_right.gif": (run, [80] * 8),
            "snowman_run_left.gif": ([im.transpose(Image.FLIP_LEFT_RIGHT) for im in run], [80] * 8),
        }


# ================================================================== candy

class Candy(Hero):
    def __init__(self):
        super().__init__(15, "Candy", "candy", "candy", 3.0, 1, 3)

    def draw(self, ctx, t, mode):
        body, stripe, wrap = "#ff5f8f", "#fff4f8", "#ffd1e4"
        hop = 0.0
        rot = 0.0
        sq = 0.0
        if mode == "run":
            ph = (t * 2) % 1.0
            hop = -14 * math.sin(math.pi * ph)
            rot = 0.25 + 0.1 * math.sin(TAU * t * 2)
            sq = 0.06 if ph < 0.12 else 0
        else:
            sq = 0.035 * math.sin(TAU * t)
            hop = -2.5 * max(0.0, math.sin(TAU * t))
        ctx.translate(64, 118 + hop)
        if mode == "run":
            anim.speed_lines(ctx, -40, -40, 3, 12, t=t)
            if hop > -2:
                anim.dust(ctx, -14, 0, (t * 2) % 1.0)
        # little legs
        ph = TAU * t * 2
        for s in (-1, 1):
            if mode == "run":
                a = 0.6 * math.sin(ph + (0 if s > 0 else math.pi))
            else:
                a = 0
            hx, hy = s * 9, -16
            fx, fy = hx + 13 * math.sin(a), hy + 13 * math.cos(a)
            limb(ctx, [(hx, hy), (fx, fy)], 5, "#ffffff", 2.0)
            ellipse(ctx, fx + 3, fy + 1, 6, 3.8, "#7b3fa0", 2.0)
        ctx.translate(0, -44)
        ctx.scale(1 + sq, 1 - sq)
        ctx.rotate(rot)
        flut = math.sin(TAU * t * 2) * 2.5
        for s in (-1, 1):
            ctx.save()
            ctx.scale(s, 1)
            pts = [(26, -4), (44, -18 - flut), (40, -8), (48, -2 + flut * 0.5), (41, 4), (45, 16 + flut),
                   (26, 5)]
            blob(ctx, pts, wrap, 2.2, shade_col=mix(wrap, "#e07aa8", 0.4), off=(0, 3))
            line(ctx, [(29, -1), (40, -10 - flut * 0.7)], 1.2, "#ffffff")
            ctx.rectangle(22, -6, 6, 12)
            fill_stroke(ctx, "#ff9cc0", 1.8)
            ctx.restore()
        ellipse_path(ctx, 0, 0, 28, 25)
        ctx.save()
        ctx.clip_preserve()
        ctx.set_source_rgba(*rgb(body))
        ctx.fill()
        ctx.set_source_rgba(*rgb(stripe))
        for i in range(-4, 5):
            x = i * 12 + (t * 12 if mode == "run" else 0)
            ctx.move_to(x - 4, -30)
            ctx.line_to(x + 2, -30)
            ctx.line_to(x - 12, 30)
            ctx.line_to(x - 18, 30)
            ctx.close_path()
        ctx.fill()
        ellipse_path(ctx, 4, 4, 28, 25)
        ctx.set_source_rgba(0.3, 0.05, 0.2, 0.18)
        ctx.rectangle(-40, -40, 80, 80)
        ctx.set_fill_rule(1)
        ctx.fill()
        ctx.restore()
        ellipse_path(ctx, 0, 0, 28, 25)
        ctx.set_source_rgba(*INK)
        ctx.set_line_width(2.5)
        ctx.stroke()
        ellipse(ctx, -12, -12, 5, 3, "#ffffff", 0, rot=-0.6)
        # face on a white patch so it reads over the stripes
        fx = 4 if mode == "run" else 0
        L = _look(skin="#ffffff", iris="#7b3fa0")
        ellipse(ctx, fx, 2, 17, 12, "#fff4f8", 1.8)
        eyes = "closed" if (mode == "idle" and 0.7 <= t < 0.8) else "open"
        for s in (-1, 1):
            draw_eye(ctx, fx + s * 7, 0, 3.4, 4.2, eyes, (0.6 if mode == "run" else 0, 0), L)
        draw_mouth(ctx, fx, 7.5, "grin" if mode == "run" else "smile", L, 4.5)
        for s in (-1, 1):
            ellipse_path(ctx, fx + s * 11.5, 5, 2.6, 1.5)
            ctx.set_source_rgba(*rgb("#ff6f7d", 0.6))
            ctx.fill()

    def outputs(self):
        f = lambda mode: (lambda ctx, t: self.draw(ctx, t, mode))
        run = self.frames(f("run"), 8)
        return {
            "candy_idle.gif": (self.frames(f("idle"), 8), [120] * 8),
            "candy_run_right.gif": (run, [80] * 8),
            "candy_run_left.gif": ([im.transpose(Image.FLIP_LEFT_RIGHT) for im in run], [80] * 8),
        }


# ================================================================== cat and dog

class Quad(Hero):
    def __init__(self, index, name, folder, kind, speed):
        super().__init__(index, name, folder, folder, 7.0, 2, speed)
        self.kind = kind
        if kind == "cat":
            self.fur, self.mark, self.belly, self.iris = "#f39c3d", "#c8641f", "#fff6ea", "#5cc24a"
        else:
            self.fur, self.mark, self.belly, self.iris = "#d9a066", "#7a4a2c", "#fff6ea", "#4a2e1e"

    # ---------------------------------------------------------- sitting, facing us
    def sit(self, ctx, t, mode):
        cat = self.kind == "cat"
        b = math.sin(TAU * t)
        k = anim.keyed([(0, dict(p=0.0)), (0.2, dict(p=-0.3)), (0.42, dict(p=1.0)), (0.66, dict(p=1.0)),
                        (1.0, dict(p=0.0))], t)["p"] if mode == "click" else 0.0
        ctx.translate(58, 122)
        ctx.scale(1.25, 1.25)
        lean = 0.1 * max(k, 0)
        ctx.rotate(lean)
        # tail
        sw = 6 * math.sin(TAU * t * (1 if cat else 3))
        tail = [(12, -6), (32, -10 + sw * 0.3), (38 + sw * 0.5, -28 + sw), (32 + sw, -44 + sw)] if cat else \
               [(12, -8), (24, -14), (32 + sw, -28), (30 + sw * 1.4, -36)]
        line(ctx, tail, 9.5 if cat else 8, smooth=True)
        line(ctx, tail, 5.5 if cat else 4.0, self.fur, smooth=True)
        if cat:
            ellipse(ctx, tail[-1][0], tail[-1][1], 3.2, 3.2, self.mark, 0)
        breath = 1 + 0.02 * b
        ctx.save()
        ctx.scale(1, breath)
        blob(ctx, [(-16, 0), (-21, -16), (-13, -38), (13, -38), (21, -16), (16, 0)], self.fur, 2.4,
             shade_col=shade(self.fur, 0.2), off=(3, 0))
        ellipse(ctx, 0, -24, 8, 11, self.belly, 0)
        for s in (-1, 1):
            ellipse(ctx, s * 14, -8, 10, 9, self.fur, 2.2, shade_col=shade(self.fur, 0.2), off=(2, 2))
            ellipse(ctx, s * 19, -1, 6, 3.5, self.fur, 2.0)
        ctx.restore()
        # front legs: the right one swipes on a click
        for s in (-1, 1):
            top = (s * 6, -30 * breath)
            if s > 0 and mode == "click":
                a = -0.2 + 1.9 * max(k, 0) - 0.4 * max(-k, 0)
                paw = (top[0] + 22 * math.sin(a), top[1] + 22 * math.cos(a) * (1 if a < 1.6 else 1))
            else:
                paw = (s * 6.5, -1.5)
            limb(ctx, [top, paw], 7.5, self.fur, 2.0)
            ellipse(ctx, paw[0], paw[1], 5, 3.8, self.belly, 2.0)
            if s > 0 and mode == "click" and k > 0.6:
                for dy in (-2.5, 0, 2.5):
                    line(ctx, [(paw[0] + 4, paw[1] + dy), (paw[0] + 8, paw[1] + dy * 1.4)], 1.3)
                anim.impact(ctx, paw[0] + 13, paw[1], 8 + 6 * (k - 0.6), phase=t * 4)
        # head
        ctx.save()
        ctx.translate(0, -54 * breath - 1.0 * b)
        ctx.rotate(0.05 * math.sin(TAU * t) if mode == "idle" else -0.08 * max(k, 0))
        if cat:
            for s in (-1, 1):
                twitch = 2 if (s > 0 and 0.4 < t < 0.5 and mode == "idle") else 0
                poly(ctx, [(s * 6, -14), (s * (17 + twitch), -30 + twitch), (s * 21, -9)], self.fur, 2.2)
                poly(ctx, [(s * 9, -14), (s * (16.5 + twitch), -25 + twitch), (s * 18, -12)], "#ff9fb5", 0)
        else:
            for s in (-1, 1):
                blob(ctx, [(s * 13, -14), (s * 24, -10), (s * 27, 6 + 1.5 * b), (s * 21, 12 + 1.5 * b), (s * 15, 2)],
                     self.mark, 2.2)
        ellipse(ctx, 0, 0, 21 if cat else 19, 17.5, self.fur, 2.4, shade_col=shade(self.fur, 0.18), off=(2.5, 2.5))
        if cat:
            for x in (-5, 0, 5):
                line(ctx, [(x, -16), (x * 0.8, -10)], 2.0, self.mark)
        else:
            blob(ctx, [(-6, -17), (2, -17), (6, -8), (0, -2), (-8, -6)], self.mark, 0)
        L = _look(skin=self.fur, iris=self.iris)
        eyes = "closed" if (mode == "idle" and 0.7 <= t < 0.8) else ("angry" if mode == "click" else "open")
        for s in (-1, 1):
            draw_eye(ctx, s * 8.5, -2, 4.4, 5.2, eyes, (0.3 if mode == "click" else 0, 0), L, flip=s)
            if cat and eyes in ("open", "angry"):
                ellipse(ctx, s * 8.5 + (0.5 if mode == "click" else 0), -1.5, 1.0, 3.2, "#120c16", 0)
        # muzzle
        for s in (-1, 1):
            ellipse(ctx, s * 3.8, 7, 5, 4, self.belly, 1.6)
        if cat:
            poly(ctx, [(-2.2, 3.2), (2.2, 3.2), (0, 5.6)], "#ff7f9f", 1.2)
            if mode == "click":
                draw_mouth(ctx, 0, 9.5, "open", L, 4)
            for s in (-1, 1):
                for dy in (-1.5, 1.5):
                    line(ctx, [(s * 9, 7 + dy), (s * 19, 6 + dy * 2)], 1.1)
        else:
            ellipse(ctx, 0, 3.8, 3.6, 2.6, "#231a26", 1.0)
            if mode == "click":
                draw_mouth(ctx, 0, 10, "shout", L, 5)
            else:
                pant = 1.5 * max(0, math.sin(TAU * t * 2))
                blob(ctx, [(-2.5, 9), (2.5, 9), (3, 14 + pant), (0, 16 + pant), (-3, 14 + pant)], "#ff6f8a", 1.6)
                line(ctx, [(0, 10), (0, 13 + pant)], 1.0, "#c94463")
        ctx.restore()
        if not cat:
            blob(ctx, [(-11, -39), (11, -39), (12, -35), (-12, -35)], "#d8283a", 1.8)
            ellipse(ctx, 0, -33, 2.6, 2.6, "#f2c23a", 1.4)

    # ---------------------------------------------------------- galloping, side view
    def gallop(self, ctx, t):
        cat = self.kind == "cat"
        ph = TAU * t
        ctx.translate(64, 112)
        ctx.scale(1.22, 1.22)
        anim.speed_lines(ctx, -36, -46, 3, 11, t=t)
        if 0.1 < (t % 0.5) < 0.4:
            anim.dust(ctx, -22, 0, (t * 2) % 1.0)
        bob = -3 * abs(math.sin(ph))
        pitch = 0.1 * math.sin(ph)
        ctx.translate(0, bob)
        ctx.rotate(pitch)

        def leg(hip, a1, a2, col, far):
            k = (hip[0] + 10 * math.sin(a1), hip[1] + 10 * math.cos(a1))
            f = (k[0] + 11 * math.sin(a1 - a2), k[1] + 11 * math.cos(a1 - a2))
            c = shade(col, 0.25) if far else col
            limb(ctx, [hip, k, f], 6.5, c, 2.0)
            ellipse(ctx, f[0] + 1.5, f[1] + 1, 4, 2.8, shade(self.belly, 0.2) if far else self.belly, 1.6)

        fr = (16, -30)
        bk = (-17, -30)
        leg(fr, 0.9 * math.sin(ph + 0.5), -0.4, self.fur, True)
        leg(bk, -0.9 * math.sin(ph + 0.5), 0.6, self.fur, True)
        # tail streaming back
        sw = 4 * math.sin(ph * (1 if cat else 2))
        tail = [(-24, -38), (-36, -42 + sw * 0.5), (-46, -50 + sw), (-50, -60 + sw)] if cat else \
               [(-24, -38), (-33, -46 + sw), (-36, -54 + sw)]
        line(ctx, tail, 9.5 if cat else 8, smooth=True)
        line(ctx, tail, 5.5 if cat else 4, self.fur, smooth=True)
        ellipse(ctx, 0, -36, 27, 12.5, self.fur, 2.4, shade_col=shade(self.fur, 0.2), off=(0, 3))
        ellipse(ctx, 4, -30, 14, 5, self.belly, 0)
        if cat:
            for x in (-14, -6, 2):
                line(ctx, [(x, -48), (x - 2, -40)], 2.0, self.mark)
        else:
            ellipse(ctx, -8, -42, 9, 5, self.mark, 0)
        leg(fr, 0.9 * math.sin(ph), -0.4, self.fur, False)
        leg(bk, -0.9 * math.sin(ph), 0.6, self.fur, False)
        # head in profile
        ctx.save()
        ctx.translate(28, -50)
        ctx.rotate(-pitch * 0.8)
        if cat:
            poly(ctx, [(-9, -8), (-10, -22), (0, -11)], self.fur, 2.0)
            poly(ctx, [(-1, -10), (4, -23), (9, -8)], self.fur, 2.0)
            poly(ctx, [(1, -11), (4, -19), (7, -10)], "#ff9fb5", 0)
        ellipse(ctx, 0, 0, 14, 12.5, self.fur, 2.3, shade_col=shade(self.fur, 0.18), off=(-2, 2))
        if not cat:
            blob(ctx, [(-10, -10), (-2, -12), (0, -4), (-6, 12 + 2 * math.sin(ph)), (-12, 8)], self.mark, 2.0)
        ellipse(ctx, 11 if cat else 13, 4, 7 if cat else 9, 5.5, self.belly, 2.0)
        ellipse(ctx, 17 if cat else 21, 1.5, 2.2, 1.8, "#ff7f9f" if cat else "#231a26", 1.0)
        L = _look(skin=self.fur, iris=self.iris)
        L["view_side"] = True
        draw_eye(ctx, 6, -3, 3.6, 4.4, "open", (0.6, 0), L)
        if cat:
            ellipse(ctx, 7.2, -2.5, 0.8, 2.6, "#120c16", 0)
            for dy in (-1, 1.5):
                line(ctx, [(14, 5 + dy), (24, 4 + dy * 2)], 1.1)
        else:
            blob(ctx, [(12, 8), (16, 8), (15, 15 + 2 * math.sin(ph * 2)), (12, 14)], "#ff6f8a", 1.6)
        ctx.restore()
        if not cat:
            blob(ctx, [(16, -46), (22, -50), (25, -44), (19, -40)], "#d8283a", 1.6)

    def outputs(self):
        run = self.frames(lambda ctx, t: self.gallop(ctx, t), 8)
        pre = self.prefix
        return {
            pre + "_idle.gif": (self.frames(lambda ctx, t: self.sit(ctx, t, "idle"), 8), [140] * 8),
            pre + "_click.gif": (self.frames(lambda ctx, t: self.sit(ctx, t, "click"), 8), self.click_durations(8)),
            pre + "_run_right.gif": (run, [70] * 8),
            pre + "_run_left.gif": ([im.transpose(Image.FLIP_LEFT_RIGHT) for im in run], [70] * 8),
        }


# ================================================================== bird

class Bird(Hero):
    def __init__(self):
        super().__init__(16, "Bird", "bird", "bird", 7.0, 2, 1)
        self.body, self.belly, self.beak = "#3d8ff0", "#fff3d6", "#ffa21f"

    def wing(self, ctx, ang, col, far=False):
        ctx.save()
        ctx.rotate(ang)
        c = shade(col, 0.25) if far else col
        blob(ctx, [(0, -4), (-10, -9), (-28, -10), (-34, -4), (-30, 1), (-22, 3), (-26, 7), (-12, 6), (0, 4)],
             c, 2.2, shade_col=shade(c, 0.25), off=(0, 2))
        for x in (-16, -23):
            line(ctx, [(x, -4), (x - 4, 2)], 1.2, shade(c, 0.4))
        ctx.restore()

    def draw(self, ctx, t, mode):
        fly = mode == "run"
        ph = TAU * t
        if fly:
            ctx.translate(62, 66 + 5 * math.sin(ph))
            ctx.scale(1.4, 1.4)
            anim.speed_lines(ctx, -40, 0, 3, 12, t=t)
            ctx.rotate(0.12)
        else:
            hop = -4 * max(0.0, math.sin(ph * 2)) if mode == "idle" and t >= 0.5 else 0.0
            ctx.translate(58, 84 + hop)
            ctx.scale(1.4, 1.4)
        k = anim.keyed([(0, dict(p=0.0)), (0.2, dict(p=-0.4)), (0.42, dict(p=1.0)), (0.66, dict(p=1.0)),
                        (1.0, dict(p=0.0))], t)["p"] if mode == "click" else 0.0
        flap = math.sin(ph * 2) if fly else 0
        if fly:
            ctx.save()
            ctx.translate(-2, -10)
            self.wing(ctx, -1.9 + 1.5 * flap, self.body, far=True)
            ctx.restore()
        else:
            for s in (-4, 5):
                line(ctx, [(s, 16), (s, 24)], 4.2)
                line(ctx, [(s, 16), (s, 24)], 2.0, self.beak)
                for d in (-3.5, 0, 3.5):
                    line(ctx, [(s, 24), (s + d, 26)], 3.2)
                    line(ctx, [(s, 24), (s + d, 26)], 1.4, self.beak)
        # tail feathers
        tw = 2 * math.sin(ph * 2)
        blob(ctx, [(-20, -2), (-36, -12 + tw), (-38, -4 + tw), (-35, 4 + tw), (-20, 6)], shade(self.body, 0.2), 2.2)
        # crest
        lean = 0.25 * max(k, 0) - 0.1 * max(-k, 0)
        ctx.save()
        ctx.rotate(lean)
        for i, (x, h) in enumerate(((-2, 14), (3, 17), (8, 13))):
            blob(ctx, [(x - 3, -19), (x + 1 - 5, -19 - h), (x + 3, -19)], self.body, 2.0)
        ellipse(ctx, 0, 0, 23, 21, self.body, 2.5, shade_col=shade(self.body, 0.22), off=(2.5, 3))
        ellipse(ctx, 5, 7, 14, 12, self.belly, 0)
        L = _look(skin=self.body, iris="#2a1e16")
        L["view_side"] = True
        eyes = "closed" if (mode == "idle" and 0.7 <= t < 0.8) else ("angry" if mode == "click" else "open")
        draw_eye(ctx, 3, -7, 3.6, 4.3, eyes, (0.5, 0), L, far=True, flip=-1)
        draw_eye(ctx, 13, -6, 4.2, 5.0, eyes, (0.5, 0), L, flip=1)
        ellipse_path(ctx, 13, 1.5, 2.8, 1.5)
        ctx.set_source_rgba(*rgb("#ff6f7d", 0.5))
        ctx.fill()
        # beak: opens on the peck
        bx = 19 + 6 * max(k, 0)
        open_ = 3.0 if k > 0.6 else 0.0
        poly(ctx, [(bx - 3, -5), (bx + 10, -1 - open_ * 0.3), (bx - 3, 1)], self.beak, 2.0)
        poly(ctx, [(bx - 3, 1), (bx + 7, 1.5 + open_), (bx - 3, 4.5)], shade(self.beak, 0.15), 2.0)
        if k > 0.6:
            anim.impact(ctx, bx + 16, -1, 7 + 6 * (k - 0.6), phase=t * 4)
        ctx.restore()
        if fly:
            ctx.translate(-2, -4)
            self.wing(ctx, -1.7 + 1.6 * flap, self.body)
        else:
            ctx.translate(-4, -1)
            self.wing(ctx, -2.7 - (0.5 if mode == "click" and k > 0.5 else 0.12 * math.sin(ph)), self.body)

    def outputs(self):
        run = self.frames(lambda ctx, t: self.draw(ctx, t, "run"), 8)
        return {
            "bird_idle.gif": (self.frames(lambda ctx, t: self.draw(ctx, t, "idle"), 8), [120] * 8),
            "bird_click.gif": (self.frames(lambda ctx, t: self.draw(ctx, t, "click"), 8), self.click_durations(8)),
            "bird_run_right.gif": (run, [70] * 8),
            "bird_run_left.gif": ([im.transpose(Image.FLIP_LEFT_RIGHT) for im in run], [70] * 8),
        }


def beast_cast():
    return [
        Wraith(1, "Wraith Emerald", "wraith", "#1f7a5c", "#5cf0b0", "#a6ffcf", "#d7fbe8", stills=True),
        Wraith(2, "Wraith Purple", "wraith_purple", "#5b2d8a", "#c77dff", "#ffb3ff", "#eedcff", scythe=True),
        Quad(3, "Cat", "cat", "cat", 5),
        Quad(4, "Dog", "dog", "dog", 7),
        Snowman(),
        Candy(),
        Bird(),
    ]
