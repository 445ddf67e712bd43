#!/usr/bin/env python3
"""Synthesises the game's own sound effects and writes them to assets/sounds/ as short
WAV files (mono, 16-bit, 22050 Hz), with Python's standard library alone.

Every effect is brought to one loudness (its loudest 100 ms, or the whole effect when it
is shorter, at the same RMS level) under a peak ceiling of -1 dBFS, so no sample clips.
The script then prints each file's duration, peak and loudness, measured again from the
written file, and checks them: common effects under 0.6 s, rare ones under 1.5 s, every
peak below the ceiling. When sox is installed (scripts/setup --sound) it also prints what
`sox FILE -n stats` reports, as a second opinion.

The WAV files are committed, so a fresh machine needs neither this script nor sox.
Run from anywhere: scripts/make_sounds.py (rewrites every file), or
scripts/make_sounds.py --check (writes nothing, only measures and checks the files).
"""
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOUNDS = os.path.join(ROOT, "assets", "sounds")
RATE = 22050
TARGET_DB = -16.0  # RMS of each effect's loudest 100 ms
CEILING_DB = -1.0  # no sample above this
SHORT_LIMIT = 0.6
RARE_LIMIT = 1.5


def db(x):
    return 20.0 * math.log10(max(x, 1e-9))


def undb(d):
    return 10.0 ** (d / 20.0)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix(*tracks):
    n = max(len(t) for t in tracks)
    out = [0.0] * n
    for t in tracks:
        for i, v in enumerate(t):
            out[i] += v
    return out


def delayed(track, seconds):
    return silence(seconds) + track


def tone(seconds, freq, shape="sine", decay=None, attack=0.004, partials=None):
    """A tone whose frequency may glide: freq is a number or a function of time (s)."""
    n = int(seconds * RATE)
    f = freq if callable(freq) else (lambda _t, v=freq: v)
    # Partials above 0.45 of the sample rate would fold back as off-key whistles.
    parts = [(m, a) for m, a in (partials or [(1.0, 1.0)]) if f(0.0) * m < 0.45 * RATE]
    phase = 0.0
    out = []
    for i in range(n):
        t = i / RATE
        phase += 2.0 * math.pi * f(t) / RATE
        v = 0.0
        for mult, amp in parts:
            p = phase * mult
            if shape == "square":
                v += amp * math.tanh(4.0 * math.sin(p))
            elif shape == "triangle":
                v += amp * (2.0 / math.pi) * math.asin(math.sin(p))
            else:
                v += amp * math.sin(p)
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay is not None:
            env *= math.exp(-t / decay)
        out.append(v * env)
    return out


def noise(seconds, seed, decay=None, attack=0.002, lowpass=None, highpass=None):
    """White noise through one-pole filters; cut-offs (Hz) may be functions of time."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    lo = 0.0
    hi_in = hi_out = 0.0
    out = []
    for i in range(n):
        t = i / RATE
        x = rng.uniform(-1.0, 1.0)
        if lowpass is not None:
            fc = lowpass(t) if callable(lowpass) else lowpass
            a = 1.0 - math.exp(-2.0 * math.pi * fc / RATE)
            lo += a * (x - lo)
            x = lo
        if highpass is not None:
            fc = highpass(t) if callable(highpass) else highpass
            rc = 1.0 / (2.0 * math.pi * fc)
            a = rc / (rc + 1.0 / RATE)
            y = a * (hi_out + x - hi_in)
            hi_in, hi_out = x, y
            x = y
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay is not None:
            env *= math.exp(-t / decay)
        out.append(x * env)
    return out


def shaped(track, envelope):
    """Multiplies by envelope(t, length)."""
    length = len(track) / RATE
    return [v * envelope(i / RATE, length) for i, v in enumerate(track)]


def bell(seconds, freq, decay, brightness=1.0):
    # Inharmonic partials of a small bell; brightness lifts the upper ones.
    partials = [(1.0, 1.0), (2.0, 0.5 * brightness), (2.76, 0.35 * brightness),
                (5.4, 0.18 * brightness * brightness), (8.9, 0.08 * brightness ** 3)]
    return tone(seconds, freq, decay=decay, attack=0.002, partials=partials)


def note(n):
    """Frequency of a note n semitones from A4."""
    return 440.0 * 2.0 ** (n / 12.0)


C5, D5, E5, G5, A5 = note(3), note(5), note(7), note(10), note(12)
C6, E6, G6, C7 = note(15), note(19), note(22), note(27)


# ---- the effects -------------------------------------------------------------------------

def hit():  # the hero's blow: a short, dull thump
    body = tone(0.14, lambda t: 170.0 - 500.0 * t, decay=0.035)
    smack = noise(0.14, 1, decay=0.018, lowpass=2500.0)
    return mix(body, [0.6 * v for v in smack])


def crit():  # a critical hit: a harder smack with a metallic ring over it
    body = tone(0.26, lambda t: 240.0 - 600.0 * t, decay=0.05)
    smack = noise(0.26, 2, decay=0.03, lowpass=6000.0, highpass=400.0)
    ring = tone(0.26, 1320.0, decay=0.07, partials=[(1.0, 1.0), (1.51, 0.6), (2.3, 0.3)])
    return mix(body, [0.8 * v for v in smack], [0.35 * v for v in ring])


def dodge():  # the foe misses: a quick whoosh rising through the air
    swoosh = noise(0.24, 3, attack=0.0, lowpass=lambda t: 600.0 + 9000.0 * t,
                   highpass=lambda t: 300.0 + 3000.0 * t)
    return shaped(swoosh, lambda t, L: math.sin(math.pi * t / L) ** 2)


def kill():  # a foe falls: a thud and a falling pop
    thud = tone(0.32, lambda t: 120.0 - 150.0 * t, decay=0.08)
    pop = tone(0.32, lambda t: 900.0 * math.exp(-t * 9.0) + 180.0, shape="triangle",
               decay=0.06)
    dust = noise(0.32, 4, decay=0.05, lowpass=1800.0)
    return mix(thud, [0.6 * v for v in pop], [0.4 * v for v in dust])


def level_up():  # a quick rising arpeggio
    out = []
    for i, f in enumerate([C5, E5, G5, C6]):
        out = mix(out, delayed(tone(0.24, f, shape="square", decay=0.07), 0.07 * i))
    return [0.5 * v for v in out]


def boss_appears():  # a low, threatening swell with a beating tremolo
    drone = tone(1.2, 55.0, shape="square", attack=0.25,
                 partials=[(1.0, 1.0), (1.498, 0.6), (2.0, 0.4)])
    rumble = noise(1.2, 5, attack=0.3, lowpass=300.0)
    hit_ = tone(1.2, lambda t: 90.0 - 30.0 * t, decay=0.25)
    swell = mix(drone, [1.5 * v for v in rumble], hit_)
    return shaped(swell, lambda t, L: (0.75 + 0.25 * math.sin(2 * math.pi * 7.0 * t))
                  * min(1.0, (L - t) / 0.35))


def boss_won():  # a short fanfare: a rising triad that lands on a held chord
    out = []
    for i, f in enumerate([G5 / 2, C5, E5]):
        out = mix(out, delayed(tone(0.16, f, shape="square", decay=0.1), 0.1 * i))
    chord = mix(*[tone(0.7, f, shape="square", decay=0.3) for f in (C5, E5, G5)])
    return [0.45 * v for v in mix(out, delayed(chord, 0.3))]


def hero_falls():  # the hero falls or a boss fight is lost: a sinking minor slide
    slide = tone(0.9, lambda t: 330.0 * 2.0 ** (-1.2 * t), shape="triangle", decay=0.4,
                 partials=[(1.0, 1.0), (1.189, 0.6)])
    thud = tone(0.9, lambda t: 80.0 - 30.0 * t, decay=0.15)
    return mix(slide, [0.8 * v for v in thud])


def drop(brightness, notes, length):  # a rare piece: chimes, brighter for rarer grades
    out = []
    for i, f in enumerate(notes):
        out = mix(out, delayed(bell(length - 0.09 * i, f, 0.25 + 0.1 * brightness,
                                    brightness), 0.09 * i))
    if brightness > 1.2:  # gold and divine shimmer
        sparkle = noise(length, 6, attack=0.05, decay=0.3, highpass=5000.0)
        out = mix(out, [0.15 * (brightness - 1.0) * v for v in sparkle])
    return out


def drop_red():
    return drop(0.8, [E5, A5], 0.6)


def drop_gold():
    return drop(1.4, [C6, E6, G6], 0.95)


def drop_divine():
    return drop(1.9, [C6, E6, G6, C7], 1.35)


def rebirth():  # starting over: a rising pad that opens up and rings out
    pad = mix(*[tone(1.4, lambda t, m=m: 220.0 * m * 2.0 ** (t * 0.9), shape="triangle",
                     attack=0.4) for m in (1.0, 1.5, 2.0)])
    air = noise(1.4, 7, attack=0.6, lowpass=lambda t: 400.0 + 5000.0 * t, highpass=200.0)
    return shaped(mix(pad, [0.6 * v for v in air]),
                  lambda t, L: min(1.0, (L - t) / 0.4))


def achievement():  # a bright two-note "ta-da"
    first = bell(0.3, G5, 0.12, 1.2)
    second = bell(0.75, C6, 0.3, 1.3)
    return mix(first, delayed(second, 0.14))


def button():  # a soft, short click
    click = noise(0.05, 8, attack=0.0, decay=0.006, lowpass=5000.0, highpass=800.0)
    knock = tone(0.05, 1800.0, decay=0.008, attack=0.0)
    return mix(click, [0.5 * v for v in knock])


# (file name, synthesiser, rare): the rare ones may last up to 1.5 s.
EFFECTS = [
    ("hit", hit, False),
    ("crit", crit, False),
    ("dodge", dodge, False),
    ("kill", kill, False),
    ("level_up", level_up, False),
    ("boss_appears", boss_appears, True),
    ("boss_won", boss_won, True),
    ("hero_falls", hero_falls, True),
    ("drop_red", drop_red, True),
    ("drop_gold", drop_gold, True),
    ("drop_divine", drop_divine, True),
    ("rebirth", rebirth, True),
    ("achievement", achievement, True),
    ("button", button, False),
]


# ---- loudness, peaks and files ------------------------------------------------------------

def loudness(samples):
    """RMS of the loudest 100 ms (of the whole effect when it is shorter)."""
    w = min(len(samples), int(0.1 * RATE))
    squares = [v * v for v in samples]
    acc = sum(squares[:w])
    best = acc
    for i in range(w, len(samples)):
        acc += squares[i] - squares[i - w]
        best = max(best, acc)
    return math.sqrt(max(best, 0.0) / w)


def normalise(samples):
    # Ends fade in 2 ms and out 8 ms, so no effect starts or stops with a click.
    n = len(samples)
    fade_in, fade_out = int(0.002 * RATE), int(0.008 * RATE)
    samples = [v * min(1.0, i / fade_in, (n - 1 - i) / fade_out) for i, v in enumerate(samples)]
    gain = undb(TARGET_DB) / loudness(samples)
    out = [v * gain for v in samples]
    ceiling = undb(CEILING_DB)
    if max(abs(v) for v in out) > ceiling:
        # A soft limiter keeps the loudness while the peaks bend under the ceiling.
        knee = 0.98 * ceiling
        out = [knee * math.tanh(v / knee) for v in out]
        # tanh bends the body a little too: lift it back to the target where it can go.
        lift = min(undb(TARGET_DB) / loudness(out), 0.999 * ceiling / max(abs(v) for v in out))
        out = [v * max(1.0, lift) for v in out]
    return out


def write_wav(path, samples):
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767)))
                      for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def read_wav(path):
    with wave.open(path, "rb") as w:
        if (w.getnchannels(), w.getsampwidth(), w.getframerate()) != (1, 2, RATE):
            raise ValueError(f"{path}: not mono 16-bit {RATE} Hz")
        raw = w.readframes(w.getnframes())
    return [s / 32768.0 for (s,) in struct.iter_unpack("<h", raw)]


def sox_stats(path):
    """Length and peak as sox measures them, or None without sox."""
    if not shutil.which("sox"):
        return None
    res = subprocess.run(["sox", path, "-n", "stats"], capture_output=True, text=True)
    stats = {}
    for line in res.stderr.splitlines():
        key, _, value = line.rpartition("  ")
        if key.strip():
            stats[key.strip()] = value.strip()
    return stats.get("Length s"), stats.get("Pk lev dB")


def main(argv):
    check_only = "--check" in argv[1:]
    os.makedirs(SOUNDS, exist_ok=True)
    print(f"{'effect':<14}{'seconds':>8}{'peak dBFS':>11}{'loud dBFS':>11}  sox (s, peak dB)")
    faults = []
    for name, synth, rare in EFFECTS:
        path = os.path.join(SOUNDS, name + ".wav")
        if not check_only:
            write_wav(path, normalise(synth()))
        samples = read_wav(path)
        seconds = len(samples) / RATE
        peak = db(max(abs(v) for v in samples))
        loud = db(loudness(samples))
        sox = sox_stats(path)
        sox_text = f"{sox[0]}, {sox[1]}" if sox else "(sox not installed)"
        print(f"{name:<14}{seconds:>8.3f}{peak:>11.2f}{loud:>11.2f}  {sox_text}")
        limit = RARE_LIMIT if rare else SHORT_LIMIT
        if seconds >= limit:
            faults.append(f"{name} lasts {seconds:.3f} s (limit {limit} s)")
        if peak > CEILING_DB + 0.01:
            faults.append(f"{name} peaks at {peak:.2f} dBFS (ceiling {CEILING_DB})")
        if abs(loud - TARGET_DB) > 1.0:
            faults.append(f"{name} is at {loud:.2f} dBFS (target {TARGET_DB})")
    for fault in faults:
        print("FAULT:", fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
