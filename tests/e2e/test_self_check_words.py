"""The words that the self-check subcommands take."""

import pytest
from models import write_seeded_model
from program import run

ONE_WORD = "Must supply exactly one argument: MODEL_FILE"
FOUR_WORDS = "Must supply exactly four arguments: MODEL_FILE INPUTSNHWC CUDANHWC FP16"
FIVE_WORDS = "Must supply exactly five arguments: MODEL_FILE INPUTSNHWC CUDANHWC SYMMETRY FP16"
FIVE_OR_SIX_WORDS = "Must supply five or six arguments: MODEL_FILE INPUTSNHWC CUDANHWC SYMMETRY FP16 [COMPARISONFILE]"


@pytest.mark.parametrize(
    "subcommand, counts, usage",
    [
        ("runnnbatchingtest", [4], FOUR_WORDS),
        ("runnnonmanyposestest", [5, 6], FIVE_OR_SIX_WORDS),
        ("runnnontinyboardtest", [5], FIVE_WORDS),
        ("runnnsymmetriestest", [4], FOUR_WORDS),
        ("runownershiptests", [2], "Must supply exactly two arguments: GTP_CONFIG MODEL_FILE"),
        ("runsearchtests", [5], FIVE_WORDS),
        ("runsearchtestsv3", [5], FIVE_WORDS),
        ("runsearchtestsv8", [4], FOUR_WORDS),
        ("runsekitrainwritetests", [1], ONE_WORD),
        ("runselfplayinittests", [1], ONE_WORD),
        ("runtinynntests", [1], "Must supply exactly one arguments: TMPDIR"),
    ],
)
def test_too_few_or_too_many_words_give_the_usage_line(subcommand, counts, usage):
    for count in counts[0] - 1, counts[-1] + 1:
        result = run(subcommand, *["word"] * count, status=1)
        assert (result.stdout, result.stderr) == ("", usage + "\n")


@pytest.mark.parametrize(
    "subcommand, words, error",
    [
        ("runsearchtests", ["yes", "1", "x", "no"], "could not parse bool: yes"),
        ("runsearchtests", ["TRUE", "1", "x", "no"], "could not parse bool: 1"),
        ("runsearchtests", ["TRUE", " true ", "x", "no"], "could not parse int: x"),
        ("runsearchtests", ["TRUE", " true ", "-1", "no"], "could not parse bool: no"),
        ("runsearchtestsv8", ["true", "1", "no"], "could not parse bool: 1"),
        ("runsearchtestsv3", ["false", "true", "0", "false"], "Eigen backend: inputsUseNHWC = false unsupported"),
        ("runsearchtestsv3", ["true", "true", "0", "true"], "Eigen backend: useFP16 = true not supported"),
    ],
)
def test_the_first_bad_word_is_reported(subcommand, words, error):
    result = run(subcommand, write_seeded_model("model.bin"), *words, status=1)
    assert result.stderr == f"Uncaught exception: {error}\n"
