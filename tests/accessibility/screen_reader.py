"""What a screen reader hears from the program over the accessibility bus.

Every event is read the moment it arrives, inside the bus's callback, as a
screen reader reads it: the object the event is about may have changed or gone
by the time anyone looks again. What is read is kept as a Heard record; the
tests wait for the record they mean, never for a while.
"""

import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

# The events a screen reader follows to speak what the user meets.
EVENTS = (
    "focus:",
    "object:state-changed:focused",
    "object:state-changed:checked",
    "object:text-caret-moved",
    "object:text-changed",
    "object:property-change:accessible-description",
    "object:property-change:accessible-name",
    "object:children-changed",
    "object:text-selection-changed",
    "window:activate",
)

# How long anything the program does may take on a busy machine.
DEADLINE = 30.0


class Timeout(Exception):
    """What was waited for did not come within its deadline."""


def ident(accessible):
    """Names an object on the bus for as long as it lives: its connection and
    path, which is how the bus itself tells objects apart."""
    try:
        return (accessible.app.bus_name, accessible.path)
    except Exception:  # noqa: BLE001 - the object has gone
        return None


def safe(read, default=None):
    """What a read gives, or the default where the object has gone or lacks
    what is read: a screen reader hears nothing then, and so does the test."""
    try:
        return read()
    except Exception:  # noqa: BLE001 - a gone object raises many kinds
        return default


def states_of(accessible):
    return frozenset(
        pyatspi.stateToString(state) for state in safe(lambda: accessible.getState().getStates(), [])
    )


def text_of(accessible):
    """The whole text of an object with a Text interface, or None without one."""
    text = safe(accessible.queryText)
    if text is None:
        return None
    return safe(lambda: text.getText(0, -1))


def line_at(accessible, offset):
    """The line of text holding the offset, as a screen reader asks for it."""
    text = safe(accessible.queryText)
    if text is None:
        return None
    found = safe(lambda: text.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_LINE_START))
    return None if found is None else found[0]


def attributes_of(accessible):
    pairs = safe(accessible.getAttributes, []) or []
    found = {}
    for pair in pairs:
        key, _, value = pair.partition(":")
        found[key] = value
    return found


def children_of(accessible):
    count = safe(lambda: accessible.childCount, 0) or 0
    return [child for child in (safe(lambda i=i: accessible.getChildAtIndex(i)) for i in range(count)) if child]


def window_of(accessible):
    """The top-level window an object lies in, or None: the application's
    child it lies under, whatever its role (a data-entry window is a plain
    widget, not a frame)."""
    at = accessible
    for _ in range(64):
        if at is None:
            return None
        parent = safe(lambda a=at: a.parent)
        if parent is None:
            return None
        if safe(parent.getRoleName, "") == "application":
            return at
        at = parent
    return None


def descendants(accessible, depth=0):
    """Every object under this one, depth first; the view's pages and a help
    page's links are a dozen levels down at most."""
    if depth > 24:
        return
    for child in children_of(accessible):
        yield child
        yield from descendants(child, depth + 1)


class Heard:
    """One event, as it was read when it came."""

    def __init__(self, event, probes):
        source = event.source
        self.type = event.type
        self.source = source
        self.id = ident(source)
        self.role = safe(source.getRoleName, "")
        self.name = safe(lambda: source.name, "") or ""
        self.description = safe(lambda: source.description, "") or ""
        self.states = states_of(source)
        self.pid = safe(source.get_process_id)
        self.detail1 = event.detail1  # a caret event's offset
        window = window_of(source)
        self.window = ident(window) if window is not None else None
        self.window_name = safe(lambda: window.name, "") if window is not None else ""
        self.window_role = safe(window.getRoleName, "") if window is not None else ""
        # What particular checks read too, at this same moment.
        self.read = {}
        for wants, probe in probes:
            if wants(self):
                self.read.update(probe(source, self))

    def __repr__(self):
        shown = f"{self.type} [{self.role}] {self.name!r}"
        if self.description:
            shown += f" description={self.description[:90]!r}"
        if self.window_name and self.window_name != self.name:
            shown += f" in [{self.window_role}] {self.window_name!r}"
        if self.type.startswith("object:text-caret-moved"):
            shown += f" caret={self.detail1}"
        return shown


class ScreenReader:
    """Listens to the whole desktop, as a screen reader does from its start:
    the listeners are in place before the program starts, so the program
    learns of them as its bridge starts, and sends every event asked for."""

    def __init__(self):
        self.heard = []
        # What a text says at each change to it, which the tests wait for.
        self.probes = [(lambda h: h.type.startswith("object:text-changed"),
                        lambda source, h: {"text": text_of(source)})]
        self._context = GLib.MainContext.default()
        pyatspi.Registry.registerEventListener(self._on_event, *EVENTS)
        # The loop below wakes at least this often to look at its deadlines.
        GLib.timeout_add(50, lambda: True)

    def _on_event(self, event):
        try:
            self.heard.append(Heard(event, self.probes))
        except Exception as error:  # noqa: BLE001 - one bad read must not stop the rest
            print(f"screen reader: an event could not be read: {error}")

    def probe(self, wants, read):
        """Reads more at every event that wants it, as it comes. Returns a
        function that stops it."""
        entry = (wants, read)
        self.probes.append(entry)
        return lambda: self.probes.remove(entry) if entry in self.probes else None

    def mark(self):
        """Where the events from now on begin."""
        self.pump()
        return len(self.heard)

    def pump(self):
        while self._context.pending():
            self._context.iteration(False)

    def wait(self, what, wanted, since, deadline=DEADLINE):
        """The first event from since on that is wanted, waiting for it as it
        comes until the deadline; what names it in a failure."""
        at = since
        end = time.monotonic() + deadline
        while True:
            while at < len(self.heard):
                heard = self.heard[at]
                at += 1
                if wanted(heard):
                    return heard
            if time.monotonic() > end:
                raise Timeout(f"{what}: not heard within {deadline:.0f} s; heard meanwhile:\n"
                              + self.recount(since))
            self._context.iteration(True)

    def wait_until(self, what, condition, deadline=DEADLINE):
        """Waits for a condition outside the bus (the X server, the print
        server), hearing every event meanwhile."""
        end = time.monotonic() + deadline
        while True:
            self.pump()
            value = condition()
            if value:
                return value
            if time.monotonic() > end:
                raise Timeout(f"{what}: not so within {deadline:.0f} s")
            self._context.iteration(True)

    def since(self, since, wanted=lambda heard: True):
        self.pump()
        return [heard for heard in self.heard[since:] if wanted(heard)]

    def recount(self, since, last=40):
        heard = self.heard[since:]
        lines = [f"    {h!r}" for h in heard[-last:]]
        if len(heard) > last:
            lines.insert(0, f"    ({len(heard) - last} earlier events left out)")
        return "\n".join(lines) if lines else "    (nothing)"

    @staticmethod
    def application(pid):
        """The program's application object on the bus, or None."""
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children_of(desktop):
            if safe(app.get_process_id) == pid:
                return app
        return None
