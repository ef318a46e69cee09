#!/usr/bin/env bash
# Builds the benchmarks optimised in build-bench/, runs them and prints each figure as a ratio to
# the baseline of its group: the first case whose name has the same part before the first "/",
# with the time per iteration it adds to the baseline's. A case that counts Bytes prints them.
# Fails when a case is slower than the MaxRatio it declares, holds more Bytes than its MaxBytes,
# or reports an error.
#   scripts/bench.sh [benchmark options, e.g. --benchmark_filter=Pop3]
# The build takes CMAKE_BUILD_PARALLEL_LEVEL as its number of jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build-bench
results="$build_dir/bench/results.json"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" --target qnd_benchmarks
"$build_dir/bench/qnd_benchmarks" --benchmark_out="$results" --benchmark_out_format=json "$@"

report=$(jq -r '
    def nanoseconds: .real_time * {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[.time_unit];
    def group: .name | split("/")[0];
    [.benchmarks[] | select(.run_type == "iteration")] as $runs
    | (reduce ($runs[] | select(.error_occurred | not)) as $run
          ({}; .[$run | group] //= ($run | nanoseconds))) as $baseline
    | $runs[]
    | if .error_occurred then "\(.name)  error: \(.error_message)  FAILED"
      elif .MaxBytes then "\(.name)  \(.Bytes | round) bytes  (at most \(.MaxBytes | round))"
        + if .Bytes > .MaxBytes then "  FAILED" else "" end
      else (nanoseconds / $baseline[group]) as $ratio
      | ((nanoseconds - $baseline[group]) / 1e3 | round) as $added
      | "\(.name)  \($ratio * 100 | round / 100)x"
        + if $added != 0 then "  \(if $added > 0 then "+" else "" end)\($added) us" else "" end
        + if .MaxRatio then "  (at most \(.MaxRatio)x)" else "" end
        + if .MaxRatio and $ratio > .MaxRatio then "  FAILED" else "" end
      end
' "$results")
echo
echo "Ratios to each group's baseline:"
echo "$report"
! grep -q "FAILED$" <<<"$report"
