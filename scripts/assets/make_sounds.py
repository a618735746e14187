#!/usr/bin/env python3
"""Roars, clicks, the toast chime, answer blips and the game music, all synthesised with sox.
Usage: make_sounds.py ASSETS_DIR"""
import os
import subprocess
import sys
import tempfile

RATE = "22050"
# the rate goes on the null input too, so that lengths counted in samples mean 22050 Hz samples
NULL = ["-r", RATE, "-c", "1", "-n", "-b", "16"]


def sox(*args):
    r = subprocess.run(["sox", "-q", "-R", *args], stderr=subprocess.PIPE, text=True)
    if r.returncode != 0 or r.stderr.strip():
        sys.stderr.write("sox %s:\n%s" % (" ".join(args), r.stderr))
    if r.returncode != 0:
        sys.exit(1)


def synth(out, length, *spec, effects=()):
    sox(*NULL, out, "synth", str(length), *spec, *effects)


# length, wave, sweep, noise, amod rate, lowpass, overdrive, tremolo (rate, depth), fade in, fade out, extra
ROARS = [
    (1.8, "sawtooth", "85:50", "brownnoise", 24, 800, 18, (16, 55), 0.10, 0.9, ["reverb", "30"]),  # game over
    (1.0, "sawtooth", "110:75", "brownnoise", 28, 1000, 12, (22, 45), 0.05, 0.5, []),
    (1.2, "square", "90:60", "brownnoise", 20, 700, 15, (18, 50), 0.08, 0.6, []),
    (0.9, "sawtooth", "140:95", "pinknoise", 32, 1300, 10, (26, 40), 0.04, 0.4, []),
    (1.4, "sawtooth", "70:48", "brownnoise", 18, 650, 20, (14, 60), 0.12, 0.7, ["reverb", "20"]),
    (1.1, "triangle", "120:80", "pinknoise", 26, 1100, 16, (20, 45), 0.06, 0.5, []),
    (0.8, "sawtooth", "130:85", "brownnoise", 30, 1200, 14, (24, 50), 0.03, 0.4, []),        # wrong answer
    (0.9, "square", "100:65", "brownnoise", 22, 900, 18, (19, 55), 0.04, 0.45, []),          # wrong answer
    (0.8, "sawtooth", "95:70", "pinknoise", 34, 1000, 12, (28, 40), 0.03, 0.4, []),          # wrong answer
    (1.0, "sawtooth", "150:90", "brownnoise", 25, 1400, 10, (21, 45), 0.05, 0.5, []),        # wrong answer
    (1.3, "sawtooth", "80:130", "brownnoise", 24, 1300, 12, (20, 40), 0.06, 0.6, ["reverb", "25"]),  # streak
    (1.4, "square", "70:120", "pinknoise", 20, 1200, 14, (17, 45), 0.08, 0.6, ["reverb", "25"]),     # streak
]


def roar(out, spec, tmp):
    """A swept tone with rumbling noise mixed in, shaken by a slow sine and driven into a growl."""
    length, wave, sweep, noise, amod, lp, od, (trate, tdepth), fin, fout, extra = spec
    base = os.path.join(tmp, "roar_base.wav")
    synth(base, length, wave, sweep, effects=["vol", "0.5"])
    sox(base, out, "synth", noise, "mix", "synth", "sine", "amod", str(amod), "vol", "0.5",
        "lowpass", str(lp), "overdrive", str(od), "tremolo", str(trate), str(tdepth),
        *extra, "fade", "q", str(fin), str(length), str(fout), "gain", "-n", "-3")


def tone_sequence(out, notes, wave, effects, tmp):
    """notes = [(frequency or 0 for a rest, seconds)], joined end to end."""
    parts = []
    for i, (f, secs) in enumerate(notes):
        p = os.path.join(tmp, "seq%d.wav" % i)
        if f:
            synth(p, secs, wave, str(f), effects=["fade", "q", "0.005", str(secs), str(min(0.05, secs / 2)), "vol", "0.7"])
        else:
            synth(p, secs, "sine", "0", effects=["vol", "0"])
        parts.append(p)
    sox(*parts, out, *effects)


def effects_set(root, tmp):
    d = os.path.join(root, "sounds")
    os.makedirs(d, exist_ok=True)
    for i, spec in enumerate(ROARS):
        roar(os.path.join(d, "roar%d.wav" % i), spec, tmp)
    synth(os.path.join(d, "click0.wav"), 0.05, "sine", "1400", effects=["fade", "q", "0.002", "0.05", "0.04",
                                                                         "gain", "-n", "-4"])
    synth(os.path.join(d, "click1.wav"), 0.08, "sine", "500:1100", effects=["fade", "q", "0.003", "0.08", "0.06",
                                                                             "gain", "-n", "-4"])
    synth(os.path.join(d, "click2.wav"), 0.06, "triangle", "820", effects=["fade", "q", "0.001", "0.06", "0.05",
                                                                            "gain", "-n", "-4"])
    # the tables check's time alert: soft, short, never startling
    synth(os.path.join(d, "tick.wav"), 0.06, "sine", "880", effects=["fade", "q", "0.002", "0.06", "0.05",
                                                                     "gain", "-n", "-14"])
    tone_sequence(os.path.join(d, "toast.wav"), [(1046.5, 0.11), (1568, 0.3)], "sine",
                  ["vol", "0.6", "reverb", "30", "gain", "-n", "-5"], tmp)
    tone_sequence(os.path.join(d, "right.wav"), [(1046.5, 0.07), (1318.5, 0.07), (1568, 0.16)], "square",
                  ["vol", "0.5", "lowpass", "3000", "gain", "-n", "-8"], tmp)
    synth(os.path.join(d, "wrong.wav"), 0.35, "sawtooth", "320:150",
          effects=["vol", "0.5", "lowpass", "1200", "tremolo", "18", "40", "fade", "q", "0.01", "0.35", "0.1", "gain", "-n", "-6"])
    music(os.path.join(d, "music.ogg"), tmp)


# --- music: an 8-bar loop, 140 beats a minute, counted in eighth notes of exactly 4725 samples ---
EIGHTH = 4725
NOTE = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def freq(name):
    return 440.0 * 2 ** ((NOTE[name[0]] + 12 * (int(name[1]) - 4)) / 12.0)


MELODY = ("C5 E5 G5 E5 C6 - G5 - | A5 - G5 E5 C5 - E5 - | F5 A5 C6 A5 F5 - A5 G5 | G5 - B5 - D6 - B5 - | "
          "C6 B5 A5 G5 E5 - G5 - | A5 C6 A5 E5 C5 E5 A5 - | F5 A5 C6 - D6 B5 G5 - | C6 - G5 E5 C5 - r -")
ROOTS = [("C3", "G2"), ("A2", "E3"), ("F2", "C3"), ("G2", "D3"), ("C3", "G2"), ("A2", "E3"), ("F2", "G2"),
         ("C3", "G2")]


def track(out, events, wave, vol, tmp, tag):
    """events = [(note name or None, eighths)]; every note is cut to whole samples so tracks stay aligned."""
    parts = []
    for i, (n, eighths) in enumerate(events):
        p = os.path.join(tmp, "%s%03d.wav" % (tag, i))
        samples = "%ds" % (EIGHTH * eighths)
        if n:
            sox(*NULL, p, "synth", samples, wave, "%.2f" % freq(n), "fade", "q", "0.004", samples, "0.03",
                "vol", str(vol))
        else:
            sox(*NULL, p, "trim", "0", samples)
        parts.append(p)
    sox(*parts, out)


def music(out, tmp):
    mel = []
    for tok in MELODY.replace("|", " ").split():
        if tok == "-":
            mel[-1] = (mel[-1][0], mel[-1][1] + 1)
        else:
            mel.append((None if tok == "r" else tok, 1))
    bass = []
    for root, fifth in ROOTS:
        bass += [(root, 2), (fifth, 2), (root, 2), (fifth, 2)]
    m, b, dr = (os.path.join(tmp, x + ".wav") for x in ("mel", "bass", "drums"))
    track(m, mel, "square", 0.22, tmp, "m")
    track(b, bass, "triangle", 0.5, tmp, "b")
    kick, hat = os.path.join(tmp, "kick.wav"), os.path.join(tmp, "hat.wav")
    sox(*NULL, kick, "synth", "%ds" % EIGHTH, "sine", "150:45", "fade", "q", "0", "%ds" % EIGHTH, "0.08",
        "vol", "0.6")
    sox(*NULL, hat, "synth", "%ds" % EIGHTH, "whitenoise", "vol", "0.5", "highpass", "6000", "fade", "q", "0", "0.04",
        "0.03", "vol", "0.12")
    sox(*([kick, hat] * 32), dr)
    # the lowpass takes the edge off the square waves
    sox("-m", m, b, dr, "-r", RATE, "-c", "1", "-C", "2", out, "lowpass", "4500", "gain", "-n", "-3")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "assets"
    with tempfile.TemporaryDirectory() as tmp:
        effects_set(root, tmp)


if __name__ == "__main__":
    main()
