#!/usr/bin/env bash
# The menu from the keyboard in a real X server: the about box opens over the main window and
# closes with Enter, F1 opens the help viewer on the German page (again after another client has
# destroyed it), and Alt+S, B ends the game at once even with the viewer open.
source "$(dirname "$0")/x_session.sh"
start_xvfb
cp "$2"/tovi_de.hlp "$WORK"/
start_game "$1"
xdotool mousemove --window "$WIN" 300 $((MENU_H + 30)) click 1  # the keyboard comes with a click

eval "$(xdotool getwindowgeometry --shell "$WIN" | sed 's/^/MAIN_/')"
xdotool key alt+question o
BOX=$(find_window "$GAME_PID" '^Info über Tovi$' 10) ||
  fail "no about box"
eval "$(xdotool getwindowgeometry --shell "$BOX" | sed 's/^/BOX_/')"
[ "$BOX_WIDTH"x"$BOX_HEIGHT" = 277x293 ] || fail "about box is ${BOX_WIDTH}x$BOX_HEIGHT"
# Without a window manager the outer frame is the window itself.
want_x=$((MAIN_X + (MAIN_WIDTH - 285) / 2)) want_y=$((MAIN_Y + (MAIN_HEIGHT - 320) / 2))
[ "$BOX_X,$BOX_Y" = "$want_x,$want_y" ] || fail "about box at $BOX_X,$BOX_Y, not $want_x,$want_y"
xdotool key Return
window_gone "$GAME_PID" '^Info über Tovi$' || fail "Enter left the box open"

xdotool key F1
HELP=$(find_window "$GAME_PID" '^Tovi – Hilfe$' 10) ||
  fail "F1 opened no help viewer"
xdotool mousemove --window "$WIN" 300 $((MENU_H + 30)) click 1
xdotool key F1
sleep 0.3
[ "$(xdotool search --all --onlyvisible --pid "$GAME_PID" --name '^Tovi – Hilfe$' | wc -l)" -eq 1 ] ||
  fail "a second F1 opened a second viewer"

# Another client destroys the viewer's window: the next F1 opens the help again.
xdotool windowclose "$HELP"
sleep 0.3
xdotool mousemove --window "$WIN" 300 $((MENU_H + 30)) click 1
xdotool key F1
find_window "$GAME_PID" '^Tovi – Hilfe$' 10 >/dev/null ||
  fail "after its window was destroyed from outside, F1 opened no help viewer"

xdotool mousemove --window "$WIN" 300 $((MENU_H + 30)) click 1
xdotool key alt+s b
for _ in $(seq 50); do
  kill -0 "$GAME_PID" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$GAME_PID" 2>/dev/null && fail "Alt+S, B did not end the game"
wait "$GAME_PID" || fail "the game ended with status $?"
GAME_PID=""
[ -z "$(ls "$WORK" | grep -v -e '^tovi_de.hlp$' -e '^game.log$' -e '^display$')" ] ||
  fail "the game left files behind: $(ls "$WORK")"
