#!/usr/bin/env bash
# Sets everything up, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/setup_printer.sh
tools/build.sh dev
exec build/dev/program/quillmere96
