"""What the tests of selfplay, gatekeeper, match and matchauto share."""

import os
import re
import signal
import subprocess
from dataclasses import dataclass
from pathlib import Path

import numpy as np

from program import BUILD, ROOT, Session

GATEKEEPER_DIRS = ["-test-models-dir", "new", "-sgf-output-dir", "games"]
GATEKEEPER_DIRS += ["-accepted-models-dir", "good", "-rejected-models-dir", "bad"]


def write_config(driver, **changes):
    """Writes the driver's example configuration, shrunk to games that take a moment, and returns the file's name."""
    text = (ROOT / "configs" / f"{driver}_example.cfg").read_text()
    keys = dict(re.findall(r"^(\w+) = (.*)$", text, re.MULTILINE))
    keys.update(bSizes=5, bSizeRelProbs=1, numGameThreads=2, numEigenThreadsPerModel=2, logGamesEvery=1)
    keys.update(nnCacheSizePowerOfTwo=12, nnMutexPoolSizePowerOfTwo=6)
    keys.update({key: 12 for key in keys if key.startswith("maxVisits")})
    if driver == "selfplay":
        keys.update(cheapSearchVisits=4, reducedVisitsMin=4, compensateKomiVisits=2, estimateLeadVisits=2)
        # The weaker side of such a game would be left with too few visits.
        keys.update(normalAsymmetricPlayoutProb=0)
    if "nnModelFile" in keys:
        keys.update(nnModelFile="/dev/null")
    keys.update(changes)
    name = f"{driver}.cfg"
    Path(name).write_text("".join(f"{key} = {value}\n" for key, value in keys.items() if value is not None))
    return name


def add_model(models_dir, name, time, version=10):
    """Makes a seeded network appear all at once in a models directory, with the given modification time."""
    staging = Path("staging")
    staging.mkdir()
    tool = BUILD / "tests" / "write_seeded_model"
    subprocess.run([tool, staging / "model.bin.gz", f"seed={name}", f"version={version}"], check=True)
    os.utime(staging, (time, time))
    Path(models_dir).mkdir(exist_ok=True)
    return staging.rename(Path(models_dir) / name)


class Running(Session):
    """A driver in the background, which logs to its standard output."""

    log = ""

    def wait_for(self, text):
        while text not in self.log:
            self.log += self.read_line() + "\n"

    def stop(self, signal_number=signal.SIGINT):
        """Returns the whole log, once it has ended as it should after a signal."""
        self.interrupt(signal_number)
        self.wait_for("All cleaned up")
        assert re.search(r": Exited cleanly after signal\n.*: All cleaned up, quitting\n$", self.log)
        return self.log


@dataclass
class Game:
    black: str
    white: str
    result: str
    game_hash: str
    # Of each turn: the colour, the point in SGF letters and the training weight.
    moves: list

    @property
    def winner(self):
        return {"B": self.black, "W": self.white}.get(self.result[:1])


def read_games(directory):
    games = []
    for path in sorted(Path(directory).glob("*.sgfs")):
        for line in path.read_text().splitlines(keepends=True):
            assert line.startswith("(;FF[4]") and line.endswith(")\n")
            root, *nodes = line[2:].split(";")
            facts = dict(re.findall(r"([A-Z]+)\[(.*?)\]", root))
            moves = []
            for node in nodes:
                move, weight = re.match(r"([BW])\[(\w*)\]", node), re.search(r"weight=([\d.]+)", node)
                if move:
                    moves.append((*move.groups(), float(weight[1]) if weight else 0))
            game_hash = re.search(r"gameHash=(\w+)", facts["C"])[1]
            games.append(Game(facts["PB"], facts["PW"], facts.get("RE", ""), game_hash, moves))
    return games


def check_selfplay_output(directory, data_len=9):
    """Checks that a network's archives hold exactly the rows that its game records promise. Returns the games."""
    assert not list(Path(directory).rglob("*.tmp"))
    games = {game.game_hash: game for game in read_games(f"{directory}/sgfs")}
    missing_rows = {(key, turn): move[2] for key, game in games.items() for turn, move in enumerate(game.moves)}
    for path in Path(directory).glob("[tv]data/*.npz"):
        with np.load(path) as archive:
            arrays = dict(archive)
        assert len(arrays) == 6 and len({len(array) for array in arrays.values()}) == 1
        for targets, policy in zip(arrays["globalTargetsNC"], arrays["policyTargetsNCMove"]):
            hash0, hash1 = (int(a) | int(b) << 22 | int(c) << 44 for a, b, c in targets[41:47].reshape(2, 3))
            game = games[f"{hash1:016X}{hash0:016X}"]
            is_side_position = targets[33] == 0
            if not is_side_position:
                turn = int(targets[51])
                missing_rows[game.game_hash, turn] -= 1
                check_row(game, turn, targets, policy[0], data_len)
    assert not any(missing_rows.values())
    return list(games.values())


def check_row(game, turn, targets, policy, data_len):
    colour, point, _ = game.moves[turn]
    if point:
        x, y = (ord(letter) - ord("a") for letter in point)
        assert policy[y * data_len + x] > 0
    if game.winner:
        won = game.result[0] == colour
        assert list(targets[:2]) == [won, not won]
        assert targets[20] == float(game.result[2:]) * (1 if won else -1)
