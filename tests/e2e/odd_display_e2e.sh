#!/usr/bin/env bash
# Odd displays and outside events: a 15-bit display plays, an 8-bit one is refused with the
# reason also on standard error, no display at all gives one clear line and status 1, and a
# window destroyed by another X client ends the game as a close does.
# Usage: odd_display_e2e.sh PROGRAM depth15|depth8|nodisplay|destroyed
source "$(dirname "$0")/x_session.sh"

# ended_with STATUS: the game has ended, with that status.
ended_with() {
  wait_gone "$GAME_PID" 100 || fail "the game is still running"
  local rc=0
  wait "$GAME_PID" || rc=$?
  GAME_PID=""
  [ "$rc" = "$1" ] || fail "the game ended with status $rc, not $1; log: $(cat "$WORK/game.log")"
}

case "$2" in
depth15)
  start_xvfb 1024x768x15
  start_game "$1"
  # The check runs before the main window shows, so a refusal would be on screen by now.
  if xdotool search --all --onlyvisible --pid "$GAME_PID" --name '^Fehler$' >/dev/null; then
    fail "a 15-bit display (16 bits per pixel) was refused"
  fi
  ;;
depth8)
  start_xvfb 1024x768x8
  launch_game "$1"
  box=$(find_window "$GAME_PID" '^Fehler$' 20) ||
    fail "no requirements message; log: $(cat "$WORK/game.log")"
  grep -q '^- Farbtiefe mindestens 16bit (Hi-Color)$' "$WORK/game.log" ||
    fail "the reason is not on standard error: $(cat "$WORK/game.log")"
  # The OK button sits at the bottom right of the message, painted or not.
  eval "$(xdotool getwindowgeometry --shell "$box")"
  xdotool mousemove --window "$box" $((WIDTH - 50)) $((HEIGHT - 22)) click 1
  ended_with 0
  ;;
nodisplay)
  for display in "" ":97531"; do
    (cd "$WORK" && DISPLAY="$display" WAYLAND_DISPLAY="" QT_QPA_PLATFORM="" exec "$1" >"$WORK/game.log" 2>&1) &
    GAME_PID=$!
    ended_with 1
    # Qt may say more before it (a platform plugin's own notes); ours is one clear line.
    [ "$(grep -c '^Tovi: no display' "$WORK/game.log")" = 1 ] ||
      fail "not one line of ours on standard error: $(cat "$WORK/game.log")"
  done
  ;;
destroyed)
  start_xvfb
  start_game "$1"
  xdotool windowclose "$WIN"
  ended_with 0
  ;;
*) fail "unknown case $2" ;;
esac
