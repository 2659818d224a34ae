"""The roster: who each hero is and which files it gets."""
import math
from PIL import Image
from gfx import INK, rgb, shade, light, ellipse, line, poly, blob
from rig import Biped, Look, Pose
import anim
import parts as P

CANVAS = (128, 128)
HIP = (62, 98)
HERO_SCALE = 1.14


class Hero:
    canvas = CANVAS

    def __init__(self, index, name, folder, prefix, size, mult, speed):
        self.index, self.name, self.folder, self.prefix = index, name, folder, prefix
        self.size, self.mult, self.speed = size, mult, speed

    @property
    def px(self):
        """Pixels per design unit: the scene shows px / 10 * size * multiplier."""
        return 10.0 / (self.size * self.mult)

    def frames(self, draw, n, flip=False):
        return anim.render(draw, n, self.canvas, self.px, flip)

    def click_durations(self, n):
        # the scene plays the punch at `speed` times; keep it near 45 ms a frame on screen
        return [45 * self.speed] * n


class BipedHero(Hero):
    def __init__(self, index, name, folder, prefix, size, mult, speed, look, acc, weapon_reach=0.0,
                 idle_kw=None, run_kw=None, click_kw=None, extra_clicks=None, hip_x=HIP[0]):
        super().__init__(index, name, folder, prefix, size, mult, speed)
        self.rig = Biped(look, [P.RUN_FX] + list(acc) + [P.PUNCH_FX])
        self.rig.reach = weapon_reach
        if weapon_reach:
            self.canvas = (CANVAS[0] + 20, CANVAS[1])   # room for the blade and its hit
        self.idle_kw = idle_kw or {}
        self.run_kw = run_kw or {}
        self.click_kw = click_kw or {}
        self.extra_clicks = extra_clicks or {}
        self.hip = (hip_x, HIP[1])   # heroes with a long weapon stand further left

    def draw_pose(self, pose_fn):
        def d(ctx, t):
            ctx.translate(*self.hip)
            ctx.scale(HERO_SCALE, HERO_SCALE)
            self.rig.draw(ctx, pose_fn(t))
        return d

    def idle(self, t):
        return anim.idle(t, **self.idle_kw)

    def run(self, t):
        return anim.run(t, **self.run_kw)

    def click(self, t):
        p = anim.punch(t, **self.click_kw)
        if self.rig.reach:
            p["stretch"] = 1 + (p.stretch - 1) * 0.25   # the weapon gives the reach
        return p

    def outputs(self):
        pre = self.prefix
        run = self.frames(self.draw_pose(self.run), 8)
        out = {
            pre + "_idle.gif": (self.frames(self.draw_pose(self.idle), 8), [130] * 8),
            pre + "_click.gif": (self.frames(self.draw_pose(self.click), 8), self.click_durations(8)),
            pre + "_run_right.gif": (run, [75] * 8),
            pre + "_run_left.gif": ([f.transpose(Image.FLIP_LEFT_RIGHT) for f in run], [75] * 8),
        }
        for name, kw in self.extra_clicks.items():
            pose = (lambda kw: lambda t: Pose(**dict(self.click(t), **kw)))(kw)
            out[name] = (self.frames(self.draw_pose(pose), 8), self.click_durations(8))
        return out


def biped_cast():
    heroes = []
    # 5 knight: silver plate, blue tabard, plumed helm, sword and shield
    steel = "#c3c9d4"
    heroes.append(BipedHero(
        5, "Knight", "knight", "knight", 10.0, 1, 3,
        Look(skin="#f2c7a0", shirt=steel, sleeve=steel, glove="#9aa2b0", pants="#8d95a4", boots="#8d95a4",
             belt="#6b4a2a"),
        [P.tabard("#2f63c8", mark=P.cross_emblem("#ffd23f")), P.knight_helm(steel, "#e0394a"),
         P.shield(), P.held("sword", length=22), P.shoulder_pads("#aab1be")], weapon_reach=22, hip_x=50))
    # 12 knight 2: black steel, horned great helm, red tabard, battle axe
    dark = "#565b69"
    heroes.append(BipedHero(
        12, "Knight 2", "knight_2", "knight_2", 4.0, 1, 3,
        Look(skin="#f2c7a0", shirt=dark, sleeve=dark, glove="#3c404b", pants="#3c404b", boots="#2e313a",
             belt="#d9a93a"),
        [P.cape("#9c1f2e", 34, 28), P.tabard("#b3263a", "#d9a93a", mark=None), P.great_helm(dark),
         P.held("axe", colour="#d5dae3", length=20), P.shoulder_pads("#444854", spikes=True)], weapon_reach=16, hip_x=54))
    # 6 pirate: tricorn, eyepatch, black beard, striped shirt, cutlass
    heroes.append(BipedHero(
        6, "Pirate", "pirate", "pirate", 4.0, 1, 3,
        Look(skin="#f0c19a", shirt="#f4efe6", sleeve="#f4efe6", glove=None, pants="#3b4a6b", boots="#3a2a22",
             belt="#c7323e"),
        [P.stripes("#c7323e", 4), P.beard("#2b2020"), P.eyepatch(), P.tricorn(),
         P.held("cutlass", length=20)], weapon_reach=20, hip_x=52))
    # 11 pirate 2: red bandana, gold earring, ginger moustache, blue coat, hook
    heroes.append(BipedHero(
        11, "Pirate 2", "pirate_2", "pirate_2", 2.0, 1, 4,
        Look(skin="#e6b38e", shirt="#2856a6", sleeve="#2856a6", cuff="#f2c23a", pants="#e8dcc0", boots="#4a2e22",
             belt="#f2c23a", long_sleeve=True),
        [P.vest("#f4efe6"), P.bandana("#d8283a"), P.earring(), P.beard("#c8642a", moustache=True, full=False),
         P.held("sword", which="b", length=16)]))
    # 8 predator: metal mask, dreadlocks, net shirt, wrist blades, shoulder cannon
    heroes.append(BipedHero(
        8, "Predator", "predator", "predator", 1.5, 1, 4,
        Look(skin="#b4a36a", shirt="#7f7550", sleeve="#b4a36a", glove="#8a8f99", pants="#55503f",
             boots="#4a4d57", belt="#8a8f99", torso_wt=27, torso_wb=28),
        [P.dreadlocks(), P.predator_mask(), P.net_shirt(), P.shoulder_cannon(), P.held("blades", colour="#e4e8ee",
                                                                                        length=14)],
        weapon_reach=12, extra_clicks={"predator_click_2.gif": dict(cannon=True)}))
    # 9 alien: big green head with huge black eyes, silver suit
    heroes.append(BipedHero(
        9, "Alien", "alien", "alien", 1.5, 1, 4,
        Look(skin="#8fdc5a", shirt="#c6cfdb", sleeve="#c6cfdb", glove="#8fdc5a", pants="#c6cfdb", boots="#6c7686",
             belt="#ff5fa2", torso_wt=20, torso_wb=22, arm_w=6.5, leg_w=7.5, head_rx=23, head_ry=22),
        [P.alien_head(), P.emblem(lambda ctx: (P.ellipse(ctx, 0, 0, 4, 4, "#ff5fa2", 1.6),
                                              P.ellipse(ctx, 0, 0, 1.6, 1.6, "#ffffff", 0)))]))
    # 10 orc: green skin, tusks, pointy ears, topknot, leather and spiked pads
    orc = "#6fa84a"
    heroes.append(BipedHero(
        10, "Orc", "orc", "orc", 2.0, 1, 6,
        Look(skin=orc, shirt="#7a5234", sleeve="#7a5234", pants="#4d3a2c", boots="#2e2520", belt="#2e2520",
             iris="#d9262e", torso_wt=29, torso_wb=30, arm_w=9, leg_w=10, hand_r=5.8),
        [P.pointy_ears(orc), P.spiky_hair("#1d1a1c", 3, 8), P.tusks(), P.shoulder_pads("#5a5f6b", spikes=True),
         P.held("axe", which="b", colour="#b8bcc4", length=18)],
        idle_kw=dict(mouth="flat"), run_kw=dict(mouth="teeth", eyes="angry")))
    # 13 troll: grey-blue, big nose, shaggy white hair, loincloth, club
    troll = "#7f97b0"
    heroes.append(BipedHero(
        13, "Troll", "troll", "troll", 3.0, 1, 3,
        Look(skin=troll, shirt=troll, sleeve=troll, pants="#7a5a3a", boots=troll, iris="#e0a020",
             nose=P.big_nose("#98aec6", 1.25), torso_wt=30, torso_wb=34, arm_w=9.5, leg_w=10.5, hand_r=6,
             cheeks=False),
        [P.round_ears(troll), P.shaggy_hair("#e9ecef"), P.loincloth("#8a6238"), P.held("club", colour="#9a6a3c")],
        weapon_reach=26, idle_kw=dict(mouth="grin"), run_kw=dict(mouth="grin"), hip_x=50))
    # 14 troll 2: troll doll: tall pink tuft, pointy ears, tan skin, leaf tunic
    t2 = "#d79c72"
    heroes.append(BipedHero(
        14, "Troll 2", "troll_2", "troll_2", 3.0, 1, 3,
        Look(skin=t2, shirt="#4fa35a", sleeve=t2, pants="#4fa35a", boots=t2, belt="#8a5a2a", iris="#2a7fd6",
             nose=P.big_nose("#e8a07a", 1.05), torso_wt=25, torso_wb=29),
        [P.tall_tuft("#ff4fa0"), P.pointy_ears(t2), P.emblem(lambda ctx: P.blob(
            ctx, [(0, -5), (4, -1), (0, 5), (-4, -1)], "#a9e07a", 1.4))],
        idle_kw=dict(mouth="grin"), run_kw=dict(mouth="grin")))
    # 17 kunoichi: plum outfit, lower-face mask, headband plate, long ponytail
    heroes.append(BipedHero(
        17, "Kunoichi", "kunoichi", "kunoichi", 5.0, 2, 3,
        Look(skin="#f3cfb0", shirt="#8a2e7a", sleeve="#8a2e7a", glove="#2b2330", pants="#5c1f52", boots="#2b2330",
             belt="#ff5fa2", iris="#7a2a9a", cheeks=False, torso_wt=22, torso_wb=24),
        [P.ponytail("#231c2a"), P.ninja_hood("#5c1f52", band="#3a3a48", full=False)],
        idle_kw=dict(mouth="flat"), run_kw=dict(mouth="flat"), click_kw=dict(mouth="flat")))
    # 18 ninja: black, full hood, red headband tails, katana on back
    heroes.append(BipedHero(
        18, "Ninja", "ninja", "ninja", 5.0, 2, 3,
        Look(skin="#f0c8a4", shirt="#26222e", sleeve="#26222e", glove="#26222e", pants="#26222e", boots="#1b1820",
             belt="#d8283a", iris="#3a2a1e", cheeks=False),
        [P.back_katana(), P.ninja_hood("#26222e", band="#d8283a", full=True)],
        idle_kw=dict(mouth="flat"), run_kw=dict(mouth="flat"), click_kw=dict(mouth="flat")))
    return heroes
