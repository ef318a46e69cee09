#!/usr/bin/env bash
# Compiles every header that defines a host boundary record as 32-bit code, so the
# static_asserts that pin the 32-bit sizes and offsets are really checked.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t headers < <(git ls-files 'framework/host/*.h' 'outside/*.h' 'interfaces/engine/*.h' 'scanner/engine/*.h' 'scanner/scripting/ScanResultRecord.h')
for header in "${headers[@]}"; do
    echo "#include \"$header\"" | g++ -m32 -std=c++20 -fsyntax-only -Wall -Wextra -Werror -I. -x c++ -
done
echo "32-bit check: ${#headers[@]} headers compiled"
