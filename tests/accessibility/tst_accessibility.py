#!/usr/bin/python3
"""The real program as a screen reader meets it, over the accessibility bus.

    tst_accessibility.py [-k WORDS] PROGRAM SOURCE_DIR
    tst_accessibility.py --wayland-survey [--seat] PROGRAM SOURCE_DIR

Sets up a desktop of its own, as a person using a screen reader has one: a
virtual X display (tools/with_display.sh), a window manager
(tools/with_window_manager.sh) and an accessibility bus
(tools/with_accessibility_bus.sh); on it, checks.py starts a print server and
the program, types into it and reads what it tells at each event. With -k,
only the groups of checks whose title holds the words run.

With --wayland-survey, the desktop is a Wayland compositor instead
(tools/with_wayland.sh; with --seat, one with a keyboard, on a virtual X
display), and the program is asked what a screen reader learns there.

Skipped, with status 77, only where the bus's Python bindings
(python3-pyatspi, gir1.2-atspi-2.0: tools/setup.sh installs them) cannot be
loaded; they are Debian's, loaded by Debian's own /usr/bin/python3.
"""

import importlib.util
import os
import sys

SKIPPED = 77


def bindings_missing():
    """Why the bus's bindings cannot be loaded, or None. They are looked for,
    not loaded: loading them looks for an accessibility bus, and the one of
    this run is not started yet."""
    try:
        import gi

        gi.require_version("Atspi", "2.0")
    except (ImportError, ValueError) as missing:
        return str(missing)
    if importlib.util.find_spec("pyatspi") is None:
        return "No module named 'pyatspi'"
    return None


def main(arguments):
    survey = arguments[:1] == ["--wayland-survey"]
    seat = survey and arguments[1:2] == ["--seat"]
    if seat:
        arguments = arguments[:1] + arguments[2:]
    if len(arguments) < 2:
        print(__doc__)
        return 2
    missing = bindings_missing()
    if missing:
        print(f"accessibility: SKIP: the AT-SPI bindings cannot be loaded by {sys.executable} "
              f"({missing}); install python3-pyatspi and gir1.2-atspi-2.0 (tools/setup.sh does) "
              "and run Debian's /usr/bin/python3")
        return SKIPPED
    tools = os.path.join(os.path.abspath(arguments[-1]), "tools")
    checks = [sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "checks.py"),
              *arguments]
    if survey and seat:
        desktop = ["with_display.sh", "with_wayland.sh", "--seat", "with_accessibility_bus.sh"]
    elif survey:
        desktop = ["with_wayland.sh", "with_accessibility_bus.sh"]
    else:
        desktop = ["with_display.sh", "with_window_manager.sh", "with_accessibility_bus.sh"]
    command = [os.path.join(tools, part) if part.endswith(".sh") else part for part in desktop]
    sys.stdout.flush()
    os.execv(command[0], command + checks)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
