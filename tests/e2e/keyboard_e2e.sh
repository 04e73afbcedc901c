#!/usr/bin/env bash
# The game from the keyboard alone. Until a key is pressed the window is exactly as mouse play
# shows it, and the next press on the board takes the keyboard cursor away to the last pixel.
# Then a whole game: Page Up to board 18 (the strip flips), arrows and Space for every move the
# test solver plans, the name typed into the best list, Return; "tovi.dat" holds it. After the
# dialog the board has the keyboard again: F2 deals anew and an arrow shows the cursor.
# Usage: keyboard_e2e.sh PROGRAM SOLVER bare|wm
source "$(dirname "$0")/x_session.sh"
program=$1 solver=$2 mode=$3
start_xvfb
[ "$mode" = wm ] && start_wm

start_game "$program"
give_focus "$WIN"
board_y=$((MENU_H + 65))
# Everything above the counters: the seconds may tick once the clock runs.
above=$((MENU_H + 491))
# settled_shot FILE: a screenshot once the window has stopped changing (two alike in a row).
settled_shot() {
  shot "$1"
  for _ in $(seq 50); do
    shot "$WORK/again.png"
    [ "$(pixels_differ "$1" "$WORK/again.png" 440 $((MENU_H + 526)) 0 0)" = 0 ] && return 0
    mv "$WORK/again.png" "$1"
  done
  fail "the window does not settle"
}
# board_changes BEFORE AFTER MIN: AFTER is shot until at least MIN pixels of the board differ
# from BEFORE; false after five seconds.
board_changes() {
  local from=$WORK/$1.png to=$WORK/$2.png least=$3
  wait_until 'shot "$to"; [ "$(pixels_differ "$from" "$to" 420 420 10 "$board_y")" -ge "$least" ]'
}
# clock_ticks BEFORE: true once the seconds below the board differ from BEFORE's: the game has
# taken the press that started its clock.
clock_ticks() {
  local from=$WORK/$1.png
  wait_until 'shot "$WORK/tick.png"; [ "$(pixels_differ "$from" "$WORK/tick.png" 440 35 0 "$above")" -gt 0 ]'
}
# key_shows_cursor KEY BEFORE AFTER WHY: the key changes the board by a cursor's worth of pixels.
key_shows_cursor() {
  shot "$WORK/$2.png"
  xdotool key "$1"
  board_changes "$2" "$3" 101 || fail "$4"
}
settled_shot "$WORK/start.png"
# The first arrow shows the cursor on field 0, where it stays for the game below.
key_shows_cursor Right before cursor "the arrow key showed no cursor"
# A right press on the board's corner, outside every field: it only starts the clock.
xdotool mousemove --window "$WIN" 12 $((board_y + 2)) click 3
clock_ticks before || fail "the press on the board's corner started no clock"
shot "$WORK/after.png"
n=$(pixels_differ "$WORK/before.png" "$WORK/after.png" 440 "$above" 0 0)
[ "$n" = 0 ] || fail "$n pixels differ from the untouched window after the mouse press"


xdotool key Prior
for _ in $(seq 50); do
  shot "$WORK/board.png"
  "$solver" "$WORK/board.png" 10 "$board_y" 18 keys >"$WORK/keys" 2>"$WORK/solver.log" && break
  sleep 0.1
done
[ -s "$WORK/keys" ] || fail "board 18 is not on screen after Page Up: $(cat "$WORK/solver.log")"
moves=$(grep -c '^space$' "$WORK/keys")
xdotool key --delay 30 $(cat "$WORK/keys")

dialog=$(find_window "$GAME_PID" '^Hier sind die Besten$' 20) ||
  fail "no best-list dialog after $moves moves; log: $(cat "$WORK/game.log")"
wait_until '[ "$(xdotool getwindowfocus)" = "$dialog" ]' ||
  fail "the best-list dialog has no keyboard focus"
xdotool type --delay 20 "Anna"
xdotool key Return
wait_until '[ -f "$WORK/tovi.dat" ]' || fail "no tovi.dat after Return"
window_gone "$GAME_PID" '^Hier sind die Besten$' ||
  fail "the dialog is still open after Return"

# Board 18, place 1: the name slot at 65 * 18, the moves at 1236 + 10 * 18.
u16() { od -An -tu2 -j "$1" -N2 --endian=little "$WORK/tovi.dat" | tr -d ' '; }
[ "$(od -An -c -j 1170 -N5 "$WORK/tovi.dat" | tr -d ' ')" = '004Anna' ] ||
  fail "board 18's first name slot holds: $(od -An -tx1 -j 1170 -N13 "$WORK/tovi.dat")"
[ "$(u16 1416)" = "$moves" ] || fail "moves stored $(u16 1416), played $moves"

give_focus "$WIN"
settled_shot "$WORK/solved.png"
xdotool key F2
board_changes solved dealt 1 || fail "F2 dealt no new game after the dialog"
# The cursor stayed through the new game; a mouse press puts it away, an arrow shows it again.
xdotool mousemove --window "$WIN" 12 $((board_y + 2)) click 3
clock_ticks dealt || fail "the press on the board after F2 started no clock"
key_shows_cursor Left hidden cursor2 "the board did not take the keyboard after the dialog"
