"""Whether a screenshot of a window shows every letter of its texts: each text area is
compared with the same area of a rendering that draws all of them (the same program with
Qt's FreeType font engine).

Two font engines never give the same pixels, nor quite the same advances, so an area is
compared by its ink along the line. Each pixel weighs how far it lies from the area's
background (the area's top and bottom rows, which hold no text, give it column by
column), as a share of the farthest; a column's ink is the sum of its pixels' weights.
The reference's columns holding a pixel weighing at least half fall into runs, about one
a letter. The two lines of columns are matched by dynamic time warping, which lets the
engines drift apart by a few pixels along the line but makes each step out of line cost;
a letter of the reference is shown when the columns matched with its own hold at least
SHOWN of its ink. A letter left out holds none; one drawn thinner, or without grey
levels, some 40 % or more.
"""

import collections
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from e2e_print import read_pnm  # noqa: E402

FAINT = 0.2   # a pixel nearer the background than this share counts for nothing
INK = 0.5     # a column of the reference holds ink where a pixel weighs at least this
SHOWN = 0.3   # the least share of a letter's ink that shows it
BAND = 8      # how far the two lines may drift apart, in pixels
STEP = 0.3    # the cost of a step out of line, as a share of the fullest column
# Classes whose text lies inside a frame of their own, and the frame's width.
FRAMED = {"talviren::FlatEdit": 2, "talviren::FlatMaskEdit": 2}


class Picture:
    """An RGB picture read from a file (ImageMagick's convert, PPM)."""

    def __init__(self, path):
        data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True,
                              check=True, timeout=60).stdout
        self.width, self.height, self.pixels = read_pnm(data)

    def pixel(self, x, y):
        at = 3 * (y * self.width + x)
        return tuple(self.pixels[at:at + 3])

    def rows(self, box):
        x0, y0, w, h = box
        return [[self.pixel(x, y) for x in range(x0, x0 + w)] for y in range(y0, y0 + h)]


def _distance(p, q):
    return max(abs(a - b) for a, b in zip(p, q))


def weights(picture, box):
    """Each pixel's distance from its column's background, as a share of the farthest."""
    rows = picture.rows(box)
    distances = [[min(_distance(p, rows[0][x]), _distance(p, rows[-1][x]))
                  for x, p in enumerate(row)] for row in rows]
    farthest = max(max(row) for row in distances) or 1
    return [[d / farthest for d in row] for row in distances]


def profile(weighed):
    return [sum(row[x] for row in weighed if row[x] >= FAINT) for x in range(len(weighed[0]))]


def letter_runs(weighed):
    """The runs (first, last) of columns holding a pixel of at least INK."""
    inked = [max(row[x] for row in weighed) >= INK for x in range(len(weighed[0]))]
    runs, start = [], None
    for x, ink in enumerate(inked + [False]):
        if ink and start is None:
            start = x
        elif not ink and start is not None:
            runs.append((start, x - 1))
            start = None
    return runs


def matched_ink(reference, shot):
    """For each column of reference, the most ink of the columns of shot matched with it."""
    n = len(reference)
    step = STEP * (max(reference) or 1)
    total, back = {}, {}
    for i in range(n):
        for j in range(max(0, i - BAND), min(n, i + BAND + 1)):
            here = abs(reference[i] - shot[j])
            if i == 0 and j == 0:
                total[i, j], back[i, j] = here, None
                continue
            options = [(total[p] + cost, p) for p, cost in (((i - 1, j - 1), 0),
                                                             ((i - 1, j), step),
                                                             ((i, j - 1), step))
                       if p in total]
            if options:
                best, before = min(options)
                total[i, j], back[i, j] = best + here, before
    matched = [0.0] * n
    node = (n - 1, n - 1)
    while node is not None:
        i, j = node
        matched[i] = max(matched[i], shot[j])
        node = back[node]
    return matched


def missing_letters(shot, reference, box):
    """The runs of columns of box where reference shows a letter and shot does not."""
    weighed = weights(reference, box)
    wanted = profile(weighed)
    got = matched_ink(wanted, profile(weights(shot, box)))
    return [(a, b) for a, b in letter_runs(weighed)
            if sum(got[a:b + 1]) < SHOWN * sum(wanted[a:b + 1])]


def label_strip(reference, chart):
    """The box of a bar chart's labels beneath its bars: the lowest rows holding ink in the
    chart's box, with one row of background above and below."""
    x0, y0, w, h = chart
    rows = reference.rows(chart)
    background = collections.Counter(p for row in rows for p in row).most_common(1)[0][0]
    inked = [any(_distance(p, background) > 64 for p in row) for row in rows]
    bottom = max((y for y, ink in enumerate(inked) if ink), default=None)
    if bottom is None:
        return None
    top = bottom
    while top > 0 and inked[top - 1]:
        top -= 1
    return (x0, y0 + top - 1, w, bottom - top + 3)


def text_areas(widgets, reference):
    """(name, text, box) of each widget of a window dump that shows a text, inside its
    frame, and of each bar chart's labels."""
    areas = []
    for w in widgets:
        if w["width"] <= 0 or w["height"] <= 0:
            continue
        if w["class"].endswith("BarChart"):
            strip = label_strip(reference, (w["x"], w["y"], w["width"], w["height"]))
            if strip:
                areas.append((f"{w['name']} labels", "", strip))
        elif w.get("text"):
            inset = FRAMED.get(w["class"], 0)
            areas.append((w["name"] or w["class"], w["text"],
                          (w["x"] + inset, w["y"] + inset, w["width"] - 2 * inset,
                           w["height"] - 2 * inset)))
    return areas


if __name__ == "__main__":
    # textareas.py SHOT.png REFERENCE.png DUMP.jsonl WINDOW: the areas and what they lack.
    import json
    shot, reference = Picture(sys.argv[1]), Picture(sys.argv[2])
    with open(sys.argv[3], encoding="utf-8") as f:
        dump = [json.loads(line) for line in f if line.strip()]
    for name, text, box in text_areas([w for w in dump if w.get("window") == sys.argv[4]
                                       and "name" in w], reference):
        print(name, repr(text), box, missing_letters(shot, reference, box) or "")
