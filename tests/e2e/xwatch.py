"""What the X server itself sees, read through the watcher built with the tests (xwatch.c):
the pointer buttons pressed and released on the core pointer, the bells rung, and the
buttons held; and a click made in one piece. Started on a session's display, and ended
with the session, which spawns it."""

import os
import select
import subprocess
import time

from e2ecommon import Fatal

ANSWER_LIMIT_S = 10


class XWatch:
    def __init__(self, session, program):
        self.process = session.spawn("xwatch", [program], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=None)
        self.pending = b""
        self.events = []  # ("press", 1), ("release", 1), ("bell",), in the server's order
        self._read_until("ready")

    def _line(self, deadline):
        while b"\n" not in self.pending:
            left = deadline - time.monotonic()
            if left <= 0:
                raise Fatal(f"the X server watcher: no answer within {ANSWER_LIMIT_S} s")
            ready, _, _ = select.select([self.process.stdout], [], [], left)
            if not ready:
                continue
            chunk = os.read(self.process.stdout.fileno(), 4096)
            if not chunk:
                raise Fatal(f"the X server watcher ended (status {self.process.poll()})")
            self.pending += chunk
        line, self.pending = self.pending.split(b"\n", 1)
        return line.decode().strip()

    def _read_until(self, prefix):
        """Takes the events written up to the line that starts with prefix, and gives that
        line."""
        deadline = time.monotonic() + ANSWER_LIMIT_S
        while True:
            line = self._line(deadline)
            if line.startswith(prefix):
                return line
            word, *rest = line.split()
            self.events.append((word, *map(int, rest)))

    def _ask(self, command, answer):
        self.process.stdin.write(f"{command}\n".encode())
        self.process.stdin.flush()
        return self._read_until(answer)

    def sync(self):
        """A round trip to the server: every event it made before is in self.events."""
        self._ask("sync", "synced")

    def held_buttons(self):
        """The pointer buttons held now, by number."""
        return [int(b) for b in self._ask("buttons", "buttons").split()[1:]]

    def click(self, button=1):
        """Presses and releases the pointer button at the pointer, both at once (XTest)."""
        self._ask(f"click {button}", "clicked")

    def mark(self):
        """Where the events stand now (after a round trip), for count() later."""
        self.sync()
        return len(self.events)

    def count(self, since, *event):
        """How many of event ("press", 1 or "bell") came after the mark `since`, after a
        round trip."""
        self.sync()
        return sum(1 for e in self.events[since:] if e == event)

    def count_at_least(self, expected, limit, since, *event):
        """count(since, *event) once it reaches expected, or when limit seconds have passed.
        The server serves its clients in an order of its own: an event that a request of
        another client made may come after a round trip that was asked for later."""
        deadline = time.monotonic() + limit
        while (n := self.count(since, *event)) < expected and time.monotonic() < deadline:
            time.sleep(0.05)
        return n
