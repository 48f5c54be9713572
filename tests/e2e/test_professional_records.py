"""The professional games that Debian ships in goban-original-games, read by loadsgf and compared with GNU Go's reading
of the same files."""

import re
import shutil
import subprocess
from pathlib import Path

from test_gtp import Engine

RECORDS = Path("/usr/share/goban")
# GTP's columns skip I.
COLUMNS = "ABCDEFGHJKLMNOPQRSTUVWXYZ"
# The records that play onto a stone, by the turn (counted from 0) and the point of that move.
ONTO_A_STONE = {
    "M-65-5.sgf": (227, "D11"),
    "M-77-1.mgt": (176, "H14"),
    "M-77-2.mgt": (137, "R3"),
    "M-77-4.mgt": (149, "A6"),
    "T-22-4.mgt": (277, "S4"),
}


def read_showboard(reply):
    """The black stones, the white stones and the player to move, as GNU Go lists them."""
    rows = re.findall(r"^ ?(\d+) (.*)$", reply, re.MULTILINE)
    stones = {"X": set(), "O": set()}
    for number, points in rows:
        # Each point takes two characters; a mark of a recent move may follow the stone.
        for column, stone in zip(COLUMNS[: len(rows)], points[::2]):
            if stone in stones:
                stones[stone].add(f"{column}{number}")
    return stones["X"], stones["O"], re.search(r"^Next player: (\w+)$", reply, re.MULTILINE)[1].lower()


class GnuGo:
    def __init__(self):
        gnugo = shutil.which("gnugo") or "/usr/games/gnugo"
        pipes = dict(stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.process = subprocess.Popen([gnugo, "--mode", "gtp"], **pipes)

    def ask(self, line):
        print(line, file=self.process.stdin, flush=True)
        reply = "".join(iter(self.process.stdout.readline, "\n")).rstrip("\n")
        assert reply.startswith("= "), f"{line}\n{reply}"
        return reply.removeprefix("= ")

    def position(self, path):
        to_move = self.ask(f"loadsgf {path}")
        return set(self.ask("list_stones black").split()), set(self.ask("list_stones white").split()), to_move


def test_every_record_but_those_onto_a_stone_loads_as_gnu_go_reads_it():
    paths = sorted([*RECORDS.glob("*.sgf"), *RECORDS.glob("*.mgt")])
    assert len(paths) == 596, "the package goban-original-games is needed"
    gnugo = GnuGo()
    refused = {}
    with Engine(overrides="logAllGTPCommunication=false") as engine:
        for path in paths:
            reply = engine.ask(f"loadsgf {path}")
            if reply != "= ":
                refused[path.name] = reply
                continue
            assert read_showboard(engine.ask("showboard")) == gnugo.position(path), path.name

        assert refused.keys() == ONTO_A_STONE.keys()
        for name, (turn, point) in ONTO_A_STONE.items():
            assert refused[name] == f"? Could not load sgf: Illegal move in {RECORDS / name} turn {turn} move {point}: the point is occupied"
            assert engine.ask(f"loadsgf {RECORDS / name} {turn}") == "= "
            black, white, _ = read_showboard(engine.ask("showboard"))
            assert point in black | white, name
    gnugo.process.stdin.close()
    assert gnugo.process.wait(60) == 0
