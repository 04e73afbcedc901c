#!/usr/bin/env bash
# At 200% (QT_SCALE_FACTOR=2) the window is twice its size in device pixels and the board and the
# strip carry detail of their own below the pixel-doubling level: most 2 x 2 blocks of device
# pixels are not one colour. Again after a thumbnail press deals another board.
# They come from the file of the pictures of twice the size beside the program, which the game
# maps. With "missing" or "cut" the program runs from a folder of its own without that file or
# with half of it: the game says so on standard error and shows the ordinary pictures enlarged,
# smoothly, with the fine detail of an enlargement.
# With "refused": 1280 x 1024 at 200% is a 640 x 512 screen in logical pixels, too low for the
# requirements check, which counts logical pixels.
source "$(dirname "$0")/x_session.sh"
export QT_SCALE_FACTOR=2
if [ "${2:-}" = refused ]; then
  start_xvfb 1280x1024x24
  launch_game "$1"
  find_window "$GAME_PID" '^Fehler$' 20 >/dev/null ||
    fail "no requirements message; log: $(cat "$WORK/game.log")"
  xdotool search --all --onlyvisible --pid "$GAME_PID" --name '^Tovi$' >/dev/null && fail "the game window is up"
  exit 0
fi
program=$1 pictures="$(dirname "$1")/tovi_pictures_2x.rcc" enlarged=""
case ${2:-} in
missing | cut)
  mkdir "$WORK/alone"
  cp "$1" "$WORK/alone/tovi"
  program=$WORK/alone/tovi
  if [ "$2" = cut ]; then
    head -c $(($(stat -c %s "$pictures") / 2)) "$pictures" >"$WORK/alone/tovi_pictures_2x.rcc"
  fi
  pictures=$WORK/alone/tovi_pictures_2x.rcc enlarged=1
  ;;
esac
# 1280 x 800 logical pixels: enough lines for the requirements check.
start_xvfb 2560x1600x24
launch_game "$program"
WIN=$(find_window "$GAME_PID" '^Tovi$' 20) ||
  fail "no game window ($(game_state)); log: $(cat "$WORK/game.log")"
if [ -n "$enlarged" ]; then
  grep -qF "$pictures: no pictures for screens of twice the density" "$WORK/game.log" ||
    fail "no word of the missing pictures; log: $(cat "$WORK/game.log")"
else
  grep -qF " $(readlink -f "$pictures")" "/proc/$GAME_PID/maps" || fail "the game has not mapped $pictures"
fi

eval "$(xdotool getwindowgeometry --shell "$WIN")"
[ "$WIDTH" -eq 880 ] || fail "window is $WIDTH device pixels wide, not 880"
[ $((HEIGHT % 2)) -eq 0 ] && [ $((HEIGHT / 2 - 526)) -gt 0 ] ||
  fail "window height $HEIGHT is not twice 526 plus a menu bar"
menu=$((HEIGHT / 2 - 526))

# detail FILE W H X Y: two measures of the region's 2 x 2 blocks of device pixels. First, per
# mille of blocks whose four pixels are not one colour (0 when pixels are doubled). Second, ten
# times the mean of |a - b - c + d| over the blocks' pixels a b / c d and the channels: the finest
# detail, which a smooth enlargement of a picture of half the size hardly has.
detail() {
  convert "$1" -crop "$2x$3+$4+$5" +repage -depth 8 rgb:"$WORK/region.rgb"
  python3 - "$WORK/region.rgb" "$2" "$3" <<'PY'
import sys
data, w, h = open(sys.argv[1], "rb").read(), int(sys.argv[2]), int(sys.argv[3])
mixed = fine = blocks = 0
for y in range(0, h - 1, 2):
    for x in range(0, w - 1, 2):
        a = 3 * (y * w + x)
        b, c = a + 3, a + 3 * w
        d = c + 3
        mixed += not data[a:a + 3] == data[b:b + 3] == data[c:c + 3] == data[d:d + 3]
        fine += sum(abs(data[a + k] - data[b + k] - data[c + k] + data[d + k]) for k in range(3))
        blocks += 1
print(mixed * 1000 // blocks, fine * 10 // (3 * blocks))
PY
}

# check NAME MIXED FINE MIN_FINE: fails unless most blocks are mixed and the fine detail is there;
# enlarged, unless the fine detail is below that of the pictures of twice the size (yet most blocks
# mixed: smooth, not pixels doubled).
check() {
  [ "$2" -gt 500 ] || fail "$1: only $2 per mille of 2 x 2 blocks are not one colour"
  if [ -n "$enlarged" ]; then
    [ "$3" -lt "$4" ] || fail "$1: fine detail $3, more than an enlargement's, below $4"
  else
    [ "$3" -ge "$4" ] || fail "$1: fine detail $3, a smooth enlargement shows about half of $4"
  fi
}

# Board at (10, 65) and strip at (10, 11) of the client area, below the menu bar; in device pixels.
bx=20 by=$(((menu + 65) * 2)) sx=20 sy=$(((menu + 11) * 2))
for _ in $(seq 50); do
  shot "$WORK/before.png"
  sd=$(region_stddev "$WORK/before.png" 840 840 $bx $by)
  awk -v s="$sd" 'BEGIN { exit !(s > 0.05) }' && break
  sleep 0.1
done
awk -v s="$sd" 'BEGIN { exit !(s > 0.05) }' || fail "board region is blank (stddev $sd)"
# The program's icon of twice the size, added once the first showing is painted.
if [ -z "$enlarged" ]; then
  wait_until 'has_icon "$WIN" 64x64' || fail "the window has no 64 x 64 icon, only $(icon_sizes "$WIN")"
fi
[ "$(identify -format '%wx%h' "$WORK/before.png")" = "${WIDTH}x${HEIGHT}" ] || fail "screenshot size"
read -r mixed fine < <(detail "$WORK/before.png" 840 840 $bx $by)
check board "$mixed" "$fine" 8
read -r smixed sfine < <(detail "$WORK/before.png" 840 106 $sx $sy)
check strip "$smixed" "$sfine" 30

# The second thumbnail, pressed at its logical place times two.
xdotool mousemove --window "$WIN" $(((10 + 48 + 20) * 2)) $(((menu + 11 + 25) * 2)) click 1
for _ in $(seq 50); do
  shot "$WORK/after.png"
  diff=$(pixels_differ "$WORK/before.png" "$WORK/after.png" 840 840 $bx $by)
  [ "${diff%%.*}" -gt 20000 ] && break
  sleep 0.1
done
[ "${diff%%.*}" -gt 20000 ] || fail "the board did not change after the press ($diff pixels)"
read -r mixed2 fine2 < <(detail "$WORK/after.png" 840 840 $bx $by)
check "board 2" "$mixed2" "$fine2" 8
echo "board $mixed $fine, strip $smixed $sfine, board 2 $mixed2 $fine2"
