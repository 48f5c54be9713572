import os
import re
from collections import Counter
from pathlib import Path

import pytest

from drivers import Running, add_model, read_games, write_config
from program import ROOT, run


def test_every_allowed_pair_plays_with_both_colours():
    model = add_model("models", "net", time=1000) / "model.bin.gz"
    names = {f"botName{i}": name for i, name in enumerate("abcde")}
    config = write_config(
        "match",
        **names,
        numBots=5,
        maxVisits=4,
        includeBots="0,1,2,4",
        secondaryBots="1,2,4",
        nnModelFile=model,
        nnModelFile2="/dev/null",
        nnModelFile3="never loaded",
        numGamesTotal=12,
        logToStdout=False,
    )
    result = run("match", "-config", config, "-sgf-output-dir", "games", "-log-file", "match.log")

    pairings = Counter(game.black + game.white for game in read_games("games"))
    assert pairings == dict.fromkeys(["ab", "ba", "ac", "ca", "ae", "ea"], 2)
    assert len(os.listdir("games")) == 2
    assert result.stdout == "Loaded all config stuff, starting matches\n"
    assert re.findall(r": (\S+)\n.*: NN rows: ", Path("match.log").read_text()) == [str(model), "/dev/null"]


def test_one_bot_plays_itself_and_needs_no_output():
    config = write_config("match", numBots=1, botName0=None, botName1=None, maxVisits1=None, botName="solo")
    result = run("match", "-config", config, "-override-config", "numGamesTotal=3")
    assert "Started 3 games" in result.stdout and result.stderr == "" and os.listdir() == [config]


def test_matchauto_resumes_from_its_results():
    words = ["matchauto", "-config", write_config("matchauto"), "-results-dir", "results", "-sgf-output-dir", "games"]
    with Running(*words) as first:
        first.wait_for("Started 25 games")
        first.stop()
    lines = [line.split(",") for path in Path("results").iterdir() for line in path.read_text().splitlines()]
    codes = {"B": "0", "W": "1"}
    recorded = [[game.black, game.white, codes.get(game.result[:1], "=")] for game in read_games("games")]
    assert len(lines) >= 23 and sorted(line[1:] for line in lines) == sorted(recorded)
    assert all(line[0] in line[1:3] for line in lines)

    with Running(*words) as second:
        second.wait_for("Scheduling game")
        first_table = re.findall(r"^(\w+) elo \S+ stdev \S+ ngames (\d+)$", second.log, re.MULTILINE)
        second.stop()
    assert {name: int(count) for name, count in first_table} == Counter(name for line in lines for name in line[1:3])
    assert len(os.listdir("results")) == 2


@pytest.mark.parametrize("driver, words", [("match", []), ("matchauto", ["-results-dir", "results"])])
def test_example_config_has_no_unused_key(driver, words):
    example = ROOT / "configs" / f"{driver}_example.cfg"
    overrides = "nnModelFile=/dev/null,logGamesEvery=1,numGamesTotal=1000000"
    with Running(driver, "-config", example, "-override-config", overrides, *words) as running:
        running.wait_for("Started 2 games")
        assert "WARNING" not in running.stop()


@pytest.mark.parametrize(
    "changes, message",
    [
        ({"botName1": None, "botName": "all"}, "must specify botName0, botName1,... individually"),
        ({"includeBots": 2}, "includeBots names none of the configured bots"),
        # Read before the names.
        ({"includeBots": 2, "botName1": None}, "includeBots names none of the configured bots"),
        ({"bSizes": 9, "maxBoardSizeForNNBuffer": 8}, "size 9, but the neural net buffer size is only 8"),
        (
            dict(startPosesFromSgfDir="starts", startPosesProb=0.5, startPosesLoadProb=1, startPosesTurnWeightLambda=0),
            "size 13, but the neural net buffer size is only 7",
        ),
    ],
)
def test_refuses_to_start(changes, message):
    Path("starts").mkdir()
    Path("starts/large.sgf").write_text("(;SZ[13];B[cc];W[kk])")
    assert message in run("match", "-config", write_config("match", **changes), status=1).stderr
