#!/usr/bin/env bash
# The scripts refuse what they cannot run, with a message and before they build anything, and
# their help exits 0.
set -uo pipefail
root=$1
failures=0

# script, arguments, exit status, a line the output holds
cases=(
    "test.sh|--bogus|2|test.sh: unknown option --bogus"
    "test.sh|--tsan --sanitize|2|test.sh: --tsan and --sanitize cannot run together; run one after the other"
    "test.sh|--sanitize --tsan|2|test.sh: --sanitize and --tsan cannot run together; run one after the other"
    "test.sh|--sanitize extra|2|test.sh: unknown option extra"
    "test.sh|--help|0|usage: scripts/test.sh [--sanitize | --tsan]"
    "build-types.sh|Fast|2|build-types.sh: unknown build type Fast (Debug, Release, RelWithDebInfo or MinSizeRel)"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r script arguments expected line <<<"$entry"
    # shellcheck disable=SC2086 # the arguments are split on purpose
    output=$("$root/scripts/$script" $arguments 2>&1)
    status=$?
    if [[ $status != "$expected" ]] || ! grep -qxF -- "$line" <<<"$output"; then
        echo "FAIL: $script $arguments exited $status (expected $expected) with:" >&2
        echo "$output" >&2
        failures=$((failures + 1))
    fi
done
((failures == 0)) && echo "ok"
