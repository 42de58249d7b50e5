"""The lint check for lines that JavaScript joins to the line before them."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "lint"))
from joined_lines import joined_lines  # noqa: E402

CASES = [
    # (what, source, lines reported)
    ("call after an assignment", "loader.active = true\n(loader.item as Picker).open()", [2]),
    ("array after a name", "const days = week\n[1, 2].forEach(show)", [2]),
    ("call after a string", 'title = "Hi"\n(win).open()', [2]),
    ("call after a count", "i++\n(next)()", [2]),
    ("a blank line and a comment end nothing", "x = y // (\n\n(z).run()", [3]),
    ("a semicolon ends it", "loader.active = true;\n(loader.item).open()", []),
    ("inside brackets a line break ends nothing", "if (ready &&\n    (count > 0))", []),
    ("an argument on its own line", "show(\n    (a + b) / 2)", []),
    ("after an operator the line goes on", "total = a +\n(b * c)", []),
    ("a list bound in QML", "model: [\n    1, 2\n]", []),
    ("after a block", "if (open) {\n    show()\n}\n(win).close()", []),
    ("brackets in strings and comments do not count", 'x = "("\n/* [ */\n(y).go()', [3]),
]


class JoinedLines(unittest.TestCase):
    def test_cases(self):
        for what, source, expected in CASES:
            with self.subTest(what):
                self.assertEqual([number for number, _ in joined_lines(source)], expected)


if __name__ == "__main__":
    unittest.main()
