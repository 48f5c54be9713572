import os
import signal
from pathlib import Path

from drivers import GATEKEEPER_DIRS, Running, add_model, read_games, write_config
from program import ROOT, run

QUIT = "-quit-if-no-nets-to-test"


def white_always_wins(num_games):
    config = write_config("gatekeeper", komiMean=100, allowResignation=False, numGamesPerGating=num_games)
    return ["gatekeeper", "-config", config]


def test_accepts_on_a_tie():
    add_model("good", "champion", time=1000)
    add_model("new", "challenger", time=1000)
    log = run(*white_always_wins(4), *GATEKEEPER_DIRS, "-selfplay-dir", "selfplay", QUIT).stdout

    assert "Candidate won match, score 2.000 to " in log and "accepting candidate challenger" in log
    assert [game.winner for game in read_games("games/challenger")].count("challenger") == 2
    assert os.listdir("new") == [] and Path("good/challenger/model.bin.gz").exists()
    assert sorted(os.listdir("selfplay/challenger")) == ["sgfs", "tdata", "vadata"]
    assert len(list(Path("games/challenger").glob("gatekeeper-*.cfg"))) == 1


def test_rejects_a_loser():
    # The draw for colours decides a match of one game, so the line of candidates is long enough to hold a loser.
    for i in range(30):
        add_model("new", f"net{i}", time=1000)
    with Running(*white_always_wins(1), *GATEKEEPER_DIRS) as gatekeeper:
        gatekeeper.wait_for("Candidate lost match, score 0.000 to 1.000 in 1 games, rejecting candidate net")
        gatekeeper.stop()

    assert os.listdir("bad")
    for verdict, directory in [(True, "good"), (False, "bad")]:
        for name in os.listdir(directory):
            assert [game.winner == name for game in read_games(f"games/{name}")] == [verdict]


def test_rejects_an_older_candidate_unplayed_and_reports_a_failed_move():
    add_model("good", "champion", time=2000)
    add_model("new", "late", time=1000)
    assert "Rejecting new/late automatically" in run(*white_always_wins(2), *GATEKEEPER_DIRS, QUIT).stdout
    assert os.listdir("bad") == ["late"] and not Path("games/late").exists()

    add_model("new", "late", time=1000)
    assert "new/late to bad/late" in run(*white_always_wins(2), *GATEKEEPER_DIRS, status=1).stderr


def test_signal_leaves_the_candidate_undecided():
    add_model("good", "champion", time=2000)
    add_model("new", "late", time=1000)
    # The example, with a match that cannot end before the signal comes.
    example = (ROOT / "configs/gatekeeper_example.cfg").read_text()
    Path("long.cfg").write_text(example.replace("numGamesPerGating = ", "numGamesPerGating = 1000"))
    with Running("gatekeeper", "-config", "long.cfg", *GATEKEEPER_DIRS, "-no-autoreject-old-models") as gatekeeper:
        gatekeeper.wait_for("starting game testing candidate: late")
        log = gatekeeper.stop(signal.SIGTERM)
    assert "WARNING" not in log and "Moving" not in log and os.listdir("new") == ["late"]
