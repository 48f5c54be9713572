import math
import re
from pathlib import Path

import pytest

from models import write_seeded_model
from program import ROOT, run

CONFIG = ROOT / "configs" / "gtp_example.cfg"
# Five columns and four rows, which is smaller than the network's grid. The moves are C3, D3 and C2.
RECORD = "(;SZ[5:4]KM[2.5]RU[{rules}]AB[aa];B[cb];W[db];B[cc])"


def evalsgf(*words, move=3, rules="chinese", version=10, status=0):
    Path("game.sgf").write_text(RECORD.format(rules=rules))
    model = write_seeded_model("model.bin", version=version)
    return run("evalsgf", "-config", CONFIG, "-model", model, "game.sgf", "-m", move, *words, status=status)


def stones(text):
    """The rows of each board in the text."""
    rows = [re.sub(r"[\d ]", "", row) for row in re.findall(r"^ [1-4] [.XO].*", text, re.M)]
    return ["/".join(rows[i : i + 4]) for i in range(0, len(rows), 4)]


def move_grids(text, heading):
    """For each grid under the heading, its cells in reading order and then the pass; None for a placeholder."""
    grids = re.findall(heading + r": \n((?:.* \n){4})Pass (.*)\n", text)
    return [[None if cell in "-_" else float(cell) for cell in [*rows.split(), last]] for rows, last in grids]


@pytest.mark.parametrize(
    "move, words, board",
    [
        (0, [], "X..../...../...../....."),
        (3, [], "X..../..XO./..X../....."),
        (1, ["-e", "E1 pass A1"], "X..../..X../...../O...O"),
    ],
)
def test_a_raw_evaluation_shows_the_position_and_runs_no_search(move, words, board):
    out = evalsgf("-raw-nn", "-print-policy", "-override-komi", "-20", *words, move=move).stdout
    assert stones(out) == [board]
    assert re.search(r"^Rules: .*komi-20\nEncore phase 0\n", out, re.M)
    assert out.count(f"specified on cmdline, using defaults in {CONFIG}\n") == 2
    assert "\nPolicy\n" in out and "Root policy" not in out and "Tree:" not in out


def test_a_search_with_every_report():
    reports = "ownership root-nn-values policy log-policy dirichlet-shape score-now root-ending-bonus lead".split()
    out = evalsgf("-v", 30, "-t", 1, *(f"-print-{report}" for report in reports)).stdout
    headings = ["White win: ", "Root policy: ", "Dirichlet alphas", "Ownership map", "Score now", "Ending bonus"]
    headings += ["Time taken: ", "Root visits: 30\nNN rows: ", "PV: ", "Tree:\n", "LEAD: "]
    assert sorted(headings, key=out.index) == headings

    policy, log_policy = move_grids(out, "Root policy")
    (alphas,) = move_grids(out, "Dirichlet alphas with 10.83 total concentration")
    for grid in policy, log_policy, alphas:
        assert len(grid) == 21 and [i for i, cell in enumerate(grid) if cell is None] == [0, 7, 8, 12]
    assert sum(filter(None, policy)) == pytest.approx(100, abs=0.1)
    assert sum(filter(None, alphas)) == pytest.approx(10.83, abs=0.01)
    assert [p and 100 * math.exp(p) for p in log_policy] == pytest.approx(policy, rel=0.01, abs=0.01)
    assert "X....\n..XO.\n..X..\n.....\n\nKomi: 2.5\nWBonus: 0\nFinal: RE[W+0.5]\n" in out


def test_the_tree_follows_the_branch_to_the_given_depth():
    out = evalsgf("-v", 100, "-t", 1, "-hint-loc", "E1", "-p", "E1", "-print-max-depth", 1).stdout
    assert stones(out) == ["X..../..XO./..X../.....", "X..../..XO./..X../....O"]
    paths = [path.split() for path in re.findall(r"^(.*): T ", out, re.M)]
    assert paths[:2] == [[], ["E1"]]
    assert {(path[0], len(path)) for path in paths[2:]} == {("E1", 2)}


def test_rules_that_the_network_lacks_are_replaced():
    out = evalsgf("-raw-nn", "-override-komi", 4, rules="aga-button", version=5).stdout
    warning = r"Warning: Rules (\S+) from sgf not supported by neural net, using (\S+) instead"
    wanted, used = re.search(warning, out).groups()
    assert "button" in wanted and "button" not in used and used.endswith("komi4")
    assert f"\nRules: {used}\n" in out


@pytest.mark.parametrize(
    "move, words, message",
    [
        (4, [], "Move num 4 requested but sgf has only 3\n"),
        (-1, [], "Move num -1 requested but must be non-negative\n"),
        (3, ["-override-komi", 20.5], "Invalid komi, greater than the area of the board\n"),
        (3, ["-v", 0], "maxVisits: invalid value\n"),
        (3, ["-t", -2], "numThreads: invalid value\n"),
        (3, ["-t", 2**31 - 1], "numThreads: invalid value\n"),
        (3, ["-p", "A1", "-print-branch", "A1"], "Error: -print-branch and -print both specified\n"),
        (3, ["-e", "A1", "-extra-moves", "A1"], "Error: -extra-moves and -extra both specified\n"),
        (3, ["-extra-moves", "A1 A1"], "Extra illegal move for X: A1\nUncaught exception: Illegal extra move\n"),
        (3, ["-print-branch", "A1 C3"], "Branch Illegal move for X: C3\n"),
    ],
)
def test_a_bad_request_is_refused(move, words, message):
    assert evalsgf(*words, move=move, status=1).stderr.endswith(message)
