"""The memory of the mining tools on a large collection."""

import random
import re
import string
import sys
import tempfile
from pathlib import Path

from harness import QUORIN, ROOT, Target, run_measured

QUEUED_GAMES = 1024
QUEUED_POSITIONS = 16384
NUM_SAMPLES = 100_000
SECONDS_PER_MINING_RUN = 20


def write_games(directory):
    """Games of 300 moves, all legal since each player keeps to one side of the empty middle row."""
    letters = string.ascii_lowercase[:19]
    sides = [[x + y for x in letters for y in rows] for rows in (letters[:9], letters[10:])]
    rand = random.Random(1)
    directory.mkdir()
    for i in range(QUEUED_GAMES + 100):
        turns = zip(*(rand.sample(side, 150) for side in sides))
        moves = "".join(f";B[{black}];W[{white}]" for black, white in turns)
        (directory / f"{i}.sgf").write_text(f"(;SZ[19]{moves})")


def require(condition, what):
    if not condition:
        sys.exit(f"The mining benchmark failed to {what}")


def measure_viewer(directory, collection):
    run_measured([QUORIN, "samplesgfs", *collection, "-sample-prob", 1, "-turn-weight-lambda", 0])
    viewer = [QUORIN, "viewstartposes", "-config", "", "-start-poses-file", directory / "out" / "0.startposes.txt"]
    # Reading all the boards here would swell this process, whose peak its later children inherit.
    run = run_measured(["bash", "-o", "pipefail", "-c", '"$@" | grep -c ^StartPos', "bash", *viewer])
    require(int(run.stdout) >= NUM_SAMPLES, "view all its samples")
    return run.peak_megabytes


def mine(collection, mode):
    """Interrupts the miner long after its reader has had to wait for the worker."""
    engine = ["-config", ROOT / "configs" / "mining_example.cfg", "-model", ROOT / "models" / "tiny.bin.gz"]
    miner = [QUORIN, "dataminesgfs", *engine, *collection, mode, "-threads", 1, "-override-config", "maxVisits=50"]
    return run_measured(["timeout", "--preserve-status", "--signal=INT", SECONDS_PER_MINING_RUN, *miner])


def measure():
    with tempfile.TemporaryDirectory() as name:
        directory = Path(name)
        write_games(directory / "sgfs")
        collection = ["-sgfdir", directory / "sgfs", "-outdir", directory / "out"]
        viewer = measure_viewer(directory, collection)
        games = mine(collection, "-game-mode")
        tree = mine(collection, "-tree-mode")
    require(f" {QUEUED_GAMES} sgfs still enqueued" in games.stdout, "fill the queue of games")
    backlogs = [int(total) - int(begun) for begun, total in re.findall(r"Begun (\d+)/(\d+) poses", tree.stdout)]
    require(max(backlogs, default=0) >= QUEUED_POSITIONS, "fill the queue of positions")
    yield Target(f"viewstartposes: peak memory on {NUM_SAMPLES:,} 19x19 samples", viewer, "MB", at_most=1000)
    yield Target("dataminesgfs, game mode: peak memory with a full queue", games.peak_megabytes, "MB", at_most=1000)
    yield Target("dataminesgfs, tree mode: peak memory with a full queue", tree.peak_megabytes, "MB", at_most=1000)
