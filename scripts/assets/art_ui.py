"""Interface pictures. Coloured ones (icons, power-ups, events, splash) carry the dark outline
of the dinosaurs; the white ones (buttons, panels, glyphs, the colour egg) are meant to be tinted."""
import math

from svgkit import (INK, WHITE, SHADE, SHADE_LIGHT, CREAM, SKY, SKY_DEEP, GRASS, LEAF, SUN, ORANGE, CORAL,
                    PINK, PURPLE, TEAL, path, rect, circle, ellipse, polygon, group, doc, write)
from art_themes import star
import art_dinos

S = 256           # icon canvas
OUT = 10          # outline width of coloured icons

HEART = ("M 128 222 C 44 164 14 116 30 74 C 46 32 104 26 128 72 C 152 26 210 32 226 74 "
         "C 242 116 212 164 128 222 Z")

# Digit and sign strokes in a 60 x 100 box, for the number blocks of the splash.
GLYPHS = {
    "0": "M 30 0 C 70 0 70 100 30 100 C -10 100 -10 0 30 0 Z",
    "1": "M 14 20 L 34 0 L 34 100",
    "2": "M 4 22 C 8 -6 56 -6 56 24 C 56 50 20 66 4 100 L 58 100",
    "3": "M 6 10 C 20 -4 56 0 54 24 C 52 44 34 48 26 48 C 40 48 60 56 58 76 C 56 104 14 106 4 90",
    "4": "M 44 100 L 44 0 L 2 68 L 60 68",
    "5": "M 54 2 L 12 2 L 6 46 C 20 36 58 36 58 70 C 58 104 14 106 4 88",
    "6": "M 50 6 C 20 -6 2 30 4 64 C 6 104 58 104 58 70 C 58 40 14 38 6 62",
    "7": "M 2 2 L 58 2 L 22 100",
    "8": "M 30 48 C 6 44 6 2 30 2 C 54 2 54 44 30 48 C 2 52 2 100 30 100 C 58 100 58 52 30 48 Z",
    "9": "M 54 38 C 46 62 4 60 4 32 C 4 4 56 -2 56 36 C 56 70 40 100 10 96",
    "x": "M 8 28 L 52 72 M 52 28 L 8 72",
    "/": "M 2 50 L 58 50",
}


def glyph(ch, x, y, size, colour=WHITE, sw=16):
    """The glyph ch with its 60 x 100 box scaled to height size, top-left at (x, y)."""
    k = size / 100.0
    items = [path(GLYPHS[ch], stroke=colour, sw=sw)]
    if ch == "/":
        items += [circle(30, 22, sw * 0.75, fill=colour), circle(30, 78, sw * 0.75, fill=colour)]
    return group(items, transform="translate(%g %g) scale(%g)" % (x, y, k))


def icon(items, size=S):
    return doc(size, size, items)


# ---- coloured pictures -------------------------------------------------------------------

def life_egg():
    egg = "M 128 22 C 190 22 224 110 224 158 C 224 206 182 236 128 236 C 74 236 32 206 32 158 C 32 110 66 22 128 22 Z"
    return icon([path(egg, fill=CREAM), ellipse(96, 120, 22, 16, fill=GRASS), ellipse(160, 92, 16, 12, fill=GRASS),
                 ellipse(150, 180, 26, 18, fill=GRASS), ellipse(86, 196, 14, 10, fill=GRASS),
                 path("M 82 80 C 90 60 102 48 114 42", stroke=WHITE, sw=14),
                 path(egg, stroke=INK, sw=OUT)])


def clock():
    items = [circle(78, 46, 28, fill=SKY_DEEP, stroke=INK, sw=OUT), circle(178, 46, 28, fill=SKY_DEEP, stroke=INK, sw=OUT),
             circle(128, 140, 100, fill=SKY_DEEP, stroke=INK, sw=OUT), circle(128, 140, 76, fill=WHITE)]
    for i in range(12):
        a = math.radians(i * 30)
        r0 = 60 if i % 3 else 54
        items.append(path("M %.0f %.0f L %.0f %.0f" % (128 + r0 * math.cos(a), 140 + r0 * math.sin(a),
                                                       128 + 68 * math.cos(a), 140 + 68 * math.sin(a)),
                          stroke=INK, sw=8 if i % 3 else 10))
    items += [path("M 128 140 L 128 92", stroke=INK, sw=12), path("M 128 140 L 162 160", stroke=CORAL, sw=12),
              circle(128, 140, 10, fill=INK)]
    return icon(items)


def extra_life():
    return icon([path(HEART, fill=CORAL, stroke=INK, sw=OUT), path("M 128 90 L 128 170 M 88 130 L 168 130",
                                                                   stroke=WHITE, sw=24),
                 path("M 62 80 C 70 62 84 54 98 54", stroke=WHITE, sw=12, opacity="0.7")])


def bonus_star():
    return icon([star(128, 136, 112, SUN, inner=0.5, stroke=INK, sw=OUT),
                 path("M 96 92 L 110 70", stroke=WHITE, sw=12, opacity="0.8"),
                 star(218, 40, 22, WHITE, inner=0.4), star(36, 210, 16, WHITE, inner=0.4)])


def heart_full():
    return icon([path(HEART, fill=CORAL, stroke=INK, sw=OUT),
                 path("M 62 80 C 70 62 84 54 98 54", stroke=WHITE, sw=12, opacity="0.7")])


def heart_empty():
    return icon([path(HEART, fill=SHADE_LIGHT, stroke=INK, sw=OUT, opacity="0.9")])


def trophy():
    cup = "M 66 40 L 190 40 L 184 110 C 180 150 154 170 128 170 C 102 170 76 150 72 110 Z"
    return icon([path("M 70 62 C 20 62 22 130 80 130", stroke=INK, sw=OUT + 14),
                 path("M 186 62 C 236 62 234 130 176 130", stroke=INK, sw=OUT + 14),
                 path("M 70 62 C 20 62 22 130 80 130", stroke=SUN, sw=14),
                 path("M 186 62 C 236 62 234 130 176 130", stroke=SUN, sw=14),
                 rect(108, 160, 40, 40, fill=ORANGE, stroke=INK, sw=OUT),
                 rect(68, 196, 120, 34, rx=10, fill=CORAL, stroke=INK, sw=OUT),
                 path(cup, fill=SUN, stroke=INK, sw=OUT), star(128, 100, 36, WHITE, inner=0.45),
                 path("M 88 56 L 90 100", stroke=WHITE, sw=10, opacity="0.6")])


def new_level():
    return icon([path("M 16 236 C 40 160 216 160 240 236 Z", fill=GRASS, stroke=INK, sw=OUT),
                 path("M 100 190 L 100 30", stroke=INK, sw=14),
                 path("M 106 36 L 196 66 L 106 100 Z", fill=CORAL, stroke=INK, sw=OUT),
                 star(196, 150, 30, SUN, inner=0.45, stroke=INK, sw=6),
                 star(46, 70, 20, SUN, inner=0.45, stroke=INK, sw=5)])


def news():
    return icon([rect(28, 44, 200, 172, rx=18, fill=WHITE, stroke=INK, sw=OUT),
                 rect(50, 66, 70, 60, rx=8, fill=SKY), path("M 50 126 L 76 96 L 96 114 L 108 104 L 120 126 Z",
                                                             fill=LEAF),
                 circle(104, 82, 8, fill=SUN)] +
                [path("M %d %d L 204 %d" % (138, y, y), stroke=SHADE, sw=12) for y in (76, 100, 124)] +
                [path("M 50 %d L 204 %d" % (y, y), stroke=SHADE, sw=12) for y in (154, 178)] +
                [circle(208, 52, 30, fill=CORAL, stroke=INK, sw=8), path("M 208 36 L 208 54", stroke=WHITE, sw=10),
                 circle(208, 68, 6, fill=WHITE)])


def splash():
    w, h = 2000, 1200
    items = [ellipse(1000, 640, 900, 520, fill="#FFF3C4"), ellipse(1000, 640, 760, 430, fill="#FFE88F")]
    items.append(path("M 200 1060 C 500 980 1500 980 1800 1060 C 1500 1130 500 1130 200 1060 Z", fill="#9BE57E"))
    # the dinosaur faces right, so the number blocks stand on its right
    blocks = [(1060, 760, "7", CORAL), (1320, 760, "x", PURPLE), (1580, 760, "8", SKY_DEEP),
              (1190, 520, "5", ORANGE), (1450, 520, "/", TEAL), (1320, 280, "9", PINK)]
    for x, y, ch, col in blocks:
        items += [rect(x, y + 16, 240, 240, rx=46, fill=INK), rect(x, y, 240, 240, rx=46, fill=col, stroke=INK, sw=14),
                  path("M %d %d L %d %d" % (x + 40, y + 36, x + 110, y + 36), stroke=WHITE, sw=14, opacity="0.5"),
                  glyph(ch, x + 78, y + 60, 120, sw=20)]
    body, details = art_dinos.shapes(*art_dinos.trex(), fills={"body": GRASS, "shade": LEAF, "mark": "#9BE57E"})
    items.append(group(body + details, transform="translate(60 240) scale(1.0)"))
    for x, y, r in ((200, 220, 50), (1800, 200, 60), (1000, 150, 36), (1900, 700, 40), (1040, 560, 32)):
        items.append(star(x, y, r, SUN, inner=0.45, stroke=INK, sw=10))
    return doc(w, h, items)


# ---- tintable pictures (white and light grey) --------------------------------------------

def button():
    return doc(600, 200, [rect(4, 18, 592, 180, rx=70, fill=SHADE), rect(4, 2, 592, 180, rx=70, fill=WHITE)])


def button_selected():
    return doc(600, 200, [rect(4, 18, 592, 180, rx=70, fill=SHADE), rect(4, 2, 592, 180, rx=70, fill=WHITE),
                          rect(22, 18, 556, 148, rx=56, fill="none", stroke=SHADE, sw=12)])


def button_round():
    return doc(240, 240, [circle(120, 128, 112, fill=SHADE), circle(120, 116, 112, fill=WHITE)])


def panel():
    return doc(1600, 1200, [rect(0, 24, 1600, 1176, rx=90, fill=SHADE), rect(0, 0, 1600, 1170, rx=90, fill=WHITE),
                            rect(36, 36, 1528, 1098, rx=66, fill="none", stroke=SHADE_LIGHT, sw=14)])


def toast():
    return doc(1400, 240, [rect(0, 16, 1400, 224, rx=112, fill=SHADE), rect(0, 0, 1400, 220, rx=110, fill=WHITE)])


def banner():
    return doc(1400, 360, [polygon([(0, 120), (220, 120), (220, 330), (0, 330), (80, 225)], fill=SHADE),
                           polygon([(1400, 120), (1180, 120), (1180, 330), (1400, 330), (1320, 225)], fill=SHADE),
                           rect(140, 30, 1120, 250, rx=40, fill=WHITE)])


def colour_egg():
    egg = "M 100 10 C 150 10 190 110 190 160 C 190 220 150 250 100 250 C 50 250 10 220 10 160 C 10 110 50 10 100 10 Z"
    return doc(200, 260, [path(egg, fill=WHITE), ellipse(70, 120, 18, 13, fill=SHADE_LIGHT),
                          ellipse(130, 90, 13, 10, fill=SHADE_LIGHT), ellipse(122, 180, 22, 15, fill=SHADE_LIGHT),
                          path(egg, stroke=SHADE, sw=8)])


def glyph_icon(items):
    return doc(S, S, items)


def g_back():
    return glyph_icon([path("M 214 190 C 214 120 170 100 110 100 L 70 100", stroke=WHITE, sw=34),
                       polygon([(24, 100), (98, 40), (98, 160)], fill=WHITE, stroke=WHITE, sw=16)])


def g_cog():
    d = ""
    teeth = 8
    for i in range(teeth * 4):
        a = math.radians(i * 360 / (teeth * 4) - 90)
        r = 112 if (i % 4) in (1, 2) else 86
        d += ("M" if i == 0 else " L") + " %.1f %.1f" % (128 + r * math.cos(a), 128 + r * math.sin(a))
    d += " Z M 128 92 A 36 36 0 1 0 128 164 A 36 36 0 1 0 128 92 Z"
    return glyph_icon([path(d, fill=WHITE, fill_rule="evenodd", stroke=WHITE, sw=6)])


def speaker():
    return polygon([(28, 96), (76, 96), (136, 44), (136, 212), (76, 160), (28, 160)], fill=WHITE, stroke=WHITE, sw=14)


def g_sound_on():
    return glyph_icon([speaker(), path("M 166 98 C 184 116 184 140 166 158", stroke=WHITE, sw=18),
                       path("M 192 70 C 232 104 232 152 192 186", stroke=WHITE, sw=18)])


def g_sound_off():
    return glyph_icon([speaker(), path("M 168 96 L 228 160 M 228 96 L 168 160", stroke=WHITE, sw=20)])


def g_play():
    return glyph_icon([polygon([(70, 40), (216, 128), (70, 216)], fill=WHITE, stroke=WHITE, sw=30)])


def g_arrow(right):
    pts = [(30, 128), (120, 40), (120, 92), (226, 92), (226, 164), (120, 164), (120, 216)]
    if right:
        pts = [(S - x, y) for x, y in pts]
    return glyph_icon([polygon(pts, fill=WHITE, stroke=WHITE, sw=18)])


def g_close():
    return glyph_icon([path("M 58 58 L 198 198 M 198 58 L 58 198", stroke=WHITE, sw=40)])


def g_check():
    return glyph_icon([path("M 40 134 L 100 194 L 216 66", stroke=WHITE, sw=40)])


def g_plus():
    return glyph_icon([path("M 128 40 L 128 216 M 40 128 L 216 128", stroke=WHITE, sw=40)])


def g_pencil():
    return glyph_icon([polygon([(60, 170), (170, 60), (206, 96), (96, 206)], fill=WHITE, stroke=WHITE, sw=12),
                       polygon([(52, 178), (88, 214), (34, 232)], fill=WHITE, stroke=WHITE, sw=10),
                       path("M 150 80 L 186 116", stroke=SHADE, sw=10)])


def g_friends():
    return glyph_icon([circle(88, 88, 38, fill=WHITE), path("M 24 210 C 24 140 152 140 152 210 Z", fill=WHITE),
                       circle(176, 80, 32, fill=SHADE_LIGHT),
                       path("M 160 132 C 200 126 236 150 236 198 L 168 198 C 168 172 164 150 150 136 Z",
                            fill=SHADE_LIGHT)])


def g_grid():
    cells = []
    for r in range(3):
        for c in range(3):
            cells.append(rect(30 + c * 68, 30 + r * 68, 58, 58, rx=12, fill=WHITE if (r + c) % 2 == 0 else SHADE_LIGHT))
    return glyph_icon(cells)


def g_pause():
    return glyph_icon([rect(62, 40, 48, 176, rx=16, fill=WHITE), rect(146, 40, 48, 176, rx=16, fill=WHITE)])


PICTURES = {
    "life": life_egg, "powerup_slow": clock, "powerup_life": extra_life, "powerup_points": bonus_star,
    "heart_full": heart_full, "heart_empty": heart_empty,
    "event_topscore": trophy, "event_newlevel": new_level, "event_news": news,
    "splash_logo": splash,
    "button": button, "button_selected": button_selected, "button_round": button_round,
    "panel": panel, "toast": toast, "banner": banner, "egg": colour_egg,
    "icon_back": g_back, "icon_settings": g_cog, "icon_sound_on": g_sound_on, "icon_sound_off": g_sound_off,
    "icon_play": g_play, "icon_left": lambda: g_arrow(False), "icon_right": lambda: g_arrow(True),
    "icon_close": g_close, "icon_check": g_check, "icon_plus": g_plus, "icon_pencil": g_pencil,
    "icon_friends": g_friends, "icon_grid": g_grid, "icon_pause": g_pause,
}


def make(root):
    for name, fn in PICTURES.items():
        write(root, "art/ui/%s.svg" % name, fn())
