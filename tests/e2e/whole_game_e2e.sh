#!/usr/bin/env bash
# A whole game played through real clicks to the solved position; the best-list dialog takes a
# name typed on the keyboard; "tovi.dat" then holds it with the counts at the board's place 1;
# after a restart the list opened from the menu shows it. With "wm" the same runs under openbox,
# which also shows the window fixed in size, titled and with an icon, and the dialog placed
# relative to the main window's outer frame.
# Usage: whole_game_e2e.sh PROGRAM SOLVER bare|wm
source "$(dirname "$0")/x_session.sh"
program=$1 solver=$2 mode=$3
start_xvfb
[ "$mode" = wm ] && start_wm
start_game "$program"

if [ "$mode" = wm ]; then
  has_icon "$WIN" 32x32 || fail "the window has no 32 x 32 icon, only $(icon_sizes "$WIN")"
  actions=$(xprop -id "$WIN" _NET_WM_ALLOWED_ACTIONS)
  for a in MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE; do
    grep -q "_NET_WM_ACTION_$a" <<<"$actions" && fail "the window manager may $a the window: $actions"
  done
  outer_geometry "$WIN"
  size="$OW x $OH"
  wmctrl -i -r "$WIN" -b add,maximized_vert,maximized_horz
  xdotool windowsize "$WIN" 700 900
  sleep 0.3
  outer_geometry "$WIN"
  [ "$OW x $OH" = "$size" ] || fail "maximised or resized from $size to $OW x $OH"
fi
[ "$(xdotool getwindowname "$WIN")" = Tovi ] || fail "the title is $(xdotool getwindowname "$WIN")"

# Read the board off the screen and press each ball the solver names, board 1 at (10, 65).
for _ in $(seq 50); do
  shot "$WORK/board.png"
  "$solver" "$WORK/board.png" 10 $((MENU_H + 65)) 1 >"$WORK/presses" 2>"$WORK/solver.log" && break
  sleep 0.1
done
[ -s "$WORK/presses" ] || fail "could not read the board: $(cat "$WORK/solver.log")"
moves=$(wc -l <"$WORK/presses")
press() { while read -r x y; do xdotool mousemove --window "$WIN" $((10 + x)) $((MENU_H + 65 + y)) click 1; done; }
started=$(date +%s)
# Half the way, then the board read off the screen again: each move is on the screen, so what is
# left is the other half (a shortest way's rest is a shortest way).
half=$((moves / 2))
head -n "$half" "$WORK/presses" | press
for _ in $(seq 50); do
  shot "$WORK/half.png"
  "$solver" "$WORK/half.png" 10 $((MENU_H + 65)) 1 >"$WORK/rest" 2>"$WORK/solver.log" &&
    [ "$(wc -l <"$WORK/rest")" = $((moves - half)) ] && break
  sleep 0.1
done
[ "$(wc -l <"$WORK/rest")" = $((moves - half)) ] ||
  fail "after $half of $moves moves the screen shows a board $(wc -l <"$WORK/rest") moves from solved: $(cat "$WORK/solver.log")"
tail -n +$((half + 1)) "$WORK/presses" | press

dialog=$(find_window "$GAME_PID" '^Hier sind die Besten$' 20) ||
  fail "no best-list dialog after $moves moves; log: $(cat "$WORK/game.log")"
elapsed=$(($(date +%s) - started))
if [ "$mode" = wm ]; then
  sleep 0.3
  outer_geometry "$WIN"
  mx=$OX my=$OY
  outer_geometry "$dialog"
  [ "$OX,$OY" = "$((mx + 53)),$((my + 150))" ] ||
    fail "dialog's outer corner at $OX,$OY, main window's at $mx,$my"
fi
give_focus "$dialog"
xdotool type --delay 20 "Anna"
xdotool key Return
wait_until '[ -f "$WORK/tovi.dat" ]' || fail "no tovi.dat after OK"
window_gone "$GAME_PID" '^Hier sind die Besten$' ||
  fail "the dialog is still open after Enter"

# The record: 1616 bytes; board 1, place 1: name at 65, moves at 1246, seconds at 1436.
u16() { od -An -tu2 -j "$1" -N2 --endian=little "$WORK/tovi.dat" | tr -d ' '; }
[ "$(stat -c %s "$WORK/tovi.dat")" = 1616 ] || fail "tovi.dat is $(stat -c %s "$WORK/tovi.dat") bytes"
[ "$(od -An -c -j 65 -N5 "$WORK/tovi.dat" | tr -d ' ')" = '004Anna' ] ||
  fail "name slot holds: $(od -An -tx1 -j 65 -N13 "$WORK/tovi.dat")"
[ "$(u16 1246)" = "$moves" ] || fail "moves stored $(u16 1246), played $moves"
seconds=$(u16 1436)
[ "$seconds" -le $((elapsed + 1)) ] || fail "seconds stored $seconds, the game took about $elapsed"
[ "$(u16 1244)" = "$moves" ] || fail "the pending result holds $(u16 1244) moves"
[ "$(od -An -c -j 0 -N9 "$WORK/tovi.dat" | tr -d ' ')" = '\bTovi2.0' ] || fail "header: $(od -An -c -N9 "$WORK/tovi.dat")"

# Restart, and open the list from the menu: "Spiel", "Bestenliste".
give_focus "$WIN"
xdotool key alt+s
sleep 0.3
xdotool key b
wait_gone "$GAME_PID" || fail "Beenden did not end the game"
GAME_PID=""
start_game "$program"
give_focus "$WIN"
xdotool key alt+s
sleep 0.3
xdotool key l
dialog=$(find_window "$GAME_PID" '^Hier sind die Besten$' 20) ||
  fail "the list did not open from the menu"
sleep 0.3
import -window "$dialog" "$WORK/list.png"
# Row n's name on the black panel (9, 8): from (70, 70 + 34 (n - 1)) of the panel, 13 high.
yellow() { convert "$WORK/list.png" -crop "100x13+79+$((78 + 34 * ($1 - 1)))" +repage -fx 'r>0.6&&g>0.6&&b<0.3' -format '%[fx:mean*w*h]' info:; }
[ "$(yellow 1 | cut -d. -f1)" -gt 20 ] || fail "place 1 shows no name after the restart"
[ "$(yellow 2 | cut -d. -f1)" = 0 ] || fail "place 2 shows a name on a list of one"

if [ "$mode" = wm ]; then
  # The about box over the middle of the main window's outer frame, as a 285 x 320 box would be.
  give_focus "$dialog"
  xdotool key Return
  window_gone "$GAME_PID" '^Hier sind die Besten$' ||
    fail "the list did not close"
  give_focus "$WIN"
  xdotool key alt+question o
  box=$(find_window "$GAME_PID" '^Info über Tovi$' 20) ||
    fail "no about box"
  sleep 0.3
  outer_geometry "$WIN"
  want="$((OX + (OW - 285) / 2)),$((OY + (OH - 320) / 2))"
  outer_geometry "$box"
  [ "$OX,$OY" = "$want" ] || fail "about box's outer corner at $OX,$OY instead of $want"
fi
