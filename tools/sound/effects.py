"""The recipe of every sound effect: its resource name and the layers make_sfx.py mixes.

A layer is a dict:
  kind      "tone" (an oscillator), "pluck" (a plucked string) or "noise" (filtered noise)
  at, dur   start and length in seconds; repeat/every play it again every so many seconds
  attack    seconds to full level; decay: time constant of the exponential fall (none: hold)
  gain      level before the whole sound is normalised
  tone:     freq, to (glide target, Hz), wave (sine, triangle, square, saw), harmonics
            (levels of partials 1, 2, 3, ...), vibrato (rate Hz, depth as a fraction)
  pluck:    freq, damping (closer to 1 rings longer)
  noise:    lowpass (from, to Hz), or bandpass (from, to Hz) with q; highpass (Hz);
            tremolo (rate Hz, depth 0..1)
"""


def chime(at, freq, dur=0.5, gain=0.5, decay=0.18):
    """A bell-like note: a sine with a bright, quickly fading octave and twelfth."""
    return {"kind": "tone", "at": at, "dur": dur, "freq": freq, "harmonics": [1.0, 0.35, 0.15],
            "attack": 0.003, "decay": decay, "gain": gain}


def metal(at, base, dur=0.45, gain=0.25, decay=0.12):
    """A struck metal ring: inharmonic partials that die away at once."""
    return [{"kind": "tone", "at": at, "dur": dur, "freq": base * ratio, "attack": 0.001,
             "decay": decay / (1 + k * 0.4), "gain": gain / (1 + k)}
            for k, ratio in enumerate((1.0, 2.32, 3.57, 5.08))]


def thump(at, freq, to, dur=0.3, gain=1.0, decay=0.09):
    return {"kind": "tone", "at": at, "dur": dur, "freq": freq, "to": to, "attack": 0.001,
            "decay": decay, "gain": gain}


def burst(at, dur, lowpass, gain=0.6, decay=0.05, attack=0.001):
    return {"kind": "noise", "at": at, "dur": dur, "lowpass": lowpass, "attack": attack,
            "decay": decay, "gain": gain}


def swish(at, dur, band, gain=0.6, q=2.0):
    """Air moving past a blade or arrow: band-passed noise gliding in pitch."""
    return {"kind": "noise", "at": at, "dur": dur, "bandpass": band, "q": q,
            "attack": dur * 0.45, "decay": dur * 0.25, "gain": gain}


def hit(base, body, extra=()):
    """A blow landing on a monster, coloured per hero."""
    return [burst(0.0, 0.12, (5000, 600), gain=0.7, decay=0.03),
            thump(0.0, body, body * 0.5, dur=0.28, gain=1.0, decay=0.07),
            *metal(0.005, base, gain=0.22, decay=0.08), *extra]


EFFECTS = {
    # Gold: the classic two-step coin.
    "jinbi_soundpkg": [
        {"kind": "tone", "wave": "square", "at": 0.0, "dur": 0.08, "freq": 988, "gain": 0.35},
        {"kind": "tone", "wave": "square", "at": 0.07, "dur": 0.38, "freq": 1319, "gain": 0.35,
         "decay": 0.12},
        chime(0.07, 2637, dur=0.3, gain=0.15, decay=0.08),
    ],
    # Red gem: a glittering rising arpeggio.
    "hongbaoshi_soundpkg": [
        chime(0.0, 1319), chime(0.06, 1661), chime(0.12, 1976), chime(0.18, 2637, dur=0.7,
                                                                          decay=0.3),
        {"kind": "noise", "at": 0.0, "dur": 0.6, "bandpass": (7000, 9000), "q": 4.0,
         "attack": 0.05, "decay": 0.2, "gain": 0.12},
    ],
    # Potion: three gulps, then a soft sparkle.
    "yaoshui_soundpkg": [
        {"kind": "tone", "at": 0.0, "dur": 0.09, "freq": 260, "to": 520, "attack": 0.005,
         "gain": 0.8, "repeat": 3, "every": 0.13},
        {"kind": "noise", "at": 0.0, "dur": 0.36, "lowpass": (900, 500), "gain": 0.15,
         "tremolo": (7.7, 0.9)},
        chime(0.4, 1568, dur=0.4, gain=0.3), chime(0.46, 2093, dur=0.45, gain=0.3),
    ],
    # Level up: a bright major arpeggio that lands on a held chord.
    "shengji_soundpkg": [
        *[{"kind": "tone", "wave": "triangle", "at": 0.085 * k, "dur": 0.16, "freq": f,
           "decay": 0.12, "gain": 0.5} for k, f in enumerate((523, 659, 784, 1047))],
        *[{"kind": "tone", "wave": "triangle", "at": 0.34, "dur": 0.75, "freq": f,
           "attack": 0.01, "decay": 0.35, "gain": 0.35} for f in (1047, 1319, 1568)],
        chime(0.34, 2093, dur=0.7, gain=0.2, decay=0.3),
    ],
    # Explosion (bomb, explosive): a crack, a roar falling in brightness, a deep thump.
    "baozha_soundpkg": [
        burst(0.0, 0.03, (12000, 8000), gain=0.8, decay=0.01),
        burst(0.0, 1.1, (4500, 180), gain=1.0, decay=0.3, attack=0.004),
        thump(0.0, 95, 38, dur=0.8, gain=1.2, decay=0.22),
    ],
    # Fireball (two meteors): a rising roar, then an impact.
    "huoqiu_soundpkg": [
        {"kind": "noise", "at": 0.0, "dur": 0.45, "bandpass": (300, 2400), "q": 1.2,
         "attack": 0.35, "decay": 0.1, "gain": 0.7, "tremolo": (18, 0.4)},
        burst(0.42, 0.7, (3500, 200), gain=1.0, decay=0.2),
        thump(0.42, 110, 45, dur=0.5, gain=1.0, decay=0.15),
    ],
    # Flame thrower: a fluttering, dark rush of fire.
    "penhuo_soundpkg": [
        {"kind": "noise", "at": 0.0, "dur": 0.85, "lowpass": (2200, 900), "q": 1.0,
         "attack": 0.06, "decay": 0.45, "gain": 1.0, "tremolo": (23, 0.55)},
        {"kind": "noise", "at": 0.0, "dur": 0.85, "bandpass": (3000, 1500), "q": 3.0,
         "attack": 0.1, "decay": 0.3, "gain": 0.25},
    ],
    # Staff: a magic zap gliding down with a shimmer.
    "fazhang_soundpkg": [
        {"kind": "tone", "wave": "saw", "at": 0.0, "dur": 0.4, "freq": 1800, "to": 260,
         "vibrato": (30, 0.04), "decay": 0.15, "gain": 0.35},
        {"kind": "tone", "at": 0.0, "dur": 0.45, "freq": 2400, "to": 3600, "vibrato": (12, 0.02),
         "decay": 0.18, "gain": 0.25},
        swish(0.0, 0.3, (6000, 2000), gain=0.3),
    ],
    # Hammer: a heavy thud with a dull ring.
    "chuizi_soundpkg": [
        swish(0.0, 0.12, (800, 2500), gain=0.4),
        burst(0.1, 0.1, (1500, 400), gain=0.8, decay=0.03),
        thump(0.1, 140, 55, dur=0.45, gain=1.3, decay=0.12),
        *metal(0.1, 310, gain=0.2, decay=0.1),
    ],
    # Bow: the string twangs, the arrow hisses away.
    "gongjian_soundpkg": [
        {"kind": "pluck", "at": 0.0, "dur": 0.35, "freq": 98, "damping": 0.993, "gain": 0.9,
         "decay": 0.12},
        swish(0.02, 0.3, (3500, 1400), gain=0.5, q=3.0),
    ],
    # Sword: a quick slash and a bright clang.
    "jian_soundpkg": [
        swish(0.0, 0.16, (1500, 5000), gain=0.7, q=2.5),
        burst(0.14, 0.05, (6000, 2000), gain=0.5, decay=0.015),
        *metal(0.14, 830, dur=0.4, gain=0.35, decay=0.1),
    ],
    # Shuffle: a riffle of cards, faster towards the end.
    "xipai_soundpkg": [
        {"kind": "noise", "at": 0.03 + 0.55 * (k / 20) ** 0.8, "dur": 0.025,
         "bandpass": (3500, 2500), "q": 1.5, "attack": 0.001, "decay": 0.007, "gain": 0.8}
        for k in range(20)
    ] + [burst(0.6, 0.08, (2500, 800), gain=0.5, decay=0.02)],
    # Bad chest: a creaking lid, then a sinking "wah-wah".
    "kaixiangzi2_soundpkg": [
        {"kind": "tone", "wave": "saw", "at": 0.0, "dur": 0.3, "freq": 180, "to": 120,
         "vibrato": (31, 0.08), "attack": 0.02, "gain": 0.15},
        {"kind": "tone", "wave": "square", "at": 0.32, "dur": 0.22, "freq": 392, "decay": 0.2,
         "vibrato": (6, 0.01), "gain": 0.3},
        {"kind": "tone", "wave": "square", "at": 0.56, "dur": 0.5, "freq": 370, "to": 311,
         "vibrato": (6, 0.015), "decay": 0.3, "gain": 0.3},
    ],
    # Sheep: a poof of smoke and a bleat.
    "bianyang_soundpkg": [
        burst(0.0, 0.25, (3000, 500), gain=0.5, decay=0.07, attack=0.01),
        {"kind": "tone", "wave": "saw", "at": 0.18, "dur": 0.55, "freq": 330, "to": 300,
         "vibrato": (7.5, 0.035), "attack": 0.03, "decay": 0.3, "gain": 0.35},
        {"kind": "tone", "at": 0.18, "dur": 0.55, "freq": 660, "to": 600, "vibrato": (7.5, 0.035),
         "attack": 0.03, "decay": 0.3, "gain": 0.3},
    ],
}

# One hit per hero id: "h" + id + "_soundpkg". make_sfx.py fails on a hero row with none.
HERO_HITS = {
    1: hit(620, 170),  # knight: armoured, ringing
    2: hit(1100, 210, [swish(0.0, 0.1, (2000, 5000), gain=0.4)]),  # hunter: light and quick
    3: hit(380, 120, [thump(0.0, 90, 40, dur=0.35, gain=0.6)]),  # blacksmith: heavy
    4: hit(700, 160, [burst(0.03, 0.3, (2500, 400), gain=0.4, decay=0.12)]),  # pyromancer: roar
    5: hit(1300, 230, [swish(0.0, 0.08, (3000, 7000), gain=0.45)]),  # assassin: a quick cut
    6: hit(520, 150, [chime(0.04, 1568, dur=0.3, gain=0.2)]),  # prospector: a clink of coin
    7: hit(300, 100, [burst(0.0, 0.25, (1800, 200), gain=0.6, decay=0.1)]),  # sapper: a blast
    8: hit(1000, 200, [swish(0.0, 0.12, (1500, 4000), gain=0.35)]),  # thief: light and sly
    9: hit(820, 190, [{"kind": "noise", "at": 0.05, "dur": 0.25, "bandpass": (3000, 1500),
                       "q": 4.0, "attack": 0.02, "decay": 0.1, "gain": 0.2}]),  # alchemist: fizz
    10: hit(900, 180, [{"kind": "noise", "at": 0.06, "dur": 0.3, "bandpass": (6000, 4000),
                        "q": 3.0, "attack": 0.05, "decay": 0.1, "gain": 0.25}]),  # vampire: hiss
}
