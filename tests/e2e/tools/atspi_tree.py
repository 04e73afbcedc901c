#!/usr/bin/python3
"""Test tool: prints what assistive technology sees of one running program, one object a line:
role, name, description and the states checked and focused, separated by tabs.

Usage: atspi_tree.py PID
Waits up to ten seconds for the program to join the accessibility bus; exits 1 if it does not.
"""
import sys

import pyatspi

from atspi_app import application


def walk(node, out):
    for child in node:
        if child is None:
            continue
        states = child.getState()
        marks = [name for name, state in (("checked", pyatspi.STATE_CHECKED),
                                           ("focused", pyatspi.STATE_FOCUSED))
                 if states.contains(state)]
        out.append("\t".join([child.getRoleName(), child.name or "", child.description or "",
                              ",".join(marks)]))
        walk(child, out)


def main():
    app = application(int(sys.argv[1]))
    if app is None:
        print("the program is not on the accessibility bus", file=sys.stderr)
        return 1
    lines = []
    walk(app, lines)
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
