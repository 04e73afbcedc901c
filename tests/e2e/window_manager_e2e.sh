#!/usr/bin/env bash
# Under a real window manager (openbox) every window lands where asked by its outer corner:
# the requirements message on a screen too low, and the main window centred by its frame.
# Usage: window_manager_e2e.sh PROGRAM message|main
source "$(dirname "$0")/x_session.sh"
case "$2" in
message)
  start_xvfb 800x599x24
  start_wm
  launch_game "$1"
  box=$(find_window "$GAME_PID" '^Fehler$' 20) ||
    fail "no requirements message; log: $(cat "$WORK/game.log")"
  sleep 0.3
  outer_geometry "$box"
  [ "$OX,$OY" = 400,299 ] || fail "message's outer corner at $OX,$OY instead of 400,299"
  xdotool windowactivate --sync "$box" key Return
  wait_gone "$GAME_PID" || fail "the game did not end after OK"
  ;;
main)
  start_xvfb 1280x1024x24
  start_wm
  start_game "$1"
  # The frame is known only once openbox has framed the window; the game puts itself right then.
  want=""
  for _ in $(seq 50); do
    outer_geometry "$WIN"
    want="$(((1280 - OW) / 2)),$(((1024 - OH) / 2))"
    [ "$OX,$OY" = "$want" ] && break
    sleep 0.1
  done
  [ "$OX,$OY" = "$want" ] || fail "main window's outer corner at $OX,$OY ($OW x $OH) instead of $want"
  [ "$OH" -gt $((526 + MENU_H)) ] || fail "no frame around the window ($OW x $OH): is openbox running?"
  ;;
*) fail "unknown case $2" ;;
esac
