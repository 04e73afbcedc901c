#!/usr/bin/env bash
# Sets up, builds and runs every test with CTest.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh" test
jobs=$(nproc)
exec ctest --test-dir "$root/build" --output-on-failure --timeout 120 -j "$jobs"
