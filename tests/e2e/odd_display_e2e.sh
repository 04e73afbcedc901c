#!/usr/bin/env bash
# Odd displays and outside events: a 15-bit display plays, an 8-bit one is refused with the
# reason also on standard error and a message that can be read (Qt cannot paint there; the X
# server draws it), answered by its button, by Return or by the window manager's close; no
# display at all gives one clear line and status 1, and a window destroyed by another X client
# ends the game as a close does.
# Usage: odd_display_e2e.sh PROGRAM depth15|depth8|depth8key|depth8wm|nodisplay|destroyed
source "$(dirname "$0")/x_session.sh"

# ended_with STATUS: the game has ended, with that status.
ended_with() {
  wait_gone "$GAME_PID" 100 || fail "the game is still running"
  local rc=0
  wait "$GAME_PID" || rc=$?
  GAME_PID=""
  [ "$rc" = "$1" ] || fail "the game ended with status $rc, not $1; log: $(cat "$WORK/game.log")"
}

# readable FILE: the message's picture shows what its text says: not one colour; a red icon at
# the left; the text in three paragraphs of dark pixels (one line, two lines, one line, as the
# requirements' lines and empty lines run); a framed button at the bottom right with its label.
readable() {
  convert "$1" -depth 8 rgb:"$WORK/box.rgb"
  python3 - "$WORK/box.rgb" "$(identify -format '%w %h' "$1")" <<'PY' || fail "the message cannot be read"
import sys
data = open(sys.argv[1], "rb").read()
w, h = map(int, sys.argv[2].split())
px = lambda x, y: data[3 * (y * w + x):3 * (y * w + x) + 3]
dark = lambda x, y: sum(px(x, y)) < 150
def check(ok, what):
    if not ok:
        print("FAIL:", what, file=sys.stderr)
        sys.exit(1)
check(len({px(x, y) for y in range(h) for x in range(w)}) > 2, "the window is one or two colours")
red = [(x, y) for y in range(h) for x in range(w // 6)
       if px(x, y)[0] > 150 and px(x, y)[1] < 80 and px(x, y)[2] < 80]
check(len(red) > 200, "no red error icon at the left")
# The text: right of the icon, above the button row.
left = max(x for x, _ in red) + 4
rows = [sum(dark(x, y) for x in range(left, w)) for y in range(h - 40)]
inked = [y for y, n in enumerate(rows) if n]
check(sum(rows) > 1500, f"only {sum(rows)} dark pixels of text")
paragraphs, start = [], inked[0]
for a, b in zip(inked, inked[1:] + [None]):
    if b is None or b - a > 4:
        paragraphs.append(a - start + 1)
        start = b
check(len(paragraphs) == 3, f"{len(paragraphs)} paragraphs of text, not 3: {paragraphs}")
check(paragraphs[1] > 1.6 * max(paragraphs[0], paragraphs[2]), f"paragraph heights {paragraphs}")
# The button: a dark frame in the bottom right, a label inside it.
corner = [(x, y) for y in range(h - 45, h) for x in range(w - 110, w) if sum(px(x, y)) < 60]
check(corner, "nothing dark at the bottom right")
x0, x1 = min(x for x, _ in corner), max(x for x, _ in corner)
y0, y1 = min(y for _, y in corner), max(y for _, y in corner)
check(x1 - x0 >= 60 and y1 - y0 >= 18, f"no button frame ({x1 - x0 + 1} x {y1 - y0 + 1})")
check(all(sum(px(x, y0)) < 60 for x in range(x0, x1)), "the button's frame has no top edge")
label = sum(dark(x, y) for y in range(y0 + 6, y1 - 5) for x in range(x0 + 6, x1 - 5))
check(label > 20, "the button has no label")
PY
}

# refused_on_8_bits: the requirements message on an 8-bit screen of 1024 x 768, in BOX, with its
# corner at the screen's centre (the program's own corner without a window manager, the frame's
# under one), and readable.
refused_on_8_bits() {
  start_xvfb 1024x768x8
  [ "${mode:-}" = wm ] && start_wm
  launch_game "$1"
  box=$(find_window "$GAME_PID" '^Fehler$' 20) ||
    fail "no requirements message; log: $(cat "$WORK/game.log")"
  grep -q '^- Farbtiefe mindestens 16bit (Hi-Color)$' "$WORK/game.log" ||
    fail "the reason is not on standard error: $(cat "$WORK/game.log")"
  local corner=""
  for _ in $(seq 30); do
    outer_geometry "$box"
    corner="$OX,$OY"
    [ "$corner" = 512,384 ] && break
    sleep 0.1
  done
  [ "$corner" = 512,384 ] || fail "message's corner at $corner instead of 512,384"
  import -window "$box" "$WORK/box.png"
  readable "$WORK/box.png"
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
  refused_on_8_bits "$1"
  # The OK button sits at the bottom right of the message.
  eval "$(xdotool getwindowgeometry --shell "$box")"
  xdotool mousemove --window "$box" $((WIDTH - 50)) $((HEIGHT - 22)) click 1
  ended_with 0
  ;;
depth8key)
  refused_on_8_bits "$1"
  # With no window manager to give it, the message takes the keyboard itself.
  wait_until '[ "$(xdotool getwindowfocus 2>/dev/null)" = "$box" ]' ||
    fail "the message does not have the keyboard"
  xdotool key Return
  ended_with 0
  ;;
depth8wm)
  mode=wm refused_on_8_bits "$1"
  [ "$OW" -gt "$(xdotool getwindowgeometry --shell "$box" | sed -n 's/^WIDTH=//p')" ] ||
    fail "no frame around the message: is openbox running?"
  wmctrl -i -c "$box"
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
