"""One engine searching on eight threads, against eight engines of one thread each: what a user who gives `quorin gtp`
eight cores gets of what those cores can do."""

import os
import random
import subprocess
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from harness import BUILD, QUORIN, REPETITIONS, Target, figures_of

NUM_CORES = 8
# The networks, by what the table calls them: the built-in one, and one of 10 blocks of 128 channels with seeded
# weights, as the search benchmarks measure.
NETWORKS = {
    "the built-in network": None,
    "the 10x128 network": ["version=10", "blocks=10", "channels=128", "pooling=0", "heads=32"],
}
# Each row: the network, the side of the board, the visits of every search, and the least share of the eight engines
# that one engine on eight threads must make.
ROWS = [
    ("the 10x128 network", 9, 4_000, 85),
    ("the 10x128 network", 19, 1_200, 90),
    ("the built-in network", 9, 40_000, 85),
    ("the built-in network", 13, 30_000, 85),
    ("the built-in network", 19, 20_000, 90),
]
# The settings that keep every search to its visits, so that all of them make the same tree's worth of work.
SETTINGS = {
    "maxTime": 1e9,
    "ponderingEnabled": "false",
    "allowResignation": "false",
    "searchFactorWhenWinningThreshold": 1.0,
    "logSearchInfo": "false",
    "logAllGTPCommunication": "false",
    "logToStderr": "false",
}


class Engine:
    """A `quorin gtp` pinned to the given cores, spoken to one command at a time."""

    def __init__(self, model, cores, threads, visits, directory):
        settings = dict(SETTINGS, numSearchThreads=threads, maxVisits=visits)
        override = ",".join(f"{key}={value}" for key, value in settings.items())
        command = ["taskset", "-c", ",".join(map(str, cores)), QUORIN, "gtp", "-override-config", override]
        if model is not None:
            command += ["-model", model]
        self.process = subprocess.Popen([str(word) for word in command], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, cwd=directory)

    def send(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def reply(self):
        lines = []
        while (line := self.process.stdout.readline()) not in ("\n", ""):
            lines.append(line.rstrip("\n"))
        if not lines or not lines[0].startswith("="):
            raise RuntimeError(f"quorin gtp answered {lines}")
        return lines

    def ask(self, command):
        self.send(command)
        return self.reply()

    def set_up(self, side, moves):
        self.ask(f"boardsize {side}")
        self.ask("clear_board")
        for colour, vertex in moves:
            self.ask(f"play {colour} {vertex}")

    def search(self):
        """The seconds of a search of a fresh tree with a fresh cache, whose move is taken back afterwards. Freeing the
        tree of the search before, which clear_cache does, is not timed."""
        self.ask("clear_cache")
        start = time.monotonic()
        self.ask("genmove b")
        seconds = time.monotonic() - start
        self.ask("undo")
        return seconds

    def close(self):
        self.process.stdin.close()
        self.process.wait()


def opening(side):
    """An early middle game: a sixth of the board's points, taken in a seeded order by the two players in turn."""
    columns = "ABCDEFGHJKLMNOPQRST"[:side]
    points = [f"{column}{row}" for column in columns for row in range(1, side + 1)]
    random.Random(f"opening{side}").shuffle(points)
    return [("b" if i % 2 == 0 else "w", point) for i, point in enumerate(points[: side * side // 6])]


def visits_per_second(engines, visits):
    """Each engine's search at once, each timed on its own; the sum of their speeds."""
    with ThreadPoolExecutor(len(engines)) as pool:
        seconds = list(pool.map(Engine.search, engines))
    return sum(visits / each for each in seconds)


def measure_row(model, side, visits, cores, directory):
    together = Engine(model, cores, NUM_CORES, visits, directory)
    apart = [Engine(model, [core], 1, visits, directory) for core in cores]
    engines = [together, *apart]
    for engine in engines:
        engine.set_up(side, opening(side))
    # The network packs its weights for the board's tiles when it first sees such a board, which is not search.
    visits_per_second(engines, visits)
    one_speeds, separate_speeds = [], []
    for round_index in range(REPETITIONS):
        # Which of the two goes first changes from round to round.
        for setup in ("one", "separate") if round_index % 2 == 0 else ("separate", "one"):
            if setup == "one":
                one_speeds.append(visits_per_second([together], visits))
            else:
                separate_speeds.append(visits_per_second(apart, visits))
    for engine in engines:
        engine.close()
    return figures_of(one_speeds), figures_of(separate_speeds)


def measure():
    cores = sorted(os.sched_getaffinity(0))[:NUM_CORES]
    if len(cores) < NUM_CORES:
        raise SystemExit(f"The engine rows need {NUM_CORES} cores")
    with tempfile.TemporaryDirectory() as name:
        directory = Path(name)
        models = {}
        for network, shape in NETWORKS.items():
            if shape is not None:
                models[network] = directory / "seeded.bin.gz"
                subprocess.run([BUILD / "tests" / "write_seeded_model", models[network], *shape], check=True)
            else:
                models[network] = None
        for network, side, visits, least in ROWS:
            one, separate = measure_row(models[network], side, visits, cores, directory)
            what = f"quorin gtp with {network}, {side}x{side}, {visits:,} visits"
            yield Target(f"{what}: one engine on 8 threads against 8 engines of one", 100 * one / separate, "%",
                         at_least=least)
            yield Target(f"{what}: one engine on 8 threads", one, "visits/s")
            yield Target(f"{what}: 8 engines of one thread, together", separate, "visits/s")
