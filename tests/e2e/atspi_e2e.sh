#!/usr/bin/env bash
# What a screen reader sees, read through AT-SPI itself on a private session bus: the board with
# its number and live counts, the field under the keyboard cursor, its ten fields as buttons, the
# strip's two pages and their eighteen thumbnails with the current one checked, the page lever,
# the counters with their values, the best list's rows; in German, and in English at once after
# the language is chosen from the menu.
# Usage: atspi_e2e.sh PROGRAM SOLVER TREE_TOOL
source "$(dirname "$0")/x_session.sh"
program=$1 solver=$2 tree_tool=$3
start_xvfb
start_atspi

# A best list with board 1's first place taken: Anna, 23 moves, 41 seconds.
/usr/bin/python3 - "$WORK/tovi.dat" <<'PY'
import struct, sys
record = bytearray(1616)
record[0:9] = b"\x08Tovi 2.0"
record[65:70] = b"\x04Anna"
record[1246:1248] = struct.pack("<H", 23)
record[1436:1438] = struct.pack("<H", 41)
open(sys.argv[1], "wb").write(record)
PY

start_game "$program"
xdotool windowfocus --sync "$WIN"
sleep 0.5
tree() { /usr/bin/python3 "$tree_tool" "$GAME_PID" >"$WORK/tree" || fail "no tree: $(cat "$WORK/tree")"; }
# has ROLE NAME [DESCRIPTION [STATES]]: a line of the tree starts so.
has() {
  local want
  want=$(printf '%s\t' "$@")
  grep -qF -- "$want" <(sed 's/$/\t/' "$WORK/tree") || fail "no \"$*\" in the tree:
$(cat "$WORK/tree")"
}
thumbnails() {
  for n in $(seq 18); do has "radio button" "$1 $n"; done
  [ "$(grep -c $'^radio button\t.*\tchecked' "$WORK/tree")" = 1 ] || fail "not exactly one thumbnail checked"
}
# fields FIELD BALL RING EMPTY: the board's ten fields, buttons named by their number, ball and
# ring (the gap's by its ring), in the words of a language.
fields() {
  local n gaps t=$'\t'
  for n in $(seq 10); do
    grep -qE "^push button$t$1 $n: ($2 [^,]+|$4), $3 [^$t]+$t" "$WORK/tree" ||
      fail "no button for field $n: $(grep ^push "$WORK/tree")"
  done
  gaps=$(grep -cE "^push button$t$1 [0-9]+: $4, " "$WORK/tree")
  [ "$gaps" = 1 ] || fail "$gaps gaps among the fields: $(grep ^push "$WORK/tree")"
}

tree
has canvas "Brett 1, 0 Züge, 0 Sekunden"
grep -q $'^canvas\tBrett 1.*\tFeld 1: .*, Ring [^\t]*\tfocused$' "$WORK/tree" ||
  fail "the board neither describes field 1 nor has the keyboard: $(grep ^canvas "$WORK/tree")"
has label "0 Züge"
has label "0 Sekunden"
fields Feld Kugel Ring frei
thumbnails Brett
has "radio button" "Brett 1" "aktuelles Brett" checked
has "push button" "Seitenhebel" "zeigt die Bretter 10 bis 18"
has panel "Bretter 1 bis 9"
has panel "Bretter 10 bis 18"

# One move by the solver's first press, then the clock runs on.
for _ in $(seq 50); do
  shot "$WORK/board.png"
  "$solver" "$WORK/board.png" 10 $((MENU_H + 65)) 1 >"$WORK/presses" 2>/dev/null && break
  sleep 0.1
done
read -r x y <"$WORK/presses" || fail "could not read the board"
xdotool mousemove --window "$WIN" $((10 + x)) $((MENU_H + 65 + y)) click 1
sleep 2.3
tree
has label "1 Zug"
seconds=$(sed -n 's/^label\t\([0-9]*\) Sekunden\t.*/\1/p' "$WORK/tree")
[ -n "$seconds" ] && [ "$seconds" -ge 2 ] || fail "the seconds counter reads: $(grep Sekunde "$WORK/tree")"
grep -q $'^canvas\tBrett 1, 1 Zug, [0-9]* Sekunden\t' "$WORK/tree" || fail "board: $(grep ^canvas "$WORK/tree")"

xdotool key alt+s
sleep 0.3
xdotool key l
find_window "$GAME_PID" '^Hier sind die Besten$' 20 >/dev/null ||
  fail "the best list did not open"
sleep 0.3
tree
has label "1. Anna, 23 Züge, 41 Sekunden"
has label "2. frei"
xdotool key Return
sleep 0.3

xdotool windowfocus --sync "$WIN"
xdotool key alt+o
sleep 0.3
xdotool key p
sleep 0.3
xdotool key e
sleep 0.5
tree
has canvas
grep -q $'^canvas\tboard 1, 1 move, [0-9]* seconds\tfield 1: ' "$WORK/tree" || fail "board: $(grep ^canvas "$WORK/tree")"
has label "1 move"
grep -q $'^label\t[0-9]* seconds\t' "$WORK/tree" || fail "no seconds counter in English"
thumbnails board
fields field ball ring empty
has "radio button" "board 1" "current board" checked
has "push button" "page lever" "shows boards 10 to 18"
has panel "boards 1 to 9"

xdotool key alt+g
sleep 0.3
xdotool key b
find_window "$GAME_PID" '^Hall of fame$' 20 >/dev/null ||
  fail "the best list did not open in English"
sleep 0.3
tree
has label "1. Anna, 23 moves, 41 seconds"
has label "5. empty"
