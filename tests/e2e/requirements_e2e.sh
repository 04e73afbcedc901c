#!/usr/bin/env bash
# On a screen one pixel too low the game shows the German requirements message with its corner
# at the screen's centre, and ends in order once it is answered.
source "$(dirname "$0")/x_session.sh"
start_xvfb 800x599x24
launch_game "$1"

box=$(find_window "$GAME_PID" '^Fehler$' 20) ||
  fail "no requirements message; log: $(cat "$WORK/game.log")"
eval "$(xdotool getwindowgeometry --shell "$box")"
[ "$X" = 400 ] && [ "$Y" = 299 ] || fail "message at $X,$Y instead of 400,299"
xdotool search --all --onlyvisible --pid "$GAME_PID" --name '^Tovi$' >/dev/null && fail "the game window is up"

# The OK button sits at the bottom right of the message.
xdotool mousemove --window "$box" $((WIDTH - 50)) $((HEIGHT - 22)) click 1
for _ in $(seq 100); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.05; done
kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not end after OK"
rc=0
wait "$GAME_PID" || rc=$?
GAME_PID=""
[ "$rc" = 0 ] || fail "the game ended with status $rc"
