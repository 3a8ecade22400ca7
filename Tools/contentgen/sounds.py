"""Sounds, synthesised from tones, noise and envelopes: one-shots, loops and the radio tracks, as mono
16-bit WAV. A looping sound has the sidecar Name.sound.json {"looping": true}; the others have none.
Noise is drawn from a generator seeded by the sound's name, so every run writes the same bytes.
"""

import array
import json
import math
import random
import struct
import sys

AUDIO = "Content/Audio"
RATE = 16000  # one-shots and loops
RADIO_RATE = 8000
RADIO_SECONDS = 32  # the radio starts a track at a random point up to 30 s before its end
CROSSFADE = 0.25  # s blended across the seam of a noise loop
STATIONS = ("lantern_fm", "harbor_soul", "neon_wake", "tidewater", "yard_radio", "wildwood", "ghoul_666")
# Per station: beats per minute, root note (Hz), scale steps (semitones), voice (sine, square or saw).
STATION_STYLE = {
    "lantern_fm": (96, 220.0, (0, 2, 4, 7, 9), "sine"), "harbor_soul": (78, 196.0, (0, 3, 5, 7, 10), "sine"),
    "neon_wake": (124, 261.6, (0, 2, 3, 7, 8), "square"), "tidewater": (88, 174.6, (0, 2, 4, 5, 9), "sine"),
    "yard_radio": (110, 146.8, (0, 3, 5, 6, 7, 10), "saw"), "wildwood": (84, 233.1, (0, 2, 5, 7, 9), "sine"),
    "ghoul_666": (140, 110.0, (0, 1, 3, 6, 7), "saw"),
}


def _tone(f, t, voice="sine"):
    phase = (f * t) % 1.0
    if voice == "square":
        return 1.0 if phase < 0.5 else -1.0
    if voice == "saw":
        return 2.0 * phase - 1.0
    return math.sin(2 * math.pi * phase)


def _samples(seconds, rate, fn):
    return [fn(i / rate) for i in range(int(seconds * rate))]


def _noise(rng, seconds, rate, smooth=0.0):
    """White noise, low-passed by a one-pole filter when smooth is above 0 (0..1, higher is darker)."""
    out, y = [], 0.0
    for _ in range(int(seconds * rate)):
        y = smooth * y + (1 - smooth) * rng.uniform(-1, 1)
        out.append(y)
    return out


def _decay(samples, rate, time, attack=0.003):
    return [s * min(1.0, i / (attack * rate)) * math.exp(-i / (time * rate)) for i, s in enumerate(samples)]


def _mix(*layers):
    n = max(len(layer) for layer in layers)
    return [sum(layer[i] for layer in layers if i < len(layer)) for i in range(n)]


def _seamless(samples, rate):
    """Blends the tail into the head so that the sound loops without a click."""
    fade = int(CROSSFADE * rate)
    body, tail = samples[:-fade], samples[-fade:]
    for i in range(fade):
        w = i / fade
        body[i] = body[i] * w + tail[i] * (1 - w)
    return body


def _gun(rng, seconds, smooth, boom):
    crack = _decay(_noise(rng, seconds, RATE, smooth), RATE, seconds / 5)
    thump = _decay(_samples(seconds, RATE, lambda t: math.sin(2 * math.pi * boom * t)), RATE, seconds / 4)
    return _mix(crack, [0.6 * s for s in thump])


def _ring(seconds, rate):
    """Two short bursts of the two-tone ring, then silence."""
    return [0.4 * (_tone(440, t) + _tone(480, t)) * (1.0 if (t % 0.5) < 0.4 and t < 1.0 else 0.0)
            for t in (i / rate for i in range(int(seconds * rate)))]


# The sounds by name; each builder takes a random generator seeded by that name.
ONE_SHOTS = {
    "sfx_cash": lambda rng: _mix(_decay(_samples(0.5, RATE, lambda t: _tone(1760, t)), RATE, 0.12),
                                 [0.0] * int(0.09 * RATE)
                                 + _decay(_samples(0.4, RATE, lambda t: _tone(2637, t)), RATE, 0.12)),
    "sfx_ui": lambda rng: _decay(_samples(0.08, RATE, lambda t: _tone(1200, t, "square") * 0.4), RATE, 0.03),
    "sfx_door": lambda rng: _mix(_decay(_noise(rng, 0.45, RATE, 0.97), RATE, 0.08),
                                 _decay(_samples(0.45, RATE, lambda t: 0.5 * _tone(90 + 40 * t, t)), RATE, 0.15)),
    "sfx_explosion": lambda rng: _decay(_noise(rng, 1.6, RATE, 0.93), RATE, 0.45, attack=0.01),
    "sfx_pistol": lambda rng: _gun(rng, 0.3, 0.5, 140),
    "sfx_smg": lambda rng: _gun(rng, 0.16, 0.45, 170),
    "sfx_rifle": lambda rng: _gun(rng, 0.45, 0.6, 110),
    "sfx_shotgun": lambda rng: _gun(rng, 0.55, 0.75, 80),
    "sfx_punch": lambda rng: _mix(_decay(_noise(rng, 0.16, RATE, 0.9), RATE, 0.03),
                                  _decay(_samples(0.16, RATE, lambda t: _tone(70, t)), RATE, 0.05)),
    "sfx_step": lambda rng: [0.5 * s for s in _decay(_noise(rng, 0.1, RATE, 0.85), RATE, 0.02)],
}
LOOPS = {
    "sfx_phone_ring": lambda rng: _ring(3.0, RATE),
    "sfx_engine": lambda rng: _samples(1.0, RATE, lambda t: 0.5 * _tone(60, t, "saw") + 0.3 * _tone(120, t)
                                       + 0.15 * _tone(30, t, "square")),
    "sfx_rotor": lambda rng: _samples(1.0, RATE, lambda t: math.exp(-((t * 6) % 1.0) * 8) * _tone(70, t)),
    "sfx_siren": lambda rng: _samples(2.0, RATE, lambda t: 0.6 * math.sin(
        2 * math.pi * (750 * t - 150 / math.pi * math.cos(math.pi * t)))),
    "amb_wind": lambda rng: _seamless([0.7 * s * (0.6 + 0.4 * math.sin(2 * math.pi * i / (RATE * 4.25)))
                                       for i, s in enumerate(_noise(rng, 4.25, RATE, 0.985))], RATE),
    "amb_city": lambda rng: _seamless(_mix([0.5 * s for s in _noise(rng, 4.25, RATE, 0.95)],
                                           _samples(4.25, RATE, lambda t: 0.08 * _tone(100, t))), RATE),
}


def radio_track(station, number):
    """A short tune: a plucked melody drawn from the station's scale, one note a beat, over a bass that
    changes every bar and a hat ticking on the half beats. Every note starts from phase zero, so each
    distinct note is synthesised once and reused."""
    bpm, root, scale, voice = STATION_STYLE[station]
    rng = random.Random(f"{station}_{number}")
    beat = int(RADIO_RATE * 60 / bpm)
    beats = RADIO_SECONDS * RADIO_RATE // beat + 1
    notes = [root * 2 ** (rng.choice(scale) / 12 + rng.choice((0, 1))) for _ in range(beats)]
    basses = [root / 2 * 2 ** (rng.choice(scale[:3]) / 12) for _ in range(8)]
    hats = _noise(rng, 0.05, RADIO_RATE)
    pluck = [0.3 * math.exp(-i / (beat * 0.4)) for i in range(beat)]
    tick = [0.15 * hats[i % (beat // 2)] * (1 - (i % (beat // 2)) / len(hats)) if i % (beat // 2) < len(hats)
            else 0.0 for i in range(beat)]
    melody, bass = {}, {}
    out = []
    for n, note in enumerate(notes):
        if note not in melody:
            melody[note] = [p * _tone(note, i / RADIO_RATE, voice) for i, p in enumerate(pluck)]
        low = basses[(n // 4) % 8]
        if low not in bass:
            bass[low] = [0.35 * _tone(low, i / RADIO_RATE) for i in range(4 * beat)]
        offset = (n % 4) * beat
        out += [m + b + h for m, b, h in zip(melody[note], bass[low][offset:offset + beat], tick)]
    out = out[:RADIO_SECONDS * RADIO_RATE]
    fade = RADIO_RATE  # one second in and out
    return [s * 0.8 * min(1.0, i / fade, (len(out) - i) / fade) for i, s in enumerate(out)]


def wav(samples, rate):
    peak = max(1e-9, max(abs(s) for s in samples))
    gain = min(1.0, 0.9 / peak) * 32767
    data = array.array("h", (int(round(s * gain)) for s in samples))
    if sys.byteorder == "big":
        data.byteswap()
    raw = data.tobytes()
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(raw), b"WAVE", b"fmt ", 16, 1, 1, rate, rate * 2, 2,
                         16, b"data", len(raw))
    return header + raw


def sound_files():
    files = {f"{AUDIO}/{name}.wav": wav(build(random.Random(name)), RATE) for name, build in ONE_SHOTS.items()}
    for name, build in LOOPS.items():
        files[f"{AUDIO}/{name}.wav"] = wav(build(random.Random(name)), RATE)
        files[f"{AUDIO}/{name}.sound.json"] = (json.dumps({"looping": True}) + "\n").encode("utf-8")
    for station in STATIONS:
        for number in (1, 2):
            files[f"{AUDIO}/Radio/{station}_{number}.wav"] = wav(radio_track(station, number), RADIO_RATE)
    return files
