"""Measures the areas named on the command line, or all of them, and prints one Markdown table.

report.py [--earlier DIRECTORY NAME] [AREA ...]: with --earlier, the rows that compare code with earlier code compare
this build with the release build in DIRECTORY, which the table calls NAME."""

import argparse
import importlib
import sys
from pathlib import Path

import harness

COLUMNS = ["What", "Measured", "Lowest", "Highest", "Target", "Result"]


def main():
    known = sorted(path.stem.removesuffix("_targets") for path in Path(__file__).parent.glob("*_targets.py"))
    parser = argparse.ArgumentParser()
    parser.add_argument("--earlier", nargs=2, metavar=("DIRECTORY", "NAME"))
    parser.add_argument("areas", nargs="*", metavar="AREA")
    arguments = parser.parse_args()
    areas = arguments.areas or known
    if not set(areas) <= set(known):
        sys.exit("The areas are: " + " ".join(known))
    if arguments.earlier:
        directory, name = arguments.earlier
        harness.EARLIER = harness.Build(name, Path(directory))

    rows = [COLUMNS]
    for area in areas:
        print(f"Measuring {area}", file=sys.stderr)
        rows += [target.row() for target in importlib.import_module(area + "_targets").measure()]

    widths = [max(map(len, column)) for column in zip(*rows)]
    rows.insert(1, ["-" * width for width in widths])
    for row in rows:
        print("| " + " | ".join(cell.ljust(width) for cell, width in zip(row, widths)) + " |")


if __name__ == "__main__":
    main()
