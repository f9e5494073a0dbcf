#!/usr/bin/env bash
# Runs a command under a window manager on the X display in DISPLAY (one that
# tools/with_display.sh started), and stops the window manager afterwards.
#   with_window_manager.sh COMMAND [ARGUMENTS...]
#
# The window manager is openbox with its stock settings, none of the user's:
# it decorates the windows, hands out the keyboard between them and keeps
# dialogs over their windows, as a desktop's window manager does.
set -euo pipefail
(($# > 0)) || { echo "usage: with_window_manager.sh COMMAND [ARGUMENTS...]" >&2; exit 2; }
[[ -n ${DISPLAY:-} ]] || { echo "with_window_manager: no X display in DISPLAY" >&2; exit 2; }

dir=$(mktemp -d)
openbox=
stop() {
    if [[ -n $openbox ]]; then
        kill "$openbox" 2>/dev/null || true
        wait "$openbox" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap stop EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# openbox runs its start-up command once it manages the screen.
XDG_CONFIG_HOME=$dir/config openbox --sm-disable --startup "touch $dir/ready" \
    </dev/null >"$dir/openbox.log" 2>&1 &
openbox=$!
for _ in $(seq 600); do
    [[ -e $dir/ready ]] && break
    kill -0 "$openbox" 2>/dev/null || break
    sleep 0.05
done
if [[ ! -e $dir/ready ]] || ! kill -0 "$openbox" 2>/dev/null; then
    echo "with_window_manager: openbox did not start:" >&2
    cat "$dir/openbox.log" >&2
    exit 1
fi

status=0
"$@" || status=$?
exit "$status"
