#!/usr/bin/env python3
"""Finds lines that JavaScript joins to the line before them.

A statement that ends without a semicolon runs on into a next line starting with "(" or "[":
    loader.active = true
    (loader.item as Picker).open()
is read as `loader.active = true(loader.item as Picker).open()`, which throws at run time
("true is not a function") and leaves the button dead. qmllint does not see it.

Usage: joined_lines.py FILE...   Prints each such line as FILE:LINE and exits 1 if any.
"""
import re
import sys

# What a complete statement can end with: a name, a number, a closing bracket, a string.
ENDS_STATEMENT = re.compile(r'([\w$)\]"]|\+\+|--)$')


def code_of(line, state):
    """The line without comments and with every string literal as "" (state carries an open
    block comment over to the next line)."""
    out = []
    i, n = 0, len(line)
    while i < n:
        if state["block"]:
            end = line.find("*/", i)
            if end < 0:
                return "".join(out)
            state["block"] = False
            i = end + 2
            continue
        c = line[i]
        if line.startswith("//", i):
            break
        if line.startswith("/*", i):
            state["block"] = True
            i += 2
            continue
        if c in "\"'`":
            i += 1
            while i < n and line[i] != c:
                i += 2 if line[i] == "\\" else 1
            out.append('""')
            i += 1
            continue
        out.append(c)
        i += 1
    return "".join(out)


def joined_lines(text):
    """(line number, line) of every line that continues a complete statement before it."""
    found = []
    state = {"block": False}
    depth = 0  # open ( and [: inside them a line break never ends anything
    previous = None
    for number, line in enumerate(text.splitlines(), 1):
        code = code_of(line, state).strip()
        if not code:
            continue
        if previous and depth == 0 and code[0] in "([" and ENDS_STATEMENT.search(previous):
            found.append((number, line.strip()))
        for c in code:
            if c in "([":
                depth += 1
            elif c in ")]":
                depth = max(0, depth - 1)
        previous = code
    return found


def main(paths):
    status = 0
    for path in paths:
        with open(path, encoding="utf-8") as source:
            for number, line in joined_lines(source.read()):
                print(f"{path}:{number}: joins the line before it: {line}")
                status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
