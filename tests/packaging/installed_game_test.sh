#!/usr/bin/env bash
# cmake --install into a scratch prefix, then the installed launcher started the way a desktop
# menu starts it: the game window comes up, runs in the player's data folder holding the sounds
# and help files, and finds its sound module in the installed tree; at 200 % it maps the pictures
# of twice the size from the installed data folder. A data folder others may write is refused in
# the game's own message window.
# Usage: installed_game_test.sh CMAKE BUILD_DIR BINDIR MODULEDIR DATADIR
source "$(dirname "$0")/../e2e/x_session.sh"
cmake=$1 build=$2 bindir=$3 moduledir=$4 datadir=$5
files=(ton1.wav ton2.wav ton3.wav ton4.wav ton5.wav tovi_de.hlp tovi_en.hlp)

prefix="$WORK/pre fix"
"$cmake" --install "$build" --prefix "$prefix" >"$WORK/install.log" || fail "install: $(cat "$WORK/install.log")"

# What the desktop needs from the tree: icons at their sizes, the menu entry and the metainfo.
for size in 16 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/tovi.png"
  [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x${size}" ] || fail "no ${size} px icon"
done
ls "$prefix"/share/applications/*.desktop "$prefix"/share/metainfo/*.metainfo.xml >/dev/null ||
  fail "no desktop entry or metainfo"
grep -qx 'Exec=tovi' "$prefix"/share/applications/*.desktop || fail "the menu entry starts no tovi"
for f in "${files[@]}" tovi_pictures_2x.rcc; do [ -f "$prefix/$datadir/$f" ] || fail "$f not installed"; done

# Started from / with a fresh HOME whose path has a space, as a menu would start it. The screen
# has lines enough for the game at 200 % too.
start_xvfb 2560x1600x24
home="$WORK/home one"
mkdir -p "$home"
# The desktop entry's Exec line, run as a menu runs it: the command looked up on PATH.
exec_line=$(sed -n 's/^Exec=//p' "$prefix"/share/applications/*.desktop)
(cd / && exec env -u XDG_DATA_HOME HOME="$home" PATH="$prefix/$bindir:$PATH" sh -c "exec $exec_line" \
   >"$WORK/game.log" 2>&1) &
GAME_PID=$!
WIN=$(find_window "$GAME_PID" '^Tovi$' 20) ||
  fail "no game window ($(game_state)); log: $(cat "$WORK/game.log")"
MENU_H=$(( $(xdotool getwindowgeometry --shell "$WIN" | sed -n 's/^HEIGHT=//p') - 526 ))

folder="$home/.local/share/tovi"
[ "$(readlink "/proc/$GAME_PID/cwd")" = "$folder" ] ||
  fail "the game runs in $(readlink "/proc/$GAME_PID/cwd"), not in $folder"
for f in "${files[@]}"; do
  cmp -s "$folder/$f" "$build/run/$f" || fail "$f in the player's folder is not the game's"
done
# The program reads the pictures of twice the size where they are installed, on a dense screen only.
[ -e "$folder/tovi_pictures_2x.rcc" ] && fail "the pictures of twice the size were put into $folder"
grep -q 'tovi_pictures_2x\.rcc' "/proc/$GAME_PID/maps" && fail "an ordinary screen maps the pictures of twice the size"

# Sound switched on from the menu (Optionen, Ton an; off at start), then the lever of the strip
# plays a sound, which loads the sound module from the installed tree.
module=$(readlink -f "$prefix/$moduledir/libtovi_sound.so")
lever() { xdotool mousemove --window "$WIN" 410 $((MENU_H + 36)) click 1; }
lever
xdotool key alt+o
for _ in $(seq 100); do  # the Optionen menu is open once a second window of the game shows
  xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | grep -qvx "$WIN" && break
  sleep 0.05
done
xdotool key t
lever
for _ in $(seq 100); do
  grep -qF "$module" "/proc/$GAME_PID/maps" && break
  sleep 0.05
done
grep -qF "$module" "/proc/$GAME_PID/maps" || fail "the sound module $module was not loaded"
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended; log: $(cat "$WORK/game.log")"
if grep -q 'Sanitizer' "$WORK/game.log"; then fail "sanitizer report: $(cat "$WORK/game.log")"; fi

kill "$GAME_PID" && wait "$GAME_PID" 2>/dev/null || true
GAME_PID=""

# At 200 % from the menu again: the file of the pictures of twice the size in the data folder.
(cd / && exec env -u XDG_DATA_HOME HOME="$home" QT_SCALE_FACTOR=2 PATH="$prefix/$bindir:$PATH" \
   sh -c "exec $exec_line" >"$WORK/game2x.log" 2>&1) &
GAME_PID=$!
find_window "$GAME_PID" '^Tovi$' 20 >/dev/null ||
  fail "no game window at 200 % ($(game_state)); log: $(cat "$WORK/game2x.log")"
pictures=$(readlink -f "$prefix/$datadir/tovi_pictures_2x.rcc")
grep -qF " $pictures" "/proc/$GAME_PID/maps" ||
  fail "at 200 % the game has not mapped $pictures; log: $(cat "$WORK/game2x.log")"

# Refused: the reason in the game's message window, where a player who started from the menu
# sees it; dismissed, the launcher ends with status 1.
kill "$GAME_PID" && wait "$GAME_PID" 2>/dev/null || true
GAME_PID=""
chmod 777 "$folder"
(cd / && exec env -u XDG_DATA_HOME HOME="$home" "$prefix/$bindir/tovi" >"$WORK/refused.log" 2>&1) &
GAME_PID=$!
# The message comes from a child of the launcher: any window of that name on this display.
box=$(find_window "" '^Fehler$' 20) ||
  fail "no message window; log: $(cat "$WORK/refused.log")"
grep -q 'may be written by others' "$WORK/refused.log" || fail "no reason on standard error"
eval "$(xdotool getwindowgeometry --shell "$box")"  # OK at the bottom right
xdotool mousemove --window "$box" $((WIDTH - 50)) $((HEIGHT - 22)) click 1
rc=0
wait "$GAME_PID" || rc=$?
GAME_PID=""
[ "$rc" = 1 ] || fail "the refused start ended with $rc"
