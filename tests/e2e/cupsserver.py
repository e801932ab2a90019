"""A private CUPS server for the print tests: its own configuration, spool, cache, state
and log folders in a temporary folder, listening on a free port of the loopback interface
and on a socket of its own, never the machine's cupsd. Printers are cups-pdf queues.

DelayingRelay stands in front of it on another loopback port, for a print server that is
slow to answer (each reply held back for a while), not there at all (nothing listening),
one whose port accepts connections and closes them at once, or a connection cut at a given
point of the print (once the printers are listed, as the page's document starts, once the
whole page has been sent).

The clients (lpadmin, cupsdisable, the program under test) reach it through CUPS_SERVER in
env(); HOME points at an empty folder so that no lpoptions file of the user's chooses
another default printer. The server keeps every job's document file (PreserveJobFiles),
so a test can read what the program handed over even before cups-pdf has written its PDF.
"""

import glob
import os
import pwd
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time

from e2ecommon import Started

CUPS_PDF_PPD_PLACES = (
    "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd",
    "/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd",
)
CUPS_PDF_BACKEND = "/usr/lib/cups/backend/cups-pdf"
CUPS_PDF_CONF = "/etc/cups/cups-pdf.conf"


class CupsError(RuntimeError):
    pass


def unavailable():
    """Why no private CUPS server with a cups-pdf printer can run here, or None."""
    for tool in ("cupsd", "lpadmin", "lpstat", "cupsdisable", "cupsreject"):
        if shutil.which(tool) is None and not os.access(f"/usr/sbin/{tool}", os.X_OK):
            return f"{tool} (cups) not installed"
    if not os.path.exists(CUPS_PDF_BACKEND):
        return "the cups-pdf backend (printer-driver-cups-pdf) is not installed"
    if not any(os.path.exists(p) for p in CUPS_PDF_PPD_PLACES):
        return "no cups-pdf PPD file"
    if os.getuid() != 0:
        # cupsd runs the cups-pdf backend (mode 0700, root's) only as root.
        return "cupsd can only run the cups-pdf backend as root"
    return None


def _tool(name):
    found = shutil.which(name)
    return found if found else f"/usr/sbin/{name}"


def _free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def cups_pdf_output_folder():
    """Where cups-pdf writes the PDF of a job of this user (its configuration's Out)."""
    out = "${HOME}/PDF"
    try:
        with open(CUPS_PDF_CONF, encoding="utf-8", errors="replace") as f:
            for line in f:
                parts = line.split(None, 1)
                if len(parts) == 2 and parts[0] == "Out":
                    out = parts[1].strip()
    except OSError:
        pass
    home = pwd.getpwuid(os.getuid()).pw_dir
    return out.replace("${HOME}", home)


class CupsServer(Started):
    def __init__(self, log_dir=None):
        self.log_dir = log_dir
        self.root = None
        self.port = None
        self.process = None
        self.ppd = next(p for p in CUPS_PDF_PPD_PLACES if os.path.exists(p))

    def path(self, *parts):
        return os.path.join(self.root, *parts)

    def env(self, base=None):
        env = dict(base if base is not None else os.environ)
        for name in ("LPDEST", "PRINTER", "CUPS_USER", "CUPS_ENCRYPTION"):
            env.pop(name, None)
        env["CUPS_SERVER"] = f"127.0.0.1:{self.port}"
        env["HOME"] = self.path("home")
        return env

    def start(self):
        self.root = tempfile.mkdtemp(prefix="talviren-cups-")
        # The filters run as the lp user: the tree must be passable for it.
        os.chmod(self.root, 0o755)
        for folder in ("conf", "conf/ppd", "spool", "spool/tmp", "cache", "state", "log",
                       "home"):
            os.makedirs(self.path(folder), exist_ok=True)
            os.chmod(self.path(folder), 0o755)
        self.port = _free_port()
        with open(self.path("conf", "cups-files.conf"), "w") as f:
            f.write(
                f"ServerRoot {self.path('conf')}\n"
                f"RequestRoot {self.path('spool')}\n"
                f"TempDir {self.path('spool', 'tmp')}\n"
                f"CacheDir {self.path('cache')}\n"
                f"StateDir {self.path('state')}\n"
                f"AccessLog {self.path('log', 'access_log')}\n"
                f"ErrorLog {self.path('log', 'error_log')}\n"
                f"PageLog {self.path('log', 'page_log')}\n"
                "ServerBin /usr/lib/cups\n"
                "DataDir /usr/share/cups\n"
                f"Printcap {self.path('state', 'printcap')}\n"
                "FileDevice No\n"
                "SystemGroup root\n"
            )
        with open(self.path("conf", "cupsd.conf"), "w") as f:
            f.write(
                f"Listen 127.0.0.1:{self.port}\n"
                f"Listen {self.path('cups.sock')}\n"
                "LogLevel info\n"
                "WebInterface No\n"
                "Browsing No\n"
                "BrowseLocalProtocols none\n"
                "DefaultAuthType None\n"
                "DefaultEncryption Never\n"
                "PreserveJobFiles Yes\n"
                # Its state written at once: kill() loses no printer.
                "DirtyCleanInterval 0\n"
                "PreserveJobHistory Yes\n"
                "MaxJobs 0\n"
                "PageLogFormat %j|%{job-name}|%{copies}\n"
                "ServerAlias *\n"
                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n"
                "DefaultPolicy default\n"
            )
        self._run_cupsd("wb")

    def _run_cupsd(self, log_mode):
        log = open(os.path.join(self.log_dir, "cupsd.log"), log_mode) if self.log_dir \
            else subprocess.DEVNULL
        self.process = subprocess.Popen(
            [_tool("cupsd"), "-f", "-c", self.path("conf", "cupsd.conf"),
             "-s", self.path("conf", "cups-files.conf")],
            stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
            start_new_session=True)
        if log is not subprocess.DEVNULL:
            log.close()
        deadline = time.monotonic() + 20
        while True:
            if self.process.poll() is not None:
                raise CupsError(f"cupsd ended at once (status {self.process.returncode}); "
                                f"see {self.path('log', 'error_log')}")
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=0.2):
                    break
            except OSError:
                if time.monotonic() > deadline:
                    raise CupsError("cupsd did not come up within 20 s")
                time.sleep(0.05)
        # Ready to answer requests, not only to accept connections.
        self.run("lpstat", "-r", check=False)

    def kill(self):
        """cupsd ended at once (SIGKILL), as a crash would end it."""
        if self.process is not None and self.process.poll() is None:
            os.killpg(os.getpgid(self.process.pid), signal.SIGKILL)
            self.process.wait(timeout=10)

    def restart(self):
        """cupsd started again after kill(), on the same port with the same folders."""
        self.kill()
        self._run_cupsd("ab")

    def run(self, tool, *argv, check=True):
        result = subprocess.run([_tool(tool), *argv], env=self.env(), capture_output=True,
                                text=True, timeout=30)
        if check and result.returncode != 0:
            raise CupsError(f"{tool} {' '.join(argv)}: {result.stderr.strip()}")
        return result

    def add_pdf_printer(self, name, default=False):
        self.run("lpadmin", "-p", name, "-v", "cups-pdf:/", "-E", "-P", self.ppd)
        if default:
            self.run("lpadmin", "-d", name)

    def remove_printer(self, name):
        self.run("lpadmin", "-x", name)

    def default_printer(self):
        out = self.run("lpstat", "-d", check=False).stdout
        return out.split(":", 1)[1].strip() if "destination:" in out else None

    def job_files(self):
        """The document files of every job the server took, oldest first."""
        return sorted(glob.glob(self.path("spool", "d*-001")))

    def printed_jobs(self):
        """(job id, job name) of every job the printer has printed, from the page log."""
        return [(job, name) for job, name, _ in self.printed_job_records()]

    def printed_job_records(self):
        """(job id, job name, copies) of every job the printer has printed, from the page
        log; copies is the job's own count, the queue's default where the job gave none."""
        jobs = {}
        try:
            with open(self.path("log", "page_log"), encoding="utf-8", errors="replace") as f:
                for line in f:
                    parts = line.rstrip("\n").split("|")
                    if len(parts) >= 3 and parts[0].isdigit():
                        jobs.setdefault(int(parts[0]), (parts[1], parts[2]))
        except OSError:
            pass
        return [(job, name, copies) for job, (name, copies) in sorted(jobs.items())]

    def pending_jobs(self):
        """The ids of the jobs waiting in a queue or printing now."""
        out = self.run("lpstat", "-o", check=False).stdout
        return [line.split()[0] for line in out.splitlines() if line.strip()]

    def wait_until_idle(self, limit=60):
        """Waits until no job is pending or printing."""
        deadline = time.monotonic() + limit
        while self.run("lpstat", "-o", check=False).stdout.strip():
            if time.monotonic() > deadline:
                raise CupsError(f"jobs still pending after {limit} s")
            time.sleep(0.1)

    def close(self):
        if self.process is not None and self.process.poll() is None:
            try:
                os.killpg(os.getpgid(self.process.pid), signal.SIGTERM)
                self.process.wait(timeout=10)
            except (ProcessLookupError, subprocess.TimeoutExpired):
                try:
                    os.killpg(os.getpgid(self.process.pid), signal.SIGKILL)
                except ProcessLookupError:
                    pass
        self.process = None
        if self.root:
            if self.log_dir:
                for name in ("error_log", "access_log"):
                    try:
                        shutil.copy(self.path("log", name),
                                    os.path.join(self.log_dir, f"cups-{name}"))
                    except OSError:
                        pass
            shutil.rmtree(self.root, ignore_errors=True)
            self.root = None


class DelayingRelay(Started):
    """A TCP relay on a free loopback port in front of a local port (the private CUPS
    server's): what the client sends goes through at once, each piece of the server's
    reply reaches the client `delay` seconds after it left the server. set_delay() changes
    the delay for what comes next; stop_listening() leaves the port with nothing behind it
    (a print server that is down) and listen() takes it again.

    Faults of a print server that stops answering, each until reset(): close_at_once()
    (the port accepts each connection and closes it at once, without a word), the same
    once the server has listed its printers (close_after_listing()), a connection cut as
    the page's document is about to go, after `action` (a kill of the server) has run
    (cut_at_document(action)), and one cut once the whole page has gone through the relay
    and before the server has it all, after which the port refuses connections or, with
    refuse=False, lets them through again (cut_after_page()).

    Bounded: at most MAX_CONNECTIONS at a time, each at most MAX_BUFFERED bytes held back;
    the relay stops by itself after `lifetime` seconds, and at the end of a `with` block.
    Loopback only, on both sides.
    """

    MAX_CONNECTIONS = 32
    MAX_BUFFERED = 16 * 1024 * 1024

    def __init__(self, target_port, delay=0.0, lifetime=600):
        self.target_port = target_port
        self.delay = delay
        self.port = _free_port()
        self.deadline = time.monotonic() + lifetime
        self.stopped = threading.Event()
        self.lock = threading.Lock()
        self.listener = None
        self.connections = set()
        self.threads = []
        self.closing = False  # each connection accepted and closed at once
        self.fault = None  # (what cuts a connection, then what) until it has cut one
        self.faults_met = 0  # connections cut, or closed at once, by a fault

    def start(self):
        self.listen()

    def env(self, base):
        """base with CUPS_SERVER pointing at the relay."""
        env = dict(base)
        env["CUPS_SERVER"] = f"127.0.0.1:{self.port}"
        return env

    def set_delay(self, seconds):
        with self.lock:
            self.delay = seconds

    def close_at_once(self):
        with self.lock:
            self.closing = True
            connections, self.connections = self.connections, set()
        for sock in connections:
            _close_quietly(sock)

    def close_after_listing(self):
        with self.lock:
            self.fault = ("after listing", None)

    def cut_at_document(self, action):
        with self.lock:
            self.fault = ("document", action)

    def cut_after_page(self, refuse=True):
        with self.lock:
            self.fault = ("page sent", refuse)

    def reset(self):
        """No fault any more, the port listening again."""
        with self.lock:
            self.closing, self.fault = False, None
        self.listen()

    def listen(self):
        with self.lock:
            if self.listener is not None:
                return
            listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            listener.bind(("127.0.0.1", self.port))
            listener.listen(16)
            listener.settimeout(0.1)
            self.listener = listener
        self._spawn(self._accept, listener)

    def stop_listening(self):
        """Nothing listens on the port any more, and the connections made are cut."""
        with self.lock:
            listener, self.listener = self.listener, None
            connections, self.connections = self.connections, set()
        if listener is not None:
            listener.close()
        for sock in connections:
            _close_quietly(sock)

    def close(self):
        self.stopped.set()
        self.stop_listening()
        for thread in self.threads:
            thread.join(timeout=5)

    def _running(self):
        return not self.stopped.is_set() and time.monotonic() < self.deadline

    def _spawn(self, target, *args):
        thread = threading.Thread(target=target, args=args, daemon=True)
        self.threads.append(thread)
        thread.start()

    def _accept(self, listener):
        while self._running():
            try:
                client, _ = listener.accept()
            except socket.timeout:
                continue
            except OSError:  # the listener was closed
                return
            with self.lock:
                full = len(self.connections) >= 2 * self.MAX_CONNECTIONS  # two per connection
                closing = self.closing
                self.faults_met += closing
            try:
                if full or closing:
                    raise OSError("closed at once")
                server = socket.create_connection(("127.0.0.1", self.target_port), timeout=5)
            except OSError:
                _close_quietly(client)
                continue
            with self.lock:
                self.connections.update((client, server))
            self._spawn(self._forward, client, server)
            self._spawn(self._delayed_replies, server, client)
        self.stop_listening()

    def _forward(self, source, target):
        """What the client sends, to the server at once, unless a fault cuts it."""
        source.settimeout(0.1)
        requests = _RequestReader()
        while self._running():
            try:
                data = source.recv(65536)
            except socket.timeout:
                continue
            except OSError:
                break
            if not data:
                break
            data, cut = self._fault_in(requests, data)
            try:
                target.sendall(data)
            except OSError:
                break
            if cut:
                with self.lock:
                    self.connections.difference_update((source, target))
                _close_quietly(source)
                _close_quietly(target)
                return
        _shut_write(target)

    def _fault_in(self, requests, data):
        """(what of data goes to the server, whether the connection is cut after it)."""
        operations = requests.feed(data)
        with self.lock:
            fault = self.fault
        if fault is None:
            return data, False
        kind, then = fault
        if kind == "after listing":
            met = requests.listed and operations and operations[0] != CUPS_GET_PRINTERS
        elif kind == "document":
            met = SEND_DOCUMENT in operations
        else:
            met = requests.page_end is not None
        if not met:
            return data, False
        with self.lock:
            self.fault = None
            self.faults_met += 1
            if kind == "after listing":  # from the request that follows the list on
                self.closing = True
        if kind == "document":
            then()
            return b"", True
        if kind == "page sent" and then:  # connections refused from now on
            self._spawn(self.stop_listening)
        return data[:requests.page_end] if kind == "page sent" else b"", True

    def _delayed_replies(self, source, target):
        """The server's replies, each piece to the client `delay` seconds after it came."""
        held = []  # (when due, data)
        held_bytes = 0
        ended = False
        source.settimeout(0.02)
        while self._running() and (not ended or held):
            now = time.monotonic()
            while held and held[0][0] <= now:
                _, data = held.pop(0)
                held_bytes -= len(data)
                try:
                    target.sendall(data)
                except OSError:
                    ended, held = True, []
                    break
            if ended or held_bytes >= self.MAX_BUFFERED:
                time.sleep(0.02)
                continue
            try:
                data = source.recv(65536)
            except socket.timeout:
                continue
            except OSError:
                ended = True
                continue
            if not data:
                ended = True
                continue
            with self.lock:
                delay = self.delay
            held.append((time.monotonic() + delay, data))
            held_bytes += len(data)
        # The server has closed (after the client did, or on its own): the pair is done.
        with self.lock:
            self.connections.difference_update((source, target))
        _close_quietly(target)
        _close_quietly(source)


CUPS_GET_PRINTERS = 0x4002
SEND_DOCUMENT = 0x0006


class _RequestReader:
    """The client's side of one connection read as HTTP requests: the IPP operation of each
    request that begins in what feed() is given, whether the server has been asked for its
    printers (listed), and where the end of a PDF document ("%%EOF") came in the last
    piece given (page_end)."""

    def __init__(self):
        self.head = b""
        self.body = None  # the current request's body so far: its first bytes
        self.remaining = 0  # of a body of known length
        self.chunked = False
        self.chunk = b""  # a chunk-size line being read
        self.listed = False
        self.page_end = None
        self.tail = b""

    def feed(self, data):
        marked = self.tail + data
        found = marked.find(b"%%EOF")
        self.page_end = max(found - len(self.tail), 0) if found >= 0 else None
        self.tail = data[-4:]
        operations = []
        at = 0
        while at < len(data):
            at = self._step(data, at, operations)
        return operations

    def _step(self, data, at, operations):
        if self.body is None:  # the request's head
            end = (self.head + data[at:]).find(b"\r\n\r\n")
            if end < 0:
                self.head += data[at:]
                return len(data)
            used = end + 4 - len(self.head)
            head = (self.head + data[at:])[:end].lower()
            self.head = b""
            self.body = b""
            self.chunked = b"transfer-encoding: chunked" in head
            length = re.search(rb"content-length: *(\d+)", head)
            self.remaining = int(length.group(1)) if length else 0
            if not self.chunked and self.remaining == 0:
                self.body = None  # no body (a GET)
            return at + used
        if self.chunked:
            return self._chunked_step(data, at, operations)
        taken = min(self.remaining, len(data) - at)
        self._body(data[at:at + taken], operations)
        self.remaining -= taken
        if self.remaining == 0:
            self.body = None
        return at + taken

    def _chunked_step(self, data, at, operations):
        if self.remaining == 0:  # a chunk-size line, after the previous chunk's CRLF
            end = (self.chunk + data[at:]).find(b"\r\n")
            if end < 0:
                self.chunk += data[at:]
                return len(data)
            used = end + 2 - len(self.chunk)
            line, self.chunk = (self.chunk + data[at:])[:end], b""
            if not line:  # the CRLF that ends a chunk's data
                return at + used
            size = int(line.split(b";")[0], 16)
            if size == 0:  # the last chunk; the empty line after it reads as an empty head
                self.body = None
                self.head = b"\r\n"
                return at + used
            self.remaining = size
            return at + used
        taken = min(self.remaining, len(data) - at)
        self._body(data[at:at + taken], operations)
        self.remaining -= taken
        return at + taken

    def _body(self, piece, operations):
        if len(self.body) >= 4:
            return
        self.body += piece[:4 - len(self.body)]
        if len(self.body) == 4:
            operation = int.from_bytes(self.body[2:4], "big")
            operations.append(operation)
            self.listed = self.listed or operation == CUPS_GET_PRINTERS


def _shut_write(sock):
    try:
        sock.shutdown(socket.SHUT_WR)
    except OSError:
        pass


def _close_quietly(sock):
    try:
        sock.close()
    except OSError:
        pass
