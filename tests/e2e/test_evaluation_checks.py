"""The self-checks that evaluate fixed positions, on a small seeded model."""

import re
import subprocess
from pathlib import Path

import pytest
from models import write_seeded_model
from program import QUORIN, TIMEOUT_SECONDS, run


@pytest.fixture(scope="module")
def model(tmp_path_factory):
    return write_seeded_model(tmp_path_factory.mktemp("model") / "model.bin", blocks=1, channels=4)


def run_many_poses(model, symmetry, *comparison_file, status=0):
    return run("runnnonmanyposestest", model, "true", "true", symmetry, "false", *comparison_file, status=status)


@pytest.fixture(scope="module")
def numbers(model):
    return run_many_poses(model, 3).stdout.splitlines()


def evaluations_of(output, width, height):
    """Each printed evaluation, after a check that its policy covers exactly the empty points of its board."""
    evaluations = re.findall(r"(?s)HASH: \w+\n(.*?)\n\n\n\n(Win .*?)\n\n\n", output)
    for board, evaluation in evaluations:
        stones = [point != "." for row in board.splitlines()[1:] for point in row.split()[1:]]
        maps = [row.split() for row in evaluation.split("Policy\n")[1].splitlines()]
        assert [len(row) for row in maps] == [width] * (2 * height)
        assert [point == "-" for row in maps[:height] for point in row] == stones
    return [evaluation for _, evaluation in evaluations]


def test_the_tiny_board_is_evaluated_under_the_given_symmetry(model):
    outputs = [run("runnnontinyboardtest", model, "true", "true", symmetry, "false").stdout for symmetry in (0, 5)]
    assert " 4 . . . X .\n 3 . . O . .\n 2 . X X O .\n" in outputs[0]
    (first,), (second,) = (evaluations_of(output, 5, 5) for output in outputs)
    assert first != second


def test_each_symmetry_gives_an_evaluation_of_its_own(model):
    evaluations = evaluations_of(run("runnnsymmetriestest", model, "true", "true", "false").stdout, 9, 13)
    assert len(evaluations) == len(set(evaluations)) == 8


def test_batches_change_nothing(model):
    assert run("runnnbatchingtest", model, "true", "true", "false").stdout == "Done\n"


def test_many_poses_prints_win_probabilities_then_scores_then_policies(numbers):
    values = [float(number) for number in numbers]
    assert len(values) == 92202
    assert all(0 < value < 1 for value in values[:254])
    policies = [values[start : start + 361] for start in range(2 * 254, len(values), 361)]
    assert [policy.count(-1) for policy in policies[:4]] == [0, 1, 2, 3]
    assert all(0.5 < sum(prob for prob in policy if prob >= 0) < 1 for policy in policies)


def test_many_poses_sums_the_squared_differences_of_each_kind(model, numbers):
    changed = list(numbers)
    for index, difference in (253, 0.5), (508, 1), (92201, -2):
        changed[index] = repr(float(numbers[index]) + difference)
    Path("expected.txt").write_text("\n".join(changed))
    output = run_many_poses(model, 3, "expected.txt").stdout
    assert output == "winProbSquerr 0.25\nscoreMeanSquerr 0\npolicyProbSquerr 5\n"


@pytest.mark.parametrize("ending", [None, [], ["word"]], ids=["missing", "short", "non-numeric"])
def test_a_bad_comparison_file_is_an_error(model, numbers, ending):
    if ending is not None:
        Path("expected.txt").write_text("\n".join(numbers[:-1] + ending))
    result = run_many_poses(model, 3, "expected.txt", status=1)
    assert result.stdout == "" and re.search(r"Uncaught exception: .* expected\.txt\n$", result.stderr)


def test_output_that_cannot_be_written_is_an_error(model):
    command = [QUORIN, "runnnontinyboardtest", model, "true", "true", "0", "false"]
    with open("/dev/full", "w") as full:
        result = subprocess.run(command, stdout=full, stderr=subprocess.PIPE, text=True, timeout=TIMEOUT_SECONDS)
    assert (result.returncode, result.stderr) == (1, "Uncaught exception: Could not write to standard output\n")
