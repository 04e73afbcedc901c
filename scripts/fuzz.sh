#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 14 into build-fuzz/ and runs each on a working copy of
# its corpus. Usage: scripts/fuzz.sh [SECONDS_PER_TARGET (default 600)] [TARGET...]
# Findings land in build-fuzz/findings/; add a minimised one to fuzz/corpus/<target>/ once fixed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
shift || true
"$root/scripts/setup.sh" fuzz
build="$root/build-fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER=clang++-14 -DTOVI_FUZZ=ON >/dev/null
cmake --build "$build" --target tovi_fuzzers
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in "$root"/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi
mkdir -p "$build/findings"
for t in "${targets[@]}"; do
  work="$build/corpus/$t"
  mkdir -p "$work"
  cp -n "$root/fuzz/corpus/$t"/* "$work/" 2>/dev/null || true
  echo "== $t: $seconds s"
  "$build/fuzz/fuzz_$t" "$work" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=512 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$t-" 2>&1 |
    grep -E '^(#[0-9]+ +(pulse|DONE)|stat::number_of_executed_units|==[0-9]+==|SUMMARY)' || true
done
