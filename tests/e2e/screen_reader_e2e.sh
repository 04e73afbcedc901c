#!/usr/bin/env bash
# What a player hears from the screen reader Orca (what it logs as spoken): the board at start;
# the field each arrow takes the cursor to; the count after a move, a refused press; the solved
# board before the best list with its name box, and the message that storing it failed; the new
# board after Page Down, Page Up and F2; the best list and the about box as they open. In German,
# then in English after the language is chosen from the menu. A mouse press that takes the
# keyboard cursor away gives the keyboard's place back to the board.
# Usage: screen_reader_e2e.sh PROGRAM SOLVER ORCA_TOOL PRESS_TOOL
source "$(dirname "$0")/x_session.sh"
program=$1 solver=$2 orca_tool=$3 press_tool=$4
start_xvfb
# Orca and speech-dispatcher keep their settings under the home folder.
export HOME=$WORK/home
mkdir -p "$HOME/.config/speech-dispatcher"
# Where no voice is installed: the dummy module takes the text, libao's null driver its sound.
cat >"$HOME/.config/speech-dispatcher/speechd.conf" <<'CONF'
AudioOutputMethod "libao"
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
CONF
echo default_driver=null >"$HOME/.libao"
start_atspi
SPEECH_PID="" ORCA_PID=""
LOG=$WORK/orca.log
end_orca() {
  [ -n "$ORCA_PID" ] || return 0
  kill -INT "$ORCA_PID" 2>/dev/null || true
  wait_gone "$ORCA_PID" 50 || kill -KILL "$ORCA_PID" 2>/dev/null || true
}
trap 'end_orca; kill $SPEECH_PID 2>/dev/null || true; cleanup' EXIT
speech-dispatcher --run-single --timeout 0 >"$WORK/speech.log" 2>&1 &
SPEECH_PID=$!
start_wm

# A folder where the best lists belong: the game starts with empty lists, and storing a result
# fails with a message.
mkdir "$WORK/tovi.dat"

# mark: what Orca says from now on is what the next hear looks at.
mark() { MARK=$(wc -l <"$LOG"); }
# spoken: what Orca said since the mark, an utterance a line (of one of several lines, the first),
# without the full stop it ends each with.
spoken() {
  tail -n "+$((MARK + 1))" "$LOG" | sed -n "s/^[0-9:.]* - SPEECH OUTPUT: '//p" |
    sed "s/' *{.*}\$//; s/ *\$//; s/\.\$//"
}
# hear PATTERN [WHEN]: waits until Orca has said a whole utterance matching PATTERN (an extended
# regular expression) since the mark; prints its place among what was said.
hear() {
  local at
  for _ in $(seq 200); do
    at=$(spoken | grep -nxE -m1 -- "$1" | cut -d: -f1) && [ -n "$at" ] && { echo "$at"; return 0; }
    sleep 0.05
  done
  fail "Orca did not say \"$1\" ${2:-}; it said: $(spoken | tr '\n' '|')"
}
# key_says KEY PATTERN: the key, then Orca says PATTERN.
key_says() {
  mark
  xdotool key "$1"
  hear "$2" "after $1" >/dev/null
}
# menu LETTER PATTERN: Alt+LETTER opens a menu, Orca says its first item (PATTERN). The keys
# reach the game only when the screen reader has let them pass, while the menu's mnemonic acts
# at once: pressed as fast as xdotool does, the late Alt release would close the menu again.
menu() {
  mark
  xdotool keydown alt
  sleep 0.2
  xdotool key "$1"
  sleep 0.2
  xdotool keyup alt
  hear "$2" "after Alt+$1" >/dev/null
}
# close KEY [PATTERN]: the key closes a dialog or menu; the game's window has the keyboard again
# once Orca reads it (PATTERN, or its frame): a key sent when the window manager has made the
# window active, but before the game has taken that in, opens a menu the activation then closes.
close() {
  mark
  xdotool key "$1"
  hear "${2:-Tovi frame}" "back in the game after $1" >/dev/null
}

start_game "$program"
wait_until '[ "$(xdotool getactivewindow 2>/dev/null)" = "$WIN" ]' ||
  fail "the game's window did not become active ($(game_state))"
# With the board's keyboard in the window that is active as it starts, Orca reads the board.
LC_ALL=C.UTF-8 /usr/bin/python3 "$orca_tool" "$LOG" >"$WORK/orca.out" 2>&1 &
ORCA_PID=$!
wait_until '[ -s "$LOG" ]' || fail "Orca wrote no log: $(cat "$WORK/orca.out")"
MARK=0
hear 'Brett 1, 0 Züge, 0 Sekunden canvas' "at its start" >/dev/null

# solve BOARD FROM: the solver's plan for the board on screen, the keyboard cursor hidden on
# field FROM (0-based): its keys in KEYS, its presses in $WORK/presses.
solve() {
  BOARD=$1
  for _ in $(seq 50); do
    shot "$WORK/board.png"
    "$solver" "$WORK/board.png" 10 $((MENU_H + 65)) "$1" keys "$2" >"$WORK/keys" \
      2>"$WORK/solver.log" &&
      "$solver" "$WORK/board.png" 10 $((MENU_H + 65)) "$1" >"$WORK/presses" && break
    sleep 0.1
  done
  [ -s "$WORK/keys" ] || fail "board $1 is not on screen: $(cat "$WORK/solver.log")"
  mapfile -t KEYS <"$WORK/keys"
}

# to_field FIELD FIRST: the keys of KEYS up to the first Space, each said by Orca (FIELD is
# the word for a field): the first shows the cursor on field number FIRST, each arrow takes it
# to another field. CURSOR is the number of the field it is on.
to_field() {
  key_says "${KEYS[0]}" "$1 $2: .*"
  while :; do
    CURSOR=$(spoken | sed -nE "s/^$1 ([0-9]+): .*/\1/p" | tail -n 1)
    KEYS=("${KEYS[@]:1}")
    [ "${KEYS[0]}" = space ] && break
    key_says "${KEYS[0]}" "$1 [0-9]+: .*"
  done
}

# first_move BOARD FROM FIELD ONE_MOVE REFUSED: on BOARD, the keyboard cursor hidden on field
# FROM (0-based), the keys to the first field the solver presses, Space moves, a second Space
# on the same field (the gap now) is refused.
first_move() {
  solve "$1" "$2"
  to_field "$3" $(($2 + 1))
  key_says space "$4"
  key_says space "$5"
}

# play FIELD MOVES SOLVED: first_move's game played on. The moves but the last are pressed
# through AT-SPI (press_fields.py): no key or mouse event for the screen reader to work through,
# a move at a time. The count of the last of them (MOVES, a format for it) is waited for, so
# that Orca's queue is short again: with a flood queued it drops notifications once a focus
# comes. The last move is from the keyboard again (a click Orca takes in late would count as
# one into the best list, which it then presents silently): the mouse takes the cursor away,
# the solver plans the way from where it stands. SOLVED is said after it; SOLVED_AT is its place.
play() {
  local field=$1 moves=$2 solved=$3 total
  total=$(wc -l <"$WORK/presses")
  mark
  sed -n "2,$((total - 1))p" "$WORK/presses" | /usr/bin/python3 "$press_tool" "$GAME_PID" ||
    fail "could not press the fields through AT-SPI"
  hear "$(printf "$moves" $((total - 1)))" "after move $((total - 1))" >/dev/null
  mark
  xdotool mousemove --window "$WIN" 12 $((MENU_H + 67)) click 3
  hear "(Brett|board) [0-9]+, .* canvas.*" "when the mouse took the cursor away" >/dev/null
  solve "$BOARD" $((CURSOR - 1))
  to_field "$field" "$CURSOR"
  mark
  xdotool key space
  SOLVED_AT=$(hear "$(printf "$solved" "$total")" "after the last move")
}

first_move 1 0 Feld "1 Zug" "nicht möglich"
play Feld "%s Züge" "%s Züge, gelöst"
dialog=$(hear "Hier sind die Besten dialog .*" "for the result")
entry=$(hear "Name für Platz 1 text" "for the result")
[ "$dialog" -gt "$SOLVED_AT" ] && [ "$entry" -gt "$SOLVED_AT" ] ||
  fail "the best list came before the solved board: $(spoken | tr '\n' '|')"
xdotool type --delay 20 Anna
key_says Return "Die Bestenliste konnte nicht gespeichert werden"
close Return
key_says Next "Brett 2, 0 Züge, 0 Sekunden"
key_says F2 "Brett 2, 0 Züge, 0 Sekunden"
key_says Prior "Brett 1, 0 Züge, 0 Sekunden"
menu s "Neues Spiel.*"
key_says l "Hier sind die Besten dialog .*"
close Return
menu question "Hilfe.*"
key_says o "Info über Tovi dialog.*"
close Return

menu o "Ton an.*"
key_says p "Deutsch.*"
close e "board 1, 0 moves, [0-9]+ seconds? canvas"
key_says Next "board 2, 0 moves, 0 seconds"
# The cursor stayed on its field through the games; an arrow says which, the mouse hides it.
key_says Left "field [0-9]+: .*"
from=$(spoken | sed -nE 's/^field ([0-9]+): .*/\1/p' | tail -n 1)
mark
xdotool mousemove --window "$WIN" 12 $((MENU_H + 67)) click 3
hear "board 2, 0 moves, [0-9]+ seconds? canvas.*" "when the mouse took the cursor away" >/dev/null
first_move 2 $((from - 1)) field "1 move" "not possible"
key_says Prior "board 1, 0 moves, 0 seconds"
key_says F2 "board 1, 0 moves, 0 seconds"
menu g "New game.*"
key_says b "Hall of fame dialog .*"
close Return
menu question "Help.*"
key_says a "Info about Tovi dialog.*"
close Return
