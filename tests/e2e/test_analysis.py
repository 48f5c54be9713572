import json
import re
from pathlib import Path

import pytest

from models import write_model_that_fails_under_territory_scoring, write_seeded_model
from program import ROOT, Session, run, run_with_broken_stdout

CONFIG = ROOT / "configs" / "analysis_example.cfg"
FOR_EVER = 2**50
QUERY = {"id": "q", "boardXSize": 5, "boardYSize": 4, "rules": "chinese", "moves": [["B", "C2"], ["W", "B2"]]}


def command(overrides="", model="/dev/null"):
    settings = "maxVisits=10,numAnalysisThreads=1,nnCacheSizePowerOfTwo=10,nnMutexPoolSizePowerOfTwo=4," + overrides
    return ["analysis", "-config", CONFIG, "-model", model, "-override-config", settings]


def query(**changes):
    """A field set to None is left out."""
    return json.dumps({key: value for key, value in {**QUERY, **changes}.items() if value is not None})


def answers(*lines, **options):
    output = run(*command(**options), stdin="".join(line + "\n" for line in lines)).stdout
    return [json.loads(line) for line in output.splitlines()]


class Engine(Session):
    def receive(self):
        return json.loads(self.read_line())

    def occupy(self, name):
        """Returns once an endless search of that name is running."""
        self.send(query(id=name, maxVisits=FOR_EVER, reportDuringSearchEvery=0.01))
        report = self.receive()
        assert (report["id"], report["isDuringSearch"]) == (name, True)

    def receive_final(self):
        return next(response for response in iter(self.receive, None) if not response.get("isDuringSearch"))


def test_example_configuration_runs_without_a_warning(tmp_path):
    result = run("analysis", "-config", CONFIG, "-model", "/dev/null", stdin=query(analyzeTurns=[0, 1, 2]))
    assert sorted(json.loads(line)["turnNumber"] for line in result.stdout.splitlines()) == [0, 1, 2]
    assert "WARNING" not in result.stderr and result.stderr.endswith("All cleaned up, quitting\n")
    (log,) = (tmp_path / "analysis_logs").iterdir()
    assert re.fullmatch(r"\d{8}-\d{6}-[0-9A-F]{8}\.log", log.name) and log.read_text() == result.stderr


def test_a_log_kept_off_standard_error_leaves_it_two_lines(tmp_path):
    result = run(*command("logToStderr=false"), stdin=query())
    (log,) = (tmp_path / "analysis_logs").iterdir()
    version, started = result.stderr.splitlines()
    assert started == "Started, ready to begin handling requests" and version.startswith("Quorin v")
    text = log.read_text()
    assert f": {version}\n" in text and f": {started}\n" in text and text.endswith(": All cleaned up, quitting\n")


def test_response_holds_what_was_asked_for():
    includes = dict(includeOwnership=True, includeMovesOwnership=True, includePolicy=True, includePVVisits=True)
    overrides = {"maxVisits": 7, "reportAnalysisWinratesAs": "WHITE"}
    full, as_white = answers(
        query(maxVisits=60, analysisPVLen=1, overrideSettings={"maxVisits": "3"}, **includes),
        query(overrideSettings=overrides, includeOwnership=True),
        model=write_seeded_model("model.bin.gz"),
        overrides="nnRandomize=false",
    )
    assert list(full) == ["id", "isDuringSearch", "moveInfos", "ownership", "policy", "rootInfo", "turnNumber"]
    assert (full["turnNumber"], full["rootInfo"]["visits"], len(full["ownership"])) == (2, 60, 20)
    assert [index for index, prior in enumerate(full["policy"]) if prior < 0] == [11, 12]
    assert sum(move["visits"] for move in full["moveInfos"]) == 59
    for move in full["moveInfos"]:
        assert len(move["pv"]) == len(move["pvVisits"]) <= 2 and len(move["ownership"]) == 20
    assert as_white["rootInfo"]["visits"] == 7 and "policy" not in as_white
    assert sum(black * white for black, white in zip(full["ownership"], as_white["ownership"])) < 0


def test_positions_are_built_from_stones_moves_and_player():
    stones = [["B", "C2"], ["B", "D3"]]
    set_up, played, black_to_move = (
        response["rootInfo"]["thisHash"]
        for response in answers(
            query(initialStones=stones, moves=[]),
            query(moves=stones),
            query(initialStones=stones, moves=[], initialPlayer="b"),
        )
    )
    assert set_up == played != black_to_move


def test_turns_and_priorities_may_be_booleans():
    responses = answers(query(analyzeTurns=[False, True], priorities=[True, False]))
    assert sorted(response["turnNumber"] for response in responses) == [0, 1]


def test_moves_can_be_allowed_or_avoided():
    entry = {"player": "b", "moves": ["A1", "pass"], "untilDepth": 1}
    allowed, avoided = answers(query(allowMoves=[entry], maxVisits=200), query(avoidMoves=[entry], maxVisits=200))
    assert {"A1", "pass"} >= {move["move"] for move in allowed["moveInfos"]} != set()
    assert not {"A1", "pass"} & {move["move"] for move in avoided["moveInfos"]}


def test_priorities_and_terminate():
    with Engine(*command()) as engine:
        engine.occupy("first")
        engine.send(query(id="low", analyzeTurns=[2, 0]))
        engine.send(query(id="mixed", analyzeTurns=[0, 1, 2], priorities=[-1, 5, 9]))
        action = {"id": "t", "action": "terminate", "terminateId": "mixed", "turnNumbers": [2]}
        for _ in range(2):
            engine.send(json.dumps(action))
        assert engine.receive_final() == {"id": "mixed", "isDuringSearch": False, "noResults": True, "turnNumber": 2}
        assert engine.receive_final() == engine.receive_final() == action

        engine.send(json.dumps({"id": "t", "action": "terminate", "terminateId": "first"}))
        results = [response for response in (engine.receive_final() for _ in range(6)) if "rootInfo" in response]
        order = [(response["id"], response["turnNumber"]) for response in results]
        assert order == [("first", 2), ("mixed", 1), ("low", 0), ("low", 2), ("mixed", 0)]


def test_quit_without_waiting_drops_running_and_queued_requests():
    with Engine(*command(), "-quit-without-waiting") as engine:
        engine.occupy("running")
        engine.send(query(id="queued", maxVisits=FOR_EVER))
    assert all(json.loads(line)["isDuringSearch"] for line in engine.remaining_lines)


def test_every_wrong_field_is_named():
    sizes = "Must provide an integer from 2 to 100"
    restriction = {"player": "b", "moves": [], "untilDepth": 1}
    cases = [
        (dict(boardXSize=1, boardYSize=None), "boardYSize", sizes),
        (dict(boardXSize=19.0, action=5), "boardXSize", sizes),
        (dict(boardYSize=2**32 + 9), "boardYSize", sizes),
        (dict(boardYSize=10), "boardYSize", "The neural net is configured for a size of at most 9"),
        (dict(initialStones=[["b", "pass"]]), "initialStones", "Could not parse board location: pass"),
        (dict(moves=None, rules=None), "moves", "Must specify an array of [player,location] pairs"),
        (dict(moves=[["x\0y", "A1"]]), "moves", "Could not parse player: x\0y"),
        (dict(moves=[["b"]]), "moves", 'Must be an array of pairs of the form: ["b" or "w", GTP board vertex]'),
        (dict(moves=[["b", "A1"], ["w", "A1"]], analyzeTurns=[0]), "moves", "Illegal move 1: A1"),
        (dict(initialPlayer=1), "initialPlayer", 'Must be "b" or "w"'),
        (dict(analyzeTurns=[3]), "analyzeTurns", "Invalid turn number: 3"),
        (dict(analyzeTurns=[2**32]), "analyzeTurns", "Invalid turn number: 4294967296"),
        (dict(priorities=[1]), "priorities", "Can only specify when also specifying analyzeTurns"),
        (dict(analyzeTurns=[0], priorities=[]), "priorities", "Must be of matching length to analyzeTurns"),
        (dict(analyzeTurns=[0], priorities=[2**64 - 1]), "priorities", f"Invalid priority: {2**64 - 1}"),
        (dict(analyzeTurns=[0], priorities=[1], priority=1), "priority", "Cannot specify both priority and priorities"),
        (dict(priority=2**64 - 1), "priority", "Must be a number between -2^62 and 2^62"),
        (dict(rules={"ko": 5}), "rules", 'Could not parse rules: {"ko":5}'),
        (dict(rules="x" * 1000), "rules", "Could not parse rules: " + "x" * 100 + "\u2026 (1000 bytes)"),
        (dict(moves=[["x" * 1000, "A1"]]), "moves", "Could not parse player: " + "x" * 100 + "\u2026 (1000 bytes)"),
        (
            dict(initialStones=[["b", "\u00e9" * 600]]),
            "initialStones",
            "Could not parse board location: " + "\u00e9" * 50 + "\u2026 (1200 bytes)",
        ),
        (dict(komi=7.3), "komi", "Must be a integer or half-integer from -150.0 to 150.0"),
        (dict(komi=200), "komi", "Must be a integer or half-integer from -150.0 to 150.0"),
        (dict(overrideSettings={"foo": 1, "bar": 2}), "overrideSettings", "Unknown config params: bar,foo"),
        (
            dict(overrideSettings={"k" * 1000: 1}),
            "overrideSettings",
            "Unknown config params: " + "k" * 100 + "\u2026 (1000 bytes)",
        ),
        (dict(overrideSettings={"numSearchThreads": 2}), "overrideSettings", "Could not set settings: Cannot increase"),
        (dict(maxVisits=0), "maxVisits", "Must be an integer from 1 to 2^50"),
        (dict(rootFpuReductionMax=2.5), "rootFpuReductionMax", "Must be a number from 0.0 to 2.0"),
        (dict(rootPolicyTemperature=0), "rootPolicyTemperature", "Must be a number from 0.01 to 100.0"),
        (dict(includePolicy=1), "includePolicy", "Must be a boolean"),
        (dict(allowMoves=[], avoidMoves=[]), "allowMoves", "Cannot specify both allowMoves and avoidMoves"),
        (dict(allowMoves=[restriction] * 2), "allowMoves", "Currently allowMoves only allows one entry"),
        (dict(avoidMoves=[5]), "avoidMoves", "Must be a list of dicts"),
        (dict(avoidMoves=[{**restriction, "untilDepth": 0}]), "untilDepth", "Must be a positive integer"),
        (dict(action="terminate"), "terminateId", "Requests for a terminate action must have a string"),
        (dict(action="terminate", terminateId="q", turnNumbers=[2**32]), "turnNumbers", "If provided, must be an array"),
    ]
    responses = answers(*(query(**changes) for changes, _, _ in cases), overrides="maxBoardSizeForNNBuffer=9")
    assert len(responses) == len(cases)
    for response, (_, field, message) in zip(responses, cases):
        assert (response["id"], response["field"], response["error"][: len(message)]) == ("q", field, message)


def test_a_player_who_took_a_ko_may_fill_it_out_of_turn_but_not_retake_it():
    takes_ko = [["BW"[turn % 2], point] for turn, point in enumerate("D5 E5 E4 F4 E6 F6 A1 G5 F5".split())]
    on_9x9 = dict(boardXSize=9, boardYSize=9, analyzeTurns=[10])
    fills = query(id="fills", moves=takes_ko + [["B", "E5"]], **on_9x9)
    retakes = query(id="retakes", moves=takes_ko + [["W", "E5"]], **on_9x9)
    responses = {response["id"]: response for response in answers(fills, retakes)}
    assert responses["fills"]["turnNumber"] == 10 and responses["fills"]["rootInfo"]["visits"] == 10
    assert responses["retakes"]["error"] == "Illegal move 9: E5"


def test_engine_answers_after_every_hostile_line():
    unparsable = "could not parse input line as json request"
    cases = [
        ("é".encode(), unparsable),
        (b'{"id":"\xff\xfe"}', unparsable),
        (b"1e999", unparsable),
        (b"[" * 200_000, unparsable),
        (b"[" * 200_000 + b"]" * 200_000, "Nested more than"),
        (b'{"id":"x","action":"query_version","deep":' + b'{"a":' * 100_000 + b"1" + b"}" * 100_001, "Nested more than"),
        (b"5", "was not an object, ignoring: 5"),
        # A long line is quoted by its start, and so is the token that the reader could not take.
        (b"x" + b"y" * 10_000, f"{unparsable}: x{'y' * 99}\u2026 (10001 bytes)"),
        (b'"' + b"a" * 10_000, f"last read: '\"{'a' * 99}\u2026 (10001 bytes)' - {unparsable}: \"{'a' * 99}\u2026"),
        (b"1" * 10_000 + b"e999", f"number overflow parsing '{'1' * 100}\u2026 (10004 bytes)'"),
        (b'"' + b"a" * 10_000 + b'"', f"was not an object, ignoring: \"{'a' * 99}\u2026 (10002 bytes)"),
        (b'{"id":5}', 'must have a string "id" field'),
        (b'{"id":"x","action":"dance"}', "'action' field must be"),
    ]
    with Engine(*command()) as engine:
        for line, message in cases:
            engine.send(line + b'\n \r\n{"id":"v","action":"query_version"}')
            assert message in engine.receive()["error"]
            assert list(engine.receive()) == ["action", "git_hash", "id", "version"]


def test_unsupported_rules_get_a_warning_and_an_answer():
    illegal = query(rules="japanese", moves=[["b", "A1"], ["w", "A1"]])
    model = write_seeded_model("old.bin.gz", version=5)
    first_warning, error, warning, response = answers(illegal, query(rules="japanese"), model=model)
    assert warning["field"] == "rules" and "not supported by neural net, using koSITUATIONALscoreAREA" in warning["warning"]
    assert first_warning == warning and error["error"] == "Illegal move 1: A1"
    assert response["rootInfo"]["visits"] == 10


def test_a_failed_search_is_answered_and_the_next_is_served():
    failed, served = answers(query(rules="japanese"), query(), model=write_model_that_fails_under_territory_scoring())
    assert list(failed) == ["error", "id", "turnNumber"] and failed["error"].startswith("Search failed: Got nonfinite")
    assert served["rootInfo"]["visits"] == 10


@pytest.mark.parametrize("broken", ["full", "closed", "gone"])
def test_unwritable_output_is_a_failure(broken):
    stderr = run_with_broken_stdout(*command("logDir=,logFile=analysis.log"), broken=broken, stdin=query())
    assert stderr.endswith("\nCould not write a response to standard output\n") and "Uncaught" not in stderr
    assert '"id":"q"' not in Path("analysis.log").read_text()


@pytest.mark.parametrize(
    "overrides, under, message",
    [
        ("nnCacheSizePowerOfTwo=48", [], "nnCacheSizePowerOfTwo = 48 needs 65536.0 GiB of memory, but this machine has "),
        ("numAnalysisThreads=300", ["prlimit", "--nproc=500"], "numAnalysisThreads = 300 needs 601 threads, but this"),
    ],
)
def test_refuses_at_once_what_the_machine_cannot_hold(overrides, under, message):
    result = run(*command(overrides), status=1, under=under)
    assert message in result.stderr and "Started" not in result.stderr


@pytest.mark.parametrize(
    "overrides, flags, message",
    [
        ("numAnalysisThreads=", [], "Could not find key 'numAnalysisThreads'"),
        ("numAnalysisThreads=", ["-analysis-threads", 0], "Invalid value for numAnalysisThreads: 0"),
        ("", ["-analysis-threads", 2], "it is redundant and disallowed"),
        ("logFile=x", [], "Cannot specify both logFile and logDir in config"),
    ],
)
def test_refuses_to_start(overrides, flags, message):
    assert message in run(*command(overrides), *flags, status=1).stderr
