#!/usr/bin/env python3
"""Synthesises the game's sound clips.

    python3 tools/make_sounds.py [SOUNDS_DIR]

writes into SOUNDS_DIR (default: assets/sounds next to tools/):
    correct.wav   a bright two-note rising chime (right answer)
    fail.wav      a soft, low, falling blip (wrong answer or time-out)
    ticking.wav   five seconds of soft clock ticks, one a second (the last five seconds)
    click.wav     a tiny click for buttons
    level_up.wav  a quick rising four-note fanfare of bells (a new level)
    menu_loop.wav eight seconds of a soft bell arpeggio over a low pad, looping (the menus)

44.1 kHz, 16-bit, mono. Every clip is normalised to a peak of -6 dBFS so the set plays at
one loudness, and starts and ends with a short fade so no clip begins or stops with a pop.
Standard library only; the output is deterministic.
"""

import math
import os
import struct
import sys
import wave

RATE = 44100
PEAK = 10 ** (-6 / 20.0)  # -6 dBFS
EDGE_FADE = 0.004         # seconds of fade-in at the start of every clip
TAIL_FADE = 0.025         # seconds of fade-out at the end, so a ringing tail never stops dead


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix(into, sound, at):
    start = int(round(at * RATE))
    for i, v in enumerate(sound):
        if start + i < len(into):
            into[start + i] += v


def bell(freq, seconds, decay, partials=((1, 1.0), (2, 0.35), (3, 0.12)), attack=0.004):
    """A struck tone: a few harmonics under a quick attack and an exponential decay."""
    out = []
    n = int(round(seconds * RATE))
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-t / decay)
        # Upper partials die away faster, which keeps the tail soft.
        v = sum(a * math.exp(-t * (k - 1) * 8.0) * math.sin(2 * math.pi * freq * k * t)
                for k, a in partials)
        out.append(env * v)
    return out


def correct():
    clip = silence(0.35)
    mix(clip, bell(783.99, 0.35, 0.09), 0.0)      # G5
    mix(clip, bell(1046.50, 0.25, 0.10), 0.10)    # C6
    return clip


def level_up():
    clip = silence(0.9)
    for k, (freq, at) in enumerate(((523.25, 0.0), (659.25, 0.09), (783.99, 0.18), (1046.50, 0.27))):  # C E G C
        mix(clip, bell(freq, 0.6 if k == 3 else 0.3, 0.18 if k == 3 else 0.08), at)
    return clip


def fail():
    # A triangle-like tone (odd harmonics falling off as 1/n^2) gliding from A3 down to E3,
    # with a gentle wobble; soft because its harmonics are weak.
    n = int(round(0.40 * RATE))
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        freq = 220.0 * (164.81 / 220.0) ** (t / 0.40)
        freq *= 1.0 + 0.012 * math.sin(2 * math.pi * 18 * t)
        phase += 2 * math.pi * freq / RATE
        v = (math.sin(phase) - math.sin(3 * phase) / 9.0 + math.sin(5 * phase) / 25.0)
        env = min(1.0, t / 0.012) * (1.0 - t / 0.40) ** 1.5
        out.append(env * v)
    return out


def tick(freq, seconds=0.05):
    """One soft tick: a short damped burst of two inharmonic partials, like a wood block."""
    out = []
    for i in range(int(round(seconds * RATE))):
        t = i / RATE
        env = min(1.0, t / 0.0006) * math.exp(-t / 0.007)
        out.append(env * (math.sin(2 * math.pi * freq * t) +
                          0.4 * math.sin(2 * math.pi * freq * 2.76 * t)))
    return out


def ticking():
    clip = silence(5.0)
    for second in range(5):
        # Alternate tick and tock, as a clock does.
        mix(clip, tick(1500.0 if second % 2 == 0 else 1200.0), second + EDGE_FADE)
    return clip


def click():
    clip = silence(0.04)
    mix(clip, tick(2600.0, 0.03), EDGE_FADE)
    return clip


def pad(freqs, seconds, attack=0.8, release=1.2):
    """A soft sustained chord: plain sines under a slow swell and fade."""
    out = []
    n = int(round(seconds * RATE))
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack, (seconds - t) / release)
        out.append(env * sum(math.sin(2 * math.pi * f * t) for f in freqs) / len(freqs))
    return out


def menu_loop():
    # Two bars of four chords (C, A minor, F, G), each a low pad with a rising bell arpeggio
    # on top. Every note has died away by the end, so the loop starts over without a seam.
    chords = [(261.63, 329.63, 392.00), (220.00, 261.63, 329.63), (174.61, 220.00, 261.63),
              (196.00, 246.94, 293.66)]
    length = 2.0
    clip = silence(len(chords) * length)
    for k, chord in enumerate(chords):
        at = k * length
        mix(clip, [0.5 * v for v in pad([f / 2 for f in chord], length)], at)
        for j, f in enumerate(chord + (chord[0] * 2,)):
            note = bell(f * 2, min(0.9, len(clip) / RATE - (at + j * 0.4)), 0.35)
            mix(clip, [0.35 * v for v in note], at + j * 0.4)
    return clip


def finish(samples):
    n = len(samples)
    fade_in, fade_out = int(EDGE_FADE * RATE), int(TAIL_FADE * RATE)
    faded = [v * min(1.0, i / fade_in, (n - 1 - i) / fade_out) for i, v in enumerate(samples)]
    peak = max(abs(v) for v in faded) or 1.0
    return [v * PEAK / peak for v in faded]


def write_wav(path, samples):
    data = b''.join(struct.pack('<h', int(round(max(-1.0, min(1.0, v)) * 32767))) for v in samples)
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


CLIPS = [('correct', correct), ('fail', fail), ('ticking', ticking), ('click', click), ('menu_loop', menu_loop),
         ('level_up', level_up)]


def main(argv):
    folder = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                        '..', 'assets', 'sounds')
    os.makedirs(folder, exist_ok=True)
    for name, make in CLIPS:
        samples = finish(make())
        write_wav(os.path.join(folder, name + '.wav'), samples)
        print('%s.wav %.2f s' % (name, len(samples) / RATE))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
