#!/usr/bin/env bash
# Compiles everything (tests and benchmarks included) in each build type the suite does not run
# in, so that the warnings of optimised builds, which are errors too, are met before a user
# meets them. Each type builds in build-<type>/ (lower case).
#   scripts/build-types.sh                   Release, RelWithDebInfo and MinSizeRel
#   scripts/build-types.sh Release [...]     only those
# CMAKE_BUILD_PARALLEL_LEVEL, when set, bounds the jobs (else one a core).
set -euo pipefail
cd "$(dirname "$0")/.."

types=("$@")
if ((${#types[@]} == 0)); then
    types=(Release RelWithDebInfo MinSizeRel)
fi
for type in "${types[@]}"; do
    case $type in
        Debug | Release | RelWithDebInfo | MinSizeRel) ;;
        *)
            echo "build-types.sh: unknown build type $type (Debug, Release, RelWithDebInfo or MinSizeRel)" >&2
            exit 2
            ;;
    esac
done
for type in "${types[@]}"; do
    build_dir=build-${type,,}
    echo "== $type in $build_dir"
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
    cmake --build "$build_dir" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
done
