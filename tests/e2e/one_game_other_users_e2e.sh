#!/usr/bin/env bash
# One game per folder, whatever the runtime folder and whoever else is on the machine.
#   longruntime   runtime folders too long for a socket's path: a later start, of the player or
#                 of another user, still finds the folder taken and ends with 0; the player's
#                 brings the game to the front, the other user's does not.
#   otherruntime  a later start that sees another runtime folder (or none) than the game still
#                 brings it to the front.
#   squatter      another user holds the game's socket names and never accepts: later starts
#                 still end at once with 0, tell that user nothing, and no second game starts.
# Needs root, to play as other users. Usage: one_game_other_users_e2e.sh PROGRAM CASE
source "$(dirname "$0")/x_session.sh"
program=$1 case=$2
[ "$(id -u)" = 0 ] || { echo "SKIP: needs root for the other users"; exit 77; }

BASE=$(mktemp -d)
chmod 711 "$BASE"
XM_PID="" PLAYER_PID="" SQUAT_PID=""
trap '[ -n "$XM_PID" ] && kill "$XM_PID" 2>/dev/null; [ -n "$SQUAT_PID" ] && kill "$SQUAT_PID" 2>/dev/null
      [ -n "$PLAYER_PID" ] && kill "$PLAYER_PID" 2>/dev/null; rm -rf "$BASE"; cleanup' EXIT

# as USER: the start of a command line that runs as that user, with no home of its own and no
# session bus (looking for one would start a bus of its own and wait 3 s for it).
as() {
  echo setpriv --reuid="$(id -u "$1")" --regid="$(id -g "$1")" --clear-groups env HOME=/nonexistent \
    DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
}

# later_start NAME [ENV...]: a later start in the game's folder (as $LATER_USER when set), which
# must end with 0 well before the timeout; its time in ms in TOOK.
later_start() {
  local name=$1 status=0 started
  shift
  local run=(env "$@" "$program")
  [ -n "${LATER_USER:-}" ] && run=($(as "$LATER_USER") env "$@" "$program")
  started=$(date +%s%N)
  (cd "$WORK" && exec timeout 8 "${run[@]}" >"$BASE/$name.log" 2>&1) || status=$?
  TOOK=$(( ($(date +%s%N) - started) / 1000000 ))
  [ "$status" != 124 ] || fail "$name still ran after 8 s: a second game in the folder, or a hung start"
  [ "$status" = 0 ] || fail "$name ended with $status after $TOOK ms; log: $(cat "$BASE/$name.log")"
}

game_windows() { xdotool search --all --onlyvisible --name '^Tovi$' 2>/dev/null | wc -l; }

# A window of another program in front, so that a game coming to the front shows.
other_in_front() {
  if [ -z "$XM_PID" ]; then
    xmessage -name elsewhere elsewhere >/dev/null 2>&1 &
    XM_PID=$!
    XM_WIN=$(find_window "" '^elsewhere$' 10) || fail "no other window"
  fi
  xdotool windowactivate --sync "$XM_WIN"
}

came_to_front() {
  for _ in $(seq 50); do [ "$(xdotool getactivewindow)" = "$WIN" ] && return 0; sleep 0.1; done
  return 1
}

case $case in
longruntime)
  start_xvfb
  start_wm
  # 150 characters and more: no socket path fits into the 108 bytes of an address.
  long=$(printf 'r%.0s' $(seq 150))
  mkdir -p -m 700 "$BASE/$long/game" "$BASE/$long/later"
  mkdir -m 711 "$BASE/daemon" && mkdir -p -m 700 "$BASE/daemon/$long" && chown -R daemon: "$BASE/daemon"
  chmod 711 "$BASE/$long"
  # Another user may open the folder, and so meets its lock.
  chmod 755 "$WORK"
  XDG_RUNTIME_DIR=$BASE/$long/game start_game "$program"

  other_in_front
  LATER_USER=daemon later_start other_user XDG_RUNTIME_DIR="$BASE/daemon/$long"
  [ "$(game_windows)" = 1 ] || fail "another user's start ran a second game in the folder"
  sleep 0.5
  [ "$(xdotool getactivewindow)" = "$XM_WIN" ] || fail "another user's start brought the game to the front"

  later_start player XDG_RUNTIME_DIR="$BASE/$long/later"
  [ "$(game_windows)" = 1 ] || fail "the player's later start ran a second game in the folder"
  came_to_front || fail "the player's later start did not bring the game to the front"
  ;;
otherruntime)
  start_xvfb
  start_wm
  start_game "$program"
  mkdir -m 700 "$BASE/runtime" "$BASE/temp"
  other_in_front
  later_start runtime XDG_RUNTIME_DIR="$BASE/runtime"
  came_to_front || fail "a start with another runtime folder did not bring the game to the front ($TOOK ms)"
  took=$TOOK
  other_in_front
  later_start none -u XDG_RUNTIME_DIR TMPDIR="$BASE/temp"
  came_to_front || fail "a start without a runtime folder did not bring the game to the front ($TOOK ms)"
  [ "$(game_windows)" = 1 ] || fail "$(game_windows) game windows"
  echo "PASS (later starts took $took and $TOOK ms)"
  exit 0
  ;;
squatter)
  start_xvfb
  # No runtime folder: only the shared temporary folder, where anyone may make files.
  mkdir -m 1777 "$BASE/tmp"
  export TMPDIR=$BASE/tmp
  chown daemon: "$WORK"
  # Nobody binds every name a game of daemon's could use for this folder, a file in the shared
  # folder and an abstract one, and never accepts.
  $(as nobody) python3 - "$WORK" "$TMPDIR" "$(id -u daemon)" "$TMPDIR/squat.ready" "$TMPDIR/squat.heard" <<'PY' &
import os, signal, socket, sys
folder, shared, uid, ready, heard = sys.argv[1:]
signal.pthread_sigmask(signal.SIG_BLOCK, [signal.SIGTERM])
st = os.stat(folder)
names = ["\0tovi-%x-%x" % (st.st_dev, st.st_ino),
         "%s/tovi-%s-%x-%x" % (shared, uid, st.st_dev, st.st_ino)]
listeners = []
for name in names:
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.bind(name)
    if not name.startswith("\0"):
        os.chmod(name, 0o777)  # anyone may call it
    s.listen(0)
    listeners.append(s)
open(ready, "w").close()
signal.sigwait([signal.SIGTERM])
said = b""
for s in listeners:
    s.setblocking(False)
    while True:
        try:
            call, _ = s.accept()
        except BlockingIOError:
            break
        call.settimeout(0.3)
        try:
            said += call.recv(64)
        except socket.timeout:
            pass
open(heard, "wb").write(said)
PY
  SQUAT_PID=$!
  wait_until '[ -e "$TMPDIR/squat.ready" ]' || fail "the squatter did not start"

  (cd "$WORK" && exec env -u XDG_RUNTIME_DIR $(as daemon) "$program" >"$BASE/game.log" 2>&1) &
  PLAYER_PID=$!
  WIN=$(find_window "$PLAYER_PID" '^Tovi$' 20) || fail "no game; log: $(cat "$BASE/game.log")"
  took=""
  for n in 1 2 3 4; do
    LATER_USER=daemon later_start "later$n" -u XDG_RUNTIME_DIR
    took="$took $TOOK"
  done
  [ "$(game_windows)" = 1 ] || fail "$(game_windows) game windows in one folder"
  kill -0 "$PLAYER_PID" || fail "the game is gone"
  kill -TERM "$SQUAT_PID"
  wait "$SQUAT_PID" || fail "the squatter failed"
  SQUAT_PID=""
  [ -e "$TMPDIR/squat.heard" ] || fail "the squatter wrote nothing"
  [ ! -s "$TMPDIR/squat.heard" ] || fail "a later start talked to another user: '$(cat "$TMPDIR/squat.heard")'"
  echo "PASS (later starts took$took ms)"
  exit 0
  ;;
*) fail "unknown case $case" ;;
esac
echo PASS
