"""The desktop around the program: its process, the keyboard and the printer.

The keys go in through the X test extension, to wherever the X server sends
them, as a person's keys do; nothing is typed before the X server sends the
keys to the window meant.
"""

import os
import re
import signal
import subprocess
import tempfile


def run(arguments, env=None, check=True):
    done = subprocess.run(arguments, env=env, capture_output=True, text=True, timeout=60)
    if check and done.returncode != 0:
        raise RuntimeError(f"{' '.join(arguments)} ended with {done.returncode}: {done.stderr.strip()}")
    return done.stdout


def xdotool(*arguments, check=True):
    return run(["xdotool", *arguments], check=check)


def keyboard_window():
    """The X window the keys go to now, its process and its name; None where
    there is none."""
    window = xdotool("getwindowfocus", check=False).strip()
    if not window or window == "0":
        return None
    pid = xdotool("getwindowpid", window, check=False).strip()
    name = xdotool("getwindowname", window, check=False).rstrip("\n")
    return window, int(pid) if pid.isdigit() else None, name


def press(*keys):
    """Presses keys one after the other, by their X names ("Tab", "alt+c")."""
    xdotool("key", "--delay", "60", *keys)


def type_text(text):
    xdotool("type", "--delay", "40", text)


def click_middle(window):
    """Clicks in the middle of an X window, as a person clicks into it."""
    geometry = xdotool("getwindowgeometry", "--shell", window)
    values = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
    xdotool("mousemove", "--window", window, str(int(values["WIDTH"]) // 2),
            str(int(values["HEIGHT"]) // 2), "click", "1")


def windows_named(name, pid):
    """The program's visible X windows of the name."""
    found = xdotool("search", "--all", "--onlyvisible", "--pid", str(pid), "--name",
                    f"^{re.escape(name)}$", check=False)
    return found.split()


class PrintServer:
    """A private CUPS server with a PDF queue as the default printer."""

    queue = "quillmere-test"

    def __init__(self, source_dir, work_dir):
        self.script = os.path.join(source_dir, "tools", "print_server.sh")
        self.dir = os.path.join(work_dir, "cups")
        self.socket = os.path.join(self.dir, "cups.sock")

    def env(self):
        return {**os.environ, "CUPS_SERVER": self.socket}

    def start(self):
        run([self.script, "start", self.dir, "A4"], env=self.env())

    def stop(self):
        run([self.script, "stop", self.dir], env=self.env(), check=False)

    def completed_jobs(self):
        """The jobs the queue has finished writing, oldest first."""
        listed = run(["lpstat", "-W", "completed", "-o", self.queue], env=self.env(), check=False)
        return [line.split()[0] for line in listed.splitlines() if line.strip()]

    def printed_text(self):
        """The last job's paper as text, a list of pages, each a list of its
        lines as laid out."""
        pdf = os.path.join(self.dir, "out", "job.pdf")
        text = run(["pdftotext", "-layout", "-enc", "UTF-8", pdf, "-"])
        pages = text.split("\f")
        if pages and not pages[-1].strip():
            pages.pop()
        return [page.split("\n") for page in pages]


class Program:
    """The program built here, started from another folder with a home, a
    temporary folder and settings of its own, on the X display, the
    accessibility bus and the print server of the run."""

    def __init__(self, path, work_dir, printer):
        self.path = path
        self.work_dir = work_dir
        self.printer = printer
        self.process = None

    def start(self):
        home = tempfile.mkdtemp(prefix="home-", dir=self.work_dir)
        start_dir = tempfile.mkdtemp(prefix="start-", dir=self.work_dir)
        env = dict(self.printer.env())
        for variable in ("QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR",
                         "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_IM_MODULE", "GTK_MODULES",
                         "XMODIFIERS", "QT_ACCESSIBILITY", "NO_AT_BRIDGE", "AT_SPI_BUS_ADDRESS"):
            env.pop(variable, None)
        if env.get("WAYLAND_DISPLAY"):
            env["QT_QPA_PLATFORM"] = "wayland"
        else:
            env["QT_QPA_PLATFORM"] = "xcb"
        env.update(HOME=home, TMPDIR=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"), LC_ALL="C.UTF-8", LANG="C.UTF-8",
                   TZ="UTC")
        self.process = subprocess.Popen([self.path], cwd=start_dir, env=env,
                                        stdin=subprocess.DEVNULL)
        return self.process.pid

    @property
    def pid(self):
        return self.process.pid

    def running(self):
        return self.process is not None and self.process.poll() is None

    def stop(self, others=()):
        """Ends the program and the processes it started that the bus showed
        (the help viewer), by their ids."""
        for pid in others:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        if self.running():
            self.process.terminate()
            try:
                self.process.wait(30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(30)
