#!/usr/bin/env python3
"""Draws the program's pictures as SVG files next to this script.

    python3 resources/pictures.py

The SVG files are what the program uses (compiled in as Qt resources); this script is
only needed to change them. It keeps the lettering of the four TALVIREN banners in one
place. The pictures use only what Qt's SVG renderer draws (SVG Tiny 1.2): paths, basic
shapes, linear and radial gradients, no filters and no fonts: every letter is a path.
"""

from pathlib import Path

HERE = Path(__file__).resolve().parent

# --------------------------------------------------------------------------------------
# Lettering: bold capitals on a cap height of 100 units, y down, stems 22 units wide.
# Each letter is (advance width, [path data, ...]); a letter's paths are filled opaque
# one over the other, and a hole is a second contour of the same path (even-odd).
# --------------------------------------------------------------------------------------

STEM = 22
SLOPE = 0.28  # horizontal run per unit of height of the slanted strokes of A and V


def _a():
    # Legs from the flat apex down to the baseline; the counter above the crossbar.
    left_inner = lambda y: STEM + SLOPE * (100 - y)
    right_inner = lambda y: 80 - STEM - SLOPE * (100 - y)
    bar_top, bar_bottom = 60, 78
    apex_y = 100 - (80 - 2 * STEM) / (2 * SLOPE)
    outer = (f"M28,0 H52 L80,100 H{80 - STEM} L{right_inner(bar_bottom):.2f},{bar_bottom} "
             f"H{left_inner(bar_bottom):.2f} L{STEM},100 H0 Z")
    counter = (f"M40,{apex_y:.2f} L{right_inner(bar_top):.2f},{bar_top} "
               f"H{left_inner(bar_top):.2f} Z")
    return 80, [outer + " " + counter]


def _v():
    meet_y = (40 - STEM) / SLOPE
    return 80, [f"M0,0 H{STEM} L40,{meet_y:.2f} L{80 - STEM},0 H80 L52,100 H28 Z"]


LETTERS = {
    "T": (76, ["M0,0 H76 V21 H49 V100 H27 V21 H0 Z"]),
    "A": _a(),
    "L": (60, ["M0,0 H22 V79 H60 V100 H0 Z"]),
    "V": _v(),
    "I": (22, ["M0,0 H22 V100 H0 Z"]),
    # Stem and bowl with its counter, then the leg.
    "R": (72, ["M0,0 H42 A30,30 0 0 1 42,60 H22 V100 H0 Z M22,21 H42 A9,9 0 0 1 42,39 H22 Z",
               "M31,54 H54 L73,100 H49 Z"]),
    "E": (62, ["M0,0 H62 V21 H22 V40 H56 V60 H22 V79 H62 V100 H0 Z"]),
    "N": (76, ["M0,0 H24 L54,62 V0 H76 V100 H52 L22,38 V100 H0 Z"]),
}

WORD = "TALVIREN"
TRACKING = 12  # units between letters


def word_paths(x, y, cap_height, tracking=TRACKING):
    """The word as SVG <path> elements, its cap height `cap_height` pixels, left edge x,
    top edge y; returns (elements, width in pixels)."""
    scale = cap_height / 100.0
    elements = []
    pen = 0.0
    for i, letter in enumerate(WORD):
        advance, paths = LETTERS[letter]
        for d in paths:
            elements.append(
                f'<path transform="translate({x + pen * scale:.3f},{y:.3f}) scale({scale:.5f})" '
                f'fill-rule="evenodd" d="{d}"/>')
        pen += advance + (tracking if i + 1 < len(WORD) else 0)
    return elements, pen * scale


def word_width(cap_height, tracking=TRACKING):
    return word_paths(0, 0, cap_height, tracking)[1]


def relief_banner(width, height, cap_height, colours, ground=None, depth=2, tracking=TRACKING):
    """The word centred in a width x height picture, in raised letters: a dark edge
    below right (`depth` pixels deep), a light edge above left, a shaded face."""
    total = word_width(cap_height, tracking)
    x = (width - total) / 2.0 - depth / 2.0
    y = (height - cap_height) / 2.0 - depth / 2.0
    letters, _ = word_paths(x, y, cap_height, tracking)
    out = [svg_open(width, height)]
    out.append("<defs>")
    out.append(f'<linearGradient id="face" gradientUnits="userSpaceOnUse" x1="0" y1="{y:.2f}" '
               f'x2="0" y2="{y + cap_height:.2f}">')
    for offset, colour in colours["face"]:
        out.append(f'<stop offset="{offset}" stop-color="{colour}"/>')
    out.append("</linearGradient>")
    out.append('<g id="word">')
    out.extend(letters)
    out.append("</g>")
    out.append("</defs>")
    if ground:
        out.append(f'<rect width="{width}" height="{height}" fill="{ground}"/>')
    # The dark side, stepped so it reads as depth, not as a blur.
    for step in range(depth, 0, -1):
        out.append(f'<use xlink:href="#word" fill="{colours["shadow"]}" '
                   f'transform="translate({step},{step})"/>')
    out.append(f'<use xlink:href="#word" fill="{colours["light"]}" transform="translate(-1,-1)"/>')
    if "edge" in colours:
        out.append(f'<use xlink:href="#word" fill="{colours["edge"]}" '
                   f'transform="translate(0.5,0.5)"/>')
    out.append('<use xlink:href="#word" fill="url(#face)"/>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


# --------------------------------------------------------------------------------------
# Common pieces.
# --------------------------------------------------------------------------------------

def svg_open(width, height):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'version="1.2" baseProfile="tiny" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">')


def rgb(r, g, b):
    return f"#{r:02x}{g:02x}{b:02x}"


def shaded_disc(size, top, bottom, corners, margin=0.0):
    """A disc filling a size x size square, shaded from `top` to `bottom`, on an opaque
    square of colour `corners`."""
    c = size / 2.0
    r = c - margin
    return "\n".join([
        svg_open(size, size),
        "<defs>",
        f'<linearGradient id="shade" gradientUnits="userSpaceOnUse" x1="0" y1="{c - r:.2f}" '
        f'x2="0" y2="{c + r:.2f}">',
        f'<stop offset="0" stop-color="{top}"/>',
        f'<stop offset="1" stop-color="{bottom}"/>',
        "</linearGradient>",
        # A soft sheen high on the disc, fading out well inside its edge.
        f'<radialGradient id="sheen" gradientUnits="userSpaceOnUse" cx="{c:.2f}" '
        f'cy="{c - r * 0.45:.2f}" r="{r * 0.75:.2f}">',
        '<stop offset="0" stop-color="#ffffff" stop-opacity="0.10"/>',
        '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/>',
        "</radialGradient>",
        "</defs>",
        f'<rect width="{size}" height="{size}" fill="{corners}"/>',
        f'<circle cx="{c:.2f}" cy="{c:.2f}" r="{r:.2f}" fill="url(#shade)"/>',
        f'<circle cx="{c:.2f}" cy="{c:.2f}" r="{r:.2f}" fill="url(#sheen)"/>',
        "</svg>",
    ]) + "\n"


# --------------------------------------------------------------------------------------
# The glossy round buttons, 48 x 48 on a transparent ground.
# --------------------------------------------------------------------------------------

GREY = {"rim": "#3c3c3c", "light": "#f4f4f4", "mid": "#b4b4b4", "dark": "#6e6e6e",
        "symbol": "#3a3a3a", "symbol_edge": "#ffffff"}
RED = {"rim": "#5a0a0a", "light": "#ff9a8a", "mid": "#e0301e", "dark": "#8c0c06",
       "symbol": "#ffffff", "symbol_edge": "#6a0000"}


def glossy_button(palette, symbol=""):
    s = 48
    c = 24
    out = [svg_open(s, s), "<defs>",
           # Body: lit from above left.
           '<radialGradient id="body" gradientUnits="userSpaceOnUse" cx="19" cy="14" r="34">',
           f'<stop offset="0" stop-color="{palette["light"]}"/>',
           f'<stop offset="0.55" stop-color="{palette["mid"]}"/>',
           f'<stop offset="1" stop-color="{palette["dark"]}"/>',
           "</radialGradient>",
           # Rim: darker at the bottom, as a bezel.
           '<linearGradient id="rim" gradientUnits="userSpaceOnUse" x1="0" y1="1" x2="0" y2="47">',
           '<stop offset="0" stop-color="#d8d8d8"/>',
           f'<stop offset="1" stop-color="{palette["rim"]}"/>',
           "</linearGradient>",
           # The gloss: a bright cap over the top half.
           '<linearGradient id="gloss" gradientUnits="userSpaceOnUse" x1="0" y1="4" x2="0" y2="25">',
           '<stop offset="0" stop-color="#ffffff" stop-opacity="0.85"/>',
           '<stop offset="1" stop-color="#ffffff" stop-opacity="0.05"/>',
           "</linearGradient>",
           # A glow of reflected light low on the disc.
           '<radialGradient id="glow" gradientUnits="userSpaceOnUse" cx="24" cy="44" r="16">',
           '<stop offset="0" stop-color="#ffffff" stop-opacity="0.35"/>',
           '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/>',
           "</radialGradient>",
           "</defs>",
           # Soft drop shadow below the disc.
           f'<circle cx="{c}" cy="{c + 1}" r="23" fill="#000000" fill-opacity="0.25"/>',
           f'<circle cx="{c}" cy="{c}" r="22.5" fill="url(#rim)"/>',
           f'<circle cx="{c}" cy="{c}" r="20.5" fill="url(#body)"/>',
           f'<circle cx="{c}" cy="{c}" r="20.5" fill="url(#glow)"/>',
           '<ellipse cx="24" cy="14" rx="15" ry="10" fill="url(#gloss)"/>']
    if symbol:
        # An edge of light under the symbol makes it look pressed into the surface.
        out.append(f'<g transform="translate(0,0.8)" fill="{palette["symbol_edge"]}" '
                   f'stroke="{palette["symbol_edge"]}" fill-opacity="0.45" stroke-opacity="0.45">')
        out.append(symbol)
        out.append("</g>")
        out.append(f'<g fill="{palette["symbol"]}" stroke="{palette["symbol"]}">')
        out.append(symbol)
        out.append("</g>")
    out.append("</svg>")
    return "\n".join(out) + "\n"


def _arrow_arc(start_deg, end_deg, r=9.5, cx=24, cy=25, width=3.2):
    """An arc from start to end (degrees, clockwise on screen) with an arrowhead at
    its end."""
    import math
    a0 = math.radians(start_deg)
    a1 = math.radians(end_deg)
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    large = 1 if (end_deg - start_deg) % 360 > 180 else 0
    arc = (f'<path fill="none" stroke-width="{width}" stroke-linecap="butt" '
           f'd="M{x0:.2f},{y0:.2f} A{r},{r} 0 {large} 1 {x1:.2f},{y1:.2f}"/>')
    # Arrowhead: a triangle pointing along the tangent (clockwise direction).
    tx, ty = -math.sin(a1), math.cos(a1)      # tangent, clockwise
    nx, ny = math.cos(a1), math.sin(a1)       # outward normal
    head_len, head_half = 5.5, 4.6
    tip = (x1 + tx * head_len, y1 + ty * head_len)
    left = (x1 + nx * head_half, y1 + ny * head_half)
    right = (x1 - nx * head_half, y1 - ny * head_half)
    head = (f'<path stroke="none" d="M{tip[0]:.2f},{tip[1]:.2f} L{left[0]:.2f},{left[1]:.2f} '
            f'L{right[0]:.2f},{right[1]:.2f} Z"/>')
    return arc + "\n" + head


SYMBOL_CALCULATE = "\n".join([
    _arrow_arc(200, 320),
    _arrow_arc(20, 140),
])

SYMBOL_PRINT = "\n".join([
    # Sheet feeding in at the top.
    '<path stroke="none" d="M17,13 H28 L31,16 V21 H17 Z"/>',
    # Body with the paper slot.
    '<path stroke="none" fill-rule="evenodd" '
    'd="M12.5,21 H35.5 A2.5,2.5 0 0 1 38,23.5 V32 H33 V29 H15 V32 H10 V23.5 A2.5,2.5 0 0 1 12.5,21 Z '
    'M31.5,23.5 H34.5 V25.5 H31.5 Z"/>',
    # Printed sheet coming out, with its lines.
    '<path stroke="none" fill-rule="evenodd" d="M16,30 H32 V37 H16 Z M18.5,32 H29.5 V33 H18.5 Z '
    'M18.5,34.5 H27 V35.5 H18.5 Z"/>',
])

SYMBOL_KEY = "\n".join([
    # Bow: a ring.
    '<circle cx="16" cy="24" r="5.6" fill="none" stroke-width="3.2"/>',
    # Shaft and bit.
    '<path stroke="none" d="M21,22.4 H37 V25.6 H35.5 V30 H32.2 V25.6 H30.5 V28.5 H27.5 V25.6 H21 Z"/>',
])

SYMBOL_ABOUT = "\n".join([
    '<circle stroke="none" cx="24" cy="17" r="5.8"/>',
    '<path stroke="none" d="M12,36 C12,28 17,24.5 24,24.5 C31,24.5 36,28 36,36 Z"/>',
])

SYMBOL_QUIT = "\n".join([
    # An open ring with a bar through its gap.
    '<path fill="none" stroke-width="3.4" stroke-linecap="round" '
    'd="M18.3,16.6 A10,10 0 1 0 29.7,16.6"/>',
    '<path fill="none" stroke-width="3.4" stroke-linecap="round" d="M24,11.5 V23"/>',
])


# --------------------------------------------------------------------------------------
# The program icon, 32 x 32: a torso with its organs, in a round grey frame.
# --------------------------------------------------------------------------------------

ICON = """<defs>
<radialGradient id="ground" gradientUnits="userSpaceOnUse" cx="16" cy="12" r="16">
<stop offset="0" stop-color="#d9e6ee"/>
<stop offset="1" stop-color="#8fa6b4"/>
</radialGradient>
<linearGradient id="frame" gradientUnits="userSpaceOnUse" x1="0" y1="1" x2="0" y2="31">
<stop offset="0" stop-color="#e6e6e6"/>
<stop offset="0.5" stop-color="#9a9a9a"/>
<stop offset="1" stop-color="#4a4a4a"/>
</linearGradient>
<linearGradient id="skin" gradientUnits="userSpaceOnUse" x1="6" y1="0" x2="26" y2="0">
<stop offset="0" stop-color="#d9a07a"/>
<stop offset="0.5" stop-color="#f3c9a6"/>
<stop offset="1" stop-color="#d39670"/>
</linearGradient>
</defs>
<circle cx="16" cy="16" r="13.3" fill="url(#ground)"/>
<!-- neck, shoulders and trunk, cut off by the frame below -->
<path fill="url(#skin)" stroke="#9a6446" stroke-width="0.5"
 d="M13.5,3 H18.5 V6.4 C21.4,7.4 24.6,7.8 26.4,9.4 C27.3,10.2 27.2,11.8 26,12.4 C24.9,13 24.5,14.2 24.4,16 C24.2,19.4 23,21.8 22.9,24 C22.9,25.2 23.1,26.2 23.33,27.1 A13.3,13.3 0 0 1 8.67,27.1 C8.9,26.2 9.1,25.2 9.1,24 C9,21.8 7.8,19.4 7.6,16 C7.5,14.2 7.1,13 6,12.4 C4.8,11.8 4.7,10.2 5.6,9.4 C7.4,7.8 10.6,7.4 13.5,6.4 Z"/>
<!-- upper arms -->
<path fill="url(#skin)" stroke="#9a6446" stroke-width="0.5"
 d="M27.3,11.4 C28.7,12.8 29.1,16 28.9,19.4 L26.6,20.2 C26.5,17.4 26.1,15.2 25.3,13.4 C26.4,12.9 27.1,12.3 27.3,11.4 Z"/>
<path fill="url(#skin)" stroke="#9a6446" stroke-width="0.5"
 d="M4.7,11.4 C3.3,12.8 2.9,16 3.1,19.4 L5.4,20.2 C5.5,17.4 5.9,15.2 6.7,13.4 C5.6,12.9 4.9,12.3 4.7,11.4 Z"/>
<!-- windpipe -->
<path fill="none" stroke="#e8e2d0" stroke-width="1.1" d="M16,5.5 V10.5"/>
<!-- lungs -->
<path fill="#e0707a" stroke="#a03848" stroke-width="0.4"
 d="M15.3,10 C13,9.2 10.6,10 9.7,12.5 C8.9,14.8 9.1,17.4 9.8,18.8 C11.4,19.4 13.4,18.9 15.3,18 Z"/>
<path fill="#e0707a" stroke="#a03848" stroke-width="0.4"
 d="M16.7,10 C19,9.2 21.4,10 22.3,12.5 C23.1,14.8 22.9,17.4 22.2,18.8 C20.6,19.4 18.6,18.9 16.7,18 Z"/>
<!-- heart -->
<path fill="#c0182a" stroke="#700a14" stroke-width="0.4"
 d="M15.4,13.6 C16.6,12.6 18.6,13 18.8,14.8 C19,16.6 17.4,18.2 15.8,19.2 C15,17.8 14.2,16.2 14.4,15 C14.5,14.3 14.9,13.9 15.4,13.6 Z"/>
<!-- liver (the body's right, the picture's left) -->
<path fill="#8a3b22" stroke="#5a220f" stroke-width="0.4"
 d="M9.4,19.4 C11.6,18.8 14.8,19 16.6,19.8 C15.4,21.6 12.8,22.6 10.1,22.6 C9.5,21.8 9.3,20.4 9.4,19.4 Z"/>
<!-- stomach -->
<path fill="#e9b36a" stroke="#9a6a2a" stroke-width="0.4"
 d="M17.4,19.6 C19.4,19 22,19.2 22.4,20.6 C22.7,22.2 21.2,23.3 19.4,23.2 C18.2,23 17.2,22.2 16.8,21.4 Z"/>
<!-- intestines -->
<path fill="#e7a1a0" stroke="#a05a5a" stroke-width="0.4"
 d="M10,23.2 C12,22.6 20,22.6 22,23.4 C22.8,25 22.4,27 21,28 C18,29.2 14,29.2 11,28 C9.6,27 9.2,25 10,23.2 Z"/>
<path fill="none" stroke="#b0605f" stroke-width="0.6" stroke-linecap="round"
 d="M11.2,25.2 C13,24.4 14.6,26.2 16,25.2 C17.4,24.2 19,26 20.8,25.2 M11.4,27.6 C13,26.8 14.6,28.6 16,27.6 C17.4,26.6 19,28.4 20.6,27.6"/>
<path fill="url(#frame)" fill-rule="evenodd"
 d="M16,0.5 A15.5,15.5 0 1 1 16,31.5 A15.5,15.5 0 1 1 16,0.5 Z M16,2.7 A13.3,13.3 0 1 0 16,29.3 A13.3,13.3 0 1 0 16,2.7 Z"/>
<circle cx="16" cy="16" r="13.3" fill="none" stroke="#3c3c3c" stroke-width="0.6"/>
"""


def icon():
    return svg_open(32, 32) + "\n" + ICON + "</svg>\n"


# --------------------------------------------------------------------------------------

OLIVE = {  # the main window's title: olive green on the header band
    "face": [(0, rgb(164, 182, 96)), (0.5, rgb(140, 158, 77)), (1, rgb(112, 128, 56))],
    "light": rgb(228, 238, 190),
    "shadow": rgb(58, 66, 26),
    "edge": rgb(92, 106, 44),
}
GREEN = {  # the reference windows' logos: a fresher green on the same band
    "face": [(0, rgb(146, 196, 96)), (0.5, rgb(104, 160, 62)), (1, rgb(66, 118, 38))],
    "light": rgb(226, 246, 200),
    "shadow": rgb(30, 62, 18),
    "edge": rgb(52, 94, 30),
}
PRINT_GREEN = {  # the report's banner on white paper
    "face": [(0, rgb(120, 186, 86)), (0.5, rgb(66, 140, 50)), (1, rgb(24, 92, 28))],
    "light": rgb(200, 232, 180),
    "shadow": rgb(150, 170, 140),
    "edge": rgb(20, 70, 20),
}


def pictures():
    yield "title.svg", relief_banner(465, 89, 68, OLIVE, depth=3)
    yield "report-header.svg", relief_banner(465, 89, 68, PRINT_GREEN, ground="#ffffff", depth=3)
    yield "logo-formules.svg", relief_banner(367, 65, 50, GREEN, depth=2, tracking=13)
    yield "logo-propos.svg", relief_banner(306, 45, 36, GREEN, depth=2, tracking=16)
    yield "backdrop.svg", shaded_disc(280, rgb(120, 120, 105), rgb(86, 86, 72), rgb(75, 75, 56), 1)
    yield "disc-formules.svg", shaded_disc(320, rgb(163, 157, 136), rgb(138, 132, 112),
                                          rgb(138, 132, 111))
    yield "disc-propos.svg", shaded_disc(105, rgb(162, 156, 136), rgb(136, 128, 105),
                                        rgb(140, 132, 104))
    yield "button-new.svg", glossy_button(GREY)
    yield "button-calculate.svg", glossy_button(GREY, SYMBOL_CALCULATE)
    yield "button-print.svg", glossy_button(GREY, SYMBOL_PRINT)
    yield "button-formulas.svg", glossy_button(GREY, SYMBOL_KEY)
    yield "button-about.svg", glossy_button(GREY, SYMBOL_ABOUT)
    yield "button-quit.svg", glossy_button(RED, SYMBOL_QUIT)
    yield "icon.svg", icon()


if __name__ == "__main__":
    for name, text in pictures():
        (HERE / name).write_text(text, encoding="utf-8")
        print(name)
