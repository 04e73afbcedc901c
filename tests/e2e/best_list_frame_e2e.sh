#!/usr/bin/env bash
# Under openbox the best-list dialog asks the window manager for a title and a border only: its
# Motif hints allow moving, but no window menu, no minimise, maximise or close. Openbox
# draws its own buttons all the same (it never lets those hints take a button away); the dialog
# still closes with Escape and OK, and through the window manager's close as Escape would.
source "$(dirname "$0")/x_session.sh"
start_xvfb
start_wm
start_game "$1"
xdotool windowactivate --sync "$WIN"

# open_list: the best list from the menu, its window in LIST.
open_list() {
  xdotool key alt+s
  sleep 0.3
  xdotool key l
  LIST=$(find_window "$GAME_PID" '^Hier sind die Besten$' 10) || fail "the best list did not open"
}

open_list
# flags, functions, decorations, input mode, status; functions 0x1 all, 0x2 resize, 0x4 move,
# 0x8 minimise, 0x10 maximise, 0x20 close.
hints=$(xprop -id "$LIST" _MOTIF_WM_HINTS | sed -n 's/^_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = //p')
IFS=', ' read -r flags functions decorations _ <<<"$hints"
[ -n "$flags" ] || fail "no Motif hints on the best list"
((flags & 0x1)) || fail "the hints leave the functions to the window manager: $hints"
((functions & 0x4)) || fail "the best list cannot be moved: $hints"
((functions & 0x39)) && fail "the best list may be closed, minimised or maximised: $hints"
((flags & 0x2)) && ((decorations & 0x71)) && fail "the hints ask for buttons or a menu: $hints"

xdotool key Escape
window_gone "$GAME_PID" '^Hier sind die Besten$' || fail "Escape left the best list open"
xdotool windowactivate --sync "$WIN"
open_list
wmctrl -i -c "$LIST"
window_gone "$GAME_PID" '^Hier sind die Besten$' || fail "the window manager's close left it open"
xdotool windowactivate --sync "$WIN"
open_list
xdotool key Return
window_gone "$GAME_PID" '^Hier sind die Besten$' || fail "OK left the best list open"
kill -0 "$GAME_PID" || fail "the game has ended"
