import re
from pathlib import Path

import pytest

from models import write_seeded_model
from program import ROOT, run

CONFIG = ROOT / "configs" / "gtp_example.cfg"
RESULT = re.compile(r"^numSearchThreads = +(\d+): (\d+) / \2 positions, visits/s = \S+ nnEvals/s = (\S+) .*", re.M)


def benchmark(*words, model="/dev/null", status=0):
    return run("benchmark", "-config", CONFIG, "-model", model, *words, status=status)


def test_listed_counts_are_measured_in_order_and_compared_with_the_first():
    model = write_seeded_model("model.bin")
    words = "-t 3,,1 -v 10 -n 2 -boardsize 9 -override-config nnMaxBatchSize=7".split()
    out = benchmark(*words, model=model).stdout
    first, second = RESULT.finditer(out)
    assert (first[1], first[2], second[1]) == ("3", "2", "1")
    assert float(first[3]) > 0
    assert first[0].endswith("(EloDiff baseline)")
    assert re.search(r"\(EloDiff [+-]\d+\)$", second[0])
    assert out.count("(recommended)") == 1
    assert out.count("WARNING: Your nnMaxBatchSize is hardcoded to 7, ") == 2


def test_one_count_on_a_given_record_gets_no_advice():
    Path("game.sgf").write_text("(;SZ[5:8]KM[0.5];B[bb];W[dg];B[cc])")
    out = benchmark("-threads", 2, "-sgf", "game.sgf").stdout
    assert [result.group(1, 2) for result in RESULT.finditer(out)] == [("2", "3")]
    assert "Testing using 80 visits.\n  If you have a good GPU" in out
    assert "recommended" not in out and not re.search(r"= -?nan", out)


def test_the_automatic_search_summarises_all_that_it_measured():
    progress, summary = benchmark("-v", 2, "-n", 1).stdout.split("Ordered summary of results: \n")
    measured = [int(result[1]) for result in RESULT.finditer(progress)]
    assert measured[:2] == [5, 12]
    assert [int(result[1]) for result in RESULT.finditer(summary)] == sorted(set(measured))
    assert summary.count("(recommended)") == 1


@pytest.mark.parametrize(
    "words, message",
    [
        ("-boardsize 9 -sgf game.sgf", "Cannot specify both -sgf and -boardsize at the same time"),
        ("-boardsize 20", "Board size to test: invalid value 20"),
        ("-visits 1", "Number of visits to use: invalid value 1"),
        ("-n 0", "Number of positions per game to use: invalid value 0"),
        ("-time 0", "Number of seconds per game move to assume: invalid value 0"),
        ("-tune -t 2", "Cannot both automatically tune threads and specify fixed exact numbers of threads to test"),
        ("-t 4,many", "Number of threads to use: invalid value: many"),
        ("-t ,", "Must specify at least one valid value for -threads"),
    ],
)
def test_bad_flags_are_refused(words, message):
    assert benchmark(*words.split(), status=1).stderr == f"Uncaught exception: {message}\n"
