"""Measures the areas named on the command line, or all of them, and prints one Markdown table."""

import importlib
import sys
from pathlib import Path


def main():
    known = sorted(path.stem.removesuffix("_targets") for path in Path(__file__).parent.glob("*_targets.py"))
    areas = sys.argv[1:] or known
    if not set(areas) <= set(known):
        sys.exit("The areas are: " + " ".join(known))

    rows = [["What", "Measured", "Target", "Result"]]
    for area in areas:
        print(f"Measuring {area}", file=sys.stderr)
        rows += [target.row() for target in importlib.import_module(area + "_targets").measure()]

    widths = [max(map(len, column)) for column in zip(*rows)]
    rows.insert(1, ["-" * width for width in widths])
    for row in rows:
        print("| " + " | ".join(cell.ljust(width) for cell, width in zip(row, widths)) + " |")


if __name__ == "__main__":
    main()
