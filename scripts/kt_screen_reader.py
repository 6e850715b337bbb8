#!/usr/bin/python3
"""Listens on the accessibility bus as a screen reader does, so that applications send their events.

Run by scripts/figures beside the program when it measures with the accessibility bridge on. It
registers for the events a screen reader follows (text and name changes, caret moves, focus,
state and children changes), prints "listening" once registered, and on SIGTERM prints how many
events it received as "events=N", then one "event COUNT TYPE DATA" line per kind.
"""

import signal
import sys

import pyatspi
from gi.repository import GLib

EVENTS = [
    "object:text-changed",
    "object:text-caret-moved",
    "object:property-change",
    "object:state-changed",
    "object:children-changed",
    "object:visible-data-changed",
    "focus:",
    "window:",
]

received = {}


def on_event(event):
    # Only what the event itself carries: asking the source would call into the application.
    data = event.any_data if isinstance(event.any_data, str) else ""
    key = f"{event.type} {data[:12]!r}"
    received[key] = received.get(key, 0) + 1


def stop(*_):
    print(f"events={sum(received.values())}", flush=True)
    for key, count in sorted(received.items(), key=lambda item: -item[1]):
        print(f"event {count} {key}", flush=True)
    pyatspi.Registry.stop()


def main():
    pyatspi.Registry.registerEventListener(on_event, *EVENTS)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, stop)
    print("listening", flush=True)
    pyatspi.Registry.start()
    return 0


if __name__ == "__main__":
    sys.exit(main())
