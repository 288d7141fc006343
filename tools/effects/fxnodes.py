"""Builds effect node templates from textured layers and timed tweens.

Every tween of an effect loops over the effect's period and is shaped by keys given in seconds,
so an effect replays the same whenever its pooled copy is shown again: a looping tween resumes
where it was parked (near the end of a period, where everything is invisible) instead of
staying at the end the way a finished one-shot tween would. Waits are written into the keys,
never as `delay`, which applies only to a tween's first play.
"""

TEXTURE_FOLDER = "ResEffect"
# Above the card pictures of the panel the effect is placed in.
DEPTH = 2


def fmt(value):
    text = f"{value:.4f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def vec(values):
    return "(" + ", ".join(fmt(v) for v in values) + ")"


class Tween:
    def __init__(self, kind, start, end, points, period, style="Loop"):
        self.kind, self.start, self.end = kind, start, end
        self.points, self.period, self.style = points, period, style

    def keys(self):
        flat = []
        last = 0.0
        seen = None
        for seconds, value in self.points:
            t = min(max(seconds / self.period, last), 1.0)
            last = t
            if (fmt(t), fmt(value)) != seen:
                seen = (fmt(t), fmt(value))
                flat += list(seen)
        return "[" + ", ".join(flat) + "]"

    def lines(self):
        show = vec if isinstance(self.start, tuple) else fmt
        return [
            f"component {self.kind}",
            f"  from {show(self.start)}",
            f"  to {show(self.end)}",
            f"  duration {fmt(self.period)}",
            "  curve Custom",
            f"  keys {self.keys()}",
            f"  style {self.style}",
            "  playOnStart true",
        ]


class Layer:
    """One node of an effect: an optional texture and its tweens, with child layers."""

    def __init__(self, effect, name, texture=None, size=(64, 64), color="#ffffff", pos=None,
                 rot=None, alpha=0.0, period=None):
        self.effect, self.name, self.texture = effect, name, texture
        self.size, self.color, self.pos, self.rot = size, color, pos, rot
        self.alpha = alpha
        self.period = period or effect.period
        self.style = effect.style
        self.tweens = []
        self.children = []

    def child(self, name, texture=None, **kw):
        layer = Layer(self.effect, name, texture, **kw)
        self.children.append(layer)
        return layer

    def _add(self, kind, start, end, points):
        self.tweens.append(Tween(kind, start, end, points, self.period, self.style))
        return self

    def fade(self, points):
        """Alpha over time: [(seconds, alpha), ...]."""
        return self._add("TweenAlpha", 0.0, 1.0, points)

    def grow(self, points):
        """Uniform scale over time: [(seconds, scale), ...]."""
        return self._add("TweenScale", (0, 0, 1), (1, 1, 1), points)

    def stretch(self, points, axis="x"):
        """Scale of one axis over time, the other kept at 1."""
        start = (0, 1, 1) if axis == "x" else (1, 0, 1)
        return self._add("TweenScale", start, (1, 1, 1), points)

    def move(self, start, end, points):
        """Position from `start` to `end`; points give the share of the way: [(seconds, 0..1)]."""
        self.pos = None
        return self._add("TweenPosition", (*start, 0), (*end, 0), points)

    def spin(self, start, end, points):
        """Rotation about z in degrees from `start` to `end`, shaped like `move`."""
        self.rot = None
        return self._add("TweenRotation", (0, 0, start), (0, 0, end), points)

    def lines(self):
        out = [f"node {self.name}"]
        if self.pos is not None:
            out.append(f"  position {vec((*self.pos, 0))}")
        if self.rot is not None:
            out.append(f"  rotation {vec((0, 0, self.rot))}")
        if self.texture:
            out += [
                "  component UITexture",
                f'    texture "{TEXTURE_FOLDER}/{self.texture}"',
                f"    width {fmt(self.size[0])}",
                f"    height {fmt(self.size[1])}",
                f"    color {self.color}",
                f"    alpha {fmt(self.alpha)}",
                f"    depth {DEPTH}",
            ]
        for tween in self.tweens:
            out += ["  " + line for line in tween.lines()]
        for child in self.children:
            out += ["  " + line for line in child.lines()]
        return out


class Effect:
    """An effect template: a root the battle places, with layers under it.

    `period` is the seconds the battle shows the effect (its motion ends inside it); a lasting
    effect passes its own loop length and `lasting=True`.
    """

    def __init__(self, name, period, about, lasting=False):
        self.name, self.period, self.about = name, period, about
        self.lasting = lasting
        self.style = "Loop"
        self.layers = []

    def layer(self, name, texture=None, **kw):
        layer = Layer(self, name, texture, **kw)
        self.layers.append(layer)
        return layer

    def text(self):
        shown = "until cleared" if self.lasting else f"{fmt(self.period)} s"
        out = [
            "# Generated by tools/effects/make_templates.py; change the recipe there.",
            f"# {self.about} Shown {shown}.",
            f"node {self.name}",
        ]
        for layer in self.layers:
            out += ["  " + line for line in layer.lines()]
        return "\n".join(out) + "\n"


def envelope(start, peak, hold, end, top=1.0):
    """Alpha keys: 0 until `start`, `top` from `peak` to `hold`, 0 again from `end`."""
    return [(0, 0), (start, 0), (peak, top), (hold, top), (end, 0)]


def pop(start, peak, settle, big, rest, small=0.2):
    """Scale keys: `small` until `start`, `big` at `peak`, `rest` from `settle` on."""
    return [(0, small), (start, small), (peak, big), (settle, rest)]


def ramp(start, end):
    """Share-of-the-way keys: 0 until `start`, 1 from `end`."""
    return [(0, 0), (start, 0), (end, 1)]


def shifted(points, period, offset):
    """The cyclic keys `points` (first and last value equal) started `offset` seconds later."""
    offset %= period

    def value_at(t):
        for (t0, v0), (t1, v1) in zip(points, points[1:]):
            if t0 <= t <= t1:
                return v0 if t1 == t0 else v0 + (v1 - v0) * (t - t0) / (t1 - t0)
        return points[-1][1]

    if offset == 0:
        return list(points)
    cut = period - offset
    ends = [(0, value_at(cut)), (offset, points[0][1]), (period, value_at(cut))]
    moved = [((t + offset) % period, v) for t, v in points if 0 < t < period and t != cut]
    return sorted(ends + moved, key=lambda point: point[0])
