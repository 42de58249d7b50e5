#!/usr/bin/env python3
"""Reports QML files past the line limit: a file a newcomer cannot hold in mind gets split by
section into parts of its own. Usage: long_files.py [--limit N] FILE..."""
import argparse
import sys

LIMIT = 700


def too_long(line_counts, limit=LIMIT):
    """(name, lines) pairs of the files over the limit, in the order given."""
    return [(name, count) for name, count in line_counts if count > limit]


def line_count(path):
    with open(path, encoding="utf-8") as f:
        return sum(1 for _ in f)


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--limit", type=int, default=LIMIT)
    parser.add_argument("files", nargs="*")
    args = parser.parse_args(argv)
    long = too_long(((f, line_count(f)) for f in args.files if f.endswith(".qml")), args.limit)
    for name, count in long:
        print(f"{name}: {count} lines, over {args.limit}: split it by section into parts")
    return 1 if long else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
