#!/usr/bin/env python3
"""Start-up time and idle memory of the program against a bare Qt window, with and without one
label (bench/bench_startup.sh checks the tools and calls this with the source root, the build
folder and the number of runs)."""

import ctypes
import os
import select
import signal
import statistics
import subprocess
import sys
import time

root, build, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
sys.dont_write_bytecode = True  # nothing is to be written into the source tree
sys.path.insert(0, os.path.join(root, "tests", "e2e"))
from xsession import SCREEN_HEIGHT, SCREEN_WIDTH, XSession  # noqa: E402

WIDTH, HEIGHT = 769, 566
LEFT = (SCREEN_WIDTH - WIDTH) // 2
TOP = (SCREEN_HEIGHT - HEIGHT) // 2
ROWS = [TOP + HEIGHT * (2 * i + 1) // 18 for i in range(9)]
STEP = 4                 # every 4th pixel of a row
WAIT_S = 0.05            # longest wait for a drawing report before looking at the process
LIMIT_S = 30.0
IDLE_S = 2.0
BARE = os.path.join(build, "bench", "bare_window")
PROGRAMS = (("bare window", [BARE]),
            ("bare + label", [BARE, "--label"]),
            ("talviren", [os.path.join(build, "talviren")]))


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int),
                ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class Screen:
    """Reads rows of the root window back from the X server, and tells when anything has
    been drawn on the screen (the DAMAGE extension), so that it reads only then."""

    Z_PIXMAP = 2
    DAMAGE_REPORT_RAW_RECTANGLES = 0

    def __init__(self, display):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                     ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                     ctypes.c_ulong, ctypes.c_int]
        self.x.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        self.x.XPending.argtypes = [ctypes.c_void_p]
        self.x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        damage = ctypes.CDLL("libXdamage.so.1")
        damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p,
                                                 ctypes.POINTER(ctypes.c_int),
                                                 ctypes.POINTER(ctypes.c_int)]
        damage.XDamageCreate.restype = ctypes.c_ulong
        damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
        self.display = self.x.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError(f"cannot open display {display}")
        self.root = self.x.XDefaultRootWindow(self.display)
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not damage.XDamageQueryExtension(self.display, ctypes.byref(event_base),
                                            ctypes.byref(error_base)):
            raise RuntimeError("the X server has no DAMAGE extension")
        damage.XDamageCreate(self.display, self.root, self.DAMAGE_REPORT_RAW_RECTANGLES)
        self.x.XFlush(self.display)
        self.connection = self.x.XConnectionNumber(self.display)
        self.event = ctypes.create_string_buffer(192)  # an XEvent

    def drawn(self, timeout):
        """Whether anything was drawn on the screen since the last call, waiting at most
        timeout seconds for it; every report so far is taken."""
        any_drawn = self._take_reports()
        if not any_drawn and timeout > 0:
            select.select([self.connection], [], [], timeout)
            any_drawn = self._take_reports()
        return any_drawn

    def _take_reports(self):
        taken = False
        while self.x.XPending(self.display):
            self.x.XNextEvent(self.display, self.event)
            taken = True
        return taken

    def samples(self):
        """The sampled pixels (0xRRGGBB) of the window's place, row after row."""
        out = []
        for y in ROWS:
            image = self.x.XGetImage(self.display, self.root, LEFT, y, WIDTH, 1,
                                     0xFFFFFFFF, self.Z_PIXMAP)
            if not image:
                raise RuntimeError("XGetImage failed")
            if image.contents.bits_per_pixel != 32:
                raise RuntimeError("a 32-bit screen is expected")
            row = ctypes.string_at(image.contents.data, WIDTH * 4)
            self.x.XDestroyImage(image)
            out.extend(int.from_bytes(row[i:i + 3], "little") for i in range(0, WIDTH * 4,
                                                                             4 * STEP))
        return out

    def close(self):
        self.x.XCloseDisplay(self.display)


def share_not_black(samples):
    return sum(1 for p in samples if p != 0) / len(samples)


def share_equal(a, b):
    return sum(1 for p, q in zip(a, b) if p == q) / len(a)


def vm_rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS")


def wait_black(screen):
    deadline = time.monotonic() + 10
    while share_not_black(screen.samples()) > 0.01:
        if time.monotonic() > deadline:
            raise RuntimeError("the window's place did not clear between runs")
        time.sleep(0.01)


def one_run(session, screen, argv):
    path = argv[0]
    wait_black(screen)
    screen.drawn(0)
    readings = []
    start = time.monotonic()
    process = session.spawn(os.path.basename(path), argv, env=env)
    try:
        first = None
        while first is None:
            if screen.drawn(WAIT_S):
                now = time.monotonic()
                samples = screen.samples()
                readings.append((now - start, samples))
                if share_not_black(samples) >= 0.5:
                    first = now - start
            if time.monotonic() - start > LIMIT_S:
                raise RuntimeError(f"{path}: no window painted within {LIMIT_S} s")
            if process.poll() is not None:
                raise RuntimeError(f"{path} ended with status {process.returncode}")
        # Keep reading what is drawn for a while to see when the picture settles, then idle.
        until = time.monotonic() + 0.5
        while (left := until - time.monotonic()) > 0:
            if screen.drawn(min(left, WAIT_S)):
                readings.append((time.monotonic() - start, screen.samples()))
        time.sleep(max(0.0, first + IDLE_S - (time.monotonic() - start)))
        rss = vm_rss_kib(process.pid)
        idle = screen.samples()
        if share_not_black(idle) < 0.9:
            raise RuntimeError(f"{path}: the window is not where expected")
        settled = first
        for elapsed, samples in reversed(readings):
            if share_equal(samples, idle) < 0.995:
                break
            settled = elapsed
        return first, max(first, settled), rss
    finally:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        session.processes = [(n, p) for n, p in session.processes if p is not process]


signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))  # the session is ended on the way out
with XSession(with_accessibility=False) as session:
    env = session.program_environment(QT_QPA_PLATFORM="xcb", LC_ALL="fr_FR.UTF-8",
                                      LANG="fr_FR.UTF-8", LANGUAGE="fr_FR:fr")
    screen = Screen(session.display)
    try:
        for _, path in PROGRAMS:                       # warm-up: caches, bus activation
            one_run(session, screen, path)
        results = {name: [] for name, _ in PROGRAMS}
        for _ in range(runs):
            for name, path in PROGRAMS:
                results[name].append(one_run(session, screen, path))
    finally:
        screen.close()


def median(name, index):
    return statistics.median(r[index] for r in results[name])


def spread(name, index, scale):
    values = [r[index] * scale for r in results[name]]
    return f"{min(values):.1f}-{max(values):.1f}"


bare, labelled, prog = (name for name, _ in PROGRAMS)


def ratios(base):
    return [median(prog, i) / median(base, i) for i in range(3)]


print(f"start-up benchmark, {runs} runs each (medians; range in brackets), Xvfb "
      f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}")
print(f"{'':22}{'first paint ms':>22}{'settled ms':>22}{'VmRSS MiB':>22}")
for name in (bare, labelled, prog):
    print(f"{name:22}"
          f"{median(name, 0) * 1000:>10.1f} ({spread(name, 0, 1000):>9})"
          f"{median(name, 1) * 1000:>10.1f} ({spread(name, 1, 1000):>9})"
          f"{median(name, 2) / 1024:>10.1f} ({spread(name, 2, 1 / 1024):>9})")
for base in (bare, labelled):
    print((f"{'ratio to ' + base:22}" + "".join(f"{r:>10.2f}{'':12}" for r in ratios(base)))
          .rstrip())
# The machine's speed drifts between rounds; the ratio of each round's runs, taken side by
# side, shows how much of the spread is drift.
for base in (bare, labelled):
    paired = [p[0] / b[0] for p, b in zip(results[prog], results[base])]
    quarters = statistics.quantiles(paired, n=4) if len(paired) > 1 else [paired[0]] * 3
    print(f"start-up ratio to {base}, round by round: median {statistics.median(paired):.2f}, "
          f"middle half {quarters[0]:.2f}-{quarters[2]:.2f}")
# The start-up goal is set against the window with one label: Qt's first text set-up
# (fontconfig, the first glyphs) is paid by any program that shows words, so the program
# answers only for what it does beyond that. Its ratio to the bare window is shown beside.
bare_paint_ratio, _, rss_ratio = ratios(bare)
paint_ratio = ratios(labelled)[0]
goal_paint, goal_rss = 1.2, 1.5
met_paint = paint_ratio <= goal_paint
met_rss = rss_ratio <= goal_rss
print(f"start-up ratio {paint_ratio:.2f} to {labelled} (goal <= {goal_paint}): "
      f"{'met' if met_paint else 'MISSED'}; {bare_paint_ratio:.2f} to {bare}")
print(f"memory ratio   {rss_ratio:.2f} to {bare} (goal <= {goal_rss}): "
      f"{'met' if met_rss else 'MISSED'}")
if os.environ.get("STRICT") == "1" and not (met_paint and met_rss):
    sys.exit(1)
