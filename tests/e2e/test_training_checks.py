"""The self-checks of training data and self-play, on a small seeded model."""

import re

import pytest
from models import write_seeded_model
from program import ROOT, run

HEADING = ("=" * 100 + "\n") * 3


@pytest.fixture(scope="module")
def model(tmp_path_factory):
    return write_seeded_model(tmp_path_factory.mktemp("model") / "model.bin.gz")


@pytest.fixture(scope="module")
def selfplay_output(model):
    """The text of the two groups of runselfplayinittests."""
    output = run("runselfplayinittests", model).stdout
    assert output.startswith("Running test for selfplay initialization with NN\n")
    assert not re.search(r"\b(nan|inf)\b", output)
    return output.split("Running more tests for selfplay\n")


def cases_of(text, heading=""):
    """Each case's seed and text, in order."""
    pieces = re.split(f"(?m)^{heading}seedBase: (.*)\n", text)
    return list(zip(pieces[1::2], pieces[2::2]))


def values_after(label, text):
    return re.findall(f"(?m)^{label} (.*)$", text)


def rows_of(member, text):
    """The shape of a printed array without its number of rows, and the rows."""
    shape, rows = re.search(member + r"\n.*'shape':\(([\d,]+)\).*\n((?:.+\n)*)", text).groups()
    count, *shape = map(int, shape.split(","))
    assert len(rows.splitlines()) == count > 0
    return shape, [row.split() for row in rows.splitlines()]


def visits_by_turn(text):
    return [int(visits) for visits in re.findall(r"policyTargetsByTurn \d+ unreducedNumVisits (\d+)", text)]


def weights_by_turn(text):
    """Pairs of the final weight and the unrounded one."""
    return [(float(a), float(b)) for a, b in re.findall(r"targetWeightByTurn \d+ (\S+) unrounded (\S+)", text)]


def test_training_write_prints_the_rows_of_each_version_and_board():
    output = run("runoutputtests", cwd=ROOT).stdout
    games = dict(cases_of(output.split("Running training write tests\n")[1].split("\nRunning ")[0]))
    area = "koPOSITIONALscoreAREAtax"
    expected = {
        "tt": (area + "NONEsui1komi7.5", [22, 4], [14], [5, 5, 5]),
        "jp": ("koSIMPLEscoreTERRITORYtaxSEKIsui0komi5", [22, 4], [14], [5, 5, 5]),
        "gooddraws": (area + "NONEsui1komi7", [22, 4], [14], [5, 5, 5]),
        "tt-v5": (area + "NONEsui1komi7.5", [13, 4], [12], [5, 5, 5]),
        "rect-v4": (area + "NONEsui1komi7.5", [22, 4], [14], [5, 3, 9]),
        "taxall-v3": (area + "ALLsui1komi7.5", [22, 4], [14], [5, 5, 5]),
        "taxall-v3-a": (area + "ALLsui1komi7.5", [22, 4], [14], [5, 5, 5]),
        "taxall-v3-c": (area + "ALLsui1komi7.5", [22, 4], [14], [5, 5, 5]),
    }
    assert list(games) == ["testtrainingwrite-" + name for name in [*expected, "simpleterritory-sgf-c"]]
    for name, (rules, *shapes) in expected.items():
        game = games["testtrainingwrite-" + name]
        assert values_after("Rules", game) == [rules]
        assert re.search(r"Num captured black stones \d+\nNum captured white stones \d+\n", game)
        assert [rows_of(m, game)[0] for m in ("binaryInputNCHWPacked", "globalInputNC", "valueTargetsNCHW")] == shapes

    for planes in rows_of("valueTargetsNCHW", games["testtrainingwrite-rect-v4"])[1]:
        assert set(planes[7::9] + planes[8::9]) == {"0"}
    record = games["testtrainingwrite-simpleterritory-sgf-c"]
    assert "SZ[9:1]PB[Black]PW[White]HA[0]KM[7.5]RU[koSIMPLEscoreTERRITORYtaxSEKIsui0]" in record
    assert set(re.findall(r" v=(\d+)", record)) == {"2"} and "globalInputNC" not in record


def test_seki_games_and_statuses(model):
    output = run("runsekitrainwritetests", model).stdout
    assert output == run("runsekitrainwritetests", model).stdout
    assert output.startswith("Running test for how a seki gets recorded\n")
    games, statuses, rest = output.split("=" * 62 + "\n")
    assert statuses.startswith("Also testing status logic inference!\n") and rest == ""

    scorings = [f"{scoring}tax{tax}" for tax in ("NONE", "SEKI", "ALL") for scoring in ("AREA", "TERRITORY")]
    assert [seed for seed, _ in cases_of(games)] == ["abc"] * 6 + ["def"] * 6
    assert re.findall(r"Rules koSIMPLEscore(\w+)sui0", games) == scorings * 2
    for seed, game in cases_of(games):
        assert rows_of("globalInputNC", game)[0] == [16]
        assert rows_of("valueTargetsNCHW", game)[0] == [5, 13, 13]
        # The first seed happens to restart its territory games in the encore.
        if seed == "def" or "scoreAREA" in game:
            assert len(values_after("Last moves", game)[0].split()) == {"abc": 75, "def": 111}[seed] + 1

    assert values_after("Search assumes", statuses) == ["Black first"] + ["White first"] * 3
    for position in statuses.split("Search assumes")[1:]:
        stones = ["".join(row.split()) for row in re.findall(r"(?m)^ \d (.*)$", position)]
        life = re.findall(r"(?m)^[ad.]{9}$", position)
        assert [re.sub("[ad]", "#", row) for row in life] == [re.sub("[XO]", "#", row) for row in stones]
        assert len(re.findall(r"(?m)^(?:    [WB]|   [+-]\d|  [+-]\d\d){9}$", position)) == len(life) == 9


def test_game_starts_get_their_handicap_komi_and_forks(selfplay_output):
    games = dict(cases_of(selfplay_output[0], HEADING))
    series = ["", "h1-", "h2-"]
    extra_black = {f"{prefix}{i}": n for n, prefix in enumerate(series) for i in range(10)}
    extra_black |= {f"hE{n}": n for n in range(3)}
    extra_black |= {f"{prefix}{i}button": n for n, prefix in enumerate(series) for i in range(2)}
    assert list(games) == ["testselfplayinit" + name for name in extra_black]

    for (name, stones), game in zip(extra_black.items(), games.values()):
        assert values_after("numExtraBlack", game) == [str(stones)]
        assert (visits_by_turn(game), weights_by_turn(game)[0][1]) in [([100], 1), ([20], 0.123)]
        rules = values_after("Rules", game)[0]
        assert ("button" in rules) == ("button" in name)
        if stones == 0 and name != "hE0":
            assert rules.endswith("komi7.5")
    forks = re.findall(r"Forking to initial position [XO]\nPre-fair komi \S+\nLead: \S+\n", selfplay_output[0])
    assert 0 < len(forks) < len(games)


def test_each_play_setting_shows_in_its_game(selfplay_output):
    games = dict(cases_of(selfplay_output[1], HEADING))
    assert len(games) == 11
    assert set(visits_by_turn(games["testasym!"])) == {150, 75, 50, 25}
    for seed in ("test lead!", "test lead int button!"):
        assert len(visits_by_turn(games[seed])) == 30
        assert re.search(r"whiteValueTargetsByTurn \d( \S+){4} -?\d", games[seed])
    assert games["test surprise!"].count("\nPolicy surprise ") == 30
    assert all(weight == unrounded for weight, unrounded in weights_by_turn(games["test value surprise!"]))
    assert games["test hint!"].count("HintLoc") == 1 and "Root visits: 400\nHintLoc A1\n" in games["test hint!"]
    assert re.search(r"(?m)^ Forkstuff [01] 0$", games["test hint!"])
    assert set(visits_by_turn(games["test resign!"])) == {10, 5}
    assert games["test resign!"].count("SZ[11]PB[Black]PW[White]") == 2
    assert {unrounded for _, unrounded in weights_by_turn(games["test scale data weight!"])} == {4, 1.824}

    for kinds in ("policy surprise and scale", "value surprise and scale", "all three"):
        game = games[f"test {kinds} together!"]
        # Surprise only moves weight between the turns.
        total = sum(unrounded for _, unrounded in weights_by_turn(game))
        assert total == pytest.approx(1.5 * visits_by_turn(game).count(100), abs=0.001)
        assert game.count("PB[Black]") == (kinds == "all three")


def test_leads_and_drawn_starts(selfplay_output):
    assert len(values_after("LEAD:", selfplay_output[1])) == 15
    starts = re.findall(
        r"(?m)^ko\w+komi\S+\nStart moves size \d+ Start pla (?:Black|White) XY (\d+) (\d+) Extra black (\d) "
        r"Draw equiv (\S+) Mode \d BeganInEncorePhase \d UsedInitialPosition \d Forkstuff \d+ \d+$",
        selfplay_output[1],
    )
    assert len(starts) == 100
    widths, heights, extra_black, draw_values = zip(*starts)
    assert set(widths) == set(heights) == {"10", "11", "12", "13"} and widths != heights
    assert set(extra_black) == {"0", "1"}
    assert all(0 <= float(value) <= 1 for value in draw_values)


@pytest.mark.parametrize("subcommand", ["runselfplayinittests", "runsekitrainwritetests"])
def test_a_missing_model_is_an_error(subcommand):
    assert "absent.bin.gz" in run(subcommand, "absent.bin.gz", status=1).stderr
