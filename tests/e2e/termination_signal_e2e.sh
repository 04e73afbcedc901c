#!/usr/bin/env bash
# A termination signal ends the game as Game > Exit does: every window closed, status 0, nothing
# of the game's left in the runtime folder, and the folder free for the next game.
#   TERM INT HUP  the signal to a game at rest
#   list          SIGTERM while the best list is open over the game
#   entry         SIGTERM while a name is typed for a new result: the name is stored, as the
#                 dialog's close button stores it
#   nohup         a start that found SIGHUP ignored (nohup) keeps running through it
# Usage: termination_signal_e2e.sh PROGRAM SOLVER CASE
source "$(dirname "$0")/x_session.sh"
program=$1 solver=$2 case=$3
start_xvfb

# A game started by a script in the background ignores SIGINT: this one starts as from a terminal,
# or as nohup starts it.
signals=(--default-signal=INT,HUP,TERM)
[ "$case" = nohup ] && signals=(--default-signal=INT,TERM --ignore-signal=HUP)
(cd "$WORK" && exec env "${signals[@]}" "$program" >"$WORK/game.log" 2>&1) &
GAME_PID=$!
WIN=$(find_window "$GAME_PID" '^Tovi$' 20) || fail "no game window; log: $(cat "$WORK/game.log")"
MENU_H=$(( $(xdotool getwindowgeometry --shell "$WIN" | sed -n 's/^HEIGHT=//p') - 526 ))

signal=$case
case $case in
list)
  signal=TERM
  xdotool windowfocus --sync "$WIN"
  xdotool mousemove --window "$WIN" 220 300 click 1
  xdotool key alt+s
  sleep 0.3
  xdotool key l
  find_window "$GAME_PID" '^Hier sind die Besten$' 10 >/dev/null || fail "the list did not open"
  ;;
entry)
  signal=TERM
  # Board 1 at (10, 65), solved by the presses the solver reads off the screen.
  for _ in $(seq 50); do
    shot "$WORK/board.png"
    "$solver" "$WORK/board.png" 10 $((MENU_H + 65)) 1 >"$WORK/presses" 2>"$WORK/solver.log" && break
    sleep 0.1
  done
  [ -s "$WORK/presses" ] || fail "could not read the board: $(cat "$WORK/solver.log")"
  while read -r x y; do
    xdotool mousemove --window "$WIN" $((10 + x)) $((MENU_H + 65 + y)) click 1
  done <"$WORK/presses"
  dialog=$(find_window "$GAME_PID" '^Hier sind die Besten$' 20) || fail "no best-list dialog"
  xdotool windowfocus --sync "$dialog"
  xdotool type --delay 20 Ende
  ;;
nohup)
  kill -HUP "$GAME_PID"
  sleep 0.5
  kill -0 "$GAME_PID" 2>/dev/null || fail "a game started under nohup ended on SIGHUP"
  echo PASS
  exit 0
  ;;
esac

kill -s "$signal" "$GAME_PID"
wait_gone "$GAME_PID" 50 || fail "the game still runs 5 s after SIG$signal"
status=0
wait "$GAME_PID" || status=$?
GAME_PID=""
[ "$status" = 0 ] || fail "SIG$signal ended the game with status $status, not as the menu's exit (0)"
if [ "$case" = entry ]; then
  # Place 1 of board 1: the name's length, then the name.
  [ "$(head -c 70 "$WORK/tovi.dat" 2>/dev/null | tail -c 5)" = $'\x04Ende' ] ||
    fail "the name typed was not stored"
fi
left=$(ls -A "$XDG_RUNTIME_DIR" | grep -i tovi || true)
[ -z "$left" ] || fail "left in the runtime folder: $left"
# The next game gets the folder.
start_game "$program"
echo PASS
