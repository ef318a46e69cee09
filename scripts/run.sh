#!/usr/bin/env bash
# Builds what is missing, then runs the system end to end: qnd-host installs the component with
# the stand-in engine in a fresh folder and passes one HTTP response through its filter.
#   scripts/run.sh --url http://example.test/file --type application/octet-stream < file
# (qnd-host --help lists its options)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$root/build"
if [[ ! -f $build_dir/build.ninja ]]; then
    cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug >&2
fi
cmake --build "$build_dir" --target qnd-host >&2
exec "$build_dir/outside/host/cli/qnd-host" "$@"
