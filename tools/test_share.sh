#!/usr/bin/env bash
# Runs one share of a test program's rows, so that the shares of a long test
# run side by side, each in a process of its own with its own print server.
#   test_share.sh K N PROGRAM [ARGUMENTS...]
# The program's rows, as it lists them itself, are dealt out in turn over N
# shares; share K (counted from 0) runs. Every row falls in exactly one share,
# whatever rows are added or renamed, and the long rows that stand together
# in a table are spread over the shares.
set -euo pipefail
(($# >= 3)) || { echo "usage: test_share.sh K N PROGRAM [ARGUMENTS...]" >&2; exit 2; }
share=$1
shares=$2
program=$3
shift 3
((share >= 0 && share < shares)) || { echo "test_share: share $share of $shares?" >&2; exit 2; }

# Each line is "Class function" or "Class function tag", the tag perhaps with
# spaces in it.
listing=$("$program" -datatags 2>/dev/null) ||
    { echo "test_share: $program could not list its rows" >&2; exit 1; }
rows=()
index=0
while IFS= read -r line; do
    [[ $line == tst_* ]] || continue
    rest=${line#* }
    function=${rest%% *}
    if [[ $rest == *' '* ]]; then
        row="$function:${rest#* }"
    else
        row=$function
    fi
    ((index++ % shares == share)) && rows+=("$row")
done <<<"$listing"
((${#rows[@]} > 0)) || { echo "test_share: share $share of $shares holds no row"; exit 0; }
exec "$program" "$@" "${rows[@]}"
