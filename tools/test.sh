#!/usr/bin/env bash
# Sets everything up, then builds and runs every test: once in the development
# build and once under AddressSanitizer and UndefinedBehaviorSanitizer.
#
# Most tests spend their time waiting for a print server, a display or a
# deadline of the program's, not computing: ctest runs several at once, each
# with a print server, display and compositor of its own, and the sanitizer
# build is compiled while the development build's tests run. Every test is
# made to hold on a machine that busy (tools/soak_tests.sh proves it).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${QUILLMERE_TEST_JOBS:-5}
started=$SECONDS
step() { printf '== %s (%d s in)\n' "$1" $((SECONDS - started)); }

tools/setup.sh
step "dev build"
tools/build.sh dev

step "asan build, beside the dev tests"
mkdir -p build
asan_log=build/asan-build.log
# In a process group of its own, so that the whole build stops with this script.
setsid tools/build.sh asan >"$asan_log" 2>&1 &
asan_build=$!
trap 'kill -- -"$asan_build" 2>/dev/null || true' EXIT

status=0
step "dev tests"
ctest --preset dev -j "$jobs" || status=1

step "waiting for the asan build"
asan_status=0
wait "$asan_build" || asan_status=$?
trap - EXIT
tail -n 3 "$asan_log"
if ((asan_status != 0)); then
    cat "$asan_log"
    echo "test.sh: the asan build failed" >&2
    exit 1
fi

step "asan tests"
ctest --preset asan -j "$jobs" || status=1
step "done"
exit $status
