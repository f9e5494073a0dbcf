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
# ImageMagick does the colour reduction and writes an uncompressed 8-bit BMP3;
# the RLE8 compression is done below, because ImageMagick 6's own RLE8 writer
# encodes each row's padding bytes as pixels (448 per row for a 446 wide image),
# which strict decoders reject.
"$CONVERT" "$TMP/bg.png" -background black -alpha remove -alpha off \
    -dither None -colors 256 -type Palette \
    -compress None "BMP3:$TMP/bg-raw.bmp"

# RLE8 encoder (encoded runs, absolute runs, end of line, end of bitmap);
# it decodes its own output again and checks it against the source pixels.
perl - "$TMP/bg-raw.bmp" "$TMP/bg.bmp" <<'PERL'
use strict; use warnings;
my ($in, $out) = @ARGV;
open(my $fh, '<:raw', $in) or die "$in: $!\n";
my $bmp = do { local $/; <$fh> }; close $fh;
die "not a BMP\n" unless substr($bmp, 0, 2) eq 'BM';
my $off = unpack('V', substr($bmp, 10, 4));
my ($hsz, $w, $h, $planes, $bpp, $comp) = unpack('V l< l< v v V', substr($bmp, 14, 20));
die "need a 40-byte header, 8 bpp, uncompressed, bottom-up\n"
    unless $hsz == 40 && $bpp == 8 && $comp == 0 && $h > 0 && $w > 0;
my $stride = ($w + 3) & ~3;
my $rle = '';
for my $y (0 .. $h - 1) {                      # file order: bottom row first
    my @px = unpack('C*', substr($bmp, $off + $y * $stride, $w));
    my $i = 0;
    while ($i < $w) {
        my $run = 1;
        $run++ while $i + $run < $w && $run < 255 && $px[$i + $run] == $px[$i];
        if ($run >= 3) { $rle .= pack('CC', $run, $px[$i]); $i += $run; next; }
        # literal stretch: up to the next run of three equal pixels
        my $j = $i;
        while ($j < $w && $j - $i < 255) {
            last if $j + 2 < $w && $px[$j] == $px[$j + 1] && $px[$j] == $px[$j + 2];
            $j++;
        }
        my $n = $j - $i;
        if ($n >= 3) {
            $rle .= pack('CC', 0, $n) . pack('C*', @px[$i .. $j - 1]);
            $rle .= "\0" if $n & 1;            # absolute runs are padded to 16 bits
        } else {                               # 1 or 2 pixels: encoded mode
            $rle .= pack('CC', 1, $px[$_]) for $i .. $j - 1;
        }
        $i = $j;
    }
    $rle .= $y < $h - 1 ? pack('CC', 0, 0) : pack('CC', 0, 1);   # end of line / of bitmap
}
# decode the stream again, strictly, and compare with the source pixels
{
    my ($p, $x, $y, $img) = (0, 0, 0, '');
    my $row = '';
    while (1) {
        die "RLE8 stream overrun\n" if $p + 2 > length $rle;
        my ($a, $b) = unpack('CC', substr($rle, $p, 2)); $p += 2;
        if ($a) { die "run crosses row end\n" if $x + $a > $w; $row .= chr($b) x $a; $x += $a; next; }
        if ($b >= 3) {
            die "literal crosses row end\n" if $x + $b > $w;
            $row .= substr($rle, $p, $b); $x += $b; $p += $b + ($b & 1); next;
        }
        die "delta escape not expected\n" if $b == 2;
        die "short row $y\n" unless $x == $w;
        $img .= $row; $row = ''; $x = 0; $y++;
        last if $b == 1;
    }
    die "stream ended after $y rows\n" unless $y == $h && $p == length $rle;
    my $src = join '', map { substr($bmp, $off + $_ * $stride, $w) } 0 .. $h - 1;
    die "decoded pixels differ from source\n" unless $img eq $src;
}
my $head = substr($bmp, 0, $off);
substr($head, 2, 4)  = pack('V', $off + length $rle);   # file size
substr($head, 30, 4) = pack('V', 1);                    # BI_RLE8
substr($head, 34, 4) = pack('V', length $rle);          # image size
open(my $oh, '>:raw', $out) or die "$out: $!\n";
print $oh $head, $rle; close $oh or die "$out: $!\n";
PERL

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
