#!/usr/bin/env bash
# Makes sure the desktop has a default printer, so that a newcomer can print a
# will on a machine with none: where no default printer exists, it installs
# CUPS with its PDF printer, starts the print server if it is not running, and
# makes the PDF printer the default. A default printer that exists is never
# changed. Run as root.
set -euo pipefail

has_default() { lpstat -d 2>/dev/null | grep -q '^system default destination:'; }
server_runs() { lpstat -r 2>/dev/null | grep -q 'is running'; }

# A personal or remote default (CUPS_SERVER, ~/.cups/lpoptions) counts too.
if command -v lpstat >/dev/null && server_runs && has_default; then
    exit 0
fi

packages=(cups cups-client printer-driver-cups-pdf)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$' ||
        missing+=("$package")
done
if ((${#missing[@]})); then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if ! server_runs; then
    /usr/sbin/cupsd
    for _ in $(seq 50); do
        server_runs && break
        sleep 0.1
    done
fi
if has_default; then
    exit 0
fi

if ! lpstat -p PDF >/dev/null 2>&1; then
    model=$(lpinfo -m 2>/dev/null | awk '/CUPS-PDF/ {print $1; exit}')
    lpadmin -p PDF -E -v cups-pdf:/ -m "${model:-lsb/usr/cups-pdf/CUPS-PDF_opt.ppd}" 2> >(grep -v deprecated >&2)
fi
lpadmin -d PDF
# The program asks for the default as lpstat does: a personal default in
# ~/.cups/lpoptions, LPDEST or PRINTER comes before the system's.
if has_default; then
    echo "setup: there was no default printer; the PDF printer \"PDF\" is now the default (each will goes to a PDF file in ~/PDF)."
else
    named=${LPDEST:-${PRINTER:-$(awk '$1 == "Default" { print $2 }' ~/.cups/lpoptions 2>/dev/null | tail -n 1)}}
    echo "setup: the PDF printer \"PDF\" is now the system's default printer, but your own settings" >&2
    echo "name another default${named:+, \"$named\"}, which does not exist, so the program will find no" >&2
    echo "default printer. Run 'lpoptions -d PDF' as the user who prints (it rewrites the Default line" >&2
    echo "of ~/.cups/lpoptions), and unset LPDEST and PRINTER if they are set." >&2
fi
