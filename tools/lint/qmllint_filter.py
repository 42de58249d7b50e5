#!/usr/bin/env python3
"""Reads qmllint's JSON report on stdin and prints every warning the allow list does not cover, as
"file:line:column: message" with the source line and a marker under the flagged text.
Exits 1 when any such warning remains.

Let through:
- unqualified access to a name listed as "name" (the root-context objects start-up publishes);
- unqualified access to an id declared in the same file: qmllint 6.4 reports outer ids used inside
  a delegate that declares required properties, though they resolve at run time;
- a warning on the last part of a call listed as "call" (gaps in Qt 6.4's own type information);
- the import of a module listed as "import" whose packaged type information is incomplete.
"""
import json
import os
import re
import sys


def load_allowed(path):
    allowed = {"name": set(), "call": set(), "import": set()}
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            kind, _, value = line.partition(" ")
            if kind not in allowed:
                sys.exit(f"{path}: unknown kind '{kind}'")
            allowed[kind].add(value.strip())
    return allowed


_sources = {}


def source_text(filename):
    if filename not in _sources:
        with open(filename, encoding="utf-8") as f:
            _sources[filename] = f.read()
    return _sources[filename]


def text_before_and_flagged(filename, warning):
    # qmllint counts offsets in UTF-16 units.
    units = source_text(filename).encode("utf-16-le")
    start = warning.get("charOffset", 0) * 2
    end = start + warning.get("length", 0) * 2
    return (units[:start].decode("utf-16-le", "replace"),
            units[start:end].decode("utf-16-le", "replace"))


def declared_ids(filename):
    return set(re.findall(r"^\s*id\s*:\s*([A-Za-z_]\w*)", source_text(filename), re.M))


IMPORT_TROUBLE = re.compile(r'Warnings occurred while importing module "([\w.]+)":')
MISSING_TYPES = re.compile(r"QML types file does not exist: .*/qml/([\w/]+?)(?:/private)?/plugins\.qmltypes")


def is_allowed(filename, warning, allowed):
    before, flagged = text_before_and_flagged(filename, warning)
    message = warning.get("message", "")
    if message == "Unqualified access":
        return flagged in allowed["name"] or flagged in declared_ids(filename)
    trouble = IMPORT_TROUBLE.fullmatch(message)
    if trouble:
        return trouble.group(1) in allowed["import"]
    missing = MISSING_TYPES.fullmatch(message)
    if missing:
        return missing.group(1).replace("/", ".") in allowed["import"]
    expression = re.sub(r"\s+", "", before[-80:]) + flagged
    return any(expression.endswith(call) for call in allowed["call"])


def report_warning(shown, filename, w):
    line, column = w.get("line", 0), w.get("column", 0)
    print(f"{shown}:{line}:{column}: {w.get('message')}")
    lines = source_text(filename).splitlines()
    if 0 < line <= len(lines):
        print(f"    {lines[line - 1]}")
        print("    " + " " * max(column - 1, 0) + "^" * max(w.get("length", 1), 1))
    for s in w.get("suggestions", []):
        if s.get("message"):
            print("    hint: " + " ".join(s["message"].split()))


def main():
    allowed = load_allowed(sys.argv[1])
    root = sys.argv[2]
    report = json.load(sys.stdin)
    failures = 0
    for entry in report.get("files", []):
        filename = entry["filename"]
        shown = os.path.relpath(filename, root)
        warnings = [w for w in entry.get("warnings", []) if w.get("type") in ("warning", "critical")]
        for w in warnings:
            if not is_allowed(filename, w, allowed):
                failures += 1
                report_warning(shown, filename, w)
        if not entry.get("success", True) and not warnings:
            failures += 1
            print(f"{shown}: qmllint could not read this file")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
