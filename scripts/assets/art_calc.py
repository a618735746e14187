"""Calculator skins (problem panel and keypad panel) and keypad key skins.
Keys are drawn white and light grey so a tint colours them; labels are drawn by the game."""
import random

from svgkit import (WHITE, SHADE, SHADE_LIGHT, path, rect, circle, ellipse, lingrad, doc, write)
from art_themes import star

PW, PH = 1600, 440     # problem panel
KW, KH = 900, 1200     # keypad panel
KEY = 300              # key


def panel(body, rim, screen, screen_edge, extras=(), gid="scr", screen_grad=None):
    defs = []
    items = [rect(0, 16, PW, PH - 16, rx=90, fill=rim), rect(0, 0, PW, PH - 30, rx=90, fill=body)]
    fill = screen
    if screen_grad:
        defs.append(lingrad(gid, [(0, screen_grad[0]), (1, screen_grad[1])]))
        fill = "url(#%s)" % gid
    items += [rect(60, 50, PW - 120, PH - 140, rx=60, fill=screen_edge),
              rect(76, 64, PW - 152, PH - 168, rx=50, fill=fill),
              path("M 130 100 L 420 100", stroke=WHITE, sw=18, opacity="0.45")]
    items += list(extras)
    return doc(PW, PH, items, defs)


def keypad(body, rim, well, extras=()):
    items = [rect(0, 20, KW, KH - 20, rx=110, fill=rim), rect(0, 0, KW, KH - 36, rx=110, fill=body),
             rect(40, 40, KW - 80, KH - 120, rx=80, fill=well)]
    items += list(extras)
    return doc(KW, KH, items)


def classic():
    bolts = [circle(x, y, 14, fill="#0A8F7D") for x, y in ((40, 40), (PW - 40, 40))]
    p = panel("#00C2A8", "#0A8F7D", "#D9F7C8", "#0A8F7D", bolts, screen_grad=("#E6FBD8", "#C6EEB0"))
    k = keypad("#00C2A8", "#0A8F7D", "#0A9E8A",
               [rect(KW / 2 - 120, KH - 74, 240, 18, rx=9, fill="#0A8F7D")])
    return p, k


def bubblegum():
    rnd = random.Random(2)
    dots = [circle(rnd.randint(30, PW - 30), rnd.choice([rnd.randint(14, 40), rnd.randint(PH - 80, PH - 50)]),
                   rnd.choice([8, 12]), fill=WHITE, opacity="0.6") for _ in range(16)]
    p = panel("#FF8FB1", "#E0668E", WHITE, "#E0668E", dots)
    kd = [circle(rnd.randint(60, KW - 60), rnd.choice([22, KH - 60]), 10, fill=WHITE, opacity="0.6") for _ in range(8)]
    k = keypad("#FF8FB1", "#E0668E", "#FFB8CD", kd)
    return p, k


def leaf(x, y, s, ang, fill):
    return ('<g transform="translate(%d %d) rotate(%d) scale(%g)">%s%s</g>' % (
        x, y, ang, s, path("M 0 0 C 40 -60 140 -60 200 0 C 140 60 40 60 0 0 Z", fill=fill),
        path("M 10 0 L 180 0", stroke="#1F6B3A", sw=6, opacity="0.5")))


def jungle():
    grain = [path("M %d %d q 200 -14 400 0" % (x, y), stroke="#8A5532", sw=8, opacity="0.4")
             for x, y in ((120, 30), (700, 24), (1100, 400), (300, 396))]
    leaves = [leaf(-10, 380, 1.0, -40, "#3FA34D"), leaf(20, 420, 0.8, -10, "#2E8B57"),
              leaf(PW + 10, 60, 1.0, 140, "#3FA34D"), leaf(PW - 20, 20, 0.8, 170, "#2E8B57")]
    p = panel("#C98A55", "#8A5532", "#FFF4DC", "#8A5532", grain + leaves)
    kg = [path("M 60 %d q 390 -18 780 0" % y, stroke="#8A5532", sw=8, opacity="0.35") for y in (26, KH - 70)]
    kl = [leaf(0, KH - 60, 1.1, -50, "#3FA34D"), leaf(KW, 40, 1.1, 130, "#2E8B57")]
    k = keypad("#C98A55", "#8A5532", "#A96F42", kg + kl)
    return p, k


def space():
    rnd = random.Random(9)
    stars = [star(rnd.randint(110, PW - 110), rnd.randint(80, PH - 130), rnd.choice([8, 12]), "#FFE66D",
                  opacity="0.5") for _ in range(10)]
    rim_stars = [circle(rnd.randint(40, PW - 40), rnd.choice([25, PH - 60]), 6, fill=WHITE, opacity="0.7")
                 for _ in range(14)]
    p = panel("#5B45B8", "#3A2D7A", "#141A45", "#3A2D7A", rim_stars + stars, screen_grad=("#1B2260", "#0F1338"))
    ks = [star(rnd.randint(70, KW - 70), rnd.randint(60, KH - 140), rnd.choice([10, 14]), "#FFE66D", opacity="0.35")
          for _ in range(14)]
    k = keypad("#5B45B8", "#3A2D7A", "#2B2166", ks)
    return p, k


CALCS = [("classic", classic), ("bubblegum", bubblegum), ("jungle", jungle), ("space", space)]


def key_plain():
    return doc(KEY, KEY, [rect(10, 24, 280, 270, rx=60, fill=SHADE), rect(10, 6, 280, 270, rx=60, fill=WHITE)])


def key_bubble():
    # the face sits a step below white so that its highlight can be lighter
    return doc(KEY, KEY, [circle(150, 158, 140, fill=SHADE), circle(150, 146, 136, fill=SHADE_LIGHT),
                          ellipse(105, 80, 58, 30, fill=WHITE)])


def key_tile():
    return doc(KEY, KEY, [rect(8, 20, 284, 274, rx=48, fill=SHADE), rect(8, 6, 284, 274, rx=48, fill=WHITE),
                          rect(30, 28, 240, 230, rx=34, fill="none", stroke=SHADE, sw=10)])


def key_pillow():
    stitches = rect(34, 30, 232, 224, rx=56, fill="none", stroke=SHADE, sw=8, stroke_dasharray="18 16",
                    stroke_linecap="round")
    return doc(KEY, KEY, [rect(6, 22, 288, 272, rx=90, fill=SHADE), rect(6, 6, 288, 272, rx=90, fill=WHITE),
                          stitches])


KEYS = [("plain", key_plain), ("bubble", key_bubble), ("tile", key_tile), ("pillow", key_pillow)]


def make(root):
    for i, (name, fn) in enumerate(CALCS):
        p, k = fn()
        write(root, "art/calc/calc%d_panel.svg" % i, p)
        write(root, "art/calc/calc%d_keypad.svg" % i, k)
    for i, (name, fn) in enumerate(KEYS):
        write(root, "art/calc/key%d.svg" % i, fn())
