#!/usr/bin/env python3
"""Voice-overs spoken by espeak-ng, stored as small mono Ogg files.
Usage: make_voices.py ASSETS_DIR [NAME...]   (NAMEs: make only these again)"""
import os
import subprocess
import sys
import tempfile

VOICE = ["-v", "en-gb+f4", "-s", "145", "-p", "62"]

# The questions and results read aloud, put together from these single words:
# "six" "times" "seven", "seven" "times" "what" "is" "forty" "two", "forty" "two" "divided by"
# "seven", "right", "the answer is" "one" "hundred" "and" "eight". Numbers past twenty are a
# ten and a unit, which keeps the clips few.
NUMBER_WORDS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven",
                "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen",
                "twenty"]
TENS = {30: "thirty", 40: "forty", 50: "fifty", 60: "sixty", 70: "seventy", 80: "eighty", 90: "ninety"}
WORDS_SPOKEN = [
    ("times", "times"),
    ("what", "what"),
    ("is", "is"),
    ("divided_by", "divided by"),
    ("right", "right!"),
    ("the_answer_is", "the answer is"),
    ("hundred", "hundred"),
    ("and", "and"),
] + [("number%d" % n, w) for n, w in enumerate(NUMBER_WORDS)] + [("number%d" % n, w) for n, w in TENS.items()]

# file name under voice/ -> the line spoken
LINES = [
    ("welcome_first", "Welcome to Brontix! What are you going to practise first?"),
    ("welcome_back0", "Welcome back! It's great to see you again!"),
    ("welcome_back1", "Hello again! Ready to roar through some times tables?"),
    ("welcome_back2", "You're back! Let's get practising!"),
    ("welcome_back3", "Hi there, superstar! What shall we play today?"),
    ("heatmap", "Here is how you are doing!"),
    ("topscore", "You have the top score!"),
    ("profile_greeting", "Let's make your very own dinosaur! Pick a dinosaur, and choose its colour."),
    ("dino0", "Tyrannosaurus Rex!"),
    ("dino1", "Triceratops!"),
    ("dino2", "Raptor!"),
    ("dino3", "Mosasaurus!"),
    ("dino4", "Pterodactyl!"),
    ("editor0", "Welcome to Craftory! Build your own challenges for your friends and family. "
                "Tap the arrow to continue!"),
    ("editor1", "Choose the times tables for your level. You can choose more than one!"),
    ("editor2", "How much time will the player have for each question? The shorter the time, the harder the level!"),
    ("editor3", "How many lives will the player have? The fewer the lives, the harder the level!"),
    ("editor4", "Do you want times table questions, missing number questions, or a mixture of both?"),
    ("editor5", "Now choose a cool background for your level!"),
    ("editor6", "Choose an awesome box to show your challenges in!"),
    ("editor7", "Now choose the buttons the player will press. Choose away!"),
    ("editor8", "Finally, give your level a name and a description. When you are ready, press Share!"),
    ("social0", "Type in your friend's secret code to follow them!"),
    ("social1", "Here are the top players! Who will you follow?"),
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
