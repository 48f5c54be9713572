import re
import shutil
import subprocess
from pathlib import Path

import pytest

from models import write_model_that_fails_under_territory_scoring
from program import QUORIN, ROOT, TIMEOUT_SECONDS, Session, check_ending, run, run_with_broken_stdout


def read_exchanges(path):
    """The overrides that every engine runs with, and the scripts of exchanges by subject; the file's head says more."""
    overrides, scripts = "", {}
    for line in map(str.strip, path.read_text().splitlines()):
        if not line or line.startswith("#"):
            continue
        if line.startswith("config:"):
            overrides = line.removeprefix("config:").strip()
        elif line.startswith("[") and line.endswith("]"):
            subject = line[1:-1]
            scripts[subject] = ""
        else:
            scripts[subject] += line + "\n"
    return overrides, scripts


# The in-process tests of the session, in tests/commands/, run these exchanges as well, and test the engine further.
# What stays here needs the executable: its start-up and ending, raw input, files, streamed output and other programs.
SMALL, SCRIPTS = read_exchanges(ROOT / "tests" / "data" / "gtp_exchanges.txt")


def command(overrides="", model="/dev/null"):
    return ["gtp", "-model", model, "-override-config", SMALL + "," + overrides]


class Engine(Session):
    def __init__(self, **options):
        super().__init__(*command(**options))

    def read_reply(self):
        return "\n".join(iter(self.read_line, ""))

    def ask(self, line):
        self.send(line)
        return self.read_reply()

    def play_through(self, script):
        """Each line is "command => reply", where "..." in a reply stands for anything; the reply "= " may be left out."""
        for exchange in script.strip().splitlines():
            line, _, expected = map(str.strip, exchange.partition("=>"))
            pattern = ".*".join(map(re.escape, (expected or "=").split("...")))
            reply = self.ask(line)
            assert re.fullmatch(pattern, reply.rstrip(), re.DOTALL), f"{line}\n{reply}"


@pytest.mark.parametrize("subject", SCRIPTS)
def test_exchanges(subject):
    with Engine() as engine:
        engine.play_through(SCRIPTS[subject])


def test_default_configuration_and_framing():
    lines = "12\n\n # nothing\n1234567890 name\nna\x01mé\xe9e\r\nlist_commands\n5\tversion\nquit\nname\n"
    result = run("gtp", "-model", "/dev/null", "-override-version", "0.1", stdin=lines)
    start, commands, *rest = result.stdout.split("\n\n")
    overflow = "GTP id '1234567890' could not be parsed: Could not parse digits, overflow: 1234567890"
    assert start == f"? empty command\n? {overflow}\n= Quorin"
    assert len(commands.splitlines()) == 47 and rest == ["=5 0.1", "= ", ""]
    assert "WARNING" not in result.stderr and result.stderr.endswith("GTP ready, beginning main protocol loop\n")
    assert next(Path("gtp_logs").iterdir()).read_text().endswith("All cleaned up, quitting\n")


def test_loadsgf_fits_the_engine_to_the_record_or_changes_nothing():
    Path("game.sgf").write_text("(;SZ[13]KM[3]RU[Japanese]AB[aa];W[mm];B[cc];W[dd])")
    Path("illegal.sgf").write_text("(;SZ[5]KM[1]RU[Chinese];B[aa];W[aa])")
    Path("broken.sgf").write_text("(;SZ[5]\n\n \r\n;B[aa")
    Path("large.sgf").write_text("(;SZ[19]KM[1]RU[Chinese])")
    with Engine(overrides="maxBoardSizeForNNBuffer=13") as engine:
        engine.play_through(
            """
            loadsgf game.sgf 2
            loadsgf illegal.sgf => ? Could not load sgf: Illegal move in illegal.sgf turn 1 move A5: the point is occupied
            loadsgf broken.sgf => ? Could not load sgf: ...;B[aa
            loadsgf large.sgf => ? Could not load sgf: unacceptable size
            loadsgf game.sgf -1 => ? Invalid value for moveNumber for loadsgf
            boardsize 14 => ? unacceptable size
            undo
            printsgf copy.sgf
            genmove b => = ...
            """
        )
    assert re.search(r"SZ\[13\].*KM\[3\]RU\[Japanese\].*AB\[aa\];W\[mm\]\)", Path("copy.sgf").read_text())
    with Engine() as engine:
        engine.play_through("loadsgf large.sgf\nplay b t19\ngenmove w => = ...")


def test_undo_and_a_change_of_rules_replay_a_retaken_ko_as_the_record_marks_it():
    moves = ";B[de];W[ee];B[ef];W[ff];B[ed];W[fd];B[ai];W[ge];B[fe];W[ee]KO[];B[aa];W[ii]"
    Path("ko.sgf").write_text(f"(;FF[4]GM[1]SZ[9]RU[Chinese]{moves})")
    with Engine() as engine:
        engine.play_through("loadsgf ko.sgf\nundo\nquor-set-rules japanese\nprintsgf copy.sgf")
    assert Path("copy.sgf").read_text().endswith(moves.removesuffix(";W[ii]") + ")")


def test_streaming_analysis_ends_with_the_next_line():
    with Engine(overrides="numSearchThreads=3,ponderingEnabled=true") as engine:
        engine.play_through("play b e5")
        for line, report in [
            ("lz-analyze 1 avoid b , 3 allow w d4 1 avoid b e4 2", r"info move D4 visits \d+ winrate .* order 0 pv D4( (?!info)\w+)*"),
            # For the player who is not to move, the restrictions hold just the same.
            ("lz-analyze b 1 allow b c3 1", r"info move C3 visits \d+ winrate .* order 0 pv C3( (?!info)\w+)*"),
            ("lz-analyze 1", r"(info move \w+ visits \d+ winrate \d+ prior \d+ lcb -?\d+ order \d+ pv( \w+)+ ?)+"),
            ("analyze b interval 1 maxmoves 1", r"info move \w+ visits \d+ utility -?\d\.\d{5}.* order 0 pv( \w+)+"),
            ("quor-analyze 1 pvVisits true ownership true", r"info .* pvVisits( \d+)+ ownership( \S+){81}"),
        ]:
            engine.send("4 " + line)
            assert engine.read_line() == "=4"
            assert re.fullmatch(report, engine.read_line())
            engine.send("name")
            assert all(rest.startswith("info") for rest in engine.read_reply().splitlines())
            assert engine.read_reply() == "= Quorin"
        # A report that lists no move is no line at all, not even an empty one.
        assert re.fullmatch(r"=\nplay \w+", engine.ask("genmove_analyze w interval 1 maxmoves 0"))


def test_a_failed_search_is_an_error_reply():
    with Engine(model=write_model_that_fails_under_territory_scoring()) as engine:
        engine.play_through(
            """
            play b e5
            quor-set-rules japanese
            genmove w => ? Got nonfinite ...
            """
        )
        # The failed genmove still counts its time.
        assert float(engine.ask("cputime").removeprefix("= ")) > 0
        engine.play_through(
            """
            lz-genmove_analyze w => =
            final_score => ? Got nonfinite ...
            quor-set-rules chinese
            printsgf => = ...;B[ee])
            genmove w => = ...
            """
        )


def test_engine_answers_after_every_hostile_line():
    words = "b w 0 -1 2147483648 1e999 nan pass (99999999999,1) A-2147483648 : , { ] %s%n . /".split()
    lines = [b"\xff\x00\x1b" * 1000 + b"x", b"play b " + b"A" * 100_000, b"quor-set-rules " + b'{"a":' * 100_000]
    with Engine(overrides="logAllGTPCommunication=false,logSearchInfo=false") as engine:
        for name in engine.ask("list_commands")[2:].split():
            if name != "quit" and not name.endswith("-analyze"):
                lines += [f"{name} {word}" for word in words] + [f"{name} b {word} {word}" for word in words[3:6]]
        for line in lines:
            assert engine.ask(line)[0] in "=?"
            assert engine.ask("name") == "= Quorin"


def test_whole_game_against_gnu_go():
    gnugo = shutil.which("gnugo") or "/usr/games/gnugo"
    options = "--mode gtp --level 1 --boardsize 9 --komi 7.5 --seed 1 --chinese-rules --positional-superko --never-resign"
    pipes = dict(stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    with Engine(overrides="rules=chinese-kgs,ponderingEnabled=true,maxVisitsPondering=50") as engine:
        with subprocess.Popen([gnugo, *options.split()], **pipes) as opponent:

            def ask_opponent(line):
                print(line, file=opponent.stdin, flush=True)
                return "".join(iter(opponent.stdout.readline, "\n")).rstrip("\n")

            moves = []
            while moves[-2:] != ["pass", "pass"]:
                colour, mover, listener = [("b", engine.ask, ask_opponent), ("w", ask_opponent, engine.ask)][len(moves) % 2]
                moves.append(mover(f"genmove {colour}").removeprefix("= ").lower())
                assert listener(f"play {colour} {moves[-1]}") == "= " and len(moves) < 1000
            assert len(moves) > 20
            for colour in ("black", "white"):
                captured = re.search(f"{colour[0].upper()} stones captured: (\\d+)", engine.ask("showboard"))[1]
                assert ask_opponent("captures " + {"black": "white", "white": "black"}[colour]) == "= " + captured


@pytest.mark.parametrize(
    "overrides, message",
    [
        ("ponderingEnabled=", "Could not find key 'ponderingEnabled'"),
        ("cleanupBeforePass=true,friendlyPass=true", "Cannot specify both cleanupBeforePass = true and friendlyPass"),
        ("maxBoardSizeForNNBuffer=7", "The default board size does not suit"),
        ("nnCacheSizePowerOfTwo=40", "nnCacheSizePowerOfTwo = 40 needs 256.0 GiB of memory, but this machine has"),
    ],
)
def test_refuses_to_start(overrides, message):
    result = run(*command(overrides), status=1)
    assert message in result.stderr and result.stdout == ""


def test_an_unusable_log_directory_is_only_a_warning():
    result = run(*command("logDir=/dev/null/logs"), stdin="name\n")
    assert result.stdout == "= Quorin\n\n" and "WARNING: Could not create directory /dev/null/logs" in result.stderr


@pytest.mark.parametrize("broken", ["full", "closed", "gone"])
def test_replies_that_cannot_be_written_end_the_engine(broken):
    words = command("logDir=,logFile=gtp.log")
    stderr = run_with_broken_stdout(*words, broken=broken, stdin="name\ngenmove b\nquit\n")
    assert stderr.endswith("Uncaught exception: Could not write a response to standard output\n")
    # Every logged line begins with its time stamp, so a reply at the start of a line went astray into the log.
    assert not re.search("^=", Path("gtp.log").read_text(), re.MULTILINE)


def test_a_controller_that_stops_reading_during_analysis_ends_the_engine():
    pipe = subprocess.PIPE
    engine = subprocess.Popen([QUORIN, *command()], stdin=pipe, stdout=pipe, stderr=pipe)
    engine.stdin.write(b"lz-analyze 1\n")
    engine.stdin.flush()
    assert engine.stdout.readline() == b"=\n" and engine.stdout.readline().startswith(b"info move ")
    # As `head` does once it has its bytes: the reports go on into a pipe that nobody reads.
    engine.stdout.close()
    engine.stdin.write(b"quit\n")
    engine.stdin.close()
    stderr = engine.stderr.read().decode(errors="replace")
    check_ending(engine.wait(TIMEOUT_SECONDS), 1, "", stderr)
    assert stderr.endswith("Uncaught exception: Could not write a response to standard output\n")
