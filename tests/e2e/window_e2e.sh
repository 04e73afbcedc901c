#!/usr/bin/env bash
# The game's window appears, shows a board that is not blank, and a click on the second
# thumbnail of the strip deals another board.
source "$(dirname "$0")/x_session.sh"
start_xvfb
start_game "$1"

# The board lies at (10, 65) of the client area, below the menu bar.
bx=10 by=$((MENU_H + 65))
for _ in $(seq 50); do
  shot "$WORK/before.png"
  sd=$(region_stddev "$WORK/before.png" 420 420 $bx $by)
  awk -v s="$sd" 'BEGIN { exit !(s > 0.05) }' && break
  sleep 0.1
done
awk -v s="$sd" 'BEGIN { exit !(s > 0.05) }' || fail "board region is blank (stddev $sd)"

# Second thumbnail: strip at (10, 11) of the client area, thumbnail 1 from x 48 of the strip.
xdotool mousemove --window "$WIN" $((10 + 48 + 20)) $((MENU_H + 11 + 25)) click 1
for _ in $(seq 50); do
  shot "$WORK/after.png"
  diff=$(pixels_differ "$WORK/before.png" "$WORK/after.png" 420 420 $bx $by)
  [ "${diff%%.*}" -gt 5000 ] && break
  sleep 0.1
done
[ "${diff%%.*}" -gt 5000 ] || fail "the board did not change after the click ($diff pixels)"
