"""Play-screen backgrounds, one per theme index, on the 2732 x 2048 design canvas.
Flat shapes, busy only near the edges so the problem and keypad stay readable."""
import math
import random

from svgkit import (WHITE, SUN, SAND, path, rect, circle, ellipse, polygon, lingrad, doc, write)

W, H = 2732, 2048


def sky(gid, top, bottom):
    return lingrad(gid, [(0, top), (1, bottom)]), rect(0, 0, W, H, fill="url(#%s)" % gid)


def hills(y, amp, bumps, phase, fill, bottom=H):
    """A rolling ridge across the canvas, filled down to the bottom."""
    n = bumps * 2
    step = W / n
    pts = [(i * step, y - amp * math.sin(phase + i * math.pi / 2) ** 2) for i in range(n + 1)]
    d = "M 0 %d L %.0f %.0f" % (bottom, pts[0][0], pts[0][1])
    for i in range(1, n + 1):
        (x0, y0), (x1, y1) = pts[i - 1], pts[i]
        d += " C %.0f %.0f %.0f %.0f %.0f %.0f" % (x0 + step / 2, y0, x1 - step / 2, y1, x1, y1)
    return path(d + " L %d %d Z" % (W, bottom), fill=fill)


def cloud(x, y, s=1.0, fill=WHITE, opacity=None):
    parts = [(0, 0, 90), (90, -40, 110), (200, -10, 95), (110, 30, 90), (-60, 30, 70), (270, 35, 65)]
    return "<g opacity=\"%s\">%s</g>" % (opacity or 1, "".join(
        circle(x + dx * s, y + dy * s, r * s, fill=fill) for dx, dy, r in parts))


def star(cx, cy, r, fill, points=5, inner=0.45, rot=-90, **kw):
    pts = []
    for i in range(points * 2):
        a = math.radians(rot + i * 180 / points)
        rr = r if i % 2 == 0 else r * inner
        pts.append((round(cx + rr * math.cos(a), 1), round(cy + rr * math.sin(a), 1)))
    return polygon(pts, fill=fill, **kw)


def sun(x, y, r, fill=SUN):
    # a white glow: a yellow one turns green over blue sky
    out = [circle(x, y, r * 1.45, fill=WHITE, opacity="0.4")]
    out.append(circle(x, y, r, fill=fill))
    return out


def palm(x, y, h, lean, trunk="#B07245", leaf="#2E8B57"):
    """Trunk from the ground (x, y) up h, bent by lean; a crown of leaves on top."""
    tx, ty = x + lean, y - h
    out = [path("M %d %d C %d %d %d %d %d %d" % (x - 40, y, x - 30, y - h * 0.5, tx - 30, ty + 60, tx - 18, ty)
                + " L %d %d C %d %d %d %d %d %d Z" % (tx + 18, ty, tx + 25, ty + 60, x + 30, y - h * 0.5, x + 40, y),
                fill=trunk)]
    for k in range(1, 7):
        t = k / 7
        cx, cy = x + lean * t * t, y - h * t
        out.append(path("M %d %d l %d -14" % (cx - 32 + 8 * t, cy + 7, 64 - 16 * t), stroke="#8A5532", sw=10))
    for ang in (-160, -120, -60, -20, 200, 20):
        a = math.radians(ang)
        ex, ey = tx + 330 * math.cos(a), ty + 330 * math.sin(a) + 90
        mx, my = tx + 200 * math.cos(a), ty + 200 * math.sin(a) - 70
        out.append(path("M %d %d Q %d %d %d %d Q %d %d %d %d Z" % (
            tx, ty, mx - 40 * math.sin(a), my, ex, ey, mx + 40 * math.sin(a), my + 60, tx, ty), fill=leaf))
    out.append(circle(tx, ty, 34, fill="#8A5532"))
    return out


def fern(x, y, s, fill, flip=1):
    out = []
    for i, ang in enumerate((-150, -120, -95, -70, -40)):
        a = math.radians(ang if flip > 0 else -180 - ang)
        L = s * (0.8 + 0.2 * (i % 2))
        ex, ey = x + L * math.cos(a), y + L * math.sin(a)
        nx, ny = -math.sin(a) * s * 0.18, math.cos(a) * s * 0.18
        out.append(path("M %d %d Q %d %d %d %d Q %d %d %d %d Z" % (
            x, y, (x + ex) / 2 + nx, (y + ey) / 2 + ny, ex, ey, (x + ex) / 2 - nx, (y + ey) / 2 - ny, x, y),
            fill=fill))
    return out


def jungle():
    g, bg = sky("sky", "#7FD3FF", "#D8F6FF")
    items = [bg] + sun(2350, 330, 170) + [cloud(300, 300, 1.2), cloud(1300, 220, 0.9, opacity=0.9),
                                          cloud(1900, 520, 0.7, opacity=0.8)]
    items += [hills(1180, 220, 3, 0.4, "#A8E69A"), hills(1400, 200, 4, 1.2, "#7ED36F"),
              hills(1650, 120, 5, 0.2, "#56B852")]
    items += palm(240, 1750, 1050, 120, leaf="#2E8B57") + palm(2520, 1760, 900, -140, leaf="#3FA34D")
    items += [hills(1850, 60, 6, 0.9, "#3FA34D")]
    items += fern(120, 2048, 520, "#2E7D46") + fern(2620, 2048, 560, "#2E7D46", -1)
    rnd = random.Random(3)
    for _ in range(14):
        x, y = rnd.randint(80, W - 80), rnd.randint(1720, 2010)
        items += [circle(x, y, 26, fill=rnd.choice(["#FF8FB1", "#FFD93D", "#FFFFFF", "#C08BFF"])),
                  circle(x, y, 10, fill="#FF9F1C")]
    return doc(W, H, items, [g])


def volcano():
    g, bg = sky("sky", "#FF9A76", "#FFE3A3")
    items = [bg, circle(560, 380, 140, fill="#FFE7B0", opacity="0.8")]
    items += [cloud(1380, 260, 1.3, fill="#A09AA8", opacity=0.7), cloud(1150, 430, 1.0, fill="#B9B3C1", opacity=0.7),
              cloud(1520, 520, 0.8, fill="#CFC9D6", opacity=0.6)]
    items += [hills(1300, 160, 3, 1.0, "#C77D5A")]
    items.append(path("M 550 1700 L 1180 720 C 1260 660 1400 660 1480 720 L 2200 1700 Z", fill="#7A4A35"))
    items.append(path("M 1180 720 C 1260 660 1400 660 1480 720 L 1430 800 C 1380 760 1290 760 1240 800 Z",
                      fill="#FF6B35"))
    items.append(path("M 1250 790 C 1240 900 1180 980 1190 1100 C 1200 1180 1150 1250 1160 1320 "
                      "C 1190 1250 1250 1180 1240 1090 C 1240 990 1300 900 1300 790 Z", fill="#FF8C42"))
    items.append(path("M 1400 790 C 1420 920 1500 1000 1490 1120 C 1485 1200 1530 1260 1540 1330 "
                      "C 1500 1270 1450 1210 1455 1120 C 1460 1010 1380 920 1360 790 Z", fill="#FFB347"))
    for x, y in ((1250, 600), (1350, 540), (1300, 470)):
        items.append(circle(x, y, 30, fill="#FF6B35", opacity="0.8"))
    items += [hills(1620, 110, 4, 0.3, "#5E3B2E"), hills(1820, 70, 6, 1.1, "#4A2F26")]
    rnd = random.Random(5)
    for _ in range(9):
        x, y = rnd.randint(60, W - 60), rnd.randint(1850, 2000)
        items.append(ellipse(x, y, rnd.randint(50, 110), rnd.randint(30, 50), fill="#6E4A3C"))
    items += [ellipse(400, 1960, 220, 46, fill="#FF6B35"), ellipse(2300, 1930, 260, 50, fill="#FF8C42")]
    return doc(W, H, items, [g])


def beach():
    g, bg = sky("sky", "#5EC8FF", "#C9F0FF")
    g2 = lingrad("sea", [(0, "#3FB6E8"), (1, "#1E88C7")])
    items = [bg] + sun(500, 360, 180) + [cloud(1500, 280, 1.1), cloud(2250, 460, 0.8, opacity=0.9)]
    items.append(rect(0, 1180, W, 900, fill="url(#sea)"))
    for y in (1280, 1400, 1520):
        for k in range(6):
            x = k * 480 + (y // 120 % 2) * 240 + 60
            items.append(path("M %d %d q 60 -40 120 0 q 60 40 120 0" % (x, y), stroke=WHITE, sw=14, opacity="0.55"))
    items.append(path("M 0 1650 C 500 1560 1100 1620 1600 1600 C 2100 1580 2500 1560 2732 1600 L 2732 2048 "
                      "L 0 2048 Z", fill=SAND))
    items.append(path("M 0 1650 C 500 1560 1100 1620 1600 1600 C 2100 1580 2500 1560 2732 1600 L 2732 1640 "
                      "C 2500 1600 2100 1620 1600 1640 C 1100 1660 500 1600 0 1690 Z", fill=WHITE, opacity="0.7"))
    items += palm(2450, 1800, 1000, -260)
    items += [star(500, 1880, 70, "#FF8C42", rot=-70), star(2000, 1950, 55, "#FF5E5B", rot=-100),
              ellipse(1200, 1930, 60, 36, fill="#FFB5C9"), ellipse(1650, 1830, 40, 26, fill="#FFFFFF")]
    items += [circle(180, 1820, 110, fill="#FF5E5B"),
              path("M 180 1710 C 120 1760 120 1880 180 1930 C 240 1880 240 1760 180 1710 Z", fill=WHITE),
              path("M 70 1820 C 120 1800 240 1800 290 1820 C 240 1840 120 1840 70 1820 Z", fill="#FFD93D")]
    return doc(W, H, items, [g, g2])


def night():
    g, bg = sky("sky", "#141A45", "#4B3C8C")
    items = [bg]
    rnd = random.Random(11)
    for _ in range(60):
        x, y = rnd.randint(20, W - 20), rnd.randint(20, 1350)
        r = rnd.choice([6, 8, 10, 12])
        items.append(circle(x, y, r, fill=WHITE, opacity=rnd.choice(["0.5", "0.7", "0.9"])))
    for x, y, r in ((420, 300, 48), (1100, 180, 36), (1750, 420, 42), (2500, 700, 34), (800, 820, 30),
                    (2150, 200, 40)):
        items.append(star(x, y, r, "#FFE66D"))
    items.append(path("M 2300 220 C 2120 260 2030 460 2110 640 C 2190 800 2400 840 2540 740 "
                      "C 2380 760 2240 660 2220 500 C 2200 370 2250 270 2300 220 Z", fill="#FFF3B0"))
    items += [hills(1380, 200, 3, 0.7, "#2E3A7A"), hills(1620, 150, 4, 0.1, "#25306A"),
              hills(1850, 80, 5, 1.3, "#1C2456")]
    for _ in range(12):
        x, y = rnd.randint(60, W - 60), rnd.randint(1550, 2000)
        items += [circle(x, y, 22, fill="#D9FF7A", opacity="0.35"), circle(x, y, 9, fill="#F2FFB8")]
    return doc(W, H, items, [g])


def cactus(x, y, h, fill="#5DBB63"):
    w = h * 0.16
    out = [rect(x - w / 2, y - h, w, h + 20, rx=w / 2, fill=fill)]
    out.append(path("M %d %d L %d %d Q %d %d %d %d L %d %d" % (
        x - w / 2, y - h * 0.45, x - w * 1.6, y - h * 0.45, x - w * 1.9, y - h * 0.45, x - w * 1.9, y - h * 0.6,
        x - w * 1.9, y - h * 0.75), stroke=fill, sw=int(w * 0.7)))
    out.append(path("M %d %d L %d %d Q %d %d %d %d L %d %d" % (
        x + w / 2, y - h * 0.6, x + w * 1.5, y - h * 0.6, x + w * 1.8, y - h * 0.6, x + w * 1.8, y - h * 0.75,
        x + w * 1.8, y - h * 0.88), stroke=fill, sw=int(w * 0.7)))
    out.append(circle(x, y - h, w * 0.35, fill="#FF8FB1"))
    return out


def desert():
    g, bg = sky("sky", "#FFC98B", "#FFF1CF")
    items = [bg] + sun(1900, 420, 230, fill="#FFE066")
    items.append(path("M 0 1250 L 0 900 L 380 900 L 420 960 L 700 960 L 760 1250 Z", fill="#D9865A"))
    items.append(path("M 2200 1250 L 2260 1010 L 2500 1010 L 2540 1080 L 2732 1080 L 2732 1250 Z", fill="#D9865A"))
    items += [hills(1300, 120, 2, 0.5, "#F4C27A"), hills(1550, 150, 3, 1.4, "#EBAE62"),
              hills(1800, 90, 4, 0.2, "#E09A4F")]
    items += cactus(300, 1900, 560) + cactus(2450, 1870, 460) + cactus(1900, 1560, 220)
    rnd = random.Random(7)
    for _ in range(7):
        x, y = rnd.randint(60, W - 60), rnd.randint(1850, 2010)
        items.append(ellipse(x, y, rnd.randint(40, 90), rnd.randint(20, 40), fill="#C97C48"))
    return doc(W, H, items, [g])


def glacier():
    g, bg = sky("sky", "#A9E4FF", "#EAF9FF")
    items = [bg, cloud(400, 300, 1.0), cloud(2100, 250, 1.2, opacity=0.9)]
    for x0, peak, x1, top, col in ((-200, 700, 1300, 650, "#C9E7F7"), (900, 1650, 2500, 520, "#B5DDF2"),
                                    (1900, 2500, 3000, 760, "#D6EEFA")):
        items.append(path("M %d 1400 L %d %d L %d 1400 Z" % (x0, peak, top, x1), fill=col))
        items.append(path("M %d %d L %d %d L %d %d L %d %d L %d %d Z" % (
            peak, top, peak - 160, top + 220, peak - 60, top + 170, peak + 40, top + 240, peak + 170, top + 230),
            fill=WHITE))
    items.append(rect(0, 1380, W, 700, fill="#5FB7E5"))
    for x, w, h in ((200, 420, 130), (1500, 300, 90), (2300, 360, 110)):
        items.append(path("M %d 1460 L %d %d L %d %d L %d 1460 Z" % (x, x + 60, 1460 - h, x + w - 80, 1460 - h,
                                                                   x + w), fill=WHITE))
    items.append(path("M 0 1720 C 600 1640 1200 1700 1700 1690 C 2200 1680 2500 1640 2732 1660 L 2732 2048 L 0 2048 Z",
                      fill="#F4FBFF"))
    items.append(path("M 0 1850 C 700 1800 1500 1880 2732 1820 L 2732 2048 L 0 2048 Z", fill="#E1F2FB"))
    rnd = random.Random(13)
    for _ in range(40):
        items.append(circle(rnd.randint(0, W), rnd.randint(0, 1700), rnd.choice([8, 10, 14]), fill=WHITE,
                            opacity="0.8"))
    return doc(W, H, items, [g])


THEMES = [("jungle", jungle), ("volcano", volcano), ("beach", beach), ("night", night), ("desert", desert),
          ("glacier", glacier)]


def make(root):
    for i, (name, fn) in enumerate(THEMES):
        write(root, "art/themes/theme%d_%s.svg" % (i, name), fn())
