#!/usr/bin/env bash
# qnd-host end to end: a clean body comes back byte for byte, the EICAR test string as the
# 403 block page.
set -euo pipefail
host=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

for i in $(seq 1 3000); do echo "clean line $i of a plain text body"; done > "$work/clean.txt"
"$host" --url http://example.test/clean.txt --type text/plain --body "$work/clean.txt" \
    > "$work/clean.out" || fail "clean run exited with $?"
cmp -s "$work/clean.txt" "$work/clean.out" || fail "the clean body changed on its way"

# Put together here so that no file holds the whole test string.
printf '%s%s' 'X5O!P%@AP[4\PZX54(P^)7CC)7}$EICAR-STANDARD-' 'ANTIVIRUS-TEST-FILE!$H+H*' |
    "$host" --include --url http://example.test/eicar.com --type application/octet-stream \
    > "$work/eicar.out" || fail "EICAR run exited with $?"
head -n 1 "$work/eicar.out" | grep -q '^HTTP/1.1 403' || fail "no 403 for the EICAR body"
grep -q 'EICAR-Test-File' "$work/eicar.out" || fail "the block page does not name the threat"
grep -q 'http://example.test/eicar.com' "$work/eicar.out" || fail "the block page lacks the URL"
echo "ok"
