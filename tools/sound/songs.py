"""The two music pieces, written as notes. Each piece is a list of sections that change the
tune, the rhythm and the instruments; a song fills its tracks for one pass of the whole piece
starting at a given beat, so make_music.py can lay the piece down twice and cut one clean pass.

Melodies are bars of (note, beats) pairs; "-" is a rest. Chords are names in CHORDS.
"""

from midi import Track, note_number

CHORDS = {
    "Am": ["A3", "C4", "E4"], "F": ["F3", "A3", "C4"], "C": ["C4", "E4", "G4"],
    "G": ["G3", "B3", "D4"], "E": ["E3", "G#3", "B3"], "Dm": ["D3", "F3", "A3"],
    "Bb": ["Bb2", "D3", "F3"], "Gm": ["G3", "Bb3", "D4"], "A": ["A2", "C#3", "E3"],
    "Em": ["E3", "G3", "B3"], "B7": ["B2", "D#3", "A3"], "Eb": ["Eb3", "G3", "Bb3"],
}


def play_bars(track, start, bars, octave=0, velocity=80, legato=0.95):
    beat = start
    for bar in bars:
        for name, length in bar:
            if name != "-":
                track.note(beat, length * legato, note_number(name) + 12 * octave, velocity)
            beat += length
    return beat


def sections_at(start, sections):
    """(first beat, section) of each section, laid end to end from `start`."""
    beat = start
    for section in sections:
        yield beat, section
        beat += 4 * len(section["chords"])


# Menus: calm, A minor, 80 beats a minute, 52 bars (156 s) in seven sections.
LOGO_MELODY = [
    [("A4", 1.5), ("C5", 0.5), ("E5", 2)],
    [("F5", 1), ("E5", 1), ("C5", 2)],
    [("G4", 1.5), ("C5", 0.5), ("E5", 1), ("G5", 1)],
    [("D5", 3), ("B4", 1)],
    [("C5", 1.5), ("B4", 0.5), ("A4", 1), ("E5", 1)],
    [("F5", 1.5), ("A5", 0.5), ("G5", 1), ("F5", 1)],
    [("E5", 1), ("D5", 1), ("B4", 1), ("D5", 1)],
    [("E5", 3), ("-", 1)],
]
LOGO_ANSWER = [
    [("-", 2), ("E5", 1), ("A5", 1)],
    [("A5", 1.5), ("G5", 0.5), ("F5", 2)],
    [("E5", 1), ("G5", 1), ("C6", 1.5), ("B5", 0.5)],
    [("B5", 2), ("G5", 2)],
    [("A5", 1.5), ("E5", 0.5), ("C5", 1), ("E5", 1)],
    [("F5", 1), ("C5", 1), ("A4", 1), ("C5", 1)],
    [("B4", 1), ("D5", 1), ("G5", 1), ("F5", 1)],
    [("E5", 2), ("B4", 1), ("G#4", 1)],
]
LOGO_BRIGHT = [
    [("E5", 1), ("G5", 1), ("C6", 1.5), ("B5", 0.5)],
    [("D5", 1.5), ("B4", 0.5), ("G4", 2)],
    [("A4", 1), ("C5", 1), ("E5", 1), ("A5", 1)],
    [("G5", 3), ("-", 1)],
    [("F5", 1), ("A5", 1), ("C6", 1), ("A5", 1)],
    [("G5", 1.5), ("E5", 0.5), ("C5", 2)],
    [("D5", 1), ("F5", 1), ("A5", 1), ("F5", 1)],
    [("E5", 2), ("G#4", 1), ("B4", 1)],
]
LOGO_BELLS = [
    [("A5", 0.5), ("C6", 0.5), ("E6", 1), ("-", 2)],
    [("B5", 0.5), ("G5", 0.5), ("E5", 1), ("-", 2)],
    [("C6", 0.5), ("A5", 0.5), ("F5", 1), ("-", 2)],
    [("E5", 0.5), ("G5", 0.5), ("C6", 1), ("-", 2)],
    [("D6", 0.5), ("A5", 0.5), ("F5", 1), ("-", 2)],
    [("C6", 0.5), ("A5", 0.5), ("E5", 1), ("-", 2)],
    [("D#5", 0.5), ("F#5", 0.5), ("B5", 1), ("-", 2)],
    [("E5", 4)],
]
LOGO_SECTIONS = [
    {"name": "intro", "chords": ["Am", "F", "C", "G"]},
    {"name": "theme", "chords": ["Am", "F", "C", "G", "Am", "F", "G", "E"]},
    {"name": "answer", "chords": ["F", "G", "Em", "Am", "Dm", "G", "C", "E"]},
    {"name": "bright", "chords": ["C", "G", "Am", "Em", "F", "C", "Dm", "E"]},
    {"name": "bells", "chords": ["Am", "Em", "F", "C", "Dm", "Am", "B7", "E"]},
    {"name": "duet", "chords": ["Am", "F", "C", "G", "Am", "F", "G", "E"]},
    {"name": "strings", "chords": ["F", "G", "Em", "Am", "Dm", "G", "C", "E"]},
]
LOGO = {"bpm": 80, "bars": sum(len(s["chords"]) for s in LOGO_SECTIONS)}


def logo_tracks():
    return [
        Track("pad", channel=0, program=49, volume=70, pan=50),  # string ensemble 2
        Track("harp", channel=1, program=46, volume=85, pan=80),  # orchestral harp
        Track("flute", channel=2, program=73, volume=95, pan=64),
        Track("bass", channel=3, program=32, volume=80, pan=64),  # acoustic bass
        Track("clarinet", channel=4, program=71, volume=85, pan=40),
        Track("piano", channel=5, program=0, volume=75, pan=70),
        Track("oboe", channel=6, program=68, volume=90, pan=56),
        Track("choir", channel=7, program=52, volume=60, pan=64),  # choir aahs
        Track("celesta", channel=8, program=8, volume=85, pan=90),
        Track("strings", channel=10, program=48, volume=80, pan=36),  # string ensemble 1
    ]


def logo_pass(tracks, start):
    pad, harp, flute, bass, clarinet, piano, oboe, choir, celesta, strings = tracks
    for first, section in sections_at(start, LOGO_SECTIONS):
        kind = section["name"]
        for bar, chord in enumerate(section["chords"]):
            beat = first + 4 * bar
            notes = CHORDS[chord]
            pitches = [note_number(n) for n in notes]
            root = pitches[0]
            if kind == "bells":
                for p in pitches:
                    choir.note(beat, 3.9, p + 12, 50)
            elif kind != "bright":
                for p in pitches:
                    pad.note(beat, 3.9, p, 48 if kind != "intro" else 40)
            if kind in ("theme", "duet", "answer", "strings"):
                bass.note(beat, 1.9, root - 12, 62)
                bass.note(beat + 2, 1.9, root - 12 + 7, 55)
            elif kind == "bright":
                # A walking bass in quarters: root, third, fifth, octave.
                for k, p in enumerate([root, pitches[1], pitches[2], root + 12]):
                    bass.note(beat + k, 0.9, p - 12, 58)
            if kind == "bright":
                # Piano: broken chords in a 3 + 3 + 2 lilt.
                for at, p in ((0, root), (0.5, pitches[1] + 12), (1.5, pitches[2] + 12),
                              (2.5, root + 12), (3, pitches[1] + 12), (3.5, pitches[2])):
                    piano.note(beat + at, 0.9, p, 60)
            else:
                # Harp: up and back down the chord, in eighths or (bells) in quarters.
                arp = [0, 1, 2, 3, 4, 3, 2, 1]
                up = pitches + [root + 12, pitches[1] + 12]
                step = 1.0 if kind == "bells" else 0.5
                for k in range(int(4 / step)):
                    harp.note(beat + step * k, 0.9, up[arp[k % 8]] + 12, 58 if k % 2 else 66)
        if kind == "theme":
            play_bars(flute, first, LOGO_MELODY, velocity=78)
        elif kind == "answer":
            play_bars(clarinet, first, LOGO_ANSWER, octave=-1, velocity=72)
        elif kind == "bright":
            play_bars(oboe, first, LOGO_BRIGHT, velocity=76)
        elif kind == "bells":
            play_bars(celesta, first, LOGO_BELLS, velocity=70)
        elif kind == "duet":
            play_bars(flute, first, LOGO_MELODY, velocity=80)
            play_bars(clarinet, first, LOGO_ANSWER, octave=-1, velocity=62)
        elif kind == "strings":
            play_bars(strings, first, LOGO_ANSWER, velocity=74, legato=1.0)
            play_bars(flute, first + 16, LOGO_ANSWER[4:], velocity=66)


# Runs: tense, D minor, 128 beats a minute, 84 bars (157.5 s) in eleven sections.
BATTLE_MELODY = [
    [("D5", 1), ("A4", 0.5), ("D5", 0.5), ("F5", 1), ("E5", 1)],
    [("D5", 1.5), ("C5", 0.5), ("A4", 2)],
    [("Bb4", 1), ("D5", 1), ("F5", 1.5), ("E5", 0.5)],
    [("E5", 1), ("G5", 1), ("E5", 1), ("C5", 1)],
    [("D5", 1), ("A4", 0.5), ("D5", 0.5), ("F5", 1), ("A5", 1)],
    [("G5", 1), ("F5", 0.5), ("E5", 0.5), ("D5", 2)],
    [("Bb4", 1), ("D5", 1), ("G5", 1), ("Bb5", 1)],
    [("A5", 2), ("C#5", 1), ("E5", 1)],
]
BATTLE_HORN = [
    [("G4", 2), ("Bb4", 1), ("D5", 1)],
    [("Eb5", 2), ("D5", 1), ("C5", 1)],
    [("D5", 1.5), ("Bb4", 0.5), ("F4", 2)],
    [("A4", 1), ("C5", 1), ("F5", 2)],
    [("G5", 1.5), ("F5", 0.5), ("D5", 1), ("Bb4", 1)],
    [("Eb5", 1), ("G5", 1), ("Bb5", 1), ("G5", 1)],
    [("A5", 2), ("E5", 1), ("C#5", 1)],
    [("A4", 3), ("-", 1)],
]
BATTLE_XYLO = [
    [("D5", .5), ("F5", .5), ("A5", .5), ("F5", .5), ("D5", .5), ("A4", .5), ("D5", 1)],
    [("C5", .5), ("E5", .5), ("G5", .5), ("E5", .5), ("C5", .5), ("G4", .5), ("C5", 1)],
    [("Bb4", .5), ("D5", .5), ("F5", .5), ("D5", .5), ("Bb4", .5), ("F4", .5), ("Bb4", 1)],
    [("A4", .5), ("C#5", .5), ("E5", .5), ("G5", .5), ("A5", 2)],
] * 2
BATTLE_TRUMPET = [
    [("F5", 1), ("A5", 1), ("C6", 2)],
    [("G5", 1.5), ("E5", 0.5), ("C5", 2)],
    [("D5", 1), ("F5", 1), ("A5", 1.5), ("G5", 0.5)],
    [("F5", 2), ("D5", 2)],
    [("C5", 1), ("F5", 1), ("A5", 1), ("C6", 1)],
    [("Bb5", 1.5), ("A5", 0.5), ("G5", 2)],
    [("F5", 1), ("D5", 1), ("Bb4", 1), ("D5", 1)],
    [("E5", 2), ("C#5", 2)],
]
MINOR = ["Dm", "Dm", "Bb", "C", "Dm", "Dm", "Gm", "A"]
HORN = ["Gm", "Eb", "Bb", "F", "Gm", "Eb", "A", "A"]
BATTLE_SECTIONS = [
    {"name": "intro", "chords": ["Dm", "Dm", "Bb", "C"] * 2},
    {"name": "groove", "chords": MINOR},
    {"name": "brass", "chords": MINOR},
    {"name": "violins", "chords": MINOR},
    {"name": "horn", "chords": HORN},
    {"name": "pizzicato", "chords": ["Dm", "C", "Bb", "A"] * 2},
    {"name": "build", "chords": ["Gm", "Gm", "A", "A"]},
    {"name": "tutti", "chords": MINOR},
    {"name": "major", "chords": ["F", "C", "Dm", "Bb", "F", "C", "Bb", "A"]},
    {"name": "horn2", "chords": HORN},
    {"name": "outro", "chords": MINOR},
]
BATTLE = {"bpm": 128, "bars": sum(len(s["chords"]) for s in BATTLE_SECTIONS)}
KICK, SNARE, HAT, CRASH, RIDE, TOM_HI, TOM_MID, TOM_LOW = 36, 38, 42, 49, 51, 50, 47, 45


def battle_tracks():
    return [
        Track("ostinato", channel=0, program=48, volume=80, pan=44),  # string ensemble 1
        Track("brass", channel=1, program=61, volume=92, pan=64),  # brass section
        Track("bass", channel=2, program=38, volume=88, pan=64),  # synth bass 1
        Track("timpani", channel=3, program=47, volume=85, pan=84),
        Track("violins", channel=4, program=40, volume=80, pan=30),  # violin
        Track("drums", channel=9, volume=90),
        Track("horn", channel=5, program=60, volume=95, pan=70),  # french horn
        Track("tremolo", channel=6, program=44, volume=70, pan=40),  # tremolo strings
        Track("pizzicato", channel=7, program=45, volume=90, pan=54),
        Track("xylophone", channel=8, program=13, volume=80, pan=84),
        Track("trumpet", channel=10, program=56, volume=90, pan=60),
        Track("choir", channel=11, program=52, volume=70, pan=64),  # choir aahs
    ]


def drum_bar(drums, beat, bar, style):
    """One bar of drums: "drive" (the main beat), "half" (half time), "light" (hats only)."""
    if style == "light":
        for k in range(4):
            drums.note(beat + k, 0.2, HAT, 55)
        return
    hat = RIDE if style == "ride" else HAT
    for k in range(8):
        drums.note(beat + 0.5 * k, 0.2, hat, 70 if k % 2 == 0 else 50)
    if style == "half":
        drums.note(beat, 0.3, KICK, 105)
        drums.note(beat + 2, 0.3, SNARE, 100)
        return
    drums.note(beat, 0.3, KICK, 110)
    drums.note(beat + 1.5, 0.3, KICK, 90)
    drums.note(beat + 2, 0.3, KICK, 105)
    drums.note(beat + 1, 0.3, SNARE, 100)
    if bar % 8 == 7:
        for k, tom in enumerate([TOM_HI, TOM_HI, TOM_MID, TOM_MID, TOM_LOW, TOM_LOW]):
            drums.note(beat + 2 + 0.25 * k, 0.2, tom, 95 + k * 3)
        drums.note(beat + 3.5, 0.2, SNARE, 115)
        drums.note(beat + 3.75, 0.2, SNARE, 120)
    else:
        drums.note(beat + 3, 0.3, SNARE, 100)


def battle_pass(tracks, start):
    (ostinato, brass, bass, timpani, violins, drums, horn, tremolo, pizzicato, xylophone,
     trumpet, choir) = tracks
    for first, section in sections_at(start, BATTLE_SECTIONS):
        kind = section["name"]
        for bar, chord in enumerate(section["chords"]):
            beat = first + 4 * bar
            root, third, fifth = (note_number(n) for n in CHORDS[chord])
            if kind in ("intro", "groove", "brass", "violins", "tutti", "major", "outro",
                        "build"):
                # Driving eighths: root, root, fifth, root, octave, root, fifth, third.
                lift = 12 if kind != "build" else 12 + bar
                for k, p in enumerate([root, root, fifth, root, root + 12, root, fifth, third]):
                    ostinato.note(beat + 0.5 * k, 0.3, p + lift, 84 if k % 2 == 0 else 66)
            if kind in ("horn", "horn2"):
                for k in range(16):
                    tremolo.note(beat + 0.25 * k, 0.22, (third if k % 2 else fifth) + 12, 56)
            if kind == "pizzicato":
                for k, p in enumerate([root, fifth, root + 12, fifth] * 2):
                    pizzicato.note(beat + 0.5 * k, 0.25, p, 86 if k % 4 == 0 else 64)
            if kind != "intro":
                pattern = [root, root, root + 12, root] if kind != "pizzicato" else [root, root]
                step = 4 / len(pattern)
                for k, p in enumerate(pattern):
                    bass.note(beat + step * k, 0.45, p - 12, 90)
                    if kind != "pizzicato":
                        bass.note(beat + step * k + 0.5, 0.3, p - 12, 70)
            timpani.note(beat, 0.9, root - 12, 92 if kind != "horn" else 78)
            if bar % 2 == 1 and kind not in ("horn", "pizzicato"):
                timpani.note(beat + 3, 0.4, root - 12, 70)
                timpani.note(beat + 3.5, 0.4, root - 12, 80)
            if kind in ("tutti", "horn2"):
                for p in (root, third, fifth):
                    choir.note(beat, 3.9, p + 12, 60)
            if kind == "build":
                # A snare roll that swells to the downbeat of the next section.
                for k in range(16):
                    drums.note(beat + 0.25 * k, 0.2, SNARE, min(127, 50 + 4 * bar * 4 + 2 * k))
            elif kind == "pizzicato":
                drums.note(beat, 0.3, TOM_LOW, 90)
                drums.note(beat + 2.5, 0.3, TOM_MID, 80)
                drum_bar(drums, beat, bar, "light")
            elif kind in ("horn",):
                drum_bar(drums, beat, bar, "half")
            elif kind == "major":
                drum_bar(drums, beat, bar, "ride")
            elif kind != "intro":
                drum_bar(drums, beat, bar, "drive")
            if bar == 0 and kind not in ("intro", "pizzicato"):
                drums.note(beat, 1.0, CRASH, 100)
        if kind == "brass":
            play_bars(brass, first, BATTLE_MELODY, velocity=96, legato=0.9)
        elif kind == "violins":
            play_bars(violins, first, BATTLE_MELODY, octave=1, velocity=82, legato=0.9)
            play_bars(brass, first, BATTLE_MELODY, octave=-1, velocity=84, legato=0.9)
        elif kind == "horn":
            play_bars(horn, first, BATTLE_HORN, velocity=92, legato=0.95)
        elif kind == "pizzicato":
            play_bars(xylophone, first, BATTLE_XYLO, velocity=80, legato=0.6)
        elif kind == "tutti":
            play_bars(violins, first, BATTLE_MELODY, octave=1, velocity=86, legato=0.9)
            play_bars(brass, first, BATTLE_MELODY, velocity=96, legato=0.9)
        elif kind == "major":
            play_bars(trumpet, first, BATTLE_TRUMPET, velocity=94, legato=0.9)
        elif kind == "horn2":
            play_bars(brass, first, BATTLE_HORN, velocity=96, legato=0.9)
            play_bars(violins, first, BATTLE_HORN, octave=1, velocity=76, legato=0.95)
        elif kind == "outro":
            play_bars(violins, first + 16, BATTLE_MELODY[4:], velocity=70, legato=0.9)


SONGS = {
    "logo1_soundpkg": (LOGO, logo_tracks, logo_pass),
    "battle1_soundpkg": (BATTLE, battle_tracks, battle_pass),
}
