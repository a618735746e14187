"""Tiny SVG writer for the game's art.

Only what SDL2_image's nanosvg draws well: paths, rects, circles, ellipses, polygons and
linear gradients, styled by presentation attributes (no CSS, text, filters or masks)."""
import os

# One palette for every picture, bright and friendly.
INK = "#2B2D42"        # outlines and dark details
INK_SOFT = "#4A4E69"
WHITE = "#FFFFFF"
SHADE = "#D3D9E3"      # light grey: a darker shade of whatever tint is applied
SHADE_LIGHT = "#E9EDF3"
CREAM = "#FFF4DC"
SKY = "#8ED8FF"
SKY_DEEP = "#45B3F0"
GRASS = "#7ED957"
LEAF = "#43B05C"
LEAF_DARK = "#2E8B57"
SUN = "#FFD93D"
ORANGE = "#FF9F1C"
CORAL = "#FF5E5B"
PINK = "#FF8FB1"
PURPLE = "#9B5DE5"
TEAL = "#00C2A8"
SAND = "#FFE3A3"
BROWN = "#B07245"
NIGHT = "#1B1F4B"
LAVA = "#FF6B35"


def _attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        out.append('%s="%s"' % (k.rstrip("_").replace("_", "-"), v))
    return " ".join(out)


def path(d, fill="none", stroke=None, sw=None, **kw):
    if stroke and sw is None:
        sw = 12
    extra = {}
    if stroke:
        extra = dict(stroke_linejoin="round", stroke_linecap="round")
    return "<path d=\"%s\" %s/>" % (d, _attrs(fill=fill, stroke=stroke, stroke_width=sw, **extra, **kw))


def rect(x, y, w, h, rx=0, fill=WHITE, stroke=None, sw=None, **kw):
    return "<rect %s/>" % _attrs(x=x, y=y, width=w, height=h, rx=rx or None, ry=rx or None,
                                  fill=fill, stroke=stroke, stroke_width=sw, **kw)


def circle(cx, cy, r, fill=WHITE, stroke=None, sw=None, **kw):
    return "<circle %s/>" % _attrs(cx=cx, cy=cy, r=r, fill=fill, stroke=stroke, stroke_width=sw, **kw)


def ellipse(cx, cy, rx, ry, fill=WHITE, stroke=None, sw=None, **kw):
    return "<ellipse %s/>" % _attrs(cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, stroke=stroke,
                                     stroke_width=sw, **kw)


def polygon(points, fill=WHITE, stroke=None, sw=None, **kw):
    pts = " ".join("%g,%g" % p for p in points)
    extra = dict(stroke_linejoin="round") if stroke else {}
    return "<polygon %s/>" % _attrs(points=pts, fill=fill, stroke=stroke, stroke_width=sw, **extra, **kw)


def group(items, **kw):
    return "<g %s>%s</g>" % (_attrs(**kw), "\n".join(items))


def lingrad(gid, stops, x1=0, y1=0, x2=0, y2=1):
    """Linear gradient in the box of the shape; stops = [(offset 0..1, colour)].
    Ends are written as percentages: nanosvg reads bare fractions as user units."""
    s = "".join('<stop offset="%g" stop-color="%s"/>' % st for st in stops)
    return '<linearGradient id="%s" x1="%g%%" y1="%g%%" x2="%g%%" y2="%g%%">%s</linearGradient>' % (
        gid, x1 * 100, y1 * 100, x2 * 100, y2 * 100, s)


def doc(w, h, items, defs=()):
    d = "<defs>%s</defs>\n" % "".join(defs) if defs else ""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s%s\n</svg>\n'
            % (w, h, w, h, d, "\n".join(items)))


def write(root, rel, text):
    full = os.path.join(root, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)
