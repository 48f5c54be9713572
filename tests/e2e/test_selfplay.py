import re
import subprocess
from pathlib import Path

import pytest

from drivers import Running, add_model, check_selfplay_output, write_config
from program import QUORIN, ROOT, TIMEOUT_SECONDS, run

DIRS = ["-models-dir", "models", "-output-dir", "out"]


def test_archives_agree_with_the_game_records():
    add_model("models", "old", time=1000)
    add_model("models", "net", time=2000)
    config = write_config(
        "selfplay",
        numGameThreads=4,
        numSearchThreads=2,
        bSizes="4,5",
        bSizeRelProbs="1,1",
        allowRectangleProb=0.5,
        forkGameProb=0.4,
        sidePositionProb=0.1,
        validationProp=0.5,
        maxRowsPerTrainFile=30,
    )
    log = run("selfplay", "-config", config, *DIRS, "-max-games-total", 25).stdout

    games = check_selfplay_output("out/net")
    assert len(games) == 25 and {(game.black, game.white) for game in games} == {("net", "net")}
    assert list(Path("out/net/tdata").iterdir()) and list(Path("out/net/vdata").iterdir())
    assert [copy.read_text() for copy in Path("out/net").glob("selfplay-*.cfg")] == [Path(config).read_text()]
    assert [file.read_text() for file in Path("out").glob("log*.log")] == [log]
    assert "after signal" not in log and log.endswith(": All cleaned up, quitting\n")


def test_interrupt_writes_every_finished_game():
    with Running("selfplay", "-config", write_config("selfplay"), *DIRS) as selfplay:
        selfplay.wait_for("Started 12 games with random")
        log = selfplay.stop()
    num_started = len(re.findall(r"Started \d+ games", log))
    # Each of the two threads loses at most the game it was playing.
    assert num_started - 2 <= len(check_selfplay_output("out/random")) <= num_started
    assert list(Path("out/random/tdata").glob("*.npz"))


def test_outlives_the_reader_of_its_log():
    command = [QUORIN, "selfplay", "-config", write_config("selfplay"), *DIRS, "-max-games-total", "3"]
    with subprocess.Popen(command, stdout=subprocess.PIPE) as selfplay:
        next(line for line in selfplay.stdout if b"Found new neural net" in line)
        selfplay.stdout.close()
        assert selfplay.wait(TIMEOUT_SECONDS) == 0
    assert len(check_selfplay_output("out/random")) == 3


def test_the_largest_archives_take_memory_only_for_their_rows():
    config = write_config("selfplay", maxRowsPerTrainFile=100000000)
    run("selfplay", "-config", config, *DIRS, "-max-games-total", 2)
    assert len(check_selfplay_output("out/random")) == 2 and list(Path("out/random/tdata").glob("*.npz"))


def test_example_config_has_no_unused_key():
    with Running("selfplay", "-config", ROOT / "configs/selfplay_example.cfg", *DIRS) as selfplay:
        selfplay.wait_for("starting game on new neural net")
        assert "WARNING" not in selfplay.stop()


@pytest.mark.parametrize(
    "changes, words, message",
    [
        ({}, ["-max-games-total", "0"], "-max-games-total must be a positive integer"),
        ({}, ["-max-games-total", "ten"], "-max-games-total must be a positive integer"),
        ({"bSizes": 10}, [], "a board of size 10, but dataBoardLen is only 9"),
        ({"bSizes": 9, "maxBoardYSizeForNNBuffer": 8}, [], "size 9, but the neural net buffer size is only 8"),
        ({"inputsVersion": 8}, [], "Unsupported inputs version: 8"),
    ],
)
def test_refuses_to_start(changes, words, message):
    assert message in run("selfplay", "-config", write_config("selfplay", **changes), *DIRS, *words, status=1).stderr


def test_newest_directory_without_a_model_is_an_error():
    Path("models/empty").mkdir(parents=True)
    result = run("selfplay", "-config", write_config("selfplay"), *DIRS, status=1)
    assert "Skipping model empty" in result.stdout and "could not load latest neural net" in result.stderr
