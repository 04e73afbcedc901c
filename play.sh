#!/usr/bin/env bash
# Sets up, builds and starts the game in the player's own data folder ($XDG_DATA_HOME/tovi,
# ~/.local/share/tovi by default), where an installed game keeps its best lists and settings
# too; the sounds and help files are linked there from build/run.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh"

# Results of an earlier build that played in build/run move along once, unless the data folder
# has its own.
case ${XDG_DATA_HOME:-} in
/*) folder="${XDG_DATA_HOME%/}/tovi" ;;
*) folder="${HOME%/}/.local/share/tovi" ;;
esac
for name in tovi.dat options.ini; do
  if [ -f "$root/build/run/$name" ] && [ ! -e "$folder/$name" ] && [ ! -L "$folder/$name" ]; then
    (umask 077 && mkdir -p -- "$folder") && cp -p -- "$root/build/run/$name" "$folder/$name"
  fi
done
exec "$root/build/play/tovi" "$@"
