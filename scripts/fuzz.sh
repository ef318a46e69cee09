#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz/ and runs each for a while.
#   scripts/fuzz.sh [--time SECONDS] [--jobs N] [--seed N] [TARGET...]
# --time is per target (default 20), --jobs how many targets run at once (default 1), --seed fixes
# libFuzzer's random seed so that a short run tries the same inputs every time (default: a new
# seed each run); without names every target runs. Each target first replays the inputs kept in
# fuzz/regressions/<name>/. Any crash, leak, sanitizer report or time-out fails the run, and the
# input that caused it is printed with the command that replays it. Each target's line gives the
# peak resident size of its run, which stays flat however long it runs.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=20
jobs=1
seed_flags=()
targets=()
while (($#)); do
    case $1 in
        --time) seconds=$2; shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        --seed) seed_flags=(-seed="$2"); shift 2 ;;
        *) targets+=("$1"); shift ;;
    esac
done

if ! command -v clang++ >/dev/null; then
    echo "clang is missing: scripts/test.sh installs what the builds need"
    exit 1
fi
build_dir=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQND_FUZZ=ON >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target qnd_fuzz_all

if ((${#targets[@]} == 0)); then
    for source in fuzz/*.cpp; do
        name=${source##*/}
        name=${name%.cpp}
        [[ -x $build_dir/fuzz/fuzz_$name ]] && targets+=("$name")
    done
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# A figure of libFuzzer's final statistics in the log, or "?".
final_stat() {
    grep -m1 -o "stat::$1: *[0-9]*" "$2" | grep -o '[0-9]*$' || echo '?'
}

# One target: new inputs go to its corpus in the build folder, the kept seeds are read too.
run_target() {
    local name=$1
    local corpus=$build_dir/corpus/$name findings=$build_dir/findings/$name
    rm -rf "$findings"
    mkdir -p "$corpus" "$findings"
    # A target may give libFuzzer flags of its own in fuzz/<name>.flags. Those that run the
    # stand-in host's threads turn off the check for leaks, after each input and at exit:
    # LeakSanitizer's stop-the-world pass crashes now and then among many threads (a fault of
    # the run-time).
    local flags=()
    [[ -f fuzz/$name.flags ]] && read -r -a flags <"fuzz/$name.flags"
    local asan_options=$ASAN_OPTIONS
    if [[ " ${flags[*]} " == *" -detect_leaks=0 "* ]]; then
        asan_options=${asan_options/detect_leaks=1/detect_leaks=0}
    fi
    local log=$build_dir/fuzz-$name.log
    local kept=(fuzz/regressions/"$name"/*)
    if [[ -e ${kept[0]} ]] && ! ASAN_OPTIONS=$asan_options "$build_dir/fuzz/fuzz_$name" \
        "${flags[@]}" "${kept[@]}" >"$log" 2>&1; then
        echo "fuzz $name: FAILED on a kept input of fuzz/regressions/$name/; the end of $log:"
        tail -n 40 "$log"
        return 1
    fi
    local seeds=()
    for folder in fuzz/corpus/"$name" "$build_dir"/seeds/"$name"; do
        [[ -d $folder ]] && seeds+=("$folder")
    done
    if ASAN_OPTIONS=$asan_options "$build_dir/fuzz/fuzz_$name" -max_total_time="$seconds" \
        -timeout=20 -artifact_prefix="$findings/" -print_final_stats=1 \
        "${seed_flags[@]}" "${flags[@]}" "$corpus" "${seeds[@]}" \
        >"$log" 2>&1; then
        echo "fuzz $name: no finding ($(final_stat number_of_executed_units "$log") runs," \
            "peak resident size $(final_stat peak_rss_mb "$log") MB)"
        return 0
    fi
    echo "fuzz $name: FAILED; the end of $log:"
    tail -n 40 "$log"
    for input in "$findings"/*; do
        [[ -f $input ]] || continue
        echo "reproducer: $input"
        echo "  replay:   $build_dir/fuzz/fuzz_$name $input"
        echo "  keep:     cp $input fuzz/regressions/$name/ and name it in fuzz/KeptInputs.txt"
    done
    return 1
}

failed=0
running=0
for name in "${targets[@]}"; do
    if ((running >= jobs)); then
        wait -n || failed=1
        running=$((running - 1))
    fi
    run_target "$name" >"$build_dir/fuzz-$name.report" &
    running=$((running + 1))
done
while ((running > 0)); do
    wait -n || failed=1
    running=$((running - 1))
done
for name in "${targets[@]}"; do
    cat "$build_dir/fuzz-$name.report"
done
exit $failed
