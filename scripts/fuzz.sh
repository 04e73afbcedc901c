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

# The targets write each input to a file in a scratch folder under TMPDIR, and options_ini and
# tovi_dat save it back, each save synced: on a disk the syncs set the pace and an input now and
# then stalls past the timeout. In memory (a tmpfs) the sync costs nothing.
scratch="" mounted=""
cleanup() {
  [ -n "$mounted" ] && umount "$scratch"
  [ -n "$scratch" ] && rm -rf "$scratch"
  return 0
}
trap cleanup EXIT
if [ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ] && [ -w /dev/shm ]; then
  scratch=$(mktemp -d /dev/shm/tovi-fuzz-XXXXXX)
elif [ "$(id -u)" -eq 0 ]; then
  scratch=$(mktemp -d)
  mount -t tmpfs -o size=256m,mode=700 tovi-fuzz "$scratch" && mounted=1
else
  echo "no tmpfs for the scratch files (/dev/shm); runs are slower on ${TMPDIR:-/tmp}" >&2
fi

for t in "${targets[@]}"; do
  work="$build/corpus/$t"
  mkdir -p "$work"
  cp -n "$root/fuzz/corpus/$t"/* "$work/" 2>/dev/null || true
  if [ -n "$scratch" ]; then
    export TMPDIR="$scratch/$t"
    mkdir -p "$TMPDIR"
  fi
  echo "== $t: $seconds s${scratch:+, scratch files in $scratch}"
  "$build/fuzz/fuzz_$t" "$work" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=512 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$t-" 2>&1 |
    grep -E '^(#[0-9]+ +(pulse|DONE)|stat::number_of_executed_units|==[0-9]+==|SUMMARY)' || true
done
