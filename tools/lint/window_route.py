#!/usr/bin/env python3
"""Reports every way to the main window's actions other than the one route, the MainActions
singleton (qml/components/MainActions.qml): the attached ApplicationWindow.window, which is
empty in tap handlers, menu actions and many delegates, and the attached Window.window used to
reach the window's own functions. Usage: window_route.py FILE..."""
import re
import sys

OWNER = "qml/components/MainActions.qml"

# The window's members that screens reach through the route.
ACTIONS = ("navigate", "openNewEvent", "openEditEvent", "openScheduleImport", "openSyllabusImport",
           "openNewTask", "openTask", "openJournalDay", "openSearch", "toast", "undoable",
           "deleteEventWithUndo", "moveEventBy", "resizeEventBy", "duplicateEvent",
           "copyWorkSchedule", "_dialogOpened", "_dialogClosed", "_dialogStack", "currentPage",
           "bannerClearance")

RETIRED = [
    re.compile(r"\bApplicationWindow\s*\.\s*window\b"),
    re.compile(r"\bWindow\s*\.\s*window\s*\.\s*(?:" + "|".join(ACTIONS) + r")\b"),
]


def stray_uses(name, text):
    """(line number, line) of each retired way to the window in the text of file `name`."""
    if name.replace("\\", "/").endswith(OWNER):
        return []
    found = []
    for number, line in enumerate(text.splitlines(), 1):
        if any(pattern.search(line) for pattern in RETIRED):
            found.append((number, line.strip()))
    return found


def main(argv):
    status = 0
    for name in argv:
        if not name.endswith((".qml", ".js")):
            continue
        with open(name, encoding="utf-8") as f:
            for number, line in stray_uses(name, f.read()):
                print(f"{name}:{number}: reaches the window around MainActions: {line}")
                status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
