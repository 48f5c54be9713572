"""The headings and fixed lines that each self-check prints, in the order it prints them."""

import pytest
from models import write_seeded_model
from program import ROOT, run

RULE = "=" * 67


def banner(title, rule=RULE):
    return [rule, title, rule]


def ruled(title, length=74):
    return f"{title} {'=' * length}"


def game(number, *lines):
    return [f"GAME {number} " + "=" * 74, *lines]


def input_case(label, *lines):
    return [*banner(label, "-" * 65), *lines]


def self_komi_case(territory):
    setting = "Set assumeMultipleStartingBlackMovesAreHandicap"
    return [
        "-" * 40,
        "Black makes 3 moves in a row",
        *[setting] * territory,
        setting,
        "One more move",
        "Reclear history",
        "One more move",
        setting,
        "Unset assumeMultipleStartingBlackMovesAreHandicap",
        "Play white move",
        "Reclear history",
    ]


CLOCKS = [
    "Unlimited time controls",
    "Basic 1h absolute time controls, all time left",
    "Basic 1h absolute time controls, 10m left",
    "Basic 1h fischer time controls, 10m left, 10s increment",
    "Basic 1h fischer time controls, 10m left, 10s increment, larger lag buffer",
    "Basic 10m fischer time controls, 10m left, 10s increment, main time limit 10m",
    "Basic 10m fischer time controls, 10m left, 10s increment, main time limit 10m+5s",
    "Basic 1h fischer time controls, 10m left, 10s increment, max time per move 20s",
    "Basic 1h fischer time controls, 10m left, 10s increment, max time per move 30s",
    "Basic 1h fischer time controls, 15s left, 10s increment",
    "Basic 1h fischer time controls, 15s left, 10s increment, max time per move 11s",
    "Basic 1h fischer time controls, 15s left, 10s increment, max time per move 7s",
    "Basic 1h fischer time controls, 5s left, 10s increment",
    "Basic 5s fischer time controls, 5s left, 10s increment, 6s main time limit",
    "Basic 1h fischer time controls, -1s left, 10s increment",
    "Basic 10s fischer time controls, -1s left, 10s increment, 10s main time limit",
    "Basic 1h byo yomi time controls, all time left, 1 period of 30s",
    "Basic 1h byo yomi time controls, all time left, 3 periods of 30s",
    "Basic 1h byo yomi time controls, all time left, 5 periods of 30s",
    "Basic 1h byo yomi time controls, all time left, 6 periods of 30s",
    "Basic 1h byo yomi time controls, all time left, 7 periods of 30s",
    "Basic 1h byo yomi time controls, all time left, 3 moves canadian in 30s",
    "Basic 1h byo yomi time controls, no time left, 1 periods of 30s",
    "Basic 1h byo yomi time controls, no time left, 5 periods of 30s",
    "Basic 1h byo yomi time controls, no time left, 6 periods of 30s",
    "Basic 1h byo yomi time controls, no time left, 7 periods of 30s",
    "Basic 1h byo yomi time controls, no time left, 3 moves canadian in 30s",
    "Basic 1h byo yomi time controls, 15s left, 1 periods of 30s",
    "Basic 1h byo yomi time controls, 15s left, 2 periods of 30s",
    "Basic 1h byo yomi time controls, 15s left, 3 moves canadian in 30s",
    "Basic 1h byo yomi time controls, 45s left, 1 periods of 30s",
    "Basic 1h byo yomi time controls, 45s left, 2 periods of 30s",
    "Basic 1h byo yomi time controls, 45s left, 2 periods of 30s, max time per move 57s",
    "Basic 1h byo yomi time controls, 45s left, 3 moves canadian in 30s",
    "Basic 1h byo yomi time controls, 61s left, 1 periods of 30s",
    "Basic 1h byo yomi time controls, 61s left, 2 periods of 30s",
    "Basic 1h byo yomi time controls, 61s left, 3 moves canadian in 30s",
    "Basic 1h byo yomi time controls, 70s left, 1 periods of 30s",
    "Basic 1h byo yomi time controls, 70s left, 2 periods of 30s",
    "Basic 1h byo yomi time controls, 70s left, 3 moves canadian in 30s",
    "Basic 1h byo yomi time controls, 1 periods of 30s, just entered overtime",
    "Basic 1h byo yomi time controls, 3 periods of 30s, just entered overtime",
    "Basic 1h byo yomi time controls, 5 periods of 30s, just entered overtime",
    "Basic 1h byo yomi time controls, 6 periods of 30s, just entered overtime",
    "Basic 1h byo yomi time controls, 7 periods of 30s, just entered overtime",
    "Basic 1h byo yomi time controls, 3 moves canadian in 30s, just entered overtime",
    "Basic 1h byo yomi time controls, 1 periods of 30s, entered overtime 15s used",
    "Basic 1h byo yomi time controls, 5 periods of 30s, entered overtime 15s used",
    "Basic 1h byo yomi time controls, 6 periods of 30s, entered overtime 15s used",
    "Basic 1h byo yomi time controls, 7 periods of 30s, entered overtime 15s used",
    "Basic 1h byo yomi time controls, 3 moves canadian in 30s, entered overtime 15s used",
    "Basic 1h byo yomi time controls, 3 moves canadian in 30s, entered overtime 15s used, 2 moves left",
    "Basic 1h byo yomi time controls, 3 moves canadian in 30s, entered overtime 15s used, 1 moves left",
]

OUTPUT_TESTS = [
    "Running NN inputs V3V4V5V6 tests",
    *input_case("NN Inputs V3V4V5V6 Basic", *[f"VERSION {v}" for v in range(3, 8)]),
    *input_case("NN Inputs V3V4V5V6 Ko", *[f"VERSION {v}" for v in range(3, 8)]),
    *input_case("NN Inputs V3V4V5V6 7x7", *[f"VERSION {v}" for v in range(3, 8)]),
    *input_case("NN Inputs V3V4V5V6 7x7 embedded in 9x9", *[f"VERSION {v}" for v in range(3, 8)]),
    *input_case("NN Inputs V3V4V6 Area Komi", "VERSION 3", "VERSION 4", "VERSION 6", "VERSION 7"),
    *input_case("NN Inputs V3V4V5V6 Rules", *[f"VERSION {v}" for v in [*range(3, 8)] * 2]),
    *input_case("NN Inputs V3V4V6 Ko Prohib and pass hist and whitebonus and encorestart", "VERSION 3"),
    *input_case("NN Inputs V3V4V6 some other test positions", "VERSION 3", "Move 163"),
    *input_case("NN Inputs V6 Area Feature and Komi", "VERSION 6", "=" * 43 + " ", "goToEncore2 = 0"),
    *["=" * 43 + " ", "goToEncore2 = 1"] * 4,
    *input_case("NN Inputs V6 Pass history", "VERSION 6", "-----"),
    *input_case("NN Inputs SelfKomi Handicap White Bonus", "VERSION 7"),
    *[line for territory in (0, 0, 0, 1, 1) for line in self_komi_case(territory)],
    "Running neuralnetless search tests",
    *banner("Basic search with debugSkipNeuralNet and chosen move randomization"),
    "Chosen moves at temperature 0",
    "Chosen moves at temperature 1 but early temperature 0, when it's perfectly early",
    "Chosen moves at temperature 1",
    "Chosen moves at some intermediate temperature",
    *banner("Testing preservation of search tree across moves"),
    "First perform a basic search.",
    "Next, make a move, and with no search, print the tree.",
    "Then continue the search to complete 50 visits.",
    *banner("Testing pruning of search tree across moves due to root restrictions"),
    "First with no pruning",
    "Next, with rootPruneUselessMoves",
    "Progress the game, having black fill space while white passes...",
    "Searching on the opponent, the move before",
    "Now play forward the pass. The tree should still have useless suicides and also other moves in it",
    "But the moment we begin a search, it should no longer.",
    "Continue searching a bit more",
    *banner("Testing search tree update near terminal positions"),
    "First with no pruning",
    "Begin search is idempotent?",
    *banner("Non-square board search"),
    *banner("Visualize dirichlet noise"),
    *banner("Search tolerates moving past game end"),
    "Search made move after gameover",
    "Search made move (carrying tree over) after gameover",
    "Position was set after gameover",
    "Recapturing ko after two passes and supposed game over (violates superko)",
    "Search made move",
    "Search made move (carrying tree over)",
    "Position was set",
    *banner("Integrity of value bias, mem safety and updates"),
    *["Making move", "Searching again"] * 2,
    "Making move",
    *banner("Analysis json"),
    *banner("Analysis json 2"),
    "Running training write tests",
    *[
        "seedBase: testtrainingwrite-" + name
        for name in ("tt", "jp", "gooddraws", "tt-v5", "rect-v4", "taxall-v3", "taxall-v3-a", "taxall-v3-c")
    ],
    "seedBase: testtrainingwrite-simpleterritory-sgf-c",
    *[line for label in CLOCKS for line in banner(label)],
    "Running score and utility tests",
    "On-board even 9x9, komi 7.5",
    "On-board even 9x9, komi 7",
    "On-board black ahead 7 9x9, komi 7",
    "On-board even 5x5, komi 7",
    "-" * 36,
    "Testing basic symmetries!",
    *[f"SYMMETRY {s}" for s in [*range(8)] * 2],
]

SEARCH_TESTS = [
    "Running search tests",
    *game(1, "(An ordinary pro game)"),
    *game(2, "(Another ordinary pro game)"),
    *game(3, "Extremely close botvbot game"),
    "Jigo and drawUtility===================",
    "(Game almost over, just a little cleanup)",
    "testParams.drawEquivalentWinsForWhite = 0.7",
    "Komi 7.5 (white wins by 0.5)",
    "Komi 7.0 (draw)",
    "Consecutive searches playouts and visits===================",
    "Doing three consecutive searches by visits",
    *["Just after begun", "Just after move"] * 2,
    "Just after begun",
    "Doing three consecutive searches by playouts (limit 200)",
    *["Just after begun", "Just after move"] * 2,
    "Just after begun",
    *game(4, "(A pro game)"),
    "With noise===================",
    "Adding root noise to the search",
    "With root temperature===================",
    "Adding root policy temperature 1.5 to the search",
    "With noise and rootDesiredPerChildVisits===================",
    "Root desired child visits factor 1",
    "Play selection values",
    "With noise and rootDesiredPerChildVisits===================",
    "Root desired child visits factor 9",
    "Play selection values",
]

V3_SEARCH_TESTS = [
    "Running search tests specifically for v3 or later nets",
    *game(5, "(A simple opening to test neural net outputs including ownership map)"),
    "With root temperature===================",
    *game(6, "(A simple smaller game, also testing invariance under nnlen)", "NNLen 11"),
    *game(7, "(Simple extension of game 6 to test root ending bonus points)"),
    "With root ending bonus pts===================",
    "With root ending bonus pts one step later===================",
    "Without root ending bonus pts later later===================",
    "With root ending bonus pts later later===================",
    *game(8, "(Alternate variation of game 7 to test root ending bonus points in territory scoring)"),
    "Without root ending bonus pts===================",
    "With root ending bonus pts===================",
    *game(9, "(A game to visualize root noise)", "With noise===================", "Adding root noise to the search"),
    *game(10, "(Tricky endgame seki invasion, testing LCB and dynamic utility recompute)"),
    "Beginning search again and then reprinting, should be same",
    "Making a move O3, should still be same",
    "Beginning search again and then reprinting, now score utils should change a little",
    *game(11, "(Non-square board)", "NNLen 11"),
    *game(12, "(MultiStoneSuicide rules)"),
    *game(13, "(Conservative pass)", "conservativePass=false", "conservativePass=true"),
    *game(14, "Root noise and temperature across moves"),
]

PDA_SCENARIOS = [
    "Basic search with PDA 1.5, no player",
    *["Search next player - should clear tree and flip PDA"] * 2,
    "Basic search with PDA 1.5, force black",
    *["Search next player - should preserve tree"] * 2,
    "Search next player PONDERING - should preserve tree",
    "Search next player - should preserve tree",
    "Basic search with PDA 1.5, force white",
    *["Search next player - should preserve tree"] * 2,
    "Search next player PONDERING - should preserve tree",
    "Search next player PONDERING - an extra time, should preserve tree",
    "Search next player - should preserve tree",
    "Basic search with PDA 1.5, no player",
    "Search next player PONDERING - should keep prior tree and PDA",
    "Search next player - should keep tree from ponder",
    "Basic search with PDA 1.5, no player",
    "Search next player PONDERING - should keep prior tree and PDA",
    "Search next player PONDERING an extra time - should keep prior tree and PDA",
    "Search next player - now should lose the tree and PDA, because the player it is for is different",
    "Basic search with PDA 1.5, no player",
    "Search next player PONDERING - should keep prior tree and PDA",
    "Search next player PONDERING - should still keep prior tree and PDA",
    "Without making a move - convert ponder to regular search, should still keep tree and PDA",
    "Set position to original, search PONDERING",
    "Without making a move, convert to regular search, should not keep tree",
    "and should not benefit from cache, since search would guess the opponent as 'our' side",
    "But should be fine thereafter. Make two moves and continue",
    "Set position to original, search PONDERING",
    "Play that move and real search on the next position, should keep tree because correct guess of side",
]

ENDING_BONUS_CASES = [
    "Ending bonus points in area scoring with selfatari moves, white first",
    "Ending bonus points in area scoring with selfatari moves, white first, button",
    "Ending bonus points in area scoring with selfatari moves, black first",
    "Ending bonus points in area scoring with selfatari moves, black first, button",
    "Ending bonus points in territory scoring with selfatari moves, black first",
    "Ending bonus points in territory scoring with selfatari moves, black first, encore 2",
]

HINT_TESTS = [
    "Test hintloc C1",
    "Test hintloc C1, again",
    "Test hintloc C1 after attempting same-turn tree reuse",
    "Test hintloc C1 dirichlet noise",
    "Test hintloc C1 dirichlet noise after attempting same-turn tree reuse",
    "Test hintloc C1 dirichlet noise and symmetry sampling",
    "Test hintloc C1 dirichlet noise and symmetry sampling, again (same due to matching search seed)",
    "Test hintloc C1 dirichlet noise and symmetry sampling after attempting same-turn tree reuse",
    "Test hintloc C1 symmetry sampling alone, new seed",
    "Test hintloc C1 symmetry sampling alone, new seed 2",
]

MIXES = [
    "Base",
    "Dirichlet noise",
    "Dirichlet noise Prune 10 sub 7",
    "Dirichlet noise Value weight exponent 0.8",
    "Dirichlet noise Value weight exponent 0.8 prune 12 sub 5",
    "Dirichlet noise Value weight exponent 0.8 more visits",
    "Dirichlet noise Value weight exponent 0.8 prune 12 sub 5 more visits",
    "Dirichlet noise Value weight exponent 0.0 more visits",
    "Dirichlet noise Value weight exponent 0.0 prune 7 sub 3 more visits",
]

FILL_DAME_CASES = [
    "Base, white to play",
    "Fill dame before pass, white to play",
    "Base, black to play",
    "Fill dame before pass, black to play",
]

FUTILE_VISITS = ["BASE", "futileVisitsThreshold 0.15", "futileVisitsThreshold 0.4"]

V8_SEARCH_TESTS = [
    "Running search tests introduced after v8 nets",
    ruled("TEST EXACT (NO MASKING) VS MASKED"),
    "BASIC",
    "EXACT",
    ruled("TEST SYMMETRY AVGING"),
    "BASIC",
    "EXACT",
    ruled("TEST NN TEMPERATURE"),
    "BASELINE",
    "TEMP 1.5",
    "TEMP 0.5",
    *banner("Testing PDA + pondering, p200 v400"),
    *PDA_SCENARIOS,
    *banner("Test real hintloc T16 (with symmetry sampling)"),
    *banner("Test bad hintloc O18 (with symmetry sampling)"),
    ruled("TEST VALUE BIAS"),
    "BASE",
    "VALUE BIAS 0.5",
    *[
        line
        for title in ENDING_BONUS_CASES
        for line in [*banner(title), "Without root ending bonus pts" + "=" * 19, "With root ending bonus pts" + "=" * 19]
    ],
    ruled("TEST Ending bonus points"),
    *banner("Ending bonus points in area scoring with selfatari moves, one more fancy position, white first"),
    ruled("TEST futileVisitsThreshold"),
    *FUTILE_VISITS,
    ruled("TEST futileVisitsThreshold with playouts"),
    *FUTILE_VISITS,
    ruled("TEST Hintlocs"),
    *[line for title in HINT_TESTS for line in banner(title)],
    ruled("Mix pruning, subtracting, dirichlet noise, value weight exponent", 41),
    *[line for title in MIXES for line in banner(title)],
    ruled("Fill dame before pass", 41),
    *[line for title in FILL_DAME_CASES for line in banner(title)],
    ruled("Conservative pass", 41),
    *banner("White to play"),
    *banner("Black to play"),
    ruled("Friendly pass", 41),
    *banner("White to play"),
    *banner("Black to play"),
    ruled("TEST sampled symmetries"),
    *banner(
        "Repeatedly run bot with 8 root symmetries sampled, should be deterministic (except for scoreUtility due to "
        "dynamic score centering)"
    )
    * 3,
    *banner("Repeatedly run bot with 2 root symmetries sampled"),
    "Policy samples",
    "WL samples",
]

INIT_SEEDS = [
    *[f"testselfplayinit{i}" for i in range(10)],
    *[f"testselfplayinith1-{i}" for i in range(10)],
    *[f"testselfplayinith2-{i}" for i in range(10)],
    *["testselfplayinithE0", "testselfplayinithE1", "testselfplayinithE2"],
    *["testselfplayinit0button", "testselfplayinit1button"],
    *["testselfplayinith1-0button", "testselfplayinith1-1button"],
    *["testselfplayinith2-0button", "testselfplayinith2-1button"],
]

MORE_SEEDS = [
    "testasym!",
    "test lead!",
    "test lead int button!",
    "test surprise!",
    "test value surprise!",
    "test hint!",
    "test resign!",
    "test scale data weight!",
    "test policy surprise and scale together!",
    "test value surprise and scale together!",
    "test all three together!",
]

SELFPLAY_INIT_TESTS = [
    "Running test for selfplay initialization with NN",
    *[line for seed in INIT_SEEDS for line in ["=" * 100] * 3 + [f"seedBase: {seed}"]],
    "Running more tests for selfplay",
    *[line for seed in MORE_SEEDS for line in ["=" * 100] * 3 + [f"seedBase: {seed}"]],
]

SEKI_TRAIN_WRITE_TESTS = [
    "Running test for how a seki gets recorded",
    *["seedBase: abc"] * 6,
    *["seedBase: def"] * 6,
    "=" * 62,
    "Also testing status logic inference!",
    "Search assumes Black first",
    *["Search assumes White first"] * 3,
    "=" * 62,
]


def assert_lines_in_order(output, expected):
    """Each expected line is a whole line of the output, after the one before it."""
    lines = iter(output.splitlines())
    for index, line in enumerate(expected):
        assert line in lines, f"Line {index} of the expected ones, {line!r}, is missing or out of order"


@pytest.fixture(scope="module")
def model(tmp_path_factory):
    path = tmp_path_factory.mktemp("model") / "model.bin"
    return write_seeded_model(path, blocks=1, channels=2, pooling=0, heads=2)


@pytest.mark.parametrize(
    "words, expected",
    [
        (["runoutputtests"], OUTPUT_TESTS),
        (["runsearchtests", "MODEL", "true", "true", "0", "false"], SEARCH_TESTS),
        (["runsearchtestsv3", "MODEL", "true", "true", "0", "false"], V3_SEARCH_TESTS),
        (["runsearchtestsv8", "MODEL", "true", "true", "false"], V8_SEARCH_TESTS),
        (["runselfplayinittests", "MODEL"], SELFPLAY_INIT_TESTS),
        (["runsekitrainwritetests", "MODEL"], SEKI_TRAIN_WRITE_TESTS),
    ],
    ids=lambda value: value[0] if value[0].startswith("run") else "",
)
def test_every_heading_comes_in_its_place(model, words, expected):
    output = run(*[model if word == "MODEL" else word for word in words], cwd=ROOT).stdout
    assert_lines_in_order(output, expected)
