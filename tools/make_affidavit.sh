#!/usr/bin/env bash
# Regenerate assets/affid.doc (Word 97 .doc) from the editable source
# assets/affidavit/affidavit.fodt (Flat ODF text) with LibreOffice.
# The program prints the affidavit from that same source, built into it: run
# this after every change of the form's words, so that the delivered form
# says what the program prints (the affidavit test reads both).
#
# Usage: tools/make_affidavit.sh        (from any directory)
#
# Needs: soffice (Debian package libreoffice-writer).
# Runs LibreOffice headless with a throw-away HOME and user profile, so it
# neither litters the caller's home nor clashes with a LibreOffice that is
# already running.  Running it again simply rebuilds the same document.
set -euo pipefail

script_dir="$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)"
repo_root="$(cd -- "$script_dir/.." && pwd)"
src="$repo_root/assets/affidavit/affidavit.fodt"
out="$repo_root/assets/affid.doc"

if [[ ! -f "$src" ]]; then
    echo "make_affidavit: source not found: $src" >&2
    exit 1
fi
if ! command -v soffice >/dev/null 2>&1; then
    echo "make_affidavit: soffice not found (apt-get install libreoffice-writer)" >&2
    exit 1
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/make_affidavit.XXXXXX")"
trap 'rm -rf -- "$work"' EXIT
mkdir -p "$work/home" "$work/profile" "$work/out"

# "MS Word 97" is LibreOffice's filter for the binary Word 97-2003 format.
if ! HOME="$work/home" soffice \
        "-env:UserInstallation=file://$work/profile" \
        --headless --norestore --nologo --nodefault --nolockcheck \
        --convert-to 'doc:MS Word 97' \
        --outdir "$work/out" "$src" >"$work/soffice.log" 2>&1; then
    cat "$work/soffice.log" >&2
    echo "make_affidavit: soffice failed" >&2
    exit 1
fi

result="$work/out/affidavit.doc"
if [[ ! -s "$result" ]]; then
    cat "$work/soffice.log" >&2
    echo "make_affidavit: soffice produced no output" >&2
    exit 1
fi

# A Word 97 .doc is an OLE2 compound file: it starts with D0 CF 11 E0 A1 B1 1A E1.
magic="$(head -c 8 -- "$result" | od -An -tx1 | tr -d ' \n')"
if [[ "$magic" != "d0cf11e0a1b11ae1" ]]; then
    echo "make_affidavit: output is not an OLE2 compound file (magic $magic)" >&2
    exit 1
fi

# Replace the target in one step so a failed run never leaves half a file.
cp -- "$result" "$out.tmp.$$"
mv -f -- "$out.tmp.$$" "$out"
echo "make_affidavit: wrote $out"
