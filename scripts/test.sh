#!/usr/bin/env bash
# Installs what the build needs (Debian 12), configures, builds and runs every test.
#   scripts/test.sh             normal build in build/
#   scripts/test.sh --sanitize  the same suite under AddressSanitizer + UBSan in build-sanitize/
#   scripts/test.sh --tsan      the same suite under ThreadSanitizer in build-tsan/
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL, when set, bound the jobs (else one a core).
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "usage: scripts/test.sh [--sanitize | --tsan]"
}
# One build per run: the sanitizers cannot share a process.
mode=normal
for argument in "$@"; do
    case $argument in
        --help | -h)
            usage
            exit 0
            ;;
        --sanitize | --tsan)
            if [[ $mode != normal && $mode != "$argument" ]]; then
                echo "test.sh: $mode and $argument cannot run together; run one after the other" >&2
                usage >&2
                exit 2
            fi
            mode=$argument
            ;;
        *)
            echo "test.sh: unknown option $argument" >&2
            usage >&2
            exit 2
            ;;
    esac
done

PACKAGES=(cmake ninja-build g++ g++-multilib pkg-config googletest libgtest-dev libgmock-dev
          clang-format libicu-dev libssl-dev libcurl4-openssl-dev libpugixml-dev
          libbenchmark-dev jq clang libclang-rt-dev)

missing=()
for package in "${PACKAGES[@]}"; do
    dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if ((${#missing[@]})); then
    if [[ $(id -u) -eq 0 ]]; then
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
    else
        echo "Missing packages. Run:"
        echo "  sudo apt-get install -y ${missing[*]}"
        exit 1
    fi
fi

build_dir=build
options=()
if [[ $mode == --sanitize ]]; then
    build_dir=build-sanitize
    options+=(-DQND_SANITIZE=ON)
    # The leak checker's records of the dynamic TLS of libraries that were loaded and closed
    # again are unreliable (it crashes reading them at exit), so it does not take them.
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
elif [[ $mode == --tsan ]]; then
    build_dir=build-tsan
    options+=(-DQND_TSAN=ON)
    export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
fi

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${options[@]}"
cmake --build "$build_dir" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
ctest --test-dir "$build_dir" -j"${CTEST_PARALLEL_LEVEL:-$(nproc)}" --output-on-failure --timeout 120
