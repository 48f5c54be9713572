"""The engine's signature: the digest of what runoutputtests prints. See docs/self-checks.md before renewing it."""

import hashlib
import re

import pytest
from program import ROOT, run


@pytest.fixture(scope="module")
def output():
    return run("runoutputtests", cwd=ROOT).stdout


def test_the_groups_run_in_order(output):
    first_lines = [
        "Running NN inputs V3V4V5V6 tests\n",
        "Running neuralnetless search tests\n",
        "Running training write tests\n",
        "Unlimited time controls\n",
        "Running score and utility tests\n",
        "Testing basic symmetries!\n",
        "Symmetry 3-1-3-3 useNHWC 0 0\n",
        "SgfFileTests ok\n",
    ]
    assert sorted(first_lines, key=output.index) == first_lines
    assert not re.search(r"\b(nan|inf)\b", output)


def test_a_second_run_prints_the_same_bytes_and_ignores_further_words(output):
    assert run("runoutputtests", "ignored", "words", cwd=ROOT).stdout == output


def test_behaviour_is_unchanged(output):
    signature = (ROOT / "tests/data/signature.sha256").read_text().split()[0]
    assert hashlib.sha256(output.encode()).hexdigest() == signature, "If that is intended, see docs/self-checks.md"
