#!/usr/bin/env bash
# The whole test suite built with AddressSanitizer and UBSan (gcc) in build-san/. Leaks inside
# libdbus during Qt's start-up are suppressed (cmake/lsan.supp); any other report fails a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" test
mkdir -p "$root/build-san/.cmake/api/v1/query"  # read by the layer check
: >"$root/build-san/.cmake/api/v1/query/codemodel-v2"
cmake -S "$root" -B "$root/build-san" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVI_SANITIZE=ON >/dev/null
cmake --build "$root/build-san"
exec ctest --test-dir "$root/build-san" --output-on-failure --timeout 300 -j "$(nproc)"
