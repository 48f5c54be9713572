"""samplesgfs and dataminesgfs, and the two tools that read their positions."""

import hashlib
import json
import math
import re
import signal
from functools import reduce
from pathlib import Path

import pytest

from drivers import Running
from models import write_seeded_model
from program import ROOT, run

COLUMNS = "ABCDEFGHJKLMNOPQRST"
# Nothing is captured, so a position is just the moves before it.
GAME = "BC3 WG7 BC7 WG3 BE5 WE3 BE7 WD2 BB2 WH5 BB5 WH8".split()
LONG_GAME = [f"{colour}{column}{row}" for column in COLUMNS for colour, row in ("B3", "W8", "B4", "W9")][:36]


def coordinates(move, size):
    return COLUMNS.index(move[1]), size - int(move[2:])


def nodes(moves, size=9, comments=None):
    text = ""
    for move in moves:
        point = "".join(chr(ord("a") + value) for value in coordinates(move, size))
        text += f";{move[0]}[{point}]" + (f"C[{comments.get(move, '%NOHINT%')}]" if comments else "")
    return text


def record(moves, size=9, root="", comments=None):
    """With comments, every move that has none is marked as no hint."""
    return f"(;SZ[{size}]{root}{nodes(moves, size, comments)})"


def write_records(records):
    for name, text in records.items():
        path = Path("sgfs", name)
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


def sample(moves, first, last, size=9, hint="null", **changes):
    """The line, without its weight, that leads from the position before move `first` to the one before move `last`."""
    rows = [["."] * size for _ in range(size)]
    for move in moves[:first]:
        x, y = coordinates(move, size)
        rows[y][x] = {"B": "X", "W": "O"}[move[0]]
    return {
        "xSize": size,
        "ySize": size,
        "board": "".join("".join(row) + "/" for row in rows),
        "nextPla": moves[first][0],
        "moveLocs": [move[1:] for move in moves[first:last]],
        "movePlas": [move[0] for move in moves[first:last]],
        "initialTurnNumber": first,
        "hintLoc": hint,
        **changes,
    }


def read_positions(pattern):
    """Returns the lines without their weights, and the weights."""
    lines = [json.loads(line) for path in sorted(Path("out").glob(pattern)) for line in path.read_text().splitlines()]
    weights = [line.pop("weight") for line in lines]
    return lines, weights


def write_positions(*lines):
    Path("poses.txt").write_text("\n".join(line if isinstance(line, str) else json.dumps(line) for line in lines))
    return "poses.txt"


def engine(config="mining", model="/dev/null", **keys):
    keys = dict(maxVisits=6, numSearchThreads=1, nnCacheSizePowerOfTwo=10, nnMutexPoolSizePowerOfTwo=4) | keys
    overrides = ",".join(f"{key}={value}" for key, value in keys.items())
    return ["-config", ROOT / "configs" / f"{config}_example.cfg", "-model", model, "-override-config", overrides]


def samplesgfs(*flags, prob=1, decay=0, status=0):
    words = ["-sgfdir", "sgfs", "-outdir", "out", "-sample-prob", prob, "-turn-weight-lambda", decay]
    return run("samplesgfs", *words, *flags, status=status)


def miner(*flags, threads=2, **settings):
    return ["dataminesgfs", *engine(**settings), "-sgfdir", "sgfs", "-outdir", "out", "-threads", threads, *flags]


def last_progress(log):
    """Begun, found, done, skipped and filtered records, and filtered positions."""
    line = r"Begun (\d+) / (\d+) sgfs, done (\d+) sgfs, skipped (\d+) sgfs, filtered (\d+) sgfs, filtered (\d+) indiv"
    return tuple(map(int, re.findall(line, log)[-1]))


def write_exclusion(text):
    digest = hashlib.sha256(text.encode()).hexdigest()
    Path("excludes.txt").write_text(digest[:32] + "\n")
    return ["-exclude-hashes", "excludes.txt"]


def evaluate_raw(model, lines_of_play):
    """The network's win-loss value for White, its lead and its policy by move, after each of these 19x19 games."""
    rules = dict(ko="POSITIONAL", scoring="AREA", tax="NONE", suicide=True)
    query = dict(id="", rules=rules, komi=7.5, boardXSize=19, boardYSize=19, includePolicy=True)
    queries = [json.dumps({**query, "moves": [[move[0], move[1:]] for move in moves]}) for moves in lines_of_play]
    keys = dict(maxVisits=1, nnForcedSymmetry=0, numAnalysisThreads=1, reportAnalysisWinratesAs="WHITE")
    analyser = engine("analysis", model, numSearchThreads="", **keys)
    output = run("analysis", *analyser, stdin="\n".join(queries) + "\n").stdout
    names = [f"{column}{row}" for row in range(19, 0, -1) for column in COLUMNS] + ["pass"]
    return [
        (2 * answer["rootInfo"]["winrate"] - 1, answer["rootInfo"]["scoreLead"], dict(zip(names, answer["policy"])))
        for answer in map(json.loads, output.splitlines())
    ]


def test_samples_each_new_position_of_every_branch_once():
    branch = [*GAME[:2], "BA1"]
    write_records(
        {
            "a.sgf": f"(;SZ[9]{nodes(GAME[:2])}({nodes(GAME[2:8])})({nodes(branch[2:])}))",
            "deeper/repeats.SGF": record(GAME[:4]),
            "ignored.Sgf": record(["BJ9"]),
        }
    )
    log = samplesgfs(decay=0.25).stdout
    lines, weights = read_positions("0.startposes.txt")
    assert lines == [sample(GAME, max(0, turn - 5), turn) for turn in range(1, 9)] + [sample(branch, 0, 3)]
    assert weights == pytest.approx([math.exp(-0.25 * turn) for turn in [*range(1, 9), 3]])
    assert "Found 2 sgf files!" in log and "Kept 9 start positions" in log and log.endswith("All done\n")
    assert Path("out/log.log").read_text() == log

    shown = run("viewstartposes", "-config", "", "-start-poses-file", "out/0.startposes.txt", "-min-weight", 0.4).stdout
    headings = re.findall(r"StartPos: (\d)/9\nNext pla: (\w+)\nWeight: .*\nHintLoc: null\n", shown)
    assert headings == [("0", "White"), ("1", "Black"), ("2", "White"), ("8", "White")]


def test_sampler_goes_on_past_bad_and_unwanted_records():
    excluded = record(["BA5"])
    write_records(
        {
            "a_cut.sgf": "(;SZ[9];B[c",
            "b_illegal.sgf": record(["BA1", "WA1"]),
            "c_excluded.sgf": excluded,
            "d_deep.sgf": record(GAME),
            "e_komi.sgf": record(["BA2"], root="KM[-20]"),
            "f_komi.sgf": record(["BA3"], root="KM[lots]"),
            "g_good.sgf": record(["BA4"]),
        }
    )
    flags = [*write_exclusion(excluded), "-max-depth", 12, "-max-komi", 10]
    samplesgfs(*flags, prob=0)
    assert [path.name for path in Path("out").iterdir()] == ["log.log"]

    log = samplesgfs(*flags).stdout
    assert read_positions("0.startposes.txt") == ([sample(["BA1"], 0, 1), sample(["BA4"], 0, 1)], [1, 1])
    for line in [
        "Invalid SGF sgfs/a_cut.sgf: ",
        "Invalid SGF sgfs/b_illegal.sgf: Illegal move",
        "Skipping due to violating limits depth 13 nodes 13 branches 0 sgfs/d_deep.sgf",
        "Filtering due to not okay: sgfs/e_komi.sgf",
        "Filtering due to error checking okay: sgfs/f_komi.sgf: ",
        "Excluded 1/7 sgf files",
        "Filtered 3/7 sgf files",
    ]:
        assert line in log


def test_tree_mode_writes_the_marked_moves_which_then_are_searched():
    twice_black = [*GAME[:7], "BA1", "WA9", "BJ1"]
    marks = dict.fromkeys([GAME[5], GAME[10], "BJ1"], " %HINT%\n")
    branches = f"({nodes(GAME[7:], comments=marks)})({nodes(twice_black[7:], comments=marks)})"
    write_records({"a.sgf": f"(;SZ[9]{nodes(GAME[:7], comments=marks)}{branches})"})
    model = write_seeded_model("model.bin.gz")
    result = run(*miner("-tree-mode", "-auto-komi", threads=1, model=model))
    assert result.stderr == "" and last_progress(result.stdout) == (1, 1, 1, 0, 0, 0)

    # The first mark has too few stones before it.
    lines, weights = read_positions("0.hintposes.txt")
    assert lines == [sample(GAME, 4, 10, hint="B5"), sample(twice_black, 7, 9, hint="J1")]
    assert min(weights) > 0.1

    tried = run("trystartposes", *engine(model=model), "-startposes", "out/0.hintposes.txt").stdout
    assert tried.count("Searching startpos: \nWeight: ") == 2
    assert re.findall(r"There was a hintpos (\w+), (?:re-searching|but it was the chosen)", tried) == ["B5", "J1"]
    # Enough visits for the hint to be given some, whatever the policy makes of it.
    viewer = engine("gtp", model, maxVisits=150)
    viewed = run("viewstartposes", *viewer, "-start-poses-file", "out/0.hintposes.txt").stdout
    for text, hint in zip(viewed.split("StartPos: ")[1:], ["B5", "J1"], strict=True):
        assert f"HintLoc: {hint}\n" in text and re.search(rf"^{hint} +: T ", text, re.MULTILINE)


def test_tree_mode_gives_a_hint_the_turn_number_of_its_board():
    # All seven moves take turns, so the line starts from the empty board, two moves before a sample's would.
    write_records({"a.sgf": "(;SZ[9];B[aa];W[ii];B[ca];W[gi];B[ea];W[ei];B[ee]C[%HINT%])"})
    run(*miner("-tree-mode", threads=1))
    moves = "BA9 WJ1 BC9 WG1 BE9 WE1 BE5".split()
    assert read_positions("0.hintposes.txt")[0] == [sample(moves, 0, 6, hint="E5")]


def test_tree_mode_lets_the_taker_of_a_ko_fill_it_out_of_turn():
    # Black takes the ko at F5 and, White's pass left out, fills it at E5. The second mark lies seven moves on, so its
    # board is that after the fill.
    takes_ko = "BD5 WE5 BE4 WF4 BE6 WF6 BA1 WG5 BF5".split()
    goes_on = "WA9 BJ9 WC7 BG3 WC3 BG7 WH2".split()
    marks = {"BE5": "%HINT%", "WH2": "%HINT%"}
    write_records({"a.sgf": record([*takes_ko, "BE5", *goes_on], comments=marks)})
    run(*miner("-tree-mode", threads=1))
    lines = read_positions("0.hintposes.txt")[0]
    assert [(line["nextPla"], line["hintLoc"], line["initialTurnNumber"]) for line in lines] == [
        ("B", "E5", 9),
        ("W", "H2", 10),
    ]
    # Rows from the top: the fifth holds D5, F5 and G5, with E5 taken before the fill and filled after it.
    assert [line["board"].split("/")[4] for line in lines] == ["...X.XO..", "...XXXO.."]


@pytest.mark.parametrize(
    "flags, hints, num_filtered",
    [
        (["-required-player-name", "Ann"], ["B5"], 0),
        (["-min-rank", 3], ["H8"], 0),
        (["-max-auto-komi", 7], [], 2),
        (["-max-policy", 0], [], 0),
        (["-turn-weight-lambda", 2], [], 0),
    ],
)
def test_tree_mode_leaves_out_the_moves_that_its_flags_rule_out(flags, hints, num_filtered):
    marks = dict.fromkeys(GAME[10:], "%HINT%")
    write_records({"a.sgf": record(GAME, root="PB[Ann]BR[1d]WR[4d]", comments=marks)})
    log = run(*miner("-tree-mode", *flags)).stdout
    assert [line["hintLoc"] for line in read_positions("*.hintposes.txt")[0]] == hints
    assert last_progress(log) == (1, 1, 1, 0, 0, num_filtered)


def test_splits_divide_a_collection_without_overlap():
    texts = [record(GAME[:7], root=f"GN[{i}]", comments={GAME[6]: "%HINT%"}) for i in range(12)]
    write_records({f"{i}.sgf": text for i, text in enumerate(texts)})
    splits = [int(hashlib.sha256(text.encode()).hexdigest()[8:16], 16) % 2**31 % 3 for text in texts]
    for idx in range(3):
        log = run(*miner("-tree-mode", "-sgf-split-count", 3, "-sgf-split-idx", idx)).stdout
        assert {int(i) for i in re.findall(r"Starting sgfs/(\d+)", log)} == {i for i in range(12) if splits[i] == idx}
        assert last_progress(log)[3] == 12 - splits.count(idx)
        assert len(read_positions(f"0.{idx}.hintposes.txt")[0]) == 1


def test_game_mode_mines_the_main_lines_of_a_collection_with_bad_records():
    excluded = record(GAME, 19)
    write_records(
        {
            "good.sgf": record(LONG_GAME, 19),
            "small.sgf": record(GAME, 13),
            "excluded.sgf": excluded,
            "cut.sgf": "(;SZ[19];B[",
            "twice.sgf": record(["BA1", "BA2"], 19),
            "illegal.sgf": record(["BA1", "WA1"], 19),
            "late_setup.sgf": "(;SZ[19];B[aa];AW[bb];W[cc])",
        }
    )
    # Every move is a candidate, and random evaluations confirm about half of them.
    flags = ["-game-mode", "-game-mode-fast-threshold", -100, "-max-poses-per-out-file", 0]
    log = run(*miner(*flags, *write_exclusion(excluded))).stdout
    for line in [
        "Filtering due to exclude: sgfs/excluded.sgf",
        "Invalid SGF sgfs/cut.sgf: ",
        "Invalid SGF sgfs/late_setup.sgf: ",
        "Ending SGF sgfs/twice.sgf early due to non-alternating players on turn 1",
        "Illegal move in sgfs/illegal.sgf turn 1 move A1: the point is occupied",
    ]:
        assert line in log
    assert last_progress(log) == (7, 7, 4, 0, 2, 0) and log.endswith("All done\n")

    lines, _ = read_positions("*.hintposes.txt")
    candidates = [sample(LONG_GAME, max(0, turn - 7), turn, 19, LONG_GAME[turn][1:]) for turn in range(6, 36)]
    assert 0 < len(lines) < len(candidates) and all(line in candidates for line in lines)
    assert len(list(Path("out").glob("*.hintposes.txt"))) == len(lines)


def test_game_mode_ends_without_complaint_at_a_retaken_ko_that_the_record_marks():
    write_records({"ko.sgf": record("BD5 WE5 BE4 WF4 BE6 WF6 BA1 WG5 BF5 WE5".split(), 19)[:-1] + "KO[])"})
    log = run(*miner("-game-mode", "-game-mode-fast-threshold", -100)).stdout
    assert "Illegal move" not in log and last_progress(log) == (1, 1, 1, 0, 0, 0)


def test_game_mode_takes_the_moves_that_raise_the_outlook_and_beat_the_favourite():
    # A search of one visit reports the network's own values, and chooses its favourite move. Few seeds give a network
    # to which one stone matters enough for a move of each colour to be taken.
    model = write_seeded_model("model.bin.gz", seed=112)
    win_losses, leads, policies = zip(*evaluate_raw(model, [LONG_GAME[:turn] for turn in range(len(LONG_GAME) + 1)]))
    favourites = [move[0] + max(policy, key=policy.get) for move, policy in zip(LONG_GAME, policies)]
    rivals = evaluate_raw(model, [[*LONG_GAME[:turn], move] for turn, move in enumerate(favourites)])
    values = [win_loss + 0.01 * lead for win_loss, lead in zip(win_losses, leads)]
    expected = {}
    for turn, move in list(enumerate(LONG_GAME))[6:]:
        sign = 1 if move[0] == "W" else -1
        before = reduce(lambda past, value: 0.5 * value + 0.5 * past, values[: turn + 1])
        after = reduce(lambda future, value: 0.1 * value + 0.9 * future, reversed(values[turn:]))
        if sign * (after - before) > 0.005 and sign * (win_losses[turn + 1] - rivals[turn][0]) > 0.01:
            expected[move] = 1.5 * (0.12 / (policies[turn][move[1:]] + 0.02) - 0.5) + 1
    assert {move[0] for move in expected} == {"B", "W"}

    write_records({"good.sgf": record(LONG_GAME, 19)})
    rules = dict(koRules="POSITIONAL", scoringRules="AREA", taxRules="NONE", multiStoneSuicideLegals="true")
    only_win_loss = dict(staticScoreUtilityFactor=0, dynamicScoreUtilityFactor=0)
    run(*miner("-game-mode", model=model, maxVisits=1, nnForcedSymmetry=0, **rules, **only_win_loss))
    lines, weights = read_positions("0.hintposes.txt")
    assert [line["hintLoc"] for line in lines] == [move[1:] for move in expected]
    assert weights == pytest.approx(list(expected.values()), rel=1e-4)


def test_game_mode_takes_no_move_below_its_threshold():
    write_records({"good.sgf": record(LONG_GAME, 19)})
    log = run(*miner("-game-mode", "-game-mode-fast-threshold", 100)).stdout
    assert last_progress(log) == (1, 1, 1, 0, 0, 0) and not list(Path("out").glob("*.hintposes.txt"))


def test_tree_mode_goes_on_past_bad_records_and_boards_beyond_the_grid():
    marks = {GAME[6]: "%HINT%"}
    write_records(
        {
            "a_large.sgf": record(GAME, 13, root="BR[9d]", comments=marks),
            "b_illegal.sgf": record(["BA1", "WA1"], root="BR[9d]"),
            "c_rank.sgf": record(GAME, root="BR[9d]WR[strong]"),
            "d_good.sgf": record(GAME, root="BR[9d]", comments=marks),
        }
    )
    log = run(*miner("-tree-mode", "-min-rank", 0, maxBoardSizeForNNBuffer=9)).stdout
    assert "Skipping a position of sgfs/a_large.sgf: " in log and "Invalid SGF sgfs/b_illegal.sgf: " in log
    assert "Filtering due to error checking okay: sgfs/c_rank.sgf: " in log
    assert read_positions("0.hintposes.txt")[0] == [sample(GAME, 0, 6, hint="E7")]


def test_game_mode_goes_on_past_games_beyond_the_grid():
    write_records({"a.sgf": record(LONG_GAME, 19), "b.sgf": record(LONG_GAME[:9], 19)})
    log = run(*miner("-game-mode", threads=1, maxBoardSizeForNNBuffer=9)).stdout
    assert sorted(re.findall(r"Invalid SGF sgfs/(\w)\.sgf: ", log)) == ["a", "b"]
    assert last_progress(log) == (2, 2, 0, 0, 0, 0) and log.endswith("All done\n")


@pytest.mark.parametrize("mode", ["-game-mode", "-tree-mode"])
def test_miner_stops_at_a_signal_with_its_work_still_queued(mode):
    # More records than their queue holds.
    write_records({f"{i}.sgf": record(LONG_GAME, 19) for i in range(1100)})
    with Running(*miner(mode, threads=1, maxVisits=200)) as mining:
        mining.wait_for("Begun 1026 / 1100")
        mining.interrupt(signal.SIGINT)
        mining.wait_for("All done")
    assert last_progress(mining.log)[0] == 1100


@pytest.mark.parametrize(
    "flags, threads, message",
    [
        ([], 1, "Must specify either -game-mode or -tree-mode"),
        (["-game-mode", "-tree-mode"], 1, "Must specify either -game-mode or -tree-mode"),
        (["-game-mode"], 0, "-threads must be at least 1"),
        (["-game-mode", "-sgf-split-count", 2, "-sgf-split-idx", 2], 1, "-sgf-split-idx must be from 0 to 1"),
        (["-game-mode", "-sgf-split-count", 2, "-sgf-split-idx", -1], 1, "-sgf-split-idx must be from 0 to 1"),
    ],
)
def test_miner_refuses_flags_that_would_mine_nothing(flags, threads, message):
    assert message in run(*miner(*flags, threads=threads), status=1).stderr


@pytest.mark.parametrize("spoil", [Path.mkdir, lambda path: path.symlink_to("/dev/full")])
def test_positions_that_cannot_be_written_fail_the_run(spoil):
    write_records({"a.sgf": record(GAME, comments={GAME[6]: "%HINT%"})})
    Path("out").mkdir()
    for name, tool in [
        ("out/0.startposes.txt", lambda: samplesgfs(status=1)),
        ("out/0.hintposes.txt", lambda: run(*miner("-tree-mode"), status=1)),
    ]:
        spoil(Path(name))
        result = tool()
        assert name in result.stderr and "All done" not in result.stdout


def test_weights_too_large_to_read_back_are_logged_and_not_written():
    # The hint's line starts at turn 2.
    write_records({"a.sgf": record(GAME, comments={GAME[8]: "%HINT%"}), "b.sgf": record(["BA1"])})
    complaint = "sgfs/a.sgf: A position's weight is inf, check -turn-weight-lambda"
    assert complaint in samplesgfs(decay=-200).stdout
    assert read_positions("0.startposes.txt")[1] == pytest.approx([math.exp(200 * turn) for turn in (1, 2, 3, 1)])
    assert complaint in run(*miner("-tree-mode", "-turn-weight-lambda", -400)).stdout
    assert not list(Path("out").glob("*.hintposes.txt"))


def test_viewer_finds_each_komi_without_the_previous_hint():
    # The hint ends the game, so its score in the tree shows the komi, and it would sway any search that it steered.
    poses = write_positions(*[sample(["Bpass"], 0, 1, hint="pass")] * 2)
    viewer = engine("gtp", write_seeded_model("model.bin.gz"), maxVisits=30, nnForcedSymmetry=0, conservativePass=False)
    viewed = run("viewstartposes", *viewer, "-start-poses-file", poses).stdout
    first, second = map(float, re.findall(r"^pss : T .*?\( *(\S+) L", viewed, re.MULTILINE))
    # A fair komi is rounded at random. The hint would pull it to 0.
    assert abs(first - second) <= 0.5 and abs(first) > 1


def test_start_position_tools_skip_bad_lines_and_survive_bad_hints():
    poses = write_positions(
        sample(GAME, 0, 2, weight=0.2),
        " \r",
        "not json",
        sample(GAME, 0, 0, xSize=0, board=""),
        sample(GAME, 0, 2, hint="C3", weight=0.5),
        sample(GAME, 0, 3),
    )
    tried = run("trystartposes", *engine(), "-startposes", poses, "-min-weight", 0.5).stdout
    assert tried.count("ERROR parsing startpos:") == 2
    assert re.findall(r"Searching startpos: \nWeight: (.*)", tried) == ["0.5", "1"]
    assert re.findall("There was a hintpos .*", tried) == ["There was a hintpos C3, but it is illegal"]
    assert len(re.findall("^: T ", tried, re.MULTILINE)) == 2

    viewed = run("viewstartposes", *engine("gtp"), "-start-poses-file", poses, "-min-weight", 0.5).stdout
    assert viewed.count("ERROR parsing startpos:") == 2
    assert re.findall(r"StartPos: (.*)", viewed) == ["1/3", "2/3"]


def test_start_position_tools_end_at_an_illegal_move_or_a_missing_file():
    poses = write_positions(sample(["BA1", "WA1"], 0, 2))
    for tool in ["trystartposes", *engine(), "-startposes"], ["viewstartposes", "-config", "", "-start-poses-file"]:
        assert "Illegal move in startpos: {" in run(*tool, poses, status=1).stderr
        assert "File not found: absent.txt" in run(*tool, "absent.txt", status=1).stderr
