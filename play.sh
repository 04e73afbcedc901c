#!/usr/bin/env bash
# Sets up, builds and starts the game in its run folder (build/run holds the sounds, help and saves).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh"
cd "$root/build/run"
exec "$root/build/tovi" "$@"
