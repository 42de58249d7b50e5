"""The lint check that keeps every control on the one route to the main window's actions."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "lint"))
from window_route import main, stray_uses  # noqa: E402

CASES = [
    # (what, file, text, lines reported)
    ("the route passes", "qml/widgets/TodayWidget.qml",
     "TapHandler {\n    onTapped: MainActions.openEditEvent(row.id)\n}\n", []),
    ("the attached application window", "qml/widgets/TodayWidget.qml",
     "TapHandler {\n    onTapped: ApplicationWindow.window.openEditEvent(row.id)\n}\n", [2]),
    ("kept in a variable", "qml/views/DayPanel.qml",
     "const win = ApplicationWindow.window\nif (win) win.toast(text)\n", [1]),
    ("of an item", "qml/panels/NavigationRail.qml",
     "onClicked: rail.ApplicationWindow.window.openSearch()\n", [1]),
    ("spaced out", "qml/views/HomePage.qml", "x: ApplicationWindow . window\n", [1]),
    ("a window action through Window", "qml/views/HomePage.qml",
     "onClicked: Window.window.navigate(5)\n", [1]),
    ("the window's focus through Window", "qml/components/ModalFrame.qml",
     "const now = frame.Window.window.activeFocusItem\n", []),
    ("in a script", "qml/widgets/util.js", "return ApplicationWindow.window\n", [1]),
    ("the owner of the route", "qml/components/MainActions.qml",
     "// not ApplicationWindow.window\n", []),
]


class WindowRoute(unittest.TestCase):
    def test_cases(self):
        for what, name, text, expected in CASES:
            with self.subTest(what):
                self.assertEqual([number for number, _ in stray_uses(name, text)], expected)

    def test_reads_files_and_fails_on_a_stray_use(self):
        with tempfile.TemporaryDirectory() as folder:
            def write(name, text):
                path = os.path.join(folder, name)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
                return path

            good = write("Good.qml", "onTapped: MainActions.navigate(1)\n")
            bad = write("Bad.qml", "onTapped: ApplicationWindow.window.navigate(1)\n")
            notes = write("notes.txt", "ApplicationWindow.window\n")
            self.assertEqual(main([good, notes]), 0)
            self.assertEqual(main([good, bad]), 1)


if __name__ == "__main__":
    unittest.main()
