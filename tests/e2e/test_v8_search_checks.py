"""runsearchtestsv8, on a very small seeded model."""

import math
import re

import pytest
from models import write_model_that_fails_under_territory_scoring, write_seeded_model
from printed import BANNER, numbers_after, split_by, titled_parts
from program import run

BACKEND_WORDS = ["true", "true", "false"]


@pytest.fixture(scope="module")
def groups(tmp_path_factory):
    """The text under each ruled title, without the log."""
    model = write_seeded_model(tmp_path_factory.mktemp("model") / "model.bin", blocks=1, channels=2, pooling=0, heads=2)
    output = run("runsearchtestsv8", model, *BACKEND_WORDS).stdout
    assert output.startswith("Running search tests introduced after v8 nets\n")
    assert not re.search(r"\b(nan|inf)\b", output)
    return split_by(r"^(.+) (?:={74}|={41})\n", re.sub(r"(?m)^: Eigen.*\n", "", output))


@pytest.fixture(scope="module")
def cases(groups):
    """The text under each banner whose title is used only once."""
    return {title: case for text in groups.values() for title, case in titled_parts(BANNER, text)}


def visits_of(text):
    return numbers_after("Root visits:", text)


def prior_of(move, text):
    """In percent, in the last tree."""
    return float(re.findall(f"(?m)^{move} +: .* P +([\\d.]+)%", text)[-1])


def test_the_groups_come_in_order_and_search_to_their_limits(groups):
    expected = {
        "TEST EXACT (NO MASKING) VS MASKED": [200] * 2,
        "TEST SYMMETRY AVGING": [200] * 2,
        "TEST NN TEMPERATURE": None,
        "TEST VALUE BIAS": [20] * 6 + [300] * 15,
        "TEST Ending bonus points": [300],
        "TEST futileVisitsThreshold": [400] * 3,
        "TEST futileVisitsThreshold with playouts": [200] * 3,
        "TEST Hintlocs": [200, 200, 5, 200, 200, 5, 200, 200, 200, 5, 200, 200, 200],
        "Mix pruning, subtracting, dirichlet noise, value weight exponent": [500] * 5 + [2500] * 4,
        "Fill dame before pass": [600] * 4,
        "Conservative pass": [600] * 2,
        "Friendly pass": [600] * 2,
        "TEST sampled symmetries": [1] * 3,
    }
    assert list(groups) == list(expected)
    for title, visits in expected.items():
        assert visits is None or visits_of(groups[title]) == visits, title


@pytest.mark.parametrize("title", ["TEST EXACT (NO MASKING) VS MASKED", "TEST SYMMETRY AVGING"])
def test_an_exact_grid_searches_as_a_masked_one_does(groups, title):
    reports = split_by(r"^(BASIC|EXACT)\n", groups[title])
    assert reports["BASIC"] + "\n\n" == reports["EXACT"]


def test_a_lower_temperature_sharpens_the_policy(groups):
    reports = split_by(r"^(BASELINE|TEMP .*)\n", groups["TEST NN TEMPERATURE"].split("=" * 67)[0])
    assert list(reports) == ["BASELINE", "TEMP 1.5", "TEMP 0.5"]
    base, warm, cold = (max(map(float, re.findall(r" P +([\d.]+)%", text))) for text in reports.values())
    assert warm < base < cold
    # The counters run on.
    first, second, third = numbers_after("NN rows:", "".join(reports.values()))
    assert first <= 200 < second < third


def test_the_tree_is_lost_just_when_the_advantage_changes_sides(cases):
    def outcome(visits, playouts, sign):
        return (sign or "+") + ("kept" if int(visits) > int(playouts) else "new")

    report = r"Root visits: (\d+)\nLast search playouts: (\d+)\n(?:NN .*\n){3}PlayoutDoublingAdvantage: (-?)1\.5\n"
    scenarios = titled_parts(r"^Basic search with PDA 1\.5, (.+)\n", cases["Testing PDA + pondering, p200 v400"])
    assert [(title, " ".join(outcome(*found) for found in re.findall(report, text))) for title, text in scenarios] == [
        ("no player", "+new +new +new"),
        ("force black", "-new +kept -kept +kept -kept"),
        ("force white", "+new -kept +kept -kept +kept -kept"),
        ("no player", "+new -kept +kept"),
        ("no player", "+new -kept +kept +new"),
        # The seventh search follows D4, which this network had not tried.
        ("no player", "+new -kept +kept +kept -new +new +new -new +kept"),
    ]


def test_hints_raise_their_move_and_equal_seeds_repeat(cases):
    hinted = [(re.search(r"hintloc (\w+)", title)[1], text) for title, text in cases.items() if "hintloc" in title]
    assert [move for move, _ in hinted] == ["T16", "O18"] + ["C1"] * 10
    assert all(prior_of(move, text) > 2 for move, text in hinted)

    plain, noised = "Test hintloc C1", "Test hintloc C1 dirichlet noise and symmetry sampling"
    assert cases[plain] == cases[plain + ", again"] != cases[noised]
    assert cases[noised] == cases[noised + ", again (same due to matching search seed)"]
    alone = "Test hintloc C1 symmetry sampling alone, new seed"
    assert cases[alone] != cases[alone + " 2"]


def test_each_setting_changes_its_search(groups):
    bias = split_by(r"^(BASE|VALUE BIAS 0\.5)\n", groups["TEST VALUE BIAS"])
    assert not bias["VALUE BIAS 0.5"].startswith(bias["BASE"])
    assert numbers_after("MoveNum:", groups["TEST VALUE BIAS"])[:9] == [8, 9, 10] * 3

    for title in "TEST futileVisitsThreshold", "TEST futileVisitsThreshold with playouts":
        reports = split_by(r"^(BASE|futileVisitsThreshold 0\.(?:15|4))\n", groups[title])
        assert len({text.strip() for text in reports.values()}) == 3
    mixes = split_by(BANNER, groups["Mix pruning, subtracting, dirichlet noise, value weight exponent"])
    # This network's values are so even that the exponent shows only in the longer searches.
    telling = [text for title, text in mixes.items() if "exponent" not in title or "more visits" in title]
    assert len(set(telling)) == len(telling) == 7


def test_only_the_runs_with_ending_bonus_points_give_any(cases):
    runs = r"^(With|Without) root ending bonus pts={19}\n\n"
    pairs = [split_by(runs, text) for title, text in cases.items() if re.search("moves, (white|black) first", title)]
    assert len(pairs) == 6
    bonuses = {
        kind: {float(bonus) for pair in pairs for bonus in re.findall(r"endingScoreBonus (\S+)", pair[kind])}
        for kind in ("Without", "With")
    }
    assert bonuses["Without"] == {0} != bonuses["With"]


@pytest.mark.parametrize("title, moves_played", [("Conservative pass", 0), ("Friendly pass", 1)])
def test_only_passes_are_revised(groups, title, moves_played):
    reports = split_by(BANNER, groups[title])
    assert list(reports) == ["White to play", "Black to play"]
    for (case, text), side in zip(reports.items(), ["---White(^)---", "---Black(v)---"]):
        assert side in text and numbers_after("MoveNum:", text) == [moves_played], case
        chosen, revised = re.search(f"Move loc: (\\w+)\n{title}: (\\w+)\n$", text).groups()
        assert revised == chosen or "pass" == (chosen if title == "Conservative pass" else revised)


def test_eight_symmetries_give_one_root_and_two_give_one_for_each_pair(groups):
    *eights, (title, twos) = titled_parts(BANNER, groups["TEST sampled symmetries"])
    assert len(eights) == 3
    assert len({(re.search(r" W +\S+", text)[0], text.split("---\n")[1]) for _, text in eights}) == 1

    assert title == "Repeatedly run bot with 2 root symmetries sampled"
    samples = split_by(r"^(.+) samples\n", twos)
    assert list(samples) == ["Policy", "WL"]
    for text in samples.values():
        indexes, values = zip(*(map(float, line.split()) for line in text.splitlines()))
        assert list(indexes) == list(range(math.comb(8, 2))) and list(values) == sorted(values)


def test_a_failed_search_fails_the_check():
    result = run("runsearchtestsv8", write_model_that_fails_under_territory_scoring(), *BACKEND_WORDS, status=1)
    assert "Uncaught exception: " in result.stderr and "Root visits" not in result.stdout
