"""A tiny sound synthesiser on the Python standard library: layers of tones, plucks and
filtered noise with envelopes and pitch sweeps, mixed, normalised and written as WAV."""

import math
import random
import struct
import wave

RATE = 44100
PEAK = 0.89  # -1 dBFS: loud but never clipping
# Sustained sounds are turned down to this RMS level so they are no louder than short hits.
LOUDEST_RMS = 10 ** (-14 / 20)


def _wave(shape, phase):
    p = phase % 1.0
    if shape == "sine":
        return math.sin(2 * math.pi * p)
    if shape == "triangle":
        return 4 * abs(p - 0.5) - 1
    if shape == "square":
        return 1.0 if p < 0.5 else -1.0
    if shape == "saw":
        return 2 * p - 1
    raise ValueError(f"unknown wave shape '{shape}'")


def _envelope(t, dur, attack, decay):
    """Linear attack, then an exponential fall with time constant `decay` (none: hold)."""
    if t < attack:
        return t / attack if attack > 0 else 1.0
    level = math.exp(-(t - attack) / decay) if decay else 1.0
    # A short release at the end of the layer keeps it from clicking.
    tail = dur - t
    return level * min(1.0, tail / 0.008) if tail < 0.008 else level


def _sweep(a, b, x):
    """Exponential glide from a to b as x goes 0 to 1 (frequencies sound even this way)."""
    return a * (b / a) ** x if a > 0 and b > 0 else a + (b - a) * x


class _StateVariableFilter:
    """Chamberlin state-variable filter; cutoff may change every sample."""

    def __init__(self, q):
        self.damp = 1.0 / max(q, 0.5)
        self.low = self.band = 0.0

    def step(self, x, cutoff):
        f = 2 * math.sin(math.pi * min(cutoff, RATE / 6.5) / RATE)
        self.low += f * self.band
        high = x - self.low - self.damp * self.band
        self.band += f * high
        return self.low, self.band, high


def render_layer(layer, rng):
    kind = layer["kind"]
    dur = layer["dur"]
    n = int(dur * RATE)
    out = [0.0] * n
    gain = layer.get("gain", 1.0)
    attack = layer.get("attack", 0.002)
    decay = layer.get("decay")
    if kind == "tone":
        f0, f1 = layer["freq"], layer.get("to", layer["freq"])
        vib_rate, vib_depth = layer.get("vibrato", (0.0, 0.0))
        harmonics = layer.get("harmonics", [1.0])
        phase = 0.0
        for i in range(n):
            t = i / RATE
            f = _sweep(f0, f1, t / dur) * (1 + vib_depth * math.sin(2 * math.pi * vib_rate * t))
            phase += f / RATE
            shape = layer.get("wave", "sine")
            s = sum(a * _wave(shape, phase * (k + 1)) for k, a in enumerate(harmonics))
            out[i] = s * _envelope(t, dur, attack, decay) * gain
    elif kind == "pluck":
        # Karplus-Strong: a noise burst in a delay line that loses its highs on every pass.
        period = max(2, int(RATE / layer["freq"]))
        line = [rng.uniform(-1, 1) for _ in range(period)]
        damping = layer.get("damping", 0.996)
        for i in range(n):
            j = i % period
            nxt = line[(j + 1) % period]
            value = line[j]
            line[j] = damping * 0.5 * (value + nxt)
            out[i] = value * _envelope(i / RATE, dur, attack, decay) * gain
    elif kind == "noise":
        lowpass = layer.get("lowpass")
        band = layer.get("bandpass")
        hp = layer.get("highpass")
        trem_rate, trem_depth = layer.get("tremolo", (0.0, 0.0))
        filt = _StateVariableFilter(layer.get("q", 0.7))
        filt_hp = _StateVariableFilter(0.7)
        for i in range(n):
            t = i / RATE
            x = rng.uniform(-1, 1)
            if band:
                _, x, _ = filt.step(x, _sweep(band[0], band[1], t / dur))
            elif lowpass:
                x, _, _ = filt.step(x, _sweep(lowpass[0], lowpass[1], t / dur))
            if hp:
                _, _, x = filt_hp.step(x, hp)
            trem = 1 - trem_depth * 0.5 * (1 + math.sin(2 * math.pi * trem_rate * t))
            out[i] = x * trem * _envelope(t, dur, attack, decay) * gain
    else:
        raise ValueError(f"unknown layer kind '{kind}'")
    return out


def render(recipe, seed):
    """Mixes the recipe's layers (each starting at its `at` seconds) into one normalised track."""
    rng = random.Random(seed)
    layers = []
    for layer in recipe:
        start = int(layer.get("at", 0.0) * RATE)
        for repeat in range(layer.get("repeat", 1)):
            offset = start + int(repeat * layer.get("every", 0.0) * RATE)
            layers.append((offset, render_layer(layer, rng)))
    length = max(offset + len(samples) for offset, samples in layers)
    mix = [0.0] * length
    for offset, samples in layers:
        for i, s in enumerate(samples):
            mix[offset + i] += s
    # A DC blocker: a plucked string's noise burst would otherwise leave an offset.
    blocked, prev_in, prev_out = [], 0.0, 0.0
    for s in mix:
        prev_out = s - prev_in + 0.9995 * prev_out
        prev_in = s
        blocked.append(prev_out)
    top = max(abs(s) for s in blocked) or 1.0
    rms = math.sqrt(sum(s * s for s in blocked) / len(blocked)) or 1.0
    scale = min(PEAK / top, LOUDEST_RMS / rms)
    fade = min(len(blocked), int(0.005 * RATE))
    return [s * scale * min(1.0, (len(blocked) - i) / fade) for i, s in enumerate(blocked)]


def write_wav(path, samples):
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", round(s * 32767)) for s in samples))
