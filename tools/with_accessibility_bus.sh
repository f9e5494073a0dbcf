#!/usr/bin/env bash
# Runs a command with an accessibility bus of its own, as a desktop with a
# screen reader has one, and stops it afterwards.
#   with_accessibility_bus.sh COMMAND [ARGUMENTS...]
#
# A private D-Bus session bus, the AT-SPI bus launcher on it (which starts
# the accessibility bus) and the AT-SPI registry on that bus: Qt programs
# started by the command find the accessibility bus through the session bus,
# and assistive technology the same way. Nothing of the
# machine's or the user's own buses, desktop settings or runtime folder is
# used: the buses' sockets lie in a folder of this run, and GSettings keeps
# its settings in memory, so no stored desktop setting turns accessibility
# off.
set -euo pipefail
(($# > 0)) || { echo "usage: with_accessibility_bus.sh COMMAND [ARGUMENTS...]" >&2; exit 2; }

dir=$(mktemp -d)
chmod 0700 "$dir"
session=
launcher=
registry=
stop() {
    local pid
    # The launcher ends the accessibility bus it started.
    for pid in $registry $launcher $session; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in $registry $launcher $session; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$dir"
}
trap stop EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

fail() {
    echo "with_accessibility_bus: $1" >&2
    cat "$dir"/*.log >&2 2>/dev/null || true
    exit 1
}

# Waits up to 30 s for a command to succeed while the process named lives.
wait_for() {
    local pid=$1
    shift
    for _ in $(seq 600); do
        "$@" >/dev/null 2>&1 && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}

# The launcher puts the accessibility bus's socket in its runtime folder,
# one of this run's: the command keeps its own (a Wayland compositor's socket
# is there). The desktop settings the buses and the command read are kept in
# memory, and start from their defaults.
mkdir -m 0700 "$dir/runtime" "$dir/config"
bus_env=(XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/config")
export GSETTINGS_BACKEND=memory
unset AT_SPI_BUS_ADDRESS NO_AT_BRIDGE QT_ACCESSIBILITY

env "${bus_env[@]}" dbus-daemon --session --nofork --address="unix:path=$dir/session-bus" \
    --print-address=3 3>"$dir/session-address" >"$dir/session.log" 2>&1 &
session=$!
wait_for "$session" test -s "$dir/session-address" || fail "the session bus did not start"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$dir/session-address")
export DBUS_SESSION_BUS_ADDRESS

env "${bus_env[@]}" /usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 </dev/null \
    >"$dir/launcher.log" 2>&1 &
launcher=$!
address_of_bus() {
    dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >"$dir/a11y-address" 2>/dev/null && [[ -s $dir/a11y-address ]]
}
wait_for "$launcher" address_of_bus || fail "the accessibility bus did not start"
# Left out of the command's environment: Qt 6.4 given the address there
# connects to the bus but never turns its bridge on.
a11y_bus=$(tr -d ' \n' <"$dir/a11y-address")

# Started here rather than when first asked for, so that it is stopped here
# too, and so that it asks no session manager to look after it.
env "${bus_env[@]}" AT_SPI_BUS_ADDRESS="$a11y_bus" /usr/libexec/at-spi2-registryd </dev/null >"$dir/registry.log" 2>&1 &
registry=$!
registered() {
    dbus-send --bus="$a11y_bus" --print-reply=literal --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner string:org.a11y.atspi.Registry |
        grep -q true
}
wait_for "$registry" registered || fail "the accessibility registry did not start"

# Qt's bridge to the bus is on whatever the desktop's setting says.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

status=0
"$@" || status=$?
exit "$status"
