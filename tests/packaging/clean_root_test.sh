#!/usr/bin/env bash
# The package installed with apt into a fresh minimal Debian 12 (mmdebstrap, minbase) without
# its recommendations, then the game started there from its desktop entry's Exec line, on a
# private Xvfb of the host: a library the package needs but does not name shows here, where the
# build machine has everything installed. Without the sound library (only recommended) the game
# starts, the sound switched on stays silent, and the game goes on. Needs root (chroot) and
# Debian's mirror; exit 77 (skipped) without either, or without mmdebstrap.
# Usage: clean_root_test.sh CPACK CPACK_CONFIG
source "$(dirname "$0")/../e2e/x_session.sh"
cpack=$1 config=$2
skip() { echo "skipped: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "chroot needs root"
command -v mmdebstrap >/dev/null || skip "mmdebstrap is missing"
mirror=deb.debian.org
timeout 10 bash -c "exec 3<>/dev/tcp/$mirror/80" 2>/dev/null || skip "$mirror cannot be reached"

"$cpack" -G DEB --config "$config" -B "$WORK/out" >"$WORK/cpack.log" 2>&1 || fail "cpack: $(cat "$WORK/cpack.log")"
deb=$(ls "$WORK"/out/tovi_*.deb)
root="$WORK/root"
# Removed with WORK: what mmdebstrap and the game mount there (/proc, /dev, ...) they mount in
# mount namespaces of their own, gone with them, so the removal never reaches the host's.
unshare --mount --propagation private mmdebstrap --variant=minbase --quiet \
  --customize-hook="copy-in '$deb' /tmp" \
  --customize-hook="chroot \"\$1\" apt-get install -y -q --no-install-recommends /tmp/$(basename "$deb")" \
  bookworm "$root" "http://$mirror/debian" >"$WORK/mmdebstrap.log" 2>&1 || {
  # A mirror that fails mid-way says nothing about the package; dependencies apt cannot meet do.
  grep -Eq 'Failed to fetch|Could not resolve|Temporary failure|Unable to connect|Connection failed' \
    "$WORK/mmdebstrap.log" && skip "the mirror failed: $(grep -Em1 'Failed to fetch|Could not|Temporary|Unable|Connection' "$WORK/mmdebstrap.log")"
  fail "mmdebstrap: $(tail -n 20 "$WORK/mmdebstrap.log")"
}
for package in libpulse0 qt6-wayland; do
  if chroot "$root" dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
    echo "note: $package came in through another package"
  fi
done

start_xvfb
desktop="$root/usr/share/applications/org.tovi.Tovi.desktop"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ -n "$exec_line" ] || fail "no Exec line in $desktop"
# The chroot gets /proc and the X server's sockets in a mount namespace of its own, gone with
# the game. A menu's environment: a home, Debian's PATH with /usr/games.
unshare --mount --propagation private sh -c '
  root=$1; shift
  mount -t proc proc "$root/proc" && mkdir -p "$root/tmp/.X11-unix" &&
    mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" || exit 99
  exec chroot "$root" "$@"' sh "$root" \
  env -i HOME=/root DISPLAY="$DISPLAY" LANG=C.UTF-8 PATH=/usr/local/bin:/usr/bin:/bin:/usr/games \
  sh -c "cd / && exec $exec_line" >"$WORK/game.log" 2>&1 &
GAME_PID=$!
WIN=""
for _ in $(seq 30); do  # a program that cannot start ends at once: no half minute's wait for it
  WIN=$(find_window "$GAME_PID" '^Tovi$' 1) && break
  [ "$(cut -d' ' -f3 "/proc/$GAME_PID/stat" 2>/dev/null || echo Z)" != Z ] || break
done
[ -n "$WIN" ] ||
  fail "no game window ($(cat "/proc/$GAME_PID/comm" 2>/dev/null || echo ended)); log: $(cat "$WORK/game.log")"
[ "$(readlink "/proc/$GAME_PID/cwd")" = "$root/root/.local/share/tovi" ] ||
  fail "the game runs in $(readlink "/proc/$GAME_PID/cwd")"
MENU_H=$(( $(xdotool getwindowgeometry --shell "$WIN" | sed -n 's/^HEIGHT=//p') - 526 ))

# Sound on (Optionen, Ton an), then the strip's lever, which plays a sound.
lever() { xdotool mousemove --window "$WIN" 410 $((MENU_H + 36)) click 1; }
lever
xdotool key alt+o
for _ in $(seq 100); do
  xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | grep -qvx "$WIN" && break
  sleep 0.05
done
xdotool key t
lever
sleep 1
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended; log: $(cat "$WORK/game.log")"
import -window "$WIN" "$WORK/shot.png"
colours=$(convert "$WORK/shot.png" -format '%k' info:)
[ "$colours" -gt 100 ] || fail "the window shows $colours colours"
echo "installed into a clean root: $(chroot "$root" dpkg-query -W -f '${Package} ${Version}' tovi)," \
     "$(chroot "$root" dpkg-query -W -f '${binary:Package}\n' | wc -l) packages; window $WIN up"
