#!/usr/bin/env bash
# Qt's own texts in the game's language, read through AT-SPI on a private session bus: the help
# viewer's context menu reads "Kopieren", "Alles auswählen" in German; after English is chosen
# from the menu the open viewer shows the English page at once, and its menu reads "Copy",
# "Select All".
# Usage: qt_texts_e2e.sh PROGRAM RUN_DIR MENU_TOOL
source "$(dirname "$0")/x_session.sh"
program=$1 menu_tool=$3
cp "$2"/tovi_de.hlp "$2"/tovi_en.hlp "$WORK"/
start_xvfb
start_atspi

# context_menu: the items of the help viewer's context menu, one "role<TAB>name" a line, in
# $WORK/menu. A popup menu is met through its items' focus only: the arrow keys give it.
context_menu() {
  rm -f "$WORK/menu.err"
  /usr/bin/python3 "$menu_tool" "$GAME_PID" 5 >"$WORK/menu" 2>"$WORK/menu.err" &
  local listener=$!
  for _ in $(seq 50); do grep -qs listening "$WORK/menu.err" && break; sleep 0.1; done
  xdotool mousemove --window "$HELP" 100 100 click 3
  # The program hears of a new listener a moment after it registers: keys until one is seen.
  for _ in $(seq 25); do
    kill -0 "$listener" 2>/dev/null || break
    xdotool key Down
    sleep 0.2
  done
  wait "$listener" || fail "no context menu read: $(cat "$WORK/menu.err")"
  xdotool key Escape
}
# has_items NAME...: each is the name of an item of the menu read, its key after a tab aside.
has_items() {
  for name in "$@"; do
    grep "^menu item"$'\t' "$WORK/menu" | cut -f2 | grep -qxF "$name" ||
      fail "no item \"$name\" in the context menu: $(tr '\t' ' ' <"$WORK/menu")"
  done
}

start_game "$program"
xdotool windowfocus --sync "$WIN"
xdotool key F1
HELP=$(find_window "$GAME_PID" '^Tovi – Hilfe$' 10) || fail "F1 opened no help viewer"
context_menu
has_items "Kopieren" "Alles auswählen"

xdotool windowfocus --sync "$WIN"
xdotool key alt+o
sleep 0.3
xdotool key p
sleep 0.3
xdotool key e
find_window "$GAME_PID" '^Tovi – Help$' 5 >/dev/null || fail "the open help stayed German"
window_gone "$GAME_PID" '^Tovi – Hilfe$' || fail "a German viewer is still open"
context_menu
has_items "Copy" "Select All"
