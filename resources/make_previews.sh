#!/bin/sh
# Builds the assets and writes previews (composed boards, enlarged strips, icon, glyphs) to previews/.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-assets}
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target tovi_previews_png
