#!/usr/bin/env bash
# Under a Wayland compositor (weston's headless back end) the game's window carries the app id of
# its desktop entry, so a dock finds the icon. Exit 77 (skipped) without weston or Qt's Wayland
# plugin.
# Usage: wayland_e2e.sh PROGRAM APP_ID
source "$(dirname "$0")/x_session.sh"
program=$1 app_id=$2
command -v weston >/dev/null || { echo "skipped: weston is missing"; exit 77; }
ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
  { echo "skipped: qt6-wayland is missing"; exit 77; }

socket=tovi-test-$$
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 >"$WORK/weston.log" 2>&1 &
WM_PID=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$socket" ] && break; sleep 0.05; done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || fail "weston did not start: $(cat "$WORK/weston.log")"

(cd "$WORK" && exec env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
   "$program" >"$WORK/game.log" 2>&1) &
GAME_PID=$!
for _ in $(seq 200); do
  grep -q 'set_title("Tovi")' "$WORK/game.log" && break
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended: $(grep -v ' -> \|^\[' "$WORK/game.log" | tail -n 5)"
  sleep 0.05
done
grep -q 'set_title("Tovi")' "$WORK/game.log" || fail "no main window under Wayland"
ids=$(grep -o 'set_app_id("[^"]*")' "$WORK/game.log" | sort -u)
[ "$ids" = "set_app_id(\"$app_id\")" ] || fail "app ids: ${ids:-none}, not $app_id"
echo "app id under Wayland: $app_id"
