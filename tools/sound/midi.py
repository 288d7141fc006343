"""Writes Standard MIDI Files (format 1) from lists of notes; standard library only."""

import struct

TICKS_PER_BEAT = 480
NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_number(name):
    """MIDI note of a name such as "C4" (middle C, 60), "F#3" or "Bb5"."""
    pitch = NOTE_NAMES[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        pitch += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + pitch


def _varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


class Track:
    def __init__(self, name, channel=0, program=None, volume=100, pan=64):
        self.name = name
        self.channel = channel
        self.events = []  # (tick, order, bytes); note-offs sort before note-ons at one tick
        if program is not None:
            self.events.append((0, 0, bytes([0xC0 | channel, program])))
        self.events.append((0, 0, bytes([0xB0 | channel, 7, volume])))
        self.events.append((0, 0, bytes([0xB0 | channel, 10, pan])))

    def note(self, beat, length, pitch, velocity=80):
        """A note starting at `beat` for `length` beats; pitch is a number or a name."""
        if isinstance(pitch, str):
            pitch = note_number(pitch)
        on = round(beat * TICKS_PER_BEAT)
        off = max(on + 1, round((beat + length) * TICKS_PER_BEAT))
        self.events.append((on, 2, bytes([0x90 | self.channel, pitch, velocity])))
        self.events.append((off, 1, bytes([0x80 | self.channel, pitch, 0])))

    def encode(self):
        data = b"\x00\xff\x03" + _varlen(len(self.name)) + self.name.encode("ascii")
        now = 0
        for tick, _, payload in sorted(self.events, key=lambda e: (e[0], e[1])):
            data += _varlen(tick - now) + payload
            now = tick
        data += b"\x00\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(data)) + data


def write(path, bpm, tracks, beats_per_bar=4):
    tempo = round(60_000_000 / bpm)
    conductor = (
        b"\x00\xff\x51\x03" + tempo.to_bytes(3, "big")
        + b"\x00\xff\x58\x04" + bytes([beats_per_bar, 2, 24, 8])
        + b"\x00\xff\x2f\x00"
    )
    chunks = [b"MTrk" + struct.pack(">I", len(conductor)) + conductor]
    chunks += [t.encode() for t in tracks]
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), TICKS_PER_BEAT)
    with open(path, "wb") as out:
        out.write(header + b"".join(chunks))
