#!/usr/bin/python3
"""Test tool: runs the screen reader Orca as its own command does, with what a test needs.

- Its debug log is written line by line. The command writes it in blocks of 8 KiB, so a log read
  while Orca runs seems to stop short (at start-up usually right after the window's frame, the
  board's lines still in the block), and a hard kill loses the rest.
- Every 100 ms the main loop runs a little Python, so Orca's own handler for SIGINT and SIGTERM
  runs at once: an idle Orca otherwise notices the signal only at its next event.
- No other Orca of the same user is ended (the command's --replace) or refused: tests run side
  by side, all as the same user.

Usage: orca_session.py LOG
"""
import sys

from gi.repository import GLib
from orca import debug

debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1)

from orca import orca  # noqa: E402 (after the log, which it writes to while it loads)

manager = orca.getSettingsManager()
manager.activate(None, {})
sys.path.insert(0, manager.getPrefsDir())
GLib.timeout_add(100, lambda: True)
sys.exit(orca.main())
