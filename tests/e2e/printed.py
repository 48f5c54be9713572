"""Picking apart what the self-checks print."""

import re

BANNER = r"^={67}\n(.+)\n={67}\n"


def titled_parts(heading, text):
    """Pairs of the heading's one group and the text under it, in order."""
    pieces = re.split(heading, text, flags=re.M)
    return list(zip(pieces[1::2], pieces[2::2]))


def split_by(heading, text):
    return dict(titled_parts(heading, text))


def numbers_after(label, text):
    return [int(number) for number in re.findall(f"(?m)^{label} (\\d+)", text)]
