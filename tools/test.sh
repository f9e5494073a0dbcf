#!/usr/bin/env bash
# Sets everything up, then builds and runs every test: once in the development
# build and once under AddressSanitizer and UndefinedBehaviorSanitizer.
#
# Most tests spend their time waiting for a print server, a display or a
# deadline of the program's, not computing: ctest runs several at once, each
# with a print server, display and compositor of its own. A build never runs
# beside the tests: a compositor starved by a compiler hands the keyboard out
# too late for the keyboard tests to mean anything.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${QUILLMERE_TEST_JOBS:-5}
started=$SECONDS
step() { printf '== %s (%d s in)\n' "$1" $((SECONDS - started)); }
tools/setup.sh
status=0
for preset in dev asan; do
    step "$preset build"
    tools/build.sh "$preset"
    step "$preset tests"
    ctest --preset "$preset" -j "$jobs" || status=1
done
step "done"
exit $status
