"""The recipe of every battle effect: which textures, where, and how they move.

Each function adds one effect. Times are seconds; the first argument of `Effect` is the time
the battle shows the effect (so the motion finishes inside it) or, for a lasting effect, the
length of its loop.
"""

import math

from fxnodes import Effect, Layer, envelope, pop, ramp, shifted

WHITE = "#ffffff"
SILVER = "#dfe9ff"
RED = "#ff4038"
BLOOD = "#ff2040"
GREEN = "#70ff60"
POISON = "#8cff3c"
ORANGE = "#ffa030"
FIRE = "#ff7020"
BLUE = "#70d0ff"
ICE = "#b0e8ff"
PURPLE = "#c878ff"
PINK = "#ff80d0"
GOLD = "#ffd040"
HEAL = "#60ff90"


def polar(angle, radius):
    a = math.radians(angle)
    return (radius * math.cos(a), radius * math.sin(a))


def flash(e, name, tint, size, start=0.0, top=0.7, end=0.4, grow_to=1.3):
    """A soft glow that swells and fades."""
    e.layer(name, "fx_glow", size=(size, size), color=tint).fade(
        envelope(start, start + 0.04, start + 0.1, end, top)
    ).grow(pop(start, start + 0.15, end, grow_to - 0.1, grow_to, 0.6))


def shockwave(e, name, tint, size, start=0.0, end=0.45, to=1.6, top=0.9):
    e.layer(name, "fx_ring", size=(size, size), color=tint).fade(
        envelope(start, start + 0.03, start + 0.08, end, top)
    ).grow([(0, 0.25), (start, 0.25), (end, to)])


def burst(e, name, tint, size, start=0.0, end=0.4, big=1.3):
    e.layer(name, "fx_burst", size=(size, size), color=tint).fade(
        envelope(start, start + 0.03, start + 0.1, end)
    ).grow(pop(start, start + 0.1, end, big, big + 0.15, 0.3)).spin(
        0, 25, ramp(start, end)
    )


def scatter(e, name, texture, tint, count, reach, size, start=0.0, end=0.5, turn=90,
            point_out=False, centre=(0, 0), lift=0.0):
    """`count` pieces flying out from `centre` to `reach`, evenly around from angle `turn`."""
    for i in range(count):
        angle = turn + 360 * i / count
        dx, dy = polar(angle, reach)
        layer = e.layer(f"{name}{i + 1}", texture, size=size, color=tint)
        if point_out:
            layer.rot = angle - 90
        layer.move(centre, (centre[0] + dx, centre[1] + dy + lift), [(0, 0), (start, 0),
                                                                    (start + (end - start) * 0.6,
                                                                     0.85), (end, 1)])
        layer.fade(envelope(start, start + 0.03, start + (end - start) * 0.55, end))


def gather(e, name, texture, tint, count, reach, size, start=0.0, end=0.45, turn=45):
    """`count` pieces drawn in from `reach` to the centre."""
    for i in range(count):
        dx, dy = polar(turn + 360 * i / count, reach)
        layer = e.layer(f"{name}{i + 1}", texture, size=size, color=tint)
        layer.move((dx, dy), (0, 0), [(0, 0), (start, 0), (end, 1)])
        layer.fade(envelope(start, start + 0.08, end - 0.08, end))


def rise(e, name, texture, tint, spots, size, height, start=0.0, step=0.1, length=0.5, top=1.0):
    """Pieces rising by `height` from each spot, one after another."""
    for i, (x, y) in enumerate(spots):
        t0 = start + i * step
        layer = e.layer(f"{name}{i + 1}", texture, size=size, color=tint)
        layer.move((x, y), (x, y + height), ramp(t0, t0 + length))
        layer.fade(envelope(t0, t0 + 0.06, t0 + length * 0.6, t0 + length, top))


# Sword slashes --------------------------------------------------------------------------------


def slash(name, tint, about, extra=None):
    e = Effect(name, 1.0, about)
    flash(e, "glow", tint, 150, top=0.55, end=0.35)
    e.layer("slash", "fx_slash", size=(180, 180), color=tint).spin(
        75, -25, [(0, 0), (0.16, 1), (0.45, 1.05)]
    ).fade(envelope(0, 0.03, 0.2, 0.42)).grow(pop(0, 0.14, 0.42, 1.1, 1.2, 0.7))
    e.layer("core", "fx_slash", size=(140, 140), color=WHITE).spin(
        85, -15, [(0, 0), (0.16, 1)]
    ).fade(envelope(0, 0.03, 0.12, 0.3, 0.9)).grow(pop(0, 0.14, 0.3, 1.0, 1.05, 0.7))
    for i, (x, y) in enumerate([(-58, 30), (60, 26)]):
        e.layer(f"spark{i + 1}", "fx_sparkle", size=(40, 40), color=WHITE, pos=(x, y)).fade(
            envelope(0.06 + 0.05 * i, 0.1 + 0.05 * i, 0.16 + 0.05 * i, 0.34 + 0.05 * i)
        ).grow(pop(0.06 + 0.05 * i, 0.14 + 0.05 * i, 0.34 + 0.05 * i, 1.2, 0.6, 0.3))
    if extra:
        extra(e)
    return e


def blood_drops(e):
    for i, (x, y) in enumerate([(-20, 10), (10, 20), (34, 4)]):
        layer = e.layer(f"drop{i + 1}", "fx_drop", size=(18, 27), color=BLOOD)
        layer.move((x, y), (x * 1.6, y - 50), [(0, 0), (0.1, 0), (0.5, 1)])
        layer.fade(envelope(0.1, 0.14, 0.35, 0.55))


def poison_bubbles(e):
    rise(e, "bubble", "fx_bubble", POISON, [(-30, -10), (12, 0), (38, -20)], (24, 24), 60,
         start=0.12, step=0.08, length=0.4)


def embers(e):
    rise(e, "flame", "fx_flame", WHITE, [(-34, -16), (0, -4), (34, -18)], (30, 45), 50,
         start=0.08, step=0.07, length=0.4)


# Staff, hammer and arrow hits -------------------------------------------------------------------


def fire_hit():
    e = Effect("hong_daji", 1.0, "Fire: a burst of flame on the card.")
    flash(e, "glow", FIRE, 170, top=0.7, end=0.5)
    burst(e, "burst", ORANGE, 120, end=0.38)
    shockwave(e, "ring", FIRE, 120, start=0.04, end=0.45)
    rise(e, "flame", "fx_flame", WHITE, [(-30, -20), (2, -6), (32, -24)], (44, 66), 50,
         start=0.02, step=0.06, length=0.5)
    return e


def ice_hit():
    e = Effect("lan_daji", 1.0, "Ice staff: shards of ice bursting from the card.")
    flash(e, "glow", BLUE, 160, top=0.65, end=0.45)
    burst(e, "burst", ICE, 110, end=0.35)
    shockwave(e, "ring", BLUE, 110, start=0.03, end=0.4)
    scatter(e, "shard", "fx_shard", WHITE, 6, 70, (22, 44), start=0.02, end=0.5, turn=90,
            point_out=True)
    return e


def poison_hit():
    e = Effect("lv_daji", 1.0, "Poison staff: a splash of venom with rising bubbles.")
    flash(e, "glow", POISON, 160, top=0.65, end=0.45)
    burst(e, "burst", POISON, 110, end=0.35)
    e.layer("smoke", "fx_smoke", size=(110, 110), color="#70c040").fade(
        envelope(0.02, 0.1, 0.3, 0.6, 0.6)
    ).grow(pop(0.02, 0.3, 0.6, 1.2, 1.4, 0.5))
    rise(e, "bubble", "fx_bubble", POISON, [(-34, -24), (-6, -10), (26, -28), (40, 4)],
         (26, 26), 70, start=0.05, step=0.07, length=0.45)
    return e


def hammer_hit():
    e = Effect("chuizi_daji", 1.0, "Hammer: a heavy smash that cracks the card and shakes the air.")
    e.layer("crack", "fx_crack", size=(150, 150), color="#fff0c8").fade(
        envelope(0, 0.02, 0.4, 0.65, 0.9)
    ).grow(pop(0, 0.05, 0.1, 1.05, 1.0, 0.6))
    flash(e, "glow", "#ffe0a0", 170, top=0.7, end=0.35)
    burst(e, "burst", "#fff4d0", 130, end=0.3, big=1.4)
    shockwave(e, "ring", "#ffd890", 140, start=0.02, end=0.4, to=1.9)
    shockwave(e, "ring2", WHITE, 110, start=0.1, end=0.5, to=1.5, top=0.6)
    for i, side in enumerate((-1, 1)):
        layer = e.layer(f"dust{i + 1}", "fx_smoke", size=(60, 60), color="#d8c8b0")
        layer.move((side * 20, -50), (side * 80, -40), ramp(0.03, 0.6))
        layer.fade(envelope(0.03, 0.1, 0.3, 0.6, 0.7))
    return e


def arrow_flight():
    e = Effect("gongjian_guiji", 2.0, "Bow: an arrow shooting up into the card.")
    e.layer("trail", "fx_streak", size=(150, 26), color="#fff2c0", rot=90).move(
        (0, -230), (0, -60), ramp(0, 0.15)
    ).fade(envelope(0, 0.02, 0.15, 0.3, 0.8))
    e.layer("arrow", "fx_arrow", size=(120, 30), rot=90).move(
        (0, -200), (0, -10), ramp(0, 0.15)
    ).fade(envelope(0, 0.02, 0.25, 0.4))
    return e


def arrow_hit():
    e = Effect("gongjian_baozha", 1.0, "Bow: the arrow's impact.")
    burst(e, "burst", "#fff4c0", 100, end=0.3)
    shockwave(e, "ring", WHITE, 90, start=0.02, end=0.35, to=1.4, top=0.8)
    scatter(e, "spark", "fx_sparkle", "#fff0a0", 4, 60, (30, 30), start=0.02, end=0.4, turn=45)
    return e


def skill_hit():
    e = Effect("jineng_daji_shouji", 1.0, "Skill strike: a violet blast on the monster.")
    flash(e, "glow", PURPLE, 170, top=0.75, end=0.45)
    burst(e, "burst", "#e8c0ff", 120, end=0.35, big=1.4)
    shockwave(e, "ring", PURPLE, 120, start=0.03, end=0.45, to=1.7)
    scatter(e, "spark", "fx_sparkle", WHITE, 5, 70, (32, 32), start=0.02, end=0.45, turn=90)
    return e


# Healing, poison, fire and absorbing -----------------------------------------------------------


def heal_once():
    e = Effect("huixue_yici", 2.0, "Healing: a green glow with rising crosses.")
    flash(e, "glow", HEAL, 170, top=0.6, end=0.7, grow_to=1.2)
    rise(e, "cross", "fx_cross", HEAL, [(-30, -50), (26, -40), (0, -20)], (34, 34), 90,
         start=0.0, step=0.12, length=0.55)
    rise(e, "spark", "fx_sparkle", WHITE, [(-44, 0), (44, -10)], (26, 26), 60, start=0.1,
         step=0.15, length=0.45)
    return e


def poison_once():
    e = Effect("zhongdu_yici", 1.0, "Poison tick: a green puff with bursting bubbles.")
    flash(e, "glow", POISON, 150, top=0.6, end=0.5)
    e.layer("smoke", "fx_smoke", size=(100, 100), color="#60b030").fade(
        envelope(0, 0.08, 0.3, 0.6, 0.65)
    ).grow(pop(0, 0.3, 0.6, 1.2, 1.35, 0.5))
    scatter(e, "bubble", "fx_bubble", POISON, 5, 62, (26, 26), start=0.03, end=0.5, turn=90,
            lift=20)
    e.layer("drop", "fx_drop", size=(24, 36), color=POISON).move(
        (0, 40), (0, -30), ramp(0, 0.35)
    ).fade(envelope(0, 0.04, 0.25, 0.4))
    return e


def poison_lasting():
    e = Effect("zhongdu_chixu", 2.4, "Poisoned: green bubbles rising over the card.", lasting=True)
    glow = [(0, 0.2), (1.2, 0.42), (2.4, 0.2)]
    e.layer("glow", "fx_glow", size=(150, 190), color=POISON).fade(glow)
    rise_keys = [(0, 0), (1.6, 1), (2.4, 1)]
    alpha = [(0, 0), (0.2, 0.85), (1.2, 0.85), (1.6, 0), (2.4, 0)]
    for i, (x, offset, size) in enumerate([(-36, 0.0, 22), (6, 0.8, 28), (38, 1.6, 20),
                                           (-12, 1.2, 16)]):
        layer = e.layer(f"bubble{i + 1}", "fx_bubble", size=(size, size), color=POISON)
        layer.move((x, -80), (x + 8, 30), shifted(rise_keys, 2.4, offset))
        layer.fade(shifted(alpha, 2.4, offset))
    return e


def fire_lasting():
    e = Effect("huoyan_chixu", 1.2, "Burning: flames flickering at the card's foot.", lasting=True)
    e.layer("glow", "fx_glow", size=(150, 150), color=FIRE, pos=(0, -40)).fade(
        [(0, 0.3), (0.6, 0.5), (1.2, 0.3)]
    )
    for i, (x, y, h, offset) in enumerate([(-34, -56, 60, 0.0), (0, -48, 76, 0.4),
                                           (34, -58, 56, 0.8)]):
        layer = e.layer(f"flame{i + 1}", "fx_flame", size=(40, h), pos=(x, y))
        layer.stretch(shifted([(0, 0.85), (0.3, 1.15), (0.6, 0.9), (0.9, 1.1), (1.2, 0.85)],
                              1.2, offset), axis="y")
        layer.fade(shifted([(0, 0.75), (0.6, 0.95), (1.2, 0.75)], 1.2, offset))
    for i, (x, offset) in enumerate([(-18, 0.0), (22, 0.6)]):
        layer = e.layer(f"spark{i + 1}", "fx_sparkle", size=(16, 16), color=ORANGE)
        layer.move((x, -30), (x + 6, 40), shifted([(0, 0), (0.8, 1), (1.2, 1)], 1.2, offset))
        layer.fade(shifted([(0, 0), (0.1, 1), (0.6, 1), (0.8, 0), (1.2, 0)], 1.2, offset))
    return e


def absorb(name, tint, about):
    e = Effect(name, 1.0, about)
    e.layer("ring", "fx_ring", size=(180, 180), color=tint).fade(
        envelope(0, 0.08, 0.3, 0.42)
    ).grow([(0, 1.3), (0.42, 0.3)])
    gather(e, "spark", "fx_sparkle", WHITE, 4, 80, (30, 30), start=0.0, end=0.4)
    flash(e, "glow", tint, 150, start=0.3, top=0.8, end=0.75, grow_to=1.1)
    return e


def frenzy():
    e = Effect("banxue_kuangbao", 1.0, "Frenzy: the hero flares up in red rage.")
    flash(e, "glow", RED, 200, top=0.8, end=0.7, grow_to=1.3)
    shockwave(e, "ring", RED, 140, start=0.0, end=0.4, to=1.8)
    shockwave(e, "ring2", "#ff9060", 140, start=0.18, end=0.6, to=1.8, top=0.7)
    burst(e, "burst", "#ff7050", 120, end=0.35)
    rise(e, "flame", "fx_flame", WHITE, [(-46, -40), (46, -40)], (44, 70), 70, start=0.05,
         step=0.05, length=0.6)
    return e


def spikes():
    e = Effect("jianci", 1.0, "Spikes: blades stabbing up through the card.")
    for i, (x, h, t0) in enumerate([(-32, 70, 0.04), (0, 90, 0.0), (32, 74, 0.07)]):
        layer = e.layer(f"spike{i + 1}", "fx_spike", size=(30, h))
        layer.move((x, -100), (x, -30), [(0, 0), (t0, 0), (t0 + 0.08, 1.1), (t0 + 0.14, 1)])
        layer.fade(envelope(t0, t0 + 0.02, 0.4, 0.55))
    burst(e, "burst", WHITE, 80, start=0.06, end=0.3)
    return e


def flame_jet():
    e = Effect("penhuo", 1.0, "Flame thrower: a jet of fire shooting to the side it faces.")
    flash(e, "glow", FIRE, 110, top=0.7, end=0.6)
    e.layer("jet", "fx_streak", size=(200, 44), color=ORANGE).move(
        (40, 0), (110, 0), ramp(0, 0.2)
    ).fade(envelope(0, 0.04, 0.4, 0.6, 0.8))
    for i in range(4):
        t0 = 0.05 * i
        layer = e.layer(f"flame{i + 1}", "fx_flame", size=(56, 84), rot=-90)
        layer.move((40, 6 * (i % 2) - 3), (190, 6 * (i % 2) - 3), ramp(t0, t0 + 0.4))
        layer.grow([(0, 0.5), (t0, 0.5), (t0 + 0.4, 1.5)])
        layer.fade(envelope(t0, t0 + 0.04, t0 + 0.25, t0 + 0.42, 0.95))
    return e


# Staff trails from the hero ---------------------------------------------------------------------


def staff_trail(name, tint, about):
    e = Effect(name, 2.0, about)
    flash(e, "glow", tint, 140, top=0.8, end=0.45, grow_to=1.2)
    e.layer("trail", "fx_streak", size=(220, 40), color=tint, rot=90).move(
        (0, 40), (0, 240), ramp(0, 0.25)
    ).fade(envelope(0, 0.03, 0.2, 0.4, 0.9))
    e.layer("orb", "fx_glow", size=(60, 60), color=WHITE).move(
        (0, 20), (0, 330), ramp(0, 0.25)
    ).fade(envelope(0, 0.03, 0.2, 0.3))
    rise(e, "spark", "fx_sparkle", tint, [(-30, 0), (30, 10)], (28, 28), 80, step=0.08,
         length=0.4)
    return e


# Skill casts flying to their target and their landings ---------------------------------------


def flying_orb(name, tint, about, icon=None, icon_size=(36, 36), lasts=0.3):
    """An orb the battle moves onto its target; it fades as it arrives."""
    e = Effect(name, 2.0, about)
    e.layer("glow", "fx_glow", size=(100, 100), color=tint).fade(
        envelope(0, 0.02, lasts, lasts + 0.15, 0.9)
    )
    e.layer("core", "fx_burst", size=(70, 70), color=WHITE).spin(0, 360, ramp(0, 0.5)).fade(
        envelope(0, 0.02, lasts, lasts + 0.12)
    )
    if icon:
        e.layer("icon", icon, size=icon_size, color=WHITE if icon == "fx_sword" else tint).fade(
            envelope(0, 0.02, lasts, lasts + 0.12)
        )
    return e


def buff_landing(name, tint, about, period, size=1.0):
    e = Effect(name, period, about)
    end = min(0.9, 0.72 * period)
    flash(e, "glow", tint, int(180 * size), top=0.6, end=end, grow_to=1.2)
    shockwave(e, "ring", tint, int(120 * size), start=0.0, end=0.5, to=1.6)
    rise(e, "arrow", "fx_chevron", tint, [(-34 * size, -50), (30 * size, -60), (0, -30)],
         (int(40 * size), int(40 * size)), 100, start=0.05, step=0.1, length=end - 0.25)
    rise(e, "spark", "fx_sparkle", WHITE, [(-50 * size, -10), (48 * size, 0)], (26, 26), 70,
         start=0.15, step=0.15, length=end - 0.3)
    return e


def weapon_landing():
    e = Effect("jineng_wuqi_shouji", 2.0, "New weapon: a sword shining into the hero's hand.")
    flash(e, "glow", "#c8e0ff", 190, top=0.7, end=1.0, grow_to=1.2)
    e.layer("sword", "fx_sword", size=(48, 96)).grow(pop(0, 0.15, 0.25, 1.2, 1.0, 0.1)).fade(
        envelope(0, 0.06, 0.7, 1.0)
    )
    shockwave(e, "ring", "#c8e0ff", 120, start=0.1, end=0.6, to=1.7)
    scatter(e, "spark", "fx_sparkle", WHITE, 4, 70, (28, 28), start=0.12, end=0.7, turn=45)
    return e


def potion_armed():
    e = Effect("yaoping_zhuanquan", 2.0, "Potion blast armed: a swirl turning on the skill icon.",
               lasting=True)
    e.layer("glow", "fx_glow", size=(120, 120), color=PINK).fade(
        [(0, 0.3), (1.0, 0.6), (2.0, 0.3)]
    )
    e.layer("swirl", "fx_swirl", size=(110, 110), color=PINK).spin(0, -360, ramp(0, 2.0)).fade(
        [(0, 0.8), (2.0, 0.8)]
    )
    orbit = e.layer("orbit").spin(0, 360, ramp(0, 2.0))
    for i, (x, y) in enumerate([(48, 0), (-48, 0)]):
        orbit.child(f"spark{i + 1}", "fx_sparkle", size=(24, 24), color=WHITE, pos=(x, y),
                    alpha=1.0)
    return e


def potion_hit():
    e = Effect("yaoping_shouji", 1.0, "Potion blast: a splash of potion on the card.")
    burst(e, "burst", PINK, 110, end=0.35)
    e.layer("smoke", "fx_smoke", size=(100, 100), color="#c080e0").fade(
        envelope(0.02, 0.1, 0.3, 0.55, 0.6)
    ).grow(pop(0.02, 0.3, 0.55, 1.2, 1.35, 0.5))
    scatter(e, "drop", "fx_drop", PURPLE, 5, 70, (20, 30), start=0.02, end=0.5, turn=90,
            point_out=True)
    return e


def potion_blast():
    e = Effect("yaoping_baozha", 2.0, "Potion blast: the potion bursts in a violet explosion.")
    flash(e, "glow", PURPLE, 220, top=0.85, end=0.7, grow_to=1.4)
    burst(e, "burst", "#ffd0ff", 150, end=0.45, big=1.5)
    shockwave(e, "ring", PINK, 150, start=0.02, end=0.55, to=2.0)
    shockwave(e, "ring2", PURPLE, 120, start=0.15, end=0.7, to=1.8, top=0.6)
    for i, (x, y) in enumerate([(-40, -20), (40, -10), (0, 30)]):
        layer = e.layer(f"smoke{i + 1}", "fx_smoke", size=(70, 70), color="#c890e8")
        layer.move((x * 0.3, y * 0.3), (x * 1.5, y * 1.5 + 20), ramp(0.05, 0.9))
        layer.fade(envelope(0.05, 0.15, 0.5, 0.9, 0.7))
    scatter(e, "drop", "fx_drop", PINK, 6, 110, (20, 30), start=0.02, end=0.6, turn=60,
            point_out=True)
    return e


# Card skills ----------------------------------------------------------------------------------


def sheep():
    e = Effect("daoju_bianyang", 1.0, "Polymorph: a puff of smoke and the monster is a sheep.")
    e.layer("smoke", "fx_smoke", size=(170, 170), color="#ffe8f4").fade(
        envelope(0, 0.06, 0.3, 0.6, 0.95)
    ).grow(pop(0, 0.2, 0.6, 1.1, 1.3, 0.4))
    e.layer("sheep", "fx_sheep", size=(100, 100)).grow(
        [(0, 0.1), (0.12, 0.1), (0.28, 1.2), (0.36, 1.0)]
    ).fade(envelope(0.12, 0.18, 0.6, 0.8))
    scatter(e, "spark", "fx_sparkle", PINK, 5, 80, (30, 30), start=0.1, end=0.6, turn=90)
    return e


def gold_touch():
    e = Effect("daoju_dianjin", 1.0, "Gold touch: the card turns to gold in a golden shine.")
    flash(e, "glow", GOLD, 190, top=0.85, end=0.7, grow_to=1.3)
    shockwave(e, "ring", GOLD, 130, start=0.0, end=0.5, to=1.8)
    e.layer("coin", "fx_coin", size=(60, 60)).grow(pop(0.1, 0.25, 0.35, 1.3, 1.0, 0.1)).fade(
        envelope(0.1, 0.14, 0.55, 0.75)
    )
    for i, (x, y) in enumerate([(-48, 40), (44, 52), (-36, -50), (50, -30)]):
        t0 = 0.05 + 0.08 * i
        e.layer(f"spark{i + 1}", "fx_sparkle", size=(34, 34), color=GOLD, pos=(x, y)).grow(
            pop(t0, t0 + 0.12, t0 + 0.3, 1.2, 0.4, 0.2)
        ).fade(envelope(t0, t0 + 0.05, t0 + 0.18, t0 + 0.3))
    return e


def meteor():
    e = Effect("daoju_yunshishu", 1.0, "Meteor: a fireball falls onto the card and explodes.")
    angle = math.degrees(math.atan2(-260, -160))
    e.layer("fireball", "fx_fireball", size=(130, 65), rot=angle).move(
        (160, 260), (0, 0), ramp(0, 0.25)
    ).fade([(0, 0), (0.02, 1), (0.24, 1), (0.28, 0)])
    flash(e, "glow", FIRE, 200, start=0.24, top=0.9, end=0.75, grow_to=1.4)
    burst(e, "burst", "#ffe080", 140, start=0.24, end=0.6, big=1.5)
    shockwave(e, "ring", ORANGE, 140, start=0.25, end=0.7, to=2.0)
    for i, side in enumerate((-1, 1)):
        layer = e.layer(f"smoke{i + 1}", "fx_smoke", size=(70, 70), color="#807060")
        layer.move((side * 10, -20), (side * 70, 10), ramp(0.28, 0.9))
        layer.fade(envelope(0.28, 0.36, 0.6, 0.9, 0.7))
    return e


# Bombs -------------------------------------------------------------------------------------


def explosion(e, size=1.0):
    flash(e, "glow", ORANGE, int(220 * size), top=0.9, end=0.65, grow_to=1.4)
    burst(e, "burst", "#ffe8a0", int(150 * size), end=0.45, big=1.5)
    shockwave(e, "ring", "#ffb060", int(150 * size), start=0.02, end=0.55, to=2.0)
    for i, (x, y) in enumerate([(-30, 10), (30, 0)]):
        layer = e.layer(f"smoke{i + 1}", "fx_smoke", size=(80, 80), color="#706050")
        layer.move((x * 0.3, y), (x * 2, y + 40), ramp(0.15, 0.9))
        layer.fade(envelope(0.15, 0.25, 0.55, 0.9, 0.75))


def flame_arm(e, name, angle, reach, count=2, start=0.0):
    """Flames thrown out from the centre along `angle`."""
    for i in range(count):
        t0 = start + 0.05 * i
        dx, dy = polar(angle, reach)
        layer = e.layer(f"{name}{i + 1}", "fx_flame", size=(60, 90), rot=angle - 90)
        layer.move((dx * 0.2, dy * 0.2), (dx, dy), ramp(t0, t0 + 0.35))
        layer.grow([(0, 0.6), (t0, 0.6), (t0 + 0.35, 1.4)])
        layer.fade(envelope(t0, t0 + 0.04, t0 + 0.22, t0 + 0.42, 0.95))


def bomb():
    e = Effect("baozha_si", 1.0, "Bomb: an explosion throwing fire at the cards around it.")
    explosion(e)
    for name, angle in (("right", 0), ("up", 90), ("left", 180), ("down", 270)):
        flame_arm(e, name, angle, 130 if angle % 180 == 0 else 200, count=1)
    return e


def explosives():
    e = Effect("baozha_san", 1.0, "Explosives: a blast shooting up and down the column.")
    explosion(e, 0.9)
    flame_arm(e, "up", 90, 240)
    flame_arm(e, "down", 270, 240)
    return e


# Board pieces -------------------------------------------------------------------------------


def gate():
    e = Effect("chuansongmen", 3.0, "Teleport gate: a slow violet swirl on the card.",
               lasting=True)
    e.layer("glow", "fx_glow", size=(150, 150), color="#9070ff").fade(
        [(0, 0.35), (1.5, 0.65), (3.0, 0.35)]
    )
    e.layer("swirl", "fx_swirl", size=(130, 130), color="#a890ff").spin(
        0, -360, ramp(0, 3.0)
    ).fade([(0, 0.85), (3.0, 0.85)])
    e.layer("inner", "fx_swirl", size=(80, 80), color="#e0d8ff").spin(0, 360, ramp(0, 3.0)).fade(
        [(0, 0.7), (3.0, 0.7)]
    )
    return e


def mine_click():
    e = Effect("jinkuang_dianji", 1.0, "Gold mine: sparks fly and coins jump out.")
    burst(e, "burst", "#fff0b0", 90, end=0.3)
    scatter(e, "spark", "fx_sparkle", GOLD, 4, 60, (28, 28), start=0.0, end=0.35, turn=30)
    for i, (x, t0) in enumerate([(-30, 0.02), (26, 0.1)]):
        layer = e.layer(f"coin{i + 1}", "fx_coin", size=(36, 36))
        layer.move((0, 0), (x, 90), [(0, 0), (t0, 0), (t0 + 0.4, 1)])
        layer.fade(envelope(t0, t0 + 0.04, t0 + 0.3, t0 + 0.45))
        layer.stretch([(0, 1), (t0, 1), (t0 + 0.1, 0.2), (t0 + 0.2, 1), (t0 + 0.3, 0.2),
                       (t0 + 0.4, 1)])
    return e


def coins_stolen(name, to, about):
    e = Effect(name, 1.0, about)
    for i in range(3):
        t0 = 0.08 * i
        layer = e.layer(f"coin{i + 1}", "fx_coin", size=(38, 38))
        layer.move((0, 10 * (i - 1)), to, [(0, 0), (t0, 0), (t0 + 0.45, 1)])
        layer.fade(envelope(t0, t0 + 0.05, t0 + 0.35, t0 + 0.5))
        layer.stretch([(0, 1), (t0, 1), (t0 + 0.15, 0.25), (t0 + 0.3, 1), (t0 + 0.45, 0.25)])
    e.layer("trail", "fx_streak", size=(140, 24), color=GOLD,
            rot=math.degrees(math.atan2(-to[1], -to[0]))).move(
        (0, 0), (to[0] * 0.6, to[1] * 0.6), ramp(0, 0.4)
    ).fade(envelope(0, 0.05, 0.3, 0.5, 0.6))
    return e


def flying_coin(name, picture, tint, about):
    """Moved to the gold counter by the battle; visible the whole flight."""
    e = Effect(name, 0.4, about)
    e.layer("glow", "fx_glow", size=(80, 80), color=tint, alpha=0.7)
    e.layer("coin", picture, size=(44, 44), alpha=1.0).stretch(
        [(0, 1), (0.1, 0.3), (0.2, 1), (0.3, 0.3), (0.4, 1)]
    )
    e.layer("spark", "fx_sparkle", size=(26, 26), color=WHITE, pos=(14, 14)).fade(
        [(0, 0.2), (0.2, 1), (0.4, 0.2)]
    )
    return e


def hud_text():
    e = Effect("eff_ui_HudText", 1.0, "Floating text: a word rising and fading.")
    e.layers.append(HudLabel(e))
    return e


class HudLabel:
    """The text layer of the floating word; the game sets its text."""

    def __init__(self, effect):
        self.layer = Layer(effect, "text")
        self.layer.move((0, 0), (0, 70), [(0, 0), (0.8, 1), (1.0, 1)])
        self.layer.fade([(0, 0), (0.08, 1), (0.6, 1), (0.85, 0), (1.0, 0)])

    def lines(self):
        out = self.layer.lines()
        label = [
            "  component Label",
            '    text ""',
            "    size 30",
            "    bold true",
            "    outline true",
            "    color #ffe082",
            "    alpha 0",
            "    depth 2",
        ]
        return out[:1] + label + out[1:]


def all_effects():
    return [
        slash("daoguang", WHITE, "Sword: a white slash across the card."),
        slash("daoguang_bai", SILVER, "Plain sword: a silver slash across the card."),
        slash("daoguang_hong", BLOOD, "Life-drinking sword: a red slash spraying blood.",
              blood_drops),
        slash("daoguang_lv", POISON, "Poison sword: a green slash with venom bubbles.",
              poison_bubbles),
        slash("daoguang_cheng", ORANGE, "Fire sword: an orange slash leaving embers.", embers),
        fire_hit(),
        ice_hit(),
        poison_hit(),
        hammer_hit(),
        arrow_flight(),
        arrow_hit(),
        heal_once(),
        poison_once(),
        poison_lasting(),
        fire_lasting(),
        absorb("hong_xishou", FIRE, "Fire absorbed: heat drawn into the card."),
        absorb("lan_xishou", BLUE, "Ice absorbed: frost drawn into the card."),
        frenzy(),
        spikes(),
        flame_jet(),
        staff_trail("hong_guiji", FIRE, "Fire staff: a flame bolt leaving the hero."),
        staff_trail("lv_guiji", POISON, "Poison staff: a venom bolt leaving the hero."),
        staff_trail("lan_guiji", BLUE, "Ice staff: a frost bolt leaving the hero."),
        flying_orb("jineng_huixue", HEAL, "Healing skill: a green orb flying to the hero.",
                   "fx_cross"),
        flying_orb("jineng_wuqigongji", ORANGE,
                   "Weapon power skill: an orange orb flying to the hero.", "fx_chevron"),
        flying_orb("jineng_wuqi", "#c8e0ff", "Weapon skill: a sword flying to the hero.",
                   "fx_sword", (24, 48)),
        flying_orb("jineng_daji", PURPLE, "Strike skill: a violet bolt flying to a monster.",
                   lasts=0.2),
        skill_hit(),
        buff_landing("jineng_wuqigongji_shouji", ORANGE,
                     "Weapon power: orange arrows rising from the hero.", 2.0),
        weapon_landing(),
        buff_landing("jineng_zengyi", GOLD, "Boost: golden arrows rising from the card.", 1.0,
                     size=0.85),
        potion_armed(),
        potion_hit(),
        potion_blast(),
        sheep(),
        gold_touch(),
        meteor(),
        bomb(),
        explosives(),
        gate(),
        mine_click(),
        coins_stolen("jinkuang_toudao", (-133, 0),
                     "Gold stolen: coins sliding to the goblin beside the card."),
        coins_stolen("jinkuang_toudao_01", (0, -252),
                     "Gold stolen: coins sliding to the goblin in front of the card."),
        flying_coin("jinbi_feixing", "fx_coin", GOLD, "Coin: a spinning coin flying to the gold."),
        flying_coin("hongbaoshi_feixing", "fx_gem", RED,
                    "Red gem: a spinning gem flying to the gold."),
        hud_text(),
        buff_landing("jineng_shengji", GOLD, "Skill level up: a golden rise on the skill.", 2.0),
        buff_landing("juese_shengji", GOLD, "Hero level up: a golden rise over the hero.", 2.0,
                     size=1.2),
    ]
