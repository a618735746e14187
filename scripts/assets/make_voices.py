#!/usr/bin/env python3
"""Voice-overs spoken by espeak-ng, stored as small mono Ogg files.
Usage: make_voices.py ASSETS_DIR [NAME...]   (NAMEs: make only these again)"""
import os
import subprocess
import sys
import tempfile

VOICE = ["-v", "en-gb+f4", "-s", "145", "-p", "62"]


def N_(text):
    """Marks a line for the translators' template (scripts/update-pot)."""
    return text


def NC_(context, text):
    return text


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


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "assets"
    only = set(sys.argv[2:])  # names to make again, when not all
    out_dir = os.path.join(root, "voice")
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, text in LINES:
            if only and name not in only:
                continue
            raw = os.path.join(tmp, name + ".wav")
            subprocess.run(["espeak-ng", *VOICE, "-w", raw, text], check=True)
            # single words are played one after another: no silence around them
            trim = (["silence", "1", "0.02", "0.5%", "reverse", "silence", "1", "0.02", "0.5%", "reverse"]
                    if name in WORDS else [])
            subprocess.run(["sox", "-q", "-R", raw, "-r", "22050", "-c", "1", "-C", "1",
                            os.path.join(out_dir, name + ".ogg"), *trim, "norm", "-2", "pad", "0", "0.1"],
                           check=True)
    lengths = []
    for name, _ in WORDS_SPOKEN:
        seconds = subprocess.run(["sox", "--i", "-D", os.path.join(out_dir, name + ".ogg")], check=True,
                                 capture_output=True, text=True).stdout.strip()
        lengths.append("%s %.3f\n" % (name, float(seconds)))
    with open(os.path.join(out_dir, LENGTHS_FILE), "w") as f:
        f.writelines(lengths)


if __name__ == "__main__":
    main()
