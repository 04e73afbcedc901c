#!/usr/bin/env bash
# One game per folder. A second start in the folder of a running game ends at once with status
# 0, writes nothing and brings the running game to the front (under a window manager, the list
# open in it); a game in another folder starts on its own; a game killed with SIGKILL leaves no
# lock behind, and the next game answers in its place. With "fifo", a FIFO named "tovi.dat" does
# not hold up the start.
# Usage: one_game_per_folder_e2e.sh PROGRAM bare|wm|fifo
source "$(dirname "$0")/x_session.sh"
program=$1 mode=$2
start_xvfb
[ "$mode" = wm ] && start_wm

if [ "$mode" = fifo ]; then
  mkfifo "$WORK/tovi.dat"
  start_game "$program"
  [ -p "$WORK/tovi.dat" ] || fail "the FIFO was replaced"
  echo PASS
  exit 0
fi

# A list with a stored result ("Anna", 27 moves at board 2, place 1), and a player's file.
u16le() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8)))"; }
{
  printf '\x08Tovi 2.0'; head -c $((130 - 9)) /dev/zero
  printf '\x04Anna'; head -c $((1256 - 135)) /dev/zero
  u16le 27; head -c $((1616 - 1258)) /dev/zero
} >"$WORK/tovi.dat"
[ "$(stat -c %s "$WORK/tovi.dat")" = 1616 ] || fail "fixture is $(stat -c %s "$WORK/tovi.dat") bytes"
cp "$WORK/tovi.dat" "$WORK/list.before"
printf 'mine' >"$WORK/tovi.dat.backup"

start_game "$program"
first=$GAME_PID first_win=$WIN

# A game in another folder: a player of its own, started beside the first.
OTHER=$(mktemp -d)
(cd "$OTHER" && exec "$program" >"$OTHER/game.log" 2>&1) &
other=$!
trap 'kill $other 2>/dev/null || true; rm -rf "$OTHER"; cleanup' EXIT
other_win=$(find_window "$other" '^Tovi$' 20) ||
  fail "no game in the other folder; log: $(cat "$OTHER/game.log")"
front=$first_win
if [ "$mode" = wm ]; then
  # The first game has its list open; the player then turns to the other game.
  xdotool windowactivate --sync "$first_win"
  xdotool key alt+s
  sleep 0.3
  xdotool key l
  front=$(find_window "$first" '^Hier sind die Besten$' 20) ||
    fail "the list did not open"
  xdotool windowactivate --sync "$other_win"
fi

# The second start in the first folder.
started=$(date +%s%N)
status=0
(cd "$WORK" && exec timeout 15 "$program" >"$WORK/second.log" 2>&1) || status=$?
took=$(( ($(date +%s%N) - started) / 1000000 ))
[ "$status" = 0 ] || fail "the second start ended with $status after $took ms; log: $(cat "$WORK/second.log")"
kill -0 "$first" 2>/dev/null || fail "the first game is gone"
kill -0 "$other" 2>/dev/null || fail "the game in the other folder is gone"
count=$(xdotool search --all --onlyvisible --name '^Tovi$' | wc -l)
[ "$count" = 2 ] || fail "$count game windows, one per folder expected"
cmp -s "$WORK/tovi.dat" "$WORK/list.before" || fail "the stored list changed"
[ "$(cat "$WORK/tovi.dat.backup")" = mine ] || fail "the player's file changed"
if [ "$mode" = wm ]; then
  for _ in $(seq 50); do [ "$(xdotool getactivewindow)" = "$front" ] && break; sleep 0.1; done
  [ "$(xdotool getactivewindow)" = "$front" ] || fail "the running game's list did not come to the front"
fi

# Killed however hard, the game leaves the folder free for the next start.
kill -9 "$first"
wait "$first" 2>/dev/null || true
GAME_PID=""
start_game "$program"
kill -0 "$GAME_PID" || fail "no game after the first was killed"
# Nothing of the killed game's stands in the way: the new game answers under the same name.
listens_for_later_starts "$GAME_PID" || fail "the restarted game does not listen for later starts"
started=$(date +%s%N)
status=0
(cd "$WORK" && exec timeout 15 "$program" >"$WORK/third.log" 2>&1) || status=$?
took=$(( ($(date +%s%N) - started) / 1000000 ))
[ "$status" = 0 ] || fail "a start beside the restarted game ended with $status; log: $(cat "$WORK/third.log")"
[ "$took" -lt 3000 ] || fail "the start beside the restarted game took $took ms"
count=$(xdotool search --all --onlyvisible --name '^Tovi$' | wc -l)
[ "$count" = 2 ] || fail "$count game windows beside the restarted game, one per folder expected"
echo "PASS (second start took $took ms)"
