"""Shared by the AT-SPI test tools: the accessible application of one running program."""
import time

import pyatspi


def application(pid, tries=100):
    """The program's application on the accessibility bus, waited for up to tries tenths of a
    second; None when it does not come."""
    for _ in range(tries):
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                pass
        time.sleep(0.1)
    return None
