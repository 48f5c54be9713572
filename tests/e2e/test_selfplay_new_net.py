"""Waits for selfplay's next look at its models directory, and so has a file of its own."""

import signal
from pathlib import Path

from drivers import Running, add_model, check_selfplay_output, write_config


def test_switches_to_a_newer_network_with_other_inputs():
    add_model("models", "first", time=1000, version=5)
    # A game may end before it next looks for a new network, so it takes several to be sure that one changes over.
    config = write_config("selfplay", numGameThreads=8, numEigenThreadsPerModel=1, bSizes=7, maxVisits=20)
    with Running("selfplay", "-config", config, "-models-dir", "models", "-output-dir", "out") as selfplay:
        selfplay.wait_for("Started 9 games with first")
        add_model("models", "second", time=2000)
        selfplay.wait_for("Data write loop cleaned up and terminating for first")
        assert check_selfplay_output("out/first")
        selfplay.wait_for("Started 9 games with second")
        log = selfplay.stop(signal.SIGTERM)

    assert check_selfplay_output("out/second")
    records = "".join(path.read_text() for path in Path("out/second/sgfs").iterdir())
    assert 1 <= records.count("newNeuralNetTurn") <= log.count("changing midgame to new neural net: second")
