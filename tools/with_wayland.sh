#!/usr/bin/env bash
# Runs a command as a client of a Wayland compositor of its own, and stops the
# compositor afterwards, waiting until it is gone.
#   with_wayland.sh [--seat] COMMAND [ARGUMENTS...]
#
# The compositor is weston on its headless backend: it needs no screen, no GPU
# and no input device, and draws into memory with its CPU renderer. It listens
# in a runtime folder of its own, so two of these never share a socket, and
# the command is told only of this compositor: no X display is left for Qt to
# fall back on.
#
# With --seat, weston runs instead as a window on the X display in DISPLAY
# (one that tools/with_display.sh started) and takes its keyboard and pointer
# from it: it has a seat, and hands the keyboard to the windows it shows as a
# desktop's compositor does. The command is told that X display in
# QUILLMERE_SEAT_DISPLAY, to type into the compositor through it.
set -euo pipefail
backend=--backend=headless-backend.so
compositor_display=(-u DISPLAY)
client_seat=()
if [[ ${1:-} == --seat ]]; then
    shift
    [[ -n ${DISPLAY:-} ]] || { echo "with_wayland: --seat needs an X display in DISPLAY" >&2; exit 2; }
    backend=--backend=x11-backend.so
    compositor_display=(DISPLAY="$DISPLAY")
    client_seat=(QUILLMERE_SEAT_DISPLAY="$DISPLAY")
fi
(($# > 0)) || { echo "usage: with_wayland.sh [--seat] COMMAND [ARGUMENTS...]" >&2; exit 2; }

# Wayland clients and the compositor insist on a runtime folder only its owner
# may enter.
dir=$(mktemp -d)
chmod 0700 "$dir"
socket=wayland-quillmere
weston=
stop() {
    if [[ -n $weston ]]; then
        kill "$weston" 2>/dev/null || true
        wait "$weston" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap stop EXIT
# Stopped from outside (a test's time limit), the compositor is stopped too.
trap 'exit 143' TERM
trap 'exit 130' INT

# A screen as large as the virtual X display's; no weston.ini of the machine
# or the user changes what the tests see, and the desktop never goes idle
# and locks during a long test.
env -u WAYLAND_DISPLAY -u WAYLAND_SOCKET "${compositor_display[@]}" XDG_RUNTIME_DIR="$dir" \
    weston "$backend" --use-pixman --width=1280 --height=1024 \
    --socket="$socket" --no-config --idle-time=0 --log="$dir/weston.log" \
    </dev/null >/dev/null 2>&1 &
weston=$!
for _ in $(seq 600); do
    [[ -S $dir/$socket ]] && break
    kill -0 "$weston" 2>/dev/null || break
    sleep 0.05
done
if [[ ! -S $dir/$socket ]] || ! kill -0 "$weston" 2>/dev/null; then
    echo "with_wayland: the compositor did not start: it ended, or had no socket after 30 s:" >&2
    cat "$dir/weston.log" >&2 2>/dev/null || true
    exit 1
fi

# The headless compositor has no seat: no keyboard, no pointer. Qt's input
# context for weston's text-input protocol reaches for the seat's keyboard at
# every key and crashes without one, so the clients type through Qt's own
# compose context, as they do on X11; the tests' keys go to the widgets
# directly, never through the compositor, unless it has a seat.
# Under the sanitizers, Mesa's EGL, which Qt's Wayland plugin starts with the
# first window, keeps a block of its driver's one-time start to the process's
# end, and the driver has no frame pointers: only the slow unwinder reaches
# the frames that name Mesa, which the leak suppressions go by.
if [[ -n ${ASAN_OPTIONS:-} ]]; then
    export ASAN_OPTIONS=$ASAN_OPTIONS:fast_unwind_on_malloc=0
fi
run_client() {
    env -u DISPLAY -u WAYLAND_SOCKET XDG_RUNTIME_DIR="$dir" WAYLAND_DISPLAY="$socket" \
        "${client_seat[@]}" \
        QT_QPA_PLATFORM=wayland QT_IM_MODULE=compose "$@" </dev/null 2>&1 | tee "$dir/client.log"
    return "${PIPESTATUS[0]}"
}
status=0
run_client "$@" || status=$?
# Debian 12's Qt Wayland client (6.4) can abort in its frame-event thread as
# a window goes: the thread dispatches an event for a proxy the main thread
# has just destroyed (a race fixed in later Qt). That abort, and only that,
# is not the command's doing: it runs once more, and says so.
if ((status != 0)) && kill -0 "$weston" 2>/dev/null &&
    grep -q "wl_proxy_unref: Assertion \`proxy->refcount > 0' failed" "$dir/client.log"; then
    echo "with_wayland: Qt's Wayland client aborted in its own frame-event thread (a race in" \
        "Qt 6.4, not in the command); running the command once more" >&2
    status=0
    run_client "$@" || status=$?
fi
if ! kill -0 "$weston" 2>/dev/null; then
    echo "with_wayland: the compositor ended while the command ran" >&2
    ((status != 0)) || status=1
fi
if ((status != 0)) && [[ -s $dir/weston.log ]]; then
    echo "with_wayland: what the compositor reported:" >&2
    cat "$dir/weston.log" >&2
fi
exit "$status"
