#!/usr/bin/env bash
# Builds the Debian package, installs it into a fresh root, checks what it
# puts where, validates its desktop entry and AppStream metadata, has the word
# processor read the installed affidavit against the form the program prints
# from, then starts the installed program from another directory and prints
# one will to a test print server.
#   installed_package.sh BUILD_DIR END_TO_END_TEST WITH_DISPLAY AFFIDAVIT_TEST
set -euo pipefail
build=$(realpath "$1")
end_to_end=$(realpath "$2")
with_display=$(realpath "$3")
affidavit_test=$(realpath "$4")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
package=$(ls "$work"/package/quillmere96_*.deb)
root=$work/root
dpkg-deb -x "$package" "$root"

for file in usr/bin/quillmere96 \
    usr/lib/quillmere96/quillmere96 usr/lib/quillmere96/quillmere96-help \
    usr/lib/quillmere96/qmr96.rle usr/lib/quillmere96/affid.doc usr/lib/quillmere96/QMR95HLP.hlp \
    usr/share/applications/org.quillmere.Quillmere96.desktop \
    usr/share/metainfo/org.quillmere.Quillmere96.metainfo.xml \
    usr/share/icons/hicolor/48x48/apps/quillmere96.png \
    usr/share/icons/hicolor/128x128/apps/quillmere96.png \
    usr/share/icons/hicolor/256x256/apps/quillmere96.png \
    usr/share/icons/hicolor/scalable/apps/quillmere96.svg; do
    [[ -e $root/$file ]] || { echo "installed_package: $file is missing from the package" >&2; exit 1; }
done
dpkg-deb -f "$package" Depends | grep -q 'libqt6widgets6' ||
    { echo "installed_package: the package does not depend on the Qt libraries" >&2; exit 1; }
desktop-file-validate "$root/usr/share/applications/org.quillmere.Quillmere96.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.quillmere.Quillmere96.metainfo.xml" >/dev/null

# The installed affidavit opens in the word processor and says what the
# program prints.
QUILLMERE_AFFIDAVIT_DOC=$root/usr/lib/quillmere96/affid.doc \
    "$affidavit_test" theDeliveredFormSaysWhatTheProgramPrints >/dev/null ||
    { echo "installed_package: the installed affid.doc does not say what the program prints" >&2; exit 1; }

# The installed program, started through its launcher from elsewhere, prints.
cd "$work"
QUILLMERE_PROGRAM=$root/usr/bin/quillmere96 \
    "$with_display" "$end_to_end" "printsEveryWill:Will6 on A4"
echo "installed_package: $(basename "$package") installs, validates and prints"
