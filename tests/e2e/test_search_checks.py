"""The self-checks of the search and the clocks: without a network in runoutputtests, else on a small seeded model."""

import json
import re
from pathlib import Path

import pytest
from models import write_model_that_fails_under_territory_scoring, write_seeded_model
from printed import BANNER, numbers_after, split_by
from program import ROOT, run

BACKEND_WORDS = ["true", "true", 0, "false"]


def between(text, start, end):
    return text.split(start)[1].split(end)[0]


def roots_of(text):
    """The visits at the root of each printed tree."""
    return [int(visits) for visits in re.findall(r"(?m)^: .*N +(\d+)  --", text)]


@pytest.fixture(scope="module")
def model(tmp_path_factory):
    return write_seeded_model(tmp_path_factory.mktemp("model") / "model.bin.gz")


@pytest.fixture(scope="module")
def sections():
    output = run("runoutputtests", cwd=ROOT).stdout
    netless = between(output, "Running neuralnetless search tests\n", "Running training write tests\n")
    clocks = re.search(r"(?s)={67}\nUnlimited time controls\n.*(?=Running score and utility tests\n)", output)[0]
    return split_by(BANNER, netless + clocks)


def games_of(subcommand, model, banner):
    output = run(subcommand, model, *BACKEND_WORDS).stdout
    assert output.startswith(banner + "\n")
    assert not re.search(r"\b(nan|inf)\b", output)
    return {int(number): text for number, text in split_by(r"^GAME (\d+) ={74}\n", output).items()}


@pytest.fixture(scope="module")
def games(model):
    basic = games_of("runsearchtests", model, "Running search tests")
    return basic | games_of("runsearchtestsv3", model, "Running search tests specifically for v3 or later nets")


def test_temperature_spreads_the_chosen_moves(sections):
    text = sections["Basic search with debugSkipNeuralNet and chosen move randomization"]
    histograms = [numbers_after(r"\w+", part) for part in split_by(r"^Chosen moves at (.*)\n", text).values()]
    cold, cold_while_early, hot, warm = histograms
    assert cold == cold_while_early == [10000]

    # A move's chance is its selection value to the power of one over the temperature.
    values = [int(value) for value in re.findall(r"PSV +(\d+)", text)]
    for counts, power in (hot, 1), (warm, 2):
        assert sum(counts) == 10000 and counts == sorted(counts, reverse=True)
        assert counts[0] / 10000 == pytest.approx(max(values) ** power / sum(v**power for v in values), abs=0.015)


def test_a_move_keeps_its_subtree(sections):
    before, after = sections["Testing preservation of search tree across moves"].split("Next, make a move")
    branch_visits = int(re.search(r"N +(\d+)  --.*\n---White", before)[1])
    assert roots_of(before) == [50, 50]
    assert roots_of(after) == [branch_visits, 50]


def test_beginning_again_keeps_the_visits_and_a_tall_board_keeps_its_rows(sections):
    def visits(tree):
        return re.findall(r"(?m)^(\S*) *:.* N +(\d+)", tree)

    trees = sections["Testing search tree update near terminal positions"].split("Begin search is idempotent?\n")
    first, again, moved, moved_again = re.split(r"(?m)^(?=: )", trees[0])[-1:] + re.split(r"(?m)^(?=: )", trees[1])[1:]
    assert visits(first) == visits(again) and visits(moved) == visits(moved_again)
    assert re.findall(r"(?m)^ *(\d+) [.XO]", sections["Non-square board search"]) == [str(n) for n in range(17, 0, -1)]


def test_noise_only_moves_probability_around(sections):
    rows = [[float(change) for change in line.split()] for line in sections["Visualize dirichlet noise"].splitlines()]
    assert [len(row) for row in rows] == [19] * 19 + [1] + [11] * 7 + [1]
    for board in rows[:20], rows[20:]:
        assert sum(map(sum, board)) == pytest.approx(0, abs=0.1)
        assert max(map(max, board)) > 1


def test_searches_go_on_past_the_end_of_the_game(sections):
    text = sections["Search tolerates moving past game end"]
    assert re.findall(r"(?m)^Game result (\d).*\nLast moves (.*) $", text) == [
        ("1", "C7 pass pass"),
        ("0", "C7 pass pass D7"),
    ]
    assert roots_of(text) == [200] * 6


def test_value_bias_survives_three_moves(sections):
    text = sections["Integrity of value bias, mem safety and updates"]
    steps = re.findall(r"(?m)^(Making move|Searching again)$", text)
    assert steps == ["Making move", "Searching again"] * 2 + ["Making move"]
    assert roots_of(text)[::2] == [500] * 3


def test_analysis_holds_what_was_asked_for(sections):
    full, plain = (json.loads(sections[title].splitlines()[-1]) for title in ("Analysis json", "Analysis json 2"))
    assert {key: len(full[key]) for key in full.keys() - plain.keys()} == {"ownership": 7 * 7}
    assert (len(full["policy"]), len(plain["policy"])) == (7 * 7 + 1, 9 * 6 + 1)
    for analysis in full, plain:
        assert analysis["rootInfo"]["visits"] == 10
        assert max(len(move["pv"][1:]) for move in analysis["moveInfos"]) == 2
        assert {"pvVisits" in move for move in analysis["moveInfos"]} == {analysis is full}


def test_every_clock_prints_its_budget_for_four_boards(sections):
    line = r"(?m)^(\w+) min rec max = (\S+) (\S+) (\S+) " + " ".join(
        rf"roundedrec\({used}\) (\S+)" for used in ("used0", "usedlimit", "usedlimit2")
    )
    clocks = {label: re.findall(line, text) for label, text in sections.items() if "time controls" in label}
    assert len(clocks) == 53
    for rows in clocks.values():
        assert [row[0] for row in rows] == ["board9Early", "board9Late", "board19Early", "board19Late"]

    byo_yomi = "Basic 1h byo yomi time controls, "
    on_the_empty_large_board = {
        "Unlimited time controls": "0 5.5104e+27 2e+29 5.5104e+27 5.5104e+27 5.5104e+27",
        "Basic 1h fischer time controls, -1s left, 10s increment": "0 0 0 0 0 0",
        byo_yomi + "1 periods of 30s, just entered overtime": "28 28 28 29 29 29",
        byo_yomi + "3 moves canadian in 30s, entered overtime 15s used, 2 moves left": "0 6.5 7.57143 6.5 6.5 6.5",
    }
    assert {label: " ".join(clocks[label][2][1:]) for label in on_the_empty_large_board} == on_the_empty_large_board


def test_every_game_is_searched_at_its_turns_and_to_its_limit(games):
    expected = {
        1: ([20, 40, 61, 82, 103], {200}),
        2: ([23, 38, 65, 80, 115], {200}),
        4: ([44] * 5, {200, 400}),
        7: ([88, 89, 96, 96], {500}),
        8: ([91, 91], {500}),
        9: ([114, 114], {1}),
        10: ([234], {280}),
        11: ([0] * 4, {200}),
        12: ([1, 1], {200}),
        13: ([1, 1], {80}),
        14: ([0, 1], {200}),
    }
    assert list(games) == list(range(1, 15))
    for number, (turns, visits) in expected.items():
        assert numbers_after("MoveNum:", games[number]) == turns
        assert set(numbers_after("Root visits:", games[number])) == visits
    assert games[4].count("\nPlay selection values\n") == 2
    assert re.findall(r"(?m)^ko\w+(sui\dkomi.*)$", games[12]) == ["sui1komi0.5", "sui0komi0.5"]


def test_visit_limits_count_the_kept_tree_and_playout_limits_do_not(games):
    endgame, by_visits, by_playouts = games[3].split("Doing three consecutive searches")
    assert numbers_after("MoveNum:", endgame) == [191, 197] + [330] * 4
    for text in by_visits, by_playouts:
        assert numbers_after("MoveNum:", text) == [85, 86, 87]
        kept = [roots_of(part)[0] for part in text.split("Just after begun\n")[1:]]
        assert kept[0] == 0 and min(kept[1:]) > 0
        assert kept[1:] == [roots_of(part)[0] for part in text.split("Just after move\n")[1:]]
        assert numbers_after("Root visits:", text) == [200 + (visits if text is by_playouts else 0) for visits in kept]


def test_the_grid_changes_no_result_and_the_temperature_only_the_policy(games):
    for number in 6, 11:
        large, small = games[number].split("\n", 1)[1].split("NNLen 11\n")
        assert large.strip() == small.strip()
    plain, hot = games[5].split("\n", 1)[1].split("With root temperature===================\n")
    assert plain != hot and plain.split("Policy")[0] == hot.split("Policy")[0]


def test_a_failed_search_fails_the_check():
    result = run("runsearchtestsv3", write_model_that_fails_under_territory_scoring(), *BACKEND_WORDS, status=1)
    assert "GAME 8 " in result.stdout and "GAME 9 " not in result.stdout
    assert result.stderr.endswith("Uncaught exception: Got nonfinite for policy sum\n")


def test_ownership_maps_do_not_depend_on_the_grid(model):
    def print_maps(grid_size):
        Path("gtp.cfg").write_text(f"numSearchThreads = 1\nnnRandomize = false\nmaxBoardSizeForNNBuffer = {grid_size}")
        return run("runownershiptests", "gtp.cfg", model).stdout

    output = print_maps(19)
    assert output == print_maps(25)
    maps = re.findall(r"={81}\n(ko.*)\nHASH.*\n(?:.+\n){18}\n\n(?:(?:    [WB]| +[+-]\d\d?){17}\n){17}\n", output)
    assert maps == ["koPOSITIONALscoreAREAtaxNONEsui1komi7.5", "koSIMPLEscoreTERRITORYtaxSEKIsui0komi6.5"] * 5
