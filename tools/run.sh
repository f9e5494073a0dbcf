#!/usr/bin/env bash
# Sets everything up, builds the program and starts it.
#
# Only the program, its help viewer and the files delivered beside them are
# built, in build/program of their own: the tests and benchmarks take most of
# a full build's time and the program does not need them (tools/test.sh builds
# those). The times below were measured on a two-core machine.
set -euo pipefail
cd "$(dirname "$0")/.."

preset=program
build_dir=build/$preset
program=$build_dir/program/quillmere96

say() { printf 'run: %s\n' "$*"; }

say "checking the Debian packages (a second; installing missing ones, the first time, takes several minutes)"
tools/setup.sh

say "checking for a default printer (a second; setting one up, the first time, about twenty seconds)"
tools/setup_printer.sh

# Once configured, the build reconfigures itself when a CMakeLists.txt changes;
# only a change of the presets needs configuring again from here. Skipping it
# keeps a second start quick. CMake leaves its own files untouched when nothing
# in them changes, so a stamp of our own says when the presets were last read.
stamp=$build_dir/presets-read
if [[ ! -f $build_dir/build.ninja || ! -f $stamp || CMakePresets.json -nt $stamp ]]; then
    say "configuring the build in $build_dir (a few seconds)"
    cmake --preset "$preset" >/dev/null
    touch "$stamp"
fi

if [[ -x $program ]]; then
    say "bringing the program up to date (a second; longer only if the sources changed)"
else
    say "building the program (about two minutes on two cores, the first time; [n/N] counts the steps)"
fi
cmake --build --preset "$preset"

say "starting $program"
exec "$program"
