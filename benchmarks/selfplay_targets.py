"""Self-play with the example configuration: how it scales with cores, and whether its memory stays flat."""

import os
import re
import subprocess
import tempfile
from pathlib import Path

from harness import BUILD, QUORIN, REPETITIONS, ROOT, Target, figures_of, run_measured

SECONDS_PER_SPEED_RUN = 10
GAMES_TO_FILL_BUFFERS = 1000


def prepare(directory, model_shape, **changes):
    """Writes a seeded model and a configuration, and returns the command that plays with them."""
    models = directory / "models"
    model = models / "seeded" / "model.bin.gz"
    model.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run([BUILD / "tests" / "write_seeded_model", model, *model_shape], check=True)
    text = (ROOT / "configs" / "selfplay_example.cfg").read_text()
    for key, value in changes.items():
        text = re.sub(rf"^{key} = .*$", f"{key} = {value}", text, flags=re.MULTILINE)
    config = directory / "selfplay.cfg"
    config.write_text(text)
    return [QUORIN, "selfplay", "-config", config, "-models-dir", models, "-output-dir", directory / "out"]


def evaluations_per_second(directory, cores):
    shape = ["blocks=6", "channels=64", "heads=32"]
    command = prepare(directory, shape, numGameThreads=2 * len(cores), numEigenThreadsPerModel=len(cores))
    interrupted = ["timeout", "--preserve-status", "--signal=INT", SECONDS_PER_SPEED_RUN, *command]
    run = run_measured(interrupted, preexec_fn=lambda: os.sched_setaffinity(0, cores))
    return int(re.search(r"Final NN rows: (\d+)", run.stdout)[1]) / run.seconds


def peak_megabytes(directory, num_games):
    """Quick games, and a cache, a write queue and archives small enough to fill early."""
    command = prepare(
        directory,
        [],
        maxVisits=16,
        cheapSearchVisits=4,
        reducedVisitsMin=4,
        normalAsymmetricPlayoutProb=0,
        nnCacheSizePowerOfTwo=14,
        maxRowsPerTrainFile=1000,
        maxRowsPerValFile=50,
        maxDataQueueSize=16,
    )
    return run_measured([*command, "-max-games-total", num_games]).peak_megabytes


def measure():
    cores = sorted(os.sched_getaffinity(0))[:8]
    with tempfile.TemporaryDirectory() as name:
        directory = Path(name)
        # One core and all take turns, so that each pair ran close together.
        speeds = [(evaluations_per_second(directory, cores[:1]), evaluations_per_second(directory, cores))
                  for _ in range(REPETITIONS)]
        alone, together = (figures_of(column) for column in zip(*speeds))
        early = peak_megabytes(directory, GAMES_TO_FILL_BUFFERS)
        late = peak_megabytes(directory, GAMES_TO_FILL_BUFFERS + 2000)
    yield Target("Self-play, 6 blocks of 64 channels: 1 core", alone, "evals/s")
    yield Target(f"Self-play, 6 blocks of 64 channels: {len(cores)} cores", together, "evals/s")
    yield Target(f"Self-play: {len(cores)} cores against 1", together / alone, "x", at_least=0.75 * len(cores))
    yield Target(f"Self-play: peak memory after {GAMES_TO_FILL_BUFFERS:,} games", early, "MB")
    yield Target("Self-play: peak memory 2,000 games later, against that", late / early, "x", at_most=1.1)
