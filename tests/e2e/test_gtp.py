import re
import shutil
import subprocess
from pathlib import Path

import pytest

from models import write_model_that_fails_under_territory_scoring, write_seeded_model
from program import Session, run, run_with_broken_stdout

SMALL = "maxVisits=10,numSearchThreads=1,lagBuffer=0,allowResignation=false,nnCacheSizePowerOfTwo=10,"
SMALL += "nnMutexPoolSizePowerOfTwo=4,defaultBoardSize=9,forDeterministicTesting=true,"


def command(overrides="", model="/dev/null"):
    return ["gtp", "-model", model, "-override-config", SMALL + overrides]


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


SCRIPTS = {
    "protocol": """
        protocol_version => = 2
        007 name # who? => =7 Quorin
        12version => =12 1.8.1
        known_command lz-analyze => = true
        known_command analyze => = false
        3 known_command => ?3 Expected single argument for known_command but got ''
        Name => ? unknown command
        play  b d4 => ? Expected two arguments for play but got ' b d4'
    """,
    "sizes": """
        boardsize 1 => ? unacceptable size
        boardsize 101 => ? unacceptable size (Board::MAX_LEN is 100, consider increasing and recompiling)
        boardsize 9x9 => ? Expected int argument for boardsize or pair of ints but got '9x9'
        play b j9
        boardsize 9
        printsgf => = ...SZ[9]...;B[ia])
        boardsize 5
        boardsize 7
        printsgf => = ...SZ[7]...
        rectangular_boardsize 9:13
        play w j13
        boardsize 53 2
        play b a1
        printsgf => ? ...
        genmove w => = ...
    """,
    "moves": """
        undo => ? cannot undo
        play x d4 => ? Could not parse color: 'x'
        play b k1 => ? Could not parse vertex: 'k1'
        play b d4
        play w d4 => ? illegal move
        play w pass
        play b e5
        undo
        search_debug b => = ...
        printsgf - => = ...;B[df];W[])
        showboard => = MoveNum: 2 HASH...Next player: Black...
        printsgf missing/game.sgf => ? Could not open file missing/game.sgf...
        set_position b d4 w d4 => ? Illegal stone placements - overlapping stones or stones with no liberties?
        set_position b a1 w a2 w b1 => ? Illegal stone placements...
        set_position b pass => ? Expected a space-separated sequence of ... 'b pass': Could not parse vertex: 'pass'
        set_position w a9 b b9
        printsgf => = ...AB[ba]AW[aa]PL[B])
    """,
    "komi and rules": """
        komi 6.3 => ? komi must be an integer or half-integer
        komi 151 => ? unacceptable komi
        komi -0.5
        kgs-rules Japanese
        get_komi => = -0.5
        quor-set-rule ko positional
        quor-get-rules => = {..."ko":"POSITIONAL","scoring":"TERRITORY"...}
        quor-set-rules foo => ? Unknown rules 'foo', ...
        kgs-rules tromp-taylor => ? Unknown rules 'tromp-taylor'
    """,
    "handicap": """
        fixed_handicap 1 => ? Number of handicap stones less than 2: '1'
        fixed_handicap 10 => ? ..., try place_free_handicap
        fixed_handicap 4 => = C7 G7 C3 G3
        place_free_handicap 2 => ? Board is not empty
        clear_board
        set_free_handicap d4 pass zz9 e5 => ? Invalid handicap location: zz9
        play w a1
        undo
        showboard => = ...Next player: White...
        printsgf => = ...AB[ee][df]PL[W])
    """,
    "scoring": """
        boardsize 3
        komi 0.5
        play b b2
        final_status_list seki
        final_score => = ....5
        printsgf => = ...KM[0.5]...;B[bb])
        play w pass
        play b pass
        final_score => = B+8.5
        final_status_list alive => = B2
        final_status_list dead
        komi 9
        final_score => = 0
    """,
    "clocks": """
        time_settings 300 30 => ? Expected int for byo-yomi overtime stones as argument 2
        time_settings -5 30 5 => ? main time is an invalid value: -5
        time_left b 10 2 => ? stones left in period is > 0 but the time control used does not have any overtime periods
        kgs-time_settings fischer 300 10 => ? Expected 'none', 'absolute', 'byoyomi', or 'canadian' as first ...
        quor-time_settings fischer-capped 300 10 200 -1 => ? TimeControls: mainTimeLimit is smaller than mainTime
        quor-time_settings fischer-capped 300 10 -1 20
        quor-debug-print-tc => = Black originalMainTime 300 increment 10 maxTimePerMove 20 mainTimeLeft 300 ...
        kgs-time_settings byoyomi 600 30 5
        time_left b 25 3
        quor-debug-print-tc => = ...Current 3 numStonesLeftInPeriod 1 timeLeftInPeriod 25 ...White ...TimeLeft 600 ...
        time_settings 600 30 5
        time_left w 25 3
        quor-debug-print-tc => = ...White ...Current 1 numStonesLeftInPeriod 3 timeLeftInPeriod 25 ...
        time_left b -11 0 => ? invalid time
        quor-list_time_settings => = none absolute byoyomi canadian fischer fischer-capped
        cputime => = 0
    """,
    "parameters": """
        quor-set-param analysisWideRootNoise 4.5
        quor-get-param analysisWideRootNoise => = 4.5
        quor-set-param playoutDoublingAdvantage 3.5 => ? Invalid value for ..., must be float from -3.0 to 3.0
        quor-set-param numSearchThreads 0 => ? Invalid value for numSearchThreads, must be integer from 1 to 1024
        quor-set-param foo 1 => ? Unknown or invalid parameter: foo
        quor-set-param numSearchThreads 40
        genmove b => = ...
        quor-raw-nn 8 => ? Expected one argument 'all' or symmetry index [0-7] for quor-raw-nn but got '8'
        quor-raw-nn 3 => = symmetry 3...policy...    NAN ...policyPass ...whiteOwnership...
    """,
    "bad analysis arguments": """
        lz-analyze 50 b => ? Could not parse analyze arguments or arguments out of range: '50 b'
        analyze -5 => ? Could not parse analyze ...
        lz-analyze 100 ownership true => ? Could not parse analyze ...
        quor-analyze avoid w a1 1 allow w d4 1 => ? Could not parse analyze ...
        genmove_analyze avoid b a1 0 => ? Could not parse genmove_analyze ...
        analyze 100 pvVisits false => ? Could not parse analyze ...
        lz-analyze 1e30 => ? Could not parse analyze ...
        analyze interval 1e25 => ? Could not parse analyze ...
        analyze 100 minmoves -1 => ? Could not parse analyze ...
        analyze 100 avoid b zz99 3 => ? Could not parse analyze ...
        quor-analyze 100 allow b e5 1 allow b d4 1 => ? Could not parse analyze ...
        lz-genmove_analyze w avoid w e5 => ? Could not parse genmove_analyze ...
    """,
}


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
            loadsgf illegal.sgf => ? Could not load sgf: Illegal move in illegal.sgf turn 1 move A5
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


def test_forced_komi_and_rules_that_the_network_lacks():
    with Engine(overrides="ignoreGTPAndForceKomi=6.5", model=write_seeded_model("old.bin.gz", version=5)) as engine:
        engine.play_through(
            """
            komi 0.5
            get_komi => = 6.5
            quor-set-rules japanese => ? Rules {...} are not supported by this neural net version
            """
        )
        assert "Changed rules" not in engine.stderr()


def test_a_refused_rule_change_keeps_the_game():
    # Where two passes end the game, they also lift the ko; where they begin the encore, B2 only passes for the ko.
    with Engine(overrides="preventCleanupPhase=false,rules=japanese") as engine:
        engine.play_through("set_position b a2 b b1 b b3 w c1 w c3 w d2 w b2")
        for move in ["b pass", "w pass", "b c2", "w b2", "b a9", "w b2"]:
            assert engine.ask("play " + move) == "= "
        before = engine.ask("showboard")
        assert engine.ask("quor-set-rules chinese").startswith("? Could not make the rules change")
        assert engine.ask("showboard") == before and "Changed rules" not in engine.stderr()
        engine.play_through("undo\nprintsgf => = ...RU[Japanese]...;B[aa])")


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


@pytest.mark.parametrize("perspective, flips", [("SIDETOMOVE", True), ("BLACK", True), ("WHITE", False)])
def test_genmove_analyze_reports_and_plays(perspective, flips):
    # With this komi, White wins as soon as Black passes too.
    with Engine(overrides=f"conservativePass=false,reportAnalysisWinratesAs={perspective}") as engine:
        engine.play_through("play w pass")
        opening, report, move = engine.ask("lz-genmove_analyze b allow b pass 1").splitlines()
        assert (opening, move) == ("=", "play pass")
        assert re.match(rf"info move pass visits \d+ winrate {0 if flips else 10000} ", report)
        engine.play_through("final_score => = W+7.5")


def test_final_score_leaves_the_next_search_a_fresh_tree_also_on_a_counted_game():
    with Engine(overrides="logSearchInfo=false") as engine:
        engine.play_through(
            """
            boardsize 3
            komi 0.5
            play b b2
            play w pass
            play b pass
            search_debug w => = ...
            search_debug w => = ...
            final_score => = B+8.5
            search_debug w => = ...
            """
        )
        # The second search has the tree of the first, and needs no more playouts.
        fresh, reused, afterScoring = map(int, re.findall(r"New playouts: (\d+)", engine.stderr()))
        assert reused == 0 and afterScoring == fresh > 0


def test_a_lost_game_is_resigned_after_the_configured_turns():
    # Black can only pass, after which White has won.
    overrides = "conservativePass=false,allowResignation=true,resignThreshold=-0.5,resignConsecTurns=2,ogsChatToStderr=true"
    with Engine(overrides=overrides + ",maxVisits=50") as engine:
        engine.play_through(
            """
            play w pass
            genmove_analyze b allow b pass 1 => =...play pass
            play w pass
            genmove_analyze b allow b pass 1 => =...play resign
            printsgf => = ...;W[];B[];W[]...)
            """
        )
        assert len(re.findall(r"CHAT:Visits \d+ Winrate \d\.\d\d% ScoreLead -\S+ ScoreStdev \S+ PV pass", engine.stderr())) == 2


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


@pytest.mark.parametrize("broken", ["full", "closed"])
def test_replies_that_cannot_be_written_end_the_engine(broken):
    words = command("logDir=,logFile=gtp.log")
    stderr = run_with_broken_stdout(*words, broken=broken, stdin="name\ngenmove b\nquit\n")
    assert stderr.endswith("Uncaught exception: Could not write a response to standard output\n")
    # Every logged line begins with its time stamp, so a reply at the start of a line went astray into the log.
    assert not re.search("^=", Path("gtp.log").read_text(), re.MULTILINE)
