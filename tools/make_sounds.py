#!/usr/bin/env python3
"""Synthesise the game's bundled sounds into content/sounds/.

Python 3 standard library only. Output is 16-bit PCM mono WAV at 22050 Hz and
is reproducible: every random choice comes from one generator with a fixed
seed, and each sound is built in the same order on every run.

Usage: python3 tools/make_sounds.py [output_dir]
(default output_dir: content/sounds next to this script's parent folder)
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
PEAK = 0.8  # every file is normalised to this peak (full scale = 1.0)
TWO_PI = 2.0 * math.pi

rng = random.Random(20240428)  # fixed seed: reproducible output


# --------------------------------------------------------------------------
# helpers


def note_freq(name):
    """Frequency of a note name such as 'C4', 'F#5', 'Bb3' (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    letter, rest = name[0], name[1:]
    semis = steps[letter]
    while rest and rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


def buffer(seconds):
    return [0.0] * int(round(seconds * RATE))


def add_tone(buf, start, dur, freq, amp, harmonics=((1, 1.0),), attack=0.01,
             decay=None, release=0.05, wrap=False, vibrato=0.0):
    """Mix a note into buf.

    harmonics: (multiple of freq, relative amplitude) pairs.
    decay: time constant (s) of an exponential decay after the attack, or
           None for a sustained note.
    release: length of the final linear fade to zero (s).
    wrap: write past the end of buf back at its start (for seamless loops).
    """
    n0 = int(round(start * RATE))
    n = int(round(dur * RATE))
    na = max(1, int(attack * RATE))
    nr = max(1, int(release * RATE))
    size = len(buf)
    # drop partials close to the Nyquist frequency: they only sound harsh
    harmonics = [(m, a) for m, a in harmonics if m * freq < 0.4 * RATE]
    norm = sum(a for _, a in harmonics)
    for i in range(n):
        t = i / RATE
        if i < na:
            env = i / na
        else:
            env = 1.0
            if decay is not None:
                env = math.exp(-(t - attack) / decay)
        if i >= n - nr:
            env *= (n - i) / nr
        phase = TWO_PI * freq * t
        if vibrato:
            phase += vibrato * math.sin(TWO_PI * 5.0 * t)
        s = 0.0
        for mult, a in harmonics:
            # higher harmonics fade faster, which sounds softer and rounder
            s += a * math.sin(mult * phase) * math.exp(-t * (mult - 1) * 1.5)
        idx = n0 + i
        if wrap:
            idx %= size
        elif idx >= size:
            break
        buf[idx] += amp * env * s / norm


def normalise(buf, peak=PEAK):
    m = max(abs(x) for x in buf) or 1.0
    g = peak / m
    return [x * g for x in buf]


def fade_edges(buf, fade_in=0.005, fade_out=0.02):
    n_in = int(fade_in * RATE)
    n_out = int(fade_out * RATE)
    for i in range(min(n_in, len(buf))):
        buf[i] *= i / n_in
    for i in range(min(n_out, len(buf))):
        buf[len(buf) - 1 - i] *= i / n_out
    return buf


def write_wav(path, buf):
    frames = bytearray()
    for x in buf:
        v = int(round(max(-1.0, min(1.0, x)) * 32767))
        frames += struct.pack("<h", v)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


# timbres
BELL = ((1, 1.0), (2, 0.45), (3, 0.2), (4, 0.12), (6, 0.05))
MARIMBA = ((1, 1.0), (4, 0.25), (10, 0.04))
SOFT = ((1, 1.0), (2, 0.25), (3, 0.08))
BASS = ((1, 1.0), (2, 0.35), (3, 0.1))


# --------------------------------------------------------------------------
# sounds


def opening_theme():
    """Cheerful ~6 s jingle in C major: melody, bass and a final chord."""
    beat = 60.0 / 144.0  # 144 bpm
    buf = buffer(6.0)
    melody = [  # (note, beats)
        ("G4", 0.5), ("C5", 0.5), ("E5", 0.5), ("G5", 1.0), ("E5", 0.5),
        ("G5", 1.0),
        ("A5", 0.5), ("G5", 0.5), ("F5", 0.5), ("E5", 0.5), ("D5", 1.0),
        ("G4", 1.0),
        ("A4", 0.5), ("B4", 0.5), ("C5", 0.5), ("D5", 0.5), ("E5", 0.5),
        ("F5", 0.5), ("D5", 1.0),
    ]  # 12 beats = 5 s, then the final chord rings for the last second
    t = 0.0
    for name, beats in melody:
        add_tone(buf, t, beats * beat + 0.25, note_freq(name), 0.55, BELL,
                 attack=0.008, decay=0.45, release=0.08)
        t += beats * beat
    # bass: one note per two beats, I - IV - V - vi - V
    bass = ["C3", "E3", "F3", "G3", "A3", "G3"]
    for k, name in enumerate(bass):
        add_tone(buf, k * 2 * beat, 2 * beat, note_freq(name), 0.35, BASS,
                 attack=0.02, decay=0.6, release=0.1)
    # final chord, ringing out to the end
    end = t
    for name, amp in (("C4", 0.3), ("E4", 0.25), ("G4", 0.25), ("C5", 0.35),
                      ("C3", 0.35)):
        add_tone(buf, end, 6.0 - end, note_freq(name), amp, BELL,
                 attack=0.01, decay=0.7, release=0.3)
    return fade_edges(normalise(buf), fade_out=0.05)


def background_music():
    """Calm 8 s loop: a gentle arpeggio over a soft pad.

    Every note tail that runs past the end is wrapped onto the start, so the
    file loops without a seam: its last sample leads straight into its first.
    """
    length = 8.0
    buf = buffer(length)
    chords = [  # two bars each of 2 s: I - vi - IV - V in F major
        ("F3", ["F4", "A4", "C5", "A4"]),
        ("D3", ["D4", "F4", "A4", "F4"]),
        ("Bb2", ["D4", "F4", "Bb4", "F4"]),
        ("C3", ["E4", "G4", "C5", "G4"]),
    ]
    step = 0.25  # eighth notes at 120 bpm
    for c, (root, arp) in enumerate(chords):
        t0 = c * 2.0
        # soft pad on the root and fifth, sustained across the whole bar
        add_tone(buf, t0, 2.3, note_freq(root), 0.22, SOFT, attack=0.4,
                 release=0.5, wrap=True)
        add_tone(buf, t0, 2.3, note_freq(root) * 1.5, 0.12, SOFT, attack=0.4,
                 release=0.5, wrap=True)
        for k in range(8):
            name = arp[k % 4]
            add_tone(buf, t0 + k * step, 0.9, note_freq(name), 0.28, MARIMBA,
                     attack=0.006, decay=0.3, release=0.2, wrap=True)
    return normalise(buf)  # no edge fades: the loop must stay continuous


def intro_music():
    """~3 s rising jingle: an arpeggio climbing two octaves, then a chord."""
    buf = buffer(3.0)
    notes = ["C4", "E4", "G4", "C5", "E5", "G5", "C6"]
    step = 0.16
    for k, name in enumerate(notes):
        add_tone(buf, k * step, 0.7, note_freq(name), 0.5, BELL,
                 attack=0.006, decay=0.3, release=0.1)
    t = len(notes) * step + 0.04
    for name, amp in (("C4", 0.3), ("G4", 0.25), ("C5", 0.3), ("E5", 0.25),
                      ("G5", 0.25), ("C6", 0.2)):
        add_tone(buf, t, 3.0 - t, note_freq(name), amp, BELL, attack=0.01,
                 decay=0.6, release=0.3, vibrato=0.002)
    # a short rising sweep under the arpeggio
    n = int(len(notes) * step * RATE)
    phase = 0.0
    for i in range(n):
        f = 220.0 * 2.0 ** (2.0 * i / n)
        phase += TWO_PI * f / RATE
        env = math.sin(math.pi * i / n) ** 2
        buf[i] += 0.08 * env * math.sin(phase)
    return fade_edges(normalise(buf), fade_out=0.05)


def gong():
    """~2 s gong: inharmonic partials with their own exponential decays."""
    length = 2.0
    buf = buffer(length)
    base = 98.0
    partials = [  # (ratio to base, amplitude, decay time constant in s)
        (1.00, 1.00, 0.90),
        (1.52, 0.65, 0.70),
        (2.00, 0.40, 0.55),
        (2.43, 0.55, 0.50),
        (2.98, 0.35, 0.40),
        (3.69, 0.30, 0.32),
        (4.41, 0.22, 0.25),
        (5.33, 0.15, 0.18),
        (6.79, 0.10, 0.12),
    ]
    n = len(buf)
    for ratio, amp, tau in partials:
        f = base * ratio
        # each partial is a slightly detuned pair, which gives a slow shimmer
        detune = 1.0 + rng.uniform(0.002, 0.006)
        ph1, ph2 = rng.uniform(0, TWO_PI), rng.uniform(0, TWO_PI)
        for i in range(n):
            t = i / RATE
            env = math.exp(-t / tau)
            buf[i] += amp * env * 0.5 * (math.sin(TWO_PI * f * t + ph1)
                                         + math.sin(TWO_PI * f * detune * t + ph2))
    # strike: a short burst of noise at the start
    for i in range(int(0.03 * RATE)):
        buf[i] += 0.4 * rng.uniform(-1, 1) * math.exp(-i / (0.006 * RATE))
    return fade_edges(normalise(buf), fade_in=0.003, fade_out=0.15)


def right():
    """~0.4 s bright two-note chime (C6 then G6)."""
    buf = buffer(0.4)
    add_tone(buf, 0.0, 0.4, note_freq("C6"), 0.5, BELL, attack=0.004,
             decay=0.12, release=0.05)
    add_tone(buf, 0.1, 0.3, note_freq("G6"), 0.6, BELL, attack=0.004,
             decay=0.12, release=0.06)
    return fade_edges(normalise(buf), fade_in=0.002, fade_out=0.01)


def wrong():
    """~0.5 s low buzz: two low saw-like tones falling, with a tremolo."""
    buf = buffer(0.5)
    n = len(buf)
    harm = [(k, 1.0 / k) for k in range(1, 9)]  # band-limited sawtooth
    for i in range(n):
        t = i / RATE
        f = 150.0 if t < 0.2 else 110.0
        env = min(1.0, t / 0.01) * (1.0 - 0.3 * t / 0.5)
        trem = 0.8 + 0.2 * math.sin(TWO_PI * 22.0 * t)
        s = sum(a * math.sin(TWO_PI * f * k * t) for k, a in harm)
        buf[i] = env * trem * s
    return fade_edges(normalise(buf), fade_in=0.005, fade_out=0.05)


def click():
    """~0.05 s soft tick: a fast-decaying high sine with a touch of noise."""
    buf = buffer(0.05)
    last = 0.0
    for i in range(len(buf)):
        t = i / RATE
        env = math.exp(-t / 0.006)
        last = 0.6 * last + 0.4 * rng.uniform(-1, 1)  # softened noise
        buf[i] = env * (math.sin(TWO_PI * 1800.0 * t) + 0.3 * last)
    return fade_edges(normalise(buf, 0.6), fade_in=0.0005, fade_out=0.005)


SOUNDS = [
    ("opening_theme.wav", opening_theme),
    ("background_music.wav", background_music),
    ("intro_music.wav", intro_music),
    ("gong.wav", gong),
    ("right.wav", right),
    ("wrong.wav", wrong),
    ("click.wav", click),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "content", "sounds")
    os.makedirs(out, exist_ok=True)
    for name, make in SOUNDS:
        buf = make()
        path = os.path.join(out, name)
        write_wav(path, buf)
        print(f"{name}: {len(buf) / RATE:.3f} s, "
              f"peak {max(abs(x) for x in buf):.3f}")


if __name__ == "__main__":
    main()
