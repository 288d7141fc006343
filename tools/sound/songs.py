"""The two music loops, written as notes. Each song fills its tracks for one pass of the loop
starting at a given beat, so make_music.py can lay the loop down twice and cut one clean pass.

Melodies are bars of (note, beats) pairs; "-" is a rest. Chords are names in CHORDS.
"""

from midi import Track, note_number

CHORDS = {
    "Am": ["A3", "C4", "E4"], "F": ["F3", "A3", "C4"], "C": ["C4", "E4", "G4"],
    "G": ["G3", "B3", "D4"], "E": ["E3", "G#3", "B3"], "Dm": ["D3", "F3", "A3"],
    "Bb": ["Bb2", "D3", "F3"], "Gm": ["G3", "Bb3", "D4"], "A": ["A2", "C#3", "E3"],
}


def play_bars(track, start, bars, octave=0, velocity=80, legato=0.95):
    beat = start
    for bar in bars:
        for name, length in bar:
            if name != "-":
                track.note(beat, length * legato, note_number(name) + 12 * octave, velocity)
            beat += length
    return beat


# Menus: calm, A minor, 80 beats a minute, 16 bars (48 s).
LOGO = {
    "bpm": 80,
    "bars": 16,
    "chords": ["Am", "F", "C", "G", "Am", "F", "G", "E"] * 2,
    "melody": [
        [("A4", 1.5), ("C5", 0.5), ("E5", 2)],
        [("F5", 1), ("E5", 1), ("C5", 2)],
        [("G4", 1.5), ("C5", 0.5), ("E5", 1), ("G5", 1)],
        [("D5", 3), ("B4", 1)],
        [("C5", 1.5), ("B4", 0.5), ("A4", 1), ("E5", 1)],
        [("F5", 1.5), ("A5", 0.5), ("G5", 1), ("F5", 1)],
        [("E5", 1), ("D5", 1), ("B4", 1), ("D5", 1)],
        [("E5", 3), ("-", 1)],
    ],
    "answer": [
        [("-", 2), ("E5", 1), ("A5", 1)],
        [("A5", 1.5), ("G5", 0.5), ("F5", 2)],
        [("E5", 1), ("G5", 1), ("C6", 1.5), ("B5", 0.5)],
        [("B5", 2), ("G5", 2)],
        [("A5", 1.5), ("E5", 0.5), ("C5", 1), ("E5", 1)],
        [("F5", 1), ("C5", 1), ("A4", 1), ("C5", 1)],
        [("B4", 1), ("D5", 1), ("G5", 1), ("F5", 1)],
        [("E5", 2), ("B4", 1), ("G#4", 1)],
    ],
}


def logo_tracks():
    return [
        Track("pad", channel=0, program=49, volume=70, pan=50),  # string ensemble 2
        Track("harp", channel=1, program=46, volume=85, pan=80),  # orchestral harp
        Track("flute", channel=2, program=73, volume=95, pan=64),
        Track("bass", channel=3, program=32, volume=80, pan=64),  # acoustic bass
        Track("clarinet", channel=4, program=71, volume=85, pan=40),
    ]


def logo_pass(tracks, start):
    pad, harp, flute, bass, clarinet = tracks
    for bar, chord in enumerate(LOGO["chords"]):
        beat = start + 4 * bar
        notes = CHORDS[chord]
        for n in notes:
            pad.note(beat, 3.9, n, 48)
        bass.note(beat, 1.9, note_number(notes[0]) - 12, 62)
        bass.note(beat + 2, 1.9, note_number(notes[0]) - 12 + 7, 55)
        # Harp: up and back down the chord in eighths, an octave above the pad.
        arp = [0, 1, 2, 3, 4, 3, 2, 1]
        pitches = [note_number(n) for n in notes] + [note_number(notes[0]) + 12,
                                                     note_number(notes[1]) + 12]
        for k, step in enumerate(arp):
            harp.note(beat + 0.5 * k, 0.9, pitches[step] + 12, 58 if k % 2 else 66)
    play_bars(flute, start, LOGO["melody"], velocity=78)
    play_bars(clarinet, start + 32, LOGO["answer"], octave=-1, velocity=72)


# Runs: tense, D minor, 128 beats a minute, 24 bars (45 s).
BATTLE = {
    "bpm": 128,
    "bars": 24,
    "chords": ["Dm", "Dm", "Bb", "C", "Dm", "Dm", "Gm", "A"] * 3,
    "melody": [
        [("D5", 1), ("A4", 0.5), ("D5", 0.5), ("F5", 1), ("E5", 1)],
        [("D5", 1.5), ("C5", 0.5), ("A4", 2)],
        [("Bb4", 1), ("D5", 1), ("F5", 1.5), ("E5", 0.5)],
        [("E5", 1), ("G5", 1), ("E5", 1), ("C5", 1)],
        [("D5", 1), ("A4", 0.5), ("D5", 0.5), ("F5", 1), ("A5", 1)],
        [("G5", 1), ("F5", 0.5), ("E5", 0.5), ("D5", 2)],
        [("Bb4", 1), ("D5", 1), ("G5", 1), ("Bb5", 1)],
        [("A5", 2), ("C#5", 1), ("E5", 1)],
    ],
}
KICK, SNARE, HAT, CRASH, TOM_HI, TOM_MID, TOM_LOW = 36, 38, 42, 49, 50, 47, 45


def battle_tracks():
    return [
        Track("ostinato", channel=0, program=48, volume=80, pan=44),  # string ensemble 1
        Track("brass", channel=1, program=61, volume=92, pan=64),  # brass section
        Track("bass", channel=2, program=38, volume=88, pan=64),  # synth bass 1
        Track("timpani", channel=3, program=47, volume=85, pan=84),
        Track("violins", channel=4, program=40, volume=80, pan=30),  # violin
        Track("drums", channel=9, volume=90),
    ]


def battle_pass(tracks, start):
    ostinato, brass, bass, timpani, violins, drums = tracks
    for bar, chord in enumerate(BATTLE["chords"]):
        beat = start + 4 * bar
        root, third, fifth = (note_number(n) for n in CHORDS[chord])
        # Driving eighths: root, root, fifth, root, octave, root, fifth, third.
        for k, p in enumerate([root, root, fifth, root, root + 12, root, fifth, third]):
            ostinato.note(beat + 0.5 * k, 0.3, p + 12, 84 if k % 2 == 0 else 66)
        for k, p in enumerate([root, root, root + 12, root]):
            bass.note(beat + k, 0.45, p - 12, 90)
            bass.note(beat + k + 0.5, 0.3, p - 12, 70)
        timpani.note(beat, 0.9, root - 12, 92)
        if bar % 2 == 1:
            timpani.note(beat + 3, 0.4, root - 12, 70)
            timpani.note(beat + 3.5, 0.4, root - 12, 80)
        fill = bar % 8 == 7
        for k in range(8):
            drums.note(beat + 0.5 * k, 0.2, HAT, 70 if k % 2 == 0 else 50)
        drums.note(beat, 0.3, KICK, 110)
        drums.note(beat + 1.5, 0.3, KICK, 90)
        drums.note(beat + 2, 0.3, KICK, 105)
        drums.note(beat + 1, 0.3, SNARE, 100)
        if fill:
            for k, tom in enumerate([TOM_HI, TOM_HI, TOM_MID, TOM_MID, TOM_LOW, TOM_LOW]):
                drums.note(beat + 2 + 0.25 * k, 0.2, tom, 95 + k * 3)
            drums.note(beat + 3.5, 0.2, SNARE, 115)
            drums.note(beat + 3.75, 0.2, SNARE, 120)
        else:
            drums.note(beat + 3, 0.3, SNARE, 100)
        if bar % 8 == 0:
            drums.note(beat, 1.0, CRASH, 100 if bar else 85)
    # First phrase: rhythm alone; second: brass tune; third: violins and brass together.
    play_bars(brass, start + 32, BATTLE["melody"], velocity=96, legato=0.9)
    play_bars(violins, start + 64, BATTLE["melody"], octave=1, velocity=82, legato=0.9)
    play_bars(brass, start + 64, BATTLE["melody"], octave=-1, velocity=84, legato=0.9)


SONGS = {
    "logo1_soundpkg": (LOGO, logo_tracks, logo_pass),
    "battle1_soundpkg": (BATTLE, battle_tracks, battle_pass),
}
