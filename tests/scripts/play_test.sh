#!/usr/bin/env bash
# ./play.sh starts this build's game in the player's own data folder, as an installed game plays,
# not in the build: the sounds and help files linked there from build/run (links an installed
# game left there too), results an earlier build kept in build/run moved along once, and
# XDG_DATA_HOME followed. A copy of play.sh in a scratch tree whose build is this one; the set-up
# step is a stand-in (the build is done).
# Usage: play_test.sh SOURCE_DIR BUILD_DIR
source "$(dirname "$0")/../e2e/x_session.sh"
src=$1 build=$(cd "$2" && pwd -P)
files=(ton1.wav ton2.wav ton3.wav ton4.wav ton5.wav tovi_de.hlp tovi_en.hlp)

tree="$WORK/src"
mkdir -p "$tree/scripts" "$tree/build/run" "$WORK/home"
cp "$src/play.sh" "$tree/"
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/setup.sh"
chmod +x "$tree/scripts/setup.sh"
ln -s "$build/play" "$tree/build/play"
# What an earlier play.sh left in its run folder.
printf 'old results' >"$tree/build/run/tovi.dat"
export HOME="$WORK/home"
unset XDG_DATA_HOME
# An installed game played before: its links are replaced by the build's.
folder="$HOME/.local/share/tovi"
(umask 077 && mkdir -p "$folder")
ln -s /usr/share/games/tovi/ton2.wav "$folder/ton2.wav"

# play FOLDER: play.sh started; the game runs in FOLDER, which links every file from build/run.
play() {
  start_game "$tree/play.sh"
  [ "$(readlink "/proc/$GAME_PID/cwd")" = "$1" ] ||
    fail "the game runs in $(readlink "/proc/$GAME_PID/cwd"), not in $1"
  for f in "${files[@]}"; do
    [ "$(readlink "$1/$f")" = "$build/run/$f" ] || fail "$1/$f is not the build's: $(ls -l "$1/$f")"
  done
  end_game
}

start_xvfb
play "$folder"
[ "$(cat "$folder/tovi.dat")" = "old results" ] || fail "the results in build/run were not moved along"
[ "$(stat -c %a "$folder")" = 700 ] || fail "the data folder is not private: $(stat -c %a "$folder")"
# The player's results stay theirs: a later start takes nothing from build/run again.
printf 'new results' >"$folder/tovi.dat"
play "$folder"
[ "$(cat "$folder/tovi.dat")" = "new results" ] || fail "the player's results were overwritten"

export XDG_DATA_HOME="$WORK/data"
mkdir -m 700 "$XDG_DATA_HOME"
play "$XDG_DATA_HOME/tovi"
