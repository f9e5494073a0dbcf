#!/usr/bin/env python3
"""Start-up until the main window is shown, measured from outside the program.

Starts a program on an X display and times it from the start of the process
to the X server mapping its first top-level window; repeats, and reports the
median. Compares Quillmere 96 with the simplest Qt program that shows a window
of the same size with a picture and a menu bar (bench_startup_floor).

    tools/with_display.sh tools/bench_startup.py build/dev/program
"""
import ctypes
import ctypes.util
import os
import statistics
import subprocess
import sys
import tempfile
import time

xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XDefaultRootWindow.restype = ctypes.c_ulong
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
xlib.XPending.argtypes = [ctypes.c_void_p]
xlib.XFlush.argtypes = [ctypes.c_void_p]
xlib.XConnectionNumber.argtypes = [ctypes.c_void_p]

SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
MAP_NOTIFY = 19


display = xlib.XOpenDisplay(None)
if not display:
    sys.exit("bench_startup.py: no X display (run it under tools/with_display.sh)")
xlib.XSelectInput(display, xlib.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY_MASK)
xlib.XFlush(display)
event = ctypes.create_string_buffer(192)


def time_to_map(command, environment):
    while xlib.XPending(display):  # what the last run left
        xlib.XNextEvent(display, event)
    start = time.perf_counter()
    process = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, cwd=tempfile.gettempdir())
    try:
        while True:
            xlib.XNextEvent(display, event)
            if int.from_bytes(event.raw[0:4], "little") == MAP_NOTIFY:
                return time.perf_counter() - start
    finally:
        process.kill()
        process.wait()


def main():
    program_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/dev/program")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    environment = dict(os.environ, HOME=tempfile.mkdtemp())
    environment.pop("QT_QPA_PLATFORM", None)
    results = {}
    for name in sys.argv[3:] or ("quillmere96", "bench_startup_floor"):
        command = [os.path.join(program_dir, name)]
        time_to_map(command, environment)  # warm the caches once
        results[name] = statistics.median(time_to_map(command, environment) for _ in range(runs))
    for name, seconds in results.items():
        print(f"{name:22s} {seconds * 1000:7.1f} ms (median of {runs})")
    if "quillmere96" in results and "bench_startup_floor" in results:
        print(f"ratio                  {results['quillmere96'] / results['bench_startup_floor']:7.2f}")


if __name__ == "__main__":
    main()
