#!/usr/bin/env python3
"""Writes assets/CATALOGUE.md: every generated asset with its logical name and purpose.
Fails when a file has no description or a description has no file, so the table cannot drift.
Usage: catalogue.py ASSETS_DIR"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art_calc import CALCS, KEYS  # noqa: E402
from art_themes import THEMES  # noqa: E402
from make_voices import LENGTHS_FILE, LINES, SPOKEN_FILE, WORDS_SPOKEN  # noqa: E402

DINOS = ["tyrannosaurus (name ending RANNOSAURUS REX)", "triceratops (CERATOPS)", "raptor (RAPTOR)",
         "mosasaurus, a swimming sea reptile (MOSASAURUS)", "pterodactyl (DACTYL)"]
CALC_TEXT = {"classic": ("Classic", "teal body, pale green screen", "#1E4D2B"),
             "bubblegum": ("Bubblegum", "pink body, white screen", "#B0306A"),
             "jungle": ("Jungle Wood", "wooden body with leaves, cream screen", "#5A3418"),
             "space": ("Space", "purple body with stars, night-blue screen", "#FFE66D")}
KEY_TEXT = {"plain": "flat rounded square with a bottom edge", "bubble": "round glossy bubble",
            "tile": "rounded tile with an inner ring", "pillow": "soft pillow with stitching"}

UI = {
    "life": "one life in the lives row: a spotted dino egg (coloured)",
    "powerup_slow": "power-up 0, slow-down: an alarm clock (coloured)",
    "powerup_life": "power-up 1, extra life: a heart with a plus (coloured)",
    "powerup_points": "power-up 2, bonus points: a star (coloured)",
    "heart_full": "like given / liked level (coloured)",
    "heart_empty": "like not given (coloured, light grey)",
    "event_topscore": "news item picture for type TOPSCORE: a trophy (coloured)",
    "event_newlevel": "news item picture for type NEWLEVEL: a flag on a hill (coloured)",
    "event_news": "default news item picture: a newspaper (coloured)",
    "splash_logo": "splash screen picture: a dinosaur with number blocks (coloured, no text: the title is a label)",
    "button": "generic rounded button, 600x200 (tint it)",
    "button_selected": "selected state of a selectable button, with an inner ring (tint it)",
    "button_round": "round button for icons, 240x240 (tint it)",
    "panel": "modal / dialog background, 1600x1200 (tint it)",
    "toast": "toast background, a pill 1400x240 (tint it)",
    "banner": "ribbon banner for streak messages and headings, 1400x360 (tint it)",
    "egg": "colour-choice egg of the profile creation screen, 200x260 (tint it with EggColor)",
    "icon_back": "back arrow glyph (white, tint it)",
    "icon_settings": "settings cog glyph (white, tint it)",
    "icon_sound_on": "sound on glyph: MuteSprites entry 0 (white, tint it)",
    "icon_sound_off": "sound off glyph: MuteSprites entry 1 (white, tint it)",
    "icon_play": "play triangle glyph (white, tint it)",
    "icon_left": "left arrow glyph, e.g. LeftButton / DinoLeft (white, tint it)",
    "icon_right": "right arrow glyph, e.g. RightButton / DinoRight (white, tint it)",
    "icon_close": "close cross glyph (white, tint it)",
    "icon_check": "tick glyph (white, tint it)",
    "icon_plus": "plus glyph: add player, add friend (white, tint it)",
    "icon_pencil": "pencil glyph: the level editor (white, tint it)",
    "icon_friends": "two players glyph: friends and leaderboards (white, tint it)",
    "icon_grid": "grid glyph: the heatmap (white, tint it)",
    "icon_pause": "pause glyph (white, tint it)",
}

ROAR_USE = {0: "game over", 6: "wrong answer", 7: "wrong answer", 8: "wrong answer", 9: "wrong answer",
            10: "streak milestone", 11: "streak milestone"}

VOICE_USE = {
    "welcome_first": "main menu Voices 4: first greeting (score 0)",
    "welcome_back0": "main menu Voices 0: welcome-back greeting", "welcome_back1": "main menu Voices 1",
    "welcome_back2": "main menu Voices 2", "welcome_back3": "main menu Voices 3",
    "heatmap": "main menu Voices 5: opening the heatmap",
    "topscore": "top-score box VoiceOver: the player has the top score",
    "profile_greeting": "profile creation Voices 5: greeting when the screen opens",
    "social0": "friends screen Voices 0: the add-by-code dialog opens",
    "social1": "friends screen Voices 1: the screen opens",
}
for i in range(5):
    VOICE_USE["dino%d" % i] = "profile creation Voices %d: the dinosaur's name" % i
for name, _ in WORDS_SPOKEN:
    VOICE_USE[name] = "read aloud (play, practice, tables check): a word of a question or a result"
for i in range(9):
    VOICE_USE["editor%d" % i] = "level editor Voices %d: page %d" % (i, i + 1)


def entries(root):
    e = {}
    for i, what in enumerate(DINOS):
        e["art/dinos/dino%d_body" % i] = "dinosaur %d, %s: body layer, white and light grey, tinted by the player's colour" % (i, what)
        e["art/dinos/dino%d_details" % i] = "dinosaur %d: details layer (outline, eyes, mouth, claws), drawn untinted over the body" % i
    for i, (name, _) in enumerate(THEMES):
        e["art/themes/theme%d_%s" % (i, name)] = "ThemeBackgrounds %d, theme name \"%s\"" % (i, name.capitalize())
    for i, (name, _) in enumerate(CALCS):
        title, look, colour = CALC_TEXT[name]
        e["art/calc/calc%d_panel" % i] = "Calculators %d (\"%s\"): problem panel, %s; ProblemColor %s" % (i, title, look, colour)
        e["art/calc/calc%d_keypad" % i] = "CalculatorBackgrounds %d (\"%s\"): keypad panel behind the 3 x 4 keys" % (i, title)
    for i, (name, _) in enumerate(KEYS):
        e["art/calc/key%d" % i] = "Keys %d (\"%s\"): key skin, %s; light, tint it" % (i, name.capitalize(), KEY_TEXT[name])
    for name, what in UI.items():
        e["art/ui/" + name] = what
    for i in range(12):
        use = ROAR_USE.get(i, "random roar (main menu, roar 100)")
        e["sounds/roar%d" % i] = "Roars %d: dinosaur growl; %s" % (i, use)
    e["sounds/click0"] = "UISounds 0: short tick for ordinary buttons"
    e["sounds/click1"] = "UISounds 1: rising pop for forward / confirm buttons"
    e["sounds/click2"] = "UISounds 2: wooden knock for keypad keys"
    e["sounds/tick"] = "tables check time alert: a soft tick 2 s before the time is up"
    e["sounds/toast"] = "two-note chime when a toast slides in"
    e["sounds/right"] = "right answer blip (rising arpeggio)"
    e["sounds/wrong"] = "wrong answer buzz (falling)"
    e["sounds/music"] = "GameMusic: 8-bar chiptune loop, loops seamlessly"
    e["voice/" + os.path.splitext(LENGTHS_FILE)[0]] = "each read-aloud word's length in seconds, one \"name seconds\" a line"
    for name, text in LINES:
        e["voice/" + name] = "%s: \"%s\"" % (VOICE_USE[name], text)
    e.update(language_entries(root))
    return e


def language_entries(root):
    """The clips of each other language, described by what they say (from its spoken list)."""
    e = {}
    voice = os.path.join(root, "voice")
    for code in sorted(os.listdir(voice)) if os.path.isdir(voice) else []:
        spoken = os.path.join(voice, code, SPOKEN_FILE)
        if not os.path.isfile(spoken):
            continue
        base = "voice/%s/" % code
        e[base + os.path.splitext(LENGTHS_FILE)[0]] = "%s: each read-aloud word's length in seconds" % code
        e[base + os.path.splitext(SPOKEN_FILE)[0]] = "%s: what each clip was spoken from, for the test that it is current" % code
        for line in open(spoken, encoding="utf-8"):
            name, _, text = line.rstrip("\n").partition("\t")
            use = VOICE_USE.get(name, "read aloud: the number %s" % name[6:] if name.startswith("number") else name)
            e[base + name] = "%s in %s: \"%s\"" % (use, code, text)
    return e


def canvas(path):
    if path.endswith(".svg"):
        m = re.search(r'viewBox="0 0 (\d+) (\d+)"', open(path).read())
        return "%sx%s" % m.groups()
    out = subprocess.run(["soxi", "-D", path], capture_output=True, text=True)
    return "%.2f s" % float(out.stdout) if out.returncode == 0 else ""


HEAD = """# Asset catalogue

Generated by `scripts/make-assets` (do not edit by hand). Logical name = path under `assets/` without
extension. Pictures are SVG for SDL2_image (nanosvg): load them sized with `IMG_LoadSizedSVG_RW`
at the size they are drawn. Sounds are mono 22050 Hz (WAV for short effects, Ogg Vorbis for music and
voices) for SDL_mixer.

Rules the pictures follow:
- Dinosaurs: `dinoN_body` and `dinoN_details` share one 1000x800 canvas, side view facing right, feet
  on y = 770. Draw the body multiplied by the player's colour (colour mod), then the details untinted.
  The body is pure white where the player's colour must show exactly, light grey for shading.
- Themes fill the 2732x2048 design canvas.
- "tint it" pictures are white and light grey: a colour mod gives them any colour.
- Coloured pictures use the same palette and dark outline (#2B2D42) as the dinosaurs.

Suggested design values: ThemeNames / CalculatorNames / KeyNames as quoted in the table; ProblemColor
per calculator as given; dinosaur roar pitches come from the play screen's `Pitches`.

| Logical name | File | Size | Purpose |
|---|---|---|---|
"""


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "assets"
    e = entries(root)
    files = {}
    for sub in ("art", "sounds", "voice"):
        for dirpath, _, names in os.walk(os.path.join(root, sub)):
            for n in names:
                full = os.path.join(dirpath, n)
                files[os.path.splitext(os.path.relpath(full, root))[0]] = full
    missing = sorted(set(files) - set(e))
    absent = sorted(set(e) - set(files))
    if missing or absent:
        sys.exit("catalogue out of step: undescribed %s, not generated %s" % (missing, absent))
    rows = ["| `%s` | %s | %s | %s |" % (name, os.path.relpath(files[name], root), canvas(files[name]), e[name])
            for name in sorted(files)]
    with open(os.path.join(root, "CATALOGUE.md"), "w") as f:
        f.write(HEAD + "\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
