#!/usr/bin/env bash
# Regenerates the Quillmere 96 artwork from the hand-written SVG sources:
#
#   assets/art/qmr96.svg        -> assets/qmr96.rle   (446x336 Windows BMP, v3 header,
#                                                       8-bit palette, RLE8 compressed)
#   assets/art/quillmere96.svg  -> assets/icons/quillmere96-{48,128,256}.png
#                                  assets/icons/quillmere96.svg
#
# Needs rsvg-convert (librsvg2-bin) and ImageMagick 6 (/usr/bin/convert, identify).
# Can be run from any directory; running it again gives the same files.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ART="$ROOT/assets/art"
ICONS="$ROOT/assets/icons"
CONVERT=/usr/bin/convert          # not the placeholder that may sit in /usr/local/bin

BG_SVG="$ART/qmr96.svg"
ICON_SVG="$ART/quillmere96.svg"
BG_OUT="$ROOT/assets/qmr96.rle"
BG_W=446
BG_H=336
BG_MAX_BYTES=150000               # must stay smaller than the uncompressed 8-bit image

die() { echo "make_art.sh: $*" >&2; exit 1; }

for tool in rsvg-convert identify; do
    command -v "$tool" >/dev/null 2>&1 || die "'$tool' not found (apt-get install librsvg2-bin imagemagick)"
done
[ -x "$CONVERT" ] || die "$CONVERT not found (apt-get install imagemagick)"
[ -f "$BG_SVG" ] || die "missing $BG_SVG"
[ -f "$ICON_SVG" ] || die "missing $ICON_SVG"

TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

# little-endian unsigned integer of $3 bytes at offset $2 of file $1
le() { od -An -t u"$3" -j "$2" -N "$3" --endian=little "$1" | tr -d ' '; }

# ---------------------------------------------------------------- background
rsvg-convert -w "$BG_W" -h "$BG_H" -f png -o "$TMP/bg.png" "$BG_SVG"
# No dithering: the artwork is made of smooth shapes, an adaptive 256 colour
# palette keeps it clean, and undithered pixels compress well with RLE8.
"$CONVERT" "$TMP/bg.png" -background black -alpha remove -alpha off \
    -dither None -colors 256 -type Palette \
    -compress RLE "BMP3:$TMP/bg.bmp"

# verify the result before installing it
[ "$(head -c 2 "$TMP/bg.bmp")" = "BM" ]  || die "background is not a BMP file"
[ "$(le "$TMP/bg.bmp" 14 4)" = 40 ]      || die "background BMP header is not version 3 (40 bytes)"
[ "$(le "$TMP/bg.bmp" 18 4)" = "$BG_W" ] || die "background width is not $BG_W"
[ "$(le "$TMP/bg.bmp" 22 4)" = "$BG_H" ] || die "background height is not $BG_H (bottom-up)"
[ "$(le "$TMP/bg.bmp" 28 2)" = 8 ]       || die "background is not 8 bits per pixel"
[ "$(le "$TMP/bg.bmp" 30 4)" = 1 ]       || die "background is not RLE8 compressed"
[ "$(identify -format '%[compression]' "$TMP/bg.bmp")" = RLE ] || die "identify does not report RLE"
size=$(stat -c %s "$TMP/bg.bmp")
[ "$size" -lt "$BG_MAX_BYTES" ] || die "background is too large ($size bytes)"
mv -f "$TMP/bg.bmp" "$BG_OUT"
echo "wrote ${BG_OUT#"$ROOT"/} ($size bytes, ${BG_W}x${BG_H}, 8-bit palette, RLE8)"

# ---------------------------------------------------------------- icons
mkdir -p "$ICONS"
for px in 48 128 256; do
    out="$ICONS/quillmere96-$px.png"
    rsvg-convert -w "$px" -h "$px" -f png -o "$TMP/icon.png" "$ICON_SVG"
    [ "$(identify -format '%wx%h' "$TMP/icon.png")" = "${px}x${px}" ] || die "bad icon size for $px"
    mv -f "$TMP/icon.png" "$out"
    echo "wrote ${out#"$ROOT"/}"
done
cp -f "$ICON_SVG" "$ICONS/quillmere96.svg"
echo "wrote assets/icons/quillmere96.svg"
