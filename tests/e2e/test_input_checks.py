"""The groups of runoutputtests that show input features, symmetries and score values."""

import re

import pytest
from program import ROOT, run


@pytest.fixture(scope="module")
def output():
    return run("runoutputtests", "ignored", cwd=ROOT).stdout


@pytest.fixture(scope="module")
def input_cases(output):
    """What each case of the input-feature group prints, by its label without the versions."""
    pieces = re.split(r"-{65}\nNN Inputs (?:V[V\d]+ )?(.*)\n-{65}\n", output)
    return dict(zip(pieces[1::2], pieces[2::2]))


def test_every_input_case_covers_its_versions(input_cases):
    versions = ["".join(re.findall(r"^VERSION (\d)$", text, re.M)) for text in input_cases.values()]
    assert versions == ["34567"] * 4 + ["3467", "3456734567", "3467", "3467", "67", "67", "7"]


def test_grids_show_the_board_and_its_last_five_moves(input_cases):
    grid = input_cases["7x7 embedded in 9x9"].split("Channel: 0\n")[1].split("\n\n")[0].split("\n")
    assert [row[:17] for row in grid] == ["1 1 1 1 1 1 1 0 0"] * 7 + ["0 0 0 0 0 0 0 0 0"] * 2
    assert [row[19:] for row in grid[2:]] == [
        ". . . O1. . .",
        ". . . X O X4.",
        ". . X O5.2O .",
        ". X . X O X .",
        ". . . . O3. .",
        "",
        "",
    ]


def test_rule_tables_have_a_column_for_each_rule_set(input_cases):
    rows = [line for line in input_cases["Rules"].split("\n") if line and not line.startswith("VERSION")]
    assert len(rows) == 2 * 3 * (14 + 14 + 12 + 16 + 19)
    assert all(re.fullmatch(r"(\S+ ){24}", row) for row in rows)


def test_replays_report_the_chosen_moves(input_cases):
    encore = input_cases["Ko Prohib and pass hist and whitebonus and encorestart"]
    assert re.findall(r"^Move (\d+)$", encore, re.M) == ["24", "25", "26", "30", "31", "32", "33"] * 4
    assert input_cases["Pass history"].count("\n-----\n") == 2 * 28
    # The first print comes before any move.
    assert input_cases["Pass history"].startswith("VERSION 6\n\n")


def test_every_point_follows_its_symmetry(output):
    answers = re.findall(r"^(true|false)$", output.split("Testing basic symmetries!\n")[1], re.M)
    assert answers == ["true"] * (8 + 8 * 5)


def test_scores_of_even_boards_and_of_a_draw(output):
    last_case = output.split("On-board even 5x5, komi 7\n")[1]
    results = re.findall(r"Winner: (.)\nFinal score: (\S+)", last_case)
    assert results == [("O", "7.5"), ("O", "7"), (".", "0"), ("O", "7")]
    wins = re.findall(r"WL Wins wins/draw=(\S+): (\S+)", last_case)
    assert wins[8:12] == [("0.5", "0.5"), ("0.3", "0.3"), ("0.7", "0.7"), ("1.0", "1")]
