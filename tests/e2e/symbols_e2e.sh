#!/usr/bin/env bash
# With the symbols switched on in options.ini, the marks alone tell every ball and every ring
# apart on all 18 boards: each board's screenshot, turned to grey and seen through a deuteranopia
# and a protanopia simulation (in linear light), reads as the board the colours show. Then board
# 18 is solved by clicks planned from its grey screenshot alone, up to the best-list dialog.
# Usage: symbols_e2e.sh PROGRAM READER
source "$(dirname "$0")/x_session.sh"
program=$1 reader=$2
start_xvfb
printf '[Anzeige]\r\nSymbole=1\r\n' >"$WORK/options.ini"
start_game "$program"
give_focus "$WIN"
board_y=$((MENU_H + 65))

# Page Down steps to the next board; each shot is taken once the board shows, which the exact
# match with the sheet with symbols tells (and its answer is the truth to read against).
: >"$WORK/truth"
for board in $(seq 18); do
  [ "$board" = 1 ] || xdotool key Next
  for _ in $(seq 50); do
    # Pictures without compression: a PNG's takes longer than everything else here.
    import -window "$WIN" -crop "420x420+10+$board_y" +repage "$WORK/b$board.ppm"
    truth=$("$reader" truth "$WORK/b$board.ppm" 0 0 "$board" 2>"$WORK/reader.log") && break
    truth=""
    sleep 0.05
  done
  [ -n "$truth" ] || fail "board $board does not show the cells of the sheet with symbols: $(cat "$WORK/reader.log")"
  echo "$board $truth" >>"$WORK/truth"
done

# The 18 board areas side by side, then as each view shows them.
convert $(for b in $(seq 18); do echo "$WORK/b$b.ppm"; done) +append "$WORK/boards.ppm"
convert "$WORK/boards.ppm" -colorspace Gray "$WORK/grey.pgm"
convert "$WORK/boards.ppm" -colorspace RGB -color-matrix \
  "0.367322 0.860646 -0.227968 0.280085 0.672501 0.047413 -0.011820 0.042940 0.968881" \
  -colorspace sRGB "$WORK/deuteranopia.ppm"
convert "$WORK/boards.ppm" -colorspace RGB -color-matrix \
  "0.152286 1.052583 -0.204868 0.114503 0.786281 0.099216 -0.003882 -0.048116 1.051998" \
  -colorspace sRGB "$WORK/protanopia.ppm"
[ "$(head -c 2 "$WORK/grey.pgm")" = P5 ] || fail "the grey picture is not grey only"

for view in grey.pgm deuteranopia.ppm protanopia.ppm; do
  "$reader" boards "$WORK/$view" >"$WORK/$view.read" 2>"$WORK/reader.log" ||
    fail "$view: a ball or ring was read twice: $(cat "$WORK/$view.read" "$WORK/reader.log")"
  diff <(cut -d' ' -f1-3 "$WORK/$view.read") "$WORK/truth" >"$WORK/diff" ||
    fail "$view: read otherwise than the board shows (board, balls, rings; < read, > shown): $(cat "$WORK/diff")"
  echo "$view: least correlation, least lead: $(cut -d' ' -f4 "$WORK/$view.read" | sort -n | head -1), $(cut -d' ' -f5 "$WORK/$view.read" | sort -n | head -1)"
done

# Board 18, from its grey screenshot alone.
"$reader" solve "$WORK/grey.pgm" $((17 * 420)) 0 18 >"$WORK/presses" 2>"$WORK/reader.log" ||
  fail "no solution read from the grey screenshot: $(cat "$WORK/reader.log")"
[ -s "$WORK/presses" ] || fail "board 18 was dealt solved"
# A click's default delay, meant between repeated clicks, costs a tenth of a second each.
while read -r x y; do
  xdotool mousemove --window "$WIN" $((10 + x)) $((board_y + y)) click --delay 1 1
done <"$WORK/presses"
find_window "$GAME_PID" '^Hier sind die Besten$' 20 >/dev/null ||
  fail "no best-list dialog after the $(wc -l <"$WORK/presses") presses read from grey; log: $(cat "$WORK/game.log")"
[ "$(od -An -c "$WORK/options.ini" | tr -d ' \n')" = '[Anzeige]\r\nSymbole=1\r\n' ] ||
  fail "options.ini was changed without a choice: $(od -c "$WORK/options.ini")"
