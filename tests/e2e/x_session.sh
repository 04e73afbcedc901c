# Shared by the end-to-end tests: a private Xvfb, the game started in a scratch folder, and helpers.
# Source it; it sets DISPLAY, WORK (the game's working directory) and cleans up on exit.
set -euo pipefail

WORK=$(mktemp -d)
# A runtime folder of the test's own: what the game and its libraries keep there goes with it.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
# The test tools import a module of their own: no compiled copy left in the source tree.
export PYTHONDONTWRITEBYTECODE=1
XVFB_PID="" GAME_PID="" WM_PID="" BUS_PID="" SESSION_BUS_PID=""
cleanup() {
  end_game
  [ -n "$BUS_PID" ] && kill "$BUS_PID" 2>/dev/null || true
  [ -n "$SESSION_BUS_PID" ] && kill "$SESSION_BUS_PID" 2>/dev/null || true
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK" "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT

# end_game: ends the game as a session's end would (SIGTERM), then waits until it has: it closes
# its windows first, and a name typed into the best list is still saved into WORK.
end_game() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || return 0
  local state
  for _ in $(seq 50); do
    # Ended, or a zombie of ours that only waits to be reaped.
    state=$(cut -d' ' -f3 "/proc/$GAME_PID/stat" 2>/dev/null) || return 0
    [ "$state" = Z ] && return 0
    sleep 0.1
  done
  kill -KILL "$GAME_PID" 2>/dev/null || true
}

fail() { echo "FAIL: $*" >&2; exit 1; }

# start_atspi: a session bus and an accessibility bus of the test's own, and the game told to
# show its tree on it; both go with the test.
start_atspi() {
  eval "$(dbus-launch --sh-syntax)"
  SESSION_BUS_PID=$DBUS_SESSION_BUS_PID
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$WORK/bus.log" 2>&1 &
  BUS_PID=$!
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# start_xvfb [WxHxD]: a private server, 1280x1024x24 unless told otherwise. The server picks a
# free display itself (-displayfd), so tests running side by side never share one.
start_xvfb() {
  local screen=${1:-1280x1024x24} n=""
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$WORK/display" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    # The background shell makes the file: it may not be there yet.
    n=$(cat "$WORK/display" 2>/dev/null || true)
    [ -n "$n" ] && break
    sleep 0.05
  done
  [ -n "$n" ] || fail "Xvfb did not start"
  export DISPLAY=":$n"
}

# start_wm: openbox on the display, ready once it runs the command it starts with: it has then
# managed what was there and handles requests. Its announcement on the root window comes before
# that, and a window mapped in between can stay unmapped for good.
start_wm() {
  openbox --sm-disable --startup "touch $WORK/wm.ready" >"$WORK/wm.log" 2>&1 &
  WM_PID=$!
  for _ in $(seq 200); do
    [ -e "$WORK/wm.ready" ] && return 0
    sleep 0.05
  done
  fail "openbox did not start; log: $(cat "$WORK/wm.log")"
}

# outer_geometry WIN: OX OY OW OH, the window's outer rectangle, its frame included. Without a
# window manager the window has no frame and this is its client rectangle.
outer_geometry() {
  local info l=0 r=0 t=0 b=0 ext
  info=$(xwininfo -id "$1")
  local ax ay w h
  ax=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  ay=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/^ *Width: *//p' <<<"$info")
  h=$(sed -n 's/^ *Height: *//p' <<<"$info")
  ext=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p')
  if [ -n "$ext" ]; then IFS=', ' read -r l r t b <<<"$ext"; fi
  OX=$((ax - l)) OY=$((ay - t)) OW=$((w + l + r)) OH=$((h + t + b))
}

# wait_gone PID [TENTHS]: true once the process has ended, false after TENTHS tenths of a second.
wait_gone() {
  for _ in $(seq "${2:-50}"); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}

# find_window PID NAME [SECONDS]: the first visible window of the process (of any process for
# an empty PID) whose name matches, polled rather than waited for with --sync, since a window
# that vanishes mid-search (the message box's twin that only measures itself) ends a search with
# an X error.
find_window() {
  local id by=(--pid "$1")
  [ -n "$1" ] || by=()
  for _ in $(seq $((${3:-20} * 10))); do
    id=$(xdotool search --all --onlyvisible "${by[@]}" --name "$2" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# window_gone PID NAME [SECONDS]: true once no visible window of the process has that name.
window_gone() {
  for _ in $(seq $((${3:-5} * 10))); do
    xdotool search --all --onlyvisible --pid "$1" --name "$2" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# wait_until COMMAND: true once the shell command succeeds, false after five seconds.
wait_until() { for _ in $(seq 50); do eval "$1" && return 0; sleep 0.1; done; return 1; }

# give_focus W: the keyboard goes to W from now on: activated under a window manager ($mode wm),
# focused directly on a bare server.
give_focus() {
  if [ "${mode:-}" = wm ]; then xdotool windowactivate --sync "$1"; else xdotool windowfocus --sync "$1"; fi
}

# later_start_socket: the abstract socket name later starts in $WORK call, as /proc/net/unix
# shows it.
later_start_socket() { printf '@tovi-%x-%x' "$(stat -c %d "$WORK")" "$(stat -c %i "$WORK")"; }

# listens_for_later_starts PID: true when that process holds the socket later starts call.
listens_for_later_starts() {
  local inode
  for inode in $(awk -v name="$(later_start_socket)" '$8 == name { print $7 }' /proc/net/unix); do
    ls -l "/proc/$1/fd" 2>/dev/null | grep -q "socket:\[$inode\]" && return 0
  done
  return 1
}

# launch_game PROGRAM: runs it in $WORK in the background, its pid in GAME_PID.
launch_game() {
  (cd "$WORK" && exec "$1" >"$WORK/game.log" 2>&1) &
  GAME_PID=$!
}

# game_state: whether the game still runs, and the names of its windows, for a failure message.
game_state() {
  kill -0 "$GAME_PID" 2>/dev/null || { echo "the game has ended"; return; }
  echo "the game runs; its windows:"
  for w in $(xdotool search --all --pid "$GAME_PID" 2>/dev/null); do
    echo " $w '$(xdotool getwindowname "$w" 2>/dev/null)' $(xwininfo -id "$w" 2>/dev/null | sed -n 's/^ *Map State: *//p')"
  done
}

# start_game PROGRAM: launches it and sets WIN to its main window.
start_game() {
  launch_game "$1"
  WIN=$(find_window "$GAME_PID" '^Tovi$' 20) ||
    fail "no game window ($(game_state)); log: $(cat "$WORK/game.log")"
  MENU_H=$(( $(xdotool getwindowgeometry --shell "$WIN" | sed -n 's/^HEIGHT=//p') - 526 ))
}

# shot FILE: a screenshot of the game window.
shot() { import -window "$WIN" "$1"; }

# icon_sizes WIN: the sizes of the window's icons, "16x16 32x32 ". The whole of xprop's output is
# read: a grep that quits at its first match would end xprop by a broken pipe.
icon_sizes() { xprop -id "$1" _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]*\) x \([0-9]*\)).*/\1x\2/p' | tr '\n' ' '; }

# has_icon WIN WxH: true when the window has an icon of that size.
has_icon() { [[ " $(icon_sizes "$1") " = *" $2 "* ]]; }

# region_stddev FILE W H X Y: how much the pixels of a region vary (0 for a blank region).
region_stddev() {
  convert "$1" -crop "$2x$3+$4+$5" +repage -colorspace gray -format '%[fx:standard_deviation]' info:
}

# pixels_differ A B W H X Y: how many pixels of a region differ between two screenshots.
pixels_differ() {
  convert "$1" -crop "$3x$4+$5+$6" +repage "$WORK/diff_a.png"
  convert "$2" -crop "$3x$4+$5+$6" +repage "$WORK/diff_b.png"
  compare -metric AE "$WORK/diff_a.png" "$WORK/diff_b.png" null: 2>&1 || true
}
