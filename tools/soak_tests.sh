#!/usr/bin/env bash
# Runs chosen tests many times over while every core is kept busy, and says how
# many runs of each passed: a test that races a print server, a timer, a window
# manager or a compositor is trusted only once it passes here.
#
#   soak_tests.sh [-n RUNS] [-p PRESET] [-j JOBS] [-l LOADERS] REGEX...
#
#   -n RUNS     how many times each test runs (10)
#   -p PRESET   the build whose tests run, dev or asan (dev); it must be built
#   -j JOBS     how many tests ctest runs at once, as tools/test.sh does (1)
#   -l LOADERS  how many busy loops keep the cores busy (one a core); 0 for none
#   REGEX       tests to run, as ctest -R takes them; each is matched whole
#
# Every busy loop is started by this script and ended by it, however it ends.
# The log of each failed run is kept in build/PRESET/soak/.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=10
preset=dev
jobs=1
loaders=$(nproc)
while getopts n:p:j:l: option; do
    case $option in
    n) runs=$OPTARG ;;
    p) preset=$OPTARG ;;
    j) jobs=$OPTARG ;;
    l) loaders=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
(($# > 0)) || { echo "usage: soak_tests.sh [-n RUNS] [-p PRESET] [-j JOBS] [-l LOADERS] REGEX..." >&2; exit 2; }
[[ -f build/$preset/CTestTestfile.cmake ]] ||
    { echo "soak_tests: build/$preset is not built; run tools/build.sh $preset first" >&2; exit 2; }

pattern="^($(IFS='|'; echo "$*"))\$"
logs=build/$preset/soak
rm -rf "$logs"
mkdir -p "$logs"

busy=()
stop_load() {
    local pid
    for pid in "${busy[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${busy[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    busy=()
}
trap stop_load EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
for _ in $(seq "$loaders"); do
    # A loop of the shell's own: nothing to install, and it dies with its pid.
    bash -c 'while :; do :; done' &
    busy+=($!)
done

declare -A passed=() failed=()
names=()
for run in $(seq "$runs"); do
    log=$logs/run-$run.log
    ctest --preset "$preset" -R "$pattern" -j "$jobs" --output-on-failure >"$log" 2>&1 || true
    # ctest's own line for each test: "  3/12 Test  #7: name ....   Passed   1.23 sec"
    while read -r name result; do
        if [[ -z ${passed[$name]+x} ]]; then
            names+=("$name")
            passed[$name]=0
            failed[$name]=0
        fi
        if [[ $result == Passed ]]; then
            passed[$name]=$((passed[$name] + 1))
        else
            failed[$name]=$((failed[$name] + 1))
        fi
    done < <(sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) \.*[* ]*([A-Za-z]+).*/\1 \2/p' "$log")
    grep -qE '(Failed|Timeout|Exception|Not Run)' "$log" || rm -f "$log"
    echo "soak: run $run of $runs done with $loaders busy loops"
done
stop_load

status=0
((${#names[@]} > 0)) || { echo "soak: no test matched $pattern" >&2; exit 1; }
for name in "${names[@]}"; do
    total=$((passed[$name] + failed[$name]))
    printf 'soak: %-40s %2d of %2d passed\n' "$name" "${passed[$name]}" "$total"
    ((passed[$name] == runs && total == runs)) || status=1
done
((status == 0)) || echo "soak: the logs of the failed runs are in $logs"
exit $status
