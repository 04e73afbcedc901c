#!/usr/bin/env bash
# The keyboard comes back to the main window when one of our windows closes, bare or under a
# window manager, and the main window's activation rule runs then: a hand edit of options.ini
# made while the best-list dialog is open is in force once it closes, and after the message of
# a failed language write the keyboard works in the main window without a click.
source "$(dirname "$0")/x_session.sh"
start_xvfb
[ "$2" = wm ] && start_wm
start_game "$1"
xdotool mousemove --window "$WIN" 300 $((MENU_H + 30)) click 1

# wait_title TITLE: the id of our visible window with that title, or failure.
wait_title() { find_window "$GAME_PID" "^$1\$" 10; }
wait_closed() { window_gone "$GAME_PID" "^$1\$" || fail "$1 stayed open"; }
focus_is_main() {
  for _ in $(seq 30); do
    [ "$(xdotool getwindowfocus)" = "$WIN" ] && return 0
    sleep 0.1
  done
  fail "after $1 the keyboard is with window $(xdotool getwindowfocus), not the game ($WIN)"
}
# about_title KEY: the about box's title, opened from the keyboard (its item's access key is "o"
# in German, "a" in English) and closed.
about_title() {
  xdotool key alt+question "$1"
  local box
  box=$(find_window "$GAME_PID" '^Info ' 5) || fail "the keyboard opened no about box"
  xdotool getwindowname "$box"
  xdotool key Return
  sleep 0.3
}

xdotool key alt+s l
wait_title 'Hier sind die Besten' >/dev/null || fail "no best-list dialog"
printf '[Sprache]\nAktuell=1000\n' >"$WORK/options.ini"  # the player edits the file meanwhile
xdotool key Escape
wait_closed 'Hier sind die Besten'
focus_is_main "the best-list dialog"
[ "$(about_title a)" = "Info about Tovi" ] || fail "the hand edit was missed: the activation did not run"
focus_is_main "the about box"

# A language choice that cannot be stored: its message, then the German texts back in force.
rm "$WORK/options.ini"
mkdir "$WORK/options.ini"
xdotool key alt+o g d  # in English: Options, Lan&guage, Deutsch
wait_title 'Fehler|Error' >/dev/null || fail "no message for the failed write; log: $(cat "$WORK/game.log")"
xdotool key Return
wait_closed 'Fehler|Error'
focus_is_main "the message"
[ "$(about_title o)" = "Info über Tovi" ] || fail "the stored (German) language is not in force"
