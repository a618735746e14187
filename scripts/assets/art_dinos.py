"""The five dinosaurs, side view facing right, each as two layers of one size:
a body layer in white and light greys (the player's colour multiplies it) and a
details layer (outline, eyes, mouth, claws) drawn over it untinted."""
from svgkit import (INK, WHITE, SHADE, SHADE_LIGHT, CREAM, PINK, path, circle, ellipse, doc, write)

W, H = 1000, 800
FILL = {"body": WHITE, "shade": SHADE, "mark": SHADE_LIGHT}
LINE = 14


def part(kind, d, outline=True):
    """outline: True strokes the whole shape, False none, a string strokes that path
    (for parts tucked behind others, whose hidden edge must not show)."""
    return (kind, d, outline)


def eye(x, y, r=34, look=(8, 2)):
    return [circle(x, y, r, fill=WHITE, stroke=INK, sw=10),
            circle(x + look[0], y + look[1], r * 0.58, fill=INK),
            circle(x + look[0] + r * 0.22, y + look[1] - r * 0.25, r * 0.2, fill=WHITE)]


def cheek(x, y, rx=30, ry=18):
    return [ellipse(x, y, rx, ry, fill=PINK, opacity="0.8")]


def claw(x, y, dx=22, dy=0):
    """A small rounded nail whose tip points along (dx, dy)."""
    return path("M %g %g L %g %g" % (x, y, x + dx, y + dy), stroke=INK, sw=16)


def shapes(parts, details, fills=None):
    """The body fills and the details as two lists of elements; fills maps part kinds to colours."""
    fills = fills or FILL
    body = [path(d + " Z", fill=fills[k]) for k, d, _ in parts]
    lines = []
    for k, d, outline in parts:
        if outline is True:
            lines.append(path(d + " Z", stroke=INK, sw=LINE))
        elif outline:
            lines.append(path(outline, stroke=INK, sw=LINE))
    return body, lines + details


def layers(parts, details):
    body, top = shapes(parts, details)
    return doc(W, H, body), doc(W, H, top)


def trex():
    parts = [
        # far leg and arm, behind the body
        part("shade", "M 350 520 C 330 600 360 650 380 690 L 370 740 C 340 745 320 760 330 770 L 460 770 "
             "C 460 745 440 735 430 735 L 440 660 C 450 610 440 560 430 540",
             "M 350 560 C 345 610 360 650 380 690 L 370 740 C 340 745 320 760 330 770 L 460 770 "
             "C 460 745 440 735 430 735 L 440 660 C 446 625 444 600 440 578"),
        part("shade", "M 690 430 C 720 440 745 460 752 490 C 740 500 720 490 705 470",
             "M 700 436 C 725 445 745 462 752 490 C 740 500 720 490 708 474"),
        # body, tail, neck and head in one outline
        part("body", "M 40 470 C 180 430 290 350 420 330 C 530 315 600 300 640 255 "
             "C 665 190 690 130 770 112 C 850 95 935 115 955 180 C 968 230 950 272 900 286 "
             "C 850 300 795 300 765 322 C 735 350 725 420 695 480 C 655 560 565 600 460 592 "
             "C 350 584 250 520 40 470"),
        part("mark", "M 560 585 C 640 560 690 500 705 430 C 690 500 660 560 600 585", False),
        # near leg: thigh, shin and foot
        part("body", "M 470 470 C 480 400 600 395 625 470 C 640 530 600 580 590 640 L 590 725 "
             "C 625 727 660 740 660 770 L 500 770 C 500 745 520 732 535 728 L 530 650 "
             "C 490 610 462 540 470 470"),
        # near arm
        part("body", "M 690 420 C 690 395 730 395 760 420 C 780 438 792 458 792 472 C 780 484 760 478 748 464 "
             "C 735 452 715 448 700 446 C 690 440 688 430 690 420"),
    ]
    spots = [ellipse(380, 380, 34, 18, fill=INK, opacity="0.12"),
             ellipse(470, 360, 26, 14, fill=INK, opacity="0.12"),
             ellipse(300, 420, 22, 12, fill=INK, opacity="0.12")]
    details = spots + eye(820, 175) + cheek(865, 240) + [
        circle(932, 168, 7, fill=INK),                                  # nostril
        path("M 945 235 C 915 262 870 270 820 262", stroke=INK, sw=12),  # smile
        path("M 830 258 L 838 274 L 848 262", fill=WHITE, stroke=INK, sw=5),
        path("M 870 266 L 878 282 L 888 266", fill=WHITE, stroke=INK, sw=5),
        path("M 560 520 C 575 545 575 565 565 590", stroke=INK, sw=8, opacity="0.35"),
        claw(660, 770, 22, -4), claw(625, 770, 20, -2), claw(460, 770, 20, -4),
        claw(792, 474, 12, 14), claw(752, 490, 12, 12),
    ]
    return parts, details



def frill_edge(cx, cy, r, a0, a1, n):
    """Scalloped arc from angle a0 to a1 (degrees, clockwise on screen)."""
    import math
    pts = []
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d = "M %.0f %.0f" % pts[0]
    for i in range(n):
        a = math.radians(a0 + (a1 - a0) * (i + 0.5) / n)
        c = (cx + (r + 38) * math.cos(a), cy + (r + 38) * math.sin(a))
        d += " Q %.0f %.0f %.0f %.0f" % (c + pts[i + 1])
    return d


def triceratops():
    edge = frill_edge(720, 415, 150, 160, 300, 6)
    parts = [
        part("shade", "M 300 560 L 300 740 C 285 745 275 760 280 770 L 390 770 C 395 758 385 745 372 740 L 372 590",
             "M 300 580 L 300 740 C 285 745 275 760 280 770 L 390 770 C 395 758 385 745 372 740 L 372 606"),
        part("shade", "M 560 560 L 560 740 C 545 745 535 760 540 770 L 650 770 C 655 758 645 745 632 740 L 632 560",
             "M 560 598 L 560 740 C 545 745 535 760 540 770 L 650 770 C 655 758 645 745 632 740 L 632 586"),
        part("body", "M 60 500 C 150 470 220 380 360 345 C 480 315 600 320 660 360 C 700 390 710 480 680 540 "
             "C 640 610 470 630 360 610 C 260 592 170 540 60 500"),
        part("mark", "M 250 560 C 350 610 520 620 640 570 C 560 600 400 600 300 570", False),
        part("body", edge + " L 720 415", edge),
        part("body", "M 330 520 C 330 460 450 455 462 525 L 458 740 C 488 745 498 760 493 770 L 350 770 "
             "C 345 755 355 745 372 740 L 365 625 C 342 595 330 560 330 520"),
        part("body", "M 590 545 C 600 515 665 515 675 545 L 676 740 C 694 745 704 760 699 770 L 578 770 "
             "C 573 758 583 745 595 740 L 590 545",
             "M 675 565 L 676 740 C 694 745 704 760 699 770 L 578 770 C 573 758 583 745 595 740 L 590 575"),
        part("body", "M 640 430 C 650 350 780 320 855 372 C 905 405 950 440 965 490 C 968 512 955 530 935 540 "
             "C 890 562 820 565 770 555 C 700 540 635 495 640 430"),
    ]
    frill_dots = [circle(720 + 118 * c, 415 + 118 * s, 13, fill=INK, opacity="0.18")
                  for c, s in [(-0.94, 0.2), (-0.8, -0.55), (-0.4, -0.9), (0.1, -0.99)]]
    horns = [
        path("M 775 372 C 790 320 825 285 870 262 C 852 300 830 338 815 372 Z", fill=CREAM, stroke=INK, sw=10),
        path("M 808 380 C 830 310 880 262 940 238 C 910 285 878 335 852 384 Z", fill=CREAM, stroke=INK, sw=10),
        path("M 905 440 C 914 408 930 385 952 368 C 954 398 950 425 942 450 Z", fill=CREAM, stroke=INK, sw=10),
    ]
    details = frill_dots + horns + eye(835, 430, 32) + cheek(885, 505) + [
        path("M 958 520 C 925 545 880 550 842 540", stroke=INK, sw=12),
        path("M 965 492 C 950 500 940 510 935 525", stroke=INK, sw=8),
        path("M 120 505 C 200 520 260 540 300 560", stroke=INK, sw=6, opacity="0.25"),
        claw(493, 770, 18, -4), claw(699, 770, 18, -4), claw(390, 770, 16, -4), claw(650, 770, 16, -4),
    ]
    return parts, details


def raptor():
    parts = [
        part("shade", "M 380 440 C 350 520 380 575 420 605 L 380 700 C 376 715 380 728 392 735 L 450 752 "
             "C 468 760 468 772 452 772 L 345 772 C 333 772 330 760 335 748 L 342 705 C 350 660 360 625 362 600 "
             "C 330 560 335 490 350 452",
             "M 376 476 C 360 540 385 578 420 605 L 380 700 C 376 715 380 728 392 735 L 450 752 "
             "C 468 760 468 772 452 772 L 345 772 C 333 772 330 760 335 748 L 342 705 C 350 660 360 625 362 600 "
             "C 338 570 334 520 343 470"),
        part("shade", "M 760 112 C 745 70 720 52 690 58 C 712 78 725 100 732 122"),
        part("shade", "M 735 122 C 712 90 684 82 655 92 C 680 105 695 120 705 136"),
        part("shade", "M 705 140 C 680 118 655 116 630 130 C 655 138 670 150 678 162"),
        part("body", "M 40 380 C 150 370 300 342 400 350 C 480 356 560 350 620 320 C 660 300 680 240 690 190 "
             "C 700 140 760 108 830 112 C 900 118 950 150 960 185 C 966 210 945 228 915 232 "
             "C 870 238 820 242 790 252 C 760 265 750 300 740 340 C 725 410 680 470 600 490 "
             "C 520 510 440 492 400 462 C 330 420 200 404 40 380"),
        part("mark", "M 610 486 C 680 465 720 420 735 350 C 725 420 690 470 640 486", False),
        part("body", "M 450 420 C 530 395 590 450 575 525 C 565 570 540 600 520 622 L 490 702 "
             "C 486 715 490 728 502 735 L 560 752 C 578 760 578 772 562 772 L 455 772 C 443 772 440 760 445 748 "
             "L 452 705 C 460 660 470 625 472 600 C 425 565 400 450 450 420"),
        part("body", "M 700 378 C 700 355 735 352 755 372 C 772 390 785 415 790 440 C 778 452 760 446 752 430 "
             "C 742 412 725 402 710 400 C 700 394 698 386 700 378"),
    ]
    details = eye(845, 160, 32) + cheek(890, 205, 26, 15) + [
        circle(940, 160, 7, fill=INK),
        path("M 952 205 C 920 222 880 228 842 224", stroke=INK, sw=12),
        path("M 860 226 L 867 241 L 876 227", fill=WHITE, stroke=INK, sw=5),
        path("M 900 224 L 907 239 L 916 224", fill=WHITE, stroke=INK, sw=5),
        path("M 200 372 L 230 386 M 280 364 L 310 380", stroke=INK, sw=6, opacity="0.25"),
        claw(790, 442, 10, 16), claw(772, 448, 8, 16),
        claw(562, 772, 18, -2), claw(452, 772, 18, -2),
        path("M 500 735 C 520 720 540 722 548 736", stroke=INK, sw=10),
    ]
    return parts, details


def mosasaurus():
    parts = [
        part("shade", "M 700 470 C 755 505 795 555 808 610 C 765 605 725 565 690 505",
             "M 742 498 C 775 525 798 565 808 610 C 765 605 725 565 702 526"),
        part("shade", "M 420 500 C 450 540 465 585 460 630 C 425 610 400 570 390 520",
             "M 440 528 C 455 560 463 595 460 630 C 425 610 400 570 392 532"),
        part("shade", "M 500 340 C 520 290 550 260 590 250 C 585 290 590 315 600 336", 
             "M 510 320 C 525 285 552 260 590 250 C 585 290 590 315 598 330"),
        part("body", "M 225 420 C 170 370 120 300 70 250 C 95 330 115 390 140 432 "
             "C 110 485 80 550 50 610 C 125 565 185 505 232 455",
             "M 205 400 C 160 355 115 300 70 250 C 95 330 115 390 140 432 "
             "C 110 485 80 550 50 610 C 115 572 165 520 205 478"),
        part("body", "M 170 435 C 280 385 420 335 560 332 C 680 330 760 340 830 360 C 900 380 950 402 975 430 "
             "C 982 446 966 456 940 459 C 880 466 800 472 740 482 C 680 500 600 522 500 522 "
             "C 380 522 270 485 170 452"),
        part("mark", "M 260 480 C 380 515 520 525 620 505 C 680 492 720 482 760 478 C 700 500 560 535 420 520", False),
        part("body", "M 600 480 C 640 470 690 510 712 560 C 728 600 730 635 720 662 C 690 650 650 610 625 560 "
             "C 610 530 598 505 600 480"),
        part("body", "M 330 488 C 365 485 395 520 402 560 C 408 590 402 620 390 640 C 362 625 338 590 328 550 "
             "C 322 525 322 500 330 488"),
    ]
    bubbles = [circle(985, 330, 16, fill=WHITE, stroke=INK, sw=6, opacity="0.6"),
               circle(960, 280, 10, fill=WHITE, stroke=INK, sw=5, opacity="0.6"),
               circle(990, 245, 7, fill=WHITE, stroke=INK, sw=4, opacity="0.6")]
    details = bubbles + eye(800, 395, 34) + cheek(850, 445, 28, 15) + [
        circle(948, 412, 7, fill=INK),
        path("M 962 448 C 900 462 830 464 765 452", stroke=INK, sw=12),
        path("M 800 458 L 808 474 L 818 459", fill=WHITE, stroke=INK, sw=5),
        path("M 845 461 L 853 477 L 863 461", fill=WHITE, stroke=INK, sw=5),
        path("M 890 460 L 898 476 L 908 459", fill=WHITE, stroke=INK, sw=5),
        path("M 640 520 C 660 555 680 590 700 630", stroke=INK, sw=6, opacity="0.3"),
        path("M 345 520 C 355 560 365 590 378 620", stroke=INK, sw=6, opacity="0.3"),
        ellipse(420, 380, 30, 14, fill=INK, opacity="0.12"), ellipse(520, 365, 24, 12, fill=INK, opacity="0.12"),
        ellipse(330, 410, 20, 10, fill=INK, opacity="0.12"),
    ]
    return parts, details


def pterodactyl():
    parts = [
        part("shade", "M 540 362 C 570 280 610 200 650 140 C 690 120 730 85 760 40 C 710 140 660 250 610 358",
             "M 546 346 C 575 275 612 200 650 140 C 690 120 730 85 760 40 C 710 140 660 250 616 344"),
        part("shade", "M 420 470 C 405 520 395 560 380 600 L 355 620 M 380 600 L 400 625",
             "M 414 492 C 405 530 395 560 380 600 L 355 620 M 380 600 L 400 625"),
        part("body", "M 350 430 C 360 370 440 340 520 350 C 560 354 600 370 630 360 C 660 345 690 325 720 310 "
             "C 690 300 665 292 640 282 C 690 270 740 272 775 290 C 840 305 910 330 968 365 C 910 388 830 392 770 388 "
             "C 720 395 680 425 640 455 C 600 490 540 505 470 500 C 400 495 345 480 350 430"),
        part("mark", "M 430 490 C 500 505 580 495 630 460 C 580 480 500 488 440 480", False),
        part("body", "M 470 400 C 500 320 540 230 575 130 C 520 110 450 80 400 40 C 420 120 410 200 380 250 "
             "C 350 300 300 340 250 360 C 300 375 330 395 350 420 C 390 400 430 395 470 400"),
        part("body", "M 480 480 C 490 530 500 570 505 610 C 500 625 490 630 480 628 C 482 590 470 540 455 495"),
    ]
    details = eye(745, 335, 28, (6, 2)) + cheek(790, 368, 22, 12) + [
        circle(905, 350, 6, fill=INK),
        path("M 960 368 C 900 380 840 384 790 380", stroke=INK, sw=10),
        path("M 575 130 C 500 200 450 280 420 330", stroke=INK, sw=6, opacity="0.3"),
        path("M 500 90 C 470 180 440 250 400 300", stroke=INK, sw=6, opacity="0.3"),
        claw(575, 130, 20, -10), claw(575, 130, 24, 6),
        claw(505, 612, 14, 10), claw(505, 612, -4, 16), claw(380, 600, -20, 18), claw(380, 600, 4, 22),
    ]
    return parts, details


DINOS = [trex, triceratops, raptor, mosasaurus, pterodactyl]


def make(root):
    for i, fn in enumerate(DINOS):
        body, details = layers(*fn())
        write(root, "art/dinos/dino%d_body.svg" % i, body)
        write(root, "art/dinos/dino%d_details.svg" % i, details)
