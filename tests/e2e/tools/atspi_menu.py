#!/usr/bin/python3
"""Test tool: waits until a menu item of one running program takes the focus, then prints the
items of that item's menu, one a line: role and name, separated by a tab. A popup menu is no
child of the program's accessible object: it is met only through its items' focus.

Usage: atspi_menu.py PID [SECONDS]
Writes "listening" to standard error once its listener is registered; exits 1 when no menu item
of the program takes the focus within SECONDS (ten unless told).
"""
import sys

import pyatspi
from gi.repository import GLib


def main():
    pid = int(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    lines = []

    def on_focus(event):
        if not event.detail1 or lines:
            return
        try:
            item = event.source
            if item.getRoleName() != "menu item" or item.get_process_id() != pid:
                return
            for child in item.parent:
                if child is not None:
                    lines.append("\t".join([child.getRoleName(), child.name or ""]))
        except Exception:
            return
        pyatspi.Registry.stop()

    def give_up():
        pyatspi.Registry.stop()
        return False

    def announce():
        print("listening", file=sys.stderr, flush=True)
        return False

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    GLib.timeout_add(int(seconds * 1000), give_up)
    GLib.idle_add(announce)
    pyatspi.Registry.start()
    if not lines:
        print("no menu item of the program took the focus", file=sys.stderr)
        return 1
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
