#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the program
# needs. Does nothing when they are all there already. Run as root.
set -euo pipefail

packages=(
    # build
    cmake g++ ninja-build
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libcups2-dev libxcb1-dev
    # the faces the windows and the printed will ask for: Liberation Mono,
    # Serif and Sans are metric-compatible with Courier New, Times New Roman
    # and Arial
    fonts-liberation2 fontconfig
    # the fixed-pitch faces a Debian desktop most often has, which the will
    # falls back on without Liberation Mono; Noto Sans Mono also becomes the
    # desktop's monospace alias, as it is on many desktops, so that the tests
    # meet the fonts users have
    fonts-noto-mono
    # faces for names in any script, and emoji, where the body face has no
    # glyph: Noto's core faces cover the living alphabets and abugidas (Greek,
    # Cyrillic, Armenian, Georgian, Hebrew, Arabic, the Indic scripts, Thai,
    # Lao, Khmer, Ethiopic, Cherokee, Canadian syllabics and more), its CJK
    # faces Chinese, Japanese and Korean
    fonts-dejavu-core fonts-droid-fallback fonts-noto-color-emoji
    fonts-noto-core fonts-noto-cjk
    # the word processor that opens the affidavit
    libreoffice-writer
    # printing, and reading back what was printed
    cups cups-client cups-bsd cups-filters poppler-utils mupdf-tools
    # Qt's SVG image plugin, which many desktops have: it draws pictures
    # from further files, and the tests meet it as users' help viewers do
    libqt6svg6
    # a display for screenshots and end-to-end runs
    xvfb xauth xdotool
    # a window manager, for the runs that check where the keyboard goes when
    # a window manager hands it out between the program's windows
    openbox
    # Wayland: Qt's plugin for it, and a compositor that runs without a screen
    # for the window tests
    qt6-wayland weston
    # the accessibility test listens to the program as a screen reader does:
    # a private D-Bus session bus (dbus-daemon, dbus-send), the AT-SPI bus
    # launcher and registry, and Debian's Python bindings for the bus, which
    # only Debian's own python3 loads
    dbus-daemon dbus-bin at-spi2-core python3 python3-pyatspi gir1.2-atspi-2.0
    # packaging and checking the desktop entry and metadata
    dpkg-dev desktop-file-utils appstream
)

# One question to the package database for all of them: asked one by one,
# they took most of a second start of the program.
declare -A installed=()
while read -r package status; do
    [[ $status == "install ok installed" ]] && installed[$package]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for package in "${packages[@]}"; do
    [[ -n ${installed[$package]:-} ]] || missing+=("$package")
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
    echo "setup: these packages are missing and installing them needs root: ${missing[*]}" >&2
    exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
