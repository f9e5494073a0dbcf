#!/usr/bin/env bash
# Sets everything up, then builds and runs every test: once in the development
# build and once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
status=0
for preset in dev asan; do
    echo "== $preset build"
    tools/build.sh "$preset"
    echo "== $preset tests"
    ctest --preset "$preset" || status=1
done
exit $status
