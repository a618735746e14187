#!/usr/bin/env python3
"""Voice-overs spoken by espeak-ng, stored as small mono Ogg files: English under voice/, each
other language of po/ under voice/<code>/, spoken from its catalogue's lines.
Usage: make_voices.py ASSETS_DIR [NAME...]          (NAMEs: make only these English ones again)
       make_voices.py ASSETS_DIR --language CODE    (one language, from po/CODE.po beside ASSETS_DIR)"""
import os
import subprocess
import sys
import tempfile

SPEED = ["-s", "145", "-p", "62"]
VOICE = ["-v", "en-gb+f4", *SPEED]
# espeak-ng's voice of each language; a language not here is spoken by the voice of its code.
VOICES = {"en": "en-gb+f4", "cy": "cy+f4", "es": "es+f4", "fr": "fr+f4", "pl": "pl+f4", "ur": "ur+f4"}


class Line(str):
    """A line to speak, with the context its translation is kept under."""
    context = None


def N_(text):
    """Marks a line for the translators' template (scripts/update-pot)."""
    return Line(text)


def NC_(context, text):
    line = Line(text)
    line.context = context
    return line


# The questions and results read aloud, put together from these single words:
# "six" "times" "seven", "seven" "times" "what" "is" "forty" "two", "forty" "two" "divided by"
# "seven", "right", "the answer is" "one" "hundred" "and" "eight". Numbers past twenty are a
# ten and a unit, which keeps the clips few.
# TRANSLATORS: words read aloud one clip each, joined into sums ("six" "times" "seven").
NUMBER_WORDS = [NC_("number word", "zero"), NC_("number word", "one"), NC_("number word", "two"),
                NC_("number word", "three"), NC_("number word", "four"), NC_("number word", "five"),
                NC_("number word", "six"), NC_("number word", "seven"), NC_("number word", "eight"),
                NC_("number word", "nine"), NC_("number word", "ten"), NC_("number word", "eleven"),
                NC_("number word", "twelve"), NC_("number word", "thirteen"), NC_("number word", "fourteen"),
                NC_("number word", "fifteen"), NC_("number word", "sixteen"), NC_("number word", "seventeen"),
                NC_("number word", "eighteen"), NC_("number word", "nineteen"), NC_("number word", "twenty")]
TENS = {30: NC_("number word", "thirty"), 40: NC_("number word", "forty"), 50: NC_("number word", "fifty"),
        60: NC_("number word", "sixty"), 70: NC_("number word", "seventy"), 80: NC_("number word", "eighty"),
        90: NC_("number word", "ninety")}
WORDS_SPOKEN = [
    ("times", NC_("spoken sum", "times")),
    ("what", NC_("spoken sum", "what")),
    ("is", NC_("spoken sum", "is")),
    ("divided_by", NC_("spoken sum", "divided by")),
    ("right", NC_("spoken sum", "right!")),
    ("the_answer_is", NC_("spoken sum", "the answer is")),
    ("hundred", NC_("spoken sum", "hundred")),
    ("and", NC_("spoken sum", "and")),
] + [("number%d" % n, w) for n, w in enumerate(NUMBER_WORDS)] + [("number%d" % n, w) for n, w in TENS.items()]

# file name under voice/ -> the line spoken
LINES = [
    ("welcome_first", N_("Welcome to Brontix! What are you going to practise first?")),
    ("welcome_back0", N_("Welcome back! It's great to see you again!")),
    ("welcome_back1", N_("Hello again! Ready to roar through some times tables?")),
    ("welcome_back2", N_("You're back! Let's get practising!")),
    ("welcome_back3", N_("Hi there, superstar! What shall we play today?")),
    ("heatmap", N_("Here is how you are doing!")),
    ("topscore", N_("You have the top score!")),
    ("profile_greeting", N_("Let's make your very own dinosaur! Pick a dinosaur, and choose its colour.")),
    ("dino0", N_("Tyrannosaurus Rex!")),
    ("dino1", N_("Triceratops!")),
    ("dino2", N_("Raptor!")),
    ("dino3", N_("Mosasaurus!")),
    ("dino4", N_("Pterodactyl!")),
    ("editor0", N_("Welcome to Craftory! Build your own challenges for your friends and family. "
                   "Tap the arrow to continue!")),
    ("editor1", N_("Choose the times tables for your level. You can choose more than one!")),
    ("editor2", N_("How much time will the player have for each question? The shorter the time, the harder the level!")),
    ("editor3", N_("How many lives will the player have? The fewer the lives, the harder the level!")),
    ("editor4", N_("Do you want times table questions, missing number questions, or a mixture of both?")),
    ("editor5", N_("Now choose a cool background for your level!")),
    ("editor6", N_("Choose an awesome box to show your challenges in!")),
    ("editor7", N_("Now choose the buttons the player will press. Choose away!")),
    ("editor8", N_("Finally, give your level a name and a description. When you are ready, press Share!")),
    ("social0", N_("Type in your friend's secret code to follow them!")),
    ("social1", N_("Here are the top players! Who will you follow?")),
] + [(name, text) for name, text in WORDS_SPOKEN]

WORDS = {name for name, _ in WORDS_SPOKEN}
# How long each word lasts, for the game to say the next one straight after it.
LENGTHS_FILE = "words.txt"
# What each clip of a language was spoken from, so a test sees a catalogue changed since.
SPOKEN_FILE = "spoken.txt"
# In the other languages a number is one clip, spoken from its digits by that language's voice
# ("42" in Urdu is one word, in French "quarante-deux"): only the numbers the game says, the
# factors and every product of the tables.
WHOLE_NUMBERS = sorted(set(range(13)) | {a * b for a in range(1, 13) for b in range(1, 13)})


def unquote(s):
    """A PO string's text: the quotes off, its escapes read."""
    out, i = [], 1
    while i < len(s) - 1:
        if s[i] == "\\" and i + 1 < len(s) - 1:
            out.append({"n": "\n", "t": "\t"}.get(s[i + 1], s[i + 1]))
            i += 2
        else:
            out.append(s[i])
            i += 1
    return "".join(out)


def read_po(path):
    """{(context, msgid): msgstr} of a catalogue's translated, not fuzzy, single texts."""
    found, entry, key, fuzzy = {}, {}, None, False

    def done():
        if entry.get("msgid") and entry.get("msgstr") and not fuzzy:
            found[(entry.get("msgctxt"), entry["msgid"])] = entry["msgstr"]

    for line in list(open(path, encoding="utf-8")) + [""]:
        line = line.strip()
        if not line:
            done()
            entry, key, fuzzy = {}, None, False
        elif line.startswith("#,"):
            fuzzy = fuzzy or "fuzzy" in line
        elif line.startswith("#"):
            continue
        elif line.startswith('"'):
            if key:
                entry[key] += unquote(line)
        else:
            word, _, rest = line.partition(" ")
            key = word if word in ("msgctxt", "msgid", "msgstr") else None
            if key:
                entry[key] = unquote(rest)
    return found


def speak(voice, text, out, word, tmp):
    raw = os.path.join(tmp, "line.wav")
    subprocess.run(["espeak-ng", *voice, "-w", raw, text], check=True)
    # single words are played one after another: no silence around them
    trim = ["silence", "1", "0.02", "0.5%", "reverse", "silence", "1", "0.02", "0.5%", "reverse"] if word else []
    subprocess.run(["sox", "-q", "-R", raw, "-r", "22050", "-c", "1", "-C", "1", out, *trim, "norm", "-2", "pad", "0",
                    "0.1"], check=True)


def write_lengths(out_dir, names):
    lengths = []
    for name in names:
        seconds = subprocess.run(["sox", "--i", "-D", os.path.join(out_dir, name + ".ogg")], check=True,
                                 capture_output=True, text=True).stdout.strip()
        lengths.append("%s %.3f\n" % (name, float(seconds)))
    with open(os.path.join(out_dir, LENGTHS_FILE), "w") as f:
        f.writelines(lengths)


def language_lines(catalogue):
    """The clips of a language: (name, text, is a word) for each line its catalogue translates."""
    out = []
    for name, text in LINES:
        if name.startswith("number"):
            continue
        said = catalogue.get((getattr(text, "context", None), str(text)))
        if said:
            out.append((name, said, name in WORDS))
    return out + [("number%d" % n, str(n), True) for n in WHOLE_NUMBERS]


def make_language(root, code):
    po = os.path.join(os.path.dirname(os.path.abspath(root)), "po", code + ".po")
    out_dir = os.path.join(root, "voice", code)
    if os.path.isdir(out_dir):
        for old in os.listdir(out_dir):
            os.remove(os.path.join(out_dir, old))
    os.makedirs(out_dir, exist_ok=True)
    voice = ["-v", VOICES.get(code, code), *SPEED]
    made = language_lines(read_po(po))
    with tempfile.TemporaryDirectory() as tmp:
        for name, text, word in made:
            speak(voice, text, os.path.join(out_dir, name + ".ogg"), word, tmp)
    write_lengths(out_dir, [name for name, _, word in made if word])
    with open(os.path.join(out_dir, SPOKEN_FILE), "w", encoding="utf-8") as f:
        f.writelines("%s\t%s\n" % (name, text.replace("\n", " ")) for name, text, _ in made)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "assets"
    if sys.argv[2:3] == ["--language"]:
        make_language(root, sys.argv[3])
        return
    only = set(sys.argv[2:])  # names to make again, when not all
    out_dir = os.path.join(root, "voice")
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, text in LINES:
            if only and name not in only:
                continue
            speak(VOICE, text, os.path.join(out_dir, name + ".ogg"), name in WORDS, tmp)
    write_lengths(out_dir, [name for name, _ in WORDS_SPOKEN])


if __name__ == "__main__":
    main()
