#!/usr/bin/env bash
# What the idle game holds: neither the sound server's client library (the sound is off at every
# start) nor a network library, nor, on this ordinary screen, the file of the pictures of twice the
# size beside the program; switching the sound on loads the sound module. The socket later starts
# call goes with the game when it ends.
# Usage: idle_libraries_e2e.sh PROGRAM
source "$(dirname "$0")/x_session.sh"
RUNTIME=$XDG_RUNTIME_DIR
start_xvfb
start_game "$1"
mapped() { grep -c -e "$1" "/proc/$GAME_PID/maps" || true; }

sleep 0.5  # what start-up does in the background has had its time
[ "$(mapped '/libpulse')" = 0 ] || fail "the idle game maps the sound server's client: $(grep -o '/[^ ]*libpulse[^ ]*' "/proc/$GAME_PID/maps" | sort -u)"
[ "$(mapped '/libQt6Network')" = 0 ] || fail "the idle game maps the network library"
listens_for_later_starts "$GAME_PID" || fail "no socket for later starts: $(grep tovi /proc/net/unix)"
[ -f "$(dirname "$1")/tovi_pictures_2x.rcc" ] || fail "no tovi_pictures_2x.rcc beside $1"
[ "$(mapped '/tovi_pictures_2x\.rcc')" = 0 ] || fail "an ordinary screen maps the pictures of twice the size"

xdotool mousemove --window "$WIN" 300 $((MENU_H + 30)) click 1  # the keyboard comes with a click
xdotool key alt+o t
wait_until '[ "$(mapped /libtovi_sound)" != 0 ]' || fail "switching the sound on loaded no sound module"

xdotool key alt+s b
wait_gone "$GAME_PID" || fail "Alt+S, B did not end the game"
wait "$GAME_PID" || fail "the game ended with status $?"
GAME_PID=""
! grep -q " $(later_start_socket)\$" /proc/net/unix || fail "the game's socket outlived it"
[ -z "$(ls -A "$RUNTIME" | grep -i tovi)" ] || fail "the game left a file behind: $(ls -A "$RUNTIME")"
echo PASS
