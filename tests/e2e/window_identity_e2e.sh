#!/usr/bin/env bash
# What a dock or task switcher reads off the window: WM_CLASS's class names the menu entry's
# StartupWMClass (so the running game is matched to its entry), and _NET_WM_ICON holds the icon
# at 16, 32 and 48 pixels, the 16 and 48 pixel for pixel the pictures drawn at those sizes (the
# theme's icons), not the 32 scaled by Qt.
# Usage: window_identity_e2e.sh PROGRAM DESKTOP_FILE ICON_DIR
source "$(dirname "$0")/x_session.sh"
program=$1 desktop=$2 icons=$3
start_xvfb
start_game "$program"

wanted=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$wanted" ] || fail "$desktop names no StartupWMClass"
# WM_CLASS(STRING) = "instance", "class"
class=$(xprop -id "$WIN" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
[ "$class" = "$wanted" ] || fail "WM_CLASS is $(xprop -id "$WIN" WM_CLASS), the menu entry says $wanted"

wait_until 'has_icon "$WIN" 16x16 && has_icon "$WIN" 48x48' ||
  fail "the window's icons are $(icon_sizes "$WIN"), not 16, 32 and 48"
has_icon "$WIN" 32x32 || fail "the window has no 32 x 32 icon, only $(icon_sizes "$WIN")"

# The property as numbers: width, height, then ARGB words, icon after icon.
xprop -id "$WIN" -notype -f _NET_WM_ICON 32c _NET_WM_ICON >"$WORK/icon.txt"
for size in 16 48; do
  convert "$icons/tovi-$size.png" -depth 8 RGBA:"$WORK/theme-$size.rgba"
  python3 - "$WORK/icon.txt" "$WORK/theme-$size.rgba" "$size" <<'PY' || fail "the ${size} px icon is not the one drawn at $size"
import sys
words = [int(w) for w in open(sys.argv[1]).read().split('=', 1)[1].replace(',', ' ').split()]
theme = open(sys.argv[2], 'rb').read()
size = int(sys.argv[3])
i = 0
while i < len(words):
    w, h = words[i], words[i + 1]
    if (w, h) == (size, size):
        pixels = words[i + 2:i + 2 + w * h]
        worst = 0
        for n, p in enumerate(pixels):
            r, g, b, a = theme[4 * n:4 * n + 4]
            mine = ((p >> 16) & 255, (p >> 8) & 255, p & 255, p >> 24)
            # Compared premultiplied, as Qt keeps them: a faint edge pixel's colour is rounded.
            worst = max(worst, abs(mine[3] - a),
                        *(abs(x * mine[3] - y * a) // 255 for x, y in zip(mine[:3], (r, g, b))))
        print(f"{size} px: largest difference {worst}")
        sys.exit(0 if worst <= 2 else 1)
    i += 2 + w * h
print(f"no {size} px icon")
sys.exit(1)
PY
done
