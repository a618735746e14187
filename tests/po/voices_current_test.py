#!/usr/bin/env python3
"""Each language's voice clips say what its catalogue says today: a line translated anew since the
clips were made, or a clip whose line is gone, fails with the command that makes them again. A
language without clips of its own passes (the game speaks English for it, saying so in its log).

usage: voices_current_test.py SOURCE_DIR"""
import os
import sys

src = os.path.abspath(sys.argv[1])
sys.path.insert(0, os.path.join(src, "scripts", "assets"))
import make_voices  # noqa: E402

bad = 0
for name in sorted(os.listdir(os.path.join(src, "po"))):
    code, ext = os.path.splitext(name)
    folder = os.path.join(src, "assets", "voice", code)
    if ext != ".po" or code == "en" or not os.path.isdir(folder):
        continue
    want = {clip: text.replace("\n", " ")
            for clip, text, _ in make_voices.language_lines(make_voices.read_po(os.path.join(src, "po", name)))}
    made = {}
    with open(os.path.join(folder, make_voices.SPOKEN_FILE), encoding="utf-8") as f:
        for line in f:
            clip, _, text = line.rstrip("\n").partition("\t")
            made[clip] = text
    stale = sorted(c for c in want if made.get(c) != want[c]) + sorted(c for c in made if c not in want)
    missing = sorted(c for c in want if not os.path.exists(os.path.join(folder, c + ".ogg")))
    if stale or missing:
        bad = 1
        print("%s: voice clips out of date with po/%s (%s): run scripts/assets/make_voices.py assets --language %s"
              % (code, name, ", ".join((stale + missing)[:8]), code), file=sys.stderr)
sys.exit(bad)
