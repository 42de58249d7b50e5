"""The lint check for QML files past the line limit."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "lint"))
from long_files import main, too_long  # noqa: E402

CASES = [
    # (what, line counts, names reported)
    ("at the limit passes", [("a.qml", 700)], []),
    ("one past the limit", [("a.qml", 701)], ["a.qml"]),
    ("only the long ones", [("a.qml", 120), ("b.qml", 2000), ("c.qml", 699)], ["b.qml"]),
    ("nothing to check", [], []),
]


class LongFiles(unittest.TestCase):
    def test_cases(self):
        for what, counts, expected in CASES:
            with self.subTest(what):
                self.assertEqual([name for name, _ in too_long(counts)], expected)

    def test_counts_the_lines_of_real_files_and_skips_scripts(self):
        with tempfile.TemporaryDirectory() as folder:
            def write(name, lines):
                path = os.path.join(folder, name)
                with open(path, "w", encoding="utf-8") as f:
                    f.write("x\n" * lines)
                return path

            short, long, script = write("Short.qml", 3), write("Long.qml", 5), write("util.js", 9)
            self.assertEqual(main(["--limit", "4", short, script]), 0)
            self.assertEqual(main(["--limit", "4", short, long]), 1)


if __name__ == "__main__":
    unittest.main()
