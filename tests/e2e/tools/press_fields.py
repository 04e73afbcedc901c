#!/usr/bin/python3
"""Test tool: presses fields of the game's board through AT-SPI, as a screen reader's user does
with its command that activates an object: the press action of the board's child that stands at
each point. No key or mouse event passes through the screen reader on the way.

Usage: press_fields.py PID < PRESSES
PRESSES holds one line "x y" a press, in the board's coordinates. Exits 1 when the program is not
on the accessibility bus or no field stands at a point.
"""
import sys

import pyatspi

from atspi_app import application


def board(node):
    for child in node:
        if child is None:
            continue
        if child.getRole() == pyatspi.ROLE_CANVAS:
            return child
        found = board(child)
        if found is not None:
            return found
    return None


def main():
    app = application(int(sys.argv[1]))
    canvas = board(app) if app is not None else None
    if canvas is None:
        print("no board on the accessibility bus", file=sys.stderr)
        return 1
    origin = canvas.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    fields = [canvas.getChildAtIndex(i) for i in range(canvas.childCount)]
    for line in sys.stdin:
        x, y = (int(v) for v in line.split())
        px, py = origin.x + x, origin.y + y
        hit = [f for f in fields if f.queryComponent().contains(px, py, pyatspi.DESKTOP_COORDS)]
        if not hit:
            print("no field at %d,%d" % (x, y), file=sys.stderr)
            return 1
        hit[0].queryAction().doAction(0)
    return 0


if __name__ == "__main__":
    sys.exit(main())
