#!/usr/bin/env bash
# The language switched from the menu with the keyboard alone: "options.ini" then holds
# Aktuell=1000 under [Sprache], and the next start comes up with the English captions.
source "$(dirname "$0")/x_session.sh"
start_xvfb
start_wm
start_game "$1"
xdotool windowactivate --sync "$WIN"

# The menu bar and the two counter captions: where the language shows on the main window.
captions() {
  shot "$WORK/full.png"
  convert "$WORK/full.png" -crop "440x${MENU_H}+0+0" +repage "$WORK/menu_$1.png"
  convert "$WORK/full.png" -crop "430x30+5+$((MENU_H + 491))" +repage "$WORK/counters_$1.png"
}
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }

captions de
xdotool key alt+o
sleep 0.3
xdotool key p
sleep 0.3
xdotool key e
for _ in $(seq 50); do [ -f "$WORK/options.ini" ] && break; sleep 0.1; done
[ "$(cat "$WORK/options.ini" 2>/dev/null)" = "$(printf '[Sprache]\nAktuell=1000')" ] ||
  fail "options.ini holds: $(cat "$WORK/options.ini" 2>/dev/null)"
sleep 0.3
captions en
same "$WORK/menu_de.png" "$WORK/menu_en.png" && fail "the menu did not change language"
same "$WORK/counters_de.png" "$WORK/counters_en.png" && fail "the counters did not change language"

xdotool key alt+g  # "&Game", English by now
sleep 0.3
xdotool key x
wait_gone "$GAME_PID" || fail "Exit did not end the game"
GAME_PID=""

start_game "$1"
sleep 0.3
captions restart
same "$WORK/menu_en.png" "$WORK/menu_restart.png" || fail "the restart's menu is not English"
same "$WORK/counters_en.png" "$WORK/counters_restart.png" || fail "the restart's counters are not English"
