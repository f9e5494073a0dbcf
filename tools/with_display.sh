#!/usr/bin/env bash
# Runs a command on a virtual X display of its own, and stops that display
# afterwards, waiting until it is gone.
#   with_display.sh COMMAND [ARGUMENTS...]
#
# The X server picks a free display number itself (-displayfd) and reports it
# once it accepts connections, so two of these never race for one number, and
# a display that some other X server on the machine holds is never taken.
# Only clients with the display's cookie may connect.
set -euo pipefail
(($# > 0)) || { echo "usage: with_display.sh COMMAND [ARGUMENTS...]" >&2; exit 2; }

dir=$(mktemp -d)
xvfb=
stop() {
    if [[ -n $xvfb ]]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap stop EXIT

# One cookie for whichever display number the server takes: an entry of the
# wildcard family with no display number matches them all.
auth=$dir/Xauthority
cookie_name_hex=4d49542d4d414749432d434f4f4b49452d31 # MIT-MAGIC-COOKIE-1
: >"$auth"
printf 'ffff 0000  0000  0012 %s 0010 %s\n' "$cookie_name_hex" "$(mcookie)" |
    xauth -q -f "$auth" nmerge -

# -noreset: by default the server starts afresh whenever its last client
# disconnects, dropping every client still setting up its connection; the
# tests poll the display with short-lived clients while the program starts.
Xvfb -displayfd 3 -nolisten tcp -noreset -auth "$auth" -screen 0 1280x1024x24 \
    3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
for _ in $(seq 600); do
    [[ -s $dir/display ]] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.05
done
display=$(tr -dc 0-9 <"$dir/display")
if [[ -z $display ]] || ! kill -0 "$xvfb" 2>/dev/null; then
    echo "with_display: the virtual display did not start:" >&2
    cat "$dir/xvfb.log" >&2
    exit 1
fi

status=0
DISPLAY=:$display XAUTHORITY=$auth "$@" || status=$?
if ! kill -0 "$xvfb" 2>/dev/null; then
    echo "with_display: the virtual display :$display ended while the command ran" >&2
    ((status != 0)) || status=1
fi
if ((status != 0)) && [[ -s $dir/xvfb.log ]]; then
    echo "with_display: what the virtual display :$display reported:" >&2
    cat "$dir/xvfb.log" >&2
fi
exit "$status"
