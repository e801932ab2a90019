"""The Windows program's printed page against the Linux program's, both as the print
server received them (the Linux job a PDF, the Windows job the PostScript of wine's
driver), for the same sheet:

  - region by region (the header picture, the sheet's title and five rows, the charts, the
    results, the footer), both pages drawn by Ghostscript at 200 dpi: the box around each
    region's ink within 0.5 mm of the Linux one, hardly any of its ink without ink of the
    other page within 0.5 mm, and its mean grey within a few levels of the Linux one;
  - every word of the Linux page on the Windows page, as text, the box of each within
    0.5 mm of its place on the Linux page (pdftotext -bbox, the Windows job turned into
    PDF by Ghostscript);
  - the job itself: no bitmap in it, and its size within ten times the Linux job's (wine's
    driver sends the fonts' glyph programs whole, as hexadecimal text).

    printedpage.py LINUX.pdf WINDOWS.ps   prints the measures, for a look by hand.
"""

import os
import re
import subprocess
import sys
import tempfile

DPI = 200
PER_MM = DPI / 25.4
PLACE_MM = 0.5  # how far an element may lie from its place on the Linux page
INK = 160  # a darker grey (of 255) is ink
UNLIKE_SHARE = 0.01  # at most this share of a region's ink with no ink near it on the other page
GREY_LEVELS = 3  # a region's mean grey at most this far from the Linux page's
SIZE_FACTOR = 10  # the Windows job at most this many times the Linux job's size

# Left, top, right, bottom in millimetres from the sheet's top-left corner.
REGIONS = (
    ("the header picture", (50.2, 14.2, 173.2, 37.2)),
    ("the sheet's title and rows", (24.8, 37.3, 198.6, 84.8)),
    ("the charts", (45.7, 84.9, 177.5, 184.6)),
    ("the results", (46.0, 185.4, 177.6, 247.9)),
    ("the footer", (24.8, 274.3, 198.6, 284.9)),
)


class Page:
    """A page drawn in grey at DPI: its width, height and one byte a pixel."""

    def __init__(self, document):
        data = subprocess.run(
            ["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pgmraw",
             f"-r{DPI}", "-dFirstPage=1", "-dLastPage=1", "-sOutputFile=-", document],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=180).stdout
        fields, at = [], 0
        while len(fields) < 4 and at < len(data):  # magic, width, height, maximum
            while data[at:at + 1].isspace():
                at += 1
            if data[at:at + 1] == b"#":  # a comment, to the end of its line
                at = data.find(b"\n", at)
                continue
            start = at
            while at < len(data) and not data[at:at + 1].isspace():
                at += 1
            fields.append(data[start:at])
        if len(fields) < 4 or fields[0] != b"P5":
            raise ValueError(f"Ghostscript drew no page of {document}")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.grey = data[at + 1:at + 1 + self.width * self.height]

    def pixels(self, box):
        left, top, right, bottom = box
        return (max(0, int(left * PER_MM)), max(0, int(top * PER_MM)),
                min(self.width, int(right * PER_MM)), min(self.height, int(bottom * PER_MM)))

    def ink_box(self, box):
        """The box in millimetres around the ink inside `box`; None when there is none."""
        x0, y0, x1, y1 = self.pixels(box)
        xs, ys = [], []
        for y in range(y0, y1):
            row = self.grey[y * self.width + x0:y * self.width + x1]
            dark = [i for i, g in enumerate(row) if g < INK]
            if dark:
                xs += (dark[0], dark[-1])
                ys.append(y)
        if not xs:
            return None
        return ((x0 + min(xs)) / PER_MM, min(ys) / PER_MM, (x0 + max(xs) + 1) / PER_MM,
                (max(ys) + 1) / PER_MM)

    def ink_mask(self, box):
        """The pixels inside `box`, row by row: 1 for ink, 0 for none."""
        x0, y0, x1, y1 = self.pixels(box)
        return [bytes(1 if g < INK else 0 for g in self.grey[y * self.width + x0:
                                                              y * self.width + x1])
                for y in range(y0, y1)]

    def mean_grey(self, box):
        x0, y0, x1, y1 = self.pixels(box)
        total = sum(sum(self.grey[y * self.width + x0:y * self.width + x1])
                    for y in range(y0, y1))
        return total / max(1, (x1 - x0) * (y1 - y0))


def near_ink(mask, reach):
    """The mask grown by `reach` pixels each way: 1 where ink lies that close."""
    def grow(rows):
        grown = []
        for row in rows:
            sums = [0]
            for v in row:
                sums.append(sums[-1] + v)
            n = len(row)
            grown.append(bytes(1 if sums[min(n, i + reach + 1)] - sums[max(0, i - reach)] else 0
                               for i in range(n)))
        return grown
    across = grow(mask)
    down = grow([bytes(column) for column in zip(*across)])
    return [bytes(row) for row in zip(*down)]


def unlike_share(a, b, box):
    """The share of the ink inside `box`, on either page, with no ink of the other page
    within PLACE_MM of it."""
    reach = int(PLACE_MM * PER_MM)
    masks = (a.ink_mask(box), b.ink_mask(box))
    near = [near_ink(m, reach) for m in masks]
    ink = sum(sum(row) for m in masks for row in m)
    alone = sum(1 for mask, other in ((masks[0], near[1]), (masks[1], near[0]))
                for row, close in zip(mask, other) for v, c in zip(row, close) if v and not c)
    return alone / ink if ink else 0.0


def pdf_of(document, folder):
    """The document as PDF: itself, or Ghostscript's PDF of a PostScript job."""
    with open(document, "rb") as f:
        if f.read(5) == b"%PDF-":
            return document
    pdf = os.path.join(folder, os.path.basename(document) + ".pdf")
    subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite",
                    f"-sOutputFile={pdf}", document], capture_output=True, timeout=180)
    return pdf


def words(pdf):
    """(text, (left, top, right, bottom) in millimetres) of each word, in reading order."""
    html = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True,
                          timeout=60).stdout
    found = []
    for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
                         r'yMax="([\d.]+)">([^<]*)</word>', html):
        box = tuple(float(v) * 25.4 / 72 for v in m.groups()[:4])
        found.append((m.group(5).replace("&amp;", "&").replace("&apos;", "'"), box))
    return found


def bitmaps(postscript):
    """How many bitmaps the PostScript job draws (its image operators)."""
    with open(postscript, "rb") as f:
        return sum(1 for line in f if line.strip() in (b"image", b"colorimage", b"imagemask"))


def off_by(a, b):
    return max(abs(p - q) for p, q in zip(a, b))


def placed(a, b):
    """How far apart two word boxes lie: their left and right ends and their bottoms (the
    tops come from the fonts' ascents, which the two PDFs of the same font give apart)."""
    return max(abs(a[0] - b[0]), abs(a[2] - b[2]), abs(a[3] - b[3]))


def paired_words(expected, got):
    """Each word of `expected` paired with the nearest word of the same text in `got`,
    the nearest pairs first: the words without a pair, and those of a pair further apart
    than PLACE_MM (as texts, each with both boxes)."""
    pairs = sorted((placed(a[1], b[1]), i, j) for i, a in enumerate(expected)
                   for j, b in enumerate(got) if a[0] == b[0])
    paired, taken, misplaced = set(), set(), []
    for distance, i, j in pairs:
        if i in paired or j in taken:
            continue
        paired.add(i)
        taken.add(j)
        if distance > PLACE_MM:
            misplaced.append(f"{expected[i][0]} at {mm(got[j][1])}, on Linux {mm(expected[i][1])}")
    missing = [w[0] for i, w in enumerate(expected) if i not in paired]
    return missing, misplaced


def mm(box):
    return "(" + ", ".join(f"{v:.1f}" for v in box) + ")"


def compare(linux_job, windows_job, what, check):
    """Checks the Windows job against the Linux job; `check(condition, what, detail)`."""
    linux, windows = Page(linux_job), Page(windows_job)
    for name, box in REGIONS:
        a, b = linux.ink_box(box), windows.ink_box(box)
        check(a is not None and b is not None and off_by(a, b) <= PLACE_MM,
              f"{what}: {name} within {PLACE_MM} mm of its place on the Linux page",
              f"ink at {mm(b) if b else None}, on Linux {mm(a) if a else None}")
        share = unlike_share(linux, windows, box)
        grey, linux_grey = windows.mean_grey(box), linux.mean_grey(box)
        check(share <= UNLIKE_SHARE and abs(grey - linux_grey) <= GREY_LEVELS,
              f"{what}: {name} drawn as on the Linux page",
              f"{share:.1%} of its ink away from the Linux page's, mean grey {grey:.1f}, on "
              f"Linux {linux_grey:.1f}")

    with tempfile.TemporaryDirectory() as folder:
        expected, got = words(pdf_of(linux_job, folder)), words(pdf_of(windows_job, folder))
    missing, misplaced = paired_words(expected, got)
    check(len(expected) > 60 and not missing,
          f"{what}: the Linux page's {len(expected)} words are text on the Windows page",
          f"missing {missing}")
    check(not misplaced, f"{what}: each word within {PLACE_MM} mm of its Linux place",
          "; ".join(misplaced[:8]))
    images = bitmaps(windows_job)
    check(images == 0, f"{what}: the job holds no bitmap", f"{images} bitmap(s)")
    size, linux_size = os.path.getsize(windows_job), os.path.getsize(linux_job)
    check(size <= SIZE_FACTOR * linux_size,
          f"{what}: the job within {SIZE_FACTOR} times the Linux job's size",
          f"{size} bytes, the Linux job {linux_size}")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    failed = []

    def check(condition, what, detail=""):
        print(("PASS: " if condition else "FAIL: ") + what + (f" ({detail})" if detail else ""))
        if not condition:
            failed.append(what)
    compare(sys.argv[1], sys.argv[2], "the page", check)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
